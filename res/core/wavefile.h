// wavefile.h - reads the header of a RIFF WAVE sound: its format and its samples.
#pragma once

#include <cstdint>
#include <span>

struct WaveFormat
{
    int nFormatTag = 0;       // 1 PCM, 3 IEEE float, 0xFFFE extensible
    int nChannels = 0;
    int nSamplesPerSec = 0;
    int nBitsPerSample = 0;
    int nBlockAlign = 0;
    std::uint32_t nDataBytes = 0;   // size the data chunk declares
    std::uint64_t nDataPresent = 0; // sample bytes that are really there
    // Other chunks before the samples (lists, notes, padding): the largest one's
    // size, and whether any has an odd size and so a pad byte after it.
    std::uint32_t nLargestOtherChunk = 0;
    bool bOddChunk = false;
};

enum class WaveCheck
{
    Playable,  // a complete header of a format the player decodes, with samples
    Broken,    // not a WAVE file, an unknown format, no samples, or cut short
    Undecided, // the data chunk lies beyond the bytes given: only playing tells
};

// Checks the start of a file of nFileSize bytes (prefix holds its first bytes,
// or all of them). Fills *pFormat when the header could be read.
WaveCheck CheckWaveHeader(std::span<const std::uint8_t> prefix, std::uint64_t nFileSize, WaveFormat* pFormat = nullptr);
