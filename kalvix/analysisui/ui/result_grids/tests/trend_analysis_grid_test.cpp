// The trend grid: statistics and indices of the included probes, the
// overall indices only with two or more probes, the last included probe
// kept, the maximum shown when nothing else is, and a probe without
// statistics shown invalid and out of specification.
#include "kalvix/analysisui/ui/result_grids/trend_analysis_grid.h"

#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/spc/simple_trend_analysis.h"

#include <gtest/gtest.h>

namespace trend_analysis_grid_test {

using result_grid_fixture::CResultGridTest;

class TrendGridTest : public CResultGridTest
{
protected:
    // A trend of the given probes (present ones with statistics unless
    // told), shown by a grid made for the page item of a run's page.
    void BuildTrend(int probes, int orientation = 1, bool statistics = true)
    {
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        Build({}, analysis, new CMaximumMinimumAnalysisParameters);
        trend = std::make_unique<CSimpleTrendAnalysis>();
        options.SetGridOrientation(orientation);
        trend->SetDisplayOptions(&options);
        trend->AddParameterSet();
        trend->SetItemCount(probes);
        for (int j = 0; j < probes; ++j) {
            CTrendAnalysisResult* result = trend->GetResult(0, j);
            result->SetFlags(CTrendAnalysisResult::kHasValues | CTrendAnalysisResult::kShown);
            if (!statistics)
                continue;
            for (int s = 0; s < CTrendAnalysisResult::kStatistics; ++s)
                result->SetStatistic(static_cast<CTrendAnalysisResult::EStatistic>(s), 100.0 + j + s);
            result->SetSpecificationState(2);
        }
        for (int s = 0; s < CTrendAnalysisResult::kStatistics; ++s)
            trend->GetOverallResult(0)->SetStatistic(static_cast<CTrendAnalysisResult::EStatistic>(s), 1.5);
        MakeGrid();
    }
    void MakeGrid()
    {
        unsigned id = 0;
        grid = MakeResultGrid(Item(), kTrendAnalysisGrid, id);
        ASSERT_NE(grid, nullptr);
        grid->Create(0, CRect(0, 19, 10, 10), Item(), id);
        grid->SetInternational(&units);
        grid->SetTrendAnalysis(trend.get());
        grid->InitialiseGrid(grid.get());
        grid->FillGrid();
    }
    CTrendAnalysisGrid* Trend() const { return dynamic_cast<CTrendAnalysisGrid*>(grid.get()); }

