#!/usr/bin/env python3
"""The wiring checker on a small tree: it passes while every hook, setting
and command is wired in the program, fails on each kind of thing only tests
reach, and keeps its allow-list honest."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "check_wiring.py")
sys.path.insert(0, HERE)
from check_layering_test import write_tree  # noqa: E402  (the small trees are written alike)

ENFORCE_ALL = "# kinds that fail\nenforce: hook setting command\n"

# A tree where everything offered is wired: members installed by the
# program (an assignment, an initialiser, a setter the program calls, a
# replaceable default), settings read outside the options files, commands
# handled one by one, in a loop, in a range and by the graph's own dispatch.
SOUND_TREE = {
    "scripts/wiring_allowlist.txt": ENFORCE_ALL,
    "kalvix/foundation/command_ids.h": (
        "inline constexpr UINT ID_OPEN = 32800;\ninline constexpr UINT ID_SAVE = 32801;\n"
        "inline constexpr UINT ID_PRINT = 32802;\ninline constexpr UINT ID_EDIT_MEMO = 32993;\n"
        "inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;\ninline constexpr UINT ID_FILE_MRU_FILE3 = 0xE112;\n"
        "inline constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;\n"),
    "kalvix/app/menu_resources.cpp": (
        "void Build(M& m)\n{\n    m.P(\"File\", {m.C(ID_OPEN, \"&Open\"), m.C(ID_SAVE, \"&Save\"),\n"
        "                 m.C(ID_FILE_MRU_FILE3, \"3\"), m.C(ID_EDIT_MEMO, \"&Edit Memo...\")});\n}\n"),
    "kalvix/app/main_toolbar_layout.cpp": "void Lay(B& b)\n{\n    b.Button(3, ID_PRINT, 10, 11, 12);\n}\n",
    "kalvix/app/command_rules.cpp": "bool Rule(UINT id)\n{\n    switch (id) {\n    case ID_OPEN: return true;\n"
                                    "    default: return false;\n    }\n}\n",
    "kalvix/app/ui/kalvix_doc.h": (
        "#pragma once\n#include <functional>\n"
        "using PromptHandler = std::function<int(const CString&)>;\n"
        "class CKalvixDoc\n{\npublic:\n    CKalvixDoc();\n"
        "    void SetPromptHandler(PromptHandler prompt) { m_prompt = std::move(prompt); }\n"
        "    // A test may replace the saver; the program's own runs without one.\n"
        "    std::function<bool(CVekfile*)> m_saveRun;\n"
        "    void SetSaveRunner(std::function<bool(CVekfile*)> runner) { m_saveRun = std::move(runner); }\n"
        "private:\n    void Register();\n"
        "    std::function<void()> m_refresh;\n    PromptHandler m_prompt;\n"
        "    std::function<int()> m_count = [] { return 1; };\n"
        "    std::function<void(int)> m_cleared = nullptr;\n};\n"),
    "kalvix/app/ui/kalvix_doc.cpp": (
        '#include "kalvix/app/ui/kalvix_doc.h"\n'
        "CKalvixDoc::CKalvixDoc() : m_cleared([](int) {})\n{\n    m_refresh = [this] { Redraw(); };\n"
        "    SetPromptHandler([](const CString& text) { return Ask(text); });\n}\n"
        "bool CKalvixDoc::Save(CVekfile* run)\n{\n    if (m_saveRun)\n        return m_saveRun(run);\n"
        "    return SaveToFile(run);\n}\n"
        "void CKalvixDoc::Register()\n{\n    OnCommand(ID_OPEN, [this] { Open(); });\n"
        "    for (UINT id : {ID_SAVE, ID_PRINT})\n        OnCommand(id, [this] { SaveOrPrint(); });\n"
        "    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 9, [this](UINT id) { OpenRecent(id); });\n}\n"),
    "kalvix/app/ui/sdi_doc_template.cpp": (
        "void Wire(SContext& context, CKalvixDoc* document)\n{\n"
        "    context.markerCommand = [document](UINT command, int index) {\n"
        "        if (command == ID_EDIT_MEMO)\n            document->EditMemo(index);\n    };\n}\n"),
    "kalvix/app/ui/tests/kalvix_doc_test.cpp": (
        "TEST(Doc, Saves)\n{\n    CKalvixDoc doc;\n    doc.m_saveRun = [](CVekfile*) { return true; };\n"
        "    doc.SetPromptHandler([](const CString&) { return 1; });\n}\n"),
    "kalvix/options/global_options_keys.h": (
        "#define KALVIX_GLOBAL_INT_OPTIONS(X) \\\n"
        "    X(\"GENERAL\", ShowGrid, \"ShowGrid\", 1, 1, 0) \\\n"
        "    X(\"GENERAL\", KeptForOthers, \"Kept For Others\", 0, 0, 0) \\\n"
        "    X(\"GENERAL\", WrittenByWizard, \"WrittenByWizard\", 0, 0, 0) \\\n"
        "    X(\"COMMUNICATIONS\", StoredPriority, \"Priority\", 0, 0, 1)\n"),
    "kalvix/options/global_options.h": (
        "class CGlobalOptions\n{\npublic:\n    int GetSaveEvery() const { return m_saveEvery; }\n"
        "private:\n    int m_saveEvery = 0;\n};\n"),
    "kalvix/options/global_debug_options.h": (
        "class CGlobalDebugOptions\n{\npublic:\n    BOOL GetExportForSimulator() const { return m_bExport; }\n"
        "private:\n    BOOL m_bExport = FALSE;\n};\n"),
    "kalvix/options/global_options.cpp": (
        "void CGlobalOptions::Load(CIniFile& ini)\n{\n    m_ShowGrid = ini.ReadInt(\"GENERAL\", \"ShowGrid\");\n"
        "    m_StoredPriority = ini.ReadInt(\"COMMUNICATIONS\", \"Priority\");\n"
        "    m_WrittenByWizard = ini.ReadInt(\"GENERAL\", \"WrittenByWizard\");\n"
        "    m_Hidden = GetHidden();\n}\n"
        "int CGlobalOptions::GetPriority()\n{\n    if (m_StoredPriority > 2)\n        m_StoredPriority = 0;\n"
        "    return m_StoredPriority;\n}\n"),
    "kalvix/reports/print_options.cpp": (
        "void CPrintOptions::Read(CIniReader& in)\n{\n    in.ReadInt(kPrinting, \"UseBlackForColours\", UseBlackForColours);\n}\n"),
    "kalvix/reports/ui/print_view.cpp": (
        "void CPrintView::Draw(CDC* dc)\n{\n    if (m_options->GetShowGrid() && m_print.UseBlackForColours)\n"
        "        DrawGrid(dc);\n    m_every = m_options->GetSaveEvery();\n"
        "    m_export = m_debug->GetExportForSimulator();\n    m_priority = m_options->GetPriority();\n"
        "    const int kept = ini.ReadInt(\"GENERAL\", \"Kept For Others\");\n}\n"),
    "kalvix/workflows/ui/wizard_page.cpp": "void CPage::OnWizardNext()\n{\n    m_options->SetWrittenByWizard(1);\n}\n",
    # A class-wide seam the program sets through its class.
    "kalvix/storage/picture_file.h": "class CPictureFile\n{\npublic:\n    static void SetMessageHandler(Handler h);\n};\n",
    "kalvix/storage/picture_file.cpp": "void CPictureFile::SetMessageHandler(Handler h)\n{\n    g_handler = h;\n}\n",
    "kalvix/app/ui/kalvix_app.cpp": "CKalvixApp::CKalvixApp()\n{\n    CPictureFile::SetMessageHandler(Show);\n}\n",
    # Class-wide seams only tests set whose empty state is the program's
    # own behaviour (a free setter, a static one, a function pointer).
    "kalvix/wizard/ui/demo_dlg.h": ("class CDemoDlg\n{\npublic:\n    static void SetUsbLoggerOpener(Opener o);\n"
                                    "    static void SetMainWindowSource(QWidget* (*source)());\n};\n"
                                    "void SetWizardPauseFunction(std::function<void(int)> pause);\n"),
    "kalvix/wizard/ui/demo_dlg.cpp": (
        "QWidget* (*g_source)() = nullptr;\n"
        "void CDemoDlg::SetUsbLoggerOpener(Opener o)\n{\n    g_opener = o;\n}\n"
        "void CDemoDlg::SetMainWindowSource(QWidget* (*source)())\n{\n    g_source = source;\n}\n"
        "void SetWizardPauseFunction(std::function<void(int)> pause)\n{\n    g_pause = std::move(pause);\n}\n"
        "void Pause(int ms)\n{\n    if (g_pause)\n        g_pause(ms);\n    else\n        Sleep(ms);\n}\n"
        "QWidget* Parent()\n{\n    if (g_source)\n        return g_source();\n    return ActiveWindow();\n}\n"
        "bool Switch()\n{\n    auto logger = g_opener ? g_opener() : Open();\n    return logger != nullptr;\n}\n"),
    "kalvix/wizard/ui/tests/demo_dlg_test.cpp": (
        "TEST(Demo, Switch)\n{\n    CDemoDlg::SetUsbLoggerOpener(Fake);\n    SetWizardPauseFunction(Count);\n"
        "    CDemoDlg::SetMainWindowSource(Main);\n}\n"),
}

# Each change that must make the check fail:
# (name, path, text appended, words the report must hold).
FAULTS = [
    ("member only a test assigns", "kalvix/app/ui/kalvix_doc.h",
     "struct SHooks\n{\n    std::function<void()> afterRun;\n};\n", "SHooks::afterRun"),
    ("member whose test only skips the step", "kalvix/app/ui/live_view.h",
     "class CLiveView\n{\n    void Step() { if (m_stepTrace) m_stepTrace(); }\n"
     "    std::function<void()> m_stepTrace;\n};\n", "CLiveView::m_stepTrace"),
    ("member set only by a setter only tests call", "kalvix/graph/ui/range.h",
     "using DoneCallback = std::function<void()>;\nclass CRange\n{\npublic:\n"
     "    void SetRangeDoneCallback(DoneCallback done) { m_done = std::move(done); }\nprivate:\n"
     "    DoneCallback m_done;\n};\n", "CRange::m_done (set only by SetRangeDoneCallback)"),
    ("seam only tests set", "kalvix/storage/bitmap_file.h",
     "void SetFileMessageHandler(void (*handler)(const char*));\n", "SetFileMessageHandler (a seam only tests set)"),
    ("class-wide opener whose empty state skips the step", "kalvix/wizard/ui/brisko.h",
     "class CBrisko\n{\npublic:\n    static void SetLoggerOpener(Opener o) { g_open = o; }\n"
     "    void Switch() { if (g_open) g_open(); }\n};\n", "SetLoggerOpener (a seam only tests set)"),
    ("free picker setter with no default", "kalvix/wizard/ui/pick.h",
     "void SetFolderPicker(Picker p);\nvoid SetFolderPicker(Picker p)\n{\n    g_pick = p;\n}\n"
     "void Choose()\n{\n    if (g_pick)\n        g_pick();\n}\n", "SetFolderPicker (a seam only tests set)"),
    ("observer callback no one in the program sets", "kalvix/graph/ui/legend.h",
     "class CLegend\n{\npublic:\n    void SetNotifyCallback(CMemberPtrBase* c) { ReplaceMemberPtr(m_notify, c); }\n"
     "private:\n    CMemberPtrBase* m_notify = nullptr;\n};\n", "SetNotifyCallback (a seam only tests set)"),
    ("setting named only by the options files", "kalvix/options/global_options_keys.h",
     "#define KALVIX_GLOBAL_STRING_OPTIONS(X) \\\n    X(\"GENERAL\", FixIdealDir, \"FixIdealDir\", \"\", 0)\n",
     "\"FixIdealDir\" (GetFixIdealDir)"),
    ("debug option read nowhere", "kalvix/options/global_debug_options.h",
     "class CMore\n{\n    int GetMinimumWidthAnimationWindow() const { return 940; }\n};\n",
     "GetMinimumWidthAnimationWindow"),
    ("print option applied nowhere", "kalvix/reports/print_options.cpp",
     "void CPrintOptions::ReadMore(CIniReader& in)\n{\n    in.ReadInt(kPrinting, \"BlackGraphGridLines\", BlackGraphGridLines);\n}\n",
     "\"BlackGraphGridLines\" (BlackGraphGridLines)"),
    ("menu command with no handler", "kalvix/app/menu_resources.cpp",
     "void More(M& m)\n{\n    m.C(ID_RADIO_RECEIVERS, \"Radio Recei&vers...\");\n}\n",
     "kalvix/app/menu_resources.cpp:8: ID_RADIO_RECEIVERS"),
    ("tool-bar command with only a rule", "kalvix/app/main_toolbar_layout.cpp",
     "void More(B& b)\n{\n    b.Button(4, ID_OPEN_OTHER, 1, 2, 3);\n}\n", "ID_OPEN_OTHER"),
    ("command only worded by the run tab's menu", "kalvix/app/menu_resources.cpp",
     "void Tab(M& m)\n{\n    m.C(ID_RESUME_CURRENT_TRANSMITTER, \"Resume\");\n}\n"
     "UINT Text(UINT command) { return command == ID_RESUME_CURRENT_TRANSMITTER ? 2027 : 0; }\n",
     "ID_RESUME_CURRENT_TRANSMITTER"),
    ("command outside every range", "kalvix/app/menu_resources.cpp",
     "void Recent(M& m)\n{\n    m.C(ID_FILE_MRU_FILE16, \"16\");\n}\n", "ID_FILE_MRU_FILE16"),
]


def run_checker(root, *extra):
    run = subprocess.run([sys.executable, CHECKER, root, *extra], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


class CheckWiringTest(unittest.TestCase):
    def test_sound_tree_passes_and_each_unwired_thing_fails(self):
        cases = [("sound tree", None, "", 0, "wiring holds")]
        cases += [(name, path, added, 1, expected) for name, path, added, expected in FAULTS]
        for name, path, added, code, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                tree = dict(SOUND_TREE)
                if path:
                    tree[path] = tree.get(path, "") + added
                write_tree(root, tree)
                result, output = run_checker(root)
                self.assertEqual(result, code, output)
                self.assertIn(expected, output)

    def test_a_setting_counts_through_the_accessor_that_applies_its_rule(self):
        # A key whose member has an accessor of its own (a range rule): the
        # setting is applied where that accessor is called, and only there.
        keys = SOUND_TREE["kalvix/options/global_options_keys.h"].replace(
            "0, 0, 1)\n", "0, 0, 1) \\\n    X(\"LOGGER\", StoredLimit, \"Limit\", 0, 0, 1)\n")
        accessor = (SOUND_TREE["kalvix/options/global_options.cpp"]
                    + "int CGlobalOptions::GetLimit() const\n{\n    return m_StoredLimit < 0 ? 0 : m_StoredLimit;\n}\n")
        caller = "void CLoggerPage::Fill()\n{\n    m_limit = m_options->GetLimit();\n}\n"
        for name, called, code, expected in [("accessor called nowhere", False, 1, '"Limit" (GetStoredLimit)'),
                                              ("accessor called by the program", True, 0, "wiring holds")]:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                tree = dict(SOUND_TREE)
                tree["kalvix/options/global_options_keys.h"] = keys
                tree["kalvix/options/global_options.cpp"] = accessor
                if called:
                    tree["kalvix/logger/ui/logger_page.cpp"] = caller
                write_tree(root, tree)
                result, output = run_checker(root)
                self.assertEqual(result, code, output)
                self.assertIn(expected, output)

    def test_allow_list_lists_excuses_and_stays_honest(self):
        unwired_hook = ("kalvix/app/ui/hooks.h", "struct SHooks\n{\n    std::function<void()> afterRun;\n};\n")
        unwired_command = ("kalvix/app/menu_resources.cpp", SOUND_TREE["kalvix/app/menu_resources.cpp"]
                           + "void More(M& m)\n{\n    m.C(ID_BRISKO_USB_MODE, \"&USB Mode\");\n}\n")
        cases = [
            # (name, allow-list, planted files, exit code, words the output holds)
            ("a kind not enforced is listed only", "enforce: command\n", [unwired_hook], 0,
             ["hooks: 1 not wired (listed only)", "SHooks::afterRun", "wiring holds"]),
            ("an enforced kind fails", "enforce: hook\n", [unwired_hook], 1,
             ["hooks: 1 not wired (enforced)", "1 finding(s) of an enforced kind"]),
            ("an allowed finding passes", ENFORCE_ALL + "command ID_BRISKO_USB_MODE: no such logger on Linux\n",
             [unwired_command], 0, ["commands: 0 not wired (enforced)", "wiring holds"]),
            ("an entry that matches nothing fails", ENFORCE_ALL + "hook m_gone: was for the old loop\n", [], 1,
             ["hook m_gone is allowed but wired or gone"]),
            ("an entry without a reason fails", ENFORCE_ALL + "command ID_BRISKO_USB_MODE:\n", [unwired_command], 1,
             ["ID_BRISKO_USB_MODE gives no reason"]),
            ("an unknown kind fails", "enforce: hooks\n", [], 1, ["no kind \"hooks\" to enforce"]),
            ("names sharing a reason share an entry", ENFORCE_ALL
             + 'command ID_BRISKO_USB_MODE, "ID_GONE TOO": no such logger on Linux\n', [unwired_command], 1,
             ["commands: 0 not wired (enforced)", "command ID_GONE TOO is allowed but wired or gone"]),
            ("a shared entry covers each of its names", ENFORCE_ALL
             + "hook afterRun, ID_X: for the old loop\ncommand ID_BRISKO_USB_MODE: no such logger\n",
             [unwired_hook, unwired_command], 1, ["hooks: 0 not wired (enforced)", "hook ID_X is allowed but wired"]),
            ("--list never fails", ENFORCE_ALL, [unwired_hook, unwired_command], 0,
             ["SHooks::afterRun", "ID_BRISKO_USB_MODE"]),
        ]
        for name, allow_list, planted, code, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                tree = dict(SOUND_TREE)
                tree["scripts/wiring_allowlist.txt"] = allow_list
                tree.update(dict(planted))
                write_tree(root, tree)
                result, output = run_checker(root, *(["--list"] if name.startswith("--list") else []))
                self.assertEqual(result, code, output)
                for words in expected:
                    self.assertIn(words, output)


if __name__ == "__main__":
    unittest.main()
