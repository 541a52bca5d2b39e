#!/usr/bin/env bash
# A new user's way through the program, on a copy of the program folder
# with an empty home under a virtual X display, driven with the keyboard and
# the mouse: three runs made with the sample-run tool opened one after the
# other; Edit Run Points sets the first reading of #1 on the second run to
# 300 and the maximum the results export and the printed report give
# follows it; the exports read with pandas, plainly and with comment='#';
# File > Open Run as Overlay from the second run puts the overlay on the
# second run only; a run file with damaged bytes is refused or opened with a
# message.
#   tests/journeys/new_user.sh [BUILD_DIR]
JOURNEY=new_user
BUILD_DIR=${1:-build}
cd "$(dirname "$0")/../.."
source tests/journeys/journey_lib.sh
MAKE_RUN="$BUILD_DIR/kalvix/kalvix_sample_run"
[ -x "$MAKE_RUN" ] || fail "$MAKE_RUN is not built"

# Three runs a few degrees apart, an overlay and a damaged copy (8 bytes
# overwritten with 0xff at offset 2000).
"$MAKE_RUN" "$OUT/First.vek" --shift=0 >/dev/null
"$MAKE_RUN" "$OUT/Second.vek" --shift=10 >/dev/null
"$MAKE_RUN" "$OUT/Third.vek" --shift=20 >/dev/null
"$MAKE_RUN" "$OUT/Overlay.vek" --shift=30 >/dev/null
cp "$OUT/First.vek" "$OUT/Damaged.vek"
printf '\xff\xff\xff\xff\xff\xff\xff\xff' | dd of="$OUT/Damaged.vek" bs=1 seek=2000 conv=notrunc status=none

start_program "$OUT/First.vek"
# The tabs of First, Second and Third; each run opened is the one shown.
TABS=(0 58 117 180)
open_run "$OUT/Second.vek"
wait_tab "${TABS[2]}" || fail "the second run did not come up"
open_run "$OUT/Third.vek"
wait_tab "${TABS[3]}" || fail "the third run did not come up"
NAMES=("" First Second Third)
select_tab "${TABS[2]}"

# Edit > Edit Run Points: sample 0 of #1 typed as 300, OK.
points=$(menu_dialog '^Edit Run Points$' e i)
click_in "$points" 160 41
type_text 300
keys Return
click_in "$points" 536 519
wait_gone '^Edit Run Points$' || fail "Edit Run Points stayed open"
wait_idle

# The Maximum/Minimum page, then File > Export > Results..., the analysis
# results as CSV to the run's folder under its name.
xdotool mousemove 492 829 click 1
wait_idle
export_results() {   # kind: analysis, raw (no header) or raw-header
    local exporter
    exporter=$(menu_dialog '^Export Results$' f e r)
    if [ "$1" = analysis ]; then
        click_in "$exporter" 30 54
    else
        click_in "$exporter" 30 144
        set_check_box "$exporter" "${EXPORT_RAW_HEADER[@]}" "$([ "$1" = raw-header ] && echo on || echo off)"
    fi
    set_check_box "$exporter" "${EXPORT_TO_A_FILE[@]}" on
    set_check_box "$exporter" "${EXPORT_RUN_FOLDER[@]}" on
    click_in "$exporter" 416 495
    wait_gone '^Export Results$' || fail "Export Results stayed open"
}
rm -f "$OUT/Second.csv"
export_results analysis
wait_file "$OUT/Second.csv" || fail "the results export wrote no file"
mv "$OUT/Second.csv" "$OUT/results.csv"
export_results raw-header
wait_file "$OUT/Second.csv" || fail "the raw export with its header wrote no file"
mv "$OUT/Second.csv" "$OUT/raw-header.csv"
export_results raw
wait_file "$OUT/Second.csv" || fail "the raw export without its header wrote no file"
mv "$OUT/Second.csv" "$OUT/raw.csv"
print_pdf Second >"$OUT/edited.txt"

edited_outputs() {
    "$PYTHON" - "$OUT/results.csv" "$OUT/edited.txt" <<'PY'
import re, sys
import pandas as pd
results, report = sys.argv[1:3]
# The results export: read with comment='#', the columns by name and the
# values numeric; #1's maximum is the edited 300.
frame = pd.read_csv(results, comment='#', skip_blank_lines=True)
frame = frame[frame['Probe'].astype(str).str.strip() == '#1 (°C)']
assert len(frame) == 1, f"one row of #1 in the Maximum/Minimum export: {frame}"
maximum = pd.to_numeric(frame['Maximum (°C)'], errors='coerce').iloc[0]
assert maximum == 300.0, f"the exported maximum of #1 is {maximum}, not the edited 300"
# The printed Maximum/Minimum grid: #1's row holds 300.0.
text = open(report, encoding='utf-8').read()
rows = [line for line in text.splitlines() if re.match(r'\s*#1 \(°C\)', line)]
assert any(re.search(r'(^|\s)300\.0(\s|$)', line) for line in rows), "the printed #1 rows hold no 300.0:\n" + "\n".join(rows)
PY
}
# The raw export with its header read by pandas with comment='#', and
# without it as it comes (the first line the column names): one column a
# probe, named, its readings numeric, the first reading of #1 the edited 300.
raw_export_read() {   # file, how (plain or comment)
    "$PYTHON" - "$1" "$2" <<'PY'
import sys
import pandas as pd
raw, how = sys.argv[1:3]
kwargs = {'comment': '#'} if how == 'comment' else {}
if how == 'plain':
    first_line = open(raw, encoding='utf-8').readline()
    assert not first_line.startswith('#'), f"the export without its header begins with {first_line!r}"
data = pd.read_csv(raw, **kwargs)
unnamed = [c for c in data.columns if str(c).startswith('Unnamed') or str(c) != str(c).strip()]
assert not unnamed, f"read_csv({kwargs}) gives columns without a clean name: {list(data.columns)}"
columns = [c for c in data.columns if '#1' in str(c)]
assert columns, f"read_csv({kwargs}) finds no column of #1: {list(data.columns)}"
first = pd.to_numeric(data[columns[0]], errors='raise')
assert len(first) > 100, f"read_csv({kwargs}) gives {len(first)} readings of #1"
assert first.iloc[0] == 300.0, f"read_csv({kwargs}): #1 starts at {first.iloc[0]}"
PY
}
check edited-maximum edited_outputs && pass "the edited maximum is in the results export and the printed report"
check raw-export-read-with-comments raw_export_read "$OUT/raw-header.csv" comment &&
    pass "the raw export with its header reads with comment='#' and holds the edit"
