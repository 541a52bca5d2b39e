// The two settings pages of a bake chart over the result-grid tests' run:
// the sheet's pages, overlays added from, replaced by and deleted from
// bake-chart files, a chart loaded for another run, a locked process file,
// and the colours page's pickers, mean switch and symbols.
#include "kalvix/analysisui/ui/settings/analysis_property_page_bake_chart_colors.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_bake_chart_main.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/bc_colors_grid.h"
#include "kalvix/analysisui/ui/bake_chart_child_dialogs.h"
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"
#include "kalvix/analysisui/ui/bc_overlay_grid.h"
#include "kalvix/analysisui/ui/settings/probe_symbols_grid.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "platform/ui/registered_message.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace bake_chart_pages_test {

using Main = CAnalysisPropertyPageBakeChartMainDlg;
using Colours = CAnalysisPropertyPageBakeChartColors;

// Two points, 100 at 0 ms and 150 at 60000 ms, are the same in each window made here, so the tests
// tell windows apart by name and by index alone.
CCureWindow NamedWindow(const char* name)
{
    CCureWindow window;
    window.SetName(name);
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(0), 100.0));
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(60000), 150.0));
    return window;
}

// A bake-chart file of that many windows under that path.
void FillChartFile(CBakeChartAnalysisParameters& file, int windows, const char* path)
{
    // The list is emptied first, so the count is exactly the one asked for, whatever the
    // parameters object held before.
    file.RemoveAllCureWindows();
    for (int i = 0; i < windows; ++i)
        file.AddCureWindow(NamedWindow("file window"));
    // The path matters beyond bookkeeping: a window added as an overlay is later expected under
    // the file's base name, "other" for /charts/other.bke, and not under the "file window" it is
    // given here.
    file.SetFilePath(path);
}

// ShowChart has to run before Recipe, Options or a sheet is used, because it builds the run and
// sets the inherited page that Options and the tests dereference. OfferChartFile installs the
// handler that stands in for the file dialog, so it has to come before the page call that asks for
// a file.
class BakeChartPagesTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // A bake chart whose recipe holds the chart's own windows and overlays
    // of the sizes given.
    void ShowChart(int ownWindows, std::vector<int> overlaySizes = {}, std::vector<int> overlays = {})
    {
        auto* analysis = new CBakeChartAnalysis;
        // Flags 3 is the starting state that the mean test relies on: switching the mean off there
        // leaves 1, so the bit worth 2 follows that switch.
        analysis->SetFlags(3);
        auto* options = new CBakeChartAnalysisDisplayOptions;
        options->SetColourCount(5);
        options->SetPatternCount(5);
        options->SetOverlappedColourCount(4);
        options->SetOverlappedPatternCount(4);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CBakeChartAnalysisParameters;
        // Windows and groups are both cleared before anything is added, so the indexes and sizes
        // the tests check depend only on the arguments.
        parameters->RemoveAllCureWindows();
        parameters->RemoveAllCureWindowGroups();
        for (int i = 0; i < ownWindows; ++i)
            parameters->AddCureWindow(NamedWindow("own"));
        // Groups split the flat window list in order: group 0 is the chart's own windows and group
        // k is overlay k. With ShowChart(1, {2, 1}) the sizes are 1, 2, 1, so window 0 is the
        // chart's own, windows 1 and 2 belong to overlay 1 and window 3 to overlay 2. Windows must
        // therefore be added in the same order as their groups.
        parameters->AddCureWindowGroup(ownWindows);
        for (size_t k = 0; k < overlaySizes.size(); ++k) {
            for (int i = 0; i < overlaySizes[k]; ++i)
                parameters->AddCureWindow(NamedWindow(("overlay " + std::to_string(k + 1)).c_str()));
            parameters->AddCureWindowGroup(overlaySizes[k]);
        }
        // These overlays belong to the run and are reached through run->GetOverlay. They are
        // separate from overlaySizes, which only adds window groups inside the chart's parameters.
        Build({.overlays = overlays}, analysis, parameters);
        // The search stops at the first page with a results set, and does not start at all while
        // page is already set. A test that calls ShowChart more than once must therefore reset
        // page to nullptr first, or it would keep the page of the earlier round.
        for (int i = 0; i < view.GetPageCount() && page == nullptr; ++i)
            if (view.GetPage(i) != nullptr && view.GetPage(i)->GetResultsSet() != nullptr)
                page = view.GetPage(i);
        ASSERT_NE(page, nullptr);
        page->GetResultsSet()->SetName("Set");
        for (int i = 0; i < 3; ++i)
            page->SetSheetPageShown(i, 1);
    }
    // Looked up anew on each call, so a call after the sheet has closed reads what the run holds
    // then. The cast gives null for parameters of another type, and the tests dereference the
    // result directly.
    CBakeChartAnalysisParameters* Recipe() const
    {
        return dynamic_cast<CBakeChartAnalysisParameters*>(RecipeParameters(CBakeChartAnalysisParameters::kTypeCode));
    }
    CBakeChartAnalysisDisplayOptions* Options() const
    {
        return dynamic_cast<CBakeChartAnalysisDisplayOptions*>(page->GetResultsSet()->GetAnalysis(0)->GetDisplayOptions());
    }
    // The file the bake-chart handler opens: the count of windows, under
    // the path; false: the dialog is cancelled.
    void OfferChartFile(int windows, const char* path, bool opened = true)
    {
        // The handler is called after this function has returned, so it captures by copy. For path
        // only the pointer is copied, so the text must outlive the handler, as the string literals
        // passed here do.
        view.PageHandlers().bakeChartFile = [=](int, SBakeChartFileRequest* request) {
            if (!opened || request->open != 1)
                return 0;
            FillChartFile(*request->parameters, windows, path);
            return 1;
        };
    }
};

