// smoothshapes.h - antialiased round-ended strokes and discs drawn straight
// into a 32-bit image at its device resolution, clipped to a region.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QRgb>

#include <span>

struct Rect;

// Fills every pixel within dRadius of the segment from..to (a line with round
// ends; from == to gives a disc) with the colour, blending each pixel by how
// far its centre lies inside the outline (a one-pixel ramp). Points, radius
// and clip are in device pixels; the clip's rectangles must not overlap, as
// those of a QRegion never do. Each pixel is blended once, so drawing only
// inside a part of the image gives the very pixels a whole drawing gives.
void FillRoundStroke(QImage& image, QPointF from, QPointF to, double dRadius, QRgb colour, const QRegion& clip);

// The union of rectangles in logical pixels, in device pixels at a ratio
// (each rectangle grown outwards to whole device pixels).
QRegion ScaledRegion(std::span<const Rect> rects, double dRatio);
