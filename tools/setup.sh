#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures (the first
# time, or when the kind of build changes) and builds.
#
#   tools/setup.sh run|test [BUILD-DIR]
#
# run:  the packages of the [run] group of tools/debian-packages.txt; builds
#       the program only.
# test: the [run] and [test] groups, and the locales the tests run the clock
#       under; builds the program, tests and benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
purpose=${1:-}
build=${2:-"$root/build"}
case $purpose in
  run) groups=(run) ;;
  test) groups=(run test) ;;
  *) echo "usage: $0 run|test [build-dir]" >&2; exit 2 ;;
esac

# The package names of the given groups ("[name]" lines open a group).
packages_of() {
  awk -v wanted=" $* " '
    /^[[:space:]]*(#|$)/ { next }
    /^\[.*\]$/ { group = substr($0, 2, length($0) - 2); next }
    index(wanted, " " group " ") { print $1 }' "$root/tools/debian-packages.txt"
}
mapfile -t wanted < <(packages_of "${groups[@]}")
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# One dpkg-query for all of them: the installed ones are listed as such.
mapfile -t installed < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null |
  awk '$1 == "ii" { print $2 }')
missing=()
for pkg in "${wanted[@]}"; do
  [[ " ${installed[*]} " == *" $pkg "* ]] || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  # The variable goes to apt on sudo's side of the call (sudo drops the
  # caller's environment); --no-remove makes apt stop rather than remove
  # anything to make room for these packages.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends --no-remove "${missing[@]}"
fi

# Generates the locales given ("de_DE.UTF-8") that the machine lacks, the
# Debian way: each is enabled in /etc/locale.gen, so that a later locale-gen
# (an upgrade of the locales package) keeps it, then locale-gen builds them
# all. Nothing happens when every one is there already.
generate_locales() {
  local absent=() name
  for name in "$@"; do
    # locale -a lists de_DE.UTF-8 as "de_DE.utf8".
    locale -a 2>/dev/null | grep -qix "${name%%.*}\.utf-\?8" || absent+=("$name")
  done
  ((${#absent[@]})) || return 0
  if [ ! -f /etc/locale.gen ] || ! command -v locale-gen >/dev/null 2>&1; then
    echo "Cannot generate the locales ${absent[*]}: no /etc/locale.gen or locale-gen (Debian package locales)" >&2
    return 0
  fi
  echo "Generating locales: ${absent[*]}"
  for name in "${absent[@]}"; do
    local line="$name UTF-8"
    if grep -qx "# *${line//./\\.}" /etc/locale.gen; then
      "${sudo[@]}" sed -i "s/^# *\(${line//./\\.}\)\$/\1/" /etc/locale.gen
    elif ! grep -qx "${line//./\\.}" /etc/locale.gen; then
      echo "$line" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${sudo[@]}" locale-gen
}

# The tests run the clock under locales that write a decimal comma.
if [ "$purpose" = test ]; then
  generate_locales de_DE.UTF-8 tr_TR.UTF-8
fi

if [ "$purpose" = run ]; then
  # A tree configured before (also by ./test.sh) is built as it is: ninja
  # re-runs CMake itself when a CMakeLists.txt changed.
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTONDORA_BUILD_TESTS=OFF -DTONDORA_BUILD_BENCH=OFF
  fi
  cmake --build "$build" -j "$(nproc)" --target tondora
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTONDORA_BUILD_TESTS=ON -DTONDORA_BUILD_BENCH=ON
  cmake --build "$build" -j "$(nproc)"
fi
