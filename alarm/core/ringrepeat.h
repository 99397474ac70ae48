// ringrepeat.h - when a ringing alarm's sound plays again: a pause after each
// end, for a limited time, until its window is answered.
#pragma once

#include "base/calendar.h"

#include <cstdint>

// One ring of alarms that rings until answered. The times come from the
// caller: a steady clock in milliseconds, and the wall clock the alarms ring
// by. The limit is kept by either, so a wall clock set ahead (a suspend, a
// step) ends the ring as surely as the minutes that pass.
class RingRepeat
{
public:
    // The pause between the end of the sound and its next start.
    static constexpr int kPauseMs = 2000;
    // How long after its start a ring may still play its sound again.
    static constexpr int kLongestMs = 5 * 60 * 1000;

    // A ring begins; an alarm that rings meanwhile begins it anew (the later
    // alarm's sound replaces the earlier one's, with its own five minutes).
    void Start(std::int64_t nSteadyMs, const DateTime& wall);
    // Answered (or given up): nothing plays again.
    void Stop() { m_bRinging = false; }
    bool IsRinging() const { return m_bRinging; }

    // Whether the sound may start again at these times. Once the limit has
    // passed the ring is over: it stops and stays stopped.
    bool MayPlayAgain(std::int64_t nSteadyMs, const DateTime& wall);

private:
    bool m_bRinging = false;
    std::int64_t m_nStartMs = 0;
    DateTime m_startWall;
};
