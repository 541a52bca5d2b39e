// Bake chart results: the levels of the calculation parameters, the time
// above each level per probe (through the inner time-at analysis), the mean
// curve across the probes, and the means across runs shown together.
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "platform/afx/exceptions.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/foundation/time_measurement_pair.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace bake_chart_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

struct BakeChart
{
    CBakeChartAnalysis analysis;
    CBakeChartAnalysisParameters* parameters = new CBakeChartAnalysisParameters;
    CBakeChartAnalysisDisplayOptions* options = new CBakeChartAnalysisDisplayOptions;

    // Set-point levels, or none for the parameters' default range.
    BakeChart(CVekfile* run, const std::vector<double>& setPoints, unsigned flags = 3, int sortBy = 1)
    {
        if (!setPoints.empty()) {
            CBakeChartCalculationParameters& calculation = parameters->GetCalculationParameters();
            calculation.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
            calculation.RemoveAllSetPoints();
            for (double t : setPoints)
                calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
        }
        options->SetSortBy(sortBy);
        analysis.SetParameters(parameters);
        analysis.SetDisplayOptions(options);
        analysis.SetFlags(flags);
        analysis.SetVekfile(run);
    }

    CBakeChartAnalysisResults* Results() { return dynamic_cast<CBakeChartAnalysisResults*>(analysis.GetResults()); }
    long long Time(int row, int level) { return Results()->GetResult(row, 0)->GetTime(level).GetMilliseconds(); }
};

// Adds the overlay to the run with its own calculated copy of the
// template's bake chart; 1 when done.
int AddCalculatedOverlay(TestRun& run, CVekfile* overlay, BakeChart& overlayTemplate)
{
    if (run->AddOverlay(overlay) != 0)
        return 0;
    CResultsSet set;
    set.AddAnalysis(&overlayTemplate.analysis);
    overlay->AddResultsSet(set);
    overlay->GetResultsSet(0)->SetVekfile(overlay);
    return overlay->GetResultsSet(0)->CalculateAll();
}

} // namespace

