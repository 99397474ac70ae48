// test_countdown.cpp - the timer's rules without a window: the lengths people
// write, what the face and a screen reader say of a running timer, when it
// rings (at its second, at most a day late, with the wall clock set meanwhile),
// what a stored one may be, and the timer in the check pass and the ticker.
#include "alarm/core/alarmtable.h"
#include "alarm/core/countdown.h"
#include "alarm/core/durationtext.h"
#include "base/clocksource.h"
#include "base/strings.h"
#include "clock/core/clockticker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fault = ParsedDuration::Fault;

// Refusals come in two kinds. Malformed text spells no duration: a bare number, units out of order
// or repeated, a colon part of one digit or above 59, or stray blanks. OutOfRange text is well
// formed but lies outside 1 to 59999 seconds. The upper edge is 999:59, which is 999 * 60 + 59 =
// 59999; 16h40m is 60000 and one second too long.
TEST(DurationText, ParsesWhatPeopleWriteAndRefusesTheRest)
{
    const struct
    {
        const char* pszText;
        Fault fault;
        // Stays 0 with either fault, so a refused text hands no half-parsed number on.
        int nSeconds;
    } cases[] = {
        {"10m", Fault::None, 600},
        {"90s", Fault::None, 90},
        {"1h30m", Fault::None, 5400},
        {"25:00", Fault::None, 1500},
        {"0:30", Fault::None, 30},
        {"1:30:00", Fault::None, 5400},
        {"2h", Fault::None, 7200},
        {"1m30s", Fault::None, 90},
        {"1h5s", Fault::None, 3605},
        {"10M", Fault::None, 600},
        {"1H30M", Fault::None, 5400},
        {"0:01", Fault::None, 1},
        {"999:59", Fault::None, 59999},
        {"16h39m59s", Fault::None, 59999},
        {"0m30s", Fault::None, 30},
        // no duration
        {"", Fault::Malformed, 0},
        {"9x", Fault::Malformed, 0},
        {"10", Fault::Malformed, 0},
        {"m", Fault::Malformed, 0},
        {"10m5", Fault::Malformed, 0},
        {"30s10m", Fault::Malformed, 0},
        {"1h1h", Fault::Malformed, 0},
        {"5:7", Fault::Malformed, 0},
        {"5:60", Fault::Malformed, 0},
        {"1:60:00", Fault::Malformed, 0},
        {"1:2:3:4", Fault::Malformed, 0},
        {":30", Fault::Malformed, 0},
        {"10:", Fault::Malformed, 0},
        {"-5m", Fault::Malformed, 0},
        {"1.5m", Fault::Malformed, 0},
        {" 10m", Fault::Malformed, 0},
        {"10m ", Fault::Malformed, 0},
        {"10 m", Fault::Malformed, 0},
        {"1e3s", Fault::Malformed, 0},
        {"9999999s", Fault::Malformed, 0},
        {"99999999999999999999m", Fault::Malformed, 0},
        // a duration, but no timer's
        {"0s", Fault::OutOfRange, 0},
        {"0:00", Fault::OutOfRange, 0},
        {"1000m", Fault::OutOfRange, 0},
        {"1000:00", Fault::OutOfRange, 0},
        {"16h40m", Fault::OutOfRange, 0},
        {"17h", Fault::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        // The quotes make leading and trailing blanks visible in a failure, as in ' 10m' against
        // '10m '.
        SCOPED_TRACE(std::string("'") + c.pszText + "'");
        const ParsedDuration parsed = ParseDuration(c.pszText);
        EXPECT_EQ(parsed.fault, c.fault);
        EXPECT_EQ(parsed.nSeconds, c.nSeconds);
    }
}

// The two forms split the same seconds differently. The face has no hours, so 7322 seconds show as
// 122:02 (122 * 60 + 2), while the words give 2 hours 2 minutes 2 seconds. The words drop parts
// that are zero and use the singular for one, yet zero itself is still said as "0 seconds".
TEST(DurationText, WrittenForTheFaceAndSaidForAScreenReader)
{
    const struct
    {
        // Signed, because a time already past may come in negative; both texts then read as zero.
        std::int64_t nSeconds;
        const char* pszShown;
        const char* pszSaid;
    } cases[] = {
        {581, "09:41", "9 minutes 41 seconds"},
        {600, "10:00", "10 minutes"},
        {61, "01:01", "1 minute 1 second"},
        {41, "00:41", "41 seconds"},
        {3605, "60:05", "1 hour 5 seconds"},
        {7322, "122:02", "2 hours 2 minutes 2 seconds"},
        {59999, "999:59", "16 hours 39 minutes 59 seconds"},
        {0, "00:00", "0 seconds"},
        {-5, "00:00", "0 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSeconds);
        EXPECT_EQ(MinutesSecondsText(c.nSeconds), c.pszShown);
        EXPECT_EQ(DurationInWords(c.nSeconds), c.pszSaid);
    }
}

// 16 December 2026, in CET (+01:00).
Instant At(int nHour, int nMinute, int nSecond, int nDay = 16)
{
    // The fixed offset makes the moments independent of the machine's zone. 07:40 here is 06:40 in
    // UTC, which the cases in another offset rely on.
    return Instant {DateTime {2026, 12, nDay, nHour, nMinute, nSecond}, 3600};
}

// Start sets the end, the length and the reminder together. The end is a moment, while the length
// is kept apart from it, so the time left can run down as the timer's own text stays the same.
TEST(Timer, StartsForItsLengthWithItsReminderTidied)
{
    Countdown timer;
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Length, 600) << "first offered with 10:00";
    EXPECT_EQ(timer.Reminder, "Timer");
    timer.Start(At(7, 30, 0), 600, "Tea");
    ASSERT_TRUE(timer.IsRunning());
    // Compared as a difference of moments, not field by field, so the offset the end is kept in
    // does not matter.
    EXPECT_EQ(DiffSeconds(timer.End, At(7, 40, 0)), 0);
    // From 07:30:19 to 07:40:00 are 9 * 60 + 41 = 581 seconds.
    EXPECT_EQ(timer.SecondsLeft(At(7, 30, 19)), 581);
    // A minute past the end gives 0, not -60.
    EXPECT_EQ(timer.SecondsLeft(At(7, 41, 0)), 0) << "over";
    // Tells the length it was started with, not the time left.
    EXPECT_EQ(timer.TimeText(), "Timer 10:00");
    EXPECT_EQ(TimerSpokenText(timer, At(7, 30, 19)), "Timer: 9 minutes 41 seconds left");

    // The reminder is trimmed at both ends, each control character inside becomes one space (so
    // "\r\n" leaves two), and the rest is cut to 32 characters: the 40 digits keep their first 32.
    // A text with nothing left falls back to "Timer".
    const struct
    {
        const char* pszGiven;
        const char* pszKept;
    } reminders[] = {
        {"", "Timer"},
        {"   ", "Timer"},
        {"  Tea\n", "Tea"},
        {"Tea\ttime", "Tea time"},
        {"Oven\r\nnow", "Oven  now"},
        {"1234567890123456789012345678901234567890", "12345678901234567890123456789012"},
        {"Käsekuchen backen", "Käsekuchen backen"},
    };
    for (const auto& r : reminders) {
        SCOPED_TRACE(r.pszGiven);
        // The timer is still running from the round before, so this also shows that a new start
        // replaces the old one, reminder included.
        timer.Start(At(7, 30, 0), 90, r.pszGiven);
        EXPECT_EQ(timer.Reminder, r.pszKept);
    }

    // No timer's length: nothing starts, nothing changes.
    Countdown idle;
    // Just outside the range at both ends: 0 and -1 are too short, and 60000 is one second above
    // the longest length.
    for (const int nSeconds : {0, -1, 60000}) {
        idle.Start(At(7, 30, 0), nSeconds, "Tea");
        EXPECT_FALSE(idle.IsRunning()) << nSeconds;
        // A refused start must leave the last good length for the next offer, here still the first
        // 600 seconds.
        EXPECT_EQ(idle.Length, 600);
    }
}

// CheckDue answers whether to ring now and also stops a timer that is over. Up to and including
// 86400 seconds after its end it rings; one second later it stops in silence, so a timer forgotten
// for days does not ring at the next start.
TEST(Timer, RingsAtItsSecondAtMostADayLateAndStopsEitherWay)
{
    const struct
    {
        const char* pszName;
        Instant check;
        bool bRings;
        // The state after the check. It is true only before the end, since a timer that is too
        // late is stopped without a ring.
        bool bStillRunning;
    } cases[] = {
        {"a second before", At(7, 39, 59), false, true},
        {"at its second (not its minute)", At(7, 40, 0), true, false},
        {"a second later (a busy machine)", At(7, 40, 1), true, false},
        {"after a night's suspend", At(6, 0, 0, 17), true, false},
        {"a day late to the second", At(7, 40, 0, 17), true, false},
        {"more than a day late", At(7, 40, 1, 17), false, false},
        {"in another offset, a second before", Instant {DateTime {2026, 12, 16, 6, 39, 59}, 0}, false, true},
        {"in another offset, at its second", Instant {DateTime {2026, 12, 16, 6, 40, 0}, 0}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new timer for each case, because CheckDue changes the one it is asked about.
        Countdown timer;
        timer.Start(At(7, 30, 0), 600, "Tea");
        EXPECT_EQ(timer.CheckDue(c.check), c.bRings);
        EXPECT_EQ(timer.IsRunning(), c.bStillRunning);
        // Asked again at the same moment: a timer that rang or lapsed has stopped, and one that is
        // not yet due still says no.
        EXPECT_FALSE(timer.CheckDue(c.check)) << "it rings once";
    }
}

// Snooze and MoveWithClock change the end alone. The length stays at 90 seconds, so the text of a
// snoozed timer does not turn into ten minutes.
TEST(Timer, SnoozeAndASetWallClockKeepItsRealTime)
{
    Countdown timer;
    timer.Start(At(7, 30, 0), 90, "Tea");
    // Pressed five seconds after the end at 07:31:30. The ten minutes count from the press, not
    // from the old end, which would give 07:41:30.
    timer.Snooze(At(7, 31, 35));
    EXPECT_EQ(DiffSeconds(timer.End, At(7, 41, 35)), 0) << "ten minutes after the press";
    EXPECT_EQ(timer.TimeText(), "Timer 01:30") << "its window still tells its length";
    // With the wall clock set back an hour, the end goes back an hour too, so the real time left
    // stays the same. The result tells whether something moved, which a shift of 0 does not.
    EXPECT_TRUE(timer.MoveWithClock(-3600));
    EXPECT_EQ(DiffSeconds(timer.End, At(6, 41, 35)), 0);
    EXPECT_FALSE(timer.MoveWithClock(0));
    timer.Stop();
    EXPECT_FALSE(timer.MoveWithClock(600)) << "a stopped timer has nothing to move";
    EXPECT_FALSE(timer.IsRunning());
}

// A stored end may lie at most the longest length ahead, as no start could have put it further. An
// end in the past is kept, so that a timer which ran out while the clock was closed can still
// ring.
TEST(Timer, AStoredTimerIsKeptOnlyWhereTheClockCanHaveStartedIt)
{
    const Instant now = At(7, 30, 0);
    const struct
    {
        const char* pszName;
        Instant end;
        bool bKept;
    } cases[] = {
        {"ten seconds ahead", At(7, 30, 10), true},
        {"the longest length ahead", AddSeconds(now, kLongestTimer), true},
        {"a second further", AddSeconds(now, kLongestTimer + 1), false},
        {"years ahead", Instant {DateTime {2031, 1, 1, 0, 0, 0}, 3600}, false},
        {"ended an hour ago (rings at the start)", At(6, 30, 0), true},
        {"none", Instant {}, false},
        {"no real moment", Instant {DateTime {2026, 2, 30, 7, 0, 0}, 3600}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Countdown timer;
        // Set directly, since Start refuses the lengths that some of these ends would need.
        timer.End = c.end;
        EXPECT_EQ(IsPossibleTimer(timer, now), c.bKept);
    }
}

// The order is strict: at the same second the alarm goes first. A timer that is not running does
// not come first even when no alarm is to come.
TEST(Timer, ComesFirstOnlyWhenItRingsBeforeTheNextAlarm)
{
    const Instant now = At(7, 30, 0);
    Countdown timer;
    timer.Start(now, 600, "Tea"); // 07:40:00
    // An ordinary alarm of the same day, due on the full minute; the timer's end at 07:40:00 is
    // compared with that.
    const auto alarmAt = [](int nHour, int nMinute) {
        NextAlarm next;
        next.nIndex = 3;
        next.nDays = 0;
        next.when = DateTime {2026, 12, 16, nHour, nMinute, 0};
        return next;
    };
    NextAlarm snoozed = alarmAt(7, 39);
    snoozed.bSnoozed = true;
    snoozed.snoozed = At(7, 39, 30);
    NextAlarm snoozedLater = snoozed;
    // Only the snoozed moment changes, while the alarm's own time stays at 07:39. The timer is
    // still expected first, so for a snoozed alarm the snoozed moment decides and not its usual
    // time.
    snoozedLater.snoozed = At(7, 40, 30);
    const struct
    {
        const char* pszName;
        NextAlarm next;
        bool bFirst;
    } cases[] = {
        {"no alarm to come", NextAlarm {}, true},
        {"an alarm at 07:45", alarmAt(7, 45), true},
        {"an alarm at 07:35", alarmAt(7, 35), false},
        {"an alarm at its very second", alarmAt(7, 40), false},
        {"a snoozed ring half a minute before", snoozed, false},
        {"a snoozed ring half a minute after", snoozedLater, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(TimerComesFirst(timer, c.next, now), c.bFirst);
    }
    timer.Stop();
    EXPECT_FALSE(TimerComesFirst(timer, NextAlarm {}, now)) << "a stopped timer shows nowhere";
}

// --- the timer in the clock's passes

struct RecordingFirer : AlarmFirer
{
    // Alarms and timers are recorded apart and in the order of the calls, so a test sees a second
    // ring as well as one sent to the wrong method.
    std::vector<std::string> alarms;
    std::vector<std::string> timers;
    void Fire(CAlarm& alarm, const DateTime&) override { alarms.push_back(alarm.TimeText()); }
    // Reminder and length in one text, such as "Tea Timer 00:45".
    void FireTimer(const Countdown& timer, const DateTime&) override { timers.push_back(timer.Reminder + " " + timer.TimeText()); }
};

// Drives the table second by second, as a running clock would, across a full hour where the timer
// and the hourly chime fall together. The pass reports the ring, and FireEntries hands it to the
// firer.
TEST(TimerPass, RingsAtItsSecondAsAnAlarmAndSilencesTheChimeOfItsMinute)
{
    AlarmTable table;
    table.SetChimes(1, false); // hourly
    RecordingFirer firer;
    table.Timer().Start(At(7, 59, 15), 45, "Tea"); // 08:00:00
    DateTime last = At(7, 59, 15).local;
    std::vector<std::string> rang;
    // From 07:59:16 to 08:00:29. Going on for half a minute after the ring would show a second
    // one, or a chime that was merely put off.
    for (int nSecond = 16; nSecond < 60 + 30; ++nSecond) {
        // Counted from 07:59:00, so second 60 carries over to 08:00:00.
        const Instant now = AddSeconds(At(7, 59, 0), nSecond);
        const CheckPassResult pass = table.RunCheckPass(last, now);
        table.FireEntries(pass, firer, now.local);
        if (pass.bTimerFired) {
            EXPECT_TRUE(pass.bAlarmFired) << "the timer rings as an alarm";
            rang.push_back(FormatText("%02d:%02d:%02d", now.local.nHour, now.local.nMinute, now.local.nSecond));
        }
        EXPECT_FALSE(pass.bChimeFired) << "the full hour's chime keeps quiet for the timer";
        // The next pass takes up where this one ended, so that no second is checked twice or left
        // out.
        last = now.local;
    }
    EXPECT_EQ(rang, std::vector<std::string> {"08:00:00"});
    EXPECT_EQ(firer.timers, std::vector<std::string> {"Tea Timer 00:45"});
    EXPECT_TRUE(firer.alarms.empty());
    EXPECT_FALSE(table.Timer().IsRunning());
}

// MoveSnoozes carries the timer along with the snoozed rings: 120 seconds take the end from 07:40
// to 07:42 and the snooze from 07:35 to 07:37.
TEST(TimerPass, TheSetWallClockMovesItAsItMovesSnoozes)
{
    AlarmTable table;
    table.Timer().Start(At(7, 30, 0), 600, "Tea");
    table.Alarms()[4].Snoozed = At(7, 35, 0);
    EXPECT_TRUE(table.MoveSnoozes(120));
    EXPECT_EQ(DiffSeconds(table.Timer().End, At(7, 42, 0)), 0);
    EXPECT_EQ(DiffSeconds(table.Alarms()[4].Snoozed, At(7, 37, 0)), 0);
    // The first table has a snooze that would give true by itself, so a second one without snoozes
    // is needed to show that the timer counts.
    AlarmTable onlyTimer;
    onlyTimer.Timer().Start(At(7, 30, 0), 600, "Tea");
    EXPECT_TRUE(onlyTimer.MoveSnoozes(-60)) << "a running timer alone moves too";
}

// The wall clock as the ticker reads it: a moment in seconds since the epoch
// with its milliseconds, read in UTC.
struct TimerClocks
{
    // Static, because the clock hooks are plain function pointers and can carry no object. Tests
    // move the time on by adding to it.
    static inline std::int64_t nUtcMs = 0;
    static LocalTime Local()
    {
        const DateTime l = InstantAtUtc(nUtcMs / 1000, 0).local;
        return LocalTime {l.nYear, l.nMonth, l.nDay, l.nHour, l.nMinute, l.nSecond, DayOfWeek(l),
                          static_cast<int>(nUtcMs % 1000), 0};
    }
    static std::int64_t Real() { return nUtcMs; }
    // The readings take no time.
    static std::uint32_t Ticks() { return 0; }
};

class TimerTickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 07:30:00.400. The 400 ms into the second let the tests tell a delay to the exact second
        // from one counted in whole seconds.
        TimerClocks::nUtcMs = UtcSeconds(Instant {DateTime {2026, 12, 16, 7, 30, 0}, 0}) * 1000 + 400;
        SetLocalClock(&TimerClocks::Local);
        SetRealTimeClock(&TimerClocks::Real);
        SetTickCount(&TimerClocks::Ticks);
    }
    void TearDown() override
    {
        // The hooks are set outside the fixture and would outlive it, leaving later tests with a
        // wall clock that stands still.
        SetLocalClock(nullptr);
        SetRealTimeClock(nullptr);
        SetTickCount(nullptr);
    }
};

// A clock nobody sees sleeps until the timer's second, not its minute, when
// no alarm or chime comes first.
TEST_F(TimerTickerTest, ASleepingClockWakesAtTheTimersSecond)
{
    AlarmTable table;
    table.SetChimes(1, false); // the next chime: 08:00
    ClockTicker ticker(table);
    ticker.Start();
    // Thirty minutes to 08:00, less the 400 ms already gone, plus 1 ms so that the wake falls just
    // after the full second: 1799601 ms.
    EXPECT_EQ(ticker.DelayToNextDue(), std::optional<std::int64_t>(30 * 60 * 1000 - 400 + 1));
    table.Timer().Start(ticker.Snapshot().NowInstant(), 125, "Tea"); // 07:32:05
    // The ticker sees the timer started on the table after it was built. Its end at 07:32:05 is
    // 125 s away, which gives 124601 ms; counting to a full minute would miss the five seconds.
    EXPECT_EQ(ticker.DelayToNextDue(), std::optional<std::int64_t>(125 * 1000 - 400 + 1));
    // Ends at 08:15, so the chime at 08:00 sets the delay again.
    table.Timer().Start(ticker.Snapshot().NowInstant(), 45 * 60, "Tea"); // after the chime
    EXPECT_EQ(ticker.DelayToNextDue(), std::optional<std::int64_t>(30 * 60 * 1000 - 400 + 1));
}

// Closed at 4:00 left, started after its end: the first pass rings it once.
TEST_F(TimerTickerTest, ATimerThatEndedWhileTheClockWasClosedRingsOnceAtTheStart)
{
    AlarmTable table;
    RecordingFirer firer;
    table.Timer().Start(Instant {DateTime {2026, 12, 16, 7, 20, 0}, 0}, 600, "Tea"); // ended 07:30:00
    ClockTicker ticker(table);
    ticker.Start();
    // Takes up from four minutes before the timer's end, so the first step finds the end behind
    // it. It must come before that step.
    ticker.TakeUpFrom(DateTime {2026, 12, 16, 7, 26, 0});
    int nRings = 0;
    // Five steps of one second each; the four after the first would show a repeated ring.
    for (int n = 0; n < 5; ++n) {
        TimerClocks::nUtcMs += 1000;
        const ClockTicker::Tick tick = ticker.Step();
        table.FireEntries(tick.pass, firer, ticker.Snapshot().Now());
        nRings += tick.pass.bTimerFired ? 1 : 0;
    }
    EXPECT_EQ(nRings, 1);
    EXPECT_EQ(firer.timers, std::vector<std::string> {"Tea Timer 10:00"});
}

} // namespace
