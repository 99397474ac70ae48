// blinkphase.h - the on/off phase the indicator icons blink with during a ring.
#pragma once

#include <cstdint>

// The two rings that blink an indicator icon after a firing.
enum class RingKind { Alarm, Chime };

// The phase flips when more than 250 milliseconds have passed since its last
// flip, or when the tick count went backwards. It starts at 1; its clock starts
// at the first step.
class BlinkClock
{
public:
    static constexpr std::uint32_t kFlipAfterMs = 250;

    int Step(std::uint32_t nTick);

private:
    bool m_bStarted = false;
    int m_nPhase = 1;
    std::uint32_t m_nLastFlip = 0;
};