// The sheet is inspected before it runs, then run once to follow the help topic as the active page
// changes. Ending it with false gives IDCANCEL.
TEST_F(BakeChartPagesTest, TheSheetShowsTheMainAndColoursPagesWithoutTheColourPage)
{
    ShowChart(1);
    auto sheet = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(sheet->BuildPages(), 1);
    ASSERT_EQ(sheet->GetAnalysisPageCount(), 2);
    EXPECT_NE(dynamic_cast<Main*>(sheet->GetAnalysisPage(0)), nullptr);
    EXPECT_NE(dynamic_cast<Colours*>(sheet->GetAnalysisPage(1)), nullptr);
    EXPECT_EQ(sheet->GetColourPage(), nullptr);
    ASSERT_NE(sheet->GetBakeChartWorkingCopy(), nullptr);
    EXPECT_EQ(sheet->GetBakeChartWorkingCopy()->GetCureWindowCount(), 1);
    // Help: the bake chart's topic, the colours page's own while it is shown.
    EXPECT_EQ(Run(*sheet, [](CAnalysisPropertySheet& s) {
        EXPECT_EQ(s.GetHelpTopic(), 24099u);
        s.SetActivePage(s.GetAnalysisPage(1));
        EXPECT_EQ(s.GetHelpTopic(), IDD_BAKE_CHART_COLOURS_PAGE);
    }, false), IDCANCEL);
}

