// The area under a probe's trace over a base level, worked by hand on small
// traces of one reading a second: the base level from the lowest value or
// from the parameters, rejected samples, time limits, the segments of a
// trace, the user-zoom column, a growing run that extends its entries and
// starts over on a lower value, failures and the alarms raised on the run.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace area_under_curve_results_test {

namespace {

using Results = CAreaUnderCurveAnalysisResults;
using results_run::Trace;

constexpr double kTolerance = 1e-9;

CZoom Window(long long start, long long end, double low = -1000.0, double high = 1000.0)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), low, high);
}

// A run with the analysis attached and parameters of its own (no active
// alarm rules, base level from the lowest value, no time limits).
struct AreaRun {
    results_run::TestRun run;
    CAreaUnderCurveAnalysis analysis;
    CAreaUnderCurveAnalysisParameters* parameters = new CAreaUnderCurveAnalysisParameters;

    explicit AreaRun(const std::vector<std::vector<double>>& traces)
    {
        for (size_t i = 0; i < traces.size(); ++i)
            run.Add(Trace(static_cast<int>(i + 1), traces[i]));
        analysis.SetVekfile(run.get());
        analysis.SetParameters(parameters);
    }

    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }
    const CAreaUnderCurveResult* entry(int row, int column = 0) { return results()->GetEntry(row, column); }
    double area(int row, int column = 0) { return entry(row, column)->GetArea(); }

    // The base level (fixed or the lowest value) and the time limits.
    void Accept(int fixedBase, double base, int timeLimited, long long start, long long end)
    {
        parameters->UseBaseTemperature = fixedBase;
        parameters->BaseTemperature = base;
        parameters->UseTimeLimits = timeLimited;
        parameters->SetStartTime(CMilliseconds(start));
        parameters->SetEndTime(CMilliseconds(end));
    }

    void AddRule(int id, double limit)
    {
        auto* rule = new CAlarmParametersDouble(id, limit, 1);
        rule->GetProbes()->AddProbe(-1);
        parameters->AddAlarmParameters(rule);
    }
};

TEST(AreaUnderCurveResults, TrapezoidAboveTheLowestValueOfAllProbes)
{
    AreaRun f({{10, 20, 30}, {15, 15, 15}});
    ASSERT_EQ(f.analysis.Calculate(), 1);
    ASSERT_EQ(f.results()->GetRowCount(), 2);
    ASSERT_EQ(f.results()->GetColumnCount(), 2);
    EXPECT_DOUBLE_EQ(f.results()->GetRunMinimum(), 10.0);
    // Heights 0, 10, 20: 1000 * 5 + 1000 * 15.
    EXPECT_NEAR(f.area(0), 20000.0, kTolerance);
    // Heights 5, 5, 5 over two seconds.
    EXPECT_NEAR(f.area(1), 10000.0, kTolerance);
    EXPECT_EQ(f.entry(0)->IsValid(), 1);
    EXPECT_NEAR(f.results()->GetResultValue(0, 0x40, 0), 20000.0, kTolerance);
    // No user zoom: the second column stays empty.
    EXPECT_EQ(f.results()->IsUserZoomColumnFilled(), 0);
    EXPECT_EQ(f.entry(0, 1)->IsValid(), 0);
    EXPECT_EQ(f.entry(0, 1)->GetArea(), 0.0);
    EXPECT_EQ(f.results()->GetPassFailStatus(), 2);
}

