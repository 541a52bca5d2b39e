#!/usr/bin/env python3
"""Checks that the source tree keeps its layers.

Every directory library may include only itself and the libraries it sits on
(the table below, followed transitively); Qt is included only by window code
(ui/ folders, platform/ui) and the program. With the CMakeLists.txt files
present, the kalvix_library() link lines must name exactly the same graph.
Window code keeps the layers of WINDOW_LAYERS among itself (the window kit,
shared window pieces, feature windows, the application on top). The values
that stand for "no value" are written out only in their one home (UNSET_HOME).

    scripts/check_layering.py [SOURCE_ROOT]

Prints every include that runs the wrong way and exits 1, or exits 0.
"""
import os
import re
import sys

# Each library and the libraries it sits on directly. A file belongs to the
# longest directory here that holds it; tests/ folders belong to the
# directory they sit in and may also use the shared test helpers.
LAYERS = {
    "platform/afx": [],
    "platform/win": ["platform/afx"],
    "platform/gpc": ["platform/afx"],
    "platform/usb": [],
    # The OPC UA server; it may sit on platform/afx and platform/win.
    "platform/opc": [],
    "platform/storage": ["platform/afx"],
    "platform/ui": ["platform/afx", "platform/win"],
    "platform/gridkit": ["platform/ui"],
    "platform/chart": ["platform/afx", "platform/win", "platform/ui"],
    # The 3-D scene: a retained scene drawn by software into a picture.
    "platform/scene3d": [],
    "kalvix/foundation/maths": ["platform/afx", "platform/gpc"],
    "kalvix/foundation": ["kalvix/foundation/maths", "platform/afx", "platform/win"],
    "kalvix/storage": ["kalvix/foundation", "platform/storage"],
    "kalvix/logger": ["kalvix/foundation", "kalvix/storage"],
    "kalvix/comms": ["kalvix/foundation", "kalvix/logger", "platform/usb"],
    "kalvix/controls": ["kalvix/foundation"],
    "kalvix/model": ["kalvix/logger", "kalvix/storage"],
    "kalvix/analysis": ["kalvix/model", "kalvix/logger", "kalvix/comms"],
    "kalvix/prediction": ["kalvix/model", "kalvix/analysis"],
    "kalvix/registry": ["kalvix/model", "kalvix/analysis", "kalvix/prediction"],
    "kalvix/dialogs": ["kalvix/prediction"],
    "kalvix/graph": ["kalvix/controls", "kalvix/model", "kalvix/analysis"],
    "kalvix/reports": ["kalvix/logger", "kalvix/model", "kalvix/analysis", "kalvix/prediction"],
    "kalvix/spc": ["kalvix/analysis", "kalvix/model"],
    "kalvix/workflows": ["kalvix/logger", "kalvix/model", "kalvix/analysis", "kalvix/prediction",
                        "kalvix/reports"],
    "kalvix/options": ["kalvix/analysis", "kalvix/comms", "kalvix/controls", "kalvix/graph",
                       "kalvix/logger", "kalvix/model", "kalvix/reports", "kalvix/workflows"],
    # Window code of the main program (every kalvix/*/ui folder, the wizard
    # frame and its shared pages in kalvix/wizard/ui among them) and the
    # program itself sit on everything.
    # The grid extension library, on the grid kit.
    "grid": ["kalvix/foundation", "platform/gridkit"],
    "kalvix/analysisui": ["kalvix/analysis", "kalvix/reports"],
    "kalvix/app": ["kalvix/options", "kalvix/registry", "platform/opc"],
    "kalvix/ui": ["kalvix/app", "kalvix/analysisui", "kalvix/dialogs", "kalvix/options", "kalvix/registry", "kalvix/spc",
                  "kalvix/storage", "grid", "platform/ui", "platform/chart", "platform/scene3d"],
    # Helpers for tests only: archives written by hand.
    "kalvix/testing": ["kalvix/storage"],
    # The fuzz targets are tools over the storage layers they feed.
    "platform/storage/fuzz": ["platform/storage", "kalvix/storage"],
    "kalvix/comms/fuzz": ["kalvix/comms"],
    "platform/opc/fuzz": ["platform/opc"],
    # The service program KalvixComms: its manager and tool procedures on the
    # transports and records of kalvix/comms, without Qt; its windows and
    # the program (kalvixcomms/ui) on them and the window kit.
    "kalvixcomms": ["kalvix/comms", "platform/win"],
    "kalvixcomms/ui": ["kalvixcomms", "platform/ui"],
    # The device manager: a tray program on the USB look-up of kalvix/comms,
    # the window kit and the tray icon of the main program's controls.
    "devicemanager": ["kalvix/comms", "kalvix/ui", "platform/ui"],
    # The mail sender: the parameter string of the foundation's mail
    # message, the window kit's message boxes.
    "postrel": ["kalvix/foundation", "platform/ui"],
    # The installation tools: the helper library on the foundation's string
    # tables and the drive-type look-up.
    "install/setaid32": ["kalvix/foundation", "platform/win"],
    # The USB set-up helper stands alone.
    "install/pordaxhelper": [],
    # The OPC server registration: the kit's entry points as the main
    # program binds them, the window kit's message box.
    "install/mivex": ["kalvix/app", "platform/ui"],
    # The language launcher: a window of the window kit.
    "install/launcher": ["platform/ui"],
}