check raw-export-read-plainly raw_export_read "$OUT/raw.csv" plain &&
    pass "the raw export without its header reads plainly and holds the edit"

# File > Open Run as Overlay... from the second run.
chooser=$(menu_dialog '^Open' f v)
focus "$chooser"
keys ctrl+a
type_text "$OUT/Overlay.vek"
keys Return
wait_gone "^Open" || fail "the overlay's file chooser stayed open"
wait_idle
for tab in 1 2 3; do
    select_tab "${TABS[$tab]}"
    print_pdf "${NAMES[$tab]}" >"$OUT/tab$tab.txt"
done
for tab in 1 3; do
    grep -q '(run 1)' "$OUT/tab$tab.txt" && fail "run $tab, not the current run, got the overlay"
done
grep -q '(run 1)' "$OUT/tab2.txt" || fail "the second run's report shows no overlay"
pass "the overlay opened from the second run is on the second run only"

# ---------------------------------------------------------------------------
# What is printed is what the results give: the second run, its edited
# reading and the overlay, a second run opened over it as an overlay; every
# results set exported with File > Export > Results ("Every chosen results
# set", all of them) and File > Print to PDF: every value of the export is
# in the report, over the whole run and again after a drag-zoom over the
# graph, when the report and the export both name the part of the run the
# results cover.
"$MAKE_RUN" "$OUT/Overlay2.vek" --shift=40 >/dev/null
select_tab "${TABS[2]}"
chooser=$(menu_dialog '^Open' f v)
focus "$chooser"
keys ctrl+a
type_text "$OUT/Overlay2.vek"
keys Return
wait_gone "^Open" || fail "the second overlay's file chooser stayed open"
wait_idle
export_every_set() {
    local exporter
    exporter=$(menu_dialog '^Export Results$' f e r)
    click_in "$exporter" 30 54
    set_check_box "$exporter" "${EXPORT_CHOSEN_SETS[@]}" on
    click_in "$exporter" 490 113
    wait_idle
    # The list of results sets, every one ticked: its OK.
    xdotool mousemove 641 544 click 1
    wait_idle
    set_check_box "$exporter" "${EXPORT_TO_A_FILE[@]}" on
    set_check_box "$exporter" "${EXPORT_RUN_FOLDER[@]}" on
    click_in "$exporter" 416 495
    wait_gone '^Export Results$' || fail "Export Results stayed open"
}
printed_as_exported() {   # the export, the report's text, zoomed (0 or 1)
    "$PYTHON" - "$@" <<'PY'
import collections, csv, re, sys
export, report, zoomed = sys.argv[1], sys.argv[2], sys.argv[3] == '1'
text = open(report, encoding='utf-8').read()
words = collections.Counter(re.findall(r'[^\s,;"]+', text))
lines = open(export, encoding='utf-8').read().splitlines()
missing = []
table = ''
tables = set()
values = 0
for line, row in zip(lines, csv.reader(lines)):
    if line.startswith('# ') or len(row) == 1:
        table = line
        continue
    for cell in row[1:]:
        cell = cell.strip()
        if re.fullmatch(r'-?[0-9]+(\.[0-9]+)?', cell):
            values += 1
            tables.add(table)
            if words[cell] == 0:
                missing.append(f"{table}: {row[0]}: {cell}")
assert not missing, f"{len(missing)} exported values are not in the printed report:\n" + "\n".join(missing[:40])
assert ('Results over' in text) == zoomed, "the report names the zoomed part" if zoomed else "the report names a zoom the run has not"
assert (any('Results over' in line for line in lines)) == zoomed, "the export names the zoomed part" if zoomed else "the export names a zoom"
assert len(tables) >= 5, f"the export holds the tables of every analysis: {sorted(tables)}"
print(f"{values} values of {len(tables)} analyses")
PY
}
for zoomed in 0 1; do
    if [ "$zoomed" = 1 ]; then
        # A band drawn over the middle of the graph.
        xdotool mousemove 400 180 mousedown 1 mousemove 500 260 mousemove 600 340 mousemove 700 400 mouseup 1
        wait_idle
    fi
    rm -f "$OUT/Second.csv"
    export_every_set
    wait_file "$OUT/Second.csv" || fail "the export of every results set wrote no file"
    mv "$OUT/Second.csv" "$OUT/every-set-$zoomed.csv"
    print_pdf Second >"$OUT/every-set-$zoomed.txt"
    compared=$(printed_as_exported "$OUT/every-set-$zoomed.csv" "$OUT/every-set-$zoomed.txt" "$zoomed") ||
        check "printed-as-exported-$zoomed" false
    pass "every exported value is in the printed report, $compared ($([ "$zoomed" = 1 ] && echo zoomed || echo whole run))"
