#!/usr/bin/env python3
"""Checks that every function the program defines is called by the program.

A function defined at the start of a line in a source file outside the
tests ('Type Class::Name(' or a free 'Type Name(') is uncalled when its bare
name stands nowhere else in the program's own code: not in a call, a message
map, a function pointer or a string. Its definition and its declarations do
not count. Left out, because a call cannot be told from another by its text:
constructors, destructors, operators, names defined in several classes and
names declared 'override' (the framework or a library calls those).

An uncalled function is either
  tests-only  named again only in the tests: a behaviour the tests reach and
              the program does not
  nowhere     named again nowhere at all

Two lists in scripts/ hold the accepted ones, one 'Class::Name' (or 'Name'
for a free function) a line, '#' starting a comment:
  uncalled_allowed.txt   kept on purpose, each with its reason
  uncalled_backlog.txt   still to be wired, allowed or removed; it only
                         shrinks
Any other uncalled function fails the check, named with where it is defined.
A backlog line whose function is now called is only reported: take it off.

    scripts/check_uncalled.py [SOURCE_ROOT] [--list]
        [--allow FILE] [--backlog FILE] [--write-backlog]

--list prints every uncalled function, the accepted ones too, and exits 0.
--write-backlog takes off the backlog the
functions that are now called or allow-listed (it writes every uncalled
function the allow-list does not hold when there is no backlog yet).
"""
import argparse
import collections
import multiprocessing
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
SKIP_DIRS = {".git", "__pycache__"}

# 'Type Class::Name(' at the start of a line, the line not ending in ';'.
DEFINE_MEMBER = re.compile(r"^(?!\s)(?!.*;\s*$)[^\n(]*?\b(\w+)::(~?\w+)\s*\(", re.M)
# 'Type Name(' at the start of a line, outside a class.
DEFINE_FREE = re.compile(
    r"^(?!\s)(?!(?:return|if|for|while|switch|case|else|do|namespace|using|typedef|template)\b)"
    r"(?:(?:inline|static|constexpr|extern)\s+)*[A-Za-z_][\w<>,:\*& ]*?[\s\*&]([A-Za-z_]\w*)\s*\((?!.*;\s*$)",
    re.M)
NOT_FUNCTIONS = {"if", "for", "while", "switch", "return", "sizeof", "defined", "main", "operator"}

# A line that names a function without calling it: its definition at the
# start of a line ('... Class::Name(' or, in a .cpp, '... Name(' with no
# '=' before it), or a declaration in a header ('Type Name(...);').
UNINDENTED_HEAD = re.compile(r"^(?=\S)([^\n(]*)\(", re.M)
TRAILING_NAME = re.compile(r"(\w+)\s*$")
HEADER_DECLARED = re.compile(r"(?<=[\w>\*&\]])[^\S\n]+[\*&]*(\w+)[^\S\n]*\(")
HEADER_DECL_ENDINGS = (";", "{", "{}", "const", "override", "noexcept")
CALLED_IN_LINE = re.compile(r"(?:return|=|\.|->)\s*(\w+)\s*\(")
OVERRIDE_LINE = re.compile(r"^.*\boverride\b.*$", re.M)
NAME_BEFORE_PAREN = re.compile(r"(\w+)\s*\(")


def is_test_path(path):
    return ("/tests/" in path or path.startswith(("tests/", "bench/", "fuzz/")) or "/testing/" in path
            or "/fuzz/" in path or "/bench/" in path)


def source_files(root):
    """The tree's sources: git's files (committed and new) or, outside a checkout, a walk."""
    try:
        out = subprocess.check_output(
            ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
            stderr=subprocess.DEVNULL)
        files = sorted({f for f in out.decode().split("\0") if f.endswith(SOURCE_SUFFIXES)})
        return [f for f in files if os.path.isfile(os.path.join(root, f))]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if d not in SKIP_DIRS and not d.startswith("build")]
            rel = os.path.relpath(folder, root)
            found += [os.path.normpath(os.path.join(rel, n)) for n in names if n.endswith(SOURCE_SUFFIXES)]
        return sorted(found)


