// test_surface.cpp - exact-pixel drawing: raster operations, masked copies,
// clipping, lines, ellipses and text cells.
#include "platform/surface.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Draws through Surface into small in-memory images and checks the result pixel by pixel. A test
// fills a QImage with one colour, wraps it in a Surface that writes straight into that image,
// draws, and then reads single pixels or collects those of one colour with PixelsOf. The image
// must therefore outlive its Surface. A clip set on a Surface stays in force for later calls until
// it is changed or cleared, so the order of calls matters where one Surface is used several times.
QImage Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The pixels of a given colour, as a set of points.
QList<QPoint> PixelsOf(const QImage& image, QRgb colour)
{
    // Only the low 24 bits are compared, so the alpha byte plays no part. Points come out row by
    // row, left to right, and two lists from equal drawings therefore compare equal with ==.
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu))
                points << QPoint(x, y);
    return points;
}

TEST(Surface, RasterOperationsCombineTheColourBits)
{
    // Worked per channel: SrcAnd gives 0xf0 & 0x3c = 0x30 and 0x0f & 0x3c = 0x0c; SrcInvert gives
    // 0xf0 ^ 0x3c = 0xcc, 0x0f ^ 0x3c = 0x33 and 0xff ^ 0x0f = 0xf0.
    const struct { RasterOp rop; QRgb dst, src, expected; } kCases[] = {
        {RasterOp::SrcCopy, qRgb(1, 2, 3), qRgb(200, 100, 50), qRgb(200, 100, 50)},
        {RasterOp::SrcAnd, qRgb(0xf0, 0x0f, 0xff), qRgb(0x3c, 0x3c, 0x00), qRgb(0x30, 0x0c, 0x00)},
        {RasterOp::SrcInvert, qRgb(0xf0, 0x0f, 0xff), qRgb(0x3c, 0x3c, 0x0f), qRgb(0xcc, 0x33, 0xf0)},
    };
    for (const auto& c : kCases) {
        QImage image = Filled(8, 8, c.dst);
        const QImage source = Filled(4, 4, c.src);
        Surface(image).BitBlt(2, 3, 4, 4, source, 0, 0, c.rop);
        // The block covers x 2 to 5 and y 3 to 6. Its first and last pixels must have changed,
        // while (1,3) and (6,6), one column outside on either side, must keep the old colour.
        EXPECT_EQ(image.pixel(2, 3), c.expected | 0xff000000u) << static_cast<int>(c.rop);
        EXPECT_EQ(image.pixel(5, 6), c.expected | 0xff000000u);
        EXPECT_EQ(image.pixel(1, 3), c.dst | 0xff000000u);
        EXPECT_EQ(image.pixel(6, 6), c.dst | 0xff000000u);
    }
}

TEST(Surface, BlockCopyStaysInsideTheImageAndTheSource)
{
    QImage image = Filled(10, 10, qRgb(0, 0, 0));
    const QImage source = Filled(4, 4, qRgb(9, 9, 9));
    Surface surface(image);
    surface.BitBlt(8, 8, 6, 6, source, 0, 0, RasterOp::SrcCopy);  // runs off the image
    surface.BitBlt(-2, -2, 4, 4, source, 0, 0, RasterOp::SrcCopy); // starts before it
    surface.BitBlt(4, 0, 4, 4, source, 2, 2, RasterOp::SrcCopy);   // half the source exists
    // Each copy leaves a 2 x 2 square: at (8,8) the image ends, at (-2,-2) only the last two rows
    // and columns land inside, and from source (2,2) only two rows and columns remain. The squares
    // do not overlap, so the counts add up to 12.
    EXPECT_EQ(PixelsOf(image, qRgb(9, 9, 9)).size(), 4 + 4 + 4);
    EXPECT_EQ(image.pixel(9, 9), qRgb(9, 9, 9));
    EXPECT_EQ(image.pixel(1, 1), qRgb(9, 9, 9));
    EXPECT_EQ(image.pixel(5, 1), qRgb(9, 9, 9));
    // This pixel would need source column 4 of a source whose last column is 3, so it keeps the
    // background.
    EXPECT_EQ(image.pixel(6, 1), qRgb(0, 0, 0));
}

