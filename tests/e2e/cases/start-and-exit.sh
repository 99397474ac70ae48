# start-and-exit.sh - end-to-end cases: the first start, the signals that end
# the clock (with a dialog open too), kill -9, a second start, the socket
# deleted.

# First start with no settings: the window opens at the work area's origin
# with the band; the face shows the frozen time; Escape writes the defaults.
case_first_start() {
    new_case first-start
    rmdir "$cfg/W r e n f o l d"
    # Wall clock frozen at 15:00:15; the program's timers run in real time.
    start_app "2026-12-16 15:00:15" 0
    local win ox oy
    win=$(wait_window TONDORA 20) || fail "no window titled TONDORA" || return 1
    wait_frame_at "$win" 0 0 || return 1

    local shot="$case_dir/face.png" c
    sleep 0.2
    wait_for 6 0.2 first_start_hands "$shot" "$win" ||
        fail "hands not as expected at 15:00:15 (face at ${ox:-?},${oy:-?}: $(echo "${c:-none}" | tr '\n' ' '))" || return 1
    # Past the end of the hour hand the pizza shows, not the hand.
    c=$(pixels "$shot" "$ox" "$oy" 240 168)
    [ "$c" != ffffff ] || fail "hour hand longer than 68 px" || return 1
    c=$(pixels "$shot" "$ox" "$oy" 270 170)
    [ "$c" != 0000ff ] || fail "second hand longer than 100 px" || return 1
    # The minute hand points up at a whole hour; the centre cap is white.
    c=$(pixels "$shot" "$ox" "$oy" 170 100 173 173)
    [ "$c" = $'ffffff\nffffff' ] || fail "minute hand or centre cap missing: $(echo "$c" | tr '\n' ' ')" || return 1
    # The band under the pizza: black, with white text at the left (the
    # pizza's name) and at the right (its price).
    c=$(pixels "$shot" "$ox" "$oy" 2 334 335 363)
    [ "$c" = $'000000\n000000' ] || fail "band not black: $(echo "$c" | tr '\n' ' ')" || return 1
    local nname nprice
    nname=$(count_colour "$shot" $(( ox + 8 )) $(( oy + 336 )) 249 25 ffffff)
    nprice=$(count_colour "$shot" $(( ox + 256 )) $(( oy + 336 )) 73 25 ffffff)
    [ "${nname:-0}" -gt 100 ] && [ "${nprice:-0}" -gt 50 ] ||
        fail "band texts missing (white pixels: name $nname, price $nprice)" || return 1

    close_by_escape "$win" || return 1
    [ -f "$conf" ] || fail "settings file not written" || return 1
    expect_ini OPTION Price 1 && expect_ini OPTION Shadow 1 && expect_ini OPTION Digital 0 &&
        expect_ini OPTION Round 0 && expect_ini TIMER Interval 100 && expect_ini ORDER Menu 0 &&
        expect_ini POSITION Left 0 && expect_ini POSITION Top 0 || return 1
    local i
    for i in $(seq -w 0 31); do
        expect_ini "ALARM$i" Enabled 0 || return 1
    done
}

# first_start_hands SHOT WINDOW: a screenshot shows the hands at 15:00:15;
# sets ox and oy to the face's place, c to the colours seen.
first_start_hands() {
    screenshot "$1"
    read -r ox oy < <(face_origin "$2") || return 1
    # Hour hand (white, 4 px) to (238, 170), second hand (blue, 1 px) to
    # (270, 170) on top of it, their shadows 5 px lower right. (A polyline
    # leaves out its last point.)
    c=$(pixels "$1" "$ox" "$oy" 200 168 238 171 200 170 250 170 269 170 200 175 250 175)
    [ "$c" = $'ffffff\nffffff\n0000ff\n0000ff\n0000ff\n000000\n000000' ]
}

# SIGTERM ends the program like Escape: exit 0, settings written, the stored
# position kept and used.
case_sigterm() {
    new_case sigterm
    write_alarm_settings
    printf '[POSITION]\nLeft=100\nTop=80\n' >>"$conf"
    start_app "@2026-12-16 10:00:00"
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    wait_frame_at "$win" 100 80 || return 1
    kill -TERM "$app_pid"
    wait_exit 10 || fail "SIGTERM did not end the program" || return 1
    [ "$app_status" = 0 ] || fail "exit code $app_status after SIGTERM" || return 1
    expect_ini POSITION Left 100 && expect_ini POSITION Top 80 && expect_ini OPTION Price 1 &&
        expect_ini ALARM05 Enabled 1 && expect_ini ALARM05 Rem Tea && expect_ini ALARM31 Enabled 0
}

