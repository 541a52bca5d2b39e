// Reading a trace at times that need not fall on a sample: the value near a
// time with interpolation, segment windows, common intervals and copies of
// the values that calculations work on.
#include "kalvix/model/probes/probe_result.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/zoom.h"

#include <algorithm>

namespace {

// One end of the line that LookupValueNearTime draws between two samples. The present flag tells a
// point that was found from one that was not, since value and time hold defaults until a sample is
// copied in.
struct SPoint
{
    bool present = false;
    double value = 0.0;
    CMilliseconds time;
};

}  // namespace

// value = yA + (t - xA) (yB - yA) / (xB - xA), in seconds.
bool CProbeResult::InterpolateSamples(double firstValue, const CMilliseconds& firstTime, double secondValue,
                                      const CMilliseconds& secondTime, const CMilliseconds& time, double& value)
{
    double x = time.GetMillisecondsAsDouble() / 1000.0;
    // The kNotSetValue marker tells the solver which coordinate is the unknown. Here y is solved
    // from x; FindFirstTimeAtOrAbove marks x instead. With 10 at 1000 ms and 20 at 2000 ms, a time
    // of 1300 ms gives x = 1.3 and y = 13.
    double y = kNotSetValue;
    if (SolveLineThroughPoints(firstTime.GetMillisecondsAsDouble() / 1000.0, firstValue,
                               secondTime.GetMillisecondsAsDouble() / 1000.0, secondValue, &x, &y) != kMathOk)
        return false;
    if (!IsValidValue(y))
        return false;
    // Written only on success, so a caller's value survives a failed solve unchanged.
    value = y;
    return true;
}

