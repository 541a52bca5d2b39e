"""Holds what the program showed for a run to the reference.

    matrix_check.py --readings RAW.csv --results RESULTS.csv --report REPORT.txt
                    --unit C|F --window START,END|none --overlays N

RAW.csv is the program's raw export with its header (the readings of the run
and of its overlays as the program holds them, in the session's unit),
RESULTS.csv its export of every results set, REPORT.txt the printed report's
text. Every figure of the analyses the reference knows is worked out from
the readings and compared at the precision the program printed; the first
figures that differ are named and the exit status is 1. Prints "every
figure agrees" when none differs.
"""

import argparse
import csv
import io
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kalvix_reference as ref  # noqa: E402

# Differences of faults still being mended: each is printed as NOT YET HELD
# and fails the check only with REFERENCE_STRICT=1. A pattern is matched
# against the difference's text, with the combination's name before it.
NOT_YET_HELD = [
    # (r"pattern", "the fault, in a few words"),
]

LABEL = re.compile(r"^(#\d+) \(°[CF]\)(?: \(run (\d+)\))?$")


# The header's key of a humidity probe's column and the unit it names.
PROBE_UNIT = re.compile(r"^#probe unit #(\d+)\s*[,;=]\s*(%RH|g/m3|%Mv|ppm|DP)\s*$")
HUMIDITY_UNIT_KEYS = ("%RH", "g/m3", "%Mv", "ppm", "DP")


def humidity_columns(path):
    """{probe "#n": the unit key} of the humidity probes the header names."""
    with open(path, encoding="utf-8") as f:
        keys = [PROBE_UNIT.match(line) for line in f.read().splitlines() if line.startswith("#probe unit")]
    return {"#" + m.group(1): m.group(2) for m in keys if m}


def read_runs(path, humidity=False):
    """{run index (0 the run itself): (times, {probe: values})}: each run keeps
    the rows at which it has a reading. A humidity probe (a dew point's
    column is titled in degrees too) is left out, or alone kept with
    humidity=True."""
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if line and not line.startswith("#")]
    rows = list(csv.reader(lines))
    header, body = rows[0], rows[1:]
    humid = humidity_columns(path)
    columns = {}
    for c, title in enumerate(header):
        if humidity:
            # Only the run's own humidity columns, titled in their unit.
            m = re.match(r"^(#\d+) \([^()]*\)$", title.strip())
            if m and m.group(1) in humid:
                columns.setdefault(0, []).append((m.group(1), c))
            continue
        m = LABEL.match(title.strip())
        if m and m.group(1) in humid and not m.group(2):
            continue
        if m:
            columns.setdefault(int(m.group(2) or 0), []).append((m.group(1), c))
    runs = {}
    for run, probes in columns.items():
        times, values = [], {p: [] for p, _ in probes}
        for row in body:
            cells = [row[c].strip() if c < len(row) else "" for _, c in probes]
            if not any(cells):
                continue
            times.append(ref.parse_time(row[0]))
            for (p, _), cell in zip(probes, cells):
                values[p].append(float(cell) if cell else None)
        runs[run] = (times, values)
    return runs


def read_tables(path):
    """{table name: (title row, [rows])} of the results export."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    tables = {}
    name = None
    for line in text.splitlines():
        if line.startswith("# "):
            name = line[2:].split(" - Results over")[0].strip()
            tables[name] = None
            continue
        if not line.strip() or name is None:
            continue
        row = next(csv.reader(io.StringIO(line)))
        if tables[name] is None:
            tables[name] = (row, [])
        else:
            tables[name][1].append(row)
    return {k: v for k, v in tables.items() if v is not None}


def decimals(cell):
    cell = cell.strip().lstrip("+")
    return len(cell.split(".")[1]) if "." in cell else 0


def number(cell):
    cell = cell.strip().lstrip("+")
    if ":" in cell:
        return ref.parse_time(cell)
    return float(cell)


class Check:
    def __init__(self, combination):
        self.combination = combination
        self.differences = []
        self.compared = 0
        # What an empty field of the readings is (a lost reading, or no
        # sample at all), and whether the time at a level counts a lost
        # reading with the reading before it.
        self.empty = "lost"
        self.repeat_last = False
        # No slope window reaches past the last reading worked out over.
        self.slopes_inside = False

    def figure(self, where, shown, expected):
        """The figure as shown against the reference's, at the shown precision."""
        shown = shown.strip()
        if expected is None:
            if shown not in ("", "n/a"):
                self.differences.append(f"{where}: shown {shown}, the reference has no value")
            return
        if shown in ("", "n/a"):
            self.differences.append(f"{where}: shown empty, the reference gives {expected:.6g}")
            return
        self.compared += 1
        tolerance = 0.5 * 10 ** -decimals(shown) * 1.0001 + 1e-9 * abs(expected)
        if abs(number(shown) - expected) > tolerance:
            self.differences.append(f"{where}: shown {shown}, the reference gives {expected:.6f}")


def column(title, text):
    for c, t in enumerate(title):
        if t.strip().startswith(text):
            return c
    return None


def rows_by_probe(rows):
    out = {}
    for row in rows:
        m = LABEL.match(row[0].strip())
        if m:
            out[(int(m.group(2) or 0), m.group(1))] = row
    return out


def check_maximum_minimum(check, tables, runs, window):
    table = tables.get("Maximum/Minimum")
    if table is None:
        check.differences.append("the export holds no Maximum/Minimum table")
        return
    title, rows = table
    figures = [("Maximum", "maximum"), ("Time of maximum", "time_of_maximum"), ("Mean", "mean"),
               ("Standard deviation", "standard_deviation"), ("Minimum", "minimum"),
               ("Time of minimum", "time_of_minimum")]
    for (run, probe), row in rows_by_probe(rows).items():
        if run not in runs or probe not in runs[run][1]:
            check.differences.append(f"Maximum/Minimum {row[0]}: no such readings in the raw export")
            continue
        times, values = runs[run]
        expected = ref.max_min(times, values[probe], window)
        for name, key in figures:
            c = column(title, name)
            if c is not None:
                check.figure(f"Maximum/Minimum {row[0]} {title[c]}", row[c], expected[key])
        # The deviation of the maximum from the temperature the heading names.
        c = column(title, "Deviation from")
        m = re.match(r"Deviation from (-?[\d.]+)", title[c]) if c is not None else None
        if m and expected["maximum"] is not None:
            check.figure(f"Maximum/Minimum {row[0]} {title[c]}", row[c], expected["maximum"] - float(m.group(1)))


def check_peak_difference(check, tables, runs, window, overlays):
    table = tables.get("Peak Difference")
    if table is None:
        return
    title, rows = table
    value, when = column(title, "Peak difference"), column(title, "Time of difference")
    by_probe = rows_by_probe(rows)
    if overlays == 0:
        times, probes = runs[0]
        best = ref.peak_difference(times, probes, window)
        first = min(by_probe.items(), key=lambda kv: int(kv[0][1][1:]))[1]
        check.figure(f"Peak Difference {first[0]} {title[value]}", first[value], best and best[0])
        check.figure(f"Peak Difference {first[0]} {title[when]}", first[when], best and best[1])
        return
    everyone = [runs[r] for r in sorted(runs)]
    for (run, probe), row in by_probe.items():
        if run != 0:
            continue
        best = ref.peak_difference_across_runs(everyone, probe, window)
        check.figure(f"Peak Difference {row[0]} {title[value]}", row[value], best and best[0])
        check.figure(f"Peak Difference {row[0]} {title[when]}", row[when], best and best[1])


def check_slopes(check, tables, runs, window, rise_window):
    table = tables.get("Slope")
    if table is None or rise_window is None:
        return
    title, rows = table
    figures = [("Max. rising slope", "rise"), ("Time of rise", "rise_time"), ("Max. falling slope", "fall"),
               ("Time of fall", "fall_time"), ("Mean slope", "mean")]
    for (run, probe), row in rows_by_probe(rows).items():
        times, values = runs[run]
        expected = ref.slopes(times, values[probe], rise_window, window, empty=check.empty,
                              inside=check.slopes_inside)
        for name, key in figures:
            c = column(title, name)
            if c is None:
                continue
            if key.endswith("_time") and row[c].strip() not in ("", "n/a") and expected[key + "s"]:
                # Of windows with the same slope any may be named.
                shown = number(row[c])
                near = min(expected[key + "s"], key=lambda t: abs(t - shown))
                check.figure(f"Slope {row[0]} {title[c]}", row[c], near)
            else:
                check.figure(f"Slope {row[0]} {title[c]}", row[c], expected[key])


def check_rise_fall(check, tables, runs, window, low, high):
    """Rise and fall times and rates through the range typed, of every probe
    of every run; a figure found by a partial rule is marked "*"."""
    table = tables.get("Rise/Fall")
    if table is None:
        check.differences.append("the export holds no Rise/Fall table")
        return
    title, rows = table
    figures = [("Rise time", "rise", "rise_partial"), ("Rise rate", "rise_rate", "rise_partial"),
               ("Fall time", "fall", "fall_partial"), ("Fall rate", "fall_rate", "fall_partial"),
               ("Rise + fall", "rise_plus_fall", None)]
    columns = [(c, key, partial) for name, key, partial in figures
               for c, t in enumerate(title) if name in t]
    if len(columns) != len(figures):
        check.differences.append(f"the Rise/Fall table shows no range's figures: {title}")
        return
    for (run, probe), row in rows_by_probe(rows).items():
        times, values = runs[run]
        expected = ref.rise_fall(times, values[probe], low, high, window)
        for c, key, partial in columns:
            shown = row[c].strip()
            where = f"Rise/Fall {row[0]} {title[c]}"
            check.figure(where, shown.rstrip("*"), expected[key])
            if partial and expected[key] is not None and shown.endswith("*") != expected[partial]:
                check.differences.append(f"{where}: shown {shown}, the reference's is "
                                         + ("partial (*)" if expected[partial] else "a full one"))