# The layers of the window code, from the bottom. A window file (platform/ui,
# the grid kit, the chart, grid/, and every ui/ folder under kalvix/) belongs
# to the longest folder here that holds it, so the topic sub-folders of a ui/
# folder (kalvix/graph/ui/plugins/...) stand where their ui/ folder stands; a
# ui/ folder below a topic folder of a directory (kalvix/reports/export/ui)
# counts as that directory's ui/ folder (kalvix/reports/ui). "kalvix/app"
# holds the application's library as well as its windows.
#
# Window code may include the window code of its own layer and of the layers
# below it, with one exception: a feature window includes another feature
# window only where FEATURE_USES says so. Nothing below the application
# includes kalvix/app/: what a window needs of the application (help, the
# settings, the program folder) it reaches through IAppServices
# (kalvix/foundation/ui/app_services.h), which the application installs at
# start-up and tests install as a fake. A new ui/ folder is added to its
# layer here.
WINDOW_LAYERS = [
    ("window kit", ["platform/ui", "platform/gridkit", "platform/chart", "platform/scene3d", "grid",
                    "kalvix/foundation/ui", "kalvix/controls/ui", "kalvix/storage/ui"]),
    # The wizard frame and its pages, the logger pages and retry panel the
    # logger wizards share (comms/ui), the run-file open, save and prompts,
    # the set-up file lists and the set-up selection page (dialogs/ui), the
    # graph's plug-ins, views and tools; the alarm and limit grids with the
    # probe list dialog they open (settings pages, process-file pages,
    # wizards and SPC embed them); the result grids when they come; the
    # texts of trended values and the probe choice lists that the analysis
    # view shares with the graph views.
    ("shared window pieces", ["kalvix/graph/ui", "kalvix/wizard/ui", "kalvix/comms/ui", "kalvix/dialogs/ui",
                              "kalvix/analysisui/ui/alarm_grids", "kalvix/analysisui/ui/texts",
                              "kalvix/analysisui/ui/results_grids"]),
    ("feature windows", ["kalvix/analysisui/ui", "kalvix/setup/ui", "kalvix/logger/ui", "kalvix/prediction/ui",
                         "kalvix/options/ui", "kalvix/reports/ui", "kalvix/spc/ui", "kalvix/workflows/ui"]),
    ("application", ["kalvix/app"]),
]
FEATURE = "feature windows"

