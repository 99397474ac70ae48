# timer.sh - end-to-end cases: the timer. Ctrl+T, "10", Enter: the face counts
# down and it rings at its second, awake and minimised asleep; closed over it,
# the clock rings it once at the next start; "tondora --timer" hands it to the
# running clock and refuses a length that is none; the wake-up timer follows
# it; Orca reads its dialog, what Start did and its time left on the face.

# timer_real_ms: the real clock, in milliseconds since the epoch.
timer_real_ms() {
    env -u LD_PRELOAD date +%s%3N
}

# timer_fake_ms: the case's adjustable fake clock (set_clock), in
# milliseconds since the epoch (the real clock where the case set none).
timer_fake_ms() {
    local offset=0
    [ -s "$case_dir/faketime" ] && offset=$(cat "$case_dir/faketime")
    echo $(( $(timer_real_ms) + offset * 1000 ))
}

# timer_epoch TEXT: seconds since the epoch of a stored moment
# ("2026-12-16 07:40:00 +00:00").
timer_epoch() {
    date -d "$1" +%s
}

# timer_left: the seconds left on the timer, as the face's label tells a
# screen reader ("Timer: 9 minutes 41 seconds left"); fails while none runs.
timer_left() {
    a11y labels TONDORA label 2>/dev/null | awk '
        /^Timer: .* left$/ {
            n = 0
            for (i = 2; i < NF; i += 2) {
                if ($(i + 1) ~ /^hour/) n += $i * 3600
                else if ($(i + 1) ~ /^minute/) n += $i * 60
                else n += $i
            }
            print n
            found = 1
            exit
        }
        END { exit !found }'
}

# timer_left_reads_at_most N: the timer runs with at most N seconds left;
# sets left.
timer_left_reads_at_most() {
    left=$(timer_left) && [ "$left" -le "$1" ]
}

# timer_line WINDOW: the pixels of the clock's upper indicator line (the
# timer's time left) as one fingerprint; fails when the line is all black.
timer_line() {
    local shot="$case_dir/line.png" ox oy
    read -r ox oy < <(face_origin "$1") || return 1
    screenshot "$shot" || return 1
    [ "$(count_colour "$shot" $(( ox + 286 )) $(( oy + 42 )) 49 12 ffffff)" -gt 0 ] || return 1
    convert "$shot" -crop "49x12+$(( ox + 286 ))+$(( oy + 42 ))" +repage -depth 8 txt:- | md5sum
}

# timer_dialog_keys: Ctrl+T on the clock, "10" into the minutes field that has
# the keyboard, Enter. Sets press to the fake clock's milliseconds just
# before Enter.
timer_dialog_keys() {
    local dialog
    xdotool key --clearmodifiers ctrl+t
    dialog=$(wait_window Timer 10) || fail "Ctrl+T opened no timer dialog" || return 1
    key_wait_focus "$dialog" 10 || fail "the timer dialog did not get the keyboard" || return 1
    xdotool type --delay 30 10
    press=$(timer_fake_ms)
    xdotool key --clearmodifiers Return
    wait_gone Timer 10 || fail "Enter did not start the timer" || return 1
}

# timer_kept_end: the running timer's end as the settings file keeps it, in
# seconds since the epoch, in end. (The file is written just after the
# dialog or the request that started the timer is done.)
timer_kept_end() {
    local kept
    kept=$(ini_get COUNTDOWN End)
    [ -n "$kept" ] && end=$(timer_epoch "$kept")
}

# timer_expect_rang_at_end: the pass that rang (TIMER/LastRun, kept by the
# ring) ran in the second the timer ended in (COUNTDOWN/End before it rang,
# given as seconds since the epoch), and the timer is kept as over.
timer_expect_rang_at_end() {
    local rang
    wait_for 5 0.1 test -z "$(ini_get COUNTDOWN End)" || fail "the rung timer is still kept: $(ini_get COUNTDOWN End)" || return 1
    rang=$(timer_epoch "$(ini_get TIMER LastRun)")
    [ "$rang" = "$1" ] || fail "it rang at $(date -u -d "@$rang" +%T), its end was $(date -u -d "@$1" +%T)"
}

# timer_window_shows REMINDER LENGTH: the timer's window is up with its
# reminder and its length ("Timer 10:00").
timer_window_shows() {
    wait_window "Timer - TONDORA" 10 >/dev/null || fail "no \"Timer - TONDORA\" window" || return 1
    wait_text "Timer - TONDORA" "Timer $2" && wait_text "Timer - TONDORA" "$1"
}

