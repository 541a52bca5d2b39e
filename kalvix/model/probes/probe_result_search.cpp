// Searches over a trace: extremes, first and last readings, the times at
// which it crosses a level, and counts over its samples. They only read.
#include "kalvix/model/probes/probe_result.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Answers questions about a trace without changing it, walking it in one of two ways. Some methods
// go by sample index and ask for the time of a sample when they need it; others go run by run
// through GetRun and work the time out as the run's start plus k intervals. Markers for missing
// readings are stored among the values as large numbers, so a search has to tell them from
// readings before it compares. The extremes share one block-wise search, BestSetReading. Most
// results come back through reference parameters, with a return of 1 or 0.
bool IsSet(double v)
{
    return v < kSampleNoReading;
}

// IsGreaterDouble and IsLessDouble without the invalid check, inline for
// the searches' readings.
bool Above(double v, double current)
{
    // A difference smaller than the tolerance counts as equal, so rounding noise cannot move an
    // extreme to a later sample.
    const double d = v - current;
    return !(d > -kNumericTolerance && d < kNumericTolerance) && v > current;
}

bool Below(double v, double current)
{
    // The mirror of Above, with the same band of equality around the current value.
    const double d = v - current;
    return !(d > -kNumericTolerance && d < kNumericTolerance) && v < current;
}

// The time at which the straight line from (t1, v1) to (t2, v2) reaches the
// level, in whole milliseconds; false when it cannot be worked out.
bool CrossingTime(const CMilliseconds& t1, double v1, const CMilliseconds& t2, double v2, double level,
                  CMilliseconds& at)
{
    // x goes in as not set and y as the level, which makes x the coordinate to be solved for. From
    // (1000, 20) to (2000, 40) the level 30 is reached at 1500.
    double x = kNotSetValue;
    double y = level;
    if (SolveLineThroughPoints(t1.GetMillisecondsAsDouble(), v1, t2.GetMillisecondsAsDouble(), v2, &x, &y) !=
            kMathOk ||
        !IsValidValue(x))
        return false;
    // The cast cuts off the fraction, so 1333.3 becomes 1333.
    at = CMilliseconds(static_cast<long long>(x));
    return true;
}

// The index of the set reading that wins over every earlier one by `better`
// (taking its value into `best`), or -1 when no reading is set. The readings
// are read in blocks: a block whose highest set reading (lowest, when not
// Highest) cannot win by `mayWin` over the best so far is passed over, and
// any other is read reading by reading, so that the winner is the one a
// reading-by-reading search finds. mayWin must hold for every value that
// better lets win, and for every value above it (below, when not Highest).
template <bool Highest, typename Better, typename MayWin>
int BestSetReading(const CMeasurements* m, double& best, Better better, MayWin mayWin)
{
    // Null or empty measurements give -1 and leave best as the caller set it.
    const int n = m ? m->GetCount() : 0;
    if (n <= 0)
        return -1;
    const double* values = m->GetValuePointer(0);
    int index = -1;
    int i = 0;
    // The first set reading becomes the best without a comparison, so the start value in best
    // never competes with real readings.
    for (; i < n && index < 0; ++i) {
        if (IsSet(values[i])) {
            best = values[i];
            index = i;
        }
    }
    constexpr int kBlock = 256;
    // Stands in for an unset reading inside a block. It is the infinity that loses against every
    // reading, so a block of markers alone is passed over.
    constexpr double kNone = Highest ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    while (i < n) {
        const int end = std::min(n, i + kBlock);
        // Even and odd positions keep separate extremes, so that neither has to wait for the
        // other's result; they are joined after the loop.
        double e0 = kNone;
        double e1 = kNone;
        int j = i;
        for (; j + 2 <= end; j += 2) {
            const double a = IsSet(values[j]) ? values[j] : kNone;
            const double b = IsSet(values[j + 1]) ? values[j + 1] : kNone;
            e0 = Highest ? (a > e0 ? a : e0) : (a < e0 ? a : e0);
            e1 = Highest ? (b > e1 ? b : e1) : (b < e1 ? b : e1);
        }
        // Takes the last reading of a block with an odd length, which only the final block can
        // have.
        if (j < end) {
            const double a = IsSet(values[j]) ? values[j] : kNone;
            e0 = Highest ? (a > e0 ? a : e0) : (a < e0 ? a : e0);
        }
        const double extreme = Highest ? (e1 > e0 ? e1 : e0) : (e1 < e0 ? e1 : e0);
        // best may change several times within the block, and each reading is then compared with
        // the newest one, as in a plain search.
        if (mayWin(extreme, best)) {
            for (j = i; j < end; ++j) {
                const double v = values[j];
                if (IsSet(v) && better(v, best)) {
                    best = v;
                    index = j;
                }
            }
        }
        i = end;
    }
    return index;
}

}  // namespace

