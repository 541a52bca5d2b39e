/*
 * Turns a typed clock time into an offset from the run's start, and fits an offset to the data a
 * run holds. The first function knows only the start date-time, so its result may be negative or
 * lie past the last sample. The second one brings such a time into the data range and then onto
 * the sample grid.
 */
#include "kalvix/dialogs/profile/oven_start_time.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <cmath>

namespace oven_start_time_local {
constexpr long long kOvenStartMsPerDay = 86400000LL;
constexpr double kOvenStartSecondsPerDay = 86400.0;
} // namespace oven_start_time_local

CMilliseconds OvenStartFromClockTime(const COleDateTime& runStart, long long typedTimeOfDay)
{
    using namespace oven_start_time_local;
    const long long seconds = typedTimeOfDay / 1000;
    const COleDateTime typed(runStart.GetYear(), runStart.GetMonth(), runStart.GetDay(),
                             static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                             static_cast<int>(seconds % 60));
    // The run's start counts in whole seconds, as the typed clock time does.
    const long long spanSeconds = std::llround((static_cast<double>(typed) - static_cast<double>(runStart))
                                               * kOvenStartSecondsPerDay);
    // The remainder keeps the sign of the span. With a start at 10:00:00, a typed 09:30:00.250
    // gives -1,800,000 + 250 = -1,799,750 ms.
    return CMilliseconds((spanSeconds * 1000) % kOvenStartMsPerDay + typedTimeOfDay % 1000);
}

CMilliseconds SnapOvenStartIntoRun(const CVekfile& run, const CMilliseconds& time)
{
    if (run.GetProbeCount() == 0)
        return time;
    CMilliseconds snapped = time;
    CMilliseconds first, last;
    // The inner maximum keeps the upper bound from falling below the lower one, for which
    // std::clamp is undefined. Without a combined range the time goes to the snap unclamped.
    if (run.GetCombinedTimeRange(first, last, false))
        snapped = CMilliseconds(std::clamp(snapped.GetMilliseconds(), first.GetMilliseconds(),
                                           std::max(first.GetMilliseconds(), last.GetMilliseconds())));
    const CProbeResult* leading = run.GetProbeResult(0);
    run.SnapTimeToSampleStep(snapped, false, false, leading != nullptr ? leading->GetMeasurementType() : 0);
    return snapped;
}
