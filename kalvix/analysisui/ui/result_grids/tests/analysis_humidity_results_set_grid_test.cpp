// The humidity grid: the shown items of the humidity probes only, the
// thresholds after a separator, dew-point values as temperatures, and the
// three zone calculations.
#include "kalvix/analysisui/ui/result_grids/analysis_humidity_results_set_grid.h"

#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

namespace analysis_humidity_results_set_grid_test {

using result_grid_fixture::CResultGridTest;

// Each test describes the layout it wants in an SShape, BuildHumidity turns that into parameters,
// display options and a shown run, and the checks then read the grid's cells as text. Expected
// values are not hard-coded: they are taken from the calculated results through Peak and formatted
// with the same units object, so they follow the fixture's readings.
class HumidityGridTest : public CResultGridTest
{
protected:
    struct SShape {
        // 1 lays the items out as columns with a line per probe, 0 turns the grid round so that
        // the items are rows.
        int orientation = 1;
        // 1 calculates over the whole run, 0 zone by zone, 2 over one range of zones.
        int calculation = 1;
        bool showMean = true;
        std::vector<int> showTimes = {1, 1};   // per threshold: time at and reached
        std::vector<int> overlays = {};
    };
    // Can be called several times in one test. Each call makes a new run and results set, so
    // results fetched before it must be fetched again.
    void BuildHumidity(const SShape& shape)
    {
        MakeRun({.overlays = shape.overlays});
        auto* humidity = new CHumidityAnalysisParameters;
        // The humidity, peak and threshold parameters and the analysis itself all carry instance
        // 3; keep the four numbers equal when changing one.
        humidity->SetInstance(3);
        humidity->GetZoneCalculation().SetCalculationType(shape.calculation);
        if (shape.calculation == 2)
            humidity->GetZoneCalculation().SetRange(2, 3, 0);
        recipe->AddAnalysisParameters(humidity);
        auto* peaks = new CMaximumMinimumAnalysisParameters(3);
        peaks->SetInstance(3);
        // The peak and threshold parameters only follow the per-zone choice. For a zone range (2)
        // they stay on the whole run, and the range is set on the humidity parameters alone.
        peaks->GetZoneCalculation().SetCalculationType(shape.calculation == 0 ? 0 : 1);
        recipe->AddAnalysisParameters(peaks);
        auto* thresholds = new CTimeAtMeasurementAnalysisParameters(3);
        thresholds->SetInstance(3);
        // Clearing first makes the two levels below the only ones, so entry i of showTimes belongs
        // to level i.
        thresholds->ClearLevels();
        thresholds->AddLevel(41.0, 1, -1);
        thresholds->AddLevel(50.0, 0, -1);
        thresholds->GetZoneCalculation().SetCalculationType(shape.calculation == 0 ? 0 : 1);
        recipe->AddAnalysisParameters(thresholds);

        // The run's copies share the display options the prototype owns.
        auto* analysis = new CHumidityAnalysis;
        analysis->SetInstance(3);
        auto* options = new CHumidityAnalysisDisplayOptions;
        options->SetGridOrientation(shape.orientation);
        options->SetShowMean(shape.showMean ? 1 : 0);
        options->SetSortBy(1);
        // One entry drives both switches of a threshold, so a threshold adds either two lines or
        // none: {0, 1} leaves just the two times of the 50.0 level.
        for (const int show : shape.showTimes) {
            options->AddShowTimeAt(show);
            options->AddShowTimeReached(show);
        }
        analysis->SetDisplayOptions(options);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->AddAnalysis(analysis);
        prototype.reset(analysis);
        ShowWithSet();
    }
    CAnalysisHumidityResultsSetGrid* Humidity() const { return dynamic_cast<CAnalysisHumidityResultsSetGrid*>(Grid()); }
    // Reaches the peaks through the maximum/minimum analysis nested in the humidity results. Gives
    // null when either cast fails, so callers assert before using it. Result (0, 0) is the first
    // probe over the first zone block.
    const CMaximumMinimumResult* Peak() const
    {
        const auto* results = dynamic_cast<const CHumidityAnalysisResults*>(Analysis()->GetResults());
        const auto* inner = results != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(
                                                     results->GetMaximumMinimumAnalysis().GetResults())
                                               : nullptr;
        return inner != nullptr ? inner->GetResult(0, 0) : nullptr;
    }
};

TEST_F(HumidityGridTest, WholeRunShowsTheHumidityProbesItemsAndThresholds)
{
    BuildHumidity({});
    ASSERT_NE(Humidity(), nullptr);
    // One humidity probe; maximum, mean, minimum, a separator, two times
    // for each of two thresholds.
    EXPECT_EQ(Grid()->GetRowCount(), 1);
    EXPECT_EQ(Grid()->GetColCount(), 8);
    EXPECT_TRUE(Humidity()->IsSeparator(0) == false);
    // Columns 1 to 3 hold maximum, mean and minimum, so the narrow separator is column 4 and the
    // thresholds start at 5.
    EXPECT_EQ(Grid()->GetColWidth(4), 4);
    // The level added with 1 reads "Time above" and the one added with 0 "Time below"; each takes
    // two columns, 5 and 6, then 7 and 8.
    EXPECT_TRUE(Text(Grid(), 0, 5).Find("Time above") == 0) << Text(Grid(), 0, 5).GetString();
    EXPECT_TRUE(Text(Grid(), 0, 7).Find("Time below") == 0) << Text(Grid(), 0, 7).GetString();
    EXPECT_TRUE(Text(Grid(), 0, 5).Find("41.0") > 0);
    const CMaximumMinimumResult* peak = Peak();
    ASSERT_NE(peak, nullptr);
    ASSERT_TRUE(peak->IsValid());
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatValue(peak->GetMaximum(), 1).c_str()));
    EXPECT_EQ(Text(Grid(), 1, 3), CString(units.FormatValue(peak->GetMinimum(), 1).c_str()));
    EXPECT_FALSE(Text(Grid(), 1, 5).IsEmpty());
    // Refreshing in place must succeed and leave the same text in the cell.
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatValue(peak->GetMaximum(), 1).c_str()));

    BuildHumidity({.orientation = 0});
    EXPECT_EQ(Grid()->GetRowCount(), 8);
    EXPECT_EQ(Grid()->GetColCount(), 1);
    // The rebuild replaced the results, so the earlier pointer can't be reused.
    peak = Peak();
    ASSERT_NE(peak, nullptr);
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatValue(peak->GetMaximum(), 1).c_str()));
}

