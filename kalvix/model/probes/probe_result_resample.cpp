// Rebuilding a trace on a new regular time base and smoothing its values.
#include "kalvix/model/probes/probe_result.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Turns a trace into evenly spaced readings, or smooths it with a weighted moving average.
// ResampleToPointsInPlace and ResampleAtInterval build a separate trace first and replace the
// probe's own through CopyFrom only once the values are found, so a failed look-up leaves the
// probe as it was. The collectors at the common interval hand back an array, or a pointer into the
// readings where these already fit. SmoothTrace does the averaging for Smooth and SmoothInto; it
// reads one array and writes another, because each window needs its neighbours unsmoothed.
CProbeResult* CProbeResult::ResampleToPoints(int points, const CMilliseconds& interval, int allowGaps,
                                             int useComputedStep) const
{
    CMilliseconds end;
    CMilliseconds start;
    // GetTimeRange fills the end first and the start second. Fewer than two points have no step
    // between them, and one point would make the divisions below divide by zero.
    if (!GetTimeRange(end, start, 0) || points < 2)
        return nullptr;
    const long long span = (end - start).GetMilliseconds();
    const long long step = span / (points - 1);
    const double exact = static_cast<double>(span) / static_cast<double>(points - 1);
    const double fraction = exact - std::trunc(exact);

    // A trace of one segment with a reading at every sample (a predicted
    // trace, or one just downloaded) is read directly: a point on a sample
    // takes its reading, any other one the line through the two samples
    // around it, as the look-up by time gives them; nothing is extrapolated
    // before the first sample or after the last.
    const CMeasurements* m = GetMeasurements();
    const int count = m ? m->GetCount() : 0;
    int firstIndex = 0;
    int lastIndex = 0;
    CMilliseconds segmentStart;
    CMilliseconds segmentEnd;
    // Stays 0 unless there is exactly one segment, which also guards the access to m_segments[0].
    // directValue divides by it, so it may run only when direct is true.
    const long long iv = GetSampleIntervalCount() == 1 ? m_segments[0].GetInterval().GetMilliseconds() : 0;
    bool direct = iv > 0 && count >= 2 && m_nFirstValidCache == -1 && m_nLastValidCache == 0 &&
                  GetSegmentBounds(0, firstIndex, segmentStart, lastIndex, segmentEnd, 0, 0) && firstIndex == 0 &&
                  lastIndex == count - 1 && GetRunCount() >= 1;
    const double* readings = direct ? m->GetValuePointer(0) : nullptr;
    // A single marker or invalid value anywhere sends the whole trace to the general look-up,
    // because directValue does not test the readings it uses.
    for (int i = 0; direct && i < count; ++i)
        direct = readings[i] < kSampleNoReading && IsValidValue(readings[i]);
    const long long first = segmentStart.GetMilliseconds();
    const long long last = segmentEnd.GetMilliseconds();
    // With first = 0 and iv = 1000, time 2500 gives below = 2 and belowAt = 2000, so the value
    // lies on the line between readings 2 and 3. The exact-sample branch also keeps below + 1
    // inside the array when time equals last.
    auto directValue = [&](long long time, double& value) {
        if (time < first || time > last)
            return false;
        const long long below = (time - first) / iv;
        const long long belowAt = first + below * iv;
        if (belowAt == time) {
            value = readings[below];
            return true;
        }
        return InterpolateSamples(readings[below], CMilliseconds(belowAt), readings[below + 1],
                                  CMilliseconds(belowAt + iv), CMilliseconds(time), value);
    };

    auto trace = std::make_unique<CProbeResult>(0);
    std::vector<double> values(static_cast<std::size_t>(points));
    long long t = 0;
    // Starts at one fraction because the sum is tested after the step it belongs to. A span of 10
    // over 5 points has step 2 and fraction 0.5, and the times come out as 0, 2, 5, 7 and 10.
    double accumulated = fraction;
    for (int k = 0; k < points; ++k) {
        double value = 0.0;
        int isSample = 0;
        int index = 0;
        const bool found = direct ? directValue(t, value)
                                  : LookupValueNearTime(CMilliseconds(t), value, isSample, index, 0, 1, 1) != 0;
        if (!found) {
            // Without gaps allowed, one point that has no value gives up the whole trace, and the
            // unique_ptr frees what was built.
            if (!allowGaps)
                return nullptr;
            value = kSampleGap;
        }
        values[static_cast<std::size_t>(k)] = value;
        // The fractions the whole-millisecond step loses are paid back one
        // millisecond at a time, so that the last point lands on the end.
        t += step;
        accumulated += fraction;
        if (accumulated > 1.0) {
            accumulated -= 1.0;
            t += 1;
        }
    }
    trace->AppendRawValues(values.data(), points, 0);
    // The new trace has a single segment. Its interval is the caller's, or the whole-millisecond
    // step without the fractions when useComputedStep is set.
    const CSampleInterval segment(useComputedStep ? CMilliseconds(step) : interval, 0u, CMilliseconds(0));
    trace->AddSampleInterval(&segment);
    // The caller owns the returned trace and has to delete it. A null result means that no trace
    // was made.
    return trace.release();
}

