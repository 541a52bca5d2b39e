// Lining traces up by their shape: the time shift that lays a probe of an
// overlaid run (or curve) on a probe of this run, the alignment of every
// probe of a run to its first probe, the alignment of a run to another run,
// and the step searches those use.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/peak_search.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/profile_shape.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Only EvenCopy applies this cap, so a probe with a single interval segment is still compared at
// its full sample count.
constexpr int kAlignMaxPoints = 500;

// The test is on the magnitude, so a marker of either sign at or beyond kUnsetNoReading is
// refused, and so is NaN, for which the comparison is false.
bool IsAlignValue(double v)
{
    return std::fabs(v) < kUnsetNoReading;
}

// The values of a probe as one plain series (the edited copy when present).
std::vector<double> SeriesOf(const CProbeResult& probe)
{
    const int n = probe.GetSampleCount();
    // Unset markers are copied in place rather than dropped: element i must stay sample i, because
    // ShiftMismatch treats a difference of indexes as a shift in time.
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = probe.GetValue(static_cast<unsigned>(i));
    return values;
}

// The series smoothed over a window (the probe's triangular moving average).
std::vector<double> SmoothedSeriesOf(const CProbeResult& probe, const CMilliseconds& window)
{
    std::vector<double> values(static_cast<std::size_t>(probe.GetSampleCount()));
    // data() of an empty vector may be null, so a probe without samples gives an empty series and
    // SmoothInto is not called.
    if (!values.empty())
        probe.SmoothInto(values.data(), static_cast<int>(values.size()), window);
    return values;
}

// The mean absolute difference of the pairs added; none when no pair was.
struct MeanDifference {
    double sum = 0.0;
    long long count = 0;
    void Add(double a, double b)
    {
        sum += std::fabs(a - b);
        ++count;
    }
    bool Mean(double& mean) const
    {
        // mean is left untouched here, so the result must be tested before mean is read.
        if (count == 0)
            return false;
        mean = sum / static_cast<double>(count);
        return true;
    }
};

// Mean absolute difference of the pairs a[i], b[i - shift]: pairs where
// either value is exactly 0 are passed over, pairs of valid values count.
// False when no pair counted: such a trial compared nothing and must never
// win over a trial that did.
bool ShiftMismatch(const std::vector<double>& a, const std::vector<double>& b, long long shift, double& mean)
{
    const long long na = static_cast<long long>(a.size());
    const long long nb = static_cast<long long>(b.size());
    // Only the overlap is walked: shift 3 starts at a[3] and b[0], shift -2 at a[0] and b[2]. A
    // shift as long as the series leaves no overlap and ends in false.
    long long ia = shift > 0 ? shift : 0;
    long long ib = shift < 0 ? -shift : 0;
    MeanDifference difference;
    for (; ia < na && ib < nb; ++ia, ++ib) {
        const double va = a[static_cast<std::size_t>(ia)];
        const double vb = b[static_cast<std::size_t>(ib)];
        if (va != 0.0 && vb != 0.0 && IsAlignValue(va) && IsAlignValue(vb))
            difference.Add(va, vb);
    }
    // Dividing by the number of pairs keeps short and long overlaps comparable; a plain sum would
    // favour the shifts that overlap least.
    return difference.Mean(mean);
}

// The value of a probe t milliseconds after its first sample.
bool AlignValueAfterStart(const CProbeResult& probe, long long t, double& value)
{
    CMilliseconds first;
    if (!probe.GetSampleTime(0, first))
        return false;
    int isSample = 0;
    int index = 0;
    // Looking up by time instead of by index lets probes with different sample intervals be
    // compared at the same elapsed time. The value found can still be an unset marker, hence the
    // last test.
    if (!probe.LookupValueNearTime(first + CMilliseconds(t), value, isSample, index, 0, 0, 0))
        return false;
    return IsAlignValue(value);
}

// A probe with several interval segments compared as at most 500 evenly
// spaced points; none when the probe has a single segment (or resampling
// failed, then the probe itself is used).
std::unique_ptr<CProbeResult> EvenCopy(const CProbeResult& probe, int number)
{
    if (probe.GetSampleIntervalCount() <= 1)
        return nullptr;
    int points = probe.GetSampleCount();
    if (points > kAlignMaxPoints)
        points = kAlignMaxPoints;
    // The caller owns the copy and must keep it alive while reading it through a plain pointer.
    // Sample indexes of the copy are not those of the probe, so peak, count and interval must all
    // be taken from the same object.
    std::unique_ptr<CProbeResult> copy(probe.ResampleToPoints(points, probe.GetSegmentInterval(0), 1, 1));
    if (!copy)
        return nullptr;
    copy->SetProbeNumber(number);
    // CalculateAlignmentOffset later reads the start time and alignment offset from whichever
    // object it compared, so the copy has to carry the probe's own.
    copy->SetAlignmentOffset(probe.GetAlignmentOffset());
    copy->SetStartTime(probe.GetStartTime());
    return copy;
}

