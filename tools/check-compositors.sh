#!/bin/bash
# Checks under KWin and mutter (XWayland) that the round clock's cut-away corners show the live window behind it.
#
# Usage: tools/check-compositors.sh PATH/TO/tondora
# Not part of the test suite (KWin and mutter are large). Debian packages it needs:
#   kwin-wayland mutter xwayland dbus x11-utils python3-gi gir1.2-gtk-3.0
#   pipewire wireplumber gstreamer1.0-pipewire gir1.2-gstreamer-1.0 gstreamer1.0-plugins-base
# Prints one line per compositor and exits 0 if every check that could run passed, 1 if one
# failed, 77 if something it needs is missing.
set -u

clock_src=${1:-}
if [ -z "$clock_src" ] || [ ! -x "$clock_src" ]; then
    echo "usage: $0 PATH/TO/tondora" >&2
    exit 2
fi

missing=""
for t in kwin_wayland mutter Xwayland dbus-run-session xwininfo pipewire wireplumber; do
    command -v "$t" >/dev/null 2>&1 || missing="$missing $t"
done
PY=/usr/bin/python3
# The helper needs the system python (python3-gi); a python from elsewhere may lack it.
if ! "$PY" -c 'import gi; gi.require_version("Gtk", "3.0"); gi.require_version("Gst", "1.0"); from gi.repository import Gtk, Gst; Gst.init(None); assert Gst.ElementFactory.find("pipewiresrc")' >/dev/null 2>&1; then
    missing="$missing python3-gi/gir1.2-gtk-3.0/gir1.2-gstreamer-1.0/gstreamer1.0-pipewire"
fi
if [ -n "$missing" ]; then
    echo "kwin: SKIP missing:$missing"
    echo "mutter: SKIP missing:$missing"
    exit 77
fi