// Finds the sample nearest to the time, then a sample with a reading on either side of it, and
// interpolates between the two that enclose the time. Returns 1 when value holds a reading or an
// interpolated result. On success index names the nearest sample, even when the value was
// interpolated, and isSample is 1 only when the value was taken from a sample unchanged.
int CProbeResult::LookupValueNearTime(const CMilliseconds& time, double& value, int& isSample, int& index,
                                      int allowExtrapolation, int bridgeGaps, int noteDataEnds) const
{
    // Outputs are preset, so the early returns below leave a defined "no value" result behind.
    value = kSampleNoValue;
    isSample = 0;
    index = 0;
    double v = 0.0;
    int i = 0;
    int exact = 0;
    CMilliseconds s;
    if (!FindNearestSample(time, v, i, s, exact))
        return 0;
    // A sample carries a reading only when it is below kSampleNoReading. Without bridgeGaps, a
    // nearest sample lacking one ends the lookup; the neighbours searched further down may still
    // lie beyond a gap.
    const int r = v < kSampleNoReading ? 1 : 0;
    if (!r && !bridgeGaps)
        return 0;
    // The two limits use different markers for "no limit": 0 for the last valid index and -1 for
    // the first.
    if ((m_nLastValidCache != 0 && i > m_nLastValidCache) || (m_nFirstValidCache != -1 && i < m_nFirstValidCache))
        return 0;
    const int n = GetSampleCount();
    // An exact hit needs no neighbours, and a single sample has none. A single sample without a
    // reading still fills value and isSample, but the return value is 0.
    if ((exact && r) || n == 1) {
        value = v;
        isSample = 1;
        index = i;
        return r;
    }
    const CMeasurements* m = GetMeasurements();
    const bool haveRuns = GetRunCount() >= 1;
    SPoint nearest;
    nearest.present = true;
    nearest.value = v;
    nearest.time = s;

    SPoint previous;
    // The first sample has nothing before it, so it serves as its own left point when it lies at
    // or before the time.
    if (i == 0) {
        if (r && s <= time)
            previous = nearest;
    } else if (haveRuns) {
        // Samples without a reading are stepped over, so the left point can be several samples
        // back and the line then spans the gap.
        for (int j = i - 1; j >= 0; --j) {
            if (m->GetValue(j) < kSampleNoReading) {
                CMilliseconds interval;
                if (!GetSample(j, previous.value, previous.time, interval))
                    return 0;
                previous.present = true;
                break;
            }
        }
    }
    SPoint next;
    if (i < n - 1) {
        if (haveRuns) {
            for (int j = i + 1; j < n; ++j) {
                if (m->GetValue(j) < kSampleNoReading) {
                    CMilliseconds interval;
                    if (!GetSample(j, next.value, next.time, interval))
                        return 0;
                    next.present = true;
                    break;
                }
            }
        }
    } else if (r && s > time) {
        next = nearest;
    }

    // No neighbour on either side leaves nothing to draw a line with, so the nearest sample's own
    // value is returned, with success depending on whether it has a reading.
    if (!previous.present && !next.present) {
        value = v;
        isSample = 1;
        index = i;
        return r;
    }
    // Having no left point at the first sample, or no right point at the last, means the time is
    // outside the samples. Only allowExtrapolation lets the outermost two points be extended to
    // reach it.
    if (((next.present && !previous.present && i == 0) || (previous.present && !next.present && i == n - 1)) &&
        !allowExtrapolation)
        return 0;

    SPoint a;
    SPoint b;
    // Nearest sample after the time: the line runs from the previous point to it. With samples at
    // 1000 and 2000 ms and a time of 1700 ms, the nearest is 2000, so a is the sample at 1000 and
    // b the one at 2000.
    if (previous.present && s > time) {
        a = previous;
        b = r ? nearest : next;
    } else if (next.present) {
        // Nearest sample at or before the time, or no previous point: the line runs from the
        // nearest to the next. A nearest sample without a reading is replaced by the previous
        // point.
        a = r ? nearest : previous;
        b = next;
    } else {
        // Nothing follows, so the line through the last two readings is carried on past the end.
        a = previous;
        if (r)
            b = nearest;
    }
    // The right point is missing or unusable. Asking to note data ends triggers
    // ComputeLastValidIndex only if no later reading was found.
    if (!b.present || !IsValidValue(b.value)) {
        if (noteDataEnds && !next.present)
            ComputeLastValidIndex(i);
        return 0;
    }
    if (!a.present || !IsValidValue(a.value)) {
        ComputeFirstValidIndex(0);
        return 0;
    }
    double result = 0.0;
    if (!InterpolateSamples(a.value, a.time, b.value, b.time, time, result))
        return 0;
    value = result;
    isSample = 0;
    index = i;
    return 1;
}

