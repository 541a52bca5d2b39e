#!/usr/bin/env bash
# A food-safety engineer and a paint-line engineer, on a copy of the program
# folder with an empty home under a virtual X display, driven with the
# keyboard and the mouse.
# Food: in a food installation a retort trace of three probes (2,100 s at
# 10 s: come-up to 121 °C, a 900 s hold at 121.5, 120.8 and 119.6 °C lagging
# 60 s apart, cooling) is imported from a text file with File > Import >
# Data File; its F0, decimal reductions and running F0 (the F0 Data page's
# export) agree with the values computed here from the same readings; "F0
# below" 16 min set on the F0 settings page flags the probes below it and
# no other; the printed report's pages hold the set's Tref, z and D beside
# its F0 values, and the alarms; its graph's key names each probe once; the
# F0 report (File > Print Setup) prints the running F0 chart with the set's
# Tref, z and D, and its lethality table marks the set used.
# SPC: Tools > New SPC Analysis over two retort loads proposes F0 limits
# and gives each probe's and the overall Cp, Cpk, Pp and Ppk (its results
# grid exported, its report printed) as numpy works them out from the runs.
# Paint line: in an oven installation a cure run of three probes (3,600 s,
# holds at 190, 182 and 175 °C) is imported the same way; its bake-chart
# times above each level, the level means over the probes that reach the
# level (with how many reach it, its own numeric columns in the export) and
# the cure verdict agree in the export (pandas) and the printed report with
# the values computed here.
# The cure rule: the Bake Chart Data page names on screen the rule of its
# cure-window verdicts, the cumulative time at each level, and a dip in a
# hold is counted by it.
# Coldest point: back in the food installation, Edit > Virtual Probes makes
# the lowest of the retort's probes at each reading a probe of its own; its
# F0 in the F0 page's export and in print agrees with numpy, after a save and
# reopen too.
#   tests/journeys/food_paint.sh [BUILD_DIR]
JOURNEY=food_paint
BUILD_DIR=${1:-build}
cd "$(dirname "$0")/../.."
source tests/journeys/journey_lib.sh

# The program ended between the two engineers (its runs are not kept).
end_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

# The analysis view's page tabs along the bottom of the window.
analysis_page() {
    xdotool mousemove "$1" 829 click 1
    wait_idle
}

# The two runs as text files, each reading written with two decimals.
"$PYTHON" - "$OUT" <<'PY'
import sys
out = sys.argv[1]
def retort(p, t):
    u = t - 60 * p
    hold = (121.5, 120.8, 119.6)[p]
    if u <= 0: return 20.0
    if u < 600: return 20.0 + (hold - 20.0) * u / 600.0
    if u <= 1500: return hold
    return max(30.0, hold - (hold - 30.0) * (u - 1500) / 480.0)
def cure(p, t):
    u = t - 50 * p
    hold = (190.0, 182.0, 175.0)[p]
    if u <= 0: return 25.0
    if u < 900: return 25.0 + (hold - 25.0) * u / 900.0
    if u <= 2700: return hold
    return max(40.0, hold - (hold - 40.0) * (u - 2700) / 800.0)
head = ("#interval = 00:00:10\r\n#list separator = 59\r\n#decimal separator = 46\r\n"
        "#time length format = hh:mm:ss\r\n#temperature unit = C\r\n#number of enabled probes = 3\r\n")
for name, title, trace, samples, labels in (
        ("retort.txt", "Retort validation", retort, 211, "#1 = Retort\r\n#2 = Can A\r\n#3 = Can B\r\n"),
        ("cure.txt", "Cure oven", cure, 361, "")):
    with open(f"{out}/{name}", "w", newline="") as f:
        f.write(f"#title = {title}\r\n" + head + labels)
        for i in range(samples):
            f.write(";".join("%.2f" % trace(p, 10 * i) for p in range(3)) + "\r\n")
PY

# The area under each probe's curve above the base the report prints with
# it, by hand: each interval by the trapezoid rule, an interval that crosses
# the base by its part above it (the crossing interpolated), a probe never
# above it 0.
area_checks() {
    "$PYTHON" - "$1" "$2" <<'PY'
import re, sys
readings = [[float(v) for v in line.split(";")] for line in open(sys.argv[1]) if not line.startswith("#")]
report = open(sys.argv[2], encoding="utf-8").read().splitlines()
at = next(i for i, l in enumerate(report) if "Area Under Curve" in l)
base = float(re.search(r"above (-?\d+\.\d) °C", "\n".join(report[at:at + 12])).group(1))
def area(p):
    total = 0.0
    for i in range(1, len(readings)):
        a, b = readings[i - 1][p] - base, readings[i][p] - base
        if a >= 0 and b >= 0:
            total += 10.0 * (a + b) / 2.0
        elif a > 0 or b > 0:
            high, low = max(a, b), min(a, b)
            total += 10.0 * high / (high - low) * high / 2.0
    return total
for p in range(len(readings[0])):
    line = next(l for l in report[at:] if re.match(rf"\s*#{p + 1} \(°C\)", l))
    printed = float(re.findall(r"-?\d+\.\d\d", line)[-1])
    assert abs(printed - area(p)) <= 0.01, f"#{p + 1}: area {printed} above {base}, by hand {area(p):.2f}"
PY
}

# --- The food-safety engineer: a food installation.
set_product_family 6
start_program
import_data_file "$OUT/retort.txt"

# "F0 below" 16 min on the F0 settings page (the F0 value page's settings
# button): ticked, which takes every probe, and the limit typed.
analysis_page 68
xdotool mousemove 20 565 click 1
settings=$(wait_window '^Analysis Settings$' 20) || fail "the F0 settings did not open"
wait_idle "$settings" || fail "the F0 settings closed at once"
# --- F1 on the F0 settings page: the help's page of F0 and the food
# processes.
f1_help "$settings" 'F0, lethality and food processes' "the F0 settings"
pass "F1 on the F0 settings page opens the help's page of F0"
click_in "$settings" 41 532
click_in "$settings" 276 532
type_text 16
keys Return
wait_idle
click_in "$settings" 251 759
wait_gone '^Analysis Settings$' || fail "the F0 settings stayed open"
wait_idle

