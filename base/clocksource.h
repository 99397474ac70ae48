// clocksource.h - the one place that reads the wall clock and the monotonic clock.
#pragma once

#include "base/calendar.h"

#include <cstdint>
#include <optional>

// A local calendar time to the second, as read from the clock at one instant.
struct LocalTime
{
    int nYear = 0;
    int nMonth = 0;     // 1-12
    int nDay = 0;       // 1-31
    int nHour = 0;      // 0-23
    int nMinute = 0;
    int nSecond = 0;
    int nDayOfWeek = 0; // 1 = Sunday .. 7 = Saturday
    int nMillisecond = 0; // 0-999 into the second
    int nUtcOffset = 0;   // seconds east of UTC at that instant (daylight saving included)
};

// The reading as a moment on the time line.
inline Instant InstantOf(const LocalTime& reading)
{
    return Instant {DateTime {reading.nYear, reading.nMonth, reading.nDay, reading.nHour, reading.nMinute,
                              reading.nSecond},
                    reading.nUtcOffset};
}

// Reads the current local time once, in the system's time zone of this moment:
// a zone changed while the program runs counts from the next reading on.
LocalTime ReadLocalClock();

// The local time of a moment given as seconds since the epoch (and the
// milliseconds into that second), converted as ReadLocalClock converts the clock.
LocalTime LocalTimeAt(std::int64_t nEpochSeconds, int nMillisecond = 0);

// Seconds since the epoch of a local time in the system's time zone of this
// moment; a time that a daylight-saving change skips counts as after it.
// Nothing for an invalid date-time.
std::optional<std::int64_t> EpochOfLocalTime(const DateTime& local);

// A moment (seconds since the epoch) as the wall clock of the system's time
// zone of this moment reads it: its local time with that moment's offset.
Instant LocalInstantAt(std::int64_t nEpochSeconds);
// The same moment as the wall clock of the system's time zone reads it (an
// invalid instant stays invalid).
Instant InSystemZone(const Instant& when);

// Milliseconds from a monotonic clock, wrapping like a 32-bit tick count.
std::uint32_t ReadTickCount();

// Milliseconds of real time from a fixed moment (the system's start): a clock
// that nobody sets and that counts a suspend (CLOCK_BOOTTIME). Held against
// the wall clock it tells a setting of the wall clock from time that passed.
std::int64_t ReadRealTimeMs();

// Tests replace the clocks; passing nullptr restores the real ones.
using LocalClockFn = LocalTime (*)();
using TickCountFn = std::uint32_t (*)();
using RealTimeFn = std::int64_t (*)();
void SetLocalClock(LocalClockFn fn);
void SetTickCount(TickCountFn fn);
void SetRealTimeClock(RealTimeFn fn);
