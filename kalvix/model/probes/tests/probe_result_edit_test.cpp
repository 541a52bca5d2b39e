// Editing a trace: appends, writes and removals, rounding, measurement
// correction and event marks; and the edits of its time base (crop, prepend,
// insert and move samples, re-spacing, alignment rounding).
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/tests/probe_result_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace probe_result_edit_test {

namespace {

using probe_result_fixture::Trace;
using probe_result_fixture::Timed;

// GetValue reads the edited copy when the trace has one and the raw measurements otherwise, so a
// comparison through this helper checks what a reader of the trace would see. Raw values have to
// be checked separately through GetRawMeasurements.
std::vector<double> Values(const CProbeResult& trace)
{
    std::vector<double> out;
    for (int i = 0; i < trace.GetSampleCount(); ++i)
        out.push_back(trace.GetValue(static_cast<unsigned>(i)));
    return out;
}

// Gives one entry per segment, not per sample: an evenly spaced trace yields a single start
// however many samples it holds, while a trace timed per sample yields one for each sample.
std::vector<long long> Starts(const CProbeResult& trace)
{
    std::vector<long long> out;
    for (int i = 0; i < trace.GetSampleIntervalCount(); ++i)
        out.push_back(trace.GetSampleIntervalSegment(i)->GetStartTime().GetMilliseconds());
    return out;
}

// Reads the same segments as Starts, so entry i of both lists belongs to segment i. The last
// interval has no following start to be compared with.
std::vector<long long> Intervals(const CProbeResult& trace)
{
    std::vector<long long> out;
    for (int i = 0; i < trace.GetSampleIntervalCount(); ++i)
        out.push_back(trace.GetSegmentInterval(i).GetMilliseconds());
    return out;
}

class Offset : public IMeasurementCorrection
{
public:
    mutable int calls = 0;
    mutable int probe = -1;
    void ApplyToProbe(int probeNumber, double* values, int count, int argument1, int) const override
    {
        ++calls;
        probe = probeNumber;
        for (int i = 0; i < count; ++i)
            values[i] += argument1;
    }
};

}  // namespace

TEST(ProbeResultEdit, AppendingATraceContinuesItsTimeBase)
{
    // With 61 samples one second apart, the last lies at 60000 ms, so an appended trace has to
    // start one interval later, at 61000 ms and sample index 61.
    std::vector<double> first(61, 20.0);
    CProbeResult trace = Trace(first);
    trace.SetProbeNumber(3);
    trace.CreateEditedCopy();
    CProbeResult other = Trace({30, 31});
    other.SetProbeNumber(4);
    // The probe numbers differ (3 and 4). With the last argument 1 that stops the append and gives
    // 0; with 0 the same trace is accepted.
    EXPECT_EQ(trace.AppendTrace(&other, 1), 0);
    ASSERT_EQ(trace.AppendTrace(&other, 0), 1);
    ASSERT_EQ(trace.GetSampleIntervalCount(), 2);
    const CSampleInterval* added = trace.GetSampleIntervalSegment(1);
    EXPECT_EQ(added->GetStartTime().GetMilliseconds(), 61000);
    EXPECT_EQ(added->GetFirstSampleIndex(), 61u);
    // The target had an edited copy before the append and has none after it, so edits must not be
    // expected to survive AppendTrace.
    EXPECT_EQ(trace.HasEditedMeasurements(), 0);
    EXPECT_EQ(trace.GetSampleCount(), 63);
    CMilliseconds t;
    ASSERT_TRUE(trace.GetSampleTime(62, t));
    EXPECT_EQ(t.GetMilliseconds(), 62000);

    // A trace with an interval of 0 cannot continue the time base and is refused, as are a null
    // trace and the trace itself.
    CProbeResult zero = Trace({1}, 0);
    EXPECT_EQ(trace.AppendTrace(&zero, 0), 0);
    EXPECT_EQ(trace.AppendTrace(nullptr, 0), 0);
    EXPECT_EQ(trace.AppendTrace(&trace, 0), 0);
}

TEST(ProbeResultEdit, AppendsFollowTheEditedCopy)
{
    CProbeResult trace = Trace({1, 2});
    trace.CreateEditedCopy();
    const double raw[] = {3, 4};
    const double edited[] = {30, 40};
    // Raw and edited values are passed side by side and each array goes to its own copy: index 3
    // becomes 4 in the raw data and 40 in the edited data.
    trace.AppendValues(raw, edited, 2, 1);
    EXPECT_EQ(Values(trace), (std::vector<double>{1, 2, 30, 40}));
    EXPECT_EQ(trace.GetRawMeasurements()->GetValue(3), 4.0);
    ASSERT_EQ(trace.GetRunCount(), 1);
    // This append reaches only the raw data, so the two copies now differ in length, 5 against 4.
    // Code that indexes both must not assume equal counts.
    trace.AppendRawValues(raw, 1, 1);
    EXPECT_EQ(trace.GetRawMeasurements()->GetCount(), 5);
    EXPECT_EQ(trace.GetEditedMeasurements()->GetCount(), 4);
    // The run list still describes the edited copy.
    int first = 0, length = 0;
    ASSERT_EQ(trace.GetRunCount(), 1);
    trace.GetRunBounds(0, first, length);
    EXPECT_EQ(length, 4);
    // Writing kSampleNoReading at index 3 leaves the run at its length of 4.
    trace.SetSampleValue(3, kSampleNoReading, 1);
    trace.GetRunBounds(0, first, length);
    EXPECT_EQ(length, 4);

    CProbeResult segmented = Trace({1, 2});
    const double more[] = {5, 6, 7};
    // The new segment has its own spacing and start. Index 4 is its third sample, so its time is
    // 60000 + 2 * 250 = 60500 ms.
    segmented.AppendSegment(more, CMilliseconds(250), CMilliseconds(60000), 3);
    ASSERT_EQ(segmented.GetSampleIntervalCount(), 2);
    EXPECT_EQ(segmented.GetSampleIntervalSegment(1)->GetFirstSampleIndex(), 2u);
    CMilliseconds t;
    segmented.GetSampleTime(4, t);
    EXPECT_EQ(t.GetMilliseconds(), 60500);
}

TEST(ProbeResultEdit, WritesClearsAndRemovals)
{
    CProbeResult trace = Trace({1, 2, 3, 4});
    trace.CreateEditedCopy();
    // One call writes both copies, 20 to the raw value and 200 to the edited one.
    trace.SetSampleValues(1, 20, 200, 1);
    EXPECT_EQ(trace.GetRawMeasurements()->GetValue(1), 20.0);
    EXPECT_EQ(trace.GetValue(1), 200.0);
    trace.SetSampleValues(9, 5, 5, 1);  // past the end: ignored
    EXPECT_EQ(trace.GetSampleCount(), 4);

    // The time must hit a sample exactly: 1500 ms lies between two samples and clears nothing,
    // while 2000 ms is index 2. Index 4 below is one past the last sample and is refused.
    EXPECT_EQ(trace.ClearSampleAtTime(CMilliseconds(1500)), 0);
    EXPECT_EQ(trace.ClearSampleAtTime(CMilliseconds(2000)), 1);
    EXPECT_EQ(trace.IsRawSampleSet(2), 0);
    EXPECT_EQ(trace.ClearRawSample(4), 0);

    // The argument is the first index to go, so samples 0 to 2 stay. Both copies are cut, which
    // keeps them the same length.
    trace.TruncateAt(3);
    EXPECT_EQ(trace.GetRawMeasurements()->GetCount(), 3);
    EXPECT_EQ(trace.GetEditedMeasurements()->GetCount(), 3);
    EXPECT_EQ(trace.GetSampleIntervalCount(), 1);

    CProbeResult timed = Timed({1, 2, 3}, {0, 1000, 3000});
    // Removing the sample at 1000 ms takes its segment along and widens the interval before it to
    // 3000 ms, so that it still reaches the next start. The other samples keep their times.
    timed.RemoveRawSample(1, 1);
    EXPECT_EQ(Values(timed), (std::vector<double>{1, 3}));
    EXPECT_EQ(Starts(timed), (std::vector<long long>{0, 3000}));
    EXPECT_EQ(Intervals(timed), (std::vector<long long>{3000, 1000}));

    CProbeResult hot = Timed({10, 300, 20, 310, 30}, {0, 1000, 2000, 3000, 4000});
    // The result tells whether anything was removed and is not a count: two samples go, yet it is
    // 1. A second call finds nothing and gives 0.
    EXPECT_EQ(hot.RemoveSamplesAbove(250), 1);
    EXPECT_EQ(Values(hot), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(hot.RemoveSamplesAbove(250), 0);

    CProbeResult span = Timed({10, 60, 70, 80, 50, 90}, {0, 1000, 2000, 3000, 4000, 5000});
    // Here the result is a count. The span starts at the first value above 50 and ends before the
    // sample that is back at 50, so 60, 70 and 80 go, while the later 90 stays although it is
    // above the level.
    EXPECT_EQ(span.RemoveSpanAboveBeforeLevel(50), 3);
    EXPECT_EQ(Values(span), (std::vector<double>{10, 50, 90}));
}

TEST(ProbeResultEdit, OffsetsScalingAndEnds)
{
    CProbeResult trace = Trace({kSampleNoReading, 10, 20, kSampleNoReading});
    trace.CreateEditedCopy();
    // The last argument selects the copy: 0 scales the raw values, 1 the edited ones. The
    // kSampleNoReading marker is not multiplied, or it would no longer be recognised as one.
    trace.ScaleValues(2.0, 0);
    EXPECT_EQ(trace.GetRawMeasurements()->GetValue(1), 20.0);
    EXPECT_EQ(trace.GetRawMeasurements()->GetValue(0), kSampleNoReading);
    EXPECT_EQ(trace.GetEditedMeasurements()->GetValue(1), 10.0);
    trace.ScaleValues(0.5, 1);
    EXPECT_EQ(trace.GetEditedMeasurements()->GetValue(2), 10.0);

    CProbeResult limited = Trace({10, 48, 52});
    // A value is shifted only if the result stays within the limit; otherwise it keeps its old
    // value and is not clamped. 48 + 5 = 53 passes, 52 + 5 = 57 would exceed 55, so 52 stays.
    limited.AddOffsetWithinLimit(5, 55);
    EXPECT_EQ(Values(limited), (std::vector<double>{15, 53, 52}));
    // With a negative offset the limit is a lower bound, and reaching it exactly is allowed: 53 -
    // 10 = 43 is written, while 15 and 52 would fall to 5 and 42 and stay.
    limited.AddOffsetWithinLimit(-10, 43);
    EXPECT_EQ(Values(limited), (std::vector<double>{15, 43, 52}));

    CProbeResult ends = Trace({kSampleNoReading, 5, 6, kSampleNoValue});
    // Missing samples at either end take the nearest value inward, whether they are marked
    // kSampleNoReading or kSampleNoValue.
    ends.FillEnds();
    EXPECT_EQ(Values(ends), (std::vector<double>{5, 5, 6, 6}));
}

TEST(ProbeResultEdit, MeasurementCorrectionWorksOnTheEditedCopy)
{
    CProbeResult trace = Trace({10, 20});
    trace.SetProbeNumber(12);
    Offset correction;
    // No edited copy was made beforehand, yet the raw value stays 10 while the read value becomes
    // 13. The values go to the correction in one call, together with the trace's probe number.
    trace.ApplyMeasurementCorrection(&correction, 3, 0);
    EXPECT_EQ(correction.calls, 1);
    EXPECT_EQ(correction.probe, 12);
    EXPECT_EQ(Values(trace), (std::vector<double>{13, 23}));
    EXPECT_EQ(trace.GetRawMeasurements()->GetValue(0), 10.0);
    trace.ApplyMeasurementCorrection(nullptr, 3, 0);
    EXPECT_EQ(trace.GetValue(0), 13.0);
}

TEST(ProbeResultEdit, RoundingRules)
{
    // With celsius 0 the rounding happens in Fahrenheit and the result is converted back: 37 °C is
    // 98.6 °F, which rounds to 99 °F, or about 37.22 °C. A difference is converted without the
    // offset of 32, so 10 becomes 18 and needs no rounding. With one decimal, the tie 2.25 goes to
    // the even digit, 2.2.
    struct Case
    {
        int celsius, halfToEven, difference, decimals;
        double in, out;
    } cases[] = {
        {1, 1, 0, 0, 2.5, 2.0},     {1, 1, 0, 0, 3.5, 4.0},  {1, 1, 0, 0, -2.5, -2.0},
        {1, 1, 0, 0, 2.46, 3.0},    {1, 1, 0, 0, 2.44, 2.0}, {1, 0, 0, 0, 2.46, 2.5},
        {1, 1, 0, 1, 2.25, 2.2},    {1, 1, 0, 0, 7.0, 7.0},  {0, 1, 0, 0, 100.0, 100.0},
        {0, 1, 0, 0, 37.0, (99.0 - 32.0) * 5.0 / 9.0},       {0, 1, 1, 0, 10.0, 10.0},
    };
    for (const Case& c : cases) {
        double v = c.in;
        RoundValues(c.celsius, &v, 1, 1, c.halfToEven, c.difference, c.decimals);
        EXPECT_NEAR(v, c.out, 1e-9) << c.in << " celsius " << c.celsius;
    }
    // 9e20 is far beyond the range of a 64-bit integer, about 9.22e18, so it must not go through
    // an integer conversion on its way to a rounded value.
    double markers[] = {kSampleNoReading, 9e20};
    RoundValues(1, markers, 2, 1, 1, 0, 0);
    EXPECT_EQ(markers[0], kSampleNoReading);
    RoundValues(1, markers, 2, 0, 1, 0, 0);  // too large to round: left alone
    EXPECT_EQ(markers[1], 9e20);

    CProbeResult trace = Trace({20.4, kSampleNoReading, 20.6});
    // Rounding the edited values leaves the raw 20.4 as measured. The raw data changes only in the
    // last call below, where the second argument of RoundRawValues is 1.
    trace.RoundEditedValues(1);
    EXPECT_EQ(Values(trace), (std::vector<double>{20, kSampleNoReading, 21}));
    EXPECT_EQ(trace.GetRawMeasurements()->GetValue(0), 20.4);
    trace.RoundRawValues(1, 0);
    EXPECT_EQ(trace.GetRawMeasurements()->GetValue(2), 20.6);
    trace.RoundRawValues(1, 1);
    EXPECT_EQ(trace.GetRawMeasurements()->GetValue(2), 21.0);
}

TEST(ProbeResultEdit, EventMarks)
{
    std::vector<double> v(30, 25.0);
    CProbeResult trace = Trace(v);
    trace.SetEventMarks(10, 20);
    // The span counts the samples strictly between the marks: 11 to 19 are 9 samples.
    EXPECT_EQ(trace.GetEventMarkSpan(), 9);
    int first = 0, second = 0;
    // With the third argument 0 the result is the first and last sample inside the marks, 11 and
    // 19; with 1 it is the marks themselves. FindFirstEventMark below makes the same distinction.
    ASSERT_TRUE(trace.FindEventMarkPair(first, second, 0, 0));
    EXPECT_EQ(first, 11);
    EXPECT_EQ(second, 19);
    ASSERT_TRUE(trace.FindEventMarkPair(first, second, 1, 0.05));  // 500 / 50 = 10 apart at least
    EXPECT_EQ(second, 20);
    // A smaller factor asks for a larger distance: at an interval of 1000 ms, 500 / 40 is 12.5,
    // cut to 12, and the marks are only 10 apart.
    EXPECT_FALSE(trace.FindEventMarkPair(first, second, 1, 0.04));  // 12 apart: none
    // A factor that would allow a distance of 0 still keeps the two apart.
    ASSERT_TRUE(trace.FindEventMarkPair(first, second, 1, 100.0));
    EXPECT_EQ(second, 20);
    int index = 0;
    ASSERT_TRUE(trace.FindFirstEventMark(index, 0));
    EXPECT_EQ(index, 11);
    ASSERT_TRUE(trace.FindFirstEventMark(index, 1));
    EXPECT_EQ(index, 10);

    // The time names the first sample behind the first mark, index 5, so the mark itself lands at
    // 4. The second follows at the old distance of 10, at 14, and the place left at index 10 reads
    // 25 again.
    trace.MoveEventMarks(CMilliseconds(5000));
    EXPECT_EQ(trace.GetValue(4), kSampleEventMark);
    EXPECT_EQ(trace.GetValue(14), kSampleEventMark);
    EXPECT_EQ(trace.GetValue(10), 25.0);
    EXPECT_EQ(trace.GetEventMarkSpan(), 9);

    CProbeResult replaced = Trace({5, kSampleEventMark, kSampleEventMark, 8});
    // Marks take the value before them, so both become 5 and not 8. A mark at the start has
    // nothing before it and takes the next value; a trace of marks alone falls back to 23.
    replaced.ReplaceEventMarks();
    EXPECT_EQ(Values(replaced), (std::vector<double>{5, 5, 5, 8}));
    CProbeResult lead = Trace({kSampleEventMark, 8});
    lead.ReplaceEventMarks();
    EXPECT_EQ(lead.GetValue(0), 8.0);
    CProbeResult alone = Trace({kSampleEventMark});
    alone.ReplaceEventMarks();
    EXPECT_EQ(alone.GetValue(0), 23.0);

    // Without a positive interval the marks are not placed by time.
    CProbeResult zero = Trace({1, 2, 3}, 0);
    zero.SetEventMarksAtTimes(CMilliseconds(0), CMilliseconds(1000));
    EXPECT_EQ(Values(zero), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(zero.FindEventMarkPair(first, second, 1, 2.0));
}

TEST(ProbeResultTimeBase, CropRebasesTheTime)
{
    std::vector<double> v;
    for (int i = 0; i < 10; ++i)
        v.push_back(i);
    CProbeResult trace = Trace(v);
    // The segment is changed in a local copy and written back with SetSegment. The start of 5000
    // ms shows that Crop really resets the time to 0 instead of keeping an old offset.
    CSampleInterval s = *trace.GetSampleIntervalSegment(0);
    s.SetStartTime(CMilliseconds(5000));
    trace.SetSegment(0, s);
    // Both bounds are inclusive, so 3 to 6 keeps four samples. Afterwards the valid indexes are 0
    // to 3, which is why a last index of 4 fails below, as does a reversed range.
    ASSERT_TRUE(trace.Crop(3, 6));
    EXPECT_EQ(Values(trace), (std::vector<double>{3, 4, 5, 6}));
    ASSERT_EQ(trace.GetSampleIntervalCount(), 1);
    EXPECT_EQ(trace.GetSampleIntervalSegment(0)->GetFirstSampleIndex(), 0u);
    EXPECT_EQ(trace.GetSampleIntervalSegment(0)->GetStartTime().GetMilliseconds(), 0);
    EXPECT_FALSE(trace.Crop(2, 1));
    EXPECT_FALSE(trace.Crop(0, 4));

    // Two segments: the kept part of the first starts at 0, the second
    // moves with it; a segment behind the kept samples goes.
    CProbeResult two = Trace(v);
    const CSampleInterval mid(CMilliseconds(500), 5u, CMilliseconds(5000));
    const CSampleInterval late(CMilliseconds(500), 8u, CMilliseconds(6500));
    two.AddSampleInterval(&mid);
    two.AddSampleInterval(&late);
    // Two samples of 1000 ms are cut from the front, so the middle segment moves from 5000 to 3000
    // ms. Its samples 5, 6 and 7 then lie at 3000, 3500 and 4000 ms, and the end time is that of
    // the last sample, without a further interval.
    ASSERT_TRUE(two.Crop(2, 7));
    EXPECT_EQ(Starts(two), (std::vector<long long>{0, 3000}));
    CMilliseconds end;
    ASSERT_TRUE(two.GetEndTime(end));
    EXPECT_EQ(end.GetMilliseconds(), 4000);
    CMilliseconds spanStart, spanEnd;
    ASSERT_TRUE(two.GetTimeSpan(spanStart, spanEnd, 0, 0));
    EXPECT_EQ(spanEnd.GetMilliseconds(), 4000);
}

TEST(ProbeResultTimeBase, Prepending)
{
    CProbeResult one = Trace({3, 4, 5});
    const double front[] = {1, 2};
    // An evenly spaced trace stays one segment starting at 0, so the old samples move back by two
    // intervals.
    one.PrependValues(front, nullptr, 2, 1);
    EXPECT_EQ(Values(one), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Starts(one), (std::vector<long long>{0}));

    CProbeResult timed = Timed({3, 4}, {0, 1000});
    // In a trace timed per sample, each new sample needs its own segment, and the old starts move
    // back by 2000 ms.
    timed.PrependValues(front, nullptr, 2, 1);
    EXPECT_EQ(Values(timed), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(Starts(timed), (std::vector<long long>{0, 1000, 2000, 3000}));
    EXPECT_EQ(timed.IsTimedPerSample(), 1);

    CProbeResult shifted = Trace({3, 4});
    // A distance other than the trace's interval cannot share its segment. The new sample gets one
    // at 0, the old segment starts at 500 ms, and index 2 lies at 500 + 1000 = 1500 ms.
    shifted.PrependSample(1, CMilliseconds(500), 1);
    EXPECT_EQ(Values(shifted), (std::vector<double>{1, 3, 4}));
    EXPECT_EQ(Starts(shifted), (std::vector<long long>{0, 500}));
    CMilliseconds t;
    shifted.GetSampleTime(2, t);
    EXPECT_EQ(t.GetMilliseconds(), 1500);
}

TEST(ProbeResultTimeBase, InsertingAndMovingSamples)
{
    CProbeResult inserted = Timed({10, 20, 30}, {0, 1000, 2000});
    // The gap from 1000 to 2000 ms is split, so the interval before the new sample shrinks to 500
    // ms. A time that already has a sample, as in the next call, overwrites it instead; a time
    // past the end appends and widens the last gap.
    inserted.InsertSampleAtTime(CMilliseconds(1500), 25);
    EXPECT_EQ(Values(inserted), (std::vector<double>{10, 20, 25, 30}));
    EXPECT_EQ(Starts(inserted), (std::vector<long long>{0, 1000, 1500, 2000}));
    EXPECT_EQ(Intervals(inserted)[1], 500);
    inserted.InsertSampleAtTime(CMilliseconds(1000), 21);
    EXPECT_EQ(inserted.GetValue(1), 21.0);
    inserted.InsertSampleAtTime(CMilliseconds(4000), 40);
    EXPECT_EQ(Starts(inserted).back(), 4000);
    EXPECT_EQ(Intervals(inserted)[3], 2000);
    EXPECT_EQ(inserted.IsTimedPerSample(), 1);

    CProbeResult moved = Timed({10, 20, 30}, {0, 1000, 2000});
    // Later samples move by the same amount: the shift of 1500 ms takes the third from 2000 to
    // 3500 ms, and only the interval before the moved sample changes.
    ASSERT_TRUE(moved.MoveSampleTime(1, CMilliseconds(2500), 0));
    EXPECT_EQ(Starts(moved), (std::vector<long long>{0, 2500, 3500}));
    EXPECT_EQ(Intervals(moved)[0], 2500);
    EXPECT_EQ(Intervals(moved)[1], 1000);
    CProbeResult following = Timed({10, 20, 30}, {0, 1000, 2000});
    ASSERT_TRUE(following.MoveSampleTime(1, CMilliseconds(1500), 1));
    EXPECT_EQ(Starts(following), (std::vector<long long>{0, 1500, 2500}));
    EXPECT_FALSE(following.MoveSampleTime(3, CMilliseconds(1500), 1));
    // A start equal to that of the sample before it is refused, so starts stay strictly
    // increasing.
    EXPECT_FALSE(following.MoveSampleTime(1, CMilliseconds(0), 1));

    CProbeResult reinterpolated = Timed({10, 20, 30}, {0, 1000, 2000});
    // Unlike MoveSampleTime, this leaves the later samples where they are. With the last argument
    // 1 the value is read from the trace at the new time: halfway between 10 at 0 ms and 20 at
    // 1000 ms is 15.
    ASSERT_TRUE(reinterpolated.MoveSample(1, CMilliseconds(500), 1));
    EXPECT_NEAR(reinterpolated.GetValue(1), 15.0, 1e-9);
    EXPECT_EQ(Starts(reinterpolated), (std::vector<long long>{0, 500, 2000}));
    EXPECT_EQ(Intervals(reinterpolated)[0], 500);
    EXPECT_FALSE(reinterpolated.MoveSample(1, CMilliseconds(-1), 0));
    EXPECT_FALSE(reinterpolated.MoveSample(2, CMilliseconds(400), 0));  // before its predecessor

    CProbeResult overtaken = Timed({10, 20, 30, 40}, {0, 1000, 2000, 3000});
    // Moving to 2500 ms passes the sample at 2000 ms, which is removed to keep the starts in
    // order. The remaining gap to 3000 ms is 500 ms.
    overtaken.SetSampleAtTime(1, CMilliseconds(2500), 25);
    EXPECT_EQ(Values(overtaken), (std::vector<double>{10, 25, 40}));
    EXPECT_EQ(Starts(overtaken), (std::vector<long long>{0, 2500, 3000}));
    EXPECT_EQ(Intervals(overtaken)[1], 500);
}


// A sample written before an existing segment with its own time: the samples
// it overtakes, later or earlier, go; an index past the end appends.
TEST(ProbeResultTimeBase, WritingASampleAtASegmentRemovesWhatItOvertakes)
{
    struct Case
    {
        int index;
        long long time;
        double value;
        std::vector<double> values;
        std::vector<long long> starts;
        std::vector<long long> intervals;
    };
    // In the first case the new sample overtakes those at 1000 and 2000 ms. In the second it goes
    // before the segment at 2000 ms but lies earlier than the one at 1000 ms, so that one goes. An
    // equal time, as in the third, replaces the sample.
    const Case cases[] = {
        {1, 2500, 25, {10, 25, 40}, {0, 2500, 3000}, {2500, 500, 1000}},
        {2, 500, 5, {10, 5, 30, 40}, {0, 500, 2000, 3000}, {500, 1500, 1000, 1000}},
        {1, 1000, 21, {10, 21, 30, 40}, {0, 1000, 2000, 3000}, {1000, 1000, 1000, 1000}},
        {9, 4000, 50, {10, 20, 30, 40, 50}, {0, 1000, 2000, 3000, 4000}, {1000, 1000, 1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CProbeResult trace = Timed({10, 20, 30, 40}, {0, 1000, 2000, 3000});
        trace.SetSampleAtSegment(c.index, CMilliseconds(c.time), c.value);
        EXPECT_EQ(Values(trace), c.values);
        EXPECT_EQ(Starts(trace), c.starts);
        EXPECT_EQ(Intervals(trace), c.intervals);
        EXPECT_EQ(trace.IsTimedPerSample(), 1);
    }

    CProbeResult trace = Timed({10, 20, 30}, {0, 1000, 2000});
    // The result is the index after the removals, not a count. It stays 1 here; further down the
    // sample at 1000 ms lies between 500 and 2000 ms and is removed, so index 2 becomes 1.
    EXPECT_EQ(trace.RemoveOvertakenSamples(1, CMilliseconds(1500), CMilliseconds(1000)), 1);  // none overtaken
    EXPECT_EQ(trace.RemoveOvertakenSamples(0, CMilliseconds(0), CMilliseconds(500)), 0);
    EXPECT_EQ(Values(trace), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(trace.RemoveOvertakenSamples(2, CMilliseconds(500), CMilliseconds(2000)), 1);
    EXPECT_EQ(Values(trace), (std::vector<double>{10, 30}));
    EXPECT_EQ(Trace({1, 2, 3}, 1000).RemoveOvertakenSamples(0, CMilliseconds(5000), CMilliseconds(0)), 0);
}
TEST(ProbeResultTimeBase, RespacingAndScaling)
{
    CProbeResult chained = Timed({1, 2, 3}, {0, 1000, 2000});
    // Chaining derives each start from the previous start and interval, so the longer first
    // interval moves both later samples: 0 + 1500 = 1500, then 1500 + 1000 = 2500.
    chained.AddToSegmentInterval(0, CMilliseconds(500));
    chained.ChainTimedSamples();
    EXPECT_EQ(Starts(chained), (std::vector<long long>{0, 1500, 2500}));

    CProbeResult scaled = Timed({1, 2, 3}, {0, 1000, 3000});
    // The argument is the new time of the last sample: 6000 / 3000 gives a factor of 2 for starts
    // and intervals alike. A single sample at 0 spans no time, so there is no factor and the call
    // fails.
    ASSERT_TRUE(scaled.ScaleTimeBase(CMilliseconds(6000)));
    EXPECT_EQ(Starts(scaled), (std::vector<long long>{0, 2000, 6000}));
    EXPECT_EQ(Intervals(scaled)[1], 4000);
    EXPECT_FALSE(Timed({1}, {0}).ScaleTimeBase(CMilliseconds(6000)));

    CProbeResult rebuilt = Trace({1, 2, 3});
    ASSERT_TRUE(rebuilt.SplitIntoPointSegments());
    EXPECT_EQ(Starts(rebuilt), (std::vector<long long>{0, 1000, 2000}));
    EXPECT_EQ(Intervals(rebuilt), (std::vector<long long>{1000, 1000, 1000}));
    EXPECT_EQ(rebuilt.IsTimedPerSample(), 1);
    CProbeResult nothing(0);
    EXPECT_FALSE(nothing.RebuildPerSampleSegments());
}

TEST(ProbeResultTimeBase, AlignmentOffsetRounding)
{
    // Offsets go to the nearest multiple of the step, with exact halves toward zero: 1500 gives
    // 1000 and 1501 gives 2000, and likewise for negative values. A step of 0 means the trace's
    // own interval, here 500 ms, so 240 gives 0 and 260 gives 500.
    struct Case
    {
        long long offset, step, rounded;
    } cases[] = {
        {1500, 1000, 1000}, {1501, 1000, 2000}, {-1501, 1000, -2000}, {-1500, 1000, -1000}, {240, 0, 0}, {260, 0, 500},
    };
    for (const Case& c : cases) {
        CProbeResult trace = Trace({1, 2}, 500);
        trace.SetAlignmentOffset(CMilliseconds(c.offset));
        EXPECT_NE(trace.ApplyAlignment(CMilliseconds(c.step)), 0);
        EXPECT_EQ(trace.GetAlignmentOffset().GetMilliseconds(), c.rounded) << c.offset << " by " << c.step;
    }
    // This trace was given no samples, so a step of 0 has no interval to fall back on; the call
    // gives 0 and the offset stays unrounded.
    CProbeResult none(0);
    none.SetAlignmentOffset(CMilliseconds(700));
    EXPECT_EQ(none.RoundAlignmentOffset(CMilliseconds(0)), 0);
    EXPECT_EQ(none.GetAlignmentOffset().GetMilliseconds(), 700);
}

}  // namespace probe_result_edit_test