void CProbeResult::ResampleToPointsInPlace(int points, const CMilliseconds& interval, int allowGaps)
{
    std::unique_ptr<CProbeResult> trace(ResampleToPoints(points, interval, allowGaps, 0));
    if (!trace)
        return;
    // The base part and the probe number of this probe go into the new trace first, so that
    // copying the trace back does not replace them with those of a fresh object.
    trace->CProbe::operator=(*this);
    trace->SetProbeNumber(m_nProbeNumber);
    // The copy option is held at 0 while CopyFrom runs and put back afterwards, so the probe keeps
    // its own setting.
    const unsigned char option = m_nCopyOption;
    m_nCopyOption = 0;
    CopyFrom(trace.get());
    m_nCopyOption = option;
}

void CProbeResult::ResampleAtInterval(const CMilliseconds& interval, int allowGaps)
{
    CMilliseconds end;
    CMilliseconds start;
    // A step that is not positive would never reach the end.
    if (!GetTimeRange(end, start, 0) || interval.GetMilliseconds() <= 0)
        return;
    auto trace = std::make_unique<CProbeResult>(0);
    // Steps from the start and takes the end only if a step falls on it: from 0 to 2500 at 1000
    // the points are 0, 1000 and 2000.
    for (CMilliseconds t = start; t <= end; t += interval) {
        double value = 0.0;
        int isSample = 0;
        int index = 0;
        if (!LookupValueNearTime(t, value, isSample, index, 0, 1, 1)) {
            if (!allowGaps)
                return;
            value = kSampleGap;
        }
        trace->AppendRawValues(&value, 1, 0);
    }
    const CSampleInterval segment(interval, 0u, CMilliseconds(0));
    trace->AddSampleInterval(&segment);
    trace->CProbe::operator=(*this);
    trace->SetProbeNumber(m_nProbeNumber);
    const unsigned char option = m_nCopyOption;
    m_nCopyOption = 0;
    CopyFrom(trace.get());
    m_nCopyOption = option;
}

namespace {

// The values of a trace at the common interval: where they lie (in place
// in the readings, or in an array of their own) and how many.
struct CommonIntervalValues
{
    const double* values = nullptr;
    // Null when values points into the readings. Otherwise it equals values, was made with new[]
    // and must be released with delete[] by whoever receives it.
    double* owned = nullptr;
    int first = 0;
    int count = 0;
};

} // namespace

