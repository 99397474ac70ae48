// stderrcapture.h - what the program prints on stderr while a test runs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

// What the program prints on stderr meanwhile.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_nSaved = ::dup(STDERR_FILENO);
        m_pFile = std::tmpfile();
        ::dup2(::fileno(m_pFile), STDERR_FILENO);
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // The lines printed, the capture ended.
    QStringList Lines()
    {
        Restore();
        std::rewind(m_pFile);
        QByteArray text;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, m_pFile))
            text.append(buffer, static_cast<qsizetype>(n));
        return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void Restore()
    {
        if (m_nSaved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_nSaved, STDERR_FILENO);
        ::close(m_nSaved);
        m_nSaved = -1;
    }

    int m_nSaved = -1;
    std::FILE* m_pFile = nullptr;
};
