// tickschedule.h - when the clock wakes next.
#pragma once

// At rest the clock sleeps between seconds: its next wake-up comes just after
// the wall clock's next second, kSecondMargin milliseconds late, so that a
// timer that fires a hair early still finds the new second. While a ring
// counts down or the round window is dragged it wakes every timer period.
constexpr int kSecondMargin = 1;

constexpr int NextTickDelay(bool bBusy, int nInterval, int nMillisecond)
{
    if (bBusy)
        return nInterval;
    const int nIntoSecond = nMillisecond < 0 ? 0 : nMillisecond > 999 ? 999 : nMillisecond;
    return 1000 - nIntoSecond + kSecondMargin;
}
