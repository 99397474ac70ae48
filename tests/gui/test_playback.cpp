// test_playback.cpp - sounds really play: a firing starts a stream on the audio
// server and a second firing replaces it. Runs where a PulseAudio server answers
// (tests/audio/with-pulse.sh starts one with a null sink); skipped elsewhere.
#include "alarmclock.h"

#include "app/core/snapshot.h"
#include "platform/soundplayer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace alarmtest;

// Runs pactl; its output, or nothing when it cannot run or fails.
std::optional<QString> Pactl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForStarted() || !process.waitForFinished())
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The playback streams on the server, one line each: index, sink, client, driver, format.
QStringList Streams()
{
    const std::optional<QString> text = Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    return text ? text->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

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
    OpenClock();
    SetAlarm(0, Daily(7, 30));
    SetAlarm(1, Daily(7, 31));
    ASSERT_TRUE(Streams().isEmpty()) << "another program plays on this server";

    Tick(); // 07:30:00
    EXPECT_TRUE(SoundPlayer::IsPlaying());
    EXPECT_EQ(SoundPlayer::CurrentSource(), QStringLiteral("qrc:/wave/9999.wav"));
    // The server answers on its own time: wait for the stream, not for a duration.
    QTRY_COMPARE_WITH_TIMEOUT(Streams().size(), 1, 10000);
    const QStringList first = Streams().front().split(QLatin1Char('\t'));
    EXPECT_TRUE(Streams().front().contains(QStringLiteral("u8 1ch 22050Hz"))) << Streams().front().toStdString();

    // A minute later on the clock, a moment later in real time: the built-in
    // sound of about a second still plays when the next alarm fires.
    for (int i = 0; i < 600; ++i)
        Tick();
    ASSERT_EQ(g_nMinute, 31);
    EXPECT_TRUE(SoundPlayer::IsPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(Streams().size() == 1 && Streams().front().split(QLatin1Char('\t')).front() != first.front(),
                             10000);

    SoundPlayer::Stop();
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(Streams().isEmpty(), 10000);
}

} // namespace
