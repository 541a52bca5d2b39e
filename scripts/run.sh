#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main program from its
# program folder under build/program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target Kalvix
exec build/program/Kalvix "$@"
