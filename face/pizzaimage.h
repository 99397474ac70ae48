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
// palette serves. Returns 1.
int BuildPaletteFromDib(QWidget* pWnd, QList<QRgb>* pPalette, int nBitmapId);
