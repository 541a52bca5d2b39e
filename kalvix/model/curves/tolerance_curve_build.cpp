// Building the band of a tolerance curve and judging runs against it. The
// arithmetic lives in CToleranceBand; the curve hands it its traces through
// CProbeTraceSource.
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/polyline_trace.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/curves/tolerance_band.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zone_time_window.h"
#include "kalvix/model/probes/zoom.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A probe result read as a band trace. Lookups between samples interpolate;
// with extrapolation the ends of the data answer as well.
class CProbeTraceSource : public CBandTraceSource
{
public:
    // Borrows the probe and never deletes it, so the probe must outlive the adapter. A null probe
    // is allowed: it has no samples and its look-ups fail. The extrapolation flag is 1 for
    // resampling and 0 for judging.
    CProbeTraceSource(const CProbeResult* probe, int allowExtrapolation)
        : m_probe(probe), m_extrapolate(allowExtrapolation)
    {
    }
    int GetSampleCount() const override { return m_probe ? m_probe->GetSampleCount() : 0; }
    // The time is written only on success. The sample interval is fetched because the probe's call
    // demands it, then dropped.
    bool GetSample(int index, double& value, std::int64_t& time) const override
    {
        if (!m_probe)
            return false;
        CMilliseconds t;
        CMilliseconds interval;
        if (!m_probe->GetSample(index, value, t, interval))
            return false;
        time = t.GetMilliseconds();
        return true;
    }
    bool LookupValueNearTime(std::int64_t time, double& value) const override
    {
        if (!m_probe)
            return false;
        int isSample = 0;
        int index = 0;
        return m_probe->LookupValueNearTime(CMilliseconds(time), value, isSample, index, m_extrapolate, 1, 1) != 0;
    }
    std::int64_t GetAdjustedStartTime(int alignmentMode) const override
    {
        return m_probe ? m_probe->GetAdjustedStartTime(alignmentMode).GetMilliseconds() : 0;
    }
    // Offers a stretch of evenly spaced samples as a direct pointer, with no copy made here. Null
    // means that no such run is available at the index, and the outputs are then left unwritten.
    const double* GetSampleRun(int index, int& count, std::int64_t& time, std::int64_t& step) const override
    {
        CMilliseconds interval;
        CMilliseconds first;
        int last = index;
        const CMeasurements* m = m_probe ? m_probe->GetMeasurements() : nullptr;
        if (!m || m_probe->GetSampleIntervalCount() == 0 || !m_probe->GetSampleIntervalRun(index, interval, last) ||
            !m_probe->GetSampleTime(index, first))
            return nullptr;
        // The last index is inclusive: a run from index 10 to 14 has 5 samples.
        count = last - index + 1;
        time = first.GetMilliseconds();
        step = interval.GetMilliseconds();
        return m->GetValuePointer(index);
    }
    const double* GetSamplesAtSteps(std::int64_t time, std::int64_t step, int count) const override
    {
        // The stored samples are what the look-up gives at their own times
        // wherever they hold a reading.
        return m_probe ? m_probe->GetStoredValuesAtSteps(CMilliseconds(time), CMilliseconds(step), count,
                                                         CMilliseconds(0), 0, 0)
                       : nullptr;
    }

private:
    const CProbeResult* m_probe;
    int m_extrapolate;
};

// Keeps order and length, since segment starts are matched to their offsets by index.
std::vector<std::int64_t> ToCounts(const std::vector<CMilliseconds>& times)
{
    std::vector<std::int64_t> counts;
    counts.reserve(times.size());
    for (const CMilliseconds& t : times)
        counts.push_back(t.GetMilliseconds());
    return counts;
}

