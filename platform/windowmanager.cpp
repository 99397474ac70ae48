// windowmanager.cpp - a new window's frame and workspace, asked of the window manager.
#include "platform/windowmanager.h"

#include "base/windowrules.h"
#include "platform/x11props.h"

#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <thread>

namespace {

std::uint32_t CreatedWindow(QWidget* pWindow)
{
    if (!pWindow || !pWindow->testAttribute(Qt::WA_WState_Created))
        return 0;
    return X11::WindowId(pWindow->windowHandle());
}

std::optional<std::uint32_t> CurrentDesktop()
{
    return X11::ReadCardinal(X11::Root(), X11::Atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
}

} // namespace

std::optional<QMargins> AskFrameExtents(QWidget* pWindow)
{
    // The window manager answers at once, between two of its own events; the
    // wait is bounded for one that says it can and never does.
    constexpr auto kLimit = std::chrono::milliseconds(40);
    constexpr auto kLook = std::chrono::microseconds(500);
    const std::uint32_t window = CreatedWindow(pWindow);
    const std::uint32_t request = X11::Atom("_NET_REQUEST_FRAME_EXTENTS");
    const std::uint32_t extents = X11::Atom("_NET_FRAME_EXTENTS");
    if (window == 0 || !X11::WindowManagerSupports(request))
        return std::nullopt;
    // An answer left from an earlier mapping of the window must not pass for this one.
    if (xcb_connection_t* pConnection = X11::Connection()) {
        xcb_delete_property(pConnection, window, extents);
        xcb_flush(pConnection);
    }
    X11::SendToRoot(window, request, 0);
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    std::uint32_t values[4] {}; // left, right, top, bottom
    while (!X11::ReadCardinals(window, extents, values, 4)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kLook);
    }
    // In device pixels; the window's margins are logical ones.
    const double dRatio = pWindow->devicePixelRatioF();
    auto logical = [dRatio](std::uint32_t v) { return static_cast<int>(v / dRatio); };
    return QMargins(logical(values[0]), logical(values[2]), logical(values[1]), logical(values[3]));
}

void OpenOnCurrentWorkspace(QWidget* pWindow)
{
    const std::uint32_t window = CreatedWindow(pWindow);
    if (window == 0)
        return;
    // Set before mapping, the property is the workspace the window asks for
    // (EWMH); without workspaces there is nothing to ask.
    if (const std::optional<std::uint32_t> current = CurrentDesktop())
        X11::WriteCardinal(window, X11::Atom("_NET_WM_DESKTOP"), *current);
}

bool BringToCurrentWorkspace(QWidget* pWindow)
{
    const std::uint32_t window = CreatedWindow(pWindow);
    const std::uint32_t property = X11::Atom("_NET_WM_DESKTOP");
    const std::optional<std::uint32_t> current = CurrentDesktop();
    if (window == 0 || !current)
        return false;
    const std::optional<std::uint32_t> desktop = X11::ReadCardinal(window, property, XCB_ATOM_CARDINAL);
    if (!desktop || *desktop == *current || *desktop == kAllDesktops)
        return false;
    X11::SendToRoot(window, property, *current);
    return true;
}
