// The Vantrel value grid: the value limits, the alarm style on the value
// cell alone, and a group per schedule in either orientation.
#include "kalvix/analysisui/ui/result_grids/analysis_vantrel_value_grid.h"

#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

namespace analysis_vantrel_value_grid_test {

using result_grid_fixture::CResultGridTest;

// Builds a cure value analysis with display options, schedules and a zone calculation, hands it to
// the fixture's Build, and checks the grid that comes out. Tests set up through BuildValue, then
// read the grid through Value() for its own methods or Grid() for cells and counts. Results
// changed by hand reach the cells only when UpdateValues runs. Each BuildValue call makes a new
// analysis, so one test can look at several layouts in turn.
class VantrelValueGridTest : public CResultGridTest
{
protected:
    void BuildValue(int schedules, int orientation = 1, int calculation = 1, int timesShown = 3)
    {
        auto* analysis = new CVantrelValueAnalysis;
        auto* options = new CVantrelValueAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        // The count is cumulative: timesShown 2 shows the low and mid times but not the high one,
        // and 0 leaves the value alone.
        options->SetTimeAboveLowShown(timesShown >= 1 ? 1 : 0);
        options->SetTimeAboveMidShown(timesShown >= 2 ? 1 : 0);
        options->SetTimeAboveHighShown(timesShown >= 3 ? 1 : 0);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CVantrelValueAnalysisParameters;
        for (int k = 0; k < schedules; ++k) {
            CCureSchedule schedule(1);
            schedule.SetTemperature1(CDegreesC(180.0, kUnitCelsius));
            schedule.SetTemperature2(CDegreesC(160.0, kUnitCelsius));
            schedule.SetTemperature3(CDegreesC(140.0, kUnitCelsius));
            parameters->AddCureSchedule(schedule);
        }
        CZoneCalculation zones;
        zones.SetCalculationType(calculation);
        // AddRange on a calculation that already holds a range would leave that one in front, so
        // an existing range 0 is overwritten instead. Either way the first range runs from 2 to 3.
        if (zones.GetRangeCount() > 0)
            zones.SetRange(2, 3, 0);
        else
            zones.AddRange(2, 3);
        parameters->GetZoneCalculation() = zones;
        Build({}, analysis, parameters);
    }
    // Null when the fixture's grid is of another class, which is why the tests assert on it before
    // use.
    CAnalysisVantrelValueGrid* Value() const { return dynamic_cast<CAnalysisVantrelValueGrid*>(Grid()); }
};

TEST_F(VantrelValueGridTest, ValueLimits)
{
    BuildValue(1);
    ASSERT_NE(Value(), nullptr);
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(Value()->FormatValue(9999.0), CString("9999"));
    // The limit applies before rounding: 9998.6 is within it and rounds up to 9999, while 9999.01
    // is refused though it would round to the same text.
    EXPECT_EQ(Value()->FormatValue(9998.6), CString("9999"));
    EXPECT_EQ(Value()->FormatValue(9999.01), invalid);
    // A value below zero is shown as zero, not as invalid.
    EXPECT_EQ(Value()->FormatValue(-3.0), CString("0"));
}

TEST_F(VantrelValueGridTest, AnAlarmMarksTheValueCellNotTheTimes)
{
    BuildValue(2);
    ASSERT_NE(Value(), nullptr);
    // Three times and the value per schedule, a separator between.
    EXPECT_EQ(Grid()->GetColCount(), 9);
    auto* results = dynamic_cast<CVantrelValueAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    CVantrelValueResult* first = results->GetResultAt(0, 0, 0);
    ASSERT_NE(first, nullptr);
    // The result is filled in by hand, so the text and the style don't depend on what the analysis
    // worked out for the run.
    first->SetValid(1);
    first->SetCureValue(42.0);
    first->AddAlarmFlags(2);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    // Columns 1 to 3 hold the first schedule's times and column 4 its value; with the separator
    // and four more columns that makes the nine.
    EXPECT_EQ(Text(Grid(), 2, 4), CString("42"));
    EXPECT_TRUE(Grid()->LookupStyleRowCol(2, 4).GetFont().GetBold());
    EXPECT_FALSE(Grid()->LookupStyleRowCol(2, 1).GetFont().GetBold());
    // From here on the grid shows a new analysis; results and first belong to the earlier one.
    BuildValue(2, 0);
    EXPECT_EQ(Grid()->GetRowCount(), 10);
    EXPECT_EQ(Grid()->GetColCount(), 6);
}

// A group's title: the short form with the short zone label when the group
// is narrow over a row of probes, else the long form with the long label;
// a title row over probe columns always takes the long ones.
TEST_F(VantrelValueGridTest, GroupTitlesFitTheirWidth)
{
    // The two forms get different words, so the title read back tells which one the grid chose.
    CScopedStringTable texts({{33972, "Schedule %d"}, {33977, "Value %d"}});
    struct Row
    {
        const char* label;
        int orientation;
        int calculation;  // 1 whole run, 2 zone range, 0 per zone
        int timesShown;
        const char* title;
        int zoneForm;  // -1 no zone, 1 short label, 0 long label
    };
    // With probes in rows a group is timesShown + 1 columns wide. Without a zone only a single
    // column takes the short form; with a zone label two columns are still too narrow, and three
    // (two times and the value) take the long one.
    const Row rows[] = {
        {"whole run, all times", 1, 1, 3, "Schedule 1", -1},
        {"whole run, value alone", 1, 1, 0, "Value 1", -1},
        {"whole run, one time", 1, 1, 1, "Schedule 1", -1},
        {"zone range, one time", 1, 2, 1, "Value 1", 1},
        {"zone range, two times", 1, 2, 2, "Schedule 1", 0},
        {"per zone, value alone", 1, 0, 0, "Value 1", 1},
        {"per zone, all times", 1, 0, 3, "Schedule 1", 0},
        {"columns, value alone", 0, 1, 0, "Schedule 1", -1},
        {"columns, zone range, one time", 0, 2, 1, "Schedule 1", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        BuildValue(1, row.orientation, row.calculation, row.timesShown);
        ASSERT_NE(Value(), nullptr);
        const COven* oven = run->GetOven();
        // The range starts at 2, so its label is that of the second heated zone, counted from
        // zero. Per zone, the first group is read, which is zone 0; for a whole run the index goes
        // unused.
        const int zone = row.calculation == 2 ? oven->GetHeatedZoneIndex(2) - 1 : 0;
        CString expected(row.title);
        if (row.zoneForm >= 0) {
            CString label;
            oven->GetZoneLabel(label, zone, row.zoneForm, 1, -1);
            expected += " " + label;
        }
        EXPECT_EQ(row.orientation == 1 ? Text(Grid(), 0, 1) : Text(Grid(), 1, 0), expected);
    }
}

} // namespace analysis_vantrel_value_grid_test
