// The windows a results calculation runs over: the zone count of a zone
// calculation and the windows built for it on a run (per oven zone, per zone
// range, or one window), rounded to the sample grid; the probes a
// calculation takes.
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

namespace calculation_windows_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

// The range list ends up as exactly the given pairs. The default single pair (0, 0) lets the
// per-zone and whole-run cases leave ranges out.
CZoneCalculation Zones(int type, const std::vector<std::pair<int, int>>& ranges = {{0, 0}})
{
    CZoneCalculation zones;
    zones.SetCalculationType(type);
    // Clearing first keeps any range a new calculation may start with out of the list, since the
    // tests count ranges exactly.
    zones.ClearRanges();
    for (const auto& range : ranges)
        zones.AddRange(range.first, range.second);
    return zones;
}

// Takes both ends in milliseconds. The other two bounds are the same for every window, so cases
// differ in time only.
CZoom Window(long long start, long long end)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), -1000.0, 1000.0);
}

// Reduces windows to their start times in list order, so one comparison checks number, order and
// starts. It says nothing about the ends, which tests check separately where they matter.
std::vector<long long> Starts(const std::vector<CZoom>& windows)
{
    std::vector<long long> starts;
    for (const CZoom& window : windows)
        starts.push_back(window.GetStartTime().GetMilliseconds());
    return starts;
}

} // namespace

TEST(CalculationWindows, ZoneCountOfAZoneCalculation)
{
    TestRun fourZones(results_run::TimedOven({1, 1, 0, 1}));
    TestRun noInsideZones(results_run::TimedOven({}));
    TestRun noOven(nullptr);
    const CZoneCalculation perZone = Zones(CZoneCalculation::typePerZone);
    const CZoneCalculation ranges = Zones(CZoneCalculation::typeRanges, {{0, 1}, {2, 2}, {3, 3}});
    const CZoneCalculation whole = Zones(CZoneCalculation::typeWholeRun);
    // The unheated third zone counts too: a per-zone calculation goes by inside zones, not by
    // heated ones.
    EXPECT_EQ(CAnalysisResults::GetZoneCount(fourZones.get(), &perZone), 4);
    // An oven without inside zones still counts as 1, in line with the single window that such a
    // calculation falls back to.
    EXPECT_EQ(CAnalysisResults::GetZoneCount(noInsideZones.get(), &perZone), 1);
    // The count is that of the ranges listed. Heated zones here are numbered 0 to 2, so (3, 3)
    // names none and still counts, whereas building windows leaves such a range out.
    EXPECT_EQ(CAnalysisResults::GetZoneCount(fourZones.get(), &ranges), 3);
    EXPECT_EQ(CAnalysisResults::GetZoneCount(fourZones.get(), &whole), 1);
    EXPECT_EQ(CAnalysisResults::GetZoneCount(fourZones.get(), nullptr), 0);
    // Even a calculation over the whole run needs an oven: without one the count is 0, not 1.
    EXPECT_EQ(CAnalysisResults::GetZoneCount(noOven.get(), &whole), 0);
    EXPECT_EQ(CAnalysisResults::GetZoneCount(nullptr, &whole), 0);
}

TEST(CalculationWindows, OneWindowFromTheGivenOneOrTheRunsZoomMode)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(20, 50.0)));
    // The full and the user window start at different times, so the start alone tells below which
    // of them was taken.
    run->SetFullZoom(Window(0, 19000));
    run->SetUserZoom(Window(3000, 9000));
    CTimeAtMeasurementAnalysisResults results(nullptr);
    // The list starts with a leftover window, so a size of 1 after the call proves that the list
    // is replaced, not appended to.
    std::vector<CZoom> windows{Window(1, 2)};
    const CZoneCalculation whole = Zones(CZoneCalculation::typeWholeRun);

    // A given window, rounded to the 1 s sample grid.
    const CZoom given = Window(1400, 5600);
    // The start moves from 1400 to 1000 and the end from 5600 to 6000, so rounding can widen a
    // window beyond what was asked for.
    ASSERT_EQ(results.BuildCalculationWindows(run.get(), &whole, &given, windows, 0), 1);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(windows[0].GetEndTime().GetMilliseconds(), 6000);
    // The results object keeps the rounded window as well, not the 1400 it was given.
    EXPECT_EQ(results.GetCalculationZoom().GetStartTime().GetMilliseconds(), 1000);

    // Without one, the run's window of its zoom mode.
    run->SetZoomMode(3);
    // Zoom mode 3 stands for the user window, mode 0 further down for the full one.
    ASSERT_EQ(results.BuildCalculationWindows(run.get(), &whole, nullptr, windows, 0), 1);
    EXPECT_EQ(Starts(windows), (std::vector<long long>{3000}));
    run->SetZoomMode(0);
    ASSERT_EQ(results.BuildCalculationWindows(run.get(), &whole, nullptr, windows, 0), 1);
    EXPECT_EQ(Starts(windows), (std::vector<long long>{0}));
    run->SetZoomMode(9);
    // An unknown mode fails with 0 and also empties the list, which still held the window of the
    // call before.
    EXPECT_EQ(results.BuildCalculationWindows(run.get(), &whole, nullptr, windows, 0), 0);
    EXPECT_TRUE(windows.empty());
}

