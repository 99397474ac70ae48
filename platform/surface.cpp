// surface.cpp - exact-pixel drawing over QImage.
#include "platform/surface.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Drawing here is direct work on 32-bit pixels. An operation turns its target into a set of
// non-overlapping rectangles through Visible, which applies the image bounds and the clip, and
// then writes those rows through raw pointers without further checks. SetPixel tests its one point
// itself, and DrawSmoothText works apart from the class with a QPainter and its own clip. Exact
// text is drawn once in white on black, kept as runs of columns in a table shared by all surfaces,
// and then filled in whatever colour is asked for. Pixels written directly get kOpaque, because
// Format_RGB32 expects 0xff in the top byte.
constexpr QRgb kOpaque = 0xff000000u;

// Rect's right and bottom are exclusive while QRect::right() is the last column inside, so the
// width is passed rather than the edge: left 2 and right 5 give width 3 and right() 4.
QRect ToQRect(const Rect& rc) { return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top); }

// The images we combine hold 32-bit pixels; other formats are converted once.
const QImage& AsRgb32(const QImage& image, QImage& scratch)
{
    // Both formats keep the colour in the same low 24 bits, so ARGB32 is used without a
    // conversion. Its alpha is not blended: the copying code overwrites the top byte.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    // The result refers to the caller's scratch image, which therefore has to live as long as the
    // returned reference is used.
    scratch = image.convertToFormat(QImage::Format_RGB32);
    return scratch;
}

// A painter that draws exact pixels: no antialiasing of shapes or text.
void MakeExact(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// Rows of the image, detached from any shared copy once per operation rather
// than once per row.
class Rows
{
public:
    // bits() detaches the image, so the pointer is good only until the image is reassigned,
    // resized or detached again. Create a Rows for one operation and do not keep it.
    explicit Rows(QImage& image)
        : m_pBits(image.bits())
        , m_nStride(image.bytesPerLine())
    {
    }
    // The row number is not checked. Callers take it from the rectangles Visible returns, which
    // lie inside the image.
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(m_pBits + y * m_nStride); }

private:
    uchar* m_pBits;
    qsizetype m_nStride;
};

} // namespace

