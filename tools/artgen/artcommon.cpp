// artcommon.cpp - shared helpers of the artwork generator: noise, supersampled painting, palettes.
#include "artcommon.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace artgen {

// The state only moves on by a fixed odd step, and the result is a scrambled copy of it. The
// 64-bit sums and products are meant to wrap. The same starting state gives the same sequence, so
// the artwork can be repeated.
uint64_t Rng::Next()
{
    // splitmix64: tiny, well mixed and identical on every platform.
    uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform(double dLow, double dHigh)
{
    // The top 53 bits, as many as a double holds exactly, are divided by 2^53, giving a fraction
    // from 0 up to but not including 1. Each call uses up one Next(), so an added or reordered
    // call changes the draws after it.
    return dLow + (dHigh - dLow) * double(Next() >> 11) * (1.0 / 9007199254740992.0);
}

// A hash instead of a stored table: the same point and seed give the same value in whatever order
// they are asked for. Negative coordinates wrap to large unsigned numbers, which is well defined.
static double LatticeValue(int nX, int nY, uint32_t nSeed)
{
    uint32_t h = nSeed * 0x9E3779B1u ^ uint32_t(nX) * 0x85EBCA77u ^ uint32_t(nY) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Divides by 2^32 - 1, so both 0 and 1 can occur.
    return double(h) / 4294967295.0;
}

double ValueNoise(double dX, double dY, uint32_t nSeed)
{
    // Floor and not a plain cast, which rounds towards zero: -0.3 belongs to cell -1 with fraction
    // 0.7, while a cast would put it in cell 0 with a negative fraction.
    const double dFloorX = std::floor(dX);
    const double dFloorY = std::floor(dY);
    const int nX = int(dFloorX);
    const int nY = int(dFloorY);
    // Has slope 0 at both ends, so neighbouring cells join without a visible crease. For example,
    // 0.25 becomes 0.0625 * 2.5 = 0.15625.
    auto fade = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double u = fade(dX - dFloorX);
    const double v = fade(dY - dFloorY);
    const double a = LatticeValue(nX, nY, nSeed);
    const double b = LatticeValue(nX + 1, nY, nSeed);
    const double c = LatticeValue(nX, nY + 1, nSeed);
    const double d = LatticeValue(nX + 1, nY + 1, nSeed);
    // Blends along x on the upper and the lower edge of the cell, then between the two along y.
    // The result stays between the smallest and the largest corner value, so within 0 to 1.
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

// Adds finer and weaker layers of ValueNoise() and divides by the sum of their weights, so the
// result stays in 0 to 1. Three octaves weigh 1 + 0.5 + 0.25 = 1.75. nOctaves must be at least 1,
// or the division is 0 by 0.
double FractalNoise(double dX, double dY, uint32_t nSeed, int nOctaves)
{
    double dSum = 0.0;
    double dAmplitude = 1.0;
    double dTotal = 0.0;
    for (int i = 0; i < nOctaves; ++i) {
        dSum += dAmplitude * ValueNoise(dX, dY, nSeed + uint32_t(i) * 7919u);
        dTotal += dAmplitude;
        dAmplitude *= 0.5;
        // Slightly more than 2, so the grid lines of the layers do not keep falling on each other
        // and show up as a pattern.
        dX *= 2.03;
        dY *= 2.03;
    }
    return dSum / dTotal;
}

double Clamp01(double d)
{
    // A NaN fails both comparisons and comes back unchanged.
    return d < 0.0 ? 0.0 : (d > 1.0 ? 1.0 : d);
}

QColor Mix(const QColor& a, const QColor& b, double dT)
{
    // Keeps the mix between the two colours: a dT below 0 gives `a` and one above 1 gives `b`.
    dT = Clamp01(dT);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * dT),
                            float(a.greenF() + (b.greenF() - a.greenF()) * dT),
                            float(a.blueF() + (b.blueF() - a.blueF()) * dT),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * dT));
}