TEST(AreaUnderCurveResults, BaseLevelAndTimeLimits)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        int fixedBase;
        double base;
        int timeLimited;
        long long start;
        long long end;
        double expected;
    };
    const Case cases[] = {
        {"constant trace at the lowest value", {5, 5, 5}, 0, 0.0, 0, 0, 0, 0.0},
        {"two samples above a fixed base", {10, 20}, 1, 0.0, 0, 0, 0, 15000.0},
        // Heights 5, -5, 15 over the base: the trace crosses it at 0.5 s and
        // at 1.25 s, so 1000 * 5 * 0.5 / 2 + 1000 * 15 * 0.75 / 2.
        {"the intervals crossing the base count their part above it", {20, 10, 30}, 1, 15.0, 0, 0, 0, 6875.0},
        {"a trace that never exceeds the base has area 0", {10, 12, 14}, 1, 15.0, 0, 0, 0, 0.0},
        {"time limits cover both ends", {10, 20, 30, 40}, 1, 0.0, 1, 1000, 2000, 25000.0},
        {"an empty time limit accepts nothing", {10, 20, 30, 40}, 1, 0.0, 1, 1000, 1000, 0.0},
        {"an inverted time limit accepts nothing", {10, 20, 30, 40}, 1, 0.0, 1, 2000, 1000, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaRun f({c.values});
        f.Accept(c.fixedBase, c.base, c.timeLimited, c.start, c.end);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        EXPECT_NEAR(f.area(0), c.expected, kTolerance);
        EXPECT_EQ(f.entry(0)->IsValid(), 1);
    }
}

// A cure run's probes against a fixed level of 180 °C, a reading every
// second: each interval counts the part of the trace above the level, the
// crossings found by straight lines between the readings, and the level the
// areas were measured above goes with them.
TEST(AreaUnderCurveResults, AboveALevelTheCrossingsAreInterpolated)
{
    // Probe 1 rises through 180 to 190 and falls back through it; probe 2
    // touches it exactly; probe 3 stays below it.
    AreaRun f({{170, 184, 190, 186, 172}, {175, 180, 175}, {150, 160, 170, 160}});
    f.parameters->UseBaseTemperature = 1;
    f.parameters->BaseTemperature = 180.0;
    ASSERT_EQ(f.analysis.Calculate(), 1);
    // Heights -10, 4, 10, 6, -8: the first interval crosses at 10/14 s and
    // leaves 4/14 s above with a triangle of 1000 * 4 * (4/14) / 2; then the
    // trapezoids 1000 * (4 + 10) / 2 and 1000 * (10 + 6) / 2; the last
    // crosses at 6/14 s with 1000 * 6 * (6/14) / 2.
    const double expected = 1000.0 * (4.0 * 4.0 / 28.0 + 7.0 + 8.0 + 6.0 * 6.0 / 28.0);
    EXPECT_NEAR(f.area(0), expected, 1e-6);
    // Touching the level adds nothing, and never reaching it is an area of 0.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(f.area(row), 0.0);
        EXPECT_TRUE(f.entry(row)->HasArea());
    }
    EXPECT_DOUBLE_EQ(f.results()->GetBaseLevel(Results::columnWhole), 180.0);
    EXPECT_TRUE(IsUnsetValue(f.results()->GetBaseLevel(Results::columnUserZoom)));

    // Without a fixed level the lowest reading of the probes is the base.
    f.parameters->UseBaseTemperature = 0;
    ASSERT_EQ(f.analysis.Calculate(), 1);
    EXPECT_DOUBLE_EQ(f.results()->GetBaseLevel(Results::columnWhole), 150.0);
}

namespace {

// n readings a second apart swinging slowly about middle, with a ripple.
std::vector<double> Wavy(int n, double middle, double swing)
{
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = middle + swing * std::sin(0.013 * i) + 0.3 * std::cos(1.7 * i);
    return values;
}

// The area as the definition has it, sample by sample: every reading inside
// the time limits, the trapezoid of two heights at or above the base, the
// part above it of an interval that crosses it, nothing below it.
double AreaByDefinition(const std::vector<double>& values, double base, bool timeLimited, long long start,
                        long long end)
{
    double area = 0.0;
    double previous = 0.0;
    bool hasPrevious = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const long long time = 1000LL * static_cast<long long>(i);
        const double v = values[i];
        if (IsUnsetSample(v) || (timeLimited && !(end > start && time >= start && time <= end)))
            continue;
        const double height = v - base;
        if (hasPrevious) {
            if (previous >= 0.0 && height >= 0.0)
                area += 1000.0 * (previous + height) / 2.0;
            else if (!(previous < 0.0 && height < 0.0)) {
                const double above = previous > height ? previous : height;
                area += 1000.0 * above * above / (2.0 * std::fabs(previous - height));
            }
        }
        previous = height;
        hasPrevious = true;
    }
    return area;
}

}  // namespace

