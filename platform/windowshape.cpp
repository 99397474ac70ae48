// windowshape.cpp - the X shape extension, for a window shaped finer than Qt can.
#include "platform/windowshape.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <limits>
#include <vector>

// Turns the spans into X rectangles and replaces the window's bounding shape with them in one
// request. The spans must come sorted by top, then left, in bands of equal top and height, because
// the request declares that order to the server. An empty list sets an empty shape, which shows
// nothing.
bool SetDeviceShape(QWidget* pWindow, std::span<const Rect> spans)
{
    if (!pWindow || !pWindow->testAttribute(Qt::WA_WState_Created) || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* pConnection = pX11 ? pX11->connection() : nullptr;
    if (!pConnection)
        return false;
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(spans.size());
    constexpr int kMax = std::numeric_limits<std::int16_t>::max();
    for (const Rect& span : spans) {
        // X positions are signed 16-bit, so a span reaching further is left out whole, not cut:
        // right = 32767 stays, 32768 drops it.
        if (span.left < -kMax || span.top < -kMax || span.right > kMax || span.bottom > kMax)
            continue;
        rects.push_back(xcb_rectangle_t {static_cast<std::int16_t>(span.left), static_cast<std::int16_t>(span.top),
                                         static_cast<std::uint16_t>(span.Width()), static_cast<std::uint16_t>(span.Height())});
    }
    xcb_shape_rectangles(pConnection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED,
                         static_cast<xcb_window_t>(pWindow->winId()), 0, 0, static_cast<std::uint32_t>(rects.size()),
                         rects.data());
    // No reply is awaited: true means the request was sent, not that the server accepted it.
    xcb_flush(pConnection);
    return true;
}
