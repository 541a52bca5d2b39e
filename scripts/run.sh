#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main program from its
# program folder under build/program. Without arguments it opens the sample
# run that the build makes for the installation's industry.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target Kalvix
if [ "$#" -eq 0 ]; then
    set -- "$(scripts/industry_sample.sh "$PWD/build/program")"
fi
exec build/program/Kalvix "$@"