done

# The damaged file: refused with a message, or opened with one.
chooser=$(menu_dialog '^Open Run$' f o r)
focus "$chooser"
keys ctrl+a
type_text "$OUT/Damaged.vek"
keys Return
message=$(wait_window "$MESSAGE_TITLE" 20) || fail "the damaged run file opened without a word"
timeout 20 import -display "$display" -window root "$ARTIFACTS/new_user-damaged.png" || true
focus "$message"
keys Return
pass "the damaged run file is met with a message ($ARTIFACTS/new_user-damaged.png)"

# ---------------------------------------------------------------------------
# The program's own exports imported again, and names with accents.
# File > Import > Data File... on the raw export without its header and on
# the one with it: each opens as a run named as the file (or, with the
# header, as the run it was exported from), whose own raw export holds the
# same probes under the same names and every reading as it was (each
# probe's time of maximum where it was). Then a run saved as "Café Zürich,
# Köln – 5 °C.vek", printed with File > Print to PDF under the name the
# dialog proposes: the PDF has that name, and no file name anywhere was
# written as mojibake.
import_and_export_again() {   # the export to import, the name its run takes
    import_data_file "$OUT/$1.csv"
    rm -f "$OUT/$2.csv"
    export_results raw-header
    wait_file "$OUT/$2.csv" || fail "the run imported from $1.csv exported no $2.csv"
    mv "$OUT/$2.csv" "$OUT/$1-again.csv"
}
mv "$OUT/raw.csv" "$OUT/plain.csv"
import_and_export_again plain plain
import_and_export_again raw-header Second
same_readings() {   # the first export, the export of its import
    "$PYTHON" - "$1" "$2" <<'PY'
import sys
import pandas as pd
first, again = (pd.read_csv(path, comment='#') for path in sys.argv[1:3])
probes = [c for c in first.columns if str(c).startswith('#') or '(#' in str(c)]
assert probes, f"no probe columns in {list(first.columns)}"
assert [c for c in again.columns if c in probes] == probes, \
    f"the probes are named otherwise after the import: {list(first.columns)} / {list(again.columns)}"
for probe in probes:
    a = pd.to_numeric(first[probe], errors='raise').reset_index(drop=True)
    b = pd.to_numeric(again[probe], errors='raise').reset_index(drop=True)
    assert len(a) == len(b) and (a == b).all(), f"{probe}: the readings changed on the way back"
    assert a.idxmax() == b.idxmax(), f"{probe}: its maximum moved from row {a.idxmax()} to {b.idxmax()}"
PY
}
check import-plain-export same_readings "$OUT/raw-header.csv" "$OUT/plain-again.csv" &&
    pass "the raw export without its header imports back, its probes and readings as they were"
check import-header-export same_readings "$OUT/raw-header.csv" "$OUT/raw-header-again.csv" &&
    pass "the raw export with its header imports back, its probes and readings as they were"

ACCENTED="Café Zürich, Köln – 5 °C"
cp "$OUT/First.vek" "$OUT/$ACCENTED.vek"
# The run opened is the one shown: Print to PDF proposes its name.
open_run "$OUT/$ACCENTED.vek"
print_pdf "$ACCENTED" >"$OUT/accented.txt" || true
check accented-pdf-name test -s "$OUT/$ACCENTED.pdf" && pass "Print to PDF writes \"$ACCENTED.pdf\""
mojibake=$(ls "$OUT" | grep -E $'\xc3\x83|\xef\xbf\xbd|\xc3\xaf\xc2\xbf' || true)
check no-mojibake-names test -z "$mojibake" && pass "no file name was written twice encoded"

# ---------------------------------------------------------------------------
# Undo in the main window. On the accented run: Edit Run Points types 300 as
# #1's first reading, then Ctrl+Z takes it back; the same edit again, taken
# back with Edit > Undo. The raw export (with its header) before the edit,
# after it and after each undo: the edit is in the one after it, and each
# undo gives the readings of the one before, every probe and every reading.
undo_export() {   # the name the export is kept under
    rm -f "$OUT/$ACCENTED.csv"
    export_results raw-header
    wait_file "$OUT/$ACCENTED.csv" || fail "the raw export of the accented run wrote no file"
    mv "$OUT/$ACCENTED.csv" "$OUT/undo-$1.csv"
}
undo_edit_points() {
    local points
    points=$(menu_dialog '^Edit Run Points$' e i)
    click_in "$points" 160 41
    type_text 300
    keys Return
    click_in "$points" 536 519
    wait_gone '^Edit Run Points$' || fail "Edit Run Points stayed open"
    wait_idle
}
undo_compare() {   # the export before, the export to compare, same or edited
    "$PYTHON" - "$@" <<'PY'
import sys
import pandas as pd
before, other, how = sys.argv[1:4]
a, b = (pd.read_csv(path, comment='#') for path in (before, other))
probes = [c for c in a.columns if str(c).startswith('#') or '(#' in str(c)]
assert probes and list(a.columns) == list(b.columns), f"{list(a.columns)} / {list(b.columns)}"
first = [c for c in probes if '#1' in str(c)][0]
for probe in probes:
    x = pd.to_numeric(a[probe], errors='raise').reset_index(drop=True)
    y = pd.to_numeric(b[probe], errors='raise').reset_index(drop=True)
    assert len(x) == len(y), f"{probe}: {len(x)} readings, then {len(y)}"
    if how == 'edited' and probe == first:
        assert y.iloc[0] == 300.0, f"{probe} starts at {y.iloc[0]} after the edit"
        assert (x.iloc[1:] == y.iloc[1:]).all(), f"{probe}: the edit changed other readings"
    else:
        assert (x == y).all(), f"{probe}: the readings differ at rows {list((x != y)[lambda d: d].index[:5])}"
PY
}
undo_export before
undo_edit_points
undo_export edited
focus "$main_window"
keys ctrl+z
wait_idle
undo_export ctrl-z
undo_edit_points
menu e u
wait_idle
undo_export menu
check undo-edit-exported undo_compare "$OUT/undo-before.csv" "$OUT/undo-edited.csv" edited &&
    pass "the edit of #1's first reading is in the raw export"