timer_pulse_watch=""
# timer_watch_sound SOCKET: records the sound server's events (see
# timer_heard).
timer_watch_sound() {
    PULSE_SERVER="unix:$1" stdbuf -oL pactl subscribe >"$case_dir/events" 2>&1 &
    timer_pulse_watch=$!
    sleep 0.5
}

# timer_heard SECONDS: a stream came up on the sound server within that many
# seconds; sets heard to the fake clock's milliseconds then.
timer_heard() {
    heard=""
    wait_for "$1" 0.05 grep -q "'new' on sink-input" "$case_dir/events" && heard=$(timer_fake_ms)
    [ -n "$heard" ] || fail "the timer made no sound on the sound server"
}

timer_end_case() {
    stop_helper timer_pulse_watch
    heard_pulse_kill
    kill_app
}

# Ctrl+T, "10", Enter: the face counts down under the alarm icon (drawn, and
# said to a screen reader), and 10:00 after Enter, within a second, the alarm's
# sound plays and the window shows the reminder; the pass that rang it ran in
# its second.
timer_keys_steps() {
    new_case timer-keys
    local sock="$case_dir/pulse-native" press heard left first second end
    app_env=(PULSE_SERVER="unix:$sock")
    heard_pulse_start "$sock" || return 1
    set_clock "2026-12-16 07:30:00"
    # The fake clock's leaps are time that passes.
    start_app file 1
    key_start_clock 20 || return 1
    timer_dialog_keys || return 1
    wait_for 5 0.1 timer_left_reads_at_most 600 || fail "the face tells of no timer" || return 1
    [ "$left" -ge 598 ] || fail "the timer started with $left s left" || return 1
    first=$(timer_line "$clock_win") || fail "no time left under the alarm icon" || return 1
    sleep 2.2
    wait_for 5 0.1 timer_left_reads_at_most $(( left - 2 )) || fail "the time left stands at $left s" || return 1
    second=$(timer_line "$clock_win") || fail "the time left went from under the alarm icon" || return 1
    [ "$first" != "$second" ] || fail "the time left under the alarm icon did not count down" || return 1
    wait_for 5 0.1 timer_kept_end || fail "the timer is not kept in the settings file" || return 1

    timer_watch_sound "$sock"
    set_clock "@$(( press / 1000 + 590 ))"
    timer_heard 20 || return 1
    local delay=$(( heard - press ))
    [ "$delay" -ge 599000 ] && [ "$delay" -le 601000 ] ||
        fail "the sound came $delay ms after Enter, not 10:00" || return 1
    echo "    the sound came $delay ms after Enter"
    timer_window_shows Timer 10:00 || return 1
    timer_expect_rang_at_end "$end"
}
case_timer_keys() { timer_keys_steps; local status=$?; timer_end_case; return $status; }

# The same with the clock minimised, asleep until the timer's second: a fake
# clock ten times as fast, so that ten minutes pass in one; meanwhile the clock
# wakes at most once besides the ring's.
timer_asleep_steps() {
    new_case timer-asleep
    local sock="$case_dir/pulse-native" press end
    app_env=(PULSE_SERVER="unix:$sock")
    heard_pulse_start "$sock" || return 1
    start_app "@2026-12-16 07:30:00 x10"
    key_start_clock 20 || return 1
    timer_dialog_keys || return 1
    wait_for 5 0.1 timer_kept_end || fail "the timer is not kept in the settings file" || return 1
    sleep_minimise "$clock_win" || return 1
    timer_watch_sound "$sock"
    # What the window manager and the accessibility registry say about the
    # minimising is answered first; then 400 of the timer's 600 s pass.
    sleep 2
    sleep_quiet 40 1 || { why="asleep before the timer's end: $why"; return 1; }
    wait_for 60 0.1 grep -q "'new' on sink-input" "$case_dir/events" || fail "the timer made no sound" || return 1
    timer_window_shows Timer 10:00 || return 1
    timer_expect_rang_at_end "$end"
}
case_timer_asleep() { timer_asleep_steps; local status=$?; timer_end_case; return $status; }