// One segment at the common interval with a reading at every sample and no
// cached bound in the way: each time falls exactly on a sample, whose
// reading is what the look-up would give, so the readings are the values
// (relativeToFirst < 0: in place, else copied). Otherwise each is looked up.
static CommonIntervalValues CollectAtCommonInterval(const CProbeResult& trace, const CMeasurements* m,
                                                    const CSampleIntervalList& segments,
                                                    int firstCache, int lastCache, int& count,
                                                    CMilliseconds& interval, CMilliseconds& startTime,
                                                    int relativeToFirst)
{
    CommonIntervalValues found;
    // A provisional count that stays in place on the early returns below, so a caller must test
    // the returned pointer and not the count.
    count = trace.GetSampleCount();
    CMilliseconds spanStart;
    CMilliseconds spanEnd;
    if (!trace.GetTimeSpan(spanStart, spanEnd, 0, 0))
        return found;
    if (!trace.GetCommonIntervalInWindow(spanStart, spanEnd, interval))
        return found;
    if (!m)
        return found;
    const int n = m->GetCount();
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (m->HasValue(i))
            first = i;
    if (first < 0)
        return found;
    int last = first;
    for (int i = n - 1; i > first; --i) {
        if (m->HasValue(i)) {
            last = i;
            break;
        }
    }
    // The first reading present is the zero point for relative values, even where the look-up is
    // used for the others.
    const double reference = m->GetValue(first);
    CMilliseconds firstTime;
    CMilliseconds lastTime;
    if (!trace.GetSampleTime(first, firstTime) || !trace.GetSampleTime(last, lastTime))
        return found;
    startTime = firstTime;
    // Counts whole intervals between the first and the last reading, so the last reading itself is
    // not among the values. Readings at 0 to 9000 ms with an interval of 1000 give 9 values, for 0
    // to 8000.
    const long long whole = (lastTime - firstTime).GetMilliseconds() / interval.GetMilliseconds();
    count = static_cast<int>(whole);
    if (whole <= 0)
        return found;
    found.first = first;
    found.count = count;
    const double* readings = m->GetValuePointer(0);
    // Here a lastCache of 0 and a firstCache of -1 mean that there is no bound. Otherwise the
    // whole stretch from first to first + whole - 1 has to lie within the bounds, and in any case
    // within the n readings.
    bool direct = segments.size() == 1 && segments[0].GetInterval() == interval &&
                  (lastCache == 0 || first + whole - 1 <= lastCache) && (firstCache == -1 || first >= firstCache) &&
                  first + whole <= n;
    // Block by block, without a branch per value.
    for (long long b = 0; direct && b < whole; b += 256) {
        const long long end = std::min(whole, b + 256);
        int readingsInBlock = 0;
        for (long long k = b; k < end; ++k)
            readingsInBlock += readings[first + k] < kSampleNoReading ? 1 : 0;
        direct = readingsInBlock == end - b;
    }
    // The pointer handed out belongs to the measurements and is good only as long as their storage
    // stays unchanged; owned stays null.
    if (direct && relativeToFirst < 0) {
        found.values = readings + first;
        return found;
    }
    auto* values = new double[static_cast<std::size_t>(whole)];
    found.values = found.owned = values;
    if (direct) {
        for (long long k = 0; k < whole; ++k) {
            double value = readings[first + k];
            if (relativeToFirst > 0 && IsValidValue(value))
                value -= reference;
            values[k] = value;
        }
        return found;
    }
    for (long long k = 0; k < whole; ++k) {
        double value = 0.0;
        int isSample = 0;
        int index = 0;
        // The result of the look-up is not tested, so that every position of the array is filled
        // and index k keeps standing for firstTime + k * interval.
        trace.LookupValueNearTime(CMilliseconds(firstTime.GetMilliseconds() + k * interval.GetMilliseconds()),
                                  value, isSample, index, 1, 1, 1);
        // A failed lookup keeps its marker; only readings are made relative.
        if (relativeToFirst > 0 && IsValidValue(value))
            value -= reference;
        values[k] = value;
    }
    return found;
}

double* CProbeResult::SampleAtCommonInterval(int& count, CMilliseconds& interval, CMilliseconds& startTime,
                                             int relativeToFirst) const
{
    // The flag is reduced to 1 or 0 because a negative value would ask for the readings in place,
    // and owned would then be null. The caller releases the array with delete[].
    return CollectAtCommonInterval(*this, GetMeasurements(), m_segments, m_nFirstValidCache, m_nLastValidCache,
                                   count, interval, startTime, relativeToFirst ? 1 : 0)
        .owned;
}

const double* CProbeResult::ReadAtCommonInterval(int& count, CMilliseconds& interval, CMilliseconds& startTime,
                                                 double*& owned) const
{
    const CommonIntervalValues found = CollectAtCommonInterval(
        *this, GetMeasurements(), m_segments, m_nFirstValidCache, m_nLastValidCache, count, interval, startTime, -1);
    // The caller reads through the returned pointer but releases only owned, which is null when
    // the values lie in the readings.
    owned = found.owned;
    return found.values;
}

void CProbeResult::ExtendEndsAndResample(int fillEnds)
{
    if (fillEnds && m_pRaw) {
        const int runs = GetRunCount();
        // The front and back of the runs may be read only when there is at least one run.
        if (runs > 0) {
            const SProbeRun firstRun = m_runs.front();
            const SProbeRun lastRun = m_runs.back();
            const CMeasurements* active = GetMeasurements();
            const double head = active->GetValue(firstRun.first);
            const double tail = active->GetValue(lastRun.first + lastRun.length - 1);
            // Head and tail come from the active readings but are written to the raw ones. With
            // one run over samples 3 to 7 of 10, samples 0 to 2 take reading 3, and samples 8 and
            // 9 take reading 7.
            for (int i = 0; i < firstRun.first && i < m_pRaw->GetCount(); ++i)
                m_pRaw->SetValue(i, head);
            for (int i = lastRun.first + lastRun.length; i < m_pRaw->GetCount(); ++i)
                m_pRaw->SetValue(i, tail);
            InvalidateCache();
        }
    }
    // Gaps are not allowed here, so a time without a value inside the trace leaves it at its old
    // time base, with the ends already filled.
    if (!m_segments.empty() && m_segments[0].GetInterval().GetMilliseconds() > 0)
        ResampleAtInterval(m_segments[0].GetInterval(), 0);
}

