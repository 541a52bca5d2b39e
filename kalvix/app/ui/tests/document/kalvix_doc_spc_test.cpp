// The SPC commands: new and edited trend analyses, their files and the
// pending run.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_analysis.h"
#include "kalvix/spc/trend_storage.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <filesystem>
#include <fstream>

namespace kalvix_doc_spc_test {

using namespace app_ui_fixture;

// Checks the trend analysis commands by sending each one to the document and looking at its
// entries, the frame's tabs and the hints sent to the views. A scoped runner or handler stands in
// for each wizard, message box or file chooser a command opens, so it must be alive before the
// command runs. Most tests use the fixture's stubbed file hooks. The later ones clear the
// calculation stub or start a whole program, and put the real wizard over run files written to a
// scratch folder.
class SpcCommandsTest : public DocumentFixture
{
protected:
    SpcCommandsTest()
    {
        // The stub reads nothing from disk and reports success with 1. It still has to set the
        // path, because that is how an opened trend can be matched to its file later.
        doc.GetTrendFiles().load = [](CSimpleTrendAnalysis* trend, const CString& path) {
            trend->SetFilePath(path);
            return 1;
        };
        // The trends here have no runs on disk: their calculation succeeds.
        doc.GetTrendFiles().calculate = [](CSimpleTrendAnalysis*, int) { return 1; };
    }
};

// The wizard mode depends on the command and the trend type together. The selection command gives
// 2 for types 0 and 1 but 8 for type 2, while the data command has a mode of its own for each
// type: 1, 4 and 7.
TEST(SpcWizardModes, FollowTheCommandAndTrendType)
{
    struct Case
    {
        UINT command;
        int type;
        int mode;
    };
    const Case cases[] = {
        {ID_EDIT_TREND_ANALYSIS, 0, 2},      {ID_EDIT_TREND_ANALYSIS, 1, 2},      {ID_EDIT_TREND_ANALYSIS, 2, 8},
        {ID_EDIT_TREND_ANALYSIS_DATA, 0, 1}, {ID_EDIT_TREND_ANALYSIS_DATA, 1, 4}, {ID_EDIT_TREND_ANALYSIS_DATA, 2, 7},
        {ID_EDIT_TREND_ANALYSIS_PAGE, 1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKalvixDoc::SpcWizardMode(c.command, c.type), c.mode) << c.command << " " << c.type;
}

// One runner serves both passes: it captures the answer by reference, so changing the variable
// between the commands turns a cancelled wizard into a finished one.
TEST_F(SpcCommandsTest, NewAnalysisOnlyWhenTheWizardFinishes)
{
    int answer = IDCANCEL;
    std::vector<int> modes;
    CScopedCommandRunner<SSpcWizardRequest> wizard([&](SSpcWizardRequest& request) {
        modes.push_back(request.mode);
        EXPECT_NE(request.trend, nullptr);
        return answer;
    });
    Run(ID_NEW_SPC_ANALYSIS);
    // The cancelled wizard was handed a trend as well, yet no entry may remain from it.
    EXPECT_EQ(doc.GetEntryCount(), 0);
    answer = IDOK;
    Run(ID_NEW_SPC_ANALYSIS);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    // Two zeros, because the cancelled pass also reached the wizard, and a new analysis starts in
    // mode 0.
    EXPECT_EQ(modes, (std::vector<int>{0, 0}));
    ASSERT_NE(doc.GetCurrentTrendAnalysis(), nullptr);
    EXPECT_EQ(frame.tabs.size(), 1u);
    EXPECT_TRUE(doc.GetEntry(0)->IsModified());
    EXPECT_EQ(doc.GetCurrentTrendAnalysis()->GetDisplayOptions(), doc.GetTrendDisplayOptions());
}

// The wizard edits a separate trend object, and the document takes it over on OK. After a cancel
// both the pointer and the name must be what they were.
TEST_F(SpcCommandsTest, EditingWorksOnACopy)
{
    CScopedCommandRunner<SSpcWizardRequest> create([](SSpcWizardRequest&) { return IDOK; });
    Run(ID_NEW_SPC_ANALYSIS);
    CSimpleTrendAnalysis* original = doc.GetCurrentTrendAnalysis();
    // Type 2 makes the selection command open mode 8, which is checked below; type 0 would give 2.
    original->SetTrendType(2);
    original->SetName("Line 4");
    int answer = IDCANCEL;
    int mode = -1;
    CScopedCommandRunner<SSpcWizardRequest> edit([&](SSpcWizardRequest& request) {
        mode = request.mode;
        EXPECT_NE(request.trend, original);
        EXPECT_EQ(request.trend->GetName(), CString("Line 4"));
        request.trend->SetName("Line 5");
        return answer;
    });
    Run(ID_EDIT_TREND_ANALYSIS);
    EXPECT_EQ(mode, 8);
    EXPECT_EQ(doc.GetCurrentTrendAnalysis(), original);
    EXPECT_EQ(original->GetName(), CString("Line 4"));
    answer = IDOK;
    // Drops the hints left by the creation and the cancelled edit, so that the search below sees
    // just those of the accepted edit.
    view.Clear();
    Run(ID_EDIT_TREND_ANALYSIS);
    // The trend is fetched from the document again, since the accepted edit has put another object
    // in the place of the one held in original.
    ASSERT_NE(doc.GetCurrentTrendAnalysis(), nullptr);
    EXPECT_EQ(doc.GetCurrentTrendAnalysis()->GetName(), CString("Line 5"));
    // The views are told the analysis is a new one: the graph view drops
    // the zooms it kept under the replaced one.
    bool renewed = false;
    // Hints and flags are parallel lists, so the new-results flag counts only at the same index as
    // a redraw hint. A flag sent with some other hint would not do.
    for (size_t i = 0; i < view.hints.size(); ++i)
        renewed = renewed || (view.hints[i] == kHintRedraw && (view.flags[i] & kHintFlagNewResults) != 0);
    EXPECT_TRUE(renewed);
}

// A forecast (ZAV) trend, type 1, is not edited through the selection and
// data commands; the other trends are.
TEST_F(SpcCommandsTest, TheEditCommandsWaitOnAForecastTrend)
{
    CScopedCommandRunner<SSpcWizardRequest> create([](SSpcWizardRequest&) { return IDOK; });
    Run(ID_NEW_SPC_ANALYSIS);
    CSimpleTrendAnalysis* trend = doc.GetCurrentTrendAnalysis();
    ASSERT_NE(trend, nullptr);
    // Passing a CCmdUI asks for the command's state instead of running it. The return value says
    // whether the document handles the command at all, which is checked apart from whether it is
    // enabled.
    const auto enabled = [this](UINT id) {
        CCmdUI ui(id);
        EXPECT_TRUE(doc.OnCmdMsg(id, &ui)) << id;
        return ui.m_enabled;
    };
    for (const int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        trend->SetTrendType(type);
        EXPECT_EQ(enabled(ID_EDIT_TREND_ANALYSIS), type != 1);
        EXPECT_EQ(enabled(ID_EDIT_TREND_ANALYSIS_DATA), type != 1);
        EXPECT_TRUE(enabled(ID_EDIT_TREND_ANALYSIS_PAGE));
    }
}

// The same path is opened twice with a new analysis made in between. That second entry becomes the
// current one, so the reopening has to switch back to entry 0; without it the test would pass even
// if the command did nothing.
TEST_F(SpcCommandsTest, OpeningAnOpenTrendFileSwitchesToIt)
{
    // The open dialog takes only trend files.
    const std::string path = folder.Path("line.tra");
    CSimpleTrendAnalysis stored;
    ASSERT_EQ(SaveTrendAnalysis(&stored, path.c_str()), 1);
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler noBoxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return IDOK;
    });
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {CString(path.c_str())};
            return true;
        });
    Run(ID_OPEN_TREND_ANALYSIS);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    CScopedCommandRunner<SSpcWizardRequest> create([](SSpcWizardRequest&) { return IDOK; });
    Run(ID_NEW_SPC_ANALYSIS);
    ASSERT_EQ(doc.GetEntryCount(), 2);
    Run(ID_OPEN_TREND_ANALYSIS);
    EXPECT_EQ(doc.GetEntryCount(), 2);
    // Index -1 stands for the current trend, so equal pointers mean that the first entry is
    // current again.
    EXPECT_EQ(doc.GetTrendAnalysis(-1), doc.GetTrendAnalysis(0));
    // The streamed text is evaluated only when the check fails, and then the list holds at least
    // one message, so front() is not called on an empty vector.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Saving is requested with FALSE, but the analysis has no path yet, so the save hook must be
