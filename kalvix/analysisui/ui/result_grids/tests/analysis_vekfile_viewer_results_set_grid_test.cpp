// The run-file viewer's grid: maximum, minimum and the first level's times
// per probe, built only with the probes in rows.
#include "kalvix/analysisui/ui/result_grids/analysis_vekfile_viewer_results_set_grid.h"

#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <gtest/gtest.h>

namespace analysis_vekfile_viewer_results_set_grid_test {

using result_grid_fixture::CResultGridTest;

// Sets up a run with a maximum-minimum analysis and a time-at-level analysis beside it, then has
// the page item swap in the viewer's grid. The grid draws on both analyses, so the levels must be
// in the run before it is created. Viewer() gives the typed grid for the checks.
class VekfileViewerGridTest : public CResultGridTest
{
protected:
    void BuildViewer(int orientation, int above)
    {
        auto* analysis = new CMaximumMinimumAnalysis;
        auto* options = new CMaximumMinimumAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        // Cleared first, so the level added next is the first one, the one the grid shows.
        auto* levels = new CTimeAtMeasurementAnalysisParameters;
        levels->ClearLevels();
        levels->AddLevel(150.0, above, -1);
        Build({}, analysis, new CMaximumMinimumAnalysisParameters, [&](CVekfile& each) {
            // The recipe takes this object and the analysis a clone, so the two don't share one
            // set of levels.
            recipe->AddAnalysisParameters(levels);
            CTimeAtMeasurementAnalysis timeAt;
            timeAt.SetParameters(levels->Clone());
            each.GetResultsSet(0)->AddAnalysis(&timeAt);
        });
        // A failed assertion here leaves only this helper, so each test checks Viewer() again.
        ASSERT_TRUE(Item()->CreateGridOfKind(run.get(), kVekfileViewerGrid));
    }
    CAnalysisVekfileViewerResultsSetGrid* Viewer() const
    {
        return dynamic_cast<CAnalysisVekfileViewerResultsSetGrid*>(Grid());
    }
};

TEST_F(VekfileViewerGridTest, ProbesInRowsShowTheExtremesAndTheFirstLevel)
{
    BuildViewer(1, 0);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 7);
    EXPECT_EQ(Grid()->GetRowCount(), 6);
    // A narrow gap column sets the level's time in column 6 apart from the extremes.
    EXPECT_EQ(Grid()->GetColWidth(5), 4);
    EXPECT_TRUE(Text(Grid(), 0, 6).Find("below") >= 0);   // a level below: heading 33710
    const auto* results = dynamic_cast<const CMaximumMinimumAnalysisResults*>(Viewer()->FindAnalysisOfType(2)->GetResults());
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatTemperature(results->GetResult(0, 0)->GetMaximum()).c_str()));
    EXPECT_TRUE(Text(Grid(), 5, 1).IsEmpty());   // probe 5 is off
}

TEST_F(VekfileViewerGridTest, ProbesAcrossLeaveTheGridEmpty)
{
    BuildViewer(0, 1);
    ASSERT_NE(Viewer(), nullptr);
    // The grid object exists in this orientation, but without rows or columns.
    EXPECT_EQ(Grid()->GetRowCount(), 0);
    EXPECT_EQ(Grid()->GetColCount(), 0);
}

} // namespace analysis_vekfile_viewer_results_set_grid_test
