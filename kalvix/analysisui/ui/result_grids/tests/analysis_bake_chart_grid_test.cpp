// The bake chart grid: the time above each level per probe, split with the
// difference from the group mean and closed by a mean row per group when
// the analysis's mean items are on; groups per run or per probe number; a
// per-zone calculation shows nothing.
#include "kalvix/analysisui/ui/result_grids/analysis_bake_chart_grid.h"

#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

#include <functional>

namespace analysis_bake_chart_grid_test {

using result_grid_fixture::CResultGridTest;

class BakeChartGridTest : public CResultGridTest
{
protected:
    void BuildBakeChart(unsigned flags, int probeOrder, std::vector<int> overlays = {}, int calculation = 1,
                        int orientation = 1, const CCureWindow* window = nullptr,
                        const std::function<void(CVekfile&)>& adjust = {})
    {
        auto* analysis = new CBakeChartAnalysis;
        analysis->SetFlags(flags);
        auto* options = new CBakeChartAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CBakeChartAnalysisParameters;
        CBakeChartCalculationParameters levels;
        levels.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
        levels.RemoveAllSetPoints();
        // The last level lies above every probe's peak.
        for (const double t : {100.0, 150.0, 1000.0})
            levels.AddSetPoint(CDegreesC(t, kUnitCelsius));
        parameters->SetCalculationParameters(levels);
        parameters->GetZoneCalculation().SetCalculationType(calculation);
        if (window != nullptr)
            parameters->SetCureWindow(0, *window);
        Build({.overlays = overlays, .probeOrder = probeOrder}, analysis, parameters, adjust);
    }
    CAnalysisBakeChartGrid* Bake() const { return dynamic_cast<CAnalysisBakeChartGrid*>(Grid()); }
    const CBakeChartResult* Result(int row) const
    {
        const auto* results = dynamic_cast<const CBakeChartAnalysisResults*>(Analysis()->GetResults());
        return results != nullptr ? results->GetResult(row, 0) : nullptr;
    }
};

TEST_F(BakeChartGridTest, OneRunSortsByRunWithOneMeanRow)
{
    // Sorting by probe number with a single run shown sorts by run.
    BuildBakeChart(3, 0);
    ASSERT_NE(Bake(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 7);
    // The three levels and the cure window's verdict.
    EXPECT_EQ(Grid()->GetColCount(), 4);
    EXPECT_EQ(Text(Grid(), 0, 1), CString(units.FormatTemperature(100.0).c_str()));
    EXPECT_TRUE(Text(Grid(), 7, 0).Find("Mean") >= 0);
    EXPECT_FALSE(Grid()->IsRowHidden(7));
    const CBakeChartResult* first = Result(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsValid());
    const CString time(units.FormatTime(first->GetTime(0).GetMilliseconds()).c_str());
    EXPECT_TRUE(Text(Grid(), 1, 1).Find(time) == 0) << Text(Grid(), 1, 1).GetString();
    // A level the probe never passed shows the invalid-value text.
    EXPECT_TRUE(Text(Grid(), 1, 3).Find(units.GetInvalidValueText().c_str()) == 0);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_TRUE(Text(Grid(), 1, 1).Find(time) == 0);
}

// Probe 2 held at 120 °C never passes 150 °C: the run's mean above 150 °C
// is the mean of the other curves' times (the disabled probe has none), and
// beside it the grid says how many of the curves reached the level.
TEST_F(BakeChartGridTest, TheMeanRowIsOverTheProbesThatReachedTheLevelAndSaysHowMany)
{
    BuildBakeChart(3, 1, {}, 1, 1, nullptr, [](CVekfile& run) {
        const std::vector<double> held(240, 120.0);
        run.GetProbeResult(1)->SetData(held.data(), 240, CMilliseconds(1000), 0);
    });
    ASSERT_NE(Bake(), nullptr);
    ASSERT_TRUE(Bake()->IsSplit());
    ASSERT_TRUE(Text(Grid(), 7, 0).Find("Mean") >= 0);
    long long sum = 0;
    int reached = 0, curves = 0;
    for (int row = 0; row < 6; ++row) {
        const CBakeChartResult* result = Result(row);
        if (result == nullptr || !result->IsValid())
            continue;
        ++curves;
        if (result->GetTime(1).GetMilliseconds() > 0) {
            sum += result->GetTime(1).GetMilliseconds();
            ++reached;
        }
    }
    ASSERT_EQ(curves, 5);
    ASSERT_EQ(reached, 4);
    EXPECT_EQ(Result(1)->GetTime(1).GetMilliseconds(), 0);
    EXPECT_EQ(Text(Grid(), 7, 2), CString(units.FormatTime(sum / reached).c_str()));
    EXPECT_EQ(Grid()->LookupStyleRowCol(7, 2).GetUserAttribute(GX_UA_SPLIT_TEXT), CString("4 of 5"));
    EXPECT_EQ(Grid()->LookupStyleRowCol(7, 1).GetUserAttribute(GX_UA_SPLIT_TEXT), CString("5 of 5"));
}

// With the probes in columns the mean's column is split as theirs are and
// as wide, so that the mean shows whole ("1926.67", not cut to "1926.6" in
// a narrower half) beside its count.
TEST_F(BakeChartGridTest, TheMeanColumnIsAsWideAsTheProbeColumns)
{
    BuildBakeChart(3, 1, {}, 1, 0);
    ASSERT_NE(Bake(), nullptr);
    ASSERT_TRUE(Text(Grid(), 0, 7).Find("Mean") == 0);
    EXPECT_GE(Grid()->GetColWidth(7), Grid()->GetColWidth(1));
    EXPECT_FALSE(Grid()->LookupStyleRowCol(1, 7).GetUserAttribute(GX_UA_SPLIT_TEXT).IsEmpty());
}

TEST_F(BakeChartGridTest, WithoutTheMeanItemsNoSplitAndNoMeanRows)
{
    // Bit 1 alone calculates without the mean curve.
    for (const unsigned flags : {1u}) {
        BuildBakeChart(flags, 1);
        ASSERT_NE(Bake(), nullptr);
        EXPECT_FALSE(Bake()->IsSplit());
        EXPECT_EQ(Grid()->GetRowCount(), 6);
        for (int row = 1; row <= 6; ++row)
            EXPECT_EQ(Text(Grid(), row, 0).Find("Mean"), -1);
    }
}

TEST_F(BakeChartGridTest, ByProbeNumberEachNumberEndsWithItsMean)
{
    // Numbers 1 and 2 in both runs; 3 to 6 only in the base run, whose mean
    // rows exist hidden.
    BuildBakeChart(3, 0, {2});
    ASSERT_NE(Bake(), nullptr);
    std::vector<int> meanRows;
    for (int row = 1; row <= Grid()->GetRowCount(); ++row)
        if (Text(Grid(), row, 0).Find("Mean #") == 0)
            meanRows.push_back(row);
    ASSERT_EQ(meanRows.size(), 6u);
    EXPECT_FALSE(Grid()->IsRowHidden(static_cast<ROWCOL>(meanRows[0])));
    EXPECT_FALSE(Grid()->IsRowHidden(static_cast<ROWCOL>(meanRows[1])));
    for (size_t i = 2; i < meanRows.size(); ++i)
        EXPECT_TRUE(Grid()->IsRowHidden(static_cast<ROWCOL>(meanRows[i]))) << i;
    // The rows of one number stand together: #1, #1 of the overlay, mean.
    EXPECT_EQ(meanRows[0], 3);
    EXPECT_TRUE(Bake()->IsSeparator(4));
    EXPECT_EQ(meanRows[1], 7);
}

TEST_F(BakeChartGridTest, ByRunAMeanRowClosesEachRun)
{
    BuildBakeChart(3, 1, {2}, 1, 0);
    ASSERT_NE(Bake(), nullptr);
    // Columns: six base probes, their mean, a separator, two overlay probes,
    // their mean.
    EXPECT_EQ(Grid()->GetColCount(), 11);
    EXPECT_TRUE(Text(Grid(), 0, 7).Find("Mean") == 0);
    EXPECT_TRUE(Bake()->IsSeparator(8));
    EXPECT_TRUE(Text(Grid(), 0, 11).Find("Mean") == 0);
    EXPECT_TRUE(Text(Grid(), 0, 11).Find("(run 1)") > 0) << Text(Grid(), 0, 11).GetString();
}

TEST_F(BakeChartGridTest, TheCureWindowColumnGivesEachCurvesVerdict)
{
    auto rectangle = [](double low, double high) {
        CCureWindow window;
        for (const auto& [minutes, degrees] : std::vector<std::pair<long long, double>>{
                 {0, low}, {600, low}, {600, high}, {0, high}})
            window.AddPoint(CTimeMeasurementPair(CMilliseconds(minutes * 60000), degrees));
        return window;
    };
    struct Case
    {
        const char* label;
        CCureWindow window;
        const char* verdict;
        bool failed;
    };
    const Case cases[] = {
        {"every curve runs through a window over the whole chart", rectangle(0, 2000), "Pass", false},
        {"no curve reaches a window above the probes", rectangle(1500, 2000), "Fail", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const int orientation : {1, 0}) {
            BuildBakeChart(3, 1, {}, 1, orientation, &c.window);
            ASSERT_NE(Bake(), nullptr);
            ASSERT_TRUE(Bake()->ShowsCureWindowVerdicts());
            const bool rows = orientation == 1;
            const int verdictLine = 4;
            // The row names the rule the curves were judged by.
            EXPECT_EQ(rows ? Text(Grid(), 0, verdictLine) : Text(Grid(), verdictLine, 0),
                      CString("Cure window (cumulative time)"));
            // The first probe, then the run's mean.
            for (const int line : {1, 7}) {
                const int row = rows ? line : verdictLine, col = rows ? verdictLine : line;
                EXPECT_EQ(Text(Grid(), row, col), CString(c.verdict)) << line;
                EXPECT_EQ(IsBold(Grid(), row, col), c.failed) << line;
            }
        }
    }

    // A window of two points judges nothing: no verdict line.
    CCureWindow line;
    line.AddPoint(CTimeMeasurementPair(CMilliseconds(0), 100));
    line.AddPoint(CTimeMeasurementPair(CMilliseconds(60000), 200));
    BuildBakeChart(3, 1, {}, 1, 1, &line);
    ASSERT_NE(Bake(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 3);
}

TEST_F(BakeChartGridTest, PerZoneCalculationShowsNothing)
{
    BuildBakeChart(3, 1, {}, 0);
    ASSERT_NE(Bake(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 0);
}

} // namespace analysis_bake_chart_grid_test