// called with TRUE.
TEST_F(SpcCommandsTest, UnsavedAnalysisAlwaysAsksForAName)
{
    CScopedCommandRunner<SSpcWizardRequest> create([](SSpcWizardRequest&) { return IDOK; });
    Run(ID_NEW_SPC_ANALYSIS);
    std::vector<BOOL> asked;
    doc.GetTrendFiles().save = [&](CSimpleTrendAnalysis* trend, BOOL saveAs) {
        asked.push_back(saveAs);
        // The hook has to set the path, because the tab takes its new name from it: "saved.spc"
        // becomes "saved".
        trend->SetFilePath(folder.Path("saved.spc").c_str());
        return 1;
    };
    EXPECT_EQ(doc.SaveTrendAnalysis(FALSE), 1);
    EXPECT_EQ(asked, (std::vector<BOOL>{TRUE}));
    EXPECT_EQ(frame.tabs[0].name, CString("saved"));
    EXPECT_FALSE(doc.GetEntry(0)->IsModified());
}

// Adding the pending run depends on the files of the runs already listed. The three stages are a
// missing listed run, everything present, and a missing pending run.
TEST_F(SpcCommandsTest, PendingRunWaitsWhileAListedRunIsGone)
{
    CScopedCommandRunner<SSpcWizardRequest> create([](SSpcWizardRequest&) { return IDOK; });
    Run(ID_NEW_SPC_ANALYSIS);
    CSimpleTrendAnalysis* trend = doc.GetCurrentTrendAnalysis();
    const std::string first = WriteRunFile(folder.Path("a.vek"));
    const std::string second = WriteRunFile(folder.Path("b.vek"));
    const std::string pending = WriteRunFile(folder.Path("c.vek"));
    trend->AddFile(first.c_str());
    trend->AddFile(second.c_str());
    trend->SetPendingPath(pending.c_str());
    // Removing the file leaves its entry in the trend, so the count stays at 2 while one listed
    // run cannot be found.
    std::filesystem::remove(second);
    Run(ID_ADD_PENDING_TREND_FILE);
    EXPECT_EQ(trend->GetFileCount(), 2);
    EXPECT_EQ(trend->GetPendingPath(), CString(pending.c_str()));
    // With every listed run there the pending one joins and the path clears.
    WriteRunFile(second);
    Run(ID_ADD_PENDING_TREND_FILE);
    EXPECT_EQ(trend->GetFileCount(), 3);
    EXPECT_TRUE(trend->GetPendingPath().IsEmpty());
    // A pending run that is gone is reported and stays pending.
    const std::string gone = folder.Path("gone.vek");
    // All three listed runs exist by now, so the pending file is the one thing missing and the
    // single message must be about it.
    trend->SetPendingPath(gone.c_str());
    int told = 0;
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest&) { return ++told, IDOK; });
    Run(ID_ADD_PENDING_TREND_FILE);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(trend->GetPendingPath(), CString(gone.c_str()));
}