TEST(BakeChartResults, LevelsComeFromTheRangeOrTheSetPoints)
{
    struct Case
    {
        const char* label;
        int type;
        double minimum, maximum, step;
        std::vector<double> setPoints;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"40 to 42 in steps of 5", 0, 40, 42, 5, {}, {40}},
        {"a step of 0 counts as 1", 0, 40, 43, 0, {}, {40, 41, 42, 43}},
        {"a negative step runs upwards by its size", 0, 40, 55, -5, {}, {40, 45, 50, 55}},
        {"a maximum below the minimum gives no level", 0, 40, 30, 5, {}, {}},
        {"set points in list order", 1, 0, 0, 0, {100, 40}, {100, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestRun run;
        run.Add(Trace(1, {100, 100}));
        BakeChart chart(run.get(), {}, 1);
        CBakeChartCalculationParameters& calculation = chart.parameters->GetCalculationParameters();
        calculation.SetCalculationType(c.type);
        calculation.SetMinimumTemperature(CDegreesC(c.minimum, kUnitCelsius));
        calculation.SetMaximumTemperature(CDegreesC(c.maximum, kUnitCelsius));
        calculation.SetTemperatureStep(CDegreesC(c.step, kUnitCelsius));
        calculation.RemoveAllSetPoints();
        for (double t : c.setPoints)
            calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
        ASSERT_EQ(chart.analysis.Calculate(), 1);
        CBakeChartAnalysisResults* results = chart.Results();
        ASSERT_EQ(results->GetLevelCount(), static_cast<int>(c.expected.size()));
        ASSERT_EQ(results->GetInnerLevelCount(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < results->GetLevelCount(); ++i) {
            EXPECT_DOUBLE_EQ(results->GetLevelTemperature(i).GetCelsius(), c.expected[static_cast<size_t>(i)]);
            EXPECT_DOUBLE_EQ(results->GetInnerLevel(i), c.expected[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(results->GetLevelTemperature(results->GetLevelCount()).GetCelsius(), 0.0);
        // The exception comes by pointer and is the catcher's to free.
        bool thrown = false;
        try {
            results->GetLevelTemperature(-1);
        } catch (CInvalidArgException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
    }

    // The default range, 40 to 140 in steps of 5, includes both ends.
    TestRun run;
    run.Add(Trace(1, {100, 100}));
    BakeChart chart(run.get(), {}, 1);
    ASSERT_EQ(chart.analysis.Calculate(), 1);
    ASSERT_EQ(chart.Results()->GetLevelCount(), 21);
    EXPECT_DOUBLE_EQ(chart.Results()->GetLevelTemperature(0).GetCelsius(), 40.0);
    EXPECT_DOUBLE_EQ(chart.Results()->GetLevelTemperature(20).GetCelsius(), 140.0);
    // 100 for 2 s: every level up to 100 was reached for 2 s.
    EXPECT_EQ(chart.Time(0, 12), 2000);
    EXPECT_EQ(chart.Time(0, 13), 0);
}

TEST(BakeChartResults, ARangeGoesOnAcrossTheCureWindowAndEachCurveIsJudgedByIt)
{
    // A cure oven: probe 1 holds 200 degrees for 20 minutes, probe 2 only
    // 150 for 30. The default range (40 to 140) and the default window (5 to
    // 45 minutes at 160 to 220 degrees).
    const long long minute = 60000;
    std::vector<double> hot(22, 200.0), warm(32, 150.0);
    hot.front() = hot.back() = warm.front() = warm.back() = 20.0;
    TestRun run;
    run.Add(Trace(1, hot, minute));
    run.Add(Trace(2, warm, minute));
    const CZoom whole(CMilliseconds(0), CMilliseconds(40 * minute), -1000.0, 1000.0);
    run->SetFullZoom(whole);
    run->SetUserZoom(whole);
    BakeChart chart(run.get(), {});
    ASSERT_EQ(chart.analysis.Calculate(), 1);
    CBakeChartAnalysisResults* results = chart.Results();
    // The levels go on in steps of 5 up to what the run reached: 40 to 200.
    ASSERT_EQ(results->GetLevelCount(), 33);
    EXPECT_DOUBLE_EQ(results->GetLevelTemperature(32).GetCelsius(), 200.0);
    EXPECT_EQ(chart.Time(0, 32), 20 * minute);
    EXPECT_EQ(chart.Time(1, 22), 30 * minute);   // 150
    EXPECT_EQ(chart.Time(1, 23), 0);
    EXPECT_EQ(results->GetResult(0, 0)->GetCureWindowVerdict(), CBakeChartResult::kCureWindowThrough);
    EXPECT_EQ(results->GetResult(1, 0)->GetCureWindowVerdict(), CBakeChartResult::kCureWindowMissed);
    // The mean curve alone (10 minutes at 180) would lie inside, but it is
    // formed over the probes that reached each level: probe 2 missed the
    // window, and so does the run's mean.
    EXPECT_EQ(results->GetMeanResult(0)->GetCureWindowVerdict(), CBakeChartResult::kCureWindowMissed);
    // The verdict is shown, it raises no alarm.
    EXPECT_EQ(results->GetPassFailStatus(), 2);
    {
        // Two probes through the window: so is their mean.
        TestRun both;
        both.Add(Trace(1, hot, minute));
        both.Add(Trace(2, hot, minute));
        both->SetFullZoom(whole);
        both->SetUserZoom(whole);
        BakeChart through(both.get(), {});
        ASSERT_EQ(through.analysis.Calculate(), 1);
        EXPECT_EQ(through.Results()->GetMeanResult(0)->GetCureWindowVerdict(), CBakeChartResult::kCureWindowThrough);
    }

    struct Case
    {
        const char* label;
        std::vector<std::pair<long long, double>> window;   // (minutes, degrees)
        double firstLevel, lastLevel;
        int verdictOfProbe1;
    };
    const Case cases[] = {
        {"a window below the range starts the levels lower", {{5, 20}, {60, 20}, {60, 35}, {5, 35}}, 20, 140,
         CBakeChartResult::kCureWindowThrough},
        {"a window the run never reached adds no level above", {{5, 260}, {60, 260}, {60, 300}}, 40, 140,
         CBakeChartResult::kCureWindowMissed},
        {"a window of two points judges nothing", {{5, 160}, {60, 200}}, 40, 140,
         CBakeChartResult::kCureWindowNotJudged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BakeChart other(run.get(), {});
        CCureWindow window;
        for (const auto& [minutes, degrees] : c.window)
            window.AddPoint(CTimeMeasurementPair(CMilliseconds(minutes * minute), degrees));
        other.parameters->SetCureWindow(0, window);
        ASSERT_EQ(other.analysis.Calculate(), 1);
        CBakeChartAnalysisResults* r = other.Results();
        ASSERT_GT(r->GetLevelCount(), 0);
        EXPECT_DOUBLE_EQ(r->GetLevelTemperature(0).GetCelsius(), c.firstLevel);
        EXPECT_DOUBLE_EQ(r->GetLevelTemperature(r->GetLevelCount() - 1).GetCelsius(), c.lastLevel);
        EXPECT_EQ(r->GetResult(0, 0)->GetCureWindowVerdict(), c.verdictOfProbe1);
    }

    // Set points are the user's own list: no level is added.
    BakeChart listed(run.get(), {50, 80});
    ASSERT_EQ(listed.analysis.Calculate(), 1);
    EXPECT_EQ(listed.Results()->GetLevelCount(), 2);
    EXPECT_EQ(listed.Results()->GetResult(0, 0)->GetCureWindowVerdict(), CBakeChartResult::kCureWindowMissed);
}

// A curve is judged by where it goes, whatever lies beyond the window: a
// stretch from below the window to above it crosses it, a single point
// inside is through, a curve wholly beside it misses it (the default window,
// 5 to 45 minutes at 160 to 220 degrees).
TEST(BakeChartResults, ACurveCrossingTheWindowFromBeyondItsExtentIsThrough)
{
    const long long minute = 60000;
    struct Case
    {
        const char* label;
        std::vector<double> setPoints;
        double hold;
        int minutes;
        int verdict;
    };
    const Case cases[] = {
        {"from below the window to above it, at 25 minutes", {100, 300}, 300, 25, CBakeChartResult::kCureWindowThrough},
        {"from beneath its foot to above it, at 40 minutes", {100, 300}, 300, 40, CBakeChartResult::kCureWindowThrough},
        {"the same beside the window, at 60 minutes", {100, 300}, 300, 60, CBakeChartResult::kCureWindowMissed},
        {"the same before the window, at 3 minutes", {100, 300}, 300, 3, CBakeChartResult::kCureWindowMissed},
        {"below the window all along", {100, 150}, 300, 25, CBakeChartResult::kCureWindowMissed},
        {"one point inside", {180}, 200, 20, CBakeChartResult::kCureWindowThrough},
        {"one point above", {250}, 300, 20, CBakeChartResult::kCureWindowMissed},
        {"into the window and on above it", {100, 180, 300}, 300, 20, CBakeChartResult::kCureWindowThrough},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<double> values(static_cast<size_t>(c.minutes) + 2, c.hold);
        values.front() = values.back() = 20.0;
        TestRun run;
        run.Add(Trace(1, values, minute));
        const CZoom whole(CMilliseconds(0), CMilliseconds((c.minutes + 2) * minute), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        BakeChart chart(run.get(), c.setPoints);
        ASSERT_EQ(chart.analysis.Calculate(), 1);
        EXPECT_EQ(chart.Time(0, 0), c.minutes * minute);
        EXPECT_EQ(chart.Results()->GetResult(0, 0)->GetCureWindowVerdict(), c.verdict);
    }
}

// The levels above the range go up to the highest reading of the probes
// (the first of equal maxima), at most to the cure window's top (220 for
// the default window): a reading far above it, at it or a hair above it,
// one below it, a run that never reaches the window; markers of no reading
// and NaN are no readings, and the highest reading may lie in any probe
// and anywhere in a long trace.
TEST(BakeChartResults, TheRangeGoesUpToWhatTheProbesReachAtMostTheWindowsTop)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* label;
        double peak;
        double lastLevel;
    };
    const Case cases[] = {
        {"far above the top", 260.0, 220.0},
        {"at the top", 220.0, 220.0},
        {"a hair above the top", 220.0 + 5e-10, 220.0},
        {"clearly above the top", 220.0 + 2e-6, 220.0},
        {"a hair below a level", 215.0 - 5e-10, 210.0},
        {"below the top", 217.5, 215.0},
        {"below the window", 150.0, 140.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<double> quiet(3000, 100.0);
        std::vector<double> peaked(3000, 120.0);
        peaked[2999 - 700] = c.peak;
        peaked[10] = kUnsetNoReading + 2.0;
        peaked[11] = nan;
        quiet[5] = kUnsetNoReading;
        TestRun run;
        run.Add(Trace(1, quiet));
        run.Add(Trace(2, peaked));
        const CZoom whole(CMilliseconds(0), CMilliseconds(3000000), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        BakeChart chart(run.get(), {});
        ASSERT_EQ(chart.analysis.Calculate(), 1);
        CBakeChartAnalysisResults* results = chart.Results();
        ASSERT_GT(results->GetLevelCount(), 0);
        EXPECT_DOUBLE_EQ(results->GetLevelTemperature(0).GetCelsius(), 40.0);
        EXPECT_DOUBLE_EQ(results->GetLevelTemperature(results->GetLevelCount() - 1).GetCelsius(), c.lastLevel);
        EXPECT_EQ(results->GetLevelCount(), static_cast<int>((c.lastLevel - 40.0) / 5.0) + 1);
    }
}

TEST(BakeChartResults, TimesPerProbeAndTheMeanCurveAcrossProbes)
{
    TestRun run;
    run.Add(Trace(1, {100, 60, 20}, 1000));
    run.Add(Trace(2, {100, 60, 20}, 1001));
    run.Add(Trace(3, {}, 1000));   // no samples
    BakeChart chart(run.get(), {50, 80, 150});
    ASSERT_EQ(chart.analysis.Calculate(), 1);
    CBakeChartAnalysisResults* results = chart.Results();
    ASSERT_EQ(results->GetRowCount(), 4);
    ASSERT_EQ(results->GetColumnCount(), 1);
    EXPECT_EQ(results->GetProbeNumber(1), 2u);
    EXPECT_EQ(results->FindProbeRow(3), 2);
    EXPECT_EQ(results->FindProbeRow(9), -1);

    EXPECT_EQ(chart.Time(0, 0), 2000);
    EXPECT_EQ(chart.Time(0, 1), 1000);
    EXPECT_EQ(chart.Time(1, 0), 2002);
    EXPECT_EQ(chart.Time(1, 1), 1001);
    EXPECT_EQ(chart.Time(0, 2), 0);
    EXPECT_FALSE(results->GetResult(2, 0)->IsValid());
    EXPECT_EQ(results->GetInnerTime(1, 1, 0).GetMilliseconds(), 1001);

    // Mean of 1000 and 1001 is 1000: truncated, the probe without samples
    // takes no part.
    const CBakeChartResult* mean = results->GetMeanResult(0);
    ASSERT_EQ(mean, results->GetResult(3, 0));
    EXPECT_TRUE(mean->IsValid());
    EXPECT_EQ(mean->GetTime(0).GetMilliseconds(), 2001);
    EXPECT_EQ(mean->GetTime(1).GetMilliseconds(), 1000);
    EXPECT_EQ(results->GetResult(0, 0)->GetDeviation(1).GetMilliseconds(), 0);
    EXPECT_EQ(results->GetResult(1, 0)->GetDeviation(1).GetMilliseconds(), 1);
    EXPECT_EQ(results->GetResult(0, 0)->GetDeviation(0).GetMilliseconds(), -1);
    EXPECT_EQ(results->GetResult(2, 0)->GetDeviation(1).GetMilliseconds(), 0);
    EXPECT_EQ(results->HasResults(), 1);
    EXPECT_EQ(results->GetPassFailStatus(), 2);
}

// A cure oven with three probes holding at 195, 185 and 175 °C, sampled
// every 10 s: the mean at a level is the mean of the probes that reached
// it, and the level says how many did. By hand: above 170 °C all three,
// (1600 + 1550 + 1000) / 3 = 1383.333 s; above 180 °C the first two,
// (1600 + 1550) / 2 = 1575 s (not (1600 + 1550 + 0) / 3 = 1050 s); above
// 190 °C the first alone, 1600 s; above 200 °C none.
TEST(BakeChartResults, TheMeanOfALevelIsOverTheProbesThatReachedIt)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(160, 195.0), 10000));
    run.Add(Trace(2, std::vector<double>(155, 185.0), 10000));
    run.Add(Trace(3, std::vector<double>(100, 175.0), 10000));
    const CZoom whole(CMilliseconds(0), CMilliseconds(1600000), -1000.0, 1000.0);
    run->SetFullZoom(whole);
    run->SetUserZoom(whole);
    BakeChart chart(run.get(), {170, 180, 190, 200});
    ASSERT_EQ(chart.analysis.Calculate(), 1);
    CBakeChartAnalysisResults* results = chart.Results();
    ASSERT_EQ(results->GetRowCount(), 4);
    const CBakeChartResult* mean = results->GetMeanResult(0);
    ASSERT_NE(mean, nullptr);
    ASSERT_TRUE(mean->IsValid());
    const long long expected[] = {(1600000 + 1550000 + 1000000) / 3, (1600000 + 1550000) / 2, 1600000, 0};
    const int reached[] = {3, 2, 1, 0};
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(mean->GetTime(level).GetMilliseconds(), expected[level]);
        EXPECT_EQ(mean->GetReachedCount(level), reached[level]);
    }
    EXPECT_EQ(mean->GetCurveCount(), 3);
    // The probe that stayed below 180 °C is that far short of the mean.
    EXPECT_EQ(results->GetResult(2, 0)->GetDeviation(1).GetMilliseconds(), -1575000);
    EXPECT_EQ(results->GetResult(1, 0)->GetDeviation(1).GetMilliseconds(), 1550000 - 1575000);

    // The curve drawn never bends back: 1575 s above 180 °C is shorter than
    // the 1600 s above 190 °C (a mean over fewer probes), so it is raised to
    // it; the level no probe reached has no point.
    const std::vector<CTimeMeasurementPair> curve = results->CurveOf(*mean);
    ASSERT_EQ(curve.size(), 3u);
    const double levels[] = {170, 180, 190};
    for (size_t i = 0; i < curve.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(curve[i].GetValue(), levels[i]);
        EXPECT_EQ(curve[i].GetTime().GetMilliseconds(), 1600000);
    }
    // A probe's own curve is the same as its times.
    const std::vector<CTimeMeasurementPair> own = results->CurveOf(*results->GetResult(2, 0));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].GetTime().GetMilliseconds(), 1000000);
}

TEST(BakeChartResults, TheMeanRowFollowsTheFlagsAndTheSortSetting)
{
    struct Case
    {
        unsigned flags;
        int sortBy;
        int rows;
    };
    // Sort-by 0 forms the mean across the probes while one run is shown.
    const Case cases[] = {{1, 1, 2}, {3, 1, 3}, {3, 0, 3}, {3, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " sort " << c.sortBy);
        TestRun run;
        run.Add(Trace(1, {100}));
        run.Add(Trace(2, {100}));
        BakeChart chart(run.get(), {50}, c.flags, c.sortBy);
        ASSERT_EQ(chart.analysis.Calculate(), 1);
        EXPECT_EQ(chart.Results()->GetRowCount(), c.rows);
    }
}

TEST(BakeChartResults, FailuresLeaveTheTable)
{
    TestRun run;
    run.Add(Trace(1, {100, 100}));
    BakeChart chart(run.get(), {50});
    ASSERT_EQ(chart.analysis.Calculate(), 1);
    CBakeChartAnalysisResults* results = chart.Results();
    ASSERT_EQ(results->GetRowCount(), 2);

    chart.analysis.SetFlags(2);
    EXPECT_EQ(chart.analysis.Calculate(), 0);
    chart.analysis.SetFlags(3);
    chart.analysis.SetInstance(3);
    results->SetMeasurementType(3);
    EXPECT_EQ(chart.analysis.Calculate(), 0);
    results->SetMeasurementType(0);
    chart.analysis.SetParameters(nullptr);
    EXPECT_EQ(chart.analysis.Calculate(), 0);
    EXPECT_EQ(results->GetRowCount(), 2);
    EXPECT_EQ(chart.Time(0, 0), 2000);

    // Without an oven there are no columns and so no results.
    chart.analysis.SetParameters(new CBakeChartAnalysisParameters);
    COven* oven = run.file->GetOven();
    run.file->SetOven(nullptr, 0);
    EXPECT_EQ(chart.analysis.Calculate(), 1);
    EXPECT_EQ(results->HasResults(), 0);
    delete oven;
}

// Across the runs shown together, as across the probes: probe 2 passes
// 150 °C for 4 s in the run and never in the overlay, so its mean above
// 150 °C is 4 s from the run alone (not (4 + 0) / 2), above 50 °C
// (4 + 2) / 2 = 3 s from both.
TEST(BakeChartResults, MeansAcrossRunsAreOverTheRunsThatReachedTheLevel)
{
    BakeChart overlayTemplate(nullptr, {50, 150}, 3, 0);
    TestRun run;
    run.Add(Trace(2, {200, 200, 200, 200}));
    auto* overlay = new CVekfile(0);
    overlay->AddProbeResult(Trace(2, {100, 100}));
    ASSERT_EQ(AddCalculatedOverlay(run, overlay, overlayTemplate), 1);
    BakeChart chart(run.get(), {50, 150}, 3, 0);
    ASSERT_EQ(chart.analysis.Calculate(), 1);
    ASSERT_EQ(chart.analysis.CanCalculate(), 1);
    const auto* other =
        dynamic_cast<CBakeChartAnalysisResults*>(overlay->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(other, nullptr);
    const CBakeChartResult* own = chart.Results()->GetResult(0, 0);
    for (const CBakeChartResult* result : {own, other->GetResult(0, 0)}) {
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->GetMeanTime(0).GetMilliseconds(), 3000);
        EXPECT_EQ(result->GetMeanTime(1).GetMilliseconds(), 4000);
        EXPECT_EQ(result->GetReachedCount(0), 2);
        EXPECT_EQ(result->GetReachedCount(1), 1);
        EXPECT_EQ(result->GetCurveCount(), 2);
    }
    EXPECT_EQ(other->GetResult(0, 0)->GetDeviation(1).GetMilliseconds(), -4000);
}

TEST(BakeChartResults, MeansAcrossRunsMatchProbeNumbers)
{
    // The copies in the overlay's results set share its display options, so
    // it outlives the run.
    BakeChart overlayTemplate(nullptr, {50}, 3, 0);
    TestRun run;
    run.Add(Trace(1, {100, 100}));
    run.Add(Trace(2, {100, 100, 100, 100}));
    // The overlay has probes 2 and 3 and its own bake chart.
    auto* overlay = new CVekfile(0);
    overlay->AddProbeResult(Trace(2, {100, 100}));
    overlay->AddProbeResult(Trace(3, {100, 100, 100}));
    ASSERT_EQ(AddCalculatedOverlay(run, overlay, overlayTemplate), 1);

    BakeChart chart(run.get(), {50}, 3, 0);
    ASSERT_EQ(chart.analysis.Calculate(), 1);
    // Two runs shown: no mean row across the probes.
    ASSERT_EQ(chart.Results()->GetRowCount(), 2);
    ASSERT_EQ(chart.analysis.CanCalculate(), 1);

    const auto* other =
        dynamic_cast<CBakeChartAnalysisResults*>(overlay->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(other, nullptr);
    const CBakeChartResult* own1 = chart.Results()->GetResult(0, 0);
    const CBakeChartResult* own2 = chart.Results()->GetResult(1, 0);
    const CBakeChartResult* over2 = other->GetResult(0, 0);
    const CBakeChartResult* over3 = other->GetResult(1, 0);
    // Probe 1 only here, probe 3 only in the overlay (its own anchor).
    EXPECT_EQ(own1->GetMeanTime(0).GetMilliseconds(), 2000);
    EXPECT_EQ(own1->GetDeviation(0).GetMilliseconds(), 0);
    EXPECT_EQ(own2->GetMeanTime(0).GetMilliseconds(), 3000);
    EXPECT_EQ(own2->GetDeviation(0).GetMilliseconds(), 1000);
    EXPECT_EQ(over2->GetMeanTime(0).GetMilliseconds(), 3000);
    EXPECT_EQ(over2->GetDeviation(0).GetMilliseconds(), -1000);
    EXPECT_EQ(over3->GetMeanTime(0).GetMilliseconds(), 3000);
    EXPECT_EQ(over3->GetDeviation(0).GetMilliseconds(), 0);

    // A hidden overlay leaves one run shown: nothing is formed.
    run->SetOverlayVisible(0, 0);
    EXPECT_EQ(chart.analysis.CanCalculate(), 0);
    run->SetOverlayVisible(0, 1);
    // The overlay's own bake chart never forms means.
    EXPECT_EQ(overlay->GetResultsSet(0)->GetAnalysis(0)->CanCalculate(), 0);
}

}  // namespace bake_chart_results_test

namespace bake_chart_results_test {

// The run's calculation with a bake chart: a run shown alone has no means
// to form, which is no failed calculation; with an overlay shown the means
// are formed in the run's own pass.
TEST(BakeChartResults, RunCalculationSucceedsWithOrWithoutMeansAcrossRuns)
{
    for (const bool withOverlay : {false, true}) {
        SCOPED_TRACE(withOverlay ? "with an overlay" : "alone");
        BakeChart overlayTemplate(nullptr, {50}, 3, 0);
        TestRun run;
        run.Add(Trace(1, {100, 100, 100, 100}));
        if (withOverlay) {
            auto* overlay = new CVekfile(0);
            overlay->AddProbeResult(Trace(1, {100, 100}));
            ASSERT_EQ(AddCalculatedOverlay(run, overlay, overlayTemplate), 1);
        }
        BakeChart chart(nullptr, {50}, 3, 0);
        CResultsSet set;
        set.AddAnalysis(&chart.analysis);
        run->AddResultsSet(set);
        run->ResetResultsSets(false, false, 99);
        EXPECT_EQ(run->CalculateRun(true, false, 99), 1);
        const auto* results =
            dynamic_cast<const CBakeChartAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
        ASSERT_NE(results, nullptr);
        const CBakeChartResult* own = results->GetResult(0, 0);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetTime(0).GetMilliseconds(), 4000);
        EXPECT_EQ(own->GetCurveCount(), withOverlay ? 2 : 0);
        if (withOverlay) {
            EXPECT_EQ(own->GetMeanTime(0).GetMilliseconds(), 3000);
        }
    }
}

}  // namespace bake_chart_results_test