# SIGHUP (the terminal or session going away) ends it the same way.
case_sighup() {
    new_case sighup
    printf '[OPTION]\nDigital=1\nShadow=0\n' >"$conf"
    start_app "@2026-12-16 10:00:00"
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    kill -HUP "$app_pid"
    wait_exit 10 || fail "SIGHUP did not end the program" || return 1
    [ "$app_status" = 0 ] || fail "exit code $app_status after SIGHUP" || return 1
    expect_ini OPTION Digital 1 && expect_ini OPTION Shadow 0 && expect_ini ALARM00 Enabled 0
}

# kill -9 loses nothing that was saved; the next start is clean.
case_kill9() {
    new_case kill9
    write_alarm_settings
    printf '[POSITION]\nLeft=100\nTop=80\n' >>"$conf"
    # First a clean run, so the file is the program's own.
    start_app "@2026-12-16 10:00:00"
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    close_by_escape "$win" || return 1
    cp "$conf" "$case_dir/saved.conf"

    start_app "@2026-12-16 10:00:00"
    wait_window TONDORA 20 >/dev/null || fail "no main window on the second start" || return 1
    sleep 1
    kill_app
    cmp -s "$conf" "$case_dir/saved.conf" || fail "settings file changed by kill -9" || return 1

    touch -d 2000-01-01 "$conf"
    start_app "@2026-12-16 10:00:00"
    win=$(wait_window TONDORA 20) || fail "no main window after kill -9" || return 1
    close_by_escape "$win" || return 1
    [ -n "$(find "$conf" -newermt 2001-01-01)" ] || fail "settings not written after kill -9 and restart" || return 1
    # Only the time of the last run has moved on.
    cmp -s <(grep -v '^LastRun=' "$conf") <(grep -v '^LastRun=' "$case_dir/saved.conf") ||
        fail "settings differ after the start that followed kill -9" || return 1
    expect_ini POSITION Left 100 && expect_ini ALARM05 Rem Tea
}

# app_windows: how many windows of the program show (dialogs and menus too).
app_windows() {
    xdotool search --onlyvisible --class tondora 2>/dev/null | wc -l
}

# open_from_clock WINDOW KEYS TITLE: opens a dialog of the clock through its
# menu bar with two key chords ("alt+s a"), or the right-click menu (KEYS
# "popup"), and waits until it shows (a dialog by its TITLE).
open_from_clock() {
    local win=$1 keys=$2 title=$3 x y
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1
    if [ "$keys" = popup ]; then
        read -r x y < <(client_origin "$win")
        # (A pointer already in place would keep --sync waiting.)
        xdotool mousemove 0 0 mousemove --sync $(( x + 170 )) $(( y + 200 )) click 3
        wait_for --fail "the right-click menu did not open" 5 0.1 count_at_least 2 app_windows
        return
    fi
    xdotool key --clearmodifiers "${keys% *}"
    sleep 0.2
    xdotool key --clearmodifiers "${keys#* }"
    wait_window "$title" 10 >/dev/null || fail "the dialog \"$title\" did not open" || return 1
}

