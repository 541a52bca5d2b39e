// The slope calculation over small traces whose slopes are known by hand:
// steepest rise and fall over the sliding window (sample-count windows on a
// single-interval trace, time windows on a trace with several intervals),
// the regression slopes over the window, to the peak and from a level, the
// per-probe windows the rise/fall results hand in, a live run that extends
// its entries, failures and the alarms raised on the run.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace slope_results_test {

namespace {

using Results = CSlopeAnalysisResults;
using results_run::Trace;

constexpr double kTolerance = 1e-12;
constexpr unsigned kAllItems = 0x3Fu;

// A plateau between a rise of 10 per second and a fall of 10 per second,
// one reading a second.
const std::vector<double> kRiseAndFall = {0, 0, 0, 10, 20, 30, 30, 30, 20, 10, 0, 0};
// Steepest over two seconds 0.02/ms at 3 s; after 35 (reached at 4 s) the
// best is 0.01/ms.
const std::vector<double> kPeaked = {0, 0, 0, 30, 40, 50, 40, 30};

CZoom Window(long long start, long long end)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), -1000.0, 1000.0);
}

// A run with an oven, the slope analysis attached and parameters of its own
// (two-second windows, no alarm rules).
struct SlopeRun {
    results_run::TestRun run;
    CSlopeAnalysis analysis;
    CSlopeAnalysisParameters* parameters = new CSlopeAnalysisParameters;

    explicit SlopeRun(const std::vector<std::vector<double>>& traces = {kRiseAndFall})
    {
        for (size_t i = 0; i < traces.size(); ++i)
            run.Add(Trace(static_cast<int>(i + 1), traces[i]));
        analysis.SetVekfile(run.get());
        parameters->DeleteAlarmParameters();
        parameters->SetSlopePeriod(CMilliseconds(2000));
        parameters->SetNegativeSlopePeriod(CMilliseconds(2000));
        analysis.SetParameters(parameters);
    }

    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }
    const CSlopeResult* entry(int row, int column = 0) { return results()->GetSlopeResult(row, column); }

    int Calculate(unsigned items = kAllItems)
    {
        analysis.SetFlags(items);
        return analysis.Calculate();
    }

    CAlarmParameters* AddRule(unsigned id, double limit)
    {
        auto* rule = new CAlarmParametersDouble(static_cast<int>(id), limit, 1);
        rule->GetProbes()->AddProbe(-1);
        parameters->AddAlarmParameters(rule);
        return rule;
    }
    CAlarmParameters* AddTimeRule(unsigned id, long long limit)
    {
        auto* rule = new CAlarmParametersTime(static_cast<int>(id), CMilliseconds(limit), 1);
        rule->GetProbes()->AddProbe(-1);
        parameters->AddAlarmParameters(rule);
        return rule;
    }
};

} // namespace

TEST(SlopeResults, EntryDefaultsAndValues)
{
    CSlopeResult entry;
    EXPECT_EQ(entry.GetSteepestRiseTime().GetMilliseconds(), kUnsetTime);
    EXPECT_EQ(entry.GetSteepestFallTime().GetMilliseconds(), kUnsetTime);
    entry.SetSteepestRise(0.5);
    entry.SetSteepestFall(-0.25);
    entry.SetOverallSlope(0.125);
    entry.SetSlopeToPeak(1.0);
    entry.SetSlopeFromLevelToPeak(2.0);
    entry.SetRunningSums(1.0, 2.0, 3.0, 4.0, 5);
    entry.AddAlarmFlags(0x2);

    // Every item answers, an unset one with kUnsetValue; other items fail.
    const struct {
        unsigned item;
        int ok;
        double value;
    } items[] = {{0x1, 1, 0.5}, {0x2, 1, -0.25}, {0x4, 1, 0.125}, {0x8, 1, 1.0},
                 {0x10, 1, 2.0}, {0x20, 1, kUnsetValue}, {0x40, 0, kUnsetValue}, {0x3, 0, kUnsetValue}};
    for (const auto& c : items) {
        SCOPED_TRACE(c.item);
        double value = 0.0;
        EXPECT_EQ(entry.GetValue(c.item, value), c.ok);
        EXPECT_EQ(value, c.value);
    }

    // A copy carries the running sums and the alarm mask.
    CSlopeResult copy;
    copy.CopyFrom(&entry);
    EXPECT_EQ(copy.GetSumTime(), 1.0);
    EXPECT_EQ(copy.GetSumTimeSquared(), 4.0);
    EXPECT_EQ(copy.GetPointCount(), 5);
    EXPECT_EQ(copy.GetSteepestFall(), -0.25);
    EXPECT_EQ(copy.GetAlarmFlags(), 0x2u);
}

