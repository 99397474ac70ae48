// test_snooze.cpp - a snoozed alarm as the rules see it: when it rings (ten
// minutes of real time after the press, whatever the wall clock does), that
// it rings once, that an edit drops it, that it is the next alarm when it
// comes first, which stored ones are kept; and when a ring that lasts until
// answered plays again.
#include "alarm/core/alarm.h"
#include "alarm/core/alarmtable.h"
#include "alarm/core/ringrepeat.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// A date-time's fields, to compare and print.
std::array<int, 6> Fields(const DateTime& t) { return {t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond}; }
// An instant's fields with its offset.
std::array<int, 7> Fields(const Instant& t)
{
    const DateTime& l = t.local;
    return {l.nYear, l.nMonth, l.nDay, l.nHour, l.nMinute, l.nSecond, t.nUtcOffset};
}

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

// Runs the check pass once a second from `from` to `to` (both included), on
// a clock that reads UTC, and gives the times at which alarm i fired.
std::vector<DateTime> RunSeconds(AlarmTable& table, std::size_t i, DateTime from, const DateTime& to)
{
    std::vector<DateTime> fired;
    DateTime last;
    for (DateTime now = from; !IsEarlier(to, now); now = NextSecond(now)) {
        if (table.RunCheckPass(last, Instant {now}).alarmsFired.test(i))
            fired.push_back(now);
        last = now;
    }
    return fired;
}

// Berlin's wall clock without the zone database: CET (+01:00), and CEST
// (+02:00) from 01:00 UTC on the last Sunday of March to 01:00 UTC on the
// last Sunday of October, in 2027 the 28th of March and the 31st of October.
Instant Berlin(std::int64_t nUtc)
{
    const std::int64_t nSpring = UtcSeconds(Instant {DateTime {2027, 3, 28, 1, 0, 0}});
    const std::int64_t nAutumn = UtcSeconds(Instant {DateTime {2027, 10, 31, 1, 0, 0}});
    return InstantAtUtc(nUtc, nUtc >= nSpring && nUtc < nAutumn ? 7200 : 3600);
}

} // namespace

TEST(Snooze, RingsOnceTenMinutesAfterThePressToTheSecond)
{
    AlarmTable table;
    CAlarm& alarm = SetDaily(table, 4, 7, 30);
    alarm.Snooze(Instant {DateTime {2026, 12, 16, 7, 30, 12}});
    EXPECT_TRUE(alarm.IsSnoozed());
    EXPECT_EQ(Fields(alarm.Snoozed), Fields(Instant {DateTime {2026, 12, 16, 7, 40, 12}}));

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
    alarm.Snooze(Instant {DateTime {2026, 12, 16, 7, 30, 0}});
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
        alarm.Snoozed = Instant {due};
        const CheckPassResult pass = table.RunCheckPass(DateTime {2026, 12, 16, 7, 35, 0}, Instant {c.now});
        EXPECT_EQ(pass.alarmsFired.test(2), c.bRings);
        EXPECT_EQ(alarm.IsSnoozed(), IsEarlier(c.now, due)) << "a due ring is used up, rung or dropped";
    }
}

