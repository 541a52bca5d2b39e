// Look-ups by index and by time search the segments by halving when they are
// in order. Each is checked here, on traces with gaps, a segment per sample,
// uneven intervals and segments out of order, against a plain walk over the
// segments from the first one.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/logger/sample_interval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace probe_result_segment_search_test {

namespace {

// One stretch of evenly spaced samples: the interval in ms, the index of its first sample, and
// that sample's time in ms before the trace's start time and alignment are applied.
struct Segment
{
    long long interval;
    unsigned first;
    long long start;
};

// Builds a trace whose segments are exactly those listed, in the order given, even when their
// times run backwards.
CProbeResult Make(const std::vector<double>& values, const std::vector<Segment>& segments, long long startTime = 0,
                  long long alignment = 0)
{
    CProbeResult trace(1);
    trace.SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
    // SetData is given an interval of its own, so the segments are cleared before the listed ones
    // are added; otherwise the trace could hold one more than the case describes.
    trace.RemoveAllSegments();
    for (const Segment& s : segments)
        trace.AddSampleInterval(CSampleInterval(CMilliseconds(s.interval), s.first, CMilliseconds(s.start)));
    trace.SetStartTime(CMilliseconds(startTime));
    trace.SetAlignmentOffset(CMilliseconds(alignment));
    return trace;
}

// Dereferences the segment without a check, so k has to lie between 0 and the segment count less
// one.
const CSampleInterval& Seg(const CProbeResult& t, int k)
{
    return *t.GetSampleIntervalSegment(k);
}

// ---- the plain walks --------------------------------------------------------

bool WalkSample(const CProbeResult& t, int index, long long& time, long long& interval)
{
    if (index < 0 || index >= t.GetSampleCount())
        return false;
    const int n = t.GetSampleIntervalCount();
    for (int k = 0; k < n; ++k) {
        // A segment owns the samples up to the first index of the next one, and the last segment
        // owns the rest. In the gaps case sample 6 falls to the segment that starts at sample 5
        // and 15000 ms, so its time is 15000 + (6 - 5) * 1000 = 16000.
        if (k == n - 1 || static_cast<long long>(Seg(t, k + 1).GetFirstSampleIndex()) > index) {
            interval = Seg(t, k).GetInterval().GetMilliseconds();
            time = Seg(t, k).GetStartTime().GetMilliseconds() +
                   (index - static_cast<long long>(Seg(t, k).GetFirstSampleIndex())) * interval;
            break;
        }
    }
    return true;
}

int WalkSegmentOfIndex(const CProbeResult& t, int index)
{
    // No segments gives 0, an index before the first segment gives -1, and an index past the last
    // sample still gives the last segment, since the sample count is not consulted.
    const int n = t.GetSampleIntervalCount();
    if (n == 0)
        return 0;
    // The first index is unsigned; widening it to a signed type keeps an index of -1 below it
    // instead of turning it into a huge number.
    if (index < static_cast<long long>(Seg(t, 0).GetFirstSampleIndex()))
        return -1;
    int found = 0;
    // There is no break on purpose of the rule: the last segment that begins at or before the
    // index wins.
    for (int k = 0; k < n; ++k)
        if (static_cast<long long>(Seg(t, k).GetFirstSampleIndex()) <= index)
            found = k;
    return found;
}

bool WalkInSegments(const CProbeResult& t, long long time, int relative, int align)
{
    // Both ends of a segment count as inside. The bounds come from the trace's own
    // GetSegmentBounds, so this checks which segments are searched and not how their bounds are
    // worked out.
    for (int k = 0; k < t.GetSampleIntervalCount(); ++k) {
        int first = 0;
        int last = 0;
        CMilliseconds start;
        CMilliseconds end;
        if (t.GetSegmentBounds(k, first, start, last, end, relative, align) && start.GetMilliseconds() <= time &&
            time <= end.GetMilliseconds())
            return true;
    }
    return false;
}

// Finds the sample lying exactly at a time. A time between two samples, in a gap or outside the
// trace gives false and leaves index alone.
bool WalkValueAtTime(const CProbeResult& t, long long time, int& index)
{
    const int n = t.GetSampleIntervalCount();
    if (n == 0)
        return false;
    int chosen = 0;
    for (int k = 1;; ++k) {
        // A segment with an interval of zero ends the list just as its real end does, and the
        // segment before it is taken.
        if (k >= n || Seg(t, k).GetInterval().GetMilliseconds() == 0) {
            chosen = k - 1;
            break;
        }
        // Only neighbours are compared, which matters for segments out of order. With starts 5000,
        // 1000 and 9000 no time is both at or after 5000 and before 1000, so the first segment
        // cannot be chosen, and 6000 goes to the second.
        if (Seg(t, k - 1).GetStartTime().GetMilliseconds() <= time && time < Seg(t, k).GetStartTime().GetMilliseconds()) {
            chosen = k - 1;
            break;
        }
    }
    const CSampleInterval& s = Seg(t, chosen);
    const long long iv = s.GetInterval().GetMilliseconds();
    // The fallback to the last segment also catches times before the first one, so the start is
    // checked again here. The test for zero protects the division below.
    if (time < s.GetStartTime().GetMilliseconds() || iv == 0)
        return false;
    const long long d = time - s.GetStartTime().GetMilliseconds();
    if (d % iv != 0)
        return false;
    const long long i = d / iv + s.GetFirstSampleIndex();
    if (i < 0 || i >= t.GetSampleCount())
        return false;
    // The step arithmetic can run into the next segment's samples. In the gaps case 5000 ms works
    // out as sample 5, but that sample belongs to the next segment and lies at 15000 ms.
    if (chosen + 1 < n && i >= static_cast<long long>(Seg(t, chosen + 1).GetFirstSampleIndex()))
        return false;
    index = static_cast<int>(i);
    return true;
}

// Finds the sample closest to a time, with its own time and whether it was hit exactly. Times are
// those of the segments, without start time or alignment.
bool WalkNearest(const CProbeResult& t, long long time, int& index, long long& sampleTime, int& exact)
{
    const int n = t.GetSampleIntervalCount();
    const int count = t.GetSampleCount();
    if (count == 0 || n == 0)
        return false;
    // Before the first segment the answer is sample 0 and not exact, however far away the time is.
    if (time < Seg(t, 0).GetStartTime().GetMilliseconds()) {
        index = 0;
        sampleTime = Seg(t, 0).GetStartTime().GetMilliseconds();
        exact = 0;
        return true;
    }
    // The last segment stands unless a pair of neighbouring starts encloses the time, so it also
    // takes the times after the end.
    int k = n - 1;
    for (int j = 0; j + 1 < n; ++j) {
        if (Seg(t, j).GetStartTime().GetMilliseconds() <= time && time < Seg(t, j + 1).GetStartTime().GetMilliseconds()) {
            k = j;
            break;
        }
    }
    const long long iv = Seg(t, k).GetInterval().GetMilliseconds();
    if (iv <= 0)
        return false;
    int f = 0;
    int l = 0;
    CMilliseconds s;
    CMilliseconds e;
    if (!t.GetSegmentBounds(k, f, s, l, e, 0, 0))
        return false;
    long long i = 0;
    // Past the segment's end the choice is between its last sample and the one after it, if there
    // is one. Past the final sample the last one stays the answer.
    if (time > e.GetMilliseconds()) {
        exact = 0;
        i = l;
        sampleTime = e.GetMilliseconds();
        if (l + 1 < count) {
            long long next = 0;
            long long interval = 0;
            WalkSample(t, l + 1, next, interval);
            // An equal distance goes to the later sample. With an end at 4000 and the next sample
            // at 15000, the time 9500 is 5500 from both and takes the next.
            if (!(time - e.GetMilliseconds() < next - time)) {
                i = l + 1;
                sampleTime = next;
            }
        }
    } else {
        const long long d = time - s.GetMilliseconds();
        // Rounds to the nearer step, with halves going up: for an interval of 500 and d = 750, one
        // whole step and a rest of 250 make 2 steps.
        i = f + d / iv + (d % iv >= iv / 2 ? 1 : 0);
        if (i < 0 || i >= count)
            return false;
        sampleTime = s.GetMilliseconds() + (i - f) * iv;
        exact = d % iv == 0 ? 1 : 0;
    }
    if (i < 0 || i >= count)
        return false;
    index = static_cast<int>(i);
    return true;
}

// Time of the first sample of a run of readings, worked out from the segment that holds it. The
// trace needs at least one segment. In the gaps case the run from sample 7 starts at 15000 + 2 *
// 1000 = 17000 ms.
long long WalkRunStart(const CProbeResult& t, int first)
{
    const int n = t.GetSampleIntervalCount();
    int k = n - 1;
    for (int j = 0; j + 1 < n; ++j) {
        if (static_cast<long long>(Seg(t, j).GetFirstSampleIndex()) <= first &&
            static_cast<long long>(Seg(t, j + 1).GetFirstSampleIndex()) > first) {
            k = j;
            break;
        }
    }
    return Seg(t, k).GetStartTime().GetMilliseconds() +
           (first - static_cast<long long>(Seg(t, k).GetFirstSampleIndex())) * Seg(t, k).GetInterval().GetMilliseconds();
}

// ---- the cases ------------------------------------------------------------------

constexpr double kGap = kSampleNoReading;

// Segment times are given before the shift; startTime and alignment move the whole trace and
// default to none.
struct Case
{
    std::string name;
    std::vector<double> values;
    std::vector<Segment> segments;
    long long startTime = 0;
    long long alignment = 0;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // Gaps in the readings and in time: three segments, the second starting
    // 10 s after the first ends.
    cases.push_back({"gaps", {1, 2, kGap, 4, 5, kGap, kGap, 8, 9, 10, 11, kGap},
                     {{1000, 0, 0}, {1000, 5, 15000}, {500, 9, 40000}}, 2000, 500});
    // Every sample its own segment at uneven times.
    {
        Case c{"a segment per sample", {}, {}, 1000, 0};
        long long t = 0;
        for (unsigned i = 0; i < 40; ++i) {
            // The interval runs through 300, 470, 640, 810 and 980 ms, and each segment starts one
            // interval after the previous one: 0, 300, 770, 1410 and so on. Every seventh sample,
            // from sample 3, has no reading.
            const long long step = 300 + 170 * (i % 5);
            c.values.push_back(i % 7 == 3 ? kGap : 10.0 + i);
            c.segments.push_back({step, i, t});
            t += step;
        }
        cases.push_back(c);
    }
    // Uneven intervals: segments that end exactly where the next starts, or
    // short of it.
    cases.push_back({"uneven intervals", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                     {{250, 0, 0}, {1000, 4, 1000}, {3000, 7, 5000}, {100, 10, 20000}}, 0, 250});
    // A list out of order (a later segment starting earlier) is walked as it
    // always was.
    cases.push_back({"out of order", {1, 2, 3, 4, 5, 6, 7, 8},
                     {{1000, 0, 5000}, {1000, 3, 1000}, {500, 5, 9000}}, 0, 0});
    // One segment.
    cases.push_back({"one segment", {1, 2, kGap, 4, 5, 6}, {{2000, 0, 3000}}, 1000, 0});
    // One segment a second apart, read a sample a step: samples without a
    // reading at the start, in runs inside and at the end; the samples on
    // the steps, and (shifted by 300 ms) between them.
    {
        Case c{"one segment, a second apart", {}, {{1000, 0, 0}}, 1000, 0};
        for (int i = 0; i < 24; ++i)
            c.values.push_back(i == 0 || i == 7 || i == 8 || i == 15 || i == 23 ? kGap : 20.0 + i * (i % 3));
        cases.push_back(c);
        // The case has already been copied into the list, so the same object can be renamed and
        // shifted for the second entry.
        c.name = "one segment, a second apart, shifted";
        c.alignment = 300;
        cases.push_back(c);
    }
    return cases;
}

TEST(ProbeResultSegmentSearch, MatchesTheWalkOverTheSegments)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const CProbeResult t = Make(c.values, c.segments, c.startTime, c.alignment);
        // Confirms that the trace holds the listed segments and no others before the walks rely on
        // them.
        ASSERT_EQ(t.GetSampleIntervalCount(), static_cast<int>(c.segments.size()));
        const int count = t.GetSampleCount();

