// The easy prediction from a measured run: the unchanged recipe gives the
// measurement back, another line speed stretches the traces, samples before
// a probe enters the oven stay, and a zone change steps the air in the
// middle of the zone before it. The easy-recipe search built on it: line
// speeds, styles, zone steps and bounds, pruning, the source run's sampling,
// the steps a search mask leaves, and a whole search.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/prediction/predictor/prediction_worker.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/tests/oven_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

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

TEST(EasyPrediction, AProbeOfTwoSegmentsKeepsItsOvenEntryAndItsSwitch)
{
    // Probe 1 was logged in two stretches at the same interval and was
    // switched off: put on one segment for the prediction, it still enters
    // the oven 10 samples late and stays off.
    auto measured = MeasuredRun();
    CProbeResult* split = measured->GetProbeResult(1);
    CSampleInterval second = *split->GetSampleIntervalSegment(0);
    second.SetFirstSampleIndex(100);
    second.SetStartTime(split->GetSampleIntervalSegment(0)->GetStartTime() + CMilliseconds(100 * kDt));
    split->AddSampleInterval(second);
    split->SetEnabled(0);
    ASSERT_EQ(split->GetSampleIntervalCount(), 2);

    CPredictor predictor;
    std::unique_ptr<CVekfile> base(predictor.PredictFromSourceRun(measured.get(), measured->GetRecipe(), FALSE));
    ASSERT_TRUE(base);
    std::unique_ptr<CRecipe> hotter(MakeRecipe({170, 200, 220, 260, 270}, kSpeed));
    std::unique_ptr<CVekfile> warm(predictor.PredictFromSourceRun(nullptr, hotter.get(), FALSE));
    ASSERT_TRUE(warm);
    EXPECT_FALSE(warm->GetProbeResult(1)->IsEnabled());
    EXPECT_TRUE(warm->GetProbeResult(0)->IsEnabled());
    const std::vector<double> before = Values(measured.get(), 1);
    const std::vector<double> after = Values(warm.get(), 1);
    ASSERT_EQ(after.size(), before.size());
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
    predictor.AddRecipe(MakeRecipe({150, 180, 200, 240, 250}, kSpeed), FALSE);
    predictor.AddRecipe(MakeRecipe({170, 200, 220, 260, 270}, kSpeed), FALSE);
    EXPECT_EQ(predictor.PredictEasyRecipe(1), nullptr);  // mode 0
    predictor.SetSearchMode(2);
    EXPECT_EQ(predictor.PredictEasyRecipe(5), nullptr);
    // The easy prediction of recipe 1 replaces the list by its single
    // result recipe, which is the one scored (recipe 1 itself is gone).
    std::unique_ptr<CRecipe> chosen(predictor.GetRecipe(1)->Clone());
    CVekfile* run = predictor.PredictEasyRecipe(1);
    ASSERT_TRUE(run);
    EXPECT_TRUE(CPredictor::IsSameRecipeSettings(predictor.GetRecipe(0), chosen.get()));
    EXPECT_EQ(predictor.GetPredictedRun(), run);
    EXPECT_EQ(run->GetRunType(), 3);
    EXPECT_EQ(run->GetOverlayCount(), 1);  // the measurement beside it
    ASSERT_EQ(predictor.GetRecipeCount(), 1);
    EXPECT_EQ(predictor.GetSelectedRecipe(), 0);
    EXPECT_TRUE(dynamic_cast<CReflowRecipe*>(predictor.GetRecipe(0)));
    EXPECT_GT(predictor.GetRecipe(0)->GetPredictionRating(), 0);
}

