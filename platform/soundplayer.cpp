// soundplayer.cpp - the sound player: which sound plays, on the sound server,
// through PulseOutput, decoded by libsndfile as it plays (SoundFeed).
//
// QSoundEffect is not used: its loader in Qt 6.4 waits forever on a WAV file
// cut short or with a chunk of 16 KiB or more before its samples, and a load
// stuck like that blocks the next change of sound and the end of the program;
// it reads WAV files only, and whole.
#include "platform/soundplayer.h"

#include "platform/pulseoutput.h"
#include "platform/soundfeed.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <memory>

namespace {

// One of the sounds a choice offers.
struct Candidate
{
    enum class Kind { Chosen, Described, Builtin };
    Kind kind = Kind::Builtin;
    QString strPath;
    int nId = 0;
};

std::function<void(const SoundRequest&)> s_observer;
std::function<void()> s_ended;
// Counts the sounds tried and the stops: an answer or an end told late
// belongs to the sound that was current when it was posted, or to none.
unsigned s_nSound = 0;
// Numbers the Start calls; the one whose sound is current (0: none).
unsigned s_nLastPlay = 0;
unsigned s_nCurrentPlay = 0;
QPointer<PulseOutput> s_pOutput;
QString s_strSource;
// The sound being tried, whether its file has answered, and those left.
Candidate s_current;
bool s_bAnswered = true;
std::shared_ptr<SoundFeed> s_pFeed;
std::deque<Candidate> s_rest;
int s_nLongestSeconds = 0;
bool s_bWaitForFiles = false;
// Inside Start, which tells a silent end itself, once.
bool s_bInPlay = false;
// Whether the sound tried now repeats a ring's, and the sounds whose silence
// the ring has told: a repeat tells none of them again, though a ring that
// falls back from a chosen file to the bell tells of both, and a server gone
// in the middle of a sound may give another reason at the repeat.
SoundPlayer::Play s_play = SoundPlayer::Play::First;
QSet<QString> s_toldThisRing;

void Notify(const SoundRequest& request)
{
    if (s_observer)
        s_observer(request);
}

void TellEnded()
{
    if (s_ended) {
        const std::function<void()> tell = s_ended;
        tell();
    }
}

void AbandonFeed();

// The one output, made with the application and gone with it. A file still
// opening tells it of its answer: going, it abandons the file first.
PulseOutput* Output()
{
    if (!s_pOutput && QCoreApplication::instance()) {
        s_pOutput = new PulseOutput(QCoreApplication::instance());
        s_pOutput->onEnded = TellEnded;
        QObject::connect(s_pOutput, &QObject::destroyed, [] { AbandonFeed(); });
    }
    return s_pOutput;
}

// A sound that did not start at all (no server, nothing the server takes)
// is over at once; whoever waits hears so from the event loop.
void TellEndedIfSilent()
{
    if (s_bInPlay || SoundPlayer::IsPlaying() || !s_ended || !QCoreApplication::instance())
        return;
    const unsigned nSound = s_nSound;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [nSound] {
            if (nSound == s_nSound && !SoundPlayer::IsPlaying())
                TellEnded();
        },
        Qt::QueuedConnection);
}

// A file still opening is not waited for: its thread is left to itself.
void AbandonFeed()
{
    if (s_pFeed)
        s_pFeed->Abandon();
    s_pFeed.reset();
    s_bAnswered = true;
}

void StopOutput()
{
    s_strSource.clear();
    s_rest.clear();
    AbandonFeed();
    if (s_pOutput)
        s_pOutput->Stop();
}

// A file is on its way to the output: opening on its thread.
bool IsOpening() { return s_pFeed && !s_bAnswered; }

// One line on stderr for each sound that stays silent, as the settings say
// theirs: a ring nobody hears should leave a word somewhere. So does a file
// the user chose that cannot play. Once, for the repeats of a ring.
void Report(const QString& strSource, const QString& strReason)
{
    if (s_play == SoundPlayer::Play::Again && s_toldThisRing.contains(strSource))
        return;
    s_toldThisRing.insert(strSource);
    const QString strLine = QStringLiteral("%1: %2 could not be played: %3")
                                .arg(QCoreApplication::applicationName(), SoundPlayer::DescribeSource(strSource), strReason);
    std::fprintf(stderr, "%s\n", qPrintable(strLine));
}

