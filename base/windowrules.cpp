// windowrules.cpp - the main window's placement and caption rules.
#include "base/windowrules.h"

#include "base/calendar.h"
#include "base/strings.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool NeedsClamping(bool bAtStart, bool bRound, bool bAppliedRound, bool bBand, bool bAppliedBand)
{
    return bAtStart || bRound != bAppliedRound || bBand != bAppliedBand;
}

namespace {

int ToInt(std::int64_t n)
{
    return static_cast<int>(std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

std::vector<Rect> DiscSpansOnDevice(Point centre, double dRatio)
{
    // In logical units the circle's centre is (c + 0.5, c + 0.5), its radius
    // 122.5; a device pixel (X, Y) has its centre at ((X + 0.5) / r, (Y + 0.5) / r).
    constexpr double kRadius = (kDiscBefore + kDiscAfter) / 2.0;
    const double cx = centre.x + 0.5, cy = centre.y + 0.5;
    std::vector<Rect> spans;
    const int nTop = static_cast<int>(std::ceil((cy - kRadius) * dRatio - 0.5));
    const int nBottom = static_cast<int>(std::floor((cy + kRadius) * dRatio - 0.5));
    for (int y = nTop; y <= nBottom; ++y) {
        const double dy = (y + 0.5) / dRatio - cy;
        const double dSquare = kRadius * kRadius - dy * dy;
        if (dSquare < 0)
            continue;
        const double dx = std::sqrt(dSquare);
        const int nLeft = static_cast<int>(std::ceil((cx - dx) * dRatio - 0.5 - 1e-9));
        const int nRight = static_cast<int>(std::floor((cx + dx) * dRatio - 0.5 + 1e-9));
        if (nLeft <= nRight)
            spans.push_back(Rect {nLeft, y, nRight + 1, y + 1});
    }
    return spans;
}

std::vector<Rect> DiscSpans(Point centre)
{
    // Pixel (x, y) has its centre at (x + 0.5, y + 0.5); the circle's centre is
    // (c + 0.5, c + 0.5) with radius 122.5. Doubled, all of it is integral:
    // (2 dx)^2 + (2 dy)^2 <= 245^2.
    constexpr int kDiameter = kDiscBefore + kDiscAfter;
    std::vector<Rect> spans;
    spans.reserve(kDiameter);
    for (int dy = -kDiscBefore; dy <= kDiscBefore; ++dy) {
        int dx = kDiscBefore;
        while (dx > 0 && 4 * dx * dx + 4 * dy * dy > kDiameter * kDiameter)
            --dx;
        spans.push_back(Rect {centre.x - dx, centre.y + dy, centre.x + dx + 1, centre.y + dy + 1});
    }
    return spans;
}

Point ClampWindowPosition(std::int64_t x, std::int64_t y, const WindowShape& shape, const Rect& workArea)
{
    const std::int64_t w = shape.nWindowWidth;
    const std::int64_t h = shape.nWindowHeight;
    const std::int64_t left = workArea.left;
    const std::int64_t top = workArea.top;
    const std::int64_t right = workArea.right;
    const std::int64_t bottom = workArea.bottom;

    if (shape.bRound) {
        // m: from the window's left edge to the disc's; the disc may leave the
        // window's invisible corners beyond the work area's left and top edges.
        const std::int64_t m = DiscMargin(w);
        if (x < left - m)
            x = left - m;
        if (x - m + w > right)
            x = right + m - w;
        const std::int64_t t = m + shape.nMenuCaption;
        if (y < top - t)
            y = top - t;
        if (y - m + h > bottom)
            y = bottom + m - h;
    } else {
        const std::int64_t band = shape.bBand ? kBandExtension : 0;
        if (x < left)
            x = left;
        if (y < top)
            y = top;
        if (x + w > right)
            x = right - w;
        if (y + band + h > bottom)
            y = bottom - band - h;
    }
    return Point {ToInt(x), ToInt(y)};
}

std::string CaptionText(bool bMinimised, bool bDate, const LocalTime& now, int nHour, int nMinute, int nSecond)
{
    if (bMinimised)
        return FormatText("%.2d:%.2d:%.2d", nHour, nMinute, nSecond);
    if (bDate) {
        const int nDay = now.nDayOfWeek;
        const std::string_view dayName = (nDay >= 1 && nDay <= 7) ? g_aDayName[static_cast<std::size_t>(nDay - 1)] : std::string_view {};
        return FormatText("%.*s %.2d/%.2d/%d", static_cast<int>(dayName.size()), dayName.data(), now.nMonth, now.nDay, now.nYear);
    }
    return "TONDORA";
}

bool IsOnShownWorkspace(const WorkspaceState& state)
{
    if (state.wmState == kIconicState)
        return false;
    if (!state.windowDesktop || !state.currentDesktop || *state.windowDesktop == kAllDesktops)
        return true;
    return *state.windowDesktop == *state.currentDesktop;
}