# The running F0 of every probe: the F0 Data page's export.
analysis_page 133
rm -f "$OUT/Retort validation.csv"
export_page_results
wait_file "$OUT/Retort validation.csv" || fail "the F0 Data export wrote no file"
mv "$OUT/Retort validation.csv" "$OUT/f0-data.csv"
print_pdf "Retort validation" >"$OUT/retort.txt.pdf.txt"
# The F0 report, chosen in File > Print Setup's report kinds, printed from
# the F0 Data page.
mv "$OUT/Retort validation.pdf" "$OUT/standard.pdf"
setup=$(menu_dialog '^Print Settings$' f u)
click_in "$setup" 39 247
click_in "$setup" 188 838
wait_gone '^Print Settings$' || fail "Print Settings stayed open"
print_pdf "Retort validation" >/dev/null
mv "$OUT/Retort validation.pdf" "$OUT/f0-report.pdf"
mv "$OUT/standard.pdf" "$OUT/Retort validation.pdf"

retort_checks() {
    "$PYTHON" - "$OUT" <<'PY'
import re, subprocess, sys
import pandas as pd
out = sys.argv[1]
# The readings as the file gives them, and F0 by hand: the lethal rate
# 10^((T - 121.1)/10) integrated by the trapezoid rule (each interval the
# mean of its two ends), D 0.21 min (12.6 s) for the decimal reductions.
rows = [line for line in open(f"{out}/retort.txt") if not line.startswith("#")]
readings = [[float(v) for v in line.split(";")] for line in rows]
tref, z, d = 121.1, 10.0, 12.6
running = []
for p in range(3):
    rates = [10 ** ((r[p] - tref) / z) for r in readings]
    f = [0.0]
    for i in range(1, len(rates)):
        f.append(f[-1] + 10.0 * (rates[i - 1] + rates[i]) / 2.0)
    running.append(f)
final = [round(f[-1] / 60.0, 2) for f in running]
reductions = [round(f[-1] / d, 2) for f in running]

# The F0 Data export: one row a sample, the running F0 and decimal
# reductions of each probe at that sample.
data = pd.read_csv(f"{out}/f0-data.csv", skiprows=2)
assert len(data) == len(readings), f"{len(data)} rows exported for {len(readings)} readings"
for p, name in enumerate(("#1 Retort", "#2 Can A", "#3 Can B")):
    exported = pd.to_numeric(data[f"{name} F0 (min)"], errors="coerce")
    expected = pd.Series([v / 60.0 for v in running[p]])
    worst = (exported - expected).abs().max()
    assert worst <= 0.006, f"{name}: the running F0 is off by up to {worst:.3f} min"
    at900 = exported[pd.to_numeric(data.iloc[:, 0], errors="coerce") == 900.0].iloc[0]
    assert abs(at900 - running[p][90] / 60.0) <= 0.006, f"{name}: F0 at 900 s is {at900}, by hand {running[p][90] / 60.0:.2f}"
    drops = pd.to_numeric(data[f"{name} Decimal reductions"], errors="coerce")
    worst = (drops - pd.Series([v / d for v in running[p]])).abs().max()
    assert worst <= 0.006, f"{name}: the running decimal reductions are off by up to {worst:.3f}"

# The printed report, page by page: the page with the F0 grid names the
# set's Tref, z and D and holds each probe's F0 and decimal reductions.
pdf = f"{out}/Retort validation.pdf"
pages = int(re.search(r"Pages:\s+(\d+)", subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout).group(1))
texts = [subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), pdf, "-"], capture_output=True,
                        text=True).stdout for n in range(1, pages + 1)]
grid = [t for t in texts if "#1. F0 (121.10, z 10.00, D 00:12.60" in t]
assert grid, "no page names the F0 set's Tref, z and D"
for p, label in enumerate(("Retort", "Can A", "Can B")):
    line = next((l for l in grid[0].splitlines() if re.match(rf"\s*#{p + 1} \(°C\) {label}\b", l)), "")
    numbers = re.findall(r"-?\d+\.\d\d", line)
    assert numbers[:2] == ["%.2f" % final[p], "%.2f" % reductions[p]], \
        f"#{p + 1}: printed {numbers[:2]}, by hand {final[p]:.2f} and {reductions[p]:.2f}"
# A text file without a start date: the run is dated when the file was
# last written (not 1 January 1970), in the report's run details.
import datetime, os
written = datetime.datetime.fromtimestamp(os.path.getmtime(f"{out}/retort.txt"))
started = re.search(r"Started\s+(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)", texts[0])
assert started and started.group(1) == written.strftime("%d/%m/%y %H:%M:%S"), \
    f"the run started {started.group(1) if started else None}, the file was written {written}"
# The printed graph's key names each probe once (one key drawn, not a
# second under it).
words = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", pdf, "-"], capture_output=True, text=True).stdout
for p in range(3):
    count = words.count(f">#{p + 1}<")
    assert count == 1, f"the first page names #{p + 1} {count} times"
# The F0 report: its first page holds the running F0 of the set used (the F0
# Data page's chart, in minutes, with the "F0 below" limit), the set's
# reference temperature, z and D; the lethality table marks the set used
# among every set with its own Tref, z and D.
report = f"{out}/f0-report.pdf"
pages = int(re.search(r"Pages:\s+(\d+)", subprocess.run(["pdfinfo", report], capture_output=True, text=True).stdout).group(1))
texts = [subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), report, "-"], capture_output=True,
                        text=True).stdout for n in range(1, pages + 1)]
first = texts[0]
for wanted in ("F0 (min)", "F0 limit 16.00 min", "Reference temperature", "121.1 °C", "10.0 °C", "12.60"):
    assert wanted in first, f"the F0 report's first page lacks {wanted!r}"
table = "\n".join(texts)
used = [l for l in table.splitlines() if "(used in this report)" in l]
assert len(used) == 1 and re.search(r"F0 \(used in this report\)\s+121\.1\s+10\.0\s+12\.60", used[0]), \
    f"the lethality table's set used: {used}"
