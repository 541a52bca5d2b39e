// The peak difference calculation over small runs with known readings: the
// step of the largest spread across the probes, the probes and runs holding
// the extremes, live continuation, the alarms raised on the run and the
// envelope traces.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/sample_interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peak_difference_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

using Results = CPeakDifferenceAnalysisResults;

// A run with the given probes (1000 ms apart, numbered from 1) and the peak
// difference analysis attached with parameters of its own and no rules.
struct PeakRun
{
    // The run is declared before the analysis that points at it. Members are destroyed in reverse
    // order, so the analysis goes first, while its run still exists.
    TestRun run;
    CPeakDifferenceAnalysis analysis;
    // Handed to the analysis in the constructor. After SetParameters(nullptr) a test must not use
    // this pointer any more; it may just set it to null or leave it alone.
    CPeakDifferenceAnalysisParameters* parameters = new CPeakDifferenceAnalysisParameters;
    // Owned by the analysis.
    CPeakDifferenceAnalysisDisplayOptions* options = new CPeakDifferenceAnalysisDisplayOptions;

    // Probe numbers start at 1 while the run's indexes start at 0, so probes[0] becomes probe 1.
    // The rules are cleared here so that a test sees alarms from the rules it adds itself.
    explicit PeakRun(const std::vector<std::vector<double>>& probes)
    {
        for (size_t i = 0; i < probes.size(); ++i)
            run.Add(Trace(static_cast<int>(i) + 1, probes[i]));
        parameters->DeleteAlarmParameters();
        analysis.SetParameters(parameters);
        analysis.SetDisplayOptions(options);
        analysis.SetVekfile(run.get());
        analysis.CreateResults();
    }

    // The results are fetched from the analysis on every call and not kept, so this still returns
    // the current object after a test has called CreateResults again.
    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }
    // Rows stand for the probes when several runs are compared, columns for the windows of the
    // run. A single run over a single window has just the cell at 0, 0.
    const CPeakDifferenceResult* cell(int row = 0, int column = 0) { return results()->GetResultAt(row, column); }

    // The rule is always switched on here, so a test that wants it inactive has to do so after
    // this call.
    void AddRule(CAlarmParameters* rule)
    {
        rule->SetActive(1);
        parameters->AddAlarmParameters(rule);
    }
};

} // namespace

// For example 189.5 °F becomes 157.5 * 5 / 9 = 87.5 °C, exactly, while 239.5 °F becomes
// 115.277..., which a double can only round. Such rounding makes equal spreads differ in their
// last digits.
double Celsius(double fahrenheit) { return (fahrenheit - 32.0) * 5.0 / 9.0; }

// Each case gives one run and the single cell expected from it. Spreads are taken step by step
// across the probes, the largest wins, and the earliest of equal ones is kept.
TEST(PeakDifferenceResults, ProbesOfOneRunGiveTheStepOfTheLargestSpread)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> probes;
        std::function<void(PeakRun&)> setup;
        double difference;
        long long time;
        int minimumProbe;
        double minimum;
        int maximumProbe;
        double maximum;
    };
    // Take the missing reading: at 0 ms the spread is 12 - 10 = 2, at 1000 ms just 40 and 41 are
    // left and give 1, at 2000 ms it is 13 - 10 = 3. Probes 1 and 3 both read 10 there, and probe
    // 1 is named as the lower index.
    const Case cases[] = {
        {"constant offset: the earliest of equal steps", {{100, 100, 100}, {104, 104, 104}}, nullptr, 4.0, 0, 1, 100.0,
         2, 104.0},
        // 50 °F apart on a ramp of 1.25 °F a reading, held in °C: the spreads
        // differ only in the arithmetic's last digits.
        {"equal spreads but for rounding: the earliest",
         {{Celsius(189.5), Celsius(190.75), Celsius(192.0)}, {Celsius(239.5), Celsius(240.75), Celsius(242.0)}},
         nullptr, Celsius(239.5) - Celsius(189.5), 0, 1, Celsius(189.5), 2, Celsius(239.5)},
        {"spread growing to the end", {{10, 20, 30}, {10, 25, 40}}, nullptr, 10.0, 2000, 1, 30.0, 2, 40.0},
        {"first of two equal minima wins", {{50, 60, 70}, {50, 60, 70}, {50, 65, 80}}, nullptr, 10.0, 2000, 1, 70.0,
         3, 80.0},
        {"maximum in the first probe", {{90, 95, 91}, {80, 80, 80}}, nullptr, 15.0, 1000, 2, 80.0, 1, 95.0},
        {"probe left out by its flag is never an extreme", {{0, 0, 0}, {50, 52, 50}, {51, 55, 51}},
         [](PeakRun& f) {
             // The flags have to exist before one can be cleared. With the zeros of the first
             // probe counted the spread at 1000 ms would be 55; without them it is 55 - 52 = 3.
             f.parameters->SetProbeFlagCount(3, 1);
             f.parameters->SetProbeIncluded(0, 0);
         }, 3.0, 1000,
         2, 52.0, 3, 55.0},
        {"disabled probe takes no part", {{0, 0, 0}, {50, 52, 50}, {51, 55, 51}},
         [](PeakRun& f) { f.run->GetProbeResult(0)->SetEnabled(0); }, 3.0, 1000, 2, 52.0, 3, 55.0},
        {"difference probe takes no part", {{0, 0, 0}, {50, 52, 50}, {51, 55, 51}},
         [](PeakRun& f) { f.run->GetProbeResult(0)->SetProbeType(7); }, 3.0, 1000, 2, 52.0, 3, 55.0},
        {"missing reading is skipped", {{10, kUnsetValue, 10}, {12, 40, 13}, {10, 41, 10}}, nullptr, 3.0, 2000, 1, 10.0, 2,
         13.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakRun f(c.probes);
        // A case without a setup holds an empty function, and calling that would throw.
        if (c.setup)
            c.setup(f);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        ASSERT_EQ(f.results()->GetRowCount(), 1);
        ASSERT_EQ(f.results()->GetColumnCount(), 1);
        const CPeakDifferenceResult* r = f.cell();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->IsValid());
        EXPECT_DOUBLE_EQ(r->GetPeakDifference(), c.difference);
        EXPECT_EQ(r->GetTime().GetMilliseconds(), c.time);
        EXPECT_EQ(r->GetMinimumProbe(), c.minimumProbe);
        EXPECT_DOUBLE_EQ(r->GetMinimumValue(), c.minimum);
        // Runs are numbered from 1 as probes are, and the run itself is number 1 even when nothing
        // is laid over it.
        EXPECT_EQ(r->GetMinimumRun(), 1);
        EXPECT_EQ(r->GetMaximumProbe(), c.maximumProbe);
        EXPECT_DOUBLE_EQ(r->GetMaximumValue(), c.maximum);
        EXPECT_EQ(r->GetMaximumRun(), 1);
        // The grid has one row, yet index 5 gives that same cell: with the probes compared among
        // themselves, every probe shares the one result.
        EXPECT_EQ(f.results()->GetResult(5), r);
        double value = 0.0;
        // The generic access by value id has to agree with the direct getter; it returns 1 and
        // fills in the value.
        EXPECT_EQ(r->GetValue(0x40, value), 1);
        EXPECT_DOUBLE_EQ(value, c.difference);
        // Status 2 is what the results report while no cell carries an alarm flag; a raised alarm
        // turns it to 0.
        EXPECT_EQ(f.results()->GetPassFailStatus(), 2);
        EXPECT_EQ(f.run->GetAlarmCount(), 0);
    }
}

