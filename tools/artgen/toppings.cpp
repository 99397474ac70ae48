// toppings.cpp - the topping pictures, one painter per topping, in the order they are laid on the pizza.
#include "toppings.h"

#include "artcommon.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace artgen {

namespace {

// Light falls from the upper left on every piece, as on the pizza itself.

QColor Rgb(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

// Degrees run clockwise on screen because y grows downwards: 0 is right, 90 below, -90 above.
// Polar((16, 16), 6.3, -90) gives (16, 9.7), straight above the centre.
QPointF Polar(QPointF centre, double dRadius, double dDegrees)
{
    const double a = dDegrees * M_PI / 180.0;
    return {centre.x() + dRadius * std::cos(a), centre.y() + dRadius * std::sin(a)};
}

// Arc as a centre line; angles in degrees, clockwise on screen (y grows downwards).
QPainterPath ArcLine(QPointF centre, double dRadiusX, double dRadiusY, double dFrom, double dTo, int nSteps = 48)
{
    QPainterPath path;
    for (int i = 0; i <= nSteps; ++i) {
        // nSteps is the number of straight pieces and must be at least 1, since it divides. Angles
        // may pass 360: 150 to 395 is one sweep of 245 degrees. With 12 steps, 200 to 245 advances
        // 3.75 degrees a piece, fine enough for a short glint.
        const double a = (dFrom + (dTo - dFrom) * i / nSteps) * M_PI / 180.0;
        const QPointF pt(centre.x() + dRadiusX * std::cos(a), centre.y() + dRadiusY * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    return path;
}

// The hole depends on the odd-even rule: a point within both ellipses is counted twice and so lies
// outside the shape. Under a winding fill the two ellipses, which run the same way round, would
// give a solid disc.
QPainterPath Ring(QPointF centre, double dOuterX, double dOuterY, double dInnerX, double dInnerY)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(centre, dOuterX, dOuterY);
    path.addEllipse(centre, dInnerX, dInnerY);
    return path;
}

// A soft white sheen, the wet shine of food under light.
void Gloss(QPainter& p, QPointF centre, double dRadiusX, double dRadiusY, int nAlpha)
{
    // The radial gradient is round, so the coordinate system is squashed instead and a plain
    // circle drawn in it. Radii 9 and 3.5 give a vertical scale of 0.39, which turns circle and
    // fade together into a 9 by 3.5 ellipse. dRadiusX divides, so it must not be zero.
    p.save();
    p.translate(centre);
    p.scale(1.0, dRadiusY / dRadiusX);
    QRadialGradient g(QPointF(0, 0), dRadiusX);
    g.setColorAt(0.0, Rgb(255, 255, 255, nAlpha));
    g.setColorAt(1.0, Rgb(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), dRadiusX, dRadiusX);
    p.restore();
}

// The pen is centred on the path, so half of dWidth falls outside it. Under a clip to the same
// path that outer half would be lost, which is why the painters drop their clip before the final
// outline. The saved state keeps the caller's pen and brush.
void Outline(QPainter& p, const QPainterPath& path, const QColor& colour, double dWidth)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, dWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

// Serves open centre lines. Outline switches the brush off, so an open arc is not filled across
// its chord.
void StrokeLine(QPainter& p, const QPainterPath& path, const QColor& colour, double dWidth)
{
    Outline(p, path, colour, dWidth);
}

// The ellipse turns about its own centre, with dRadiusX along the direction dDegrees. Passing the
// angle that was given to Polar therefore makes a seed point away from the middle.
void Dot(QPainter& p, QPointF centre, double dRadiusX, double dRadiusY, const QColor& colour, double dDegrees = 0)
{
    p.save();
    p.translate(centre);
    p.rotate(dDegrees);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, 0), dRadiusX, dRadiusY);
    p.restore();
}

// A flat colour body lit from the upper left: light near the focal point, darker to the rim.
QRadialGradient Lit(QPointF centre, double dRadius, const QColor& light, const QColor& mid, const QColor& rim)
{
    // The focal point sits 0.46 of the radius from the centre, up and to the left, so it stays
    // inside the circle. For radius 16.2 the offset is (-4.86, -5.67).
    QRadialGradient g(centre, dRadius, centre - QPointF(dRadius * 0.3, dRadius * 0.35));
    g.setColorAt(0.0, light);
    g.setColorAt(0.6, mid);
    g.setColorAt(1.0, rim);
    return g;
}

// Turns the coordinate system about (18, 18) by moving there, rotating and moving back, so the
// coordinates that follow can still be written as for an upright picture. The turn is still in
// force when the painter returns.
void PaintOnion(QPainter& p)
{
    const QPointF c(18, 18);
    p.translate(c);
    p.rotate(-20);
    p.translate(-c);
    // The outer layer: a translucent white ring edged by the purple skin.
    const QPainterPath outer = Ring(c, 15.6, 14.2, 11.8, 10.6);
    // Stops are fractions of 15.6. At the sides the ring covers 11.8 / 15.6 = 0.76 to 1.0, and at
    // top and bottom 0.68 to 0.91, so the stops from 0.70 up spread over its width with the palest
    // tone near the middle.
    QRadialGradient g(c, 15.6);
    g.setColorAt(0.70, Rgb(208, 188, 218));
    g.setColorAt(0.84, Rgb(246, 240, 248));
    g.setColorAt(1.00, Rgb(214, 186, 224));
    p.fillPath(outer, g);
    // A width of 1.2 on radius 15.0 covers 14.4 to 15.6, which brings the skin exactly to the
    // ring's outer edge. The thinner line below it straddles the inner edge in the same way.
    StrokeLine(p, ArcLine(c, 15.0, 13.6, 0, 360), Rgb(146, 52, 140), 1.2);
    StrokeLine(p, ArcLine(c, 12.0, 10.8, 0, 360), Rgb(192, 150, 204), 0.6);
    // An inner layer, broken open as onion rings are when sliced.
    const QPainterPath inner = StrokeOutline(ArcLine(c, 7.8, 7.0, 150, 395), 2.6);
    // The arc runs from 150 to 395 degrees, that is on to 35, which leaves a gap of 115 degrees at
    // the bottom of the layer before the tilt.
    p.fillPath(inner, Rgb(236, 224, 240));
    Outline(p, inner, Rgb(170, 110, 180), 0.55);
    // The tilt of -20 degrees carries these glints along: 200 to 245 ends up at 180 to 225, still
    // on the left and upper left where the light comes from.
    StrokeLine(p, ArcLine(c, 13.6, 12.3, 200, 245, 12), Rgb(255, 255, 255, 220), 1.0);
    StrokeLine(p, ArcLine(c, 7.8, 7.0, 200, 240, 12), Rgb(255, 255, 255, 200), 0.7);
}

// Draws the leaf lying along the x axis around a local origin, stalk at the left and point at the
// right. Rotating by -35 degrees lifts the point to about (34, 10).
void PaintBasil(QPainter& p)
{
    p.translate(20, 20);
    p.rotate(-35);
    QPainterPath leaf;
    leaf.moveTo(-17, 0);
    leaf.cubicTo(-9, -12.5, 8, -11, 17.5, 0);
    leaf.cubicTo(8, 9.5, -9, 11.5, -17, 0);
    // The curves do not reach their control points: the upper edge peaks near y = -8.8, the lower
    // one near 7.9. So the leaf shows the gradient only from about 0.10 to 0.86, and the end
    // colours do not appear in full.
    QLinearGradient g(0, -11, 0, 11);
    g.setColorAt(0.0, Rgb(104, 178, 70));
    g.setColorAt(0.5, Rgb(58, 136, 46));
    g.setColorAt(1.0, Rgb(30, 92, 30));
    p.fillPath(leaf, g);
    p.save();
    p.setClipPath(leaf);
    // Side veins run from the midrib towards the tip.
    for (double u = -13; u <= 11; u += 4.8) {
        // k shortens the veins towards both ends of the leaf. At u = -13 it is 0.41 and the upper
        // vein rises 3.3; at u = 1.4 it is 0.94 and the vein rises 7.5. The clip cuts off what
        // still crosses the edge.
        const double k = 1.0 - std::abs(u) / 22.0;
        QPainterPath vein;
        vein.moveTo(u, -0.3);
        vein.quadTo(u + 3, -4 * k, u + 6.5, -8 * k);
        vein.moveTo(u, 0.3);
        vein.quadTo(u + 3, 4 * k, u + 6.5, 8.5 * k);
        StrokeLine(p, vein, Rgb(40, 104, 36), 0.55);
    }
    Gloss(p, QPointF(-3, -4.5), 9, 3.5, 90);
    // The clip has to end here: the midrib starts at x = -19.5, beyond the leaf's end at -17, and
    // that piece is the stalk.
    p.restore();
    QPainterPath midrib;
    midrib.moveTo(-19.5, 1.2);
    midrib.quadTo(0, -1.4, 15.5, 0);
    StrokeLine(p, midrib, Rgb(168, 216, 120), 0.95);
    Outline(p, leaf, Rgb(28, 80, 26), 0.6);
}

// Stacks a flesh disc of radius 13.8 on a skin disc of 16.2, so a band 2.4 wide stays purple.
// Grill marks go on before the seeds, which therefore lie over them.
void PaintNasu(QPainter& p)
{
    const QPointF c(18, 18);
    // The generator belongs to this painter and has its own seed. Adding, removing or reordering
    // draws changes the values that later seeds receive.
    Rng rng(17);
    p.setPen(Qt::NoPen);
    p.setBrush(Lit(c, 16.2, Rgb(150, 84, 162), Rgb(82, 30, 94), Rgb(44, 12, 54)));
    p.drawEllipse(c, 16.2, 16.2);
    QRadialGradient flesh(c, 13.8);
    flesh.setColorAt(0.0, Rgb(242, 238, 204));
    flesh.setColorAt(0.6, Rgb(232, 220, 166));
    flesh.setColorAt(0.9, Rgb(206, 176, 110));
    flesh.setColorAt(1.0, Rgb(160, 120, 80));
    QPainterPath fleshPath;
    fleshPath.addEllipse(c, 13.8, 13.8);
    p.fillPath(fleshPath, flesh);
    p.save();
    p.setClipPath(fleshPath);
    // Marks of the grill.
    for (double d : {-5.5, 4.5}) {
        // d moves the line at right angles to its own diagonal: x grows by d while y shrinks by d.
        // For d = 4.5 the stripe passes 6.4 from the centre on the upper right, for -5.5 it passes
        // 7.8 away on the lower left. The ends overshoot and are clipped to the flesh.
        QPainterPath stripe;
        stripe.moveTo(c + QPointF(-16 + d, -16 - d));
        stripe.lineTo(c + QPointF(16 + d, 16 - d));
        StrokeLine(p, stripe, Rgb(170, 120, 60, 70), 2.0);
    }
    p.restore();
    // Seeds in two loose rings.
    for (int i = 0; i < 16; ++i) {
        // Jitter of 0.2 of a step is 4.5 degrees either way against a spacing of 22.5, so
        // neighbouring seeds keep at least 13.5 degrees between them and cannot change places.
        const double a = 360.0 * (i + rng.Uniform(-0.2, 0.2)) / 16;
        Dot(p, Polar(c, 8.0 + rng.Uniform(-0.8, 0.8), a), 1.0, 0.55, Rgb(136, 100, 52), a);
    }
    for (int i = 0; i < 8; ++i) {
        // The half step puts the first of these seeds at 22.5 degrees and the next at 67.5. This
        // ring has no jitter.
        const double a = 360.0 * (i + 0.5) / 8;
        Dot(p, Polar(c, 4.4, a), 0.9, 0.5, Rgb(150, 112, 62), a);
    }
    StrokeLine(p, ArcLine(c, 15.1, 15.1, 190, 250, 12), Rgb(206, 160, 214, 210), 1.0);
}

// Works in a frame centred on the egg and tilted by -15 degrees. The yolk's centre is a little off
// the origin, so the white is not equally wide all round.
void PaintBoiledEgg(QPainter& p)
{
    p.translate(18, 18);
    p.rotate(-15);
    const QPointF o(0, 0);
    QPainterPath white;
    white.addEllipse(o, 15.6, 12.8);
    QRadialGradient g(QPointF(0, 0), 16, QPointF(-5, -5));
    g.setColorAt(0.0, Rgb(255, 255, 252));
    g.setColorAt(0.7, Rgb(246, 244, 236));
    g.setColorAt(1.0, Rgb(214, 212, 200));
    p.fillPath(white, g);
    Outline(p, white, Rgb(186, 182, 170), 0.6);
    // A hard-boiled yolk: large, matt and crumbly, not a runny fried one.
    const QPointF yolk(0.8, 0.3);
    QRadialGradient y(yolk, 8.8, yolk + QPointF(-2.5, -2.5));
    y.setColorAt(0.0, Rgb(255, 226, 112));
    y.setColorAt(0.7, Rgb(248, 198, 70));
    y.setColorAt(1.0, Rgb(232, 168, 48));
    p.setPen(QPen(Rgb(244, 222, 160), 0.7));
    p.setBrush(y);
    p.drawEllipse(yolk, 8.6, 8.2);
    Rng rng(32);
    // The square root spreads the crumbs evenly by area; without it they would crowd the middle. A
    // draw of 0.25 gives radius 3.25, half of 6.5, which encloses a quarter of the area. Light and
    // dark crumbs alternate with i.
    for (int i = 0; i < 14; ++i)
        Dot(p, Polar(yolk, 6.5 * std::sqrt(rng.Uniform()), rng.Uniform(0, 360)), 0.6, 0.45,
            i % 2 ? Rgb(255, 238, 160, 200) : Rgb(226, 160, 40, 170));
    // The sheen lies on the white to the upper left, clear of the yolk, which is meant to look
    // matt.
    Gloss(p, QPointF(-9, -7), 4.5, 2.2, 150);
}

void PaintHam(QPainter& p)
{
    p.translate(18, 18);
    p.rotate(10);
    QPainterPath slice;
    slice.addRoundedRect(QRectF(-13, -12, 26, 24), 5, 5);
    QLinearGradient g(-13, -12, 13, 12);
    g.setColorAt(0.0, Rgb(248, 170, 168));
    g.setColorAt(1.0, Rgb(218, 112, 118));
    p.fillPath(slice, g);
    // The rim of fat along two sides: the slice minus a shifted copy of itself.
    const QPainterPath fat = slice.subtracted(slice.translated(-2.4, 2.4));
    // The subtracted copy sits 2.4 to the left and 2.4 down, so what remains is a strip along the
    // top and right edges. On the right it runs from x = 10.6 to 13.
    p.fillPath(fat, Rgb(252, 230, 224));
    p.save();
    p.setClipPath(slice);
    Rng rng(9);
    for (int i = 0; i < 4; ++i) {
        QPainterPath marble;
        // Lines start 5.5 apart and shift by at most 1 each, so they stay at least 3.5 apart. They
        // stop at x = 10, just short of the fat on the right.
        const double y0 = -8 + i * 5.5 + rng.Uniform(-1, 1);
        marble.moveTo(-12, y0);
        marble.cubicTo(-5, y0 - 3, 2, y0 + 3, 10, y0 - 1);
        StrokeLine(p, marble, Rgb(252, 200, 200, 130), 0.6);
    }
    Gloss(p, QPointF(-5, -4), 8, 4, 90);
    // The clip ends before the outline so that the outer half of its line is kept.
    p.restore();
    Outline(p, slice, Rgb(182, 92, 98), 0.6);
}

// Specks are scattered first and the dark rim ring is drawn over the disc after them. Fat reaches
// at most 10.5 + 1.3 = 11.8 from the centre, which leaves the ring, 12.4 to 13.4, unbroken.
void PaintPepperoni(QPainter& p)
{
    const QPointF c(16, 16);
    Rng rng(3);
    QRadialGradient g(c, 13.6, c + QPointF(-3, -3));
    g.setColorAt(0.0, Rgb(216, 64, 44));
    g.setColorAt(0.75, Rgb(194, 44, 32));
    g.setColorAt(0.94, Rgb(150, 28, 20));
    g.setColorAt(1.0, Rgb(116, 22, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, 13.6, 13.6);
    // Fat specks lighter, spice darker, as in a cured sausage.
    for (int i = 0; i < 13; ++i) {
        // As with the egg's crumbs, the square root keeps the density even from the middle to the
        // rim.
        const QPointF pt = Polar(c, 10.5 * std::sqrt(rng.Uniform()), rng.Uniform(0, 360));
        Dot(p, pt, rng.Uniform(0.8, 1.3), rng.Uniform(0.6, 0.9), Rgb(238, 146, 116, 230), rng.Uniform(0, 180));
    }
    for (int i = 0; i < 10; ++i) {
        const QPointF pt = Polar(c, 11 * std::sqrt(rng.Uniform()), rng.Uniform(0, 360));
        Dot(p, pt, 0.7, 0.55, Rgb(104, 16, 10), rng.Uniform(0, 180));
    }
    StrokeLine(p, ArcLine(c, 12.9, 12.9, 0, 360), Rgb(112, 24, 14, 200), 1.0);
    StrokeLine(p, ArcLine(c, 11.4, 11.4, 195, 255, 12), Rgb(255, 176, 150, 160), 1.0);
    Gloss(p, c + QPointF(-4.5, -5), 3.2, 1.8, 120);
}

// Builds a wavy centre line with a normal at each point, then describes everything on the strip by
// its distance v from that line. Because the bands share the same two lists, fat, meat and shine
// follow the same wave.
void PaintBacon(QPainter& p)
{
    const QPointF a(5.5, 26.5);
    const QPointF b(30.5, 9.5);
    const QPointF along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF across(-along.y(), along.x());
    const int nSteps = 60;
    std::vector<QPointF> centre, normal;
    for (int i = 0; i <= nSteps; ++i) {
        const double t = double(i) / nSteps;
        // One and a half waves of height 2 on the straight line from a to b. The sine is zero at t
        // = 0 and at t = 1, so both ends stay on a and b; at t = 1/6 the line is a full 2 to the
        // lower right.
        centre.push_back(a + (b - a) * t + across * (2.0 * std::sin(2 * M_PI * 1.5 * t)));
    }
    for (int i = 0; i <= nSteps; ++i) {
        // The direction comes from the neighbours on both sides, so this loop can run only once
        // centre is full. At the ends the clamped index falls back on the point itself: i = 0 uses
        // points 1 and 0. The two points differ, so the length l is not zero.
        const QPointF d = centre[size_t(std::min(i + 1, nSteps))] - centre[size_t(std::max(i - 1, 0))];
        const double l = std::hypot(d.x(), d.y());
        normal.emplace_back(-d.y() / l, d.x() / l);
    }
    // Goes forward along offset v1 and back along v2, which makes one closed loop. Negative
    // offsets lie towards the upper left, positive ones towards the lower right.
    auto band = [&](double v1, double v2) {
        QPainterPath path;
        path.moveTo(centre[0] + normal[0] * v1);
        for (int i = 1; i <= nSteps; ++i)
            path.lineTo(centre[size_t(i)] + normal[size_t(i)] * v1);
        for (int i = nSteps; i >= 0; --i)
            path.lineTo(centre[size_t(i)] + normal[size_t(i)] * v2);
        path.closeSubpath();
        return path;
    };
    const QPainterPath strip = band(-5.0, 5.0);
    p.fillPath(strip, Rgb(248, 230, 216));
    // Lean meat between the stripes of fat.
    struct Stripe {
        double v1, v2;
        QColor colour;
    };
    // The offsets leave fat showing between -5 and -3.4, between 0.2 and 1.4, and between 4.1 and
    // 5. Anything placed on the fat below uses offsets within these gaps.
    const Stripe stripes[] = {{-3.4, 0.2, Rgb(198, 72, 66)}, {1.4, 4.1, Rgb(214, 98, 88)}};
    for (const Stripe& s : stripes)
        p.fillPath(band(s.v1, s.v2), s.colour);
    p.save();
    p.setClipPath(strip);
    // The gradient runs across the strip, so the shade does not change along it. The wave can
    // carry an edge 7 from the straight line, past the gradient's 6; there the end colour simply
    // continues.
    QLinearGradient shade(a + across * -6, a + across * 6);
    shade.setColorAt(0.0, Rgb(255, 255, 255, 60));
    shade.setColorAt(0.5, Rgb(255, 255, 255, 0));
    shade.setColorAt(1.0, Rgb(90, 30, 10, 60));
    p.fillPath(strip, shade);
    Rng rng(7);
    for (int i = 0; i < 6; ++i) {
        // centre and normal hold nSteps + 1 = 61 points, so the index has to stay within 0 to 60.
        // Offsets of 4.6 put the browned spots on the outer fat on either side.
        const int k = rng.Below(nSteps);
        const double v = rng.Uniform() < 0.5 ? -4.6 : 4.6;
        Dot(p, centre[size_t(k)] + normal[size_t(k)] * v, 1.4, 0.8, Rgb(170, 92, 50, 150), rng.Uniform(0, 180));
    }
    QPainterPath shine;
    // Offset -4.2 is the middle of the upper fat stripe. The line uses points 2 to 57 and so stops
    // short of both ends.
    shine.moveTo(centre[2] + normal[2] * -4.2);
    for (int i = 3; i < nSteps - 2; ++i)
        shine.lineTo(centre[size_t(i)] + normal[size_t(i)] * -4.2);
    StrokeLine(p, shine, Rgb(255, 255, 255, 150), 0.5);
    p.restore();
    Outline(p, strip, Rgb(166, 86, 56), 0.7);
}

// Cuts the piece from an imaginary slice whose centre o is below it, at (18, 36.5). Radii 6 to
// 31.5 and 18 degrees to either side of straight up bound the wedge, so before the tilt it spans y
// = 30.5 up to y = 5.
void PaintPineapple(QPainter& p)
{
    const QPointF c(18, 18);
    p.translate(c);
    p.rotate(-18);
    p.translate(-c);
    const QPointF o(18, 36.5);
    const double dInner = 6.0, dOuter = 31.5, dHalf = 18.0;
    // dShrink pulls both arcs in by that length and both sides in by two degrees per unit. A
    // shrink of 1.0 gives radii 7 to 30.5 and a half angle of 16 degrees.
    auto wedge = [&](double dShrink) {
        QPainterPath path;
        path.moveTo(Polar(o, dInner + dShrink, -90 - dHalf + dShrink * 2));
        path.lineTo(Polar(o, dOuter - dShrink, -90 - dHalf + dShrink * 2));
        const QRectF outer(o.x() - (dOuter - dShrink), o.y() - (dOuter - dShrink), 2 * (dOuter - dShrink), 2 * (dOuter - dShrink));
        // arcTo counts angles anticlockwise, the opposite of Polar. Polar's -106 is therefore 106
        // here, and the sweep of -32 ends at 74, where the next side starts at Polar's -74. If the
        // two notations disagreed, arcTo would join the points with a stray line.
        path.arcTo(outer, 90 + dHalf - dShrink * 2, -2 * (dHalf - dShrink * 2));
        path.lineTo(Polar(o, dInner + dShrink, -90 + dHalf - dShrink * 2));
        const QRectF inner(o.x() - (dInner + dShrink), o.y() - (dInner + dShrink), 2 * (dInner + dShrink), 2 * (dInner + dShrink));
        path.arcTo(inner, 90 - dHalf + dShrink * 2, 2 * (dHalf - dShrink * 2));
        path.closeSubpath();
        return path;
    };
    // Rounded corners: a slightly smaller wedge grown back by a round stroke.
    const QPainterPath small = wedge(1.0);
    // A stroke of width 2.0 adds 1.0 beyond the edge and so undoes the shrink: radii 7 to 30.5
    // return to 6 to 31.5, now with round corners.
    const QPainterPath shape = small.united(StrokeOutline(small, 2.0));
    QRadialGradient g(o, dOuter);
    // The first stop is the inner radius as a fraction, 6 / 31.5 = 0.19, so the palest colour
    // falls on the core edge and not on the distant centre.
    g.setColorAt(dInner / dOuter, Rgb(255, 242, 166));
    g.setColorAt(0.62, Rgb(252, 214, 78));
    g.setColorAt(0.94, Rgb(240, 176, 40));
    g.setColorAt(1.0, Rgb(210, 136, 28));
    p.fillPath(shape, g);
    p.save();
    p.setClipPath(shape);
    // Fibres run from the core to the rind.
    int k = 0;
    // The fan starts and ends 2 degrees beyond the wedge, from -110 to -70, and the clip trims it,
    // so no bare strip is left at the sides. k alternates light and dark fibres.
    for (double a = -90 - dHalf - 2; a <= -90 + dHalf + 2; a += 2.1, ++k) {
        QPainterPath fibre;
        fibre.moveTo(Polar(o, dInner, a));
        fibre.lineTo(Polar(o, dOuter, a + 0.6));
        StrokeLine(p, fibre, k % 2 ? Rgb(255, 250, 200, 190) : Rgb(214, 146, 24, 150), 0.5);
    }
    StrokeLine(p, ArcLine(o, dOuter - 0.6, dOuter - 0.6, -90 - dHalf - 2, -90 + dHalf + 2), Rgb(204, 126, 28), 1.1);
    Gloss(p, Polar(o, 22, -97), 5, 2.5, 110);
    p.restore();
    Outline(p, shape, Rgb(214, 150, 36), 0.45);
}

void PaintRomaTomato(QPainter& p)
{
    const QPointF c(16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Lit(c, 14.2, Rgb(222, 58, 40), Rgb(190, 34, 26), Rgb(150, 22, 18)));
    p.drawEllipse(c, 14.2, 14.2);
    QRadialGradient flesh(c, 12.9);
    flesh.setColorAt(0.0, Rgb(238, 96, 70));
    flesh.setColorAt(1.0, Rgb(222, 58, 42));
    p.setBrush(flesh);
    p.drawEllipse(c, 12.9, 12.9);
    // Three seed chambers with their jelly and seeds.
    for (int k = 0; k < 3; ++k) {
        // The chambers lie at -90, 30 and 150 degrees. Rotating by the same angle turns the long
        // axis of each outwards, so a chamber covers 6.3 - 4.5 = 1.8 to 10.8 from the centre.
        const double a = -90 + 120 * k;
        const QPointF lc = Polar(c, 6.3, a);
        p.save();
        p.translate(lc);
        p.rotate(a);
        QRadialGradient jelly(QPointF(0, 0), 4.6);
        jelly.setColorAt(0.0, Rgb(252, 182, 104));
        jelly.setColorAt(1.0, Rgb(236, 110, 62));
        p.setBrush(jelly);
        p.drawEllipse(QPointF(0, 0), 4.5, 3.7);
        for (int s = 0; s < 5; ++s) {
            const double sa = 360.0 * s / 5 + 20;
            const QPointF sp = Polar(QPointF(0, 0), 2.1, sa);
            p.setPen(QPen(Rgb(204, 160, 80), 0.25));
            p.setBrush(Rgb(250, 236, 164));
            p.drawEllipse(sp, 1.05, 0.62);
            p.setPen(Qt::NoPen);
        }
        p.restore();
    }
    // Drawn after the chambers because their inner ends, at 1.8, reach under this disc of 2.2. It
    // relies on the restore above bringing back the state without a pen.
    p.setBrush(Rgb(240, 124, 92));
    p.drawEllipse(c, 2.2, 2.2);
    Gloss(p, c + QPointF(-5.5, -6), 3.4, 2.0, 150);
}

// Describes the wall by its centre line, radius(a), which swings four times round the circle
// between 11.5 and 13.7. Body and highlights are that line at different offsets, so they share the
// same lobes.
void PaintGreenPepper(QPainter& p)
{
    const QPointF c(18, 18);
    // A bell pepper ring is lobed; this one is broken open.
    auto radius = [](double a) { return 12.6 + 1.1 * std::cos(4 * a * M_PI / 180.0 + 0.5); };
    auto line = [&](double dOffset, double dFrom, double dTo) {
        QPainterPath path;
        const int nSteps = 90;
        for (int i = 0; i <= nSteps; ++i) {
            const double a = dFrom + (dTo - dFrom) * i / nSteps;
            const QPointF pt = Polar(c, radius(a) + dOffset, a);
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        return path;
    };
    // From -200 to 82 is 282 degrees, leaving a gap of 78 at the lower left. The wall reaches 1.7
    // to either side of the line, so it lies between about 9.8 and 15.4 from the centre, within
    // the gradient's 0.6 to 1.0.
    const QPainterPath shape = StrokeOutline(line(0, -200, 82), 3.4);
    QRadialGradient g(c, 16);
    g.setColorAt(0.6, Rgb(120, 190, 80));
    g.setColorAt(0.8, Rgb(62, 152, 44));
    g.setColorAt(1.0, Rgb(30, 104, 24));
    p.fillPath(shape, g);
    p.save();
    p.setClipPath(shape);
    // The offset of -1.2 puts this pale line near the inner face of the wall. It overshoots both
    // broken ends by 5 degrees, so the clip decides where it stops.
    StrokeLine(p, line(-1.2, -205, 87), Rgb(170, 220, 126), 0.8);
    StrokeLine(p, line(0.4, -165, -105), Rgb(220, 246, 190, 200), 0.7);
    p.restore();
    Outline(p, shape, Rgb(24, 88, 20), 0.5);
}

void PaintChicken(QPainter& p)
{
    // A grilled, diced piece: angular, seared golden with dark grill lines,
    // the pale torn meat showing along one side.
    const QPolygonF corners({QPointF(6, 13), QPointF(12, 6.5), QPointF(23.5, 7), QPointF(27, 14.5),
                             QPointF(24.5, 24.5), QPointF(13, 26.5), QPointF(6.5, 21)});
    // A polygon is added as an open path, so closing it is what joins the last corner to the first
    // for the stroke that follows.
    QPainterPath core;
    core.addPolygon(corners);
    core.closeSubpath();
    const QPainterPath chunk = core.united(StrokeOutline(core, 3.0));
    p.fillPath(chunk, Rgb(248, 236, 214));
    // The copy is moved right and up, so the overlap leaves a pale strip uncovered along the left
    // and lower edges. Grill marks are later clipped to this smaller shape and do not cross the
    // strip.
    const QPainterPath seared = chunk.intersected(chunk.translated(1.6, -1.8));
    QRadialGradient g(QPointF(13, 11), 17);
    g.setColorAt(0.0, Rgb(242, 216, 168));
    g.setColorAt(0.6, Rgb(220, 168, 102));
    g.setColorAt(1.0, Rgb(182, 116, 58));
    p.fillPath(seared, g);
    p.save();
    p.setClipPath(chunk);
    for (double d = -14; d <= 14; d += 2.0) {
        QPainterPath fibre;
        fibre.moveTo(16 + d - 6, 4);
        fibre.cubicTo(16 + d - 2, 12, 16 + d - 5, 20, 16 + d + 1, 29);
        StrokeLine(p, fibre, Rgb(200, 160, 110, 90), 0.4);
    }
    p.restore();
    p.save();
    p.setClipPath(seared);
    for (double d : {-6.5, 0.0, 6.5}) {
        QPainterPath mark;
        mark.moveTo(16 + d - 9, 16 + 10);
        mark.lineTo(16 + d + 9, 16 - 10);
        StrokeLine(p, mark, Rgb(112, 62, 28, 200), 1.6);
    }
    Gloss(p, QPointF(12, 11), 5, 3, 100);
    p.restore();
    Outline(p, chunk, Rgb(160, 104, 54), 0.6);
}

// The ring is about 5 wide at the sides and 4.6 at top and bottom, and turned by 25 degrees.
// Freckles, edges and glint use the same upright coordinates and turn with it.
void PaintSquid(QPainter& p)
{
    const QPointF c(18, 18);
    p.translate(c);
    p.rotate(25);
    p.translate(-c);
    const QPainterPath ring = Ring(c, 14.2, 12.2, 9.2, 7.6);
    QRadialGradient g(c, 14.2);
    g.setColorAt(0.6, Rgb(232, 228, 220));
    g.setColorAt(0.8, Rgb(253, 252, 248));
    g.setColorAt(1.0, Rgb(226, 216, 216));
    p.fillPath(ring, g);
    // The faint purple freckles of squid skin.
    Rng rng(15);
    for (int i = 0; i < 16; ++i) {
        const double a = rng.Uniform(0, 360) * M_PI / 180.0;
        // Fractions of the outer ellipse: the hole begins at about 0.65, so freckles from 0.82 to
        // 0.96 stay in the outer half of the ring.
        const double r = rng.Uniform(0.82, 0.96);
        Dot(p, c + QPointF(14.2 * r * std::cos(a), 12.2 * r * std::sin(a)), rng.Uniform(0.45, 0.8), 0.45,
            Rgb(186, 132, 166, 140));
    }
    StrokeLine(p, ArcLine(c, 14.0, 12.0, 0, 360), Rgb(204, 184, 196), 0.6);
    StrokeLine(p, ArcLine(c, 9.4, 7.8, 0, 360), Rgb(196, 188, 178), 0.6);
    StrokeLine(p, ArcLine(c, 11.8, 10.0, 195, 250, 12), Rgb(255, 255, 255), 1.1);
}

// Bends the animal round a circle of radius 9.4. The tail is at 60 degrees, lower right, and the
// body runs clockwise through bottom, left and top to the head at 315, upper right, leaving the
// curl open on the right.
void PaintShrimp(QPainter& p)
{
    const QPointF c(18, 18.5);
    const double dRadius = 9.4;
    const double dTail = 60, dSpan = 255;
    // Thickness grows quickly behind the tail and then more slowly: 3.0 at s = 0, about 6.8
    // halfway and 9.2 at the head.
    auto width = [](double s) { return 3.0 + 6.2 * std::pow(s, 0.7); };
    // Position in curved coordinates: s from 0 at the tail to 1 at the head, and dOffset from the
    // centre line, positive towards the back and negative towards the belly.
    auto at = [&](double s, double dOffset) {
        return Polar(c, dRadius + dOffset, dTail + dSpan * s);
    };
    const int nSteps = 60;
    QPainterPath body;
    body.moveTo(at(0, width(0) / 2));
    for (int i = 1; i <= nSteps; ++i) {
        const double s = double(i) / nSteps;
        body.lineTo(at(s, width(s) / 2));
    }
    for (int i = nSteps; i >= 0; --i) {
        const double s = double(i) / nSteps;
        body.lineTo(at(s, -width(s) / 2));
    }
    body.closeSubpath();
    // The body outline ends in a flat cut at the head. A disc of half the width there, 4.6, rounds
    // it off, and uniting the two keeps the outline from running across the joint.
    const QPointF head = at(1, 0);
    QPainterPath headCap;
    headCap.addEllipse(head, width(1) / 2, width(1) / 2);
    body = body.united(headCap);
    // Pale on the inner curve, deep orange along the back.
    const double dReach = dRadius + 5.0;
    QRadialGradient g(c, dReach);
    g.setColorAt((dRadius - 4.6) / dReach, Rgb(255, 214, 196));
    g.setColorAt(dRadius / dReach, Rgb(250, 150, 110));
    g.setColorAt(1.0, Rgb(222, 80, 50));
    // The tail fan.
    const QPointF tail = at(0, 0);
    // back points away from the body along the curve's tangent at the tail, side points outwards
    // from the circle. Both have length 1, so the fan's numbers are plain distances.
    const QPointF back = Polar(QPointF(0, 0), 1.0, dTail - 90);
    const QPointF side = Polar(QPointF(0, 0), 1.0, dTail);
    QPainterPath fan;
    fan.moveTo(tail + back * 0.5);
    fan.lineTo(tail + back * 5.5 + side * 3.2);
    fan.quadTo(tail + back * 6.0, tail + back * 5.5 - side * 3.0);
    fan.closeSubpath();
    p.fillPath(fan, Rgb(226, 78, 46));
    StrokeLine(p, fan, Rgb(190, 56, 30), 0.5);
    QPainterPath fanLine;
    fanLine.moveTo(tail + back * 1.0);
    fanLine.lineTo(tail + back * 5.5);
    StrokeLine(p, fanLine, Rgb(252, 150, 110), 0.5);
    p.fillPath(body, g);
    p.save();
    p.setClipPath(body);
    for (int k = 1; k <= 6; ++k) {
        // Six seams divide the body into seven parts. They reach 6 to either side, more than the
        // largest half width of 4.6, and the clip trims them. The shift of 0.03 slants them by
        // about 7.7 degrees.
        const double s = k / 7.0;
        QPainterPath seam;
        seam.moveTo(at(s, -6));
        seam.lineTo(at(s + 0.03, 6));
        StrokeLine(p, seam, Rgb(255, 228, 212, 210), 0.55);
    }
    QPainterPath shine;
    // The start value and the test for i == 8 must agree: without a moveTo the path would begin at
    // (0, 0). The line keeps 1.1 inside the edge of the back as the body widens.
    for (int i = 8; i <= nSteps - 10; ++i) {
        const double s = double(i) / nSteps;
        const QPointF pt = at(s, width(s) / 2 - 1.1);
        if (i == 8)
            shine.moveTo(pt);
        else
            shine.lineTo(pt);
    }
    StrokeLine(p, shine, Rgb(255, 236, 224, 170), 0.6);
    p.restore();
    Outline(p, body, Rgb(206, 80, 50), 0.5);
    // Little legs under the inner curve.
    for (int k = 0; k < 4; ++k) {
        // The legs come after the clip is dropped, since they stick out of the body. Each begins
        // 0.3 inside the inner edge, so it joins the body, and ends 1.6 beyond it.
        const double s = 0.55 + k * 0.1;
        QPainterPath leg;
        leg.moveTo(at(s, -width(s) / 2 + 0.3));
        leg.lineTo(at(s + 0.04, -width(s) / 2 - 1.6));
        StrokeLine(p, leg, Rgb(236, 120, 86), 0.5);
    }
}

// Moves the origin to the head and turns the x axis towards the tail, so the fish can be drawn
// lying flat. From (4.5, 30) to (31.5, 6.5) is a length of about 35.8 and a turn of about -41
// degrees.
void PaintAnchovy(QPainter& p)
{
    const QPointF start(4.5, 30.0);
    const QPointF end(31.5, 6.5);
    const double dLength = std::hypot(end.x() - start.x(), end.y() - start.y());
    p.translate(start);
    p.rotate(std::atan2(end.y() - start.y(), end.x() - start.x()) * 180.0 / M_PI);
    // Local frame: u along the fish from head to tail, v across it.
    const double dBodyEnd = dLength * 0.82;
    // Half the body's thickness at u. Scaling t to 0.05 to 0.95 keeps the ends blunt: about 1.4
    // there against 3.5 in the middle. The upper limit holds the sine's argument at pi, because a
    // negative base would give pow no real result.
    auto half = [&](double u) {
        const double t = u / dBodyEnd;
        return 0.6 + 2.9 * std::pow(std::sin(M_PI * std::min(1.0, t * 0.9 + 0.05)), 0.7);
    };
    QPainterPath body;
    const int nSteps = 40;
    body.moveTo(0, 0);
    for (int i = 0; i <= nSteps; ++i) {
        const double u = dBodyEnd * i / nSteps;
        body.lineTo(u, -half(u));
    }
    for (int i = nSteps; i >= 0; --i) {
        const double u = dBodyEnd * i / nSteps;
        body.lineTo(u, half(u));
    }
    body.closeSubpath();
    QPainterPath fin;
    // The fin starts 1.0 inside the body. It is painted first, so the body covers its root.
    fin.moveTo(dBodyEnd - 1.0, 0);
    fin.lineTo(dLength, -3.4);
    fin.quadTo(dLength - 2.2, 0, dLength, 3.4);
    fin.closeSubpath();
    p.fillPath(fin, Rgb(132, 126, 136));
    StrokeLine(p, fin, Rgb(96, 90, 100), 0.45);
    QLinearGradient g(0, -3.6, 0, 3.6);
    g.setColorAt(0.0, Rgb(92, 86, 98));
    g.setColorAt(0.35, Rgb(150, 140, 146));
    g.setColorAt(0.65, Rgb(212, 212, 220));
    g.setColorAt(1.0, Rgb(172, 172, 184));
    p.fillPath(body, g);
    p.save();
    p.setClipPath(body);
    QPainterPath flesh;
    flesh.moveTo(1.5, -0.5);
    flesh.lineTo(dBodyEnd - 1, -0.3);
    StrokeLine(p, flesh, Rgb(146, 82, 72, 190), 0.8);
    QPainterPath shine;
    shine.moveTo(2, 1.3);
    shine.lineTo(dBodyEnd - 3, 0.9);
    StrokeLine(p, shine, Rgb(255, 255, 255, 170), 0.5);
    p.restore();
    Outline(p, body, Rgb(82, 78, 90), 0.5);
}

// Outlines cap, underside and stem as one shape, symmetrical about x = 16. The skin and gill lines
// repeat parts of that outline with the same control points, so a change to the slice has to be
// made there too.
void PaintMushroom(QPainter& p)
{
    QPainterPath slice;
    slice.moveTo(3.5, 17.5);
    slice.cubicTo(3.0, 7.0, 10.0, 3.5, 16.0, 3.5);
    slice.cubicTo(22.0, 3.5, 29.0, 7.0, 28.5, 17.5);
    slice.quadTo(24.0, 15.6, 20.0, 16.4);
    slice.cubicTo(20.3, 21.0, 19.8, 25.0, 21.5, 28.5);
    slice.quadTo(16.0, 30.0, 10.5, 28.5);
    slice.cubicTo(12.2, 25.0, 11.7, 21.0, 12.0, 16.4);
    slice.quadTo(8.0, 15.6, 3.5, 17.5);
    slice.closeSubpath();
    QLinearGradient g(0, 3, 0, 29);
    g.setColorAt(0.0, Rgb(240, 226, 200));
    g.setColorAt(1.0, Rgb(220, 196, 160));
    p.fillPath(slice, g);
    p.save();
    p.setClipPath(slice);
    // The brown skin of the cap and the darker gills under it.
    QPainterPath cap;
    cap.moveTo(3.5, 17.5);
    cap.cubicTo(3.0, 7.0, 10.0, 3.5, 16.0, 3.5);
    cap.cubicTo(22.0, 3.5, 29.0, 7.0, 28.5, 17.5);
    // The line lies on the clip edge, so only the inner half of its 2.6 shows: a skin 1.3 thick
    // that cannot spill outwards. The gills use the same effect.
    StrokeLine(p, cap, Rgb(150, 104, 68), 2.6);
    QPainterPath gills;
    gills.moveTo(3.5, 17.5);
    gills.quadTo(8.0, 15.6, 12.0, 16.4);
    gills.moveTo(20.0, 16.4);
    gills.quadTo(24.0, 15.6, 28.5, 17.5);
    StrokeLine(p, gills, Rgb(176, 142, 106), 2.2);
    Gloss(p, QPointF(12.5, 9.5), 6, 3.5, 90);
    p.restore();
    Outline(p, slice, Rgb(160, 126, 90), 0.6);
}

// Builds the slice from rings round one centre: skin from 12.0 to 10.5, flesh down to 7.6, pith
// down to 4.2. The hollow inside 4.2 is left unpainted.
void PaintJalapeno(QPainter& p)
{
    const QPointF c(14, 14);
    p.fillPath(Ring(c, 12.0, 12.0, 4.2, 4.2), Lit(c, 12.0, Rgb(170, 214, 120), Rgb(120, 184, 74), Rgb(70, 140, 46)));
    p.fillPath(Ring(c, 12.0, 12.0, 10.5, 10.5), Lit(c, 12.0, Rgb(70, 150, 56), Rgb(40, 116, 38), Rgb(24, 80, 24)));
    // Pale pith round the hollow, carrying the seeds.
    p.fillPath(Ring(c, 7.6, 7.6, 4.2, 4.2), Rgb(202, 226, 150));
    for (int i = 0; i < 6; ++i) {
        const double a = 360.0 * i / 6 + 15;
        p.setPen(QPen(Rgb(196, 184, 132), 0.3));
        p.setBrush(Rgb(248, 240, 204));
        p.save();
        // Radius 5.9 is midway between the pith's edges at 4.2 and 7.6. The extra 90 degrees in
        // the rotation lays the seeds along the circle.
        p.translate(Polar(c, 5.9, a));
        p.rotate(a + 90);
        p.drawEllipse(QPointF(0, 0), 1.5, 0.95);
        p.restore();
    }
    StrokeLine(p, ArcLine(c, 11.2, 11.2, 195, 255, 12), Rgb(200, 240, 170, 200), 0.8);
    StrokeLine(p, ArcLine(c, 11.9, 11.9, 0, 360), Rgb(22, 72, 22), 0.5);
}

void PaintAsparagus(QPainter& p)
{
    p.translate(6.5, 33.5);
    p.rotate(-42);
    // Local frame: u along the spear from the cut end to the tip.
    QPainterPath stem;
    stem.addRoundedRect(QRectF(0, -2.9, 25, 5.8), 1.4, 1.4);
    QLinearGradient g(0, -3.0, 0, 3.0);
    g.setColorAt(0.0, Rgb(62, 126, 46));
    g.setColorAt(0.35, Rgb(148, 200, 100));
    g.setColorAt(0.7, Rgb(88, 152, 58));
    g.setColorAt(1.0, Rgb(48, 104, 36));
    p.fillPath(stem, g);
    Outline(p, stem, Rgb(40, 92, 32), 0.45);
    // Scale leaves along the stem point towards the tip.
    for (double u : {8.0, 16.0}) {
        // The sign mirrors the leaf across the spear's axis: the one at 8 sits on the upper side,
        // the one at 16 on the lower.
        const double side = u < 12 ? -1.0 : 1.0;
        QPainterPath bract;
        bract.moveTo(u, side * 2.9);
        bract.quadTo(u + 2.2, side * 2.7, u + 3.8, side * 1.3);
        bract.quadTo(u + 1.5, side * 1.5, u - 0.3, side * 1.9);
        bract.closeSubpath();
        p.fillPath(bract, Rgb(92, 128, 62));
        StrokeLine(p, bract, Rgb(52, 90, 40), 0.35);
    }
    QPainterPath tip;
    // The tip starts at 22.5 while the stem runs to 25, and it is slightly thicker, so painting it
    // last hides the stem's rounded end and outline.
    tip.moveTo(22.5, -3.2);
    tip.cubicTo(27.5, -4.3, 32.5, -2.9, 35.5, 0);
    tip.cubicTo(32.5, 2.9, 27.5, 4.3, 22.5, 3.2);
    tip.closeSubpath();
    QLinearGradient t(0, -3.6, 0, 3.6);
    t.setColorAt(0.0, Rgb(84, 112, 62));
    t.setColorAt(0.35, Rgb(132, 164, 90));
    t.setColorAt(1.0, Rgb(70, 84, 66));
    p.fillPath(tip, t);
    p.save();
    p.setClipPath(tip);
    for (double u : {24.5, 28.0, 31.5}) {
        QPainterPath scale;
        // Two mirrored strokes per scale, each ending 0.2 past the axis so that they cross there.
        scale.moveTo(u - 1, -3.5);
        scale.quadTo(u + 2.2, -1.2, u + 1.2, 0.2);
        scale.moveTo(u - 1, 3.5);
        scale.quadTo(u + 2.2, 1.2, u + 1.2, -0.2);
        StrokeLine(p, scale, Rgb(80, 76, 74), 0.45);
    }
    p.restore();
    Outline(p, tip, Rgb(56, 76, 46), 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(206, 224, 162));
    p.drawEllipse(QPointF(0.6, 0), 0.9, 2.6);
}

// Lays three flakes one over another, each finished with its own streaks and outline before the
// next begins, so a later flake hides the edge of an earlier one. Their angles are in radians,
// unlike the degrees that Dot takes.
void PaintTuna(QPainter& p)
{
    Rng rng(13);
    struct Flake {
        QPointF centre;
        double rx, ry, angle;
        QColor colour;
    };
    const Flake flakes[] = {{{7.2, 7.2}, 5.6, 3.7, 0.5, Rgb(228, 206, 182)},
                            {{13.0, 10.2}, 5.2, 3.4, -0.4, Rgb(238, 220, 198)},
                            {{8.4, 13.8}, 5.2, 3.3, 0.2, Rgb(222, 196, 170)}};
    for (const Flake& f : flakes) {
        const QPainterPath flake = Blob(f.centre, f.rx, f.ry, 0.2, 7, rng, f.angle);
        // lighter and darker take percentages: 108 is 8 percent brighter, and 118 divides the
        // brightness by 1.18.
        p.fillPath(flake, Lit(f.centre, f.rx + 1, f.colour.lighter(108), f.colour, f.colour.darker(118)));
        p.save();
        p.setClipPath(flake);
        for (double d = -2; d <= 2; d += 1.6) {
            QPainterPath streak;
            const QPointF dir(std::cos(f.angle), std::sin(f.angle));
            // off is at right angles to the flake's direction. d takes the values -2, -0.4 and
            // 1.2, which gives three parallel streaks that overshoot and are clipped.
            const QPointF off(-dir.y() * d, dir.x() * d);
            streak.moveTo(f.centre + off - dir * 5);
            streak.lineTo(f.centre + off + dir * 5);
            StrokeLine(p, streak, Rgb(196, 164, 138, 150), 0.35);
        }
        p.restore();
        Outline(p, flake, Rgb(188, 158, 132), 0.45);
    }
}

// Unites the lumps into one shape before painting, so they share one shading and one outline, and
// no edges show where they overlap. The separate glosses bring the single lumps out again.
void PaintItalianSausage(QPainter& p)
{
    Rng rng(6);
    struct Lump {
        QPointF centre;
        double r;
    };
    const Lump lumps[] = {{{7.8, 7.8}, 4.3}, {{13.0, 8.6}, 3.6}, {{9.8, 13.4}, 3.9}, {{14.4, 13.8}, 2.8}};
    QPainterPath crumble;
    for (const Lump& l : lumps)
        crumble = crumble.united(Blob(l.centre, l.r, l.r * 0.9, 0.25, 8, rng, rng.Uniform(0, 3)));
    p.fillPath(crumble, Lit(QPointF(10, 10.5), 8.5, Rgb(196, 126, 80), Rgb(154, 92, 56), Rgb(108, 60, 34)));
    p.save();
    // Seeds and pepper are scattered over a square from 5 to 16, which takes in places outside the
    // crumble; the clip removes those.
    p.setClipPath(crumble);
    for (const Lump& l : lumps)
        Gloss(p, l.centre + QPointF(-l.r * 0.35, -l.r * 0.4), l.r * 0.5, l.r * 0.35, 90);
    // Fennel seeds and pepper, the marks of an Italian sausage.
    for (int i = 0; i < 5; ++i)
        Dot(p, QPointF(rng.Uniform(5, 16), rng.Uniform(5, 16)), 0.8, 0.38, Rgb(218, 196, 124), rng.Uniform(0, 180));
    for (int i = 0; i < 6; ++i)
        Dot(p, QPointF(rng.Uniform(5, 16), rng.Uniform(5, 16)), 0.4, 0.4, Rgb(62, 36, 24));
    p.restore();
    Outline(p, crumble, Rgb(102, 58, 34), 0.45);
}

// Unlike the sausage, each crumb keeps its own shading and outline and they are not united, so the
// pieces read as loose.
void PaintBeefBits(QPainter& p)
{
    Rng rng(11);
    struct Crumb {
        QPointF centre;
        double r;
    };
    const Crumb crumbs[] = {{{5.0, 5.6}, 2.8}, {{10.6, 5.2}, 2.3}, {{7.4, 10.8}, 3.0}, {{12.0, 11.2}, 2.1}};
    for (const Crumb& c : crumbs) {
        const QPainterPath crumb = Blob(c.centre, c.r, c.r * 0.85, 0.3, 7, rng, rng.Uniform(0, 3));
        p.fillPath(crumb, Lit(c.centre, c.r + 0.5, Rgb(146, 92, 60), Rgb(100, 58, 36), Rgb(70, 40, 24)));
        Outline(p, crumb, Rgb(64, 36, 22), 0.35);
        Dot(p, c.centre + QPointF(-c.r * 0.35, -c.r * 0.35), 0.6, 0.4, Rgb(190, 140, 110, 160));
    }
}

void PaintBlackOlive(QPainter& p)
{
    const QPointF c(9, 9);
    // Dark grey, never pure black: black is what lets the pizza show through.
    QRadialGradient g(c, 7.7);
    // The hole's radius of 3.0 is 0.39 of 7.7, so the lightest grey falls on its edge and the tone
    // darkens to (34, 32, 38) at the rim.
    g.setColorAt(0.40, Rgb(66, 60, 70));
    g.setColorAt(0.70, Rgb(46, 42, 50));
    g.setColorAt(1.00, Rgb(34, 32, 38));
    p.fillPath(Ring(c, 7.7, 7.7, 3.0, 3.0), g);
    StrokeLine(p, ArcLine(c, 3.2, 3.2, 0, 360), Rgb(84, 78, 90), 0.6);
    StrokeLine(p, ArcLine(c, 5.6, 5.6, 190, 255, 12), Rgb(160, 160, 172, 230), 1.0);
    // A weaker glint at the lower right, opposite the main one, makes the surface look round.
    StrokeLine(p, ArcLine(c, 5.6, 5.6, 20, 50, 8), Rgb(110, 106, 118, 180), 0.7);
}

// The outline mirrors itself about x = 8. The pale base is painted before the outline, and the
// gloss is centred on the gradient's focal point, so both put the light at the same spot.
void PaintCorn(QPainter& p)
{
    QPainterPath kernel;
    kernel.moveTo(8, 14.6);
    kernel.cubicTo(4, 14.2, 2, 9, 2.6, 5.5);
    kernel.cubicTo(3.3, 2.4, 6, 1.4, 8, 1.4);
    kernel.cubicTo(10, 1.4, 12.7, 2.4, 13.4, 5.5);
    kernel.cubicTo(14, 9, 12, 14.2, 8, 14.6);
    kernel.closeSubpath();
    QRadialGradient g(QPointF(8, 7), 8.5, QPointF(6.2, 4.8));
    g.setColorAt(0.0, Rgb(255, 242, 156));
    g.setColorAt(0.5, Rgb(252, 208, 52));
    g.setColorAt(1.0, Rgb(226, 160, 18));
    p.fillPath(kernel, g);
    Dot(p, QPointF(8, 12.6), 2.2, 1.3, Rgb(246, 230, 176));
    Outline(p, kernel, Rgb(196, 136, 18), 0.5);
    Gloss(p, QPointF(6.2, 4.8), 2.2, 1.4, 220);
}

void PaintBlackPepper(QPainter& p)
{
    Rng rng(21);
    // Coarse-ground specks on a jittered grid, so they never clump into one blot.
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            // Leaves out three of the sixteen cells to break up the grid: (3, 0), (1, 1) and (2,
            // 3) as i, j. In row j = 2 the remainders are 4, 0, 1 and 2, so nothing is dropped. A
            // skipped cell takes no random numbers.
            if ((i + 2 * j) % 5 == 3)
                continue;
            // Each centre moves by at most 1.6 in a grid of 7.5, so neighbours stay at least 4.3
            // apart, more than twice the largest base radius of 1.8.
            const QPointF centre(4.5 + i * 7.5 + rng.Uniform(-1.6, 1.6), 4.5 + j * 7.5 + rng.Uniform(-1.6, 1.6));
            const double r = rng.Uniform(1.2, 1.8);
            const QPainterPath speck = Blob(centre, r, r * 0.85, 0.35, 5, rng, rng.Uniform(0, 3));
            p.fillPath(speck, Rgb(56, 50, 46));
            Dot(p, centre + QPointF(-0.35, -0.35), 0.45, 0.35, Rgb(118, 106, 96));
        }
    }
}

void PaintParsley(QPainter& p)
{
    Rng rng(20);
    const QColor greens[] = {Rgb(44, 124, 40), Rgb(72, 156, 52), Rgb(34, 100, 30)};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const QPointF centre(6 + i * 10 + rng.Uniform(-2, 2), 6 + j * 10 + rng.Uniform(-2, 2));
            const QPainterPath flake = Blob(centre, rng.Uniform(1.6, 2.5), rng.Uniform(1.0, 1.6), 0.4, 6, rng,
                                            rng.Uniform(0, 3));
            // The index (i + j) % 3 gives neighbours in a row or column different greens, whatever
            // the random draws are.
            p.fillPath(flake, greens[(i + j) % 3]);
            Dot(p, centre + QPointF(-0.4, -0.4), 0.55, 0.35, Rgb(150, 206, 116));
        }
    }
}

} // namespace