assert re.search(r"Pasteurisation\s+63\.0\s+5\.5\s+72\.00", table), "the lethality table lacks the second set"
# The running F0 drawn: the chart above the run details holds each probe's
# colour, red, green and blue, as the screen draws them.
picture = subprocess.run(["pdftoppm", "-r", "50", "-f", "1", "-l", "1", report], capture_output=True).stdout
# A binary PPM: "P6", width, height, 255, then the RGB bytes.
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", picture)
width, height = int(header.group(1)), int(header.group(2))
pixels = picture[header.end():]
rows = [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]
chart = [px for row in rows[: len(rows) // 2] for px in row]
for name, test in (("red", lambda r, g, b: r > 180 and g < 80 and b < 80), ("green", lambda r, g, b: g > 150 and r < 80 and b < 80),
                   ("blue", lambda r, g, b: b > 180 and r < 80 and g < 80)):
    assert sum(1 for px in chart if test(*px)) > 20, f"the F0 report's chart draws no {name} running F0"
# "F0 below" 16: an alarm for each probe below it, none for the others.
whole = "\n".join(texts)
for p in range(3):
    flagged = re.search(rf"#{p + 1}\s+#1: F0 \(minutes\) below limit \({final[p]:.2f} below 16\.00\)", whole)
    assert bool(flagged) == (final[p] < 16.0), f"#{p + 1} at {final[p]:.2f} min: flagged {bool(flagged)}"
PY
}
retort_checks || fail "the retort's F0 differs from the hand calculation"
area_checks "$OUT/retort.txt" "$OUT/retort.txt.pdf.txt" || fail "the retort's printed areas differ from the hand calculation"
pass "the retort's F0, running F0, decimal reductions, \"F0 below\" and areas agree with the hand calculation; the report's F0 page names Tref, z and D; the F0 report prints the running F0 and marks the set used"

# --- The report kind and the graph from start to start. The F0 report
# chosen in Print Setup above is kept when the program ends by its own
# close and starts again: the settings hold it, the next start's Print
# Setup shows it, and its OK keeps it. The main graph keeps its height
# when the run is saved, closed and opened again, and after the F0 Data
# tab its key still names the probes.
# The main graph's plot area in a column near its right end, on a
# screenshot: how many of its pixels have the plot's colour (the colour
# most frequent there, gridlines aside), and the key box's coloured pixels.
graph_measure() {
    import -display "$display" -window root -depth 8 ppm:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
pixels = parts[4]
at = lambda x, y: tuple(pixels[3 * (y * w + x):3 * (y * w + x) + 3])
column = [at(1150, y) for y in range(60, 520)]
plot = max(set(column), key=column.count)
# The key box right of the plot: the probes red, green and blue.
key = [at(x, y) for x in range(1170, 1278) for y in range(100, 260)]
coloured = sum(1 for r, g, b in key if max(r, g, b) - min(r, g, b) > 80)
print(column.count(plot), coloured)'
}
exit_answering_no || fail "the program did not end by its own close"
grep -qx 'ReportType=8' "$PROGRAM_DIR/Vantrel.ini" || fail "the settings do not hold the F0 report: $(grep ReportType "$PROGRAM_DIR/Vantrel.ini")"
start_program
import_data_file "$OUT/retort.txt"
read -r plot_before key_before < <(graph_measure)
# A cooling check: a "Below 40 °C" level on the Time At page's settings,
# its Above/Below drop-down opened by a click and set with the keys. Each
# probe starts below 40 °C (the cold start) and is reached when it comes
# back below after the hold: its time reached and its time below (the cold
# start's samples too) against the readings, in the page's export.
analysis_page 376
xdotool mousemove 20 565 click 1
settings=$(wait_window '^Analysis Settings$' 20) || fail "the time-at settings did not open"
wait_idle "$settings" || fail "the time-at settings closed at once"
click_in "$settings" 71 371
click_in "$settings" 118 273
type_text 40
keys Tab
wait_idle
click_in "$settings" 216 273
keys Down Return
wait_idle
click_in "$settings" 361 644
wait_gone '^Analysis Settings$' || fail "the time-at settings stayed open"
wait_idle
cooling_checks() {
    "$PYTHON" - "$OUT" "$1" <<'PY'
import sys
import pandas as pd
out, name = sys.argv[1], sys.argv[2]
rows = [line for line in open(f"{out}/retort.txt") if not line.startswith("#")]
readings = [[float(v) for v in line.split(";")] for line in rows]
table = pd.read_csv(f"{out}/{name}")
below, reached = table.columns[1], table.columns[2]
assert "below 40.0" in below and "reached 40.0" in reached, f"columns {list(table.columns)}"
for p in range(3):
    trace = [r[p] for r in readings]
    assert trace[0] < 40.0, "the fixture's probes start below 40 °C"
    above = next(i for i, v in enumerate(trace) if v >= 40.0)
    back = next(i for i in range(above, len(trace)) if trace[i] < 40.0)
    want = (10.0 * sum(1 for v in trace if v < 40.0), 10.0 * back)
    got = (float(table[below][p]), float(table[reached][p]))
    assert got == want, f"#{p + 1}: below 40 °C {got[0]} s, reached {got[1]} s; by hand {want}"
PY
}
rm -f "$OUT/Retort validation.csv"
export_page_results
wait_file "$OUT/Retort validation.csv" || fail "the Time At export wrote no file"
mv "$OUT/Retort validation.csv" "$OUT/cooling.csv"
cooling_checks cooling.csv || fail "the cooling level's times differ from the readings"
setup=$(menu_dialog '^Print Settings$' f u)
focus "$setup"
keys Return
wait_gone '^Print Settings$' || fail "Print Settings stayed open after its OK"
chooser=$(menu_dialog '^Save Run$' f a)
focus "$chooser"
keys ctrl+a
type_text "$OUT/Retort.vek"
keys Return
wait_gone '^Save Run$' || fail "the save chooser stayed open"
wait_file "$OUT/Retort.vek" || fail "File > Save As wrote no run"
menu f c
wait_idle
open_run "$OUT/Retort.vek"
wait_tab 58 || fail "the saved retort run did not come up"
read -r plot_after key_after < <(graph_measure)
# The reopened run keeps the cooling level and its times (the Time At page
# was the one shown).
rm -f "$OUT/Retort.csv" "$OUT/Retort validation.csv"
analysis_page 376
export_page_results
wait_file "$OUT/Retort.csv" 10 || wait_file "$OUT/Retort validation.csv" 10 ||
    fail "the reopened run's Time At export wrote no file"
for name in "Retort.csv" "Retort validation.csv"; do
    [ -f "$OUT/$name" ] && mv "$OUT/$name" "$OUT/cooling-reopened.csv"
done
cooling_checks cooling-reopened.csv || fail "the reopened run's cooling level differs from the readings"
analysis_page 133
read -r plot_f0 key_f0 < <(graph_measure)
[ "$plot_before" -gt 150 ] && [ "$plot_after" -ge $((plot_before * 9 / 10)) ] ||
    fail "the main graph's plot is $plot_after px high after the reopen ($plot_before px before)"
[ "$key_before" -gt 10 ] && [ "$key_f0" -ge $((key_before / 2)) ] ||
    fail "the main graph's key lost its probes on the F0 Data tab ($key_f0 coloured pixels, $key_before before)"
exit_answering_no || fail "the program did not end by its own close"
grep -qx 'ReportType=8' "$PROGRAM_DIR/Vantrel.ini" ||
    fail "Print Setup's OK after a restart left the report kind at $(grep '^ReportType' "$PROGRAM_DIR/Vantrel.ini")"
pass "the F0 report chosen in Print Setup is kept from start to start; a cooling level below 40 °C is reached on the way down, after a reopen too; the main graph keeps its height over a save and reopen, and its key on the F0 Data tab"

# --- SPC over two retort loads: the food-safety engineer follows F0 over the
# runs of a folder with Tools > New SPC Analysis. The wizard proposes its
# limits from the earlier run (the mean of its probes' F0 in whole minutes,
# 20 % either side); the SPC results grid (File > Export > Results, "The
# results grid") holds each probe's statistics and Cp, Cpk, Pp and Ppk and
# the overall ones as numpy works them out from the readings; the printed
# SPC report holds the limits, and its verdict says what the rows say.
"$PYTHON" - "$OUT" <<'PY'
import sys
out = sys.argv[1]
def retort(holds):
    def trace(p, t):
        u = t - 60 * p
        if u <= 0: return 20.0
        if u < 600: return 20.0 + (holds[p] - 20.0) * u / 600.0
        if u <= 1500: return holds[p]
        return max(30.0, holds[p] - (holds[p] - 30.0) * (u - 1500) / 480.0)
    return trace
head = ("#interval = 00:00:10\r\n#list separator = 59\r\n#decimal separator = 46\r\n"
        "#time length format = hh:mm:ss\r\n#temperature unit = C\r\n#number of enabled probes = 3\r\n")
for name, holds in (("load-1", (121.5, 120.8, 119.6)), ("load-2", (121.9, 121.2, 120.4))):
    trace = retort(holds)
    with open(f"{out}/{name}.txt", "w", newline="") as f:
        f.write(f"#title = Retort {name}\r\n" + head)
        for i in range(211):
            f.write(";".join("%.2f" % trace(p, 10 * i) for p in range(3)) + "\r\n")
PY
# Undated text files: each run is dated when its file was written.
touch -d "2026-11-02 08:00" "$OUT/load-1.txt"
touch -d "2026-11-03 09:30" "$OUT/load-2.txt"
mkdir -p "$OUT/spc"
start_program
for load in load-1 load-2; do
    import_data_file "$OUT/$load.txt"
    chooser=$(menu_dialog '^Save Run$' f a)
    focus "$chooser"
    keys ctrl+a
    type_text "$OUT/spc/$load.vek"
    keys Return
    wait_gone '^Save Run$' || fail "the save chooser stayed open on $load"
    wait_file "$OUT/spc/$load.vek" || fail "File > Save As wrote no $load.vek"
done
wizard=$(menu_dialog '^SPC Wizard : Choose the Runs$' t s)
# The folder typed and searched (both runs listed), Next.
click_in "$wizard" 255 122
keys ctrl+a
type_text "$OUT/spc"
click_in "$wizard" 55 273
click_in "$wizard" 281 569
wait_window '^SPC Wizard : Choose the Result to Follow$' >/dev/null || fail "the SPC wizard did not go on to the result"
wait_idle "$wizard"
# The result followed: F0, the list's last entry; Next.
click_in "$wizard" 245 116
keys End Return
wait_idle
click_in "$wizard" 281 569
wait_window '^SPC Wizard : Set the Limits$' 60 >/dev/null || fail "the SPC wizard did not go on to the limits"
wait_idle "$wizard"
# The limits as proposed: Finish.
click_in "$wizard" 443 569
wait_gone '^SPC Wizard' 120 || fail "the SPC wizard stayed open after Finish"
wait_idle
rm -f "$OUT/spc-grid.csv" "$OUT/spc-report.pdf"
exporter=$(menu_dialog '^Export the SPC results$' f e r)
click_in "$exporter" 18 51
click_in "$exporter" 18 185
click_in "$exporter" 116 215
keys ctrl+a
type_text "$OUT/spc-grid"
click_in "$exporter" 96 246
wait_gone '^Export the SPC results$' || fail "the SPC export stayed open"
wait_file "$OUT/spc-grid.csv" || fail "the SPC results grid export wrote no file"
pdfdlg=$(menu_dialog '^Print to PDF$' f n)
focus "$pdfdlg"
keys ctrl+a
type_text "$OUT"
keys Tab ctrl+a
type_text "spc-report"
keys Return
wait_gone '^Print to PDF$' || fail "Print to PDF stayed open"
wait_file "$OUT/spc-report.pdf" 60 || fail "Print to PDF wrote no SPC report"
spc_checks() {
    "$PYTHON" - "$OUT" <<'PY'
import re, subprocess, sys
import numpy as np
import pandas as pd
out = sys.argv[1]
# F0 of each probe of each run in minutes: the lethal rate 10^((T - 121.1)/10)
# by the trapezoid rule at 10 s; the runs in date order.
def f0(name):
    readings = np.loadtxt(f"{out}/{name}.txt", delimiter=";", comments="#")
    rates = 10.0 ** ((readings - 121.1) / 10.0)
    return 10.0 * (rates[1:] + rates[:-1]).sum(axis=0) / 2.0 / 60.0
values = np.array([f0("load-1"), f0("load-2")])
# The proposal from the earlier run: its probes' mean F0 rounded to whole
# minutes (halves away from zero), the limits twice 10 % either side.
mean = values[0].mean()
target = float(np.floor(abs(mean) + 0.5) * np.sign(mean))
upper, lower = 1.2 * target, 0.8 * target
report = subprocess.run(["pdftotext", "-layout", f"{out}/spc-report.pdf", "-"], capture_output=True, text=True).stdout
for name, value in (("Upper limit", upper), ("Target", target), ("Lower limit", lower)):
    shown = re.search(rf"{name} min\s+(-?\d+\.\d\d)", report)
    assert shown and abs(float(shown.group(1)) - value) <= 0.006, \
        f"the report's {name}: {shown.group(1) if shown else None}, by hand {value:.2f}"
grid = pd.read_csv(f"{out}/spc-grid.csv", comment="#").set_index("Probe")
# A column by the start of its name (the unit after it is the program's).
def near(row, start, value):
    column = next((c for c in grid.columns if c.startswith(start)), None)
    assert column is not None, f"no column {start!r} among {list(grid.columns)}"
    got = float(grid.loc[row, column])
    assert abs(got - value) <= 0.011, f"{row} {column}: exported {got}, by hand {value:.3f}"
failed = False
for p in range(3):
    row = f"#{p + 1} (°C)"
    series = values[:, p]
    sd = series.std(ddof=1)
    within = np.abs(np.diff(series)).mean() / 1.128
    m = series.mean()
    for column, value in (("Maximum", series.max()), ("Minimum", series.min()), ("Mean", m),
                          ("Standard deviation", sd),
                          ("Cp Per Probe", (upper - lower) / (6 * within)),
                          ("Cpk Per Probe", min(upper - m, m - lower) / (3 * within)),
                          ("Pp Per Probe", (upper - lower) / (6 * sd)),
                          ("Ppk Per Probe", min(upper - m, m - lower) / (3 * sd))):
        near(row, column, value)
    outside = bool(((series > upper) | (series < lower)).any())
    failed = failed or outside
    verdict = grid.loc[row, "Within specification"]
    assert (verdict == "Failed") == outside, f"{row}: {verdict}, its values {series} against {lower}..{upper}"
# Over the probes: each run a subgroup of three, sigma within the mean range
# over d2(3) = 1.693, the grand mean the mean of the run means, the overall
# sigma the sample deviation of all six values.
within = np.ptp(values, axis=1).mean() / 1.693
grand = values.mean(axis=1).mean()
overall = values.std(ddof=1)
for column, value in (("Cp Overall", (upper - lower) / (6 * within)),
                      ("Cpk Overall", min(upper - grand, grand - lower) / (3 * within)),
                      ("Pp Overall", (upper - lower) / (6 * overall)),
                      ("Ppk Overall", min(upper - grand, grand - lower) / (3 * overall))):
    near("#1 (°C)", column, value)
# The report's verdict, on its first line, is the rows' verdict.
verdict = report.splitlines()[0].split()[-1]
assert (verdict == "Failed") == failed, f"the report's verdict {verdict!r}, a row failed: {failed}"
PY
}
spc_checks || fail "the SPC over the two retort loads differs from the hand calculation"
exit_answering_no || fail "the program did not end by its own close"
pass "SPC over two retort loads: the proposed F0 limits, each probe's and the overall Cp, Cpk, Pp and Ppk and the verdicts agree with numpy"

# --- The paint-line engineer: an oven installation.
set_product_family 2
start_program
import_data_file "$OUT/cure.txt"
analysis_page 178
rm -f "$OUT/Cure oven.csv"
export_page_results header
wait_file "$OUT/Cure oven.csv" || fail "the bake chart export wrote no file"
print_pdf "Cure oven" >"$OUT/cure.pdf.txt"

cure_checks() {
    "$PYTHON" - "$OUT" <<'PY'
import re, sys
import pandas as pd
out = sys.argv[1]
rows = [line for line in open(f"{out}/cure.txt") if not line.startswith("#")]
readings = [[float(v) for v in line.split(";")] for line in rows]
# Time above a level by hand: the samples at or above it, 10 s each; a probe
# that never reaches the level has none and takes no part in its mean.
def above(p, level):
    n = sum(1 for r in readings if r[p] >= level)
    return 10.0 * n if n else None
# The export with its '#' header: the table read with comment='#', every
# column numbers; the curves' cure window verdicts on a '#' line after it.
numbers = pd.read_csv(f"{out}/Cure oven.csv", comment="#")
assert all(pd.api.types.is_numeric_dtype(numbers[c]) for c in numbers.columns), \
    f"columns of the bake chart export read as text: {dict(numbers.dtypes)}"
levels = pd.read_csv(f"{out}/Cure oven.csv", comment="#", dtype=str, keep_default_na=False)
assert len(levels) > 10, f"the export holds {len(levels)} levels"
report = open(f"{out}/cure.pdf.txt", encoding="utf-8").read().splitlines()
for _, row in levels.iterrows():
    level = float(row.iloc[0])
    expected = [above(p, level) for p in range(3)]
    for p in range(3):
        cell = str(row.iloc[p + 1]).strip()
        want = "n/a" if expected[p] is None else "%.2f" % expected[p]
        assert cell == want, f"{level} °C, #{p + 1}: exported {cell}, by hand {want}"
    reached = [t for t in expected if t is not None]
    # The export's mean, as the grid shows it: the mean over the probes that
    # reach the level (headed with the time unit), how many do and of how many,
    # each a number.
    exported = pd.to_numeric(pd.Series([row["Mean (s)"], row["Curves reaching"], row["Curves"]]), errors="coerce")
    assert exported.notna().all(), f"{level} °C: the exported mean is not numeric: {list(row)}"
    assert abs(exported[0] - sum(reached) / len(reached)) <= 0.006 and list(exported[1:]) == [len(reached), 3], \
        f"{level} °C: exported mean {list(exported)}, by hand {sum(reached) / len(reached):.2f} of {len(reached)} of 3"
    mean = "%.2f (%d of 3)" % (sum(reached) / len(reached), len(reached))
    printed = next((l for l in report if re.match(rf"\s*{level:.1f}\s", l)), "")
    assert printed.rstrip().endswith(mean), f"{level} °C: printed {printed.strip()!r}, the mean by hand {mean}"
# The cure verdict: every probe holds at least 175 °C for 1,800 s, inside the
# default cure window, so each passes and so does the run.
import csv
verdict = [row for row in csv.reader(open(f"{out}/Cure oven.csv", encoding="utf-8")) if row and row[0] == "#Cure window"]
assert verdict and verdict[0][1:4] == ["Pass"] * 3, f"exported verdict {verdict}"
line = next((l for l in report if l.strip().startswith("Cure window") and "Pass" in l), "")
assert line.split()[-4:] == ["Pass"] * 4, f"printed verdict {line.strip()!r}"
PY
}
cure_checks || fail "the cure run's bake chart differs from the hand calculation"
area_checks "$OUT/cure.txt" "$OUT/cure.pdf.txt" || fail "the cure run's printed areas differ from the hand calculation"
pass "the cure run's bake-chart times, level means, cure verdict and areas agree with the hand calculation in the export and the report"

# --- A cure run whose third probe never reaches the cure window (it holds
# 150 °C): that probe fails, and so does the mean, although the mean over the
# probes that reached each level alone would lie inside the window.
"$PYTHON" - "$OUT" <<'PY'
import sys
out = sys.argv[1]
def cure(p, t):
    u = t - 50 * p
    hold = (190.0, 182.0, 150.0)[p]
    if u <= 0: return 25.0
    if u < 900: return 25.0 + (hold - 25.0) * u / 900.0
    if u <= 2700: return hold
    return max(40.0, hold - (hold - 40.0) * (u - 2700) / 800.0)
head = ("#title = Cold corner\r\n#interval = 00:00:10\r\n#list separator = 59\r\n#decimal separator = 46\r\n"
        "#time length format = hh:mm:ss\r\n#temperature unit = C\r\n#number of enabled probes = 3\r\n")
with open(f"{out}/cold.txt", "w", newline="") as f:
    f.write(head)
    for i in range(361):
        f.write(";".join("%.2f" % cure(p, 10 * i) for p in range(3)) + "\r\n")
PY
import_data_file "$OUT/cold.txt"
analysis_page 178
rm -f "$OUT/Cold corner.csv"
export_page_results header
wait_file "$OUT/Cold corner.csv" || fail "the cold corner's bake chart export wrote no file"
print_pdf "Cold corner" >"$OUT/cold.pdf.txt"
"$PYTHON" - "$OUT" <<'PY' || fail "a probe that missed the cure window left the mean passing"
import csv, sys
out = sys.argv[1]
verdict = [row for row in csv.reader(open(f"{out}/Cold corner.csv", encoding="utf-8")) if row and row[0] == "#Cure window"]
assert verdict and verdict[0][1:5] == ["Pass", "Pass", "Fail", "Fail"], f"exported verdicts {verdict}"
report = open(f"{out}/cold.pdf.txt", encoding="utf-8").read().splitlines()
line = next((l for l in report if l.strip().startswith("Cure window") and "Fail" in l), "")
assert line.split()[-4:] == ["Pass", "Pass", "Fail", "Fail"], f"printed verdicts {line.strip()!r}"
PY
pass "a probe that never reaches the cure window fails it, and so does the run's mean, in the export and the report"

# --- The same bake chart exported without the '#' header: its table is
# numbers only, and after it, on '#' lines, the curves' verdicts, how they
# were judged (the whole time at or above each level) and the points of the
# cure window they were judged by, each time and level a number.
rm -f "$OUT/Cold corner.csv"
export_page_results
wait_file "$OUT/Cold corner.csv" || fail "the cold corner's bake chart export without the header wrote no file"
"$PYTHON" - "$OUT" <<'PY' || fail "the bake chart export without its header lost the verdicts or the window judged"
import csv, sys
import pandas as pd
out = sys.argv[1]
table = pd.read_csv(f"{out}/Cold corner.csv", comment="#")
assert all(pd.api.types.is_numeric_dtype(table[c]) for c in table.columns), f"text in the table: {dict(table.dtypes)}"
rows = list(csv.reader(open(f"{out}/Cold corner.csv", encoding="utf-8")))
verdict = [r for r in rows if r and r[0] == "#Cure window"]
assert verdict and verdict[0][1:5] == ["Pass", "Pass", "Fail", "Fail"], f"exported verdicts {verdict}"
assert any(r and r[0].startswith("#Judged on the whole time at or above each level") for r in rows), "no rule line"
points = [r for r in rows if r and r[0] == "#Cure window point"]
assert len(points) >= 3, f"the window judged has {len(points)} points"
for r in points:
    float(r[2]), float(r[3])
PY
pass "the bake chart export without its header carries the verdicts, the rule they were judged by and the cure window's points"

# --- The report kind over an industry switch: the food-safety engineer
# chooses the F0 report in a food installation, Tools > Change Industry
# makes it an oven installation (started again later, not at once), the oven
# runs and ends, and Tools > Change Industry makes it food again: the next
# printout is still the F0 report (its lethality table marks the set used,
# its chart's axis is the running F0).
# Tools > Change Industry..., the industry chosen with the keys given in its
# list, OK, and the offer to start again at once answered No.
change_industry() {
    local box offer
    box=$(menu_dialog '^Industry$' t y)
    focus "$box"
    keys "$@" Return
    wait_gone '^Industry$' || fail "the industry choice stayed open"
    offer=$(wait_window '^Change Industry - Kalvix$' 20) || fail "Change Industry did not offer to start again"
    wait_idle "$offer"
    focus "$offer"
    keys alt+n
    wait_gone '^Change Industry - Kalvix$' || fail "the offer to start again stayed open"
    wait_idle
}
industry_switch_checks() {
    exit_answering_no || fail "the oven program did not end by its own close"
    set_product_family 6
    start_program
    setup=$(menu_dialog '^Print Settings$' f u)
    click_in "$setup" 39 247
    focus "$setup"
    keys Return
    wait_gone '^Print Settings$' || fail "Print Settings stayed open"
    # The list's first industry: ovens.
    change_industry Home
    exit_answering_no || fail "the food program did not end after the industry change"
    grep -qx 'ProductFamily=2' "$PROGRAM_DIR/Installation.ini" ||
        fail "Change Industry did not make an oven installation: $(grep ProductFamily "$PROGRAM_DIR/Installation.ini")"
    start_program
    # From ovens down the list to food: reflow, kiln, furnace, food.
    change_industry Home Down Down Down Down
    exit_answering_no || fail "the oven program did not end after the industry change"
    grep -qx 'ProductFamily=6' "$PROGRAM_DIR/Installation.ini" ||
        fail "Change Industry did not make a food installation again: $(grep ProductFamily "$PROGRAM_DIR/Installation.ini")"
    start_program
    import_data_file "$OUT/retort.txt"
    print_pdf "Retort validation" >"$OUT/switched.pdf.txt"
    grep -q '(used in this report)' "$OUT/switched.pdf.txt" ||
        fail "after an industry switch and back the printout is not the F0 report (no set marked used)"
    grep -q 'F0 (min)' "$OUT/switched.pdf.txt" ||
        fail "after an industry switch and back the printout has no running F0 chart"
    exit_answering_no || fail "the food program did not end by its own close"
}

# --- The customer export beside the logger's own file: the retort trace
# imported from a logger text file retort2.csv, saved as retort2.vek in the
# same folder; File > Export > Customer CSV File would write retort2.csv
# there. It asks first, No saves it under another name, and the logger's
# file stays whole (byte for byte); the export has its header lines and its
# record, each a line of its own, read by pandas as the help says
# (pandas.read_csv(path, header=2)).
customer_export_beside_the_logger_file() {
    local folder="$OUT/customer" question chooser told
    mkdir -p "$folder"
    cp "$OUT/retort.txt" "$folder/retort2.csv"
    cp "$OUT/retort.txt" "$folder/retort2.original"
    end_program
    set_product_family 6
    start_program
    import_data_file "$folder/retort2.csv"
    chooser=$(menu_dialog '^Save Run$' f a)
    focus "$chooser"
    keys ctrl+a
    type_text "$folder/retort2.vek"
    keys Return
    wait_gone '^Save Run$' || fail "the save chooser stayed open"
    wait_file "$folder/retort2.vek" || fail "File > Save As wrote no retort2.vek"
    menu f e c
    question=$(wait_window "$MESSAGE_TITLE" 20) ||
        fail "the customer export went over the logger's retort2.csv without asking"
    cmp -s "$folder/retort2.csv" "$folder/retort2.original" ||
        fail "the logger's retort2.csv changed before the user answered"
    focus "$question"
    keys alt+n
    chooser=$(dialog '^Save Text File$') || fail "No offered no other name for the customer export"
    focus "$chooser"
    keys ctrl+a
    type_text "$folder/retort2 customer.csv"
    keys Return
    wait_gone '^Save Text File$' || fail "the customer export's save dialog stayed open"
    told=$(wait_window "$MESSAGE_TITLE" 20) || fail "the customer export said nothing of where it went"
    focus "$told"
    keys Return
    wait_gone "$MESSAGE_TITLE" 10 || fail "the customer export's message stayed open"
    wait_idle
    wait_file "$folder/retort2 customer.csv" || fail "the customer export wrote no file under the name given"
    cmp -s "$folder/retort2.csv" "$folder/retort2.original" ||
        fail "the customer export changed the logger's retort2.csv"
    "$PYTHON" - "$folder" <<'PY' || fail "the customer export is no table pandas reads with its header"
import sys
import pandas as pd
folder = sys.argv[1]
raw = open(f"{folder}/retort2 customer.csv", "rb").read()
lines = raw.count(b"\r\n")
assert raw.endswith(b"\r\n") and lines == 4, f"{lines} lines, ending {raw[-4:]!r}"
table = pd.read_csv(f"{folder}/retort2 customer.csv", header=2, encoding="cp1252")
assert table.shape[0] == 1, f"{table.shape[0]} records"
assert list(table.columns[:5]) == ["Record ID", "Measurement date", "Plant", "Furnace", "SachNr"], list(table.columns)
assert table["Record ID"][0] == 0, table["Record ID"][0]
PY
    pass "the customer export asks before replacing the logger's own file, keeps it whole, and writes a table pandas reads with its header"
}

# The cure window's rule on screen: a cure run whose probe #2 dips to 170 °C
# at 1,200 s in its 182 °C hold, on the Bake Chart Data page: the page's
# title (read off the screen) names the rule, the cumulative time at each
# level, and the export's time at 180 °C for #2 is that rule's, the dip's
# reading alone left out.
cure_rule_checks() {
    "$PYTHON" - "$OUT" <<'PY'
import sys
import numpy as np
import pandas as pd
out = sys.argv[1]
readings = np.loadtxt(f"{out}/dip.txt", delimiter=";", comments="#")
table = pd.read_csv(f"{out}/Dip in hold.csv", comment="#")
row = table[np.isclose(table.iloc[:, 0].astype(float), 180.0)]
assert len(row) == 1, f"no 180 °C level among {list(table.iloc[:, 0])}"
cumulative = 10.0 * np.count_nonzero(readings[:, 1] >= 180.0)
# The longest unbroken stretch at or above 180 °C, which the rule is not.
above = readings[:, 1] >= 180.0
longest = run = 0
for a in above:
    run = run + 1 if a else 0
    longest = max(longest, run)
assert 10.0 * longest < cumulative - 100, "the fixture's dip does not split the hold"
exported = float(row.iloc[0, 2])
assert exported == cumulative, f"#2 at 180 °C: exported {exported} s, the cumulative time {cumulative} s"
PY
}
cure_rule_steps() {
    command -v tesseract >/dev/null || fail "tesseract is missing (scripts/deps.sh installs it)"
    "$PYTHON" - "$OUT" <<'PY'
import sys
out = sys.argv[1]
lines = open(f"{out}/cure.txt", newline="").read().split("\r\n")
lines[0] = "#title = Dip in hold"
data = [i for i, l in enumerate(lines) if l and not l.startswith("#")]
at = data[120]
values = lines[at].split(";")
values[1] = "170.00"
lines[at] = ";".join(values)
open(f"{out}/dip.txt", "w", newline="").write("\r\n".join(lines))
PY
    import_data_file "$OUT/dip.txt"
    analysis_page 178
    local rule
    rule=$(import -display "$display" -window root -crop 1235x24+40+532 png:- | convert png:- -resize 300% png:- |
        tesseract stdin stdout 2>/dev/null | tr -s ' \n' ' ')
    [[ "$rule" == *"judged on the cumulative time at each level"* ]] ||
        fail "the Bake Chart Data page does not name its cure-window rule on screen: \"$rule\""
    rm -f "$OUT/Dip in hold.csv"
    export_page_results header
    wait_file "$OUT/Dip in hold.csv" || fail "the dip run's bake chart export wrote no file"
    cure_rule_checks || fail "the dip run's time at 180 °C is not the rule the page names"
    pass "the Bake Chart Data page names its cure-window rule on screen (the cumulative time at each level), and a dip in a hold is counted by it"
}
# The food-safety engineer's coldest point: Edit > Virtual Probes on the
# retort run, a row added and made the lowest of the three probes at each
# reading, OK: probe #4 "Lowest" comes, its F0 on the F0 value page, in the
# page's export and in the printed report agrees with numpy's F0 of the
# lowest reading at each 10 s sample, and the run saved, closed and opened
# again keeps it with the same F0.
virtual_probe_checks() {
    "$PYTHON" - "$OUT" "$1" "$2" <<'PY'
import re, sys
import numpy as np
import pandas as pd
out, export, printed = sys.argv[1:4]
readings = np.loadtxt(f"{out}/retort.txt", delimiter=";", comments="#")
lowest = readings.min(axis=1)
# F0 by the F0 page's stated rule: the lethal rate 10^((T - 121.1)/10) over
# each 10 s interval by the trapezoid rule, in minutes (the plain sum of
# 10 s x the rate of each sample differs from it by less than 1e-9 here).
rates = 10.0 ** ((lowest - 121.1) / 10.0)
f0 = 10.0 * (rates[1:] + rates[:-1]).sum() / 2.0 / 60.0
assert abs(f0 - 10.0 * rates.sum() / 60.0) < 1e-6
probe_f0 = [10.0 * ((10 ** ((readings[:, p] - 121.1) / 10.0))[1:] + (10 ** ((readings[:, p] - 121.1) / 10.0))[:-1]).sum() / 2.0 / 60.0 for p in range(3)]
assert f0 < min(probe_f0) - 0.5, f"the fixture's coldest point {f0:.2f} is not below every probe's F0 {probe_f0}"
table = pd.read_csv(f"{out}/{export}", comment="#")
row = table[table.iloc[:, 0].astype(str).str.contains(r"#4\b")]
assert len(row) == 1, f"the F0 export has no row of #4: {list(table.iloc[:, 0])}"
exported = float(row.iloc[0, 1])
assert "Lowest" in str(row.iloc[0, 0]), f"#4's row is {row.iloc[0, 0]!r}"
assert abs(exported - f0) <= 0.006, f"#4 Lowest: F0 exported {exported}, numpy {f0:.3f}"
report = open(f"{out}/{printed}", encoding="utf-8").read()
line = next((l for l in report.splitlines() if re.match(r"\s*#4 \(°C\) Lowest\b", l)), "")
numbers = re.findall(r"-?\d+\.\d\d", line)
assert numbers and numbers[0] == "%.2f" % f0, f"#4 printed {line.strip()!r}, numpy {f0:.2f}"
PY
}
virtual_probe_steps() {
    exit_answering_no || fail "the program did not end by its own close"
    set_product_family 6
    start_program
    import_data_file "$OUT/retort.txt"
    local vp
    vp=$(menu_dialog '^Virtual Probes$' e v)
    # Add: a row of every probe, switched on; its kind drop-down opened and
    # Lowest chosen; OK.
    click_in "$vp" 610 46
    click_in "$vp" 150 86
    click_in "$vp" 63 138
    click_in "$vp" 521 398
    wait_gone '^Virtual Probes$' || fail "the virtual probes dialog stayed open after OK"
    wait_idle
    analysis_page 68
    rm -f "$OUT/Retort validation.csv"
    export_page_results
    wait_file "$OUT/Retort validation.csv" || fail "the F0 value export wrote no file"
    mv "$OUT/Retort validation.csv" "$OUT/lowest-f0.csv"
    print_pdf "Retort validation" >"$OUT/lowest.pdf.txt"
    virtual_probe_checks lowest-f0.csv lowest.pdf.txt || fail "the lowest-of-probes virtual probe's F0 differs from numpy"
    local chooser
    chooser=$(menu_dialog '^Save Run$' f a)
    focus "$chooser"
    keys ctrl+a
    type_text "$OUT/Lowest.vek"
    keys Return
    wait_gone '^Save Run$' || fail "the save chooser stayed open"
    wait_file "$OUT/Lowest.vek" || fail "File > Save As wrote no run"
    menu f c
    wait_idle
    # The run opened is the one shown (the tabs the program brought back
    # from its last session stand before it): its export bears its name.
    open_run "$OUT/Lowest.vek"
    analysis_page 68
    rm -f "$OUT/Lowest.csv"
    export_page_results
    wait_file "$OUT/Lowest.csv" 30 || fail "the reopened run's F0 value export wrote no file"
    mv "$OUT/Lowest.csv" "$OUT/lowest-reopened.csv"
    print_pdf "Lowest" >"$OUT/lowest-reopened.pdf.txt"
    virtual_probe_checks lowest-reopened.csv lowest-reopened.pdf.txt ||
        fail "the reopened run's lowest-of-probes virtual probe differs from numpy"
    pass "a lowest-of-probes virtual probe is made on the retort run; its F0 in the F0 page's export and in print agrees with numpy, after a save and reopen too"
}
cure_rule_steps
virtual_probe_steps
# In a food installation still: the report kind kept over an industry switch,
# then the customer export beside the logger's own file.
industry_switch_checks
pass "the F0 report chosen in a food installation is kept over Tools > Change Industry to ovens and back: the next printout marks the set used and charts the running F0"
customer_export_beside_the_logger_file

# --- The bake chart's settings on a paint line: the cure run imported in an
# oven installation, the Bake Chart page's settings button: the "Bake chart"
# page's Name box, beside Load..., Save, Save as... and Points..., has room
# for a cure window's name (about twenty letters; it was squeezed to a
# sliver of some 25 pixels by the buttons), measured on the screen: the
# white inside of the box along a row between its frame and its text.
bake_chart_name_box() {
    local settings width
    end_program
    set_product_family 2
    start_program
    import_data_file "$OUT/cure.txt"
    analysis_page 77
    xdotool mousemove 23 543 click 1
    settings=$(dialog '^Analysis Settings$')
    width=$(for y in 58 59 60; do
        import -display "$display" -window "$settings" -crop "300x1+0+$y" -depth 8 txt:- 2>/dev/null | grep -c '#FFFFFF'
    done | sort -n | tail -n 1)
    timeout 20 import -display "$display" -window "$settings" "$ARTIFACTS/$JOURNEY-bake-chart-settings.png" 2>/dev/null || true
    [ "${width:-0}" -ge 100 ] ||
        fail "the bake chart's Name box is ${width:-0} pixels wide ($ARTIFACTS/$JOURNEY-bake-chart-settings.png)"
    focus "$settings"
    keys Escape
    wait_gone '^Analysis Settings$' || fail "the bake chart settings stayed open"
    wait_idle
    pass "the bake chart settings' Name box has room for a cure window's name ($width pixels)"
}
bake_chart_name_box
