// The two single-purpose limit grids: the pass/fail maximum temperature and
// the lethality sets of an F0 analysis.
#include "kalvix/analysisui/ui/alarm_grids/lethality_parameters_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/maximum_temperature_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"

namespace alarm_limit_grids_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// Drives two grids through a round trip: values go from the analysis parameters into cells, are
// read there in the user's unit, and are stored back to be compared in Celsius. The grids hold
// plain pointers to the formatter and the parameters, so both are set after Initialize and before
// the fill, and a store follows a fill. LethalityGridTest builds on this class and keeps one
// parameter object and one grid as members, while the maximum temperature test makes fresh ones
// for each case.
class LimitGridsTest : public AlarmGridFixture
{
protected:
    double Number(CGXGrid& grid, int row, int col)
    {
        int error = 0;
        return grid.GetCellDoubleValue(row, col, error);
    }
};

TEST_F(LimitGridsTest, TheMaximumTemperatureIsOneUpperLimitAlarm)
{
    struct Case
    {
        int unit;
        int alarms;
        double stored, shown;
    };
    // Without an alarm the cell shows 0 degrees Celsius, which is 32.0 in Fahrenheit; a stored
    // 250.0 shows as 250 * 9 / 5 + 32 = 482.
    for (const Case& c : {Case{0, 0, 0.0, 0.0}, Case{1, 0, 0.0, 32.0}, Case{1, 1, 250.0, 482.0}}) {
        formatter.SetTemperatureUnit(c.unit);
        CAnalysisParameters parameters;
        if (c.alarms)
            parameters.AddAlarmParameters(new CAlarmParametersDouble(1, c.stored, 1));
        CMaximumTemperatureGrid grid;
        grid.Initialize();
        grid.m_pUnitsFormatter = &formatter;
        grid.m_pAnalysisParameters = &parameters;
        grid.FillLimit();
        EXPECT_DOUBLE_EQ(Number(grid, 1, 1), c.shown) << c.stored;
        // Storing twice must leave one alarm: a store that appended would make the count 2. The
        // second call passes FALSE, and that is the state GetEnabled reports below.
        grid.StoreLimit(TRUE);
        grid.StoreLimit(FALSE);
        ASSERT_EQ(parameters.GetAlarmParametersCount(), 1);
        const CAlarmParameters* alarm = parameters.GetAlarmParameters(0);
        EXPECT_EQ(alarm->GetAlarmType(), 1);
        EXPECT_EQ(alarm->GetEnabled(), 0);
        EXPECT_EQ(alarm->GetLevelIndex(), -1);
        EXPECT_NEAR(alarm->GetDoubleValue(), c.stored, 1e-9);
        EXPECT_TRUE(alarm->GetProbes()->IsAllProbes());
    }
}

class LethalityGridTest : public LimitGridsTest
{
protected:
    // The sets are removed first so that a test starts from an empty list, whatever the
    // parameters' constructor puts there.
    LethalityGridTest() { parameters.RemoveAllLethalityParameters(); }
    void Fill()
    {
        grid.Initialize();
        grid.m_pUnitsFormatter = &formatter;
        grid.m_pF0Parameters = &parameters;
        grid.FillLethalitySets();
    }
    CF0AnalysisParameters parameters;
    CLethalityParametersGrid grid;
};

TEST_F(LethalityGridTest, NoSetsShowThePlaceholderAndStoreNone)
{
    Fill();
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 0).GetString()), Text(33543));
    grid.StoreLethalitySets();
    EXPECT_EQ(parameters.GetLethalityParametersCount(), 0);
}

// The D value is edited as minutes and seconds: its heading says so in
// every time format the user may have chosen (not the seconds' "ss.ss").
TEST_F(LethalityGridTest, TheDValueHeadingNamesTheFormItIsEditedIn)
{
    for (int unit : {0, 2, 3}) {
        SCOPED_TRACE(unit);
        formatter.SetTimeUnit(unit);
        Fill();
        const std::string heading = grid.GetValueRowCol(0, 4).GetString();
        EXPECT_NE(heading.find("(" + formatter.GetTimeUnitText(false, true, 2) + ")"), std::string::npos) << heading;
        EXPECT_NE(heading.find("mm:ss"), std::string::npos) << heading;
    }
}

TEST_F(LethalityGridTest, FahrenheitConvertsTheReferenceAbsoluteAndZAsADifference)
{
    Fahrenheit();
    parameters.AddLethalityParameters(new CLethalityParameters(CDegreesC(121.1, kUnitCelsius),
                                                               CDegreesC(10.0, kUnitCelsius), CMilliseconds(60000),
                                                               "Steam"));
    Fill();
    // The reference is a point on the scale, 121.1 * 1.8 + 32 = 249.98, while the Z value is a
    // span, 10.0 * 1.8 = 18, without the offset of 32.
    EXPECT_NEAR(Number(grid, 1, 2), 249.98, 1e-9);
    EXPECT_NEAR(Number(grid, 1, 3), 18.0, 1e-9);
    grid.StoreLethalitySets();
    ASSERT_EQ(parameters.GetLethalityParametersCount(), 1);
    const CLethalityParameters* set = parameters.GetLethalityParameters(0);
    EXPECT_NEAR(set->m_referenceTemperature.GetCelsius(), 121.1, 1e-9);
    EXPECT_NEAR(set->m_zValue.GetCelsius(), 10.0, 1e-9);
    EXPECT_EQ(set->m_dValue.GetMilliseconds(), 60000);
    EXPECT_EQ(set->m_strName, CString("Steam"));
}

TEST_F(LethalityGridTest, AddedSetsTakeTheKindsDefaultsAndDeletingRenumbers)
{
    // The type is set before any set is added, because the defaults expected below, 63.0, 5.5 and
    // 72000 ms, go with this type.
    parameters.SetType(CF0AnalysisParameters::kTypeCode);
    Fill();
    for (int i = 0; i < 3; ++i)
        grid.AddLethalitySet();
    EXPECT_FALSE(grid.IsPlaceholderShown());
    EXPECT_DOUBLE_EQ(Number(grid, 1, 2), 63.0);
    EXPECT_DOUBLE_EQ(Number(grid, 1, 3), 5.5);
    long long ms = 0;
    grid.GetCellTimeValue(1, 4, ms);
    EXPECT_EQ(ms, 72000);
    grid.SetCurrentCell(2, 1);
    // Row 2 of three goes, so the former row 3 moves up and its heading has to change from 3 to 2.
    EXPECT_EQ(grid.DeleteCurrentLethalitySet(), 1);
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetValueRowCol(2, 0), CString("2"));
    grid.StoreLethalitySets();
    EXPECT_EQ(parameters.GetLethalityParametersCount(), 2);
}

} // namespace alarm_limit_grids_test