TEST(SlopeResults, StraightLineGivesItsSlopeEverywhere)
{
    std::vector<double> line;
    for (int i = 0; i <= 10; ++i)
        line.push_back(20.0 + 2.0 * i);   // 2 per second
    for (unsigned items : {kAllItems, kAllItems & ~0x4u}) {
        SCOPED_TRACE(items);
        SlopeRun f({line});
        ASSERT_EQ(f.Calculate(items), 1);
        const CSlopeResult* e = f.entry(0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->IsValid(), 1);
        EXPECT_NEAR(e->GetSteepestRise(), 0.002, kTolerance);
        // The first full window is centred on the second sample.
        EXPECT_EQ(e->GetSteepestRiseTime().GetMilliseconds(), 1000);
        // Nothing falls.
        EXPECT_EQ(e->GetSteepestFall(), kUnsetValue);
        EXPECT_EQ(e->GetSteepestFallTime().GetMilliseconds(), kUnsetTime);
        // The peak is the last sample: the slope to it is the overall one.
        EXPECT_NEAR(e->GetSlopeToPeak(), 0.002, kTolerance);
        if (items & 0x4) {
            EXPECT_NEAR(e->GetOverallSlope(), 0.002, kTolerance);
        } else {
            EXPECT_EQ(e->GetOverallSlope(), kUnsetValue);
        }
    }
}

TEST(SlopeResults, SteepestRiseAndFallOverTheSlidingWindow)
{
    struct Case {
        const char* label;
        int separate;
        long long fallWindow;
        double fall;
    };
    // Over two seconds the fall is 10 per second; over four seconds (five
    // samples: 30 30 20 10 0) it is 8 per second. A zero fall window means
    // the rise window.
    const Case cases[] = {
        {"one window", 0, 4000, -0.01},
        {"separate fall window", 1, 4000, -0.008},
        {"separate flag, zero fall window", 1, 0, -0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SlopeRun f;
        f.parameters->SetSeparateNegativePeriod(c.separate);
        f.parameters->SetNegativeSlopePeriod(CMilliseconds(c.fallWindow));
        ASSERT_EQ(f.Calculate(0x3), 1);
        const CSlopeResult* e = f.entry(0);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->GetSteepestRise(), 0.01, kTolerance);
        EXPECT_EQ(e->GetSteepestRiseTime().GetMilliseconds(), 3000);
        EXPECT_NEAR(e->GetSteepestFall(), c.fall, kTolerance);
        EXPECT_EQ(e->GetSteepestFallTime().GetMilliseconds(), 8000);
        // Only what was asked for.
        EXPECT_EQ(e->GetOverallSlope(), kUnsetValue);
        EXPECT_EQ(e->GetSlopeToPeak(), kUnsetValue);
    }

    // Asked for the fall only with separate windows, the rise pass is skipped.
    SlopeRun f;
    f.parameters->SetSeparateNegativePeriod(1);
    f.parameters->SetNegativeSlopePeriod(CMilliseconds(4000));
    ASSERT_EQ(f.Calculate(0x2), 1);
    EXPECT_EQ(f.entry(0)->GetSteepestRise(), kUnsetValue);
    EXPECT_NEAR(f.entry(0)->GetSteepestFall(), -0.008, kTolerance);
}

TEST(SlopeResults, FallIsNeverPositive)
{
    // A trace that only rises has no steepest fall, and one that only
    // falls has no steepest rise.
    SlopeRun f({{0, 10, 20, 30, 40}, {40, 30, 20, 10, 0}});
    ASSERT_EQ(f.Calculate(0x3), 1);
    EXPECT_EQ(f.entry(0)->GetSteepestFall(), kUnsetValue);
    EXPECT_NEAR(f.entry(0)->GetSteepestRise(), 0.01, kTolerance);
    EXPECT_EQ(f.entry(1)->GetSteepestRise(), kUnsetValue);
    EXPECT_NEAR(f.entry(1)->GetSteepestFall(), -0.01, kTolerance);
}

