// test_alarm.cpp - alarm entries: settings and clamping, the due test with its
// latch for every frequency code, the check pass with chimes, the next-alarm
// search against an independent day walk, and the list lines.
#include "alarm/core/alarm.h"
#include "alarm/core/alarmtable.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

// Records every firing, with the entry's state as it is handed over.
struct RecordingFirer : AlarmFirer
{
    struct Shot
    {
        const CAlarm* pAlarm;
        int nFrequency;
        bool bEnabled;
    };
    std::vector<Shot> shots;
    void Fire(CAlarm& alarm, const DateTime&) override { shots.push_back({&alarm, alarm.Frequency, alarm.Enabled}); }
    void FireTimer(const Countdown&, const DateTime&) override {}
};

enum { Sun = 1, Mon, Tue, Wed, Thu, Fri, Sat };

// The test's own calendar: month lengths, the leap rule, Sakamoto's weekday.
bool OracleLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int OracleMonthLength(int y, int m)
{
    static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && OracleLeap(y) ? 29 : kLengths[m - 1];
}
int OracleDayOfWeek(int y, int m, int d)
{
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3)
        y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7 + 1;
}
bool OracleValid(int y, int m, int d) { return y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= OracleMonthLength(y, m); }
struct Date
{
    int y, m, d;
};
Date OracleNextDay(Date t)
{
    if (++t.d > OracleMonthLength(t.y, t.m)) {
        t.d = 1;
        if (++t.m > 12) {
            t.m = 1;
            ++t.y;
        }
    }
    return t;
}
// Whole days between two dates: day numbers counted from 1 March of year 0,
// so that the leap day comes last in its year.
long long OracleDayNumber(Date t)
{
    long long y = t.y;
    int m = t.m;
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    static const int kBefore[] = {0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337}; // March..February
    return 365 * y + y / 4 - y / 100 + y / 400 + kBefore[m - 3] + t.d - 1;
}
int OracleDaysBetween(Date from, Date to) { return static_cast<int>(OracleDayNumber(to) - OracleDayNumber(from)); }

// A table of a clock just started, the time of its checks, and the firings
// the checks hand over, as the clock hands them to its firer.
class AlarmTest : public ::testing::Test
{
protected:
    void SetNow(int y, int mo, int d, int h, int mi, int s) { m_now = DateTime {y, mo, d, h, mi, s}; }

    std::span<CAlarm, kAlarmCount> Alarms() { return m_table.Alarms(); }
    std::span<CAlarm, kChimeCount> Chimes() { return m_table.Chimes(); }

    // The due test of one entry at now; an entry that fires is sounded.
    bool Check(CAlarm& entry)
    {
        const bool bFired = entry.CheckDue(m_now);
        if (bFired)
            m_firer.Fire(entry, m_now);
        return bFired;
    }

    // The check pass at now; the entries that fired are sounded in index order.
    CheckPassResult Pass(const DateTime& lastChecked)
    {
        const CheckPassResult result = m_table.RunCheckPass(lastChecked, Instant {m_now});
        m_table.FireEntries(result, m_firer, m_now);
        return result;
    }

    CAlarm& Alarm(int i, int nFreq, int nHour, int nMinute, int nEnabled = 1)
    {
        AlarmSettings settings;
        settings.Frequency = nFreq;
        settings.Hour = static_cast<std::uint16_t>(nHour);
        settings.Minute = static_cast<std::uint16_t>(nMinute);
        CAlarm& alarm = Alarms()[static_cast<std::size_t>(i)];
        alarm.SetSettings(settings);
        alarm.Enabled = nEnabled != 0;
        return alarm;
    }

    CAlarm& OneTime(int i, int y, int mo, int d, int h, int mi)
    {
        CAlarm& alarm = Alarm(i, kFreqOneTime, h, mi);
        AlarmSettings settings = alarm.GetSettings();
        settings.Year = static_cast<std::uint16_t>(y);
        settings.Month = static_cast<std::uint16_t>(mo);
        settings.Day = static_cast<std::uint16_t>(d);
        alarm.SetSettings(settings);
        return alarm;
    }

    AlarmTable m_table;
    DateTime m_now;
    RecordingFirer m_firer;
};

} // namespace

// --- fields

