// The alarm grids of the typed analysis kinds: their default rows from one
// table, and per kind what a type change, a hidden type, a shrinking list
// and the units do to the rows.
#include "kalvix/analysisui/ui/alarm_grids/humidity_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/hwi_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/nominal_cure_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/peak_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/qi_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/ramp_rate_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rise_fall_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/slope_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

namespace alarm_typed_grids_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// Each test pairs a kind of analysis parameters with its grid, fills the grid, edits cells by row
// and column, and stores. The stored alarms are then compared in internal units, while the cells
// show display units, so many checks cover the conversion both ways. Grid flags, type masks and
// units are set before Fill, because the rows are built from them. Filling a second grid from the
// stored parameters shows what a user would see on reopening.
class TypedAlarmGridTest : public AlarmGridFixture
{
protected:
    // The grid works on the given parameters through a pointer, so they have to outlive its use.
    template <class Grid>
    void Fill(Grid& grid, CAnalysisParameters* parameters, int probes = 4)
    {
        Prepare(grid, parameters, Run(probes));
        grid.m_nMaxVisibleRows = 8;
        grid.FillGrid();
    }
    // The error code is dropped, so a cell that cannot be read shows up only as an unexpected
    // number.
    static double Number(CGXGrid& grid, int row, int col)
    {
        int error = 0;
        return grid.GetCellDoubleValue(row, col, error);
    }
    // The result stays 0 if the cell gives no time, so a 0 alone proves little; tests pair it with
    // IsTimeCell.
    static long long Time(CGXGrid& grid, int row, int col)
    {
        long long ms = 0;
        grid.GetCellTimeValue(row, col, ms);
        return ms;
    }
    static bool IsTimeCell(CGXGrid& grid, int row, int col)
    {
        return grid.LookupStyleRowCol(row, col).GetControl() == GX_IDS_CTRL_ENHTIMEEDIT;
    }
    // The types come in stored order, so one comparison covers count, order and type.
    static std::vector<int> Types(const CAnalysisParameters& parameters)
    {
        std::vector<int> types;
        for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i)
            types.push_back(parameters.GetAlarmParameters(i)->GetAlarmType());
        return types;
    }
};

// The fixed lists each kind starts with.
TEST_F(TypedAlarmGridTest, DefaultAnalysesShowTheirFixedRows)
{
    // The case holds factories, not objects, so each one builds its own fresh parameters and grid.
    // A run check column of 0 skips that check.
    struct Case
    {
        const char* kind;
        std::function<std::unique_ptr<CAnalysisParameters>()> parameters;
        std::function<std::unique_ptr<CAlarmGrid>()> grid;
        std::vector<int> types;
        int runCheckCol;
        std::vector<int> runCheckRows;
    };
    // Limit alarms and time alarms number their types separately, so types 1 and 2 occur in both.
    // Only the kind together with the type tells rows 1 and 3 apart.
    auto humidity = [] {
        auto p = std::make_unique<CTimeAtMeasurementAnalysisParameters>(3);
        p->DeleteAlarmParameters();
        p->AddAlarmParameters(new CAlarmParametersDouble(1));
        p->AddAlarmParameters(new CAlarmParametersDouble(2));
        for (int type : {1, 2, 4, 8})
            p->AddAlarmParameters(new CAlarmParametersTime(type));
        return std::unique_ptr<CAnalysisParameters>(std::move(p));
    };
    auto timeAt = [] {
        auto p = std::make_unique<CTimeAtMeasurementAnalysisParameters>();
        p->ResetAlarmParameters(0);
        return std::unique_ptr<CAnalysisParameters>(std::move(p));
    };
    // The types are in row order, which need not be ascending: QI has 32 before 16. For humidity
    // the run check is live in rows 1 and 3, the type 1 row of each kind.
    const Case cases[] = {
        {"time-at", timeAt, [] { return std::make_unique<CTimeAtAlarmGrid>(); }, {1, 2, 4, 8, 16, 32}, 0, {}},
        {"peak difference", [] { return std::make_unique<CPeakDifferenceAnalysisParameters>(); },
         [] { return std::make_unique<CPeakDifferenceAlarmGrid>(); }, {1, 2, 4}, 0, {}},
        {"QI", [] { return std::make_unique<CQIAnalysisParameters>(); },
         [] { return std::make_unique<CQIAlarmGrid>(); }, {1, 4, 32, 16}, 0, {}},
        {"HWI", [] { return std::make_unique<CHWIAnalysisParameters>(); },
         [] { return std::make_unique<CHWIAlarmGrid>(); }, {1, 2}, 0, {}},
        {"humidity", humidity, [] { return std::make_unique<CHumidityAlarmGrid>(); }, {1, 2, 1, 2, 4, 8}, 4, {1, 3}},
        {"ramp-up time", [] { return std::make_unique<CRampUpAnalysisParameters>(); },
         [] { return std::make_unique<CNominalCureTempAlarmGrid>(); }, {2}, 0, {}},
    };
    for (const Case& c : cases) {
        // The parameters are declared before the grid, so they are destroyed after it and its
        // pointer stays valid to the end.
        auto parameters = c.parameters();
        auto grid = c.grid();
        Fill(*grid, parameters.get());
        EXPECT_EQ(Types(*parameters), c.types) << c.kind;
        EXPECT_EQ(grid->GetRowCount(), static_cast<int>(c.types.size())) << c.kind;
        EXPECT_FALSE(grid->IsPlaceholderShown()) << c.kind;
        for (int row = 1; row <= grid->GetRowCount(); ++row) {
            // The check box carries the type's text; the printed text may
            // put the level before it.
            const std::string label = grid->LookupStyleRowCol(row, 1).GetChoiceList().GetString();
            const std::string printed = grid->GetAlarmText(parameters->GetAlarmParameters(row - 1), row).GetString();
            EXPECT_FALSE(label.empty()) << c.kind << " row " << row;
            if (!printed.empty()) {
                EXPECT_TRUE(printed.ends_with(label)) << c.kind << " row " << row << ": " << printed;
            }
            if (c.runCheckCol) {
                const bool live = std::find(c.runCheckRows.begin(), c.runCheckRows.end(), row) != c.runCheckRows.end();
                EXPECT_EQ(grid->IsCellEnabled(row, c.runCheckCol) != FALSE, live) << c.kind << " row " << row;
            }
        }
        // Storing an untouched grid must not add, drop or reorder alarms.
        grid->StoreGrid();
        EXPECT_EQ(Types(*parameters), c.types) << c.kind;
    }
}