// A hold read in degrees Fahrenheit and held in degrees Celsius differs in
// its last digits only: the windows' slopes are the rounding, and the hold
// has neither a steepest rise nor a steepest fall, over one interval or
// several.
TEST(SlopeResults, AHoldDifferingOnlyByRoundingIsNeitherARiseNorAFall)
{
    const double held = (267.0 - 32.0) * 5.0 / 9.0;
    const std::vector<double> hold = {held, std::nextafter(held, 0.0), held, std::nextafter(held, 200.0),
                                      held, std::nextafter(held, 0.0), held, held, std::nextafter(held, 200.0)};
    for (bool intervals : {false, true}) {
        SCOPED_TRACE(intervals ? "several intervals" : "one interval");
        SlopeRun f({hold});
        if (intervals)
            f.run->GetProbeResult(0)->AddSampleInterval(CSampleInterval(CMilliseconds(500), 4, CMilliseconds(4000)));
        ASSERT_EQ(f.Calculate(0x7), 1);
        const CSlopeResult* e = f.entry(0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetSteepestRise(), kUnsetValue);
        EXPECT_EQ(e->GetSteepestFall(), kUnsetValue);
        EXPECT_NEAR(e->GetOverallSlope(), 0.0, 1e-12);
    }
}

TEST(SlopeResults, SeveralIntervalsUseTimeWindows)
{
    // Four flat readings a second apart, then readings every 250 ms from
    // 4 s rising by 1 each (0.004 per ms). With a one-second window (half a
    // second each side) the window centred on 4 s holds 4000, 4250 and
    // 4500 ms only: a window of samples would reach back to the flat part.
    SlopeRun f({{0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}});
    CProbeResult* trace = f.run->GetProbeResult(0);
    ASSERT_NE(trace, nullptr);
    trace->AddSampleInterval(CSampleInterval(CMilliseconds(250), 4, CMilliseconds(4000)));
    ASSERT_EQ(trace->GetSampleIntervalCount(), 2);
    f.parameters->SetSlopePeriod(CMilliseconds(1000));
    f.parameters->SetNegativeSlopePeriod(CMilliseconds(1000));

    ASSERT_EQ(f.Calculate(0x7), 1);
    const CSlopeResult* e = f.entry(0);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->GetSteepestRise(), 0.004, kTolerance);
    EXPECT_EQ(e->GetSteepestRiseTime().GetMilliseconds(), 4000);
    EXPECT_EQ(e->GetSteepestFall(), kUnsetValue);
    // The overall regression uses the real sample times.
    EXPECT_GT(e->GetOverallSlope(), 0.0);
    EXPECT_LT(e->GetOverallSlope(), 0.004);
}

TEST(SlopeResults, RegressionSlopesToThePeakAndFromTheLevels)
{
    SlopeRun f({kPeaked});
    f.parameters->SetThresholdTemperature(25.0);
    f.parameters->SetReferenceTemperature(35.0);
    ASSERT_EQ(f.Calculate(kAllItems), 1);
    const CSlopeResult* e = f.entry(0);
    ASSERT_NE(e, nullptr);
    // Over all eight samples, and over the six up to the peak (50 at 5 s).
    EXPECT_NEAR(e->GetOverallSlope(), 285.0 / 42000.0, kTolerance);
    EXPECT_NEAR(e->GetSlopeToPeak(), 200.0 / 17500.0, kTolerance);
    // From the first reading at or above 25 (30 at 3 s) to the peak.
    EXPECT_NEAR(e->GetSlopeFromLevelToPeak(), 0.01, kTolerance);
    // The steepest rise (0 30 40 around 3 s) comes before 35 is reached;
    // after it only 30 40 50 around 4 s rises.
    EXPECT_NEAR(e->GetSteepestRise(), 0.02, kTolerance);
    EXPECT_EQ(e->GetSteepestRiseTime().GetMilliseconds(), 3000);
    EXPECT_NEAR(e->GetSteepestRiseAfterLevel(), 0.01, kTolerance);

    // The rise after the level alone also yields the steepest rise.
    ASSERT_EQ(f.Calculate(0x20), 1);
    EXPECT_NEAR(f.entry(0)->GetSteepestRise(), 0.02, kTolerance);
    EXPECT_NEAR(f.entry(0)->GetSteepestRiseAfterLevel(), 0.01, kTolerance);
    EXPECT_EQ(f.entry(0)->GetOverallSlope(), kUnsetValue);

    // With the peak as the last sample and no overall slope asked for, the
    // slope from the level is still the regression to the peak.
    SlopeRun last({{0, 0, 0, 30, 40, 50}});
    last.parameters->SetThresholdTemperature(25.0);
    ASSERT_EQ(last.Calculate(0x10), 1);
    EXPECT_NEAR(last.entry(0)->GetSlopeFromLevelToPeak(), 0.01, kTolerance);

    // Levels the trace never reaches leave their items unset.
    f.parameters->SetThresholdTemperature(100.0);
    f.parameters->SetReferenceTemperature(100.0);
    ASSERT_EQ(f.Calculate(kAllItems), 1);
    EXPECT_EQ(f.entry(0)->GetSlopeFromLevelToPeak(), kUnsetValue);
    EXPECT_EQ(f.entry(0)->GetSteepestRiseAfterLevel(), kUnsetValue);
    EXPECT_NEAR(f.entry(0)->GetSteepestRise(), 0.02, kTolerance);
}

