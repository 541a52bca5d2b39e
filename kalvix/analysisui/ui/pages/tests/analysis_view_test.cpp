// The analysis view over real runs with calculated analyses: which tabs a
// rebuild makes, what it keeps, the per-tab state, the pages' buttons and
// scrolling, and the page items of every kind.
#include "kalvix/analysisui/ui/analysis_view.h"

#include "kalvix/analysis/alarm_description.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_marquon_grids.h"
#include "kalvix/analysisui/ui/pages/alarms_analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page_items.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/trend_analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/wave_solder_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/wave_solder_graphic_wnd.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/analysisui/ui/pages/view_data_position.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/model/run/records/custom_units.h"
#include "platform/chart/graph.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/file_string_list_ctrl.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/spc/file_object.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/storage/file_list.h"
#include "platform/ui/dc.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/registered_message.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QImage>
#include <QMenu>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "grid/grid.h"
#include "platform/gridkit/gx_style.h"
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

namespace analysis_view_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

class AnalysisViewTest : public CResultGridTest
{
protected:
    // A run with one set of the analyses (each with display options),
    // calculated and shown.
    void BuildSet(const SRunShape& shape, std::vector<CAnalysis*> analyses,
                  const std::function<void(CVekfile&)>& adjust = {})
    {
        MakeRun(shape);
        recipe->AddAnalysisParameters(new CMaximumMinimumAnalysisParameters);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->SetName("Set");
        for (CAnalysis* analysis : analyses) {
            if (analysis->GetDisplayOptions() == nullptr)
                analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
            prototypeSet->AddAnalysis(analysis);
            owned.emplace_back(analysis);
        }
        ShowWithSet(adjust);
    }
    CString TabText(int index) const { return view.GetTabStrip()->GetTabText(index); }
    static CString Text(UINT id) { return kalvix::ui::LoadKitString(id); }
    // Presses a page button as its click does.
    static LRESULT Press(CAnalysisViewPage* page, CEnhancedButton* button)
    {
        return SendMessage(page, kPageButtonMessage, 0, reinterpret_cast<LPARAM>(button));
    }
    static CEnhancedButton* SortButton(const CAnalysisViewPage* page)
    {
        for (CEnhancedButton* button : page->GetItemButtons())
            if (const PageButtonPair* pair = GetPageButtonPair(button); pair && pair->second == kSortButtonValue)
                return button;
        return nullptr;
    }

    std::vector<std::unique_ptr<CAnalysis>> owned;
};

// --- the tabs a rebuild makes

TEST_F(AnalysisViewTest, ARunWithoutResultsSetsShowsOnlyTheViewDataTab)
{
    MakeRun({});
    view.SetRun(run.get(), 0);
    EXPECT_EQ(view.GetPageCount(), 0);
    ASSERT_EQ(view.GetTabCount(), 1);
    EXPECT_EQ(view.GetViewDataPageIndex(), 0);
    EXPECT_EQ(TabText(0), Text(IDS_VIEW_DATA_PAGE));
    EXPECT_FALSE(view.HasAlarmsPage());
    EXPECT_TRUE(view.IsViewDataPageSelected());
    EXPECT_EQ(view.GetPage(0), view.GetViewDataPage());
}

TEST_F(AnalysisViewTest, AnOverlayShownAloneGetsTheTabsOfTheRunItLiesOver)
{
    MakeRun({.overlays = {2}});
    prototypeSet = std::make_unique<CResultsSet>();
    prototypeSet->SetName("Set");
    auto* analysis = new CMaximumMinimumAnalysis;
    analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
    owned.emplace_back(analysis);
    prototypeSet->AddAnalysis(analysis);
    ShowWithSet();
    // The base run gains a set the overlay has not been given.
    CResultsSet second(*prototypeSet);
    second.SetName("Second");
    run->AddResultsSet(second);
    ASSERT_EQ(run->GetOverlay(0)->GetResultsSetCount(), 1);
    view.SetRun(run->GetOverlay(0), 0);
    ASSERT_EQ(view.GetPageCount(), 2);
    EXPECT_EQ(TabText(0), CString("Set"));
    EXPECT_EQ(TabText(1), CString("Second"));
    EXPECT_EQ(view.GetPage(1)->GetResultsSetIndex(), 1);
    EXPECT_EQ(view.GetPage(1)->GetVekfile(), run->GetOverlay(0));
}

TEST_F(AnalysisViewTest, OnePagePerResultsSetThenViewDataAndAlarmsWhenRaised)
{
    auto* analysis = new CMaximumMinimumAnalysis;
    BuildSet({}, {analysis});
    ASSERT_EQ(view.GetPageCount(), 1);
    EXPECT_EQ(TabText(0), CString("Set"));
    EXPECT_EQ(view.GetViewDataPageIndex(), 1);
    EXPECT_EQ(view.GetTabCount(), 2 + (view.HasAlarmsPage() ? 1 : 0));
    EXPECT_EQ(view.HasAlarmsPage(), run->GetResultsStatus(false) == 0);
    // The page's item shows the analysis in its grid.
    const CAnalysisViewPage* page = view.GetPage(0);
    ASSERT_NE(page->GetItem(0), nullptr);
    EXPECT_NE(dynamic_cast<const CAnalysisMaximumMinimumViewPageItem*>(page->GetItem(0)), nullptr);
    ASSERT_NE(page->GetItem(0)->GetGrid(), nullptr);
    EXPECT_EQ(page->GetItem(0)->GetGrid()->GetDlgCtrlID(), 33750u);
    EXPECT_EQ(page->GetItem(0)->GetTitle(), analysis->GetName());
    EXPECT_TRUE(page->IsPageHidden(0));   // the General page
    EXPECT_FALSE(page->IsPageHidden(1));
}

TEST_F(AnalysisViewTest, AlarmDescriptionsReadTheirMessageAndTheSideOfTheLimit)
{
    // The alarms tab's descriptions with the program's English texts: a
    // maximum above its limit names the limit and says the reading is above
    // it, a minimum below says below; every message an analysis raises has a
    // text to show.
    BuildSet({}, {new CMaximumMinimumAnalysis});
    const CUnitsFormatter* formatter = view.GetUnitsFormatter();
    ASSERT_NE(formatter, nullptr);
    const std::string unit = formatter->GetTemperatureUnitText();
    struct Case {
        int code, above;
        double measured, limit;
        const char* message;
        const char* side;
    } cases[] = {{33000, 1, 206.5, 200.0, "Maximum (", " above "}, {33001, 0, 18.0, 20.0, "Minimum (", " below "}};
    for (const Case& c : cases) {
        CAlarm alarm;
        alarm.SetSource(CAlarm::sourceAnalysis);
        alarm.SetAnalysisType(2);
        alarm.SetValueFormat(CAlarm::formatMeasurement);
        alarm.SetUnitKind(0);
        alarm.SetTextCode(c.code);
        alarm.SetAbove(c.above);
        alarm.SetMeasuredValue(c.measured);
        alarm.SetLimit(c.limit);
        alarm.SetFirstZone(-1);
        alarm.SetLastZone(-1);
        // The unit in brackets after the value's name, the limit in the
        // brackets that follow.
        const std::string expected = c.message + unit + ")" + c.side + "the limit  (" + formatter->FormatTemperature(c.measured) + c.side +
                                     formatter->FormatTemperature(c.limit) + ")";
        EXPECT_EQ(std::string(FormatAlarmDescription(run.get(), &alarm, formatter, false, nullptr)), expected) << c.code;
    }
    const unsigned messages[] = {33000, 33001, 33002, 33004, 33005, 33006, 33007, 33008, 33015, 33016, 33017, 33018,
                                 33019, 33020, 33021, 33022, 33023, 33024, 33025, 33026, 33027, 33028, 33029, 33030,
                                 33031, 33032, 33042, 33060, 33070, 33071, 33084, 33087, 33088, 33089, 33090, 33091,
                                 34100, 34101, 34112, 34113, 34114, 34120, 34121, 34122, 34126, 34127};
    for (const unsigned id : messages)
        EXPECT_FALSE(kalvix::ui::LoadKitString(id).IsEmpty()) << id;
}

// The alarms list: a time-at-level alarm without a title of its own names
// its level and unit; a temperature-difference alarm names both probes in the
// pair's own format.
TEST_F(AnalysisViewTest, TheAlarmsListNamesTheLevelAndTheProbePair)
{
    CScopedStringTable texts({{33715, "Time at level"}, {33886, "P%1"}, {33658, "#"}});
    BuildSet({}, {new CMaximumMinimumAnalysis});
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->AddLevel(150.0, 1, -1);
    levels->AddLevel(180.0, 1, -1);
    recipe->AddAnalysisParameters(levels);
    const CUnitsFormatter* formatter = view.GetUnitsFormatter();
    ASSERT_NE(formatter, nullptr);
    auto limitAlarm = [](short type, int probe, int second, int item, const char* title) {
        CAlarm alarm;
        alarm.SetSource(CAlarm::sourceAnalysis);
        alarm.SetAnalysisType(type);
        alarm.SetUnitKind(0);
        alarm.m_nProbe = probe;
        alarm.m_nSecondProbe = second;
        alarm.m_nItemIndex = item;
        alarm.SetText(title);
        return alarm;
    };
    while (run->GetAlarmCount() > 0)
        run->RemoveAlarm(0);
    run->AddAlarm(limitAlarm(3, 0, -1, 1, ""));
    run->AddAlarm(limitAlarm(3, 0, -1, 1, "Own title"));
    run->AddAlarm(limitAlarm(3, 0, -1, 5, ""));
    run->AddAlarm(limitAlarm(25, 0, 1, -1, ""));
    CGXGrid grid;
    grid.Create(0, CRect(0, 0, 400, 200), nullptr, 1);
    grid.Initialize();
    grid.SetColCount(3);
    const int first = 0;
    EXPECT_EQ(FillAlarmSummaryGrid(run.get(), &grid, "F0", formatter, nullptr, nullptr, &loggerColours, true, false, false), 4);
    const std::string unit = formatter->GetTemperatureUnitText();
    const auto cell = [&](int row, int col) {
        return std::string(grid.GetCellCStringValue(static_cast<DWORD>(first + row), static_cast<DWORD>(col)));
    };
    EXPECT_EQ(cell(1, 1), "Time at level (" + formatter->FormatDouble(180.0, kNumPrecision, 1) + unit + ")");
    EXPECT_EQ(cell(2, 1), "Own title");
    EXPECT_EQ(cell(3, 1), "Time at level") << "a level the recipe does not have";
    EXPECT_EQ(cell(4, 2), "P1 - P2");
}

// In a multi-logger set each alarm's probe cell begins with the marker of
// the logger that raised it, in that logger's colour.
TEST_F(AnalysisViewTest, TheAlarmsListMarksTheLoggerOfEachAlarmInAMultiLoggerSet)
{
    CScopedStringTable texts({{33886, "P%1"}, {33658, "#"}});
    SRunShape shape;
    shape.overlays = {2};
    BuildSet(shape, {new CMaximumMinimumAnalysis});
    auto alarmOn = [](short type, int probe, int second) {
        CAlarm alarm;
        alarm.SetSource(CAlarm::sourceAnalysis);
        alarm.SetAnalysisType(type);
        alarm.m_nProbe = probe;
        alarm.m_nSecondProbe = second;
        return alarm;
    };
    CVekfile* member = run->GetOverlay(0);
    ASSERT_NE(member, nullptr);
    for (CVekfile* each : {run.get(), member})
        while (each->GetAlarmCount() > 0)
            each->RemoveAlarm(0);
    run->AddAlarm(alarmOn(2, 0, -1));
    run->AddAlarm(alarmOn(2, -1, -1));
    run->AddAlarm(alarmOn(25, 0, 1));
    member->AddAlarm(alarmOn(2, 1, -1));
    CGXGrid grid;
    grid.Create(0, CRect(0, 0, 400, 200), nullptr, 1);
    grid.Initialize();
    grid.SetColCount(3);
    const auto fill = [&] {
        return FillAlarmSummaryGrid(run.get(), &grid, "F0", view.GetUnitsFormatter(), nullptr, nullptr, &loggerColours,
                                    true, true, false);
    };
    // A single run lists its own alarms without markers.
    EXPECT_EQ(fill(), 3);
    EXPECT_FALSE(grid.IsSpecialStatic(1, 2));
    EXPECT_EQ(std::string(grid.GetCellCStringValue(1, 2)), "#1");

    run->m_bMultiLogger = 1;
    member->m_bMultiLogger = 1;
    EXPECT_EQ(fill(), 4);
    struct Row
    {
        DWORD row;
        bool marked;
        const char* text;
        int logger;
    };
    const Row rows[] = {{1, true, "<<1>> #1", 1}, {2, true, "<<1>>", 1}, {3, false, "P1 - P2", 0}, {4, true, "<<1>> #2", 2}};
    for (const Row& row : rows) {
        EXPECT_EQ(grid.IsSpecialStatic(row.row, 2) != FALSE, row.marked) << row.row;
        EXPECT_EQ(std::string(grid.GetCellCStringValue(row.row, 2)), row.text) << row.row;
        if (row.marked) {
            EXPECT_EQ(grid.GetSpecialStaticNumber(row.row, 2, 1), row.logger) << row.row;
        }
    }
    // One marker colour per logger of the set, kept at that size on a refill.
    for (int i = 0; i < 2; ++i) {
        COLORREF colour = 0xFFFFFFFF;
        grid.GetSpecialStaticNumberBkColor(i, colour);
        EXPECT_EQ(colour, loggerColours.GetLoggerColour(i)) << i;
    }
    EXPECT_EQ(fill(), 4);
    COLORREF beyond = 0xFFFFFFFF;
    grid.GetSpecialStaticNumberBkColor(2, beyond);
    EXPECT_EQ(beyond, 0xFFFFFFFFu);
    EXPECT_EQ(grid.GetSpecialStaticNumber(4, 2, 1), 2);
}