// The table is built on the first call and lives until the program ends, so the reference and
// pointers into it stay valid. Row order is the laying order and differs from the first number, so
// a row's position cannot stand in for that number.
const std::vector<ToppingArt>& ToppingTable()
{
    // The second number is twice the centre used by the round pieces: 36 goes with (18, 18), 28
    // with (14, 14), 18 with (9, 9). The painters hold their coordinates as literals and do not
    // read it, so the two must be changed together.
    static const std::vector<ToppingArt> table = {
        {4, 36, "Onion", PaintOnion},
        {31, 40, "Basil", PaintBasil},
        {17, 36, "Nasu", PaintNasu},
        {32, 36, "Boiled Egg", PaintBoiledEgg},
        {9, 36, "Ham", PaintHam},
        {0, 32, "Pepperoni", PaintPepperoni},
        {7, 36, "Bacon", PaintBacon},
        {10, 36, "Pineapple", PaintPineapple},
        {12, 32, "Roma Tomato", PaintRomaTomato},
        {1, 36, "Green Pepper", PaintGreenPepper},
        {19, 32, "Chicken", PaintChicken},
        {15, 36, "Squid", PaintSquid},
        {16, 36, "Shrimp", PaintShrimp},
        {18, 36, "Anchovy", PaintAnchovy},
        {2, 32, "Mushroom", PaintMushroom},
        {5, 28, "Jalapeno", PaintJalapeno},
        {14, 40, "Green Asparagus", PaintAsparagus},
        {13, 20, "Tuna Fish", PaintTuna},
        {6, 20, "Italian Sausage", PaintItalianSausage},
        {11, 16, "Beef Bits", PaintBeefBits},
        {3, 18, "Black Olive", PaintBlackOlive},
        {8, 16, "Corn", PaintCorn},
        {21, 32, "Black Pepper", PaintBlackPepper},
        {20, 32, "Parsley", PaintParsley},
    };
    return table;
}

} // namespace artgen