check undo-ctrl-z undo_compare "$OUT/undo-before.csv" "$OUT/undo-ctrl-z.csv" same &&
    pass "Ctrl+Z takes the edit back: the raw export is the one before it"
check undo-edit-menu undo_compare "$OUT/undo-before.csv" "$OUT/undo-menu.csv" same &&
    pass "Edit > Undo takes the edit back: the raw export is the one before it"

# ---------------------------------------------------------------------------
# A probe calibration attached and taken back. On the accented run, after
# the Undo steps: Logger > Attach Probe Calibration..., Browse... to a copy
# of the sample calibration file (its path typed into the chooser), OK: the
# raw export holds the corrected readings. Edit > Undo takes the calibration
# back: the raw export is the one before it, every probe and every reading.
cp "$BUILD_DIR/program/Samples/Sample Thermocouple Correction.tcf" "$OUT/Probe Offsets.tcf"
attach_calibration() {
    local picker chooser
    picker=$(menu_dialog '^Select calibration file$' l b)
    focus "$picker"
    # The file list first, Browse... after it.
    keys Tab space
    chooser=$(dialog '^Open')
    focus "$chooser"
    keys ctrl+a
    type_text "$OUT/Probe Offsets.tcf"
    keys Return
    wait_gone '^Open' || fail "the calibration file's chooser stayed open"
    wait_idle "$picker"
    focus "$picker"
    # Back on the list, the file chosen selected in it: Return is OK.
    keys shift+Tab Return
    wait_gone '^Select calibration file$' || fail "Select calibration file stayed open"
    wait_idle
}
corrected_compare() {   # the export before, the corrected export
    "$PYTHON" - "$@" <<'PY'
import sys
import pandas as pd
a, b = (pd.read_csv(path, comment='#') for path in sys.argv[1:3])
probes = [c for c in a.columns if str(c).startswith('#') or '(#' in str(c)]
assert probes and list(a.columns) == list(b.columns), f"{list(a.columns)} / {list(b.columns)}"
moved = [p for p in probes if not (pd.to_numeric(a[p]) == pd.to_numeric(b[p])).all()]
assert moved, "no probe's readings were corrected"
print(f"{len(moved)} of {len(probes)} probes corrected")
PY
}
attach_calibration
undo_export calibrated
menu e u
wait_idle
undo_export calibration-undone
corrected=$(corrected_compare "$OUT/undo-menu.csv" "$OUT/undo-calibrated.csv") || check calibration-attached false
pass "Attach Probe Calibration corrects the readings: $corrected"
check calibration-undone undo_compare "$OUT/undo-menu.csv" "$OUT/undo-calibration-undone.csv" same &&
    pass "Edit > Undo takes the calibration back: the raw export is the one before it"

# ---------------------------------------------------------------------------
# A report without its run details block, of a zoomed run. On the accented
# run: a band drawn over the graph, then File > Print Set-up... with the
# "Run Details" item ticked off on its Sections page, OK, and File > Print to
# PDF: no run details block is printed, and each page of results says above
# them which part of the run they cover.
xdotool mousemove 400 180 mousedown 1 mousemove 500 260 mousemove 600 340 mousemove 700 400 mouseup 1
wait_idle
sections=$(menu_dialog '^Print Settings$' f u)
click_in "$sections" 29 405
click_in "$sections" 188 854
wait_gone '^Print Settings$' || fail "Print Settings stayed open"
print_pdf "$ACCENTED" >"$OUT/no-details.txt"
no_details_pages() {   # the report's text
    "$PYTHON" - "$1" <<'PY'
import re, sys
pages = open(sys.argv[1], encoding='utf-8').read().split('\f')
note = re.compile(r'Results over the part of the run zoomed on the graph: \S+ to \S+')
assert not any('Run Details' in page for page in pages), "the run details block is printed"
with_results = [n for n, page in enumerate(pages, 1) if len(re.findall(r'(?<![\d:.])\d+\.\d(?![\d:.])', page)) >= 20 and n > 1]
assert with_results, "no page of results"
bare = [n for n in with_results if not note.search(pages[n - 1])]
assert not bare, f"pages {bare} print results without saying which part of the run they cover"
print(f"{len(with_results)} pages of results, each naming the zoom")
PY
}
named=$(no_details_pages "$OUT/no-details.txt") || check results-window-without-details false
pass "a report without its run details names the zoom on its results pages: $named"
# --- The help: F1 in the main window opens the help's start page, Help >
# Getting Started the guide's first page, and F1 in Tools > Options... the
# page of the options, each in the help window (its title is the page's).
f1_help "$main_window" 'Kalvix help' "the main window"
menu h g
help_shown 'Getting started' || fail "Help > Getting Started did not open the guide's first page"
help_closed 'Getting started'
options_sheet=$(menu_dialog '^Options$' t o)
f1_help "$options_sheet" 'The options' "Tools > Options"
focus "$options_sheet" && keys Escape
wait_idle
pass "F1 and the Help menu open the installed help's pages: the start page, Getting Started, the options"

