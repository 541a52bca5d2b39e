#!/usr/bin/env python3
"""The run-core metrics done with numpy, for comparison with run_core_bench.

Reads the readings run_core_bench writes with --raw (little-endian doubles,
probe after probe, one sample a second) and times, best of --repeat runs:
one plain pass, per-probe maximum and minimum with their times, time at or
above 180 degrees, the steepest 10-s regression slopes, the trapezoid area,
the largest spread across the probes per time step and the F value. Prints
the line format of the project's benchmarks:

  bench=<name> <key>=<value>... ms=<best> ratio_one_pass=<r> limit=0 result=pass
"""

import argparse
import time

import numpy as np

LEVEL = 180.0
INTERVAL_S = 1.0


def best_ms(repeat, work):
    best = float("inf")
    result = None
    for _ in range(repeat):
        start = time.perf_counter()
        result = work()
        best = min(best, (time.perf_counter() - start) * 1000.0)
    return best, result


def maximum_minimum(data):
    return (data.max(axis=1), data.argmax(axis=1) * INTERVAL_S,
            data.min(axis=1), data.argmin(axis=1) * INTERVAL_S)


def time_at(data):
    return np.count_nonzero(data >= LEVEL, axis=1) * INTERVAL_S


def slope(data, window_s):
    # Least-squares slope over every window of m samples: a correlation with
    # the centred sample offsets.
    m = int(window_s / INTERVAL_S) + 1
    k = np.arange(m, dtype=np.float64) - (m - 1) / 2.0
    weights = (k / np.dot(k, k) / INTERVAL_S)[::-1]
    rises, falls = [], []
    for values in data:
        slopes = np.convolve(values, weights, mode="valid")
        rises.append(slopes.max())
        falls.append(slopes.min())
    return np.array(rises), np.array(falls)


def area(data):
    return np.trapz(data, dx=INTERVAL_S, axis=1)


def peak_difference(data):
    spread = data.max(axis=0) - data.min(axis=0)
    return spread.max(), spread.argmax() * INTERVAL_S


def f_value(data):
    return np.sum(np.power(10.0, (data - 121.1) / 10.0), axis=1) * INTERVAL_S / 60.0


def csv_round_trip(data, repeat, probes, samples):
    """pandas writing the readings as CSV (a time column and one column per
    probe, each reading with the digits that give it back, as the text export
    writes them) and reading the file back, best of repeat each."""
    import os
    import tempfile

    import pandas as pd

    frame = pd.DataFrame(data.T, columns=["P%d" % (p + 1) for p in range(probes)])
    frame.insert(0, "time", np.arange(samples, dtype=np.int64))
    handle, path = tempfile.mkstemp(suffix=".csv")
    os.close(handle)
    try:
        write_ms, _ = best_ms(repeat, lambda: frame.to_csv(path, index=False))
        read_ms, back = best_ms(repeat, lambda: pd.read_csv(path))
    finally:
        os.remove(path)
    keys = "probes=%d samples=%d impl=pandas" % (probes, samples)
    print("bench=pandas_to_csv %s ms=%.3f limit=0 result=pass" % (keys, write_ms), flush=True)
    print("bench=pandas_read_csv %s rows=%d ms=%.3f limit=0 result=pass" % (keys, len(back), read_ms), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("raw", help="readings written by run_core_bench --raw")
    parser.add_argument("--probes", type=int, default=40)
    parser.add_argument("--samples", type=int, default=200000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--csv", action="store_true",
                        help="time pandas to_csv and read_csv of the readings instead")
    args = parser.parse_args()

    data = np.fromfile(args.raw, dtype="<f8")
    if data.size != args.probes * args.samples:
        raise SystemExit("numpy_reference: %s holds %d values, not %d x %d"
                         % (args.raw, data.size, args.probes, args.samples))
    data = data.reshape(args.probes, args.samples)
    if args.csv:
        csv_round_trip(data, args.repeat, args.probes, args.samples)
        return
    keys = "probes=%d samples=%d impl=numpy" % (args.probes, args.samples)

    one_pass, _ = best_ms(args.repeat, lambda: data.sum())
    metrics = [
        ("one_pass", lambda: data.sum(), lambda r: "sum=%.6g" % r),
        ("maximum_minimum", lambda: maximum_minimum(data),
         lambda r: "max40=%.4f" % r[0][-1]),
        ("time_at", lambda: time_at(data), lambda r: "time_at40_s=%g" % r[-1]),
        ("slope_10s", lambda: slope(data, 10.0),
         lambda r: "rise40=%.6f fall40=%.6f" % (r[0][-1], r[1][-1])),
        ("area_under_curve", lambda: area(data), lambda r: "area40=%.6g" % r[-1]),
        ("peak_difference", lambda: peak_difference(data),
         lambda r: "difference=%.4f at_s=%g" % r),
        ("f0", lambda: f_value(data), lambda r: "f40=%.6g" % r[-1]),
    ]
    for name, work, describe in metrics:
        ms, result = best_ms(args.repeat, work)
        print("bench=%s %s %s ms=%.3f ratio_one_pass=%.2f limit=0 result=pass"
              % (name, keys, describe(result), ms, ms / one_pass), flush=True)


if __name__ == "__main__":
    main()
