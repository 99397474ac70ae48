// scaledart.cpp - the larger pictures, decoded once and fitted to the screen.
#include "platform/scaledart.h"

#include <cmath>
#include <map>

const QImage& LargeBitmap(int nBitmapId, int nScale)
{
    static std::map<std::pair<int, int>, QImage> s_cache;
    const std::pair<int, int> key {nBitmapId, nScale};
    if (const auto it = s_cache.find(key); it != s_cache.end())
        return it->second;
    QImage image(QStringLiteral(":/bitmap/%1@%2x.png").arg(nBitmapId).arg(nScale));
    if (!image.isNull()) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // Qt gives an "@2x" file a ratio of 2; here it is plain pixels, and
        // whoever uses it says what ratio the result has.
        image.setDevicePixelRatio(1.0);
    }
    return s_cache.emplace(key, std::move(image)).first->second;
}

int ArtScale(double dRatio) { return dRatio <= 1.0 ? 1 : dRatio <= 2.0 ? 2 : 3; }

QSize DeviceSize(QSize logical, double dRatio)
{
    return QSize(static_cast<int>(std::ceil(logical.width() * dRatio - 1e-9)),
                 static_cast<int>(std::ceil(logical.height() * dRatio - 1e-9)));
}

QImage PictureForRatio(int nBitmapId, QSize logical, double dRatio)
{
    const int nScale = ArtScale(dRatio);
    const QImage& large = nScale > 1 ? LargeBitmap(nBitmapId, nScale) : QImage();
    if (large.isNull())
        return QImage(QStringLiteral(":/bitmap/%1.bmp").arg(nBitmapId));
    const QSize device = DeviceSize(logical, dRatio);
    QImage image = large.size() == device ? large : large.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(dRatio);
    return image;
}