// The alarms list takes the grid font the user chose for the analysis view.
TEST_F(AnalysisViewTest, TheAlarmsListTakesTheViewsGridFont)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    view.GetViewOptions()->m_bGridFont = 1;
    view.GetViewOptions()->m_nGridFontHeight = 21;
    CAlarmsAnalysisViewPage page(&view, run.get(), view.GetUnitsFormatter(), view.GetProbeColours());
    ASSERT_EQ(page.CreateControls(), 1);
    ASSERT_NE(page.GetGrid(), nullptr);
    CGXFont font;
    ASSERT_TRUE(page.GetGrid()->GetFont(font));
    EXPECT_EQ(std::abs(static_cast<int>(font.GetLogFont().lfHeight)), 21);
}

// A list wider than the page scrolls sideways with the bar along the bottom;
// a page wide enough hides the bar and shows the list from its left edge.
TEST_F(AnalysisViewTest, TheAlarmsListScrollsSidewaysWhenWiderThanThePage)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    CAlarmsAnalysisViewPage page(&view, run.get(), view.GetUnitsFormatter(), view.GetProbeColours());
    page.resize(3000, 400);
    ASSERT_EQ(page.CreateControls(), 1);
    page.show();
    QScrollBar* bar = page.GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isHidden());
    const int gridWidth = page.GetGrid()->width();
    page.resize(gridWidth / 2, 400);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_GT(bar->maximum(), gridWidth / 2);
    EXPECT_EQ(bar->y() + bar->height(), page.height());
    const int left = page.GetGrid()->x();
    bar->setValue(40);
    EXPECT_EQ(page.GetGrid()->x(), left - 40);
    page.resize(3000, 400);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(page.GetGrid()->x(), left);
}

TEST_F(AnalysisViewTest, ABakeChartShowsOnlyWithItsFlagAndAddsItsDataPage)
{
    struct Row
    {
        unsigned flags;
        int dataPage;
        int pages;
    };
    for (const Row& row : {Row{0, 1, 0}, Row{1, 1, 2}, Row{1, 0, 1}}) {
        view.GetViewOptions()->m_bBakeChartDataPage = row.dataPage;
        auto* chart = new CBakeChartAnalysis;
        chart->SetFlags(row.flags);
        BuildSet({}, {chart});
        ASSERT_EQ(view.GetPageCount(), row.pages) << row.flags << row.dataPage;
        if (row.pages == 2) {
            EXPECT_EQ(TabText(1), CString("Bake Chart Data"));
            EXPECT_TRUE(view.GetPage(1) != nullptr);
        }
        EXPECT_EQ(view.GetBakeChartGraphPage() != nullptr, row.pages > 0);
    }
}

TEST_F(AnalysisViewTest, AWaveSolderSetIsDroppedWhileTheRunIsLive)
{
    for (int live : {0, 1}) {
        BuildSet({}, {new CWaveSolderAnalysis}, [live](CVekfile& each) { each.SetRealTime(live, false); });
        EXPECT_EQ(view.GetPageCount(), live ? 0 : 1) << live;
        if (!live) {
            EXPECT_TRUE(view.GetPage(0)->IsHorizontalLayout());
        }
    }
}

TEST_F(AnalysisViewTest, ASingleTrendedAnalysisHasItsOwnCaptions)
{
    CSimpleTrendAnalysis trend;
    trend.AddParameterSet();
    view.SetTrendAnalysis(&trend, 0);
    ASSERT_EQ(view.GetTabCount(), 2);
    EXPECT_EQ(TabText(0), Text(IDS_TREND_ANALYSIS_PAGE));
    EXPECT_EQ(TabText(1), Text(IDS_TREND_SUMMARY_PAGE));
    EXPECT_TRUE(view.GetPage(1)->IsSummaryPage());
    EXPECT_EQ(view.GetPage(1)->GetResultsSetIndex(), -1);
    // The trend's current analysis is shown first.
    EXPECT_EQ(view.GetSelectedTab(), 0);
    view.SetTrendAnalysis(nullptr, 0);
}

// With alarm tabs highlighted, a trended value in alarm marks its own tab;
// the summary never does, nor does any tab of a ZAV trend.
TEST_F(AnalysisViewTest, ATrendedValueInAlarmMarksItsTab)
{
    view.GetViewOptions()->m_bHighlightAlarmTabs = 1;
    CSimpleTrendAnalysis trend;
    trend.AddParameterSet();
    trend.AddParameterSet();
    trend.AllocateResults(1);
    // The first value's only probe has values but no statistics: an alarm.
    trend.GetResult(0, 0)->SetUsed(1);
    trend.GetResult(0, 0)->SetEnabled(1);
    // The second value's probe took no values.
    trend.GetResult(1, 0)->SetUsed(0);
    ASSERT_EQ(trend.GetParametersAlarmState(0), CTrendAnalysisResult::kAlarm);
    ASSERT_NE(trend.GetParametersAlarmState(1), CTrendAnalysisResult::kAlarm);
    const auto marked = [this](int tab) { return view.GetTabStrip()->GetItemRecord(tab)->hasStripes != 0; };
    view.SetTrendAnalysis(&trend, 0);
    ASSERT_EQ(view.GetTabCount(), 3);
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2));
    view.SetTrendAnalysis(nullptr, 0);
    trend.m_nTrendKind = 1;
    view.SetTrendAnalysis(&trend, 0);
    EXPECT_FALSE(marked(0));
    view.SetTrendAnalysis(nullptr, 0);
}

// With alarm tabs highlighted, a run's tab is marked when its set failed on
// the run or on a visible overlay, but only for the kinds of set that judge
// their analyses, and only when an analysis checks alarms.
TEST_F(AnalysisViewTest, ARunsTabIsMarkedByItsSetAndItsOverlays)
{
    view.GetViewOptions()->m_bHighlightAlarmTabs = 1;
    struct Row
    {
        const char* label;
        int kind;
        int category;
        double limit;     // "maximum above" (the run's peak is 222)
        int ruleOn;
        bool overlayHot;  // the overlay's first probe peaks at 400
        bool marked;
    };
    const Row rows[] = {
        {"run fails", 0, 0, 200.0, 1, false, true},
        {"run and overlay pass", 0, 0, 300.0, 1, false, false},
        {"only the overlay fails", 0, 0, 300.0, 1, true, true},
        {"overlay fails, no alarm checked", 0, 0, 300.0, 0, true, false},
        {"a reflow set judged whole", 1, 1, 200.0, 1, false, true},
        {"a combined set of another category", 1, 5, 200.0, 1, false, false},
        {"a set of another kind", 2, 0, 200.0, 1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        MakeRun({.overlays = {2}});
        // The overlay is a second logger of the run's set: it checks the
        // same limits.
        run->m_bMultiLogger = 1;
        run->GetOverlay(0)->m_bMultiLogger = 1;
        auto* parameters = new CMaximumMinimumAnalysisParameters;
        parameters->AddAlarmParameters(new CAlarmParametersDouble(0x1, row.limit, row.ruleOn));
        recipe->AddAnalysisParameters(parameters);
        if (row.overlayHot) {
            CProbeResult* probe = run->GetOverlay(0)->GetProbeResult(0);
            std::vector<double> values(240, 100.0);
            values[120] = 400.0;
            probe->SetData(values.data(), 240, CMilliseconds(1000), 0);
        }
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        owned.emplace_back(analysis);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->SetName("Set");
        prototypeSet->SetKind(row.kind);
        prototypeSet->SetCategory(row.category);
        prototypeSet->AddAnalysis(analysis);
        ShowWithSet();
        ASSERT_EQ(run->GetResultsSet(0)->GetKind(), row.kind);
        if (row.overlayHot && row.ruleOn) {
            ASSERT_EQ(run->GetResultsSetStatus(0, false), 2);
        }
        ASSERT_GE(view.GetPageCount(), 1);
        EXPECT_EQ(view.GetTabStrip()->GetItemRecord(0)->hasStripes != 0, row.marked);
    }
}

// --- the trend item: the run files on the summary page, the grid elsewhere

class TrendItemTest : public AnalysisViewTest
{
protected:
    void Show(int files)
    {
        trend.AddParameterSet();
        trend.GetParameters(0)->SetAnalysis(&analysis);
        trend.GetParameters(0)->SetValueFlags(0x1);
        for (int i = 0; i < files; ++i) {
            CString path;
            path.Format("/runs/%c/run%d.vek", 'c' - i, i);
            trend.AddFile(path);
        }
        view.SetTrendAnalysis(&trend, 0);
    }
    ~TrendItemTest() override
    {
        if (mainWindow)
            view.setParent(&host);
        view.SetTrendAnalysis(nullptr, 0);
        trend.GetParameters(0)->SetAnalysis(nullptr);
    }
    CTrendAnalysisViewPageItem* Item(int page) const
    {
        return view.GetPage(page) != nullptr ? dynamic_cast<CTrendAnalysisViewPageItem*>(view.GetPage(page)->GetItem(0))
                                             : nullptr;
    }
    std::vector<std::string> Paths(int page) const
    {
        std::vector<std::string> paths;
        const CFileStringListCtrl* list = Item(page)->GetFileList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            paths.emplace_back(static_cast<const char*>(list->GetItemPath(i)));
        return paths;
    }
    // Puts the view into a main window that hears the removals the view asks
    // for (then does what is given, as the document would); the view goes
    // back to its host when the test ends.
    QWidget& HearRemovals(const std::function<void()>& then = {})
    {
        mainWindow = std::make_unique<QWidget>();
        view.setParent(mainWindow.get());
        kalvix::ui::OnWindowMessage(mainWindow.get(), RegisterWindowMessage("Analysis View: SPC Remove File"),
                                    [this, then](CWindowMessageEvent& event) {
                                        heard.push_back(event.m_lParam);
                                        if (then)
                                            then();
                                        return LRESULT(0);
                                    });
        return *mainWindow;
    }
    CMaximumMinimumAnalysis analysis;
    CSimpleTrendAnalysis trend;
    std::unique_ptr<QWidget> mainWindow;
    std::vector<LPARAM> heard;
};

TEST_F(TrendItemTest, TheSummaryListsTheRunFilesAndRemovesOneOnlyAboveTwo)
{
    Show(2);
    ASSERT_NE(Item(1), nullptr);
    ASSERT_NE(Item(1)->GetFileList(), nullptr);
    EXPECT_EQ(Item(1)->GetFileList()->topLevelItemCount(), 2);
    EXPECT_EQ(Item(1)->GetTitle(), Text(33438));
    EXPECT_FALSE(Item(1)->CanToggleOrientation());
    const QPoint at(10, 30);
    std::unique_ptr<QMenu> menu(Item(1)->BuildFileMenu(2, &at));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(Item(1)->BuildFileMenu(1, &at), nullptr);
    EXPECT_EQ(Item(1)->BuildFileMenu(2, nullptr), nullptr);
    // The trended value's page shows the trend grid under its caption.
    ASSERT_NE(Item(0), nullptr);
    EXPECT_NE(Item(0)->GetGrid(), nullptr);
    EXPECT_EQ(Item(0)->GetTitle(), Text(33439));
}

// A calculated trend dates its runs by their start, not by their files.
TEST_F(TrendItemTest, TheSummaryDatesTheRunsAsTheTrendDoes)
{
    const COleDateTime starts[2] = {COleDateTime(2026, 11, 19, 7, 0, 0), COleDateTime(2026, 12, 2, 16, 30, 0)};
    CFileList files;
    for (int i = 0; i < 2; ++i) {
        CFileStatus status;
        std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "/runs/run%d.vek", i);
        struct tm parts {};
        parts.tm_year = starts[i].GetYear() - 1900;
        parts.tm_mon = starts[i].GetMonth() - 1;
        parts.tm_mday = starts[i].GetDay();
        parts.tm_hour = starts[i].GetHour();
        parts.tm_min = starts[i].GetMinute();
        parts.tm_isdst = -1;
        status.m_ctime = CTime(static_cast<long long>(mktime(&parts)));
        files.Add(status, 1);
    }
    trend.SetFileList(files, false);
    Show(0);
    const CFileStringListCtrl* list = Item(1)->GetFileList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const SFileObject* file = list->GetItemFile(i);
        ASSERT_NE(file, nullptr);
        const int run = file->m_strPath == CString("/runs/run0.vek") ? 0 : 1;
        EXPECT_EQ(file->m_date, starts[run]) << i;
    }
}

TEST_F(TrendItemTest, RemovingAFileTellsTheMainViewItsIndex)
{
    HearRemovals();
    Show(3);
    const QPoint at(10, 30);
    std::unique_ptr<QMenu> menu(Item(1)->BuildFileMenu(2, &at));
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    // Sorted by date (none readable) and then path: "/runs/a/run2.vek" first.
    CFileStringListCtrl* list = Item(1)->GetFileList();
    list->setCurrentItem(list->topLevelItem(0));
    Item(1)->OnRemoveFile();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], trend.FindFile("/runs/a/run2.vek"));
    EXPECT_EQ(heard[0], 2);
}

// A right click removes the row clicked, not the one selected before, and
// the removal (which rebuilds the view and with it the list) waits until the
// click is over.
TEST_F(TrendItemTest, RemovingTheRightClickedRunWaitsForTheClickToEnd)
{
    // As the document does: the views are rebuilt.
    QWidget& main = HearRemovals([this] {
        view.SetTrendAnalysis(nullptr, 0);
        view.SetTrendAnalysis(&trend, 0);
    });
    Show(3);
    main.resize(800, 600);
    main.show();
    view.ShowPage(1, 0);
    QApplication::processEvents();
    CFileStringListCtrl* list = Item(1)->GetFileList();
    ASSERT_NE(list, nullptr);
    list->setCurrentItem(list->topLevelItem(0));
    const QString clickedPath = list->topLevelItem(2)->text(0);
    const QPoint point = list->visualItemRect(list->topLevelItem(2)).center();
    // The menu's choice once it is up.
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&chooser] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        chooser.stop();
        menu->setActiveAction(menu->actions()[0]);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    chooser.start(5);
    QMouseEvent press(QEvent::MouseButtonPress, point, list->viewport()->mapToGlobal(point), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    EXPECT_TRUE(heard.empty()) << "not while the click is handled";
    EXPECT_FALSE(chooser.isActive()) << "the menu was shown";
    QApplication::processEvents();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], trend.FindFile(Item(1)->GetFileList()->GetItemPath(2)));
    EXPECT_EQ(Item(1)->GetFileList()->topLevelItem(2)->text(0), clickedPath);
}

