#include "grid/grid.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/live/live_tools_runner.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/graph/ui/views/bake_chart_export_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/ui/live/real_time_tool_dlg.h"
#include "kalvix/logger/ui/live_measurement_windows.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/ui/prediction_select_dlg.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>

#include "kalvix/foundation/debug_trace.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The view's side-window steps as its own trace tells them: the debug
// output's lines of the view, one step each.
class CStepRecorder
{
public:
    explicit CStepRecorder(std::vector<std::string>* steps)
    {
        s_steps = steps;
        m_flags = GetDebugTraceFlags();
        SetDebugTraceFlags(m_flags | kTraceToDebugger);
        SetDebugOutputSink(&Record);
    }
    ~CStepRecorder()
    {
        SetDebugOutputSink(nullptr);
        SetDebugTraceFlags(m_flags);
        s_steps = nullptr;
    }
    CStepRecorder(const CStepRecorder&) = delete;
    CStepRecorder& operator=(const CStepRecorder&) = delete;

private:
    static void Record(const char* text)
    {
        static constexpr std::string_view kPrefix = "KalvixView: ";
        std::string_view line(text);
        if (s_steps == nullptr || line.substr(0, kPrefix.size()) != kPrefix)
            return;
        line.remove_prefix(kPrefix.size());
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        s_steps->emplace_back(line);
    }
    static inline std::vector<std::string>* s_steps = nullptr;
    int m_flags = 0;
};

namespace kalvix_view_test {

using namespace app_ui_fixture;
using Steps = std::vector<std::string>;

UINT Message(const char* name)
{
    return RegisterWindowMessage(name);
}

// Records the messages one window gets.
class PredictionEntry : public CPredictor
{
};

// A main frame made offscreen (without an application) around a document
// of a furnace installation (one without a prediction pane), with the
// view's steps recorded.
class KalvixViewTest : public ::testing::Test
{
protected:
    explicit KalvixViewTest(int family = kProductFurnace)
        : m_texts({{149, "Untitled"}, {24459, "~"}, {1001, "Save %s?"}, {653, "Probe"}, {1311, "Min"},
                   {1312, "Max"}}),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return IDNO;
          }),
          options(family), features(family)
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        features.BuildDefaults();
        doc.SetOptions(&options);
        doc.SetProductFamily(family);
        SFrameContext context;
        context.options = &options;
        context.features = &features;
        context.productFamily = family;
        frame = std::make_unique<CMainFrame>(&doc, context);
        EXPECT_EQ(frame->OnCreate(), 0);
        // Runs get the installation's analyses, one page per results set.
        doc.SetCustomizeableFeatures(&features);
        doc.CreateViewDataParameters();
        doc.BuildAnalysisCatalogue();
        view = frame->GetKalvixView();
        analysis = view->GetAnalysisView();
        doc.AddView(&hints);
        steps.clear();
    }
    ~KalvixViewTest() override
    {
        doc.RemoveView(&hints);
        frame.reset();
    }

    CVekfile* OpenRun(const std::string& name, int probes = 3)
    {
        const std::string path = WriteRunFile(folder.Path(name), probes, 40);
        EXPECT_EQ(doc.OpenVekfile(path.c_str()), 1);
        steps.clear();
        hints.Clear();
        return doc.GetVekfile();
    }
    CSimpleTrendAnalysis* AddTrend(int sets)
    {
        CSimpleTrendAnalysis* trend = doc.AddTrendAnalysis();
        for (int i = 0; i < sets; ++i)
            trend->AddParameterSet();
        return trend;
    }
    int Tabs() const { return analysis->GetTabCount(); }

    ScratchFolder folder;
    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    CGlobalOptions options;
    CCustomizeableFeatures features;
    CKalvixDoc doc;
    std::unique_ptr<CMainFrame> frame;
    CKalvixView* view = nullptr;
    CAnalysisView* analysis = nullptr;
    RecordingView hints;
    Steps steps;
    CStepRecorder recorder{&steps};
};

// --- creation

TEST(KalvixViewCreation, FailsWithoutFrameCustomisationOrDocument)
{
    CGlobalOptions options(kProductOven);
    CCustomizeableFeatures features(kProductOven);
    features.BuildDefaults();
    struct Row
    {
        const char* what;
        bool inWindow;
        bool withFeatures;
        bool withDocument;
        int result;
    };
    const Row rows[] = {
        {"no parent frame", false, true, true, -1},
        {"no customisation", true, false, true, -1},
        {"no document", true, true, false, -1},
        {"all there", true, true, true, 0},
    };
    for (const Row& row : rows) {
        CKalvixDoc doc;
        doc.SetOptions(&options);
        if (row.withFeatures)
            doc.SetCustomizeableFeatures(&features);
        QWidget window;
        auto* view = new CKalvixView(row.withDocument ? &doc : nullptr, row.inWindow ? &window : nullptr);
        std::unique_ptr<CKalvixView> owned(row.inWindow ? nullptr : view);
        EXPECT_EQ(view->OnCreate(), row.result) << row.what;
        EXPECT_EQ(view->GetAnalysisView() != nullptr, row.result == 0) << row.what;
    }
}

TEST_F(KalvixViewTest, CreationFillsTheAnalysisViewAndItsSettings)
{
    ASSERT_NE(analysis, nullptr);
    EXPECT_TRUE(analysis->IsCreated());
    EXPECT_EQ(analysis->parentWidget(), view);
    EXPECT_EQ(analysis->objectName(), QStringLiteral("AnalysisView4105"));
    const CAnalysisViewOptions& settings = *analysis->GetViewOptions();
    EXPECT_EQ(settings.m_bOptionsKnown, 1);
    EXPECT_EQ(settings.m_nVisibleTabs, 63);
    EXPECT_EQ(settings.m_bSetUpFeatureShown, features.IsFeatureShown(368));
    EXPECT_EQ(settings.m_limits[0], 200);
    EXPECT_EQ(settings.m_limits[2], 200);
    EXPECT_EQ(settings.m_switches[0], 1);
    EXPECT_EQ(settings.m_switches[1], 1);
    EXPECT_EQ(settings.m_bWaveSolderToggle, options.GetAnalysisViewWaveSolderToggle());
    EXPECT_EQ(settings.m_graphBackColour, options.GetGraphOptions().GraphBgColour);
    EXPECT_EQ(settings.m_columnTitles[0], CString("Probe"));
    EXPECT_EQ(settings.m_columnTitles[2], CString("Max"));
    // The page callbacks are registered with the analysis view's own.
    EXPECT_EQ(view->OnCreate(), 0);
    EXPECT_EQ(view->GetAnalysisView(), analysis);
}

// A main view of an oven installation, made once its customisation is as
// the test wants it.
class OvenKalvixViewTest : public ::testing::Test
{
protected:
    OvenKalvixViewTest()
    {
        features.BuildDefaults();
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
    }
    const CAnalysisViewOptions& Create()
    {
        view = new CKalvixView(&doc, &window);
        EXPECT_EQ(view->OnCreate(), 0);
        return *view->GetAnalysisView()->GetViewOptions();
    }

    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    CKalvixDoc doc;
    QWidget window;
    CKalvixView* view = nullptr;
};

// An entry of the customisation list shows its visible value; an entry the
// list does not hold stays visible.
TEST_F(OvenKalvixViewTest, CustomisationEntriesGiveTheirVisibleValues)
{
    CCustomizeableFeature* entry = features.FindAnalysisEntry(33635, true);
    ASSERT_NE(entry, nullptr);
    entry->m_bShown = 0;
    const CAnalysisViewOptions& settings = Create();
    EXPECT_EQ(settings.m_entryVisible[0], features.FindAnalysisEntry(33918, true)->m_bShown);
    EXPECT_EQ(settings.m_entryVisible[1], 0);
    EXPECT_EQ(settings.m_entryVisible[2], 1);   // 33996 is not listed for ovens
}

