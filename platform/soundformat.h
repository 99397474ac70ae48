// soundformat.h - the layout of decoded samples as they go to the sound server.
#pragma once

#include <cstddef>

struct SoundFormat
{
    // Samples in the machine's own byte order.
    enum class Sample { U8, S16, S32, Float32 };
    // Where the channels go: WAV's order (also FLAC's and MP3's), or the
    // Ogg formats' own (Vorbis, Opus), which differ from three channels on.
    enum class Order { Wave, Vorbis };

    Sample sample = Sample::U8;
    int nRate = 0;
    int nChannels = 0;
    Order order = Order::Wave;

    std::size_t SampleBytes() const
    {
        switch (sample) {
        case Sample::U8: return 1;
        case Sample::S16: return 2;
        case Sample::S32:
        case Sample::Float32: return 4;
        }
        return 1;
    }
    std::size_t FrameBytes() const { return SampleBytes() * static_cast<std::size_t>(nChannels > 0 ? nChannels : 0); }
};