TEST_F(TrendItemTest, ColumnClicksReverseAndTheOrderAndRowSurviveARebuild)
{
    Show(3);
    Item(1)->OnColumnClick(0);   // by path, ascending
    const std::vector<std::string> ascending{"/runs/a/run2.vek", "/runs/b/run1.vek", "/runs/c/run0.vek"};
    EXPECT_EQ(Paths(1), ascending);
    Item(1)->OnColumnClick(0);   // descending
    EXPECT_EQ(Paths(1), (std::vector<std::string>{ascending.rbegin(), ascending.rend()}));
    CFileStringListCtrl* list = Item(1)->GetFileList();
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(view.m_nTrendFileRow, 1);
    view.SetTrendAnalysis(&trend, 1);
    EXPECT_EQ(Paths(1), (std::vector<std::string>{ascending.rbegin(), ascending.rend()}));
    list = Item(1)->GetFileList();
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 1);
    // A stored row past the end of a shorter list selects the last row.
    view.m_nTrendFileRow = 9;
    view.SetTrendAnalysis(&trend, 1);
    list = Item(1)->GetFileList();
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 2);
}

TEST_F(TrendItemTest, TheNoteComesFromTheCalculationNotFromTheAnalysisFlags)
{
    // An analysis computes every result (every flag bit set): no runs noted
    // anything, so no note.
    analysis.SetFlags(0xFFFFFFFF);
    Show(3);
    ASSERT_NE(Item(0)->GetNoteStatic(), nullptr);
    EXPECT_NE(Item(0)->GetNoteStatic()->text(), QString(" ") + kalvix::ui::ToQString(Text(24211)));
    trend.SetCalculationWarning(1, 1);
    view.SetTrendAnalysis(&trend, 0);
    EXPECT_EQ(Item(0)->GetNoteStatic()->text(), QString(" ") + kalvix::ui::ToQString(Text(24083)));
}

// Equal dates never leave the order to chance: the path decides, and the
// comparison is antisymmetric whatever the rows.
TEST(TrendFileOrder, DatesCompareThreeWayWithThePathAsTieBreaker)
{
    SFileObject early, late, same, undated;
    early.m_strPath = "/b/early.vek";
    early.m_date = COleDateTime(2026, 1, 1, 8, 0, 0);
    late.m_strPath = "/a/late.vek";
    late.m_date = COleDateTime(2026, 3, 1, 8, 0, 0);
    same.m_strPath = "/a/same.vek";
    same.m_date = early.m_date;
    undated.m_strPath = "/0/undated.vek";
    undated.m_date.SetStatus(COleDateTime::invalid);
    EXPECT_LT(CompareTrendFiles(early, late, 2), 0);
    EXPECT_GT(CompareTrendFiles(late, early, 2), 0);
    EXPECT_GT(CompareTrendFiles(early, same, 2), 0);   // same date: "/a/same" first
    EXPECT_EQ(CompareTrendFiles(early, early, 2), 0);
    EXPECT_GT(CompareTrendFiles(undated, late, 2), 0);
    const SFileObject* rows[] = {&early, &late, &same, &undated};
    for (const SFileObject* a : rows)
        for (const SFileObject* b : rows)
            for (int column = 0; column < 3; ++column) {
                const int ab = CompareTrendFiles(*a, *b, column);
                const int ba = CompareTrendFiles(*b, *a, column);
                EXPECT_EQ(ab < 0, ba > 0) << column;
                EXPECT_EQ(ab == 0, a == b) << column;
            }
    // Folders first, then the path.
    EXPECT_LT(CompareTrendFiles(late, early, 1), 0);
}

// --- the wave solder item's contact-time pictures

class WaveSolderItemTest : public AnalysisViewTest
{
protected:
    void BuildWave(int ovenType)
    {
        auto* analysis = new CWaveSolderAnalysis;
        analysis->SetDisplayOptions(new CWaveSolderAnalysisDisplayOptions);
        auto* parameters = new CWaveSolderAnalysisParameters;
        parameters->GetZoneCalculation().SetCalculationType(1);
        parameters->m_nOvenTypeCode = ovenType;
        ShowOnWaveMachine(analysis, parameters, ovenType, 7);
        view.Rebuild(1);
    }
    CAnalysisWaveSolderViewPageItem* WaveItem() const
    {
        return view.GetPage(0) != nullptr ? dynamic_cast<CAnalysisWaveSolderViewPageItem*>(view.GetPage(0)->GetItem(0))
                                          : nullptr;
    }
    // Every probe touched the main wave for 2 s, 10 s after its index;
    // probe 5 has no contact.
    CWaveSolderAnalysisResults* Contacts()
    {
        auto* results = dynamic_cast<CWaveSolderAnalysisResults*>(WaveItem()->GetAnalysis()->GetResults());
        for (int i = 0; results != nullptr && i < results->GetProbeCount(); ++i)
            if (CWaveSolderResult* entry = results->GetEntry(i, 0)) {
                entry->m_contactTime = CMilliseconds(i == 5 ? CWaveSolderResult::kNoTime : 2000);
                entry->m_contactStart = CMilliseconds(10000LL * i);
            }
        return results;
    }
    // The main wave's picture of the item shown and the contact times made up
    // for it, both there.
    void TakeMainPictureAndContacts()
    {
        ASSERT_NE(WaveItem(), nullptr);
        mainPicture = WaveItem()->GetWavePicture(false);
        ASSERT_NE(mainPicture, nullptr);
        contacts = Contacts();
        ASSERT_NE(contacts, nullptr);
    }
    std::vector<std::pair<int, int>> Records(const CWaveSolderGraphicWnd& picture) const
    {
        std::vector<std::pair<int, int>> records;
        for (int i = 0; i < picture.m_arrRecords.GetSize(); ++i)
            records.emplace_back(picture.m_arrRecords[i].m_nProbeNumber, picture.m_arrRecords[i].m_bSetApart);
        return records;
    }

    CWaveSolderGraphicWnd* mainPicture = nullptr;
    CWaveSolderAnalysisResults* contacts = nullptr;
};

TEST_F(WaveSolderItemTest, ContactSensorsLeaveOutTheFixtureProbesAndMarkTheirChannel)
{
    BuildWave(3);
    ASSERT_NO_FATAL_FAILURE(TakeMainPictureAndContacts());
    ASSERT_GE(contacts->GetProbeCount(), 7);
    WaveItem()->FillContactTimes(mainPicture, contacts, false, &units);
    // Probes 1-3 carry the fixture; probe 6 never touched the wave.
    EXPECT_EQ(Records(*mainPicture), (std::vector<std::pair<int, int>>{{4, 0}, {5, 1}, {7, 0}}));
    EXPECT_EQ(mainPicture->m_arrRecords[0].m_strDuration, CString(units.FormatTime(2000).c_str()));
}

TEST_F(WaveSolderItemTest, WithoutPalletEveryProbeCountsAndNoneIsMarked)
{
    BuildWave(5);
    ASSERT_NO_FATAL_FAILURE(TakeMainPictureAndContacts());
    WaveItem()->FillContactTimes(mainPicture, contacts, false, &units);
    ASSERT_FALSE(mainPicture->m_arrRecords.IsEmpty());
    EXPECT_EQ(mainPicture->m_arrRecords[0].m_nProbeNumber, 1);
    for (const auto& [number, apart] : Records(*mainPicture))
        EXPECT_EQ(apart, 0) << number;
}

// The probes left out in the settings count only on a wave machine without
// a pallet, as in the analysis: with contact sensors every probe is shown.
TEST_F(WaveSolderItemTest, LeftOutProbesAreLeftOutOnlyWithoutAPallet)
{
    const struct { int ovenType; bool shown; } cases[] = {{3, true}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ovenType);
        BuildWave(c.ovenType);
        ASSERT_NE(WaveItem(), nullptr);
        auto* parameters = dynamic_cast<CWaveSolderAnalysisParameters*>(recipe->FindAnalysisParameters(23, 0));
        ASSERT_NE(parameters, nullptr);
        parameters->ResetProbeInclusion(run->GetProbeCount(), 1);
        parameters->SetProbeIncluded(3, 0);
        ASSERT_NO_FATAL_FAILURE(TakeMainPictureAndContacts());
        WaveItem()->FillContactTimes(mainPicture, contacts, false, &units);
        bool listed = false;
        for (const auto& [number, apart] : Records(*mainPicture))
            listed = listed || number == 4;
        EXPECT_EQ(listed, c.shown);
    }
}

TEST_F(WaveSolderItemTest, AToggleChosenInOnePictureIsTakenByTheOthersAndRemembered)
{
    BuildWave(3);
    ASSERT_NE(WaveItem(), nullptr);
    CWaveSolderGraphicWnd* main = WaveItem()->GetWavePicture(false);
    ASSERT_NE(main, nullptr);
    const int state = main->GetToggleState() ? 0 : 1;
    // Chosen in another picture: this one follows, the options remember it.
    EXPECT_EQ(WaveItem()->OnPictureToggled(state, nullptr), 1);
    EXPECT_EQ(main->GetToggleState(), state);
    EXPECT_EQ(view.GetViewOptions()->m_bWaveSolderToggle, state);
    // Chosen in this one: nothing is told back to it.
    EXPECT_EQ(WaveItem()->OnPictureToggled(state ? 0 : 1, main), 1);
    EXPECT_EQ(main->GetToggleState(), state);
    // Pictures made later start from the remembered choice.
    view.Rebuild(1);
    ASSERT_NE(WaveItem(), nullptr);
    ASSERT_NE(WaveItem()->GetWavePicture(false), nullptr);
    EXPECT_EQ(WaveItem()->GetWavePicture(false)->GetToggleState(), state ? 0 : 1);
}

TEST_F(WaveSolderItemTest, AMarkedRiseInTheWaveResultsShowsTheNote)
{
    BuildWave(3);
    ASSERT_NE(WaveItem(), nullptr);
    // The note looks in the run's wave solder set.
    run->GetResultsSet(0)->SetCategory(4);
    EXPECT_FALSE(WaveItem()->HasFlaggedWaveResult());
    auto* results = dynamic_cast<CWaveSolderAnalysisResults*>(WaveItem()->GetAnalysis()->GetResults());
    ASSERT_NE(results, nullptr);
    CRiseFallAnalysisResults& riseFall = results->GetRiseFallResults();
    if (riseFall.GetRowCount() == 0 || riseFall.GetRangeCount() == 0)
        riseFall.ResetTable(run->GetProbeCount(), 1);
    CRiseFallResult* entry = riseFall.GetResult(0, 0);
    ASSERT_NE(entry, nullptr);
    entry->SetValid(1);
    entry->SetRiseFound(1);
    entry->SetRiseFromPeak(1);
    EXPECT_TRUE(WaveItem()->HasFlaggedWaveResult());
    view.Rebuild(1);
    ASSERT_NE(WaveItem(), nullptr);
    ASSERT_NE(WaveItem()->GetNoteStatic(), nullptr);
    EXPECT_FALSE(WaveItem()->GetNoteStatic()->isHidden());
    EXPECT_EQ(WaveItem()->GetNoteStatic()->text(), QString(" ") + kalvix::ui::ToQString(Text(33754)));
}

// --- what a rebuild keeps

TEST_F(AnalysisViewTest, RebuildKeepsTheTabAndTheGridPositionAndDropsAPositionPastTheEnd)
{
    BuildSet({240, 4, {6, 6, 6}}, {new CMaximumMinimumAnalysis, new CTimeAtMeasurementAnalysis});
    ASSERT_EQ(view.GetPageCount(), 1);
    const int viewData = view.GetViewDataPageIndex();
    view.ShowPage(0, 0);
    CGXGrid* grid = view.GetPage(0)->GetItem(0)->GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetRowCount(), 8u);
    grid->SetTopRow(5, 0);
    view.Rebuild(1);
    EXPECT_EQ(view.GetSelectedTab(), 0);
    grid = view.GetPage(0)->GetItem(0)->GetGrid();
    EXPECT_EQ(grid->GetTopRow(), 5u);
    // A saved row past the grid's rows restores to the first.
    view.SetPageGridPosition(0, 5000, 0);
    view.ShowPage(0, 1);
    EXPECT_EQ(grid->GetTopRow(), 1u);
    // The view-data tab stays selected across a rebuild too.
    view.ShowPage(viewData, 0);
    view.Rebuild(1);
    EXPECT_EQ(view.GetSelectedTab(), viewData);
    view.Rebuild(0);
    EXPECT_EQ(view.GetSelectedTab(), 0);
}

// Saving the state of a tab past the end grows the table to that tab: the
// state never lands under another tab.
TEST_F(AnalysisViewTest, PerTabStateGrowsToTheIndexGiven)
{
    view.SetPageGridPosition(0, 1, 1);
    view.SetPageGridPosition(4, 7, 3);
    EXPECT_EQ(view.GetSavedStateCount(), 5);
    int top = -1, left = -1;
    view.GetPageGridPosition(4, top, left);
    EXPECT_EQ(top, 7);
    EXPECT_EQ(left, 3);
    view.GetPageGridPosition(2, top, left);
    EXPECT_EQ(top, 0);
    view.GetPageGridPosition(9, top, left);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
    int maximum = -1, position = -1;
    view.SetPageScrollState(6, 300, 40);
    view.GetPageScrollState(6, maximum, position);
    EXPECT_EQ(maximum, 300);
    EXPECT_EQ(position, 40);
    view.GetPageScrollState(5, maximum, position);
    EXPECT_EQ(maximum, 0);
}

