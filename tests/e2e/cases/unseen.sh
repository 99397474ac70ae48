# unseen.sh - end-to-end cases: asleep wherever nobody sees the face on the
# desktops people run: GNOME's screen saver, logind's lock of the session,
# another workspace (by openbox, and by the window's properties alone as KWin
# and mutter leave them), and the alarm window on the user's workspace.

# unseen_system_bus_start: a private system bus of the case (a dbus-daemon with
# a system-bus configuration of its own); sets unseen_system_pid and
# unseen_system_address.
unseen_system_pid=""
unseen_system_address=""
unseen_system_bus_start() {
    cat >"$case_dir/system.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$case_dir/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="signal"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
EOF
    dbus-daemon --config-file="$case_dir/system.conf" --nofork --nopidfile --print-address=1 \
        >"$case_dir/system.address" 2>"$case_dir/system.log" &
    unseen_system_pid=$!
    wait_for 5 0.1 unseen_system_bus_address && return 0
    fail "the private system bus did not start: $(tail -n 2 "$case_dir/system.log" | tr '\n' ' ')"
}
unseen_system_bus_address() {
    unseen_system_address=$(head -n 1 "$case_dir/system.address")
    [ -n "$unseen_system_address" ]
}

# unseen_lock_start gnome|logind: the desktop's lock on a private bus
# (fakelock.py: SIGUSR1 locks, SIGUSR2 unlocks), unlocked; waits until it
# answers. GNOME's goes on the run's own session bus, where the clock also
# meets the screen readers' bus; logind's on the case's system bus. Sets
# unseen_lock_pid.
unseen_lock_pid=""
unseen_lock_start() {
    local bus=(--session --dest=org.gnome.ScreenSaver /org/gnome/ScreenSaver org.gnome.ScreenSaver.GetActive)
    local envs=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
    if [ "$1" = logind ]; then
        bus=(--system --dest=org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.login1.Manager.GetSessionByPID uint32:1)
        envs=(DBUS_SYSTEM_BUS_ADDRESS="$unseen_system_address")
    fi
    env "${envs[@]}" /usr/bin/python3 "$here/fakelock.py" "$1" >>"$case_dir/lock.log" 2>&1 &
    unseen_lock_pid=$!
    wait_for 5 0.1 env "${envs[@]}" dbus-send --print-reply --reply-timeout=1000 "${bus[@]}" >/dev/null 2>&1 &&
        return 0
    fail "the fake $1 lock did not start: $(tail -n 3 "$case_dir/lock.log" | tr '\n' ' ')"
}

# unseen_face_now: the face reads the case's fake time of now (hours and
# minutes) within a second.
unseen_face_now() {
    local expected name=""
    expected=$(sleep_fake_now %H:%M)
    wait_for 1 0.1 unseen_face_reads && return 0
    fail "the face reads '$name', expected $expected"
}

# unseen_face_reads: the face's name starts with $expected (sets $name).
unseen_face_reads() {
    name=$(a11y about TONDORA label 2>/dev/null | head -n 1)
    [[ "$name" == "$expected"* ]]
}

# unseen_wait_until HH:MM:SS: sleeps until the case's fake clock has passed
# that time of its day.
unseen_wait_until() {
    local left
    left=$(( $(date -d "2026-12-16 $1" +%s) - $(real_now) - $(cat "$case_dir/faketime") ))
    [ "$left" -gt 0 ] && sleep "$left"
    return 0
}

# unseen_heard_at HH:MM:SS SOCKET: the sound server gets the alarm's stream
# within 2 s after that fake time, and the alarm's window opens.
unseen_heard_at() {
    local events="$case_dir/events" heard="" watch minute delay
    PULSE_SERVER="unix:$2" stdbuf -oL pactl subscribe >"$events" 2>&1 &
    watch=$!
    wait_for 60 0.05 unseen_stream_seen "$events"
    end_by_id "$watch"
    [ -n "$heard" ] || fail "the alarm made no stream on the sound server" || return 1
    wait_window "Alarm - TONDORA" 5 >/dev/null || fail "no alarm window at $1" || return 1
    minute=$(( $(date -d "2026-12-16 $1" +%s) - $(cat "$case_dir/faketime") ))
    delay=$(awk -v h="$heard" -v m="$minute" 'BEGIN { printf "%d", (h - m) * 1000 }')
    [ "$delay" -ge 0 ] && [ "$delay" -le 2000 ] || fail "the sound came ${delay} ms after $1" || return 1
    echo "    the alarm's sound came $delay ms after its minute"
}