// The grids that choose types from a drop-down, fixed and custom: a grid
// that may not be edited is filled with every cell off, a placeholder row
// included; made editable and enabled, its alarms' value cells take input
// again and the header row does not.
TEST_F(TypedAlarmGridTest, AGridThatMayNotBeEditedIsFilledDisabled)
{
    struct Case
    {
        const char* kind;
        std::function<std::unique_ptr<CAnalysisParameters>()> parameters;
        std::function<std::unique_ptr<CTypedAlarmGrid>()> grid;
    };
    const Case cases[] = {
        {"maximum/minimum", [] { return std::make_unique<CMaximumMinimumAnalysisParameters>(); },
         [] { return std::make_unique<CMaxMinAlarmGrid>(); }},
        {"peak difference", [] { return std::make_unique<CPeakDifferenceAnalysisParameters>(); },
         [] { return std::make_unique<CPeakDifferenceAlarmGrid>(); }},
        {"slope", [] { return std::make_unique<CSlopeAnalysisParameters>(); },
         [] { return std::make_unique<CSlopeAlarmGrid>(); }},
    };
    for (const Case& c : cases) {
        for (const int custom : {0, 1}) {
            SCOPED_TRACE(std::string(c.kind) + (custom ? " custom" : " fixed"));
            auto parameters = c.parameters();
            // A kind that starts without alarms gets one, so that row 1 is a real alarm and not
            // the placeholder.
            if (parameters->GetAlarmParametersCount() == 0)
                parameters->AddAlarmParameters(new CAlarmParametersDouble(1));
            auto grid = c.grid();
            grid->m_bCustomAlarms = custom;
            grid->m_bEditable = 0;
            Fill(*grid, parameters.get());
            ASSERT_FALSE(grid->IsPlaceholderShown());
            // The columns are asked of the grid because the value column moves between the lists;
            // for peak difference it is 2 in the fixed list and 3 in the custom one.
            EXPECT_FALSE(grid->IsCellEnabled(1, grid->m_nValueCol));
            EXPECT_FALSE(grid->IsCellEnabled(1, grid->m_nCheckCol));
            // The flag has to change before EnableGrid, so that the call finds a grid that may be
            // edited.
            grid->m_bEditable = 1;
            grid->EnableGrid(TRUE);
            EXPECT_TRUE(grid->IsCellEnabled(1, grid->m_nValueCol));
            EXPECT_FALSE(grid->IsCellEnabled(0, grid->m_nValueCol));

            parameters->DeleteAlarmParameters();
            // The first grid was filled from alarms that are now deleted, so the empty list is
            // tried on a new grid.
            auto empty = c.grid();
            empty->m_bCustomAlarms = custom;
            empty->m_bEditable = 0;
            Fill(*empty, parameters.get());
            ASSERT_TRUE(empty->IsPlaceholderShown());
            EXPECT_FALSE(empty->IsCellEnabled(1, 1));
        }
    }
}