// A probe's place among the temperature probes of its own run: an
// overlay's probes count from 0 again; a humidity, voltage or current probe
// has none, and the temperature probes after it count on without it (the
// analyses keep one series per temperature probe).
TEST_F(AnalysisViewTest, TheTemperatureMapCountsEachRunsOwnProbes)
{
    struct Case {
        int global;
        int found;
        int index;
    };
    struct Shape {
        const char* name;
        std::function<void(CVekfile&)> adjust;
        std::vector<Case> cases;
    };
    // Base probes 1..7 (7 a humidity probe), overlay probes 1 and 2.
    const std::vector<Shape> shapes{
        {"temperature and humidity", {}, {{0, 1, 0}, {5, 1, 5}, {6, 1, -1}, {7, 1, 0}, {8, 1, 1}, {99, 0, 0}}},
        {"probe 2 a voltage, probe 4 a current input",
         [](CVekfile& made) {
             made.GetProbeResult(1)->SetMeasurementType(5);
             made.GetProbeResult(3)->SetMeasurementType(6);
         },
         {{0, 1, 0}, {1, 1, -1}, {2, 1, 1}, {3, 1, -1}, {4, 1, 2}, {5, 1, 3}, {6, 1, -1}, {7, 1, 0}, {8, 1, 1}}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        BuildSet({240, 4, {2}}, {new CMaximumMinimumAnalysis}, shape.adjust);
        for (const Case& c : shape.cases) {
            SCOPED_TRACE(c.global);
            int out = -7;
            EXPECT_EQ(view.GetTemperatureProbeIndex(c.global, out), c.found);
            EXPECT_EQ(out, c.index);
        }
        EXPECT_EQ(view.GetHighestProbeNumber(), 7);
    }
}

// --- the pages' buttons

TEST_F(AnalysisViewTest, TheSortButtonNeedsOverlaysAndTogglesTheOrder)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    EXPECT_EQ(SortButton(view.GetPage(0)), nullptr);
    BuildSet({240, 4, {2}}, {new CMaximumMinimumAnalysis});
    CAnalysisViewPage* page = view.GetPage(0);
    CEnhancedButton* sort = SortButton(page);
    ASSERT_NE(sort, nullptr);
    CAnalysisDisplayOptions* options = page->GetItem(0)->GetDisplayOptions();
    options->SetSortBy(2);
    Press(page, sort);
    EXPECT_EQ(options->GetSortBy(), 1);
    EXPECT_EQ(sort->property("bitmaps").toInt(), 24067);
    Press(page, sort);
    EXPECT_EQ(options->GetSortBy(), 0);
    EXPECT_EQ(sort->property("bitmaps").toInt(), 24066);
    Press(page, sort);
    EXPECT_EQ(options->GetSortBy(), 1);
    EXPECT_NE(page->GetItem(0)->GetGrid(), nullptr);
}

TEST_F(AnalysisViewTest, TheAreaSettingsButtonAsksTheMainWindowForItsOptionsWindow)
{
    BuildSet({}, {new CAreaUnderCurveAnalysis});
    CAnalysisViewPage* page = view.GetPage(0);
    ASSERT_NE(page->GetSettingsButton(), nullptr);
    QWidget listener(&host);
    std::vector<LPARAM> heard;
    kalvix::ui::OnWindowMessage(&listener, RegisterWindowMessage("Analysis View: Show Area Options dlg"),
                                [&heard](CWindowMessageEvent& event) {
                                    heard.push_back(event.m_lParam);
                                    return LRESULT(1);
                                });
    EXPECT_EQ(Press(page, page->GetSettingsButton()), 1);
    EXPECT_EQ(heard, std::vector<LPARAM>{1});
    // Another kind opens its settings through the registered opener only.
    BuildSet({}, {new CMaximumMinimumAnalysis});
    int opened = 0;
    CAnalysisView::SetAnalysisSettingsOpener([&opened](const SAnalysisSettingsRequest& request) {
        ++opened;
        return request.set != nullptr ? 2 : 0;
    });
    EXPECT_EQ(view.OpenCurrentPageSettings(), 0);
    EXPECT_EQ(opened, 1);
    CAnalysisView::SetAnalysisSettingsOpener({});
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AnalysisViewTest, TheDisabledProbesButtonTwiceRestoresItsLook)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    CAnalysisViewPage* page = view.GetPage(0);
    ASSERT_EQ(page->GetDisabledProbesButton(), nullptr);   // not among the bits of a plain page
    page->CreateButtons(kPageButtonDisabledProbes);
    CEnhancedButton* button = page->GetDisabledProbesButton();
    ASSERT_NE(button, nullptr);
    const CString tip = button->GetTooltipText();
    const int bitmaps = button->property("bitmaps").toInt();
    EXPECT_EQ(bitmaps, 24153);
    Press(page, button);
    EXPECT_EQ(viewData.m_showEnabledProbesOnly, 1);
    EXPECT_EQ(button->property("bitmaps").toInt(), 24151);
    EXPECT_NE(button->GetTooltipText(), tip);
    Press(page, button);
    EXPECT_EQ(viewData.m_showEnabledProbesOnly, 0);
    EXPECT_EQ(button->GetTooltipText(), tip);
    EXPECT_EQ(button->property("bitmaps").toInt(), bitmaps);
}

TEST_F(AnalysisViewTest, EveryPageButtonShowsAPictureWithoutShippedBitmaps)
{
    // The language pack ships no pictures: each button still shows its own
    // drawn symbol, and the disabled-probes button changes its symbol.
    kalvix::ui::CScopedBitmapSource nothingShipped([](UINT, QImage&) { return false; });
    BuildSet({240, 4, {2}}, {new CMaximumMinimumAnalysis});
    CAnalysisViewPage* page = view.GetPage(0);
    page->CreateButtons(kPageButtonDisabledProbes);
    auto picture = [](CEnhancedButton* button) {
        QImage image(button->width(), button->height(), QImage::Format_RGB32);
        image.fill(qRgb(1, 2, 3));
        {
            CDC dc(&image);
            button->PaintTo(&dc);
            dc.Flush();
        }
        return image;
    };
    auto inked = [](const QImage& image) {
        // Pixels that are neither the fill nor the frame's colours.
        const QRgb face = image.pixel(image.width() / 2, 3);
        int count = 0;
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x)
                count += image.pixel(x, y) != face ? 1 : 0;
        return count;
    };
    std::vector<CEnhancedButton*> buttons = {page->GetSettingsButton(), SortButton(page),
                                             page->GetDisabledProbesButton()};
    std::vector<QImage> faces;
    for (CEnhancedButton* button : buttons) {
        ASSERT_NE(button, nullptr);
        const QImage face = picture(button);
        EXPECT_GT(inked(face), 40) << button->objectName().toStdString();
        faces.push_back(face);
    }
    EXPECT_NE(faces[0], faces[1]);
    EXPECT_NE(faces[1], faces[2]);
    CEnhancedButton* disabled = page->GetDisabledProbesButton();
    Press(page, disabled);
    const QImage hidden = picture(disabled);
    EXPECT_GT(inked(hidden), 40);
    EXPECT_NE(hidden, faces[2]);
}

TEST(AnalysisViewPage, ScrollingMovesByLinesAndPagesWithinTheRange)
{
    kalvix::ui::test::App();
    QWidget host;
    CAnalysisView view;
    view.Create(&host, QRect(0, 0, 400, 300), 4105);
    view.CreateTabStrip();
    CAnalysisViewPage page(&view, nullptr);
    ASSERT_TRUE(page.Create(&view, QRect(0, 0, 200, 250), 33904, true));
    page.SetHorizontalScrollRange(0, 500);
    struct Step
    {
        int code;
        int position;
        int expected;
    };
    const Step steps[] = {
        {1, 0, 10}, {3, 0, 210}, {3, 0, 410}, {3, 0, 500}, {1, 0, 500}, {0, 0, 490},
        {5, 7, 7},  {0, 0, 0},   {2, 0, 0},   {7, 0, 500}, {6, 0, 0},
    };
    for (const Step& step : steps) {
        page.OnHScroll(step.code, step.position);
        EXPECT_EQ(page.GetScrollPosition(), step.expected) << step.code;
        EXPECT_EQ(page.GetScrollOffset(), -step.expected) << step.code;
    }
}

// --- the items

TEST_F(AnalysisViewTest, AnItemKeepsItsFirstAnalysisAndAnEmptyGridIsRebuilt)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    CAnalysisViewPageItem* item = view.GetPage(0)->GetItem(0);
    CAnalysis* first = item->GetAnalysis();
    CMaximumMinimumAnalysis other;
    EXPECT_FALSE(item->SetAnalysis(&other));
    EXPECT_EQ(item->GetAnalysis(), first);

    QPointer<CAnalysisGrid> grid = item->GetGrid();
    item->OnPageUpdate(kPageUpdateResults);
    EXPECT_EQ(item->GetGrid(), grid.data());   // rows: only fitted again
    grid->SetRowCount(0);
    item->OnPageUpdate(kPageUpdateResults);
    EXPECT_TRUE(grid.isNull());
    ASSERT_NE(item->GetGrid(), nullptr);
    EXPECT_GT(item->GetGrid()->GetRowCount(), 0u);
    // A periodic update rebuilds only a live run's grid.
    grid = item->GetGrid();
    item->OnPageUpdate(kPageUpdatePeriodic);
    EXPECT_EQ(item->GetGrid(), grid.data());
}

TEST_F(AnalysisViewTest, EveryKindHasItsItemGridIdPictureAndTitle)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    CAnalysisViewPage* page = view.GetPage(0);
    CResultsSet* set = run->GetResultsSet(0);
    struct Row
    {
        int type;
        unsigned gridId;
        int picture;
        int titleFrom;
    };
    const Row rows[] = {
        {2, 33750, 1, 0},  {20, 33750, 1, 0}, {3, 33760, 1, 0},  {21, 33760, 1, 0}, {4, 33758, 1, 0},
        {5, 33759, 1, 0},  {6, 33752, 1, 0},  {7, 33951, 1, 0},  {22, 33951, 1, 0}, {8, 33774, 1, 0},
        {9, 33773, 1, 0},  {10, 33951, 1, 0}, {11, 33775, 0, 1}, {12, 12, 1, 2},    {17, 17, 0, 2},
        {18, 33902, 0, 3}, {19, 33771, 1, 1}, {23, 33756, 0, 0}, {26, 33768, 1, 0}, {28, 9999, 1, 0},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CAnalysisViewPageItem> item(MakeAnalysisPageItem(page, set, row.type));
        const auto* kind = dynamic_cast<const CAnalysisKindViewPageItem*>(item.get());
        ASSERT_NE(kind, nullptr) << row.type;
        EXPECT_EQ(kind->GetKind().gridId, row.gridId) << row.type;
        EXPECT_EQ(kind->ShowsProductPicture(), row.picture) << row.type;
        EXPECT_EQ(kind->GetKind().titleFrom, row.titleFrom) << row.type;
    }
    EXPECT_EQ(MakeAnalysisPageItem(page, set, 13), nullptr);
    // The Marquon grid turns only for a comparison with its reference.
    const int runTypeBefore = run->GetRunType();
    for (const int runType : {7, 6, 1}) {
        std::unique_ptr<CAnalysisViewPageItem> marquon(MakeAnalysisPageItem(page, set, 17));
        run->SetRunType(runType);
        marquon->SetVekfile(run.get());
        EXPECT_EQ(marquon->CanToggleOrientation() != 0, runType == 7) << runType;
    }
    run->SetRunType(runTypeBefore);
    std::unique_ptr<CAnalysisViewPageItem> bake(MakeAnalysisPageItem(page, set, 11));
    // The bake chart's title names the rule its cure-window verdicts follow.
    EXPECT_EQ(bake->GetTitle(), CString("Time Above Temperature (the cure window is judged on the cumulative time at "
                                        "each level: a dip in a hold does not restart it)"));
    // Combined sets by category.
    CResultsSet combined;
    combined.SetKind(1);
    struct SetRow
    {
        int category;
        unsigned gridId;
        int gridKind;
    };
    const SetRow setRows[] = {{1, 33756u, kReflowResultsSetGrid},
                              {5, 33756u, kReflowResultsSetGrid},
                              {3, 33772u, kChillResultsSetGrid},
                              {6, 33772u, kCABMResultsSetGrid},
                              {7, 33756u, kEasyRecipePredictionGrid}};
    for (const auto& [category, id, gridKind] : setRows) {
        combined.SetCategory(category);
        std::unique_ptr<CAnalysisViewPageItem> item(MakeResultsSetPageItem(page, &combined));
        const auto* kind = dynamic_cast<const CAnalysisKindViewPageItem*>(item.get());
        ASSERT_NE(kind, nullptr) << category;
        EXPECT_EQ(kind->GetKind().gridId, id) << category;
        EXPECT_EQ(kind->GetKind().gridKind, gridKind) << category;
        EXPECT_EQ(kind->CanToggleOrientation(), combined.GetDisplayOptions(-1) != nullptr
                                                     ? combined.GetDisplayOptions(-1)->IsOrientationSwitchable()
                                                     : 0);
    }
    combined.SetCategory(2);
    EXPECT_EQ(MakeResultsSetPageItem(page, &combined), nullptr);
}

TEST_F(AnalysisViewTest, TheReflowSurveyLegendFollowsTheRunTypeOrientationAndPictureSwitch)
{
    auto* options = new CReflowMarquonAnalysisDisplayOptions;
    auto* survey = new CReflowMarquonAnalysis;
    survey->SetDisplayOptions(options);
    BuildSet({}, {survey});
    CAnalysisViewPage* page = view.GetPage(0);
    auto* item = dynamic_cast<CAnalysisReflowMarquonViewPageItem*>(page->GetItem(0));
    ASSERT_NE(item, nullptr);
    struct Row
    {
        int runType;
        int orientation;
        int picture;
        bool legend;
    };
    // The baseline grid always has its legend; a profile grid only when it
    // stands in orientation 1; never with the probes picture switched off.
    const Row rows[] = {{6, 0, 1, true}, {6, 1, 1, true}, {1, 1, 1, true},
                        {1, 0, 1, false}, {6, 0, 0, false}, {1, 1, 0, false}};
    for (const Row& row : rows) {
        run->SetRunType(row.runType);
        options->SetGridOrientation(row.orientation);
        options->SetShowProbesPicture(row.picture);
        item->OnPageUpdate(kPageUpdateFull);
        ASSERT_NE(item->GetGrid(), nullptr) << row.runType;
        EXPECT_EQ(dynamic_cast<CAnalysisReflowMarquonBaselineGrid*>(item->GetGrid()) != nullptr, row.runType == 6);
        EXPECT_EQ(item->GetTitle(), CString("Set"));
        const auto legends = item->findChildren<QLabel*>(QString::number(33905));
        ASSERT_EQ(legends.size(), row.legend ? 1 : 0) << row.runType << row.orientation << row.picture;
        if (!row.legend)
            continue;
        QLabel* picture = item->GetLegendPicture();
        QLabel* text = item->GetLegendText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), kalvix::ui::ToQString(Text(24109)));
        EXPECT_EQ(picture->x(), item->GetGrid()->geometry().right() + 1 + 20);
        EXPECT_EQ(picture->y(), 19);
        EXPECT_EQ(picture->width(), 160);
        EXPECT_EQ(text->x(), picture->x() + 160 + 15);
        // A wider item moves the legend beside the grid's new edge.
        // (the view is never shown here: the resize is handed over as a shown
        // window gets it)
        const QSize before = item->size();
        item->resize(item->width() + 50, item->height());
        QResizeEvent resized(item->size(), before);
        QCoreApplication::sendEvent(item, &resized);
        EXPECT_EQ(picture->x(), item->GetGrid()->geometry().right() + 1 + 20);
        EXPECT_EQ(text->x(), item->GetGrid()->geometry().right() + 1 + 40 + picture->width());
        item->ShowLegend(FALSE);
        EXPECT_TRUE(picture->isHidden());
        EXPECT_TRUE(text->isHidden());
    }
}

