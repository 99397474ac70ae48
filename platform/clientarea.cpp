// clientarea.cpp - the main window's client area.
#include "platform/clientarea.h"

#include "platform/accessible.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

ClientArea::ClientArea(QWidget* pParent)
    : QWidget(pParent)
{
    InstallAccessibleFactory();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ClientArea::SetImageSize(QSize size)
{
    if (m_image.size() == size)
        return;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (!m_image.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(image);
}

void ClientArea::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    // The region of a tick is a handful of overlapping boxes. Clipped to the
    // whole region, Qt copies span by span and hands larger copies to worker
    // threads; clipped to one rectangle at a time, each copy is a plain blit.
    for (const QRect& rect : pEvent->region()) {
        painter.setClipRect(rect);
        painter.drawImage(rect, m_image, rect);
    }
}

void ClientArea::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && onLButtonDown)
        onLButtonDown(pEvent);
    else if (pEvent->button() == Qt::RightButton && onRButtonDown)
        onRButtonDown(pEvent);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && onLButtonUp)
        onLButtonUp(pEvent);
}
