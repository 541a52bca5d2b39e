// The maximum/minimum calculation over a small run with known readings:
// per-probe extremes and their earliest times, statistics, deviations,
// spreads and delta T across the probes, the threshold time, and the
// alarms the results raise on the run.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/logger/sample_interval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace maximum_minimum_results_test {

namespace {

using Results = CMaximumMinimumAnalysisResults;

constexpr unsigned kAllItems = 0xFFu;

// The mean and sample standard deviation of the valid readings (a NaN is no
// sample of a trace) by their definitions in long double: what the entries
// hold within kSumsTolerance relative (their sums are taken in lanes). With
// fewer than two readings both are unset (an entry asked for the deviation
// takes the mean with it).
struct ReferenceStatistics
{
    double mean = 0.0;
    double deviation = 0.0;
};

ReferenceStatistics ReferenceOf(const std::vector<double>& values)
{
    long double sum = 0.0L;
    long long k = 0;
    for (double v : values)
        if (IsValidValue(v) && !std::isnan(v)) {
            sum += v;
            ++k;
        }
    const long double mean = sum / k;
    long double squares = 0.0L;
    for (double v : values)
        if (IsValidValue(v) && !std::isnan(v))
            squares += (v - mean) * (v - mean);
    ReferenceStatistics reference;
    reference.mean = k > 1 ? static_cast<double>(mean) : kUnsetValue;
    reference.deviation = k > 1 ? static_cast<double>(std::sqrt(squares / (k - 1))) : kUnsetValue;
    return reference;
}

constexpr double kSumsTolerance = 1e-12;

void ExpectNearReference(double value, double reference)
{
    if (!IsValidValue(reference)) {
        EXPECT_EQ(value, reference);
        return;
    }
    EXPECT_NEAR(value, reference, kSumsTolerance * std::fabs(reference)) << value << " against " << reference;
}

// Readings at 0, 1000, 2000, 3000 and 4000 ms.
const std::vector<double> kFirst = {20.0, 50.0, 80.0, 80.0, 40.0};    // maximum twice, mode 80
const std::vector<double> kSecond = {30.0, 60.0, 70.0, 65.0, 25.0};
const std::vector<double> kDifference = {100.0, 5.0, 5.0, 5.0, 5.0};  // probe type 7

CProbeResult* MakeTrace(int number, const std::vector<double>& values, int probeType = 2)
{
    auto* trace = new CProbeResult(number);
    trace->SetMeasurementType(0);
    trace->SetProbeType(probeType);
    trace->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
    return trace;
}

// A run with an oven, the probes given and its full window as the window
// of the calculation; the maximum/minimum analysis attached to it.
struct MaxMinRun {
    CVekfile run;
    CMaximumMinimumAnalysis analysis;
    CMaximumMinimumAnalysisParameters* parameters = nullptr;

    explicit MaxMinRun(bool withDifferenceProbe = true)
    {
        auto* file = new CProcessFile;
        file->SetOven(new COven, 1);
        run.SetProcessFile(file);
        run.SetProcessFileOwned(true);
        run.AddProbeResult(MakeTrace(1, kFirst));
        run.AddProbeResult(MakeTrace(2, kSecond));
        if (withDifferenceProbe)
            run.AddProbeResult(MakeTrace(3, kDifference, 7));
        run.UpdateFullZoom();
        run.SetZoomMode(0);
        analysis.SetVekfile(&run);
        parameters = new CMaximumMinimumAnalysisParameters;
        parameters->DeleteAlarmParameters();
        parameters->m_dNominal = 50.0;
        analysis.SetParameters(parameters);
    }

    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }

    int Calculate(unsigned items = kAllItems)
    {
        analysis.SetFlags(items);
        return analysis.Calculate();
    }

    CAlarmParametersDouble* AddRule(unsigned id, double limit)
    {
        auto* rule = new CAlarmParametersDouble(static_cast<int>(id), limit, 1);
        parameters->AddAlarmParameters(rule);
        return rule;
    }
};

CZoom Window(long long start, long long end)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), 0.0, 100.0);
}

// The entry of a probe of the readings given, calculated after the two
// short probes of the fixture.
CMaximumMinimumResult EntryOfTheProbe(const std::vector<double>& values, unsigned items = kAllItems)
{
    MaxMinRun f(false);
    f.run.AddProbeResult(MakeTrace(3, values));
    f.run.UpdateFullZoom();
    const CMaximumMinimumResult* e = f.Calculate(items) == 1 ? f.results()->GetResult(2, 0) : nullptr;
    if (e == nullptr) {
        ADD_FAILURE() << "no entry calculated";
        return CMaximumMinimumResult();
    }
    return *e;
}

// Noise in [0, 1) from a fixed seed.
struct Noise {
    std::uint64_t state;
    double operator()()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

// The entry of a humidity probe of the readings (one a second) over the
// whole run, calculated with the flags.
CMaximumMinimumResult HumidityEntry(const std::vector<double>& readings, unsigned flags)
{
    CVekfile run;
    auto* file = new CProcessFile;
    file->SetOven(new COven, 1);
    run.SetProcessFile(file);
    run.SetProcessFileOwned(true);
    CProbeResult* trace = MakeTrace(1, readings);
    trace->SetMeasurementType(3);
    run.AddProbeResult(trace);
    run.UpdateFullZoom(0, 3);
    run.SetZoomMode(0);
    CMaximumMinimumAnalysis analysis;
    analysis.SetInstance(3);
    analysis.SetVekfile(&run);
    analysis.SetFlags(flags);
    EXPECT_EQ(analysis.Calculate(), 1);
    const auto* r = dynamic_cast<Results*>(analysis.GetResults());
    const CMaximumMinimumResult* e = r != nullptr ? r->GetResult(0, 0) : nullptr;
    if (e == nullptr) {
        ADD_FAILURE() << "no entry calculated";
        return CMaximumMinimumResult();
    }
    return *e;
}

} // namespace

TEST(MaximumMinimumResults, TheAnalysisCreatesItsResultsWithItsInstance)
{
    CVekfile run;
    CMaximumMinimumAnalysis analysis;
    analysis.SetInstance(3);
    analysis.SetVekfile(&run);
    auto* results = dynamic_cast<Results*>(analysis.GetResults());
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->GetAnalysis(), &analysis);
    EXPECT_EQ(results->GetMeasurementType(), 3);
    EXPECT_EQ(results->HasResults(), 0);
}

TEST(MaximumMinimumResults, EntriesOfEveryProbeOverTheWholeRun)
{
    MaxMinRun f;
    ASSERT_EQ(f.Calculate(), 1);
    Results* r = f.results();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetRowCount(), 3);
    ASSERT_EQ(r->GetColumnCount(), 1);
    EXPECT_EQ(r->HasResults(), 1);

    struct Row {
        double maximum;
        long long timeOfMaximum;
        double minimum;
        long long timeOfMinimum;
        double mean;
        double mode;
        double deltaT;
    };
    const Row rows[] = {
        {80.0, 2000, 20.0, 0, 54.0, 80.0, 60.0},     // the earlier of two equal maxima
        {70.0, 2000, 25.0, 4000, 50.0, 25.0, 45.0},  // all values differ: the smallest is the mode
        {100.0, 0, 5.0, 1000, 24.0, 5.0, kUnsetValue},   // probe type 7 has no delta T of its own
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const Row& want = rows[row];
        const CMaximumMinimumResult* e = r->GetResult(row, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->IsValid(), 1);
        EXPECT_DOUBLE_EQ(e->GetMaximum(), want.maximum);
        EXPECT_EQ(e->GetTimeOfMaximum().GetMilliseconds(), want.timeOfMaximum);
        EXPECT_DOUBLE_EQ(e->GetMinimum(), want.minimum);
        EXPECT_EQ(e->GetTimeOfMinimum().GetMilliseconds(), want.timeOfMinimum);
        EXPECT_DOUBLE_EQ(e->GetMean(), want.mean);
        EXPECT_DOUBLE_EQ(e->GetMode(), want.mode);
        EXPECT_DOUBLE_EQ(e->GetDeltaT(), want.deltaT);
        EXPECT_DOUBLE_EQ(e->GetMaximumDeviation(), want.maximum - 50.0);
        EXPECT_DOUBLE_EQ(e->GetMinimumDeviation(), want.minimum - 50.0);
    }
    // Sample standard deviation of the first probe: sqrt(2720 / 4).
    EXPECT_NEAR(r->GetResult(0, 0)->GetStandardDeviation(), std::sqrt(680.0), 1e-9);

    // The row read through the common interface and by value kind.
    EXPECT_EQ(r->GetResult(1), r->GetResult(1, 0));
    EXPECT_EQ(r->GetResult(3), nullptr);
    EXPECT_EQ(r->GetResult(0, 1), nullptr);
    EXPECT_DOUBLE_EQ(r->GetResultValue(0, CMaximumMinimumResult::valueMaximum, 0), 80.0);
    EXPECT_DOUBLE_EQ(r->GetResultValue(1, CMaximumMinimumResult::valueMinimum, 0), 25.0);
    EXPECT_DOUBLE_EQ(r->GetResultValue(0, CMaximumMinimumResult::valueDeltaT, 0), 60.0);
    EXPECT_EQ(r->GetResultValue(0, 0x200, 0), CAnalysisResults::kNoResultValue);
    EXPECT_EQ(r->GetPassFailStatus(), 2);
}

