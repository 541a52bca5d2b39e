#!/usr/bin/env bash
# Starts the main program on the sample run under a virtual X display, takes
# a screenshot of the screen and checks that it is not blank and that the
# first probe's colour is on it. The program runs from a copy of the program
# folder with an empty home, as a new user's would: the build's own folder
# keeps no recent files or settings of the check. The screenshot stays in
# BUILD_DIR/artifacts/xvfb_main_window.png.
#   scripts/xvfb_check.sh [BUILD_DIR]
# Needs xvfb, x11-utils and imagemagick (scripts/deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
PROGRAM="$BUILD_DIR/program/Kalvix"
SAMPLE="$PWD/$BUILD_DIR/program/Samples/Sample Oven Run.vek"
ARTIFACTS="$BUILD_DIR/artifacts"
SHOT="$ARTIFACTS/xvfb_main_window.png"
# The first probe's colour in the default palette.
FIRST_PROBE_COLOUR=${KALVIX_FIRST_PROBE_COLOUR:-}

for tool in Xvfb xwininfo import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "xvfb_check: $tool is missing (scripts/deps.sh installs it)" >&2
        exit 1
    fi
done
[ -x "$PROGRAM" ] || { echo "xvfb_check: $PROGRAM is not built" >&2; exit 1; }
[ -f "$SAMPLE" ] || { echo "xvfb_check: no sample run at $SAMPLE" >&2; exit 1; }
mkdir -p "$ARTIFACTS"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    # The program ends its loops on SIGTERM and saves its settings beside it:
    # wait for that, so nothing writes into the program folder after the check.
    if [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; then
        for _ in $(seq 1 100); do
            kill -0 "$program_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself: two checks started at once on one
# machine never share a display.
. scripts/xvfb_start.sh
if ! start_xvfb "$work" 1280x800x24; then
    echo "xvfb_check: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

mkdir -m 700 "$work/runtime"
mkdir "$work/home"
cp -a "$BUILD_DIR/program" "$work/program"
DISPLAY=$display QT_QPA_PLATFORM=xcb KALVIX_RUNTIME_DIR="$work/runtime" KALVIX_QUIT_AFTER_MS=20000 HOME="$work/home" \
    "$work/program/Kalvix" "$work/program/Samples/$(basename "$SAMPLE")" >"$work/kalvix.log" 2>&1 &
program_pid=$!

# Wait for the main window, then give it a moment to paint.
found=""
for _ in $(seq 1 100); do
    if DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q 'Kalvix'; then
        found=yes
        break
    fi
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$found" ]; then
    echo "xvfb_check: the main window did not appear" >&2
    cat "$work/kalvix.log" >&2
    exit 1
fi
sleep 1.5
DISPLAY=$display import -window root "$SHOT"

colours=$(convert "$SHOT" -format '%k' info:)
if [ "$colours" -lt 8 ]; then
    echo "xvfb_check: the screenshot is blank ($colours colours)" >&2
    exit 1
fi
if [ -z "$FIRST_PROBE_COLOUR" ]; then
    FIRST_PROBE_COLOUR=$("$PROGRAM" --probe-colour 0)
fi
count=$(convert "$SHOT" -fill black +opaque "$FIRST_PROBE_COLOUR" -fill white -opaque "$FIRST_PROBE_COLOUR" \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
if [ "$count" -lt 50 ]; then
    echo "xvfb_check: the first probe's colour $FIRST_PROBE_COLOUR covers only $count pixels" >&2
    exit 1
fi
echo "xvfb_check: main window shown, $colours colours, first probe $FIRST_PROBE_COLOUR on $count pixels; $SHOT"
