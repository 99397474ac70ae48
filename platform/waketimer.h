// waketimer.h - wakes a suspended computer at a given time, where the session
// may: a timer on the kernel's CLOCK_REALTIME_ALARM, which needs the
// capability CAP_WAKE_ALARM (root has it; systemd 254 and later gives it to
// desktop sessions on a local seat). Elsewhere it does nothing, silently.
#pragma once

#include <cstdint>
#include <optional>

class WakeTimer
{
public:
    WakeTimer();
    ~WakeTimer();
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    // Whether this process may wake the computer.
    bool IsAvailable() const { return m_fd >= 0; }

    // Arms the timer for a moment in seconds since the epoch (absolute: a step
    // of the wall clock does not move it), or disarms it with nothing. Only a
    // change reaches the kernel.
    void Follow(std::optional<std::int64_t> nEpochSeconds);
    std::optional<std::int64_t> ArmedAt() const { return m_armedAt; }

private:
    int m_fd = -1;
    std::optional<std::int64_t> m_armedAt;
};
