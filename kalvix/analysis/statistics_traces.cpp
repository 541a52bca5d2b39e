#include "kalvix/analysis/statistics_traces.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// More steps than this are refused: a damaged interval must not make the
// traces eat the memory.
constexpr long long kMaxSteps = 20000000;

struct SSource
{
    const CProbeResult* probe = nullptr;
    long long offset = 0;   // probe time = run time + offset
    // A probe of one segment: its samples by index, for the times that fall
    // on a sample (start + k * interval up to end).
    const double* samples = nullptr;
    long long sampleCount = 0;
    long long start = 0;
    long long end = -1;
    long long interval = 0;
    long long firstIndex = 0;
};

// The steps of the traces taken a stretch at a time, every probe in turn.
constexpr long long kStatisticsStretch = 4096;

// A stretch of consecutive steps that hold values: its first index in the
// traces and the run time of its first step.
struct SStretch
{
    long long first = 0;
    long long time = 0;
};

long long FloorDiv(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

long long CeilDiv(long long a, long long b)
{
    return -FloorDiv(-a, b);
}

// The probe's value at a time of its own: a valid sample lying there, or
// the line between the two consecutive samples around it when both are
// valid. Never bridges a sample that is not set, never extrapolates.
bool ValueAt(const CProbeResult& probe, long long time, double& value)
{
    double nearest = 0.0;
    int index = 0;
    int exact = 0;
    CMilliseconds sampleTime;
    if (!probe.FindNearestSample(CMilliseconds(time), nearest, index, sampleTime, exact))
        return false;
    if (exact || sampleTime.GetMilliseconds() == time) {
        if (!IsValidValue(nearest))
            return false;
        value = nearest;
        return true;
    }
    const int a = sampleTime.GetMilliseconds() < time ? index : index - 1;
    double va = 0.0;
    double vb = 0.0;
    CMilliseconds ta;
    CMilliseconds tb;
    CMilliseconds interval;
    if (!probe.GetSample(a, va, ta, interval) || !probe.GetSample(a + 1, vb, tb, interval))
        return false;
    if (!IsValidValue(va) || !IsValidValue(vb) || !(ta.GetMilliseconds() < time && time < tb.GetMilliseconds()))
        return false;
    const double fraction = static_cast<double>(time - ta.GetMilliseconds()) /
                            static_cast<double>(tb.GetMilliseconds() - ta.GetMilliseconds());
    value = va + (vb - va) * fraction;
    return true;
}

// ValueAt, read straight from the samples where the time falls on a sample
// of a one-segment probe (FindNearestSample then finds that very sample).
bool StatisticsValueAt(const SSource& source, long long time, double& value)
{
    if (source.samples != nullptr && time >= source.start && time <= source.end &&
        (time - source.start) % source.interval == 0) {
        const long long i = source.firstIndex + (time - source.start) / source.interval;
        if (i < 0 || i >= source.sampleCount || !IsValidValue(source.samples[i]))
            return false;
        value = source.samples[i];
        return true;
    }
    return ValueAt(*source.probe, time, value);
}

// The one-segment reading of a probe, when it has a single segment.
void StatisticsPrepareSource(SSource& source)
{
    const CProbeResult& probe = *source.probe;
    const CMeasurements* values = probe.GetMeasurements();
    if (probe.GetSampleIntervalCount() != 1 || values == nullptr || values->GetCount() <= 0)
        return;
    int first = 0;
    int last = 0;
    CMilliseconds start;
    CMilliseconds end;
    const long long interval = probe.GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds();
    if (interval <= 0 || !probe.GetSegmentBounds(0, first, start, last, end, 0, 0))
        return;
    source.samples = values->GetValuePointer(0);
    source.sampleCount = values->GetCount();
    source.start = std::max(start.GetMilliseconds(), probe.GetSampleIntervalSegment(0)->GetStartTime().GetMilliseconds());
    source.end = end.GetMilliseconds();
    source.interval = interval;
    source.firstIndex = first;
    // Only the times on the segment's own grid are read directly.
    if ((source.start - start.GetMilliseconds()) % interval != 0)
        source.samples = nullptr;
    else
        source.firstIndex = first + (source.start - start.GetMilliseconds()) / interval;
}

bool IsTaken(const CProbeResult* probe, int index, const std::vector<int>* selection, unsigned mask)
{
    if (!probe || !probe->IsEnabled() || probe->GetSampleCount() == 0 || probe->GetSampleIntervalCount() == 0)
        return false;
    const int type = probe->GetMeasurementType();
    if (type < 0 || type >= 32 || (mask & (1u << type)) == 0)
        return false;
    if (selection && (index >= static_cast<int>(selection->size()) || (*selection)[static_cast<std::size_t>(index)] == 0))
        return false;
    return true;
}

std::unique_ptr<CProbeResult> MakeTrace(const std::vector<double>& values, long long step,
                                        const std::vector<SStretch>& stretches, int measurementType)
{
    auto trace = std::make_unique<CProbeResult>(0);
    trace->SetMeasurementType(measurementType);
    trace->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(step), 0);
    trace->RemoveAllSegments();
    for (const SStretch& stretch : stretches)
        trace->AddSampleInterval(
            CSampleInterval(CMilliseconds(step), static_cast<unsigned>(stretch.first), CMilliseconds(stretch.time)));
    trace->SetCalculated(1);
    return trace;
}

}  // namespace