// Runs of many samples, where the readings are taken a stretch at a time and
// many probes at once: the result equals the step-by-step search over every
// probe's value at each time, on readings with markers, samples that are
// not a number, equal values in several probes (the first probe holding an
// extreme is named, wherever the probes fall among those taken together), a
// probe whose every sample is a segment of its own and a probe on an uneven
// time base.
TEST(PeakDifferenceResults, LongRunsGiveTheStepByStepResult)
{
    constexpr int kSamples = 9000;   // more than one stretch of steps
    // Repeatable pseudo-random readings. The unsigned state wraps around, which is well defined,
    // and its top 24 bits divided by 1e5 give 0 to about 167.8, so readings lie between 100 and
    // about 267.8. The + 1 keeps the seed of probe 0 from being zero.
    auto readings = [](int probe) {
        std::vector<double> values;
        std::uint64_t state = 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(probe + 1);
        for (int s = 0; s < kSamples; ++s) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            values.push_back(100.0 + static_cast<double>(state >> 40) / 1e5);
        }
        return values;
    };
    // Replaces the segments of a probe by one per sample, each lasting until the next sample; the
    // last has no successor and gets 1000 ms. The list of times must not be empty, since its last
    // entry is read after the loop.
    auto segmentPerSample = [](CProbeResult* probe, const std::vector<long long>& times) {
        probe->RemoveAllSegments();
        for (size_t i = 0; i + 1 < times.size(); ++i)
            probe->AddSampleInterval(CSampleInterval(CMilliseconds(times[i + 1] - times[i]), static_cast<unsigned>(i),
                                                     CMilliseconds(times[i])));
        probe->AddSampleInterval(CSampleInterval(CMilliseconds(1000), static_cast<unsigned>(times.size() - 1),
                                                 CMilliseconds(times.back())));
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::vector<double>>&)> values;
        std::function<void(TestRun&)> setup;
        // The expected result is searched at multiples of this step, so it has to match the step
        // the calculation uses, or the two would look at different times.
        long long step;   // the smallest interval of any probe
    };
    const Case cases[] = {
        {"readings a second apart", nullptr, nullptr, 1000},
        {"markers, not-a-number samples and equal values",
         [](std::vector<std::vector<double>>& probes) {
             // Every seventh sample is spoilt, with the probe picked by s % 5 and the kind by s %
             // 3. At s = 7 index 2 gets the broken connection mark, at 14 index 4 gets a
             // not-a-number and at 21 index 1 the no-reading mark.
             for (int s = 0; s < kSamples; s += 7)
                 probes[static_cast<size_t>(s % 5)][static_cast<size_t>(s)] =
                     s % 3 == 0 ? kSampleNoReading : s % 3 == 1 ? kUnsetBrokenConnection : std::nan("");
             // Copying index 4 into index 2 makes ties between two probes, so that naming the
             // first holder of an extreme is put to the test.
             for (int s = 0; s < kSamples; s += 11)
                 probes[2][static_cast<size_t>(s)] = probes[4][static_cast<size_t>(s)];
             // A gap of a hundred samples in a row, beside the single spoilt samples above.
             for (int s = 4000; s < 4100; ++s)
                 probes[1][static_cast<size_t>(s)] = kSampleNoReading;
             // The widest spread, where the first probe has no number.
             probes[3][6000] = 1000.0;
             // Comparisons with a not-a-number are all false. A search that started from the first
             // probe's value without checking it would never replace it, and would miss the 1000
             // in index 3.
             probes[0][6000] = std::nan("");
         },
         nullptr, 1000},
        {"values at and beyond the invalid marks either side",
         [](std::vector<std::vector<double>>& probes) {
             // A value of this size, once accepted, would dominate every spread. The expected
             // search leaves the decision to IsValidValue, so the calculation has to draw the same
             // line on both sides of zero.
             probes[2][300] = -kUnsetInvalid;
             probes[5][301] = -std::numeric_limits<double>::infinity();
             probes[6][302] = -1e300;
             probes[7][303] = kUnsetInvalid;
             probes[9][304] = std::numeric_limits<double>::infinity();
         },
         nullptr, 1000},
        {"values just inside the invalid marks",
         [](std::vector<std::vector<double>>& probes) {
             // nextafter gives the neighbouring double towards zero, the closest value to the mark
             // that is not the mark itself. A check with any slack around the mark would drop it.
             probes[8][3001] = std::nextafter(-kUnsetInvalid, 0.0);
             probes[4][3002] = -1e15;
         },
         nullptr, 1000},
        {"equal extremes in probes far apart at the widest step",
         [](std::vector<std::vector<double>>& probes) {
             // At this step the spread is 1500 - 50 = 1450. Indexes 4, 10 and 12 share the maximum
             // and 6 and 11 the minimum, so probes 5 and 7 must be named, whatever the order of
             // writing.
             for (size_t p : {10u, 4u, 12u})
                 probes[p][5000] = 1500.0;
             for (size_t p : {11u, 6u})
                 probes[p][5000] = 50.0;
         },
         nullptr, 1000},
        {"the widest spread twice, in stretches far apart: the first",
         [](std::vector<std::vector<double>>& probes) {
             // Both steps spread 2000 - 10 = 1990. The one at sample 1000 has to win, even if the
             // stretch holding sample 6000 is worked on separately.
             probes[3][1000] = 2000.0;
             probes[5][1000] = 10.0;
             probes[7][6000] = 2000.0;
             probes[8][6000] = 10.0;
         },
         nullptr, 1000},
        {"a segment per sample, and uneven intervals",
         [](std::vector<std::vector<double>>& probes) {
             probes[0][100] = kSampleNoReading;
             // Not a number in the first probe where the others spread
             // widest, among values read at the steps (not stored samples).
             probes[0][200] = std::nan("");
             probes[5][200] = 3000.0;
         },
         [&](TestRun& run) {
             std::vector<long long> even;
             std::vector<long long> uneven;
             for (long long s = 0; s < kSamples; ++s) {
                 even.push_back(s * 1000);
                 // Shifting two of every four samples gives times such as 0, 1300, 2000, 2750 and
                 // 4000. The intervals are 1300, 700, 750 and 1250 ms, and the smallest is the 700
                 // this case names as its step.
                 uneven.push_back(s * 1000 + (s % 4 == 1 ? 300 : s % 4 == 3 ? -250 : 0));
             }
             segmentPerSample(run->GetProbeResult(0), even);
             segmentPerSample(run->GetProbeResult(3), uneven);
             // The segments were replaced under probes that may already hold derived data, so the
             // caches are dropped before anything reads the new time base.
             for (int p = 0; p < run->GetProbeCount(); ++p)
                 run->GetProbeResult(p)->InvalidateCache();
         },
         700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<double>> probes;
        // The cases write to indexes up to 12, so at least thirteen probes are needed.
        for (int p = 0; p < 13; ++p)
            probes.push_back(readings(p));
        if (c.values)
            c.values(probes);
        PeakRun f(probes);
        // The whole run is the window.
        f.run->SetFullZoom(CZoom(CMilliseconds(0), CMilliseconds(kSamples * 1000LL), -1000.0, 1000.0));
        if (c.setup)
            c.setup(f.run);

        // Step by step: every probe's value at each step, the first of
        // equal extremes keeping its place.
        double best = -kLargestDouble;
        long long bestTime = -1;
        double bestMinimum = 0.0;
        double bestMaximum = 0.0;
        int bestMinimumProbe = 0;
        int bestMaximumProbe = 0;
        // The last sample lies at 8,999,000 ms and is included. With a step of 700 most times fall
        // between the samples of the probes.
        for (long long t = 0; t <= (kSamples - 1) * 1000LL; t += c.step) {
            int taken = 0;
            double low = 0.0;
            double high = 0.0;
            int lowProbe = 0;
            int highProbe = 0;
            for (int p = 0; p < f.run->GetProbeCount(); ++p) {
                double value = 0.0;
                int sample = 0;
                int isSample = 0;
                // A probe without a value at this time, or with one that is a mark or not a
                // number, is left out of this step but not of later ones.
                if (!f.run->GetProbeValueAtTime(p, CMilliseconds(t), value, sample, isSample, false, true, 0) ||
                    !IsValidValue(value))
                    continue;
                // The first valid probe sets both extremes. After that just a strictly lower value
                // takes over, so among equals the lowest index stays; the maximum below works the
                // same way.
                if (taken == 0 || value < low) {
                    low = value;
                    lowProbe = p + 1;
                }
                if (taken == 0 || value > high) {
                    high = value;
                    highProbe = p + 1;
                }
                ++taken;
            }
            // One probe alone has no spread. The strict comparison keeps the earliest of equal
            // steps.
            if (taken >= 2 && high - low > best) {
                best = high - low;
                bestTime = t;
                bestMinimum = low;
                bestMaximum = high;
                bestMinimumProbe = lowProbe;
                bestMaximumProbe = highProbe;
            }
        }

        ASSERT_EQ(f.analysis.Calculate(), 1);
        const CPeakDifferenceResult* r = f.cell();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->IsValid());
        // Compared exactly, without the tolerance of EXPECT_DOUBLE_EQ: taking many probes at once
        // must not change even the last digit.
        EXPECT_EQ(r->GetPeakDifference(), best);
        EXPECT_EQ(r->GetTime().GetMilliseconds(), bestTime);
        EXPECT_EQ(r->GetMinimumValue(), bestMinimum);
        EXPECT_EQ(r->GetMaximumValue(), bestMaximum);
        EXPECT_EQ(r->GetMinimumProbe(), bestMinimumProbe);
        EXPECT_EQ(r->GetMaximumProbe(), bestMaximumProbe);
    }
}

