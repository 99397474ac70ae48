// pizza.cpp - the pizza picture the clock face is built on.
#include "pizza.h"

#include "artcommon.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double kCentreX = 170.0;
constexpr double kCentreY = 170.0;

struct Colour {
    double r, g, b;
};

Colour Lerp(const Colour& a, const Colour& b, double t)
{
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(const Colour& c, double k)
{
    return {c.r * k, c.g * k, c.b * k};
}

double Smooth(double dEdge0, double dEdge1, double x)
{
    const double t = Clamp01((x - dEdge0) / (dEdge1 - dEdge0));
    return t * t * (3.0 - 2.0 * t);
}

// Light from the upper left and somewhat in front, as on every topping.
constexpr double kLightX = -0.45, kLightY = -0.55, kLightZ = 0.70;

double Lambert(double dNx, double dNy, double dNz)
{
    const double dLen = std::sqrt(dNx * dNx + dNy * dNy + dNz * dNz);
    return std::max(0.0, (dNx * kLightX + dNy * kLightY + dNz * kLightZ) / dLen);
}

// The edges wander a little so the pizza looks hand-made; noise is taken in
// plain x, y so there is no seam anywhere round the disc.
double OuterRadius(double x, double y)
{
    return 119.2 - 1.4 * FractalNoise(x * 0.07, y * 0.07, 11, 3);
}

double CrustInnerRadius(double x, double y)
{
    return 103.0 + 3.0 * (FractalNoise(x * 0.05, y * 0.05, 23, 3) - 0.5);
}

// The cheese stops short of the crust in lobes, leaving sauce between.
double CheeseRadius(double x, double y)
{
    return 98.5 + 9.0 * (FractalNoise(x * 0.06, y * 0.06, 37, 2) - 0.5)
           + 3.0 * (FractalNoise(x * 0.25, y * 0.25, 41, 2) - 0.5);
}

// Baked dough: a puffed rim, golden on top, browner to the outside, with a
// few darker blisters where it caught the heat.
Colour Crust(double x, double y, double r, double dInner, double dOuter)
{
    const double u = Clamp01((r - dInner) / (dOuter - dInner));
    // Height profile across the rim and its slope, for the shading.
    const double dHeight = std::sin(M_PI * (0.12 + 0.88 * u));
    const double dSlope = -M_PI * 0.88 * std::cos(M_PI * (0.12 + 0.88 * u)) * 0.9;
    const double dCos = (x - kCentreX) / r, dSin = (y - kCentreY) / r;
    const double dLight = Lambert(-dSlope * dCos * 0.5, -dSlope * dSin * 0.5, 1.0);

    Colour base = u < 0.45 ? Lerp({244, 200, 124}, {230, 162, 78}, u / 0.45)
                           : Lerp({230, 162, 78}, {188, 108, 44}, (u - 0.45) / 0.55);
    const double dBrown = FractalNoise(x * 0.07, y * 0.07, 51, 3);
    base = Lerp(base, {196, 112, 42}, Smooth(0.45, 0.75, dBrown) * 0.75);
    const double dBlister = FractalNoise(x * 0.3, y * 0.3, 53, 2);
    base = Lerp(base, {132, 68, 26}, Smooth(0.72, 0.82, dBlister) * 0.65 * dHeight);
    const double dFlour = ValueNoise(x * 0.9, y * 0.9, 57);
    base = Lerp(base, {250, 226, 176}, Smooth(0.88, 0.98, dFlour) * 0.5);

    Colour c = Scale(base, 0.70 + 0.42 * dLight);
    const double dSpecular = std::pow(dLight, 14.0) * 36.0 * dHeight;
    c = {c.r + dSpecular, c.g + dSpecular * 0.9, c.b + dSpecular * 0.6};
    // The rim falls away into shadow at its outer foot.
    return Scale(c, 1.0 - 0.3 * Smooth(0.78, 1.0, u));
}

Colour Sauce(double x, double y)
{
    const double n = FractalNoise(x * 0.18, y * 0.18, 61, 3);
    Colour c = Lerp({160, 30, 16}, {210, 58, 28}, n);
    const double dGloss = ValueNoise(x * 0.6, y * 0.6, 63);
    return Lerp(c, {240, 130, 96}, Smooth(0.84, 0.96, dGloss) * 0.5);
}

// Melted cheese: cream and gold mottling, golden-brown bubbles, orange oil
// where the sauce shows through, and a few glints.
Colour Cheese(double x, double y, double r, double dEdge)
{
    const double m = FractalNoise(x * 0.04, y * 0.04, 71, 4);
    Colour c = Lerp({255, 234, 164}, {244, 196, 100}, Smooth(0.3, 0.75, m));
    const double dOil = FractalNoise(x * 0.08 + 13.0, y * 0.08, 83, 3);
    c = Lerp(c, {242, 164, 70}, Smooth(0.6, 0.76, dOil) * 0.7);
    c = Lerp(c, {214, 84, 34}, Smooth(0.78, 0.84, dOil) * 0.6);
    const double dBubble = FractalNoise(x * 0.1, y * 0.1, 89, 3);
    c = Lerp(c, {232, 166, 78}, Smooth(0.58, 0.76, dBubble) * 0.75);
    c = Lerp(c, {198, 126, 54}, Smooth(0.74, 0.84, dBubble) * 0.55);
    const double dGlint = ValueNoise(x * 0.45, y * 0.45, 97);
    c = Lerp(c, {255, 250, 228}, Smooth(0.86, 0.97, dGlint) * 0.55);

    // A gently domed layer, lit like the crust, thinning to the sauce at its edge.
    const double dCos = (x - kCentreX) / std::max(r, 1.0), dSin = (y - kCentreY) / std::max(r, 1.0);
    const double dSlope = 0.25 * r / dEdge;
    const double dLight = Lambert(dSlope * dCos, dSlope * dSin, 1.0);
    c = Scale(c, 0.88 + 0.18 * dLight);
    return Lerp(c, Lerp(c, {214, 110, 44}, 0.5), Smooth(dEdge - 2.5, dEdge, r));
}

// One sample of the picture; bInside tells whether it falls on the pizza.
Colour Sample(double x, double y, bool& bInside)
{
    const double r = std::hypot(x - kCentreX, y - kCentreY);
    const double dOuter = OuterRadius(x, y);
    bInside = r < dOuter;
    if (!bInside)
        return {0, 0, 0};
    const double dCrust = CrustInnerRadius(x, y);
    const double dCheese = CheeseRadius(x, y);
    if (r >= dCrust)
        return Crust(x, y, r, dCrust, dOuter);
    if (r >= dCheese) {
        // A thin shadow where the crust rises over the sauce.
        return Scale(Sauce(x, y), 1.0 - 0.35 * Smooth(dCrust - 1.5, dCrust, r));
    }
    return Cheese(x, y, r, dCheese);
}

// The red frame: a 3-pixel rounded rectangle from (8, 8) to (332, 332),
// right and bottom exclusive, drawn without antialiasing so it is pure red.
bool InRoundedRect(double x, double y, double dLeft, double dTop, double dRight, double dBottom, double dRadius)
{
    if (x < dLeft || x >= dRight || y < dTop || y >= dBottom)
        return false;
    const double cx = std::clamp(x, dLeft + dRadius, dRight - dRadius);
    const double cy = std::clamp(y, dTop + dRadius, dBottom - dRadius);
    return std::hypot(x - cx, y - cy) <= dRadius;
}

bool OnFrame(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    return InRoundedRect(px, py, 8, 8, 332, 332, 12) && !InRoundedRect(px, py, 11, 11, 329, 329, 9);
}

} // namespace

