# lib.sh - the helpers the end-to-end cases share, sourced by run-e2e.sh:
# a case's folders and fake clock, the program started and ended, the
# settings file, windows, pixels, the accessibility tree, a private sound
# server.

# a11y texts|point ...: reads the accessibility tree (see a11y.py).
a11y() {
    timeout 20 /usr/bin/python3 "$here/a11y.py" "$@"
}

# ---- waiting ---------------------------------------------------------------

# wait_for [--pid PID] [--fail TEXT] SECONDS INTERVAL COMMAND [ARGS...]: runs
# COMMAND every INTERVAL seconds until it succeeds, at most SECONDS / INTERVAL
# times (on a busy machine the checks' own time makes the wait longer, never
# shorter). COMMAND runs in this shell, so a function can leave what it saw in
# its caller's variables. Gives up at once when process PID (if not empty) has
# ended. Giving up returns 1; with --fail, TEXT "within SECONDS s" is then the
# case's reason.
wait_for() {
    local _pid="" _fail=""
    while :; do
        case $1 in
            --pid) _pid=$2 ;;
            --fail) _fail=$2 ;;
            *) break ;;
        esac
        shift 2
    done
    local _seconds=$1 _interval=$2 _tries
    _tries=$(( ($(seconds_ms "$_seconds") + $(seconds_ms "$_interval") - 1) / $(seconds_ms "$_interval") ))
    shift 2
    while (( _tries-- > 0 )); do
        "$@" && return 0
        [ -n "$_pid" ] && ! kill -0 "$_pid" 2>/dev/null && break
        sleep "$_interval"
    done
    [ -z "$_fail" ] || why="$_fail within $_seconds s"
    return 1
}

# seconds_ms SECONDS: prints the milliseconds of SECONDS, such as 0.05 or 20.
seconds_ms() {
    local whole=${1%%.*} fraction=000
    [[ $1 == *.* ]] && fraction=${1#*.}000
    echo $(( 10#${whole:-0} * 1000 + 10#${fraction:0:3} ))
}

# process_gone PID: the process has ended.
process_gone() {
    ! kill -0 "$1" 2>/dev/null
}

# count_at_least N COMMAND [ARGS...]: the number COMMAND prints is N or more.
count_at_least() {
    [ "$("${@:2}")" -ge "$1" ]
}

# ---- a case: its folders, its fake clock, the program started and ended ----

case_dir=""
# Changes to the program's environment for start_app, as arguments of env(1),
# a command the program runs under (setpriv), with its arguments, and the
# program's own arguments.
app_env=()
app_wrap=()
app_args=()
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
    app_args=()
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
        exec env "${app_env[@]}" "${app_wrap[@]}" "$BIN" "${app_args[@]}"
    ) >"$case_dir/app.log" 2>&1 &
    app_pid=$!
}

# visible_window NAME: prints the id of a visible window whose title is exactly
# NAME, when one shows.
visible_window() {
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && echo "$id"
}

# no_visible_window NAME: no visible window has the title NAME.
no_visible_window() {
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]
}

# wait_window NAME SECONDS: prints the id of a visible window whose title is
# exactly NAME once it shows up (gives up when the program has ended).
wait_window() {
    wait_for --pid "$app_pid" "$2" 0.1 visible_window "$1"
}

# wait_gone NAME SECONDS: succeeds once no visible window has the title NAME.
wait_gone() {
    wait_for "$2" 0.1 no_visible_window "$1"
}

