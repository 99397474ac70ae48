// facerenderer.cpp - the clock face: pizza image, band texts, shadows and hands.
#include "face/facerenderer.h"

#include "face/core/handgeometry.h"
#include "face/core/randomgen.h"
#include "face/core/toppinglayout.h"
#include "face/pizzaimage.h"
#include "menu/core/catalogue.h"
#include "platform/scaledart.h"
#include "platform/smoothshapes.h"
#include "platform/surface.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);

constexpr Point kCentre {kFaceCentreX, kFaceCentreY};
constexpr Rect kCentreCap {166, 166, 175, 175};

// Pen widths of the hour, minute and second hand (and of their shadows).
constexpr std::array<int, 3> kHandWidth {4, 2, 1};
constexpr std::array<QRgb, 3> kHandColour {kWhite, kWhite, kBlue};

Point Shifted(Point pt) { return Point {pt.x + kShadowOffset, pt.y + kShadowOffset}; }

QRectF ToQRectF(const Rect& rc) { return QRectF(rc.left, rc.top, rc.Width(), rc.Height()); }

// Pen ends through pixel centres, as the exact lines run.
QPointF Centre(Point pt) { return QPointF(pt.x + 0.5, pt.y + 0.5); }

// Copies a rectangle of device pixels between two 32-bit images, row by row.
void CopyPixels(QImage& target, const QImage& source, const QRect& area)
{
    const QRect rows = area.intersected(target.rect()).intersected(source.rect());
    if (rows.isEmpty() || source.depth() != 32 || target.depth() != 32)
        return;
    const auto nBytes = static_cast<std::size_t>(rows.width()) * sizeof(QRgb);
    for (int y = rows.top(); y <= rows.bottom(); ++y)
        std::memcpy(target.scanLine(y) + rows.left() * sizeof(QRgb), source.constScanLine(y) + rows.left() * sizeof(QRgb), nBytes);
}

int PlacementSize(int nTopping)
{
    for (const ToppingPlacement& row : PlacementTable())
        if (row.nTopping == nTopping)
            return row.nSize;
    return 0;
}

} // namespace

FaceRenderer::FaceRenderer(double dDevicePixelRatio)
    : m_fontText(FaceFont(21, QFont::Bold))
    , m_fontNumeral(FaceFont(32, QFont::Bold))
{
    // The face is as large as the pizza picture.
    const QImage& pizza = CachedBitmap(kPizzaBitmap, BitmapForm::AsStored);
    if (!pizza.isNull()) {
        m_nFaceWidth = pizza.width();
        m_nFaceHeight = pizza.height();
    }
    m_rcBand = Rect {0, m_nFaceHeight, m_nFaceWidth, m_nFaceHeight + kBandHeight};
    SetDevicePixelRatio(dDevicePixelRatio);
}

void FaceRenderer::SetDevicePixelRatio(double dRatio)
{
    m_dDevicePixelRatio = dRatio > 1.0 ? dRatio : 1.0;
    m_imgPizza = QImage(DeviceSize(QSize(m_nFaceWidth, m_nFaceHeight), m_dDevicePixelRatio), QImage::Format_RGB32);
    m_imgPizza.setDevicePixelRatio(m_dDevicePixelRatio);
    m_imgPizza.fill(Qt::black);
    if (!m_bComposed)
        return;
    // The same pieces in the same places: the random numbers of the last
    // composition once more, and the sequence left where it stands.
    const std::uint32_t nNow = m_random.State();
    m_random.Seed(m_nComposedFrom);
    const ToppingFlags aTopping = m_aComposed;
    ComposePizzaImage(aTopping);
    m_random.Seed(nNow);
}

