# answering.sh - end-to-end cases: a ringing alarm answered as people do: a
# held Escape over its window, Snooze pressed while the clock sleeps and across
# the autumn change, the window of an alarm edited meanwhile, and OK on the
# newest of two windows when the older one is past its five minutes.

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

# fault_alarm_windows_are N: exactly N alarm windows show.
fault_alarm_windows_are() {
    [ "$(heard_alarm_windows)" = "$1" ]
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
    wait_for --fail "OK did not close the 07:40 window" 5 0.1 fault_alarm_windows_are 1 || return 1
    wait_text "Alarm - TONDORA" First || return 1
    answered_no_sound 8 || { why="after OK on the 07:40 window: $why"; return 1; }
}
case_fault_old_window() { fault_old_window_steps; local status=$?; fault_end; return $status; }

add_case "a held Escape over the alarm window leaves the clock running; a deliberate one quits" case_fault_held_escape
add_case "Snooze pressed 90 s after a minimised ring rings ten minutes after the press" case_fault_snooze_asleep
add_case "Snooze across the autumn change (Europe/Berlin) rings ten minutes later" case_fault_snooze_autumn
add_case "an edited alarm's old window does not snooze (nor ring) the new alarm" case_fault_edited_window
add_case "OK on the newest window silences a ring whose older window is past its five minutes" case_fault_old_window

