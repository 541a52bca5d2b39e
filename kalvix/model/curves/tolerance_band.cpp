/*
 * Builds the five traces of a tolerance band, upper and lower limits around an ideal curve, and
 * grades measured curves against such a band. The building half works on plain vectors, adding
 * offsets to curves or scaling percentage shapes to a duration and a peak. The grading half reads
 * samples and limits through CBandTraceSource, in place where a trace hands out an array and by
 * lookup otherwise. CheckProbe reduces one probe to a grade, while BandStateTimeline steps several
 * probes through time and records changes of state. Both shift probe times onto the band's time
 * axis before comparing, and both skip values that IsValidBandValue rejects.
 */
#include "kalvix/model/curves/tolerance_band.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// CToleranceBand::IsValidMeasurement, for the loops of this file to inline.
inline bool IsValidBandValue(double value)
{
    return IsValidFiniteValue(value);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Widens lowest[j] and highest[j] by values[j] where it is what
// IsValidBandValue keeps (finite and below kUnsetInvalid in magnitude: the
// comparison fails for infinities and NaN), without a branch per value.
void TakeBandExtremes(const double* values, int count, double* lowest, double* highest)
{
    // The vector loop takes pairs and leaves j at the first value not yet taken. With a count of 5
    // the scalar loop below sees only index 4; without SSE2 it takes all five.
    int j = 0;
#if defined(__SSE2__)
    // Negative zero has only its sign bit set, so the and-not below clears the sign and leaves the
    // magnitude.
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d limit = _mm_set1_pd(kUnsetInvalid);
    for (; j + 2 <= count; j += 2) {
        const __m128d v = _mm_loadu_pd(values + j);
        const __m128d valid = _mm_cmplt_pd(_mm_andnot_pd(sign, v), limit);
        const __m128d low = _mm_loadu_pd(lowest + j);
        const __m128d high = _mm_loadu_pd(highest + j);
        // Where valid is zero the comparison is masked out, so a rejected value can replace
        // neither extreme.
        const __m128d lower = _mm_and_pd(valid, _mm_cmplt_pd(v, low));
        const __m128d higher = _mm_and_pd(valid, _mm_cmpgt_pd(v, high));
        // A bitwise select: a lane whose mask is set takes v, the other writes back what it held.
        // Loads and stores are the unaligned kind because the arrays may start at any double.
        _mm_storeu_pd(lowest + j, _mm_or_pd(_mm_and_pd(lower, v), _mm_andnot_pd(lower, low)));
        _mm_storeu_pd(highest + j, _mm_or_pd(_mm_and_pd(higher, v), _mm_andnot_pd(higher, high)));
    }
#endif
    for (; j < count; ++j) {
        const double v = values[j];
        // Written as a negated less-than so that NaN is skipped too; a plain greater-or-equal test
        // would be false for NaN and let it through.
        if (!(std::fabs(v) < kUnsetInvalid))
            continue;
        lowest[j] = v < lowest[j] ? v : lowest[j];
        highest[j] = v > highest[j] ? v : highest[j];
    }
}

// Keeps a lower limit from falling below absolute zero when its offset is larger than the
// temperature allows. A NaN passes through, since std::max returns its first argument when the
// comparison fails.
double FloorAtAbsoluteZero(double value)
{
    return std::max(value, CToleranceBand::kAbsoluteZero);
}

// Leaves value untouched when nothing valid is found. CheckProbe relies on this: its thresholds
// then keep the 0.0 they started with.
bool FirstValidValue(const CBandTraceSource& trace, double& value)
{
    const int count = trace.GetSampleCount();
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        std::int64_t t = 0;
        if (trace.GetSample(i, v, t) && IsValidBandValue(v)) {
            value = v;
            return true;
        }
    }
    return false;
}

bool LastValidValue(const CBandTraceSource& trace, double& value)
{
    // An empty trace starts this loop at -1, so it ends at once and the method returns false.
    for (int i = trace.GetSampleCount() - 1; i >= 0; --i) {
        double v = 0.0;
        std::int64_t t = 0;
        if (trace.GetSample(i, v, t) && IsValidBandValue(v)) {
            value = v;
            return true;
        }
    }
    return false;
}

// Index of the greatest valid value, the first of equal maxima; -1 when none.
int FindFirstMaximum(const CBandTraceSource& trace)
{
    int best = -1;
    double bestValue = 0.0;
    const int count = trace.GetSampleCount();
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        std::int64_t t = 0;
        if (!trace.GetSample(i, v, t) || !IsValidBandValue(v))
            continue;
        // The test on best lets the first valid value in even when it is negative and so below the
        // initial 0.0. The strict comparison keeps the earlier of equal maxima: -5, -3, -3 gives
        // index 1.
        if (best < 0 || v > bestValue) {
            best = i;
            bestValue = v;
        }
    }
    return best;
}