void FaceRenderer::ComposePizzaImage(std::span<const bool> aTopping)
{
    m_aComposed = {};
    std::copy_n(aTopping.begin(), std::min(aTopping.size(), m_aComposed.size()), m_aComposed.begin());
    m_nComposedFrom = m_random.State();
    m_bComposed = true;
    BuildPaletteFromDib(nullptr, &m_palFace, kPizzaBitmap);
    if (!IsExact()) {
        ComposeSmooth(aTopping);
        return;
    }

    // The pizza bitmap wipes the previous face, toppings included.
    Surface surface(m_imgPizza);
    const QImage& pizza = CachedBitmap(kPizzaBitmap, BitmapForm::Pixels);
    if (pizza.width() < m_nFaceWidth || pizza.height() < m_nFaceHeight)
        surface.FillRect(Rect {0, 0, m_nFaceWidth, m_nFaceHeight}, kBlack);
    surface.BitBlt(0, 0, m_nFaceWidth, m_nFaceHeight, pizza, 0, 0, RasterOp::SrcCopy);

    // Dial marks: numerals at 3, 6, 9 and 12, one white pixel at the other hours.
    for (int i = 1; i <= 12; ++i) {
        if (i % 3 == 0) {
            surface.DrawText(NumeralRect(i), QString::asprintf("%d", i), m_fontNumeral, TextAlign::Center, kWhite);
        } else {
            const Point pt = DialMarkPixel(i);
            surface.SetPixel(pt.x, pt.y, kWhite);
        }
    }

    for (const ToppingPlacement& row : PlacementTable()) {
        const auto nTopping = static_cast<std::size_t>(row.nTopping);
        if (nTopping < aTopping.size() && aTopping[nTopping])
            PlaceTopping(row.nTopping, row.nSectors);
    }
}

void FaceRenderer::PlaceTopping(int nTopping, int nSectors)
{
    const QImage& picture = CachedBitmap(ToppingPictureId(nTopping), BitmapForm::Pixels);
    const QImage& mask = CachedBitmap(ToppingMaskId(nTopping), BitmapForm::Mask);
    // Without its picture a topping still takes its random numbers, so the
    // toppings after it land where they would have.
    const int nWidth = picture.isNull() ? PlacementSize(nTopping) : picture.width();
    const int nHeight = picture.isNull() ? PlacementSize(nTopping) : picture.height();
    const std::vector<Point> pieces = LayOutPieces(m_random, nSectors, nWidth, nHeight);
    if (picture.isNull() || mask.isNull())
        return;
    Surface surface(m_imgPizza);
    for (const Point& pt : pieces)
        surface.MaskedBlt(pt.x, pt.y, picture, mask);
}

const std::vector<Rect>& FaceRenderer::DrawClockFace(QImage& target, bool bFullRepaint, const FaceContent& content)
{
    m_repainted.clear();
    m_changed.clear();
    if (target.isNull())
        return m_repainted;

    // The hands as drawn last time, and where they point now.
    std::array<Point, 3> aOld {};
    for (std::size_t k = 0; k < m_aHand.size(); ++k) {
        m_aHand[k][0] = kCentre;
        aOld[k] = m_aHand[k][1];
    }
    const std::array<Point, 3> aNew = HandEnds(content.nHour, content.nMinute, content.nSecond);
    for (std::size_t k = 0; k < m_aHand.size(); ++k)
        m_aHand[k][1] = aNew[k];

    // The band's texts: the time at the left, or the pizza's name while the
    // price shows at the right.
    BandTexts band;
    if (content.bDigital)
        band.strTime = QString::asprintf("%.2d:%.2d:%.2d", content.nHour, content.nMinute, content.nSecond);
    if (content.bPrice)
        band.strPrice = QString::fromStdString(PriceText(content.dPrice));
    if (content.bPrice && !content.bDigital)
        band.strName = content.strName;
    // Name and price alone stay the same all day: a tick redraws the band only
    // when what it shows has changed.
    const bool bDrawBand = bFullRepaint || band != m_bandShown;
    m_bandShown = std::move(band);

    // A tick only touches the band and the places where a hand moved (the
    // boxes lie above the band).
    if (bFullRepaint) {
        m_repainted.push_back(Rect {0, 0, m_nFaceWidth, m_rcBand.bottom});
        m_changed = m_repainted;
    } else {
        if (bDrawBand && (content.bDigital || content.bPrice)) {
            m_repainted.push_back(m_rcBand);
            m_changed.push_back(m_rcBand);
        }
        for (std::size_t k = 0; k < aNew.size(); ++k) {
            if (aNew[k] == aOld[k])
                continue;
            const Rect boxes[2] = {HandBox(aNew[k]), HandBox(aOld[k])};
            for (const Rect& box : boxes)
                m_repainted.push_back(box);
            if (content.bShadow)
                for (const Rect& box : boxes)
                    m_repainted.push_back(OffsetRect(box, kShadowOffset, kShadowOffset));
            for (const Point end : {aNew[k], aOld[k]})
                for (const Rect& strip : HandStrips(end, StripLength())) {
                    m_changed.push_back(strip);
                    if (content.bShadow)
                        m_changed.push_back(OffsetRect(strip, kShadowOffset, kShadowOffset));
                }
        }
    }

    m_changedRegion = ScaledRegion(m_changed, 1.0);

    if (IsExact())
        DrawExact(target, bFullRepaint, bDrawBand, content);
    else
        DrawSmooth(target, bFullRepaint, bDrawBand, content);
    return m_repainted;
}

