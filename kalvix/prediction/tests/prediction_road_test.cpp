// The whole road of a prediction: a synthetic artefact run is validated,
// aligned and characterised, the oven is saved and reopened, and the sample
// board's probes are predicted for a recipe and for the same recipe with
// one zone hotter.
#include "kalvix/model/curves/tolerance_curve.h"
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

    // The components on both sides in the node masses, three probes placed.
    CNodedPcb* board = ImportSampleBoard(kBoard.c_str(), 3);
    ASSERT_TRUE(board);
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

TEST(PredictionRoad, PredictedRunAndBoardMapOfAResultRecipe)
{
    int code = 0;
    std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleCharacterizedOven(&code));
    ASSERT_TRUE(oven) << code;
    ASSERT_TRUE(oven->BuildMetaZones());
    CNodedPcb* board = ImportSampleBoard(kBoard.c_str(), 3);
    ASSERT_TRUE(board);
    board->GetProbeMapEntry(1)->SetLabel("middle");

    CPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(board);
    predictor.SetLineSpeed(sample_oven::kLineSpeed);
    predictor.AddRecipe(sample_oven::CreateSampleRecipe(), FALSE);
    predictor.AddRecipe(sample_oven::CreateSampleRecipe(9, 10), FALSE);
    // The board tells whether its last prediction made a profile.
    board->SetPredicted(1);
    EXPECT_EQ(predictor.PredictRecipe(2), nullptr);
    EXPECT_EQ(predictor.GetSelectedRecipe(), -1);
    EXPECT_EQ(board->IsPredicted(), 0) << "no such result recipe";

    CVekfile* run = predictor.PredictRecipe(0);
    ASSERT_TRUE(run);
    EXPECT_EQ(predictor.GetSelectedRecipe(), 0);
    EXPECT_EQ(board->IsPredicted(), 1);
    EXPECT_EQ(predictor.GetPredictedRun(), run);
    ASSERT_EQ(run->GetProbeCount(), 3);
    EXPECT_EQ(run->GetProbeResult(1)->GetLabel(), CString("middle"));
    double peak = 0;
    int index = 0;
    ASSERT_TRUE(CPredictor::FindPeak(run->GetProbeResult(0), &peak, &index));
    EXPECT_GT(peak, 150);  // degrees Celsius
    EXPECT_LT(peak, 250);
    const double firstPeak = peak;

    // The board map of the predicted recipe keeps its predicted run; another
    // recipe's board map predicts that recipe first.
    CVekfile* map = predictor.PredictBoardMap(0);
    ASSERT_TRUE(map);
    EXPECT_EQ(predictor.GetPredictedRun(), run);
    int perRow = 0;
    int perColumn = 0;
    int size = 0;
    ASSERT_TRUE(board->GetDisplayBlockInfo(perRow, perColumn, size));
    EXPECT_EQ(map->GetProbeCount(), perRow * perColumn);
    EXPECT_EQ(predictor.GetBoardMapProbe(perColumn - 1, perRow - 1), map->GetProbeResult(perRow * perColumn - 1));
    EXPECT_EQ(predictor.GetBoardMapProbe(perColumn, 0), nullptr);
    ASSERT_TRUE(CPredictor::FindPeak(map->GetProbeResult(0), &peak, &index));
    EXPECT_LT(peak, 300);

    // The map along the conveyor: the leading block row shows the sample
    // asked for; a grid of the wrong size or a sample past the run is refused.
    predictor.SetStartTemperature(CDegreesC(21.5, 1));
    std::vector<std::vector<double>> grid(static_cast<std::size_t>(perRow),
                                          std::vector<double>(static_cast<std::size_t>(perColumn), -1.0));
    const int last = map->GetProbeResult(0)->GetSampleCount() - 1;
    ASSERT_TRUE(predictor.GetBoardTemperaturesAt(last, &grid));
    for (int j = 0; j < perColumn; ++j)
        EXPECT_EQ(grid.back()[static_cast<std::size_t>(j)],
                  map->GetProbeResult((perRow - 1) * perColumn + j)->GetValue(last));
    ASSERT_TRUE(predictor.GetBoardTemperaturesAt(0, &grid));
    EXPECT_EQ(grid[0][0], 21.5);  // the last row has not entered the oven
    EXPECT_FALSE(predictor.GetBoardTemperaturesAt(last + 1, &grid));
    grid.pop_back();
    EXPECT_FALSE(predictor.GetBoardTemperaturesAt(0, &grid));

    // The node table of one time index holds every block's own trace; a time
    // past the run leaves the table as it was, and a block outside the table
    // reads the start temperature.
    C2DArray<CDegreesC> nodes;
    ASSERT_TRUE(predictor.ComputeNodeTemperatures(last, &nodes));
    ASSERT_EQ(nodes.GetRowCount(), perRow);
    ASSERT_EQ(nodes.GetColumnCount(), perColumn);
    EXPECT_EQ(predictor.GetNodeTemperature(perColumn - 1, perRow - 1, &nodes).GetCelsius(),
              map->GetProbeResult(perRow * perColumn - 1)->GetValue(last));
    EXPECT_EQ(predictor.GetNodeTemperature(0, 0, &nodes).GetCelsius(), map->GetProbeResult(0)->GetValue(last));
    EXPECT_FALSE(predictor.ComputeNodeTemperatures(last + 1, &nodes));
    EXPECT_FALSE(predictor.ComputeNodeTemperatures(-1, &nodes));
    EXPECT_EQ(predictor.GetNodeTemperature(0, 0, &nodes).GetCelsius(), map->GetProbeResult(0)->GetValue(last));
    EXPECT_EQ(predictor.GetNodeTemperature(perColumn, 0, &nodes).GetCelsius(), 21.5);
    EXPECT_EQ(predictor.GetNodeTemperature(0, 0, nullptr).GetCelsius(), 21.5);

    // Scored by the zone tolerances of an ideal profile that is recipe 0's
    // own average-mass probe, recipe 0 meets every band and the hotter
    // recipe 1 scores less.
    int lightest = -1;
    int average = -1;
    int heaviest = -1;
    ASSERT_TRUE(predictor.GetRepresentativeProbes(&lightest, &average, &heaviest));
    std::unique_ptr<CVekfile> representative(
        predictor.PredictRepresentativeProfile(predictor.GetRecipe(0), lightest, average, heaviest));
    ASSERT_TRUE(representative);
    ASSERT_EQ(representative->GetProbeCount(), 3);
    representative->ConvertProbeDataKelvinToCelsius();
    auto* ideal = new CToleranceCurve;
    for (int position = 0; position < 5; ++position)
        ideal->SetTrace(new CProbeResult(*representative->GetProbeResult(1)), position);
    predictor.SetIdealProfile(ideal);
    ASSERT_TRUE(predictor.CreateDefaultTolerances());
    predictor.ScoreRecipesByTolerance({predictor.GetRecipe(0), predictor.GetRecipe(1)});
    EXPECT_NEAR(predictor.GetRecipe(0)->GetPredictionRating(), 100, 1e-9);
    EXPECT_LT(predictor.GetRecipe(1)->GetPredictionRating(), 99);

    ASSERT_TRUE(predictor.PredictBoardMap(1));
    EXPECT_EQ(predictor.GetSelectedRecipe(), 1);
    ASSERT_TRUE(predictor.GetPredictedRun());
    double warmer = 0;
    ASSERT_TRUE(CPredictor::FindPeak(predictor.GetPredictedRun()->GetProbeResult(0), &warmer, &index));
    EXPECT_GT(warmer, firstPeak + 1);
    EXPECT_TRUE(CPredictor::IsSameRecipeSettings(predictor.GetPredictedRun()->GetProcessFile()->GetRecipe(),
                                                 predictor.GetRecipe(1)));
}

