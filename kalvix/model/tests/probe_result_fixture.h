// Traces for the probe trace tests: readings at one steady interval, or
// readings each with its own time.
#pragma once

#include "kalvix/model/probes/probe_result.h"

#include <vector>

namespace probe_result_fixture {

inline CProbeResult Trace(std::vector<double> v, long long interval = 1000)
{
    CProbeResult trace(0);
    trace.SetData(v.data(), static_cast<int>(v.size()), CMilliseconds(interval), 0);
    return trace;
}

inline CProbeResult Timed(std::vector<double> v, std::vector<long long> times)
{
    CProbeResult trace(0);
    trace.SetData(v.data(), static_cast<int>(v.size()), CMilliseconds(1000), 1);
    for (std::size_t i = 0; i < times.size(); ++i) {
        CSampleInterval s = *trace.GetSampleIntervalSegment(static_cast<int>(i));
        s.SetStartTime(CMilliseconds(times[i]));
        trace.SetSegment(static_cast<int>(i), s);
    }
    trace.RecomputeTimedIntervals();
    return trace;
}

}  // namespace probe_result_fixture
