#include "kalvix/foundation/maths/peak_search.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/maths_internal.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr MathResult PeakCode(MathReason reason)
{
    return MakeMathResult(kMathModulePeak, reason);
}

bool WindowTrend(const double* values, int start, int length, double minRise, double* spread,
                 bool rising)
{
    double slope = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double range = 0.0;
    if (values && length > 0 && start >= 0
        && WindowSlopeAndRange(start + length, values, start, start + length - 1, 1.0, &slope, &minimum,
                               &maximum)
               == kMathOk)
        range = maximum - minimum;
    else
        slope = 0.0;
    if (spread)
        *spread = range;
    return range > minRise && (rising ? slope > 0 : slope < 0);
}

// Moves the start of each returned peak to where the first derivative d
// begins its climb.
void RefineStarts(SPeak* peaks, int count, const double* samples, const double* d, int w2,
                  double minHeight, int startMode)
{
    for (int n = 0; n < count; ++n) {
        SPeak& peak = peaks[n];
        const int s = peak.start;
        const int p = peak.peak;
        if (s < 0 || p < s)
            continue;
        double dMax, dMin, dMean;
        int maxIndex = 0;
        if (GetExtremesAndMean(p - s + 1, d + s, &dMax, &dMin, &dMean, 0, &maxIndex, nullptr, 1) != kMathOk)
            continue;
        maxIndex += s;
        if (!(dMax > dMax / 10 + dMean))
            continue;
        if (dMin < 0)
            dMin = 0;
        double threshold;
        if (startMode == 0) {
            if (dMean > 0 && dMax / dMean < 10) {
                threshold = (dMean - dMin) / 5 + dMin;
            } else {
                startMode = 1;   // for this and every later peak
                threshold = 2 * dMean;
            }
        } else {
            threshold = (2 * dMean > dMax) ? (dMean - dMin) * 0.5 + dMin : 2 * dMean;
        }
        for (int m = p; m >= s; --m) {
            if (!(d[m] < threshold && m < maxIndex && samples[p] - samples[m] > minHeight))
                continue;
            if (startMode != 0) {
                // Push the start forward to where the samples really begin to climb.
                const int e = (p - 1 < m + w2) ? p - 1 : m + w2;
                double sum = 0.0;
                double largest = 0.0;
                for (int k = m; k < e; ++k) {
                    const double step = samples[k + 1] - samples[k];
                    sum += step;
                    if (step > largest)
                        largest = step;
                }
                const double t2 = (sum / w2) * (sum / w2) / largest;
                for (int k = m; k < e; ++k)
                    if (samples[k + 1] - samples[k] > t2) {
                        m = k > 0 ? k - 1 : 0;   // one sample before the climb, never before the series
                        break;
                    }
            }
            peak.start = m;
            break;
        }
    }
}

// Moves the end of each returned peak back to where the fall levels out.
void RefineEnds(SPeak* peaks, int count, const double* samples, const double* d, double minHeight)
{
    for (int n = 0; n < count; ++n) {
        SPeak& peak = peaks[n];
        const int p = peak.peak;
        const int e = peak.end;
        if (p < 0 || e < p)
            continue;
        double dMax, dMin, dMean;
        if (GetExtremesAndMean(e - p + 1, d + p, &dMax, &dMin, &dMean, 0, nullptr, nullptr, 2) != kMathOk)
            continue;
        if (!(dMin > dMax / 10 + dMean))
            continue;
        const double threshold = (dMean - dMax) / 5 + dMax;
        for (int m = e; m >= p; --m)
            if (d[m] > threshold && samples[p] - samples[m] > minHeight) {
                peak.end = m;
                break;
            }
    }
}

}  // namespace

