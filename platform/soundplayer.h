// soundplayer.h - plays a WAV file or a built-in sound in the background on the
// sound server that is up at that moment. One sound at a time: a new sound
// replaces the one still playing. Nothing waits.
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
    // A sound that stays silent leaves one line on stderr that names it as a
    // user knows it ("the built-in alarm sound", a file by its path). A sound
    // played again, as a ring repeats its sound, leaves only a line it has not
    // left already: a ring without a sound server says so once, not every
    // two seconds.
    enum class Play
    {
        First,
        Again,
    };

    // Plays a WAV file (integer PCM of 8 to 32 bits or 32-bit float). When it is
    // no such WAV, is cut short, or has a format the sound server does not take
    // (a rate below 1 kHz or above the server's highest) or refuses, the
    // built-in sound nFallbackId plays instead; 0 means silence. Without a
    // sound server nothing plays, and the next sound looks for one again.
    static void PlayFile(const QString& strPath, int nFallbackId, Play play = Play::First);
    // Plays the built-in sound nId.
    static void PlayResource(int nId, Play play = Play::First);
    // How a silent sound is named on stderr: "the built-in alarm sound" (9999),
    // "the built-in chime sound" (9998), "the sound file PATH".
    static QString DescribeSource(const QString& strSource);
    // Stops whatever plays.
    static void Stop();

    // The URL of a built-in sound, "qrc:/wave/<id>.wav".
    static QString ResourceUrl(int nId);
    // The sound last started (its file or resource URL; empty after Stop), and
    // whether it is on its way to the sound server or playing there (never
    // without a server).
    static QString CurrentSource();
    static bool IsPlaying();

    // Told, on the program's thread and never inside a Play call, when the
    // sound last asked for is over by itself: played to its end, refused with
    // no fallback, its server gone, or no server there to play it. Not told
    // of a sound stopped or replaced. (nullptr: nobody.)
    static void SetEndedHandler(std::function<void()> handler);

    // Tests: told of every sound the player is asked for and of every fallback it
    // turns to, in that order (nullptr: nobody).
    static void SetObserver(std::function<void(const SoundRequest&)> observer);
};
