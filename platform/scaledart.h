// scaledart.h - the program's pictures for screens with more than one device
// pixel to a logical pixel.
#pragma once

#include <QImage>
#include <QSize>

// The larger form of a picture, drawn nScale (2 or 3) times as large,
// ":/bitmap/<id>@<scale>x.png", decoded once; null when there is none.
const QImage& LargeBitmap(int nBitmapId, int nScale);

// The scale of the pictures drawn for a ratio: the nearest of 1, 2 and 3 at
// or above it (a fractional ratio takes the larger pictures and scales down).
int ArtScale(double dRatio);

// Device pixels for a logical size at a ratio, whole pixels rounded up.
QSize DeviceSize(QSize logical, double dRatio);

// A picture for the ratio: the larger form of bitmap nBitmapId brought to the
// device's size of a logical picture of that size, carrying the ratio; the
// plain picture at a ratio of 1 or when there is no larger form.
QImage PictureForRatio(int nBitmapId, QSize logical, double dRatio);
