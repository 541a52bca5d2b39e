// The shape of a trace: the profile adjusted temperature with its weights,
// rise rates, noise, peak centres, steep steps and the rises and falls of a
// whole profile.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/tests/probe_result_fixture.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/maths/line_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace probe_result_signal_test {

namespace {

using probe_result_fixture::Trace;
}

namespace {

}  // namespace

TEST(ProbeResultSignal, AdjustedTemperatureWeights)
{
    // Short form: eleven uniform samples, ten midpoints.
    EXPECT_NEAR(Trace(std::vector<double>(11, 100.0)).CalculateAdjustedTemperature(1.0).GetCelsius(), 100.0, 1e-9);
    // Long form: resampled to 101 points; its weights average 0.99995.
    EXPECT_NEAR(Trace(std::vector<double>(21, 100.0)).CalculateAdjustedTemperature(1.0).GetCelsius(), 99.995, 1e-9);

    std::vector<double> ramp;
    for (int i = 0; i <= 10; ++i)
        ramp.push_back(10.0 * i);
    const double weights[] = {1.4, 1.3, 1.2, 1.1, 1.0, 1.0, 0.9, 0.8, 0.7, 0.6};
    for (double factor : {1.0, 2.0}) {
        double expected = 0.0;
        for (int i = 0; i < 10; ++i) {
            const double mid = 10.0 * i + 5.0;
            const double v = mid > 50.0 ? (mid - 50.0) * factor + 50.0 : mid;
            expected += v * weights[i];
        }
        EXPECT_NEAR(Trace(ramp).CalculateAdjustedTemperature(factor).GetCelsius(), expected / 10.0, 1e-9) << factor;
    }
    // A gap makes the midpoints impossible: no result.
    ramp[4] = kSampleNoReading;
    EXPECT_EQ(Trace(ramp).CalculateAdjustedTemperature(1.0).GetCelsius(), 0.0);
}

TEST(ProbeResultSignal, MaximumRiseRateBeforeThePeak)
{
    // 5 degrees per second for five seconds at 100 ms, then flat.
    std::vector<double> v;
    for (int i = 0; i <= 50; ++i)
        v.push_back(0.5 * i);
    for (int i = 0; i < 30; ++i)
        v.push_back(25.0);
    const CProbeResult trace = Trace(v, 100);
    double peak = 0;
    double rate = 0;
    ASSERT_TRUE(trace.GetPeakAndMaxRise(peak, rate));
    EXPECT_EQ(peak, 25.0);
    EXPECT_NEAR(rate, 5.0, 1e-6);

    EXPECT_FALSE(Trace({kSampleNoReading}).GetPeakAndMaxRise(peak, rate));
}

