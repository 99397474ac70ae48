#!/usr/bin/python3
# fakesaver.py - a screen saver on the session bus as GNOME's and KDE's serve
# it (org.freedesktop.ScreenSaver: GetActive, the signal ActiveChanged), for
# the performance script: SIGUSR1 turns it on, SIGUSR2 off, SIGTERM ends it.
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)


class Saver(dbus.service.Object):
    def __init__(self, bus, active):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.active = active

    @dbus.service.method("org.freedesktop.ScreenSaver", out_signature="b")
    def GetActive(self):
        return self.active

    @dbus.service.signal("org.freedesktop.ScreenSaver", signature="b")
    def ActiveChanged(self, active):
        pass

    def turn(self, active):
        self.active = active
        self.ActiveChanged(active)
        return True


bus = dbus.SessionBus()
saver = Saver(bus, len(sys.argv) > 1 and sys.argv[1] == "1")
name = dbus.service.BusName("org.freedesktop.ScreenSaver", bus)
loop = GLib.MainLoop()
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, saver.turn, True)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, saver.turn, False)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
loop.run()