// Choices made on the Customise sheet reach the analysis view at once: the
// oven set-up features and the bake-chart data page follow them.
TEST_F(OvenKalvixViewTest, CustomiseSheetChoicesReachTheAnalysisView)
{
    const CAnalysisViewOptions& settings = Create();
    // As the application wires it.
    doc.GetApplicationHooks().applyFeatureChoices = [this] { view->ApplyFeatureChoices(); };
    ASSERT_EQ(settings.m_bSetUpFeatureShown, 1);
    ASSERT_NE(features.FindAnalysisEntry(33918, true), nullptr);
    ASSERT_EQ(settings.m_bBakeChartDataPage, 1);
    CScopedCommandRunner<SCustomiseRequest> sheet([](SCustomiseRequest& request) {
        request.features->SetFeatureShown(368, 0);
        request.features->FindAnalysisEntry(33918, true)->m_bShown = 0;
        return IDOK;
    });
    doc.OnCmdMsg(ID_CUSTOMISE, nullptr);
    EXPECT_EQ(settings.m_bSetUpFeatureShown, 0);
    EXPECT_EQ(settings.m_bZoneFeatures, 0);
    EXPECT_EQ(settings.m_entryVisible[0], 0);
    EXPECT_EQ(settings.m_bBakeChartDataPage, 0);
}

// --- layout

TEST_F(KalvixViewTest, TheAnalysisViewFillsTheViewWithoutAPane)
{
    frame->show();
    view->resize(320, 180);
    EXPECT_EQ(analysis->geometry(), QRect(0, 0, 320, 180));
    view->resize(200, 90);
    EXPECT_EQ(analysis->geometry(), QRect(0, 0, 200, 90));
}

// The view's own drawing (its children left out): button faces when no
// entry is current or the graph is in live mode 3 or 5, nothing otherwise.
TEST_F(KalvixViewTest, BackgroundIsFilledWithoutEntryAndInLiveModesThreeAndFive)
{
    const QColor face = kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE));
    const QColor untouched(Qt::magenta);
    ASSERT_NE(face, untouched);
    frame->show();
    auto drawn = [this]() {
        view->resize(60, 40);
        QImage image(view->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        view->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return QColor(image.pixel(30, 20));
    };
    EXPECT_EQ(drawn(), face);   // no current entry
    OpenRun("a.vek");
    struct Row
    {
        int mode;
        bool filled;
    };
    for (const Row& row : {Row{0, false}, Row{1, false}, Row{3, true}, Row{4, false}, Row{5, true}}) {
        frame->GetGraphView()->SetDisplayMode(row.mode);
        EXPECT_EQ(drawn(), row.filled ? face : untouched) << row.mode;
    }
}

// --- hints

// The first run opens at the remembered start page, only the first.
TEST_F(KalvixViewTest, TheFirstRunOpensAtTheStartPage)
{
    analysis->SetSelectedRunPage(2);
    OpenRun("a.vek");
    ASSERT_GT(Tabs(), 2);
    EXPECT_EQ(analysis->GetSelectedTab(), 2);
    // Another run opens at the tab shown before.
    analysis->ShowPage(1, 0);
    OpenRun("b.vek");
    EXPECT_EQ(analysis->GetSelectedTab(), 1);
}

TEST_F(KalvixViewTest, ARunShowsItsProbesAndResultsSetsAfterHintOne)
{
    CVekfile* run = OpenRun("a.vek", 4);
    view->OnUpdate(1, nullptr);
    EXPECT_EQ(analysis->GetVekfile(), run);
    // A page per results set, then the view-data page (and the alarms page
    // when the run raised alarms).
    EXPECT_EQ(analysis->GetPageCount(), run->GetResultsSetCount());
    EXPECT_EQ(analysis->GetViewDataPageIndex(), analysis->GetPageCount());
    EXPECT_EQ(Tabs(), analysis->GetPageCount() + 1 + (analysis->HasAlarmsPage() ? 1 : 0));
    EXPECT_EQ(analysis->GetViewDataParameters(), doc.GetViewDataParameters());
    // While the graph shows a live session's notice, a recorded run's tab
    // chosen shows its pages (the graph, told after this view, draws it); the
    // live run still waiting for its readings is not shown.
    frame->GetGraphView()->SetDisplayMode(4);
    view->OnUpdate(1, nullptr);
    EXPECT_EQ(analysis->GetVekfile(), run);
    EXPECT_GT(Tabs(), 0);
    for (int p = 0; p < run->GetProbeCount(); ++p)
        run->GetProbeResult(p)->ClearData();
    run->SetRealTime(1, false);
    view->OnUpdate(1, nullptr);
    EXPECT_EQ(analysis->GetVekfile(), nullptr);
    EXPECT_EQ(Tabs(), 0);
}

// The View Data table of the run shown is handed the main graph's profile
// chart, whose data cursor it follows.
TEST_F(KalvixViewTest, TheViewDataTableFollowsTheProfileChartOfTheMainGraph)
{
    OpenRun("a.vek");
    view->OnUpdate(1, nullptr);
    CGraphView* graph = frame->GetGraphView();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph->GetProfileChart(), nullptr);
    EXPECT_EQ(analysis->GetGraphViewChart(), graph->GetProfileChart());
    ASSERT_NE(analysis->GetViewDataPage(), nullptr);
    CViewDataGrid* table = analysis->GetViewDataPage()->GetViewDataGrid();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetGraph(), graph->GetProfileChart());
    // Shown, the table scrolls to where the chart's data cursor is dragged.
    frame->resize(800, 600);
    frame->show();
    analysis->ShowPage(analysis->GetViewDataPageIndex(), 0);
    auto* cursor = dynamic_cast<CGDraggableCursor*>(FindGraphPlugin(graph->GetProfileChart(), "CGViewDataCursor"));
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(table->isVisible());
    // What a drag on the chart ends with: the cursor's time, then its
    // observers told.
    struct SDragEnd : CGDraggableCursor
    {
        static void Of(CGDraggableCursor& dragged) { (dragged.*(&SDragEnd::NotifyObservers))(0); }
    };
    cursor->SetCursorTime(CMilliseconds(30000), FALSE, 0);
    SDragEnd::Of(*cursor);
    EXPECT_EQ(table->GetTopRow(), 30u);
    frame->hide();
}

// Which side-window steps each hint takes with a run current.
TEST_F(KalvixViewTest, HintsTakeTheirSideWindowSteps)
{
    OpenRun("a.vek");
    const CHintFlag keepProbeBar{0x100};
    const CHintFlag keepLoggerBar{0x200};
    const CHintFlag closingValue{1};
    struct Row
    {
        int hint;
        const CHintFlag* flag;
        Steps steps;
    };
    const Row rows[] = {
        {1, nullptr, {"hide pane"}},
        {4, nullptr, {"side windows", "logger tool bar", "hide pane"}},
        {5, nullptr, {"side windows", "logger tool bar", "scanner data"}},
        {9, nullptr, {"side windows", "logger tool bar"}},
        {9, &keepProbeBar, {"side windows without probe tool bar", "logger tool bar"}},
        {9, &keepLoggerBar, {"side windows"}},
        {10, nullptr, {"side windows", "logger tool bar"}},
        {25, nullptr, {}},
        {11, &closingValue, {}},
        {11, nullptr, {"hide pane", "probe tool bar", "logger tool bar", "close probe windows"}},
        {30, nullptr, {"hide pane", "probe window requests cleared", "side windows", "logger tool bar"}},
        {31, nullptr, {"hide pane", "probe window requests cleared", "side windows", "logger tool bar"}},
        {32, nullptr, {"hide pane", "probe window requests cleared", "side windows", "logger tool bar"}},
        {13, nullptr, {}},
        {21, nullptr, {}},
        {33, nullptr, {}},
        {34, nullptr, {}},
    };
    for (const Row& row : rows) {
        steps.clear();
        view->OnUpdate(row.hint, row.flag);
        EXPECT_EQ(steps, row.steps) << row.hint;
    }
}

TEST_F(KalvixViewTest, HintOneWhileHiddenStillRefreshesSideWindowsAndToolBars)
{
    OpenRun("a.vek");
    view->OnUpdate(1, nullptr);
    ASSERT_GT(Tabs(), 0);
    const int tabs = Tabs();
    view->hide();
    steps.clear();
    view->OnUpdate(1, nullptr);
    EXPECT_EQ(steps, (Steps{"side windows", "logger tool bar"}));
    view->OnUpdate(11, nullptr);   // other hints leave a hidden view alone
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(Tabs(), tabs);
}