// The fastest rise stops at the first maximum: a later reading higher by
// less than the tolerance (1e-9) is no new maximum, one higher by more is.
// Read in place (one segment, every sample a reading) or resampled (a
// missing reading, per-sample segments at uneven times), the values and
// the answers are those of the common-interval copy.
TEST(ProbeResultSignal, MaximumRiseRateInPlaceAndResampled)
{
    auto profile = [](double laterPeak) {
        std::vector<double> v(100, 25.0);
        for (int k = 1; k <= 60; ++k)
            v.push_back(25.0 + 3.0 * k);            // 3 degrees a second to 205
        v.insert(v.end(), 100, 155.0);
        for (int k = 1; k <= 4; ++k)
            v.push_back(155.0 + 10.0 * k);          // 10 degrees a second
        v.push_back(laterPeak);
        v.insert(v.end(), 10, 100.0);
        return v;
    };
    std::vector<double> missing = profile(205.0 + 5e-10);
    missing[50] = kSampleNoReading;
    // The higher peak is the very last reading, after a missing one: the
    // short last block of 64 readings, past its whole groups of four.
    std::vector<double> endsAtPeak = profile(205.0 + 1e-6);
    endsAtPeak.resize(endsAtPeak.size() - 10);
    endsAtPeak[endsAtPeak.size() - 2] = kSampleNoReading;
    std::vector<double> uneven = profile(205.0 + 5e-10);
    std::vector<long long> times;
    for (std::size_t i = 0; i < uneven.size(); ++i)
        times.push_back(static_cast<long long>(i) * 1000 + (i % 3 == 0 ? 0 : 500));
    struct Case {
        const char* name;
        CProbeResult trace;
        bool inPlace;
        double maximum;
        double rise;
    } cases[] = {
        {"a tie within the tolerance", Trace(profile(205.0 + 5e-10)), true, 205.0, 3.0},
        {"higher by more", Trace(profile(205.0 + 1e-6)), true, 205.0 + 1e-6, 10.0 + 1e-6},
        {"a missing reading", Trace(missing), false, 205.0, 3.0},
        {"the peak at the end", Trace(endsAtPeak), false, 205.0 + 1e-6, 10.0 + 5e-7},
        // Resampled at 500 ms: the peak's index, a raw one, ends the search
        // while the copy is still at ambient.
        {"uneven times", probe_result_fixture::Timed(uneven, times), false, 205.0, 0.0},
    };
    for (const Case& c : cases) {
        int count = 0;
        CMilliseconds interval;
        CMilliseconds start;
        double* owned = nullptr;
        const double* values = c.trace.ReadAtCommonInterval(count, interval, start, owned);
        const std::unique_ptr<double[]> holder(owned);
        int copyCount = 0;
        CMilliseconds copyInterval;
        CMilliseconds copyStart;
        const std::unique_ptr<double[]> copy(c.trace.SampleAtCommonInterval(copyCount, copyInterval, copyStart, 0));
        ASSERT_TRUE(values != nullptr && copy != nullptr) << c.name;
        EXPECT_EQ(owned == nullptr, c.inPlace) << c.name;
        ASSERT_EQ(count, copyCount) << c.name;
        EXPECT_EQ(interval, copyInterval) << c.name;
        EXPECT_EQ(start, copyStart) << c.name;
        EXPECT_TRUE(std::equal(values, values + count, copy.get())) << c.name;

        double maximum = 0.0;
        double rise = 0.0;
        const int found = c.trace.GetPeakAndMaxRise(maximum, rise);
        EXPECT_EQ(found, c.rise > 0.0 ? 1 : 0) << c.name;
        // The values read already give the same answers.
        double givenMaximum = 0.0;
        double givenRise = 0.0;
        EXPECT_EQ(c.trace.GetPeakAndMaxRise(givenMaximum, givenRise, values, count, interval), found) << c.name;
        EXPECT_EQ(givenMaximum, maximum) << c.name;
        EXPECT_EQ(givenRise, rise) << c.name;
        EXPECT_EQ(maximum, c.maximum) << c.name;
        if (c.rise > 0.0) {
            EXPECT_NEAR(rise, c.rise, 1e-9) << c.name;
        }
    }
}

// The peak and the fastest rise before it on long traces are those of the
// plain search reading by reading (a reading is a new maximum when it lies
// 1e-9 or more above the maximum so far) and of the steepest valid slope of
// the whole series before that peak: markers, infinite and NaN values, ties
// within the tolerance near the top, and the peak at every place of the
// groups the readings are searched in and of the short end.
TEST(ProbeResultSignal, PeakAndRiseOnLongTracesAreThoseOfThePlainSearch)
{
    auto plainPeak = [](const std::vector<double>& v, double& maximum) {
        int peak = -1;
        maximum = -1.7976931348623157e308;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] < kSampleNoReading && (peak < 0 || v[i] - maximum >= 1e-9)) {
                maximum = v[i];
                peak = static_cast<int>(i);
            }
        return peak;
    };
    // A noisy rise, a plateau and a fall, at 100 ms.
    auto profile = [](int n, unsigned seed) {
        std::vector<double> v(static_cast<std::size_t>(n));
        unsigned state = seed;
        for (int i = 0; i < n; ++i) {
            state = state * 1664525u + 1013904223u;
            const double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.4;
            const double x = static_cast<double>(i) / n;
            const double trend = x < 0.4 ? 25.0 + 500.0 * x : x < 0.7 ? 225.0 : 225.0 - 300.0 * (x - 0.7);
            v[static_cast<std::size_t>(i)] = trend + noise;
        }
        return v;
    };
    struct Case {
        std::string name;
        std::vector<double> values;
    };
    std::vector<Case> cases;
    cases.push_back({"a noisy profile", profile(4099, 7u)});
    {
        std::vector<double> v = profile(3001, 11u);
        for (std::size_t i = 0; i < v.size(); i += 37)
            v[i] = kSampleNoReading;
        for (std::size_t i = 0; i < 13; ++i)
            v[i] = kSampleNoReading;
        v[1500] = kUnsetGap;
        v[1501] = std::nan("");
        cases.push_back({"markers and NaN", v});
    }
    {
        // Readings 0.6e-9 apart at the top: the highest is not the answer.
        std::vector<double> v = profile(2000, 3u);
        for (double& x : v)
            x = std::min(x, 200.0);
        v[900] = 230.0;
        v[1100] = 230.0 + 6e-10;
        v[1300] = 230.0 + 1.2e-9;
        cases.push_back({"a chain of ties", v});
        v[1300] = 230.0 + 9e-10;
        cases.push_back({"ties within the tolerance", v});
        v[899] = 230.0 - 1.5e-9;
        cases.push_back({"a near reading just before", v});
    }
    {
        std::vector<double> v = profile(1000, 5u);
        v[600] = HUGE_VAL;
        cases.push_back({"an infinite reading", v});
        std::vector<double> low(1000, -HUGE_VAL);
        low[400] = 10.0;
        cases.push_back({"minus infinity readings", low});
        cases.push_back({"no reading", std::vector<double>(100, kSampleNoReading)});
    }
    // One highest reading at every place of the first groups and the end.
    for (int n : {67, 72}) {
        for (int at = 0; at < n; ++at) {
            if (at > 20 && at < n - 12)
                continue;
            std::vector<double> v = profile(n, 9u);
            for (double& x : v)
                x = std::min(x, 100.0);
            v[static_cast<std::size_t>(at)] = 300.0;
            cases.push_back({"peak at " + std::to_string(at) + " of " + std::to_string(n), v});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CProbeResult trace = Trace(c.values, 100);
        double wantMaximum = 0.0;
        const int peak = plainPeak(c.values, wantMaximum);
        double wantRise = -1.7976931348623157e308;
        double* slopes = nullptr;
        const int n = static_cast<int>(c.values.size());
        if (peak >= 0 && MovingSlope(n, c.values.data(), 0.1, 10, &slopes, 0) == kMathOk) {
            for (int i = 0; i < peak; ++i)
                if (IsValidValue(slopes[i]) && slopes[i] > wantRise)
                    wantRise = slopes[i];
        }
        delete[] slopes;
        double maximum = 0.0;
        double rise = 0.0;
        const int found = trace.GetPeakAndMaxRise(maximum, rise, c.values.data(), n, CMilliseconds(100));
        if (peak < 0) {
            EXPECT_EQ(found, 0);
            continue;
        }
        EXPECT_EQ(maximum, wantMaximum);
        // The slopes of the series up to the peak agree with those of the
        // whole series within rounding (a stretch with an invalid value is
        // fitted window by window).
        EXPECT_NEAR(rise, wantRise, 1e-9);
        EXPECT_EQ(found, wantRise > 0.0 ? 1 : 0);
    }
}

