// The temperature difference calculation over small runs with known
// readings: the difference trace A - B over the common time, the signed
// largest difference per window, the alarm on it, which run of a run set
// holds the trace, and live runs extending the trace.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace temperature_difference_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

using Results = CTemperatureDifferenceAnalysisResults;


// A run with probes A (index 0) and B (index 1), 1000 ms apart, and the
// analysis comparing them with one rule (id 1, limit 4, active).
struct DifferenceRun
{
    // Declared before the analysis and so destroyed after it, because the analysis is pointed at
    // this run.
    TestRun run;
    CTemperatureDifferenceAnalysis analysis;
    // Handed to the analysis in the constructor and not deleted here. The tests use this pointer
    // to change the settings afterwards.
    CTemperatureDifferenceAnalysisParameters* parameters = new CTemperatureDifferenceAnalysisParameters;

    // The trace numbers are 1 and 2, while the probes are addressed by index 0 and 1.
    // CreateResults has to run before the accessors below, which look up the results object it
    // makes.
    DifferenceRun(const std::vector<double>& a, const std::vector<double>& b)
    {
        run.Add(Trace(1, a));
        run.Add(Trace(2, b));
        parameters->GetAlarmParameters(0)->SetActive(1);
        analysis.SetParameters(parameters);
        analysis.SetVekfile(run.get());
        analysis.CreateResults();
    }

    // Gives null if the analysis holds no results of this kind. The two accessors below
    // dereference the answer unchecked, so they need a fixture whose results exist.
    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }
    // The grid has a single row here, and the column picks the window.
    const CTemperatureDifferenceResult* cell(int column = 0) { return results()->GetResultAt(0, column); }
    CProbeResult* trace() { return results()->GetDifferenceTrace(); }
};

} // namespace

// Converts Fahrenheit to Celsius, giving inexact fractions for the rounding case: 239.5 becomes
// about 115.28 and 189.5 becomes 87.5, a difference of about 27.78.
double C(double fahrenheit) { return (fahrenheit - 32.0) * 5.0 / 9.0; }

