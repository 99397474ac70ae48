// test_playback.cpp - sounds really play: a firing starts a stream on the audio
// server and a second firing replaces it. Runs where a PulseAudio server answers
// (tests/audio/with-pulse.sh starts one with a null sink); skipped elsewhere.
#include "alarmclock.h"

#include "base/snapshot.h"
#include "platform/pulseoutput.h"
#include "platform/soundfeed.h"
#include "platform/soundplayer.h"
#include "soundgen/soundwriter.h"
#include "stalledfolder.h"
#include "support/pactl.h"
#include "support/stderrcapture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace alarmtest;

class PlaybackTest : public AlarmClockTest
{
protected:
    void SetUp() override
    {
        AlarmClockTest::SetUp();
        if (!QFile::exists(QStringLiteral(":/wave/9999.wav")))
            GTEST_SKIP() << "the built-in sounds are not built in";
        if (!Pactl({QStringLiteral("info")}))
            GTEST_SKIP() << "no PulseAudio server answers (pactl info failed); run the tests through "
                            "tests/audio/with-pulse.sh to play into a null sink";
        m_strSavedDir = QDir::currentPath();
        QDir::setCurrent(m_workDir.path()); // no alarm.wav here: the built-in sound plays
    }

    void TearDown() override
    {
        SoundPlayer::Stop();
        if (!m_strSavedDir.isEmpty())
            QDir::setCurrent(m_strSavedDir);
        AlarmClockTest::TearDown();
    }

    QTemporaryDir m_workDir;
    QString m_strSavedDir;
};

TEST_F(PlaybackTest, FiringStartsAStreamAndASecondFiringReplacesIt)
{
    m_clock.SetTime(1999, 12, 10, 7, 29, 59, 900);
    OpenAlarmClock();
    SetAlarm(0, Daily(7, 30));
    SetAlarm(1, Daily(7, 31));
    // A stream stopped by an earlier test leaves the server in its own time.
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
    ASSERT_TRUE(PlaybackStreams().isEmpty()) << "another program plays on this server";

    Tick(); // 07:30:00
    EXPECT_TRUE(SoundPlayer::IsPlaying());
    EXPECT_EQ(SoundPlayer::CurrentSource(), QStringLiteral("qrc:/wave/9999.wav"));
    // The server answers on its own time: wait for the stream, not for a duration.
    QTRY_COMPARE_WITH_TIMEOUT(PlaybackStreams().size(), 1, 10000);
    const QStringList first = PlaybackStreams().front().split(QLatin1Char('\t'));
    EXPECT_TRUE(PlaybackStreams().front().contains(QStringLiteral("u8 1ch 22050Hz"))) << PlaybackStreams().front().toStdString();

    // A minute later on the clock, a moment later in real time: the built-in
    // sound of about a second still plays when the next alarm fires.
    for (int i = 0; i < 600; ++i)
        Tick();
    ASSERT_EQ(m_pClock->controller.Snapshot().Minute(), 31);
    EXPECT_TRUE(SoundPlayer::IsPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().size() == 1 && PlaybackStreams().front().split(QLatin1Char('\t')).front() != first.front(),
                             10000);

    SoundPlayer::Stop();
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
}

// A WAV of integer PCM samples (silence) of the given layout, a quarter second long.
QByteArray MakeWave(int nRate, int nChannels, int nBits)
{
    const int nBlock = nChannels * nBits / 8;
    const int nFrames = std::max(nRate / 4, 1);
    const QByteArray samples(qsizetype {nFrames} * nBlock, nBits == 8 ? '\x80' : '\0');
    QByteArray wave("RIFF");
    auto put32 = [&wave](quint32 n) { for (int i = 0; i < 4; ++i) wave.append(char((n >> (8 * i)) & 0xFF)); };
    auto put16 = [&wave](quint16 n) { wave.append(char(n & 0xFF)).append(char(n >> 8)); };
    put32(static_cast<quint32>(4 + 8 + 16 + 8 + samples.size()));
    wave.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(static_cast<quint16>(nChannels));
    put32(static_cast<quint32>(nRate));
    put32(static_cast<quint32>(nRate * nBlock));
    put16(static_cast<quint16>(nBlock));
    put16(static_cast<quint16>(nBits));
    wave.append("data");
    put32(static_cast<quint32>(samples.size()));
    wave.append(samples);
    return wave;
}