// The segment whose range holds `time`, searched forward from `cursor`;
// -1 when none does.
int FindSegment(const std::vector<std::int64_t>& starts, int cursor, std::int64_t time)
{
    // Becomes -1 for an empty vector, so the loop does not run and the result is -1.
    const int last = static_cast<int>(starts.size()) - 1;
    for (int k = std::max(cursor, 0); k <= last; ++k) {
        if (k < last) {
            // Both ends count as inside, so a time on a shared boundary stays with the earlier
            // segment while the cursor is there. With starts 0, 100, 200 and cursor 0, time 100
            // gives segment 0 and time 101 gives segment 1.
            if (starts[k] <= time && time <= starts[k + 1])
                return k;
        } else if (time >= starts[k]) {
            // The last segment has no end: every time from its start on belongs to it.
            return k;
        }
    }
    return -1;
}

}  // namespace

bool CToleranceBand::IsValidMeasurement(double value)
{
    return IsValidBandValue(value);
}

// The points include both ends of the span, so there is one gap fewer than points. The division
// truncates: a span of 100 over 4 points gives 33, which puts the last point at 99. On refusal
// interval keeps its old value.
bool CToleranceBand::ComputeInterval(std::int64_t span, int pointCount, std::int64_t& interval)
{
    if (pointCount < 2 || span < 0)
        return false;
    interval = span / (pointCount - 1);
    return true;
}

// Produces exactly pointCount values at start, start + interval and so on. The output is cleared
// first, so a refusal leaves it empty rather than holding earlier results.
bool CToleranceBand::Resample(const CBandTraceSource& source, int pointCount, std::int64_t start,
                              std::int64_t interval, std::vector<double>& values)
{
    values.clear();
    double firstValid = 0.0;
    if (pointCount < 0 || !FirstValidValue(source, firstValid))
        return false;

    std::int64_t end = 0;
    double lastValue = 0.0;
    // FirstValidValue has succeeded, so the trace has at least one sample and the index is not
    // negative. Only the time is used afterwards; the value of this sample does not matter.
    source.GetSample(source.GetSampleCount() - 1, lastValue, end);

    values.reserve(static_cast<size_t>(pointCount));
    double previous = 0.0;
    std::int64_t t = start;
    for (int i = 0; i < pointCount; ++i, t += interval) {
        // Starting from the previous value makes points past the end of the source repeat the last
        // one. With an end of 250 and points at 0, 100, 200 and 300, the fourth point copies the
        // third.
        double value = previous;
        if (t <= end) {
            // A time within the source that cannot be looked up takes the first valid value, not
            // the previous one.
            if (!source.LookupValueNearTime(t, value))
                value = firstValid;
        }
        values.push_back(value);
        previous = value;
    }
    return true;
}

// Lower offsets are given as positive distances and subtracted: an ideal of 200 with innerLower 5
// gives 195. Offsets are used with the sign they have; BandFromShape, by contrast, raises negative
// ones to zero.
CBandValues CToleranceBand::FromOffsets(const std::vector<double>& ideal, double innerUpper,
                                        double innerLower, double outerUpper, double outerLower)
{
    CBandValues band;
    for (auto& trace : band.traces)
        trace.reserve(ideal.size());
    for (double v : ideal) {
        band.traces[CBandValues::outerUpper].push_back(v + outerUpper);
        band.traces[CBandValues::innerUpper].push_back(v + innerUpper);
        band.traces[CBandValues::ideal].push_back(v);
        band.traces[CBandValues::innerLower].push_back(FloorAtAbsoluteZero(v - innerLower));
        band.traces[CBandValues::outerLower].push_back(FloorAtAbsoluteZero(v - outerLower));
    }
    return band;
}

// The upper curve carries the upper limits and also serves as the ideal trace, while the lower
// curve carries only the lower limits. With upper 210, lower 190 and both inner offsets 5, the
// inner limits are 215 and 185 and the ideal is 210.
bool CToleranceBand::FromSources(const std::vector<double>& upper, const std::vector<double>& lower,
                                 double innerUpper, double innerLower, double outerUpper,
                                 double outerLower, CBandValues& band)
{
    // Tested before band is reset, so on refusal the caller's band is unchanged. Two empty curves
    // are accepted and give an empty band.
    if (upper.size() != lower.size())
        return false;
    band = CBandValues();
    for (size_t i = 0; i < upper.size(); ++i) {
        band.traces[CBandValues::outerUpper].push_back(upper[i] + outerUpper);
        band.traces[CBandValues::innerUpper].push_back(upper[i] + innerUpper);
        band.traces[CBandValues::ideal].push_back(upper[i]);
        band.traces[CBandValues::innerLower].push_back(FloorAtAbsoluteZero(lower[i] - innerLower));
        band.traces[CBandValues::outerLower].push_back(FloorAtAbsoluteZero(lower[i] - outerLower));
    }
    return true;
}

