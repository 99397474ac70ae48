// test_handgeometry.cpp - hand end points, repaint boxes, round-mode dots and dial marks.
#include "face/core/handgeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct HandCase
{
    int nHour, nMinute, nSecond;
    // Expected end points in pixels, with the hands' centre at (170, 170) and y growing downwards.
    Point hour, minute, second;
};

// Offsets are cut towards zero, not rounded. At 02:41:19 the second hand stands at 114 degrees:
// sin * 100 = 91.35 gives x = 170 + 91 = 261, and cos * 100 = -40.67 gives y = 170 + 40 = 210.
constexpr HandCase kHandCases[] = {
    {0, 0, 0, {170, 102}, {170, 78}, {170, 70}},
    {12, 0, 0, {170, 102}, {170, 78}, {170, 70}},
    {15, 0, 15, {238, 170}, {170, 78}, {270, 170}},
    {9, 30, 45, {105, 153}, {170, 262}, {70, 170}},
    {21, 30, 45, {105, 153}, {170, 262}, {70, 170}},
    {2, 41, 19, {237, 159}, {86, 207}, {261, 210}},
    {23, 59, 59, {170, 103}, {161, 79}, {160, 71}},
};

class HandEndTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandEndTest, EndPointsFollowTheTime)
{
    const HandCase& c = GetParam();
    const auto ends = HandEnds(c.nHour, c.nMinute, c.nSecond);
    EXPECT_EQ(ends[kHourHand], c.hour);
    EXPECT_EQ(ends[kMinuteHand], c.minute);
    EXPECT_EQ(ends[kSecondHand], c.second);
}

INSTANTIATE_TEST_SUITE_P(Times, HandEndTest, ::testing::ValuesIn(kHandCases));

// At odd multiples of 30 degrees the exact product is a whole number (34, 46 or
// 50) and the computed one may fall just short of it: either pixel is right.
bool NearWholeEnd(int nGot, int nExact) { return nGot == nExact || nGot == nExact - (nExact > 0 ? 1 : -1); }

TEST(HandEnd, OddMultiplesOfThirtyDegreesLieWithinOnePixel)
{
    // Second hand (length 100) at 5 seconds: sin 30 deg * 100 = 50.
    const Point at5 = HandEnds(0, 0, 5)[kSecondHand];
    EXPECT_TRUE(NearWholeEnd(at5.x - 170, 50)) << at5.x;
    // cos 30 deg * 100 = 86.6, cut to 86. This product is well away from a whole number, so it is
    // checked exactly.
    EXPECT_EQ(at5.y, 170 - 86);
    // Minute hand (92) at 10 minutes: cos 60 deg * 92 = 46.
    const Point at10 = HandEnds(0, 10, 0)[kMinuteHand];
    EXPECT_EQ(at10.x, 170 + 79);
    EXPECT_TRUE(NearWholeEnd(170 - at10.y, 46)) << at10.y;
    // Hour hand (68) at 1 o'clock: sin 30 deg * 68 = 34.
    const Point at1 = HandEnds(1, 0, 0)[kHourHand];
    EXPECT_TRUE(NearWholeEnd(at1.x - 170, 34)) << at1.x;
    EXPECT_EQ(at1.y, 170 - 58);
}

TEST(HandEnd, HoursAfterNoonFoldOntoTheMorning)
{
    for (int nHour = 13; nHour <= 23; ++nHour)
        for (int nMinute : {0, 7, 30, 59})
            EXPECT_EQ(HandEnds(nHour, nMinute, 0)[kHourHand], HandEnds(nHour - 12, nMinute, 0)[kHourHand])
                << nHour << ":" << nMinute;
}

// The minute hand leaves the seconds out, so it stands still for the whole minute.
TEST(HandEnd, MinuteHandJumpsOncePerMinute)
{
    for (int nSecond = 0; nSecond < 60; ++nSecond)
        EXPECT_EQ(HandEnds(10, 17, nSecond)[kMinuteHand], HandEnds(10, 17, 0)[kMinuteHand]);
}