TEST(EasyPrediction, TheSourceRunKeepsOnlyWhatTheOvenDid)
{
    auto measured = MeasuredRun();
    CRecipe* recipe = measured->GetRecipe();
    recipe->SetUserRecipe(1);
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->AddAlarmParameters(new CAlarmParameters);
    recipe->AddAnalysisParameters(levels);
    measured->AddSavedZoom(CZoom(CMilliseconds(0), CMilliseconds(60000), 0, 300));
    CMemo memo;
    memo.SetText("door opened");
    measured->AddMemo(memo);
    measured->AddSlopeMarker(CSlopeMarker());
    CAlarm mine;
    mine.SetSource(0);
    CAlarm logged;
    logged.SetSource(1);
    measured->AddAlarm(mine);
    measured->AddAlarm(logged);
    measured->SetNotes("line 3, night shift");
    measured->GetProcessFile()->SetProcessName("Lead-free 4");
    // Probe 0 recorded 5 s before the run's time 0.
    CProbeResult* early = measured->GetProbeResult(0);
    for (int k = 0; k < early->GetSampleIntervalCount(); ++k)
        early->GetSampleIntervalSegment(k)->SetStartTime(CMilliseconds(-5000));
    CMilliseconds lateStart;
    ASSERT_TRUE(measured->GetProbeResult(1)->GetSampleTime(0, lateStart));

    CPredictor predictor;
    predictor.SetSearchMode(3);
    predictor.SetSourceRun(measured.get());
    const CVekfile* source = predictor.GetSourceRun();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetSavedZoomCount(), 0);
    EXPECT_EQ(source->GetMemoCount(), 0);
    EXPECT_EQ(source->GetSlopeMarkerCount(), 0);
    ASSERT_EQ(source->GetAlarmCount(), 1);
    EXPECT_EQ(source->GetAlarm(0)->GetSource(), 1);
    EXPECT_TRUE(source->GetNotes().IsEmpty());
    EXPECT_TRUE(source->GetProcessFile()->GetProcessName().IsEmpty());
    CMilliseconds first;
    ASSERT_TRUE(source->GetProbeResult(0)->GetSampleTime(0, first));
    EXPECT_EQ(first.GetMilliseconds(), 0);
    ASSERT_TRUE(source->GetProbeResult(1)->GetSampleTime(0, first));
    EXPECT_EQ(first.GetMilliseconds(), lateStart.GetMilliseconds() + 5000);  // both moved alike
    // The base recipe is taken before the rules are cleared; neither keeps
    // the user mark.
    ASSERT_TRUE(predictor.GetBaseRecipe());
    EXPECT_EQ(predictor.GetBaseRecipe()->IsUserRecipe(), 0);
    EXPECT_EQ(source->GetRecipe()->IsUserRecipe(), 0);
    const int last = predictor.GetBaseRecipe()->GetAnalysisParametersCount() - 1;
    EXPECT_TRUE(predictor.GetBaseRecipe()->GetAnalysisParameters(last)->HasAlarms());
    EXPECT_FALSE(source->GetRecipe()->GetAnalysisParameters(last)->HasAlarms());
    // The measured run itself is untouched.
    EXPECT_EQ(measured->GetMemoCount(), 1);
    EXPECT_EQ(recipe->IsUserRecipe(), 1);
}

// The window of a search run in the calling thread: the messages in order.
class CListWindow : public CPredictionWindow
{
public:
    std::vector<std::pair<int, int>> messages;
    void SendPredictionMessage(int message, int wParam) override { messages.emplace_back(message, wParam); }
    void PostPredictionMessage(int message, int wParam) override { messages.emplace_back(message, wParam); }
};

CRecipePredictionProcessLimits* Limits(bool speedRange)
{
    auto* limits = new CRecipePredictionProcessLimits;
    limits->m_liquidusTemperature = CDegreesC(200, 1);
    limits->m_minimumPeakTemperature = CDegreesC(215, 1);
    limits->m_maximumPeakTemperature = CDegreesC(235, 1);
    limits->m_minimumTimeAboveLiquidus = CMilliseconds(40000);
    limits->m_maximumTimeAboveLiquidus = CMilliseconds(90000);
    limits->m_useConveyorSpeedRange = speedRange ? 1 : 0;
    limits->m_conveyorSpeed = kSpeed;
    limits->m_minimumConveyorSpeed = 0.01;
    limits->m_maximumConveyorSpeed = 0.02;
    return limits;
}

