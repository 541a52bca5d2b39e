// Fitting an ideal or tolerance curve to the zones of an oven before zone
// settings are derived from it.
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/curves/zone_boundary_fit.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Slack in millimetres, so rounding in a time-to-position product does not decide a comparison.
constexpr double kPositionEpsilon = 1e-9;

// Speed is in millimetres per millisecond and must not be zero. The cast drops the fraction: 1000
// mm at 0.3 gives 3333 ms.
CMilliseconds TimeAtPosition(double position, double speed)
{
    return CMilliseconds(static_cast<long long>(position / speed));
}

double ZoneEnd(const CZone& zone)
{
    return zone.GetStartPosition().GetMillimeters() + zone.GetLength().GetMillimeters();
}

bool SampleTime(const CProbeResult& trace, int index, CMilliseconds& time)
{
    return trace.GetSampleTime(index, time) != 0;
}

// The peak lies in the last heated zone: it goes to that zone's end, the
// samples after it follow, are drawn back again with re-interpolation when
// the zone is not the last inner one, and samples past the inner length go.
bool MovePeakToZoneEnd(CProbeResult& trace, const CZone& zone, int zoneIndex, int zoneCount,
                       int peak, const CMilliseconds& peakTime, double speed, double innerLength, int& n)
{
    const CMilliseconds zoneEnd = TimeAtPosition(ZoneEnd(zone), speed);
    const CMilliseconds shift = zoneEnd - peakTime;
    // The later samples move before the peak does, to make room for it. With the peak at 60000 ms,
    // the zone end at 66000 and the next sample at 64000, that sample goes to 70000 first;
    // otherwise the peak would pass it.
    for (int j = peak + 1; j < n; ++j) {
        CMilliseconds t;
        if (SampleTime(trace, j, t))
            trace.MoveSample(j, t + shift, 0);
    }
    if (!trace.MoveSample(peak, zoneEnd, 0))
        return false;
    if (zoneIndex < zoneCount) {
        for (int j = peak + 1; j < n; ++j) {
            CMilliseconds t;
            if (SampleTime(trace, j, t))
                trace.MoveSample(j, t - shift, 1);
        }
    }
    // Runs from the back so that a removal does not change the indices still to be visited. n is
    // the caller's own count, so the boundary fit that follows works with the reduced number.
    for (int j = n - 1; j > peak; --j) {
        CMilliseconds t;
        if (SampleTime(trace, j, t) && t.GetMillisecondsAsDouble() * speed > innerLength + kPositionEpsilon) {
            trace.RemoveRawSample(j, 0);
            --n;
        }
    }
    return true;
}

// The peak lies in an unheated zone after the last heated one: it goes back
// to the end of the last heated zone, its neighbours by the same amount.
bool MovePeakBack(CProbeResult& trace, const COven& oven, int peak, const CMilliseconds& peakTime, double speed,
                  int n)
{
    int lastHeated = -1;
    if (!oven.FindLastHeatedZone(lastHeated) || !oven.GetZone(lastHeated))
        return false;
    const CMilliseconds end = TimeAtPosition(ZoneEnd(*oven.GetZone(lastHeated)), speed);
    const CMilliseconds shift = peakTime - end;
    // The peak must not lie before the heated zone's end, since this function only moves it to an
    // earlier time.
    if (shift.GetMilliseconds() < 0)
        return false;
    // With the peak at index 1 the sample before it is the curve's first, which stays in place.
    if (peak != 1) {
        CMilliseconds before;
        CMilliseconds beforeThat;
        if (SampleTime(trace, peak - 1, before) && SampleTime(trace, peak - 2, beforeThat)) {
            CMilliseconds target = before - shift;
            // Keeps the neighbour at least 100 ms behind the sample before it. With samples at
            // 35000 and 40000 ms and a shift of 8000, the target of 32000 becomes 35100.
            const CMilliseconds earliest = beforeThat + CMilliseconds(100);
            if (target < earliest)
                target = earliest;
            trace.MoveSample(peak - 1, target, 0);
        }
    }
    if (!trace.MoveSample(peak, end, 0))
        return false;
    // The sample after the peak moves only when it is not the last one, so the last sample keeps
    // its time and the curve its duration.
    if (peak + 1 < n - 1) {
        CMilliseconds after;
        if (SampleTime(trace, peak + 1, after))
            trace.MoveSample(peak + 1, after - shift, 0);
    }
    return true;
}

// Interior points onto the start or the end of their zones, by the choice
// that changes the distances between neighbours least.
bool FitPointsToBoundaries(CProbeResult& trace, const COven& oven, double speed, int n)
{
    std::vector<double> q(static_cast<size_t>(n));
    // Start and end both left at zero mark a point for which no zone was found; the loop below
    // skips such a point.
    std::vector<double> starts(static_cast<size_t>(n), 0.0);
    std::vector<double> ends(static_cast<size_t>(n), 0.0);
    for (int j = 0; j < n; ++j) {
        CMilliseconds t;
        if (!SampleTime(trace, j, t))
            return false;
        q[static_cast<size_t>(j)] = t.GetMillisecondsAsDouble() * speed;
        int zoneIndex = -1;
        if (!oven.FindZoneAtPosition(CMillimeters(q[static_cast<size_t>(j)], kLengthMillimeters), zoneIndex))
            continue;
        const CZone* zone = oven.GetZone(zoneIndex);
        if (!zone)
            return false;
        starts[static_cast<size_t>(j)] = zone->GetStartPosition().GetMillimeters();
        ends[static_cast<size_t>(j)] = ZoneEnd(*zone);
    }
    std::vector<int> toStart;
    if (!CZoneBoundaryFit::FindBestChoice(q, starts, ends, toStart))
        return true;  // no allowed choice: the points stay
    // The first and last points are left out, so the fit does not change where the curve begins or
    // ends.
    for (int i = 1; i + 1 < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (std::fabs(starts[k]) < kPositionEpsilon && std::fabs(ends[k]) < kPositionEpsilon)
            continue;
        CMilliseconds old;
        if (!SampleTime(trace, i, old))
            return false;
        const CMilliseconds moved = TimeAtPosition(toStart[k] ? starts[k] : ends[k], speed);
        // The segment's interval takes up the difference only if the sample really moved: from
        // 12000 to 10000 ms it gains 2000.
        if (trace.MoveSample(i, moved, 0))
            trace.AddToSegmentInterval(i, old - moved);
    }
    return true;
}
}  // namespace