TEST_F(TypedAlarmGridTest, ThePeakDifferenceTimeTypesShowATimeCell)
{
    CPeakDifferenceAnalysisParameters parameters;
    CPeakDifferenceAlarmGrid grid;
    grid.m_bCustomAlarms = 1;
    Fahrenheit();
    parameters.GetAlarmParameters(0)->SetDoubleValue(5.0);
    Fill(grid, &parameters);
    // The value is a temperature difference, so only the scale applies: 5 x 9 / 5 = 9, without the
    // offset of 32 that a temperature would get.
    EXPECT_DOUBLE_EQ(Number(grid, 1, 3), 9.0);
    // Choices count from 0 over the types 1, 2 and 4, so choice 1 is type 2, a time. The handler
    // takes no row and works on the current cell, which must therefore be set first.
    grid.SetControlChoice(1, 2, 1);
    grid.SetCurrentCell(1, 2);
    grid.OnAlarmTypeChanged();
    EXPECT_TRUE(IsTimeCell(grid, 1, 3));
    // The 9 degrees are not carried over as a time; the changed cell starts at 0.
    EXPECT_EQ(Time(grid, 1, 3), 0);
    grid.SetCellValue(1, 3, 120000LL, 0LL, 0LL);
    grid.SetCellValue(2, 3, 60000LL, 0LL, 0LL);
    grid.StoreGrid();
    // The store changes the alarm's kind from a number to a time, so the alarm is fetched anew and
    // not kept from before.
    EXPECT_TRUE(parameters.GetAlarmParameters(0)->IsTimeKind());
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetAlarmType(), 2);
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetTimeValue().GetMilliseconds(), 120000);
    // Typed 9 in Fahrenheit, a difference of 5.
    CPeakDifferenceAlarmGrid again;
    CPeakDifferenceAnalysisParameters fresh;
    Fill(again, &fresh);
    again.SetCellValue(1, 2, 9.0);
    again.StoreGrid();
    // The value went through 9 x 5 / 9, so a small rounding error is allowed.
    EXPECT_NEAR(fresh.GetAlarmParameters(0)->GetDoubleValue(), 5.0, 1e-9);
    EXPECT_TRUE(fresh.GetAlarmParameters(0)->GetProbes()->IsAllProbes());
}

TEST_F(TypedAlarmGridTest, ThePeakDifferenceProbeTextIsTheAnalysisSelection)
{
    CPeakDifferenceAnalysisParameters parameters;
    CPeakDifferenceAlarmGrid grid;
    grid.m_pAnalysisParameters = &parameters;
    grid.m_pUnitsFormatter = &formatter;
    grid.SetVekfile(Run(6));
    const CAlarmParameters* alarm = parameters.GetAlarmParameters(0);
    EXPECT_EQ(std::string(grid.FormatProbeRangeText(alarm, 1).GetString()), Text(33543));
    // Flags 0, 1, 2 and 5 are probes 1, 2, 3 and 6 when counted from 1. Neighbours join into one
    // range and the lone probe stands by itself.
    parameters.SetProbeFlagCount(6, 0);
    for (int probe : {0, 1, 2, 5})
        parameters.SetProbeIncluded(probe, 1);
    const std::string hash = Text(33658);
    EXPECT_EQ(std::string(grid.FormatProbeRangeText(alarm, 1).GetString()),
              hash + "1 - " + hash + "3, " + hash + "6");
}

TEST_F(TypedAlarmGridTest, RiseFallKeepsUnofferedAlarmsHiddenInPlace)
{
    CRiseFallAnalysisParameters parameters;
    parameters.DeleteAlarmParameters();
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 0.01, 1));
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1024, -0.02, 1));
    parameters.AddAlarmParameters(new CAlarmParametersDouble(4, -0.01, 1));
    CRiseFallAlarmGrid grid;
    // The mask 255 covers the type bits 1 to 128. Types 1 and 4 are inside it, 1024 is not, so row
    // 2 is hidden.
    grid.m_nAlarmTypeMask = 255;
    Fill(grid, &parameters);
    EXPECT_TRUE(grid.IsRowHidden(2));
    // The hidden row keeps its number, so the third alarm is still row 3. A falling limit is
    // stored negative whichever sign is typed, here as -3.
    grid.SetCellValue(3, 2, 3.0);   // a falling limit typed positive
    grid.StoreGrid();
    EXPECT_EQ(Types(parameters), (std::vector<int>{1, 1024, 4}));
    // The hidden alarm must come back exactly as it was, value and place, although the user never
    // saw it.
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(1)->GetDoubleValue(), -0.02);
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(2)->GetDoubleValue(), formatter.ConvertSlopeFromDisplay(-3.0, false, 0));
    CRiseFallAlarmGrid again;
    again.m_nAlarmTypeMask = 255;
    Fill(again, &parameters);
    EXPECT_DOUBLE_EQ(Number(again, 3, 2), -3.0);
}