// Draws nFactor times larger in both directions and averages each block to one pixel. The painter
// is scaled, so `draw` works in the coordinates of the final picture. nFactor must be at least 1.
QImage PaintSupersampled(int nWidth, int nHeight, const std::function<void(QPainter&)>& draw,
                         int nFactor)
{
    QImage big(nWidth * nFactor, nHeight * nFactor, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels of `big` are read.
        QPainter painter(&big);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(nFactor, nFactor);
        draw(painter);
    }
    // Exact box filter in premultiplied space, independent of Qt's scaler.
    QImage small(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    // Half of this count is added before each division to round to the nearest value. With factor
    // 4, four opaque samples of 16 give alpha (1020 + 8) / 16 = 64.
    const int nCount = nFactor * nFactor;
    for (int y = 0; y < nHeight; ++y) {
        auto* pOut = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < nWidth; ++x) {
            int nA = 0, nR = 0, nG = 0, nB = 0;
            for (int j = 0; j < nFactor; ++j) {
                const auto* pIn = reinterpret_cast<const QRgb*>(big.constScanLine(y * nFactor + j));
                for (int i = 0; i < nFactor; ++i) {
                    // The values are premultiplied, so a transparent sample adds nothing to the
                    // colour sums and edges do not take on a dark fringe.
                    const QRgb c = pIn[x * nFactor + i];
                    nA += qAlpha(c);
                    nR += qRed(c);
                    nG += qGreen(c);
                    nB += qBlue(c);
                }
            }
            pOut[x] = qRgba((nR + nCount / 2) / nCount, (nG + nCount / 2) / nCount,
                            (nB + nCount / 2) / nCount, (nA + nCount / 2) / nCount);
        }
    }
    return small;
}

QPainterPath StrokeOutline(const QPainterPath& centreLine, double dWidth, Qt::PenCapStyle cap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(dWidth);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroker's outline can overlap itself at bends; simplified() merges that into one area
    // that can be filled without holes.
    return stroker.createStroke(centreLine).simplified();
}

QPainterPath Blob(QPointF centre, double dRadiusX, double dRadiusY, double dWobble, int nPoints,
                  Rng& rng, double dRotation)
{
    std::vector<QPointF> points;
    const double dCos = std::cos(dRotation);
    const double dSin = std::sin(dRotation);
    for (int i = 0; i < nPoints; ++i) {
        // The angle strays by at most a quarter of a step, so neighbours stay at least half a step
        // apart and keep their order round the centre. With 12 points the step is 30 degrees and
        // the shift at most 7.5.
        const double a = 2.0 * M_PI * (i + rng.Uniform(-0.25, 0.25)) / nPoints;
        const double k = 1.0 + rng.Uniform(-dWobble, dWobble);
        const double x = std::cos(a) * dRadiusX * k;
        const double y = std::sin(a) * dRadiusY * k;
        // Turned first and moved to the centre afterwards, so the rotation is about the blob's own
        // middle.
        points.emplace_back(centre.x() + x * dCos - y * dSin, centre.y() + x * dSin + y * dCos);
    }
    // Quadratic curves through the midpoints give a smooth, irregular outline.
    QPainterPath path;
    // Indices wrap round, so the midpoint after the last point is the one between it and point 0.
    auto mid = [&](int i) { return (points[size_t(i % nPoints)] + points[size_t((i + 1) % nPoints)]) / 2.0; };
    path.moveTo(mid(0));
    // Each point is only the control point of a curve; the outline touches the midpoints. The last
    // step, i = nPoints, bends round point 0 and ends at mid(0), where the path began.
    for (int i = 1; i <= nPoints; ++i)
        path.quadTo(points[size_t(i % nPoints)], mid(i));
    path.closeSubpath();
    return path;
}

// Weighted squared distance; green counts most, blue least, roughly as the eye does.
static double ColourDistance(double dR1, double dG1, double dB1, double dR2, double dG2, double dB2)
{
    // No square root is taken, because the results are only compared with each other.
    const double dR = dR1 - dR2, dG = dG1 - dG2, dB = dB1 - dB2;
    return 3.0 * dR * dR + 4.0 * dG * dG + 2.0 * dB * dB;
}

