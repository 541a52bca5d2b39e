// The easy recipe prediction grid: the figures of the set's analyses per
// probe, items hidden unless both their flags are set with the rise/fall
// instances counting the available items, the alarm limits below the
// probes, the targets the prediction set up, runs of cells that do not
// apply as one cell, and no target line without a target.
#include "kalvix/analysisui/ui/result_grids/analysis_easy_recipe_prediction_grid.h"

#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <gtest/gtest.h>

namespace analysis_easy_recipe_prediction_grid_test {

using result_grid_fixture::CResultGridTest;
using Easy = CEasyRecipePredictionReflowAnalysisDisplayOptions;

class EasyRecipeGridTest : public CResultGridTest
{
protected:
    void BuildEasy(int orientation, const std::function<void(Easy&)>& flags = {})
    {
        MakeRun({});
        auto* options = new Easy;
        options->SetGridOrientation(orientation);
        options->SetSortBy(1);
        if (flags)
            flags(*options);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->SetDisplayOptions(options, 1);
        CSlopeAnalysis slope;
        auto* slopeParameters = new CSlopeAnalysisParameters;
        slopeParameters->SetTargetSlope(kTargetSlope);
        slope.SetParameters(slopeParameters);
        prototypeSet->AddAnalysis(&slope);
        for (int i = 0; i < 3; ++i) {
            CRiseFallAnalysis rise;
            auto* ranges = new CRiseFallAnalysisParameters;
            if (withRanges) {
                CRiseFallRange range;
                range.SetLow(100.0 + 50.0 * i);
                range.SetHigh(150.0 + 50.0 * i);
                range.SetTargetRate(kTargetRate * (i + 1));
                ranges->AddRange(range);
            }
            rise.SetParameters(ranges);
            prototypeSet->AddAnalysis(&rise);
        }
        for (int i = 0; i < 2; ++i) {
            CTimeAtMeasurementAnalysis time;
            auto* levels = new CTimeAtMeasurementAnalysisParameters;
            levels->ClearLevels();
            levels->AddLevel(150.0 + 20.0 * i, 1, -1);
            levels->SetTargetTime(CMilliseconds(kTargetTime * (i + 1)));
            time.SetParameters(levels);
            prototypeSet->AddAnalysis(&time);
        }
        CMaximumMinimumAnalysis peak;
        auto* peakParameters = new CMaximumMinimumAnalysisParameters;
        peakParameters->DeleteAlarmParameters();
        peakParameters->AddAlarmParameters(new CAlarmParametersDouble(1, 250.0, 1));
        peakParameters->SetTargetPeak(kTargetPeak);
        peak.SetParameters(peakParameters);
        prototypeSet->AddAnalysis(&peak);
        ShowWithSet();
        ASSERT_TRUE(Item()->CreateGridOfKind(run.get(), kEasyRecipePredictionGrid));
    }
    CAnalysisEasyRecipePredictionResultsSetGrid* Easy_() const
    {
        return dynamic_cast<CAnalysisEasyRecipePredictionResultsSetGrid*>(Grid());
    }
    // Every target switched off.
    static void NoTargets(Easy& options)
    {
        options.SetSwitch(Easy::kShowSlopeTarget, 0);
        options.SetSwitch(Easy::kShowPeakTarget, 0);
        options.SetSwitch(Easy::kShowTimeAboveTarget, 0);
    }
    CString Slope(double value) const { return CString(units.FormatSlope(value).c_str()); }
    static constexpr int d = 6;   // the run's temperature probes
    static constexpr double kTargetSlope = 0.0025, kTargetRate = 0.001, kTargetPeak = 240.0;
    static constexpr long long kTargetTime = 60000;
    bool withRanges = false;
};

TEST_F(EasyRecipeGridTest, FiguresPerProbeAndTheLimitsBelow)
{
    BuildEasy(1, NoTargets);
    ASSERT_NE(Easy_(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), d + 5);
    EXPECT_EQ(Grid()->GetColCount(), 8);
    const auto* peaks = dynamic_cast<const CMaximumMinimumAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(6)->GetResults());
    ASSERT_NE(peaks, nullptr);
    EXPECT_EQ(Text(Grid(), 2, 6), CString(units.FormatTemperature(peaks->GetResult(0, 0)->GetMaximum()).c_str()));
    EXPECT_TRUE(Text(Grid(), 6, 6).IsEmpty());   // probe 5 is off
    EXPECT_TRUE(Text(Grid(), 0, 6).Find("Peak") == 0);
    // The peak's upper limit (code 1); its lower one (code 256) is missing.
    EXPECT_EQ(Text(Grid(), d + 4, 6), CString(units.FormatTemperature(250.0).c_str()));
    EXPECT_TRUE(Text(Grid(), d + 3, 6).IsEmpty());
    // No target written: the target line is hidden.
    EXPECT_TRUE(Grid()->IsRowHidden(static_cast<ROWCOL>(d + 5)));
    // Lower limits of the overall slopes and the ramp do not apply: one cell.
    CGXRange covered;
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(static_cast<ROWCOL>(d + 3), 1, covered));
    EXPECT_EQ(covered.right, 2u);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 2, 6), CString(units.FormatTemperature(peaks->GetResult(0, 0)->GetMaximum()).c_str()));

    BuildEasy(0, NoTargets);
    EXPECT_TRUE(Grid()->IsColHidden(static_cast<ROWCOL>(d + 4)));
    EXPECT_EQ(Grid()->GetRowCount(), 8);
    EXPECT_EQ(Grid()->GetColCount(), d + 4);
    EXPECT_TRUE(Easy_()->IsSeparator(d + 1));
    EXPECT_FALSE(Text(Grid(), 6, 1).IsEmpty());
}

