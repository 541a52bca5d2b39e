// F0 results: the lethal rate 10^((T - Tref) / z) integrated into the F
// value (first and last sample of a finished run count half) and, by the
// trapezoid rule divided by the D value, into decimal reductions; their
// running traces, overflows, live continuation and the alarms.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace f0_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

constexpr double kGap = kMeasurementNoReading;

struct Set
{
    double reference;
    double z;
    long long d;
};

// An analysis on the run with its own parameters; the default alarm rules
// (ids 1, 2, 4, 8) stay inactive until a test arms one.
struct F0
{
    CF0Analysis analysis;
    CF0AnalysisParameters* parameters = new CF0AnalysisParameters;

    F0(CVekfile* run, const std::vector<Set>& sets, unsigned flags = 3, short type = CF0Analysis::kType)
    {
        parameters->RemoveAllLethalityParameters();
        for (const Set& set : sets)
            parameters->AddLethalityParameters(new CLethalityParameters(
                CDegreesC(set.reference, kUnitCelsius), CDegreesC(set.z, kUnitCelsius), CMilliseconds(set.d),
                CString("set")));
        parameters->SetType(type);
        analysis.SetType(type);
        analysis.SetParameters(parameters);
        analysis.SetFlags(flags);
        analysis.SetVekfile(run);
    }

    CF0AnalysisResults* Results() { return dynamic_cast<CF0AnalysisResults*>(analysis.GetResults()); }
    const CF0Result* Entry(int probe = 0, int window = 0, int set = 0)
    {
        return Results()->GetResultAt(probe, window, set);
    }
    // Arms the default rule with the id.
    CAlarmParameters* Arm(int id, double limit, int secondSwitch = 0, int level = -1)
    {
        for (int k = 0; k < parameters->GetAlarmParametersCount(); ++k) {
            CAlarmParameters* rule = parameters->GetAlarmParameters(k);
            if (rule->GetAlarmId() != id)
                continue;
            rule->SetActive(1);
            rule->SetSecondSwitch(secondSwitch);
            rule->SetLevelIndex(level);
            if (rule->IsTimeKind())
                rule->SetTimeValue(CMilliseconds(static_cast<long long>(limit)));
            else
                rule->SetDoubleValue(limit);
            return rule;
        }
        return nullptr;
    }
};

} // namespace

TEST(F0Results, IntegratesTheLethalRateIntoFValueAndDecimalReductions)
{
    const std::vector<double> held(5, 121.0);
    struct Case
    {
        const char* name;
        std::vector<double> values;
        Set set;
        unsigned flags;
        double f;
        double reductions;
    };
    const Case cases[] = {
        // 5 samples 1 s apart at the reference: 4 s (first and last half),
        // trapezoid 4 s over D 1 s.
        {"held at the reference", held, {121, 10, 1000}, 3, 4000, 4},
        {"two samples", {121, 121}, {121, 10, 1000}, 3, 1000, 1},
        {"z above the reference runs ten times as fast", std::vector<double>(5, 131.0), {121, 10, 1000}, 3, 40000,
         40},
        {"z below the reference a tenth", std::vector<double>(5, 111.0), {121, 10, 1000}, 3, 400, 0.4},
        {"flags 1: no decimal reductions", held, {121, 10, 1000}, 1, 4000, 0},
        {"D value 0: no decimal reductions", held, {121, 10, 0}, 3, 4000, 0},
        {"z 0: nothing accumulates", held, {121, 0, 1000}, 3, 0, 0},
        {"a missing sample counts with the last valid temperature", {121, 121, kGap, 121, 121}, {121, 10, 1000}, 3,
         4000, 4},
        {"a failed lookup too", {121, kMeasurementNoValueAtTime, 121}, {121, 10, 1000}, 3, 2000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, c.values));
        F0 f0(run.get(), {c.set}, c.flags);
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        ASSERT_EQ(f0.Results()->GetProbeCount(), 1);
        ASSERT_EQ(f0.Results()->GetWindowCount(), 1);
        ASSERT_EQ(f0.Results()->GetSetCount(), 1);
        const CF0Result* entry = f0.Entry();
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->IsValid());
        EXPECT_NEAR(entry->GetFValue(), c.f, 1e-6 * (1 + c.f));
        EXPECT_EQ(entry->GetFTime().GetMilliseconds(), static_cast<long long>(entry->GetFValue()));
        EXPECT_NEAR(entry->GetDecimalReductions(), c.reductions, 1e-9 * (1 + c.reductions));
        EXPECT_EQ(entry->GetRunningDecimalReductions(), entry->GetDecimalReductions());
        double value = 0;
        EXPECT_EQ(entry->GetValue(CF0Result::valueFTime, value), 1);
        EXPECT_EQ(value, entry->GetFTime().GetMillisecondsAsDouble());
        EXPECT_EQ(entry->GetValue(CF0Result::valueDecimalReductions, value), 1);
        EXPECT_EQ(value, entry->GetDecimalReductions());
        EXPECT_EQ(entry->GetValue(3, value), 0);
        EXPECT_EQ(value, kUnsetValue);
        EXPECT_EQ(f0.Results()->GetResult(0), entry);
        EXPECT_EQ(f0.Results()->GetResult(1), nullptr);
        EXPECT_EQ(f0.Results()->HasResults(), 1);
        EXPECT_EQ(f0.Results()->GetPassFailStatus(), 2);
    }
}