// A chart takes five windows at most. With 4 of its own and 3 in the file only 1 is added; with 1
// and 3 all three fit and the total of 4 leaves the add button enabled; with 5 and 2 nothing fits.
TEST_F(BakeChartPagesTest, OverlaysTakeOnlyTheWindowsThatStillFit)
{
    struct Row
    {
        int own;
        int fileWindows;
        int added;
    };
    for (const Row& row : {Row{4, 3, 1}, Row{1, 3, 3}, Row{5, 2, 0}}) {
        SCOPED_TRACE(row.own);
        page = nullptr;
        ShowChart(row.own);
        OfferChartFile(row.fileWindows, "/charts/other.bke");
        EXPECT_EQ(RunPage<Main>([&](Main& p) {
            EXPECT_TRUE(p.GetOverlayGrid()->IsPlaceholderShown());
            EXPECT_FALSE(p.GetDlgItem(Main::IDC_DELETE_OVERLAY)->isEnabled());
            ASSERT_EQ(p.OnAddOverlay(), 1);
            // A row is expected even when no window fitted: in the {5, 2, 0} case the overlay
            // exists as a group of size 0 and can still be deleted.
            EXPECT_EQ(p.GetOverlayGrid()->GetOverlayRowCount(), 1);
            EXPECT_TRUE(p.GetDlgItem(Main::IDC_DELETE_OVERLAY)->isEnabled());
            // Room is left only below five windows.
            EXPECT_EQ(p.GetDlgItem(Main::IDC_ADD_OVERLAY)->isEnabled(), row.own + row.added < 5);
        }, true), IDOK);
        CBakeChartAnalysisParameters* stored = Recipe();
        ASSERT_EQ(stored->GetCureWindowCount(), row.own + row.added);
        EXPECT_EQ(stored->GetCureWindowGroupSize(1), row.added);
        // The first overlay window sits right after the chart's own, at index row.own. With
        // nothing added that index would lie past the end of the list, hence the condition.
        if (row.added > 0) {
            EXPECT_EQ(stored->GetCureWindow(row.own)->GetName(), CString("other"));
        }
    }
}

TEST_F(BakeChartPagesTest, AChartFilesTargetPointsJoinThoseTypedIntoTheCalculationPane)
{
    ShowChart(1);
    view.PageHandlers().bakeChartFile = [](int, SBakeChartFileRequest* request) {
        if (request->open != 1)
            return 0;
        FillChartFile(*request->parameters, 1, "/charts/targets.bke");
        CMemo target;
        target.SetPosition(CMilliseconds(60000), 120.0);
        // The same memo goes in twice, so the checks also show that equal target points are both
        // kept and not merged into one.
        for (int i = 0; i < 2; ++i)
            request->parameters->AddTargetPointMemo(target);
        return 1;
    };
    const int before = Recipe()->GetTargetPointMemoCount();
    EXPECT_EQ(RunPage<Main>([&](Main& p) {
        // The selection is set first and the click handler then called by hand, since the handler
        // is what brings up the pane. The check on GetShownChild confirms that entry 1 is the
        // calculation pane.
        p.GetChildList()->SetSelectedIndex(1);
        p.OnChildListClicked();
        CAnalysisBakeChartDlg* pane = p.GetBakeChartChild();
        ASSERT_EQ(p.GetShownChild(), pane);
        // A target typed into the pane, not stored yet, when the file comes.
        pane->OnAddTarget();
        // Counted after OnAddTarget, so the typed row is included and the file must add exactly
        // two more. Once stored, the total is before + 3: one typed and two from the file.
        const ROWCOL typed = pane->GetTargetGrid()->GetRowCount();
        ASSERT_EQ(p.OnAddOverlay(), 1);
        EXPECT_EQ(pane->GetTargetGrid()->GetRowCount(), typed + 2);
    }, true), IDOK);
    EXPECT_EQ(Recipe()->GetTargetPointMemoCount(), before + 3);
}

TEST_F(BakeChartPagesTest, AnOverlaysTargetPointsLeaveWithItAndRestoreTakesThemOut)
{
    ShowChart(1);
    view.PageHandlers().bakeChartFile = [](int, SBakeChartFileRequest* request) {
        if (request->open != 1)
            return 0;
        FillChartFile(*request->parameters, 1, "/charts/targets.bke");
        CMemo target;
        target.SetText("brought");
        target.SetPosition(CMilliseconds(60000), 120.0);
        request->parameters->AddTargetPointMemo(target);
        return 1;
    };
    const int before = Recipe()->GetTargetPointMemoCount();
    EXPECT_EQ(RunPage<Main>([&](Main& p) {
        // Adding the same file twice gives two overlays, each with an identical "brought" target.
        // Deleting one overlay must take away a single target, so the count goes from before + 2
        // to before + 1 although both targets look alike.
        ASSERT_EQ(p.OnAddOverlay(), 1);
        ASSERT_EQ(p.OnAddOverlay(), 1);
        EXPECT_EQ(p.GetWorkingCopy()->GetTargetPointMemoCount(), before + 2);
        // OnDeleteOverlay works on the grid's current row, so the cell is set first. Overlay rows
        // count from 1, which makes row 1 the first overlay.
        p.GetOverlayGrid()->SetCurrentCell(1, 2);
        p.OnDeleteOverlay();
        EXPECT_EQ(p.GetWorkingCopy()->GetTargetPointMemoCount(), before + 1);
        p.OnRestore();
        EXPECT_EQ(p.GetWorkingCopy()->GetTargetPointMemoCount(), before);
        EXPECT_EQ(p.GetWorkingCopy()->GetCureWindowCount(), 1);
    }, true), IDOK);
    EXPECT_EQ(Recipe()->GetTargetPointMemoCount(), before);
}