TEST_F(KalvixViewTest, WhichHintsClearThePages)
{
    OpenRun("a.vek");
    const CHintFlag value{8};
    struct Row
    {
        int hint;
        const CHintFlag* flag;
        bool pagesKept;
    };
    const Row rows[] = {
        {11, &value, true},  // a hint value with a run keeps the pages
        {11, nullptr, false}, {10, nullptr, false}, {25, nullptr, false}, {30, nullptr, false},
        {31, nullptr, false}, {32, nullptr, false}, {13, nullptr, true},  {21, nullptr, true},
        {9, nullptr, true},   {5, nullptr, true},   {0, nullptr, true},
    };
    for (const Row& row : rows) {
        view->OnUpdate(1, nullptr);
        ASSERT_GT(Tabs(), 0);
        view->OnUpdate(row.hint, row.flag);
        EXPECT_EQ(Tabs() > 0, row.pagesKept) << row.hint;
        EXPECT_EQ(analysis->GetVekfile() != nullptr, row.pagesKept) << row.hint;
    }
}

TEST_F(KalvixViewTest, HintTwoRebuildsUnlessToldNotTo)
{
    CVekfile* run = OpenRun("a.vek");
    const CHintFlag noRebuild{0x4};
    const CHintFlag noRecalculation{0x2};
    view->OnUpdate(10, nullptr);
    view->OnUpdate(2, &noRebuild);
    EXPECT_EQ(analysis->GetVekfile(), nullptr);
    view->OnUpdate(2, &noRecalculation);
    EXPECT_EQ(analysis->GetVekfile(), run);
    EXPECT_EQ(analysis->m_bKeepViewDataPage, 0);
    // Shown already: rebuilt keeping the tab and the view-data page.
    const int last = Tabs() - 1;
    analysis->ShowPage(last, 0);
    const CViewDataAnalysisViewPage* viewData = analysis->GetViewDataPage();
    view->OnUpdate(2, nullptr);
    EXPECT_EQ(analysis->GetSelectedTab(), last);
    EXPECT_EQ(analysis->GetViewDataPage(), viewData);
}

// Hint 33 (a live run's properties changed): the run shown again, keeping
// the page when it is shown already; without a run, a trend stays as it is.
TEST_F(KalvixViewTest, HintThirtyThreeShowsTheRunKeepingItsPage)
{
    CVekfile* run = OpenRun("a.vek");
    view->OnUpdate(10, nullptr);
    view->OnUpdate(33, nullptr);
    EXPECT_EQ(analysis->GetVekfile(), run);
    ASSERT_GT(Tabs(), 1);
    const int last = Tabs() - 1;
    analysis->ShowPage(last, 0);
    view->OnUpdate(33, nullptr);
    EXPECT_EQ(analysis->GetSelectedTab(), last);
    EXPECT_EQ(analysis->m_bRefreshInPlace, 0);
    AddTrend(1);
    view->OnUpdate(33, nullptr);
    EXPECT_EQ(analysis->GetTrendAnalysis(), nullptr);
}

TEST_F(KalvixViewTest, HintFourPutsTheTimeMarksBackToZero)
{
    CVekfile* run = OpenRun("a.vek");
    run->SetCursorTime(CMilliseconds(5000), 3);
    view->OnUpdate(4, nullptr);
    EXPECT_EQ(run->GetCursorTime().GetMilliseconds(), 0);
    EXPECT_EQ(run->GetCursorValue(), 3);
    EXPECT_EQ(analysis->GetVekfile(), run);
}

TEST_F(KalvixViewTest, HintFiveCopiesTheOptionsAgainWithOrWithoutARun)
{
    options.SetShowKilnPushes(0);
    options.SetHighlightAlarmTabs(1);
    view->OnUpdate(5, nullptr);
    EXPECT_EQ(steps, Steps{"scanner data"});
    EXPECT_EQ(analysis->GetViewOptions()->m_bShowKilnPushes, 0);
    EXPECT_EQ(analysis->GetViewOptions()->m_bHighlightAlarmTabs, 1);
    OpenRun("a.vek");
    const CHintFlag full{0x400};
    view->OnUpdate(18, &full);
    EXPECT_EQ(steps, (Steps{"side windows", "logger tool bar", "scanner data"}));
}

TEST_F(KalvixViewTest, ATrendShowsOnHintOneOnlyAndOtherHintsChangeNothing)
{
    CSimpleTrendAnalysis* trend = AddTrend(2);
    for (int hint : {4, 2, 9, 33, 0, 34}) {
        view->OnUpdate(hint, nullptr);
        EXPECT_EQ(analysis->GetTrendAnalysis(), nullptr) << hint;
        EXPECT_EQ(Tabs(), 0) << hint;
    }
    steps.clear();
    view->OnUpdate(1, nullptr);
    EXPECT_EQ(analysis->GetTrendAnalysis(), trend);
    // One page per trended analysis, then the summary.
    EXPECT_EQ(Tabs(), 3);
    EXPECT_TRUE(analysis->GetPage(2)->IsSummaryPage());
    EXPECT_EQ(steps, (Steps{"hide pane", "side windows", "logger tool bar"}));
}

// Hint 23 opens the current page's settings, 28 its probe labels: the page
// hears its settings or probe-labels button; 21 refreshes the view-data page.
TEST_F(KalvixViewTest, SettingsAndProbeLabelHintsReachTheCurrentPage)
{
    // No run, no trend: nothing to hear them.
    view->OnUpdate(23, nullptr);
    view->OnUpdate(21, nullptr);
    OpenRun("a.vek");
    view->OnUpdate(1, nullptr);
    ASSERT_GT(analysis->GetPageCount(), 0);
    analysis->ShowPage(0, 0);
    std::vector<std::pair<int, int>> pressed;
    kalvix::ui::OnWindowMessage(analysis->GetPage(0), kPageButtonMessage, [&pressed](CWindowMessageEvent& event) {
        if (const PageButtonPair* pair = GetPageButtonPair(reinterpret_cast<CEnhancedButton*>(event.m_lParam)))
            pressed.push_back(*pair);
        return LRESULT(1);
    });
    view->OnUpdate(23, nullptr);
    view->OnUpdate(28, nullptr);
    view->OnUpdate(21, nullptr);
    EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{-1, -1}, {-99, -99}}));
}

// --- registered messages

TEST_F(KalvixViewTest, RegisteredMessagesReachTheDocument)
{
    const std::string a = WriteRunFile(folder.Path("a.vek"));
    ASSERT_EQ(doc.OpenVekfile(a.c_str()), 1);
    view->OnUpdate(1, nullptr);
    int cureTolerance = 0;
    // The message starts the bake-chart tolerance-curve wizard for the run.
    CScopedCommandRunner<SBakeChartToleranceWizardRequest> wizard(
        [&cureTolerance](SBakeChartToleranceWizardRequest& request) {
            cureTolerance += request.run != nullptr;
            return IDOK;
        });
    struct Row
    {
        const char* name;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        std::vector<int> hints;
        bool modified;
    };
    const Row rows[] = {
        {"Analysis View: Tab Clicked", 0, 0, 1, {34}, false},
        {"Analysis View: Options Changed", 1, 0, 1, {9}, false},   // mode 1: no modified mark
        {"Prediction: Recipe Selected", 1, 2, 0, {}, false},         // no predictor
        {"Analysis View: Edit Probe Labels", 0, 0, 1, {9}, true},
        {"Analysis View: Edit Graph Plugins", 0, 0, 1, {}, true},
        {"Analysis View: New Cure Tolerance", 0, 0, 1, {}, false},
        {"Analysis View: Overlay Vekfile Selected", 0, 0, 1, {36}, false},
        {"Analysis View: Show Area Options dlg", 0, 1, 1, {}, false},
        {"Analysis View: Show Area Options dlg", 0, 0, 1, {}, false},
        {"Analysis View: Show Reflow Marquon Options dlg", 0, 0, 1, {}, false},
        {"Analysis View: Show Solar Uniformity Options dlg", 0, 1, 1, {}, false},
        {"Analysis View: Edit Furnace Set Points", 0, 1, 1, {}, false},
        {"Analysis View: SPC Remove File", 0, 0, 0, {}, false},     // no trend analysis
        {"KalvixDoc: Update RealTime Tool dlg", 0, 0, 0, {}, false},
    };
    for (const Row& row : rows) {
        hints.Clear();
        doc.UpdateEntryTitle(FALSE, 0);
        EXPECT_EQ(SendMessage(view, Message(row.name), row.wParam, row.lParam), row.result) << row.name;
        EXPECT_EQ(hints.hints, row.hints) << row.name;
        EXPECT_EQ(doc.IsEntryModified(0), row.modified) << row.name;
    }
    EXPECT_EQ(cureTolerance, 1);
    // A tab click on a page stores its results set; the hint carries 8192 for
    // a run.
    hints.Clear();
    EXPECT_EQ(SendMessage(view, Message("Analysis View: Tab Clicked"), 0, 0), 1);
    EXPECT_EQ(doc.GetSelectedResultsSet(), analysis->GetPage(0)->GetResultsSetIndex());
    EXPECT_EQ(hints.flags, std::vector<unsigned>{8192});
}

