// The build's furnace survey (sample_survey in sample_run.h): nine probes
// every 10 s at 400, 600 and 800 °C (tolerance ±6), with offsets of 0, +1,
// -1, +2, -2, +3, -3, +0.5 and -0.5 °C; plateaus end at 4080 s, 8080 s and
// 12080 s.
//
// What a survey of it must find (stabilisation by time, 600 s):
//   set point    arrival   window             readings in the window
//   400 °C       1200 s    1800 s - 4090 s    397.0 - 405.0 °C
//   600 °C       5070 s    5670 s - 8090 s    597.0 - 605.0 °C
//   800 °C       9070 s    9670 s - 12080 s   797.0 - 803.0 °C
// Each window ends at the last reading before the first probe leaves the
// tolerance for the next ramp (the +3 probe passes 406 °C between 4090 s and
// 4100 s) or for the cooling (the -3 probe falls below 794 °C after 12080 s).
#pragma once

#include "kalvix/model/run/sample_run.h"

#include <array>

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
inline constexpr std::array<SExpectedWindow, 3> kWindows{{{1800000, 4090000, 397.0, 405.0},
                                                          {5670000, 8090000, 597.0, 605.0},
                                                          {9670000, 12080000, 797.0, 803.0}}};

inline double Furnace(double t)
{
    return sample_survey::Furnace(t);
}
inline double Reading(int probe, int sample)
{
    return sample_survey::Reading(probe, sample);
}

} // namespace survey_plateau_trace
