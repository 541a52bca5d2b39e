#!/usr/bin/env python3
"""Reads the header lines of an export (the lines that begin with '#') with
Python's csv module, the separator given: each must be one key and one
value. Prints them, one a line, key and value separated by a tab. Exits 1
when a line holds more or fewer fields."""
import csv
import io
import sys


def main(path, separator):
    with open(path, encoding="utf-8", newline="") as f:
        lines = [line for line in f.read().splitlines() if line.startswith("#")]
    for row in csv.reader(io.StringIO("\n".join(lines)), delimiter=separator):
        if len(row) != 2:
            print("a header line of %d fields: %r" % (len(row), row), file=sys.stderr)
            return 1
        print("%s\t%s" % (row[0], row[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