TEST(ProbeResultSignal, NoiseEstimate)
{
    EXPECT_EQ(CProbeResult(0).EstimateNoise().GetCelsius(), 0.0);
    EXPECT_EQ(Trace(std::vector<double>(40, 50.0)).EstimateNoise().GetCelsius(), 0.0);
    std::vector<double> noisy;
    for (int i = 0; i < 40; ++i)
        noisy.push_back(i % 2 ? 99.8 : 100.2);
    const double noise = Trace(noisy).EstimateNoise().GetCelsius();
    EXPECT_GT(noise, 0.15);
    EXPECT_LE(noise, 0.2 + 1e-9);
    // Intervals above a second divide in doubles (no division by zero).
    EXPECT_GT(Trace(noisy, 2000).EstimateNoise().GetCelsius(), 0.0);
}

TEST(ProbeResultSignal, PeakCentres)
{
    const double hill[] = {1, 5, 9, 5, 1};
    EXPECT_EQ(FindPeakCentreIndex(hill, 5, 4, 2), 2);
    EXPECT_EQ(FindPeakCentreIndex(hill, 5, 0.5, 2), 2);   // no sample below: the ends
    EXPECT_EQ(FindPeakCentreIndex(hill, 5, 4, 99), 4);    // an index past the end is the last
    const double shoulder[] = {0, 8, 9, 9, 9, 9, 2};
    EXPECT_EQ(FindPeakCentreIndex(shoulder, 7, 5, 2), 3);

    std::vector<double> peak(41, 0.0);
    for (int i = 0; i < 41; ++i)
        peak[static_cast<std::size_t>(i)] = 100.0 - (i - 20) * (i - 20) * 0.2;
    CMilliseconds time;
    double slope = 0;
    ASSERT_TRUE(FindPeakCentreTime(peak.data(), 41, CMilliseconds(100), 1, time, slope));
    EXPECT_NEAR(time.GetMillisecondsAsDouble(), 2000.0, 150.0);
    EXPECT_FALSE(FindPeakCentreTime(nullptr, 41, CMilliseconds(100), 1, time, slope));
}

