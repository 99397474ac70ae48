// pulseoutput.h - one sound at a time on the sound server (PulseAudio, or
// PipeWire in its place) that is up when the sound starts. Every sound opens
// a connection of its own, so a server that restarted or came up late is
// found by the next sound, and a server that is gone costs only silence.
// Nothing waits for the server: the connection runs on libpulse's thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct PulseFormat
{
    enum class Sample { U8, S16LE, S24LE, S32LE, Float32LE };
    Sample sample = Sample::U8;
    int nRate = 0;
    int nChannels = 0;
};

class PulseOutput : public QObject
{
    Q_OBJECT

public:
    explicit PulseOutput(QObject* pParent = nullptr);
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    enum class Result
    {
        Started,  // on its way to the server
        NoServer, // no server answers: nothing plays, and nothing else would
        Refused,  // the sound server plays no such format
    };
    // Replaces whatever plays by these samples. strName names the stream in
    // the desktop's mixer.
    Result Play(const PulseFormat& format, QByteArray samples, const QString& strName);
    void Stop();
    // From Play's Started until the sound has played to its end, failed or
    // been stopped.
    bool IsPlaying() const;

    // Told, after Play said Started, that the server refused the stream.
    std::function<void()> onRefused;
    // Told, after Play said Started, that the sound could not be played for
    // another reason (the server went away, or the connection failed).
    std::function<void(const QString& strReason)> onFailed;
    // Told when the sound that Play started is over by itself (played out,
    // its server gone, refused) and nothing plays in its place; never after
    // Stop or a newer Play.
    std::function<void()> onEnded;
    // Why the last Play said NoServer (libpulse's words).
    QString LastError() const { return m_strLastError; }
    // Tests: the server refuses the sound playing now, as it would after
    // Started (no format found here makes a server do that on cue).
    void SimulateRefusalForTests();

    // The lowest sample rate played: real sounds are recorded at some kHz.
    static constexpr int kLowestRate = 1000;
    // Whether a format is one the sound server can be asked to play.
    static bool Takes(const PulseFormat& format);

private:
    struct Connection;
    enum class End { Played, ServerGone, Refused };
    void Close();
    void OnEnded(unsigned nGeneration, End end, const QString& strReason);
    // OnEnded, then onEnded when the sound was the current one and no other
    // (a refused sound's fallback) plays now.
    void Finish(unsigned nGeneration, End end, const QString& strReason);

    std::unique_ptr<Connection> m_pConnection;
    unsigned m_nGeneration = 0;
    QString m_strLastError;
};