// An alarm.wav the audio output cannot play: the alarm rings with the built-in
// sound, and the clock lives on. (At 20 Hz Qt's PulseAudio output would divide
// by zero; the server refuses rates above its highest.)
TEST_F(PlaybackTest, AFileTheOutputCannotPlayGivesWayToTheBuiltInSound)
{
    const struct
    {
        const char* pszName;
        int nRate, nChannels, nBits;
        bool bPlaysFile;
        const char* pszStream; // as the server lists the stream
    } cases[] = {
        {"20 Hz, 8-bit mono", 20, 1, 8, false, "u8 1ch 22050Hz"},
        {"768 kHz, 16-bit stereo", 768000, 2, 16, false, "u8 1ch 22050Hz"},
        {"400 kHz, 16-bit, 8 channels", 400000, 8, 16, false, "u8 1ch 22050Hz"},
        {"44.1 kHz, 16-bit stereo", 44100, 2, 16, true, "s16le 2ch 44100Hz"},
        {"8 kHz, 8-bit mono", 8000, 1, 8, true, "u8 1ch 8000Hz"},
    };
    std::vector<SoundRequest> requests;
    SoundPlayer::SetObserver([&requests](const SoundRequest& request) { requests.push_back(request); });
    const QString strPath = m_workDir.filePath(QStringLiteral("alarm.wav"));
    m_clock.SetTime(1999, 12, 10, 7, 29, 59, 900);
    OpenAlarmClock();
    int nMinute = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(MakeWave(c.nRate, c.nChannels, c.nBits));
        file.close();
        SetAlarm(0, Daily(7, nMinute));
        requests.clear();
        while (m_pClock->controller.Snapshot().Minute() != nMinute)
            Tick();
        const SoundRequest fromFile {SoundRequest::Kind::File, strPath, 0};
        const SoundRequest builtin {SoundRequest::Kind::Resource, {}, 9999};
        const std::vector<SoundRequest> expected = c.bPlaysFile ? std::vector {fromFile} : std::vector {fromFile, builtin};
        EXPECT_EQ(requests, expected);
        EXPECT_EQ(SoundPlayer::CurrentSource().toStdString(),
                  (c.bPlaysFile ? strPath : QStringLiteral("qrc:/wave/9999.wav")).toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().size() == 1 && PlaybackStreams().front().contains(QLatin1String(c.pszStream)), 10000);
        SoundPlayer::Stop();
        QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
        ++nMinute;
    }
    SoundPlayer::SetObserver(nullptr);
}

// A chosen file plays at its own rate with its own channels, decoded as it
// plays, whatever its format.
TEST_F(PlaybackTest, AChosenFilePlaysAtItsOwnRateAndChannels)
{
    const struct
    {
        SoundKind kind;
        const char* pszName;
        int nRate, nChannels;
        const char* pszStream; // as the server lists the stream
    } cases[] = {
        {SoundKind::Flac, "tone.flac", 44100, 2, "s16le 2ch 44100Hz"},
        {SoundKind::OggVorbis, "tone.ogg", 22050, 1, "float32le 1ch 22050Hz"},
        {SoundKind::Opus, "tone.opus", 48000, 2, "float32le 2ch 48000Hz"},
        {SoundKind::Mp3, "tone.mp3", 32000, 1, "float32le 1ch 32000Hz"},
    };
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const QString strPath = m_workDir.filePath(QLatin1String(c.pszName));
        ASSERT_TRUE(WriteTone(QFile::encodeName(strPath).toStdString(), c.kind, c.nRate, c.nChannels, 3.0));
        SoundChoice choice;
        choice.strChosen = strPath;
        choice.nBuiltinId = 9999;
        SoundPlayer::Start(choice);
        EXPECT_EQ(SoundPlayer::CurrentSource(), strPath);
        QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().size() == 1 && PlaybackStreams().front().contains(QLatin1String(c.pszStream)),
                                 10000);
        SoundPlayer::Stop();
        QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
    }
}

