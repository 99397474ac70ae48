// ringrepeat.h - when a ringing alarm's sound plays again: a pause after each
// end, for a limited time from each alarm's ring, until its window is answered.
#pragma once

#include "base/calendar.h"

#include <cstdint>
#include <optional>
#include <vector>

// The rings of alarms that ring until answered, one per notification window
// (named by the caller's number for it). They share one sound, which may
// play again while at least one of them is still within five minutes of its
// own start and not answered: a window left open past its five minutes
// keeps nothing going. The times come from the caller: a steady clock in
// milliseconds, and the wall clock the alarms ring by. Each limit is kept by
// either, so a wall clock set ahead (a suspend, a step) ends a ring as surely
// as the minutes that pass.
class RingRepeat
{
public:
    // The pause between the end of the sound and its next start.
    static constexpr int kPauseMs = 2000;
    // How long after its start a ring may still play its sound again.
    static constexpr int kLongestMs = 5 * 60 * 1000;

    // Ring nRing begins, or begins anew when its alarm rings again while its
    // window is still open: five minutes of its own from now.
    void Start(int nRing, std::int64_t nSteadyMs, const DateTime& wall);
    // Ring nRing's window is answered or gone: it plays nothing more.
    void End(int nRing);
    // Every ring ends (the option switched off, the sound stopped).
    void Stop() { m_rings.clear(); }
    // Some ring has neither ended nor, when last looked at, run out.
    bool IsRinging() const { return !m_rings.empty(); }

    // Whether the sound may start again at these times: a ring is still within
    // its five minutes. The rings past theirs are over and stay over.
    bool MayPlayAgain(std::int64_t nSteadyMs, const DateTime& wall);
    // Milliseconds on the steady clock from nSteadyMs until the last ring
    // left runs out (0 when one has already); nothing when none is left.
    std::optional<std::int64_t> MsToLastLimit(std::int64_t nSteadyMs) const;

private:
    struct Ring
    {
        int nRing = 0;
        std::int64_t nStartMs = 0;
        DateTime startWall;
    };
    std::vector<Ring> m_rings;
};