TEST(MaximumMinimumResults, SpreadAndDeltaTAcrossTheProbesLeaveOutDifferenceProbes)
{
    MaxMinRun f;
    ASSERT_EQ(f.Calculate(), 1);
    Results* r = f.results();
    ASSERT_NE(r, nullptr);
    // Maxima 80 and 70; the difference probe's 100 takes no part.
    EXPECT_DOUBLE_EQ(r->GetSpread(0), 10.0);
    EXPECT_DOUBLE_EQ(r->GetResultValue(0, Results::kSpreadValue, 0), 10.0);
    ASSERT_EQ(r->GetSpreadHighProbeCount(0), 1);
    EXPECT_EQ(r->GetSpreadHighProbe(0, 0), 0);
    ASSERT_EQ(r->GetSpreadLowProbeCount(0), 1);
    EXPECT_EQ(r->GetSpreadLowProbe(0, 0), 1);
    // Highest maximum 80 (row 0) minus lowest minimum 20 (row 0); the
    // difference probe's minimum of 5 takes no part.
    EXPECT_DOUBLE_EQ(r->GetDeltaT(0), 60.0);
    ASSERT_EQ(r->GetDeltaTHighProbeCount(0), 1);
    EXPECT_EQ(r->GetDeltaTHighProbe(0, 0), 0);
    ASSERT_EQ(r->GetDeltaTLowProbeCount(0), 1);
    EXPECT_EQ(r->GetDeltaTLowProbe(0, 0), 0);

    // Out of range.
    EXPECT_EQ(r->GetSpread(1), 0.0);
    EXPECT_EQ(r->GetDeltaT(-1), 0.0);
    EXPECT_EQ(r->GetSpreadHighProbe(0, 1), -1);
    EXPECT_EQ(r->GetDeltaTLowProbe(1, 0), -1);
    EXPECT_EQ(r->GetSpreadLowProbeCount(2), 0);
}

TEST(MaximumMinimumResults, EqualMaximaAllGoToTheSpreadList)
{
    MaxMinRun f(false);
    f.run.AddProbeResult(MakeTrace(3, {10.0, 80.0, 10.0, 10.0, 10.0}));
    f.analysis.SetVekfile(&f.run);
    ASSERT_EQ(f.Calculate(), 1);
    Results* r = f.results();
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->GetSpread(0), 10.0);
    ASSERT_EQ(r->GetSpreadHighProbeCount(0), 2);
    EXPECT_EQ(r->GetSpreadHighProbe(0, 0), 0);
    EXPECT_EQ(r->GetSpreadHighProbe(0, 1), 2);
    // Lowest minimum 10 (row 2), highest maximum 80 (rows 0 and 2).
    EXPECT_DOUBLE_EQ(r->GetDeltaT(0), 70.0);
    EXPECT_EQ(r->GetDeltaTHighProbeCount(0), 2);
    ASSERT_EQ(r->GetDeltaTLowProbeCount(0), 1);
    EXPECT_EQ(r->GetDeltaTLowProbe(0, 0), 2);
}

TEST(MaximumMinimumResults, ThresholdSpreadIsTakenAtTheFirstCrossing)
{
    MaxMinRun f;
    f.parameters->m_nSpreadMode = 1;
    f.parameters->m_dThreshold = 60.0;
    ASSERT_EQ(f.Calculate(), 1);
    Results* r = f.results();
    ASSERT_NE(r, nullptr);
    // The second probe reaches 60 at 1000 ms, before the first does (80 at
    // 2000 ms); the difference probe's 100 at 0 ms does not count.
    EXPECT_EQ(r->GetThresholdTime(0).GetMilliseconds(), 1000);
    // At 1000 ms: 50 and 60.
    EXPECT_DOUBLE_EQ(r->GetSpread(0), 10.0);
    ASSERT_EQ(r->GetSpreadHighProbeCount(0), 1);
    EXPECT_EQ(r->GetSpreadHighProbe(0, 0), 1);
    ASSERT_EQ(r->GetSpreadLowProbeCount(0), 1);
    EXPECT_EQ(r->GetSpreadLowProbe(0, 0), 0);

    // Calculating one probe again keeps the table; the lists are filled
    // anew, not appended to.
    CZoom all = Window(0, 4000);
    ASSERT_EQ(r->CalculateZoom(&f.run, &all, 1, kAllItems, f.parameters, 0), 1);
    EXPECT_DOUBLE_EQ(r->GetSpread(0), 10.0);
    EXPECT_EQ(r->GetSpreadHighProbeCount(0), 1);
    EXPECT_EQ(r->GetSpreadLowProbeCount(0), 1);

    // A threshold nobody reaches leaves the time and the spread unset.
    f.parameters->m_dThreshold = 500.0;
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_EQ(r->GetThresholdTime(0).GetMilliseconds(), kUnsetTime);
    EXPECT_EQ(r->GetSpread(0), kUnsetValue);
    EXPECT_EQ(r->GetSpreadHighProbeCount(0), 0);
}

// Long traces are scanned a stretch at a time: the extremes with their
// earliest times, the first crossing of the threshold and the mean come out
// as from one scan over the whole trace, wherever they fall.
TEST(MaximumMinimumResults, LongTracesGiveWhatOneScanGives)
{
    constexpr int kCount = 3 * 8192 + 37;
    struct Case {
        const char* name;
        int highAt[2];    // the highest value, twice
        int lowAt;
        int crossingAt;   // at or above the threshold
    } cases[] = {
        {"all within the first stretch", {5, 17}, 3, 40},
        {"on both sides of a stretch's end", {8191, 8192}, 8192 * 2 - 1, 8192},
        {"in the last, short stretch", {kCount - 30, kCount - 1}, kCount - 2, 3 * 8192 + 1},
        {"the first in one stretch, the second in the next", {100, 9000}, 20000, 16383},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(kCount);
        for (int i = 0; i < kCount; ++i)
            values[static_cast<size_t>(i)] = 40.0 + (i * 7919 % 1000) * 0.01;   // 40 to 49.99
        values[static_cast<size_t>(c.highAt[0])] = values[static_cast<size_t>(c.highAt[1])] = 95.5;
        values[static_cast<size_t>(c.lowAt)] = -3.25;
        for (int i = c.crossingAt + 1; i < kCount; i += 2)
            if (i != c.lowAt)
                values[static_cast<size_t>(i)] = 60.0 + (i % 5);
        values[static_cast<size_t>(c.crossingAt)] = 88.0;
        MaxMinRun f(false);
        f.run.AddProbeResult(MakeTrace(3, values));
        f.run.UpdateFullZoom();
        f.parameters->m_nSpreadMode = 1;
        f.parameters->m_dThreshold = 85.0;
        ASSERT_EQ(f.Calculate(), 1);
        Results* r = f.results();
        ASSERT_NE(r, nullptr);
        const CMaximumMinimumResult* e = r->GetResult(2, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetMaximum(), 95.5);
        EXPECT_EQ(e->GetTimeOfMaximum().GetMilliseconds(), 1000LL * std::min(c.highAt[0], c.highAt[1]));
        EXPECT_EQ(e->GetMinimum(), -3.25);
        EXPECT_EQ(e->GetTimeOfMinimum().GetMilliseconds(), 1000LL * c.lowAt);
        ExpectNearReference(e->GetMean(), ReferenceOf(values).mean);
        // The short probes never reach 85.
        const int firstCrossing = std::min({c.crossingAt, c.highAt[0], c.highAt[1]});
        EXPECT_EQ(r->GetThresholdTime(0).GetMilliseconds(), 1000LL * firstCrossing);
    }
}

// Where the trace rises (or falls) every block of the scan holds a value
// beyond the extreme so far and its first place is looked for: the earliest
// time of the extreme comes out wherever in a block, among four readings, or
// in the short end of the trace it lies, whether the scan also keeps the
// readings for the statistics or takes the extremes alone.
TEST(MaximumMinimumResults, RisingAndFallingTracesGiveTheEarliestTimeOfEachExtreme)
{
    constexpr int kCount = 2 * 8192 + 301;
    struct Case {
        const char* name;
        int extremeAt[2];   // the extreme value, twice
        bool falling;
    } cases[] = {
        {"rising, twice among four readings", {4097, 4098}, false},
        {"rising, at a block's end and the next block's start", {1023, 1024}, false},
        {"rising, in the trace's short end", {kCount - 3, kCount - 1}, false},
        {"falling, the second lane of four", {8194, 9000}, true},
        {"falling, the trace's last reading", {kCount - 1, kCount - 1}, true},
    };
    for (const unsigned items : {kAllItems, Results::flagMaximum | Results::flagMinimum}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (items == kAllItems ? ", every item" : ", the extremes"));
            std::vector<double> values(kCount);
            for (int i = 0; i < kCount; ++i) {
                const double step = 0.001 * i;
                values[static_cast<size_t>(i)] = c.falling ? 100.0 - step : 20.0 + step;
            }
            const double extreme = c.falling ? -5.5 : 150.25;
            values[static_cast<size_t>(c.extremeAt[0])] = values[static_cast<size_t>(c.extremeAt[1])] = extreme;
            const CMaximumMinimumResult e = EntryOfTheProbe(values, items);
            // The plain definition: the first reading of the highest (lowest) value.
            int highAt = 0;
            int lowAt = 0;
            for (int i = 1; i < kCount; ++i) {
                if (values[static_cast<size_t>(i)] > values[static_cast<size_t>(highAt)])
                    highAt = i;
                if (values[static_cast<size_t>(i)] < values[static_cast<size_t>(lowAt)])
                    lowAt = i;
            }
            EXPECT_EQ(e.GetMaximum(), values[static_cast<size_t>(highAt)]);
            EXPECT_EQ(e.GetTimeOfMaximum().GetMilliseconds(), 1000LL * highAt);
            EXPECT_EQ(e.GetMinimum(), values[static_cast<size_t>(lowAt)]);
            EXPECT_EQ(e.GetTimeOfMinimum().GetMilliseconds(), 1000LL * lowAt);
            EXPECT_EQ(c.falling ? lowAt : highAt, std::min(c.extremeAt[0], c.extremeAt[1]));
        }
        // A highest value of zero, -0 in one block and 0 in a later one
        // that holds no higher value: the first of them, with its sign.
        SCOPED_TRACE(items == kAllItems ? "zeros, every item" : "zeros, the extremes");
        std::vector<double> values(kCount);
        for (int i = 0; i < kCount; ++i)
            values[static_cast<size_t>(i)] = -50.0 + 0.001 * i;
        values[700] = -0.0;
        values[5000] = 0.0;
        values[kCount - 1] = -1.0;
        const CMaximumMinimumResult e = EntryOfTheProbe(values, items);
        EXPECT_EQ(e.GetMaximum(), 0.0);
        EXPECT_TRUE(std::signbit(e.GetMaximum()));
        EXPECT_EQ(e.GetTimeOfMaximum().GetMilliseconds(), 700000);
    }
}

