#!/usr/bin/env bash
# Runs the ctest entries of a build in two rounds:
#   scripts/run_tests.sh BUILD_DIR JOBS [CTEST_ARGS...]
# first every entry but the quiet ones, JOBS at a time; then the quiet
# entries (label "quiet": the cases on pseudo-terminals and the ones that
# give a child program a second to answer), all of them at once and with
# nothing else running: they wait on their children far more than they
# compute, so together they barely load the machine. The entries labelled
# "full_cross" (the reference matrix's full cross) run in neither: CI runs
# them in a stage of their own (scripts/test-all.sh). CTEST_ARGS (-R REGEX,
# say) go to both rounds. TESTS_BESIDE, when set, is a command run beside the
# first round (the package check, say) and waited for before the second.
# The exit status is 0 when both rounds and that command passed.
# TEST_TIMEOUT gives the seconds an entry may take (300 unless set; entries
# with a limit of their own keep it); scripts/hang_report.sh prints a test
# program's stacks 20 s before it.
set -uo pipefail
dir=$1
jobs=$2
shift 2
timeout=${TEST_TIMEOUT:-300}
export KALVIX_HANG_REPORT_SECONDS=${KALVIX_HANG_REPORT_SECONDS:-$((timeout - 20))}
status=0
beside=""
if [ -n "${TESTS_BESIDE:-}" ]; then
  bash -c "$TESTS_BESIDE" &
  beside=$!
fi
ctest --test-dir "$dir" --output-on-failure --no-tests=ignore -j "$jobs" --timeout "$timeout" -LE '^(quiet|full_cross)$' "$@" || status=1
if [ -n "$beside" ]; then
  wait "$beside" || status=1
fi
ctest --test-dir "$dir" --output-on-failure --no-tests=ignore -j 16 --timeout "$timeout" -L '^quiet$' "$@" || status=1
exit "$status"
