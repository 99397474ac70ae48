// test_calendar.cpp - date-time validity, day arithmetic, differences and days
// of the week, checked against worked dates and an independent day-by-day walk.
#include "base/calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace {

// The test's own calendar, written the long way round so that it shares
// nothing with the program's: a month table, the leap rule and Sakamoto's
// day-of-the-week formula.
bool OracleLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table as m - 1 without a check.
int OracleMonthLength(int y, int m)
{
    static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && OracleLeap(y) ? 29 : kLengths[m - 1];
}

// Worked through for 2026-12-16: 2026 + 506 - 20 + 5 + 4 + 16 = 2537, which leaves 3 when divided
// by 7, and adding 1 gives 4, Wednesday.
int OracleDayOfWeek(int y, int m, int d) // 1 = Sunday
{
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count towards the year before, so that a leap day shifts only the dates
    // after it. 2000-01-01 is reckoned with 1999 and gives 7, Saturday.
    if (m < 3)
        y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7 + 1;
}

// Advances the caller's three variables in place and expects them to hold a real date. From
// 2026-12-31 the day becomes 32, which exceeds 31, so it resets to 1; the month becomes 13, resets
// to 1 and carries into 2027.
void OracleNextDay(int& y, int& m, int& d)
{
    if (++d > OracleMonthLength(y, m)) {
        d = 1;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
}

} // namespace