// Turns a negative offset into zero: -2.5 becomes 0 and 4 stays 4. Both shape builders pass their
// offsets through here, while the builders working from traces hand theirs on as given.
double NonNegative(const CDegreesC& offset)
{
    return std::max(offset.GetCelsius(), 0.0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Resampling

bool CToleranceCurve::ComputeResampleGrid(const CProbeResult* source, int pointCount, CMilliseconds& start,
                                          CMilliseconds& interval) const
{
    // Fewer than two points make no grid: there is nothing to divide by.
    if (!source || pointCount < 2)
        return false;
    // The grid normally runs from the probe's adjusted start to the end of its data. The alignment
    // mode comes from the product and is 0 when the curve has no process file or no product.
    CMilliseconds rangeStart;
    CMilliseconds end;
    source->GetTimeRange(rangeStart, end, 0, 0);
    int alignment = 0;
    if (m_pProcessFile && m_pProcessFile->GetProduct())
        alignment = m_pProcessFile->GetProduct()->GetProbeAlignmentMode();
    const CMilliseconds adjusted = source->GetAdjustedStartTime(alignment);
    // With an oven measured in lengths, the end of the last zone replaces the end of the data.
    // Window times count from the adjusted start: a start of 5000 ms and a last window ending at
    // 240000 ms put the end at 245000 ms.
    if (m_pProcessFile && m_pProcessFile->GetOven() && m_pProcessFile->GetRecipe() &&
        m_pProcessFile->GetOven()->HasZoneLengths()) {
        std::vector<CZoneTimeWindow> windows;
        if (m_pProcessFile->GetAllZoneTimes(windows) && !windows.empty() && windows.back().m_endMs > 0)
            end = adjusted + CMilliseconds(windows.back().m_endMs);
    }
    std::int64_t span = 0;
    // When the data ends at or before the adjusted start, the plain data range is used instead. An
    // end taken from the zones does not get to that branch, because only a positive window end is
    // accepted above.
    if (end > adjusted) {
        span = (end - adjusted).GetMilliseconds();
        start = adjusted;
    } else {
        span = (end - rangeStart).GetMilliseconds();
        start = rangeStart;
    }
    std::int64_t step = 0;
    if (!CToleranceBand::ComputeInterval(span, pointCount, step))
        return false;
    // The interval is written only on success, whereas start may already have changed when the
    // function returns false. Callers should use neither after a failure.
    interval = CMilliseconds(step);
    return true;
}

// Reads m_nPointCount and m_tInterval from the curve instead of taking them as arguments. Every
// builder must therefore store the grid in those members before calling this, or the source is
// sampled on the previous grid.
bool CToleranceCurve::ResampleTrace(const CProbeResult* source, std::vector<double>& values,
                                    const CMilliseconds& start) const
{
    values.clear();
    if (!source)
        return false;
    // Extrapolation is on because the grid may reach past the data, for example up to the end of
    // the last oven zone or beyond a shorter second source.
    const CProbeTraceSource trace(source, 1);
    return CToleranceBand::Resample(trace, m_nPointCount, start.GetMilliseconds(), m_tInterval.GetMilliseconds(),
                                    values);
}

// ---------------------------------------------------------------------------
// Bands from traces

int CToleranceCurve::BuildBandFromTraces(const CProbeResult* ideal, int pointCount, const CProbeResult* innerUpper,
                                         const CProbeResult* innerLower, const CProbeResult* outerUpper,
                                         const CProbeResult* outerLower)
{
    // At least one upper and one lower limit are required, from either band. The check comes
    // first, so a refused call leaves the curve as it was.
    if (!ideal || (!innerUpper && !outerUpper) || (!innerLower && !outerLower))
        return 0;
    CMilliseconds start;
    CMilliseconds interval;
    if (!ComputeResampleGrid(ideal, pointCount, start, interval))
        return 0;
    m_tInterval = interval;
    m_nPointCount = pointCount;
    std::vector<double> idealValues;
    if (!ResampleTrace(ideal, idealValues, start))
        return 0;

    // Each limit from its own trace, else its partner band's, else the ideal.
    const CProbeResult* sources[5] = {
        outerUpper ? outerUpper : (innerUpper ? innerUpper : ideal),
        innerUpper ? innerUpper : ideal,
        nullptr,
        innerLower ? innerLower : ideal,
        outerLower ? outerLower : (innerLower ? innerLower : ideal),
    };
    // These two tables translate a trace position into the level and side that AddBandTrace
    // expects: position 0 is level 2 upper, position 3 is level 1 lower.
    const int levels[5] = {2, 1, 0, 1, 2};
    const int uppers[5] = {1, 1, 0, 0, 0};
    // Positions are filled in ascending order because each new trace is appended. Every limit is
    // sampled on the ideal's grid, so the same index means the same instant in all five traces.
    for (int position = 0; position < 5; ++position) {
        if (position == traceIdeal) {
            AddBandTrace(0, 0, idealValues);
            continue;
        }
        std::vector<double> values;
        if (!ComputeResampleGrid(ideal, pointCount, start, interval) ||
            !ResampleTrace(sources[position], values, start))
            return 0;
        AddBandTrace(levels[position], uppers[position], values);
    }
    ApplyStartOffset(ideal->GetStartTime());
    return 1;
}

// Samples the ideal once and derives all five traces from those values, so the stored ideal is the
// resampled one and not the probe's own samples. The result is only returned: storing it as the
// build status is left to the caller, as BuildIdealFromOvenSettings does.
int CToleranceCurve::BuildBandFromOffsets(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                                          const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                          const CDegreesC& outerLower)
{
    CMilliseconds start;
    CMilliseconds interval;
    if (!ideal || !ComputeResampleGrid(ideal, pointCount, start, interval))
        return 0;
    m_tInterval = interval;
    m_nPointCount = pointCount;
    std::vector<double> values;
    if (!ResampleTrace(ideal, values, start))
        return 0;
    const CBandValues band = CToleranceBand::FromOffsets(values, innerUpper.GetCelsius(), innerLower.GetCelsius(),
                                                         outerUpper.GetCelsius(), outerLower.GetCelsius());
    SetBandValues(band.traces);
    ApplyStartOffset(ideal->GetStartTime());
    return 1;
}

// The grid is taken from the upper source alone and used for both, so u[i] and l[i] belong to the
// same time. The lower source is extrapolated where its data does not reach.
int CToleranceCurve::BuildBandFromSources(const CProbeResult* upper, const CProbeResult* lower, int pointCount,
                                          const CDegreesC& innerUpper, const CDegreesC& innerLower,
                                          const CDegreesC& outerUpper, const CDegreesC& outerLower)
{
    CMilliseconds start;
    CMilliseconds interval;
    if (!upper || !lower || !ComputeResampleGrid(upper, pointCount, start, interval))
        return 0;
    m_tInterval = interval;
    m_nPointCount = pointCount;
    std::vector<double> u;
    std::vector<double> l;
    if (!ResampleTrace(upper, u, start) || !ResampleTrace(lower, l, start))
        return 0;
    // The band is worked out in a local first. If the sources are refused, the traces already in
    // the curve stay in place.
    CBandValues band;
    if (!CToleranceBand::FromSources(u, l, innerUpper.GetCelsius(), innerLower.GetCelsius(),
                                     outerUpper.GetCelsius(), outerLower.GetCelsius(), band))
        return 0;
    SetBandValues(band.traces);
    ApplyStartOffset(upper->GetStartTime());
    // The sources go in after the five band traces, which keeps them at positions 5 and 6. What is
    // kept is the resampled values, not the original probe samples.
    StoreSourceTrace(traceUpperSource, u);
    StoreSourceTrace(traceLowerSource, l);
    return 1;
}

int CToleranceCurve::BuildBandFromSourcesAndSegments(
    const CProbeResult* upper, const CProbeResult* lower, int pointCount, const std::vector<double>& innerUpper,
    const std::vector<double>& innerLower, const std::vector<double>& outerUpper,
    const std::vector<double>& outerLower, const std::vector<CMilliseconds>& segmentStarts,
    const CMilliseconds* windowStart, const CMilliseconds* windowEnd)
{
    // Offsets and segment starts are parallel lists: three starts need exactly three entries in
    // each of the four offset lists. No segments, or any difference in length, refuses the build
    // before anything changes.
    const std::size_t segments = segmentStarts.size();
    if (segments == 0 || innerUpper.size() != segments || innerLower.size() != segments ||
        outerUpper.size() != segments || outerLower.size() != segments)
        return 0;
    CMilliseconds start;
    CMilliseconds interval;
    if (!upper || !lower || !ComputeResampleGrid(upper, pointCount, start, interval))
        return 0;
    m_tInterval = interval;
    m_nPointCount = pointCount;
    std::vector<double> u;
    std::vector<double> l;
    if (!ResampleTrace(upper, u, start) || !ResampleTrace(lower, l, start))
        return 0;
    // The zeros are mere placeholders. An absent window end is passed on as a null pointer below,
    // so it stays distinct from a window that really begins or ends at 0 ms.
    const std::int64_t w0 = windowStart ? windowStart->GetMilliseconds() : 0;
    const std::int64_t w1 = windowEnd ? windowEnd->GetMilliseconds() : 0;
    CBandValues band;
    if (!CToleranceBand::FromSourcesAndSegments(u, l, m_tInterval.GetMilliseconds(), innerUpper, innerLower,
                                                outerUpper, outerLower, ToCounts(segmentStarts),
                                                windowStart ? &w0 : nullptr, windowEnd ? &w1 : nullptr, band))
        return 0;
    SetBandValues(band.traces);
    ApplyStartOffset(upper->GetStartTime());
    StoreSourceTrace(traceUpperSource, u);
    StoreSourceTrace(traceLowerSource, l);
    return 1;
}

// ---------------------------------------------------------------------------
// Bands from shapes

CProbeResult* MakePolylineTrace(const std::vector<CBandShapePoint>& points)
{
    // The caller receives ownership: the shape builders pass it on to SetTrace, and
    // BuildIdealFromOvenSettings holds it in a unique_ptr. Fewer than two points give a trace
    // without segments.
    CProbeResult* trace = new CProbeResult(0);
    const std::size_t n = points.size();
    // Each edge becomes its own segment, with the edge's length as its interval, so corners may be
    // unevenly spaced. Points at 0, 1000 and 4000 ms give a one-value segment at 0 with interval
    // 1000, then a two-value segment at 1000 with interval 3000.
    for (std::size_t k = 0; n >= 2 && k + 1 < n; ++k) {
        const CMilliseconds interval(points[k + 1].time - points[k].time);
        // Only the last edge stores both its ends. An earlier edge leaves its end point to the
        // next segment, which starts there; storing it twice would duplicate the sample.
        if (k + 2 == n) {
            const double values[2] = {points[k].value, points[k + 1].value};
            trace->AppendSegment(values, interval, CMilliseconds(points[k].time), 2);
        } else {
            trace->AppendSegment(&points[k].value, interval, CMilliseconds(points[k].time), 1);
        }
    }
    return trace;
}

// Keeps the corners of the shape as they are instead of resampling them to an even grid. The point
// count is thus the number of shape points, and m_tInterval is not set here.
int CToleranceCurve::BuildBandFromShape(const CMilliseconds& duration, const CDegreesC& startTemp,
                                        const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                        const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                        const CDegreesC& outerLower, const std::vector<double>& timePercent,
                                        const std::vector<double>& tempPercent)
{
    m_nPointCount = static_cast<int>(timePercent.size());
    const CBandShape shape = CToleranceBand::BandFromShape(
        timePercent, tempPercent, duration.GetMilliseconds(), startTemp.GetCelsius(), peakTemp.GetCelsius(),
        NonNegative(innerUpper), NonNegative(innerLower), NonNegative(outerUpper), NonNegative(outerLower));
    // SetTrace takes ownership of each new trace. The calls run from position 0 to 4 because
    // traces are appended as they are set.
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::outerUpper]), traceOuterUpper);
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::innerUpper]), traceInnerUpper);
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::ideal]), traceIdeal);
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::innerLower]), traceInnerLower);
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::outerLower]), traceOuterLower);
    return 1;
}

