#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh          normal build in build/
#   scripts/test.sh --asan   AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=build
EXTRA=()
if [ "${1:-}" = "--asan" ]; then
  BUILD_DIR=build-asan
  EXTRA=(-DKALVIX_ASAN=ON -DCMAKE_BUILD_TYPE=Debug)
fi

scripts/deps.sh

JOBS=$(nproc)
t0=$(date +%s)
cmake -S . -B "$BUILD_DIR" -G Ninja "${EXTRA[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
t1=$(date +%s)

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300 || status=$?
t2=$(date +%s)

echo "Build time: $((t1 - t0)) s"
echo "Test time:  $((t2 - t1)) s"
exit $status