TEST(AlarmFields, ClampAlarmField)
{
    const struct { int nValue, nKind, nResult; } cases[] = {
        {0, kFieldHour, 0}, {23, kFieldHour, 23}, {24, kFieldHour, 0}, {-1, kFieldHour, 0}, {65535, kFieldHour, 0},
        {0, kFieldMinute, 0}, {59, kFieldMinute, 59}, {60, kFieldMinute, 0}, {-5, kFieldMinute, 0},
        {1, kFieldMonth, 1}, {12, kFieldMonth, 12}, {0, kFieldMonth, 1}, {13, kFieldMonth, 1},
        {1, kFieldDay, 1}, {31, kFieldDay, 31}, {0, kFieldDay, 1}, {32, kFieldDay, 1},
        {0, kFieldYear, 0}, {65535, kFieldYear, 65535}, {-1, kFieldYear, 0}, {INT_MIN, kFieldYear, 0},
        {-7, 5, -7}, {INT_MAX, -1, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampAlarmField(c.nValue, c.nKind), c.nResult) << c.nValue << " kind " << c.nKind;
}

TEST(AlarmFields, NewEntryHasTheInitialValues)
{
    const CAlarm alarm;
    EXPECT_EQ((std::array {int {alarm.Enabled}, int {alarm.Fired}, alarm.Frequency, int {alarm.Year}, int {alarm.Month},
                           int {alarm.Day}, int {alarm.Hour}, int {alarm.Minute}}),
              (std::array {0, 0, 0, 1900, 1, 1, 0, 0}));
    EXPECT_FALSE(IsValidDateTime(alarm.LastRung));
    EXPECT_TRUE(alarm.Reminder.empty());
    EXPECT_TRUE(alarm.SoundFile.empty());
}

TEST(AlarmFields, SetSettingsClampsCutsAndClearsTheLatch)
{
    CAlarm alarm;
    alarm.Enabled = 1;
    alarm.Fired = 1;
    alarm.LastRung = DateTime {2026, 12, 16, 7, 30, 0};
    AlarmSettings settings;
    settings.Frequency = 7;
    settings.Hour = 24;
    settings.Minute = 60;
    settings.Month = 0;
    settings.Day = 32;
    settings.Year = 65535;
    settings.Reminder = std::string(40, 'r');
    settings.SoundFile = std::string(300, 'w');
    alarm.SetSettings(settings);
    EXPECT_EQ((std::array {alarm.Frequency, int {alarm.Hour}, int {alarm.Minute}, int {alarm.Month}, int {alarm.Day},
                           int {alarm.Year}}),
              (std::array {7, 0, 0, 1, 1, 65535}));
    EXPECT_EQ(alarm.Reminder, std::string(32, 'r'));
    EXPECT_EQ(alarm.SoundFile, std::string(260, 'w'));
    EXPECT_EQ(alarm.Fired, 0);
    EXPECT_EQ(alarm.Enabled, 1);
    EXPECT_FALSE(IsValidDateTime(alarm.LastRung)) << "a changed alarm may ring in this minute again";
    EXPECT_EQ(alarm.GetSettings().Reminder, std::string(32, 'r'));
    EXPECT_EQ(alarm.GetSettings().SoundFile, std::string(260, 'w'));
}

TEST(AlarmFields, GetSettingsClampsFieldsSetDirectly)
{
    CAlarm alarm;
    alarm.Hour = 99;
    alarm.Month = 13;
    alarm.Reminder = "Tea";
    const AlarmSettings settings = alarm.GetSettings();
    EXPECT_EQ(settings.Hour, 0);
    EXPECT_EQ(settings.Month, 1);
    EXPECT_EQ(settings.Reminder, "Tea");
}

TEST(AlarmFields, AssignmentCopiesAll)
{
    CAlarm source;
    source.Enabled = 1;
    source.Fired = 1;
    AlarmSettings settings;
    settings.Frequency = 2;
    settings.Hour = 7;
    settings.Reminder = "Tea";
    source.SetSettings(settings);
    source.Fired = 1;

    source.LastRung = DateTime {2026, 12, 16, 7, 0, 0};

    CAlarm copy;
    copy = source;
    EXPECT_EQ((std::array {int {copy.Enabled}, int {copy.Fired}, copy.Frequency, int {copy.Hour}}), (std::array {1, 1, 2, 7}));
    EXPECT_EQ(copy.Reminder, "Tea");
    EXPECT_EQ(DiffSeconds(copy.LastRung, source.LastRung), 0);
    EXPECT_TRUE(IsValidDateTime(copy.LastRung));

    CAlarm& self = copy;
    copy = self;
    EXPECT_EQ(copy.Reminder, "Tea");
    EXPECT_EQ(copy.Hour, 7);
}

// --- due test

// Every code, over the matching minute second by second and into the next
// minute: fires once at the first check, latch cleared by the next minute,
// fires again at the next occurrence.
TEST_F(AlarmTest, EveryCodeFiresOnceAMinuteAndRearms)
{
    // 2026-12-16 is a Wednesday; codes 3..9 are Sunday..Saturday.
    const struct { int nCode, nHour, nMinute; Date first, again; } cases[] = {
        {kFreqHourlyChime, 9, 9, {2026, 12, 16}, {2026, 12, 16}}, // minute 0 of every hour
        {kFreqHalfChime, 0, 0, {2026, 12, 16}, {2026, 12, 16}},
        {kFreqQuarterChime, 0, 0, {2026, 12, 16}, {2026, 12, 16}},
        {kFreqDaily, 7, 30, {2026, 12, 16}, {2026, 12, 17}},
        {kFreqWeekdays, 7, 30, {2026, 12, 18}, {2026, 12, 21}}, // Friday, then Monday
        {3, 7, 30, {2026, 12, 13}, {2026, 12, 20}},
        {4, 7, 30, {2026, 12, 14}, {2026, 12, 21}},
        {5, 7, 30, {2026, 12, 15}, {2026, 12, 22}},
        {6, 7, 30, {2026, 12, 16}, {2026, 12, 23}},
        {7, 7, 30, {2026, 12, 17}, {2026, 12, 24}},
        {8, 7, 30, {2026, 12, 18}, {2026, 12, 25}},
        {9, 23, 59, {2026, 12, 19}, {2026, 12, 26}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCode);
        CAlarm& alarm = Alarm(0, c.nCode, c.nHour, c.nMinute);
        // The chimes' own minutes.
        const int nMinute = c.nCode == kFreqHourlyChime ? 0 : c.nCode == kFreqHalfChime ? 30
                          : c.nCode == kFreqQuarterChime ? 45 : c.nMinute;
        const int nHour = c.nCode < 0 ? 10 : c.nHour;
        m_firer.shots.clear();
        for (int s = 0; s < 60; ++s) {
            SetNow(c.first.y, c.first.m, c.first.d, nHour, nMinute, s);
            EXPECT_EQ(Check(alarm), s == 0 ? 1 : 0) << "second " << s;
            EXPECT_EQ(alarm.Fired, 1);
        }
        ASSERT_EQ(m_firer.shots.size(), 1u);
        EXPECT_EQ(m_firer.shots[0].pAlarm, &alarm);
        // The next minute clears the latch.
        const Date next = nMinute == 59 ? OracleNextDay(c.first) : c.first;
        SetNow(next.y, next.m, next.d, nMinute == 59 ? 0 : nHour, (nMinute + 1) % 60, 0);
        EXPECT_EQ(Check(alarm), 0);
        EXPECT_EQ(alarm.Fired, 0);
        // The next occurrence fires again.
        SetNow(c.again.y, c.again.m, c.again.d, c.nCode < 0 ? 11 : nHour, nMinute, 0);
        EXPECT_EQ(Check(alarm), 1);
        EXPECT_EQ(m_firer.shots.size(), 2u);
        EXPECT_EQ(alarm.Enabled, 1) << "only a one-time alarm switches itself off";
    }
}

TEST_F(AlarmTest, WeekdayRulesOnEachDayOfTheWeek)
{
    // Days 13 (Sunday) to 19 (Saturday) of December 2026; a 1 fires on that day.
    const struct { int nCode; const char* pszDays; } cases[] = {
        {kFreqDaily, "1111111"}, {kFreqWeekdays, "0111110"},
        {3, "1000000"}, {4, "0100000"}, {5, "0010000"}, {6, "0001000"},
        {7, "0000100"}, {8, "0000010"}, {9, "0000001"},
        {10, "0000000"}, {-4, "0000000"}, {INT_MAX, "0000000"}, {INT_MIN, "0000000"},
    };
    for (const auto& c : cases) {
        for (int nDay = 13; nDay <= 19; ++nDay) {
            CAlarm& alarm = Alarm(0, c.nCode, 8, 0);
            ASSERT_EQ(OracleDayOfWeek(2026, 12, nDay), nDay - 12);
            SetNow(2026, 12, nDay, 8, 0, 0);
            EXPECT_EQ(Check(alarm), c.pszDays[nDay - 13] - '0') << "code " << c.nCode << " day " << nDay;
            SetNow(2026, 12, nDay, 8, 1, 0); // a different minute never fires
            EXPECT_EQ(Check(alarm), 0);
            SetNow(2026, 12, nDay, 9, 0, 0); // nor a different hour
            EXPECT_EQ(Check(alarm), 0);
        }
    }
}

TEST_F(AlarmTest, OneTimeAlarms)
{
    const struct { const char* pszName; int y, mo, d, h, mi; bool bDue; } cases[] = {
        {"long past", 1999, 12, 24, 18, 0, true},
        {"earlier today", 2026, 12, 16, 9, 59, true},
        {"this minute", 2026, 12, 16, 10, 0, true},
        {"next minute", 2026, 12, 16, 10, 1, false},
        {"next year", 2027, 1, 1, 0, 0, false},
        {"31 February", 2027, 2, 31, 7, 30, true},   // no real date: due at once
        {"30 February", 2026, 2, 30, 7, 30, true},
        {"year 10000", 10000, 1, 1, 0, 0, true},
        {"year 65535", 65535, 12, 31, 0, 0, true},
        {"year 9999", 9999, 12, 31, 23, 59, false},
        {"year 1900", 1900, 1, 1, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CAlarm& alarm = OneTime(3, c.y, c.mo, c.d, c.h, c.mi);
        SetNow(2026, 12, 16, 10, 0, 30);
        m_firer.shots.clear();
        EXPECT_EQ(Check(alarm), c.bDue ? 1 : 0);
        if (c.bDue) {
            ASSERT_EQ(m_firer.shots.size(), 1u);
            EXPECT_FALSE(m_firer.shots[0].bEnabled) << "switched off before it sounds";
            EXPECT_EQ(alarm.Enabled, 0);
            SetNow(2026, 12, 16, 10, 1, 0);
            EXPECT_EQ(Check(alarm), 0);
            EXPECT_EQ(alarm.Fired, 1) << "a disabled entry keeps its latch";
        } else {
            EXPECT_TRUE(m_firer.shots.empty());
            EXPECT_EQ(alarm.Enabled, 1);
        }
    }
}

TEST_F(AlarmTest, DisabledEntriesNeverFireAndKeepTheirLatch)
{
    for (const int nCode : {-3, -2, -1, 0, 1, 2, 5}) {
        CAlarm& alarm = Alarm(0, nCode, 10, 0, 0);
        SetNow(2026, 12, 16, 10, 0, 0);
        alarm.Fired = 1;
        EXPECT_EQ(Check(alarm), 0);
        EXPECT_EQ(alarm.Fired, 1);
        SetNow(2026, 12, 16, 10, 7, 0);
        EXPECT_EQ(Check(alarm), 0);
        EXPECT_EQ(alarm.Fired, 1);
    }
    EXPECT_TRUE(m_firer.shots.empty());
}

TEST_F(AlarmTest, AnyNonZeroEnabledCountsAsOn)
{
    CAlarm& alarm = Alarm(0, kFreqDaily, 10, 0, 2);
    SetNow(2026, 12, 16, 10, 0, 0);
    EXPECT_EQ(Check(alarm), 1);
}

TEST_F(AlarmTest, TheDueTestItselfLatchesAndUsesUpAOneTimeAlarm)
{
    CAlarm& alarm = OneTime(0, 2000, 1, 1, 0, 0);
    SetNow(2026, 12, 16, 10, 0, 0);
    EXPECT_TRUE(alarm.CheckDue(m_now));
    EXPECT_EQ(alarm.Enabled, 0);
    EXPECT_EQ(alarm.Fired, 1);
}

// --- check pass

TEST_F(AlarmTest, ChimeModesOverAWholeHour)
{
    const struct { int nMode; std::vector<int> minutes; } cases[] = {
        {0, {}}, {1, {0}}, {2, {0, 30}}, {3, {0, 15, 30, 45}},
    };
    for (const auto& c : cases) {
        m_table.SetChimes(c.nMode, false);
        std::vector<int> fired;
        std::vector<int> codes;
        for (int m = 0; m < 60; ++m) {
            for (int s = 0; s < 60; ++s) {
                // A day of its own for each mode: an hour that has chimed once
                // does not chime again.
                SetNow(2026, 12, 16 + c.nMode, 14, m, s);
                m_firer.shots.clear();
                const CheckPassResult result = Pass({});
                EXPECT_FALSE(result.bAlarmFired);
                if (result.bChimeFired) {
                    fired.push_back(m);
                    ASSERT_EQ(m_firer.shots.size(), 1u);
                    codes.push_back(m_firer.shots[0].nFrequency);
                    EXPECT_EQ(s, 0);
                }
            }
        }
        EXPECT_EQ(fired, c.minutes) << "mode " << c.nMode;
        const std::vector<int> expectedCodes = c.nMode < 2 ? std::vector<int>(c.minutes.size(), -1)
                                             : c.nMode == 2 ? std::vector<int> {-1, -2}
                                                            : std::vector<int> {-1, -3, -2, -3};
        EXPECT_EQ(codes, expectedCodes) << "mode " << c.nMode;
    }
}

TEST_F(AlarmTest, AnAlarmSilencesTheChimesOfItsMinute)
{
    m_table.SetChimes(3, false);
    Alarm(4, kFreqDaily, 10, 0);
    for (int s = 0; s < 60; ++s) {
        SetNow(2026, 12, 16, 10, 0, s);
        const CheckPassResult result = Pass({});
        EXPECT_EQ(result.bAlarmFired, s == 0) << s;
        EXPECT_FALSE(result.bChimeFired) << s;
        if (s == 0) {
            for (const CAlarm& chime : Chimes())
                EXPECT_EQ(chime.Fired, 1) << "every chime is latched for the minute";
        }
    }
    ASSERT_EQ(m_firer.shots.size(), 1u);
    EXPECT_EQ(m_firer.shots[0].pAlarm, &Alarms()[4]);
    // The quarter chime at 10:15 and the hourly one at 11:00 sound again.
    SetNow(2026, 12, 16, 10, 15, 0);
    EXPECT_TRUE(Pass({}).bChimeFired);
    SetNow(2026, 12, 16, 11, 0, 0);
    const CheckPassResult result = Pass({});
    EXPECT_FALSE(result.bAlarmFired);
    EXPECT_TRUE(result.bChimeFired);
}

// A clock that slept (or a stepped clock) may pass from one due minute straight
// into the next due minute of the same entries, with no pass in between to
// clear their latches: a latch holds for its own minute only.
TEST_F(AlarmTest, ALatchHoldsForItsMinuteOnlyWhenNoPassRanInBetween)
{
    struct Case
    {
        const char* pszName;
        DateTime first;  // a pass that rings
        DateTime second; // the next pass, compared with the first
        bool bRingsAgain;
    };
    const Case cases[] = {
        {"the same alarm a day later", {2026, 12, 16, 7, 30, 0}, {2026, 12, 17, 7, 30, 0}, true},
        {"the same alarm a week later", {2026, 12, 16, 7, 30, 0}, {2026, 12, 23, 7, 30, 5}, true},
        {"later in the same minute", {2026, 12, 16, 7, 30, 0}, {2026, 12, 16, 7, 30, 40}, false},
        {"stepped back into the minute", {2026, 12, 16, 7, 30, 30}, {2026, 12, 16, 7, 30, 10}, false},
    };
    for (const Case& c : cases) {
        m_firer.shots.clear();
        Alarm(0, kFreqDaily, 7, 30);
        m_now = c.first;
        ASSERT_TRUE(Pass({}).bAlarmFired) << c.pszName;
        m_now = c.second;
        EXPECT_EQ(Pass(c.first).bAlarmFired, c.bRingsAgain) << c.pszName;
        EXPECT_EQ(m_firer.shots.size(), c.bRingsAgain ? 2u : 1u) << c.pszName;
    }

    // The chimes an alarm latched at 10:00 sound at 10:15, the next pass.
    m_table.SetChimes(3, false);
    Alarm(0, kFreqDaily, 10, 0);
    SetNow(2026, 12, 16, 10, 0, 0);
    ASSERT_TRUE(Pass({}).bAlarmFired);
    const DateTime at1000 = m_now;
    SetNow(2026, 12, 16, 10, 15, 0);
    const CheckPassResult result = Pass(at1000);
    EXPECT_FALSE(result.bAlarmFired);
    EXPECT_TRUE(result.chimesFired.test(2));
}

TEST_F(AlarmTest, NextDueMinuteIsTheFirstMinuteAnAlarmOrChimeFallsDue)
{
    struct Case
    {
        const char* pszName;
        int nChimeMode;
        int nAlarm; // 1 an enabled alarm, -1 a disabled one, 0 none
        int nAlarmFreq;
        int nAlarmHour;
        int nAlarmMinute;
        DateTime expected; // from Wednesday 16 December 2026, 10:14:30
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, 0, {}},
        {"hourly chime", 1, 0, 0, 0, 0, {2026, 12, 16, 11, 0, 0}},
        {"half-hourly chime", 2, 0, 0, 0, 0, {2026, 12, 16, 10, 30, 0}},
        {"quarter-hourly chime", 3, 0, 0, 0, 0, {2026, 12, 16, 10, 15, 0}},
        {"a daily alarm before the chime", 1, 1, kFreqDaily, 10, 20, {2026, 12, 16, 10, 20, 0}},
        {"the chime before the alarm", 2, 1, kFreqDaily, 10, 40, {2026, 12, 16, 10, 30, 0}},
        {"a daily alarm tomorrow", 0, 1, kFreqDaily, 9, 0, {2026, 12, 17, 9, 0, 0}},
        {"a Saturday alarm", 0, 1, kFreqSaturday, 9, 0, {2026, 12, 19, 9, 0, 0}},
        {"an alarm of this minute no pass has checked", 1, 1, kFreqDaily, 10, 14, {2026, 12, 16, 10, 14, 0}},
        {"a disabled alarm", 0, -1, kFreqDaily, 10, 20, {}},
    };
    for (const Case& c : cases) {
        m_table = AlarmTable {};
        m_table.SetChimes(c.nChimeMode, false);
        if (c.nAlarm != 0)
            Alarm(3, c.nAlarmFreq, c.nAlarmHour, c.nAlarmMinute, c.nAlarm > 0);
        SetNow(2026, 12, 16, 10, 14, 30);
        const DateTime due = NextDueMinute(m_now, Alarms(), Chimes());
        EXPECT_EQ(IsValidDateTime(due), IsValidDateTime(c.expected)) << c.pszName;
        if (IsValidDateTime(c.expected)) {
            EXPECT_EQ(DiffSeconds(due, c.expected), 0) << c.pszName;
        }
    }

    // Once the pass of its minute has run, that minute is done: the next is tomorrow's.
    m_table = AlarmTable {};
    Alarm(3, kFreqDaily, 10, 14);
    SetNow(2026, 12, 16, 10, 14, 30);
    ASSERT_TRUE(Pass({}).bAlarmFired);
    EXPECT_EQ(DiffSeconds(NextDueMinute(m_now, Alarms(), Chimes()), DateTime {2026, 12, 17, 10, 14, 0}), 0);
}

TEST_F(AlarmTest, AlarmsOfOneMinuteAllFireInIndexOrder)
{
    Alarm(9, kFreqDaily, 7, 30);
    Alarm(2, kFreqWeekdays, 7, 30);
    Alarm(31, 6, 7, 30); // Wednesday's
    Alarm(5, kFreqDaily, 7, 31);
    Alarm(6, kFreqDaily, 7, 30, 0);
    SetNow(2026, 12, 16, 7, 30, 0);
    EXPECT_TRUE(Pass({}).bAlarmFired);
    ASSERT_EQ(m_firer.shots.size(), 3u);
    EXPECT_EQ(m_firer.shots[0].pAlarm, &Alarms()[2]);
    EXPECT_EQ(m_firer.shots[1].pAlarm, &Alarms()[9]);
    EXPECT_EQ(m_firer.shots[2].pAlarm, &Alarms()[31]);
    int nDays = 0;
    // A week later (today's 07:30 has rung and will not be the next again).
    SetNow(2026, 12, 23, 7, 0, 0);
    EXPECT_EQ(FindNextAlarm(Instant {m_now}, Alarms(), nDays), 2) << "the lower index wins a tie";
    EXPECT_EQ(nDays, 0);
}

// --- next-alarm search

TEST_F(AlarmTest, NextAlarmWorkedExamples)
{
    int nDays = 0;
    EXPECT_EQ(FindNextAlarm(Instant {m_now}, Alarms(), nDays), -1);
    EXPECT_EQ(nDays, -1);

    Alarm(5, kFreqDaily, 7, 30);
    const struct { int h, m, s, nIndex, nDays; } daily[] = {
        {7, 29, 59, 5, 0}, {7, 30, 0, -1, -1}, {7, 30, 1, 5, 1}, {23, 59, 59, 5, 1}, {0, 0, 0, 5, 0},
    };
    for (const auto& c : daily) {
        SetNow(2026, 12, 16, c.h, c.m, c.s);
        EXPECT_EQ(FindNextAlarm(Instant {m_now}, Alarms(), nDays), c.nIndex) << c.h << ':' << c.m << ':' << c.s;
        EXPECT_EQ(nDays, c.nDays) << c.h << ':' << c.m << ':' << c.s;
    }

    Alarm(5, 4, 8, 0); // Monday's, searched for on Monday 2026-12-14 at 09:00
    SetNow(2026, 12, 14, 9, 0, 0);
    EXPECT_EQ(FindNextAlarm(Instant {m_now}, Alarms(), nDays), 5);
    EXPECT_EQ(nDays, 7);
    Alarm(5, kFreqWeekdays, 8, 0); // Weekday's, on Friday 2026-12-18 at 09:00
    SetNow(2026, 12, 18, 9, 0, 0);
    EXPECT_EQ(FindNextAlarm(Instant {m_now}, Alarms(), nDays), 5);
    EXPECT_EQ(nDays, 3);
}

TEST_F(AlarmTest, NextAlarmIgnoresPastAndInvalidOneTimeAlarms)
{
    SetNow(2026, 12, 16, 10, 0, 0);
    OneTime(0, 2026, 2, 31, 7, 0);
    OneTime(1, 2026, 12, 16, 10, 0); // exactly now
    OneTime(2, 1999, 12, 24, 18, 0);
    OneTime(3, 10000, 1, 1, 0, 0);
    int nDays = 0;
    EXPECT_EQ(FindNextAlarm(Instant {m_now}, Alarms(), nDays), -1);
    EXPECT_EQ(nDays, -1);
    OneTime(4, 2028, 2, 29, 12, 0);
    EXPECT_EQ(FindNextAlarm(Instant {m_now}, Alarms(), nDays), 4);
    EXPECT_EQ(nDays, OracleDaysBetween({2026, 12, 16}, {2028, 2, 29}));
}

TEST_F(AlarmTest, NextAlarmNeverOverflowsOnUnknownCodes)
{
    SetNow(2026, 12, 16, 10, 0, 0);
    for (const int nCode : {INT_MAX, INT_MIN, INT_MAX - 1, 100000000, -100000000, -4, 10}) {
        CAlarm& alarm = Alarm(0, nCode, 8, 0);
        alarm.Frequency = nCode; // as if set without the load rules
        int nDays = 0;
        const int nIndex = FindNextAlarm(Instant {m_now}, Alarms(), nDays);
        // A code just past Saturday forms an occurrence a few days ahead; one
        // before Sunday stays in the past after adding a week; far ones fall
        // off the calendar.
        if (nCode == 10) {
            EXPECT_EQ(nIndex, 0) << nCode;
        } else {
            EXPECT_EQ(nIndex, -1) << nCode;
            EXPECT_EQ(nDays, -1) << nCode;
        }
    }
    // At the calendar's end there is no tomorrow.
    Alarm(0, kFreqDaily, 8, 0);
    SetNow(9999, 12, 31, 10, 0, 0);
    int nDays = 0;
    EXPECT_EQ(FindNextAlarm(Instant {m_now}, Alarms(), nDays), -1);
}

namespace {

// The occurrence the search must find for one entry, by walking the days
// from today: the first matching minute at or after now; none when it is
// exactly now (no positive distance) or there is none within a week.
struct Occurrence
{
    bool bFound = false;
    long long nSecondsAway = 0;
    int nDays = 0;
};

Occurrence OracleOccurrence(const CAlarm& alarm, Date today, int h, int m, int s)
{
    Occurrence result;
    const long long nNow = (h * 60LL + m) * 60 + s;
    if (alarm.Frequency == kFreqOneTime) {
        if (!OracleValid(alarm.Year, alarm.Month, alarm.Day))
            return result;
        const int nDays = OracleDaysBetween(today, {alarm.Year, alarm.Month, alarm.Day});
        const long long nAway = nDays * 86400LL + (alarm.Hour * 60LL + alarm.Minute) * 60 - nNow;
        if (nAway > 0)
            result = {true, nAway, nDays};
        return result;
    }
    Date day = today;
    for (int k = 0; k <= 8; ++k, day = OracleNextDay(day)) {
        const int wd = OracleDayOfWeek(day.y, day.m, day.d);
        const bool bMatch = alarm.Frequency == kFreqDaily || (alarm.Frequency == kFreqWeekdays && wd >= Mon && wd <= Fri)
                         || (alarm.Frequency >= 3 && alarm.Frequency <= 9 && wd == alarm.Frequency - 2);
        const long long nAway = k * 86400LL + (alarm.Hour * 60LL + alarm.Minute) * 60 - nNow;
        if (!bMatch || nAway < 0)
            continue;
        if (nAway > 0)
            result = {true, nAway, k};
        return result;
    }
    return result;
}

} // namespace

// Random alarm tables searched from instants around month ends, the year's
// end and 29 February 2028, compared with the day walk above.
TEST_F(AlarmTest, NextAlarmAgreesWithADayWalkAcrossCalendarBoundaries)
{
    const Date days[] = {
        {2026, 12, 31}, {2027, 1, 1}, {2027, 2, 28}, {2027, 3, 1}, {2028, 2, 26}, {2028, 2, 27}, {2028, 2, 28},
        {2028, 2, 29}, {2028, 3, 1}, {2028, 12, 31}, {2026, 4, 30}, {2026, 6, 30}, {2100, 2, 28}, {2000, 2, 28},
        {2026, 12, 19}, {2026, 12, 20}, {2026, 12, 18},
    };
    const int times[][3] = {{0, 0, 0}, {7, 29, 59}, {7, 30, 0}, {7, 30, 1}, {12, 0, 0}, {23, 59, 59}, {23, 59, 0}};
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<int> code(1, 9), hour(0, 23), minute(0, 59), pick(0, 3), offset(-2, 5), count(1, 32);
    for (int round = 0; round < 40; ++round) {
        for (CAlarm& alarm : Alarms())
            alarm = CAlarm();
        const int nEntries = count(rng);
        for (int n = 0; n < nEntries; ++n) {
            const int i = static_cast<int>(rng() % 32);
            // Times bunch on a few values so that ties and "exactly now" happen.
            const int h = pick(rng) == 0 ? 7 : hour(rng);
            const int m = pick(rng) == 0 ? 30 : pick(rng) == 0 ? 0 : minute(rng);
            Alarm(i, code(rng), h, m, pick(rng) == 0 ? 0 : 1);
        }
        for (const Date& today : days) {
            // A one-time alarm near this day, sometimes on a date that does not exist.
            CAlarm& oneTime = OneTime(static_cast<int>(rng() % 32), today.y, today.m, 1, hour(rng), minute(rng));
            Date when = today;
            for (int k = offset(rng); k > 0; --k)
                when = OracleNextDay(when);
            oneTime.Year = static_cast<std::uint16_t>(when.y);
            oneTime.Month = static_cast<std::uint16_t>(when.m);
            oneTime.Day = static_cast<std::uint16_t>(pick(rng) == 0 ? 30 + pick(rng) % 2 : when.d);
            for (const auto& t : times) {
                SetNow(today.y, today.m, today.d, t[0], t[1], t[2]);
                int nExpected = -1;
                Occurrence best;
                for (int i = 0; i < 32; ++i) {
                    const CAlarm& alarm = Alarms()[static_cast<std::size_t>(i)];
                    if (alarm.Enabled == 0)
                        continue;
                    const Occurrence o = OracleOccurrence(alarm, today, t[0], t[1], t[2]);
                    if (o.bFound && (nExpected < 0 || o.nSecondsAway < best.nSecondsAway)) {
                        nExpected = i;
                        best = o;
                    }
                }
                int nDays = 0;
                ASSERT_EQ(FindNextAlarm(Instant {m_now}, Alarms(), nDays), nExpected)
                    << "round " << round << " at " << today.y << '-' << today.m << '-' << today.d << ' ' << t[0] << ':' << t[1] << ':' << t[2];
                ASSERT_EQ(nDays, nExpected < 0 ? -1 : best.nDays)
                    << "round " << round << " at " << today.y << '-' << today.m << '-' << today.d << ' ' << t[0] << ':' << t[1] << ':' << t[2];
            }
        }
    }
}

// --- list lines and names

// The line as the list draws it, and in words as a screen reader says it.
TEST_F(AlarmTest, ListLines)
{
    struct Case
    {
        int nEnabled, nCode, h, mi, y, mo, d;
        const char* pszReminder;
        int nUnused;
        const char* pszLine;
        const char* pszSpoken;
    };
    const Case cases[] = {
        {1, kFreqDaily, 7, 5, 1900, 1, 1, "Tea", 0, "E | Tea - Daily 07:05", "Tea, Daily 07:05, on"},
        {1, kFreqOneTime, 18, 0, 1999, 12, 24, "", 0, "E | 18:00 12/24/1999", "18:00 12/24/1999, on"},
        {1, kFreqOneTime, 0, 0, 5, 2, 31, "Rent", 0, "E | Rent - 00:00 02/31/0005", "Rent, 00:00 02/31/0005, on"},
        {0, kFreqDaily, 7, 5, 1900, 1, 1, "", 0, "  | ", "empty"},
        {0, kFreqDaily, 7, 5, 1900, 1, 1, "Tea", 0, "  | Tea", "Tea, off"},
        // Any non-zero is on, as it rings.
        {2, kFreqDaily, 7, 5, 1900, 1, 1, "Tea", 0, "E | Tea - Daily 07:05", "Tea, Daily 07:05, on"},
        {1, kFreqWeekdays, 6, 45, 1900, 1, 1, "", 0, "E | Weekday's 06:45", "Weekday's 06:45, on"},
        {1, 3, 9, 0, 1900, 1, 1, "", 0, "E | Sunday's 09:00", "Sunday's 09:00, on"},
        {1, 9, 23, 59, 1900, 1, 1, "", 0, "E | Saturday's 23:59", "Saturday's 23:59, on"},
        {1, kFreqHourlyChime, 0, 0, 1900, 1, 1, "", 0, "E | Hourly Chime 00:00", "Hourly Chime 00:00, on"},
        {1, kFreqQuarterChime, 0, 0, 1900, 1, 1, "", 0, "E | Quarter Chime 00:00", "Quarter Chime 00:00, on"},
        {1, 42, 7, 5, 1900, 1, 1, "", 0, "E |  07:05", " 07:05, on"},        // an unknown code has no name
        {1, kFreqDaily, 7, 5, 1900, 1, 1, "お茶", 0, "E | お茶 - Daily 07:05", "お茶, Daily 07:05, on"},
        {1, kFreqDaily, 7, 5, 1900, 1, 1, "100%", 0, "E | 100% - Daily 07:05", "100%, Daily 07:05, on"},
    };
    for (const Case& c : cases) {
        CAlarm& alarm = OneTime(0, c.y, c.mo, c.d, c.h, c.mi);
        alarm.Frequency = c.nCode;
        alarm.Enabled = c.nEnabled != 0;
        alarm.Reminder = c.pszReminder;
        std::string line = "old";
        alarm.FormatLine(line);
        EXPECT_EQ(line, c.pszLine);
        EXPECT_EQ(alarm.SpokenLine(), c.pszSpoken);
    }
}

TEST(AlarmNames, FrequencyNamesAreBoundsChecked)
{
    const char* const kNames[] = {"Quarter Chime", "Half Chime", "Hourly Chime", "One-Time", "Daily", "Weekday's",
                                  "Sunday's", "Monday's", "Tuesday's", "Wednesday's", "Thursday's", "Friday's",
                                  "Saturday's"};
    for (int nCode = -3; nCode <= 9; ++nCode)
        EXPECT_EQ(FrequencyName(nCode), kNames[nCode + 3]);
    // The Japanese table is kept beside the English one.
    EXPECT_EQ(FrequencyName(kFreqDaily, kLanguageJapanese), "毎日");
    for (const int nCode : {-4, 10, 17, 997, -10003, INT_MIN, INT_MAX})
        EXPECT_TRUE(FrequencyName(nCode).empty()) << nCode;
}
