// emblems.cpp - the small pictures: the About logo, the indicator icons and the application icon.
#include "emblems.h"

#include "artcommon.h"

#include <QBuffer>
#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QSvgGenerator>

#include <algorithm>
#include <functional>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

// A pizza clock in a square of side dSide: crust, cheese, pepperoni, a few
// basil leaves and the hands at ten past ten. Small sizes drop the fine detail.
void PaintPizzaClock(QPainter& p, double dSide, bool bDetailed)
{
    const QPointF c(dSide / 2, dSide / 2);
    const double R = dSide * 0.48;
    QRadialGradient crust(c, R, c - QPointF(R * 0.25, R * 0.3));
    crust.setColorAt(0.0, QColor(236, 178, 96));
    crust.setColorAt(0.8, QColor(212, 140, 60));
    crust.setColorAt(1.0, QColor(150, 84, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(crust);
    p.drawEllipse(c, R, R);
    p.setBrush(QColor(196, 48, 28));
    p.drawEllipse(c, R * 0.84, R * 0.84);
    QRadialGradient cheese(c, R * 0.8, c - QPointF(R * 0.25, R * 0.3));
    cheese.setColorAt(0.0, QColor(255, 240, 170));
    cheese.setColorAt(1.0, QColor(246, 200, 90));
    p.setBrush(cheese);
    p.drawEllipse(c, R * 0.79, R * 0.79);

    // Clear of the hands, which point to about 210 and 330 degrees.
    const std::vector<double> aSlice = bDetailed ? std::vector<double>{270, 10, 70, 130, 185}
                                                 : std::vector<double>{270, 30, 100, 160};
    const int nSlices = int(aSlice.size());
    for (int i = 0; i < nSlices; ++i) {
        const double a = aSlice[i] * M_PI / 180.0;
        const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * R * 0.52;
        const double r = R * (bDetailed ? 0.15 : 0.19);
        QRadialGradient pep(pt, r, pt - QPointF(r * 0.3, r * 0.3));
        pep.setColorAt(0.0, QColor(224, 70, 48));
        pep.setColorAt(1.0, QColor(150, 26, 18));
        p.setBrush(pep);
        p.drawEllipse(pt, r, r);
    }
    if (bDetailed) {
        for (double a : {40.0, 157.0}) {
            p.save();
            p.translate(c + QPointF(std::cos(a * M_PI / 180), std::sin(a * M_PI / 180)) * R * 0.62);
            p.rotate(a + 40);
            QPainterPath leaf;
            leaf.moveTo(-R * 0.13, 0);
            leaf.quadTo(0, -R * 0.1, R * 0.13, 0);
            leaf.quadTo(0, R * 0.1, -R * 0.13, 0);
            p.setBrush(QColor(52, 136, 44));
            p.drawPath(leaf);
            p.restore();
        }
        // Hour marks on the cheese.
        p.setBrush(QColor(120, 60, 30));
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            p.drawEllipse(c + QPointF(std::sin(a), -std::cos(a)) * R * 0.7, R * 0.035, R * 0.035);
        }
    }

    // Hands at ten past ten, dark with a light edge so they read on cheese.
    auto hand = [&](double dDegrees, double dLength, double dWidth) {
        const double a = dDegrees * M_PI / 180.0;
        QPainterPath line;
        line.moveTo(c);
        line.lineTo(c + QPointF(std::sin(a), -std::cos(a)) * dLength);
        p.strokePath(line, QPen(QColor(255, 248, 220), dWidth + std::max(1.0, dSide * 0.02), Qt::SolidLine, Qt::RoundCap));
        p.strokePath(line, QPen(QColor(64, 32, 20), dWidth, Qt::SolidLine, Qt::RoundCap));
    };
    const double dHandWidth = std::max(1.2, dSide * (bDetailed ? 0.045 : 0.08));
    hand(-60, R * 0.45, dHandWidth * 1.15);
    hand(60, R * 0.68, dHandWidth * 0.85);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 36, 24));
    p.drawEllipse(c, dHandWidth * 0.9, dHandWidth * 0.9);
}