TEST(PredictionRoad, BoardMapRowsFollowTheLeadingRow)
{
    // Ten block rows of ten samples each: with the leading row at sample 95
    // the last row shows sample 5; at 50 the last four rows have not entered.
    struct Case
    {
        int a;
        int row;
        int rest;
        int sample;
    };
    const Case cases[] = {{95, 9, 0, 95}, {95, 0, 0, 5}, {50, 4, 0, 0}, {50, 3, 0, -10},
                          {95, 9, 3, 95}, {95, 8, 3, 92}, {95, 0, 3, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(CPredictor::GetBoardMapRowSample(c.a, c.row, 10, 10, c.rest), c.sample)
            << c.a << " row " << c.row << " rest " << c.rest;
}

// The ideal profile drawn over a prediction runs at the prediction's speed:
// a copy resampled from the oven's speed, its leading flat stretch taken
// off; its time above liquidus is the one at that speed.
TEST(PredictionRoad, TheIdealProfileIsScaledToThePredictionsSpeed)
{
    CPredictor predictor;
    predictor.SetOven(HandSetOven(100, {400, 400, 400, 400}, {150, 200, 230, 250}, 200, 1000, 0.01).release());
    predictor.SetLiquidusTemperature(CDegreesC(183, 1));
    predictor.SetTargetTimeAboveLiquidus(CMilliseconds(61000));
    EXPECT_EQ(predictor.BuildScaledIdealProfile(), nullptr) << "no ideal profile";
    EXPECT_EQ(predictor.GetIdealTimeAboveLiquidus().GetMilliseconds(), 61000) << "the target without one";
    // As long as the oven (entry and zones: 170 s at its speed): 20 s at
    // 25 degC, then 2 degC a second up to 203 degC and down again.
    std::vector<double> values(20, 25.0);
    for (int i = 0; i < 90; ++i)
        values.push_back(25.0 + 2.0 * i);
    for (int i = 0; i < 60; ++i)
        values.push_back(201.0 - 2.0 * i);
    auto* ideal = new CToleranceCurve;
    for (int position = 0; position < 5; ++position)
        ideal->SetTrace(Series(values, 1000).release(), position);
    predictor.SetIdealProfile(ideal);

    const struct
    {
        double speed;
        double stretch;  // the prediction's time over the oven's
    } cases[] = {{0.01, 1.0}, {0.005, 2.0}};
    long long atOvenSpeed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        predictor.SetLineSpeed(c.speed);
        CToleranceCurve* scaled = predictor.BuildScaledIdealProfile();
        ASSERT_NE(scaled, nullptr);
        EXPECT_NE(scaled, predictor.GetIdealProfile());
        EXPECT_EQ(predictor.GetScaledIdealProfile(), scaled);
        EXPECT_EQ(predictor.GetIdealProfile()->GetIdealTrace()->GetSampleCount(), 170) << "the ideal itself stays";
        const CProbeResult* trace = scaled->GetIdealTrace();
        ASSERT_NE(trace, nullptr);
        ASSERT_GT(trace->GetSampleCount(), 2);
        EXPECT_NE(trace->GetValue(0), trace->GetValue(1)) << "the flat start is taken off";
        EXPECT_GT(trace->GetStartTime().GetMilliseconds(), 0) << "the samples left keep their times";
        const long long tal = predictor.GetIdealTimeAboveLiquidus().GetMilliseconds();
        if (c.stretch == 1.0)
            atOvenSpeed = tal;
        EXPECT_NEAR(static_cast<double>(tal), atOvenSpeed * c.stretch, 2500.0);
    }
    // Above 183 degC: 185 to 203 degC up and 201 to 185 down, 2 degC a second.
    EXPECT_NEAR(static_cast<double>(atOvenSpeed), 20000.0, 1500.0);
}

}  // namespace prediction_road_test
