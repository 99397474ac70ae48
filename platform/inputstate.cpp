// inputstate.cpp - the pointer's and the keyboard's state from the X server.
#include "platform/inputstate.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t* X11Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return pX11 ? pX11->connection() : nullptr;
}

} // namespace

std::optional<std::bitset<256>> HeldKeys()
{
    xcb_connection_t* pConnection = X11Connection();
    if (!pConnection)
        return std::nullopt;
    xcb_query_keymap_reply_t* pReply = xcb_query_keymap_reply(pConnection, xcb_query_keymap(pConnection), nullptr);
    if (!pReply)
        return std::nullopt;
    // One bit a key code, eight to a byte.
    std::bitset<256> held;
    for (std::size_t i = 0; i < held.size(); ++i)
        held[i] = (pReply->keys[i / 8] >> (i % 8)) & 1;
    std::free(pReply);
    return held;
}

PointerState ReadPointer(const QWidget* pWindow)
{
    xcb_connection_t* pConnection = X11Connection();
    if (pConnection && pWindow && pWindow->testAttribute(Qt::WA_WState_Created)) {
        const auto window = static_cast<xcb_window_t>(pWindow->winId());
        xcb_query_pointer_reply_t* pReply =
            xcb_query_pointer_reply(pConnection, xcb_query_pointer(pConnection, window), nullptr);
        if (pReply) {
            // Device pixels of the root window to Qt's logical ones, as
            // QCursor::pos() gives them.
            const QScreen* pScreen = pWindow->screen();
            const double dRatio = pScreen ? pScreen->devicePixelRatio() : 1.0;
            const PointerState state {
                QPoint(static_cast<int>(pReply->root_x / dRatio), static_cast<int>(pReply->root_y / dRatio)),
                (pReply->mask & XCB_BUTTON_MASK_1) != 0};
            std::free(pReply);
            return state;
        }
    }
    // Not known here: the release the window receives ends a drag.
    return PointerState {QCursor::pos(), true};
}