tmp=$(mktemp -d)
pids=()     # single processes started here
groups=()   # process groups started here with setsid (a compositor and all it spawned)
stop_procs() {
    local p
    [ ${#pids[@]} -gt 0 ] || [ ${#groups[@]} -gt 0 ] || return 0
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${groups[@]}"; do kill -- "-$p" 2>/dev/null; done
    sleep 1
    for p in "${groups[@]}"; do kill -KILL -- "-$p" 2>/dev/null; done
    pids=(); groups=()
}
cleanup() {
    stop_procs
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A copy, so a rebuild during the run does not change the binary under test.
cp "$clock_src" "$tmp/tondora"
# The installed kwin_wayland carries a file capability that makes it refuse to start here;
# a copy has none.
cp "$(command -v kwin_wayland)" "$tmp/kwin_wayland"

OLD="#1020d0"   # odd values: the clock's own pixels are unlikely to match them exactly
NEW="#d02010"

cat > "$tmp/helper.py" <<'EOF'
import os, sys

def behind(colour_file, w, h):
    # Screen-sized X11 window whose colour follows the colour written to a file.
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gtk, Gdk, GLib
    win = Gtk.Window(title="compositor-check-behind")
    win.set_decorated(False)
    win.set_keep_below(True)
    win.move(0, 0)
    win.set_default_size(int(w), int(h))
    # CSS instead of a cairo draw handler: needs no python3-gi-cairo
    css = Gtk.CssProvider()
    Gtk.StyleContext.add_provider_for_screen(
        Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_USER)
    state = {"c": None}
    def read():
        try:
            with open(colour_file) as f:
                c = f.read().strip()
        except OSError:
            return True
        if c and c != state["c"]:
            state["c"] = c
            css.load_from_data(("window { background: %s; }" % c).encode())
        return True
    win.connect("destroy", Gtk.main_quit)
    read()
    GLib.timeout_add(50, read)
    win.show_all()
    Gtk.main()

def kwin_shot(out):
    # KWin: ScreenShot2.CaptureWorkspace writes raw QImage bytes into a pipe we hand over.
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    r, w = os.pipe()
    fds = Gio.UnixFDList.new()
    idx = fds.append(w)
    os.close(w)
    res, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureWorkspace",
        GLib.Variant("(a{sv}h)", ({"native-resolution": GLib.Variant("b", True)}, idx)),
        GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds, None)
    del fds  # closes our copy of the write end, so reading ends when KWin is done
    meta = res.unpack()[0]
    chunks = []
    while True:
        chunk = os.read(r, 1 << 20)
        if not chunk:
            break
        chunks.append(chunk)
    os.close(r)
    data = b"".join(chunks)
    width, height, stride, fmt = meta["width"], meta["height"], meta["stride"], meta["format"]
    # QImage RGB32 / ARGB32 / ARGB32_Premultiplied are B,G,R,A bytes on little-endian
    if fmt not in (4, 5, 6):
        sys.exit("unsupported QImage format %s" % fmt)
    def row(y):
        src = data[y * stride:y * stride + width * 4]
        out_row = bytearray(width * 3)
        out_row[0::3] = src[2::4]
        out_row[1::3] = src[1::4]
        out_row[2::3] = src[0::4]
        return bytes(out_row)
    write_ppm(out, width, height, row)

def mutter_shot(out):
    # mutter: ScreenCast records the monitor (a copy of what mutter put on its output)
    # into a PipeWire stream; one frame of it is pulled with GStreamer's pipewiresrc.
    import gi
    gi.require_version("Gst", "1.0")
    from gi.repository import Gio, GLib, Gst
    Gst.init(None)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    def call(path, iface, method, args, rtype, dest="org.gnome.Mutter.ScreenCast"):
        return bus.call_sync(dest, path, iface, method, args,
                             GLib.VariantType(rtype) if rtype else None,
                             Gio.DBusCallFlags.NONE, 10000, None).unpack()
    state = call("/org/gnome/Mutter/DisplayConfig", "org.gnome.Mutter.DisplayConfig",
                 "GetCurrentState", None,
                 "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})",
                 dest="org.gnome.Mutter.DisplayConfig")
    connector = state[1][0][0][0]
    session = call("/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast",
                   "CreateSession", GLib.Variant("(a{sv})", ({},)), "(o)")[0]
    stream = call(session, "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                  GLib.Variant("(sa{sv})", (connector, {"cursor-mode": GLib.Variant("u", 0)})),
                  "(o)")[0]
    loop = GLib.MainLoop()
    node = {}
    def on_added(conn, sender, path, iface, signal, params):
        node["id"] = params.unpack()[0]
        loop.quit()
    bus.signal_subscribe(None, "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded",
                         stream, None, Gio.DBusSignalFlags.NONE, on_added)
    call(session, "org.gnome.Mutter.ScreenCast.Session", "Start", None, None)
    GLib.timeout_add_seconds(10, loop.quit)
    loop.run()
    if "id" not in node:
        sys.exit("no PipeWire stream from mutter")
    pipe = Gst.parse_launch(
        "pipewiresrc path=%d always-copy=true ! videoconvert ! video/x-raw,format=RGB "
        "! appsink name=sink sync=false max-buffers=1" % node["id"])
    sink = pipe.get_by_name("sink")
    pipe.set_state(Gst.State.PLAYING)
    sample = sink.emit("try-pull-sample", 10 * Gst.SECOND)
    if sample is None:
        sys.exit("no frame from the PipeWire stream")
    caps = sample.get_caps().get_structure(0)
    width, height = caps.get_value("width"), caps.get_value("height")
    buf = sample.get_buffer()
    ok, info = buf.map(Gst.MapFlags.READ)
    data = bytes(info.data)
    buf.unmap(info)
    pipe.set_state(Gst.State.NULL)
    call(session, "org.gnome.Mutter.ScreenCast.Session", "Stop", None, None)
    stride = len(data) // height
    write_ppm(out, width, height, lambda y: data[y * stride:y * stride + width * 3])

def write_ppm(out, width, height, rowfn):
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        for y in range(height):
            f.write(rowfn(y))

def pixels(ppm, *points):
    # prints "r,g,b" for each "x,y"
    with open(ppm, "rb") as f:
        data = f.read()
    magic, size, maxval, rest = data.split(b"\n", 3)
    width = int(size.split()[0])
    hdr = len(data) - len(rest)
    res = []
    for p in points:
        x, y = (int(v) for v in p.split(","))
        off = hdr + (y * width + x) * 3
        res.append("%d,%d,%d" % tuple(data[off:off + 3]))
    print(" ".join(res))

if __name__ == "__main__":
    {"behind": behind, "kwin-shot": kwin_shot, "mutter-shot": mutter_shot,
     "pixels": pixels}[sys.argv[1]](*sys.argv[2:])
EOF

hex_rgb() { printf '%d,%d,%d' "0x${1:1:2}" "0x${1:3:2}" "0x${1:5:2}"; }
# near A B: are the two "r,g,b" within 8 per channel
near() {
    local IFS=,
    local a=($1) b=($2) i d
    for i in 0 1 2; do
        d=$(( a[i] - b[i] )); d=${d#-}
        [ "$d" -le 8 ] || return 1
    done
}

# wait_for SECONDS COMMAND...: poll until COMMAND succeeds
wait_for() {
    local n=$(( $1 * 5 )); shift
    while [ "$n" -gt 0 ]; do
        "$@" && return 0
        sleep 0.2; n=$(( n - 1 ))
    done
    return 1
}

find_clock() {
    xwininfo -root -tree 2>/dev/null | awk '/\("tondora" "tondora"\)/ && !/ 1x1\+/ {print $1; exit}'
}

# run_one NAME: start compositor NAME, the window behind, the clock; check; print the line.
# Returns 0 pass, 1 fail, 2 skip.
run_one() {
    local name=$1 dir="$tmp/$1"
    local rt="$dir/run" cfg="$dir/config" col="$dir/colour" envf="$dir/env"
    mkdir -p "$rt" "$cfg/W r e n f o l d"
    chmod 700 "$rt"
    printf '[OPTION]\nRound=1\n[POSITION]\nLeft=300\nTop=200\n' > "$cfg/W r e n f o l d/tondora.conf"
    echo "$OLD" > "$col"
    # Started by the compositor once it is up: hands us DISPLAY (the compositor picks a free
    # X display itself), WAYLAND_DISPLAY, the session bus and its own pid, then keeps still
    # (the compositors quit when it ends). KWin puts it in a session of its own, so it is
    # ended by its pid; the sleep is bounded in case nothing ends it.
    printf '#!/bin/sh\necho $$ > "%s.pid"\nenv | grep -E "^(DISPLAY|WAYLAND_DISPLAY|XAUTHORITY|DBUS_SESSION_BUS_ADDRESS)=" > "%s.tmp"\nmv "%s.tmp" "%s"\nexec sleep 900\n' \
        "$envf" "$envf" "$envf" "$envf" > "$dir/ready.sh"
    chmod +x "$dir/ready.sh"

    # The Wayland socket lives in the private XDG_RUNTIME_DIR, so its name cannot clash.
    if [ "$name" = kwin ]; then
        # KWin 5.27 lets any caller use ScreenShot2 with this variable set.
        XDG_RUNTIME_DIR="$rt" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
            setsid dbus-run-session -- "$tmp/kwin_wayland" --virtual --xwayland \
            --width 1280 --height 1024 -s check-wl "$dir/ready.sh" > "$dir/compositor.log" 2>&1 &
    else
        XDG_RUNTIME_DIR="$rt" setsid dbus-run-session -- mutter --wayland --headless \
            --virtual-monitor 1280x1024 --wayland-display check-wl -- "$dir/ready.sh" \
            > "$dir/compositor.log" 2>&1 &
    fi
    groups+=($!)
    if ! wait_for 60 test -s "$envf"; then
        echo "$name: SKIP the compositor did not start (last log: $(tail -n 1 "$dir/compositor.log"))"
        return 2
    fi
    pids+=($(cat "$envf.pid"))
    local line
    while IFS= read -r line; do export "$line"; done < "$envf"
    export XDG_RUNTIME_DIR="$rt"

    if [ "$name" = mutter ]; then
        # mutter's screen cast goes through PipeWire: a private daemon and session manager.
        pipewire > "$dir/pipewire.log" 2>&1 &
        pids+=($!)
        wait_for 10 test -S "$rt/pipewire-0" || true
        wireplumber > "$dir/wireplumber.log" 2>&1 &
        pids+=($!)
    fi

    GDK_BACKEND=x11 "$PY" "$tmp/helper.py" behind "$col" 1280 1024 > "$dir/behind.log" 2>&1 &
    pids+=($!)
    sleep 2

    XDG_CONFIG_HOME="$cfg" QT_QPA_PLATFORM=xcb "$tmp/tondora" > "$dir/clock.log" 2>&1 &
    pids+=($!)
    local win=""
    wait_for 30 eval 'win=$(find_clock); [ -n "$win" ]' || true
    if [ -z "$win" ]; then
        echo "$name: SKIP the clock window did not appear ($(tail -n 1 "$dir/clock.log"))"
        return 2
    fi
    local info wx wy ww
    info=$(xwininfo -id "$win")
    wx=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    wy=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    ww=$(awk '/ Width:/ {print $NF}' <<<"$info")
    sleep 2   # let the clock paint its first frame

    # Points just outside the disc (its bounding square's corners) and inside it.
    local c=$(( ww / 2 )) e=$(( ww - 10 ))
    local corners="$((wx+10)),$((wy+10)) $((wx+e)),$((wy+10)) $((wx+10)),$((wy+e)) $((wx+e)),$((wy+e))"
    local inside="$((wx+c)),$((wy+c)) $((wx+c-60)),$((wy+c)) $((wx+c+60)),$((wy+c)) $((wx+c)),$((wy+c-60)) $((wx+c)),$((wy+c+60))"

    local how shot="$dir/shot.ppm"
    if [ "$name" = kwin ]; then how="org.kde.KWin.ScreenShot2"; else how="org.gnome.Mutter.ScreenCast via PipeWire"; fi
    if ! timeout 60 "$PY" "$tmp/helper.py" "$name-shot" "$shot" > "$dir/shot.log" 2>&1; then
        echo "$name: SKIP no screenshot via $how ($(tail -n 1 "$dir/shot.log"))"
        return 2
    fi
    local before
    before=$("$PY" "$tmp/helper.py" pixels "$shot" $corners)

    # Now the window behind changes colour while the clock stays where it is.
    echo "$NEW" > "$col"
    sleep 2
    if ! timeout 60 "$PY" "$tmp/helper.py" "$name-shot" "$shot" > "$dir/shot.log" 2>&1; then
        echo "$name: SKIP no second screenshot via $how ($(tail -n 1 "$dir/shot.log"))"
        return 2
    fi
    local after in_px
    after=$("$PY" "$tmp/helper.py" pixels "$shot" $corners)
    in_px=$("$PY" "$tmp/helper.py" pixels "$shot" $inside)

    local old new p n_new=0 n_old=0 n_clock=0 first_in
    old=$(hex_rgb "$OLD"); new=$(hex_rgb "$NEW")
    for p in $after; do
        if near "$p" "$new"; then n_new=$((n_new+1)); elif near "$p" "$old"; then n_old=$((n_old+1)); fi
    done
    for p in $in_px; do
        near "$p" "$new" || near "$p" "$old" || n_clock=$((n_clock+1))
    done
    first_in=${in_px%% *}
    local detail="corner rgb ${after// / | }, centre rgb $first_in; before the change corners were ${before// / | }; window ${ww}px at $wx,$wy; captured with $how"
    if [ "$n_clock" -lt 3 ]; then
        echo "$name: FAIL the disc does not show the clock ($n_clock of 5 points inside differ from the window behind: $in_px; $detail)"
        return 1
    fi
    if [ "$n_new" -eq 4 ]; then
        echo "$name: corners follow the window behind ($detail)"
        return 0
    fi
    if [ "$n_old" -gt 0 ]; then
        echo "$name: STALE corners ($n_old of 4 still show the old colour; $detail)"
    else
        echo "$name: FAIL corners show neither colour of the window behind ($detail)"
    fi
    return 1
}

failed=0
for comp in kwin mutter; do
    # Each compositor in its own subshell: its environment does not leak into the next one,
    # and the subshell ends the processes it started when it leaves (the parent's cleanup
    # stops the subshell itself).
    ( trap stop_procs EXIT; trap 'exit 1' INT TERM; run_one "$comp" ) &
    pids+=($!)
    wait $!
    rc=$?
    pids=()
    [ "$rc" = 1 ] && failed=1
done
exit $failed
