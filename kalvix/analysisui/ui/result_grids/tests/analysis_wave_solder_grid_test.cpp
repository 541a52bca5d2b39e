// The wave solder grid: a pallet run's board probes beside its wave probes
// (a blank board side past the third), the run's parallelism over its wave
// probes, a run that is no wave-solder run left empty, and a probe left out
// of the analysis marked in the layout without pallet.
#include "kalvix/analysisui/ui/result_grids/analysis_wave_solder_grid.h"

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
    void BuildWave(int probes, int ovenType, int orientation = 1, int excluded = -1)
    {
        auto* analysis = new CWaveSolderAnalysis;
        auto* options = new CWaveSolderAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CWaveSolderAnalysisParameters;
        parameters->GetZoneCalculation().SetCalculationType(1);
        parameters->m_nOvenTypeCode = ovenType;
        if (excluded >= 0) {
            parameters->ResetProbeInclusion(8, 1);
            parameters->SetProbeIncluded(excluded, 0);
        }
        auto shape = [&](CVekfile& each) {
            each.SetRunType(2);
            each.GetOven()->SetOvenTypeCode(ovenType);
        };
        MakeRun({});
        const int samples = 240;
        run->GetProbeResult(2)->SetProbeType(2);
        run->GetProbeResult(4)->SetEnabled(1);
        for (int n = 6; n < probes; ++n)
            run->AddProbeResult(MakeTrace(n + 2, samples));
        if (probes < 6)
            for (int n = probes; n < 6; ++n)
                run->GetProbeResult(n)->SetMeasurementType(4);
        recipe->AddAnalysisParameters(parameters);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->AddAnalysis(analysis);
        prototype.reset(analysis);
        ShowWithSet(shape);
        shape(*run);
        ASSERT_NE(Item(), nullptr);
        Item()->CreateGrid(run.get());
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

} // namespace analysis_wave_solder_grid_test
