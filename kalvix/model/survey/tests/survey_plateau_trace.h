// A furnace surveyed at 400, 600 and 800 °C (tolerance ±6): nine probes
// sampled every 10 s, each reading the furnace plus an offset of its own
// (0, +1, -1, +2, -2, +3, -3, +0.5, -0.5 °C). The furnace climbs from 20 °C to
// 400 °C over the first 1200 s, holds each set point until 4080 s, 8080 s and
// 12080 s, ramps at 0.2 °C/s to the next, and cools at 0.5 °C/s after the last.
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

#include <algorithm>
#include <array>

namespace survey_plateau_trace {

inline constexpr int kProbes = 9;
inline constexpr long long kIntervalMs = 10000;
inline constexpr int kSamples = 1400;   // 0 s to 13,990 s
inline constexpr std::array<double, 3> kSetPoints{400.0, 600.0, 800.0};
inline constexpr double kTolerance = 6.0;
inline constexpr std::array<double, kProbes> kOffsets{0.0, 1.0, -1.0, 2.0, -2.0, 3.0, -3.0, 0.5, -0.5};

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

// The furnace's own temperature at t seconds.
inline double Furnace(double t)
{
    if (t <= 1200.0)
        return 20.0 + 380.0 * t / 1200.0;
    if (t <= 4080.0)
        return 400.0;
    if (t <= 5080.0)
        return 400.0 + 0.2 * (t - 4080.0);
    if (t <= 8080.0)
        return 600.0;
    if (t <= 9080.0)
        return 600.0 + 0.2 * (t - 8080.0);
    if (t <= 12080.0)
        return 800.0;
    return std::max(20.0, 800.0 - 0.5 * (t - 12080.0));
}

// Probe p's reading at sample i.
inline double Reading(int probe, int sample)
{
    return Furnace(static_cast<double>(sample) * static_cast<double>(kIntervalMs) / 1000.0) +
           kOffsets[static_cast<size_t>(probe)];
}

} // namespace survey_plateau_trace