// The two-pass search over the trial positions p = 0 .. 2v - 1 (coarse
// pass every c-th position, fine pass one step at a time over the part of
// the window where the coarse pass found small differences). trial gives a
// position's mean, false when it compared nothing. The chosen position,
// false when no trial of the fine pass compared anything.
template <typename Trial, typename CoarseTrial>
bool TwoPassSearch(long long v2, bool coarseHiFallsToLast, const CoarseTrial& coarse, const Trial& fine,
                   long long& bestPosition)
{
    // A window of 250 positions gives step 3 and 84 coarse trials at 0, 3, ... 249. Below 100
    // positions the step is 1 and the coarse pass visits each position; an empty window gives no
    // coarse trial.
    const long long step = v2 / 100 + 1;
    const long long trials = (v2 - 1) / step + 1;
    std::vector<double> means(static_cast<std::size_t>(trials > 0 ? trials : 0), DBL_MAX);
    std::vector<char> counted(means.size(), 0);
    double lowest = DBL_MAX;
    double highest = -DBL_MAX;
    for (long long k = 0; k * step < v2 && k < trials; ++k) {
        double mean = 0.0;
        if (coarse(k * step, mean)) {
            means[static_cast<std::size_t>(k)] = mean;
            counted[static_cast<std::size_t>(k)] = 1;
            if (mean < lowest)
                lowest = mean;
            if (mean > highest)
                highest = mean;
        }
        // A trial can walk a whole series, so other threads are offered the processor between
        // trials.
        std::this_thread::yield();
    }
    long long first = 0;
    // This is the range used when the coarse pass cannot narrow it: up to the last coarse
    // position, or position 0 alone. For an empty window the first choice gives last = -1 and no
    // fine trial, while the second still tries position 0.
    long long last = coarseHiFallsToLast ? trials - 1 : 0;
    // lowest starts above highest, so this order holds only once a coarse trial has counted.
    const bool anyCounted = lowest <= highest;
    const double spread = anyCounted ? highest - lowest : 0.0;
    if (anyCounted && (!coarseHiFallsToLast || spread > 0.0)) {
        // Coarse means from 2 to 10 give a threshold of 4. The fine pass then runs from the first
        // to the last coarse position below 4, including worse ones in between. With equal means
        // the strict comparison matches nothing and the defaults of first and last stand.
        const double threshold = lowest + spread * 0.25;
        for (long long k = 0; k < trials; ++k) {
            if (counted[static_cast<std::size_t>(k)] && means[static_cast<std::size_t>(k)] < threshold) {
                first = k;
                break;
            }
        }
        // The loop stops at 1, so when position 0 alone lies below the threshold, last keeps its
        // default.
        for (long long k = trials - 1; k >= 1; --k) {
            if (counted[static_cast<std::size_t>(k)] && means[static_cast<std::size_t>(k)] < threshold) {
                last = k;
                break;
            }
        }
    }
    double best = DBL_MAX;
    bool found = false;
    for (long long p = first * step; p < last * step + 1; ++p) {
        double mean = 0.0;
        // The strict comparison keeps the earliest of equal means. Callers subtract the position
        // from their starting shift, so a tie goes to the largest shift. Until a trial counts,
        // bestPosition keeps the caller's value.
        if (fine(p, mean) && mean < best) {
            best = mean;
            bestPosition = p;
            found = true;
        }
        std::this_thread::yield();
    }
    return found;
}

// Keeps a run's base-run-shown flag at 1 for a scope.
class ShowBaseRunScope
{
public:
    // The old value is saved in the initialiser list, before the body sets the flag, so nested
    // scopes each put back what they found.
    explicit ShowBaseRunScope(int& flag) : m_flag(flag), m_saved(flag) { m_flag = 1; }
    ~ShowBaseRunScope() { m_flag = m_saved; }
    // A copy would write the saved value back a second time, at the end of its own life.
    ShowBaseRunScope(const ShowBaseRunScope&) = delete;
    ShowBaseRunScope& operator=(const ShowBaseRunScope&) = delete;

private:
    // This refers to the run's own field, so the run must outlive the scope.
    int& m_flag;
    int m_saved;
};

} // namespace

