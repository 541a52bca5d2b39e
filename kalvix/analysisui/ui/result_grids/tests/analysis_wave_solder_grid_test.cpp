// The wave solder grid: a pallet run's board probes beside its wave probes
// (a blank board side past the third), the run's parallelism over its wave
// probes, the board's marker probes named, a marked rise time, the run
// separator covered group by group, a run that is no wave-solder run left
// empty, and a probe left out of the analysis marked in the layout without
// pallet.
#include "kalvix/analysisui/ui/result_grids/analysis_wave_solder_grid.h"

#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

namespace analysis_wave_solder_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::MakeTrace;

class WaveSolderGridTest : public CResultGridTest
{
protected:
    // A wave-solder run of the oven type with the given temperature probes
    // (six to eight), every one a plain probe and switched on.
    void BuildWave(int probes, int ovenType, int orientation = 1, int excluded = -1, std::vector<int> overlays = {})
    {
        auto* analysis = new CWaveSolderAnalysis;
        auto* options = new CWaveSolderAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        options->SetSortBy(1);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CWaveSolderAnalysisParameters;
        parameters->GetZoneCalculation().SetCalculationType(1);
        parameters->m_nOvenTypeCode = ovenType;
        if (excluded >= 0) {
            parameters->ResetProbeInclusion(8, 1);
            parameters->SetProbeIncluded(excluded, 0);
        }
        ShowOnWaveMachine(analysis, parameters, ovenType, probes, {.overlays = std::move(overlays)});
        ASSERT_NE(Item(), nullptr);
        Item()->RebuildGrid();
    }
    CAnalysisWaveSolderGrid* Wave() const { return dynamic_cast<CAnalysisWaveSolderGrid*>(Grid()); }
};

TEST_F(WaveSolderGridTest, APalletRunOfSixShowsThreeRows)
{
    BuildWave(6, 3);
    ASSERT_NE(Wave(), nullptr);
    EXPECT_FALSE(Wave()->IsNoPallet());
    EXPECT_EQ(Grid()->GetRowCount(), 4);   // two heading rows, three probe rows
    const int waveButtons = Wave()->FindLine(CAnalysisWaveSolderGrid::kWaveButtons);
    ASSERT_GT(waveButtons, 0);
    for (int r = 2; r <= 4; ++r) {
        EXPECT_TRUE(Grid()->IsProbeButton(static_cast<DWORD>(r), 0)) << r;
        EXPECT_TRUE(Grid()->IsProbeButton(static_cast<DWORD>(r), static_cast<DWORD>(waveButtons))) << r;
    }
    EXPECT_EQ(Text(Grid(), 2, 0).Left(2), CString("#1"));
    EXPECT_EQ(Text(Grid(), 2, waveButtons).Left(2), CString("#4"));
    // The run's parallelism stands in one cell over its three wave probes.
    const int parallelism = Wave()->FindLine(CAnalysisWaveSolderGrid::kParallelism, 0);
    ASSERT_GT(parallelism, waveButtons);
    CGXRange covered;
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(2, static_cast<ROWCOL>(parallelism), covered));
    EXPECT_EQ(covered.top, 2u);
    EXPECT_EQ(covered.bottom, 4u);
    EXPECT_EQ(Grid()->UpdateValues(), 1);

    BuildWave(6, 3, 0);
    ASSERT_NE(Wave(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 3);
    EXPECT_TRUE(Grid()->IsProbeButton(0, 1));
}

