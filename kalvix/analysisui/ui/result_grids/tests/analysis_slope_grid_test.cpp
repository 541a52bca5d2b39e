// The slope grid: five figures per probe over the run or per zone, their
// failed marks, and a refresh that steps over the run separators.
#include "kalvix/analysisui/ui/result_grids/analysis_slope_grid.h"

#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

namespace analysis_slope_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

// BuildSlope sets up one analysis and lets the fixture build its grid; Expected then formats the
// result object itself, so cell texts are compared without fixed numbers.
class SlopeGridTest : public CResultGridTest
{
protected:
    // Calculation 1 covers the whole run and 0 each zone; orientation 1 puts probes in rows, 0 in
    // columns.
    void BuildSlope(const SRunShape& shape, int calculation, int orientation = 1)
    {
        auto* analysis = new CSlopeAnalysis;
        auto* options = new CSlopeAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CSlopeAnalysisParameters;
        parameters->SetSlopePeriod(CMilliseconds(10000));
        parameters->SetNegativeSlopePeriod(CMilliseconds(10000));
        CZoneCalculation zones;
        zones.SetCalculationType(calculation);
        parameters->GetZoneCalculation() = zones;
        Build(shape, analysis, parameters);
    }
    CAnalysisSlopeGrid* Slope() const { return dynamic_cast<CAnalysisSlopeGrid*>(Grid()); }
    // Text of the first figure, the steepest rise, or the invalid text when the result holds none.
    CString Expected(const CSlopeResult& result) const
    {
        return result.IsValid() ? CString(units.FormatSlope(result.GetSteepestRise()).c_str())
                                : CString(units.GetInvalidValueText().c_str());
    }
};

TEST_F(SlopeGridTest, TheRefreshStepsOverTheRunSeparators)
{
    BuildSlope({.overlays = {2}}, 1);
    ASSERT_NE(Slope(), nullptr);
    ASSERT_EQ(Grid()->GetSeparators().size(), 1u);
    // Six probes fill rows 1 to 6, so the separator is row 7 and the overlay starts at row 8.
    EXPECT_EQ(Grid()->GetSeparators()[0], 7u);
    // The index counts probes from zero and leaves separators out: 6 is the seventh probe, and row
    // 8 is 6 plus one heading row plus one separator.
    const CSlopeResult* overlayFirst = Slope()->GetSlopeResult(6, 1, 0);   // the overlay's first probe
    ASSERT_NE(overlayFirst, nullptr);
    EXPECT_EQ(Text(Grid(), 8, 1), Expected(*overlayFirst));
    // Values changed in place reach the same rows.
    auto* results = dynamic_cast<CSlopeAnalysisResults*>(run->GetOverlay(0)->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    // Changes the result behind the shown cell without a rebuild; UpdateValues must bring the bold
    // mark to row 8 and leave row 7 empty.
    results->GetSlopeResult(0, 0)->AddAlarmFlags(1);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 8, 1), Expected(*overlayFirst));
    EXPECT_TRUE(Text(Grid(), 7, 1).IsEmpty());
    if (overlayFirst->IsValid()) {
        EXPECT_TRUE(Grid()->LookupStyleRowCol(8, 1).GetFont().GetBold());
    }
}

TEST_F(SlopeGridTest, LayoutsByZoneAndAcross)
{
    BuildSlope({}, 0);
    // Four zones of five figures, each with a separator except the last: 6 * 4 - 1 = 23. The
    // second heading row makes 7 rows with the six probes.
    EXPECT_EQ(Grid()->GetColCount(), 6 * 4 - 1);
    EXPECT_EQ(Grid()->GetRowCount(), 7);
    BuildSlope({}, 1, 0);
    EXPECT_EQ(Grid()->GetRowCount(), 5);
    EXPECT_EQ(Grid()->GetColCount(), 6);
    EXPECT_TRUE(Text(Grid(), 1, 5).IsEmpty());   // probe 5 is off
    BuildSlope({}, 0, 0);
    // Across the probes each zone takes one line more than its five figures, the last zone
    // included, hence 24 and not 23.
    EXPECT_EQ(Grid()->GetRowCount(), 6 * 4);
}

} // namespace analysis_slope_grid_test
