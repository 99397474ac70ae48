// workspacewatch.cpp - a window's workspace and iconic state from X property events.
#include "platform/workspacewatch.h"

#include "platform/x11props.h"

#include <QCoreApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

// Keeps a copy of three X properties and emits shownChanged when the answer computed from them
// flips. The constructor looks up the atoms, selects property events on the root, installs the
// event filter and then reads everything once; afterwards each matching event rereads just its own
// property. Without X11 it stops before the filter, so the state keeps its defaults and no signal
// comes.
WorkspaceWatch::WorkspaceWatch(QWindow* pWindow, QObject* pParent)
    : QObject(pParent)
    , m_pWindow(pWindow)
{
    xcb_connection_t* pConnection = X11::Connection();
    m_root = X11::Root();
    if (!pConnection || m_root == 0)
        return;
    m_atomWindowDesktop = X11::Atom("_NET_WM_DESKTOP");
    m_atomCurrentDesktop = X11::Atom("_NET_CURRENT_DESKTOP");
    m_atomWmState = X11::Atom("WM_STATE");
    // The root's property changes reach the program only if it selected
    // them; Qt selects some events on the root itself, which are kept.
    const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(pConnection, m_root);
    if (xcb_get_window_attributes_reply_t* pReply = xcb_get_window_attributes_reply(pConnection, cookie, nullptr)) {
        if (!(pReply->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            // The mask set here replaces this client's whole selection on the root, so the bits
            // already selected are carried along; without them Qt would lose its own root events.
            const std::uint32_t mask = pReply->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(pConnection, m_root, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(pConnection);
        }
        std::free(pReply);
    }
    // The filter is in place before the first read, so a change that arrives during or after that
    // read still brings an event.
    QCoreApplication::instance()->installNativeEventFilter(this);
    ReadAll();
}

WorkspaceWatch::~WorkspaceWatch()
{
    // The application object may already be gone when the watch is destroyed.
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->removeNativeEventFilter(this);
}

bool WorkspaceWatch::nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr* /*pResult*/)
{
    if (eventType != "xcb_generic_event_t" || !pMessage)
        return false;
    const auto* pEvent = static_cast<const xcb_generic_event_t*>(pMessage);
    // The top bit only marks an event sent by another client; masked off, both kinds match.
    if ((pEvent->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* pProperty = static_cast<const xcb_property_notify_event_t*>(pMessage);
    const std::uint32_t window = X11::WindowId(m_pWindow);
    // ReadAll also stores the new id, so this branch runs once per change of window, and its full
    // read covers the present event too.
    if (window != m_window) {
        // The window was made anew (or only now): what it is now counts.
        ReadAll();
        return false;
    }
    if (pProperty->window == m_root && pProperty->atom == m_atomCurrentDesktop)
        Read(false, true, false);
    else if (window != 0 && pProperty->window == window
             && (pProperty->atom == m_atomWindowDesktop || pProperty->atom == m_atomWmState))
        Read(pProperty->atom == m_atomWindowDesktop, false, pProperty->atom == m_atomWmState);
    // False lets Qt go on to handle the event itself.
    return false;
}

void WorkspaceWatch::Read(bool bWindowDesktop, bool bCurrentDesktop, bool bWmState)
{
    // Taken before any field changes, so the signal tells of a real flip: a move between two
    // hidden workspaces stays silent.
    const bool bWasShown = IsShown();
    m_window = X11::WindowId(m_pWindow);
    if (bCurrentDesktop)
        m_state.currentDesktop = X11::ReadCardinal(m_root, m_atomCurrentDesktop, XCB_ATOM_CARDINAL);
    if (bWindowDesktop)
        m_state.windowDesktop = X11::ReadCardinal(m_window, m_atomWindowDesktop, XCB_ATOM_CARDINAL);
    // WM_STATE is not of type CARDINAL, so type 0 accepts whichever type it has.
    if (bWmState)
        m_state.wmState = X11::ReadCardinal(m_window, m_atomWmState, 0);
    if (IsShown() != bWasShown)
        emit shownChanged(!bWasShown);
}
