// The time window a tolerance curve made from a run's probes covers.
#pragma once

#include "kalvix/foundation/milliseconds.h"

class CVekfile;

// The time window a curve is made over: the oven's window when the run has
// oven zones and the window is not empty, else the whole run.
void GetCurveTimeWindow(const CVekfile& run, CMilliseconds& start, CMilliseconds& end);