// Each case takes away one thing the calculation needs. It then has to return 0 and leave no valid
// cell behind.
TEST(PeakDifferenceResults, RefusesRunsItCannotCompare)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> probes;
        std::function<void(PeakRun&)> setup;
    };
    const Case cases[] = {
        {"one probe", {{1, 2, 3}}, nullptr},
        {"no probe of the instance", {{1, 2}, {3, 4}}, [](PeakRun& f) {
             // The results are made anew after the instance changes. The check below fetches them
             // again through results(), so it does not hold the earlier object.
             f.analysis.SetInstance(3);
             f.analysis.CreateResults();
         }},
        {"no oven", {{1, 2}, {3, 4}}, [](PeakRun& f) { f.run.file->SetOven(nullptr, 1); }},
        {"no parameters of its own nor in the recipe", {{1, 2}, {3, 4}},
         [](PeakRun& f) {
             // The recipe of this run holds no parameters for this analysis either, so nothing is
             // left to fall back on. The fixture's pointer is cleared as well, so that the call
             // below passes null.
             f.analysis.SetParameters(nullptr);
             f.parameters = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakRun f(c.probes);
        if (c.setup)
            c.setup(f);
        EXPECT_EQ(f.results()->CalculatePeakDifference(f.run.get(), nullptr, -1, f.parameters, nullptr), 0);
        // Either a missing cell or an invalid one will do, since a refusal may come before the
        // grid is sized.
        EXPECT_EQ(f.results()->GetResultAt(0, 0) != nullptr && f.results()->GetResultAt(0, 0)->IsValid(), false);
    }
    // Results that belong to no analysis, asked about no run, must also answer 0 and not crash.
    EXPECT_EQ(Results(nullptr).CalculatePeakDifference(nullptr, nullptr, -1, nullptr, nullptr), 0);
}

TEST(PeakDifferenceResults, TakesTheRecipeParametersWithoutItsOwn)
{
    PeakRun f({{10, 10}, {10, 17}});
    // From here on f.parameters must not be used. The spread of 17 - 10 = 7 breaks the recipe's
    // limit of 5, so the flag below shows that its rules are taken over too.
    f.analysis.SetParameters(nullptr);
    auto* recipeParameters = new CPeakDifferenceAnalysisParameters;
    recipeParameters->DeleteAlarmParameters();
    recipeParameters->AddAlarmParameters(new CAlarmParametersDouble(1, 5.0, 1));
    f.run.recipe->AddAnalysisParameters(recipeParameters);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    EXPECT_DOUBLE_EQ(f.cell()->GetPeakDifference(), 7.0);
    EXPECT_TRUE(f.cell()->AreAlarmFlagsSet(Results::alarmDifferenceAbove));
}

TEST(PeakDifferenceResults, WindowWithOneProbeOfDataLeavesItsCellEmpty)
{
    // The second probe stops after 2000 ms; the window covers 3000..5000.
    PeakRun f({{10, 10, 10, 10, 10, 10}, {20, 20, 20}});
    const CZoom window(CMilliseconds(3000), CMilliseconds(5000), -1000.0, 1000.0);
    // The calculation succeeds although just the first probe has data in the window: the column is
    // there, but its cell stays invalid. Having no spread is not an error.
    ASSERT_EQ(f.results()->CalculateZoomWithOptions(f.run.get(), &window, -1, f.parameters, f.options), 1);
    ASSERT_EQ(f.results()->GetColumnCount(), 1);
    EXPECT_FALSE(f.cell()->IsValid());

    // A window that reaches into the common data finds the spread there.
    const CZoom wider(CMilliseconds(1000), CMilliseconds(5000), -1000.0, 1000.0);
    // Both probes read at 1000 and 2000 ms, each time 10 apart, and the earlier step is kept.
    ASSERT_EQ(f.results()->CalculateZoomWithOptions(f.run.get(), &wider, -1, f.parameters, f.options), 1);
    ASSERT_TRUE(f.cell()->IsValid());
    EXPECT_EQ(f.cell()->GetTime().GetMilliseconds(), 1000);
    EXPECT_DOUBLE_EQ(f.cell()->GetPeakDifference(), 10.0);
}

TEST(PeakDifferenceResults, GridAccessOutsideItsSizeAndResizes)
{
    // A grid with no analysis behind it starts empty, and access to it gives null.
    Results results(nullptr);
    EXPECT_EQ(results.GetResultAt(0, 0), nullptr);
    EXPECT_EQ(results.GetResult(0), nullptr);
    results.ResizeResults(2, 3);
    ASSERT_NE(results.GetResultAt(1, 2), nullptr);
    // Resizing makes the cells, but they hold no result until a calculation fills them.
    EXPECT_FALSE(results.GetResultAt(1, 2)->IsValid());
    EXPECT_EQ(results.GetResultAt(2, 0), nullptr);
    EXPECT_EQ(results.GetResultAt(0, 3), nullptr);
    EXPECT_EQ(results.GetResultAt(-1, 0), nullptr);
    EXPECT_EQ(results.GetZoneResult(3), nullptr);
    // A size without rows is ignored, and the grid stays at 2 by 3. The column count is not taken
    // over on its own.
    results.ResizeResults(0, 5);
    EXPECT_EQ(results.GetRowCount(), 2);
    EXPECT_EQ(results.GetColumnCount(), 3);
    EXPECT_EQ(results.GetPassFailStatus(), 2);
}

TEST(PeakDifferenceResults, RunsShownTogetherAreComparedProbeByProbe)
{
    // With an overlay shown, each row compares one probe across the runs. Probe 1 spreads 0, 8 and
    // 0 over the steps; probe 2 is 50 - 47 = 3 apart throughout, so the earliest step is reported.
    PeakRun f({{100, 100, 100}, {50, 50, 50}});
    auto* overlay = new CVekfile(0);
    overlay->AddProbeResult(Trace(1, {100, 108, 100}));
    overlay->AddProbeResult(Trace(2, {47, 47, 47}));
    // The overlay pointer stays in use below, where the same object serves as the run of a second
    // analysis.
    ASSERT_GE(f.run->AddOverlay(overlay), 0);

    ASSERT_EQ(f.analysis.Calculate(), 1);
    ASSERT_EQ(f.results()->GetRowCount(), 2);
    const CPeakDifferenceResult* first = f.cell(0, 0);
    ASSERT_TRUE(first->IsValid());
    EXPECT_DOUBLE_EQ(first->GetPeakDifference(), 8.0);
    EXPECT_EQ(first->GetTime().GetMilliseconds(), 1000);
    EXPECT_EQ(first->GetMinimumRun(), 1);
    EXPECT_EQ(first->GetMaximumRun(), 2);
    EXPECT_EQ(first->GetMinimumProbe(), 1);
    EXPECT_EQ(first->GetMaximumProbe(), 1);
    const CPeakDifferenceResult* second = f.cell(1, 0);
    ASSERT_TRUE(second->IsValid());
    EXPECT_DOUBLE_EQ(second->GetPeakDifference(), 3.0);
    EXPECT_EQ(second->GetTime().GetMilliseconds(), 0);
    // In this row the overlay holds the lower value, so it is run 2 that is named for the minimum
    // and the run itself for the maximum.
    EXPECT_EQ(second->GetMinimumRun(), 2);
    EXPECT_EQ(second->GetMaximumRun(), 1);
    EXPECT_EQ(second->GetMaximumProbe(), 2);

    // Seen from the overlay the set is not calculated again.
    CPeakDifferenceAnalysis fromOverlay;
    fromOverlay.SetParameters(new CPeakDifferenceAnalysisParameters);
    fromOverlay.SetDisplayOptions(new CPeakDifferenceAnalysisDisplayOptions);
    fromOverlay.SetVekfile(overlay);
    fromOverlay.CreateResults();
    auto* overlayResults = dynamic_cast<Results*>(fromOverlay.GetResults());
    // Success with no rows: a caller must not take the 1 as a promise that there are cells to
    // read.
    EXPECT_EQ(fromOverlay.Calculate(), 1);
    EXPECT_EQ(overlayResults->GetRowCount(), 0);

    // Sorted otherwise the probes of the run are compared with each other.
    f.options->SetSortBy(1);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    ASSERT_EQ(f.results()->GetRowCount(), 1);
    EXPECT_DOUBLE_EQ(f.cell()->GetPeakDifference(), 50.0);

    // A hidden overlay leaves only the run itself: probes compared again.
    f.options->SetSortBy(0);
    f.run->SetOverlayVisible(0, 0);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    EXPECT_EQ(f.results()->GetRowCount(), 1);
}

// Rule id 1 checks the spread, 2 a time that is too late and 4 a time that is too early. The
// limits themselves are still allowed: 5.0, 2000 ms and 2000 ms raise nothing, while one
// millisecond beyond does.
TEST(PeakDifferenceResults, RaisesItsAlarmsOnTheRun)
{
    // Largest spread 5 at 2000 ms, between probe 1 (index 0, minimum) and
    // probe 2 (index 1, maximum).
    const std::vector<std::vector<double>> probes = {{10, 10, 10, 10}, {11, 12, 15, 11}};
    struct Case {
        const char* name;
        // A function and not a rule, because each fixture takes over the rule it is given and a
        // shared one could not be handed out.
        std::function<CAlarmParameters*()> rule;
        unsigned flags;
        int message;
        int format;
        double measured;
        double limit;
        int above;
    };
    const Case cases[] = {
        {"difference at the limit", [] { return new CAlarmParametersDouble(1, 5.0); }, 0, 0, 0, 0, 0, 0},
        {"difference above the limit", [] { return new CAlarmParametersDouble(1, 4.0); }, 1, 33029,
         CAlarm::formatTemperatureDifference, 5.0, 4.0, 1},
        {"time later than the limit", [] { return new CAlarmParametersTime(2, CMilliseconds(1999)); }, 2, 33030,
         CAlarm::formatDuration, 2000.0, 1999.0, 1},
        {"time at the later limit", [] { return new CAlarmParametersTime(2, CMilliseconds(2000)); }, 0, 0, 0, 0, 0, 0},
        {"time earlier than the limit", [] { return new CAlarmParametersTime(4, CMilliseconds(2001)); }, 4, 33031,
         CAlarm::formatDuration, 2000.0, 2001.0, 0},
        {"time at the earlier limit", [] { return new CAlarmParametersTime(4, CMilliseconds(2000)); }, 0, 0, 0, 0, 0,
         0},
        {"other id", [] { return new CAlarmParametersDouble(8, 0.0); }, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakRun f(probes);
        f.AddRule(c.rule());
        ASSERT_EQ(f.analysis.Calculate(), 1);
        EXPECT_EQ(f.cell()->GetAlarmFlags(), c.flags);
        // The status is 0 as soon as a rule is broken, and 2 if none is, whether or not a rule was
        // checked.
        EXPECT_EQ(f.results()->GetPassFailStatus(), c.flags != 0 ? 0 : 2);
        ASSERT_EQ(f.run->GetAlarmCount(), c.flags != 0 ? 1 : 0);
        if (c.flags == 0)
            continue;
        const CAlarm* alarm = f.run->GetAlarm(0);
        EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
        EXPECT_EQ(alarm->GetTextCode(), c.message);
        EXPECT_EQ(alarm->GetValueFormat(), c.format);
        EXPECT_EQ(alarm->GetAnalysisType(), 6);
        EXPECT_EQ(alarm->GetUnitKind(), 0);
        EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), c.measured);
        EXPECT_DOUBLE_EQ(alarm->GetLimit(), c.limit);
        EXPECT_EQ(alarm->GetAbove(), c.above);
        // The alarm stores probe indexes from 0 with the maximum first, unlike the results, which
        // number probes from 1: here 1 and 0 stand for probes 2 and 1.
        EXPECT_EQ(alarm->m_nProbe, 1);
        EXPECT_EQ(alarm->m_nSecondProbe, 0);
        // The window is the whole run, so the alarm names no zone.
        EXPECT_EQ(alarm->GetFirstZone(), -1);
        EXPECT_EQ(alarm->GetLastZone(), -1);
    }
}

