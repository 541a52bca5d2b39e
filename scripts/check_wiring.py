#!/usr/bin/env python3
"""Checks that what the program offers is wired in the program, not only in
its tests.

Three kinds of findings:

- hook: a std::function member of a header outside the tests (declared
  with std::function<...> or with a type alias of it) that no code outside
  the tests installs. A member counts as installed by a non-empty default
  initialiser, by an assignment or a constructor's initialiser outside the
  tests, or by a setter (a Set... function that stores its argument in the
  member) that code outside the tests calls. A member whose empty state
  falls back to the program's own behaviour (`if (m_x) ... else ...`,
  `m_x ? m_x(...) : ...`) is a replaceable default and counts as
  installed. A setter of a header outside the tests that only tests call
  and whose name ends in Handler, Sink, Runner, Callback, Source, Opener,
  Tool, Function, Starter, Picker or Display is a hook too, unless what it
  stores is a member the program installs itself or a variable whose empty
  state falls back to the program's own behaviour (a default that a test
  may replace).
- setting: a key of the options tables that no code outside the options
  files names: the keys of kalvix/options/global_options_keys.h (by their
  Get<member> or Set<member> accessor, an accessor of the options class that
  reads the member, or their key text), the accessors CGlobalOptions
  and CGlobalDebugOptions write out themselves, and the print options read
  from the options file.
- command: a command of the menu resources (kalvix/app/menu_resources.cpp)
  or of the main tool bar (kalvix/app/main_toolbar_layout.cpp) that no
  command target handles: no OnCommand or OnCommandRange names it (alone,
  in a list a loop hands to OnCommand, or within a range), and no dispatch
  on the command id (`case ID_X:`, `if (command == ID_X)`) outside the menu
  and rule tables runs it.

The allow-list (scripts/wiring_allowlist.txt) holds the reasoned
exceptions, one a line: "<kind> <name>: <reason>", or several names that
share the reason, separated by commas ("<kind> <a>, <b>: <reason>"); a name
with spaces is written in double quotes. Its "enforce:" line
names the kinds that fail the check; the others are only listed. An entry
that matches no finding, or that gives no reason, fails the check.

    scripts/check_wiring.py [SOURCE_ROOT] [--allow-list FILE] [--list]

Prints the findings and exits 1 when an enforced kind has one, or exits 0.
--list prints every finding and exits 0.
"""
import argparse
import os
import re
import sys

SOURCE_TOPS = ("platform", "kalvix", "grid", "kalvixcomms", "bluetooth", "devicemanager", "postrel", "install")
# Folders whose code is not the program's: a hook they install is not
# installed in the program.
TEST_FOLDERS = {"tests", "testing", "fuzz"}
KINDS = ("hook", "setting", "command")

OPTIONS_KEYS = "kalvix/options/global_options_keys.h"
OPTIONS_FOLDER = "kalvix/options/"
# Accessors the options classes write out themselves, beside the tables.
OPTIONS_ACCESSOR_HEADERS = ("kalvix/options/global_options.h", "kalvix/options/global_debug_options.h")
PRINT_OPTIONS = ("kalvix/reports/print_options.h", "kalvix/reports/print_options.cpp")

MENU_RESOURCES = "kalvix/app/menu_resources.cpp"
TOOLBAR_LAYOUT = "kalvix/app/main_toolbar_layout.cpp"
COMMAND_IDS = "kalvix/foundation/command_ids.h"
# Where a command is declared, offered, enabled or worded: naming an id
# there handles nothing.
COMMAND_TABLE_FILES = {MENU_RESOURCES, TOOLBAR_LAYOUT, COMMAND_IDS, "kalvix/app/command_rules.cpp",
                       "kalvix/app/menu_model.cpp", "kalvix/app/customizeable_features.cpp"}


# ---------------------------------------------------------------------------
# Reading the sources

def is_test_path(path):
    return any(part in TEST_FOLDERS for part in path.split("/")[:-1])


