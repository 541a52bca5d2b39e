// Runs made by the program itself: the build's sample run, the runs of the
// benchmarks and of the window tests. One reading a second per probe.
#pragma once

#include <functional>
#include <memory>

class COven;
class CVekfile;

// An oven of four heated zones, each runMs / zoneShare long, between two
// outside ones.
COven* MakeSampleOven(long long runMs, int zoneShare);

// probes probes of samples readings each, reading(probe, sample) giving the
// value, one every intervalMs; with an oven of four heated zones spanning the
// run when asked.
std::unique_ptr<CVekfile> MakeSampleRun(int probes, int samples, const std::function<double(int, int)>& reading,
                                        bool withOven, long long intervalMs = 1000);
// The build's sample: an oven profile, each probe a little later and cooler.
double SampleOvenReading(int probe, int sample, int samples);
// Writes a run to a run file; false when it cannot be written.
bool WriteSampleRun(CVekfile* run, const char* path);
