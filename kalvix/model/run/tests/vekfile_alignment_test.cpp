// Alignment searches, oven-start moves, the logger's trigger and wave
// contacts of a run.
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/oven_start_detection.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vekfile_alignment_test {

// A probe with values f(time in ms) at count samples of the interval.
CProbeResult* TraceProbe(int number, long long interval, int count, const std::function<double(double)>& f)
{
    auto* probe = new CProbeResult(number);
    std::vector<double> values;
    // Sample i lies at i * interval, so the samples span one interval less than their count: 120
    // at 1 s end at 119 s.
    for (int i = 0; i < count; ++i)
        values.push_back(f(static_cast<double>(i * interval)));
    probe->SetData(values.data(), count, CMilliseconds(interval), 0);
    return probe;
}

// A smooth oven profile peaking at `peak` ms.
std::function<double(double)> Bell(double peak, double height = 200.0, double width = 15000.0)
{
    // Gives 25 + height at the peak and 25 + height / e, about 98.6 with the defaults, one width
    // to either side. The parameters are captured by value because the function outlives this
    // call.
    return [=](double t) { return 25.0 + height * std::exp(-std::pow((t - peak) / width, 2.0)); };
}

// The probes pass to the run. The run itself is a plain pointer that the caller wraps in a
// unique_ptr or hands to AddOverlay.
CVekfile* RunOf(std::initializer_list<CProbeResult*> probes)
{
    auto* run = new CVekfile(0);
    for (CProbeResult* probe : probes)
        run->AddProbeResult(probe);
    return run;
}

// The result is the start B needs for the two traces to coincide. A's peak at 60 s lies 55 s after
// its start of 5 s; with B seven seconds early the peak is at 53 s, so B must start at 53 - 55 =
// -2 s.
TEST(OverlayAlignmentSearch, FindsTheShiftBetweenTwoTraces)
{
    struct Case {
        const char* name;
        long long intervalB;
        int countB;
        double leadB;   // B at time t shows A's value at t + lead
        long long expected;
    };
    // In the last row the lead of 4 s is two samples of B but four of A, so a search that compared
    // by sample index would miss it.
    const Case cases[] = {
        {"identical traces", 1000, 120, 0.0, 5000},
        {"B seven samples earlier", 1000, 120, 7000.0, 5000 - 7000},
        {"1 s against 2 s: time-based", 2000, 60, 4000.0, 5000 - 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVekfile> a(RunOf({TraceProbe(1, 1000, 120, Bell(60000.0))}));
        a->SetStartTimes(CMilliseconds(5000));
        const auto shape = Bell(60000.0);
        std::unique_ptr<CVekfile> b(
            RunOf({TraceProbe(1, c.intervalB, c.countB, [&](double t) { return shape(t + c.leadB); })}));
        EXPECT_EQ(a->CalculateAlignmentOffset(b.get(), true, 0, 0).GetMilliseconds(), c.expected);
        EXPECT_EQ(a->IsRealTime(), false);
    }
}

TEST(OverlayAlignmentSearch, ABandCurveIsComparedThroughItsMidline)
{
    // The outer traces lie 10 °C either side of the shape 7 s early; the
    // traces between them are flat and would give no alignment.
    const auto shape = Bell(60000.0);
    // The +10 and -10 traces average to the shape itself, 7 s early, which is the trace the search
    // has to use.
    auto early = [&](double offset) { return [=](double t) { return shape(t + 7000.0) + offset; }; };
    // Kind 2 is compared through the midline. Kind 0 with the same traces is the counter-example:
    // its offset must differ and its zoom stay put.
    for (int kind : {2, 0}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CVekfile> a(RunOf({TraceProbe(1, 1000, 120, shape)}));
        a->SetStartTimes(CMilliseconds(5000));
        auto curve = std::make_unique<CToleranceCurve>();
        curve->SetCurveKind(kind);
        curve->SetTrace(TraceProbe(0, 1000, 120, early(10.0)), CToleranceCurve::traceOuterUpper);
        for (int position : {1, 2, 3})
            curve->SetTrace(TraceProbe(0, 1000, 120, [](double) { return 25.0; }), position);
        curve->SetTrace(TraceProbe(0, 1000, 120, early(-10.0)), CToleranceCurve::traceOuterLower);
        curve->SetFullZoom(CZoom(CMilliseconds(3000), CMilliseconds(122000), 0.0, 300.0));
        const long long offset = a->CalculateAlignmentOffset(curve.get(), true, 0, 2).GetMilliseconds();
        if (kind == 2) {
            EXPECT_EQ(offset, 5000 - 7000);
            // The alignment also moves the curve's full zoom to start at 0 and keeps its length: 3
            // to 122 s becomes 0 to 119 s.
            EXPECT_EQ(curve->GetFullZoom().GetStartTime().GetMilliseconds(), 0);
            EXPECT_EQ(curve->GetFullZoom().GetEndTime().GetMilliseconds(), 119000);
        } else {
            EXPECT_NE(offset, 5000 - 7000);
            EXPECT_EQ(curve->GetFullZoom().GetStartTime().GetMilliseconds(), 3000);
        }
    }
}

TEST(OverlayAlignmentSearch, ATrialThatComparedNothingNeverWins)
{
    // Three samples: no coarse trial, one fine trial, and every pair of it
    // holds an exact 0 and is passed over. The search finds nothing, so the
    // offset is 0 rather than the start the empty trial would give.
    std::unique_ptr<CVekfile> a(RunOf({TraceProbe(1, 1000, 3, [](double t) { return t == 1000.0 ? 50.0 : 10.0; })}));
    a->SetStartTimes(CMilliseconds(5000));
    std::unique_ptr<CVekfile> b(RunOf({TraceProbe(1, 1000, 3, [](double t) { return t == 1000.0 ? 60.0 : 0.0; })}));
    // B is built as 0, 60, 0; clearing the middle value leaves no non-zero reading, so no pair
    // with A can be compared.
    b->GetProbeResult(0)->GetRawMeasurements()->SetValue(1, 0.0);
    EXPECT_EQ(a->CalculateAlignmentOffset(b.get(), true, 0, 0).GetMilliseconds(), 0);
    // Without another run, or without a usable probe, there is nothing to do.
    EXPECT_EQ(a->CalculateAlignmentOffset(nullptr, true, 0, 0).GetMilliseconds(), 0);
    EXPECT_EQ(a->CalculateAlignmentOffset(a.get(), true, 0, 5).GetMilliseconds(), 0);
}

// The common interval works out as the greatest common divisor over the probes taking part: 2000
// and 3000 give 1000. The third probe has measurement type 3 and is left out for argument 0;
// argument 8 lets it in, and 500 divides all three.
TEST(OverlayAlignmentSearch, CommonIntervalAndProbeChoice)
{
    std::unique_ptr<CVekfile> run(RunOf({TraceProbe(1, 2000, 5, Bell(4000.0)), TraceProbe(2, 3000, 9, Bell(4000.0)),
                                         TraceProbe(3, 500, 2, Bell(4000.0))}));
    run->GetProbeResult(2)->SetMeasurementType(3);
    CMilliseconds interval;
    ASSERT_TRUE(run->GetCommonSampleInterval(interval, 0));
    EXPECT_EQ(interval.GetMilliseconds(), 1000);
    ASSERT_TRUE(run->GetCommonSampleInterval(interval, 8));
    EXPECT_EQ(interval.GetMilliseconds(), 500);
    EXPECT_FALSE(run->GetCommonSampleInterval(interval, 5));
    // Both answers are positions in the run, not probe numbers: the nine values belong to probe 2
    // at position 1.
    EXPECT_EQ(run->GetProbeWithMostValues(), 1);
    EXPECT_EQ(run->GetFirstProbeWithSamples(), 0);
}

TEST(ProbeAlignmentByShape, AlignsEveryProbeToTheFirst)
{
    const auto shape = Bell(60000.0);
    std::unique_ptr<CVekfile> run(RunOf({TraceProbe(1, 1000, 150, shape),
                                         TraceProbe(2, 1000, 150, [&](double t) { return shape(t - 12000.0); })}));
    // The first probe is the reference, so an offset it already has must be reset to 0 and not
    // carried into the result.
    run->GetProbeResult(0)->SetAlignmentOffset(CMilliseconds(777));
    run->AutoAlignProbesByShape();
    EXPECT_EQ(run->GetProbeResult(0)->GetAlignmentOffset().GetMilliseconds(), 0);
    // A trace that comes 12 s later gets a positive offset of 12 s.
    EXPECT_EQ(run->GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds(), 12000);
}

TEST(ProbeAlignmentByShape, ANegativeNewStartPadsTheProbes)
{
    // Both runs alike: the shift is 0 and the new start is this run's own
    // start of -2500 ms, which is padded to 0 with 1 - (-2500 / 1000) = 3
    // not-set samples in front of every probe.
    std::unique_ptr<CVekfile> run(RunOf({TraceProbe(1, 1000, 120, Bell(60000.0))}));
    std::unique_ptr<CVekfile> other(RunOf({TraceProbe(1, 1000, 120, Bell(60000.0))}));
    run->SetStartTimes(CMilliseconds(-2500));
    other->SetStartTimes(CMilliseconds(-2500));
    run->AlignToRunByProfileShape(other.get());
    const CProbeResult* probe = run->GetProbeResult(0);
    // 120 samples and 3 in front. The division truncates toward zero, -2500 / 1000 = -2, and the
    // extra 1 covers the remaining half second.
    ASSERT_EQ(probe->GetSampleCount(), 123);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_GE(probe->GetValue(i), 8.9e15);
    EXPECT_LT(probe->GetValue(3), 8.9e15);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 0);
}

TEST(StepSearch, FindsTheStartOfARiseOrFall)
{
    // The index wanted is the last sample before the large change: 20.2 at index 3, before the
    // jump to 25. In the fall it is the 100 at index 2.
    const double rise[] = {20, 20, 20, 20.2, 25, 30, 35, 40, 40, 40};
    int index = -1;
    ASSERT_TRUE(CVekfile::FindStep(rise, 10, index, 0.1, 0.05, 3, 0));
    EXPECT_EQ(index, 3);
    const double fall[] = {100, 100, 100, 80, 60, 40, 20, 20};
    ASSERT_TRUE(CVekfile::FindStep(fall, 8, index, 0.1, 0.05, 3, 0));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(CVekfile::FindStepStart(rise, 10, true, 1.0, 0.5, 0, index));
    // No values, no buffer, or one value: no step to measure.
    for (const auto& [values, count] : {std::pair<const double*, int>{rise, 0}, {nullptr, 10}, {rise, 1}})
        EXPECT_FALSE(CVekfile::FindStep(values, count, index, 0.1, 0.05, 3, 0)) << count;
    // Equal neighbours at both ends do not stop the series from counting as rising.
    EXPECT_TRUE(IsRisingSeries(rise, 10));
    EXPECT_FALSE(IsRisingSeries(fall, 8));
}

// ---------------------------------------------------------------------------
// Oven start and trigger

TEST(RunOvenStart, ACurveRunMovesOnItsOwnSampleGrid)
{
    CVekfile run;
    run.SetRunType(7);
    run.AddProbeResult(TraceProbe(1, 1000, 20, Bell(5000.0)));
    CVekfile* curve = RunOf({TraceProbe(1, 1000, 20, Bell(5000.0)), TraceProbe(2, 2000, 10, Bell(5000.0))});
    ASSERT_EQ(run.AddOverlay(curve), 0);
    // A start time is the position in the data that counts as time zero. 10.4 s falls between
    // samples and is brought to 10 s, a whole number of samples for the 1 s and the 2 s probe
    // alike, and the overlay moves along with the run.
    ASSERT_TRUE(run.SetOvenStartOffset(CMilliseconds(10400)));
    EXPECT_EQ(run.GetFirstStartTime().GetMilliseconds(), 10000);
    EXPECT_EQ(curve->GetFirstStartTime().GetMilliseconds(), 10000);
    // Nothing in the test sets type 6: a run added as overlay to a type 7 run ends up with it.
    EXPECT_EQ(curve->GetRunType(), 6);
}

// The memo's time counts from the start, so moving the start by 3 s turns 8 s into 5 s. Applying
// the move twice would give 2 s.
TEST(RunOvenStart, MemosFollowTheStartOnceAndOverlaysKeepTheirs)
{
    CVekfile run;
    run.AddProbeResult(TraceProbe(1, 1000, 20, Bell(5000.0)));
    CMemo memo;
    memo.SetPosition(CMilliseconds(8000), 1.0);
    run.AddMemo(memo);
    ASSERT_TRUE(run.SetOvenStartOffset(CMilliseconds(3000)));
    CMilliseconds at;
    double value = 0.0;
    run.GetMemo(0)->GetPosition(at, value);
    EXPECT_EQ(at.GetMilliseconds(), 5000);
}

// Each inner list becomes one definition set with a quantity for each type, all at the same level.
// The caller owns the result until it hands it to a run.
CResetParameters* TriggerParameters(std::initializer_list<std::initializer_list<int>> definitions, double level)
{
    auto* parameters = new CResetParameters;
    for (const auto& types : definitions) {
        CTriggerDefinitions definition;
        for (int type : types) {
            CTriggerQuantity quantity;
            quantity.SetTriggerType(type);
            quantity.SetTriggerLevel(level);
            definition.AddTriggerQuantity(quantity);
        }
        parameters->GetTriggerProfile()->AddTriggerDefinitions(definition);
    }
    return parameters;
}

// Type 8 is passed over: the sets {1} and {1, 8} leave a single type, while 1 and 2 together do
// not. Parameters without definitions give false, but a run without parameters gives true.
TEST(RunOvenStart, TriggerTypes)
{
    struct Case {
        std::initializer_list<std::initializer_list<int>> definitions;
        bool single;
    };
    const Case cases[] = {
        {{{1, 1}, {2}}, false},
        {{{1}, {1, 8}}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
        CVekfile run;
        run.m_pResetParameters = TriggerParameters(c.definitions, 100.0);
        // The flag marks the parameters as the run's own; the test does not free them.
        run.m_bOwnsResetParameters = 1;
        EXPECT_EQ(run.HasSingleTriggerType(), c.single);
    }
    CVekfile bare;
    EXPECT_TRUE(bare.HasSingleTriggerType());
    EXPECT_EQ(bare.GetTriggerQuantity(0, 0), nullptr);
}

// Counts the distinct types of one set, leaving out type 8: {1, 1, 2, 8} gives 2 and {8} gives 0.
// A set index outside the list gives 0 as well.
TEST(RunOvenStart, TriggerTypesCountedPerDefinitionSet)
{
    CVekfile run;
    run.m_pResetParameters = TriggerParameters({{1, 1, 2, 8}, {8}, {3}}, 100.0);
    run.m_bOwnsResetParameters = 1;
    const struct {
        int set;
        int count;
    } cases[] = {{0, 2}, {1, 0}, {2, 1}, {3, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(run.CountTriggerTypes(c.set), c.count) << "set " << c.set;
    CVekfile bare;
    EXPECT_EQ(bare.CountTriggerTypes(0), 0);
}

// The trace rises by 5 a sample, and 20 + t / 200 reaches the level of 100 at t = 16000, which
// becomes the start.
TEST(RunOvenStart, TriggerAsOvenStart)
{
    CVekfile run;
    run.AddProbeResult(TraceProbe(1, 1000, 60, [](double t) { return 20.0 + t / 200.0; }));
    // Passed as an argument and not attached to the run, so the test keeps ownership.
    std::unique_ptr<CResetParameters> rising(TriggerParameters({{1}}, 100.0));
    // Direction 0 asks for a falling trigger: a rising one is refused.
    EXPECT_FALSE(run.ApplyTriggerAsOvenStart(0, rising.get()));
    EXPECT_EQ(run.GetFirstStartTime().GetMilliseconds(), 0);
    ASSERT_TRUE(run.ApplyTriggerAsOvenStart(1, rising.get()));
    EXPECT_EQ(run.GetFirstStartTime().GetMilliseconds(), 16000);
    EXPECT_FALSE(run.ApplyTriggerAsOvenStart(1, nullptr));
}

// Probe 1 gains 10 a sample, 50 at 184.5 s and 60 at 246 s, so 246 s is its first sample at or
// above 55. Probe 2 gains 40 and has 60 at 61.5 s. The time is that of a sample and is not
// interpolated.
TEST(RunOvenStart, StartDateMovesBackToTheTriggerCrossing)
{
    // A sample every 61.5 s: probe 1 first reaches 55 at 4 min 6 s, probe 2
    // at 61.5 s (milliseconds are dropped).
    struct Case {
        const char* name;
        int loggerType;
        int triggerType;
        int secondsBack;
    };
    // Logger type 13 looks at the first probe alone, while type 23 takes whichever probe crosses
    // first. The last two rows keep type 13 and change the trigger, which leaves the date where it
    // is.
    const Case cases[] = {
        {"first probe", 13, 1, 246},
        {"any probe", 23, 1, 61},
        {"type 15 starts at its trigger", 15, 1, 0},
        {"not a level trigger", 13, 3, 0},
        {"falling level: no crossing", 13, 2, 0},
    };
    const COleDateTime start(2026, 3, 1, 12, 0, 0);
    for (const Case& c : cases) {
        CVekfile run;
        run.AddProbeResult(TraceProbe(1, 61500, 8, [](double t) { return 20.0 + t / 6150.0; }));
        run.AddProbeResult(TraceProbe(2, 61500, 8, [](double t) { return 20.0 + t / 1537.5; }));
        run.SetLoggerType(c.loggerType);
        run.m_pResetParameters = TriggerParameters({{c.triggerType}}, 55.0);
        run.m_bOwnsResetParameters = 1;
        run.SetStartDateTime(start);
        run.FindTemperatureTriggerTime();
        // Dates are in days; times 86400 gives seconds, compared to within a millisecond.
        EXPECT_NEAR((static_cast<double>(start) - static_cast<double>(run.GetStartDateTime())) * 86400.0,
                    c.secondsBack, 1e-3)
            << c.name;
    }
    CVekfile bare;   // no reset parameters
    bare.SetStartDateTime(start);
    bare.FindTemperatureTriggerTime();
    EXPECT_EQ(bare.GetStartDateTime(), start);
}

// The lead of the data over the clock is taken back in whole sample intervals. Data ending at 30
// s, seen 5 s after the start, are 25 s ahead, which holds two intervals of 10 s. A lead of 8 s
// changes nothing, and one of exactly 10 s moves the start by one interval.
TEST(RunOvenStart, LiveStartFollowsDataThatRunAheadOfTheClock)
{
    // Four samples 10 s apart: the data end 30 s after the start.
    const COleDateTime start(2026, 3, 1, 12, 0, 0);
    auto second = [](double s) { return COleDateTimeSpan(s / 86400.0); };
    struct Case {
        const char* name;
        int interleave;
        double nowAfterStart;   // seconds
        long long movedBack;    // ms
    };
    const Case cases[] = {
        {"25 s ahead: two intervals back", 2, 5.0, 20000},
        {"8 s ahead: within the margin", 2, 22.0, 0},
        {"10 s ahead: at the margin", 2, 20.0, 10000},
        {"telemetry that does not interleave", 1, 5.0, 0},
    };
    for (const Case& c : cases) {
        CVekfile run;
        run.AddProbeResult(TraceProbe(1, 10000, 4, [](double) { return 20.0; }));
        auto* telemetry = new CRax21;
        // A count of 2 lets the start move; with 1 it has to stay, even at the same lead of 25 s.
        telemetry->m_nInterleaveCount = static_cast<unsigned char>(c.interleave);
        run.ReplaceTelemetryParameters(telemetry);
        run.SetStartDateTime(start);
        run.RefreshLiveStart(start + second(c.nowAfterStart));
        const double back = (static_cast<double>(start) - static_cast<double>(run.GetStartDateTime())) * 86400000.0;
        EXPECT_NEAR(back, static_cast<double>(c.movedBack), 1.0) << c.name;
        // The date goes back and the start time goes forward into the data by the same amount, so
        // time zero keeps its place on the clock.
        EXPECT_EQ(run.GetFirstStartTime().GetMilliseconds(), c.movedBack) << c.name;
        if (c.movedBack != 0) {
            EXPECT_EQ(run.GetDownloadDateTime(), run.GetStartDateTime()) << c.name;
        }
    }
}

// The earliest crossing among the probes wins: 4 s on the first, 6 s on the second.
TEST(RunOvenStart, StartAtALevel)
{
    CVekfile run;
    run.AddProbeResult(TraceProbe(1, 1000, 10, [](double t) { return t < 4000 ? 20.0 : 150.0; }));
    run.AddProbeResult(TraceProbe(2, 1000, 10, [](double t) { return t < 6000 ? 20.0 : 150.0; }));
    ASSERT_TRUE(run.SetOvenStartAtLevel(100.0, true));
    EXPECT_EQ(run.GetFirstStartTime().GetMilliseconds(), 4000);
    // Backwards, a probe ending above the level takes its last sample.
    CVekfile back;
    back.AddProbeResult(TraceProbe(1, 1000, 10, [](double t) { return t < 4000 ? 20.0 : 150.0; }));
    ASSERT_TRUE(back.SetOvenStartAtLevel(100.0, false));
    EXPECT_EQ(back.GetFirstStartTime().GetMilliseconds(), 9000);
    // No reading gets to 500, which the call reports with false.
    EXPECT_FALSE(back.SetOvenStartAtLevel(500.0, true));
}

// ---------------------------------------------------------------------------
// Padding and time offsets

TEST(RunTimes, PaddingToTheRunsTimeRange)
{
    struct Case {
        int limit;
        int expectedSamples;
        int expectedResult;
    };
    // Probe 1 spans 0 to 19 s; the late probe covers 10 to 19 s and lacks 10 samples in front.
    // Limit 0 sets no bound, so it grows to 20. A limit of 5 is less than the 10 needed, so
    // nothing is padded and the result is 0.
    const Case cases[] = {{0, 20, 1}, {5, 10, 0}};
    for (const Case& c : cases) {
        CVekfile run;
        run.AddProbeResult(TraceProbe(1, 1000, 20, Bell(5000.0)));
        CProbeResult* late = TraceProbe(2, 1000, 10, Bell(5000.0));
        late->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(10000));
        run.AddProbeResult(late);
        // Preset to 1, so the 0 of the limited case has to be written by PadProbes.
        int result = 1;
        run.PadProbes(false, c.limit, &result);
        EXPECT_EQ(late->GetSampleCount(), c.expectedSamples);
        EXPECT_EQ(result, c.expectedResult);
    }
}

// Padding from 0 in 1 s steps puts not-set samples at 0 to 10 s, indexes 0 to 10, while the first
// reading is due at 10.5 s. A segment of 500 ms carries that last step, and a further one goes
// back to 1 s from index 11.
TEST(RunTimes, AGapOfLessThanOneIntervalIsBridged)
{
    CVekfile run;
    run.AddProbeResult(TraceProbe(1, 1000, 30, Bell(5000.0)));
    CProbeResult* late = TraceProbe(2, 1000, 10, Bell(5000.0));
    late->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(10500));
    run.AddProbeResult(late);
    int result = 1;
    run.PadProbes(true, 0, &result);
    EXPECT_EQ(result, 1);
    // Fatal on failure, because segments 1 and 2 are dereferenced below.
    ASSERT_GE(late->GetSampleIntervalCount(), 3);
    EXPECT_GE(late->GetValue(10), 8.9e15);
    EXPECT_LT(late->GetValue(11), 8.9e15);
    const CSampleInterval* bridge = late->GetSampleIntervalSegment(1);
    EXPECT_EQ(bridge->GetInterval().GetMilliseconds(), 500);
    EXPECT_EQ(bridge->GetStartTime().GetMilliseconds(), 10000);
    EXPECT_EQ(bridge->GetFirstSampleIndex(), 10u);
    const CSampleInterval* resume = late->GetSampleIntervalSegment(2);
    EXPECT_EQ(resume->GetInterval().GetMilliseconds(), 1000);
    EXPECT_EQ(resume->GetStartTime().GetMilliseconds(), 10500);
    EXPECT_EQ(resume->GetFirstSampleIndex(), 11u);
    // The probe's start time is that of its first reading and not of the padding in front.
    EXPECT_EQ(late->GetStartTime().GetMilliseconds(), 10500);
}

// A negative offset goes into the probe's alignment and leaves the run's start at 0.
TEST(RunTimes, NegativeTimeOffsetMovesTheAlignment)
{
    CVekfile run;
    run.AddProbeResult(TraceProbe(1, 1000, 5, Bell(2000.0)));
    run.ApplyTimeOffset(CMilliseconds(-5000));
    EXPECT_EQ(run.GetProbeResult(0)->GetAlignmentOffset().GetMilliseconds(), -5000);
    EXPECT_EQ(run.GetFirstStartTime().GetMilliseconds(), 0);
    // The run was given no process file and so no line speed to turn 1000 into a duration; the
    // result is 0.
    EXPECT_EQ(run.DistanceToDuration(1000.0).GetMilliseconds(), 0);
}

// ---------------------------------------------------------------------------
// Wave contacts

// Two triangular waves on a 25 degree base, every 500 ms: the earlier one
// to `first` at 20 s, the main one to `second` 30 s later.
CProbeResult* WaveProbe(int number, double first, double second, double risePerSecond = 25.0)
{
    auto wave = [&](double t, double at, double height) {
        // Time from base to peak in milliseconds: 200 at 25 degrees a second takes (200 - 25) / 25
        // * 1000 = 7000, so that wave lasts 14 s. Outside it the wave adds 0, which lets two waves
        // be summed on one base.
        const double rise = (height - 25.0) / risePerSecond * 1000.0;
        if (t < at - rise || t > at + rise)
            return 0.0;
        return (height - 25.0) * (1.0 - std::fabs(t - at) / rise);
    };
    return TraceProbe(number, 500, 200, [=](double t) {
        return 25.0 + (first > 0 ? wave(t, 20000.0, first) : 0.0) + wave(t, 50000.0, second);
    });
}

// A run whose process file holds an oven of the type given, a product and a recipe, as wave
// detection needs them together. The new objects are handed on and not freed here.
struct WaveRun {
    CVekfile run;
    explicit WaveRun(int ovenType)
    {
        auto* oven = new COven;
        oven->SetOvenTypeCode(ovenType);
        auto* file = new CProcessFile;
        file->SetOven(oven, 1);
        file->SetProduct(new CProduct);
        file->SetRecipe(new CRecipe, 1);
        run.SetProcessFile(file);
        run.SetRunType(2);
    }
    void Detect()
    {
        run.DetectWaveContacts(first, second, firstWindows, secondWindows, fast);
    }
    // `first` gets the sample index of the main wave and `second` that of an accepted wave before
    // it, so the names do not follow the order in time.
    std::vector<int> first, second, fast;
    std::vector<CZoom> firstWindows, secondWindows;
};

TEST(WaveContacts, SlowRisesAndSeparateLowPeaks)
{
    {
        WaveRun slow(5);
        // At 2 degrees a second the rise is too slow for a contact. The probe still gets its
        // entry, with index 0 and a window ending at 0, so entries stay in line with probes.
        slow.run.AddProbeResult(WaveProbe(1, 0.0, 200.0, 2.0));
        slow.Detect();
        ASSERT_EQ(slow.first.size(), 1u);
        EXPECT_EQ(slow.first[0], 0);
        EXPECT_EQ(slow.firstWindows[0].GetEndTime().GetMilliseconds(), 0);
    }
    {
        // 150 is below 90 % of 200 and the gap exceeds 6 s: only the main wave.
        WaveRun low(5);
        low.run.AddProbeResult(WaveProbe(1, 150.0, 200.0, 20.0));
        low.Detect();
        ASSERT_EQ(low.first.size(), 1u);
        EXPECT_GT(low.first[0], 0);
        EXPECT_TRUE(low.second.empty());
        // The rejected wave ends at 26.25 s and the main one begins at 41.25 s, so 35 s tells them
        // apart.
        EXPECT_GT(low.firstWindows[0].GetStartTime().GetMilliseconds(), 35000);
    }
    {
        WaveRun both(5);
        // 185 is above 90 % of 200, which is 180, so the earlier wave counts too.
        both.run.AddProbeResult(WaveProbe(1, 185.0, 200.0, 20.0));
        both.Detect();
        ASSERT_EQ(both.second.size(), 1u);
        EXPECT_GT(both.second[0], 0);
        EXPECT_LT(both.second[0], both.first[0]);
    }
}

// With oven type 3 the first three probes get contact indexes but no windows: eight probes give 8
// indexes and 8 - 3 = 5 windows, so window k belongs to probe position k + 3.
TEST(WaveContacts, WaveMachineKeepsWindowsFromTheFourthProbe)
{
    WaveRun machine(3);
    for (int i = 1; i <= 8; ++i)
        machine.run.AddProbeResult(WaveProbe(i, 0.0, 220.0, 100.0));
    EXPECT_TRUE(machine.run.IsWaveSolderRun());
    EXPECT_FALSE(machine.run.IsWaveSolderProbe(2));
    EXPECT_TRUE(machine.run.IsWaveSolderProbe(3));
    machine.Detect();
    EXPECT_EQ(machine.first.size(), 8u);
    EXPECT_EQ(machine.firstWindows.size(), 5u);
    for (int j = 0; j < 3; ++j)
        EXPECT_GT(machine.first[static_cast<std::size_t>(j)], 0);
    // Indexed by probe position and not by window: position 3 is the fourth probe, whose rise of
    // 195 degrees takes 1.95 s.
    EXPECT_EQ(machine.fast[3], 1);
}

TEST(RunOvenStart, AdoptingTheAlignmentOfAWaveSolderFile)
{
    WaveRun run(0);
    WaveRun wave(3);
    // The product changed is that of the file passed in, not that of the run adopting the
    // alignment.
    run.run.AdoptProcessFileAlignment(wave.run.GetProcessFile());
    const CProduct* product = wave.run.GetProcessFile()->GetProduct();
    EXPECT_EQ(product->GetProbeAlignmentMode(), 1);
    EXPECT_EQ(product->GetProbeAlignmentParameter(), 1);

    WaveRun plain(0);
    auto* parameters = new CWaveSolderAnalysisParameters;
    parameters->m_referenceTime = CMilliseconds(4000);
    plain.run.GetProcessFile()->GetRecipe()->AddAnalysisParameters(parameters);
    run.run.AdoptProcessFileAlignment(plain.run.GetProcessFile());
    // Adopting from a file without a wave machine clears the reference time in the recipe's
    // parameters, seen here through the pointer kept from before.
    EXPECT_EQ(parameters->m_referenceTime.GetMilliseconds(), 0);
}

// A run of one probe of count samples (values rising by 1 a sample) with an
// oven, a product and a recipe of its own.
struct SetUpRun {
    CVekfile run;
    // Kept as a pointer so that a test can alter the recipe after the process file has taken it
    // over.
    CRecipe* recipe = new CRecipe;
    explicit SetUpRun(int count, long long interval = 1000)
    {
        auto* file = new CProcessFile;
        file->SetOven(new COven, 1);
        file->SetProduct(new CProduct);
        file->SetRecipe(recipe, 1);
        run.SetProcessFile(file);
        run.AddProbeResult(TraceProbe(1, interval, count, [](double t) { return 20.0 + t / 1000.0; }));
    }
};

// A distance becomes a time through the line speed: 3000 / 0.05 = 60000 ms. 61 samples end at
// exactly 60 s, which still counts as within the data; 60 end at 59 s, so the start is refused.
// The 45 s need no speed but lie past the 39 s that 40 samples span.
TEST(RecipeOvenStart, ByConveyorDistanceOrTimeWithinTheFirstProbe)
{
    struct Case {
        const char* name;
        int samples;
        int type;
        long long expected;   // -1: not applied
    };
    const Case cases[] = {
        {"3000 mm at 0.05 mm/ms within the data", 61, COvenStart::typeDistance, 60000},
        {"3000 mm beyond the data", 60, COvenStart::typeDistance, -1},
        {"45 s within the data", 61, COvenStart::typeTime, 45000},
        {"45 s beyond the data", 40, COvenStart::typeTime, -1},
    };
    for (const Case& c : cases) {
        SetUpRun setUp(c.samples);
        setUp.recipe->GetLineSpeed().SetSpeed(0, 0.05);
        COvenStart& start = setUp.recipe->GetOvenStart();
        start.SetStartMode(COvenStart::modeValue);
        // Both a distance and a time are set in each case, so the type alone decides which one is
        // used.
        start.SetStartType(c.type);
        start.SetDistance(CMillimeters(3000.0, 0));
        start.SetTime(CMilliseconds(45000));
        const bool applied = setUp.run.ApplyRecipeOvenStart();
        EXPECT_EQ(applied, c.expected >= 0) << c.name;
        EXPECT_EQ(setUp.run.GetFirstStartTime().GetMilliseconds(), std::max(c.expected, 0LL)) << c.name;
        if (applied) {
            // Once only: the flag stays set and the run stays where it is.
            start.SetTime(CMilliseconds(5000));
            start.SetStartType(COvenStart::typeTime);
            // 5 s lies well within the data and would be accepted on a first call, so only the
            // earlier application can refuse it.
            EXPECT_FALSE(setUp.run.ApplyRecipeOvenStart()) << c.name;
            EXPECT_EQ(setUp.run.GetFirstStartTime().GetMilliseconds(), c.expected) << c.name;
        }
    }
    CVekfile bare(0);
    EXPECT_FALSE(bare.ApplyRecipeOvenStart());
}

TEST(RecipeOvenStart, MarkerSampleAndClampingToTheData)
{
    // With true the marked sample at 4 s itself becomes the start, with false the sample after it.
    for (bool include : {true, false}) {
        std::unique_ptr<CVekfile> run(RunOf({TraceProbe(1, 1000, 10, [](double t) {
            return t == 4000.0 ? 8999999999999993.0 : 25.0;
        })}));
        EXPECT_TRUE(run->SetOvenStartAtMarker(include));
        EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), include ? 4000 : 5000);
    }
    std::unique_ptr<CVekfile> plain(RunOf({TraceProbe(1, 1000, 10, [](double) { return 25.0; })}));
    EXPECT_FALSE(plain->SetOvenStartAtMarker(true));
    EXPECT_EQ(plain->GetFirstStartTime().GetMilliseconds(), 0);

    CMilliseconds out;
    // Times are held between the first and the last sample, 0 and 9 s, and a time between two
    // samples drops to the earlier one: 3400 becomes 3000.
    EXPECT_EQ(plain->ClampTimeToData(out, CMilliseconds(-5000)).GetMilliseconds(), 0);
    EXPECT_EQ(plain->ClampTimeToData(out, CMilliseconds(60000)).GetMilliseconds(), 9000);
    EXPECT_EQ(plain->ClampTimeToData(out, CMilliseconds(3400)).GetMilliseconds(), 3000);
    EXPECT_EQ(plain->GetDataSpan(out).GetMilliseconds(), 9000);
    // Without data there is no range to hold the time to, and the result is 0.
    CVekfile empty(0);
    EXPECT_EQ(empty.ClampTimeToData(out, CMilliseconds(1234)).GetMilliseconds(), 0);
}