// Long traces, whose readings are added block by block where every one
// counts and lies at or above the base, agree with the definition to 1e-12
// (the sums are taken in another order): also where the trace dips below a
// fixed base at a block's edge or inside one, where a block starts after a
// sample below the base, where samples without a reading or a NaN fall
// inside a block and where the time limits cut blocks.
TEST(AreaUnderCurveResults, LongTracesAgreeWithTheDefinition)
{
    std::vector<double> dips = Wavy(3000, 100.0, 20.0);
    for (const int at : {255, 256, 511, 1024, 1300})
        dips[static_cast<std::size_t>(at)] = 40.0;
    std::vector<double> gaps = Wavy(3000, 100.0, 20.0);
    for (const int at : {0, 300, 301, 777, 2047})
        gaps[static_cast<std::size_t>(at)] = at % 2 == 0 ? kUnsetValue : kUnsetNoReading + 1.0;
    std::vector<double> nan = Wavy(3000, 100.0, 20.0);
    nan[900] = std::numeric_limits<double>::quiet_NaN();
    // Infinities on every side of a block's border: a block holding one is
    // taken sample by sample (+inf is no reading, -inf lies below the base).
    std::vector<double> infinite = Wavy(3000, 100.0, 20.0);
    for (const int at : {0, 255, 256, 767, 1024})
        infinite[static_cast<std::size_t>(at)] = std::numeric_limits<double>::infinity();
    for (const int at : {257, 1535, 2999})
        infinite[static_cast<std::size_t>(at)] = -std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> values;
        int fixedBase;
        double base;
        int timeLimited;
        long long start;
        long long end;
    };
    const Case cases[] = {
        {"above the lowest value", Wavy(3000 + 77, 100.0, 20.0), 0, 0.0, 0, 0, 0},
        {"about a fixed base", Wavy(3000, 100.0, 20.0), 1, 100.0, 0, 0, 0},
        {"single dips below a fixed base", dips, 1, 50.0, 0, 0, 0},
        {"samples without a reading", gaps, 1, 50.0, 0, 0, 0},
        {"a NaN", nan, 1, 50.0, 0, 0, 0},
        {"infinities", infinite, 1, 50.0, 0, 0, 0},
        {"time limits inside blocks", Wavy(3000, 100.0, 20.0), 1, 50.0, 1, 300500, 2100000},
        {"time limits on blocks' edges", Wavy(3000, 100.0, 20.0), 1, 50.0, 1, 256000, 2303000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaRun f({c.values});
        const CZoom whole = Window(0, 1000LL * static_cast<long long>(c.values.size()));
        f.run->SetFullZoom(whole);
        f.run->SetUserZoom(whole);
        f.Accept(c.fixedBase, c.base, c.timeLimited, c.start, c.end);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        double base = c.base;
        if (!c.fixedBase) {
            base = c.values.front();
            for (const double v : c.values)
                base = v < base ? v : base;
        }
        const double want = AreaByDefinition(c.values, base, c.timeLimited != 0, c.start, c.end);
        const double got = f.area(0);
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got));
            continue;
        }
        EXPECT_GT(want, 0.0);
        EXPECT_LE(std::fabs(got - want), 1e-12 * want) << got << " against " << want;
    }
}

