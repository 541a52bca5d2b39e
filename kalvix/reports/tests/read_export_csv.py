#!/usr/bin/env python3
"""Reads an exported '#'-header CSV file the way a script would: the list
separator from "#list separator", Windows-1252 text, the csv module. Prints
the number of data rows and of value columns; exits 1 when a data row has
another number of fields than the first one."""
import csv
import sys


def main(path):
    with open(path, newline="", encoding="cp1252") as f:
        text = f.read()
    separator = ","
    for line in text.splitlines():
        if line.startswith("#list separator"):
            # "#list separator,44" (or ';', a tab), or as older files have
            # it "#list separator = 44"
            rest = line[len("#list separator"):]
            value = rest.split("=", 1)[1] if rest.lstrip().startswith("=") else rest[1:]
            separator = chr(int(value.strip().rstrip(",;\t ")))
    rows = [r for r in csv.reader(text.splitlines(), delimiter=separator)
            if r and not r[0].startswith("#") and any(field.strip() for field in r)]
    if not rows:
        print("no data rows")
        return 1
    width = len(rows[0])
    bad = [r for r in rows if len(r) != width]
    print(f"rows={len(rows)} columns={width - 1}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(max(main(path) for path in sys.argv[1:]))
