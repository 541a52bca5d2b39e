/*
 * Turns each probe's resampled values into gradients, finds the sample where a long enough run of
 * steep ones begins, and converts it to a time on the recording axis. DetectOvenStart() keeps the
 * earliest of these times over the probes and sets it on the run only when asked and only after
 * every probe has been searched.
 */
#include "kalvix/model/run/oven_start_detection.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace oven_start_detection_local {

// The sample from which `count` gradients in a row (degrees per second over
// `span` samples) reach `outer` in the direction (+1 rise, -1 fall, 0 the
// first shown), moved back while the gradient before still reaches
// `inner`; -1 when there is none.
bool IsFlatStep(double from, double to, int sign, double least)
{
    // A step with an invalid end counts as flat, so the search for the foot passes over gaps
    // instead of stopping at them.
    if (IsInvalidValue(from) || IsInvalidValue(to))
        return true;
    return (to - from) * sign < least;
}

// With values 20, 20, 20, 20, 30, 40, 50 at 1 s, span 2, count 2, outer 4 and inner 2, the
// gradients at 2 and 3 are 5 and 10. The run begins at 2, the gradient at 1 is 0 so it is not
// moved back, and the flat step from 2 to 3 moves the result to 3, the last 20.
int FindOvenStartGradientIndex(const double* values, int samples, double secondsPerSample, double outer, double inner,
                      int count, int span, int direction)
{
    const int last = samples - span;
    auto gradient = [&](int i, double& g) {
        const double a = values[i], b = values[i + span];
        if (IsInvalidValue(a) || IsInvalidValue(b) || !std::isfinite(a) || !std::isfinite(b))
            return false;
        // Dividing by the window's time keeps outer and inner in degrees per second at any sample
        // interval.
        g = (b - a) / (span * secondsPerSample);
        return true;
    };
    int run = 0, sign = 0;
    for (int i = 0; i < last; ++i) {
        double g = 0.0;
        int here = 0;
        if (gradient(i, g) && std::fabs(g) >= outer)
            here = g > 0 ? 1 : -1;
        if (direction != 0 && here != direction)
            here = 0;
        if (here == 0) {
            // The gradients must be consecutive: a weak, invalid or wrong-way one discards those
            // counted so far.
            run = 0;
            continue;
        }
        // In either direction a turn starts a new run of gradients.
        if (run > 0 && here != sign)
            run = 0;
        // After a turn the present gradient is already the first of the new run, as the count goes
        // up just below.
        if (run == 0)
            sign = here;
        if (++run < count)
            continue;
        int start = i - count + 1;
        double before = 0.0;
        while (start > 0 && gradient(start - 1, before) && before * sign >= inner)
            --start;
        // A gradient window reaches ahead: its start moves on to the foot,
        // the last sample before the first step that reaches `inner`.
        const int lastFoot = std::min(start + span - 1, samples - 2);
        // inner is a rate, so it is multiplied by the sample interval to compare it with the
        // difference between two neighbouring samples.
        while (start < lastFoot && IsFlatStep(values[start], values[start + 1], sign, inner * secondsPerSample))
            ++start;
        return start;
    }
    return -1;
}

}  // namespace oven_start_detection_local

bool DetectOvenStart(CVekfile& run, CMilliseconds& out, double outer, double inner, int count, int span, int mode,
                     bool apply)
{
    out = CMilliseconds(0);
    // A span of 0 would compare each sample with itself and divide by zero.
    count = std::max(count, 1);
    span = std::max(span, 1);
    const int direction = mode == 1 ? 1 : (mode == 2 ? -1 : 0);
    bool found = false;
    CMilliseconds earliest(LLONG_MAX);
    for (int i = 0; i < run.GetProbeCount(); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0 || probe->GetProbeType() == 7)
            continue;
        int samples = 0;
        CMilliseconds interval, first;
        // The array returned is owned here and freed at the end of each pass.
        std::unique_ptr<double[]> values(probe->GetResampledValues(samples, interval, first));
        if (!values || samples <= span || interval.GetMilliseconds() <= 0)
            continue;
        const int at = oven_start_detection_local::FindOvenStartGradientIndex(values.get(), samples, interval.GetMillisecondsAsDouble() / 1000.0, outer,
                                         inner, count, span, direction);
        if (at < 0)
            continue;
        CMilliseconds offset;
        run.GetProbeTimeOffset(i, offset);
        // Sample 12 at 500 ms, with the first sample at 1000 ms and an offset of 200 ms, gives
        // 6000 + 1000 - 200 = 6800 ms.
        const CMilliseconds time = CMilliseconds(at * interval.GetMilliseconds()) + first - offset;
        if (time < earliest)
            earliest = time;
        found = true;
    }
    if (!found)
        return false;
    if (apply)
        run.SetOvenStartOffset(earliest, true, false, false);
    out = earliest;
    return true;
}


CMilliseconds KilnDwellTime(const CVekfile& run)
{
    // A kept dwell of 0 counts as none and falls through to the data's time range.
    if (run.GetDwellTime().GetMilliseconds() != 0)
        return run.GetDwellTime();
    CMilliseconds start, end;
    if (run.GetCombinedTimeRange(start, end, CVekfile::STimeRangeQuery{.relative = true}))
        return end;
    return CMilliseconds(0);
}