int CProbeResult::GetMaximum(double& maximum, int& index, CMilliseconds& time, int firstOfEquals) const
{
    // These values remain when no reading is set. The return value is that of GetSampleTime, so
    // maximum and index can be filled in even when the result is 0.
    maximum = -kLargestDouble;
    index = 0;
    time = CMilliseconds(0);
    // Greater by the tolerance or more, or (the last of equals) within it.
    const int best = BestSetReading<true>(
        GetMeasurements(), maximum,
        [firstOfEquals](double v, double current) {
            // For 20, 50, 50, 30 the index is 1 with firstOfEquals and 2 without it. In the second
            // case a later reading within the tolerance replaces the maximum, even if it is
            // slightly lower.
            return Above(v, current) || (!firstOfEquals && IsEqualDouble(v, current, true));
        },
        [firstOfEquals](double highest, double current) {
            // Written as a negation so that a difference that is NaN does not skip the block but
            // has it read one by one.
            const double d = highest - current;
            return !(firstOfEquals ? d < kNumericTolerance : d <= -kNumericTolerance);
        });
    if (best < 0)
        return 0;
    index = best;
    return GetSampleTime(index, time);
}

int CProbeResult::GetMinimum(double& minimum, int& index, CMilliseconds& time) const
{
    minimum = kLargestDouble;
    index = 0;
    time = CMilliseconds(0);
    // An equal or nearly equal later reading does not win, so the index is that of the first
    // minimum.
    const int best = BestSetReading<false>(
        GetMeasurements(), minimum, [](double v, double current) { return Below(v, current); },
        [](double lowest, double current) { return !(current - lowest < kNumericTolerance); });
    if (best < 0)
        return 0;
    index = best;
    return GetSampleTime(index, time);
}

int CProbeResult::GetMaximumPlateauCentre(double& maximum, int& index, CMilliseconds& time) const
{
    int first = 0;
    if (!GetMaximum(maximum, first, time, 1))
        return 0;
    const CMeasurements* m = GetMeasurements();
    int end = first;
    // The plateau is the unbroken stretch of exactly equal readings, without the tolerance, that
    // begins at the first maximum.
    while (end < m->GetCount() && IsSet(m->GetValue(end)) && m->GetValue(end) == maximum)
        ++end;
    if (end == first)
        end = first + 1;
    // With equal readings at 4 to 8, end is 9 and the index is 4 + 5 / 2 = 6. An even stretch, 4
    // to 7, also gives 6, the later of its two middle samples.
    index = first + (end - first) / 2;
    // GetMaximum set the time of the first sample of the plateau, so it is read again for the
    // centre.
    GetSampleTime(index, time);
    return 1;
}

