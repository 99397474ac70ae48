// snapshot.cpp - the clock snapshot.
#include "app/core/snapshot.h"

#include "app/core/clocksource.h"

#include <algorithm>
#include <cstdint>

namespace {
// The reading behind the snapshot: its millisecond and the tick count then.
int s_nReadingMillisecond = 0;
std::uint32_t s_nReadingTick = 0;
} // namespace

int g_nYear = 0;
int g_nMonth = 0;
int g_nDay = 0;
int g_nHour = 0;
int g_nMinute = 0;
int g_nSecond = 0;

void UpdateClockSnapshot()
{
    // One reading fills all six values, so they cannot mix two moments, such as the old date with
    // the new hour at midnight.
    const LocalTime now = ReadLocalClock();
    s_nReadingMillisecond = now.nMillisecond;
    s_nReadingTick = ReadTickCount();
    g_nHour = now.nHour;
    g_nMinute = now.nMinute;
    g_nSecond = now.nSecond;
    g_nMonth = now.nMonth;
    g_nDay = now.nDay;
    g_nYear = now.nYear;
}

DateTime SnapshotNow() { return DateTime {g_nYear, g_nMonth, g_nDay, g_nHour, g_nMinute, g_nSecond}; }

int MillisecondSinceSnapshot()
{
    // Unsigned subtraction survives the tick count's wrap: from 4294967290 to 4 gives 10.
    const std::uint32_t nSince = ReadTickCount() - s_nReadingTick;
    // Read at millisecond 400, 250 ticks later gives 650, and 700 later is capped at 999.
    return nSince >= 1000u ? 999 : std::min(999, s_nReadingMillisecond + static_cast<int>(nSince));
}
