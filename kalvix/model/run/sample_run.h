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

// The build's furnace survey: nine probes sampled every 10 s through a
// furnace held at 400, 600 and 800 °C, each probe reading the furnace plus
// an offset of its own (0, +1, -1, +2, -2, +3, -3, +0.5, -0.5 °C). The
// furnace climbs from 20 °C to 400 °C over the first 1200 s, holds each set
// point until 4080 s, 8080 s and 12080 s, ramps at 0.2 °C/s to the next,
// and cools at 0.5 °C/s after the last.
namespace sample_survey {
inline constexpr int kProbes = 9;
inline constexpr long long kIntervalMs = 10000;
inline constexpr int kSamples = 1400;   // 0 s to 13,990 s
inline constexpr double kSetPoints[] = {400.0, 600.0, 800.0};
inline constexpr double kTolerance = 6.0;
// The furnace's own temperature at t seconds.
double Furnace(double t);
// Probe p's reading at sample i.
double Reading(int probe, int sample);
} // namespace sample_survey
// Writes a run to a run file; false when it cannot be written.
bool WriteSampleRun(CVekfile* run, const char* path);