// Differs from BuildBandFromShape in taking three curves as given, with no start and peak
// temperature to scale between. The point count follows the upper list.
int CToleranceCurve::BuildBandFromAbsoluteShape(const CMilliseconds& duration,
                                                const std::vector<double>& timePercent,
                                                const std::vector<double>& upper, const std::vector<double>& middle,
                                                const std::vector<double>& lower, const CDegreesC& innerUpper,
                                                const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                                const CDegreesC& outerLower)
{
    m_nPointCount = static_cast<int>(upper.size());
    const CBandShape shape = CToleranceBand::BandFromAbsoluteShape(
        timePercent, upper, middle, lower, duration.GetMilliseconds(), NonNegative(innerUpper),
        NonNegative(innerLower), NonNegative(outerUpper), NonNegative(outerLower));
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::outerUpper]), traceOuterUpper);
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::innerUpper]), traceInnerUpper);
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::ideal]), traceIdeal);
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::innerLower]), traceInnerLower);
    SetTrace(MakePolylineTrace(shape.traces[CBandValues::outerLower]), traceOuterLower);
    return 1;
}

// ---------------------------------------------------------------------------
// Bands from a run

int CToleranceCurve::LoadBandFromRun(CVekfile* run)
{
    if (!run)
        return 0;
    m_bProcessFileBorrowed = 1;
    SetAdditionalParameters(nullptr);
    m_nCurveKind = kindOrdinary;
    // The run has to hold exactly the five band traces, in the order of TracePosition, because
    // probe numbers are used directly as trace positions below.
    if (run->GetProbeCount() != 5)
        return 0;
    const CProbeResult* ideal = run->GetProbeResult(traceIdeal);
    // Count and interval describe the ideal, and the interval is that of its first segment only.
    // Both are zero when the ideal is missing.
    m_nPointCount = ideal ? ideal->GetSampleCount() : 0;
    m_tInterval = ideal ? ideal->GetSegmentInterval(0) : CMilliseconds(0);
    for (int position = 0; position < 5; ++position) {
        // The curve gets its own copy of each probe, so the run keeps its results. A missing probe
        // still yields an empty trace, which holds the place of its position.
        CProbeResult* trace = new CProbeResult(0);
        if (const CProbeResult* probe = run->GetProbeResult(position))
            trace->CopyData(probe);
        SetTrace(trace, position);
    }
    ApplyStartOffset(CMilliseconds(0));
    // This builder records the status itself, besides returning it.
    m_nBuildStatus = 1;
    return 1;
}