// Fills all count entries of values, with kSampleNoValue where a time gives no result. With one
// segment it tracks the sample position by addition and copies readings directly; other times go
// through LookupValueNearTime without bridging gaps.
void CProbeResult::LookupValuesAtSteps(const CMilliseconds& first, const CMilliseconds& step, int count,
                                       const CMilliseconds& offset, int relative, int align, int allowExtrapolation,
                                       double* values) const
{
    const CMeasurements* m = GetMeasurements();
    const int sampleCount = m ? m->GetCount() : 0;
    const long long stepMs = step.GetMilliseconds();
    // A single segment: its time range once, and the sample position of each
    // time carried from step to step.
    bool single = false;
    long long low = 0;
    long long high = -1;
    long long interval = 0;
    long long start = 0;
    long long firstIndex = 0;
    if (m_segments.size() == 1 && sampleCount > 0) {
        int f = 0;
        int l = 0;
        CMilliseconds s;
        CMilliseconds e;
        interval = m_segments[0].GetInterval().GetMilliseconds();
        single = interval > 0 && GetSegmentBounds(0, f, s, l, e, relative, align) != 0;
        low = s.GetMilliseconds();
        high = e.GetMilliseconds();
        start = m_segments[0].GetStartTime().GetMilliseconds();
        firstIndex = m_segments[0].GetFirstSampleIndex();
    }
    // One pointer to the first value serves all direct reads, which index it by absolute sample
    // number, not by position in the segment.
    const double* samples = single ? m->GetValuePointer(0) : nullptr;
    // The step is split into whole intervals and a rest, so no division is needed per time. For
    // interval 10 and step 25 this is 2 and 5.
    const long long stepQuotient = single ? stepMs / interval : 0;
    const long long stepRemainder = single ? stepMs % interval : 0;
    bool positioned = false;
    long long quotient = 0;
    long long remainder = 0;
    long long t = first.GetMilliseconds();
    for (int j = 0; j < count; ++j, t += stepMs) {
        if (positioned) {
            quotient += stepQuotient;
            remainder += stepRemainder;
            // One carry is enough, as both remainders are below the interval. From quotient 2,
            // remainder 5, another step of 25 gives 4 and 10, which becomes 5 and 0: sample 5 at
            // 50 ms.
            if (remainder >= interval) {
                remainder -= interval;
                ++quotient;
            }
        }
        values[j] = kSampleNoValue;
        if (single) {
            // The window test uses t without the offset, on the same scale as the bounds from
            // GetSegmentBounds. The offset is added only to locate the sample.
            if (t < low || t > high)
                continue;
            const long long d = t + offset.GetMilliseconds() - start;
            // Positioning waits for a non-negative distance because division truncates towards
            // zero, and needs a positive step so that later distances stay non-negative. Once set,
            // the position advances on each pass, including passes that end in continue.
            if (!positioned && d >= 0 && stepMs > 0) {
                quotient = d / interval;
                remainder = d % interval;
                positioned = true;
            }
            if (positioned && remainder == 0 && stepQuotient == 1 && stepRemainder == 0 &&
                (m_nFirstValidCache == -1 || firstIndex + quotient >= m_nFirstValidCache)) {
                // A step of one sample interval: the times that follow fall
                // on the samples that follow, up to the end of the segment,
                // of the values or of the valid ones. The readings are
                // copied up to the first sample without one, which is then
                // looked up like any other time.
                const long long i0 = firstIndex + quotient;
                // Number of times left up to and including high. With t = 50, high = 90 and a step
                // of 10 this is 5, for 50, 60, 70, 80 and 90. Later limits can bring it to zero or
                // below, and then nothing is copied.
                long long stretch = std::min<long long>(count - j, (high - t) / stepMs + 1);
                stretch = std::min(stretch, sampleCount - i0);
                if (m_nLastValidCache != 0)
                    stretch = std::min(stretch, m_nLastValidCache - i0 + 1);
                long long k = 0;
                for (; k < stretch; ++k) {
                    const double v = samples[i0 + k];
                    // The negated comparison also stops at a NaN, for which v < kSampleNoReading
                    // is false.
                    if (!(v < kSampleNoReading))
                        break;
                    values[j + k] = v;
                }
                if (k > 0) {
                    // The loop goes on after the copied samples, positioned
                    // on the last of them.
                    j += static_cast<int>(k - 1);
                    t += (k - 1) * stepMs;
                    quotient += k - 1;
                    continue;
                }
            }
            // Other step sizes can also land exactly on a sample. Taking its reading here gives
            // what an exact hit in the lookup would, without the search.
            if (positioned && remainder == 0) {
                const long long i = firstIndex + quotient;
                if (i < sampleCount) {
                    const double v = samples[i];
                    if (v < kSampleNoReading && (m_nLastValidCache == 0 || i <= m_nLastValidCache) &&
                        (m_nFirstValidCache == -1 || i >= m_nFirstValidCache)) {
                        values[j] = v;
                        continue;
                    }
                }
            }
        } else if (sampleCount <= 0 || !IsTimeInSegments(CMilliseconds(t), relative, align)) {
            continue;
        }
        double value = 0.0;
        int isSample = 0;
        int index = 0;
        if (LookupValueNearTime(CMilliseconds(t) + offset, value, isSample, index, allowExtrapolation, 0, 0))
            values[j] = value;
    }
}