def check_difference(check, path, runs, window):
    """The difference of probes #1 and #2 of the run, reading by reading, as
    its page lists it (no value outside the part of the run the results are
    worked out over)."""
    times, probes = runs[0]
    trace, _, _ = ref.temperature_difference(times, probes["#1"], probes["#2"], window)
    expected = {round(t, 3): d for t, d in trace}
    with open(path, encoding="utf-8") as f:
        rows = [line.split("\t") for line in f.read().splitlines() if line.strip()]
    if not rows:
        check.differences.append("the temperature difference page lists no readings")
    for when, shown in rows:
        t = round(ref.parse_time(when), 3)
        if t not in expected:
            # The page steps at the run's shortest interval: where the run
            # has no reading it shows none.
            if shown.strip() not in ("", "n/a"):
                check.differences.append(f"Temperature difference at {when}: shown {shown.strip()}, "
                                         "the run has no reading at that time")
            continue
        check.figure(f"Temperature difference #1 - #2 at {when}", shown, expected[t])


NUMBER = r"(-?[\d.]+)"


def check_reflow(check, tables, runs, window, slope_window):
    """The reflow table's figures of every probe, each from the analysis it
    is made of: the steepest slopes (the slope window), the rise through the
    first range and from a level to the peak, the slopes to the peak, the time
    above the liquidus and within an offset of the peak, the peak and, on the
    first probe of a run, the spread of the probes' peaks. The levels are the
    headings' (in the session's unit)."""
    table = tables.get("Reflow Results")
    if table is None:
        return
    title, rows = table

    def heading(pattern):
        """The column whose title matches and the numbers the title names."""
        for c, t in enumerate(title):
            m = re.match(pattern, t.strip())
            if m:
                return c, [float(g) for g in m.groups()]
        return None, [None] * re.compile(pattern).groups

    by_probe = rows_by_probe(rows)
    for (run, probe), row in by_probe.items():
        times, probes = runs[run]
        values = probes[probe]
        extremes = ref.max_min(times, values, window)
        sloped = {}
        c, _ = heading(r"Max\. rising slope")
        if c is not None and slope_window is not None:
            c_above, above = heading(r"Slope above " + NUMBER)
            sloped = ref.slopes(times, values, slope_window, window, above[0] if above else None, empty=check.empty,
                                inside=check.slopes_inside)
            check.figure(f"Reflow {row[0]} {title[c]}", row[c], sloped["rise"])
            c2, _ = heading(r"Time of max\. rising slope")
            if c2 is not None and sloped["rise_times"]:
                shown = row[c2].strip()
                near = min(sloped["rise_times"], key=lambda t: abs(t - number(shown))) \
                    if shown not in ("", "n/a") else sloped["rise_time"]
                check.figure(f"Reflow {row[0]} {title[c2]}", row[c2], near)
            c3, _ = heading(r"Max\. falling slope")
            if c3 is not None:
                check.figure(f"Reflow {row[0]} {title[c3]}", row[c3], sloped["fall"])
            if c_above is not None:
                check.figure(f"Reflow {row[0]} {title[c_above]}", row[c_above], sloped["rise_after_level"])
        c, (low, high) = heading(r"Rise " + NUMBER + "-" + NUMBER)
        if c is not None:
            r = ref.rise_fall(times, values, low, high, window, peaks_and_valleys=True)
            shown = row[c].strip()
            check.figure(f"Reflow {row[0]} {title[c]}", shown.rstrip("*"), r["rise"])
            # Marked "*": found up to the peak, or from the dip the last
            # climb started at (not a whole passage through the range).
            marked = r["rise_partial"] or r["rise_from_dip"]
            if r["rise"] is not None and shown.endswith("*") != marked:
                check.differences.append(f"Reflow {row[0]} {title[c]}: shown {shown}, the reference's is "
                                         + ("partial (*)" if marked else "a full one"))
        c, (level,) = heading(r"Rise from " + NUMBER)
        if c is not None:
            check.figure(f"Reflow {row[0]} {title[c]}", row[c], ref.rise_to_peak(times, values, level, window))
        c_mean, _ = heading(r"Mean slope to peak")
        c_level, levels = heading(r"Slope " + NUMBER + r"°[CF] to peak")
        if c_mean is not None or c_level is not None:
            to_peak, from_level = ref.slopes_to_peak(times, values, levels[0] if c_level is not None else 0.0, window)
            if c_mean is not None:
                check.figure(f"Reflow {row[0]} {title[c_mean]}", row[c_mean], to_peak)
            if c_level is not None:
                check.figure(f"Reflow {row[0]} {title[c_level]}", row[c_level], from_level)
        c, (level,) = heading(r"Time above " + NUMBER)
        if c is not None:
            t = ref.time_at(times, values, level, window=window, empty=check.empty, repeat_last=check.repeat_last)
            check.figure(f"Reflow {row[0]} {title[c]}", row[c], t["total"])
        c, (offset,) = heading(r"Time within " + NUMBER)
        if c is not None and extremes["maximum"] is not None:
            t = ref.time_at(times, values, extremes["maximum"] - offset, window=window, empty=check.empty,
                            repeat_last=check.repeat_last)
            check.figure(f"Reflow {row[0]} {title[c]}", row[c], t["total"])
        c, _ = heading(r"Peak \(")
        if c is not None:
            check.figure(f"Reflow {row[0]} {title[c]}", row[c], extremes["maximum"])
        c, _ = heading(r"Delta T")
        first = min((p for r_, p in by_probe if r_ == run), key=lambda p: int(p[1:]))
        if c is not None and probe == first:
            peaks = [ref.max_min(times, v, window)["maximum"] for v in probes.values()]
            peaks = [x for x in peaks if x is not None]
            check.figure(f"Reflow {row[0]} {title[c]}", row[c], max(peaks) - min(peaks) if peaks else None)


def check_time_at(check, tables, runs, window, level):
    """The time above the level typed, and the time it was first reached."""
    table = tables.get("Time At")
    if table is None:
        check.differences.append("the export holds no Time At table")
        return
    title, rows = table
    total, reached = None, None
    for c, t in enumerate(title):
        if "Time reached" in t:
            reached = c
        elif total is None and ("Time above" in t or "Time at level" in t):
            total = c
    if total is None:
        check.differences.append(f"the Time At table has no time at the level: {title}")
        return
    for (run, probe), row in rows_by_probe(rows).items():
        times, values = runs[run]
        expected = ref.time_at(times, values[probe], level, above=True, window=window, empty=check.empty,
                               repeat_last=check.repeat_last)
        check.figure(f"Time At {row[0]} {title[total]}", row[total], expected["total"] if expected["first"] is not None else 0.0)
        if reached is not None:
            check.figure(f"Time At {row[0]} {title[reached]}", row[reached], expected["first"])


F0_SET = re.compile(r"^#(\d+)\..*\(([-\d.]+), z ([\d.]+), D ([\d:.]+) mm:ss\.ss\) (F0 \(min\)|Decimal reductions)$")
# The cook value's column (its set's reference temperature and, where the
# heading is wide enough, its z) and its ratio to each set's F0 (or PU).
C0_SET = re.compile(r"\(([-\d.]+)(?:, z ([\d.]+))?\) C0 \(min\)$")
C0_RATIO = re.compile(r"#(\d+)\. C0 / (?:F0|PU)$")


def celsius_set(t_ref, z, unit):
    """A lethality set shown in the session's unit, in degrees Celsius (z a
    difference)."""
    return ((t_ref - 32) * 5 / 9, z * 5 / 9) if unit == "F" else (t_ref, z)


def cook_heading(heading, unit, cook_set=None):
    """The cook value's set (Tref, z in degrees Celsius) its column heads with,
    None for another column. A narrow heading gives the reference temperature
    only: its z is the set's the user typed, or the cook value's own."""
    m = C0_SET.search(heading.strip())
    if not m:
        return None
    if m.group(2):
        z = float(m.group(2))
    elif cook_set:
        z = cook_set[1]
    else:
        z = ref.COOK_Z * 9 / 5 if unit == "F" else ref.COOK_Z
    return celsius_set(float(m.group(1)), z, unit)


def check_f0(check, tables, runs, window, unit, cook_shown=False, cook_set=None, ratio_shown=True):
    """F0 and decimal reductions of every lethality set the table heads with
    its reference temperature, z and D (in the session's unit), and the cook
    value with its ratios to each F0 (in the results export)."""
    table = tables.get("F0 Value")
    if table is None:
        if cook_shown:
            check.differences.append("the results export holds no F0 Value table")
        return
    title, rows = table
    check_lethality(check, "F0 Value", title, rows, runs, window, unit, cook_shown, cook_set, ratio_shown)


