// pizzaimage.cpp - the bitmaps of the pizza face, decoded once.
#include "face/pizzaimage.h"

#include <map>

const QImage& CachedBitmap(int nBitmapId, BitmapForm form)
{
    // The pictures never change while the program runs; decoding 48 bitmaps on
    // every pizza change would be wasted work, so each form is made once. A
    // node map: references handed out stay valid while others are added.
    static std::map<std::pair<int, BitmapForm>, QImage> s_cache;
    const std::pair<int, BitmapForm> key {nBitmapId, form};
    if (const auto it = s_cache.find(key); it != s_cache.end())
        return it->second;
    QImage image;
    if (form == BitmapForm::AsStored) {
        image = QImage(QStringLiteral(":/bitmap/%1.bmp").arg(nBitmapId));
    } else {
        image = CachedBitmap(nBitmapId, BitmapForm::AsStored);
        if (!image.isNull())
            image = image.convertToFormat(QImage::Format_RGB32);
        if (form == BitmapForm::Mask) {
            // Its colours are what count: the decoder may renumber the two
            // entries of a 1-bit table.
            constexpr QRgb kWhite = qRgb(255, 255, 255);
            constexpr QRgb kBlack = qRgb(0, 0, 0);
            for (int y = 0; y < image.height(); ++y) {
                auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    pLine[x] = qGray(pLine[x]) >= 128 ? kWhite : kBlack;
            }
        }
    }
    return s_cache.emplace(key, std::move(image)).first->second;
}

void LoadDibBitmap(QImage* pBitmap, int nBitmapId)
{
    if (pBitmap)
        *pBitmap = CachedBitmap(nBitmapId, BitmapForm::AsStored);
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