// The direction is the side of the first valid value on which the series strays further. First 20,
// lowest 18, highest 200 compares 180 with 2 and is rising; first 200, lowest 30, highest 205
// compares 5 with 170 and is falling. A flat series gives false, but one without a valid value
// gives true.
bool IsRisingSeries(const double* values, int count)
{
    if (!values || count <= 0)
        return true;
    double lowest = DBL_MAX;
    double highest = -DBL_MAX;
    double first = 0.0;
    bool haveFirst = false;
    for (int i = 0; i < count; ++i) {
        if (!IsAlignValue(values[i]))
            continue;
        if (!haveFirst) {
            first = values[i];
            haveFirst = true;
        }
        lowest = std::min(lowest, values[i]);
        highest = std::max(highest, values[i]);
    }
    if (!haveFirst)
        return true;
    return std::fabs(highest - first) > std::fabs(first - lowest);
}

// Finds the greatest common divisor of the probes' base intervals, so that each of them is a whole
// number of common steps: 200 ms and 300 ms give 100 ms. Measurement type 8 takes in probes of
// every type. When nothing contributes, interval is set to 0 and the result is false.
bool CVekfile::GetCommonSampleInterval(CMilliseconds& interval, int measurementType,
                                       const CSampleInterval* extra) const
{
    long long common = 0;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe || (measurementType != 8 && probe->GetMeasurementType() != measurementType))
            continue;
        CMilliseconds base;
        // A common value of 0 means that no interval has been taken yet, so the first one is used
        // as it is.
        if (probe->GetBaseSampleInterval(base) && base.GetMilliseconds() > 0)
            common = common == 0 ? base.GetMilliseconds() : CalcGreatestCommonDivisor(CMilliseconds(common), base);
        // The extra interval is folded in only when a probe passes the filter above. Folding it in
        // again for later probes does not change the divisor.
        if (extra && extra->GetInterval().GetMilliseconds() > 0)
            common = common == 0 ? extra->GetInterval().GetMilliseconds()
                                 : CalcGreatestCommonDivisor(CMilliseconds(common), extra->GetInterval());
    }
    interval = CMilliseconds(common);
    return common > 0;
}

// Returns an index, not a probe number, and -1 when no probe has usable samples.
int CVekfile::GetFirstProbeWithSamples() const
{
    const int count = GetProbeCount();
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = GetProbeResult(i);
        if (probe && probe->GetUsableSampleCount() > 0)
            return i;
    }
    return -1;
}

// The lowest index wins a tie. The result is also 0 when no probe has a valid value or the run has
// no probes, so it does not prove that such a probe exists.
int CVekfile::GetProbeWithMostValues() const
{
    int best = 0;
    int most = 0;
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        const int valid = probe ? probe->GetValidValueCount() : 0;
        if (valid > most) {
            most = valid;
            best = i;
        }
    }
    return best;
}