def check_lethality(check, where, title, rows, runs, window, unit, cook_shown, cook_set=None, ratio_shown=True):
    """The lethality table's figures against the reference; cook_set is the
    cook value's (Tref, z) the user typed, in the session's unit; the ratios
    to each F0 stand beside the cook value unless switched off."""
    def celsius(t_ref, z):
        # The readings are in °F: Tref is shown in °F and z as a difference.
        return celsius_set(t_ref, z, unit)

    sets, cook, ratios = {}, None, {}
    for c, heading in enumerate(title):
        heading = heading.strip()
        m = F0_SET.search(heading)
        if m:
            t_ref, z = celsius(float(m.group(2)), float(m.group(3)))
            sets.setdefault(int(m.group(1)), (t_ref, z, ref.parse_time(m.group(4)) / 60.0, {}))[3][
                "f_minutes" if m.group(5).startswith("F0") else "decimal_reductions"] = c
            continue
        found = cook_heading(heading, unit, cook_set)
        if found:
            cook = found + (c,)
            continue
        m = C0_RATIO.search(heading)
        if m:
            ratios[int(m.group(1))] = c
    if not sets:
        check.differences.append(f"{where}: no lethality set's F0 column in {title}")
        return
    if cook_shown != (cook is not None):
        check.differences.append(f"{where}: the cook value is {'not ' if cook_shown else ''}shown, though the "
                                 f"option to show it is {'on' if cook_shown else 'off'}")
    # The set the user typed, or the cook value's own (in a °F installation
    # its whole-number °F equivalents).
    own = [celsius(*cook_set)] if cook_set else [(ref.COOK_T_REF, ref.COOK_Z), ((210 - 32) * 5 / 9, 60 * 5 / 9)]
    if cook is not None and not any(abs(cook[0] - t) < 0.01 and abs(cook[1] - z) < 0.01 for t, z in own):
        check.differences.append(f"{where}: the cook value's set is ({cook[0]:.4f} °C, z {cook[1]:.4f} °C), not "
                                 + (f"the one typed ({cook_set[0]:g}, z {cook_set[1]:g} °{unit})" if cook_set else
                                    "the cook value's own (100 °C, z 33 °C, or 210 °F, z 60 °F)"))
    if cook is not None and bool(ratios) != ratio_shown:
        check.differences.append(f"{where}: the cook value's ratios to F0 are {'not ' if ratio_shown else ''}shown, "
                                 f"though they are switched {'on' if ratio_shown else 'off'}")
    for n in ratios:
        if n not in sets:
            check.differences.append(f"{where}: a ratio of the cook value to set #{n}, which has no F0 column")
    for (run, probe), row in rows_by_probe(rows).items():
        times, values = runs[run]
        readings = values[probe]
        if unit == "F":
            readings = [None if v is None else (v - 32) * 5 / 9 for v in readings]
        f_of_set = {}
        for n, (t_ref, z, d_minutes, columns) in sets.items():
            r = ref.f0(times, readings, t_ref, z, d_minutes, window, empty=check.empty)
            f_of_set[n] = r["f_minutes"]
            for key, c in columns.items():
                check.figure(f"{where} {row[0]} {title[c]}", row[c], r[key])
        if cook is None:
            continue
        c0 = ref.cook_value(times, readings, cook[0], cook[1], window, empty=check.empty)
        check.figure(f"{where} {row[0]} {title[cook[2]]}", row[cook[2]], c0)
        for n, c in ratios.items():
            check.figure(f"{where} {row[0]} {title[c]}", row[c], ref.cook_ratio(c0, f_of_set.get(n)))


PRINTED_COOK_ALARM = re.compile(r"Cook value #(\d+)\s+Cook value \(minutes\) below limit \(([\d.]+) below ([\d.]+)\)")


def check_cook_verdict(check, tables, runs, window, unit, cook_set, minimum, verdicts_path, lamp, report_path):
    """A minimum cook value (minutes) fails each probe whose cook value, at the
    two decimals shown, is below it: on the F0 page its cell has the fail
    colour (the figure shown, over the zoom); the lamp and every verdict of
    the report judge the whole run, the run and the runs laid over it alike;
    the report's alarm list names each probe of the run that fails, with its
    cook value and the minimum."""
    title = (tables.get("F0 Value") or ([], []))[0]
    cook = next((found for found in (cook_heading(t, unit, cook_set) for t in title) if found), None)
    if cook is None:
        check.differences.append("a minimum cook value is set, but the results export gives no cook value")
        return

    def cook_of(run, probe, over):
        times, values = runs[run]
        readings = values[probe]
        if unit == "F":
            readings = [None if v is None else (v - 32) * 5 / 9 for v in readings]
        value = ref.cook_value(times, readings, cook[0], cook[1], over, empty=check.empty)
        return None if value is None else round(value, 2)

    def fails(value):
        return ref.cook_value_fails(value, minimum)

    for line in open(verdicts_path, encoding="utf-8").read().splitlines():
        label, shown = line.split("\t")
        m = LABEL.match(label.strip())
        if not m:
            continue
        run, probe = int(m.group(2) or 0), m.group(1)
        if run not in runs or probe not in runs[run][1]:
            check.differences.append(f"the F0 page's cook value of {label}: no such readings in the raw export")
            continue
        check.compared += 1
        expected = "failed" if fails(cook_of(run, probe, window)) else "shown"
        if shown != expected:
            check.differences.append(f"the F0 page shows the cook value of {label} {shown}, the minimum "
                                     f"{minimum:g} min gives {expected}")
    failing = {probe: cook_of(run, probe, None) for run, (times, values) in runs.items() for probe in values
               if fails(cook_of(run, probe, None))}
    verdict = "Failed" if failing else "Passed"
    check.compared += 1
    if lamp is not None and not lamp.strip().startswith("Result: " + verdict):
        check.differences.append(f"the lamp says {lamp.strip()!r}, the minimum cook value {minimum:g} gives {verdict}")
    with open(report_path, encoding="utf-8") as f:
        text = f.read()
    said = re.findall(r"\b(Passed|Failed)\b", text)
    wrong = [w for w in said if w != verdict]
    if wrong or not said:
        check.differences.append(f"the report says {wrong[0] if wrong else 'no verdict'}, the minimum cook value "
                                 f"{minimum:g} gives {verdict}")
    own = {probe: value for probe, value in failing.items() if probe in runs[0][1] and fails(cook_of(0, probe, None))}
    printed = {f"#{m.group(1)}": (float(m.group(2)), float(m.group(3))) for m in PRINTED_COOK_ALARM.finditer(text)}
    if set(printed) != set(own):
        check.differences.append(f"the report's alarms name the cook value of {sorted(printed) or 'no probe'}, the "
                                 f"minimum {minimum:g} min fails {sorted(own) or 'none'}")
    for probe, (value, limit) in printed.items():
        check.compared += 1
        if probe in own and (abs(value - own[probe]) > 0.005 or abs(limit - minimum) > 0.005):
            check.differences.append(f"the report's alarm gives the cook value of {probe} {value:.2f} below "
                                     f"{limit:.2f}, the reference {own[probe]:.2f} below {minimum:.2f}")


def check_cook_ratio_printed(check, report_path, ratio_shown):
    """The printed F0 table sets the ratios beside the cook value only while
    they are switched on."""
    with open(report_path, encoding="utf-8") as f:
        printed = re.search(r"C0 / (?:F0|PU)", f.read()) is not None
    check.compared += 1
    if printed != ratio_shown:
        check.differences.append(f"the report {'prints' if printed else 'does not print'} the cook value's ratios "
                                 f"to F0, though they are switched {'on' if ratio_shown else 'off'}")


def check_cook_printed(check, tables, report_path, unit, cook_set=None):
    """The printed report heads the cook value with its set's reference
    temperature and z, the export's set (where the export's narrower heading
    gives the reference temperature only, its z is the set's)."""
    title = (tables.get("F0 Value") or ([], []))[0]
    exported = next((found for found in (cook_heading(t, unit, cook_set) for t in title) if found), None)
    if exported is None:
        return
    with open(report_path, encoding="utf-8") as f:
        text = " ".join(f.read().split())
    # The lethality sets' descriptions: the cook value's is the one without a D.
    printed = [celsius_set(float(m.group(1)), float(m.group(2)), unit)
               for m in re.finditer(r"\(([-\d.]+), z ([\d.]+)\)", text)]
    check.compared += 1
    if not any(abs(t - exported[0]) < 0.01 and abs(z - exported[1]) < 0.01 for t, z in printed):
        check.differences.append(f"the printed report does not head the cook value with its set "
                                 f"({exported[0]:.2f} °C, z {exported[1]:.2f} °C)")


def page_lethality_table(path):
    """The F0 page's grid as a title row and probe rows: each column headed
    by its set's title and description above it and its own heading (the
    cells a heading covers are empty to its right; spacers have none)."""
    lines = [line.split("\t") for line in open(path, encoding="utf-8").read().splitlines()
             if line and not line.startswith("## ")]
    if len(lines) < 3:
        return [], []
    heads, body = lines[:3], lines[3:]

    def carried(row, c):
        for k in range(min(c, len(row) - 1), 0, -1):
            if row[k].strip():
                return row[k].strip()
        return ""

    title, keep = [lines[0][0]], [0]
    for c in range(1, max(len(r) for r in lines)):
        own = heads[2][c].strip() if c < len(heads[2]) else ""
        if not own:
            continue
        parts = [carried(heads[0], c)]
        if own.startswith("F0") or own.startswith("PU") or own.startswith("Decimal"):
            parts.append(carried(heads[1], c))
        title.append(" ".join(p for p in parts + [own] if p))
        keep.append(c)
    rows = [[r[c] if c < len(r) else "" for c in keep] for r in body]
    return title, rows


