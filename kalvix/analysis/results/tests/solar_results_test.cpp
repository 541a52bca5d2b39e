// The solar results calculation on a small run: result items read from the
// inner analyses, the calculation window, the band windows of the band
// slope, the delta T alarms and the calculations that give up.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/analysis/results/solar_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"

#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace solar_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

// Selects the nine result items, bits 0x1 to 0x100, in one mask. Bit 0x200 is the first one
// outside it and is used below as an item that has no value.
constexpr unsigned kAllItems = 0x1FF;

// Three temperature probes sampled every second: one that rises through
// the band 50..150 and falls back, one that peaks at 90 inside the band and
// one that stays below it. Delta T per probe: 180, 60, 20; across the
// probes 200 - 20 = 180. The time-at level 80 is passed by the first two
// probes; the slopes are measured over three samples.
struct SolarRun
{
    // The run keeps the probes in the order they are added, so trace number 1 is row 0. Row and
    // probe indexes in the tests count from zero.
    TestRun run;
    CSolarAnalysisParameters parameters;

    SolarRun()
    {
        run.Add(Trace(1, {20, 100, 200, 100, 20}));
        run.Add(Trace(2, {30, 60, 90, 60, 30}));
        run.Add(Trace(3, {20, 30, 40, 30, 20}));
        // Low below high makes the band slope look for a rise. Swapping the two values selects the
        // fall instead, so the order of these limits matters and not just the range they span.
        parameters.LowTemperature = CDegreesC(50.0, kUnitCelsius);
        parameters.HighTemperature = CDegreesC(150.0, kUnitCelsius);
        parameters.GetTimeAtParameters().SetLevel(0, 80.0);
        parameters.GetSlopeParameters().SetSlopePeriod(CMilliseconds(2000));   // three samples
        // Both rule lists are emptied so that a test sees just the rules it adds itself. They are
        // separate lists: rules for the delta T of each probe (0x800) go into the maximum/minimum
        // parameters, rules for the overall delta T (0x1000) into the solar parameters.
        parameters.GetMaximumMinimumParameters().DeleteAlarmParameters();
        parameters.DeleteAlarmParameters();
    }
};

// Returns a raw pointer that the tests hand on to AddAlarmParameters. Each rule goes into the
// parameters of one SolarRun, so no rule is shared between two parameter sets.
CAlarmParametersDouble* NumberRule(int type, double limit, int enabled = 1)
{
    return new CAlarmParametersDouble(type, limit, enabled);   // every probe
}

// The limit is in milliseconds. Such a rule holds no temperature of its own, which is why the
// alarm cases check which number the delta T is compared with when the rule is of this kind.
CAlarmParametersTime* TimeRule(int type, long long limit, int enabled = 1)
{
    return new CAlarmParametersTime(type, CMilliseconds(limit), enabled);
}

// The probe index counts from zero, so 1 means the second probe. Returning the rule lets the call
// stand inside the initializer lists of the case tables.
CAlarmParameters* OneProbe(CAlarmParameters* rule, int probe)
{
    rule->GetProbes()->AddProbe(probe);   // replaces "every probe"
    return rule;
}

// Collects borrowed pointers in the order the run stores its alarms. They are valid only while the
// run is, and the tests compare them by position with the expected probes.
std::vector<const CAlarm*> RunAlarms(const CVekfile* run)
{
    std::vector<const CAlarm*> alarms;
    for (int i = 0; i < run->GetAlarmCount(); ++i)
        alarms.push_back(run->GetAlarm(i));
    return alarms;
}

// Reads an inner analysis directly, so that its value can be compared with what the solar results
// report. Missing results, a missing row and an item without a value all become kNoResultValue,
// the same value the solar results give for a missing one.
double InnerValue(CAnalysis& inner, int row, unsigned item)
{
    CResult* entry = inner.GetResults() != nullptr ? inner.GetResults()->GetResult(row) : nullptr;
    double value = 0.0;
    // The null check must come first, because GetValue is called through the entry.
    if (entry == nullptr || !entry->GetValue(item, value))
        return CAnalysisResults::kNoResultValue;
    return value;
}

} // namespace

