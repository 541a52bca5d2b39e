#!/usr/bin/env python3
"""Prints the storage and stream paths of a compound file, one per line
(exit 3 when python3-olefile is missing, 2 when the file does not open)."""
import sys

try:
    import olefile
except ImportError:
    sys.exit(3)

try:
    ole = olefile.OleFileIO(sys.argv[1])
except Exception:
    sys.exit(2)
for entry in ole.listdir(streams=True, storages=True):
    print("/".join(entry))
