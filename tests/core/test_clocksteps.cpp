// test_clocksteps.cpp - alarms when the wall clock does not simply tick on: a
// suspend or a stopped process skips minutes, a clock closed for a while starts
// again, a time correction steps back, the daylight-saving nights of
// Europe/Berlin do both (read through the program's own local-time conversion).
#include "alarm/core/alarm.h"
#include "alarm/core/alarmtable.h"
#include "alarm/core/missedalarms.h"
#include "clock/core/clockticker.h"
#include "base/clocksource.h"
#include "support/zonescope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every firing, with the time line its notification window would show.
struct RecordingFirer : AlarmFirer
{
    struct Shot
    {
        const CAlarm* pAlarm;
        std::string strTime;
        DateTime at; // the pass that fired it
    };
    std::vector<Shot> shots;
    void Fire(CAlarm& alarm, const DateTime& now) override { shots.push_back({&alarm, alarm.TimeText(), now}); }
    // The timer's rings: its time line and the pass that rang it.
    std::vector<std::pair<std::string, DateTime>> timerShots;
    void FireTimer(const Countdown& timer, const DateTime& now) override { timerShots.push_back({timer.TimeText(), now}); }
};

DateTime At(int y, int mo, int d, int h, int mi, int s = 0) { return DateTime {y, mo, d, h, mi, s}; }

std::string Text(const DateTime& t)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute,
                  t.nSecond);
    return buffer;
}

class ClockStepTest : public ::testing::Test
{
protected:
    std::span<CAlarm, kAlarmCount> Alarms() { return m_table.Alarms(); }

    CAlarm& Alarm(int i, int nFreq, int nHour, int nMinute)
    {
        AlarmSettings settings;
        settings.Frequency = nFreq;
        settings.Hour = static_cast<std::uint16_t>(nHour);
        settings.Minute = static_cast<std::uint16_t>(nMinute);
        CAlarm& alarm = Alarms()[static_cast<std::size_t>(i)];
        alarm.SetSettings(settings);
        alarm.Enabled = true;
        return alarm;
    }

    void ChimeMode(int nMode) { m_table.SetChimes(nMode, false); }

    // One check pass at the clock reading now, compared with the previous one.
    CheckPassResult Pass(const DateTime& now)
    {
        const CheckPassResult result = m_table.RunCheckPass(m_last, Instant {now});
        // The entries that fired are sounded in index order, as the clock does.
        m_table.FireEntries(result, m_firer, now);
        if (result.bChimeFired)
            m_chimes.push_back(now);
        m_last = now;
        return result;
    }

    // Passes once a second from `from` up to and including `to` (same day).
    void Run(const DateTime& from, const DateTime& to)
    {
        for (DateTime t = from; DiffSeconds(t, to) <= 0;) {
            Pass(t);
            if (++t.nSecond == 60) {
                t.nSecond = 0;
                t = AddMinutes(t, 1);
            }
        }
    }

    // The firings of alarms (the firer hears of chimes too).
    std::vector<RecordingFirer::Shot> AlarmShots() const
    {
        std::vector<RecordingFirer::Shot> shots;
        for (const RecordingFirer::Shot& shot : m_firer.shots)
            if (!IsChimeCode(shot.pAlarm->Frequency))
                shots.push_back(shot);
        return shots;
    }

    AlarmTable m_table;
    RecordingFirer m_firer;
    std::vector<DateTime> m_chimes;
    DateTime m_last;
};

// --- the wall clock jumps ahead