# ---------------------------------------------------------------------------
# A session in °F. The raw export without its header, written in °C (its
# columns "#1 (°C)"), then Tools > Temperature Unit... and File > Import >
# Data File... on it: the run imported holds the readings as they were (300
# °C stays 300 °C, never 300 °F), which pandas checks against that run's own
# export (°F = °C × 1.8 + 32, reading by reading, the same probes). Then an
# offset of 10 typed in °F in Edit Run Points: every reading goes up by 10
# °F (5.56 °C), never by 18, and a reading typed there as 572 is 572 °F
# (300 °C). The session goes back to °C at the end.
fahrenheit_import_and_offset() {
    local points
    rm -f "$OUT/$ACCENTED.csv"
    export_results raw
    wait_file "$OUT/$ACCENTED.csv" || fail "the raw export without its header wrote no file"
    mv "$OUT/$ACCENTED.csv" "$OUT/celsius-plain.csv"
    cp "$OUT/celsius-plain.csv" "$OUT/celsius-written.csv"
    menu t n
    wait_idle
    import_and_export_again celsius-plain celsius-plain
    check fahrenheit-import same_in_fahrenheit "$OUT/celsius-written.csv" "$OUT/celsius-plain-again.csv" &&
        pass "an export in °C imported in a °F session keeps its readings: pandas finds each at °C × 1.8 + 32"
    points=$(menu_dialog '^Edit Run Points$' e i)
    eval "$(xdotool getwindowgeometry --shell "$points")"
    import -window "$points" "$ARTIFACTS/$JOURNEY-points.png" 2>/dev/null || true
    # #1's first reading typed as 572 (°F: 300 °C), then the offset.
    click_in "$points" 160 41
    type_text 572
    keys Return
    click_in "$points" "$EDIT_POINTS_OFFSET_X" "$EDIT_POINTS_OFFSET_Y"
    keys ctrl+a
    type_text 10
    click_in "$points" "$EDIT_POINTS_ADD_X" "$EDIT_POINTS_ADD_Y"
    click_in "$points" 536 519
    wait_gone '^Edit Run Points$' || fail "Edit Run Points stayed open"
    wait_idle
    rm -f "$OUT/celsius-plain.csv"
    export_results raw-header
    wait_file "$OUT/celsius-plain.csv" || fail "the run with its offset exported no file"
    mv "$OUT/celsius-plain.csv" "$OUT/fahrenheit-offset.csv"
    check fahrenheit-offset offset_in_fahrenheit "$OUT/celsius-plain-again.csv" "$OUT/fahrenheit-offset.csv" &&
        pass "a reading typed as 572 in °F is 572 °F, and an offset of 10 typed in °F adds 10 °F to every reading"
    menu t n
    wait_idle
}
# The readings of a table written in °C and of one written in °F: the same
# probes (by number), each °F reading the °C one × 1.8 + 32.
same_in_fahrenheit() {   # the °C table (no header), the °F table (with it)
    "$PYTHON" - "$1" "$2" <<'PY'
import re, sys
import pandas as pd
celsius = pd.read_csv(sys.argv[1])
fahrenheit = pd.read_csv(sys.argv[2], comment='#')
def probes(frame, unit):
    named = {}
    for column in frame.columns:
        m = re.match(r'#(\d+) \(°' + unit + r'\)$', str(column).strip())
        if m:
            named[int(m.group(1))] = column
    return named
c, f = probes(celsius, 'C'), probes(fahrenheit, 'F')
assert c, f"no '#n (°C)' columns in {list(celsius.columns)}"
assert sorted(c) == sorted(f), f"the probes differ: {list(celsius.columns)} / {list(fahrenheit.columns)}"
for n in c:
    a = pd.to_numeric(celsius[c[n]], errors='coerce').reset_index(drop=True)
    b = pd.to_numeric(fahrenheit[f[n]], errors='coerce').reset_index(drop=True)
    assert len(a) == len(b), f"#{n}: {len(a)} readings became {len(b)}"
    worst = ((a * 1.8 + 32) - b).abs().max()
    assert worst < 0.06, f"#{n}: a reading is {worst} °F off its °C reading × 1.8 + 32 (the import read °C as °F?)"
print(f"{len(c)} probes, every reading at °C × 1.8 + 32")
PY
}
# Two exports in °F with the header: every reading of the second 10 °F above
# the first's, but #1's first, typed as 572 °F before the offset: 582.
offset_in_fahrenheit() {   # before, after the offset
    "$PYTHON" - "$1" "$2" <<'PY'
import sys
import pandas as pd
before, after = (pd.read_csv(path, comment='#') for path in sys.argv[1:3])
probes = [c for c in before.columns if str(c).startswith('#')]
assert probes and [c for c in after.columns if c in probes] == probes, f"{list(before.columns)} / {list(after.columns)}"
first = pd.to_numeric(after[probes[0]], errors='coerce').dropna().iloc[0]
assert abs(first - 582.0) < 0.011, f"{probes[0]}: the reading typed as 572 °F and moved 10 °F is {first} °F"
for n, probe in enumerate(probes):
    a = pd.to_numeric(before[probe], errors='coerce').reset_index(drop=True)
    b = pd.to_numeric(after[probe], errors='coerce').reset_index(drop=True)
    step = (b - a).dropna()
    if n == 0:
        step = step.iloc[1:]
    assert len(step) and ((step - 10.0).abs() < 0.011).all(), \
        f"{probe}: the readings moved by {sorted(set(step.round(3)))[:5]} °F, not 10"
PY
}
# Where the offset box and Add Offset stand in Edit Run Points.
EDIT_POINTS_OFFSET_X=611
EDIT_POINTS_OFFSET_Y=457
EDIT_POINTS_ADD_X=586
EDIT_POINTS_ADD_Y=488
fahrenheit_import_and_offset

