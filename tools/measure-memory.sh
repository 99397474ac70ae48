#!/bin/bash
# measure-memory.sh - the clock's memory over a long stretch of fake time. The
# clock runs with its clock, timers included, SPEED times as
# fast (libfaketime), showing the digital time and shadows, with the
# quarter-hourly chime and its notification window, and four daily alarms with
# reminders, on a private X server with openbox and a PulseAudio null sink, so
# every window opens and every sound plays as on a desktop. The resident
# memory is sampled as the fake hours pass; then SIGTERM ends the clock and
# heaptrack's summary tells the peak heap and what was never freed.
#
#   tools/measure-memory.sh [PATH/TO/tondora] [REAL-SECONDS] [SPEED]
#
# Defaults: build/tondora, 600 s, 120 (20 fake hours). HEAPTRACK=0 leaves
# heaptrack out, to see the resident memory without its overhead. Needs heaptrack, gdb,
# libfaketime and xdotool (Debian packages). Not part of the tests.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${TONDORA_MEMORY_INSIDE:-}" ]; then
    bin=${1:-$here/../build/tondora}
    if [ ! -x "$bin" ]; then
        echo "usage: $0 [PATH/TO/tondora] [REAL-SECONDS] [SPEED]" >&2
        exit 2
    fi
    for tool in heaptrack heaptrack_print gdb xdotool bc; do
        command -v "$tool" >/dev/null 2>&1 || { echo "error: $tool is missing (Debian packages heaptrack, gdb, xdotool, bc)" >&2; exit 1; }
    done
    bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
    TONDORA_MEMORY_INSIDE=1 exec "$here/../tests/audio/with-pulse.sh" \
        "$here/../tests/x11/with-x-server.sh" "$0" "$bin" "${2:-600}" "${3:-120}"
fi

BIN=$1
DURATION=$2
SPEED=$3
FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
if [ -z "$FAKETIME_LIB" ]; then
    echo "error: libfaketime is not installed (Debian package libfaketime)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tondora-memory.XXXXXX") || exit 1
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/config/W r e n f o l d" "$work/run" && chmod 700 "$work/run"
{
    printf '[OPTION]\nDigital=1\nShadow=1\nPrice=1\n'
    printf '[CHIME]\nWhen=3\nRem=1\n'
    i=0
    for when in "7 30" "12 0" "18 45" "23 59"; do
        read -r hour minute <<<"$when"
        printf '[ALARM%02d]\nEnabled=1\nFreq=1\nHour=%d\nMinute=%d\nRem=Reminder %d\n' "$i" "$hour" "$minute" "$i"
        i=$(( i + 1 ))
    done
} >"$work/config/W r e n f o l d/tondora.conf"

start="2026-12-16 06:00:00"
echo "tondora for $DURATION s at ${SPEED}x: fake time from $start," \
     "$(( DURATION * SPEED / 3600 )) fake hours"
(
    cd "$work" || exit 1
    export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
    export LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$start x$SPEED"
    exec "$BIN"
) >"$work/tondora.log" 2>&1 &
app_pid=$!
if ! timeout 20 xdotool search --sync --onlyvisible --name '^TONDORA$' >/dev/null; then
    echo "error: the clock did not show its window" >&2
    cat "$work/tondora.log" >&2
    exit 1
fi
# heaptrack attaches to the running clock (started under it, the fake clock
# and heaptrack's own start-up do not get along), so it sees every allocation
# of the long run: what is never freed is what the clock would grow by.
heaptrack_pid=""
if [ "${HEAPTRACK:-1}" != 0 ]; then
    (cd "$work" && exec heaptrack -p "$app_pid") >"$work/heaptrack.log" 2>&1 &
    heaptrack_pid=$!
    sleep 5
fi

rss_kb() { awk '/^VmRSS/ { print $2 }' /proc/"$1"/status 2>/dev/null; }
windows() { xdotool search --onlyvisible --name ' - TONDORA$' 2>/dev/null | wc -l; }

printf '%10s %12s %14s %10s\n' "real s" "fake hours" "RSS kB" "popups"
step=$(( DURATION / 10 ))
[ "$step" -gt 0 ] || step=1
elapsed=0
while [ "$elapsed" -lt "$DURATION" ]; do
    if ! kill -0 "$app_pid" 2>/dev/null; then
        echo "error: the clock ended on its own" >&2
        cat "$work/heaptrack.log" >&2
        exit 1
    fi
    printf '%10d %12.1f %14d %10d\n' "$elapsed" "$(echo "$elapsed * $SPEED / 3600" | bc -l)" \
        "$(rss_kb "$app_pid")" "$(windows)"
    sleep "$step"
    elapsed=$(( elapsed + step ))
done
printf '%10d %12.1f %14d %10d\n' "$elapsed" "$(echo "$elapsed * $SPEED / 3600" | bc -l)" \
    "$(rss_kb "$app_pid")" "$(windows)"

kill -TERM "$app_pid"
if [ -z "$heaptrack_pid" ]; then
    wait "$app_pid"
    app_pid=""
    exit 0
fi
wait "$heaptrack_pid"
app_pid=""
file=$(ls "$work"/heaptrack.*.zst "$work"/heaptrack.*.gz 2>/dev/null | head -n 1)
if [ -z "$file" ]; then
    echo "error: heaptrack wrote no data" >&2
    cat "$work/heaptrack.log" >&2
    exit 1
fi
echo
# What was allocated during the run and is still held at its end, by the
# place that allocated it (caches that stop growing show up here, too).
echo "where the run allocated most often:"
heaptrack_print -f "$file" --print-peaks 0 --print-allocators 1 --print-temporary 0 \
    --print-leaks 0 2>/dev/null | sed -n '/^MOST CALLS TO ALLOCATION FUNCTIONS/,$p' |
    awk '/^[0-9]+ calls to allocation functions with/ { n++; if (n > 6) exit; print "  " $0; for (i = 0; i < 4; i++) { getline; print "      " $0 } }'
echo "still held at the end, allocated during the run (largest first):"
heaptrack_print -f "$file" --print-peaks 0 --print-allocators 0 --print-temporary 0 \
    --print-leaks 1 2>/dev/null | sed -n '/^MEMORY LEAKS/,$p' |
    awk '/^[0-9.]+[KMG]?B? leaked over/ { n++; if (n > 8) exit; print "  " $0; getline; print "      " $0; getline; print "      " $0 }'
heaptrack_print -f "$file" 2>/dev/null |
    grep -E '^(calls to allocation|peak heap|peak RSS|total memory leaked)' |
    sed -e 's/ ([0-9]*\/s)//' -e 's/total memory leaked/total still held/'