// The mode of an entry is the one of every reading in the window, whether
// the trace is short, spans several stretches of the scan or is long enough
// to be sorted in parts, and the standard deviation is the same with the
// mode or without. Unset readings and NaNs are no samples; a negative
// invalid reading is one (a temperature trace keeps it for the mode to leave
// out).
TEST(MaximumMinimumResults, TheModeIsTheOneOfTheWindowsReadings)
{
    const double nan = std::nan("");
    Noise noise{5};
    struct Case {
        const char* name;
        int count;
        std::function<double(int)> value;
    } cases[] = {
        {"two values", 2, [](int i) { return i == 0 ? 30.5 : 20.0; }},
        {"all equal", 9, [](int) { return 42.0; }},
        {"a tie, the larger pair first", 6, [](int i) { return i < 2 ? 90.0 : i < 4 ? 10.0 : 50.0 + i; }},
        {"unset and negative invalid readings among them", 20000,
         [&](int i) {
             return i % 13 == 0 ? (i % 2 ? kUnsetValue : -kUnsetInvalid) : i % 50 == 1 ? 77.5 : 25.0 + noise() * 200.0;
         }},
        {"few distinct readings, invalid ones among them", 20000,
         [&](int i) { return i % 13 == 0 ? -kUnsetInvalid : std::round(noise() * 4000) / 16; }},
        {"a NaN before the one reading", 2, [&](int i) { return i == 0 ? nan : 5.0; }},
        {"a NaN among them", 20000, [&](int i) { return i == 9000 ? nan : 25.0 + noise() * 200.0; }},
        {"zeros of both signs at the bottom", 3 * 8192 + 37,
         [&](int i) { return i % 500 == 0 ? (i % 1000 == 0 ? -0.0 : 0.0) : 1.0 + noise(); }},
        // The scan takes every fourth reading in a lane of its own: the first
        // zero (here 0) in the last lane, a later one (-0) in the first.
        {"zeros of both signs at the bottom, the first in a later lane", 3 * 8192 + 37,
         [&](int i) { return i % 501 == 3 ? ((i / 501) % 2 == 0 ? 0.0 : -0.0) : 1.0 + noise(); }},
        {"zeros of both signs at the top, the first in a later lane", 3 * 8192 + 37,
         [&](int i) { return i % 501 == 2 ? ((i / 501) % 2 == 0 ? -0.0 : 0.0) : -1.0 - noise(); }},
        {"a survey's length of noisy readings", 280000,
         [&](int i) { return i % 1001 == 0 ? kUnsetValue : 25.0 + 205.0 * std::sin(i * 5e-6) + noise() * 0.4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(static_cast<size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            values[static_cast<size_t>(i)] = c.value(i);
        const CMaximumMinimumResult e = EntryOfTheProbe(values);
        double want = 0;
        ASSERT_EQ(ComputeMode(c.count, values.data(), &want), 0u);
        const double mode = e.GetMode();
        std::uint64_t bits[2];
        std::memcpy(&bits[0], &mode, sizeof mode);
        std::memcpy(&bits[1], &want, sizeof want);
        EXPECT_EQ(bits[0], bits[1]) << mode << " against " << want;

        // The mean and the standard deviation, whose sums the mode takes on
        // its way, are the ones of their definitions, with the mode or
        // without.
        const ReferenceStatistics reference = ReferenceOf(values);
        const double mean = e.GetMean();
        const CMaximumMinimumResult alone = EntryOfTheProbe(values, kAllItems & ~0x20u);
        ExpectNearReference(mean, reference.mean);
        ExpectNearReference(e.GetStandardDeviation(), reference.deviation);
        ExpectNearReference(alone.GetStandardDeviation(), reference.deviation);
        EXPECT_EQ(mean, alone.GetMean());
    }
}

// The probes of a run hand the memory their statistics work in from one to
// the next: probes of every kind after each other (a logger's few distinct
// readings, noise long enough to be sorted in parts, a NaN, unset readings,
// a short trace, one switched off between them) each get the mode, mean and
// standard deviation of their own readings alone, to the bit, on one thread
// and with the probes side by side.
TEST(MaximumMinimumResults, EveryProbeGetsTheStatisticsOfItsOwnReadings)
{
    const double nan = std::nan("");
    Noise noise{17};
    constexpr int kCount = 150000;
    const std::function<double(int)> probes[] = {
        [&](int i) { return 25.0 + 205.0 * std::sin(i * 7e-6) + noise() * 0.4; },
        [&](int) { return std::round(noise() * 2000) / 10; },
        [&](int i) { return i % 29 == 0 ? kUnsetValue : i % 3 ? 231.0 + noise() * 0.4 : 25.0 + 200.0 * noise(); },
        [&](int i) { return i == 77 ? nan : std::floor(noise() * 50) / 4; },
        [&](int i) { return i % 2 ? 7.5 : 230.0 + noise() * 1e-3; },
        [&](int i) { return i % 5000 == 0 ? (i % 10000 == 0 ? -0.0 : 0.0) : noise() * 2.0 - 1.0; },
    };
    const int count = static_cast<int>(std::size(probes));
    std::vector<std::vector<double>> readings;
    for (const auto& value : probes) {
        std::vector<double> values(kCount);
        for (int i = 0; i < kCount; ++i)
            values[static_cast<size_t>(i)] = value(i);
        readings.push_back(std::move(values));
    }
    auto bitsOf = [](double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    };
    // Each probe's entry calculated with no other long probe in the run.
    struct Alone {
        double mode;
        double mean;
        double deviation;
    };
    std::vector<Alone> alone;
    for (const auto& values : readings) {
        const CMaximumMinimumResult e = EntryOfTheProbe(values);
        double want = 0;
        ASSERT_EQ(ComputeMode(kCount, values.data(), &want), 0u);
        EXPECT_EQ(bitsOf(e.GetMode()), bitsOf(want));
        alone.push_back({e.GetMode(), e.GetMean(), e.GetStandardDeviation()});
    }
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        CWorkerPool::SetThreadLimit(threads);
        MaxMinRun f(false);
        for (int p = 0; p < count; ++p)
            f.run.AddProbeResult(MakeTrace(3 + p, readings[static_cast<size_t>(p)]));
        // A short probe, and one switched off, between the long ones.
        f.run.AddProbeResult(MakeTrace(3 + count, {4.0, 4.0, 9.5}));
        f.run.GetProbeResult(count + 2)->SetEnabled(0);
        f.run.AddProbeResult(MakeTrace(4 + count, {12.0, 3.0, 12.0}));
        for (int p = 0; p < count; ++p)
            f.run.AddProbeResult(MakeTrace(5 + count + p, readings[static_cast<size_t>(count - 1 - p)]));
        f.run.UpdateFullZoom();
        const int calculated = f.Calculate();
        CWorkerPool::SetThreadLimit(0);
        ASSERT_EQ(calculated, 1);
        Results* r = f.results();
        for (int row = 0; row < 2 * count + 4; ++row) {
            SCOPED_TRACE(row);
            const CMaximumMinimumResult* e = r->GetResult(row, 0);
            ASSERT_NE(e, nullptr);
            const int p = row - 2;
            if (p < 0 || p == count + 1)
                continue;   // the fixture's own probes and the short one
            if (p == count) {
                EXPECT_TRUE(IsUnsetValue(e->GetMode()));
                continue;
            }
            const Alone& want = alone[static_cast<size_t>(p < count ? p : 2 * count + 1 - p)];
            EXPECT_EQ(bitsOf(e->GetMode()), bitsOf(want.mode));
            EXPECT_EQ(bitsOf(e->GetMean()), bitsOf(want.mean));
            EXPECT_EQ(bitsOf(e->GetStandardDeviation()), bitsOf(want.deviation));
        }
        EXPECT_EQ(r->GetResult(count + 3, 0)->GetMode(), 12.0);
    }
}

TEST(MaximumMinimumResults, FlagsChooseTheStatistics)
{
    struct Case {
        const char* label;
        unsigned items;
        double mean;
        double standardDeviation;
        double mode;
        double maximumDeviation;
    };
    const double sd = std::sqrt(680.0);
    const Case cases[] = {
        {"extremes only: statistics count as zero", 0x3, 0.0, 0.0, 0.0, 0.0},
        {"mean alone", 0x13, 54.0, kUnsetValue, 0.0, 0.0},
        {"standard deviation brings the mean", 0x0B, 54.0, sd, 0.0, 0.0},
        {"mode", 0x23, 0.0, 0.0, 80.0, 0.0},
        {"deviation from the nominal", 0x07, 0.0, 0.0, 0.0, 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MaxMinRun f;
        ASSERT_EQ(f.Calculate(c.items), 1);
        const CMaximumMinimumResult* e = f.results()->GetResult(0, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(e->GetMaximum(), 80.0);
        EXPECT_NEAR(e->GetMean(), c.mean, 1e-9);
        EXPECT_NEAR(e->GetStandardDeviation(), c.standardDeviation, 1e-9);
        EXPECT_DOUBLE_EQ(e->GetMode(), c.mode);
        EXPECT_DOUBLE_EQ(e->GetMaximumDeviation(), c.maximumDeviation);
        // Delta T is asked with flag 128 only.
        EXPECT_EQ(e->GetDeltaT(), kUnsetValue);
        EXPECT_EQ(f.results()->GetDeltaT(0), kUnsetValue);
    }
}

TEST(MaximumMinimumResults, WindowsWithFewOrNoSamples)
{
    MaxMinRun f;
    f.analysis.SetFlags(0x0B);

    // One sample: no standard deviation, and so no mean either.
    CZoom one = Window(2000, 2000);
    f.analysis.SetWindow(&one);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    const CMaximumMinimumResult* e = f.results()->GetResult(0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->GetMaximum(), 80.0);
    EXPECT_EQ(e->GetMean(), kUnsetValue);
    EXPECT_EQ(e->GetStandardDeviation(), kUnsetValue);

    // No sample at all: a valid entry without extremes or times.
    CZoom none = Window(50000, 60000);
    f.analysis.SetWindow(&none);
    f.analysis.SetFlags(0x3);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    e = f.results()->GetResult(0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->IsValid(), 1);
    EXPECT_EQ(e->GetMaximum(), kUnsetValue);
    EXPECT_EQ(e->GetMinimum(), kUnsetValue);
    EXPECT_EQ(e->GetTimeOfMaximum().GetMilliseconds(), kUnsetTime);
    EXPECT_EQ(e->GetTimeOfMinimum().GetMilliseconds(), kUnsetTime);
    EXPECT_EQ(e->GetMean(), 0.0);
    EXPECT_EQ(e->GetStandardDeviation(), 0.0);
}

TEST(MaximumMinimumResults, DisabledProbeHasNoValueAndNoPartInDeltaT)
{
    MaxMinRun f;
    f.run.GetProbeResult(0)->SetEnabled(0);
    ASSERT_EQ(f.Calculate(), 1);
    Results* r = f.results();
    const CMaximumMinimumResult* e = r->GetResult(0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->IsValid(), 0);
    EXPECT_EQ(e->GetMaximum(), kUnsetValue);
    // Only the second probe is left: 70 - 25.
    EXPECT_DOUBLE_EQ(r->GetDeltaT(0), 45.0);
    EXPECT_DOUBLE_EQ(r->GetSpread(0), 0.0);
    EXPECT_EQ(r->GetSpreadHighProbe(0, 0), 1);
}

TEST(MaximumMinimumResults, CalculatingOneProbeInAWindowKeepsTheOtherRows)
{
    MaxMinRun f;
    ASSERT_EQ(f.Calculate(), 1);
    Results* r = f.results();
    CZoom early = Window(0, 1000);
    ASSERT_EQ(r->CalculateZoom(&f.run, &early, 1, kAllItems, f.parameters, 0), 1);
    ASSERT_EQ(r->GetRowCount(), 3);
    // The second probe's row holds the window's values ...
    EXPECT_DOUBLE_EQ(r->GetResult(1, 0)->GetMaximum(), 60.0);
    EXPECT_DOUBLE_EQ(r->GetResult(1, 0)->GetMinimum(), 30.0);
    // ... and the other rows their whole-run values.
    EXPECT_DOUBLE_EQ(r->GetResult(0, 0)->GetMaximum(), 80.0);
    EXPECT_DOUBLE_EQ(r->GetResult(2, 0)->GetMaximum(), 100.0);
    EXPECT_DOUBLE_EQ(r->GetSpread(0), 20.0);
}

TEST(MaximumMinimumResults, WithoutParametersOfItsOwnTheRecipesAreUsed)
{
    MaxMinRun f;
    auto* recipe = new CRecipe;
    auto* stored = new CMaximumMinimumAnalysisParameters;
    stored->DeleteAlarmParameters();
    stored->m_dNominal = 70.0;
    stored->AddAlarmParameters(new CAlarmParametersDouble(0x1, 75.0, 1));
    recipe->AddAnalysisParameters(stored);
    f.run.GetProcessFile()->SetRecipe(recipe, 1);
    f.analysis.SetParameters(nullptr);
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_DOUBLE_EQ(f.results()->GetResult(0, 0)->GetMaximumDeviation(), 10.0);
    ASSERT_EQ(f.run.GetAlarmCount(), 1);
    EXPECT_DOUBLE_EQ(f.run.GetAlarm(0)->GetMeasuredValue(), 80.0);
}

TEST(MaximumMinimumResults, CalculationFailures)
{
    {
        SCOPED_TRACE("no oven");
        MaxMinRun f;
        f.run.GetProcessFile()->SetOven(nullptr, 1);
        EXPECT_EQ(f.Calculate(), 0);
    }
    {
        SCOPED_TRACE("deviation without parameters");
        MaxMinRun f;
        Results* r = f.results();
        EXPECT_EQ(r->Calculate(&f.run, 0x4, nullptr, 0), 0);
        EXPECT_EQ(r->Calculate(&f.run, 0x3, nullptr, 0), 1);
    }
    {
        SCOPED_TRACE("no probe of the measurement type");
        MaxMinRun f;
        f.results()->SetMeasurementType(3);
        EXPECT_EQ(f.Calculate(), 0);
    }
    {
        SCOPED_TRACE("a probe index past the probes");
        MaxMinRun f;
        CZoom all = Window(0, 4000);
        EXPECT_EQ(f.results()->CalculateZoom(&f.run, &all, 7, kAllItems, f.parameters, 0), 0);
    }
    EXPECT_EQ(Results(nullptr).Calculate(nullptr, kAllItems, nullptr, 0), 0);
}

TEST(MaximumMinimumResults, EntryAlarmsAreRaisedWithTheirMessages)
{
    struct Case {
        const char* label;
        unsigned id;
        double limit;
        int message;
        int format;
        double measured;   // of the first probe
        int above;
        bool secondProbeToo;
    };
    const double sd = std::sqrt(680.0);
    const Case cases[] = {
        {"maximum above", 0x1, 75.0, 33000, 0, 80.0, 1, false},
        {"minimum below", 0x2, 22.0, 33001, 0, 20.0, 0, false},
        {"maximum below", 0x100, 75.0, 33070, 0, 70.0, 0, false},   // the second probe
        {"absolute maximum deviation", 0x4, 25.0, 33002, 1, 30.0, 1, false},
        {"maximum deviation", 0x8, 15.0, 33004, 1, 30.0, 1, true},
        {"minimum deviation", 0x10, -27.0, 33005, 1, -30.0, 0, false},
        {"mean above", 0x20, 52.0, 33006, 0, 54.0, 1, false},
        {"mean below", 0x40, 52.0, 33007, 0, 50.0, 0, false},   // the second probe
        {"standard deviation", 0x80, 20.0, 33008, 1, sd, 1, true},
        {"delta T of the probe", 0x800, 50.0, 33084, 1, 60.0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MaxMinRun f;
        f.AddRule(c.id, c.limit);
        ASSERT_EQ(f.Calculate(), 1);
        Results* r = f.results();
        ASSERT_GE(f.run.GetAlarmCount(), 1);
        const CAlarm* alarm = f.run.GetAlarm(0);
        ASSERT_NE(alarm, nullptr);
        EXPECT_EQ(alarm->GetTextCode(), c.message);
        EXPECT_EQ(alarm->GetValueFormat(), c.format);
        EXPECT_NEAR(alarm->GetMeasuredValue(), c.measured, 1e-9);
        EXPECT_DOUBLE_EQ(alarm->GetLimit(), c.limit);
        EXPECT_EQ(alarm->GetAbove(), c.above);
        EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
        EXPECT_EQ(alarm->GetWarning(), 0);
        EXPECT_EQ(alarm->GetAnalysisType(), 2);
        EXPECT_EQ(alarm->GetUnitKind(), 0);
        EXPECT_EQ(alarm->GetFirstZone(), -1);
        EXPECT_EQ(alarm->GetLastZone(), -1);
        const int row = alarm->m_nProbe;
        ASSERT_GE(row, 0);
        EXPECT_EQ(r->GetResult(row, 0)->AreAlarmFlagsSet(c.id), 1);
        EXPECT_EQ(f.run.GetAlarmCount(), c.secondProbeToo ? 2 : 1);
        // The difference probe never raises an alarm.
        EXPECT_EQ(r->GetResult(2, 0)->HasAlarm(), 0);
        EXPECT_EQ(r->GetPassFailStatus(), 0);
    }
}

TEST(MaximumMinimumResults, RulesThatDoNotTakePart)
{
    struct Case {
        const char* label;
        void (*change)(MaxMinRun&, CAlarmParametersDouble&);
    };
    const Case cases[] = {
        {"limit met exactly", [](MaxMinRun&, CAlarmParametersDouble& rule) { rule.SetValue(80.0 + 1e-12); }},
        {"inactive rule", [](MaxMinRun&, CAlarmParametersDouble& rule) { rule.SetActive(0); }},
        {"other probe", [](MaxMinRun&, CAlarmParametersDouble& rule) {
             rule.GetProbes()->AddProbe(1);
             rule.SetValue(75.0);
         }},
        {"zone rule in a whole-run calculation", [](MaxMinRun& f, CAlarmParametersDouble& rule) {
             f.parameters->m_bAlarmsPerZone = 1;
             rule.SetZone(0);
         }},
        {"analysis switched off", [](MaxMinRun& f, CAlarmParametersDouble&) { f.analysis.SetEnabled(0); }},
        {"maximum not asked for", [](MaxMinRun& f, CAlarmParametersDouble&) { f.analysis.SetFlags(0x2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MaxMinRun f;
        CAlarmParametersDouble* rule = f.AddRule(0x1, 60.0);
        f.analysis.SetFlags(kAllItems);
        c.change(f, *rule);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        EXPECT_EQ(f.run.GetAlarmCount(), 0);
        EXPECT_EQ(f.results()->GetResult(0, 0)->HasAlarm(), 0);
        EXPECT_EQ(f.results()->GetPassFailStatus(), 2);
        f.run.m_bIsOverlay = 0;   // an overlay leaves its process file to its base run
    }
}

// An overlay laid over a run only to be compared flags its value beyond the
// limit like the run's and keeps the alarm in its own list (the report lists
// it); the run it lies on counts a multi-logger member's alarms alone.
TEST(MaximumMinimumResults, AnOverlayOutsideAMultiLoggerSetFlagsItsRowAndKeepsItsAlarm)
{
    MaxMinRun f;
    f.run.m_bIsOverlay = 1;
    f.AddRule(0x1, 75.0);
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_EQ(f.run.GetAlarmCount(), 1);
    EXPECT_EQ(f.results()->GetResult(0, 0)->HasAlarm(), 1);
    EXPECT_EQ(f.results()->GetResult(0, 0)->AreAlarmFlagsSet(0x1), 1);
    f.run.m_bIsOverlay = 0;   // an overlay leaves its process file to its base run
}

TEST(MaximumMinimumResults, MultiLoggerOverlayRaisesAlarms)
{
    MaxMinRun f;
    f.run.m_bIsOverlay = 1;
    f.run.m_bMultiLogger = 1;
    f.AddRule(0x1, 75.0);
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_EQ(f.run.GetAlarmCount(), 1);
    EXPECT_EQ(f.results()->GetResult(0, 0)->HasAlarm(), 1);
    f.run.m_bIsOverlay = 0;   // an overlay leaves its process file to its base run
}

TEST(MaximumMinimumResults, HumidityLeavesOutUnsetSamplesButKeepsTheirTime)
{
    // An unset reading inside a run of humidity samples: 40, 30 and 60 count,
    // at 0, 2000 and 3000 ms.
    const CMaximumMinimumResult e = HumidityEntry({40.0, 8999999999999950.0, 30.0, 60.0}, 0x2B);
    EXPECT_DOUBLE_EQ(e.GetMaximum(), 60.0);
    EXPECT_EQ(e.GetTimeOfMaximum().GetMilliseconds(), 3000);
    EXPECT_DOUBLE_EQ(e.GetMinimum(), 30.0);
    EXPECT_EQ(e.GetTimeOfMinimum().GetMilliseconds(), 2000);
    EXPECT_DOUBLE_EQ(e.GetMean(), 130.0 / 3.0);
    // Sample deviation of 40, 30 and 60; the mode is the smallest value.
    EXPECT_NEAR(e.GetStandardDeviation(), std::sqrt(700.0 / 3.0), 1e-9);
    EXPECT_DOUBLE_EQ(e.GetMode(), 30.0);
}

// A long humidity trace read in stretches, one of them holding an unset
// reading and the others readings only: the extremes are the first of equal
// ones over all of them, wherever they lie, and the mean is the readings'.
TEST(MaximumMinimumResults, HumidityStretchesWithAndWithoutUnsetSamples)
{
    Noise random{7};
    std::vector<double> readings(20000);
    for (double& v : readings)
        v = 20.0 + 60.0 * random();
    readings[100] = 8999999999999950.0;
    // The highest twice: first in the stretch with the unset reading, then
    // in one of readings only; the lowest twice in such a stretch.
    readings[5000] = 95.0;
    readings[12000] = 95.0;
    readings[17000] = 5.0;
    readings[18000] = 5.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < readings.size(); ++i)
        if (i != 100)
            sum += readings[i];
    const CMaximumMinimumResult e = HumidityEntry(readings, 0x13);
    EXPECT_EQ(e.GetMaximum(), 95.0);
    EXPECT_EQ(e.GetTimeOfMaximum().GetMilliseconds(), 5000000);
    EXPECT_EQ(e.GetMinimum(), 5.0);
    EXPECT_EQ(e.GetTimeOfMinimum().GetMilliseconds(), 17000000);
    EXPECT_NEAR(e.GetMean(), sum / 19999.0, 1e-9);
}

TEST(MaximumMinimumResults, AlternateMessageAndAnalysisName)
{
    MaxMinRun f;
    f.analysis.SetDescription(CString("Peak check"));
    f.AddRule(0x1, 75.0);
    f.results()->SetAlternateMessage(1);
    ASSERT_EQ(f.Calculate(), 1);
    ASSERT_EQ(f.run.GetAlarmCount(), 1);
    EXPECT_EQ(f.run.GetAlarm(0)->GetTextCode(), 34122);
    EXPECT_EQ(f.run.GetAlarm(0)->GetAnalysisName(), CString("Peak check"));
}

TEST(MaximumMinimumResults, SpreadAlarmOfTheWindow)
{
    MaxMinRun f;
    f.AddRule(0x200, 8.0);
    ASSERT_EQ(f.Calculate(), 1);
    Results* r = f.results();
    EXPECT_EQ(r->HasWindowAlarm(0), 1);
    EXPECT_EQ(r->AreWindowAlarmFlagsSet(0x200, 0), 1);
    EXPECT_EQ(r->GetPassFailStatus(), 0);
    ASSERT_EQ(f.run.GetAlarmCount(), 1);
    const CAlarm* alarm = f.run.GetAlarm(0);
    EXPECT_EQ(alarm->GetTextCode(), 33084);
    EXPECT_EQ(alarm->m_nProbe, -1);
    EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), 10.0);
    EXPECT_DOUBLE_EQ(alarm->GetLimit(), 8.0);
    EXPECT_EQ(alarm->GetValueFormat(), 1);
    EXPECT_EQ(alarm->GetAbove(), 1);

    // A calculation within the limit clears the window's flags again.
    f.parameters->GetAlarmParameters(0)->SetDoubleValue(12.0);
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_EQ(r->HasWindowAlarm(0), 0);
    EXPECT_EQ(r->GetPassFailStatus(), 2);
}

TEST(MaximumMinimumResults, ResetKeepsTheShapeAndEmptiesEntries)
{
    Results r(nullptr);
    r.Reset(2, 3);
    ASSERT_EQ(r.GetRowCount(), 2);
    ASSERT_EQ(r.GetColumnCount(), 3);
    ASSERT_EQ(r.GetWindowCount(), 3);
    CMaximumMinimumResult entry;
    entry.SetMaximum(12.0);
    entry.SetTimeOfMaximum(CMilliseconds(500));
    entry.SetValid(1);
    entry.AddAlarmFlags(1);
    r.SetResult(1, 2, entry);
    r.SetResult(2, 0, entry);   // ignored
    ASSERT_NE(r.GetResult(1, 2), nullptr);
    EXPECT_DOUBLE_EQ(r.GetResult(1, 2)->GetMaximum(), 12.0);
    EXPECT_EQ(r.GetResult(1, 2)->GetTimeOfMaximum().GetMilliseconds(), 500);
    EXPECT_EQ(r.GetPassFailStatus(), 0);
    double value = 0.0;
    EXPECT_EQ(r.GetResult(1, 2)->GetValue(0x40, value), 0);
    EXPECT_EQ(value, kUnsetValue);

    r.AddWindowAlarmFlags(0x200, 1);
    r.Reset(2, 3);
    EXPECT_EQ(r.GetResult(1, 2)->IsValid(), 0);
    EXPECT_EQ(r.GetResult(1, 2)->GetMaximum(), kUnsetValue);
    EXPECT_EQ(r.HasWindowAlarm(1), 0);
    EXPECT_EQ(r.GetPassFailStatus(), 2);
    // Zero sizes change nothing.
    r.Reset(0, 1);
    EXPECT_EQ(r.GetRowCount(), 2);
}

namespace {

// Two inner zones of 2 m each at 1 mm/ms: zone windows of about 0-2 s and
// 2-4 s on the probes' axis.
void AddZonedOven(MaxMinRun& f, int calculationType)
{
    auto* oven = new COven;
    oven->CreateZones(4);
    for (int i = 0; i < 4; ++i)
        oven->GetZone(i)->SetStartPosition(CMillimeters(i == 0 ? 0.0 : 2000.0 * (i - 1), kLengthMillimeters));
    oven->GetZone(1)->SetLength(CMillimeters(2000.0, kLengthMillimeters));
    oven->GetZone(2)->SetLength(CMillimeters(2000.0, kLengthMillimeters));
    auto* recipe = new CRecipe;
    recipe->GetLineSpeed().SetFirstSpeed(1.0);
    f.run.GetProcessFile()->SetOven(oven, 1);
    f.run.GetProcessFile()->SetRecipe(recipe, 1);
    CZoneCalculation& zones = f.parameters->GetZoneCalculation();
    zones.SetCalculationType(calculationType);
    zones.ClearRanges();
    zones.AddRange(0, 0);
    zones.AddRange(1, 1);
}

} // namespace

TEST(MaximumMinimumResults, OneColumnPerZoneWithZoneAlarms)
{
    struct Case {
        const char* label;
        int calculationType;
        int ruleZone;
        int alarmedWindow;
        int alarmCount;
        bool firstZoneUnheated;
    };
    // Per oven zone, a rule's zone is the heated-zone number mapped to its
    // oven position minus 1; per zone range it is the range's column.
    const Case cases[] = {
        {"per oven zone", CZoneCalculation::typePerZone, 0, 0, 1, false},
        {"per oven zone, first zone unheated", CZoneCalculation::typePerZone, 0, 1, 2, true},
        {"per zone range", CZoneCalculation::typeRanges, 1, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MaxMinRun f;
        AddZonedOven(f, c.calculationType);
        f.run.GetProcessFile()->GetOven()->GetZone(1)->SetHeated(c.firstZoneUnheated ? 0 : 1);
        f.parameters->m_bAlarmsPerZone = 1;
        f.AddRule(0x1, 55.0)->SetZone(c.ruleZone);
        ASSERT_EQ(f.Calculate(), 1);
        Results* r = f.results();
        ASSERT_EQ(r->GetColumnCount(), 2);
        ASSERT_EQ(r->GetWindowCount(), 2);

        // Zone 1 holds the samples at 0 and 1000 ms, zone 2 those from
        // 2000 to 4000 ms.
        EXPECT_DOUBLE_EQ(r->GetResult(0, 0)->GetMaximum(), 50.0);
        EXPECT_DOUBLE_EQ(r->GetResult(1, 0)->GetMaximum(), 60.0);
        EXPECT_DOUBLE_EQ(r->GetResult(0, 1)->GetMaximum(), 80.0);
        EXPECT_EQ(r->GetResult(0, 1)->GetTimeOfMaximum().GetMilliseconds(), 2000);
        EXPECT_DOUBLE_EQ(r->GetResult(1, 1)->GetMinimum(), 25.0);
        // Each zone has its spread; the overall delta T is the first zone's.
        EXPECT_DOUBLE_EQ(r->GetSpread(0), 10.0);
        EXPECT_EQ(r->GetSpreadHighProbe(0, 0), 1);
        EXPECT_DOUBLE_EQ(r->GetSpread(1), 10.0);
        EXPECT_EQ(r->GetSpreadHighProbe(1, 0), 0);
        EXPECT_DOUBLE_EQ(r->GetDeltaT(0), 40.0);
        EXPECT_EQ(r->GetDeltaT(1), kUnsetValue);

        // Only the rule's zone raises alarms, and they name it.
        ASSERT_EQ(f.run.GetAlarmCount(), c.alarmCount);
        for (int a = 0; a < f.run.GetAlarmCount(); ++a) {
            EXPECT_EQ(f.run.GetAlarm(a)->GetFirstZone(), c.alarmedWindow);
            EXPECT_EQ(f.run.GetAlarm(a)->GetLastZone(), c.alarmedWindow);
        }
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(r->GetResult(row, 1 - c.alarmedWindow)->HasAlarm(), 0);
        }
    }
}

TEST(MaximumMinimumResults, LiveRunContinuesFromTheStoredEntries)
{
    MaxMinRun f;
    f.run.m_bRealTime = 1;
    f.parameters->m_nSpreadMode = 1;
    f.parameters->m_dThreshold = 60.0;
    f.analysis.SetFlags(kAllItems);
    Results* r = f.results();

    CZoom first = Window(0, 1000);
    f.analysis.SetWindow(&first);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    const CMaximumMinimumResult* e = r->GetResult(0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->GetMaximum(), 50.0);
    // No statistics while the run is recorded.
    EXPECT_EQ(e->GetMean(), kUnsetValue);
    EXPECT_EQ(e->GetStandardDeviation(), kUnsetValue);
    EXPECT_EQ(e->GetMode(), 0.0);
    EXPECT_EQ(r->GetThresholdTime(0).GetMilliseconds(), 1000);
    EXPECT_DOUBLE_EQ(r->GetSpread(0), 10.0);

    // Newer data: a higher maximum replaces the stored one, while the
    // stored minimum (20 at 0 ms) is lower than anything new.
    CZoom second = Window(2000, 4000);
    f.analysis.SetWindow(&second);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    e = r->GetResult(0, 0);
    EXPECT_DOUBLE_EQ(e->GetMaximum(), 80.0);
    EXPECT_EQ(e->GetTimeOfMaximum().GetMilliseconds(), 2000);
    EXPECT_DOUBLE_EQ(e->GetMinimum(), 20.0);
    EXPECT_EQ(e->GetTimeOfMinimum().GetMilliseconds(), 0);
    EXPECT_DOUBLE_EQ(e->GetDeltaT(), 60.0);

    // A value equal to the stored maximum keeps the earlier time.
    CZoom third = Window(3000, 4000);
    f.analysis.SetWindow(&third);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    EXPECT_EQ(r->GetResult(0, 0)->GetTimeOfMaximum().GetMilliseconds(), 2000);

    // The threshold spread found first stays, its lists not added to again.
    EXPECT_EQ(r->GetThresholdTime(0).GetMilliseconds(), 1000);
    EXPECT_DOUBLE_EQ(r->GetSpread(0), 10.0);
    EXPECT_EQ(r->GetSpreadHighProbeCount(0), 1);
    EXPECT_EQ(r->GetSpreadLowProbeCount(0), 1);
}

TEST(MaximumMinimumResults, DefaultRule256RaisesTheMaximumBelowMessage)
{
    MaxMinRun f(false);
    f.parameters->ResetAlarmParameters(0);
    ASSERT_TRUE(f.parameters->GetAlarmParametersCount() > 2);
    bool found = false;
    for (int i = 0; i < f.parameters->GetAlarmParametersCount(); ++i) {
        CAlarmParameters* rule = f.parameters->GetAlarmParameters(i);
        if (rule->GetAlarmId() == CMaximumMinimumAnalysisParameters::alarmMaximumBelow) {
            rule->SetEnabled(1);
            rule->SetDoubleValue(1e6);   // every maximum lies below it
            found = true;
        }
    }
    ASSERT_TRUE(found);
    ASSERT_EQ(f.Calculate(), 1);
    ASSERT_GE(f.run.GetAlarmCount(), 1);
    for (int i = 0; i < f.run.GetAlarmCount(); ++i)
        EXPECT_EQ(f.run.GetAlarm(i)->GetTextCode(), 33070);
}

// Maximum/minimum analyses of one results set share what their scans find:
// one that wants only the extremes (with deviations, spread or delta T
// beside them) takes them from another's scan of the same samples. Whatever
// the order, the threads, the windows and the settings, every analysis of
// the set gives every entry, window value and alarm it gives calculated
// alone; where the other scanned other windows, a different threshold or
// one extreme only, the taker scans for itself.
TEST(MaximumMinimumResults, AnAnalysisOfTheExtremesInASetGivesWhatItGivesAlone)
{
    // Four probes of 9,500 readings at 100 ms, two stretches of the scan
    // each: a rise, a hold, a fall with a ripple. The second holds -0 and 0
    // as its lowest and a NaN, the third is in two segments and holds an
    // invalid reading, the fourth is a difference probe.
    constexpr int kCount = 9500;
    auto profile = [](int probe) {
        std::vector<double> values(kCount);
        for (int i = 0; i < kCount; ++i) {
            const double x = static_cast<double>(i) / kCount - 0.03 * probe;
            double v = 25.0 + 200.0 * std::clamp((x - 0.1) / 0.3, 0.0, 1.0);
            if (x > 0.7)
                v -= 180.0 * std::min(1.0, (x - 0.7) / 0.25);
            values[static_cast<size_t>(i)] = v + 0.25 * ((i * 7 + probe * 3) % 5) + 2.0 * std::sin(i * 0.37);
        }
        // The same highest value twice, far apart.
        values[static_cast<size_t>(3000 + probe)] = values[static_cast<size_t>(8500 - probe)] = 240.0 + probe;
        if (probe == 1) {
            values[200] = -0.0;
            values[9000] = 0.0;
            values[9100] = -0.0;
            values[4000] = std::nan("");
        }
        if (probe == 2)
            values[8300] = kUnsetValue;
        return values;
    };
    struct Settings {
        unsigned items = kAllItems;
        int spreadMode = 1;
        double threshold = 200.0;
        bool zones = false;
        int instance = 0;   // 3: the humidity probes
    };
    struct Case {
        const char* name;
        Settings giver;
        Settings taker;
        bool takerFirst = false;
    };
    constexpr unsigned kExtremes = Results::flagMaximum | Results::flagMinimum;
    constexpr unsigned kBeside = kExtremes | Results::flagDeviation | Results::flagSpread | Results::flagDeltaT;
    const Case cases[] = {
        {"the maximum and minimum", {}, {kExtremes}},
        {"the taker first", {}, {kExtremes}, true},
        {"deviations, spread at the threshold and delta T", {}, {kBeside}},
        {"the spread across the maxima", {kAllItems, 0}, {kBeside, 0}},
        {"another threshold", {}, {kBeside, 1, 150.0}},
        {"a giver that searches no threshold", {kAllItems, 0}, {kBeside}},
        {"a giver of the maximum only", {Results::flagMaximum | Results::flagMean}, {kExtremes}},
        {"a column per zone range", {kAllItems, 1, 200.0, true}, {kBeside, 1, 200.0, true}},
        {"zone ranges against the whole run", {}, {kBeside, 1, 200.0, true}},
        {"two takers", {kBeside}, {kExtremes}},
        {"two analyses of humidity", {kAllItems, 1, 200.0, false, 3}, {kBeside, 1, 200.0, false, 3}},
        {"humidity against temperature", {}, {kBeside, 1, 200.0, false, 3}},
    };
    struct SAlarm {
        int code;
        int probe;
        double measured;
        double limit;
    };
    auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    for (const Case& c : cases) {
        for (int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            CWorkerPool::SetThreadLimit(threads);
            // Three heated zones of 5 minutes; the set's run, the giver's
            // and the taker's alone.
            // Where an analysis is of humidity, the second and third probes
            // measure it (the third with its invalid reading).
            const bool humidity = c.giver.instance == 3 || c.taker.instance == 3;
            auto makeRun = [&] {
                auto run = std::make_unique<results_run::TestRun>(results_run::TimedOven({1, 1, 1}, 300000));
                for (int p = 0; p < 4; ++p)
                    (*run).Add(results_run::Trace(p + 1, profile(p), 100, humidity && (p == 1 || p == 2) ? 3 : 0));
                (*run)->GetProbeResult(3)->SetProbeType(7);
                CProbeResult* gapped = (*run)->GetProbeResult(2);
                gapped->RemoveAllSegments();
                gapped->AddSampleInterval(CSampleInterval(CMilliseconds(100), 0, CMilliseconds(0)));
                gapped->AddSampleInterval(CSampleInterval(CMilliseconds(100), 5000, CMilliseconds(560000)));
                return run;
            };
            auto make = [](CVekfile* run, const Settings& settings) {
                auto analysis = std::make_unique<CMaximumMinimumAnalysis>(run);
                analysis->SetInstance(settings.instance);
                analysis->CreateResults();   // of the instance's probes
                auto* parameters = new CMaximumMinimumAnalysisParameters;
                parameters->SetInstance(settings.instance);
                parameters->DeleteAlarmParameters();
                parameters->m_dNominal = 100.0;
                parameters->m_nSpreadMode = settings.spreadMode;
                parameters->m_dThreshold = settings.threshold;
                parameters->AddAlarmParameters(new CAlarmParametersDouble(Results::alarmMaximumAbove, 230.0, 1));
                parameters->AddAlarmParameters(new CAlarmParametersDouble(Results::alarmMinimumBelow, 20.0, 1));
                parameters->AddAlarmParameters(new CAlarmParametersDouble(Results::alarmSpread, 1.0, 1));
                if (settings.zones) {
                    CZoneCalculation& zones = parameters->GetZoneCalculation();
                    zones.SetCalculationType(CZoneCalculation::typeRanges);
                    zones.ClearRanges();
                    zones.AddRange(0, 0);
                    zones.AddRange(1, 2);
                }
                analysis->SetParameters(parameters);
                analysis->SetFlags(settings.items);
                return analysis;
            };
            auto alarmsOf = [](CVekfile* run) {
                std::vector<SAlarm> alarms;
                for (int i = 0; i < run->GetAlarmCount(); ++i) {
                    const CAlarm* alarm = run->GetAlarm(i);
                    alarms.push_back({alarm->GetTextCode(), alarm->m_nProbe, alarm->GetMeasuredValue(),
                                      alarm->GetLimit()});
                }
                return alarms;
            };
            const auto inSet = makeRun();
            const auto giverSet = make(inSet->get(), c.giver);
            const auto takerSet = make(inSet->get(), c.taker);
            CResultsSet set;
            set.AddAnalysis(c.takerFirst ? takerSet.get() : giverSet.get());
            set.AddAnalysis(c.takerFirst ? giverSet.get() : takerSet.get());
            set.SetVekfile(inSet->get());
            ASSERT_EQ(set.CalculateAll(), 1);
            const CAnalysis* first = set.GetAnalysis(0);
            const CAnalysis* second = set.GetAnalysis(1);
            const auto giverRun = makeRun();
            const auto takerRun = makeRun();
            const auto giverAlone = make(giverRun->get(), c.giver);
            const auto takerAlone = make(takerRun->get(), c.taker);
            ASSERT_EQ(giverAlone->Calculate(), 1);
            ASSERT_EQ(takerAlone->Calculate(), 1);

            // The set's alarms are the two analyses' alone, in the set's order.
            std::vector<SAlarm> expected = alarmsOf(c.takerFirst ? takerRun->get() : giverRun->get());
            const std::vector<SAlarm> after = alarmsOf(c.takerFirst ? giverRun->get() : takerRun->get());
            expected.insert(expected.end(), after.begin(), after.end());
            const std::vector<SAlarm> raised = alarmsOf(inSet->get());
            ASSERT_EQ(raised.size(), expected.size());
            EXPECT_FALSE(raised.empty());
            for (size_t i = 0; i < raised.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "alarm " << i);
                EXPECT_EQ(raised[i].code, expected[i].code);
                EXPECT_EQ(raised[i].probe, expected[i].probe);
                EXPECT_TRUE(same(raised[i].measured, expected[i].measured));
                EXPECT_TRUE(same(raised[i].limit, expected[i].limit));
            }

            const CAnalysis* pairs[2][2] = {{c.takerFirst ? second : first, giverAlone.get()},
                                            {c.takerFirst ? first : second, takerAlone.get()}};
            for (const auto& pair : pairs) {
                const bool isTaker = pair[1] == takerAlone.get();
                const auto* mine = dynamic_cast<const Results*>(pair[0]->GetResults());
                const auto* own = dynamic_cast<const Results*>(pair[1]->GetResults());
                ASSERT_NE(mine, nullptr);
                ASSERT_NE(own, nullptr);
                ASSERT_EQ(mine->GetRowCount(), own->GetRowCount());
                ASSERT_EQ(mine->GetColumnCount(), own->GetColumnCount());
                EXPECT_EQ(own->GetColumnCount(), (isTaker ? c.taker : c.giver).zones ? 2 : 1);
                for (int row = 0; row < own->GetRowCount(); ++row) {
                    for (int column = 0; column < own->GetColumnCount(); ++column) {
                        SCOPED_TRACE(testing::Message() << (isTaker ? "taker" : "giver") << " row " << row
                                                        << " column " << column);
                        const CMaximumMinimumResult* a = mine->GetResult(row, column);
                        const CMaximumMinimumResult* b = own->GetResult(row, column);
                        ASSERT_NE(a, nullptr);
                        ASSERT_NE(b, nullptr);
                        EXPECT_EQ(a->IsValid(), b->IsValid());
                        EXPECT_EQ(a->GetAlarmFlags(), b->GetAlarmFlags());
                        EXPECT_TRUE(same(a->GetMaximum(), b->GetMaximum())) << a->GetMaximum();
                        EXPECT_TRUE(same(a->GetMinimum(), b->GetMinimum())) << a->GetMinimum();
                        EXPECT_EQ(a->GetTimeOfMaximum().GetMilliseconds(), b->GetTimeOfMaximum().GetMilliseconds());
                        EXPECT_EQ(a->GetTimeOfMinimum().GetMilliseconds(), b->GetTimeOfMinimum().GetMilliseconds());
                        EXPECT_TRUE(same(a->GetMean(), b->GetMean()));
                        EXPECT_TRUE(same(a->GetMode(), b->GetMode()));
                        EXPECT_TRUE(same(a->GetStandardDeviation(), b->GetStandardDeviation()));
                        EXPECT_TRUE(same(a->GetMaximumDeviation(), b->GetMaximumDeviation()));
                        EXPECT_TRUE(same(a->GetMinimumDeviation(), b->GetMinimumDeviation()));
                        EXPECT_TRUE(same(a->GetDeltaT(), b->GetDeltaT()));
                    }
                }
                ASSERT_EQ(mine->GetWindowCount(), own->GetWindowCount());
                for (int w = 0; w < own->GetWindowCount(); ++w) {
                    SCOPED_TRACE(testing::Message() << (isTaker ? "taker" : "giver") << " window " << w);
                    const CMaximumMinimumOverallResult* a = mine->GetOverallResult(w);
                    const CMaximumMinimumOverallResult* b = own->GetOverallResult(w);
                    EXPECT_TRUE(same(a->GetSpread(), b->GetSpread()));
                    EXPECT_TRUE(same(a->GetDeltaT(), b->GetDeltaT()));
                    EXPECT_EQ(a->GetThresholdTime().GetMilliseconds(), b->GetThresholdTime().GetMilliseconds());
                    EXPECT_EQ(a->GetAlarmFlags(), b->GetAlarmFlags());
                    EXPECT_EQ(a->m_spreadHigh, b->m_spreadHigh);
                    EXPECT_EQ(a->m_spreadLow, b->m_spreadLow);
                    EXPECT_EQ(a->m_deltaTHigh, b->m_deltaTHigh);
                    EXPECT_EQ(a->m_deltaTLow, b->m_deltaTLow);
                }
            }
            // The lone taker found extremes in every column, the threshold
            // over the whole run where it searched one: the comparison
            // compared some.
            const auto* alone = dynamic_cast<const Results*>(takerAlone->GetResults());
            for (int column = 0; column < alone->GetColumnCount(); ++column) {
                EXPECT_NE(alone->GetResult(1, column)->GetMinimum(), kUnsetValue) << column;
                if ((c.taker.items & Results::flagSpread) && c.taker.spreadMode != 0 && !c.taker.zones) {
                    EXPECT_FALSE(alone->GetThresholdTime(0).IsNotSet());
                }
            }
        }
    }
    CWorkerPool::SetThreadLimit(0);
}

// What a plain scan of a temperature trace, reading by reading, gives: the
// first reading of the highest and of the lowest value (invalid ones too),
// and the mean of the valid readings summed in four lanes, an invalid reading
// adding -0 and counting for none. An unset reading or a NaN is no sample:
// it ends a run of the trace, and in each run lane k takes its readings
// 4i + k.
struct PlainScan
{
    double maximum = -kLargestDouble;
    double minimum = kLargestDouble;
    int atMaximum = -1;
    int atMinimum = -1;
    double mean = 0.0;
};

PlainScan PlainScanOf(const std::vector<double>& values)
{
    PlainScan plain;
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    int count = 0;
    size_t runStart = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (v == kUnsetValue || std::isnan(v)) {
            runStart = i + 1;
            continue;
        }
        if (v > plain.maximum) {
            plain.maximum = v;
            plain.atMaximum = static_cast<int>(i);
        }
        if (v < plain.minimum) {
            plain.minimum = v;
            plain.atMinimum = static_cast<int>(i);
        }
        const bool valid = IsValidValue(v);
        sums[(i - runStart) % 4] += valid ? v : -0.0;
        count += valid ? 1 : 0;
    }
    plain.mean = ((sums[0] + sums[1]) + (sums[2] + sums[3])) / count;
    return plain;
}

std::uint64_t BitsOf(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// Long temperature traces whose readings the scan takes four lanes and 256
// readings at a time give, to the bit, what the plain scan gives, with an
// unset, an invalid or a NaN reading at every place of a block and of a lane
// (a block holding one is read again reading by reading), zeros of both signs
// as the extremes, equal extremes in different lanes of one group of four, and
// extremes in the readings beyond the last whole group. The mode, which takes
// the range the scan found, is the one of every reading.
TEST(MaximumMinimumResults, LongTracesGiveThePlainScansFiguresToTheBit)
{
    constexpr int kCount = 2 * 8192 + 5 * 256 + 7;
    constexpr int kBlockAt = 8192 + 3 * 256;   // a block inside the second stretch
    const double nan = std::nan("");
    struct Case {
        std::string name;
        std::function<void(std::vector<double>&)> change;
    };
    std::vector<Case> cases;
    for (int place = 0; place < 256 + 4; ++place) {
        const int at = kBlockAt + place;
        cases.push_back({"unset at " + std::to_string(place), [at](std::vector<double>& v) { v[at] = kUnsetValue; }});
        cases.push_back(
            {"negative invalid at " + std::to_string(place), [at](std::vector<double>& v) { v[at] = -kUnsetInvalid; }});
        cases.push_back({"NaN at " + std::to_string(place), [at, nan](std::vector<double>& v) { v[at] = nan; }});
    }
    cases.push_back({"zeros at the bottom, 0 first in the last lane, -0 later in the first",
                     [](std::vector<double>& v) {
                         v[kBlockAt + 3] = 0.0;
                         v[kBlockAt + 4] = -0.0;
                         v[kBlockAt + 300] = -0.0;
                     }});
    cases.push_back({"zeros at the bottom, -0 first", [](std::vector<double>& v) {
                         v[kBlockAt + 1] = -0.0;
                         v[kBlockAt + 2] = 0.0;
                     }});
    cases.push_back({"zeros at the top of negative readings, -0 first in a later lane", [](std::vector<double>& v) {
                         for (double& x : v)
                             x = -x;
                         v[kBlockAt + 6] = -0.0;
                         v[kBlockAt + 9] = 0.0;
                     }});
    cases.push_back({"zeros at the top of negative readings, 0 first, in the tail", [](std::vector<double>& v) {
                         for (double& x : v)
                             x = -x;
                         v[kCount - 5] = 0.0;
                         v[kCount - 1] = -0.0;
                     }});
    cases.push_back({"equal extremes, the later one in an earlier lane", [](std::vector<double>& v) {
                         v[kBlockAt + 7] = v[kBlockAt + 8] = 500.0;
                         v[kBlockAt + 11] = v[kBlockAt + 12] = -400.0;
                     }});
    cases.push_back({"equal extremes in two blocks", [](std::vector<double>& v) {
                         v[kBlockAt + 255] = v[kBlockAt + 256] = 500.0;
                         v[kBlockAt + 2] = v[kBlockAt - 1] = -400.0;
                     }});
    cases.push_back({"extremes in the tail", [](std::vector<double>& v) {
                         v[kCount - 3] = v[kCount - 1] = 500.0;
                         v[kCount - 2] = -400.0;
                     }});
    cases.push_back({"an unset reading in the tail beside the extremes", [](std::vector<double>& v) {
                         v[kCount - 4] = 300.0;
                         v[kCount - 2] = -kUnsetInvalid;
                         v[kCount - 1] = -200.0;
                     }});
    Noise noise{181};
    std::vector<double> base(kCount);
    for (double& x : base)
        x = 1.0 + noise() * 250.0;
    // With both extremes asked they are found in the read that sums the
    // readings; with one alone it is searched for on its own.
    const unsigned itemSets[] = {Results::flagMaximum | Results::flagMinimum | Results::flagMean | Results::flagMode,
                                 Results::flagMaximum | Results::flagMean | Results::flagMode};
    for (const unsigned items : itemSets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + ((items & Results::flagMinimum) ? ", both extremes" : ", the maximum alone"));
            std::vector<double> values = base;
            c.change(values);
            const PlainScan plain = PlainScanOf(values);
            const CMaximumMinimumResult e = EntryOfTheProbe(values, items);
            EXPECT_EQ(BitsOf(e.GetMaximum()), BitsOf(plain.maximum)) << e.GetMaximum() << " against " << plain.maximum;
            EXPECT_EQ(e.GetTimeOfMaximum().GetMilliseconds(), 1000LL * plain.atMaximum);
            if (items & Results::flagMinimum) {
                EXPECT_EQ(BitsOf(e.GetMinimum()), BitsOf(plain.minimum))
                    << e.GetMinimum() << " against " << plain.minimum;
                EXPECT_EQ(e.GetTimeOfMinimum().GetMilliseconds(), 1000LL * plain.atMinimum);
            }
            EXPECT_EQ(BitsOf(e.GetMean()), BitsOf(plain.mean)) << e.GetMean() << " against " << plain.mean;
            double mode = 0.0;
            if (ComputeMode(kCount, values.data(), &mode) == 0u) {
                EXPECT_EQ(BitsOf(e.GetMode()), BitsOf(mode)) << e.GetMode() << " against " << mode;
            }
        }
    }
}

// The entries of the probes of a run of the readings given (one a second,
// a probe each) and nothing else, over the whole run.
std::vector<CMaximumMinimumResult> EntriesOfTheProbes(const std::vector<std::vector<double>>& readings,
                                                      unsigned items)
{
    CVekfile run;
    auto* file = new CProcessFile;
    file->SetOven(new COven, 1);
    run.SetProcessFile(file);
    run.SetProcessFileOwned(true);
    for (size_t p = 0; p < readings.size(); ++p)
        run.AddProbeResult(MakeTrace(1 + static_cast<int>(p), readings[p]));
    run.UpdateFullZoom();
    run.SetZoomMode(0);
    CMaximumMinimumAnalysis analysis;
    analysis.SetVekfile(&run);
    auto* parameters = new CMaximumMinimumAnalysisParameters;
    parameters->DeleteAlarmParameters();
    analysis.SetParameters(parameters);
    analysis.SetFlags(items);
    EXPECT_EQ(analysis.Calculate(), 1);
    std::vector<CMaximumMinimumResult> entries;
    const auto* r = dynamic_cast<Results*>(analysis.GetResults());
    for (size_t p = 0; p < readings.size(); ++p) {
        const CMaximumMinimumResult* e = r != nullptr ? r->GetResult(static_cast<int>(p), 0) : nullptr;
        if (e == nullptr) {
            ADD_FAILURE() << "no entry calculated";
            return {};
        }
        entries.push_back(*e);
    }
    return entries;
}

// Without the mode, the standard deviations of a run's probes are taken
// four probes side by side after the scans: every probe's mean and standard
// deviation are, to the bit, those it gets as the only probe of a run,
// whatever the probes beside it hold and however long each is (shorter than
// a group of four, lengths apart, invalid readings, a NaN, readings all
// equal, a run cut by an unset reading), on one thread and on several.
TEST(MaximumMinimumResults, WithoutTheModeEachProbesStandardDeviationIsItsOwn)
{
    const double nan = std::nan("");
    struct Probe {
        const char* name;
        int count;
        std::function<void(std::vector<double>&)> change;
    };
    const std::vector<Probe> probes = {
        {"plain readings", 20000 + 3, [](std::vector<double>&) {}},
        {"invalid readings", 9001,
         [](std::vector<double>& v) {
             v[5] = -kUnsetInvalid;
             v[6] = -kUnsetInvalid * 2;
             v[9000] = -kUnsetInvalid;
         }},
        {"a longer one", 30001, [](std::vector<double>& v) { v[0] = -400.0; }},
        {"another", 15000, [](std::vector<double>&) {}},
        {"readings about zero", 513,
         [](std::vector<double>& v) {
             for (double& x : v)
                 x -= 126.0;
         }},
        {"a NaN", 7000, [nan](std::vector<double>& v) { v[3333] = nan; }},
        {"readings all equal", 4000, [](std::vector<double>& v) { std::fill(v.begin(), v.end(), 81.25); }},
        {"cut by an unset reading", 12000, [](std::vector<double>& v) { v[6000] = kUnsetValue; }},
        {"three readings", 3, [](std::vector<double>&) {}},
        {"two readings", 2, [](std::vector<double>&) {}},
        {"one more", 6000, [](std::vector<double>&) {}},
    };
    Noise noise{2027};
    std::vector<std::vector<double>> readings;
    // Plain probes first, several groups of four, each probe's sums
    // waiting on its own readings in their order only.
    for (int p = 0; p < 16; ++p) {
        std::vector<double> values(static_cast<size_t>(20000 + 7 * p));
        for (double& x : values)
            x = 1.0 + noise() * 250.0;
        readings.push_back(values);
    }
    for (const Probe& probe : probes) {
        std::vector<double> values(static_cast<size_t>(probe.count));
        for (double& x : values)
            x = 1.0 + noise() * 250.0;
        probe.change(values);
        readings.push_back(values);
    }
    const unsigned items = kAllItems & ~static_cast<unsigned>(Results::flagMode);
    for (const int threads : {1, 4}) {
        CWorkerPool::SetThreadLimit(threads);
        const std::vector<CMaximumMinimumResult> entries = EntriesOfTheProbes(readings, items);
        CWorkerPool::SetThreadLimit(0);
        ASSERT_EQ(entries.size(), readings.size());
        for (size_t p = 0; p < readings.size(); ++p) {
            SCOPED_TRACE((p < 16 ? std::string("plain probe ") + std::to_string(p) : std::string(probes[p - 16].name)) +
                         ", " + std::to_string(threads) + " threads");
            const CMaximumMinimumResult& e = entries[p];
            const CMaximumMinimumResult alone = EntriesOfTheProbes({readings[p]}, items).at(0);
            EXPECT_EQ(BitsOf(e.GetStandardDeviation()), BitsOf(alone.GetStandardDeviation()))
                << e.GetStandardDeviation() << " against " << alone.GetStandardDeviation();
            EXPECT_EQ(BitsOf(e.GetMean()), BitsOf(alone.GetMean())) << e.GetMean() << " against " << alone.GetMean();
        }
    }
}

}  // namespace maximum_minimum_results_test