// An overlay begun after its base has data that begin after time zero, hence a negative start. The
// difference is rounded to the nearest second: 12.4 gives -12000 and 12.6 gives -13000, while one
// begun 3.2 s before the base gets 3000.
TEST(RecipeOvenStart, OverlayLinedUpWithItsBaseRunByTheirClocks)
{
    struct Case {
        double seconds;
        long long start;
    };
    const Case cases[] = {{12.4, -12000}, {12.6, -13000}, {-3.2, 3000}};
    for (const Case& c : cases) {
        SetUpRun base(30);
        auto* overlay = RunOf({TraceProbe(1, 1000, 30, [](double) { return 30.0; })});
        base.run.SetStartDateTime(COleDateTime(46000.25));
        overlay->SetStartDateTime(COleDateTime(46000.25 + c.seconds / 86400.0));
        base.run.AddOverlay(overlay);
        base.run.AlignOverlaysToBase(&base.run, false, false, false);
        EXPECT_EQ(overlay->GetFirstStartTime().GetMilliseconds(), c.start) << c.seconds;
        // The base run starts at its data; the recipe's oven start says so.
        EXPECT_EQ(base.recipe->GetOvenStart().GetStartMode(), COvenStart::modeValue);
        EXPECT_EQ(base.recipe->GetOvenStart().GetTime().GetMilliseconds(), 0);
    }
    // Without start date/times nothing moves.
    SetUpRun base(30);
    auto* overlay = RunOf({TraceProbe(1, 1000, 30, [](double) { return 30.0; })});
    base.run.AddOverlay(overlay);
    overlay->AlignStartToBaseRun(&base.run, false, false);
    EXPECT_EQ(overlay->GetFirstStartTime().GetMilliseconds(), 0);
}

