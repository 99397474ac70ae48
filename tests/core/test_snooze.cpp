// test_snooze.cpp - a snoozed alarm as the rules see it: when it rings, that
// it rings once, that an edit drops it, that it is the next alarm when it
// comes first; and when a ring that lasts until answered plays again.
#include "alarm/core/alarm.h"
#include "alarm/core/alarmtable.h"
#include "alarm/core/ringrepeat.h"

#include <gtest/gtest.h>

#include <array>

#include <vector>

namespace {

// A date-time's fields, to compare and print.
std::array<int, 6> Fields(const DateTime& t) { return {t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond}; }

CAlarm& SetDaily(AlarmTable& table, std::size_t i, int nHour, int nMinute)
{
    AlarmSettings settings;
    settings.Frequency = kFreqDaily;
    settings.Hour = static_cast<std::uint16_t>(nHour);
    settings.Minute = static_cast<std::uint16_t>(nMinute);
    settings.Reminder = "Tea";
    CAlarm& alarm = table.Alarms()[i];
    alarm.SetSettings(settings);
    alarm.Enabled = true;
    return alarm;
}

DateTime NextSecond(DateTime when)
{
    if (when.nSecond < 59) {
        ++when.nSecond;
        return when;
    }
    when.nSecond = 0;
    return AddMinutes(when, 1);
}

// Runs the check pass once a second from `from` to `to` (both included) and
// gives the times at which alarm i fired.
std::vector<DateTime> RunSeconds(AlarmTable& table, std::size_t i, DateTime from, const DateTime& to)
{
    std::vector<DateTime> fired;
    DateTime last;
    for (DateTime now = from; !IsEarlier(to, now); now = NextSecond(now)) {
        if (table.RunCheckPass(last, now).alarmsFired.test(i))
            fired.push_back(now);
        last = now;
    }
    return fired;
}

} // namespace

TEST(Snooze, RingsOnceTenMinutesAfterThePressToTheSecond)
{
    AlarmTable table;
    CAlarm& alarm = SetDaily(table, 4, 7, 30);
    alarm.Snooze(DateTime {2026, 12, 16, 7, 30, 12});
    EXPECT_TRUE(alarm.IsSnoozed());
    EXPECT_EQ(Fields(alarm.Snoozed), Fields(DateTime {2026, 12, 16, 7, 40, 12}));

    const std::vector<DateTime> fired
        = RunSeconds(table, 4, DateTime {2026, 12, 16, 7, 31, 0}, DateTime {2026, 12, 16, 7, 45, 0});
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(Fields(fired[0]), Fields(DateTime {2026, 12, 16, 7, 40, 12}));
    EXPECT_FALSE(alarm.IsSnoozed()) << "a snoozed ring is used up by ringing";
}

TEST(Snooze, AOneTimeAlarmAlreadyOffRingsAgainAndStaysOff)
{
    AlarmTable table;
    CAlarm& alarm = table.Alarms()[0];
    AlarmSettings settings;
    settings.Frequency = kFreqOneTime;
    settings.Year = 2026;
    settings.Month = 12;
    settings.Day = 16;
    settings.Hour = 7;
    settings.Minute = 30;
    alarm.SetSettings(settings);
    alarm.Enabled = true;
    ASSERT_EQ(RunSeconds(table, 0, DateTime {2026, 12, 16, 7, 29, 59}, DateTime {2026, 12, 16, 7, 30, 0}).size(), 1u);
    ASSERT_FALSE(alarm.Enabled);
    alarm.Snooze(DateTime {2026, 12, 16, 7, 30, 0});
    const std::vector<DateTime> fired
        = RunSeconds(table, 0, DateTime {2026, 12, 16, 7, 30, 1}, DateTime {2026, 12, 16, 7, 50, 0});
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(Fields(fired[0]), Fields(DateTime {2026, 12, 16, 7, 40, 0}));
    EXPECT_FALSE(alarm.Enabled);
}