int CProbeResult::GetRunsValueRange(double& maximum, double& minimum) const
{
    // Each stretch of the probe's readings in turn.
    const auto eachRun = [this](auto&& take) {
        for (int r = 0; r < GetRunCount(); ++r) {
            double* values = nullptr;
            CMilliseconds interval;
            CMilliseconds start;
            const int length = GetRun(r, values, interval, start);
            if (values != nullptr && length > 0)
                take(values, length);
        }
    };
    maximum = -kLargestDouble;
    minimum = kLargestDouble;
    // The runs hold every reading of the values, and nothing else: their
    // range is the one the values keep (none without a time base).
    double lowest = 0.0;
    double highest = 0.0;
    // The run count is tested first, so the measurements are not touched when there are no runs.
    // The result is 1 all the same; a maximum below the minimum tells the caller that nothing was
    // found.
    if (GetRunCount() == 0 || !GetMeasurements()->GetReadingsRange(lowest, highest))
        return 1;
    minimum = std::min(minimum, lowest);
    maximum = std::max(maximum, highest);
    // A thermocouple's over-range reading (its failure) is no temperature:
    // the range is the one of its readings below the top of the logger's
    // range (the markers count as they did). Found again only for a probe
    // whose largest value lies at or above that top.
    constexpr double kRangeTop = kMeasurementRangeTop - 1e-6;
    // Only measurement type 0 goes on to the second pass, and only when its maximum reaches the
    // top.
    if (GetMeasurementType() != 0 || maximum < kRangeTop)
        return 1;
    maximum = -kLargestDouble;
    minimum = kLargestDouble;
    eachRun([&](const double* values, int length) {
        // Leaves out the band from kRangeTop up to, but not including, kUnsetNoReading. If every
        // value lies in that band, the maximum stays below the minimum.
        for (int k = 0; k < length; ++k)
            if (values[k] < kRangeTop || values[k] >= kUnsetNoReading) {
                maximum = std::max(maximum, values[k]);
                minimum = std::min(minimum, values[k]);
            }
    });
    return 1;
}

int CProbeResult::GetValueRangeInWindow(const CZoom& window, double& maximum, double& minimum, int align) const
{
    // The window counts from the probe's start, the samples do not, so the window is moved onto
    // the time base of the samples. The alignment offset is added only on request.
    CMilliseconds t1 = window.GetStartTime() + m_startTime;
    CMilliseconds t2 = window.GetEndTime() + m_startTime;
    if (align) {
        t1 += m_alignmentOffset;
        t2 += m_alignmentOffset;
    }
    maximum = -kLargestDouble;
    minimum = kLargestDouble;
    for (int r = 0; r < GetRunCount(); ++r) {
        double* values = nullptr;
        CMilliseconds interval;
        CMilliseconds start;
        const int length = GetRun(r, values, interval, start);
        const long long iv = interval.GetMilliseconds();
        for (int k = 0; k < length && values; ++k) {
            const long long t = start.GetMilliseconds() + k * iv;
            if (t < t1.GetMilliseconds())
                continue;
            // A sample counts only if its whole interval ends inside the window. At an interval of
            // 1000, a window from 2000 to 5000 takes the samples at 2000, 3000 and 4000. The break
            // ends this run only; the next one is still examined.
            if (t + iv > t2.GetMilliseconds())
                break;
            if (values[k] > maximum)
                maximum = values[k];
            if (values[k] < minimum)
                minimum = values[k];
        }
    }
    return 1;
}

int CProbeResult::GetValueRangeInZoom(const CZoom& window, double& maximum, double& minimum, int align) const
{
    GetValueRangeInWindow(window, maximum, minimum, align);
    // The start values are the wrong way round, so this is true only if at least one sample was
    // taken.
    return maximum >= minimum ? 1 : 0;
}

int CProbeResult::GetValueRangeInZoom(const CZoom* window, double& maximum, double& minimum, int align) const
{
    // A null window means the whole trace, and align then has no effect.
    if (window)
        return GetValueRangeInZoom(*window, maximum, minimum, align);
    GetRunsValueRange(maximum, minimum);
    return maximum >= minimum ? 1 : 0;
}

