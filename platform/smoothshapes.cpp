// smoothshapes.cpp - antialiased round-ended strokes by the distance of each
// pixel centre from the segment.
#include "platform/smoothshapes.h"

#include "base/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The colour over the pixel at an opacity of nAlpha in 0..255.
inline QRgb Blend(QRgb pixel, QRgb colour, int nAlpha)
{
    auto mix = [nAlpha](int p, int c) { return (c * nAlpha + p * (255 - nAlpha) + 127) / 255; };
    return qRgb(mix(qRed(pixel), qRed(colour)), mix(qGreen(pixel), qGreen(colour)), mix(qBlue(pixel), qBlue(colour)));
}

// The union of rectangles as a region, built in one sweep from top to
// bottom: QRegion's own union costs far more when dozens of rectangles
// overlap. Between two consecutive top or bottom edges the rectangles that
// span the band give its runs; equal runs of touching bands join.
QRegion UnionOf(std::span<const QRect> rects)
{
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    for (const QRect& rc : rects)
        if (!rc.isEmpty()) {
            edges.push_back(rc.top());
            edges.push_back(rc.bottom() + 1);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<QRect> bands;
    std::vector<std::pair<int, int>> runs, previous;
    std::size_t nPreviousFirst = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int nTop = edges[i], nBottom = edges[i + 1];
        runs.clear();
        for (const QRect& rc : rects)
            if (!rc.isEmpty() && rc.top() <= nTop && rc.bottom() + 1 >= nBottom)
                runs.emplace_back(rc.left(), rc.right() + 1);
        std::sort(runs.begin(), runs.end());
        // Overlapping or abutting runs become one.
        std::size_t nMerged = 0;
        for (const auto& run : runs) {
            if (nMerged > 0 && run.first <= runs[nMerged - 1].second)
                runs[nMerged - 1].second = std::max(runs[nMerged - 1].second, run.second);
            else
                runs[nMerged++] = run;
        }
        runs.resize(nMerged);
        if (!runs.empty() && runs == previous) {
            for (std::size_t k = nPreviousFirst; k < bands.size(); ++k)
                bands[k].setBottom(nBottom - 1);
            continue;
        }
        nPreviousFirst = bands.size();
        for (const auto& [nLeft, nRight] : runs)
            bands.emplace_back(nLeft, nTop, nRight - nLeft, nBottom - nTop);
        previous = runs;
    }
    QRegion region;
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

} // namespace

void FillRoundStroke(QImage& image, QPointF from, QPointF to, double dRadius, QRgb colour, const QRegion& clip)
{
    if (image.depth() != 32 || dRadius <= 0)
        return;
    // A pixel whose centre lies d from the segment is covered by
    // clamp(dRadius + 0.5 - d, 0, 1); none beyond dReach.
    const double dReach = dRadius + 0.5;
    const QRect bounds = QRect(QPoint(static_cast<int>(std::floor(std::min(from.x(), to.x()) - dReach)),
                                      static_cast<int>(std::floor(std::min(from.y(), to.y()) - dReach))),
                               QPoint(static_cast<int>(std::ceil(std::max(from.x(), to.x()) + dReach)),
                                      static_cast<int>(std::ceil(std::max(from.y(), to.y()) + dReach))))
                             .intersected(image.rect());
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    const double dLength2 = dx * dx + dy * dy;
    const double dInverseLength2 = dLength2 > 0 ? 1.0 / dLength2 : 0.0;
    // Squared distances: at or beyond dReach2 a pixel is not touched, within
    // dFull2 it is fully covered.
    const double dReach2 = dReach * dReach;
    const double dFull2 = dRadius >= 0.5 ? (dRadius - 0.5) * (dRadius - 0.5) : -1.0;
    for (const QRect& part : clip) {
        const QRect area = part.intersected(bounds);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const double py = y + 0.5;
            // Where along the row the outline can reach: the segment's run
            // between the rows dReach above and below, widened by dReach.
            double xFrom = std::min(from.x(), to.x()), xTo = std::max(from.x(), to.x());
            if (dy != 0) {
                const double t0 = std::clamp((py - dReach - from.y()) / dy, 0.0, 1.0);
                const double t1 = std::clamp((py + dReach - from.y()) / dy, 0.0, 1.0);
                xFrom = from.x() + std::min(t0, t1) * dx;
                xTo = from.x() + std::max(t0, t1) * dx;
                if (xFrom > xTo)
                    std::swap(xFrom, xTo);
            }
            const int nLeft = std::max(area.left(), static_cast<int>(std::floor(xFrom - dReach)));
            const int nRight = std::min(area.right(), static_cast<int>(std::ceil(xTo + dReach)));
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = nLeft; x <= nRight; ++x) {
                const double px = x + 0.5;
                // The pixel centre's distance from the nearest point of the segment.
                const double t = std::clamp(((px - from.x()) * dx + (py - from.y()) * dy) * dInverseLength2, 0.0, 1.0);
                const double ex = px - (from.x() + t * dx), ey = py - (from.y() + t * dy);
                const double dDistance2 = ex * ex + ey * ey;
                if (dDistance2 >= dReach2)
                    continue;
                if (dDistance2 <= dFull2) {
                    line[x] = colour | 0xFF000000u;
                    continue;
                }
                const double dCover = dReach - std::sqrt(dDistance2);
                line[x] = Blend(line[x], colour, static_cast<int>(std::lround(std::min(dCover, 1.0) * 255)));
            }
        }
    }
}

QRegion ScaledRegion(std::span<const Rect> rects, double dRatio)
{
    std::vector<QRect> device;
    device.reserve(rects.size());
    for (const Rect& rc : rects) {
        if (rc.Width() <= 0 || rc.Height() <= 0)
            continue;
        const int nLeft = static_cast<int>(std::floor(rc.left * dRatio));
        const int nTop = static_cast<int>(std::floor(rc.top * dRatio));
        const int nRight = static_cast<int>(std::ceil(rc.right * dRatio));
        const int nBottom = static_cast<int>(std::ceil(rc.bottom * dRatio));
        device.emplace_back(nLeft, nTop, nRight - nLeft, nBottom - nTop);
    }
    return UnionOf(device);
}