def check_area(check, tables, runs, window, band):
    table = tables.get("Area Under Curve")
    if table is None:
        return
    title, rows = table
    whole = column(title, "Area")
    zoomed = column(title, "Second area")
    for (run, probe), row in rows_by_probe(rows).items():
        times, values = runs[run]
        base = ref.run_minimum(values)
        check.figure(f"Area Under Curve {row[0]} {title[whole]} (above the run's own lowest reading, {base})",
                     row[whole], ref.area_under_curve(times, values[probe], base, empty=check.empty))
        if zoomed is not None and window is not None:
            low = max(base, band[0]) if band else base
            check.figure(f"Area Under Curve {row[0]} {title[zoomed]}", row[zoomed],
                         ref.area_under_curve(times, values[probe], low, window, band=band, empty=check.empty))


def check_furnace_survey(check, tables, runs, overshoots=None):
    """Every probe's figures over every set point's window of a furnace
    survey, the window, set point and tolerances as the table gives them (in
    the session's unit), and each set point's verdict (overshoots: the set
    points whose approach a probe overshot, which fail)."""
    table = tables.get("Uniformity Survey")
    if table is None:
        return
    title, rows = table
    at = {name: column(title, name) for name in
          ("Temperature", "Lower tolerance", "Upper tolerance", "Window start", "Window end", "Run", "Probe",
           "Minimum", "Maximum", "Mean", "Spread", "Maximum deviation", "Minimum deviation", "Ppk")}
    missing = [name for name, c in at.items() if c is None]
    if missing:
        check.differences.append(f"the Uniformity Survey table has no {', '.join(missing)}: {title}")
        return
    keys = {"Minimum": "minimum", "Maximum": "maximum", "Mean": "mean", "Spread": "spread",
            "Maximum deviation": "maximum_deviation", "Minimum deviation": "minimum_deviation", "Ppk": "ppk"}
    verdicts = {}
    for row in rows:
        run, probe = int(row[at["Run"]]) - 1, "#" + row[at["Probe"]].strip()
        if run not in runs or probe not in runs[run][1]:
            check.differences.append(f"Uniformity Survey run {run + 1} probe {probe}: no such readings in the raw export")
            continue
        times, values = runs[run]
        set_point = number(row[at["Temperature"]])
        w = ref.survey_window(times, values[probe], number(row[at["Window start"]]), number(row[at["Window end"]]),
                              set_point, number(row[at["Lower tolerance"]]), number(row[at["Upper tolerance"]]))
        for name, key in keys.items():
            check.figure(f"Uniformity Survey set point {set_point:g} {probe} {title[at[name]]}", row[at[name]],
                         w and w[key])
        passes = ref.survey_window_passes(w, set_point, number(row[at["Lower tolerance"]]),
                                          number(row[at["Upper tolerance"]]))
        verdicts.setdefault(set_point, (row[0].strip(), []))[1].append(passes is not False)
    # Each row gives its set point's verdict: passed when every probe's
    # window is within the tolerance band.
    for set_point, (shown, probes) in verdicts.items():
        expected = "Pass" if all(probes) and not (overshoots or {}).get(set_point) else "Fail"
        check.compared += 1
        if shown != expected:
            check.differences.append(f"Uniformity Survey set point {set_point:g}: the result says {shown}, "
                                     f"the reference's is {expected}")


def listed_set_point(grid, set_points, start_at):
    """The set point a furnace survey page's grid is about: the one whose
    window start (its item start_at) is among the grid's readings, listed
    from the window's start or, where the page shows the approach, from the
    approach's start before it; None when no set point's is."""
    after = [line for line in grid if line[0].startswith("Temperatures at times")]
    listed = []
    for line in grid[grid.index(after[0]) + 1:] if after else []:
        try:
            listed.append(number(line[0]))
        except ValueError:
            break
    for sp in set_points:
        if any(sp[start_at] - 1e-9 <= t < sp[start_at] + 60 for t in listed):
            return sp
    return None


def check_survey_page(check, tables, runs, path):
    """The furnace survey page's grid of a set point (the set point whose
    window its readings start at): every probe's minimum, maximum, mean,
    spread and Ppk, and over every probe the largest spread (the
    uniformity) and the overall Ppk."""
    table = tables.get("Uniformity Survey")
    if table is None:
        check.differences.append("the furnace survey page is shown but the export holds no Uniformity Survey table")
        return
    title, rows = table
    at = {name: column(title, name) for name in
          ("Temperature", "Lower tolerance", "Upper tolerance", "Window start", "Window end")}
    set_points = []
    for row in rows:
        key = tuple(number(row[at[name]]) for name in at)
        if key not in set_points:
            set_points.append(key)
    with open(path, encoding="utf-8") as f:
        grids = [[line.split("\t") for line in part.splitlines() if line.strip()]
                 for part in f.read().split("## grid\n") if part.strip()]
    times, probes = runs[0]
    for grid in grids:
        heading = grid[0]
        lines = {line[0].strip().split(" (")[0]: line for line in grid[1:]}
        match = listed_set_point(grid, set_points, 3)
        if match is None:
            check.differences.append(f"the furnace survey page's grid lists no set point's window start among its "
                                     f"readings: {set_points}")
            continue
        set_point, low, high, begin, end = match
        windows = {}
        for c, cell in enumerate(heading[1:], start=1):
            probe = cell.strip().split(" ")[0]
            if probe in probes:
                windows[c] = (probe, ref.survey_window(times, probes[probe], begin, end, set_point, low, high))
        for name, key in (("Min", "minimum"), ("Max", "maximum"), ("Mean", "mean"), ("Spread", "spread"), ("Ppk", "ppk")):
            line = lines.get(name)
            if line is None:
                check.differences.append(f"the furnace survey page shows no {name} row")
                continue
            for c, (probe, w) in windows.items():
                check.figure(f"the furnace survey page at {set_point:g}: {probe} {name}", line[c], w and w[key])
        overall = ref.survey_set_point([w for _, w in windows.values()], set_point, low, high)
        for name, key in (("Max. spread", "uniformity"), ("Overall Ppk", "ppk")):
            line = lines.get(name)
            if line is None:
                check.differences.append(f"the furnace survey page shows no {name} row")
                continue
            check.figure(f"the furnace survey page at {set_point:g}: {name}", line[1], overall and overall[key])


def survey_class_specifications(text, unit="C"):
    """The class specifications of --survey-classes: (name, classes) each,
    the classes' deviations in the session's unit."""
    out = []
    for part in text.split("|"):
        name, bands = part.split(":", 1)
        classes = [tuple(float(x) for x in band.split(",")) for band in bands.split(";") if band]
        if unit == "F":
            classes = [(ref.to_f_difference(lower), ref.to_f_difference(upper)) for lower, upper in classes]
        out.append((name, classes))
    return out


def shown_classes(text, names):
    """{name: the class a text gives it ("class 2" is 2, "class n/a" 0)}, for
    each class specification it names."""
    found = {}
    for name in names:
        m = re.search(re.escape(name) + r": class ([^\s,]+)", text)
        if m:
            found[name] = int(m.group(1)) if m.group(1).isdigit() else 0
    return found