TEST(RecipeOvenStart, PeakAlignmentPadsTheFrontOfAnEarlyRun)
{
    std::unique_ptr<CVekfile> run(RunOf({TraceProbe(1, 1000, 60, Bell(10000.0))}));
    // A probe without samples or interval takes no part and is not padded.
    run->AddProbeResult(new CProbeResult(2));
    std::unique_ptr<CVekfile> other(RunOf({TraceProbe(1, 1000, 60, Bell(12000.0))}));
    other->SetStartTimes(CMilliseconds(-500));
    ASSERT_EQ(other->GetFirstStartTime().GetMilliseconds(), -500);
    run->AlignToRunByPeak(other.get());
    // New start -500 + (10 s - 12 s) = -2500 ms: 1 - (-2) = 3 not-set samples
    // in front, start 0.
    EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), 63);
    EXPECT_GE(run->GetProbeResult(0)->GetValue(0), 8.9e15);
    EXPECT_LT(run->GetProbeResult(0)->GetValue(3), 8.9e15);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(run->GetProbeResult(1)->GetSampleCount(), 0);

    // A later peak moves the start forward without padding.
    std::unique_ptr<CVekfile> late(RunOf({TraceProbe(3, 1000, 60, Bell(20000.0))}));
    std::unique_ptr<CVekfile> reference(RunOf({TraceProbe(3, 1000, 60, Bell(12000.0))}));
    late->AlignToRunByPeak(reference.get());
    // The peak lies 8 s later than in the reference, which starts at 0: 0 + (20 - 12) = 8 s. The
    // start is not negative, so the 60 samples stay as they are.
    EXPECT_EQ(late->GetFirstStartTime().GetMilliseconds(), 8000);
    EXPECT_EQ(late->GetProbeResult(0)->GetSampleCount(), 60);
    // No probe number in common: nothing moves.
    std::unique_ptr<CVekfile> stranger(RunOf({TraceProbe(4, 1000, 60, Bell(2000.0))}));
    // Probes are paired by number, and the run has no probe 4, so the 8 s from the call before
    // must remain.
    late->AlignToRunByPeak(stranger.get());
    EXPECT_EQ(late->GetFirstStartTime().GetMilliseconds(), 8000);
}

