// sessionbus.h - where the desktop session's D-Bus is, without starting one.
#pragma once

#include <QString>

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the socket systemd
// puts in the runtime folder; empty when neither is there. libdbus's own
// fallback would start a bus through dbus-launch on the X display, which a
// clock has no business doing.
QString SessionBusAddress();