def check_survey_classes(check, tables, runs, specifications, include_tolerance, page_path, report_path):
    """The furnace class each set point earns under each class specification
    the survey holds, worked out from every probe's window (the lowest
    minimum and the highest maximum less the set point), against the
    export's column of each specification, the survey page's "Furnace
    class" row, the printed survey table of each set point
    and the printed survey details' "Survey class" (a specification's widest
    class over the set points, none when a set point reaches none)."""
    table = tables.get("Uniformity Survey")
    if table is None:
        check.differences.append("the survey holds classes but the export holds no Uniformity Survey table")
        return
    title, rows = table
    at = {name: column(title, name) for name in
          ("Set point", "Temperature", "Lower tolerance", "Upper tolerance", "Window start", "Window end", "Run",
           "Probe")}
    names = [name for name, _ in specifications]
    windows = {}
    for row in rows:
        key = tuple(number(row[at[name]]) for name in list(at)[:6])
        run, probe = int(row[at["Run"]]) - 1, "#" + row[at["Probe"]].strip()
        if run not in runs or probe not in runs[run][1]:
            continue
        times, values = runs[run]
        windows.setdefault(key, []).append(ref.survey_window(times, values[probe], key[4], key[5], key[1], key[2],
                                                             key[3]))
    expected = {key: ref.survey_classes([classes for _, classes in specifications], got, key[1], key[2], key[3],
                                        include_tolerance)
                for key, got in windows.items()}

    def compare(where, shown, classes):
        for name, earned in zip(names, classes):
            check.compared += 1
            if shown.get(name) != earned:
                check.differences.append(f"{where}: {name} class {shown.get(name)}, the reference's is {earned}")

    # The export: a column a specification, the set point's class on each
    # of its lines (empty for none).
    for name in names:
        at_class = column(title, f"{name} class")
        if at_class is None:
            check.differences.append(f"the Uniformity Survey table has no column of the class under {name}: {title}")
            continue
        for row in rows:
            key = tuple(number(row[at[name_]]) for name_ in list(at)[:6])
            if key not in expected:
                continue
            cell = row[at_class].strip()
            earned = expected[key][names.index(name)]
            check.compared += 1
            if (int(cell) if cell else 0) != earned:
                check.differences.append(f"the Uniformity Survey table at set point {key[0]:g} probe {row[at['Probe']]}: "
                                         f"{name} class {cell!r}, the reference's is {earned}")
    if page_path:
        with open(page_path, encoding="utf-8") as f:
            grids = [[line.split("\t") for line in part.splitlines() if line.strip()]
                     for part in f.read().split("## grid\n") if part.strip()]
        for grid in grids:
            key = listed_set_point(grid, list(expected), 4)
            line = next((line for line in grid if line[0].startswith("Furnace class")), None)
            if key is None or line is None:
                check.differences.append("the furnace survey page shows no set point's furnace class")
                continue
            compare(f"the furnace survey page at {key[1]:g}", shown_classes(" ".join(line[1:]), names), expected[key])
    if report_path:
        with open(report_path, encoding="utf-8") as f:
            report = f.read()
        # Each set point's printed survey table, from its heading to the next.
        headings = list(re.finditer(r"^Set point (\d+): ", report, re.M))
        for key, classes in sorted(expected.items()):
            parts = [report[h.end():headings[i + 1].start() if i + 1 < len(headings) else len(report)]
                     for i, h in enumerate(headings) if int(h.group(1)) == int(key[0])]
            if not parts:
                check.differences.append(f"the printed report has no survey table of set point {key[0]:g}")
            # The survey table itself; the pages of its readings repeat its heading.
            for part in [part for part in parts if "Furnace class" in part]:
                compare(f"the printed survey table of set point {key[0]:g} ({key[1]:g})",
                        shown_classes(" ".join(part.split()), names), classes)
        details = re.search(r"^Survey class\s*\n(.*?)\n\s*\n?(.*)$", report, re.M)
        shown = shown_classes(" ".join((details.group(1) + " " + details.group(2)).split()) if details else "", names)
        for name, widest in zip(names, ref.survey_class(list(expected.values())) or [0] * len(names)):
            check.compared += 1
            if shown.get(name) != widest:
                check.differences.append(f"the printed survey details' Survey class: {name} class {shown.get(name)}, "
                                         f"the reference's is {widest}")


BAKE_COLUMN = re.compile(r"^(?:#(\d+)|(Mean)) \([^)]*\)(?: R(\d+)| \(run (\d+)\))?$")
EXPORT_COLUMN = re.compile(r"^(?:#(\d+)|(Mean) \([^)]*\)|(Curves reaching)|(Curves))(?: \(Overlay (\d+)\))?$")


def page_bake_column(title):
    """(run, probe, what) of a column of the bake chart page: what is
    "time" for a probe's, "mean" for its run's mean; None for another."""
    m = BAKE_COLUMN.match(title)
    if not m:
        return None
    run = int(m.group(3) or m.group(4) or 0)
    return (run, "#" + m.group(1), "time") if m.group(1) else (run, None, "mean")


def export_bake_column(title):
    """(run, probe, what) of a column of the bake chart's export: a probe's
    time, its run's mean, how many curves reached the level ("reaching")
    and of how many ("curves")."""
    m = EXPORT_COLUMN.match(title)
    if not m:
        return None
    run = int(m.group(5) or 0)
    if m.group(1):
        return (run, "#" + m.group(1), "time")
    return (run, None, "mean" if m.group(2) else "reaching" if m.group(3) else "curves")


def check_bake_table(check, where, heading, level_rows, verdict_row, runs, window, unit, levels_c, cure_windows,
                     column_of):
    """A bake chart table (the page's or the export's): the levels (the
    reference's, in the session's unit), every probe's time above each
    level, each run's mean and the curves that reached each level, and the
    verdict of every curve against the cure windows. levels_c: the chart's
    range (lowest, highest, step) and its set points (None for the range),
    in degrees Celsius."""
    # The levels reach across the cure windows as far as the run itself went.
    times, probes = runs[0]
    reach = max((v for values in probes.values() for v in values if v is not None), default=None)
    if unit == "F" and reach is not None:
        reach = (reach - 32) * 5 / 9
    top = max((t for w in cure_windows for _, t in w), default=None)
    foot = min((t for w in cure_windows for _, t in w), default=None)
    lowest, highest, step, set_points = levels_c
    levels = ref.bake_chart_levels(lowest, highest, step, set_points, top, reach, foot)
    shown = [line[0] for line in level_rows]
    check.compared += 1
    if len(shown) != len(levels):
        check.differences.append(f"{where} has {len(shown)} levels, the reference {len(levels)}: "
                                 f"{shown[:3]}...{shown[-2:]} against {levels[:3]}...{levels[-2:]}")
        return
    in_unit = [ref.to_f(level) if unit == "F" else level for level in levels]
    for line, level in zip(level_rows, in_unit):
        check.figure(f"{where}'s level {line[0]}", line[0], level)
    charts = {}
    for c, title in enumerate(heading[1:], start=1):
        column = column_of(title.strip())
        if column is None:
            continue
        run, probe, what = column
        if run not in runs:
            check.differences.append(f"{where}'s column {title!r}: no such run in the raw export")
            continue
        if run not in charts:
            charts[run] = ref.bake_chart(runs[run][0], runs[run][1], in_unit, window, check.empty)
        chart = charts[run]
        if probe is not None and probe not in chart["curves"]:
            check.differences.append(f"{where}'s column {title!r}: no such probe in the raw export")
            continue
        name = f"{where}'s {title.strip()}"
        curves = [curve for curve in chart["curves"].values() if curve is not None]
        for i, line in enumerate(level_rows):
            cell = line[c] if c < len(line) else ""
            if what == "time":
                figures = chart["curves"][probe]
                expected = figures[i] if figures is not None and figures[i] else None
            elif what == "mean":
                expected = chart["mean"][i]
            elif what == "reaching":
                expected = sum(1 for curve in curves if curve[i] > 0)
            else:
                expected = len(curves)
            check.figure(f"{name} at {line[0]}", cell, expected)
        if verdict_row is None or what not in ("time", "mean"):
            continue
        if probe:
            expected = ref.cure_window_verdict(ref.bake_curve(levels, chart["curves"][probe] or []), cure_windows)
        else:
            # The mean misses the window that any of its run's curves misses.
            verdicts = [ref.cure_window_verdict(ref.bake_curve(levels, curve), cure_windows) for curve in curves]
            # A mean no curve gave a time to is not judged.
            own = ref.cure_window_verdict(ref.bake_curve(levels, ref.never_bending_back(chart["mean"])),
                                          cure_windows) if any(chart["mean"]) else None
            expected = None if own is None else (own and not any(v is False for v in verdicts))
        cell = verdict_row[c].strip() if c < len(verdict_row) else ""
        want = "" if expected is None else ("Pass" if expected else "Fail")
        check.compared += 1
        if cell != want:
            check.differences.append(f"{name}: the cure window's verdict shown is {cell or 'none'!r}, "
                                     f"the reference's {want or 'none'!r}")


def check_bake_chart(check, path, runs, window, unit, levels_c, cure_windows):
    """The bake chart's data page (its grid of levels)."""
    with open(path, encoding="utf-8") as f:
        grids = [[line.split("\t") for line in part.splitlines() if line.strip()]
                 for part in f.read().split("## grid\n") if part.strip()]
    grid = next((g for g in grids if g and g[0][0].startswith("Level (")), None)
    if grid is None:
        check.differences.append("the bake chart page shows no grid of levels")
        return
    heading, body = grid[0], grid[1:]
    verdict_row = next((line for line in body if line[0].startswith("Cure window")), None)
    check_bake_table(check, "the bake chart page", heading, [line for line in body if line is not verdict_row],
                     verdict_row, runs, window, unit, levels_c, cure_windows, page_bake_column)


def check_bake_chart_export(check, path, runs, window, unit, levels_c, cure_windows):
    """The bake chart's table as its page exports it (CSV): the levels' rows,
    then the verdicts on a '#' line."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    table = [row for row in csv.reader(line for line in lines if line.strip() and not line.startswith("#"))]
    verdicts = next((row for row in csv.reader(line for line in lines if line.startswith("#Cure window,"))), None)
    if not table or not table[0] or not table[0][0].startswith("Iso-cure temperature ("):
        check.differences.append(f"the bake chart's export holds no table of levels: {lines[:1]}")
        return
    check_bake_table(check, "the bake chart's export", table[0], table[1:], verdicts, runs, window, unit, levels_c,
                     cure_windows, export_bake_column)


def check_bake_chart_printed(check, path, report_path):
    """The printed bake chart table gives the page's figures: every time of
    the page stands in the printed text, and after its row title the
    printed verdicts are the page's, in their order."""
    with open(path, encoding="utf-8") as f:
        grids = [[line.split("\t") for line in part.splitlines() if line.strip()]
                 for part in f.read().split("## grid\n") if part.strip()]
    grid = next((g for g in grids if g and g[0][0].startswith("Level (")), None)
    if grid is None:
        return
    with open(report_path, encoding="utf-8") as f:
        text = f.read()
    words = set(re.findall(r"[^\s,;\"()]+", text))
    verdicts = [line for line in grid[1:] if line[0].startswith("Cure window")]
    missing = []
    for line in grid[1:]:
        if line in verdicts:
            continue
        for cell in line:
            cell = cell.strip()
            if re.fullmatch(r"[0-9]+(\.[0-9]+)?", cell):
                check.compared += 1
                if cell not in words:
                    missing.append(f"{line[0]}: {cell}")
    if missing:
        check.differences.append(f"{len(missing)} figures of the bake chart page are not in the printed report, "
                                 f"the first: {missing[0]}")
    if verdicts:
        # The text of a page does not keep the grid's order: the pages that
        # hold the row's title give as many of each verdict as the page.
        title = verdicts[0][0].strip()
        shown = [c.strip() for c in verdicts[0][1:] if c.strip()]
        pages = [page for page in text.split("\f") if title in page]
        printed = re.findall(r"\b(Pass|Fail)\b", "".join(pages))
        check.compared += 1
        if sorted(printed) != sorted(shown):
            check.differences.append(f"the printed bake chart gives {printed.count('Pass')} Pass and "
                                     f"{printed.count('Fail')} Fail, the page {shown.count('Pass')} and "
                                     f"{shown.count('Fail')}")