# unseen_stream_seen EVENTS: pactl's events show a new sink input; sets
# $heard to the real moment it was seen.
unseen_stream_seen() {
    grep -q "'new' on sink-input" "$1" || return 1
    heard=$(env -u LD_PRELOAD date +%s.%N)
}

# A desktop's lock as GNOME or logind tells it (KIND gnome: org.gnome.ScreenSaver
# beside an org.freedesktop.ScreenSaver that answers NotSupported, on the run's
# private session bus; logind: the session's LockedHint on a private system bus).
# Unlocked the clock ticks; locked, an alarm due sounds and opens its window on
# time, then the clock sleeps (at most one wake-up in 30 s); unlocked in a
# later minute, the face tells that minute at once and it ticks again.
unseen_lock_steps() {
    local kind=$1 sock win
    new_case "unseen-$kind"
    if ! command -v dbus-daemon >/dev/null 2>&1 || ! /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null; then
        skip "dbus-daemon or python3-dbus is not installed"
        return
    fi
    sock="$case_dir/pulse-native"
    printf '[ALARM00]\nEnabled=1\nFreq=1\nHour=10\nMinute=1\nRem=Tea\n' >"$conf"
    heard_pulse_start "$sock" || return 1
    app_env=(PULSE_SERVER="unix:$sock")
    if [ "$kind" != gnome ]; then
        unseen_system_bus_start || return 1
        app_env+=(DBUS_SYSTEM_BUS_ADDRESS="$unseen_system_address")
    fi
    unseen_lock_start "$kind" || return 1
    set_clock "2026-12-16 10:00:50"
    start_app file 0
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    face_about >/dev/null || fail "the face is not in the accessibility tree" || return 1
    sleep_ticking 3 || { why="unlocked: $why"; return 1; }
    kill -USR1 "$unseen_lock_pid"
    unseen_heard_at 10:01:00 "$sock" || { why="locked: $why"; return 1; }
    # The ring runs down, and the clock sleeps again.
    sleep 4
    sleep_quiet 30 1 || { why="locked after the ring: $why"; return 1; }
    unseen_wait_until 10:02:01
    kill -USR2 "$unseen_lock_pid"
    unseen_face_now || { why="unlocked: $why"; return 1; }
    sleep_ticking 3 || { why="unlocked: $why"; return 1; }
    close_by_escape "$win"
}
unseen_lock_case() {
    unseen_lock_steps "$1"
    local status=$?
    stop_helper unseen_lock_pid
    stop_helper unseen_system_pid
    heard_pulse_kill
    return $status
}
case_unseen_gnome_lock() { unseen_lock_case gnome; }
case_unseen_logind_lock() { unseen_lock_case logind; }

# unseen_desktop_now N: openbox shows workspace N (counted from 0).
unseen_desktop_now() {
    xdotool set_desktop "$1"
    wait_for 5 0.1 unseen_on_desktop "$1" && return 0
    fail "openbox did not switch to workspace $1"
}

unseen_on_desktop() {
    [ "$(xdotool get_desktop)" = "$1" ]
}

# The clock on a workspace openbox does not show sleeps (at most one wake-up
# in 30 s); back on its workspace its face tells the minute of now at once and
# it ticks again.
case_unseen_other_workspace() {
    new_case unseen-workspace
    set_clock "2026-12-16 10:00:25"
    start_app file 0
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    face_about >/dev/null || fail "the face is not in the accessibility tree" || return 1
    sleep_ticking 3 || return 1
    unseen_desktop_now 1 || return 1
    sleep 2
    sleep_quiet 30 1 || { why="on another workspace: $why"; unseen_desktop_now 0; return 1; }
    unseen_desktop_now 0 || return 1
    unseen_face_now || { why="back on its workspace: $why"; return 1; }
    sleep_ticking 3 || { why="back on its workspace: $why"; return 1; }
    close_by_escape "$win"
}

# unseen_bare_prop WINDOW|-root NAME VALUE: sets a 32-bit property by hand on
# the case's bare X server, as a window manager would.
unseen_bare_display=""
unseen_bare_prop() {
    local target=(-id "$1")
    [ "$1" = -root ] && target=(-root)
    DISPLAY=":$unseen_bare_display" xprop "${target[@]}" -f "$2" 32c -set "$2" "$3"
}

