// clocksource.cpp - wall clock and monotonic clock, replaceable for tests.
#include "base/clocksource.h"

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

std::int64_t RealBootTimeMs()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::int64_t {now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

LocalClockFn s_pfnLocalClock = &RealLocalClock;
TickCountFn s_pfnTickCount = &RealTickCount;
RealTimeFn s_pfnRealTime = &RealBootTimeMs;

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
    local.nUtcOffset = static_cast<int>(tmLocal.tm_gmtoff);
    return local;
}

Instant LocalInstantAt(std::int64_t nEpochSeconds) { return InstantOf(LocalTimeAt(nEpochSeconds)); }

Instant InSystemZone(const Instant& when)
{
    return IsValidInstant(when) ? LocalInstantAt(UtcSeconds(when)) : Instant {};
}

std::optional<std::int64_t> EpochOfLocalTime(const DateTime& local)
{
    if (!IsValidDateTime(local))
        return std::nullopt;
    std::tm tmLocal {};
    tmLocal.tm_year = local.nYear - 1900;
    tmLocal.tm_mon = local.nMonth - 1;
    tmLocal.tm_mday = local.nDay;
    tmLocal.tm_hour = local.nHour;
    tmLocal.tm_min = local.nMinute;
    tmLocal.tm_sec = local.nSecond;
    // Whether daylight saving applies is the zone's to say.
    tmLocal.tm_isdst = -1;
    // mktime looks at the zone again itself, as LocalTimeAt does.
    const std::time_t t = std::mktime(&tmLocal);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}

LocalTime ReadLocalClock() { return s_pfnLocalClock(); }
std::uint32_t ReadTickCount() { return s_pfnTickCount(); }
std::int64_t ReadRealTimeMs() { return s_pfnRealTime(); }

void SetLocalClock(LocalClockFn fn) { s_pfnLocalClock = fn ? fn : &RealLocalClock; }
void SetTickCount(TickCountFn fn) { s_pfnTickCount = fn ? fn : &RealTickCount; }
void SetRealTimeClock(RealTimeFn fn) { s_pfnRealTime = fn ? fn : &RealBootTimeMs; }