// When no reading is valid, value and index keep what the caller put there. index may be null.
int CProbeResult::GetFirstValidValue(double& value, int* index) const
{
    const CMeasurements* m = GetMeasurements();
    const int n = m ? m->GetCount() : 0;
    for (int i = 0; i < n; ++i) {
        if (IsValidValue(m->GetValue(i))) {
            value = m->GetValue(i);
            if (index)
                *index = i;
            return 1;
        }
    }
    return 0;
}

// Searches from the end, so it stops at the latest valid reading; value is left alone when there
// is none.
int CProbeResult::GetLastValidValue(double& value) const
{
    const CMeasurements* m = GetMeasurements();
    for (int i = (m ? m->GetCount() : 0) - 1; i >= 0; --i) {
        if (IsValidValue(m->GetValue(i))) {
            value = m->GetValue(i);
            return 1;
        }
    }
    return 0;
}

int CProbeResult::GetFirstValidValueInWindow(double& value, int* index, const CMilliseconds& t1,
                                             const CMilliseconds& t2) const
{
    double v = 0.0;
    int i1 = 0;
    int i2 = 0;
    int exact = 0;
    CMilliseconds at;
    // Both times are turned into sample indexes, and everything from i1 to i2 inclusive is
    // searched. Only the indexes are used; at and exact are overwritten by the second call.
    if (!FindNearestSample(t1, v, i1, at, exact) || !FindNearestSample(t2, v, i2, at, exact))
        return 0;
    const int count = GetSampleCount();
    const int end = i2 < count - 1 ? i2 : count - 1;
    // Reached with no samples to look at, for instance when t2 belongs to an earlier sample than
    // t1.
    if (end < i1)
        return 0;
    for (int i = i1; i <= end; ++i) {
        const double x = GetValue(static_cast<unsigned>(i));
        if (IsValidValue(x)) {
            value = x;
            if (index)
                *index = i;
            return 1;
        }
    }
    return 0;
}

double CProbeResult::GetValueDifference(int a, int b) const
{
    const CMeasurements* m = GetMeasurements();
    const int n = m ? m->GetCount() : 0;
    // An index outside the readings gives kSampleOutside, which a caller has to tell apart from a
    // real difference.
    if (!m || a < 0 || b < 0 || a >= n || b >= n)
        return kSampleOutside;
    return m->GetValue(a) - m->GetValue(b);
}

int CProbeResult::GetRiseFromFirstValid(int index, double& difference) const
{
    // Stays at this value on every failure. With a first valid reading of 22.5 and a reading of
    // 30.0 at index, the result is 7.5.
    difference = kLargestDouble;
    if (index < 0 || index >= GetSampleCount())
        return 0;
    const double v = GetValue(static_cast<unsigned>(index));
    double first = 0.0;
    if (!IsValidValue(v) || !GetFirstValidValue(first))
        return 0;
    difference = v - first;
    return 1;
}

double CProbeResult::GetValueResolution() const
{
    if (!m_pRaw || m_pRaw->GetCount() == 0)
        return 0.1;
    bool any = false;
    for (int i = 0; i < m_pRaw->GetCount(); ++i) {
        const double v = m_pRaw->GetValue(i);
        if (!IsValidValue(v))
            continue;
        any = true;
        // Takes the first decimal without its sign: 21.5 gives 215 and the digit 5, 21.0 gives 0,
        // and 21.25 gives 212 and the digit 2. One digit other than 0 or 5 rules out steps of a
        // half and ends the search.
        const long long digit = static_cast<long long>(std::fabs(v) * 10.0) % 10;
        if (digit != 0 && digit != 5)
            return 0.1;
    }
    // Half-degree style steps need at least one valid reading as evidence; without one the finer
    // 0.1 is returned, as for a probe without raw readings.
    return any ? 0.5 : 0.1;
}