// Looks only at entries from nFirst on, which keeps reserved ones out. On a tie the lower index
// wins. nFirst has to be a valid index, as it is returned if the loop finds nothing.
int Palette::Nearest(double dRed, double dGreen, double dBlue, int nFirst) const
{
    int nBest = nFirst;
    double dBest = 1e30;
    for (int i = nFirst; i < int(m_colours.size()); ++i) {
        const QRgb c = m_colours[i];
        const double d = ColourDistance(dRed, dGreen, dBlue, qRed(c), qGreen(c), qBlue(c));
        if (d < dBest) {
            dBest = d;
            nBest = i;
        }
    }
    return nBest;
}

namespace {

struct Sample {
    double a[3];
    double dWeight;
};

// A half-open range of the shared sample list. Boxes do not overlap, so one can be sorted inside
// its range without disturbing the others.
struct Box {
    size_t nBegin, nEnd;
    double dError; // weighted sum of squared deviations from the mean
    int nAxis;     // channel with the largest spread
};

Box MeasureBox(const std::vector<Sample>& samples, size_t nBegin, size_t nEnd)
{
    double dW = 0, dSum[3] = {0, 0, 0}, dSq[3] = {0, 0, 0};
    for (size_t i = nBegin; i < nEnd; ++i) {
        for (int c = 0; c < 3; ++c) {
            dSum[c] += samples[i].a[c] * samples[i].dWeight;
            dSq[c] += samples[i].a[c] * samples[i].a[c] * samples[i].dWeight;
        }
        dW += samples[i].dWeight;
    }
    Box box{nBegin, nEnd, 0.0, 0};
    double dMax = -1.0;
    for (int c = 0; c < 3; ++c) {
        // The squared deviations come from the sums in a single pass. Two samples 10 and 20 of
        // weight 1 give 500 - 30 * 30 / 2 = 50, the same as 25 + 25.
        const double dVar = dW > 0 ? dSq[c] - dSum[c] * dSum[c] / dW : 0.0;
        box.dError += dVar;
        if (dVar > dMax) {
            dMax = dVar;
            box.nAxis = c;
        }
    }
    // A single colour cannot be split, but rounding may leave it a tiny error; setting it to 0
    // keeps the median cut from picking it.
    if (nEnd - nBegin < 2)
        box.dError = 0.0;
    return box;
}

} // namespace

