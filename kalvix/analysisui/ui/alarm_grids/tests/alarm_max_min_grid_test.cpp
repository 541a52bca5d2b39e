// The maximum/minimum and area-under-curve alarm grids: types, units,
// zones and the printed texts.
#include "kalvix/analysisui/ui/alarm_grids/area_under_curve_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/temperature_difference_alarm_grid.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>

#include <algorithm>

namespace alarm_max_min_grid_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// Fills alarm grids from analysis parameters, edits cells or calls the handlers directly, and
// checks both the cells and the alarms after a store. Fill wires the grid to the parameters and a
// run of four probes, then sets the custom flag before FillGrid, since that flag decides the
// columns: fixed alarms have their names in column 1, custom ones a type drop-down in column 2.
// The printed texts are tested on grids that are never created as windows and are given just the
// parameters, the formatter and a run.
class MaxMinAlarmGridTest : public AlarmGridFixture
{
protected:
    void Fill(BOOL custom)
    {
        Prepare(grid, &parameters, Run(4));
        grid.m_bCustomAlarms = custom;
        grid.FillGrid();
    }
    double Number(int row, int col)
    {
        int error = 0;
        return grid.GetCellDoubleValue(row, col, error);
    }
    CAlarmParameters* Alarm(int index) { return parameters.GetAlarmParameters(index); }
    // The handler takes no row, so the cell is made current first, and the new choice is already
    // in the cell when the handler runs. Choices count from 0 among the offered types: choice 0 is
    // type 1 and choice 3 is type 4 in these tests.
    void ChangeType(int row, int choice)
    {
        grid.SetControlChoice(row, 2, choice);
        grid.SetCurrentCell(row, 2);
        grid.OnAlarmTypeChanged();
    }

    CAnalysisParameters parameters;
    CMaxMinAlarmGrid grid;
};

TEST_F(MaxMinAlarmGridTest, AnEmptyListShowsThePlaceholder)
{
    Fill(TRUE);
    EXPECT_TRUE(grid.IsPlaceholderShown());
    grid.StoreGrid();
    EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);
}

TEST_F(MaxMinAlarmGridTest, AnUnofferedTypeBecomesADisabledMaximumAlarm)
{
    parameters.AddAlarmParameters(new CAlarmParametersDouble(8, 50.0, 1));
    Fill(TRUE);
    // The fill itself rewrites the alarm in the parameters, before any store: type 8 becomes type
    // 1 and the enabled flag drops to 0.
    EXPECT_EQ(Alarm(0)->GetAlarmType(), 1);
    EXPECT_EQ(Alarm(0)->GetEnabled(), 0);
    EXPECT_EQ(grid.GetControlChoice(1, 2), 0);
    grid.StoreGrid();
    EXPECT_EQ(Alarm(0)->GetAlarmType(), 1);
}

TEST_F(MaxMinAlarmGridTest, ATypeChangeShowsTheStoredValueInTheNewUnits)
{
    Fahrenheit();
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 10.0, 1));
    Fill(TRUE);
    // Type 1 is a temperature on the scale, so 10 degrees Celsius show as 10 * 1.8 + 32 = 50.
    EXPECT_DOUBLE_EQ(Number(1, 3), 50.0);
    ChangeType(1, 3);   // type 4, a difference
    EXPECT_EQ(Alarm(0)->GetAlarmType(), 4);
    // The same stored 10.0 is now a span, 10 * 1.8 = 18. The number has to come from the alarm
    // again: keeping the shown 50 as a difference would store 50 / 1.8, about 27.8.
    EXPECT_DOUBLE_EQ(Number(1, 3), 18.0);
    grid.StoreGrid();
    EXPECT_NEAR(Alarm(0)->GetDoubleValue(), 10.0, 1e-9);
}