QFont FaceFont(int nPixelHeight, QFont::Weight weight)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels, unlike one in points, does not change with the resolution of the device
    // drawn on.
    font.setPixelSize(nPixelHeight);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void DrawSmoothText(QImage& image, const Rect& rect, const QString& text, const QFont& font, TextAlign align,
                    QRgb colour, QRgb background)
{
    if (image.isNull() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // A font from FaceFont carries NoAntialias, which would win over the painter's hint below, so
    // the strategy is changed on a copy.
    QFont smooth(font);
    smooth.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetricsF metrics(smooth, &image);
    const QRectF target(rect.left, rect.top, rect.Width(), rect.Height());
    const double dAdvance = metrics.horizontalAdvance(text);
    // With a rectangle from 10 to 110 and an advance of 40, the text starts at 10, 70 or 40 for
    // left, right and centre. Text wider than the rectangle starts left of it when centred or
    // right-aligned, and the clip cuts it.
    const double dLeft = align == TextAlign::Left ? target.left()
        : align == TextAlign::Right               ? target.right() - dAdvance
                                                  : target.left() + (target.width() - dAdvance) / 2;
    QPainter painter(&image);
    painter.setClipRect(target);
    painter.fillRect(QRectF(dLeft, target.top(), dAdvance, metrics.ascent() + metrics.descent()), QColor(background));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(smooth);
    painter.setPen(QColor(colour));
    // drawText takes the baseline, so the ascent is added to bring the top of the cell to the top
    // of the rectangle.
    painter.drawText(QPointF(dLeft, target.top() + metrics.ascent()), text);
}

// Only a reference is kept: the image must outlive the Surface.
Surface::Surface(QImage& image)
    : m_image(image)
{
}

// Replaces the earlier clip. An empty list is not the same as ClearClip: the region is then empty
// but the flag is set, so nothing is drawn until AddClip adds a rectangle.
void Surface::SetClip(std::span<const Rect> rects)
{
    m_clip = QRegion();
    for (const Rect& rc : rects)
        m_clip += ToQRect(rc);
    m_bClipped = true;
}

void Surface::SetClip(const Rect& rect) { SetClip(std::span<const Rect>(&rect, 1)); }

void Surface::AddClip(const Rect& rect)
{
    if (!m_bClipped)
        return; // nothing is clipped yet, so the rectangle is already drawn
    m_clip += ToQRect(rect);
}

void Surface::ClearClip()
{
    m_clip = QRegion();
    m_bClipped = false;
}

// The raw row access of the drawing methods rests on this result staying within the image. In an
// image of 100 x 100, a target of 20 x 20 at (90, 90) comes back as 10 x 10 at most.
std::vector<QRect> Surface::Visible(const QRect& target) const
{
    std::vector<QRect> parts;
    const QRect inImage = target.intersected(m_image.rect());
    if (inImage.isEmpty())
        return parts;
    if (!m_bClipped) {
        parts.push_back(inImage);
        return parts;
    }
    // The clip's rectangles do not overlap, so neither do the parts.
    for (const QRect& rc : m_clip)
        if (const QRect part = rc.intersected(inImage); !part.isEmpty())
            parts.push_back(part);
    return parts;
}

void Surface::BitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, RasterOp rop)
{
    if (w <= 0 || h <= 0 || m_image.isNull() || src.isNull())
        return;
    QImage scratch;
    const QImage& source = AsRgb32(src, scratch);
    const Rows rows(m_image);
    // Only pixels that exist in the source are copied.
    const QRect fromSource = QRect(sx, sy, w, h).intersected(source.rect()).translated(x - sx, y - sy);
    // fromSource is already in destination coordinates. Copying 10 columns from sx = -2 to x = 5
    // finds only source columns 0 to 7, which land on 7 to 14; destination columns 5 and 6 stay as
    // they were.
    for (const QRect& part : Visible(QRect(x, y, w, h).intersected(fromSource))) {
        for (int row = part.top(); row <= part.bottom(); ++row) {
            QRgb* pDst = rows[row];
            // Maps the destination row back to the source: with y = 20 and sy = 4, row 23 reads
            // source row 7. Columns are mapped the same way below.
            const auto* pSrc = reinterpret_cast<const QRgb*>(source.constScanLine(row - y + sy));
            const QRgb* pFrom = pSrc + (part.left() - x + sx);
            QRgb* pTo = pDst + part.left();
            const int nCount = part.width();
            switch (rop) {
            case RasterOp::SrcCopy:
                // A Format_RGB32 source already has 0xff in its top bytes, so a run can be copied
                // whole. ARGB32 has to go through the loop that sets them.
                if (source.format() == QImage::Format_RGB32) {
                    std::memcpy(pTo, pFrom, static_cast<std::size_t>(nCount) * sizeof(QRgb));
                    break;
                }
                for (int n = 0; n < nCount; ++n)
                    pTo[n] = pFrom[n] | kOpaque;
                break;
            case RasterOp::SrcAnd:
                for (int n = 0; n < nCount; ++n)
                    pTo[n] = (pTo[n] & pFrom[n]) | kOpaque;
                break;
            // XOR of two opaque pixels clears the top byte, so the OR has to restore it. The
            // colour bits come back when the same source is applied twice.
            case RasterOp::SrcInvert:
                for (int n = 0; n < nCount; ++n)
                    pTo[n] = (pTo[n] ^ pFrom[n]) | kOpaque;
                break;
            }
        }
    }
}

void Surface::MaskedBlt(int x, int y, const QImage& picture, const QImage& mask)
{
    if (m_image.isNull() || picture.isNull() || mask.isNull())
        return;
    QImage pictureScratch, maskScratch;
    const QImage& pic = AsRgb32(picture, pictureScratch);
    const QImage& msk = AsRgb32(mask, maskScratch);
    // If picture and mask differ in size, only the area both cover is drawn, so neither is read
    // past its end.
    const int w = std::min(pic.width(), msk.width());
    const int h = std::min(pic.height(), msk.height());
    const Rows rows(m_image);
    for (const QRect& part : Visible(QRect(x, y, w, h))) {
        for (int row = part.top(); row <= part.bottom(); ++row) {
            QRgb* pDst = rows[row];
            const auto* pPic = reinterpret_cast<const QRgb*>(pic.constScanLine(row - y));
            const auto* pMask = reinterpret_cast<const QRgb*>(msk.constScanLine(row - y));
            QRgb* pTo = pDst + part.left();
            const QRgb* pPicture = pPic + (part.left() - x);
            const QRgb* pAnd = pMask + (part.left() - x);
            const int nCount = part.width();
            // A white mask pixel keeps the destination for the XOR, a black one clears it first. A
            // picture pixel that is not black under white mask would mix in: 0x336699 with picture
            // 0x0000ff becomes 0x336666.
            for (int n = 0; n < nCount; ++n)
                pTo[n] = ((pTo[n] & pAnd[n]) ^ pPicture[n]) | kOpaque;
        }
    }
}