# ---------------------------------------------------------------------------
# A zoomed run's verdict, the areas of overlays and the printed peak
# difference. RunB (its #1 starting at 300, "Maximum above" 200 for every
# probe: the run fails), View > Zoom to Next Zone twice (a zone whose
# readings stay under 200): the lamps over the graph still light the failed
# one (the lit red lamp, no lit green one) and every printed page's header
# says "Failed (the whole run; results over the zoom)", never "Passed";
# Zoom to Full. Then RunA (5 degrees cooler) and Line3_Run4 (1 degree warmer)
# opened over it as overlays, every results set exported: each row of the
# area under curve holds its own run's area above its own lowest reading
# (pandas on the raw export), and its heading names each run's base; the
# printed peak difference lists the rows as the export does, each
# difference beside its own probe.
new_user_zoomed_and_overlaid() {
    "$MAKE_RUN" "$OUT/RunB.vek" --shift=5 --first=300 --maximum-above=200 >/dev/null
    "$MAKE_RUN" "$OUT/RunA.vek" --shift=0 >/dev/null
    "$MAKE_RUN" "$OUT/Line3_Run4.vek" --shift=6 >/dev/null
    open_run "$OUT/RunB.vek"
    menu v n
    wait_idle
    menu v n
    wait_idle
    # The lamps' lit colours (the program's own lamp pictures) over the
    # main window.
    lamps_lit() {
        "$PYTHON" - "$main_window" <<'PY'
import sys
from Xlib import X, display
d = display.Display()
window = d.create_resource_object('window', int(sys.argv[1]))
g = window.get_geometry()
data = window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xffffffff).data
red, green = bytes((30, 30, 220)), bytes((60, 170, 30))   # BGR of the lit lamps
pixels = [data[i:i + 3] for i in range(0, len(data), 4)]
print(sum(p == red for p in pixels), sum(p == green for p in pixels))
PY
    }
    zoomed_lamps() {
        local red green
        read -r red green < <(lamps_lit)
        [ "$red" -gt 20 ] && [ "$green" -eq 0 ] ||
            { echo "zoomed: $red lit red and $green lit green lamp pixels" >&2; return 1; }
    }
    check zoomed-verdict-lamp zoomed_lamps && pass "zoomed into a passing zone, the lamps still light the failed one"
    print_pdf RunB >"$OUT/zoomed-verdict.txt"
    zoomed_pages() {
        "$PYTHON" - "$1" <<'PY'
import sys
pages = [p for p in open(sys.argv[1], encoding='utf-8').read().split('\f') if p.strip()]
words = "Failed (the whole run; results over the zoom)"
bad = [n for n, p in enumerate(pages, 1) if words not in p or 'Passed' in p]
assert pages and not bad, f"pages {bad} of {len(pages)} do not say \"{words}\" (or say Passed)"
print(len(pages))
PY
    }
    pages=$(zoomed_pages "$OUT/zoomed-verdict.txt") || check zoomed-verdict-pages false
    pass "every printed page of the zoomed run says it failed as a whole ($pages pages)"
    menu v f
    wait_idle

    for overlay in RunA Line3_Run4; do
        chooser=$(menu_dialog '^Open' f v)
        focus "$chooser"
        keys ctrl+a
        type_text "$OUT/$overlay.vek"
        keys Return
        wait_gone "^Open" || fail "the chooser of $overlay stayed open"
        wait_idle
    done
    rm -f "$OUT/RunB.csv"
    export_results raw-header
    wait_file "$OUT/RunB.csv" || fail "the raw export of RunB wrote no file"
    mv "$OUT/RunB.csv" "$OUT/overlaid-raw.csv"
    export_every_set
    wait_file "$OUT/RunB.csv" || fail "the export of RunB's results wrote no file"
    mv "$OUT/RunB.csv" "$OUT/overlaid-results.csv"
    print_pdf RunB >"$OUT/overlaid.txt"
    overlaid_areas() {
        "$PYTHON" - "$OUT/overlaid-raw.csv" "$OUT/overlaid-results.csv" <<'PY'
import csv, re, sys
import numpy as np
import pandas as pd
raw, results = sys.argv[1:3]
data = pd.read_csv(raw, comment='#')
label = re.compile(r'^\s*#(\d+) \([^)]*\)(?: \(run (\d+)\))?\s*$')
runs = {}
for column in data.columns:
    m = label.match(str(column))
    if m:
        runs.setdefault(int(m.group(2) or 0), {})[int(m.group(1))] = pd.to_numeric(data[column], errors='coerce')
assert sorted(runs) == [0, 1, 2], f"the raw export holds the run and its two overlays: {list(data.columns)}"
times = [c for c in data.columns if 'time' in str(c).lower()]
seconds = pd.to_numeric(data[times[0]], errors='coerce') if times else None
expected = {}
bases = {}
for run, probes in runs.items():
    base = min(values.min() for values in probes.values())
    bases[run] = base
    for probe, values in probes.items():
        keep = values.notna()
        x = seconds[keep] if seconds is not None and seconds[keep].notna().all() else np.arange(keep.sum())
        expected[(run, probe)] = float(np.trapz(values[keep] - base, x))
# The export's area table: the one whose heading speaks of the base.
rows = list(csv.reader(open(results, encoding='utf-8')))
tables, current = [], None
for row in rows:
    if len(row) <= 1 or (row and row[0].startswith('# ')):
        current = {'title': row[0] if row else '', 'head': [], 'rows': []}
        tables.append(current)
    elif current is not None:
        (current['rows'] if label.match(row[0]) else current['head']).append(row)
area = [t for t in tables if 'Area' in t['title'] and any('above' in cell for head in t['head'] for cell in head)]
assert area, "the export holds no area table naming its base: " + ", ".join(t['title'] for t in tables)
heading = " ".join(cell for head in area[0]['head'] for cell in head)
for run, base in bases.items():
    level = f"{base:.1f}"
    assert level in heading, f"the area heading names no base {level} of run {run}: {heading!r}"
checked = 0
for row in area[0]['rows']:
    m = label.match(row[0])
    run, probe = int(m.group(2) or 0), int(m.group(1))
    shown = float(next(c for c in row[1:] if re.fullmatch(r'-?[0-9]+(\.[0-9]+)?', c.strip())))
    want = expected[(run, probe)]
    assert abs(shown - want) <= 0.02 + 1e-6 * abs(want), f"{row[0]}: {shown}, pandas {want:.2f}"
    checked += 1
assert checked == sum(len(p) for p in runs.values()), f"{checked} area rows"
print(f"{checked} areas")
PY
    }
    areas=$(overlaid_areas) || check overlay-areas false
    pass "each run's area under curve is its own above its own base, as pandas has it ($areas)"
    printed_peak_rows() {
        "$PYTHON" - "$OUT/overlaid-results.csv" "$OUT/overlaid.txt" <<'PY'
import csv, re, sys
results, report = sys.argv[1:3]
label = re.compile(r'^\s*#(\d+) (\([^)]*\)(?: \(run \d+\))?)')
rows = list(csv.reader(open(results, encoding='utf-8')))
exported, blocks, time_column = [], [], None
for row in rows:
    if len(row) <= 1 or (row and row[0].startswith('# ')):
        time_column = None
        continue
    if any('Peak difference' in cell for cell in row):
        time_column = next((i for i, cell in enumerate(row) if cell.startswith('Time')), None)
        continue
    m = label.match(row[0]) if time_column is not None else None
    if not m:
        continue
    exported.append(f"#{m.group(1)} {m.group(2)}")
    if time_column < len(row) and row[time_column].strip():
        blocks.append((int(m.group(1)), row[time_column].strip()))
assert exported and blocks, "the export holds no peak difference rows"
lines, inside = [], False
for line in open(report, encoding='utf-8').read().splitlines():
    if '\f' in line or 'Kalvix Version' in line:
        inside = False
    if re.search(r'Peak Di\S*erence', line):
        inside = True
    elif inside:
        lines.append(line)
numbers = [int(m.group(1)) if (m := label.match(line)) else 0 for line in lines]
printed = [f"#{m.group(1)} {m.group(2)}" for line in lines if (m := label.match(line))]
assert printed == exported, f"printed rows {printed}\nexported rows {exported}"
# Each printed time with the probe it stands by (-1 between two probes):
# equal spreads name the same earliest time, and a probe's rows continued on
# the next page repeat its difference.
stands = set()
times = {time for _, time in blocks}
for i, line in enumerate(lines):
    time = next((t for t in times if line.rstrip().endswith(' ' + t)), None)
    if time is None:
        continue
    above = next((numbers[k] for k in range(i, -1, -1) if numbers[k]), 0)
    below = next((numbers[k] for k in range(i, len(lines)) if numbers[k]), 0)
    stands.add((above if above == below else -1, time))
assert stands == set(blocks), f"printed differences by their probes {sorted(stands)}, exported {sorted(blocks)}"
print(f"{len(printed)} rows")
PY
    }
    peaks=$(printed_peak_rows) || check printed-peak-difference-rows false
    pass "the printed peak difference lists the exported rows, each difference beside its probe ($peaks)"
}
new_user_zoomed_and_overlaid