int CProbeResult::GetNoValueStatistics(int& count, int& total, int& longestStart, int& longestLength) const
{
    // Without raw readings none of the four results is written.
    if (!m_pRaw)
        return 0;
    total = m_pRaw->GetCount();
    count = 0;
    longestStart = 0;
    longestLength = 0;
    int runStart = 0;
    int runLength = 0;
    for (int i = 0; i < total; ++i) {
        if (m_pRaw->IsAlternateMarker(i)) {
            ++count;
            if (runLength == 0)
                runStart = i;
            ++runLength;
            // Updated at every marker, so a stretch that reaches the end of the trace counts too.
            // Only a longer stretch replaces the record: markers at 2, 3, 7 and 8 give a count of
            // 4 and a longest stretch of 2 from index 2.
            if (runLength > longestLength) {
                longestLength = runLength;
                longestStart = runStart;
            }
        } else {
            runLength = 0;
        }
    }
    return 1;
}

int CProbeResult::FindFirstIndexAtOrAbove(double level, int& index) const
{
    // An index of 0 can be a match or no match at all, so the return value has to be tested.
    index = 0;
    return FindFirstIndexAtOrAboveIn(level, 0, GetSampleCount() - 1, index);
}

int CProbeResult::FindFirstIndexAtOrAboveIn(double level, int first, int last, int& index) const
{
    // last is inclusive and n exclusive. Both ends are cut to the samples that exist, and an empty
    // range returns before the measurements are used.
    const int n = std::min(GetSampleCount(), last + 1);
    const int start = std::max(first, 0);
    if (n <= start)
        return 0;
    // What IsGreaterOrEqualDouble(v, level, true) answers for a valid v,
    // tested on the stored values in place.
    const CMeasurements* readings = GetMeasurements();
    // Where the values keep the range of their readings and every one lies
    // more than the tolerance below the level, none answers.
    double lowest = 0.0;
    double highest = 0.0;
    if (readings->IsReadingsRangeKept() &&
        (!readings->GetReadingsRange(lowest, highest) || highest - level <= -kNumericTolerance))
        return 0;
    const double* values = readings->GetValuePointer(0);
    const bool levelValid = IsValidValue(level);
    // Eight values at a time, two side by side, without a branch between
    // them, up to the eight that hold the first one answering (a NaN never
    // answers).
    using Lanes = double __attribute__((vector_size(16)));
    const Lanes at = {level, level};
    // With an invalid level the floor is infinity, so the comparison cannot match a valid value
    // and only equality within the tolerance remains. levelValid does the same in the loop that
    // follows the blocks.
    const double floor = levelValid ? level : std::numeric_limits<double>::infinity();
    const Lanes from = {floor, floor};
    const Lanes tolerance = {kNumericTolerance, kNumericTolerance};
    const Lanes invalid = {kUnsetInvalid, kUnsetInvalid};
    const auto hits = [&](const double* v) {
        Lanes x;
        // Copied because the address of a reading need not have the alignment that the vector type
        // asks for.
        std::memcpy(&x, v, sizeof x);
        const Lanes d = x - at;
        // Each comparison gives all bits set or none per lane, so & and | join the conditions
        // without branching. This test has to stay the same as the one in the single-value loop,
        // or a match could be passed over.
        return (x < invalid) & (x > -invalid) & (((d > -tolerance) & (d < tolerance)) | (x >= from));
    };
    int block = start;
    for (; block + 8 <= n; block += 8) {
        const auto any = hits(values + block) | hits(values + block + 2) | hits(values + block + 4) |
                         hits(values + block + 6);
        if ((any[0] | any[1]) != 0)
            break;
    }
    // Finds the exact place inside the block that matched, and covers the last values when fewer
    // than eight are left. With 20 samples and the first match at 13, block 0 to 7 is passed over,
    // block 8 to 15 stops the loop, and this one starts at 8.
    for (int i = block; i < n; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        const double d = v - level;
        if ((d > -kNumericTolerance && d < kNumericTolerance) || (levelValid && v >= level)) {
            index = i;
            return 1;
        }
    }
    return 0;
}