PizzaRender RenderPizza()
{
    PizzaRender out{QImage(kPizzaWidth, kPizzaHeight, QImage::Format_RGB32),
                    std::vector<int>(size_t(kPizzaWidth * kPizzaHeight), -1)};
    constexpr int kGrid = 3; // 3 x 3 samples per pixel smooth every edge
    for (int y = 0; y < kPizzaHeight; ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(out.rgb.scanLine(y));
        for (int x = 0; x < kPizzaWidth; ++x) {
            int& nPin = out.pinned[size_t(y * kPizzaWidth + x)];
            if (OnFrame(x, y)) {
                pLine[x] = qRgb(255, 0, 0);
                nPin = kFrameIndex;
                continue;
            }
            if (std::hypot(x + 0.5 - kCentreX, y + 0.5 - kCentreY) > 122.0) {
                pLine[x] = qRgb(0, 0, 0);
                nPin = kBlackIndex;
                continue;
            }
            Colour sum{0, 0, 0};
            int nInside = 0;
            for (int j = 0; j < kGrid; ++j) {
                for (int i = 0; i < kGrid; ++i) {
                    bool bInside = false;
                    const Colour c = Sample(x + (i + 0.5) / kGrid, y + (j + 0.5) / kGrid, bInside);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    nInside += bInside ? 1 : 0;
                }
            }
            if (nInside == 0) {
                pLine[x] = qRgb(0, 0, 0);
                nPin = kBlackIndex;
                continue;
            }
            constexpr double kCount = kGrid * kGrid;
            pLine[x] = qRgb(int(std::clamp(sum.r / kCount, 0.0, 255.0) + 0.5),
                            int(std::clamp(sum.g / kCount, 0.0, 255.0) + 0.5),
                            int(std::clamp(sum.b / kCount, 0.0, 255.0) + 0.5));
        }
    }
    return out;
}

QImage RenderPizzaScaled(int nScale)
{
    QImage out(kPizzaWidth * nScale, kPizzaHeight * nScale, QImage::Format_RGB32);
    // The larger picture needs fewer samples per pixel for the same smoothness.
    const int nGrid = std::max(1, 4 - nScale);
    for (int y = 0; y < out.height(); ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double px = (x + 0.5) / nScale, py = (y + 0.5) / nScale;
            if (InRoundedRect(px, py, 8, 8, 332, 332, 12) && !InRoundedRect(px, py, 11, 11, 329, 329, 9)) {
                pLine[x] = qRgb(255, 0, 0);
                continue;
            }
            if (std::hypot(px - kCentreX, py - kCentreY) > 122.0) {
                pLine[x] = qRgb(0, 0, 0);
                continue;
            }
            Colour sum{0, 0, 0};
            for (int j = 0; j < nGrid; ++j) {
                for (int i = 0; i < nGrid; ++i) {
                    bool bInside = false;
                    const Colour c = Sample((x + (i + 0.5) / nGrid) / nScale, (y + (j + 0.5) / nGrid) / nScale, bInside);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            const double dCount = nGrid * nGrid;
            pLine[x] = qRgb(int(std::clamp(sum.r / dCount, 0.0, 255.0) + 0.5),
                            int(std::clamp(sum.g / dCount, 0.0, 255.0) + 0.5),
                            int(std::clamp(sum.b / dCount, 0.0, 255.0) + 0.5));
        }
    }
    return out;
}

} // namespace artgen