TEST(TemperatureDifferenceResults, TraceAndSignedLargestDifference)
{
    struct Case {
        const char* name;
        std::vector<double> a;
        std::vector<double> b;
        std::vector<double> trace;
        double difference;
        long long time;
    };
    // Samples are 1000 ms apart, so the expected time is the index of the winning sample times
    // 1000. In the second case 100 - 104 = -4 at index 2 beats the differences of 1 around it,
    // giving -4.0 at 2000 ms.
    const Case cases[] = {
        {"constant difference: the first sample", {100, 100, 100, 100}, {97, 97, 97, 97}, {3, 3, 3, 3}, 3.0, 0},
        {"largest magnitude keeps its sign", {100, 100, 100, 100}, {99, 99, 104, 99}, {1, 1, -4, 1}, -4.0, 2000},
        {"equal magnitudes keep the earlier", {100, 100, 100}, {98, 102, 98}, {2, -2, 2}, 2.0, 0},
        // 50 °F apart on a ramp, held in °C: sizes equal but for the rounding.
        {"equal but for rounding: the earlier", {C(239.5), C(240.75), C(242.0)}, {C(189.5), C(190.75), C(192.0)},
         {C(239.5) - C(189.5), C(240.75) - C(190.75), C(242.0) - C(192.0)}, C(239.5) - C(189.5), 0},
        {"B shorter: samples past it stay empty", {100, 100, 100, 100}, {90, 95}, {10, 5, kUnsetValue, kUnsetValue}, 10.0, 0},
        {"missing reading of B is skipped", {100, 100, 100}, {99, kUnsetValue, 90}, {1, kUnsetValue, 10}, 10.0, 2000},
        {"a gap in A: the runs after it land at their own samples", {100, kUnsetGap, 100, 100}, {90, 90, 95, 99},
         {10, kUnsetValue, 5, 1}, 10.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DifferenceRun f(c.a, c.b);
        // Several cases go past the limit of 4, so the rule is switched off to keep the alarm
        // count at 0 and the worst status at 2.
        f.parameters->GetAlarmParameters(0)->SetActive(0);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        ASSERT_NE(f.trace(), nullptr);
        EXPECT_EQ(f.trace()->GetProbeNumber(), 1);
        // The trace is as long as probe A, even where B ends sooner: four readings of A against
        // two of B give two differences and two unset samples.
        ASSERT_EQ(f.trace()->GetSampleCount(), static_cast<int>(c.trace.size()));
        for (size_t i = 0; i < c.trace.size(); ++i)
            EXPECT_DOUBLE_EQ(f.trace()->GetValue(static_cast<unsigned>(i)), c.trace[i]) << "sample " << i;
        ASSERT_EQ(f.results()->GetColumnCount(), 1);
        ASSERT_TRUE(f.cell()->IsValid());
        EXPECT_DOUBLE_EQ(f.cell()->GetDifference().GetCelsius(), c.difference);
        EXPECT_EQ(f.cell()->GetTime().GetMilliseconds(), c.time);
        // The flat index and the row and column lead to the same entry, not to two equal ones.
        EXPECT_EQ(f.results()->GetResult(0), f.cell());
        EXPECT_EQ(f.results()->HasResults(), 1);
        EXPECT_EQ(f.results()->GetWorstStatus(), 2);
        EXPECT_EQ(f.run->GetAlarmCount(), 0);
    }
}

// Probe B laid out on A's sample times, between them, at another interval,
// with readings missing or in two segments: every sample of A in the common
// time takes B's value as a look-up at its time gives it (the readings of
// B in place where the times fall on them, interpolated where they do not).
TEST(TemperatureDifferenceResults, EveryTimeTakesTheLookUpOfProbeB)
{
    // The interval and start describe the timing of probe B in milliseconds. The last field is the
    // index of the reading at which a second segment begins.
    struct Case {
        const char* name;
        std::vector<double> b;
        long long interval;
        long long start;
        int secondSegmentAt;   // -1: one segment
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A runs from 0 to 7000 ms. Starting at 2000 leaves its first two samples without a partner,
    // and 14 readings at 500 ms end at 6500, so its last sample has none. With a start of 500, the
    // sample at 1000 ms falls midway between 91 and 92.5.
    const Case cases[] = {
        {"on A's times", {91, 92.5, 93, 94.25, 95, 96, 97, 98}, 1000, 0, -1},
        {"starting two samples later", {91, 92.5, 93, 94.25, 95, 96}, 1000, 2000, -1},
        {"between A's times", {91, 92.5, 93, 94.25, 95, 96, 97, 98}, 1000, 500, -1},
        {"at half the interval", {91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104}, 500, 0, -1},
        {"at twice the interval", {91, 93, 95, 97}, 2000, 0, -1},
        {"readings missing", {91, kUnsetValue, 93, kUnsetGap, nan, 96, 1e300, 98}, 1000, 0, -1},
        {"two segments", {91, 92, 93, 94, 95, 96, 97, 98}, 1000, 0, 4},
    };
    const std::vector<double> a{100, 101.5, 99, 103, 100.25, 98, 104, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DifferenceRun f(a, c.b);
        f.parameters->GetAlarmParameters(0)->SetActive(0);
        CProbeResult* b = f.run->GetProbeResult(1);
        // Replaces the timing the fixture gave probe B: the interval, the index of the first
        // reading it covers, and the time of that reading.
        b->SetSegment(0, CSampleInterval(CMilliseconds(c.interval), 0, CMilliseconds(c.start)));
        // The second segment starts one interval late to leave a hole in time. With a split at 4,
        // reading 3 lies at 3000 ms and reading 4 at (4 + 1) * 1000 = 5000, so A's sample at 4000
        // falls between the segments.
        if (c.secondSegmentAt >= 0)
            b->AddSampleInterval(CSampleInterval(CMilliseconds(c.interval), static_cast<unsigned>(c.secondSegmentAt),
                                                 CMilliseconds(c.start + (c.secondSegmentAt + 1) * c.interval)));
        // The timing was changed in place, so cached data has to go before the time span is read
        // and the calculation runs.
        b->InvalidateCache();
        CMilliseconds bStart;
        CMilliseconds bEnd;
        ASSERT_TRUE(b->GetTimeSpan(bStart, bEnd, 1, 0));
        ASSERT_EQ(f.analysis.Calculate(), 1);
        ASSERT_NE(f.trace(), nullptr);
        ASSERT_EQ(f.trace()->GetSampleCount(), static_cast<int>(a.size()));
        double best = 0.0;
        long long bestTime = 0;
        // Builds the reference result one look-up at a time, so the calculation is compared with
        // the probe's own answer for each sample and not with numbers written by hand.
        for (size_t i = 0; i < a.size(); ++i) {
            const long long t = static_cast<long long>(i) * 1000;
            double expected = kUnsetValue;
            double value = 0.0;
            int isSample = 0;
            int index = 0;
            // The span is tested first, so no look-up is made outside B's time. A look-up that
            // succeeds can still deliver an unusable reading, which IsValidValue sorts out.
            if (t >= bStart.GetMilliseconds() && t <= bEnd.GetMilliseconds() &&
                b->LookupValueNearTime(CMilliseconds(t), value, isSample, index, 0, 0, 0) && IsValidValue(value))
                expected = a[i] - value;
            // The comparison is strict, so of two equal magnitudes the earlier one stays.
            if (expected != kUnsetValue && std::fabs(expected) > std::fabs(best)) {
                best = expected;
                bestTime = t;
            }
            // Compared exactly, because the trace must hold the very value the look-up leads to,
            // whether or not B was interpolated.
            EXPECT_EQ(f.trace()->GetValue(static_cast<unsigned>(i)), expected) << "sample " << i;
        }
        EXPECT_EQ(f.cell()->GetDifference().GetCelsius(), best);
        EXPECT_EQ(f.cell()->GetTime().GetMilliseconds(), bestTime);
    }
}

// Long runs on the same times, the readings of the probe looked up missing
// in places (no reading, a marker, NaN, values beyond the invalid marks) at
// every place of a block of samples, the largest difference early, late
// and twice but for the rounding: the trace and the largest difference are
// those of the samples one by one, whichever probe the calculation takes
// first (the live base run's own, B, whose readings it then looks up in A);
// without tracking, the trace alone.
TEST(TemperatureDifferenceResults, LongRunsGiveTheSampleBySampleDifferences)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        // Each pair is a sample index and the reading that replaces the regular one there.
        std::vector<std::pair<int, double>> marks;   // readings of the probe looked up
    };
    // In the first case the marks from 0 to 63 lie nine apart, so modulo 8 they fall on 0, 1, 2
    // and so on up to 7. In the second, sample 70 reads 100.75 on one probe and 40 on the other, a
    // difference of 60.75 at 70000 ms.
    const Case cases[] = {
        {"readings missing at every place", {{0, kUnsetValue}, {9, nan}, {18, kUnsetGap}, {27, 1e300},
                                             {36, -kUnsetInvalid}, {45, kUnsetInvalid}, {54, -1e300},
                                             {63, kSampleNoReading}, {71, nan}}},
        {"the largest late", {{70, 40.0}}},
        {"the largest early, then one larger but for the rounding", {{3, 80.0}, {60, 80.0 - 1e-11}}},
        {"growing differences", {{10, 95.0}, {21, 94.0}, {32, 93.0}, {43, 92.0}, {54, 91.0}, {65, 90.0}}},
    };
    // The first and last modes go through the analysis and differ in the tracking flag. The middle
    // one calls CalculateZoom on a live base run with an overlay.
    enum Mode { aFirst, baseFirst, untracked };
    for (const Mode mode : {aFirst, baseFirst, untracked}) {
        SCOPED_TRACE(mode == baseFirst ? "the live base run's own probe first"
                     : mode == aFirst  ? "probe A first"
                                       : "probe A first, without tracking");
        const bool swapped = mode == baseFirst;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<double> own;
            std::vector<double> looked;
            for (int i = 0; i < 77; ++i) {
                // Without marks the readings lie between 100 and 103 here and between 97 and 97.75
                // on the other probe. The differences thus stay within 2.25 to 6, and a mark such
                // as 40 stands out.
                own.push_back(100.0 + (i * 37 % 13) * 0.25);
                looked.push_back(97.0 + (i * 17 % 7) * 0.125);
            }
            for (const auto& [at, value] : c.marks)
                looked[static_cast<size_t>(at)] = value;
            // The marked readings belong to B in two modes and to A in the swapped one. The result
            // is A - B in each, so swapping turns the 60.75 of the late mark into -60.75.
            const std::vector<double>& a = swapped ? looked : own;
            const std::vector<double>& b = swapped ? own : looked;
            // Covers the 77 samples exactly: the last one, index 76, lies at 76000 ms.
            const CZoom window(CMilliseconds(0), CMilliseconds(76000), -1000.0, 1000.0);
            const CProbeResult* trace = nullptr;
            const CTemperatureDifferenceResult* cell = nullptr;
            // These objects live outside the branches because the trace and cell pointers taken
            // inside them are read after the branches end.
            TestRun base;
            Results live(nullptr);
            DifferenceRun f(a, b);
            CTemperatureDifferenceAnalysisParameters parameters;
            if (swapped) {
                base.Add(Trace(1, b));
                auto* overlay = new CVekfile(0);
                overlay->AddProbeResult(Trace(1, a));
                ASSERT_EQ(base->AddOverlay(overlay), 0);
                base->m_bRealTime = 1;
                overlay->m_bRealTime = 1;
                // Run 0 names the overlay and run -1 the base run, so A comes from the overlay and
                // B from the run being calculated.
                parameters.SetProbeA(0);
                parameters.SetRunA(0);
                parameters.SetProbeB(0);
                parameters.SetRunB(-1);
                ASSERT_EQ(live.CalculateZoom(base.get(), &window, -1, Results::kTrackFlag, &parameters, 0), 1);
                // Confirms that the base run's own probe was really taken first. Otherwise this
                // mode would repeat the path of the others.
                ASSERT_EQ(live.IsSwapped(), 1);
                trace = live.GetDifferenceTrace();
                cell = live.GetZoneResult(0);
            } else {
                f.parameters->GetAlarmParameters(0)->SetActive(0);
                if (mode == untracked)
                    f.analysis.SetFlags(0);
                ASSERT_EQ(f.analysis.Calculate(), 1);
                trace = f.trace();
                cell = f.cell();
            }
            ASSERT_NE(trace, nullptr);
            ASSERT_NE(cell, nullptr);
            ASSERT_EQ(trace->GetSampleCount(), static_cast<int>(own.size()));
            double best = 0.0;
            long long bestTime = 0;
            for (size_t i = 0; i < own.size(); ++i) {
                double expected = kUnsetValue;
                // NaN fails the first comparison, as it does every ordered comparison. The check
                // looks at the marked probe alone, since the other has a reading at each sample.
                if (looked[i] < kSampleNoReading && IsValidValue(looked[i]))
                    expected = a[i] - b[i];
                // A later difference has to win by more than 1e-9, so rounding can't move the
                // result to a later time. Without tracking nothing is taken, and the expected
                // result stays 0 at time 0.
                if (mode != untracked && expected != kUnsetValue && std::fabs(expected) > std::fabs(best) + 1e-9) {
                    best = expected;
                    bestTime = static_cast<long long>(i) * 1000;
                }
                EXPECT_EQ(trace->GetValue(static_cast<unsigned>(i)), expected) << "sample " << i;
            }
            EXPECT_EQ(cell->GetDifference().GetCelsius(), best);
            EXPECT_EQ(cell->GetTime().GetMilliseconds(), bestTime);
        }
    }
}