# ---------------------------------------------------------------------------
# A limit typed in °F. A run whose #1 starts at 300 °C (572 °F), opened in a
# °F session; on the Maximum/Minimum page's settings, "Maximum temperature
# above (°F)" ticked (every probe) and 392 typed, OK. 392 °F is 200 °C: by
# hand from the run's own export, every probe whose maximum is above 200 °C
# fails (#1, and #2 at 392.9 °F, 200.5 °C), none other. The lamps come up
# with the failed one lit, and the printed report lists those probes'
# alarms "above 392.0" and the limit as 392.0 °F; a limit read as 392 °C
# would pass the run, one converted by the scale alone (217.8 °C) would
# fail #1 alone. The session goes back to °C at the end.
new_user_limit_in_fahrenheit() {
    local settings
    "$MAKE_RUN" "$OUT/Limit.vek" --shift=0 --first=300 >/dev/null
    menu t n
    wait_idle
    open_run "$OUT/Limit.vek"
    xdotool mousemove "$MAXIMUM_MINIMUM_TAB_X" 829 click 1
    wait_idle
    xdotool mousemove 20 565 click 1
    settings=$(dialog '^Analysis Settings$')
    # The alarm's box (which takes every probe), then its limit.
    click_in "$settings" 41 495
    click_in "$settings" 322 495
    type_text 392
    keys Return
    wait_idle
    click_in "$settings" 469 644
    wait_gone '^Analysis Settings$' || fail "the Maximum/Minimum settings stayed open"
    wait_idle
    limit_lamps() {
        local red green
        read -r red green < <(lamps_lit)
        [ "$red" -gt 20 ] && [ "$green" -eq 0 ] ||
            { echo "a limit of 392 °F: $red lit red and $green lit green lamp pixels" >&2; return 1; }
    }
    check fahrenheit-limit-lamp limit_lamps && pass "a Maximum-above limit typed as 392 °F fails the run in the lamps"
    rm -f "$OUT/Limit.csv"
    export_results raw-header
    wait_file "$OUT/Limit.csv" || fail "the raw export of the run with its °F limit wrote no file"
    print_pdf Limit >"$OUT/limit-in-fahrenheit.txt"
    limit_by_hand() {
        "$PYTHON" - "$OUT/Limit.csv" "$OUT/limit-in-fahrenheit.txt" <<'PY'
import re, sys
import pandas as pd
readings = pd.read_csv(sys.argv[1], comment='#')
report = open(sys.argv[2], encoding='utf-8').read()
limit_c = (392 - 32) / 1.8
assert abs(limit_c - 200.0) < 1e-9
maxima = {}
for column in readings.columns:
    m = re.match(r'#(\d+) \(°F\)$', str(column).strip())
    if m:
        maxima[int(m.group(1))] = pd.to_numeric(readings[column], errors='coerce').max()
assert maxima, f"no '#n (°F)' columns in {list(readings.columns)}"
failing = {n for n, top in maxima.items() if (top - 32) / 1.8 > limit_c}
assert failing and failing != set(maxima), f"by hand every probe or none fails: {maxima}"
printed = {int(m.group(1)): float(m.group(2)) for m in
           re.finditer(r'Maximum/Minimum #(\d+)\s+Maximum \(°F\) above the limit \((-?[0-9.]+) above 392\.0\)', report)}
assert set(printed) == failing, f"printed alarms {sorted(printed)}, by hand {sorted(failing)} (maxima {maxima})"
for n, top in printed.items():
    assert abs(top - maxima[n]) < 0.06, f"#{n}: printed maximum {top} °F, exported {maxima[n]} °F"
assert re.search(r'Maximum temperature above \(°F\)\s+392\.0\b', report), "the printed limit is not 392.0 °F"
print(", ".join(f"#{n}" for n in sorted(failing)))
PY
    }
    failed=$(limit_by_hand) || check fahrenheit-limit-printed false
    pass "the report prints the limit as 392.0 °F and fails the probes above 200 °C by hand ($failed)"
    menu t n
    wait_idle
}
# The Maximum/Minimum page's tab.
MAXIMUM_MINIMUM_TAB_X=492
new_user_limit_in_fahrenheit