TEST_F(BakeChartPagesTest, DeletingAndReplacingAnOverlayMoveOnlyItsWindows)
{
    // Four windows to begin with: own, two of overlay 1, one of overlay 2. Replacing overlay 1
    // with a file of one window shrinks its group from 2 to 1, so overlay 2's window moves from
    // index 3 to index 2 and must keep its name.
    ShowChart(1, {2, 1});
    OfferChartFile(1, "/charts/replacement.bke");
    EXPECT_EQ(RunPage<Main>([&](Main& p) {
        ASSERT_EQ(p.GetOverlayGrid()->GetOverlayRowCount(), 2);
        // The first overlay replaced by a file of one window.
        EXPECT_EQ(p.OnOverlayGridClicked(1, 2), 1);
        EXPECT_EQ(p.GetWorkingCopy()->GetCureWindowCount(), 3);
        EXPECT_EQ(p.GetWorkingCopy()->GetCureWindow(1)->GetName(), CString("replacement"));
        EXPECT_EQ(p.GetWorkingCopy()->GetCureWindow(2)->GetName(), CString("overlay 2"));
        // Then the second overlay deleted, then the only one left.
        p.GetOverlayGrid()->SetCurrentCell(2, 2);
        p.OnDeleteOverlay();
        // After the second overlay is gone the replacement is the only row left, so the next
        // deletion is aimed at row 1.
        p.GetOverlayGrid()->SetCurrentCell(1, 2);
        p.OnDeleteOverlay();
        EXPECT_TRUE(p.GetOverlayGrid()->IsPlaceholderShown());
        EXPECT_FALSE(p.GetDlgItem(Main::IDC_DELETE_OVERLAY)->isEnabled());
        EXPECT_TRUE(p.GetDlgItem(Main::IDC_ADD_OVERLAY)->isEnabled());
    }, true), IDOK);
    // The chart's own group stays when all overlays are gone, which is why one group is still
    // expected.
    ASSERT_EQ(Recipe()->GetCureWindowCount(), 1);
    EXPECT_EQ(Recipe()->GetCureWindowGroupCount(), 1);
    EXPECT_EQ(Recipe()->GetCureWindow(0)->GetName(), CString("own"));
}

TEST_F(BakeChartPagesTest, ALoadedChartKeepsTheRunsProbeSelection)
{
    ShowChart(1);
    Recipe()->SetAllProbeSelections(7, 0);
    view.PageHandlers().bakeChartFile = [](int, SBakeChartFileRequest* request) {
        FillChartFile(*request->parameters, 2, "/charts/loaded.bke");
        // The file's selection is set with 3 where the recipe's was set with 7, so a selection
        // taken over from the file would show in the checks made after OK.
        request->parameters->SetAllProbeSelections(3, 0);
        request->parameters->GetCureWindow(0)->SetName("loaded name");
        return 1;
    };
    EXPECT_EQ(RunPage<Main>([&](Main& p) {
        // Loading replaces the chart's own windows instead of adding an overlay: the recipe starts
        // with one window and ends with the file's two, and the name box follows the first window
        // loaded.
        ASSERT_EQ(p.OnLoad(), 1);
        EXPECT_EQ(p.GetDlgItemAs<QLineEdit>(Main::IDC_WINDOW_NAME)->text(), QStringLiteral("loaded name"));
        p.GetDlgItemAs<QLineEdit>(Main::IDC_WINDOW_NAME)->setText("renamed");
        // Restore goes back to the windows loaded.
        p.OnRestore();
        EXPECT_EQ(p.GetWorkingCopy()->GetCureWindowCount(), 2);
    }, true), IDOK);
    CBakeChartAnalysisParameters* stored = Recipe();
    ASSERT_EQ(stored->GetProbeSelectionCount(), 7);
    // The fifth probe of the run is switched off.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(stored->GetProbeSelection(i), i == 4 ? 0 : 1) << i;
    EXPECT_EQ(stored->GetCureWindowCount(), 2);
}

