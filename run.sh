#!/usr/bin/env bash
# Sets up what the clock needs (Debian packages, build of the program) and
# starts it; arguments go to the clock (./run.sh --help).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" run "$root/build"
exec "$root/build/tondora" "$@"
