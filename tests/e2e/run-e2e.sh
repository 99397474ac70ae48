#!/bin/bash
# run-e2e.sh - drives the real tondora program on a private X server with a
# window manager, under a fake clock, as a person would: it starts the
# program, looks at its windows, takes screenshots, presses keys, sends
# signals and reads back the settings file.
#
#   run-e2e.sh PATH/TO/tondora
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

# a11y texts|point ...: reads the accessibility tree (see a11y.py).
a11y() {
    timeout 20 /usr/bin/python3 "$here/a11y.py" "$@"
}

# ---- helpers --------------------------------------------------------------

case_dir=""
# Changes to the program's environment for start_app, as arguments of env(1),
# and a command the program runs under (setpriv), with its arguments.
app_env=()
app_wrap=()
cfg=""
wd=""
conf=""
why=""

new_case() {
    case_dir="$top/$1"
    cfg="$case_dir/config"
    wd="$case_dir/work"
    conf="$cfg/W r e n f o l d/tondora.conf"
    mkdir -p "$cfg/W r e n f o l d" "$wd"
    why=""
    app_env=()
    app_wrap=()
}

fail() {
    why="$*"
    return 1
}

# The real clock, read without any fake clock this script may itself run
# under: the program's libfaketime counts its offsets from the real clock.
real_now() {
    env -u LD_PRELOAD date +%s
}

# set_clock "YYYY-MM-DD HH:MM:SS": sets the case's adjustable fake clock (used
# by start_app file) to that time, from where it runs on in real time. The
# offset carries its own sign: a time behind the real clock is "-N" seconds.
set_clock() {
    printf '%+d\n' $(( $(date -d "$1" +%s) - $(real_now) )) >"$case_dir/faketime"
}