def printed_overshoots(report_path):
    """{set point as printed: its overshoot cell} of the survey report's
    set point summary (a row a set point: the set point, lowest and highest
    reading, the two tolerances, the overshoot and the result)."""
    with open(report_path, encoding="utf-8") as f:
        lines = [line.strip() for line in f.read().splitlines() if line.strip()]
    if "Set Point Summary" not in lines:
        return None
    at = lines.index("Set Point Summary")
    heading = lines.index("Result", at)
    end = next((i for i in range(heading, len(lines)) if lines[i].startswith("Judged against")), len(lines))
    cells = lines[heading + 1:end]
    return {cells[i]: cells[i + 5] for i in range(0, len(cells) - 6, 7)}


def check_survey_times(check, tables, runs, path, hold, opened=None, unit="C", approach_band=None,
                       report_path=None):
    """A furnace survey's times: where each set point's window starts (the
    furnace stabilised, by time, the hold before it) as the export gives it,
    and the recovery time (first to last probe's arrival at the lower limit)
    on the survey page. A window is placed from the readings the run was
    first opened with (opened, in degrees Celsius): points edited or an
    offset added later leave it where it is, as do the run saved and opened
    again."""
    table = tables.get("Uniformity Survey")
    if table is None:
        return {}
    title, rows = table
    at = {name: column(title, name) for name in
          ("Set point", "Temperature", "Lower tolerance", "Upper tolerance", "Window start", "Window end")}
    set_points = []
    for row in rows:
        key = tuple(number(row[at[name]]) for name in at)
        if key not in set_points:
            set_points.append(key)
    set_points.sort()
    overshoots = {}
    times, probes = opened if opened is not None else runs[0]

    def celsius(t, difference=False):
        if opened is None or unit == "C":
            return t
        return t * 5 / 9 if difference else (t - 32) * 5 / 9

    for i, (index, temperature, low, high, start, end) in enumerate(set_points):
        previous = set_points[i - 1] if i > 0 else None
        rising = previous is None or previous[1] <= temperature
        expected = ref.survey_window_start(times, probes, celsius(temperature), celsius(low, True),
                                           celsius(high, True), hold, previous[5] if previous else None, rising)
        check.figure(f"Uniformity Survey set point {temperature:g}: Window start", f"{start:.1f}", expected)
        if approach_band is None or report_path is None:
            continue
        # No probe above the upper limit from the approach's start (placed
        # with the window) to the window's start, in the readings as they
        # are now.
        approach = ref.survey_approach_start(times, probes, celsius(temperature), start, approach_band,
                                             previous[5] if previous else None)
        overshot = ref.survey_overshoot(runs[0][0], runs[0][1], approach, start, temperature + high)
        overshoots[temperature] = overshot
        printed = printed_overshoots(report_path)
        cell = None if printed is None else printed.get(f"{temperature:.1f}")
        check.compared += 1
        if cell is None:
            check.differences.append(f"the printed set point summary gives no overshoot for {temperature:g}: {printed}")
        elif (cell != "None") != (overshot is not None):
            check.differences.append(f"the printed set point summary says {cell!r} for the overshoot at {temperature:g}, "
                                     f"the reference finds " + (f"{overshot} above {temperature + high:g} "
                                                                f"from {approach:g} s" if overshot else "none"))
    if path is None:
        return overshoots
    with open(path, encoding="utf-8") as f:
        grids = [[line.split("\t") for line in part.splitlines() if line.strip()]
                 for part in f.read().split("## grid\n") if part.strip()]
    for grid in grids:
        lines = {line[0].strip().split(" (")[0]: line for line in grid[1:]}
        match = listed_set_point(grid, set_points, 4)
        if match is None or "Recovery time" not in lines:
            check.differences.append("the furnace survey page's grid shows no recovery time or no set point's readings")
            continue
        _, temperature, low, _, _, _ = match
        recovery = ref.survey_arrivals(runs[0][0], runs[0][1], temperature, low)["recovery"]
        check.figure(f"the furnace survey page at {temperature:g}: Recovery time", lines["Recovery time"][1], recovery)
    return overshoots


def check_humidity_readings(check, readings_path, opened_path, humidity_unit, unit):
    """Each humidity reading of the raw export is the %RH the run was opened
    with, shown in the humidity unit chosen at the air temperature the probe
    before it read at that time (a dew point in the session's degrees), at
    the shown precision; the header names the unit."""
    named = humidity_columns(readings_path)
    if not named:
        check.differences.append("the raw export names no humidity probe")
        return
    now = read_runs(readings_path, humidity=True).get(0, ([], {}))
    for probe, key in named.items():
        check.compared += 1
        if key != HUMIDITY_UNIT_KEYS[humidity_unit]:
            check.differences.append(f"the raw export names {probe}'s unit {key}, "
                                     f"the user chose {HUMIDITY_UNIT_KEYS[humidity_unit]}")
        found = humidity_probe_series(opened_path, probe, humidity_unit, unit)
        if found is None:
            check.differences.append(f"the run was opened without the humidity of {probe} beside its air")
            continue
        shown_times, shown = now[0], now[1].get(probe)
        if shown is None:
            check.differences.append(f"the raw export holds no readings of the humidity probe {probe}")
            continue
        expected = dict(zip(*found))
        for t, v in zip(shown_times, shown):
            if t not in expected:
                check.differences.append(f"{probe} at {t} s: a humidity reading the run was not opened with")
                break
            # The raw export gives a humidity to the humidity decimals, 1.
            before = len(check.differences)
            check.figure(f"humidity {probe} at {t} s", "" if v is None else f"{v:.1f}", expected[t])
            if len(check.differences) > before:
                break


def page_grid_rows(path):
    """The rows of a page's grids, each a list of its cells."""
    with open(path, encoding="utf-8") as f:
        return [line.split("\t") for line in f.read().splitlines() if line and not line.startswith("## grid")]


def check_humidity_results(check, where, title, rows, readings_path, opened_path, humidity_unit, unit, window):
    """Each humidity probe's maximum, mean and minimum over the window, of its
    readings in the humidity unit chosen (a dew point in the session's
    degrees), as the humidity page or the results export shows them."""
    shown = {}
    for row in rows:
        m = re.match(r"^(#\d+) \(", row[0].strip())
        if m:
            shown[m.group(1)] = row
    named = humidity_columns(readings_path)
    if sorted(shown) != sorted(named):
        check.differences.append(f"{where} lists the humidity probes {sorted(shown)}, the run has {sorted(named)}")
    for probe, row in shown.items():
        found = humidity_probe_series(opened_path, probe, humidity_unit, unit)
        if found is None:
            check.differences.append(f"{where} {probe}: the run was opened without its humidity beside its air")
            continue
        times, series = found
        expected = ref.max_min(times, series, window)
        for name, key in (("Maximum", "maximum"), ("Mean", "mean"), ("Minimum", "minimum")):
            c = column(title, name)
            if c is None:
                check.differences.append(f"{where} shows no {name}")
                continue
            check.figure(f"{where} {probe} {title[c]}", row[c], expected[key])


def humidity_probe_series(opened_path, probe, humidity_unit, unit):
    """(times, the humidity probe's readings in the unit chosen) from the
    readings the run was opened with; None without its air beside it."""
    with open(opened_path, encoding="utf-8") as f:
        opened = list(csv.reader(line for line in f.read().splitlines() if line and not line.startswith("#")))
    titles = [t.strip() for t in opened[0]]
    c_rh = next((c for c, t in enumerate(titles) if t.startswith(probe + " (")), None)
    if c_rh is None or c_rh < 2:
        return None
    times = [ref.parse_time(r[0]) for r in opened[1:]]
    air = [float(r[c_rh - 1]) if r[c_rh - 1].strip() else None for r in opened[1:]]
    rh = [float(r[c_rh]) if r[c_rh].strip() else None for r in opened[1:]]
    series = ref.humidity_series(air, rh, humidity_unit)
    if humidity_unit == 4 and unit == "F":
        series = [ref.to_f(v) for v in series]
    return times, series