void Surface::SetPixel(int x, int y, QRgb colour)
{
    // This test comes before scanLine because it is the only bounds check. A null image has an
    // empty rectangle, so it ends here too.
    if (!m_image.rect().contains(x, y) || (m_bClipped && !m_clip.contains(QPoint(x, y))))
        return;
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = colour | kOpaque;
}

void Surface::FillRect(const Rect& rect, QRgb colour)
{
    if (m_image.isNull())
        return;
    const Rows rows(m_image);
    for (const QRect& part : Visible(ToQRect(rect)))
        for (int row = part.top(); row <= part.bottom(); ++row) {
            QRgb* pDst = rows[row];
            std::fill_n(pDst + part.left(), part.width(), colour | kOpaque);
        }
}

void Surface::Polyline(Point ptFrom, Point ptTo, QRgb colour, int nWidth)
{
    if (m_image.isNull())
        return;
    const Rows rows(m_image);
    // Widths of 0 and below also draw the thin line.
    if (nWidth <= 1) {
        // Bresenham from the first point; the last point is not drawn.
        const QRect box(QPoint(std::min(ptFrom.x, ptTo.x), std::min(ptFrom.y, ptTo.y)),
                        QPoint(std::max(ptFrom.x, ptTo.x), std::max(ptFrom.y, ptTo.y)));
        const std::vector<QRect> visible = Visible(box);
        if (visible.empty())
            return;
        // Parts do not overlap: when their areas add up to the line's box, the
        // whole line is visible and no point needs a test.
        qsizetype nVisibleArea = 0;
        // The areas are summed in qsizetype so that a long line's box does not overflow an int.
        for (const QRect& part : visible)
            nVisibleArea += qsizetype(part.width()) * part.height();
        const bool bAllVisible = nVisibleArea == qsizetype(box.width()) * box.height();
        auto isVisible = [&visible, bAllVisible](int px, int py) {
            return bAllVisible
                || std::any_of(visible.begin(), visible.end(), [px, py](const QRect& rc) { return rc.contains(px, py); });
        };
        const int dx = std::abs(ptTo.x - ptFrom.x), dy = std::abs(ptTo.y - ptFrom.y);
        const int sx = ptFrom.x < ptTo.x ? 1 : -1, sy = ptFrom.y < ptTo.y ? 1 : -1;
        int x = ptFrom.x, y = ptFrom.y;
        // The error term decides which axis steps. From (0, 0) to (4, 2) it starts at 4 - 2 = 2
        // and the pixels set are (0, 0), (1, 0), (2, 1) and (3, 1). Drawing from the other end
        // sets (4, 2), (3, 2), (2, 1) and (1, 1), so the order of the points matters.
        int nError = dx - dy;
        // Two equal points end the loop at once and draw nothing.
        while (x != ptTo.x || y != ptTo.y) {
            if (isVisible(x, y))
                rows[y][x] = colour | kOpaque;
            // Taken once before both tests, so that a diagonal step judges both axes by the same
            // error.
            const int e2 = 2 * nError;
            if (e2 > -dy) {
                nError -= dy;
                x += sx;
            }
            if (e2 < dx) {
                nError += dx;
                y += sy;
            }
        }
        return;
    }
    // A wide pen: every pixel whose centre lies less than half the pen's width
    // from the segment, which gives the band its round ends. The points sit on
    // pixel corners, so a band of even width covers whole columns or rows.
    const double r = nWidth / 2.0;
    // Wider than the band needs, which only costs time: the distance test below decides each
    // pixel.
    const QRect bounds(QPoint(std::min(ptFrom.x, ptTo.x) - nWidth, std::min(ptFrom.y, ptTo.y) - nWidth),
                       QPoint(std::max(ptFrom.x, ptTo.x) + nWidth, std::max(ptFrom.y, ptTo.y) + nWidth));
    const double ax = ptFrom.x, ay = ptFrom.y;
    const double vx = ptTo.x - ax, vy = ptTo.y - ay;
    const double dLength2 = vx * vx + vy * vy;
    const double dLength = std::sqrt(dLength2);
    for (const QRect& part : Visible(bounds)) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            QRgb* pLine = rows[y];
            // The band is convex: on a row it is one run. It lies within the
            // discs round both ends and the strip along the line, so only
            // that stretch (a pixel wider each side) needs the exact test.
            const double dRowY = y + 0.5 - ay;
            // The limits start crossed over. A row that nothing widens keeps left greater than
            // right and is skipped below.
            double dLeft = std::numeric_limits<double>::max(), dRight = std::numeric_limits<double>::lowest();
            for (const double dy : {dRowY, dRowY - vy}) {
                if (std::abs(dy) < r) {
                    const double dHalf = std::sqrt(r * r - dy * dy);
                    const double dx = dy == dRowY ? 0.0 : vx;
                    dLeft = std::min(dLeft, dx - dHalf);
                    dRight = std::max(dRight, dx + dHalf);
                }
            }
            if (vy != 0) {
                // Where the centre line crosses this row, and half the strip's width measured
                // along the row. For a direction of (3, 4) and r = 2 the length is 5, so the strip
                // reaches 2.5 to each side, and 2 rows down its middle is at 1.5.
                const double dMiddle = dRowY * vx / vy;
                const double dHalf = r * dLength / std::abs(vy);
                // Only along the segment: between the rows of its two ends.
                if ((dRowY >= std::min(0.0, vy) - r) && (dRowY <= std::max(0.0, vy) + r)) {
                    dLeft = std::min(dLeft, dMiddle - dHalf);
                    dRight = std::max(dRight, dMiddle + dHalf);
                }
            } else if (std::abs(dRowY) < r) {
                dLeft = std::min(dLeft, std::min(0.0, vx));
                dRight = std::max(dRight, std::max(0.0, vx));
            }
            if (dLeft > dRight)
                continue;
            // The 0.5 turns a position into a pixel index, as pixel x has its centre at x + 0.5.
            // Limiting the run to the part keeps the writes inside the clip and the image.
            const int nFirst = std::max(part.left(), static_cast<int>(std::floor(ax + dLeft - 0.5)) - 1);
            const int nLast = std::min(part.right(), static_cast<int>(std::ceil(ax + dRight - 0.5)) + 1);
            for (int x = nFirst; x <= nLast; ++x) {
                const double px = x + 0.5 - ax, py = y + 0.5 - ay;
                // t is the place of the nearest point on the segment, from 0 at its start to 1 at
                // its end. Equal points have no length to divide by and use t = 0, so a wide pen
                // draws a dot: width 2 at (5, 5) sets the four pixels round that corner.
                double t = dLength2 > 0 ? (px * vx + py * vy) / dLength2 : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double ex = px - t * vx, ey = py - t * vy;
                // A vertical line at x = 5 with width 4 sets columns 3 to 6, whose centres are 0.5
                // or 1.5 away.
                if (ex * ex + ey * ey < r * r)
                    pLine[x] = colour | kOpaque;
            }
        }
    }
}