// Slides one trace over the other around the position where their peaks coincide, then turns the
// best shift into an offset in milliseconds. Each failure returns 0, which a caller cannot tell
// from a true offset of 0.
CMilliseconds CVekfile::CalculateAlignmentOffset(const CVekfile* other, bool direction, int probeIndex,
                                                 int otherProbeIndex)
{
    if (!other)
        return CMilliseconds(0);
    CMilliseconds intervalA, intervalB;
    if (!GetCommonSampleInterval(intervalA, 0) || !other->GetCommonSampleInterval(intervalB, 0))
        return CMilliseconds(0);
    // Held to the end of the method, so the calls below see the flag at 1 and each early return
    // restores it.
    ShowBaseRunScope shown(m_bShowBaseRun);

    const CProbeResult* a = GetProbeResult(probeIndex);
    // A curve drawn as a band is compared through the line midway between its
    // outer traces, over its full span moved to start at 0 (the curve keeps
    // that span).
    std::unique_ptr<CProbeResult> midline;
    if (const auto* curve = dynamic_cast<const CToleranceCurve*>(other); curve && curve->GetCurveKind() == 2) {
        auto* band = const_cast<CToleranceCurve*>(curve);
        const CZoom& full = band->GetFullZoom();
        // full refers to the curve's own zoom, so the new span is built in a copy and the duration
        // is read before SetFullZoom replaces the original.
        CZoom span(full);
        span.SetStartTime(CMilliseconds(0));
        span.SetEndTime(full.GetDuration());
        band->SetFullZoom(span);
        midline.reset(CreateMidlineProbe(band, CToleranceCurve::traceOuterUpper, CToleranceCurve::traceOuterLower,
                                         false, 0, &band->GetFullZoom()));
        // The midline has its own sampling, so the interval found for the whole curve no longer
        // applies.
        if (midline)
            midline->GetBaseSampleInterval(intervalB);
    }
    const CProbeResult* b = midline ? midline.get() : other->GetProbeResult(otherProbeIndex);
    if (!a || a->GetUsableSampleCount() <= 0 || !b || b->GetUsableSampleCount() <= 0)
        return CMilliseconds(0);

    // evenA and evenB own what a and b point to from here on, so they must stay in scope until the
    // start times are read at the end.
    std::unique_ptr<CProbeResult> evenA = EvenCopy(*a, GetProbeCount() + 1);
    if (evenA) {
        a = evenA.get();
        intervalA = a->GetSegmentInterval(0);
    }
    std::unique_ptr<CProbeResult> evenB = EvenCopy(*b, other->GetProbeCount() + 1);
    if (evenB) {
        b = evenB.get();
        intervalB = b->GetSegmentInterval(0);
    }
    // Checked after the substitutions because a and b may now be the midline or resampled copies.
    // Only measurement type 0 is compared, the same type the common intervals were taken from.
    if (a->GetMeasurementType() != 0 || b->GetMeasurementType() != 0 || a->GetUsableSampleCount() <= 0 ||
        b->GetUsableSampleCount() <= 0)
        return CMilliseconds(0);

    double peakValue = 0.0;
    int peakA = 0, peakB = 0;
    CMilliseconds peakTime;
    // Both calls write to the same peakValue and peakTime; only the two indexes are used
    // afterwards.
    if (!a->FindPeak(peakValue, peakA, peakTime) || !b->FindPeak(peakValue, peakB, peakTime))
        return CMilliseconds(0);

    const long long dA = intervalA.GetMilliseconds();
    const long long dB = intervalB.GetMilliseconds();
    const long long nA = a->GetSampleCount();
    const long long nB = b->GetSampleCount();
    // The search reaches about a quarter of a trace to either side of the peak match. At equal
    // intervals, 400 and 200 samples give quarters of 100 and 50, so half is 50 and 100 positions
    // are searched. At unequal intervals the finer trace sets both the step and the reach.
    const long long qA = static_cast<long long>(static_cast<double>(nA) * 0.25);
    const long long qB = static_cast<long long>(static_cast<double>(nB) * 0.25);
    long long step = 0;
    long long half = 0;
    if (dA == dB) {
        step = dA;
        half = std::min(qA, qB);
    } else if (dA < dB) {
        step = dA;
        half = qA;
    } else {
        step = dB;
        half = qB;
    }
    // An even half makes h / 2 in the unequal branch a whole number of steps.
    if (half % 2 != 0)
        ++half;
    const int align = GetAlignmentMode();
    const long long window = 2 * half;

    long long r0 = 0;
    long long bestPosition = 0;
    if (dA == dB) {
        const std::vector<double> seriesA = SeriesOf(*a);
        const std::vector<double> seriesB = SeriesOf(*b);
        const std::vector<double> smoothA = SmoothedSeriesOf(*a, CMilliseconds(10 * dA));
        const std::vector<double> smoothB = SmoothedSeriesOf(*b, CMilliseconds(10 * dB));
        // With peaks at 120 and 90 and half = 50, s0 is 80 and positions 0 to 99 try the shifts 80
        // down to -19. The peaks coincide at position 50, shift 30.
        const long long s0 = peakA - peakB + half;
        // The smoothed series locate the promising region without being misled by single spikes;
        // the fine pass then judges the unsmoothed values.
        auto coarse = [&](long long p, double& mean) { return ShiftMismatch(smoothA, smoothB, s0 - p, mean); };
        auto fine = [&](long long p, double& mean) { return ShiftMismatch(seriesA, seriesB, s0 - p, mean); };
        if (!TwoPassSearch(window, false, coarse, fine, bestPosition))
            return CMilliseconds(0);
        // Turns samples into milliseconds and reverses the sign: a shift of 30 samples at 1000 ms
        // becomes -30000.
        r0 = -((s0 - bestPosition) * b->GetSegmentInterval(0).GetMilliseconds());
    } else {
        const long long h = half * step;
        // This is the same starting point as above, in milliseconds: the peak distance plus h.
        // With peaks at 50000 and 40000, step 500 and half 100, s0 is 60000 and position 100 gives
        // 10000, where the peaks coincide.
        const long long s0 = (peakA * dA + h / 2) - (peakB * dB - h / 2);
        auto trial = [&](long long p, double& mean) {
            const long long s = s0 - p * step;
            long long tA = s > 0 ? s : 0;
            long long tB = s < 0 ? -s : 0;
            MeanDifference difference;
            // Both clocks advance by the finer interval and stop at the end of the shorter
            // remaining span.
            for (; tA < nA * dA && tB < nB * dB; tA += step, tB += step) {
                double va = 0.0, vb = 0.0;
                if (AlignValueAfterStart(*a, tA, va) && AlignValueAfterStart(*b, tB, vb))
                    difference.Add(va, vb);
            }
            return difference.Mean(mean);
        };
        // No smoothed series exists in this branch, so both passes use the same trial and differ
        // only in the positions they visit.
        auto coarse = [&](long long p, double& mean) { return trial(p, mean); };
        if (!TwoPassSearch(window, false, coarse, trial, bestPosition))
            return CMilliseconds(0);
        r0 = -(s0 - bestPosition * step);
    }

    const long long startA = a->GetAdjustedStartTime(align).GetMilliseconds();
    const long long startB = b->GetAdjustedStartTime(align).GetMilliseconds();
    const long long alignA = a->GetAlignmentOffset().GetMilliseconds();
    const long long alignB = b->GetAlignmentOffset().GetMilliseconds();
    // direction selects the sign of r0 and whose start time is added. With r0 = -30000, starts of
    // 5000 and 2000 and alignment mode 0, true gives -25000 and false gives 32000. The other
    // probe's alignment offset is taken off only when the mode is not 0.
    if (direction)
        return CMilliseconds(r0 + startA - (align ? alignB : 0));
    return CMilliseconds(-r0 + startB - (align ? alignA : 0));
}