QString UnplayableFormat(const SoundFeed& feed)
{
    const SoundFormat format = feed.Format();
    return QStringLiteral("the sound server does not play its format (%1 Hz, %2 %3)")
        .arg(format.nRate)
        .arg(format.nChannels)
        .arg(format.nChannels == 1 ? QStringLiteral("channel") : QStringLiteral("channels"));
}

void TryNext();

// The sound tried now cannot play: a chosen file says why, a built-in one
// leaves silence, anything else gives way to the next sound.
void GiveUp(const QString& strWhy)
{
    s_bAnswered = true;
    switch (s_current.kind) {
    case Candidate::Kind::Chosen:
        Report(s_current.strPath, strWhy);
        break;
    case Candidate::Kind::Builtin:
        Report(SoundPlayer::ResourceUrl(s_current.nId), strWhy);
        StopOutput();
        return;
    case Candidate::Kind::Described:
        break;
    }
    TryNext();
}

// Plays the feed, which is ready, on the output.
void StartOutput(unsigned nSound)
{
    PulseOutput* pOutput = Output();
    const QString strSource = s_strSource;
    pOutput->onRefused = [nSound] {
        if (nSound == s_nSound)
            GiveUp(QStringLiteral("the sound server refused it"));
    };
    pOutput->onFailed = [strSource](const QString& strReason) { Report(strSource, strReason); };
    switch (pOutput->Play(s_pFeed, QFileInfo(strSource).fileName())) {
    case PulseOutput::Result::NoServer:
        // Nothing else would play either: the ring is silent.
        Report(strSource, pOutput->LastError());
        s_rest.clear();
        s_pFeed.reset();
        break;
    case PulseOutput::Result::Refused:
        GiveUp(UnplayableFormat(*s_pFeed));
        break;
    case PulseOutput::Result::Started:
        break;
    }
}

// The file of sound nSound has opened, or failed to.
void OnAnswer(unsigned nSound)
{
    if (nSound != s_nSound || s_bAnswered || !s_pFeed)
        return;
    s_bAnswered = true;
    const std::shared_ptr<SoundFeed> pFeed = s_pFeed; // the next sound replaces s_pFeed
    const bool bReady = pFeed->GetState() == SoundFeed::State::Ready;
    if (s_current.kind == Candidate::Kind::Described && (bReady || pFeed->GetFailure() != SoundFeed::Failure::NotThere))
        Notify(SoundRequest {SoundRequest::Kind::File, s_current.strPath, 0});
    if (bReady)
        StartOutput(nSound);
    else
        GiveUp(pFeed->Why());
    TellEndedIfSilent();
}

void OnDeadline(unsigned nSound)
{
    if (nSound != s_nSound || s_bAnswered)
        return;
    GiveUp(QStringLiteral("it did not open within %1 seconds").arg(SoundPlayer::kOpenDeadlineMs / 1000));
    TellEndedIfSilent();
}

