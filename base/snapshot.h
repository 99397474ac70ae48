// snapshot.h - the clock snapshot every time rule of the program reads.
#pragma once

#include "base/calendar.h"
#include "base/clocksource.h"

#include <cstdint>

// Local time to the second, all six values from one reading of the clock.
// Zero until the first Update().
class ClockSnapshot
{
public:
    // Reads the wall clock once (and the monotonic clocks with it).
    void Update();
    // Takes a reading of the wall clock made at tick count nTick and, on the
    // clock of real time, at nRealMs.
    void SetReading(const LocalTime& reading, std::uint32_t nTick, std::int64_t nRealMs = 0);

    // The snapshot as one date-time, for the rules that take the time as a value.
    const DateTime& Now() const { return m_now; }
    // The same moment on the time line: with the offset from UTC it was read in.
    Instant NowInstant() const { return Instant {m_now, m_nUtcOffset}; }
    // The reading in milliseconds since 1970-01-01 00:00 UTC, and the clock of
    // real time (ReadRealTimeMs) at that reading: between two snapshots they
    // differ by how far the wall clock was set.
    std::int64_t UtcMs() const { return UtcSeconds(NowInstant()) * 1000 + m_nReadingMillisecond; }
    std::int64_t RealTimeMs() const { return m_nRealMs; }
    int Hour() const { return m_now.nHour; }
    int Minute() const { return m_now.nMinute; }
    int Second() const { return m_now.nSecond; }

    // The wall clock's millisecond now, without reading the wall clock again:
    // the millisecond of the snapshot's reading plus the monotonic time since,
    // at most 999 (then the snapshot is a second old or more).
    int MillisecondSinceReading() const;

private:
    DateTime m_now;
    int m_nUtcOffset = 0;
    std::int64_t m_nRealMs = 0;
    // The reading behind the snapshot: its millisecond and the tick count then.
    int m_nReadingMillisecond = 0;
    std::uint32_t m_nReadingTick = 0;
};
