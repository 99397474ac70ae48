// soundplayer.cpp - the sound player on Qt Multimedia's QSoundEffect.
#include "platform/soundplayer.h"

#include "res/core/wavefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

#include <cstdint>
#include <span>

namespace {

// Enough for the header of any ordinary WAV file; reading it costs nothing noticeable.
constexpr qint64 kHeaderBytes = 64 * 1024;

std::function<void(const SoundRequest&)> s_observer;
QPointer<QSoundEffect> s_pEffect;
// The built-in sound that replaces the file now playing if the decoder rejects it.
int s_nPendingFallback = 0;

void Notify(const SoundRequest& request)
{
    if (s_observer)
        s_observer(request);
}

// Whether the decoder of QSoundEffect takes the file. It stops short, waiting
// for bytes forever, on files cut short and on chunks before the samples that
// are larger than this or odd-sized; a load stuck like that also blocks the
// next change of source and the end of the program. Such files never reach it.
constexpr std::uint32_t kDecoderLargestChunk = 16376;

bool IsDecodableFile(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray prefix = file.read(kHeaderBytes);
    const auto* pBytes = reinterpret_cast<const std::uint8_t*>(prefix.constData());
    WaveFormat format;
    const WaveCheck check = CheckWaveHeader(std::span(pBytes, static_cast<std::size_t>(prefix.size())),
                                            static_cast<std::uint64_t>(file.size()), &format);
    return check == WaveCheck::Playable && format.nLargestOtherChunk <= kDecoderLargestChunk && !format.bOddChunk;
}

void StartResource(int nId);

// The single effect of the process, made on first use and owned by the application.
QSoundEffect* Effect()
{
    if (!s_pEffect) {
        QCoreApplication* pApp = QCoreApplication::instance();
        if (!pApp)
            return nullptr;
        s_pEffect = new QSoundEffect(pApp);
        QObject::connect(s_pEffect, &QSoundEffect::statusChanged, s_pEffect, [] {
            if (s_pEffect->status() != QSoundEffect::Error || s_nPendingFallback == 0)
                return;
            // The file looked like a WAV but the decoder gave up: an alarm must not
            // stay silent. Queued, so the effect is not re-entered from its own signal.
            const int nId = s_nPendingFallback;
            s_nPendingFallback = 0;
            QMetaObject::invokeMethod(s_pEffect, [nId] {
                Notify(SoundRequest {SoundRequest::Kind::Resource, {}, nId});
                StartResource(nId);
            }, Qt::QueuedConnection);
        });
    }
    return s_pEffect;
}

void Start(const QUrl& url)
{
    QSoundEffect* pEffect = Effect();
    if (!pEffect)
        return;
    // Stopping first makes a repeated sound start again from its beginning.
    pEffect->stop();
    // A source that failed is loaded afresh: the file may have been mended since.
    if (pEffect->source() == url && pEffect->status() == QSoundEffect::Error)
        pEffect->setSource(QUrl());
    if (pEffect->source() != url)
        pEffect->setSource(url);
    pEffect->play();
}

void StartResource(int nId)
{
    s_nPendingFallback = 0;
    Start(QUrl(SoundPlayer::ResourceUrl(nId)));
}

} // namespace

QString SoundPlayer::ResourceUrl(int nId) { return QStringLiteral("qrc:/wave/%1.wav").arg(nId); }

void SoundPlayer::PlayFile(const QString& strPath, int nFallbackId)
{
    Notify(SoundRequest {SoundRequest::Kind::File, strPath, 0});
    if (!IsDecodableFile(strPath)) {
        if (nFallbackId != 0)
            PlayResource(nFallbackId);
        else
            Stop();
        return;
    }
    s_nPendingFallback = nFallbackId;
    Start(QUrl::fromLocalFile(strPath));
}

void SoundPlayer::PlayResource(int nId)
{
    Notify(SoundRequest {SoundRequest::Kind::Resource, {}, nId});
    StartResource(nId);
}

void SoundPlayer::Stop()
{
    s_nPendingFallback = 0;
    if (s_pEffect)
        s_pEffect->stop();
}

QString SoundPlayer::CurrentSource() { return s_pEffect ? s_pEffect->source().toString() : QString(); }

bool SoundPlayer::IsPlaying() { return s_pEffect && s_pEffect->isPlaying(); }

void SoundPlayer::SetObserver(std::function<void(const SoundRequest&)> observer) { s_observer = std::move(observer); }
