# What the journeys share: a virtual X display, the built program folder
# copied to a temporary place with an empty home, the program started there
# and driven with the keyboard through xdotool, and helpers that wait, each
# with a deadline, for what the next step needs: a window by its title, a
# window gone, a file written, the program done with the keys and clicks
# sent so far (wait_idle). No step waits a fixed time: on a loaded machine
# any fixed time is too short now and then. Sourced by each journey with
# BUILD_DIR set. A journey that cannot run here (no Xvfb, no xdotool, no
# python3-xlib) fails: it never skips in silence.
set -euo pipefail

JOURNEY=${JOURNEY:-journey}
PYTHON=${KALVIX_SYSTEM_PYTHON:-/usr/bin/python3}

fail() {
    echo "$JOURNEY: FAILED: $*" >&2
    if [ -n "${work:-}" ] && [ -n "${display:-}" ] && [ -n "${ARTIFACTS:-}" ]; then
        timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-failed.png" 2>/dev/null || true
        echo "$JOURNEY: the screen is in $ARTIFACTS/$JOURNEY-failed.png" >&2
    fi
    if [ -n "${OUT:-}" ] && [ -n "${ARTIFACTS:-}" ]; then
        rm -rf "$ARTIFACTS/$JOURNEY-files"
        cp -a "$OUT" "$ARTIFACTS/$JOURNEY-files" 2>/dev/null || true
        echo "$JOURNEY: what it wrote is in $ARTIFACTS/$JOURNEY-files" >&2
    fi
    if [ -n "${work:-}" ] && [ -n "${ARTIFACTS:-}" ] && [ -f "$work/titles.txt" ]; then
        cp "$work/titles.txt" "$ARTIFACTS/$JOURNEY-titles.txt" 2>/dev/null || true
    fi
    [ -n "${work:-}" ] && [ -f "$work/kalvix.log" ] && tail -n 20 "$work/kalvix.log" >&2
    exit 1
}
pass() { echo "$JOURNEY: $*"; }

# A check of a fault still being mended: with JOURNEY_STRICT=1 it fails the
# journey like any other; otherwise its failure is reported loudly as not
# yet held (the check returns non-zero) and the journey goes on. PENDING
# names each such check.
PENDING=${PENDING:-}
check() {
    local name=$1
    shift
    if "$@"; then
        return 0
    fi
    if [ "${JOURNEY_STRICT:-0}" != 1 ] && [[ " $PENDING " == *" $name "* ]]; then
        echo "$JOURNEY: NOT YET HELD (a fault still being mended): $name" >&2
        return 1
    fi
    fail "$name"
}