// Returns a pointer straight into the stored measurements when count consecutive samples match the
// requested times one to one, and null otherwise. Nothing is copied, so the caller does not own
// the array. Samples without a reading are not checked for and can appear in it.
const double* CProbeResult::GetStoredValuesAtSteps(const CMilliseconds& first, const CMilliseconds& step, int count,
                                                   const CMilliseconds& offset, int relative, int align) const
{
    const CMeasurements* m = GetMeasurements();
    const long long sampleCount = m ? m->GetCount() : 0;
    if (m_segments.size() != 1 || sampleCount <= 0 || count <= 0)
        return nullptr;
    const long long interval = m_segments[0].GetInterval().GetMilliseconds();
    if (interval <= 0 || step.GetMilliseconds() != interval)
        return nullptr;
    int f = 0;
    int l = 0;
    CMilliseconds s;
    CMilliseconds e;
    if (GetSegmentBounds(0, f, s, l, e, relative, align) == 0)
        return nullptr;
    const long long t0 = first.GetMilliseconds();
    const long long tLast = t0 + (count - 1) * interval;
    // Both ends must lie in the segment window; with a constant step, everything between them then
    // does too.
    if (t0 < s.GetMilliseconds() || tLast > e.GetMilliseconds())
        return nullptr;
    const long long d = t0 + offset.GetMilliseconds() - m_segments[0].GetStartTime().GetMilliseconds();
    // The first time must fall on a sample. With a start of 100 and an interval of 10, time 130
    // gives d = 30 and the fourth sample of the segment, while 135 leaves a remainder and is
    // refused.
    if (d < 0 || d % interval != 0)
        return nullptr;
    const long long i0 = static_cast<long long>(m_segments[0].GetFirstSampleIndex()) + d / interval;
    const long long iLast = i0 + count - 1;
    if (iLast >= sampleCount || (m_nLastValidCache != 0 && iLast > m_nLastValidCache) ||
        (m_nFirstValidCache != -1 && i0 < m_nFirstValidCache))
        return nullptr;
    return m->GetValuePointer(static_cast<int>(i0));
}

// Returns the first time the trace reaches the level, interpolated between the sample before and
// the one that is at or above it. The index is that of the later sample and stays untouched when
// nothing is found.
int CProbeResult::FindFirstTimeAtOrAbove(double level, CMilliseconds& time, int& index) const
{
    if (!IsTimedPerSample())
        return 0;
    time = CMilliseconds(0);
    const int count = GetSampleCount();
    bool havePrevious = false;
    double previousValue = 0.0;
    CMilliseconds previousTime;
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        CMilliseconds t;
        CMilliseconds interval;
        if (!GetSample(i, v, t, interval))
            continue;
        // A sample without a reading never reaches the level.
        if (IsValidValue(v) && v >= level) {
            // With no earlier sample to draw a line from, the sample's own time is the answer.
            if (!havePrevious) {
                time = t;
                index = i;
                return 1;
            }
            // Here the time is the unknown. With 10 at 1000 ms, 20 at 2000 ms and level 15, x is
            // 1500; a fraction of a millisecond is cut off.
            double x = kNotSetValue;
            double y = level;
            if (SolveLineThroughPoints(previousTime.GetMillisecondsAsDouble(), previousValue,
                                       t.GetMillisecondsAsDouble(), v, &x, &y) == kMathOk &&
                IsValidValue(x)) {
                time = CMilliseconds(static_cast<long long>(x));
                index = i;
                return 1;
            }
        }
        havePrevious = true;
        previousValue = v;
        previousTime = t;
    }
    return 0;
}

// Returns 1 whenever GetValueAtTime reports no value, whatever the cause; value and index are
// discarded.
int CProbeResult::IsBetweenSamples(const CMilliseconds& time) const
{
    double value = 0.0;
    int index = 0;
    return GetValueAtTime(time, value, index) ? 0 : 1;
}