void Surface::Ellipse(const Rect& box, QRgb pen, QRgb brush)
{
    if (m_image.isNull() || box.Width() <= 0 || box.Height() <= 0)
        return;
    const Rows rows(m_image);
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    auto inside = [&](int x, int y) {
        if (x < box.left || x >= box.right || y < box.top || y >= box.bottom)
            return false;
        // Pixel centres are scaled to a unit circle. In a 10 x 10 box at the origin, pixel (0, 5)
        // gives 0.81 + 0.01 and is inside, while pixel (0, 0) gives 1.62 and is outside.
        const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    // The outline is the ring of inside pixels that touch the outside.
    for (const QRect& part : Visible(ToQRect(box)))
        for (int y = part.top(); y <= part.bottom(); ++y) {
            QRgb* pLine = rows[y];
            for (int x = part.left(); x <= part.right(); ++x) {
                if (!inside(x, y))
                    continue;
                // The neighbours are judged by the shape and not by the clip, so redrawing a
                // clipped piece puts no outline along the clip's edge. Diagonal neighbours do not
                // count.
                const bool bEdge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                pLine[x] = (bEdge ? pen : brush) | kOpaque;
            }
        }
}

namespace {

// A line of text laid out in its rectangle: the cell box and the pixels of the
// glyphs, as runs per row, all relative to the rectangle's top-left corner.
// Glyphs without antialiasing cover whole pixels whatever their colour, so one
// layout serves every colour; the clock's band repeats the same texts every
// second, so layouts are kept.
struct TextStamp
{
    // Its left is negative when centred or right-aligned text is wider than the rectangle;
    // DrawText cuts it to the visible parts.
    QRect cell;
    std::vector<std::array<int, 3>> runs; // row, first column, column after the last
};

// Whatever changes the layout must be in this key, or a wrong stamp would be reused. Position and
// colour are left out because they are applied when the stamp is drawn.
struct StampKey
{
    QString text;
    QFont font;
    QSize size;
    TextAlign align;
    bool operator==(const StampKey&) const = default;
};

// Uses the same fields that equality compares, so equal keys get equal hashes. A new field that
// affects the layout belongs in the key, and is best added here as well.
size_t qHash(const StampKey& key, size_t nSeed = 0)
{
    return qHashMulti(nSeed, key.text, key.font, key.size.width(), key.size.height(), static_cast<int>(key.align));
}

// The reference points into the table and may be invalid after the next call, which can clear or
// regrow it. The table is static and has no lock, so calls must not overlap on different threads.
const TextStamp& StampFor(const QSize& size, const QString& text, const QFont& font, TextAlign align)
{
    static QHash<StampKey, TextStamp> s_stamps;
    StampKey key {text, font, size, align};
    if (const auto it = s_stamps.constFind(key); it != s_stamps.constEnd())
        return *it;
    // Checked before the insertion, so at most 64 layouts are held; the next new one starts the
    // table afresh.
    if (s_stamps.size() >= 64)
        s_stamps.clear(); // a changing text (the running time) must not pile up

    const QFontMetrics metrics(font);
    const int nWidth = metrics.horizontalAdvance(text);
    int x = 0;
    if (align == TextAlign::Right)
        x = size.width() - nWidth;
    else if (align == TextAlign::Center)
        x = (size.width() - nWidth) / 2;
    TextStamp stamp;
    stamp.cell = QRect(x, 0, nWidth, metrics.ascent() + metrics.descent());

    // The canvas has the rectangle's size, so glyph pixels beyond it are cut here and no run
    // reaches outside. The size must not be empty, which DrawText sees to.
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The painter's own block ends it before the canvas is read.
        QPainter painter(&canvas);
        MakeExact(painter);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(x, metrics.ascent()), text);
    }
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* pLine = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int col = 0; col < canvas.width();) {
            // The top byte is masked off because it is set in black pixels too.
            if ((pLine[col] & 0xffffffu) == 0) {
                ++col;
                continue;
            }
            const int nStart = col;
            while (col < canvas.width() && (pLine[col] & 0xffffffu) != 0)
                ++col;
            // A row of black, white, white, black, white gives the runs 1 to 3 and 4 to 5, with
            // the end column exclusive.
            stamp.runs.push_back({y, nStart, col});
        }
    }
    return *s_stamps.insert(std::move(key), std::move(stamp));
}

} // namespace

