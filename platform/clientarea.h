// clientarea.h - the main window's client area: shows an image that the program
// draws into, and repaints only the rectangles it is told have changed. The image
// always holds the whole current content, so a paint only ever copies.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>

class ClientArea : public QWidget
{
    Q_OBJECT

public:
    explicit ClientArea(QWidget* pParent);

    // The image that holds the window's content: client pixels, times the
    // device pixel ratio on a high-density screen (the image carries the ratio).
    QImage& Image() { return m_image; }
    void SetImageSize(QSize size, double dDevicePixelRatio = 1.0);
    // Device pixels painted fully transparent over the image (a shaped window
    // on a compositing desktop shows what lies behind them); empty: none.
    void SetTransparentRegion(const QRegion& deviceRegion);

    std::function<void(QMouseEvent*)> onLeftPress;
    std::function<void(QMouseEvent*)> onLeftRelease;
    std::function<void(QMouseEvent*)> onRightPress;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    QImage m_image;
    QRegion m_transparent;
};
