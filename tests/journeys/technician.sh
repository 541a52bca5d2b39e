#!/usr/bin/env bash
# A service technician's way through the program, on a copy of the program
# folder with an empty home under a virtual X display, driven with the
# keyboard and the mouse, against the simulated logger on a pseudo-terminal
# (a type-16 logger holding three runs that were never downloaded):
# Logger > Reset Logger asks before it erases them, and Yes downloads all
# three first; the reset then sets the logger to show live over its cable,
# and a plant's OPC UA client (node-opcua) subscribed to the live session's
# items counts every sample once, in order; the logger ended mid-session is
# told (on the status bar, and to the client as a value that is no longer
# good, its logger stopped). A second logger ended in the middle of Logger >
# Download Logger leaves the dialog on its failure, never finished, and the
# run read before is kept.
#   tests/journeys/technician.sh [BUILD_DIR [all|first|second]]
JOURNEY=technician
BUILD_DIR=${1:-build}
# The way runs whole (all), or in two halves that run at once as two
# entries: first (up to the radio session's end) and second (from a
# session killed mid-way on).
PART=${2:-all}
[ "$PART" != second ] || JOURNEY=technician_2
cd "$(dirname "$0")/../.."
source tests/journeys/journey_lib.sh
SIMULATOR="$BUILD_DIR/scripts/loggersim/kalvix-loggersim"
[ -x "$SIMULATOR" ] || fail "$SIMULATOR is not built"
command -v node >/dev/null || fail "node is missing (scripts/deps.sh installs it)"
SOURCE=$(pwd)

simulator_pid=""
client_pid=""
technician_cleanup() {
    [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
    [ -n "$simulator_pid" ] && kill "$simulator_pid" 2>/dev/null || true
    journey_cleanup
}
trap technician_cleanup EXIT

# The simulated logger on a pseudo-terminal of its own, its commands logged;
# the program reaches it through the link $work/logger, which each new
# logger takes over.
start_simulator() {
    local log=$1
    shift
    "$SIMULATOR" "$@" --log "$log" >"$work/simulator.out" 2>"$work/simulator.err" &
    simulator_pid=$!
    local deadline=$((SECONDS + 10)) slave=""
    while [ $SECONDS -lt $deadline ]; do
        # The whole line, once it is written.
        [ -s "$work/simulator.out" ] && [ "$(wc -l <"$work/simulator.out")" -ge 1 ] && slave=$(head -n 1 "$work/simulator.out")
        [ -n "$slave" ] && [ -c "$slave" ] && break
        kill -0 "$simulator_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$slave" ] && [ -c "$slave" ] || fail "the simulator named no pseudo-terminal: $(cat "$work/simulator.err")"
    ln -sfn "$slave" "$work/logger"
}
end_simulator() {
    kill "$simulator_pid" 2>/dev/null || true
    wait "$simulator_pid" 2>/dev/null || true
    simulator_pid=""
}
# Whether the simulated logger received that command (its log), and how
# often.
received() { grep -cx "$2" "$1" 2>/dev/null || true; }
# Whether the live session started after the mark file has saved at least
# that many readings (the lines of its auto-save file).
live_readings_saved() {
    local file
    file=$(find "$PROGRAM_DIR" "$work/home" -name 'AutoSave*.txt' -newer "$1" 2>/dev/null | head -n 1)
    [ -n "$file" ] && [ "$(grep -cv '^#' "$file" || true)" -ge "$2" ]
}

# The options a technician sets in Communications Set-up and on the General
# page: the logger's serial port (the link comes after the machine's own
# serial ports), no Bluetooth, and the OPC UA server on a free port.
usual=$(ls /dev | grep -cE '^(ttyS|ttyUSB|ttyACM|rfcomm)[0-9]' || true)
port=$((usual + 1))
opc_port=$("$PYTHON" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$PYTHON" - "$PROGRAM_DIR/Vantrel.ini" "$port" "$opc_port" <<'PY'
import sys
path, port, opc = sys.argv[1:4]
text = open(path, encoding='utf-8').read()
# This journey's client needs the port it chose: the copy's own is replaced.
text = ''.join(l for l in text.splitlines(True) if not l.startswith('OPCUAListenAddress='))
text = text.replace('[GENERAL]\n', f'[GENERAL]\nEnableOPC=1\nEnableOPCUA=1\nOPCUAListenAddress=127.0.0.1:{opc}\n', 1)
text += f'\n[COMMUNICATIONS]\nPort={port}\nConnectionMethod=2\n[BluetoothDevicesSection]\nEnableBluetooth=0\n'
open(path, 'w', encoding='utf-8').write(text)
PY

export KALVIX_SERIAL_DEVICES="$work/logger"
shot() { timeout 20 import -display "$display" -window root "$ARTIFACTS/technician-$1.png" 2>/dev/null || true; }

# File > Export > Results...: the raw measurements with the header, as CSV,
# to the run's folder under its name (the run saved as $OUT/NAME.vek, radio
# unless given).
export_raw() {
    local exporter name=${1:-radio}
    exporter=$(menu_dialog '^Export Results$' f e r)
    click_in "$exporter" 30 144
    set_check_box "$exporter" "${EXPORT_RAW_HEADER[@]}" on
    set_check_box "$exporter" "${EXPORT_TO_A_FILE[@]}" on
    set_check_box "$exporter" "${EXPORT_RUN_FOLDER[@]}" on
    click_in "$exporter" 416 495
    wait_gone '^Export Results$' || fail "Export Results stayed open"
    wait_file "$OUT/$name.csv" || fail "the raw export wrote no $name.csv"
}

# The windows the program shows under its own name: the main window, and a
# message box of its own over it. A box is the smaller one.
program_boxes() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Kalvix$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        [ "$WIDTH" -lt 900 ] && echo "$id"
    done
    return 0
}
program_box_shown() { [ -n "$(program_boxes)" ]; }

# A live session kept in an auto-save file as it goes (the radio sessions).
keep_sessions_in_autosave_files() {
    "$PYTHON" - "$PROGRAM_DIR/Vantrel.ini" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
text = ''.join(l for l in text.splitlines(True) if not l.startswith('CreateAutosaveTelemetryFile='))
text = text.replace('[GENERAL]\n', '[GENERAL]\nCreateAutosaveTelemetryFile=1\n', 1)
open(path, 'w', encoding='utf-8').write(text)
PY
}

