// The steepest slopes of a trace with a single interval come from running
// sums over windows of a fixed number of samples; a trace whose time base is
// split into two segments of the same interval takes the general sliding
// fit over time windows. Over long noisy traces (several stretches of
// positions, samples without a reading among them) both give the same
// steepest rise and fall at the same times.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

// Fixed noise between -0.5 and 0.5, one value a sample.
std::vector<double> SlopeEvenSpacingNoise(int count)
{
    std::vector<double> noise(static_cast<size_t>(count));
    unsigned state = 12345u;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        noise[static_cast<size_t>(i)] = static_cast<double>((state >> 16) & 0x7fff) / 32767.0 - 0.5;
    }
    return noise;
}

// A flat stretch with fixed noise, a rise of 2 per second, a plateau and a
// fall of 3 per second, one reading a second; the steepest windows lie well
// inside the trace.
std::vector<double> SlopeEvenSpacingReadings(int count)
{
    std::vector<double> values = SlopeEvenSpacingNoise(count);
    for (int i = 0; i < count; ++i) {
        double level = 20.0;
        if (i >= 1000 && i < 1100)
            level += 2.0 * (i - 1000);
        else if (i >= 1100 && i < 2500)
            level += 200.0;
        else if (i >= 2500 && i < 2560)
            level += 200.0 - 3.0 * (i - 2500);
        else if (i >= 2560)
            level += 20.0;
        values[static_cast<size_t>(i)] += level;
    }
    return values;
}

// The readings of a case, 3500 samples, without readings where it says.
std::vector<double> SlopeEvenSpacingCaseReadings(const SlopeEvenSpacingCase& c)
{
    std::vector<double> values = SlopeEvenSpacingReadings(3500);
    for (int at : c.unsetAt)
        values[static_cast<size_t>(at)] = kUnsetNoReading;
    return values;
}

// The least-squares slope per ms of the readings among the m samples from
// sample first on, one a second.
double SlopeEvenSpacingPlainFit(const std::vector<double>& values, int first, int m)
{
    double n = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (int i = first; i < first + m; ++i) {
        const double x = 1000.0 * i;
        const double y = values[static_cast<size_t>(i)];
        if (IsUnsetSample(y))
            continue;
        n += 1.0;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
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

// Calculates both runs: whether both have an entry, the general one with a
// steepest rise and fall.
bool SlopeEvenSpacingCalculated(SlopeEvenSpacingRun& even, SlopeEvenSpacingRun& general)
{
    const bool done = even.analysis.Calculate() == 1 && general.analysis.Calculate() == 1 && even.Entry() != nullptr &&
                      general.Entry() != nullptr && general.Entry()->GetSteepestRise() != kUnsetValue &&
                      general.Entry()->GetSteepestFall() != kUnsetValue;
    EXPECT_TRUE(done);
    return done;
}

// The same steepest rise (and fall) at the same time, within 1e-9.
void ExpectSameSteepest(const CSlopeResult& e, const CSlopeResult& g, bool fall)
{
    EXPECT_NEAR(e.GetSteepestRise(), g.GetSteepestRise(), 1e-9 * std::fabs(g.GetSteepestRise()));
    EXPECT_EQ(e.GetSteepestRiseTime().GetMilliseconds(), g.GetSteepestRiseTime().GetMilliseconds());
    if (!fall)
        return;
    EXPECT_NEAR(e.GetSteepestFall(), g.GetSteepestFall(), 1e-9 * std::fabs(g.GetSteepestFall()));
    EXPECT_EQ(e.GetSteepestFallTime().GetMilliseconds(), g.GetSteepestFallTime().GetMilliseconds());
}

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
        const std::vector<double> values = SlopeEvenSpacingCaseReadings(c);
        SlopeEvenSpacingRun even(values, c.periodMs, false, c.firstIndex);
        SlopeEvenSpacingRun general(values, c.periodMs, true, c.firstIndex);
        ASSERT_EQ(general.run->GetProbeResult(0)->GetSampleIntervalCount(), 2);
        if (!SlopeEvenSpacingCalculated(even, general))
            continue;
        const CSlopeResult* e = even.Entry();
        ExpectSameSteepest(*e, *general.Entry(), true);
        // The rise is about 2 per second, the fall about 3 (per ms here).
        EXPECT_NEAR(e->GetSteepestRise(), 0.002, 0.0005);
        EXPECT_NEAR(e->GetSteepestFall(), -0.003, 0.0006);
    }
}