// Each field is tried just outside its range, and the year also at both ends of int, so the check
// must reject extreme values without relying on them being plausible. The last year accepted is
// 9999.
TEST(Calendar, Validity)
{
    const struct { DateTime dt; bool valid; } cases[] = {
        {{2028, 2, 29, 0, 0, 0}, true},
        {{2027, 2, 29, 0, 0, 0}, false},
        {{2100, 2, 29, 0, 0, 0}, false},   // a century is no leap year...
        {{2000, 2, 29, 0, 0, 0}, true},    // ...unless divisible by 400
        {{2026, 4, 31, 0, 0, 0}, false},
        {{2026, 2, 31, 7, 30, 0}, false},
        {{2026, 12, 31, 23, 59, 59}, true},
        {{9999, 12, 31, 23, 59, 59}, true},
        {{10000, 1, 1, 0, 0, 0}, false},
        {{65535, 1, 1, 0, 0, 0}, false},
        {{1900, 1, 1, 0, 0, 0}, true},
        {{2026, 0, 1, 0, 0, 0}, false},
        {{2026, 13, 1, 0, 0, 0}, false},
        {{2026, 1, 0, 0, 0, 0}, false},
        {{2026, 1, 1, 24, 0, 0}, false},
        {{2026, 1, 1, 0, 60, 0}, false},
        {{2026, 1, 1, 0, 0, 60}, false},
        {{2026, 1, 1, -1, 0, 0}, false},
        {{std::numeric_limits<int>::max(), 1, 1, 0, 0, 0}, false},
        {{std::numeric_limits<int>::min(), 1, 1, 0, 0, 0}, false},
        {{0, 0, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidDateTime(c.dt), c.valid)
            << c.dt.nYear << '-' << c.dt.nMonth << '-' << c.dt.nDay << ' ' << c.dt.nHour << ':' << c.dt.nMinute << ':' << c.dt.nSecond;
}

// The steps cross month ends, year ends and leap days in both directions. 2026-01-31 plus 30 lands
// on 2 March, because 28 days reach 28 February and two remain.
TEST(Calendar, AddDaysKeepsTheTimeOfDay)
{
    const struct { DateTime from; std::int64_t nDays; DateTime to; } cases[] = {
        {{2026, 12, 31, 7, 30, 15}, 1, {2027, 1, 1, 7, 30, 15}},
        {{2027, 1, 1, 7, 30, 0}, -1, {2026, 12, 31, 7, 30, 0}},
        {{2028, 2, 28, 0, 0, 0}, 1, {2028, 2, 29, 0, 0, 0}},
        {{2028, 2, 29, 23, 59, 59}, 1, {2028, 3, 1, 23, 59, 59}},
        {{2027, 2, 28, 12, 0, 0}, 1, {2027, 3, 1, 12, 0, 0}},
        {{2100, 2, 28, 12, 0, 0}, 1, {2100, 3, 1, 12, 0, 0}},
        {{2026, 1, 31, 8, 0, 0}, 30, {2026, 3, 2, 8, 0, 0}},
        {{2026, 12, 16, 10, 0, 0}, 0, {2026, 12, 16, 10, 0, 0}},
        {{2026, 12, 16, 10, 0, 0}, 365, {2027, 12, 16, 10, 0, 0}},
        {{2028, 1, 1, 0, 0, 0}, 366, {2029, 1, 1, 0, 0, 0}},
        {{9999, 12, 30, 1, 2, 3}, 1, {9999, 12, 31, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        const DateTime r = AddDays(c.from, c.nDays);
        // The extra parentheses around each array are required: the preprocessor would otherwise
        // split the macro's arguments at the commas inside the braces.
        EXPECT_EQ((std::array {r.nYear, r.nMonth, r.nDay, r.nHour, r.nMinute, r.nSecond}),
                  (std::array {c.to.nYear, c.to.nMonth, c.to.nDay, c.to.nHour, c.to.nMinute, c.to.nSecond}))
            << c.from.nYear << '-' << c.from.nMonth << '-' << c.from.nDay << " + " << c.nDays;
    }
}

TEST(Calendar, AddDaysOffTheCalendarGivesAnInvalidDate)
{
    // The 64-bit extremes would overflow if simply added to a day number, so the count has to be
    // bounded first. The smallest, 100,000,000 days, is over 270,000 years and fits in an int, yet
    // still runs far past 9999.
    const std::int64_t counts[] = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                                   std::int64_t {std::numeric_limits<int>::max()}, 100'000'000};
    for (const std::int64_t n : counts)
        EXPECT_FALSE(IsValidDateTime(AddDays({2026, 12, 16, 10, 0, 0}, n))) << n;
    // One day past the last valid date must fail; the table above shows that 9999-12-31 itself can
    // be reached.
    EXPECT_FALSE(IsValidDateTime(AddDays({9999, 12, 31, 0, 0, 0}, 1)));
    // An impossible starting date is not normalised into March before the day is added.
    EXPECT_FALSE(IsValidDateTime(AddDays({2026, 2, 31, 0, 0, 0}, 1)));
}

// The result is the first argument minus the second. Zero therefore has two meanings, equal times
// or an invalid side, and a caller that must tell them apart has to check validity itself.
TEST(Calendar, DifferencesAreSignedAndZeroForAnInvalidSide)
{
    const struct { DateTime a, b; std::int64_t nSeconds; } cases[] = {
        {{2026, 12, 16, 10, 0, 1}, {2026, 12, 16, 10, 0, 0}, 1},
        {{2026, 12, 16, 10, 0, 0}, {2026, 12, 16, 10, 0, 1}, -1},
        {{2027, 1, 1, 0, 0, 0}, {2026, 12, 31, 23, 59, 59}, 1},
        {{2028, 3, 1, 0, 0, 0}, {2028, 2, 28, 0, 0, 0}, 2 * 86400},
        {{2027, 3, 1, 0, 0, 0}, {2027, 2, 28, 0, 0, 0}, 86400},
        {{1900, 1, 1, 0, 0, 0}, {1900, 1, 1, 0, 0, 0}, 0},
        {{2026, 2, 31, 0, 0, 0}, {2026, 1, 1, 0, 0, 0}, 0},
        {{2026, 1, 1, 0, 0, 0}, {2026, 2, 31, 0, 0, 0}, 0},
        {{10000, 1, 1, 0, 0, 0}, {2026, 1, 1, 0, 0, 0}, 0},
        {{2026, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiffSeconds(c.a, c.b), c.nSeconds) << c.a.nYear << '-' << c.a.nMonth << '-' << c.a.nDay;
    EXPECT_TRUE(IsEarlier({2026, 12, 16, 7, 29, 0}, {2026, 12, 16, 7, 29, 1}));
    // The comparison is strict, so equal times are not earlier.
    EXPECT_FALSE(IsEarlier({2026, 12, 16, 7, 29, 1}, {2026, 12, 16, 7, 29, 1}));
    // Compared field by field, 31 February would come before December; being invalid, it must not
    // count as earlier.
    EXPECT_FALSE(IsEarlier({2026, 2, 31, 0, 0, 0}, {2026, 12, 16, 0, 0, 0}));
}

// Days run from 1 for Sunday to 7 for Saturday, which leaves 0 free to mean that the date is
// invalid.
TEST(Calendar, DayOfWeekOfKnownDates)
{
    const struct { DateTime dt; int nDay; } cases[] = {
        {{2026, 12, 13, 0, 0, 0}, 1}, // Sunday
        {{2026, 12, 16, 23, 59, 59}, 4}, // Wednesday
        {{2000, 1, 1, 0, 0, 0}, 7},   // Saturday
        {{1970, 1, 1, 0, 0, 0}, 5},   // Thursday
        {{2028, 2, 29, 0, 0, 0}, 3},  // Tuesday
        {{1900, 1, 1, 0, 0, 0}, 2},   // Monday
        {{2026, 2, 30, 0, 0, 0}, 0},  // no date at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayOfWeek(c.dt), c.nDay) << c.dt.nYear << '-' << c.dt.nMonth << '-' << c.dt.nDay;
}

// The arguments run from start to end, so a later second date gives a positive count, the reverse
// of DiffSeconds. One second across midnight counts as 1, while almost 24 hours within one date
// count as 0.
TEST(Calendar, CalendarDaysIgnoreTheTimeOfDay)
{
    EXPECT_EQ(CalendarDaysBetween({2026, 12, 16, 23, 59, 59}, {2026, 12, 17, 0, 0, 0}), 1);
    EXPECT_EQ(CalendarDaysBetween({2026, 12, 16, 0, 0, 0}, {2026, 12, 16, 23, 59, 59}), 0);
    EXPECT_EQ(CalendarDaysBetween({2026, 12, 31, 12, 0, 0}, {2027, 1, 1, 11, 0, 0}), 1);
    EXPECT_EQ(CalendarDaysBetween({2028, 2, 28, 0, 0, 0}, {2028, 3, 1, 0, 0, 0}), 2);
    EXPECT_EQ(CalendarDaysBetween({2027, 1, 1, 0, 0, 0}, {2026, 12, 31, 0, 0, 0}), -1);
    EXPECT_EQ(CalendarDaysBetween({2026, 2, 31, 0, 0, 0}, {2026, 3, 1, 0, 0, 0}), 0);
}

// Every day from 1899 to 2101 against the test's own calendar: the next day,
// the day of the week, the one-day difference and the running day count.
TEST(Calendar, AgreesWithADayByDayWalk)
{
    // Starting in 1899 takes the walk through 1900 and 2100, which have no leap day, and 2000,
    // which has one.
    int y = 1899, m = 1, d = 1;
    const DateTime first {y, m, d, 6, 45, 30};
    std::int64_t nWalked = 0;
    while (y < 2102) {
        const DateTime today {y, m, d, 6, 45, 30};
        // The checks in this loop are ASSERTs so that the first mismatch ends the test; otherwise
        // one wrong day could repeat its failure over some 74,000 steps.
        ASSERT_TRUE(IsValidDateTime(today));
        ASSERT_EQ(DayOfWeek(today), OracleDayOfWeek(y, m, d)) << y << '-' << m << '-' << d;
        // The day after the month's last one must be rejected, which pins the length of every
        // month in the walk.
        ASSERT_FALSE(IsValidDateTime({y, m, OracleMonthLength(y, m) + 1, 0, 0, 0})) << y << '-' << m;
        // From here y, m and d hold tomorrow while today keeps the old date, so the checks on
        // today's own fields have to come before this step.
        OracleNextDay(y, m, d);
        ++nWalked;
        const DateTime next = AddDays(today, 1);
        ASSERT_EQ((std::array {next.nYear, next.nMonth, next.nDay}), (std::array {y, m, d}));
        ASSERT_EQ(DiffSeconds(next, today), 86400);
        // Measuring from the fixed first day exposes an error that builds up over the years, which
        // the one-day difference alone could miss.
        ASSERT_EQ(CalendarDaysBetween(first, next), nWalked);
        ASSERT_EQ(CalendarDaysBetween(next, first), -nWalked);
    }
}

// Moments on the time line: readings in two offsets compare by the real time
// between them; nothing is read from the system's zone.
TEST(Calendar, InstantsCompareByRealTimeWhateverTheirOffsets)
{
    // This reading is 00:55 UTC and the next one 01:05 UTC, although its local clock shows an
    // earlier time. Comparing local fields alone would put them in the wrong order.
    const Instant cest {DateTime {2027, 10, 31, 2, 55, 0}, 7200};
    const Instant cet {DateTime {2027, 10, 31, 2, 5, 0}, 3600};
    EXPECT_EQ(UtcSeconds(Instant {DateTime {1970, 1, 1, 0, 0, 0}}), 0);
    EXPECT_EQ(UtcSeconds(cest), 1824944100);
    EXPECT_EQ(DiffSeconds(cet, cest), 600) << "02:05 CET is ten minutes after 02:55 CEST";
    EXPECT_EQ(DiffSeconds(cest, cet), -600);

    // Ten minutes on, the local reading is 03:05 at the unchanged offset of 7200; the same moment
    // read at 3600 is 02:05, which the conversion below confirms.
    const Instant later = AddSeconds(cest, 600);
    EXPECT_EQ(later.nUtcOffset, 7200) << "read in the same offset";
    EXPECT_EQ(DiffSeconds(later, cet), 0);
    const Instant inCet = InstantAtUtc(UtcSeconds(later), 3600);
    EXPECT_EQ(inCet.local.nHour, 2);
    EXPECT_EQ(inCet.local.nMinute, 5);
    // Fifteen seconds past midnight: the carry has to run through minute, hour, day, month and
    // year of the local reading.
    EXPECT_EQ(AddSeconds(Instant {DateTime {2026, 12, 31, 23, 59, 30}, -3600}, 45).local.nYear, 2027);

    // An invalid side, an offset beyond 18 hours or a result off the calendar
    // gives no moment.
    EXPECT_FALSE(IsValidInstant(Instant {}));
    // The limit is inclusive, so exactly 18 hours passes, here on the negative side, and one
    // second more fails.
    EXPECT_FALSE(IsValidInstant(Instant {DateTime {2026, 12, 16, 7, 40, 0}, 18 * 3600 + 1}));
    EXPECT_TRUE(IsValidInstant(Instant {DateTime {2026, 12, 16, 7, 40, 0}, -18 * 3600}));
    EXPECT_EQ(DiffSeconds(Instant {}, cest), 0);
    EXPECT_FALSE(IsValidInstant(AddSeconds(Instant {DateTime {9999, 12, 31, 23, 59, 59}}, 1)));
    // 2 to the power of 60 seconds fits in 64 bits but is billions of years, so the range must be
    // checked before the sum is turned into a date.
    EXPECT_FALSE(IsValidInstant(AddSeconds(cest, std::int64_t {1} << 60)));
    // The UTC second is valid here; the 19-hour offset alone makes the result invalid.
    EXPECT_FALSE(IsValidInstant(InstantAtUtc(0, 19 * 3600)));
}