int CProbeResult::FindNthIndexEqualTo(double value, int n) const
{
    // n counts from 1, so 0 or less cannot be met. For 5, 7, 5, 5 the second 5 is at index 2.
    if (!GetMeasurements() || n <= 0)
        return -1;
    int seen = 0;
    // seen goes up only after the equality has held, because && does not evaluate its right side
    // otherwise.
    for (int i = 0; i < GetSampleCount(); ++i)
        if (IsEqualDouble(GetValue(static_cast<unsigned>(i)), value, true) && ++seen == n)
            return i;
    return -1;
}

int CProbeResult::CountSamplesAtOrAbove(double level, const CZoom* zoom) const
{
    int counted = 0;
    for (int i = 0; i < GetSampleCount(); ++i) {
        double v = 0.0;
        CMilliseconds t;
        CMilliseconds interval;
        if (!GetSample(i, v, t, interval))
            continue;
        if (zoom) {
            // Leaving the loop here relies on sample times that do not go back; samples before the
            // window are merely skipped.
            if (t > zoom->GetEndTime())
                break;
            if (!zoom->ContainsTime(t))
                continue;
        }
        if (IsGreaterOrEqualDouble(v, level, true))
            ++counted;
    }
    return counted;
}

int CProbeResult::FindLevelTime(double level, CMilliseconds& time, int atOrAbove, int fromOtherSide) const
{
    time = CMilliseconds(0);
    if (GetMeasurementType() != 0)
        return 0;
    for (int r = 0; r < GetRunCount(); ++r) {
        double* values = nullptr;
        CMilliseconds interval;
        CMilliseconds start;
        const int length = GetRun(r, values, interval, start);
        // Begins anew with each run, so a crossing has to be seen within one run.
        bool passed = false;  // samples on the other side were seen
        for (int k = 0; k < length && values; ++k) {
            const double v = values[k];
            bool hit = false;
            if (!fromOtherSide) {
                // Without fromOtherSide the first sample that satisfies the comparison is enough,
                // even if the trace began there.
                hit = atOrAbove ? IsGreaterOrEqualDouble(v, level, true) : IsLessOrEqualDouble(v, level, true);
            } else if (!atOrAbove) {
                // A run whose first sample is already beyond the level is a hit at once. Otherwise
                // a sample equal to the level counts as the other side, because that test comes
                // first, so the hit has to lie clearly below.
                if (k == 0 && IsLessDouble(v, level, true))
                    hit = true;
                else if (IsGreaterOrEqualDouble(v, level, true))
                    passed = true;
                else if (passed && IsLessOrEqualDouble(v, level, true))
                    hit = true;
            } else {
                // The same in the other direction. For level 100 and readings 100, 90, 105, the
                // first two set passed and the third is the hit.
                if (k == 0 && IsGreaterDouble(v, level, true))
                    hit = true;
                else if (IsLessOrEqualDouble(v, level, true))
                    passed = true;
                else if (passed && IsGreaterOrEqualDouble(v, level, true))
                    hit = true;
            }
            if (hit) {
                // The time is that of the sample itself; nothing is interpolated between it and
                // the one before.
                time = CMilliseconds(start.GetMilliseconds() + k * interval.GetMilliseconds());
                return 1;
            }
        }
    }
    return 0;
}