TEST_F(ClockStepTest, AnAlarmInSkippedMinutesRingsOnceAtTheWakeUp)
{
    // Wednesday 16 December 2026. Each case: the alarm, the last pass before
    // the jump and the first one after it, and whether it rings at that pass.
    const struct
    {
        const char* pszName;
        int nFreq, nHour, nMinute;
        DateTime before, after;
        bool bRings;
        const char* pszTimeLine;
    } cases[] = {
        {"suspended across 07:30", kFreqDaily, 7, 30, At(2026, 12, 16, 7, 0, 12), At(2026, 12, 16, 9, 15, 40), true,
         "Daily 07:30"},
        {"stopped for 62 seconds", kFreqDaily, 7, 30, At(2026, 12, 16, 7, 29, 59), At(2026, 12, 16, 7, 31, 1), true,
         "Daily 07:30"},
        {"woken inside the alarm's minute", kFreqDaily, 7, 30, At(2026, 12, 16, 6, 0, 0), At(2026, 12, 16, 7, 30, 45),
         true, "Daily 07:30"},
        {"overnight, across midnight", kFreqDaily, 7, 30, At(2026, 12, 15, 23, 10, 0), At(2026, 12, 16, 8, 2, 0), true,
         "Daily 07:30"},
        {"Friday evening to Monday morning", kFreqWeekdays, 7, 30, At(2026, 12, 18, 18, 0, 0),
         At(2026, 12, 21, 8, 0, 0), true, "Weekday's 07:30"},
        {"Saturday's alarm more than a day back", 9, 10, 0, At(2026, 12, 18, 18, 0, 0), At(2026, 12, 21, 8, 0, 0),
         false, ""},
        {"Sunday's alarm of the day before, within a day", 3, 9, 0, At(2026, 12, 20, 8, 0, 0),
         At(2026, 12, 21, 8, 30, 0), true, "Sunday's 09:00"},
        {"the clock set twenty years ahead", kFreqDaily, 7, 30, At(2026, 12, 16, 7, 0, 0), At(2046, 12, 16, 9, 0, 0),
         true, "Daily 07:30"},
        {"a jump that ends before the alarm", kFreqDaily, 7, 30, At(2026, 12, 16, 5, 0, 0), At(2026, 12, 16, 7, 20, 0),
         false, ""},
        {"a jump that starts after the alarm", kFreqDaily, 7, 30, At(2026, 12, 16, 7, 30, 30),
         At(2026, 12, 16, 9, 0, 0), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_table = AlarmTable();
        CAlarm& alarm = Alarm(3, c.nFreq, c.nHour, c.nMinute);
        m_last = DateTime {};
        Pass(c.before);
        const int nBefore = static_cast<int>(AlarmShots().size());
        const CheckPassResult result = Pass(c.after);
        EXPECT_EQ(result.bAlarmFired, c.bRings);
        EXPECT_TRUE(result.bClockStepped);
        ASSERT_EQ(AlarmShots().size(), static_cast<std::size_t>(nBefore + (c.bRings ? 1 : 0)));
        if (c.bRings) {
            EXPECT_EQ(AlarmShots().back().pAlarm, &alarm);
            EXPECT_EQ(AlarmShots().back().strTime, c.pszTimeLine);
            EXPECT_EQ(Text(AlarmShots().back().at), Text(c.after)) << "it rings at the wake-up";
        }
        // The rest of the minute and the next minutes ring nothing more.
        DateTime later = c.after;
        for (int n = 0; n < 200; ++n) {
            later.nSecond = (later.nSecond + 1) % 60;
            if (later.nSecond == 0)
                later = AddMinutes(later, 1);
            Pass(later);
        }
        EXPECT_EQ(AlarmShots().size(), static_cast<std::size_t>(nBefore + (c.bRings ? 1 : 0)));
    }
}

TEST_F(ClockStepTest, SeveralSkippedAlarmsRingInIndexOrderAndChimesStaySilent)
{
    ChimeMode(3);
    CAlarm& early = Alarm(7, kFreqDaily, 7, 15);
    CAlarm& late = Alarm(2, kFreqDaily, 8, 45);
    CAlarm& oneTime = Alarm(5, kFreqOneTime, 8, 0);
    AlarmSettings settings = oneTime.GetSettings();
    settings.Year = 2026;
    settings.Month = 12;
    settings.Day = 16;
    oneTime.SetSettings(settings);

    Pass(At(2026, 12, 16, 7, 0, 0));
    ASSERT_EQ(m_chimes.size(), 1u) << "the 07:00 chime";
    const CheckPassResult result = Pass(At(2026, 12, 16, 9, 10, 0));
    EXPECT_TRUE(result.bAlarmFired);
    EXPECT_FALSE(result.bChimeFired) << "no chime of 07:15 ... 09:00 is replayed";
    ASSERT_EQ(AlarmShots().size(), 3u);
    EXPECT_EQ(AlarmShots()[0].pAlarm, &late);
    EXPECT_EQ(AlarmShots()[1].pAlarm, &oneTime);
    EXPECT_EQ(AlarmShots()[2].pAlarm, &early);
    EXPECT_EQ(oneTime.Enabled, 0) << "a one-time alarm is used up as ever";

    // The clock runs on: the 09:15 chime sounds, nothing else.
    Run(At(2026, 12, 16, 9, 10, 1), At(2026, 12, 16, 9, 16, 0));
    EXPECT_EQ(AlarmShots().size(), 3u);
    ASSERT_EQ(m_chimes.size(), 2u);
    EXPECT_EQ(Text(m_chimes.back()), "2026-12-16 09:15:00");
}

TEST_F(ClockStepTest, WithoutAnEarlierPassNothingIsCaughtUp)
{
    // The first pass after the start compares with the start: an alarm due
    // before the program ran stays silent (a one-time alarm rings by its rule).
    Alarm(0, kFreqDaily, 7, 30);
    m_last = DateTime {};
    EXPECT_FALSE(Pass(At(2026, 12, 16, 9, 0, 0)).bAlarmFired);
    EXPECT_FALSE(Pass(At(2026, 12, 16, 9, 0, 1)).bClockStepped);
    EXPECT_TRUE(AlarmShots().empty());
}

// --- the clock was closed

TEST_F(ClockStepTest, AnAlarmThatFellDueWhileTheClockWasClosedRingsOnceAtTheStart)
{
    // Each case: the alarm (a chime mode of 1 besides), the last pass the
    // previous run kept (none: a first start) and the start; whether the first
    // pass rings it.
    const struct
    {
        const char* pszName;
        int nFreq, nHour, nMinute;
        DateTime lastRun, start;
        bool bRings;
        const char* pszTimeLine;
    } cases[] = {
        {"closed at 07:20, started at 07:35", kFreqDaily, 7, 30, At(2026, 12, 16, 7, 20, 0), At(2026, 12, 16, 7, 35, 2),
         true, "Daily 07:30"},
        {"closed and started at 07:36", kFreqDaily, 7, 30, At(2026, 12, 16, 7, 36, 4), At(2026, 12, 16, 7, 36, 31),
         false, ""},
        {"rang at 08:00, killed, started at 08:02", kFreqDaily, 8, 0, At(2026, 12, 16, 8, 0, 0),
         At(2026, 12, 16, 8, 2, 1), false, ""},
        {"rang at 08:00, killed, started in the same minute", kFreqDaily, 8, 0, At(2026, 12, 16, 8, 0, 0),
         At(2026, 12, 16, 8, 0, 40), false, ""},
        {"closed at 07:29:59, started inside 07:30", kFreqDaily, 7, 30, At(2026, 12, 16, 7, 29, 59),
         At(2026, 12, 16, 7, 30, 20), true, "Daily 07:30"},
        {"rang yesterday at 08:00, started today at 08:00", kFreqDaily, 8, 0, At(2026, 12, 15, 8, 0, 0),
         At(2026, 12, 16, 8, 0, 10), true, "Daily 08:00"},
        {"closed on Friday evening, started on Monday", kFreqWeekdays, 7, 30, At(2026, 12, 18, 18, 0, 0),
         At(2026, 12, 21, 7, 45, 0), true, "Weekday's 07:30"},
        {"closed for more than a day", kFreqDaily, 7, 30, At(2026, 12, 10, 7, 20, 0), At(2026, 12, 16, 7, 35, 0), true,
         "Daily 07:30"},
        {"due more than a day before the start", 9, 10, 0, At(2026, 12, 18, 18, 0, 0), At(2026, 12, 21, 8, 30, 0),
         false, ""},
        {"a first start", kFreqDaily, 7, 30, DateTime {}, At(2026, 12, 16, 7, 35, 0), false, ""},
        {"the clock set back since the last run", kFreqDaily, 7, 30, At(2026, 12, 16, 9, 0, 0),
         At(2026, 12, 16, 7, 35, 0), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_table = AlarmTable();
        ChimeMode(1);
        CAlarm& alarm = Alarm(6, c.nFreq, c.nHour, c.nMinute);
        m_firer.shots.clear();
        m_chimes.clear();
        m_last = TakeUpFromLastRun(c.lastRun, c.start, Alarms(), m_table.Chimes());
        EXPECT_EQ(Pass(c.start).bAlarmFired, c.bRings);
        ASSERT_EQ(AlarmShots().size(), c.bRings ? 1u : 0u);
        if (c.bRings) {
            EXPECT_EQ(AlarmShots()[0].pAlarm, &alarm);
            EXPECT_EQ(AlarmShots()[0].strTime, c.pszTimeLine) << "its window shows its own time";
        }
        EXPECT_TRUE(m_chimes.empty()) << "no chime is replayed";
        // The clock runs on: nothing rings twice.
        Run(AddMinutes(c.start, 0), AddMinutes(c.start, 2));
        EXPECT_EQ(AlarmShots().size(), c.bRings ? 1u : 0u);
    }
}

TEST_F(ClockStepTest, AtTheStartChimesAreNeverReplayedAndOneTimeAlarmsFollowTheirSwitch)
{
    ChimeMode(3);
    CAlarm& oneTime = Alarm(1, kFreqOneTime, 9, 50);
    AlarmSettings settings = oneTime.GetSettings();
    settings.Year = 2026;
    settings.Month = 12;
    settings.Day = 16;
    oneTime.SetSettings(settings);

    // Closed at 09:40, started at 10:00:30: the 09:45 and 10:00 chimes of the
    // gap and of the start's minute before the start stay silent; the one-time
    // alarm rings and is off.
    m_last = TakeUpFromLastRun(At(2026, 12, 16, 9, 40, 0), At(2026, 12, 16, 10, 0, 30), Alarms(), m_table.Chimes());
    EXPECT_TRUE(Pass(At(2026, 12, 16, 10, 0, 30)).bAlarmFired);
    ASSERT_EQ(AlarmShots().size(), 1u);
    EXPECT_EQ(AlarmShots()[0].pAlarm, &oneTime);
    EXPECT_FALSE(oneTime.Enabled);
    EXPECT_TRUE(m_chimes.empty());

    // A clock closed just after the 10:15 chime and started again in that
    // minute does not chime again; the 10:30 chime sounds.
    m_table = AlarmTable();
    ChimeMode(3);
    m_chimes.clear();
    m_last = TakeUpFromLastRun(At(2026, 12, 16, 10, 15, 3), At(2026, 12, 16, 10, 15, 20), Alarms(), m_table.Chimes());
    Run(At(2026, 12, 16, 10, 15, 20), At(2026, 12, 16, 10, 30, 0));
    ASSERT_EQ(m_chimes.size(), 1u);
    EXPECT_EQ(Text(m_chimes[0]), "2026-12-16 10:30:00");
}

// --- the wall clock steps back

TEST_F(ClockStepTest, AStepBackOverARungOccurrenceRingsNothingTwice)
{
    const struct
    {
        const char* pszName;
        int nHour, nMinute;
        DateTime rung, back, until;
    } cases[] = {
        {"3 s back just after 07:30:00", 7, 30, At(2026, 12, 16, 7, 30, 2), At(2026, 12, 16, 7, 29, 59),
         At(2026, 12, 16, 7, 31, 5)},
        {"a minute back inside 07:30", 7, 30, At(2026, 12, 16, 7, 30, 40), At(2026, 12, 16, 7, 29, 40),
         At(2026, 12, 16, 7, 31, 0)},
        // The hourly chime that the alarm kept silent stays silent too.
        {"10 s back after an alarm at the full hour", 8, 0, At(2026, 12, 16, 8, 0, 5), At(2026, 12, 16, 7, 59, 55),
         At(2026, 12, 16, 8, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_table = AlarmTable();
        ChimeMode(3);
        const CAlarm& alarm = Alarm(0, kFreqDaily, c.nHour, c.nMinute);
        m_firer.shots.clear();
        m_chimes.clear();
        m_last = DateTime {};
        Run(At(2026, 12, 16, c.nHour, c.nMinute, 0), c.rung);
        ASSERT_EQ(AlarmShots().size(), 1u);

        EXPECT_TRUE(Pass(c.back).bClockStepped);
        Run(c.back, c.until);
        EXPECT_EQ(AlarmShots().size(), 1u) << "the alarm rang again";
        EXPECT_TRUE(m_chimes.empty()) << "the chime of the alarm's minute sounded after all";

        // Tomorrow's occurrence is the next, and it rings.
        int nDays = -1;
        EXPECT_EQ(FindNextAlarm(Instant {c.back}, Alarms(), nDays), 0);
        EXPECT_EQ(nDays, 1);
        m_last = DateTime {};
        Pass(At(2026, 12, 17, c.nHour, c.nMinute, 0));
        ASSERT_EQ(AlarmShots().size(), 2u);
        EXPECT_EQ(AlarmShots()[1].pAlarm, &alarm);
    }
}

TEST_F(ClockStepTest, TheNextAlarmAfterAStepBackIsTheOneThatWillRing)
{
    Alarm(4, kFreqDaily, 7, 30);
    Run(At(2026, 12, 16, 7, 29, 58), At(2026, 12, 16, 7, 30, 3));
    ASSERT_EQ(AlarmShots().size(), 1u);
    Pass(At(2026, 12, 16, 7, 29, 57));
    int nDays = -1;
    EXPECT_EQ(FindNextAlarm(Instant {At(2026, 12, 16, 7, 29, 57)}, Alarms(), nDays), 4);
    EXPECT_EQ(nDays, 1) << "today's 07:30 has rung: tomorrow's is next";
    // Edited in the alarm dialog (or applied again), it may ring today again.
    Alarms()[4].SetSettings(Alarms()[4].GetSettings());
    EXPECT_EQ(FindNextAlarm(Instant {At(2026, 12, 16, 7, 29, 57)}, Alarms(), nDays), 4);
    EXPECT_EQ(nDays, 0);
}

TEST_F(ClockStepTest, AClockSetBackADayRingsThatDaysAlarmAgain)
{
    // Another date is another occurrence.
    Alarm(0, kFreqDaily, 7, 30);
    Run(At(2026, 12, 16, 7, 29, 59), At(2026, 12, 16, 7, 30, 1));
    Run(At(2026, 12, 15, 7, 29, 59), At(2026, 12, 15, 7, 30, 1));
    EXPECT_EQ(AlarmShots().size(), 2u);
}

// --- daylight-saving nights, on the program's own conversion of the clock

DateTime Local(std::int64_t nEpoch)
{
    const LocalTime t = LocalTimeAt(nEpoch);
    return DateTime {t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond};
}

TEST_F(ClockStepTest, DaylightSavingNightsInBerlinRingADailyAlarmOnce)
{
    if (!ZoneScope::Known("Europe/Berlin"))
        GTEST_SKIP() << "no time zone data (Debian package tzdata)";
    ZoneScope zone("Europe/Berlin");

    // From 00:00 local time, second by second for five hours of real time.
    const struct
    {
        const char* pszName;
        std::int64_t nStart; // 00:00 local, in epoch seconds
        const char* pszRing; // the local time of the pass that rings
        std::vector<std::string> chimes;
    } cases[] = {
        // 29 March 2026: 02:00 CET becomes 03:00 CEST; 02:30 never shows.
        // The alarm that rings at 03:00 keeps that minute's chime silent.
        {"spring forward, 29 March 2026", 1774738800, "2026-03-29 03:00:00",
         {"2026-03-29 00:00:00", "2026-03-29 01:00:00", "2026-03-29 04:00:00", "2026-03-29 05:00:00",
          "2026-03-29 06:00:00"}},
        // 25 October 2026: 03:00 CEST becomes 02:00 CET; 02:30 shows twice.
        {"fall back, 25 October 2026", 1792879200, "2026-10-25 02:30:00",
         {"2026-10-25 00:00:00", "2026-10-25 01:00:00", "2026-10-25 02:00:00", "2026-10-25 03:00:00",
          "2026-10-25 04:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_table = AlarmTable();
        ChimeMode(1);
        CAlarm& alarm = Alarm(12, kFreqDaily, 2, 30);
        m_firer.shots.clear();
        m_chimes.clear();
        m_last = DateTime {};
        ASSERT_EQ(Text(Local(c.nStart)).substr(11), "00:00:00");
        int nSteps = 0;
        for (std::int64_t t = c.nStart; t <= c.nStart + 5 * 3600; ++t) {
            const DateTime now = Local(t);
            if (Pass(now).bClockStepped)
                ++nSteps;
        }
        EXPECT_EQ(nSteps, 1) << "one jump of the local clock";
        ASSERT_EQ(AlarmShots().size(), 1u);
        EXPECT_EQ(AlarmShots()[0].pAlarm, &alarm);
        EXPECT_EQ(AlarmShots()[0].strTime, "Daily 02:30");
        EXPECT_EQ(Text(AlarmShots()[0].at), c.pszRing);
        std::vector<std::string> chimes;
        for (const DateTime& t : m_chimes)
            chimes.push_back(Text(t));
        EXPECT_EQ(chimes, c.chimes) << "each full hour of the wall clock chimes once, none is replayed";
    }
}

// --- snoozed rings and the clock of real time

// The wall clock (a moment, read in its offset) and the clock of real time,
// as the ticker reads them.
struct TickerClocks
{
    static inline std::int64_t nUtcMs = 0;
    static inline int nOffset = 0;
    static inline std::int64_t nRealMs = 0;

    static LocalTime Local()
    {
        const Instant now = InstantAtUtc(nUtcMs / 1000, nOffset);
        const DateTime& l = now.local;
        return LocalTime {l.nYear, l.nMonth, l.nDay, l.nHour, l.nMinute, l.nSecond, DayOfWeek(l),
                          static_cast<int>(nUtcMs % 1000), nOffset};
    }
    static std::int64_t Real() { return nRealMs; }
};

// What moves a snoozed ring: a setting of the wall clock, which time passing
// does not account for. Time that passes (also asleep: a suspend moves both
// clocks), or a change of the offset alone, moves nothing.
TEST(SnoozeInRealTime, ASettingOfTheWallClockMovesTheSnoozedRingsAndNothingElseDoes)
{
    struct Case
    {
        const char* pszName;
        std::int64_t nWallMs; // how far the wall clock moves
        std::int64_t nRealMs; // how much real time passes
        int nNewOffset;
        std::int64_t nMoved; // seconds the snooze moves
    };
    const Case cases[] = {
        {"a second passes", 1000, 1000, 3600, 0},
        {"a suspend of five minutes", 300000, 300000, 3600, 0},
        {"the clocks go back an hour (the offset alone)", 1000, 1000, 7200, 0},
        {"a reading half a second off", 1400, 1000, 3600, 0},
        {"set back an hour", -3600000 + 200, 200, 3600, -3600},
        {"set ahead ten minutes during a second", 601000, 1000, 3600, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TickerClocks::nUtcMs = 1797402600000; // 16 December 2026, 07:30:00 +01:00
        TickerClocks::nOffset = 3600;
        TickerClocks::nRealMs = 5000000;
        SetLocalClock(&TickerClocks::Local);
        SetRealTimeClock(&TickerClocks::Real);
        AlarmTable table;
        ClockTicker ticker(table);
        ticker.Start();
        const Instant snoozed {DateTime {2026, 12, 16, 7, 40, 0}, 3600};
        table.Alarms()[2].Snoozed = snoozed;
        TickerClocks::nUtcMs += c.nWallMs;
        TickerClocks::nRealMs += c.nRealMs;
        TickerClocks::nOffset = c.nNewOffset;
        const ClockTicker::Tick tick = ticker.Step();
        EXPECT_EQ(tick.bSnoozesMoved, c.nMoved != 0);
        EXPECT_EQ(DiffSeconds(table.Alarms()[2].Snoozed, snoozed), c.nMoved);
        SetLocalClock(nullptr);
        SetRealTimeClock(nullptr);
    }
}

} // namespace
