// test_soundfiles.cpp - sound files as the clock reads them: decoded by
// libsndfile in the formats people have (written here at test time), a
// file opened and decoded on a thread of its own into a small buffer, and
// what is no sound file at all, which never holds up the clock.
#include "platform/sounddecoder.h"
#include "platform/soundfeed.h"
#include "soundgen/soundwriter.h"
#include "stalledfolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// ----- WAV layouts, from memory -------------------------------------------------

QByteArray Le16(int n)
{
    const char bytes[2] = {char(n & 0xFF), char((n >> 8) & 0xFF)};
    return QByteArray(bytes, 2);
}
QByteArray Le32(std::uint32_t n) { return Le16(int(n & 0xFFFF)) + Le16(int(n >> 16)); }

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

QByteArray MakeWave(const WaveSpec& spec)
{
    QByteArray body("WAVE");
    if (spec.bListFirst)
        body += QByteArray("LIST") + Le32(5) + QByteArray("INFOx\0", 6); // 5 bytes and a pad byte
    const int nAlign = spec.nChannels * spec.nBits / 8;
    body += QByteArray("fmt ") + Le32(16) + Le16(spec.nTag) + Le16(spec.nChannels) + Le32(std::uint32_t(spec.nRate))
            + Le32(std::uint32_t(spec.nRate * nAlign)) + Le16(nAlign) + Le16(spec.nBits);
    body += QByteArray("data") + Le32(spec.nDeclared) + QByteArray(qsizetype(spec.nPresent), '\x80');
    return QByteArray("RIFF") + Le32(std::uint32_t(body.size())) + body;
}

// The extensible layout: a 40-byte format chunk whose sub-format names the samples.
QByteArray MakeExtensible(int nSubFormat, int nBits)
{
    QByteArray body("WAVE");
    body += QByteArray("fmt ") + Le32(40) + Le16(0xFFFE) + Le16(2) + Le32(48000) + Le32(std::uint32_t(48000 * nBits / 4))
            + Le16(nBits / 4) + Le16(nBits) + Le16(22) + Le16(nBits) + Le32(3) + Le16(nSubFormat)
            + QByteArray::fromHex("000000001000800000aa00389b71");
    body += QByteArray("data") + Le32(64) + QByteArray(64, '\0');
    return QByteArray("RIFF") + Le32(std::uint32_t(body.size())) + body;
}

// The samples' layout when the bytes decode to at least one frame.
std::optional<SoundFormat::Sample> Decodes(const QByteArray& bytes)
{
    QString strWhy;
    const std::unique_ptr<SoundDecoder> pDecoder = SoundDecoder::FromMemory(bytes, &strWhy);
    if (!pDecoder)
        return std::nullopt;
    std::vector<char> frame(pDecoder->Format().FrameBytes());
    if (pDecoder->Read(frame.data(), 1) != 1)
        return std::nullopt;
    return pDecoder->Format().sample;
}

struct LayoutCase
{
    const char* pszName;
    QByteArray bytes;
    std::optional<SoundFormat::Sample> expected; // nothing: no sound
};

class WaveLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(WaveLayoutTest, DecodesWhatTheLibraryReads)
{
    EXPECT_EQ(Decodes(GetParam().bytes), GetParam().expected);
}

using Sample = SoundFormat::Sample;

