// The brazing survey grid: the peak temperature and the time at the first
// level per probe, graded against the furnace recipe's limits only on a
// survey run; a limit met exactly grades as that limit.
#include "kalvix/analysisui/ui/result_grids/analysis_cabm_results_set_grid.h"

#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"

#include <gtest/gtest.h>

namespace analysis_cabm_results_set_grid_test {

using result_grid_fixture::CResultGridTest;

// Puts a peak analysis and a time-at-level analysis into one results set, calculates it on a fresh
// run and reads the survey grid's texts, colours and separators back. BuildSurvey has to come
// first in a test, since it makes the run, the grid and the two peaks the expectations use. It
// works in a fixed order: calculate, take the peaks, write them into the furnace recipe as limits,
// then create the grid. A further call starts again with a new run, so result pointers from the
// earlier one must not be kept.
class CABMGridTest : public CResultGridTest
{
protected:
    // Limits: none, temperature only, or both; the run's type.
    void BuildSurvey(int runType, bool temperatureLimits, bool timeLimits, int orientation = 1,
                     std::vector<int> overlays = {})
    {
        MakeRun({.overlays = overlays});
        auto* furnace = new CFurnaceRecipe;
        run->GetProcessFile()->SetRecipe(furnace, 1);   // the reflow recipe goes
        // The fixture's pointer still names the recipe just replaced; clearing it keeps later code
        // from reaching that one.
        recipe = nullptr;
        prototypeSet = std::make_unique<CResultsSet>();
        auto* options = new CAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        options->SetSortBy(1);
        prototypeSet->SetDisplayOptions(options, 1);
        CMaximumMinimumAnalysis peak;
        peak.SetParameters(new CMaximumMinimumAnalysisParameters);
        // The order of adding fixes the indices: the peak is analysis 0, read below for the
        // limits, and the time is analysis 1.
        prototypeSet->AddAnalysis(&peak);
        CTimeAtMeasurementAnalysis time;
        auto* levels = new CTimeAtMeasurementAnalysisParameters;
        // Cleared first so that 100.0 is the only level, and therefore the first one, which the
        // grid shows.
        levels->ClearLevels();
        levels->AddLevel(100.0, 1, -1);
        time.SetParameters(levels);
        prototypeSet->AddAnalysis(&time);
        ShowWithSet();
        run->SetRunType(runType);
        // The limits read the calculated peaks of probes 1 and 2.
        const auto* results = dynamic_cast<const CMaximumMinimumAnalysisResults*>(
            run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
        // A failed ASSERT leaves only this helper; the calling test runs on and needs its own
        // check of Survey().
        ASSERT_NE(results, nullptr);
        peak1 = results->GetResult(0, 0)->GetMaximum();
        peak2 = results->GetResult(1, 0)->GetMaximum();
        if (temperatureLimits) {
            // This relies on probe 2 peaking lower than probe 1: with peak1 at or below peak2,
            // probe 1 would lie on or under the fail limit and could not grade as a warning.
            furnace->m_pTemperatureLimits->SetLowerFail(peak2);
            furnace->m_pTemperatureLimits->SetLowerWarning(peak1);
            furnace->m_pTemperatureLimits->SetUpperWarning(1000.0);
            furnace->m_pTemperatureLimits->SetUpperFail(2000.0);
        }
        if (timeLimits) {
            // The lowest time limit is 1,000,000 ms, or 16 min 40 s, longer than the first probe's
            // time at the level, so that time grades as a fail.
            furnace->m_pTimeLimits->SetLowerFail(CMilliseconds(1000000));
            furnace->m_pTimeLimits->SetLowerWarning(CMilliseconds(2000000));
            furnace->m_pTimeLimits->SetUpperWarning(CMilliseconds(3000000));
            furnace->m_pTimeLimits->SetUpperFail(CMilliseconds(4000000));
        }
        // Created last, so that the cells are first filled with the run type and the limits
        // already in place.
        ASSERT_TRUE(Item()->CreateGridOfKind(run.get(), kCABMResultsSetGrid));
    }
    CAnalysisCABMResultsSetGrid* Survey() const { return dynamic_cast<CAnalysisCABMResultsSetGrid*>(Grid()); }
    COLORREF Fail() const { return view.GetViewOptions()->GetFailColour(); }
    COLORREF Warning() const { return view.GetViewOptions()->GetWarningColour(); }

    double peak1 = 0, peak2 = 0;
};

TEST_F(CABMGridTest, ShowsThePeakAndTheTimeAtTheFirstLevel)
{
    BuildSurvey(5, false, false);
    ASSERT_NE(Survey(), nullptr);
    // Header row 0 and header column 0 are not counted: six probes by two figures. A probe that is
    // off keeps its row, with empty cells.
    EXPECT_EQ(Grid()->GetRowCount(), 6);
    EXPECT_EQ(Grid()->GetColCount(), 2);
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatTemperature(peak1).c_str()));
    const auto* results = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(
        run->GetResultsSet(0)->GetAnalysis(1)->GetResults());
    ASSERT_NE(results, nullptr);
    // Results count from 0 and grid cells from 1, so result (0, 0, 0) of analysis 1 belongs in row
    // 1, column 2.
    EXPECT_EQ(Text(Grid(), 1, 2), CString(units.FormatTime(results->GetResult(0, 0, 0)->GetTime().GetMilliseconds()).c_str()));
    EXPECT_TRUE(Text(Grid(), 0, 2).Find("Time at") >= 0);
    EXPECT_TRUE(Text(Grid(), 5, 1).IsEmpty());   // probe 5 is off
    BuildSurvey(5, false, false, 0);
    // Orientation 0 swaps the axes, but cell (1, 1) is the first probe's peak either way.
    EXPECT_EQ(Grid()->GetRowCount(), 2);
    EXPECT_EQ(Grid()->GetColCount(), 6);
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatTemperature(peak1).c_str()));
}