def check_humidity_verdict(check, readings_path, opened_path, humidity_unit, unit, limit, lamp, report_path):
    """A humidity above limit typed in the unit chosen fails the run when a
    humidity reading anywhere in the run (zoomed or not) is beyond it; the
    lamp and the report's verdicts say it."""
    failed = False
    for probe in humidity_columns(readings_path):
        found = humidity_probe_series(opened_path, probe, humidity_unit, unit)
        if found is not None:
            failed = failed or ref.broken(ref.max_min(*found)["maximum"], limit)
    verdict = "Failed" if failed else "Passed"
    check.compared += 1
    if lamp is not None and not lamp.strip().startswith("Result: " + verdict):
        check.differences.append(f"the lamp says {lamp.strip()!r}, the humidity limit {limit:g} gives {verdict}")
    with open(report_path, encoding="utf-8") as f:
        said = re.findall(r"\b(Passed|Failed)\b", f.read())
    wrong = [w for w in said if w != verdict]
    if wrong or not said:
        check.differences.append(f"the report says {wrong[0] if wrong else 'no verdict'}, "
                                 f"the humidity limit {limit:g} gives {verdict}")


def trimmed_by_sample_number(times, probes, count, lost=(), empty_is_absent=False):
    """The readings left when every probe keeps only its first `count`
    samples, as the points editor removes them: by sample number, probe by
    probe. An empty field of an imported file is no sample, so a probe that
    misses one keeps a reading the later; a lost reading (a marker) is a
    sample. The rows at which no probe keeps a reading go."""
    kept, samples_kept = {}, set()
    for probe, values in probes.items():
        samples = [i for i, v in enumerate(values)
                   if v is not None or (probe == "#1" and i in lost) or not empty_is_absent]
        left = set(samples[:count])
        samples_kept |= left
        kept[probe] = [v if i in left else None for i, v in enumerate(values)]
    rows = sorted(samples_kept)
    return [times[i] for i in rows], {p: [values[i] for i in rows] for p, values in kept.items()}


def check_readings(check, opened, now, unit, offset, point=None, trimmed_to=None, lost=()):
    """The run's readings are the ones it was opened with, in the session's
    unit, with the offset typed in that unit added, one reading of #1 typed
    over, readings of #1 marked lost (by their sample numbers), or the run's
    end removed: a unit taken wrongly from an import, an offset added in the
    other unit or an edit that lands elsewhere shows here."""
    times0, probes0 = opened
    if lost:
        probes0 = dict(probes0)
        probes0["#1"] = [None if i in lost else v for i, v in enumerate(probes0["#1"])]
    times1, probes1 = now
    if sorted(probes0) != sorted(probes1):
        check.differences.append(f"the run's probes are {sorted(probes1)}, it was opened with {sorted(probes0)}")
        return
    if trimmed_to is not None:
        times0, probes0 = trimmed_by_sample_number(times0, probes0, trimmed_to, lost,
                                                   getattr(check, "empty", "lost") == "absent")
    if len(times1) != len(times0):
        check.differences.append(f"the run holds readings at {len(times1)} times, "
                                 f"{len(times0)} were to stay" + (f" (the first {trimmed_to} samples of each probe)"
                                                                   if trimmed_to is not None else ""))
        return
    moved = next(((t0, t1) for t0, t1 in zip(times0, times1) if abs(t0 - t1) > 1e-6), None)
    if moved is not None:
        check.differences.append(f"the run holds a reading at {moved[1]} s where it was opened with one at {moved[0]} s")
        return
    typed_over = []
    for probe in probes0:
        for t, was, is_ in zip(times0, probes0[probe], probes1[probe]):
            if was is None or is_ is None:
                if (was is None) != (is_ is None):
                    check.differences.append(f"reading of {probe} at {t} s: {is_}, opened with {was}")
                    return
                continue
            expected = (ref.to_f(was) if unit == "F" else was) + offset
            check.compared += 1
            if abs(is_ - expected) <= 0.051:
                continue
            if point is not None and probe == "#1" and abs(is_ - point) <= 1e-9 and not typed_over:
                typed_over.append(t)
                continue
            check.differences.append(
                f"reading of {probe} at {t} s: {is_} °{unit}, opened with {was} °C, so {expected:.2f} °{unit}"
                + (f" with the offset of {offset:g} °{unit}" if offset else ""))
            return
    if point is not None and not typed_over:
        check.differences.append(f"no reading of #1 holds the {point:g} °{unit} typed over one")


def check_printed(check, tables, report_path, only=None):
    """Every figure of the results export stands in the printed report (a
    positive one with its sign or without). With `only`, the figures of
    those tables alone: a furnace survey prints the survey report, which
    gives the survey's figures and each window's length, not its ends."""
    with open(report_path, encoding="utf-8") as f:
        words = set(re.findall(r"[^\s,;\"()]+", f.read()))
    missing = []
    for name, (title, rows) in tables.items():
        if only is not None and name not in only:
            continue
        for row in rows:
            for c, cell in enumerate(row[1:], start=1):
                cell = cell.strip()
                if only is not None and c < len(title) and title[c].startswith("Window"):
                    continue
                if re.fullmatch(r"[-+]?[0-9]+(\.[0-9]+)?", cell):
                    check.compared += 1
                    if cell not in words and cell.lstrip("+") not in words and "+" + cell not in words:
                        missing.append(f"{name} {row[0]} {title[c] if c < len(title) else c}: {cell}")
    if missing:
        check.differences.append(f"{len(missing)} figures of the export are not in the printed report, "
                                 f"the first: {missing[0]}")