// `weights` runs parallel to `sample`, and there must be at least one colour with a weight above
// 0, as the centres are divided by it. The fixed colours keep their indices at the front; with
// nFree of 1 or more, exactly nFree entries follow.
Palette BuildAdaptivePalette(const QList<QRgb>& fixed, const std::vector<QRgb>& sample,
                             const std::vector<uint32_t>& weights, int nFree)
{
    // Merge equal colours so the search works on distinct ones only.
    std::vector<std::pair<QRgb, uint32_t>> merged;
    merged.reserve(sample.size());
    for (size_t i = 0; i < sample.size(); ++i)
        merged.emplace_back(sample[i] & 0xFFFFFFu, weights[i]);
    // Brings equal colours next to each other, so the loop below can add up each run in one pass.
    std::sort(merged.begin(), merged.end());
    std::vector<Sample> samples;
    for (size_t i = 0; i < merged.size();) {
        double dWeight = 0;
        size_t j = i;
        for (; j < merged.size() && merged[j].first == merged[i].first; ++j)
            dWeight += merged[j].second;
        const QRgb c = merged[i].first;
        samples.push_back({{double(qRed(c)), double(qGreen(c)), double(qBlue(c))}, dWeight});
        i = j;
    }

    // Median cut: always split the box with the largest error at its weighted median.
    std::vector<Box> boxes{MeasureBox(samples, 0, samples.size())};
    while (int(boxes.size()) < nFree) {
        auto it = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.dError < b.dError; });
        // No box can be divided further, so there are no more distinct colours than boxes; the
        // padding at the end fills the rest.
        if (it->dError <= 0.0)
            break;
        const Box box = *it;
        const int nAxis = box.nAxis;
        std::sort(samples.begin() + long(box.nBegin), samples.begin() + long(box.nEnd),
                  [nAxis](const Sample& a, const Sample& b) {
                      if (a.a[nAxis] != b.a[nAxis])
                          return a.a[nAxis] < b.a[nAxis];
                      // Orders samples that tie on the axis by all three channels, so the split
                      // does not depend on how the library's sort treats ties.
                      return std::lexicographical_compare(a.a, a.a + 3, b.a, b.a + 3);
                  });
        double dTotal = 0;
        for (size_t i = box.nBegin; i < box.nEnd; ++i)
            dTotal += samples[i].dWeight;
        double dRun = 0;
        size_t nSplit = box.nBegin + 1;
        // Stops before the last sample, so both halves get at least one. Weights 5, 1, 1, 1 total
        // 8; the first already reaches 4, so the split comes right after it.
        for (size_t i = box.nBegin; i < box.nEnd - 1; ++i) {
            dRun += samples[i].dWeight;
            nSplit = i + 1;
            if (dRun >= dTotal / 2)
                break;
        }
        *it = MeasureBox(samples, box.nBegin, nSplit);
        // The halved box is written back through `it` before this, because push_back may move the
        // vector and make `it` invalid.
        boxes.push_back(MeasureBox(samples, nSplit, box.nEnd));
    }

    std::vector<std::array<double, 3>> centres;
    for (const Box& box : boxes) {
        double dW = 0, dSum[3] = {0, 0, 0};
        for (size_t i = box.nBegin; i < box.nEnd; ++i) {
            for (int c = 0; c < 3; ++c)
                dSum[c] += samples[i].a[c] * samples[i].dWeight;
            dW += samples[i].dWeight;
        }
        centres.push_back({dSum[0] / dW, dSum[1] / dW, dSum[2] / dW});
    }

    // A few rounds of k-means polish the median-cut centres.
    for (int nRound = 0; nRound < 4; ++nRound) {
        // Three weighted channel sums per centre, and the total weight in the fourth place.
        std::vector<std::array<double, 4>> acc(centres.size(), {0, 0, 0, 0});
        for (const Sample& s : samples) {
            size_t nBest = 0;
            double dBest = 1e30;
            for (size_t k = 0; k < centres.size(); ++k) {
                const double d = ColourDistance(s.a[0], s.a[1], s.a[2], centres[k][0], centres[k][1], centres[k][2]);
                if (d < dBest) {
                    dBest = d;
                    nBest = k;
                }
            }
            for (int c = 0; c < 3; ++c)
                acc[nBest][size_t(c)] += s.a[c] * s.dWeight;
            acc[nBest][3] += s.dWeight;
        }
        // A centre that attracted no samples stays where it is, which also avoids a division by
        // zero.
        for (size_t k = 0; k < centres.size(); ++k)
            if (acc[k][3] > 0)
                centres[k] = {acc[k][0] / acc[k][3], acc[k][1] / acc[k][3], acc[k][2] / acc[k][3]};
    }

    QList<QRgb> colours = fixed;
    std::vector<QRgb> fitted;
    for (const auto& c : centres) {
        QRgb rgb = qRgb(int(std::lround(c[0])), int(std::lround(c[1])), int(std::lround(c[2])));
        // Black belongs to entry 0 alone: it means "transparent" in topping pictures.
        if (qRed(rgb) + qGreen(rgb) + qBlue(rgb) == 0)
            rgb = qRgb(1, 1, 1);
        fitted.push_back(rgb);
    }
    // Sorted by brightness, so the table reads well and does not depend on split order.
    std::sort(fitted.begin(), fitted.end(), [](QRgb a, QRgb b) {
        // Equal greys are ordered by the colour value itself, so the order is the same on every
        // run.
        const int nA = qGray(a), nB = qGray(b);
        return nA != nB ? nA < nB : (a & 0xFFFFFFu) < (b & 0xFFFFFFu);
    });
    for (QRgb c : fitted)
        colours.append(c);
    // Pad with greys if the art had fewer distinct colours than free entries.
    for (int i = 0; colours.size() < fixed.size() + nFree; ++i)
        colours.append(qRgb(16 + i * 7 % 224, 16 + i * 7 % 224, 16 + i * 7 % 224));
    return Palette(colours);
}