TEST(EasyRecipeSearch, LineSpeedsAndStyles)
{
    CPredictor predictor;
    EXPECT_EQ(predictor.GetCandidateLineSpeedCount(), 1);
    int style = 0;
    EXPECT_FALSE(predictor.GetNextStyle(style));  // no limits
    predictor.SetProcessLimits(Limits(true));
    ASSERT_EQ(predictor.GetCandidateLineSpeedCount(), 5);
    const double speeds[] = {0.01, 0.0125, 0.015, 0.0175, 0.02};
    for (int b = 0; b < 5; ++b)
    {
        EXPECT_NEAR(predictor.GetCandidateLineSpeed(b), speeds[b], 1e-12) << b;
        EXPECT_EQ(predictor.FindLineSpeedIndex(speeds[b]), b);
    }
    EXPECT_EQ(predictor.FindLineSpeedIndex(0.011), -1);
    // Inner speeds in whole display units: 0.01 to 0.0211 mm/ms steps of
    // 0.002775 give 76.65 cm/min, shown as 77.
    predictor.GetProcessLimits()->m_maximumConveyorSpeed = 0.0211;
    EXPECT_NEAR(predictor.GetCandidateLineSpeed(1), 770.0 / 60000, 1e-12);
    predictor.GetProcessLimits()->m_useConveyorSpeedRange = 0;
    EXPECT_EQ(predictor.GetCandidateLineSpeedCount(), 1);
    EXPECT_EQ(predictor.GetCandidateLineSpeed(0), kSpeed);

    std::vector<int> styles = {0};
    for (style = 0; predictor.GetNextStyle(style);)
        styles.push_back(style);
    EXPECT_EQ(styles, (std::vector<int>{0, 1, 2, 3, 4}));
    predictor.GetProcessLimits()->m_useTargetPeakTemperature = 1;
    predictor.GetProcessLimits()->m_useTargetTimeAboveLiquidus = 1;
    style = 0;
    EXPECT_FALSE(predictor.GetNextStyle(style));
    EXPECT_EQ(style, 0);
}

TEST(EasyRecipeSearch, ZoneStepsAndBounds)
{
    CPredictor predictor;
    std::unique_ptr<CRecipe> recipe(MakeRecipe({300, 295, 290, 125}, kSpeed));
    const double up = 300;
    const double down = 120;
    struct Case
    {
        int zone;
        double delta;
        const double* bound;
        BOOL result;
        double after;
    };
    const Case cases[] = {
        {1, 5, &up, FALSE, 300},    // at the bound: never raised
        {2, 5, &up, FALSE, 300},    // lands on the bound: stored, not evaluated
        {3, 5, &up, TRUE, 295},     // below it
        {4, -5, &down, FALSE, 120}, // lowered onto the lower bound: stored
        {4, -5, &down, FALSE, 120}, // at it: never lowered
        {4, 5, nullptr, TRUE, 125}, // no bound
        {9, 5, &up, FALSE, 0},      // no such zone
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(predictor.ChangeZoneTemperature(recipe.get(), c.zone, c.delta, c.bound), c.result);
        if (c.zone < 9)
        {
            EXPECT_EQ(CPredictor::GetMeanSetTemperature(&recipe->GetOvenSettings(), c.zone), c.after);
        }
    }

    // Steps: a resolution of 0 or less takes the default 5.
    double steps[3];
    double bounds[3];
    predictor.MakeSteps(1, 3, true, steps, bounds);
    EXPECT_EQ(steps[0], 5);
    EXPECT_EQ(bounds[0], 300);
    EXPECT_EQ(steps[2], -5);
    EXPECT_EQ(bounds[2], 120);
    predictor.SetAdjustmentResolution(0);
    predictor.MakeSteps(0, 3, false, steps, bounds);
    EXPECT_EQ(steps[1], -5);
    predictor.SetAdjustmentResolution(-3);
    EXPECT_EQ(predictor.GetAdjustmentStep(), 5);
    predictor.SetAdjustmentResolution(10);
    predictor.MakeSteps(2, 3, true, steps, bounds);
    EXPECT_EQ(steps[2], 10);
}

TEST(EasyRecipeSearch, FlaggedRecipesAndWeakOnes)
{
    std::vector<CRecipe*> list;
    const double scores[] = {100, 90, 10, 5, 60, 40};
    for (double score : scores)
    {
        list.push_back(MakeRecipe({200}, kSpeed));
        list.back()->SetPredictionRating(score);
    }
    list[1]->SetPredictionZoneFlag(1, 1);
    list[4]->SetPredictionZoneFlag(1, 1);
    list[4]->SetPredictionZoneFlag(2, 1);
    EXPECT_EQ(CPredictor::FindNextFlaggedRecipe(list, -1, 5, 2), 1);
    EXPECT_EQ(CPredictor::FindNextFlaggedRecipe(list, 1, 5, 2), 4);
    EXPECT_EQ(CPredictor::FindNextFlaggedRecipe(list, 1, 3, 2), -1);
    EXPECT_EQ(CPredictor::FindNextFlaggedRecipe(list, -1, 9, 6), 4);
    // The first three stay whatever their score; later ones under half the
    // best go.
    CPredictor::DropWeakRecipes(list);
    std::vector<double> left;
    for (const CRecipe* r : list)
        left.push_back(r->GetPredictionRating());
    EXPECT_EQ(left, (std::vector<double>{100, 90, 10, 60}));
    CPredictor::DeleteRecipeList(list);
}

