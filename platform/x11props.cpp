// x11props.cpp - properties, atoms and client messages on the X server.
#include "platform/x11props.h"

#include <QGuiApplication>
#include <QHash>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace X11 {

namespace {

// Wraps the few X requests the window code needs, all over the connection Qt already holds. Reads
// go through GetProperty, which waits for the server's reply and hands it over in a pointer that
// frees it; writes and client messages are flushed without waiting. A missing connection, window
// or atom is passed along as null or 0, and each function then gives up quietly, so callers need
// no platform test of their own.
struct FreeReply
{
    void operator()(void* p) const { std::free(p); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

// The length nLongs counts 32-bit units, not bytes. A property that is not set still gives a
// reply, with format 0, so callers must check the format as well as the pointer.
PropertyReply GetProperty(std::uint32_t window, std::uint32_t property, std::uint32_t type, std::uint32_t nLongs)
{
    xcb_connection_t* pConnection = Connection();
    if (!pConnection || window == 0 || property == 0)
        return nullptr;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(pConnection, 0, window, property, type == 0 ? std::uint32_t {XCB_GET_PROPERTY_TYPE_ANY} : type, 0, nLongs);
    return PropertyReply(xcb_get_property_reply(pConnection, cookie, nullptr));
}

} // namespace

xcb_connection_t* Connection()
{
    // Without an application object there is no platform name to ask, so that test comes first.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return pX11 ? pX11->connection() : nullptr;
}

std::uint32_t Root()
{
    xcb_connection_t* pConnection = Connection();
    if (!pConnection)
        return 0;
    // The screen of the display name, as Qt connected to it (":0.1" is the second).
    int nScreen = 0;
    char* pszHost = nullptr;
    int nDisplay = 0;
    // A null name makes xcb read DISPLAY. Zero means it could not be parsed, and the first screen
    // is taken.
    if (xcb_parse_display(nullptr, &pszHost, &nDisplay, &nScreen) == 0)
        nScreen = 0;
    std::free(pszHost);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(pConnection));
    // For ":0.1" nScreen is 1, so one step leads from the first screen to the second. A number
    // past the last screen runs the iterator out, and the result is 0.
    for (int i = 0; i < nScreen && it.rem > 0; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 && it.data ? it.data->root : 0;
}

std::uint32_t Atom(const char* pszName)
{
    // Atoms live as long as the server; a program talks to one server.
    static QHash<QByteArray, std::uint32_t> s_atoms;
    const QByteArray name(pszName);
    if (const auto it = s_atoms.constFind(name); it != s_atoms.cend())
        return *it;
    xcb_connection_t* pConnection = Connection();
    // Failures are not stored, so a later call asks again once there is a connection.
    if (!pConnection)
        return 0;
    // The 0 has the server create the atom if the name is new to it, so the result does not depend
    // on another program having used the name.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(pConnection, 0, static_cast<std::uint16_t>(name.size()), name.constData());
    xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(pConnection, cookie, nullptr);
    if (!pReply)
        return 0;
    const std::uint32_t atom = pReply->atom;
    std::free(pReply);
    s_atoms.insert(name, atom);
    return atom;
}

std::uint32_t WindowId(const QWindow* pWindow)
{
    // The handle is tested first because winId() would itself create the native window; asking for
    // an id must not do that.
    if (!pWindow || !pWindow->handle() || !Connection())
        return 0;
    return static_cast<std::uint32_t>(pWindow->winId());
}

std::optional<std::uint32_t> ReadCardinal(std::uint32_t window, std::uint32_t property, std::uint32_t type)
{
    const PropertyReply reply = GetProperty(window, property, type, 1);
    // An unset property has format 0 and one of another type comes back with no value bytes, so
    // both end here.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value;
}

bool ReadCardinals(std::uint32_t window, std::uint32_t property, std::uint32_t* pValues, int nCount)
{
    const PropertyReply reply = GetProperty(window, property, XCB_ATOM_CARDINAL, static_cast<std::uint32_t>(nCount));
    const auto nBytes = static_cast<std::size_t>(nCount) * 4;
    // All or nothing: four values need 16 bytes, and with fewer pValues is left untouched.
    if (!reply || reply->format != 32 || static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) < nBytes)
        return false;
    std::memcpy(pValues, xcb_get_property_value(reply.get()), nBytes);
    return true;
}

void WriteCardinal(std::uint32_t window, std::uint32_t property, std::uint32_t value)
{
    xcb_connection_t* pConnection = Connection();
    if (!pConnection || window == 0 || property == 0)
        return;
    xcb_change_property(pConnection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1, &value);
    // Nothing here waits for a reply, so without the flush the request could sit in xcb's output
    // buffer.
    xcb_flush(pConnection);
}

void SendToRoot(std::uint32_t window, std::uint32_t type, std::uint32_t data0)
{
    xcb_connection_t* pConnection = Connection();
    const std::uint32_t root = Root();
    if (!pConnection || window == 0 || type == 0 || root == 0)
        return;
    // Zeroed first, so the data words not set below go out as 0.
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = data0;
    // The source: a normal program (EWMH), not a pager acting for the user.
    event.data.data32[1] = 1;
    // The message goes to the root, but the event mask picks who receives it: the window manager
    // is the client that selects substructure redirection there.
    xcb_send_event(pConnection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(pConnection);
}

bool WindowManagerSupports(std::uint32_t atom)
{
    // The read stops at 1024 atoms, so one listed beyond that counts as not supported.
    constexpr std::uint32_t kMaxAtoms = 1024;
    const PropertyReply reply = GetProperty(Root(), Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, kMaxAtoms);
    if (!reply || reply->format != 32 || atom == 0)
        return false;
    const auto* pAtoms = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and each atom takes four: 240 bytes hold 60 atoms.
    const int nAtoms = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < nAtoms; ++i)
        if (pAtoms[i] == atom)
            return true;
    return false;
}

} // namespace X11
