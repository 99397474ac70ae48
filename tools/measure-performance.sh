#!/bin/bash
# measure-performance.sh - the clock's idle cost, measured on one private X
# server against three yardsticks: a bare Qt window that wakes once a second
# just after the second changes and repaints three boxes (the floor,
# tools/perf/baresecond.cpp), a bare Qt window ticking every 100 ms
# (tools/perf/baretick.cpp; both built here with g++) and `xclock -update 1`.
# All four run side by side for the same time. Then the clock is measured
# while nobody can see its face, the other three visible beside it: for the
# same time minimised, and for the same time behind a screen saver that says
# it is active (tools/perf/fakelock.py on a private session bus the clock
# runs on from the start).
#
#   tools/measure-performance.sh [PATH/TO/tondora] [SECONDS]
#   TONDORA_SCALE=2 tools/measure-performance.sh ...   the clock on a screen of
#                                                      2 device pixels per pixel
#
# Prints CPU time (all threads, from /proc/PID/task/*/schedstat and from
# /proc/PID/stat utime+stime), the ratios of the clock to the floor and to
# xclock, wake-ups per second (voluntary context switches of all threads) and
# the resident memory after start and after the run; then, for the clock and
# xclock, how long after each change of the wall-clock second the face update
# reaches the X server (the first write to the X connection in that second,
# from perf's syscall tracepoints, or strace without perf); then the time from
# a start of the clock to its first painted face.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${TONDORA_PERF_INSIDE:-}" ]; then
    bin=${1:-$here/../build/tondora}
    if [ ! -x "$bin" ]; then
        echo "usage: $0 PATH/TO/tondora [SECONDS]" >&2
        exit 2
    fi
    bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
    for tool in g++ pkg-config python3 xclock xdotool xwininfo xprop strace dbus-daemon; do
        command -v "$tool" >/dev/null 2>&1 || { echo "error: $tool is missing" >&2; exit 1; }
    done
    TONDORA_PERF_INSIDE=1 exec "$here/../tests/x11/with-x-server.sh" "$0" "$bin" "${2:-60}"
fi

BIN=$1
DURATION=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tondora-perf.XXXXXX") || exit 1
pids=()

stop_programs() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    pids=()
}
cleanup() {
    stop_programs
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private session bus with a fake screen saver, inactive until the hidden
# case; the clock finds both at its start, as on a desktop.
dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus.address" 2>"$work/bus.log" &
pids+=("$!")
for _ in $(seq 1 50); do
    [ -s "$work/bus.address" ] && break
    sleep 0.1
done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
if [ -z "$DBUS_SESSION_BUS_ADDRESS" ]; then
    echo "error: the private session bus did not start" >&2
    exit 1
fi
/usr/bin/python3 "$here/perf/fakelock.py" freedesktop 0 >"$work/saver.log" 2>&1 &
pid_saver=$!
pids+=("$pid_saver")

echo "building the yardsticks and the start-up probe (tools/perf/)..."
for tool in baresecond baretick firstpaint; do
    # shellcheck disable=SC2046
    if ! g++ -O2 -fPIC -std=c++17 -o "$work/$tool" "$here/perf/$tool.cpp" \
            $(pkg-config --cflags --libs Qt6Widgets); then
        echo "error: could not build tools/perf/$tool.cpp" >&2
        exit 1
    fi
done

mkdir -p "$work/config" "$work/run" && chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
unset SESSION_MANAGER

(cd "$work" && XDG_CONFIG_HOME="$work/config" QT_SCALE_FACTOR="${TONDORA_SCALE:-1}" exec ${TONDORA_ENV:-} "$BIN") >"$work/tondora.log" 2>&1 &
pid_clock=$!
# The bare windows send their repaints over the socket, as the clock does.
QT_XCB_NO_MITSHM=1 "$work/baresecond" >"$work/baresecond.log" 2>&1 &
pid_floor=$!
QT_XCB_NO_MITSHM=1 "$work/baretick" >"$work/baretick.log" 2>&1 &
pid_tick=$!
xclock -update 1 >"$work/xclock.log" 2>&1 &
pid_xclock=$!
pids+=("$pid_clock" "$pid_floor" "$pid_tick" "$pid_xclock")
names=(clock floor tick xclock)

# Nanoseconds on the CPU, all living threads.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}
# utime + stime of the whole process in clock ticks (dead threads included).
cpu_ticks() {
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' /proc/"$1"/stat
}
# Voluntary context switches, all living threads.
wakeups() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}
rss_kb() {
    awk '/^VmRSS/ { print $2 }' /proc/"$1"/status
}

