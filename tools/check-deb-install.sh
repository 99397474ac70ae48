#!/bin/bash
# check-deb-install.sh - builds the Debian package and installs it on a clean
# Debian 12: a fresh minimal root made with debootstrap, where apt resolves the
# package's declared dependencies from the Debian mirror. Then it checks the
# installed files and starts `tondora` there on its own Xvfb: the window must
# show, F1 must open the installed help, and SIGTERM must end it with code 0
# and its settings written.
#
#   sudo tools/check-deb-install.sh [BUILD-DIR]
#
# Needs root (debootstrap, chroot, mounting /proc) and the Debian mirror; takes
# a few minutes. Not part of the tests. The build and the package are made as
# the user who called sudo (or the owner of the build folder), so the build
# tree gets no files owned by root. KEEP_ROOT=1 leaves the clean root in place.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(realpath -m "${1:-$here/../build}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
    echo "error: run as root (debootstrap and chroot need it): sudo $0" >&2
    exit 1
fi
if [ ! -f "$build/CPackConfig.cmake" ]; then
    echo "error: $build is no configured build folder (run ./run.sh or ./test.sh first)" >&2
    exit 1
fi
if ! command -v debootstrap >/dev/null 2>&1; then
    if [ ! -t 0 ]; then
        echo "error: debootstrap is not installed; install it (apt-get install debootstrap) and run again" >&2
        exit 1
    fi
    read -r -p "debootstrap is not installed. Install it on this machine with apt-get? [y/N] " answer
    case $answer in
        [yY]*) DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-remove debootstrap ;;
        *) echo "Nothing done."; exit 1 ;;
    esac
fi

# The user the build belongs to: the one who called sudo, else the build
# folder's owner.
uid=${SUDO_UID:-$(stat -c %u "$build")}
gid=${SUDO_GID:-$(stat -c %g "$build")}
as_builder() {
    if [ "$uid" -eq 0 ]; then
        "$@"
    else
        setpriv --reuid="$uid" --regid="$gid" --clear-groups -- "$@"
    fi
}

echo "== the package (built as uid $uid)"
as_builder cmake --build "$build"
(cd "$build" && as_builder cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/tondora_*.deb | head -n 1)
echo "$deb"
dpkg-deb --field "$deb" Depends

root=$(mktemp -d /var/tmp/tondora-clean.XXXXXX)
log=$(mktemp /var/tmp/tondora-debootstrap.XXXXXX.log)
# Everything started inside the clean root ends before /proc is unmounted, and
# the root is removed only once nothing is mounted in it, never across a mount.
# (Its /dev holds the few nodes debootstrap made; the machine's /dev is not
# bound in.)
stop_root_processes() {
    local proc
    for proc in /proc/[0-9]*; do
        if [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ]; then
            kill -KILL "${proc#/proc/}" 2>/dev/null || true
        fi
    done
    sleep 1
}
cleanup() {
    rm -f "$log"
    stop_root_processes
    umount "$root/proc" 2>/dev/null || umount -l "$root/proc" 2>/dev/null || true
    if grep -q " $root/" /proc/mounts; then
        echo "error: $root still has mounts; left in place" >&2
    elif [ -z "${KEEP_ROOT:-}" ]; then
        rm -rf --one-file-system "$root"
    else
        echo "clean root kept in $root"
    fi
}
trap cleanup EXIT

echo "== a clean Debian 12 in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; exit 1; }
mount -t proc proc "$root/proc"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
apt_in_root() {
    in_root apt-get -o APT::Sandbox::User=root -y -q --no-remove "$@" 2>&1 | grep -v '^debconf: ' || true
}

echo "== apt install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
apt_in_root update >/dev/null
apt_in_root install --no-install-recommends "/tmp/$(basename "$deb")" | grep -E '^(E:|Setting up tondora)' | grep -v 'Can not write log'
in_root dpkg-query -W -f='${Status}\n' tondora | grep -q 'install ok installed' ||
    { echo "error: the package did not install" >&2; exit 1; }

echo "== installed files"
for file in /usr/bin/tondora /usr/share/tondora/tondora.HLP \
            /usr/share/applications/com.example.tondora.desktop \
            /usr/share/metainfo/com.example.tondora.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/tondora.png \
            /usr/share/icons/hicolor/scalable/apps/tondora.svg \
            /usr/share/man/man1/tondora.1.gz \
            /usr/share/doc/tondora/copyright /usr/share/doc/tondora/changelog.gz; do
    [ -f "$root$file" ] || { echo "error: $file is missing" >&2; exit 1; }
    echo "  $file"
done
[ ! -e "$root/usr/bin/tondora.HLP" ] || { echo "error: the help file is still in /usr/bin" >&2; exit 1; }
if in_root ldd /usr/bin/tondora | grep 'not found'; then
    echo "error: a library of tondora is not installed" >&2
    exit 1
fi
echo "  tondora --version: $(in_root tondora --version)"

echo "== start tondora (a display server and xdotool are installed only for this check)"
apt_in_root install --no-install-recommends xvfb xauth xdotool >/dev/null
cat >"$root/tmp/start.sh" <<'EOF'
set -u
# Xvfb takes the first display number free on this machine, so it never
# shares one with a display server outside the clean root.
rm -f /tmp/displayfd && mkfifo /tmp/displayfd
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>/tmp/displayfd >/tmp/xvfb.log 2>&1 &
xvfb=$!
read -r display </tmp/displayfd
[ -n "$display" ] || { echo "error: Xvfb did not start" >&2; cat /tmp/xvfb.log >&2; exit 1; }
export DISPLAY=:$display XDG_CONFIG_HOME=/tmp/config XDG_RUNTIME_DIR=/tmp/run
mkdir -p /tmp/run && chmod 700 /tmp/run
cd /tmp || exit 1
tondora >/tmp/tondora.log 2>&1 &
app=$!
status=1
if win=$(timeout 20 xdotool search --sync --onlyvisible --name '^TONDORA$' | head -n 1); then
    timeout 10 xdotool windowfocus --sync "$win" key F1
    if timeout 10 xdotool search --sync --onlyvisible --name '^TONDORA Help$' >/dev/null; then
        echo "  F1: the help from /usr/share/tondora opened"
        kill -TERM "$app"
        wait "$app"
        code=$?
        conf=$(ls /tmp/config/*/tondora.conf 2>/dev/null | head -n 1)
        if [ "$code" -eq 0 ] && [ -n "$conf" ] && grep -q '^\[ALARM31\]' "$conf"; then
            echo "  window \"TONDORA\" shown; SIGTERM: exit 0, settings written to $conf"
            status=0
        else
            echo "error: exit code $code, settings file '${conf:-none}'" >&2
        fi
    else
        echo "error: F1 opened no window titled \"TONDORA Help\"" >&2
    fi
else
    echo "error: no window titled TONDORA within 20 s" >&2
fi
kill -KILL "$app" 2>/dev/null
cat /tmp/tondora.log >&2
kill "$xvfb"
wait "$xvfb"
exit "$status"
EOF
in_root bash /tmp/start.sh
echo "== the package installs and runs on a clean Debian 12"
