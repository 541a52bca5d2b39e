#!/bin/sh
# Starts the Kalvix main program of the installation. A user's first start
# (no settings of the user's own yet) opens the sample run of the
# installation's industry, from the copy of the samples the program makes
# in the user's runs folder, so that the window shows a run to look at.
set -eu
program=$(dirname "$(readlink -f "$0")")/../lib/kalvix
settings=${XDG_CONFIG_HOME:-$HOME/.config}/kalvix/Vantrel.ini
runs=${XDG_DATA_HOME:-$HOME/.local/share}/kalvix/Runs
if [ "$#" -eq 0 ] && [ ! -e "$settings" ]; then
    sample=$("$program/industry-sample" "$program")
    set -- "$runs/$(basename "$sample")"
fi
exec "$program/Kalvix" "$@"