// Like FromSources, but the offsets depend on the segment a point falls in. Point i lies at i *
// interval counted from zero, and segmentStarts and the window must use that same zero.
bool CToleranceBand::FromSourcesAndSegments(
    const std::vector<double>& upper, const std::vector<double>& lower, std::int64_t interval,
    const std::vector<double>& innerUpper, const std::vector<double>& innerLower,
    const std::vector<double>& outerUpper, const std::vector<double>& outerLower,
    const std::vector<std::int64_t>& segmentStarts, const std::int64_t* windowStart,
    const std::int64_t* windowEnd, CBandValues& band)
{
    const size_t segments = segmentStarts.size();
    // Each segment needs one offset of every kind, because the arrays are indexed by segment below
    // without further checks.
    if (segments == 0 || innerUpper.size() != segments || innerLower.size() != segments ||
        outerUpper.size() != segments || outerLower.size() != segments ||
        upper.size() != lower.size())
        return false;

    band = CBandValues();
    int cursor = 0;
    // Keeps the last segment found. A time that no segment holds uses it, and before any has been
    // found that is segment 0: with starts 100 and 200, the point at 50 takes the offsets of the
    // first segment.
    int segment = 0;
    for (size_t i = 0; i < upper.size(); ++i) {
        const std::int64_t m = static_cast<std::int64_t>(i) * interval;
        band.traces[CBandValues::ideal].push_back(upper[i]);
        // Both window ends are inclusive, and a null pointer leaves that side open.
        if ((windowStart && m < *windowStart) || (windowEnd && m > *windowEnd)) {
            // The ideal value is already in place. Giving the other four traces a placeholder
            // keeps all five equally long, so an index means the same point in each.
            for (int p : {0, 1, 3, 4})
                band.traces[p].push_back(kNotSet);
            continue;
        }
        const int found = FindSegment(segmentStarts, cursor, m);
        // Moving the cursor forward avoids searching from the first segment for each point. It
        // works because the point times do not fall when interval is not negative.
        if (found >= 0)
            cursor = segment = found;
        band.traces[CBandValues::outerUpper].push_back(upper[i] + outerUpper[segment]);
        band.traces[CBandValues::innerUpper].push_back(upper[i] + innerUpper[segment]);
        band.traces[CBandValues::innerLower].push_back(
            FloorAtAbsoluteZero(lower[i] - innerLower[segment]));
        band.traces[CBandValues::outerLower].push_back(
            FloorAtAbsoluteZero(lower[i] - outerLower[segment]));
    }
    return true;
}

// Times are percentages of the duration, temperatures percentages of the rise from startTemp to
// peakTemp. With duration 300000, start 25, peak 245 and a point at 50 %, 50 %, the time is 150000
// and the value 135; an offset of 5 makes it 140 when added and 130 otherwise.
std::vector<CBandShapePoint> CToleranceBand::ShapeTrace(const std::vector<double>& timePercent,
                                                        const std::vector<double>& tempPercent,
                                                        std::int64_t duration, double startTemp,
                                                        double peakTemp, double offset, bool add)
{
    std::vector<CBandShapePoint> points;
    // Fewer than two points or lists of different length give an empty trace, which is the only
    // sign of refusal.
    if (timePercent.size() < 2 || timePercent.size() != tempPercent.size())
        return points;
    points.reserve(timePercent.size());
    for (size_t k = 0; k < timePercent.size(); ++k) {
        CBandShapePoint point;
        // The cast truncates to a whole time unit: 33.35 % of 1000 is 333.5 and becomes 333.
        point.time = static_cast<std::int64_t>(static_cast<double>(duration) * timePercent[k] / 100.0);
        const double value = startTemp + tempPercent[k] * (peakTemp - startTemp) / 100.0;
        point.value = add ? value + offset : value - offset;
        points.push_back(point);
    }
    return points;
}

// Only the times are scaled here; the temperatures are taken as they are, so no start or peak is
// needed. The length rules are those of ShapeTrace.
std::vector<CBandShapePoint> CToleranceBand::AbsoluteShapeTrace(
    const std::vector<double>& timePercent, const std::vector<double>& temps,
    std::int64_t duration, double offset, bool add)
{
    std::vector<CBandShapePoint> points;
    if (timePercent.size() < 2 || timePercent.size() != temps.size())
        return points;
    points.reserve(timePercent.size());
    for (size_t k = 0; k < timePercent.size(); ++k) {
        CBandShapePoint point;
        point.time = static_cast<std::int64_t>(static_cast<double>(duration) * timePercent[k] / 100.0);
        point.value = add ? temps[k] + offset : temps[k] - offset;
        points.push_back(point);
    }
    return points;
}

CBandShape CToleranceBand::BandFromShape(const std::vector<double>& timePercent,
                                         const std::vector<double>& tempPercent,
                                         std::int64_t duration, double startTemp, double peakTemp,
                                         double innerUpper, double innerLower, double outerUpper,
                                         double outerLower)
{
    // A negative offset counts as zero, so a limit can touch the ideal curve but not cross to its
    // other side.
    auto trace = [&](double offset, bool add) {
        return ShapeTrace(timePercent, tempPercent, duration, startTemp, peakTemp,
                          std::max(offset, 0.0), add);
    };
    CBandShape band;
    band.traces[CBandValues::outerUpper] = trace(outerUpper, true);
    band.traces[CBandValues::innerUpper] = trace(innerUpper, true);
    band.traces[CBandValues::ideal] = trace(0.0, true);
    band.traces[CBandValues::innerLower] = trace(innerLower, false);
    band.traces[CBandValues::outerLower] = trace(outerLower, false);
    return band;
}