TEST(F0Results, OverflowsLeaveTheValuesUnset)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        Set set;
        double f;
        bool reductionsUnset;
    };
    const Case cases[] = {
        {"lethal rate of 1e25", {25, 25, 25}, {0, 1, 1000}, kUnsetValue, true},
        // 1e10 per ms: half a sample already gives 5e12 ms.
        {"F value above 6e10 ms", {100, 100, 100}, {0, 10, 1000}, kUnsetValue, true},
        // 1e7 per ms: F 1e10 ms stays, the trapezoid 1e10 over D 1000 is
        // 1e7 reductions.
        {"decimal reductions above 1e6", {70, 70}, {0, 10, 1000}, 1e10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, c.values));
        F0 f0(run.get(), {c.set});
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        const CF0Result* entry = f0.Entry();
        ASSERT_NE(entry, nullptr);
        EXPECT_NEAR(entry->GetFValue(), c.f, 1e-6 * c.f);
        EXPECT_EQ(entry->GetDecimalReductions() == kUnsetValue, c.reductionsUnset);
        const CProbeResult* trace = f0.Results()->GetFTrace(0, 0);
        ASSERT_NE(trace, nullptr);
        EXPECT_NEAR(trace->GetValue(static_cast<unsigned>(c.values.size() - 1)), c.f, 1e-6 * c.f);
    }
}

namespace {

// The running F value, decimal reductions and trapezoid sum of one finished
// trace, straight from their definitions with std::exp; dts holds the
// interval of every sample.
void F0ByDefinition(const std::vector<double>& values, const Set& set, const std::vector<double>& dts,
                    bool reductions, std::vector<double>& fs, std::vector<double>& rs, double& sum)
{
    const int n = static_cast<int>(values.size());
    double f = 0.0, r = 0.0, lastRate = 0.0, temperature = kUnsetValue;
    sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dt = dts[static_cast<std::size_t>(i)];
        // The trapezoid from the sample before spans that sample's interval.
        const double width = i > 0 ? dts[static_cast<std::size_t>(i) - 1] : 0.0;
        if (values[i] < kMeasurementNoReading)
            temperature = values[i];
        // The running F value: the trapezoid up to the sample, i.e. the F
        // value with the sample at half weight as if the run ended there.
        double running = f;
        if (!IsUnsetValue(temperature)) {
            const double rate = std::exp((temperature - set.reference) / set.z * std::log(10.0));
            if (rate >= 1e20) {
                f = r = kUnsetValue;
            } else {
                if (set.d > 0 && reductions) {
                    const double previous = lastRate;
                    lastRate = rate;
                    if (i > 0) {
                        sum += width * (previous + rate) / 2;
                        const double reduced = sum / static_cast<double>(set.d);
                        if (!IsUnsetValue(r) && reduced > r)
                            r = reduced > 1e6 ? kUnsetValue : reduced;
                    }
                }
                if (!IsUnsetValue(f)) {
                    f += dt * (i == 0 || i == n - 1 ? rate / 2 : rate);
                    if (f > 6e10)
                        f = r = kUnsetValue;
                }
                running = IsUnsetValue(f) || i == n - 1 ? f : f - dt * rate / 2;
            }
        } else {
            running = f;
        }
        fs.push_back(running);
        rs.push_back(r);
    }
}

} // namespace