TEST(KalvixViewMessages, NothingIsHandledWithoutADocument)
{
    CKalvixView view(nullptr);
    for (const char* name : {"Analysis View: Tab Clicked", "Analysis View: Options Changed",
                             "Analysis View: Edit Probe Labels", "Analysis View: New Cure Tolerance"})
        EXPECT_EQ(SendMessage(&view, Message(name), 0, 0), 0) << name;
}

TEST_F(KalvixViewTest, TabClickOnTheDataPageStoresNoPage)
{
    OpenRun("a.vek");
    view->OnUpdate(1, nullptr);
    doc.SetSelectedResultsSet(5);
    const int viewData = analysis->GetViewDataPageIndex();
    EXPECT_EQ(SendMessage(view, Message("Analysis View: Tab Clicked"), static_cast<WPARAM>(viewData), 0), 1);
    EXPECT_EQ(doc.GetSelectedResultsSet(), -1);
}

TEST_F(KalvixViewTest, TabClickOnATrendSelectsItsParameterSet)
{
    CSimpleTrendAnalysis* trend = AddTrend(3);
    view->OnUpdate(1, nullptr);
    // Tab 0 is the trend's first analysis, selected already: nothing
    // changes. Tab 1 selects the second; the summary (tab 3) selects none.
    EXPECT_EQ(SendMessage(view, Message("Analysis View: Tab Clicked"), 0, 0), 1);
    EXPECT_EQ(trend->GetSelectedParameters(), 0);
    EXPECT_EQ(hints.Count(34), 0);
    EXPECT_EQ(SendMessage(view, Message("Analysis View: Tab Clicked"), 1, 0), 1);
    EXPECT_EQ(trend->GetSelectedParameters(), 1);
    EXPECT_EQ(doc.GetSelectedResultsSet(), 1);
    EXPECT_EQ(hints.hints, std::vector<int>{34});
    EXPECT_EQ(hints.flags, std::vector<unsigned>{0});
    EXPECT_EQ(SendMessage(view, Message("Analysis View: Tab Clicked"), 3, 0), 1);
    EXPECT_EQ(trend->GetSelectedParameters(), 1);
    EXPECT_EQ(hints.hints.size(), 1u);
}

TEST_F(KalvixViewTest, RecipeSelectedGoesToThePredictionWithAPredictor)
{
    std::vector<std::pair<WPARAM, LPARAM>> asked;
    doc.m_predictWithSelectedRecipe = [&asked](WPARAM w, int, int, LPARAM l) {
        asked.emplace_back(w, l);
        return 7;
    };
    EXPECT_EQ(SendMessage(view, Message("Prediction: Recipe Selected"), 3, 4), 0);
    doc.AppendEntry("", new PredictionEntry);
    EXPECT_EQ(SendMessage(view, Message("Prediction: Recipe Selected"), 3, 4), 7);
    EXPECT_EQ(asked, (std::vector<std::pair<WPARAM, LPARAM>>{{3, 4}}));
}