# The first half: the reset, the live session watched over OPC UA, the
# download ended mid-way, KalvixComms, the radio session's lost packet.
if [ "$PART" != second ]; then
# The live session over the cable is kept in an auto-save file too: its
# readings there tell when its OPC UA items are there.
keep_sessions_in_autosave_files
start_simulator "$work/first.log" --persona vek21-16
start_program

# Logger > Reset Logger: the reset screen of the logger, then OK.
screen=$(menu_dialog '^Reset ' l r)
shot reset-screen
# --- F1 in the reset screen: the help's page of the reset screens.
f1_help "$screen" 'Programming (resetting) a logger' "the reset screen"
pass "F1 in the reset screen opens the help's page of the reset screens"
focus "$screen"
keys Return
# The question comes before anything is erased.
question=$(wait_window "$MESSAGE_TITLE" 20) || fail "the reset erased the logger's runs without asking"
wait_idle "$question" || true
shot reset-asks
[ "$(received "$work/first.log" EVCL)" = 0 ] || fail "the logger was erased before the user answered"
pass "Reset Logger asks before it erases the runs not downloaded"

# Yes: the runs are downloaded first (the process file chosen once), one
# dialog a run; the last one is closed by the user. On a loaded machine the
# box the reset showed before the question, under the same title, can
# still be up: the question is the newest window of that title.
answered=""
for _ in 1 2 3 4 5; do
    question=$(xdotool search --onlyvisible --name "$MESSAGE_TITLE" 2>/dev/null | tail -n 1)
    if [ -n "$question" ] && wait_idle "$question" && focus "$question"; then
        keys Return
        answered=1
        break
    fi
    wait_idle
done
[ -n "$answered" ] || fail "the reset's question could not be answered"
seen=""
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ]; do
    for n in 1 2 3; do
        if [[ " $seen " != *" $n "* ]] && title_seen "^Run $n of 3\$"; then
            seen="$seen $n"
        fi
    done
    if chooser=$(xdotool search --onlyvisible --name '^Process file' 2>/dev/null | head -n 1) && [ -n "$chooser" ] &&
        wait_idle "$chooser" && focus "$chooser"; then
        keys Return
        wait_idle
    fi
    if [[ "$seen" == *3* ]]; then
        last=$(wait_window '^Run 3 of 3$' 2) || break
        # Finished: the dialog stays with its result until it is closed.
        if [ "$(received "$work/first.log" RSET)$(received "$work/first.log" EVCL)" != "00" ] ||
            xdotool search --onlyvisible --name '^Reset ' >/dev/null 2>&1; then
            break
        fi
        if focus "$last"; then
            keys Return
            wait_idle
        fi
    fi
    xdotool search --onlyvisible --name '^Reset ' >/dev/null 2>&1 && break
    sleep 0.2
done
[ "$seen" = " 1 2 3" ] || fail "the download before the reset read runs:$seen, not 1 2 3"
screen=$(wait_window '^Reset ' 30) || fail "the reset did not go on after the download"
shot downloaded
[ "$(received "$work/first.log" EVCL)" = 0 ] || fail "the logger was erased before its runs were read"
pass "Yes downloads all three runs first"

# The reset again: Record and show live over the cable, OK; the logger
# programmed is told, the live run asks for its process file.
touch "$work/cable-session.mark"
click_in "$screen" 29 224
shot live-chosen
focus "$screen"
keys Return
done_box=$(wait_window '^The logger was programmed' 30) || fail "the reset did not finish"
[ "$(received "$work/first.log" EVCL)" = 1 ] || fail "the logger was not erased once by the reset"
focus "$done_box"
keys Return
chooser=$(wait_window '^Process file' 20) || fail "the live run asked for no process file"
wait_idle "$chooser" || fail "the live run's process file chooser closed at once"
focus "$chooser"
keys Return
wait_gone '^Process file' || fail "the live run's process file chooser stayed open"
wait_idle
# The client below subscribes once the session reads: subscribed as the
# session starts, before its first readings, it got sample 0, then 2, and
# no readings at all. The session's auto-save file holding readings tells
# that its items are there.
wait_for 60 live_readings_saved "$work/cable-session.mark" 2 ||
    fail "the live session over the cable saved no readings within 60 s (its auto-save file)"
shot live

# A plant's OPC UA client subscribes to the live session's items until it
# has seen a few samples, then the logger ends: every sample once and in
# order, each good while the logger sends, then a value that is no longer
# good and the logger stopped. The logger ends when the client says how many
# it saw, not after a fixed time: on a loaded machine the client alone can
# take seconds to start and subscribe.
"$SOURCE/scripts/opcua_interop_test.sh" "opc.tcp://127.0.0.1:$opc_port" "$SOURCE/kalvix/app/tests/opcua_client" \
    "$BUILD_DIR/opcua_interop" live_session_client.mjs 120 >"$work/opc.out" 2>"$work/opc.err" &
client_pid=$!
watched=5
deadline=$((SECONDS + 90))
while [ $SECONDS -lt $deadline ] && kill -0 "$client_pid" 2>/dev/null; do
    counted=$(awk '$1 == "good" && $3 > n { n = $3 } END { print n + 0 }' "$work/opc.out" 2>/dev/null || echo 0)
    [ "$counted" -ge "$watched" ] && break
    sleep 0.2
done
end_simulator
wait "$client_pid" || fail "the OPC UA client could not watch the session: $(tail -n 5 "$work/opc.err")"
client_pid=""
grep '^{' "$work/opc.out" | tail -n 1 >"$OUT/opc.json"
"$PYTHON" - "$OUT/opc.json" <<'PY' || fail "the OPC UA client's count"
import json, sys
loggers = json.load(open(sys.argv[1]))['loggers']
assert len(loggers) == 1, f"one logger live, not {list(loggers)}"
(name, seen), = loggers.items()
good = [s for s, status in zip(seen['sequence'], seen['statuses']) if status == 'Good']
assert len(good) >= 4, f"{name}: only {len(good)} updates in the seconds watched: {seen}"
steps = [b - a for a, b in zip(good, good[1:])]
assert all(step == 1 for step in steps), f"{name}: samples lost or repeated: {good}"
assert len(seen['reading']) >= len(good), f"{name}: fewer readings than samples: {seen}"
assert seen['statuses'][-1] != 'Good', f"{name}: still good after the logger ended: {seen['statuses'][-3:]}"
assert seen['stopped'], f"{name}: not stopped after the logger ended"
print(f"{name}: {len(good)} samples, none lost ({good[0]} to {good[-1]}), then {seen['statuses'][-1]}")
PY
pass "the OPC UA client got every sample of the live session once and in order, then the logger's loss"
shot session-lost