TEST_F(TypedAlarmGridTest, RiseFallRangesFollowAShrinkingList)
{
    CRiseFallAnalysisParameters parameters;
    parameters.DeleteAlarmParameters();
    for (int range = 0; range < 5; ++range)
        parameters.AddRange(CRiseFallRange());
    // With the entry for none at 0, the indexes 4, 3 and 1 appear as choices 5, 4 and 2.
    for (int level : {4, 3, 1})
        parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 0.0, 1, level));
    CRiseFallAlarmGrid grid;
    grid.m_bCustomAlarms = 1;
    grid.m_nAlarmTypeMask = 255;
    Fill(grid, &parameters);
    EXPECT_EQ(grid.GetControlChoice(1, 5), 5);
    // Four ranges make 4 the last choice: row 1 moves from 5 to 4, while row 2 is there already
    // and must not move.
    grid.SetRangeCount(4);
    EXPECT_EQ(grid.GetControlChoice(1, 5), 4);
    EXPECT_EQ(grid.GetControlChoice(2, 5), 4);
    // Row 1 drops from 4 to 2, and row 3 keeps the 2 it had from the start, which is stored as
    // index 1.
    grid.SetRangeCount(2);   // two at once: still on the list
    EXPECT_EQ(grid.GetControlChoice(1, 5), 2);
    EXPECT_EQ(grid.GetControlChoice(3, 5), 2);
    grid.StoreGrid();
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetLevelIndex(), 1);
    // Without ranges there is nothing to point at, so the alarm is stored with index -1.
    grid.SetRangeCount(0);
    grid.StoreGrid();
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetLevelIndex(), -1);
}

TEST_F(TypedAlarmGridTest, TheChillVariantAddsRunCheckedTimeAlarms)
{
    CRiseFallAnalysisParameters parameters(CRiseFallAnalysisParameters::kChillVariant);
    parameters.DeleteAlarmParameters();
    CRiseFallAlarmGrid grid;
    grid.m_bChill = 1;
    // Only type 64 is offered, so the added alarm has to take it, and with it the time kind.
    grid.m_nAlarmTypeMask = 64;
    Fill(grid, &parameters);
    EXPECT_TRUE(grid.IsPlaceholderShown());
    grid.AddAlarm();
    ASSERT_EQ(parameters.GetAlarmParametersCount(), 1);
    EXPECT_TRUE(parameters.GetAlarmParameters(0)->IsTimeKind());
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetAlarmType(), 64);
    EXPECT_TRUE(grid.IsCellEnabled(1, 4));
    EXPECT_EQ(std::string(grid.GetAlarmKindText(1).GetString()), Text(33516));
}

TEST_F(TypedAlarmGridTest, HumidityTimeAlarmsTakeALevelAndNeverStoreBelowNone)
{
    CTimeAtMeasurementAnalysisParameters parameters(3);
    parameters.DeleteAlarmParameters();
    parameters.AddLevel(50.0, 1, -1);
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 20.0, 1));
    CHumidityAlarmGrid grid;
    grid.m_bCustomAlarms = 1;
    formatter.SetHumidityUnit(4);
    Fahrenheit();
    Fill(grid, &parameters);
    // With this humidity unit the limit is shown as a temperature: 20 x 9 / 5 + 32 = 68.
    EXPECT_DOUBLE_EQ(Number(grid, 1, 3), 68.0);
    EXPECT_FALSE(grid.IsCellEnabled(1, 5));
    // The drop-down has the two limit types first and then the time types 1, 2, 4 and 8, so choice
    // 3 is time type 2.
    grid.SetControlChoice(1, 2, 3);
    grid.SetCurrentCell(1, 2);
    grid.OnTypeChoiceChanged(1);
    EXPECT_TRUE(IsTimeCell(grid, 1, 3));
    // The level column opens up with the change to a time alarm. The run check in column 6 stays
    // off, as it belongs to type 1.
    EXPECT_TRUE(grid.IsCellEnabled(1, 5));
    EXPECT_FALSE(grid.IsCellEnabled(1, 6));
    grid.SetControlChoice(1, 5, 1);
    grid.StoreGrid();
    const CAlarmParameters* alarm = parameters.GetAlarmParameters(0);
    EXPECT_TRUE(alarm->IsTimeKind());
    EXPECT_EQ(alarm->GetAlarmType(), 2);
    EXPECT_EQ(alarm->GetLevelIndex(), 0);

    // With no entry chosen the choice is -1, and taking one off for the index would give -2. The
    // stored index must stop at -1.
    grid.SetLevelCount(0);
    grid.StoreGrid();
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetLevelIndex(), -1);
}