void CProbeResult::SmoothTrace(const CMeasurements* measurements, double* values, int count,
                               const CMilliseconds& window) const
{
    if (!measurements || !values || count <= 0)
        return;
    const int runs = GetRunCount();
    std::vector<double> weights;
    long long halfWidth = -1;
    for (int r = 0; r < runs; ++r) {
        double* runValues = nullptr;
        CMilliseconds interval;
        CMilliseconds runStart;
        const int length = GetRun(r, runValues, interval, runStart);
        const int a = m_runs[static_cast<std::size_t>(r)].first;
        const long long iv = interval.GetMilliseconds();
        // Half the window in samples, rounded down: 5000 ms at an interval of 1000 gives 2. A
        // result of 0 leaves one weight, and each sample keeps its own value.
        const long long g = iv > 0 ? (window.GetMilliseconds() / iv) / 2 : 0;
        if (g != halfWidth) {
            halfWidth = g;
            weights.assign(static_cast<std::size_t>(2 * g + 1), 0.0);
            // The weights form a triangle with its peak on the sample itself: for g = 2 they are
            // 1, 2, 3, 2, 1. They are rebuilt only when a run's interval changes g.
            for (long long o = -g; o <= g; ++o)
                weights[static_cast<std::size_t>(o + g)] = static_cast<double>(g + 1 - (o < 0 ? -o : o));
        }
        long long validFirst = a;
        long long validLast = static_cast<long long>(a) + length - 1;
        // Only the outer ends of the trace lose g samples. For a single run over samples 0 to 9
        // with g = 2, samples 0, 1, 8 and 9 get kSampleNoValue. Ends between runs are averaged
        // over a partial window instead.
        if (r == 0)
            validFirst += g;
        if (r == runs - 1)
            validLast -= g;
        const CMilliseconds runEnd(runStart.GetMilliseconds() + (length - 1) * iv);
        // Also held to count, the length of the caller's array, which may be shorter than the run.
        const long long stop = std::min<long long>(static_cast<long long>(a) + length - 1, count - 1);
        for (long long k = a; k <= stop; ++k) {
            if (k < validFirst || k > validLast) {
                values[k] = kSampleNoValue;
                continue;
            }
            double sum = 0.0;
            double used = 0.0;
            if (k - g >= a && k + g < static_cast<long long>(a) + length && k + g < measurements->GetCount()) {
                // The whole window lies in the run: every weight counts.
                const double* window = measurements->GetValuePointer(static_cast<int>(k - g));
                for (long long o = 0; o <= 2 * g; ++o) {
                    const double w = weights[static_cast<std::size_t>(o)];
                    sum += w * window[o];
                    used += w;
                }
                values[k] = used > 0.0 ? sum / used : measurements->GetValue(static_cast<int>(k));
                continue;
            }
            // The window sticks out of the run. Neighbours that belong neither by index nor by
            // time are left out, and dividing by the weights used keeps the average from being
            // pulled down.
            for (long long o = -g; o <= g; ++o) {
                const long long j = k + o;
                if (j < 0 || j >= measurements->GetCount())
                    continue;
                bool inRun = j >= a && j < static_cast<long long>(a) + length;
                if (!inRun) {
                    CMilliseconds t;
                    inRun = GetSampleTime(static_cast<int>(j), t) && runStart <= t && t <= runEnd;
                }
                if (!inRun)
                    continue;
                const double w = weights[static_cast<std::size_t>(o + g)];
                sum += w * measurements->GetValue(static_cast<int>(j));
                used += w;
            }
            values[k] = used > 0.0 ? sum / used : measurements->GetValue(static_cast<int>(k));
        }
    }
}

void CProbeResult::Smooth(const CMilliseconds& window)
{
    if (m_pRaw && m_pRaw->GetCount() > 0) {
        // The copy takes the results while the window goes on reading the original. It also means
        // that samples outside the runs keep their readings.
        CMeasurements copy(*m_pRaw);
        SmoothTrace(m_pRaw, copy.GetValuePointer(0), copy.GetCount(), window);
        *m_pRaw = copy;
    }
    if (m_pEdited && m_pEdited->GetCount() > 0) {
        CMeasurements copy(*m_pEdited);
        SmoothTrace(m_pEdited, copy.GetValuePointer(0), copy.GetCount(), window);
        *m_pEdited = copy;
    }
    InvalidateCache();
}

void CProbeResult::SmoothInto(double* values, int count, const CMilliseconds& window) const
{
    // Positions of values that lie in no run are left untouched, so the caller has to fill the
    // array beforehand. It must not be the measurements' own storage, or later windows would read
    // smoothed values.
    SmoothTrace(GetMeasurements(), values, count, window);
}
