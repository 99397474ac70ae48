// soundplayer.h - plays an entry's sound in the background on the sound
// server that is up at that moment: a file of the user's, the start folder's
// sound file or a built-in sound, whichever is the first that plays. One
// sound at a time: a new sound replaces the one still playing. Nothing waits:
// files are opened and decoded on threads of their own as they play.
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

// What an entry asks to hear, tried in this order.
struct SoundChoice
{
    // A file the user chose (absolute); empty: none. When it cannot play, one
    // line on stderr names it and says why.
    QString strChosen;
    // The start folder's alarm.wav or chime.wav; empty: none. Passed over
    // without a word when it is not there (no such regular file) or plays no
    // sound.
    QString strDescribed;
    // The built-in sound; 0: none.
    int nBuiltinId = 0;
    // The sound stops after this long; 0: it plays to its end.
    int nLongestSeconds = 0;
};

class SoundPlayer
{
public:
    // A sound that stays silent, or a chosen file that cannot play, leaves one
    // line on stderr that names it as a user knows it ("the built-in alarm
    // sound", a file by its path). A sound played again, as a ring repeats its
    // sound, tells nothing of a sound the ring has told of already: a ring
    // without a sound server says so once, not every two seconds.
    enum class Play
    {
        First,
        Again,
    };

    // Plays the first of the choice's sounds that plays: a file in a format
    // libsndfile reads (WAV, FLAC, Ogg Vorbis, Opus, MP3, ...) at a rate and
    // with channels the sound server takes, or the built-in sound. A file is
    // opened on a thread of its own; one that has not answered within
    // kOpenDeadlineMs is given up (a network folder that does not answer)
    // and the next sound plays. Without a sound server nothing plays, one
    // line on stderr says so, and the next sound looks for one again.
    // Returns the sound's number (see IsCurrent).
    static unsigned Start(const SoundChoice& choice, Play play = Play::First);
    // Plays the built-in sound nId.
    static void PlayResource(int nId, Play play = Play::First);
    // How a sound is named on stderr: "the built-in alarm sound" (9999),
    // "the built-in chime sound" (9998), "the sound file PATH".
    static QString DescribeSource(const QString& strSource);
    // Stops whatever plays.
    static void Stop();
    // Stops whatever plays and tells the ended handler, as of a sound over by
    // itself: a sound tried in a dialog that took a ring's place gives the
    // ring its repeats back.
    static void StopAsEnded();
    // Whether the sound Start numbered nSound (or what it fell back to) is
    // still the one playing or on its way.
    static bool IsCurrent(unsigned nSound);

    // The URL of a built-in sound, "qrc:/wave/<id>.wav".
    static QString ResourceUrl(int nId);
    // The sound last started (its file or resource URL; empty after Stop), and
    // whether it is on its way to the sound server or playing there (never
    // without a server).
    static QString CurrentSource();
    static bool IsPlaying();

    // Told, on the program's thread and never inside a Start call, when the
    // sound last asked for is over by itself: played to its end, refused with
    // no fallback, its server gone, or no server there to play it. Not told
    // of a sound stopped (but by StopAsEnded) or replaced. (nullptr: nobody.)
    static void SetEndedHandler(std::function<void()> handler);

    // How long a file may take to open and give its first frames.
    static constexpr int kOpenDeadlineMs = 2000;

    // Tests: told of every sound the player tries, in order: a chosen file
    // always, the start folder's file when it is there, and the built-in
    // sound it falls back to (nullptr: nobody).
    static void SetObserver(std::function<void(const SoundRequest&)> observer);
    // Tests: Start waits (up to the deadline) for each file to open, so that
    // what it turns to is known on return. Off, as the program runs, it
    // waits for nothing.
    static void SetWaitForFilesForTests(bool bWait);
};
