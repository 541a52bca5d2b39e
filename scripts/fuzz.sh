#!/usr/bin/env bash
# Builds and runs a libFuzzer target with clang (not part of the normal build).
#
#   scripts/fuzz.sh storage [seconds]     compound files: arbitrary bytes opened
#                                         and every stream walked (default 60 s)
#   scripts/fuzz.sh structured [seconds]  the same bytes as a document file read
#                                         through the structured-storage layer,
#                                         compressed streams inflated
#   scripts/fuzz.sh store [seconds]       the same bytes opened as a document
#                                         through the document store, stored
#                                         classes and records read
#
# The seed corpus lives in the source tree; what the run finds new goes to
# build-fuzz/<target>/corpus, crashes to build-fuzz/<target>/artifacts. Copy
# small interesting inputs into the seed corpus so the tests replay them.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-}"
seconds="${2:-60}"

case "$target" in
  storage)
    seeds="$here/platform/storage/fuzz/corpus"
    sources=(
      "$here/platform/storage/fuzz/compound_fuzzer.cc"
      "$here/platform/storage/compound_file.cpp"
      "$here/platform/storage/compound_format.cpp"
      "$here/platform/storage/stg_status.cpp"
    )
    libs="$(pkg-config --cflags --libs libgsf-1)"
    suppressions="$here/platform/storage/fuzz/lsan.supp"
    ;;
  structured)
    seeds="$here/platform/storage/fuzz/corpus"
    sources=(
      "$here/platform/storage/fuzz/structured_fuzzer.cc"
      "$here/platform/storage/compound_file.cpp"
      "$here/platform/storage/compound_format.cpp"
      "$here/platform/storage/stg_status.cpp"
      "$here/platform/storage/ole_stream_file.cpp"
      "$here"/platform/afx/*.cpp
      "$here/kalvix/foundation/error_code.cpp"
      "$here/kalvix/foundation/xstring_array.cpp"
      "$here/kalvix/foundation/regular_expression.cpp"
      "$here/kalvix/storage/ptstg_storage.cpp"
      "$here/kalvix/storage/structured_storage.cpp"
    )
    libs="$(pkg-config --cflags --libs libgsf-1) -lz"
    suppressions="$here/platform/storage/fuzz/lsan.supp"
    ;;
  store)
    seeds="$here/platform/storage/fuzz/corpus"
    sources=(
      "$here/platform/storage/fuzz/store_fuzzer.cc"
      "$here"/platform/storage/*.cpp
      "$here"/platform/afx/*.cpp
      "$here/kalvix/foundation/error_code.cpp"
      "$here/kalvix/foundation/xstring_array.cpp"
      "$here/kalvix/foundation/regular_expression.cpp"
      "$here/kalvix/foundation/string_table.cpp"
      "$here/kalvix/foundation/pictures/dib.cpp"
      "$here/kalvix/foundation/pictures/dib_file.cpp"
      "$here/kalvix/foundation/pictures/dib_stream.cpp"
      "$here/kalvix/foundation/pictures/imaging_kit.cpp"
      "$here"/kalvix/storage/*.cpp
    )
    libs="$(pkg-config --cflags --libs libgsf-1 libpng) -lz -ljpeg -lgif"
    suppressions="$here/platform/storage/fuzz/lsan.supp"
    ;;
  *)
    echo "usage: $0 storage|structured|store [seconds]" >&2
    exit 2
    ;;
esac

command -v clang++ >/dev/null || { echo "clang++ is needed for fuzzing" >&2; exit 1; }

out="$here/build-fuzz/$target"
mkdir -p "$out/corpus" "$out/artifacts"
binary="$out/${target}_fuzzer"

echo "building $binary"
# shellcheck disable=SC2086
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$here" "${sources[@]}" $libs -o "$binary"

echo "fuzzing for $seconds s"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
LSAN_OPTIONS="suppressions=$suppressions" \
"$binary" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$out/corpus" "$seeds"
