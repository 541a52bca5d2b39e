// What the characterised oven predicts for a recipe, how it stretches runs
// to other line speeds, its compensation from test profiles, and the
// validation and alignment of artefact runs.
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/tests/oven_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace oven_prediction_test
{
using namespace oven_fixture;

constexpr double kV = 1.0 / 64.0;
constexpr int kN = 200;

TEST(OvenPrediction, AirStaysUnderTheFirstHeatedZoneBeforeIt)
{
    auto oven = HandSetOven(100, {400, 400, 400}, {150, 150, 250}, kN, 500, kV);
    oven->SetZoneHeated(1, 0);
    oven->BuildMetaZones();
    const std::vector<double> two(kN, 2.0);
    oven->SetCoefficientValues(CCharacterizedOven::seriesF, two.data(), kN);
    std::unique_ptr<CRecipe> recipe(MakeRecipe({150, 150, 250}, kV));
    std::unique_ptr<CProbeResult> air(oven->PredictAirTemperatures(recipe.get()));
    ASSERT_TRUE(air);
    const int entry = oven->GetEntrySampleCount(0);
    CDegreesC ambient;
    oven->GetAmbientTemperature(&ambient);
    const CMetaZone* first = oven->GetMetaZonePointer(0);
    for (int s = 0; s < kN; ++s)
    {
        const double t = air->GetValue(static_cast<unsigned>(s));
        if (s < entry)
        {
            EXPECT_EQ(t, ambient.GetCelsius()) << s;
        }
        else if (s <= first->GetLastSampleIndex())
        {
            EXPECT_LE(t, 150) << s;
        }
        EXPECT_LE(t, 250) << s;
    }
    EXPECT_GT(air->GetValue(kN - 1), 150);
}

TEST(OvenPrediction, ScalingToLineSpeed)
{
    auto oven = HandSetOven(0, {1000, 1000}, {200, 200}, kN, 500, kV);
    CPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(new COneNodeProduct(200, 200, 0.9, [](double) { return 0.3; }));
    predictor.SetLineSpeed(kV);
    std::unique_ptr<CRecipe> recipe(MakeRecipe({200, 200}, kV));
    std::unique_ptr<CVekfile> run(predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr,
                                                            FALSE));
    ASSERT_TRUE(run);
    run->SetStartTimes(CMilliseconds(1250));
    EXPECT_TRUE(oven->ScaleRunToLineSpeed(run.get(), kV, TRUE));
    EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), kN);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 1250);
    EXPECT_TRUE(oven->ScaleRunToLineSpeed(run.get(), kV / 2, TRUE));
    EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), 2 * kN);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 2500);
    EXPECT_DOUBLE_EQ(run->GetRecipe()->GetLineSpeed().GetSpeed(0), kV / 2);
    EXPECT_FALSE(oven->ScaleRunToLineSpeed(run.get(), 0, TRUE));
    EXPECT_FALSE(oven->ScaleRunToLineSpeed(nullptr, kV, TRUE));
    EXPECT_DOUBLE_EQ(predictor.GetSpeedRatio(run->GetRecipe()), 2.0);
}

TEST(OvenPrediction, CompensationFromTheLastOfFewOrTheMeanOfMany)
{
    auto oven = HandSetOven(0, {1000, 1000}, {200, 200}, kN, 500, kV);
    // Measured profiles: constant traces 10, 20, ... degrees below 200.
    auto profile = [&](double measured) {
        auto run = MakeRun(*oven, MakeRecipe({200, 200}, kV), {std::vector<double>(kN, measured)}, 500);
        run->GetProcessFile()->SetProduct(new COneNodeProduct(200, 200, 0.9, [](double) { return 0.3; }));
        return run;
    };
    const double measured[] = {190, 180, 170, 160, 150};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(oven->AddTestProfile(*profile(measured[i]), i == 3));
    std::unique_ptr<CVekfile> predicted(oven->PredictTestProfileRun(oven->GetTestProfile(0)));
    ASSERT_TRUE(predicted);
    const CProbeResult* compensation = oven->GetCompensationCoefficients();
    ASSERT_TRUE(compensation);
    for (int s : {0, 50, 150})
        EXPECT_NEAR(compensation->GetValue(static_cast<unsigned>(s)),
                    predicted->GetProbeResult(0)->GetValue(static_cast<unsigned>(s)) - kKelvin - 160, 1e-9)
            << s;
    ASSERT_TRUE(oven->AddTestProfile(*profile(measured[4]), TRUE));
    for (int s : {0, 50, 150})
        EXPECT_NEAR(oven->GetCompensationCoefficients()->GetValue(static_cast<unsigned>(s)),
                    predicted->GetProbeResult(0)->GetValue(static_cast<unsigned>(s)) - kKelvin - 170, 1e-9)
            << s;
    // Raw returns the stored run; a prediction overlays the measurement.
    EXPECT_EQ(oven->PredictTestProfile(0, TRUE), oven->GetTestProfile(0));
    std::unique_ptr<CVekfile> overlaid(oven->PredictTestProfile(0, FALSE));
    ASSERT_TRUE(overlaid);
    EXPECT_EQ(overlaid->GetOverlayCount(), 1);
    EXPECT_LT(overlaid->GetProbeResult(0)->GetValue(kN - 1), 300);  // degrees Celsius now
    EXPECT_FALSE(oven->PredictTestProfile(9, TRUE));
    // The compensation is subtracted from predictions unless ignored.
    CPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(new COneNodeProduct(200, 200, 0.9, [](double) { return 0.3; }));
    predictor.SetLineSpeed(kV);
    std::unique_ptr<CRecipe> recipe(MakeRecipe({200, 200}, kV));
    std::unique_ptr<CVekfile> compensated(
        predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr, FALSE));
    ASSERT_TRUE(compensated);
    EXPECT_NEAR(compensated->GetProbeResult(0)->GetValue(100) - kKelvin, 170, 1e-6);
    oven->ClearTestProfiles();
    EXPECT_FALSE(oven->GetCompensationCoefficients());
}

