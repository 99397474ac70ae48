#!/bin/bash
# check-tally.sh - checks the end-to-end runner's tally: cases that cannot run
# here are counted as skipped, by name and with the reason; the last line then
# says so (the line CTest shows as a skipped run); a run where every case ran
# ends on the plain tally; and a failure still fails.
#
#   check-tally.sh PATH/TO/tondora SKIPPED-LINE
#
# SKIPPED-LINE is the extended regular expression CTest looks for
# (tests/CMakeLists.txt). Exits 77 when the runner cannot run here at all.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ $# -ne 2 ]; then
    echo "usage: $0 PATH/TO/tondora SKIPPED-LINE" >&2
    exit 2
fi
bin=$1
skipped_line=$2

dir=$(mktemp -d "${TMPDIR:-/tmp}/tondora-e2e-tally.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"
# unshare as on a machine where no private mount namespace can be made.
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' >"$dir/bin/unshare"
# A program that ends at once, so that a case fails.
printf '#!/bin/sh\nexit 1\n' >"$dir/broken"
chmod +x "$dir/bin/unshare" "$dir/broken"

problems=0
out=""
status=0

# run PROGRAM CASES: the runner on PROGRAM, only the cases whose functions
# match CASES, with the failing unshare first on PATH; sets out and status.
run() {
    out=$(PATH="$dir/bin:$PATH" E2E_ONLY=$2 "$here/run-e2e.sh" "$1" 2>&1)
    status=$?
    if [ "$status" = 77 ]; then
        echo "SKIPPED: the end-to-end runner cannot run here:"
        echo "$out"
        exit 77
    fi
}

# expect WHAT CONDITION...: the condition holds, else WHAT is a problem.
expect() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL $what"
        problems=$(( problems + 1 ))
    fi
}

# has_line LINE: the output has exactly that line.
has_line() {
    grep -Fxq -- "$1" <<<"$out"
}

# last_line LINE: the output ends with exactly that line.
last_line() {
    [ "$(tail -n 1 <<<"$out")" = "$1" ]
}

# says_skipped: a line of the output is the one CTest takes for skipped.
says_skipped() {
    grep -Eq -- "$skipped_line" <<<"$out"
}

not() {
    ! "$@"
}

no_ns="no private mount namespace can be made here"
zone="a change of the time zone: the face follows at its next second, the alarm jumped over rings"
readonly_folder="a read-only settings folder: a warning on OK, one line on stderr at the end"
fifo="a FIFO at the settings path: starts with the defaults, the save replaces it"

# No private mount namespace: the two cases that need one are skipped.
run "$bin" '^case_(zone_change|readonly_settings_folder)$'
echo "$out" | sed 's/^/    | /'
expect "without a mount namespace the run ends with 0 (it ended with $status)" [ "$status" = 0 ]
expect "the time zone case is not skipped by name and reason" has_line "SKIP $zone: $no_ns"
expect "the read-only folder case is not skipped by name and reason" has_line "SKIP $readonly_folder: $no_ns"
expect "the tally does not count both as skipped" has_line "0 passed, 0 failed, 2 skipped"
expect "the last line does not name both" \
    last_line "SKIPPED 2 of 2 cases: case_zone_change, case_readonly_settings_folder"
expect "CTest would not see the skipped cases" says_skipped

# Every case runs: the plain tally is the last line.
run "$bin" '^case_fifo_settings$'
echo "$out" | sed 's/^/    | /'
expect "a run of one passing case ends with $status" [ "$status" = 0 ]
expect "a run where every case ran does not end on the plain tally" last_line "1 passed, 0 failed, 0 skipped"
expect "CTest would see a run where every case ran as skipped" not says_skipped

# A case fails beside a skipped one: the run fails, and nothing says skipped.
run "$dir/broken" '^case_(fifo_settings|zone_change)$'
echo "$out" | sed 's/^/    | /'
expect "a run with a failed case ends with 0" [ "$status" != 0 ]
expect "the failed case is not tallied as failed" last_line "0 passed, 1 failed, 1 skipped"
expect "CTest would see a run with a failed case as skipped" not says_skipped

if [ "$problems" = 0 ]; then
    echo "the tally counts skipped cases by name, and a failure still fails"
fi
[ "$problems" = 0 ]
