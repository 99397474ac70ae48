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
# Prints one line per case and "N passed, N failed, N skipped" at the end; the
# exit code is non-zero when a case failed, and 77 ("skipped" for CTest) when a
# tool every case needs is not installed. A case that cannot run here (a tool
# of its own is missing) says SKIP and why.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ $# -ne 1 ]; then
    echo "usage: $0 PATH/TO/tondora" >&2
    exit 2
fi

# Run inside a private X server with openbox, on a private session bus where
# the accessibility tree (AT-SPI) of the program can be read, as a screen
# reader reads it.
if [ -z "${TONDORA_E2E_INSIDE:-}" ]; then
    bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    TONDORA_E2E_INSIDE=1 exec "$here/../a11y/with-a11y-bus.sh" "$0" "$bin"
fi

BIN=$1
LIBFAKETIME=""
for lib in /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 \
           /usr/lib/*/faketime/libfaketime.so.1 \
           /usr/lib/faketime/libfaketime.so.1; do
    if [ -e "$lib" ]; then
        LIBFAKETIME=$lib
        break
    fi
done
if [ -z "$LIBFAKETIME" ]; then
    echo "SKIPPED: libfaketime is not installed (Debian package libfaketime)"
    exit 77
fi
for tool in xdotool xprop xwininfo import convert pulseaudio pactl desktop-file-validate; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (Debian packages xdotool, x11-utils, imagemagick, pulseaudio," \
            "pulseaudio-utils, desktop-file-utils)"
        exit 77
    fi
done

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

export TZ=UTC LC_ALL=C.UTF-8
unset SESSION_MANAGER

top=$(mktemp -d "${TMPDIR:-/tmp}/tondora-e2e.XXXXXX") || exit 1
mkdir -m 700 "$top/runtime" && export XDG_RUNTIME_DIR="$top/runtime"
app_pid=""
passed=0
failed=0
skipped=0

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

# run_case NAME FUNCTION: runs one case (only those whose function name
# matches $E2E_ONLY, when that is set).
run_case() {
    local name=$1 t0=$SECONDS status
    shift
    [[ -z "${E2E_ONLY:-}" || "$1" =~ $E2E_ONLY ]] || return 0
    why=""
    "$@"
    status=$?
    if [ "$status" = 0 ]; then
        echo "PASS $name ($(( SECONDS - t0 )) s)"
        passed=$(( passed + 1 ))
    elif [ "$status" = 77 ]; then
        echo "SKIP $name: $why"
        skipped=$(( skipped + 1 ))
    else
        echo "FAIL $name: ${why:-failed}"
        if [ -s "$case_dir/app.log" ]; then
            sed 's/^/    | /' "$case_dir/app.log" | tail -n 20
        fi
        failed=$(( failed + 1 ))
    fi
    kill_app
}

for i in "${!case_functions[@]}"; do
    run_case "${case_names[$i]}" "${case_functions[$i]}"
done

echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
