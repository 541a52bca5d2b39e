#!/usr/bin/env bash
# Builds the benchmark programs optimised (Release, in build-bench/), runs
# each pinned to one core, and prints:
#   - every line of every *_bench program under bench/ (among them the
#     download relay: 1,000,000 data records to the download handlers);
#   - the run core beside numpy on the same readings (ratio project/numpy);
#   - the grid's screen paints (grid_bench: 95th percentile under 16 ms);
#   - the result grids on 40 probes with 9 overlays, banded as the program
#     shows them by default (result_grids_bench:
#     FillGrid median under 300 ms, UpdateValues under 60 ms);
#   - the analysis view on 40 probes x 200,000 readings with 9 overlays
#     (analysis_view_bench: Rebuild of every tab under 1 s, a view-data
#     page scroll repainted under 16 ms at the 95th percentile, the F0 data
#     item building its derived run under 500 ms);
#   - the peak memory of opening a run file and running every analysis;
#   - the OPC server (opc_server_bench): UpdateTag calls a second while a
#     client reads, and 10 loggers' 18 tags to 10 OPC UA clients subscribed
#     at 100 ms (bench=opc_subscriptions: notifications a second, the server
#     thread's share of a core, every change delivered), and a radio
#     session's two loggers at 10 samples a second for 60 s to a client at
#     100 ms publishing and 50 ms sampling (bench=opc_sample_stream: lost
#     samples, 0 allowed; on the server's clock, in well under a second);
#   - the report engine (report_bench): a 40-probe run's standard report to
#     PDF, a 20-page result report and a data listing of about 20 pages each
#     planned, drawn and written under 2 s (150 ms a page) and a preview page
#     turn under 100 ms;
#   - the run's calculation (calculate_run: at most 12 passes over the
#     readings on one core, 12 / threads + 1.2 on more and never below 2:
#     2 on a machine of 15 cores or more) and the
#     recalculation of one edited analysis (recalculate_one_analysis) on one
#     core and on every core the script may use;
#   - the main window opening runs of 40 x 200,000 and 40 x 800,000
#     readings on every core, with the program's peak resident memory;
#   - the scaling series 50k / 200k / 800k samples per probe with the growth
#     of every operation per step, each run timed with the caches emptied
#     first (at 50k the readings, 16 MB, would otherwise stay in the
#     last-level cache and at 200k stream from memory: that step is the
#     machine's, not the work's); the growth of the warm times is printed
#     beside it for information.
# Exits non-zero when a figure is missed: a line with result=fail, a metric
# slower than numpy, or a growth above 4.5 per 4 x samples in every round;
# a program whose line missed, or a series whose growth did, is timed again
# first (BENCH_RETRIES).
# Every limit is a ratio to something measured in the same run (a plain pass
# over the readings, reading or writing the file's bytes, numpy's or
# pandas' time on the same data), so a slower machine moves both sides: a
# limit given in milliseconds is a count of plain passes over the run core's
# readings (3.7 ms a pass where the limits were set), which the run core
# measures first and the other programs take from KALVIX_BENCH_ONE_PASS_MS.
#   scripts/bench.sh --ci  CI's stage (scripts/test-all.sh, after
#                scripts/test.sh): the benchmark programs built in the check
#                build's folder, build-check/, whose libraries are the
#                optimised ones the programs time, so only the programs
#                themselves compile; the scaling series in 2 rounds. Prints
#                the build and run seconds last, as scripts/test.sh does.
#   BENCH_CORE   the core to pin to (default: the one where a short trial
#                runs fastest)
#   BENCH_SCALING=0  leaves out the scaling series
#   BENCH_ROUNDS  rounds of the scaling series (default 3; 2 with --ci)
#   BENCH_JOBS    build jobs (default 4; the cores with --ci)
#   BENCH_RETRIES  the runs again of a program whose line missed (default 2):
#                a line misses only when it missed in every run
set -euo pipefail
cd "$(dirname "$0")/.."

CI_STAGE=0
case "${1:-}" in
  --ci) CI_STAGE=1 ;;
  "") ;;
  *)
    echo "usage: scripts/bench.sh [--ci]" >&2
    exit 2
    ;;
esac

scripts/deps.sh

t0=$(date +%s)
if [ "$CI_STAGE" = 1 ]; then
  # The configuration scripts/test.sh builds (its options, or cmake would
  # build the tree again).
  BUILD_DIR=build-check
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVIX_QUICK_LIBRARIES=OFF >/dev/null
  BENCH_ROUNDS=${BENCH_ROUNDS:-2}
  BENCH_JOBS=${BENCH_JOBS:-${JOBS:-$(nproc)}}
