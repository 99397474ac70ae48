# settings-and-files.sh - end-to-end cases: the files under the clock: a
# damaged settings file, a FIFO in its place, a read-only settings folder, the
# system's time zone file changed, the autostart entry.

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

# ns_ready: this machine lets a test give the program mounts of its own, as
# root or in a user namespace; sets ns_unshare and ns_enter, the commands that
# make such a namespace and enter it. Neither: the cases that need it cannot
# run here.
ns_unshare=()
ns_enter=()
ns_ready() {
    if [ ${#ns_unshare[@]} -eq 0 ]; then
        if unshare -m --propagation private true 2>/dev/null; then
            ns_unshare=(unshare -m --propagation private)
            ns_enter=(nsenter -m)
        elif unshare -r -m --propagation private true 2>/dev/null; then
            ns_unshare=(unshare -r -m --propagation private)
            ns_enter=(nsenter -U -m --preserve-credentials)
        fi
    fi
    [ ${#ns_unshare[@]} -gt 0 ]
}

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

# hands_show SHOT WINDOW WHERE: a screenshot shows the hour hand pointing
# WHERE (as hands_at says it); sets seen to where it points.
hands_show() {
    screenshot "$1"
    seen=$(hands_at "$1" "$2")
    [ "$seen" = "$3" ]
}

# The system's time zone changes while the clock runs (another zone file
# bound over /etc/localtime in the program's own mount namespace): the face
# shows the new zone's time at its next second. Frozen at 15:00:15 UTC, the
# hour hand points at 3; in UTC+3 at 6. The local clock has jumped over 17:00,
# so the daily alarm of 17:00 rings then, once.
case_zone_change() {
    ns_ready || skip "no private mount namespace can be made here" || return
    new_case zone
    printf '[ALARM03]\nEnabled=1\nFreq=1\nHour=17\nMinute=0\nRem=Zone\n' >"$conf"
    cp /usr/share/zoneinfo/Etc/UTC "$case_dir/zone-utc"
    cp /usr/share/zoneinfo/Etc/GMT-3 "$case_dir/zone-plus3"
    NO_A11Y=1 start_app_in_namespace "2026-12-16 15:00:15" 'mount --bind "$2" /etc/localtime' "$case_dir/zone-utc"
    local win shot="$case_dir/face.png" seen="" t0 ms
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    wait_for 6 0.2 hands_show "$shot" "$win" right || fail "the face does not show 15:00 in UTC (hour hand: $seen)" || return 1
    [ -z "$(xdotool search --onlyvisible --name '^Alarm - TONDORA$' 2>/dev/null)" ] ||
        fail "the alarm of 17:00 rang at 15:00" || return 1
    t0=$(date +%s%N)
    "${ns_enter[@]}" -t "$app_pid" mount --bind "$case_dir/zone-plus3" /etc/localtime ||
        fail "could not change the zone inside the program's namespace" || return 1
    wait_for 5 0.1 hands_show "$shot" "$win" down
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
    ns_ready || skip "no private mount namespace can be made here" || return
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

# "Start at login" in the option dialog: checked and OK writes the autostart
# entry, which desktop-file-validate accepts and whose Exec is the running
# program (here a copy in a folder with a space in its name); the box shows it
# checked next time; unchecked and OK removes it. The settings file knows
# nothing of it.
heard_option_box() {
    click_control TONDORA "menu item" Settings && click_control TONDORA "menu item" Option || return 1
    wait_window Option 10 >/dev/null || fail "the option dialog did not open" || return 1
    # (Nothing when the box never shows: the caller says what it expected.)
    wait_for 5 0.1 a11y checked Option "check box" "Start at login" || true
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

add_case "damaged settings and broken alarm.wav: starts, draws, keeps values" case_damaged
add_case "a FIFO at the settings path: starts with the defaults, the save replaces it" case_fifo_settings
add_case "a change of the time zone: the face follows at its next second, the alarm jumped over rings" case_zone_change
add_case "a read-only settings folder: a warning on OK, one line on stderr at the end" case_readonly_settings_folder
add_case "start at login: the option dialog writes and removes a valid autostart entry" case_start_at_login