def source_files(root):
    for top in SOURCE_TOPS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "build")
            for name in sorted(files):
                if name.endswith((".h", ".hpp", ".cpp", ".cc")):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


# Comments, and string and character literals (not a digit separator such
# as 1'000).
LITERALS = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|(?<!\w)'(?:\\.|[^'\\\n])*'", re.S)


def blanked(piece):
    """The piece with every character but line breaks made a space."""
    return "\n".join(" " * len(line) for line in piece.split("\n"))


def code_and_strings(text):
    """Two copies of the text, line breaks kept: one with comments and
    literals blanked, one with only comments blanked (string literals kept),
    from one pass over the literals."""
    code, strings, at = [], [], 0
    for m in LITERALS.finditer(text):
        between = text[at:m.start()]
        code.append(between)
        strings.append(between)
        piece = m.group(0)
        blank = blanked(piece)
        code.append(blank)
        strings.append(blank if piece[0] == "/" else piece)
        at = m.end()
    code.append(text[at:])
    strings.append(text[at:])
    return "".join(code), "".join(strings)


class Tree:
    def __init__(self, root):
        self.root = root
        self.code = {}
        self.strings = {}
        for path in source_files(root):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            self.code[path], self.strings[path] = code_and_strings(text)
        # Which program files name each word of code.
        self.files_naming = {}
        for path in self.program_files():
            for word in set(re.findall(r"\w+", self.code[path])):
                self.files_naming.setdefault(word, []).append(path)

    def program_files(self):
        return [p for p in self.code if not is_test_path(p)]


def line_of(text, at):
    return text.count("\n", 0, at) + 1


def skip_angle(code, at):
    """The index after the template argument list that opens at code[at]."""
    depth = 0
    for i in range(at, len(code)):
        if code[i] == "<":
            depth += 1
        elif code[i] == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif code[i] in ";{}":
            break
    return -1


def matching(code, at, open_char, close_char):
    depth = 0
    for i in range(at, len(code)):
        if code[i] == open_char:
            depth += 1
        elif code[i] == close_char:
            depth -= 1
            if depth == 0:
                return i
    return len(code)


# ---------------------------------------------------------------------------
# Hooks

FUNCTION_TYPE = re.compile(r"\bstd::function\s*<")
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*std::function\s*<|\btypedef\s+std::function\s*<")
# What may stand before a member's declaration.
DECLARATION_START = re.compile(r"(^|[;{}]|\b(public|protected|private)\s*:)\s*((mutable|static|inline)\s+)*$")
CLEARED = re.compile(r"\s*(nullptr|NULL|0\b|\{\s*\}|\w*(::\w+)*\s*\(\s*\))")


def function_aliases(tree):
    aliases = set()
    for code in tree.code.values():
        if "std::function" not in code:
            continue
        for m in ALIAS.finditer(code):
            if m.group(1):
                aliases.add(m.group(1))
            else:
                end = skip_angle(code, m.end() - 1)
                name = re.match(r"\s*(\w+)\s*;", code[end:]) if end > 0 else None
                if name:
                    aliases.add(name.group(1))
    return aliases


def member_declarations(path, code, aliases, names_an_alias=True):
    """(name, position, installed by its initialiser) of the std::function
    members a header declares. names_an_alias False: the code names none of
    the aliases (the long pattern of their uses is then not run)."""
    found = []
    starts = [(m.start(), m.end() - 1) for m in FUNCTION_TYPE.finditer(code)]
    if aliases and names_an_alias:
        alias_use = re.compile(r"(?<![\w:])(?:\w+::)*(" + "|".join(sorted(aliases)) + r")\b(?!\s*[<(=:])")
        starts += [(m.start(), m.end()) for m in alias_use.finditer(code)]
    for start, type_end in starts:
        if not DECLARATION_START.search(code[max(0, start - 80):start]):
            continue
        if code[type_end:type_end + 1] == "<":
            type_end = skip_angle(code, type_end)
            if type_end < 0:
                continue
        m = re.match(r"\s*(\w+)\s*(;|=|\{)", code[type_end:])
        if not m or m.group(1) in aliases:
            continue
        installed = False
        if m.group(2) == "=":
            installed = not CLEARED.match(code[type_end + m.end():])
        elif m.group(2) == "{":
            close = matching(code, type_end + m.end() - 1, "{", "}")
            installed = code[type_end + m.end():close].strip() != ""
        found.append((m.group(1), start, installed))
    return found