// Long traces go through the block calculation (the entries sum whole blocks
// of readings at once, the traces go sample by sample): every running value
// and the trapezoid sum agree with the definitions to 1e-12, also where a
// value overflows midway, readings are missing or the interval changes.
TEST(F0Results, LongTracesAgreeWithTheDefinitions)
{
    auto noisy = [](int n, double from, double to) {
        std::vector<double> values(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            values[static_cast<std::size_t>(i)] =
                from + (to - from) * i / n + 0.37 * std::sin(0.7 * i) + 0.11 * std::cos(2.3 * i * i);
        return values;
    };
    std::vector<double> gaps = noisy(3000, 90, 125);
    for (int i = 700; i < 1500; i += 97)
        gaps[static_cast<std::size_t>(i)] = kGap;
    gaps[0] = kGap;
    std::vector<double> markers = noisy(3000, 90, 125);
    markers[1300] = std::numeric_limits<double>::quiet_NaN();
    markers[2100] = kMeasurementNoReading + 1.0;
    // A block that starts without a reading takes the last one before it.
    markers[1024] = kGap;
    // Readings so far below the reference that their rate's exponent lies
    // beyond -700, amid ordinary ones, in blocks of their own and mixed.
    std::vector<double> frozen = noisy(3000, 90, 125);
    for (int i = 600; i < 1400; i += 131)
        frozen[static_cast<std::size_t>(i)] = -3200.0;
    for (int i = 2048; i < 2560; ++i)
        frozen[static_cast<std::size_t>(i)] = -3300.0 + 0.01 * i;
    // A hot stretch whose sums overflow and grow far beyond the rates of
    // the cooling that follows: blocks of cold readings leave the sums as
    // they are, those of warmer ones do not.
    std::vector<double> cooled = noisy(2000, 150, 200);
    for (const double v : noisy(6000, 120, 10))
        cooled.push_back(v);
    struct Case
    {
        const char* name;
        std::vector<double> values;
        Set set;
        unsigned flags;
        long long interval;
        // From this sample on (when above 0) the samples come at the
        // second interval.
        int secondFrom = 0;
        long long secondInterval = 0;
    } cases[] = {
        {"a sterilisation, blocks and a short rest", noisy(5000 + 13, 60, 130), {121.1, 10, 60000}, 3, 1000},
        {"missing readings, the first one too", gaps, {121.1, 10, 60000}, 3, 250},
        {"a NaN, a status marker and a block starting without a reading", markers, {121.1, 10, 60000}, 3, 1000},
        {"without decimal reductions", noisy(2000, 100, 125), {121.1, 10, 60000}, 1, 1000},
        {"readings whose rate lies beyond the exponent's reach", frozen, {121.1, 10, 60000}, 3, 1000},
        {"a z of half a degree", noisy(3000, 118, 124), {121.1, 0.5, 60000}, 3, 1000},
        {"a z of a thousand degrees", noisy(3000, 60, 400), {100, 1000, 60000}, 3, 1000},
        {"decimal reductions overflow midway", noisy(4000, 100, 125), {121.1, 10, 1}, 3, 1000},
        // The trapezoid goes on after the F value overflowed.
        {"the F value overflows midway", noisy(4000, 20, 140), {60, 8, 1000}, 3, 1000},
        {"the rate overflows midway", noisy(2000, 100, 400), {100, 10, 1000}, 3, 1000},
        {"a cold end after the sums overflowed", cooled, {121.1, 10, 60000}, 3, 1000},
        {"a cold end without decimal reductions", cooled, {121.1, 10, 60000}, 1, 1000},
        // The change of interval falls inside a block.
        {"the interval changes", noisy(4000, 90, 125), {121.1, 10, 60000}, 3, 1000, 1700, 250},
        {"the interval changes at a block's start", noisy(4000, 90, 125), {121.1, 10, 60000}, 3, 1000, 1024, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.values.size());
        std::vector<double> dts(static_cast<std::size_t>(n), static_cast<double>(c.interval));
        long long end = c.interval * n;
        TestRun run;
        CProbeResult* probe = Trace(1, c.values, c.interval);
        if (c.secondFrom > 0) {
            const long long from = c.interval * c.secondFrom;
            probe->AddSampleInterval(CSampleInterval(CMilliseconds(c.secondInterval), static_cast<unsigned>(c.secondFrom),
                                                     CMilliseconds(from)));
            for (int i = c.secondFrom; i < n; ++i)
                dts[static_cast<std::size_t>(i)] = static_cast<double>(c.secondInterval);
            end = from + c.secondInterval * (n - c.secondFrom);
        }
        run.Add(probe);
        const CZoom whole(CMilliseconds(0), CMilliseconds(end), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        F0 f0(run.get(), {c.set}, c.flags);
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        std::vector<double> fs, rs;
        double sum = 0.0;
        F0ByDefinition(c.values, c.set, dts, (c.flags & 2) != 0, fs, rs, sum);
        auto close = [](double got, double want) {
            return got == want || std::fabs(got - want) <= 1e-12 * std::fabs(want);
        };
        // The entry first: it is calculated without the traces.
        const CF0Result* entry = f0.Entry();
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(close(entry->GetFValue(), fs.back())) << entry->GetFValue() << " against " << fs.back();
        if ((c.flags & 2) != 0) {
            EXPECT_TRUE(close(entry->GetDecimalReductions(), rs.back()))
                << entry->GetDecimalReductions() << " against " << rs.back();
            EXPECT_TRUE(close(entry->GetTrapezoidSum(), sum)) << entry->GetTrapezoidSum() << " against " << sum;
        }
        const CProbeResult* fTrace = f0.Results()->GetFTrace(0, 0);
        const CProbeResult* rTrace = f0.Results()->GetDecimalReductionTrace(0, 0);
        ASSERT_NE(fTrace, nullptr);
        ASSERT_NE(rTrace, nullptr);
        ASSERT_EQ(fTrace->GetSampleCount(), n);
        int mismatches = 0;
        for (int i = 0; i < static_cast<int>(fs.size()) && mismatches < 5; ++i) {
            const auto at = static_cast<unsigned>(i);
            if (!close(fTrace->GetValue(at), fs[at]) ||
                ((c.flags & 2) != 0 && !close(rTrace->GetValue(at), rs[at]))) {
                ++mismatches;
                ADD_FAILURE() << "sample " << i << ": F " << fTrace->GetValue(at) << " against " << fs[at]
                              << ", reductions " << ((c.flags & 2) != 0 ? rTrace->GetValue(at) : 0.0)
                              << " against " << rs[at];
            }
        }
    }
}

// The trapezoid of the decimal reductions pairs each reading with the one
// before it over the time between them: where a segment takes up at the time
// the one before ended (the sampling interval changed, or an imported file
// missed a reading, which leaves the reading before it standing until the
// next) it goes on over the previous reading's interval, and across a gap in
// the recording it is not bridged. The F value weighs each reading by its
// own interval, the first and the last at half weight.
TEST(F0Results, TrapezoidGoesOnWhereTheNextSegmentTakesUp)
{
    struct Segment
    {
        long long interval;
        unsigned first;
        long long start;
    };
    struct Case
    {
        const char* name;
        std::vector<Segment> segments;
        double f;           // s at the reference
        double reductions;  // D of 1 s
    };
    // Rates 1, 10, 10 and 1 at 121 °C with z 10.
    const Case cases[] = {
        // Readings at 0, 1, 2 and 4 s: 1 x 11 / 2 + 1 x 20 / 2 + 2 x 11 / 2;
        // F 0.5 + 10 + 2 x 10 + 2 x 0.5.
        {"the interval grows", {{1000, 0, 0}, {2000, 2, 2000}}, 31.5, 26.5},
        // Readings at 0, 1, 3 and 4 s, none at 2 s: the reading at 1 s
        // stands for 2 s.
        {"a reading missed", {{1000, 0, 0}, {2000, 1, 1000}, {1000, 2, 3000}}, 31.0, 31.0},
        // Readings at 0, 1, 5 and 6 s: the gap between 1 s and 5 s is not
        // bridged.
        {"a gap", {{1000, 0, 0}, {1000, 2, 5000}}, 21.0, 11.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        CProbeResult* probe = Trace(1, {121, 131, 131, 121}, 1000);
        probe->ClearSampleIntervals();
        for (const Segment& s : c.segments)
            probe->AddSampleInterval(CSampleInterval(CMilliseconds(s.interval), s.first, CMilliseconds(s.start)));
        run.Add(probe);
        const CZoom whole(CMilliseconds(0), CMilliseconds(10000), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        F0 f0(run.get(), {{121, 10, 1000}});
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        const CF0Result* entry = f0.Entry();
        ASSERT_NE(entry, nullptr);
        EXPECT_NEAR(entry->GetFValue(), c.f * 1000.0, 1e-6);
        EXPECT_NEAR(entry->GetDecimalReductions(), c.reductions, 1e-9);
        // The running trace ends where the entry does.
        const CProbeResult* reductions = f0.Results()->GetDecimalReductionTrace(0, 0);
        ASSERT_NE(reductions, nullptr);
        ASSERT_EQ(reductions->GetSampleCount(), 4);
        EXPECT_NEAR(reductions->GetValue(3), c.reductions, 1e-9);
    }
}

TEST(F0Results, TracesShowTheRunningValuesOnTheProbeTimeBase)
{
    TestRun run;
    run.Add(Trace(4, std::vector<double>(6, 121.0)));
    F0 f0(run.get(), {{121, 10, 1000}});
    ASSERT_EQ(f0.analysis.Calculate(), 1);
    const CProbeResult* fTrace = f0.Results()->GetFTrace(0, 0);
    const CProbeResult* reductions = f0.Results()->GetDecimalReductionTrace(0, 0);
    ASSERT_NE(fTrace, nullptr);
    ASSERT_NE(reductions, nullptr);
    EXPECT_EQ(fTrace->GetProbeNumber(), 4);
    EXPECT_EQ(fTrace->GetSampleIntervalCount(), 1);
    EXPECT_EQ(fTrace->GetSegmentInterval(0).GetMilliseconds(), 1000);
    // Held at the reference with D 1 s: the lethality up to each sample is
    // the time since the first sample, in step with the decimal reductions
    // of the same sample (the final F value, 5 s, at the last).
    const double expectedF[] = {0, 1000, 2000, 3000, 4000, 5000};
    const double expectedReductions[] = {0, 1, 2, 3, 4, 5};
    ASSERT_EQ(fTrace->GetSampleCount(), 6);
    ASSERT_EQ(reductions->GetSampleCount(), 6);
    for (unsigned i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(fTrace->GetValue(i), expectedF[i]);
        EXPECT_DOUBLE_EQ(reductions->GetValue(i), expectedReductions[i]);
    }
    EXPECT_EQ(f0.Results()->GetFTrace(1, 0), nullptr);
    EXPECT_EQ(f0.Results()->GetDecimalReductionTrace(0, 1), nullptr);

    // A window from 2 s to 4 s: the first and last sample inside count half;
    // the trace holds no value before the window.
    const CZoom window(CMilliseconds(2000), CMilliseconds(4000), -1000, 1000);
    ASSERT_EQ(f0.Results()->CalculateZoom(run.get(), &window, -1, 3, f0.parameters, 0), 1);
    EXPECT_DOUBLE_EQ(f0.Entry()->GetFValue(), 2000);
    EXPECT_DOUBLE_EQ(f0.Entry()->GetDecimalReductions(), 2);
    fTrace = f0.Results()->GetFTrace(0, 0);
    EXPECT_EQ(fTrace->GetValue(0), kUnsetValue);
    EXPECT_EQ(fTrace->GetValue(1), kUnsetValue);
    EXPECT_DOUBLE_EQ(fTrace->GetValue(2), 0);
    EXPECT_DOUBLE_EQ(fTrace->GetValue(3), 1000);
    EXPECT_DOUBLE_EQ(fTrace->GetValue(4), 2000);

    // Calculating a finished run again, in the window or over the whole run,
    // starts afresh: nothing adds up and the time base is not doubled.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(f0.Results()->CalculateZoom(run.get(), &window, -1, 3, f0.parameters, 0), 1);
        EXPECT_DOUBLE_EQ(f0.Entry()->GetFValue(), 2000);
        EXPECT_DOUBLE_EQ(f0.Entry()->GetTrapezoidSum(), 2000);
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        EXPECT_DOUBLE_EQ(f0.Entry()->GetFValue(), 5000);
        EXPECT_EQ(f0.Results()->GetFTrace(0, 0)->GetSampleIntervalCount(), 1);
        EXPECT_EQ(f0.Results()->GetDecimalReductionTrace(0, 0)->GetSampleIntervalCount(), 1);
    }
}

TEST(F0Results, EveryLethalitySetGetsItsOwnColumnAndDisabledProbesStayEmpty)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(5, 121.0)));
    run.Add(Trace(2, std::vector<double>(5, 121.0)));
    run->GetProbeResult(1)->SetEnabled(0);
    F0 f0(run.get(), {{121, 10, 1000}, {111, 10, 1000}});
    ASSERT_EQ(f0.analysis.Calculate(), 1);
    ASSERT_EQ(f0.Results()->GetSetCount(), 2);
    EXPECT_NEAR(f0.Entry(0, 0, 0)->GetFValue(), 4000, 1e-6);
    EXPECT_NEAR(f0.Entry(0, 0, 1)->GetFValue(), 40000, 1e-6);
    EXPECT_FALSE(f0.Entry(1, 0, 0)->IsValid());
    EXPECT_TRUE(IsTimeUnset(f0.Entry(1, 0, 1)->GetFTime()));
    EXPECT_EQ(f0.Results()->GetResultAt(0, 1, 0), nullptr);
    EXPECT_EQ(f0.Results()->GetResultAt(0, 0, 2), nullptr);
}