TEST(TemperatureDifferenceResults, WithoutTrackingEveryResultIsZero)
{
    DifferenceRun f({100, 100, 100}, {90, 91, 92});
    // The rule is active and the differences of 10, 9 and 8 exceed its limit of 4, yet no alarm
    // follows: the alarm looks at the tracked result, which is 0 here. The trace is still filled,
    // with 100 - 92 = 8 at its last sample.
    f.analysis.SetFlags(0);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    ASSERT_TRUE(f.cell()->IsValid());
    EXPECT_DOUBLE_EQ(f.cell()->GetDifference().GetCelsius(), 0.0);
    EXPECT_EQ(f.cell()->GetTime().GetMilliseconds(), 0);
    EXPECT_DOUBLE_EQ(f.trace()->GetValue(2), 8.0);
    EXPECT_EQ(f.run->GetAlarmCount(), 0);
}

TEST(TemperatureDifferenceResults, AlarmOnTheMagnitudeOfTheDifference)
{
    struct Case {
        const char* name;
        double b;   // probe A reads 100
        bool raised;
        int above;
        double limit;
    };
    // The alarm reports the limit with the sign of the difference: B at 105 gives -5 against -4
    // with above 0, and B at 95 gives 5 against 4 with above 1. Reaching the limit isn't enough,
    // it has to be passed.
    const Case cases[] = {
        {"negative difference beyond the limit", 105.0, true, 0, -4.0},
        {"positive difference beyond the limit", 95.0, true, 1, 4.0},
        {"difference of exactly the limit", 96.0, false, 0, 0.0},
        {"difference of exactly minus the limit", 104.0, false, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DifferenceRun f({100, 100}, {c.b, c.b});
        f.analysis.SetDescription("Difference");
        ASSERT_EQ(f.analysis.Calculate(), 1);
        EXPECT_EQ(f.cell()->AreAlarmFlagsSet(Results::kAlarmDifference), c.raised ? 1 : 0);
        // Pass/fail and worst status agree here: both are 0 with the alarm and 2 without it.
        EXPECT_EQ(f.results()->GetPassFailStatus(), c.raised ? 0 : 2);
        EXPECT_EQ(f.results()->GetWorstStatus(), c.raised ? 0 : 2);
        ASSERT_EQ(f.run->GetAlarmCount(), c.raised ? 1 : 0);
        if (!c.raised)
            continue;
        const CAlarm* alarm = f.run->GetAlarm(0);
        EXPECT_EQ(alarm->GetTextCode(), 34119);
        EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
        EXPECT_EQ(alarm->GetValueFormat(), CAlarm::formatTemperatureDifference);
        EXPECT_EQ(alarm->GetAnalysisType(), 25);
        // The measured value keeps its sign, so it's -5 for the first case and not the magnitude
        // that was compared with the limit.
        EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), 100.0 - c.b);
        EXPECT_DOUBLE_EQ(alarm->GetLimit(), c.limit);
        EXPECT_EQ(alarm->GetAbove(), c.above);
        // Both probes are recorded by index, A first. The two run indices of -1 say that each
        // comes from the base run.
        EXPECT_EQ(alarm->m_nProbe, 0);
        EXPECT_EQ(alarm->m_nSecondProbe, 1);
        EXPECT_EQ(alarm->m_nRunIndex, -1);
        EXPECT_EQ(alarm->m_nSecondRunIndex, -1);
        EXPECT_EQ(alarm->GetFirstZone(), -1);
        EXPECT_EQ(alarm->GetAnalysisName(), CString("Difference"));
    }

    // Inactive rules and a disabled analysis raise nothing.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        DifferenceRun f({100, 100}, {90, 90});
        if (variant == 0)
            f.parameters->GetAlarmParameters(0)->SetActive(0);
        if (variant == 1)
            f.analysis.SetEnabled(0);
        CTemperatureDifferenceResult entry;
        // A difference of -10 is well past the limit. In the first variant it goes straight to
        // CheckAlarms, so the inactive rule alone has to keep the flags at 0.
        entry.SetDifference(CDegreesC(-10.0, kUnitCelsius));
        if (variant == 1) {
            // A disabled analysis still calculates and reports success; what it leaves out is the
            // alarm.
            ASSERT_EQ(f.analysis.Calculate(), 1);
            EXPECT_EQ(f.cell()->GetAlarmFlags(), 0u);
        } else {
            f.results()->CheckAlarms(f.run.get(), f.parameters, &entry, Results::kTrackFlag, -1);
            EXPECT_EQ(entry.GetAlarmFlags(), 0u);
        }
        EXPECT_EQ(f.run->GetAlarmCount(), 0);
    }
}

