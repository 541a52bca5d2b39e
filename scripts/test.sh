#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh          fast build in build-check/ (libraries -O2 as
#                            the program's, tests -O0, no debug information):
#                            what CI runs first; CI's benchmark stage
#                            (scripts/bench.sh --ci) builds its programs on
#                            these libraries (on two cores -O1 saves about
#                            50 s of the build; an optimised build of their
#                            own took the benchmarks 300 s there)
#   scripts/test.sh --debug  the same with debug information, in build-debug/
#   scripts/test.sh --asan   AddressSanitizer + UBSan build in build-asan/
#                            (-O0, line tables only: the reports' stacks name
#                            file and line, and the build takes less time;
#                            at -O1 it took half as long again on two cores
#                            and its window tests ran hardly faster)
#   scripts/test.sh --tsan [PROGRAM...]  ThreadSanitizer build in build-tsan/
#                            of the test programs whose code starts threads
#                            (TSAN_PROGRAMS below), run with their pty and
#                            live-telemetry entries; given test programs (e.g.
#                            analysis_tests, the calculations on several
#                            threads) only those are built and run. A race
#                            report fails the program; scripts/tsan.supp holds
#                            the libraries' own reports; -O1 with line tables
#                            only, which compiles in half the time of -O2 -g
# Both sanitizer builds make the project's libraries shared (KALVIX_SHARED_LIBS):
# the instrumented test programs then hold no copy of them each.
# scripts/test-all.sh runs the first, then --asan and --tsan.
# JOBS sets the build jobs (default: the cores; for a sanitizer build no more
# than one for each 3 GB of memory), TEST_JOBS the tests run at
# once (default: four more than the build jobs, as many under a sanitizer).
# Prints the build and test times and, last, the build figures of
# scripts/build-stats.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=build-check
BUILD_TYPE=Release
EXTRA=(-DKALVIX_QUICK_LIBRARIES=OFF)
PROGRAMS=()
ENTRIES=()
# The test programs whose code starts threads: the transports, sockets and
# the logger's telemetry (comms), the Bluetooth server, its wrapper and
# plug-ins, the OPC server and live telemetry (app_tests), KalvixComms, the
# windows driven on a pseudo-terminal, the worker pool (foundation), the
# prediction's worker and the exports' row blocks (reports).
TSAN_PROGRAMS=(comms_tests comms_ui_tests wizard_ui_tests kalvix_ui_tests
  bluetooth_wrapper_tests btserver_tests btserver_interop_tests bluez_plugin_tests
  opc_tests app_tests kalvixcomms_tests foundation_tests prediction_tests reports_tests)
# Their ctest entries (of the window programs only the pseudo-terminal ones).
TSAN_ENTRIES=(comms_tests comms_ui_pty wizard_ui_pty "kalvix_ui_pty(_[0-9])?"
  bluetooth_wrapper_tests btserver_tests btserver_interop_tests bluez_plugin_tests
  opc_tests app_tests app_live_telemetry kalvixcomms_tests foundation_tests prediction_tests reports_tests)
