// soundplayer.h - plays a WAV file or a built-in sound in the background. One
// sound at a time: a new sound replaces the one still playing. Nothing waits.
#pragma once

#include <QString>

#include <functional>

struct SoundRequest
{
    enum class Kind { File, Resource };
    Kind kind = Kind::Resource;
    QString strPath;     // Kind::File: the file played
    int nResourceId = 0; // Kind::Resource: the built-in sound (":/wave/<id>.wav")

    bool operator==(const SoundRequest&) const = default;
};

class SoundPlayer
{
public:
    // Plays a WAV file. When it is no WAV that the decoder takes (known at once
    // from its header, or later from the decoder), the built-in sound nFallbackId
    // plays instead; 0 means silence.
    static void PlayFile(const QString& strPath, int nFallbackId);
    // Plays the built-in sound nId.
    static void PlayResource(int nId);
    // Stops whatever plays.
    static void Stop();

    // The URL of a built-in sound, "qrc:/wave/<id>.wav".
    static QString ResourceUrl(int nId);
    // The source of the sound last started, and whether the audio facility
    // reports it as playing (a missing audio device may still report playing).
    static QString CurrentSource();
    static bool IsPlaying();

    // Tests: told of every sound the player is asked for and of every fallback it
    // turns to, in that order (nullptr: nobody).
    static void SetObserver(std::function<void(const SoundRequest&)> observer);
};
