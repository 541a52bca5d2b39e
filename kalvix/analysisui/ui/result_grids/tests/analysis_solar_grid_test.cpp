// The solar grid: the columns follow the analysis's flags and the display
// switches, the first computed column is shown when every switch is off,
// the oven type reorders the columns, and the run's spread covers the run.
#include "kalvix/analysisui/ui/result_grids/analysis_solar_grid.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/solar_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

#include <set>

namespace analysis_solar_grid_test {

using result_grid_fixture::CResultGridTest;
using Kind = CAnalysisSolarGrid::EKind;

// BuildSolar varies what is computed (flags), what is switched on and the oven type. Tests address
// a column by its kind and ask GetKindLine where it lies, since the position depends on the oven
// type.
class SolarGridTest : public CResultGridTest
{
protected:
    void BuildSolar(unsigned flags, bool switchesOn, int ovenType = 1)
    {
        auto* analysis = new CSolarAnalysis;
        auto* options = new CSolarAnalysisDisplayOptions;
        for (int s = 0; s < CSolarAnalysisDisplayOptions::kSwitches; ++s)
            options->SetSwitch(s, switchesOn ? 1 : 0);
        analysis->SetDisplayOptions(options);
        analysis->SetFlags(flags);
        auto* parameters = new CSolarAnalysisParameters;
        CZoneCalculation zones;
        zones.SetCalculationType(1);
        parameters->GetZoneCalculation() = zones;
        // The oven type belongs to the process file, not to the analysis, so it is set through the
        // callback that Build runs on the vekfile.
        Build({}, analysis, parameters, [&](CVekfile& each) {
            each.GetProcessFile()->GetOven()->SetOvenTypeCode(ovenType);
        });
    }
    CAnalysisSolarGrid* Solar() const { return dynamic_cast<CAnalysisSolarGrid*>(Grid()); }
};

TEST_F(SolarGridTest, ColumnsFollowTheFlagsTheSwitchesAndTheOvenType)
{
    struct SCase
    {
        const char* name;
        unsigned flags;
        bool switchesOn;
        int ovenType;
        // Kinds, not column positions; a kind missing here must be hidden.
        std::set<int> shown;
    };
    // With every switch off, one computed kind stands in: 0x20 | 0x4 gives kind 3 alone, and 0x4 |
    // 0x8 gives kind 5. With 0x1 the difference is already visible, so 0x1 | 0x20 does not add the
    // rising slope.
    const SCase cases[] = {
        {"difference, spread and rising slope", 0x1 | 0x2 | 0x20, true, 1, {1, 2, 3, 4}},
        {"every switch off: the rising slope anyway, not its time", 0x20 | 0x4, false, 1, {3}},
        {"every switch off without slopes: the time above", 0x4 | 0x8, false, 1, {5}},
        {"the difference needs no switch", 0x1 | 0x20, false, 1, {1}},
        {"band slope on either bit", 0x80 | 0x100, true, 1, {7, 9}},
        {"everything", 0x1FF, true, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"nothing computed", 0, true, 1, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildSolar(c.flags, c.switchesOn, c.ovenType);
        ASSERT_NE(Solar(), nullptr);
        // Succeeds even when nothing is computed and all columns end up hidden.
        ASSERT_TRUE(Solar()->PrepareColumns());
        for (int kind = 1; kind <= CAnalysisSolarGrid::kKinds; ++kind) {
            EXPECT_EQ(Solar()->IsKindShown(kind), c.shown.count(kind) == 1) << kind;
            EXPECT_NE(Grid()->IsColHidden(static_cast<ROWCOL>(Solar()->GetKindLine(kind))) != 0,
                      c.shown.count(kind) == 1)
                << kind;
        }
    }
}

TEST_F(SolarGridTest, OvenType7PutsTheBandSlopeBeforeTheTimeAboveAndThePeak)
{
    for (const int oven : {1, 7}) {
        BuildSolar(0x1FF, true, oven);
        ASSERT_NE(Solar(), nullptr);
        const bool moved = oven == 7;
        EXPECT_EQ(Solar()->GetKindLine(Kind::kTimeAbove), moved ? 6 : 5);
        EXPECT_EQ(Solar()->GetKindLine(Kind::kPeak), moved ? 7 : 6);
        EXPECT_EQ(Solar()->GetKindLine(Kind::kBandSlope), moved ? 5 : 7);
        EXPECT_EQ(Solar()->GetKindLine(Kind::kRisingSlope), 3);
        // The heading follows its kind.
        EXPECT_NE(Text(Grid(), 0, moved ? 5 : 7).Find("Slope"), -1) << oven;
        EXPECT_NE(Text(Grid(), 0, moved ? 7 : 6).Find("Peak"), -1) << oven;
    }
}

TEST_F(SolarGridTest, TheSpreadAcrossTheRunCoversTheRunAndValuesSkipSwitchedOffProbes)
{
    BuildSolar(0x1 | 0x2 | 0x20, true);
    ASSERT_NE(Solar(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 6u);
    // Hidden columns count too: these flags show only four kinds, yet the grid keeps all nine.
    EXPECT_EQ(Grid()->GetColCount(), 9u);
    CGXRange covered;
    // Column 2 is one value for the whole run, so its cell spans the six probe rows.
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(1, 2, covered));
    EXPECT_EQ(covered.bottom, 6u);
    EXPECT_FALSE(Text(Grid(), 1, 3).IsEmpty());
    EXPECT_TRUE(Text(Grid(), 5, 3).IsEmpty());   // probe 5 is switched off
    const CString before = Text(Grid(), 2, 1);
    EXPECT_FALSE(before.IsEmpty());
    // A refresh without changed results has to leave the text as it was.
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 2, 1), before);
    // Probes in columns: the same values across.
    Analysis()->GetDisplayOptions()->SetGridOrientation(0);
    // The new orientation reaches the cells through a rebuild; the value at row 2, column 1 then
    // stands at row 1, column 2.
    Item()->RebuildGrid();
    EXPECT_EQ(Grid()->GetRowCount(), 9u);
    EXPECT_EQ(Text(Grid(), 1, 2), before);
}