# --- F1 in the real-time tool: Logger > Real-Time Tool Window shows it while
# the session lasts, F1 opens the help's page of the live runs, and the menu
# command hides it again.
tool=$(menu_dialog '^Real-Time Tool$' l w)
f1_help "$tool" 'Live runs and radio telemetry' "the real-time tool"
menu l w
wait_gone '^Real-Time Tool$' || fail "Logger > Real-Time Tool Window did not hide the tool again"
pass "F1 in the real-time tool opens the help's page of the live runs"

# Logger > Stop Monitoring ends the session.
menu l t
wait_idle

# A second logger, ended while its second run comes down: the dialog stays
# on its failure and is given up; the first run read stays open.
start_simulator "$work/second.log" --persona vek21-16 --late EVDA=400
mark=$(titles_mark)
# The logger ends the moment its second run starts to come down.
(wait_for 120 title_seen '^Run 2 of 3$' "$mark" && kill "$simulator_pid") &
ender=$!
menu l d
wait_for 60 title_seen '^Run 1 of 3$' "$mark" || fail "the second logger's download did not start"
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ] && ! title_seen '^Run 2 of 3$' "$mark"; do
    if chooser=$(xdotool search --onlyvisible --name '^Process file' 2>/dev/null | head -n 1) && [ -n "$chooser" ] &&
        wait_idle "$chooser" && focus "$chooser"; then
        keys Return
        wait_idle
    fi
    sleep 0.2
done
wait "$ender" || fail "the second run's download did not start"
end_simulator
second=$(wait_window '^Run 2 of 3$' 20) || fail "the download ended as if finished when the logger was gone"
# The program takes the logger's loss in; the dialog stays on it (not gone
# within 3 s, as a finished download's would be).
wait_idle
wait_gone '^Run 2 of 3$' 3 && fail "the download ended as if finished when the logger was gone"
shot ended-mid-download
focus "$second"
keys Escape
wait_gone '^Run 2 of 3$' || fail "the failed download's dialog stayed open after Escape"
wait_idle
pass "the logger ended mid-download leaves the dialog on its failure ($ARTIFACTS/technician-ended-mid-download.png)"

# The program ended by its own close, each question about an unsaved run
# answered No: the three runs downloaded, the live run and the run read
# before the logger ended.
exit_answering_no || fail "the program did not end"
runs=$(wc -l <"$work/open-runs.txt")
[ "$runs" = 5 ] || fail "open at the end: $runs runs, not the three downloaded, the live run and the first run of the second logger"
pass "the runs downloaded, the live run and the run read before the logger ended were kept"

# ---------------------------------------------------------------------------
# KalvixComms refuses what would damage a logger. A junk thermocouple type
# table ("CalTable1.bin", 1,024 bytes of nothing) and a junk firmware file
# ("junk.elf", 16 bytes of text) lie in its folder; the table tool, run
# unattended ("Auto2"), and the firmware update, clicked, each say in a box
# that the file is refused, and the logger receives nothing: no table block,
# no programming command, not even a look at its details.
start_simulator "$work/comms.log" --persona vek21-16
mkdir -p "$work/comms"
head -c 1024 /dev/urandom >"$work/comms/CalTable1.bin"
printf 'not firmware at\n' >"$work/comms/junk.elf"
start_comms() {
    (cd "$work/comms" && QT_QPA_PLATFORM=xcb KALVIX_RUNTIME_DIR="$work/runtime" HOME="$work/home" \
        XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
        exec "$PROGRAM_DIR/KalvixComms" "$@" --port="$work/logger" >>"$work/comms.out" 2>&1) &
    comms_pid=$!
}
# The refusal's box (the program's own title), answered; the tool's window
# closed, the program ended.
comms_refused() {
    local what=$1 tool=$2 box deadline
    box=$(wait_window '(^| - )KalvixComms$' 30) || fail "KalvixComms did not refuse the $what"
    shot "comms-refuses-$what"
    local command count
    for command in LDET CALI PROG; do
        count=$(received "$work/comms.log" "$command")
        [ "${count:-0}" = 0 ] || fail "the $what reached the logger ($command)"
    done
    focus "$box"
    keys Return
    wait_gone '(^| - )KalvixComms$' 10 || fail "the refusal of the $what stayed open"
    focus "$tool"
    keys Escape
    deadline=$((SECONDS + 20))
    while [ $SECONDS -lt $deadline ] && kill -0 "$comms_pid" 2>/dev/null; do sleep 0.1; done
    kill -0 "$comms_pid" 2>/dev/null && fail "KalvixComms did not end after the $what"
    wait "$comms_pid" 2>/dev/null || true
}
start_comms --tool=3413 Auto2
tool=$(wait_window '^Write Thermocouple Type Table$' 30) || fail "the thermocouple table tool did not open"
comms_refused table "$tool"
pass "KalvixComms refuses a junk thermocouple type table before it reaches the logger"
rm "$work/comms/CalTable1.bin"
start_comms --tool=131
tool=$(wait_window '^Update Korb3$' 30) || fail "the firmware tool did not open"
wait_idle "$tool" || fail "the firmware tool closed at once"
focus "$tool"
keys space
comms_refused firmware "$tool"
pass "KalvixComms refuses a junk firmware file before it offers it"
end_simulator

# ---------------------------------------------------------------------------
# A radio session that lost a packet, exported and imported again. The
# program starts again on a radio receiver (1234), the session kept in its
# auto-save file; Logger > Start Monitoring, and once that file holds
# readings the logger's next packet never comes (the simulator skips a
# sequence number on SIGUSR1: one numbered from its start could pass before
# a slow program listens) until the file holds the lost packet's empty row
# and readings well past it,
# Logger > Stop Monitoring, File > Save As... into the journey's folder;
# File > Export > Results..., the raw measurements with the header as CSV:
# the lost packet's row holds its time and no reading in any probe (pandas
# reads them as missing, never as 9e15); File > Import > Data File... on the
# export and the imported run exported the same way: the gap stays empty and
# every other reading is as it was.
keep_sessions_in_autosave_files
start_simulator "$work/radio.log" --persona silent --telemetry Y --receivers 1234
start_program
menu l m
if chooser=$(wait_window '^Process file' 20) && wait_idle "$chooser" && focus "$chooser"; then
    keys Return
