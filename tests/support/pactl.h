// pactl.h - asks the test's PulseAudio server about its streams.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// Runs pactl; its output, or nothing when it cannot run or fails.
inline std::optional<QString> Pactl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForStarted() || !process.waitForFinished())
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}
