#!/usr/bin/env bash
# sanitize.sh - builds the core and widget tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own and runs them; any
# report (a memory error, a leak, undefined behaviour) fails the run.
#
#   tools/sanitize.sh [BUILD-DIR]      (default: build-asan beside build)
#
# It prints its verdict and any report or failure; the build's and the tests'
# own output (Qt's plugin warnings, the sound server's chatter) goes to
# BUILD-DIR/sanitize.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-asan"}
mkdir -p "$build"
log="$build/sanitize.log"
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"

# On a failure: the reports the sanitizers wrote, else the end of the log.
verdict_failed() {
    if compgen -G "$reports/*" >/dev/null; then
        cat "$reports"/*
    else
        tail -n 60 "$log"
    fi
    echo "sanitizers: FAILED ($1; the whole output is in $log)"
    exit 1
}

{
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DTONDORA_SANITIZE=ON -DTONDORA_BUILD_TESTS=ON -DTONDORA_BUILD_BENCH=OFF &&
        cmake --build "$build" -j "$(nproc)" --target core_tests gui_tests
} >"$log" 2>&1 || verdict_failed "the build failed"

# Each report goes to a file of its own (log_path adds the process id).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
"$build/tests/core_tests" --gtest_brief=1 >>"$log" 2>&1 || verdict_failed "core tests"
QT_QPA_PLATFORM=offscreen TZ=UTC "$root/tests/audio/with-pulse.sh" "$build/tests/gui_tests" --gtest_brief=1 \
    >>"$log" 2>&1 || verdict_failed "widget tests"
# A report from a process that still ended well (a leak at exit is reported
# and fails the exit code, but be sure).
compgen -G "$reports/*" >/dev/null && verdict_failed "a report was written"
echo "sanitizers: no reports"