# Nothing of a fake clock this script may run under reaches the program: its
# settings (a shared start time among them) would take over the case's own,
# and its library, left preloaded without them, makes a shared clock of its
# own in every process it starts, which a program run as another user cannot
# open.
no_outer_fake_clock() {
    unset "${!FAKETIME@}"
    local lib kept=() preloaded=()
    IFS=': ' read -ra preloaded <<<"${LD_PRELOAD:-}"
    for lib in "${preloaded[@]}"; do
        [[ $lib == *libfaketime* ]] || kept+=("$lib")
    done
    if ((${#kept[@]})); then
        export LD_PRELOAD="${kept[*]}"
    else
        unset LD_PRELOAD
    fi
}

# start_app FAKETIME [FAKE_MONOTONIC]: starts the program in the case's working
# directory with the case's config folder. FAKETIME "file" takes the clock of
# set_clock, which can be moved while the program runs; "real" runs it on the
# real clock. The fake clock also drives the monotonic clock (and so the
# program's timers) unless the second argument is 0.
start_app() {
    local spec=$1 mono=${2:-1}
    (
        cd "$wd" || exit 1
        no_outer_fake_clock
        export XDG_CONFIG_HOME="$cfg"
        if [ "$spec" != real ]; then
            export LD_PRELOAD="$LIBFAKETIME" FAKETIME_NO_CACHE=1
        fi
        if [ "$spec" = file ]; then
            export FAKETIME_TIMESTAMP_FILE="$case_dir/faketime"
        elif [ "$spec" != real ]; then
            export FAKETIME="$spec"
        fi
        if [ "$mono" = 0 ]; then
            export FAKETIME_DONT_FAKE_MONOTONIC=1
        fi
        exec env "${app_env[@]}" "${app_wrap[@]}" "$BIN"
    ) >"$case_dir/app.log" 2>&1 &
    app_pid=$!
}

# wait_window NAME SECONDS: prints the id of a visible window whose title is
# exactly NAME once it shows up.
wait_window() {
    local name=$1 limit=$(( $2 * 10 )) id
    for _ in $(seq 1 "$limit"); do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
            return 1
        fi
        sleep 0.1
    done
    return 1
}

# wait_gone NAME SECONDS: succeeds once no visible window has the title NAME.
wait_gone() {
    local name=$1 limit=$(( $2 * 10 ))
    for _ in $(seq 1 "$limit"); do
        if [ -z "$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null)" ]; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# wait_exit SECONDS: waits for the program to end; sets app_status.
app_status=""
wait_exit() {
    local limit=$(( $1 * 10 ))
    for _ in $(seq 1 "$limit"); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"
            app_status=$?
            app_pid=""
            return 0
        fi
        sleep 0.1
    done
    app_status="still running"
    return 1
}

# end_by_id PID: ends a process this script started, by its id, and reaps it.
end_by_id() {
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

kill_app() {
    [ -n "$app_pid" ] && end_by_id "$app_pid"
    app_pid=""
}

# press_escape WINDOW: activates the window and presses Escape on it.
press_escape() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
    xdotool key --clearmodifiers Escape
}

# close_by_escape WINDOW: Escape, then the program must end with code 0.
close_by_escape() {
    press_escape "$1"
    if ! wait_exit 10; then
        # The key may have arrived before the window took the focus.
        press_escape "$1"
        wait_exit 10 || fail "Escape did not end the program" || return 1
    fi
    [ "$app_status" = 0 ] || fail "exit code $app_status after Escape"
}

# stop_helper VAR: ends the background helper (one this script started) whose
# process id VAR holds, if any, and empties VAR.
stop_helper() {
    local pid=${!1}
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    printf -v "$1" '%s' ""
}

# ini_get SECTION KEY: the raw value of KEY in [SECTION] of the settings file.
ini_get() {
    awk -v section="[$1]" -v key="$2" '
        /^\[/ { in_section = ($0 == section); next }
        in_section {
            eq = index($0, "=")
            if (eq > 0 && substr($0, 1, eq - 1) == key) { print substr($0, eq + 1); found = 1; exit }
        }
        END { exit !found }' "$conf"
}

# expect_ini SECTION KEY VALUE
expect_ini() {
    local got
    got=$(ini_get "$1" "$2") || fail "[$1] $2 missing from the settings file" || return 1
    [ "$got" = "$3" ] || fail "[$1] $2 is '$got', expected '$3'"
}

# client_origin WINDOW: prints "X Y", the screen position of the window's
# client area.
client_origin() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        END { print x, y }'
}

# frame_origin WINDOW: prints "X Y", the screen position of the window's frame
# (the window manager's decoration included).
frame_origin() {
    local cx cy extents left top
    read -r cx cy < <(client_origin "$1")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    left=$(echo "$extents" | cut -d, -f1)
    top=$(echo "$extents" | cut -d, -f3)
    echo $(( cx - ${left:-0} )) $(( cy - ${top:-0} ))
}

# wait_frame_at WINDOW X Y: the window's frame settles at (X, Y).
wait_frame_at() {
    local fx fy
    for _ in $(seq 1 50); do
        read -r fx fy < <(frame_origin "$1")
        [ "$fx $fy" = "$2 $3" ] && return 0
        sleep 0.1
    done
    fail "window frame at ($fx, $fy), expected ($2, $3)"
}

# screenshot FILE: the whole screen.
screenshot() {
    import -window root "$1" 2>/dev/null
}

# pixels FILE OX OY X1 Y1 X2 Y2 ...: prints the colour of each face pixel as
# rrggbb, one per line, the face's origin being at screen (OX, OY).
pixels() {
    local file=$1 ox=$2 oy=$3 format=""
    shift 3
    while [ $# -ge 2 ]; do
        format+="%[hex:p{$(( ox + $1 )),$(( oy + $2 ))}]\n"
        shift 2
    done
    convert "$file" -depth 8 -format "$format" info: | cut -c1-6 | tr 'A-F' 'a-f'
}

# face_origin WINDOW: prints "X Y", the screen position of the face's (0, 0).
# The face with its band fills the bottom 365 rows of the client area; a menu
# bar, when shown, sits above it.
face_origin() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /Height:/ { h = $NF }
        END { if (h < 365) exit 1; print x, y + h - 365 }'
}

# count_colour FILE X Y W H RRGGBB: number of pixels of that colour in the box.
count_colour() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
        grep -ci "#$6"
}

# find_control TITLE ROLE WHICH: prints "X Y", the screen centre of a control
# of a window, once the accessibility tree shows it (see a11y.py point).
find_control() {
    for _ in $(seq 1 50); do
        a11y point "$@" && return 0
        sleep 0.1
    done
    return 1
}

# click_control TITLE ROLE WHICH: a left click on that control.
click_control() {
    local x y
    read -r x y < <(find_control "$@") || fail "no $2 \"$3\" in the window \"$1\"" || return 1
    xdotool mousemove --sync "$x" "$y" click 1
}

# type_into TITLE ROLE WHICH TEXT: clicks a field of the window (an edit
# field is a "text", a time field a "spin button"; WHICH as for click_control),
# selects what it holds and types TEXT over it.
type_into() {
    click_control "$1" "$2" "$3" || return 1
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$4"
}

# wait_text TITLE TEXT: waits until a label, list line or field of the window
# reads exactly TEXT.
wait_text() {
    local seen=""
    for _ in $(seq 1 50); do
        seen=$(a11y texts "$1")
        grep -Fxq -- "$2" <<<"$seen" && return 0
        sleep 0.1
    done
    fail "\"$1\" does not show \"$2\" (it shows: $(echo "$seen" | sort -u | tr '\n' '|'))"
}

# skip REASON: the case cannot run here (its function returns this status).
skip() {
    why="$*"
    return 77
}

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

# ---- cases ----------------------------------------------------------------

# ---- keys, focus and windows: helpers, cases and their runs in one block ----

# key_wait_focus WINDOW SECONDS: the window has the keyboard focus.
key_wait_focus() {
    local limit=$(( $2 * 10 ))
    for _ in $(seq 1 "$limit"); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# key_start_clock SECONDS: the clock is up and has the keyboard; sets clock_win.
clock_win=""
key_start_clock() {
    clock_win=$(wait_window TONDORA "$1") || fail "no main window" || return 1
    xdotool windowactivate --sync "$clock_win" >/dev/null 2>&1
    key_wait_focus "$clock_win" 10 || fail "the clock never got the keyboard"
}

# key_dialog TITLE: waits for a dialog of the clock and for its keyboard focus;
# prints its id.
key_dialog() {
    local id
    id=$(wait_window "$1" 10) || return 1
    key_wait_focus "$id" 10 || return 1
    echo "$id"
}

# key_menu_id: the id of the open popup menu, the clock's one window whose
# title is the program's name in lower case.
key_menu_id() {
    local id
    for id in $(xdotool search --onlyvisible --class '^tondora$' 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = tondora ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# key_menu_window SECONDS: prints the id of the popup menu once it shows.
key_menu_window() {
    local limit=$(( $1 * 10 ))
    for _ in $(seq 1 "$limit"); do
        key_menu_id && return 0
        sleep 0.1
    done
    return 1
}

# key_menu_gone SECONDS: succeeds once no popup menu shows.
key_menu_gone() {
    local limit=$(( $1 * 10 ))
    for _ in $(seq 1 "$limit"); do
        key_menu_id >/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# key_escape_ends_clock: one Escape on the clock, which must end with 0.
key_escape_ends_clock() {
    key_wait_focus "$clock_win" 10 || fail "the clock did not get the keyboard back" || return 1
    xdotool key --clearmodifiers Escape
    wait_exit 10 || fail "Escape did not end the program" || return 1
    [ "$app_status" = 0 ] || fail "exit code $app_status after Escape"
}

# key_stack_index WINDOW: its place in the window manager's stacking order,
# bottom first (-1 when not there).
key_stack_index() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n' |
        awk -v want="$(printf '0x%x' "$1")" 'tolower($0) == tolower(want) { print NR - 1; found = 1; exit }
                                              END { if (!found) print -1 }'
}

# key_transient_for WINDOW: the window it belongs to (WM_TRANSIENT_FOR), as a
# decimal id.
key_transient_for() {
    local id
    id=$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*# *//p')
    [ -n "$id" ] && printf '%d\n' "$id"
}

# key_expect_above WINDOW NAME: the window belongs to the clock and stacks
# above it.
key_expect_above() {
    local owner upper lower
    owner=$(key_transient_for "$1")
    [ "$owner" = "$clock_win" ] || fail "$2 belongs to ${owner:-nothing}, not to the clock $clock_win" || return 1
    for _ in $(seq 1 30); do
        upper=$(key_stack_index "$1")
        lower=$(key_stack_index "$clock_win")
        [ "$upper" -gt "$lower" ] && [ "$lower" -ge 0 ] && return 0
        sleep 0.1
    done
    fail "$2 stacks at $upper, under the clock at $lower"
}

# Escape ends the clock however the last menu or dialog was used from the
# keyboard: About opened and closed by keys, the menu dialog cancelled by
# Escape, the chime dialog confirmed by Return, a menu opened by Alt+S and
# closed by Escape (the first Escape returns to the menu bar, the second
# leaves it, as on every desktop).
# key_dialog_by_keys MENU-KEY ITEM-KEY TITLE CLOSE-KEY: opens the menu with
# Alt and its letter, the dialog with the item's letter, closes it by a key.
key_dialog_by_keys() {
    xdotool key --clearmodifiers "alt+$1"
    key_menu_window 10 >/dev/null || fail "Alt+${1^^} opened no menu" || return 1
    xdotool key "$2"
    key_dialog "$3" >/dev/null || fail "Alt+${1^^} ${2^^} opened no $3 window" || return 1
    xdotool key "$4"
    wait_gone "$3" 10 || fail "$4 did not close the $3 window"
}
key_about_by_keys() { key_dialog_by_keys h a "About TONDORA" Return; }
key_menu_dialog_escape() { key_dialog_by_keys o m Menu Escape; }
key_chime_dialog_return() { key_dialog_by_keys s c Chime Return; }
key_settings_menu_escape() {
    xdotool key --clearmodifiers alt+s
    key_menu_window 10 >/dev/null || fail "Alt+S opened no menu" || return 1
    xdotool key Escape
    key_menu_gone 10 || fail "Escape did not close the menu" || return 1
    xdotool key Escape
}
case_escape_after_keys() {
    local used
    for used in key_about_by_keys key_menu_dialog_escape key_chime_dialog_return key_settings_menu_escape; do
        new_case "escape-after-$used"
        start_app "@2026-12-16 10:00:00"
        key_start_clock 20 || return 1
        "$used" || { why="$used: $why"; return 1; }
        key_escape_ends_clock || { why="$used: $why"; return 1; }
    done
}

# With "Keep Always on Top" and the clock in the middle of the screen, the
# alarm dialog, the help window and a chime window open above the clock and
# belong to it, in both shapes.
case_windows_above_top_clock() {
    local round win
    for round in 0 1; do
        new_case "above-top-clock-$round"
        printf '[OPTION]\nTop=1\nRound=%s\n[POSITION]\nLeft=470\nTop=300\n[CHIME]\nWhen=1\nRem=1\n' "$round" >"$conf"
        # Close to the hour, so the step to it skips no chime.
        set_clock "2026-12-16 15:59:20"
        start_app file 0
        key_start_clock 20 || return 1
        if [ "$round" = 1 ]; then
            xdotool key --clearmodifiers shift+F10
            key_menu_window 10 >/dev/null || fail "round: Shift+F10 opened no menu" || return 1
            xdotool key s a
        else
            xdotool key --clearmodifiers alt+s
            key_menu_window 10 >/dev/null || fail "Alt+S opened no menu" || return 1
            xdotool key a
        fi
        win=$(key_dialog Alarm) || fail "round $round: no alarm dialog" || return 1
        key_expect_above "$win" "round $round: the alarm dialog" || return 1
        xdotool key Escape
        wait_gone Alarm 10 || fail "Escape did not close the alarm dialog" || return 1

        key_wait_focus "$clock_win" 10 || fail "round $round: the clock did not get the keyboard back" || return 1
        xdotool key F1
        win=$(wait_window "TONDORA Help" 10) || fail "round $round: F1 opened no help" || return 1
        key_expect_above "$win" "round $round: the help window" || return 1
        xdotool windowactivate --sync "$win" >/dev/null 2>&1
        xdotool key --clearmodifiers Escape
        wait_gone "TONDORA Help" 10 || fail "round $round: Escape did not close the help" || return 1

        set_clock "2026-12-16 15:59:58"
        win=$(wait_window "Chime - TONDORA" 15) || fail "round $round: no chime window" || return 1
        key_expect_above "$win" "round $round: the chime window" || return 1
        kill_app
    done
}

# A chime window appears while another window has the keyboard, and the
# keyboard stays there: first another program, then the clock's own help.
key_other_pid=""
key_chime_keeps_focus() {
    local other help
    command -v xmessage >/dev/null 2>&1 || fail "xmessage is not installed (Debian package x11-utils)" || return 1
    printf '[CHIME]\nWhen=3\nRem=1\n[POSITION]\nLeft=470\nTop=300\n' >"$conf"
    set_clock "2026-12-16 15:59:50"
    start_app file 0
    key_start_clock 20 || return 1
    xmessage -title "another program" -geometry +100+100 "typing here" >/dev/null 2>&1 &
    key_other_pid=$!
    other=$(wait_window "another program" 10) || fail "xmessage did not show" || return 1
    xdotool windowactivate --sync "$other" >/dev/null 2>&1
    key_wait_focus "$other" 10 || fail "the other program never got the keyboard" || return 1
    # The pointer passes over the clock meanwhile.
    xdotool mousemove --window "$clock_win" 170 170
    set_clock "2026-12-16 15:59:58"
    wait_window "Chime - TONDORA" 15 >/dev/null || fail "no chime window at 16:00" || return 1
    sleep 0.5
    [ "$(xdotool getwindowfocus)" = "$other" ] || fail "the chime window took the keyboard from another program" || return 1

    xdotool windowactivate --sync "$clock_win" >/dev/null 2>&1
    key_wait_focus "$clock_win" 10 || fail "the clock did not get the keyboard" || return 1
    xdotool key F1
    help=$(key_dialog "TONDORA Help") || fail "F1 opened no help" || return 1
    xdotool mousemove --window "$help" 50 50
    set_clock "2026-12-16 16:14:58"
    for _ in $(seq 1 150); do
        [ "$(xdotool search --onlyvisible --name '^Chime - TONDORA$' | wc -l)" -ge 2 ] && break
        sleep 0.1
    done
    [ "$(xdotool search --onlyvisible --name '^Chime - TONDORA$' | wc -l)" -ge 2 ] || fail "no chime window at 16:15" || return 1
    sleep 0.5
    [ "$(xdotool getwindowfocus)" = "$help" ] || fail "the chime window took the keyboard from the help"
}
case_chime_keeps_focus() {
    new_case chime-keeps-focus
    key_chime_keeps_focus
    local status=$?
    stop_helper key_other_pid
    return $status
}

# The round window's popup menu from the keyboard: Shift+F10 with the pointer
# away from the clock opens it at the dial's centre, the Menu key with the
# pointer on the disc at the pointer; its Exit ends the clock.
key_menu_at() {
    local menu x y
    menu=$(key_menu_window 10) || fail "$1 opened no menu" || return 1
    read -r x y < <(client_origin "$menu")
    [ "$x $y" = "$2 $3" ] || fail "$1 opened the menu at ($x, $y), expected ($2, $3)"
}
case_keyboard_popup_round() {
    new_case keyboard-popup-round
    printf '[OPTION]\nRound=1\n[POSITION]\nLeft=470\nTop=300\n' >"$conf"
    start_app "@2026-12-16 10:00:00"
    key_start_clock 20 || return 1
    local cx cy
    read -r cx cy < <(client_origin "$clock_win")
    xdotool mousemove 5 5
    xdotool key --clearmodifiers shift+F10
    key_menu_at Shift+F10 $(( cx + 170 )) $(( cy + 170 )) || return 1
    xdotool key Escape
    key_menu_gone 10 || fail "Escape did not close the menu" || return 1
    xdotool mousemove $(( cx + 120 )) $(( cy + 150 ))
    xdotool key --clearmodifiers Menu
    key_menu_at "the Menu key" $(( cx + 120 )) $(( cy + 150 )) || return 1
    xdotool key x
    wait_exit 10 || fail "Exit in the menu did not end the program" || return 1
    [ "$app_status" = 0 ] || fail "exit code $app_status after Exit"
}

# The option dialog switches the clock to round: the twelve yellow hour dots
# show at once, and the choice is in the settings file before the clock closes.
case_option_round_dots() {
    new_case option-round-dots
    printf '[POSITION]\nLeft=470\nTop=300\n' >"$conf"
    start_app "@2026-12-16 10:00:00"
    key_start_clock 20 || return 1
    xdotool key --clearmodifiers alt+s
    key_menu_window 10 >/dev/null || fail "Alt+S opened no menu" || return 1
    xdotool key o
    key_dialog Option >/dev/null || fail "Alt+S O opened no option dialog" || return 1
    click_control Option "check box" "Round Window" || return 1
    click_control Option "push button" OK || return 1
    wait_gone Option 10 || fail "OK did not close the option dialog" || return 1

    # Dot i sits at (170 - trunc(-115 sin a), 170 - trunc(115 cos a)), a = i pi/6.
    local dots shot="$case_dir/round.png" ox oy c ok=""
    dots=$(awk 'BEGIN { for (i = 1; i <= 12; i++) { a = i * atan2(0, -1) / 6;
                        printf "%d %d ", 170 - int(-115 * sin(a)), 170 - int(115 * cos(a)) } }')
    for _ in $(seq 1 30); do
        screenshot "$shot"
        read -r ox oy < <(client_origin "$clock_win")
        # shellcheck disable=SC2086
        c=$(pixels "$shot" "$ox" "$oy" $dots | sort -u)
        if [ "$c" = ffff00 ]; then
            ok=1
            break
        fi
        sleep 0.2
    done
    [ -n "$ok" ] || fail "the hour dots are not all yellow: $(pixels "$shot" "$ox" "$oy" $dots | tr '\n' ' ')" || return 1
    expect_ini OPTION Round 1 || return 1
    close_by_escape "$clock_win" && expect_ini OPTION Round 1
}

# OK in the menu dialog writes the new pizza at once: the settings file holds
# ORDER/Menu while the clock still runs, and again after it closed.
case_menu_ok_saves() {
    new_case menu-ok-saves
    start_app "@2026-12-16 10:00:00"
    key_start_clock 20 || return 1
    [ ! -e "$conf" ] || fail "a settings file before anything was confirmed" || return 1
    xdotool key --clearmodifiers alt+o
    key_menu_window 10 >/dev/null || fail "Alt+O opened no menu" || return 1
    xdotool key m
    key_dialog Menu >/dev/null || fail "Alt+O M opened no menu dialog" || return 1
    # The first pizza of the first section, the eleventh of the catalogue.
    click_control Menu "radio button" 0 || return 1
    xdotool key Return
    wait_gone Menu 10 || fail "Return did not close the menu dialog" || return 1
    kill -0 "$app_pid" 2>/dev/null || fail "the clock ended" || return 1
    expect_ini ORDER Menu 10 || return 1
    key_escape_ends_clock && expect_ini ORDER Menu 10
}

run_case "Escape ends the clock after menus and dialogs used by keys" case_escape_after_keys
run_case "on top and centred: alarm dialog, help and chime window above the clock, both shapes" case_windows_above_top_clock
run_case "a chime window leaves the keyboard with another program and with the help" case_chime_keeps_focus
run_case "round window: Shift+F10 and the Menu key open the popup menu" case_keyboard_popup_round
run_case "option dialog to round: twelve hour dots at once, setting written" case_option_round_dots
run_case "menu dialog OK: ORDER/Menu written before the clock closes" case_menu_ok_saves

# First start with no settings: the window opens at the work area's origin
# with the band; the face shows the frozen time; Escape writes the defaults.
case_first_start() {
    new_case first-start
    rmdir "$cfg/W r e n f o l d"
    # Wall clock frozen at 15:00:15; the program's timers run in real time.
    start_app "2026-12-16 15:00:15" 0
    local win ox oy
    win=$(wait_window TONDORA 20) || fail "no window titled TONDORA" || return 1
    wait_frame_at "$win" 0 0 || return 1

    local shot="$case_dir/face.png" c ok=""
    for _ in $(seq 1 30); do
        sleep 0.2
        screenshot "$shot"
        if read -r ox oy < <(face_origin "$win"); then
            # Hour hand (white, 4 px) to (238, 170), second hand (blue, 1 px)
            # to (270, 170) on top of it, their shadows 5 px lower right.
            # (A polyline leaves out its last point.)
            c=$(pixels "$shot" "$ox" "$oy" 200 168 238 171 200 170 250 170 269 170 200 175 250 175)
            if [ "$c" = $'ffffff\nffffff\n0000ff\n0000ff\n0000ff\n000000\n000000' ]; then
                ok=1
                break
            fi
        fi
    done
    [ -n "$ok" ] || fail "hands not as expected at 15:00:15 (face at ${ox:-?},${oy:-?}: $(echo "${c:-none}" | tr '\n' ' '))" || return 1
    # Past the end of the hour hand the pizza shows, not the hand.
    c=$(pixels "$shot" "$ox" "$oy" 240 168)
    [ "$c" != ffffff ] || fail "hour hand longer than 68 px" || return 1
    c=$(pixels "$shot" "$ox" "$oy" 270 170)
    [ "$c" != 0000ff ] || fail "second hand longer than 100 px" || return 1
    # The minute hand points up at a whole hour; the centre cap is white.
    c=$(pixels "$shot" "$ox" "$oy" 170 100 173 173)
    [ "$c" = $'ffffff\nffffff' ] || fail "minute hand or centre cap missing: $(echo "$c" | tr '\n' ' ')" || return 1
    # The band under the pizza: black, with white text at the left (the
    # pizza's name) and at the right (its price).
    c=$(pixels "$shot" "$ox" "$oy" 2 334 335 363)
    [ "$c" = $'000000\n000000' ] || fail "band not black: $(echo "$c" | tr '\n' ' ')" || return 1
    local nname nprice
    nname=$(count_colour "$shot" $(( ox + 8 )) $(( oy + 336 )) 249 25 ffffff)
    nprice=$(count_colour "$shot" $(( ox + 256 )) $(( oy + 336 )) 73 25 ffffff)
    [ "${nname:-0}" -gt 100 ] && [ "${nprice:-0}" -gt 50 ] ||
        fail "band texts missing (white pixels: name $nname, price $nprice)" || return 1

    close_by_escape "$win" || return 1
    [ -f "$conf" ] || fail "settings file not written" || return 1
    expect_ini OPTION Price 1 && expect_ini OPTION Shadow 1 && expect_ini OPTION Digital 0 &&
        expect_ini OPTION Round 0 && expect_ini TIMER Interval 100 && expect_ini ORDER Menu 0 &&
        expect_ini POSITION Left 0 && expect_ini POSITION Top 0 || return 1
    local i
    for i in $(seq -w 0 31); do
        expect_ini "ALARM$i" Enabled 0 || return 1
    done
}

write_alarm_settings() {
    cat >"$conf" <<'EOF'
[ALARM05]
Enabled=1
Freq=1
Hour=7
Minute=30
Month=1
Day=1
Year=1900
Rem=Tea
Wav=
EOF
}

# A daily alarm with a reminder, set through the menu and the alarm dialog
# with the mouse and the keyboard; the clock is then moved to just before its
# minute, and the notification window shows the reminder and the time line.
case_daily_alarm() {
    new_case daily-alarm
    set_clock "2026-12-18 07:20:00"
    start_app file 0
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    click_control TONDORA "menu item" Settings || return 1
    click_control TONDORA "menu item" Alarm || return 1
    wait_window Alarm 10 >/dev/null || fail "the alarm dialog did not open" || return 1
    # Line 0 is selected: no alarm is set. Frequency "Daily", 7:30, "Tea".
    # The frequency box comes just before the hour field: Shift+Tab reaches
    # it without opening its list, and Down moves it to the next code.
    type_into Alarm "spin button" Hour 7 || return 1
    xdotool key --clearmodifiers shift+Tab Down
    find_control Alarm "combo box" Daily >/dev/null || fail "the frequency did not become Daily" || return 1
    type_into Alarm "spin button" Minute 30 && type_into Alarm text "Reminder:" Tea || return 1
    click_control Alarm "push button" "Enable This Alarm" || return 1
    # (The line draws "E | Tea - Daily 07:30"; a screen reader reads it in words.)
    wait_text Alarm "Tea, Daily 07:30, on" || return 1
    click_control Alarm "push button" OK || return 1
    wait_gone Alarm 10 || fail "OK did not close the alarm dialog" || return 1
    expect_ini ALARM00 Enabled 1 && expect_ini ALARM00 Freq 1 && expect_ini ALARM00 Hour 7 &&
        expect_ini ALARM00 Minute 30 && expect_ini ALARM00 Rem Tea || return 1

    set_clock "2026-12-18 07:29:57"
    wait_window "Alarm - TONDORA" 15 >/dev/null || fail "no \"Alarm - TONDORA\" window at 07:30" || return 1
    wait_text "Alarm - TONDORA" "Daily 07:30" && wait_text "Alarm - TONDORA" Tea || return 1
    close_by_escape "$win" || return 1
    expect_ini ALARM00 Enabled 1 && expect_ini ALARM00 Freq 1 && expect_ini ALARM00 Hour 7 &&
        expect_ini ALARM00 Minute 30 && expect_ini ALARM00 Rem Tea && expect_ini ALARM01 Enabled 0
}

# The hourly chime with its reminder: the notification window opens at the
# full hour and closes itself after 60 seconds (fake clock 6 times as fast:
# 60 s pass in 10 s; a slow start-up still ticks inside the full hour's minute).
case_hourly_chime() {
    new_case hourly-chime
    printf '[CHIME]\nWhen=1\nRem=1\n' >"$conf"
    start_app "@2026-12-16 15:59:58 x6"
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    wait_window "Chime - TONDORA" 20 >/dev/null || fail "no \"Chime - TONDORA\" window at the full hour" || return 1
    local t0=$SECONDS
    wait_text "Chime - TONDORA" "16:00" && wait_text "Chime - TONDORA" "It's 16 o'clock now." || return 1
    wait_gone "Chime - TONDORA" 20 || fail "chime window still open after 60 s of fake time" || return 1
    # It must not close long before the 60 fake seconds (10 real) are over.
    [ $(( SECONDS - t0 )) -ge 6 ] || fail "chime window closed after $(( SECONDS - t0 )) s real" || return 1
    kill -0 "$app_pid" 2>/dev/null || fail "program ended" || return 1
    expect_ini CHIME When 1 && expect_ini CHIME Rem 1
}

# SIGTERM ends the program like Escape: exit 0, settings written, the stored
# position kept and used.
case_sigterm() {
    new_case sigterm
    write_alarm_settings
    printf '[POSITION]\nLeft=100\nTop=80\n' >>"$conf"
    start_app "@2026-12-16 10:00:00"
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    wait_frame_at "$win" 100 80 || return 1
    kill -TERM "$app_pid"
    wait_exit 10 || fail "SIGTERM did not end the program" || return 1
    [ "$app_status" = 0 ] || fail "exit code $app_status after SIGTERM" || return 1
    expect_ini POSITION Left 100 && expect_ini POSITION Top 80 && expect_ini OPTION Price 1 &&
        expect_ini ALARM05 Enabled 1 && expect_ini ALARM05 Rem Tea && expect_ini ALARM31 Enabled 0
}

# SIGHUP (the terminal or session going away) ends it the same way.
case_sighup() {
    new_case sighup
    printf '[OPTION]\nDigital=1\nShadow=0\n' >"$conf"
    start_app "@2026-12-16 10:00:00"
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    kill -HUP "$app_pid"
    wait_exit 10 || fail "SIGHUP did not end the program" || return 1
    [ "$app_status" = 0 ] || fail "exit code $app_status after SIGHUP" || return 1
    expect_ini OPTION Digital 1 && expect_ini OPTION Shadow 0 && expect_ini ALARM00 Enabled 0
}

# kill -9 loses nothing that was saved; the next start is clean.
case_kill9() {
    new_case kill9
    write_alarm_settings
    printf '[POSITION]\nLeft=100\nTop=80\n' >>"$conf"
    # First a clean run, so the file is the program's own.
    start_app "@2026-12-16 10:00:00"
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    close_by_escape "$win" || return 1
    cp "$conf" "$case_dir/saved.conf"

    start_app "@2026-12-16 10:00:00"
    wait_window TONDORA 20 >/dev/null || fail "no main window on the second start" || return 1
    sleep 1
    kill_app
    cmp -s "$conf" "$case_dir/saved.conf" || fail "settings file changed by kill -9" || return 1

    touch -d 2000-01-01 "$conf"
    start_app "@2026-12-16 10:00:00"
    win=$(wait_window TONDORA 20) || fail "no main window after kill -9" || return 1
    close_by_escape "$win" || return 1
    [ -n "$(find "$conf" -newermt 2001-01-01)" ] || fail "settings not written after kill -9 and restart" || return 1
    # Only the time of the last run has moved on.
    cmp -s <(grep -v '^LastRun=' "$conf") <(grep -v '^LastRun=' "$case_dir/saved.conf") ||
        fail "settings differ after the start that followed kill -9" || return 1
    expect_ini POSITION Left 100 && expect_ini ALARM05 Rem Tea
}

# A hand-damaged settings file and a broken alarm.wav: the program starts,
# shows the face, fires the alarm without a crash and keeps every readable
# value.
case_damaged() {
    new_case damaged
    {
        printf 'this is no ini line\n=\n[[[\n'
        printf '[OPTION]\nDigital=1\nShadow=0\nPrice=1\ngarbage without equals\n'
        printf '[ORDER]\nMenu=999\nItem=1x\xff1\n'
        printf '[ALARM02]\nEnabled=1\nFreq=1\nHour=abc\nMinute=45\nRem=Caf\xe9\n'
        printf '[ALARM07]\nEnabled=1\nFreq=1\nHour=20\nMinute=0\nRem=Pizza\nWav=\n'
        printf '\x01\x02\xfe\xff binary junk\n'
        printf '[CHIME]\nWhen=2\nRem=0\n'
    } >"$conf"
    head -c 4096 /dev/urandom >"$wd/alarm.wav"
    head -c 4096 /dev/urandom >"$wd/chime.wav"
    # Wednesday evening: no lunch sets, so the bad menu index falls back to 0.
    start_app "@2026-12-16 19:59:55"
    local win ox oy c
    win=$(wait_window TONDORA 20) || fail "program did not start" || return 1
    wait_window "Alarm - TONDORA" 25 >/dev/null || fail "no alarm window with a broken alarm.wav" || return 1
    sleep 1
    kill -0 "$app_pid" 2>/dev/null || fail "program died after the alarm" || return 1
    screenshot "$case_dir/face.png"
    read -r ox oy < <(face_origin "$win") || fail "window too small for the face" || return 1
    # A box of the pizza between the centre and the crust, away from the
    # hands at 20:00, is mostly not black: the face was drawn.
    local n
    n=$(count_colour "$case_dir/face.png" $(( ox + 200 )) $(( oy + 200 )) 40 40 000000)
    [ "${n:-1600}" -lt 800 ] || fail "face not drawn ($n of 1600 pixels black)" || return 1
    close_by_escape "$win" || return 1
    expect_ini OPTION Digital 1 && expect_ini OPTION Shadow 0 && expect_ini OPTION Price 1 &&
        expect_ini CHIME When 2 && expect_ini CHIME Rem 0 &&
        expect_ini ALARM07 Enabled 1 && expect_ini ALARM07 Hour 20 && expect_ini ALARM07 Rem Pizza &&
        expect_ini ALARM02 Enabled 1 && expect_ini ALARM02 Minute 45 && expect_ini ALARM02 Hour 0 &&
        expect_ini ORDER Menu 0 || return 1
    # The reminder keeps its readable characters.
    local rem item
    rem=$(ini_get ALARM02 Rem) || fail "ALARM02 Rem missing" || return 1
    [[ "$rem" == Caf* ]] || fail "ALARM02 Rem '$rem' lost its readable part" || return 1
    item=$(ini_get ORDER Item) || fail "ORDER Item missing" || return 1
    [[ "$item" =~ ^[01]{33}$ ]] || fail "ORDER Item '$item' is not 33 flags"
}

# The variables with which the clock steers Qt (X11 through XWayland, no
# shared memory) and names its sound stream are its own business: a program
# it starts (here a stand-in xdg-open behind the About box's mail link, after a
# chime has played) sees the environment the clock was started with.
child_environment() {
    local kind=$1
    new_case "child-env-$kind"
    mkdir -p "$case_dir/bin"
    # Python, not a shell: a shell drops variables whose names hold a dot.
    printf '#!/usr/bin/python3\nimport os\nwith open("%s/child.tmp", "w") as f:\n    f.writelines(k + "=" + v + "\\n" for k, v in os.environ.items())\nos.rename("%s/child.tmp", "%s/child.env")\n' \
        "$case_dir" "$case_dir" "$case_dir" >"$case_dir/bin/xdg-open"
    chmod +x "$case_dir/bin/xdg-open"
    # What the started program must see of these variables, and nothing more.
    local expected=()
    if [ "$kind" = own ]; then
        # A Wayland session that offers XWayland: the clock picks X11 itself.
        app_env=(-u QT_QPA_PLATFORM -u QT_XCB_NO_MITSHM XDG_SESSION_TYPE=wayland
                 WAYLAND_DISPLAY=wayland-tondora-e2e PATH="$case_dir/bin:$PATH")
    else
        app_env=(QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1 PULSE_PROP_media.role=alarm PATH="$case_dir/bin:$PATH")
        expected=(PULSE_PROP_media.role=alarm QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1)
    fi
    printf '[CHIME]\nWhen=1\nRem=1\n' >"$conf"
    start_app "@2026-12-16 15:59:58"
    local about
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    # The chime's window opens once its sound has started.
    wait_window "Chime - TONDORA" 20 >/dev/null || fail "no chime at the full hour" || return 1
    click_control TONDORA "menu item" Help && click_control TONDORA "menu item" "About..." || return 1
    about=$(wait_window "About TONDORA" 10) || fail "the About box did not open" || return 1
    # The contact line: 5, 65, 215 x 11 of the box's 223 x 99 dialog units.
    local x y w h
    read -r x y w h < <(xwininfo -id "$about" | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
    xdotool mousemove --sync $(( x + w * 1125 / 2230 )) $(( y + h * 705 / 990 )) click 1
    for _ in $(seq 1 100); do
        [ -f "$case_dir/child.env" ] && break
        sleep 0.1
    done
    [ -f "$case_dir/child.env" ] || fail "the mail link started no xdg-open" || return 1
    local seen want
    seen=$(grep -E '^(QT_QPA_PLATFORM|QT_XCB_NO_MITSHM|PULSE_PROP[A-Za-z_.]*)=' "$case_dir/child.env" | sort | tr '\n' ' ')
    want=$(printf '%s\n' "${expected[@]}" | grep . | sort | tr '\n' ' ')
    [ "$seen" = "$want" ] || fail "the started program sees '$seen', expected '$want'" || return 1
    # The rest of the environment arrives, and the clock's own choice reached
    # Qt all the same: it shares no memory segment with the X server.
    if [ "$kind" = own ]; then
        ! grep -q SYSV "/proc/$app_pid/maps" || fail "the program uses shared memory with the X server" || return 1
        grep -qx 'XDG_SESSION_TYPE=wayland' "$case_dir/child.env" || fail "XDG_SESSION_TYPE did not arrive" || return 1
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
}
case_child_environment_own() { child_environment own; }
case_child_environment_user() { child_environment user; }

# face_about: the clock face's name and description, one a line, once the
# accessibility tree shows the face.
face_about() {
    for _ in $(seq 1 50); do
        a11y about TONDORA label && return 0
        sleep 0.1
    done
    return 1
}

# What a screen reader reads: the face is one element named with the time, the
# pizza and the next alarm; every control of every dialog that takes the
# keyboard focus has a name; the alarm dialog's time fields are spin buttons
# with their values; the menu's headings are text and the About box's contact
# line is a link.
case_screen_reader() {
    new_case screen-reader
    cat >"$conf" <<'EOF2'
[ALARM00]
Enabled=1
Freq=1
Hour=7
Minute=30
Rem=Tea
EOF2
    start_app "2026-12-16 15:04:20" 0
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    local about name description
    about=$(face_about)
    { read -r name; read -r description; } <<<"$about"
    [ "$name" = "15:04. Dominant Deluxe, \$19.25. Next alarm: Tea, Daily 07:30" ] ||
        fail "the face is named '$name', not with the time, the pizza and the next alarm" || return 1
    [ "$description" = "Dominant Deluxe, \$19.25. Next alarm: Tea, Daily 07:30" ] ||
        fail "the face's description is '$description'" || return 1

    local entry menu item title unnamed
    for entry in "Settings|Alarm|Alarm" "Settings|Chime|Chime" "Settings|Option|Option" \
                 "Order|Menu|Menu" "Order|Made by Order|Made-by-Order" "Help|About...|About TONDORA"; do
        IFS='|' read -r menu item title <<<"$entry"
        click_control TONDORA "menu item" "$menu" && click_control TONDORA "menu item" "$item" || return 1
        wait_window "$title" 10 >/dev/null || fail "\"$title\" did not open" || return 1
        find_control "$title" "push button" 0 >/dev/null || fail "no buttons in \"$title\"" || return 1
        unnamed=$(a11y unnamed "$title")
        [ -z "$unnamed" ] || fail "controls without a name in \"$title\": $(tr '\n' ' ' <<<"$unnamed")" || return 1
        case $title in
            Alarm) find_control Alarm "push button" "Hour up" >/dev/null || fail "no \"Hour up\" arrow" || return 1
                   expect_spin_buttons || return 1 ;;
            Menu) wait_text Menu "Lunch(Weekday 11:00-16:00)" || return 1 ;;
            "About TONDORA") find_control "$title" link "E-mail:support@example.com" >/dev/null ||
                fail "no link to the contact address" || return 1 ;;
        esac
        xdotool key --clearmodifiers Escape
        wait_gone "$title" 10 || fail "Escape did not close \"$title\"" || return 1
    done
}

# round_edge_figures SHOT X Y: over rows 120..560 of the window at (X, Y) in
# device pixels, left half: the first pixel of each row that is not white;
# prints how many row pairs share their edge, how many pairs have one, how
# many 2 x 2 blocks inside the pizza are one colour, and how many blocks.
round_edge_figures() {
    convert "$1" -crop "341x440+$2+$(( $3 + 120 ))" +repage -depth 8 txt:- | awk -F'[,: ]+' '
        /^#/ { next }
        { px = $1; py = $2; colour = $0; sub(/.*#/, "", colour); colour = substr(colour, 1, 6)
          if (colour != "FFFFFF" && !(py in edge)) edge[py] = px
          if (px >= 200 && px < 320 && py >= 100 && py < 340) grid[px "," py] = colour }
        END {
            same = 0; pairs = 0
            for (r = 0; r + 1 < 440; r += 2) if ((r in edge) && ((r + 1) in edge)) { ++pairs; same += edge[r] == edge[r + 1] }
            equal = 0; blocks = 0
            for (bx = 200; bx < 320; bx += 2) for (by = 100; by < 340; by += 2) {
                c = grid[bx "," by]; ++blocks
                equal += (grid[(bx + 1) "," by] == c && grid[bx "," (by + 1)] == c && grid[(bx + 1) "," (by + 1)] == c)
            }
            printf "%d %d %d %d\n", same, pairs, equal, blocks }'
}

# expect_spin_buttons: the alarm dialog's time fields are spin buttons with
# their value, range and text (line 0, the daily alarm at 07:30, is selected).
expect_spin_buttons() {
    local field got
    for field in "Hour|7 0 23 7" "Minute|30 0 59 30" "Month|1 1 12 1" "Day|1 1 31 1" "Year|1900 0 9999 1900"; do
        got=$(a11y value Alarm "spin button" "${field%%|*}") ||
            fail "no spin button \"${field%%|*}\" with a value in the alarm dialog" || return 1
        [ "$got" = "${field#*|}" ] ||
            fail "spin button ${field%%|*}: value, range and text '$got', expected '${field#*|}'" || return 1
    done
}

# Under a German locale, which writes a decimal comma, the prices keep their
# point: the face's words for screen readers and the menu dialog's captions.
case_comma_locale() {
    locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' ||
        skip "the locale de_DE.UTF-8 is not generated here (tools/setup.sh test does it)" || return
    new_case comma-locale
    app_env=(LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8)
    start_app "2026-12-16 15:04:20" 0
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    local about name prices
    about=$(face_about)
    read -r name <<<"$about"
    [ "$name" = "15:04. Dominant Deluxe, \$19.25. No alarm" ] || fail "under de_DE the face is named '$name'" || return 1
    click_control TONDORA "menu item" Order && click_control TONDORA "menu item" Menu || return 1
    wait_window Menu 10 >/dev/null || fail "the menu dialog did not open" || return 1
    find_control Menu "radio button" 0 >/dev/null || fail "no pizzas in the menu dialog" || return 1
    prices=$(a11y names Menu "radio button")
    grep -q '^All-Star Meat  *\$22\.25$' <<<"$prices" && grep -q '^Dominant Deluxe  *\$19\.25$' <<<"$prices" ||
        fail "under de_DE the menu shows: $(tr '\n' '|' <<<"$prices")" || return 1
    ! grep -q ',' <<<"$prices" || fail "a price with a decimal comma: $(grep ',' <<<"$prices" | tr '\n' '|')"
}

# ---- a real screen reader: Orca speaking through speech-dispatcher and
# ---- espeak-ng into a null sink, its debug log read back --------------------

orca_pid=""
speechd_pid=""
orca_log=""
# shellcheck source=../audio/pulse-server.sh
. "$here/../audio/pulse-server.sh"

# orca_start: a sound server with a null sink, speech-dispatcher playing into
# it and Orca on the session's accessibility bus, all with their files in the
# case's folder; succeeds once Orca has said that it runs.
orca_start() {
    local dir="$case_dir/orca"
    mkdir -p "$dir/prefs" "$dir/home"
    orca_log="$dir/orca.log"
    pulse_start "$dir" || { why="the sound server did not start"; return 1; }
    PULSE_SERVER=$pulse_server speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
        --socket-path "$dir/speechd.sock" --pid-file "$dir/speechd.pid" --log-dir "$dir" \
        >"$dir/speechd.out" 2>&1 &
    speechd_pid=$!
    for _ in $(seq 1 100); do
        [ -S "$dir/speechd.sock" ] && break
        sleep 0.1
    done
    [ -S "$dir/speechd.sock" ] || { why="speech-dispatcher did not start: $(tail -n 3 "$dir/speechd.out" | tr '\n' ' ')"; return 1; }
    # Its settings, caches and the desktop settings it reads are its own.
    HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share" \
        GSETTINGS_BACKEND=memory SPEECHD_ADDRESS="unix_socket:$dir/speechd.sock" PULSE_SERVER=$pulse_server \
        /usr/bin/python3 "$here/orca-run.py" "$orca_log" --user-prefs "$dir/prefs" >"$dir/orca.out" 2>&1 &
    orca_pid=$!
    # Orca starts in a few seconds, more on a busy machine.
    for _ in $(seq 1 600); do
        grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$orca_log" 2>/dev/null && return 0
        kill -0 "$orca_pid" 2>/dev/null || break
        sleep 0.1
    done
    why="Orca did not start: $(tail -n 3 "$dir/orca.out" | tr '\n' ' ')"
    return 1
}

# orca_stop: ends Orca, speech-dispatcher and the sound server, by their ids.
# Orca at once (asked to, it would say goodbye first); speech-dispatcher asked
# to, so that it ends its synthesiser too.
orca_stop() {
    [ -n "$orca_pid" ] && end_by_id "$orca_pid"
    orca_pid=""
    if [ -n "$speechd_pid" ]; then
        kill -TERM "$speechd_pid" 2>/dev/null
        for _ in $(seq 1 50); do
            kill -0 "$speechd_pid" 2>/dev/null || break
            sleep 0.1
        done
        end_by_id "$speechd_pid"
    fi
    speechd_pid=""
    pulse_stop
}

# orca_mark: where Orca's log stands now (what it says later comes after).
orca_mark() {
    grep -c "" "$orca_log"
}

# orca_speech SINCE: what Orca said after line SINCE of its log, one utterance
# a line.
orca_speech() {
    tail -n +"$(( $1 + 1 ))" "$orca_log" | sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)' *{.*/\1/p"
}

# orca_hears SINCE PATTERN WHAT: waits until Orca says something matching the
# extended regular expression after line SINCE of its log (WHAT names it in a
# failure); Orca is slow on a busy machine, and the keys wait for it.
orca_hears() {
    local since=$1 pattern=$2
    for _ in $(seq 1 300); do
        orca_speech "$since" | grep -Eq -- "$pattern" && return 0
        sleep 0.1
    done
    fail "Orca did not speak $3; it said: $(orca_speech "$since" | tr '\n' '|')"
}

# orca_key KEY PATTERN WHAT: presses a key on the focused window and waits for
# Orca to say what it should.
orca_key() {
    local mark
    mark=$(orca_mark)
    xdotool key --clearmodifiers "$1"
    orca_hears "$mark" "$2" "$3"
}

# Orca itself, as a blind user hears the clock: the first focus and "where am
# I" (the keypad's Enter) on the face say the time, the pizza with its price
# and the next alarm; the alarm dialog opens on the current alarm in words;
# Down in the frequency box says the new frequency, Up in the hour field the
# new hour; the ringing alarm's window is read with its reminder.
case_orca() {
    local tool
    for tool in orca speech-dispatcher espeak-ng; do
        command -v "$tool" >/dev/null 2>&1 ||
            skip "$tool is not installed (Debian packages orca, speech-dispatcher, espeak-ng)" || return
    done
    new_case orca
    printf '[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=Tea\n' >"$conf"
    orca_start || skip "$why" || return
    orca_steps
    local status=$?
    kill_app
    orca_stop
    return $status
}

orca_steps() {
    local mark face='^07:2[0-9]\. Dominant Deluxe, \$19\.25\. Next alarm: Tea, Daily 07:30 label'
    set_clock "2026-12-17 07:25:00"
    mark=$(orca_mark)
    start_app file 0
    key_start_clock 20 || return 1
    orca_hears "$mark" "$face" "the face's time, pizza and next alarm on the first focus" || return 1
    orca_key KP_Enter "$face" "the face's time, pizza and next alarm for \"where am I\"" || return 1

    mark=$(orca_mark)
    click_control TONDORA "menu item" Settings && click_control TONDORA "menu item" Alarm || return 1
    orca_hears "$mark" '^Tea, Daily 07:30, on' "the current alarm in words as the alarm dialog opens" || return 1
    orca_key Tab '^Daily combo box' "the frequency box" || return 1
    orca_key Down "^Weekday's" "the new frequency" || return 1
    orca_key Tab '^Hour 7 spin button' "the hour field" || return 1
    orca_key Up '^8$' "the new hour" || return 1
    xdotool key --clearmodifiers Escape
    wait_gone Alarm 10 || fail "Escape did not close the alarm dialog" || return 1

    mark=$(orca_mark)
    set_clock "2026-12-17 07:29:57"
    orca_hears "$mark" 'Alarm - TONDORA' "the ringing alarm's window" || return 1
    orca_hears "$mark" '^Daily 07:30 Tea' "the ringing alarm's time line and reminder"
}

# On a screen of two device pixels to one (QT_SCALE_FACTOR=2) the round window's
# edge and its face follow the device's pixels: over a white window, the disc's
# left edge moves row by row rather than in steps of two rows, and the pizza
# is no picture of half the size doubled.
case_round_at_twice() {
    new_case round-at-twice
    printf '[OPTION]\nRound=1\n[POSITION]\nLeft=200\nTop=150\n' >"$conf"
    # A clock of the X toolkit drawn in white on white: without -norender it
    # draws its hands and marks in black whatever the colours, wherever the
    # time of day puts them, and those would be taken for the disc's edge.
    xclock -norender -bg white -fg white -hd white -hl white -geometry 1000x900+0+0 >/dev/null 2>&1 &
    local backdrop=$!
    # The backdrop shows before the clock starts, so that it lies below it.
    wait_window xclock 10 >/dev/null || { kill "$backdrop"; fail "the white backdrop did not show"; return 1; }
    app_env=(QT_SCALE_FACTOR=2)
    start_app "2026-12-16 10:08:37" 0
    local win x y shot="$case_dir/round.png" result="" same pairs equal blocks
    win=$(wait_window TONDORA 20) || { kill "$backdrop"; fail "no main window"; return 1; }
    xdotool windowraise "$win" 2>/dev/null
    # The disc is looked for until it shows (a busy machine paints later).
    for _ in $(seq 1 20); do
        sleep 0.5
        read -r x y < <(client_origin "$win")
        screenshot "$shot"
        result=$(round_edge_figures "$shot" "$x" "$y")
        read -r same pairs equal blocks <<<"$result"
        [ "${pairs:-0}" -gt 150 ] && break
    done
    kill "$backdrop" 2>/dev/null
    wait "$backdrop" 2>/dev/null
    [ "${pairs:-0}" -gt 150 ] || fail "no disc edge found ($result)" || return 1
    [ $(( same * 4 )) -lt $(( pairs * 3 )) ] || fail "the disc's edge moves in steps of two rows: $same of $pairs row pairs alike" || return 1
    [ $(( equal * 2 )) -lt "$blocks" ] || fail "the pizza is doubled pixels: $equal of $blocks blocks of one colour" || return 1
}

# ---- faults: signals with a dialog open, a second start, no usable settings
# ---- file, a change of the time zone ------------------------------------------

# app_windows: how many windows of the program show (dialogs and menus too).
app_windows() {
    xdotool search --onlyvisible --class tondora 2>/dev/null | wc -l
}

# open_from_clock WINDOW KEYS TITLE: opens a dialog of the clock through its
# menu bar with two key chords ("alt+s a"), or the right-click menu (KEYS
# "popup"), and waits until it shows (a dialog by its TITLE).
open_from_clock() {
    local win=$1 keys=$2 title=$3 x y
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1
    if [ "$keys" = popup ]; then
        read -r x y < <(client_origin "$win")
        # (A pointer already in place would keep --sync waiting.)
        xdotool mousemove 0 0 mousemove --sync $(( x + 170 )) $(( y + 200 )) click 3
        for _ in $(seq 1 50); do
            [ "$(app_windows)" -ge 2 ] && return 0
            sleep 0.1
        done
        fail "the right-click menu did not open"
        return 1
    fi
    xdotool key --clearmodifiers "${keys% *}"
    sleep 0.2
    xdotool key --clearmodifiers "${keys#* }"
    wait_window "$title" 10 >/dev/null || fail "the dialog \"$title\" did not open" || return 1
}

# Each dialog (Alarm, Chime, Option, Menu, About) and the right-click menu open,
# then SIGTERM, SIGHUP or SIGINT: the program ends with 0 at once (the slowest
# exit is printed), the settings written exactly once, none of the dialog's.
case_signal_with_dialog_open() {
    local openers=("alt+s a:Alarm" "alt+s c:Chime" "alt+s o:Option" "alt+o m:Menu" "alt+h a:About TONDORA" "popup:")
    local opener sig n=0 win watcher writes t0 ms slowest=0
    for opener in "${openers[@]}"; do
        for sig in TERM HUP INT; do
            n=$(( n + 1 ))
            local what="${opener#*:}"
            [ -n "$what" ] || what="right-click menu"
            new_case "signal-$n"
            write_alarm_settings
            printf '[POSITION]\nLeft=100\nTop=80\n' >>"$conf"
            start_app "@2026-12-16 10:00:00"
            win=$(wait_window TONDORA 20) || fail "no main window" || return 1
            open_from_clock "$win" "${opener%%:*}" "${opener#*:}" || { why="$what: $why"; return 1; }
            # Every write of the file, counted by the kernel.
            timeout 60 /usr/bin/python3 "$here/count-writes.py" "$cfg/W r e n f o l d" tondora.conf \
                "$case_dir/watching" >"$case_dir/writes" 2>&1 &
            watcher=$!
            for _ in $(seq 1 50); do
                [ -e "$case_dir/watching" ] && break
                sleep 0.1
            done
            t0=$(date +%s%N)
            kill -"$sig" "$app_pid"
            wait_exit 10
            ms=$(( ($(date +%s%N) - t0) / 1000000 ))
            kill -TERM "$watcher" 2>/dev/null
            wait "$watcher" 2>/dev/null
            writes=$(cat "$case_dir/writes")
            [ "$app_status" = 0 ] || fail "SIG$sig with the $what open: exit code $app_status" || return 1
            [ "$writes" = 1 ] || fail "SIG$sig with the $what open: settings written '$writes' times" || return 1
            expect_ini ALARM05 Rem Tea && expect_ini POSITION Left 100 && expect_ini ALARM00 Enabled 0 ||
                { why="SIG$sig with the $what open: $why"; return 1; }
            [ "$ms" -le 5000 ] || fail "SIG$sig with the $what open: ended only after $ms ms" || return 1
            [ "$ms" -gt "$slowest" ] && slowest=$ms
        done
    done
    echo "    slowest end after a signal: $slowest ms (the waiting polls every 100 ms)"
}

# A second start on the same settings file brings the running clock back from
# its minimised state and ends with 0 without writing anything; the first keeps
# its alarms. A copy of the program under another name is another clock with
# a file of its own, as ever. After kill -9 the next start takes over.
case_second_start() {
    local first="" other=""
    second_start_steps
    local status=$?
    for pid in $first $other; do
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    return $status
}

second_start_steps() {
    new_case second-start
    write_alarm_settings
    start_app "@2026-12-16 10:00:00"
    first=$app_pid
    local win state=""
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    xdotool windowminimize --sync "$win" >/dev/null 2>&1
    for _ in $(seq 1 50); do
        state=$(xprop -id "$win" _NET_WM_STATE 2>/dev/null)
        [[ "$state" == *_NET_WM_STATE_HIDDEN* ]] && break
        sleep 0.1
    done
    [[ "$state" == *_NET_WM_STATE_HIDDEN* ]] || fail "the window did not minimise" || return 1
    # The first clock has written nothing yet; any write now shows in the date.
    cp "$conf" "$case_dir/before.conf"
    touch -d 2000-01-01 "$conf"

    start_app "@2026-12-16 10:00:00"
    wait_exit 10 || fail "the second start did not end" || return 1
    [ "$app_status" = 0 ] || fail "the second start ended with $app_status" || return 1
    app_pid=$first
    for _ in $(seq 1 50); do
        state=$(xprop -id "$win" _NET_WM_STATE 2>/dev/null)
        [[ "$state" != *_NET_WM_STATE_HIDDEN* ]] && break
        sleep 0.1
    done
    [[ "$state" != *_NET_WM_STATE_HIDDEN* ]] || fail "the running clock stayed minimised" || return 1
    # (Minimised, the caption showed the running time.)
    wait_window TONDORA 5 >/dev/null || fail "the clock's caption is not back" || return 1
    for _ in $(seq 1 50); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] && break
        sleep 0.1
    done
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] || fail "the running clock did not get the focus" || return 1
    [ "$(xdotool search --onlyvisible --name '^TONDORA$' | wc -l)" = 1 ] || fail "more than one clock window" || return 1
    [ -z "$(find "$conf" -newermt 2001-01-01)" ] && cmp -s "$conf" "$case_dir/before.conf" ||
        fail "the second start wrote the settings file" || return 1

    # Under another name, another clock.
    cp "$BIN" "$case_dir/pizzaclock"
    local saved_bin=$BIN
    BIN="$case_dir/pizzaclock"
    start_app "@2026-12-16 10:00:00"
    BIN=$saved_bin
    other=$app_pid
    local n=0 id
    for _ in $(seq 1 100); do
        n=$(xdotool search --onlyvisible --name '^TONDORA$' | wc -l)
        [ "$n" = 2 ] && break
        sleep 0.1
    done
    [ "$n" = 2 ] || fail "the copy under another name did not open a clock of its own" || return 1
    id=$(xdotool search --onlyvisible --name '^TONDORA$' | grep -vx "$win" | head -n 1)
    close_by_escape "$id" || return 1
    other=""
    [ -f "$cfg/W r e n f o l d/pizzaclock.conf" ] || fail "the copy wrote no file of its own" || return 1

    app_pid=$first
    close_by_escape "$win" || return 1
    first=""
    expect_ini ALARM05 Enabled 1 && expect_ini ALARM05 Rem Tea || return 1

    # A clock killed with -9 leaves its socket behind; the next one takes it over.
    start_app "@2026-12-16 10:00:00"
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    kill_app
    start_app "@2026-12-16 10:00:00"
    win=$(wait_window TONDORA 20) || fail "no clock after one was killed with -9" || return 1
    close_by_escape "$win"
}

# A FIFO at the settings path: the start reads nothing (it would wait forever
# for a writer), shows the defaults, and the save on Escape puts the settings
# file in its place.
case_fifo_settings() {
    new_case fifo
    mkfifo "$conf"
    start_app "@2026-12-16 10:00:00"
    local win
    win=$(wait_window TONDORA 20) || fail "no main window with a FIFO at the settings path" || return 1
    close_by_escape "$win" || return 1
    [ -f "$conf" ] && [ ! -p "$conf" ] || fail "the FIFO is still there" || return 1
    expect_ini OPTION Price 1 && expect_ini TIMER Interval 100 && expect_ini ALARM00 Enabled 0
}

# How this machine lets a test give the program mounts of its own: as root, or
# in a user namespace; neither: the cases that need it are skipped.
ns_unshare=()
ns_enter=()
if unshare -m --propagation private true 2>/dev/null; then
    ns_unshare=(unshare -m --propagation private)
    ns_enter=(nsenter -m)
elif unshare -r -m --propagation private true 2>/dev/null; then
    ns_unshare=(unshare -r -m --propagation private)
    ns_enter=(nsenter -U -m --preserve-credentials)
fi

# start_app_in_namespace FAKETIME MOUNTS [ARGS...]: as start_app with a frozen
# wall clock, in a private mount namespace where the shell commands MOUNTS
# (their arguments $2, $3, ...: ARGS) have run first. TZ is unset, so the
# program takes its zone from /etc/localtime. With NO_A11Y set the program
# offers no accessibility tree: the tree's bridge asks the fake clock for the
# time of day, and libfaketime's answer makes glibc look at the zone again by
# itself, which a case about noticing a change of the zone must not have.
start_app_in_namespace() {
    local spec=$1 mounts=$2
    shift 2
    (
        cd "$wd" || exit 1
        no_outer_fake_clock
        export XDG_CONFIG_HOME="$cfg" FAKETIME="$spec" FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_NO_CACHE=1
        unset TZ
        [ -n "${NO_A11Y:-}" ] && unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
        exec "${ns_unshare[@]}" sh -c "$mounts"' && LD_PRELOAD="$0" exec "$1"' "$LIBFAKETIME" "$BIN" "$@"
    ) >"$case_dir/app.log" 2>&1 &
    app_pid=$!
}

# hands_at SHOT WINDOW: "right" when the hour hand points at 3, "down" at 6.
hands_at() {
    local ox oy c
    read -r ox oy < <(face_origin "$2") || return 1
    c=$(pixels "$1" "$ox" "$oy" 200 168 238 171 169 200 170 237)
    case "$c" in
        $'ffffff\nffffff\n'*) echo right ;;
        *$'\nffffff\nffffff') echo down ;;
        *) echo other ;;
    esac
}

