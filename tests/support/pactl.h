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

// The playback streams on the server, one line each: index, sink, client,
// driver, format.
inline QStringList PlaybackStreams()
{
    const std::optional<QString> text = Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    return text ? text->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}
