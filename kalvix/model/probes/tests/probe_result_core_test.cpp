// The probe trace itself: its time model (sample times, nearest samples,
// segment bounds), the run list, copies, and the stored record pinned byte
// for byte.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace probe_result_core_test {

using model_b::ArchiveBytes;
using model_b::Bytes;

namespace {

// Ten samples 0..9 at 1000 ms from 0.
CProbeResult TenSamples()
{
    // The values are 20 + index, so a value read back also tells which sample it came from.
    CProbeResult trace(1);
    std::vector<double> v;
    for (int i = 0; i < 10; ++i)
        v.push_back(20.0 + i);
    trace.SetData(v.data(), 10, CMilliseconds(1000), 0);
    return trace;
}

// Twenty samples: 0..9 at 1000 ms from 0, 10..19 at 500 ms from 10000 ms.
CProbeResult TwoSegments()
{
    // SetData first lays all twenty samples on the 1000 ms segment; the added segment then takes
    // over from sample 10. The values are 100 + index.
    CProbeResult trace(2);
    std::vector<double> v;
    for (int i = 0; i < 20; ++i)
        v.push_back(100.0 + i);
    trace.SetData(v.data(), 20, CMilliseconds(1000), 0);
    // The arguments are the interval, the first sample of the segment and its start time. 10000 ms
    // is where sample 10 would have been at the old interval, so the segments meet without a hole.
    const CSampleInterval second(CMilliseconds(500), 10u, CMilliseconds(10000));
    // The return value is the position of the new segment. EXPECT is needed here, since a fatal
    // ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(trace.AddSampleInterval(&second), 1);
    return trace;
}

// The interval may be 0, which the test of a trace without any sample time relies on.
CProbeResult FromValues(std::initializer_list<double> values, long long interval = 1000)
{
    CProbeResult trace(0);
    std::vector<double> v(values);
    trace.SetData(v.data(), static_cast<int>(v.size()), CMilliseconds(interval), 0);
    return trace;
}

}  // namespace

TEST(ProbeResultTimeModel, EmptyTraceAnswersItsDefaults)
{
    CProbeResult trace(3);
    EXPECT_EQ(trace.GetSampleCount(), 0);
    EXPECT_EQ(trace.GetValue(0), kSampleOutside);
    double value = 0;
    CMilliseconds time;
    CMilliseconds interval;
    // A failed GetSample still writes its outputs: the time becomes kSampleTimeNone and the value
    // kSampleOutside, so the 0 set above must not survive.
    EXPECT_EQ(trace.GetSample(0, value, time, interval), 0);
    EXPECT_EQ(time.GetMilliseconds(), kSampleTimeNone);
    EXPECT_EQ(value, kSampleOutside);
    EXPECT_EQ(trace.HasData(0), 0);
    EXPECT_EQ(trace.GetRunCount(), 0);
    EXPECT_EQ(trace.GetLastSample(value, time), 0);
}

TEST(ProbeResultTimeModel, SampleTimesFollowTheirSegment)
{
    const CProbeResult one = TenSamples();
    CMilliseconds t;
    ASSERT_TRUE(one.GetSampleTime(5, t));
    EXPECT_EQ(t.GetMilliseconds(), 5000);
    // Index 10 is one past the last sample and is refused, not extrapolated.
    EXPECT_FALSE(one.GetSampleTime(10, t));

    const CProbeResult two = TwoSegments();
    ASSERT_TRUE(two.GetSampleTime(12, t));
    // Sample 12 is the third of the second segment: 10000 + (12 - 10) * 500 = 11000. GetSampleTime
    // and CalculateSampleTime must agree on it.
    EXPECT_EQ(t.GetMilliseconds(), 11000);
    ASSERT_TRUE(two.CalculateSampleTime(12, t));
    EXPECT_EQ(t.GetMilliseconds(), 11000);
    // The first sample index of a segment belongs to that segment: 9 is in segment 0 and 10 in
    // segment 1.
    EXPECT_EQ(two.FindSegmentOfIndex(9), 0);
    EXPECT_EQ(two.FindSegmentOfIndex(10), 1);
    ASSERT_TRUE(two.GetEndTime(t));
    // The time of the last sample itself, 10000 + 9 * 500, without the interval that follows it.
    EXPECT_EQ(t.GetMilliseconds(), 14500);
}

TEST(ProbeResultTimeModel, NearestSampleRoundsTheHalfUp)
{
    const CProbeResult trace = TenSamples();
    // 5499 is nearer to sample 5, and 5500 lies halfway and goes up to 6. Times before the first
    // or after the last sample are held to 0 and 9, which still counts as found; exact is 1 just
    // for a time that meets its sample.
    struct Case
    {
        long long time;
        int index;
        int exact;
    } cases[] = {
        {5499, 5, 0}, {5500, 6, 0}, {5000, 5, 1}, {-700, 0, 0}, {9400, 9, 0}, {123456, 9, 0},
    };
    for (const Case& c : cases) {
        // The outputs start at values that no case expects for index and exact, so one left
        // unwritten is noticed.
        double value = 0;
        int index = -1;
        int exact = -1;
        CMilliseconds at;
        ASSERT_TRUE(trace.FindNearestSample(CMilliseconds(c.time), value, index, at, exact)) << c.time;
        EXPECT_EQ(index, c.index) << c.time;
        EXPECT_EQ(exact, c.exact) << c.time;
        EXPECT_EQ(value, 20.0 + c.index) << c.time;
    }
}

