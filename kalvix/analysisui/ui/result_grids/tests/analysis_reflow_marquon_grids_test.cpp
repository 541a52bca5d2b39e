// The reflow survey grids: the profile grid's three values per probe of the
// survey run only, coloured by the probe's grade and written only by the
// fill; the baseline grid's run name, oven and recipe.
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_marquon_grids.h"

#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"

#include <gtest/gtest.h>

namespace analysis_reflow_marquon_grids_test {

using result_grid_fixture::CResultGridTest;

// BuildSurvey calculates real results. SetFirstEntry then replaces them with known ones, and the
// grid shows these only after Item()->RebuildGrid(), so the tests keep to that order.
class ReflowMarquonGridTest : public CResultGridTest
{
protected:
    // The run type decides which grid appears: the default 0 leads to the profile grid,
    // kBaselineRunType to the baseline grid. Orientation 1 puts the probes in rows, 0 in columns.
    void BuildSurvey(int orientation = 1, int runType = 0)
    {
        auto* analysis = new CReflowMarquonAnalysis;
        auto* options = new CAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        // The baseline is the survey's first overlay.
        Build({.overlays = {6}}, analysis, new CReflowMarquonAnalysisParameters,
              [&](CVekfile& each) { each.SetRunType(runType); });
        run->SetRunType(runType);
    }
    CReflowMarquonAnalysisResults* Results() const
    {
        return dynamic_cast<CReflowMarquonAnalysisResults*>(Analysis()->GetResults());
    }
    // Probe 1's entry with known values and grade (alarm bit 1: red).
    void SetFirstEntry(bool valid, unsigned alarm)
    {
        // The reset drops the calculated entries, so no earlier alarm flag mixes with the one
        // added below. Entry (0, 0) is then filled by hand and the other entries stay as the reset
        // leaves them.
        Results()->ResetTable(6, 1);
        CReflowMarquonResult* entry = Results()->GetEntry(0, 0);
        entry->SetValid(valid ? 1 : 0);
        entry->SetLargestDifference(5.0);
        entry->SetLargestDifferenceTime(CMilliseconds(90000));
        entry->SetMeanDifference(-20.0);   // kept in tenths: -2.0 degrees
        entry->AddAlarmFlags(alarm);
    }
};

TEST_F(ReflowMarquonGridTest, ProfileShowsTheSurveyRunsProbesGraded)
{
    for (const int orientation : {1, 0}) {
        BuildSurvey(orientation);
        auto* profile = dynamic_cast<CAnalysisReflowMarquonProfileGrid*>(Grid());
        ASSERT_NE(profile, nullptr);
        // Six temperature probes of the survey run, none of the baseline's.
        EXPECT_EQ(orientation == 1 ? Grid()->GetRowCount() : Grid()->GetColCount(), 6);
        SetFirstEntry(true, CReflowMarquonAnalysisResults::gradeRed);
        Item()->RebuildGrid();
        // The expected texts follow the item order: largest difference, its time and mean
        // difference. Only the mean is scaled, -20.0 / 10 = -2.0, while the largest difference of
        // 5.0 is shown as stored.
        const CString expected[3] = {CString(units.FormatTemperatureDifference(5.0).c_str()),
                                     CString(units.FormatRunTime(run->GetStartDateTime(),
                                                                 run->GetFirstStartTime().GetMilliseconds(),
                                                                 run->GetRunDuration().GetMilliseconds(), 90000,
                                                                 false, 0)
                                                 .c_str()),
                                     CString(units.FormatTemperatureDifference(-2.0).c_str())};
        for (int item = 1; item <= 3; ++item) {
            // Row and column change places with the orientation: item 2 of probe 1 is cell (1, 2)
            // with probes in rows and cell (2, 1) with probes in columns.
            const int row = orientation == 1 ? 1 : item, col = orientation == 1 ? item : 1;
            EXPECT_EQ(Text(Grid(), row, col), expected[item - 1]) << orientation << item;
            EXPECT_EQ(CellBackground(Grid(), row, col), view.GetViewOptions()->GetFailColour());
            EXPECT_TRUE(IsBold(Grid(), row, col));
        }
    }
}

TEST_F(ReflowMarquonGridTest, ProfileShowsInvalidTextAndIgnoresRefreshes)
{
    BuildSurvey();
    SetFirstEntry(false, 0);
    Item()->RebuildGrid();
    const CString invalid(units.GetInvalidValueText().c_str());
    for (int item = 1; item <= 3; ++item) {
        EXPECT_EQ(Text(Grid(), 1, item), invalid);
        EXPECT_FALSE(IsBold(Grid(), 1, item));
    }
    // The entry is now valid, but the grid is not rebuilt. UpdateValues still returns 1 and leaves
    // the invalid text standing, because only a fill writes these cells.
    SetFirstEntry(true, 0);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 1, 1), invalid);
}

TEST_F(ReflowMarquonGridTest, BaselineShowsTheBareRunNameOvenAndRecipe)
{
    BuildSurvey(1, CAnalysisReflowMarquonBaselineGrid::kBaselineRunType);
    run->SetFilename("/data/runs/line 4.baseline.vek");
    run->GetOven()->SetManufacturer("Maker");
    recipe->SetName("Lead free");
    Item()->RebuildGrid();
    ASSERT_NE(dynamic_cast<CAnalysisReflowMarquonBaselineGrid*>(Grid()), nullptr);
    EXPECT_EQ(Text(Grid(), 1, 1), CString("line 4.baseline"));
    EXPECT_EQ(Text(Grid(), 2, 1), CString("Maker"));
    EXPECT_EQ(Text(Grid(), 3, 1), CString("Lead free"));
    EXPECT_EQ(Text(Grid(), 1, 0), CString("Baseline run"));
    // Without a process file the name stays and the others are empty.
    CProcessFile* file = run->GetProcessFile();
    // Ownership is given up before the pointer is cleared, so that the run does not delete the
    // file, which is still needed for the restore below.
    run->SetProcessFileOwned(false);
    run->SetProcessFile(nullptr);
    // FillGrid writes the existing grid again without going through the item's rebuild, so the
    // cells filled earlier must be emptied here.
    Grid()->FillGrid();
    EXPECT_EQ(Text(Grid(), 1, 1), CString("line 4.baseline"));
    EXPECT_TRUE(Text(Grid(), 2, 1).IsEmpty());
    EXPECT_TRUE(Text(Grid(), 3, 1).IsEmpty());
    // The pointer goes back before ownership is switched on again, so the run ends up owning the
    // same file as before the test took it away.
    run->SetProcessFile(file);
    run->SetProcessFileOwned(true);
}

} // namespace analysis_reflow_marquon_grids_test