// The slope to the peak runs to the first highest reading; samples without
// reading and invalid values below never count as the peak and are left out
// of the fit.
TEST(SlopeResults, TheSlopeToThePeakRunsToTheFirstHighestReading)
{
    const struct {
        const char* name;
        std::vector<double> values;
        double toPeak;
    } cases[] = {
        {"the peak after the last four", {0, 10, 20, 30, 40, 50, 60, 70, 80}, 0.01},
        {"the first of two equal peaks", {0, 30, 60, 10, 60, 0, 0, 0}, 0.03},
        {"samples without reading above the peak",
         {0, kUnsetNoReading, kUnsetNoReading, 30, 40, 10, 0, 0, kUnsetNoReading},
         0.01},
        {"an invalid value below every reading", {0, -kUnsetValue, 20, 30, 25, 0, 0, 0}, 0.01},
        {"no reading at all", std::vector<double>(9, kUnsetNoReading), kUnsetValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlopeRun f({c.values});
        ASSERT_EQ(f.Calculate(Results::itemSlopeToPeak), 1);
        ASSERT_NE(f.entry(0), nullptr);
        EXPECT_NEAR(f.entry(0)->GetSlopeToPeak(), c.toPeak, kTolerance);
    }
}

TEST(SlopeResults, PerProbeWindowsReplaceTheCalculationWindow)
{
    SlopeRun f({kRiseAndFall, kRiseAndFall});
    // The rise of the first probe and the fall of the second.
    const std::vector<CZoom> windows = {Window(2000, 5000), Window(7000, 10000)};
    f.results()->SetProbeWindows(&windows);
    ASSERT_EQ(f.Calculate(0x7), 1);
    f.results()->SetProbeWindows(nullptr);

    const CSlopeResult* rise = f.entry(0);
    ASSERT_NE(rise, nullptr);
    EXPECT_NEAR(rise->GetSteepestRise(), 0.01, kTolerance);
    EXPECT_EQ(rise->GetSteepestRiseTime().GetMilliseconds(), 3000);
    EXPECT_EQ(rise->GetSteepestFall(), kUnsetValue);
    EXPECT_NEAR(rise->GetOverallSlope(), 0.01, kTolerance);   // 0 10 20 30

    const CSlopeResult* fall = f.entry(1);
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->GetSteepestRise(), kUnsetValue);
    EXPECT_NEAR(fall->GetSteepestFall(), -0.01, kTolerance);
    EXPECT_EQ(fall->GetSteepestFallTime().GetMilliseconds(), 8000);

    // A probe past the end of the list gets an empty entry.
    const std::vector<CZoom> one = {Window(2000, 5000)};
    f.results()->SetProbeWindows(&one);
    ASSERT_EQ(f.Calculate(0x7), 1);
    f.results()->SetProbeWindows(nullptr);
    EXPECT_EQ(f.entry(1)->IsValid(), 0);
    EXPECT_EQ(f.entry(1)->GetSteepestFall(), kUnsetValue);
}