# Started by "tondora --timer 10m Tea" (it prints when it rings and runs the
# clock), closed at 4:00 left, started again after its end: it rings once, at
# the start, and not again at the start after that.
timer_closed_steps() {
    new_case timer-closed
    local win left
    set_clock "2026-12-16 07:30:00"
    app_args=(--timer 10m Tea)
    start_app file 1
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    grep -Eq '^tondora: timer "Tea" rings at 07:40:0[01]$' "$case_dir/app.log" ||
        fail "the start printed: $(head -n 3 "$case_dir/app.log" | tr '\n' '|')" || return 1
    set_clock "2026-12-16 07:36:00"
    wait_for 5 0.1 timer_left_reads_at_most 241 || fail "no 4:00 left at 07:36" || return 1
    close_by_escape "$win" || return 1
    [[ "$(ini_get COUNTDOWN End)" == "2026-12-16 07:40:0"[01]" +00:00" ]] ||
        fail "closed, the clock kept End '$(ini_get COUNTDOWN End)'" || return 1

    app_args=()
    set_clock "2026-12-16 07:45:00"
    start_app file 1
    wait_window TONDORA 20 >/dev/null || fail "no main window at 07:45" || return 1
    timer_window_shows Tea 10:00 || return 1
    sleep 2
    [ "$(xdotool search --onlyvisible --name '^Timer - TONDORA$' | wc -l)" = 1 ] || fail "it rang more than once" || return 1
    kill_app

    set_clock "2026-12-16 07:46:00"
    start_app file 1
    wait_window TONDORA 20 >/dev/null || fail "no main window at 07:46" || return 1
    ! wait_for 3 0.1 visible_window "Timer - TONDORA" || fail "it rang again at the next start"
}
case_timer_closed() { timer_closed_steps; local status=$?; timer_end_case; return $status; }

# timer_command ARGS...: the program run again beside the clock, as from a
# terminal, without the case's fake clock; sets command_status, command_out
# and command_err.
timer_command() {
    (
        cd "$wd" || exit 1
        no_outer_fake_clock
        export XDG_CONFIG_HOME="$cfg"
        exec timeout 20 "$BIN" "$@"
    ) >"$case_dir/command.out" 2>"$case_dir/command.err"
    command_status=$?
    command_out=$(cat "$case_dir/command.out")
    command_err=$(cat "$case_dir/command.err")
}

# "tondora --timer 90s Tea" beside a running clock: exit 0 and its line, and
# the ring 90 s later; "--timer 9x": exit 2, one error line, no clock.
timer_command_steps() {
    new_case timer-command
    local win start end
    set_clock "2026-12-16 07:30:00"
    start_app file 1
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    start=$(timer_fake_ms)
    timer_command --timer 90s Tea
    [ "$command_status" = 0 ] || fail "--timer 90s Tea exited with $command_status: $command_err" || return 1
    wait_for 5 0.1 timer_kept_end || fail "the timer is not kept in the settings file" || return 1
    [ "$command_out" = "tondora: timer \"Tea\" rings at $(date -u -d "@$end" +%T)" ] ||
        fail "it printed '$command_out', the timer ends at $(date -u -d "@$end" +%T)" || return 1
    [ $(( end - start / 1000 )) -ge 89 ] && [ $(( end - start / 1000 )) -le 91 ] ||
        fail "the timer ends $(( end - start / 1000 )) s after the command" || return 1
    [ -z "$(xdotool search --onlyvisible --name '^TONDORA$' | grep -vx "$win")" ] ||
        fail "a second clock opened" || return 1
    set_clock "@$(( end - 3 ))"
    timer_window_shows Tea 01:30 || return 1
    timer_expect_rang_at_end "$end" || return 1

    timer_command --timer 9x
    [ "$command_status" = 2 ] || fail "--timer 9x exited with $command_status" || return 1
    [ "$(head -n 1 <<<"$command_err")" = "tondora: '9x' is no duration: write it as 10m, 90s, 1h30m or 25:00." ] ||
        fail "--timer 9x said: $(head -n 1 <<<"$command_err")" || return 1
    [ "$(sed -n 2p <<<"$command_err")" = "Usage: tondora [options] [REMINDER]" ] ||
        fail "--timer 9x: one error line, then the usage, expected" || return 1
    [ -z "$command_out" ] || fail "--timer 9x printed '$command_out'" || return 1
    [ -z "$(ini_get COUNTDOWN End)" ] || fail "--timer 9x started a timer" || return 1

    timer_command --timer stop
    [ "$command_status" = 0 ] && [ "$command_out" = "tondora: no timer runs" ] ||
        fail "--timer stop with none running: $command_status '$command_out'" || return 1
    kill -0 "$app_pid" 2>/dev/null || fail "the clock ended"
}
case_timer_command() { timer_command_steps; local status=$?; timer_end_case; return $status; }

