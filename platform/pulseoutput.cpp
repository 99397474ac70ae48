// pulseoutput.cpp - sounds through libpulse's asynchronous API, one connection
// per sound on a threaded main loop of its own.
//
// Qt's audio output connects to the server once per process and never again:
// after a restart of the server, or when the server came up after the first
// sound, every later sound stayed mute. Here each sound finds the server anew,
// and the thread and connection go again when the sound has ended, so an idle
// clock holds neither.
#include "platform/pulseoutput.h"

#include "platform/soundfeed.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/timeval.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace {

// libpulse adds the PULSE_PROP_* variables of the environment to a new
// connection, but only where the program has not set the property itself: a
// variable the user set stands over the clock's own value.
QByteArray PropertyValue(const char* pszKey, const char* pszOurs)
{
    for (const char* pszPrefix : {"PULSE_PROP_OVERRIDE_", "PULSE_PROP_"}) {
        const QByteArray name = QByteArray(pszPrefix) + pszKey;
        if (qEnvironmentVariableIsSet(name.constData()))
            return qgetenv(name.constData());
    }
    return pszOurs;
}

void SetProperty(pa_proplist* pList, const char* pszKey, const char* pszOurs)
{
    pa_proplist_sets(pList, pszKey, PropertyValue(pszKey, pszOurs).constData());
}

pa_sample_format_t SampleFormat(SoundFormat::Sample sample)
{
    switch (sample) {
    case SoundFormat::Sample::U8: return PA_SAMPLE_U8;
    case SoundFormat::Sample::S16: return PA_SAMPLE_S16NE;
    case SoundFormat::Sample::S32: return PA_SAMPLE_S32NE;
    case SoundFormat::Sample::Float32: return PA_SAMPLE_FLOAT32NE;
    }
    return PA_SAMPLE_INVALID;
}

pa_sample_spec SampleSpec(const SoundFormat& format)
{
    pa_sample_spec spec {};
    spec.format = SampleFormat(format.sample);
    spec.rate = static_cast<std::uint32_t>(std::max(format.nRate, 0));
    spec.channels = static_cast<std::uint8_t>(std::clamp(format.nChannels, 0, 255));
    return spec;
}

// Where the channels go: WAV's order (aux channels beyond it), or Vorbis's
// for the Ogg formats, which puts the centre second from three channels on.
pa_channel_map ChannelMap(const SoundFormat& format, std::uint8_t nChannels)
{
    pa_channel_map map {};
    pa_channel_map_init_extend(&map, nChannels, PA_CHANNEL_MAP_WAVEEX);
    if (format.order != SoundFormat::Order::Vorbis || nChannels < 3 || nChannels > 8)
        return map;
    using P = pa_channel_position_t;
    static constexpr P kFL = PA_CHANNEL_POSITION_FRONT_LEFT, kFR = PA_CHANNEL_POSITION_FRONT_RIGHT,
                       kC = PA_CHANNEL_POSITION_FRONT_CENTER, kRL = PA_CHANNEL_POSITION_REAR_LEFT,
                       kRR = PA_CHANNEL_POSITION_REAR_RIGHT, kRC = PA_CHANNEL_POSITION_REAR_CENTER,
                       kSL = PA_CHANNEL_POSITION_SIDE_LEFT, kSR = PA_CHANNEL_POSITION_SIDE_RIGHT,
                       kLfe = PA_CHANNEL_POSITION_LFE;
    static constexpr P kOrders[6][8] = {
        {kFL, kC, kFR},
        {kFL, kFR, kRL, kRR},
        {kFL, kC, kFR, kRL, kRR},
        {kFL, kC, kFR, kRL, kRR, kLfe},
        {kFL, kC, kFR, kSL, kSR, kRC, kLfe},
        {kFL, kC, kFR, kSL, kSR, kRL, kRR, kLfe},
    };
    for (std::uint8_t i = 0; i < nChannels; ++i)
        map.map[i] = kOrders[nChannels - 3][i];
    return map;
}

// libpulse's words for what last went wrong on a connection.
QString ErrorText(pa_context* pContext)
{
    return QString::fromUtf8(pa_strerror(pContext ? pa_context_errno(pContext) : PA_ERR_INTERNAL));
}

} // namespace

// One sound's connection. Its callbacks run on the loop's thread with the
// loop's lock held; the program's thread touches it only to start it and,
// once the loop's thread has stopped, to close it. The loop's thread never
// waits for a file: it takes what the feed's own thread has decoded.
struct PulseOutput::Connection
{
    PulseOutput* pOwner = nullptr;
    unsigned nGeneration = 0;
    pa_threaded_mainloop* pLoop = nullptr;
    pa_context* pContext = nullptr;
    pa_stream* pStream = nullptr;
    std::shared_ptr<SoundFeed> pFeed;
    QByteArray name;
    // Asks the feed again while it is behind the server.
    pa_time_event* pRetry = nullptr;
    // Since when the feed has had nothing for a server that asks (0: it has).
    pa_usec_t nStarvedSince = 0;
    bool bDraining = false;
    bool bEnded = false;
    std::atomic<bool> bPlaying {true};