TEST_F(EasyRecipeGridTest, ItemsNeedBothFlagsAndInstancesCountTheAvailableOnes)
{
    // Ramp not available: soak reads rise/fall analysis 0, spike analysis 1.
    BuildEasy(1, [](Easy& options) {
        options.SetSwitch(Easy::kRampAvailable, 0);
        options.SetSwitch(Easy::kShowTimeAbove, 0);
    });
    ASSERT_NE(Easy_(), nullptr);
    EXPECT_FALSE(Easy_()->IsItemPresent(2));
    EXPECT_EQ(Easy_()->ItemInstance(3), 0);
    EXPECT_EQ(Easy_()->ItemInstance(4), 1);
    EXPECT_TRUE(Grid()->IsColHidden(2));
    EXPECT_TRUE(Grid()->IsColHidden(7));   // available, not shown
    EXPECT_FALSE(Grid()->IsColHidden(3));
    EXPECT_FALSE(Grid()->IsColHidden(5));
}

TEST_F(EasyRecipeGridTest, TargetsComeFromTheParametersWhereTheOptionsShowThem)
{
    withRanges = true;
    const int t = d + 5;   // the target line with probes in rows
    BuildEasy(1);
    ASSERT_NE(Easy_(), nullptr);
    EXPECT_FALSE(Grid()->IsRowHidden(static_cast<ROWCOL>(t)));
    EXPECT_EQ(Text(Grid(), t, 1), Slope(kTargetSlope));
    EXPECT_EQ(Text(Grid(), t, 2), Slope(kTargetRate));        // the ramp, rise/fall 0
    EXPECT_TRUE(Text(Grid(), t, 3).IsEmpty());                // the soak has none
    EXPECT_EQ(Text(Grid(), t, 4), Slope(kTargetRate * 3));    // the spike, rise/fall 2
    EXPECT_EQ(Text(Grid(), t, 5), CString(units.FormatTime(kTargetTime).c_str()));
    EXPECT_EQ(Text(Grid(), t, 6), CString(units.FormatTemperature(kTargetPeak).c_str()));
    EXPECT_TRUE(Text(Grid(), t, 7).IsEmpty());
    EXPECT_TRUE(Text(Grid(), t, 8).IsEmpty());
    // The soak's cell does not apply, nor the falling slope's: each is
    // blank and static.
    EXPECT_EQ(CellBackground(Grid(), t, 8), kResultGridBlankColour);

    // Targets switched off do not apply; the ramp's and spike's always show.
    BuildEasy(1, [](Easy& options) {
        options.SetSwitch(Easy::kShowSlopeTarget, 0);
        options.SetSwitch(Easy::kShowPeakTarget, 0);
    });
    EXPECT_TRUE(Text(Grid(), t, 1).IsEmpty());
    EXPECT_EQ(CellBackground(Grid(), t, 1), kResultGridBlankColour);
    EXPECT_TRUE(Text(Grid(), t, 6).IsEmpty());
    EXPECT_EQ(Text(Grid(), t, 5), CString(units.FormatTime(kTargetTime).c_str()));
    EXPECT_FALSE(Grid()->IsRowHidden(static_cast<ROWCOL>(t)));

    // Probes in columns: the targets down the last column.
    BuildEasy(0);
    EXPECT_EQ(Text(Grid(), 1, d + 4), Slope(kTargetSlope));
    EXPECT_EQ(Text(Grid(), 6, d + 4), CString(units.FormatTemperature(kTargetPeak).c_str()));
    EXPECT_FALSE(Grid()->IsColHidden(static_cast<ROWCOL>(d + 4)));

    // Without ramp and spike and with every target switched off the target
    // line is hidden.
    BuildEasy(1, [](Easy& options) {
        NoTargets(options);
        options.SetSwitch(Easy::kShowRamp, 0);
        options.SetSwitch(Easy::kShowSpike, 0);
    });
    EXPECT_TRUE(Grid()->IsRowHidden(static_cast<ROWCOL>(t)));
}

} // namespace analysis_easy_recipe_prediction_grid_test
