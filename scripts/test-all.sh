#!/usr/bin/env bash
# The ordinary tests, the reference matrix's full cross, the benchmarks
# (KALVIX_BENCH_STAGE=0 leaves them out) and both
# sanitizer runs, stages one after the other, each whether or not an
# earlier one failed:
#   scripts/test.sh         the ordinary build and every test, the Debian
#                           package and the main window on a virtual display
#   the full cross      the reference matrix's full cross (ctest label
#                           full_cross) in build-check/, two entries at
#                           once, nothing beside them (not in the sanitizer
#                           stages)
#   scripts/bench.sh --ci   every benchmark line, built beside the ordinary
#                           build in build-check/ (only the benchmark
#                           programs compile) and run with nothing beside
#                           it; a figure missed in every run of its
#                           program fails it
#   scripts/test.sh --asan  every test program built with AddressSanitizer,
#                           UBSan and LeakSanitizer
#   scripts/test.sh --tsan  the programs that start threads built with
#                           ThreadSanitizer
# A failed entry, a missed benchmark figure, a leak, an overflow, a bad
# downcast, a use after free or a data race fails it. The last lines give each stage's build and test
# seconds and the size of its build folder. DROP_SANITIZER_BUILDS=1 (CI's)
# deletes each sanitizer build folder but its artifacts/ once its stage is
# done, so that the two never take the disk at once; DROP_ORDINARY_BUILD=1
# (CI's too) deletes build-check/ but its artifacts/ and ninja's log (what
# scripts/build-stats.sh reads) once the last stage that runs in it is done,
# so the sanitizer builds have its gigabytes as well. Each stage prints the
# disk's free space before it starts. Arguments, when given, go to a single
# scripts/test.sh.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  exec scripts/test.sh "$@"
fi

status=0
summary=()
log=$(mktemp)
trap 'rm -f "$log"' EXIT
bench_stage=--bench
[ "${KALVIX_BENCH_STAGE:-1}" = 0 ] && bench_stage=
last_ordinary_stage=${bench_stage:---full-cross}
for stage in "" --full-cross $bench_stage --asan --tsan; do
  if [ "$stage" = --bench ]; then
    command=(scripts/bench.sh --ci)
  elif [ "$stage" = --full-cross ]; then
    command=(env LC_ALL=C.UTF-8 ctest --test-dir build-check --output-on-failure --no-tests=error -j 2
      --timeout 1800 -L '^full_cross$')
  else
    command=(scripts/test.sh $stage)
  fi
  name="${command[*]}"
  [ "$stage" = --full-cross ] && name="full cross (ctest)"
  echo "== $name"
  echo "free on disk: $(df -h --output=avail . | tail -n 1 | tr -d ' ')"
  start=$(date +%s)
  "${command[@]}" 2>&1 | tee "$log"
  result=${PIPESTATUS[0]}
  seconds=$(($(date +%s) - start))
  case "$stage" in
    "" | --full-cross | --bench) folder=build-check ;;
    *) folder=build-${stage#--} ;;
  esac
  size=$(du -sh "$folder" 2>/dev/null | cut -f1)
  if [ "$folder" != build-check ] && [ "${DROP_SANITIZER_BUILDS:-0}" = 1 ]; then
    # The journeys' screenshots and files stay (artifacts/).
    find "$folder" -mindepth 1 -maxdepth 1 ! -name artifacts -exec rm -rf {} +
  fi
  if [ "$folder" = build-check ] && [ "$stage" = "$last_ordinary_stage" ] &&
    [ "${DROP_ORDINARY_BUILD:-0}" = 1 ]; then
    find "$folder" -mindepth 1 -maxdepth 1 ! -name artifacts ! -name .ninja_log -exec rm -rf {} +
  fi
  build=$(sed -n 's/^Build time: *\([0-9]*\) s$/\1/p' "$log" | tail -n 1)
  tests=$(sed -n 's/^Test time: *\([0-9]*\) s$/\1/p' "$log" | tail -n 1)
  if [ "$stage" = --full-cross ]; then
    # It runs on the ordinary build: no build of its own.
    build=0
    tests=$seconds
  fi
  if [ "$result" -eq 0 ]; then
    outcome=passed
  else
    outcome="FAILED ($result)"
    status=1
  fi
  summary+=("$(printf '%-22s %-12s %5s s (build %s s, tests %s s; %s in %s)' "$name" "$outcome" "$seconds" \
    "${build:-?}" "${tests:-?}" "${size:-?}" "$folder/")")
done
echo "== CI"
printf '%s\n' "${summary[@]}"
exit $status
