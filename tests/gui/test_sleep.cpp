// test_sleep.cpp - the clock while nobody sees its face: it sleeps until the
// next minute an alarm or a chime is due, rings then as it would awake, looks
// back over the minutes it slept through, and shows the time of now again the
// moment its face is seen.
#include "alarmclock.h"

#include "platform/clientarea.h"
#include "platform/soundplayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

using namespace alarmtest;

class SleepTest : public AlarmClockTest
{
protected:
    void SetUp() override
    {
        AlarmClockTest::SetUp();
        if (!QFile::exists(QStringLiteral(":/wave/9999.wav")))
            GTEST_SKIP() << "the built-in sounds are not built in";
        m_strSavedDir = QDir::currentPath();
        ASSERT_TRUE(m_workDir.isValid());
        QDir::setCurrent(m_workDir.path());
        SoundPlayer::SetObserver([this](const SoundRequest& request) { m_sounds.push_back(request.nResourceId); });
    }

    void TearDown() override
    {
        if (m_pClock)
            m_pClock->controller.StopTicking();
        SoundPlayer::SetObserver(nullptr);
        SoundPlayer::Stop();
        if (!m_strSavedDir.isEmpty())
            QDir::setCurrent(m_strSavedDir);
        AlarmClockTest::TearDown();
    }

    // The clock at a time of 16 December 2026 with a daily alarm (or none),
    // ticking, then out of sight.
    ClockController& SleepAt(int nHour, int nMinute, int nSecond, std::optional<AlarmSettings> alarm = {})
    {
        m_clock.SetTime(2026, 12, 16, nHour, nMinute, nSecond);
        OpenAlarmClock();
        if (alarm)
            SetAlarm(0, *alarm);
        ClockController& controller = m_pClock->controller;
        controller.StartTicking();
        QObject::connect(&controller, &ClockController::alarmRang, [this] { ++m_nAlarmRings; });
        controller.SetWindowSeen(false);
        return controller;
    }

    // The sleep timer goes off with the fake clock at the given time.
    void WakeAt(int nDay, int nHour, int nMinute, int nSecond, int nMillisecond = 1)
    {
        m_clock.SetTime(2026, 12, nDay, nHour, nMinute, nSecond, nMillisecond);
        m_pClock->controller.WakeFromSleep();
    }

    // Timer periods until the ring has run down.
    void RingDown()
    {
        for (int i = 0; i < 20 && !m_pClock->controller.IsAsleep(); ++i)
            Tick();
    }

    std::vector<int> m_sounds; // built-in sounds: 9999 alarm, 9998 chime
    int m_nAlarmRings = 0;
    QTemporaryDir m_workDir;
    QString m_strSavedDir;
};

constexpr int kAlarmSound = 9999;
constexpr int kChimeSound = 9998;

// ----- when it wakes ---------------------------------------------------------

struct NextWakeCase
{
    const char* pszName;
    int nChimeMode;     // 0 none .. 3 quarter-hourly
    int nAlarmHour;     // -1: no alarm
    int nAlarmMinute;
    std::optional<std::int64_t> expected; // ms from 10:14:30.250
};

class NextWakeTest : public SleepTest, public ::testing::WithParamInterface<NextWakeCase>
{
};