TEST_F(AnalysisViewTest, ItemsMakeNothingWithoutTheRunOrViewPartsTheyNeed)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    CAnalysisViewPage* page = view.GetPage(0);
    CResultsSet* set = run->GetResultsSet(0);
    CResultsSet combined;
    combined.SetKind(1);
    struct Row
    {
        int type;      // an analysis type, or -category for a combined set
        bool needsRun;
    };
    const Row rows[] = {{2, true}, {17, true}, {-1, true}, {-7, true}, {5, false}, {-3, false}};
    for (const Row& row : rows) {
        std::unique_ptr<CAnalysisViewPageItem> item;
        if (row.type > 0) {
            item.reset(MakeAnalysisPageItem(page, set, row.type));
            item->SetAnalysis(set->GetAnalysis(0));
        } else {
            combined.SetCategory(-row.type);
            item.reset(MakeResultsSetPageItem(page, &combined));
        }
        ASSERT_NE(item, nullptr) << row.type;
        item->SetVekfile(nullptr);
        EXPECT_EQ(item->CreateContents() != FALSE, !row.needsRun) << row.type;
        EXPECT_EQ(item->GetGrid() != nullptr, !row.needsRun) << row.type;
    }
    // The reflow survey item needs its analysis as well as a run.
    std::unique_ptr<CAnalysisViewPageItem> survey(MakeAnalysisPageItem(page, set, 17));
    survey->SetVekfile(run.get());
    EXPECT_FALSE(survey->CreateContents());
    EXPECT_EQ(survey->GetGrid(), nullptr);
}

// --- the view-data grid

class ViewDataGridTest : public AnalysisViewTest
{
protected:
    CViewDataGrid* Grid() const
    {
        return view.GetViewDataPage() != nullptr ? view.GetViewDataPage()->GetViewDataGrid() : nullptr;
    }
    // The header point of a probe column.
    QPoint HeaderOf(int column) const
    {
        int x = 0;
        for (int ordinal = 0; ordinal < Grid()->GetVisibleColumnCount(); ++ordinal) {
            const int candidate = Grid()->GetVisibleColumn(ordinal);
            if (!Grid()->IsColumnShown(candidate))
                continue;
            if (candidate == column)
                return QPoint(x + 5, 5);
            x += Grid()->GetColumnWidth(candidate);
        }
        return QPoint(-1, -1);
    }
    // A custom unit in use for the sensor type, its scale from 0 to maximum.
    static CAxisCustomUnits CustomUnit(int sensorType, const char* name, const char* unit, double maximum)
    {
        CAxisCustomUnits custom;
        custom.SensorType = sensorType;
        custom.Use = 1;
        custom.Name = name;
        custom.Unit = unit;
        custom.Min = 0.0;
        custom.Max = maximum;
        return custom;
    }
};

TEST_F(ViewDataGridTest, RowsFollowTheSamplesAndColumnsTheProbes)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 240);
    EXPECT_EQ(Grid()->GetVisibleColumnCount(), 2 + 7);
    EXPECT_EQ(Grid()->GetColumnWidth(2), kViewDataProbeColumnWidth);
    EXPECT_EQ(Grid()->GetProbeForColumn(1), -1);
    EXPECT_EQ(Grid()->GetProbeForColumn(4), 2);
    // A value exactly at a sample, none between samples (the step is 1 s).
    EXPECT_FALSE(Grid()->GetCellText(10, 2).IsEmpty());
    // The switched-off probe 5 shows no values.
    EXPECT_TRUE(Grid()->GetCellText(10, 6).IsEmpty());
    EXPECT_EQ(Grid()->GetCellColour(10, 6), kViewDataNoDataColour);
    // Without samples there are no rows.
    BuildSet({0, 4}, {new CMaximumMinimumAnalysis});
    EXPECT_EQ(Grid()->GetRowCount(), 0);
    EXPECT_TRUE(Grid()->GetCellText(0, 2).IsEmpty());
}

// Runs recorded at different intervals: the rows step by the greatest
// common divisor of the intervals (as the printed table does), so every
// sample of each has its row; an overlay at 1.5 s beside a run at 1 s
// shows its sample at 1.5 s.
TEST_F(ViewDataGridTest, ProbesAtDifferentIntervalsShowEverySample)
{
    SRunShape shape;
    shape.overlays = {1};
    BuildSet(shape, {new CMaximumMinimumAnalysis});
    ASSERT_NE(Grid(), nullptr);
    CProbeResult* overlayProbe = run->GetOverlay(0)->GetProbeResult(0);
    std::vector<double> values(40, 50.0);
    overlayProbe->SetData(values.data(), 40, CMilliseconds(1500), 0);
    Grid()->AttachRun(run.get(), 1, 1);
    CMilliseconds time;
    ASSERT_TRUE(Grid()->GetRowTime(3, time));
    EXPECT_EQ(time.GetMilliseconds(), 1500);
    EXPECT_EQ(Grid()->GetRowCount(), 239000 / 500 + 1);
    // Probe 1 of the base run, then of the overlay.
    const int overlayColumn = 3;
    ASSERT_EQ(Grid()->GetProbeForColumn(overlayColumn), 7);
    EXPECT_FALSE(Grid()->GetCellText(3, overlayColumn).IsEmpty()) << "the overlay's sample at 1.5 s";
    EXPECT_TRUE(Grid()->GetCellText(3, 2).IsEmpty()) << "the run has no sample at 1.5 s";
    EXPECT_FALSE(Grid()->GetCellText(2, 2).IsEmpty());
    EXPECT_TRUE(Grid()->GetCellText(2, overlayColumn).IsEmpty());

    // A probe whose second event records every 250 ms from 10 s: its rows
    // come every 250 ms, the sample at 10.25 s in sight.
    CProbeResult* events = run->GetProbeResult(0);
    std::vector<double> readings(20, 60.0);
    events->SetData(readings.data(), 20, CMilliseconds(1000), 0);
    events->AddSampleInterval(CSampleInterval(CMilliseconds(250), 10, CMilliseconds(10000)));
    CMilliseconds last;
    ASSERT_TRUE(events->GetSampleTime(19, last));
    ASSERT_EQ(last.GetMilliseconds(), 12250);
    Grid()->AttachRun(run.get(), 0, 1);
    ASSERT_TRUE(Grid()->GetRowTime(41, time));
    EXPECT_EQ(time.GetMilliseconds(), 10250);
    EXPECT_FALSE(Grid()->GetCellText(41, 2).IsEmpty()) << "the second event's sample at 10.25 s";
    EXPECT_TRUE(Grid()->GetCellText(41, 3).IsEmpty()) << "probe 2 records every second";
}

TEST_F(ViewDataGridTest, ALiveRunFollowingItsNewestSamplesShowsTheLastPageCompact)
{
    // Live with the view at the end of the data: the last page, the newest
    // row highlighted, no vertical bar. A view fixed by the user, or one
    // scrolled back, pages as usual from the top row.
    struct Case
    {
        const char* name;
        int fixed;
        long long zoomEnd;
        bool compact;
    };
    for (const Case& c : {Case{"following", 0, 239000, true}, Case{"view fixed", 1, 239000, false},
                          Case{"scrolled back", 0, 120000, false}}) {
        SCOPED_TRACE(c.name);
        BuildSet({}, {new CMaximumMinimumAnalysis}, [&c](CVekfile& each) {
            each.SetRealTime(1, false);
            each.SetRealTimeViewFixed(c.fixed, false);
            each.SetUserZoom(CZoom(CMilliseconds(0), CMilliseconds(c.zoomEnd), 0.0, 300.0));
        });
        ASSERT_NE(Grid(), nullptr);
        Grid()->resize(700, kViewDataHeaderHeight + 10 * kViewDataRowHeight);
        Grid()->AttachRun(run.get(), 1, 0);
        EXPECT_EQ(Grid()->IsCompactMode(), c.compact);
        std::int64_t first = 0, last = 0;
        int highlighted = 0;
        Grid()->GetPageRows(first, highlighted, last);
        EXPECT_EQ(last, 239);
        if (c.compact) {
            EXPECT_EQ(first, 240 - Grid()->GetRowsOnPage());
            EXPECT_EQ(highlighted, Grid()->GetRowsOnPage() - 1);
        } else {
            EXPECT_EQ(first, Grid()->GetTopRow());
            EXPECT_EQ(highlighted, -1);
        }
        const auto bars = Grid()->findChildren<QScrollBar*>();
        const bool verticalShown = std::any_of(bars.begin(), bars.end(), [](const QScrollBar* bar) {
            return bar->orientation() == Qt::Vertical && !bar->isHidden();
        });
        EXPECT_EQ(verticalShown, !c.compact);
        // Painting the page reads only rows that exist.
        QImage picture(Grid()->size(), QImage::Format_RGB32);
        Grid()->render(&picture);
    }
}

TEST_F(ViewDataGridTest, HumidityCellsGoThroughTheirBulbAndReferenceTemperatures)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    ASSERT_NE(Grid(), nullptr);
    run->GetProbeResult(0)->SetMeasurementType(3);
    run->GetProbeResult(2)->SetMeasurementType(3);
    run->m_nReferenceProbe = run->GetProbeResult(3)->GetProbeNumber();
    Grid()->AttachRun(run.get(), 0, 1);
    CMilliseconds time;
    ASSERT_TRUE(Grid()->GetRowTime(10, time));
    const auto valueOf = [&](int index) {
        double value = 0.0;
        int sample = 0, isSample = 0;
        EXPECT_TRUE(run->GetProbeValueAtTime(index, time, value, sample, isSample, false, true));
        return value;
    };
    // The first probe has no bulb before it: no value shown.
    EXPECT_TRUE(Grid()->GetCellText(10, 2).IsEmpty());
    // The third reads beside the second (its bulb), corrected to the
    // reference probe's temperature.
    const CString expected(
        units.FormatMeasurement(valueOf(2), 3, true, valueOf(1), valueOf(3), false, false, 0).c_str());
    EXPECT_EQ(Grid()->GetCellText(10, 4), expected);
}

TEST_F(ViewDataGridTest, NumbersAboveNineWidenTheColumnsAndLongLabelsAreCut)
{
    BuildSet({}, {new CMaximumMinimumAnalysis}, [](CVekfile& each) { each.GetProbeResult(0)->SetProbeNumber(12); });
    EXPECT_EQ(Grid()->GetColumnWidth(2), kViewDataProbeColumnWidth + 6);
    EXPECT_EQ(CViewDataGrid::AbbreviateLabel("Oven centre"),
              CString("Ove") + kalvix::ui::LoadKitString(33760) + CString("tre"));
    EXPECT_EQ(CViewDataGrid::AbbreviateLabel("Oven centr"), CString("Oven centr"));
}

// A probe of a custom unit is headed by the unit's name: its column is as
// wide as a three-digit probe number with that name, in the header's bold
// font, so the header keeps to one line; every probe column takes that width.
TEST_F(ViewDataGridTest, ACustomUnitsProbeColumnIsWideEnoughForItsHeader)
{
    CAxisCustomUnits pressure = CustomUnit(6, "Pressure", "kPa", 100.0);
    BuildSet({}, {new CMaximumMinimumAnalysis}, [&pressure](CVekfile& each) {
        each.GetProbeResult(1)->SetMeasurementType(6);
        each.SetAxisCustomUnits({&pressure});
    });
    ASSERT_NE(Grid(), nullptr);
    ASSERT_EQ(Grid()->GetUnitText(6), CString("Pressure"));
    QFont bold = Grid()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int needed = metrics.horizontalAdvance(QStringLiteral("#100 (Pressure)"));
    ASSERT_GT(needed, kViewDataProbeColumnWidth);
    EXPECT_GE(Grid()->GetColumnWidth(3), needed);
    EXPECT_GE(Grid()->GetColumnWidth(3),
              metrics.horizontalAdvance(kalvix::ui::ToQString(Grid()->GetProbeHeaderText(3))));
    for (int column = 2; column < Grid()->GetColumnCount(); ++column)
        EXPECT_EQ(Grid()->GetColumnWidth(column), Grid()->GetColumnWidth(3)) << column;
}

// A rate-of-change probe's header names the probe it is taken from; the
// logger's built-in sensor is titled as such, with its index.
TEST_F(ViewDataGridTest, RateHeadersNameTheirSourceAndTheBuiltInSensorIsNamed)
{
    viewData.SetHeaderStyle(0);
    int rateIndex = -1;
    BuildSet({}, {new CMaximumMinimumAnalysis}, [&rateIndex](CVekfile& each) {
        each.GetProbeResult(2)->SetProbeType(7);
        auto* rate = new CDerivedProbeResult(9);
        rate->CopyData(each.GetProbeResult(0));
        rate->SetProbeNumber(9);
        rate->SetMeasurementType(4);
        rate->AddSourceProbe(1, CDerivedProbeResult::listA);
        rateIndex = each.AddProbeResult(rate);
    });
    ASSERT_NE(Grid(), nullptr);
    ASSERT_GE(rateIndex, 0);
    int rateColumn = -1;
    for (int column = 2; column < Grid()->GetColumnCount(); ++column)
        if (Grid()->GetProbeForColumn(column) == rateIndex)
            rateColumn = column;
    ASSERT_GE(rateColumn, 2);
    EXPECT_EQ(Grid()->GetProbeHeaderText(rateColumn), CString("#9 ") + Text(33658) + CString("2"));
    CString builtIn;
    builtIn.Format(static_cast<const char*>(Text(33983)), 3);
    EXPECT_EQ(Grid()->GetProbeHeaderText(4), builtIn);
    EXPECT_EQ(Grid()->GetProbeHeaderText(2), CString("#1"));
}