TEST(ProbeResultTimeModel, NearestSampleAcrossASegmentGap)
{
    // Samples 0..4 at 1000 ms from 0, then 5..9 at 1000 ms from 20000 ms.
    CProbeResult trace = TenSamples();
    // Samples 5 to 9 move from 5000..9000 ms to 20000..24000 ms; their values stay. This leaves a
    // gap between 4000 and 20000 ms in which no sample lies.
    const CSampleInterval later(CMilliseconds(1000), 5u, CMilliseconds(20000));
    trace.AddSampleInterval(&later);
    double value = 0;
    int index = 0;
    int exact = 1;
    CMilliseconds at;
    ASSERT_TRUE(trace.FindNearestSample(CMilliseconds(11000), value, index, at, exact));
    EXPECT_EQ(index, 4);   // 7000 ms from sample 4, 9000 ms to sample 5
    EXPECT_EQ(at.GetMilliseconds(), 4000);
    // 12000 ms is 8000 ms from either side of the gap, so rounding within one segment's interval
    // couldn't settle it; the distances to both neighbours have to be compared.
    ASSERT_TRUE(trace.FindNearestSample(CMilliseconds(12000), value, index, at, exact));
    EXPECT_EQ(index, 5);   // a tie goes to the later sample
    EXPECT_EQ(at.GetMilliseconds(), 20000);
    EXPECT_EQ(exact, 0);
}

TEST(ProbeResultTimeModel, ValueExactlyAtATime)
{
    const CProbeResult trace = TwoSegments();
    double value = 0;
    int index = 0;
    // Unlike the nearest-sample search, this lookup accepts no time between samples: 10250 falls
    // between samples 10 and 11.
    EXPECT_FALSE(trace.GetValueAtTime(CMilliseconds(10250), value, index));
    ASSERT_TRUE(trace.GetValueAtTime(CMilliseconds(10500), value, index));
    // 10000 + 1 * 500 = 10500, so it is the second sample of the second segment, index 11 with
    // value 111.
    EXPECT_EQ(index, 11);
    EXPECT_EQ(value, 111.0);
    ASSERT_TRUE(trace.GetValueAtTime(CMilliseconds(3000), value, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(trace.GetValueAtTime(CMilliseconds(-1000), value, index));
    // 15000 would be sample 20, one interval after the last sample, and must not be found.
    EXPECT_FALSE(trace.GetValueAtTime(CMilliseconds(15000), value, index));
    EXPECT_EQ(trace.IsBetweenSamples(CMilliseconds(10250)), 1);
    EXPECT_EQ(trace.IsBetweenSamples(CMilliseconds(10500)), 0);

    // A trace whose interval is 0 has no sample at any time (no division).
    CProbeResult zero = FromValues({1, 2, 3}, 0);
    // The index would be time / interval, so an interval of 0 has to be caught before the
    // division, even for time 0 where the first sample might seem to match.
    EXPECT_FALSE(zero.GetValueAtTime(CMilliseconds(0), value, index));
    CMilliseconds at;
    int exact = 0;
    EXPECT_FALSE(zero.FindNearestSample(CMilliseconds(0), value, index, at, exact));
}

TEST(ProbeResultTimeModel, SegmentBoundsTakeTheMeetingSample)
{
    const CProbeResult trace = TwoSegments();
    int first = -1;
    int last = -1;
    CMilliseconds start;
    CMilliseconds end;
    // The last sample of segment 0 is given as 10, which is the first of segment 1, because the
    // stretch between samples 9 and 10 belongs to segment 0. Neighbouring segments therefore share
    // a sample, while the last one ends at its own sample 19.
    ASSERT_TRUE(trace.GetSegmentBounds(0, first, start, last, end, 0, 0));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 10);
    EXPECT_EQ(end.GetMilliseconds(), 10000);
    ASSERT_TRUE(trace.GetSegmentBounds(1, first, start, last, end, 0, 0));
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 19);
    EXPECT_EQ(start.GetMilliseconds(), 10000);
    EXPECT_EQ(end.GetMilliseconds(), 14500);
    EXPECT_FALSE(trace.GetSegmentBounds(2, first, start, last, end, 0, 0));
    // The count doesn't include the shared sample, so counts can be added up over segments where
    // bounds can't.
    EXPECT_EQ(trace.GetSegmentSampleCount(1), 10);

    CProbeResult shifted = TwoSegments();
    shifted.SetStartTime(CMilliseconds(1000));
    shifted.SetAlignmentOffset(CMilliseconds(200));
    // With both flags set, the start time and the alignment offset are taken off: 10000 - 1000 -
    // 200 = 8800 and 14500 - 1200 = 13300.
    ASSERT_TRUE(shifted.GetSegmentBounds(1, first, start, last, end, 1, 1));
    EXPECT_EQ(start.GetMilliseconds(), 8800);
    EXPECT_EQ(end.GetMilliseconds(), 13300);
    // The adjusted start time is the sum that gets subtracted, 1000 + 200; with flag 0 the offset
    // is left out.
    EXPECT_EQ(shifted.GetAdjustedStartTime(1).GetMilliseconds(), 1200);
    EXPECT_EQ(shifted.GetAdjustedStartTime(0).GetMilliseconds(), 1000);
}