TEST(Surface, MaskedCopyShowsThePictureWhereTheMaskIsBlack)
{
    QImage image = Filled(6, 6, qRgb(50, 60, 70));
    QImage picture = Filled(2, 2, qRgb(0, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    QImage mask = Filled(2, 2, qRgb(255, 255, 255));
    // Only this mask pixel is black. The picture is black elsewhere, so a copy that ignored the
    // mask would turn (4,3) and (4,4) black instead of leaving the background.
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    Surface(image).MaskedBlt(3, 3, picture, mask);
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 3), qRgb(50, 60, 70));
    EXPECT_EQ(image.pixel(4, 4), qRgb(50, 60, 70));
}

TEST(Surface, ClipIsTheUnionOfItsRectangles)
{
    QImage image = Filled(20, 20, qRgb(0, 0, 0));
    Surface surface(image);
    const Rect clip[] = {{0, 0, 10, 10}, {5, 5, 15, 15}};
    surface.SetClip(clip);
    // An inverting copy over overlapping rectangles changes each pixel once.
    surface.BitBlt(0, 0, 20, 20, Filled(20, 20, qRgb(255, 255, 255)), 0, 0, RasterOp::SrcInvert);
    // The rectangles share x and y 5 to 9, which is 25 pixels. Inverting those twice would bring
    // them back to black, so both this count and the white pixel at (7,7) show that the overlap is
    // drawn once.
    EXPECT_EQ(PixelsOf(image, qRgb(255, 255, 255)).size(), 100 + 100 - 25);
    EXPECT_EQ(image.pixel(7, 7), qRgb(255, 255, 255));
    // Inside the bounding box of the clip but in neither rectangle, so a clip reduced to its
    // bounds would fail here.
    EXPECT_EQ(image.pixel(12, 2), qRgb(0, 0, 0));
    surface.AddClip(Rect {18, 18, 20, 20});
    surface.FillRect(Rect {0, 0, 20, 20}, qRgb(1, 1, 1));
    // The added rectangle is 2 x 2 and touches neither of the others: 175 + 4 = 179 pixels take
    // the fill.
    EXPECT_EQ(PixelsOf(image, qRgb(1, 1, 1)).size(), 175 + 4);
    surface.ClearClip();
    // (19,0) lies outside all three clip rectangles, so it can change only once the clip is gone.
    surface.SetPixel(19, 0, qRgb(2, 2, 2));
    EXPECT_EQ(image.pixel(19, 0), qRgb(2, 2, 2));
}

TEST(Surface, ThinLineLeavesOutItsLastPoint)
{
    QImage image = Filled(20, 20, qRgb(0, 0, 0));
    Surface surface(image);
    surface.Polyline(Point {2, 2}, Point {2, 12}, qRgb(0, 0, 255), 1);
    // Rows 2 to 11 are drawn and row 12, the end point, is not.
    EXPECT_EQ(PixelsOf(image, qRgb(0, 0, 255)).size(), 10);
    EXPECT_EQ(image.pixel(2, 11), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 12), qRgb(0, 0, 0));
    image.fill(qRgb(0, 0, 0));
    surface.Polyline(Point {15, 3}, Point {5, 8}, qRgb(0, 0, 255), 1); // x-major, leftwards
    const QList<QPoint> line = PixelsOf(image, qRgb(0, 0, 255));
    // The line moves 10 columns and 5 rows, so it has one pixel per column, from x = 15 down to 6.
    // The start is drawn and the end at x = 5 is left out in this direction too.
    EXPECT_EQ(line.size(), 10);
    EXPECT_TRUE(line.contains(QPoint(15, 3)));
    EXPECT_FALSE(line.contains(QPoint(5, 8)));
}