TEST(CalculationWindows, LiveRunFollowingTheData)
{
    TestRun run;
    run.Add(Trace(1, std::vector<double>(20, 50.0)));
    run->SetFullZoom(Window(0, 19000));
    run->SetUserZoom(Window(3000, 9000));
    run->m_bRealTime = 1;
    CTimeAtMeasurementAnalysisResults results(nullptr);
    std::vector<CZoom> windows;
    const CZoneCalculation whole = Zones(CZoneCalculation::typeWholeRun);
    // The last second of the data. It ends where the full window does, at 19000, which is also the
    // end of each trailing stretch below.
    const CZoom newData = Window(18000, 19000);

    // The user times are the displayed window set before the call; the last two are the window
    // expected back. The moving value is passed on as the call's last argument.
    struct Case {
        const char* what;
        const CZoom* given;
        int moving;
        long long userStart, userEnd;
        long long start, end;
    };
    // The displayed 3000 to 9000 is 6000 long, so the trailing stretch starts at 19000 - 6000 =
    // 13000. A display of 3000 to 60000 would put the start at 19000 - 57000 = -38000, which is
    // raised to the displayed 3000. With a displayed start of -5000 the full window's start, 0, is
    // the bound that holds.
    const Case cases[] = {
        {"no window given: the displayed one", nullptr, 1, 3000, 9000, 3000, 9000},
        {"new data: the trailing stretch as long as the displayed window", &newData, 1, 3000, 9000, 13000, 19000},
        {"trailing stretch never before the displayed start", &newData, 1, 3000, 60000, 3000, 19000},
        {"trailing stretch never before the full start", &newData, 1, -5000, 60000, 0, 19000},
        {"not following: the given window", &newData, 0, 3000, 9000, 18000, 19000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one run and one list, so the displayed window has to be set anew for
        // each.
        run->SetUserZoom(Window(c.userStart, c.userEnd));
        ASSERT_EQ(results.BuildCalculationWindows(run.get(), &whole, c.given, windows, c.moving), 1);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0].GetStartTime().GetMilliseconds(), c.start);
        EXPECT_EQ(windows[0].GetEndTime().GetMilliseconds(), c.end);
    }

    // A per-zone calculation in an oven without zones keeps the given window
    // even when following the data.
    TestRun noZones(results_run::TimedOven({}));
    noZones.Add(Trace(1, std::vector<double>(20, 50.0)));
    noZones->SetFullZoom(Window(0, 19000));
    noZones->SetUserZoom(Window(3000, 9000));
    noZones->m_bRealTime = 1;
    const CZoneCalculation perZone = Zones(CZoneCalculation::typePerZone);
    // Following the data would give 13000 here, as in the second case above, so a start of 18000
    // shows that the given window was kept.
    ASSERT_EQ(results.BuildCalculationWindows(noZones.get(), &perZone, &newData, windows, 1), 1);
    EXPECT_EQ(Starts(windows), (std::vector<long long>{18000}));
}

TEST(CalculationWindows, TheFullWindowOfLateProbesKeepsTheirFirstSample)
{
    // The probes start 2 s after the logger: the run's full window starts at
    // their first sample, and the calculation window must keep it.
    TestRun run;
    auto* late = new CProbeResult(1);
    const std::vector<double> values{20.0, 30.0, 40.0, 50.0, 60.0};
    // Five readings 1 s apart from 2000 on, so the last one lies at 2000 + 4 x 1000 = 6000.
    late->AppendSegment(values.data(), CMilliseconds(1000), CMilliseconds(2000), 5);
    run.Add(late);
    // The full window is worked out from the probes, so this has to come after the probe was
    // added.
    run->UpdateFullZoom(0, 0, false, false);
    // Guards the premise: with a full window starting at 0 the checks below would not show that
    // the late start is kept.
    ASSERT_EQ(run->GetFullZoom().GetStartTime().GetMilliseconds(), 2000);
    CTimeAtMeasurementAnalysisResults results(nullptr);
    std::vector<CZoom> windows;
    const CZoneCalculation whole = Zones(CZoneCalculation::typeWholeRun);
    ASSERT_EQ(results.BuildCalculationWindows(run.get(), &whole, &run->GetFullZoom(), windows, 0), 1);
    EXPECT_EQ(windows[0].GetStartTime().GetMilliseconds(), 2000);
    EXPECT_EQ(windows[0].GetEndTime().GetMilliseconds(), 6000);
}