// The run behind a trend point that cannot be opened is named as the user
// knows it: a legacy run by its folder index's kind and description, any
// other by its file name.
TEST_F(SpcCommandsTest, AnUnreadableTrendPointRunIsNamedAsItsFolderIndexListsIt)
{
    CStringTable::Instance().Set(284, "Cannot open %1");
    CStringTable::Instance().Set(33412, "Run");
    const int wasIndexed = IsV4IndexEnabled() ? 1 : 0;
    SetV4IndexEnabled(1);
    const std::string runs = folder.Path("runs");
    std::filesystem::create_directories(runs);
    // The file exists but its content is no run, so opening it fails although the index lists it.
    // The second case fails because its file does not exist.
    std::ofstream(runs + "/RUN00001.VEK") << "not a run";
    std::ofstream(runs + "/" + CV4VekIndex::kIndexFileName) << "RUN00001.VEK=Line 4 bake,01/02/2024,Cure,Panel\n";
    CScopedCommandRunner<SSpcWizardRequest> create([](SSpcWizardRequest&) { return IDOK; });
    Run(ID_NEW_SPC_ANALYSIS);
    CSimpleTrendAnalysis* trend = doc.GetCurrentTrendAnalysis();
    ASSERT_NE(trend, nullptr);
    trend->AddFile((runs + "/RUN00001.VEK").c_str());
    trend->AddFile(folder.Path("gone.vek").c_str());
    struct Case
    {
        int point;
        const char* told;
    };
    for (const Case& c : {Case{0, "Cannot open Run Line 4 bake"}, Case{1, "Cannot open gone.vek"}}) {
        SCOPED_TRACE(c.point);
        std::vector<std::string> messages;
        kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
            messages.push_back(request.text);
            return IDOK;
        });
        // The point is an index in the order of the AddFile calls: 0 is the indexed legacy run, 1
        // the missing file.
        frame.selectedTrendFile = c.point;
        Run(ID_OPEN_TREND_POINT_RUN);
        EXPECT_EQ(messages, std::vector<std::string>{c.told});
        // The one entry is the trend itself.
        EXPECT_EQ(doc.GetEntryCount(), 1) << "nothing was opened";
    }
    SetV4IndexEnabled(wasIndexed);
}

} // namespace kalvix_doc_spc_test