case "${1:-}" in
  --asan)
    BUILD_DIR=build-asan
    BUILD_TYPE=Debug
    EXTRA=(-DKALVIX_ASAN=ON -DKALVIX_SHARED_LIBS=ON "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O0 -g1")
    # An undefined behaviour (a signed overflow, a bad downcast) ends the
    # program with its stack, so the entry fails instead of printing a line
    # no one reads.
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    ;;
  --tsan)
    BUILD_DIR=build-tsan
    BUILD_TYPE=RelWithDebInfo
    EXTRA=(-DKALVIX_TSAN=ON -DKALVIX_SHARED_LIBS=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
      "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
    shift
    PROGRAMS=("$@")
    ENTRIES=("$@")
    if [ ${#PROGRAMS[@]} -eq 0 ]; then
      PROGRAMS=("${TSAN_PROGRAMS[@]}")
      ENTRIES=("${TSAN_ENTRIES[@]}")
    fi
    # Qt, glib and D-Bus are not built with the sanitizer: what they do
    # inside themselves (their own locks are futexes it cannot see) is left
    # out, our code's accesses are all checked.
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$PWD/scripts/tsan.supp${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
    ;;
  --debug)
    BUILD_DIR=build-debug
    BUILD_TYPE=RelWithDebInfo
    EXTRA=()
    ;;
  "") ;;
  *)
    echo "usage: scripts/test.sh [--asan|--tsan [PROGRAM...]|--debug]" >&2
    exit 2
    ;;
esac

scripts/deps.sh

if [ -z "${JOBS:-}" ]; then
  JOBS=$(nproc)
  # An instrumented compile takes far more memory than an ordinary one (the
  # ordinary build's batches are sized to the memory each core has): the
  # sanitizer builds take one job for each 3 GB of memory at most.
  if [ "$BUILD_DIR" = build-asan ] || [ "$BUILD_DIR" = build-tsan ]; then
    memory_jobs=$(awk '/^MemTotal:/ { print int($2 / (3 * 1024 * 1024)) }' /proc/meminfo)
    [ "${memory_jobs:-0}" -ge 1 ] || memory_jobs=1
    [ "$JOBS" -le "$memory_jobs" ] || JOBS=$memory_jobs
  fi
fi
t0=$(date +%s)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${EXTRA[@]}" >/dev/null
SELECT=()
if [ ${#PROGRAMS[@]} -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j "$JOBS" --target "${PROGRAMS[@]}"
  SELECT=(-R "^($(IFS='|'; echo "${ENTRIES[*]}"))\$")
else
  cmake --build "$BUILD_DIR" -j "$JOBS"
fi
t1=$(date +%s)

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
# Most test programs spend their time waiting on windows, timers and child
# programs rather than on the processor, so ctest runs more of them than
# there are build jobs (TEST_JOBS sets it; far more at once starve the
# programs that time a child process); the quiet entries (pseudo-terminals)
# run after them, all at once, while nothing else runs (scripts/run_tests.sh).
# Under a sanitizer the window programs compute far more than they wait
# (several minutes of processor each): as many at once as there are build
# jobs, or on two cores six of them shared the processor past ctest's limit.
# Their window programs take a few minutes each on two cores: an entry may
# take 600 s there instead of 300 (TEST_TIMEOUT, scripts/run_tests.sh).
if [ "$BUILD_DIR" = build-asan ] || [ "$BUILD_DIR" = build-tsan ]; then
  TEST_JOBS=${TEST_JOBS:-$JOBS}
  export TEST_TIMEOUT=${TEST_TIMEOUT:-600}
else
  # On a machine of few cores twice the build jobs and four more (on two
  # cores the window programs took 15-20 s of processor over 60-90 s each).
  if [ -z "${TEST_JOBS:-}" ]; then
    TEST_JOBS=$((2 * JOBS + 4))
    [ "$TEST_JOBS" -le $((JOBS + 8)) ] || TEST_JOBS=$((JOBS + 8))
  fi
fi
# In build-check/, beside the first round: the main window on a virtual X display
# with the sample run open (the screenshot stays in $BUILD_DIR/artifacts) and
# the Debian package of the tested tree with its contents checked.
if [ "$BUILD_DIR" = build-check ]; then
  export TESTS_BESIDE="scripts/xvfb_check.sh $BUILD_DIR > $BUILD_DIR/beside.log 2>&1; x=\$?; scripts/package.sh $BUILD_DIR >> $BUILD_DIR/beside.log 2>&1; p=\$?; [ \$x -eq 0 ] && [ \$p -eq 0 ]"
fi
scripts/run_tests.sh "$BUILD_DIR" "$TEST_JOBS" "${SELECT[@]}" || status=$?
[ "$BUILD_DIR" != build-check ] || cat "$BUILD_DIR/beside.log"
t2=$(date +%s)

echo "Build time: $((t1 - t0)) s"
echo "Test time:  $((t2 - t1)) s"
scripts/build-stats.sh "$BUILD_DIR" | tail -n 1
exit $status
