// The easy prediction from a measured run: the unchanged recipe gives the
// measurement back, another line speed stretches the traces, samples before
// a probe enters the oven stay, and a zone change steps the air in the
// middle of the zone before it.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/tests/oven_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace easy_prediction_test
{
using namespace oven_fixture;

constexpr long long kDt = 1000;  // ms
constexpr double kSpeed = 0.01;  // mm/ms: a 500 mm zone is 50 samples
constexpr int kSamples = 300;

// A measured run through five inner zones of 500 mm (no entry length): two
// probes rising towards the zone temperatures, in tenths of a degree;
// probe 1 enters the oven 10 samples late.
std::unique_ptr<CVekfile> MeasuredRun()
{
    COven oven;
    SetZones(oven, 0, {500, 500, 500, 500, 500});
    std::vector<std::vector<double>> traces(2, std::vector<double>(kSamples));
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kSamples; ++i)
            traces[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)] =
                std::round((25 + 200 * (1 - std::exp(-i / (80.0 + 20 * p)))) * 10) / 10;
    auto run = MakeRun(oven, MakeRecipe({150, 180, 200, 240, 250}, kSpeed), traces, kDt);
    auto* product = new CProduct;
    product->SetProbeCount(2, 1);
    run->GetProcessFile()->SetProduct(product);
    run->GetProcessFile()->SetOwnsProduct(1);
    run->GetProbeResult(1)->SetStartTime(CMilliseconds(10 * kDt));
    return run;
}

std::vector<double> Values(const CVekfile* run, int probe)
{
    const CMeasurements* m = run->GetProbeResult(probe)->GetMeasurements();
    std::vector<double> values;
    for (int i = 0; i < m->GetCount(); ++i)
        values.push_back(m->GetValue(i));
    return values;
}

TEST(EasyPrediction, SpeedTimeFactor)
{
    struct Case
    {
        double fresh;
        double old;
        double ratio;
        double factor;
    };
    for (const Case& c : {Case{0.005, 0.01, 2, 1.5}, Case{0.02, 0.01, 0.5, 0.75}, Case{0.01, 0.01, 1, 1},
                          Case{0, 0.01, 1, 1}, Case{0.01, -1, 1, 1}})
    {
        double ratio = 0;
        EXPECT_DOUBLE_EQ(CPredictor::GetSpeedTimeFactor(c.fresh, c.old, &ratio), c.factor) << c.fresh;
        EXPECT_DOUBLE_EQ(ratio, c.ratio) << c.fresh;
    }
}

TEST(EasyPrediction, UnchangedRecipeGivesTheMeasurement)
{
    auto measured = MeasuredRun();
    CPredictor predictor;
    EXPECT_EQ(predictor.PredictFromSourceRun(nullptr, measured->GetRecipe(), FALSE), nullptr);  // no source
    std::unique_ptr<CVekfile> first(predictor.PredictFromSourceRun(measured.get(), measured->GetRecipe(), FALSE));
    ASSERT_TRUE(first);
    EXPECT_EQ(predictor.GetSearchMode(), 3);
    EXPECT_EQ(first->GetRunType(), 8);
    EXPECT_EQ(first->GetSourceType(), 1);
    ASSERT_EQ(predictor.GetProbeFactors().size(), 2u);
    EXPECT_TRUE(predictor.GetBaseRecipe());
    // The same settings once more: the factors stay, the measurement comes back.
    std::unique_ptr<CRecipe> same(measured->GetRecipe()->Clone());
    std::unique_ptr<CVekfile> second(predictor.PredictFromSourceRun(nullptr, same.get(), FALSE));
    ASSERT_TRUE(second);
    EXPECT_EQ(predictor.GetProbeFactors().size(), 2u);
    for (int p = 0; p < 2; ++p)
    {
        EXPECT_EQ(Values(first.get(), p), Values(measured.get(), p)) << p;
        EXPECT_EQ(Values(second.get(), p), Values(measured.get(), p)) << p;
    }
    EXPECT_TRUE(dynamic_cast<CReflowRecipe*>(second->GetRecipe()));
}