        // Runs one index past each end, so that the refusals are compared as well as the results.
        for (int i = -1; i <= count; ++i) {
            SCOPED_TRACE("index " + std::to_string(i));
            double value = 0.0;
            CMilliseconds time;
            CMilliseconds interval;
            long long walkTime = 0;
            long long walkInterval = 0;
            const bool walked = WalkSample(t, i, walkTime, walkInterval);
            ASSERT_EQ(t.GetSample(i, value, time, interval) != 0, walked);
            if (walked) {
                EXPECT_EQ(time.GetMilliseconds(), walkTime);
                EXPECT_EQ(interval.GetMilliseconds(), walkInterval);
            }
            EXPECT_EQ(t.FindSegmentOfIndex(i), WalkSegmentOfIndex(t, i));
        }

        for (int r = 0; r < t.GetRunCount(); ++r) {
            double* values = nullptr;
            CMilliseconds interval;
            CMilliseconds start;
            int first = 0;
            int length = 0;
            ASSERT_TRUE(t.GetRunBounds(r, first, length));
            // GetRun returns the length of the run, which has to agree with GetRunBounds before
            // the start time is compared.
            ASSERT_EQ(t.GetRun(r, values, interval, start), length);
            EXPECT_EQ(start.GetMilliseconds(), WalkRunStart(t, first)) << "run " << r;
        }

