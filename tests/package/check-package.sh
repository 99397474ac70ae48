#!/bin/bash
# check-package.sh - the Debian package as a packager and a user meet it: it
# builds the .deb with CPack from a built tree, lints it (lintian at pedantic
# level: no error, no warning), validates its AppStream metadata and desktop
# entry, checks where its files land, and starts the program unpacked from it
# on a private X server: F1 opens the help from the data folder, and without
# the help file the program says it cannot open it.
#
#   check-package.sh BUILD-DIR
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD-DIR" >&2
    exit 2
fi
build=$(realpath "$1")

# Run on a private X server with openbox (the program's windows are real).
if [ -z "${TONDORA_PACKAGE_INSIDE:-}" ]; then
    TONDORA_PACKAGE_INSIDE=1 exec "$here/../x11/with-x-server.sh" "$0" "$build"
fi
for tool in lintian appstreamcli desktop-file-validate xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "error: $tool is not installed (Debian packages lintian, appstream, desktop-file-utils, xdotool)" >&2
        exit 1
    fi
done

top=$(mktemp -d "${TMPDIR:-/tmp}/tondora-package.XXXXXX") || exit 1
app_pid=""
cleanup() {
    if [ -n "$app_pid" ]; then
        kill -KILL "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    rm -rf "$top"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
passed=0
failed=0
why=""

fail() {
    why="$*"
    return 1
}
run_case() {
    local name=$1
    shift
    why=""
    if "$@"; then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name: ${why:-failed}"
        failed=$((failed + 1))
    fi
}

echo "building the package"
if ! cpack --config "$build/CPackConfig.cmake" -B "$top/cpack" >"$top/cpack.log" 2>&1; then
    cat "$top/cpack.log" >&2
    exit 1
fi
deb=$(ls "$top"/cpack/tondora_*.deb)
root=$top/root
dpkg-deb -x "$deb" "$root"

case_lintian() {
    lintian --pedantic --info --display-experimental "$deb" >"$top/lintian.log" 2>&1
    sed 's/^/    | /' "$top/lintian.log"
    ! grep -Eq '^[EW]: ' "$top/lintian.log" || fail "lintian reports errors or warnings"
}

case_appstream() {
    local metainfo=$root/usr/share/metainfo/com.example.tondora.metainfo.xml
    [ -f "$metainfo" ] || fail "no metainfo in /usr/share/metainfo" || return 1
    appstreamcli validate --pedantic --no-net "$metainfo" >"$top/appstream.log" 2>&1
    local status=$?
    sed 's/^/    | /' "$top/appstream.log"
    [ "$status" -eq 0 ] || fail "appstreamcli validate failed" || return 1
    ! grep -Eq '^[EWIP]: ' "$top/appstream.log" || fail "appstreamcli reports issues" || return 1
    # The launchable names the desktop entry the package installs.
    local desktop
    desktop=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
    [ -f "$root/usr/share/applications/$desktop" ] || fail "launchable '$desktop' is not installed"
}

case_desktop_entry() {
    local entry=$root/usr/share/applications/com.example.tondora.desktop
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects it" || return 1
    grep -qx 'Exec=tondora' "$entry" && grep -qx 'Icon=tondora' "$entry" || fail "Exec or Icon is not tondora"
}

case_files() {
    local file
    for file in usr/bin/tondora usr/share/tondora/tondora.HLP usr/share/man/man1/tondora.1.gz \
                usr/share/icons/hicolor/scalable/apps/tondora.svg usr/share/icons/hicolor/48x48/apps/tondora.png \
                usr/share/doc/tondora/copyright usr/share/doc/tondora/changelog.gz; do
        [ -f "$root/$file" ] || fail "/$file is missing" || return 1
    done
    [ ! -e "$root/usr/bin/tondora.HLP" ] || fail "the help file is in /usr/bin" || return 1
    # A well-formed square SVG document with the drawing in it.
    python3 - "$root/usr/share/icons/hicolor/scalable/apps/tondora.svg" <<'PY' || fail "the icon is no square SVG drawing" || return 1
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
ns = "{http://www.w3.org/2000/svg}"
assert root.tag == ns + "svg", root.tag
assert root.get("viewBox") == "0 0 256 256", root.get("viewBox")
assert sum(len(root.findall(".//" + ns + shape)) for shape in ("path", "ellipse", "circle")) >= 10
assert all(g.get("font-size", "1") != "-1" for g in root.iter(ns + "g"))
PY
    # Program, package, manual page, changelog and metainfo tell one version.
    local version
    version=$("$root/usr/bin/tondora" --version | awk '{ print $2 }')
    [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version is not $version" || return 1
    zcat "$root/usr/share/man/man1/tondora.1.gz" | grep -q "^\.TH TONDORA 1 .*\"TONDORA $version\"" ||
        fail "the manual page does not say $version" || return 1
    zcat "$root/usr/share/doc/tondora/changelog.gz" | head -n 1 | grep -qF "tondora ($version)" ||
        fail "the changelog does not start with $version" || return 1
    grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/com.example.tondora.metainfo.xml" ||
        fail "the metainfo has no release $version"
}

# window_named TITLE [BUT-ID]: prints the id of a visible window whose title
# is exactly TITLE (xdotool's own search ignores case), other than BUT-ID.
window_named() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [ "$id" = "${2:-}" ] && continue
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# help_case EXPECTED-WINDOW: starts the unpacked program, presses F1 and
# waits for a window with that title (besides the clock's own).
help_case() {
    local expected=$1 win=""
    mkdir -p "$top/config"
    (cd "$top" && XDG_CONFIG_HOME="$top/config" exec "$root/usr/bin/tondora") >"$top/app.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 1 200); do
        win=$(window_named TONDORA)
        [ -n "$win" ] && break
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$win" ] || fail "no window titled TONDORA: $(cat "$top/app.log")" || return 1
    local found=""
    for _ in $(seq 1 10); do
        xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
        xdotool key --clearmodifiers F1
        for _ in $(seq 1 20); do
            if window_named "$expected" "$win" >/dev/null; then
                found=1
                break 2
            fi
            sleep 0.1
        done
    done
    # Only the help is checked here; a warning box left open would hold up
    # an orderly end.
    kill -KILL "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
    [ -n "$found" ] || fail "F1 opened no window titled \"$expected\""
}
case_help_installed() { help_case "TONDORA Help"; }
case_help_missing() {
    rm "$root/usr/share/tondora/tondora.HLP"
    # The warning box is captioned with the product's name, as the clock is.
    help_case TONDORA
}

run_case "lintian --pedantic: no error, no warning" case_lintian
run_case "appstreamcli validate --pedantic --no-net: no issue; launchable installed" case_appstream
run_case "desktop entry valid" case_desktop_entry
run_case "files where Debian wants them; one version everywhere" case_files
run_case "installed program: F1 opens the help from /usr/share/tondora" case_help_installed
run_case "installed program without its help file: the warning" case_help_missing

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