fi
autosave=""
rows_kept() {
    local rows
    rows=$(grep -cv '^#' "$autosave" 2>/dev/null) || true
    echo "${rows:-0}"
}
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
    autosave=$(find "$PROGRAM_DIR" "$work/home" -name 'AutoSave*.txt' 2>/dev/null | head -n 1)
    [ -n "$autosave" ] && [ "$(rows_kept)" -ge 10 ] && break
    sleep 0.2
done
[ -n "$autosave" ] && [ "$(rows_kept)" -ge 10 ] || fail "the radio session kept no readings ($autosave)"
kill -USR1 "$simulator_pid"
lost_at=$(rows_kept)
# The rows of readings the auto-save file holds after the lost packet's own
# (a row without a reading in any probe); nothing while it holds no such row.
rows_past_loss() {
    awk '
        { sub(/^<<[0-9]+>>/, "") }
        /^ *[0-9]+,/ {
            n = split($0, field, ",")
            readings = 0
            for (i = 2; i <= n; ++i)
                if (field[i] ~ /^ *-?[0-9]+([.][0-9]+)? *$/)
                    ++readings
            if (lost)
                ++past
            else if (readings == 0 && n > 2)
                lost = 1
        }
        END { if (lost) print past + 0 }' "$autosave" 2>/dev/null || true
}
# The program takes the stream in behind the logger, and writes the file in
# batches: the session goes on until the file holds the lost packet's row and
# 20 rows past it, however far behind a slow machine is.
past=""
wait_past_loss() {
    past=$(rows_past_loss)
    [ -n "$past" ] && [ "$past" -ge 20 ]
}
if ! wait_for 180 wait_past_loss; then
    dropped=$(sed -n 's/^sequence \([0-9]*\) is never sent$/\1/p' "$work/simulator.err" | tail -n 1)
    if [ -n "$past" ]; then
        fail "the radio session kept $past rows past the lost packet (sequence ${dropped:-?}) in 180 s, not 20 ($autosave)"
    fi
    fail "the radio session's auto-save file shows no row for the lost packet (sequence ${dropped:-?}): $(($(rows_kept) - lost_at)) rows came after the loss, none of them empty ($autosave)"
fi
shot radio-session
menu l t
saver=$(menu_dialog '^Save' f a)
focus "$saver"
keys ctrl+a
type_text "$OUT/radio.vek"
keys Return
wait_gone '^Save' || fail "Save As stayed open on $OUT/radio.vek"
wait_file "$OUT/radio.vek" || fail "the radio run was not saved"
export_raw
mv "$OUT/radio.csv" "$OUT/radio-first.csv"
import_data_file "$OUT/radio-first.csv"
export_raw
mv "$OUT/radio.csv" "$OUT/radio-again.csv"
gap_stays_empty() {
    "$PYTHON" - "$OUT/radio-first.csv" "$OUT/radio-again.csv" <<'PY'
import sys
import pandas as pd
first, again = (pd.read_csv(path, comment='#') for path in sys.argv[1:3])
time = first.columns[0]
probes = [c for c in first.columns[1:] if not str(c).startswith(('Unnamed', 'Distance'))]
assert probes, f"no probe columns: {list(first.columns)}"
values = first[probes].apply(pd.to_numeric, errors='raise')
assert not (values.abs() >= 1e6).any().any(), "a lost reading written as a number"
gaps = first[values.isna().all(axis=1)][time].tolist()
assert len(gaps) == 1, f"one row of the lost packet left empty, not {gaps}"
back = again[probes].apply(pd.to_numeric, errors='raise')
held = again[back.notna().any(axis=1)]
assert not set(gaps) & set(held[time]), f"readings at the lost packet's time after the import: {gaps}"
kept = first[values.notna().any(axis=1)].reset_index(drop=True)
held = held.reset_index(drop=True)
assert list(kept[time]) == list(held[time]), "the rows' times changed on the way back"
for probe in probes:
    a, b = pd.to_numeric(kept[probe]), pd.to_numeric(held[probe])
    assert ((a == b) | (a.isna() & b.isna())).all(), f"{probe}: the readings changed on the way back"
print(f"the lost packet at {gaps} stays empty; {len(kept)} rows as they were")
PY
}
check radio-gap-empty gap_stays_empty &&
    pass "the radio session's lost packet is exported empty and stays empty through the import"
# The radio session's program and receiver end here (the program by its own
# close, its session stopped above): the next session is a program and a
# logger of its own.
exit_answering_no || fail "the program did not end after the radio session"
end_simulator
# A program closed normally, its run saved, leaves nothing for the next
# start to offer as a session that ended unexpectedly.
left=$(find "$PROGRAM_DIR" "$work/home" -name 'AutoSave*.txt' 2>/dev/null)
[ -z "$left" ] || fail "the program closed normally and left its live session's auto-save file: $left"
if [ "$PART" = first ]; then
    # The next start offers nothing back (journey_technician_2 goes on from
    # a start of its own).
    start_program
    wait_idle
    ! program_box_shown || fail "the start after a normal end offered a live session back"
    pass "a live session stopped and its program closed normally is not offered back at the next start"
    exit_answering_no || fail "the program did not end after its start without a session"
    exit 0
fi
fi
# The second half (alone, PART=second: a program and loggers of its own).
[ "$PART" != second ] || keep_sessions_in_autosave_files

# ---- A program killed in the middle of a radio session: the next start
# offers its run back from the auto-save file, and only then. ----
start_simulator "$work/crashed.log" --persona silent --telemetry Y --receivers 1234
start_program
wait_idle
! program_box_shown || fail "the start after a normal end offered a live session back"
pass "a live session stopped and its program closed normally is not offered back at the next start"
menu l m
if chooser=$(wait_window '^Process file' 20) && wait_idle "$chooser" && focus "$chooser"; then
    keys Return
fi
autosave=""
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
    autosave=$(find "$PROGRAM_DIR" "$work/home" -name 'AutoSave*.txt' 2>/dev/null | head -n 1)
    [ -n "$autosave" ] && [ "$(grep -cv '^#' "$autosave" || true)" -ge 10 ] && break
    sleep 0.2
done
[ -n "$autosave" ] && [ "$(grep -cv '^#' "$autosave" || true)" -ge 10 ] ||
    fail "the radio session kept no readings in its auto-save file ($autosave)"