TEST(HandEnd, EveryEndLiesOnItsCircleWithinOnePixel)
{
    const int aLength[] = {kHourHandLength, kMinuteHandLength, kSecondHandLength};
    for (int nHour = 0; nHour < 24; ++nHour)
        for (int nMinute = 0; nMinute < 60; ++nMinute) {
            // The minute serves as the second too, which takes the second hand through its 60
            // places without a third loop.
            const auto ends = HandEnds(nHour, nMinute, nMinute);
            for (int k = 0; k < 3; ++k) {
                const double dx = ends[k].x - 170, dy = ends[k].y - 170;
                const double d = std::sqrt(dx * dx + dy * dy);
                EXPECT_LE(d, aLength[k]);
                // Cutting both offsets takes less than one pixel from each, so the end falls short
                // by less than the square root of 2, about 1.41.
                EXPECT_GT(d, aLength[k] - 1.5);
            }
        }
}

// The box spans the centre and the hand's end, widened by 5 on every side. For the end (86, 207):
// left 86 - 5, top 170 - 5, right 170 + 5, bottom 207 + 5.
TEST(HandBox, HoldsTheHandWithAFivePixelMargin)
{
    EXPECT_EQ(HandBox(Point {270, 170}), (Rect {165, 165, 275, 175}));
    EXPECT_EQ(HandBox(Point {70, 170}), (Rect {65, 165, 175, 175}));
    EXPECT_EQ(HandBox(Point {170, 70}), (Rect {165, 65, 175, 175}));
    EXPECT_EQ(HandBox(Point {86, 207}), (Rect {81, 165, 175, 212}));
    EXPECT_EQ(OffsetRect(HandBox(Point {86, 207}), 5, 5), (Rect {86, 170, 180, 217}));
}

TEST(RoundDots, BoxesOnTheCircleOfRadius115)
{
    EXPECT_EQ(RoundDotRect(3), (Rect {283, 168, 288, 173}));
    EXPECT_EQ(RoundDotRect(12), (Rect {168, 53, 173, 58}));
    // sin 30 deg * 115 = 57.5, cut to 57, puts the dot's middle at x = 227; its three pixels run
    // from 226 up to but not including 229.
    EXPECT_EQ(RoundDotRect(1), (Rect {226, 70, 229, 73}));
    EXPECT_EQ(RoundDotRect(6), (Rect {168, 283, 173, 288}));
    EXPECT_EQ(RoundDotRect(9), (Rect {53, 168, 58, 173}));
    for (int i = 1; i <= 12; ++i) {
        const Rect rc = RoundDotRect(i);
        // The dots at 3, 6, 9 and 12 are larger than the others.
        const int nSize = i % 3 == 0 ? 5 : 3;
        EXPECT_EQ(rc.Width(), nSize) << i;
        EXPECT_EQ(rc.Height(), nSize) << i;
    }
}

// The marks leave out 3, 6, 9 and 12, where the numerals stand. For 1 o'clock, sin and cos of 30
// deg * 135 are cut to 67 and 116, giving (237, 54).
TEST(DialMarks, EightWhitePixelsOnRadius135)
{
    const struct { int nHour; Point pt; } kMarks[] = {
        {1, {237, 54}}, {2, {286, 103}}, {4, {286, 237}}, {5, {237, 286}},
        {7, {103, 286}}, {8, {54, 237}}, {10, {54, 103}}, {11, {103, 54}},
    };
    for (const auto& mark : kMarks)
        EXPECT_EQ(DialMarkPixel(mark.nHour), mark.pt) << mark.nHour;
}

TEST(DialMarks, NumeralRectangles)
{
    EXPECT_EQ(NumeralRect(3), (Rect {295, 152, 328, 185}));
    EXPECT_EQ(NumeralRect(6), (Rect {150, 291, 191, 324}));
    EXPECT_EQ(NumeralRect(9), (Rect {16, 152, 49, 185}));
    EXPECT_EQ(NumeralRect(12), (Rect {150, 12, 191, 45}));
    // Hours without a numeral get an empty rectangle.
    EXPECT_EQ(NumeralRect(1), (Rect {}));
}

} // namespace