TEST_F(MaxMinAlarmGridTest, TheZoneWideTypeHasNoProbesAndItsZoneFollowsTheFlag)
{
    // Type 512 is added to the mask before the fill, or the alarm would count as unoffered and
    // could turn into a disabled type 1 as in the test above.
    grid.m_nOfferedTypeMask |= 512;
    grid.m_bZoneForType512 = 0;
    grid.m_bOption1 = 1;
    grid.SetZoneChoiceList("Whole\r\n1\r\n2\r\n", 3);
    parameters.AddAlarmParameters(new CAlarmParametersDouble(512, 5.0, 1));
    Fill(TRUE);
    EXPECT_FALSE(grid.IsCellEnabled(1, 4));
    EXPECT_FALSE(grid.IsCellEnabled(1, 5));
    EXPECT_EQ(grid.FormatProbeRangeText(Alarm(0), 1), CString(""));
    grid.m_bZoneForType512 = 1;
    // The flag changes on a grid that is already filled, so the fill is repeated before its effect
    // on the zone cell is read.
    grid.FillGrid();
    EXPECT_TRUE(grid.IsCellEnabled(1, 5));
}

TEST_F(MaxMinAlarmGridTest, ZonesStoreTheirIndexAndFollowAShorterList)
{
    grid.m_bOption1 = 1;
    grid.SetZoneChoiceList("Whole\r\n1\r\n2\r\n3\r\n4\r\n5\r\n", 6);
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 100.0, 1));
    parameters.AddAlarmParameters(new CAlarmParametersDouble(2, 20.0, 1));
    Alarm(0)->SetZone(4);
    Fill(TRUE);
    // Choice 0 is the whole oven entry, stored as zone -1, so a zone index is its choice minus 1:
    // zone 4 is choice 5.
    EXPECT_EQ(grid.GetControlChoice(1, 5), 5);
    // The new list has three entries, choices 0 to 2. Choice 5 no longer exists and falls to the
    // last one, 2, which stores as zone 1. The second alarm stays on choice 0 and stores -1.
    grid.UpdateZoneChoices("Whole\r\n1\r\n2\r\n", 3, TRUE, FALSE);
    EXPECT_EQ(grid.GetControlChoice(1, 5), 2);
    grid.StoreGrid();
    EXPECT_EQ(Alarm(0)->GetZone(), 1);
    EXPECT_EQ(Alarm(1)->GetZone(), -1);
}

TEST_F(MaxMinAlarmGridTest, WithZonesOffARowBoundToAZoneIsGreyed)
{
    grid.m_bOption1 = 1;
    grid.SetZoneChoiceList("Whole\r\n1\r\n2\r\n", 3);
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 100.0, 1));
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 120.0, 1));
    Alarm(0)->SetZone(1);
    Fill(TRUE);
    // The state of the zone column is set first and EnableGrid then applies it to the rows. Row 1
    // is bound to a zone, so both its limit and its run check are greyed; row 2 has no zone and
    // stays live.
    grid.SetZoneColumnEnabled(FALSE);
    grid.EnableGrid(TRUE);
    EXPECT_FALSE(grid.IsCellEnabled(1, 3));
    EXPECT_FALSE(grid.IsCellEnabled(1, 6));
    EXPECT_TRUE(grid.IsCellEnabled(2, 3));
    EXPECT_TRUE(grid.IsCellEnabled(2, 6));   // the run check, live without zones
    grid.SetZoneColumnEnabled(TRUE);
    grid.EnableGrid(TRUE);
    EXPECT_TRUE(grid.IsCellEnabled(1, 3));
    EXPECT_FALSE(grid.IsCellEnabled(1, 6));   // the run check excludes zones
}

TEST_F(MaxMinAlarmGridTest, TheZoneTextNamesAZoneGroupOrItsZones)
{
    // The group counts zones from 1 and the calculation's ranges from 0, so the group from 3 to 5
    // matches the range from 2 to 4. That range has index 1, which is the zone the alarm is given
    // below.
    std::vector<COvenZoneGroup> groups{COvenZoneGroup("Peak", 3, 5)};
    grid.m_pZoneGroups = &groups;
    CZoneCalculation& calculation = parameters.GetZoneCalculation();
    calculation.SetCalculationType(2);
    calculation.ClearRanges();
    calculation.AddRange(0, 1);
    calculation.AddRange(2, 4);
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 100.0, 1));
    grid.m_bCustomAlarms = 1;
    grid.m_pAnalysisParameters = &parameters;
    Alarm(0)->SetZone(1);
    EXPECT_EQ(grid.GetZoneText(Alarm(0)), CString("Peak"));
    // Emptying the vector takes effect at once because the grid holds a pointer to it. With no
    // group to match, the range's own bounds are written counted from 1: 2 + 1 to 4 + 1.
    groups.clear();
    EXPECT_EQ(grid.GetZoneText(Alarm(0)), CString("#3-#5"));
    // With calculation type 0 the alarm's zone is a plain zone index, so 1 is written as #2 and
    // the ranges play no part.
    calculation.SetCalculationType(0);
    EXPECT_EQ(grid.GetZoneText(Alarm(0)), CString("#2"));
    grid.m_bCustomAlarms = 0;
    EXPECT_EQ(grid.GetZoneText(Alarm(0)), CString(""));
}