// Starts the candidate: a built-in sound at once, a file once it has opened
// on its own thread. What played before stops now.
void Attempt(const Candidate& candidate)
{
    const unsigned nSound = s_nSound;
    PulseOutput* pOutput = Output();
    const bool bBuiltin = candidate.kind == Candidate::Kind::Builtin;
    s_strSource = bBuiltin ? SoundPlayer::ResourceUrl(candidate.nId) : candidate.strPath;
    if (bBuiltin)
        Notify(SoundRequest {SoundRequest::Kind::Resource, {}, candidate.nId});
    else if (candidate.kind == Candidate::Kind::Chosen)
        Notify(SoundRequest {SoundRequest::Kind::File, candidate.strPath, 0});
    // Without an application there is no output; nothing plays.
    if (!pOutput)
        return;
    pOutput->Stop();

    if (bBuiltin) {
        QFile resource(QLatin1Char(':') + s_strSource.mid(4));
        s_pFeed = SoundFeed::OpenMemory(resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray(),
                                        s_nLongestSeconds);
        s_bAnswered = true;
        if (s_pFeed->GetState() == SoundFeed::State::Failed)
            GiveUp(QStringLiteral("it could not be read"));
        else
            StartOutput(nSound);
        return;
    }
    // Told on the feed's thread, heard on this one: the output is there for
    // as long as a feed may tell (see Output).
    s_bAnswered = false;
    s_pFeed = SoundFeed::OpenFile(candidate.strPath, s_nLongestSeconds, [pOutput, nSound] {
        QMetaObject::invokeMethod(pOutput, [nSound] { OnAnswer(nSound); }, Qt::QueuedConnection);
    });
    if (s_pFeed->GetState() != SoundFeed::State::Opening) {
        OnAnswer(nSound);
    } else if (s_bWaitForFiles) {
        const std::shared_ptr<SoundFeed> pFeed = s_pFeed;
        if (pFeed->WaitForAnswer(SoundPlayer::kOpenDeadlineMs))
            OnAnswer(nSound);
        else
            OnDeadline(nSound);
    } else {
        QTimer::singleShot(SoundPlayer::kOpenDeadlineMs, pOutput, [nSound] { OnDeadline(nSound); });
    }
}

void TryNext()
{
    if (s_rest.empty()) {
        StopOutput();
        return;
    }
    const Candidate candidate = s_rest.front();
    s_rest.pop_front();
    AbandonFeed();
    ++s_nSound;
    s_current = candidate;
    Attempt(candidate);
}

} // namespace

QString SoundPlayer::ResourceUrl(int nId) { return QStringLiteral("qrc:/wave/%1.wav").arg(nId); }

QString SoundPlayer::DescribeSource(const QString& strSource)
{
    if (strSource == ResourceUrl(9999))
        return QStringLiteral("the built-in alarm sound");
    if (strSource == ResourceUrl(9998))
        return QStringLiteral("the built-in chime sound");
    if (strSource.startsWith(QLatin1String("qrc:")))
        return QStringLiteral("the built-in sound %1").arg(QFileInfo(strSource).completeBaseName());
    return QStringLiteral("the sound file %1").arg(strSource);
}

unsigned SoundPlayer::Start(const SoundChoice& choice, Play play)
{
    s_rest.clear();
    if (!choice.strChosen.isEmpty())
        s_rest.push_back(Candidate {Candidate::Kind::Chosen, choice.strChosen, 0});
    if (!choice.strDescribed.isEmpty())
        s_rest.push_back(Candidate {Candidate::Kind::Described, choice.strDescribed, 0});
    if (choice.nBuiltinId != 0)
        s_rest.push_back(Candidate {Candidate::Kind::Builtin, {}, choice.nBuiltinId});
    s_nLongestSeconds = choice.nLongestSeconds;
    s_play = play;
    if (play == Play::First)
        s_toldThisRing.clear();
    s_nCurrentPlay = ++s_nLastPlay;
    const unsigned nPlay = s_nCurrentPlay;
    s_bInPlay = true;
    TryNext();
    s_bInPlay = false;
    TellEndedIfSilent();
    return nPlay;
}

void SoundPlayer::PlayResource(int nId, Play play)
{
    SoundChoice choice;
    choice.nBuiltinId = nId;
    Start(choice, play);
}

void SoundPlayer::Stop()
{
    ++s_nSound;
    s_nCurrentPlay = 0;
    StopOutput();
}

void SoundPlayer::StopAsEnded()
{
    Stop();
    TellEnded();
}

bool SoundPlayer::IsCurrent(unsigned nSound) { return nSound != 0 && nSound == s_nCurrentPlay && IsPlaying(); }

void SoundPlayer::SetEndedHandler(std::function<void()> handler) { s_ended = std::move(handler); }

QString SoundPlayer::CurrentSource() { return s_strSource; }

bool SoundPlayer::IsPlaying() { return IsOpening() || (s_pOutput && s_pOutput->IsPlaying()); }

void SoundPlayer::SetObserver(std::function<void(const SoundRequest&)> observer) { s_observer = std::move(observer); }

void SoundPlayer::SetWaitForFilesForTests(bool bWait) { s_bWaitForFiles = bWait; }