TEST(SolarResults, ItemsReadTheInnerAnalysesOfEachProbe)
{
    SolarRun f;
    CSolarAnalysisResults results(nullptr);
    ASSERT_EQ(results.Calculate(f.run.get(), kAllItems, &f.parameters, 0), 1);
    EXPECT_EQ(results.GetTable().GetRowCount(), 3);
    EXPECT_EQ(results.GetTable().GetColumnCount(), 1);

    // Delta T of each probe over the window, and across the probes.
    EXPECT_DOUBLE_EQ(results.GetResultValue(0, 0x1, 0), 180.0);
    EXPECT_DOUBLE_EQ(results.GetResultValue(1, 0x1, 0), 60.0);
    EXPECT_DOUBLE_EQ(results.GetResultValue(2, 0x1, 0), 20.0);
    // Item 0x2 is the highest sample of all probes minus the lowest, 200 - 20 = 180. It equals the
    // first probe's own delta T here because that probe holds both extremes.
    EXPECT_DOUBLE_EQ(results.GetResultValue(0, 0x2, 0), 180.0);
    // The overall delta T belongs to no single probe, so there is a value but no probe entry to
    // return. Callers of GetProbeResult must expect null for this item.
    EXPECT_EQ(results.GetProbeResult(0, 0x2, 0), nullptr);

    // The second maximum takes the maximum and the spread.
    EXPECT_DOUBLE_EQ(results.GetResultValue(0, 0x8, 0), 200.0);
    EXPECT_DOUBLE_EQ(results.GetResultValue(1, 0x8, 0), 90.0);
    auto* second =
        dynamic_cast<CMaximumMinimumAnalysisResults*>(results.GetSecondMaximumAnalysis().GetResults());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAlternateMessage(), 1);
    // The flags are 0x1 plus 0x40. The second bit is the inner item that the solar item 0x10 is
    // read from, as the next check shows.
    EXPECT_EQ(results.GetSecondMaximumAnalysis().GetFlags(), 0x41u);
    EXPECT_DOUBLE_EQ(results.GetResultValue(0, 0x10, 0), second->GetResultValue(0, 0x40, 0));

    struct Mapping {
        const char* label;
        unsigned item;
        CAnalysis* inner;
        unsigned innerItem;
    };
    // Solar item bits and inner item bits are separate numberings: 0x1 is delta T on the solar
    // side but the steepest rise inside the slope analysis. The solar items 0x40 and 0x80 share
    // one inner item, so they give the same number.
    const Mapping mappings[] = {
        {"maximum", 0x1, &results.GetMaximumAnalysis(), 0x80},
        {"time at", 0x4, &results.GetTimeAtAnalysis(), 0x1},
        {"steepest rise", 0x20, &results.GetSlopeAnalysis(), 0x1},
        {"steepest fall", 0x100, &results.GetSlopeAnalysis(), 0x2},
        {"band slope", 0x40, &results.GetBandSlopeAnalysis(), 0x4},
        {"band slope too", 0x80, &results.GetBandSlopeAnalysis(), 0x4},
    };
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(m.label);
        // Has to stop the test when it fails, since the loop below reads through this pointer.
        ASSERT_NE(m.inner->GetResults(), nullptr);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(results.GetResultValue(row, m.item, 0), InnerValue(*m.inner, row, m.innerItem));
            // Compares addresses: the solar results hand out the inner analysis's own entry, not a
            // copy. Replacing the inner results therefore makes an entry fetched earlier unusable.
            EXPECT_EQ(results.GetProbeResult(row, m.item, 0), m.inner->GetResults()->GetResult(row));
        }
    }
    // The first probe stays above the level longer than the second, which
    // only peaks above it.
    EXPECT_GT(results.GetResultValue(0, 0x4, 0), results.GetResultValue(1, 0x4, 0));
    // Steepest three-sample slopes of the first probe: 20, 100, 200 and
    // 200, 100, 20 over two seconds.
    EXPECT_NEAR(results.GetResultValue(0, 0x20, 0), 0.09, 1e-12);
    // Slopes are per millisecond: (200 - 20) / 2000 = 0.09 for the rise and (20 - 200) / 2000 =
    // -0.09 for the fall.
    EXPECT_NEAR(results.GetResultValue(0, 0x100, 0), -0.09, 1e-12);

    // Past the last row there is nothing.
    for (unsigned item : {0x1u, 0x4u, 0x8u, 0x20u, 0x40u}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(results.GetResultValue(3, item, 0), CAnalysisResults::kNoResultValue);
    }
    EXPECT_EQ(results.GetResultValue(0, 0x200, 0), CAnalysisResults::kNoResultValue);
    EXPECT_EQ(results.HasResults(), 1);
    // Status 2 is what a calculation without any alarm gives; the alarm tests below expect 0 as
    // soon as one is raised.
    EXPECT_EQ(results.GetPassFailStatus(), 2);
}

