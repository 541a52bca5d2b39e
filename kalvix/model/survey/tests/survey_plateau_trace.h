// The build's furnace survey (sample_survey in sample_run.h): nine probes
// every 10 s at 400, 600 and 800 °C (tolerance ±6), with offsets of 0, +1,
// -1, +2, -2, +3, -3, +0.5 and -0.5 °C; plateaus end at 4080 s, 8080 s and
// 12080 s.
//
// What a survey of it must find (stabilisation by time, 600 s):
//   set point    arrival   window             readings in the window
//   400 °C       1200 s    1800 s - 4080 s    397.0 - 403.0 °C
//   600 °C       5070 s    5670 s - 8080 s    597.0 - 603.0 °C
//   800 °C       9070 s    9670 s - 12080 s   797.0 - 803.0 °C
// Each window ends with its plateau: at the last reading before the probes
// climb to the next set point or fall into the cooling. The ramp's first
// readings (the +3 probe's 404.7 °C at 4090 s, still inside the tolerance)
// are not the set point's.
#pragma once

#include "kalvix/model/run/sample_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace survey_plateau_trace {

inline constexpr int kProbes = sample_survey::kProbes;
inline constexpr long long kIntervalMs = sample_survey::kIntervalMs;
inline constexpr int kSamples = sample_survey::kSamples;
inline constexpr std::array<double, 3> kSetPoints{sample_survey::kSetPoints[0], sample_survey::kSetPoints[1],
                                                  sample_survey::kSetPoints[2]};
inline constexpr double kTolerance = sample_survey::kTolerance;

struct SExpectedWindow
{
    long long startMs;
    long long endMs;
    double lowest;
    double highest;
};
inline constexpr std::array<SExpectedWindow, 3> kWindows{{{1800000, 4080000, 397.0, 403.0},
                                                          {5670000, 8080000, 597.0, 603.0},
                                                          {9670000, 12080000, 797.0, 803.0}}};

inline double Furnace(double t)
{
    return sample_survey::Furnace(t);
}
inline double Reading(int probe, int sample)
{
    return sample_survey::Reading(probe, sample);
}

// A furnace from 20 °C through plateaus at one ramp rate (°C/min) both ways,
// then cooled at that rate to 20 °C and read for ten minutes more; eight
// probes read it with offsets that grow with the temperature (0, +0.5 %,
// -0.5 %, +0.25 %, -0.25 %, +0.6 %, -0.6 %, +0.1 %), every 10 s.
struct SPlateau
{
    double temperature;
    double seconds;
};
inline constexpr std::array<double, 8> kRampedScales{0.0, 0.005, -0.005, 0.0025, -0.0025, 0.006, -0.006, 0.001};

inline double RampedFurnace(double t, double rate, const std::vector<SPlateau>& plateaus)
{
    double from = 20.0;
    double at = 0.0;
    for (const SPlateau& plateau : plateaus) {
        const double ramp = std::fabs(plateau.temperature - from) / rate * 60.0;
        if (t <= at + ramp)
            return from + (plateau.temperature - from) * (t - at) / ramp;
        at += ramp;
        if (t <= at + plateau.seconds)
            return plateau.temperature;
        at += plateau.seconds;
        from = plateau.temperature;
    }
    return std::max(20.0, from - rate * (t - at) / 60.0);
}

// The samples of the ramped trace: to the end of the cooling and ten
// minutes more.
inline int RampedSamples(double rate, const std::vector<SPlateau>& plateaus)
{
    double seconds = 0.0;
    double from = 20.0;
    for (const SPlateau& plateau : plateaus) {
        seconds += std::fabs(plateau.temperature - from) / rate * 60.0 + plateau.seconds;
        from = plateau.temperature;
    }
    seconds += (from - 20.0) / rate * 60.0 + 600.0;
    return static_cast<int>(seconds / 10.0) + 1;
}

inline double RampedReading(int probe, int sample, double rate, const std::vector<SPlateau>& plateaus)
{
    return RampedFurnace(10.0 * sample, rate, plateaus) * (1.0 + kRampedScales[static_cast<size_t>(probe)]);
}

} // namespace survey_plateau_trace