MathResult FindPeaks(unsigned count, const double* values, int findMaxima, int window, SPeak** peaks,
                     int* peakCount, int maxPeaks, double level, double minHeight, int smoothWidth,
                     double minRise, int startMode)
{
    if (!values || !peaks || !peakCount)
        return PeakCode(kMathNullPointer);
    *peakCount = 0;
    if (count == 0)
        return PeakCode(kMathBadCount);
    if (window < 3)
        return PeakCode(kMathPeakWindowTooSmall);
    if (maxPeaks == 0)
        return PeakCode(kMathZeroMaxPeaks);
    if (count > 0x7FFFFFFFu)
        return PeakCode(kMathBadCount);
    const int n = static_cast<int>(count);
    const bool levelActive = !IsUnboundedValue(level);

    // Working series: the samples, or a smoothed copy.
    std::vector<double> smoothed;
    const double* w = values;
    if (smoothWidth > 0) {
        try {
            smoothed.assign(values, values + n);
        } catch (const std::bad_alloc&) {
            return PeakCode(kMathNoMemory);
        }
        const MathResult rc = SmoothMovingAverage(smoothed.data(), n, smoothWidth);
        if (rc != kMathOk)
            return rc;
        w = smoothed.data();
    }
    std::vector<SPeak> candidates;
    try {
        candidates.reserve(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return PeakCode(kMathNoMemory);
    }

    const int half = window / 2;
    const int span = 2 * half + 1;
    int start = -1;
    bool rising = false;
    bool falling = false;
    int lastRise = 0;
    int lastFall = 0;

    for (int j = 0; j < n; ++j) {
        const int i = j - half;
        if (i < 0 || j + half >= n)
            continue;
        bool report = false;
        double spread = 0.0;
        if (IsRisingWindow(w, i, span, minRise, &spread)) {
            if (!findMaxima && falling)
                report = true;
            if (findMaxima) {
                if (falling && !candidates.empty())
                    candidates.back().end = lastFall + span < n ? lastFall + span : n - 1;
                if (start == -1)
                    start = i;
            }
            rising = true;
            falling = false;
            lastRise = i;
        } else if (IsFallingWindow(w, i, span, minRise, &spread)) {
            if (findMaxima && rising)
                report = true;
            if (!findMaxima) {
                if (rising && !candidates.empty())
                    candidates.back().end = lastRise + span < n ? lastRise + span : n - 1;
                if (start == -1)
                    start = i;
            }
            falling = true;
            rising = false;
            lastFall = i;
        }
        if (!report)
            continue;

        int lo, hi;
        if (smoothWidth > 0) {
            lo = j - smoothWidth / 2 < 0 ? 0 : j - smoothWidth / 2;
            hi = j + smoothWidth / 2 < n - 1 ? j + smoothWidth / 2 : n - 1;
        } else {
            lo = findMaxima ? lastRise : lastFall;
            hi = j + half;
        }
        const int index = static_cast<int>(findMaxima ? IndexOfMaximum(values, lo, hi)
                                                      : IndexOfMinimum(values, lo, hi));
        const double value = values[index];
        bool accept = IsValidValue(value) && start >= 0 && std::fabs(value - values[start]) >= minHeight;
        if (accept && levelActive)
            accept = findMaxima ? value > level : value < level;
        if (accept)
            candidates.push_back(SPeak{start, 0, index, value});
        start = -1;
    }

    if (!candidates.empty() && candidates.back().end == 0)
        candidates.back().end = n - 1;
    if (candidates.empty()) {
        *peaks = nullptr;
        return kMathOk;
    }

    const int found = static_cast<int>(candidates.size());
    if (maxPeaks < 0 || maxPeaks > found)
        maxPeaks = found;

    // Rank by value: highest first for peaks, lowest first for troughs.
    std::vector<double> keys(static_cast<std::size_t>(found));
    std::vector<int> order(static_cast<std::size_t>(found));
    for (int k = 0; k < found; ++k) {
        keys[k] = candidates[k].value;
        order[k] = k;
    }
    MathResult rc = SortWithCompanion(found, keys.data(), order.data(), findMaxima ? 0 : 1);
    if (rc != kMathOk)
        return rc;
    SPeak* result = new (std::nothrow) SPeak[maxPeaks];
    if (!result)
        return PeakCode(kMathNoMemory);
    for (int k = 0; k < maxPeaks; ++k)
        result[k] = candidates[order[k]];

    if (findMaxima) {
        const int w2 = startMode ? window : 2 * window;
        double* d = nullptr;
        if (MovingSlope(n, values, 1.0, w2, &d, 0) == kMathOk) {
            RefineStarts(result, maxPeaks, values, d, w2, minHeight, startMode);
            RefineEnds(result, maxPeaks, values, d, minHeight);
            delete[] d;
        }
    }
    *peaks = result;
    *peakCount = maxPeaks;
    return kMathOk;
}

bool IsRisingWindow(const double* values, int start, int length, double minRise, double* spread)
{
    return WindowTrend(values, start, length, minRise, spread, true);
}

bool IsFallingWindow(const double* values, int start, int length, double minRise, double* spread)
{
    return WindowTrend(values, start, length, minRise, spread, false);
}

unsigned IndexOfMaximum(const double* values, unsigned start, unsigned end)
{
    unsigned best = start;
    for (unsigned k = start + 1; k <= end && end >= start; ++k)
        if (values[k] > values[best])
            best = k;
    return best;
}

unsigned IndexOfMinimum(const double* values, unsigned start, unsigned end)
{
    unsigned best = start;
    for (unsigned k = start + 1; k <= end && end >= start; ++k)
        if (values[k] < values[best])
            best = k;
    return best;
}

MathResult FindExtremeValue(unsigned count, const double* values, int* index, double* value,
                            int findMaximum)
{
    if (!values || !index || !value)
        return PeakCode(kMathNullPointer);
    if (count == 0)
        return PeakCode(kMathBadCount);
    *index = 0;
    int best = -1;
    for (unsigned k = 0; k < count; ++k) {
        if (IsInvalidValue(values[k]))
            continue;
        if (best < 0 || (findMaximum ? values[k] > values[best] : values[k] < values[best]))
            best = static_cast<int>(k);
    }
    if (best < 0)
        return PeakCode(kMathNoValidInRange);
    *index = best;
    *value = values[best];
    return kMathOk;
}

MathResult GetPeakStatistics(unsigned count, const SPeak* peaks, double* mean, double* largest)
{
    if (!peaks || !mean || !largest)
        return PeakCode(kMathNullPointer);
    if (count == 0)
        return PeakCode(kMathBadCount);
    *largest = -kLargestDouble;
    double sum = 0.0;
    unsigned valid = 0;
    for (unsigned k = 0; k < count; ++k) {
        if (IsInvalidValue(peaks[k].value))
            continue;
        sum += peaks[k].value;
        ++valid;
        if (peaks[k].value > *largest)
            *largest = peaks[k].value;
    }
    if (valid == 0) {
        *mean = *largest = kLargestDouble;
        return PeakCode(kMathOutOfDomain);
    }
    *mean = sum / valid;
    return kMathOk;
}

bool IsRisingTriple(int count, const double* values, int index, double threshold)
{
    if (!values || index < 0 || index >= count - 2)
        return false;
    const double a = values[index];
    const double b = values[index + 1];
    const double c = values[index + 2];
    if (IsInvalidValue(a) || IsInvalidValue(b) || IsInvalidValue(c))
        return false;
    return a > 0 && a < b && b < c && (threshold < b || threshold < c);
}

int FindPlateauEnd(int end, const double* values, int start, double tolerance)
{
    if (start >= end || !values)
        return end - 1;
    int k = start;
    while (k + 1 < end && std::fabs(values[k + 1] - values[start]) <= tolerance)
        ++k;
    return k;
}

MathResult FindRiseOnset(int count, const double* values, int k, int* index, int thresholdMode,
                         int firstWindow)
{
    if (!index)
        return GeneralCode(kMathNullPointer);
    *index = -1;
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (count <= 0)
        return GeneralCode(kMathBadCount);
    if (k <= 0)
        return GeneralCode(kMathOutOfDomain);

    double* first = nullptr;
    double* second = nullptr;
    if (MovingSlopeTwice(count, values, 1.0, 5, &first, &second, 0) != kMathOk)
        return kMathOk;
    std::unique_ptr<double[]> firstHolder(first);
    std::unique_ptr<double[]> secondHolder(second);

    SPeak* peaks = nullptr;
    int peakCount = 0;
    if (FindPeaks(static_cast<unsigned>(count), second, 1, 3, &peaks, &peakCount, -1, GetUnboundedValue(),
                  0.0, 0, 0.0, 0)
        != kMathOk)
        return kMathOk;
    std::unique_ptr<SPeak[]> peakHolder(peaks);

    // Peaks in time order.
    std::vector<SPeak> ordered;
    if (peakCount > 0) {
        std::vector<double> keys(static_cast<std::size_t>(peakCount));
        std::vector<int> order(static_cast<std::size_t>(peakCount));
        for (int p = 0; p < peakCount; ++p) {
            keys[p] = peaks[p].peak;
            order[p] = p;
        }
        if (SortWithCompanion(peakCount, keys.data(), order.data(), 1) != kMathOk)
            return kMathOk;
        for (int p = 0; p < peakCount; ++p)
            ordered.push_back(peaks[order[p]]);
    }

    double meanPeak = 0.0;
    double largestPeak = 0.0;
    if (GetPeakStatistics(static_cast<unsigned>(ordered.size()), ordered.data(), &meanPeak, &largestPeak)
        != kMathOk)
        return kMathOk;
    double d1Max, d1Min, d1Mean;
    if (GetSignExtremesAndMean(count, first, &d1Max, &d1Min, &d1Mean, 1) != kMathOk)
        return kMathOk;

    double threshold;
    switch (thresholdMode) {
    case 0: threshold = d1Max * 0.5; break;
    case 1: threshold = d1Max / 5; break;
    case 2: threshold = d1Mean; break;
    default: threshold = d1Min; break;
    }

    int qualifying = 0;
    if (firstWindow) {
        if (count > 2 && IsValidValue(first[2]) && first[2] > d1Max / 5 && ++qualifying == k) {
            *index = 0;
            return kMathOk;
        }
    }
    for (const SPeak& peak : ordered) {
        if (IsValidValue(peak.value) && peak.value > meanPeak && peak.peak < count - 2
            && IsRisingTriple(count, first, peak.peak, threshold) && ++qualifying == k) {
            *index = peak.peak;
            return kMathOk;
        }
    }
    return kMathOk;
}
