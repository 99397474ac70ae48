// sounddecoder.h - decodes a sound file (WAV, FLAC, Ogg Vorbis, Opus, MP3 and
// the other formats libsndfile reads) frame by frame, from an open file or
// from memory.
#pragma once

#include "platform/soundformat.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class SoundDecoder
{
public:
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // The sound in the open file fd, which the decoder owns from now on
    // (closed also when it fails). Reads the file: may take as long as the
    // file takes to answer. Null, with the reason in *pstrWhy, when the file
    // is no sound the library reads.
    static std::unique_ptr<SoundDecoder> FromFile(int fd, QString* pstrWhy);
    // The sound in bytes (a built-in sound), which the decoder keeps.
    static std::unique_ptr<SoundDecoder> FromMemory(QByteArray bytes, QString* pstrWhy);

    // How the frames come: the file's rate, channels and channel order, its
    // samples as 8-bit, 16-bit or 32-bit integers (as the file holds them) or
    // as floats (everything else, the compressed formats among them).
    const SoundFormat& Format() const { return m_format; }
    // Frames the file says it holds (an estimate for some MP3 files).
    std::int64_t Frames() const { return m_nFrames; }

    // Decodes up to nFrames frames into pOut (Format().FrameBytes() each).
    // Returns how many; 0 at the end, or when the rest cannot be decoded
    // (then Error() says why).
    std::size_t Read(void* pOut, std::size_t nFrames);
    QString Error() const;

private:
    struct Memory;
    SoundDecoder() = default;
    bool Start(QString* pstrWhy);

    void* m_pFile = nullptr; // SNDFILE
    std::unique_ptr<Memory> m_pMemory;
    SoundFormat m_format;
    std::int64_t m_nFrames = 0;
    int m_nFormat = 0; // libsndfile's format code
    // 8-bit samples are decoded as 16-bit ones first.
    std::unique_ptr<std::int16_t[]> m_pWide;
    std::size_t m_nWideFrames = 0;
};