TEST(ProbeResultTimeModel, TimeSpanAndTimeRange)
{
    CProbeResult trace = TwoSegments();
    trace.SetStartTime(CMilliseconds(500));
    CMilliseconds start;
    CMilliseconds end;
    ASSERT_TRUE(trace.GetTimeSpan(start, end, 1, 0));
    // Times count from the trace's start time, so the first sample at 0 comes out as 0 - 500 and
    // the last as 14500 - 500. Negative times are valid here.
    EXPECT_EQ(start.GetMilliseconds(), -500);
    EXPECT_EQ(end.GetMilliseconds(), 14000);
    // GetTimeRange takes the end before the start, the reverse of GetTimeSpan. Both have the same
    // type, so the compiler wouldn't notice a swap.
    ASSERT_TRUE(trace.GetTimeRange(end, start, 0));
    EXPECT_EQ(start.GetMilliseconds(), -500);
    EXPECT_EQ(end.GetMilliseconds(), 14000);

    // A closing segment of interval 0 does not count for the span.
    CProbeResult closed = TenSamples();
    // The segment begins at index 10, behind the last sample, so it holds no sample. Counting it
    // would move the end from 9000 to 10000.
    const CSampleInterval stop(CMilliseconds(0), 10u, CMilliseconds(10000));
    closed.AddSampleInterval(&stop);
    ASSERT_TRUE(closed.GetTimeSpan(start, end, 0, 0));
    EXPECT_EQ(end.GetMilliseconds(), 9000);

    CProbeResult none(0);
    EXPECT_FALSE(none.GetTimeRange(end, start, 0));
    // A failed call leaves the limits of a 32-bit integer with the start above the end, which
    // reads as an empty range and not as a real time.
    EXPECT_EQ(start.GetMilliseconds(), 2147483647LL);
    EXPECT_EQ(end.GetMilliseconds(), -2147483648LL);
}

TEST(ProbeResultTimeModel, RepeatedSegmentsAreNotAdded)
{
    CProbeResult trace = TenSamples();
    const CSampleInterval same(CMilliseconds(1000), 0u, CMilliseconds(0));
    // A repeated segment and a null pointer are both answered with -1 and leave the list as it
    // was. Callers that need the new position must check for it.
    EXPECT_EQ(trace.AddSampleInterval(&same), -1);
    // Same start 0, other interval: still a repeat because the start is 0.
    const CSampleInterval otherAtZero(CMilliseconds(500), 0u, CMilliseconds(0));
    EXPECT_EQ(trace.AddSampleInterval(&otherAtZero), -1);
    EXPECT_EQ(trace.AddSampleInterval(nullptr), -1);

    // Away from start 0 a segment is a repeat only if the interval matches as well: these two
    // share their start 5000 and first sample 0, but 1000 and 500 ms differ, so both are kept.
    CProbeResult later(0);
    const CSampleInterval a(CMilliseconds(1000), 0u, CMilliseconds(5000));
    const CSampleInterval b(CMilliseconds(500), 0u, CMilliseconds(5000));
    EXPECT_EQ(later.AddSampleInterval(&a), 0);
    EXPECT_EQ(later.AddSampleInterval(&b), 1);
    EXPECT_EQ(later.GetSampleIntervalCount(), 2);
}

TEST(ProbeResultRuns, RunsEndAtGapsAndKeepUpWithAppends)
{
    CProbeResult trace = FromValues({1, kSampleNoReading, 2, 3});
    // A run is an unbroken stretch of readings. The missing sample 1 leaves one run of sample 0
    // alone and one of samples 2 and 3.
    ASSERT_EQ(trace.GetRunCount(), 2);
    int first = 0;
    int length = 0;
    ASSERT_TRUE(trace.GetRunBounds(0, first, length));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(length, 1);
    ASSERT_TRUE(trace.GetRunBounds(1, first, length));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(length, 2);

    CProbeResult appended(trace);
    const double four = 4.0;
    // The new value follows directly on the reading at index 3, so the second run grows from 2 to
    // 3 samples and no new one starts.
    appended.AppendRawValues(&four, 1, 1);
    ASSERT_EQ(appended.GetRunCount(), 2);
    appended.GetRunBounds(1, first, length);
    EXPECT_EQ(length, 3);

    CProbeResult gap(trace);
    // The runs are counted before anything is appended, so the checks below see how an existing
    // list follows the appends.
    ASSERT_EQ(gap.GetRunCount(), 2);
    const double none = kSampleNoReading;
    gap.AppendValues(&none, nullptr, 1, 1);
    // The missing value at index 4 closes the second run but starts none, so the count stays. The
    // reading at index 5 then has a gap before it and opens the third run.
    EXPECT_EQ(gap.GetRunCount(), 2);
    gap.AppendValues(&four, nullptr, 1, 1);
    ASSERT_EQ(gap.GetRunCount(), 3);
    gap.GetRunBounds(2, first, length);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(length, 1);
}

TEST(ProbeResultRuns, RunsBreakAtSegmentBoundariesAndTellTheirTimes)
{
    const CProbeResult trace = TwoSegments();
    // Both segments are full of readings, so the break at sample 10 comes from the change of
    // interval alone. A run has one interval, which lets GetRun describe it by a start time and a
    // step.
    ASSERT_EQ(trace.GetRunCount(), 2);
    double* values = nullptr;
    CMilliseconds interval;
    CMilliseconds start;
    // GetRun returns the length of the run and points values at its first sample; a run number
    // past the list returns 0.
    EXPECT_EQ(trace.GetRun(1, values, interval, start), 10);
    EXPECT_EQ(interval.GetMilliseconds(), 500);
    EXPECT_EQ(start.GetMilliseconds(), 10000);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[0], 110.0);
    EXPECT_EQ(trace.GetRun(2, values, interval, start), 0);
    // A trace without any gap still isn't a single complete run when it has two segments.
    EXPECT_EQ(trace.IsSingleCompleteRun(), 0);
    EXPECT_EQ(TenSamples().IsSingleCompleteRun(), 1);
    CMilliseconds end;
    ASSERT_TRUE(trace.GetRunsTimeRange(start, end));
    EXPECT_EQ(start.GetMilliseconds(), 0);
    // The range of the runs includes the interval after the last sample: 10000 + 10 * 500 = 15000,
    // where GetEndTime gives 14500 for the same trace.
    EXPECT_EQ(end.GetMilliseconds(), 15000);
}