# The feature windows a feature window may use beside the layers below it
# (say why): e.g. "kalvix/setup/ui": ["kalvix/options/ui"] for a wizard page
# that opens a settings page.
FEATURE_USES = {
    # The analysis view keeps its grids' places as the wizards do.
    "kalvix/analysisui/ui": ["kalvix/setup/ui"],
    # The product pages show a board product in the board window.
    "kalvix/setup/ui": ["kalvix/prediction/ui"],
    # The board set-up wizard hosts pages of the set-up wizards; the reflow
    # operator wizard is built of the operator wizards' pages; the reflow
    # baseline survey sets its band widths zone by zone in the analysis
    # settings' per-zone dialog.
    "kalvix/prediction/ui": ["kalvix/setup/ui", "kalvix/workflows/ui", "kalvix/analysisui/ui"],
    # The options pages ask for and set passwords with the set-up's
    # password prompts.
    "kalvix/options/ui": ["kalvix/setup/ui"],
    # The oven characterisation wizard hosts the oven and recipe set-up
    # wizards' pages.
    "kalvix/workflows/ui": ["kalvix/setup/ui"],
    # The data listing report prints the analysis view's view-data table;
    # the product block draws the product's probe map as the product pages
    # show it, and a board product as the board window shows it.
    "kalvix/reports/ui": ["kalvix/analysisui/ui", "kalvix/setup/ui", "kalvix/prediction/ui"],
}

# Libraries whose CMake target differs from kalvix_<last part>/platform_<last part>.
TARGETS = {
    "kalvix/foundation/maths": "kalvix_maths",
    "grid": "kalvix_grid",
}

QT_UNITS = {"platform/ui", "platform/gridkit", "platform/chart", "platform/scene3d", "grid", "kalvix/ui", "kalvixcomms/ui",
            "devicemanager", "postrel", "install/mivex", "install/launcher"}
TEST_HELPERS = "kalvix/testing"

# The one home of the "no value" markers and their checks: everywhere else
# (tests aside, which pin the stored values by their literals) the code names
# them (kUnsetValue, kUnsetNoReading, IsUnsetSample, ...).
UNSET_HOME = "kalvix/foundation/maths/unset.h"
UNSET_LITERAL = re.compile(r"(?<![\w.])(9(\.0*)?e\+?15|8\.9{6,}e\+?15|8999999999\d*(\.\d*)?|9000000000000000(\.\d*)?)(?![\w.])")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*/|qt\w*\.h)")


def closure():
    allowed = {}

    def visit(unit, trail):
        if unit in allowed:
            return allowed[unit]
        if unit in trail:
            raise SystemExit("layer table has a cycle: " + " -> ".join(trail + [unit]))
        below = set()
        for dep in LAYERS[unit]:
            below.add(dep)
            below |= visit(dep, trail + [unit])
        allowed[unit] = below
        return below

    for unit in LAYERS:
        visit(unit, [])
    return allowed


def unit_of(path):
    """The library a source path belongs to, and whether it is test code."""
    parts = path.split("/")
    is_test = "tests" in parts
    if parts[0] == "kalvix" and "ui" in parts[1:]:
        return "kalvix/ui", is_test
    best = None
    for unit in LAYERS:
        if path == unit or path.startswith(unit + "/"):
            if best is None or len(unit) > len(best):
                best = unit
    return best, is_test


def source_files(root):
    for top in ("platform", "kalvix", "grid", "kalvixcomms", "devicemanager", "install", "postrel"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith((".h", ".cpp", ".cc")):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check_includes(root, allowed):
    problems = []
    for path in source_files(root):
        unit, is_test = unit_of(path)
        if unit is None:
            problems.append(f"{path}: not in any library of the layer table")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                bracket, target = m.groups()
                where = f"{path}:{number}"
                if bracket == "<":
                    if QT_HEADER.match(target) and unit not in QT_UNITS:
                        problems.append(f"{where}: Qt header <{target}> outside window code")
                    continue
                if not target.startswith(("kalvix/", "platform/", "grid/", "kalvixcomms/", "devicemanager/", "install/", "postrel/")):
                    continue   # beside the file
                target_unit, target_is_test = unit_of(target)
                if target_unit is None:
                    problems.append(f"{where}: includes {target}, which is in no library of the table")
                elif target_unit == unit:
                    if target_is_test and not is_test:
                        problems.append(f"{where}: library code includes test code {target}")
                elif is_test and (target_unit == TEST_HELPERS or target_unit.startswith(unit + "/")):
                    continue   # test helpers, and the tools (fuzz targets) of the tested directory
                elif target_is_test and not is_test:
                    problems.append(f"{where}: library code includes test code {target}")
                elif target_unit not in allowed[unit]:
                    problems.append(f"{where}: {unit} includes {target} of {target_unit}, "
                                    f"which is not below it")
    return problems


def is_window_code(path):
    parts = path.split("/")
    if parts[0] == "kalvix":
        return "ui" in parts[2:] or path == "kalvix/app" or path.startswith("kalvix/app/")
    return any(path == folder or path.startswith(folder + "/")
               for _, folders in WINDOW_LAYERS[:1] for folder in folders)


def window_folder_of(path):
    """The folder of WINDOW_LAYERS a window path belongs to, and its layer's index."""
    parts = path.split("/")
    if parts[0] == "kalvix" and "ui" in parts[3:]:
        # A ui/ folder below a topic folder: the directory's ui/ folder.
        path = "/".join(parts[:2] + parts[parts.index("ui", 3):])
    best = None
    for index, (_, folders) in enumerate(WINDOW_LAYERS):
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best[0]):
                    best = (folder, index)
    return best


