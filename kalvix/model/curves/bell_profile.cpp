/*
 * Computes the rising half of the bell once and reads it backwards for the fall, so both sides
 * hold identical values.
 */
#include "kalvix/model/curves/bell_profile.h"

#include <cmath>

namespace bell_profile_local {
constexpr double kBellBaseCelsius = 25.0;

// The normal density over its value at the mean.
double BellRatio(double x, double mean, double deviation)
{
    // At the start of the profile d is -3, which gives about 0.011, so a peak of 225 starts near
    // 27.2 and not at exactly 25.
    const double d = (x - mean) / deviation;
    return std::exp(-0.5 * d * d);
}
} // namespace bell_profile_local

std::vector<double> MakeBellProfileValues(int segments, double durationMs, double peakCelsius)
{
    using namespace bell_profile_local;
    std::vector<double> values;
    // Written as a negation so that a NaN duration is refused too.
    if (segments < 1 || !(durationMs > 0.0))
        return values;
    const int points = segments + 1;
    const int half = segments / 2;
    const double mean = durationMs / 2.0;
    const double deviation = durationMs / 6.0;
    std::vector<double> rising(static_cast<std::size_t>(half) + 1);
    for (int i = 0; i <= half; ++i) {
        // One segment gives half 0; using the mean avoids dividing by zero and makes both points
        // the peak.
        const double x = half > 0 ? static_cast<double>(i) * durationMs / (2.0 * half) : mean;
        rising[static_cast<std::size_t>(i)] =
            kBellBaseCelsius + (peakCelsius - kBellBaseCelsius) * BellRatio(x, mean, deviation);
    }
    values.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i <= half && static_cast<int>(values.size()) < points; ++i)
        values.push_back(rising[static_cast<std::size_t>(i)]);
    // Walking back down: an even count repeats the peak once.
    int index = points % 2 == 0 ? half : half - 1;
    // With 4 segments the points are r0 r1 r2 r1 r0, with 5 they are r0 r1 r2 r2 r1 r0.
    while (static_cast<int>(values.size()) < points && index >= 0)
        values.push_back(rising[static_cast<std::size_t>(index--)]);
    return values;
}

long long BellProfileSpacing(int segments, double durationMs)
{
    if (segments < 1)
        return 0;
    return static_cast<long long>(std::floor(durationMs / segments + 0.5));
}
