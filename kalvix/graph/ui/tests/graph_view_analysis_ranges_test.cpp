// The area-under-curve and solar ranges on the profile chart while their
// option windows are open: shown from the recipe, dragged back to the
// document, recalculated on release, kept over a rebuild of the chart, left alone on a locked
// process file, gone when the window closes.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/plugins/g_editable_range.h"
#include "kalvix/graph/ui/tests/graph_view_fixture.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/chart/graph.h"
#include "platform/ui/registered_message.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace graph_view_analysis_ranges_test {

using graph_view_fixture::CViewSetUp;

struct SRangeCase
{
    const char* name;
    int family;
    int analysisType;
    const char* changed;
    const char* shown;
};

class GraphViewAnalysisRanges : public ::testing::TestWithParam<SRangeCase>
{
};

// The recipe's area-under-curve (12, with its time window switched on) or
// solar (27) window from 10 s to 40 s.
void AddRangeFrom10To40Seconds(CRecipe& recipe, int analysisType)
{
    if (analysisType == 12) {
        auto* area = new CAreaUnderCurveAnalysisParameters;
        area->UseTimeLimits = 1;
        area->StartTime = CMilliseconds(10000);
        area->EndTime = CMilliseconds(40000);
        recipe.AddAnalysisParameters(area);
    } else {
        auto* solar = new CSolarAnalysisParameters;
        solar->StartTime = CMilliseconds(10000);
        solar->EndTime = CMilliseconds(40000);
        recipe.AddAnalysisParameters(solar);
    }
}