TEST(SlopeResults, OneColumnPerZoneRange)
{
    SlopeRun f;
    CZoneCalculation& zones = f.parameters->GetZoneCalculation();
    zones.SetCalculationType(CZoneCalculation::typeRanges);
    zones.ClearRanges();
    zones.AddRange(0, 0);
    zones.AddRange(1, 1);
    ASSERT_EQ(f.Calculate(0x3), 1);
    EXPECT_EQ(f.results()->GetRowCount(), 1);
    EXPECT_EQ(f.results()->GetColumnCount(), 2);
    EXPECT_EQ(f.results()->GetSlopeResult(0, 2), nullptr);
    EXPECT_EQ(f.results()->GetSlopeResult(1, 0), nullptr);
}

TEST(SlopeResults, DisabledAndDifferenceProbes)
{
    SlopeRun f({kRiseAndFall, kRiseAndFall, kRiseAndFall});
    f.run->GetProbeResult(1)->SetEnabled(0);
    f.run->GetProbeResult(2)->SetProbeType(7);
    f.AddRule(0x1, 0.001);
    ASSERT_EQ(f.Calculate(0x3), 1);
    // A disabled probe keeps an empty entry.
    EXPECT_EQ(f.entry(1)->IsValid(), 0);
    EXPECT_EQ(f.entry(1)->GetSteepestRise(), kUnsetValue);
    // A difference probe is calculated but raises no alarm.
    EXPECT_NEAR(f.entry(2)->GetSteepestRise(), 0.01, kTolerance);
    EXPECT_EQ(f.entry(2)->HasAlarm(), 0);
    ASSERT_EQ(f.run->GetAlarmCount(), 1);
    EXPECT_EQ(f.run->GetAlarm(0)->m_nProbe, 0);
}

TEST(SlopeResults, Failures)
{
    // No oven.
    {
        SlopeRun f;
        f.run->GetProcessFile()->SetOven(nullptr, 1);
        EXPECT_EQ(f.Calculate(), 0);
    }
    // No parameters of its own and none in the recipe.
    {
        SlopeRun f;
        f.analysis.SetParameters(nullptr);
        EXPECT_EQ(f.Calculate(), 0);
    }
    // Without a run.
    {
        Results results(nullptr);
        CSlopeAnalysisParameters parameters;
        EXPECT_EQ(results.Calculate(nullptr, kAllItems, &parameters, 0), 0);
    }
    // A trace too short for any window: the entry is valid with nothing set.
    {
        SlopeRun f({{5.0, 6.0}});
        f.parameters->SetSlopePeriod(CMilliseconds(10000));
        f.parameters->SetNegativeSlopePeriod(CMilliseconds(10000));
        ASSERT_EQ(f.Calculate(0x3), 1);
        EXPECT_EQ(f.entry(0)->IsValid(), 1);
        EXPECT_EQ(f.entry(0)->GetSteepestRise(), kUnsetValue);
        EXPECT_EQ(f.entry(0)->GetSteepestFall(), kUnsetValue);
    }
}

TEST(SlopeResults, SeparateLoggerTabsContinueFromTheStoredEntry)
{
    SlopeRun f;
    f.run->SetSeparateLoggerTabs(1, false);
    Results* r = f.results();
    const CZoom early = Window(0, 5000);
    const CZoom late = Window(6000, 11000);
    ASSERT_EQ(r->CalculateZoom(f.run.get(), &early, -1, 0x7, f.parameters, 0), 1);
    // Windows end at their centre while the run grows: the rise of 0 10 20
    // ends at 4 s and is noted at its centre, 3 s.
    EXPECT_NEAR(r->GetSlopeResult(0, 0)->GetSteepestRise(), 0.01, kTolerance);
    EXPECT_EQ(r->GetSlopeResult(0, 0)->GetSteepestRiseTime().GetMilliseconds(), 3000);
    EXPECT_EQ(r->GetSlopeResult(0, 0)->GetPointCount(), 6);

    ASSERT_EQ(r->CalculateZoom(f.run.get(), &late, -1, 0x7, f.parameters, 0), 1);
    const CSlopeResult* e = r->GetSlopeResult(0, 0);
    // The stored rise stays, the fall is found in the new data, and the
    // overall slope covers all twelve samples.
    EXPECT_NEAR(e->GetSteepestRise(), 0.01, kTolerance);
    EXPECT_EQ(e->GetSteepestRiseTime().GetMilliseconds(), 3000);
    EXPECT_NEAR(e->GetSteepestFall(), -0.01, kTolerance);
    EXPECT_EQ(e->GetSteepestFallTime().GetMilliseconds(), 8000);
    EXPECT_NEAR(e->GetOverallSlope(), 75.0 / 143000.0, kTolerance);
    EXPECT_EQ(e->GetPointCount(), 12);

    // Without the setting the late window is calculated on its own.
    f.run->SetSeparateLoggerTabs(0, false);
    ASSERT_EQ(r->CalculateZoom(f.run.get(), &late, -1, 0x7, f.parameters, 0), 1);
    EXPECT_EQ(r->GetSlopeResult(0, 0)->GetSteepestRise(), kUnsetValue);
    EXPECT_LT(r->GetSlopeResult(0, 0)->GetOverallSlope(), 0.0);
}