void FaceRenderer::DrawExact(QImage& target, bool bFullRepaint, bool bDrawBand, const FaceContent& content)
{
    Surface surface(target);

    // A tick draws the band when its text changed, and the boxes of the moved
    // hands: a few large rectangles cost the exact drawing less than the
    // many strips would.
    if (!bFullRepaint)
        surface.SetClip(bDrawBand ? m_rcBand : Rect {});

    // The band: black, then its texts, each on its own black cell.
    if (content.bDigital || bFullRepaint)
        surface.FillRect(m_rcBand, kBlack);
    if (bDrawBand) {
        if (content.bDigital)
            surface.DrawText(m_rcTime, m_bandShown.strTime, m_fontText, TextAlign::Left, kWhite, kBlack);
        if (content.bPrice) {
            surface.DrawText(m_rcPrice, m_bandShown.strPrice, m_fontText, TextAlign::Right, kWhite, kBlack);
            if (!content.bDigital)
                surface.DrawText(m_rcTime, m_bandShown.strName, m_fontText, TextAlign::Left, kWhite, kBlack);
        }
    }

    if (!bFullRepaint)
        for (const Rect& box : m_repainted)
            surface.AddClip(box);

    // The clean face; on a tick it wipes the old hands and shadows in the boxes.
    surface.BitBlt(0, 0, m_nFaceWidth, m_nFaceHeight, m_imgPizza, 0, 0, RasterOp::SrcCopy);

    if (content.bShadow)
        for (std::size_t k = 0; k < m_aHand.size(); ++k)
            surface.Polyline(Shifted(m_aHand[k][0]), Shifted(m_aHand[k][1]), kBlack, kHandWidth[k]);

    surface.Ellipse(kCentreCap, kWhite, kWhite);

    for (std::size_t k = 0; k < m_aHand.size(); ++k)
        surface.Polyline(m_aHand[k][0], m_aHand[k][1], kHandColour[k], kHandWidth[k]);

    // The round window hides the numerals and marks, so it gets its own dots.
    if (content.bRound)
        for (int i = 1; i <= 12; ++i)
            surface.Ellipse(RoundDotRect(i), kYellow, kYellow);
}

void FaceRenderer::ComposeSmooth(std::span<const bool> aTopping)
{
    // Composed from the larger pictures at their own size, then brought down
    // to the device's size when the ratio lies between two of them.
    const int nScale = ArtScale(m_dDevicePixelRatio);
    QImage art = LargeBitmap(kPizzaBitmap, nScale);
    if (art.isNull())
        art = CachedBitmap(kPizzaBitmap, BitmapForm::Pixels)
                  .scaled(m_nFaceWidth * nScale, m_nFaceHeight * nScale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    art = art.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&art);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(nScale, nScale);
        // Dial marks: numerals at 3, 6, 9 and 12, a white square pixel at the other hours.
        QFont numeral(m_fontNumeral);
        numeral.setStyleStrategy(QFont::PreferAntialias);
        painter.setFont(numeral);
        painter.setPen(QColor(kWhite));
        for (int i = 1; i <= 12; ++i) {
            if (i % 3 == 0) {
                painter.drawText(ToQRectF(NumeralRect(i)), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                                 QString::number(i));
            } else {
                const Point pt = DialMarkPixel(i);
                painter.fillRect(QRectF(pt.x, pt.y, 1, 1), QColor(kWhite));
            }
        }
        // The toppings where the exact face puts them, from the same random numbers.
        painter.resetTransform();
        for (const ToppingPlacement& row : PlacementTable()) {
            const auto nTopping = static_cast<std::size_t>(row.nTopping);
            if (nTopping >= aTopping.size() || !aTopping[nTopping])
                continue;
            const QImage& picture = LargeBitmap(ToppingPictureId(row.nTopping), nScale);
            for (const Point& pt : LayOutPieces(m_random, row.nSectors, row.nSize, row.nSize))
                if (!picture.isNull())
                    painter.drawImage(QPoint(pt.x * nScale, pt.y * nScale), picture);
        }
    }
    const QSize device = DeviceSize(QSize(m_nFaceWidth, m_nFaceHeight), m_dDevicePixelRatio);
    m_imgPizza = art.size() == device ? art : art.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_imgPizza.setDevicePixelRatio(m_dDevicePixelRatio);
}

