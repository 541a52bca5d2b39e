#!/bin/sh
# Prints the path of the sample run of an installation's industry (the
# ProductFamily of its Installation.ini, README) in a program folder. The
# package's launcher uses it too (/usr/lib/kalvix/industry-sample).
#   scripts/industry_sample.sh PROGRAM_FOLDER
set -eu
folder=${1:?usage: industry_sample.sh PROGRAM_FOLDER}
family=$(sed -n 's/^ProductFamily=\([0-9]*\).*/\1/p' "$folder/Installation.ini" 2>/dev/null | head -n 1 || true)
case "$family" in
    3) sample="Sample Reflow Run.vek" ;;
    4) sample="Sample Kiln Firing.vek" ;;
    5) sample="Sample Furnace Survey.vek" ;;
    6) sample="Sample Retort Run.vek" ;;
    10) sample="Sample Solar Firing.vek" ;;
    *) sample="Sample Oven Run.vek" ;;
esac
echo "$folder/Samples/$sample"