def definitions(path, text):
    """(name, class, line) for each function defined at the start of a line of a .cpp."""
    for m in DEFINE_FREE.finditer(text):
        name = m.group(1)
        head = text[m.start():m.start(1)]
        if "::" in head or name in NOT_FUNCTIONS or name.isupper() or "=" in head or "(" in head:
            continue
        yield name, "", text.count("\n", 0, m.start()) + 1
    for m in DEFINE_MEMBER.finditer(text):
        cls, name = m.group(1), m.group(2)
        if name.startswith("~") or name == cls or name.startswith("operator") or cls == "std":
            continue
        yield name, cls, text.count("\n", 0, m.start()) + 1


def naming_lines(path, text, wanted):
    """The names in `wanted` that lines of this program file name without
    calling them, once per line: definitions and declarations."""
    found = collections.Counter()
    header = path.endswith((".h", ".hpp", ".inl"))
    seen_lines = {}
    for m in UNINDENTED_HEAD.finditer(text):
        before = m.group(1)
        tail = TRAILING_NAME.search(before)
        if not tail or tail.group(1) not in wanted:
            continue
        name, head = tail.group(1), before[:tail.start()]
        end = text.find("\n", m.end())
        if text[m.start():end if end >= 0 else len(text)].rstrip().endswith(";"):
            continue
        if head.endswith("::") and re.search(r"\w::$", head):
            seen_lines.setdefault(m.start(), set()).add(name)
        elif path.endswith(".cpp") and "=" not in head and head[-1:] in (" ", "\t", "*", "&"):
            seen_lines.setdefault(m.start(), set()).add(name)
    if header:
        for line_start, line in _lines_with(text, HEADER_DECLARED):
            # A declaration whose parameters go on over further lines ends
            # where its parentheses close: read as one line, it is told from
            # a use by its end as a one-line declaration is.
            s = _whole_declaration(text, line_start, line).strip()
            if not (s.endswith(HEADER_DECL_ENDINGS) or "= 0" in s or "= default" in s):
                continue
            called = set(CALLED_IN_LINE.findall(s))
            for name in set(HEADER_DECLARED.findall(s)):
                if name in wanted and name not in called:
                    seen_lines.setdefault(line_start, set()).add(name)
    for names in seen_lines.values():
        found.update(names)
    return found


def _whole_declaration(text, start, line, most_lines=12):
    """The line, joined with the lines that follow it while its parentheses
    stay open (at most `most_lines` in all)."""
    depth = line.count("(") - line.count(")")
    if depth <= 0:
        return line
    joined = [line]
    at = start + len(line) + 1
    while depth > 0 and len(joined) < most_lines and at < len(text):
        end = text.find("\n", at)
        following = text[at:end if end >= 0 else len(text)]
        joined.append(following.strip())
        depth += following.count("(") - following.count(")")
        at = (end if end >= 0 else len(text)) + 1
    return " ".join(joined) if depth <= 0 else line


def _lines_with(text, pattern):
    """(start, line) of each line in which `pattern` matches."""
    last = -1
    for m in pattern.finditer(text):
        start = text.rfind("\n", 0, m.start()) + 1
        if start == last:
            continue
        last = start
        end = text.find("\n", m.start())
        yield start, text[start:end if end >= 0 else len(text)]


def read_list(path):
    names = set()
    if path and os.path.exists(path):
        for line in open(path, encoding="utf-8", errors="replace"):
            line = line.split("#", 1)[0].strip()
            if line:
                names.add(line.split()[0])
    return names


# Every character that cannot stand in a name, as a space: the words of a
# text are then its split().
_NOT_IN_NAMES = str.maketrans({c: " " for c in map(chr, range(128)) if not (c.isalnum() or c == "_")})
_ROOT, _DEFINED = "", frozenset()


def _read(path):
    with open(os.path.join(_ROOT, path), encoding="utf-8", errors="replace") as handle:
        return handle.read()


def _definitions_of(path):
    return [(name, cls, path, line) for name, cls, line in definitions(path, _read(path))]


def _names_in(path):
    """How one file names the defined functions: (is a test, {name: times},
    {name: lines naming it without a call}, names declared override)."""
    text = _read(path)
    words = text.translate(_NOT_IN_NAMES).split()
    if is_test_path(path):
        return True, dict.fromkeys(_DEFINED.intersection(words), 1), {}, set()
    hits = {w: n for w, n in collections.Counter(words).items() if w in _DEFINED}
    if not hits:
        return False, {}, {}, set()
    overrides = set()
    if "override" in text:
        for m in OVERRIDE_LINE.finditer(text):
            overrides.update(w for w in NAME_BEFORE_PAREN.findall(m.group(0)) if w in hits)
    return False, hits, naming_lines(path, text, hits), overrides