TEST(ProbeResultSignal, SteepStepsOfATimedProfile)
{
    const double v[] = {0, 10, 10, 40};
    CProbeResult trace(0);
    trace.SetData(v, 4, CMilliseconds(1000), 1);
    CSampleInterval s = *trace.GetSampleIntervalSegment(2);
    s.SetStartTime(CMilliseconds(1500));
    trace.SetSegment(2, s);
    s = *trace.GetSampleIntervalSegment(3);
    s.SetStartTime(CMilliseconds(2000));
    trace.SetSegment(3, s);
    std::vector<int> indexes;
    std::vector<double> slopes;
    ASSERT_EQ(trace.FindSteepSteps(0.05, -0.05, CMilliseconds(0), indexes, slopes), 1);
    EXPECT_EQ(indexes[0], 2);
    EXPECT_NEAR(slopes[0], 0.06, 1e-12);
    EXPECT_EQ(trace.FindSteepSteps(0.05, -0.05, CMilliseconds(600), indexes, slopes), 0);
    EXPECT_EQ(trace.FindSteepSteps(0.005, -0.05, CMilliseconds(0), indexes, slopes), 2);
    EXPECT_EQ(Trace({0, 100}).FindSteepSteps(0.0, 0.0, CMilliseconds(0), indexes, slopes), 0);
}

TEST(ProbeResultSignal, DerivativePeaks)
{
    std::vector<double> v;
    for (int i = 0; i < 200; ++i)
        v.push_back(i < 100 ? 25.0 : 25.0 + (i - 100) * 2.0);
    const CProbeResult trace = Trace(v);
    std::vector<int> positions = {7};
    EXPECT_EQ(trace.FindPeaks(1, 10, 5, positions, 0.0), 0);
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(CProbeResult(0).FindPeaks(0, 10, 5, positions, 0.0), 0);
}

TEST(ProbeResultSignal, RisesAndFallsOfAProfile)
{
    // Flat, a rise of 2 degrees per second, a hold, a fall, flat again.
    std::vector<double> v;
    for (int i = 0; i < 100; ++i)
        v.push_back(25.0);
    for (int i = 0; i < 80; ++i)
        v.push_back(25.0 + 2.0 * i);
    for (int i = 0; i < 100; ++i)
        v.push_back(185.0);
    for (int i = 0; i < 80; ++i)
        v.push_back(185.0 - 2.0 * i);
    for (int i = 0; i < 100; ++i)
        v.push_back(25.0);
    const CProbeResult trace = Trace(v);
    std::vector<int> rises;
    std::vector<int> falls;
    double* derivative = nullptr;
    int derivativeCount = 0;
    int sampleCount = 0;
    const int found = trace.FindPeaksAndValleys(rises, falls, derivative, derivativeCount, sampleCount, 1);
    EXPECT_EQ(sampleCount, 459);
    ASSERT_NE(derivative, nullptr);
    EXPECT_EQ(derivativeCount, sampleCount);
    EXPECT_NEAR(derivative[140], 2.0, 1e-6);
    EXPECT_NEAR(derivative[320], -2.0, 1e-6);
    delete[] derivative;
    ASSERT_EQ(found, 1);
    ASSERT_EQ(rises.size(), 1u);
    ASSERT_EQ(falls.size(), 1u);
    // Within the rise (samples 100 to 179) and the fall (280 to 359).
    EXPECT_GE(rises[0], 100);
    EXPECT_LT(rises[0], 180);
    EXPECT_GE(falls[0], 280);
    EXPECT_LT(falls[0], 360);

    // A flat trace has neither.
    EXPECT_EQ(Trace(std::vector<double>(300, 25.0)).FindPeaksAndValleys(rises, falls, derivative, derivativeCount,
                                                                        sampleCount, 1),
              0);
    delete[] derivative;
}

TEST(ProbeResultSignal, PeaksOfTheValues)
{
    // Two hills, tops at samples 30 and 90; the second half at another
    // interval, so the values are taken at the common interval first.
    std::vector<double> v;
    for (int i = 0; i < 120; ++i) {
        const int d = i < 60 ? i - 30 : i - 90;
        v.push_back(100.0 - d * d * 0.1);
    }
    CProbeResult trace = Trace(v);
    const CSampleInterval faster(CMilliseconds(500), 60u, CMilliseconds(60000));
    trace.AddSampleInterval(&faster);
    std::vector<int> peaks;
    std::vector<int> starts;
    std::vector<int> ends;
    std::vector<double> values;
    const int found = trace.FindPeaks(1, 5, -1, kUnboundedValue, 0.0, 0.0, 0, peaks, starts, ends, values);
    ASSERT_EQ(found, 2);
    ASSERT_EQ(values.size(), 2u);
    std::vector<int> at = peaks;
    std::sort(at.begin(), at.end());
    // At the common 500 ms: 30 s is entry 60, 75 s entry 150.
    EXPECT_EQ(at, (std::vector<int>{60, 150}));
    EXPECT_EQ(values[0], 100.0);

    CProbeResult none(0);
    EXPECT_EQ(none.FindPeaks(1, 5, -1, kUnboundedValue, 0.0, 0.0, 0, peaks, starts, ends, values), 0);
    EXPECT_TRUE(peaks.empty());
}

}  // namespace probe_result_signal_test