std::vector<std::unique_ptr<CProbeResult>> GetStatisticsTraces(const CVekfile* run,
                                                               const std::vector<int>* selection,
                                                               unsigned measurementTypeMask, int pointCount,
                                                               const CZoom* zoom, bool keepGaps)
{
    std::vector<std::unique_ptr<CProbeResult>> traces;
    if (!run || pointCount == 1)
        return traces;

    // The probes taken, their place on the run's axis, their data range and
    // their common sample grid.
    std::vector<SSource> sources;
    long long first = kUnsetTime;
    long long last = std::numeric_limits<long long>::min();
    long long grid = 0;
    for (int i = 0; i < static_cast<int>(run->m_aProbeResults.size()); ++i) {
        // The probe the run reads at the index (an overlay's adjusted copy
        // where it has one), the same one its time origin is taken from.
        const CProbeResult* probe = run->GetProbeResult(i, true, true);
        if (!IsTaken(probe, i, selection, measurementTypeMask))
            continue;
        CMilliseconds offset;
        if (!run->GetProbeTimeOffset(i, offset))
            continue;
        SSource source;
        source.probe = probe;
        source.offset = offset.GetMilliseconds();
        StatisticsPrepareSource(source);
        sources.push_back(source);
        CMilliseconds start;
        CMilliseconds end;
        if (probe->GetTimeSpan(start, end, 0, 0)) {
            first = std::min(first, start.GetMilliseconds() - offset.GetMilliseconds());
            last = std::max(last, end.GetMilliseconds() - offset.GetMilliseconds());
        }
        CMilliseconds interval;
        if (probe->GetCommonInterval(interval))
            grid = std::gcd(grid, interval.GetMilliseconds());
    }
    if (sources.empty() || first > last)
        return traces;

    long long from = first;
    long long to = last;
    if (zoom) {
        from = zoom->GetStartTime().GetMilliseconds();
        to = zoom->GetEndTime().GetMilliseconds();
        if (from == CZoom::kEmptyStart || to == CZoom::kEmptyEnd || from > to)
            return traces;
    }
    long long origin = 0;
    long long step = 0;
    long long count = 0;
    if (pointCount >= 2) {
        step = (to - from) / (pointCount - 1);
        origin = from;
        count = pointCount;
    } else {
        step = grid;
        if (step > 0) {
            const long long k0 = CeilDiv(from - first, step);
            const long long k1 = FloorDiv(to - first, step);
            origin = first + k0 * step;
            count = k1 - k0 + 1;
        }
    }
    if (step < 1 || count < 1 || count > kMaxSteps)
        return traces;

    std::vector<double> minimum;
    std::vector<double> midrange;
    std::vector<double> maximum;
    std::vector<SStretch> stretches;
    minimum.reserve(static_cast<std::size_t>(count));
    midrange.reserve(static_cast<std::size_t>(count));
    maximum.reserve(static_cast<std::size_t>(count));
    bool previousHeld = false;
    std::vector<double> lows(static_cast<std::size_t>(std::min(count, kStatisticsStretch)));
    std::vector<double> highs(lows.size());
    std::vector<char> helds(lows.size());
    for (long long j = 0; j < count; ++j) {
        const long long t = origin + j * step;
        const long long k = j % kStatisticsStretch;
        if (k == 0) {
            // The extremes across the probes at the next stretch of steps.
            const long long n = std::min(kStatisticsStretch, count - j);
            std::fill(helds.begin(), helds.begin() + n, 0);
            for (const SSource& source : sources) {
                // Steps on the probe's own grid read the samples by index.
                const long long first = t + source.offset;
                const bool onGrid = source.samples != nullptr && step % source.interval == 0 &&
                                    (first - source.start) % source.interval == 0;
                const long long indexStep = onGrid ? step / source.interval : 0;
                long long i = onGrid ? source.firstIndex + (first - source.start) / source.interval : 0;
                for (long long q = 0; q < n; ++q, i += indexStep) {
                    const long long time = first + q * step;
                    double v = 0.0;
                    if (onGrid && time >= source.start && time <= source.end) {
                        if (i < 0 || i >= source.sampleCount || !IsValidValue(source.samples[i]))
                            continue;
                        v = source.samples[i];
                    } else if (!StatisticsValueAt(source, time, v)) {
                        continue;
                    }
                    double& low = lows[static_cast<std::size_t>(q)];
                    double& high = highs[static_cast<std::size_t>(q)];
                    const bool held = helds[static_cast<std::size_t>(q)] != 0;
                    low = held ? std::min(low, v) : v;
                    high = held ? std::max(high, v) : v;
                    helds[static_cast<std::size_t>(q)] = 1;
                }
            }
        }
        const double low = lows[static_cast<std::size_t>(k)];
        const double high = highs[static_cast<std::size_t>(k)];
        const bool held = helds[static_cast<std::size_t>(k)] != 0;
        if (!held && !keepGaps) {
            previousHeld = false;
            continue;
        }
        if (keepGaps ? j == 0 : !previousHeld)
            stretches.push_back({static_cast<long long>(minimum.size()), t});
        previousHeld = true;
        minimum.push_back(held ? low : kUnsetValue);
        maximum.push_back(held ? high : kUnsetValue);
        midrange.push_back(held ? (high + low) / 2.0 : kUnsetValue);
    }
    if (minimum.empty())
        return traces;

    const int type = sources.front().probe->GetMeasurementType();
    traces.push_back(MakeTrace(minimum, step, stretches, type));
    traces.push_back(MakeTrace(midrange, step, stretches, type));
    traces.push_back(MakeTrace(maximum, step, stretches, type));
    return traces;
}
