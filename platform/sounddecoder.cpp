// sounddecoder.cpp - sound files decoded through libsndfile.
#include "platform/sounddecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

// The built-in sounds are Qt resources: libsndfile reads them from memory
// through its virtual I/O.
struct SoundDecoder::Memory
{
    // Must be filled before the library opens the sound: opening already reads the header through
    // the callbacks below.
    QByteArray bytes;
    // Read position in bytes, kept by Seek and Read between 0 and bytes.size().
    sf_count_t nAt = 0;

    static sf_count_t Length(void* pData) { return static_cast<Memory*>(pData)->bytes.size(); }
    static sf_count_t Seek(sf_count_t nOffset, int nWhence, void* pData)
    {
        auto* pThis = static_cast<Memory*>(pData);
        // SEEK_SET counts from 0. In a sound of 100 bytes, SEEK_END with -10 gives 90, and a
        // target of 150 is held at 100, so a later Read copies nothing instead of running past the
        // array.
        const sf_count_t nFrom = nWhence == SEEK_CUR ? pThis->nAt : nWhence == SEEK_END ? pThis->bytes.size() : 0;
        pThis->nAt = std::clamp<sf_count_t>(nFrom + nOffset, 0, pThis->bytes.size());
        return pThis->nAt;
    }
    static sf_count_t Read(void* pOut, sf_count_t nBytes, void* pData)
    {
        auto* pThis = static_cast<Memory*>(pData);
        // A short count tells the library that the data ends: with 100 bytes and nAt at 90, a
        // request for 16 copies 10, and the next one 0.
        const sf_count_t nCopy = std::clamp<sf_count_t>(pThis->bytes.size() - pThis->nAt, 0, nBytes);
        std::memcpy(pOut, pThis->bytes.constData() + pThis->nAt, static_cast<std::size_t>(nCopy));
        pThis->nAt += nCopy;
        return nCopy;
    }
    // The table wants a write entry too, but the sound is opened with SFM_READ, so nothing is
    // stored.
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* pData) { return static_cast<Memory*>(pData)->nAt; }
};

namespace {

SNDFILE* File(void* p) { return static_cast<SNDFILE*>(p); }

// With a null handle the library describes the last failed open, which is how the two From
// functions get their reason when they have no handle to ask.
QString LibraryWords(SNDFILE* pFile) { return QString::fromUtf8(sf_strerror(pFile)).trimmed(); }

// The samples as the sound server gets them: integers as wide as the file's,
// where the server takes such; floats for the rest.
SoundFormat::Sample SampleOf(int nFormat)
{
    // The mask drops the container and keeps the encoding: 16-bit WAV and 16-bit FLAC both give
    // S16.
    switch (nFormat & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_DPCM_8:
        return SoundFormat::Sample::U8;
    case SF_FORMAT_PCM_16:
        return SoundFormat::Sample::S16;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
        // 24-bit samples have no layout of their own here; the library scales them up to the full
        // 32 bits, so 1 becomes 256.
        return SoundFormat::Sample::S32;
    default:
        return SoundFormat::Sample::Float32;
    }
}

} // namespace

SoundDecoder::~SoundDecoder()
{
    // Null after a failed open. This body runs before the members are destroyed, so m_pMemory is
    // still there while the library closes a sound that reads from it.
    if (m_pFile)
        sf_close(File(m_pFile));
}

std::unique_ptr<SoundDecoder> SoundDecoder::FromFile(int fd, QString* pstrWhy)
{
    std::unique_ptr<SoundDecoder> pDecoder(new SoundDecoder);
    // The library wants the format field zero when it opens a file for reading.
    SF_INFO info {};
    // SF_TRUE hands the descriptor over: sf_close in the destructor closes it as well.
    pDecoder->m_pFile = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!pDecoder->m_pFile) {
        // (libsndfile has closed the descriptor.)
        *pstrWhy = QStringLiteral("it is no sound file the clock can read (%1)").arg(LibraryWords(nullptr));
        return nullptr;
    }
    pDecoder->m_nFormat = info.format;
    pDecoder->m_nFrames = info.frames;
    pDecoder->m_format = SoundFormat {SampleOf(info.format), info.samplerate, info.channels,
                                      (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG ? SoundFormat::Order::Vorbis
                                                                                          : SoundFormat::Order::Wave};
    if (!pDecoder->Start(pstrWhy))
        return nullptr;
    return pDecoder;
}

