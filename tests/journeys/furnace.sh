#!/usr/bin/env bash
# A furnace engineer's survey, on a copy of the program folder (furnace
# installation) with an empty home under a virtual X display: the simulated
# logger on a pseudo-terminal holds a seeded ramp-and-plateau trace (10 °C/min
# from 20 °C, 45-minute plateaus at 400, 600 and 800 °C, cooling; 8 probes
# whose offsets grow with the temperature; probe 3 fails on the 800 °C
# plateau); Logger > Start Survey through the wizard asking for 9 probes (the
# logger's 8 are told short at set-up and after the download), set points
# 400, 600 and 800 °C ±6 °C with the sample furnace classes, the logger
# programmed and downloaded; the survey's windows accepted as found; File >
# Print to PDF.
# Checked against values computed here from the same readings: every
# window lies on its plateau and lasts the minimum survey time; each probe's
# minimum, maximum and mean, the spread and the class of every set point;
# probe 3's failure is told and fails the 800 °C set point with its reason;
# the report's pages hold the verdicts and the sign-off; a deleted set point
# comes back with Edit > Undo; an SPC over the failed-probe survey counts
# probe 3's readings up to its failure only.
# With "sound" no probe fails: nothing is told but the missing probe, the
# report says no "failed" but on the sign-off's box, every set point passes;
# the survey's results export (before and after saving) is read by pandas,
# and the saved run reopened prints the same report.
#   tests/journeys/furnace.sh [BUILD_DIR] [sound]
SOUND=0
[ "${2:-}" = sound ] && SOUND=1
JOURNEY=furnace
[ $SOUND = 1 ] && JOURNEY=furnace_sound
BUILD_DIR=${1:-build}
cd "$(dirname "$0")/../.."
source tests/journeys/journey_lib.sh
SIMULATOR="$BUILD_DIR/scripts/loggersim/kalvix-loggersim"
[ -x "$SIMULATOR" ] || fail "$SIMULATOR is not built"