// The fits over the whole window (the overall slope, to the peak, from the
// level to the peak, and where the reference level is reached) of a single
// time base come from block sums of one pass over its values (the plain fit
// where a value is missing), those of a split time base from the times of
// every sample: the same slopes within rounding (1e-12 of the slope), over a
// trace of several parts, with samples without readings or without a time.
TEST(SlopeEvenSpacing, WholeWindowFitsOfASingleTimeBaseAreThoseOfEveryTime)
{
    const SlopeEvenSpacingCase cases[] = {
        {"a long trace", 10000, {}},
        {"samples without readings", 10000, {5, 1030, 2048, 2049, 3499}},
        {"time base from sample 700", 10000, {}, 700},
        // (The split time base's second segment starts at sample 1700.)
        {"time base from sample 1500", 10000, {2520}, 1500},
    };
    const unsigned items = CSlopeAnalysisResults::itemOverallSlope | CSlopeAnalysisResults::itemSlopeToPeak |
                           CSlopeAnalysisResults::itemSlopeFromLevelToPeak |
                           CSlopeAnalysisResults::itemSteepestRiseAfterLevel;
    for (const SlopeEvenSpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> values = SlopeEvenSpacingCaseReadings(c);
        SlopeEvenSpacingRun even(values, c.periodMs, false, c.firstIndex);
        SlopeEvenSpacingRun general(values, c.periodMs, true, c.firstIndex);
        for (SlopeEvenSpacingRun* run : {&even, &general}) {
            run->parameters->SetThresholdTemperature(100.0);
            run->parameters->SetReferenceTemperature(150.0);
            run->analysis.SetFlags(items);
            ASSERT_EQ(run->analysis.Calculate(), 1);
            ASSERT_NE(run->Entry(), nullptr);
        }
        const CSlopeResult& e = *even.Entry();
        const CSlopeResult& g = *general.Entry();
        EXPECT_NEAR(e.GetOverallSlope(), g.GetOverallSlope(), 1e-12 * std::fabs(g.GetOverallSlope()));
        EXPECT_NEAR(e.GetSlopeToPeak(), g.GetSlopeToPeak(), 1e-12 * std::fabs(g.GetSlopeToPeak()));
        EXPECT_NEAR(e.GetSlopeFromLevelToPeak(), g.GetSlopeFromLevelToPeak(),
                    1e-12 * std::fabs(g.GetSlopeFromLevelToPeak()));
        // The steepest rise after the level comes from the sliding windows,
        // the same within 1e-9 (see above), from the same time of the level.
        EXPECT_NEAR(e.GetSteepestRiseAfterLevel(), g.GetSteepestRiseAfterLevel(),
                    1e-9 * std::fabs(g.GetSteepestRiseAfterLevel()));
        // Each was found.
        EXPECT_NE(e.GetOverallSlope(), kUnsetValue);
        EXPECT_NE(e.GetSlopeToPeak(), kUnsetValue);
        EXPECT_NE(e.GetSlopeFromLevelToPeak(), kUnsetValue);
    }
}

