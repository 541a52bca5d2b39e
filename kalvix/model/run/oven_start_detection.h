#pragma once
// Where the oven starts on a run, found from the probes' gradients, and
// where a kiln's dwell after it ends.

class CMilliseconds;
class CVekfile;

// In every enabled temperature probe the first sample from which `count`
// gradients in a row (degrees per second, each over `span` samples) reach
// `outer`, moved back while the gradient before it still reaches `inner`
// and on to the foot of the step; mode 1 looks for a rise, 2 for a fall, 0
// for whichever the probe shows first. out is the earliest over the probes
// on the recording axis; with apply it becomes the run's start. False (out
// 0) when no probe shows one.
bool DetectOvenStart(CVekfile& run, CMilliseconds& out, double outer, double inner, int count, int span, int mode,
                     bool apply);

// A kiln's dwell after the oven start: the one kept with the run, else up
// to the end of the run's data (relative to its time origin); 0 when the
// run has neither.
CMilliseconds KilnDwellTime(const CVekfile& run);
