// The chill grid: the fall time per range, the default range header, and
// the fall alarm (bit 64) as the only mark.
#include "kalvix/analysisui/ui/result_grids/analysis_chill_results_set_grid.h"

#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"

#include <gtest/gtest.h>

namespace analysis_chill_results_set_grid_test {

using result_grid_fixture::CResultGridTest;

// Runs one rise/fall analysis with a chosen number of ranges as a results set and checks the grid
// that ShowWithSet picks for it. BuildChill must complete the recipe, the set's category and its
// display options before that call. The alarm test then edits the run's own results and calls
// UpdateValues to bring each change into the cells.
class ChillGridTest : public CResultGridTest
{
protected:
    void BuildChill(int ranges, int orientation = 1)
    {
        MakeRun({});
        auto* parameters = new CRiseFallAnalysisParameters;
        // Cleared so that the count is exactly the one asked for, including none for 0.
        parameters->ClearRanges();
        for (int i = 0; i < ranges; ++i) {
            CRiseFallRange range;
            range.SetName("Chill");
            // The ranges overlap: 5 to 150, then 55 to 200.
            range.SetLow(5.0 + 50.0 * i);
            range.SetHigh(150.0 + 50.0 * i);
            parameters->AddRange(range);
        }
        // The recipe gets a clone because the analysis is given the original; cloning after the
        // loop gives both the same ranges.
        recipe->AddAnalysisParameters(parameters->Clone());
        CRiseFallAnalysis chill;
        chill.SetParameters(parameters);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->SetCategory(3);
        auto* options = new CChillAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        prototypeSet->SetDisplayOptions(options, 1);
        prototypeSet->AddAnalysis(&chill);
        ShowWithSet();
    }
    CAnalysisChillResultsSetGrid* Chill() const { return dynamic_cast<CAnalysisChillResultsSetGrid*>(Grid()); }
};

TEST_F(ChillGridTest, WithoutRangesOneDefaultColumn)
{
    BuildChill(0);
    ASSERT_NE(Chill(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 1);
    EXPECT_EQ(Text(Grid(), 0, 1), CString("No ranges"));
    // The first probe's figures stand in row 2, not row 1; result (0, 0) below maps to the same
    // cell.
    EXPECT_EQ(Text(Grid(), 2, 1), CString(units.GetInvalidValueText().c_str()));
}

TEST_F(ChillGridTest, OnlyTheFallAlarmMarksACell)
{
    BuildChill(2);
    ASSERT_NE(Chill(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 2);
    auto* results = dynamic_cast<CRiseFallAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    CRiseFallResult* first = results->GetResult(0, 0);
    ASSERT_NE(first, nullptr);
    // Made valid so that only the alarm bits decide the mark.
    first->SetValid(1);
    first->AddAlarmFlags(1 | 2 | 4);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_FALSE(Grid()->LookupStyleRowCol(2, 1).GetFont().GetBold());
    // Bit 64 joins the bits 1, 2 and 4 that left the cell unmarked, so the change to bold is due
    // to it alone.
    first->AddAlarmFlags(64);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_TRUE(Grid()->LookupStyleRowCol(2, 1).GetFont().GetBold());
    // This replaces the run, so results and first must not be used from here on.
    BuildChill(2, 0);
    EXPECT_EQ(Grid()->GetRowCount(), 4);
}

} // namespace analysis_chill_results_set_grid_test