kill -9 "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
end_simulator
start_program
wait_for 60 program_box_shown || fail "the start after the program was killed offered no run back"
box=$(program_boxes | head -n 1)
shot recovered
wait_idle "$box" && focus "$box" || fail "the recovery's message could not be answered"
keys Return
wait_idle
exit_answering_no || fail "the program did not end after the recovery"
runs=$(wc -l <"$work/open-runs.txt")
[ "$runs" = 1 ] || fail "open after the recovery: $runs runs, not the killed session's run"
left=$(find "$PROGRAM_DIR" "$work/home" -name 'AutoSave*.txt' 2>/dev/null)
[ -z "$left" ] || fail "the recovered auto-save file stayed for the start after: $left"
pass "a program killed mid-session offers its live run back at the next start"

# ---- A reset's choices kept across "Download them first"; a receiver ended
# mid-session and started again on the same device, taken up again. ----
start_simulator "$work/again.log" --persona vek21-16
start_program

# Logger > Reset Logger on a logger holding runs not downloaded: Record and
# show live over the cable, OK, Yes to download them first. After the three
# runs the screen comes back, OK: the logger is programmed with the choice
# made before the question (it is followed live, the live run asking for
# its process file), not with its old set-up.
screen=$(menu_dialog '^Reset ' l r)
click_in "$screen" 29 224
focus "$screen"
keys Return
question=$(wait_window "$MESSAGE_TITLE" 20) || fail "the reset did not ask about the runs not downloaded"
question=$(xdotool search --onlyvisible --name "$MESSAGE_TITLE" 2>/dev/null | tail -n 1)
focus "$question"
keys Return
deadline=$((SECONDS + 90))
screen=""
while [ $SECONDS -lt $deadline ]; do
    if chooser=$(xdotool search --onlyvisible --name '^Process file' 2>/dev/null | head -n 1) && [ -n "$chooser" ]; then
        focus "$chooser" && keys Return
    fi
    if last=$(xdotool search --onlyvisible --name '^Run 3 of 3$' 2>/dev/null | head -n 1) && [ -n "$last" ] &&
        ! xdotool search --onlyvisible --name '^Reset ' >/dev/null 2>&1; then
        focus "$last" && keys Return
    fi
    if screen=$(xdotool search --onlyvisible --name '^Reset ' 2>/dev/null | head -n 1) && [ -n "$screen" ]; then
        break
    fi
    sleep 0.2
done
[ -n "$screen" ] || fail "the reset screen did not come back after the download"
shot reset-after-download
[ "$(received "$work/again.log" EVCL)" = 0 ] || fail "the logger was erased before its runs were read"
focus "$screen"
keys Return
done_box=$(wait_window '^The logger was programmed' 30) || fail "the reset after the download did not finish"
focus "$done_box"
keys Return
chooser=$(wait_window '^Process file' 20) ||
    fail "the logger was programmed with its old set-up after the download, not to be followed live as chosen"
focus "$chooser"
keys Return
wait_gone '^Process file' 10 || fail "the live run's process file chooser stayed open"
pass "after \"Download them first\" the reset programs the choices made before the question"
end_simulator

# Logger > Start Monitoring through a radio receiver on the logger's port;
# the receiver's simulator ends and starts again on the same device (its
# logger counting its frames from 1 again). A plant's OPC UA client
# subscribing after the restart hears the logger's samples again, each once
# and in order, numbered afresh; then the receiver ends for good.
start_simulator "$work/receiver.log" --persona silent --telemetry Y --receivers 1234
# Logger > Stop Monitoring ends the session the reset started, then Logger >
# Start Monitoring (its run takes the default set-up, asking nothing).
menu l t
keys Escape Escape
touch "$work/receiver-session.mark"
menu l m
# Samples heard (the session's auto-save file holds readings), then the
# receiver is unplugged for three seconds. That is how long the receiver is
# away, not a wait for the program: the session measures a silence between
# its frames' arrivals, so it takes the logger's numbers afresh however slow
# the machine, and the client below waits for the samples it needs.
wait_for 60 live_readings_saved "$work/receiver-session.mark" 5 ||
    fail "the radio session through the receiver heard nothing"
end_simulator
sleep 3
shot receiver-gone
start_simulator "$work/receiver-again.log" --persona silent --telemetry Y --receivers 1234
"$SOURCE/scripts/opcua_interop_test.sh" "opc.tcp://127.0.0.1:$opc_port" "$SOURCE/kalvix/app/tests/opcua_client" \
    "$BUILD_DIR/opcua_interop" live_session_client.mjs 60 >"$work/opc-again.out" 2>"$work/opc-again.err" &
client_pid=$!
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ] && kill -0 "$client_pid" 2>/dev/null; do
    counted=$(awk '$1 == "good" && $3 > n { n = $3 } END { print n + 0 }' "$work/opc-again.out" 2>/dev/null || echo 0)
    [ "$counted" -ge 5 ] && break
    sleep 0.2
done
shot receiver-back
end_simulator
wait "$client_pid" || fail "the OPC UA client could not watch the session again: $(tail -n 5 "$work/opc-again.err")"
client_pid=""
grep '^{' "$work/opc-again.out" | tail -n 1 >"$OUT/opc-again.json"
"$PYTHON" - "$OUT/opc-again.json" <<'PY' || fail "the logger was not taken up again after its receiver came back"
import json, sys
loggers = json.load(open(sys.argv[1]))['loggers']
assert len(loggers) == 1, f"one logger live, not {list(loggers)}"
(name, seen), = loggers.items()
good = [s for s, status in zip(seen['sequence'], seen['statuses']) if status == 'Good']
assert len(good) >= 4, f"{name}: only {len(good)} good samples after the receiver came back: {seen}"
assert all(b - a == 1 for a, b in zip(good, good[1:])), f"{name}: samples lost or repeated: {good}"
assert good[0] < 200, f"{name}: the numbers of before the restart, not the logger's own afresh: {good[:3]}"
print(f"{name}: taken up again, {len(good)} samples ({good[0]} to {good[-1]})")
PY
pass "a receiver ended mid-session and started again on the same device is taken up again"
menu l t
exit_answering_no || fail "the program did not end after the second session"