int CProbeResult::FindTwoLevelTimes(double level1, CMilliseconds& time1, double level2, CMilliseconds& time2) const
{
    if (GetMeasurementType() != 0)
        return 0;
    // State 1 waits for a reading at or below level1, state 2 for one at or above it, and state 3
    // for one at or above level2. The state carries over from run to run.
    int state = 1;
    for (int r = 0; r < GetRunCount(); ++r) {
        double* values = nullptr;
        CMilliseconds interval;
        CMilliseconds start;
        const int length = GetRun(r, values, interval, start);
        for (int k = 0; k < length && values; ++k) {
            const double v = values[k];
            const CMilliseconds t(start.GetMilliseconds() + k * interval.GetMilliseconds());
            // A sample moves the state on by one step at most. With levels 50 and 100, readings
            // 20, 60, 110 at 0, 1000 and 2000 give times 1000 and 2000; after a jump from 20 to
            // 120, time2 has to come from a later sample.
            if (state == 1) {
                if (IsLessOrEqualDouble(v, level1, true))
                    state = 2;
            } else if (state == 2) {
                if (IsGreaterOrEqualDouble(v, level1, true)) {
                    time1 = t;
                    state = 3;
                }
            } else if (IsGreaterOrEqualDouble(v, level2, true)) {
                time2 = t;
                return 1;
            }
        }
    }
    // time1 may already have been written here, so neither time may be used when the result is 0.
    return 0;
}

int CProbeResult::GetRiseToPeakTime(CMilliseconds& duration, int& riseIndex, int& peakIndex) const
{
    duration = CMilliseconds(0);
    riseIndex = -1;
    peakIndex = -1;
    double maximum = 0.0;
    int peak = 0;
    CMilliseconds peakTime;
    if (!GetMaximum(maximum, peak, peakTime, 1))
        return 0;
    // Set before the rise is searched for, so the peak index is available even when the method
    // returns 0 for lack of a rise.
    peakIndex = peak;
    bool haveReference = false;
    double reference = 0.0;
    for (int i = 0; i < GetSampleCount(); ++i) {
        const double v = GetValue(static_cast<unsigned>(i));
        if (!IsValidValue(v))
            continue;
        if (!haveReference) {
            reference = v;
            haveReference = true;
        } else if (v - reference >= 10.0) {
            riseIndex = i;
            break;
        }
    }
    if (riseIndex < 0)
        return 0;
    CMilliseconds riseTime;
    GetSampleTime(riseIndex, riseTime);
    duration = peakTime - riseTime;
    return 1;
}

int CProbeResult::GetTimeAboveLevelWindowEx(int startIndex, double level, CMilliseconds& timeAbove,
                                            CMilliseconds& firstTime, double& minimum, double& maximum, int lowerBound,
                                            int upperLimit) const
{
    timeAbove = CMilliseconds(0);
    minimum = kLargestDouble;
    maximum = -kLargestDouble;
    const CMeasurements* m = GetMeasurements();
    const int count = GetSampleCount();
    // The sample to start from must hold a reading, since its value decides whether the search
    // first goes back or only forward.
    if (!m || startIndex < 0 || startIndex >= count || !IsSet(m->GetValue(startIndex)) || m_segments.empty())
        return 0;
    // lowerBound is itself excluded, so the first sample that may be used is the one after it.
    int c = startIndex > lowerBound + 1 ? startIndex : lowerBound + 1;
    if (m->GetValue(startIndex) >= level) {
        // The start lies inside a stretch at or above the level, so its beginning is looked for
        // backwards. Missing readings do not end the stretch. The loop stops on the sample before
        // the stretch, hence c = j + 1.
        int j = c;
        // Never before the first sample, whatever bound the caller gives.
        while (j > lowerBound && j >= 0) {
            if (IsSet(m->GetValue(j)) && m->GetValue(j) < level)
                break;
            --j;
        }
        c = j + 1;
    }
    if (c >= count)
        return 0;
    // upperLimit is exclusive; 0, a negative value or one past the end means up to the last
    // sample.
    const int end = upperLimit > 0 && upperLimit < count ? upperLimit : count;
    int segment = FindSegmentOfIndex(c);
    if (segment < 0)
        return 0;
    CMilliseconds interval = m_segments[static_cast<std::size_t>(segment)].GetInterval();
    bool begun = false;
    bool anySet = false;
    for (int k = c; k < end; ++k) {
        const double v = m->GetValue(k);
        // A missing reading adds no time and does not end the stretch.
        if (IsSet(v)) {
            anySet = true;
            // Taken before the level is tested, so readings ahead of the stretch and the one that
            // ends it count in the range as well.
            if (v < minimum)
                minimum = v;
            if (v > maximum)
                maximum = v;
            if (v >= level) {
                // Each sample at or above the level adds its own interval. With level 100, an
                // interval of 1000, no bounds and a start at index 2, readings 90, 105, 110, 95
                // give 2000, a minimum of 95 and a maximum of 110.
                timeAbove += interval;
                if (!begun)
                    GetSampleTime(k, firstTime);
                begun = true;
            } else if (begun) {
                break;
            }
        }
        // The interval changes after sample k has been counted, because the next segment starts
        // with sample k + 1.
        if (segment + 1 < GetSampleIntervalCount() &&
            static_cast<long long>(m_segments[static_cast<std::size_t>(segment) + 1].GetFirstSampleIndex()) == k + 1) {
            ++segment;
            interval = m_segments[static_cast<std::size_t>(segment)].GetInterval();
        }
    }
    // Tells that a reading was seen, not that the level was reached: timeAbove can be 0, and
    // firstTime is then not written.
    return anySet ? 1 : 0;
}