def enclosing_function(code, at):
    """The name of the function whose body holds the position, or None."""
    depth = 0
    for i in range(at - 1, -1, -1):
        c = code[i]
        if c == "}":
            depth += 1
        elif c == "{":
            if depth == 0:
                head = code[max(0, i - 400):i]
                head = head[max(head.rfind(";"), head.rfind("{"), head.rfind("}")) + 1:]
                head = re.sub(r"\)\s*:[^{]*$", ")", head)   # a constructor's initialisers
                m = re.search(r"(\w+)\s*\([^()]*(\([^()]*\)[^()]*)*\)\s*(const\s*)?(noexcept\s*)?(override\s*)?"
                              r"(->\s*[\w:<>*& ]+)?$", head)
                if m and m.group(1) not in ("if", "for", "while", "switch", "catch", "return"):
                    return m.group(1)
                if re.search(r"\b(class|struct|namespace|union)\b", head) or re.search(r"=\s*$", head) \
                        or re.search(r"\]\s*(\([^)]*\))?\s*(mutable\s*)?(->[^{]*)?$", head):
                    # A class body, or a lambda: the lambda's code runs where it is installed.
                    if re.search(r"\b(class|struct|namespace|union)\b", head):
                        return None
                    continue
            else:
                depth -= 1
    return None


def class_of(code, at):
    """The class or struct whose body holds the position, or None."""
    depth = 0
    for i in range(at - 1, -1, -1):
        c = code[i]
        if c == "}":
            depth += 1
        elif c == "{":
            if depth == 0:
                head = code[max(0, i - 300):i]
                head = head[max(head.rfind(";"), head.rfind("{"), head.rfind("}")) + 1:]
                m = re.search(r"\b(class|struct)\s+(\w+)[^()]*$", head)
                return m.group(2) if m else None
            depth -= 1
    return None


def has_fallback(codes, name):
    """Whether the empty member falls back to the program's own behaviour
    wherever the program asks whether it is set: each test of it is an
    `if (m_x) ... else <code>` or `if (m_x) return ...; <code>`, an
    `if (!m_x) <code>` that does more than return, or an
    `m_x ? ... : <a call>`. A test that only skips the step
    (`if (m_x) m_x();`, `ok && m_x`) leaves the behaviour to the hook."""
    guard = re.compile(r"\bif\s*\(\s*(!\s*)?(?:\w+(?:\(\))?(?:\.|->))*" + name + r"\s*(?:!=\s*nullptr\s*)?\)")
    ternary = re.compile(r"(?<![\w])" + name + r"\s*\?")
    use = re.compile(r"(?<![\w])" + name + r"\b(?!\s*(\(|=(?!=)|\{|;))")
    tests = good = 0
    for code in codes:
        if name not in code:
            continue
        covered = set()
        for m in ternary.finditer(code):
            end = code.find(";", m.end())
            colon = code.find(":", m.end(), end)
            if colon > 0 and re.search(r"\w\s*\(", code[colon:end]):
                covered.add(m.start())
        for m in guard.finditer(code):
            after = m.end()
            braced = code[after:].lstrip().startswith("{")
            body_end = matching(code, code.index("{", after), "{", "}") if braced else code.find(";", after)
            body = code[after:body_end + 1].strip().strip("{}").strip()
            if m.group(1):
                fallback = not re.fullmatch(r"return\b[^;]*;", body)
            else:
                # if (m_x) ... else <code>, or if (m_x) return ...; <code>
                fallback = re.match(r"\s*else\b", code[body_end + 1:body_end + 40]) is not None or \
                    re.search(r"\breturn\b[^;]*;$", body) is not None
            if fallback:
                covered.add(m.start() + m.group(0).rindex(name))
        for m in use.finditer(code):
            if re.search(r"\?\s*$", code[max(0, m.start() - 10):m.start()]):
                continue   # the value a test chose
            if re.search(r"\w[\w\s*&:<>]*\(\s*\*\s*$", code[max(0, m.start() - 80):m.start()].split("\n")[-1]):
                continue   # a function pointer's declaration
            if re.search(r"(std::function\s*<.*>|\w)\s*$", code[max(0, m.start() - 200):m.start()].split("\n")[-1]):
                if not re.search(r"(\(|!|&&|\|\||return|,|\?|:)\s*(\w+(\(\))?(\.|->))*$",
                                 code[max(0, m.start() - 80):m.start()]):
                    continue   # a declaration
            tests += 1
            if m.start() in covered:
                good += 1
    return tests > 0 and good == tests