// A row carries the marker of the zone that starts exactly at its time (or
// -99 at the end of the last zone); rows between carry none.
TEST_F(ViewDataGridTest, ZoneMarkersSitOnlyOnExactSampleTimes)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    std::vector<CZoom> windows;
    ASSERT_TRUE(run->GetZoneWindows(windows, 0));
    ASSERT_FALSE(windows.empty());
    int markers = 0;
    int ends = 0;
    for (std::int64_t row = 0; row < Grid()->GetRowCount(); ++row) {
        CMilliseconds time;
        Grid()->GetRowTime(row, time);
        const int zone = Grid()->GetZoneMarker(row);
        if (zone == 0)
            continue;
        if (zone == -99) {
            ++ends;
            EXPECT_EQ(windows.back().GetEndTime().GetMilliseconds(), time.GetMilliseconds());
            continue;
        }
        ++markers;
        ASSERT_LE(zone, static_cast<int>(windows.size()));
        EXPECT_EQ(windows[static_cast<size_t>(zone - 1)].GetStartTime().GetMilliseconds(), time.GetMilliseconds());
    }
    EXPECT_EQ(markers, static_cast<int>(windows.size()));
    EXPECT_EQ(ends, 1);
    // Zone markers are a position feature.
    view.GetViewOptions()->m_bZoneFeatures = 0;
    view.Rebuild(1);
    for (std::int64_t row = 0; row < Grid()->GetRowCount(); ++row)
        EXPECT_EQ(Grid()->GetZoneMarker(row), 0);
}

// Bold stands out: a zone's marker row, a reading the logger marked as not
// taken (a broken connection, on the alarm colour) and the positions past
// the end of the oven's last zone.
TEST_F(ViewDataGridTest, MarkersReadingsNotSetAndPositionsPastTheZonesStandOut)
{
    BuildSet({}, {new CMaximumMinimumAnalysis},
             [](CVekfile& each) { result_grid_fixture::MarkReading(each.GetProbeResult(0), 10, kUnsetBrokenConnection); });
    ASSERT_NE(Grid(), nullptr);
    ASSERT_GT(Grid()->GetRowCount(), 12);
    EXPECT_TRUE(Grid()->IsCellEmphasised(10, 2)) << "a broken connection";
    EXPECT_FALSE(Grid()->GetCellText(10, 2).IsEmpty()) << "the marker's text";
    EXPECT_EQ(Grid()->GetCellColour(10, 2), Grid()->GetAlarmColour());
    EXPECT_FALSE(Grid()->IsCellEmphasised(11, 2));
    EXPECT_FALSE(Grid()->IsCellEmphasised(10, 3)) << "the other probes' readings of that time";

    std::vector<CZoom> windows;
    ASSERT_TRUE(run->GetZoneWindows(windows, 0));
    ASSERT_FALSE(windows.empty());
    const long long end = windows.back().GetEndTime().GetMilliseconds();
    bool before = false, after = false;
    for (std::int64_t row = 0; row < Grid()->GetRowCount(); ++row) {
        CMilliseconds time;
        ASSERT_TRUE(Grid()->GetRowTime(row, time));
        const bool marker = Grid()->GetZoneMarker(row) != 0;
        const bool past = time.GetMilliseconds() > end;
        EXPECT_EQ(Grid()->IsCellEmphasised(row, 1), marker || past) << row;
        if (marker) {
            EXPECT_TRUE(Grid()->IsCellEmphasised(row, 3)) << row;
        }
        before = before || !past;
        after = after || past;
    }
    EXPECT_TRUE(before && after) << "rows on both sides of the last zone's end";
}

TEST_F(ViewDataGridTest, WithoutTheThemeTheGridKeepsItsOwnLines)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    EXPECT_EQ(Grid()->GetLineColour(), kViewDataLineColour);
    viewData.SetGridTheme(true, 0x00FF00, 0x0000FF);
    view.Rebuild(1);
    EXPECT_EQ(Grid()->GetLineColour(), 0x0000FFu);
    EXPECT_EQ(Grid()->GetAlternateRowColour(), 0x00FF00u);
}

// The document's view-data settings reach the grid: how the probe headers
// are titled, whether the row header shows the time or the sample number,
// and whether the position column stays when the probes scroll sideways.
TEST_F(ViewDataGridTest, TheViewDataSettingsTitleTheHeadersAndRowsAndFreezeThePosition)
{
    struct Case {
        int headerStyle;
        int rowHeaderTime;
        int frozen;
        const char* header;
        bool numbered;
    };
    for (const Case& c : {Case{0, 1, 1, "#1", false}, Case{3, 0, 0, "#1 (", true}, Case{0, 0, 1, "#1", true}}) {
        SCOPED_TRACE(c.headerStyle);
        viewData.SetHeaderStyle(c.headerStyle);
        viewData.SetRowHeaderShowsTime(c.rowHeaderTime);
        viewData.SetPositionColumnFrozen(c.frozen);
        BuildSet({}, {new CMaximumMinimumAnalysis});
        ASSERT_NE(Grid(), nullptr);
        const CString header = Grid()->GetProbeHeaderText(2);
        if (c.headerStyle == 0)
            EXPECT_EQ(header, CString(c.header));
        else
            EXPECT_EQ(header.Left(4), CString(c.header));
        EXPECT_EQ(Grid()->GetCellText(7, 0) == CString("7"), c.numbered);
        Grid()->SetPositionColumn(true);
        int first = 0, frozen = 0;
        Grid()->GetHorizontalScrollState(first, frozen);
        EXPECT_EQ(frozen, Grid()->IsColumnShown(1) ? c.frozen : 0);
    }
}

// A kiln's position column counts the cars pushed in, one more for each
// car length travelled; a kiln recipe without a car length counts nothing.
TEST_F(ViewDataGridTest, AKilnsPositionColumnCountsTheCarsPushedIn)
{
    for (const double car : {250.0, 0.0}) {
        SCOPED_TRACE(car);
        BuildSet({}, {new CMaximumMinimumAnalysis}, [car](CVekfile& shown) {
            CProcessFile* file = shown.GetProcessFile();
            file->GetOven()->SetOvenTypeCode(CKilnRecipe::kKilnOvenType);
            auto* kiln = new CKilnRecipe;
            kiln->CopyFrom(*file->GetRecipe());
            kiln->SetCarLength(CMillimeters(car, kLengthMillimeters));
            kiln->GetLineSpeed().Initialise(CLineSpeed::modeSingle, 1);
            kiln->GetLineSpeed().SetSpeed(0, 0.01);  // 10 mm a second
            file->SetRecipe(kiln, 1);
        });
        recipe = nullptr;
        ASSERT_NE(Grid(), nullptr);
        for (const auto& [seconds, count] : {std::pair{0, "1"}, {24, "1"}, {25, "2"}, {60, "3"}}) {
            std::int64_t row = -1;
            for (std::int64_t r = 0; r < Grid()->GetRowCount(); ++r) {
                CMilliseconds time;
                if (Grid()->GetRowTime(r, time) && time.GetMilliseconds() == seconds * 1000LL)
                    row = r;
            }
            ASSERT_GE(row, 0) << seconds;
            EXPECT_EQ(Grid()->GetCellText(row, 1), CString(car > 0.0 ? count : "")) << seconds;
        }
    }
}

// The position column is there only where the run has positions: not for
// an oven of a timed type other than a cyclic one, nor for a target or a
// baseline run, nor for a run without a line speed (a retort's batch, whose
// column would be headed by a distance it never had).
TEST_F(ViewDataGridTest, ThePositionColumnIsLeftOutWhereTheRunHasNoPositions)
{
    const struct {
        int ovenType;
        int runType;
        double speed;
        bool shown;
    } cases[] = {{0, 0, 0.01, true},  {2, 0, 0.01, true},  {1, 0, 0.01, false},
                 {8, 0, 0.01, false}, {0, 5, 0.01, false}, {0, 4, 0.01, false}, {0, 0, 0.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ovenType << " " << c.runType << " " << c.speed);
        BuildSet({}, {new CMaximumMinimumAnalysis}, [&c](CVekfile& shown) {
            shown.GetProcessFile()->GetOven()->SetOvenTypeCode(c.ovenType);
            shown.GetProcessFile()->GetRecipe()->GetLineSpeed().SetSpeed(0, c.speed);
            if (c.runType != 0)
                shown.SetRunType(c.runType);
        });
        ASSERT_NE(Grid(), nullptr);
        Grid()->SetPositionColumn(true);
        EXPECT_EQ(Grid()->IsColumnShown(1), c.shown);
        EXPECT_EQ(Grid()->IsPositionColumnShown(), c.shown);
    }
}

// The position column is headed by the oven: a cyclic oven by its cycle, a
// kiln by its pushes or, with the "ShowKilnPushes" option off, by its cars,
// other ovens by the distance in the length unit.
TEST_F(ViewDataGridTest, ThePositionHeaderFollowsTheOvenAndTheKilnPushesOption)
{
    CScopedStringTable texts({{33633, "Pushes"}, {33634, "Cars"}, {33650, "Distance (%1)"}, {33758, "Cycle"}});
    const struct {
        int ovenType;
        int pushes;
        const char* header;
    } cases[] = {{CKilnRecipe::kKilnOvenType, 1, "Pushes"}, {CKilnRecipe::kKilnOvenType, 0, "Cars"},
                 {2, 1, "Cycle"}, {1, 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ovenType << " " << c.pushes);
        view.GetViewOptions()->m_bShowKilnPushes = c.pushes;
        BuildSet({}, {new CMaximumMinimumAnalysis},
                 [&c](CVekfile& shown) { shown.GetProcessFile()->GetOven()->SetOvenTypeCode(c.ovenType); });
        ASSERT_NE(Grid(), nullptr);
        const CString expected = c.header != nullptr
                                     ? CString(c.header)
                                     : CString("Distance (") + CString(units.GetLengthUnitText().c_str()) + ")";
        EXPECT_EQ(Grid()->GetPositionHeaderText(), expected);
    }
}

// A run whose logger left its readings unchecked says so on the view-data
// page, before any other note.
TEST_F(ViewDataGridTest, ARunWithTheUncheckedStateFlagShowsItsNote)
{
    CScopedStringTable texts({{24205, "Readings unchecked"}});
    BuildSet({}, {new CMaximumMinimumAnalysis}, [](CVekfile& r) { r.SetRunFlag(4, true); });
    ASSERT_NE(view.GetViewDataPage(), nullptr);
    view.ShowPage(view.GetViewDataPageIndex(), 0);
    QLabel* note = view.GetViewDataPage()->GetNoteText();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), QStringLiteral(" Readings unchecked"));
}

TEST_F(ViewDataGridTest, HeaderClicksSwitchAndIsolateProbes)
{
    BuildSet({240, 4, {2}}, {new CMaximumMinimumAnalysis});
    std::vector<WPARAM> posted;
    kalvix::ui::OnWindowMessage(&host, RegisterWindowMessage("Analysis View: Options Changed"),
                                [&posted](CWindowMessageEvent& event) {
                                    posted.push_back(event.m_wParam);
                                    return LRESULT(1);
                                });
    // Right click on probe 1: only the probes numbered 1 stay on (the
    // overlay's too); a second right click brings every probe back.
    Grid()->OnHeaderRightClick(HeaderOf(2));
    QCoreApplication::processEvents();
    for (int p = 0; p < run->GetProbeCount(); ++p)
        EXPECT_EQ(run->GetProbeResult(p)->IsEnabled() != 0, p == 0) << p;
    EXPECT_TRUE(run->GetOverlay(0)->GetProbeResult(0)->IsEnabled());
    EXPECT_FALSE(run->GetOverlay(0)->GetProbeResult(1)->IsEnabled());
    Grid()->OnHeaderRightClick(HeaderOf(2));
    QCoreApplication::processEvents();
    for (int p = 0; p < run->GetProbeCount(); ++p)
        EXPECT_TRUE(run->GetProbeResult(p)->IsEnabled()) << p;
    EXPECT_EQ(posted, (std::vector<WPARAM>{2, 2}));
    // A left click switches a probe off, but never the only one on.
    Grid()->OnHeaderLeftClick(HeaderOf(3));
    EXPECT_FALSE(run->GetProbeResult(1)->IsEnabled());
    for (int p = 0; p < run->GetProbeCount(); ++p)
        run->GetProbeResult(p)->SetEnabled(p == 0 ? 1 : 0);
    for (int p = 0; p < run->GetOverlay(0)->GetProbeCount(); ++p)
        run->GetOverlay(0)->GetProbeResult(p)->SetEnabled(0);
    Grid()->OnHeaderLeftClick(HeaderOf(2));
    EXPECT_TRUE(run->GetProbeResult(0)->IsEnabled());
}

TEST_F(ViewDataGridTest, ScrollingTellsTheGraphsAndTheCursorIsFollowedOnce)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    QWidget graph;
    std::vector<std::pair<WPARAM, long long>> heard;
    kalvix::ui::OnWindowMessage(&graph, RegisterWindowMessage("Analysis View: Top Row Changed"),
                                [&heard](CWindowMessageEvent& event) {
                                    heard.emplace_back(event.m_wParam,
                                                       reinterpret_cast<const CMilliseconds*>(event.m_lParam)
                                                           ->GetMilliseconds());
                                    return LRESULT(1);
                                });
    Grid()->SetNotifyWindow(&graph);
    Grid()->OnVScroll(1, 0);
    EXPECT_EQ(Grid()->GetTopRow(), 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (std::pair<WPARAM, long long>{1, 1000}));
    // The cursor moves: the grid follows and says so once; the same time
    // again (the graph answering) does nothing.
    EXPECT_EQ(Grid()->OnCursorMoved(CMilliseconds(30000)), 1);
    EXPECT_EQ(Grid()->GetTopRow(), 30);
    EXPECT_EQ(Grid()->OnCursorMoved(CMilliseconds(30000)), 0);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].first, 0u);
    // Before the start: the first row.
    Grid()->ScrollToTime(CMilliseconds(-5000), false);
    EXPECT_EQ(Grid()->GetTopRow(), 0);
}

