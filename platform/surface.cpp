// surface.cpp - exact-pixel drawing over QImage.
#include "platform/surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr QRgb kOpaque = 0xff000000u;

QRect ToQRect(const Rect& rc) { return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top); }

// The images we combine hold 32-bit pixels; other formats are converted once.
const QImage& AsRgb32(const QImage& image, QImage& scratch)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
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

} // namespace

Surface::Surface(QImage& image)
    : m_image(image)
{
}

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

QRegion Surface::Visible(const QRect& target) const
{
    QRegion region(target.intersected(m_image.rect()));
    if (m_bClipped)
        region &= m_clip;
    return region;
}

void Surface::BitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, RasterOp rop)
{
    if (w <= 0 || h <= 0 || m_image.isNull() || src.isNull())
        return;
    QImage scratch;
    const QImage& source = AsRgb32(src, scratch);
    // Only pixels that exist in the source are copied.
    const QRect fromSource = QRect(sx, sy, w, h).intersected(source.rect()).translated(x - sx, y - sy);
    for (const QRect& part : Visible(QRect(x, y, w, h).intersected(fromSource))) {
        for (int row = part.top(); row <= part.bottom(); ++row) {
            auto* pDst = reinterpret_cast<QRgb*>(m_image.scanLine(row));
            const auto* pSrc = reinterpret_cast<const QRgb*>(source.constScanLine(row - y + sy));
            const QRgb* pFrom = pSrc + (part.left() - x + sx);
            QRgb* pTo = pDst + part.left();
            const int nCount = part.width();
            switch (rop) {
            case RasterOp::SrcCopy:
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
    const int w = std::min(pic.width(), msk.width());
    const int h = std::min(pic.height(), msk.height());
    for (const QRect& part : Visible(QRect(x, y, w, h))) {
        for (int row = part.top(); row <= part.bottom(); ++row) {
            auto* pDst = reinterpret_cast<QRgb*>(m_image.scanLine(row));
            const auto* pPic = reinterpret_cast<const QRgb*>(pic.constScanLine(row - y));
            const auto* pMask = reinterpret_cast<const QRgb*>(msk.constScanLine(row - y));
            for (int col = part.left(); col <= part.right(); ++col)
                pDst[col] = ((pDst[col] & pMask[col - x]) ^ pPic[col - x]) | kOpaque;
        }
    }
}

void Surface::SetPixel(int x, int y, QRgb colour)
{
    if (!m_image.rect().contains(x, y) || (m_bClipped && !m_clip.contains(QPoint(x, y))))
        return;
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = colour | kOpaque;
}

void Surface::FillRect(const Rect& rect, QRgb colour)
{
    for (const QRect& part : Visible(ToQRect(rect)))
        for (int row = part.top(); row <= part.bottom(); ++row) {
            auto* pDst = reinterpret_cast<QRgb*>(m_image.scanLine(row));
            for (int col = part.left(); col <= part.right(); ++col)
                pDst[col] = colour | kOpaque;
        }
}

void Surface::Polyline(Point ptFrom, Point ptTo, QRgb colour, int nWidth)
{
    if (m_image.isNull())
        return;
    if (nWidth <= 1) {
        // Bresenham from the first point; the last point is not drawn.
        const int dx = std::abs(ptTo.x - ptFrom.x), dy = std::abs(ptTo.y - ptFrom.y);
        const int sx = ptFrom.x < ptTo.x ? 1 : -1, sy = ptFrom.y < ptTo.y ? 1 : -1;
        int x = ptFrom.x, y = ptFrom.y;
        int nError = dx - dy;
        while (x != ptTo.x || y != ptTo.y) {
            SetPixel(x, y, colour);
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
    // A wide pen: the band of the pen's width round the line, with round ends,
    // centred on the points; a pixel belongs to it when its centre is inside.
    QPainter painter(&m_image);
    MakeExact(painter);
    if (m_bClipped)
        painter.setClipRegion(m_clip);
    QPen pen{QColor::fromRgb(colour)};
    pen.setWidth(nWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(ptFrom.x, ptFrom.y));
    path.lineTo(QPointF(ptTo.x, ptTo.y));
    painter.drawPath(path);
}

void Surface::Ellipse(const Rect& box, QRgb pen, QRgb brush)
{
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    auto inside = [&](int x, int y) {
        if (x < box.left || x >= box.right || y < box.top || y >= box.bottom)
            return false;
        const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            if (!inside(x, y))
                continue;
            const bool bEdge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            SetPixel(x, y, bEdge ? pen : brush);
        }
}

void Surface::DrawText(const Rect& rect, const QString& text, const QFont& font, TextAlign align, QRgb colour,
                       std::optional<QRgb> background)
{
    if (m_image.isNull() || text.isEmpty())
        return;
    QFont exactFont(font);
    exactFont.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(exactFont);
    const int nWidth = metrics.horizontalAdvance(text);
    const int nCellHeight = metrics.ascent() + metrics.descent();
    int x = rect.left;
    if (align == TextAlign::Right)
        x = rect.right - nWidth;
    else if (align == TextAlign::Center)
        x = rect.left + (rect.Width() - nWidth) / 2;
    const Rect cell {x, rect.top, x + nWidth, rect.top + nCellHeight};
    const QRegion visible = Visible(ToQRect(rect));
    if (visible.isEmpty())
        return;
    if (background) {
        const Rect box {std::max(cell.left, rect.left), cell.top, std::min(cell.right, rect.right),
                        std::min(cell.bottom, rect.bottom)};
        for (const QRect& part : visible.intersected(ToQRect(box)))
            for (int row = part.top(); row <= part.bottom(); ++row) {
                auto* pDst = reinterpret_cast<QRgb*>(m_image.scanLine(row));
                for (int col = part.left(); col <= part.right(); ++col)
                    pDst[col] = *background | kOpaque;
            }
    }
    QPainter painter(&m_image);
    MakeExact(painter);
    painter.setClipRegion(visible);
    painter.setFont(exactFont);
    painter.setPen(QColor::fromRgb(colour));
    painter.drawText(QPoint(x, rect.top + metrics.ascent()), text);
}
