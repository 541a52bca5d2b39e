/*
 * Gives the full zoom by default and replaces it with the span of the run's oven zone windows when
 * that span is longer than 0 ms.
 */
#include "kalvix/analysis/curves/min_max_traces.h"

#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"

#include <vector>

void GetCurveTimeWindow(const CVekfile& run, CMilliseconds& start, CMilliseconds& end)
{
    const CZoom& full = run.GetFullZoom();
    start = full.GetStartTime();
    end = full.GetEndTime();
    std::vector<CZoom> windows;
    if (run.CountOvenZones(0) > 0 && run.GetZoneWindows(windows, 0) && !windows.empty()) {
        // Only the front start and back end count, so gaps between zones stay inside.
        const CMilliseconds first = windows.front().GetStartTime();
        const CMilliseconds last = windows.back().GetEndTime();
        if (last.GetMilliseconds() > first.GetMilliseconds()) {
            start = first;
            end = last;
        }
    }
}
