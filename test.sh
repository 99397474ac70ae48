#!/usr/bin/env bash
# Sets up (Debian packages of the program and of the test stack, full build)
# and runs every test headless, then the core and widget tests under sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/setup.sh" test "$root/build"
cd "$root/build"
ctest --output-on-failure --timeout 1200
# The core and widget suites once more, built with AddressSanitizer and UBSan.
"$root/tools/sanitize.sh" "$root/build-asan"