TEST(SolarResults, BandSlopeIsMeasuredInsideEachProbesRise)
{
    SolarRun f;
    CSolarAnalysisResults results(nullptr);
    // Just the band slope is requested, yet the rise and fall analysis has results afterwards. The
    // band slope depends on it, because its entries supply the time window of each probe.
    ASSERT_EQ(results.Calculate(f.run.get(), 0x40, &f.parameters, 0), 1);
    ASSERT_NE(results.GetRiseFallAnalysis().GetResults(), nullptr);

    std::vector<CZoom> windows;
    // Builds the windows again from the rise and fall results, so it has to follow a successful
    // Calculate. The vector gets one window per temperature probe, in row order.
    results.BuildBandWindows(f.run.get(), windows);
    ASSERT_EQ(windows.size(), 3u);
    // Probe 1 crosses the band from 1 s (100) to 2 s (200); probe 2 rises
    // into it at 1 s and peaks at 2 s.
    EXPECT_EQ(windows[0].GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(windows[0].GetEndTime().GetMilliseconds(), 2000);
    EXPECT_EQ(windows[1].GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(windows[1].GetEndTime().GetMilliseconds(), 2000);
    // Probe 3 never enters the band: the empty window.
    EXPECT_EQ(windows[2].GetStartTime().GetMilliseconds(), std::numeric_limits<long long>::max());
    // The start lies after the end, so no sample time can fall between them. The end is the
    // negative of the start value, one above the smallest number the type can hold.
    EXPECT_EQ(windows[2].GetEndTime().GetMilliseconds(), std::numeric_limits<long long>::min() + 1);

    // The overall slope of the samples inside each window, per millisecond.
    EXPECT_NEAR(results.GetResultValue(0, 0x40, 0), 0.1, 1e-12);
    // The first probe gives (200 - 100) / 1000 = 0.1 and the second (90 - 60) / 1000 = 0.03. The
    // second never leaves the band at the top, so its window ends at its peak.
    EXPECT_NEAR(results.GetResultValue(1, 0x40, 0), 0.03, 1e-12);
    EXPECT_EQ(results.GetResultValue(1, 0x80, 0), results.GetResultValue(1, 0x40, 0));
    // An unset slope is recognised by being at or above kUnsetValue, so it must be tested with a
    // comparison and not taken for a very steep rise.
    EXPECT_GE(results.GetResultValue(2, 0x40, 0), kUnsetValue);   // no sample in its window
    // The windows were only lent for the calculation.
    const auto* slopes = dynamic_cast<CSlopeAnalysisResults*>(results.GetBandSlopeAnalysis().GetResults());
    ASSERT_NE(slopes, nullptr);
    // The results must not keep the pointer after the calculation, as it would outlive the windows
    // it points to.
    EXPECT_EQ(slopes->GetProbeWindows(), nullptr);
}

TEST(SolarResults, BandOrderChoosesRiseOrFall)
{
    struct Case {
        double low;
        double high;
        unsigned flags;
        // Expected flags of the rise and fall analysis: 0x5 when the band is given low to high,
        // 0xA when it is given high to low.
        long long start;
        long long end;
        double slope;
    };
    // Probe 1 rises through 50..150 between 1 s (100) and 2 s (200) and
    // falls through it between 3 s (100) and 4 s (20).
    const Case cases[] = {
        {50.0, 150.0, 0x5, 1000, 2000, 0.1},
        {150.0, 50.0, 0xA, 3000, 4000, -0.08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        SolarRun f;
        f.parameters.LowTemperature = CDegreesC(c.low, kUnitCelsius);
        f.parameters.HighTemperature = CDegreesC(c.high, kUnitCelsius);
        CSolarAnalysisResults results(nullptr);
        ASSERT_EQ(results.Calculate(f.run.get(), 0x80, &f.parameters, 0), 1);
        CAnalysis& band = results.GetRiseFallAnalysis();
        EXPECT_EQ(band.GetFlags(), c.flags);
        // The band analysis has been calculated although it is not enabled, so IsEnabled does not
        // tell whether its results can be used.
        EXPECT_EQ(band.IsEnabled(), 0);
        const auto* riseFall = dynamic_cast<const CRiseFallAnalysisParameters*>(band.GetParameters());
        ASSERT_NE(riseFall, nullptr);
        ASSERT_EQ(riseFall->GetRangeCount(), 1);
        // The range is stored with the lower limit first in both cases. The direction survives
        // only in the flags, not in the range.
        EXPECT_EQ(riseFall->GetRange(0)->GetLow(), 50.0);
        EXPECT_EQ(riseFall->GetRange(0)->GetHigh(), 150.0);

        std::vector<CZoom> windows;
        results.BuildBandWindows(f.run.get(), windows);
        ASSERT_EQ(windows.size(), 3u);
        EXPECT_EQ(windows[0].GetStartTime().GetMilliseconds(), c.start);
        EXPECT_EQ(windows[0].GetEndTime().GetMilliseconds(), c.end);
        EXPECT_NEAR(results.GetResultValue(0, 0x80, 0), c.slope, 1e-12);
    }
}

TEST(SolarResults, BandWindowsFollowTemperatureProbesAndSkipDisabledOnes)
{
    SolarRun f;
    f.run.Add(Trace(4, {10, 20, 30, 20, 10}, 1000, 3));   // humidity: no window
    f.run.Add(Trace(5, {20, 100, 200, 100, 20}));
    // A disabled probe keeps its place and gets the empty window. Leaving it out would shift the
    // windows of the probes after it.
    f.run->GetProbeResult(0)->SetEnabled(0);
    CSolarAnalysisResults results(nullptr);
    ASSERT_EQ(results.Calculate(f.run.get(), 0x40, &f.parameters, 0), 1);

    std::vector<CZoom> windows;
    results.BuildBandWindows(f.run.get(), windows);
    // Five probes give four windows, because the humidity probe has none. From there on the window
    // index runs one behind the run index: window 3 belongs to probe 4.
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(windows[0].GetStartTime().GetMilliseconds(), std::numeric_limits<long long>::max());
    EXPECT_EQ(windows[1].GetStartTime().GetMilliseconds(), 1000);
    // The fourth temperature probe (run index 4) reads the band entry of
    // its own row.
    EXPECT_EQ(windows[3].GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(windows[3].GetEndTime().GetMilliseconds(), 2000);
}

TEST(SolarResults, CalculationWindowComesFromTheParametersOrTheRun)
{
    TestRun run;
    // 601 samples at one per second put the last one at 600 s, which is the 600000 ms expected as
    // the end of the whole run.
    run.Add(Trace(1, std::vector<double>(601, 20.0)));   // 0 s to 600 s
    struct Case {
        const char* label;
        long long start, end;
        int zoomMode;
        long long userStart, userEnd;
        long long expectStart, expectEnd;
    };
    // Start and end both zero stand for the whole run. In zoom mode 3 the user zoom is then
    // intersected with that window: 100000 to 900000 against 0 to 600000 leaves 100000 to 600000.
    // In mode 0 the user zoom is ignored.
    const Case cases[] = {
        {"whole run", 0, 0, 0, 0, 0, 0, 600000},
        {"whole run in the user zoom", 0, 0, 3, 100000, 900000, 100000, 600000},
        {"user zoom outside the run", 0, 0, 3, -50000, 700000, 0, 600000},
        {"fixed times", 60000, 120000, 0, 0, 0, 60000, 120000},
        {"fixed times inside the user zoom", 60000, 120000, 3, 0, 1000000, 60000, 120000},
        {"user zoom inside fixed times", 60000, 120000, 3, 80000, 100000, 80000, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CSolarAnalysisParameters parameters;
        parameters.StartTime = CMilliseconds(c.start);
        parameters.EndTime = CMilliseconds(c.end);
        run->SetUserZoom(CZoom(CMilliseconds(c.userStart), CMilliseconds(c.userEnd), 0.0, 100.0));
        run->SetZoomMode(c.zoomMode);
        // Filled with times and values that no case expects, so the checks show that the times are
        // overwritten while the low value stays as it was.
        CZoom window(CMilliseconds(1), CMilliseconds(2), -5.0, 5.0);
        EXPECT_EQ(parameters.GetCalculationWindow(run.get(), window), 1);
        EXPECT_EQ(window.GetStartTime().GetMilliseconds(), c.expectStart);
        EXPECT_EQ(window.GetEndTime().GetMilliseconds(), c.expectEnd);
        EXPECT_EQ(window.GetLowValue(), -5.0);   // values untouched
    }
    // Without a run the stored times are the window.
    CSolarAnalysisParameters parameters;
    // With no run there is nothing to clip against, and the start keeps its default of zero.
    parameters.EndTime = CMilliseconds(5000);
    CZoom window;
    EXPECT_EQ(parameters.GetCalculationWindow(nullptr, window), 1);
    EXPECT_EQ(window.GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(window.GetEndTime().GetMilliseconds(), 5000);
}

TEST(SolarResults, WindowLimitsTheMaximumAndAnEmptyWindowFails)
{
    SolarRun f;
    CSolarAnalysisResults results(nullptr);
    // Only the first two seconds: probe 1 goes from 20 to 200.
    f.parameters.StartTime = CMilliseconds(0);
    // The window includes both ends, so it holds the samples at 0 s and 1 s. For the first probe
    // these are 20 and 100, which gives the delta T of 80 checked below.
    f.parameters.EndTime = CMilliseconds(1000);
    ASSERT_EQ(results.Calculate(f.run.get(), 0x3, &f.parameters, 0), 1);
    EXPECT_DOUBLE_EQ(results.GetResultValue(0, 0x1, 0), 80.0);
    EXPECT_EQ(results.GetMaximumAnalysis().IsEnabled(), 0);
    ASSERT_NE(results.GetMaximumAnalysis().GetResults(), nullptr);
    EXPECT_EQ(results.GetMaximumAnalysis().GetResults()->HasResults(), 1);

    f.parameters.StartTime = CMilliseconds(3000);
    // Equal start and end count as an empty window, even though a sample lies exactly at 3 s. The
    // calculation returns 0 and clears the maximum's earlier results, so the old 80 cannot be read
    // as if it belonged to the new window. The results object itself stays.
    f.parameters.EndTime = CMilliseconds(3000);
    EXPECT_EQ(results.Calculate(f.run.get(), 0x3, &f.parameters, 0), 0);
    ASSERT_NE(results.GetMaximumAnalysis().GetResults(), nullptr);
    EXPECT_EQ(results.GetMaximumAnalysis().GetResults()->HasResults(), 0);   // dropped
    EXPECT_EQ(results.GetResultValue(0, 0x1, 0), CAnalysisResults::kNoResultValue);
    EXPECT_EQ(results.GetResultValue(0, 0x2, 0), CAnalysisResults::kNoResultValue);
}

TEST(SolarResults, GivingUpLeavesTheInnerAnalysesAlone)
{
    SolarRun f;
    CSolarAnalysisResults results(nullptr);
    ASSERT_EQ(results.Calculate(f.run.get(), 0x4, &f.parameters, 0), 1);
    ASSERT_NE(results.GetTimeAtAnalysis().GetResults(), nullptr);
    // A mark on the inner results that only re-attaching (new results) removes.
    results.GetTimeAtAnalysis().GetResults()->SetMeasurementType(6);

    EXPECT_EQ(results.Calculate(nullptr, kAllItems, &f.parameters, 0), 0);
    EXPECT_EQ(results.Calculate(f.run.get(), kAllItems, nullptr, 0), 0);   // the recipe has none
    CSolarAnalysisResults humidity(nullptr);
    humidity.SetMeasurementType(3);
    // Results set to measurement type 3 give up even though the run has temperature probes and the
    // parameters are valid. They do so before attaching the run to an inner analysis.
    EXPECT_EQ(humidity.Calculate(f.run.get(), kAllItems, &f.parameters, 0), 0);
    EXPECT_EQ(humidity.GetMaximumAnalysis().GetVekfile(), nullptr);

    // Nothing was re-attached.
    EXPECT_EQ(results.GetTimeAtAnalysis().GetResults()->GetMeasurementType(), 6);
    // The first calculation asked for the time-at item alone, so the maximum was never attached.
    // The failed calls asked for all items and must not have attached it either.
    EXPECT_EQ(results.GetMaximumAnalysis().GetVekfile(), nullptr);
    EXPECT_EQ(results.GetTable().GetRowCount(), 3);

    // With parameters in the recipe the calculation finds them.
    f.run.recipe->AddAnalysisParameters(f.parameters.Clone());
    EXPECT_EQ(results.Calculate(f.run.get(), 0x1, nullptr, 0), 1);
    EXPECT_DOUBLE_EQ(results.GetResultValue(0, 0x1, 0), 180.0);
}

TEST(SolarResults, ProbeDeltaTAlarms)
{
    struct Case {
        const char* label;
        std::vector<CAlarmParameters*> rules;
        std::vector<int> alarmedProbes;
        double limit;
    };
    // An alarm needs the delta T to exceed the limit by more than 1e-9, so 180 against 180 - 1e-10
    // raises none. A time rule compares with the limit left by an enabled number rule before it,
    // even one of another type: with 50, the probes at 180 and 60 alarm. Without such a rule the
    // limit is 0 and all three alarm. The remembered limit is kept per probe.
    const Case cases[] = {
        {"above the limit", {NumberRule(0x800, 100.0)}, {0}, 100.0},
        {"below every delta T", {NumberRule(0x800, 10.0)}, {0, 1, 2}, 10.0},
        {"equal within 1e-9", {NumberRule(0x800, 180.0 - 1e-10)}, {}, 0.0},
        {"disabled", {NumberRule(0x800, 10.0, 0)}, {}, 0.0},
        {"time rule takes the previous number", {NumberRule(0x1, 50.0), TimeRule(0x800, 5)}, {0, 1}, 50.0},
        {"time rule without a number before it", {TimeRule(0x800, 5)}, {0, 1, 2}, 0.0},
        {"disabled number rule sets no limit", {NumberRule(0x1, 100.0, 0), TimeRule(0x800, 5)}, {0, 1, 2}, 0.0},
        {"rule for the second probe only", {OneProbe(NumberRule(0x800, 10.0), 1)}, {1}, 10.0},
        // Only the third probe's limit becomes 100, which its delta T of 20
        // stays under.
        {"number rule of one probe", {OneProbe(NumberRule(0x1, 100.0), 2), TimeRule(0x800, 5)}, {0, 1}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SolarRun f;
        for (CAlarmParameters* rule : c.rules)
            f.parameters.GetMaximumMinimumParameters().AddAlarmParameters(rule);
        CSolarAnalysis solar;
        solar.SetName(CString("Cells"));
        // Attaching comes before GetResults, here without a run; the run is passed straight to
        // Calculate. The owning analysis is there to give the alarms their name and type.
        solar.SetVekfile(nullptr);
        auto* results = dynamic_cast<CSolarAnalysisResults*>(solar.GetResults());
        ASSERT_NE(results, nullptr);
        ASSERT_EQ(results->Calculate(f.run.get(), 0x1, &f.parameters, 0), 1);

        const std::vector<const CAlarm*> alarms = RunAlarms(f.run.get());
        // Must stop on a mismatch, because the loop uses the alarm index to read the expected
        // probes.
        ASSERT_EQ(alarms.size(), c.alarmedProbes.size());
        const double deltaT[] = {180.0, 60.0, 20.0};
        for (std::size_t i = 0; i < alarms.size(); ++i) {
            const CAlarm& alarm = *alarms[i];
            EXPECT_EQ(alarm.m_nProbe, c.alarmedProbes[i]);
            EXPECT_EQ(alarm.GetTextCode(), 33084);
            EXPECT_EQ(alarm.GetValueFormat(), 1);
            EXPECT_DOUBLE_EQ(alarm.GetMeasuredValue(), deltaT[c.alarmedProbes[i]]);
            EXPECT_DOUBLE_EQ(alarm.GetLimit(), c.limit);
            EXPECT_EQ(alarm.GetAbove(), 1);
            EXPECT_EQ(alarm.GetSource(), 0);
            EXPECT_EQ(alarm.GetAnalysisType(), solar.GetType());
            EXPECT_EQ(alarm.GetAnalysisName(), CString("Cells"));
        }
        const auto* maximum = dynamic_cast<CMaximumMinimumAnalysisResults*>(results->GetMaximumAnalysis().GetResults());
        ASSERT_NE(maximum, nullptr);
        for (int row = 0; row < 3; ++row) {
            const bool alarmed =
                std::find(c.alarmedProbes.begin(), c.alarmedProbes.end(), row) != c.alarmedProbes.end();
            // The flag set is that of the delta T rule alone. A number rule of type 0x1 that
            // merely supplied the limit leaves no flag of its own.
            EXPECT_EQ(maximum->GetResult(row, 0)->GetAlarmFlags(), alarmed ? 0x800u : 0u);
        }
        EXPECT_EQ(results->GetPassFailStatus(), c.alarmedProbes.empty() ? 2 : 0);
    }
}

TEST(SolarResults, OverallDeltaTAlarm)
{
    struct Case {
        const char* label;
        std::vector<CAlarmParameters*> rules;
        bool fires;
    };
    // The search stops at the first rule of type 0x1000, so a disabled one hides an enabled one
    // behind it. Unlike in the probe check, a time rule raises nothing here. With a limit of 150
    // the overall 180 alarms, with 200 it does not.
    const Case cases[] = {
        {"above the limit", {NumberRule(0x1000, 150.0)}, true},
        {"equal within 1e-9", {NumberRule(0x1000, 180.0 - 1e-10)}, false},
        {"above the value", {NumberRule(0x1000, 200.0)}, false},
        {"time rule", {TimeRule(0x1000, 5)}, false},
        {"only the first rule counts", {NumberRule(0x1000, 150.0, 0), NumberRule(0x1000, 150.0)}, false},
        {"other types are passed over", {NumberRule(0x800, 10.0), NumberRule(0x1000, 150.0)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SolarRun f;
        for (CAlarmParameters* rule : c.rules)
            f.parameters.AddAlarmParameters(rule);
        CSolarAnalysisResults results(nullptr);
        ASSERT_EQ(results.Calculate(f.run.get(), 0x2, &f.parameters, 0), 1);
        const std::vector<const CAlarm*> alarms = RunAlarms(f.run.get());
        ASSERT_EQ(alarms.size(), c.fires ? 1u : 0u);
        const auto* maximum = dynamic_cast<CMaximumMinimumAnalysisResults*>(results.GetMaximumAnalysis().GetResults());
        ASSERT_NE(maximum, nullptr);
        EXPECT_EQ(maximum->AreWindowAlarmFlagsSet(0x1000, 0), c.fires ? 1 : 0);
        if (c.fires) {
            // Probe -1 marks an alarm that belongs to the run as a whole, so it must not be used
            // as an index.
            EXPECT_EQ(alarms[0]->m_nProbe, -1);
            EXPECT_EQ(alarms[0]->GetTextCode(), 34123);
            EXPECT_DOUBLE_EQ(alarms[0]->GetMeasuredValue(), 180.0);
            EXPECT_DOUBLE_EQ(alarms[0]->GetLimit(), 150.0);
            EXPECT_EQ(alarms[0]->GetAnalysisType(), 27);   // no owning analysis
            EXPECT_EQ(results.GetPassFailStatus(), 0);
        }
    }
}

TEST(SolarResults, AlarmsNeedAnEnabledOwnerAndARunThatRaisesThem)
{
    struct Case {
        const char* label;
        int ownerEnabled;
        int overlay;
        int multiLogger;
        std::size_t alarms;
    };
    // Two alarms are one for the first probe (180 over 100) and one for the overall delta T (also
    // 180 over 100); the probes at 60 and 20 stay below. A disabled owner suppresses both, though
    // Calculate still returns 1.
    const Case cases[] = {
        {"enabled", 1, 0, 0, 2},
        {"owner disabled", 0, 0, 0, 0},
        {"overlay", 1, 1, 0, 2},
        {"overlay of a multi-logger set", 1, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SolarRun f;
        f.parameters.GetMaximumMinimumParameters().AddAlarmParameters(NumberRule(0x800, 100.0));
        f.parameters.AddAlarmParameters(NumberRule(0x1000, 100.0));
        f.run->m_bIsOverlay = c.overlay;
        f.run->m_bMultiLogger = c.multiLogger;
        CSolarAnalysis solar;
        solar.SetEnabled(c.ownerEnabled);
        solar.SetVekfile(nullptr);
        auto* results = dynamic_cast<CSolarAnalysisResults*>(solar.GetResults());
        ASSERT_NE(results, nullptr);
        ASSERT_EQ(results->Calculate(f.run.get(), 0x3, &f.parameters, 0), 1);
        EXPECT_EQ(RunAlarms(f.run.get()).size(), c.alarms);
        // An overlay's rows beyond the limits are flagged like the run's,
        // whether or not it raises alarms.
        auto* maximum = dynamic_cast<CMaximumMinimumAnalysisResults*>(results->GetMaximumAnalysis().GetResults());
        ASSERT_NE(maximum, nullptr);
        bool flagged = false;
        // An entry can be null, so each is checked before its alarm is read.
        for (int row = 0; row < maximum->GetRowCount(); ++row)
            flagged = flagged || (maximum->GetResult(row, 0) != nullptr && maximum->GetResult(row, 0)->HasAlarm());
        if (c.ownerEnabled) {
            EXPECT_TRUE(flagged);
            EXPECT_EQ(maximum->HasWindowAlarm(0), 1);
        }
        // The window maximum never checks alarms itself: the solar checks do.
        EXPECT_EQ(results->GetMaximumAnalysis().IsEnabled(), 0);
    }
}

TEST(SolarResults, LoggersOnSeparateTabsRecalculateTheMaximumOnlyInsideTheWindow)
{
    SolarRun f;
    f.run->SetSeparateLoggerTabs(1, true);
    // Limits the parameters' window to 0 to 3000 ms. The samples 20, 100, 200 and 100 still give
    // the first probe a delta T of 180.
    f.parameters.EndTime = CMilliseconds(3000);
    CSolarAnalysisResults results(nullptr);
    ASSERT_EQ(results.Calculate(f.run.get(), 0x1, &f.parameters, 0), 1);
    auto* maximum = dynamic_cast<CMaximumMinimumAnalysisResults*>(results.GetMaximumAnalysis().GetResults());
    ASSERT_NE(maximum, nullptr);
    EXPECT_DOUBLE_EQ(results.GetResultValue(0, 0x1, 0), 180.0);

    // A marker that only a recalculation replaces.
    auto mark = [&] { maximum->GetResult(0, 0)->SetDeltaT(999.0); };
    mark();
    const CZoom beyond(CMilliseconds(0), CMilliseconds(4000), 0.0, 300.0);
    // The zoom ends at 4000, past the window's end at 3000, so the maximum is not recalculated.
    // The call still reports success, which means that a return of 1 does not prove fresh values.
    ASSERT_EQ(results.CalculateZoom(f.run.get(), &beyond, -1, 0x1, &f.parameters, 0), 1);
    EXPECT_DOUBLE_EQ(results.GetResultValue(0, 0x1, 0), 999.0);

    const CZoom inside(CMilliseconds(1000), CMilliseconds(3000), 0.0, 300.0);
    ASSERT_EQ(results.CalculateZoom(f.run.get(), &inside, -1, 0x1 | 0x8, &f.parameters, 0), 1);
    // The other inner analyses follow the zoom of a live run.
    ASSERT_NE(results.GetSecondMaximumAnalysis().GetSharedWindow(), nullptr);
    EXPECT_EQ(results.GetSecondMaximumAnalysis().GetSharedWindow()->GetEndTime().GetMilliseconds(), 3000);
    EXPECT_NE(results.GetResultValue(0, 0x1, 0), 999.0);
    ASSERT_NE(results.GetMaximumAnalysis().GetSharedWindow(), nullptr);
    // The zoom reaches the maximum as a shared window, while its own window stays null. Code that
    // needs the range in use has to look at the shared one here.
    EXPECT_EQ(results.GetMaximumAnalysis().GetWindow(), nullptr);
    EXPECT_EQ(results.GetMaximumAnalysis().GetSharedWindow()->GetStartTime().GetMilliseconds(), 1000);
}

TEST(SolarResults, ZoomedCalculationKeepsTheInnerAnalysesOfARecordedRun)
{
    SolarRun f;
    CSolarAnalysisResults results(nullptr);
    ASSERT_EQ(results.Calculate(f.run.get(), 0x4 | 0x8, &f.parameters, 0), 1);
    // Marks on the inner results that only re-attaching (new results) removes.
    results.GetTimeAtAnalysis().GetResults()->SetMeasurementType(6);
    results.GetSecondMaximumAnalysis().GetResults()->SetMeasurementType(6);

    // Same probes, one column: no reset, so the inner analyses are only
    // recalculated.
    const CZoom zoom(CMilliseconds(0), CMilliseconds(4000), 0.0, 300.0);
    // Probe -1 selects all probes, the same three rows as the calculation before, so the existing
    // inner results can be reused.
    ASSERT_EQ(results.CalculateZoom(f.run.get(), &zoom, -1, 0x4 | 0x8, &f.parameters, 0), 1);
    EXPECT_EQ(results.GetTimeAtAnalysis().GetResults()->GetMeasurementType(), 6);
    EXPECT_EQ(results.GetSecondMaximumAnalysis().GetResults()->GetMeasurementType(), 6);

    // A different probe selection starts over.
    ASSERT_EQ(results.CalculateZoom(f.run.get(), &zoom, 1, 0x4 | 0x8, &f.parameters, 0), 1);
    EXPECT_EQ(results.GetTable().GetRowCount(), 1);
    ASSERT_NE(results.GetTimeAtAnalysis().GetResults(), nullptr);
    EXPECT_EQ(results.GetTimeAtAnalysis().GetResults()->GetMeasurementType(), 0);
}

TEST(SolarResults, MultiLoggerMemberMatchesRulesByGlobalProbeIndex)
{
    // The member's probes follow the three probes of the base run: its
    // second probe is global probe 4.
    TestRun base;
    for (int number = 1; number <= 3; ++number)
        base.Add(Trace(number, {20, 20, 20, 20, 20}));
    SolarRun f;
    f.run->m_bIsOverlay = 1;
    f.run->m_bMultiLogger = 1;
    f.run->SetBaseRun(base.get());
    ASSERT_EQ(f.run->GetProbeIndexOffset(false), 3);
    // Global probe 4 minus the offset of 3 is the member's probe 1. All three member probes exceed
    // the limit of 10, so a single alarm shows that the rule was matched by the global index; by
    // the member's own indexes, 0 to 2, it would match none.
    f.parameters.GetMaximumMinimumParameters().AddAlarmParameters(OneProbe(NumberRule(0x800, 10.0), 4));

    CSolarAnalysisResults results(nullptr);
    ASSERT_EQ(results.Calculate(f.run.get(), 0x1, &f.parameters, 0), 1);
    const std::vector<const CAlarm*> alarms = RunAlarms(f.run.get());
    ASSERT_EQ(alarms.size(), 1u);
    // The rule is matched globally but the alarm is stored with the local index, so the two
    // numbers must not be compared without the offset.
    EXPECT_EQ(alarms[0]->m_nProbe, 1);   // the member's own index
    EXPECT_DOUBLE_EQ(alarms[0]->GetMeasuredValue(), 60.0);
}

}  // namespace solar_results_test
