// pulseoutput.cpp - sounds through libpulse's asynchronous API, one connection
// per sound on a threaded main loop of its own.
//
// Qt's audio output connects to the server once per process and never again:
// after a restart of the server, or when the server came up after the first
// sound, every later sound stayed mute. Here each sound finds the server anew,
// and the thread and connection go again when the sound has ended, so an idle
// clock holds neither.
#include "platform/pulseoutput.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <atomic>
#include <cstddef>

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

pa_sample_format_t SampleFormat(PulseFormat::Sample sample)
{
    switch (sample) {
    case PulseFormat::Sample::U8: return PA_SAMPLE_U8;
    case PulseFormat::Sample::S16LE: return PA_SAMPLE_S16LE;
    case PulseFormat::Sample::S24LE: return PA_SAMPLE_S24LE;
    case PulseFormat::Sample::S32LE: return PA_SAMPLE_S32LE;
    case PulseFormat::Sample::Float32LE: return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

pa_sample_spec SampleSpec(const PulseFormat& format)
{
    pa_sample_spec spec {};
    spec.format = SampleFormat(format.sample);
    spec.rate = static_cast<std::uint32_t>(std::max(format.nRate, 0));
    spec.channels = static_cast<std::uint8_t>(std::clamp(format.nChannels, 0, 255));
    return spec;
}

// libpulse's words for what last went wrong on a connection.
QString ErrorText(pa_context* pContext)
{
    return QString::fromUtf8(pa_strerror(pContext ? pa_context_errno(pContext) : PA_ERR_INTERNAL));
}

} // namespace

// One sound's connection. Its callbacks run on the loop's thread with the
// loop's lock held; the program's thread touches it only to start it and,
// once the loop's thread has stopped, to close it.
struct PulseOutput::Connection
{
    PulseOutput* pOwner = nullptr;
    unsigned nGeneration = 0;
    pa_threaded_mainloop* pLoop = nullptr;
    pa_context* pContext = nullptr;
    pa_stream* pStream = nullptr;
    pa_sample_spec spec {};
    pa_channel_map map {};
    QByteArray name;
    QByteArray samples;
    std::size_t nWritten = 0;
    bool bDraining = false;
    bool bEnded = false;
    std::atomic<bool> bPlaying {true};

    // The end, told once to the owner on the program's thread.
    void Ended(End end)
    {
        if (bEnded)
            return;
        bEnded = true;
        bPlaying = false;
        PulseOutput* pTo = pOwner;
        const unsigned nOf = nGeneration;
        const QString strReason = end == End::Played ? QString() : ErrorText(pContext);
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

    void OpenStream()
    {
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
        if (pa_stream_connect_playback(pStream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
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

    // The server asks for more: it gets what it asks for, until all is
    // written; then the stream drains, and has played when that is done.
    static void OnWrite(pa_stream* pStream, std::size_t nBytes, void* pData)
    {
        auto* pThis = static_cast<Connection*>(pData);
        if (pThis->bDraining)
            return;
        const std::size_t nTotal = static_cast<std::size_t>(pThis->samples.size());
        const std::size_t nChunk = std::min(nBytes, nTotal - pThis->nWritten);
        if (nChunk > 0) {
            pa_stream_write(pStream, pThis->samples.constData() + pThis->nWritten, nChunk, nullptr, 0, PA_SEEK_RELATIVE);
            pThis->nWritten += nChunk;
        }
        if (pThis->nWritten < nTotal)
            return;
        pThis->bDraining = true;
        if (pa_operation* pDrain = pa_stream_drain(pStream, &OnDrained, pThis))
            pa_operation_unref(pDrain);
        else
            pThis->Ended(End::Played);
    }

    static void OnDrained(pa_stream*, int, void* pData) { static_cast<Connection*>(pData)->Ended(End::Played); }
};

PulseOutput::PulseOutput(QObject* pParent)
    : QObject(pParent)
{
}

PulseOutput::~PulseOutput() { Close(); }

bool PulseOutput::Takes(const PulseFormat& format)
{
    const pa_sample_spec spec = SampleSpec(format);
    return format.nRate >= kLowestRate && format.nChannels >= 1 && pa_sample_spec_valid(&spec) != 0;
}

PulseOutput::Result PulseOutput::Play(const PulseFormat& format, QByteArray samples, const QString& strName)
{
    Close();
    if (!Takes(format))
        return Result::Refused;

    m_pConnection = std::make_unique<Connection>();
    Connection& c = *m_pConnection;
    c.pOwner = this;
    c.nGeneration = ++m_nGeneration;
    c.spec = SampleSpec(format);
    // The channel order of WAV files; aux channels beyond it.
    pa_channel_map_init_extend(&c.map, c.spec.channels, PA_CHANNEL_MAP_WAVEEX);
    c.name = strName.toUtf8();
    // Whole frames only: a last partial frame would be refused.
    const std::size_t nFrame = pa_frame_size(&c.spec);
    samples.truncate(static_cast<qsizetype>(static_cast<std::size_t>(samples.size()) / nFrame * nFrame));
    c.samples = std::move(samples);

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
    else if (end == End::ServerGone && failed)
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
