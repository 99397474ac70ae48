// calendar.cpp - date-time arithmetic on std::chrono's civil calendar.
#include "base/calendar.h"

#include <chrono>

namespace {

using namespace std::chrono;

// The years the program's calendar knows. The lower bound is where
// std::chrono::year stops; the upper one is the calendar's own limit.
constexpr int kMinYear = -32767;
constexpr int kMaxYear = 9999;

bool IsValidDate(int nYear, int nMonth, int nDay)
{
    if (nYear < kMinYear || nYear > kMaxYear || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31)
        return false;
    return year_month_day {year {nYear}, month {static_cast<unsigned>(nMonth)}, day {static_cast<unsigned>(nDay)}}.ok();
}

sys_days Days(const DateTime& dt)
{
    return sys_days {year {dt.nYear} / month {static_cast<unsigned>(dt.nMonth)} / day {static_cast<unsigned>(dt.nDay)}};
}

std::int64_t Seconds(const DateTime& dt)
{
    const auto since = Days(dt).time_since_epoch() + hours {dt.nHour} + minutes {dt.nMinute} + seconds {dt.nSecond};
    return duration_cast<seconds>(since).count();
}

// The date-time nSeconds after 1970-01-01 00:00 (either sign); invalid outside
// the calendar's years.
DateTime AtSeconds(std::int64_t nSeconds)
{
    // Bound before any arithmetic: the calendar spans fewer seconds than this.
    constexpr std::int64_t kSpan = std::int64_t {16'000'000} * 86400;
    if (nSeconds < -kSpan || nSeconds > kSpan)
        return DateTime {};
    const sys_seconds when {seconds {nSeconds}};
    const sys_days date = floor<days>(when);
    const year_month_day ymd {date};
    if (static_cast<int>(ymd.year()) < kMinYear || static_cast<int>(ymd.year()) > kMaxYear)
        return DateTime {};
    const hh_mm_ss time {when - date};
    return DateTime {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
                     static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

// Real offsets lie within 14 hours of UTC; 18 is what ISO 8601 readers take.
constexpr int kLargestOffset = 18 * 3600;

} // namespace

bool IsValidDateTime(const DateTime& dt)
{
    return IsValidDate(dt.nYear, dt.nMonth, dt.nDay) && dt.nHour >= 0 && dt.nHour <= 23 && dt.nMinute >= 0
        && dt.nMinute <= 59 && dt.nSecond >= 0 && dt.nSecond <= 59;
}

DateTime AddDays(const DateTime& dt, std::int64_t nDays)
{
    if (!IsValidDateTime(dt))
        return DateTime {};
    // Bound the count before any arithmetic: the calendar spans fewer days than this.
    constexpr std::int64_t kSpan = 16'000'000;
    if (nDays < -kSpan || nDays > kSpan)
        return DateTime {};
    const sys_days target = Days(dt) + days {nDays};
    const sys_days first = sys_days {year {kMinYear} / January / 1};
    const sys_days last = sys_days {year {kMaxYear} / December / 31};
    if (target < first || target > last)
        return DateTime {};
    const year_month_day ymd {target};
    DateTime result = dt;
    result.nYear = static_cast<int>(ymd.year());
    result.nMonth = static_cast<int>(static_cast<unsigned>(ymd.month()));
    result.nDay = static_cast<int>(static_cast<unsigned>(ymd.day()));
    return result;
}

DateTime AddMinutes(const DateTime& dt, std::int64_t nMinutes)
{
    if (!IsValidDateTime(dt))
        return DateTime {};
    constexpr std::int64_t kMinutesPerDay = 24 * 60;
    const std::int64_t nOfDay = dt.nHour * 60 + dt.nMinute + nMinutes % kMinutesPerDay;
    // Whole days first (AddDays bounds them), then the minute of the day.
    const std::int64_t nCarry = nOfDay < 0 ? -1 : nOfDay / kMinutesPerDay;
    const std::int64_t nMinuteOfDay = nOfDay - nCarry * kMinutesPerDay;
    DateTime result = AddDays(dt, nMinutes / kMinutesPerDay + nCarry);
    if (!IsValidDateTime(result))
        return DateTime {};
    result.nHour = static_cast<int>(nMinuteOfDay / 60);
    result.nMinute = static_cast<int>(nMinuteOfDay % 60);
    return result;
}

std::int64_t DiffSeconds(const DateTime& a, const DateTime& b)
{
    if (!IsValidDateTime(a) || !IsValidDateTime(b))
        return 0;
    return Seconds(a) - Seconds(b);
}

int DayOfWeek(const DateTime& dt)
{
    if (!IsValidDateTime(dt))
        return 0;
    return static_cast<int>(weekday {Days(dt)}.c_encoding()) + 1;
}

std::int64_t CalendarDaysBetween(const DateTime& a, const DateTime& b)
{
    if (!IsValidDateTime(a) || !IsValidDateTime(b))
        return 0;
    return (Days(b) - Days(a)).count();
}

bool IsValidInstant(const Instant& when)
{
    return IsValidDateTime(when.local) && when.nUtcOffset >= -kLargestOffset && when.nUtcOffset <= kLargestOffset;
}

std::int64_t UtcSeconds(const Instant& when)
{
    if (!IsValidInstant(when))
        return 0;
    return Seconds(when.local) - when.nUtcOffset;
}

Instant InstantAtUtc(std::int64_t nUtcSeconds, int nUtcOffset)
{
    if (nUtcOffset < -kLargestOffset || nUtcOffset > kLargestOffset)
        return Instant {};
    return Instant {AtSeconds(nUtcSeconds + nUtcOffset), nUtcOffset};
}

std::int64_t DiffSeconds(const Instant& a, const Instant& b)
{
    if (!IsValidInstant(a) || !IsValidInstant(b))
        return 0;
    return UtcSeconds(a) - UtcSeconds(b);
}

Instant AddSeconds(const Instant& when, std::int64_t nSeconds)
{
    // Far beyond the calendar either way; kept from overflowing the sum.
    constexpr std::int64_t kFar = std::int64_t {1} << 50;
    if (!IsValidInstant(when) || nSeconds < -kFar || nSeconds > kFar)
        return Instant {};
    return InstantAtUtc(UtcSeconds(when) + nSeconds, when.nUtcOffset);
}
