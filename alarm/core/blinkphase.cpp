// blinkphase.cpp - the blink phase of the ring animations.
#include "alarm/core/blinkphase.h"

int BlinkClock::Step(std::uint32_t nTick)
{
    if (!m_bStarted) {
        m_bStarted = true;
        m_nLastFlip = nTick;
    }
    // Unsigned arithmetic: a tick count that wrapped around still counts forward.
    if (nTick - m_nLastFlip > kFlipAfterMs || nTick < m_nLastFlip) {
        m_nPhase = m_nPhase ? 0 : 1;
        m_nLastFlip = nTick;
    }
    return m_nPhase;
}
