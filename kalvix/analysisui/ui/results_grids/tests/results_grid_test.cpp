// The wizards' results grid base: probe buttons switch the run's probes
// (never the last one off), solo shows one probe number across the run and
// its overlays and then every probe again, and result cells are marked as
// failed, warning or passed in the options' colours.
#include "kalvix/analysisui/ui/results_grids/results_grid.h"

#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace results_grid_test {

// One probe button a row for every probe of the run and its overlays.
class CProbeButtonsGrid : public CResultsGrid
{
public:
    void InitialiseGrid() override
    {
        const int total = GetRun()->GetProbeCount(false, true);
        SetRowCount(static_cast<ROWCOL>(total));
        SetColCount(2);
        for (int g = 0; g < total; ++g)
            MakeCellAProbeButton(static_cast<DWORD>(g + 1), 1, "#", g, GX_PROBE_ON, RGB(255, 0, 0));
    }
    void FillResults() override {}
    void MarkResults() override {}
};

struct ResultsGridFixture : ::testing::Test
{
    ResultsGridFixture()
    {
        run = MakeSampleRun(3, 20, [](int p, int i) { return 20.0 + p + i; }, true);
        grid.SetRun(run.get());
        grid.SetProbeSwitching(true);
    }
    std::vector<int> Enabled() const
    {
        std::vector<int> on;
        for (int g = 0; g < run->GetProbeCount(false, true); ++g)
            on.push_back(run->GetProbeResultGlobal(g, false)->IsEnabled() ? 1 : 0);
        return on;
    }
    struct SApplicationFirst
    {
        SApplicationFirst() { kalvix::ui::test::App(); }
    } application;
    std::unique_ptr<CVekfile> run;
    CProbeButtonsGrid grid;
};

