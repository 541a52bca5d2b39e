// The overlays page of a bake chart: files added up to five cure windows in
// all, an overlay replaced in its place, the placeholder row once the last
// overlay is gone, OK writing windows and groups back, a read-only page and
// a file dialog that timed out ending the sheet.
#include "kalvix/analysisui/ui/bakechart/bake_chart_overlay_dlg.h"

#include "kalvix/analysisui/bake_chart_overlays.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_overlay_sheet.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_tolerance_dlg.h"
#include "kalvix/analysisui/ui/bc_overlay_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bake_chart_overlay_dlg_test {

// A chart whose windows are named prefix1, prefix2, ...
void SetWindows(CBakeChartAnalysisParameters& parameters, int count, const std::string& prefix)
{
    // Only the windows are replaced. The groups, which say how many windows belong to each
    // overlay, are left to the caller.
    parameters.RemoveAllCureWindows();
    for (int i = 1; i <= count; ++i) {
        CCureWindow window;
        window.SetName((prefix + std::to_string(i)).c_str());
        parameters.AddCureWindow(window);
    }
}

std::vector<std::string> Names(const CBakeChartAnalysisParameters& parameters)
{
    std::vector<std::string> names;
    for (int i = 0; i < parameters.GetCureWindowCount(); ++i)
        names.push_back(parameters.GetCureWindow(i)->GetName().str());
    return names;
}

// The first size counts the chart's own windows and each further one those of an overlay, in the
// order of the windows. Sizes of 1, 2, 2 over five windows put the second overlay at windows 3 and
// 4, counted from 0.
std::vector<int> Groups(const CBakeChartAnalysisParameters& parameters)
{
    std::vector<int> groups;
    for (int i = 0; i < parameters.GetCureWindowGroupCount(); ++i)
        groups.push_back(parameters.GetCureWindowGroupSize(i));
    return groups;
}

// Lets the overlays page load charts without a file dialog: the view's handler makes up a chart
// from nextName and nextCount. The target starts with one window of its own, which leaves room for
// four from overlays.
class BakeChartOverlayTest : public ::testing::Test
{
protected:
    BakeChartOverlayTest() : texts({{33543, "None"}})
    {
        GXInitialize();
        SetWindows(target, 1, "own");
        target.RemoveAllCureWindowGroups();
        target.AddCureWindowGroup(1);
        // Answers the page's request for a bake chart file. It returns 1 with the request's
        // parameters filled in, or 0 when nothing was loaded; a negative nextCount gives 0 as
        // well.
        view.PageHandlers().bakeChartFile = [this](int, SBakeChartFileRequest* request) {
            if (timeOut) {
                request->timedOut = 1;
                return 0;
            }
            if (request == nullptr || request->parameters == nullptr || nextCount < 0)
                return 0;
            SetWindows(*request->parameters, nextCount, "w");
            // The title of this path, without folder and extension, becomes the name of the
            // overlay's first window. That is why the tests expect "first" where the file itself
            // has "w1".
            request->parameters->SetFilePath(CString(("/charts/" + nextName + ".bke").c_str()));
            return 1;
        };
    }
    // Target, view and editable flag have to be in place before EnsureBuilt, which makes the page
    // ready for use from them.
    void Open(CBakeChartOverlayDlg& page, int editable = 1)
    {
        page.m_pTarget = &target;
        page.m_bEditable = editable;
        page.m_pView = &view;
        page.EnsureBuilt();
    }
    void Add(CBakeChartOverlayDlg& page, const std::string& name, int count)
    {
        nextName = name;
        nextCount = count;
        page.OnAdd();
    }
    // Goes through the button and not through OnRemove, so what a real click does to the focus is
    // covered too. A disabled button ignores click().
    static void clickRemove(CBakeChartOverlayDlg& page)
    {
        qobject_cast<QPushButton*>(page.GetDlgItem(CBakeChartOverlayDlg::IDC_REMOVE))->click();
    }
    static bool Enabled(CBakeChartOverlayDlg& page, int id) { return page.GetDlgItem(id)->isEnabled(); }

    CScopedStringTable texts;
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CAnalysisView view;
    CBakeChartAnalysisParameters target;
    std::string nextName;
    int nextCount = 1;
    bool timeOut = false;
};