void CToleranceCurve::RecomputeBandOffsets(const CDegreesC& innerUpper, const CDegreesC& innerLower,
                                           const CDegreesC& outerUpper, const CDegreesC& outerLower)
{
    // Rewrites the limit values in place around the existing ideal. Sample times, the ideal and
    // any source traces stay unchanged, and without an ideal nothing happens.
    const CProbeResult* ideal = GetIdealTrace();
    if (!ideal)
        return;
    CProbeResult* limits[4] = {GetOuterUpperTrace(), GetInnerUpperTrace(), GetInnerLowerTrace(),
                               GetOuterLowerTrace()};
    // Lower offsets are given as positive distances below the ideal, hence the minus signs. With
    // an ideal of 200 °C, an inner lower offset of 5 gives 195 and an outer upper offset of 10
    // gives 210. The order must match the limits array.
    const double offsets[4] = {outerUpper.GetCelsius(), innerUpper.GetCelsius(), -innerLower.GetCelsius(),
                               -outerLower.GetCelsius()};
    const int count = GetPointCount();
    for (int i = 0; i < count; ++i) {
        const double x = ideal->GetValue(static_cast<unsigned>(i));
        // Missing limits are passed over, and a limit with fewer samples than the curve has points
        // is filled only as far as it goes.
        for (int k = 0; k < 4; ++k)
            if (limits[k] && i < limits[k]->GetSampleCount())
                limits[k]->SetSampleValue(i, x + offsets[k], 1);
    }
    // Done once after all values are written, so that nothing cached from the old limits outlives
    // the change.
    for (CProbeResult* limit : limits)
        if (limit)
            limit->InvalidateCache();
}