# Each dialog (Alarm, Chime, Timer, Option, Menu, About) and the right-click menu open,
# then SIGTERM, SIGHUP or SIGINT: the program ends with 0 at once (the slowest
# exit is printed), the settings written exactly once, none of the dialog's.
case_signal_with_dialog_open() {
    local openers=("alt+s a:Alarm" "alt+s c:Chime" "alt+s t:Timer" "alt+s o:Option" "alt+o m:Menu" "alt+h a:About TONDORA"
                   "popup:")
    local opener sig n=0 win watcher writes t0 ms slowest=0
    for opener in "${openers[@]}"; do
        for sig in TERM HUP INT; do
            n=$(( n + 1 ))
            local what="${opener#*:}"
            [ -n "$what" ] || what="right-click menu"
            new_case "signal-$n"
            write_alarm_settings
            printf '[POSITION]\nLeft=100\nTop=80\n' >>"$conf"
            start_app "@2026-12-16 10:00:00"
            win=$(wait_window TONDORA 20) || fail "no main window" || return 1
            open_from_clock "$win" "${opener%%:*}" "${opener#*:}" || { why="$what: $why"; return 1; }
            # Every write of the file, counted by the kernel.
            timeout 60 /usr/bin/python3 "$here/count-writes.py" "$cfg/W r e n f o l d" tondora.conf \
                "$case_dir/watching" >"$case_dir/writes" 2>&1 &
            watcher=$!
            wait_for 5 0.1 test -e "$case_dir/watching"
            t0=$(date +%s%N)
            kill -"$sig" "$app_pid"
            wait_exit 10
            ms=$(( ($(date +%s%N) - t0) / 1000000 ))
            kill -TERM "$watcher" 2>/dev/null
            wait "$watcher" 2>/dev/null
            writes=$(cat "$case_dir/writes")
            [ "$app_status" = 0 ] || fail "SIG$sig with the $what open: exit code $app_status" || return 1
            [ "$writes" = 1 ] || fail "SIG$sig with the $what open: settings written '$writes' times" || return 1
            expect_ini ALARM05 Rem Tea && expect_ini POSITION Left 100 && expect_ini ALARM00 Enabled 0 ||
                { why="SIG$sig with the $what open: $why"; return 1; }
            [ "$ms" -le 5000 ] || fail "SIG$sig with the $what open: ended only after $ms ms" || return 1
            [ "$ms" -gt "$slowest" ] && slowest=$ms
        done
    done
    echo "    slowest end after a signal: $slowest ms (the waiting polls every 100 ms)"
}

# A second start on the same settings file brings the running clock back from
# its minimised state and ends with 0 without writing anything; the first keeps
# its alarms. A copy of the program under another name is another clock with
# a file of its own, as ever. After kill -9 the next start takes over.
case_second_start() {
    local first="" other=""
    second_start_steps
    local status=$?
    for pid in $first $other; do
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    return $status
}

# window_active WINDOW: the window manager has made the window the active one.
window_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# clock_windows_are N: exactly N clock windows show.
clock_windows_are() {
    [ "$(xdotool search --onlyvisible --name '^TONDORA$' | wc -l)" = "$1" ]
}

second_start_steps() {
    new_case second-start
    write_alarm_settings
    start_app "@2026-12-16 10:00:00"
    first=$app_pid
    local win
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    xdotool windowminimize --sync "$win" >/dev/null 2>&1
    wait_for --fail "the window did not minimise" 5 0.1 is_minimised "$win" || return 1
    # The first clock has written nothing yet; any write now shows in the date.
    cp "$conf" "$case_dir/before.conf"
    touch -d 2000-01-01 "$conf"

    start_app "@2026-12-16 10:00:00"
    wait_exit 10 || fail "the second start did not end" || return 1
    [ "$app_status" = 0 ] || fail "the second start ended with $app_status" || return 1
    app_pid=$first
    wait_for --fail "the running clock stayed minimised" 5 0.1 not_minimised "$win" || return 1
    # (Minimised, the caption showed the running time.)
    wait_window TONDORA 5 >/dev/null || fail "the clock's caption is not back" || return 1
    wait_for --fail "the running clock did not get the focus" 5 0.1 window_active "$win" || return 1
    [ "$(xdotool search --onlyvisible --name '^TONDORA$' | wc -l)" = 1 ] || fail "more than one clock window" || return 1
    [ -z "$(find "$conf" -newermt 2001-01-01)" ] && cmp -s "$conf" "$case_dir/before.conf" ||
        fail "the second start wrote the settings file" || return 1

    # Under another name, another clock.
    cp "$BIN" "$case_dir/pizzaclock"
    local saved_bin=$BIN
    BIN="$case_dir/pizzaclock"
    start_app "@2026-12-16 10:00:00"
    BIN=$saved_bin
    other=$app_pid
    local id
    wait_for 10 0.1 clock_windows_are 2 || fail "the copy under another name did not open a clock of its own" || return 1
    id=$(xdotool search --onlyvisible --name '^TONDORA$' | grep -vx "$win" | head -n 1)
    close_by_escape "$id" || return 1
    other=""
    [ -f "$cfg/W r e n f o l d/pizzaclock.conf" ] || fail "the copy wrote no file of its own" || return 1

    app_pid=$first
    close_by_escape "$win" || return 1
    first=""
    expect_ini ALARM05 Enabled 1 && expect_ini ALARM05 Rem Tea || return 1

    # A clock killed with -9 leaves its socket behind; the next one takes it over.
    start_app "@2026-12-16 10:00:00"
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    kill_app
    start_app "@2026-12-16 10:00:00"
    win=$(wait_window TONDORA 20) || fail "no clock after one was killed with -9" || return 1
    close_by_escape "$win"
}

