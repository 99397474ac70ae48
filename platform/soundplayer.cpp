// soundplayer.cpp - the sound player on Qt Multimedia's audio output.
//
// The WAV is read here and its samples handed to an audio sink that pulls them
// in the background. QSoundEffect is not used: its loader in Qt 6.4 waits
// forever on a file cut short or with a chunk of 16 KiB or more before its
// samples, and a load stuck like that blocks the next change of sound and the
// end of the program; it also refuses the extensible WAV layout.
#include "platform/soundplayer.h"

#include "res/core/wavefile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace {

// Larger files are no alarm sounds; reading them would hold up the clock.
constexpr qint64 kLargestFile = 32 * 1024 * 1024;

struct Sound
{
    QAudioFormat format;
    QByteArray samples;
};

std::function<void(const SoundRequest&)> s_observer;
QPointer<QAudioSink> s_pSink;
QString s_strSource;

void Notify(const SoundRequest& request)
{
    if (s_observer)
        s_observer(request);
}

// 24-bit samples widened to 32 bits, which every audio output takes.
QByteArray Widen24(const QByteArray& samples)
{
    QByteArray out;
    out.reserve(samples.size() / 3 * 4);
    for (qsizetype i = 0; i + 2 < samples.size(); i += 3) {
        out.append('\0');
        out.append(samples.constData() + i, 3);
    }
    return out;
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
    sound.format.setSampleRate(wave.nSamplesPerSec);
    sound.format.setChannelCount(wave.nChannels);
    switch (wave.nBitsPerSample) {
    case 8:
        sound.format.setSampleFormat(QAudioFormat::UInt8);
        break;
    case 16:
        sound.format.setSampleFormat(QAudioFormat::Int16);
        break;
    case 24:
        sound.format.setSampleFormat(QAudioFormat::Int32);
        sound.samples = Widen24(sound.samples);
        break;
    default:
        sound.format.setSampleFormat(wave.nFormatTag == 3 ? QAudioFormat::Float : QAudioFormat::Int32);
        break;
    }
    return sound;
}

// How the desktop's mixer lists the clock's sounds and remembers their volume.
// Qt 6.4 opens its one connection to the audio server (PulseAudio, or
// PipeWire in its place) when the first sound starts, names it
// "QtPulseAudio:<pid>" and has no say in the properties; libpulse adds the
// PULSE_PROP_* variables of the environment to a new connection, and the
// server gives the connection's properties to each of its streams. They are
// in the environment only while the first sound starts, so that programs the
// clock starts later do not take them on. A variable the user set stands.
class AudioClientProperties
{
public:
    AudioClientProperties()
    {
        static bool s_bConnected = false;
        if (s_bConnected)
            return;
        s_bConnected = true;
        static constexpr const char* kProperties[][2] = {
            {"PULSE_PROP_OVERRIDE_application.name", "TONDORA"},
            {"PULSE_PROP_OVERRIDE_application.id", "com.example.tondora"},
            {"PULSE_PROP_application.icon_name", "tondora"},
            // Alarms and chimes are events, like the desktop's own notification sounds.
            {"PULSE_PROP_media.role", "event"},
        };
        for (const auto& property : kProperties) {
            if (!qEnvironmentVariableIsSet(property[0]) && qputenv(property[0], property[1]))
                m_set.push_back(property[0]);
        }
    }
    ~AudioClientProperties()
    {
        for (const char* pszName : m_set)
            qunsetenv(pszName);
    }
    AudioClientProperties(const AudioClientProperties&) = delete;
    AudioClientProperties& operator=(const AudioClientProperties&) = delete;

private:
    std::vector<const char*> m_set;
};

// The lowest sample rate played. Real sounds are recorded at some kHz at least;
// Qt's PulseAudio output works in 20-millisecond periods and divides by their
// frame count, so a rate under 50 Hz crashes the process there.
constexpr int kLowestSampleRate = 1000;

// Whether the audio output can really play the format: its own limits of rate,
// channel count and sample format (a server refuses 768 kHz, for one).
bool OutputTakes(const QAudioDevice& device, const QAudioFormat& format)
{
    return format.sampleRate() >= kLowestSampleRate && device.isFormatSupported(format);
}

// Whether a sink failed to start: a refused stream leaves it stopped with an
// error at once.
bool FailedToStart(const QAudioSink& sink)
{
    return sink.state() == QAudio::StoppedState && sink.error() != QAudio::NoError;
}

void StopSink()
{
    if (QAudioSink* pSink = s_pSink) {
        s_pSink = nullptr;
        pSink->stop();
        delete pSink;
    }
}

// Starts the sound; false when the audio output cannot play it (then nothing
// plays). Without any audio device nothing can play, and that is no failure
// of this sound: the sink fails to start and stays stopped.
bool Start(const Sound& sound, const QString& strSource)
{
    StopSink();
    s_strSource = strSource;
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp)
        return true;
    const AudioClientProperties properties;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isNull() && !OutputTakes(device, sound.format))
        return false;
    auto* pSink = new QAudioSink(device, sound.format, pApp);
    auto* pBuffer = new QBuffer(pSink);
    pBuffer->setData(sound.samples);
    pBuffer->open(QIODevice::ReadOnly);
    QObject::connect(pSink, &QAudioSink::stateChanged, pSink, [pSink](QAudio::State state) {
        // Played to the end: give the stream back.
        if (state == QAudio::IdleState)
            pSink->stop();
    });
    s_pSink = pSink;
    pSink->start(pBuffer);
    if (!device.isNull() && FailedToStart(*pSink)) {
        StopSink();
        return false;
    }
    return true;
}

void StartResource(int nId)
{
    const QString strUrl = SoundPlayer::ResourceUrl(nId);
    const std::optional<Sound> sound = ReadWave(QLatin1Char(':') + strUrl.mid(4));
    if (!sound || !Start(*sound, strUrl))
        StopSink();
}

} // namespace

QString SoundPlayer::ResourceUrl(int nId) { return QStringLiteral("qrc:/wave/%1.wav").arg(nId); }

void SoundPlayer::PlayFile(const QString& strPath, int nFallbackId)
{
    Notify(SoundRequest {SoundRequest::Kind::File, strPath, 0});
    if (const std::optional<Sound> sound = ReadWave(strPath); sound && Start(*sound, strPath))
        return;
    // An alarm must not stay silent because its file is no WAV the audio
    // output can play.
    if (nFallbackId != 0)
        PlayResource(nFallbackId);
    else
        StopSink();
}

void SoundPlayer::PlayResource(int nId)
{
    Notify(SoundRequest {SoundRequest::Kind::Resource, {}, nId});
    StartResource(nId);
}

void SoundPlayer::Stop() { StopSink(); }

QString SoundPlayer::CurrentSource() { return s_pSink ? s_strSource : QString(); }

bool SoundPlayer::IsPlaying() { return s_pSink && s_pSink->state() == QAudio::ActiveState; }

void SoundPlayer::SetObserver(std::function<void(const SoundRequest&)> observer) { s_observer = std::move(observer); }