int CProbeResult::IsTimeInSegments(const CMilliseconds& time, int relative, int align) const
{
    if (m_segments.IsOrdered()) {
        // Only the last segment starting at or before the time can hold it,
        // or the one before when that ends where the next starts.
        CMilliseconds at = time;
        // Segment start times are compared on the absolute scale, so a relative time is shifted
        // before the search. GetSegmentBounds receives the same flags, which is why its bounds are
        // compared with the original time. The align flag matters to the shift only for relative
        // times.
        if (relative) {
            at += m_startTime;
            if (align)
                at += m_alignmentOffset;
        }
        const auto after = std::upper_bound(m_segments.begin(), m_segments.end(), at,
                                            [](const CMilliseconds& t, const CSampleInterval& s) { return t < s.GetStartTime(); });
        const int k = static_cast<int>(after - m_segments.begin()) - 1;
        // Two candidates are tried because both bounds are inclusive. A time before the first
        // start gives k = -1 and skips the loop.
        for (int j = k; j >= 0 && j >= k - 1; --j) {
            int first = 0;
            int last = 0;
            CMilliseconds start;
            CMilliseconds end;
            if (GetSegmentBounds(j, first, start, last, end, relative, align) && start <= time && time <= end)
                return 1;
        }
        return 0;
    }
    for (int k = 0; k < GetSampleIntervalCount(); ++k) {
        int first = 0;
        int last = 0;
        CMilliseconds start;
        CMilliseconds end;
        if (GetSegmentBounds(k, first, start, last, end, relative, align) && start <= time && time <= end)
            return 1;
    }
    return 0;
}

// Returns how many segments the window from t1 to t2 touches, starting at firstSegment. The start
// is inclusive and the end exclusive: with segments starting at 0, 100 and 200, a window of 100 to
// 200 gives segment 1 alone.
int CProbeResult::GetSegmentRangeForTimes(const CMilliseconds& t1, const CMilliseconds& t2, int& firstSegment) const
{
    int first = 0;
    int last = 0;
    if (m_segments.IsOrdered()) {
        const auto atOrBefore = [this](const CMilliseconds& t, bool inclusive) {
            const auto after =
                inclusive ? std::upper_bound(m_segments.begin(), m_segments.end(), t,
                                             [](const CMilliseconds& u, const CSampleInterval& s) { return u < s.GetStartTime(); })
                          : std::lower_bound(m_segments.begin(), m_segments.end(), t,
                                             [](const CSampleInterval& s, const CMilliseconds& u) { return s.GetStartTime() < u; });
            const int k = static_cast<int>(after - m_segments.begin()) - 1;
            // A time before the first start is clamped to segment 0.
            return k < 0 ? 0 : k;
        };
        first = atOrBefore(t1, true);
        last = atOrBefore(t2, false);
    } else {
        for (int k = 0; k < GetSampleIntervalCount(); ++k) {
            if (m_segments[static_cast<std::size_t>(k)].GetStartTime() <= t1)
                first = k;
            if (m_segments[static_cast<std::size_t>(k)].GetStartTime() < t2)
                last = k;
        }
    }
    firstSegment = first;
    const int count = last - first + 1;
    // A reversed window can put last before first; the count is then 0, though firstSegment has
    // already been written.
    return count > 0 ? count : 0;
}

// The greatest common divisor of the segment intervals, so that each positive one is a whole
// multiple of it: 20 and 50 ms give 10 ms.
int CProbeResult::GetCommonInterval(CMilliseconds& interval) const
{
    interval = CMilliseconds(0);
    if (m_segments.empty())
        return 0;
    long long result = m_segments[0].GetInterval().GetMilliseconds();
    if (result < 0)
        result = 0;
    for (std::size_t k = 1; k < m_segments.size(); ++k) {
        const CMilliseconds& iv = m_segments[k].GetInterval();
        if (iv.GetMilliseconds() > 0)
            result = CalcGreatestCommonDivisor(CMilliseconds(result), iv);
    }
    interval = CMilliseconds(result);
    return result > 0 ? 1 : 0;
}

