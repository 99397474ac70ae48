#!/bin/bash
# measure-theme-memory.sh - the clock's resident memory by desktop: plain X,
# GNOME as the clock runs there, and GNOME with Qt's GTK 3 theme (what Qt
# would take by itself), each on a fresh X server (Xvfb + openbox, on a private
# session bus) as its first client and again as a later one. GTK, as the first
# GTK client of a server, loads the GL driver to probe the server's visuals and
# leaves the answer on the root window for later clients.
#
#   tools/measure-theme-memory.sh [PATH/TO/tondora]
#
# Needs Xvfb, openbox, xdotool, dbus-daemon and Qt's GTK 3 theme (Debian
# packages xvfb, openbox, xdotool, dbus, qt6-gtk-platformtheme). Not part of
# the tests.
set -u

bin=${1:-$(dirname "$0")/../build/tondora}
if [ ! -x "$bin" ]; then
    echo "usage: $0 [PATH/TO/tondora]" >&2
    exit 2
fi
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
for tool in Xvfb openbox xdotool dbus-daemon; do
    command -v "$tool" >/dev/null 2>&1 || { echo "error: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tondora-theme.XXXXXX") || exit 1
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -m 700 "$work/runtime"
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")

# start_server: a fresh Xvfb with openbox; sets DISPLAY and server_pids.
start_server() {
    rm -f "$work/displayfd"
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
    server_pids=($!)
    local display
    read -r display <"$work/displayfd"
    export DISPLAY=":$display"
    openbox --sm-disable >/dev/null 2>&1 &
    server_pids+=($!)
    sleep 1
}

# measure LABEL ENV...: runs the clock until its window shows and 3 s more;
# prints its resident memory and whether GTK and a GL driver are loaded.
measure() {
    local label=$1
    shift
    rm -rf "$work/config"
    mkdir -p "$work/config"
    (cd "$work" && exec env XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" "$@" "$bin") \
        >"$work/clock.log" 2>&1 &
    local pid=$!
    timeout 20 xdotool search --sync --onlyvisible --name '^TONDORA$' >/dev/null
    sleep 3
    local rss gtk gl
    rss=$(awk '/^VmRSS/ { printf "%.1f MB", $2 / 1024 }' "/proc/$pid/status")
    gtk=$(grep -q 'libgtk-3' "/proc/$pid/maps" && echo yes || echo no)
    gl=$(grep -qE '_dri\.so|libGLX_mesa' "/proc/$pid/maps" && echo yes || echo no)
    kill "$pid"
    wait "$pid" 2>/dev/null
    printf '  %-7s %9s   GTK %-3s  GL driver %s\n' "$label" "$rss" "$gtk" "$gl"
}

# desktop NAME ENV...: the clock as the first and as a later client of a
# fresh server.
desktop() {
    echo "$1:"
    shift
    start_server
    measure first "$@"
    measure later "$@"
    kill "${server_pids[@]}" 2>/dev/null
    wait "${server_pids[@]}" 2>/dev/null
}

desktop "plain X" XDG_CURRENT_DESKTOP=
desktop "GNOME" XDG_CURRENT_DESKTOP=GNOME
desktop "GNOME with Qt's GTK 3 theme" XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3
