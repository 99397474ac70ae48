// wavefile.cpp - RIFF WAVE header reading.
#include "base/wavefile.h"

#include <algorithm>
#include <cstring>

namespace {

// Walks the chunks of a RIFF WAVE file, given its first bytes and its full size, and judges
// whether its sound can be played. The format chunk is decoded on the way and the walk ends at the
// data chunk, where the layout and the sample count decide. The byte readers check no bounds, so
// the walk makes sure that the bytes are there before it calls them.
constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

std::uint32_t ReadU32(std::span<const std::uint8_t> data, std::size_t nAt)
{
    // Low byte first; each byte is widened before its shift so that a top byte of 0x80 or more
    // cannot reach an int's sign bit.
    return static_cast<std::uint32_t>(data[nAt]) | static_cast<std::uint32_t>(data[nAt + 1]) << 8
           | static_cast<std::uint32_t>(data[nAt + 2]) << 16 | static_cast<std::uint32_t>(data[nAt + 3]) << 24;
}

int ReadU16(std::span<const std::uint8_t> data, std::size_t nAt)
{
    return static_cast<int>(data[nAt]) | static_cast<int>(data[nAt + 1]) << 8;
}

bool IsTag(std::span<const std::uint8_t> data, std::size_t nAt, const char* pszTag)
{
    return std::memcmp(data.data() + nAt, pszTag, 4) == 0;
}

// The format chunk's body (at least 16 bytes of it in the buffer).
WaveFormat ReadFormat(std::span<const std::uint8_t> body)
{
    WaveFormat format;
    format.nFormatTag = ReadU16(body, 0);
    format.nChannels = ReadU16(body, 2);
    // Capped so that a huge rate does not turn negative as an int.
    format.nSamplesPerSec = static_cast<int>(std::min<std::uint32_t>(ReadU32(body, 4), 0x7FFFFFFF));
    format.nBlockAlign = ReadU16(body, 12);
    format.nBitsPerSample = ReadU16(body, 14);
    // The extensible layout names the real sample kind in the first two bytes
    // of its sub-format identifier, 24 bytes into the chunk.
    if (format.nFormatTag == kFormatExtensible)
        format.nFormatTag = body.size() >= 26 ? ReadU16(body, 24) : 0;
    return format;
}

} // namespace

bool IsPlayableLayout(const WaveFormat& format)
{
    if (format.nChannels < 1 || format.nChannels > 8 || format.nSamplesPerSec <= 0)
        return false;
    // Samples must be packed without padding: 2 channels of 16 bits need blocks of 4 bytes.
    if (format.nBlockAlign != format.nChannels * format.nBitsPerSample / 8)
        return false;
    switch (format.nFormatTag) {
    case kFormatPcm:
        return format.nBitsPerSample == 8 || format.nBitsPerSample == 16 || format.nBitsPerSample == 24
               || format.nBitsPerSample == 32;
    case kFormatFloat:
        return format.nBitsPerSample == 32;
    default:
        return false;
    }
}

WaveCheck CheckWaveHeader(std::span<const std::uint8_t> prefix, std::uint64_t nFileSize, WaveFormat* pFormat)
{
    // The file is at least as long as the bytes in hand, even if a smaller size was passed.
    nFileSize = std::max<std::uint64_t>(nFileSize, prefix.size());
    if (prefix.size() < 12 || !IsTag(prefix, 0, "RIFF") || !IsTag(prefix, 8, "WAVE"))
        return WaveCheck::Broken;

    WaveFormat format;
    bool bHaveFormat = false;
    std::uint64_t nAt = 12;
    // Chunks follow each other, each padded to an even size.
    while (nAt + 8 <= nFileSize) {
        if (nAt + 8 > prefix.size())
            return WaveCheck::Undecided;
        const std::size_t nHeader = static_cast<std::size_t>(nAt);
        const std::uint32_t nSize = ReadU32(prefix, nHeader + 4);
        const std::uint64_t nBody = nAt + 8;
        if (IsTag(prefix, nHeader, "fmt ")) {
            if (nSize < 16 || nBody + 16 > nFileSize)
                return WaveCheck::Broken;
            const std::uint64_t nEnd = std::min<std::uint64_t>(nBody + nSize, prefix.size());
            // The file has these 16 bytes but the prefix stops short of them, so a longer prefix
            // could still settle it.
            if (nBody + 16 > nEnd)
                return WaveCheck::Undecided;
            format = ReadFormat(prefix.subspan(static_cast<std::size_t>(nBody), static_cast<std::size_t>(nEnd - nBody)));
            bHaveFormat = true;
        } else if (IsTag(prefix, nHeader, "data")) {
            if (!bHaveFormat)
                return WaveCheck::Broken;
            format.nDataOffset = nBody;
            format.nDataBytes = nSize;
            // Cannot go below zero, as the loop condition keeps nBody within the file.
            format.nDataPresent = std::min<std::uint64_t>(nSize, nFileSize - nBody);
            // Handed out before the verdict, so a caller gets the format of a broken file too.
            if (pFormat)
                *pFormat = format;
            if (!IsPlayableLayout(format) || format.nDataBytes < static_cast<std::uint32_t>(format.nBlockAlign)
                || format.nDataPresent < format.nDataBytes)
                return WaveCheck::Broken;
            return WaveCheck::Playable;
        }
        // A chunk at 12 with 5 body bytes puts the next at 26: 8 for the header, 5, and 1 of
        // padding. The 64-bit sum cannot wrap on a 32-bit size.
        nAt = nBody + nSize + (nSize & 1u);
    }
    if (bHaveFormat && pFormat)
        *pFormat = format;
    return WaveCheck::Broken;
}
