#!/bin/sh
# The installation media's start: shows the language launcher, installs the
# Kalvix package that lies beside it and makes the chosen language the
# installation's language.
#   setup-media.sh [--no-install]   (--no-install: only print the language)
set -eu
MEDIA=$(cd "$(dirname "$0")" && pwd)
status=0
"$MEDIA/setup" || status=$?
# 100 + the language's place, 128 more in test mode, 0 for no choice.
choice=$(( status & 127 ))
if [ "$choice" -lt 100 ] || [ "$choice" -gt 114 ]; then
    echo "setup-media: no language chosen; nothing installed." >&2
    exit 1
fi
set -- "$@" ""
codes="EN FR DE IT ES PT JA ZH KO CS SK ZT RU PL VN"
code=$(echo "$codes" | cut -d' ' -f$(( choice - 99 )))
# The language packs are named by the program's own codes.
case "$code" in
    EN) pack=en ;;
    DE) pack=ge ;;
    *) pack=$(echo "$code" | tr 'A-Z' 'a-z') ;;
esac
if [ "$1" = "--no-install" ]; then
    echo "$pack"
    exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
deb=$(ls "$MEDIA"/kalvix_*_amd64.deb | head -n 1)
$SUDO apt-get install -y "$deb"
profile=/usr/lib/kalvix/Installation.ini
if [ -d "/usr/lib/kalvix/Langpack/$pack" ] || [ -f "/usr/lib/kalvix/Langpack/$pack.rcc" ]; then
    $SUDO sed -i "s/^Language=.*/Language=$pack/" "$profile"
else
    echo "setup-media: no language pack '$pack' in this release; the installation stays in English." >&2
fi