def check_verdict(check, runs, limit, lamp, report_path, window):
    """The verdict shown is the run's and its overlays': failed when a probe of
    the run or of a run laid over it goes above the maximum limit anywhere in
    the run, zoomed or not; the
    lamp and every verdict of the printed report say it, and a report of a
    zoom says that its figures are the zoom's."""
    # The lamp and the report judge the results shown: a set fails when the
    # run or any visible run laid over it breaks the limit.
    failed = any(ref.broken(ref.max_min(times, v)["maximum"], limit)
                 for times, probes in runs.values() for v in probes.values())
    verdict = "Failed" if failed else "Passed"
    check.compared += 1
    if lamp is not None and not lamp.strip().startswith("Result: " + verdict):
        check.differences.append(f"the lamp says {lamp.strip()!r}, the run has {verdict}")
    with open(report_path, encoding="utf-8") as f:
        text = f.read()
    said = re.findall(r"\b(Passed|Failed)\b", text)
    wrong = [w for w in said if w != verdict]
    if wrong:
        check.differences.append(f"the report says {wrong[0]} {len(wrong)} times, the run has {verdict}")
    if window is not None and "Results over" not in text:
        check.differences.append("the report of a zoom does not say that its figures are the zoom's")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readings", required=True)
    parser.add_argument("--results", required=True)
    parser.add_argument("--report", required=True)
    parser.add_argument("--unit", choices=("C", "F"), required=True)
    parser.add_argument("--window", default="none")
    parser.add_argument("--band", default="none")
    parser.add_argument("--level", type=float, default=None,
                        help="an above-level of the time-at analysis, in degrees Celsius")
    parser.add_argument("--slope-window", type=float, default=None, help="the slopes' window in seconds")
    parser.add_argument("--overlays", type=int, default=0)
    parser.add_argument("--name", default="")
    parser.add_argument("--opened-with", default=None,
                        help="the raw export of the run as it was opened, in degrees Celsius")
    parser.add_argument("--point", type=float, default=None,
                        help="the value typed over one reading of #1, in the session's unit")
    parser.add_argument("--lost-samples", default="",
                        help="the samples of #1 (numbered from 0) marked lost, between commas")
    parser.add_argument("--trimmed-to", type=int, default=None,
                        help="the readings a probe kept when the run's end was removed")
    parser.add_argument("--offset", type=float, default=0.0,
                        help="the offset typed in the session's unit and added to every reading")
    parser.add_argument("--maximum-limit", type=float, default=None,
                        help="a Maximum above limit set on every probe, in degrees Celsius")
    parser.add_argument("--survey-page", default=None,
                        help="the furnace survey page's grids, each after a line '## grid', the cells between tabs")
    parser.add_argument("--stabilised-after", type=float, default=None,
                        help="a furnace survey stabilising by time: the hold in seconds")
    parser.add_argument("--approach-band", type=float, default=None,
                        help="a furnace survey whose approach is checked for overshoot: the approach band in degrees Celsius")
    parser.add_argument("--survey-classes", default=None,
                        help="the furnace class specifications the survey holds, between '|': each NAME: and its "
                             "classes LOWER,UPPER (degrees Celsius from the set point, class 1 first) between ';'")
    parser.add_argument("--include-tolerance", action="store_true",
                        help="the survey counts each set point's tolerance band in its furnace class")
    parser.add_argument("--printed-tables", default=None,
                        help="the results tables the printed report gives, between semicolons (all without it)")
    parser.add_argument("--lamp", default=None, help="the verdict over the graph's legend")
    parser.add_argument("--difference", default=None,
                        help="the temperature difference page's rows: the time and the difference between a tab")
    parser.add_argument("--bake-page", default=None,
                        help="the bake chart page's grids, each after a line '## grid', the cells between tabs")
    parser.add_argument("--bake-export", default=None,
                        help="the bake chart's table as File > Export > Results gives it from its page (CSV)")
    parser.add_argument("--bake-levels", default="40,140,5",
                        help="the bake chart's range of levels LOWEST,HIGHEST,STEP in degrees Celsius")
    parser.add_argument("--bake-set-points", default="",
                        help="the bake chart's levels in degrees Celsius between ';', in place of the range")
    parser.add_argument("--cure-windows", default="",
                        help="the cure windows the curves are judged by, between '|': each its points "
                             "SECONDS:CELSIUS between ';'")
    parser.add_argument("--rise-range", default=None,
                        help="the rise and fall range LOW,HIGH typed, in degrees Celsius")
    parser.add_argument("--empty-fields", choices=("lost", "absent"), default="lost",
                        help="an empty field of the readings: a lost reading (a sample holding no value), or no "
                             "sample at all (a file imported that is not a live recording)")
    parser.add_argument("--time-at-repeats-last-value", action="store_true",
                        help="the time at a level counts a lost reading with the reading before it")
    parser.add_argument("--slopes-inside", action="store_true",
                        help="no slope window reaches past the last reading of the zoom (a reflow or solar "
                             "installation's slopes)")
    parser.add_argument("--humidity-unit", type=int, default=None,
                        help="the humidity unit the user chose: 0 relative humidity, 1 absolute humidity, "
                             "2 percent by volume, 3 parts per million by volume, 4 dew point")
    parser.add_argument("--humidity-limit", type=float, default=None,
                        help="a humidity above limit, typed in the humidity unit chosen")
    parser.add_argument("--humidity-not-offered", action="store_true",
                        help="the installation does not offer the humidity analysis: no humidity results are shown")
    parser.add_argument("--humidity-page", default=None,
                        help="the humidity page's grids, each after a line '## grid', the cells between tabs")
    parser.add_argument("--f0-page", default=None,
                        help="the F0 page's grids, each after a line '## grid', the cells between tabs")
    parser.add_argument("--cook-value", action="store_true",
                        help="the option to show the F0 cook value is on: the F0 results give each probe's cook "
                             "value and, where its settings show them, its ratios to each F0")
    parser.add_argument("--cook-set", default=None,
                        help="the cook value's reference temperature and z TREF,Z the user typed, in the session's "
                             "unit (the cook value's own without it)")
    parser.add_argument("--cook-minimum", type=float, default=None,
                        help="the cook value's minimum in minutes, ticked on its settings page")
    parser.add_argument("--cook-verdicts", default=None,
                        help="the F0 page's cook value cells: a line a probe, its label and 'failed' or 'shown' "
                             "between a tab")
    parser.add_argument("--cook-ratio-off", action="store_true",
                        help="the ratio of the cook value to each F0 is switched off on the cook value's page")
    args = parser.parse_args()
    keep = os.environ.get("REFERENCE_KEEP")
    if keep:
        # The files the check read, kept for a look (REFERENCE_KEEP=folder).
        import shutil
        os.makedirs(keep, exist_ok=True)
        for path in (args.readings, args.results, args.report, args.opened_with, args.difference, args.bake_page,
                     args.survey_page, args.bake_export, args.humidity_page, args.f0_page, args.cook_verdicts):
            if path:
                shutil.copy(path, keep)
    window = None if args.window == "none" else tuple(float(x) for x in args.window.split(","))
    band = None if args.band == "none" else tuple(float(x) for x in args.band.split(","))
    if band and args.unit == "F":
        band = tuple(ref.to_f(x) for x in band)
    runs = read_runs(args.readings)
    tables = read_tables(args.results)
    check = Check(args.name)
    check.empty = args.empty_fields
    check.repeat_last = args.time_at_repeats_last_value
    check.slopes_inside = args.slopes_inside
    if len(runs) != args.overlays + 1:
        check.differences.append(f"the raw export holds {len(runs)} runs, not the run and {args.overlays} overlays")
    unit_mark = "(°%s)" % args.unit
    with open(args.readings, encoding="utf-8") as f:
        if unit_mark not in f.read():
            check.differences.append(f"the raw export's columns are not in {unit_mark}")
    if args.opened_with:
        check_readings(check, read_runs(args.opened_with)[0], runs[0], args.unit, args.offset, args.point,
                       args.trimmed_to, {int(x) for x in args.lost_samples.split(",") if x})
    if args.humidity_unit is not None:
        check_humidity_readings(check, args.readings, args.opened_with, args.humidity_unit, args.unit)
    if args.humidity_unit is not None and args.humidity_not_offered:
        if args.humidity_page is not None or "Humidity" in tables:
            check.differences.append("an installation that does not offer the humidity analysis shows its results")
    elif args.humidity_unit is not None:
        if args.humidity_page is None:
            check.differences.append("the run with a humidity probe has no humidity page")
        else:
            page = page_grid_rows(args.humidity_page)
            check_humidity_results(check, "the humidity page", page[0], page[1:], args.readings, args.opened_with,
                                   args.humidity_unit, args.unit, window)
        if args.humidity_limit is not None:
            check_humidity_verdict(check, args.readings, args.opened_with, args.humidity_unit, args.unit,
                                   args.humidity_limit, args.lamp, args.report)
        if "Humidity" not in tables:
            check.differences.append("the results export holds no Humidity table: " + ", ".join(tables))
        else:
            title, rows = tables["Humidity"]
            check_humidity_results(check, "the results export's Humidity", title, rows, args.readings,
                                   args.opened_with, args.humidity_unit, args.unit, window)
    check_maximum_minimum(check, tables, runs, window)
    check_peak_difference(check, tables, runs, window, args.overlays)
    check_area(check, tables, runs, window, band)
    cook_set = tuple(float(x) for x in args.cook_set.split(",")) if args.cook_set else None
    ratio_shown = not args.cook_ratio_off
    check_f0(check, tables, runs, window, args.unit, args.cook_value, cook_set, ratio_shown)
    check_cook_printed(check, tables, args.report, args.unit, cook_set)
    if args.cook_value:
        check_cook_ratio_printed(check, args.report, ratio_shown)
    if args.f0_page:
        title, rows = page_lethality_table(args.f0_page)
        check_lethality(check, "the F0 page", title, rows, runs, window, args.unit, args.cook_value, cook_set,
                        ratio_shown)
    if args.cook_minimum is not None:
        check_cook_verdict(check, tables, runs, window, args.unit, cook_set, args.cook_minimum, args.cook_verdicts,
                           args.lamp, args.report)
    check_slopes(check, tables, runs, window, args.slope_window)
    check_reflow(check, tables, runs, window, args.slope_window)
    overshoots = None
    if args.stabilised_after is not None:
        overshoots = check_survey_times(check, tables, runs, args.survey_page, args.stabilised_after,
                                        read_runs(args.opened_with)[0] if args.opened_with else None, args.unit,
                                        args.approach_band, args.report)
    check_furnace_survey(check, tables, runs, overshoots)
    if args.survey_page:
        check_survey_page(check, tables, runs, args.survey_page)
    if args.survey_classes:
        check_survey_classes(check, tables, runs, survey_class_specifications(args.survey_classes, args.unit),
                             args.include_tolerance, args.survey_page, args.report)
    if args.difference is not None:
        check_difference(check, args.difference, runs, window)
    if args.bake_page:
        lowest, highest, step = (float(x) for x in args.bake_levels.split(","))
        set_points = [float(x) for x in args.bake_set_points.split(";")] if args.bake_set_points else None
        windows = [[tuple(float(x) for x in point.split(":")) for point in w.split(";")]
                   for w in args.cure_windows.split("|") if w]
        check_bake_chart(check, args.bake_page, runs, window, args.unit,
                         (lowest, highest, step, set_points), windows)
        if args.bake_export:
            check_bake_chart_export(check, args.bake_export, runs, window, args.unit,
                                    (lowest, highest, step, set_points), windows)
        # With runs laid over it, the printed table sets each probe number's
        # curves side by side with their mean across the runs.
        if args.overlays == 0:
            check_bake_chart_printed(check, args.bake_page, args.report)
    if args.rise_range is not None:
        low, high = (float(x) for x in args.rise_range.split(","))
        if args.unit == "F":
            low, high = ref.to_f(low), ref.to_f(high)
        check_rise_fall(check, tables, runs, window, low, high)
    if args.level is not None:
        check_time_at(check, tables, runs, window, args.level if args.unit == "C" else ref.to_f(args.level))
    check_printed(check, tables, args.report, args.printed_tables.split(";") if args.printed_tables else None)
    if args.maximum_limit is not None:
        check_verdict(check, runs, args.maximum_limit if args.unit == "C" else ref.to_f(args.maximum_limit),
                      args.lamp, args.report, window)
    strict = os.environ.get("REFERENCE_STRICT") == "1"
    held, known_faults = [], {}
    for d in check.differences:
        known = next((why for pattern, why in NOT_YET_HELD if re.search(pattern, f"{args.name}: {d}")), None)
        if known and not strict:
            known_faults.setdefault(known, []).append(d)
        else:
            held.append(d)
    for why, found in known_faults.items():
        print(f"NOT YET HELD ({why}): {len(found)} figures, the first: {found[0]}")
    check.differences = held
    if check.differences:
        print(f"{len(check.differences)} of {check.compared + len(check.differences)} figures differ (window {window}, band {band}):")
        with open(args.results, encoding="utf-8") as f:
            over = [line for line in f.read().splitlines() if "Results over" in line]
        if over:
            print("  (the results export: " + over[0].split(" - ", 1)[-1] + ")")
        for d in check.differences[:40]:
            print("  " + d)
        return 1
    print(f"every figure agrees ({check.compared} figures)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