else
  BUILD_DIR=build-bench
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD_DIR" -j "${BENCH_JOBS:-4}" --target benchmarks
t1=$(date +%s)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The cores the script may use: those it was started on (taskset -c 9,10
# scripts/bench.sh keeps every program on 9 and 10).
mapfile -t CORES < <(python3 -c 'import os; print("\n".join(map(str, sorted(os.sched_getaffinity(0)))))')
CORE_LIST=$(IFS=,; echo "${CORES[*]}")

# On a virtual machine a core can be slowed for minutes by what runs beside
# it on the host (memory-bound work by half or more; a plain pass hardly at
# all). Unless a core is given, a short trial of a memory-bound analysis
# runs on every core and the fastest is taken.
if [ -n "${BENCH_CORE:-}" ]; then
  CORE=$BENCH_CORE
else
  CORE=${CORES[-1]}
  best=""
  for c in "${CORES[@]}"; do
    ms=$(taskset -c "$c" "$BUILD_DIR/bench/run_core_bench" --probes 40 --samples 200000 --repeat 2 \
      --dir "$WORK" --only maximum_minimum_all_items |
      sed -n 's/^bench=maximum_minimum_all_items .* ms=\([0-9.]*\) .*/\1/p') || true
    [ -n "$ms" ] || continue
    if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$ms
      CORE=$c
    fi
  done
  echo "== core $CORE: the trial took ${best:-?} ms there, the least of every core"
fi
# The programs run before whatever else the machine runs at its ordinary
# priority where the system allows it (root, or CAP_SYS_NICE): a build or a
# test beside the stage then takes the cores' idle time and not the
# programs' time slices. What it cannot take from them (the memory's and the
# caches' share) the best of the rounds and the second run of a missed line
# see through.
NICE=()
if nice -n -20 true 2>/dev/null && [ "$(nice -n -20 nice)" -lt "$(nice)" ]; then
  NICE=(nice -n -20)
fi
PIN=("${NICE[@]}" taskset -c "$CORE")
# The figures of the calculation on several threads: every core the script
# may use.
ALL_CORES=("${NICE[@]}" taskset -c "$CORE_LIST")
OUT="$WORK/lines.txt"
: >"$OUT"

# A program whose line missed its limit runs again, up to BENCH_RETRIES
# more times (2 by default): a line misses only when it missed in every run
# (scripts/bench_verdict.py), so a figure missed while something else held
# the machine is timed again before it fails, and a real slowdown misses in
# every run.
RUN_NUMBER=0
VERDICT_STAGE=()
[ "$CI_STAGE" = 1 ] && VERDICT_STAGE=(--ci)
run_pinned() {   # run_pinned <retries> <label> <pin...> -- <command...>
  local retries=$1 label=$2
  shift 2
  local pin=()
  while [ "$1" != -- ]; do
    pin+=("$1")
    shift
  done
  shift
  local attempt lines="$WORK/program-lines.txt"
  : >"$lines"
  for attempt in $(seq 0 "$retries"); do
    RUN_NUMBER=$((RUN_NUMBER + 1))
    [ "$attempt" -eq 0 ] || echo "== $label: a line missed its limit, timed again (run $((attempt + 1)))"
    # A program that exits non-zero (a missed figure, or an error) is noted
    # as a failure, and the other programs and the table still run.
    local code=0
    "${pin[@]}" "$@" | sed "s/^/$label /; /bench=/s/\$/ run=$RUN_NUMBER/" | tee -a "$lines" || code=${PIPESTATUS[0]}
    [ "$code" -eq 0 ] || echo "$label bench=$(basename "$1")_exit code=$code result=fail run=$RUN_NUMBER" | tee -a "$lines"
    if "$PYTHON" scripts/bench_verdict.py "$lines" "${VERDICT_STAGE[@]}" >/dev/null; then
      break
    fi
  done
  cat "$lines" >>"$OUT"
}

run() {   # run <label> <command...>: lines tagged with the label, on the core
  local label=$1
  shift
  run_pinned "${BENCH_RETRIES:-2}" "$label" "${PIN[@]}" -- "$@"
}

run_all_cores() {   # as run, on every core
  local label=$1
  shift
  run_pinned "${BENCH_RETRIES:-2}" "$label" "${ALL_CORES[@]}" -- "$@"
}

# Debian's interpreter: python3-numpy is installed for it.
PYTHON=${PYTHON:-$([ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)}
PROBES=40
SAMPLES=200000
RAW="$WORK/readings.raw"

echo "== run core, $PROBES probes x $SAMPLES samples (best of 5)"
run core "$BUILD_DIR/bench/run_core_bench" --probes $PROBES --samples $SAMPLES --dir "$WORK" --raw "$RAW"
# The plain pass over these readings is the measure of every limit in
# milliseconds (bench/bench_timing.h, PassLimit): the programs after this one
# take it from here.
KALVIX_BENCH_ONE_PASS_MS=$(sed -n 's/^core bench=one_pass .* ms=\([0-9.]*\) .*/\1/p' "$OUT" | head -n 1)
export KALVIX_BENCH_ONE_PASS_MS
echo "== one plain pass over the readings: ${KALVIX_BENCH_ONE_PASS_MS:-?} ms, the measure of the limits in ms"
echo "== numpy on the same readings"
run numpy "$PYTHON" bench/numpy_reference.py "$RAW" --probes $PROBES --samples $SAMPLES
rm -f "$RAW"
echo "== the run's calculation on every core (${#CORES[@]})"
run_all_cores cores "$BUILD_DIR/bench/run_core_bench" --probes $PROBES --samples $SAMPLES --dir "$WORK" \
  --only calculate_run,recalculate_one_analysis
echo "== peak memory: opening the run file and every analysis"
run core "$BUILD_DIR/bench/run_core_bench" --probes $PROBES --samples $SAMPLES --dir "$WORK" --memory
rm -f "$WORK"/*.vek

echo "== grid: 10000 x 40 cells in a 1920 x 1080 viewport, 200 scroll steps"
run grid "$BUILD_DIR/bench/grid_bench" --rows 10000 --cols 40 --steps 200

echo "== result grids: 40 probes with 9 shown overlays"
QT_QPA_PLATFORM=offscreen run grids "$BUILD_DIR/bench/result_grids_bench" --probes 40 --overlays 9
echo "== analysis view: 40 probes x 200,000 readings with 9 shown overlays"
QT_QPA_PLATFORM=offscreen run view "$BUILD_DIR/bench/analysis_view_bench" --probes 40 --samples 200000 --overlays 9

# The other programs (storage_bench, board_build_bench, ...) print their own
# lines with their limits.
for program in "$BUILD_DIR"/bench/*_bench; do
  [ -x "$program" ] || continue
  [ "$(basename "$program")" = run_core_bench ] && continue
  [ "$(basename "$program")" = grid_bench ] && continue
  [ "$(basename "$program")" = result_grids_bench ] && continue
  [ "$(basename "$program")" = analysis_view_bench ] && continue
  [ "$(basename "$program")" = main_window_bench ] && continue
  [ "$(basename "$program")" = graph_view_bench ] && continue
  [ "$(basename "$program")" = text_export_bench ] && continue
  echo "== $(basename "$program")"
  # The chart benchmark draws offscreen.
  QT_QPA_PLATFORM=offscreen run other "$program"
done

# The text export formats its rows side by side on the pool, as the program
# does: on every core (its time on one thread is printed beside the line).
echo "== text export and import, $PROBES probes x $SAMPLES samples, every core"
run_all_cores other "$BUILD_DIR/bench/text_export_bench" --probes $PROBES --samples $SAMPLES --dir "$WORK"

# The graph view fills and draws its long traces side by side on the pool,
# as the program does: on every core.
echo "== graph view, $PROBES probes x $SAMPLES samples with 9 overlays, every core"
QT_QPA_PLATFORM=offscreen run_all_cores graphview "$BUILD_DIR/bench/graph_view_bench" --probes $PROBES --samples $SAMPLES

# The main window calculates on every core: opening a large run, every
# result computed and the window drawn, and the program's peak memory.
for n in 200000 800000; do
  echo "== main window, $PROBES probes x $n samples, every core"
  QT_QPA_PLATFORM=offscreen run_all_cores window "$BUILD_DIR/bench/main_window_bench" --probes $PROBES --samples $n \
    --dir "$WORK"
done

# The three sizes side by side, in rounds, each size's best taken: a change
# in the machine's speed between runs minutes apart (here a run's memory can
# be half again as slow in one process as in the next) shows in every size
# alike instead of as growth. Every run starts from emptied caches.
# A growth above its limit is timed again too: up to BENCH_RETRIES more
# rounds, each size's best of every round counting.
scaling_round() {   # scaling_round <round>
  local n
  for n in 50000 200000 800000; do
    echo "== scaling, round $1: $PROBES probes x $n samples (best of 3)"
    run_pinned 0 "scale$n" "${PIN[@]}" -- "$BUILD_DIR/bench/run_core_bench" --probes $PROBES --samples $n --dir "$WORK" --repeat 3 --cold
    rm -f "$WORK"/*.vek
  done
}
if [ "${BENCH_SCALING:-1}" != 0 ]; then
  rounds=${BENCH_ROUNDS:-3}
  for round in $(seq "$rounds"); do
    scaling_round "$round"
  done
  for extra in $(seq "${BENCH_RETRIES:-2}"); do
    "$PYTHON" scripts/bench_verdict.py "$OUT" --growth && break
    echo "== scaling: a growth missed its limit, timed again"
    scaling_round $((rounds + extra))
  done
fi

status=0
"$PYTHON" scripts/bench_verdict.py "$OUT" --final "$SAMPLES" "${BENCH_SCALING:-1}" "$CI_STAGE" || status=$?
t2=$(date +%s)
echo "Build time: $((t1 - t0)) s"
echo "Test time:  $((t2 - t1)) s"
exit "$status"