TEST_F(KalvixViewTest, RemovingATrendFileKeepsTheLastOne)
{
    CSimpleTrendAnalysis* trend = AddTrend(1);
    ASSERT_TRUE(trend->AddFile(folder.Path("a.vek").c_str()));
    ASSERT_TRUE(trend->AddFile(folder.Path("b.vek").c_str()));
    frame->AddRunTab("trend", "", TRUE, FALSE, -1);
    const UINT remove = Message("Analysis View: SPC Remove File");
    EXPECT_EQ(SendMessage(view, remove, 0, 0), 0);
    EXPECT_EQ(trend->GetFileCount(), 1);
    EXPECT_EQ(hints.Count(9), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(SendMessage(view, remove, 0, 0), 0);
    EXPECT_EQ(trend->GetFileCount(), 1);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(KalvixViewTest, BakeChartExportRunsOnlyWithARunAndOnConfirmation)
{
    std::vector<QWidget*> exported;
    view->m_copyBakeChart = [&exported](QWidget* chart) { exported.push_back(chart); };
    QWidget chart;
    int answer = IDOK;
    kalvix::ui::CScopedModalLoopHandler dialog([&answer](QDialog& shown) {
        EXPECT_EQ(static_cast<CDialog&>(shown).GetTemplateId(), 3094u);
        static_cast<CBakeChartExportDlg&>(shown).m_kind = CBakeChartExportDlg::kPicture;
        return answer;
    });
    const UINT copy = BakeChartCopyMessage();
    const WPARAM token = RegisterBakeChartGraph(&chart);
    EXPECT_EQ(SendMessage(view, copy, token, 0), 1);   // no run: no dialog
    EXPECT_TRUE(exported.empty());
    OpenRun("a.vek");
    answer = IDCANCEL;
    EXPECT_EQ(SendMessage(view, copy, token, 0), 1);
    EXPECT_TRUE(exported.empty());
    answer = IDOK;
    EXPECT_EQ(SendMessage(view, copy, token, 0), 1);
    EXPECT_EQ(exported, std::vector<QWidget*>{&chart});
}

// The one-logger real-time tool, once made, rebuilds its lines at its next
// paint when a live session asks; outside a session nothing is asked.
TEST_F(KalvixViewTest, TheRealTimeToolIsRefreshedOnlyInALiveSession)
{
    RegisterLiveToolsRunner(frame.get(), [this] { return &doc; });
    const UINT message = Message("KalvixDoc: Update RealTime Tool dlg");
    doc.SetRealTimeSession(true);
    EXPECT_EQ(SendMessage(view, message, 0, 0), 0) << "no tool made yet: nothing to refresh";
    EXPECT_FALSE(doc.RefreshRealTimeToolWindow());

    SLiveToolsRequest make;
    make.action = SLiveToolsRequest::kRebuild;
    make.radioTool = false;
    ASSERT_EQ(CCommandRunners::Run(make).value_or(0), 1);
    auto* tool = dynamic_cast<CRealTimeToolDlg*>(GetLiveRealTimeTool(false));
    ASSERT_NE(tool, nullptr);
    ASSERT_FALSE(tool->IsLoggerListRebuildPending());
    doc.SetRealTimeSession(false);
    EXPECT_EQ(SendMessage(view, message, 0, 0), 0);
    EXPECT_FALSE(tool->IsLoggerListRebuildPending()) << "outside a live session";
    doc.SetRealTimeSession(true);
    EXPECT_EQ(SendMessage(view, message, 0, 0), 0);
    EXPECT_TRUE(tool->IsLoggerListRebuildPending());
    doc.SetRealTimeSession(false);
    UnregisterLiveToolsRunner();
}

// --- the analysis view's options

TEST_F(KalvixViewTest, OptionsAreCopiedIntoTheAnalysisViewSettings)
{
    options.SetValidResultColor(0x112233);
    options.SetAlarmResultColor(0x445566);
    options.SetWarningColor(0x778899);
    options.SetGridFontFlag(1);
    options.SetGridFontHeight(13);
    options.SetProductImageWidth(321);
    options.SetAnalysisViewWaveSolderGraphHeight(222);
    options.SetBrenholdExport(1);
    options.GetGraphOptions().PaletteTopValue3D = 250.0;
    CAnalysisViewOptions settings;
    view->SyncAnalysisViewOptions(settings);
    EXPECT_EQ(settings.m_resultColours[0], 0x112233u);
    EXPECT_EQ(settings.m_resultColours[1], 0x445566u);
    EXPECT_EQ(settings.m_resultColours[2], 0x778899u);
    EXPECT_EQ(settings.m_bGridFont, 1);
    EXPECT_EQ(settings.m_nGridFontHeight, 13);
    EXPECT_EQ(settings.m_nProductImageWidth, 321);
    EXPECT_EQ(settings.m_nWaveSolderGraphHeight, 222);
    EXPECT_EQ(settings.m_bExport, 1);
    EXPECT_EQ(settings.m_rangeTop, 250.0);
    EXPECT_EQ(settings.m_probeColours[1], options.GetGraphOptions().GetProbeColour(1));
    EXPECT_EQ(settings.m_bReflow, 0);
    // The grid font flag cleared leaves the height as it was.
    options.SetGridFontFlag(0);
    options.SetGridFontHeight(20);
    view->SyncAnalysisViewOptions(settings);
    EXPECT_EQ(settings.m_bGridFont, 0);
    EXPECT_EQ(settings.m_nGridFontHeight, 13);
}

TEST_F(KalvixViewTest, AnOptionsPasswordLocksUntilItIsEntered)
{
    CAnalysisViewOptions settings;
    view->SyncAnalysisViewOptions(settings);
    EXPECT_EQ(settings.m_bUnlocked, 1);
    options.SetPassword("secret");
    view->SyncAnalysisViewOptions(settings);
    EXPECT_EQ(settings.m_bUnlocked, 0);
    options.SetPasswordEntered(1);
    view->SyncAnalysisViewOptions(settings);
    EXPECT_EQ(settings.m_bUnlocked, 1);
}

// The product image and probe labels only for the kinds with products.
TEST(KalvixViewOptions, ProductImageAndLabelsByProductKind)
{
    struct Row
    {
        int family;
        int shown;
        int reflow;
    };
    const Row rows[] = {{kProductOven, 1, 0},    {kProductReflow, 1, 1}, {kProductKiln, 1, 0},
                        {kProductFurnace, 1, 0}, {kProductFood, 1, 0},   {kProductSolar, 1, 0},
                        {kProductAmbrel, 0, 0}};
    for (const Row& row : rows) {
        CGlobalOptions options(row.family);
        options.SetShowProductImageInAnalysisView(1);
        options.SetShowProbeLabelsInAnalysisView(1);
        CKalvixDoc doc;
        doc.SetOptions(&options);
        doc.SetProductFamily(row.family);
        CKalvixView view(&doc);
        CAnalysisViewOptions settings;
        view.SyncAnalysisViewOptions(settings);
        EXPECT_EQ(settings.m_bShowProductImage, row.shown) << row.family;
        EXPECT_EQ(settings.m_bShowProbeLabels, row.shown) << row.family;
        EXPECT_EQ(settings.m_bReflow, row.reflow) << row.family;
    }
}

TEST_F(KalvixViewTest, AnOptionsChangeMarksRecalculatesAndTellsTheViews)
{
    OpenRun("a.vek");
    struct Row
    {
        int mode;
        BOOL recalculate;
        DWORD bits;
        bool modified;
    };
    const Row rows[] = {
        {0, TRUE, 0x300, true},
        {1, TRUE, 0, false},   // mode 1 leaves the mark
        {2, FALSE, 0x200, false},
    };
    for (const Row& row : rows) {
        hints.Clear();
        doc.UpdateEntryTitle(FALSE, 0);
        view->ApplyAnalysisOptionsChange(row.mode, row.recalculate, row.bits);
        EXPECT_EQ(hints.hints, std::vector<int>{9}) << row.mode;
        EXPECT_EQ(hints.flags, std::vector<unsigned>{row.bits}) << row.mode;
        EXPECT_EQ(doc.IsEntryModified(0), row.modified) << row.mode;
    }
    // Result colours changed in the analysis view go back into the options.
    analysis->GetViewOptions()->m_resultColours[1] = 0x0A0B0C;
    view->ApplyAnalysisOptionsChange(1, FALSE, 0);
    EXPECT_EQ(options.GetAlarmResultColor(), 0x0A0B0Cu);
}

TEST_F(KalvixViewTest, FirstResultsOfARunAddTheirHintBit)
{
    CVekfile* run = OpenRun("a.vek");
    run->DeleteResultsSets();
    options.GetGraphOptions().UseOvenSettingsForFullZoom = 1;
    features.SetFeatureShown(368, 1);
    doc.SetCustomizeableFeatures(&features);
    ASSERT_NE(doc.GetCalculationOption(), 0);
    view->ApplyAnalysisOptionsChange(2, TRUE, 0x200);
    EXPECT_EQ(hints.flags, std::vector<unsigned>{0x220});
}

// --- what an options change asks of the run's set-up

// A prediction entry whose current result is the given run, with result
// recipes of no analyses.
class PredictionWithRun : public CPredictor
{
public:
    PredictionWithRun(CVekfile* run, int predictions)
    {
        m_predictedRun = run;
        for (int i = 0; i < predictions; ++i)
            AddRecipe(new CRecipe, FALSE);
    }
};

// A run whose process file holds the recipe (owned by the run).
CVekfile* RunWithRecipe(CRecipe* recipe)
{
    CVekfile* run = MakeRun(3, 20).release();
    auto* file = new CProcessFile;
    file->SetRecipe(recipe, 1);
    run->SetProcessFile(file);
    return run;
}

// A reflow recipe at 217 degrees whose slope parameters have no threshold.
CReflowRecipe* ReflowRecipeWithSlope()
{
    auto* recipe = new CReflowRecipe;
    recipe->SetReflowTemperature(CDegreesC(217.0, kUnitCelsius));
    auto* slope = new CSlopeAnalysisParameters;
    slope->SetThresholdTemperature(0.0);
    recipe->AddAnalysisParameters(slope);
    recipe->AddAnalysisParameters(new CTimeAtMeasurementAnalysisParameters);
    return recipe;
}

double SlopeThreshold(const CRecipe* recipe)
{
    return dynamic_cast<const CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0))
        ->GetThresholdTemperature();
}

class KalvixViewReflowTest : public KalvixViewTest
{
protected:
    KalvixViewReflowTest() : KalvixViewTest(kProductReflow) {}
    void MakeCurrent(CObject* entry)
    {
        doc.AppendEntry("", entry);
        frame->AddRunTab("entry", "", TRUE, FALSE, -1);
        ASSERT_TRUE(doc.SetCurrentEntry(doc.GetEntryCount() - 1));
    }
};

