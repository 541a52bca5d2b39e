#!/usr/bin/env bash
# The package's launcher (/usr/bin/kalvix): a user's first start opens the
# sample run of the installation's industry from the user's runs folder;
# a later start, or one that names files, passes on what it was given.
#   launcher_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/usr/bin" "$root/usr/lib/kalvix" "$root/home"
cp "$here/install/package/kalvix.sh" "$root/usr/bin/kalvix"
cp "$here/scripts/industry_sample.sh" "$root/usr/lib/kalvix/industry-sample"
# The program stands in: it says what it was asked to open.
printf '#!/bin/sh\nfor a in "$@"; do echo "$a"; done > "%s/opened"\n' "$root" >"$root/usr/lib/kalvix/Kalvix"
chmod +x "$root/usr/lib/kalvix/Kalvix"
failed=0
check() {
    local what=$1 expected=$2
    local got
    got=$(cat "$root/opened")
    if [ "$got" != "$expected" ]; then
        echo "$what: opened '$got', not '$expected'" >&2
        failed=1
    fi
}
printf '[INSTALLATION]\r\nProductFamily=3\r\n' >"$root/usr/lib/kalvix/Installation.ini"
HOME="$root/home" XDG_CONFIG_HOME= XDG_DATA_HOME= "$root/usr/bin/kalvix"
check "first start" "$root/home/.local/share/kalvix/Runs/Sample Reflow Run.vek"
HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" "$root/usr/bin/kalvix"
check "first start with XDG folders" "$root/data/kalvix/Runs/Sample Reflow Run.vek"
mkdir -p "$root/home/.config/kalvix"
touch "$root/home/.config/kalvix/Vantrel.ini"
HOME="$root/home" XDG_CONFIG_HOME= XDG_DATA_HOME= "$root/usr/bin/kalvix"
check "later start" ""
rm "$root/home/.config/kalvix/Vantrel.ini"
HOME="$root/home" XDG_CONFIG_HOME= XDG_DATA_HOME= "$root/usr/bin/kalvix" "/tmp/My Run.vek"
check "a file named" "/tmp/My Run.vek"
exit $failed