def _map(function, items, jobs):
    if jobs <= 1 or len(items) < 200:
        return list(map(function, items))
    with multiprocessing.get_context("fork").Pool(jobs) as pool:
        return pool.map(function, items, chunksize=max(1, len(items) // (jobs * 8)))


def uncalled(root, jobs=None):
    """[(kind, file, line, 'Class::Name')] for every function no program code calls."""
    global _ROOT, _DEFINED
    if jobs is None:
        jobs = min(4, os.cpu_count() or 1) if "fork" in multiprocessing.get_all_start_methods() else 1
    _ROOT = root
    files = source_files(root)
    defs = collections.defaultdict(list)
    program_cpp = [f for f in files if f.endswith(".cpp") and not is_test_path(f)]
    for found in _map(_definitions_of, program_cpp, jobs):
        for name, cls, path, line in found:
            defs[name].append((cls, path, line))
    _DEFINED = frozenset(defs)
    prod, tests, named_only, overrides = (collections.Counter(), collections.Counter(),
                                          collections.Counter(), set())
    for is_test, hits, naming, declared_override in _map(_names_in, files, jobs):
        (tests if is_test else prod).update(hits)
        named_only.update(naming)
        overrides |= declared_override
    rows = []
    for name, where in defs.items():
        if len({cls for cls, _, _ in where}) > 1 or name in overrides:
            continue
        if prod[name] - named_only[name] > 0:
            continue
        cls, f, line = where[0]
        rows.append(("tests-only" if tests[name] else "nowhere", f, line, f"{cls}::{name}" if cls else name))
    rows.sort(key=lambda r: (r[0], r[1], r[2]))
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n", 1)[0])
    ap.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap.add_argument("--list", action="store_true", help="print every uncalled function and exit 0")
    ap.add_argument("--allow", default="", help="the allow-list (scripts/uncalled_allowed.txt)")
    ap.add_argument("--backlog", default="", help="the backlog (scripts/uncalled_backlog.txt)")
    ap.add_argument("--write-backlog", action="store_true", help="take the functions dealt with off the backlog")
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    allow_path = a.allow or os.path.join(root, "scripts", "uncalled_allowed.txt")
    backlog_path = a.backlog or os.path.join(root, "scripts", "uncalled_backlog.txt")
    allowed, backlog = read_list(allow_path), read_list(backlog_path)
    rows = uncalled(root)

    def describe(row):
        kind, f, line, fn = row
        return f"  {kind:10} {f}:{line}  {fn}"

    if a.list:
        for row in rows:
            print(describe(row))
        print(f"uncalled: {sum(r[0] == 'tests-only' for r in rows)} tests-only, "
              f"{sum(r[0] == 'nowhere' for r in rows)} nowhere")
        return 0
    if a.write_backlog:
        # The backlog only shrinks: once it exists, a rewrite keeps the lines
        # still uncalled and adds none.
        kept = [r for r in rows if r[3] not in allowed and (r[3] in backlog or not os.path.exists(backlog_path))]
        head = []
        if os.path.exists(backlog_path):
            for line in open(backlog_path, encoding="utf-8"):
                if not line.startswith("#"):
                    break
                head.append(line)
        with open(backlog_path, "w", encoding="utf-8") as out:
            out.writelines(head)
            for kind, f, line, fn in kept:
                out.write(f"{fn:60} # {kind} {f}\n")
        print(f"{backlog_path}: {len(kept)} functions")
        return 0
    failing = [r for r in rows if r[3] not in allowed and r[3] not in backlog]
    found = {r[3] for r in rows}
    stale = sorted(backlog - found)
    if stale:
        print(f"{len(stale)} backlog lines name functions the program now calls (take them off the backlog):")
        for fn in stale:
            print(f"  {fn}")
    if failing:
        print(f"{len(failing)} functions no program code calls (call them where the program needs them, "
              f"remove them, or give them a reasoned line in {os.path.relpath(allow_path, root)}):")
        for row in failing:
            print(describe(row))
        return 1
    print(f"uncalled: none outside the allow-list and the backlog ({len(backlog & found)} on the backlog)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
