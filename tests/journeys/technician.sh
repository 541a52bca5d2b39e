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
#   tests/journeys/technician.sh [BUILD_DIR]
JOURNEY=technician
BUILD_DIR=${1:-build}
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

start_simulator "$work/first.log" --persona vek21-16
export KALVIX_SERIAL_DEVICES="$work/logger"
start_program
shot() { timeout 20 import -display "$display" -window root "$ARTIFACTS/technician-$1.png" 2>/dev/null || true; }

# Logger > Reset Logger: the reset screen of the logger, then OK.
screen=$(menu_dialog '^Reset ' l r)
shot reset-screen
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
click_in "$screen" 29 158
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
# The one wait by the clock: the client below subscribes a second into the
# session. Subscribed as the session starts, it got sample 0, then 2, and no
# readings at all; nothing outside the OPC server tells when the session's
# items are there.
sleep 1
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
menu f x
deadline=$((SECONDS + 30))
while [ $SECONDS -lt $deadline ] && kill -0 "$program_pid" 2>/dev/null; do
    if box=$(xdotool search --onlyvisible --name "$MESSAGE_TITLE" 2>/dev/null | head -n 1) && [ -n "$box" ] &&
        wait_idle "$box" && focus "$box"; then
        keys alt+n
    fi
    sleep 0.3
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end"
wait "$program_pid" 2>/dev/null || true
program_pid=""
runs=$(wc -l <"$work/open-runs.txt")
[ "$runs" = 5 ] || fail "open at the end: $runs runs, not the three downloaded, the live run and the first run of the second logger"
pass "the runs downloaded, the live run and the run read before the logger ended were kept"