// A run calculated again after its readings changed gives, bit for bit,
// what a first calculation of the changed readings gives: the base level
// follows the new lowest value wherever it went (lower, higher, into a
// disabled probe, to a zero of either sign), for the base from the lowest
// value and for a fixed one.
TEST(AreaUnderCurveResults, CalculatedAgainAfterAnEditAsFromTheStart)
{
    struct Edit
    {
        const char* name;
        int probe;
        int index;
        double value;
        bool disable;
    };
    const Edit edits[] = {
        {"nothing changed", 0, 0, 0.0, false},
        {"a lower value in the last probe", 2, 700, 3.5, false},
        {"the lowest value raised", 2, 700, 90.0, false},
        {"a lower value in a disabled probe", 1, 10, -7.25, true},
        {"a zero below everything", 0, 1500, 0.0, false},
        {"a negative zero below everything", 0, 1500, -0.0, false},
        {"a NaN", 1, 300, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const int fixedBase : {0, 1}) {
        std::vector<std::vector<double>> traces = {Wavy(2000, 100.0, 20.0), Wavy(1999, 80.0, 20.0),
                                                   Wavy(2001, 120.0, 20.0)};
        AreaRun again(traces);
        again.Accept(fixedBase, 90.0, 0, 0, 0);
        ASSERT_EQ(again.analysis.Calculate(), 1);
        bool disabled = false;
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + (fixedBase ? ", fixed base" : ""));
            if (edit.index > 0) {
                traces[static_cast<std::size_t>(edit.probe)][static_cast<std::size_t>(edit.index)] = edit.value;
                again.run->GetProbeResult(edit.probe)->SetValueAt(edit.index, edit.value);
            }
            disabled = disabled || edit.disable;
            if (edit.disable)
                again.run->GetProbeResult(edit.probe)->SetEnabled(0);
            ASSERT_EQ(again.analysis.Calculate(), 1);

            AreaRun fresh(traces);
            fresh.Accept(fixedBase, 90.0, 0, 0, 0);
            if (disabled)
                fresh.run->GetProbeResult(1)->SetEnabled(0);
            ASSERT_EQ(fresh.analysis.Calculate(), 1);
            const double wantMinimum = fresh.results()->GetRunMinimum();
            const double gotMinimum = again.results()->GetRunMinimum();
            EXPECT_EQ(std::signbit(gotMinimum), std::signbit(wantMinimum));
            EXPECT_EQ(gotMinimum, wantMinimum);
            for (int row = 0; row < 3; ++row) {
                EXPECT_EQ(again.entry(row)->IsValid(), fresh.entry(row)->IsValid()) << "row " << row;
                const double got = again.area(row);
                const double want = fresh.area(row);
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << "row " << row << ": " << got << " against " << want;
            }
        }
    }
}

// The run's lowest value, the base, is the same whether the readings'
// range was kept by a pass before (as the maximum/minimum scan keeps it) or
// not: where the run's window holds every value, where it leaves the
// lowest reading out, for a zero of either sign, a NaN, markers of no
// reading and a trace of markers only, and over two segments.
TEST(AreaUnderCurveResults, LowestValueAsTheKeptRangeOfTheReadingsHasIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<std::vector<double>> traces;
        double minimum;
        long long windowEnd;   // the run's window, 0 for the whole run
        int secondSegmentFrom; // 0 for one segment
    };
    const Case cases[] = {
        {"a lowest reading", {{30, 12, 40}, {20, 25, 22}}, 12.0, 0, 0},
        {"the lowest reading beyond the run's window", {{30, 40, 50, 2}, {20, 25, 22, 21}}, 20.0, 2000, 0},
        {"a zero", {{30, 0.0, 40}, {20, 25, 22}}, 0.0, 0, 0},
        {"a negative zero", {{30, -0.0, 40}, {20, 25, 22}}, -0.0, 0, 0},
        {"a NaN and a marker", {{30, nan, 40}, {kUnsetNoReading, 25, 22}}, 22.0, 0, 0},
        {"a trace of markers only", {{kUnsetEventMark, kUnsetNoReading}, {kUnsetEventMark}}, kUnsetNoReading, 0, 0},
        {"two segments", {{30, 40, 11, 50}, {20, 25, 22, 21}}, 11.0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double minima[2] = {};
        double areas[2] = {};
        for (const bool kept : {false, true}) {
            AreaRun f(c.traces);
            if (c.windowEnd > 0)
                f.run->SetFullZoom(Window(0, c.windowEnd));
            if (c.secondSegmentFrom > 0)
                f.run->GetProbeResult(0)->AddSampleInterval(CSampleInterval(
                    CMilliseconds(1000), static_cast<unsigned>(c.secondSegmentFrom),
                    CMilliseconds(1000LL * c.secondSegmentFrom)));
            if (kept) {
                for (int p = 0; p < static_cast<int>(c.traces.size()); ++p) {
                    double lowest = 0.0;
                    double highest = 0.0;
                    f.run->GetProbeResult(p)->GetMeasurements()->GetReadingsRange(lowest, highest);
                }
            }
            ASSERT_EQ(f.analysis.Calculate(), 1);
            minima[kept] = f.results()->GetRunMinimum();
            areas[kept] = f.area(0);
        }
        EXPECT_EQ(minima[0], c.minimum);
        EXPECT_EQ(std::signbit(minima[0]), std::signbit(c.minimum));
        EXPECT_EQ(std::memcmp(&minima[0], &minima[1], sizeof minima[0]), 0) << minima[0] << " against " << minima[1];
        EXPECT_EQ(std::memcmp(&areas[0], &areas[1], sizeof areas[0]), 0) << areas[0] << " against " << areas[1];
    }
}

