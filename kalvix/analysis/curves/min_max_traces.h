// The spread of a run's probes as three traces resampled over a time
// window: the lowest value of the chosen probes at each point, the middle
// between lowest and highest, and the highest. Tolerance curves made from
// several probes take them as ideal and band.
#pragma once

#include "kalvix/foundation/milliseconds.h"

#include <memory>

class CProbeResult;
class CVekfile;

struct SMinMaxTraces
{
    std::unique_ptr<CProbeResult> minimum;
    std::unique_ptr<CProbeResult> middle;
    std::unique_ptr<CProbeResult> maximum;
};

// The time window a curve is made over: the oven's window when the run has
// oven zones and the window is not empty, else the whole run.
void GetCurveTimeWindow(const CVekfile& run, CMilliseconds& start, CMilliseconds& end);
// Probes n (bit n of the mask, the first 32) that exist, are enabled and
// measure temperature; pointCount points from start to end. False (no
// traces) without such a probe, with fewer than two points or an empty
// window.
bool MakeMinMaxTraces(const CVekfile& run, unsigned probeMask, int pointCount, const CMilliseconds& start,
                      const CMilliseconds& end, SMinMaxTraces& traces);