int CProbeResult::GetCommonIntervalInWindow(const CMilliseconds& t1, const CMilliseconds& t2,
                                            CMilliseconds& interval) const
{
    interval = CMilliseconds(0);
    int first = 0;
    const int count = GetSegmentRangeForTimes(t1, t2, first);
    if (count == 0)
        return 0;
    const int n = GetSampleIntervalCount();
    int k = first;
    // Segments without a positive interval are passed over so that the divisor starts from a real
    // one. The check against n is needed because the range counts one segment even when the list
    // is empty.
    while (k < first + count && k < n && m_segments[static_cast<std::size_t>(k)].GetInterval().GetMilliseconds() <= 0)
        ++k;
    if (k >= first + count || k >= n)
        return 0;
    long long result = m_segments[static_cast<std::size_t>(k)].GetInterval().GetMilliseconds();
    for (int j = k + 1; j < k + count && j < n; ++j) {
        const CMilliseconds& iv = m_segments[static_cast<std::size_t>(j)].GetInterval();
        if (iv.GetMilliseconds() > 0)
            result = CalcGreatestCommonDivisor(CMilliseconds(result), iv);
    }
    interval = CMilliseconds(result);
    return result > 0 ? 1 : 0;
}

void CProbeResult::GetMinimumInterval(CMilliseconds& interval, const CZoom* zoom, int align) const
{
    // Remains the result when no segment contributes, for example when the zoom overlaps none; the
    // caller gets no separate signal for that.
    long long result = 2147483647LL;
    for (int k = 0; k < GetSampleIntervalCount(); ++k) {
        if (zoom) {
            int first = 0;
            int last = 0;
            CMilliseconds start;
            CMilliseconds end;
            // Bounds are requested as relative times for the overlap test with the zoom.
            if (!GetSegmentBounds(k, first, start, last, end, 1, align) || !zoom->OverlapsTimeRange(start, end))
                continue;
        }
        const long long iv = m_segments[static_cast<std::size_t>(k)].GetInterval().GetMilliseconds();
        if (iv < result)
            result = iv;
    }
    interval = CMilliseconds(result);
}

int CProbeResult::HasUniformIntervals() const
{
    for (std::size_t k = 1; k < m_segments.size(); ++k)
        if (m_segments[k].GetInterval() != m_segments[0].GetInterval())
            return 0;
    return 1;
}

// Checks that later segments share the first one's interval and start exactly at their sample
// index times it, so that they continue one even grid. At interval 10, a segment whose first
// sample is 5 must start at 50. Fewer than two segments pass at once.
int CProbeResult::IsUniformTimeBase() const
{
    if (m_segments.size() < 2)
        return 1;
    const long long iv = m_segments[0].GetInterval().GetMilliseconds();
    for (std::size_t k = 1; k < m_segments.size(); ++k) {
        const CSampleInterval& s = m_segments[k];
        if (s.GetInterval().GetMilliseconds() != iv ||
            s.GetStartTime().GetMilliseconds() != static_cast<long long>(s.GetFirstSampleIndex()) * iv)
            return 0;
    }
    return 1;
}

// Compares the layout of the runs, not their readings: the values pointer is only there because
// GetRun requires it. Interval and start are compared only for runs that have samples.
int CProbeResult::HasSameRuns(const CProbeResult* other) const
{
    if (!other)
        return 0;
    const int runs = GetRunCount();
    if (runs != other->GetRunCount())
        return 0;
    for (int k = 0; k < runs; ++k) {
        double* values = nullptr;
        CMilliseconds iv1;
        CMilliseconds iv2;
        CMilliseconds start1;
        CMilliseconds start2;
        const int l1 = GetRun(k, values, iv1, start1);
        const int l2 = other->GetRun(k, values, iv2, start2);
        if (l1 != l2)
            return 0;
        if (l1 > 0 && (iv1 != iv2 || start1 != start2))
            return 0;
    }
    return 1;
}

