// Entry and exit values: the samples nearest to the start and the end of
// the analysis's window for every probe of the run, windows outside the
// data, the items asked for and a probe without sample segments.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/entry_exit_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <vector>

namespace entry_exit_results_test {

namespace {

using Results = CEntryExitAnalysisResults;
using results_run::Trace;


CZoom Window(long long start, long long end)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), -1000.0, 1000.0);
}

// Readings 10, 20, 30, 40, 50 at 0 to 4 s; a second probe at twice the values.
struct EntryExitRun {
    results_run::TestRun run;
    CEntryExitAnalysis analysis;
    Results results{nullptr};

    EntryExitRun()
    {
        run.Add(Trace(1, {10, 20, 30, 40, 50}));
        run.Add(Trace(2, {20, 40, 60, 80, 100}));
    }
    // The items are bits, 0x1 for the entry and 0x2 for the exit value, both by default. The -1
    // leaves the probe open, so every row is worked out.
    int Calculate(long long start, long long end, unsigned items = 0x3)
    {
        const CZoom window = Window(start, end);
        return results.CalculateZoom(run.get(), &window, -1, items, nullptr, 0);
    }
    // Rows follow the order in which the probes were added: 0 is the plain probe, 1 the one with
    // doubled readings.
    const CEntryExitResult* entry(int row) { return results.GetEntry(row); }
};

TEST(EntryExitResults, NearestSamplesAtTheWindowsEnds)
{
    // At 1400 the sample at 1000 is nearer, giving 20, and at 2600 the one at 3000, giving 40.
    // Halfway, 1500 goes to 2000 (30) and 3500 to 4000 (50). For -500 to 200 both ends fall to the
    // sample at 0, so both values are 10.
    struct Case {
        const char* name;
        long long start;
        long long end;
        unsigned items;
        double entry;
        double exit;
    } cases[] = {
        {"on the samples", 1000, 3000, 0x3, 20, 40},
        {"nearer sample either side", 1400, 2600, 0x3, 20, 40},
        {"halfway takes the later sample", 1500, 3500, 0x3, 30, 50},
        {"entry only", 1000, 3000, 0x1, 20, kUnsetValue},
        {"exit only", 1000, 3000, 0x2, kUnsetValue, 40},
        {"before the first sample: the first", -500, 200, 0x3, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps the values of one from showing up in the next, which
        // matters where a single item is asked for.
        EntryExitRun f;
        ASSERT_EQ(f.Calculate(c.start, c.end, c.items), 1);
        ASSERT_EQ(f.results.GetRowCount(), 2);
        ASSERT_EQ(f.results.GetColumnCount(), 1);
        // One item is enough for a valid entry; the other then keeps the unset marker.
        EXPECT_EQ(f.entry(0)->IsValid(), 1);
        EXPECT_EQ(f.entry(0)->GetEntryTemperature(), c.entry);
        EXPECT_EQ(f.entry(0)->GetExitTemperature(), c.exit);
        // An unset value is a marker, not a reading, so it is expected as it stands and not
        // doubled.
        EXPECT_EQ(f.entry(1)->GetEntryTemperature(), c.entry == kUnsetValue ? kUnsetValue : 2 * c.entry);
        EXPECT_EQ(f.results.GetResultValue(0, 0x1, 0), c.entry);
        EXPECT_EQ(f.results.GetResultValue(0, 0x2, 0), c.exit);
        EXPECT_EQ(f.results.GetPassFailStatus(), 2);
    }
}

TEST(EntryExitResults, WithoutAWindowOrOutsideTheDataNothingIsSet)
{
    // Without a window: answered, every entry fresh.
    {
        EntryExitRun f;
        ASSERT_EQ(f.results.Calculate(f.run.get(), 0x3, nullptr, 0), 1);
        ASSERT_EQ(f.results.GetRowCount(), 2);
        // A return of 1 does not mean there are values: the rows exist, but callers have to look
        // at the validity of each.
        EXPECT_EQ(f.entry(0)->IsValid(), 0);
        EXPECT_EQ(f.entry(0)->GetEntryTemperature(), kUnsetValue);
        EXPECT_EQ(f.entry(1)->GetExitTemperature(), kUnsetValue);
    }
    // Windows entirely after or before the data.
    for (const CZoom& window : {Window(10000, 20000), Window(-9000, -1000)}) {
        EntryExitRun f;
        // The data span 0 to 4000. The second window ends at -1000, short of the first sample,
        // unlike the -500 to 200 above, which reaches it and is answered.
        ASSERT_EQ(f.results.CalculateZoom(f.run.get(), &window, -1, 0x3, nullptr, 0), 1);
        EXPECT_EQ(f.entry(0)->IsValid(), 0);
        EXPECT_EQ(f.entry(1)->IsValid(), 0);
        EXPECT_EQ(f.entry(0)->GetEntryTemperature(), kUnsetValue);
    }
    // A new calculation clears entries of an earlier one.
    {
        EntryExitRun f;
        ASSERT_EQ(f.Calculate(1000, 3000), 1);
        // Runs on the same results object, so the 20 and 40 of the first call have to be wiped,
        // not merely left alone.
        ASSERT_EQ(f.Calculate(10000, 20000), 1);
        EXPECT_EQ(f.entry(0)->IsValid(), 0);
        EXPECT_EQ(f.entry(0)->GetEntryTemperature(), kUnsetValue);
    }
}

TEST(EntryExitResults, EveryProbeHasItsRow)
{
    EntryExitRun f;
    // Switching a probe off does not take its row or its values away here.
    f.run->GetProbeResult(0)->SetEnabled(0);
    // A probe of another type is included as well. Its reading at 3 s is 4, the exit value checked
    // below.
    f.run.Add(Trace(3, {1, 2, 3, 4, 5}, 1000, 5));
    ASSERT_EQ(f.Calculate(1000, 3000), 1);
    ASSERT_EQ(f.results.GetRowCount(), 3);
    EXPECT_EQ(f.entry(0)->GetEntryTemperature(), 20);
    EXPECT_EQ(f.entry(2)->GetExitTemperature(), 4);
    // Row 3 is one past the last. It yields null, and reading its value yields the marker for no
    // result instead of failing.
    EXPECT_EQ(f.results.GetResult(3), nullptr);
    EXPECT_EQ(f.results.GetResultValue(3, 0x1, 0), CAnalysisResults::kNoResultValue);
}

TEST(EntryExitResults, WindowIsRelativeToEachProbesStart)
{
    // A probe whose readings start 100 s into the logger's clock: the
    // window is measured from its own start.
    results_run::TestRun run;
    CProbeResult* late = Trace(1, {10, 20, 30, 40, 50});
    // The start is moved on the probe and on its segment alike, so that the two agree on when the
    // readings begin.
    late->SetStartTime(CMilliseconds(100000));
    late->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(100000));
    run.Add(late);
    Results results(nullptr);
    const CZoom window = Window(1000, 3000);
    // The window's 1000 means 101000 on the logger's clock. Read on that clock instead, the window
    // would end long before the first reading and the entry would be invalid.
    ASSERT_EQ(results.CalculateZoom(run.get(), &window, -1, 0x3, nullptr, 0), 1);
    EXPECT_EQ(results.GetEntry(0)->IsValid(), 1);
    EXPECT_EQ(results.GetEntry(0)->GetEntryTemperature(), 20);
    EXPECT_EQ(results.GetEntry(0)->GetExitTemperature(), 40);
}

