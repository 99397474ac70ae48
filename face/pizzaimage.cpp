// pizzaimage.cpp - the composed pizza: bitmap, dial marks and scattered toppings.
#include "face/pizzaimage.h"

#include "face/core/handgeometry.h"
#include "face/core/toppinglayout.h"
#include "menu/core/catalogue.h"
#include "platform/surface.h"
#include "ui/clockdlg.h"

#include <map>

namespace {

constexpr int kPizzaBitmap = 16;
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// The pictures never change while the program runs; decoding 48 bitmaps on
// every pizza change would be wasted work, so each form is made once.
enum class Form { AsStored, Pixels, Mask };

const QImage& CachedBitmap(int nBitmapId, Form form)
{
    // A node map: references handed out stay valid while others are added.
    static std::map<std::pair<int, Form>, QImage> s_cache;
    const std::pair<int, Form> key {nBitmapId, form};
    if (const auto it = s_cache.find(key); it != s_cache.end())
        return it->second;
    QImage image;
    if (form == Form::AsStored) {
        image = QImage(QStringLiteral(":/bitmap/%1.bmp").arg(nBitmapId));
    } else {
        image = CachedBitmap(nBitmapId, Form::AsStored);
        if (!image.isNull())
            image = image.convertToFormat(QImage::Format_RGB32);
        if (form == Form::Mask) {
            // A mask acts in pure black (the picture replaces the face) and
            // white (the face shows through). Its colours are what count: the
            // decoder may renumber the two entries of a 1-bit table.
            for (int y = 0; y < image.height(); ++y) {
                auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    pLine[x] = qGray(pLine[x]) >= 128 ? kWhite : kBlack;
            }
        }
    }
    return s_cache.emplace(key, std::move(image)).first->second;
}

int PlacementSize(int nTopping)
{
    for (const ToppingPlacement& row : PlacementTable())
        if (row.nTopping == nTopping)
            return row.nSize;
    return 0;
}

} // namespace

void LoadDibBitmap(QImage* pBitmap, int nBitmapId)
{
    if (pBitmap)
        *pBitmap = CachedBitmap(nBitmapId, Form::AsStored);
}

int BuildPaletteFromDib(QWidget* /*pWnd*/, QList<QRgb>* pPalette, int nBitmapId)
{
    if (!pPalette)
        return 1;
    QImage bitmap;
    LoadDibBitmap(&bitmap, nBitmapId);
    pPalette->clear();
    for (const QRgb entry : bitmap.colorTable())
        pPalette->append(qRgb(qRed(entry), qGreen(entry), qBlue(entry)));
    return 1;
}

bool CClockDlg::ApplyPizzaChoice()
{
    if (g_nMenu == -1) {
        ComposePizzaImage();
        return true;
    }
    return ApplyMenuRecipe();
}

bool CClockDlg::ApplyMenuRecipe()
{
    if (g_nMenu < 0 || g_nMenu > 32)
        return false;
    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot)
        g_aTopping[static_cast<std::size_t>(nSlot)] = HasTopping(nSlot, g_nMenu) ? 1 : 0;
    ComposePizzaImage();
    return true;
}

void CClockDlg::ComposePizzaImage()
{
    BuildPaletteFromDib(this, &m_palFace, kPizzaBitmap);
    if (m_dcMem.size() != QSize(m_nFaceWidth, m_nFaceHeight) || m_dcMem.format() != QImage::Format_RGB32)
        m_dcMem = QImage(m_nFaceWidth, m_nFaceHeight, QImage::Format_RGB32);

    // The pizza bitmap wipes the previous face, toppings included.
    Surface surface(m_dcMem);
    const QImage& pizza = CachedBitmap(kPizzaBitmap, Form::Pixels);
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

    for (const ToppingPlacement& row : PlacementTable())
        if (g_aTopping[static_cast<std::size_t>(row.nTopping)])
            PlaceTopping(row.nTopping, row.nSectors);
}

void CClockDlg::PlaceTopping(int nTopping, int nSectors)
{
    const QImage& picture = CachedBitmap(ToppingPictureId(nTopping), Form::Pixels);
    const QImage& mask = CachedBitmap(ToppingMaskId(nTopping), Form::Mask);
    // Without its picture a topping still takes its random numbers, so the
    // toppings after it land where they would have.
    const int nWidth = picture.isNull() ? PlacementSize(nTopping) : picture.width();
    const int nHeight = picture.isNull() ? PlacementSize(nTopping) : picture.height();
    const std::vector<Point> pieces = LayOutPieces(nSectors, nWidth, nHeight);
    if (picture.isNull() || mask.isNull())
        return;
    Surface surface(m_dcMem);
    for (const Point& pt : pieces)
        surface.MaskedBlt(pt.x, pt.y, picture, mask);
}