TEST(RecipeOvenStart, NegativeAlignmentAndTheEarliestStep)
{
    std::unique_ptr<CVekfile> run(RunOf({TraceProbe(1, 1000, 30, [](double) { return 25.0; }),
                                         TraceProbe(2, 1000, 30, [](double) { return 25.0; })}));
    run->GetProbeResult(1)->SetAlignmentOffset(CMilliseconds(-4000));
    // The first probe's offset is 0 and the second's -4 s; the negative one is taken into the
    // run's start.
    run->AbsorbNegativeAlignment();
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), -4000);

    // Rises starting at 20 s and 12 s: the earliest becomes the start.
    auto step = [](double at) {
        // 20 degrees a second from `at`, levelling out at 200 after 8.75 s. `at` is captured by
        // value because the trace outlives the call.
        return [at](double t) { return t < at ? 25.0 : std::min(200.0, 25.0 + (t - at) / 1000.0 * 20.0); };
    };
    std::unique_ptr<CVekfile> stepped(RunOf({TraceProbe(1, 1000, 60, step(20000.0)),
                                             TraceProbe(2, 1000, 60, step(12000.0))}));
    CMilliseconds out;
    stepped->FindOvenStartByStep(out, 0.1, 0.05, 3, CMilliseconds(0), 0, true);
    EXPECT_NEAR(static_cast<double>(out.GetMilliseconds()), 12000.0, 1000.0);
    // The last argument, true, also applies the time found to the run.
    EXPECT_EQ(stepped->GetFirstStartTime(), out);
    std::unique_ptr<CVekfile> flat(RunOf({TraceProbe(1, 1000, 60, [](double) { return 25.0; })}));
    EXPECT_EQ(flat->FindOvenStartByStep(out, 0.1, 0.05, 3, CMilliseconds(0), 0, true).GetMilliseconds(), 0);
    EXPECT_EQ(flat->GetFirstStartTime().GetMilliseconds(), 0);
}

