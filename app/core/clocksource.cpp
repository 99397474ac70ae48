// clocksource.cpp - wall clock and monotonic clock, replaceable for tests.
#include "app/core/clocksource.h"

#include <chrono>
#include <ctime>

namespace {

LocalTime RealLocalClock()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm tmLocal {};
    localtime_r(&now.tv_sec, &tmLocal);
    LocalTime t;
    t.nYear = tmLocal.tm_year + 1900;
    t.nMonth = tmLocal.tm_mon + 1;
    t.nDay = tmLocal.tm_mday;
    t.nHour = tmLocal.tm_hour;
    t.nMinute = tmLocal.tm_min;
    t.nSecond = tmLocal.tm_sec;
    t.nDayOfWeek = tmLocal.tm_wday + 1;
    t.nMillisecond = static_cast<int>(now.tv_nsec / 1000000);
    return t;
}

std::uint32_t RealTickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

LocalClockFn s_pfnLocalClock = &RealLocalClock;
TickCountFn s_pfnTickCount = &RealTickCount;

} // namespace

LocalTime ReadLocalClock() { return s_pfnLocalClock(); }
std::uint32_t ReadTickCount() { return s_pfnTickCount(); }

void SetLocalClock(LocalClockFn fn) { s_pfnLocalClock = fn ? fn : &RealLocalClock; }
void SetTickCount(TickCountFn fn) { s_pfnTickCount = fn ? fn : &RealTickCount; }