        CMilliseconds spanStart;
        CMilliseconds spanEnd;
        ASSERT_TRUE(t.GetTimeSpan(spanStart, spanEnd, 0, 0));
        // Steps of 50 ms from 3 s before the trace to 3 s after it reach times on samples, between
        // them, in the gaps and outside both ends.
        for (long long time = spanStart.GetMilliseconds() - 3000; time <= spanEnd.GetMilliseconds() + 3000; time += 50) {
            SCOPED_TRACE("time " + std::to_string(time));
            int index = -7;
            int walkIndex = -7;
            double value = 0.0;
            // Success or failure is compared for every time, the index only when a sample was
            // found, since it carries no meaning otherwise.
            const bool atTime = t.GetValueAtTime(CMilliseconds(time), value, index) != 0;
            ASSERT_EQ(atTime, WalkValueAtTime(t, time, walkIndex));
            if (atTime) {
                EXPECT_EQ(index, walkIndex);
            }

            CMilliseconds sampleTime;
            long long walkSampleTime = 0;
            int exact = -1;
            int walkExact = -1;
            const bool nearest = t.FindNearestSample(CMilliseconds(time), value, index, sampleTime, exact) != 0;
            // Both searches have to refuse the same times too; index, sample time and exactness
            // are compared only when both have found a sample.
            ASSERT_EQ(nearest, WalkNearest(t, time, walkIndex, walkSampleTime, walkExact));
            if (nearest) {
                EXPECT_EQ(index, walkIndex);
                EXPECT_EQ(sampleTime.GetMilliseconds(), walkSampleTime);
                EXPECT_EQ(exact, walkExact);
            }
            // The bounds of a segment depend on whether they are relative and aligned, so all four
            // combinations are compared for each time.
            for (int relative = 0; relative <= 1; ++relative) {
                for (int align = 0; align <= 1; ++align) {
                    EXPECT_EQ(t.IsTimeInSegments(CMilliseconds(time), relative, align) != 0,
                              WalkInSegments(t, time, relative, align))
                        << "relative " << relative << " align " << align;
                }
            }
        }
    }
}

