# ring-until-answered.sh - end-to-end cases: an alarm's sound once, or again
# until its window is answered, and its Snooze.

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
    wait_for "$2" 0.1 count_at_least "$1" answered_sounds ||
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

# answered_button_names: the names of the alarm window's push buttons, on one
# line, when it shows any.
answered_button_names() {
    local names
    names=$(a11y names "Alarm - TONDORA" "push button" | tr '\n' ' ')
    [ -n "$names" ] && echo "${names% }"
}

# answered_buttons: the names of the alarm window's push buttons, on one line,
# once it shows them.
answered_buttons() {
    wait_for 5 0.1 answered_button_names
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

add_case "option off: one sound per alarm, one button in its window" case_ring_off
add_case "ring until answered: the sound again while the window is open, not after OK, not after five minutes" case_ring_until_answered
add_case "Snooze: rings again ten minutes on, survives a restart, dropped when the alarm is edited" case_snooze
