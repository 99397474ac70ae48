// busaddress.h - the addresses of the session's and the system's D-Bus buses
// the clock may talk to: buses that are there, never one started for it.
#pragma once

#include <QString>

// The session bus: DBUS_SESSION_BUS_ADDRESS, else the socket systemd puts in
// the runtime folder; empty for none. libdbus's own fallback would start a
// bus through dbus-launch on the X display, which a clock has no business doing.
QString SessionBusAddress();
// The system bus: DBUS_SYSTEM_BUS_ADDRESS, else the standard socket; empty
// when the socket it names is not there.
QString SystemBusAddress();