// The upper limits are drawn from the upper curve, the lower limits from the lower one and the
// ideal from the middle one. Each curve is checked against timePercent on its own, so one of the
// wrong length empties its own traces and leaves the others filled.
CBandShape CToleranceBand::BandFromAbsoluteShape(const std::vector<double>& timePercent,
                                                 const std::vector<double>& upper,
                                                 const std::vector<double>& middle,
                                                 const std::vector<double>& lower,
                                                 std::int64_t duration, double innerUpper,
                                                 double innerLower, double outerUpper,
                                                 double outerLower)
{
    CBandShape band;
    band.traces[CBandValues::outerUpper] =
        AbsoluteShapeTrace(timePercent, upper, duration, std::max(outerUpper, 0.0), true);
    band.traces[CBandValues::innerUpper] =
        AbsoluteShapeTrace(timePercent, upper, duration, std::max(innerUpper, 0.0), true);
    band.traces[CBandValues::ideal] = AbsoluteShapeTrace(timePercent, middle, duration, 0.0, true);
    band.traces[CBandValues::innerLower] =
        AbsoluteShapeTrace(timePercent, lower, duration, std::max(innerLower, 0.0), false);
    band.traces[CBandValues::outerLower] =
        AbsoluteShapeTrace(timePercent, lower, duration, std::max(outerLower, 0.0), false);
    return band;
}

namespace {

// A limit trace at the times time + j * step (j below count): the samples
// read in place where the trace hands them over and the sample holds a
// reading, otherwise looked up time by time.
class BandLimitStretch
{
public:
    // The trace is borrowed and must outlive this object. An array is asked for only when there
    // are several rising times; a single test, made with step 0 and count 1, goes straight to the
    // lookup. The trace may be null, but then Get must not be called.
    BandLimitStretch(const CBandTraceSource* trace, std::int64_t time, std::int64_t step, int count)
        : m_trace(trace), m_time(time), m_step(step),
          m_values(trace && step > 0 && count > 1 ? trace->GetSamplesAtSteps(time, step, count) : nullptr)
    {
    }

    const CBandTraceSource* Trace() const { return m_trace; }

    bool Get(int j, double& limit) const
    {
        // NaN fails this comparison as well as the values from kUnsetNoReading up, so both take
        // the lookup below.
        if (m_values && m_values[j] < kUnsetNoReading) {
            limit = m_values[j];
            return true;
        }
        return m_trace->LookupValueNearTime(m_time + j * m_step, limit);
    }

private:
    const CBandTraceSource* m_trace;
    std::int64_t m_time;
    std::int64_t m_step;
    const double* m_values;
};

// CToleranceBand::IsInBand at time j of the two stretches.
int IsInBandAt(double value, const BandLimitStretch& upper, const BandLimitStretch& lower, int j)
{
    // NaN needs its own test because it would compare false against both limits and so pass as in
    // band. It is refused even when there are no limits.
    if (std::isnan(value))
        return 0;
    // The two limits work only as a pair: with either trace missing, nothing is compared and the
    // value passes.
    if (!upper.Trace() || !lower.Trace())
        return 1;
    double limit = 0.0;
    // A limit that cannot be found or is not valid does not constrain its side. The limits
    // themselves belong to the band: with an upper limit of 200, the value 200 passes and 200.1
    // does not.
    if (upper.Get(j, limit) && IsValidBandValue(limit) && value > limit)
        return 0;
    if (lower.Get(j, limit) && IsValidBandValue(limit) && limit > value)
        return 0;
    return 1;
}

// The limits of a band at the times time + j * step (j below count).
struct BandLimitStretches
{
    // The inner traces come as separate arguments because CheckProbe passes null for them unless
    // the band has two bands; the outer ones are taken from the band.
    BandLimitStretches(const CBandTraceSource* innerUpperTrace, const CBandTraceSource* innerLowerTrace,
                       const CBandLimits& band, std::int64_t time, std::int64_t step, int count)
        : innerUpper(innerUpperTrace, time, step, count), innerLower(innerLowerTrace, time, step, count),
          outerUpper(band.outerUpper, time, step, count), outerLower(band.outerLower, time, step, count)
    {
    }
    BandLimitStretch innerUpper;
    BandLimitStretch innerLower;
    BandLimitStretch outerUpper;
    BandLimitStretch outerLower;
};

// Samples of a trace from an index on: a stretch read in place where the
// trace hands one over, else the one sample.
struct BandSampleStretch
{
    // Points either into the trace's own samples or at single below. A copy of this struct would
    // still point at the single of the original, so it has to be used where it was read.
    const double* values = nullptr;
    double single = 0.0;
    int count = 1;
    std::int64_t time = 0;
    std::int64_t step = 0;

