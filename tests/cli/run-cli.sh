#!/bin/bash
# run-cli.sh - the real tondora program's command line, where no X server can
# be reached: --help and --version print and exit 0, a wrong option or
# argument exits 2 with one error line and the usage, and a start without a
# display ends with one line and exit code 1 (never Qt's abort). --timer takes
# the lengths people write and refuses the rest with exit 2; with no clock
# running and no display, a timer cannot start (exit 1), and "--timer stop"
# says no timer runs, or stops the one a closed clock keeps.
#
#   run-cli.sh PATH/TO/tondora
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 PATH/TO/tondora" >&2
    exit 2
fi
bin=$(realpath "$1")
top=$(mktemp -d "${TMPDIR:-/tmp}/tondora-cli.XXXXXX") || exit 1
trap 'rm -rf "$top"' EXIT
passed=0
failed=0

# A display name no server answers on: a socket path inside our own folder.
nowhere="unix:$top/no-server"

# check NAME EXIT STDOUT-PATTERN STDERR-PATTERN STDERR-LINES -- ENV... -- ARGS...
# Runs the program with exactly the given environment (plus PATH and HOME) and
# compares its exit code, its outputs (extended regular expressions, "" for
# empty) and the number of lines on stderr ("" for any).
check() {
    local name=$1 want_code=$2 want_out=$3 want_err=$4 want_lines=$5
    shift 5
    [ "$1" = -- ] && shift
    local envs=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    local code why=""
    (cd "$top" && timeout 20 env -i PATH="$PATH" HOME="$top" XDG_CONFIG_HOME="$top/config" \
        "${envs[@]}" "$bin" "$@" >"$top/out" 2>"$top/err")
    code=$?
    local out err lines
    out=$(cat "$top/out")
    err=$(cat "$top/err")
    lines=$(wc -l <"$top/err")
    if [ "$code" != "$want_code" ]; then
        why="exit code $code, expected $want_code"
    elif { [ -z "$want_out" ] && [ -n "$out" ]; } || ! grep -Eq -- "${want_out:-.*}" <<<"$out"; then
        why="stdout does not match '$want_out'"
    elif { [ -z "$want_err" ] && [ -n "$err" ]; } || ! grep -Eq -- "${want_err:-.*}" <<<"$err"; then
        why="stderr does not match '$want_err'"
    elif [ -n "$want_lines" ] && [ "$lines" != "$want_lines" ]; then
        why="$lines lines on stderr, expected $want_lines"
    elif ls "$top"/core* >/dev/null 2>&1; then
        why="it dumped core"
    fi
    if [ -z "$why" ]; then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name: $why"
        sed 's/^/    out| /' "$top/out" | head -n 20
        sed 's/^/    err| /' "$top/err" | head -n 20
        failed=$((failed + 1))
    fi
}

version='^tondora [0-9]+\.[0-9]+\.[0-9]+$'
usage='^Usage: tondora \[options\]'
nodisplay='^tondora: The clock needs an X11 display \(XWayland on a Wayland desktop'

# name                                  exit stdout       stderr          lines  environment -- arguments
check "--version without a display"      0  "$version"    ""              0 -- -- --version
check "-v without a display"             0  "$version"    ""              0 -- -- -v
check "--help without a display"         0  "$usage"      ""              0 -- -- --help
check "-h lists --version"               0  "--version"   ""              0 -- -- -h
check "--help wins over a display"       0  "$usage"      ""              0 -- DISPLAY="$nowhere" -- --help
check "unknown option: error, usage, 2"  2  ""            "^tondora: Unknown option 'bogus'\.$" "" -- DISPLAY="$nowhere" -- --bogus
check "unknown option shows the usage"   2  ""            "$usage"        "" -- -- --bogus
check "an argument is refused with 2"    2  ""            "^tondora: unexpected argument 'now'\.$" "" -- -- now
check "no DISPLAY: one line, exit 1"     1  ""            "$nodisplay"    1 -- --
check "no X server behind DISPLAY"       1  ""            "$nodisplay"    1 -- DISPLAY="$nowhere" --
check "Wayland without XWayland"         1  ""            "$nodisplay"    1 -- XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$top/no-wayland" --
check "QT_QPA_PLATFORM=xcb, no server"   1  ""            "$nodisplay"    1 -- QT_QPA_PLATFORM=xcb DISPLAY="$nowhere" --

# The timer. A length that is none: one error line naming it, the usage, 2.
malformed="is no duration: write it as 10m, 90s, 1h30m or 25:00\.\$"
range="is no timer's length: a timer runs from 1 second to 999 minutes 59 seconds\.\$"
check "--help tells of --timer"            0  "--timer <DURATION>" ""          0 -- -- --help
for bad in 9x 10 m 10m5 30s10m 1h1h 5:7 5:60 -5m 1.5m "" "10 m" 1e3s; do
    check "--timer '$bad': malformed, 2"   2  ""            "^tondora: '$bad' $malformed" "" -- -- --timer "$bad" Tea
done
for far in 0s 0:00 1000m 1000:00 17h; do
    check "--timer $far: out of range, 2"  2  ""            "^tondora: '$far' $range" "" -- -- --timer "$far"
done
check "--timer 9x shows the usage"       2  ""            "$usage"        "" -- -- --timer 9x
check "--timer without its length"       2  ""            "^tondora: Missing value after '--timer'\.$" "" -- -- --timer
check "a reminder without --timer"       2  ""            "^tondora: unexpected argument 'Tea'\.$" "" -- -- Tea
check "--timer stop takes no reminder"   2  ""            "^tondora: unexpected argument 'Tea'\.$" "" -- -- --timer stop Tea
# Good lengths: no clock runs and no display is there to start one.
for good in 10m 90s 1h30m 25:00 0:01 999:59 1:30:00 16h39m59s 10M; do
    check "--timer $good, no clock, no display" 1 ""      "$nodisplay"    1 -- DISPLAY="$nowhere" -- --timer "$good" Tea
done
check "--timer stop, no clock: none runs" 0 "^tondora: no timer runs$" ""   0 -- -- --timer stop
# A closed clock's timer, which its next start would ring, is stopped in its
# settings file.
mkdir -p "$top/config/W r e n f o l d"
printf '[COUNTDOWN]\nEnd=2026-12-16 07:40:00 +00:00\nRem=Tea\nLength=10:00\n' >"$top/config/W r e n f o l d/tondora.conf"
check "--timer stop, no clock: the kept one" 0 '^tondora: timer "Tea" stopped$' "" 0 -- -- --timer stop
if grep -qx 'End=' "$top/config/W r e n f o l d/tondora.conf" && grep -qx 'Rem=Tea' "$top/config/W r e n f o l d/tondora.conf"; then
    echo "PASS the kept timer is stopped in the settings file"
    passed=$((passed + 1))
else
    echo "FAIL the kept timer is stopped in the settings file:"
    sed 's/^/    | /' "$top/config/W r e n f o l d/tondora.conf"
    failed=$((failed + 1))
fi
check "--timer stop again: none runs"    0  "^tondora: no timer runs$" ""   0 -- -- --timer stop

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