void CToleranceCurve::BuildIdealFromOvenSettings(CVekfile* run, int pointCount, const CDegreesC& innerUpper,
                                                 const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                                 const CDegreesC& outerLower)
{
    // Needs a run whose process file has both an oven and a recipe. Otherwise it returns with the
    // traces and the build status unchanged.
    CProcessFile* file = run ? run->GetProcessFile() : nullptr;
    const COven* oven = file ? file->GetOven() : nullptr;
    const CRecipe* recipe = file ? file->GetRecipe() : nullptr;
    if (!oven || !recipe)
        return;
    // Zone numbers start at 1 and the points at 0, so zone i belongs to points[i - 1].
    const int zones = oven->GetHeatedZoneCount();
    std::vector<CBandShapePoint> points(static_cast<std::size_t>(std::max(zones, 0)), CBandShapePoint{0, 0.0});
    // An oven measured in lengths places each zone in time at the conveyor's
    // speeds: the product is in the middle of the zone at that time.
    const bool lengths = oven->HasZoneLengths();
    for (int i = 1; i <= zones; ++i) {
        const CZone* zone = oven->GetZone(i);
        if (!zone)
            continue;
        std::int64_t when = 0;
        if (lengths) {
            CMilliseconds t;
            // A zone starting at 600 mm with a length of 300 mm is placed at 750 mm, and the run
            // converts that distance to a time.
            const double middle = zone->GetStartPosition().GetMillimeters() + zone->GetLength().GetMillimeters() / 2.0;
            if (!run->DistanceToTime(CMillimeters(middle, kLengthMillimeters), t))
                continue;
            when = t.GetMilliseconds();
        } else {
            // Without lengths the zone already has times: a start of 30000 ms and a duration of
            // 20000 ms give 40000 ms.
            when = zone->GetStartTime().GetMilliseconds() + zone->GetDuration().GetMilliseconds() / 2;
        }
        CDegreesC first;
        CDegreesC second;
        if (!recipe->m_zoneTemperatures.GetZoneTemperatures(i, first, second))
            continue;
        // The zone's two recipe temperatures are averaged: 240 and 250 °C give 245 °C.
        points[static_cast<std::size_t>(i - 1)] = {when, (first.GetCelsius() + second.GetCelsius()) / 2.0};
    }
    // This trace is only a source to be sampled by BuildBandFromOffsets and is freed on return.
    // With fewer than two heated zones it stays empty, as there is no line to draw.
    std::unique_ptr<CProbeResult> ideal(new CProbeResult(0));
    if (zones >= 2) {
        ideal.reset(MakePolylineTrace(points));
        // On to the oven exit along the line through the last two zones.
        const CZone* last = oven->GetZone(oven->GetZoneCount() - 2);
        CMilliseconds exit;
        if (last && run->DistanceToTime(CMillimeters(last->GetStartPosition().GetMillimeters() +
                                                         last->GetLength().GetMillimeters(),
                                                     kLengthMillimeters),
                                        exit)) {
            const CBandShapePoint& a = points[points.size() - 2];
            const CBandShapePoint& b = points.back();
            // Equal times would divide by zero, an unset temperature has no slope, and an exit at
            // or before the last point needs no extension. In each case the trace ends at the last
            // zone point.
            if (a.time != b.time && IsValidValue(a.value) && IsValidValue(b.value) && exit.GetMilliseconds() > b.time) {
                // For example, 230 °C at 100000 ms and 250 °C at 120000 ms rise by 0.001 °C per
                // ms, so an exit at 130000 ms gets 260 °C.
                const double slope = (b.value - a.value) / static_cast<double>(b.time - a.time);
                const double value = b.value + slope * static_cast<double>(exit.GetMilliseconds() - b.time);
                ideal->AppendSegment(&value, CMilliseconds(exit.GetMilliseconds() - b.time), exit, 1);
            }
        }
    }
    // Stores 0 as well as 1, so a failed build also marks the curve as not built.
    m_nBuildStatus = BuildBandFromOffsets(ideal.get(), pointCount, innerUpper, innerLower, outerUpper, outerLower);
}

