/*
 * Finds the time at which the probes' values differ most and sets out labels in even steps down a
 * window. Neither function calls the other or keeps state; a time reaches the placement through
 * the sampleTime of its candidates.
 */
#include "kalvix/reports/printview/probe_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::size_t kMostProbeLabels = 12;
constexpr double kZeroVariance = 1e-8;

} // namespace

long long FindProbeLabelTime(const std::vector<SLabelTimeSample>& samples)
{
    double best = 0;
    long long bestTime = 0;
    for (const SLabelTimeSample& sample : samples) {
        if (sample.values.empty())
            continue;
        std::vector<double> sorted = sample.values;
        std::sort(sorted.begin(), sorted.end());
        // An even count takes the upper middle: 10, 20, 30, 40 give 30.
        const double median = sorted[sorted.size() / 2];
        std::vector<double> kept;
        for (const double v : sorted) {
            // Readings of zero or less have no place in the division below; they have already
            // counted towards the median.
            if (!(v > 0))
                continue;
            const double ratio = median * 100.0 / v;
            // Both bounds are exclusive: with a median of 100, a value of 60 gives 166.7 and
            // stays, while 50 gives 200 and drops out.
            if (ratio > 50 && ratio < 200)
                kept.push_back(v);
        }
        if (kept.size() < 2)
            continue;
        double mean = 0;
        for (const double v : kept)
            mean += v;
        mean /= static_cast<double>(kept.size());
        double variance = 0;
        for (const double v : kept)
            variance += (v - mean) * (v - mean);
        variance /= static_cast<double>(kept.size() - 1);
        // Clears rounding residue, so that equal readings cannot beat the starting 0.
        if (std::fabs(variance) < kZeroVariance)
            variance = 0;
        const double deviation = std::sqrt(variance);
        if (deviation > best) {
            best = deviation;
            bestTime = sample.time;
        }
    }
    return bestTime;
}

std::vector<SProbeLabel> PlaceProbeLabels(std::vector<SProbeLabelCandidate> candidates, long long windowStart,
                                          long long windowEnd, double windowBottom, double windowTop,
                                          long long zoomEnd)
{
    if (candidates.size() > kMostProbeLabels)
        candidates.resize(kMostProbeLabels);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SProbeLabelCandidate& a, const SProbeLabelCandidate& b) { return a.value > b.value; });
    std::vector<SProbeLabel> labels;
    if (candidates.empty())
        return labels;
    // The extra step keeps the last label off the bottom: 4 labels between 0 and 100 stand at 80,
    // 60, 40 and 20.
    const double step = (windowTop - windowBottom) / static_cast<double>(candidates.size() + 1);
    const long long offset = (windowEnd - windowStart) / 4;
    double y = windowTop;
    for (const SProbeLabelCandidate& c : candidates) {
        SProbeLabel label;
        char text[24];
        std::snprintf(text, sizeof text, "#%d", c.probeNumber);
        label.text = c.text.empty() ? std::string(text) : c.text;
        label.probeNumber = c.probeNumber;
        label.pointTime = c.sampleTime;
        label.pointValue = c.value;
        // With a window of 0 to 400 and the zoom ending at 400, a sample at 350 gets its label at
        // 250, not 450.
        label.textTime = c.sampleTime + offset > zoomEnd ? c.sampleTime - offset : c.sampleTime + offset;
        y -= step;
        label.textValue = y;
        labels.push_back(label);
    }
    return labels;
}
