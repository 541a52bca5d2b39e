#!/usr/bin/env bash
# Runs a test program (ctest starts every test program through this script)
# and, when it is still running after KALVIX_HANG_REPORT_SECONDS (280 by
# default, short of ctest's 300 s limit), prints the stacks of its threads
# and of its child processes, so that a hang shows where it stopped: with gdb
# in batch mode when gdb is there, else each thread's name, state and kernel
# wait channel. The program then runs on until ctest's own limit ends it. Its
# exit status (or the signal that ended it) is passed on unchanged.
#   scripts/hang_report.sh PROGRAM [ARGUMENTS...]
set -u

limit=${KALVIX_HANG_REPORT_SECONDS:-280}

report_process() {
  local pid=$1
  echo "---- process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
  if command -v gdb >/dev/null 2>&1; then
    gdb -p "$pid" -batch -nx -q -iex "set auto-load python-scripts off" -ex "set pagination off" -ex "thread apply all bt" </dev/null 2>&1 |
      grep -v -e '^\[New LWP' -e '^\[Thread debugging' -e '^Using host libthread_db' >&2
  else
    local task
    for task in /proc/"$pid"/task/*; do
      echo "thread ${task##*/} $(cat "$task/comm" 2>/dev/null)" \
        "state $(awk '{print $3}' "$task/stat" 2>/dev/null)" \
        "waiting in $(cat "$task/wchan" 2>/dev/null)" >&2
    done
  fi
}

report() {
  local pid=$1
  echo "==== $(basename "$2") is still running after $limit s: the stacks of its threads" >&2
  report_process "$pid"
  local child
  for child in $(pgrep -P "$pid" 2>/dev/null); do
    report_process "$child"
  done
  echo "==== end of the stacks" >&2
}

"$@" <&0 &
program=$!
# Asked to end (ctest, a user's Ctrl-C): the program ends with the script.
trap 'kill -TERM "$program" 2>/dev/null' TERM INT HUP

(
  # The watcher sleeps in a child of its own, so that ending it ends the sleep.
  # The sleep holds none of ctest's output: when the program ends before the
  # watcher has started it, it outlives the watcher, and one that held the
  # output kept ctest waiting on the entry until it ended (280 s).
  sleep "$limit" </dev/null >/dev/null 2>&1 &
  wait $!
  kill -0 "$program" 2>/dev/null && report "$program" "$1"
) &
watcher=$!

status=0
wait "$program" || status=$?
# A wait cut short by a trapped signal: wait on for the program's own end.
while kill -0 "$program" 2>/dev/null; do
  wait "$program" || status=$?
done
pkill -P "$watcher" 2>/dev/null
kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null

if [ "$status" -gt 128 ] && [ "$status" -lt 160 ]; then
  # Ended by a signal: end the same way, so that ctest names the signal.
  signal=$((status - 128))
  trap - TERM INT HUP
  kill -s "$signal" $$ 2>/dev/null
fi
exit "$status"
