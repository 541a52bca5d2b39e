#!/usr/bin/env bash
# Runs the whole test suite N times (5 by default) on a loaded machine, to
# find the tests that fail only sometimes: ctest runs twice as many tests at
# once as there are cores while one busy loop per core runs beside it, and at
# the end every test that failed or hung in any run is listed with how many
# runs it failed in, and the failing cases of a test program with theirs.
#   scripts/stress-tests.sh [N] [--extra-fonts] [-R REGEX] [--repeat-one REGEX]
#     --extra-fonts  installs fonts-droid-fallback, fonts-noto-mono and
#                    fonts-urw-base35 for the runs (as a desktop with openbox
#                    and ghostscript has them) and removes again those that
#                    were not installed before; the drawing tests must pass
#                    with them too
#     -R REGEX       only the ctest entries matching REGEX
# BUILD_DIR (default build) is built first. The busy loops end with the
# script, and by themselves after LOAD_SECONDS (default 900 per run).
# Exit status 0 when no run failed.
set -uo pipefail
cd "$(dirname "$0")/.."

RUNS=5
EXTRA_FONTS=0
SELECT=()
while [ $# -gt 0 ]; do
  case "$1" in
    --extra-fonts) EXTRA_FONTS=1 ;;
    -R) SELECT=(-R "$2"); shift ;;
    [0-9]*) RUNS=$1 ;;
    *) echo "usage: scripts/stress-tests.sh [N] [--extra-fonts] [-R REGEX]" >&2; exit 2 ;;
  esac
  shift
done

BUILD_DIR=${BUILD_DIR:-build}
CORES=$(nproc)
JOBS=$((2 * CORES))
LOAD_SECONDS=${LOAD_SECONDS:-$((900 * RUNS))}
OUT=$(mktemp -d "${TMPDIR:-/tmp}/kalvix-stress.XXXXXX")

FONT_PACKAGES=(fonts-droid-fallback fonts-noto-mono fonts-urw-base35)
ADDED_FONTS=()
load_pids=()

cleanup() {
  for pid in "${load_pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  if [ ${#ADDED_FONTS[@]} -gt 0 ]; then
    echo "Removing ${ADDED_FONTS[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "${ADDED_FONTS[@]}" >/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
fi
cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-4}" >/dev/null || { echo "the build failed" >&2; exit 1; }

if [ "$EXTRA_FONTS" = 1 ]; then
  for p in "${FONT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || ADDED_FONTS+=("$p")
  done
  if [ ${#ADDED_FONTS[@]} -gt 0 ]; then
    echo "Installing ${ADDED_FONTS[*]} for the runs"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${ADDED_FONTS[@]}" >/dev/null ||
      { echo "the font packages could not be installed" >&2; ADDED_FONTS=(); exit 1; }
  fi
fi

# One busy loop per core, each ending by itself at the latest after LOAD_SECONDS.
for _ in $(seq "$CORES"); do
  timeout "$LOAD_SECONDS" sh -c 'while :; do :; done' &
  load_pids+=($!)
done
echo "Load: $CORES busy loops; ctest -j $JOBS; $RUNS runs; results in $OUT"

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
for run in $(seq "$RUNS"); do
  start=$(date +%s)
  # As scripts/run_tests.sh: the quiet entries after the others, all at once
  # (the busy loops still run beside them).
  ctest --test-dir "$BUILD_DIR" -j "$JOBS" --timeout 300 -LE '^quiet$' "${SELECT[@]}" \
    --output-junit "$OUT/run$run.xml" >"$OUT/run$run.log" 2>&1
  ctest --test-dir "$BUILD_DIR" -j 16 --timeout 300 -L '^quiet$' "${SELECT[@]}" \
    --output-junit "$OUT/run$run-quiet.xml" >>"$OUT/run$run.log" 2>&1
  echo "run $run of $RUNS: $(grep -E 'tests passed|tests failed' "$OUT/run$run.log" | tr '\n' ' ') ($(( $(date +%s) - start )) s)"
done

python3 - "$OUT" "$RUNS" <<'EOF'
import glob, os, re, sys
import xml.etree.ElementTree as ET

out, runs = sys.argv[1], int(sys.argv[2])
failed_runs = {}   # ctest entry -> runs it failed in
cases = {}         # (entry, case) -> runs it failed in
for path in sorted(glob.glob(os.path.join(out, "run*.xml"))):
    for test in ET.parse(path).getroot().iter("testcase"):
        name = test.get("name")
        failure = test.find("failure")
        status = test.get("status", "")
        if failure is None and status not in ("fail", "failed", "timeout"):
            continue
        failed_runs[name] = failed_runs.get(name, 0) + 1
        text = "".join(t.text or "" for t in test.iter("system-out"))
        if failure is not None:
            text += failure.get("message", "") + (failure.text or "")
        hung = "still running after" in text or "Timeout" in text
        names = set(re.findall(r"^\[  FAILED  \] ([\w/.]+(?:\.[\w/]+)*)(?: \(|, where|$)", text, re.M))
        for case in names or ({"(hung)"} if hung else {"(see the run's log)"}):
            cases[(name, case)] = cases.get((name, case), 0) + 1
if not failed_runs:
    print(f"No test failed in {runs} runs.")
    sys.exit(0)
print(f"Tests that failed, of {runs} runs:")
for name in sorted(failed_runs, key=lambda n: (-failed_runs[n], n)):
    print(f"  {name}: {failed_runs[name]} of {runs}")
    for (entry, case), count in sorted(cases.items()):
        if entry == name:
            print(f"      {case}: {count}")
sys.exit(1)
EOF