// Two ways of leaving the recipe alone are checked with the same edits: an unlocked sheet that is
// cancelled, and a locked one that is closed with OK.
TEST_F(BakeChartPagesTest, CancelAndALockedProcessFileLeaveTheRecipe)
{
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        page = nullptr;
        ShowChart(2);
        if (locked)
            Lock();
        // A copy by value, taken before the sheet runs; a pointer from Recipe() could end up being
        // compared with itself.
        const CBakeChartAnalysisParameters before(*Recipe());
        OfferChartFile(1, "/charts/other.bke");
        EXPECT_EQ(RunPage<Main>([&](Main& p) {
            // isVisibleTo asks whether the widget would show if the page were shown, so the answer
            // does not depend on the page really being on screen.
            EXPECT_EQ(p.GetDlgItem(Main::IDC_READ_ONLY)->isVisibleTo(&p), locked);
            EXPECT_EQ(p.GetDlgItem(Main::IDC_WINDOW_NAME)->isEnabled(), !locked);
            EXPECT_EQ(p.GetDlgItem(Main::IDC_ADD_OVERLAY)->isEnabled(), !locked);
            // setText works on a disabled line edit too, so the locked round also tries to change
            // the name and add an overlay, and OK must still store neither.
            p.GetDlgItemAs<QLineEdit>(Main::IDC_WINDOW_NAME)->setText("renamed");
            p.OnAddOverlay();
        }, locked), locked ? IDOK : IDCANCEL);
        EXPECT_FALSE(Recipe()->IsDifferent(&before));
    }
}

TEST_F(BakeChartPagesTest, AFileDialogClosedByTheTimeOutEndsTheSheet)
{
    ShowChart(1);
    // The handler returns 0 as for a cancelled dialog; timedOut is what sets the two apart. The 1
    // passed to MakeSheet is expected to arrive in the request as closeAfterTimeOut.
    view.PageHandlers().bakeChartFile = [](int, SBakeChartFileRequest* request) {
        EXPECT_EQ(request->closeAfterTimeOut, 1);
        request->timedOut = 1;
        return 0;
    };
    auto sheet = MakeSheet(page->GetResultsSet(), 1);
    ASSERT_EQ(sheet->BuildPages(), 1);
    // The end code is checked inside the callback, while the sheet is still in Run. The result
    // alone would prove little, because a run finished with false returns IDCANCEL anyway.
    const INT_PTR result = Run(*sheet, [&](CAnalysisPropertySheet& s) {
        Main* main = FindPage<Main>(s);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->OnAddOverlay(), 0);
        // The sheet has ended, as cancelled.
        EXPECT_EQ(s.GetEndCode(), IDCANCEL);
    }, false);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Recipe()->GetCureWindowCount(), 1);
}