TEST(AreaUnderCurveResults, GapMarkersAreNotIntegrated)
{
    AreaRun f({{10, 20, kUnsetValue, 20}});
    f.parameters->UseBaseTemperature = 1;
    f.parameters->BaseTemperature = 0.0;
    ASSERT_EQ(f.analysis.Calculate(), 1);
    // 10-20 over one interval, then 20-20 over one interval.
    EXPECT_NEAR(f.area(0), 35000.0, kTolerance);
}

TEST(AreaUnderCurveResults, TrapezoidIsNotBridgedBetweenSegments)
{
    AreaRun f({{10, 20, 30, 40}});
    CProbeResult* trace = f.run->GetProbeResult(0);
    trace->AddSampleInterval(CSampleInterval(CMilliseconds(1000), 2, CMilliseconds(5000)));
    ASSERT_EQ(trace->GetSampleIntervalCount(), 2);
    f.parameters->UseBaseTemperature = 1;
    f.parameters->BaseTemperature = 0.0;
    ASSERT_EQ(f.analysis.Calculate(), 1);
    // 15000 + 35000; a bridge from 20 to 30 would add 25000.
    EXPECT_NEAR(f.area(0), 50000.0, kTolerance);
}

// Where a segment takes up at the time the one before ended (the sampling
// interval changed, or an imported file missed a reading, which leaves the
// reading before it standing until the next) the trapezoid goes on, over
// the time between the two readings; in the zoom's column too.
TEST(AreaUnderCurveResults, TrapezoidGoesOnWhereTheNextSegmentTakesUp)
{
    struct Segment {
        long long interval;
        unsigned first;
        long long start;
    };
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        double expected;
        double zoomed;   // above the run's lowest reading, 10
    };
    const Case cases[] = {
        // Readings at 0, 1, 2 and 4 s: 15000 + 25000 + 2 s x (30 + 40) / 2;
        // 10 lower, 5000 + 15000 + 2 s x (20 + 30) / 2.
        {"the interval grows", {{1000, 0, 0}, {2000, 2, 2000}}, 110000.0, 70000.0},
        // Readings at 0, 1, 3 and 4 s, none at 2 s: 15000 + 2 s x (20 + 30) / 2 + 35000.
        {"a reading missed", {{1000, 0, 0}, {2000, 1, 1000}, {1000, 2, 3000}}, 100000.0, 60000.0},
        // Readings at 0, 1, 5 and 6 s: the gap between 1 s and 5 s is not bridged.
        {"a gap", {{1000, 0, 0}, {1000, 2, 5000}}, 50000.0, 30000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaRun f({{10, 20, 30, 40}});
        CProbeResult* trace = f.run->GetProbeResult(0);
        trace->ClearSampleIntervals();
        for (const Segment& s : c.segments)
            trace->AddSampleInterval(CSampleInterval(CMilliseconds(s.interval), s.first, CMilliseconds(s.start)));
        f.parameters->UseBaseTemperature = 1;
        f.parameters->BaseTemperature = 0.0;
        f.run->SetUserZoom(Window(0, 10000, -1000.0, 999.0));
        f.run->SetZoomMode(3);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        EXPECT_NEAR(f.area(0, 0), c.expected, kTolerance);
        ASSERT_EQ(f.results()->IsUserZoomColumnFilled(), 1);
        EXPECT_NEAR(f.area(0, 1), c.zoomed, kTolerance);
    }
}