// The time above the level is the time the probe spent above it, as the
// report and the export show it, not the time it first got there.
TEST_F(SolarGridTest, TheTimeAboveIsTheTimeSpentAboveTheLevel)
{
    BuildSolar(0x4, true);
    ASSERT_NE(Solar(), nullptr);
    auto* solar = dynamic_cast<CSolarAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(solar, nullptr);
    // The solar results take this time from a nested time-at analysis, so the test edits the entry
    // there.
    auto* times = dynamic_cast<CTimeAtMeasurementAnalysisResults*>(solar->GetTimeAtAnalysis().GetResults());
    ASSERT_NE(times, nullptr);
    CTimeAtMeasurementResult* entry = times->GetResult(0, 0, 0);
    ASSERT_NE(entry, nullptr);
    // Made valid so that the cell shows a time and not the invalid text, whatever the run
    // calculated.
    entry->SetValid(1);
    // The two times differ, 95 s spent above against 212 s until first reached, so showing the
    // wrong one fails the comparison.
    entry->SetTime(CMilliseconds(95000));
    entry->SetFirstTime(CMilliseconds(212000));
    // Serves as the column with probes in rows and as the row with probes in columns.
    const int line = Solar()->GetKindLine(Kind::kTimeAbove);
    for (const int orientation : {1, 0}) {
        SCOPED_TRACE(orientation);
        Analysis()->GetDisplayOptions()->SetGridOrientation(orientation);
        Item()->RebuildGrid();
        const CString shown = orientation == 1 ? Text(Grid(), 1, line) : Text(Grid(), line, 1);
        EXPECT_EQ(shown, CString(units.FormatTime(95000).c_str()));
        // The refresh fills the cell separately from the rebuild, so both must give the same time.
        EXPECT_EQ(Grid()->UpdateValues(), 1);
        EXPECT_EQ(orientation == 1 ? Text(Grid(), 1, line) : Text(Grid(), line, 1), shown);
    }
}

} // namespace analysis_solar_grid_test