int CProbeResult::HasSameSegmentIntervals(const CProbeResult* a, const CProbeResult* b)
{
    if (!a || !b)
        return 0;
    const int na = a->GetSampleIntervalCount();
    const int nb = b->GetSampleIntervalCount();
    // Different segment counts are accepted only if both traces lie on an even grid, where extra
    // segments do not change the timing. The intervals are then compared over the shorter list.
    if (na != nb && (!a->IsUniformTimeBase() || !b->IsUniformTimeBase()))
        return 0;
    const int n = na < nb ? na : nb;
    for (int k = 0; k < n; ++k)
        if (a->GetSegmentInterval(k) != b->GetSegmentInterval(k))
            return 0;
    return 1;
}

int CProbeResult::GetSamplePair(int index, double& value1, CMilliseconds& time1, double& value2,
                                CMilliseconds& time2) const
{
    CMilliseconds interval;
    if (!GetSample(index, value1, time1, interval))
        return 0;
    // If this second read fails, value1 and time1 have already been written, so the outputs are a
    // pair only when the return value is non-zero.
    return GetSample(index + 1, value2, time2, interval);
}

// Copies one segment's values and returns their number. Samples without a reading are copied too,
// which keeps position k at the start time plus k intervals.
int CProbeResult::GetSegmentValues(int segment, std::vector<double>& values, CMilliseconds& interval,
                                   CMilliseconds& startTime) const
{
    values.clear();
    const CMeasurements* m = GetMeasurements();
    const CSampleInterval* s = GetSampleIntervalSegment(segment);
    if (!m || !s)
        return 0;
    const long long count = m->GetCount();
    const long long first = s->GetFirstSampleIndex();
    // A segment ends where the next one begins, and the last ends with the values. With 100
    // values, a segment from 80 whose successor begins at 120 yields 20.
    long long end = count;
    if (segment + 1 < GetSampleIntervalCount())
        end = m_segments[static_cast<std::size_t>(segment) + 1].GetFirstSampleIndex();
    // A segment list that reaches past the values copies only what exists.
    if (end > count)
        end = count;
    // Set before the empty check, so a segment without values still reports its timing.
    interval = s->GetInterval();
    startTime = s->GetStartTime();
    if (end <= first)
        return 0;
    const int n = static_cast<int>(end - first);
    values.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        values[static_cast<std::size_t>(k)] = m->GetValue(static_cast<int>(first) + k);
    return n;
}

int CProbeResult::GetRunValues(int run, std::vector<double>& values, CMilliseconds& interval,
                               CMilliseconds& startTime) const
{
    values.clear();
    double* source = nullptr;
    const int length = GetRun(run, source, interval, startTime);
    if (length <= 0 || !source)
        return 0;
    // GetRun hands out a pointer to the samples; the copy lets the caller change the values
    // without touching the trace.
    values.assign(source, source + length);
    return length;
}

int CProbeResult::GetMidpointValues(std::vector<double>& values) const
{
    values.clear();
    const CMeasurements* m = GetMeasurements();
    const int n = m ? m->GetCount() : 0;
    if (n < 2)
        return 0;
    // A single sample without a reading rejects the whole trace. Testing before the resize leaves
    // values empty on failure.
    for (int k = 0; k < n; ++k)
        if (!m->HasValue(k))
            return 0;
    // There is one midpoint per neighbouring pair, so n samples give n - 1 results: 2, 4 and 8
    // become 3 and 6.
    values.resize(static_cast<std::size_t>(n - 1));
    for (int k = 0; k + 1 < n; ++k)
        values[static_cast<std::size_t>(k)] = (m->GetValue(k) + m->GetValue(k + 1)) / 2.0;
    return 1;
}