def hook_findings(tree):
    aliases = function_aliases(tree)
    # The program files that name an alias as a word of their code.
    alias_files = {path for alias in aliases for path in tree.files_naming.get(alias, [])}
    program = tree.program_files()
    program_code = {p: tree.code[p] for p in program}
    findings = {}
    setter_calls = {}
    # Members the program installs itself (a default, an assignment, a
    # setter it calls, a fallback).
    wired_members = set()

    def called_outside_tests(function):
        if function not in setter_calls:
            call = re.compile(r"(?<![\w~])" + function + r"\s*\(")
            count = 0
            for path in tree.files_naming.get(function, []):
                code = program_code[path]
                for m in call.finditer(code):
                    before = code[max(0, m.start() - 120):m.start()]
                    # Not its own declaration or definition (a call through
                    # its class, Class::SetX(...), counts).
                    if re.search(r"\b(void|bool|int|auto|BOOL)\s*((\w+::)+\s*)?$", before):
                        continue
                    count += 1
            setter_calls[function] = count > 0
        return setter_calls[function]

    for path in program:
        if not path.endswith((".h", ".hpp")):
            continue
        code = tree.code[path]
        for name, at, installed in member_declarations(path, code, aliases, path in alias_files):
            if installed:
                wired_members.add(name)
            if installed or name in findings:
                continue
            if enclosing_function(code, at) is not None:
                continue   # a local variable of an inline function
            owner = class_of(code, at)
            if owner is None:
                continue
            # An assignment, or a constructor's initialiser (after its ':' or ',').
            assignment = re.compile(r"(?<![\w])" + name + r"\s*=(?!=)|(?:(?<![:]):|,)\s*" + name + r"\s*(?=[({])")
            wired = False
            setters = []
            for other in tree.files_naming.get(name, []):
                other_code = program_code[other]
                for m in assignment.finditer(other_code):
                    if other == path and m.start() < at + len(name) + 80 and m.start() >= at:
                        continue   # the declaration itself
                    rest = other_code[m.end():]
                    if re.match(r"\s*(nullptr|NULL|0\b|\{\s*\}|\(\s*\))", rest):
                        continue   # cleared, not installed
                    if not m.group(0).rstrip().endswith("="):
                        rest = rest[1:]
                    function = enclosing_function(other_code, m.start())
                    if function is not None and function.startswith("Set") and \
                            re.match(r"\s*(std::move\s*\(\s*\w+\s*\)|\w+)\s*[;)]", rest):
                        setters.append(function)
                        continue
                    wired = True
                    break
                if wired:
                    break
            if not wired and any(called_outside_tests(s) for s in setters):
                wired = True
            if not wired and has_fallback((program_code[p] for p in tree.files_naming.get(name, [])), name):
                wired = True
            if wired:
                wired_members.add(name)
            if not wired:
                via = f" (set only by {', '.join(sorted(set(setters)))})" if setters else ""
                findings[name] = f"{path}:{line_of(code, at)}: {owner}::{name}{via}"

    reported_setters = {s for text in findings.values() for s in re.findall(r"\bSet\w+", text)}

    def replaces_a_program_default(name, header_code, at):
        """Whether the setter stores into a member the program installs
        itself (a default a test may replace)."""
        bodies = []
        close = matching(header_code, at, "(", ")")
        rest = header_code[close + 1:close + 40]
        if re.match(r"\s*(const\s*)?\{", rest):
            start = header_code.index("{", close)
            bodies.append(header_code[start:matching(header_code, start, "{", "}") + 1])
        definition = re.compile(r"(?:::|\b(?:void|bool|int|BOOL)\s+)\s*" + name + r"\s*\(")
        for other in tree.files_naming.get(name, []):
            other_code = program_code[other]
            for d in definition.finditer(other_code):
                after = matching(other_code, d.end() - 1, "(", ")") + 1
                head = re.match(r"\s*(const\s*)?\{", other_code[after:after + 40])
                if head:
                    start = after + head.end() - 1
                    bodies.append(other_code[start:matching(other_code, start, "{", "}") + 1])
        stored = {member for body in bodies for member in re.findall(r"\b(\w+)\s*=(?!=)", body)}
        if any(member in wired_members for member in stored):
            return True
        # A file-level variable (a class-wide seam) whose empty state falls
        # back to the program's own behaviour.
        return any(has_fallback((program_code[p] for p in tree.files_naming.get(member, [])), member)
                   for member in stored)

    seam = re.compile(r"\b(Set\w*(?:Handler|Sink|Runner|Callback|Source|Opener|Tool|Function|Starter|Picker|Display))\s*\(")
    for path in program:
        if not path.endswith((".h", ".hpp")):
            continue
        code = tree.code[path]
        for m in seam.finditer(code):
            before = code[max(0, m.start() - 80):m.start()]
            if not re.search(r"\b(void|bool|int|BOOL|auto)\s*$", before):
                continue
            name = m.group(1)
            if name in findings or name in reported_setters or called_outside_tests(name):
                continue
            if replaces_a_program_default(name, code, m.end() - 1):
                continue
            findings[name] = f"{path}:{line_of(code, m.start())}: {name} (a seam only tests set)"
    return findings