// The spread reaches 20 against a limit of 1, so the rule would raise an alarm if the setup of
// each case did not prevent it.
TEST(PeakDifferenceResults, RulesThatMayNotRaise)
{
    const std::vector<std::vector<double>> probes = {{10, 10}, {10, 30}};
    struct Case {
        const char* name;
        std::function<void(PeakRun&, CAlarmParameters&)> setup;
    };
    const Case cases[] = {
        {"inactive rule", [](PeakRun&, CAlarmParameters& rule) { rule.SetActive(0); }},
        {"analysis disabled", [](PeakRun& f, CAlarmParameters&) { f.analysis.SetEnabled(0); }},
        {"zone rule against a whole-run result",
         [](PeakRun& f, CAlarmParameters& rule) {
             // With rules bound to zones, a rule for zone 0 does not apply to a result that covers
             // the whole run and has no zone.
             f.parameters->m_bAlarmsPerZone = 1;
             rule.SetZone(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakRun f(probes);
        auto* rule = new CAlarmParametersDouble(1, 1.0);
        f.AddRule(rule);
        // This has to follow AddRule, which switches the rule on and would undo the inactive case.
        c.setup(f, *rule);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        // The spread is still calculated in all three cases; just the alarm is held back.
        ASSERT_TRUE(f.cell()->IsValid());
        EXPECT_EQ(f.cell()->GetAlarmFlags(), 0u);
        EXPECT_EQ(f.run->GetAlarmCount(), 0);
    }
}

TEST(PeakDifferenceResults, LiveRunKeepsTheLargerSpreadAndRechecksIt)
{
    // The spread is 9 at 1000 ms and at most 2 afterwards.
    PeakRun f({{10, 10, 10, 10, 10}, {11, 19, 12, 11, 11}});
    // In a live run the calculation carries on from the cell it left before, so the calls below
    // have to go to the same results object.
    f.run->m_bRealTime = 1;
    f.AddRule(new CAlarmParametersDouble(1, 8.0));

    const CZoom early(CMilliseconds(0), CMilliseconds(1000), -1000.0, 1000.0);
    ASSERT_EQ(f.results()->CalculateZoomWithOptions(f.run.get(), &early, -1, f.parameters, f.options), 1);
    EXPECT_DOUBLE_EQ(f.cell()->GetPeakDifference(), 9.0);
    EXPECT_EQ(f.run->GetAlarmCount(), 1);

    // Only the later part: nothing larger, the kept result is checked again.
    const CZoom later(CMilliseconds(2000), CMilliseconds(4000), -1000.0, 1000.0);
    ASSERT_EQ(f.results()->CalculateZoomWithOptions(f.run.get(), &later, -1, f.parameters, f.options), 1);
    // The kept spread comes from 1000 ms, outside this window. A calculation that started afresh
    // would find 12 - 10 = 2 and lose the alarm.
    EXPECT_DOUBLE_EQ(f.cell()->GetPeakDifference(), 9.0);
    EXPECT_EQ(f.cell()->GetTime().GetMilliseconds(), 1000);
    EXPECT_TRUE(f.cell()->AreAlarmFlagsSet(Results::alarmDifferenceAbove));
    // The second check adds another alarm. These direct calls do not clear the run's list, so the
    // count goes from 1 to 2.
    EXPECT_EQ(f.run->GetAlarmCount(), 2);

    // A run that is not live starts again in every calculation.
    f.run->m_bRealTime = 0;
    ASSERT_EQ(f.results()->CalculateZoomWithOptions(f.run.get(), &later, -1, f.parameters, f.options), 1);
    // The same window now gives its own largest spread, 2 at 2000 ms, and the 9 is forgotten.
    EXPECT_DOUBLE_EQ(f.cell()->GetPeakDifference(), 2.0);
}

// The envelope is three traces in the order minimum, middle and maximum, read across the selected
// probes over a window. The third probe's 1000 would show at once in the maximum if the selection
// were ignored.
TEST(PeakDifferenceResults, EnvelopeTracesOfSelectedProbes)
{
    // Probe 1 reads t, probe 2 t + 10, probe 3 (not selected) 1000; one
    // reading per second from 0 s to 200 s.
    std::vector<double> low;
    std::vector<double> high;
    std::vector<double> other;
    for (int s = 0; s <= 200; ++s) {
        low.push_back(s);
        high.push_back(s + 10.0);
        other.push_back(1000.0);
    }
    PeakRun f({low, high, other});
    const CZoom window(CMilliseconds(60000), CMilliseconds(160000), -1000.0, 1000.0);
    // The selection goes by index and is shorter than the number of probes; a probe beyond its end
    // counts as not selected.
    const std::vector<int> firstTwo = {1, 1};

    // Eleven points over 100 s lie 100000 / (11 - 1) = 10000 ms apart, both ends of the window
    // included.
    auto traces = Results::BuildEnvelopeTraces(f.run.get(), 0, &firstTwo, 11, &window, 0);
    ASSERT_EQ(traces.size(), 3u);
    const double offsets[] = {0.0, 5.0, 10.0};   // minimum, middle, maximum
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const CProbeResult* trace = traces[static_cast<size_t>(k)].get();
        ASSERT_EQ(trace->GetSampleCount(), 11);
        EXPECT_EQ(trace->GetSegmentInterval(0).GetMilliseconds(), 10000);
        // The start time carries the window's start with its sign turned: a window from 60000 ms
        // gives -60000.
        EXPECT_EQ(trace->GetStartTime().GetMilliseconds(), -60000);
        EXPECT_DOUBLE_EQ(trace->GetValue(0), 60.0 + offsets[k]);
        EXPECT_DOUBLE_EQ(trace->GetValue(10), 160.0 + offsets[k]);
    }

    // Without a point count the traces keep the step of the probes.
    auto raw = Results::BuildEnvelopeTraces(f.run.get(), 0, &firstTwo, 0, &window, 0);
    ASSERT_EQ(raw.size(), 3u);
    // From 60 s to 160 s at one reading a second makes 101 samples, as both ends count.
    EXPECT_EQ(raw[0]->GetSampleCount(), 101);
    EXPECT_DOUBLE_EQ(raw[2]->GetValue(0), 70.0);

    // The answer is an empty list and not three empty traces if there is no window, no run, no
    // selected probe in the run or no length to the window. Callers have to check the size before
    // they index.
    EXPECT_TRUE(Results::BuildEnvelopeTraces(f.run.get(), 0, &firstTwo, 11, nullptr, 0).empty());
    EXPECT_TRUE(Results::BuildEnvelopeTraces(nullptr, 0, &firstTwo, 11, &window, 0).empty());
    EXPECT_TRUE(Results::BuildEnvelopeTraces(f.run.get(), 3, &firstTwo, 11, &window, 0).empty());
    const std::vector<int> fifth = {0, 0, 0, 0, 1};
    EXPECT_TRUE(Results::BuildEnvelopeTraces(f.run.get(), 0, &fifth, 11, &window, 0).empty());
    const CZoom single(CMilliseconds(60000), CMilliseconds(60000), -1000.0, 1000.0);
    EXPECT_TRUE(Results::BuildEnvelopeTraces(f.run.get(), 0, &firstTwo, 0, &single, 0).empty());
}

// Every probe of the run takes part in the envelope, the fortieth as much as
// the first: probe 40 is the hottest and probe 33 the coldest at every step;
// a gap in one probe leaves the others to decide that step.
TEST(PeakDifferenceResults, EnvelopeTakesEveryProbeOfALargeRun)
{
    // Apart from the two special probes, probe p reads 100 + p + s at second s, so probe 39 is the
    // next hottest: 142 at 3 s and 146 at 7 s.
    std::vector<std::vector<double>> probes;
    for (int p = 1; p <= 40; ++p) {
        std::vector<double> values;
        for (int s = 0; s <= 20; ++s)
            values.push_back(p == 40 ? 500.0 + s : p == 33 ? -50.0 - s : 100.0 + p + s);
        probes.push_back(values);
    }
    // Index 39 is probe 40, the hottest. Its gap at 7 s is why every case expects the 146 of probe
    // 39 there.
    probes[39][7] = kSampleNoReading;
    PeakRun f(probes);
    const CZoom window(CMilliseconds(0), CMilliseconds(20000), -1000.0, 1000.0);

    struct Case {
        const char* name;
        std::vector<int> selection;
        bool all;
        double minimumAt3;
        double maximumAt3;
        double maximumAt7;
    };
    // Without probe 40 the maximum at 3 s drops from 503 to 142, while the minimum stays with
    // probe 33 at -50 - 3 = -53.
    std::vector<int> withoutHottest(40, 1);
    withoutHottest[39] = 0;
    const Case cases[] = {
        {"every probe", {}, true, -53.0, 503.0, 100.0 + 39 + 7},
        {"every probe selected", std::vector<int>(40, 1), false, -53.0, 503.0, 100.0 + 39 + 7},
        {"all but the hottest", withoutHottest, false, -53.0, 100.0 + 39 + 3, 100.0 + 39 + 7},
        {"the last two", [] {
             std::vector<int> v(40, 0);
             v[38] = v[39] = 1;
             return v;
         }(), false, 100.0 + 39 + 3, 503.0, 100.0 + 39 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null selection means every probe. The first case passes null and not its empty vector,
        // which would select none.
        auto traces = Results::BuildEnvelopeTraces(f.run.get(), 0, c.all ? nullptr : &c.selection, 0, &window, 0);
        ASSERT_EQ(traces.size(), 3u);
        ASSERT_EQ(traces[0]->GetSampleCount(), 21);
        EXPECT_DOUBLE_EQ(traces[0]->GetValue(3), c.minimumAt3);
        EXPECT_DOUBLE_EQ(traces[2]->GetValue(3), c.maximumAt3);
        // The middle trace is the mean of the two extremes at that step and not of all probes:
        // (-53 + 503) / 2 = 225 for the full run.
        EXPECT_DOUBLE_EQ(traces[1]->GetValue(3), (c.minimumAt3 + c.maximumAt3) / 2.0);
        EXPECT_DOUBLE_EQ(traces[2]->GetValue(7), c.maximumAt7);
    }
}

// Each zone becomes a window and so a column. Of the four spreads 5, 8, 20 and 2, the limit of 6
// is broken by the second and third.
TEST(PeakDifferenceResults, OneResultPerOvenZoneAndZoneRules)
{
    // Inside zones of 2 s: heated, heated, unheated, heated. The spread is
    // 5 at 1 s, 8 at 3 s, 20 at 5 s and 2 at 7 s.
    const std::vector<std::vector<double>> probes = {{10, 10, 10, 10, 10, 10, 10, 10},
                                                     {10, 15, 10, 18, 10, 30, 10, 12}};
    struct Case {
        const char* name;
        int alarmsPerZone;
        // Counts heated zones from 0, unlike the windows. Zone 2 is therefore the fourth window,
        // whose spread of 2 breaks nothing; the 20 of the unheated third window must not be
        // flagged for it.
        int ruleZone;
        std::vector<unsigned> flags;   // per window
    };
    const Case cases[] = {
        {"rule for every window", 0, 1, {0, 1, 1, 0}},
        {"rule of heated zone 1 only", 1, 1, {0, 1, 0, 0}},
        {"rule of heated zone 2: the fourth window", 1, 2, {0, 0, 0, 0}},
        {"rule without a zone", 1, -1, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakRun f(probes);
        f.run.file->SetOven(results_run::TimedOven({1, 1, 0, 1}), 1);
        f.parameters->GetZoneCalculation().SetCalculationType(CZoneCalculation::typePerZone);
        f.parameters->m_bAlarmsPerZone = c.alarmsPerZone;
        auto* rule = new CAlarmParametersDouble(1, 6.0);
        rule->SetZone(c.ruleZone);
        f.AddRule(rule);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        ASSERT_EQ(f.results()->GetColumnCount(), 4);
        const double differences[] = {5.0, 8.0, 20.0, 2.0};
        const long long times[] = {1000, 3000, 5000, 7000};
        int raised = 0;
        for (int w = 0; w < 4; ++w) {
            SCOPED_TRACE(w);
            const CPeakDifferenceResult* r = f.results()->GetZoneResult(w);
            ASSERT_TRUE(r->IsValid());
            EXPECT_DOUBLE_EQ(r->GetPeakDifference(), differences[w]);
            EXPECT_EQ(r->GetTime().GetMilliseconds(), times[w]);
            EXPECT_EQ(r->GetAlarmFlags(), c.flags[static_cast<size_t>(w)]);
            if (r->GetAlarmFlags() != 0) {
                // Alarms are raised in window order, so counting up while walking the windows
                // pairs each flagged cell with its alarm.
                const CAlarm* alarm = f.run->GetAlarm(raised++);
                ASSERT_NE(alarm, nullptr);
                // The alarm names its window by position, the unheated one included: the spread of
                // 20 is reported for zone 2.
                EXPECT_EQ(alarm->GetFirstZone(), w);
                EXPECT_EQ(alarm->GetLastZone(), w);
            }
        }
        EXPECT_EQ(f.run->GetAlarmCount(), raised);
    }

    // A zone range spanning the first two heated zones: one window, its
    // alarm names both zones.
    PeakRun f(probes);
    f.run.file->SetOven(results_run::TimedOven({1, 1, 0, 1}), 1);
    CZoneCalculation& zones = f.parameters->GetZoneCalculation();
    zones.SetCalculationType(CZoneCalculation::typeRanges);
    // Ranges already present are removed first, so that the single range added next gives exactly
    // one column.
    zones.ClearRanges();
    zones.AddRange(0, 1);
    f.AddRule(new CAlarmParametersDouble(1, 6.0));
    ASSERT_EQ(f.analysis.Calculate(), 1);
    ASSERT_EQ(f.results()->GetColumnCount(), 1);
    // The window joins the first two zones and keeps the larger of their spreads, 8 over 5. The 20
    // lies outside it.
    EXPECT_DOUBLE_EQ(f.cell()->GetPeakDifference(), 8.0);
    ASSERT_EQ(f.run->GetAlarmCount(), 1);
    EXPECT_EQ(f.run->GetAlarm(0)->GetFirstZone(), 0);
    EXPECT_EQ(f.run->GetAlarm(0)->GetLastZone(), 1);
}

TEST(PeakDifferenceResults, OverlayReadsTheFlagsOfTheBaseRunsProbes)
{
    // Probes of one overlay compared with each other (sorted by probe): the
    // flag of a probe is the flag of the base run's probe with its number,
    // and no flag counts when the runs do not hold the same probes.
    struct Case {
        const char* name;
        std::vector<int> overlayNumbers;
        double difference;
    };
    const Case cases[] = {
        {"same probes: probe 3 left out by the base run's flag", {1, 2, 3}, 2.0},
        {"probes in another order: the flags are ignored", {3, 2, 1}, 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakRun f({{0, 0}, {0, 0}, {0, 0}});
        f.parameters->SetProbeFlagCount(3, 1);
        // Index 2 is probe 3 of the base run. The flags live in the parameters and are set up for
        // the base run's probes, not for the overlay's.
        f.parameters->SetProbeIncluded(2, 0);
        auto* overlay = new CVekfile(0);
        const double values[] = {10.0, 12.0, 40.0};
        for (int i = 0; i < 3; ++i)
            overlay->AddProbeResult(Trace(c.overlayNumbers[static_cast<size_t>(i)], {values[i], values[i]}));
        ASSERT_GE(f.run->AddOverlay(overlay), 0);

        // Passed straight to the calculation and not handed to an analysis, so it can live on the
        // stack.
        CPeakDifferenceAnalysisDisplayOptions options;
        options.SetSortBy(1);
        Results results(nullptr);
        // The overlay itself is the run being calculated. It reaches the base run's probes through
        // the AddOverlay call above, which therefore has to come first.
        ASSERT_EQ(results.CalculatePeakDifference(overlay, nullptr, -1, f.parameters, &options), 1);
        ASSERT_NE(results.GetZoneResult(0), nullptr);
        EXPECT_DOUBLE_EQ(results.GetZoneResult(0)->GetPeakDifference(), c.difference);
    }
}

}  // namespace peak_difference_results_test
