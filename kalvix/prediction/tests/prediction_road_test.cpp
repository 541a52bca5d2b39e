// The whole road of a prediction: a synthetic artefact run is validated,
// aligned and characterised, the oven is saved and reopened, and the sample
// board's probes are predicted for a recipe and for the same recipe with
// one zone hotter.
#include "kalvix/model/documents/document_files.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace prediction_road_test
{
using namespace oven_fixture;

const std::string kBoard = std::string(KALVIX_TEST_DATA_DIR) + "/idf/sample_board.emn";

TEST(PredictionRoad, ArtefactRunToPredictedBoardProbes)
{
    int code = 0;
    std::unique_ptr<CCharacterizedOven> made(sample_oven::CreateSampleCharacterizedOven(&code));
    ASSERT_TRUE(made) << code;
    EXPECT_TRUE(made->IsAligned());
    EXPECT_EQ(made->GetEntrySampleCount(0), 0);
    EXPECT_EQ(made->GetZone(0)->GetLength().GetMillimeters(), 0);
    // A second alignment changes nothing.
    const int samples = made->GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount();
    EXPECT_TRUE(made->AlignArtefactRuns());
    EXPECT_EQ(made->GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount(), samples);

    model_a::ScratchDir dir;
    const std::string path = dir.File("sample.ovn");
    ASSERT_EQ(SaveOven(made.get(), path.c_str()), 1);
    EXPECT_EQ(IsCharacterizedOvenFile(path.c_str(), 0), 1);
    CCharacterizedOven oven;
    ASSERT_EQ(LoadOven(&oven, path.c_str(), 0, 0), 1);
    ASSERT_TRUE(oven.IsCharacterised());
    ASSERT_TRUE(oven.HasCoefficients());
    ASSERT_TRUE(oven.BuildMetaZones());
    EXPECT_EQ(oven.GetCoefficientSampleCount(), made->GetCoefficientSampleCount());

    auto* board = new CNodedPcb;
    ASSERT_EQ(ImportIdfIntoNodedPcb(board, kBoard.c_str(), 4, 0, 0, 0, 0), 1);
    board->SetOwnership(1, 1);
    // The components on both sides in the node masses.
    board->SetNodeModelEnabled(1);
    ASSERT_TRUE(board->RebuildNodeModel());
    for (int i = 0; i < 3; ++i)
        board->AddProbeMapEntry(CProbeMapEntry());
    ASSERT_TRUE(board->PlaceProbesAutomatically());
    CPredictor predictor;
    predictor.SetOven(&oven);
    predictor.SetOwnsOven(0);
    predictor.SetProduct(board);
    predictor.SetLineSpeed(sample_oven::kLineSpeed);
    std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
    std::unique_ptr<CRecipe> hotter(sample_oven::CreateSampleRecipe(9, 10));
    std::unique_ptr<CVekfile> run(predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr,
                                                            FALSE));
    std::unique_ptr<CVekfile> warmer(predictor.SimulateProfile(hotter.get(), 0, 0, 0, nullptr, FALSE, nullptr,
                                                               nullptr, FALSE));
    ASSERT_TRUE(run && warmer);
    ASSERT_EQ(run->GetProbeCount(), 3);
    for (int p = 0; p < 3; ++p)
    {
        double peak = 0;
        double warmerPeak = 0;
        int index = 0;
        ASSERT_TRUE(CPredictor::FindPeak(run->GetProbeResult(p), &peak, &index));
        ASSERT_TRUE(CPredictor::FindPeak(warmer->GetProbeResult(p), &warmerPeak, &index));
        EXPECT_GT(peak - kKelvin, 150) << p;
        EXPECT_LT(peak - kKelvin, 250) << p;
        EXPECT_GT(warmerPeak, peak + 1) << p;
    }
}

}  // namespace prediction_road_test
