// The steepest slopes of a trace with a single interval come from running
// sums over windows of a fixed number of samples; a trace whose time base is
// split into two segments of the same interval takes the general sliding
// fit over time windows. Over long noisy traces (several stretches of
// positions, samples without a reading among them) both give the same
// steepest rise and fall at the same times.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace slope_even_spacing_test {

namespace {

struct SlopeEvenSpacingCase {
    const char* name;
    long long periodMs;
    std::vector<int> unsetAt;
    // The first sample of the time base: the samples before it have no time.
    unsigned firstIndex = 0;
};

// A flat stretch with fixed noise, a rise of 2 per second, a plateau and a
// fall of 3 per second, one reading a second; the steepest windows lie well
// inside the trace.
std::vector<double> SlopeEvenSpacingReadings(int count)
{
    std::vector<double> values(static_cast<size_t>(count));
    unsigned state = 12345u;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const double noise = static_cast<double>((state >> 16) & 0x7fff) / 32767.0 - 0.5;
        double level = 20.0;
        if (i >= 1000 && i < 1100)
            level += 2.0 * (i - 1000);
        else if (i >= 1100 && i < 2500)
            level += 200.0;
        else if (i >= 2500 && i < 2560)
            level += 200.0 - 3.0 * (i - 2500);
        else if (i >= 2560)
            level += 20.0;
        values[static_cast<size_t>(i)] = level + noise;
    }
    return values;
}

struct SlopeEvenSpacingRun {
    results_run::TestRun run;
    CSlopeAnalysis analysis;
    CSlopeAnalysisParameters* parameters = new CSlopeAnalysisParameters;

    SlopeEvenSpacingRun(const std::vector<double>& values, long long periodMs, bool splitTimeBase,
                        unsigned firstIndex = 0)
    {
        CProbeResult* trace = results_run::Trace(1, values);
        if (firstIndex > 0)
            trace->SetSegment(0, CSampleInterval(CMilliseconds(1000), firstIndex,
                                                 CMilliseconds(1000LL * firstIndex)));
        if (splitTimeBase)
            trace->AddSampleInterval(CSampleInterval(CMilliseconds(1000), 1700, CMilliseconds(1700000)));
        run.Add(trace);
        // The whole trace (the fixture's run window ends at 1000 s).
        const CZoom whole(CMilliseconds(0), CMilliseconds(4000000), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        analysis.SetVekfile(run.get());
        parameters->DeleteAlarmParameters();
        parameters->SetSlopePeriod(CMilliseconds(periodMs));
        parameters->SetNegativeSlopePeriod(CMilliseconds(periodMs));
        analysis.SetParameters(parameters);
        analysis.SetFlags(CSlopeAnalysisResults::itemSteepestRise | CSlopeAnalysisResults::itemSteepestFall);
    }

    const CSlopeResult* Entry()
    {
        auto* results = dynamic_cast<CSlopeAnalysisResults*>(analysis.GetResults());
        return results != nullptr ? results->GetSlopeResult(0, 0) : nullptr;
    }
};

TEST(SlopeEvenSpacing, RunningSumsMatchTheGeneralFit)
{
    const SlopeEvenSpacingCase cases[] = {
        {"10-s windows", 10000, {}},
        {"60-s windows", 60000, {}},
        {"2-s windows", 2000, {}},
        // Unset readings inside the rise, the plateau and the fall: the
        // windows holding them are fitted without them.
        {"samples without readings", 10000, {1030, 1031, 1800, 2520}},
        // The first stretches of windows reach samples without a time.
        {"time base from sample 700", 10000, {}, 700},
        {"time base from sample 700, 60-s windows", 60000, {2520}, 700},
    };
    for (const SlopeEvenSpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values = SlopeEvenSpacingReadings(3500);
        for (int at : c.unsetAt)
            values[static_cast<size_t>(at)] = kUnsetNoReading;
        SlopeEvenSpacingRun even(values, c.periodMs, false, c.firstIndex);
        SlopeEvenSpacingRun general(values, c.periodMs, true, c.firstIndex);
        ASSERT_EQ(general.run->GetProbeResult(0)->GetSampleIntervalCount(), 2);
        ASSERT_EQ(even.analysis.Calculate(), 1);
        ASSERT_EQ(general.analysis.Calculate(), 1);
        const CSlopeResult* e = even.Entry();
        const CSlopeResult* g = general.Entry();
        ASSERT_NE(e, nullptr);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->GetSteepestRise(), kUnsetValue);
        ASSERT_NE(g->GetSteepestFall(), kUnsetValue);
        EXPECT_NEAR(e->GetSteepestRise(), g->GetSteepestRise(), 1e-9 * std::fabs(g->GetSteepestRise()));
        EXPECT_NEAR(e->GetSteepestFall(), g->GetSteepestFall(), 1e-9 * std::fabs(g->GetSteepestFall()));
        EXPECT_EQ(e->GetSteepestRiseTime().GetMilliseconds(), g->GetSteepestRiseTime().GetMilliseconds());
        EXPECT_EQ(e->GetSteepestFallTime().GetMilliseconds(), g->GetSteepestFallTime().GetMilliseconds());
        // The rise is about 2 per second, the fall about 3 (per ms here).
        EXPECT_NEAR(e->GetSteepestRise(), 0.002, 0.0005);
        EXPECT_NEAR(e->GetSteepestFall(), -0.003, 0.0006);
    }
}

} // namespace

}  // namespace slope_even_spacing_test
