// test_wavefile.cpp - reading RIFF WAVE headers: what plays and what does not.
#include "base/wavefile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes exactly four characters and no terminator, so a tag must fill all four places: "fmt "
// needs its trailing space.
void Put(Bytes& out, const char* pszTag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(pszTag[i]));
}
// RIFF numbers are little-endian, so the low byte goes first: 0xFFFE becomes FE FF. Bits above the
// lowest 16 are dropped.
void Put16(Bytes& out, int n)
{
    out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
}
// The low half goes first and Put16 orders the bytes within each half: 44100 is 0x0000AC44 and
// becomes 44 AC 00 00.
void Put32(Bytes& out, std::uint32_t n)
{
    Put16(out, static_cast<int>(n & 0xFFFF));
    Put16(out, static_cast<int>(n >> 16));
}

// The defaults describe a playable file, so a case names just the fields it changes. Designated
// initialisers must follow the order of the fields here. The declared and the written sample sizes
// are separate so that a header can disagree with its contents.
struct WaveSpec
{
    int nTag = 1;
    int nChannels = 1;
    int nRate = 22050;
    int nBits = 8;
    std::uint32_t nDeclared = 100; // size the data chunk declares
    std::uint32_t nPresent = 100;  // sample bytes really written
    bool bListFirst = false;       // an odd-sized LIST chunk before the format
};