TEST_F(BakeChartOverlayTest, FilesAreTakenUpToFiveWindowsAndAddingThenStops)
{
    CBakeChartOverlayDlg page;
    Open(page);
    EXPECT_TRUE(page.GetGrid()->IsPlaceholderShown());
    EXPECT_FALSE(Enabled(page, CBakeChartOverlayDlg::IDC_REMOVE));
    // One own window and two from this file make three in use.
    Add(page, "first", 2);
    // Three windows in use; a file of four gives its first two.
    Add(page, "second", 4);
    const CBakeChartAnalysisParameters& working = *page.GetWorkingParameters();
    // The second file had room for 5 - 3 = 2 of its four windows, so its w1, renamed to the title,
    // and its w2 are taken and the rest dropped.
    EXPECT_EQ(Names(working), (std::vector<std::string>{"own1", "first", "w2", "second", "w2"}));
    EXPECT_EQ(Groups(working), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(page.GetGrid()->GetOverlayRowCount(), 2);
    EXPECT_EQ(page.GetGrid()->GetCellCStringValue(2, 1).str(), "second");
    EXPECT_FALSE(Enabled(page, CBakeChartOverlayDlg::IDC_ADD));
    EXPECT_TRUE(Enabled(page, CBakeChartOverlayDlg::IDC_REMOVE));
    EXPECT_EQ(Names(target), std::vector<std::string>{"own1"}) << "nothing before OK";
    // Until here the page has worked on its own copy; OK carries both the windows and the group
    // sizes over, and the target needs both to know its overlays.
    page.OnOK();
    EXPECT_EQ(Names(target), Names(working));
    EXPECT_EQ(Groups(target), (std::vector<int>{1, 2, 2}));
}

TEST_F(BakeChartOverlayTest, ReplacingTheFirstOverlayKeepsTheSecondsWindowsAfterIt)
{
    CBakeChartOverlayDlg page;
    Open(page);
    Add(page, "first", 2);
    Add(page, "second", 1);
    nextName = "new";
    nextCount = 1;
    page.OnGridClicked(1, 1);   // the name cell: nothing loaded
    EXPECT_EQ(Names(*page.GetWorkingParameters()), (std::vector<std::string>{"own1", "first", "w2", "second"}));
    // Column 2 holds the Replace button. The old overlay's two windows go and the new one's single
    // window takes their place at index 1, so "second" moves from index 3 to index 2 but stays
    // behind it.
    page.OnGridClicked(1, 2);
    EXPECT_EQ(Names(*page.GetWorkingParameters()), (std::vector<std::string>{"own1", "new", "second"}));
    EXPECT_EQ(Groups(*page.GetWorkingParameters()), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 1).str(), "new");
}

TEST_F(BakeChartOverlayTest, RemovingTheOnlyOverlayBringsBackThePlaceholder)
{
    CBakeChartOverlayDlg page;
    Open(page);
    Add(page, "first", 3);
    page.GetGrid()->SetCurrentCell(1, 2);
    page.OnRemove();
    EXPECT_TRUE(page.GetGrid()->IsPlaceholderShown());
    EXPECT_FALSE(Enabled(page, CBakeChartOverlayDlg::IDC_REMOVE));
    EXPECT_TRUE(Enabled(page, CBakeChartOverlayDlg::IDC_ADD));
    EXPECT_EQ(Names(*page.GetWorkingParameters()), std::vector<std::string>{"own1"});
    // The group of the chart's own window stays; removing an overlay takes away only that
    // overlay's group.
    EXPECT_EQ(Groups(*page.GetWorkingParameters()), std::vector<int>{1});
}

TEST_F(BakeChartOverlayTest, RemoveLeavesTheCurrentCellWhereTheRemovedRowWas)
{
    CBakeChartOverlayDlg page;
    Open(page);
    Add(page, "first", 1);
    Add(page, "second", 1);
    Add(page, "third", 1);
    CBCOverlayGrid& grid = *page.GetGrid();
    // The middle one of three rows, so that a row exists both above and below the one removed.
    grid.SetCurrentCell(2, 2);
    clickRemove(page);
    ROWCOL row = 0, column = 0;
    ASSERT_TRUE(grid.GetCurrentCell(row, column));
    EXPECT_EQ(row, 2u) << "the third overlay moved up into the removed place";
    EXPECT_EQ(grid.GetCellCStringValue(2, 1).str(), "third");
    // A second Remove takes the overlay now shown there, the last row; the
    // row above it becomes current and the focus stays on the grid.
    clickRemove(page);
    // Row 2 was the last row this time, so the current cell cannot stay there and moves up to row
    // 1.
    EXPECT_EQ(Names(*page.GetWorkingParameters()), (std::vector<std::string>{"own1", "first"}));
    ASSERT_TRUE(grid.GetCurrentCell(row, column));
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(column, 2u) << "the Replace button of the row";
    clickRemove(page);
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_EQ(Names(*page.GetWorkingParameters()), std::vector<std::string>{"own1"});
}