// `pinned` is empty or holds one entry per pixel, row by row: an index to use as it stands, or a
// negative number for a free pixel. Free pixels take entries from nFirstFree on. dDiffusion scales
// the error passed on; 0 turns the dithering off.
QImage Quantise(const QImage& rgb, const Palette& palette, const std::vector<int>& pinned,
                int nFirstFree, double dDiffusion)
{
    const int nWidth = rgb.width();
    const int nHeight = rgb.height();
    QImage out(nWidth, nHeight, QImage::Format_Indexed8);
    // The indices are stored in one byte each, so the palette may have at most 256 entries.
    out.setColorTable(palette.Colours());
    out.fill(0); // also clears the row padding, which the file would otherwise carry at random
    const QImage src = rgb.convertToFormat(QImage::Format_RGB32);

    // Error rows: current and next, three channels, one pixel of padding either side.
    std::vector<double> errCur(size_t(nWidth + 2) * 3, 0.0), errNext(size_t(nWidth + 2) * 3, 0.0);
    for (int y = 0; y < nHeight; ++y) {
        // After the swap this row still holds errors that have already been used, so it has to be
        // cleared first.
        std::fill(errNext.begin(), errNext.end(), 0.0);
        const auto* pIn = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* pOut = out.scanLine(y);
        for (int x = 0; x < nWidth; ++x) {
            const int nPin = pinned.empty() ? -1 : pinned[size_t(y * nWidth + x)];
            if (nPin >= 0) {
                pOut[x] = uchar(nPin);
                // Error collected for a pinned pixel is dropped, and it passes none on itself.
                continue;
            }
            double v[3] = {qRed(pIn[x]) + errCur[size_t(x + 1) * 3],
                           qGreen(pIn[x]) + errCur[size_t(x + 1) * 3 + 1],
                           qBlue(pIn[x]) + errCur[size_t(x + 1) * 3 + 2]};
            // Keeps the carried error from building up where the palette cannot reach a colour,
            // which would smear it far across the picture.
            for (double& d : v)
                d = std::clamp(d, 0.0, 255.0);
            const int nIndex = palette.Nearest(v[0], v[1], v[2], nFirstFree);
            pOut[x] = uchar(nIndex);
            const QRgb c = palette.Colours()[nIndex];
            const double e[3] = {(v[0] - qRed(c)) * dDiffusion, (v[1] - qGreen(c)) * dDiffusion,
                                 (v[2] - qBlue(c)) * dDiffusion};
            // Floyd-Steinberg weights; pinned neighbours simply ignore what they get.
            for (int k = 0; k < 3; ++k) {
                // The offset of one pixel lets x = 0 and the last x write to the padding without a
                // test. An error of 16 at full diffusion gives 7 to the right and 3, 5 and 1
                // below.
                errCur[size_t(x + 2) * 3 + size_t(k)] += e[k] * 7.0 / 16.0;
                errNext[size_t(x) * 3 + size_t(k)] += e[k] * 3.0 / 16.0;
                errNext[size_t(x + 1) * 3 + size_t(k)] += e[k] * 5.0 / 16.0;
                errNext[size_t(x + 2) * 3 + size_t(k)] += e[k] * 1.0 / 16.0;
            }
        }
        std::swap(errCur, errNext);
    }
    return out;
}

// The position in the list is the colour's index. In 1 to 6 the bits 1, 2 and 4 stand for red,
// green and blue at 128, so 5 is (128, 0, 128); adding 8 gives the bright form, so 13 is (255, 0,
// 255).
QList<QRgb> VgaColours()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

} // namespace artgen