# ---------------------------------------------------------------------------
# The sample oven run, as a new user first opens it on a 1280x900 screen,
# then Set-up > Edit Process File: the "Process File" sheet opens whole on
# the screen (its OK and Cancel buttons, under its pages, with it), and
# every page shown keeps it there. Cancel closes it.
new_user_process_file_fits() {
    local sheet x y width height tab_x
    open_run "$SAMPLES/Sample Oven Run.vek"
    sheet=$(menu_dialog '^Process File$' s d)
    sheet_inside() {
        eval "$(xwininfo -id "$sheet" | awk '/Absolute upper-left X:/ { print "x=" $NF }
            /Absolute upper-left Y:/ { print "y=" $NF } /Width:/ { print "width=" $NF } /Height:/ { print "height=" $NF }')"
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1280 ] && [ $((y + height)) -le 900 ] ||
            { echo "the Process File sheet lies at $x,$y, ${width}x$height, past a 1280x900 screen" >&2; return 1; }
    }
    check process-file-fits sheet_inside && pass "Edit Process File opens whole on a 1280x900 screen (${width}x$height)"
    # Each tab in turn, clicked along the tab row from the left: each page
    # is built as it is first shown.
    for tab_x in $(seq 15 25 $((width < 660 ? width - 20 : 640))); do
        click_in "$sheet" "$tab_x" "$PROCESS_FILE_TAB_Y"
        wait_idle "$sheet" || fail "the Process File sheet closed at its tab row's x $tab_x"
    done
    check process-file-pages-fit sheet_inside && pass "every page of the Process File sheet keeps it on the screen (${width}x$height)"
    focus "$sheet"
    keys Escape
    wait_gone '^Process File$' || fail "Cancel left the Process File sheet open"
    wait_idle
}
# The middle of the Process File sheet's tab row.
PROCESS_FILE_TAB_Y=22
new_user_process_file_fits