for tool in Xvfb xdotool xwininfo xmodmap import pdftotext; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done
"$PYTHON" -c 'import Xlib' 2>/dev/null || fail "python3-xlib is missing for $PYTHON (scripts/deps.sh installs it)"
[ -x "$BUILD_DIR/program/Kalvix" ] || fail "$BUILD_DIR/program/Kalvix is not built"
ARTIFACTS="$BUILD_DIR/artifacts"
mkdir -p "$ARTIFACTS"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
journey_cleanup() {
    if [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; then
        for _ in $(seq 1 50); do
            kill -0 "$program_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    [ -n "${X_IDLE_PID:-}" ] && kill "$X_IDLE_PID" 2>/dev/null || true
    [ -n "${titles_pid:-}" ] && kill "$titles_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap journey_cleanup EXIT

# The display: Xvfb picks a free one and names it.
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb_start.sh"
# The letters beyond ASCII the journeys type (accented file names) on keys
# of their own for the whole journey: xdotool then presses them as any key.
# Without them it maps a spare key for each letter and maps it back at once,
# and a program slow under load reads the key after the map went back (a
# typed "Café" came out "Caf").
map_journey_keys() {
    xmodmap -e "keycode 248 = eacute Eacute" -e "keycode 230 = udiaeresis Udiaeresis" \
        -e "keycode 222 = odiaeresis Odiaeresis" -e "keycode 219 = adiaeresis Adiaeresis" \
        -e "keycode 217 = endash emdash" -e "keycode 202 = degree" -e "keycode 197 = agrave egrave"
}
# With several journeys starting at once, a display that answered could be
# gone a moment later (seen as xmodmap's "unable to open display"): the
# server is then started again on a display it picks anew, a few times.
keys_mapped=""
for _ in 1 2 3; do
    start_xvfb "$work" 1280x900x24 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=$display
    if map_journey_keys; then
        keys_mapped=1
        break
    fi
    echo "$JOURNEY: display $display stopped answering (server $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone)); starting another" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -n "$keys_mapped" ] || fail "the keys of the letters beyond ASCII could not be mapped (xmodmap)"
# The program's answers to the window manager's ping, asked through one
# helper for the whole journey (a Python start takes seconds on a loaded
# machine).
coproc X_IDLE { exec "$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/x_idle.py" --serve; }
# Every title a shown window takes, as X tells it (title_seen).
"$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/x_idle.py" --titles "$work/titles.txt" 2>"$work/titles.err" &
titles_pid=$!

mkdir -m 700 "$work/runtime"
mkdir "$work/home" "$work/out"
cp -a "$BUILD_DIR/program" "$work/program"
PROGRAM_DIR="$work/program"
# A journey starts as a new user does, on the settings the build made (the
# network template is made from the same file at every build), not on what
# a program run from the build's folder saved there since (its port, its
# users).
cp "$PROGRAM_DIR/NetVantrel.ini" "$PROGRAM_DIR/Vantrel.ini"
rm -f "$PROGRAM_DIR/Users.ini"
# The OPC UA server on a free port of its own: the journeys run at once, and
# on the default port all but the first met the "cannot listen" warning.
sed -i -e '/^OPCUAListenAddress=/d' -e 's/^\[GENERAL\]$/&\nOPCUAListenAddress=127.0.0.1:0/' "$PROGRAM_DIR/Vantrel.ini"
grep -q '^OPCUAListenAddress=127.0.0.1:0$' "$PROGRAM_DIR/Vantrel.ini" || fail "the program's settings have no [GENERAL] section"
SAMPLES="$PROGRAM_DIR/Samples"
OUT="$work/out"

# Whether a shown window has had a title that matches, however briefly it
# showed: since the journey began, or since the mark titles_mark gave.
titles_mark() { wc -l <"$work/titles.txt"; }
title_seen() { tail -n +"$((${2:-0} + 1))" "$work/titles.txt" 2>/dev/null | grep -qE "$1"; }

# The program started on the files given, as a new user starts it.
start_program() {
    wait_for 60 grep -qx -- '-- recording' "$work/titles.txt" ||
        fail "the window titles are not recorded: $(cat "$work/titles.err")"
    (cd "$work/home" && QT_QPA_PLATFORM=xcb KALVIX_RUNTIME_DIR="$work/runtime" HOME="$work/home" \
        XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
        KALVIX_REPORT_OPEN_RUNS="$work/open-runs.txt" \
        exec "$PROGRAM_DIR/Kalvix" "$@" >"$work/kalvix.log" 2>&1) &
    program_pid=$!
    main_window=$(wait_window '^Kalvix' 60) || fail "the main window did not appear"
}

# A message box's title: the program's name, after the name of the command
# or window it belongs to ("Open Run - Kalvix").
MESSAGE_TITLE='(^| - )Kalvix$'

# The id of the first shown window whose title matches, within the seconds.
wait_window() {
    local pattern=$1 seconds=${2:-20} id
    local deadline=$((SECONDS + seconds))
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        [ -z "$program_pid" ] || kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits until no shown window's title matches.
wait_gone() {
    local pattern=$1 seconds=${2:-20}
    local deadline=$((SECONDS + seconds))
    while [ $SECONDS -lt $deadline ]; do
        xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# Waits for a file to exist and stop growing.
wait_file() {
    local path=$1 seconds=${2:-30} size=-1 now
    local deadline=$((SECONDS + seconds))
    while [ $SECONDS -lt $deadline ]; do
        if [ -s "$path" ]; then
            now=$(stat -c %s "$path")
            [ "$now" = "$size" ] && return 0
            size=$now
        fi
        sleep 0.2
    done
    return 1
}

# Waits until the program has handled every key, click and window event
# sent to it so far and waits for input again (it answers the window
# manager's ping from its event loop: tests/journeys/x_idle.py), within the
# seconds: wait_idle [WINDOW [SECONDS]]. Asked through a window given, it
# returns 1 when that window is gone (closed before it answered); asked
# through the main window, that fails the journey. Fails the journey when
# the program stays busy.
wait_idle() {
    local window=${1:-$main_window} seconds=${2:-60} answer=""
    echo "$window $seconds" >&"${X_IDLE[1]}" || fail "the idle check ended"
    read -r answer <&"${X_IDLE[0]}" || fail "the idle check ended"
    case $answer in
        idle) return 0 ;;
        gone) [ $# -gt 0 ] || fail "the main window is gone"; return 1 ;;
        *) fail "the program did not take its input within $seconds s" ;;
    esac
}

# Polls a command until it succeeds, within the seconds: wait_for SECONDS
# COMMAND...
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# Keys to the window that has the focus.
keys() { xdotool key --delay 60 "$@"; }
type_text() {
    bind_keys_for "$1"
    xdotool type --delay 20 -- "$1"
}
# A character outside the keyboard's map (é, ü): xdotool binds a spare key to
# it for each press and unbinds it at once, and a program slow to read its
# keys reads the key unbound and the character is lost. Each one gets a spare
# key of its own once, before it is first typed, and the program has taken
# the new map before the keys come.
bind_keys_for() {
    local code symbol bound=0
    local -a wanted
    read -r -a wanted < <("$PYTHON" -c 'import sys; print(" ".join(sorted({"U%04X" % ord(c) for c in sys.argv[1] if ord(c) > 126})))' "$1")
    [ ${#wanted[@]} -gt 0 ] || return 0
    for symbol in "${wanted[@]}"; do
        grep -qx "$symbol" "$work/keys-bound" 2>/dev/null && continue
        # The highest key code with nothing bound.
        code=$(xmodmap -pke | awk 'NF == 3 && $1 == "keycode" && $2 > 8 { code = $2 } END { print code }')
        [ -n "$code" ] || break
        xmodmap -e "keycode $code = $symbol $symbol" 2>/dev/null || continue
        echo "$symbol" >>"$work/keys-bound"
        bound=1
    done
    [ $bound -eq 0 ] || [ -z "$main_window" ] || wait_idle
}
# The focus to a window, tried again while it is there: a window just shown
# on a loaded machine may not be viewable yet (X's BadMatch). Returns 1 at
# once when the window is gone (a message box that closed itself), and after
# 30 s when it never took the focus.
focus() {
    local deadline=$((SECONDS + 30))
    until xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null; do
        xwininfo -id "$1" >/dev/null 2>&1 || { echo "$JOURNEY: window $1 is gone" >&2; return 1; }
        [ $SECONDS -lt $deadline ] || { echo "$JOURNEY: window $1 did not take the focus" >&2; return 1; }
        sleep 0.2
    done
}

# A menu command by its mnemonics: menu m1 then item keys, each key handled
# (its menu open) before the next.
menu() {
    focus "$main_window"
    keys "alt+$1"
    wait_idle
    shift
    for k in "$@"; do
        keys "$k"
        # A command may end the program (File > Exit).
        wait_idle "$main_window" || true
    done
}

# The program ended through its own close, within the seconds.
quit_program() {
    focus "$main_window" || true
    keys alt+f4 || true
    local deadline=$((SECONDS + ${1:-20}))
    while [ $SECONDS -lt $deadline ]; do
        kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid" 2>/dev/null || true; program_pid=""; return 0; }
        sleep 0.1
    done
    return 1
}

# File > Exit, every question about an unsaved run answered No, until the
# program has ended (within 30 s); 1 when it did not end.
exit_answering_no() {
    local box deadline
    menu f x
    deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ] && kill -0 "$program_pid" 2>/dev/null; do
        if box=$(xdotool search --onlyvisible --name "$MESSAGE_TITLE" 2>/dev/null | head -n 1) && [ -n "$box" ] &&
            wait_idle "$box" && focus "$box"; then
            keys alt+n
        fi
        sleep 0.3
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        # What stays on the screen, for the failure's report.
        for box in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            echo "$JOURNEY: still shown: \"$(xdotool getwindowname "$box" 2>/dev/null)\"" >&2
        done
        return 1
    fi
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

# A click at a place inside a window (its top-left corner the origin).
click_in() {
    local window=$1 x=$2 y=$3 wx wy
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X
    wy=$Y
    xdotool mousemove $((wx + x)) $((wy + y)) click 1
    wait_idle
}

# Whether the check box whose square has its middle at that place of a
# window (its top-left corner the origin) is ticked: the tick's dark pixels
# in the square's middle, read from the screen.
check_box_ticked() {
    local dark
    dark=$(import -display "$display" -window "$1" -crop "7x7+$(($2 - 3))+$(($3 - 3))" -depth 8 -colorspace gray txt:- 2>/dev/null |
        awk -F'[()]' 'NR > 1 { split($2, v, ","); if (v[1] + 0 < 100) n++ } END { print n + 0 }')
    [ "${dark:-0}" -ge 5 ]
}

# The check box at that place (its square's middle) set to the state wanted,
# on or off: a click toggles it, so it is clicked only when it is not so
# already, and read again. A dialog that keeps a box's state from the last
# time shows it ticked or not: never tick a box blind.
#   set_check_box WINDOW X Y on|off
set_check_box() {
    local window=$1 x=$2 y=$3 want=$4 now
    for _ in 1 2 3; do
        now=off
        check_box_ticked "$window" "$x" "$y" && now=on
        [ "$now" = "$want" ] && return 0
        click_in "$window" "$x" "$y"
    done
    fail "the check box at $x,$y of window $window stays $now (wanted $want)"
}

# The boxes of File > Export > Results... ("Export Results") that the
# journeys set, by their squares' middles.
EXPORT_WITH_PROBE_HEADER=(268 84)
EXPORT_CHOSEN_SETS=(268 113)
EXPORT_RAW_HEADER=(268 175)
EXPORT_TO_A_FILE=(30 364)
EXPORT_RUN_FOLDER=(30 393)

# A dialog the command opens, by its title, shown and laid out; its window
# id. Fails the journey without it.
dialog() {
    local id
    id=$(wait_window "$1" "${2:-20}") || fail "the \"$1\" dialog did not open"
    wait_idle "$id" || fail "the \"$1\" dialog closed at once"
    echo "$id"
}

# The menu command whose dialog has that title: menu keys as menu() takes
# them, given again when a key went astray on a loaded machine (the menu
# closed first with Escape); the dialog's window id.
menu_dialog() {
    local title=$1 id
    shift
    for _ in 1 2 3; do
        menu "$@"
        if id=$(wait_window "$title" 20); then
            # Its controls laid out before a click goes to them.
            wait_idle "$id" || continue
            echo "$id"
            return 0
        fi
        keys Escape Escape
        wait_idle
    done
    fail "the \"$title\" dialog did not open"
}

# File > Open > Run Files..., the file typed into the chooser.
open_run() {
    local chooser
    chooser=$(menu_dialog '^Open Run$' f o r)
    focus "$chooser"
    keys ctrl+a
    type_text "$1"
    keys Return
    wait_gone '^Open Run$' || fail "the file chooser stayed open on $1"
    wait_idle
}

# The tab strip under the menu and tool bars: the tab shown is drawn white,
# the others shaded (a few pixels across, its name's letters aside).
TAB_STRIP_Y=57
tab_shown() {
    local white
    white=$(import -display "$display" -window root -crop "9x1+$(($1 - 4))+$TAB_STRIP_Y" txt:- 2>/dev/null |
        grep -c '#FFFFFF' || true)
    [ "${white:-0}" -ge 5 ]
}

# Waits until the run tab at that x is the one shown (a run just opened
# becomes the current one once it is read), within the seconds.
wait_tab() {
    local deadline=$((SECONDS + ${2:-30}))
    while [ $SECONDS -lt $deadline ]; do
        tab_shown "$1" && { wait_idle; return 0; }
        sleep 0.2
    done
    return 1
}

# File > Print to PDF..., the dialog's own folder and name kept (the run's);
# the PDF's text.
print_pdf() {
    local pdf="$OUT/$1.pdf" pdfdlg
    rm -f "$pdf"
    pdfdlg=$(menu_dialog '^Print to PDF$' f n)
    focus "$pdfdlg"
    keys Return
    wait_gone '^Print to PDF$' || fail "Print to PDF stayed open"
    wait_file "$pdf" 60 || fail "Print to PDF wrote no $pdf"
    pdftotext -layout "$pdf" - 2>/dev/null
}

# The run tab at that x of the tab strip, clicked until it is the one shown
# (a click on a loaded machine may come before the strip takes it).
select_tab() {
    for _ in 1 2 3; do
        xdotool mousemove "$1" 62 click 1
        wait_tab "$1" 5 && return 0
    done
    fail "the run tab at x $1 did not come up"
}

# The installation's industry in the copied program folder (Installation.ini,
# ProductFamily), before the program starts.
set_product_family() {
    local ini="$PROGRAM_DIR/Installation.ini"
    if grep -q '^ProductFamily=' "$ini" 2>/dev/null; then
        sed -i "s/^ProductFamily=.*/ProductFamily=$1/" "$ini"
    else
        printf '[INSTALLATION]\nProductFamily=%s\n' "$1" >"$ini"
    fi
}

# File > Import > Data File...: the text file's path typed into the dialog's
# path field (which has the focus), imported with Return (OK); the run opens
# in a tab of its own.
import_data_file() {
    local importer
    importer=$(menu_dialog '^Import Data File$' f i d)
    focus "$importer"
    keys ctrl+a
    type_text "$1"
    keys Return
    wait_gone '^Import Data File$' 20 || fail "Import Data File stayed open on $1"
    wait_idle
}

# File > Export > Results...: the current analysis page's results as CSV,
# to the run's folder under the run's name; with "header", the probe header
# ticked too; with "unsaved" (a run not saved yet, which has no folder),
# to the file the dialog proposes.
export_page_results() {
    local exporter header=off folder=on word
    for word in "$@"; do
        case $word in
            header) header=on ;;
            unsaved) folder=off ;;
            *) fail "export_page_results: $word?" ;;
        esac
    done
    exporter=$(menu_dialog '^Export Results$' f e r)
    click_in "$exporter" 30 54
    set_check_box "$exporter" "${EXPORT_WITH_PROBE_HEADER[@]}" $header
    set_check_box "$exporter" "${EXPORT_TO_A_FILE[@]}" on
    set_check_box "$exporter" "${EXPORT_RUN_FOLDER[@]}" $folder
    click_in "$exporter" 416 495
    wait_gone '^Export Results$' || fail "Export Results stayed open"
}

# The help window on a page: its title is the page's. help_shown waits for
# it, help_closed closes it with Escape, and f1_help presses F1 in a window
# and checks the help comes up on that window's page, then closes it:
#   f1_help WINDOW-ID "Page title" "what the window is"
# A page title as the whole of a window-title pattern: "(", "." and the like
# stand for themselves.
help_title() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')"; }
help_shown() { wait_window "$(help_title "$1")" 20 >/dev/null; }
help_closed() {
    local id
    # The help window takes the keys first: shown from a window that is not
    # modal it stands alone, and may not have the focus yet.
    id=$(wait_window "$(help_title "$1")" 5) && focus "$id" || true
    keys Escape
    wait_gone "$(help_title "$1")" || fail "the help window ($1) stayed open after Escape"
}
f1_help() {
    focus "$1" || fail "$3 is gone before F1"
    keys F1
    help_shown "$2" || fail "F1 in $3 did not open its page of the help (\"$2\")"
    help_closed "$2"
    wait_idle
}