TEST(SlopeResults, AlarmsOnSlopesAndTheirTimes)
{
    // Steepest rise 0.01/ms at 3 s, steepest fall -0.01/ms at 8 s.
    SlopeRun f;
    f.AddRule(0x1, 0.005);             // rise above: raised
    f.AddRule(0x2, -0.005);            // |fall| above |limit|: raised
    f.AddTimeRule(0x4, 2000);          // rise after 2 s: raised
    f.AddTimeRule(0x8, 2000);          // rise before 2 s: not raised
    f.AddTimeRule(0x10, 9000);         // fall after 9 s: not raised
    f.AddTimeRule(0x20, 9000);         // fall before 9 s: raised
    ASSERT_EQ(f.Calculate(0x3), 1);
    EXPECT_EQ(f.entry(0)->GetAlarmFlags(), 0x1u | 0x2u | 0x4u | 0x20u);
    EXPECT_EQ(f.results()->GetPassFailStatus(), 0);

    struct Expected {
        int code;
        int format;
        double measured;
        double limit;
        int above;
    };
    const Expected expected[] = {
        {33023, CAlarm::formatSlope, 0.01, 0.005, 1},
        {33024, CAlarm::formatSlope, -0.01, -0.005, 1},
        {33025, CAlarm::formatDuration, 3000.0, 2000.0, 1},
        {33028, CAlarm::formatDuration, 8000.0, 9000.0, 0},
    };
    ASSERT_EQ(f.run->GetAlarmCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CAlarm* alarm = f.run->GetAlarm(i);
        EXPECT_EQ(alarm->GetTextCode(), expected[i].code);
        EXPECT_EQ(alarm->GetValueFormat(), expected[i].format);
        EXPECT_NEAR(alarm->GetMeasuredValue(), expected[i].measured, kTolerance);
        EXPECT_EQ(alarm->GetLimit(), expected[i].limit);
        EXPECT_EQ(alarm->GetAbove(), expected[i].above);
        EXPECT_EQ(alarm->GetAnalysisType(), 5);
        EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
        EXPECT_EQ(alarm->m_nProbe, 0);
        EXPECT_EQ(alarm->GetFirstZone(), -1);
    }
}

TEST(SlopeResults, RiseAfterLevelAloneChecksTheRiseRules)
{
    SlopeRun f({kPeaked});
    f.parameters->SetReferenceTemperature(35.0);
    f.AddRule(0x1, 0.015);
    ASSERT_EQ(f.Calculate(0x20), 1);
    EXPECT_EQ(f.entry(0)->GetAlarmFlags(), 0x1u);
    ASSERT_EQ(f.run->GetAlarmCount(), 1);
    EXPECT_NEAR(f.run->GetAlarm(0)->GetMeasuredValue(), 0.02, kTolerance);
}