// Changing a segment through the trace's own access makes the next look-up
// see the new order.
TEST(ProbeResultSegmentSearch, ChangedSegmentsAreSearchedAfresh)
{
    CProbeResult t = Make({1, 2, 3, 4, 5, 6}, {{1000, 0, 0}, {1000, 3, 10000}});
    double value = 0.0;
    CMilliseconds time;
    CMilliseconds interval;
    // This look-up comes before the change so that anything the trace remembers about the order of
    // its segments is in place. Sample 4 is the second of its segment: 10000 + 1000.
    ASSERT_TRUE(t.GetSample(4, value, time, interval));
    EXPECT_EQ(time.GetMilliseconds(), 11000);
    // The segment is changed through the pointer, not through a method of the trace. The next
    // look-up must give -5000 + 1000 = -4000.
    t.GetSampleIntervalSegment(1)->SetStartTime(CMilliseconds(-5000));   // now out of order
    ASSERT_TRUE(t.GetSample(4, value, time, interval));
    EXPECT_EQ(time.GetMilliseconds(), -4000);
}

// Reading values at evenly spaced times gives what one look-up per time
// gives, on every case above and around the edges of each trace.
TEST(ProbeResultSegmentSearch, ValuesAtStepsMatchOneLookUpPerTime)
{
    // Counts the stretches for which stored samples were handed out. Without this count the
    // comparison below would pass even if GetStoredValuesAtSteps returned null each time.
    int storedStretches = 0;
    for (const Case& c : Cases()) {
        for (const long long step : {50LL, 250LL, 1000LL, 2000LL, 3000LL}) {
            SCOPED_TRACE(c.name + " step " + std::to_string(step));
            const CProbeResult t = Make(c.values, c.segments, c.startTime, c.alignment);
            // A second, equal trace serves the single look-ups, so nothing that the stepped
            // reading may keep in the first can influence the expected values.
            const CProbeResult reference = Make(c.values, c.segments, c.startTime, c.alignment);
            const CMilliseconds first(-4000);
            // The 40 extra steps carry the times further on: a step of 50 ms gives 640 times up to
            // 27950 ms, a step of 3000 gives 50 times up to 143000 ms.
            const int count = 30000 / static_cast<int>(step) + 40;
            // The step times are relative, and adding start time and alignment turns them into the
            // times of the segments. In the gaps case this is 2000 + 500.
            const CMilliseconds offset(c.startTime + c.alignment);
            std::vector<double> values(static_cast<size_t>(count));
            t.LookupValuesAtSteps(first, CMilliseconds(step), count, offset, 1, 1, 0, values.data());
            for (int j = 0; j < count; ++j) {
                const CMilliseconds at(first.GetMilliseconds() + j * step);
                double expected = kSampleNoValue;
                double value = 0.0;
                int isSample = 0;
                int index = 0;
                // A value is expected only where the relative time lies inside a segment and the
                // shifted time finds a sample near it; everything else stays kSampleNoValue.
                if (reference.GetSampleCount() > 0 && reference.IsTimeInSegments(at, 1, 1) &&
                    reference.LookupValueNearTime(at + offset, value, isSample, index, 0, 0, 0))
                    expected = value;
                EXPECT_EQ(values[static_cast<size_t>(j)], expected) << "time " << at.GetMilliseconds();
            }
            // The stored samples, where the times fall on them one by one,
            // stand for the same values over every stretch of the steps.
            for (int from = 0; from < count; ++from) {
                // Short stretches and the whole remainder are tried from every starting step, so a
                // stretch that begins or ends beside the samples is covered too.
                for (const int length : {1, 2, 5, count - from}) {
                    if (length < 1 || from + length > count)
                        continue;
                    const CMilliseconds at(first.GetMilliseconds() + from * step);
                    const double* stored = t.GetStoredValuesAtSteps(at, CMilliseconds(step), length, offset, 1, 1);
                    // Null means that the stored samples cannot stand for these steps, which is an
                    // allowed answer and not a failure.
                    if (stored == nullptr)
                        continue;
                    ++storedStretches;
                    for (int k = 0; k < length; ++k) {
                        // Stored samples can hold markers such as kGap, while the values read at
                        // steps have kSampleNoValue in those places, so markers are mapped to it
                        // before the comparison.
                        const double v = stored[k] < kSampleNoReading ? stored[k] : kSampleNoValue;
                        EXPECT_EQ(v, values[static_cast<size_t>(from + k)]) << "time " << at.GetMilliseconds() + k * step;
                    }
                }
            }
        }
    }
    // The one-second cases read their samples straight.
    EXPECT_GT(storedStretches, 0);
}

}  // namespace

}  // namespace probe_result_segment_search_test