TEST(ProbeResultRuns, RunsFollowGapsAndEverySegmentStart)
{
    const double n = kSampleNoReading;
    // The expected runs are written out by hand. A cut needs a reading on both sides to show: with
    // the start on a gap, the gap alone has already ended the run, and a start behind the last
    // value changes nothing.
    struct Case
    {
        const char* what;
        std::vector<double> values;
        std::vector<unsigned> segmentStarts;  // first sample of each later segment
        std::vector<std::pair<int, int>> runs;  // first, length
    } cases[] = {
        {"one segment", {1, 2, n, n, 3, n}, {}, {{0, 2}, {4, 1}}},
        {"a run across two segment starts", {1, 2, 3, 4, 5, 6}, {2, 4}, {{0, 2}, {2, 2}, {4, 2}}},
        {"a gap on the segment start", {1, n, n, 4, 5}, {2}, {{0, 1}, {3, 2}}},
        {"nothing set", {n, n, n}, {1}, {}},
        {"a marker ends a run", {1, kSampleOutside, 2}, {}, {{0, 1}, {2, 1}}},
        {"a segment past the end", {1, 2}, {5}, {{0, 2}}},
        {"the last sample alone", {n, n, 3}, {2}, {{2, 1}}},
    };
    for (const Case& c : cases) {
        CProbeResult trace(0);
        trace.SetData(c.values.data(), static_cast<int>(c.values.size()), CMilliseconds(1000), 0);
        // The start times are above 0 in all these cases, since a further segment starting at 0
        // would be refused as a repeat and the cut would be missing.
        for (unsigned start : c.segmentStarts) {
            const CSampleInterval later(CMilliseconds(500), start, CMilliseconds(1000LL * start));
            trace.AddSampleInterval(&later);
        }
        // The count must match before the loop, which uses the run number as an index into the
        // expected list.
        ASSERT_EQ(trace.GetRunCount(), static_cast<int>(c.runs.size())) << c.what;
        for (int r = 0; r < trace.GetRunCount(); ++r) {
            int first = -1, length = -1;
            ASSERT_TRUE(trace.GetRunBounds(r, first, length)) << c.what;
            EXPECT_EQ(first, c.runs[static_cast<size_t>(r)].first) << c.what << " run " << r;
            EXPECT_EQ(length, c.runs[static_cast<size_t>(r)].second) << c.what << " run " << r;
        }
    }
}

