// pizzaimage.h - the bitmaps of the pizza face and the pizza's palette.
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

class QWidget;

// Bitmap resource nBitmapId (":/bitmap/<id>.bmp") as stored: 8-bit pictures
// with their colour table, 1-bit masks. Each resource is decoded once and kept
// for the program's life; a missing resource gives a null image.
void LoadDibBitmap(QImage* pBitmap, int nBitmapId);

// Replaces *pPalette by the colour table of bitmap nBitmapId, entry by entry
// in table order (256 entries for the pizza bitmap). pWnd is the window the
// palette serves (none needed here). Returns 1.
int BuildPaletteFromDib(QWidget* pWnd, QList<QRgb>* pPalette, int nBitmapId);

// The forms the face combines: pixels in 32 bits, and masks in pure black
// (the picture replaces the face) and white (the face shows through).
enum class BitmapForm { AsStored, Pixels, Mask };
const QImage& CachedBitmap(int nBitmapId, BitmapForm form);

constexpr int kPizzaBitmap = 16;