// The windows of a stretch slide in four lanes side by side, the last few
// beyond the lanes on their own: the steepest windows are found wherever they
// lie (each lane, across lanes and stretches, the windows beyond the lanes,
// windows longer than the lanes take), with their times.
TEST(SlopeEvenSpacing, SteepestWindowsAnywhereInAStretch)
{
    struct Case {
        const char* name;
        long long periodMs;
        // The rise of 2 per second starts at sample rise; the fall of 3 per
        // second starts at sample fall, or from there on falls ever faster
        // to the end of the trace.
        int rise;
        int fall;
        bool fasterToTheEnd = false;
        int unsetAt = -1;
    };
    const Case cases[] = {
        {"rise in the first lane, fall in the last", 10000, 40, 900},
        {"rise in the second lane, fall in the third", 10000, 300, 600},
        {"rise across two stretches, fall across two lanes", 10000, 1010, 2300},
        {"fall in the last windows, beyond the lanes", 10000, 1500, 3470, true},
        {"60-s windows", 60000, 560, 2800},
        {"200-s windows, longer than the lanes take", 200000, 700, 2200},
        {"a sample without reading in a lane", 10000, 300, 600, false, 610},
    };
    const int count = 3500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values = SlopeEvenSpacingNoise(count);
        for (int i = 0; i < count; ++i) {
            double level = 20.0;
            if (i >= c.rise)
                level += 2.0 * std::min(i - c.rise, 30);
            if (i >= c.fall)
                level -= c.fasterToTheEnd ? 0.05 * (i - c.fall) * (i - c.fall) : 3.0 * std::min(i - c.fall, 20);
            values[static_cast<size_t>(i)] += level;
        }
        if (c.unsetAt >= 0)
            values[static_cast<size_t>(c.unsetAt)] = kUnsetNoReading;
        SlopeEvenSpacingRun even(values, c.periodMs, false);
        SlopeEvenSpacingRun general(values, c.periodMs, true);
        if (!SlopeEvenSpacingCalculated(even, general))
            continue;
        const CSlopeResult* e = even.Entry();
        // The time windows of the general fit also end at the last sample
        // cut short; the windows of samples stay whole.
        ExpectSameSteepest(*e, *general.Entry(), !c.fasterToTheEnd);
        // Each slope is the plain fit of the window at its time.
        const int m = static_cast<int>(c.periodMs / 1000) + 1;
        const auto centre = [](const CMilliseconds& time) { return static_cast<int>(time.GetMilliseconds() / 1000); };
        const double rise = SlopeEvenSpacingPlainFit(values, centre(e->GetSteepestRiseTime()) - m / 2, m);
        const double fall = SlopeEvenSpacingPlainFit(values, centre(e->GetSteepestFallTime()) - m / 2, m);
        EXPECT_NEAR(e->GetSteepestRise(), rise, 1e-9 * std::fabs(rise));
        EXPECT_NEAR(e->GetSteepestFall(), fall, 1e-9 * std::fabs(fall));
        // Where the ramps are.
        const long long half = c.periodMs / 2;
        EXPECT_GE(e->GetSteepestRiseTime().GetMilliseconds(), 1000LL * c.rise - half);
        EXPECT_LE(e->GetSteepestRiseTime().GetMilliseconds(), 1000LL * (c.rise + 30) + half);
        EXPECT_GE(e->GetSteepestFallTime().GetMilliseconds(), 1000LL * c.fall - half);
        if (c.fasterToTheEnd)
            EXPECT_EQ(e->GetSteepestFallTime().GetMilliseconds(), 1000LL * (count - 1) - half);
        else
            EXPECT_LE(e->GetSteepestFallTime().GetMilliseconds(), 1000LL * (c.fall + 20) + half);
    }
}

// The least-squares slope per ms of the readings among the m samples from
// sample first on, one a second, from the deviations from the means in long
// double: the slope to about 1e-16 of itself.
double SlopeEvenSpacingCentredFit(const std::vector<double>& values, int first, int m)
{
    long double n = 0.0L, meanX = 0.0L, meanY = 0.0L;
    for (int i = first; i < first + m; ++i) {
        if (IsUnsetSample(values[static_cast<size_t>(i)]))
            continue;
        n += 1.0L;
        meanX += 1000.0L * i;
        meanY += values[static_cast<size_t>(i)];
    }
    meanX /= n;
    meanY /= n;
    long double sxy = 0.0L, sxx = 0.0L;
    for (int i = first; i < first + m; ++i) {
        if (IsUnsetSample(values[static_cast<size_t>(i)]))
            continue;
        const long double dx = 1000.0L * i - meanX;
        sxy += dx * (values[static_cast<size_t>(i)] - meanY);
        sxx += dx * dx;
    }
    return static_cast<double>(sxy / sxx);
}

