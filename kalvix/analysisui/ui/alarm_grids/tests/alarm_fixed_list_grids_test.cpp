// The fixed alarm lists of the temperature-difference, rising-temperature
// and solar analyses.
#include "kalvix/analysisui/ui/alarm_grids/rising_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/solar_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/temperature_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"

namespace alarm_fixed_list_grids_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// Adds only a numeric cell reader to the shared grid fixture, and SolarAlarmGridTest builds on it.
class FixedListGridsTest : public AlarmGridFixture
{
protected:
    // The error code is dropped, so a cell that can't be read as a number shows up only as a wrong
    // value in the expectation.
    static double Number(CGXGrid& grid, int row, int col)
    {
        int error = 0;
        return grid.GetCellDoubleValue(row, col, error);
    }
};

// The limit is a span between two temperatures, so its conversion scales by 9/5 and must leave out
// the offset of 32. In Fahrenheit 4.0 shows as 4.0 * 1.8 = 7.2, where an absolute temperature
// would show 39.2, and a typed 9.0 is stored as 9.0 / 1.8 = 5.0.
TEST_F(FixedListGridsTest, TheTemperatureDifferenceLimitIsADifference)
{
    struct Case
    {
        int unit;
        double shown, typed, stored;
    };
    // Parameters and grid are made anew for each unit, so the value stored in the first pass can't
    // reach the second. No alarm is added here: the one row and its limit of 4.0 come from the
    // parameters' own defaults.
    for (const Case& c : {Case{0, 4.0, 6.0, 6.0}, Case{1, 7.2, 9.0, 5.0}}) {
        formatter.SetTemperatureUnit(c.unit);
        CTemperatureDifferenceAnalysisParameters parameters;
        CTemperatureDifferenceAlarmGrid grid;
        Prepare(grid, &parameters);
        grid.FillGrid();
        ASSERT_EQ(grid.GetRowCount(), 1);
        EXPECT_NEAR(Number(grid, 1, 2), c.shown, 1e-9) << c.unit;
        grid.SetCellValue(1, 2, c.typed);
        grid.StoreGrid();
        EXPECT_NEAR(parameters.GetAlarmParameters(0)->GetDoubleValue(), c.stored, 1e-9) << c.unit;
        EXPECT_EQ(grid.FormatProbeRangeText(parameters.GetAlarmParameters(0), 1), CString(""));
        EXPECT_EQ(std::string(grid.GetAlarmKindText(1).GetString()), Text(24147));
    }
}

// Follows an alarm list from empty through three additions and a deletion in the middle to
// storing, with the temperatures shown in Fahrenheit.
TEST_F(FixedListGridsTest, ARisingTemperatureAlarmStartsRunCheckedAtZero)
{
    Fahrenheit();
    CRisingTempAnalysisParameters parameters;
    // The defaults must go first, because the placeholder row appears only for an empty list.
    parameters.DeleteAlarmParameters();
    CRisingTempAlarmGrid grid;
    Prepare(grid, &parameters, Run(4));
    grid.FillGrid();
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 0).GetString()), Text(24180));
    // The first call replaces the placeholder, so three calls leave alarms in rows 1 to 3.
    for (int i = 0; i < 3; ++i)
        grid.AddAlarm();
    const CAlarmParameters* alarm = parameters.GetAlarmParameters(0);
    EXPECT_EQ(alarm->GetAlarmType(), 1);
    EXPECT_EQ(alarm->GetEnabled(), 0);
    EXPECT_EQ(alarm->GetRealTime(), 1);
    // The new alarm's threshold is 0 degrees Celsius, which the cell shows as 0 * 1.8 + 32 = 32.
    EXPECT_DOUBLE_EQ(Number(grid, 1, 3), 32.0);
    // Row 3 is edited but not stored before row 2 is deleted, so its edits have to survive the
    // deletion. It then becomes row 2, which is alarm index 1, and 212 is stored as (212 - 32) /
    // 1.8 = 100.
    grid.SetCellValue(3, 3, 212.0);
    // Choices count from 0 and alarm types from 1, so choice 1 is stored as type 2.
    grid.SetControlChoice(3, 2, 1);
    // Deleting works on the row of the current cell, so the cell has to be set first.
    grid.SetCurrentCell(2, 3);
    grid.DeleteCurrentAlarmRenumbered();
    EXPECT_EQ(grid.GetValueRowCol(2, 0), CString("2"));
    grid.StoreGrid();
    ASSERT_EQ(parameters.GetAlarmParametersCount(), 2);
    EXPECT_NEAR(parameters.GetAlarmParameters(1)->GetDoubleValue(), 100.0, 1e-9);
    EXPECT_EQ(parameters.GetAlarmParameters(1)->GetAlarmType(), 2);
}