TEST_F(BakeChartPagesTest, ColoursArePickedIntoTheSheetsCopyAndKeptOnlyOnOk)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        page = nullptr;
        ShowChart(1);
        // Colour 0 starts at 2, a value different from the 7 picked later, so the cancelled round
        // can show that the stored options were not touched.
        Options()->SetColour(0, 2);
        const int symbolBefore = probeColours.m_displayProperties.GetSymbol(1);
        RunPage<Colours>([&](Colours& p) {
            CBCColorsGrid* grid = p.GetWindowGrid();
            ASSERT_NE(grid, nullptr);
            // Five bands match the colour count of 5 set in ShowChart.
            ASSERT_EQ(grid->GetBandCount(), 5);
            EXPECT_TRUE(p.OnColourCellClicked(grid, 1, 1));
            ASSERT_NE(p.GetPicker(), nullptr);
            // A second click on the same cell closes the picker.
            EXPECT_FALSE(p.OnColourCellClicked(grid, 1, 1));
            EXPECT_EQ(p.GetPicker(), nullptr);
            EXPECT_TRUE(p.OnColourCellClicked(grid, 1, 1));
            // The user picks colour 7: the picker reports to the page.
            ASSERT_NE(p.GetPicker()->GetBank(), nullptr);
            p.GetPicker()->GetBank()->SetSelectedIndex(7);
            p.GetPicker()->OnOK();
            // Posted events are delivered by hand here, so that what the picker leaves to the
            // event queue on OK is done before the page is asked whether it still has a picker.
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(p.GetPicker(), nullptr);
            // The pass colour button, opened and closed again.
            p.OnPassColourClicked();
            EXPECT_NE(p.GetPicker(), nullptr);
            p.OnPassColourClicked();
            EXPECT_EQ(p.GetPicker(), nullptr);
            CProbeSymbolsGrid* symbols = p.GetSymbolsGrid();
            EXPECT_FALSE(symbols->IsColSizingEnabled());
            EXPECT_FALSE(symbols->IsRowSizingEnabled());
            EXPECT_FALSE(symbols->IsCellSelectionEnabled());
            // Row 2 stands for symbol index 1, the one read into symbolBefore, just as row 1 of
            // the colour grid stands for colour index 0.
            symbols->SetBitmapDropDownCurSel(2, 1, 5);
        }, ok);
        EXPECT_EQ(Options()->GetColour(0), ok ? 7 : 2);
        EXPECT_EQ(probeColours.m_displayProperties.GetSymbol(1), ok ? 5 : symbolBefore);
    }
}

TEST_F(BakeChartPagesTest, TheMeanSwitchReachesTheChartsOfTheRunAndItsOverlays)
{
    struct Row
    {
        bool mean;
        bool meanOnly;
        unsigned flags;
    };
    // In the first row the mean is switched off, so flags 3 become 1; in the second it is left on
    // and the flags stay 3. Mean-only is ticked in both rows but is stored only in the second.
    for (const Row& row : {Row{false, true, 1u}, Row{true, true, 3u}}) {
        SCOPED_TRACE(row.mean);
        page = nullptr;
        ShowChart(1, {}, {3, 3});
        // Cleared beforehand, so a stored 1 can only come from the page.
        Options()->SetSwitch(CBakeChartAnalysisDisplayOptions::kDisplayMeanOnly, 0);
        EXPECT_EQ(RunPage<Colours>([&](Colours& p) {
            EXPECT_TRUE(p.GetDlgItem(Colours::IDC_MEAN_ONLY)->isEnabled());
            // click() acts as a user's click and emits clicked, which setChecked() does not. It
            // toggles, so it is used only where the mean has to go from on to off.
            if (!row.mean)
                p.GetDlgItemAs<QAbstractButton>(Colours::IDC_DISPLAY_MEAN)->click();
            EXPECT_EQ(p.GetDlgItem(Colours::IDC_MEAN_ONLY)->isEnabled(), row.mean);
            // setChecked works on a disabled button as well. With the mean off the box is
            // therefore ticked while disabled, and the stored switch must still be 0 after OK.
            p.GetDlgItemAs<QAbstractButton>(Colours::IDC_MEAN_ONLY)->setChecked(row.meanOnly);
        }, true), IDOK);
        // The same lookup is made on the run and on both of its overlays, so one change on the
        // page has to reach three charts.
        EXPECT_EQ(run->FindAnalysis(11, 0, 0)->GetFlags(), row.flags);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(run->GetOverlay(i)->FindAnalysis(11, 0, 0)->GetFlags(), row.flags) << i;
        // With the mean off the mean-only setting is left as it was.
        EXPECT_EQ(Options()->GetSwitch(CBakeChartAnalysisDisplayOptions::kDisplayMeanOnly), row.mean ? 1 : 0);
    }
}

} // namespace bake_chart_pages_test
