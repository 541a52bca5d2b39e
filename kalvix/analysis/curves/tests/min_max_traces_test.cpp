// The spread of a run's probes that a tolerance curve is made from: over
// the curve's window, the lowest, highest and middle reading at each of the
// curve's points.
#include "kalvix/analysis/curves/min_max_traces.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace min_max_traces_test {

// Two probes read every 10 s from 0 to 60 s: 20 + t and 30 + 2t (t in s).
std::unique_ptr<CVekfile> TwoProbeRun()
{
    return MakeSampleRun(
        2, 7, [](int probe, int sample) { return probe == 0 ? 20.0 + 10.0 * sample : 30.0 + 20.0 * sample; }, false,
        10000);
}

std::vector<std::unique_ptr<CProbeResult>> Spread(const CVekfile& run, std::vector<int> chosen, int points)
{
    CMilliseconds start, end;
    GetCurveTimeWindow(run, start, end);
    CZoom window(run.GetFullZoom());
    window.SetStartTime(start);
    window.SetEndTime(end);
    return CPeakDifferenceAnalysisResults::BuildEnvelopeTraces(&run, 0, &chosen, points, &window, 0);
}

TEST(MinMaxTraces, PointsBetweenTheRunsReadingsTakeTheValuesBetweenThem)
{
    struct Case {
        int points;             // over 0 .. 60 s
        long long intervalMs;   // between the curve's points
    };
    // 7 points fall on the readings; 5 (every 15 s) and 4 (every 20 s) also
    // between them, where a curve must not come out flat at a reading.
    const Case cases[] = {{7, 10000}, {5, 15000}, {4, 20000}};
    const std::unique_ptr<CVekfile> run = TwoProbeRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const auto traces = Spread(*run, {1, 1}, c.points);
        ASSERT_EQ(traces.size(), 3u);
        ASSERT_EQ(traces[0]->GetSampleCount(), c.points);
        for (int k = 0; k < c.points; ++k) {
            const double t = static_cast<double>(k * c.intervalMs) / 1000.0;
            const double low = 20.0 + t, high = 30.0 + 2.0 * t;
            EXPECT_NEAR(traces[0]->GetValue(static_cast<unsigned>(k)), low, 1e-9) << k;
            EXPECT_NEAR(traces[1]->GetValue(static_cast<unsigned>(k)), (low + high) / 2.0, 1e-9) << k;
            EXPECT_NEAR(traces[2]->GetValue(static_cast<unsigned>(k)), high, 1e-9) << k;
        }
    }
}

TEST(MinMaxTraces, OnlyTheChosenProbesCount)
{
    const std::unique_ptr<CVekfile> run = TwoProbeRun();
    const auto traces = Spread(*run, {0, 1}, 5);
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_NEAR(traces[0]->GetValue(1), 60.0, 1e-9);   // 30 + 2 * 15
    EXPECT_NEAR(traces[2]->GetValue(1), 60.0, 1e-9);
    EXPECT_TRUE(Spread(*run, {0, 0}, 5).empty());
}

}  // namespace min_max_traces_test