// The fits over a zoomed window of a single time base come from the sums of
// the blocks the window covers, those only partly covered summed again, each
// block entering with its offset from the window's middle: over windows that
// start and end anywhere (one sample, two, across blocks, to the last
// sample, the noisy plateau) the overall slope and the slope to the first
// highest reading are the least-squares slopes within 1e-11 of the slope,
// and within 1e-9 of the plain sums of x, y, x*y and x*x (which lose digits
// to cancellation where the slope is small beside the times); unset where
// the fit has fewer than two samples. A window holding a sample without a
// reading takes the plain fit. The same with the steepest slopes asked for
// too: then the blocks are the parts the slide's lanes summed on their way,
// those between summed on their own.
TEST(SlopeEvenSpacing, ZoomedWindowFitsAreThoseOfAPlainFit)
{
    struct Case
    {
        const char* name;
        int first;
        int last;
        std::vector<int> unsetAt = {};
    };
    const Case cases[] = {
        {"one sample", 700, 700},
        {"two samples", 10, 11},
        {"across blocks, neither end on a block's edge", 517, 2049},
        {"to the last sample", 3000, 3499},
        {"the whole trace", 0, 3499},
        {"the noisy plateau", 1100, 2400},
        {"a reading missing", 900, 1600, {1200}},
    };
    const unsigned fits = CSlopeAnalysisResults::itemOverallSlope | CSlopeAnalysisResults::itemSlopeToPeak;
    const unsigned itemSets[] = {fits, fits | CSlopeAnalysisResults::itemSteepestRise |
                                           CSlopeAnalysisResults::itemSteepestFall};
    for (const unsigned items : itemSets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(items == fits ? "the fits alone" : "with the steepest slopes");
            std::vector<double> values = SlopeEvenSpacingReadings(3500);
            for (int at : c.unsetAt)
                values[static_cast<size_t>(at)] = kUnsetNoReading;
            SlopeEvenSpacingRun even(values, 10000, false);
            auto* results = dynamic_cast<CSlopeAnalysisResults*>(even.analysis.GetResults());
            ASSERT_NE(results, nullptr);
            const CZoom window(CMilliseconds(1000LL * c.first), CMilliseconds(1000LL * c.last), -1000.0, 1000.0);
            ASSERT_EQ(results->CalculateZoom(even.run.get(), &window, -1, items, even.parameters, 0), 1);
            const CSlopeResult* entry = results->GetSlopeResult(0, 0);
            ASSERT_NE(entry, nullptr);
            const int m = c.last - c.first + 1;
            int peak = c.first;
            for (int i = c.first; i <= c.last; ++i)
                if (!IsUnsetSample(values[static_cast<size_t>(i)]) && values[static_cast<size_t>(i)] > values[static_cast<size_t>(peak)])
                    peak = i;
            const bool plain = !c.unsetAt.empty();
            const auto expectFit = [&](double slope, int count) {
                const double exact = SlopeEvenSpacingCentredFit(values, c.first, count);
                EXPECT_NEAR(slope, exact, (plain ? 1e-9 : 1e-11) * std::fabs(exact));
                const double sums = SlopeEvenSpacingPlainFit(values, c.first, count);
                EXPECT_NEAR(slope, sums, 1e-9 * std::fabs(sums));
            };
            if (m < 2) {
                EXPECT_EQ(entry->GetOverallSlope(), kUnsetValue);
            } else {
                expectFit(entry->GetOverallSlope(), m);
            }
            if (peak == c.first) {
                EXPECT_EQ(entry->GetSlopeToPeak(), kUnsetValue);
            } else {
                expectFit(entry->GetSlopeToPeak(), peak - c.first + 1);
            }
        }
    }
}

