#!/bin/bash
# run-cli.sh - the real tondora program's command line, where no X server can
# be reached: --help and --version print and exit 0, a wrong option or
# argument exits 2 with one error line and the usage, and a start without a
# display ends with one line and exit code 1 (never Qt's abort).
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

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