# Without XDG_RUNTIME_DIR the clock's socket lies in the shared temporary
# folder. Deleted there while the clock runs, a second start still finds the
# clock (by its lock in the settings folder) and ends, leaving one window.
# heard_socket_deleted_steps CASE: up to there, the first clock left running
# with its window in win and its socket's path in sock.
heard_socket_deleted_steps() {
    new_case "$1"
    mkdir -m 1777 "$case_dir/tmp"
    app_env=(-u XDG_RUNTIME_DIR TMPDIR="$case_dir/tmp")
    start_app "@2026-12-16 10:00:00"
    local first=$app_pid
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    sock=$(find "$case_dir/tmp" -maxdepth 1 -type s -name 'tondora-*')
    [ -n "$sock" ] || fail "no socket in the temporary folder" || return 1
    [ -f "$cfg/W r e n f o l d/tondora.running" ] || fail "no lock file beside the settings" || return 1
    rm -f "$sock"

    start_app "@2026-12-16 10:00:00"
    wait_exit 10 || fail "the second start did not end" || return 1
    [ "$app_status" = 0 ] || fail "the second start ended with $app_status" || return 1
    app_pid=$first
    kill -0 "$first" 2>/dev/null || fail "the first clock ended" || return 1
    [ "$(xdotool search --onlyvisible --name '^TONDORA$' | wc -l)" = 1 ] || fail "more than one clock window" || return 1
}
case_deleted_socket() {
    local win sock
    heard_socket_deleted_steps deleted-socket || return 1
    close_by_escape "$win"
}

# Then, as root with setpriv: a socket another user (nobody) puts in its place
# hears nothing from a later start, which ends all the same; and a start while
# no clock runs is not kept from running by such a socket.
heard_foreign_pid=""
heard_other_user_socket_steps() {
    local win sock
    heard_socket_deleted_steps other-user-socket || return 1
    local first=$app_pid
    chmod o+x "$top" "$case_dir"
    setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/python3 -c '
import os, socket, sys
path, log = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX)
server.bind(path)
os.chmod(path, 0o777)
server.listen(4)
open(log, "w").close()
while True:
    conn, _ = server.accept()
    conn.settimeout(5)
    try:
        data = conn.recv(64)
    except OSError:
        data = b""
    with open(log, "a") as f:
        f.write("connection %r\n" % data)
    conn.close()' "$sock" "$case_dir/tmp/foreign.log" &
    heard_foreign_pid=$!
    wait_for 5 0.1 test -e "$case_dir/tmp/foreign.log"
    [ -S "$sock" ] || fail "nobody's socket did not show" || return 1
    start_app "@2026-12-16 10:00:00"
    wait_exit 10 || fail "a start with another user's socket did not end" || return 1
    [ "$app_status" = 0 ] || fail "a start with another user's socket ended with $app_status" || return 1
    ! grep -q show "$case_dir/tmp/foreign.log" || fail "a start talked to another user's socket" || return 1
    app_pid=$first
    close_by_escape "$win" || return 1

    # No clock runs; nobody's socket is still there.
    start_app "@2026-12-16 10:00:00"
    win=$(wait_window TONDORA 20) || fail "another user's socket kept the clock from starting" || return 1
    close_by_escape "$win"
}
case_deleted_socket_other_user() {
    [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1 || skip "not root, or no setpriv" || return
    heard_other_user_socket_steps
    local status=$?
    stop_helper heard_foreign_pid
    return $status
}

add_case "first start: window at the origin, face at 15:00:15, defaults written" case_first_start
add_case "SIGTERM: exit 0, position used and kept, settings written" case_sigterm
add_case "SIGHUP: exit 0, settings written" case_sighup
add_case "kill -9: nothing saved is lost, next start clean" case_kill9
add_case "signals with each dialog or the right-click menu open: exit 0 at once, settings written once" case_signal_with_dialog_open
add_case "a second start: the running clock comes back, the second ends with 0 and writes nothing" case_second_start
add_case "the socket deleted from the temporary folder: a second start still finds the clock" case_deleted_socket
add_case "another user's socket where the deleted one was: a later start ignores it and ends, a start with no clock runs" case_deleted_socket_other_user