// The view gives the area-under-curve element the run's fill colours (the
// palette entries its display options list), its patterns and the units
// formatter that labels the base line.
TEST(GraphViewAreaUnderCurve, TakesItsColoursPatternsAndFormatterFromTheRun)
{
    // The display options the document shares with the run's analysis.
    CAreaUnderCurveAnalysisDisplayOptions display;
    display.SetColour(1, -1);
    display.SetPattern(3, 0);
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 120);
    CAreaUnderCurveAnalysis analysis;
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    CAnalysis* added = run->FindAnalysis(12, 0, 0);
    ASSERT_NE(added, nullptr);
    added->SetDisplayOptions(&display);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    auto* area = dynamic_cast<CGAreaUnderCurveRange*>(view.GetAnalysisRange(12));
    ASSERT_NE(area, nullptr);
    const CProbeColors* colours = s.options->GetProbeColors();
    EXPECT_EQ(area->GetColours(),
              (std::vector<COLORREF>{colours->GetPaletteColour(0), 0, colours->GetPaletteColour(2),
                                     colours->GetPaletteColour(3)}));
    EXPECT_EQ(area->GetPatterns(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_NE(area->m_formatter, nullptr);
    // It is drawn without its options window, and stays drawn (without its
    // cursors) when the window closes.
    EXPECT_TRUE(area->IsEnabled());
    EXPECT_TRUE(area->IsVisible());
    SendMessage(&view, RegisterWindowMessage("Analysis View: Area Under Curve Options Changed"), 0, 0);
    SendMessage(&view, RegisterWindowMessage("Analysis View: Show Area Options dlg"), 0, 0);
    EXPECT_TRUE(area->IsEnabled());
    EXPECT_FALSE(area->IsEditable());
}

TEST_P(GraphViewAnalysisRanges, FollowTheRecipeAndReportADrag)
{
    const SRangeCase& c = GetParam();
    CViewSetUp s(c.family);
    CVekfile* run = s.SetRun(2, 120);
    ASSERT_NE(run->GetRecipe(), nullptr);
    AddRangeFrom10To40Seconds(*run->GetRecipe(), c.analysisType);
    std::vector<std::tuple<int, long long, long long>> dragged;
    std::vector<int> recalculated;
    CGraphView& view = s.Make();
    SGraphViewContext context = s.Context();
    context.analysisRangeDragged = [&dragged](int type, double start, double end) {
        dragged.emplace_back(type, static_cast<long long>(start), static_cast<long long>(end));
    };
    context.recalculateAnalysis = [&recalculated](int type) { recalculated.push_back(type); };
    view.SetContext(context);
    view.OnUpdate(kHintRedraw, DWORD(0));
    CGEditableRange* range = view.GetAnalysisRange(c.analysisType);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->GetEndCursor(), -1);

    // The window opens (lParam 0: draw only), then a typed value (1).
    SendMessage(&view, RegisterWindowMessage(c.changed), 0, 0);
    EXPECT_TRUE(recalculated.empty());
    SendMessage(&view, RegisterWindowMessage(c.changed), 0, 1);
    EXPECT_EQ(recalculated, std::vector<int>{c.analysisType});
    EXPECT_TRUE(range->IsVisible());
    EXPECT_TRUE(range->IsEditable());
    EXPECT_EQ(range->GetStart().GetMilliseconds(), 10000);
    EXPECT_EQ(range->GetEnd().GetMilliseconds(), 40000);
    ASSERT_NE(range->GetEndCursor(), -1);

    // The end cursor dragged to 30 s: the document hears of it.
    CGraph* chart = view.GetProfileChart();
    chart->GetTool(range->GetEndCursor()).SetValue(30000.0);
    const long x = chart->GetAxis(atBottom).CalcXPosValue(30000.0);
    range->DoOnCursorToolChange(chart, range->GetEndCursor(), x, 0, 30000.0, 0.0, -1, -1);
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(std::get<0>(dragged[0]), c.analysisType);
    EXPECT_EQ(std::get<1>(dragged[0]), 10000);
    EXPECT_EQ(std::get<2>(dragged[0]), 30000);
    // Released: the analysis is calculated again, once.
    chart->ChartMouseUp(1, 0, x, chart->GetPlotRect().top + 10);
    EXPECT_EQ(recalculated, (std::vector<int>{c.analysisType, c.analysisType}));

    // A rebuilt chart keeps the range of the open window.
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_TRUE(range->IsEditable());
    EXPECT_TRUE(range->IsVisible());

    // The window closes: the range's cursors go, also over a rebuild.
    SendMessage(&view, RegisterWindowMessage(c.shown), 0, 0);
    EXPECT_EQ(range->GetEndCursor(), -1);
    EXPECT_FALSE(range->IsEditable());
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_EQ(range->GetEndCursor(), -1);
    EXPECT_EQ(dragged.size(), 1u);
    // A release on the chart with the window closed changes nothing.
    chart->ChartMouseUp(1, 0, x, chart->GetPlotRect().top + 10);
    EXPECT_EQ(recalculated.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, GraphViewAnalysisRanges,
    ::testing::Values(SRangeCase{"Area", kFamilyOven, 12, "Analysis View: Area Under Curve Options Changed",
                                 "Analysis View: Show Area Options dlg"},
                      SRangeCase{"Solar", kFamilySolar, 27, "Analysis View: Solar Uniformity Options Changed",
                                 "Analysis View: Show Solar Uniformity Options dlg"}),
    [](const ::testing::TestParamInfo<SRangeCase>& info) { return std::string(info.param.name); });

// The area range is not offered on a password-locked process file, nor
// without the recipe's time-window switch.
TEST(GraphViewAnalysisRangesLocked, TheAreaRangeNeedsAnEditableFileAndItsSwitch)
{
    struct SLockCase
    {
        bool locked;
        int useTimeLimits;
        bool shown;
    };
    for (const SLockCase& row : {SLockCase{false, 1, true}, SLockCase{true, 1, false}, SLockCase{false, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << "locked " << row.locked << ", switch " << row.useTimeLimits);
        CViewSetUp s(kFamilyOven);
        CVekfile* run = s.SetRun(2, 120);
        auto* area = new CAreaUnderCurveAnalysisParameters;
        area->UseTimeLimits = row.useTimeLimits;
        run->GetRecipe()->AddAnalysisParameters(area);
        if (row.locked) {
            run->GetProcessFile()->SetPassword("secret");
            run->GetProcessFile()->SetUnlocked(0);
        }
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        SendMessage(&view, RegisterWindowMessage("Analysis View: Area Under Curve Options Changed"), 0, 0);
        CGEditableRange* range = view.GetAnalysisRange(12);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->GetEndCursor() != -1, row.shown);
    }
}

// The run closing takes every range off the chart with it: the ranges of
// open windows can no longer be dragged, the compared-run area range and
// the solar range are not drawn, and none keeps the closed run.
TEST(GraphViewAnalysisRangesClosing, ClosingTheRunClearsTheRanges)
{
    struct SCloseCase
    {
        const char* name;
        int family;
        int analysisType;
        const char* changed;
    };
    for (const SCloseCase& c :
         {SCloseCase{"area under the curve", kFamilyReflow, 12, "Analysis View: Area Under Curve Options Changed"},
          SCloseCase{"solar", kFamilySolar, 27, "Analysis View: Solar Uniformity Options Changed"}}) {
        SCOPED_TRACE(c.name);
        CViewSetUp s(c.family);
        CVekfile* run = s.SetRun(2, 120);
        run->SetRunType(7);
        AddRangeFrom10To40Seconds(*run->GetRecipe(), c.analysisType);
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        SendMessage(&view, RegisterWindowMessage(c.changed), 0, 0);
        CGEditableRange* range = view.GetAnalysisRange(c.analysisType);
        ASSERT_NE(range, nullptr);
        ASSERT_TRUE(range->IsEditable());
        CGraphPlugin* compared = CGraphView::FindPluginByType(view.GetProfileChart(), "CGAreaRange");
        if (c.family == kFamilyReflow) {
            ASSERT_NE(compared, nullptr);
            ASSERT_TRUE(compared->IsEnabled()) << "a compared run draws its area range";
        }
        view.OnUpdate(kHintClosing, DWORD(0));
        EXPECT_FALSE(range->IsEditable());
        EXPECT_FALSE(range->IsEnabled());
        if (compared != nullptr) {
            EXPECT_FALSE(compared->IsEnabled());
        }
    }
}

} // namespace graph_view_analysis_ranges_test
