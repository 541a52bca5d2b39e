#!/usr/bin/env python3
"""The named-id checker on a small tree: it passes while commands, hints,
hint flags and recalculations go by name, and fails on each kind of bare
number."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "check_named_ids.py")
sys.path.insert(0, HERE)
from check_layering_test import write_tree  # noqa: E402  (the small trees are written alike)

# A tree that names everything; numbers stand only where they may.
SOUND_TREE = {
    "kalvix/foundation/command_ids.h": "inline constexpr UINT ID_APPLY_PROCESS_FILE = 32814;\n",
    "kalvix/app/string_ids.h": "inline constexpr UINT IDS_LIBRARY_FONT_FACE = 33939;\n",
    "kalvix/foundation/view_hints.h": "enum EViewHint : int { kHintRedraw = 1, kHintAnalysesChanged = 9 };\n",
    "kalvix/app/ui/kalvix_doc.cpp": (
        '#include "kalvix/foundation/command_ids.h"\n'
        "// Command 32814 applies a process file; the views then get hint 9.\n"
        "/* UpdateAllViews(9) was the old form,\n   OnCommand(32814, ...) too. */\n"
        "void CKalvixDoc::RegisterCommands()\n{\n"
        "    OnCommand(ID_APPLY_PROCESS_FILE, [this] { OnApplyProcessFile(); });\n"
        "    CHintFlag flag{kHintFlagNewResults};\n"
        "    UpdateAllViews(kHintAnalysesChanged, &flag);\n"
        "    RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true});\n"
        '    Trace("command 32814 done");\n'
        "    const int zones = 12, limit = 32299, above = 34000;\n"
        "}\n"),
    "kalvix/app/tests/kalvix_doc_test.cpp": ("doc.OnCmdMsg(32814, nullptr);\ndoc.UpdateAllViews(9);\n"
                                             "doc.RecalculateVekfile(run, TRUE, FALSE, 1, 0, 99, TRUE, FALSE, FALSE);\n"),
    "kalvix/foundation/units/units_formatter.cpp": "const UINT unitText = 33126;   // strings outside kalvix/app\n",
    "kalvix/graph/ui/graph_view.cpp": "void CGraphView::OnDocumentUpdate(int hint)\n{\n    if (hint == kHintRedraw)\n"
                                      "        update();\n}\n",
}

# Each change that must make the check fail: (name, path, text appended, words the report must hold).
FAULTS = [
    ("planted UpdateAllViews(9)", "kalvix/app/ui/kalvix_doc.cpp", "void F() { UpdateAllViews(9); }\n",
     "kalvix/app/ui/kalvix_doc.cpp:14: view hint passed as a number"),
    ("planted command literal", "kalvix/app/ui/kalvix_doc.cpp", "const UINT open = 32785;\n",
     "number 32785 in the command-id range"),
    ("planted command literal with a suffix", "kalvix/app/menu_model.cpp",
     "for (UINT id : {ID_FILE_SAVE, 32798u}) {}\n", "number 32798 in the command-id range"),
    ("command handled by number elsewhere", "kalvix/graph/ui/graph_view.cpp",
     "void G() { OnCommand(57608, [] {}); }\n", "command sent or handled by number"),
    ("command sent by number", "kalvix/setup/ui/probe_window_dlg.cpp",
     "void H() { m_document->OnCmdMsg(4654, nullptr); }\n", "command sent or handled by number"),
    ("hint flag from a number", "kalvix/app/ui/kalvix_doc.cpp", "void F() { CHintFlag flag{8192}; }\n",
     "hint flag made from a number"),
    ("hint compared with a number", "kalvix/graph/ui/graph_view.cpp", "bool K(int hint) { return hint == 10; }\n",
     "view hint compared with a number"),
    ("hint handled by number", "kalvix/app/ui/kalvix_view.cpp", "void V() { view->OnUpdate(33, nullptr); }\n",
     "view hint passed as a number"),
    ("positional recalculation", "kalvix/app/ui/kalvix_view.cpp",
     "void R() { m_document->RecalculateVekfile(run, 0, 0, 1, 0, 99, 1, 0, 0); }\n",
     "run recalculated with a positional flag list"),
]


class CheckNamedIdsTest(unittest.TestCase):
    def test_sound_tree_passes_and_each_bare_number_fails(self):
        cases = [("sound tree", None, "", 0, "named ids hold")]
        cases += [(name, path, added, 1, expected) for name, path, added, expected in FAULTS]
        for name, path, added, code, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                tree = dict(SOUND_TREE)
                if path:
                    tree[path] = tree.get(path, "") + added
                write_tree(root, tree)
                run = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
                self.assertEqual(run.returncode, code, run.stdout + run.stderr)
                self.assertIn(expected, run.stdout)


if __name__ == "__main__":
    unittest.main()