TEST(EasyPrediction, HalfSpeedStretchesAndHotterZonesWarm)
{
    auto measured = MeasuredRun();
    CPredictor predictor;
    std::unique_ptr<CVekfile> base(predictor.PredictFromSourceRun(measured.get(), measured->GetRecipe(), FALSE));
    ASSERT_TRUE(base);
    std::unique_ptr<CRecipe> slow(MakeRecipe({150, 180, 200, 240, 250}, kSpeed / 2));
    std::unique_ptr<CVekfile> stretched(predictor.PredictFromSourceRun(nullptr, slow.get(), FALSE));
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->GetProbeResult(0)->GetSampleCount(), 2 * kSamples);
    EXPECT_EQ(stretched->GetProbeResult(1)->GetStartTime().GetMilliseconds(), 20 * kDt);

    // Hotter zones warm the board: a higher peak at the same speed.
    std::unique_ptr<CRecipe> hotter(MakeRecipe({170, 200, 220, 260, 270}, kSpeed));
    std::unique_ptr<CVekfile> warm(predictor.PredictFromSourceRun(nullptr, hotter.get(), FALSE));
    ASSERT_TRUE(warm);
    double peak = 0;
    double warmPeak = 0;
    int index = 0;
    ASSERT_TRUE(CPredictor::FindPeak(measured->GetProbeResult(0), &peak, &index));
    ASSERT_TRUE(CPredictor::FindPeak(warm->GetProbeResult(0), &warmPeak, &index));
    EXPECT_GT(warmPeak, peak + 5);
    // Probe 1 enters 10 samples late: those samples are the measurement's
    // (with the probe's factor from the unchanged recipe, as every sample).
    const std::vector<double> before = Values(measured.get(), 1);
    const std::vector<double> after = Values(warm.get(), 1);
    const double factor = predictor.GetProbeFactors()[1];
    for (int j = 0; j < 10; ++j)
        EXPECT_NEAR(after[static_cast<std::size_t>(j)], before[static_cast<std::size_t>(j)] * factor, 0.051) << j;
    EXPECT_GT(std::fabs(after[20] - before[20] * factor), 0.1);
}

TEST(EasyPrediction, ZoneChangesStepInTheMiddleOfTheZoneBefore)
{
    auto measured = MeasuredRun();
    // Zone 3 (samples 101..150) hotter by 20 or by 40, the same way as the
    // base recipe rises there: the two predictions part only after the
    // middle of zone 2 (sample 75); going the other way, the change is
    // ramped over zone 2 (from sample 60) and smoothed from 20 samples
    // before, so they part before its middle.
    struct Case
    {
        const char* name;
        double zone3;
        double otherZone3;
        int from;
        int to;
    };
    for (const Case& c : {Case{"same way", 220, 240, 76, 79}, Case{"opposite way", 170, 160, 40, 74}})
    {
        SCOPED_TRACE(c.name);
        CPredictor predictor;
        std::unique_ptr<CVekfile> base(predictor.PredictFromSourceRun(measured.get(), measured->GetRecipe(), FALSE));
        std::unique_ptr<CRecipe> a(MakeRecipe({150, 190, c.zone3, 240, 250}, kSpeed));
        std::unique_ptr<CRecipe> b(MakeRecipe({150, 190, c.otherZone3, 240, 250}, kSpeed));
        std::unique_ptr<CVekfile> ra(predictor.PredictFromSourceRun(nullptr, a.get(), FALSE));
        std::unique_ptr<CVekfile> rb(predictor.PredictFromSourceRun(nullptr, b.get(), FALSE));
        ASSERT_TRUE(ra && rb);
        const std::vector<double> va = Values(ra.get(), 0);
        const std::vector<double> vb = Values(rb.get(), 0);
        int firstDifference = -1;
        for (std::size_t j = 0; j < va.size() && firstDifference < 0; ++j)
            if (va[j] != vb[j])
                firstDifference = static_cast<int>(j);
        EXPECT_GE(firstDifference, c.from);
        EXPECT_LE(firstDifference, c.to);
    }
}

TEST(EasyPrediction, EasyModeKeepsTheRunAndScoresTheRecipe)
{
    auto measured = MeasuredRun();
    CPredictor predictor;
    predictor.SetProcessLimits(new CRecipePredictionProcessLimits);
    predictor.SetSourceRun(measured.get());
    ASSERT_TRUE(predictor.GetSourceRun());
    predictor.SetSourceRun(MeasuredRun().get());  // ignored while one is set
    predictor.AddRecipe(MakeRecipe({170, 200, 220, 260, 270}, kSpeed), FALSE);
    predictor.AddRecipe(MakeRecipe({150, 180, 200, 240, 250}, kSpeed), FALSE);
    EXPECT_EQ(predictor.PredictEasyRecipe(1), nullptr);  // mode 0
    predictor.SetSearchMode(2);
    EXPECT_EQ(predictor.PredictEasyRecipe(5), nullptr);
    CVekfile* run = predictor.PredictEasyRecipe(0);
    ASSERT_TRUE(run);
    EXPECT_EQ(predictor.GetPredictedRun(), run);
    EXPECT_EQ(run->GetRunType(), 3);
    EXPECT_EQ(run->GetOverlayCount(), 1);  // the measurement beside it
    ASSERT_EQ(predictor.GetRecipeCount(), 1);
    EXPECT_EQ(predictor.GetSelectedRecipe(), 0);
    EXPECT_TRUE(dynamic_cast<CReflowRecipe*>(predictor.GetRecipe(0)));
    EXPECT_GT(predictor.GetRecipe(0)->GetPredictionRating(), 0);
}

}  // namespace easy_prediction_test