QImage ToIndexed(const QImage& image, const QList<QRgb>& colours)
{
    const Palette palette(colours);
    return Quantise(image, palette, {}, 0, 0.0);
}

// Pixel art on the VGA table: '.' black, 'g' grey, 's' silver, 'W' white.
// At 16 x 16 hand-placed pixels read far better than scaled-down drawing.
QImage PixelIcon(const char* const* ppszRows)
{
    QImage out(16, 16, QImage::Format_Indexed8);
    out.setColorTable(VgaColours());
    out.fill(0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char ch = ppszRows[y][x];
            out.setPixel(x, y, ch == 'W' ? 15u : ch == 's' ? 7u : ch == 'g' ? 8u : 0u);
        }
    }
    return out;
}

} // namespace

QImage RenderLogo()
{
    const QImage art = PaintSupersampled(96, 96, [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 96, 96), Qt::black);
        PaintPizzaClock(p, 96, true);
    });
    // Sixteen colours chosen for this picture; black first.
    const QList<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(64, 32, 20),    qRgb(120, 60, 30),
        qRgb(150, 84, 34),   qRgb(196, 124, 52),  qRgb(226, 164, 84),  qRgb(196, 48, 28),
        qRgb(150, 26, 18),   qRgb(222, 72, 48),   qRgb(246, 200, 90),  qRgb(252, 226, 140),
        qRgb(255, 244, 196), qRgb(52, 136, 44),   qRgb(200, 36, 24),   qRgb(92, 52, 28)};
    return ToIndexed(art, colours);
}

QImage RenderAlarmIndicator()
{
    // A source on the left and three waves spreading to the right.
    static const char* const kRows[16] = {
        "................",
        "..........Ws....",
        "......Ws...W....",
        ".......W....W...",
        "...Ws...W...Ws..",
        "....W...W....W..",
        "....W....W...W..",
        "WW..W....W...W..",
        "WW..W....W...W..",
        "....W....W...W..",
        "....W...W....W..",
        "...Ws...W...Ws..",
        ".......W....W...",
        "......Ws...W....",
        "..........Ws....",
        "................",
    };
    return PixelIcon(kRows);
}

QImage RenderChimeIndicator()
{
    // A bell with its clapper showing under the rim.
    static const char* const kRows[16] = {
        "................",
        ".......WW.......",
        ".....sWWWWs.....",
        ".....WWWWWW.....",
        "....sWWWWWWs....",
        "....WWWWWWWW....",
        "....WWWWWWWW....",
        "....WWWWWWWW....",
        "...sWWWWWWWWs...",
        "...WWWWWWWWWW...",
        "..sWWWWWWWWWWs..",
        ".sWWWWWWWWWWWWs.",
        ".WWWWWWWWWWWWWW.",
        "................",
        "......sWWs......",
        ".......WW.......",
    };
    return PixelIcon(kRows);
}

QImage RenderTimerIndicator()
{
    // An hourglass running: sand left in the upper bulb, a thin stream, a
    // pile in the lower one.
    static const char* const kRows[16] = {
        "................",
        "..WWWWWWWWWWWW..",
        "...W........W...",
        "...W........W...",
        "....W......W....",
        ".....WWWWWW.....",
        "......WWWW......",
        ".......WW.......",
        ".......WW.......",
        "......WssW......",
        ".....W.ss.W.....",
        "....W..ss..W....",
        "...W.WWWWWW.W...",
        "...WWWWWWWWWW...",
        "..WWWWWWWWWWWW..",
        "................",
    };
    return PixelIcon(kRows);
}

QImage RenderIndicatorOff()
{
    QImage out(16, 16, QImage::Format_Indexed8);
    out.setColorTable(VgaColours());
    out.fill(0);
    return out;
}