# ---------------------------------------------------------------------------
# Settings

TABLE_ENTRY = re.compile(r'\bX\(\s*"[^"]*"\s*,\s*(\w+)\s*,\s*"([^"]*)"')
ACCESSOR = re.compile(r"\b(?:int|BOOL|bool|double|CString|std::int64_t|UINT|DWORD|COLORREF|long)\s+"
                      r"((?:Get|Is)\w+)\s*\(\s*\)\s*const")
PRINT_KEY = re.compile(r'\bin\.Read\w+\(\s*\w+\s*,\s*"(\w+)"\s*,\s*(\w+)')


def is_options_file(path):
    return path.startswith(OPTIONS_FOLDER)



def options_code(tree):
    """The options object's own sources (kalvix/options/, not its pages)."""
    return [p for p in tree.code if p.startswith(OPTIONS_FOLDER) and "/" not in p[len(OPTIONS_FOLDER):]]
FUNCTION_BODY = re.compile(r"\b(\w+)\s*\([^;{}()]*\)\s*(?:const\s*)?(?:noexcept\s*)?\{")


def member_readers(tree, members):
    """{member: the options class's functions that read m_<member>}: the
    accessors of a setting with a rule of its own. A function that reads
    more than four table members (load, save, reset) is no accessor."""
    readers = {}
    for path in options_code(tree):
        code = tree.code[path]
        for m in FUNCTION_BODY.finditer(code):
            name = m.group(1)
            if name in ("if", "for", "while", "switch", "catch", "return"):
                continue
            body = code[m.end() - 1:matching(code, m.end() - 1, "{", "}") + 1]
            read = {member for member in re.findall(r"\bm_(\w+)", body) if member in members}
            if 0 < len(read) <= 4:
                for member in read:
                    readers.setdefault(member, set()).add(name)
    return readers


