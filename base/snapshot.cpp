// snapshot.cpp - the clock snapshot.
#include "base/snapshot.h"

#include "base/clocksource.h"

#include <algorithm>

// Pairs each wall clock reading with a tick count, so that the milliseconds since then come from
// ticks alone.
void ClockSnapshot::Update()
{
    const LocalTime now = ReadLocalClock();
    SetReading(now, ReadTickCount(), ReadRealTimeMs());
}

void ClockSnapshot::SetReading(const LocalTime& reading, std::uint32_t nTick, std::int64_t nRealMs)
{
    m_nReadingMillisecond = reading.nMillisecond;
    m_nReadingTick = nTick;
    m_nRealMs = nRealMs;
    m_nUtcOffset = reading.nUtcOffset;
    m_now = DateTime {reading.nYear, reading.nMonth, reading.nDay, reading.nHour, reading.nMinute, reading.nSecond};
}

int ClockSnapshot::MillisecondSinceReading() const
{
    // Unsigned subtraction stays right when the tick count wraps past 32 bits.
    const std::uint32_t nSince = ReadTickCount() - m_nReadingTick;
    // The 1000 test keeps a huge difference out of the cast; 990 plus 30 gives 999.
    return nSince >= 1000u ? 999 : std::min(999, m_nReadingMillisecond + static_cast<int>(nSince));
}