TEST(F0Results, RefusesWhatItCannotCalculate)
{
    struct Case
    {
        const char* name;
        std::function<int(TestRun&)> calculate;
    };
    const Case cases[] = {
        {"flags 0",
         [](TestRun& run) {
             F0 f0(run.get(), {{121, 10, 1000}}, 0);
             return f0.Results()->Calculate(run.get(), 0, f0.parameters, 0);
         }},
        {"no parameters of its own nor in the recipe",
         [](TestRun& run) {
             CF0Analysis analysis(run.get());
             return analysis.Calculate();
         }},
        {"no probe of the analysis's measurement type",
         [](TestRun& run) {
             CF0Analysis analysis;
             analysis.SetInstance(3);
             analysis.SetParameters(new CF0AnalysisParameters);
             analysis.SetVekfile(run.get());
             return analysis.Calculate();
         }},
        {"a probe index past the probes",
         [](TestRun& run) {
             F0 f0(run.get(), {{121, 10, 1000}});
             const CZoom window(CMilliseconds(0), CMilliseconds(4000), -1000, 1000);
             return f0.Results()->CalculateZoom(run.get(), &window, 5, 3, f0.parameters, 0);
         }},
        {"no run",
         [](TestRun& run) {
             F0 f0(run.get(), {{121, 10, 1000}});
             return f0.Results()->Calculate(nullptr, 3, f0.parameters, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, std::vector<double>(5, 121.0)));
        EXPECT_EQ(c.calculate(run), 0);
    }

    TestRun withoutOven(nullptr);
    withoutOven.Add(Trace(1, std::vector<double>(5, 121.0)));
    F0 f0(withoutOven.get(), {{121, 10, 1000}});
    EXPECT_EQ(f0.analysis.Calculate(), 0);
}

TEST(F0Results, TheRecipeParametersDriveAnAnalysisWithoutItsOwn)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(5, 131.0)));
    auto* stored = new CF0AnalysisParameters;
    stored->SetReferenceTemperature(0, CDegreesC(121, kUnitCelsius));
    stored->SetZValue(0, CDegreesC(10, kUnitCelsius));
    stored->SetDValue(0, CMilliseconds(1000));
    run.recipe->AddAnalysisParameters(stored);
    CF0Analysis analysis(run.get());
    ASSERT_EQ(analysis.Calculate(), 1);
    auto* results = dynamic_cast<CF0AnalysisResults*>(analysis.GetResults());
    ASSERT_NE(results, nullptr);
    EXPECT_NEAR(results->GetResultAt(0, 0, 0)->GetFValue(), 40000, 1e-6);
}

