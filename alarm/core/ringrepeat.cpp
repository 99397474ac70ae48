// ringrepeat.cpp - the repeats of a ring that lasts until it is answered.
#include "alarm/core/ringrepeat.h"

void RingRepeat::Start(std::int64_t nSteadyMs, const DateTime& wall)
{
    m_bRinging = true;
    m_nStartMs = nSteadyMs;
    m_startWall = wall;
}

bool RingRepeat::MayPlayAgain(std::int64_t nSteadyMs, const DateTime& wall)
{
    if (!m_bRinging)
        return false;
    const std::int64_t nSteady = nSteadyMs - m_nStartMs;
    // A wall clock stepped back counts as far as one stepped ahead: the ring
    // cannot tell how long it has lasted by it.
    std::int64_t nWall = DiffSeconds(wall, m_startWall) * 1000;
    if (nWall < 0)
        nWall = -nWall;
    if (nSteady >= kLongestMs || nWall >= kLongestMs)
        m_bRinging = false;
    return m_bRinging;
}
