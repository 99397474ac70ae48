// x11props.h - the window properties and atoms of the X server the program's
// windows are on, read and written through Qt's own X connection (xcb). Where
// the program does not run on X11 there is no connection and nothing to read.
#pragma once

#include <cstdint>
#include <optional>

struct xcb_connection_t;
class QWindow;

namespace X11 {

// Qt's connection to the X server; null on another platform (offscreen,
// Wayland).
xcb_connection_t* Connection();
// The root window of the screen the program runs on.
std::uint32_t Root();
// The atom of a name, interned once (a round trip the first time); 0 when the
// server cannot be asked.
std::uint32_t Atom(const char* pszName);
// A window's X id, once it has one; 0 before (or without X11).
std::uint32_t WindowId(const QWindow* pWindow);
// The first 32-bit value of a property of type `type` (0: any type); nullopt
// when the property is not set or is of another kind.
std::optional<std::uint32_t> ReadCardinal(std::uint32_t window, std::uint32_t property, std::uint32_t type);
// The first nCount 32-bit values of a CARDINAL property; false unless all of them are set.
bool ReadCardinals(std::uint32_t window, std::uint32_t property, std::uint32_t* pValues, int nCount);
// Sets a CARDINAL property to one value.
void WriteCardinal(std::uint32_t window, std::uint32_t property, std::uint32_t value);
// Sends a client message about a window to the root window, as the window
// manager's protocols (EWMH) ask of a program.
void SendToRoot(std::uint32_t window, std::uint32_t type, std::uint32_t data0);
// Whether the window manager says it supports a protocol (the root's _NET_SUPPORTED).
bool WindowManagerSupports(std::uint32_t atom);

} // namespace X11