TEST_F(HumidityGridTest, HiddenItemsTakeNoLineAndNoThresholdsNoSeparator)
{
    BuildHumidity({.showMean = false, .showTimes = {0, 0}});
    ASSERT_NE(Humidity(), nullptr);
    // Maximum and minimum only: the minimum moves up into the hidden mean's column 2, and without
    // thresholds there is no separator column.
    EXPECT_EQ(Grid()->GetColCount(), 2);
    EXPECT_TRUE(Text(Grid(), 0, 2).Find("Minimum") == 0);
    BuildHumidity({.showTimes = {0, 1}});
    // Three items, the separator and the second threshold's two times make 6, so column 5 now
    // belongs to the 50.0 level.
    EXPECT_EQ(Grid()->GetColCount(), 6);
    EXPECT_TRUE(Text(Grid(), 0, 5).Find("Time below") == 0);
}

TEST_F(HumidityGridTest, DewPointValuesShowAsTemperatures)
{
    // Set before building, so the grid is filled with this unit in force.
    units.SetHumidityUnit(CAnalysisHumidityResultsSetGrid::kDewPointUnit);
    BuildHumidity({});
    ASSERT_NE(Humidity(), nullptr);
    const CMaximumMinimumResult* peak = Peak();
    ASSERT_NE(peak, nullptr);
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatTemperature(peak->GetMaximum()).c_str()));
}

TEST_F(HumidityGridTest, ZoneRangeAndPerZoneLayouts)
{
    BuildHumidity({.calculation = 2});
    ASSERT_NE(Humidity(), nullptr);
    // A zone label over the items, the item headers below it.
    EXPECT_EQ(Grid()->GetRowCount(), 2);
    // Row 0 has the zone label, row 1 the item headers and row 2 the values; the row count leaves
    // out row 0.
    EXPECT_FALSE(Text(Grid(), 0, 1).IsEmpty());
    EXPECT_TRUE(Text(Grid(), 1, 1).Find("Maximum") == 0);
    EXPECT_FALSE(Text(Grid(), 2, 1).IsEmpty());

    BuildHumidity({.calculation = 0, .showTimes = {0, 0}});
    ASSERT_NE(Humidity(), nullptr);
    const int zones = run->GetOven()->GetZoneCount(0, 1);
    // Each zone takes three items and a separator, except that none follows the last zone: 3 zones
    // would give 3 * 4 - 1 = 11 columns.
    EXPECT_EQ(Grid()->GetColCount(), zones * 4 - 1);
    const CString before = Text(Grid(), 2, 1);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 2, 1), before);
}

TEST_F(HumidityGridTest, ARunWithoutHumidityProbesLeavesTheGrid)
{
    BuildHumidity({});
    ASSERT_NE(Humidity(), nullptr);
    const int columns = Grid()->GetColCount();
    // Probe index 6 is the run's one humidity probe, so changing its type leaves the grid nothing
    // to list. The fill must then keep the existing columns.
    run->GetProbeResult(6)->SetMeasurementType(0);
    Grid()->FillGrid();
    EXPECT_EQ(Grid()->GetColCount(), columns);
    run->GetProbeResult(6)->SetMeasurementType(result_grid_fixture::kHumidityType);
}

} // namespace analysis_humidity_results_set_grid_test