// ---------------------------------------------------------------------------
// Judging runs

int CToleranceCurve::IsInBand(double value, const CMilliseconds& time, const CProbeResult* upper,
                              const CProbeResult* lower, int) const
{
    // A single missing trace is enough to accept the value: the other limit is then not consulted.
    if (!upper || !lower)
        return 1;
    const CProbeTraceSource u(upper, 0);
    const CProbeTraceSource l(lower, 0);
    return CToleranceBand::IsInBand(value, time.GetMilliseconds(), &u, &l);
}

// Translates between the curve's types and the plain millisecond values of CToleranceBand, which
// does the comparing. A missing probe is graded as outside, and the failure times are then left
// untouched.
int CToleranceCurve::CheckProbe(const CProbeResult* probe, int alignmentMode, const CMilliseconds* timeOffset,
                                int waitForStart, CMilliseconds* firstFailure, CMilliseconds* lastFailure,
                                const CMilliseconds* windowStart, const CMilliseconds* windowEnd) const
{
    if (!probe)
        return CToleranceBand::gradeOutside;
    const CProbeTraceSource outerUpper(GetOuterUpperTrace(), 0);
    const CProbeTraceSource innerUpper(GetInnerUpperTrace(), 0);
    const CProbeTraceSource innerLower(GetInnerLowerTrace(), 0);
    const CProbeTraceSource outerLower(GetOuterLowerTrace(), 0);
    const CProbeTraceSource source(probe, 0);
    CBandLimits band;
    // The adapters exist even for missing traces, so absence has to be passed on as a null
    // pointer. Otherwise a missing limit would look like a trace without samples.
    band.outerUpper = GetOuterUpperTrace() ? &outerUpper : nullptr;
    band.innerUpper = GetInnerUpperTrace() ? &innerUpper : nullptr;
    band.innerLower = GetInnerLowerTrace() ? &innerLower : nullptr;
    band.outerLower = GetOuterLowerTrace() ? &outerLower : nullptr;
    band.bandCount = m_nBandCount;
    band.curveStart = GetFirstStartTime().GetMilliseconds();

    // Local copies in milliseconds, which the options point to until the check returns. A pointer
    // is set only where the caller supplied an argument, so an offset of 0 remains distinct from
    // no offset.
    const std::int64_t offset = timeOffset ? timeOffset->GetMilliseconds() : 0;
    const std::int64_t w0 = windowStart ? windowStart->GetMilliseconds() : 0;
    const std::int64_t w1 = windowEnd ? windowEnd->GetMilliseconds() : 0;
    // The failure times start from the caller's own values, so a check that does not set them
    // writes the same times back.
    std::int64_t first = firstFailure ? firstFailure->GetMilliseconds() : 0;
    std::int64_t last = lastFailure ? lastFailure->GetMilliseconds() : 0;
    CBandCheckOptions options;
    options.alignmentMode = alignmentMode;
    options.timeOffset = timeOffset ? &offset : nullptr;
    options.waitForStart = waitForStart != 0;
    options.firstFailure = firstFailure ? &first : nullptr;
    options.lastFailure = lastFailure ? &last : nullptr;
    options.windowStart = windowStart ? &w0 : nullptr;
    options.windowEnd = windowEnd ? &w1 : nullptr;
    const int grade = CToleranceBand::CheckProbe(band, &source, options);
    if (firstFailure)
        *firstFailure = CMilliseconds(first);
    if (lastFailure)
        *lastFailure = CMilliseconds(last);
    return grade;
}