def setting_findings(tree):
    findings = {}
    outside = [p for p in tree.program_files() if not is_options_file(p)]
    words = set()
    keys = set()
    for path in outside:
        words.update(re.findall(r"\w+", tree.code[path]))
        keys.update(re.findall(r'"([^"\\\n]*)"', tree.strings[path]))

    if OPTIONS_KEYS in tree.code:
        text = tree.strings[OPTIONS_KEYS]
        entries = [(m.group(1), m.group(2), m.start()) for m in TABLE_ENTRY.finditer(text)]
        readers = member_readers(tree, {member for member, _, _ in entries})
        for member, key, at in entries:
            if "Get" + member in words or "Set" + member in words or key in keys:
                continue
            if any(reader in words for reader in readers.get(member, ())):
                continue   # reached through an accessor of its own (a range rule, a one-shot value)
            findings[key] = f"{OPTIONS_KEYS}:{line_of(text, at)}: \"{key}\" (Get{member})"

    for header in OPTIONS_ACCESSOR_HEADERS:
        if header not in tree.code:
            continue
        code = tree.code[header]
        for m in ACCESSOR.finditer(code):
            name = m.group(1)
            setter = "Set" + name[3:] if name.startswith("Get") else None
            if name not in words and setter not in words and name not in findings:
                findings[name] = f"{header}:{line_of(code, m.start())}: {name}"

    print_files = [p for p in PRINT_OPTIONS if p in tree.code]
    if print_files:
        print_outside = set()
        for path in tree.program_files():
            if path not in PRINT_OPTIONS:
                print_outside.update(re.findall(r"\w+", tree.code[path]))
        for path in print_files:
            text = tree.strings[path]
            for m in PRINT_KEY.finditer(text):
                key, member = m.group(1), m.group(2)
                if member not in print_outside and key not in findings:
                    findings[key] = f"{path}:{line_of(text, m.start())}: \"{key}\" ({member})"
    return findings


# ---------------------------------------------------------------------------
# Commands

ID_VALUE = re.compile(r"\b(ID_\w+|IDM_\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+)")
MENU_COMMAND = re.compile(r"\bm\.C\(\s*(ID\w+)")
TOOLBAR_COMMAND = re.compile(r"\bb\.Button\(\s*\d+\s*,\s*(ID\w+)")
ON_COMMAND = re.compile(r"\bOnCommand\(\s*(ID\w+)\s*,")
ON_RANGE = re.compile(r"\bOnCommandRange\(\s*(ID\w+)\s*(?:\+\s*(\d+))?\s*,\s*(ID\w+)\s*(?:\+\s*(\d+))?\s*,")
LOOP_LIST = re.compile(r"\bfor\s*\([^:;()]*:\s*\{([^{}]*)\}\s*\)")
CASE = re.compile(r"\bcase\s+(ID\w+)\s*:")
COMPARE = re.compile(r"\bif\s*\(\s*\w+\s*==\s*(ID\w+)\s*\)|\belse\s+if\s*\(\s*\w+\s*==\s*(ID\w+)\s*\)")


def command_values(tree):
    values = {}
    for path, code in tree.code.items():
        if path.endswith("_ids.h") or path == COMMAND_IDS:
            for m in ID_VALUE.finditer(code):
                values[m.group(1)] = int(m.group(2), 0)
    return values


def offered_commands(tree):
    offered = {}
    for path, pattern in ((MENU_RESOURCES, MENU_COMMAND), (TOOLBAR_LAYOUT, TOOLBAR_COMMAND)):
        code = tree.code.get(path)
        if code is None:
            continue
        for m in pattern.finditer(code):
            offered.setdefault(m.group(1), f"{path}:{line_of(code, m.start())}")
    return offered


