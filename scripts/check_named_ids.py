#!/usr/bin/env python3
"""Checks that command ids, view hints, hint flags and recalculations are
passed by name.

The numbers live in the id headers (files named *_ids.h, and
kalvix/foundation/view_hints.h), the string tables and the tests; anywhere
else in the program's sources:

- kalvix/app holds no number in the command-id range 32300 to 33999;
- no command is sent, handled or looked up by a number (OnCommand,
  OnCommandRange, OnUpdateCommand, OnCmdMsg, Execute, Action, ...);
- no view hint or hint flag is a number (UpdateAllViews, OnUpdate,
  OnDocumentUpdate, a CHintFlag made from a number, hint == n);
- no run is recalculated with a positional flag list (RecalculateVekfile
  takes an SRunRecalculation).

Comments and string literals are not looked at.

    scripts/check_named_ids.py [SOURCE_ROOT]

Prints every place that uses a bare number and exits 1, or exits 0.
"""
import os
import re
import sys

ID_HEADERS = {"kalvix/foundation/view_hints.h"}
COMMAND_RANGE_DIRS = ("kalvix/app/",)
COMMAND_RANGE = (32300, 33999)

NUMBER = re.compile(r"(?<![\w.])(\d+)[uUlL]*(?![\w.])")
COMMAND_CALL = re.compile(r"\b(OnCommand|OnCommandRange|OnUpdateCommand|OnUpdateCommandRange|OnCmdMsg|"
                          r"HasCommandHandler|HasUpdateHandler|Execute|Action|HasAction|"
                          r"SetToolbarButtonChecked)\(\s*\d")
HINT_CALL = re.compile(r"\b(UpdateAllViews|OnUpdate|OnDocumentUpdate|UpdateSideWindowsAfterHint)\(\s*\d")
HINT_FLAG = re.compile(r"\bCHintFlag\s*(\w+\s*)?[({]\s*\d")
HINT_COMPARE = re.compile(r"\bhint\s*[!=]=\s*\d")
POSITIONAL_RECALCULATION = re.compile(r"\bRecalculateVekfile\(\s*[^,()]+,\s*(TRUE|FALSE|true|false|\d)")

# (pattern, words one of which a file must hold to be searched, message)
CHECKS = [
    (COMMAND_CALL, ("Command", "OnCmdMsg", "Handler", "Execute(", "Action(", "SetToolbarButtonChecked"),
     "command sent or handled by number"),
    (HINT_CALL, ("UpdateAllViews", "OnUpdate", "OnDocumentUpdate", "UpdateSideWindowsAfterHint"),
     "view hint passed as a number"),
    (HINT_FLAG, ("CHintFlag",), "hint flag made from a number"),
    (HINT_COMPARE, ("hint",), "view hint compared with a number"),
    (POSITIONAL_RECALCULATION, ("RecalculateVekfile",), "run recalculated with a positional flag list"),
]


def source_files(root):
    for top in ("platform", "kalvix", "grid"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "tests")
            for name in sorted(files):
                if name.endswith((".h", ".cpp", ".cc")):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def is_exempt(path):
    return path in ID_HEADERS or path.endswith("_ids.h") or path.startswith("kalvix/testing/")


# Comments, and string and character literals (not a digit separator such
# as 1'000).
BLANKED = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|(?<!\w)'(?:\\.|[^'\\\n])*'", re.S)


def code_only(text):
    """The text with comments and string and character literals blanked,
    line breaks kept."""
    return BLANKED.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def check_file(path, text):
    code = code_only(text)
    found = []
    if path.startswith(COMMAND_RANGE_DIRS):
        for m in NUMBER.finditer(code):
            value = int(m.group(1))
            if COMMAND_RANGE[0] <= value <= COMMAND_RANGE[1]:
                found.append((m.start(), f"number {value} in the command-id range outside the id headers"))
    for pattern, words, message in CHECKS:
        if any(word in code for word in words):
            found += [(m.start(), message) for m in pattern.finditer(code)]
    return [f"{path}:{code.count(chr(10), 0, at) + 1}: {message}" for at, message in sorted(found)]


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    for path in source_files(root):
        if is_exempt(path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            problems += check_file(path, f.read())
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} place(s) use a bare number where a name belongs")
        return 1
    print("named ids hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
