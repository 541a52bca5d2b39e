#!/usr/bin/env python3
"""Reads an export of the program the way a script would: UTF-8 text, lines
that begin with '#' taken as comments, the separator from "#list separator"
(a comma without one). pandas reads it with and without a header row and the
csv module reads it too; the cells must come out alike.

Prints the column names (the first row pandas takes as its header), then
every data row, one line each, cells separated by tabs. Exits 1 when the
file is not UTF-8, pandas cannot read it, or the readers disagree; 2 when
pandas is missing."""
import csv
import io
import sys


def main(path):
    try:
        import pandas
    except ImportError:
        print("pandas is missing", file=sys.stderr)
        return 2
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    separator = ","
    for line in text.splitlines():
        if line.startswith("#list separator"):
            # "#list separator,44" (or ';', a tab), or as older files have
            # it "#list separator = 44"
            rest = line[len("#list separator"):]
            value = rest.split("=", 1)[1] if rest.lstrip().startswith("=") else rest[1:]
            separator = chr(int(value.strip().rstrip(",;\t ")))
    options = dict(comment="#", sep=separator, dtype=str, keep_default_na=False, encoding="utf-8")
    plain = pandas.read_csv(path, header=None, **options)
    named = pandas.read_csv(path, **options)
    table = [line for line in text.splitlines() if line.strip() and not line.startswith("#")]
    rows = list(csv.reader(io.StringIO("\n".join(table)), delimiter=separator))
    by_pandas = [[str(cell) for cell in row] for row in plain.itertuples(index=False)]
    if by_pandas != rows:
        print("pandas and the csv module read the file differently", file=sys.stderr)
        return 1
    if len(named) != len(rows) - 1 or len(named.columns) != len(rows[0]):
        print("pandas takes another header row", file=sys.stderr)
        return 1
    for row in rows:
        print("\t".join(row))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