// 5 samples at the reference: F 4000 ms (0.07 min rounded), 4 reductions.
TEST(F0Results, AlarmsCompareRoundedValuesWithTheArmedRules)
{
    struct Case
    {
        const char* name;
        int id;
        double limit;
        int secondSwitch;
        unsigned flags;
        unsigned alarmFlags;
        unsigned warningFlags;
        int text;
        int format;
        double measured;
        int above;
    };
    const Case cases[] = {
        {"F above 3000 ms", 1, 3000, 0, 3, 1, 0, 33073, CAlarm::formatDuration, 4000, 1},
        {"F equal after rounding to 0.01 min", 1, 3960, 0, 3, 0, 0, 0, 0, 0, 0},
        {"F below 5000 ms", 2, 5000, 0, 3, 2, 0, 33074, CAlarm::formatDuration, 4000, 0},
        {"F passing a below rule with the second switch", 2, 3000, 1, 3, 0, 16, 0, 0, 0, 0},
        {"reductions above 3.5", 4, 3.5, 0, 3, 4, 0, 33075, CAlarm::formatNumber2, 4, 1},
        {"reductions equal after rounding to 0.01", 4, 3.996, 0, 3, 0, 0, 0, 0, 0, 0},
        {"reductions below 5", 8, 5, 0, 3, 8, 0, 33076, CAlarm::formatNumber2, 4, 0},
        {"reductions passing a below rule with the second switch", 8, 3, 1, 3, 0, 32, 0, 0, 0, 0},
        {"F rules off without flag 1", 1, 3000, 0, 2, 0, 0, 0, 0, 0, 0},
        {"reduction rules off without flag 2", 8, 5, 0, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, std::vector<double>(5, 121.0)));
        F0 f0(run.get(), {{121, 10, 1000}}, c.flags);
        f0.analysis.SetDescription(CString("Lethality"));
        ASSERT_NE(f0.Arm(c.id, c.limit, c.secondSwitch), nullptr);
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        const CF0Result* entry = f0.Entry();
        EXPECT_EQ(entry->GetAlarmFlags(), c.alarmFlags);
        EXPECT_EQ(entry->GetWarningFlags(), c.warningFlags);
        EXPECT_EQ(f0.Results()->GetPassFailStatus(), c.alarmFlags != 0 ? 0 : 2);
        ASSERT_EQ(run->GetAlarmCount(), c.alarmFlags != 0 ? 1 : 0);
        if (c.alarmFlags == 0) {
            continue;
        }
        const CAlarm* alarm = run->GetAlarm(0);
        EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
        EXPECT_EQ(alarm->GetWarning(), 0);
        EXPECT_EQ(alarm->GetTextCode(), c.text);
        EXPECT_EQ(alarm->GetValueFormat(), c.format);
        EXPECT_EQ(alarm->GetUnitKind(), 0);
        EXPECT_EQ(alarm->GetAnalysisType(), CF0Analysis::kType);
        EXPECT_NEAR(alarm->GetMeasuredValue(), c.measured, 1e-6);
        EXPECT_DOUBLE_EQ(alarm->GetLimit(), c.limit);
        EXPECT_EQ(alarm->GetAbove(), c.above);
        EXPECT_EQ(alarm->m_nProbe, 0);
        EXPECT_EQ(alarm->m_nItemIndex, 0);
        EXPECT_EQ(alarm->GetFirstZone(), -1);
        EXPECT_EQ(alarm->GetAnalysisName(), CString("Lethality"));
    }
}