TEST(AreaUnderCurveResults, UserZoomColumnTakesTheZoomsSpanAndValueBand)
{
    struct Case {
        const char* name;
        CZoom zoom;
        double expected;
    };
    const Case cases[] = {
        // Base level 10 (the lowest value): heights 10 and 20 at 1 s and 2 s.
        {"time span", Window(1000, 2000), 15000.0},
        // Base level 15 (the band's floor): 20, 30, 40 give 5, 15, 25.
        {"value band raises the base level", Window(0, 3000, 15.0, 1000.0), 30000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaRun f({{10, 20, 30, 40}});
        f.run->SetUserZoom(c.zoom);
        f.run->SetZoomMode(3);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        EXPECT_EQ(f.results()->IsUserZoomColumnFilled(), 1);
        EXPECT_NEAR(f.area(0, 0), 45000.0, kTolerance);
        EXPECT_NEAR(f.area(0, 1), c.expected, kTolerance);
        EXPECT_EQ(f.entry(0, 1)->IsValid(), 1);
    }
}

TEST(AreaUnderCurveResults, GrowingRunExtendsEntriesAndStartsOverOnALowerValue)
{
    AreaRun f({{10, 20, 30}});
    f.run->SetSeparateLoggerTabs(1, false);
    Results* results = f.results();
    const CZoom first = Window(0, 2000);
    // The first window sets the base level, so everything is calculated.
    ASSERT_EQ(results->CalculateZoom(f.run.get(), &first, -1, 0, nullptr, 0), 0)
        << "no parameters in the recipe";
    ASSERT_EQ(results->CalculateZoom(f.run.get(), &first, -1, 0, f.parameters, 0), 1);
    EXPECT_NEAR(f.area(0), 20000.0, kTolerance);
    EXPECT_DOUBLE_EQ(f.entry(0)->GetLastValue(), 20.0);

    // Two more readings: the stored area continues from the last height.
    const std::vector<double> grown = {10, 20, 30, 40, 50};
    f.run->GetProbeResult(0)->SetData(grown.data(), 5, CMilliseconds(1000), 0);
    const CZoom added = Window(3000, 4000);
    ASSERT_EQ(results->CalculateZoom(f.run.get(), &added, -1, 0, f.parameters, 0), 1);
    EXPECT_NEAR(f.area(0), 80000.0, kTolerance);
    EXPECT_DOUBLE_EQ(f.entry(0)->GetLastValue(), 40.0);
    EXPECT_DOUBLE_EQ(results->GetRunMinimum(), 10.0);

    // A window with nothing in it adds nothing and keeps the last height
    // for the next one.
    const CZoom empty = Window(20000, 30000);
    ASSERT_EQ(results->CalculateZoom(f.run.get(), &empty, -1, 0, f.parameters, 0), 1);
    EXPECT_NEAR(f.area(0), 80000.0, kTolerance);
    EXPECT_DOUBLE_EQ(f.entry(0)->GetLastValue(), 40.0);

    // A reading below the base level: all of the run again above 0.
    const std::vector<double> lower = {10, 20, 30, 40, 50, 0};
    f.run->GetProbeResult(0)->SetData(lower.data(), 6, CMilliseconds(1000), 0);
    const CZoom last = Window(5000, 5000);
    ASSERT_EQ(results->CalculateZoom(f.run.get(), &last, -1, 0, f.parameters, 0), 1);
    EXPECT_DOUBLE_EQ(results->GetRunMinimum(), 0.0);
    EXPECT_NEAR(f.area(0), 15000.0 + 25000.0 + 35000.0 + 45000.0 + 25000.0, kTolerance);
}

TEST(AreaUnderCurveResults, FailuresAndDisabledProbes)
{
    AreaRun f({{10, 20}, {10, 20}});
    Results* results = f.results();
    EXPECT_EQ(results->Calculate(nullptr, 0, f.parameters, 0), 0);
    // Without parameters of its own the recipe has none.
    EXPECT_EQ(results->Calculate(f.run.get(), 0, nullptr, 0), 0);
    // A probe index that is not there selects nothing.
    EXPECT_EQ(results->CalculateZoom(f.run.get(), nullptr, 5, 0, f.parameters, 0), 0);

    f.run->GetProbeResult(1)->SetEnabled(0);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    EXPECT_EQ(f.entry(1)->IsValid(), 0);
    EXPECT_EQ(f.entry(1)->GetArea(), 0.0);
    EXPECT_EQ(f.entry(0)->IsValid(), 1);
    EXPECT_EQ(results->GetEntry(2, 0), nullptr);

    // Entries are only handed out with an owning analysis.
    Results orphan(nullptr);
    ASSERT_EQ(orphan.Calculate(f.run.get(), 0, f.parameters, 0), 1);
    EXPECT_EQ(orphan.GetEntry(0, 0), nullptr);
    EXPECT_NE(orphan.GetResult(0), nullptr);
}

TEST(AreaUnderCurveResults, AlarmsOnTheArea)
{
    struct Case {
        const char* name;
        int id;
        double limit;
        int fires;
        int message;
        int above;
    };
    // The area is 15000.
    const Case cases[] = {
        {"area above the low limit", 1, 10000.0, 1, 34101, 1},
        {"area not above the low limit", 1, 20000.0, 0, 0, 0},
        {"area below the high limit", 2, 20000.0, 1, 34100, 0},
        {"area not below the high limit", 2, 10000.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaRun f({{10, 20}});
        f.parameters->UseBaseTemperature = 1;
        f.parameters->BaseTemperature = 0.0;
        f.AddRule(c.id, c.limit);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        ASSERT_EQ(f.run->GetAlarmCount(), c.fires);
        EXPECT_EQ(f.entry(0)->GetAlarmFlags(), c.fires ? static_cast<unsigned>(c.id) : 0u);
        EXPECT_EQ(f.results()->GetPassFailStatus(), c.fires ? 0 : 2);
        if (c.fires) {
            const CAlarm* alarm = f.run->GetAlarm(0);
            EXPECT_EQ(alarm->GetTextCode(), c.message);
            EXPECT_EQ(alarm->GetAbove(), c.above);
            EXPECT_EQ(alarm->GetAnalysisType(), 12);
            EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
            EXPECT_EQ(alarm->GetValueFormat(), CAlarm::formatRate);
            EXPECT_EQ(alarm->m_nProbe, 0);
            EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), 15000.0);
            EXPECT_DOUBLE_EQ(alarm->GetLimit(), c.limit);
        }
    }
}

TEST(AreaUnderCurveResults, NoAlarmsFromADisabledAnalysisOrADifferenceProbe)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        AreaRun f({{10, 20}});
        f.AddRule(1, 0.0);
        if (variant == 0)
            f.analysis.SetEnabled(0);
        else
            f.run->GetProbeResult(0)->SetProbeType(7);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        EXPECT_EQ(f.run->GetAlarmCount(), 0);
        EXPECT_EQ(f.results()->GetPassFailStatus(), 2);
    }
}

} // namespace

}  // namespace area_under_curve_results_test