# The system's time zone changes while the clock runs (another zone file
# bound over /etc/localtime in the program's own mount namespace): the face
# shows the new zone's time at its next second. Frozen at 15:00:15 UTC, the
# hour hand points at 3; in UTC+3 at 6. The local clock has jumped over 17:00,
# so the daily alarm of 17:00 rings then, once.
case_zone_change() {
    new_case zone
    printf '[ALARM03]\nEnabled=1\nFreq=1\nHour=17\nMinute=0\nRem=Zone\n' >"$conf"
    cp /usr/share/zoneinfo/Etc/UTC "$case_dir/zone-utc"
    cp /usr/share/zoneinfo/Etc/GMT-3 "$case_dir/zone-plus3"
    NO_A11Y=1 start_app_in_namespace "2026-12-16 15:00:15" 'mount --bind "$2" /etc/localtime' "$case_dir/zone-utc"
    local win shot="$case_dir/face.png" seen="" t0 ms
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    for _ in $(seq 1 30); do
        screenshot "$shot"
        seen=$(hands_at "$shot" "$win")
        [ "$seen" = right ] && break
        sleep 0.2
    done
    [ "$seen" = right ] || fail "the face does not show 15:00 in UTC (hour hand: $seen)" || return 1
    [ -z "$(xdotool search --onlyvisible --name '^Alarm - TONDORA$' 2>/dev/null)" ] ||
        fail "the alarm of 17:00 rang at 15:00" || return 1
    t0=$(date +%s%N)
    "${ns_enter[@]}" -t "$app_pid" mount --bind "$case_dir/zone-plus3" /etc/localtime ||
        fail "could not change the zone inside the program's namespace" || return 1
    for _ in $(seq 1 50); do
        screenshot "$shot"
        seen=$(hands_at "$shot" "$win")
        [ "$seen" = down ] && break
        sleep 0.1
    done
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    [ "$seen" = down ] || fail "the face kept the old zone's time (hour hand: $seen)" || return 1
    # The clock looks once a second; screenshots add their own time.
    [ "$ms" -le 3000 ] || fail "the new zone showed only after $ms ms" || return 1
    echo "    the face showed the new zone after $ms ms"
    wait_window "Alarm - TONDORA" 5 >/dev/null || fail "the alarm of 17:00, jumped over, did not ring" || return 1
    close_by_escape "$win"
}

