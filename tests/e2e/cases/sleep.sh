# sleep.sh - end-to-end cases: a clock nobody sees sleeps, woken only by what
# is due: minimised, with an alarm due, behind a screen saver.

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
    xdotool windowminimize --sync "$1" >/dev/null 2>&1
    wait_for --fail "the window did not minimise" 5 0.1 is_minimised "$1"
}

# sleep_fake_now FORMAT: the case's adjustable fake clock, formatted by date(1).
sleep_fake_now() {
    date -d "@$(( $(real_now) + $(cat "$case_dir/faketime") ))" +"$1"
}

# sleep_face_reads TEXT: the face's name begins with TEXT; sets name to it.
sleep_face_reads() {
    name=$(a11y about TONDORA label 2>/dev/null | head -n 1)
    [[ "$name" == "$1"* ]]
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
    wait_for 1 0.1 sleep_face_reads "$expected" || fail "restored, the face reads '$name', expected $expected" || return 1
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
    wait_for 60 0.05 grep -q "'new' on sink-input" "$events" && heard=$(env -u LD_PRELOAD date +%s.%N)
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
    wait_for --fail "the private session bus did not start" 5 0.1 sleep_bus_read_address
}

# sleep_bus_read_address: the private bus has printed its address; sets
# sleep_bus_address.
sleep_bus_read_address() {
    sleep_bus_address=$(head -n 1 "$case_dir/bus.address")
    [ -n "$sleep_bus_address" ]
}

# sleep_saver_start ACTIVE: a screen saver on the private bus, as GNOME's and
# KDE's serve it (tools/perf/fakelock.py: SIGUSR1 turns it on, SIGUSR2 off).
# Waits until it owns its name.
sleep_saver_start() {
    DBUS_SESSION_BUS_ADDRESS=$sleep_bus_address /usr/bin/python3 "$here/../../tools/perf/fakelock.py" freedesktop "$1" \
        >>"$case_dir/saver.log" 2>&1 &
    sleep_saver_pid=$!
    wait_for 5 0.1 sleep_saver_answers ||
        fail "the fake screen saver did not start: $(tail -n 3 "$case_dir/saver.log" | tr '\n' ' ')"
}

# sleep_saver_answers: the screen saver on the private bus answers.
sleep_saver_answers() {
    DBUS_SESSION_BUS_ADDRESS=$sleep_bus_address dbus-send --session --print-reply --dest=org.freedesktop.ScreenSaver \
        /org/freedesktop/ScreenSaver org.freedesktop.ScreenSaver.GetActive >/dev/null 2>&1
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

add_case "minimised with nothing due: no wake-up for 60 s; restored, the face is right at once" case_asleep_minimised
add_case "minimised: an alarm due at the next minute sounds within 2 s of it and opens its window" case_asleep_alarm
add_case "behind an active screen saver the clock sleeps; inactive, gone or no bus, it ticks" case_asleep_screen_saver
