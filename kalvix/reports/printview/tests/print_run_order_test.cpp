// The probe order of a report of a run with overlays, the probes' rows in
// their own runs' results, and the analysis a printed probe position leads
// to.
#include "kalvix/reports/printview/print_run_order.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace print_run_order_test {

// A run of probes numbered as given, each of the measurement type given
// (0 temperature, 3 humidity).
std::unique_ptr<CVekfile> RunWith(const std::vector<int>& numbers, const std::vector<int>& types = {})
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(static_cast<int>(numbers.size()), 10,
                                                  [](int, int) { return 20.0; }, true);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        run->GetProbeResult(static_cast<int>(i))->SetProbeNumber(numbers[i]);
        if (i < types.size())
            run->GetProbeResult(static_cast<int>(i))->SetMeasurementType(types[i]);
    }
    return run;
}

TEST(PrintRunOrder, ByProbeNumberThenRunAndEachProbesRowInItsOwnRun)
{
    // Base run: probes 1, 2 (humidity), 3; overlay: probes 1, 3.
    std::unique_ptr<CVekfile> run = RunWith({1, 2, 3}, {0, 3, 0});
    run->AddOverlay(RunWith({1, 3}).release());
    CPrintRunOrder order;
    order.Build(run.get(), CPrintRunOrder::ProbeNumberLimit(*run));
    EXPECT_EQ(CPrintRunOrder::ProbeNumberLimit(*run), 4);
    // Globally, run by run: 0 #1, 1 #2, 2 #3, 3 overlay #1, 4 overlay #3.
    EXPECT_EQ(order.GetProbeOrderTable(), (std::vector<int>{0, 3, 1, 2, 4}));
    EXPECT_EQ(order.GetTemperatureIndexTable(), (std::vector<int>{0, -1, 1, 0, 1}));
    EXPECT_EQ(order.GetHumidityIndexTable(), (std::vector<int>{-1, 0, -1, -1, -1}));
    EXPECT_EQ(order.GetProbeOrder(99), 0) << "past the end reads 0";
    EXPECT_EQ(order.GetTemperatureIndex(-1), 0);

    // Without overlays there is no probe order; a probe number missing
    // from the walk keeps its own place.
    std::unique_ptr<CVekfile> alone = RunWith({5, 1});
    order.Build(alone.get(), CPrintRunOrder::ProbeNumberLimit(*alone));
    EXPECT_TRUE(order.GetProbeOrderTable().empty());
    EXPECT_EQ(order.GetTemperatureIndexTable(), (std::vector<int>{0, 1}));
    order.Build(nullptr, 10);
    EXPECT_TRUE(order.GetTemperatureIndexTable().empty());
}

class RunAnalysisLookup : public ::testing::Test
{
protected:
    RunAnalysisLookup()
    {
        run = RunWith({1, 2});
        CResultsSet set;
        CSlopeAnalysis plainSlope;
        CSlopeAnalysis reflowSlope;
        reflowSlope.SetName("REFLOW_SLOPE_ANALYSIS");
        CEntryExitAnalysis entry;
        entry.SetName("first entry");
        CEntryExitAnalysis secondEntry;
        secondEntry.SetName("second entry");
        CMaximumMinimumAnalysis maxMin;
        set.AddAnalysis(&plainSlope);
        set.AddAnalysis(&entry);
        set.AddAnalysis(&reflowSlope);
        set.AddAnalysis(&secondEntry);
        set.AddAnalysis(&maxMin);
        run->AddResultsSet(set);
        std::unique_ptr<CVekfile> overlay = RunWith({1, 2});
        run->AddOverlay(overlay.release());
        order.Build(run.get(), CPrintRunOrder::ProbeNumberLimit(*run));
    }
    std::unique_ptr<CVekfile> run;
    CPrintRunOrder order;
};

TEST_F(RunAnalysisLookup, NamedSlopeAndNumberedEntryExitInTheRunHoldingTheProbe)
{
    struct SCase
    {
        int type;
        int nth;
        const char* name;
    };
    for (const SCase& c : {SCase{5, -1, "REFLOW_SLOPE_ANALYSIS"}, SCase{15, -1, "first entry"},
                           SCase{15, 1, "second entry"}, SCase{5, 1, "REFLOW_SLOPE_ANALYSIS"}}) {
        SCOPED_TRACE(c.name);
        int position = 0;
        const CAnalysis* found = order.FindRunAnalysis(*run, position, c.type, c.nth, false, 0);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->GetName(), c.name);
    }
    int position = 0;
    EXPECT_EQ(order.FindRunAnalysis(*run, position, 7, -1, false, 0), nullptr) << "no such type";
    EXPECT_EQ(order.FindRunAnalysis(*run, position, 5, -1, false, 3), nullptr) << "no such set";

    // Printed by probe number, position 1 is the overlay's probe 1: its
    // analysis is the overlay's, and the position becomes its row there.
    position = 1;
    const CAnalysis* overlayMaxMin = order.FindRunAnalysis(*run, position, 2, -1, false, 0);
    ASSERT_NE(overlayMaxMin, nullptr);
    EXPECT_EQ(overlayMaxMin, run->GetOverlay(0)->GetResultsSet(0)->GetAnalysis(4));
    EXPECT_EQ(position, 0);
    position = 1;
    EXPECT_EQ(order.FindRunAnalysis(*run, position, 2, -1, true, 0), run->GetResultsSet(0)->GetAnalysis(4))
        << "unordered: the run's own probe 2";
    EXPECT_EQ(position, 1);

    position = 3;
    const CAnalysis* secondSlope = order.FindNthAnalysis(*run, position, 5, true, 0, 1);
    ASSERT_NE(secondSlope, nullptr);
    EXPECT_EQ(secondSlope, run->GetOverlay(0)->GetResultsSet(0)->GetAnalysis(2));
    position = 0;
    EXPECT_EQ(order.FindNthAnalysis(*run, position, 5, true, 0, 2), nullptr);
}

} // namespace print_run_order_test