    // Samples index .. at most last; false when sample index does not exist.
    bool Read(const CBandTraceSource& trace, int index, int last)
    {
        int available = 0;
        if (const double* run = trace.GetSampleRun(index, available, time, step); run && available > 0) {
            values = run;
            // Cut off at last, so that a run reaching past the peak does not carry CheckProbe's
            // forward pass beyond it.
            count = std::min(available, last - index + 1);
            return true;
        }
        values = &single;
        count = 1;
        // GetSampleRun may have written a step before it was turned down. Zero tells CheckProbe
        // that this is a lone sample whose time must be tested by itself.
        step = 0;
        return trace.GetSample(index, single, time);
    }
    std::int64_t Time(int j) const { return time + j * step; }
};

}  // namespace

// The time is on the band's axis, with curveStart already added. A step of 0 and a count of 1 make
// each limit a single lookup.
int CToleranceBand::IsInBand(double value, std::int64_t time, const CBandTraceSource* upper,
                             const CBandTraceSource* lower)
{
    return IsInBandAt(value, BandLimitStretch(upper, time, 0, 1), BandLimitStretch(lower, time, 0, 1), 0);
}

// Tests samples against the inner band until one leaves it, then against the outer band, and stops
// at the first sample outside that. With waitForStart and two bands the probe is read in two
// passes: forward up to its peak, then backward from its end down to the peak.
int CToleranceBand::CheckProbe(const CBandLimits& band, const CBandTraceSource* probe,
                               const CBandCheckOptions& options)
{
    if (!probe)
        return gradeOutside;

    const bool twoBands = band.bandCount == 2;
    // With any other band count the inner traces are null, so the inner thresholds and tests fall
    // away.
    const CBandTraceSource* innerUpper = twoBands ? band.innerUpper : nullptr;
    const CBandTraceSource* innerLower = twoBands ? band.innerLower : nullptr;
    const bool outerPresent = band.outerUpper && band.outerLower;
    int innerOk = 1;
    int outerOk = 1;

    const std::int64_t c = band.curveStart;
    // A sample time plus shift minus s is its time since the probe's start, which the window and
    // the reported failures use; adding c gives the band time for the limits. A sample at 5000
    // with s 2000, shift 100 and c 1000 is at 3100 in the window and is compared with the limits
    // at 4100.
    const std::int64_t s = probe->GetAdjustedStartTime(options.alignmentMode);
    const std::int64_t shift = options.timeOffset ? *options.timeOffset : 0;

    double startThreshold = 0.0;
    double endThreshold = 0.0;
    if (options.waitForStart && twoBands && innerUpper) {
        // The probe counts from the moment it reaches the first valid inner upper limit, and, seen
        // from its end, from where it reaches the last one.
        FirstValidValue(*innerUpper, startThreshold);
        LastValidValue(*innerUpper, endThreshold);
    }

    const int count = probe->GetSampleCount();
    int firstEnd = count - 1;
    int peak = -1;
    if (options.waitForStart && twoBands) {
        peak = FindFirstMaximum(*probe);
        // Without a valid sample there is no peak; the forward pass then covers the whole probe
        // and the backward pass is skipped.
        if (peak >= 0)
            firstEnd = peak;
    }

    // Tests one sample against the limits at time j of the stretches; false
    // when it left the outer band.
    auto testAt = [&](double value, const BandLimitStretches& limits, int j) {
        // Once innerOk is 0 it stays 0, so the inner band is not looked up again for later
        // samples.
        if (innerOk == 1 && twoBands)
            innerOk = IsInBandAt(value, limits.innerUpper, limits.innerLower, j);
        // Runs in the same call that found the inner failure, so that very sample is also held
        // against the outer band. A single band is tested here alone and leaves innerOk at 1 while
        // it is kept, which makes its good grade gradeInner.
        if ((outerPresent && innerOk == 0) || band.bandCount == 1) {
            outerOk = IsInBandAt(value, limits.outerUpper, limits.outerLower, j);
            if (outerOk == 0)
                innerOk = 0;
        }
        return outerOk != 0;
    };
    auto test = [&](double value, std::int64_t bandTime) {
        // Builds limits for one time only, for the backward pass, which takes its samples one by
        // one.
        return testAt(value, BandLimitStretches(innerUpper, innerLower, band, bandTime, 0, 1), 0);
    };

    bool started = !options.waitForStart;
    bool reached = false;
    bool compared = false;
    // Index of the sample that first left the outer band; the search for the last failure need not
    // go below it.
    int lowerBound = 0;

    // A stretch of samples at a time, the limits at their times with them.
    for (int i = 0; i <= firstEnd && outerOk == 1;) {
        BandSampleStretch samples;
        if (!samples.Read(*probe, i, firstEnd)) {
            // A sample that does not exist is stepped over, and the next read starts behind it.
            ++i;
            continue;
        }
        // The samples of the stretch within the window (their times rise).
        int from = 0;
        int to = samples.count - 1;
        // Trimming needs rising times, so a lone sample with step 0 is left to the window test in
        // the inner loop. If nothing remains, from is one above to, the limit count is 0 and no
        // array of limits is requested.
        if (samples.step > 0) {
            while (from <= to && options.windowStart && samples.Time(from) + shift - s < *options.windowStart)
                ++from;
            while (to >= from && options.windowEnd && samples.Time(to) + shift - s > *options.windowEnd)
                --to;
        }
        // The limits begin at sample from, not at the start of the stretch, which is why they are
        // indexed with j - from below.
        const BandLimitStretches limits(innerUpper, innerLower, band, samples.Time(from) + shift - s + c, samples.step,
                                        to - from + 1);
        for (int j = from; j <= to && outerOk == 1; ++j) {
            const double value = samples.values[j];
            const std::int64_t t = samples.Time(j) + shift - s;
            if ((options.windowStart && t < *options.windowStart) ||
                (options.windowEnd && t > *options.windowEnd) || !IsValidBandValue(value))
                continue;
            if (!started) {
                if (value < startThreshold)
                    continue;
                // The sample that reaches the threshold is itself tested; only those before it are
                // passed over.
                started = reached = true;
            }
            compared = true;
            if (!testAt(value, limits, j - from) && options.firstFailure) {
                *options.firstFailure = t;
                // The index within the whole probe, since j counts from the start of the stretch
                // at i. Both loops end after this because outerOk is now 0.
                lowerBound = i + j;
            }
        }
        i += samples.count;
    }

    if (options.lastFailure && started) {
        // Serves as the answer when the search below finds nothing later. The caller's
        // firstFailure is copied even if no sample failed, so it should hold a meaningful value
        // beforehand.
        if (options.firstFailure)
            *options.lastFailure = *options.firstFailure;
        // Walks back from the end of the forward pass, so the first sample found outside the outer
        // band is the latest one there.
        for (int i = firstEnd; i >= lowerBound && outerPresent; --i) {
            double value = 0.0;
            std::int64_t time = 0;
            if (!probe->GetSample(i, value, time) || !IsValidBandValue(value))
                continue;
            const std::int64_t t = time + shift - s;
            if (!IsInBand(value, t + c, band.outerUpper, band.outerLower)) {
                *options.lastFailure = t;
                break;
            }
        }
    }

    if (peak >= 0 && outerOk == 1) {
        bool rangeStarted = false;
        // The peak itself was tested in the forward pass, so this one stops just after it.
        for (int i = count - 1; i > peak && outerOk == 1; --i) {
            double value = 0.0;
            std::int64_t time = 0;
            if (!probe->GetSample(i, value, time) || !IsValidBandValue(value))
                continue;
            if (!rangeStarted) {
                // Skips the tail that has already cooled below the end threshold. With a threshold
                // of 50 and 180, 90, 40, 30 after the peak, 30 and 40 are skipped, 90 starts the
                // range and 180 is tested next.
                if (value < endThreshold)
                    continue;
                rangeStarted = reached = true;
            }
            compared = true;
            test(value, time + shift - s + c);
        }
    }

    // A probe that never came up to the threshold fails, even though no sample of it was found
    // outside.
    if (options.waitForStart && !reached)
        return gradeOutside;
    // A probe of which nothing was compared has not shown that it kept to
    // the band.
    if (!compared)
        return gradeOutside;
    if (innerOk == 1)
        return gradeInner;
    return outerOk == 1 ? gradeOuterOnly : gradeOutside;
}