void CIdealCurve::InsertPointInAllTraces(double value, const CMilliseconds& time)
{
    bool any = false;
    for (int p = 0; p < GetProbeCount(); ++p)
        if (CProbeResult* trace = GetProbeResult(p)) {
            trace->PrependSample(value, time, 1);
            any = true;
        }
    if (any)
        m_nPointCount = GetPointCount() + 1;
}

// The order of steps matters. Stretching the front comes first because it changes the duration,
// from which the speed is computed, and that speed turns times into positions in all later steps.
// In each trace the peak moves before the boundary fit, and the entrance sample goes in last
// because it delays the others and would spoil their positions.
int CIdealCurve::FitToOven(const COven* oven, int fitToBoundaries, int movePeak, int extendForUnheatedEntry)
{
    if (!oven)
        return 0;
    const int zones = oven->GetZoneCount(0, 1);
    const int points = GetPointCount();
    // For an oven of 8 zones, curves of 3 to 16 points are worked on; others return 1 untouched.
    if (zones <= 1 || points < 3 || points > 2 * zones)
        return 1;

    CProbeResult* first = GetProbeResult(0);
    if (extendForUnheatedEntry && first) {
        const double unheated = oven->GetUnheatedLeadLength().GetMillimeters();
        const double total = oven->GetZonesLength(0, 0).GetMillimeters();
        CMilliseconds last;
        const int count = first->GetSampleCount();
        std::int64_t extension = 0;
        // The new first sample lies 0.1 below the first trace's old first value, and all traces
        // get that same value. If a length is not positive or no extension can be computed, the
        // front stays as it is and the fit goes on.
        if (unheated > 0 && total > 0 && count > 0 && SampleTime(*first, count - 1, last) &&
            CZoneBoundaryFit::ComputeEntryExtension(last.GetMilliseconds(), unheated, total, extension))
            InsertPointInAllTraces(first->GetValue(0) - 0.1, CMilliseconds(extension));
    }

    if (GetProbeCount() == 0 || !first || first->GetSampleCount() == 0 || !oven->GetZone(0))
        return 0;
    // Read again here, because the extension above may have delayed the last sample.
    CMilliseconds duration;
    if (!SampleTime(*first, first->GetSampleCount() - 1, duration))
        return 0;
    double speed = 0;
    if (!CZoneBoundaryFit::ComputeSpeed(oven->GetInnerLength().GetMillimeters(), duration.GetMilliseconds(), speed))
        return 0;
    const double innerLength = oven->GetInnerLength().GetMillimeters();
    // Starts at zero, and only a value above zero adds the entrance sample at the end of the loop.
    std::int64_t entrance = 0;
    CZoneBoundaryFit::ComputeEntranceTime(oven->GetZone(0)->GetLength().GetMillimeters(), speed, entrance);

    int lastCount = -1;
    for (int p = 0; p < GetProbeCount(); ++p) {
        CProbeResult* trace = GetProbeResult(p);
        if (!trace)
            continue;
        int n = trace->GetSampleCount();
        trace->SplitIntoPointSegments();
        if (movePeak && n <= 2 * zones) {
            double maximum = 0;
            int peak = -1;
            CMilliseconds peakTime;
            if (!trace->FindMaximum(maximum, peak, peakTime, 0) || peak < 0)
                return 0;
            int k = -1;
            // A peak that falls in no zone, or that is the very first sample, stays where it is.
            if (oven->FindZoneAtPosition(CMillimeters(peakTime.GetMillisecondsAsDouble() * speed, kLengthMillimeters), k) && peak != 0) {
                const bool heated = oven->IsZoneHeated(k) != 0;
                const bool heatedAfter = oven->HasNextHeatedZone(k) != 0;
                // With zones 0 to 5 heated and 6 and 7 not, a peak in zone 5 goes to the end of
                // zone 5 and one in zone 6 goes back to that same end. A peak in zone 3 stays,
                // since heated zones still follow.
                if (heated && !heatedAfter) {
                    if (!oven->GetZone(k) ||
                        !MovePeakToZoneEnd(*trace, *oven->GetZone(k), k, zones, peak, peakTime, speed,
                                           innerLength, n))
                        return 0;
                } else if (!heated && !heatedAfter && oven->HasPreviousHeatedZone(k)) {
                    if (!MovePeakBack(*trace, *oven, peak, peakTime, speed, n))
                        return 0;
                }
            }
        }
        // A trace outside these limits skips the boundary fit without failing; only a fit that was
        // tried and failed ends the call with 0.
        if (fitToBoundaries && n <= zones && n < 32 && n >= 3 && !FitPointsToBoundaries(*trace, *oven, speed, n))
            return 0;
        // Each segment's interval reaches the next sample again.
        trace->RecomputeTimedIntervals();
        if (entrance > 0)
            trace->PrependSample(trace->GetValue(0), CMilliseconds(entrance), 1);
        lastCount = n;
    }
    if (lastCount >= 0 && lastCount != GetPointCount())
        SetPointCount(lastCount);
    SetOvenStartOffset(CMilliseconds(0));
    return 1;
}
