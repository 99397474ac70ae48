// pulseoutput.h - one sound at a time on the sound server (PulseAudio, or
// PipeWire in its place) that is up when the sound starts. Every sound opens
// a connection of its own, so a server that restarted or came up late is
// found by the next sound, and a server that is gone costs only silence.
// Nothing waits for the server: the connection runs on libpulse's thread,
// which takes the sound's frames from its feed as the server asks for them.
#pragma once

#include "platform/soundformat.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class SoundFeed;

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
    // Replaces whatever plays by the sound of a feed that is ready (its
    // format known). strName names the stream in the desktop's mixer. The
    // output keeps the feed and abandons it when the sound is over or
    // replaced.
    Result Play(std::shared_ptr<SoundFeed> pFeed, const QString& strName);
    void Stop();
    // From Play's Started until the sound has played to its end, failed or
    // been stopped.
    bool IsPlaying() const;

    // Told, after Play said Started, that the server refused the stream.
    std::function<void()> onRefused;
    // Told, after Play said Started, that the sound could not be played for
    // another reason (the server went away, the connection failed, the feed
    // stopped giving frames).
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
    static bool Takes(const SoundFormat& format);
    // How long a playing sound may wait for its next frames: a file that
    // stops answering for longer has ended.
    static constexpr int kStallMs = 3000;

private:
    struct Connection;
    enum class End { Played, ServerGone, Refused, Stalled };
    void Close();
    void OnEnded(unsigned nGeneration, End end, const QString& strReason);
    // OnEnded, then onEnded when the sound was the current one and no other
    // (a refused sound's fallback) plays now.
    void Finish(unsigned nGeneration, End end, const QString& strReason);

    std::unique_ptr<Connection> m_pConnection;
    unsigned m_nGeneration = 0;
    QString m_strLastError;
};
