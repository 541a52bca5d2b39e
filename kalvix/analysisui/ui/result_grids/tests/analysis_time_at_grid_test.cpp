// The time-at grid: two times per level over the whole run or per zone, a
// level restricted to one zone, and the empty layout.
#include "kalvix/analysisui/ui/result_grids/analysis_time_at_grid.h"

#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

namespace analysis_time_at_grid_test {

using result_grid_fixture::CResultGridTest;

class TimeAtGridTest : public CResultGridTest
{
protected:
    struct SLevel {
        double value;
        int zone;
        int showFirst;
        int showSecond;
        int above = 1;
    };
    void BuildTimeAt(const std::vector<SLevel>& levels, int calculation, int orientation = 1, int heatedZones = 4)
    {
        auto* analysis = new CTimeAtMeasurementAnalysis;
        auto* options = new CTimeAtMeasurementAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CTimeAtMeasurementAnalysisParameters;
        parameters->ClearLevels();
        for (const SLevel& level : levels) {
            parameters->AddLevel(level.value, level.above, level.zone);
            options->AddShowTimeAboveBelow(level.showFirst);
            options->AddShowTimeReached(level.showSecond);
        }
        CZoneCalculation zones;
        zones.SetCalculationType(calculation);
        parameters->GetZoneCalculation() = zones;
        Build({.heatedZones = heatedZones}, analysis, parameters);
    }
    CAnalysisTimeAtGrid* TimeAt() const { return dynamic_cast<CAnalysisTimeAtGrid*>(Grid()); }
};

TEST_F(TimeAtGridTest, WholeRunShowsTwoTimesPerLevel)
{
    BuildTimeAt({{150.0, -1, 1, 1}, {180.0, -1, 1, 0}}, 1);
    ASSERT_NE(TimeAt(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 6);
    EXPECT_EQ(Grid()->GetColCount(), 4);
    EXPECT_TRUE(Grid()->IsColHidden(4));   // level 1's time reached is off
    const auto* results = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    const CTimeAtMeasurementResult* first = results->GetResult(0, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsValid());
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatTime(first->GetTime().GetMilliseconds()).c_str()));
    EXPECT_EQ(Text(Grid(), 1, 2), CString(units.FormatTime(first->GetFirstTime().GetMilliseconds()).c_str()));
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatTime(first->GetTime().GetMilliseconds()).c_str()));
}

// Without a level the cells say why they hold no time; with levels none of
// which is shown they hold the plain invalid text.
TEST_F(TimeAtGridTest, WithoutAShownLevelTheEmptyLayoutShowsTheInvalidText)
{
    const std::string invalid = units.GetInvalidValueText();
    const std::pair<std::vector<SLevel>, std::string> cases[] = {
        {{}, invalid + " (no level set)"},
        {{{150.0, -1, 0, 0}}, invalid},
    };
    for (const auto& [levels, shown] : cases) {
        SCOPED_TRACE(levels.size());
        BuildTimeAt(levels, 1);
        ASSERT_NE(TimeAt(), nullptr);
        EXPECT_EQ(Grid()->GetColCount(), 2);
        EXPECT_EQ(Text(Grid(), 0, 1), CString("Time at level"));
        EXPECT_EQ(Text(Grid(), 2, 1), CString(shown.c_str()));
        EXPECT_EQ(Text(Grid(), 2, 2), CString(shown.c_str()));
        EXPECT_TRUE(Text(Grid(), 6, 1).IsEmpty());   // probe 5 is off
    }
}

// The cells' note shows whole, in rows and across the probes: its columns
// are at least as wide as its text.
TEST_F(TimeAtGridTest, TheNoLevelNoteIsNotClipped)
{
    for (const int orientation : {1, 0}) {
        SCOPED_TRACE(orientation);
        BuildTimeAt({}, 1, orientation);
        ASSERT_NE(TimeAt(), nullptr);
        const DWORD row = 2, col = orientation == 1 ? 2 : 1;
        ASSERT_NE(std::string(Text(Grid(), row, col).GetString()).find("no level set"), std::string::npos);
        EXPECT_GE(Grid()->GetColWidth(static_cast<ROWCOL>(col)), CalcGridCellTextWidth(Grid(), row, col, FALSE));
    }
}

