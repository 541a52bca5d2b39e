#!/usr/bin/env python3
"""The layering checker on a small tree: it passes while the layers hold and
fails on each kind of include or link that runs the wrong way."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check_layering.py")

# A tree whose every include runs downward.
SOUND_TREE = {
    "platform/afx/object.h": "#pragma once\n",
    "platform/ui/window.cpp": '#include <QWidget>\n#include "platform/afx/object.h"\n',
    "kalvix/foundation/maths/line_fit.h": '#include "platform/afx/object.h"\n',
    # The "no value" markers written out in their home and pinned by tests.
    "kalvix/foundation/maths/unset.h": ("constexpr double kUnsetValue = 9000000000000000.0;\n"
                                        "constexpr double kUnsetInvalid = 8999999999999900.0;\n"),
    "kalvix/foundation/maths/tests/unset_test.cpp": "static_assert(kUnsetValue == 9e15);\n",
    "kalvix/model/run/tests/vekfile_test.cpp": "// stored as 8999999999999994.0\n",
    "kalvix/foundation/units/units_formatter.h": '#include "kalvix/foundation/maths/line_fit.h"\n',
    "kalvix/foundation/tests/archive_bytes.h": "#pragma once\n",
    "kalvix/foundation/tests/units_test.cpp": '#include "archive_bytes.h"\n#include <gtest/gtest.h>\n',
    "kalvix/storage/stored_class.h": '#include "kalvix/foundation/units/units_formatter.h"\n',
    "kalvix/testing/model_a_fixture.h": '#include "kalvix/storage/stored_class.h"\n',
    "kalvix/model/process/oven.h": '#include "kalvix/storage/stored_class.h"\n',
    "kalvix/model/run/vekfile.cpp": '#include "kalvix/model/process/oven.h"\n#include <vector>\n',
    "kalvix/model/process/tests/oven_test.cpp": ('#include "kalvix/model/process/oven.h"\n'
                                                 '#include "kalvix/testing/model_a_fixture.h"\n'),
    "kalvix/analysis/results_set.cpp": '#include "kalvix/model/process/oven.h"\n',
    "kalvix/analysisui/ui/results_window.cpp": ('#include <QDialog>\n#include "kalvix/analysis/results_set.cpp"\n'
                                              '#include "platform/ui/window.cpp"\n'),
    # Window code in its layers: kit, shared pieces, features, application.
    "kalvix/controls/ui/button.h": '#include "platform/ui/window.cpp"\n',
    "kalvix/foundation/ui/picture.h": '#include "kalvix/controls/ui/button.h"\n',
    "kalvix/graph/ui/plugins/marker_plugin.cpp": '#include "kalvix/foundation/ui/picture.h"\n',
    "kalvix/wizard/ui/wizard.h": '#include "kalvix/graph/ui/plugins/marker_plugin.cpp"\n',
    "kalvix/setup/ui/probe_dlg.cpp": ('#include "kalvix/wizard/ui/wizard.h"\n'
                                      '#include "kalvix/foundation/ui/app_services.h"\n'),
    "kalvix/foundation/ui/app_services.h": "#pragma once\n",
    "kalvix/logger/ui/live_dlg.cpp": '#include "kalvix/controls/ui/button.h"\n',
    "kalvix/logger/ui/tests/live_dlg_test.cpp": ('#include "kalvix/logger/ui/live_dlg.cpp"\n'
                                                 '#include "kalvix/wizard/ui/wizard.h"\n'),
    "kalvix/reports/export/ui/export_dlg.cpp": '#include "kalvix/graph/ui/plugins/marker_plugin.cpp"\n',
    "kalvix/app/sample_data.h": "#pragma once\n",
    "kalvix/app/ui/main_frame.cpp": ('#include "kalvix/setup/ui/probe_dlg.cpp"\n#include "kalvix/app/sample_data.h"\n'
                                     '#include "kalvix/reports/export/ui/export_dlg.cpp"\n'),
    "kalvix/CMakeLists.txt": ("kalvix_library(kalvix_model model LINKS kalvix_logger kalvix_storage)\n"
                              "# kalvix_library(kalvix_analysis analysis LINKS kalvix_registry)\n"
                              "kalvix_library(kalvix_analysis analysis\n"
                              "  LINKS kalvix_model kalvix_logger kalvix_comms)\n"),
}

# Each change that must make the check fail: (name, path, text appended, words the report must hold).
FAULTS = [
    ("model includes analysis", "kalvix/model/run/vekfile.cpp", '#include "kalvix/analysis/results_set.cpp"\n',
     "kalvix/model includes kalvix/analysis/results_set.cpp"),
    ("foundation includes storage", "kalvix/foundation/units/units_formatter.h",
     '#include "kalvix/storage/stored_class.h"\n', "kalvix/foundation includes kalvix/storage/stored_class.h"),
    ("maths includes foundation", "kalvix/foundation/maths/line_fit.h",
     '#include "kalvix/foundation/units/units_formatter.h"\n', "kalvix/foundation/maths includes"),
    ("platform includes kalvix", "platform/afx/object.h", '#include "kalvix/model/process/oven.h"\n',
     "platform/afx includes kalvix/model/process/oven.h"),
    ("Qt outside window code", "kalvix/model/process/oven.h", "#include <QString>\n",
     "Qt header <QString> outside window code"),
    ("library code includes a test helper", "kalvix/model/process/oven.h",
     '#include "kalvix/testing/model_a_fixture.h"\n', "which is not below it"),
    ("library code includes its tests", "kalvix/model/run/vekfile.cpp",
     '#include "kalvix/model/process/tests/oven_test.cpp"\n', "library code includes test code"),
    ("test of a lower directory includes a higher one", "kalvix/model/process/tests/oven_test.cpp",
     '#include "kalvix/analysis/results_set.cpp"\n', "kalvix/model includes kalvix/analysis/results_set.cpp"),
    ("include of a directory in no library", "kalvix/model/process/oven.h", '#include "kalvix/nowhere/x.h"\n',
     "in no library of the table"),
    ("link line names a library above", "kalvix/CMakeLists.txt",
     "kalvix_library(kalvix_logger logger LINKS kalvix_foundation kalvix_storage kalvix_model)\n",
     "kalvix_logger links kalvix_model"),
    ("link line leaves out a library below", "kalvix/CMakeLists.txt",
     "kalvix_library(kalvix_reports reports LINKS kalvix_model)\n", "kalvix_reports does not link kalvix_logger"),
    ("feature window includes the application's windows", "kalvix/setup/ui/probe_dlg.cpp",
     '#include "kalvix/app/ui/main_frame.cpp"\n', "kalvix/setup/ui (feature windows) includes kalvix/app/ui/main_frame.cpp"),
    ("feature window test includes the application's library", "kalvix/logger/ui/tests/live_dlg_test.cpp",
     '#include "kalvix/app/sample_data.h"\n', "includes kalvix/app/sample_data.h of kalvix/app (application)"),
    ("shared piece includes the application", "kalvix/wizard/ui/wizard.h", '#include "kalvix/app/sample_data.h"\n',
     "kalvix/wizard/ui (shared window pieces) includes kalvix/app/sample_data.h"),
    ("kit folder includes a feature window", "kalvix/controls/ui/button.h", '#include "kalvix/setup/ui/probe_dlg.cpp"\n',
     "kalvix/controls/ui (window kit) includes kalvix/setup/ui/probe_dlg.cpp"),
    ("kit folder includes a shared piece", "kalvix/foundation/ui/picture.h",
     '#include "kalvix/graph/ui/plugins/marker_plugin.cpp"\n', "of kalvix/graph/ui (shared window pieces), which is above it"),
    ("shared piece includes a nested feature window", "kalvix/graph/ui/plugins/marker_plugin.cpp",
     '#include "kalvix/reports/export/ui/export_dlg.cpp"\n', "of kalvix/reports/ui (feature windows)"),
    ("feature window includes another sideways", "kalvix/logger/ui/live_dlg.cpp",
     '#include "kalvix/setup/ui/probe_dlg.cpp"\n', "feature window kalvix/setup/ui, which FEATURE_USES does not allow"),
    ("no-value marker outside its home", "kalvix/model/run/vekfile.cpp", "const double gap = 8999999999999999.0;\n",
     "kalvix/model/run/vekfile.cpp:3: the \"no value\" marker 8999999999999999.0 written out"),
    ("no-value threshold outside its home", "platform/ui/window.cpp", "bool set = x < 8.9999999999999e15;\n",
     "marker 8.9999999999999e15 written out"),
    ("no-value marker in a comment", "kalvix/analysis/results_set.cpp", "// 9e15 when not set\n",
     "kalvix/analysis/results_set.cpp:2: the \"no value\" marker 9e15 written out"),
    ("window folder in no layer", "kalvix/surveys/ui/survey_dlg.cpp", '#include "kalvix/controls/ui/button.h"\n',
     "kalvix/surveys/ui/survey_dlg.cpp: window code in no layer of the window table"),
]


def write_tree(root, tree):
    for path, text in tree.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def check(root):
    run = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


class CheckLayeringTest(unittest.TestCase):
    def test_sound_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, SOUND_TREE)
            code, report = check(root)
            self.assertEqual(code, 0, report)
            self.assertIn("layers hold", report)

    def test_each_upward_include_or_link_fails(self):
        for name, path, added, expected in FAULTS:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                tree = dict(SOUND_TREE)
                tree[path] = tree.get(path, "") + added
                write_tree(root, tree)
                code, report = check(root)
                self.assertEqual(code, 1, report)
                self.assertIn(expected, report)

    def test_sideways_include_passes_where_the_table_allows_it(self):
        spec = importlib.util.spec_from_file_location("check_layering", CHECKER)
        checker = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(checker)
        with tempfile.TemporaryDirectory() as root:
            tree = dict(SOUND_TREE)
            tree["kalvix/logger/ui/live_dlg.cpp"] += '#include "kalvix/setup/ui/probe_dlg.cpp"\n'
            write_tree(root, tree)
            self.assertEqual(len(checker.check_window_includes(root)), 1)
            checker.FEATURE_USES = {"kalvix/logger/ui": ["kalvix/setup/ui"]}
            self.assertEqual(checker.check_window_includes(root), [])
            # The allowance runs one way only.
            tree["kalvix/setup/ui/probe_dlg.cpp"] += '#include "kalvix/logger/ui/live_dlg.cpp"\n'
            write_tree(root, tree)
            self.assertEqual(len(checker.check_window_includes(root)), 1)


if __name__ == "__main__":
    unittest.main()