# The settings folder is read-only (mounted so in the program's namespace):
# OK in the alarm dialog shows the warning and closes the dialog; the closing
# clock prints one line on stderr; the file stays as it was.
case_readonly_settings_folder() {
    new_case readonly
    write_alarm_settings
    cp "$conf" "$case_dir/before.conf"
    start_app_in_namespace "2026-12-16 10:00:00" \
        'mount --bind "$2" "$2" && mount -o remount,ro,bind "$2"' "$cfg/W r e n f o l d"
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    # Through the menu with the mouse: after the menu bar was used from the
    # keyboard, Escape would not reach the clock later.
    click_control TONDORA "menu item" Settings || return 1
    click_control TONDORA "menu item" Alarm || return 1
    wait_window Alarm 10 >/dev/null || fail "the alarm dialog did not open" || return 1
    click_control Alarm "push button" OK || return 1
    # The warning box carries the product's name, as the clock does.
    wait_text TONDORA "The settings could not be saved." || return 1
    xdotool key --clearmodifiers Return
    wait_gone Alarm 10 || fail "the alarm dialog stayed open after the warning" || return 1
    close_by_escape "$win" || return 1
    [ "$(grep -c "^tondora: The settings could not be saved. (.*/tondora.conf)$" "$case_dir/app.log")" = 1 ] ||
        fail "no line about the failed save on stderr" || return 1
    cmp -s "$conf" "$case_dir/before.conf" || fail "the settings file changed"
}

