#!/usr/bin/env bash
# scripts/industry_sample.sh names the sample run of each industry, and the
# build's program folder holds every one of them.
#   industry_sample_test.sh PROGRAM_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:?usage: industry_sample_test.sh PROGRAM_FOLDER}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
while read -r family sample; do
    printf '[INSTALLATION]\r\nProductFamily=%s\r\nStartupMode=0\r\n' "$family" >"$scratch/Installation.ini"
    got=$("$here/industry_sample.sh" "$scratch")
    if [ "$got" != "$scratch/Samples/$sample" ]; then
        echo "family $family: $got, not $sample" >&2
        failed=1
    fi
    if [ ! -s "$program/Samples/$sample" ]; then
        echo "family $family: the program folder has no $sample" >&2
        failed=1
    fi
done <<'CASES'
2 Sample Oven Run.vek
3 Sample Reflow Run.vek
4 Sample Kiln Firing.vek
5 Sample Furnace Survey.vek
6 Sample Retort Run.vek
10 Sample Solar Firing.vek
7 Sample Oven Run.vek
CASES
# The profile as the program reads it: names in any case, blanks around the
# '=', the key of another section not taken.
while IFS='|' read -r text sample; do
    printf '%b' "$text" >"$scratch/Installation.ini"
    got=$("$here/industry_sample.sh" "$scratch")
    if [ "$got" != "$scratch/Samples/$sample" ]; then
        echo "profile '$text': $got, not $sample" >&2
        failed=1
    fi
done <<'CASES'
[INSTALLATION]\nProductFamily = 6\n|Sample Retort Run.vek
[Installation]\r\n  productfamily=6\r\n|Sample Retort Run.vek
[OTHER]\nProductFamily=3\n[INSTALLATION]\nLanguage=en\nProductFamily=4\n|Sample Kiln Firing.vek
[INSTALLATION]\nStartupMode=0\n[MISC]\nProductFamily=6\n|Sample Oven Run.vek
CASES
rm -f "$scratch/Installation.ini"
[ "$("$here/industry_sample.sh" "$scratch")" = "$scratch/Samples/Sample Oven Run.vek" ] ||
    { echo "no Installation.ini: not the oven sample" >&2; failed=1; }
for file in "Sample Furnace Classes.fcs" "Sample Thermocouple Correction.tcf" "Sample Two Logger Run.vek" \
    "Sample Wave Solder Run.vek"; do
    [ -s "$program/Samples/$file" ] || { echo "the program folder has no $file" >&2; failed=1; }
done
exit $failed