// With the prediction pane on screen, a recalculating change gives every
// prediction the analyses of the predicted run's recipe, and a reflow
// recipe's slope windows and reflow temperature reach the run's slope
// analyses; a hidden pane or a change without recalculation leaves the
// predictions alone.
TEST_F(KalvixViewReflowTest, PredictionsTakeTheAnalysesOfThePredictedRun)
{
    frame->show();
    struct Row
    {
        const char* what;
        bool reflow;
        bool paneShown;
        BOOL recalculate;
        int predictionAnalyses;
        double threshold;
    };
    const Row rows[] = {
        {"reflow recipe, pane shown", true, true, TRUE, 2, 217.0},
        {"plain recipe, pane shown", false, true, TRUE, 2, 0.0},
        {"pane hidden", true, false, TRUE, 0, 0.0},
        {"no recalculation", true, true, FALSE, 0, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CRecipe* recipe = row.reflow ? ReflowRecipeWithSlope() : new CRecipe;
        if (!row.reflow) {
            recipe->AddAnalysisParameters(new CSlopeAnalysisParameters);
            recipe->AddAnalysisParameters(new CTimeAtMeasurementAnalysisParameters);
        }
        auto* prediction = new PredictionWithRun(RunWithRecipe(recipe), 2);
        MakeCurrent(prediction);
        ASSERT_EQ(doc.GetVekfile(), prediction->GetPredictedRun());
        if (row.paneShown)
            view->ShowPredictionPane(QRect(0, 0, view->GetPredictionPaneWidth(), 100));
        else
            view->HidePredictionPane();
        ASSERT_EQ(view->IsPredictionPaneVisible(), row.paneShown);
        view->ApplyAnalysisOptionsChange(0, row.recalculate, 0);
        for (int i = 0; i < prediction->GetRecipeCount(); ++i) {
            EXPECT_EQ(prediction->GetRecipe(i)->GetAnalysisParametersCount(), row.predictionAnalyses);
            if (row.predictionAnalyses > 0) {
                EXPECT_NE(prediction->GetRecipe(i)->GetAnalysisParameters(0), recipe->GetAnalysisParameters(0));
            }
        }
        EXPECT_EQ(SlopeThreshold(recipe), row.threshold);
        doc.CloseEntry(doc.GetCurrentIndex(), TRUE, FALSE);
    }
}

// In a solar installation the solar recipe's nested slope settings follow
// its slope parameters at a recalculating change; other installations and
// changes without recalculation leave them.
TEST_F(KalvixViewTest, SolarRecipesTakeTheirSlopeWindowsAtAnOptionsChange)
{
    struct Row
    {
        int family;
        BOOL recalculate;
        long long nested;
    };
    for (const Row row : {Row{kProductSolar, TRUE, 3000}, Row{kProductSolar, FALSE, 50}, Row{kProductOven, TRUE, 50}}) {
        SCOPED_TRACE(::testing::Message() << "family " << row.family << ", recalculate " << row.recalculate);
        doc.SetProductFamily(row.family);
        auto* recipe = new CSolarRecipe;
        auto* slope = new CSlopeAnalysisParameters;
        slope->SetSlopePeriod(CMilliseconds(3000LL));
        slope->SetNegativeSlopePeriod(CMilliseconds(3000LL));
        recipe->AddAnalysisParameters(slope);
        auto* solar = new CSolarAnalysisParameters;
        solar->GetSlopeParameters().SetSlopePeriod(CMilliseconds(50LL));
        recipe->AddAnalysisParameters(solar);
        doc.AppendEntry("", RunWithRecipe(recipe));
        frame->AddRunTab("entry", "", TRUE, FALSE, -1);
        ASSERT_TRUE(doc.SetCurrentEntry(doc.GetEntryCount() - 1));
        view->ApplyAnalysisOptionsChange(0, row.recalculate, 0);
        EXPECT_EQ(solar->GetSlopeParameters().GetSlopePeriod().GetMilliseconds(), row.nested);
    }
}

// A recalculating change copies the approach settings of the recipe's
// furnace survey into the options' overshoot settings (the band in degrees
// Celsius); without survey parameters or recalculation they stay.
TEST_F(KalvixViewTest, FurnaceSurveyApproachSettingsReachTheOvershootOptions)
{
    struct Row
    {
        const char* what;
        bool survey;
        BOOL recalculate;
        int extrapolate;
        double subtract;
        int display;
    };
    const Row rows[] = {
        {"survey, recalculated", true, TRUE, 0, 40.0, 1},
        {"survey, not recalculated", true, FALSE, 1, 30.0, 0},
        {"no survey", false, TRUE, 1, 30.0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        options.SetExtrapolateMeasuredValuesForOvershootCheck(1);
        options.SetTemperatureToSubtract(30.0);
        options.SetDisplayDataUsedForOvershootCheck(0);
        auto* recipe = new CRecipe;
        if (row.survey) {
            auto* survey = new CFurnaceSurveyAnalysisParameters;
            survey->m_nApproachBandMode = 0;
            survey->SetApproachBand(CDegreesC(40.0, kUnitCelsius));
            survey->m_nShowApproachStart = 1;
            recipe->AddAnalysisParameters(survey);
        }
        doc.AppendEntry("", RunWithRecipe(recipe));
        frame->AddRunTab("entry", "", TRUE, FALSE, -1);
        ASSERT_TRUE(doc.SetCurrentEntry(doc.GetEntryCount() - 1));
        view->ApplyAnalysisOptionsChange(0, row.recalculate, 0);
        EXPECT_EQ(options.GetExtrapolateMeasuredValuesForOvershootCheck(), row.extrapolate);
        EXPECT_DOUBLE_EQ(options.GetTemperatureToSubtract(), row.subtract);
        EXPECT_EQ(options.GetDisplayDataUsedForOvershootCheck(), row.display);
    }
}

// Hint 1 gives a live run to the live-measurements window while live
// loggers show on tabs of their own; hint 9 refreshes the window for the run
// it shows, and empties it once that run was closed.
TEST_F(KalvixViewTest, LiveMeasurementsFollowTheRunOnHintsOneAndNine)
{
    auto* live = new CLiveMeasurementsDlg;
    ASSERT_TRUE(live->Create());
    doc.SetLiveMeasurementsWindow(live);
    struct Row
    {
        bool liveRun;
        int separateTabs;
        bool given;
    };
    for (const Row row : {Row{true, 1, true}, Row{false, 1, false}, Row{true, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << "live " << row.liveRun << ", tabs " << row.separateTabs);
        live->Reset();
        CVekfile* run = OpenRun("a.vek", 4);
        run->SetRealTime(row.liveRun ? 1 : 0, false);
        options.SetShowMultipleLoggersOnSeparateTabs(row.separateTabs);
        view->OnUpdate(1, nullptr);
        EXPECT_EQ(live->GetShownRun(), row.given ? run : nullptr);
        EXPECT_EQ(live->GetCellCount(), row.given ? 4 : 0);
    }

    // Hint 9: the new reading of the shown run reaches its cell.
    CVekfile* run = doc.GetVekfile();
    live->Rebuild(run, FALSE);
    const double readings[] = {20.0, 30.0, 41.5};
    run->GetProbeResult(0)->SetData(readings, 3, CMilliseconds(1000LL), 0);
    steps.clear();
    view->OnUpdate(9, nullptr);
    EXPECT_EQ(steps, (Steps{"side windows", "logger tool bar", "live measurements"}));
    EXPECT_EQ(live->GetCellText(0), QStringLiteral("1\n41.5"));

    // The run closed: the window lets go of it without reading it.
    ASSERT_EQ(doc.CloseEntry(doc.GetCurrentIndex(), TRUE, FALSE), 1);
    view->OnUpdate(9, nullptr);
    EXPECT_FALSE(live->ShowsRun());
    EXPECT_EQ(live->GetCellCount(), 0);
}

// A live run the live measurements show while another run's tab is current,
// closed by the program (its logger stopped having sent nothing, a download
// given up): the window lets go of it with the close, before any hint, so a
// status of its logger that comes after reads nothing of the run; a run
// closed beside it leaves the window on its run.
TEST_F(KalvixViewTest, TheLiveMeasurementsLetGoOfARunClosedBehindThem)
{
    auto* live = new CLiveMeasurementsDlg;
    ASSERT_TRUE(live->Create());
    doc.SetLiveMeasurementsWindow(live);
    CUnitsFormatter units;
    live->SetUnitsFormatter(&units);
    CVekfile* shown = OpenRun("live.vek", 3);
    shown->SetRealTime(1, false);
    shown->SetLoggerNumber(7);
    live->Rebuild(shown, FALSE);
    ASSERT_EQ(live->GetShownRun(), shown);
    CVekfile* beside = OpenRun("beside.vek", 2);
    OpenRun("current.vek", 2);

    doc.UpdateEntryTitle(FALSE, doc.EntryIndexOf(beside));
    ASSERT_EQ(doc.CloseEntry(doc.EntryIndexOf(beside), TRUE, FALSE), 1);
    EXPECT_EQ(live->GetShownRun(), shown);
    EXPECT_EQ(live->GetCellCount(), 3);

    doc.UpdateEntryTitle(FALSE, doc.EntryIndexOf(shown));
    ASSERT_EQ(doc.CloseEntry(doc.EntryIndexOf(shown), TRUE, FALSE), 1);
    EXPECT_FALSE(live->ShowsRun());
    EXPECT_EQ(live->GetCellCount(), 0);
    CTelemetryStatus status(CDegreesC(31.0, kUnitCelsius));
    status.SetTransmitter(7);
    live->UpdateInternalTemperature(status);
    EXPECT_TRUE(live->GetInternalTemperatureWindow()->m_strText.IsEmpty());
}

// Hints 5 and 18 bring the shown prediction pane's list up to date with the
// predictions, with or without a full re-layout.
TEST_F(KalvixViewReflowTest, OptionsHintsUpdateThePredictionPane)
{
    frame->show();
    auto* prediction = new PredictionWithRun(RunWithRecipe(new CReflowRecipe), 2);
    MakeCurrent(prediction);
    view->OnUpdate(1, nullptr);
    CPredictionSelectDlg* pane = view->GetPredictionPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(view->IsPredictionPaneVisible());
    EXPECT_EQ(pane->GetListCount(), 2);
    const CHintFlag full{0x400};
    struct Row
    {
        int hint;
        const CHintFlag* flag;
    };
    int predictions = 2;
    for (const Row row : {Row{5, nullptr}, Row{18, nullptr}, Row{5, &full}}) {
        SCOPED_TRACE(::testing::Message() << "hint " << row.hint << (row.flag != nullptr ? ", full" : ""));
        prediction->AddRecipe(new CRecipe, FALSE);
        ++predictions;
        steps.clear();
        view->OnUpdate(row.hint, row.flag);
        ASSERT_NE(view->GetPredictionPane(), nullptr);
        EXPECT_EQ(view->GetPredictionPane()->GetListCount(), predictions);
        EXPECT_NE(std::find(steps.begin(), steps.end(), "pane updated"), steps.end());
    }
    // Not the prediction's entry: the pane is not asked.
    doc.AppendEntry("", RunWithRecipe(new CRecipe));
    frame->AddRunTab("run", "", TRUE, FALSE, -1);
    ASSERT_TRUE(doc.SetCurrentEntry(doc.GetEntryCount() - 1));
    steps.clear();
    view->OnUpdate(5, nullptr);
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "pane updated"), steps.end());
}

// --- a user's session on the build's sample run

class KalvixViewOvenTest : public KalvixViewTest
{
protected:
    KalvixViewOvenTest() : KalvixViewTest(kProductOven) {}
    // The build's sample run copied to the test's folder and opened in a
    // shown window; its path.
    std::string OpenSample()
    {
        const std::filesystem::path sample =
            std::filesystem::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Run.vek";
        EXPECT_TRUE(std::filesystem::exists(sample));
        const std::string path = folder.Path("Sample Oven Run.vek");
        std::filesystem::copy_file(sample, path);
        frame->resize(900, 700);
        frame->show();
        EXPECT_EQ(doc.OpenVekfile(path.c_str()), 1);
        QCoreApplication::processEvents();
        return path;
    }
};

// The sample opened in a shown window: every result tab can be chosen and
// the document follows the tab shown; resizing keeps the analysis view over
// the whole view; closing the window puts the analysis view away, and the
// document's later hints find the view without one.
TEST_F(KalvixViewOvenTest, ASessionOnTheSampleRun)
{
    OpenSample();
    ASSERT_EQ(analysis->GetVekfile(), doc.GetVekfile());
    ASSERT_GT(Tabs(), 2);
    EXPECT_EQ(analysis->geometry(), view->rect());

    for (int i = analysis->GetPageCount() - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        CVantrelTabControl* strip = analysis->GetTabStrip();
        strip->SelectTab(i);
        SendMessage(analysis, RegisterWindowMessage(kTabControlClickedMessage), 0, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(analysis->GetSelectedTab(), i);
        EXPECT_TRUE(analysis->GetPage(i)->isVisible());
        EXPECT_EQ(doc.GetSelectedResultsSet(), analysis->GetPage(i)->GetResultsSetIndex());
    }

    for (const QSize size : {QSize(420, 320), QSize(1200, 900), QSize(900, 700)}) {
        frame->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(analysis->geometry(), view->rect()) << size.width();
        EXPECT_FALSE(view->IsPredictionPaneVisible());
    }
    const QImage shot = frame->grab().toImage();
    EXPECT_FALSE(shot.isNull());

    EXPECT_TRUE(frame->close());
    EXPECT_EQ(view->GetAnalysisView(), nullptr);
    doc.UpdateAllViews(1);
    doc.UpdateAllViews(9);
    doc.UpdateAllViews(5);
    view->ApplyAnalysisOptionsChange(0, TRUE, 0);
}

// The sample's maximum/minimum settings as a user goes through them: the
// custom alarm list, one alarm added (a maximum of 50 degrees, on), OK; the
// tab's grid marks the failing cells, and the alarm is in the saved file.
// On a process file locked by a password the same steps change nothing.
class KalvixViewSampleSettingsTest : public KalvixViewOvenTest
{
protected:
    CAnalysisViewPage* MaxMinPage() const
    {
        for (int i = 0; i < analysis->GetPageCount(); ++i) {
            CAnalysisViewPage* page = analysis->GetPage(i);
            const CResultsSet* set = page != nullptr ? page->GetResultsSet() : nullptr;
            const CAnalysis* first = set != nullptr ? set->GetAnalysis(0) : nullptr;
            if (first != nullptr && first->GetType() == CMaximumMinimumAnalysis::kType)
                return page;
        }
        return nullptr;
    }
    int FailingCells() const
    {
        CAnalysisViewPage* page = MaxMinPage();
        CAnalysisViewPageItem* item = page != nullptr ? page->GetItem(0) : nullptr;
        CGXGrid* grid = item != nullptr ? item->GetGrid() : nullptr;
        if (grid == nullptr)
            return -1;
        const COLORREF fail = analysis->GetViewOptions()->GetFailColour();
        int count = 0;
        for (int row = 0; row <= grid->GetRowCount(); ++row)
            for (int col = 0; col <= grid->GetColCount(); ++col) {
                COLORREF colour = 0;
                if (grid->GetCellBackgroundColor(row, col, colour) && colour == fail)
                    ++count;
            }
        return count;
    }
    // The settings button of the tab; the sheet goes as the user does it.
    // The mean column switched too.
    void AddMaximumAlarmInTheSettings()
    {
        CAnalysisViewPage* page = MaxMinPage();
        ASSERT_NE(page, nullptr);
        kalvix::ui::CScopedModalLoopHandler handler([](QDialog& shown) {
            auto& sheet = dynamic_cast<CAnalysisPropertySheet&>(shown);
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                if (auto* maxMin = dynamic_cast<CAnalysisPropertyPageMaximumMinimum*>(sheet.GetPage(i))) {
                    sheet.SetActivePage(i);
                    maxMin->GetDlgItemAs<QCheckBox>(CAnalysisPropertyPageMaximumMinimum::IDC_SHOW_MEAN)->click();
                    maxMin->OnAdvancedAlarms();
                    maxMin->OnAddAlarm();
                    if (auto* grid = dynamic_cast<CMaxMinAlarmGrid*>(maxMin->GetGrid())) {
                        const DWORD row = grid->GetRowCount();
                        grid->SetCellValue(row, grid->m_nCheckCol, "1");
                        grid->SetCellValue(row, grid->m_nValueCol, "50");
                    }
                }
            sheet.PressButton(PSBTN_OK);
            return sheet.GetEndCode();
        });
        EXPECT_EQ(page->EditAnalysisSettings(), 1);
        // The sheet's notice to the main view is posted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    const CMaximumMinimumAnalysisParameters* Recipe() const
    {
        CRecipe* recipe = doc.GetVekfile() != nullptr ? doc.GetVekfile()->GetRecipe() : nullptr;
        return recipe != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisParameters*>(recipe->FindAnalysisParameters(
                                       CMaximumMinimumAnalysisParameters::kTypeCode, 0))
                                 : nullptr;
    }
    int ShowsMean() const
    {
        CAnalysisViewPage* page = MaxMinPage();
        const CAnalysis* first = page != nullptr ? page->GetResultsSet()->GetAnalysis(0) : nullptr;
        const auto* options = first != nullptr
                                  ? dynamic_cast<const CMaximumMinimumAnalysisDisplayOptions*>(first->GetDisplayOptions())
                                  : nullptr;
        return options != nullptr ? options->GetShowMean() : -1;
    }
    static bool HasMaximumAlarmAt50(const CMaximumMinimumAnalysisParameters* parameters)
    {
        for (int i = 0; parameters != nullptr && i < parameters->GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
            if (alarm != nullptr && alarm->GetAlarmType() == 1 && alarm->IsEnabled() && alarm->IsDoubleKind()
                && std::abs(alarm->GetDoubleValue() - 50.0) < 1e-6)
                return true;
        }
        return false;
    }
};

TEST_F(KalvixViewSampleSettingsTest, AnAlarmAddedOnTheMaxMinTabMarksTheGridAndIsSaved)
{
    // What the application sets up: the settings opener, the save options
    // and the units the view shows (the frame here is made without it).
    struct SApplicationSetUp
    {
        explicit SApplicationSetUp(CGlobalOptions* options)
        {
            CAnalysisView::SetAnalysisSettingsOpener(OpenAnalysisPropertySheet);
            SetVekfileSaveOptions(options);
        }
        ~SApplicationSetUp()
        {
            CAnalysisView::SetAnalysisSettingsOpener({});
            SetVekfileSaveOptions(nullptr);
        }
    } application(&options);
    CUnitsFormatter units;
    if (analysis->GetUnitsFormatter() == nullptr)
        analysis->SetUnitsFormatter(&units);
    const std::string path = OpenSample();
    ASSERT_NE(MaxMinPage(), nullptr);
    ASSERT_NE(Recipe(), nullptr);
    ASSERT_FALSE(HasMaximumAlarmAt50(Recipe()));
    const int failingBefore = FailingCells();
    ASSERT_GE(failingBefore, 0);
    const int meanBefore = ShowsMean();
    ASSERT_GE(meanBefore, 0);

    AddMaximumAlarmInTheSettings();
    EXPECT_EQ(ShowsMean(), meanBefore ? 0 : 1);
    EXPECT_EQ(Recipe()->m_bAlarmsPerZone, 1);
    EXPECT_TRUE(HasMaximumAlarmAt50(Recipe()));
    EXPECT_GT(FailingCells(), failingBefore);
    const int failingAfter = FailingCells();

    // Saved and opened again: the alarm and the marks are there.
    ASSERT_EQ(doc.SaveCurrentVekfile(FALSE, 12), 1);
    ASSERT_EQ(doc.CloseEntry(doc.GetCurrentIndex(), TRUE, FALSE), 1);
    ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(HasMaximumAlarmAt50(Recipe()));
    EXPECT_EQ(Recipe()->m_bAlarmsPerZone, 1);
    EXPECT_EQ(FailingCells(), failingAfter);
    EXPECT_EQ(ShowsMean(), meanBefore ? 0 : 1);

    // The process file locked by a password: the same steps leave the
    // recipe as it was.
    CProcessFile* process = doc.GetVekfile()->GetProcessFile();
    ASSERT_NE(process, nullptr);
    process->SetPassword("secret");
    process->SetUnlocked(0);
    const int alarmsBefore = Recipe()->GetAlarmParametersCount();
    AddMaximumAlarmInTheSettings();
    EXPECT_EQ(Recipe()->GetAlarmParametersCount(), alarmsBefore);
    EXPECT_EQ(FailingCells(), failingAfter);
}

// The gear of a result page opens the Analysis Settings sheet owned by the
// main window, over its middle and whole on the screen, wherever the window
// stands.
TEST_F(KalvixViewSampleSettingsTest, TheGearOpensTheSettingsOverTheMainWindowAndOnTheScreen)
{
    struct SOpener
    {
        SOpener() { CAnalysisView::SetAnalysisSettingsOpener(OpenAnalysisPropertySheet); }
        ~SOpener() { CAnalysisView::SetAnalysisSettingsOpener({}); }
    } opener;
    OpenSample();
    CAnalysisViewPage* page = MaxMinPage();
    ASSERT_NE(page, nullptr);
    const QRect screen = frame->screen()->availableGeometry();
    for (const QPoint at : {screen.topLeft() + QPoint(40, 30), screen.bottomRight() - QPoint(300, 200)}) {
        frame->move(at);
        QCoreApplication::processEvents();
        QRect placed;
        const QWidget* owner = nullptr;
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
            shown.show();
            QCoreApplication::processEvents();
            placed = shown.frameGeometry();
            owner = shown.parentWidget() != nullptr ? shown.parentWidget()->window() : nullptr;
            shown.hide();
            return static_cast<int>(IDCANCEL);
        });
        EXPECT_EQ(page->EditAnalysisSettings(), 1);
        ASSERT_FALSE(placed.isEmpty());
        EXPECT_EQ(owner, frame.get());
        // Whole on the screen; one taller or wider than the screen keeps its
        // title bar and left edge on it.
        const bool tall = placed.height() > screen.height();
        const bool wide = placed.width() > screen.width();
        EXPECT_TRUE(placed.left() >= screen.left() && placed.top() >= screen.top() &&
                    (wide || placed.right() <= screen.right()) && (tall || placed.bottom() <= screen.bottom()))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        if (screen.contains(frame->frameGeometry()) && placed.width() <= screen.width() &&
            placed.height() <= screen.height()) {
            EXPECT_LE((placed.center() - frame->frameGeometry().center()).manhattanLength(), 2);
        }
    }
}

TEST(KalvixViewOptions, AnOptionsChangeNeedsTheAnalysisView)
{
    CKalvixDoc doc;
    RecordingView hints;
    doc.AddView(&hints);
    CKalvixView view(&doc);
    view.ApplyAnalysisOptionsChange(0, TRUE, 0);
    EXPECT_TRUE(hints.hints.empty());
    doc.RemoveView(&hints);
}

TEST_F(KalvixViewTest, ClosingTheAnalysisViewKeepsItsStateInTheOptions)
{
    OpenRun("a.vek");
    view->OnUpdate(1, nullptr);
    const int index = Tabs() - 1;
    analysis->ShowPage(index, 0);
    CAnalysisViewOptions& settings = *analysis->GetViewOptions();
    settings.m_bWaveSolderToggle = 0;
    settings.m_graphBackColour = 0x123456;
    settings.m_nDataPageComboIndex = 4;
    view->CloseAnalysisView();
    EXPECT_EQ(view->GetAnalysisView(), nullptr);
    EXPECT_EQ(options.GetCurrentAnalysisPageIndex(), index);
    EXPECT_EQ(options.GetAnalysisViewWaveSolderToggle(), 0);
    EXPECT_EQ(options.GetGraphOptions().GraphBgColour, 0x123456u);
    EXPECT_EQ(options.GetGraphOptions().CurrentDataPageComboIndex, 4);
    // Hints, messages and layout after it do nothing.
    view->OnUpdate(1, nullptr);
    view->resize(50, 50);
    EXPECT_EQ(SendMessage(view, Message("Analysis View: Tab Clicked"), 0, 0), 1);
    EXPECT_FALSE(view->SelectAnalysisPage(0));
    EXPECT_EQ(view->GetCurrentResultGrid(), nullptr);
    view->CloseAnalysisView();
}

// --- pages

TEST_F(KalvixViewTest, PagesAreSelectedByResultsSetAndGiveTheirGrids)
{
    CVekfile* run = OpenRun("a.vek");
    view->OnUpdate(1, nullptr);
    ASSERT_GT(run->GetResultsSetCount(), 0);
    EXPECT_FALSE(view->SelectAnalysisPage(555));
    const int last = analysis->GetPageCount() - 1;
    ASSERT_GE(last, 0);
    EXPECT_TRUE(view->SelectAnalysisPage(analysis->GetPage(last)->GetResultsSetIndex()));
    EXPECT_EQ(analysis->GetSelectedTab(), last);
    const CAnalysisViewPageItem* item = analysis->GetPage(last)->GetItem(0);
    EXPECT_EQ(view->GetCurrentResultGrid(), item != nullptr ? item->GetGrid() : nullptr);
}

TEST_F(KalvixViewTest, ATrendSummaryGivesTheGridOfTheSelectedAnalysis)
{
    CSimpleTrendAnalysis* trend = AddTrend(3);
    view->OnUpdate(1, nullptr);
    ASSERT_EQ(Tabs(), 4);
    ASSERT_TRUE(analysis->GetPage(3)->IsSummaryPage());
    EXPECT_EQ(analysis->GetPage(3)->GetResultsSetIndex(), -1);
    analysis->ShowPage(3, 0);
    trend->SetSelectedParameters(1);
    const CAnalysisViewPageItem* item = analysis->GetPage(1)->GetItem(0);
    EXPECT_EQ(view->GetCurrentResultGrid(), item != nullptr ? item->GetGrid() : nullptr);
}

} // namespace kalvix_view_test