// Long traces, whose runs and gaps are passed over many values at a time:
// the runs must end at the same gaps, markers, NaN and segment starts as
// value by value, wherever those fall in a stretch.
TEST(ProbeResultRuns, LongTracesEndRunsWhereValueByValueWould)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The positions lie on and beside multiples of 16 and 512, where a search that passes many
    // values at a time could lose or double a run border. Unset holds single values and gaps holds
    // whole stretches.
    struct Case
    {
        const char* what;
        int count;
        std::vector<std::pair<int, double>> unset;  // index, what it holds
        std::vector<std::pair<int, int>> gaps;      // first, end of stretches of no reading
        std::vector<unsigned> segmentStarts;
    } cases[] = {
        {"every value set", 100, {}, {}, {}},
        {"a gap as the first value", 100, {{0, kSampleNoReading}}, {}, {}},
        {"a gap as the last value", 100, {{99, kSampleNoReading}}, {}, {}},
        {"a gap at the end of a stretch of sixteen", 100, {{15, kSampleNoReading}}, {}, {}},
        {"a gap at the start of the second stretch", 100, {{16, kSampleNoReading}}, {}, {}},
        {"a NaN amid a stretch", 100, {{37, nan}}, {}, {}},
        {"markers of every kind", 100,
         {{20, kUnsetBrokenConnection}, {41, kUnsetBadProbe}, {42, kUnsetGap}, {70, kSampleOutside}}, {}, {}},
        {"a long gap across stretches", 120, {}, {{10, 75}}, {}},
        {"a long gap to the end", 90, {}, {{33, 90}}, {}},
        {"a gap of one stretch exactly", 96, {}, {{32, 48}}, {}},
        {"segment starts amid stretches", 100, {}, {}, {7, 40, 41, 90}},
        {"a gap over a segment start", 100, {}, {{30, 60}}, {45}},
        {"values at the logger's top are readings", 64, {{5, kMeasurementRangeTop}, {17, 7000.0}}, {}, {}},
        // Longer than the store's blocks of values.
        {"blocks of readings only", 1500, {}, {}, {}},
        {"gaps at the borders of blocks", 1500, {{511, kSampleNoReading}, {512, kSampleNoReading}, {1023, nan}}, {}, {}},
        {"a marker amid the second block", 1500, {{700, kUnsetBrokenConnection}}, {}, {}},
        {"a gap over two blocks", 1500, {}, {{400, 1100}}, {}},
        {"segment starts amid blocks of readings", 1500, {}, {}, {600, 1024, 1490}},
        {"a gap in the last short block", 1100, {{1099, kSampleNoReading}}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> values(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            values[static_cast<std::size_t>(i)] = 20.0 + 0.5 * i;
        // The end is exclusive: {32, 48} clears samples 32 to 47, sixteen in all. Single markers
        // are written afterwards, so they would win over a gap at the same index.
        for (const auto& [first, end] : c.gaps)
            for (int i = first; i < end; ++i)
                values[static_cast<std::size_t>(i)] = kSampleNoReading;
        for (const auto& [index, value] : c.unset)
            values[static_cast<std::size_t>(index)] = value;
        CProbeResult trace(0);
        trace.SetData(values.data(), c.count, CMilliseconds(1000), 0);
        // None of the cases has a start of 0, so each added segment counts as new and really cuts.
        for (unsigned start : c.segmentStarts) {
            const CSampleInterval later(CMilliseconds(500), start, CMilliseconds(1000LL * start));
            trace.AddSampleInterval(&later);
        }
        // Once as a trace just made, once as a calculation finds them: after
        // the read that keeps the store's blocks of values.
        CProbeResult searched(trace);
        // The order matters: the run list is dropped first and the blocks are read next, so that
        // the following GetRunCount has to build the list anew with the blocks present.
        searched.InvalidateCache();
        searched.GetMeasurements()->GetReadingBlocks();
        // Without this check the second pass could go the same way as the first unnoticed, and the
        // search by blocks would be untested.
        ASSERT_TRUE(searched.GetMeasurements()->AreReadingBlocksKept()) << c.what;
        // The runs value by value: a run is a stretch of readings that no
        // segment start cuts.
        std::vector<std::pair<int, int>> expected;
        for (int i = 0; i < c.count; ++i) {
            // A comparison with NaN is false, so a NaN fails this test just like the markers and
            // ends a run. Writing it as !(value >= kSampleNoReading) would wrongly take NaN for a
            // reading.
            const bool reading = values[static_cast<std::size_t>(i)] < kSampleNoReading;
            const bool cut = std::find(c.segmentStarts.begin(), c.segmentStarts.end(), static_cast<unsigned>(i)) !=
                             c.segmentStarts.end();
            if (!reading)
                continue;
            // A reading extends the last run if that run ends exactly before it and no segment
            // starts here. With a gap at 15 the first run is {0, 15}; sample 16 doesn't follow on
            // 15, so {16, 1} begins.
            if (!expected.empty() && !cut && expected.back().first + expected.back().second == i)
                ++expected.back().second;
            else
                expected.emplace_back(i, 1);
        }
        // Both traces hold the same values and segments, so one expected list serves both; how
        // says in a failure which of the two was wrong.
        for (const CProbeResult* runs : {&trace, &searched}) {
            const char* how = runs == &trace ? "made" : "searched";
            ASSERT_EQ(runs->GetRunCount(), static_cast<int>(expected.size())) << c.what << ", " << how;
            for (int r = 0; r < runs->GetRunCount(); ++r) {
                int first = -1, length = -1;
                ASSERT_TRUE(runs->GetRunBounds(r, first, length)) << c.what;
                EXPECT_EQ(first, expected[static_cast<size_t>(r)].first) << c.what << ", " << how << " run " << r;
                EXPECT_EQ(length, expected[static_cast<size_t>(r)].second) << c.what << ", " << how << " run " << r;
            }
        }
    }
}

TEST(ProbeResultRuns, WritesKeepTheRunListTrue)
{
    // Writing over samples with the keep-runs flag must leave the same run
    // list as a rebuild from scratch.
    struct Case
    {
        int index;
        double value;
    } cases[] = {
        {1, 5.0},               // fills the gap: the two runs join
        {3, kSampleNoReading},  // splits the second run
        {0, kSampleNoReading},  // removes the first run
        {2, 7.0},               // inside a run
    };
    for (const Case& c : cases) {
        // Starts with the runs {0, 1} and {2, 3}. Filling index 1 must give {0, 5}, clearing index
        // 3 gives {0, 1}, {2, 1}, {4, 1}, clearing index 0 leaves {2, 3}, and writing index 2
        // changes no run.
        CProbeResult kept = FromValues({1, kSampleNoReading, 2, 3, 4});
        ASSERT_EQ(kept.GetRunCount(), 2);
        kept.SetSampleValue(c.index, c.value, 1);
        // The copy holds the same values after the write, and dropping its cache makes it find the
        // runs again. It serves as the reference for the list that was updated in place.
        CProbeResult rebuilt(kept);
        rebuilt.InvalidateCache();
        ASSERT_EQ(kept.GetRunCount(), rebuilt.GetRunCount()) << c.index;
        for (int r = 0; r < rebuilt.GetRunCount(); ++r) {
            int f1 = 0, l1 = 0, f2 = 0, l2 = 0;
            kept.GetRunBounds(r, f1, l1);
            rebuilt.GetRunBounds(r, f2, l2);
            EXPECT_EQ(f1, f2) << c.index;
            EXPECT_EQ(l1, l2) << c.index;
        }
    }
}

TEST(ProbeResultRuns, AWriteAtASegmentStartOpensANewRun)
{
    CProbeResult trace = FromValues({1, 2, kSampleNoReading});
    const CSampleInterval faster(CMilliseconds(500), 2u, CMilliseconds(2000));
    trace.AddSampleInterval(&faster);
    // Sample 2 is still missing, so the segment that begins there has no run yet.
    ASSERT_EQ(trace.GetRunCount(), 1);
    trace.SetSampleValue(2, 3.0, 1);
    // The new reading touches the run {0, 2}, but it is the first sample of the 500 ms segment.
    // Joining the two would give one run with two intervals, so it must stand alone with length 1.
    ASSERT_EQ(trace.GetRunCount(), 2);
    double* values = nullptr;
    CMilliseconds interval;
    CMilliseconds start;
    EXPECT_EQ(trace.GetRun(1, values, interval, start), 1);
    EXPECT_EQ(interval.GetMilliseconds(), 500);
}

TEST(ProbeResultCopies, CopyWithOffsetLeavesMarkersAlone)
{
    CProbeResult source = FromValues({10, kSampleNoReading, 30});
    source.SetProbeNumber(7);
    source.SetStartTime(CMilliseconds(1234));
    source.SetAlignmentOffset(CMilliseconds(-20));
    source.SetCalculated(1);
    source.SetProbeFlags(0x10);
    source.SetLabel("P7");
    source.CreateEditedCopy();
    // Makes the raw and edited values of sample 0 differ, 10 against 11, so the copy can show that
    // both lists are shifted: 5 and 6.
    source.GetEditedMeasurements()->SetValue(0, 11.0);

    const CProbeResult copy(source, -5.0);
    EXPECT_EQ(copy.GetRawMeasurements()->GetValue(0), 5.0);
    EXPECT_EQ(copy.GetRawMeasurements()->GetValue(1), kSampleNoReading);
    EXPECT_EQ(copy.GetEditedMeasurements()->GetValue(0), 6.0);
    EXPECT_EQ(copy.GetProbeNumber(), 7);
    EXPECT_EQ(copy.GetStartTime().GetMilliseconds(), 1234);
    EXPECT_EQ(copy.GetAlignmentOffset().GetMilliseconds(), -20);
    EXPECT_EQ(copy.IsCalculated(), 1);
    EXPECT_EQ(copy.GetProbeFlags(), 0x10);
    EXPECT_EQ(copy.GetLabel(), CString("P7"));
    // The offset is applied to the copy; the source keeps its own values.
    EXPECT_EQ(source.GetRawMeasurements()->GetValue(0), 10.0);

    // Copy option bit 0: the description and times, no values.
    CProbeResult light(0);
    // The option is read from the object being assigned to, so it has to be set before the
    // assignment. Clearing it afterwards doesn't bring the values in.
    light.SetCopyOption(1);
    light = source;
    light.SetCopyOption(0);
    EXPECT_EQ(light.GetSampleCount(), 0);
    // The segment comes over although it has no samples to describe. Code that uses such a copy
    // must go by the sample count and not by the segment count.
    EXPECT_EQ(light.GetSampleIntervalCount(), 1);
    EXPECT_EQ(light.GetProbeNumber(), 7);
    EXPECT_EQ(light.GetRunCount(), 0);

    // Copying onto itself changes nothing.
    source.CopyFrom(&source);
    EXPECT_EQ(source.GetSampleCount(), 3);
}

TEST(ProbeResultCopies, ClearResetAndDataCopies)
{
    CProbeResult trace = TenSamples();
    trace.SetEnabled(0);
    trace.SetStartTime(CMilliseconds(99));
    trace.CreateEditedCopy();
    // Reset puts the settings back and drops the edits, but keeps the recorded samples: enabled is
    // 1 again, the start time 0, and the ten values remain.
    trace.Reset();
    EXPECT_EQ(trace.IsEnabled(), 1);
    EXPECT_EQ(trace.GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(trace.HasEditedMeasurements(), 0);
    EXPECT_EQ(trace.GetSampleCount(), 10);

    CProbeResult target(4);
    target.SetStartTime(CMilliseconds(77));
    // CopyData brings the samples and leaves the target's identity: number 4 and start time 77
    // stay, though the source has 1 and 0.
    target.CopyData(&trace);
    EXPECT_EQ(target.GetSampleCount(), 10);
    EXPECT_EQ(target.GetProbeNumber(), 4);
    EXPECT_EQ(target.GetStartTime().GetMilliseconds(), 77);

    trace.ClearData();
    // After ClearData there is no list at all, so the pointer must be checked before use. GetValue
    // and the counts still answer, with kSampleOutside and 0.
    EXPECT_EQ(trace.GetMeasurements(), nullptr);
    EXPECT_EQ(trace.GetSampleCount(), 0);
    EXPECT_EQ(trace.GetSampleIntervalCount(), 0);
    EXPECT_EQ(trace.GetValue(0), kSampleOutside);

    // The channel's interval-mask bits stand for the enabled flag.
    target.SetIntervalMaskBit(3, 0);
    // The bit number makes no difference: clearing bit 3 disables the whole trace, so bit 5 reads
    // as clear, and setting bit 9 makes bit 0 read as set.
    EXPECT_EQ(target.IsEnabled(), 0);
    EXPECT_EQ(target.IsIntervalMaskBitSet(5), 0);
    target.SetIntervalMaskBit(9, 1);
    EXPECT_EQ(target.IsIntervalMaskBitSet(0), 1);
}

TEST(ProbeResultCopies, SegmentPerSampleData)
{
    const double v[] = {1, 2, 3};
    CProbeResult trace(0);
    // With 1 as the last argument each sample becomes a segment of its own, with its index as
    // first sample and index * interval as start: sample 2 starts at 2 * 250 = 500 ms.
    trace.SetData(v, 3, CMilliseconds(250), 1);
    ASSERT_EQ(trace.GetSampleIntervalCount(), 3);
    EXPECT_EQ(trace.IsTimedPerSample(), 1);
    EXPECT_EQ(trace.GetSampleIntervalSegment(2)->GetStartTime().GetMilliseconds(), 500);
    EXPECT_EQ(trace.GetSampleIntervalSegment(2)->GetFirstSampleIndex(), 2u);
    // A segment past the end gives a null pointer here, while GetSegmentInterval answers an
    // interval of 0. A caller that divides by the interval must expect that 0.
    EXPECT_EQ(trace.GetSampleIntervalSegment(3), nullptr);
    EXPECT_EQ(trace.GetSegmentInterval(7).GetMilliseconds(), 0);
}

// A trace filled with one value, again and again (the storage kept where
// it has the size): the values, one segment of the interval, nothing left
// of the segments or edits before.
TEST(ProbeResultCopies, FilledDataReplacesWhatWasThere)
{
    const double v[] = {1, 2, 3};
    CProbeResult trace(0);
    // Begins with three segments, so the first fill, which has the same number of samples, must
    // still replace the segment list.
    trace.SetData(v, 3, CMilliseconds(250), 1);
    struct Case {
        // The sizes go from 3 to 3, then to 5, 0 and 2, so storage is reused, grown, emptied and
        // used again on one object. A leftover value would show against the new fill value.
        int count;
        double value;
    } const cases[] = {{3, kUnsetValue}, {3, 7.5}, {5, 2.0}, {0, 1.0}, {2, kUnsetValue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        trace.FillData(c.value, c.count, CMilliseconds(1000));
        ASSERT_EQ(trace.GetSampleCount(), c.count);
        EXPECT_EQ(trace.HasEditedMeasurements(), 0);
        // Holds for a count of 0 as well: the trace then has one segment and no samples.
        ASSERT_EQ(trace.GetSampleIntervalCount(), 1);
        EXPECT_EQ(trace.GetSegmentInterval(0).GetMilliseconds(), 1000);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(trace.GetValue(static_cast<unsigned>(i)), c.value);
        // An edit of the values is dropped by the next fill.
        if (c.count > 0) {
            ASSERT_NE(trace.CreateEditedCopy(), nullptr);
        }
    }
}

namespace {

// Builds the expected record by hand, independent of the code that writes it. The order is the
// base class CProbe, then CProbeResult with its numbers, raw values, edited values, segments and
// times, and last the fields that later schemas added.
Bytes TraceRecord(int schema, const char* label = "T1")
{
    ArchiveBytes b;
    b.Class("CProbe", 2).I32(0).I32(5).I32(1).I32(0xFFFF).Str(label);
    b.Class("CProbeResult", schema).I32(3).I32(1).F64(0.5).F64(-1.0);
    // A list is stored as its count followed by the values, and a missing reading is stored as its
    // marker. A count of 0 for the edited values means that there is no edited copy.
    b.I32(2).F64(21.5).F64(kSampleNoReading);  // raw
    b.I32(0);                                  // no edited values
    b.I32(2);
    // A segment is its interval, first sample and start time. The first one introduces the class
    // by name.
    b.Class("CSampleInterval", 1).I64(1000).I32(0).I64(0);
    // The high bit marks a reference to a class already in the archive, and 3 is its number:
    // CSampleInterval is the third class introduced in this record, after CProbe and CProbeResult.
    // A further class before it would shift this number.
    b.U16(0x8003).I64(500).I32(1).I64(1000);  // the class already written
    b.I64(-40).I64(86400000);
    // Schema 2 added the calculated flag and schema 3 the probe flags, both at the end, so an
    // older record is the beginning of a newer one apart from the schema number.
    if (schema >= 2)
        b.I32(1);
    if (schema >= 3)
        b.I32(0x22);
    return b.bytes;
}

}  // namespace

TEST(ProbeResultStorage, StoredRecordIsByteExact)
{
    CProbeResult trace(3);
    trace.SetProbeType(5);
    trace.SetVariant(1);
    trace.SetLabel("T1");
    // The text doesn't appear in the record; just the two numbers are stored.
    trace.SetAuxValues(0.5, -1.0, "not stored");
    const double v[] = {21.5, kSampleNoReading};
    // Appending brings the values without a segment. SetData would already have made one starting
    // at 0, and s0 would then be refused as a repeat.
    trace.AppendRawValues(v, 2, 0);
    const CSampleInterval s0(CMilliseconds(1000), 0u, CMilliseconds(0));
    const CSampleInterval s1(CMilliseconds(500), 1u, CMilliseconds(1000));
    trace.AddSampleInterval(&s0);
    trace.AddSampleInterval(&s1);
    trace.SetAlignmentOffset(CMilliseconds(-40));
    trace.SetStartTime(CMilliseconds(86400000));
    trace.SetCalculated(1);
    trace.SetProbeFlags(0x22);
    EXPECT_EQ(model_b::ToBytes(trace), TraceRecord(3));

    CProbeResult back(0);
    // The reader gets the hand-built bytes, and writing the result must give them again. This
    // catches a reader and writer that agree with each other but not with the format.
    ASSERT_TRUE(model_b::FromBytes(TraceRecord(3), back));
    EXPECT_EQ(model_b::ToBytes(back), TraceRecord(3));
    EXPECT_EQ(back.GetProbeNumber(), 3);
    EXPECT_EQ(back.GetLabel(), CString("T1"));
    EXPECT_EQ(back.GetProbeType(), 5);
    EXPECT_EQ(back.GetAuxValue1(), 0.5);
    EXPECT_EQ(back.GetSampleCount(), 2);
    EXPECT_EQ(back.GetValue(1), kSampleNoReading);
    EXPECT_EQ(back.GetSampleIntervalCount(), 2);
    EXPECT_EQ(back.GetStartTime().GetMilliseconds(), 86400000);
    EXPECT_EQ(back.IsCalculated(), 1);
    EXPECT_EQ(back.GetProbeFlags(), 0x22);
    EXPECT_EQ(back.HasEditedMeasurements(), 0);
}

// A label beyond ASCII is stored in Windows-1252, one byte a character, as
// the files made on Windows hold it.
TEST(ProbeResultStorage, LabelsBeyondAsciiKeepTheirWindowsBytes)
{
    const char* label = "Zo\xEB \x80 \xB5";   // "Zoë € µ"
    CProbeResult back(0);
    ASSERT_TRUE(model_b::FromBytes(TraceRecord(3, label), back));
    // Converted to UTF-8, these three characters would take 2, 3 and 2 bytes, so the record would
    // no longer have the same length or bytes.
    EXPECT_EQ(back.GetLabel(), CString(label));
    EXPECT_EQ(model_b::ToBytes(back), TraceRecord(3, label));
}

TEST(ProbeResultStorage, OlderSchemasKeepTheirDefaults)
{
    // A schema 1 record ends before the calculated flag, which must then be 0; schema 2 holds it
    // as 1. Neither has the probe flags, so 0x22 must not appear. The offset -40 stands before
    // both and is read in each.
    for (int schema : {1, 2}) {
        CProbeResult back(0);
        ASSERT_TRUE(model_b::FromBytes(TraceRecord(schema), back)) << schema;
        EXPECT_EQ(back.IsCalculated(), schema >= 2 ? 1 : 0) << schema;
        EXPECT_EQ(back.GetProbeFlags(), 0) << schema;
        EXPECT_EQ(back.GetAlignmentOffset().GetMilliseconds(), -40) << schema;
        // Written back in the current schema.
        EXPECT_EQ(model_b::ToBytes(back).size(), TraceRecord(3).size()) << schema;
    }
}

TEST(ProbeResultStorage, EditedValuesRoundTrip)
{
    CProbeResult trace = TwoSegments();
    // CreateEditedCopy returns the new list, so the edit goes there and the raw value stays 104.
    // GetValue prefers the edited list, which is why it answers 55.25 after loading.
    trace.CreateEditedCopy()->SetValue(4, 55.25);
    CProbeResult back(0);
    ASSERT_TRUE(model_b::FromBytes(model_b::ToBytes(trace), back));
    ASSERT_TRUE(back.HasEditedMeasurements());
    EXPECT_EQ(back.GetValue(4), 55.25);
    EXPECT_EQ(back.GetRawMeasurements()->GetValue(4), 104.0);
    CMilliseconds t;
    // Sample 19 lies in the second segment, so its time is right only if both segments came back:
    // 10000 + 9 * 500.
    ASSERT_TRUE(back.GetSampleTime(19, t));
    EXPECT_EQ(t.GetMilliseconds(), 14500);
}

TEST(ProbeResultStorage, DamagedRecordsAreRefused)
{
    // Cut short anywhere: an archive error, never a crash.
    const Bytes whole = TraceRecord(3);
    // The cuts fall at several depths of the record; the last one lacks a single byte, so the
    // final probe flags can't be read in full.
    for (std::size_t cut : {std::size_t{20}, std::size_t{40}, std::size_t{70}, whole.size() - 1}) {
        Bytes shorter(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        CProbeResult back(0);
        EXPECT_FALSE(model_b::FromBytes(shorter, back)) << cut;
    }
    // A count far beyond the stream ends in an archive error, not in an
    // allocation of that size.
    ArchiveBytes huge;
    huge.Class("CProbe", 2).I32(0).I32(0).I32(0).I32(0xFFFF).Str("");
    // The count of raw values is -1, which is 4294967295 when read as unsigned, and one value
    // follows. The reader has to fail as the stream runs out and must not reserve memory from the
    // count beforehand.
    huge.Class("CProbeResult", 3).I32(1).I32(1).F64(0).F64(0).I32(-1).F64(1.0);
    CProbeResult back(0);
    EXPECT_FALSE(model_b::FromBytes(huge.bytes, back));
    // A schema this program does not know.
    ArchiveBytes future;
    future.Class("CProbe", 2).I32(0).I32(0).I32(0).I32(0xFFFF).Str("");
    future.Class("CProbeResult", 4).I32(1).I32(1);
    EXPECT_FALSE(model_b::FromBytes(future.bytes, back));
}

TEST(ProbeResultStorage, ClassIsCreatedByItsStoredName)
{
    // This is the function an archive calls after it has found the class by its stored name. It
    // returns a new object that the caller owns, hence the delete at the end.
    CObject* created = RUNTIME_CLASS(CProbeResult)->m_pfnCreateObject();
    ASSERT_NE(created, nullptr);
    auto* trace = dynamic_cast<CProbeResult*>(created);
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->GetProbeNumber(), 0);
    EXPECT_EQ(trace->GetSampleCount(), 0);
    // A new trace has an empty list of raw values, not a missing one, so a record can be read into
    // it directly.
    EXPECT_NE(trace->GetRawMeasurements(), nullptr);
    delete created;
}

TEST(ProbeResultStorage, TracesAsObjectsOfAnArchive)
{
    // Two traces written as objects: the second refers back to the classes
    // the first introduced, and both come back as traces.
    CProbeResult a = TenSamples();
    CProbeResult b = TwoSegments();
    CMemFile file;
    {
        // The archive buffers its output, so it has to be closed before the file is read, or the
        // last bytes might not be there yet.
        CArchive ar(&file, CArchive::store);
        // The casts pick the archive's operator for object pointers, which writes the class along
        // with the object, so the loader can create the right type.
        ar << static_cast<const CObject*>(&a) << static_cast<const CObject*>(&b);
        ar.Close();
    }
    // Writing leaves the file position at the end; loading must start from the beginning.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CObject* first = nullptr;
    CObject* second = nullptr;
    ar >> first >> second;
    // Loading creates new objects that belong to the caller. They are put into unique_ptrs before
    // the checks, since a failing ASSERT returns from the test at once and would otherwise leak
    // them.
    std::unique_ptr<CObject> keepFirst(first);
    std::unique_ptr<CObject> keepSecond(second);
    auto* ta = dynamic_cast<CProbeResult*>(first);
    auto* tb = dynamic_cast<CProbeResult*>(second);
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(ta->GetSampleCount(), 10);
    EXPECT_EQ(tb->GetSampleCount(), 20);
    // The second trace keeps both its segments, although their class was already introduced by the
    // first trace and is stored here as a reference.
    EXPECT_EQ(tb->GetSampleIntervalCount(), 2);
    EXPECT_EQ(tb->GetProbeNumber(), 2);
}

}  // namespace probe_result_core_test