INSTANTIATE_TEST_SUITE_P(
    Layouts, WaveLayoutTest,
    ::testing::Values(
        LayoutCase {"Pcm8Mono", MakeWave({}), Sample::U8},
        LayoutCase {"Pcm16Stereo", MakeWave({.nChannels = 2, .nRate = 44100, .nBits = 16}), Sample::S16},
        LayoutCase {"Pcm24", MakeWave({.nBits = 24, .nDeclared = 96, .nPresent = 96}), Sample::S32},
        LayoutCase {"Float32", MakeWave({.nTag = 3, .nBits = 32}), Sample::Float32},
        LayoutCase {"ListChunkFirst", MakeWave({.bListFirst = true}), Sample::U8},
        LayoutCase {"ExtensiblePcm", MakeExtensible(1, 16), Sample::S16},
        LayoutCase {"ExtensibleFloat", MakeExtensible(3, 32), Sample::Float32},
        // Cut short inside the samples: what is there plays, as in any player.
        LayoutCase {"SamplesCutShort", MakeWave({.nDeclared = 1000, .nPresent = 10}), Sample::U8},
        LayoutCase {"TrailingBytes", MakeWave({.nDeclared = 10, .nPresent = 30}), Sample::U8},
        LayoutCase {"Empty", QByteArray(), std::nullopt},
        LayoutCase {"Text", QByteArray("not a wave file"), std::nullopt},
        LayoutCase {"HeaderCutShort", MakeWave({}).left(30), std::nullopt},
        LayoutCase {"NoSamples", MakeWave({.nDeclared = 0, .nPresent = 0}), std::nullopt},
        LayoutCase {"NoChannels", MakeWave({.nChannels = 0}), std::nullopt},
        // Twelve-bit samples come in 16-bit containers, which the library reads.
        LayoutCase {"TwelveBits", MakeWave({.nBits = 12}), Sample::S16},
        LayoutCase {"AdpcmWithoutItsTables", MakeWave({.nTag = 2, .nBits = 4}), std::nullopt},
        LayoutCase {"ZeroRate", MakeWave({.nRate = 0}), std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

// ----- the formats people have, written by the library itself --------------------

struct FormatCase
{
    const char* pszName;
    SoundKind kind;
    const char* pszSuffix;
    int nRate;
    int nChannels;
    Sample sample;
    SoundFormat::Order order;
};

class SoundFormatTest : public ::testing::TestWithParam<FormatCase>
{
protected:
    QTemporaryDir m_dir;
};

TEST_P(SoundFormatTest, DecodesAtItsOwnRateAndChannelsForItsWholeLength)
{
    const FormatCase& c = GetParam();
    const QString strPath = m_dir.filePath(QStringLiteral("tone.") + QLatin1String(c.pszSuffix));
    std::string strError;
    ASSERT_TRUE(WriteTone(QFile::encodeName(strPath).toStdString(), c.kind, c.nRate, c.nChannels, 1.5, &strError))
        << strError;
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString strWhy;
    const std::unique_ptr<SoundDecoder> pDecoder = SoundDecoder::FromFile(::dup(file.handle()), &strWhy);
    ASSERT_NE(pDecoder, nullptr) << strWhy.toStdString();
    EXPECT_EQ(pDecoder->Format().nRate, c.nRate);
    EXPECT_EQ(pDecoder->Format().nChannels, c.nChannels);
    EXPECT_EQ(pDecoder->Format().sample, c.sample);
    EXPECT_EQ(pDecoder->Format().order, c.order);
    std::vector<char> block(4096 * pDecoder->Format().FrameBytes());
    std::int64_t nFrames = 0;
    while (const std::size_t n = pDecoder->Read(block.data(), 4096))
        nFrames += static_cast<std::int64_t>(n);
    EXPECT_EQ(pDecoder->Error(), QString());
    // A lossy coder may pad its last block: within a twentieth of a second.
    EXPECT_NEAR(static_cast<double>(nFrames) / c.nRate, 1.5, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SoundFormatTest,
    ::testing::Values(FormatCase {"Wav", SoundKind::Wav, "wav", 44100, 2, Sample::S16, SoundFormat::Order::Wave},
                      FormatCase {"Flac", SoundKind::Flac, "flac", 44100, 2, Sample::S16, SoundFormat::Order::Wave},
                      FormatCase {"OggVorbis", SoundKind::OggVorbis, "ogg", 22050, 1, Sample::Float32,
                                  SoundFormat::Order::Vorbis},
                      FormatCase {"Opus", SoundKind::Opus, "opus", 48000, 2, Sample::Float32, SoundFormat::Order::Vorbis},
                      FormatCase {"Mp3", SoundKind::Mp3, "mp3", 32000, 1, Sample::Float32, SoundFormat::Order::Wave}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

// ----- a file opened and decoded on a thread of its own ---------------------------

class SoundFeedTest : public ::testing::Test
{
protected:
    void TearDown() override { SoundFeed::SetBeforeReadForTests(nullptr); }

    QString Path(const char* pszName) const { return m_dir.filePath(QLatin1String(pszName)); }
    QString Tone(const char* pszName, SoundKind kind, int nRate, int nChannels, double dSeconds) const
    {
        const QString strPath = Path(pszName);
        EXPECT_TRUE(WriteTone(QFile::encodeName(strPath).toStdString(), kind, nRate, nChannels, dSeconds));
        return strPath;
    }
    // The feed's answer, once it has one: it never keeps a test waiting.
    static std::shared_ptr<SoundFeed> Answered(const QString& strPath, int nLongestSeconds = 0)
    {
        std::shared_ptr<SoundFeed> pFeed = SoundFeed::OpenFile(strPath, nLongestSeconds, nullptr);
        EXPECT_TRUE(pFeed->WaitForAnswer(10000)) << "no answer for " << strPath.toStdString();
        return pFeed;
    }
    // Every byte the feed gives, read as the sound server would.
    static std::int64_t ReadAll(SoundFeed& feed)
    {
        std::vector<char> block(8192);
        std::int64_t nBytes = 0;
        for (bool bEnd = false; !bEnd;) {
            const std::size_t n = feed.Read(block.data(), block.size(), &bEnd);
            nBytes += static_cast<std::int64_t>(n);
            if (n == 0 && !bEnd)
                QTest::qWait(1); // the decoder is behind
        }
        return nBytes;
    }

    QTemporaryDir m_dir;
};

TEST_F(SoundFeedTest, WhatIsNoFileIsNotThereAndNeverBlocks)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    // A FIFO with no writer: opening it for reading the usual way waits for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.mp3")).constData(), 0600), 0);
    const struct
    {
        const char* pszName;
        const char* pszWhy;
    } cases[] = {
        {"missing.mp3", "there is no such file"},
        {"folder", "it is a folder"},
        {"fifo.mp3", "it is no regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::shared_ptr<SoundFeed> pFeed = Answered(Path(c.pszName));
        EXPECT_EQ(pFeed->GetState(), SoundFeed::State::Failed);
        EXPECT_EQ(pFeed->GetFailure(), SoundFeed::Failure::NotThere);
        EXPECT_EQ(pFeed->Why(), QLatin1String(c.pszWhy));
    }
}

TEST_F(SoundFeedTest, AFileThatIsNoSoundIsBroken)
{
    const struct
    {
        const char* pszName;
        QByteArray bytes;
    } cases[] = {
        {"text.mp3", QByteArray("RING RING RING")},
        {"empty.flac", QByteArray()},
        {"silent.wav", MakeWave({.nDeclared = 0, .nPresent = 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        QFile file(Path(c.pszName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const std::shared_ptr<SoundFeed> pFeed = Answered(Path(c.pszName));
        EXPECT_EQ(pFeed->GetState(), SoundFeed::State::Failed);
        EXPECT_EQ(pFeed->GetFailure(), SoundFeed::Failure::Broken);
        EXPECT_FALSE(pFeed->Why().isEmpty());
    }
}

TEST_F(SoundFeedTest, AFileNobodyMayReadIsNotThere)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString strPath = Tone("secret.flac", SoundKind::Flac, 8000, 1, 0.2);
    ASSERT_EQ(::chmod(QFile::encodeName(strPath).constData(), 0), 0);
    const std::shared_ptr<SoundFeed> pFeed = Answered(strPath);
    EXPECT_EQ(pFeed->GetFailure(), SoundFeed::Failure::NotThere);
    EXPECT_TRUE(pFeed->Why().startsWith(QLatin1String("it may not be read"))) << pFeed->Why().toStdString();
}

// A long file goes through the small buffer whole, frame by frame; with a
// limit it ends there.
TEST_F(SoundFeedTest, ALongFileComesThroughWholeOrToItsLimit)
{
    const QString strPath = Tone("long.flac", SoundKind::Flac, 44100, 2, 20.0);
    const std::int64_t nSecond = 44100 * 2 * 2;
    const std::shared_ptr<SoundFeed> pWhole = Answered(strPath);
    ASSERT_EQ(pWhole->GetState(), SoundFeed::State::Ready);
    EXPECT_EQ(ReadAll(*pWhole), 20 * nSecond);
    const std::shared_ptr<SoundFeed> pCut = Answered(strPath, 3);
    EXPECT_EQ(ReadAll(*pCut), 3 * nSecond);
}

TEST_F(SoundFeedTest, AnAbandonedFeedsThreadEnds)
{
    // The thread fills the buffer and waits for room that never comes, until
    // the feed is abandoned: then it ends and lets the feed go.
    std::weak_ptr<SoundFeed> pWeak;
    {
        const std::shared_ptr<SoundFeed> pFeed = Answered(Tone("long.ogg", SoundKind::OggVorbis, 44100, 2, 30.0));
        ASSERT_EQ(pFeed->GetState(), SoundFeed::State::Ready);
        pWeak = pFeed;
        pFeed->Abandon();
    }
    QTRY_VERIFY_WITH_TIMEOUT(pWeak.expired(), 10000);
}

// A file on a folder that does not answer: the feed's thread waits in it, and
// nobody else does; once the folder answers the thread finishes by itself.
TEST_F(SoundFeedTest, AFileThatDoesNotAnswerHoldsUpOnlyItsOwnThread)
{
    // The folder answers when the test says so (at the latest when it ends).
    StalledFolder folder;
    const QString strPath = Tone("stalled.flac", SoundKind::Flac, 8000, 1, 0.5);
    auto pTold = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<SoundFeed> pFeed = SoundFeed::OpenFile(strPath, 0, [pTold] { *pTold = true; });
    EXPECT_EQ(pFeed->GetState(), SoundFeed::State::Opening);
    EXPECT_FALSE(pFeed->WaitForAnswer(50));
    pFeed->Abandon();
    const std::weak_ptr<SoundFeed> pWeak = pFeed;
    pFeed.reset();
    EXPECT_FALSE(pWeak.expired()) << "the waiting thread holds it";
    folder.Answer();
    QTRY_VERIFY_WITH_TIMEOUT(pWeak.expired(), 10000);
    EXPECT_FALSE(*pTold) << "an abandoned feed tells nothing";
}

} // namespace