# The trace, one line a 10 s step; the plateaus' times go with it.
"$PYTHON" - "$OUT/trace.txt" "$OUT/plateaus.txt" "$SOUND" <<'PY'
import random, sys
trace, plateaus, sound = sys.argv[1:4]
rng = random.Random(138)
interval = 10
# Offsets in °C at 400 °C, growing in proportion with the temperature.
offsets = [-2.0, -1.2, -0.5, 0.0, 0.4, 0.9, 1.5, 2.2]
furnace, marks, t = [], [], 20.0
def hold(seconds):
    furnace.extend([t] * (seconds // interval))
def ramp(to, per_minute):
    global t
    step = per_minute * interval / 60.0
    while abs(to - t) > 1e-9:
        t = min(to, t + step) if to > t else max(to, t - step)
        furnace.append(t)
hold(60)
for point in (400.0, 600.0, 800.0):
    ramp(point, 10.0)
    first = len(furnace) - 1
    hold(2700)
    marks.append((point, first * interval, (len(furnace) - 1) * interval))
ramp(100.0, 20.0)
failed_from = 10**9 if sound == "1" else 11500 // interval
rows = []
for i, f in enumerate(furnace):
    row = [f + o * f / 400.0 + rng.uniform(-0.3, 0.3) for o in offsets]
    if i >= failed_from:
        row[2] = 9999.0
    rows.append(" ".join("%.1f" % v for v in row))
open(trace, "w").write("# interval %d\n" % (interval * 1000) + "\n".join(rows) + "\n")
open(plateaus, "w").write("".join("%g %d %d\n" % m for m in marks) + "failed %d\n" % (failed_from * interval))
PY

# The furnace installation, no OPC UA server (another program may hold its
# port), the logger on the pseudo-terminal after the machine's own ports.
sed -i 's/^ProductFamily=.*/ProductFamily=5/' "$PROGRAM_DIR/Installation.ini"
sed -i 's/^\[GENERAL\]$/[GENERAL]\nEnableOPCUA=0/' "$PROGRAM_DIR/Vantrel.ini"
"$SIMULATOR" --persona vek21-16 --hot-data 0 --trace "$OUT/trace.txt" >"$work/simulator.out" 2>"$work/simulator.err" &
simulator_pid=$!
trap 'kill "$simulator_pid" 2>/dev/null || true; journey_cleanup' EXIT
for _ in $(seq 1 100); do
    [ -s "$work/simulator.out" ] && break
    sleep 0.1
done
pty=$(head -n 1 "$work/simulator.out")
[ -e "$pty" ] || fail "the simulated logger gave no pseudo-terminal: $(cat "$work/simulator.err")"
ports=$(compgen -G "/dev/tty[SUA]*" | grep -cE "^/dev/tty(S|USB|ACM)[0-9]" || true)
printf '[COMMUNICATIONS]\nPort=%d\n' $((ports + 1)) >>"$PROGRAM_DIR/Vantrel.ini"
export KALVIX_SERIAL_DEVICES=$pty

start_program

# The wizard's pages by their titles; its buttons where the wizard lays them
# out: Next right of the middle of its button row, pushed clear of Help and
# Cancel on a narrow page.
WIZARD='^Temperature Uniformity Survey'
wizard_page() {
    local id
    id=$(xdotool search --onlyvisible --name "$WIZARD" 2>/dev/null | head -n 1) || return 1
    xdotool getwindowname "$id" | sed 's/^[^:]*: //'
}
wait_page() {
    local deadline=$((SECONDS + ${2:-20}))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(wizard_page || true)" = "$1" ] && { wait_idle; return 0; }
        sleep 0.1
    done
    fail "the survey wizard did not reach \"$1\" (it shows \"$(wizard_page || true)\")"
}
in_wizard() {   # x y inside the wizard
    click_in "$(wait_window "$WIZARD")" "$1" "$2"
}
next_page() {
    local id X Y WIDTH HEIGHT
    id=$(wait_window "$WIZARD") || fail "the survey wizard closed"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    local left=7 right=$((WIDTH - 7)) pair=154
    local back=$((left + (right - left - pair) / 2))
    [ $back -gt $((right - 79 - pair)) ] && back=$((right - 79 - pair))
    [ $back -lt $((left + 158)) ] && back=$((left + 158))
    xdotool mousemove $((X + back + 79 + 37)) $((Y + HEIGHT - 20)) click 1
    wait_idle
}

# Logger > Start Survey: measure the furnace now, 9 probes on one logger
# (the logger has 8).
menu_dialog "$WIZARD" l s >/dev/null
wait_page "Furnace Survey"
next_page
wait_page "Probes"
keys ctrl+a
type_text 9
next_page
# Set points 400, 600 and 800 °C, ±6 °C (the lower tolerance follows), with
# the sample furnace classes.
wait_page "Temperature Set Points"
in_wizard 70 81
type_text 400; keys Tab; type_text 6; keys Tab
for row in 101 121; do
    in_wizard 55 282
    in_wizard 70 "$row"
    [ "$row" = 101 ] && type_text 600 || type_text 800
    keys Tab; type_text 6; keys Tab
done
in_wizard 25 311
next_page
# Stabilised ten minutes after the last probe arrived; half an hour each.
wait_page "Stabilisation"
# --- F1 on the survey wizard's stabilisation page: the help's page of the
# furnace surveys (the wizard's pages).
f1_help "$(wait_window "$WIZARD")" 'Furnace surveys' "the survey wizard's stabilisation page"
wait_page "Stabilisation"
pass "F1 on the survey wizard's stabilisation page opens the help's page of the surveys"
next_page
wait_page "Choose Thermocouple Correction Factors"
in_wizard 23 166
next_page
wait_page "Survey Alerts"
next_page
wait_page "Start the survey now"
next_page
wait_page "Connect the logger"
next_page
wait_page "Logger Battery" 30
next_page
wait_page "Telemetry"
next_page
wait_page "Probes and sample interval"
next_page
# The logger just set up records 8 probes of the 9 asked: told now.
message=$(wait_window "$MESSAGE_TITLE" 15) || fail "a survey of 9 probes on a logger set up for 8 was not told at set-up"
timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-fewer-probes.png" 2>/dev/null || true
focus "$message"
keys Return
wait_gone "$MESSAGE_TITLE" 10 || fail "the fewer-probes message stayed open"
pass "9 probes asked of a logger set up for 8 is told at set-up ($ARTIFACTS/$JOURNEY-fewer-probes.png)"
wait_page "Start of recording"
next_page
wait_page "Logger measurement offsets"
in_wizard 23 164
next_page
wait_page "Logger Ready" 30
next_page
wait_page "Downloading the logger"
next_page
# The download; Next again once it is over closes the wizard (Next does
# nothing while the run is being read).
deadline=$((SECONDS + 90))
while [ $SECONDS -lt $deadline ] && xdotool search --onlyvisible --name "$WIZARD" >/dev/null 2>&1; do
    wait_gone "$WIZARD" 2 && break
    timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-download.png" 2>/dev/null || true
    next_page
done
wait_gone "$WIZARD" 10 || fail "the survey wizard stayed open after the download"

# Once the run is in: the probe the survey asked for and the logger did
# not record, and probe 3's failure, are told (each message kept as a
# screenshot).
told=0
for seconds in 30 8 8; do
    message=$(wait_window "$MESSAGE_TITLE" "$seconds") || break
    told=$((told + 1))
    timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-told-$told.png" 2>/dev/null || true
    focus "$message"
    keys Return
    # That message gone (another may follow under the same title).
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "$MESSAGE_TITLE" 2>/dev/null | grep -qx "$message" || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name "$MESSAGE_TITLE" 2>/dev/null | grep -qx "$message" &&
        fail "a message after the download stayed open"
done
if [ $SOUND = 1 ]; then
    [ "$told" -eq 1 ] || fail "after the download of a sound survey $told message(s) came, not the missing probe's alone"
    pass "the missing probe alone is told ($ARTIFACTS/$JOURNEY-told-1.png)"
else
    [ "$told" -ge 2 ] || fail "after the download $told message(s) told of the missing probe and probe 3's failure"
    pass "the missing probe and probe 3's failure are told ($ARTIFACTS/$JOURNEY-told-*.png)"
fi

# The set points' windows as the survey found them: Next, Next, Finish in
# the range panel at the foot of the main window.
wait_idle
for _ in 1 2 3; do
    click_in "$main_window" 1046 806
done
timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-survey.png" 2>/dev/null || true

# The report, page by page: File > Print to PDF into the run's folder (the
# home for a run not yet saved).
pdfdlg=$(menu_dialog '^Print to PDF$' f n)
focus "$pdfdlg"
keys Return
wait_gone '^Print to PDF$' || fail "Print to PDF stayed open"
deadline=$((SECONDS + 60))
pdf=""
while [ $SECONDS -lt $deadline ] && [ -z "$pdf" ]; do
    pdf=$(ls -t "$work/home"/*.pdf 2>/dev/null | head -n 1 || true)
    sleep 0.2
done
[ -n "$pdf" ] && wait_file "$pdf" 60 || fail "Print to PDF wrote no report"
cp "$pdf" "$OUT/report.pdf"
pdftotext -layout "$pdf" "$OUT/report.txt"

"$PYTHON" - "$OUT/trace.txt" "$OUT/plateaus.txt" "$OUT/report.txt" <<'PY' || fail "the report's numbers"
import re, sys
trace, plateaus, report = sys.argv[1:4]
rows = [[float(v) for v in line.split()] for line in open(trace) if not line.startswith('#')]
marks = [line.split() for line in open(plateaus)]
failed_at = int(marks[-1][1])
points = [(float(p), int(a), int(b)) for p, a, b in marks[:-1]]
text = open(report, encoding='utf-8').read()
classes = [3, 5, 8, 10, 14, 28]
problems = []

# The report read line by line: the results of each set point (blocks of
# probe columns, each under its set point's heading) and its measurements
# (the readings every 10 s from the approach to the window's end, under its
# verdict; the window is its heading's length up to the last reading).
section = None
current = None
results = {}
periods = {}
lengths = {}
verdicts = {}
for line in text.splitlines():
    if 'Survey Results' in line:
        section = 'results'
    elif 'Survey Measurements' in line:
        section = 'measurements'
    m = re.match(r'\s*Set point (\d+): ', line)
    if m:
        current = int(m.group(1))
        # The window's length in the heading: the measurements may start
        # earlier, at the approach.
        w = re.search(r'window (\d+\.\d\d)', line)
        if w:
            lengths[current] = float(w.group(1))
        results.setdefault(current, {'probes': [], 'Min': [], 'Max': [], 'Mean': []})
        continue
    if current is None:
        continue
    if section == 'measurements':
        m = re.match(r'\s*(\d+\.\d\d)\s+-?\d', line)
        if m:
            periods.setdefault(current, []).append(float(m.group(1)))
        m = re.match(r'\s*(Set point (?:passed|failed).*)$', line)
        if m:
            verdicts.setdefault(current, set()).add(m.group(1).strip())
    elif section == 'results':
        r = results[current]
        found = re.findall(r'#(\d) \(°C\)', line)
        if found and not re.match(r'\s*(Min|Max|Mean)', line):
            r['probes'] += [int(f) - 1 for f in found]
        for key in ('Min', 'Max', 'Mean'):
            m = re.match(r'\s*%s \(°C\)\s+(.*)$' % key, line)
            if m:
                r[key] += [None if v == 'n/a' else float(v) for v in m.group(1).split()]
        m = re.search(r'Sample furnace classes: class (\d)', line)
        if m:
            r['class'] = int(m.group(1))
        m = re.match(r'\s*Max\. spread \(°C\)\s+(\d+\.\d)', line)
        if m:
            r['spread'] = float(m.group(1))

for n, (sp, plateau_start, plateau_end) in enumerate(points, 1):
    if n not in periods or n not in results:
        problems.append(f'set point {n}: no results or measurements printed')
        continue
    end = int(round(periods[n][-1]))
    start = int(round(end - lengths.get(n, periods[n][-1] - periods[n][0])))
    # The window lies on the plateau and lasts the minimum survey time.
    if not (plateau_start <= start and end <= plateau_end):
        problems.append(f'set point {n}: window {start}-{end} s leaves the plateau {plateau_start}-{plateau_end} s')
    if end - start < 1800:
        problems.append(f'set point {n}: window {start}-{end} s is shorter than 30 minutes')
    window = [r for i, r in enumerate(rows) if start <= i * 10 <= end]
    failed_here = end >= failed_at
    expected = {}
    for p in range(8):
        if p == 2 and failed_here:
            continue
        values = [r[p] for r in window]
        expected[p] = (min(values), max(values), sum(values) / len(values))
    r = results[n]
    for key, index in (('Min', 0), ('Max', 1), ('Mean', 2)):
        for column, p in enumerate(r['probes']):
            value = r[key][column] if column < len(r[key]) else None
            if p not in expected:
                # The failed thermocouple's 6327.9 °C is no reading.
                if value is not None and value > sp + 100:
                    problems.append(f'set point {n}: the failed #{p + 1} shows {value} as its {key}')
                continue
            want = round(expected[p][index], 1)
            if value is None or abs(value - want) > 0.051:
                problems.append(f'set point {n}: {key} of #{p + 1} printed {value}, the readings give {want}')
    lowest = min(e[0] for e in expected.values())
    highest = max(e[1] for e in expected.values())
    spread = round(highest - lowest, 1)
    low, high = lowest - sp, highest - sp
    reached = next((i + 1 for i, b in enumerate(classes) if low >= -b - 1e-9 and high <= b + 1e-9), 0)
    if abs(r.get('spread', -1) - spread) > 0.051:
        problems.append(f'set point {n}: spread printed {r.get("spread")}, the readings give {spread}')
    if r.get('class') != reached:
        problems.append(f'set point {n}: class printed {r.get("class")}, the readings give {reached}')
    # The verdict and its reason: the failed probe fails the set point
    # whose window it reaches, by name; the others pass.
    said = ' / '.join(sorted(verdicts.get(n, [])))
    if failed_here and not ('Set point failed' in said and re.search(r'probe 3\b', said)):
        problems.append(f'set point {n}: the verdict "{said}" does not name the failed probe 3')
    if not failed_here and 'Set point passed' not in said:
        problems.append(f'set point {n}: the verdict "{said}" is no pass')
    print(f'set point {n} ({sp:g} °C): window {start}-{end} s on the plateau {plateau_start}-{plateau_end} s, '
          f'spread {spread}, class {reached}: {said}')

# A sound survey says "failed" nowhere but on the sign-off's box for it.
if failed_at > 10**8:
    for line in text.splitlines():
        if re.search(r'fail', line, re.I) and not ('Yes' in line and 'See notes' in line):
            problems.append(f'a sound survey\'s report says: {line.strip()}')
# The sign-off: who performed and who approved the survey, with their
# signature and date lines.
for words in ('Survey performed by', 'Approved by', 'signature', 'Date:'):
    if words not in text:
        problems.append(f'the report has no "{words}"')
if problems:
    print('\n'.join(problems))
    sys.exit(1)
PY
pass "the survey's windows, statistics, classes, failed probe and sign-off agree with the readings"

# The sound survey's export, save and reopen (to the "fi" before the
# failed thermocouple's block at the end).
if [ $SOUND = 1 ]; then

# The survey's page, its results exported before the run has a file (to the
# file the dialog names) and read by pandas: one value a cell, every set
# point passed.
survey_export_read() {
    "$PYTHON" - "$1" <<'PY'
import sys
import pandas as pd
from pandas.api.types import is_numeric_dtype
frame = pd.read_csv(sys.argv[1])
text = [c for c in frame.columns if not is_numeric_dtype(frame[c])]
# The thermocouple correction and type are texts ("None" may read as empty).
assert 'Result' in text and set(text) <= {'Result', 'Thermocouple correction', 'Thermocouple type'}, \
    f"columns read as text: {text}"
assert frame['Thermocouple correction'].fillna('None').eq('None').all(), \
    f"corrections {frame['Thermocouple correction'].unique()}"
assert sorted(frame['Set point'].unique()) == [1, 2, 3], f"set points {frame['Set point'].unique()}"
assert (frame['Result'] == 'Pass').all(), f"results {frame['Result'].unique()}"
assert frame['Reason'].isna().all(), f"reasons {frame['Reason'].unique()}"
PY
}
SURVEY_TAB_X=633
xdotool mousemove $SURVEY_TAB_X 829 click 1
wait_idle
rm -f "$SAMPLES/Export.csv"
export_page_results unsaved
wait_file "$SAMPLES/Export.csv" || fail "the survey's export of a run not saved yet wrote no file"
check survey-export-read survey_export_read "$SAMPLES/Export.csv" &&
    pass "the survey's results export, before the run is saved, reads by pandas: one number a cell, every set point passed"

# File > Save As, closed, opened again: the report prints as before.
chooser=$(menu_dialog '^Save Run$' f a)
focus "$chooser"
keys ctrl+a
type_text "$OUT/Survey.vek"
keys Return
wait_gone '^Save Run$' || fail "the save chooser stayed open"
wait_file "$OUT/Survey.vek" || fail "File > Save As wrote no run"
menu f c
wait_idle
open_run "$OUT/Survey.vek"
wait_tab 58 || fail "the saved survey did not come up"
touch "$work/reopened"
pdfdlg=$(menu_dialog '^Print to PDF$' f n)
focus "$pdfdlg"
keys Return
wait_gone '^Print to PDF$' || fail "Print to PDF stayed open"
pdf=""
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ] && [ -z "$pdf" ]; do
    pdf=$(find "$work/home" "$OUT" -name '*.pdf' -newer "$work/reopened" 2>/dev/null | head -n 1)
    sleep 0.2
done
[ -n "$pdf" ] && wait_file "$pdf" 60 || fail "Print to PDF of the reopened survey wrote no report"
pdftotext -layout "$pdf" "$OUT/reopened.txt"
same_report() {
    diff <(grep -v 'Printed:\|File:' "$OUT/report.txt" | tr -s ' ') \
         <(grep -v 'Printed:\|File:' "$OUT/reopened.txt" | tr -s ' ') >&2
}
check reopened-report same_report && pass "the saved survey reopened prints the same report"
xdotool mousemove $SURVEY_TAB_X 829 click 1
wait_idle
export_page_results
wait_file "$OUT/Survey.csv" || fail "the reopened survey's export wrote no file"
same_export() { cmp "$SAMPLES/Export.csv" "$OUT/Survey.csv"; }
check reopened-export same_export && pass "the reopened survey exports the same results"

# ---------------------------------------------------------------------------
# The report an auditor signs, read from the PDFs printed above (before and
# after the save): one answer on the thermocouples everywhere, a sign-off
# row each with its signature and date lines, what the verdicts were judged
# against beside them, where each window starts in the measurement tables,
# and the audit trail closing the report.
signed_report() {
    "$PYTHON" - "$1" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
lines = text.splitlines()
problems = []
def having(*words):
    return [l for l in lines if all(w in l for w in words)]
# No correction file was chosen: the details, the results and the offsets
# pages all say so, and nothing names a type the run does not have.
if not having('Thermocouple correction', 'None'):
    problems.append('page 1 does not say "Thermocouple correction None"')
# (pdftotext reads the "fi" of "file" as its ligature.)
if not having('Correction', 'None'):
    problems.append('page 1 does not say "Correction file None"')
for words in ('Readings corrected by the probe calibration', 'Type N thermocouple'):
    if words in text:
        problems.append(f'an uncorrected survey says "{words}"')
types = having('Thermocouple type')
if len(types) != 1 or not re.search(r'Thermocouple type\s+\S', types[0]):
    problems.append(f'the thermocouple type is printed as {types}')
# The sign-off: the two rows, each with its signature and date lines.
for words in ('Survey performed by', 'Approved by'):
    if not having(words):
        problems.append(f'no sign-off row "{words}"')
rows = [l for l in lines if 'Signature:' in l and 'Date:' in l]
if len(rows) < 2:
    problems.append(f'{len(rows)} sign-off rows with a signature and a date line, not 2')
# What the verdicts were judged against: the wizard's 30 minutes and its
# stabilisation by time, ten minutes.
if not having('Judged against: Minimum survey time', '1800.00'):
    problems.append('the minimum survey time is not printed with the verdicts')
if not having('Stabilised by time', '600.00'):
    problems.append('the stabilisation rule is not printed with the verdicts')
# Each measurement table says where its window starts.
starts = re.findall(r"window from (\d+\.\d\d)", text)
if len(starts) < 3:
    problems.append(f'{len(starts)} measurement tables say where their window starts, not 3')
if 'Audit Trail' not in text and 'Audit trail' not in text:
    problems.append('no audit trail in the report')
if problems:
    print('\n'.join(problems))
    sys.exit(1)
PY
}
check signed-report signed_report "$OUT/report.txt" &&
    check signed-report-reopened signed_report "$OUT/reopened.txt" &&
    pass "the signed report: one answer on the thermocouples, every sign-off row with its signature and date lines, the rules the verdicts were judged against, each window's start, the audit trail"

# ---------------------------------------------------------------------------
# Runs downloaded beside open ones, then closed. Sample Oven Run opened beside
# the survey; Logger > Download Logger, Cancel on the question for the
# process file; the user clicks Sample Oven Run's tab while the runs come
# in. The runs the download made stay the ones it fills and marks: the last
# one is shown at the end, and each one closed with File > Close asks to be
# saved (No); the program stays, and the runs left open still print.
CRASH_SAMPLE_TAB_X=168
CRASH_LAST_RUN_TAB_X=398
open_run "$SAMPLES/Sample Oven Run.vek"
wait_tab $CRASH_SAMPLE_TAB_X || fail "Sample Oven Run did not come up beside the survey"
menu l d
question=$(wait_window '^Process file$' 30) || fail "Download Logger asked for no process file"
focus "$question"
keys Escape
wait_gone '^Process file$' 10 || fail "the process file question stayed open"
# The runs come one after another ("Run n of m"); the last one's page waits
# for Close. Meanwhile the clicks on another run's tab.
last=""
deadline=$((SECONDS + 120))
# Once the last run's page shows, the user stops clicking other tabs and
# closes it: the last run's tab comes up while that page shows (a slow
# program may need Close pressed again), and a click after it would be the
# user's own choice of run.
on_last=0
while [ $SECONDS -lt $deadline ]; do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the download"
    [ $on_last = 1 ] || xdotool mousemove $CRASH_SAMPLE_TAB_X 62 click 1
    page=$(xdotool search --onlyvisible --name '^Run [0-9]+ of [0-9]+$' 2>/dev/null | head -n 1 || true)
    if [ -n "$page" ]; then
        title=$(xdotool getwindowname "$page" 2>/dev/null || true)
        last=$title
        if [[ $title =~ ^Run\ ([0-9]+)\ of\ ([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ]; then
            on_last=1
            # The last page says so once its run is read: Close.
            sleep 1
            focus "$page" && keys Return
            wait_gone "^$title\$" 5 && break
        fi
    fi
    sleep 0.3
done
wait_gone '^Run [0-9]+ of [0-9]+$' 5 || fail "the download's last page stayed open"
[[ $last =~ ^Run\ [0-9]+\ of\ ([0-9]+)$ ]] || fail "Download Logger downloaded nothing"
downloaded=${BASH_REMATCH[1]}
timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-downloaded.png" 2>/dev/null || true
wait_tab $CRASH_LAST_RUN_TAB_X 10 || fail "the last run downloaded is not the one shown after the download"
for n in $(seq 1 "$downloaded"); do
    menu f c
    closing=$(wait_window '^Close - Kalvix$' 10) || fail "closing downloaded run $n of $downloaded asked nothing (its changes were not its own)"
    focus "$closing"
    keys n
    wait_gone '^Close - Kalvix$' 10 || fail "the save question of downloaded run $n stayed open"
    sleep 0.5
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended when downloaded run $n was closed"
done
pass "$downloaded downloaded runs, each asked about and closed beside the open runs"
select_tab 68
rm -f "$work/home/Survey.pdf" "$OUT/Survey.pdf"
touch "$work/closed"
pdfdlg=$(menu_dialog '^Print to PDF$' f n)
focus "$pdfdlg"
keys Return
wait_gone '^Print to PDF$' || fail "Print to PDF stayed open after the downloaded runs closed"
pdf=""
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ] && [ -z "$pdf" ]; do
    pdf=$(find "$work/home" "$OUT" -name '*.pdf' -newer "$work/closed" 2>/dev/null | head -n 1)
    sleep 0.2
done
[ -n "$pdf" ] && wait_file "$pdf" 60 || fail "Print to PDF of the survey left open wrote no report"
pdftotext -layout "$pdf" "$OUT/after-closing.txt"
grep -q 'Survey Results' "$OUT/after-closing.txt" ||
    fail "the survey left open does not print after the downloaded runs closed"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended printing the survey"
pass "the survey left open prints after the downloaded runs closed"

# ---------------------------------------------------------------------------
# Closed with Ctrl+W after a click on its tab: the survey and Sample Oven
# Run open, Logger > Download Logger again, Cancel on the process file
# question, every run read; the first run this download made chosen by its
# tab and closed with Ctrl+W (asked, No): the program goes on; then each
# run left of the download, closed the same way and asked about.
CTRLW_FIRST_RUN_TAB_X=268
menu l d
question=$(wait_window '^Process file$' 30) || fail "the second Download Logger asked for no process file"
focus "$question"
keys Escape
wait_gone '^Process file$' 10 || fail "the second process file question stayed open"
last=""
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the second download"
    page=$(xdotool search --onlyvisible --name '^Run [0-9]+ of [0-9]+$' 2>/dev/null | head -n 1 || true)
    if [ -n "$page" ]; then
        title=$(xdotool getwindowname "$page" 2>/dev/null || true)
        last=$title
        if [[ $title =~ ^Run\ ([0-9]+)\ of\ ([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ]; then
            sleep 1
            focus "$page" && keys Return
            wait_gone "^$title\$" 5 && break
        fi
    fi
    sleep 0.3
done
wait_gone '^Run [0-9]+ of [0-9]+$' 5 || fail "the second download's last page stayed open"
[[ $last =~ ^Run\ [0-9]+\ of\ ([0-9]+)$ ]] || fail "the second Download Logger downloaded nothing"
downloaded=${BASH_REMATCH[1]}
wait_idle
select_tab $CTRLW_FIRST_RUN_TAB_X
for n in $(seq 1 "$downloaded"); do
    focus "$main_window"
    keys ctrl+w
    closing=$(wait_window '^Close - Kalvix$' 10) || fail "Ctrl+W on downloaded run $n of $downloaded asked nothing"
    focus "$closing"
    keys n
    wait_gone '^Close - Kalvix$' 10 || fail "the save question of downloaded run $n stayed open after Ctrl+W"
    wait_idle
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended when Ctrl+W closed downloaded run $n"
    # The next run of the download, where the one closed was.
    [ "$n" -lt "$downloaded" ] && select_tab $CTRLW_FIRST_RUN_TAB_X
done
timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-ctrl-w.png" 2>/dev/null || true
pass "$downloaded runs of a download without a process file, chosen by their tabs and closed with Ctrl+W, each asked about; the program goes on"

# ---------------------------------------------------------------------------
# The survey corrected in °C and in °F (the sound survey, still open): Logger
# > Start Survey on the run open, surveyed again with "Sample Thermocouple
# Correction.tcf" chosen through the calibration page's Browse, the results
# and the raw measurements exported, the report printed; then Fahrenheit on
# the Units page of Tools > Options and the same again. Worked out here from
# each unit's exported readings: every probe's Ppk in every window is the one
# the program exports, the overall Ppk (the probes' mean of means against the
# pooled deviation) the one it prints, and both are the same in °C and °F;
# the °F readings are the °C ones converted (corrected once, in the run's
# own unit), and they differ from the recorded trace by the correction.
CORRECTED_SURVEY_TAB_X=68
CORRECTION_FILE="$SAMPLES/Sample Thermocouple Correction.tcf"
# The calibration page's "Apply a calibration file" and its Browse: lower
# once the run carries a correction (its own choice comes first).
CORRECTION_FILE_RADIO=(23 85)
CORRECTION_BROWSE=(351 136)
CORRECTION_CARRIED_FILE_RADIO=(23 175)
CORRECTION_CARRIED_BROWSE=(351 228)
corrected_survey() {   # UNIT (C or F) FILE_RADIO_X FILE_RADIO_Y BROWSE_X BROWSE_Y
    local unit=$1 chooser exporter kind name
    select_tab $CORRECTED_SURVEY_TAB_X
    xdotool mousemove $SURVEY_TAB_X 829 click 1
    wait_idle
    menu_dialog "$WIZARD" l s >/dev/null
    wait_page "Furnace Survey"
    # "Use an existing run file": the run open.
    in_wizard 23 91
    next_page
    wait_page "Survey Data"
    next_page
    local again
    again=$(wait_window "$MESSAGE_TITLE" 10) || fail "surveying the surveyed run again asked nothing"
    focus "$again"
    keys y
    wait_gone "$MESSAGE_TITLE" 10 || fail "the question on surveying the run again stayed open"
    wait_page "Temperature Set Points"
    next_page
    wait_page "Stabilisation"
    next_page
    wait_page "Choose Thermocouple Correction Factors"
    in_wizard "$2" "$3"
    in_wizard "$4" "$5"
    chooser=$(wait_window '^Open ' 20) || fail "Browse on the calibration page opened no file dialog ($unit)"
    wait_idle "$chooser" || fail "the calibration file dialog closed at once"
    focus "$chooser"
    keys ctrl+a
    type_text "$CORRECTION_FILE"
    keys Return
    wait_gone '^Open ' || fail "the calibration file dialog stayed open on $CORRECTION_FILE"
    # The file dialog is hidden before its own loop has ended: a click on
    # Next then may go nowhere. The wizard takes input again first, and a
    # Next it missed is pressed once more (this page leads straight on).
    wait_idle "$(wait_window "$WIZARD")" || fail "the survey wizard closed with the file dialog"
    next_page
    local waited=$((SECONDS + 5))
    while [ "$(wizard_page || true)" = "Choose Thermocouple Correction Factors" ] && [ $SECONDS -lt $waited ]; do
        sleep 0.1
    done
    [ "$(wizard_page || true)" = "Choose Thermocouple Correction Factors" ] && next_page
    wait_page "Survey Alerts"
    next_page
    wait_page "Logger measurement offsets"
    in_wizard 23 164
    next_page
    wait_gone "$WIZARD" 20 || fail "the survey wizard stayed open on the run open ($unit)"
    wait_idle
    # The windows as found: Next, Next, Finish.
    for _ in 1 2 3; do
        click_in "$main_window" 1046 806
    done
    timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-corrected-$unit.png" 2>/dev/null || true
    # File > Export > Results: the analysis results, then the raw
    # measurements, each to a file named here.
    for kind in results raw; do
        name="$OUT/corrected-$kind-$unit.csv"
        rm -f "$name"
        exporter=$(menu_dialog '^Export Results$' f e r)
        if [ $kind = results ]; then
            click_in "$exporter" 30 54
        else
            click_in "$exporter" 30 144
            set_check_box "$exporter" "${EXPORT_RAW_HEADER[@]}" off
        fi
        set_check_box "$exporter" "${EXPORT_TO_A_FILE[@]}" on
        set_check_box "$exporter" "${EXPORT_RUN_FOLDER[@]}" off
        click_in "$exporter" 227 423
        keys ctrl+a
        type_text "$name"
        click_in "$exporter" 416 495
        wait_gone '^Export Results$' || fail "Export Results stayed open ($kind, $unit)"
        wait_file "$name" || fail "the corrected survey's $kind export in °$unit wrote no file"
    done
    rm -f "$work/home/Survey.pdf" "$OUT/Survey.pdf"
    touch "$work/corrected-$unit"
    local pdfdlg pdf=""
    pdfdlg=$(menu_dialog '^Print to PDF$' f n)
    focus "$pdfdlg"
    keys Return
    wait_gone '^Print to PDF$' || fail "Print to PDF stayed open ($unit)"
    local deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ] && [ -z "$pdf" ]; do
        pdf=$(find "$work/home" "$OUT" -name '*.pdf' -newer "$work/corrected-$unit" 2>/dev/null | head -n 1)
        sleep 0.2
    done
    [ -n "$pdf" ] && wait_file "$pdf" 60 || fail "Print to PDF of the corrected survey in °$unit wrote no report"
    pdftotext -layout "$pdf" "$OUT/corrected-$unit.txt"
}
corrected_survey C "${CORRECTION_FILE_RADIO[@]}" "${CORRECTION_BROWSE[@]}"
# Tools > Options, the Units page: Fahrenheit, OK.
options_sheet=$(menu_dialog '^Options$' t o)
click_in "$options_sheet" 117 26
click_in "$options_sheet" 165 81
click_in "$options_sheet" 503 615
wait_gone '^Options$' || fail "the options stayed open (the Units page could not be reached?)"
corrected_survey F "${CORRECTION_CARRIED_FILE_RADIO[@]}" "${CORRECTION_CARRIED_BROWSE[@]}"
corrected_capability() {
    "$PYTHON" - "$OUT" "$OUT/trace.txt" <<'PY'
import re, sys
import numpy as np
import pandas as pd
out, trace = sys.argv[1:3]
recorded = np.array([[float(v) for v in line.split()] for line in open(trace) if not line.startswith('#')])
problems = []
found = {}
for unit in ('C', 'F'):
    deg = '°' + unit
    raw = pd.read_csv(f'{out}/corrected-raw-{unit}.csv')
    results = pd.read_csv(f'{out}/corrected-results-{unit}.csv')
    report = open(f'{out}/corrected-{unit}.txt', encoding='utf-8').read()
    times = raw.iloc[:, 0].astype(float).to_numpy()
    readings = np.column_stack([raw[f'#{p} ({deg})'].to_numpy(dtype=float) for p in range(1, 9)])
    celsius = readings if unit == 'C' else (readings - 32.0) * 5.0 / 9.0
    found[unit] = {'celsius': celsius, 'probes': {}, 'overall': {}, 'exported': {}}
    corrections = set(results['Thermocouple correction'].fillna(''))
    if corrections != {'Sample Thermocouple Correction.tcf'}:
        problems.append(f'°{unit}: the results export names the correction {corrections}')
    # The printed overall Ppk of each set point, in the order of the
    # results tables.
    printed = [float(v) for v in re.findall(r'^\s*Overall Ppk\s+(-?\d+\.\d\d)\s*$', report, re.M)]
    for n, (point, rows) in enumerate(results.groupby('Set point', sort=True)):
        start, end = rows['Window start (s)'].iloc[0], rows['Window end (s)'].iloc[0]
        sp = rows[f'Temperature ({deg})'].iloc[0]
        low = sp + rows[f'Lower tolerance ({deg})'].iloc[0]
        high = sp + rows[f'Upper tolerance ({deg})'].iloc[0]
        inside = (times >= start - 1e-6) & (times <= end + 1e-6)
        pooled, means = [], []
        for _, row in rows.iterrows():
            probe = int(row['Probe'])
            values = readings[inside, probe - 1]
            mean = values.mean()
            ppk = min(high - mean, mean - low) / (3.0 * values.std(ddof=1))
            found[unit]['probes'][(point, probe)] = ppk
            found[unit]['exported'][(point, probe)] = row['Ppk']
            if abs(ppk - row['Ppk']) > 0.005 + 1e-9:
                problems.append(f'°{unit} set point {point} probe {probe}: Ppk exported {row["Ppk"]}, '
                                f'the readings give {ppk:.4f}')
            pooled.append(values)
            means.append(mean)
        grand = np.mean(means)
        overall = min(high - grand, grand - low) / (3.0 * np.concatenate(pooled).std(ddof=1))
        found[unit]['overall'][point] = overall
        if n >= len(printed) or abs(printed[n] - overall) > 0.005 + 1e-9:
            problems.append(f'°{unit} set point {point}: overall Ppk printed '
                            f'{printed[n] if n < len(printed) else None}, the readings give {overall:.4f}')
        print(f'°{unit} set point {point}: window {start:g}-{end:g} s, overall Ppk {overall:.4f}, '
              f'probes {", ".join("%.2f" % found[unit]["probes"][(point, p)] for p in range(1, 9))}')
c, f = found['C'], found['F']
# The same corrected readings in both units, and not the recorded ones.
if c['celsius'].shape != f['celsius'].shape or np.abs(c['celsius'] - f['celsius']).max() > 1e-6:
    problems.append('the °F readings are not the °C ones converted')
count = min(len(recorded), len(c['celsius']))
if np.abs(c['celsius'][:count] - recorded[:count]).max() < 0.05:
    problems.append('the exported readings are the recorded ones: no correction applied')
# Every figure the same in both units.
for key in c['probes']:
    if key not in f['probes'] or abs(c['probes'][key] - f['probes'][key]) > 1e-6 or \
            c['exported'][key] != f['exported'][key]:
        problems.append(f'set point {key[0]} probe {key[1]}: Ppk {c["exported"][key]} in °C, '
                        f'{f["exported"].get(key)} in °F')
for point in c['overall']:
    if abs(c['overall'][point] - f['overall'].get(point, 1e9)) > 1e-6:
        problems.append(f'set point {point}: overall Ppk {c["overall"][point]:.4f} in °C, '
                        f'{f["overall"].get(point)} in °F')
if problems:
    print('\n'.join(problems))
    sys.exit(1)
PY
}
check corrected-capability corrected_capability &&
    pass "the survey corrected by the sample thermocouple correction gives each probe's Ppk and the overall Ppk of the readings, the same in °C and °F"
fi

# ---------------------------------------------------------------------------
# The failed thermocouple, by its number and time (the survey with probe 3
# failing; the report printed above): the set point its failure fails says
# which probe failed and when, and each set point's measurements start no
# earlier than the end of the set point before it (a failed probe's last
# readings are no approach to the next set point).
if [ $SOUND = 0 ]; then
    failed_probe_told() {
        "$PYTHON" - "$OUT/plateaus.txt" "$OUT/report.txt" <<'PY'
import re, sys
plateaus, report = sys.argv[1:3]
failed_at = int([line.split() for line in open(plateaus)][-1][1])
text = open(report, encoding='utf-8').read()
named = [line for line in text.splitlines() if re.search(r'Set point failed.*probe 3 failed at %d\b' % failed_at, line)]
if not named:
    print(f'no verdict names probe 3 and its failure at {failed_at} s', file=sys.stderr)
    sys.exit(1)
section = None
current = None
first = {}
last = {}
for line in text.splitlines():
    if 'Survey Measurements' in line:
        section = 'measurements'
    elif 'Survey Results' in line:
        section = 'results'
    m = re.match(r'\s*Set point (\d+): ', line)
    if m:
        current = int(m.group(1))
        continue
    if section == 'measurements' and current is not None:
        m = re.match(r'\s*(\d+\.\d\d)\s+-?\d', line)
        if m:
            first.setdefault(current, float(m.group(1)))
            last[current] = float(m.group(1))
for n in sorted(first):
    if n - 1 in last and first[n] < last[n - 1]:
        print(f'set point {n}: measurements start at {first[n]} s, before set point {n - 1} ends at {last[n - 1]} s',
              file=sys.stderr)
        sys.exit(1)
PY
    }
    check failed-probe-told failed_probe_told &&
        pass "the failed probe is named with its failure time, and each set point's measurements start after the one before"
fi

# ---------------------------------------------------------------------------
# The engineer's changes in the audit trail (the survey with probe 3 failing,
# its report printed above): on the survey's page set point 2 chosen, Edit...
# and the end of its window dragged back on the graph, OK; then set point 2
# deleted there (Yes to the question); File > Print to PDF. The audit trail
# says the window moved from what to what and the deleted set point with its
# window and set point 3's new number; the sign-off rows keep their
# signature and date lines.
if [ $SOUND = 0 ]; then
    AUDIT_SURVEY_TAB_X=633
    AUDIT_SELECTOR=(145 539)
    AUDIT_EDIT=(494 539)
    AUDIT_DELETE=(574 539)
    # Set point 2's window ends at 8880 s: its line on the graph, and 180 s
    # (13 px) earlier.
    AUDIT_END_LINE=(758 250)
    AUDIT_DRAGGED_X=745
    AUDIT_PANEL_OK=(1033 806)
    xdotool mousemove $AUDIT_SURVEY_TAB_X 829 click 1
    wait_idle
    xdotool mousemove "${AUDIT_SELECTOR[@]}" click 1
    wait_idle
    keys Down Return
    wait_idle
    xdotool mousemove "${AUDIT_EDIT[@]}" click 1
    wait_idle
    xdotool mousemove "${AUDIT_END_LINE[@]}" mousedown 1
    for x in $(seq $((AUDIT_END_LINE[0] - 1)) -1 $AUDIT_DRAGGED_X); do
        xdotool mousemove "$x" "${AUDIT_END_LINE[1]}"
    done
    xdotool mouseup 1
    wait_idle
    timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-audit-dragged.png" 2>/dev/null || true
    xdotool mousemove "${AUDIT_PANEL_OK[@]}" click 1
    wait_idle
    xdotool mousemove "${AUDIT_DELETE[@]}" click 1
    question=$(wait_window "$MESSAGE_TITLE" 10) || fail "Delete on the survey's page asked nothing"
    focus "$question"
    keys y
    wait_gone "$MESSAGE_TITLE" 10 || fail "the question on deleting set point 2 stayed open"
    wait_idle
    timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-audit-deleted.png" 2>/dev/null || true
    touch "$work/audited"
    pdfdlg=$(menu_dialog '^Print to PDF$' f n)
    focus "$pdfdlg"
    keys Return
    # The report printed above has the name: replaced.
    if replace=$(wait_window "$MESSAGE_TITLE" 10); then
        focus "$replace"
        keys y
    fi
    wait_gone '^Print to PDF$' || fail "Print to PDF stayed open after the survey's changes"
    pdf=""
    deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ] && [ -z "$pdf" ]; do
        pdf=$(find "$work/home" "$OUT" -name '*.pdf' -newer "$work/audited" 2>/dev/null | head -n 1)
        sleep 0.2
    done
    [ -n "$pdf" ] && wait_file "$pdf" 60 || fail "Print to PDF after the survey's changes wrote no report"
    pdftotext "$pdf" "$OUT/audited.txt"
    pdftotext -layout "$pdf" "$OUT/audited-layout.txt"
    audit_trail_read() {
        "$PYTHON" - "$OUT/audited.txt" "$OUT/audited-layout.txt" <<'PY'
import re, sys
flow = ' '.join(open(sys.argv[1], encoding='utf-8').read().split())
lines = open(sys.argv[2], encoding='utf-8').read().splitlines()
problems = []
# The window moved: set point 2, from its found window to the dragged one
# (its end earlier, its start where it was).
moved = re.search(r'Set point 2 \(600\.0 ?°C\): window moved from (\d+\.\d\d) s – (\d+\.\d\d) s to '
                  r'(\d+\.\d\d) s – (\d+\.\d\d) s', flow)
if not moved:
    problems.append('the audit trail does not say set point 2\'s window moved, from what to what')
else:
    a, b, c, d = (float(v) for v in moved.groups())
    if a != c or not d < b:
        problems.append(f'the window moved from {a}-{b} s to {c}-{d} s: not its end dragged earlier')
# The set point deleted with its window, and set point 3's new number.
if not re.search(r'Set point 2 \(600\.0 ?°C, window \d+\.\d\d s – \d+\.\d\d s\) deleted; the set points after '
                 r'it renumbered: 3 \(800\.0 ?°C\) is now 2', flow):
    problems.append('the audit trail does not tell set point 2 deleted with its window and set point 3 renumbered')
# Two set points left in the results.
if re.search(r'Set point 3: ', flow):
    problems.append('a set point 3 is still printed after set point 2 was deleted')
# The sign-off rows with their signature and date lines.
rows = [l for l in lines if 'Signature:' in l and 'Date:' in l]
if len(rows) < 2:
    problems.append(f'{len(rows)} sign-off rows with a signature and a date line, not 2')
if problems:
    print('\n'.join(problems))
    print(flow[flow.find('Audit Trail'):][:3000])
    sys.exit(1)
PY
    }
    check audit-trail audit_trail_read &&
        pass "the report's audit trail tells the window moved and the set point deleted with its renumbering, beside the sign-off rows"
fi

# ---------------------------------------------------------------------------
# Edit > Undo after set point 2 was deleted above brings it back: the report
# prints three set points again, its audit trail tells the deletion and then
# the set points as before, and the sign-off rows keep their signature and
# date lines beside the thermocouple type the page names. Then the survey
# with probe 3 failed, saved twice into a folder of its own (File > Save As
# and a copy), and Tools > New SPC Analysis over that folder (its Maximum
# Temperature, the limits proposed), File > Print to PDF: each probe's
# maximum, minimum and mean are the highest reading of its survey, probe 3's
# the highest before it failed (numpy over the trace), none the logger's
# over-range value.
if [ $SOUND = 0 ]; then
    focus "$main_window"
    keys ctrl+z
    wait_idle
    touch "$work/undone"
    pdfdlg=$(menu_dialog '^Print to PDF$' f n)
    focus "$pdfdlg"
    keys Return
    if replace=$(wait_window "$MESSAGE_TITLE" 10); then
        focus "$replace"
        keys y
    fi
    wait_gone '^Print to PDF$' || fail "Print to PDF stayed open after Edit > Undo"
    pdf=""
    deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ] && [ -z "$pdf" ]; do
        pdf=$(find "$work/home" "$OUT" -name '*.pdf' -newer "$work/undone" 2>/dev/null | head -n 1)
        sleep 0.2
    done
    [ -n "$pdf" ] && wait_file "$pdf" 60 || fail "Print to PDF after Edit > Undo wrote no report"
    pdftotext "$pdf" "$OUT/undone.txt"
    pdftotext -layout "$pdf" "$OUT/undone-layout.txt"
    undone_read() {
        "$PYTHON" - "$OUT/undone.txt" "$OUT/undone-layout.txt" <<'PY'
import re, sys
flow = ' '.join(open(sys.argv[1], encoding='utf-8').read().split())
lines = open(sys.argv[2], encoding='utf-8').read().splitlines()
problems = []
if not re.search(r'Set point 3: ', flow):
    problems.append('set point 3 is not printed again after Edit > Undo')
trail = flow[flow.find('Audit Trail'):]
deleted = trail.find('Set point 2 (600.0')
again = trail.rfind('Furnace survey worked out again: set points')
if deleted < 0 or again < deleted:
    problems.append('the audit trail does not tell the set points put back after the deletion')
elif '600.0' not in trail[again:][trail[again:].find(' now '):][:200]:
    problems.append('the audit trail does not say set point 600 °C is back: ' + trail[again:again + 300])
rows = [l for l in lines if 'Signature:' in l and 'Date:' in l]
if len(rows) < 2:
    problems.append(f'{len(rows)} sign-off rows with a signature and a date line, not 2')
types = [l for l in lines if 'Thermocouple type' in l]
if not types or not re.search(r'Thermocouple type\s+\S', types[0]):
    problems.append(f'the thermocouple type is printed as {types}')
if problems:
    print('\n'.join(problems))
    print(trail[:3000])
    sys.exit(1)
PY
    }
    check undo-set-point undone_read &&
        pass "Edit > Undo brings the deleted set point back, the audit trail tells it, the sign-off keeps its signature and date lines and the type is named"

    mkdir -p "$OUT/spc"
    chooser=$(menu_dialog '^Save Run$' f a)
    focus "$chooser"
    keys ctrl+a
    type_text "$OUT/spc/Survey.vek"
    keys Return
    wait_gone '^Save Run$' || fail "the save chooser stayed open"
    wait_file "$OUT/spc/Survey.vek" || fail "File > Save As wrote no run"
    wait_idle
    cp "$OUT/spc/Survey.vek" "$OUT/spc/Survey again.vek"
    # The wizard's run page: the folder, Search, then Next twice (the
    # furnace's Maximum Temperature), Finish.
    spc=$(menu_dialog '^SPC Wizard' t s)
    click_in "$spc" 264 122
    keys ctrl+a
    type_text "$OUT/spc"
    click_in "$spc" 55 273
    wait_idle "$spc"
    for _ in 1 2; do
        click_in "$spc" 282 569
        wait_idle "$spc"
    done
    timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-spc-limits.png" 2>/dev/null || true
    focus "$spc"
    keys Return
    wait_gone '^SPC Wizard' 60 || fail "the SPC wizard stayed open after Finish"
    wait_idle
    timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-spc.png" 2>/dev/null || true
    touch "$work/charted"
    pdfdlg=$(menu_dialog '^Print to PDF$' f n)
    focus "$pdfdlg"
    keys Return
    wait_gone '^Print to PDF$' || fail "Print to PDF of the SPC stayed open"
    pdf=""
    deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ] && [ -z "$pdf" ]; do
        pdf=$(find "$work/home" "$OUT" -name 'Trend*.pdf' -newer "$work/charted" 2>/dev/null | head -n 1)
        sleep 0.2
    done
    [ -n "$pdf" ] && wait_file "$pdf" 60 || fail "Print to PDF of the SPC wrote no report"
    pdftotext -layout "$pdf" "$OUT/spc.txt"
    spc_read() {
        "$PYTHON" - "$OUT/trace.txt" "$OUT/plateaus.txt" "$OUT/spc.txt" <<'PY'
import re, sys
import numpy as np
trace, plateaus, report = sys.argv[1:4]
readings = np.array([[float(v) for v in line.split()] for line in open(trace) if not line.startswith('#')])
failed_at = int([line.split() for line in open(plateaus)][-1][1])
failed_from = failed_at // 10
text = open(report, encoding='utf-8').read()
problems = []
rows = {int(m.group(1)): [float(v) for v in m.group(2).split()[:4]]
        for m in re.finditer(r'^\s*#(\d+) \(°C\)\s+(.*)$', text, re.M)}
if sorted(rows) != list(range(1, 9)):
    problems.append(f'the SPC lists probes {sorted(rows)}, not 1 to 8')
for probe, (highest, lowest, mean, deviation) in sorted(rows.items()):
    column = readings[:, probe - 1]
    expected = column[:failed_from].max() if probe == 3 else column.max()
    for name, value in (('maximum', highest), ('minimum', lowest), ('mean', mean)):
        if abs(value - expected) > 0.051:
            problems.append(f'probe {probe}: {name} {value}, the readings give {expected:.1f}')
    if deviation != 0:
        problems.append(f'probe {probe}: standard deviation {deviation} over two equal runs')
if "Survey again" not in text:
    problems.append('the SPC does not list the failed survey')
if problems:
    print('\n'.join(problems))
    print(text[:4000])
    sys.exit(1)
PY
    }
    check spc-failed-probe spc_read &&
        pass "SPC over the failed-probe survey: every probe's maximum agrees with numpy, probe 3's the highest reading before it failed"
fi

# ---------------------------------------------------------------------------
# After a restart on what the session left in its settings: File > Exit (the
# runs left unsaved), the settings the program wrote kept, with a furnace
# engineer's survey rules besides (a minimum survey time of 1,000 s,
# stabilised by temperature; the sound survey leaves °F behind, after its
# survey corrected by the thermocouple correction file); the program
# started again on them, Sample Oven Run
# opened, Logger > Download Logger, Cancel on the process file question,
# every run read; "Run 1" chosen by its tab and closed with Ctrl+W (No): the
# program goes on, and then closes the rest and ends by itself.
restart_download_runs() {   # the number of runs read, on stdout
    local question page title last="" deadline
    menu l d
    question=$(wait_window '^Process file$' 30) || fail "Download Logger after the restart asked for no process file"
    focus "$question"
    keys Escape
    wait_gone '^Process file$' 10 || fail "the process file question after the restart stayed open"
    deadline=$((SECONDS + 120))
    while [ $SECONDS -lt $deadline ]; do
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the download after the restart"
        page=$(xdotool search --onlyvisible --name '^Run [0-9]+ of [0-9]+$' 2>/dev/null | head -n 1 || true)
        if [ -n "$page" ]; then
            title=$(xdotool getwindowname "$page" 2>/dev/null || true)
            last=$title
            if [[ $title =~ ^Run\ ([0-9]+)\ of\ ([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ]; then
                sleep 1
                focus "$page" && keys Return
                wait_gone "^$title\$" 5 && break
            fi
        fi
        sleep 0.3
    done
    wait_gone '^Run [0-9]+ of [0-9]+$' 5 || fail "the last page of the download after the restart stayed open"
    [[ $last =~ ^Run\ [0-9]+\ of\ ([0-9]+)$ ]] || fail "Download Logger after the restart downloaded nothing"
    echo "${BASH_REMATCH[1]}"
}
exit_answering_no || fail "the program did not end before the restart"
"$PYTHON" - "$PROGRAM_DIR/Vantrel.ini" "$SOUND" <<'PY'
import re, sys
path, sound = sys.argv[1], sys.argv[2] == '1'
text = open(path, encoding='utf-8', errors='surrogateescape').read()
units = re.search(r'^\[UNITS\]$(.*?)(^\[|\Z)', text, re.M | re.S)
if sound and (units is None or not re.search(r'^Temperature=1$', units.group(1), re.M)):
    sys.exit(f'the session switched to °F, and its settings do not say so: {path}')
wanted = {'MinimumSurveyTime': '1000000', 'FurnaceSurveyingStabilizeByTime': '0'}
if not re.search(r'^\[FURNACE_SURVEYING\]$', text, re.M):
    text = text.rstrip('\n') + '\n[FURNACE_SURVEYING]\n'
section = re.search(r'^\[FURNACE_SURVEYING\]$', text, re.M)
for key, value in wanted.items():
    line = f'{key}={value}'
    if re.search(rf'^{key}=.*$', text, re.M):
        text = re.sub(rf'^{key}=.*$', line, text, flags=re.M)
    else:
        at = section.end()
        text = text[:at] + '\n' + line + text[at:]
open(path, 'w', encoding='utf-8', errors='surrogateescape').write(text)
PY
# Kept beside the screenshots: the settings the restart read.
cp "$PROGRAM_DIR/Vantrel.ini" "$ARTIFACTS/$JOURNEY-restart-settings.ini"
start_program
wait_idle
# The program opens the run it last had again (the saved survey), or none.
RESTART_SAMPLE_TAB_X=68
wait_tab 68 5 && RESTART_SAMPLE_TAB_X=168
RESTART_FIRST_RUN_TAB_X=$((RESTART_SAMPLE_TAB_X + 100))
open_run "$SAMPLES/Sample Oven Run.vek"
wait_tab $RESTART_SAMPLE_TAB_X || fail "Sample Oven Run did not come up after the restart"
downloaded=$(restart_download_runs)
wait_idle
select_tab $RESTART_FIRST_RUN_TAB_X
focus "$main_window"
keys ctrl+w
closing=$(wait_window '^Close - Kalvix$' 10) || fail "Ctrl+W on Run 1 after the restart asked nothing"
focus "$closing"
keys n
wait_gone '^Close - Kalvix$' 10 || fail "the save question of Run 1 after the restart stayed open"
wait_idle
kill -0 "$program_pid" 2>/dev/null || fail "the program ended when Ctrl+W closed Run 1 after the restart"
exit_answering_no || fail "the program did not end after Run 1 of $downloaded was closed after the restart"
pass "after a restart on the session's settings, Run 1 of $downloaded downloaded without a process file closes with Ctrl+W and the program goes on"

# A program that ends on a fault of its own (here a SIGSEGV sent to it)
# leaves what it was doing in Kalvix-crash.txt in the folder of its own files
# (the program folder of a build), and still ends as the signal ends it.
if [ $SOUND = 0 ]; then
    crash_report="$PROGRAM_DIR/Kalvix-crash.txt"
    rm -f "$crash_report"
    start_program
    wait_idle
    kill -SEGV "$program_pid"
    status=0
    wait "$program_pid" 2>/dev/null || status=$?
    program_pid=""
    [ "$status" = 139 ] || fail "the program sent SIGSEGV ended with status $status, not as the signal ends it"
    wait_file "$crash_report" 10 || fail "the program that ended on SIGSEGV left no $crash_report"
    grep -q '^Kalvix ended on signal 11 (SIGSEGV)' "$crash_report" && grep -q '^backtrace:$' "$crash_report" &&
        grep -q "r-xp .*/Kalvix\$" "$crash_report" && grep -q '^end of report$' "$crash_report" ||
        fail "the crash report does not name the signal, the stack and the program's memory map: $(head -c 600 "$crash_report")"
    pass "a program ended by SIGSEGV leaves its crash report (signal, stack, memory map) beside its settings"
fi

# ---------------------------------------------------------------------------
# The survey's own measure charted: the program started again, Tools > New
# SPC Analysis over the folder of the failed-probe survey saved twice above,
# on the result page two steps down the list from Maximum Temperature (past
# Minimum Temperature) to Survey Maximum Spread, the limits proposed, Finish,
# File > Print to PDF: one line a set point (400.0, 600.0 and 800.0 °C), no
# probe line, each set point's spread the one the survey report printed
# (which the readings' numpy figures hold above), probe 3's failure left out.
survey_measure_spc() {
    start_program
    wait_idle
    spc=$(menu_dialog '^SPC Wizard' t s)
    click_in "$spc" 264 122
    keys ctrl+a
    type_text "$OUT/spc"
    click_in "$spc" 55 273
    wait_idle "$spc"
    click_in "$spc" 282 569
    wait_idle "$spc"
    focus "$spc"
    keys Down Down
    wait_idle "$spc"
    click_in "$spc" 282 569
    wait_idle "$spc"
    timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-survey-spc-limits.png" 2>/dev/null || true
    focus "$spc"
    keys Return
    wait_gone '^SPC Wizard' 60 || fail "the SPC wizard of the survey's spread stayed open after Finish"
    wait_idle
    timeout 20 import -display "$display" -window root "$ARTIFACTS/$JOURNEY-survey-spc.png" 2>/dev/null || true
    touch "$work/survey-charted"
    pdfdlg=$(menu_dialog '^Print to PDF$' f n)
    focus "$pdfdlg"
    keys Return
    if replace=$(wait_window "$MESSAGE_TITLE" 10); then
        focus "$replace"
        keys y
    fi
    wait_gone '^Print to PDF$' || fail "Print to PDF of the survey's SPC stayed open"
    pdf=""
    deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ] && [ -z "$pdf" ]; do
        pdf=$(find "$work/home" "$OUT" -name 'Trend*.pdf' -newer "$work/survey-charted" 2>/dev/null | head -n 1)
        sleep 0.2
    done
    [ -n "$pdf" ] && wait_file "$pdf" 60 || fail "Print to PDF of the survey's SPC wrote no report"
    pdftotext -layout "$pdf" "$OUT/survey-spc.txt"
    survey_spc_read() {
        "$PYTHON" - "$OUT/report.txt" "$OUT/survey-spc.txt" <<'PY'
import re, sys
report, charted = sys.argv[1:3]
spreads, current = {}, None
for line in open(report, encoding='utf-8'):
    m = re.match(r'\s*Set point (\d+): ', line)
    if m:
        current = int(m.group(1))
    m = re.match(r'\s*Max\. spread \(°C\)\s+(\d+\.\d)', line)
    if m and current is not None:
        spreads.setdefault(current, float(m.group(1)))
text = open(charted, encoding='utf-8').read()
problems = []
rows = {float(m.group(1)): [float(v) for v in m.group(2).split()[:3]]
        for m in re.finditer(r'^\s*(\d+\.\d) °C\s+(-?\d+\.\d+\s+-?\d+\.\d+\s+-?\d+\.\d+)', text, re.M)}
if sorted(rows) != [400.0, 600.0, 800.0]:
    problems.append(f'the SPC lists set points {sorted(rows)}, not 400, 600 and 800 °C')
if re.search(r'^\s*#\d \(°C\)', text, re.M):
    problems.append('the SPC of a survey measure lists probes')
for n, sp in enumerate(sorted(rows), 1):
    highest, lowest, mean = rows[sp]
    if n not in spreads:
        problems.append(f'the survey report printed no spread of set point {n}')
        continue
    for name, value in (('maximum', highest), ('minimum', lowest), ('mean', mean)):
        if abs(value - spreads[n]) > 0.051:
            problems.append(f'{sp} °C: {name} spread {value}, the survey printed {spreads[n]}')
if problems:
    print('\n'.join(problems))
    print(text[:4000])
    sys.exit(1)
PY
    }
    check spc-survey-spread survey_spc_read &&
        pass "SPC of the survey's maximum spread: one line a set point, each the spread the survey printed, probe 3's failure left out"
    exit_answering_no || fail "the program did not end after the survey's SPC"
}
if [ $SOUND = 0 ]; then
    survey_measure_spc
fi
