// The bake chart export dialog: which controls the kind and the check box
// leave usable, a missing folder and an existing file when saving, the
// export it runs and the word when there was nothing to export.
#include "kalvix/graph/ui/views/bake_chart_export_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bake_chart_export_dlg_test {

// Drives the dialog by direct calls: both export hooks only record their arguments, and a handler
// answers the message boxes. Each test has its own temporary folder, removed in the destructor.
// The order of the members counts: the application comes before the widgets, and the message
// handler before the dialog, so that it also outlives it.
class BakeChartExportDlgTest : public ::testing::Test
{
protected:
    BakeChartExportDlgTest()
        : texts({{721, "Export"},
                 {2712, "nothing"},
                 {24313, "no folder %1"},
                 {24422, "replace?"}})
    {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/kalvix_bake_exportXXXXXX";
        folder = mkdtemp(pattern);
        dialog.m_startFolder = folder;
        dialog.m_export = [this](QWidget* chart) { pictures.push_back(chart); };
        // Returning 0 means nothing was exported, which the dialog answers with text 2712.
        dialog.m_exportText = [this](int definition, int csv, const std::string& base) {
            exports.push_back({definition, csv, base});
            return nothingToExport ? 0 : 1;
        };
        // Comes after the start folder is set, because initialising fills the path field from it,
        // as the folder followed by "/Export".
        dialog.EnsureInitialised();
    }
    ~BakeChartExportDlgTest() override { std::filesystem::remove_all(folder); }
    void Click(int id) { dialog.GetDlgItemAs<QAbstractButton>(id)->click(); }
    bool Enabled(int id) const { return dialog.GetDlgItem(id)->isEnabled(); }

    struct SExport
    {
        int definition, csv;
        std::string base;
        // Lets whole lists of recorded exports be compared in one expectation.
        bool operator==(const SExport&) const = default;
    };
    CScopedStringTable texts;
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    QWidget chart;
    std::string folder;
    std::vector<std::string> messages;
    // Read when a box comes up, so a test can change the answer between two calls of OnOK.
    int answer = IDNO;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return answer;
    }};
    CBakeChartExportDlg dialog{&chart};
    std::vector<QWidget*> pictures;
    std::vector<SExport> exports;
    bool nothingToExport = false;
};

TEST_F(BakeChartExportDlgTest, TheKindAndTheCheckBoxDecideWhatCanBeUsed)
{
    EXPECT_EQ(dialog.GetDlgItemText(CBakeChartExportDlg::IDC_FILE_PATH).str(), folder + "/Export");
    EXPECT_EQ(dialog.IsDlgButtonChecked(CBakeChartExportDlg::IDC_KIND_CURE_WINDOWS), 1u);
    EXPECT_EQ(dialog.IsDlgButtonChecked(CBakeChartExportDlg::IDC_FORMAT_CSV), 1u);
    EXPECT_EQ(dialog.IsDlgButtonChecked(CBakeChartExportDlg::IDC_SAVE_TO_FILE), 0u);
    struct Case { int click; bool format, check, path; };
    // The cases build on each other, as one dialog takes all the clicks. The picture kind disables
    // everything, yet the check box keeps its tick: choosing results brings the path back without
    // another click, and the last click unticks the box. A click of 0 checks the opening state.
    for (const Case& c : {Case{0, true, true, false}, Case{CBakeChartExportDlg::IDC_SAVE_TO_FILE, true, true, true},
                          Case{CBakeChartExportDlg::IDC_KIND_PICTURE, false, false, false},
                          Case{CBakeChartExportDlg::IDC_KIND_RESULTS, true, true, true},
                          Case{CBakeChartExportDlg::IDC_SAVE_TO_FILE, true, true, false}}) {
        SCOPED_TRACE(c.click);
        if (c.click != 0)
            Click(c.click);
        EXPECT_EQ(Enabled(CBakeChartExportDlg::IDC_FORMAT_TEXT), c.format);
        EXPECT_EQ(Enabled(CBakeChartExportDlg::IDC_FORMAT_CSV), c.format);
        EXPECT_EQ(Enabled(CBakeChartExportDlg::IDC_SAVE_TO_FILE), c.check);
        EXPECT_EQ(Enabled(CBakeChartExportDlg::IDC_FILE_PATH), c.path);
        EXPECT_EQ(Enabled(CBakeChartExportDlg::IDC_BROWSE), c.path);
    }
}

TEST_F(BakeChartExportDlgTest, SavingRefusesAMissingFolderAndAsksBeforeReplacing)
{
    Click(CBakeChartExportDlg::IDC_SAVE_TO_FILE);
    dialog.SetDlgItemText(CBakeChartExportDlg::IDC_FILE_PATH, CString((folder + "/missing/windows.csv").c_str()));
    // The missing folder gives a single message naming it, with no question about replacing, and
    // the end code of 0 shows the dialog has not closed.
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "no folder " + folder + "/missing");

    // An existing file: No keeps the dialog open, Yes goes on.
    std::ofstream(folder + "/windows.csv") << "old";
    dialog.SetDlgItemText(CBakeChartExportDlg::IDC_FILE_PATH, CString((folder + "/windows.csv").c_str()));
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "replace?");
    answer = IDYES;
    // The question comes again for the same file and makes the third message; RunExport adds none.
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    dialog.RunExport();
    // The path without its extension; the text format asks for no question
    // when only a .csv file exists.
    EXPECT_EQ(exports, (std::vector<SExport>{{1, 1, folder + "/windows"}}));
    EXPECT_EQ(messages.size(), 3u);
}

TEST_F(BakeChartExportDlgTest, EachKindRunsItsExportAndNothingIsSaid)
{
    struct Case { int kind, format; bool nothing; SExport expected; };
    // Kind and format reach the hook as numbers: results as text gives 0 and 0, cure windows as
    // CSV gives 1 and 1.
    for (const Case& c : {Case{CBakeChartExportDlg::IDC_KIND_RESULTS, CBakeChartExportDlg::IDC_FORMAT_TEXT, false, {0, 0, ""}},
                          Case{CBakeChartExportDlg::IDC_KIND_CURE_WINDOWS, CBakeChartExportDlg::IDC_FORMAT_CSV, true, {1, 1, ""}}}) {
        // One dialog serves both cases, so what the case before recorded must go first.
        exports.clear();
        messages.clear();
        nothingToExport = c.nothing;
        Click(c.kind);
        Click(c.format);
        dialog.OnOK();
        dialog.RunExport();
        EXPECT_EQ(exports, std::vector<SExport>{c.expected});
        EXPECT_EQ(messages, c.nothing ? std::vector<std::string>{"nothing"} : std::vector<std::string>{});
        EXPECT_TRUE(pictures.empty());
    }
    // A picture goes through the other hook, which gets the chart the dialog was built with; the
    // text hook stays unused.
    Click(CBakeChartExportDlg::IDC_KIND_PICTURE);
    exports.clear();
    dialog.OnOK();
    dialog.RunExport();
    EXPECT_EQ(pictures, std::vector<QWidget*>{&chart});
    EXPECT_TRUE(exports.empty());
}

} // namespace bake_chart_export_dlg_test
