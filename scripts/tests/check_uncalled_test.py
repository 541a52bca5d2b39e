#!/usr/bin/env python3
"""The uncalled-function checker on a small tree: it names each function no
program code calls, by its kind, unless the allow-list or the backlog holds
it, and tells calls from the lines that only define or declare a name."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "check_uncalled.py")
sys.path.insert(0, HERE)
from check_layering_test import write_tree  # noqa: E402  (the small trees are written alike)

BACKLOG_HEAD = "# still to be dealt with; only shrinks\n"

# Draw is called from a handler, Refresh from Draw, GetCount through a
# member pointer, Caption by the name in a string, Twice (a free function)
# from another file; paintEvent overrides the framework's; Reset is the name
# of two classes' functions. OnlyTests is called by a test alone, Leftover by
# nothing; Kept is allow-listed and Pending on the backlog.
TREE = {
    "kalvix/probe/probe.h": (
        "#pragma once\nclass CProbe : public QWidget\n{\npublic:\n    void Draw();\n"
        "    int GetCount() const;\n    void Refresh();\n    void OnlyTests();\n    void Leftover();\n"
        "    void Kept();\n    void Pending();\n    CString Caption() const;\n    void Reset();\n"
        "protected:\n    void paintEvent(QPaintEvent* event) override;\n};\n"
        "int Twice(int x);\n"),
    "kalvix/probe/probe.cpp": (
        '#include "kalvix/probe/probe.h"\n'
        "void CProbe::Draw()\n{\n    Refresh();\n}\n"
        "int CProbe::GetCount() const\n{\n    return 1;\n}\n"
        "void CProbe::Refresh()\n{\n}\n"
        "void CProbe::OnlyTests()\n{\n}\n"
        "void CProbe::Leftover()\n{\n}\n"
        "void CProbe::Kept()\n{\n}\n"
        "void CProbe::Pending()\n{\n}\n"
        "CString CProbe::Caption() const\n{\n    return {};\n}\n"
        "void CProbe::Reset()\n{\n}\n"
        "void CProbe::paintEvent(QPaintEvent*)\n{\n    Draw();\n}\n"
        "int Twice(int x)\n{\n    return 2 * x;\n}\n"),
    "kalvix/probe/probe_panel.cpp": (
        '#include "kalvix/probe/probe.h"\n'
        "void CProbePanel::Reset()\n{\n}\n"
        "void CProbePanel::Wire(CProbe* probe)\n{\n"
        "    connect(m_button, &QPushButton::clicked, probe, &CProbe::GetCount);\n"
        '    Invoke(probe, "Caption");\n    m_count = Twice(m_count);\n}\n'),
    "kalvix/app/main.cpp": "int main()\n{\n    CProbePanel panel;\n    panel.Wire(nullptr);\n}\n",
    "kalvix/probe/tests/probe_test.cpp": (
        "void Fixture::NeverCalled()\n{\n}\n"
        "TEST(Probe, Draws)\n{\n    CProbe probe;\n    probe.OnlyTests();\n}\n"),
    "scripts/uncalled_allowed.txt": "# kept\nCProbe::Kept    # interface only\n",
    "scripts/uncalled_backlog.txt": BACKLOG_HEAD + "CProbe::Pending   # nowhere kalvix/probe/probe.cpp\n",
}

CALLED = ("CProbe::Draw", "CProbe::Refresh", "CProbe::GetCount", "CProbe::Caption", "Twice",
          "paintEvent", "Reset", "NeverCalled", "CProbePanel::Wire")


def run(root, *args):
    done = subprocess.run([sys.executable, CHECKER, root, *args], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class UncalledCheckTest(unittest.TestCase):
    def tree(self, changes=None):
        root = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ["rm", "-rf", root])
        write_tree(root, {**TREE, **(changes or {})})
        return root

    def test_names_each_uncalled_function_that_neither_list_holds(self):
        code, out = run(self.tree())
        self.assertEqual(code, 1, out)
        self.assertIn("tests-only kalvix/probe/probe.cpp:13  CProbe::OnlyTests", out)
        self.assertIn("nowhere    kalvix/probe/probe.cpp:16  CProbe::Leftover", out)
        for name in CALLED + ("CProbe::Kept", "CProbe::Pending"):
            self.assertNotIn(name, out)

    def test_passes_when_every_uncalled_function_is_listed(self):
        code, out = run(self.tree({"scripts/uncalled_allowed.txt":
                                   "CProbe::Kept  # interface only\nCProbe::OnlyTests  # read by tests: x\n",
                                   "scripts/uncalled_backlog.txt":
                                   BACKLOG_HEAD + "CProbe::Pending\nCProbe::Leftover\n"}))
        self.assertEqual(code, 0, out)

    def test_a_backlog_line_of_a_called_function_is_reported_without_failing(self):
        code, out = run(self.tree({"scripts/uncalled_backlog.txt":
                                   BACKLOG_HEAD + "CProbe::Pending\nCProbe::Leftover\nCProbe::OnlyTests\n"
                                   "CProbe::Refresh\n"}))
        self.assertEqual(code, 0, out)
        self.assertIn("take them off the backlog", out)
        self.assertIn("  CProbe::Refresh", out)

    def test_a_call_added_in_the_program_takes_a_function_off_the_list(self):
        code, out = run(self.tree({"kalvix/app/main.cpp":
                                   "int main()\n{\n    CProbePanel panel;\n    panel.Wire(nullptr);\n"
                                   "    CProbe().Leftover();\n    CProbe().OnlyTests();\n}\n"}))
        self.assertEqual(code, 0, out)

    def test_rewriting_the_backlog_only_takes_lines_off(self):
        root = self.tree({"scripts/uncalled_backlog.txt":
                          BACKLOG_HEAD + "CProbe::Pending\nCProbe::Refresh\nCProbe::OnlyTests\n"})
        code, out = run(root, "--write-backlog")
        self.assertEqual(code, 0, out)
        with open(os.path.join(root, "scripts", "uncalled_backlog.txt"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        # Refresh is called, Kept allowed; Leftover is new and stays a failure.
        self.assertEqual(lines[0], BACKLOG_HEAD.strip())
        self.assertEqual([line.split()[0] for line in lines[1:]], ["CProbe::Pending", "CProbe::OnlyTests"])
        code, out = run(root)
        self.assertEqual(code, 1, out)
        self.assertIn("CProbe::Leftover", out)

    def test_the_first_backlog_holds_every_uncalled_function_not_allowed(self):
        root = self.tree()
        os.remove(os.path.join(root, "scripts", "uncalled_backlog.txt"))
        self.assertEqual(run(root, "--write-backlog")[0], 0)
        with open(os.path.join(root, "scripts", "uncalled_backlog.txt"), encoding="utf-8") as f:
            names = [line.split()[0] for line in f]
        self.assertEqual(names, ["CProbe::Leftover", "CProbe::Pending", "CProbe::OnlyTests"])
        self.assertEqual(run(root)[0], 0)

    def test_a_declaration_over_several_lines_is_no_call(self):
        # Dump's header declaration goes on over a second line; only its
        # definition and that declaration name it. Trace's call in the
        # program goes over two lines too, and counts.
        code, out = run(self.tree({
            "kalvix/trace/trace.h": ("#pragma once\nvoid Dump(const int* data, int length,\n"
                                     "          int perLine);\nvoid Trace(int a,\n           int b);\n"),
            "kalvix/trace/trace.cpp": ('#include "kalvix/trace/trace.h"\n'
                                       "void Dump(const int* data, int length,\n          int perLine)\n{\n}\n"
                                       "void Trace(int a,\n           int b)\n{\n}\n"),
            "kalvix/app/main.cpp": ("int main()\n{\n    CProbePanel panel;\n    panel.Wire(nullptr);\n"
                                    "    Trace(1,\n          2);\n}\n")}))
        self.assertEqual(code, 1, out)
        self.assertIn("nowhere    kalvix/trace/trace.cpp:2  Dump", out)
        self.assertNotIn("Trace", out)


if __name__ == "__main__":
    unittest.main()