TEST_F(BakeChartOverlayTest, AReadOnlyPageChangesNothingAndATimeOutEndsTheSheet)
{
    {
        CBakeChartOverlayDlg page;
        Open(page, 0);
        EXPECT_FALSE(Enabled(page, CBakeChartOverlayDlg::IDC_ADD));
        EXPECT_FALSE(page.GetDlgItem(CBakeChartOverlayDlg::IDC_READ_ONLY_NOTE)->isHidden());
        // The file handler would deliver a chart here, so an unchanged target shows that the
        // read-only page itself refused it.
        Add(page, "first", 1);
        page.OnOK();
        EXPECT_EQ(Names(target), std::vector<std::string>{"own1"});
    }
    CBakeChartOverlayPropertySheet sheet(CBakeChartOverlayPropertySheet::kCaptionId, nullptr, 0, TRUE);
    // The last constructor argument asks for the auto-close; the timer shows that this sheet has
    // one.
    ASSERT_NE(sheet.GetAutoCloseTimer(), nullptr);
    CBakeChartOverlayDlg page(&sheet);
    sheet.AddPage(&page);
    Open(page);
    timeOut = true;
    Add(page, "late", 1);
    // The page itself was told of the time-out by the file request and passes it on by cancelling
    // its sheet.
    EXPECT_EQ(sheet.GetEndCode(), IDCANCEL);
    EXPECT_TRUE(page.GetGrid()->IsPlaceholderShown());
}

TEST_F(BakeChartOverlayTest, HelpShowsTheTopicOfThePageOnTop)
{
    CFakeAppServices services;
    CBakeChartOverlayPropertySheet sheet(CBakeChartOverlayPropertySheet::kCaptionId, nullptr, 0, FALSE);
    CBakeChartOverlayDlg overlays(&sheet);
    CBakeChartToleranceDlg tolerances;
    sheet.AddPage(&overlays);
    sheet.AddPage(&tolerances);
    Open(overlays);
    // Both pages are added before the sheet is initialised, and the first one is then on top, so
    // the first Help click shows its topic.
    sheet.EnsureInitialised();
    auto* help = qobject_cast<QPushButton*>(kalvix::ui::FindControl(&sheet, IDHELP));
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isHidden());
    help->click();
    sheet.SetActivePage(1);
    help->click();
    EXPECT_EQ(services.helpTopics,
              (std::vector<UINT>{CBakeChartOverlayDlg::kTemplateId, CBakeChartToleranceDlg::kTemplateId}));
}

// A full chart takes no window, but the overlay still gets a group of size 0. The chart starts
// without groups, and its own five windows are given the first one.
TEST(BakeChartOverlays, AFileWithNoRoomLeftStillAddsAnEmptyOverlay)
{
    CBakeChartAnalysisParameters chart, loaded;
    SetWindows(chart, 5, "c");
    chart.RemoveAllCureWindowGroups();
    SetWindows(loaded, 2, "l");
    loaded.SetFilePath("/x/extra.file.bke");
    EXPECT_EQ(AddBakeChartOverlay(chart, loaded), 0);
    EXPECT_EQ(Groups(chart), (std::vector<int>{5, 0}));
    // Only the last extension is cut off, so a dot inside the name stays.
    EXPECT_EQ(BakeChartFileTitle(loaded.GetFilePath()).str(), "extra.file");
    // There is no overlay with this index, and the call has to leave the chart as it is.
    RemoveBakeChartOverlay(chart, 7);
    EXPECT_EQ(chart.GetCureWindowCount(), 5);
}

} // namespace bake_chart_overlay_dlg_test
