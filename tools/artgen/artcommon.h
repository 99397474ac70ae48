// artcommon.h - shared helpers of the artwork generator: noise, supersampled painting, palettes.
#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

// A small fixed-seed generator, so every run draws the same texture.
class Rng {
public:
    explicit Rng(uint64_t nSeed) : m_nState(nSeed) {}
    uint64_t Next();
    double Uniform(double dLow = 0.0, double dHigh = 1.0);
    int Below(int nLimit) { return int(Next() % uint64_t(nLimit)); }

private:
    uint64_t m_nState;
};

// Smooth value noise in [0, 1] and its fractal sum (also in [0, 1]).
double ValueNoise(double dX, double dY, uint32_t nSeed);
double FractalNoise(double dX, double dY, uint32_t nSeed, int nOctaves);

double Clamp01(double d);
QColor Mix(const QColor& a, const QColor& b, double dT);

// Paints at nFactor times the size and box-filters down, giving clean
// antialiased edges and fine detail at tiny sizes. The painter works in
// final-size pixel coordinates. Result: Format_ARGB32_Premultiplied.
QImage PaintSupersampled(int nWidth, int nHeight, const std::function<void(QPainter&)>& draw,
                         int nFactor = 4);

// Outline of a stroked centre line, for rings, strips and spears.
QPainterPath StrokeOutline(const QPainterPath& centreLine, double dWidth,
                           Qt::PenCapStyle cap = Qt::RoundCap);

// A closed blob through points on a wobbly circle, smoothed with quadratic curves.
QPainterPath Blob(QPointF centre, double dRadiusX, double dRadiusY, double dWobble, int nPoints,
                  Rng& rng, double dRotation = 0.0);

// A colour table together with a nearest-colour search.
class Palette {
public:
    explicit Palette(QList<QRgb> colours) : m_colours(std::move(colours)) {}
    const QList<QRgb>& Colours() const { return m_colours; }
    // Index of the nearest entry at or after nFirst.
    int Nearest(double dRed, double dGreen, double dBlue, int nFirst = 0) const;

private:
    QList<QRgb> m_colours;
};

// Builds a palette: the fixed entries first, then nFree entries fitted to the
// weighted sample of colours (median cut, then a few k-means rounds).
Palette BuildAdaptivePalette(const QList<QRgb>& fixed, const std::vector<QRgb>& sample,
                             const std::vector<uint32_t>& weights, int nFree);

// Quantises a true-colour image to an Indexed8 image with the palette's table.
// pinned[i] >= 0 forces pixel i to that index; such pixels neither take nor pass on
// diffused error. Other pixels pick among entries >= nFirstFree with error diffusion
// of the given strength (0 = plain nearest colour).
QImage Quantise(const QImage& rgb, const Palette& palette, const std::vector<int>& pinned,
                int nFirstFree, double dDiffusion);

// The 16 colours of the classic VGA table, black first and white last.
QList<QRgb> VgaColours();

} // namespace artgen