#include "kalvix/analysisui/ui/result_grids/trend_analysis_grid.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/spc_wizard_driver.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "kalvix/spc/ui/spc_wizard.h"
#include "kalvix/analysisui/ui/pages/trend_analysis_view_page_item.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/spc/ui/spc_wizard_pages.h"
#include "platform/ui/command.h"
#include "platform/ui/qt_convert.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "platform/ui/modal_loop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

#include <functional>

namespace kalvix_doc_spc_test {

using spc_wizard_driver::SpcWizardDriver;

// Runs the real wizard on the request's trend and returns its result as the runner's answer. The
// driver must be installed first, because it takes over the modal loop that the wizard enters.
int FinishSpcWizard(SSpcWizardRequest& request, const std::string& runFolder)
{
    kalvix::ui::CScopedModalLoopHandler loop(SpcWizardDriver(runFolder));
    return RunSpcWizard(nullptr, request.trend, request.mode);
}

// Runs of four days, a few degrees apart, in the folder.
void WriteTrendRuns(ScratchFolder& folder)
{
    for (int day = 1; day <= 4; ++day) {
        // Each probe rises steadily and the day shifts the whole curve. Probe 0 ends at 20 + 39 *
        // 4 + 1 = 177 on day 1 and at 180 on day 4, so every run has a different maximum.
        auto run = MakeSampleRun(3, 40, [day](int probe, int sample) { return 20.0 + sample * (4 + probe) + day; }, true);
        run->SetStartDateTime(COleDateTime(2026, 3, day, 10, 0, 0));
        // The fatal assertion requires a function returning void, and it leaves just this helper.
        // The calling test carries on, so it has to check the resulting trend itself.
        ASSERT_TRUE(WriteSampleRun(run.get(), folder.Path("run" + std::to_string(day) + ".vek").c_str()));
    }
}

TEST_F(SpcCommandsTest, TheWizardsTrendIsCalculatedEditedAndLosesARun)
{
    WriteTrendRuns(folder);
    // Clears the fixture's stub so that the runs are really calculated; the run counts below
    // depend on that.
    doc.GetTrendFiles().calculate = nullptr;
    const std::string runs = folder.Folder();
    // Only the creating wizard, mode 0, is given the folder to take runs from. The editing wizard
    // gets an empty folder name and works with the four runs the trend already has.
    CScopedCommandRunner<SSpcWizardRequest> wizard(
        [&runs](SSpcWizardRequest& request) { return FinishSpcWizard(request, request.mode == 0 ? runs : std::string()); });
    int boxes = 0;
    kalvix::ui::CScopedMessageBoxHandler box([&boxes](const kalvix::ui::SMessageBoxRequest& shown) {
        ADD_FAILURE() << shown.text;
        return ++boxes, IDOK;
    });
    Run(ID_NEW_SPC_ANALYSIS);
    QApplication::processEvents();
    ASSERT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(boxes, 0);
    // The new trend's tab carries its name until it is saved.
    ASSERT_EQ(frame.tabs.size(), 1u);
    EXPECT_EQ(frame.tabs[0].name.Find(doc.GetCurrentTrendAnalysis()->GetName()), 0) << frame.tabs[0].name.GetString();
    EXPECT_FALSE(doc.GetCurrentTrendAnalysis()->GetName().IsEmpty());
    ASSERT_NE(doc.GetCurrentTrendAnalysis(), nullptr);
    EXPECT_EQ(doc.GetCurrentTrendAnalysis()->GetRunCount(), 4);
    // Editing the result and limits replaces the trend by its edited copy.
    Run(ID_EDIT_TREND_ANALYSIS);
    QApplication::processEvents();
    CSimpleTrendAnalysis* edited = doc.GetCurrentTrendAnalysis();
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetRunCount(), 4);
    // Removing one file must bring both counts from 4 to 3, so the calculated runs stay in step
    // with the file list.
    doc.RemoveTrendFile(1);
    EXPECT_EQ(edited->GetFileCount(), 3);
    EXPECT_EQ(edited->GetRunCount(), 3);
    EXPECT_EQ(boxes, 0);
}