TEST(EasyRecipeSearch, MaskedSearchResamplesSlowRunsAndReportsItsSteps)
{
    struct Case
    {
        long long interval;
        long long after;
    };
    for (const Case& c : {Case{1000, 500}, Case{250, 250}})
    {
        SCOPED_TRACE(c.interval);
        auto measured = MeasuredRun();
        if (c.interval != kDt)
            for (int p = 0; p < measured->GetProbeCount(); ++p)
                measured->GetProbeResult(p)->ResampleAtInterval(CMilliseconds(c.interval), 1);
        // Probe 1, switched off, enters the oven 10 s late: resampled, it
        // keeps its first readings, its entry and its switch.
        measured->GetProbeResult(1)->SetEnabled(0);
        const double firstReading = measured->GetProbeResult(1)->GetValue(0);
        CPredictor predictor;
        CListWindow window;
        predictor.SetNotifyWindow(&window);
        predictor.SetProcessLimits(Limits(false));
        predictor.SetSourceRun(measured.get());
        predictor.SetSearchMask(7);
        ASSERT_TRUE(predictor.SearchEasyRecipes());
        EXPECT_EQ(predictor.GetSourceRun()->GetProbeResult(0)->GetSegmentInterval(0).GetMilliseconds(), c.after);
        const CProbeResult* late = predictor.GetSourceRun()->GetProbeResult(1);
        EXPECT_FALSE(late->IsEnabled());
        if (c.after != c.interval)
        {
            EXPECT_EQ(late->GetStartTime().GetMilliseconds(), 10 * kDt);
            EXPECT_DOUBLE_EQ(late->GetValue(0), firstReading);
            EXPECT_DOUBLE_EQ(late->GetValue(2), measured->GetProbeResult(1)->GetValue(1));
        }
        const std::vector<std::pair<int, int>> expected = {{PredictionStatus, 1}, {PredictionStatus, 2},
                                                           {PredictionStatus, 3}, {PredictionStatus, 4},
                                                           {PredictionStatus, 5}, {PredictionStatus, 5},
                                                           {PredictionStatus, 6}, {PredictionComplete, 0}};
        EXPECT_EQ(window.messages, expected);
        EXPECT_EQ(predictor.GetRecipeCount(), 0);
    }
}

TEST(EasyRecipeSearch, WholeSearchRanksItsRecipes)
{
    // With a target time above liquidus the peak step also works the zones
    // set above the liquidus and the maximum peak.
    for (int talTarget : {0, 1})
    {
        SCOPED_TRACE(talTarget);
        auto measured = MeasuredRun();
        CPredictor predictor;
        CListWindow window;
        predictor.SetNotifyWindow(&window);
        predictor.SetProcessLimits(Limits(false));
        predictor.GetProcessLimits()->m_useTargetTimeAboveLiquidus = talTarget;
        predictor.SetSourceRun(measured.get());
        ASSERT_TRUE(predictor.SearchEasyRecipes());
        const int n = predictor.GetRecipeCount();
        ASSERT_GE(n, 3);
        EXPECT_LE(n, 50);
        for (int i = 1; i < n; ++i)
            EXPECT_GE(predictor.GetRecipe(i - 1)->GetPredictionRating(),
                      predictor.GetRecipe(i)->GetPredictionRating());
        for (int i = 3; i < n; ++i)
            EXPECT_GE(predictor.GetRecipe(i)->GetPredictionRating(),
                      predictor.GetRecipe(0)->GetPredictionRating() / 2);
        EXPECT_EQ(window.messages.back().first, PredictionComplete);
    }
    // Without a usable source run the search completes with nothing.
    CPredictor empty;
    EXPECT_TRUE(empty.SearchEasyRecipes());
    EXPECT_EQ(empty.GetRecipeCount(), 0);
}

}  // namespace easy_prediction_test
