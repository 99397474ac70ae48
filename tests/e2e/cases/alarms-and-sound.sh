# alarms-and-sound.sh - end-to-end cases: an alarm set in its dialog and an
# hourly chime ring on time; an alarm is heard after the sound server
# restarts or comes up late; the wake-up timer follows the next alarm;
# alarms missed while the clock was closed ring once.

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

# heard_streams SOCKET: the playback streams on the server, one line each.
heard_streams() {
    PULSE_SERVER="unix:$1" pactl list short sink-inputs 2>/dev/null
}

# heard_playing SOCKET: the server on SOCKET plays a stream.
heard_playing() {
    [ -n "$(heard_streams "$1")" ]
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
    wait_for 5 0.1 grep -q "'remove' on sink-input" "$events"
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
    wait_for --fail "the first alarm made no stream" 1.5 0.05 heard_playing "$sock" || return 1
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

# heard_wake_armed PID: the process holds an alarm timer that has time left.
heard_wake_armed() {
    local left
    left=$(heard_wake_left "$1")
    [ -n "$left" ] && [ "$left" != 0 ]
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

# heard_wake_alarm: the settings hold a daily alarm at the minute after next,
# in UTC (between one and two minutes away); sets at to that minute, h and m.
heard_wake_alarm() {
    at=$(( ($(real_now) / 60 + 2) * 60 ))
    h=$(date -u -d "@$at" +%-H)
    m=$(date -u -d "@$at" +%-M)
    printf '[ALARM05]\nEnabled=1\nFreq=1\nHour=%d\nMinute=%d\nRem=Wake\n' "$h" "$m" >"$conf"
}

case_wake_timer() {
    [ "$(id -u)" = 0 ] && heard_has_wake_cap || skip "not root, or no CAP_WAKE_ALARM here" || return
    new_case wake
    local at h m win
    heard_wake_alarm
    start_app real
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    wait_for 3 0.1 heard_wake_armed "$app_pid"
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
    close_by_escape "$win"
}

case_wake_timer_without_capability() {
    local at h m win
    if [ "$(id -u)" = 0 ]; then
        command -v setpriv >/dev/null 2>&1 ||
            skip "no setpriv to run the clock as nobody (Debian package util-linux)" || return
        new_case wake-nobody
        heard_wake_alarm
        mkdir -m 700 "$case_dir/runtime"
        chown -R nobody:nogroup "$case_dir"
        chmod o+x "$top"
        # Nothing of root's session (its bus, its accessibility bridge) either.
        app_env=(-u DBUS_SESSION_BUS_ADDRESS -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON
                 HOME="$case_dir" XDG_RUNTIME_DIR="$case_dir/runtime")
        app_wrap=(setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all)
    else
        ! heard_has_wake_cap || skip "this user holds CAP_WAKE_ALARM" || return
        new_case wake-user
        heard_wake_alarm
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

add_case "daily alarm set in the alarm dialog: \"Alarm - TONDORA\" shows it at its minute" case_daily_alarm
add_case "hourly chime: \"Chime - TONDORA\" opens and closes itself after 60 s" case_hourly_chime
add_case "the sound server killed during a ring, or up only after it: the next alarm is heard" case_sound_server
add_case "the wake-up timer: armed for the next alarm's minute where the clock may (as root), moved by OK in the alarm dialog" case_wake_timer
add_case "the wake-up timer: silent where the clock may not (without CAP_WAKE_ALARM), not a word said" case_wake_timer_without_capability
add_case "alarms missed while the clock was closed ring once at the start, never twice" case_missed_alarms