// File > Open Furnace Survey Runs in a furnace installation offers the
// survey's own run files (.vek) beside the runs measured against a
// baseline; elsewhere the baseline's runs alone.
TEST_F(SpcCommandsTest, OpenFurnaceSurveyRunsOffersTheSurveysRunFiles)
{
    kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    for (const int family : {kProductFurnace, kProductReflow}) {
        doc.SetProductFamily(family);
        std::vector<std::pair<CString, CString>> offered;
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>&, int&) {
                offered = request.filters;
                // Returning false cancels the chooser, so the command ends once its filters have
                // been recorded and no file is opened.
                return false;
            });
        Run(ID_OPEN_SURVEY_FILES);
        ASSERT_FALSE(offered.empty()) << family;
        // The first filter is the one checked, and the second member of its pair holds the
        // patterns. "*.vkm" must be there for both families, "*.vek" for the furnace alone.
        const std::string patterns = offered.front().second.GetString();
        EXPECT_EQ(patterns.find("*.vek") != std::string::npos, family == kProductFurnace) << patterns;
        EXPECT_NE(patterns.find("*.vkm"), std::string::npos) << patterns;
    }
}

// The program started on a run of the folder, then Set-up > New SPC
// Analysis through the real wizard over the folder, no message shown.
void ChartTheFolder(app_startup_fixture::FakeApp& app, ScratchFolder& folder)
{
    const std::string first = WriteRunFile(folder.Path("shown.vek"), 2, 20);
    ASSERT_TRUE(app.InitInstance({CString(first.c_str())}));
    kalvix::ui::CScopedMessageBoxHandler box([](const kalvix::ui::SMessageBoxRequest& shown) {
        ADD_FAILURE() << shown.text;
        return IDOK;
    });
    // Both handlers are installed after the program has started, so they cover the wizard and the
    // calculation but not the start-up.
    kalvix::ui::CScopedModalLoopHandler loop(SpcWizardDriver(folder.Folder()));
    CCommandRouter::Instance().Execute(ID_NEW_SPC_ANALYSIS);
    QApplication::processEvents();
}

// Set-up > New SPC Analysis in the program, through the real wizard: the
// trend's grid in the main window shows each heading's words whole in its
// column ("Within specification" over two lines, never "specificatio" and
// "n").
TEST(SpcWindow, TheTrendGridsHeadingsKeepTheirWordsWhole)
{
    kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    ScratchFolder folder;
    WriteTrendRuns(folder);
    app_startup_fixture::FakeApp app(folder.Folder());
    // The program keeps a pointer to this pack, so the texts are declared before the app and
    // outlive it.
    app.englishPack = &english.english;
    ChartTheFolder(app, folder);
    ASSERT_NE(app.GetDocument()->GetCurrentTrendAnalysis(), nullptr) << "the wizard made the trend";
    int headings = 0;
    for (CTrendAnalysisGrid* grid : app.GetMainFrame()->findChildren<CTrendAnalysisGrid*>()) {
        // The bounds are inclusive because row 0 and column 0 are the grid's own headers and are
        // not part of its counts.
        for (ROWCOL row = 0; row <= static_cast<ROWCOL>(grid->GetRowCount()); ++row)
            for (ROWCOL col = 0; col <= static_cast<ROWCOL>(grid->GetColCount()); ++col) {
                CGXRange covered;
                ROWCOL last = col;
                if (grid->GetCoveredCellsRowCol(row, col, covered)) {
                    // A covered range is measured once, from its top left cell; its other cells
                    // are skipped. Its right edge then sets how many columns are added up.
                    if (covered.left != col || covered.top != row)
                        continue;
                    last = covered.right;
                }
                if (grid->IsColHidden(col) || grid->IsRowHidden(row))
                    continue;
                const CGXStyle style = grid->LookupStyleRowCol(row, col);
                const QString text = kalvix::ui::ToQString(style.GetValue());
                if (!text.contains(QStringLiteral("specification")))
                    continue;
                ++headings;
                int width = 0;
                // Hidden columns inside a covered range add nothing, since the text cannot use
                // their width.
                for (ROWCOL c = col; c <= last; ++c)
                    width += grid->IsColHidden(c) ? 0 : grid->CGXGridCore::GetColWidth(c);
                // A heading may wrap between words, so each word is measured alone and not the
                // whole text. With the margin of 4, a column 70 wide takes words up to 66.
                for (const QString& word : text.split(QRegularExpression(QStringLiteral("[ \\n]"))))
                    EXPECT_LE(grid->GetTextExtentInStyle(kalvix::ui::ToCString(word), style).cx + 4, width)
                        << "\"" << word.toStdString() << "\" of \"" << text.toStdString() << "\" is cut";
            }
    }
    // Without this count the test would pass when no heading was found and nothing was measured.
    EXPECT_GT(headings, 0) << "the trend's grid shows its within-specification heading";
    app.ExitInstance();
}

} // namespace kalvix_doc_spc_test

