// test_blinkphase.cpp - the blink phase of the ring animations.
#include "alarm/core/blinkphase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct BlinkCase
{
    const char* pszName;
    std::vector<std::uint32_t> ticks;
    std::vector<int> phases;
};

class BlinkClockTest : public ::testing::TestWithParam<BlinkCase>
{
};

TEST_P(BlinkClockTest, FlipsOnlyAfterMoreThan250Milliseconds)
{
    BlinkClock clock;
    std::vector<int> phases;
    for (const std::uint32_t nTick : GetParam().ticks)
        phases.push_back(clock.Step(nTick));
    EXPECT_EQ(phases, GetParam().phases);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlinkClockTest,
    ::testing::Values(
        // The clock starts at the first step with phase 1; exactly 250 ms is not enough.
        BlinkCase {"TenthsOfASecond", {1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700}, {1, 1, 1, 0, 0, 0, 1, 1}},
        BlinkCase {"ExactlyTheLimit", {0, 250, 251, 501, 502}, {1, 1, 0, 0, 1}},
        // A tick count that went backwards flips at once.
        BlinkCase {"Backwards", {5000, 4990, 4995, 5300}, {1, 0, 0, 1}},
        // 32-bit wrap-around: the unsigned difference still counts forward.
        BlinkCase {"WrapAround", {0xFFFFFF00u, 0xFFFFFFF0u, 0x00000020u, 0x00000030u}, {1, 1, 0, 0}},
        // Seconds apart: every step flips.
        BlinkCase {"SecondsApart", {0, 1000, 2000, 3000}, {1, 0, 1, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

} // namespace
