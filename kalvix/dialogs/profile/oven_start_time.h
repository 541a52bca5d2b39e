#pragma once
// Oven-start times as the oven-start windows take them from the user.

#include "kalvix/foundation/milliseconds.h"

class COleDateTime;
class CVekfile;

// A clock time typed for the oven start (milliseconds since midnight) as a
// time on the run: the span from the run's start date-time to that clock
// time on the run's first day, whole days dropped, so an earlier clock time
// gives a negative time.
CMilliseconds OvenStartFromClockTime(const COleDateTime& runStart, long long typedTimeOfDay);

// The start moved into the time range of the run's data and onto its sample
// grid; unchanged for a run without probes.
CMilliseconds SnapOvenStartIntoRun(const CVekfile& run, const CMilliseconds& time);
