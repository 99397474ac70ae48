#!/usr/bin/env bash
# Sets up (Debian packages, build) and starts the clock.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" "$root/build"
exec "$root/build/tondora" "$@"
