#!/bin/sh
# Prints the path of the sample run of an installation's industry (the
# ProductFamily of its Installation.ini, README) in a program folder. The
# package's launcher uses it too (/usr/lib/kalvix/industry-sample).
#   scripts/industry_sample.sh PROGRAM_FOLDER
set -eu
folder=${1:?usage: industry_sample.sh PROGRAM_FOLDER}
# Read as the program reads its settings files: the key "ProductFamily" of
# section [INSTALLATION], names in any case, blanks around them and the '='
# and Windows line ends allowed, the first such line taken.
family=$(awk '
    { sub(/\r$/, "") }
    /^[ \t]*\[/ {
        name = $0
        sub(/^[ \t]*\[[ \t]*/, "", name)
        sub(/[ \t]*\].*$/, "", name)
        inside = tolower(name) == "installation"
        next
    }
    inside && index($0, "=") > 0 {
        key = substr($0, 1, index($0, "=") - 1)
        gsub(/^[ \t]+|[ \t]+$/, "", key)
        if (tolower(key) != "productfamily")
            next
        value = substr($0, index($0, "=") + 1)
        sub(/^[ \t]+/, "", value)
        match(value, /^[0-9]+/)
        print substr(value, RSTART, RLENGTH)
        exit
    }' "$folder/Installation.ini" 2>/dev/null || true)
case "$family" in
    3) sample="Sample Reflow Run.vek" ;;
    4) sample="Sample Kiln Firing.vek" ;;
    5) sample="Sample Furnace Survey.vek" ;;
    6) sample="Sample Retort Run.vek" ;;
    10) sample="Sample Solar Firing.vek" ;;
    *) sample="Sample Oven Run.vek" ;;
esac
echo "$folder/Samples/$sample"