run_case "first start: window at the origin, face at 15:00:15, defaults written" case_first_start
run_case "daily alarm set in the alarm dialog: \"Alarm - TONDORA\" shows it at its minute" case_daily_alarm
run_case "hourly chime: \"Chime - TONDORA\" opens and closes itself after 60 s" case_hourly_chime
run_case "SIGTERM: exit 0, position used and kept, settings written" case_sigterm
run_case "SIGHUP: exit 0, settings written" case_sighup
run_case "kill -9: nothing saved is lost, next start clean" case_kill9
run_case "damaged settings and broken alarm.wav: starts, draws, keeps values" case_damaged
run_case "a started program does not inherit the clock's own X11, shared-memory and sound variables" case_child_environment_own
run_case "a started program keeps the user's own X11, shared-memory and sound variables" case_child_environment_user
run_case "a screen reader reads the time, the next alarm and every dialog's controls" case_screen_reader
run_case "under a German locale the face and the menu show their prices with a point" case_comma_locale
run_case "Orca speaks the face, the alarm list, the frequency and hour as they change, and the ringing alarm" case_orca
run_case "the round window at twice the density: its edge and its face in device pixels" case_round_at_twice

run_case "signals with each dialog or the right-click menu open: exit 0 at once, settings written once" case_signal_with_dialog_open
run_case "a second start: the running clock comes back, the second ends with 0 and writes nothing" case_second_start
run_case "a FIFO at the settings path: starts with the defaults, the save replaces it" case_fifo_settings
if [ ${#ns_unshare[@]} -gt 0 ]; then
    run_case "a change of the time zone: the face follows at its next second, the alarm jumped over rings" case_zone_change
    run_case "a read-only settings folder: a warning on OK, one line on stderr at the end" case_readonly_settings_folder
else
    echo "SKIP the time zone and read-only folder cases: no private mount namespace can be made here"
fi

# ---- an alarm is heard: sound after the sound server restarts, the wake-up
# ---- timer, start at login, alarms missed while the clock was closed, one
# ---- clock without its socket: helpers, cases and their runs in one block ----

# heard_pulse_start SOCKET: a private PulseAudio server with a null sink on
# that socket, as a desktop's would be; sets heard_pulse_pid once it answers.
heard_pulse_pid=""
heard_pulse_start() {
    rm -f "$1"
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --log-level=error \
        --load=module-null-sink --load="module-native-protocol-unix socket=$1 auth-anonymous=1" \
        >>"$case_dir/pulse.log" 2>&1 &
    heard_pulse_pid=$!
    for _ in $(seq 1 100); do
        PULSE_SERVER="unix:$1" pactl info >/dev/null 2>&1 && return 0
        kill -0 "$heard_pulse_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "the PulseAudio server did not start: $(tail -n 3 "$case_dir/pulse.log" | tr '\n' ' ')"
}

# heard_pulse_kill: the server gone at once, as a crash leaves it.
heard_pulse_kill() {
    if [ -n "$heard_pulse_pid" ]; then
        kill -KILL "$heard_pulse_pid" 2>/dev/null
        wait "$heard_pulse_pid" 2>/dev/null
        heard_pulse_pid=""
    fi
}

# heard_streams SOCKET: the playback streams on the server, one line each.
heard_streams() {
    PULSE_SERVER="unix:$1" pactl list short sink-inputs 2>/dev/null
}

# heard_alarm_windows: how many "Alarm - TONDORA" windows show.
heard_alarm_windows() {
    xdotool search --onlyvisible --name '^Alarm - TONDORA$' 2>/dev/null | wc -l
}

# heard_wait_alarm_windows N SECONDS: N alarm windows show.
heard_wait_alarm_windows() {
    for _ in $(seq 1 $(( $2 * 10 ))); do
        [ "$(heard_alarm_windows)" -ge "$1" ] && return 0
        sleep 0.1
    done
    fail "$(heard_alarm_windows) alarm windows, expected $1"
}

# heard_second_ring SOCKET: the alarm of 07:31 rings with the server on SOCKET
# up (started since the first ring): its window opens, and the server gets
# exactly one stream for it, the clock's.
heard_second_ring() {
    local sock=$1 events="$case_dir/events" watcher n
    PULSE_SERVER="unix:$sock" pactl subscribe >"$events" 2>&1 &
    watcher=$!
    sleep 0.5
    set_clock "2026-12-16 07:30:58"
    heard_wait_alarm_windows 2 15 || { kill "$watcher"; wait "$watcher" 2>/dev/null; return 1; }
    # The stream comes and, a second later, goes with the end of the sound.
    for _ in $(seq 1 50); do
        grep -q "'remove' on sink-input" "$events" && break
        sleep 0.1
    done
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    n=$(grep -c "'new' on sink-input" "$events")
    [ "$n" = 1 ] || fail "the second alarm made $n streams on the server, expected 1" || return 1
    kill -0 "$app_pid" 2>/dev/null || fail "the clock ended"
}

# The sound server is killed (kill -9) while the first alarm's sound plays and
# started again on the same socket: the next alarm plays on the new server.
heard_server_restarted() {
    new_case heard-restart
    local sock="$case_dir/pulse-native"
    printf '[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=First\n[ALARM01]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Second\n' >"$conf"
    app_env=(PULSE_SERVER="unix:$sock")
    heard_pulse_start "$sock" || return 1
    set_clock "2026-12-16 07:29:57"
    start_app file 0
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    heard_wait_alarm_windows 1 15 || return 1
    local playing=""
    for _ in $(seq 1 30); do
        playing=$(heard_streams "$sock")
        [ -n "$playing" ] && break
        sleep 0.05
    done
    [ -n "$playing" ] || fail "the first alarm made no stream" || return 1
    heard_pulse_kill
    heard_pulse_start "$sock" || return 1
    heard_second_ring "$sock"
}

# No sound server at the first alarm (the clock started before the desktop's
# sound): its window opens all the same; a server started before the second
# alarm plays it.
heard_server_late() {
    new_case heard-late
    local sock="$case_dir/pulse-native"
    printf '[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=First\n[ALARM01]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Second\n' >"$conf"
    app_env=(PULSE_SERVER="unix:$sock")
    set_clock "2026-12-16 07:29:57"
    start_app file 0
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    heard_wait_alarm_windows 1 15 || { why="no server: $why"; return 1; }
    wait_text "Alarm - TONDORA" First || return 1
    heard_pulse_start "$sock" || return 1
    heard_second_ring "$sock"
}

case_sound_server() {
    local step status=0
    for step in heard_server_restarted heard_server_late; do
        "$step" || { why="$step: $why"; status=1; }
        heard_pulse_kill
        kill_app
        [ "$status" = 0 ] || return 1
    done
}

# heard_wake_left PID: the seconds left on the process's alarm timer (a timerfd
# on clock 8, CLOCK_REALTIME_ALARM); nothing when it has none.
heard_wake_left() {
    local info
    for info in /proc/"$1"/fdinfo/*; do
        grep -q '^clockid: 8$' "$info" 2>/dev/null || continue
        sed -n 's/^it_value: (\([0-9]*\), \([0-9]*\))$/\1 \2/p' "$info" |
            awk '{ print $1 + ($2 >= 500000000) }'
        return 0
    done
}

# heard_expect_wake_at EPOCH: the clock's alarm timer expires at that second.
heard_expect_wake_at() {
    local left want
    left=$(heard_wake_left "$app_pid")
    want=$(( $1 - $(real_now) ))
    [ -n "$left" ] || fail "the clock holds no alarm timer" || return 1
    [ $(( left - want )) -ge -2 ] && [ $(( left - want )) -le 2 ] ||
        fail "the alarm timer expires in $left s, the alarm's minute is $want s away"
}

# The wake-up timer on the real clock. As root (who holds CAP_WAKE_ALARM) the
# clock holds a CLOCK_REALTIME_ALARM timer set for the next alarm's minute, set
# again after OK in the alarm dialog; as a user without the capability (nobody,
# through setpriv) the clock runs as ever, without the timer and without a word.
heard_has_wake_cap() {
    local eff
    eff=$(awk '/^CapEff:/ { print $2 }' /proc/self/status)
    (( (16#$eff >> 35) & 1 ))
}
case_wake_timer() {
    new_case wake
    local at h m win
    # The minute after next, in UTC: between one and two minutes away.
    at=$(( ($(real_now) / 60 + 2) * 60 ))
    h=$(date -u -d "@$at" +%-H)
    m=$(date -u -d "@$at" +%-M)
    printf '[ALARM05]\nEnabled=1\nFreq=1\nHour=%d\nMinute=%d\nRem=Wake\n' "$h" "$m" >"$conf"
    if [ "$(id -u)" = 0 ] && heard_has_wake_cap; then
        start_app real
        win=$(wait_window TONDORA 20) || fail "no main window" || return 1
        for _ in $(seq 1 30); do
            [ -n "$(heard_wake_left "$app_pid")" ] && [ "$(heard_wake_left "$app_pid")" != 0 ] && break
            sleep 0.1
        done
        heard_expect_wake_at "$at" || return 1
        echo "    the alarm timer expires in $(heard_wake_left "$app_pid") s, at the alarm's minute"
        # The alarm moved a minute on in the dialog: the timer follows on OK.
        at=$(( at + 60 ))
        h=$(date -u -d "@$at" +%-H)
        m=$(date -u -d "@$at" +%-M)
        click_control TONDORA "menu item" Settings && click_control TONDORA "menu item" Alarm || return 1
        wait_window Alarm 10 >/dev/null || fail "the alarm dialog did not open" || return 1
        type_into Alarm "spin button" Hour "$h" && type_into Alarm "spin button" Minute "$m" || return 1
        click_control Alarm "push button" "Enable This Alarm" || return 1
        wait_text Alarm "$(printf 'Wake, Daily %02d:%02d, on' "$h" "$m")" || return 1
        click_control Alarm "push button" OK || return 1
        wait_gone Alarm 10 || fail "OK did not close the alarm dialog" || return 1
        heard_expect_wake_at "$at" || { why="after OK in the alarm dialog: $why"; return 1; }
        close_by_escape "$win" || return 1
    else
        echo "    SKIP the alarm timer as root: not root, or no CAP_WAKE_ALARM here"
    fi

    # Without the capability.
    if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1; then
        new_case wake-nobody
        printf '[ALARM05]\nEnabled=1\nFreq=1\nHour=%d\nMinute=%d\nRem=Wake\n' "$h" "$m" >"$conf"
        mkdir -m 700 "$case_dir/runtime"
        chown -R nobody:nogroup "$case_dir"
        chmod o+x "$top"
        # Nothing of root's session (its bus, its accessibility bridge) either.
        app_env=(-u DBUS_SESSION_BUS_ADDRESS -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON
                 HOME="$case_dir" XDG_RUNTIME_DIR="$case_dir/runtime")
        app_wrap=(setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all)
    elif [ "$(id -u)" != 0 ] && ! heard_has_wake_cap; then
        new_case wake-user
        printf '[ALARM05]\nEnabled=1\nFreq=1\nHour=%d\nMinute=%d\nRem=Wake\n' "$h" "$m" >"$conf"
    else
        echo "    SKIP the clock without CAP_WAKE_ALARM: no setpriv, or this user holds the capability"
        return 0
    fi
    start_app real
    win=$(wait_window TONDORA 20) || fail "no main window without the capability" || return 1
    sleep 1.5
    kill -0 "$app_pid" 2>/dev/null || fail "the clock ended" || return 1
    [ "$(awk '/^Uid:/ { print $2 }' "/proc/$app_pid/status")" != 0 ] || [ "$(id -u)" != 0 ] ||
        fail "the clock runs as root" || return 1
    [ -z "$(heard_wake_left "$app_pid")" ] || fail "an alarm timer without the capability" || return 1
    [ ! -s "$case_dir/app.log" ] || fail "the clock said: $(head -n 3 "$case_dir/app.log" | tr '\n' ' ')" || return 1
    echo "    as uid $(awk '/^Uid:/ { print $2 }' "/proc/$app_pid/status"), CapEff $(awk '/^CapEff:/ { print $2 }' "/proc/$app_pid/status"): no alarm timer, not a word"
    close_by_escape "$win"
}

# "Start at login" in the option dialog: checked and OK writes the autostart
# entry, which desktop-file-validate accepts and whose Exec is the running
# program (here a copy in a folder with a space in its name); the box shows it
# checked next time; unchecked and OK removes it. The settings file knows
# nothing of it.
heard_option_box() {
    click_control TONDORA "menu item" Settings && click_control TONDORA "menu item" Option || return 1
    wait_window Option 10 >/dev/null || fail "the option dialog did not open" || return 1
    local state=""
    for _ in $(seq 1 50); do
        state=$(a11y checked Option "check box" "Start at login") && break
        sleep 0.1
    done
    echo "$state"
}
case_start_at_login() {
    new_case start-at-login
    local entry="$cfg/autostart/com.example.tondora.desktop" win state exec running saved_bin=$BIN
    mkdir -p "$case_dir/My Clock"
    cp "$BIN" "$case_dir/My Clock/tondora"
    BIN="$case_dir/My Clock/tondora"
    start_app "@2026-12-16 10:00:00"
    BIN=$saved_bin
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    state=$(heard_option_box) || return 1
    [ "$state" = unchecked ] || fail "the box is '$state' without an entry" || return 1
    click_control Option "check box" "Start at login" && click_control Option "push button" OK || return 1
    wait_gone Option 10 || fail "OK did not close the option dialog" || return 1
    [ -f "$entry" ] || fail "no autostart entry after OK" || return 1
    local report
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report" || return 1
    [ -z "$report" ] || fail "desktop-file-validate says: $report" || return 1
    exec=$(sed -n 's/^Exec=//p' "$entry")
    running=$(readlink "/proc/$app_pid/exe")
    [ "$exec" = "\"$running\"" ] || fail "Exec is '$exec', the program runs as '$running'" || return 1

    state=$(heard_option_box) || return 1
    [ "$state" = checked ] || fail "the box is '$state' with the entry there" || return 1
    click_control Option "check box" "Start at login" && click_control Option "push button" OK || return 1
    wait_gone Option 10 || fail "OK did not close the option dialog" || return 1
    [ ! -e "$entry" ] || fail "the entry is still there after unchecking" || return 1
    close_by_escape "$win" || return 1
    ! grep -qi -e autostart -e login "$conf" || fail "the settings file speaks of starting at login"
}

# heard_no_alarm_window SECONDS: no alarm window shows for that long.
heard_no_alarm_window() {
    for _ in $(seq 1 $(( $1 * 10 ))); do
        [ "$(heard_alarm_windows)" = 0 ] || fail "an alarm window opened" || return 1
        sleep 0.1
    done
}

# heard_run_until TIME: the clock started at TIME and closed with Escape two
# seconds later.
heard_run_until() {
    local win
    set_clock "$1"
    start_app file 0
    win=$(wait_window TONDORA 20) || fail "no main window at $1" || return 1
    sleep 2
    close_by_escape "$win"
}

# An alarm that fell due while the clock was closed rings once at the next
# start, within a second or two; nothing rings twice, also after kill -9.
case_missed_alarms() {
    new_case missed
    printf '[ALARM02]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=Missed\n[ALARM03]\nEnabled=1\nFreq=1\nHour=8\nMinute=0\nRem=Eight\n' >"$conf"
    # Closed at 07:20, started at 07:35: the 07:30 alarm rings once.
    heard_run_until "2026-12-16 07:20:00" || return 1
    [[ "$(ini_get TIMER LastRun)" == "2026-12-16 07:20:0"* ]] ||
        fail "the closing kept LastRun '$(ini_get TIMER LastRun)'" || return 1
    set_clock "2026-12-16 07:35:00"
    start_app file 0
    local win t0 ms
    win=$(wait_window TONDORA 20) || fail "no main window at 07:35" || return 1
    t0=$(date +%s%N)
    wait_window "Alarm - TONDORA" 5 >/dev/null || fail "the 07:30 alarm did not ring at the start" || return 1
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    echo "    the missed alarm rang $ms ms after the window showed"
    wait_text "Alarm - TONDORA" "Daily 07:30" && wait_text "Alarm - TONDORA" Missed || return 1
    sleep 2
    [ "$(heard_alarm_windows)" = 1 ] || fail "$(heard_alarm_windows) alarm windows" || return 1
    close_by_escape "$win" || return 1

    # Closed and started again at 07:36: nothing rings.
    heard_run_until "2026-12-16 07:36:00" || return 1
    set_clock "2026-12-16 07:36:03"
    start_app file 0
    win=$(wait_window TONDORA 20) || fail "no main window at 07:36" || return 1
    heard_no_alarm_window 3 || { why="started again at 07:36: $why"; return 1; }
    close_by_escape "$win" || return 1

    # Closed at 07:50; then the 08:00 alarm rings and the clock is killed
    # (kill -9); started at 08:02, nothing rings.
    heard_run_until "2026-12-16 07:50:00" || return 1
    set_clock "2026-12-16 07:59:58"
    start_app file 0
    wait_window TONDORA 20 >/dev/null || fail "no main window at 07:59" || return 1
    wait_window "Alarm - TONDORA" 10 >/dev/null || fail "the 08:00 alarm did not ring" || return 1
    # The pass that rang it: at 08:00:00, or a second or two later on a busy machine.
    [[ "$(ini_get TIMER LastRun)" == "2026-12-16 08:00:0"* ]] ||
        fail "[TIMER] LastRun is '$(ini_get TIMER LastRun)', expected the minute 08:00" || return 1
    kill_app
    set_clock "2026-12-16 08:02:00"
    start_app file 0
    win=$(wait_window TONDORA 20) || fail "no main window at 08:02" || return 1
    heard_no_alarm_window 3 || { why="started at 08:02 after kill -9: $why"; return 1; }
    close_by_escape "$win"
}

# Without XDG_RUNTIME_DIR the clock's socket lies in the shared temporary
# folder. Deleted there while the clock runs, a second start still finds the
# clock (by its lock in the settings folder) and ends, leaving one window.
# With setpriv: a socket another user (nobody) puts in its place hears nothing
# from a later start, which ends all the same; and a start while no clock runs
# is not kept from running by such a socket.
heard_foreign_pid=""
heard_deleted_socket_steps() {
    new_case deleted-socket
    mkdir -m 1777 "$case_dir/tmp"
    app_env=(-u XDG_RUNTIME_DIR TMPDIR="$case_dir/tmp")
    start_app "@2026-12-16 10:00:00"
    local first=$app_pid win sock
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    sock=$(find "$case_dir/tmp" -maxdepth 1 -type s -name 'tondora-*')
    [ -n "$sock" ] || fail "no socket in the temporary folder" || return 1
    [ -f "$cfg/W r e n f o l d/tondora.running" ] || fail "no lock file beside the settings" || return 1
    rm -f "$sock"

    start_app "@2026-12-16 10:00:00"
    wait_exit 10 || fail "the second start did not end" || return 1
    [ "$app_status" = 0 ] || fail "the second start ended with $app_status" || return 1
    app_pid=$first
    kill -0 "$first" 2>/dev/null || fail "the first clock ended" || return 1
    [ "$(xdotool search --onlyvisible --name '^TONDORA$' | wc -l)" = 1 ] || fail "more than one clock window" || return 1

    if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null 2>&1; then
        echo "    SKIP another user's socket: not root, or no setpriv"
        close_by_escape "$win"
        return
    fi
    chmod o+x "$top" "$case_dir"
    setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/python3 -c '
import os, socket, sys
path, log = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX)
server.bind(path)
os.chmod(path, 0o777)
server.listen(4)
open(log, "w").close()
while True:
    conn, _ = server.accept()
    conn.settimeout(5)
    try:
        data = conn.recv(64)
    except OSError:
        data = b""
    with open(log, "a") as f:
        f.write("connection %r\n" % data)
    conn.close()' "$sock" "$case_dir/tmp/foreign.log" &
    heard_foreign_pid=$!
    for _ in $(seq 1 50); do
        [ -e "$case_dir/tmp/foreign.log" ] && break
        sleep 0.1
    done
    [ -S "$sock" ] || fail "nobody's socket did not show" || return 1
    start_app "@2026-12-16 10:00:00"
    wait_exit 10 || fail "a start with another user's socket did not end" || return 1
    [ "$app_status" = 0 ] || fail "a start with another user's socket ended with $app_status" || return 1
    ! grep -q show "$case_dir/tmp/foreign.log" || fail "a start talked to another user's socket" || return 1
    app_pid=$first
    close_by_escape "$win" || return 1

    # No clock runs; nobody's socket is still there.
    start_app "@2026-12-16 10:00:00"
    win=$(wait_window TONDORA 20) || fail "another user's socket kept the clock from starting" || return 1
    close_by_escape "$win"
}
case_deleted_socket() {
    heard_deleted_socket_steps
    local status=$?
    stop_helper heard_foreign_pid
    return $status
}


# ---- a clock nobody sees: asleep, woken only by what is due ----------------

# sleep_wakeups PID: the voluntary context switches of all the threads of a
# process so far (each one a wake-up of a thread that slept).
sleep_wakeups() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}

# sleep_threads PID: "name:switches" of each thread of the process.
sleep_threads() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s:%s\n' "$(tr ' ' '_' <"$task/comm")" "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")"
    done 2>/dev/null
}

# sleep_quiet SECONDS MAX: over that many seconds the clock wakes at most MAX
# times; else says which of its threads woke how often.
sleep_quiet() {
    local w0 w1 t0
    t0=$(sleep_threads "$app_pid")
    w0=$(sleep_wakeups "$app_pid")
    sleep "$1"
    w1=$(sleep_wakeups "$app_pid")
    [ $(( w1 - w0 )) -le "$2" ] ||
        fail "$(( w1 - w0 )) wake-ups in $1 s, at most $2 expected (threads before: $(echo $t0), after: $(echo $(sleep_threads "$app_pid")))" || return 1
}

# sleep_ticking SECONDS: the clock wakes at least once a second.
sleep_ticking() {
    local w0 w1
    w0=$(sleep_wakeups "$app_pid")
    sleep "$1"
    w1=$(sleep_wakeups "$app_pid")
    [ $(( w1 - w0 )) -ge $(( $1 - 1 )) ] || fail "only $(( w1 - w0 )) wake-ups in $1 s: not ticking" || return 1
}

# sleep_minimise WINDOW: minimises the window; openbox marks it hidden.
sleep_minimise() {
    local state=""
    xdotool windowminimize --sync "$1" >/dev/null 2>&1
    for _ in $(seq 1 50); do
        state=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)
        [[ "$state" == *_NET_WM_STATE_HIDDEN* ]] && return 0
        sleep 0.1
    done
    fail "the window did not minimise"
}

# sleep_fake_now FORMAT: the case's adjustable fake clock, formatted by date(1).
sleep_fake_now() {
    date -d "@$(( $(real_now) + $(cat "$case_dir/faketime") ))" +"$1"
}

# Minimised with nothing due, the clock does not wake for 60 s; restored, its
# face tells the time of now at once and it ticks again.
case_asleep_minimised() {
    new_case asleep-minimised
    set_clock "2026-12-16 10:00:05"
    start_app file 0
    local win name
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    face_about >/dev/null || fail "the face is not in the accessibility tree" || return 1
    sleep_minimise "$win" || return 1
    # (What the window manager and the accessibility registry say about the
    # minimising is answered first.)
    sleep 3
    sleep_quiet 60 2 || return 1
    [ "$(xdotool getwindowname "$win")" = TONDORA ] ||
        fail "asleep, the caption reads '$(xdotool getwindowname "$win")'" || return 1
    xdotool windowactivate "$win" >/dev/null 2>&1
    local expected
    expected=$(sleep_fake_now %H:%M)
    for _ in $(seq 1 10); do
        name=$(a11y about TONDORA label 2>/dev/null | head -n 1)
        [[ "$name" == "$expected"* ]] && break
        sleep 0.1
    done
    [[ "$name" == "$expected"* ]] || fail "restored, the face reads '$name', expected $expected" || return 1
    [ "$(xdotool getwindowname "$win")" = TONDORA ] || fail "restored, the caption is not the title" || return 1
    sleep_ticking 3 || return 1
    close_by_escape "$win"
}

# An alarm due at the next minute while the clock is minimised: its sound
# reaches the sound server within 2 s of its minute and its window opens.
sleep_pulse_watch=""
sleep_alarm_steps() {
    new_case asleep-alarm
    local sock="$case_dir/pulse-native" events="$case_dir/events"
    printf '[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Tea\n' >"$conf"
    app_env=(PULSE_SERVER="unix:$sock")
    heard_pulse_start "$sock" || return 1
    set_clock "2026-12-16 07:30:25"
    start_app file 0
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    sleep_minimise "$win" || return 1
    sleep 1
    sleep_quiet 5 1 || { why="minimised before the alarm: $why"; return 1; }
    PULSE_SERVER="unix:$sock" stdbuf -oL pactl subscribe >"$events" 2>&1 &
    sleep_pulse_watch=$!
    # The real time the stream shows up on the server, looked for every 50 ms.
    local heard="" minute delay
    for _ in $(seq 1 1200); do
        if grep -q "'new' on sink-input" "$events"; then
            heard=$(env -u LD_PRELOAD date +%s.%N)
            break
        fi
        sleep 0.05
    done
    [ -n "$heard" ] || fail "the alarm made no stream on the sound server" || return 1
    wait_window "Alarm - TONDORA" 5 >/dev/null || fail "no alarm window at 07:31" || return 1
    minute=$(( $(date -d "2026-12-16 07:31:00" +%s) - $(cat "$case_dir/faketime") ))
    delay=$(awk -v h="$heard" -v m="$minute" 'BEGIN { printf "%d", (h - m) * 1000 }')
    [ "$delay" -ge 0 ] && [ "$delay" -le 2000 ] ||
        fail "the sound came ${delay} ms after its minute" || return 1
    echo "    the alarm's sound came $delay ms after its minute"
    kill -0 "$app_pid" 2>/dev/null || fail "the clock ended"
}
case_asleep_alarm() {
    sleep_alarm_steps
    local status=$?
    stop_helper sleep_pulse_watch
    heard_pulse_kill
    return $status
}

# sleep_bus_start: a private session bus of the case; sets sleep_bus_pid and
# sleep_bus_address.
sleep_bus_pid=""
sleep_bus_address=""
sleep_saver_pid=""
sleep_bus_start() {
    dbus-daemon --session --nofork --nopidfile --print-address=1 >"$case_dir/bus.address" 2>"$case_dir/bus.log" &
    sleep_bus_pid=$!
    for _ in $(seq 1 50); do
        sleep_bus_address=$(head -n 1 "$case_dir/bus.address")
        [ -n "$sleep_bus_address" ] && return 0
        sleep 0.1
    done
    fail "the private session bus did not start"
}

# sleep_saver_start ACTIVE: a screen saver on the private bus, as GNOME's and
# KDE's serve it (tools/perf/fakesaver.py: SIGUSR1 turns it on, SIGUSR2 off).
# Waits until it owns its name.
sleep_saver_start() {
    DBUS_SESSION_BUS_ADDRESS=$sleep_bus_address /usr/bin/python3 "$here/../../tools/perf/fakesaver.py" "$1" \
        >>"$case_dir/saver.log" 2>&1 &
    sleep_saver_pid=$!
    for _ in $(seq 1 50); do
        DBUS_SESSION_BUS_ADDRESS=$sleep_bus_address dbus-send --session --print-reply --dest=org.freedesktop.ScreenSaver \
            /org/freedesktop/ScreenSaver org.freedesktop.ScreenSaver.GetActive >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "the fake screen saver did not start: $(tail -n 3 "$case_dir/saver.log" | tr '\n' ' ')"
}

sleep_saver_stop() {
    stop_helper sleep_saver_pid
}

# The session's screen saver on a private bus: none there, the clock ticks;
# one that comes up active puts it to sleep as a minimised window does;
# inactive, it ticks again; active and then gone, it ticks again. Without any
# session bus it starts and ticks as well.
sleep_saver_steps() {
    new_case asleep-screen-saver
    if ! command -v dbus-daemon >/dev/null 2>&1 || ! /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null; then
        skip "dbus-daemon or python3-dbus is not installed"
        return
    fi
    sleep_bus_start || return 1
    app_env=(DBUS_SESSION_BUS_ADDRESS="$sleep_bus_address")
    start_app "@2026-12-16 10:00:00"
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    sleep 1
    sleep_ticking 4 || { why="no screen saver: $why"; return 1; }
    sleep_saver_start 1 || return 1
    sleep 2
    sleep_quiet 30 2 || { why="screen saver active: $why"; return 1; }
    kill -USR2 "$sleep_saver_pid"
    sleep 1
    sleep_ticking 4 || { why="screen saver inactive again: $why"; return 1; }
    kill -USR1 "$sleep_saver_pid"
    sleep 2
    sleep_quiet 10 2 || { why="screen saver active again: $why"; return 1; }
    sleep_saver_stop
    sleep 1
    sleep_ticking 4 || { why="screen saver gone: $why"; return 1; }
    close_by_escape "$win" || return 1

    # No session bus at all.
    app_env=(-u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$case_dir")
    start_app "@2026-12-16 10:00:00"
    win=$(wait_window TONDORA 20) || fail "no main window without a session bus" || return 1
    sleep 1
    sleep_ticking 4 || { why="no session bus: $why"; return 1; }
    close_by_escape "$win"
}
case_asleep_screen_saver() {
    sleep_saver_steps
    local status=$?
    sleep_saver_stop
    stop_helper sleep_bus_pid
    return $status
}

run_case "the sound server killed during a ring, or up only after it: the next alarm is heard" case_sound_server
run_case "the wake-up timer: armed for the next alarm's minute where the clock may, silent where not" case_wake_timer
run_case "start at login: the option dialog writes and removes a valid autostart entry" case_start_at_login
run_case "alarms missed while the clock was closed ring once at the start, never twice" case_missed_alarms
run_case "the socket deleted from the temporary folder: a second start still finds the clock" case_deleted_socket
run_case "minimised with nothing due: no wake-up for 60 s; restored, the face is right at once" case_asleep_minimised
run_case "minimised: an alarm due at the next minute sounds within 2 s of it and opens its window" case_asleep_alarm
run_case "behind an active screen saver the clock sleeps; inactive, gone or no bus, it ticks" case_asleep_screen_saver

# ---- the desktops people run: a key held over alarm windows, a screen that
# ---- shrinks, clear exits, the round window's alpha: helpers, cases and runs ----

# desk_wait_no_alarm_window SECONDS: no alarm window shows.
desk_wait_no_alarm_window() { wait_gone "Alarm - TONDORA" "$1"; }

# desk_held_key_run NAME SOCKET: alarms at 07:30, 07:31 and 07:32 with
# reminders. The first window gets a Return press whose release never comes
# (the key stays down on the server and repeats into whatever has the
# keyboard); the second must open and stay. With the keyboard at another
# program, a Return sent to the second window 4 s later closes it, and the
# third must open and stay. SOCKET: a sound server's, or empty for none.
desk_held_key_run() {
    new_case "held-key-$1"
    local sock=$2 first second other other_pid
    printf '[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=First\n[ALARM01]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Second\n[ALARM02]\nEnabled=1\nFreq=1\nHour=7\nMinute=32\nRem=Third\n' >"$conf"
    if [ -n "$sock" ]; then
        app_env=(PULSE_SERVER="unix:$sock")
    else
        app_env=(PULSE_SERVER="unix:$case_dir/no-server")
    fi
    set_clock "2026-12-16 07:29:58"
    start_app file 0
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    first=$(wait_window "Alarm - TONDORA" 15) || fail "no window at 07:30" || return 1
    xdotool keydown --window "$first" Return
    desk_wait_no_alarm_window 10 || fail "Return did not close the 07:30 window" || return 1
    set_clock "2026-12-16 07:30:58"
    second=$(wait_window "Alarm - TONDORA" 15) || fail "no window for the 07:31 alarm with Return held" || return 1
    sleep 1.5
    [ "$(heard_alarm_windows)" = 1 ] || fail "the 07:31 window closed by itself with Return held" || return 1
    wait_text "Alarm - TONDORA" Second || return 1
    xdotool keyup Return

    xmessage -name tondora-e2e-other "another program" >/dev/null 2>&1 &
    other_pid=$!
    for _ in $(seq 1 50); do
        other=$(xdotool search --onlyvisible --classname '^tondora-e2e-other$' 2>/dev/null | head -n 1)
        [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] && xdotool windowactivate --sync "$other" >/dev/null 2>&1
    sleep 4
    xdotool key --window "$second" Return
    if ! desk_wait_no_alarm_window 10; then
        end_by_id "$other_pid"
        fail "a Return sent to the 07:31 window did not close it"
        return 1
    fi
    set_clock "2026-12-16 07:31:58"
    if ! wait_window "Alarm - TONDORA" 15 >/dev/null; then
        end_by_id "$other_pid"
        fail "no window for the 07:32 alarm after a Return sent with the keyboard elsewhere"
        return 1
    fi
    sleep 1.5
    end_by_id "$other_pid"
    [ "$(heard_alarm_windows)" = 1 ] || fail "the 07:32 window closed by itself" || return 1
    wait_text "Alarm - TONDORA" Third || return 1
    kill -0 "$app_pid" 2>/dev/null || fail "the clock ended"
}

case_held_key() {
    local run sock
    for run in 1 2 3 4 5; do
        desk_held_key_run "silent-$run" "" || { why="run $run without a sound server: $why"; return 1; }
        kill_app
    done
    for run in 1 2 3 4 5; do
        new_case "held-key-pulse-$run"
        sock="$case_dir/pulse-native"
        heard_pulse_start "$sock" || return 1
        desk_held_key_run "pulse-$run" "$sock"
        local status=$?
        kill_app
        heard_pulse_kill
        [ "$status" = 0 ] || { why="run $run with a sound server: $why"; return 1; }
    done
}

# desk_nested_display: a nested X server (Xephyr, which can change its size
# through RandR) with openbox on it, on the harness's display; sets
# desk_display, desk_xephyr_pid and desk_openbox_pid.
desk_display=""
desk_xephyr_pid=""
desk_openbox_pid=""
desk_nested_display() {
    local fifo="$case_dir/display"
    mkfifo "$fifo" || return 1
    Xephyr -displayfd 5 -screen 1280x1024 -resizeable -nolisten tcp 5>"$fifo" >"$case_dir/xephyr.log" 2>&1 &
    desk_xephyr_pid=$!
    read -r -t 20 desk_display <"$fifo" || fail "Xephyr did not start" || return 1
    DISPLAY=":$desk_display" openbox --sm-disable >"$case_dir/openbox.log" 2>&1 &
    desk_openbox_pid=$!
    for _ in $(seq 1 100); do
        DISPLAY=":$desk_display" xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && return 0
        sleep 0.1
    done
    fail "openbox did not manage the nested display"
}

desk_nested_stop() {
    [ -n "$desk_openbox_pid" ] && end_by_id "$desk_openbox_pid"
    [ -n "$desk_xephyr_pid" ] && end_by_id "$desk_xephyr_pid"
    desk_openbox_pid=""
    desk_xephyr_pid=""
}

# desk_frame_inside WINDOW W H: the window's frame lies within (0, 0)-(W, H).
desk_frame_inside() {
    local cx cy cw ch extents l r t b
    read -r cx cy cw ch < <(xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    desk_frame="$(( cx - l )),$(( cy - t )) to $(( cx + cw + r )),$(( cy + ch + b ))"
    (( cx - l >= 0 && cy - t >= 0 && cx + cw + r <= $2 && cy + ch + b <= $3 ))
}

# The screen shrinks under the window (a mode change through RandR): within
# two seconds the whole window is on the smaller screen.
desk_screen_shrinks_steps() {
    new_case screen-shrinks
    command -v Xephyr >/dev/null 2>&1 && command -v xrandr >/dev/null 2>&1 ||
        skip "no Xephyr or xrandr (Debian packages xserver-xephyr, x11-xserver-utils)" || return 77
    desk_nested_display || return 1
    printf '[POSITION]\nLeft=900\nTop=640\n' >"$conf"
    local win
    # (The caller puts the harness's display back.)
    export DISPLAY=":$desk_display"
    start_app "@2026-12-16 10:00:00"
    win=$(wait_window TONDORA 20) || fail "no main window on the nested display" || return 1
    sleep 1
    desk_frame_inside "$win" 1280 1024 || fail "the window is not on the screen at the start: $desk_frame" || return 1
    desk_frame_inside "$win" 800 600 && fail "the window stood inside 800x600 before the change: $desk_frame" && return 1
    xrandr -s 800x600 >/dev/null 2>&1 || fail "the nested display did not take 800x600" || return 1
    local t0=$SECONDS ok=""
    for _ in $(seq 1 20); do
        desk_frame_inside "$win" 800 600 && { ok=1; break; }
        sleep 0.1
    done
    [ -n "$ok" ] || fail "2 s after the screen shrank to 800x600 the window is at $desk_frame" || return 1
    close_by_escape "$win"
}
case_screen_shrinks() {
    local saved=$DISPLAY status
    desk_screen_shrinks_steps
    status=$?
    export DISPLAY=$saved
    kill_app
    desk_nested_stop
    return $status
}

# Clear exits: a display whose screen does not exist, a lock another program
# holds, a relative XDG_CONFIG_HOME.
case_clear_exits() {
    new_case clear-exits
    local status lines base=${DISPLAY%%.*}
    env -u LD_PRELOAD DISPLAY="$base.5" XDG_CONFIG_HOME="$cfg" timeout 20 "$BIN" >"$case_dir/out" 2>"$case_dir/err"
    status=$?
    lines=$(grep -c . "$case_dir/err")
    [ "$status" = 1 ] && [ "$lines" = 1 ] ||
        fail "DISPLAY=$base.5: exit $status with $lines lines on stderr: $(head -c 300 "$case_dir/err")" || return 1

    local lock="$cfg/W r e n f o l d/tondora.running" holder
    flock "$lock" sleep 60 &
    holder=$!
    sleep 0.3
    start_app "@2026-12-16 10:00:00"
    wait_exit 10 || { end_by_id "$holder"; fail "a start with the lock held elsewhere did not end"; return 1; }
    end_by_id "$holder"
    [ "$app_status" = 0 ] || fail "a start with the lock held elsewhere ended with $app_status" || return 1
    grep -q "another process holds the lock .*tondora.running" "$case_dir/app.log" ||
        fail "nothing on stderr about the held lock: $(head -c 300 "$case_dir/app.log")" || return 1

    # Relative XDG_CONFIG_HOME is ignored: two starts from two folders are one clock.
    mkdir -p "$case_dir/home" "$case_dir/work2"
    app_env=(HOME="$case_dir/home" XDG_CONFIG_HOME=relative-config)
    start_app "@2026-12-16 10:00:00"
    local first=$app_pid win
    win=$(wait_window TONDORA 20) || fail "no main window with a relative XDG_CONFIG_HOME" || return 1
    local saved_wd=$wd
    wd="$case_dir/work2"
    start_app "@2026-12-16 10:00:00"
    wd=$saved_wd
    wait_exit 10 || fail "a second start from another folder did not end" || return 1
    app_pid=$first
    [ "$(xdotool search --onlyvisible --name '^TONDORA$' | wc -l)" = 1 ] || fail "more than one clock" || return 1
    [ ! -e "$wd/relative-config" ] && [ ! -e "$case_dir/work2/relative-config" ] ||
        fail "settings made under the working folder" || return 1
    [ -e "$case_dir/home/.config/W r e n f o l d/tondora.running" ] || fail "no lock under ~/.config" || return 1
    close_by_escape "$win"
}

# desk_alpha_outside WINDOW: counts the pixels of a 32-bit window that are
# fully transparent and those that are opaque, from its xwd image: prints
# "DEPTH TRANSPARENT OPAQUE CORNER-ALPHA CENTRE-ALPHA".
desk_alpha_outside() {
    xwd -silent -id "$1" >"$case_dir/window.xwd" || return 1
    python3 - "$case_dir/window.xwd" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, depth, width, height = h[0], h[3], h[4], h[5]
byte_order, bpp, bpl, ncolors = h[7], h[11], h[12], h[19]
pixels = data[header_size + 12 * ncolors:]
def alpha(x, y):
    off = y * bpl + x * (bpp // 8)
    p = pixels[off:off + 4]
    value = struct.unpack("<I" if byte_order == 0 else ">I", p)[0]
    return value >> 24
clear = opaque = 0
for y in range(height):
    for x in range(width):
        a = alpha(x, y)
        clear += a == 0
        opaque += a == 255
print(depth, clear, opaque, alpha(2, 2), alpha(170, 170))
PY
}

# The round window is a 32-bit window: transparent round its disc, the disc
# opaque, and still shaped (clicks round the disc reach what lies below).
case_round_alpha() {
    new_case round-alpha
    printf '[POSITION]\nLeft=300\nTop=200\n[OPTION]\nRound=1\n' >"$conf"
    start_app "@2026-12-16 10:00:00"
    local win figures depth clear opaque corner centre
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    sleep 1
    figures=$(desk_alpha_outside "$win") || fail "no image of the window" || return 1
    read -r depth clear opaque corner centre <<<"$figures"
    [ "$depth" = 32 ] || fail "the round window has depth $depth, not 32" || return 1
    # 340 x 365 pixels, a disc of 245: about 47,000 of them round it.
    (( clear > 45000 && opaque > 45000 && corner == 0 && centre == 255 )) ||
        fail "alpha: $clear transparent, $opaque opaque, corner $corner, centre $centre" || return 1
    xwininfo -shape -id "$win" | grep -q 'Window shape extents: *245x245' ||
        fail "the round window lost its shape: $(xwininfo -shape -id "$win" | grep -i shape)" || return 1
    close_by_escape "$win"
}

run_case "an alarm window after a Return held or sent elsewhere still opens and stays, five runs with and without sound" case_held_key
run_case "the screen shrinks under the window: it is back on the screen within two seconds" case_screen_shrinks
run_case "clear exits: a missing screen, a lock held by another program, a relative XDG_CONFIG_HOME" case_clear_exits
run_case "the round window is a 32-bit window, transparent round its disc, and still shaped" case_round_alpha
# ---- ring until answered and Snooze: helpers, cases and their runs in one block ----

# answered_watch SOCKET: records the server's stream events from now on, in
# $case_dir/events; answered_unwatch ends the recording.
answered_watcher=""
answered_watch() {
    PULSE_SERVER="unix:$1" pactl subscribe >"$case_dir/events" 2>&1 &
    answered_watcher=$!
    sleep 0.5
}
answered_unwatch() {
    stop_helper answered_watcher
}

# answered_sounds: how many sounds (new playback streams) the server got so far.
answered_sounds() {
    grep -c "'new' on sink-input" "$case_dir/events"
}

# answered_wait_sounds N SECONDS: at least N sounds within that time.
answered_wait_sounds() {
    for _ in $(seq 1 $(( $2 * 10 ))); do
        [ "$(answered_sounds)" -ge "$1" ] && return 0
        sleep 0.1
    done
    fail "$(answered_sounds) sounds in $2 s, expected at least $1"
}

# answered_no_sound SECONDS: no new sound for that long (one already under
# way may end).
answered_no_sound() {
    local before
    before=$(answered_sounds)
    sleep "$1"
    [ "$(answered_sounds)" = "$before" ] || fail "$(( $(answered_sounds) - before )) more sounds in $1 s"
}

# answered_buttons: the names of the alarm window's push buttons, on one line.
answered_buttons() {
    local names=""
    for _ in $(seq 1 50); do
        names=$(a11y names "Alarm - TONDORA" "push button" | tr '\n' ' ')
        [ -n "$names" ] && break
        sleep 0.1
    done
    echo "${names% }"
}

# answered_key KEYS: the alarm window activated, then the keys pressed.
answered_key() {
    local win
    win=$(wait_window "Alarm - TONDORA" 5) || fail "no alarm window for $1" || return 1
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1
    xdotool key --clearmodifiers "$1"
}

# answered_start CONF_OPTION [START [FAKE_MONOTONIC]]: a private sound server,
# the settings with three daily alarms (07:30 First, 07:31 Second, 07:40 Third)
# and the option line, the clock started at START (07:29:57) and the server's
# events recorded. FAKE_MONOTONIC 1: the fake clock's moves are time that
# passes for the program's clocks of real time too (as over a suspend), not a
# setting of its wall clock (0, as given).
answered_start() {
    local sock="$case_dir/pulse-native"
    printf '%s[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=First\n[ALARM01]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Second\n[ALARM02]\nEnabled=1\nFreq=1\nHour=7\nMinute=40\nRem=Third\n' "$1" >"$conf"
    app_env=(PULSE_SERVER="unix:$sock")
    heard_pulse_start "$sock" || return 1
    answered_watch "$sock"
    set_clock "2026-12-16 ${2:-07:29:57}"
    start_app file "${3:-0}"
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
}

# Option off, as ever: one sound per alarm and one button, OK, in its window.
answered_off_steps() {
    new_case ring-off
    answered_start "" || return 1
    heard_wait_alarm_windows 1 15 || return 1
    wait_text "Alarm - TONDORA" First || return 1
    sleep 8
    [ "$(answered_sounds)" = 1 ] || fail "$(answered_sounds) sounds for one alarm, expected 1" || return 1
    [ "$(answered_buttons)" = OK ] || fail "the alarm window's buttons are '$(answered_buttons)', expected OK"
}

# Option on: the sound comes again while the window is open, stops at OK, and
# stops by itself five minutes on with the window left open.
answered_on_steps() {
    new_case ring-on
    answered_start $'[OPTION]\nRingUntilAnswered=1\n' || return 1
    heard_wait_alarm_windows 1 15 || return 1
    wait_text "Alarm - TONDORA" First || return 1
    [ "$(answered_buttons)" = "OK Snooze" ] ||
        fail "the alarm window's buttons are '$(answered_buttons)', expected OK and Snooze" || return 1
    answered_wait_sounds 3 20 || return 1
    echo "    $(answered_sounds) sounds while the window was open"
    answered_key Return || return 1
    wait_gone "Alarm - TONDORA" 5 || fail "Enter did not close the alarm window" || return 1
    answered_no_sound 6 || { why="after OK: $why"; return 1; }

    # Left open: five minutes later the sound has stopped and the window stays.
    set_clock "2026-12-16 07:30:58"
    heard_wait_alarm_windows 1 15 || return 1
    wait_text "Alarm - TONDORA" Second || return 1
    local before
    before=$(answered_sounds)
    answered_wait_sounds $(( before + 2 )) 15 || return 1
    set_clock "2026-12-16 07:36:10"
    sleep 5
    answered_no_sound 8 || { why="five minutes on: $why"; return 1; }
    [ "$(heard_alarm_windows)" = 1 ] || fail "the window did not stay after five minutes"
}

# Snooze by Alt+S: the window closes, the sound stops, and ten minutes later
# the alarm rings again with its window; the snoozed ring survives the clock
# closed over it and rings once at the next start; editing the alarm in the
# alarm dialog drops its snooze. The snooze is ten minutes of real time, so
# the fake clock's leaps are time passing for every clock of the program.
answered_snooze_steps() {
    new_case snooze
    answered_start $'[OPTION]\nRingUntilAnswered=1\n' 07:39:57 1 || return 1
    heard_wait_alarm_windows 1 15 && wait_text "Alarm - TONDORA" Third || return 1
    answered_key alt+s || return 1
    wait_gone "Alarm - TONDORA" 5 || fail "Alt+S did not close the alarm window" || return 1
    answered_no_sound 6 || { why="after Snooze: $why"; return 1; }
    [[ "$(ini_get ALARM02 Snooze)" == "2026-12-16 07:50:"* ]] ||
        fail "[ALARM02] Snooze is '$(ini_get ALARM02 Snooze)', expected ten minutes on" || return 1

    local before win
    set_clock "2026-12-16 07:49:50"
    heard_no_alarm_window 3 || { why="before the snooze was over: $why"; return 1; }
    before=$(answered_sounds)
    heard_wait_alarm_windows 1 20 || { why="ten minutes after Snooze: $why"; return 1; }
    wait_text "Alarm - TONDORA" Third && wait_text "Alarm - TONDORA" "Daily 07:40" || return 1
    answered_wait_sounds $(( before + 1 )) 5 || return 1

    # Snoozed again and the clock closed; started after the snoozed ring.
    answered_key alt+s || return 1
    wait_gone "Alarm - TONDORA" 5 || fail "Alt+S did not close the alarm window again" || return 1
    [[ "$(ini_get ALARM02 Snooze)" == "2026-12-16 08:00:"* ]] ||
        fail "[ALARM02] Snooze is '$(ini_get ALARM02 Snooze)' after the second Snooze" || return 1
    win=$(wait_window TONDORA 5) && close_by_escape "$win" || return 1
    set_clock "2026-12-16 08:01:00"
    start_app file 1
    wait_window TONDORA 20 >/dev/null || fail "no main window at 08:01" || return 1
    heard_wait_alarm_windows 1 5 || { why="the snoozed ring did not ring at the start: $why"; return 1; }
    wait_text "Alarm - TONDORA" Third || return 1
    sleep 2
    [ "$(heard_alarm_windows)" = 1 ] || fail "$(heard_alarm_windows) alarm windows at the start" || return 1
    [ -z "$(ini_get ALARM02 Snooze)" ] || fail "the snooze is still kept after it rang" || return 1

    # Snoozed once more, then the alarm moved to 07:45 in the alarm dialog:
    # nothing rings at the end of the snooze.
    answered_key alt+s || return 1
    wait_gone "Alarm - TONDORA" 5 || fail "Alt+S did not close the alarm window at 08:01" || return 1
    click_control TONDORA "menu item" Settings && click_control TONDORA "menu item" Alarm || return 1
    wait_window Alarm 10 >/dev/null || fail "the alarm dialog did not open" || return 1
    wait_text Alarm "Third, Daily 07:40, on" || return 1
    type_into Alarm "spin button" Minute 45 || return 1
    click_control Alarm "push button" "Enable This Alarm" || return 1
    wait_text Alarm "Third, Daily 07:45, on" || return 1
    click_control Alarm "push button" OK || return 1
    wait_gone Alarm 10 || fail "OK did not close the alarm dialog" || return 1
    [ -z "$(ini_get ALARM02 Snooze)" ] || fail "the edited alarm is still snoozed" || return 1
    set_clock "2026-12-16 08:11:30"
    heard_no_alarm_window 4 || { why="after the edited alarm's snooze: $why"; return 1; }
}

answered_case() {
    "$1"
    local status=$?
    answered_unwatch
    heard_pulse_kill
    kill_app
    return $status
}
case_ring_off() { answered_case answered_off_steps; }
case_ring_until_answered() { answered_case answered_on_steps; }
case_snooze() { answered_case answered_snooze_steps; }

# Orca with the option on: the ringing alarm's window is read with its
# reminder as it appears, and Tab from OK says the Snooze button.
answered_orca_steps() {
    local mark win
    set_clock "2026-12-17 07:29:50"
    start_app file 0
    key_start_clock 20 || return 1
    mark=$(orca_mark)
    set_clock "2026-12-17 07:29:57"
    orca_hears "$mark" 'Alarm - TONDORA' "the ringing alarm's window" || return 1
    orca_hears "$mark" '^Daily 07:30 Tea' "the ringing alarm's time line and reminder" || return 1
    win=$(wait_window "Alarm - TONDORA" 5) || fail "no alarm window" || return 1
    key_wait_focus "$win" 10 || fail "the alarm window did not get the keyboard" || return 1
    orca_key Tab '^Snooze push button' "the Snooze button" || return 1
    xdotool key --clearmodifiers space
    wait_gone "Alarm - TONDORA" 5 || fail "Space on Snooze did not close the window"
}
case_orca_snooze() {
    local tool
    for tool in orca speech-dispatcher espeak-ng; do
        command -v "$tool" >/dev/null 2>&1 ||
            skip "$tool is not installed (Debian packages orca, speech-dispatcher, espeak-ng)" || return
    done
    new_case orca-snooze
    printf '[OPTION]\nRingUntilAnswered=1\n[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=Tea\n' >"$conf"
    orca_start || skip "$why" || return
    answered_orca_steps
    local status=$?
    kill_app
    orca_stop
    return $status
}

run_case "option off: one sound per alarm, one button in its window" case_ring_off
run_case "ring until answered: the sound again while the window is open, not after OK, not after five minutes" case_ring_until_answered
run_case "Snooze: rings again ten minutes on, survives a restart, dropped when the alarm is edited" case_snooze
run_case "Orca reads the ringing alarm's window and says its Snooze button" case_orca_snooze

# ---- a ringing alarm's faults: helpers, cases and their runs in one block ----

# fault_start CONF START [FAKE_MONOTONIC [SERVER]]: the settings CONF, the
# clock started at START (a date(1) time in UTC) and its window found (sets
# fault_clock). SERVER "pulse": a private sound server whose events are
# recorded (see answered_watch); else none is up. FAKE_MONOTONIC as for
# start_app (1: the fake clock's leaps are time that passes).
fault_clock=""
fault_start() {
    local sock="$case_dir/pulse-native"
    printf '%s' "$1" >"$conf"
    app_env+=(PULSE_SERVER="unix:$sock")
    if [ "${4:-}" = pulse ]; then
        heard_pulse_start "$sock" || return 1
        answered_watch "$sock"
    fi
    set_clock "$2"
    start_app file "${3:-0}"
    fault_clock=$(wait_window TONDORA 20) || fail "no main window" || return 1
}

# fault_end: what a case started, ended.
fault_end() {
    answered_unwatch
    heard_pulse_kill
    kill_app
}

# fault_snooze_at SECTION: the snoozed ring's moment in [SECTION], in seconds
# since the epoch (empty when none is kept).
fault_snooze_at() {
    local stored
    stored=$(ini_get "$1" Snooze) && [ -n "$stored" ] && date -d "$stored" +%s
}

# fault_window_at: the fake clock's time, in seconds since the epoch, at which
# an alarm window shows (waited for up to 15 s); fails when none does.
fault_window_at() {
    wait_window "Alarm - TONDORA" 15 >/dev/null || return 1
    sleep_fake_now %s
}

# fault_near GOT WANT WHAT: GOT lies within two seconds after WANT.
fault_near() {
    [ -n "$1" ] && [ "$1" -ge "$2" ] && [ "$1" -le $(( $2 + 2 )) ] ||
        fail "$3 at $(date -d "@${1:-0}" +%T), expected $(date -d "@$2" +%T)"
}

# Escape held 0.8 s on the focused alarm window closes it; its repeats then
# reach the clock, which runs on: the next alarm rings. A deliberate Escape
# still quits.
case_fault_held_escape() {
    new_case fault-held-escape
    fault_start $'[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=First\n[ALARM01]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Second\n' \
        "2026-12-16 07:29:58" || return 1
    local win
    win=$(wait_window "Alarm - TONDORA" 15) || fail "no alarm window at 07:30" || return 1
    xdotool windowactivate --sync "$win" >/dev/null 2>&1
    key_wait_focus "$win" 10 || fail "the alarm window did not get the keyboard" || return 1
    xdotool keydown Escape
    sleep 0.8
    xdotool keyup Escape
    desk_wait_no_alarm_window 5 || fail "Escape did not close the alarm window" || return 1
    sleep 1
    kill -0 "$app_pid" 2>/dev/null || fail "the held Escape quit the clock" || return 1
    set_clock "2026-12-16 07:30:58"
    wait_window "Alarm - TONDORA" 15 >/dev/null || fail "the 07:31 alarm did not ring" || return 1
    wait_text "Alarm - TONDORA" Second || return 1
    answered_key Return || return 1
    desk_wait_no_alarm_window 5 || fail "Return did not close the 07:31 window" || return 1
    close_by_escape "$fault_clock"
}

# Minimised, the 07:31 alarm rings; Snooze is pressed 90 s later, the clock
# asleep meanwhile: the ring is kept for ten minutes after the press and
# rings then, not before.
fault_snooze_asleep_steps() {
    new_case fault-snooze-asleep
    fault_start $'[OPTION]\nRingUntilAnswered=1\n[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Tea\n' \
        "2026-12-16 07:30:50" 1 pulse || return 1
    sleep_minimise "$fault_clock" || return 1
    local win press rang
    win=$(wait_window "Alarm - TONDORA" 20) || fail "no alarm window at 07:31" || return 1
    answered_wait_sounds 1 5 || return 1
    # The window has the keyboard as it appears; activating it would bring
    # the clock back from its minimised state, awake.
    key_wait_focus "$win" 10 || fail "the alarm window did not take the keyboard" || return 1
    # The ring's blink over, the clock sleeps; 90 s later Snooze is pressed.
    sleep 3
    set_clock "2026-12-16 07:32:31"
    sleep 1
    press=$(sleep_fake_now %s)
    xdotool key --clearmodifiers alt+s
    wait_gone "Alarm - TONDORA" 5 || fail "Alt+S did not close the alarm window" || return 1
    fault_near "$(fault_snooze_at ALARM00)" $(( press + 600 )) "the snooze is kept for" || return 1
    # Shown again it ticks, and sees the fake clock's next leap.
    xdotool windowactivate "$fault_clock" >/dev/null 2>&1
    # Not before its time: the fake time the window shows at tells.
    set_clock "@$(( press + 590 ))"
    rang=$(fault_window_at) || fail "no alarm window ten minutes after the press" || return 1
    fault_near "$rang" $(( press + 600 )) "the snoozed alarm rang"
}
case_fault_snooze_asleep() { fault_snooze_asleep_steps; local status=$?; fault_end; return $status; }

# Europe/Berlin, Snooze at 02:55 CEST on 31 October 2027, the night the clocks
# go back: kept as 02:05 CET (+01:00), it rings ten minutes after the press.
fault_snooze_autumn_steps() {
    new_case fault-snooze-autumn
    app_env=(TZ=Europe/Berlin)
    # 02:54:55 CEST is 00:54:55 UTC.
    fault_start $'[OPTION]\nRingUntilAnswered=1\n[ALARM00]\nEnabled=1\nFreq=1\nHour=2\nMinute=55\nRem=Tea\n' \
        "2027-10-31 00:54:55" 1 || return 1
    wait_window "Alarm - TONDORA" 15 >/dev/null || fail "no alarm window at 02:55 CEST" || return 1
    local press rang stored
    press=$(sleep_fake_now %s)
    answered_key alt+s || return 1
    wait_gone "Alarm - TONDORA" 5 || fail "Alt+S did not close the alarm window" || return 1
    stored=$(ini_get ALARM00 Snooze)
    [[ "$stored" == "2027-10-31 02:05:"*" +01:00" ]] || fail "[ALARM00] Snooze is '$stored', expected 02:05 CET" || return 1
    fault_near "$(fault_snooze_at ALARM00)" $(( press + 600 )) "the snooze is kept for" || return 1
    # Not before its time: the fake time the window shows at tells.
    set_clock "@$(( press + 590 ))"
    rang=$(fault_window_at) || fail "no alarm window ten minutes after the press" || return 1
    fault_near "$rang" $(( press + 600 )) "the snoozed alarm rang"
}
case_fault_snooze_autumn() { fault_snooze_autumn_steps; local status=$?; fault_end; return $status; }

# "Wake up" rings; meanwhile its line becomes "Dentist" 09:30 in the alarm
# dialog. The still open "Wake up" window snoozes nothing: Alt+S leaves it
# open, nothing is kept, and nothing rings at 07:40.
fault_edited_window_steps() {
    new_case fault-edited-window
    fault_start $'[OPTION]\nRingUntilAnswered=1\n[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=Wake up\n' \
        "2026-12-16 07:29:57" 1 || return 1
    wait_window "Alarm - TONDORA" 15 >/dev/null || fail "no alarm window at 07:30" || return 1
    wait_text "Alarm - TONDORA" "Wake up" || return 1
    click_control TONDORA "menu item" Settings && click_control TONDORA "menu item" Alarm || return 1
    wait_window Alarm 10 >/dev/null || fail "the alarm dialog did not open" || return 1
    wait_text Alarm "Wake up, Daily 07:30, on" || return 1
    type_into Alarm "spin button" Hour 9 && type_into Alarm "spin button" Minute 30 || return 1
    type_into Alarm text "Reminder:" Dentist || return 1
    click_control Alarm "push button" "Enable This Alarm" || return 1
    wait_text Alarm "Dentist, Daily 09:30, on" || return 1
    click_control Alarm "push button" OK || return 1
    wait_gone Alarm 10 || fail "OK did not close the alarm dialog" || return 1
    expect_ini ALARM00 Rem Dentist || return 1
    wait_text "Alarm - TONDORA" "Wake up" || return 1
    answered_key alt+s || return 1
    sleep 1
    [ "$(heard_alarm_windows)" = 1 ] || fail "Alt+S closed the window of the edited alarm" || return 1
    [ -z "$(ini_get ALARM00 Snooze)" ] || fail "the edited alarm was snoozed" || return 1
    answered_key Return || return 1
    wait_gone "Alarm - TONDORA" 5 || fail "Return did not close the window" || return 1
    set_clock "2026-12-16 07:40:30"
    heard_no_alarm_window 5 || { why="at 07:40: $why"; return 1; }
}
case_fault_edited_window() { fault_edited_window_steps; local status=$?; fault_end; return $status; }

# The 07:30 window is left open past its five minutes; the 07:40 alarm rings;
# OK on its window ends the sound: the old window keeps nothing going.
fault_old_window_steps() {
    new_case fault-old-window
    fault_start $'[OPTION]\nRingUntilAnswered=1\n[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=First\n[ALARM02]\nEnabled=1\nFreq=1\nHour=7\nMinute=40\nRem=Third\n' \
        "2026-12-16 07:29:57" 0 pulse || return 1
    heard_wait_alarm_windows 1 15 && wait_text "Alarm - TONDORA" First || return 1
    answered_wait_sounds 2 15 || return 1
    set_clock "2026-12-16 07:39:57"
    heard_wait_alarm_windows 2 15 && wait_text "Alarm - TONDORA" Third || return 1
    local before newest
    before=$(answered_sounds)
    answered_wait_sounds $(( before + 2 )) 15 || { why="the 07:40 ring: $why"; return 1; }
    # The newer of the two windows (X hands out window ids in order).
    newest=$(xdotool search --onlyvisible --name '^Alarm - TONDORA$' 2>/dev/null | sort -n | tail -n 1)
    xdotool windowactivate --sync "$newest" >/dev/null 2>&1
    key_wait_focus "$newest" 10 || fail "the 07:40 window did not get the keyboard" || return 1
    xdotool key --clearmodifiers Return
    for _ in $(seq 1 50); do
        [ "$(heard_alarm_windows)" = 1 ] && break
        sleep 0.1
    done
    [ "$(heard_alarm_windows)" = 1 ] || fail "OK did not close the 07:40 window" || return 1
    wait_text "Alarm - TONDORA" First || return 1
    answered_no_sound 8 || { why="after OK on the 07:40 window: $why"; return 1; }
}
case_fault_old_window() { fault_old_window_steps; local status=$?; fault_end; return $status; }

run_case "a held Escape over the alarm window leaves the clock running; a deliberate one quits" case_fault_held_escape
run_case "Snooze pressed 90 s after a minimised ring rings ten minutes after the press" case_fault_snooze_asleep
run_case "Snooze across the autumn change (Europe/Berlin) rings ten minutes later" case_fault_snooze_autumn
run_case "an edited alarm's old window does not snooze (nor ring) the new alarm" case_fault_edited_window
run_case "OK on the newest window silences a ring whose older window is past its five minutes" case_fault_old_window

echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