TEST_F(MaxMinAlarmGridTest, TheWindowlessTextsGiveTheAlarmList)
{
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 250.0, 1));
    parameters.AddAlarmParameters(new CAlarmParametersDouble(128, 4.0, 1));
    CMaxMinAlarmGrid printing;   // never created as a window
    printing.m_pAnalysisParameters = &parameters;
    printing.m_pUnitsFormatter = &formatter;
    printing.SetVekfile(Run(4));
    EXPECT_EQ(std::string(printing.GetAlarmKindText(1).GetString()), Text(33714));
    EXPECT_EQ(std::string(printing.GetAlarmText(Alarm(0), 1).GetString()),
              std::string(AlarmGridFormat1(33666, formatter.GetTemperatureUnitText().c_str()).GetString()));
    EXPECT_EQ(std::string(printing.GetValueText(Alarm(0), 1).GetString()), formatter.FormatTemperature(250.0));
    EXPECT_EQ(std::string(printing.GetAlarmText(Alarm(1), 2).GetString()), Text(33663));
    // An alarm on all probes is written as a range from 1 to the probe count of the run, here 4,
    // which is why the run is set on this grid beforehand.
    EXPECT_EQ(std::string(printing.FormatProbeRangeText(Alarm(0), 1).GetString()),
              Text(33658) + "1 - " + Text(33658) + "4");
}

// A difference's name writes one degree sign before the unit's letter:
// "(°C)" with the degree symbol shown ("(°°C)" before), "(degC)" in a
// language without the sign, "(°F)" in Fahrenheit; the temperature
// difference alarm's name alike.
TEST_F(MaxMinAlarmGridTest, ADifferencesUnitHasOneDegreeSign)
{
    struct Case
    {
        bool languageSign;
        bool symbol;
        int unit;
        const char* shown;
    };
    parameters.AddAlarmParameters(new CAlarmParametersDouble(4, 10.0, 1));
    CMaxMinAlarmGrid printing;   // never created as a window
    printing.m_pAnalysisParameters = &parameters;
    printing.m_pUnitsFormatter = &formatter;
    printing.SetVekfile(Run(4));
    CTemperatureDifferenceAnalysisParameters differenceParameters;
    differenceParameters.AddAlarmParameters(new CAlarmParametersDouble(1, 5.0, 1));
    CTemperatureDifferenceAlarmGrid difference;
    difference.m_pAnalysisParameters = &differenceParameters;
    difference.m_pUnitsFormatter = &formatter;
    // The literals are split after \xB0 because a hex escape takes in the hex digits that follow
    // it, and both C and F are hex digits. The second case keeps the sign although the symbol is
    // switched off: in these cases the language setting decides between the sign and "deg".
    for (const Case& c : {Case{true, true, 0, "(\xB0" "C)"}, Case{true, false, 0, "(\xB0" "C)"},
                          Case{false, false, 0, "(degC)"}, Case{true, true, 1, "(\xB0" "F)"}}) {
        SCOPED_TRACE(c.shown);
        formatter.SetLanguageShowsDegreeSign(c.languageSign);
        formatter.SetShowDegreeSymbol(c.symbol);
        formatter.SetTemperatureUnit(c.unit);
        const std::string deviation = printing.GetAlarmText(Alarm(0), 1).GetString();
        EXPECT_NE(deviation.find(std::string("above ") + c.shown), std::string::npos) << deviation;
        const std::string differs = difference.GetAlarmText(differenceParameters.GetAlarmParameters(0), 1).GetString();
        EXPECT_NE(differs.find(std::string("above ") + c.shown), std::string::npos) << differs;
    }
}