TEST(SlopeResults, AlarmsOnlyWhereTheyApply)
{
    struct Case {
        const char* label;
        unsigned items;
        void (*change)(SlopeRun&, CAlarmParameters&);
    };
    const Case cases[] = {
        {"fall not requested", 0x1, [](SlopeRun&, CAlarmParameters&) {}},
        {"rule switched off", 0x3, [](SlopeRun&, CAlarmParameters& rule) { rule.SetEnabled(0); }},
        {"other probe", 0x3,
         [](SlopeRun&, CAlarmParameters& rule) {
             rule.GetProbes()->RemoveAll();
             rule.GetProbes()->AddProbe(3);
         }},
        {"analysis disabled", 0x3, [](SlopeRun& f, CAlarmParameters&) { f.analysis.SetEnabled(0); }},
        {"zone rule in a whole-run calculation", 0x3,
         [](SlopeRun& f, CAlarmParameters& rule) {
             f.parameters->SetPerZoneAlarms(1);
             rule.SetZone(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SlopeRun f;
        CAlarmParameters* rule = f.AddRule(0x2, 0.001);
        c.change(f, *rule);
        ASSERT_EQ(f.Calculate(c.items), 1);
        EXPECT_EQ(f.run->GetAlarmCount(), 0);
        EXPECT_EQ(f.entry(0)->HasAlarm(), 0);
        EXPECT_EQ(f.results()->GetPassFailStatus(), 2);
    }
}

TEST(SlopeResults, AnalysisCreatesItsResults)
{
    SlopeRun f;
    f.analysis.SetInstance(0);
    f.analysis.CreateResults();
    ASSERT_NE(f.results(), nullptr);
    EXPECT_EQ(f.results()->GetAnalysis(), &f.analysis);
    EXPECT_EQ(f.results()->HasResults(), 0);
    ASSERT_EQ(f.Calculate(), 1);
    EXPECT_EQ(f.results()->HasResults(), 1);
    EXPECT_EQ(f.results()->GetResult(0), f.entry(0));
    EXPECT_EQ(f.results()->GetResult(1), nullptr);
}

// Slope analyses of one results set share what their slides find: one that
// wants only the steepest rise and fall (or one of them) takes them from
// another's slide over the same windows and samples. Whatever the order, the
// threads, the windows and the zones, every analysis of the set gives what
// it gives calculated alone; where the other slid other windows (a fall
// window of its own, a 60 s window) or not the fall, nothing is taken.
TEST(SlopeResults, AnAnalysisOfTheSteepestSlopesInASetGivesWhatItGivesAlone)
{
    // Three probes of 15 minutes: a rise, a hold, a fall, with a ripple,
    // the third in two segments.
    auto profile = [](int probe) {
        std::vector<double> values(900);
        for (int i = 0; i < 900; ++i) {
            const double x = i / 900.0 - 0.02 * probe;
            double v = 25.0 + 200.0 * std::clamp((x - 0.1) / 0.3, 0.0, 1.0);
            if (x > 0.7)
                v -= 180.0 * std::min(1.0, (x - 0.7) / 0.25);
            values[static_cast<size_t>(i)] = v + 0.3 * ((i * 7 + probe * 3) % 5) + 2.0 * std::sin(i * 0.37);
        }
        return values;
    };
    struct Case {
        const char* name;
        unsigned giverItems;
        long long giverFallWindow;   // 0: the rise window
        unsigned takerItems;
        long long takerFallWindow;
        long long window = 10000;
        bool takerFirst = false;
        bool zones = false;
    };
    const Case cases[] = {
        {"the same windows", kAllItems, 0, 0x3, 0},
        {"the taker first", kAllItems, 0, 0x3, 0, 10000, true},
        {"the rise only", kAllItems, 0, 0x1, 0},
        {"a fall window of their own", kAllItems, 6000, 0x3, 6000},
        {"another fall window", kAllItems, 6000, 0x3, 0},
        {"the giver slides no fall", 0x1 | 0x4, 6000, 0x3, 6000},
        {"windows of 60 s against 10 s", kAllItems, 0, 0x3, 0, 60000},
        {"a column per zone range", kAllItems, 0, 0x3, 0, 10000, false, true},
    };
    for (const Case& c : cases) {
        for (int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            CWorkerPool::SetThreadLimit(threads);
            // Three heated zones of 5 minutes.
            results_run::TestRun run(results_run::TimedOven({1, 1, 1}, 300000));
            for (int p = 0; p < 3; ++p)
                run.Add(Trace(p + 1, profile(p)));
            CProbeResult* gapped = run->GetProbeResult(2);
            gapped->RemoveAllSegments();
            gapped->AddSampleInterval(CSampleInterval(CMilliseconds(1000), 0, CMilliseconds(0)));
            gapped->AddSampleInterval(CSampleInterval(CMilliseconds(1000), 400, CMilliseconds(460000)));
            auto make = [&](unsigned items, long long fallWindow, long long window) {
                auto analysis = std::make_unique<CSlopeAnalysis>(run.get());
                auto* parameters = new CSlopeAnalysisParameters;
                parameters->DeleteAlarmParameters();
                parameters->SetSlopePeriod(CMilliseconds(window));
                parameters->SetSeparateNegativePeriod(fallWindow != 0 ? 1 : 0);
                parameters->SetNegativeSlopePeriod(CMilliseconds(fallWindow != 0 ? fallWindow : window));
                if (c.zones) {
                    CZoneCalculation& zones = parameters->GetZoneCalculation();
                    zones.SetCalculationType(CZoneCalculation::typeRanges);
                    zones.ClearRanges();
                    zones.AddRange(0, 0);
                    zones.AddRange(1, 1);
                }
                analysis->SetParameters(parameters);
                analysis->SetFlags(items);
                return analysis;
            };
            const auto giver = make(c.giverItems, c.giverFallWindow, c.window);
            const auto taker = make(c.takerItems, c.takerFallWindow, 10000);
            CResultsSet set;
            set.AddAnalysis(c.takerFirst ? taker.get() : giver.get());
            set.AddAnalysis(c.takerFirst ? giver.get() : taker.get());
            set.SetVekfile(run.get());
            ASSERT_EQ(set.CalculateAll(), 1);
            ASSERT_EQ(giver->Calculate(), 1);
            ASSERT_EQ(taker->Calculate(), 1);
            for (const CAnalysis* alone : {giver.get(), taker.get()}) {
                const bool isTaker = alone == taker.get();
                const CAnalysis* inSet = set.GetAnalysis(isTaker == c.takerFirst ? 0 : 1);
                const auto* mine = dynamic_cast<const Results*>(inSet->GetResults());
                const auto* own = dynamic_cast<const Results*>(alone->GetResults());
                ASSERT_NE(mine, nullptr);
                ASSERT_EQ(mine->GetRowCount(), own->GetRowCount());
                ASSERT_EQ(mine->GetColumnCount(), own->GetColumnCount());
                EXPECT_EQ(mine->GetColumnCount(), c.zones ? 2 : 1);
                for (int row = 0; row < own->GetRowCount(); ++row) {
                    for (int column = 0; column < own->GetColumnCount(); ++column) {
                        SCOPED_TRACE(testing::Message() << (isTaker ? "taker" : "giver") << " row " << row
                                                        << " column " << column);
                        const CSlopeResult* a = mine->GetTableEntry(row, column);
                        const CSlopeResult* b = own->GetTableEntry(row, column);
                        ASSERT_NE(a, nullptr);
                        ASSERT_NE(b, nullptr);
                        EXPECT_EQ(a->IsValid(), b->IsValid());
                        EXPECT_EQ(a->GetSteepestRise(), b->GetSteepestRise());
                        EXPECT_EQ(a->GetSteepestRiseTime().GetMilliseconds(), b->GetSteepestRiseTime().GetMilliseconds());
                        EXPECT_EQ(a->GetSteepestFall(), b->GetSteepestFall());
                        EXPECT_EQ(a->GetSteepestFallTime().GetMilliseconds(), b->GetSteepestFallTime().GetMilliseconds());
                        EXPECT_EQ(a->GetOverallSlope(), b->GetOverallSlope());
                        EXPECT_EQ(a->GetSlopeToPeak(), b->GetSlopeToPeak());
                        EXPECT_EQ(a->GetSlopeFromLevelToPeak(), b->GetSlopeFromLevelToPeak());
                        EXPECT_EQ(a->GetSteepestRiseAfterLevel(), b->GetSteepestRiseAfterLevel());
                    }
                }
            }
            // The lone taker found slopes in every column: the comparison
            // compared some.
            const auto* alone = dynamic_cast<const Results*>(taker->GetResults());
            for (int column = 0; column < alone->GetColumnCount(); ++column)
                EXPECT_NE(alone->GetTableEntry(0, column)->GetSteepestRise(), kUnsetValue) << column;
        }
    }
    CWorkerPool::SetThreadLimit(0);
}

}  // namespace slope_results_test