TEST(Surface, WideLinesAreBandsOfThePenWidth)
{
    for (int nWidth : {2, 4}) {
        QImage image = Filled(40, 40, qRgb(0, 0, 0));
        Surface(image).Polyline(Point {20, 5}, Point {20, 35}, qRgb(255, 255, 255), nWidth);
        // Across the middle of a vertical line: exactly nWidth pixels.
        int nAcross = 0;
        for (int x = 0; x < 40; ++x)
            nAcross += (image.pixel(x, 20) & 0xffffffu) == 0xffffffu ? 1 : 0;
        EXPECT_EQ(nAcross, nWidth);
        for (const QPoint& pt : PixelsOf(image, qRgb(255, 255, 255))) {
            // The ends may reach past the end points by about half the width: for width 4, rows 2
            // to 37 are allowed.
            EXPECT_GE(pt.y(), 5 - nWidth / 2 - 1);
            EXPECT_LE(pt.y(), 35 + nWidth / 2);
        }
        // Only the two colours: nothing is antialiased.
        EXPECT_EQ(PixelsOf(image, qRgb(255, 255, 255)).size() + PixelsOf(image, qRgb(0, 0, 0)).size(), 1600);
    }
}

TEST(Surface, WideLinesCoverThePixelsWithinHalfTheirWidth)
{
    // Ends all round a centre, as the clock's hands have them, short and long.
    for (int nWidth : {2, 4})
        for (int nLength : {30, 100})
        for (int nAngle = 0; nAngle < 360; nAngle += 3) {
            const double a = nAngle * 3.14159265358979323846 / 180;
            // The centre keeps a margin of 10 pixels beyond the longest reach, so the rounded ends
            // stay inside the image.
            const int c = nLength + 10, n = 2 * c;
            const Point from {c, c};
            const Point to {c + static_cast<int>(nLength * std::sin(a)), c - static_cast<int>(nLength * std::cos(a))};
            QImage image = Filled(n, n, qRgb(0, 0, 0));
            Surface(image).Polyline(from, to, qRgb(255, 255, 255), nWidth);
            // Measured from the end points as passed, because the casts above cut the fractions
            // off and the real direction differs a little from nAngle.
            const double vx = to.x - from.x, vy = to.y - from.y, r = nWidth / 2.0;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    // Pixels are judged by their centres, half a pixel in from the grid point that
                    // Polyline's coordinates name.
                    const double px = x + 0.5 - from.x, py = y + 0.5 - from.y;
                    // The nearest point on the line, as a fraction of its length. Clamping to 0..1
                    // makes the ends round; the division needs a line of non-zero length, which 30
                    // and 100 ensure.
                    const double t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0, 1.0);
                    const double ex = px - t * vx, ey = py - t * vy;
                    // Strictly less: a centre exactly half the width away stays dark. For a level
                    // line at y = 40 of width 2, rows 39 and 40 have distance 0.5 and are lit, and
                    // row 41 has 1.5 and is not.
                    const bool bInside = ex * ex + ey * ey < r * r;
                    ASSERT_EQ((image.pixel(x, y) & 0xffffffu) != 0, bInside)
                        << "width " << nWidth << " length " << nLength << " angle " << nAngle << " at " << x << "," << y;
                }
        }
}

TEST(Surface, EllipsesFillTheirBoxRoundly)
{
    QImage image = Filled(12, 12, qRgb(0, 0, 0));
    Surface surface(image);
    // Right and bottom are exclusive, so the box covers pixels 1 to 5 both ways, and x = 6 below
    // must stay empty.
    surface.Ellipse(Rect {1, 1, 6, 6}, qRgb(255, 255, 0), qRgb(255, 255, 0));
    const QList<QPoint> dot = PixelsOf(image, qRgb(255, 255, 0));
    EXPECT_EQ(dot.size(), 25 - 4); // a 5 x 5 disc without its corners
    EXPECT_FALSE(dot.contains(QPoint(1, 1)));
    EXPECT_TRUE(dot.contains(QPoint(1, 3)));
    EXPECT_FALSE(dot.contains(QPoint(6, 3)));
    image.fill(qRgb(0, 0, 0));
    surface.Ellipse(Rect {2, 2, 11, 11}, qRgb(255, 255, 255), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(6, 6), qRgb(0, 255, 0)); // brush inside
    EXPECT_EQ(image.pixel(2, 6), qRgb(255, 255, 255)); // pen on the edge
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));
}