TEST_F(MaxMinAlarmGridTest, AnAreaLimitShowsInTheProgramsTimeUnit)
{
    struct Case
    {
        int unit;
        double shown;
    };
    formatter.SetTimeUnit(2);   // minutes
    // The limit is stored in degree milliseconds: 600000 / 60000 = 10 degree minutes in Celsius.
    // In Fahrenheit it is 10 * 1.8 = 18, scaled like a difference, without the offset of 32.
    for (const Case& c : {Case{0, 10.0}, Case{1, 18.0}}) {
        formatter.SetTemperatureUnit(c.unit);
        CAnalysisParameters area;
        area.AddAlarmParameters(new CAlarmParametersDouble(1, 600000.0, 1));
        CAreaUnderCurveAlarmGrid one;
        Prepare(one, &area, Run(4));
        one.FillGrid();
        int error = 0;
        EXPECT_NEAR(one.GetCellDoubleValue(1, 2, error), c.shown, 1e-9) << c.unit;
        // The limit is edited with the formatter's area decimals.
        EXPECT_EQ(one.LookupStyleRowCol(1, 2).GetUserAttribute(GX_UA_NUMBER_DECIMALS).GetString(),
                  std::to_string(formatter.GetTemperatureTimeDecimals()));
        one.StoreGrid();
        EXPECT_NEAR(area.GetAlarmParameters(0)->GetDoubleValue(), 600000.0, 1e-6);
        // Unchecked, the row greys its buttons and keeps its probes.
        one.SetValueRange(CGXRange(1, 1), "0");
        // The handler is called by hand after the cell's value is set. The bank's properties are a
        // set of bits, so the disabled bit is masked out and tested by itself.
        one.OnAlarmCheckChanged(1, 1, 3);
        DWORD bits = 0;
        one.GetProbeButtonBankProperties(1, 3, bits);
        EXPECT_NE(bits & GX_BANK_DISABLED, 0u);
        EXPECT_TRUE(area.GetAlarmParameters(0)->GetProbes()->IsAllProbes());
    }
}

} // namespace alarm_max_min_grid_test

namespace alarm_max_min_grid_test {

// The fixed alarms' names stand whole beside their check boxes: the name
// column is at least as wide as the longest name ("Deviation from reference
// abo" was cut); chosen types keep their drop-down's width.
TEST_F(MaxMinAlarmGridTest, TheFixedAlarmsNamesFitTheirColumn)
{
    // The names differ in length, so the widest is searched for among all four instead of being
    // assumed.
    for (int type : {1, 2, 128, 8})
        parameters.AddAlarmParameters(new CAlarmParametersDouble(type, 10.0, 1));
    Fill(FALSE);
    const QFontMetrics metrics(grid.font());
    int widest = 0;
    for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(
                                      kalvix::ui::ToQString(grid.GetAlarmText(Alarm(i), i + 1))));
    // A width of zero would let the comparison below pass without anything having been measured.
    ASSERT_GT(widest, 0);
    EXPECT_GT(grid.GetColWidth(1), widest) << "the name and its check box";

    // Advanced alarms: the chosen type's drop-down shows its longest entry
    // whole ("Deviation from reference abov" was cut), with its button.
    Fill(TRUE);
    int longest = 0;
    // Entries are separated by \r\n, and empty parts are dropped so that a separator at the end
    // does not count as an entry.
    for (const QString& entry : kalvix::ui::ToQString(grid.BuildTypeChoiceList()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        longest = std::max(longest, metrics.horizontalAdvance(entry));
    ASSERT_GT(longest, 0);
    EXPECT_GT(grid.GetColWidth(2), longest) << "the type's drop-down";
    // The probes' column gave up that room, its heading and entries whole.
    for (int row = 0; row <= grid.GetRowCount(); ++row)
        EXPECT_GT(grid.GetColWidth(4), metrics.horizontalAdvance(kalvix::ui::ToQString(grid.GetValueRowCol(row, 4))))
            << row;
}

} // namespace alarm_max_min_grid_test