# Let everything start up and settle.
sleep 5
for pid in "${pids[@]}"; do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "error: a program did not start; logs:" >&2
        tail -n 5 "$work"/*.log >&2
        exit 1
    fi
done

# Per-thread lines of the clock: "tid name ns wakeups".
thread_lines() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm")" \
            "$(cut -d' ' -f1 "$task/schedstat")" \
            "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")"
    done 2>/dev/null
}

declare -A ns0 ticks0 wake0 rss0 ns1 ticks1 wake1 rss1
thread_lines "$pid_clock" >"$work/threads0"
for name in "${names[@]}"; do
    pid_var=pid_$name
    pid=${!pid_var}
    ns0[$name]=$(cpu_ns "$pid"); ticks0[$name]=$(cpu_ticks "$pid")
    wake0[$name]=$(wakeups "$pid"); rss0[$name]=$(rss_kb "$pid")
done
# The run in 10-second rounds: the ratio of each round tells how steady the
# machine was; their median is the figure least moved by bursts of other load.
echo "measuring for $DURATION s..."
: >"$work/rounds"; : >"$work/xrounds"
left=$DURATION
while [ "$left" -gt 0 ]; do
    round=$(( left < 10 ? left : 10 ))
    c0=$(cpu_ns "$pid_clock"); f0=$(cpu_ns "$pid_floor"); x0=$(cpu_ns "$pid_xclock")
    sleep "$round"
    c1=$(cpu_ns "$pid_clock"); f1=$(cpu_ns "$pid_floor"); x1=$(cpu_ns "$pid_xclock")
    awk -v c=$(( c1 - c0 )) -v f=$(( f1 - f0 )) 'BEGIN { printf "%.3f\n", (f > 0 ? c / f : 0) }' >>"$work/rounds"
    awk -v c=$(( c1 - c0 )) -v x=$(( x1 - x0 )) 'BEGIN { printf "%.3f\n", (x > 0 ? c / x : 0) }' >>"$work/xrounds"
    left=$(( left - round ))
done
for name in "${names[@]}"; do
    pid_var=pid_$name
    pid=${!pid_var}
    ns1[$name]=$(cpu_ns "$pid"); ticks1[$name]=$(cpu_ticks "$pid")
    wake1[$name]=$(wakeups "$pid"); rss1[$name]=$(rss_kb "$pid")
done

thread_lines "$pid_clock" >"$work/threads1"

hz=$(getconf CLK_TCK)
printf '\n%-26s %12s %12s %12s %14s %14s\n' program "cpu ms" "stat ms" "wakeups/s" "RSS start kB" "RSS end kB"
for name in "${names[@]}"; do
    case $name in
        clock) label="tondora" ;;
        floor) label="bare Qt, once a second" ;;
        tick) label="bare Qt, every 100 ms" ;;
        xclock) label="xclock -update 1" ;;
    esac
    awk -v l="$label" -v n0="${ns0[$name]}" -v n1="${ns1[$name]}" -v t0="${ticks0[$name]}" \
        -v t1="${ticks1[$name]}" -v hz="$hz" -v w0="${wake0[$name]}" -v w1="${wake1[$name]}" \
        -v d="$DURATION" -v r0="${rss0[$name]}" -v r1="${rss1[$name]}" 'BEGIN {
        printf "%-26s %12.1f %12.0f %12.1f %14d %14d\n", l, (n1 - n0) / 1e6, (t1 - t0) * 1000 / hz,
               (w1 - w0) / d, r0, r1 }'
done
awk -v c0="${ns0[clock]}" -v c1="${ns1[clock]}" -v f0="${ns0[floor]}" -v f1="${ns1[floor]}" \
    -v t0="${ns0[tick]}" -v t1="${ns1[tick]}" -v x0="${ns0[xclock]}" -v x1="${ns1[xclock]}" 'BEGIN {
    c = c1 - c0; f = f1 - f0; t = t1 - t0; x = x1 - x0
    printf "\nclock / floor  = %.2f over the whole run\n", (f > 0 ? c / f : 0)
    printf "clock / 100 ms tick = %.2f\n", (t > 0 ? c / t : 0)
    printf "clock / xclock = %.2f\n", (x > 0 ? c / x : 0)
}'
median_rounds() {
    sort -n "$1" | awk -v what="$2" '{ r[NR] = $1 } END {
        printf "%s = %.2f median of %d rounds of 10 s (lowest %.2f, highest %.2f)\n", what,
               (NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2), NR, r[1], r[NR] }'
}
median_rounds "$work/rounds" "clock / floor "
median_rounds "$work/xrounds" "clock / xclock"

echo
echo "tondora by thread over the run:"
awk -v d="$DURATION" 'NR == FNR { ns[$1] = $3; w[$1] = $4; next }
    { printf "  %-8s %-18s %8.1f ms %8.1f wakeups/s\n", $1, $2, ($3 - ns[$1]) / 1e6, ($4 - w[$1]) / d }' \
    "$work/threads0" "$work/threads1"

# The clock out of sight, the floor and xclock visible beside it: minimised,
# then behind the screen saver. Wake-ups and CPU over the same time as above.
hidden_round() {
    local what=$1 c0 c1 w0 w1 f0 f1 x0 x1 wf0 wf1 wx0 wx1
    sleep 3
    c0=$(cpu_ns "$pid_clock"); w0=$(wakeups "$pid_clock")
    f0=$(cpu_ns "$pid_floor"); wf0=$(wakeups "$pid_floor")
    x0=$(cpu_ns "$pid_xclock"); wx0=$(wakeups "$pid_xclock")
    sleep "$DURATION"
    c1=$(cpu_ns "$pid_clock"); w1=$(wakeups "$pid_clock")
    f1=$(cpu_ns "$pid_floor"); wf1=$(wakeups "$pid_floor")
    x1=$(cpu_ns "$pid_xclock"); wx1=$(wakeups "$pid_xclock")
    awk -v l="tondora, $what" -v n=$(( c1 - c0 )) -v w=$(( w1 - w0 )) -v d="$DURATION" \
        'BEGIN { printf "  %-34s %10.1f ms %6d wake-ups (%.2f/s)\n", l, n / 1e6, w, w / d }'
    awk -v l="bare Qt, once a second, visible" -v n=$(( f1 - f0 )) -v w=$(( wf1 - wf0 )) -v d="$DURATION" \
        'BEGIN { printf "  %-34s %10.1f ms %6d wake-ups (%.2f/s)\n", l, n / 1e6, w, w / d }'
    awk -v l="xclock -update 1, visible" -v n=$(( x1 - x0 )) -v w=$(( wx1 - wx0 )) -v d="$DURATION" \
        'BEGIN { printf "  %-34s %10.1f ms %6d wake-ups (%.2f/s)\n", l, n / 1e6, w, w / d }'
}
clock_win=$(xdotool search --onlyvisible --name '^TONDORA$' | head -n 1)
echo
echo "out of sight for $DURATION s each (CPU of all threads, voluntary context switches):"
if [ -n "$clock_win" ]; then
    xdotool windowminimize --sync "$clock_win" >/dev/null 2>&1
    hidden_round minimised
    xdotool windowactivate "$clock_win" >/dev/null 2>&1
    sleep 1
else
    echo "  (the clock's window was not found: no minimised round)"
fi
kill -USR1 "$pid_saver"
hidden_round "behind the screen saver"
kill -USR2 "$pid_saver"
sleep 2

# The delay from each change of the wall-clock second to the update reaching
# the X server: the first write to the X connection (xcb and Xlib write with
# writev) in each second. perf records the writes from the kernel's syscall
# tracepoints on the monotonic clock, which this converts to the wall clock
# (the wall clock may drift against it while it is being corrected, 5 ms a
# second on one virtual machine, so the offset between the two is read before
# and after the trace and interpolated);
# without perf, strace times them, slowing every system call of the programs
# a little. Seconds at the edges of the trace are left out.
trace_seconds=$(( DURATION < 60 ? DURATION : 60 ))
echo
clock_offset() {
    python3 -c 'import time; m = time.clock_gettime(time.CLOCK_MONOTONIC); r = time.clock_gettime(time.CLOCK_REALTIME); print("%.6f %.6f" % (m, r - m))'
}
offset_before=$(clock_offset)
if perf record -q -k monotonic -e syscalls:sys_enter_writev -p "$pid_clock,$pid_xclock" \
        -o "$work/perf.data" -- sleep "$trace_seconds" >/dev/null 2>"$work/perf.log"; then
    echo "writes to the X server over $trace_seconds s (perf, syscall tracepoints):"
    offset_after=$(clock_offset)
    perf script -i "$work/perf.data" -F pid,time 2>/dev/null | tr -d ':' >"$work/writes"
    for name in clock xclock; do
        pid_var=pid_$name
        awk -v pid="${!pid_var}" -v before="$offset_before" -v after="$offset_after" '
            BEGIN { split(before, b, " "); split(after, a, " ")
                    slope = (a[1] > b[1]) ? (a[2] - b[2]) / (a[1] - b[1]) : 0 }
            $1 == pid { printf "%.6f\n", $2 + b[2] + ($2 - b[1]) * slope }' \
            "$work/writes" >"$work/trace.$name"
    done
else
    echo "writes to the X server over $trace_seconds s (strace; perf: $(head -n 1 "$work/perf.log")):"
    strace_pids=()
    for name in clock xclock; do
        pid_var=pid_$name
        strace -f -ttt -e trace=writev -o "$work/strace.$name" -p "${!pid_var}" 2>/dev/null &
        strace_pids+=("$!")
    done
    sleep "$trace_seconds"
    for pid in "${strace_pids[@]}"; do
        kill -INT "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    for name in clock xclock; do
        awk '{ print ($2 ~ /^[0-9]+\.[0-9]+$/) ? $2 : $1 }' "$work/strace.$name" >"$work/trace.$name"
    done
fi
for name in clock xclock; do
    label=$([ "$name" = clock ] && echo tondora || echo "xclock -update 1")
    # One line per whole second inside the trace: the delay of its first write
    # in ms, or "none" for a second without a write.
    awk '{ t = $1; s = int(t)
           if (!(s in first)) first[s] = t
           if (lo == "" || s < lo) lo = s; if (s > hi) hi = s }
         END { for (s = lo + 1; s < hi; ++s)
                   if (s in first) printf "%.2f\n", (first[s] - s) * 1000; else print "none" }' \
        "$work/trace.$name" >"$work/delays.$name"
    grep -v none "$work/delays.$name" | sort -n | awk -v label="$label" \
        -v missing="$(grep -c none "$work/delays.$name")" '{ d[NR] = $1 } END {
        if (NR == 0) { printf "  %-18s no writes traced\n", label; exit }
        i95 = int(NR * 0.95); if (i95 < NR * 0.95) ++i95
        printf "  %-18s %3d seconds: median %5.1f ms, 95%% %5.1f ms, max %5.1f ms after the second; %d without a write\n",
               label, NR, d[int((NR + 1) / 2)], d[i95], d[NR], missing }'
done

# Start-up: from the start of the program to its face on the screen, five
# first starts with an empty settings folder. The face's place on the screen
# comes from the clock measured above (also a first start). The probe knows
# the face's pixels at a scale of 1 only.
if [ "${TONDORA_SCALE:-1}" != 1 ]; then
    stop_programs
    echo
    echo "start-up is measured at a scale of 1 only"
    exit 0
fi
win=$(xdotool search --onlyvisible --name '^TONDORA$' | head -n 1)
read -r face_x face_y < <(xwininfo -id "$win" | awk '
    /Absolute upper-left X:/ { x = $NF }
    /Absolute upper-left Y:/ { y = $NF }
    /Height:/ { h = $NF }
    END { print x, y + h - 365 }')
stop_programs
echo
: >"$work/startups"
for i in 1 2 3 4 5; do
    mkdir -p "$work/start$i"
    if ! (cd "$work" && XDG_CONFIG_HOME="$work/start$i" "$work/firstpaint" "$BIN" "$face_x" "$face_y") \
            >>"$work/startups" 2>/dev/null; then
        echo "error: no face on the screen within 20 s of a start" >&2
        exit 1
    fi
done
sort -n "$work/startups" | awk '{ t[NR] = $1 } END {
    printf "start-up to the first painted face: %d ms median of %d starts (fastest %d, slowest %d)\n",
           t[(NR + 1) / 2], NR, t[1], t[NR] }'
