# desktops.sh - end-to-end cases: the desktops people run: the environment a
# started program gets, the round window at twice the density, a key held over
# alarm windows, a screen that shrinks, clear exits, the round window's alpha,
# the platform theme on GNOME.

# The variables with which the clock steers Qt (X11 through XWayland, no
# shared memory, its platform theme) and names its sound stream are its own business: a program
# it starts (here a stand-in xdg-open behind the About box's mail link, after a
# chime has played) sees the environment the clock was started with.
child_environment() {
    local kind=$1
    new_case "child-env-$kind"
    mkdir -p "$case_dir/bin"
    # Python, not a shell: a shell drops variables whose names hold a dot.
    printf '#!/usr/bin/python3\nimport os\nwith open("%s/child.tmp", "w") as f:\n    f.writelines(k + "=" + v + "\\n" for k, v in os.environ.items())\nos.rename("%s/child.tmp", "%s/child.env")\n' \
        "$case_dir" "$case_dir" "$case_dir" >"$case_dir/bin/xdg-open"
    chmod +x "$case_dir/bin/xdg-open"
    # What the started program must see of these variables, and nothing more.
    local expected=()
    if [ "$kind" = own ]; then
        # A Wayland session that offers XWayland: the clock picks X11 itself.
        app_env=(-u QT_QPA_PLATFORM -u QT_XCB_NO_MITSHM XDG_SESSION_TYPE=wayland
                 WAYLAND_DISPLAY=wayland-tondora-e2e PATH="$case_dir/bin:$PATH")
    else
        app_env=(QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1 PULSE_PROP_media.role=alarm PATH="$case_dir/bin:$PATH")
        expected=(PULSE_PROP_media.role=alarm QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1)
    fi
    printf '[CHIME]\nWhen=1\nRem=1\n' >"$conf"
    start_app "@2026-12-16 15:59:58"
    local about
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    # The chime's window opens once its sound has started.
    wait_window "Chime - TONDORA" 20 >/dev/null || fail "no chime at the full hour" || return 1
    click_control TONDORA "menu item" Help && click_control TONDORA "menu item" "About..." || return 1
    about=$(wait_window "About TONDORA" 10) || fail "the About box did not open" || return 1
    # The contact line: 5, 65, 215 x 11 of the box's 223 x 99 dialog units.
    local x y w h
    read -r x y w h < <(xwininfo -id "$about" | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
    xdotool mousemove --sync $(( x + w * 1125 / 2230 )) $(( y + h * 705 / 990 )) click 1
    wait_for --fail "the mail link started no xdg-open" 10 0.1 test -f "$case_dir/child.env" || return 1
    local seen want
    seen=$(grep -E '^(QT_QPA_PLATFORM|QT_QPA_PLATFORMTHEME|QT_XCB_NO_MITSHM|PULSE_PROP[A-Za-z_.]*)=' "$case_dir/child.env" | sort | tr '\n' ' ')
    want=$(printf '%s\n' "${expected[@]}" | grep . | sort | tr '\n' ' ')
    [ "$seen" = "$want" ] || fail "the started program sees '$seen', expected '$want'" || return 1
    # The rest of the environment arrives, and the clock's own choice reached
    # Qt all the same: it shares no memory segment with the X server.
    if [ "$kind" = own ]; then
        ! grep -q SYSV "/proc/$app_pid/maps" || fail "the program uses shared memory with the X server" || return 1
        grep -qx 'XDG_SESSION_TYPE=wayland' "$case_dir/child.env" || fail "XDG_SESSION_TYPE did not arrive" || return 1
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
}
case_child_environment_own() { child_environment own; }
case_child_environment_user() { child_environment user; }

# round_edge_figures SHOT X Y: over rows 120..560 of the window at (X, Y) in
# device pixels, left half: the first pixel of each row that is not white;
# prints how many row pairs share their edge, how many pairs have one, how
# many 2 x 2 blocks inside the pizza are one colour, and how many blocks.
round_edge_figures() {
    convert "$1" -crop "341x440+$2+$(( $3 + 120 ))" +repage -depth 8 txt:- | awk -F'[,: ]+' '
        /^#/ { next }
        { px = $1; py = $2; colour = $0; sub(/.*#/, "", colour); colour = substr(colour, 1, 6)
          if (colour != "FFFFFF" && !(py in edge)) edge[py] = px
          if (px >= 200 && px < 320 && py >= 100 && py < 340) grid[px "," py] = colour }
        END {
            same = 0; pairs = 0
            for (r = 0; r + 1 < 440; r += 2) if ((r in edge) && ((r + 1) in edge)) { ++pairs; same += edge[r] == edge[r + 1] }
            equal = 0; blocks = 0
            for (bx = 200; bx < 320; bx += 2) for (by = 100; by < 340; by += 2) {
                c = grid[bx "," by]; ++blocks
                equal += (grid[(bx + 1) "," by] == c && grid[bx "," (by + 1)] == c && grid[(bx + 1) "," (by + 1)] == c)
            }
            printf "%d %d %d %d\n", same, pairs, equal, blocks }'
}

# round_edge_shows SHOT WINDOW: a screenshot shows the round window's edge
# over more than 150 row pairs; sets x, y, result and its figures (same, pairs,
# equal, blocks: see round_edge_figures).
round_edge_shows() {
    read -r x y < <(client_origin "$2")
    screenshot "$1"
    result=$(round_edge_figures "$1" "$x" "$y")
    read -r same pairs equal blocks <<<"$result"
    [ "${pairs:-0}" -gt 150 ]
}

# On a screen of two device pixels to one (QT_SCALE_FACTOR=2) the round window's
# edge and its face follow the device's pixels: over a white window, the disc's
# left edge moves row by row rather than in steps of two rows, and the pizza
# is no picture of half the size doubled.
case_round_at_twice() {
    new_case round-at-twice
    printf '[OPTION]\nRound=1\n[POSITION]\nLeft=200\nTop=150\n' >"$conf"
    # A clock of the X toolkit drawn in white on white: without -norender it
    # draws its hands and marks in black whatever the colours, wherever the
    # time of day puts them, and those would be taken for the disc's edge.
    xclock -norender -bg white -fg white -hd white -hl white -geometry 1000x900+0+0 >/dev/null 2>&1 &
    local backdrop=$!
    # The backdrop shows before the clock starts, so that it lies below it.
    wait_window xclock 10 >/dev/null || { kill "$backdrop"; fail "the white backdrop did not show"; return 1; }
    app_env=(QT_SCALE_FACTOR=2)
    start_app "2026-12-16 10:08:37" 0
    local win x y shot="$case_dir/round.png" result="" same pairs equal blocks
    win=$(wait_window TONDORA 20) || { kill "$backdrop"; fail "no main window"; return 1; }
    xdotool windowraise "$win" 2>/dev/null
    # The disc is looked for until it shows (a busy machine paints later).
    sleep 0.5
    wait_for 10 0.5 round_edge_shows "$shot" "$win"
    kill "$backdrop" 2>/dev/null
    wait "$backdrop" 2>/dev/null
    [ "${pairs:-0}" -gt 150 ] || fail "no disc edge found ($result)" || return 1
    [ $(( same * 4 )) -lt $(( pairs * 3 )) ] || fail "the disc's edge moves in steps of two rows: $same of $pairs row pairs alike" || return 1
    [ $(( equal * 2 )) -lt "$blocks" ] || fail "the pizza is doubled pixels: $equal of $blocks blocks of one colour" || return 1
}

# desk_wait_no_alarm_window SECONDS: no alarm window shows.
desk_wait_no_alarm_window() { wait_gone "Alarm - TONDORA" "$1"; }

# desk_other_program: prints the id of the other program's window, once it
# shows.
desk_other_program() {
    local id
    id=$(xdotool search --onlyvisible --classname '^tondora-e2e-other$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && echo "$id"
}

# desk_held_key_run NAME SOCKET: alarms at 07:30, 07:31 and 07:32 with
# reminders. The first window gets a Return press whose release never comes
# (the key stays down on the server and repeats into whatever has the
# keyboard); the second must open and stay. With the keyboard at another
# program, a Return sent to the second window 4 s later closes it, and the
# third must open and stay. SOCKET: a sound server's, or empty for none.
desk_held_key_run() {
    new_case "held-key-$1"
    local sock=$2 first second other other_pid
    printf '[ALARM00]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=First\n[ALARM01]\nEnabled=1\nFreq=1\nHour=7\nMinute=31\nRem=Second\n[ALARM02]\nEnabled=1\nFreq=1\nHour=7\nMinute=32\nRem=Third\n' >"$conf"
    if [ -n "$sock" ]; then
        app_env=(PULSE_SERVER="unix:$sock")
    else
        app_env=(PULSE_SERVER="unix:$case_dir/no-server")
    fi
    set_clock "2026-12-16 07:29:58"
    start_app file 0
    wait_window TONDORA 20 >/dev/null || fail "no main window" || return 1
    first=$(wait_window "Alarm - TONDORA" 15) || fail "no window at 07:30" || return 1
    xdotool keydown --window "$first" Return
    desk_wait_no_alarm_window 10 || fail "Return did not close the 07:30 window" || return 1
    set_clock "2026-12-16 07:30:58"
    second=$(wait_window "Alarm - TONDORA" 15) || fail "no window for the 07:31 alarm with Return held" || return 1
    sleep 1.5
    [ "$(heard_alarm_windows)" = 1 ] || fail "the 07:31 window closed by itself with Return held" || return 1
    wait_text "Alarm - TONDORA" Second || return 1
    xdotool keyup Return

    xmessage -name tondora-e2e-other "another program" >/dev/null 2>&1 &
    other_pid=$!
    other=$(wait_for 5 0.1 desk_other_program)
    [ -n "$other" ] && xdotool windowactivate --sync "$other" >/dev/null 2>&1
    sleep 4
    xdotool key --window "$second" Return
    if ! desk_wait_no_alarm_window 10; then
        end_by_id "$other_pid"
        fail "a Return sent to the 07:31 window did not close it"
        return 1
    fi
    set_clock "2026-12-16 07:31:58"
    if ! wait_window "Alarm - TONDORA" 15 >/dev/null; then
        end_by_id "$other_pid"
        fail "no window for the 07:32 alarm after a Return sent with the keyboard elsewhere"
        return 1
    fi
    sleep 1.5
    end_by_id "$other_pid"
    [ "$(heard_alarm_windows)" = 1 ] || fail "the 07:32 window closed by itself" || return 1
    wait_text "Alarm - TONDORA" Third || return 1
    kill -0 "$app_pid" 2>/dev/null || fail "the clock ended"
}

case_held_key() {
    local run sock
    for run in 1 2 3 4 5; do
        desk_held_key_run "silent-$run" "" || { why="run $run without a sound server: $why"; return 1; }
        kill_app
    done
    for run in 1 2 3 4 5; do
        new_case "held-key-pulse-$run"
        sock="$case_dir/pulse-native"
        heard_pulse_start "$sock" || return 1
        desk_held_key_run "pulse-$run" "$sock"
        local status=$?
        kill_app
        heard_pulse_kill
        [ "$status" = 0 ] || { why="run $run with a sound server: $why"; return 1; }
    done
}

# desk_nested_display: a nested X server (Xephyr, which can change its size
# through RandR) with openbox on it, on the harness's display; sets
# desk_display, desk_xephyr_pid and desk_openbox_pid.
desk_display=""
desk_xephyr_pid=""
desk_openbox_pid=""
desk_nested_display() {
    local fifo="$case_dir/display"
    mkfifo "$fifo" || return 1
    Xephyr -displayfd 5 -screen 1280x1024 -resizeable -nolisten tcp 5>"$fifo" >"$case_dir/xephyr.log" 2>&1 &
    desk_xephyr_pid=$!
    read -r -t 20 desk_display <"$fifo" || fail "Xephyr did not start" || return 1
    DISPLAY=":$desk_display" openbox --sm-disable >"$case_dir/openbox.log" 2>&1 &
    desk_openbox_pid=$!
    wait_for --fail "openbox did not manage the nested display" 10 0.1 desk_nested_managed
}

# desk_nested_managed: openbox has published the nested display's work area.
desk_nested_managed() {
    DISPLAY=":$desk_display" xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='
}

desk_nested_stop() {
    [ -n "$desk_openbox_pid" ] && end_by_id "$desk_openbox_pid"
    [ -n "$desk_xephyr_pid" ] && end_by_id "$desk_xephyr_pid"
    desk_openbox_pid=""
    desk_xephyr_pid=""
}

# desk_frame_inside WINDOW W H: the window's frame lies within (0, 0)-(W, H).
desk_frame_inside() {
    local cx cy cw ch extents l r t b
    read -r cx cy cw ch < <(xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    desk_frame="$(( cx - l )),$(( cy - t )) to $(( cx + cw + r )),$(( cy + ch + b ))"
    (( cx - l >= 0 && cy - t >= 0 && cx + cw + r <= $2 && cy + ch + b <= $3 ))
}

# The screen shrinks under the window (a mode change through RandR): within
# two seconds the whole window is on the smaller screen.
desk_screen_shrinks_steps() {
    new_case screen-shrinks
    command -v Xephyr >/dev/null 2>&1 && command -v xrandr >/dev/null 2>&1 ||
        skip "no Xephyr or xrandr (Debian packages xserver-xephyr, x11-xserver-utils)" || return 77
    desk_nested_display || return 1
    printf '[POSITION]\nLeft=900\nTop=640\n' >"$conf"
    local win
    # (The caller puts the harness's display back.)
    export DISPLAY=":$desk_display"
    start_app "@2026-12-16 10:00:00"
    win=$(wait_window TONDORA 20) || fail "no main window on the nested display" || return 1
    sleep 1
    desk_frame_inside "$win" 1280 1024 || fail "the window is not on the screen at the start: $desk_frame" || return 1
    desk_frame_inside "$win" 800 600 && fail "the window stood inside 800x600 before the change: $desk_frame" && return 1
    xrandr -s 800x600 >/dev/null 2>&1 || fail "the nested display did not take 800x600" || return 1
    wait_for 2 0.1 desk_frame_inside "$win" 800 600 || fail "2 s after the screen shrank to 800x600 the window is at $desk_frame" || return 1
    close_by_escape "$win"
}
case_screen_shrinks() {
    local saved=$DISPLAY status
    desk_screen_shrinks_steps
    status=$?
    export DISPLAY=$saved
    kill_app
    desk_nested_stop
    return $status
}

# Clear exits: a display whose screen does not exist, a lock another program
# holds, a relative XDG_CONFIG_HOME.
case_clear_exits() {
    new_case clear-exits
    local status lines base=${DISPLAY%%.*}
    env -u LD_PRELOAD DISPLAY="$base.5" XDG_CONFIG_HOME="$cfg" timeout 20 "$BIN" >"$case_dir/out" 2>"$case_dir/err"
    status=$?
    lines=$(grep -c . "$case_dir/err")
    [ "$status" = 1 ] && [ "$lines" = 1 ] ||
        fail "DISPLAY=$base.5: exit $status with $lines lines on stderr: $(head -c 300 "$case_dir/err")" || return 1

    local lock="$cfg/W r e n f o l d/tondora.running" holder
    flock "$lock" sleep 60 &
    holder=$!
    sleep 0.3
    start_app "@2026-12-16 10:00:00"
    wait_exit 10 || { end_by_id "$holder"; fail "a start with the lock held elsewhere did not end"; return 1; }
    end_by_id "$holder"
    [ "$app_status" = 0 ] || fail "a start with the lock held elsewhere ended with $app_status" || return 1
    grep -q "another process holds the lock .*tondora.running" "$case_dir/app.log" ||
        fail "nothing on stderr about the held lock: $(head -c 300 "$case_dir/app.log")" || return 1

    # Relative XDG_CONFIG_HOME is ignored: two starts from two folders are one clock.
    mkdir -p "$case_dir/home" "$case_dir/work2"
    app_env=(HOME="$case_dir/home" XDG_CONFIG_HOME=relative-config)
    start_app "@2026-12-16 10:00:00"
    local first=$app_pid win
    win=$(wait_window TONDORA 20) || fail "no main window with a relative XDG_CONFIG_HOME" || return 1
    local saved_wd=$wd
    wd="$case_dir/work2"
    start_app "@2026-12-16 10:00:00"
    wd=$saved_wd
    wait_exit 10 || fail "a second start from another folder did not end" || return 1
    app_pid=$first
    [ "$(xdotool search --onlyvisible --name '^TONDORA$' | wc -l)" = 1 ] || fail "more than one clock" || return 1
    [ ! -e "$wd/relative-config" ] && [ ! -e "$case_dir/work2/relative-config" ] ||
        fail "settings made under the working folder" || return 1
    [ -e "$case_dir/home/.config/W r e n f o l d/tondora.running" ] || fail "no lock under ~/.config" || return 1
    close_by_escape "$win"
}

# desk_alpha_outside WINDOW: counts the pixels of a 32-bit window that are
# fully transparent and those that are opaque, from its xwd image: prints
# "DEPTH TRANSPARENT OPAQUE CORNER-ALPHA CENTRE-ALPHA".
desk_alpha_outside() {
    xwd -silent -id "$1" >"$case_dir/window.xwd" || return 1
    python3 - "$case_dir/window.xwd" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, depth, width, height = h[0], h[3], h[4], h[5]
byte_order, bpp, bpl, ncolors = h[7], h[11], h[12], h[19]
pixels = data[header_size + 12 * ncolors:]
def alpha(x, y):
    off = y * bpl + x * (bpp // 8)
    p = pixels[off:off + 4]
    value = struct.unpack("<I" if byte_order == 0 else ">I", p)[0]
    return value >> 24
clear = opaque = 0
for y in range(height):
    for x in range(width):
        a = alpha(x, y)
        clear += a == 0
        opaque += a == 255
print(depth, clear, opaque, alpha(2, 2), alpha(170, 170))
PY
}

# The round window is a 32-bit window: transparent round its disc, the disc
# opaque, and still shaped (clicks round the disc reach what lies below).
case_round_alpha() {
    new_case round-alpha
    printf '[POSITION]\nLeft=300\nTop=200\n[OPTION]\nRound=1\n' >"$conf"
    start_app "@2026-12-16 10:00:00"
    local win figures depth clear opaque corner centre
    win=$(wait_window TONDORA 20) || fail "no main window" || return 1
    sleep 1
    figures=$(desk_alpha_outside "$win") || fail "no image of the window" || return 1
    read -r depth clear opaque corner centre <<<"$figures"
    [ "$depth" = 32 ] || fail "the round window has depth $depth, not 32" || return 1
    # 340 x 365 pixels, a disc of 245: about 47,000 of them round it.
    (( clear > 45000 && opaque > 45000 && corner == 0 && centre == 255 )) ||
        fail "alpha: $clear transparent, $opaque opaque, corner $corner, centre $centre" || return 1
    xwininfo -shape -id "$win" | grep -q 'Window shape extents: *245x245' ||
        fail "the round window lost its shape: $(xwininfo -shape -id "$win" | grep -i shape)" || return 1
    close_by_escape "$win"
}

# On GNOME the clock leaves Qt's GTK 3 theme alone (GTK and, as a server's first
# GTK client, the GL driver would come with it): the portal theme round Qt's
# own, on this session bus. A theme the user names is taken as it is.
clock_libraries() {
    grep -oE '(libgtk-3|platformthemes/lib[a-z0-9]+)' "/proc/$app_pid/maps" | sort -u | tr '\n' ' '
}
case_gnome_theme() {
    local theme_dir=/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes
    [ -e "$theme_dir/libqgtk3.so" ] && [ -e "$theme_dir/libqxdgdesktopportal.so" ] ||
        skip "Qt's GTK 3 or portal theme is not installed (Debian packages qt6-gtk-platformtheme," \
            "qt6-xdgdesktopportal-platformtheme)" || return
    new_case gnome-theme
    local seen
    app_env=(-u QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP=GNOME)
    start_app "@2026-12-16 10:00:00"
    wait_window TONDORA 20 >/dev/null || fail "no main window on GNOME" || return 1
    seen=$(clock_libraries)
    [ "$seen" = "platformthemes/libqxdgdesktopportal " ] ||
        fail "on GNOME the clock loaded '$seen', not the portal theme alone" || return 1
    kill_app
    app_env=(QT_QPA_PLATFORMTHEME=gtk3 XDG_CURRENT_DESKTOP=GNOME)
    start_app "@2026-12-16 10:00:00"
    wait_window TONDORA 20 >/dev/null || fail "no main window with the user's GTK 3 theme" || return 1
    seen=$(clock_libraries)
    [ "$seen" = "libgtk-3 platformthemes/libqgtk3 " ] ||
        fail "with QT_QPA_PLATFORMTHEME=gtk3 the clock loaded '$seen'" || return 1
}

add_case "a started program does not inherit the clock's own X11, shared-memory and sound variables" case_child_environment_own
add_case "a started program keeps the user's own X11, shared-memory and sound variables" case_child_environment_user
add_case "the round window at twice the density: its edge and its face in device pixels" case_round_at_twice
add_case "an alarm window after a Return held or sent elsewhere still opens and stays, five runs with and without sound" case_held_key
add_case "the screen shrinks under the window: it is back on the screen within two seconds" case_screen_shrinks
add_case "clear exits: a missing screen, a lock held by another program, a relative XDG_CONFIG_HOME" case_clear_exits
add_case "the round window is a 32-bit window, transparent round its disc, and still shaped" case_round_alpha
add_case "on GNOME: Qt's own theme in the portal theme, no GTK; the user's QT_QPA_PLATFORMTHEME stands" case_gnome_theme