TEST_F(CABMGridTest, LimitsGradeOnlyASurveyRun)
{
    struct SCase {
        int runType;
        bool temperature, time;
        bool gradedPeaks, gradedTime;
    };
    // Another run type: everything valid, whatever the limits.
    BuildSurvey(1, true, true);
    const COLORREF valid = CellBackground(Grid(), 1, 1);
    // The ungraded colour is the yardstick for all the cases below; if it equalled the fail
    // colour, they would prove nothing.
    EXPECT_NE(valid, Fail());
    EXPECT_EQ(CellBackground(Grid(), 2, 1), valid);
    EXPECT_EQ(CellBackground(Grid(), 1, 2), valid);
    const SCase cases[] = {
        {5, true, true, true, true},
        // Limits left at their defaults grade nothing.
        {5, true, false, true, false},
        {5, false, false, false, false},
    };
    for (const SCase& c : cases) {
        BuildSurvey(c.runType, c.temperature, c.time);
        ASSERT_NE(Survey(), nullptr);
        // Probe 2's peak lies on the lower alarm limit, probe 1's on the
        // lower warning limit; the times are below the lower time alarm.
        EXPECT_EQ(CellBackground(Grid(), 2, 1), c.gradedPeaks ? Fail() : valid) << c.time;
        EXPECT_EQ(IsBold(Grid(), 2, 1), c.gradedPeaks) << c.time;
        EXPECT_EQ(CellBackground(Grid(), 1, 1), c.gradedPeaks ? Warning() : valid) << c.time;
        // A warning changes the background only; bold goes with a fail.
        EXPECT_FALSE(IsBold(Grid(), 1, 1));
        EXPECT_EQ(CellBackground(Grid(), 1, 2), c.gradedTime ? Fail() : valid) << c.time;
    }
}

TEST_F(CABMGridTest, RefreshStepsOverTheRunSeparator)
{
    BuildSurvey(5, false, false, 1, {2});
    ASSERT_NE(Survey(), nullptr);
    ASSERT_EQ(Survey()->GetSeparators().size(), 1u);
    const int separator = static_cast<int>(Survey()->GetSeparators()[0]);
    // The six base probes fill rows 1 to 6, the separator is row 7 and the overlay run starts in
    // row 8.
    EXPECT_EQ(separator, 7);
    // Kept from before the refresh: if UpdateValues counted the separator as a probe, this value
    // would land in row 7 and row 8 would show the next probe's.
    const CString overlayFirst = Text(Grid(), 8, 1);
    EXPECT_FALSE(overlayFirst.IsEmpty());
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_TRUE(Text(Grid(), separator, 1).IsEmpty());
    EXPECT_EQ(Text(Grid(), 8, 1), overlayFirst);
}

} // namespace analysis_cabm_results_set_grid_test