    // The end, told once to the owner on the program's thread.
    void Ended(End end, const QString& strWhy = {})
    {
        if (bEnded)
            return;
        bEnded = true;
        bPlaying = false;
        PulseOutput* pTo = pOwner;
        const unsigned nOf = nGeneration;
        const QString strReason = end == End::Played ? QString() : !strWhy.isEmpty() ? strWhy : ErrorText(pContext);
        QMetaObject::invokeMethod(
            pTo, [pTo, nOf, end, strReason] { pTo->Finish(nOf, end, strReason); }, Qt::QueuedConnection);
    }

    static void OnContextState(pa_context* pContext, void* pData)
    {
        auto* pThis = static_cast<Connection*>(pData);
        switch (pa_context_get_state(pContext)) {
        case PA_CONTEXT_READY: pThis->OpenStream(); break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: pThis->Ended(End::ServerGone); break;
        default: break;
        }
    }

    // The stream in the feed's format, once the connection is up.
    void OpenStream()
    {
        const SoundFormat format = pFeed->Format();
        const pa_sample_spec spec = SampleSpec(format);
        const pa_channel_map map = ChannelMap(format, spec.channels);
        pa_proplist* pList = pa_proplist_new();
        // Alarms and chimes are events, like the desktop's own notification sounds.
        SetProperty(pList, PA_PROP_MEDIA_ROLE, "event");
        pStream = pa_stream_new_with_proplist(pContext, name.constData(), &spec, &map, pList);
        pa_proplist_free(pList);
        if (!pStream) {
            Ended(End::Refused);
            return;
        }
        pa_stream_set_state_callback(pStream, &OnStreamState, this);
        pa_stream_set_write_callback(pStream, &OnWrite, this);
        // Half a second at the server: few wake-ups, and the feed's second
        // of sound keeps well ahead of it.
        pa_buffer_attr attr {};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(500 * PA_USEC_PER_MSEC, &spec));
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        if (pa_stream_connect_playback(pStream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
            Ended(End::Refused);
    }

    static void OnStreamState(pa_stream* pStream, void* pData)
    {
        auto* pThis = static_cast<Connection*>(pData);
        if (pa_stream_get_state(pStream) != PA_STREAM_FAILED)
            return;
        // A stream also fails when its server goes away; only a server still
        // there has refused it.
        pThis->Ended(pa_context_get_state(pThis->pContext) == PA_CONTEXT_READY ? End::Refused : End::ServerGone);
    }

    static void OnWrite(pa_stream*, std::size_t, void* pData) { static_cast<Connection*>(pData)->Pump(); }
    static void OnRetry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pData)
    {
        static_cast<Connection*>(pData)->Pump();
    }

    // The server asks for more: it gets what the feed has, straight into
    // the server's memory, until the feed has given all; then the stream
    // drains, and has played when that is done. A feed that is behind is
    // asked again shortly; one that stays behind for long has stalled.
    void Pump()
    {
        if (bDraining || bEnded || !pStream || pa_stream_get_state(pStream) != PA_STREAM_READY)
            return;
        std::size_t nWant = pa_stream_writable_size(pStream);
        if (nWant == static_cast<std::size_t>(-1))
            return;
        bool bEnd = false;
        bool bBehind = false;
        while (nWant > 0 && !bEnd) {
            void* pData = nullptr;
            std::size_t nSize = nWant;
            if (pa_stream_begin_write(pStream, &pData, &nSize) < 0 || !pData)
                return;
            const std::size_t nGot = pFeed->Read(pData, std::min(nSize, nWant), &bEnd);
            if (nGot == 0) {
                pa_stream_cancel_write(pStream);
                bBehind = !bEnd;
                break;
            }
            pa_stream_write(pStream, pData, nGot, nullptr, 0, PA_SEEK_RELATIVE);
            nWant -= nGot;
        }
        if (bEnd) {
            bDraining = true;
            if (pa_operation* pDrain = pa_stream_drain(pStream, &OnDrained, this))
                pa_operation_unref(pDrain);
            else
                Ended(End::Played);
            return;
        }
        if (!bBehind) {
            nStarvedSince = 0;
            return;
        }
        const pa_usec_t nNow = pa_rtclock_now();
        if (nStarvedSince == 0)
            nStarvedSince = nNow;
        else if (nNow - nStarvedSince > static_cast<pa_usec_t>(kStallMs) * PA_USEC_PER_MSEC) {
            Ended(End::Stalled, QStringLiteral("it stopped giving sound (a folder that no longer answers?)"));
            return;
        }
        const pa_usec_t nAgain = nNow + 20 * PA_USEC_PER_MSEC;
        if (pRetry)
            pa_context_rttime_restart(pContext, pRetry, nAgain);
        else
            pRetry = pa_context_rttime_new(pContext, nAgain, &OnRetry, this);
    }