// Looks for runLength successive differences beyond stepThreshold, then walks back to where the
// change began. For a falling series the thresholds must be negative to describe a fall. index is
// written only when such a run is found.
bool CVekfile::FindStepStart(const double* values, int count, bool rising, double stepThreshold,
                             double endThreshold, int runLength, int& index)
{
    if (!values || count <= 0 || runLength <= 0)
        return false;
    bool found = false;
    double a = stepThreshold;
    double b = endThreshold;
    int rises = 0;
    int falls = 0;
    double previous = values[0];
    for (int scan = 0; scan < 4; ++scan) {
        const double first = values[0];
        double largestRise = 0.0;
        bool answered = false;
        for (int p = 1; p < count; ++p) {
            const double d = values[p] - previous;
            previous = values[p];
            largestRise = std::max(largestRise, values[p] - first);
            if (rising) {
                rises = d > a ? rises + 1 : 0;
            } else {
                falls = d < a ? falls + 1 : 0;
            }
            if ((rising && rises >= runLength) || (!rising && falls >= runLength)) {
                int q = p;
                // For 20, 20, 20, 21, 25, 30, 36 with thresholds 2 and 1 and a run of 3, the run
                // is complete at index 6. The walk back stops at index 3, where the difference is
                // no longer above 1. A walk that gets down to 1 reports index 0.
                while (q > 1 && (rising ? values[q] - values[q - 1] > b : values[q] - values[q - 1] < b))
                    --q;
                index = q <= 1 ? 0 : q;
                found = true;
                answered = true;
                break;
            }
        }
        // A rising series that had already climbed more than 20 when the run was recognised is
        // scanned again with halved thresholds, to find an earlier start, at most four scans in
        // all. If a later scan finds nothing, the previous index stands.
        if (!(answered && rising && largestRise > 20.0))
            break;
        a /= 2.0;
        b /= 2.0;
    }
    return found;
}

// Scales the thresholds of FindStepStart to the series, so one pair of fractions suits small and
// large changes: a largest rise of 10 with fractions 0.1 and 0.05 gives 1 and 0.5. Direction 1
// means rising, 0 lets IsRisingSeries decide, and other values mean falling.
bool CVekfile::FindStep(const double* values, int count, int& index, double stepFraction, double endFraction,
                        int runLength, int direction)
{
    double largestRise = 0.0;
    double largestFall = 0.0;
    if (count <= 0 || GetStepRange(values, count, &largestRise, &largestFall) != kMathOk || count < 2)
        return false;
    const bool rising = direction == 1 || (direction == 0 && IsRisingSeries(values, count));
    const double g = rising ? largestRise : largestFall;
    return FindStepStart(values, count, rising, g * stepFraction, g * endFraction, runLength, index);
}

