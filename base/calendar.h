// calendar.h - local calendar date-times for the alarm rules: proleptic
// Gregorian, no time zones, no daylight saving.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct DateTime
{
    int nYear = 0;
    int nMonth = 0;  // 1-12
    int nDay = 0;    // 1-31
    int nHour = 0;   // 0-23
    int nMinute = 0; // 0-59
    int nSecond = 0; // 0-59
};

// A real calendar date with a real time of day, in a year up to 9999.
bool IsValidDateTime(const DateTime& dt);

// dt moved by nDays calendar days (either sign), same time of day. An invalid
// dt, or a result outside the calendar's years, gives an invalid date-time.
DateTime AddDays(const DateTime& dt, std::int64_t nDays);

// dt moved by nMinutes minutes (either sign) on the wall clock, the seconds
// kept. An invalid dt, or a result outside the calendar's years, gives an
// invalid date-time.
DateTime AddMinutes(const DateTime& dt, std::int64_t nMinutes);

// a - b in seconds; zero when either side is invalid.
std::int64_t DiffSeconds(const DateTime& a, const DateTime& b);

// Whether a lies before b (a - b negative).
inline bool IsEarlier(const DateTime& a, const DateTime& b) { return DiffSeconds(a, b) < 0; }

// A moment on the time line as a wall clock read it: the local date-time and
// that moment's offset from UTC in seconds (east positive: +3600 for CET).
// Two readings in different offsets (either side of a daylight-saving change,
// or in two zones) compare by the real time between them.
struct Instant
{
    DateTime local;
    int nUtcOffset = 0;
};

// A valid local date-time with an offset of at most 18 hours either way.
bool IsValidInstant(const Instant& when);

// Seconds since 1970-01-01 00:00 UTC; zero for an invalid instant.
std::int64_t UtcSeconds(const Instant& when);

// The instant nUtcSeconds (since 1970-01-01 00:00 UTC) as read in the given offset.
Instant InstantAtUtc(std::int64_t nUtcSeconds, int nUtcOffset);

// a - b in seconds of real time; zero when either side is invalid.
std::int64_t DiffSeconds(const Instant& a, const Instant& b);

// nSeconds later (either sign), read in the same offset; invalid when when is,
// or when the result leaves the calendar.
Instant AddSeconds(const Instant& when, std::int64_t nSeconds);

// 1 = Sunday .. 7 = Saturday; 0 for an invalid date-time.
int DayOfWeek(const DateTime& dt);

// Calendar days from the date of a to the date of b (times of day play no
// part); zero when either side is invalid.
std::int64_t CalendarDaysBetween(const DateTime& a, const DateTime& b);

// English day names, Sunday first; day of the week d (1 = Sunday) is entry d - 1.
inline constexpr std::array<std::string_view, 7> g_aDayName = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
