// The process window of a prediction made under process limits on the main
// graph view's profile chart offscreen: its lines around the run's time
// above liquidus and the slope indicator's geometry.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/plugins/g_graph_limits.h"
#include "kalvix/graph/ui/tests/graph_view_fixture.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace graph_view_limits_test {

using graph_view_fixture::CViewSetUp;

// A reflow run of two probes rising from 20 to 250 degrees at 300 s and
// falling back by 600 s.
CVekfile* SetTriangleRun(CViewSetUp& s)
{
    s.run = MakeSampleRun(2, 601, [](int, int i) { return 20.0 + (i <= 300 ? i : 600 - i) * 230.0 / 300.0; }, true);
    s.run->UpdateFullZoom(0, 0, true, true);
    s.run->SetUserZoom(s.run->GetFullZoom());
    s.run->SetZoomMode(0);
    return s.run.get();
}

CRecipePredictionProcessLimits Limits(double liquidus)
{
    CRecipePredictionProcessLimits limits;
    limits.m_liquidusTemperature = CDegreesC(liquidus, 1);
    limits.m_minimumPeakTemperature = CDegreesC(230.0, 1);
    limits.m_maximumPeakTemperature = CDegreesC(245.0, 1);
    limits.m_minimumTimeAboveLiquidus = CMilliseconds(60000);
    limits.m_maximumTimeAboveLiquidus = CMilliseconds(90000);
    return limits;
}

// The liquidus line across the chart, the peak limits over the longest
// window, the window's four edges, and the two dimension lines; a run that
// never reaches the liquidus has its window around time 0; without limits
// the element stays hidden.
TEST(GraphViewPredictionLimits, WindowAroundTheTimeAboveLiquidus)
{
    struct Case {
        double liquidus;
        double centre;   // ms
    };
    for (const Case& c : std::vector<Case>{{217.0, 300000.0}, {300.0, 0.0}}) {
        SCOPED_TRACE(c.liquidus);
        CScopedStringTable texts({{1582, "Max Peak"}, {1583, "Min Peak"}});
        CViewSetUp s(kFamilyReflow);
        SetTriangleRun(s);
        const CRecipePredictionProcessLimits limits = Limits(c.liquidus);
        s.predictionLimits = &limits;
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGGraphLimits* element = view.GetPredictionLimits();
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(element->IsVisible());
        const std::vector<SGraphLimit>& lines = element->GetLimits();
        ASSERT_EQ(lines.size(), 9u);
        const double b1 = c.centre - 45000, b2 = c.centre + 45000, a1 = c.centre - 30000, a2 = c.centre + 30000;
        const double tolerance = 1000.0;   // one sample
        EXPECT_EQ(lines[0].vertical, 0);
        EXPECT_TRUE(lines[0].openStart && lines[0].openEnd);
        EXPECT_DOUBLE_EQ(lines[0].position, c.liquidus);
        EXPECT_NE(lines[0].label.find(s.formatter.GetTemperatureUnitText()), std::string::npos);
        EXPECT_EQ(lines[1].label, "Max Peak");
        EXPECT_DOUBLE_EQ(lines[1].position, 245.0);
        EXPECT_EQ(lines[2].label, "Min Peak");
        EXPECT_DOUBLE_EQ(lines[2].position, 230.0);
        for (int i : {1, 2}) {
            EXPECT_NEAR(lines[i].startValue, b1, tolerance);
            EXPECT_NEAR(lines[i].endValue, b2, tolerance);
        }
        const double edges[4] = {b1, b2, a1, a2};
        for (int i = 0; i < 4; ++i) {
            const SGraphLimit& edge = lines[static_cast<size_t>(3 + i)];
            EXPECT_EQ(edge.vertical, 1);
            EXPECT_NEAR(edge.position, edges[i], tolerance) << i;
            EXPECT_DOUBLE_EQ(edge.endValue, c.liquidus);
            EXPECT_TRUE(edge.label.empty());
        }
        const CZoom& full = view.GetCurrentZoomEntry()->full;
        const double span = full.GetHighValue() - full.GetLowValue();
        EXPECT_NEAR(lines[7].position, full.GetLowValue() + 0.1 * span, 1e-9);
        EXPECT_NEAR(lines[8].position, full.GetLowValue() + 0.2 * span, 1e-9);
        EXPECT_EQ(lines[7].arrows, 1);
        EXPECT_NEAR(lines[8].startValue, a1, tolerance);
        EXPECT_NEAR(lines[8].endValue, a2, tolerance);
        EXPECT_TRUE(element->GetSlopeIndicators().empty()) << "the run has no slope results";
    }
    CViewSetUp none(kFamilyReflow);
    SetTriangleRun(none);
    CGraphView& view = none.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_FALSE(view.GetPredictionLimits()->IsVisible());
}

