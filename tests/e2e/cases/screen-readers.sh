# screen-readers.sh - end-to-end cases: what a screen reader reads through the
# accessibility tree, prices under a German locale, and Orca itself speaking
# the clock and a ringing alarm.

# What a screen reader reads: the face is one element named with the time, the
# pizza and the next alarm; every control of every dialog that takes the
# keyboard focus has a name; the alarm and timer dialogs' time fields are spin
# buttons with their values; the menu's headings are text and the About box's
# contact line is a link.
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
    for entry in "Settings|Alarm|Alarm" "Settings|Chime|Chime" "Settings|Timer...|Timer" "Settings|Option|Option" \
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
            Timer) expect_timer_spin_buttons || return 1 ;;
            Menu) wait_text Menu "Lunch(Weekday 11:00-16:00)" || return 1 ;;
            "About TONDORA") find_control "$title" link "E-mail:support@example.com" >/dev/null ||
                fail "no link to the contact address" || return 1 ;;
        esac
        xdotool key --clearmodifiers Escape
        wait_gone "$title" 10 || fail "Escape did not close \"$title\"" || return 1
    done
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

# expect_timer_spin_buttons: the timer dialog's minutes and seconds are spin
# buttons with their value, range and text (10:00, as first offered).
expect_timer_spin_buttons() {
    local field got
    for field in "Minutes|10 0 999 10" "Seconds|0 0 59 0"; do
        got=$(a11y value Timer "spin button" "${field%%|*}") ||
            fail "no spin button \"${field%%|*}\" with a value in the timer dialog" || return 1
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
# shellcheck source=../../audio/pulse-server.sh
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
    wait_for 10 0.1 test -S "$dir/speechd.sock" || { why="speech-dispatcher did not start: $(tail -n 3 "$dir/speechd.out" | tr '\n' ' ')"; return 1; }
    # Its settings, caches and the desktop settings it reads are its own.
    HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share" \
        GSETTINGS_BACKEND=memory SPEECHD_ADDRESS="unix_socket:$dir/speechd.sock" PULSE_SERVER=$pulse_server \
        /usr/bin/python3 "$here/orca-run.py" "$orca_log" --user-prefs "$dir/prefs" >"$dir/orca.out" 2>&1 &
    orca_pid=$!
    # Orca starts in a few seconds, more on a busy machine.
    wait_for --pid "$orca_pid" 60 0.1 grep -qs "SPEECH OUTPUT: 'Screen reader on.'" "$orca_log" && return 0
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
        wait_for 5 0.1 process_gone "$speechd_pid"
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
    wait_for 30 0.1 orca_said "$1" "$2" ||
        fail "Orca did not speak $3; it said: $(orca_speech "$1" | tr '\n' '|')"
}

# orca_said SINCE PATTERN: Orca said something matching the extended regular
# expression after line SINCE of its log.
orca_said() {
    orca_speech "$1" | grep -Eq -- "$2"
}

# orca_installed: Orca and the speech it speaks through are installed, else
# the case is skipped.
orca_installed() {
    local tool
    for tool in orca speech-dispatcher espeak-ng; do
        command -v "$tool" >/dev/null 2>&1 ||
            skip "$tool is not installed (Debian packages orca, speech-dispatcher, espeak-ng)" || return
    done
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
    orca_installed || return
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

# Orca with the option on: the ringing alarm's window is read with its
# reminder as it appears, and Tab from OK says the Snooze button.
orca_snooze_steps() {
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
    orca_installed || return
    new_case orca-snooze
    printf '[OPTION]\nRingUntilAnswered=1\n[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=Tea\n' >"$conf"
    orca_start || skip "$why" || return
    orca_snooze_steps
    local status=$?
    kill_app
    orca_stop
    return $status
}

# Orca and the alarm dialog's sound row: Tab from the reminder reaches
# "Sound... push button" and "Play push button"; Space on Sound... offers its
# choices, and the built-in bell chosen with the keyboard is said as the row
# says it, "Sound: Bell".
orca_sound_row_steps() {
    local mark
    set_clock "2026-12-17 07:25:00"
    start_app file 0
    key_start_clock 20 || return 1
    mark=$(orca_mark)
    click_control TONDORA "menu item" Settings && click_control TONDORA "menu item" Alarm || return 1
    orca_hears "$mark" '^Tea, Daily 07:30, on' "the current alarm as the alarm dialog opens" || return 1
    wait_text Alarm "Sound: tea.flac" || return 1
    click_control Alarm text "Reminder:" || return 1
    orca_key Tab '^Current Time push button' "the Current Time button" || return 1
    orca_key Tab '^Sound\.\.\. push button' "the Sound... button" || return 1
    orca_key Tab '^Play push button' "the Play button" || return 1
    orca_key shift+Tab '^Sound\.\.\. push button' "the Sound... button again" || return 1
    orca_key space 'Choose a File' "the sound's choices" || return 1
    orca_key Down 'Bell \(built in\)' "the built-in bell among them" || return 1
    orca_key Return '^(notification )?Sound: Bell' "the row's new sound" || return 1
    wait_text Alarm "Sound: Bell" || return 1
    # Escape drops the choice.
    xdotool key --clearmodifiers Escape
    wait_gone Alarm 10 || fail "Escape did not close the alarm dialog" || return 1
    expect_ini ALARM00 Sound "$case_dir/tea.flac"
}

case_orca_sound_row() {
    orca_installed || return
    new_case orca-sound-row
    printf '[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=Tea\nSound=%s\n' "$case_dir/tea.flac" >"$conf"
    : >"$case_dir/tea.flac"
    orca_start || skip "$why" || return
    orca_sound_row_steps
    local status=$?
    kill_app
    orca_stop
    return $status
}

add_case "a screen reader reads the time, the next alarm and every dialog's controls" case_screen_reader
add_case "under a German locale the face and the menu show their prices with a point" case_comma_locale
add_case "Orca speaks the face, the alarm list, the frequency and hour as they change, and the ringing alarm" case_orca
add_case "Orca reads the ringing alarm's window and says its Snooze button" case_orca_snooze
add_case "Orca says the alarm dialog's sound row: its buttons, and the sound chosen with the keyboard" case_orca_sound_row
