// The slope and wave-solder alarm grids: type changes, falling slopes and
// the probe groups of pallet recipes.
#include "kalvix/analysisui/ui/alarm_grids/slope_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/analysisui/ui/alarm_grids/wave_solder_alarm_grid.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"

namespace alarm_slope_wave_grids_test {

using kalvix::alarm_grids::test::AlarmGridFixture;

// Runs slope and wave-solder alarm grids through type changes and stores, and checks the alarms
// that come out. Fill is a template so that both grids take the same path: it prepares the grid
// with a run and fills it, so settings such as the custom flag are made before it. A type change
// takes three steps, the choice in column 2, the current cell and OnAlarmTypeChanged, which
// already updates the alarm in the parameters before any store.
class SlopeWaveGridsTest : public AlarmGridFixture
{
protected:
    template <class Grid>
    void Fill(Grid& grid, CAnalysisParameters* parameters, int probes = 6)
    {
        Prepare(grid, parameters, Run(probes));
        grid.m_nMaxVisibleRows = 8;
        grid.FillGrid();
    }
    static double Number(CGXGrid& grid, int row, int col)
    {
        int error = 0;
        return grid.GetCellDoubleValue(row, col, error);
    }
    static bool IsTimeCell(CGXGrid& grid, int row, int col)
    {
        return grid.LookupStyleRowCol(row, col).GetControl() == GX_IDS_CTRL_ENHTIMEEDIT;
    }
};

TEST_F(SlopeWaveGridsTest, AFallingSlopeStoresNegativeAndATypeChangeMakesATimeAlarm)
{
    CSlopeAnalysisParameters parameters;
    parameters.DeleteAlarmParameters();
    parameters.AddAlarmParameters(new CAlarmParametersDouble(2, 0.0, 1));
    // The trailing 3 and 1 differ from the defaults on purpose of the check below: after the type
    // change the level index is -1 and the real time flag 0.
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 0.01, 1, 3, 1));
    CSlopeAlarmGrid grid;
    grid.m_bCustomAlarms = 1;
    Fill(grid, &parameters);
    // Type 2 is a falling slope. The value is typed as a positive 1.5 and has to be stored as the
    // conversion of -1.5; a second grid filled from the same parameters then shows -1.5.
    grid.SetCellValue(1, 3, 1.5);
    grid.SetControlChoice(2, 2, 3);   // type 8
    grid.SetCurrentCell(2, 2);
    grid.OnAlarmTypeChanged();
    EXPECT_TRUE(IsTimeCell(grid, 2, 3));
    // The cell became a time cell with the type change, so the value is given as a long long of
    // milliseconds: 90000 is a minute and a half.
    grid.SetCellValue(2, 3, 90000LL, 0LL, 0LL);
    grid.StoreGrid();
    // The alarms are fetched after the store, because the second one was created as a double alarm
    // and is a time alarm by now.
    const CAlarmParameters* falling = parameters.GetAlarmParameters(0);
    EXPECT_DOUBLE_EQ(falling->GetDoubleValue(), formatter.ConvertSlopeFromDisplay(-1.5, false, 0));
    const CAlarmParameters* timed = parameters.GetAlarmParameters(1);
    EXPECT_TRUE(timed->IsTimeKind());
    EXPECT_EQ(timed->GetAlarmType(), 8);
    EXPECT_EQ(timed->GetTimeValue().GetMilliseconds(), 90000);
    EXPECT_EQ(timed->GetLevelIndex(), -1);   // rebuilt with the defaults
    EXPECT_EQ(timed->GetRealTime(), 0);
    CSlopeAlarmGrid again;
    again.m_bCustomAlarms = 1;
    Fill(again, &parameters);
    EXPECT_DOUBLE_EQ(Number(again, 1, 3), -1.5);
    EXPECT_EQ(std::string(again.GetValueText(falling, 1).GetString()), formatter.FormatValue(-1.5, 2));
}

TEST_F(SlopeWaveGridsTest, TheFixedSlopeListHidesItsZones)
{
    CSlopeAnalysisParameters parameters;
    CSlopeAlarmGrid grid;
    grid.m_bOption1 = 1;
    Fill(grid, &parameters);
    // The option for zones is on, yet the custom flag is left unset. The column still counts among
    // the four, so it is hidden rather than missing.
    EXPECT_EQ(grid.GetColCount(), 4);
    EXPECT_TRUE(grid.IsColHidden(4));
    EXPECT_EQ(grid.GetRowCount(), parameters.GetAlarmParametersCount());
}

