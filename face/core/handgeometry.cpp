// handgeometry.cpp - hand end points, repaint boxes, round-mode dots and dial marks.
#include "face/core/handgeometry.h"

#include <algorithm>
#include <cmath>


namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSixth = 1.0 / 6.0;
constexpr double kThirtieth = 1.0 / 30.0;
constexpr double kSixtieth = 1.0 / 60.0;

// Conversion toward zero, never rounding: every pixel of the dial is made so.
int Trunc(double d) { return static_cast<int>(d); }

double HourAngle(int nHour) { return nHour * kPi * kSixth; }

} // namespace

double HourHandAngle(int nHour, int nMinute)
{
    const int nFolded = nHour > 12 ? nHour - 12 : nHour;
    return (nFolded + nMinute * kSixtieth) * kPi * kSixth;
}

double MinuteHandAngle(int nMinute) { return nMinute * kPi * kThirtieth; }

double SecondHandAngle(int nSecond) { return nSecond * kPi * kThirtieth; }

Point HandEnd(int nLength, double dAngle)
{
    return Point {kFaceCentreX + Trunc(nLength * std::sin(dAngle)), kFaceCentreY - Trunc(nLength * std::cos(dAngle))};
}

std::array<Point, 3> HandEnds(int nHour, int nMinute, int nSecond)
{
    return {HandEnd(kHourHandLength, HourHandAngle(nHour, nMinute)),
            HandEnd(kMinuteHandLength, MinuteHandAngle(nMinute)),
            HandEnd(kSecondHandLength, SecondHandAngle(nSecond))};
}

Rect HandBox(Point ptEnd)
{
    return Rect {std::min(kFaceCentreX, ptEnd.x) - kHandBoxMargin, std::min(kFaceCentreY, ptEnd.y) - kHandBoxMargin,
                 std::max(kFaceCentreX, ptEnd.x) + kHandBoxMargin, std::max(kFaceCentreY, ptEnd.y) + kHandBoxMargin};
}

Rect OffsetRect(Rect rc, int dx, int dy) { return Rect {rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy}; }

std::vector<Rect> HandStrips(Point ptEnd, int nLength)
{
    const int nStrip = std::max(1, nLength);
    const Rect box = HandBox(ptEnd);
    const int dx = ptEnd.x - kFaceCentreX, dy = ptEnd.y - kFaceCentreY;
    std::vector<Rect> strips;
    const bool bTall = std::abs(dy) >= std::abs(dx);
    // Along the longer direction the box is cut into strips; across it each
    // strip spans the hand's run between the strip's two edges, widened by
    // the margin (the hand is at most 4 pixels wide, the margin 5).
    const int nFrom = bTall ? box.top : box.left, nTo = bTall ? box.bottom : box.right;
    const int nLong = bTall ? dy : dx, nShort = bTall ? dx : dy;
    const int nCentreLong = bTall ? kFaceCentreY : kFaceCentreX;
    const int nCentreShort = bTall ? kFaceCentreX : kFaceCentreY;
    for (int a = nFrom; a < nTo; a += nStrip) {
        const int b = std::min(a + nStrip, nTo);
        // The hand's position across at the strip's edges, clamped to the segment.
        auto across = [&](int nAlong) {
            if (nLong == 0)
                return static_cast<double>(nCentreShort);
            const double t = std::clamp((nAlong - nCentreLong) / static_cast<double>(nLong), 0.0, 1.0);
            return nCentreShort + t * nShort;
        };
        const double p0 = across(a), p1 = across(b);
        const int nLow = static_cast<int>(std::floor(std::min(p0, p1))) - kHandBoxMargin;
        const int nHigh = static_cast<int>(std::ceil(std::max(p0, p1))) + kHandBoxMargin;
        strips.push_back(bTall ? Rect {nLow, a, nHigh, b} : Rect {a, nLow, b, nHigh});
    }
    return strips;
}

Rect RoundDotRect(int nHour)
{
    const double dAngle = HourAngle(nHour);
    const int x = kFaceCentreX - Trunc(-115 * std::sin(dAngle));
    const int y = kFaceCentreY - Trunc(115 * std::cos(dAngle));
    if (nHour % 3 == 0)
        return Rect {x - 2, y - 2, x + 3, y + 3};
    return Rect {x - 1, y - 1, x + 2, y + 2};
}

Point DialMarkPixel(int nHour)
{
    const double dAngle = HourAngle(nHour);
    return Point {kFaceCentreX - Trunc(-135 * std::sin(dAngle)), kFaceCentreY - Trunc(135 * std::cos(dAngle))};
}

Rect NumeralRect(int nHour)
{
    switch (nHour) {
    case 3: return Rect {295, 152, 328, 185};
    case 6: return Rect {150, 291, 191, 324};
    case 9: return Rect {16, 152, 49, 185};
    case 12: return Rect {150, 12, 191, 45};
    default: return Rect {};
    }
}

