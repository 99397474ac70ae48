# keys-and-windows.sh - end-to-end cases: keys, focus and windows: menus and
# dialogs used from the keyboard, windows above the clock, a chime window that
# leaves the keyboard where it is, the round window's popup menu, OK that
# writes at once.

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
    wait_for "$1" 0.1 key_menu_id
}

# key_no_menu: no popup menu shows.
key_no_menu() {
    ! key_menu_id >/dev/null
}

# key_menu_gone SECONDS: succeeds once no popup menu shows.
key_menu_gone() {
    wait_for "$1" 0.1 key_no_menu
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
    wait_for 3 0.1 key_above_clock "$1" || fail "$2 stacks at $upper, under the clock at $lower"
}

# key_above_clock WINDOW: the window stacks above the clock; sets upper and
# lower to their places.
key_above_clock() {
    upper=$(key_stack_index "$1")
    lower=$(key_stack_index "$clock_win")
    [ "$upper" -gt "$lower" ] && [ "$lower" -ge 0 ]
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
    wait_for 15 0.1 count_at_least 2 key_chime_windows || fail "no chime window at 16:15" || return 1
    sleep 0.5
    [ "$(xdotool getwindowfocus)" = "$help" ] || fail "the chime window took the keyboard from the help"
}
# key_chime_windows: how many chime windows show.
key_chime_windows() {
    xdotool search --onlyvisible --name '^Chime - TONDORA$' | wc -l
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
    local dots shot="$case_dir/round.png" ox oy
    dots=$(awk 'BEGIN { for (i = 1; i <= 12; i++) { a = i * atan2(0, -1) / 6;
                        printf "%d %d ", 170 - int(-115 * sin(a)), 170 - int(115 * cos(a)) } }')
    # shellcheck disable=SC2086
    wait_for 6 0.2 key_dots_yellow "$shot" $dots ||
        fail "the hour dots are not all yellow: $(pixels "$shot" "$ox" "$oy" $dots | tr '\n' ' ')" || return 1
    expect_ini OPTION Round 1 || return 1
    close_by_escape "$clock_win" && expect_ini OPTION Round 1
}

# key_dots_yellow SHOT X1 Y1 X2 Y2 ...: a screenshot shows the clock's pixels
# at those points of its window all yellow; sets ox and oy to the window's
# place on the screen.
key_dots_yellow() {
    local shot=$1
    shift
    screenshot "$shot"
    read -r ox oy < <(client_origin "$clock_win")
    [ "$(pixels "$shot" "$ox" "$oy" "$@" | sort -u)" = ffff00 ]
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

add_case "Escape ends the clock after menus and dialogs used by keys" case_escape_after_keys
add_case "on top and centred: alarm dialog, help and chime window above the clock, both shapes" case_windows_above_top_clock
add_case "a chime window leaves the keyboard with another program and with the help" case_chime_keeps_focus
add_case "round window: Shift+F10 and the Menu key open the popup menu" case_keyboard_popup_round
add_case "option dialog to round: twelve hour dots at once, setting written" case_option_round_dots
add_case "menu dialog OK: ORDER/Menu written before the clock closes" case_menu_ok_saves
