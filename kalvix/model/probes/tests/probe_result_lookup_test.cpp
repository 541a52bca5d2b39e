// Reading a trace at any time: the value near a time with its interpolation
// and extrapolation rules, the validity caches, common intervals, and the
// copies of values that calculations take.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/tests/probe_result_fixture.h"
#include "kalvix/model/probes/zoom.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace probe_result_lookup_test {

namespace {

using probe_result_fixture::Trace;

// Bundles the return code and the three output arguments of one LookupValueNearTime call, so that
// At can hand them back together and a test can check any of them in one expression.
struct Lookup
{
    int ok = 0;
    double value = 0;
    // Starts at -1, as index does, because a failed lookup is expected to write 0 to both; a
    // lookup that left them untouched would then show up in the table of ValueNearATime.
    int isSample = -1;
    int index = -1;
};

// Starts from a new Lookup on each call, so no output survives from an earlier one. The trace is
// const here, yet a lookup can still update what the trace remembers about the ends of its data,
// so the order of calls on one trace matters.
Lookup At(const CProbeResult& trace, long long t, int extrapolate, int bridge, int noteEnds)
{
    Lookup r;
    r.ok = trace.LookupValueNearTime(CMilliseconds(t), r.value, r.isSample, r.index, extrapolate, bridge, noteEnds);
    return r;
}

}  // namespace

// Samples lie 1000 ms apart. Past either end the nearest two samples set the slope: 2400 ms gives
// 30 + 0.4 x 10 = 34, and -300 ms gives 10 - 0.3 x 10 = 7. A bridged gap is a line between the
// readings around it: 1200 ms gives 10 + 20 x 1200 / 2000 = 22.
TEST(ProbeResultLookup, ValueNearATime)
{
    const CProbeResult plain = Trace({10, 20, 30});
    const CProbeResult gap = Trace({10, kSampleNoReading, 30});
    struct Case
    {
        const char* name;
        const CProbeResult* trace;
        long long time;
        int extrapolate, bridge;
        int ok;
        double value;
        // The index names the nearest sample, and a tie goes to the later one: 1500 ms lies midway
        // between samples 1 and 2 and gives 2. On a bridged gap it names the sample without a
        // reading, while isSample stays 0 because the value was computed.
        int isSample, index;
    } cases[] = {
        {"between samples", &plain, 1500, 0, 0, 1, 25.0, 0, 2},
        {"on a sample", &plain, 1000, 0, 0, 1, 20.0, 1, 1},
        {"after the end, no extrapolation", &plain, 2400, 0, 1, 0, kSampleNoValue, 0, 0},
        {"after the end, extrapolated", &plain, 2400, 1, 1, 1, 34.0, 0, 2},
        {"before the start, no extrapolation", &plain, -300, 0, 1, 0, kSampleNoValue, 0, 0},
        {"before the start, extrapolated", &plain, -300, 1, 1, 1, 7.0, 0, 0},
        {"on a gap without bridging", &gap, 1000, 0, 0, 0, kSampleNoValue, 0, 0},
        {"on a gap, bridged", &gap, 1000, 0, 1, 1, 20.0, 0, 1},
        {"near a gap, bridged", &gap, 1200, 0, 1, 1, 22.0, 0, 1},
    };
    for (const Case& c : cases) {
        const Lookup r = At(*c.trace, c.time, c.extrapolate, c.bridge, 1);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_NEAR(r.value, c.value, 1e-9) << c.name;
        EXPECT_EQ(r.isSample, c.isSample) << c.name;
        EXPECT_EQ(r.index, c.index) << c.name;
    }
}

// With a single sample there is no slope to follow, so its value holds at any time, even with
// extrapolation and bridging switched off, and it counts as a sample rather than a computed value.
TEST(ProbeResultLookup, OneSampleAnswersEverywhere)
{
    const CProbeResult single = Trace({42});
    for (long long t : {-5000LL, 0LL, 700LL, 99000LL}) {
        const Lookup r = At(single, t, 0, 0, 0);
        EXPECT_EQ(r.ok, 1) << t;
        EXPECT_EQ(r.value, 42.0) << t;
        EXPECT_EQ(r.isSample, 1) << t;
    }
    // Segments without samples have no nearest sample at all.
    CProbeResult empty(0);
    const CSampleInterval s(CMilliseconds(1000), 0u, CMilliseconds(0));
    empty.AddSampleInterval(&s);
    EXPECT_EQ(At(empty, 0, 1, 1, 1).ok, 0);
    EXPECT_EQ(At(empty, 0, 1, 1, 1).value, kSampleNoValue);
}

