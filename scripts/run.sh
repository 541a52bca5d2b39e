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
    # The sample of the installation's industry: a food installation
    # (ProductFamily=6 in Installation.ini) opens the retort cycle.
    sample="Sample Oven Run.vek"
    if grep -qx 'ProductFamily=6' build/program/Installation.ini 2>/dev/null; then
        sample="Sample Retort Run.vek"
    fi
    set -- "$PWD/build/program/Samples/$sample"
fi
exec build/program/Kalvix "$@"
