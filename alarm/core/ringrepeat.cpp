// ringrepeat.cpp - the repeats of the rings that last until they are answered.
#include "alarm/core/ringrepeat.h"

#include <algorithm>

void RingRepeat::Start(int nRing, std::int64_t nSteadyMs, const DateTime& wall)
{
    End(nRing);
    m_rings.push_back(Ring {nRing, nSteadyMs, wall});
}

void RingRepeat::End(int nRing)
{
    std::erase_if(m_rings, [nRing](const Ring& ring) { return ring.nRing == nRing; });
}

bool RingRepeat::MayPlayAgain(std::int64_t nSteadyMs, const DateTime& wall)
{
    std::erase_if(m_rings, [&](const Ring& ring) {
        const std::int64_t nSteady = nSteadyMs - ring.nStartMs;
        // A wall clock stepped back counts as far as one stepped ahead: the
        // ring cannot tell how long it has lasted by it.
        std::int64_t nWall = DiffSeconds(wall, ring.startWall) * 1000;
        if (nWall < 0)
            nWall = -nWall;
        return nSteady >= kLongestMs || nWall >= kLongestMs;
    });
    return !m_rings.empty();
}

std::optional<std::int64_t> RingRepeat::MsToLastLimit(std::int64_t nSteadyMs) const
{
    if (m_rings.empty())
        return std::nullopt;
    const auto last = std::max_element(m_rings.begin(), m_rings.end(),
                                       [](const Ring& a, const Ring& b) { return a.nStartMs < b.nStartMs; });
    return std::max<std::int64_t>(0, last->nStartMs + kLongestMs - nSteadyMs);
}