TEST(ProbeResultLookup, EndOfDataIsRememberedUntilTheTraceChanges)
{
    std::vector<double> v = {1, 2, 3, 4, 5, 6};
    // These six entries keep the time base running to 11000 ms while the last reading is sample 5
    // at 5000 ms, so the lookup at 9000 ms falls inside the segment but past the data.
    for (int i = 0; i < 6; ++i)
        v.push_back(kSampleNoReading);
    CProbeResult trace = Trace(v);
    EXPECT_EQ(At(trace, 9000, 0, 1, 1).ok, 0);
    EXPECT_EQ(trace.GetLastValidIndex(), 5);
    // Past sample 5 lookups now fail at once, also at times that would
    // otherwise be answered from the nearest sample.
    EXPECT_EQ(At(trace, 6000, 1, 1, 1).ok, 0);
    // The remembered end blocks only times past it; sample 4 still answers.
    EXPECT_EQ(At(trace, 4000, 0, 1, 1).ok, 1);

    const double seven = 7.0;
    // Writing a reading beyond the remembered end must drop that end. If it were kept, the lookup
    // at 6000 ms would go on failing although sample 6 now has a value.
    trace.SetSampleValue(6, seven, 0);
    const Lookup r = At(trace, 6000, 0, 1, 1);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.value, 7.0);
}

TEST(ProbeResultLookup, LeadingGapsSetTheFirstValidIndex)
{
    CProbeResult trace = Trace({kSampleNoReading, kSampleNoReading, 5, 6, 7});
    // Extrapolation is on and the lookup still fails: a time inside a leading gap is not filled
    // backwards from the first reading, unlike a time before the first sample of a trace without
    // gaps.
    EXPECT_EQ(At(trace, 0, 1, 1, 1).ok, 0);
    // The first lookup found the start of the data; the next one at sample 1
    // fails without scanning.
    EXPECT_EQ(At(trace, 1000, 1, 1, 1).ok, 0);
    // Halfway between sample 2 (5) and sample 3 (6), the first two readings.
    EXPECT_EQ(At(trace, 2500, 0, 1, 1).value, 5.5);
}

TEST(ProbeResultLookup, FirstTimeAtOrAboveALevel)
{
    const double v[] = {10, 20, 40, 80};
    CProbeResult timed(0);
    timed.SetData(v, 4, CMilliseconds(1000), 1);
    CMilliseconds t;
    int index = -1;
    // The crossing is interpolated: 30 is halfway from 20 at 1000 ms to 40 at 2000 ms, hence 1500
    // ms. The index is that of the sample that reached the level, not the one before it.
    ASSERT_TRUE(timed.FindFirstTimeAtOrAbove(30.0, t, index));
    EXPECT_EQ(t.GetMilliseconds(), 1500);
    EXPECT_EQ(index, 2);
    // The first sample is already above 5, so its own time is returned without interpolation.
    ASSERT_TRUE(timed.FindFirstTimeAtOrAbove(5.0, t, index));
    EXPECT_EQ(t.GetMilliseconds(), 0);
    EXPECT_FALSE(timed.FindFirstTimeAtOrAbove(100.0, t, index));
    // Only for traces timed per sample.
    EXPECT_FALSE(Trace({10, 20, 40}).FindFirstTimeAtOrAbove(15.0, t, index));
    // A sample without a reading never counts as reaching the level.
    const double gap[] = {kSampleNoReading, 10, 50};
    CProbeResult withGap(0);
    withGap.SetData(gap, 3, CMilliseconds(1000), 1);
    ASSERT_TRUE(withGap.FindFirstTimeAtOrAbove(30.0, t, index));
    EXPECT_EQ(t.GetMilliseconds(), 1500);
}