# ---- A Korb3 logger's reset screen opened twice; a run whose probes are
# sampled every 3 s and 7 s downloaded, each probe at its own times. ----
# The receiver session's auto-save file goes with it, as the radio
# session's does above.
find "$PROGRAM_DIR" "$work/home" -name 'AutoSave*.txt' -delete 2>/dev/null || true
start_simulator "$work/korb3.log" --persona vek21-23 --hot-data 0
start_program
# Logger > Reset Logger, looked at and closed with Escape, twice: the screen
# opens both times on the logger's own set-up, alike (its size and what it
# shows; only the live readings may change between the two).
# The logger's status (its battery, logging time, live readings) comes
# with the screen's first polls and makes it taller: each opening is looked
# at once its size has held for two seconds, the second once it is the
# first's (or 20 s have passed).
korb3_size() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "${WIDTH}x$HEIGHT"
}
korb3_settled() {   # korb3_settled WINDOW [SIZE]
    local last="" now held=0 deadline=$((SECONDS + 20))
    while [ $SECONDS -lt $deadline ]; do
        now=$(korb3_size "$1")
        if [ -n "${2:-}" ]; then
            [ "$now" = "$2" ] && break
        elif [ "$now" = "$last" ]; then
            held=$((held + 1))
            [ $held -ge 10 ] && break
        else
            held=0
        fi
        last=$now
        sleep 0.2
    done
}
for opening in 1 2; do
    screen=$(menu_dialog '^Reset ' l r)
    wait_idle "$screen" || fail "the Korb3 reset screen closed at once"
    if [ "$opening" = 1 ]; then
        korb3_settled "$screen"
    else
        korb3_settled "$screen" "$(cat "$work/korb3-reset-1.size")"
    fi
    wait_idle "$screen" || fail "the Korb3 reset screen closed while its status came"
    korb3_size "$screen" >"$work/korb3-reset-$opening.size"
    timeout 20 import -display "$display" -window "$screen" "$work/korb3-reset-$opening.png" 2>/dev/null ||
        fail "the Korb3 reset screen could not be captured"
    cp "$work/korb3-reset-$opening.png" "$ARTIFACTS/technician-korb3-reset-$opening.png"
    focus "$screen"
    keys Escape
    wait_gone '^Reset ' || fail "the Korb3 reset screen stayed open after Escape"
    wait_idle
done
cmp -s "$work/korb3-reset-1.size" "$work/korb3-reset-2.size" ||
    fail "the Korb3 reset screen opened $(cat "$work/korb3-reset-1.size"), then $(cat "$work/korb3-reset-2.size")"
differing=$(compare -metric AE -fuzz 10% "$work/korb3-reset-1.png" "$work/korb3-reset-2.png" null: 2>&1 || true)
differing=${differing%% *}
pixels=$(( $(cut -dx -f1 "$work/korb3-reset-1.size") * $(cut -dx -f2 "$work/korb3-reset-1.size") ))
[ "${differing%.*}" -le $((pixels / 50)) ] 2>/dev/null ||
    fail "the Korb3 reset screen showed other settings at its second opening ($differing of $pixels pixels differ)"
pass "the Korb3 reset screen shows the same set-up at its first and second opening"
exit_answering_no || fail "the program did not end after the Korb3 reset screens"
end_simulator

# Logger > Download Logger from a logger whose run samples probes 1 and 3
# every 3 s and probe 2 every 7 s: the run comes down whole, saved and
# exported raw, each probe's readings at the multiples of its own period.
start_simulator "$work/periods.log" --persona vek21-16 --runs 1 --run-periods 0=30,70,30 --hot-data 0
start_program
mark=$(titles_mark)
menu l d
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ]; do
    if chooser=$(xdotool search --onlyvisible --name '^Process file' 2>/dev/null | head -n 1) && [ -n "$chooser" ] &&
        wait_idle "$chooser" && focus "$chooser"; then
        keys Return
        wait_idle
    fi
    # Its last step once the run is in: the logger's configuration read.
    [ "$(received "$work/periods.log" CONF)" -ge 1 ] && break
    sleep 0.2
done
[ "$(received "$work/periods.log" CONF)" -ge 1 ] || fail "the 3 s and 7 s run was not downloaded"
downloaded=$(wait_window '^Downloading the logger$' 20) || fail "the download's dialog was not shown"
wait_idle "$downloaded" || true
shot periods-downloaded
focus "$downloaded"
keys Return
wait_gone '^Downloading the logger$' || fail "the finished download's dialog stayed open"
# The run downloaded takes its set-up, the process file offered.
chooser=$(wait_window '^Process file' 20) || fail "the downloaded run asked for no process file"
wait_idle "$chooser" || true
focus "$chooser"
keys Return
wait_gone '^Process file' || fail "the downloaded run's process file chooser stayed open"
wait_idle
saver=$(menu_dialog '^Save' f a)
focus "$saver"
keys ctrl+a
type_text "$OUT/periods.vek"
keys Return
wait_gone '^Save' || fail "Save As stayed open on $OUT/periods.vek"
wait_file "$OUT/periods.vek" || fail "the 3 s and 7 s run was not saved"
export_raw periods
"$PYTHON" - "$OUT/periods.csv" <<'PY' || fail "the 3 s and 7 s run's readings are not at their probes' own times"
import sys
import pandas as pd
table = pd.read_csv(sys.argv[1], comment='#')
time = table.columns[0]
probes = [c for c in table.columns[1:] if not str(c).startswith(('Unnamed', 'Distance'))]
assert len(probes) == 3, f"three probes, not {probes}"
seconds = pd.to_numeric(table[time], errors='raise')
for probe, period in zip(probes, (3.0, 7.0, 3.0)):
    at = seconds[pd.to_numeric(table[probe], errors='coerce').notna()].tolist()
    assert len(at) > 20, f"{probe}: {len(at)} readings"
    assert at[0] == 0.0, f"{probe} starts at {at[0]} s, not with the run"
    steps = {round(b - a, 3) for a, b in zip(at, at[1:])}
    assert steps == {period}, f"{probe}: readings {steps} s apart, not every {period} s: {at[:8]}"
# The logger stored its readings in the order it took them, each 0.7 degrees
# above the one before (the simulated logger's own values): row by row and
# probe by probe the download gives them back in that order.
stored = [v for _, row in table[probes].iterrows() for v in pd.to_numeric(row, errors='coerce') if v == v]
steps = {round((b - a) % 100.0, 3) for a, b in zip(stored, stored[1:])}
assert steps == {0.7}, f"the readings are not in the order the logger took them: {sorted(steps)[:5]}"
print(f"{len(stored)} readings, probes 1 and 3 every 3 s, probe 2 every 7 s, in the logger's order")
PY
pass "the run of probes at 3 s and 7 s came down with each probe at its own times"
exit_answering_no || fail "the program did not end after the 3 s and 7 s run"
end_simulator