TEST(Snooze, ARingDueWithTheAlarmsOwnMinuteRingsOnce)
{
    AlarmTable table;
    CAlarm& alarm = SetDaily(table, 1, 7, 40);
    alarm.Snoozed = Instant {DateTime {2026, 12, 16, 7, 40, 0}};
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
    alarm.Snooze(Instant {DateTime {2026, 12, 16, 7, 30, 0}});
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
    snoozed.Snoozed = Instant {DateTime {2026, 12, 16, 7, 40, 30}};

    NextAlarm next = FindNext(Instant {DateTime {2026, 12, 16, 7, 31, 0}}, table.Alarms());
    EXPECT_EQ(next.nIndex, 5);
    EXPECT_TRUE(next.bSnoozed);
    EXPECT_EQ(Fields(next.when), Fields(snoozed.Snoozed.local));
    EXPECT_EQ(Fields(next.snoozed), Fields(snoozed.Snoozed));
    EXPECT_EQ(next.nDays, 0);

    // Switched off (a one-time alarm that rang), still snoozed: still next.
    snoozed.Enabled = false;
    next = FindNext(Instant {DateTime {2026, 12, 16, 7, 31, 0}}, table.Alarms());
    EXPECT_EQ(next.nIndex, 5);

    // Another alarm before it comes first.
    SetDaily(table, 7, 7, 35);
    next = FindNext(Instant {DateTime {2026, 12, 16, 7, 31, 0}}, table.Alarms());
    EXPECT_EQ(next.nIndex, 7);
    EXPECT_FALSE(next.bSnoozed);

    // A snoozed ring past midnight is a day away.
    CAlarm& late = SetDaily(table, 9, 23, 55);
    late.Snoozed = Instant {DateTime {2026, 12, 17, 0, 5, 0}};
    next = FindNext(Instant {DateTime {2026, 12, 16, 23, 56, 0}}, table.Alarms());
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
        repeat.Start(1, 1000, start);
        EXPECT_EQ(repeat.MayPlayAgain(1000 + c.nSteadyMs, c.wall), c.bAgain);
        EXPECT_EQ(repeat.IsRinging(), c.bAgain);
        // Once over, it stays over.
        EXPECT_EQ(repeat.MayPlayAgain(1000 + 4000, DateTime {2026, 12, 16, 7, 30, 4}), c.bAgain);
    }

    RingRepeat repeat;
    repeat.Start(1, 0, start);
    repeat.Stop();
    EXPECT_FALSE(repeat.MayPlayAgain(3000, DateTime {2026, 12, 16, 7, 30, 3})) << "answered";
    // A later alarm starts one of its own, with five minutes of its own.
    repeat.Start(1, 0, start);
    repeat.Start(2, 240000, DateTime {2026, 12, 16, 7, 34, 0});
    EXPECT_TRUE(repeat.MayPlayAgain(420000, DateTime {2026, 12, 16, 7, 37, 0}));
}

// Each window keeps the sound going for five minutes of its own: one left
// open past them keeps nothing going once the later window is answered; an
// alarm that rings again in its open window starts that window's anew.
TEST(RingRepeat, OnlyRingsWithinTheirOwnFiveMinutesKeepTheSoundGoing)
{
    const DateTime at0730 {2026, 12, 16, 7, 30, 0};
    const DateTime at0740 {2026, 12, 16, 7, 40, 0};
    const std::int64_t n0740 = 600000;
    RingRepeat repeat;
    repeat.Start(1, 0, at0730);
    repeat.Start(2, n0740, at0740);
    EXPECT_TRUE(repeat.MayPlayAgain(n0740 + 20000, DateTime {2026, 12, 16, 7, 40, 20}));
    repeat.End(2);
    EXPECT_FALSE(repeat.MayPlayAgain(n0740 + 20000, DateTime {2026, 12, 16, 7, 40, 20}))
        << "the 07:30 window, open past its five minutes, keeps nothing going";
    EXPECT_FALSE(repeat.IsRinging());

    // Answered the other way round: the later window still rings.
    repeat.Start(1, 0, at0730);
    repeat.Start(2, 60000, DateTime {2026, 12, 16, 7, 31, 0});
    repeat.End(1);
    EXPECT_TRUE(repeat.MayPlayAgain(120000, DateTime {2026, 12, 16, 7, 32, 0}));

    // The 07:30 window rings again the next day: five minutes from then.
    repeat.Stop();
    repeat.Start(1, 0, at0730);
    ASSERT_FALSE(repeat.MayPlayAgain(400000, DateTime {2026, 12, 16, 7, 36, 40}));
    repeat.Start(1, 86400000, DateTime {2026, 12, 17, 7, 30, 0});
    EXPECT_TRUE(repeat.MayPlayAgain(86400000 + 2000, DateTime {2026, 12, 17, 7, 30, 2}));
}

// Where a long sound is cut: when the last ring left runs out.
TEST(RingRepeat, TheLastLimitIsTheLatestRingsFiveMinutes)
{
    RingRepeat repeat;
    EXPECT_FALSE(repeat.MsToLastLimit(0).has_value());
    repeat.Start(1, 1000, DateTime {2026, 12, 16, 7, 30, 0});
    repeat.Start(2, 61000, DateTime {2026, 12, 16, 7, 31, 0});
    EXPECT_EQ(repeat.MsToLastLimit(1000), std::optional<std::int64_t>(360000));
    EXPECT_EQ(repeat.MsToLastLimit(400000), std::optional<std::int64_t>(0));
    repeat.End(2);
    EXPECT_EQ(repeat.MsToLastLimit(1000), std::optional<std::int64_t>(300000));
}