TEST(ProbeResultLookup, CommonAndMinimumIntervals)
{
    CProbeResult trace = Trace({1, 2, 3, 4, 5, 6});
    const CSampleInterval second(CMilliseconds(1500), 3u, CMilliseconds(3000));
    trace.AddSampleInterval(&second);
    CMilliseconds iv;
    // The common interval is the largest step that divides each segment's interval: 1000 and 1500
    // give 500.
    ASSERT_TRUE(trace.GetCommonInterval(iv));
    EXPECT_EQ(iv.GetMilliseconds(), 500);
    // Only segments that the window touches count. This one ends at 2000 ms, before the second
    // segment starts at 3000 ms, so 1500 plays no part.
    ASSERT_TRUE(trace.GetCommonIntervalInWindow(CMilliseconds(0), CMilliseconds(2000), iv));
    EXPECT_EQ(iv.GetMilliseconds(), 1000);
    ASSERT_TRUE(trace.GetCommonIntervalInWindow(CMilliseconds(3500), CMilliseconds(9000), iv));
    EXPECT_EQ(iv.GetMilliseconds(), 1500);
    int first = -1;
    EXPECT_EQ(trace.GetSegmentRangeForTimes(CMilliseconds(0), CMilliseconds(9000), first), 2);
    EXPECT_EQ(first, 0);
    // A time equal to a segment's start belongs to that segment, so a range from 3000 ms leaves
    // out the first one.
    EXPECT_EQ(trace.GetSegmentRangeForTimes(CMilliseconds(3000), CMilliseconds(9000), first), 1);
    EXPECT_EQ(first, 1);

    trace.GetMinimumInterval(iv, nullptr, 0);
    EXPECT_EQ(iv.GetMilliseconds(), 1000);
    const CZoom late(CMilliseconds(4000), CMilliseconds(8000), 0, 100);
    trace.GetMinimumInterval(iv, &late, 0);
    EXPECT_EQ(iv.GetMilliseconds(), 1500);
    const CZoom nowhere(CMilliseconds(50000), CMilliseconds(60000), 0, 100);
    // No segment reaches this window, and iv is overwritten with the largest 32-bit signed value
    // instead of keeping the earlier 1500. A caller has to expect that number before using the
    // result as a step.
    trace.GetMinimumInterval(iv, &nowhere, 0);
    EXPECT_EQ(iv.GetMilliseconds(), 2147483647LL);

    EXPECT_EQ(trace.HasUniformIntervals(), 0);
    EXPECT_EQ(trace.IsUniformTimeBase(), 0);
    CProbeResult uniform = Trace({1, 2, 3, 4});
    // Sample 2 at 2000 ms is where the first segment would have put it anyway, so two segments
    // still form one uniform time base.
    const CSampleInterval resumed(CMilliseconds(1000), 2u, CMilliseconds(2000));
    uniform.AddSampleInterval(&resumed);
    EXPECT_EQ(uniform.IsUniformTimeBase(), 1);
    EXPECT_EQ(CProbeResult::HasSameSegmentIntervals(&uniform, &trace), 0);
    EXPECT_EQ(CProbeResult::HasSameSegmentIntervals(&uniform, nullptr), 0);
    const CProbeResult one = Trace({5, 6});
    // The intervals are compared, not the number of segments: two segments of 1000 ms match a
    // single one.
    EXPECT_EQ(CProbeResult::HasSameSegmentIntervals(&uniform, &one), 1);
    EXPECT_EQ(uniform.HasSameRuns(&one), 0);
    EXPECT_EQ(one.HasSameRuns(&one), 1);

    // An interval of 0 leaves no common step, and HasData reports 0 although two values are
    // stored.
    CProbeResult zero = Trace({1, 2}, 0);
    EXPECT_FALSE(zero.GetCommonInterval(iv));
    EXPECT_EQ(zero.HasData(0), 0);
}

TEST(ProbeResultLookup, TimesInSegments)
{
    CProbeResult trace = Trace({1, 2, 3});
    trace.SetStartTime(CMilliseconds(10000));
    // The last sample's time is included, one millisecond more is not.
    EXPECT_EQ(trace.IsTimeInSegments(CMilliseconds(2000), 0, 0), 1);
    EXPECT_EQ(trace.IsTimeInSegments(CMilliseconds(2001), 0, 0), 0);
    // With 1 as second argument the start time is added first: -8000 + 10000 = 2000, the last
    // sample, while 0 becomes 10000 and falls outside.
    EXPECT_EQ(trace.IsTimeInSegments(CMilliseconds(-8000), 1, 0), 1);
    EXPECT_EQ(trace.IsTimeInSegments(CMilliseconds(0), 1, 0), 0);
}

TEST(ProbeResultLookup, CopiesOfValues)
{
    CProbeResult trace = Trace({1, 2, 3, 4, 5});
    const CSampleInterval second(CMilliseconds(200), 3u, CMilliseconds(3000));
    trace.AddSampleInterval(&second);
    std::vector<double> values;
    CMilliseconds iv;
    CMilliseconds start;
    ASSERT_EQ(trace.GetSegmentValues(1, values, iv, start), 2);
    EXPECT_EQ(values[0], 4.0);
    EXPECT_EQ(iv.GetMilliseconds(), 200);
    EXPECT_EQ(start.GetMilliseconds(), 3000);
    // An index past the last segment returns 0 and empties the vector, so values from the call
    // before cannot be mistaken for a result.
    EXPECT_EQ(trace.GetSegmentValues(2, values, iv, start), 0);
    EXPECT_TRUE(values.empty());

    // A segment list that reaches past the values copies only the values.
    CProbeResult shortened = Trace({1, 2, 3});
    // The first segment now seems to run up to sample 10, but only three values exist; the copy
    // has to stop there.
    const CSampleInterval beyond(CMilliseconds(1000), 10u, CMilliseconds(10000));
    shortened.AddSampleInterval(&beyond);
    ASSERT_EQ(shortened.GetSegmentValues(0, values, iv, start), 3);
    EXPECT_EQ(values.size(), 3u);

    ASSERT_EQ(trace.GetRunValues(1, values, iv, start), 2);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], 5.0);

    // Each pair of neighbours gives its mean, so five values give four, also across the segment
    // boundary. One sample without a reading refuses the whole result and leaves the vector empty.
    ASSERT_TRUE(trace.GetMidpointValues(values));
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[3], 4.5);
    EXPECT_FALSE(Trace({1, kSampleNoReading, 3}).GetMidpointValues(values));
    EXPECT_TRUE(values.empty());

    double v1 = 0, v2 = 0;
    CMilliseconds t1, t2;
    ASSERT_TRUE(trace.GetSamplePair(2, v1, t1, v2, t2));
    EXPECT_EQ(t2.GetMilliseconds(), 3000);
    // Sample 4 is the last one and has no successor to pair with.
    EXPECT_FALSE(trace.GetSamplePair(4, v1, t1, v2, t2));
}

}  // namespace probe_result_lookup_test