TEST(ArtefactRuns, ValidationAndConsistency)
{
    CCharacterizedOven oven;
    SetZones(oven, 100, {400, 400});
    struct Case
    {
        int probes;
        int samples;
        bool recipe;
        int code;
    };
    for (const Case& c : {Case{3, 19, true, 7}, Case{2, 40, true, 8}, Case{3, 40, false, 5}, Case{3, 40, true, 0}})
    {
        std::vector<std::vector<double>> traces(static_cast<std::size_t>(c.probes),
                                                std::vector<double>(static_cast<std::size_t>(c.samples), 50.0));
        auto run = MakeRun(oven, c.recipe ? MakeRecipe({200, 200}, kV) : nullptr, traces, 500);
        EXPECT_EQ(oven.ValidateArtefactRun(run.get()), c.code == 0) << c.code;
        EXPECT_EQ(oven.GetErrorDetail(), c.code);
    }
    EXPECT_FALSE(oven.ValidateArtefactRun(nullptr));
    EXPECT_EQ(oven.GetErrorDetail(), 5);

    std::vector<double> peaked(100, 50.0);
    peaked[60] = 200;
    const std::vector<std::vector<double>> traces(3, peaked);
    auto first = MakeRun(oven, MakeRecipe({200, 200}, kV), traces, 500);
    EXPECT_TRUE(oven.CheckArtefactRunConsistency(first.get()));
    oven.AddArtefactRun(*first);
    auto close = MakeRun(oven, MakeRecipe({200, 200}, kV * 1.005), traces, 500);
    auto far = MakeRun(oven, MakeRecipe({200, 200}, kV * 1.011), traces, 500);
    EXPECT_TRUE(oven.CheckArtefactRunConsistency(close.get()));
    EXPECT_FALSE(oven.CheckArtefactRunConsistency(far.get()));
    std::vector<double> early(100, 50.0);
    early[10] = 200;
    auto shifted = MakeRun(oven, MakeRecipe({200, 200}, kV), {early, early, early}, 500);
    EXPECT_FALSE(oven.CheckArtefactRunConsistency(shifted.get()));
}

TEST(ArtefactRuns, AlignmentDropsMarkersAndTheEntryAndExitZones)
{
    CCharacterizedOven oven;
    SetZones(oven, 300, {400, 400}, {}, 200);
    std::vector<std::vector<double>> traces(3, std::vector<double>(300, 40.0));
    for (int s = 0; s < 300; ++s)
        traces[2][static_cast<std::size_t>(s)] = 40 + (s < 150 ? s : 300 - s);
    auto run = MakeRun(oven, MakeRecipe({180, 220}, kV), traces, 500);
    run->GetProbeResult(0)->SetEventMarks(5, 250);
    ASSERT_TRUE(oven.AddArtefactRun(*run));
    ASSERT_TRUE(oven.AlignArtefactRuns());
    EXPECT_EQ(oven.GetZone(0)->GetLength().GetMillimeters(), 0);
    EXPECT_EQ(oven.GetZone(3)->GetLength().GetMillimeters(), 0);
    EXPECT_EQ(oven.GetEntrySampleCount(0), 0);
    int a = 0;
    int b = 0;
    EXPECT_FALSE(oven.GetArtefactRun(0)->GetProbeResult(0)->FindEventMarkPair(a, b, 1, 0.0));
    EXPECT_FALSE(oven.GetRecordedArtefactRun(0)->GetProbeResult(0)->FindEventMarkPair(a, b, 1, 0.0));
    EXPECT_TRUE(oven.IsAligned());
    EXPECT_TRUE(oven.CheckArtefactRunConsistency(nullptr));
    const int count = oven.GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount();
    EXPECT_TRUE(oven.AlignArtefactRuns());
    EXPECT_EQ(oven.GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount(), count);
}

}  // namespace oven_prediction_test