// Over a single interval the slide finds where the reference level is
// first reached on its way, stretch by stretch: the steepest rise after the
// level is the steepest plain fit of the 10-s windows centred at or after
// the first sample at or above the level, wherever that sample lies (in the
// first stretch, a later one, among the last samples no window is centred
// on, nowhere, before the time base starts), and the same whether the
// calculation windows are the whole run or the oven's zones.
TEST(SlopeEvenSpacing, RiseAfterTheLevelFoundOnTheWay)
{
    struct Case {
        const char* name;
        // A ramp of 2 per second for 30 s from sample ramp, to 80; a spike
        // to 100 at sample spike.
        int ramp;
        int spike = -1;
        double level = 50.0;
        unsigned firstIndex = 0;
        int unsetAt = -1;
        bool found = true;
        // A reading of 0 there.
        int dip = -1;
    };
    const Case cases[] = {
        {"in the first stretch", 300},
        {"in a later stretch", 2100},
        // Among the first windows of the second stretch (its centres from
        // sample 1029 on), after the first of them, which a dip at sample
        // 1024 makes the steepest: the windows before the level do not count.
        {"just after a stretch's first centre", 1015, -1, 50.0, 0, -1, true, 1024},
        {"a sample without reading just before it", 1500, -1, 50.0, 0, 1514},
        {"only among the last samples", 1000, 3497, 90.0, 0, -1, false},
        {"never", 1000, -1, 500.0, 0, -1, false},
        {"before the time base starts", 1000, 100, 90.0, 700, -1, false},
    };
    const int count = 3500;
    const int m = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values = SlopeEvenSpacingNoise(count);
        for (int i = 0; i < count; ++i)
            values[static_cast<size_t>(i)] += 20.0 + (i >= c.ramp ? 2.0 * std::min(i - c.ramp, 30) : 0.0);
        if (c.spike >= 0)
            values[static_cast<size_t>(c.spike)] = 100.0;
        if (c.unsetAt >= 0)
            values[static_cast<size_t>(c.unsetAt)] = kUnsetNoReading;
        if (c.dip >= 0)
            values[static_cast<size_t>(c.dip)] = 0.0;
        // The reference: the windows centred from the level's sample on.
        int levelAt = 0;
        while (levelAt < count && !(values[static_cast<size_t>(levelAt)] >= c.level &&
                                    !IsUnsetSample(values[static_cast<size_t>(levelAt)])))
            ++levelAt;
        double steepest = 0.0;
        for (int centre = std::max(levelAt, m / 2); centre + m / 2 < count; ++centre)
            steepest = std::max(steepest, SlopeEvenSpacingPlainFit(values, centre - m / 2, m));
        for (const int zoneType : {CZoneCalculation::typeWholeRun, CZoneCalculation::typePerZone}) {
            SCOPED_TRACE(zoneType);
            SlopeEvenSpacingRun run(values, 10000, false, c.firstIndex);
            // Zones of 1000 s each: the level is reached in the first zone
            // or a later one.
            run.run.file->SetOven(results_run::TimedOven({1, 1, 1, 1}, 1000000), 1);
            run.parameters->SetReferenceTemperature(c.level);
            run.parameters->GetZoneCalculation().SetCalculationType(zoneType);
            run.analysis.SetFlags(CSlopeAnalysisResults::itemSteepestRiseAfterLevel);
            ASSERT_EQ(run.analysis.Calculate(), 1);
            const auto* results = dynamic_cast<CSlopeAnalysisResults*>(run.analysis.GetResults());
            ASSERT_NE(results, nullptr);
            // Per zone, the steepest of the zones' windows.
            double found = kUnsetValue;
            for (int column = 0; column < results->GetColumnCount(); ++column) {
                const CSlopeResult* entry = results->GetSlopeResult(0, column);
                ASSERT_NE(entry, nullptr);
                const double rise = entry->GetSteepestRiseAfterLevel();
                if (rise != kUnsetValue && (found == kUnsetValue || rise > found))
                    found = rise;
            }
            if (!c.found) {
                EXPECT_EQ(found, kUnsetValue);
                continue;
            }
            EXPECT_NEAR(found, steepest, 1e-9 * steepest);
            // The ramp's 2 per second.
            EXPECT_NEAR(found, 0.002, 0.0005);
        }
    }
}