bool CToleranceCurve::IsProbeInBand(const CProbeResult* probe, int alignmentMode) const
{
    // Accepts grades 1 and 2 alike, so a probe that stays only inside the outer band also counts
    // as in band.
    return CheckProbe(probe, alignmentMode) > 0;
}

void CToleranceCurve::GetBandStateTimeline(const CVekfile* run, std::vector<CMilliseconds>* times,
                                           std::vector<unsigned>* states) const
{
    if (!times || !states)
        return;
    // Both lists are emptied before the run is examined, so every early return below leaves them
    // empty instead of holding an older timeline.
    times->clear();
    states->clear();
    if (!run || !run->HasSamples())
        return;

    const int alignment =
        run->GetProcessFile() && run->GetProcessFile()->GetProduct()
            ? run->GetProcessFile()->GetProduct()->GetProbeAlignmentMode()
            : 0;
    // Each entry in probes points to an adapter held here. Allocating them one by one keeps their
    // addresses fixed while the vector grows, and sources must live until the timeline is done.
    std::vector<std::unique_ptr<CProbeTraceSource>> sources;
    std::vector<CBandTimelineProbe> probes;
    const int count = run->GetProbeCount();
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = run->GetProbeResult(i);
        // The loop that finds the step below repeats this filter. The two must stay alike, or the
        // step would come from probes that are not judged.
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
            continue;
        sources.push_back(std::make_unique<CProbeTraceSource>(probe, 0));
        // The probe's own offset applies only when the product uses an alignment mode; with mode 0
        // it is 0.
        probes.push_back({sources.back().get(), alignment ? probe->GetAlignmentOffset().GetMilliseconds() : 0});
    }
    if (probes.empty())
        return;

    CZoom extent;
    run->CalculateExtents(extent);
    // The smallest sample interval of the shown temperature probes within
    // the extent; without a usable interval the timeline is evaluated once.
    std::int64_t step = 0;
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = run->GetProbeResult(i);
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
            continue;
        CMilliseconds interval;
        probe->GetMinimumInterval(interval, &extent, alignment);
        const std::int64_t ms = interval.GetMilliseconds();
        // Zero or negative intervals are ignored: 500, 0 and 200 ms give a step of 200.
        if (ms > 0 && (step == 0 || ms < step))
            step = ms;
    }

    const CProbeTraceSource outerUpper(GetOuterUpperTrace(), 0);
    const CProbeTraceSource innerUpper(GetInnerUpperTrace(), 0);
    const CProbeTraceSource innerLower(GetInnerLowerTrace(), 0);
    const CProbeTraceSource outerLower(GetOuterLowerTrace(), 0);
    CBandLimits band;
    band.outerUpper = GetOuterUpperTrace() ? &outerUpper : nullptr;
    band.innerUpper = GetInnerUpperTrace() ? &innerUpper : nullptr;
    band.innerLower = GetInnerLowerTrace() ? &innerLower : nullptr;
    band.outerLower = GetOuterLowerTrace() ? &outerLower : nullptr;
    band.bandCount = m_nBandCount;
    band.curveStart = GetFirstStartTime().GetMilliseconds();

    std::vector<CBandTimelineEntry> entries;
    if (!CToleranceBand::BandStateTimeline(band, probes, extent.GetStartTime().GetMilliseconds(),
                                           extent.GetEndTime().GetMilliseconds(), step,
                                           run->GetFirstStartTime().GetMilliseconds(), entries))
        return;
    // Time and state are added together, which keeps the lists parallel. States rank the opposite
    // way to CheckProbe's grades: here 2 is the inner band and 1 the outer only.
    for (const CBandTimelineEntry& entry : entries) {
        times->push_back(CMilliseconds(entry.time));
        states->push_back(entry.state);
    }
}