// Stores in each comparable probe the offset that lays it on probe 0, using the same peak-centred
// search as CalculateAlignmentOffset but counting in samples throughout.
void CVekfile::AutoAlignProbesByShape()
{
    const int n = GetProbeCount();
    const CProbeResult* first = n > 1 ? GetProbeResult(0) : nullptr;
    CMilliseconds common;
    if (!first || first->GetUsableSampleCount() <= 0 || !GetCommonSampleInterval(common, 0))
        return;
    long long c = common.GetMilliseconds();
    std::unique_ptr<CProbeResult> evenR = EvenCopy(*first, 0);
    const CProbeResult* r = first;
    if (evenR) {
        r = evenR.get();
        c = r->GetSegmentInterval(0).GetMilliseconds();
    }
    double peakValue = 0.0;
    int peakR = 0;
    CMilliseconds peakTime;
    if (!r->FindPeak(peakValue, peakR, peakTime))
        return;
    // Written only after the last check that can abandon the whole alignment, so an early return
    // leaves the stored offsets as they were. The other probes are measured against this zero.
    GetProbeResult(0)->SetAlignmentOffset(CMilliseconds(0));
    // Fixed from the reference's interval before the loop reassigns c, so that the same smoothing
    // window serves all probes.
    const CMilliseconds smoothing(10 * c);
    const std::vector<double> seriesR = SeriesOf(*r);
    const std::vector<double> smoothR = SmoothedSeriesOf(*r, smoothing);
    const long long nR = static_cast<long long>(seriesR.size());
    const long long qR = static_cast<long long>(static_cast<double>(nR) * 0.25);

    for (int l = 1; l < n; ++l) {
        CProbeResult* probe = GetProbeResult(l);
        // A probe passed over here, or one without a peak, keeps the offset it had.
        if (!probe || probe->GetUsableSampleCount() <= 0 || probe->GetMeasurementType() != 0)
            continue;
        std::unique_ptr<CProbeResult> evenP = EvenCopy(*probe, 0);
        const CProbeResult* p = evenP ? evenP.get() : probe;
        int peakP = 0;
        if (!p->FindPeak(peakValue, peakP, peakTime))
            continue;
        const std::vector<double> seriesP = SeriesOf(*p);
        const std::vector<double> smoothP = SmoothedSeriesOf(*p, smoothing);
        const long long nP = static_cast<long long>(seriesP.size());
        long long v = std::min(static_cast<long long>(static_cast<double>(nP) * 0.25), qR);
        if (v % 2 != 0)
            ++v;
        const long long d0 = peakR - peakP + v;
        auto coarse = [&](long long f, double& mean) { return ShiftMismatch(smoothR, smoothP, d0 - f, mean); };
        auto fine = [&](long long f, double& mean) { return ShiftMismatch(seriesR, seriesP, d0 - f, mean); };
        long long best = 0;
        long long shift = 0;
        // If no trial compared anything, shift stays 0 and the probe's offset is reset to 0.
        // Passing true makes the fine pass cover the window when the coarse means are all equal.
        if (TwoPassSearch(2 * v, true, coarse, fine, best))
            shift = d0 - best;
        // The shift counts samples, so it is converted with the interval of the series compared:
        // 12 samples at 1000 ms store -12000.
        c = p->GetSegmentInterval(0).GetMilliseconds();
        probe->SetAlignmentOffset(CMilliseconds(-(c * shift)));
    }
    CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    // The offsets are stored even without a product; only the mode that goes with them is then not
    // recorded.
    if (product) {
        product->SetProbeAlignmentMode(1);
        product->SetProbeAlignmentParameter(0);
    }
}

// Fills one entry per probe index and returns 1 for a rising run, 0 for a falling one. DBL_MAX in
// a time list means no result for that probe. earliest is only ever lowered, so the caller must
// start it high.
int CVekfile::AnalyseProbeShapes(double& earliest, std::vector<double>& fittedTimes,
                                 std::vector<double>& stepTimes, std::vector<CProfileShape>& shapes) const
{
    const int n = GetProbeCount();
    fittedTimes.assign(static_cast<std::size_t>(n), DBL_MAX);
    stepTimes.assign(static_cast<std::size_t>(n), DBL_MAX);
    shapes.assign(static_cast<std::size_t>(n), CProfileShape());
    bool rising = true;
    for (int i = 0; i < n; ++i) {
        const CProbeResult* probe = GetProbeResult(i);
        if (!probe || probe->GetProbeType() == 7 || probe->GetMeasurementType() != 0)
            continue;
        int count = 0;
        CMilliseconds interval, start;
        std::unique_ptr<double[]> values(probe->GetResampledValues(count, interval, start));
        if (!values || count <= 0)
            continue;
        // Probe 0 sets the direction for the whole run. If it is skipped above, the others are
        // analysed as rising.
        if (i == 0)
            rising = IsRisingSeries(values.get(), count);
        int position = 0;
        double extreme = 0.0;
        if (FindExtremeValue(static_cast<unsigned>(count), values.get(), &position, &extreme, rising ? 1 : 0) != kMathOk)
            continue;
        CProfileShape& shape = shapes[static_cast<std::size_t>(i)];
        // The point is stored before the fit, so a probe whose fit fails still has an extreme for
        // grouping and for HighestShapeTime, but no fitted time.
        shape.SetSampleCount(count);
        shape.SetPointCount(1);
        shape.SetPoint(0, static_cast<std::uint32_t>(position), extreme);
        CMilliseconds fitted;
        double factor = 0.0;
        if (!FitSeriesShape(values.get(), count, interval, rising ? 1 : 0, fitted, factor))
            continue;
        const double t = static_cast<double>((start + fitted).GetMilliseconds());
        fittedTimes[static_cast<std::size_t>(i)] = t;
        earliest = std::min(earliest, t);
        shape.SetSlope(static_cast<double>(interval.GetMilliseconds()) * factor);
        int q = 0;
        if (FindStep(values.get(), count, q, 0.1, 0.05, 3, 0))
            stepTimes[static_cast<std::size_t>(i)] =
                static_cast<double>(q) * static_cast<double>(interval.GetMilliseconds()) +
                static_cast<double>(start.GetMilliseconds());
    }
    return rising ? 1 : 0;
}