// The run's first results set gives every probe its steepest rise: the
// indicator marks the steepest of the probes the limits judge, at the time
// of its rise and the reading there, named by the probe through the pack's
// probe format ("#" and the number when the pack lacks it); with none of
// them judged there is no indicator, the lines stay.
TEST(GraphViewPredictionLimits, SlopeIndicatorAtTheSteepestJudgedProbe)
{
    struct Case {
        const char* name;
        std::vector<int> judged;   // empty: every probe
        const char* probeFormat;   // null: the pack lacks it
        const char* label;         // null: no indicator
        long long time;
    };
    const Case cases[] = {
        {"every probe judged", {}, nullptr, "Steepest rise #2", 200000},
        {"the steeper probe not judged", {1, 0}, nullptr, "Steepest rise #1", 100000},
        {"the pack's probe format", {}, "Probe %1", "Steepest rise Probe 2", 200000},
        {"no probe judged", {0, 0}, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringTable::Texts table{{1586, "Steepest rise %s"}};
        if (c.probeFormat != nullptr)
            table[695] = c.probeFormat;
        CScopedStringTable texts(table);
        CViewSetUp s(kFamilyReflow);
        CVekfile* run = SetTriangleRun(s);
        CResultsSet set;
        CSlopeAnalysis slope;
        set.AddAnalysis(&slope);
        run->AddResultsSet(set);
        CAnalysis* analysis = run->GetResultsSet(0)->GetAnalysis(0);
        analysis->CreateResults();
        auto* results = dynamic_cast<CSlopeAnalysisResults*>(analysis->GetResults());
        ASSERT_NE(results, nullptr);
        results->ResetTable(2, 1);
        for (int row = 0; row < 2; ++row) {
            CSlopeResult entry;
            entry.SetSteepestRise(0.001 * (row + 1));   // degrees a millisecond
            entry.SetSteepestRiseTime(CMilliseconds(100000LL * (row + 1)));
            entry.SetValid(1);
            results->SetSlopeResult(row, 0, entry);
        }
        CRecipePredictionProcessLimits limits = Limits(217.0);
        limits.m_selectedItems = c.judged;
        s.predictionLimits = &limits;
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        // The screen has drawn the chart once: the indicator is sized on
        // its plot.
        view.GetProfileChart()->GetPicture();
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGGraphLimits* element = view.GetPredictionLimits();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetLimits().size(), 9u);
        const std::vector<SSlopeIndicator>& indicators = element->GetSlopeIndicators();
        if (c.label == nullptr) {
            EXPECT_TRUE(indicators.empty());
            continue;
        }
        ASSERT_EQ(indicators.size(), 1u);
        const SSlopeIndicator& indicator = indicators[0];
        EXPECT_EQ(indicator.label, c.label);
        EXPECT_NEAR((indicator.firstTime + indicator.secondTime) / 2, static_cast<double>(c.time), 1e-6);
        const double reading = 20.0 + static_cast<double>(c.time / 1000) * 230.0 / 300.0;
        EXPECT_NEAR((indicator.firstValue + indicator.secondValue) / 2, reading, 1e-6);
        EXPECT_GT(indicator.firstTime, indicator.secondTime);
        EXPECT_GT(indicator.firstValue, indicator.secondValue) << "a rise";
    }
}

// The indicator is a tenth of the plot's width long on the screen at the
// slope's angle there, whatever the zoom; no indicator for a flat slope or
// an empty plot.
TEST(GraphViewPredictionLimits, SlopeIndicatorIsATenthOfThePlotWide)
{
    struct Case {
        double slope, span, duration;
        int width, height;
        bool drawn;
    };
    for (const Case& c : std::vector<Case>{{0.002, 250, 600000, 800, 400, true},
                                           {0.002, 250, 60000, 800, 400, true},
                                           {0.05, 100, 6000, 500, 500, true},
                                           {0.0, 250, 600000, 800, 400, false},
                                           {0.002, 250, 600000, 0, 400, false}}) {
        SCOPED_TRACE(c.duration);
        SSlopeIndicator indicator;
        CGraphView::PlaceSlopeIndicator(indicator, c.slope, 1000.0, 200.0, c.span, c.duration, c.width, c.height);
        if (!c.drawn) {
            EXPECT_EQ(indicator.firstTime, 0.0);
            EXPECT_EQ(indicator.secondValue, 0.0);
            continue;
        }
        const double dx = (indicator.firstTime - indicator.secondTime) * c.width / c.duration;
        const double dy = (indicator.firstValue - indicator.secondValue) * c.height / c.span;
        EXPECT_NEAR(std::hypot(dx, dy), 0.1 * c.width, 1e-6);
        EXPECT_NEAR(dy / dx, c.slope * (c.duration / c.span) * (static_cast<double>(c.height) / c.width), 1e-9);
        EXPECT_NEAR((indicator.firstTime + indicator.secondTime) / 2, 1000.0, 1e-9);
        EXPECT_NEAR((indicator.firstValue + indicator.secondValue) / 2, 200.0, 1e-9);
    }
}

} // namespace graph_view_limits_test