def check_window_includes(root):
    """The includes among window code against WINDOW_LAYERS."""
    problems = []
    for path in source_files(root):
        if not is_window_code(path):
            continue
        source = window_folder_of(path)
        if source is None:
            problems.append(f"{path}: window code in no layer of the window table")
            continue
        folder, layer = source
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or m.group(1) != '"' or not is_window_code(m.group(2)):
                    continue
                target = m.group(2)
                found = window_folder_of(target)
                if found is None:
                    continue   # reported where the included file is checked
                target_folder, target_layer = found
                if target_folder == folder or target_layer < layer:
                    continue
                where = f"{path}:{number}"
                name, target_name_ = WINDOW_LAYERS[layer][0], WINDOW_LAYERS[target_layer][0]
                if target_layer > layer:
                    problems.append(f"{where}: {folder} ({name}) includes {target} of {target_folder} "
                                    f"({target_name_}), which is above it")
                elif name == FEATURE and target_folder not in FEATURE_USES.get(folder, []):
                    problems.append(f"{where}: {folder} includes {target} of the feature window "
                                    f"{target_folder}, which FEATURE_USES does not allow it")
    return problems


def check_unset_literals(root):
    """Marker literals outside the markers' home."""
    problems = []
    for path in source_files(root):
        if path == UNSET_HOME or "tests" in path.split("/"):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = UNSET_LITERAL.search(line)
                if m:
                    problems.append(f"{path}:{number}: the \"no value\" marker {m.group(1)} written out; "
                                    f"use the markers and checks of {UNSET_HOME}")
    return problems


def target_name(unit):
    if unit in TARGETS:
        return TARGETS[unit]
    prefix, _, name = unit.partition("/")
    return f"{prefix}_{name.split('/')[-1]}"


LIBRARY_CALL = re.compile(r"kalvix_library\(\s*(\w+)\s+([\w/]+)([^)]*)\)", re.S)


def check_links(root):
    """The link lines of the directory libraries against the table."""
    problems = []
    by_target = {target_name(u): u for u in LAYERS}
    for cmake in ("platform/CMakeLists.txt", "kalvix/CMakeLists.txt", "CMakeLists.txt"):
        path = os.path.join(root, cmake)
        if not os.path.exists(path):
            continue
        text = re.sub(r"#[^\n]*", "", open(path, encoding="utf-8").read())
        for target, _, rest in LIBRARY_CALL.findall(text):
            unit = by_target.get(target)
            if unit is None:
                continue
            words = rest.split()
            links = set()
            if "LINKS" in words:
                for word in words[words.index("LINKS") + 1:]:
                    if word in ("EXCLUDE", "QT", "UI_ONLY"):
                        break
                    if word in by_target:
                        links.add(by_target[word])
            expected = set(LAYERS[unit])
            for missing in sorted(expected - links):
                problems.append(f"{cmake}: {target} does not link {target_name(missing)}, "
                                f"which the layer table puts below it")
            for extra in sorted(links - expected):
                problems.append(f"{cmake}: {target} links {target_name(extra)}, "
                                f"which the layer table does not put directly below it")
    return problems


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    allowed = closure()
    problems = check_includes(root, allowed) + check_window_includes(root) + check_links(root)
    problems += check_unset_literals(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} layering problem(s)")
        return 1
    print("layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
