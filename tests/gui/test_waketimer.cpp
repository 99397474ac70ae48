// test_waketimer.cpp - the timer that wakes a suspended computer for the next
// alarm: what the kernel holds (where this process may have such a timer), and
// where the clock aims it as its alarms ring, change and the clock steps.
#include "alarmclock.h"

#include "base/clocksource.h"
#include "base/snapshot.h"
#include "platform/waketimer.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <ctime>
#include <vector>

namespace {

using namespace alarmtest;

// The seconds left on every alarm timer (clock 8, CLOCK_REALTIME_ALARM) of this
// process, as /proc shows them (only a timerfd's information names a clock).
std::vector<long long> AlarmTimersLeft()
{
    std::vector<long long> left;
    const QDir fdinfo(QStringLiteral("/proc/self/fdinfo"));
    for (const QString& fd : fdinfo.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        QFile info(fdinfo.filePath(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(info.readAll());
        if (!text.contains(QStringLiteral("clockid: 8")))
            continue;
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("it_value: \\((\\d+), (\\d+)\\)")).match(text);
        if (match.hasMatch())
            left.push_back(match.captured(1).toLongLong() + (match.captured(2).toLongLong() >= 500000000 ? 1 : 0));
    }
    return left;
}

TEST(WakeTimerTest, TheKernelHoldsTheAlarmTimerAtTheMomentGivenUntilItIsDisarmed)
{
    WakeTimer wake;
    if (!wake.IsAvailable())
        GTEST_SKIP() << "this process may not wake the computer (no CAP_WAKE_ALARM); the timer stays off, silently";
    ASSERT_EQ(AlarmTimersLeft(), std::vector<long long> {0}) << "disarmed at first";
    const std::int64_t nNow = std::time(nullptr);
    wake.Follow(nNow + 150);
    std::vector<long long> left = AlarmTimersLeft();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0], 150, 2);
    EXPECT_EQ(wake.ArmedAt(), nNow + 150);
    wake.Follow(nNow + 3600);
    left = AlarmTimersLeft();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0], 3600, 2);
    wake.Follow(std::nullopt);
    EXPECT_EQ(AlarmTimersLeft(), std::vector<long long> {0});
    EXPECT_EQ(wake.ArmedAt(), std::nullopt);
}

// In the widget tests the clock runs in UTC on a fake clock: the minute of an
// alarm is that many seconds since the epoch.
std::int64_t Utc(int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    return EpochOfLocalTime(DateTime {nYear, nMonth, nDay, nHour, nMinute, 0}).value_or(-1);
}

class WakeAimTest : public AlarmClockTest
{
protected:
    void SetUp() override
    {
        AlarmClockTest::SetUp();
        if (!WakeTimer().IsAvailable())
            GTEST_SKIP() << "this process may not wake the computer (no CAP_WAKE_ALARM)";
    }
};

TEST_F(WakeAimTest, TheWakeUpFollowsTheNextAlarmsMinute)
{
    ASSERT_EQ(Utc(1970, 1, 1, 0, 1), 60) << "the widget tests run in UTC";
    m_clock.SetTime(2026, 12, 16, 7, 29, 0);
    OpenAlarmClock();
    const ClockController& controller = m_pClock->controller;
    EXPECT_EQ(controller.Wake().ArmedAt(), std::nullopt) << "no alarm, no wake-up";

    // Alarms set (as the alarm dialog's OK leaves them): the earliest one.
    SetAlarm(0, Daily(9, 0));
    SetAlarm(3, Daily(7, 30));
    EXPECT_EQ(controller.Wake().ArmedAt(), Utc(2026, 12, 16, 7, 30));

    // It rings: the next one.
    while (controller.Snapshot().Minute() != 31)
        Tick();
    EXPECT_EQ(controller.Wake().ArmedAt(), Utc(2026, 12, 16, 9, 0));

    // The clock steps ahead past both: tomorrow's 07:30.
    m_clock.SetTime(2026, 12, 16, 12, 0, 0);
    Tick();
    EXPECT_EQ(controller.Wake().ArmedAt(), Utc(2026, 12, 17, 7, 30));

    // No alarm left on: disarmed.
    Schedule().SetAlarm(0, CAlarm {});
    Schedule().SetAlarm(3, CAlarm {});
    EXPECT_EQ(controller.Wake().ArmedAt(), std::nullopt);
}

// Snooze puts the wake-up on the snoozed ring while it is the next; once it
// has rung, the next alarm's minute again.
TEST_F(WakeAimTest, TheWakeUpFollowsASnoozedRing)
{
    m_clock.SetTime(2026, 12, 16, 7, 29, 0);
    OpenAlarmClock();
    SetRingUntilAnswered(true);
    const ClockController& controller = m_pClock->controller;
    SetAlarm(0, Daily(9, 0));
    SetAlarm(3, Daily(7, 30, "Tea"));
    while (controller.Snapshot().Minute() != 30)
        Tick();
    EXPECT_EQ(controller.Wake().ArmedAt(), Utc(2026, 12, 16, 9, 0));
    ASSERT_EQ(OpenPopups().size(), 1);
    QTest::mouseClick(OpenPopups().front()->SnoozeButton(), Qt::LeftButton);
    EXPECT_EQ(controller.Wake().ArmedAt(), Utc(2026, 12, 16, 7, 40));

    while (controller.Snapshot().Minute() != 40)
        Tick();
    EXPECT_EQ(controller.Wake().ArmedAt(), Utc(2026, 12, 16, 9, 0));
}

} // namespace