# ---- The sample interval typed on a Zel18's reset screen: a 0 and a
# 09:00:00 (nine hours, past the logger's 600 s) are refused with the
# logger's range and nothing is written; 0:00:02 (hours:minutes:seconds,
# as the help names it) programs two seconds. ----
technician_typed_intervals() {
    local screen box
    start_simulator "$work/intervals.log" --persona vek21-16 --hot-data 0 --programmed "$work/intervals.programmed"
    start_program
    screen=$(menu_dialog '^Reset ' l r)
    for typed in 0 09:00:00; do
        focus "$screen"
        keys alt+i ctrl+a
        type_text "$typed"
        keys Return
        # The refusal stands over the screen, titled after it.
        box=$(wait_window '^Reset .* - Kalvix$' 20) || fail "the interval $typed was not refused"
        wait_idle "$box" || true
        shot "interval-$typed-refused"
        focus "$box"
        keys Return
        wait_gone '^Reset .* - Kalvix$' || fail "the refusal of $typed stayed open"
        wait_idle
        xdotool search --onlyvisible --name '^Reset ' >/dev/null 2>&1 ||
            fail "the reset screen closed on the interval $typed"
        [ "$(received "$work/intervals.log" EVCL)" = 0 ] && [ ! -s "$work/intervals.programmed" ] ||
            fail "the interval $typed was written to the logger: $(cat "$work/intervals.programmed" 2>/dev/null)"
    done
    pass "a sample interval of 0 or 09:00:00 on a Zel18 is refused with its range, nothing written"
    focus "$screen"
    keys alt+i ctrl+a
    type_text 0:00:02
    keys Return
    box=$(wait_window '^The logger was programmed' 30) || fail "the reset with 0:00:02 did not finish"
    focus "$box"
    keys Return
    wait_gone '^The logger was programmed' || fail "the reset's last dialog stayed open"
    wait_idle
    grep -qx 'event 0 interval 2000' "$work/intervals.programmed" ||
        fail "0:00:02 programmed $(cat "$work/intervals.programmed" 2>/dev/null), not one sample every 2 s"
    pass "0:00:02 typed on the reset screen programs one sample every 2 s"
    exit_answering_no || fail "the program did not end after the typed intervals"
    end_simulator
}

# ---- Kalvix a.vek b.vek c.vek, as a file manager starts it: all three
# runs open; started again with two more while it runs, those go over to
# it and the second start ends. ----
technician_runs_from_the_command_line() {
    local name second
    [ -f "$OUT/periods.vek" ] || fail "no run saved to open from the command line"
    for name in a b c d e; do
        cp "$OUT/periods.vek" "$OUT/$name.vek"
    done
    start_program "$OUT/a.vek" "$OUT/b.vek" "$OUT/c.vek"
    wait_idle
    (cd "$work/home" && QT_QPA_PLATFORM=xcb KALVIX_RUNTIME_DIR="$work/runtime" HOME="$work/home" \
        XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
        exec "$PROGRAM_DIR/Kalvix" "$OUT/d.vek" "$OUT/e.vek" >"$work/kalvix-second.log" 2>&1) &
    second=$!
    wait_for 60 bash -c "! kill -0 $second 2>/dev/null" || fail "the second start with two runs did not end"
    wait "$second" 2>/dev/null || true
    wait_idle
    exit_answering_no || fail "the program did not end after the runs of the command line"
    for name in a b c d e; do
        grep -qx "$OUT/$name.vek" "$work/open-runs.txt" ||
            fail "$name.vek of the command line was not open: $(cat "$work/open-runs.txt")"
    done
    pass "every run named on the command line opens, and a second start hands its runs over"
}

# The current run saved under that path with File > Save As....
technician_save_as() {
    local saver
    saver=$(menu_dialog '^Save' f a)
    focus "$saver"
    keys ctrl+a
    type_text "$1"
    keys Return
    wait_gone '^Save' || fail "Save As stayed open on $1"
    wait_file "$1" || fail "$1 was not saved"
    wait_idle
}
# Logger > Download Logger of a logger holding one run, its process file
# chosen and its dialog closed (the simulator's log given).
technician_download_one_run() {
    local log=$1 chooser downloaded deadline
    menu l d
    deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ]; do
        if chooser=$(xdotool search --onlyvisible --name '^Process file' 2>/dev/null | head -n 1) && [ -n "$chooser" ] &&
            wait_idle "$chooser" && focus "$chooser"; then
            keys Return
            wait_idle
        fi
        # Its last step once the run is in: the logger's configuration read.
        [ "$(received "$log" CONF)" -ge 1 ] && break
        sleep 0.2
    done
    [ "$(received "$log" CONF)" -ge 1 ] || fail "the logger's run was not downloaded"
    downloaded=$(wait_window '^Downloading the logger$' 20) || fail "the download's dialog was not shown"
    wait_idle "$downloaded" || true
    focus "$downloaded"
    keys Return
    wait_gone '^Downloading the logger$' || fail "the finished download's dialog stayed open"
    chooser=$(wait_window '^Process file' 20) || fail "the downloaded run asked for no process file"
    wait_idle "$chooser" || true
    focus "$chooser"
    keys Return
    wait_gone '^Process file' || fail "the downloaded run's process file chooser stayed open"
    wait_idle
}