TEST(CalculationWindows, ProbesOfTheTypeOrMatchedByNumberOverTheOverlays)
{
    // Probe 2 measures temperature in the run but humidity in the overlay.
    TestRun run;
    run.Add(Trace(1, std::vector<double>(5, 50.0)));
    run.Add(Trace(2, std::vector<double>(5, 50.0)));
    // A probe of the other type, so the selections by type below return two of the three probes.
    run.Add(Trace(3, std::vector<double>(5, 40.0), 1000, 2));
    auto* overlay = new CVekfile(0);
    overlay->AddProbeResult(Trace(1, std::vector<double>(5, 50.0)));
    overlay->AddProbeResult(Trace(2, std::vector<double>(5, 40.0), 1000, 2));
    CTimeAtMeasurementAnalysisResults results(nullptr);
    // The leftover 9 must be gone after the first call.
    std::vector<unsigned> probes{9};

    EXPECT_EQ(results.SelectProbes(run.get(), -1, probes, true), 2);  // no overlay yet: by type
    // The list holds positions in the run, counted from 0, not probe numbers: probes 1 and 2
    // appear as 0 and 1.
    EXPECT_EQ(probes, (std::vector<unsigned>{0, 1}));
    ASSERT_EQ(run->AddOverlay(overlay), 0);
    // Without the last argument the overlay has no say, and the selection stays by type.
    EXPECT_EQ(results.SelectProbes(run.get(), -1, probes), 2);
    EXPECT_EQ(probes, (std::vector<unsigned>{0, 1}));
    // Probe 2 drops out because its namesake in the overlay is of another type; probe 1 agrees in
    // both and stays.
    EXPECT_EQ(results.SelectProbes(run.get(), -1, probes, true), 1);
    EXPECT_EQ(probes, (std::vector<unsigned>{0}));
    EXPECT_EQ(results.SelectProbes(run.get(), 1, probes, true), 0);
    EXPECT_TRUE(probes.empty());
    // A hidden overlay does not count.
    run->SetOverlayVisible(0, 0);
    // Same call as the one that gave 1: hiding the overlay alone brings probe 2 back.
    EXPECT_EQ(results.SelectProbes(run.get(), -1, probes, true), 2);

    TestRun empty;
    EXPECT_EQ(results.SelectProbes(empty.get(), -1, probes, true), 0);
    EXPECT_TRUE(probes.empty());
}

TEST(CalculationWindows, OneWindowPerOvenZoneOrZoneRange)
{
    // Four inside zones of 2 s; the third is not heated.
    TestRun run(results_run::TimedOven({1, 1, 0, 1}));
    run.Add(Trace(1, std::vector<double>(10, 50.0)));
    CTimeAtMeasurementAnalysisResults results(nullptr);
    std::vector<CZoom> windows;

    const CZoneCalculation perZone = Zones(CZoneCalculation::typePerZone);
    // No window is given, as the oven's zones supply the times.
    ASSERT_EQ(results.BuildCalculationWindows(run.get(), &perZone, nullptr, windows, 0), 1);
    // The unheated zone has its window at 4000, although the ranges below skip it when counting.
    EXPECT_EQ(Starts(windows), (std::vector<long long>{0, 2000, 4000, 6000}));

    // Ranges name heated zones: (0, 1) spans the first two zones, (2, 2) is
    // the fourth zone, heated zone 7 does not exist.
    const CZoneCalculation ranges = Zones(CZoneCalculation::typeRanges, {{0, 1}, {7, 7}, {2, 2}});
    ASSERT_EQ(results.BuildCalculationWindows(run.get(), &ranges, nullptr, windows, 0), 1);
    // The range naming zone 7 is dropped without ending the work, so the one after it still gets
    // its window.
    ASSERT_EQ(windows.size(), 2u);
    CZoom second;
    CZoom fourth;
    // Here zones go by oven position, the second being 2 and the fourth 4, while ranges count
    // heated zones from 0. Heated zone 2 is therefore position 4.
    ASSERT_TRUE(run->GetZoneWindow(2, second, 0));
    ASSERT_TRUE(run->GetZoneWindow(4, fourth, 0));
    EXPECT_EQ(windows[0].GetStartTime().GetMilliseconds(), 0);
    // A range's window runs from the start of its first zone to the end of its last.
    EXPECT_EQ(windows[0].GetEndTime(), second.GetEndTime());
    EXPECT_EQ(windows[1].GetStartTime(), fourth.GetStartTime());

    // No range inside the oven: the given window instead.
    const CZoneCalculation outside = Zones(CZoneCalculation::typeRanges, {{7, 8}});
    const CZoom given = Window(1000, 3000);
    // Ranges that match nothing are no failure: the call still returns 1, with one window.
    ASSERT_EQ(results.BuildCalculationWindows(run.get(), &outside, &given, windows, 0), 1);
    EXPECT_EQ(Starts(windows), (std::vector<long long>{1000}));
}

}  // namespace calculation_windows_test