namespace {

// Returns the first sample at exactly this time, whatever its value; BandStateTimeline checks the
// validity of what comes back.
bool ValueAtExactTime(const CBandTraceSource& trace, std::int64_t time, double& value)
{
    const int count = trace.GetSampleCount();
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        std::int64_t t = 0;
        if (trace.GetSample(i, v, t) && t == time) {
            value = v;
            return true;
        }
    }
    return false;
}

// ValueAtExactTime for many times over one trace: a trace whose samples all
// exist at strictly rising times holds each time at most once, found from
// where the last search ended when the times asked for rise (by halving
// otherwise); any other trace is searched from its start.
class BandExactTimeLookup
{
public:
    explicit BandExactTimeLookup(const CBandTraceSource* trace) : m_trace(trace) {}

    // Gives the same answer as ValueAtExactTime but remembers where it stopped. The members it
    // changes are mutable, so one lookup must not be used from two threads at once.
    bool Find(std::int64_t time, double& value) const
    {
        if (m_trace == nullptr)
            return false;
        if (!m_examined)
            Examine();
        if (!m_rising)
            return ValueAtExactTime(*m_trace, time, value);
        if (m_asked && time >= m_lastAsked) {
            // Sample m_next onwards have the times from m_lastAsked on.
            m_lastAsked = time;
            // A hit leaves m_next on the sample, so asking for the same time again finds it. With
            // samples at 0, 10 and 20 and m_next on 10, asking for 15 moves to 20 and fails there;
            // asking for 20 then succeeds at once.
            for (; m_next < m_count; ++m_next) {
                double v = 0.0;
                std::int64_t t = 0;
                // The result needs no check because Examine has established that every sample
                // exists.
                m_trace->GetSample(m_next, v, t);
                if (t == time) {
                    value = v;
                    return true;
                }
                if (t > time)
                    return false;
            }
            return false;
        }
        m_asked = true;
        m_lastAsked = time;
        int lo = 0;
        int hi = m_count - 1;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            double v = 0.0;
            std::int64_t t = 0;
            m_trace->GetSample(mid, v, t);
            if (t == time) {
                m_next = mid;
                value = v;
                return true;
            }
            if (t < time)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        // After a miss lo is the first sample later than time, or m_count when there is none,
        // which is where a later forward search has to begin.
        m_next = lo;
        return false;
    }

private:
    // Whether every sample exists at a time above the one before: a run of
    // samples on an even time base with a positive step rises within itself.
    void Examine() const
    {
        // Done once per lookup, so the trace must not change while the lookup is in use.
        m_examined = true;
        m_count = m_trace->GetSampleCount();
        m_rising = true;
        std::int64_t previous = 0;
        for (int i = 0; i < m_count && m_rising;) {
            int run = 0;
            std::int64_t t = 0;
            std::int64_t step = 0;
            if (m_trace->GetSampleRun(i, run, t, step) && run > 1 && step > 0) {
                // Only the first time of the run needs comparing with the sample before it.
                m_rising = i == 0 || t > previous;
                // The time of the last sample in the run: a start of 100, a step of 10 and 5
                // samples give 140.
                previous = t + (run - 1) * step;
                i += run;
                continue;
            }
            double v = 0.0;
            m_rising = m_trace->GetSample(i, v, t) && (i == 0 || t > previous);
            previous = t;
            ++i;
        }
    }