# ---- A Zel18 reset to record and show live over the cable, started
# immediately, its process-file chooser left open for 20 s of the logger's
# clock: the live run holds the readings of those seconds, from the
# logger's first one, as the logger's own run downloaded afterwards. ----
technician_chooser_open_during_a_live_start() {
    local screen box chooser started
    start_simulator "$work/chooser.log" --persona vek21-16 --hot-data 0
    start_program
    screen=$(menu_dialog '^Reset ' l r)
    # Record and show live over the cable; Start: Immediately.
    click_in "$screen" 29 224
    click_in "$screen" 29 387
    shot chooser-reset
    focus "$screen"
    keys Return
    box=$(wait_window '^The logger was programmed' 30) || fail "the live reset did not finish"
    # The logger runs from its start, told as it is programmed.
    started=${EPOCHREALTIME/./}
    focus "$box"
    keys Return
    chooser=$(wait_window '^Process file' 20) || fail "the live run asked for no process file"
    wait_idle "$chooser" || fail "the live run's process file chooser closed at once"
    # Its clock in milliseconds since it started, past the given ones.
    logger_clock_past() { [ $(((${EPOCHREALTIME/./} - started) / 1000)) -ge "$1" ]; }
    chooser_open() { xdotool search --onlyvisible --name '^Process file' >/dev/null 2>&1; }
    chooser_open_until() {
        chooser_open || fail "the process file chooser closed by itself during the live start"
        logger_clock_past "$1"
    }
    wait_for 60 chooser_open_until 20000 || fail "the logger's clock did not reach 20 s"
    shot chooser-open
    focus "$chooser"
    keys Return
    wait_gone '^Process file' || fail "the live run's process file chooser stayed open"
    wait_idle
    # A few seconds more of the session, then Logger > Stop Monitoring.
    wait_for 60 logger_clock_past 25000 || true
    menu l t
    wait_idle
    technician_save_as "$OUT/chooser-live.vek"
    export_raw chooser-live
    technician_download_one_run "$work/chooser.log"
    technician_save_as "$OUT/chooser-logger.vek"
    export_raw chooser-logger
    live_run_starts_with_the_logger() {
        "$PYTHON" - "$OUT/chooser-live.csv" "$OUT/chooser-logger.csv" "$work/chooser-first.txt" <<'PY'
import sys
import pandas as pd
live, own = (pd.read_csv(path, comment='#') for path in sys.argv[1:3])
probes = [c for c in live.columns[1:] if c in own.columns and not str(c).startswith(('Unnamed', 'Distance'))]
assert probes, f"no probe columns shared: {list(live.columns)} and {list(own.columns)}"
a = live[probes].apply(pd.to_numeric, errors='coerce').dropna(how='all').reset_index(drop=True)
b = own[probes].apply(pd.to_numeric, errors='coerce').dropna(how='all').reset_index(drop=True)
assert len(b) >= 20, f"the logger's own run holds {len(b)} readings, not the 20 s of the chooser"
# Where the live run's first reading stands among the logger's own: its
# first (a slow machine's session may still miss the very first one, not
# the seconds the chooser was open).
def matches(offset):
    n = min(len(a), len(b) - offset) - 1
    return n >= 15 and ((a.iloc[:n].values - b.iloc[offset:offset + n].values).__abs__() < 0.05).all()
found = [k for k in range(len(b)) if matches(k)]
assert found, f"the live run's readings are not the logger's: live {a.iloc[0].tolist()}, logger {b.iloc[:3].values.tolist()}"
assert found[0] <= 1, f"the live run starts {found[0]} readings after the logger's first ({a.iloc[0].tolist()} for {b.iloc[0].tolist()})"
open(sys.argv[3], 'w').write(f"{found[0]}\n")
print(f"the live run holds {len(a)} readings from the logger's reading {found[0] + 1}, as the logger's own run ({len(b)})")
PY
    }
    check chooser-live-start live_run_starts_with_the_logger &&
        pass "a process file chooser open 20 s at a live start loses none of the logger's readings"
    # The very first reading too: still being mended (a reading sent as the
    # session starts can be lost while the port is made ready).
    live_run_holds_the_first_reading() { [ "$(cat "$work/chooser-first.txt" 2>/dev/null)" = 0 ]; }
    check chooser-live-first-reading live_run_holds_the_first_reading &&
        pass "the live run started with the chooser open holds the logger's very first reading"
    exit_answering_no || fail "the program did not end after the live start with the chooser open"
    end_simulator
}

# ---- A cable run printed, then a radio logger's run recorded in the same
# program and printed: the radio run's report names the radio logger (its
# serial number), not the cable logger, and its battery. ----
technician_radio_report_after_a_cable_one() {
    local cable radio chooser autosave
    start_simulator "$work/cable-report.log" --persona vek21-16 --hot-data 0 --runs 1
    start_program
    technician_download_one_run "$work/cable-report.log"
    technician_save_as "$OUT/cable-report.vek"
    cable=$(print_pdf cable-report)
    end_simulator
    printf '%s\n' "$cable" >"$OUT/cable-report.txt"
    start_simulator "$work/radio-report.log" --persona silent --telemetry Y --receivers 1234
    menu l m
    if chooser=$(wait_window '^Process file' 20) && wait_idle "$chooser" && focus "$chooser"; then
        keys Return
    fi
    # The session goes on until its auto-save file holds readings.
    radio_rows() {
        autosave=$(find "$PROGRAM_DIR" "$work/home" -name 'AutoSave*.txt' 2>/dev/null | head -n 1)
        [ -n "$autosave" ] && [ "$(grep -cv '^#' "$autosave" 2>/dev/null || true)" -ge 10 ]
    }
    wait_for 120 radio_rows || fail "the radio session after the cable run kept no readings"
    menu l t
    wait_idle
    technician_save_as "$OUT/radio-report.vek"
    radio=$(print_pdf radio-report)
    printf '%s\n' "$radio" >"$OUT/radio-report.txt"
    radio_report_names_its_logger() {
        "$PYTHON" - "$OUT/cable-report.txt" "$OUT/radio-report.txt" <<'PY'
import re, sys
cable, radio = (open(path, encoding='utf-8').read() for path in sys.argv[1:3])
def serial(text):
    found = re.search(r'Logger serial number\s+(?:Logger #)?(\d+)', text)
    return found.group(1) if found else None
assert serial(cable) == '123456', f"the cable run's report names logger {serial(cable)}"
assert serial(radio) == '1234', f"the radio run's report names logger {serial(radio)}, not the radio logger 1234"
assert re.search(r'Logger type\s+Zel18', radio), "the radio run's report names no logger type of its own"
assert re.search(r'Battery remaining\s+\d', radio), "the radio run's report has no battery"
print(f"cable logger {serial(cable)}, then radio logger {serial(radio)} with its battery")
PY
    }
    check radio-report-logger radio_report_names_its_logger &&
        pass "a radio run printed after a cable one names its own logger and battery"
    exit_answering_no || fail "the program did not end after the radio report"
    end_simulator
}

technician_typed_intervals
technician_runs_from_the_command_line
technician_chooser_open_during_a_live_start
technician_radio_report_after_a_cable_one