    static void OnDrained(pa_stream*, int, void* pData) { static_cast<Connection*>(pData)->Ended(End::Played); }
};

PulseOutput::PulseOutput(QObject* pParent)
    : QObject(pParent)
{
}

PulseOutput::~PulseOutput() { Close(); }

bool PulseOutput::Takes(const SoundFormat& format)
{
    const pa_sample_spec spec = SampleSpec(format);
    return format.nRate >= kLowestRate && format.nChannels >= 1 && pa_sample_spec_valid(&spec) != 0;
}

PulseOutput::Result PulseOutput::Play(std::shared_ptr<SoundFeed> pFeed, const QString& strName)
{
    Close();
    m_pConnection = std::make_unique<Connection>();
    Connection& c = *m_pConnection;
    c.pOwner = this;
    c.nGeneration = ++m_nGeneration;
    c.pFeed = std::move(pFeed);
    c.name = strName.toUtf8();
    if (!Takes(c.pFeed->Format())) {
        Close();
        return Result::Refused;
    }

    c.pLoop = pa_threaded_mainloop_new();
    if (c.pLoop) {
        // How the desktop's mixer lists the clock's sounds and remembers their volume.
        pa_proplist* pList = pa_proplist_new();
        SetProperty(pList, PA_PROP_APPLICATION_NAME, "TONDORA");
        SetProperty(pList, PA_PROP_APPLICATION_ID, "com.example.tondora");
        SetProperty(pList, PA_PROP_APPLICATION_ICON_NAME, "tondora");
        c.pContext = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(c.pLoop), nullptr, pList);
        pa_proplist_free(pList);
    }
    if (!c.pContext) {
        // No loop or no connection object: libpulse could not have its
        // memory (its pool is mapped, which a tight address-space limit refuses).
        m_strLastError = QStringLiteral("the sound library could not start (out of memory)");
        Close();
        return Result::NoServer;
    }
    pa_context_set_state_callback(c.pContext, &Connection::OnContextState, &c);
    // The clock never starts a sound server of its own: the desktop has one,
    // or the sound stays silent. Without one, connecting fails at once.
    if (pa_context_connect(c.pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pa_threaded_mainloop_start(c.pLoop) < 0) {
        m_strLastError = ErrorText(c.pContext);
        Close();
        return Result::NoServer;
    }
    return Result::Started;
}

void PulseOutput::Stop() { Close(); }

void PulseOutput::SimulateRefusalForTests()
{
    if (!m_pConnection)
        return;
    const unsigned nGeneration = m_pConnection->nGeneration;
    QMetaObject::invokeMethod(
        this, [this, nGeneration] { Finish(nGeneration, End::Refused, QString()); }, Qt::QueuedConnection);
}

bool PulseOutput::IsPlaying() const { return m_pConnection && m_pConnection->bPlaying; }

void PulseOutput::Close()
{
    if (!m_pConnection)
        return;
    Connection& c = *m_pConnection;
    // With the loop's thread gone nothing else touches the connection, and
    // no callback of ours runs while it is taken apart.
    if (c.pLoop)
        pa_threaded_mainloop_stop(c.pLoop);
    if (c.pRetry)
        pa_threaded_mainloop_get_api(c.pLoop)->time_free(c.pRetry);
    if (c.pStream) {
        pa_stream_set_state_callback(c.pStream, nullptr, nullptr);
        pa_stream_set_write_callback(c.pStream, nullptr, nullptr);
        pa_stream_unref(c.pStream);
    }
    if (c.pContext) {
        pa_context_set_state_callback(c.pContext, nullptr, nullptr);
        // The server drops the stream with the connection.
        pa_context_disconnect(c.pContext);
        pa_context_unref(c.pContext);
    }
    if (c.pLoop)
        pa_threaded_mainloop_free(c.pLoop);
    // Its thread stops decoding; a thread caught in a file that does not
    // answer is left to itself.
    if (c.pFeed)
        c.pFeed->Abandon();
    m_pConnection.reset();
}

void PulseOutput::OnEnded(unsigned nGeneration, End end, const QString& strReason)
{
    if (!m_pConnection || m_pConnection->nGeneration != nGeneration)
        return;
    Close();
    // A callback may start the next sound, which hands the output callbacks
    // of its own: these are taken out of the members before they run.
    std::function<void()> refused = std::move(onRefused);
    std::function<void(const QString&)> failed = std::move(onFailed);
    onRefused = nullptr;
    onFailed = nullptr;
    if (end == End::Refused && refused)
        refused();
    else if ((end == End::ServerGone || end == End::Stalled) && failed)
        failed(strReason);
}

void PulseOutput::Finish(unsigned nGeneration, End end, const QString& strReason)
{
    const bool bCurrent = m_pConnection && m_pConnection->nGeneration == nGeneration;
    OnEnded(nGeneration, end, strReason);
    if (bCurrent && !IsPlaying() && onEnded) {
        const std::function<void()> tell = onEnded;
        tell();
    }
}