    const CBandTraceSource* m_trace = nullptr;
    mutable bool m_examined = false;
    mutable int m_count = 0;
    mutable bool m_rising = false;
    // Where the next search starts: the first sample at or after the time
    // last asked for.
    mutable bool m_asked = false;
    mutable std::int64_t m_lastAsked = 0;
    mutable int m_next = 0;
};

// First and last sample times of the first run of valid values.
bool FirstDataRange(const CBandTraceSource& trace, std::int64_t& first, std::int64_t& last)
{
    // A gap ends the range for good: valid samples from 0 to 50 and again from 70 to 90 give 0 to
    // 50. Without a valid sample first and last are left as they were.
    const int count = trace.GetSampleCount();
    bool inRange = false;
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        std::int64_t t = 0;
        const bool valid = trace.GetSample(i, v, t) && IsValidBandValue(v);
        if (valid) {
            if (!inRange)
                first = t;
            last = t;
            inRange = true;
        } else if (inRange) {
            break;
        }
    }
    return inRange;
}

}  // namespace

// Evaluates all probes together at each step and adds an entry only when the state changes. State
// 2 means within the band, or within the inner one of two; 1 means outside the inner but within
// the outer band; 0 means outside. Probe samples must lie exactly on the step times, while limits
// may be looked up near them.
bool CToleranceBand::BandStateTimeline(const CBandLimits& band,
                                       const std::vector<CBandTimelineProbe>& probes,
                                       std::int64_t extentStart, std::int64_t extentEnd,
                                       std::int64_t step, std::int64_t runStart,
                                       std::vector<CBandTimelineEntry>& entries)
{
    entries.clear();
    if (probes.empty())
        return false;
    // Without a usable interval the timeline has one evaluation: the step
    // reaches past any run.
    constexpr std::int64_t kNoIntervalStep = 2147483647;
    // Also keeps the divisions by step further down from dividing by zero.
    if (step <= 0)
        step = kNoIntervalStep;

    const std::int64_t c = band.curveStart;
    const CBandTraceSource* innerUpper = band.innerUpper;
    const CBandTraceSource* innerLower = band.innerLower;
    const CBandTraceSource* outerUpper = band.outerUpper;

    std::int64_t windowStart = 0;
    std::int64_t windowEnd = 0;
    // The timeline covers the first unbroken stretch of the outer upper limit, moved to
    // start-relative time. Without such a stretch the window is the single time 0.
    if (outerUpper) {
        std::int64_t first = 0;
        std::int64_t last = 0;
        if (FirstDataRange(*outerUpper, first, last)) {
            windowStart = first - c;
            windowEnd = last - c;
        }
    }

    // One lookup per probe, null ones included, so that index k means the same probe in both
    // vectors.
    std::vector<BandExactTimeLookup> lookups;
    lookups.reserve(probes.size());
    for (const CBandTimelineProbe& p : probes)
        lookups.emplace_back(p.probe);

    // Long enough that each probe's samples stream in from memory before the
    // next probe is read; the block's extremes stay in the cache.
    constexpr int kTimelineBlock = 8192;
    std::vector<double> blockLowest(kTimelineBlock);
    std::vector<double> blockHighest(kTimelineBlock);
    std::optional<BandLimitStretches> limits;
    std::int64_t blockStart = 0;
    std::int64_t blockEnd = 0;
    int blockCount = 0;

    unsigned recorded = 2;
    unsigned h = 2;
    // Forces an entry for the first step that has values, even when its state equals the initial
    // 2.
    bool pending = true;
    bool started = false;
    bool done = false;
    std::int64_t t = extentStart;
    while (t <= extentEnd && !done) {
        // Advances by whole steps, so t stays on the grid counted from extentStart: with start 0,
        // step 100 and a window from 250, evaluation begins at 300.
        while (!started && t <= extentEnd) {
            if (t >= windowStart)
                started = true;
            else
                t += step;
        }
        if (!started)
            break;
        if (t > windowEnd) {
            done = true;
            entries.push_back({t, 2});
        } else {
            // The lowest and highest valid values of the probes over a block
            // of steps, gathered probe by probe (each read in place where it
            // hands its samples over), and the limits over the block.
            if (blockCount == 0 || t >= blockEnd) {
                // Counts the steps left, both ends included: from 300 to 1000 by 100 there are 8.
                // It is at least 1 because t has been checked against both ends.
                const std::int64_t remaining = (std::min(extentEnd, windowEnd) - t) / step + 1;
                blockCount = static_cast<int>(std::min<std::int64_t>(remaining, kTimelineBlock));
                blockStart = t;
                blockEnd = t + blockCount * step;
                // A step with no valid value keeps its lowest above its
                // highest. Valid values are finite, so the comparisons below
                // take exactly what a first-seen flag would.
                std::fill(blockLowest.begin(), blockLowest.begin() + blockCount, kInfinity);
                std::fill(blockHighest.begin(), blockHighest.begin() + blockCount, -kInfinity);
                double* lowest = blockLowest.data();
                double* highest = blockHighest.data();
                for (size_t k = 0; k < probes.size(); ++k) {
                    const CBandTimelineProbe& p = probes[k];
                    if (!p.probe)
                        continue;
                    // Probe times are found by adding the run start and the probe's own offset: t
                    // 300 with runStart 1000 and offset 20 asks for 1320.
                    const std::int64_t first = t + runStart + p.alignmentOffset;
                    const double* values = blockCount > 1 ? p.probe->GetSamplesAtSteps(first, step, blockCount) : nullptr;
                    if (values) {
                        TakeBandExtremes(values, blockCount, lowest, highest);
                        continue;
                    }
                    for (int j = 0; j < blockCount; ++j) {
                        double v = 0.0;
                        // A probe without a valid sample at exactly this time adds nothing to the
                        // step; the other probes still count.
                        if (!lookups[k].Find(first + j * step, v) || !IsValidBandValue(v))
                            continue;
                        lowest[j] = std::min(lowest[j], v);
                        highest[j] = std::max(highest[j], v);
                    }
                }
                // Rebuilt for each block with the same start, step and count as the extremes, so
                // one index j serves both.
                limits.emplace(innerUpper, innerLower, band, t + c, step, blockCount);
            }
            const int j = static_cast<int>((t - blockStart) / step);
            const double lowest = blockLowest[j];
            const double highest = blockHighest[j];
            if (!(lowest <= highest)) {
                // A step without any valid value keeps the state as it was and adds no entry.
                h = recorded;
            } else {
                const BandLimitStretch& iu = limits->innerUpper;
                const BandLimitStretch& il = limits->innerLower;
                const BandLimitStretch& ou = limits->outerUpper;
                const BandLimitStretch& ol = limits->outerLower;
                if (band.bandCount == 2) {
                    // The two extremes stand for all probes, since any value between two that keep
                    // to the same limits keeps to them as well. With inner limits 190 to 210 and
                    // outer 180 to 220, a lowest of 185 and a highest of 205 give state 1.
                    if (!IsInBandAt(lowest, iu, il, j)) {
                        h = !IsInBandAt(lowest, ou, ol, j) ? 0 : (IsInBandAt(highest, ou, ol, j) ? 1 : 0);
                    } else if (IsInBandAt(highest, iu, il, j)) {
                        h = 2;
                    } else {
                        h = IsInBandAt(highest, ou, ol, j) ? 1 : 0;
                    }
                } else if (band.bandCount == 1) {
                    h = (IsInBandAt(lowest, ou, ol, j) && IsInBandAt(highest, ou, ol, j)) ? 2 : 0;
                } else {
                    h = 2;
                }
                if (pending || h != recorded)
                    entries.push_back({t, h});
                pending = false;
                recorded = h;
            }
        }
        t += step;
    }
    // A timeline whose last state was 0 or 1 is closed with a return to 2. By now t lies one step
    // past the last one visited.
    if (h == 0 || h == 1)
        entries.push_back({t, 2});
    return true;
}
