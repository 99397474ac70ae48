// clientarea.cpp - the main window's client area.
#include "platform/clientarea.h"

#include "platform/accessible.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

ClientArea::ClientArea(QWidget* pParent)
    : QWidget(pParent)
{
    InstallAccessibleFactory();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ClientArea::SetImageSize(QSize size, double dDevicePixelRatio)
{
    const QSize device(static_cast<int>(std::ceil(size.width() * dDevicePixelRatio - 1e-9)),
                       static_cast<int>(std::ceil(size.height() * dDevicePixelRatio - 1e-9)));
    if (m_image.size() == device && m_image.devicePixelRatio() == dDevicePixelRatio)
        return;
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(dDevicePixelRatio);
    image.fill(Qt::black);
    if (!m_image.isNull() && m_image.devicePixelRatio() == dDevicePixelRatio) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(image);
}

void ClientArea::SetTransparentRegion(const QRegion& deviceRegion)
{
    if (deviceRegion == m_transparent)
        return;
    m_transparent = deviceRegion;
    update();
}

void ClientArea::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    const double dRatio = m_image.devicePixelRatio();
    // The region of a tick is a handful of overlapping boxes. Clipped to the
    // whole region, Qt copies span by span and hands larger copies to worker
    // threads; clipped to one rectangle at a time, each copy is a plain blit.
    for (const QRect& rect : pEvent->region()) {
        painter.setClipRect(rect);
        if (dRatio == 1.0)
            painter.drawImage(rect, m_image, rect);
        else
            painter.drawImage(QRectF(rect), m_image,
                              QRectF(rect.x() * dRatio, rect.y() * dRatio, rect.width() * dRatio, rect.height() * dRatio));
    }
    if (m_transparent.isEmpty())
        return;
    // Cleared in device pixels, which the transparent region counts in; a
    // tick's boxes inside the disc clear nothing.
    QRegion device;
    for (const QRect& rect : pEvent->region())
        device += QRect(QPoint(static_cast<int>(std::floor(rect.left() * dRatio)), static_cast<int>(std::floor(rect.top() * dRatio))),
                        QPoint(static_cast<int>(std::ceil((rect.right() + 1) * dRatio)) - 1,
                               static_cast<int>(std::ceil((rect.bottom() + 1) * dRatio)) - 1));
    const QRegion cleared = m_transparent & device;
    if (cleared.isEmpty())
        return;
    painter.setClipping(false);
    painter.scale(1.0 / dRatio, 1.0 / dRatio);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QRect& rect : cleared)
        painter.fillRect(rect, Qt::transparent);
}

void ClientArea::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && onLeftPress)
        onLeftPress(pEvent);
    else if (pEvent->button() == Qt::RightButton && onRightPress)
        onRightPress(pEvent);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && onLeftRelease)
        onLeftRelease(pEvent);
}