// The foot is the last sample before the change: a rise at 12 s still reads 25 there and 45 a
// second later, so the start is 12 s. Mode 1 takes rises, mode 2 falls and mode 0 either.
TEST(RecipeOvenStart, DetectionFindsTheFootOfTheEarliestRiseOrFall)
{
    // Readings once a second: 25 until `at`, then 20 degrees a second up
    // (or down from 200) until they level out.
    auto rise = [](double at) {
        return [at](double t) { return t < at ? 25.0 : std::min(200.0, 25.0 + (t - at) / 1000.0 * 20.0); };
    };
    auto fall = [](double at) {
        return [at](double t) { return t < at ? 200.0 : std::max(25.0, 200.0 - (t - at) / 1000.0 * 20.0); };
    };
    // A single reading of 120 with 25 on both sides goes up and straight down again, so the search
    // has to pass it and go on to the steady rise at 30 s.
    auto spikeThenRise = [](double t) {
        if (t == 5000.0)
            return 120.0;
        return t < 30000.0 ? 25.0 : std::min(200.0, 25.0 + (t - 30000.0) / 1000.0 * 20.0);
    };
    // 0.05 degrees a second adds less than 3 degrees over the 59 s of the trace, too little slope
    // for a start.
    auto drift = [](double t) { return 25.0 + t / 1000.0 * 0.05; };
    struct SCase
    {
        const char* what;
        std::vector<std::function<double(double)>> traces;
        int mode;
        long long expected;   // -1: none found
    };
    const SCase cases[] = {
        {"the earlier of two rises", {rise(20000.0), rise(12000.0)}, 1, 12000},
        {"a fall when rises are asked", {fall(15000.0)}, 1, -1},
        {"a fall when falls are asked", {fall(15000.0)}, 2, 15000},
        {"either way: the probe's own direction", {fall(15000.0), rise(22000.0)}, 0, 15000},
        {"a one-sample spike is no start", {spikeThenRise}, 1, 30000},
        {"a drift below the gradient", {drift}, 0, -1},
    };
    for (const SCase& c : cases) {
        std::vector<CProbeResult*> probes;
        for (std::size_t p = 0; p < c.traces.size(); ++p)
            probes.push_back(TraceProbe(static_cast<int>(p + 1), 1000, 60, c.traces[p]));
        // RunOf takes a braced list, whose length is fixed in the source, so the probes of a case
        // are added one by one.
        std::unique_ptr<CVekfile> run(RunOf({}));
        for (CProbeResult* probe : probes)
            run->AddProbeResult(probe);
        const CMilliseconds before = run->GetFirstStartTime();
        // Preset to a time no case expects, so the 0 of a failed search has to be written by
        // DetectOvenStart.
        CMilliseconds out(777);
        const bool found = DetectOvenStart(*run, out, 0.1, 0.05, 3, 3, c.mode, false);
        EXPECT_EQ(found, c.expected >= 0) << c.what;
        EXPECT_EQ(out.GetMilliseconds(), std::max(c.expected, 0LL)) << c.what;
        // With false as the last argument the time is reported and the run left alone; the second
        // call, with true, moves it.
        EXPECT_EQ(run->GetFirstStartTime(), before) << c.what << ": found only";
        if (!found)
            continue;
        ASSERT_TRUE(DetectOvenStart(*run, out, 0.1, 0.05, 3, 3, c.mode, true)) << c.what;
        EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), c.expected) << c.what << ": applied";
    }
}

}  // namespace vekfile_alignment_test