namespace {

// The fitted time of a probe less its adjusted start time (0 when neither).
double ShapeTimeOf(const CVekfile& run, const std::vector<double>& fitted, int index)
{
    double t = 0.0;
    if (index >= 0 && index < static_cast<int>(fitted.size()) && fitted[static_cast<std::size_t>(index)] < DBL_MAX)
        t = fitted[static_cast<std::size_t>(index)];
    const CProbeResult* probe = run.GetProbeResult(index);
    // A fitted time of 95000 with a start of 5000 gives 90000, the time into the trace. Without a
    // fitted time the result is minus the start.
    if (probe)
        t -= static_cast<double>(probe->GetAdjustedStartTime(1).GetMilliseconds());
    return t;
}

double HighestShapeTime(const CVekfile& run, const std::vector<CProfileShape>& shapes, int from, int count,
                        const std::vector<double>& fitted)
{
    double best = 0.0;
    double t = 0.0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t position = 0;
        double value = 0.0;
        // shapes holds both runs one after the other, so it is read at from + i, while fitted
        // belongs to one run and is read at i. Because best begins at 0, only points above 0 can
        // be chosen.
        if (!run.IsProbeEnabled(i) || !shapes[static_cast<std::size_t>(from + i)].GetPoint(0, position, value) ||
            value <= best)
            continue;
        best = value;
        t = ShapeTimeOf(run, fitted, i);
    }
    return t;
}

// A start before the run's time zero: every probe gets enough not-set
// samples in front (a probe without an interval is left alone) and the
// start becomes 0.
void PadProbesBeforeZero(CVekfile& run, CMilliseconds& newStart)
{
    if (newStart.GetMilliseconds() >= 0)
        return;
    for (CProbeResult* probe : run.m_aProbeResults) {
        const long long interval = probe ? probe->GetSegmentInterval(0).GetMilliseconds() : 0;
        if (interval <= 0)
            continue;
        // The division truncates, and the 1 ensures that the gap is covered: a start of -2500 at
        // 1000 ms needs 3 samples, and -3000 gets 4. Each probe is padded by its own interval.
        const int pad = static_cast<int>(1 - newStart.GetMilliseconds() / interval);
        std::vector<double> unset(static_cast<std::size_t>(pad), kUnsetGap);
        // A probe with edited measurements gets the same padding in both copies, so that their
        // indexes stay matched.
        probe->PrependValues(unset.data(), probe->HasEditedMeasurements() ? unset.data() : nullptr, pad, 1);
    }
    newStart = CMilliseconds(0);
}

} // namespace