// A probe that counts the grid's reads of it: whether it is switched on is
// asked for its header and for each of its cells a paint shows.
class CCountedProbe : public CProbeResult
{
public:
    CCountedProbe(int number, int samples, std::shared_ptr<int> reads) : CProbeResult(number), m_reads(std::move(reads))
    {
        std::vector<double> values(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i)
            values[static_cast<size_t>(i)] = 25.0 + 200.0 * std::sin(3.14159 * i / samples) - number;
        SetProbeType(2);
        SetData(values.data(), samples, CMilliseconds(1000), 0);
    }
    int IsEnabled() const override
    {
        ++*m_reads;
        return CProbeResult::IsEnabled();
    }

private:
    std::shared_ptr<int> m_reads;
};

// Scrolling the view-data tab a page down formats and draws the cells of
// the new page only: a run of 200,000 rows reads its probes as often as one
// of 2,000, and the probe columns past the tab's width are not read.
TEST_F(ViewDataGridTest, APageScrolledReadsTheCellsItShowsWhateverTheRunsLength)
{
    constexpr int kCounted = 30;
    struct SPage
    {
        int reads = 0;
        int rows = 0;
        int topRow = 0;
        bool valueShown = false;
    };
    const auto scrollAPage = [this](int samples) {
        const auto reads = std::make_shared<int>(0);
        SRunShape shape;
        shape.samples = samples;
        BuildSet(shape, {new CMaximumMinimumAnalysis}, [&](CVekfile& each) {
            for (int n = 10; n < 10 + kCounted; ++n)
                each.AddProbeResult(new CCountedProbe(n, samples, reads));
        });
        view.ShowPage(view.GetViewDataPageIndex(), 0);
        CViewDataGrid* grid = Grid();
        EXPECT_NE(grid, nullptr);
        SPage page;
        if (grid == nullptr)
            return page;
        grid->resize(900, 600);
        QImage picture(grid->size(), QImage::Format_RGB32);
        grid->render(&picture);
        *reads = 0;
        grid->OnVScroll(3, 0);   // page down, as the scroll bar sends it
        grid->render(&picture);
        page.reads = *reads;
        page.rows = grid->GetRowsOnPage();
        page.topRow = grid->GetTopRow();
        page.valueShown = !grid->GetCellText(grid->GetTopRow(), grid->GetColumnCount() - kCounted).IsEmpty();
        return page;
    };
    const SPage longRun = scrollAPage(200000);
    const SPage shortRun = scrollAPage(2000);
    ASSERT_GT(shortRun.rows, 10);
    EXPECT_EQ(longRun.rows, shortRun.rows);
    EXPECT_EQ(longRun.topRow, longRun.rows);
    EXPECT_EQ(shortRun.topRow, shortRun.rows);
    EXPECT_TRUE(longRun.valueShown && shortRun.valueShown);
    EXPECT_GE(shortRun.reads, shortRun.rows) << "the counted probes' columns on the page are read";
    EXPECT_EQ(longRun.reads, shortRun.reads);
    EXPECT_LT(longRun.reads, kCounted * longRun.rows) << "the columns past the tab's width are not";
}

// Every cell of the page, the headers too, is outlined in the grid's line
// colour, the lines of neighbouring cells side by side.
TEST_F(ViewDataGridTest, EveryCellOfThePageIsOutlined)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    ASSERT_NE(Grid(), nullptr);
    Grid()->resize(600, 300);
    Grid()->SetGridTheme(true, RGB(240, 240, 240), RGB(255, 0, 0));
    Grid()->AttachRun(run.get(), 0, 0);
    QImage picture(Grid()->size(), QImage::Format_RGB32);
    Grid()->render(&picture);
    const QRgb line = qRgb(255, 0, 0);
    int x = 0;
    for (const int column : Grid()->GetPaintedColumns()) {
        const int width = Grid()->GetColumnWidth(column);
        if (x + width > picture.width() - Grid()->GetScrollBarExtent())
            break;
        for (int r = -1; r < Grid()->GetRowsOnPage(); ++r) {
            const QRect cell = r < 0 ? QRect(x, 0, width, kViewDataHeaderHeight)
                                     : QRect(x, kViewDataHeaderHeight + r * kViewDataRowHeight, width, kViewDataRowHeight);
            const int midX = cell.center().x(), midY = cell.center().y();
            for (const QPoint& edge : {cell.topLeft(), cell.bottomRight(), QPoint(midX, cell.top()),
                                       QPoint(midX, cell.bottom()), QPoint(cell.left(), midY), QPoint(cell.right(), midY)})
                EXPECT_EQ(picture.pixel(edge), line) << "column " << column << " row " << r;
            EXPECT_NE(picture.pixel(cell.left() + 1, cell.top() + 1), line) << "column " << column << " row " << r;
        }
        x += width;
    }
    EXPECT_GT(x, 300);
}

// The cursor plug-in of the main graph: the grid follows its moves, and the
// graph answering the grid's message (moving the cursor there) loops no
// further.
namespace {
struct CTestViewDataCursor : CGViewDataCursor
{
    using CGDraggableCursor::NotifyObservers;
};
} // namespace

TEST_F(ViewDataGridTest, TheGraphsCursorIsFollowedWithoutALoop)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    CGraph chart;
    chart.resize(600, 400);
    CGAxes axes;
    ASSERT_TRUE(chart.AttachPlugin(&axes));
    CGProbeResult trace(run.get(), -1);
    trace.SetProbeIndex(0);
    ASSERT_TRUE(chart.AttachPlugin(&trace));
    CTestViewDataCursor cursor;
    cursor.SetRun(run.get(), 0, FALSE);
    ASSERT_TRUE(chart.AttachPlugin(&cursor));
    QWidget graphView;
    int heard = 0;
    kalvix::ui::OnWindowMessage(&graphView, RegisterWindowMessage("Analysis View: Top Row Changed"),
                                [&](CWindowMessageEvent& event) {
                                    ++heard;
                                    // The graph view moves its cursor to the time, which reaches
                                    // the grid again.
                                    cursor.SetCursorTime(*reinterpret_cast<const CMilliseconds*>(event.m_lParam),
                                                         FALSE, 0);
                                    cursor.NotifyObservers(0);
                                    return LRESULT(0);
                                });
    Grid()->SetNotifyWindow(&graphView);
    Grid()->SetGraph(&chart);
    ASSERT_TRUE(Grid()->HookCursor());
    EXPECT_EQ(FindGraphPlugin(&chart, "CGViewDataCursor"), &cursor);
    EXPECT_EQ(FindGraphPlugin(&chart, "CGNothing"), nullptr);
    cursor.SetCursorTime(CMilliseconds(40000), FALSE, 0);
    cursor.NotifyObservers(0);
    EXPECT_EQ(Grid()->GetTopRow(), 40);
    EXPECT_EQ(heard, 1);
    // Unhooked, the cursor's moves no longer reach the grid.
    Grid()->UnhookCursor();
    cursor.SetCursorTime(CMilliseconds(50000), FALSE, 0);
    cursor.NotifyObservers(0);
    EXPECT_EQ(Grid()->GetTopRow(), 40);
    // The analysis view hands the main graph's chart to the grid it builds.
    view.SetGraphViewChart(&chart);
    view.Rebuild(1);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->GetGraph(), &chart);
    Grid()->UnhookCursor();
    chart.DetachPlugin(&cursor);
    chart.DetachPlugin(&trace);
    chart.DetachPlugin(&axes);
}

TEST_F(ViewDataGridTest, ProbeColumnsScrollSidewaysBehindTheFrozenColumns)
{
    SRunShape shape;
    shape.overlays = {3, 3};
    BuildSet(shape, {new CMaximumMinimumAnalysis});
    ASSERT_NE(Grid(), nullptr);
    Grid()->resize(300, 300);
    ASSERT_TRUE(Grid()->NeedsHorizontalBar());
    const std::vector<int> before = Grid()->GetPaintedColumns();
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(before[0], 0);
    Grid()->OnHScroll(1, 0);
    EXPECT_EQ(Grid()->GetFirstScrolledColumn(), 3);
    const std::vector<int> after = Grid()->GetPaintedColumns();
    // The row header (and the position column when shown) stay; the probes
    // move on by one.
    const size_t frozen = Grid()->IsColumnShown(1) ? 2 : 1;
    EXPECT_EQ(after[frozen], Grid()->GetVisibleColumn(3));
    // A header click hits the column painted there.
    int row = -1, column = -1;
    int x = 0;
    for (size_t i = 0; i < frozen; ++i)
        x += Grid()->GetColumnWidth(after[i]);
    ASSERT_TRUE(Grid()->HitTest(QPoint(x + 2, 5), row, column));
    EXPECT_EQ(column, after[frozen]);
    // Far right is kept within the range; the state carries over.
    Grid()->OnHScroll(7, 0);
    const int last = Grid()->GetFirstScrolledColumn();
    Grid()->OnHScroll(1, 0);
    EXPECT_EQ(Grid()->GetFirstScrolledColumn(), last);
    int first = 0, frozenState = 0;
    Grid()->GetHorizontalScrollState(first, frozenState);
    Grid()->SetHorizontalScrollState(3, frozenState);
    EXPECT_EQ(Grid()->GetFirstScrolledColumn(), 3);
    // Stored with the other position-column state: moved by one.
    Grid()->SetHorizontalScrollState(3, frozenState ? 0 : 1);
    EXPECT_EQ(Grid()->GetFirstScrolledColumn(), frozenState ? 4 : 2);
    // Wide enough for every column: no sideways scrolling.
    Grid()->resize(3000, 300);
    EXPECT_FALSE(Grid()->NeedsHorizontalBar());
}

// With the overlays shown, an overlay's probe header names its run: a
// target run as the target, any other overlay by its number.
// Under the number-and-unit header style a rate of change (measurement
// type 4) takes the pack's own header form; other probes keep "#n (unit)".
TEST_F(ViewDataGridTest, ARateOfChangeHeaderTakesThePacksForm)
{
    viewData.SetHeaderStyle(3);
    BuildSet({}, {new CMaximumMinimumAnalysis});
    ASSERT_NE(Grid(), nullptr);
    ASSERT_NE(run->GetProbeResult(0), nullptr);
    run->GetProbeResult(0)->SetMeasurementType(4);
    CScopedStringTable texts({{24195, "#%d rate (%s)"}, {33169, "K/s"}});
    Grid()->AttachRun(run.get(), 0, 1);
    const CString unit = Grid()->GetUnitText(4);
    ASSERT_FALSE(unit.IsEmpty());
    EXPECT_EQ(Grid()->GetProbeHeaderText(2), CString("#1 rate (") + unit + ")");
    EXPECT_EQ(Grid()->GetProbeHeaderText(3).Find(" rate ("), -1) << "a temperature probe";
}

TEST_F(ViewDataGridTest, ATargetOverlaysHeadersNameTheTarget)
{
    for (const int runType : {0, 4}) {
        SCOPED_TRACE(runType);
        SRunShape shape;
        shape.overlays = {2};
        BuildSet(shape, {new CMaximumMinimumAnalysis});
        ASSERT_NE(Grid(), nullptr);
        ASSERT_NE(run->GetOverlay(0), nullptr);
        run->GetOverlay(0)->SetRunType(runType);
        CScopedStringTable texts({{24056, "(target)"}});
        Grid()->AttachRun(run.get(), 1, 1);
        const int overlayColumn = 3;   // probe 1 of the base run, then of the overlay
        const CString header = Grid()->GetProbeHeaderText(overlayColumn);
        EXPECT_EQ(header.Find("(target)") != -1, runType == 4) << static_cast<const char*>(header);
        EXPECT_EQ(Grid()->GetProbeHeaderText(2).Find("(target)"), -1) << "the base run's own probe";
    }
}

TEST_F(ViewDataGridTest, CustomUnitsAndOverlayRunsShowInCellsAndHeaders)
{
    SRunShape shape;
    shape.overlays = {2};
    BuildSet(shape, {new CMaximumMinimumAnalysis});
    ASSERT_NE(Grid(), nullptr);
    // A custom unit for temperatures: its scale in the cells, its name in
    // the headers.
    CAxisCustomUnits percent = CustomUnit(0, "Percentage", "%", 100.0);
    run->SetAxisCustomUnits({&percent});
    Grid()->AttachRun(run.get(), 0, 1);
    EXPECT_EQ(Grid()->GetUnitText(0), CString("Percenta"));
    EXPECT_NE(Grid()->GetProbeHeaderText(2).Find("Percenta"), -1);
    double value = 0.0;
    int sample = 0, isSample = 0;
    CMilliseconds time;
    ASSERT_TRUE(Grid()->GetRowTime(10, time));
    ASSERT_TRUE(run->GetProbeValueAtTime(0, time, value, sample, isSample, false, true));
    EXPECT_EQ(Grid()->GetCellText(10, 2), FormatCustomUnitValue(&units, value, percent));
    EXPECT_EQ(FormatCustomUnitValue(&units, kUnsetValue, percent), CString(units.GetInvalidValueText().c_str()));
    // With the overlays shown the columns run by probe number and an
    // overlay's probe names its run and carries its badge.
    Grid()->AttachRun(run.get(), 1, 1);
    const int overlayColumn = 3;   // probe 1 of the base run, then of the overlay
    EXPECT_NE(Grid()->GetProbeHeaderText(overlayColumn).Find("(run 1)"), -1)
        << static_cast<const char*>(Grid()->GetProbeHeaderText(overlayColumn));
    EXPECT_EQ(Grid()->GetBadgeNumber(2), 1);
    EXPECT_EQ(Grid()->GetBadgeNumber(overlayColumn), 2);
    // Header colours are the probes' own, shaded by the run they come from.
    EXPECT_EQ(Grid()->GetProbeHeaderColour(2), probeColours.GetProbeColour(0, -1));
    EXPECT_EQ(Grid()->GetProbeHeaderColour(overlayColumn), probeColours.GetProbeColour(0, 0));
}