class SolarAlarmGridTest : public FixedListGridsTest
{
protected:
    // Clears each of the three lists before filling it, so that defaults can't shift the expected
    // rows. The enabled flags are mixed on purpose: all max/min alarms are off, both time-at
    // alarms are on, and of the slope alarms only type 2 is on. The enabled-only list depends on
    // this mix.
    SolarAlarmGridTest()
    {
        CAnalysisParameters& maxMin = solar.GetMaximumMinimumParameters();
        maxMin.DeleteAlarmParameters();
        for (int type : {1, 512, 2048, 4096})
            maxMin.AddAlarmParameters(new CAlarmParametersDouble(type, 3.0, 0));
        CAnalysisParameters& timeAt = solar.GetTimeAtParameters();
        timeAt.DeleteAlarmParameters();
        for (int type : {1, 2})
            timeAt.AddAlarmParameters(new CAlarmParametersTime(type, CMilliseconds(60000), 1));
        CAnalysisParameters& slope = solar.GetSlopeParameters();
        slope.DeleteAlarmParameters();
        slope.AddAlarmParameters(new CAlarmParametersDouble(1, 0.01, 0));
        slope.AddAlarmParameters(new CAlarmParametersDouble(2, -0.01, 1));
    }
    CSolarAnalysisParameters solar;
    CSolarAlarmGrid grid;
};

TEST_F(SolarAlarmGridTest, TheFlagsGatherTheirAlarmsInOrder)
{
    // 0x1C sets three flags but gives four rows, so flags and rows don't match one to one. The row
    // members hold grid rows counted from 1, or -1 for an alarm that isn't in the list.
    std::unique_ptr<CAnalysisParameters> list = grid.BuildAlarmList(0x1C, &solar, FALSE);
    ASSERT_EQ(list->GetAlarmParametersCount(), 4);
    EXPECT_EQ(grid.m_nTimeAt1Row, 1);
    EXPECT_EQ(grid.m_nTimeAt2Row, 2);
    EXPECT_EQ(grid.m_nMaxMin1Row, 3);
    EXPECT_EQ(grid.m_nMaxMin512Row, 4);
    EXPECT_EQ(grid.m_nSlope1Row, -1);
    Prepare(grid, list.get(), Run(4));
    grid.FillGrid();
    EXPECT_FALSE(grid.IsCellEnabled(4, 3));   // the zone-wide row has no probes
    EXPECT_EQ(grid.FormatProbeRangeText(list->GetAlarmParameters(3), 4), CString(""));

    // With TRUE, disabled alarms are left out even though their flags are set. The two time-at
    // alarms take rows 1 and 2, the max/min alarms drop out, and the enabled slope alarm moves up
    // to row 3.
    std::unique_ptr<CAnalysisParameters> enabled = grid.BuildAlarmList(0x1FF, &solar, TRUE);
    EXPECT_EQ(grid.m_nSlope1Row, -1);
    EXPECT_EQ(grid.m_nSlope2Row, 3);
}

// Types 2048 and 4096 share one row. Both start disabled at 3.0, so the expectations hold only if
// storing writes the check and the value to each of them.
TEST_F(SolarAlarmGridTest, TheUniformityRowIsMirroredIntoItsTwin)
{
    std::unique_ptr<CAnalysisParameters> list = grid.BuildAlarmList(0x01, &solar, FALSE);
    ASSERT_EQ(grid.m_nMaxMin2048Row, 1);
    Prepare(grid, list.get(), Run(4));
    grid.FillGrid();
    grid.SetValueRange(CGXRange(1, 1), "1");
    grid.SetCellValue(1, 2, 6.5);
    // The edits go back into the solar parameters the list was built from, where the alarms are
    // then found by type rather than by row.
    grid.StoreAlarms(&solar);
    const CAnalysisParameters& maxMin = solar.GetMaximumMinimumParameters();
    EXPECT_EQ(maxMin.FindAlarmParameters(2048)->GetEnabled(), 1);
    EXPECT_DOUBLE_EQ(maxMin.FindAlarmParameters(2048)->GetDoubleValue(), 6.5);
    EXPECT_EQ(maxMin.FindAlarmParameters(4096)->GetEnabled(), 1);
    EXPECT_DOUBLE_EQ(maxMin.FindAlarmParameters(4096)->GetDoubleValue(), 6.5);
    EXPECT_EQ(std::string(grid.GetAlarmKindText(1).GetString()), Text(24165));
}

} // namespace alarm_fixed_list_grids_test