TEST(F0Results, AlarmTextsOfTheAlternativeSwitchAndTheCookValue)
{
    struct Case
    {
        const char* name;
        short type;
        int alternative;
        int id;
        double limit;
        int text;
        int itemIndex;
    };
    const Case cases[] = {
        {"F0 above, alternative texts", 10, 1, 1, 3000, 33093, 0},
        {"F0 below, alternative texts", 10, 1, 2, 5000, 33094, 0},
        {"cook value above", 24, 0, 1, 3000, 34103, -1},
        {"cook value below, alternative switch ignored", 24, 1, 2, 5000, 34104, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, std::vector<double>(5, 121.0)));
        F0 f0(run.get(), {{121, 10, 1000}}, 3, c.type);
        auto* options = new CF0AnalysisDisplayOptions;
        options->SetSwitch(CF0AnalysisDisplayOptions::kShowPu, c.alternative);
        f0.analysis.SetDisplayOptions(options);
        f0.Arm(c.id, c.limit);
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        ASSERT_EQ(run->GetAlarmCount(), 1);
        EXPECT_EQ(run->GetAlarm(0)->GetTextCode(), c.text);
        EXPECT_EQ(run->GetAlarm(0)->GetAnalysisType(), c.type);
        EXPECT_EQ(run->GetAlarm(0)->m_nItemIndex, c.itemIndex);
    }
}

// Set 0 gives F 4000 ms, set 1 (ten degrees hotter) 40000 ms; the F-above
// rule at 3000 ms is broken by both.
TEST(F0Results, AlarmRulesApplyToTheSelectedSetOrPerSet)
{
    struct Case
    {
        const char* name;
        short type;
        int perSet;
        int selected;
        int ruleLevel;
        bool set0;
        bool set1;
    };
    const Case cases[] = {
        {"only the selected set", 10, 0, 1, -1, false, true},
        {"per set, the rule's level", 10, 1, 1, 0, true, false},
        {"per set, a rule for every level", 10, 1, 0, -1, true, true},
        {"cook value checks every set", 24, 0, 0, -1, true, true},
        {"cook value per set takes only rules for every level", 24, 1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, std::vector<double>(5, 121.0)));
        F0 f0(run.get(), {{121, 10, 1000}, {111, 10, 1000}}, 3, c.type);
        f0.parameters->SetAlarmsPerSet(c.perSet);
        f0.parameters->SetSelectedSet(c.selected);
        f0.Arm(1, 3000, 0, c.ruleLevel);
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        EXPECT_EQ(f0.Entry(0, 0, 0)->HasAlarm() != 0, c.set0);
        EXPECT_EQ(f0.Entry(0, 0, 1)->HasAlarm() != 0, c.set1);
        ASSERT_EQ(run->GetAlarmCount(), (c.set0 ? 1 : 0) + (c.set1 ? 1 : 0));
        if (c.type == 10 && c.set1 && !c.set0) {
            EXPECT_EQ(run->GetAlarm(0)->m_nItemIndex, 1);
        }
    }
}