void FaceRenderer::DrawSmooth(QImage& target, bool bFullRepaint, bool bDrawBand, const FaceContent& content)
{
    const double r = m_dDevicePixelRatio;
    // Everything is drawn inside the changed areas only (the whole image on a
    // full repaint), in device pixels.
    const QRegion clip = bFullRepaint ? QRegion(target.rect()) : ScaledRegion(m_changed, r);

    // The clean face, pixel for pixel at the device's resolution, row by row:
    // the painter would scale each copy, and hand the larger ones to worker
    // threads. The band lies under the pizza picture.
    const QRect pizza(0, 0, m_imgPizza.width(), m_imgPizza.height());
    for (const QRect& area : clip)
        CopyPixels(target, m_imgPizza, area.intersected(pizza));

    // The band: black, then its texts.
    if (bFullRepaint || bDrawBand) {
        QPainter painter(&target);
        painter.setClipRect(ToQRectF(m_rcBand));
        if (content.bDigital || bFullRepaint)
            painter.fillRect(ToQRectF(m_rcBand), QColor(kBlack));
        if (bDrawBand) {
            QFont text(m_fontText);
            text.setStyleStrategy(QFont::PreferAntialias);
            painter.setFont(text);
            painter.setPen(QColor(kWhite));
            auto draw = [&painter](const Rect& rect, const QString& str, Qt::Alignment align) {
                painter.fillRect(ToQRectF(rect), QColor(kBlack));
                painter.drawText(ToQRectF(rect), align | Qt::AlignTop | Qt::TextSingleLine, str);
            };
            if (content.bDigital)
                draw(m_rcTime, m_bandShown.strTime, Qt::AlignLeft);
            if (content.bPrice) {
                draw(m_rcPrice, m_bandShown.strPrice, Qt::AlignRight);
                if (!content.bDigital)
                    draw(m_rcTime, m_bandShown.strName, Qt::AlignLeft);
            }
        }
    }

    // Shadows, centre cap, hands and the round window's dots, each a round
    // stroke or disc at the device's resolution, as wide relative to the face
    // as at a ratio of 1.
    auto stroke = [&](QPointF from, QPointF to, double dWidth, QRgb colour) {
        FillRoundStroke(target, from * r, to * r, dWidth * r / 2, colour, clip);
    };
    auto disc = [&](const Rect& box, QRgb colour) {
        const QPointF centre = ToQRectF(box).center();
        stroke(centre, centre, box.Width(), colour);
    };
    const QPointF shadow(kShadowOffset, kShadowOffset);
    if (content.bShadow)
        for (std::size_t k = 0; k < m_aHand.size(); ++k)
            stroke(Centre(m_aHand[k][0]) + shadow, Centre(m_aHand[k][1]) + shadow, kHandWidth[k], kBlack);

    disc(kCentreCap, kWhite);

    for (std::size_t k = 0; k < m_aHand.size(); ++k)
        stroke(Centre(m_aHand[k][0]), Centre(m_aHand[k][1]), kHandWidth[k], kHandColour[k]);

    if (content.bRound)
        for (int i = 1; i <= 12; ++i)
            disc(RoundDotRect(i), kYellow);
}