// Answering an alarm's window stops its sound at once, a long file too, also
// when it rings only once; answering the window of an alarm whose sound
// another alarm's has replaced leaves that one playing.
TEST_F(PlaybackTest, AnsweringAnAlarmsWindowStopsItsSound)
{
    const QString strLong = m_workDir.filePath(QStringLiteral("long.flac"));
    ASSERT_TRUE(WriteTone(QFile::encodeName(strLong).toStdString(), SoundKind::Flac, 44100, 2, 60.0));
    AlarmSettings tea = Daily(7, 30, "Tea");
    tea.ChosenSound = strLong.toStdString();
    AlarmSettings milk = Daily(7, 31, "Milk");
    milk.ChosenSound = strLong.toStdString();
    m_clock.SetTime(1999, 12, 10, 7, 29, 59, 900);
    OpenAlarmClock();
    SetAlarm(0, tea);
    SetAlarm(1, milk);
    Tick(); // 07:30:00
    ASSERT_EQ(OpenPopups().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(PlaybackStreams().size(), 1, 10000);
    QTest::keyClick(OpenPopups().front(), Qt::Key_Escape);
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);

    // Tea rings again the next day, Milk a minute later: Milk's sound plays.
    m_clock.SetTime(1999, 12, 11, 7, 29, 59, 900);
    Tick();
    while (m_pClock->controller.Snapshot().Minute() != 31)
        Tick();
    ASSERT_EQ(OpenPopups().size(), 2);
    CAlarmPopupDlg* pTea = PopupOf(Alarm(0));
    CAlarmPopupDlg* pMilk = PopupOf(Alarm(1));
    ASSERT_TRUE(pTea && pMilk);
    QTest::keyClick(pTea, Qt::Key_Escape);
    EXPECT_TRUE(SoundPlayer::IsPlaying()) << "Milk's sound goes on";
    QTest::keyClick(pMilk, Qt::Key_Escape);
    EXPECT_FALSE(SoundPlayer::IsPlaying());
}

// A file whose reading stops in the middle (its folder went away): the sound
// waits PulseOutput::kStallMs for it, then ends, and one line says why.
TEST_F(PlaybackTest, AFileWhoseReadingStopsEndsItsSound)
{
    const QString strPath = m_workDir.filePath(QStringLiteral("far away.flac"));
    ASSERT_TRUE(WriteTone(QFile::encodeName(strPath).toStdString(), SoundKind::Flac, 44100, 2, 5.0));
    // The folder stops answering after the file's first reads, until the test ends.
    StalledFolder folder(strPath, 3);
    struct Restore
    {
        ~Restore() { SoundPlayer::SetEndedHandler(nullptr); }
    } restore;
    bool bEnded = false;
    SoundPlayer::SetEndedHandler([&bEnded] { bEnded = true; });
    StderrCapture capture;
    SoundChoice choice;
    choice.strChosen = strPath;
    SoundPlayer::Start(choice);
    QTRY_COMPARE_WITH_TIMEOUT(PlaybackStreams().size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(bEnded, PulseOutput::kStallMs + 10000);
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    const QStringList lines = capture.Lines().filter(QStringLiteral("could not be played"));
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral("the sound file %1 could not be played: it stopped giving sound "
                                                      "(a folder that no longer answers?)")
                                           .arg(strPath)))
        << lines.front().toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
}

// The server refuses a sound after it started: the output's callback plays the
// next sound, which hands the output callbacks of its own while the first one
// still runs. What the first callback holds must outlive that
// (AddressSanitizer tells a use after free).
TEST_F(PlaybackTest, ARefusedSoundsCallbackMayStartTheNextSound)
{
    PulseOutput output;
    const QByteArray wave = MakeWave(8000, 1, 16);
    int nRefused = 0;
    QStringList told;
    auto pName = std::make_shared<QString>(QStringLiteral("the first"));
    output.onRefused = [&, pName] {
        ++nRefused;
        output.onRefused = [&] { ++nRefused; };
        EXPECT_EQ(output.Play(SoundFeed::OpenMemory(wave, 0), QStringLiteral("next")), PulseOutput::Result::Started);
        told << *pName; // still the first callback's own
    };
    pName.reset();
    ASSERT_EQ(output.Play(SoundFeed::OpenMemory(wave, 0), QStringLiteral("refused")), PulseOutput::Result::Started);
    output.SimulateRefusalForTests();
    QTRY_COMPARE_WITH_TIMEOUT(nRefused, 1, 10000);
    EXPECT_EQ(told, QStringList {QStringLiteral("the first")});
    EXPECT_TRUE(output.IsPlaying()) << "the next sound plays";
    QTRY_VERIFY_WITH_TIMEOUT(!output.IsPlaying(), 10000);
    EXPECT_EQ(nRefused, 1);
}

} // namespace