TEST(TemperatureDifferenceResults, RefusesAndDropsTheTrace)
{
    struct Case {
        const char* name;
        // The setup lambdas capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*setup)(DifferenceRun&);
    };
    // Each case breaks one condition of a fixture that would otherwise calculate. In the fourth, A
    // ends at 2000 ms and B begins at 10000, so the two share no time.
    const Case cases[] = {
        {"probe B missing", [](DifferenceRun& f) { f.parameters->SetProbeB(5); }},
        {"probe A disabled", [](DifferenceRun& f) { f.run->GetProbeResult(0)->SetEnabled(0); }},
        {"run B missing", [](DifferenceRun& f) { f.parameters->SetRunB(2); }},
        {"no common time",
         [](DifferenceRun& f) {
             // B's readings start 10 s after its start time.
             f.run->GetProbeResult(1)->SetSegment(0, CSampleInterval(CMilliseconds(1000), 0, CMilliseconds(10000)));
         }},
        {"no parameters",
         [](DifferenceRun& f) {
             f.analysis.SetParameters(nullptr);
             // The fixture drops its pointer too, so nothing here reaches parameters the analysis
             // has let go.
             f.parameters = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DifferenceRun f({100, 100, 100}, {90, 90, 90});
        // Puts a trace in place first. Without it the final check for null would pass even if a
        // refused calculation left an old trace behind.
        f.results()->ResetResults(1, 1);
        ASSERT_NE(f.trace(), nullptr);
        c.setup(f);
        EXPECT_EQ(f.analysis.Calculate(), 0);
        EXPECT_EQ(f.trace(), nullptr);
    }
    EXPECT_EQ(Results(nullptr).CalculateDifference(nullptr, nullptr, -1, 1, nullptr), 0);
}

TEST(TemperatureDifferenceResults, OneRunOfTheSetHoldsTheTrace)
{
    // The base run holds A; B is probe 1 of the overlay.
    TestRun base;
    base.Add(Trace(1, {100, 100, 100}));
    auto* overlay = new CVekfile(0);
    overlay->AddProbeResult(Trace(1, {93, 94, 95}));
    ASSERT_EQ(base->AddOverlay(overlay), 0);

    CResultsSet set;
    CTemperatureDifferenceAnalysis prototype;
    auto* parameters = new CTemperatureDifferenceAnalysisParameters;
    // Selects the first probe of overlay 0 as B. The settings for A stay at their defaults, which
    // mean the first probe of the base run.
    parameters->SetProbeB(0);
    parameters->SetRunB(0);
    prototype.SetParameters(parameters);
    set.AddAnalysis(&prototype);
    base->AddResultsSet(set);
    overlay->AddResultsSet(set);
    // Both sets come from the same prototype, so each is now tied to its own run. Calculate
    // depends on this to tell whether it works for the run that holds A.
    base->GetResultsSet(0)->SetVekfile(base.get());
    overlay->GetResultsSet(0)->SetVekfile(overlay);
    CAnalysis* onBase = base->GetResultsSet(0)->GetAnalysis(0);
    CAnalysis* onOverlay = overlay->GetResultsSet(0)->GetAnalysis(0);
    auto* baseResults = dynamic_cast<Results*>(onBase->GetResults());
    auto* overlayResults = dynamic_cast<Results*>(onOverlay->GetResults());
    ASSERT_NE(baseResults, nullptr);
    ASSERT_NE(overlayResults, nullptr);

    // The overlay is not run A: it leaves the work and drops its own trace.
    overlayResults->ResetResults(1, 1);
    EXPECT_EQ(onOverlay->Calculate(), 0);
    EXPECT_EQ(overlayResults->GetDifferenceTrace(), nullptr);

    ASSERT_EQ(onBase->Calculate(), 1);
    ASSERT_NE(baseResults->GetDifferenceTrace(), nullptr);
    // The differences are 7, 6 and 5, so the first sample is also the largest result.
    EXPECT_DOUBLE_EQ(baseResults->GetDifferenceTrace()->GetValue(0), 7.0);
    EXPECT_DOUBLE_EQ(baseResults->GetZoneResult(0)->GetDifference().GetCelsius(), 7.0);
    // Starts from values the search doesn't return here, so the zeros below prove that both were
    // written.
    int position = 5;
    int swapped = 5;
    // The search is started from the overlay and still finds the trace of the base run, so it
    // covers the set and not just the run passed in.
    EXPECT_EQ(Results::FindDifferenceTrace(overlay, position, swapped), baseResults->GetDifferenceTrace());
    EXPECT_EQ(position, 0);
    EXPECT_EQ(swapped, 0);

    // Any other run's trace goes when the base run calculates.
    overlayResults->ResetResults(1, 1);
    ASSERT_EQ(onBase->Calculate(), 1);
    EXPECT_EQ(overlayResults->GetDifferenceTrace(), nullptr);

    // Without any trace in the set nothing is found.
    baseResults->DeleteDifferenceTrace();
    EXPECT_EQ(Results::FindDifferenceTrace(base.get(), position, swapped), nullptr);
    // A failed search also resets the position, so the 0 left by the earlier call doesn't survive.
    EXPECT_EQ(position, -1);
}

TEST(TemperatureDifferenceResults, LiveRunExtendsItsTraceWindowByWindow)
{
    DifferenceRun f({100, 100, 100}, {98, 91, 99});
    f.run->m_bRealTime = 1;
    f.parameters->GetAlarmParameters(0)->SetActive(0);
    const CZoom first(CMilliseconds(0), CMilliseconds(2000), -1000.0, 1000.0);
    // The first window yields 2, 9 and 1, so the result is 9 at 1000 ms. The trace is built in one
    // go, and the incremental flag stays clear.
    ASSERT_EQ(f.results()->CalculateZoom(f.run.get(), &first, -1, Results::kTrackFlag, f.parameters, 0), 1);
    ASSERT_EQ(f.trace()->GetSampleCount(), 3);
    EXPECT_DOUBLE_EQ(f.cell()->GetDifference().GetCelsius(), 9.0);
    EXPECT_EQ(f.trace()->GetProbeFlags() & Results::kIncrementalTraceFlag, 0);

    // Two more readings arrive; the window covers only them.
    for (double value : {100.0, 100.0})
        f.run->GetProbeResult(0)->AppendValue(value);
    for (double value : {97.0, 95.0})
        f.run->GetProbeResult(1)->AppendValue(value);
    const CZoom later(CMilliseconds(3000), CMilliseconds(4000), -1000.0, 1000.0);
    // Works on the same results object, so the two new differences, 100 - 97 = 3 and 100 - 95 = 5,
    // are added to the three samples already there. The incremental flag marks a trace extended
    // this way.
    ASSERT_EQ(f.results()->CalculateZoom(f.run.get(), &later, -1, Results::kTrackFlag, f.parameters, 0), 1);
    ASSERT_EQ(f.trace()->GetSampleCount(), 5);
    EXPECT_NE(f.trace()->GetProbeFlags() & Results::kIncrementalTraceFlag, 0);
    EXPECT_DOUBLE_EQ(f.trace()->GetValue(1), 9.0);   // kept from the first calculation
    EXPECT_DOUBLE_EQ(f.trace()->GetValue(3), 3.0);
    EXPECT_DOUBLE_EQ(f.trace()->GetValue(4), 5.0);
    // The earlier, larger difference stays the window's result.
    EXPECT_DOUBLE_EQ(f.cell()->GetDifference().GetCelsius(), 9.0);
    EXPECT_EQ(f.cell()->GetTime().GetMilliseconds(), 1000);
}

TEST(TemperatureDifferenceResults, GridAndStatusOfEmptyResults)
{
    Results results(nullptr);
    EXPECT_EQ(results.HasResults(), 0);
    EXPECT_EQ(results.GetResult(0), nullptr);
    EXPECT_EQ(results.GetWorstStatus(), 2);
    // One row with two windows, so zones 0 and 1 exist and 2 is out of range. The trace is created
    // at once, before there is a calculation.
    results.ResetResults(1, 2);
    ASSERT_NE(results.GetDifferenceTrace(), nullptr);
    EXPECT_EQ(results.GetDifferenceTrace()->GetProbeNumber(), 1);
    EXPECT_EQ(results.GetZoneResult(2), nullptr);
    CTemperatureDifferenceResult* entry = results.GetZoneResult(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->IsValid());
    // An entry that was not calculated holds an unset difference, not 0, which would read as two
    // equal probes.
    EXPECT_GE(entry->GetDifference().GetCelsius(), kUnsetValue);
    EXPECT_EQ(entry->GetResultStatus(), 2);
    entry->SetStatus(1);
    // One entry of status 1 outweighs the untouched one at 2, since the lowest status wins.
    EXPECT_EQ(results.GetWorstStatus(), 1);
    entry->AddAlarmFlags(0x1);
    // The alarm flag brings the status down to 0 although 1 was set, so here alarms count in the
    // worst status as well as in pass/fail.
    EXPECT_EQ(results.GetWorstStatus(), 0);
    EXPECT_EQ(results.GetPassFailStatus(), 0);
}

TEST(TemperatureDifferenceResults, LiveRunTakesItsOwnProbeAsTheFirstSide)
{
    // A is probe 1 of the overlay, B probe 1 of the live base run: the base
    // run calculates with its own probe first and still reports A - B.
    TestRun base;
    base.Add(Trace(1, {90, 90, 80}));
    auto* overlay = new CVekfile(0);
    overlay->AddProbeResult(Trace(1, {100, 100, 100}));
    ASSERT_EQ(base->AddOverlay(overlay), 0);
    base->m_bRealTime = 1;
    overlay->m_bRealTime = 1;

    CTemperatureDifferenceAnalysisParameters parameters;
    parameters.SetProbeA(0);
    parameters.SetRunA(0);
    parameters.SetProbeB(0);
    parameters.SetRunB(-1);
    Results results(nullptr);
    const CZoom window(CMilliseconds(0), CMilliseconds(2000), -1000.0, 1000.0);
    ASSERT_EQ(results.CalculateZoom(base.get(), &window, -1, Results::kTrackFlag, &parameters, 0), 1);
    // The swap concerns the order of work and not the sign: 100 - 90 gives 10 and 100 - 80 gives
    // 20, where B - A would be negative.
    EXPECT_EQ(results.IsSwapped(), 1);
    ASSERT_NE(results.GetDifferenceTrace(), nullptr);
    EXPECT_DOUBLE_EQ(results.GetDifferenceTrace()->GetValue(0), 10.0);
    EXPECT_DOUBLE_EQ(results.GetDifferenceTrace()->GetValue(2), 20.0);
    EXPECT_DOUBLE_EQ(results.GetZoneResult(0)->GetDifference().GetCelsius(), 20.0);

    // The live overlay itself leaves the work to the base run.
    Results onOverlay(nullptr);
    // Run, window and parameters are the same as for the live base run above except for the run
    // passed in, so that alone decides the refusal.
    EXPECT_EQ(onOverlay.CalculateZoom(overlay, &window, -1, Results::kTrackFlag, &parameters, 0), 0);
    EXPECT_EQ(onOverlay.GetDifferenceTrace(), nullptr);
}

}  // namespace temperature_difference_results_test