# wait_exit SECONDS: waits for the program to end; sets app_status.
app_status=""
wait_exit() {
    if wait_for "$1" 0.1 process_gone "$app_pid"; then
        wait "$app_pid"
        app_status=$?
        app_pid=""
        return 0
    fi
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

# ---- the settings file ---------------------------------------------------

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

# ---- windows, screenshots and pixels ------------------------------------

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

# frame_at WINDOW X Y: the window's frame is at (X, Y); sets fx and fy to
# where it is.
frame_at() {
    read -r fx fy < <(frame_origin "$1")
    [ "$fx $fy" = "$2 $3" ]
}

# wait_frame_at WINDOW X Y: the window's frame settles at (X, Y).
wait_frame_at() {
    local fx fy
    wait_for 5 0.1 frame_at "$@" || fail "window frame at ($fx, $fy), expected ($2, $3)"
}

# is_minimised WINDOW: the window manager marks the window hidden (minimised).
is_minimised() {
    [[ "$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)" == *_NET_WM_STATE_HIDDEN* ]]
}

# not_minimised WINDOW: the window manager does not mark the window hidden.
not_minimised() {
    ! is_minimised "$1"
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

# ---- controls read and used through the accessibility tree --------------

# find_control TITLE ROLE WHICH: prints "X Y", the screen centre of a control
# of a window, once the accessibility tree shows it (see a11y.py point).
find_control() {
    wait_for 5 0.1 a11y point "$@"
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

# shows_text TITLE TEXT: a label, list line or field of the window reads
# exactly TEXT; sets seen to every text the window shows.
shows_text() {
    seen=$(a11y texts "$1")
    grep -Fxq -- "$2" <<<"$seen"
}

# wait_text TITLE TEXT: waits until a label, list line or field of the window
# reads exactly TEXT.
wait_text() {
    local seen=""
    wait_for 5 0.1 shows_text "$1" "$2" ||
        fail "\"$1\" does not show \"$2\" (it shows: $(echo "$seen" | sort -u | tr '\n' '|'))"
}

# ---- a case that cannot run here ------------------------------------------

# skip REASON: the case cannot run here (its function returns this status).
skip() {
    why="$*"
    return 77
}

# ---- the clock with the keyboard, its alarms, its face --------------------

# has_focus WINDOW: the window has the keyboard focus.
has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# key_wait_focus WINDOW SECONDS: the window has the keyboard focus.
key_wait_focus() {
    wait_for "$2" 0.1 has_focus "$1"
}

# key_start_clock SECONDS: the clock is up and has the keyboard; sets clock_win.
clock_win=""
key_start_clock() {
    clock_win=$(wait_window TONDORA "$1") || fail "no main window" || return 1
    xdotool windowactivate --sync "$clock_win" >/dev/null 2>&1
    key_wait_focus "$clock_win" 10 || fail "the clock never got the keyboard"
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

# face_about: the clock face's name and description, one a line, once the
# accessibility tree shows the face.
face_about() {
    wait_for 5 0.1 a11y about TONDORA label
}

# ---- a private sound server, and the alarm windows it rings with ----------

# heard_pulse_start SOCKET: a private PulseAudio server with a null sink on
# that socket, as a desktop's would be; sets heard_pulse_pid once it answers.
heard_pulse_pid=""
heard_pulse_start() {
    rm -f "$1"
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --log-level=error \
        --load=module-null-sink --load="module-native-protocol-unix socket=$1 auth-anonymous=1" \
        >>"$case_dir/pulse.log" 2>&1 &
    heard_pulse_pid=$!
    wait_for --pid "$heard_pulse_pid" 10 0.1 heard_pulse_answers "$1" ||
        fail "the PulseAudio server did not start: $(tail -n 3 "$case_dir/pulse.log" | tr '\n' ' ')"
}

# heard_pulse_answers SOCKET: the sound server on that socket answers.
heard_pulse_answers() {
    PULSE_SERVER="unix:$1" pactl info >/dev/null 2>&1
}

# heard_pulse_kill: the server gone at once, as a crash leaves it.
heard_pulse_kill() {
    if [ -n "$heard_pulse_pid" ]; then
        kill -KILL "$heard_pulse_pid" 2>/dev/null
        wait "$heard_pulse_pid" 2>/dev/null
        heard_pulse_pid=""
    fi
}

# heard_alarm_windows: how many "Alarm - TONDORA" windows show.
heard_alarm_windows() {
    xdotool search --onlyvisible --name '^Alarm - TONDORA$' 2>/dev/null | wc -l
}

# heard_wait_alarm_windows N SECONDS: N alarm windows show.
heard_wait_alarm_windows() {
    wait_for "$2" 0.1 count_at_least "$1" heard_alarm_windows ||
        fail "$(heard_alarm_windows) alarm windows, expected $1"
}

# heard_no_alarm_window SECONDS: no alarm window shows for that long (looked
# for as often as a wait for one would).
heard_no_alarm_window() {
    ! wait_for "$1" 0.1 count_at_least 1 heard_alarm_windows || fail "an alarm window opened"
}
