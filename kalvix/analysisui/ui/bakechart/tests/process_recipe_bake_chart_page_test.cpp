// The bake chart page of the process sheet over a recipe's bake chart and
// bake chart files on disk: overlays take at most five cure windows in all
// and leave again with exactly their windows and target points, Restore goes
// back to the page's activation, a locked file stores nothing, and a bake
// chart file edited alone is saved and read back with its overlay.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/bc_overlay_grid.h"
#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/analysisui/ui/bakechart/process_analysis_bake_chart_page.h"
#include "kalvix/analysisui/ui/bakechart/process_cure_window_page.h"
#include "kalvix/analysisui/ui/bakechart/process_recipe_bake_chart_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "platform/ui/tests/file_chooser_answers.h"

#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

namespace process_recipe_bake_chart_page_test {

namespace {

using Page = CPPageProcessRecipeBakeChartDlg;

// Windows are told apart by name alone; all of them share the same two points, 100 at the start
// and 150 after one minute.
CCureWindow NamedWindow(const std::string& name)
{
    CCureWindow window;
    window.SetName(CString(name.c_str()));
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(0), 100.0));
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(60000), 150.0));
    return window;
}

// All target points sit at 30 seconds and are recognised by their text.
CMemo Target(const std::string& text, double celsius)
{
    CMemo memo;
    memo.SetText(CString(text.c_str()));
    memo.SetPosition(CMilliseconds(30000), celsius);
    return memo;
}

// Fixture with a process file whose recipe holds one chart: one cure window, one group of size 1
// and one target point. Group 0 is the chart's own windows and each later group is one overlay, so
// the group sizes add up to the window count.
class RecipeBakeChartPageTest : public CSheetPageTest
{
protected:
    RecipeBakeChartPageTest()
    {
        auto recipe = std::make_unique<CRecipe>();
        auto* chart = new CBakeChartAnalysisParameters;
        // Windows and groups are both cleared, so that the counts in the tests start from what is
        // added here.
        chart->RemoveAllCureWindows();
        chart->RemoveAllCureWindowGroups();
        chart->AddCureWindow(NamedWindow("own"));
        // The group size has to match the number of windows just added.
        chart->AddCureWindowGroup(1);
        chart->AddTargetPointMemo(Target("own target", 120.0));
        recipe->AddAnalysisParameters(chart);
        file.SetOven(HeatedZoneOven(2).release(), 1);
        file.SetRecipe(recipe.release(), 1);
        sheet.SetProcessFile(&file);
        sheet.SetEditMode(CPSheetProcess::kModeProcessFile);
    }
    CBakeChartAnalysisParameters* Chart() const
    {
        // Looked up in the file on each call, so the checks see the chart the file holds at that
        // moment. The cast gives null if the object found is of another type.
        return dynamic_cast<CBakeChartAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(11, 0));
    }
    // A bake chart file of windows cure windows and one target point.
    CString ChartFile(const std::string& name, int windows)
    {
        // Windows are saved as "three 1" to "three 3", yet the overlay tests find "three", "three
        // 2" and "three 3": the first window ends up with the plain name, the later ones keep
        // theirs.
        CBakeChartAnalysisParameters chart;
        chart.RemoveAllCureWindows();
        chart.RemoveAllCureWindowGroups();
        for (int i = 0; i < windows; ++i)
            chart.AddCureWindow(NamedWindow(name + " " + std::to_string(i + 1)));
        // All windows of the file form one group and so arrive as one overlay.
        chart.AddCureWindowGroup(windows);
        chart.AddTargetPointMemo(Target(name + " target", 140.0 + windows));
        EXPECT_TRUE(SaveBakeChartAnalysisParameters(&chart, Path(name.c_str())));
        // The path as the save left it in the chart; it is not assumed to equal the name passed
        // in.
        return chart.GetFilePath();
    }
    // The fixture keeps the page and the caller gets a plain pointer. OnSetActive is called by
    // hand; its state is also the one that Restore goes back to.
    Page* Open()
    {
        page = std::make_unique<Page>(&sheet, FALSE);
        sheet.AddPage(page.get());
        page->resize(800, 600);
        page->OnSetActive();
        return page.get();
    }
    // Queues the answer before pressing the button. If the page does not ask for a file, the path
    // stays in the queue.
    void AddOverlay(const CString& path)
    {
        chosen.push_back(path);
        page->OnAddOverlay();
    }
    std::vector<std::string> WindowNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < Chart()->GetCureWindowCount(); ++i)
            names.emplace_back(Chart()->GetCureWindow(i)->GetName().GetString());
        return names;
    }
    std::vector<std::string> TargetTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Chart()->GetTargetPointMemoCount(); ++i)
            texts.emplace_back(Chart()->GetTargetPointMemo(i)->GetText().GetString());
        return texts;
    }
    // Sizes in chart order: {1, 3} is one own window and an overlay of three.
    std::vector<int> Groups() const
    {
        std::vector<int> sizes;
        for (int i = 0; i < Chart()->GetCureWindowGroupCount(); ++i)
            sizes.push_back(Chart()->GetCureWindowGroupSize(i));
        return sizes;
    }
    bool Enabled(int id) const { return page->GetDlgItem(id)->isEnabled(); }

    std::unique_ptr<Page> page;
    // Answers for the file dialogs, taken from the front; an empty queue means Cancel.
    std::deque<CString> chosen;
    // One entry for each file dialog: 1 for opening, 0 for saving.
    std::vector<int> prompts;
    std::vector<CString> proposals;
    // The user at the page's file dialogs: the next path chosen, or Cancel.
    kalvix::ui::test::CFileChooserAnswers chooser{[this](CString& path, bool open, const CString& proposed) {
        // Recorded before the queue is looked at, so a cancelled dialog counts as well.
        prompts.push_back(open ? 1 : 0);
        proposals.push_back(proposed);
        if (chosen.empty())
            return false;
        path = chosen.front();
        chosen.pop_front();
        return true;
    }};
};

