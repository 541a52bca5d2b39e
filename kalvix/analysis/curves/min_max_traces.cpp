#include "kalvix/analysis/curves/min_max_traces.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <vector>

void GetCurveTimeWindow(const CVekfile& run, CMilliseconds& start, CMilliseconds& end)
{
    const CZoom& full = run.GetFullZoom();
    start = full.GetStartTime();
    end = full.GetEndTime();
    std::vector<CZoom> windows;
    if (run.CountOvenZones(0) > 0 && run.GetZoneWindows(windows, 0) && !windows.empty()) {
        const CMilliseconds first = windows.front().GetStartTime();
        const CMilliseconds last = windows.back().GetEndTime();
        if (last.GetMilliseconds() > first.GetMilliseconds()) {
            start = first;
            end = last;
        }
    }
}

bool MakeMinMaxTraces(const CVekfile& run, unsigned probeMask, int pointCount, const CMilliseconds& start,
                      const CMilliseconds& end, SMinMaxTraces& traces)
{
    const __int64 span = end.GetMilliseconds() - start.GetMilliseconds();
    if (pointCount < 2 || span <= 0)
        return false;
    std::vector<const CProbeResult*> probes;
    const int count = std::min(run.GetProbeCount(true), 32);
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (((probeMask >> i) & 1u) && probe != nullptr && probe->IsEnabled() && probe->GetMeasurementType() == 0)
            probes.push_back(probe);
    }
    if (probes.empty())
        return false;
    const __int64 interval = span / (pointCount - 1);
    if (interval <= 0)
        return false;
    std::vector<double> lows(static_cast<std::size_t>(pointCount), kUnsetNoReading);
    std::vector<double> mids(lows), highs(lows);
    for (int k = 0; k < pointCount; ++k) {
        const CMilliseconds at(start.GetMilliseconds() + k * interval);
        double low = 0.0, high = 0.0;
        bool seen = false;
        for (const CProbeResult* probe : probes) {
            // The curve's points fall between the run's samples as often as
            // on them: each probe's value there is read between its two
            // neighbouring readings (not beyond its first or last one).
            double value = 0.0;
            int isSample = 0;
            int index = 0;
            if (!probe->LookupValueNearTime(at, value, isSample, index, 0, 0, 0) || !IsValidFiniteValue(value))
                continue;
            low = seen ? std::min(low, value) : value;
            high = seen ? std::max(high, value) : value;
            seen = true;
        }
        if (!seen)
            continue;
        const auto slot = static_cast<std::size_t>(k);
        lows[slot] = low;
        highs[slot] = high;
        mids[slot] = (low + high) / 2.0;
    }
    auto make = [&](const std::vector<double>& values) {
        auto trace = std::make_unique<CProbeResult>(0);
        trace->AppendSegment(values.data(), CMilliseconds(interval), start, pointCount);
        return trace;
    };
    traces.minimum = make(lows);
    traces.middle = make(mids);
    traces.maximum = make(highs);
    return true;
}