namespace kalvix_doc_spc_test {

// Set-up > New SPC Analysis over a folder holding a run whose probe 2
// failed (the logger's over-range reading from its 20th sample): the maximum
// of that probe is the one before the failure, never the over-range value,
// and the trend's page names the run, the probe and when it failed.
TEST(SpcWindow, AFailedThermocouplesReadingsAreLeftOutAndThePageSaysSo)
{
    kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    ScratchFolder folder;
    WriteTrendRuns(folder);
    // Probes and samples count from 0, so index 1 is the page's probe 2. Its last good reading is
    // 20 + 19 * 5 + 5 = 120, at sample 19.
    auto broken = MakeSampleRun(3, 40, [](int probe, int sample) {
        return probe == 1 && sample >= 20 ? kMeasurementRangeTop : 20.0 + sample * (4 + probe) + 5;
    }, true);
    broken->SetStartDateTime(COleDateTime(2026, 3, 5, 10, 0, 0));
    ASSERT_TRUE(WriteSampleRun(broken.get(), folder.Path("failed.vek").c_str()));
    app_startup_fixture::FakeApp app(folder.Folder());
    app.englishPack = &english.english;
    ChartTheFolder(app, folder);
    const CSimpleTrendAnalysis* trend = app.GetDocument()->GetCurrentTrendAnalysis();
    ASSERT_NE(trend, nullptr) << "the wizard made the trend";
    ASSERT_NE(trend->GetResult(0, 1), nullptr);
    // The bound is far above real readings: the highest for this probe in the healthy runs is 20 +
    // 39 * 5 + 4 = 219.
    for (double maximum : trend->GetResult(0, 1)->GetValues())
        EXPECT_LT(maximum, 1000.0) << "an over-range reading was taken for a temperature";
    QStringList notes;
    for (CTrendAnalysisViewPageItem* item : app.GetMainFrame()->findChildren<CTrendAnalysisViewPageItem*>())
        if (item->GetNoteStatic() != nullptr && !item->GetNoteStatic()->isHidden())
            notes << item->GetNoteStatic()->text();
    ASSERT_FALSE(notes.isEmpty()) << "the trend's page has a note";
    // The text is matched up to "from ", so the time that follows is not checked here.
    EXPECT_TRUE(notes.join('\n').contains(QStringLiteral("failed thermocouples: failed.vek probe 2 from ")))
        << notes.join('\n').toStdString();
    app.ExitInstance();
}

// One command makes two correction requests, both for the current run. With no entry in the
// document it makes none.
TEST_F(SpcCommandsTest, TheTestCorrectionRunsTwiceOnTheCurrentRunOnly)
{
    std::vector<CVekfile*> runs;
    CScopedCommandRunner<STestMeasurementCorrectionRequest> correction(
        [&runs](STestMeasurementCorrectionRequest& request) { return runs.push_back(request.run), IDOK; });
    Run(ID_TEST_MEASUREMENT_CORRECTION);
    EXPECT_TRUE(runs.empty());
    CVekfile* run = MakeRun(2, 20).release();
    doc.AppendEntry("", run);
    doc.SetCurrentEntry(0);
    Run(ID_TEST_MEASUREMENT_CORRECTION);
    EXPECT_EQ(runs, (std::vector<CVekfile*>{run, run}));
}

} // namespace kalvix_doc_spc_test