TEST_F(ResultsGridFixture, ProbeButtonsSwitchProbesButNeverTheLastOneOff)
{
    grid.InitialiseGrid();
    auto* peak = new CPeakDifferenceAnalysisParameters;
    CRecipe* recipe = run->GetRecipe();
    ASSERT_NE(recipe, nullptr);
    recipe->AddAnalysisParameters(peak);
    EXPECT_EQ(grid.OnProbeButtonClicked(1, 1), 1);
    EXPECT_EQ(Enabled(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(peak->IsProbeIncluded(0), 0) << "the peak difference leaves it out";
    EXPECT_EQ(grid.OnProbeButtonClicked(2, 1), 1);
    grid.SetProbeButtonState(3, 1, GX_PROBE_OFF);   // the button as a press left it
    EXPECT_EQ(grid.OnProbeButtonClicked(3, 1), 0) << "the only probe on";
    EXPECT_EQ(Enabled(), (std::vector<int>{0, 0, 1}));
    GX_PROBE_STATE state = GX_PROBE_OFF;
    ASSERT_TRUE(grid.GetProbeButtonState(3, 1, state));
    EXPECT_EQ(state, GX_PROBE_ON) << "its button shows it on again";
    EXPECT_EQ(grid.OnProbeButtonClicked(1, 1), 1);
    EXPECT_EQ(Enabled(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(peak->IsProbeIncluded(0), 1);

    // Not a probe button, a locked button, no switching, no run: nothing.
    EXPECT_EQ(grid.OnProbeButtonClicked(1, 2), 0);
    grid.SetProbeButtonState(1, 1, GX_PROBE_LOCKED);
    EXPECT_EQ(grid.OnProbeButtonClicked(1, 1), 0);
    grid.SetProbeButtonState(1, 1, GX_PROBE_ON);
    grid.SetProbeSwitching(false);
    EXPECT_EQ(grid.OnProbeButtonClicked(1, 1), 0);
    grid.SetProbeSwitching(true);
    grid.SetRun(nullptr);
    EXPECT_EQ(grid.OnProbeButtonClicked(1, 1), 0);
    EXPECT_EQ(grid.OnProbeButtonSolo(1, 1), 0);
    EXPECT_EQ(Enabled(), (std::vector<int>{1, 0, 1}));
}

TEST_F(ResultsGridFixture, SoloShowsOneProbeNumberAcrossTheOverlaysThenEveryProbe)
{
    run->AddOverlay(MakeSampleRun(3, 20, [](int p, int i) { return 30.0 + p + i; }, true).release());
    ASSERT_EQ(run->GetProbeCount(false, true), 6);
    grid.InitialiseGrid();
    const int second = run->GetProbeResultGlobal(1, false)->GetProbeNumber();
    EXPECT_EQ(grid.OnProbeButtonSolo(2, 1), 1);
    std::vector<int> expected;
    for (int g = 0; g < 6; ++g)
        expected.push_back(run->GetProbeResultGlobal(g, false)->GetProbeNumber() == second ? 1 : 0);
    EXPECT_EQ(Enabled(), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), 1), 2) << "the probe of that number in both runs";
    int twin = -1;
    for (int g = 0; g < 6; ++g)
        if (g != 1 && expected[static_cast<std::size_t>(g)] == 1)
            twin = g;
    ASSERT_GE(twin, 0);
    EXPECT_EQ(grid.OnProbeButtonSolo(static_cast<ROWCOL>(twin + 1), 1), 1) << "the other run's probe of that number";
    EXPECT_EQ(Enabled(), (std::vector<int>{1, 1, 1, 1, 1, 1})) << "solo again: every probe";
}

TEST_F(ResultsGridFixture, ResultCellsInTheOptionsColours)
{
    CGlobalOptions options;
    grid.SetOptions(&options);
    grid.SetRowCount(4);
    grid.SetColCount(3);
    const auto interior = [this](ROWCOL row, ROWCOL column) {
        return grid.LookupStyleRowCol(row, column).GetInterior().GetColor();
    };
    const auto bold = [this](ROWCOL row, ROWCOL column) {
        return grid.LookupStyleRowCol(row, column).GetFont().GetWeight() == 700;
    };
    grid.SetCellResultState(1, 1, 0);
    EXPECT_EQ(interior(1, 1), options.GetAlarmResultColor());
    EXPECT_TRUE(bold(1, 1));
    grid.SetCellResultState(1, 1, 1);
    EXPECT_EQ(interior(1, 1), options.GetWarningColor());
    EXPECT_FALSE(bold(1, 1));
    options.SetValidResultColor(RGB(0, 200, 0));
    grid.SetCellPassFail(2, 1, false);
    EXPECT_EQ(interior(2, 1), RGB(0, 200, 0));
    EXPECT_FALSE(bold(2, 1));
    // A white valid colour leaves the grid's own background: white here.
    options.SetValidResultColor(0xFFFFFF);
    grid.SetCellResultState(2, 1, 2);
    EXPECT_EQ(interior(2, 1), COLORREF(0xFFFFFF));
    const COLORREF before = interior(3, 1);
    grid.SetCellResultState(3, 1, 7);
    EXPECT_EQ(interior(3, 1), before) << "another state: no change";

    grid.MakeSeparatorColumn(2);
    for (ROWCOL row = 0; row <= 4; ++row)
        EXPECT_EQ(interior(row, 2), CResultsGrid::kSeparatorColour) << row;
}

// With the banded look on, a passed cell of the options' white takes the band
// its row gets when the grid is sized to fit: the first data row white, the
// second banded.
TEST_F(ResultsGridFixture, PassedCellsKeepTheBandOfTheirRow)
{
    const COLORREF band = RGB(220, 230, 245);
    CGXGrid::SetupTheme(1, band, RGB(150, 160, 170));
    CGlobalOptions options;
    options.SetValidResultColor(0xFFFFFF);
    grid.SetOptions(&options);
    grid.Initialize();
    grid.SetRowCount(4);
    grid.SetColCount(3);
    // Marked as the grids fill, before they are sized to fit and banded.
    for (ROWCOL row = 1; row <= 4; ++row)
        grid.SetCellPassFail(row, 2, false);
    grid.ResizeToFit(4, 3);
    CGXGrid::SetupTheme(0, 0, 0);
    for (ROWCOL row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const COLORREF expected = row % 2 == 1 ? COLORREF(0xFFFFFF) : band;
        EXPECT_EQ(grid.LookupStyleRowCol(row, 2).GetInterior().GetColor(), expected);
        EXPECT_EQ(grid.LookupStyleRowCol(row, 3).GetInterior().GetColor(), expected) << "the row's plain cell";
    }
}

} // namespace results_grid_test
