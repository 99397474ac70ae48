// wavefile.h - reads the header of a RIFF WAVE sound: its format and where its
// samples lie.
#pragma once

#include <cstdint>
#include <span>

struct WaveFormat
{
    int nFormatTag = 0;       // 1 integer PCM, 3 IEEE float (the extensible layout resolved)
    int nChannels = 0;
    int nSamplesPerSec = 0;
    int nBitsPerSample = 0;
    int nBlockAlign = 0;
    std::uint64_t nDataOffset = 0;  // where the samples start in the file
    std::uint32_t nDataBytes = 0;   // size the data chunk declares
    std::uint64_t nDataPresent = 0; // sample bytes that are really there
};

enum class WaveCheck
{
    Playable,  // a complete header of a sample layout we play, with all its samples
    Broken,    // not a WAVE file, an unknown layout, no samples, or cut short
    Undecided, // the data chunk lies beyond the bytes given
};

// Integer PCM of 8 (unsigned), 16, 24 or 32 bits, or 32-bit float; 1 to 8 channels.
bool IsPlayableLayout(const WaveFormat& format);

// Checks the start of a file of nFileSize bytes (prefix holds its first bytes,
// or all of them). Fills *pFormat when the header could be read.
WaveCheck CheckWaveHeader(std::span<const std::uint8_t> prefix, std::uint64_t nFileSize, WaveFormat* pFormat = nullptr);