// A below level as a cooling check: the fixture's probes start near 25 °C,
// rise to about 220 °C and cool back. Below 100 °C is reached on the way
// down, not at the cold start; below 500 °C, which they never rise above, is
// not reached and the cell says why.
TEST_F(TimeAtGridTest, ABelowLevelIsReachedOnTheWayDown)
{
    BuildTimeAt({{100.0, -1, 1, 1, 0}, {500.0, -1, 1, 1, 0}}, 1);
    ASSERT_NE(TimeAt(), nullptr);
    const auto* results = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    const CTimeAtMeasurementResult* cooling = results->GetResult(0, 0, 0);
    ASSERT_TRUE(cooling != nullptr && cooling->IsValid());
    // The first sample below 100 °C after the peak: sin(pi i / n) < 0.375 + 3/200 past the middle.
    const CProbeResult* probe = run->GetProbeResult(0);
    const int n = probe->GetSampleCount();
    int expected = -1;
    for (int i = n / 2; i < n && expected < 0; ++i)
        if (probe->GetValue(static_cast<unsigned>(i)) < 100.0)
            expected = i;
    ASSERT_GT(expected, n / 2);
    EXPECT_EQ(cooling->GetFirstTime().GetMilliseconds(), 1000LL * expected);
    EXPECT_EQ(Text(Grid(), 1, 2), CString(units.FormatTime(1000LL * expected).c_str()));
    const std::string never = units.GetInvalidValueText() + " (never above " + units.FormatTemperature(500.0) +
                              units.GetTemperatureUnitText() + ")";
    EXPECT_EQ(Text(Grid(), 1, 4), CString(never.c_str()));
    // The time below 500 °C is every sample, shown as ever.
    EXPECT_EQ(Text(Grid(), 1, 3), CString(units.FormatTime(1000LL * n).c_str()));
}

TEST_F(TimeAtGridTest, ALevelOnOneZoneShowsOnlyInThatHeatedZonesGroup)
{
    BuildTimeAt({{150.0, -1, 1, 1}, {100.0, 2, 1, 1}}, 0);
    ASSERT_NE(TimeAt(), nullptr);
    // Four groups of four columns, three separators.
    ASSERT_EQ(Grid()->GetColCount(), 4 * 5 - 1);
    for (int k = 0; k < 4; ++k) {
        const int f = k * 5 + 1;
        EXPECT_FALSE(Grid()->IsColHidden(static_cast<ROWCOL>(f))) << k;
        EXPECT_EQ(Grid()->IsColHidden(static_cast<ROWCOL>(f + 2)) == FALSE, k == 2) << k;
    }
    // The per-zone layout is left as it is by a refresh.
    EXPECT_EQ(Grid()->UpdateValues(), 1);
}

TEST_F(TimeAtGridTest, AllZonesWithoutAVisibleLevelShowNothing)
{
    BuildTimeAt({{100.0, 9, 1, 1}}, 0);
    ASSERT_NE(TimeAt(), nullptr);
    EXPECT_TRUE(Grid()->IsColHidden(0));
    for (int c = 1; c <= Grid()->GetColCount(); ++c)
        EXPECT_TRUE(Grid()->IsColHidden(static_cast<ROWCOL>(c))) << c;
}

// A level added to a grid shown without one (or a per-zone grid turned to
// the whole run) refills the same grid: every probe keeps its own line,
// none lies under the headings of the layout shown before.
TEST_F(TimeAtGridTest, ALayoutRefilledOverAnotherKeepsEveryProbeLine)
{
    struct Row
    {
        const char* what;
        std::vector<SLevel> before;
        int calculationBefore;
        int orientation;
    };
    for (const Row& row : {Row{"empty, probes in rows", {}, 1, 1}, Row{"empty, probes in columns", {}, 1, 0},
                           Row{"per zone, probes in rows", {{121.1, -1, 1, 1}}, 0, 1}}) {
        SCOPED_TRACE(row.what);
        BuildTimeAt(row.before, row.calculationBefore, row.orientation);
        ASSERT_NE(TimeAt(), nullptr);
        // What the settings' OK leaves: one level shown, over the whole run.
        auto* parameters = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
            recipe->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0));
        ASSERT_NE(parameters, nullptr);
        auto* options = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(Analysis()->GetDisplayOptions());
        ASSERT_NE(options, nullptr);
        if (row.before.empty()) {
            parameters->AddLevel(121.1, 1, -1);
            options->AddShowTimeAboveBelow(1);
            options->AddShowTimeReached(1);
        }
        parameters->GetZoneCalculation().SetCalculationType(1);
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
        Item()->RebuildGrid();

        const bool rows = row.orientation == 1;
        EXPECT_EQ(Grid()->GetFrozenRows(), 0u);
        // Six temperature probes on lines 1 to 6, each in a cell of its own.
        for (int line = 1; line <= 6; ++line) {
            const ROWCOL r = rows ? static_cast<ROWCOL>(line) : 0, c = rows ? 0 : static_cast<ROWCOL>(line);
            CGXRange block;
            EXPECT_FALSE(Grid()->GetCoveredCellsRowCol(r, c, block)) << line;
            // The reference probe (number 3) is labelled as one.
            CString label = "Ref.";
            if (line != 3)
                label.Format("#%d", line);
            const CString shown = Text(Grid(), static_cast<int>(r), static_cast<int>(c));
            EXPECT_EQ(shown.Find(label), 0) << line;
        }
        // Probe 1's time above the level is on its line (level 0 is line 1
        // across the probes too).
        EXPECT_FALSE(Text(Grid(), 1, 1).IsEmpty());
    }
}