TEST(EntryExitResults, ProbeWithoutSegmentsEndsTheCalculation)
{
    EntryExitRun f;
    // Without a sample segment there is no time base to find samples on. This probe takes row 2,
    // between probes with data.
    f.run.Add(new CProbeResult(3));
    f.run.Add(Trace(4, {1, 2, 3, 4, 5}));
    // The call reports failure, yet the rows already filled are not rolled back, so 0 does not
    // mean that the results are empty.
    EXPECT_EQ(f.Calculate(1000, 3000), 0);
    // The probes before it keep their values; the one after stays fresh.
    EXPECT_EQ(f.entry(0)->GetEntryTemperature(), 20);
    EXPECT_EQ(f.entry(1)->GetExitTemperature(), 80);
    EXPECT_EQ(f.entry(2)->IsValid(), 0);
    EXPECT_EQ(f.entry(3)->IsValid(), 0);
}

TEST(EntryExitResults, FailuresAndItems)
{
    Results results(nullptr);
    const CZoom window = Window(0, 1000);
    // A missing run is refused with 0 by both calls, whereas a missing window is answered with 1.
    EXPECT_EQ(results.CalculateZoom(nullptr, &window, -1, 0x3, nullptr, 0), 0);
    EXPECT_EQ(results.Calculate(nullptr, 0x3, nullptr, 0), 0);

    CEntryExitResult entry;
    entry.SetEntryTemperature(12.5);
    entry.SetExitTemperature(30.0);
    double value = 0.0;
    // 0x4 is no item of this result. The call returns 0 and still overwrites the output, replacing
    // the 0.0 with the unset marker.
    EXPECT_EQ(entry.GetValue(0x4, value), 0);
    EXPECT_EQ(value, kUnsetValue);
    CEntryExitResult copy;
    // The copy has to carry both values, read back one item at a time.
    copy.CopyFrom(&entry);
    EXPECT_EQ(copy.GetValue(0x1, value), 1);
    EXPECT_EQ(value, 12.5);
    EXPECT_EQ(copy.GetValue(0x2, value), 1);
    EXPECT_EQ(value, 30.0);
}

TEST(EntryExitResults, TheAnalysisCreatesAndDrivesItsResults)
{
    results_run::TestRun run;
    run.Add(Trace(1, {10, 20, 30, 40, 50}));
    CEntryExitAnalysis analysis;
    analysis.SetVekfile(run.get());
    // The cast yields null if the analysis made results of another class, and the check after it
    // stops the test before they are used.
    auto* results = dynamic_cast<Results*>(analysis.GetResults());
    ASSERT_NE(results, nullptr);
    const CZoom window = Window(1000, 4000);
    // The window stays in scope until after the calculation, so the pointer handed over here is
    // still valid then.
    analysis.SetWindow(&window);
    ASSERT_EQ(analysis.Calculate(), 1);
    EXPECT_EQ(results->GetEntry(0)->GetEntryTemperature(), 20);
    // The end at 4000 is the last sample, 50. No items were chosen, and both values are filled.
    EXPECT_EQ(results->GetEntry(0)->GetExitTemperature(), 50);
}

} // namespace

}  // namespace entry_exit_results_test
