#!/bin/bash
# with-x-server.sh - runs a command on a private X server with a window manager:
# starts Xvfb on a free display, starts openbox, waits until openbox manages
# the screen, runs the command with DISPLAY set and QT_QPA_PLATFORM=xcb, stops
# both and returns the command's exit code.
#
#   with-x-server.sh COMMAND [ARGUMENTS...]
set -u

if [ $# -lt 1 ]; then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
fi

for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (Debian packages xvfb, openbox, x11-utils); nothing ran."
        exit 77
    fi
done

workdir=$(mktemp -d "${TMPDIR:-/tmp}/with-x-server.XXXXXX") || exit 1
xvfb_pid=""
wm_pid=""

cleanup() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number to the pipe once it
# accepts connections.
mkfifo "$workdir/displayfd" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$workdir/displayfd" >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r display <"$workdir/displayfd"
if [ -z "$display" ]; then
    echo "error: Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"

openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!

# The window manager is ready once it has announced itself on the root window
# and published the work area, which openbox does at the end of its start.
ready=""
for _ in $(seq 1 300); do
    if ! kill -0 "$wm_pid" 2>/dev/null; then
        break
    fi
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
        && xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; then
        ready=1
        break
    fi
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "error: openbox did not start on $DISPLAY:" >&2
    cat "$workdir/openbox.log" >&2
    exit 1
fi

QT_QPA_PLATFORM=xcb "$@"
status=$?
exit $status
