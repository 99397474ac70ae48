#!/usr/bin/env bash
# Sets up (Debian packages of the program and of the test stack, full build)
# and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" test "$root/build"
cd "$root/build"
ctest --output-on-failure --timeout 1200