namespace {

// An icon of the 16-unit design at nScale times its size, white on black.
QImage ScaledIcon(int nScale, const std::function<void(QPainter&)>& draw)
{
    const int n = 16 * nScale;
    const QImage art = PaintSupersampled(n, n, [&](QPainter& p) {
        p.fillRect(QRectF(0, 0, n, n), Qt::black);
        p.scale(nScale, nScale);
        draw(p);
    });
    return art.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage RenderAlarmIndicatorScaled(int nScale)
{
    // A source on the left and three waves spreading to the right.
    return ScaledIcon(nScale, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0, 7, 2, 2));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1.1, Qt::SolidLine, Qt::RoundCap));
        for (const double dRadius : {4.5, 8.5, 12.5})
            p.drawArc(QRectF(1 - dRadius, 8 - dRadius, 2 * dRadius, 2 * dRadius), -38 * 16, 76 * 16);
    });
}

QImage RenderChimeIndicatorScaled(int nScale)
{
    // A bell with its clapper showing under the rim.
    return ScaledIcon(nScale, [](QPainter& p) {
        QPainterPath bell;
        bell.moveTo(1, 13);
        bell.lineTo(15, 13);
        bell.cubicTo(13, 11.5, 12.3, 9.5, 12.2, 6.5);
        bell.cubicTo(12.1, 3.2, 10.3, 1.5, 8, 1.5);
        bell.cubicTo(5.7, 1.5, 3.9, 3.2, 3.8, 6.5);
        bell.cubicTo(3.7, 9.5, 3, 11.5, 1, 13);
        bell.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(bell);
        p.drawEllipse(QRectF(6.5, 13.6, 3, 2.4));
    });
}

QImage RenderTimerIndicatorScaled(int nScale)
{
    // An hourglass running: sand left in the upper bulb, a thin stream, a
    // pile in the lower one.
    return ScaledIcon(nScale, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 1, 12, 1));
        p.drawRect(QRectF(2, 14, 12, 1));
        QPainterPath glass;
        glass.moveTo(3.5, 2);
        glass.lineTo(3.5, 3.5);
        glass.lineTo(7.5, 8);
        glass.lineTo(3.5, 12.5);
        glass.lineTo(3.5, 14);
        glass.moveTo(12.5, 2);
        glass.lineTo(12.5, 3.5);
        glass.lineTo(8.5, 8);
        glass.lineTo(12.5, 12.5);
        glass.lineTo(12.5, 14);
        p.strokePath(glass, QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        QPainterPath sand;
        sand.moveTo(5, 5);
        sand.lineTo(11, 5);
        sand.lineTo(8, 8.2);
        sand.closeSubpath();
        sand.moveTo(4.2, 14);
        sand.lineTo(8, 11.2);
        sand.lineTo(11.8, 14);
        sand.closeSubpath();
        p.drawPath(sand);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(7.6, 8, 0.8, 3.4));
    });
}

QImage RenderIndicatorOffScaled(int nScale)
{
    return ScaledIcon(nScale, [](QPainter&) {});
}

QImage RenderAppIcon(int nSize)
{
    QImage art = PaintSupersampled(nSize, nSize, [nSize](QPainter& p) { PaintPizzaClock(p, nSize, nSize >= 32); });
    return art.convertToFormat(QImage::Format_ARGB32);
}

QByteArray RenderAppIconSvg()
{
    // The detailed drawing of the large icons, as vectors on a 256-unit square.
    constexpr int kSide = 256;
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(kSide, kSide));
    svg.setViewBox(QRect(0, 0, kSide, kSide));
    svg.setTitle(QStringLiteral("TONDORA"));
    svg.setDescription(QStringLiteral("A pizza with clock hands at ten past ten"));
    {
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing);
        // The generator writes the painter's font on every group; the icon has
        // no text, but the attributes must still be valid SVG.
        QFont font(QStringLiteral("sans-serif"));
        font.setPixelSize(16);
        painter.setFont(font);
        PaintPizzaClock(painter, kSide, true);
    }
    return buffer.data();
}

} // namespace artgen
