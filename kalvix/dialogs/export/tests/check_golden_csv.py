#!/usr/bin/env python3
"""Reads the customer export's golden files back with Python's csv module:
every data line holds 40 fields (each followed by the separator), the
header lines 39, 43 and 40 cells, and every line, the data line too, ends
with CR LF. A file with its header lines is read by pandas as the help says
(pandas.read_csv(path, header=2)): one row under the 40 field names."""
import csv
import pathlib
import sys

import pandas

HEADER_CELLS = [39, 43, 40]


def main(folder):
    failures = 0
    files = sorted(pathlib.Path(folder).glob("*.csv"))
    if not files:
        print("no golden files in", folder)
        return 1
    for path in files:
        with open(path, newline="", encoding="cp1252") as f:
            rows = list(csv.reader(f))
        headers, data = rows[:-1], rows[-1]
        # The separator after the last field adds one empty cell.
        expected = HEADER_CELLS[:len(headers)] + [40]
        for row, cells in zip(rows, expected):
            if len(row) != cells + 1 or row[-1] != "":
                print(f"{path.name}: {len(row) - 1} cells, expected {cells}: {row}")
                failures += 1
        if len(headers) not in (0, 3):
            print(f"{path.name}: {len(headers)} header lines")
            failures += 1
        if data[0] != "0":
            print(f"{path.name}: record id {data[0]!r}")
            failures += 1
        raw = path.read_bytes()
        if not raw.endswith(b"\r\n") or raw.count(b"\n") != raw.count(b"\r\n") or raw.count(b"\n") != len(rows):
            print(f"{path.name}: not every line ends with CR LF")
            failures += 1
        if len(headers) == 3:
            table = pandas.read_csv(path, header=2, encoding="cp1252")
            if table.shape[0] != 1 or list(table.columns[:2]) != ["Record ID", "Measurement date"] \
                    or table["Record ID"][0] != 0:
                print(f"{path.name}: pandas reads {table.shape} under {list(table.columns[:3])}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
