// The spread of a run's probes sampled at a curve's points: the lowest,
// highest and middle reading at each point time.
#include "kalvix/analysis/curves/min_max_traces.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace min_max_traces_test {

// Two probes read every 10 s from 0 to 60 s: 20 + t and 30 + 2t (t in s).
std::unique_ptr<CVekfile> TwoProbeRun()
{
    auto run = std::make_unique<CVekfile>(0);
    for (int p = 0; p < 2; ++p) {
        std::vector<double> values;
        for (int k = 0; k <= 6; ++k)
            values.push_back(p == 0 ? 20.0 + 10.0 * k : 30.0 + 20.0 * k);
        auto* probe = new CProbeResult(p + 1);
        probe->AppendSegment(values.data(), CMilliseconds(10000), CMilliseconds(0), static_cast<int>(values.size()));
        run->AddProbeResult(probe);
    }
    return run;
}

TEST(MinMaxTraces, PointsBetweenTheRunsReadingsTakeTheValuesBetweenThem)
{
    struct Case {
        int points;             // over 0 .. 60 s
        long long intervalMs;   // between the curve's points
    };
    // 7 points fall on the readings; 5 (every 15 s) and 4 (every 20 s) also
    // between them. Before, only points on a reading got a value and a
    // curve made from a real run came out flat at its first reading.
    const Case cases[] = {{7, 10000}, {5, 15000}, {4, 20000}};
    const std::unique_ptr<CVekfile> run = TwoProbeRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        SMinMaxTraces traces;
        ASSERT_TRUE(MakeMinMaxTraces(*run, 0x3, c.points, CMilliseconds(0), CMilliseconds(60000), traces));
        for (int k = 0; k < c.points; ++k) {
            const double t = static_cast<double>(k * c.intervalMs) / 1000.0;
            const double low = 20.0 + t, high = 30.0 + 2.0 * t;
            EXPECT_NEAR(traces.minimum->GetValue(static_cast<unsigned>(k)), low, 1e-9) << k;
            EXPECT_NEAR(traces.maximum->GetValue(static_cast<unsigned>(k)), high, 1e-9) << k;
            EXPECT_NEAR(traces.middle->GetValue(static_cast<unsigned>(k)), (low + high) / 2.0, 1e-9) << k;
        }
    }
}

TEST(MinMaxTraces, OnlyTheMaskedProbesCount)
{
    const std::unique_ptr<CVekfile> run = TwoProbeRun();
    SMinMaxTraces traces;
    ASSERT_TRUE(MakeMinMaxTraces(*run, 0x2, 5, CMilliseconds(0), CMilliseconds(60000), traces));
    EXPECT_NEAR(traces.minimum->GetValue(1), 60.0, 1e-9);   // 30 + 2 * 15
    EXPECT_NEAR(traces.maximum->GetValue(1), 60.0, 1e-9);
    EXPECT_FALSE(MakeMinMaxTraces(*run, 0x0, 5, CMilliseconds(0), CMilliseconds(60000), traces));
}

}  // namespace min_max_traces_test