TEST_F(SlopeWaveGridsTest, PalletRecipesTieAlarmsToTheirProbeGroups)
{
    CWaveSolderAnalysisParameters parameters;
    parameters.DeleteAlarmParameters();
    CWaveSolderAlarmGrid grid;
    grid.m_bCustomAlarms = 1;
    Fill(grid, &parameters);
    grid.AddAlarm();
    const CAlarmParameters* alarm = parameters.GetAlarmParameters(0);
    // A new alarm takes the first three of the six probes; the buttons of the other three are both
    // off and disabled.
    EXPECT_EQ(alarm->GetProbes()->GetProbes(), (std::vector<int>{0, 1, 2}));
    for (int probe = 3; probe < 6; ++probe) {
        EXPECT_FALSE(grid.GetButtonBankProbeOn(1, 4, probe)) << probe;
        EXPECT_FALSE(grid.GetButtonBankProbeEnabled(1, 4, probe)) << probe;
    }
    // FindAvailableAlarmId turns the type code into its position among the offered types, which is
    // what the drop-down holds. The change then moves the alarm from probes 0 to 2 to probes 3 to
    // 5 without a click on the buttons.
    grid.SetControlChoice(1, 2, parameters.FindAvailableAlarmId(1024));
    grid.SetCurrentCell(1, 2);
    grid.OnAlarmTypeChanged();
    EXPECT_EQ(alarm->GetProbes()->GetProbes(), (std::vector<int>{3, 4, 5}));
    EXPECT_FALSE(grid.GetButtonBankProbeEnabled(1, 4, 0));
    EXPECT_TRUE(grid.GetButtonBankProbeEnabled(1, 4, 3));
    grid.StoreGrid();
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetAlarmType(), 1024);
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetProbes()->GetProbes(), (std::vector<int>{3, 4, 5}));
}

TEST_F(SlopeWaveGridsTest, OtherRecipesRestrictNoButton)
{
    CWaveSolderAnalysisParameters parameters;
    parameters.DeleteAlarmParameters();
    CWaveSolderAlarmGrid grid;
    // The recipe kind is set before the fill and before AddAlarm, which gives the new alarm all
    // probes here instead of a group of three.
    grid.m_nRecipeKind = 1;
    grid.m_bCustomAlarms = 1;
    Fill(grid, &parameters);
    grid.AddAlarm();
    EXPECT_TRUE(parameters.GetAlarmParameters(0)->GetProbes()->IsAllProbes());
    for (int probe = 0; probe < 6; ++probe)
        EXPECT_TRUE(grid.GetButtonBankProbeEnabled(1, 4, probe)) << probe;
}

TEST_F(SlopeWaveGridsTest, TheAlarmSetDecidesTheOfferedTypes)
{
    CWaveSolderAnalysisParameters parameters;
    parameters.m_nOvenTypeCode = CWaveSolderAnalysisParameters::kOvenLevel;
    parameters.DeleteAlarmParameters();
    parameters.AddAlarmParameters(new CAlarmParametersDouble(2, 250.0, 1));
    CWaveSolderAlarmGrid grid;
    grid.m_bCustomAlarms = 1;
    Fill(grid, &parameters);
    CString list = grid.BuildTypeChoiceList();
    int entries = 0;
    // Counts the separators, one for each entry. The search goes on at at + 2 to step over the two
    // characters just found; from at itself it would find the same separator for ever.
    for (int at = list.Find("\r\n"); at >= 0; at = list.Find("\r\n", at + 2))
        ++entries;
    EXPECT_EQ(entries, 10);
    // Positions count from 0, so 7 is the eighth offered type and 9 the last of the ten counted
    // above.
    EXPECT_EQ(parameters.GetAvailableAlarmId(7), 8192u);
    EXPECT_EQ(parameters.GetAvailableAlarmId(9), 32768u);
    EXPECT_DOUBLE_EQ(Number(grid, 1, 3), 250.0);
    // The two codes stand on either side of a boundary: 4096 counts as a wave sensor type, and the
    // next power of two does not.
    EXPECT_TRUE(IsWaveSensorAlarmType(4096));
    EXPECT_FALSE(IsWaveSensorAlarmType(8192));
}

} // namespace alarm_slope_wave_grids_test