TEST(F0Results, NoAlarmsForOverlaysWithoutBaseRunSpecialProbesOrADisabledAnalysis)
{
    struct Case
    {
        const char* name;
        std::function<void(TestRun&, F0&)> prepare;
    };
    const Case cases[] = {
        {"overlay without base run", [](TestRun& run, F0&) { run->m_bIsOverlay = 1; }},
        {"probe type 7", [](TestRun& run, F0&) { run->GetProbeResult(0)->SetProbeType(7); }},
        {"analysis switched off", [](TestRun&, F0& f0) { f0.analysis.SetEnabled(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, std::vector<double>(5, 121.0)));
        F0 f0(run.get(), {{121, 10, 1000}});
        f0.Arm(1, 3000);
        c.prepare(run, f0);
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        EXPECT_EQ(f0.Entry()->GetAlarmFlags(), 0u);
        EXPECT_EQ(run->GetAlarmCount(), 0);
        run->m_bIsOverlay = 0;   // an overlay leaves its process file to its base run
    }
}

TEST(F0Results, LimitTestOfTheGrids)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(5, 121.0)));
    F0 f0(run.get(), {{121, 10, 1000}, {111, 10, 1000}});
    f0.Arm(1, 3000);
    f0.Arm(4, 3.5);
    f0.Arm(2, 1200);
    f0.Arm(8, 0.5);
    // A running value partway through the run (last false) is judged by the
    // upper limits alone: below the least F0 or decimal reductions only the
    // run's last value fails, over the most a value fails wherever it stands.
    struct Case
    {
        const char* name;
        unsigned flags;
        double x;
        int set;
        int broken;
        bool last = true;
    };
    const Case cases[] = {
        {"F time above", 1, 4000, 0, 1},
        {"F time equal after rounding", 1, 3100, 0, 0},
        {"reductions above", 2, 4, 0, 1},
        {"reductions equal after rounding", 2, 3.504, 0, 0},
        {"a set other than the selected one", 1, 4000, 1, 0},
        {"F time above, partway", 1, 4000, 0, 1, false},
        {"F time below, the last value", 1, 0, 0, 1},
        {"F time below, partway", 1, 0, 0, 0, false},
        {"reductions below, the last value", 2, 0.1, 0, 1},
        {"reductions below, partway", 2, 0.1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsF0OutOfLimits(run.get(), f0.parameters, c.flags, c.x, 0, c.set, c.last), c.broken);
    }
    EXPECT_EQ(IsF0OutOfLimits(nullptr, f0.parameters, 1, 4000, 0, 0), 0);
    EXPECT_EQ(IsF0OutOfLimits(run.get(), nullptr, 1, 4000, 0, 0), 0);
    run->m_bIsOverlay = 1;
    EXPECT_EQ(IsF0OutOfLimits(run.get(), f0.parameters, 1, 4000, 0, 0), 0);
    run->m_bIsOverlay = 0;
}

// A live run continues F, the trapezoid and the held temperature from its
// stored entries: only the first sample it ever saw counts half.
TEST(F0Results, LiveRunContinuesFromTheStoredEntries)
{
    TestRun run;
    run.Add(Trace(1, {121, 121, 121, kGap, 121}));
    run->m_bRealTime = 1;
    F0 f0(run.get(), {{121, 10, 1000}});
    const CZoom first(CMilliseconds(0), CMilliseconds(2000), -1000, 1000);
    f0.analysis.SetSharedWindow(&first);
    ASSERT_EQ(f0.analysis.Calculate(), 1);
    EXPECT_DOUBLE_EQ(f0.Entry()->GetFValue(), 2500);
    EXPECT_DOUBLE_EQ(f0.Entry()->GetDecimalReductions(), 2);
    EXPECT_DOUBLE_EQ(f0.Entry()->GetLastTemperature(), 121);
    EXPECT_DOUBLE_EQ(f0.Entry()->GetLastRate(), 1);

    // The missing sample 3 counts with the temperature held from the first
    // calculation; the trapezoid joins sample 2 to sample 3.
    const CZoom second(CMilliseconds(3000), CMilliseconds(4000), -1000, 1000);
    f0.analysis.SetSharedWindow(&second);
    ASSERT_EQ(f0.analysis.Calculate(), 1);
    EXPECT_DOUBLE_EQ(f0.Entry()->GetFValue(), 4500);
    EXPECT_EQ(f0.Entry()->GetFTime().GetMilliseconds(), 4500);
    EXPECT_DOUBLE_EQ(f0.Entry()->GetDecimalReductions(), 4);
    EXPECT_DOUBLE_EQ(f0.Entry()->GetTrapezoidSum(), 4000);
    const CProbeResult* trace = f0.Results()->GetFTrace(0, 0);
    ASSERT_EQ(trace->GetSampleCount(), 5);
    EXPECT_DOUBLE_EQ(trace->GetValue(2), 2500);
    EXPECT_DOUBLE_EQ(trace->GetValue(3), 3500);
    EXPECT_DOUBLE_EQ(trace->GetValue(4), 4500);
}

