// handgeometry.cpp - hand end points, repaint boxes, round-mode dots and dial marks.
#include "face/core/handgeometry.h"

#include <algorithm>
#include <cmath>

std::array<HandLine, 3> g_aHand {};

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

namespace {

long long Area(const Rect& rc) { return static_cast<long long>(rc.Width()) * rc.Height(); }

Rect Bounding(const Rect& a, const Rect& b)
{
    return Rect {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

long long OverlapArea(const Rect& a, const Rect& b)
{
    const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
}

} // namespace

std::vector<Rect> RepaintRects(std::span<const Rect> boxes)
{
    std::vector<Rect> rects;
    for (const Rect& box : boxes)
        if (box.Width() > 0 && box.Height() > 0)
            rects.push_back(box);
    for (bool bMerged = true; bMerged;) {
        bMerged = false;
        for (std::size_t i = 0; i < rects.size() && !bMerged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !bMerged; ++j) {
                const long long nUnion = Area(rects[i]) + Area(rects[j]) - OverlapArea(rects[i], rects[j]);
                const Rect bounding = Bounding(rects[i], rects[j]);
                if (4 * Area(bounding) <= 5 * nUnion) {
                    rects[i] = bounding;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    bMerged = true;
                }
            }
    }
    return rects;
}