std::unique_ptr<SoundDecoder> SoundDecoder::FromMemory(QByteArray bytes, QString* pstrWhy)
{
    std::unique_ptr<SoundDecoder> pDecoder(new SoundDecoder);
    // On the heap, since the library keeps this address as the callbacks' pData for as long as the
    // sound is open.
    pDecoder->m_pMemory = std::make_unique<Memory>();
    pDecoder->m_pMemory->bytes = std::move(bytes);
    SF_VIRTUAL_IO io {&Memory::Length, &Memory::Seek, &Memory::Read, &Memory::Write, &Memory::Tell};
    SF_INFO info {};
    pDecoder->m_pFile = sf_open_virtual(&io, SFM_READ, &info, pDecoder->m_pMemory.get());
    if (!pDecoder->m_pFile) {
        *pstrWhy = QStringLiteral("it is no sound the clock can read (%1)").arg(LibraryWords(nullptr));
        return nullptr;
    }
    pDecoder->m_nFormat = info.format;
    pDecoder->m_nFrames = info.frames;
    pDecoder->m_format = SoundFormat {SampleOf(info.format), info.samplerate, info.channels, SoundFormat::Order::Wave};
    if (!pDecoder->Start(pstrWhy))
        return nullptr;
    return pDecoder;
}

bool SoundDecoder::Start(QString* pstrWhy)
{
    // Callers divide by the frame size, which would be 0 without channels.
    if (m_format.nChannels < 1 || m_format.nRate < 1) {
        *pstrWhy = QStringLiteral("it holds no sound");
        return false;
    }
    // Floats as the decoders give them, between -1 and 1, which the server
    // takes as they are.
    sf_command(File(m_pFile), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    if (m_format.sample == SoundFormat::Sample::U8) {
        // Counted in frames, not samples: stereo needs 8192 values.
        m_nWideFrames = 4096;
        m_pWide = std::make_unique<std::int16_t[]>(m_nWideFrames * static_cast<std::size_t>(m_format.nChannels));
    }
    return true;
}

std::size_t SoundDecoder::Read(void* pOut, std::size_t nFrames)
{
    SNDFILE* pFile = File(m_pFile);
    sf_count_t nRead = 0;
    switch (m_format.sample) {
    case SoundFormat::Sample::U8: {
        // libsndfile widens 8-bit samples exactly (by 256, around 0): narrowed
        // back they are the file's own.
        const std::size_t nChannels = static_cast<std::size_t>(m_format.nChannels);
        auto* pBytes = static_cast<std::uint8_t*>(pOut);
        std::size_t nDone = 0;
        // A request larger than m_pWide goes in steps: 10000 frames are read as 4096, 4096 and
        // 1808.
        while (nDone < nFrames) {
            const sf_count_t nStep = sf_readf_short(pFile, m_pWide.get(),
                                                    static_cast<sf_count_t>(std::min(m_nWideFrames, nFrames - nDone)));
            // Frames decoded before the end or an error are still returned; the caller meets the 0
            // on its next call.
            if (nStep <= 0)
                break;
            const std::size_t nSamples = static_cast<std::size_t>(nStep) * nChannels;
            // An unsigned byte 200 arrives as (200 - 128) * 256 = 18432; shifted down it is 72,
            // and adding 128 gives 200 again. Signed samples move to the unsigned range the same
            // way: -56 becomes 72.
            for (std::size_t i = 0; i < nSamples; ++i)
                pBytes[nDone * nChannels + i] = static_cast<std::uint8_t>((m_pWide[i] >> 8) + 128);
            nDone += static_cast<std::size_t>(nStep);
        }
        return nDone;
    }
    case SoundFormat::Sample::S16:
        nRead = sf_readf_short(pFile, static_cast<short*>(pOut), static_cast<sf_count_t>(nFrames));
        break;
    case SoundFormat::Sample::S32:
        nRead = sf_readf_int(pFile, static_cast<int*>(pOut), static_cast<sf_count_t>(nFrames));
        break;
    case SoundFormat::Sample::Float32:
        nRead = sf_readf_float(pFile, static_cast<float*>(pOut), static_cast<sf_count_t>(nFrames));
        break;
    }
    // A negative count must not reach the cast, which would turn it into a huge size.
    return nRead > 0 ? static_cast<std::size_t>(nRead) : 0;
}

QString SoundDecoder::Error() const
{
    // Empty when nothing went wrong, which lets the caller tell a plain end from a decoding
    // failure after Read has returned 0.
    return sf_error(File(m_pFile)) != SF_ERR_NO_ERROR ? LibraryWords(File(m_pFile)) : QString();
}