def handled_commands(tree, values):
    handled = set()
    ranges = []
    for path in tree.program_files():
        if path in COMMAND_TABLE_FILES:
            continue
        code = tree.code[path]
        if "ID" not in code:
            continue
        handled.update(m.group(1) for m in ON_COMMAND.finditer(code))
        handled.update(m.group(1) for m in CASE.finditer(code))
        handled.update(g for m in COMPARE.finditer(code) for g in m.groups() if g)
        for m in ON_RANGE.finditer(code):
            if m.group(1) in values and m.group(3) in values:
                ranges.append((values[m.group(1)] + int(m.group(2) or 0), values[m.group(3)] + int(m.group(4) or 0)))
        for m in LOOP_LIST.finditer(code):
            body_start = m.end()
            body = code[body_start:body_start + 600]
            if body.lstrip().startswith("{"):
                body = code[body_start:matching(code, body_start, "{", "}") + 1]
            else:
                body = body[:body.find(";") + 1] if ";" in body else body
            if re.search(r"\bOnCommand\(\s*\w+\s*,", body):
                handled.update(re.findall(r"\bID\w+", m.group(1)))
    return handled, ranges


def command_findings(tree):
    values = command_values(tree)
    handled, ranges = handled_commands(tree, values)
    findings = {}
    for command, where in sorted(offered_commands(tree).items()):
        if command in handled:
            continue
        value = values.get(command)
        if value is not None and any(first <= value <= last for first, last in ranges):
            continue
        findings[command] = f"{where}: {command}"
    return findings


# ---------------------------------------------------------------------------
# The allow-list

def read_allow_list(path):
    """(enforced kinds, {(kind, name): reason}, problems)."""
    enforced, entries, problems = set(), {}, []
    if not os.path.exists(path):
        return set(KINDS), entries, problems
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("enforce:"):
                for kind in line[len("enforce:"):].split():
                    if kind not in KINDS:
                        problems.append(f"{path}:{number}: no kind \"{kind}\" to enforce")
                    enforced.add(kind)
                continue
            m = re.match(r'(\w+)\s+((?:"[^"]+"|[^\s,:"]+)(?:\s*,\s*(?:"[^"]+"|[^\s,:"]+))*)\s*:\s*(.*)$', line)
            if not m or m.group(1) not in KINDS:
                problems.append(f"{path}:{number}: not \"<kind> <name>[, <name>...]: <reason>\"")
                continue
            names = [quoted or bare for quoted, bare in re.findall(r'"([^"]+)"|([^\s,:"]+)', m.group(2))]
            if not m.group(3).strip():
                problems.append(f"{path}:{number}: {m.group(1)} {', '.join(names)} gives no reason")
            for name in names:
                entries[(m.group(1), name)] = m.group(3).strip()
    return enforced, entries, problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Checks that hooks, settings and commands are wired.")
    parser.add_argument("root", nargs="?", default=os.path.join(here, ".."))
    parser.add_argument("--allow-list", dest="allow_list")
    parser.add_argument("--list", action="store_true", help="print every finding and exit 0")
    args = parser.parse_args(argv[1:])
    root = os.path.abspath(args.root)
    allow_path = args.allow_list or os.path.join(root, "scripts", "wiring_allowlist.txt")
    enforced, allowed, problems = read_allow_list(allow_path)

    tree = Tree(root)
    found = {"hook": hook_findings(tree), "setting": setting_findings(tree), "command": command_findings(tree)}

    failing = 0
    for kind in KINDS:
        open_findings = {name: text for name, text in found[kind].items() if (kind, name) not in allowed}
        state = "enforced" if kind in enforced else "listed only"
        print(f"{kind}s: {len(open_findings)} not wired ({state})")
        for name in sorted(open_findings):
            print(f"  {open_findings[name]}")
        if kind in enforced:
            failing += len(open_findings)
    for (kind, name), reason in sorted(allowed.items()):
        if name not in found[kind]:
            problems.append(f"{allow_path}: {kind} {name} is allowed but wired or gone: drop the entry")
    for problem in problems:
        print(problem)
    if args.list:
        return 0
    if failing or problems:
        print(f"wiring: {failing} finding(s) of an enforced kind, {len(problems)} allow-list problem(s)")
        return 1
    print("wiring holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
