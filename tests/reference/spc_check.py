"""Holds what the SPC wizard and the trend's grid showed to the reference.

    spc_check.py --limits LIMITS.txt --trend TREND.txt RUN1.csv RUN2.csv ...

The runs' readings (one CSV a run, in the order of their dates, as
kalvix_reference.read_readings takes them, in degrees Celsius) are charted
by the maximum temperature of every probe. LIMITS.txt is the grid of the
wizard's limits page as shown (one set of limits: the upper limit, the
target and the lower limit, top to bottom), TREND.txt the trend's grid (one
line a row, the cells between tabs; the probes in rows, the capability
columns split into "Per Probe" and "Overall"). Every figure is worked out
from the readings and compared at the precision shown; prints "every
figure agrees" or names the figures that differ (exit status 1).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kalvix_reference as ref  # noqa: E402
from matrix_check import Check  # noqa: E402


def cells(path):
    with open(path, encoding="utf-8") as f:
        return [line.split("\t") for line in f.read().splitlines() if line.strip()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--limits", required=True)
    parser.add_argument("--trend", required=True)
    parser.add_argument("--start-hours", required=True,
                        help="each run's start, in hours from any origin, in the order of the runs")
    parser.add_argument("--extrapolate", action="store_true",
                        help="the option to forecast the trend is on")
    parser.add_argument("runs", nargs="+")
    args = parser.parse_args()
    check = Check("spc")
    # One value a probe and run: the run's maximum, a failed thermocouple's
    # readings left out from its first failed reading on.
    runs = []
    for path in args.runs:
        times, probes = ref.read_readings(path)
        runs.append({p: ref.max_min(times, ref.before_failure(v))["maximum"] for p, v in probes.items()})
    names = list(runs[0])
    # The wizard proposes its limits from the earliest run: the maximum
    # temperature's spread is a fixed 10 degrees.
    proposed = ref.proposed_limits(list(runs[0].values()), fixed_spread=10)
    upper, target, lower = proposed[0], proposed[2], proposed[4]
    shown = [row[-1] for row in cells(args.limits)]
    if len(shown) != 3:
        check.differences.append(f"the limits page shows {len(shown)} limits, not the upper, the target and the lower")
    else:
        for where, cell, expected in zip(("upper limit", "target", "lower limit"), shown, (upper, target, lower)):
            check.figure(f"the limits page's {where}", cell, expected)

    rows = cells(args.trend)
    heading, split = rows[0], rows[1] if len(rows) > 1 else []
    columns = {}
    for c, title in enumerate(heading):
        word = title.strip().split(" (")[0]
        if word in ("Maximum", "Minimum", "Mean", "Standard deviation"):
            columns[word] = c
        elif word.startswith("Within"):
            columns["Within specification"] = c
        elif word in ("Cp", "Cpk", "Pp", "Ppk"):
            columns[word] = c
            if c + 1 < len(split) and split[c + 1].strip() == "Overall":
                columns[word + " overall"] = c + 1
    wanted = ("Maximum", "Minimum", "Mean", "Standard deviation", "Cp", "Cpk", "Pp", "Ppk", "Within specification",
              "Cp overall", "Cpk overall", "Pp overall", "Ppk overall")
    missing = [w for w in wanted if w not in columns]
    if missing:
        check.differences.append(f"the trend's grid shows no {', '.join(missing)}: {heading}")
    keys = {"Maximum": "maximum", "Minimum": "minimum", "Mean": "mean", "Standard deviation": "standard_deviation",
            "Cp": "cp", "Cpk": "cpk", "Pp": "pp", "Ppk": "ppk"}
    overall = ref.capability([[run[p] for p in names] for run in runs], upper, lower)
    offsets = ref.run_offsets([float(x) for x in args.start_hours.split(",")])
    forecast = args.extrapolate and len(runs) >= 5
    first = True
    for row in rows[2:]:
        probe = row[0].strip().split(" ")[0]
        if probe not in names:
            continue
        series = [run[probe] for run in runs]
        expected = ref.trend_statistics(series, upper, lower)
        for word, key in keys.items():
            if word in columns:
                check.figure(f"{probe} {word}", row[columns[word]], expected[key])
        if "Within specification" in columns:
            # A tick when every run's value is within the limits, or, with
            # the forecast on and five runs or more, when the forecast is.
            if forecast:
                state = ref.forecast_state(offsets, series, upper, lower, target)
            else:
                state = ref.specification_state(series, lower, upper)
            ticked = row[columns["Within specification"]].strip() == "1"
            check.compared += 1
            if ticked != (state == 2):
                check.differences.append(f"{probe} Within specification: {'ticked' if ticked else 'not ticked'}, "
                                         f"the reference's state is {state} ({series} within {lower} to {upper}"
                                         + (", forecast" if forecast else "") + ")")
        if first:
            # The overall indices stand on the first probe's row: each run a
            # subgroup of its probes' values.
            for word in ("Cp", "Cpk", "Pp", "Ppk"):
                if word + " overall" in columns:
                    check.figure(f"{word} over every probe", row[columns[word + " overall"]], overall[word.lower()])
            first = False
    if check.differences:
        print(f"{len(check.differences)} of {check.compared + len(check.differences)} figures differ:")
        for d in check.differences:
            print("  " + d)
        return 1
    print(f"every figure agrees ({check.compared} figures)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
