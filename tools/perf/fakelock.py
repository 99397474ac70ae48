#!/usr/bin/python3
# fakelock.py - the screen savers and lock screens of the desktops on private
# buses, as the performance script and the end-to-end tests put them in front
# of the clock. SIGUSR1 locks (or turns the screen saver on), SIGUSR2 unlocks,
# SIGTERM ends it.
#
#   fakelock.py freedesktop [1]
#                        on the session bus: org.freedesktop.ScreenSaver as
#                        KDE's serves it (GetActive, the signal ActiveChanged);
#                        1: on from the start
#   fakelock.py gnome    on the session bus: org.gnome.ScreenSaver as GNOME
#                        Shell serves it, beside an org.freedesktop.ScreenSaver
#                        that answers NotSupported, as GNOME's settings daemon does
#   fakelock.py logind   on the system bus: org.freedesktop.login1 with one
#                        session whose LockedHint follows the signals
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)

PROPERTIES = "org.freedesktop.DBus.Properties"
SESSION = "org.freedesktop.login1.Session"
SESSION_PATH = "/org/freedesktop/login1/session/_32"


class NotSupported(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.NotSupported"


class SettingsDaemonSaver(dbus.service.Object):
    """GNOME's org.freedesktop.ScreenSaver: the inhibit calls only."""

    @dbus.service.method("org.freedesktop.ScreenSaver", out_signature="b")
    def GetActive(self):
        raise NotSupported("GetActive is not supported here: this service only inhibits idling")


def saver_class(service):
    """A screen saver serving GetActive and ActiveChanged as the service's own."""
    class Saver(dbus.service.Object):
        def __init__(self, bus, active=False):
            super().__init__(bus, "/" + service.replace(".", "/"))
            self.active = active

        @dbus.service.method(service, out_signature="b")
        def GetActive(self):
            return self.active

        @dbus.service.signal(service, signature="b")
        def ActiveChanged(self, active):
            pass

        def turn(self, active):
            self.active = active
            self.ActiveChanged(active)
            return True

    return Saver


class Manager(dbus.service.Object):
    @dbus.service.method("org.freedesktop.login1.Manager", in_signature="s", out_signature="o")
    def GetSession(self, session_id):
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method("org.freedesktop.login1.Manager", in_signature="u", out_signature="o")
    def GetSessionByPID(self, pid):
        return dbus.ObjectPath(SESSION_PATH)


class Session(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, SESSION_PATH)
        self.locked = False

    def props(self):
        return {"Id": dbus.String("2"), "LockedHint": dbus.Boolean(self.locked)}

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.props()[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props()

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    def turn(self, locked):
        self.locked = locked
        self.PropertiesChanged(SESSION, {"LockedHint": dbus.Boolean(locked)}, dbus.Array([], signature="s"))
        return True


kind = sys.argv[1] if len(sys.argv) > 1 else ""
if kind == "freedesktop":
    bus = dbus.SessionBus()
    lock = saver_class("org.freedesktop.ScreenSaver")(bus, len(sys.argv) > 2 and sys.argv[2] == "1")
    names = [dbus.service.BusName("org.freedesktop.ScreenSaver", bus)]
elif kind == "gnome":
    bus = dbus.SessionBus()
    SettingsDaemonSaver(bus, "/org/freedesktop/ScreenSaver")
    lock = saver_class("org.gnome.ScreenSaver")(bus)
    names = [dbus.service.BusName(n, bus) for n in ("org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver")]
elif kind == "logind":
    bus = dbus.SystemBus()
    Manager(bus, "/org/freedesktop/login1")
    lock = Session(bus)
    names = [dbus.service.BusName("org.freedesktop.login1", bus)]
else:
    sys.exit("usage: fakelock.py freedesktop [1] | gnome | logind")

loop = GLib.MainLoop()
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, lock.turn, True)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, lock.turn, False)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
loop.run()