TEST_F(ViewDataGridTest, TheRunBadgeHasLightCornersAndAGridWithoutRowsFramesItsHeader)
{
    SRunShape shape;
    shape.overlays = {2};
    BuildSet(shape, {new CMaximumMinimumAnalysis});
    ASSERT_NE(Grid(), nullptr);
    Grid()->AttachRun(run.get(), 1, 1);
    const int overlayColumn = 3;
    ASSERT_EQ(Grid()->GetBadgeNumber(overlayColumn), 2);
    Grid()->resize(900, 300);
    const QRgb outline = qRgb(128, 128, 128), corner = qRgb(192, 192, 192);
    {
        const QImage image = Grid()->grab().toImage();
        const QPoint head = HeaderOf(overlayColumn);
        ASSERT_GE(head.x(), 0);
        const int left = head.x() - 5, right = left + Grid()->GetColumnWidth(overlayColumn) - 1;
        // The badge's top edge is the first grey run inside the header.
        int top = -1, first = -1, last = -1;
        for (int y = 1; y < kViewDataHeaderHeight - 2 && top < 0; ++y)
            for (int x = left + 1; x < right; ++x)
                if (image.pixel(x, y) == outline) {
                    top = y;
                    first = first < 0 ? x : first;
                    last = x;
                }
        ASSERT_GT(top, 0);
        EXPECT_EQ(image.pixel(first - 1, top), corner);
        EXPECT_EQ(image.pixel(last + 1, top), corner);
        int bottom = top + 1;
        while (bottom < kViewDataHeaderHeight && image.pixel(first - 1, bottom) == outline)
            ++bottom;
        EXPECT_GT(bottom, top + 5) << "the badge's left edge";
        EXPECT_EQ(image.pixel(first - 1, bottom), corner);
        EXPECT_EQ(image.pixel(last + 1, bottom), corner);
        EXPECT_EQ(image.pixel(first, bottom), outline);
    }
    // Too short for one row: a black frame round the header, the button
    // face below it.
    Grid()->resize(900, kViewDataHeaderHeight + 8);
    ASSERT_EQ(Grid()->GetRowsOnPage(), 0);
    const QImage image = Grid()->grab().toImage();
    const QRgb black = qRgb(0, 0, 0), face = kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE)).rgb();
    EXPECT_EQ(image.pixel(0, kViewDataHeaderHeight / 2), black);
    EXPECT_EQ(image.pixel(20, 0), black);
    EXPECT_EQ(image.pixel(20, kViewDataHeaderHeight - 1), black);
    EXPECT_EQ(image.pixel(20, kViewDataHeaderHeight + 3), face);
}

// --- the view-data page: its run selector, run switch and note

TEST_F(ViewDataGridTest, WithoutOverlaysThereIsNoRunSelector)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    CViewDataAnalysisViewPage* page = view.GetViewDataPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetRunSelector(), nullptr);
    EXPECT_EQ(page->GetSelectedRun(), run.get());
    page->ShowNote(true, 33876);
    ASSERT_NE(page->GetNoteText(), nullptr);
    EXPECT_EQ(page->GetNoteText()->x(), page->GetTitleStatic()->width() + 80 + 25);
    EXPECT_EQ(page->GetNoteText()->text(), QString(" ") + kalvix::ui::ToQString(Text(33876)));
    page->ShowNote(false, 0);
    EXPECT_TRUE(page->GetNoteText()->isHidden());
}

TEST_F(ViewDataGridTest, TheRunSelectorShowsOneRunOrAllTogether)
{
    SRunShape shape;
    shape.overlays = {2, 3};
    viewData.SetSelectedRunEntry(7);   // beyond the entries: the base run
    BuildSet(shape, {new CMaximumMinimumAnalysis});
    CViewDataAnalysisViewPage* page = view.GetViewDataPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetRunSelector(), nullptr);
    EXPECT_EQ(page->GetRunSelector()->count(), 3);
    EXPECT_EQ(page->GetSelectedRunIndex(), -1);
    EXPECT_EQ(viewData.GetSelectedRunEntry(), 0);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->GetRun(), run.get());
    // The second overlay chosen: the grid shows it alone.
    page->GetRunSelector()->setCurrentIndex(2);
    EXPECT_EQ(viewData.GetSelectedRunEntry(), 2);
    EXPECT_EQ(page->GetSelectedRun(), run->GetOverlay(1));
    EXPECT_EQ(Grid()->GetRun(), run->GetOverlay(1));
    EXPECT_EQ(Grid()->GetVisibleColumnCount(), 2 + 3);
    // The same entry again changes nothing.
    Grid()->SetTopRow(5, false);
    page->OnRunSelected(2);
    EXPECT_EQ(Grid()->GetTopRow(), 5);
    // The run switch: every run together, the selector hidden; and back.
    ASSERT_TRUE(page->GetViewDataItem()->HasSortButton());
    page->OnSortButton();
    EXPECT_TRUE(page->GetRunSelector()->isHidden());
    EXPECT_EQ(viewData.GetOverlaysShown(), 1);
    EXPECT_EQ(Grid()->GetRun(), run.get());
    EXPECT_EQ(Grid()->GetVisibleColumnCount(), 2 + 7 + 2 + 3);
    int first = 0, second = 0;
    ASSERT_TRUE(page->GetViewDataItem()->GetSortButtonBitmaps(&first, &second));
    EXPECT_EQ(first, 24066);
    page->OnSortButton();
    EXPECT_FALSE(page->GetRunSelector()->isHidden());
    EXPECT_EQ(viewData.GetOverlaysShown(), 0);
    EXPECT_EQ(Grid()->GetRun(), run->GetOverlay(1));
}

// One overlay shown alone at another line speed than the base run, whose
// overlays keep their own settings: the note says so and the zone markers
// go; at the same line speed, or when the overlays follow the run, neither.
TEST_F(ViewDataGridTest, AnOverlayAtAnotherLineSpeedShowsTheNoteWithoutZoneMarkers)
{
    struct SCase { int overlayMode; double speed; bool note; };
    for (const SCase& c : {SCase{1, 0.5, true}, SCase{1, -1.0, false}, SCase{0, 0.5, false}}) {
        SCOPED_TRACE(c.overlayMode * 10 + (c.speed > 0 ? 1 : 0));
        SRunShape shape;
        shape.overlays = {2};
        BuildSet(shape, {new CMaximumMinimumAnalysis}, [&c](CVekfile& shown) {
            // A conveyor: a batch oven's run has no positions.
            shown.GetProcessFile()->GetOven()->SetOvenTypeCode(0);
            shown.m_nOverlayMode = c.overlayMode;
            CVekfile* overlay = shown.GetOverlay(0);
            if (overlay->m_pOverlayParameters == nullptr)
                overlay->m_pOverlayParameters = new CVekfileOverlayParameters;
            CLineSpeed speeds;
            double own = 0.0;
            shown.GetLineSpeed(own);
            speeds.Initialise(CLineSpeed::modeSingle, 1);
            speeds.SetSpeed(0, c.speed > 0 ? c.speed : own);
            overlay->m_pOverlayParameters->SetLineSpeed(speeds);
        });
        CViewDataAnalysisViewPage* page = view.GetViewDataPage();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetRunSelector(), nullptr);
        page->GetRunSelector()->setCurrentIndex(1);
        ASSERT_EQ(Grid()->GetRun(), run->GetOverlay(0));
        EXPECT_EQ(!page->GetNoteText()->isHidden(), c.note);
        if (c.note) {
            EXPECT_EQ(page->GetNoteText()->text(), QString(" ") + kalvix::ui::ToQString(Text(33876)));
        }
        EXPECT_EQ(Grid()->IsShowingZoneMarkers(), !c.note);
        // The position of such a run goes into the row headers, not into
        // a column of its own.
        EXPECT_EQ(Grid()->IsPositionInRowHeader(), c.note);
        EXPECT_EQ(Grid()->IsPositionColumnShown(), !c.note);
        CMilliseconds time;
        ASSERT_TRUE(Grid()->GetRowTime(10, time));
        const CString position = ViewDataPositionText(run->GetOverlay(0), view.GetUnitsFormatter(), time);
        ASSERT_FALSE(position.IsEmpty());
        EXPECT_EQ(Grid()->GetCellText(10, 0) == position, c.note);
        // The table's text is in the analysis view's item font.
        EXPECT_EQ(Grid()->font().family(), view.CreateItemFont(33939, 400).family());
        EXPECT_EQ(Grid()->font().pixelSize(), view.CreateItemFont(33939, 400).pixelSize());
        EXPECT_EQ(Grid()->font().pointSize(), view.CreateItemFont(33939, 400).pointSize());
    }
}

// The position column shows only with the page controls of the main view
// and the view-data setting both on.
TEST_F(ViewDataGridTest, ThePositionColumnNeedsThePageControlsAndTheSetting)
{
    struct SCase { int pageControls; int setting; bool shown; };
    for (const SCase& c : {SCase{1, 1, true}, SCase{0, 1, false}, SCase{1, 0, false}}) {
        SCOPED_TRACE(c.pageControls * 10 + c.setting);
        view.GetViewOptions()->m_bPageControls = c.pageControls;
        viewData.m_showDistance = c.setting;
        // On a conveyor: a batch oven's run has no positions.
        BuildSet({}, {new CMaximumMinimumAnalysis},
                 [](CVekfile& shown) { shown.GetProcessFile()->GetOven()->SetOvenTypeCode(0); });
        ASSERT_NE(Grid(), nullptr);
        EXPECT_EQ(Grid()->IsPositionColumnShown(), c.shown);
    }
    view.GetViewOptions()->m_bPageControls = 1;
}

// While a run is recorded only the tab in front is refreshed: the view-data
// tab brought forward takes the samples that came while it was hidden.
TEST_F(ViewDataGridTest, ALiveViewDataTabBroughtForwardTakesTheNewSamples)
{
    host.show();
    BuildSet({}, {new CMaximumMinimumAnalysis}, [](CVekfile& each) { each.SetRealTime(1, false); });
    ASSERT_NE(Grid(), nullptr);
    view.ShowPage(view.GetViewDataPageIndex(), 0);
    ASSERT_TRUE(Grid()->IsCompactMode());
    view.ShowPage(0, 0);
    const std::int64_t before = Grid()->GetRowCount();
    const double added[5] = {30.0, 31.0, 32.0, 33.0, 34.0};
    for (int p = 0; p < run->GetProbeCount(); ++p)
        run->GetProbeResult(p)->AppendRawValues(added, 5, 1);
    run->UpdateFullZoom();
    view.ShowPage(view.GetViewDataPageIndex(), 0);
    EXPECT_EQ(Grid()->GetRowCount(), before + 5);
    host.hide();
}

TEST_F(ViewDataGridTest, TheSettingsOpenTheViewDataSheetThroughTheOpener)
{
    QWidget main;
    view.setParent(&main);
    int changed = 0;
    kalvix::ui::OnWindowMessage(&main, RegisterWindowMessage("Analysis View: Options Changed"),
                                [&changed](CWindowMessageEvent&) {
                                    ++changed;
                                    return LRESULT(0);
                                });
    BuildSet({}, {new CMaximumMinimumAnalysis});
    std::vector<std::pair<bool, CString>> asked;
    int answer = 2;
    CAnalysisView::SetAnalysisSettingsOpener([&](const SAnalysisSettingsRequest& request) {
        asked.emplace_back(request.viewData, request.caption);
        return answer;
    });
    view.GetViewDataPage()->EditAnalysisSettings();
    answer = 1;
    view.GetViewDataPage()->EditAnalysisSettings();
    CAnalysisView::SetAnalysisSettingsOpener({});
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].first);
    EXPECT_EQ(asked[0].second, Text(33808));
    // Only OK has the main view recalculate.
    EXPECT_EQ(changed, 1);
    view.setParent(&host);
}

// The cursor is kept inside the run: before it, it goes to the start, past
// it to the end; a run whose extent is not found yet (the empty zoom, from
// the end of time back, as a fresh import has it before its calculation)
// moves nothing, so that the pages open at the first row, not the last.
TEST_F(ViewDataGridTest, TheCursorIsKeptInsideTheRunItsExtentKnown)
{
    BuildSet({}, {new CMaximumMinimumAnalysis});
    CViewDataAnalysisViewPageItem* item = view.GetViewDataPage()->GetViewDataItem();
    ASSERT_NE(item, nullptr);
    const CZoom full = run->GetFullZoom();
    const long long start = full.GetStartTime().GetMilliseconds();
    const long long end = full.GetEndTime().GetMilliseconds();
    const struct
    {
        const char* name;
        bool extentKnown;
        long long cursor, fitted;
        int topRow;
    } cases[] = {
        {"before the run", true, start - 5000, start, 0},
        {"past the run", true, end + 5000, end, -1},
        {"extent not found yet", false, start, start, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run->SetFullZoom(c.extentKnown ? full : CZoom::Empty());
        run->SetCursorTime(CMilliseconds(c.cursor), run->GetCursorValue());
        item->FitCursorTime(run.get(), nullptr);
        EXPECT_EQ(run->GetCursorTime().GetMilliseconds(), c.fitted);
        if (c.topRow >= 0)
            EXPECT_EQ(Grid()->GetTopRow(), c.topRow);
        else
            EXPECT_GT(Grid()->GetTopRow(), 0);
    }
    run->SetFullZoom(full);
}

// --- the records and texts

TEST(AnalysisViewOptions, AFreshRecordHasFourToleranceCurves)
{
    CAnalysisViewOptions options;
    EXPECT_EQ(options.GetToleranceCurveCount(), 4);
    for (int curve = 0; curve < 4; ++curve) {
        EXPECT_EQ(options.GetToleranceInnerColour(curve), 0xFFFFFFu);
        EXPECT_EQ(options.GetToleranceOuterColour(curve), 0xFFFF00u);
    }
    options.SetToleranceText(4, 0, "x");
    options.SetToleranceInnerColour(4, 5);
    EXPECT_TRUE(options.GetToleranceText(4, 0).IsEmpty());
    EXPECT_EQ(options.GetToleranceInnerColour(4), 0u);
    EXPECT_EQ(options.GetToleranceOuterColour(4), 0u);
    options.SetToleranceText(3, 2, "Outer");
    EXPECT_EQ(options.GetToleranceText(3, 2), CString("Outer"));
    EXPECT_EQ(options.m_nPageButtons, 31);
    EXPECT_EQ(options.m_n3DRotation, 345);
    EXPECT_EQ(options.m_n3DElevation, 350);
}

} // namespace analysis_view_test