// Moves this run's oven start by the difference between the shape times of one probe from each
// run, preferably two probes that fall in the same shape group. other is only read.
void CVekfile::AlignToRunByProfileShape(CVekfile* other)
{
    if (!other)
        return;
    const CRecipe* mine = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    const CRecipe* theirs = other->m_pProcessFile ? other->m_pProcessFile->GetRecipe() : nullptr;
    // Two runs with one speed each and equal line speeds are left where they are. If a recipe is
    // absent or a speed cannot be read, the alignment goes ahead.
    if (mine && theirs && mine->GetLineSpeed().GetSpeedCount() == 1 && theirs->GetLineSpeed().GetSpeedCount() == 1) {
        double a = 0.0, b = 0.0;
        if (GetLineSpeed(a, 0) && other->GetLineSpeed(b, 0) && std::fabs(a - b) < 1e-9)
            return;
    }
    const int e = GetProbeCount();
    const int c = other->GetProbeCount();
    if (e < 1 || c < 1)
        return;
    double earliestThis = DBL_MAX, earliestOther = DBL_MAX;
    std::vector<double> fittedThis, stepsThis, fittedOther, stepsOther;
    std::vector<CProfileShape> shapesThis, shapesOther;
    const int dirThis = AnalyseProbeShapes(earliestThis, fittedThis, stepsThis, shapesThis);
    const int dirOther = other->AnalyseProbeShapes(earliestOther, fittedOther, stepsOther, shapesOther);
    // A rising and a falling run have no corresponding extreme to line up.
    if (dirThis != dirOther)
        return;
    std::vector<CProfileShape> shapes = shapesThis;
    // In the joined list an index below e belongs to this run, and index - e is the probe in the
    // other one.
    shapes.insert(shapes.end(), shapesOther.begin(), shapesOther.end());
    const auto groups = CProfileShape::Group(shapes, {}, false);

    const std::vector<int>* chosen = nullptr;
    int bestThis = 0, bestOther = 0;
    for (const std::vector<int>& group : groups) {
        int inThis = 0, inOther = 0;
        for (int index : group)
            (index < e ? inThis : inOther)++;
        // A later group replaces the chosen one only if it has at least as many probes from both
        // runs: after 3 and 1, a group with 2 and 4 is refused and one with 3 and 2 is taken.
        // Equal counts favour the later group.
        if (inThis >= 1 && inOther >= 1 && inThis >= bestThis && inOther >= bestOther) {
            chosen = &group;
            bestThis = inThis;
            bestOther = inOther;
        }
    }
    double tThis = 0.0, tOther = 0.0;
    if (chosen) {
        int k = -1, l = -1;
        for (int index : *chosen) {
            if (index < e && k < 0)
                k = index;
            if (index >= e && l < 0)
                l = index - e;
        }
        if (k >= 0)
            tThis = ShapeTimeOf(*this, fittedThis, k);
        if (l >= 0)
            tOther = ShapeTimeOf(*other, fittedOther, l);
    } else {
        tThis = HighestShapeTime(*this, shapes, 0, e, fittedThis);
        tOther = HighestShapeTime(*other, shapes, e, c, fittedOther);
    }
    CMilliseconds shift(static_cast<long long>(tThis) - static_cast<long long>(tOther));
    // The difference is snapped before it is added, so the run moves by the snapped amount
    // whatever its present start.
    SnapTimeToSampleStep(shift, false, false, 0);
    CMilliseconds newStart = GetFirstStartTime() + shift;
    // This must come before the oven start is set: a first start of 2000 with a shift of -6000
    // would otherwise give -4000.
    PadProbesBeforeZero(*this, newStart);
    // Moving the oven start carries the timed items along once; moving them
    // again from the former start would shift memos and zooms twice.
    SetOvenStartOffset(newStart, true, false, false);
}

// Aligns on the smoothed peaks of one probe number present in both runs. If no shared number has
// samples, or a peak is not found, the run is left unchanged.
void CVekfile::AlignToRunByPeak(CVekfile* other)
{
    if (!other)
        return;
    const int n = std::min(GetLargestProbeNumber(false), other->GetLargestProbeNumber(false));
    // The probe numbers that occur in this run, in order (no walk over every
    // number up to the largest).
    std::vector<int> numbers;
    GetProbeNumberList(numbers, true, false);
    // Sorting makes the lowest shared number with samples the one that is used.
    std::sort(numbers.begin(), numbers.end());
    const CProbeResult* mine = nullptr;
    const CProbeResult* theirs = nullptr;
    for (int number : numbers) {
        if (number < 1 || number > n)
            continue;
        const CProbeResult* a = FindProbeByNumber(number);
        const CProbeResult* b = other->FindProbeByNumber(number);
        if (a && b && a->GetSampleCount() > 0 && b->GetSampleCount() > 0) {
            mine = a;
            theirs = b;
            break;
        }
    }
    // mine and theirs are set together, so one test covers both.
    if (!mine)
        return;
    // Smooth changes the samples it works on, so it is applied to copies and the measured probes
    // stay as they are.
    CProbeResult mineSmoothed(*mine);
    CProbeResult theirsSmoothed(*theirs);
    mineSmoothed.Smooth(CMilliseconds(3000));
    theirsSmoothed.Smooth(CMilliseconds(3000));
    double peak = 0.0;
    int index = 0;
    CMilliseconds minePeak, theirPeak;
    if (!mineSmoothed.FindPeak(peak, index, minePeak) || !theirsSmoothed.FindPeak(peak, index, theirPeak))
        return;
    // With the other run starting at 10000 and peaks at 95000 and 90000, the new start is 15000.
    CMilliseconds newStart = other->GetFirstStartTime() + (minePeak - theirPeak);
    PadProbesBeforeZero(*this, newStart);
    // The oven-start move shifts the timed items from the former start once.
    SetOvenStartOffset(newStart, true, false, false);
}