TEST(F0Results, FRatio)
{
    CF0Result entry;
    EXPECT_EQ(entry.GetFRatio(CMilliseconds(1000)), 0.0);   // no F time yet
    entry.SetFTime(CMilliseconds(3000));
    EXPECT_DOUBLE_EQ(entry.GetFRatio(CMilliseconds(1500)), 2.0);
    EXPECT_EQ(entry.GetFRatio(CMilliseconds(0)), 0.0);
    CF0Result copy;
    copy.CopyFrom(&entry);
    EXPECT_EQ(copy.GetFTime().GetMilliseconds(), 3000);
}

// Two heated zones of 2 s each: per oven zone one window each (the samples
// at 0 and 1 s, then those from 2 s to 4 s), and alarms name the window; per
// zone range the alarms name the oven position of the range's first heated
// zone less 1.
TEST(F0Results, WindowsPerOvenZoneAndPerZoneRange)
{
    struct Case
    {
        const char* name;
        int calculationType;
        std::vector<std::pair<int, int>> ranges;
        std::vector<int> alarmZones;
        std::vector<double> f;
    };
    const Case cases[] = {
        {"per oven zone", CZoneCalculation::typePerZone, {{0, 0}}, {0, 1}, {1000, 2000}},
        {"per zone range", CZoneCalculation::typeRanges, {{1, 1}}, {1}, {2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run(results_run::TimedOven({1, 1}));
        run.Add(Trace(1, std::vector<double>(5, 121.0)));
        F0 f0(run.get(), {{121, 10, 1000}});
        CZoneCalculation& zones = f0.parameters->GetZoneCalculation();
        zones.SetCalculationType(c.calculationType);
        zones.ClearRanges();
        for (const auto& range : c.ranges)
            zones.AddRange(range.first, range.second);
        f0.Arm(1, 500);
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        const int windows = static_cast<int>(c.alarmZones.size());
        ASSERT_EQ(f0.Results()->GetWindowCount(), windows);
        ASSERT_EQ(run->GetAlarmCount(), windows);
        for (int w = 0; w < windows; ++w) {
            SCOPED_TRACE(w);
            EXPECT_DOUBLE_EQ(f0.Entry(0, w)->GetFValue(), c.f[static_cast<size_t>(w)]);
            EXPECT_EQ(run->GetAlarm(w)->GetFirstZone(), c.alarmZones[static_cast<size_t>(w)]);
        }
    }
}

// An overlay run matches alarm rules by its probes' global indices: after
// the base run's two probes, its first probe is global probe 2. The alarm
// names the probe by its index in the overlay.
TEST(F0Results, OverlayProbesMatchRulesByTheirGlobalIndex)
{
    struct Case
    {
        const char* name;
        int selectedProbe;
        int alarms;
    };
    const Case cases[] = {
        {"rule for global probe 2", 2, 1},
        {"rule for the base run's first probe", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        run.Add(Trace(1, std::vector<double>(5, 121.0)));
        run.Add(Trace(2, std::vector<double>(5, 121.0)));
        auto* overlay = new CVekfile(0);
        overlay->AddProbeResult(Trace(1, std::vector<double>(5, 121.0)));
        ASSERT_EQ(run->AddOverlay(overlay), 0);
        overlay->SetProcessFile(run.file);   // borrowed: an overlay never frees it
        overlay->SetFullZoom(run->GetFullZoom());
        overlay->SetUserZoom(run->GetFullZoom());
        ASSERT_EQ(overlay->GetProbeIndexOffset(false), 2);

        F0 f0(overlay, {{121, 10, 1000}});
        CAlarmParameters* rule = f0.Arm(1, 3000);
        rule->GetProbes()->RemoveAll();
        rule->GetProbes()->AddProbe(c.selectedProbe);
        ASSERT_EQ(f0.analysis.Calculate(), 1);
        EXPECT_NEAR(f0.Entry()->GetFValue(), 4000, 1e-6);
        ASSERT_EQ(overlay->GetAlarmCount(), c.alarms);
        if (c.alarms == 1) {
            EXPECT_EQ(overlay->GetAlarm(0)->m_nProbe, 0);
        }
    }
}

// Parameters whose sets were all removed leave no entry of the calculation
// before them behind.
TEST(F0Results, NoLethalitySetLeavesNoStaleEntries)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(5, 121.0)));
    F0 f0(run.get(), {{121, 10, 1000}});
    f0.Arm(1, 3000);
    ASSERT_EQ(f0.analysis.Calculate(), 1);
    ASSERT_EQ(f0.Results()->GetPassFailStatus(), 0);
    f0.parameters->RemoveAllLethalityParameters();
    f0.analysis.Calculate();
    EXPECT_EQ(f0.Results()->HasResults(), 0);
    EXPECT_EQ(f0.Results()->GetResult(0), nullptr);
    EXPECT_EQ(f0.Results()->GetFTrace(0, 0), nullptr);
    EXPECT_EQ(f0.Results()->GetPassFailStatus(), 2);
}

}  // namespace f0_results_test
