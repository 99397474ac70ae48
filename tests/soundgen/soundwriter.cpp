// soundwriter.cpp - test tones written by libsndfile.
#include "soundgen/soundwriter.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

// Makes a sine tone and writes it through libsndfile in a chosen format. SoundKindNamed turns an
// exact lowercase name into a kind, or into nothing for other names. WriteTone has FormatOf turn
// that kind into a container and encoding, then opens the file, fills it block by block and closes
// it.
std::optional<SoundKind> SoundKindNamed(std::string_view name)
{
    if (name == "wav")
        return SoundKind::Wav;
    if (name == "flac")
        return SoundKind::Flac;
    if (name == "ogg")
        return SoundKind::OggVorbis;
    if (name == "opus")
        return SoundKind::Opus;
    if (name == "mp3")
        return SoundKind::Mp3;
    return std::nullopt;
}

namespace {

int FormatOf(SoundKind kind)
{
    switch (kind) {
    case SoundKind::Wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundKind::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundKind::OggVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SoundKind::Opus: return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    case SoundKind::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

} // namespace

bool WriteTone(const std::string& path, SoundKind kind, int nRate, int nChannels, double dSeconds,
               std::string* pstrError)
{
    SF_INFO info {};
    info.samplerate = nRate;
    info.channels = nChannels;
    info.format = FormatOf(kind);
    SNDFILE* pFile = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!pFile) {
        // With no handle to ask, libsndfile tells through a null one why the open failed.
        if (pstrError)
            *pstrError = sf_strerror(nullptr);
        return false;
    }
    // A frame is one sample for each channel: 0.5 s at 44100 Hz makes 22050 frames, whatever
    // nChannels is.
    const auto nFrames = static_cast<sf_count_t>(std::llround(dSeconds * nRate));
    constexpr sf_count_t kBlock = 4096;
    std::vector<float> block(static_cast<std::size_t>(kBlock * nChannels));
    bool bWritten = true;
    for (sf_count_t nAt = 0; nAt < nFrames && bWritten; nAt += kBlock) {
        // The last block may be short: 10000 frames go out as 4096, 4096 and 1808.
        const sf_count_t nCount = std::min(kBlock, nFrames - nAt);
        for (sf_count_t i = 0; i < nCount; ++i) {
            // The phase comes from the frame's place in the whole tone, not in its block, so the
            // wave runs on unbroken across blocks.
            const auto value = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(nAt + i) / nRate));
            for (int c = 0; c < nChannels; ++c)
                block[static_cast<std::size_t>(i * nChannels + c)] = value;
        }
        bWritten = sf_writef_float(pFile, block.data(), nCount) == nCount;
    }
    // Asked before sf_close, which frees the handle.
    if (!bWritten && pstrError)
        *pstrError = sf_strerror(pFile);
    // The close stands left of && so that it also runs after a failed write.
    return sf_close(pFile) == 0 && bWritten;
}
