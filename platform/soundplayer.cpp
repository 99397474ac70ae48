// soundplayer.cpp - the sound player: WAV files and built-in sounds on the
// sound server, through PulseOutput.
//
// The WAV is read here and its samples handed to the output, which plays them
// in the background. QSoundEffect is not used: its loader in Qt 6.4 waits
// forever on a file cut short or with a chunk of 16 KiB or more before its
// samples, and a load stuck like that blocks the next change of sound and the
// end of the program; it also refuses the extensible WAV layout.
#include "platform/soundplayer.h"

#include "base/wavefile.h"
#include "platform/pulseoutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

namespace {

// Larger files are no alarm sounds; reading them would hold up the clock.
constexpr qint64 kLargestFile = 32 * 1024 * 1024;

struct Sound
{
    PulseFormat format;
    QByteArray samples;
};

std::function<void(const SoundRequest&)> s_observer;
std::function<void()> s_ended;
// Counts the sounds asked for and the stops: an end told late belongs to the
// sound that was current when it was posted, or to none.
unsigned s_nSound = 0;
QPointer<PulseOutput> s_pOutput;
QString s_strSource;
// The last line told of a silent sound: a sound played again tells no line twice.
QString s_strLastTold;

void Notify(const SoundRequest& request)
{
    if (s_observer)
        s_observer(request);
}

PulseFormat::Sample SampleOf(const WaveFormat& wave)
{
    switch (wave.nBitsPerSample) {
    case 8: return PulseFormat::Sample::U8;
    case 16: return PulseFormat::Sample::S16LE;
    case 24: return PulseFormat::Sample::S24LE;
    default: return wave.nFormatTag == 3 ? PulseFormat::Sample::Float32LE : PulseFormat::Sample::S32LE;
    }
}

// The samples of a WAV file (or built-in resource) and their format; nothing
// when it is no WAV we can play.
std::optional<Sound> ReadWave(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const auto* pBytes = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    WaveFormat wave;
    if (CheckWaveHeader(std::span(pBytes, static_cast<std::size_t>(bytes.size())),
                        static_cast<std::uint64_t>(bytes.size()), &wave)
        != WaveCheck::Playable)
        return std::nullopt;

    Sound sound;
    sound.samples = bytes.mid(static_cast<qsizetype>(wave.nDataOffset), static_cast<qsizetype>(wave.nDataBytes));
    sound.format = PulseFormat {SampleOf(wave), wave.nSamplesPerSec, wave.nChannels};
    return sound;
}

void TellEnded()
{
    if (s_ended) {
        const std::function<void()> tell = s_ended;
        tell();
    }
}

// The one output, made with the application and gone with it.
PulseOutput* Output()
{
    if (!s_pOutput && QCoreApplication::instance()) {
        s_pOutput = new PulseOutput(QCoreApplication::instance());
        s_pOutput->onEnded = TellEnded;
    }
    return s_pOutput;
}

// A sound that did not start at all (no server, nothing the server takes)
// is over at once; whoever waits hears so from the event loop.
void TellEndedIfSilent()
{
    if ((s_pOutput && s_pOutput->IsPlaying()) || !s_ended || !QCoreApplication::instance())
        return;
    const unsigned nSound = s_nSound;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [nSound] {
            if (nSound == s_nSound && !(s_pOutput && s_pOutput->IsPlaying()))
                TellEnded();
        },
        Qt::QueuedConnection);
}

void StopOutput()
{
    s_strSource.clear();
    if (s_pOutput)
        s_pOutput->Stop();
}

// One line on stderr for a sound that stays silent, as the settings say
// theirs: a ring nobody hears should leave a word somewhere. Once, for the
// repeats of a ring.
void ReportSilence(const QString& strSource, const QString& strReason, SoundPlayer::Play play)
{
    const QString strLine = QStringLiteral("%1: %2 could not be played: %3")
                                .arg(QCoreApplication::applicationName(), SoundPlayer::DescribeSource(strSource), strReason);
    if (play == SoundPlayer::Play::Again && strLine == s_strLastTold)
        return;
    s_strLastTold = strLine;
    std::fprintf(stderr, "%s\n", qPrintable(strLine));
}

// Starts the sound; false when the sound server plays no such format (then
// nothing plays). Without a server nothing can play, and that is no failure
// of this sound (it is reported, and the next sound looks again). onRefused
// runs should the server refuse it later on.
bool Start(Sound sound, const QString& strSource, std::function<void()> onRefused, SoundPlayer::Play play)
{
    s_strSource = strSource;
    PulseOutput* pOutput = Output();
    if (!pOutput)
        return true;
    pOutput->onRefused = std::move(onRefused);
    pOutput->onFailed = [strSource, play](const QString& strReason) { ReportSilence(strSource, strReason, play); };
    const PulseOutput::Result result =
        pOutput->Play(sound.format, std::move(sound.samples), QFileInfo(strSource).fileName());
    if (result == PulseOutput::Result::NoServer)
        ReportSilence(strSource, pOutput->LastError(), play);
    return result != PulseOutput::Result::Refused;
}

void StartResource(int nId, SoundPlayer::Play play)
{
    const QString strUrl = SoundPlayer::ResourceUrl(nId);
    std::optional<Sound> sound = ReadWave(QLatin1Char(':') + strUrl.mid(4));
    const auto refused = [strUrl, play] {
        ReportSilence(strUrl, QStringLiteral("the sound server refused it"), play);
        StopOutput();
    };
    if (!sound)
        ReportSilence(strUrl, QStringLiteral("it could not be read"), play);
    else if (Start(std::move(*sound), strUrl, refused, play))
        return;
    else
        ReportSilence(strUrl, QStringLiteral("the sound server refused it"), play);
    StopOutput();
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

void SoundPlayer::PlayFile(const QString& strPath, int nFallbackId, Play play)
{
    ++s_nSound;
    Notify(SoundRequest {SoundRequest::Kind::File, strPath, 0});
    // An alarm must not stay silent because its file is no WAV the sound
    // server can play, now or once the server has looked at it.
    const auto fallBack = [nFallbackId, play] {
        if (nFallbackId != 0)
            PlayResource(nFallbackId, play);
        else
            StopOutput();
    };
    if (std::optional<Sound> sound = ReadWave(strPath); sound && Start(std::move(*sound), strPath, fallBack, play)) {
        TellEndedIfSilent();
        return;
    }
    fallBack();
    TellEndedIfSilent();
}

void SoundPlayer::PlayResource(int nId, Play play)
{
    ++s_nSound;
    Notify(SoundRequest {SoundRequest::Kind::Resource, {}, nId});
    StartResource(nId, play);
    TellEndedIfSilent();
}

void SoundPlayer::Stop()
{
    ++s_nSound;
    StopOutput();
}

void SoundPlayer::SetEndedHandler(std::function<void()> handler) { s_ended = std::move(handler); }

QString SoundPlayer::CurrentSource() { return s_strSource; }

bool SoundPlayer::IsPlaying() { return s_pOutput && s_pOutput->IsPlaying(); }

void SoundPlayer::SetObserver(std::function<void(const SoundRequest&)> observer) { s_observer = std::move(observer); }