// Each lane of a stretch of windows slides its own running sums, bit for bit
// as SlidingEvenSlopes over that lane's windows, whatever registers and units
// the processor lends it: the steepest rise and fall (at the first window
// holding them) and the steepest rise after the level are those of the
// lanes' own sums to the last bit. Readings of full precision, so that
// hardly a product or a sum is exact, over one stretch, two that slide side
// by side, a short one whose lanes leave a few windows beyond them, and one
// whose lanes are shorter than the windows; with the whole-window fits asked
// for too (the lanes then sum their parts on the way).
TEST(SlopeEvenSpacing, LaneSlopesAreThoseOfTheirOwnRunningSums)
{
    struct Case
    {
        const char* name;
        int windows;
        long long periodMs;
    };
    // A stretch holds 1024 windows, in four lanes.
    const Case cases[] = {
        {"one stretch", 1024, 10000},
        {"two stretches side by side", 2048, 10000},
        {"two side by side, then a short one with windows beyond its lanes", 2048 + 702, 10000},
        {"60-s windows over three stretches", 3 * 1024, 60000},
        {"a last stretch whose lanes are shorter than the windows", 1024 + 200, 60000},
    };
    constexpr int kStretch = 1024;
    constexpr double kStep = 1000.0;
    // The level, reached at the single reading above it.
    constexpr double kLevel = 150.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int m = static_cast<int>(c.periodMs / 1000) + 1;
        const int half = m / 2;
        const int count = c.windows + m - 1;
        // Slow waves between 20 and 100 with noise of every bit.
        std::vector<double> values(static_cast<size_t>(count));
        std::uint64_t state = 0x243F6A8885A308D3ULL + static_cast<std::uint64_t>(c.windows);
        for (int i = 0; i < count; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double noise = static_cast<double>(state >> 11) / 9007199254740992.0;
            values[static_cast<size_t>(i)] = 60.0 + 40.0 * std::sin(i / 97.0) + 3.0 * noise;
        }
        const int levelAt = count * 2 / 3;
        values[static_cast<size_t>(levelAt)] = kLevel + 1.0;
        // The lanes' own sums, stretch by stretch.
        std::vector<double> slopes(static_cast<size_t>(c.windows));
        for (int first = 0; first < c.windows; first += kStretch) {
            const int n = std::min(kStretch, c.windows - first);
            const int lane = n / 4;
            const int laid = lane >= m ? 4 * lane : 0;
            for (int q = 0; q < 4 && laid > 0; ++q) {
                ASSERT_TRUE(SlidingEvenSlopes(values.data() + first + q * lane, lane, m, kStep,
                                              slopes.data() + first + q * lane));
            }
            if (laid < n) {
                ASSERT_TRUE(SlidingEvenSlopes(values.data() + first + laid, n - laid, m, kStep,
                                              slopes.data() + first + laid));
            }
        }
        int rise = 0;
        int fall = 0;
        double afterLevel = -std::numeric_limits<double>::infinity();
        for (int p = 0; p < c.windows; ++p) {
            const double slope = slopes[static_cast<size_t>(p)];
            rise = slope > slopes[static_cast<size_t>(rise)] ? p : rise;
            fall = slope < slopes[static_cast<size_t>(fall)] ? p : fall;
            if (p + half >= levelAt)
                afterLevel = std::max(afterLevel, slope);
        }
        const auto timeOf = [half](int p) { return 1000LL * (p + half); };
        for (const bool fits : {false, true}) {
            SCOPED_TRACE(fits ? "with the fits" : "the steepest only");
            SlopeEvenSpacingRun run(values, c.periodMs, false);
            run.parameters->SetReferenceTemperature(kLevel);
            unsigned items = CSlopeAnalysisResults::itemSteepestRise | CSlopeAnalysisResults::itemSteepestFall |
                             CSlopeAnalysisResults::itemSteepestRiseAfterLevel;
            if (fits)
                items |= CSlopeAnalysisResults::itemOverallSlope | CSlopeAnalysisResults::itemSlopeToPeak;
            run.analysis.SetFlags(items);
            ASSERT_EQ(run.analysis.Calculate(), 1);
            const CSlopeResult* e = run.Entry();
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->GetSteepestRise(), slopes[static_cast<size_t>(rise)]);
            EXPECT_EQ(e->GetSteepestRiseTime().GetMilliseconds(), timeOf(rise));
            EXPECT_EQ(e->GetSteepestFall(), slopes[static_cast<size_t>(fall)]);
            EXPECT_EQ(e->GetSteepestFallTime().GetMilliseconds(), timeOf(fall));
            EXPECT_EQ(e->GetSteepestRiseAfterLevel(), afterLevel);
        }
    }
}

} // namespace

}  // namespace slope_even_spacing_test