TEST_F(WaveSolderGridTest, EightProbesLeaveTheBoardSideOfTheLastRowsBlank)
{
    BuildWave(8, 3);
    ASSERT_NE(Wave(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 6);
    for (const int r : {5, 6}) {
        EXPECT_FALSE(Grid()->IsProbeButton(static_cast<DWORD>(r), 0)) << r;
        EXPECT_EQ(CellBackground(Grid(), r, 1), kResultGridBlankColour) << r;
    }
    EXPECT_TRUE(Grid()->IsProbeButton(4, 0));
}

TEST_F(WaveSolderGridTest, OvenTypeThreeWithFiveProbesIsNoWaveSolderRun)
{
    BuildWave(5, 3);
    ASSERT_NE(Wave(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 0);
    EXPECT_EQ(Grid()->UpdateValues(), 0);
}

TEST_F(WaveSolderGridTest, WithoutPalletAnExcludedProbeIsMarked)
{
    BuildWave(6, 5, 1, 1);
    ASSERT_NE(Wave(), nullptr);
    EXPECT_TRUE(Wave()->IsNoPallet());
    EXPECT_EQ(Grid()->GetRowCount(), 7);
    EXPECT_EQ(Grid()->GetColCount(), 15);
    // Probe 2 (row 3) is left out: its second button cell reads "-".
    EXPECT_EQ(Text(Grid(), 3, 8), CString("-"));
    EXPECT_TRUE(Grid()->IsProbeButton(2, 8));
    EXPECT_EQ(CellBackground(Grid(), 3, 9), kResultGridBlankColour);
}

TEST_F(WaveSolderGridTest, TheBoardsMarkerProbesAreNamed)
{
    BuildWave(6, 3);
    ASSERT_NE(Wave(), nullptr);
    const int waveButtons = Wave()->FindLine(CAnalysisWaveSolderGrid::kWaveButtons);
    // Markers 3, 4 and 5 of a six-probe board: the first, second and third.
    const struct { int row; const char* label; } cases[] = {{2, "#4 (lead)"}, {3, "#5 (centre)"}, {4, "#6 (trail)"}};
    for (const auto& c : cases)
        EXPECT_EQ(Text(Grid(), c.row, waveButtons).Find(c.label), 0) << c.label;
    EXPECT_EQ(Text(Grid(), 2, 0).Find("(lead)"), -1);   // a board probe is no marker
    // A board laid out for more probes: the second and third markers are
    // the run's probes at indices 7 and 6 (the fixture's humidity probe
    // stands at 6, its added probes #8 and #9 at 7 and 8).
    BuildWave(8, 3);
    run->SetWaveSolderProbeLayout(1, 8);
    Grid()->FillGrid();
    EXPECT_EQ(Text(Grid(), 2, waveButtons).Find("#4 (lead)"), 0);
    EXPECT_EQ(Text(Grid(), 5, waveButtons).Find("#8 (centre)"), 0);
    for (const int row : {3, 4, 6})
        for (const char* marker : {"(lead)", "(centre)", "(trail)"})
            EXPECT_EQ(Text(Grid(), row, waveButtons).Find(marker), -1) << row << marker;
}

TEST_F(WaveSolderGridTest, AMarkedRiseTimeEndsInAStar)
{
    BuildWave(6, 3);
    ASSERT_NE(Wave(), nullptr);
    const int rise = Wave()->FindLine(CAnalysisWaveSolderGrid::kRiseTime);
    ASSERT_GT(rise, 0);
    auto* results = dynamic_cast<CWaveSolderAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    CRiseFallResult* board = results->GetRiseFallResults().GetResult(0, 0);
    ASSERT_NE(board, nullptr);
    board->SetValid(1);
    board->SetRiseFound(1);
    board->SetRiseTime(CMilliseconds(42000));
    const CString time(units.FormatTime(42000).c_str());
    // Found without a marker; marked (from a peak, or partial); a marker
    // without the rise found.
    const struct { int found, fromPeak, partial; bool star; } cases[] = {
        {1, 0, 0, false}, {1, 1, 0, true}, {1, 0, 1, true}, {0, 1, 1, false}};
    for (const auto& c : cases) {
        board->SetRiseFound(c.found);
        board->SetRiseFromPeak(c.fromPeak);
        board->SetPartial(c.partial);
        EXPECT_EQ(Grid()->UpdateValues(), 1);
        EXPECT_EQ(Text(Grid(), 2, rise), c.star ? time + "*" : time) << c.found << c.fromPeak << c.partial;
    }
}

TEST_F(WaveSolderGridTest, TheRunSeparatorIsCoveredGroupByGroup)
{
    BuildWave(6, 3, 1, -1, {6});
    ASSERT_NE(Wave(), nullptr);
    ASSERT_EQ(Wave()->GetSeparators().size(), 1u);
    const auto separator = static_cast<ROWCOL>(Wave()->GetSeparators()[0]);
    EXPECT_EQ(separator, 5u);   // after the base run's three rows
    const int waveButtons = Wave()->FindLine(CAnalysisWaveSolderGrid::kWaveButtons);
    const int lastPreheat = Wave()->FindLine(CAnalysisWaveSolderGrid::kRiseTime);
    const int parallelism = Wave()->FindLine(CAnalysisWaveSolderGrid::kParallelism, 0);
    CGXRange covered;
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(separator, 0, covered));
    EXPECT_EQ(covered.left, 0u);
    EXPECT_EQ(covered.right, static_cast<ROWCOL>(lastPreheat));
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(separator, static_cast<ROWCOL>(waveButtons), covered));
    EXPECT_EQ(covered.top, separator);
    EXPECT_EQ(covered.left, static_cast<ROWCOL>(waveButtons));
    EXPECT_GE(covered.right, static_cast<ROWCOL>(parallelism));
    // The separator line before the wave probes keeps its one cell from top
    // to bottom, through the inserted row.
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(separator, static_cast<ROWCOL>(waveButtons - 1), covered));
    EXPECT_EQ(covered.top, 0u);
    EXPECT_EQ(covered.bottom, Grid()->GetRowCount());
    // The overlay's board probes follow the separator, named as the
    // overlay's.
    EXPECT_TRUE(Grid()->IsProbeButton(separator + 1, 0));
    EXPECT_EQ(Text(Grid(), static_cast<int>(separator) + 1, waveButtons).Find("#4 (lead)"), 0);
}

TEST_F(WaveSolderGridTest, SeveralLoggersWidenTheProbeButtons)
{
    BuildWave(6, 3);
    ASSERT_NE(Wave(), nullptr);
    const auto waveButtons = static_cast<ROWCOL>(Wave()->FindLine(CAnalysisWaveSolderGrid::kWaveButtons));
    const int single = Grid()->GetColWidth(waveButtons);
    BuildWave(6, 3, 1, -1, {6});
    run->m_bMultiLogger = 1;
    run->GetOverlay(0)->m_bMultiLogger = 1;
    Grid()->FillGrid();
    // A member run's probes carry no run suffix: only the logger's room.
    EXPECT_EQ(Grid()->GetColWidth(waveButtons), single + 25);
    EXPECT_EQ(Text(Grid(), 5, static_cast<int>(waveButtons)).Find("run"), -1);

    BuildWave(6, 3, 0, -1, {6});
    const int probeColumn = Grid()->GetColWidth(1);
    run->m_bMultiLogger = 1;
    run->GetOverlay(0)->m_bMultiLogger = 1;
    Grid()->FillGrid();
    for (int c = 1; c <= Grid()->GetColCount(); ++c)
        if (!Wave()->IsSeparator(static_cast<int>(c))) {
            EXPECT_EQ(Grid()->GetColWidth(c), probeColumn + 5) << c;
        }
}

} // namespace analysis_wave_solder_grid_test