# As root, the wake-up timer stands at the timer's end while it runs, and at
# the next alarm's minute once it has rung.
case_timer_wake() {
    [ "$(id -u)" = 0 ] && heard_has_wake_cap || skip "not root, or no CAP_WAKE_ALARM here" || return
    new_case timer-wake
    local at h m win end
    heard_wake_alarm
    start_app real
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    wait_for 3 0.1 heard_wake_armed "$app_pid"
    heard_expect_wake_at "$at" || { why="before the timer: $why"; return 1; }
    timer_command --timer 20s
    [ "$command_status" = 0 ] || fail "--timer 20s exited with $command_status: $command_err" || return 1
    wait_for 5 0.1 timer_kept_end || fail "the timer is not kept in the settings file" || return 1
    heard_expect_wake_at "$end" || { why="while the timer runs: $why"; return 1; }
    echo "    while the timer runs the alarm timer expires in $(heard_wake_left "$app_pid") s, at its end"
    wait_window "Timer - TONDORA" 30 >/dev/null || fail "the timer did not ring" || return 1
    heard_expect_wake_at "$at" || { why="after the timer rang: $why"; return 1; }
    close_by_escape "$win"
}

# Orca: Ctrl+T says the minutes field as a spin button; Enter says that the
# timer started; "where am I" on the face says its time left.
timer_orca_steps() {
    local mark
    set_clock "2026-12-17 07:25:00"
    start_app file 1
    key_start_clock 20 || return 1
    mark=$(orca_mark)
    xdotool key --clearmodifiers ctrl+t
    orca_hears "$mark" '^Minutes 10 spin button' "the timer dialog's minutes field" || return 1
    mark=$(orca_mark)
    xdotool type --delay 30 10
    xdotool key --clearmodifiers Return
    # (Orca takes its time: the timer starts a few seconds after 07:25.)
    orca_hears "$mark" 'Timer started, rings at 07:3[5-6]:[0-5][0-9]' "that the timer started" || return 1
    wait_gone Timer 10 || fail "Enter did not close the timer dialog" || return 1
    key_wait_focus "$clock_win" 10 || fail "the clock did not get the keyboard back" || return 1
    # (Within the second it started the timer has all ten minutes left.)
    orca_hears "$mark" "$timer_orca_left" "the time left as the face takes the keyboard" || return 1
    local first later
    first=$(timer_orca_seconds "$mark")
    sleep 3
    mark=$(orca_mark)
    orca_key KP_Enter "$timer_orca_left" "the timer's time left for \"where am I\"" || return 1
    # Told afresh, not as it was when the face took the keyboard.
    later=$(timer_orca_seconds "$mark")
    [ "$later" -le $(( first - 2 )) ] || fail "\"where am I\" said $later seconds, 3 s after $first"
}

# What Orca says of a ten-minute timer's time left: "Timer: 10 minutes left"
# or "Timer: 9 minutes 41 seconds left".
timer_orca_left='^Timer: (10 minutes|9 minutes [0-9]+ seconds?) left'

# timer_orca_seconds SINCE: the first time left Orca said after line SINCE of
# its log, in seconds.
timer_orca_seconds() {
    local said
    said=$(orca_speech "$1" | grep -Eo -- "$timer_orca_left" | head -n 1)
    case "$said" in
        "Timer: 10 minutes left") echo 600 ;;
        *) said=${said#Timer: 9 minutes }; echo $(( 540 + ${said%% *} )) ;;
    esac
}
case_timer_orca() {
    orca_installed || return
    new_case timer-orca
    orca_start || skip "$why" || return
    timer_orca_steps
    local status=$?
    kill_app
    orca_stop
    return $status
}

add_case "timer: Ctrl+T, 10, Enter counts down on the face and rings with its sound and window 10:00 later" case_timer_keys
add_case "timer: minimised and asleep it wakes for the timer's second, at most once besides" case_timer_asleep
add_case "timer: started by --timer, closed at 4:00 left, it rings once at the next start" case_timer_closed
add_case "timer: tondora --timer 90s Tea beside a running clock prints its line and rings; 9x is refused" case_timer_command
add_case "timer: the wake-up timer stands at its end while it runs, then at the next alarm (as root)" case_timer_wake
add_case "timer: Orca reads its minutes field, says it started and tells its time left" case_timer_orca