TEST_F(RecipeBakeChartPageTest, OverlaysTakeNoMoreThanFiveCureWindowsInAll)
{
    Open();
    // One own window and three from the file make four, which leaves room for one more, so the
    // button stays enabled.
    AddOverlay(ChartFile("three", 3));
    EXPECT_EQ(Groups(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(Enabled(Page::IDC_ADD_OVERLAY));
    AddOverlay(ChartFile("second", 3));
    // Four windows and a chart of three: only its first one comes.
    EXPECT_EQ(Groups(), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(WindowNames(), (std::vector<std::string>{"own", "three", "three 2", "three 3", "second"}));
    // With 1 + 3 + 1 = 5 windows the chart is full and adding is switched off.
    EXPECT_FALSE(Enabled(Page::IDC_ADD_OVERLAY));
    EXPECT_TRUE(Enabled(Page::IDC_REMOVE_OVERLAY));
    // The grid lists overlays, not windows, and leaves out the chart's own group.
    EXPECT_EQ(page->GetOverlayGrid()->GetOverlayRowCount(), 2);
}

TEST_F(RecipeBakeChartPageTest, RemovingAnOverlayTakesOutExactlyItsWindowsAndTargets)
{
    Open();
    AddOverlay(ChartFile("first", 1));
    AddOverlay(ChartFile("middle", 2));
    AddOverlay(ChartFile("last", 1));
    // 1 + 1 + 2 + 1 is exactly five, so all three overlays came in whole. If one had been cut, the
    // checks after the removal would mean nothing.
    ASSERT_EQ(Groups(), (std::vector<int>{1, 1, 2, 1}));
    EXPECT_EQ(TargetTexts(),
              (std::vector<std::string>{"own target", "first target", "middle target", "last target"}));
    // Row 1 is the first overlay, so row 2 is the middle one. It is group 2 of the chart, because
    // group 0 holds the own windows.
    page->GetOverlayGrid()->SetCurrentCell(2, 1);
    page->OnRemoveOverlay();
    EXPECT_EQ(Groups(), (std::vector<int>{1, 1, 1}));
    // The middle overlay had two windows; both go, and the one after them moves up without being
    // touched.
    EXPECT_EQ(WindowNames(), (std::vector<std::string>{"own", "first", "last"}));
    EXPECT_EQ(TargetTexts(), (std::vector<std::string>{"own target", "first target", "last target"}));
}

TEST_F(RecipeBakeChartPageTest, ReplacingAnOverlayReplacesItsTargetsToo)
{
    Open();
    AddOverlay(ChartFile("old", 1));
    // Queued by hand, since AddOverlay would append a second overlay instead of replacing the
    // first.
    chosen.push_back(ChartFile("new", 2));
    // Row 1 is the only overlay. The new file has two windows for the old one's single window, so
    // the group has to grow from 1 to 2.
    EXPECT_EQ(page->OnOverlayButton(1, 2), 1);
    EXPECT_EQ(WindowNames(), (std::vector<std::string>{"own", "new", "new 2"}));
    EXPECT_EQ(Groups(), (std::vector<int>{1, 2}));
    EXPECT_EQ(TargetTexts(), (std::vector<std::string>{"own target", "new target"}));
}

TEST_F(RecipeBakeChartPageTest, RestoreReturnsToTheWindowsAndOverlaysOfTheActivation)
{
    Open();
    AddOverlay(ChartFile("kept", 1));
    // A second activation moves the point of return: from here on Restore means "own" together
    // with "kept".
    page->OnSetActive();
    AddOverlay(ChartFile("added", 2));
    // One overlay has been added since the activation and one that belonged to it is now removed,
    // so Restore has both to undo.
    page->GetOverlayGrid()->SetCurrentCell(1, 1);
    page->OnRemoveOverlay();
    // Confirms that the chart really changed; otherwise a Restore that did nothing would pass.
    ASSERT_EQ(WindowNames(), (std::vector<std::string>{"own", "added", "added 2"}));
    page->OnRestoreCureWindows();
    EXPECT_EQ(WindowNames(), (std::vector<std::string>{"own", "kept"}));
    EXPECT_EQ(Groups(), (std::vector<int>{1, 1}));
    EXPECT_EQ(page->GetOverlayGrid()->GetOverlayRowCount(), 1);
    std::vector<std::string> targets = TargetTexts();
    // Sorted before comparing, because the test does not fix the order in which Restore brings the
    // target points back.
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{"kept target", "own target"}));
}

TEST_F(RecipeBakeChartPageTest, ALockedProcessFileShowsTheChartButChangesNothing)
{
    // Has to be set before Open, since the page is expected to be locked from its first
    // activation.
    file.SetPassword("secret");
    Open();
    EXPECT_FALSE(page->IsEditable());
    EXPECT_TRUE(page->GetDlgItem(Page::IDC_LOCKED)->isVisibleTo(page.get()));
    for (int id : {Page::IDC_NAME, Page::IDC_LOAD, Page::IDC_RESTORE, Page::IDC_ADD_OVERLAY, Page::IDC_REMOVE_OVERLAY})
        EXPECT_FALSE(Enabled(id)) << id;
    // The lock also reaches the calculation page inside this one.
    EXPECT_FALSE(page->GetCalculationPage()->IsEditable());
    // Presses past the disabled button. ChartFile saves without a dialog, so the empty prompts
    // below show that the handler stopped before asking for a file.
    AddOverlay(ChartFile("refused", 1));
    EXPECT_TRUE(prompts.empty());
    // setText works on a disabled field too, so the page itself has to drop the new name.
    // UpdateData still reports success.
    page->GetDlgItemAs<QLineEdit>(Page::IDC_NAME)->setText("renamed");
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(WindowNames(), (std::vector<std::string>{"own"}));
}

TEST_F(RecipeBakeChartPageTest, ABakeChartFileEditedAloneIsSavedUnderANewNameWithItsOverlay)
{
    // The mode is chosen before Open so that the page activates in it.
    sheet.SetEditMode(CPSheetProcess::kModeBakeChart);
    Open();
    AddOverlay(ChartFile("overlay", 1));
    page->GetDlgItemAs<QLineEdit>(Page::IDC_NAME)->setText("oven chart");
    // The answer for the save dialog; the overlay's path has already been taken from the queue.
    chosen.push_back(Path("edited"));
    // Adding the overlay asked for a file as well, and that entry must not count as part of the
    // save.
    prompts.clear();
    page->OnSave();
    // Without a path of its own the chart asks for one, proposing its name.
    ASSERT_EQ(prompts, (std::vector<int>{0}));
    EXPECT_TRUE(std::string(proposals.back().GetString()).ends_with("oven chart")) << proposals.back().GetString();
    const CString saved = Chart()->GetFilePath();
    // "edited." begins right where the folder part ends, so the file lies directly in the test
    // folder and has an extension added to the chosen name.
    EXPECT_EQ(saved.Find("edited."), static_cast<int>(Folder().GetLength()));
    EXPECT_NE(sheet.windowTitle().toStdString().find("edited."), std::string::npos);
    CBakeChartAnalysisParameters reread;
    // Read into a new object, so the checks below see the file and not the chart in memory.
    ASSERT_TRUE(LoadBakeChartAnalysisParameters(&reread, saved, 0, 0));
    ASSERT_EQ(reread.GetCureWindowCount(), 2);
    // The name typed on the page becomes the name of the chart's first cure window.
    EXPECT_EQ(reread.GetCureWindow(0)->GetName(), CString("oven chart"));
    EXPECT_EQ(reread.GetCureWindow(1)->GetName(), CString("overlay"));
    // The overlay is still a group of its own after the round trip.
    EXPECT_EQ(reread.GetCureWindowGroupCount(), 2);
}

TEST_F(RecipeBakeChartPageTest, HelpShowsTheTopicOfTheChildPageShown)
{
    Open();
    sheet.EnsureInitialised();
    // Help is asked of the sheet, so the page has to be its active page for the topic to come from
    // it.
    ASSERT_TRUE(sheet.SetActivePage(page.get()));
    // Child 1 comes before child 0, so the second pass is sure to be a real change of the child
    // page.
    for (auto [child, topic] : {std::pair{1, 3092u}, std::pair{0, 3091u}}) {
        page->GetChildList()->SetSelectedIndex(child);
        // Called by hand after the selection is set, so the test does not depend on the list
        // sending a notification.
        page->OnChildPageSelected();
        app.helpTopics.clear();
        sheet.OnHelp();
        EXPECT_EQ(app.helpTopics, (std::vector<UINT>{topic})) << child;
    }
}

TEST_F(RecipeBakeChartPageTest, AReadOnlyCureWindowPageOffersNoMenu)
{
    for (const bool editable : {true, false}) {
        SCOPED_TRACE(editable);
        // The page stands alone over the fixture's chart, with no sheet behind it.
        CPPageProcessCureWindowDlg cure(nullptr, Chart());
        cure.EnsureInitialised();
        cure.SetEditable(editable ? TRUE : FALSE);
        // A read-only page returns no menu at all instead of one with disabled entries.
        std::unique_ptr<QMenu> menu = cure.BuildContextMenu();
        ASSERT_EQ(menu != nullptr, editable);
        if (menu) {
            EXPECT_EQ(menu->actions().size(), 2);
        }
        ASSERT_NE(cure.GetGraph(), nullptr);
        // The graph's flag is compared with 0 to get a bool that can be checked against editable.
        EXPECT_EQ(cure.GetGraph()->CureWindowsEditable != 0, editable);
        EXPECT_EQ(cure.GetGraph()->MemosEditable != 0, editable);
    }
}

} // namespace

} // namespace process_recipe_bake_chart_page_test
