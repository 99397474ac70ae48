#!/bin/bash
# run-e2e.sh - the end-to-end runner: drives the real tondora program on a
# private X server with a window manager, under a fake clock, as a person
# would: it starts the program, looks at its windows, takes screenshots,
# presses keys, sends signals and reads back the settings file. The cases live
# a topic a file in cases/, each file listing its own with add_case; the
# helpers they share are in lib.sh.
#
#   run-e2e.sh PATH/TO/tondora
#   E2E_ONLY=REGEX run-e2e.sh PATH/TO/tondora    only the cases whose function
#                                                 name matches REGEX
#
# Prints one line per case, PASS, FAIL or SKIP with the reason, and
# "N passed, N failed, N skipped" at the end. Every case that cannot run here
# (a tool of its own missing, no private mount namespace, not root, ...) is a
# SKIP of that tally, through run_case alone; when some were skipped and none
# failed, a last line names them, "SKIPPED N of M cases: case_x, case_y",
# which CTest shows as a skipped run. The exit code is non-zero when a case
# failed, and 77 when a tool every case needs is missing (every case is then
# a SKIP with that reason).
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ $# -ne 1 ]; then
    echo "usage: $0 PATH/TO/tondora" >&2
    exit 2
fi

# The cases in the order of their topics, each file's in its own order.
case_names=()
case_functions=()
# add_case NAME FUNCTION: a case of the suite, its line's name and the
# function that runs it (0 passed, 77 cannot run here, else failed, with the
# reason in $why).
add_case() {
    case_names+=("$1")
    case_functions+=("$2")
}
# shellcheck source=lib.sh
. "$here/lib.sh"
for topic in "$here"/cases/*.sh; do
    # shellcheck source=/dev/null
    . "$topic"
done

app_pid=""
passed=0
failed=0
skipped=0
skipped_functions=()
# Why no case can run here, when a tool the whole suite needs is missing.
suite_missing=""

# run_case NAME FUNCTION: runs one case (only those whose function name
# matches $E2E_ONLY, when that is set), prints its line and counts it. The one
# place where a case that cannot run here becomes a SKIP.
run_case() {
    local name=$1 t0=$SECONDS status
    shift
    [[ -z "${E2E_ONLY:-}" || "$1" =~ $E2E_ONLY ]] || return 0
    why=""
    if [ -n "$suite_missing" ]; then
        why=$suite_missing
        status=77
    else
        "$@"
        status=$?
    fi
    if [ "$status" = 0 ]; then
        echo "PASS $name ($(( SECONDS - t0 )) s)"
        passed=$(( passed + 1 ))
    elif [ "$status" = 77 ]; then
        echo "SKIP $name: $why"
        skipped=$(( skipped + 1 ))
        skipped_functions+=("$1")
    else
        echo "FAIL $name: ${why:-failed}"
        if [ -s "$case_dir/app.log" ]; then
            sed 's/^/    | /' "$case_dir/app.log" | tail -n 20
        fi
        failed=$(( failed + 1 ))
    fi
    kill_app
}

# run_all: every case, then the tally; fails when a case failed.
run_all() {
    local i
    for i in "${!case_functions[@]}"; do
        run_case "${case_names[$i]}" "${case_functions[$i]}"
    done
    echo "$passed passed, $failed failed, $skipped skipped"
    # CTest turns this line into "Skipped" whatever the exit code, so it
    # comes only when nothing failed: a failure shows as one.
    if [ "$failed" = 0 ] && [ "$skipped" -gt 0 ]; then
        local names
        printf -v names '%s, ' "${skipped_functions[@]}"
        echo "SKIPPED $skipped of $(( passed + skipped )) cases: ${names%, }"
    fi
    [ "$failed" = 0 ]
}

# libfaketime_path: prints where the fake clock's library is, if anywhere.
libfaketime_path() {
    local lib
    for lib in /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 \
               /usr/lib/*/faketime/libfaketime.so.1 \
               /usr/lib/faketime/libfaketime.so.1; do
        if [ -e "$lib" ]; then
            echo "$lib"
            return 0
        fi
    done
    return 1
}

# suite_missing_tool: prints what the whole suite needs and this machine lacks
# (the first such tool, with its Debian package), nothing when all is there.
suite_missing_tool() {
    local tool
    command -v dbus-run-session >/dev/null 2>&1 ||
        { echo "dbus-run-session is not installed (Debian package dbus)"; return; }
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        { echo "pyatspi is not installed (Debian packages python3-pyatspi, at-spi2-core)"; return; }
    libfaketime_path >/dev/null || { echo "libfaketime is not installed (Debian package libfaketime)"; return; }
    for tool in Xvfb openbox xdotool xprop xwininfo import convert pulseaudio pactl desktop-file-validate; do
        command -v "$tool" >/dev/null 2>&1 ||
            { echo "$tool is not installed (Debian packages xvfb, openbox, xdotool, x11-utils, imagemagick," \
                "pulseaudio, pulseaudio-utils, desktop-file-utils)"; return; }
    done
}

# Run inside a private X server with openbox, on a private session bus where
# the accessibility tree (AT-SPI) of the program can be read, as a screen
# reader reads it. Without the tools for that, no case runs.
if [ -z "${TONDORA_E2E_INSIDE:-}" ]; then
    suite_missing=$(suite_missing_tool)
    if [ -n "$suite_missing" ]; then
        run_all
        exit 77
    fi
    bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    TONDORA_E2E_INSIDE=1 exec "$here/../a11y/with-a11y-bus.sh" "$0" "$bin"
fi

BIN=$1
LIBFAKETIME=$(libfaketime_path)

export TZ=UTC LC_ALL=C.UTF-8
unset SESSION_MANAGER

top=$(mktemp -d "${TMPDIR:-/tmp}/tondora-e2e.XXXXXX") || exit 1
mkdir -m 700 "$top/runtime" && export XDG_RUNTIME_DIR="$top/runtime"

cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill -KILL "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    # (Orca and its speech run only in their case.)
    declare -F orca_stop >/dev/null && orca_stop
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$top"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

run_all
