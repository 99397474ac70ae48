#!/bin/bash
# check-deb-install.sh - builds the Debian package and installs it on a clean
# Debian 12: a fresh minimal root made with debootstrap, where apt resolves the
# package's declared dependencies from the Debian mirror. Then it checks the
# installed files and starts `tondora` there on its own Xvfb: the window must
# show, and SIGTERM must end it with code 0 and its settings written.
#
#   tools/check-deb-install.sh [BUILD-DIR]
#
# Needs root (debootstrap, chroot, mounting /proc) and the Debian mirror; takes a few
# minutes. Not part of the tests. KEEP_ROOT=1 leaves the clean root in place.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../build}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
    echo "error: run as root (debootstrap and chroot need it)" >&2
    exit 1
fi
if ! command -v debootstrap >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
fi

echo "== the package"
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/tondora_*.deb | head -n 1)
echo "$deb"
dpkg-deb --field "$deb" Depends

root=$(mktemp -d /var/tmp/tondora-clean.XXXXXX)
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
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log" >&2; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
apt_in_root() {
    in_root apt-get -o APT::Sandbox::User=root -y -q "$@" 2>&1 | grep -v '^debconf: ' || true
}

echo "== apt install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
apt_in_root update >/dev/null
apt_in_root install --no-install-recommends "/tmp/$(basename "$deb")" | grep -E '^(E:|Setting up tondora)' | grep -v 'Can not write log'
in_root dpkg-query -W -f='${Status}\n' tondora | grep -q 'install ok installed' ||
    { echo "error: the package did not install" >&2; exit 1; }

echo "== installed files"
for file in /usr/bin/tondora /usr/bin/tondora.HLP /usr/share/applications/tondora.desktop \
            /usr/share/icons/hicolor/48x48/apps/tondora.png /usr/share/man/man1/tondora.1; do
    [ -f "$root$file" ] || [ -f "$root$file.gz" ] || { echo "error: $file is missing" >&2; exit 1; }
    echo "  $file"
done
in_root man -w tondora >/dev/null 2>&1 || [ ! -x "$root/usr/bin/man" ] ||
    { echo "error: man does not find the page" >&2; exit 1; }
if in_root ldd /usr/bin/tondora | grep 'not found'; then
    echo "error: a library of tondora is not installed" >&2
    exit 1
fi

echo "== start tondora (a display server and xdotool are installed only for this check)"
apt_in_root install --no-install-recommends xvfb xauth xdotool >/dev/null
cat >"$root/tmp/start.sh" <<'EOF'
set -u
Xvfb :7 -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
xvfb=$!
for _ in $(seq 1 50); do [ -e /tmp/.X11-unix/X7 ] && break; sleep 0.1; done
export DISPLAY=:7 XDG_CONFIG_HOME=/tmp/config XDG_RUNTIME_DIR=/tmp/run
mkdir -p /tmp/run && chmod 700 /tmp/run
cd /tmp || exit 1
tondora >/tmp/tondora.log 2>&1 &
app=$!
status=1
if timeout 20 xdotool search --sync --onlyvisible --name '^TONDORA$' >/dev/null; then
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
    echo "error: no window titled TONDORA within 20 s" >&2
    kill -KILL "$app" 2>/dev/null
fi
cat /tmp/tondora.log >&2
kill "$xvfb"
wait "$xvfb"
exit "$status"
EOF
in_root bash /tmp/start.sh
echo "== the package installs and runs on a clean Debian 12"