TEST(Surface, OpaqueTextFillsOnlyItsCell)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(21);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("12:34");
    const int nWidth = metrics.horizontalAdvance(text);
    // The cell is ascent plus descent high, without the line spacing, and starts at the
    // rectangle's top instead of being centred in its 30 rows.
    const int nCell = metrics.ascent() + metrics.descent();
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        QImage image = Filled(200, 40, qRgb(10, 20, 30));
        Surface(image).DrawText(Rect {10, 5, 190, 35}, text, font, align, qRgb(255, 255, 255), qRgb(0, 0, 0));
        // With an advance of 51, for example, centring gives 10 + 129 / 2 = 74 with the half
        // dropped, and right alignment gives 190 - 51 = 139.
        const int x = align == TextAlign::Left ? 10 : align == TextAlign::Right ? 190 - nWidth : 10 + (180 - nWidth) / 2;
        const QRect cell(x, 5, nWidth, nCell);
        for (int py = 0; py < 40; ++py)
            for (int px = 0; px < 200; ++px) {
                const QRgb rgb = image.pixel(px, py) & 0xffffffu;
                if (cell.contains(px, py))
                    ASSERT_TRUE(rgb == 0 || rgb == 0xffffffu) << px << "," << py;
                else
                    ASSERT_EQ(rgb, qRgb(10, 20, 30) & 0xffffffu) << px << "," << py;
            }
        // Without this, a cell filled with background but no glyphs would pass the loop above.
        EXPECT_GT(PixelsOf(image, qRgb(255, 255, 255)).size(), 50);
    }
    // Transparent: only the glyphs' pixels change.
    QImage image = Filled(200, 40, qRgb(10, 20, 30));
    Surface(image).DrawText(Rect {10, 5, 190, 35}, text, font, TextAlign::Left, qRgb(255, 255, 255));
    // 200 x 40 = 8000, so any blended shade at a glyph's edge would make the sum fall short.
    EXPECT_EQ(PixelsOf(image, qRgb(255, 255, 255)).size() + PixelsOf(image, qRgb(10, 20, 30)).size(), 8000);
    EXPECT_TRUE(PixelsOf(image, qRgb(0, 0, 0)).isEmpty());
}

TEST(Surface, RepeatedTextLooksTheSameInAnyColourAndClip)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(21);
    font.setBold(true);
    const Rect rect {0, 0, 150, 30};
    QImage first = Filled(150, 30, qRgb(0, 0, 0));
    Surface(first).DrawText(rect, QStringLiteral("$19.25"), font, TextAlign::Right, qRgb(255, 255, 255));
    QImage second = Filled(150, 30, qRgb(0, 0, 0));
    Surface(second).DrawText(rect, QStringLiteral("$19.25"), font, TextAlign::Right, qRgb(0, 0, 255));
    EXPECT_EQ(PixelsOf(first, qRgb(255, 255, 255)), PixelsOf(second, qRgb(0, 0, 255)));
    EXPECT_FALSE(PixelsOf(first, qRgb(255, 255, 255)).isEmpty());
    // Clipped to the right half, the same text shows only its right-half pixels.
    QImage clipped = Filled(150, 30, qRgb(0, 0, 0));
    Surface surface(clipped);
    surface.SetClip(Rect {120, 0, 150, 30});
    surface.DrawText(rect, QStringLiteral("$19.25"), font, TextAlign::Right, qRgb(255, 255, 255));
    QList<QPoint> expected;
    for (const QPoint& pt : PixelsOf(first, qRgb(255, 255, 255)))
        if (pt.x() >= 120)
            expected << pt;
    // Both lists are in row order, so filtering the first one keeps it comparable.
    EXPECT_EQ(PixelsOf(clipped, qRgb(255, 255, 255)), expected);
}

TEST(Surface, TextIsClippedToItsRectangle)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(21);
    QImage image = Filled(200, 40, qRgb(0, 0, 0));
    Surface(image).DrawText(Rect {10, 5, 30, 35}, QStringLiteral("Made-by-Order"), font, TextAlign::Left,
                            qRgb(255, 255, 255), qRgb(0, 0, 0));
    // The same area as the Rect above, given as width and height: x 10 to 29, y 5 to 34.
    for (const QPoint& pt : PixelsOf(image, qRgb(255, 255, 255)))
        EXPECT_TRUE(QRect(10, 5, 20, 30).contains(pt)) << pt.x() << "," << pt.y();
}

} // namespace