// The first pass after a start or a wake-up: a snoozed ring that fell due
// while nobody looked rings once, up to a day late; later than that it is
// dropped, like a missed alarm.
TEST(Snooze, ADueRingRingsLateUpToADayAndIsDroppedAfter)
{
    struct Case
    {
        const char* pszName;
        DateTime now;
        bool bRings;
    };
    const DateTime due {2026, 12, 16, 7, 40, 0};
    const Case cases[] = {
        {"at its second", due, true},
        {"a second early", DateTime {2026, 12, 16, 7, 39, 59}, false},
        {"an hour late", DateTime {2026, 12, 16, 8, 40, 0}, true},
        {"exactly a day late", DateTime {2026, 12, 17, 7, 40, 0}, true},
        {"a day and a second late", DateTime {2026, 12, 17, 7, 40, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        AlarmTable table;
        // Off (a one-time alarm that rang): only the snoozed ring can ring.
        CAlarm& alarm = SetDaily(table, 2, 3, 0);
        alarm.Enabled = false;
        alarm.Snoozed = due;
        const CheckPassResult pass = table.RunCheckPass(DateTime {2026, 12, 16, 7, 35, 0}, c.now);
        EXPECT_EQ(pass.alarmsFired.test(2), c.bRings);
        EXPECT_EQ(alarm.IsSnoozed(), IsEarlier(c.now, due)) << "a due ring is used up, rung or dropped";
    }
}

TEST(Snooze, ARingDueWithTheAlarmsOwnMinuteRingsOnce)
{
    AlarmTable table;
    CAlarm& alarm = SetDaily(table, 1, 7, 40);
    alarm.Snoozed = DateTime {2026, 12, 16, 7, 40, 0};
    const std::vector<DateTime> fired
        = RunSeconds(table, 1, DateTime {2026, 12, 16, 7, 39, 0}, DateTime {2026, 12, 16, 7, 42, 0});
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(alarm.IsSnoozed());
}

// The alarm dialog changes an alarm through SetSettings: edited, switched on
// or off, or emptied, it is no longer snoozed. A copy keeps the snooze.
TEST(Snooze, NewSettingsDropItACopyKeepsIt)
{
    CAlarm alarm;
    alarm.Snooze(DateTime {2026, 12, 16, 7, 30, 0});
    const CAlarm copy = alarm;
    EXPECT_TRUE(copy.IsSnoozed());
    alarm.SetSettings(alarm.GetSettings());
    EXPECT_FALSE(alarm.IsSnoozed());
}

TEST(Snooze, TheNextAlarmIsASnoozedRingWhenItComesFirst)
{
    AlarmTable table;
    SetDaily(table, 0, 9, 0);
    CAlarm& snoozed = SetDaily(table, 5, 7, 30);
    snoozed.Snoozed = DateTime {2026, 12, 16, 7, 40, 30};

    NextAlarm next = FindNext(DateTime {2026, 12, 16, 7, 31, 0}, table.Alarms());
    EXPECT_EQ(next.nIndex, 5);
    EXPECT_TRUE(next.bSnoozed);
    EXPECT_EQ(Fields(next.when), Fields(snoozed.Snoozed));
    EXPECT_EQ(next.nDays, 0);

    // Switched off (a one-time alarm that rang), still snoozed: still next.
    snoozed.Enabled = false;
    next = FindNext(DateTime {2026, 12, 16, 7, 31, 0}, table.Alarms());
    EXPECT_EQ(next.nIndex, 5);

    // Another alarm before it comes first.
    SetDaily(table, 7, 7, 35);
    next = FindNext(DateTime {2026, 12, 16, 7, 31, 0}, table.Alarms());
    EXPECT_EQ(next.nIndex, 7);
    EXPECT_FALSE(next.bSnoozed);

    // A snoozed ring past midnight is a day away.
    CAlarm& late = SetDaily(table, 9, 23, 55);
    late.Snoozed = DateTime {2026, 12, 17, 0, 5, 0};
    next = FindNext(DateTime {2026, 12, 16, 23, 56, 0}, table.Alarms());
    EXPECT_EQ(next.nIndex, 9);
    EXPECT_EQ(next.nDays, 1);
}

TEST(RingRepeat, PlaysAgainForFiveMinutesByEitherClockUntilStopped)
{
    struct Case
    {
        const char* pszName;
        std::int64_t nSteadyMs;
        DateTime wall;
        bool bAgain;
    };
    const DateTime start {2026, 12, 16, 7, 30, 0};
    const Case cases[] = {
        {"right after the first sound", 3000, DateTime {2026, 12, 16, 7, 30, 3}, true},
        {"a second before five minutes", 299000, DateTime {2026, 12, 16, 7, 34, 59}, true},
        {"five minutes on the steady clock", 300000, DateTime {2026, 12, 16, 7, 30, 5}, false},
        {"five minutes on the wall clock (set ahead)", 5000, DateTime {2026, 12, 16, 7, 35, 0}, false},
        {"the wall clock set back an hour", 5000, DateTime {2026, 12, 16, 6, 30, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        RingRepeat repeat;
        EXPECT_FALSE(repeat.MayPlayAgain(0, start)) << "nothing rings before it starts";
        repeat.Start(1000, start);
        EXPECT_EQ(repeat.MayPlayAgain(1000 + c.nSteadyMs, c.wall), c.bAgain);
        EXPECT_EQ(repeat.IsRinging(), c.bAgain);
        // Once over, it stays over.
        EXPECT_EQ(repeat.MayPlayAgain(1000 + 4000, DateTime {2026, 12, 16, 7, 30, 4}), c.bAgain);
    }

    RingRepeat repeat;
    repeat.Start(0, start);
    repeat.Stop();
    EXPECT_FALSE(repeat.MayPlayAgain(3000, DateTime {2026, 12, 16, 7, 30, 3})) << "answered";
    // A later alarm starts it anew, with five minutes of its own.
    repeat.Start(0, start);
    repeat.Start(240000, DateTime {2026, 12, 16, 7, 34, 0});
    EXPECT_TRUE(repeat.MayPlayAgain(420000, DateTime {2026, 12, 16, 7, 37, 0}));
}
