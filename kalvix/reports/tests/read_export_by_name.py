#!/usr/bin/env python3
"""Reads an export as a script would, by its column names: pandas'
read_csv as it stands (comment='#' when the file has '#' lines, the
separator given), and Python's csv module on the same lines.

Usage: read_export_by_name.py FILE SEPARATOR NUMERIC_FROM
Checks that every column has a name that is not empty, has no blank at
either end and is none of pandas' "Unnamed" stand-ins, that pandas and the
csv module find the same names and the same number of rows, and that the
columns from NUMERIC_FROM (0-based) on are numbers. Prints the names, one a
line. Exits 1 on the first fault, 2 when pandas is missing."""
import csv
import io
import sys

from export_reading import badly_named, import_pandas


def main(path, separator, numeric_from):
    pandas = import_pandas()
    if pandas is None:
        return 2
    from pandas.api.types import is_numeric_dtype
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    commented = any(line.startswith("#") for line in text.splitlines())
    options = dict(sep=separator, encoding="utf-8")
    if commented:
        options["comment"] = "#"
    frame = pandas.read_csv(path, **options)
    table = [line for line in text.splitlines() if line and not line.startswith("#")]
    rows = list(csv.reader(io.StringIO("\n".join(table)), delimiter=separator))
    names = [str(name) for name in frame.columns]
    bad = badly_named(names)
    if bad is not None:
        print("a column without a proper name: %r" % bad, file=sys.stderr)
        return 1
    if names != rows[0]:
        print("pandas and the csv module name the columns differently: %r %r" % (names, rows[0]), file=sys.stderr)
        return 1
    if len(frame) != len(rows) - 1 or any(len(row) != len(names) for row in rows):
        print("rows of another width than the names", file=sys.stderr)
        return 1
    for name in names[numeric_from:]:
        if not is_numeric_dtype(frame[name]):
            print("column %r is not read as numbers" % name, file=sys.stderr)
            return 1
    for name in names:
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3])))