// Ten minutes of real time, across the nights the clocks change and when
// the wall clock is set after the press.
TEST(Snooze, RingsTenMinutesOfRealTimeAfterThePress)
{
    struct Case
    {
        const char* pszName;
        Instant press;
        std::array<int, 7> stored; // what the alarm keeps
    };
    const std::int64_t nAutumn = UtcSeconds(Instant {DateTime {2027, 10, 31, 2, 55, 0}, 7200});
    const std::int64_t nSpring = UtcSeconds(Instant {DateTime {2027, 3, 28, 1, 55, 0}, 3600});
    const Case cases[] = {
        // 02:55 CEST and ten minutes: 03:05 CEST, which the clock reads 02:05 CET.
        {"autumn, 02:55 CEST", Berlin(nAutumn), {2027, 10, 31, 3, 5, 0, 7200}},
        // 01:55 CET and ten minutes: 02:05 CET, which the clock reads 03:05 CEST.
        {"spring, 01:55 CET", Berlin(nSpring), {2027, 3, 28, 2, 5, 0, 3600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        AlarmTable table;
        // Off (a one-time alarm that rang): only the snoozed ring can ring.
        CAlarm& alarm = SetDaily(table, 3, c.press.local.nHour, c.press.local.nMinute);
        alarm.Enabled = false;
        alarm.Snooze(c.press);
        EXPECT_EQ(Fields(alarm.Snoozed), c.stored);
        // A pass every second of an hour and a half of Berlin's wall clock.
        std::vector<std::int64_t> fired;
        DateTime last = c.press.local;
        for (std::int64_t t = UtcSeconds(c.press) + 1; t <= UtcSeconds(c.press) + 5400; ++t) {
            const Instant now = Berlin(t);
            if (table.RunCheckPass(last, now).alarmsFired.test(3))
                fired.push_back(t - UtcSeconds(c.press));
            last = now.local;
        }
        EXPECT_EQ(fired, std::vector<std::int64_t> {600});
    }
}

TEST(Snooze, ASettingOfTheWallClockMovesItWithTheClock)
{
    AlarmTable table;
    CAlarm& alarm = SetDaily(table, 3, 7, 30);
    CAlarm& other = SetDaily(table, 4, 7, 30);
    alarm.Snooze(Instant {DateTime {2026, 12, 16, 7, 31, 0}, 3600});
    // Set back an hour at 07:32: the ring comes at 06:41 on the clock, nine
    // minutes later.
    EXPECT_TRUE(table.MoveSnoozes(-3600));
    EXPECT_EQ(Fields(alarm.Snoozed), Fields(Instant {DateTime {2026, 12, 16, 6, 41, 0}, 3600}));
    EXPECT_FALSE(other.IsSnoozed());
    EXPECT_FALSE(table.MoveSnoozes(0));
    alarm.Snoozed = Instant {};
    EXPECT_FALSE(table.MoveSnoozes(3600)) << "nothing snoozed, nothing moved";
}

// What the settings may hold that the clock cannot have snoozed.
TEST(Snooze, AStoredRingIsKeptOnlyWhereTheClockCanHaveMadeIt)
{
    struct Case
    {
        const char* pszName;
        std::string strReminder;
        Instant snoozed;
        bool bKept;
    };
    const Instant now {DateTime {2026, 12, 16, 7, 35, 0}, 3600};
    const Case cases[] = {
        {"five minutes ahead", "Tea", Instant {DateTime {2026, 12, 16, 7, 40, 0}, 3600}, true},
        {"exactly ten minutes ahead", "Tea", Instant {DateTime {2026, 12, 16, 7, 45, 0}, 3600}, true},
        {"ten minutes and a second ahead", "Tea", Instant {DateTime {2026, 12, 16, 7, 45, 1}, 3600}, false},
        {"72 years ahead", "Tea", Instant {DateTime {2099, 1, 1, 7, 40, 0}, 3600}, false},
        {"due, in another offset", "Tea", Instant {DateTime {2026, 12, 16, 6, 30, 0}, 0}, true},
        {"on an alarm without a reminder", "", Instant {DateTime {2026, 12, 16, 7, 30, 0}, 3600}, false},
        {"none", "Tea", Instant {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CAlarm alarm;
        AlarmSettings settings;
        settings.Reminder = c.strReminder;
        alarm.SetSettings(settings);
        alarm.Snoozed = c.snoozed;
        EXPECT_EQ(IsPossibleSnooze(alarm, now), c.bKept);
    }
}
