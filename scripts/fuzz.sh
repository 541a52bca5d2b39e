#!/usr/bin/env bash
# Builds and runs a libFuzzer target with clang.
#
#   scripts/fuzz.sh storage [seconds]     compound files: arbitrary bytes opened
#                                         and every stream walked (default 60 s)
#   scripts/fuzz.sh structured [seconds]  the same bytes as a document file read
#                                         through the structured-storage layer,
#                                         compressed streams inflated
#   scripts/fuzz.sh store [seconds]       the same bytes opened as a document
#                                         through the document store, stored
#                                         classes and records read
#   scripts/fuzz.sh frames [seconds]      arbitrary bytes read as logger frames
#                                         of every kind and as radio pieces
#                                         handed to the reassembly
#   scripts/fuzz.sh idf [seconds]         an IDF board and library file (first
#                                         byte the reader settings, a NUL between
#                                         the files) read, stored, reloaded and
#                                         built into thermal nodes
#   scripts/fuzz.sh legacy [seconds]      arbitrary bytes read as a version-4
#                                         run file (every pass, every derived
#                                         value) and converted into a run
#   scripts/fuzz.sh opcua [seconds]       arbitrary bytes read by every OPC UA
#                                         binary decoder (written back and read
#                                         again) and as a UA TCP stream framed
#                                         and its chunks assembled
#
# The targets are CMake targets (cmake/KalvixFuzz.cmake): this script configures
# build-fuzz/ with clang and KALVIX_FUZZ=ON (everything built with
# AddressSanitizer and UBSan) and builds the one asked for. The normal build
# makes replay programs of the same targets instead, and ctest runs the seed
# corpus through them.
#
# The seed corpus lives in the source tree; what the run finds new goes to
# build-fuzz/<target>/corpus, crashes to build-fuzz/<target>/artifacts. Copy
# small interesting inputs into the seed corpus so the tests replay them.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-}"
seconds="${2:-60}"

case "$target" in
  storage|structured|store) seeds="$here/platform/storage/fuzz/corpus" ;;
  frames) seeds="$here/kalvix/comms/fuzz/corpus" ;;
  idf) seeds="$here/kalvix/prediction/fuzz/corpus" ;;
  legacy) seeds="$here/kalvix/model/legacy/fuzz/corpus" ;;
  opcua) seeds="$here/platform/opc/fuzz/corpus" ;;
  *)
    echo "usage: $0 storage|structured|store|frames|idf|legacy|opcua [seconds]" >&2
    exit 2
    ;;
esac
suppressions="$here/platform/storage/fuzz/lsan.supp"

command -v clang++ >/dev/null || { echo "clang++ is needed for fuzzing" >&2; exit 1; }

build="$here/build-fuzz"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DKALVIX_FUZZ=ON >/dev/null
fi
echo "building ${target}_fuzzer"
cmake --build "$build" --target "${target}_fuzzer" -j"${FUZZ_JOBS:-4}"

out="$build/$target"
mkdir -p "$out/corpus" "$out/artifacts"
binary="$build/${target}_fuzzer"

echo "fuzzing for $seconds s"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
LSAN_OPTIONS="suppressions=$suppressions" \
"$binary" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$out/corpus" "$seeds"
