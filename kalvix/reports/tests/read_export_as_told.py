#!/usr/bin/env python3
"""Reads an export the way its first line tells a script to: a file that
begins with '#' header lines says "#Read with pandas.read_csv(path, ...)"
there, and that one call, run as it stands, must give the table: rows, every
column named (none of pandas' "Unnamed" stand-ins), as many rows as the file
has data lines, and no header record among them.

Usage: read_export_as_told.py FILE
Prints the column names, one a line, then "rows N". Exits 1 on the first
fault, 2 when pandas is missing."""
import sys

from export_reading import badly_named, import_pandas


def main(path):
    pandas = import_pandas()
    if pandas is None:
        return 2
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().splitlines()
    told = "#Read with "
    if not lines or not lines[0].startswith(told + "pandas.read_csv(path"):
        print("the first line says nothing of how to read the file: %r" % (lines[:1],), file=sys.stderr)
        return 1
    call = lines[0][len(told):].strip()
    frame = eval(call, {"pandas": pandas, "path": path})
    names = [str(name) for name in frame.columns]
    bad = badly_named(names)
    if bad is not None:
        print("a column without a name: %r in %r" % (bad, names), file=sys.stderr)
        return 1
    data = [line for line in lines if line.strip() and not line.startswith("#")]
    if len(frame) == 0 or len(frame) != len(data) - 1:
        print("%d rows for %d data lines" % (len(frame), len(data) - 1), file=sys.stderr)
        return 1
    for name in names:
        print(name)
    print("rows %d" % len(frame))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