TEST_P(NextWakeTest, TheOneTimerStandsForTheNextDueMinuteAndNothingElseWakesIt)
{
    const NextWakeCase& c = GetParam();
    m_clock.SetTime(2026, 12, 16, 10, 14, 30, 250);
    OpenAlarmClock();
    Schedule().SetChimes(c.nChimeMode, false);
    if (c.nAlarmHour >= 0)
        SetAlarm(0, Daily(c.nAlarmHour, c.nAlarmMinute));
    ClockController& controller = m_pClock->controller;
    controller.StartTicking();
    EXPECT_FALSE(controller.IsAsleep());
    EXPECT_EQ(controller.ArmedDelay(), 751) << "seen, it ticks at the next second";

    controller.SetWindowSeen(false);
    EXPECT_TRUE(controller.IsAsleep());
    EXPECT_EQ(controller.ArmedDelay(), 0) << "no tick while nobody sees the face";
    EXPECT_EQ(controller.SleepDelay(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, NextWakeTest,
    ::testing::Values(NextWakeCase {"NothingDue", 0, -1, 0, std::nullopt},
                      // 11:00:00.001 is 45 min 29.751 s away.
                      NextWakeCase {"HourlyChime", 1, -1, 0, 2729751},
                      NextWakeCase {"HalfHourlyChime", 2, -1, 0, 929751},
                      NextWakeCase {"QuarterHourlyChime", 3, -1, 0, 29751},
                      NextWakeCase {"AlarmBeforeTheChime", 1, 10, 20, 329751},
                      NextWakeCase {"ChimeBeforeTheAlarm", 3, 10, 20, 29751},
                      // Set for this minute a moment ago: no pass has checked it yet.
                      NextWakeCase {"AlarmOfThisMinuteNotYetChecked", 0, 10, 14, 751}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

// ----- what a wake-up does -------------------------------------------------------

TEST_F(SleepTest, AChimeMinuteWakesItToChimeAndItSleepsAgainOnceTheRingHasRunDown)
{
    m_clock.SetTime(2026, 12, 16, 10, 14, 30);
    OpenAlarmClock();
    Schedule().SetChimes(3, true);
    ClockController& controller = m_pClock->controller;
    controller.StartTicking();
    controller.SetWindowSeen(false);
    ASSERT_EQ(controller.SleepDelay(), 30001);

    WakeAt(16, 10, 15, 0);
    EXPECT_EQ(m_sounds, std::vector {kChimeSound});
    ASSERT_EQ(OpenPopups().size(), 1);
    EXPECT_EQ(OpenPopups().front()->windowTitle(), QStringLiteral("Chime - TONDORA"));
    // The ring counts down in timer periods as it does in sight.
    EXPECT_FALSE(controller.IsAsleep());
    EXPECT_EQ(controller.ArmedDelay(), controller.Interval());
    RingDown();
    EXPECT_TRUE(controller.IsAsleep());
    EXPECT_EQ(controller.Ring(RingKind::Chime), 0);
    // Next: 10:30, from the last wake-up of the ring, 10:15:01.501.
    EXPECT_EQ(controller.SleepDelay(), 14 * 60 * 1000 + 58499 + 1);
    EXPECT_EQ(m_sounds.size(), 1u);
}

TEST_F(SleepTest, AlarmMinuteWakesItToSoundAndOpenItsWindow)
{
    SleepAt(7, 29, 0, Daily(7, 30, "Tea"));
    ASSERT_EQ(m_pClock->controller.SleepDelay(), 60001);

    WakeAt(16, 7, 30, 0);
    EXPECT_EQ(m_nAlarmRings, 1);
    EXPECT_EQ(m_sounds, std::vector {kAlarmSound});
    ASSERT_NE(PopupOf(Alarm(0)), nullptr);
    EXPECT_EQ(PopupOf(Alarm(0))->windowTitle(), QStringLiteral("Alarm - TONDORA"));
}

TEST_F(SleepTest, SleepingThroughAnAlarmMinuteRingsItOnceAtTheNextWakeUp)
{
    // The timer goes off late: the computer was suspended over 07:30.
    SleepAt(7, 29, 0, Daily(7, 30, "Tea"));
    WakeAt(16, 7, 45, 12);
    EXPECT_EQ(m_nAlarmRings, 1);
    EXPECT_EQ(m_sounds, std::vector {kAlarmSound});
    RingDown();
    // Later wake-ups and the face shown again ring nothing more.
    WakeAt(16, 7, 46, 0);
    WakeAt(16, 8, 0, 0);
    m_pClock->controller.SetWindowSeen(true);
    Tick(20);
    EXPECT_EQ(m_nAlarmRings, 1);
    EXPECT_EQ(m_sounds.size(), 1u);
}

TEST_F(SleepTest, ADailyAlarmWakesTheSleepingClockOnEveryDay)
{
    // Its latch of the first day must not keep it silent on the next.
    SleepAt(7, 29, 0, Daily(7, 30, "Tea"));
    for (int nDay = 16; nDay <= 18; ++nDay) {
        WakeAt(nDay, 7, 30, 0);
        EXPECT_EQ(m_nAlarmRings, nDay - 15) << "day " << nDay;
        RingDown();
        ASSERT_TRUE(m_pClock->controller.IsAsleep());
        // Tomorrow's 07:30, from the ring's last wake-up at 07:30:01.501.
        EXPECT_EQ(m_pClock->controller.SleepDelay(), 24LL * 3600 * 1000 - 1501 + 1);
    }
}

TEST_F(SleepTest, AlarmsChangedWhileAsleepRingFromNowOnNotForTheMinutesSlept)
{
    ClockController& controller = SleepAt(9, 0, 0);
    ASSERT_EQ(controller.SleepDelay(), std::nullopt);
    // 12:00:30.250: an alarm set for 10:00 was not due while the clock
    // slept; one set for this very minute rings, both checked at the next
    // second, as a clock in sight checks them.
    m_clock.SetTime(2026, 12, 16, 12, 0, 30, 250);
    SetAlarm(0, Daily(10, 0, "Earlier"));
    SetAlarm(1, Daily(12, 0, "Now"));
    EXPECT_TRUE(controller.IsAsleep());
    EXPECT_EQ(controller.SleepDelay(), 751);
    EXPECT_EQ(m_nAlarmRings, 0);
    WakeAt(16, 12, 0, 31);
    EXPECT_EQ(m_nAlarmRings, 1);
    EXPECT_NE(PopupOf(Alarm(1)), nullptr);
    EXPECT_EQ(PopupOf(Alarm(0)), nullptr);
    RingDown();
    // Then tomorrow's 10:00 is next, from the ring's last wake-up at 12:00:32.501.
    EXPECT_EQ(controller.SleepDelay(), 22LL * 3600 * 1000 - 32501 + 1);
}

// ----- seen again --------------------------------------------------------------

TEST_F(SleepTest, SeenAgainTheFaceShowsTheTimeOfNowAndTicksFromTheNextSecond)
{
    ClockController& controller = SleepAt(10, 0, 0);
    m_clock.SetTime(2026, 12, 16, 10, 42, 17, 400);
    EXPECT_EQ(controller.Snapshot().Minute(), 0) << "asleep, nothing reads the clock";

    controller.SetWindowSeen(true);
    EXPECT_FALSE(controller.IsAsleep());
    EXPECT_EQ(controller.Snapshot().Minute(), 42);
    EXPECT_EQ(controller.Snapshot().Second(), 17);
    // What a screen reader hears of the face says the new minute at once.
    EXPECT_TRUE(m_pDlg->Client()->accessibleName().startsWith(QStringLiteral("10:42")))
        << m_pDlg->Client()->accessibleName().toStdString();
    EXPECT_EQ(m_pDlg->windowTitle(), QStringLiteral("TONDORA"));
    EXPECT_EQ(controller.ArmedDelay(), 601);
    EXPECT_EQ(controller.SleepDelay(), std::nullopt);
}

TEST_F(SleepTest, TheScreenSaverPutsItToSleepAsAHiddenWindowDoes)
{
    m_clock.SetTime(2026, 12, 16, 10, 0, 0);
    OpenAlarmClock();
    ClockController& controller = m_pClock->controller;
    controller.StartTicking();
    struct Step
    {
        bool bWindowSeen;
        bool bScreenSaver;
        bool bAsleep;
    };
    for (const Step& step : {Step {true, true, true}, Step {true, false, false}, Step {false, false, true},
                             Step {false, true, true}, Step {true, true, true}, Step {true, false, false}}) {
        controller.SetWindowSeen(step.bWindowSeen);
        controller.SetScreenSaverActive(step.bScreenSaver);
        EXPECT_EQ(controller.IsAsleep(), step.bAsleep) << step.bWindowSeen << " " << step.bScreenSaver;
        EXPECT_EQ(controller.ArmedDelay() == 0, step.bAsleep);
    }
}

} // namespace
