// waketimer.cpp - the wake-up timer as a timerfd: nobody reads it. The machine
// resumes when it expires, and the clock's own tick then finds the alarm due.
#include "platform/waketimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <ctime>

namespace {

// Refused without CAP_WAKE_ALARM (EPERM) or on a kernel without alarm timers
// (EINVAL): the alarm then rings at the resume, as it always has. Not handed
// on to programs the clock starts.
int OpenAlarmTimer() { return ::timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC | TFD_NONBLOCK); }

} // namespace

WakeTimer::WakeTimer()
    : m_fd(OpenAlarmTimer())
{
}

WakeTimer::~WakeTimer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void WakeTimer::Follow(std::optional<std::int64_t> nEpochSeconds)
{
    if (m_fd < 0 || nEpochSeconds == m_armedAt)
        return;
    if (!nEpochSeconds) {
        // A fresh timer in place of the old one: disarmed, an alarm timer
        // still shows its old expiry to whoever looks (timerfd_gettime,
        // /proc/PID/fdinfo); a new one shows none.
        const int fd = OpenAlarmTimer();
        if (fd < 0)
            return;
        ::close(m_fd);
        m_fd = fd;
        m_armedAt.reset();
        return;
    }
    itimerspec when {};
    when.it_value.tv_sec = static_cast<std::time_t>(*nEpochSeconds);
    if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &when, nullptr) == 0)
        m_armedAt = nEpochSeconds;
}
