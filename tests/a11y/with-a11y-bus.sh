#!/bin/bash
# with-a11y-bus.sh - runs a command as a program runs beside a screen reader:
# on a private session bus with the desktop's accessibility bus and its
# registry (AT-SPI) running, on a private X server with a window manager
# (with-x-server.sh), with Qt's accessibility switched on. Exits 77 when a
# piece is not installed.
#
#   with-a11y-bus.sh COMMAND [ARGUMENTS...]
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ $# -lt 1 ]; then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
fi

if [ -z "${TONDORA_A11Y_BUS_INSIDE:-}" ]; then
    if ! command -v dbus-run-session >/dev/null 2>&1; then
        echo "SKIPPED: dbus-run-session is not installed (Debian package dbus)"
        exit 77
    fi
    if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
        echo "SKIPPED: pyatspi is not installed (Debian packages python3-pyatspi, at-spi2-core)"
        exit 77
    fi
    # The accessibility bus puts its socket in the user's runtime or cache
    # folder: folders of the run's own keep runs side by side from taking
    # each other's.
    dir=$(mktemp -d "${TMPDIR:-/tmp}/tondora-a11y-bus.XXXXXX") || exit 1
    mkdir -m 700 "$dir/runtime" "$dir/cache"
    XDG_RUNTIME_DIR="$dir/runtime" XDG_CACHE_HOME="$dir/cache" TONDORA_A11Y_BUS_INSIDE=1 \
        dbus-run-session -- "$here/../x11/with-x-server.sh" "$0" "$@" \
        > >(grep -v "^SpiRegistry daemon") 2> >(grep -v "^dbus-daemon" >&2)
    status=$?
    rm -rf "$dir"
    exit $status
fi

# The registry must run before a program starts, or the program stays off the
# accessibility bus.
timeout 20 /usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' >/dev/null 2>&1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$@"