# Where the window manager keeps the windows of other workspaces mapped (KWin
# and mutter do), only their properties tell; here set by hand on a bare X
# server without a window manager: the root's _NET_CURRENT_DESKTOP moved off
# the window's _NET_WM_DESKTOP, or the window's WM_STATE made Iconic (as mutter
# leaves it), and the clock, still mapped and exposed, sleeps; set back, it
# ticks with the face of now. A window on all workspaces stays awake.
unseen_xvfb_pid=""
unseen_bare_steps() {
    new_case unseen-bare
    local fifo="$case_dir/display" win=""
    mkfifo "$fifo" || return 1
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$fifo" >"$case_dir/xvfb.log" 2>&1 &
    unseen_xvfb_pid=$!
    read -r -t 20 unseen_bare_display <"$fifo" || fail "Xvfb did not start" || return 1
    unseen_bare_prop -root _NET_CURRENT_DESKTOP 0
    app_env=(DISPLAY=":$unseen_bare_display")
    set_clock "2026-12-16 10:00:20"
    start_app file 0
    wait_for --pid "$app_pid" 20 0.1 unseen_bare_window
    [ -n "$win" ] || fail "no main window on the bare X server" || return 1
    unseen_bare_prop "$win" _NET_WM_DESKTOP 0
    face_about >/dev/null || fail "the face is not in the accessibility tree" || return 1
    sleep_ticking 3 || { why="on its workspace: $why"; return 1; }
    unseen_bare_prop -root _NET_CURRENT_DESKTOP 1
    sleep 1
    sleep_quiet 30 1 || { why="on another workspace: $why"; return 1; }
    unseen_bare_prop -root _NET_CURRENT_DESKTOP 0
    unseen_face_now || { why="back on its workspace: $why"; return 1; }
    sleep_ticking 3 || { why="back on its workspace: $why"; return 1; }
    unseen_bare_prop "$win" _NET_WM_DESKTOP 4294967295
    unseen_bare_prop -root _NET_CURRENT_DESKTOP 2
    sleep_ticking 3 || { why="on all workspaces: $why"; return 1; }
    unseen_bare_prop "$win" WM_STATE 3
    sleep 1
    sleep_quiet 10 1 || { why="iconic: $why"; return 1; }
    unseen_bare_prop "$win" WM_STATE 1
    sleep_ticking 3 || { why="normal again: $why"; return 1; }
}
# unseen_bare_window: the clock's window shows on the bare X server (sets $win).
unseen_bare_window() {
    win=$(DISPLAY=":$unseen_bare_display" xdotool search --onlyvisible --name '^TONDORA$' 2>/dev/null | head -n 1)
    [ -n "$win" ]
}
case_unseen_bare_properties() {
    unseen_bare_steps
    local status=$?
    kill_app
    stop_helper unseen_xvfb_pid
    return $status
}

# The clock on workspace 1, the user on workspace 2 when an alarm rings: its
# window opens on the user's workspace, viewable and kept above; Escape closes
# it and the clock runs on.
case_unseen_alarm_on_current_workspace() {
    new_case unseen-alarm-workspace
    printf '[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Tea\n' >"$conf"
    set_clock "2026-12-16 07:30:45"
    start_app file 0
    local win alarm desktop state
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    unseen_desktop_now 1 || return 1
    alarm=$(wait_window "Alarm - TONDORA" 25) || { unseen_desktop_now 0; fail "no alarm window on the user's workspace"; return 1; }
    desktop=$(xprop -id "$alarm" _NET_WM_DESKTOP | sed -n 's/.*= *//p')
    state=$(xprop -id "$alarm" _NET_WM_STATE)
    [ "$(xdotool get_desktop)" = 1 ] || fail "the alarm took the user to workspace $(xdotool get_desktop)" || return 1
    [ "$desktop" = 1 ] || [ "$desktop" = 4294967295 ] || fail "the alarm window is on workspace $desktop" || return 1
    [[ "$state" == *_NET_WM_STATE_ABOVE* ]] || fail "the alarm window is not kept above: $state" || return 1
    press_escape "$alarm"
    wait_gone "Alarm - TONDORA" 5 || fail "Escape did not close the alarm window" || return 1
    kill -0 "$app_pid" 2>/dev/null || fail "the clock ended" || return 1
    unseen_desktop_now 0 || return 1
    close_by_escape "$win"
}

add_case "GNOME's lock (org.gnome.ScreenSaver): asleep locked, the alarm on time, the face of now unlocked" case_unseen_gnome_lock
add_case "logind's LockedHint on the system bus: asleep locked, the alarm on time, the face of now unlocked" case_unseen_logind_lock
add_case "on a workspace openbox does not show: asleep; back on its own, the face of now" case_unseen_other_workspace
add_case "another workspace or iconic by the window's properties alone (bare X server): asleep; back, ticking" case_unseen_bare_properties
add_case "the user on workspace 2 when the clock's alarm rings: its window opens there, above" case_unseen_alarm_on_current_workspace