TEST_F(TypedAlarmGridTest, HumidityLimitsKeepTheirScaleOutsideTheTemperatureUnit)
{
    CTimeAtMeasurementAnalysisParameters parameters(3);
    parameters.DeleteAlarmParameters();
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 45.5, 1));
    CHumidityAlarmGrid grid;
    Fahrenheit();
    Fill(grid, &parameters);
    // The humidity unit is not set to a temperature here, so Fahrenheit must leave the limit
    // alone; treated as a temperature, 45.5 would show as 113.9.
    EXPECT_DOUBLE_EQ(Number(grid, 1, 2), 45.5);
    grid.StoreGrid();
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(0)->GetDoubleValue(), 45.5);
}

TEST_F(TypedAlarmGridTest, QIFallingLimitsStoreNegative)
{
    CQIAnalysisParameters parameters;
    CQIAlarmGrid grid;
    Fill(grid, &parameters);
    // Rows follow the default types 1, 4, 32, 16. Type 4 is a falling slope, so 1.5 is stored as
    // -1.5 in internal units, while the percentage in row 3 keeps both its sign and its scale.
    grid.SetCellValue(2, 2, 1.5);    // type 4
    grid.SetCellValue(3, 2, 80.0);   // type 32, a percentage
    grid.StoreGrid();
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(1)->GetDoubleValue(), formatter.ConvertSlopeFromDisplay(-1.5, false, 0));
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(2)->GetDoubleValue(), 80.0);
    CQIAlarmGrid again;
    Fill(again, &parameters);
    // The sign given on storing is shown on refilling, not the positive number that was typed.
    EXPECT_DOUBLE_EQ(Number(again, 2, 2), -1.5);
}

TEST_F(TypedAlarmGridTest, RampRatesRenumberTheirPeriodsByRow)
{
    CRampUpAnalysisParameters parameters;
    parameters.DeleteAlarmParameters();
    CRampRateAlarmGrid grid;
    Fill(grid, &parameters);
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 0).GetString()), Text(33493));
    // Each new alarm brings its own time period, and the first one, left untouched, is stored as
    // 60000 ms.
    for (int i = 0; i < 3; ++i)
        grid.AddAlarm();
    grid.SetCellValue(2, 1, 120000LL, 0LL, 0LL);
    grid.SetCellValue(3, 3, 1.0);
    grid.StoreGrid();
    ASSERT_EQ(parameters.GetTimePeriodCount(), 3);
    EXPECT_EQ(parameters.GetTimePeriod(0).GetMilliseconds(), 60000);
    // The level index of an alarm is the number of its period, and it equals the row less 1, so
    // row 3 has index 2.
    EXPECT_EQ(parameters.GetAlarmParameters(2)->GetLevelIndex(), 2);
    EXPECT_EQ(std::string(grid.GetAlarmText(parameters.GetAlarmParameters(1), 2).GetString()),
              "#2: " + std::string(grid.GetTypeText(1).GetString()));

    // Deleting works on the current cell, so row 1 is made current first.
    grid.SetCurrentCell(1, 1);
    grid.DeleteCurrentAlarm(TRUE);
    grid.StoreGrid();
    ASSERT_EQ(parameters.GetTimePeriodCount(), 2);
    // The second period moves to the front and the remaining indexes close up to 0 and 1. Keeping
    // the old 1 and 2 would leave the last alarm pointing past the two periods.
    EXPECT_EQ(parameters.GetTimePeriod(0).GetMilliseconds(), 120000);
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetLevelIndex(), 0);
    EXPECT_EQ(parameters.GetAlarmParameters(1)->GetLevelIndex(), 1);
    // The rate typed in row 3 moves up with its alarm to row 2, and is stored there in internal
    // units.
    EXPECT_DOUBLE_EQ(Number(grid, 2, 3), 1.0);
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(1)->GetDoubleValue(), formatter.ConvertSlopeFromDisplay(1.0, false, 0));
}

} // namespace alarm_typed_grids_test