// Without the LIST chunk the samples start at byte 44: 12 bytes of RIFF head, 24 of format chunk
// and 8 of data chunk header.
Bytes MakeWave(const WaveSpec& spec)
{
    Bytes out;
    Put(out, "RIFF");
    Put32(out, 0); // patched below
    Put(out, "WAVE");
    if (spec.bListFirst) {
        Put(out, "LIST");
        // The size leaves out the pad byte, which RIFF adds after an odd-sized chunk. A reader
        // that moves on by 5 instead of 6 lands one byte before "fmt ".
        Put32(out, 5);
        out.insert(out.end(), {'I', 'N', 'F', 'O', 'x', 0}); // 5 bytes and a pad byte
    }
    Put(out, "fmt ");
    Put32(out, 16);
    Put16(out, spec.nTag);
    Put16(out, spec.nChannels);
    Put32(out, static_cast<std::uint32_t>(spec.nRate));
    // Bytes per sample frame, in whole numbers: 2 channels of 16 bits give 4, while one channel of
    // 4 bits gives 0 and makes the byte rate 0 too.
    const int nAlign = spec.nChannels * spec.nBits / 8;
    Put32(out, static_cast<std::uint32_t>(spec.nRate * nAlign));
    Put16(out, nAlign);
    Put16(out, spec.nBits);
    Put(out, "data");
    Put32(out, spec.nDeclared);
    // The fill follows nPresent, not nDeclared. The value differs from the zero byte that ends the
    // chunk size before it, so a test can tell where the samples begin.
    out.insert(out.end(), spec.nPresent, 0x80);
    // The RIFF size leaves out its own tag and size field, 8 bytes together: the default file of
    // 144 bytes stores 136.
    const auto nRiff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(nRiff >> (8 * i));
    return out;
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct HeaderCase
{
    const char* pszName;
    Bytes data;
    WaveCheck expected;
};

class WaveHeaderTest : public ::testing::TestWithParam<HeaderCase>
{
};

// Passing the data's own size as the file size says that the whole file is at hand, so whatever is
// absent from the data is absent from the file.
TEST_P(WaveHeaderTest, Classifies)
{
    const Bytes& data = GetParam().data;
    EXPECT_EQ(CheckWaveHeader(data, data.size()), GetParam().expected);
}

// Takes a copy and cuts it without patching the RIFF size. Cut at 30, a file keeps 10 of the 16
// bytes in the format chunk's body, which starts at byte 20.
Bytes Truncated(Bytes data, std::size_t nKeep)
{
    data.resize(nKeep);
    return data;
}

// The text case is 15 bytes long, more than the 12-byte RIFF head, so it has to fail on its
// content rather than on its length.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveHeaderTest,
    ::testing::Values(
        HeaderCase {"Pcm8Mono", MakeWave({}), WaveCheck::Playable},
        HeaderCase {"Pcm16Stereo", MakeWave({.nChannels = 2, .nRate = 44100, .nBits = 16}), WaveCheck::Playable},
        HeaderCase {"Float32", MakeWave({.nTag = 3, .nBits = 32}), WaveCheck::Playable},
        HeaderCase {"ListChunkFirst", MakeWave({.bListFirst = true}), WaveCheck::Playable},
        // Cut short inside the samples, or padded with more than it declares.
        HeaderCase {"SamplesCutShort", MakeWave({.nDeclared = 1000, .nPresent = 10}), WaveCheck::Broken},
        HeaderCase {"TrailingBytes", MakeWave({.nDeclared = 10, .nPresent = 30}), WaveCheck::Playable},
        HeaderCase {"Empty", {}, WaveCheck::Broken},
        HeaderCase {"Text", Bytes {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', ' ', 'f', 'i', 'l', 'e'},
                    WaveCheck::Broken},
        HeaderCase {"HeaderCutShort", Truncated(MakeWave({}), 30), WaveCheck::Broken},
        HeaderCase {"NoSamples", MakeWave({.nDeclared = 0, .nPresent = 0}), WaveCheck::Broken},
        HeaderCase {"CompressedFormat", MakeWave({.nTag = 2, .nBits = 4}), WaveCheck::Broken},
        HeaderCase {"TwelveBits", MakeWave({.nBits = 12}), WaveCheck::Broken},
        HeaderCase {"NoChannels", MakeWave({.nChannels = 0}), WaveCheck::Broken},
        HeaderCase {"ZeroRate", MakeWave({.nRate = 0}), WaveCheck::Broken}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

TEST(WaveHeader, ReportsTheFormatAndTheSampleBytes)
{
    const Bytes data = MakeWave({.nDeclared = 120, .nPresent = 120});
    WaveFormat format;
    // An assertion, not an expectation: the fields below are worth comparing only after a Playable
    // verdict.
    ASSERT_EQ(CheckWaveHeader(data, data.size(), &format), WaveCheck::Playable);
    EXPECT_EQ(format.nFormatTag, 1);
    EXPECT_EQ(format.nChannels, 1);
    EXPECT_EQ(format.nSamplesPerSec, 22050);
    EXPECT_EQ(format.nBitsPerSample, 8);
    EXPECT_EQ(format.nBlockAlign, 1);
    EXPECT_EQ(format.nDataBytes, 120u);
    EXPECT_EQ(format.nDataPresent, 120u);
    EXPECT_EQ(format.nDataOffset, 44u);
}

TEST(WaveHeader, SamplesStartAfterEveryChunkBeforeThem)
{
    const Bytes data = MakeWave({.bListFirst = true});
    WaveFormat format;
    ASSERT_EQ(CheckWaveHeader(data, data.size(), &format), WaveCheck::Playable);
    EXPECT_EQ(format.nDataOffset, 44u + 8u + 6u); // the LIST chunk: header, 5 bytes, a pad byte
    // An offset one byte short would read the zero that ends the data chunk's size field instead
    // of a sample.
    EXPECT_EQ(data[static_cast<std::size_t>(format.nDataOffset)], 0x80);
}

// The extensible layout: a 40-byte format chunk whose sub-format names the samples.
Bytes MakeExtensible(int nSubFormat, int nBits)
{
    Bytes out;
    Put(out, "RIFF");
    // Everything after the size field: the WAVE tag, the format chunk's header and body, the data
    // chunk's header and 16 sample bytes.
    Put32(out, 4 + 8 + 40 + 8 + 16);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put32(out, 40);
    Put16(out, 0xFFFE);
    Put16(out, 2);
    Put32(out, 48000);
    // Two channels of nBits / 8 bytes make nBits / 4 bytes per frame: 16 bits give 4 bytes, or
    // 192000 per second.
    Put32(out, static_cast<std::uint32_t>(48000 * nBits / 4));
    Put16(out, nBits / 4);
    Put16(out, nBits);
    // The length of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16 of
    // sub-format. With this field and the 16 basic bytes that makes the 40 declared above.
    Put16(out, 22);
    Put16(out, nBits);
    Put32(out, 3);
    // The sub-format's first two bytes carry the ordinary format tag; the 14 bytes inserted next
    // complete its 16.
    Put16(out, nSubFormat);
    out.insert(out.end(), {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71});
    Put(out, "data");
    Put32(out, 16);
    out.insert(out.end(), 16, 0);
    return out;
}

TEST(WaveHeader, ExtensibleLayoutResolvesToItsSampleKind)
{
    WaveFormat format;
    const Bytes pcm = MakeExtensible(1, 16);
    ASSERT_EQ(CheckWaveHeader(pcm, pcm.size(), &format), WaveCheck::Playable);
    EXPECT_EQ(format.nFormatTag, 1);
    EXPECT_EQ(format.nChannels, 2);
    const Bytes floats = MakeExtensible(3, 32);
    // The same format object is used again, so the tag must be overwritten: a leftover 1 from the
    // first call would fail the check below.
    ASSERT_EQ(CheckWaveHeader(floats, floats.size(), &format), WaveCheck::Playable);
    EXPECT_EQ(format.nFormatTag, 3);
    const Bytes adpcm = MakeExtensible(2, 16);
    EXPECT_EQ(CheckWaveHeader(adpcm, adpcm.size()), WaveCheck::Broken);
}

TEST(WaveHeader, DataChunkBeyondThePrefixIsLeftToThePlayer)
{
    // Only the first 20 bytes of a large file are at hand: the header goes on past them.
    const Bytes data = MakeWave({.nDeclared = 5000, .nPresent = 5000});
    // Twenty bytes end right after the format chunk's header, before any of its body.
    const Bytes prefix(data.begin(), data.begin() + 20);
    // The same prefix gets two verdicts by file size alone: with 5044 bytes in the file the rest
    // may still be good, with 20 there is nothing more to come.
    EXPECT_EQ(CheckWaveHeader(prefix, data.size()), WaveCheck::Undecided);
    EXPECT_EQ(CheckWaveHeader(prefix, prefix.size()), WaveCheck::Broken);
}

TEST(WaveHeader, ChunkSizesNearTheLimitDoNotOverflow)
{
    // The LIST chunk starts at byte 12, so its size field is bytes 16 to 19.
    Bytes data = MakeWave({.bListFirst = true});
    // The LIST chunk claims nearly 4 GiB: the walk must stop, not wrap around.
    data[16] = data[17] = data[18] = data[19] = 0xFF;
    // In 32 bits, 20 + 0xFFFFFFFF wraps to 19, and rounding the size up to even wraps it to 0.
    // Either would send the walk back into the file, where a valid format and data chunk still
    // follow.
    EXPECT_EQ(CheckWaveHeader(data, data.size()), WaveCheck::Broken);
}

} // namespace
