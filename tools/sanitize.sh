#!/usr/bin/env bash
# sanitize.sh - builds the core and widget tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own and runs them; any
# report (a memory error, a leak, undefined behaviour) fails the run.
#
#   tools/sanitize.sh [BUILD-DIR]      (default: build-asan beside build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-asan"}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTONDORA_SANITIZE=ON -DTONDORA_BUILD_TESTS=ON -DTONDORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target core_tests gui_tests

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/tests/core_tests" --gtest_brief=1
QT_QPA_PLATFORM=offscreen TZ=UTC "$root/tests/audio/with-pulse.sh" "$build/tests/gui_tests" --gtest_brief=1
echo "sanitizers: no reports"