void Surface::DrawText(const Rect& rect, const QString& text, const QFont& font, TextAlign align, QRgb colour,
                       std::optional<QRgb> background)
{
    if (m_image.isNull() || text.isEmpty() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const QRect target = ToQRect(rect);
    // Found before the layout, so text that is wholly clipped away neither lays out glyphs nor
    // takes a place in the table.
    const std::vector<QRect> visible = Visible(target);
    if (visible.empty())
        return;
    QFont exactFont(font);
    // The stamp counts a pixel that is not black as full ink, so antialiased edges would make the
    // glyphs thicker. Setting the strategy replaces the font's other strategy flags; a font that
    // has NoAntialias already keeps them.
    if (!(font.styleStrategy() & QFont::NoAntialias))
        exactFont.setStyleStrategy(QFont::NoAntialias);
    const TextStamp& stamp = StampFor(target.size(), text, exactFont, align);
    const Rows rows(m_image);

    // The text is clipped to its rectangle, and so is the cell's background.
    const QRect cell = stamp.cell.translated(target.topLeft());
    // The background goes down in all visible parts before the glyphs, which it would otherwise
    // cover.
    if (background) {
        for (const QRect& visiblePart : visible) {
            const QRect part = visiblePart.intersected(cell);
            for (int row = part.top(); row <= part.bottom() && !part.isEmpty(); ++row) {
                QRgb* pDst = rows[row];
                std::fill_n(pDst + part.left(), part.width(), *background | kOpaque);
            }
        }
    }
    for (const QRect& part : visible) {
        for (const auto& [nRow, nFirst, nEnd] : stamp.runs) {
            const int y = target.top() + nRow;
            if (y < part.top() || y > part.bottom())
                continue;
            const int x0 = std::max(part.left(), target.left() + nFirst);
            // right() is the last column inside, so 1 is added to match the run's exclusive end.
            // For a part of columns 10 to 19 and a target at 8, a run from 0 to 5 fills columns 10
            // to 12.
            const int x1 = std::min(part.right() + 1, target.left() + nEnd);
            if (x0 < x1)
                std::fill_n(rows[y] + x0, x1 - x0, colour | kOpaque);
        }
    }
}