// The settings' OK rebuilds the view: a tab that showed the empty layout
// (two frozen heading rows) and now shows a level starts at its first probe,
// not one line further down where the empty layout's first scrolling row
// was.
TEST_F(TimeAtGridTest, AViewRebuiltOnANewLevelShowsTheGridFromItsFirstProbe)
{
    BuildTimeAt({}, 1);
    view.ShowPage(0, 0);
    ASSERT_NE(TimeAt(), nullptr);
    ASSERT_EQ(Grid()->GetFrozenRows(), 1u);
    auto* parameters = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
        recipe->FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, 0));
    auto* options = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(Analysis()->GetDisplayOptions());
    ASSERT_NE(parameters, nullptr);
    ASSERT_NE(options, nullptr);
    parameters->AddLevel(121.1, 1, -1);
    options->AddShowTimeAboveBelow(1);
    options->AddShowTimeReached(1);
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);
    view.Rebuild(1);
    ASSERT_NE(TimeAt(), nullptr);
    EXPECT_EQ(Grid()->GetFrozenRows(), 0u);
    EXPECT_EQ(Grid()->GetTopRow(), 1u);

    // A grid scrolled by two lines comes back scrolled by two lines over
    // the layout it gets next.
    Grid()->SetTopRow(3, 0);
    options->SetShowTimeAboveBelow(0, 0);
    options->SetShowTimeReached(0, 0);
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);
    view.Rebuild(1);
    ASSERT_NE(TimeAt(), nullptr);
    EXPECT_EQ(Grid()->GetFrozenRows(), 1u);
    EXPECT_EQ(Grid()->GetTopRow(), 4u);
}

// With the banded look on, a passed result keeps the band of its row: the
// header row takes no part in the alternation, so the first probe's row is
// white, the next banded, and each passed cell of a row is coloured as the
// row's plain cells are.
TEST_F(TimeAtGridTest, PassedCellsFollowTheBandsOfTheirRows)
{
    const COLORREF band = RGB(220, 230, 245);
    CGXGrid::SetupTheme(1, band, RGB(150, 160, 170));
    BuildTimeAt({{150.0, -1, 1, 1}}, 1);
    CGXGrid::SetupTheme(0, 0, 0);
    ASSERT_NE(TimeAt(), nullptr);
    CAnalysisGrid* grid = Grid();
    ASSERT_GE(grid->GetRowCount(), 4);
    int checked = 0;
    for (DWORD row = 1; row <= 4; ++row) {
        if (!grid->IsProbeButton(row, 0) || IsBold(grid, static_cast<int>(row), 1))
            continue;   // a failed result keeps its alarm colour
        GX_PROBE_STATE state = GX_PROBE_ON;
        if (!grid->GetProbeButtonState(row, 0, state) || state != GX_PROBE_ON)
            continue;   // a switched-off probe's row is shaded
        SCOPED_TRACE(row);
        const COLORREF expected = row % 2 == 1 ? COLORREF(0xFFFFFF) : band;
        for (DWORD col = 1; col <= 2; ++col)
            EXPECT_EQ(grid->LookupStyleRowCol(row, col).GetInterior().GetColor(), expected) << col;
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

} // namespace analysis_time_at_grid_test