    CTrendAnalysisDisplayOptions options;
    std::unique_ptr<CSimpleTrendAnalysis> trend;
    std::unique_ptr<CAnalysisGrid> grid;
};

TEST_F(TrendGridTest, StatisticsIndicesAndOverallPerProbe)
{
    BuildTrend(3);
    ASSERT_NE(Trend(), nullptr);
    EXPECT_EQ(grid->GetRowCount(), 4);
    EXPECT_EQ(grid->GetColCount(), 13);
    EXPECT_EQ(Text(grid.get(), 2, 1), CString(units.FormatTemperature(100.0).c_str()));
    EXPECT_EQ(Text(grid.get(), 3, 5), CString("105.00"));   // Cp of the second probe
    EXPECT_EQ(Text(grid.get(), 2, 6), CString("1.50"));     // the overall Cp
    CGXRange covered;
    ASSERT_TRUE(grid->GetCoveredCellsRowCol(2, 6, covered));
    EXPECT_EQ(covered.bottom, 4u);
    EXPECT_TRUE(grid->IsTicked(2, 13));
    EXPECT_FALSE(grid->IsColHidden(6));
    // Across the columns the same values.
    BuildTrend(3, 0);
    EXPECT_EQ(grid->GetRowCount(), 17);
    EXPECT_EQ(grid->GetColCount(), 3);
    EXPECT_EQ(Text(grid.get(), 6, 2), CString("105.00"));
    EXPECT_EQ(Text(grid.get(), 7, 1), CString("1.50"));
}

// Across the columns the headings stand in column 0, which takes the width
// of the longest whatever the language pack's width list says.
TEST_F(TrendGridTest, AcrossTheColumnsTheHeadingColumnFitsTheLongestHeading)
{
    const CScopedStringTable texts({{33466, "The highest value any run of the trend reached"}});
    BuildTrend(2, 0);
    ASSERT_NE(Trend(), nullptr);
    const CGXStyle style = grid->LookupStyleRowCol(1, 0);
    const int needed = grid->GetTextExtentInStyle(style.GetValue(), style).cx;
    EXPECT_GE(grid->GetColWidth(0), needed);
    EXPECT_LE(grid->GetColWidth(0), needed + 20) << "no wider than its longest heading";
}

TEST_F(TrendGridTest, OneProbeHidesTheOverallColumns)
{
    BuildTrend(1);
    ASSERT_NE(Trend(), nullptr);
    for (const int col : {6, 8, 10, 12})
        EXPECT_TRUE(grid->IsColHidden(static_cast<ROWCOL>(col))) << col;
    EXPECT_FALSE(grid->IsColHidden(5));
}

TEST_F(TrendGridTest, TheOnlyIncludedProbeStaysIncluded)
{
    BuildTrend(2);
    ASSERT_NE(Trend(), nullptr);
    // Out goes the first; the second is then the only one and stays.
    EXPECT_TRUE(grid->OnLButtonClickedRowCol(2, 0, 0, CPoint()));
    EXPECT_FALSE(trend->GetResult(0, 0)->IsIncluded());
    EXPECT_FALSE(grid->OnLButtonClickedRowCol(3, 0, 0, CPoint()));
    EXPECT_TRUE(trend->GetResult(0, 1)->IsIncluded());
    GX_PROBE_STATE state{};
    ASSERT_TRUE(grid->GetProbeButtonState(3, 0, state));
    EXPECT_EQ(static_cast<int>(state), 0);
    EXPECT_EQ(trend->GetPresentProbeCount(true), 1);
    // A right click on the one shown alone brings every probe back; on
    // another it shows that one alone.
    EXPECT_TRUE(grid->OnRButtonClickedRowCol(3, 0, 0, CPoint()));
    EXPECT_EQ(trend->GetPresentProbeCount(true), 2);
    EXPECT_TRUE(grid->OnRButtonClickedRowCol(2, 0, 0, CPoint()));
    EXPECT_TRUE(trend->GetResult(0, 0)->IsIncluded());
    EXPECT_FALSE(trend->GetResult(0, 1)->IsIncluded());
}

TEST_F(TrendGridTest, EveryFlagOffShowsTheMaximumAndStoresIt)
{
    for (int s = 0; s < CTrendAnalysisDisplayOptions::kSwitches; ++s)
        options.SetSwitch(s, 0);
    BuildTrend(2);
    ASSERT_NE(Trend(), nullptr);
    EXPECT_EQ(options.GetSwitch(CTrendAnalysisDisplayOptions::kShowMax), 1);
    EXPECT_FALSE(grid->IsColHidden(1));
    for (int col = 2; col <= 13; ++col)
        EXPECT_TRUE(grid->IsColHidden(static_cast<ROWCOL>(col))) << col;
}

TEST_F(TrendGridTest, AProbeWithoutStatisticsIsInvalidAndOutOfSpecification)
{
    BuildTrend(2, 1, false);
    ASSERT_NE(Trend(), nullptr);
    const CString invalid(units.GetInvalidValueText().c_str());
    for (const int col : {1, 2, 3, 4, 5, 7, 9, 11})
        EXPECT_EQ(Text(grid.get(), 2, col), invalid) << col;
    EXPECT_FALSE(grid->IsTicked(2, 13));
    EXPECT_EQ(CellBackground(grid.get(), 2, 13), view.GetViewOptions()->GetFailColour());
}

} // namespace trend_analysis_grid_test
