// clocksource.cpp - wall clock and monotonic clock, replaceable for tests.
#include "app/core/clocksource.h"

#include <chrono>
#include <ctime>

namespace {

LocalTime RealLocalClock()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return LocalTimeAt(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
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

LocalTime LocalTimeAt(std::int64_t nEpochSeconds, int nMillisecond)
{
    // localtime_r reads the zone once per process; tzset looks again. Without
    // TZ in the environment glibc then checks /etc/localtime (one stat) and
    // reloads it when it has changed, as after "timedatectl set-timezone".
    tzset();
    const std::time_t t = static_cast<std::time_t>(nEpochSeconds);
    std::tm tmLocal {};
    localtime_r(&t, &tmLocal);
    LocalTime local;
    local.nYear = tmLocal.tm_year + 1900;
    local.nMonth = tmLocal.tm_mon + 1;
    local.nDay = tmLocal.tm_mday;
    local.nHour = tmLocal.tm_hour;
    local.nMinute = tmLocal.tm_min;
    local.nSecond = tmLocal.tm_sec;
    local.nDayOfWeek = tmLocal.tm_wday + 1;
    local.nMillisecond = nMillisecond;
    return local;
}

LocalTime ReadLocalClock() { return s_pfnLocalClock(); }
std::uint32_t ReadTickCount() { return s_pfnTickCount(); }

void SetLocalClock(LocalClockFn fn) { s_pfnLocalClock = fn ? fn : &RealLocalClock; }
void SetTickCount(TickCountFn fn) { s_pfnTickCount = fn ? fn : &RealTickCount; }