int CProbeResult::GetExcursionAboveLevel(double level, CMilliseconds& duration, CMilliseconds& start,
                                         CMilliseconds& end) const
{
    if (!IsTimedPerSample())
        return 0;
    bool anyRead = false;
    bool started = false;
    bool ended = false;
    bool havePrevious = false;
    double previousValue = 0.0;
    CMilliseconds previousTime;
    CMilliseconds from;
    CMilliseconds to;
    // Stops after the first excursion; later ones are not looked at.
    for (int i = 0; i < GetSampleCount() && !ended; ++i) {
        double v = 0.0;
        CMilliseconds t;
        CMilliseconds interval;
        if (!GetSample(i, v, t, interval))
            continue;
        anyRead = true;
        if (!started) {
            if (IsValidValue(v) && v >= level) {
                // A trace that is already at or above the level at its first sample has no earlier
                // point to interpolate from, so the excursion starts at that sample.
                if (!havePrevious) {
                    from = t;
                    started = true;
                } else if (CrossingTime(previousTime, previousValue, t, v, level, from)) {
                    started = true;
                }
            }
        } else if (v < level) {
            // With level 100 and readings 80, 120, 80 at 0, 1000 and 2000, the excursion runs from
            // 500 to 1500. If the crossing cannot be worked out, the time of the sample below the
            // level is taken.
            if (!CrossingTime(previousTime, previousValue, t, v, level, to))
                to = t;
            ended = true;
        }
        havePrevious = true;
        previousValue = v;
        previousTime = t;
    }
    if (started) {
        // The trace ended while still above the level, so the last sample read closes the
        // excursion.
        if (!ended)
            to = previousTime;
        start = from;
        end = to;
        duration = to - from;
    }
    // The result says only that samples were read. Without an excursion, start, end and duration
    // keep the caller's values.
    return anyRead ? 1 : 0;
}

int CProbeResult::GetMinMaxInWindow(const CZoom& window, double& maximum, double& minimum, int align) const
{
    maximum = -kLargestDouble;
    minimum = kLargestDouble;
    // Here the origin is taken off each sample's time, whereas GetValueRangeInWindow moves the
    // window instead.
    const long long origin = GetAdjustedStartTime(align).GetMilliseconds();
    const int count = GetSampleCount();
    for (int i = 0; i < count; ++i) {
        const double v = GetValue(static_cast<unsigned>(i));
        CMilliseconds t;
        if (IsUnsetSample(v) || !GetSampleTime(i, t))
            continue;
        // Only the moment of the sample has to lie in the window, not the interval that follows
        // it.
        if (!window.ContainsTime(CMilliseconds(t.GetMilliseconds() - origin)))
            continue;
        maximum = std::max(maximum, v);
        minimum = std::min(minimum, v);
    }
    // The result is 1 even if no sample was taken; the maximum is then still below the minimum.
    return 1;
}
