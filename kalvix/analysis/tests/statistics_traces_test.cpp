// The lowest, midrange and highest value of a run's probes at each time step.
#include "kalvix/analysis/statistics_traces.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace statistics_traces_test {

namespace {

constexpr double NR = kSampleNoReading;

struct SProbeSpec
{
    std::vector<double> values;
    long long interval = 1000;
    long long firstSampleTime = 0;   // on the probe's own clock
    long long startTime = 0;
    int measurementType = 0;
    int enabled = 1;
};

CProbeResult* MakeProbe(int number, const SProbeSpec& spec)
{
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(spec.measurementType);
    probe->SetData(spec.values.data(), static_cast<int>(spec.values.size()), CMilliseconds(spec.interval), 0);
    probe->SetSegment(0, CSampleInterval(CMilliseconds(spec.interval), 0u, CMilliseconds(spec.firstSampleTime)));
    probe->SetStartTime(CMilliseconds(spec.startTime));
    probe->SetEnabled(spec.enabled);
    return probe;
}

std::unique_ptr<CVekfile> MakeRun(const std::vector<SProbeSpec>& specs)
{
    auto run = std::make_unique<CVekfile>(0);
    int number = 1;
    for (const SProbeSpec& spec : specs)
        run->AddProbeResult(MakeProbe(number++, spec));
    return run;
}

std::vector<double> Values(const CProbeResult& trace)
{
    std::vector<double> out;
    for (int i = 0; i < trace.GetSampleCount(); ++i)
        out.push_back(trace.GetValue(static_cast<unsigned>(i)));
    return out;
}

// Values compared within rounding of the interpolation; not set exactly.
void ExpectValues(const CProbeResult& trace, const std::vector<double>& expected)
{
    const std::vector<double> actual = Values(trace);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        if (expected[i] == kUnsetValue) {
            EXPECT_EQ(actual[i], kUnsetValue);
        } else {
            EXPECT_NEAR(actual[i], expected[i], 1e-9);
        }
    }
}

std::vector<long long> Times(const CProbeResult& trace)
{
    std::vector<long long> out;
    for (int i = 0; i < trace.GetSampleCount(); ++i) {
        CMilliseconds t;
        trace.GetSampleTime(i, t);
        out.push_back(t.GetMilliseconds());
    }
    return out;
}

CZoom Window(long long start, long long end)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), 0.0, 100.0);
}

// Three probes on a one-second grid. At 2 s no probe holds a reading; the
// second probe misses its reading at 4 s between two valid ones, and the
// third only covers 3 s and 4 s.
std::unique_ptr<CVekfile> GappedRun()
{
    return MakeRun({
        {.values = {10, 20, NR, 40, 50, 60}},
        {.values = {30, 0, NR, 20, NR, 70}},
        {.values = {45, 55}, .firstSampleTime = 3000},
    });
}

}  // namespace

TEST(StatisticsTraces, LowestMidrangeAndHighestOnTheCommonGrid)
{
    auto run = GappedRun();

    // Keeping gaps: every step of the grid, the empty one not set in all three.
    auto kept = GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 0, nullptr, true);
    ASSERT_EQ(kept.size(), 3u);
    // A missing reading is never bridged: at 4 s the second probe gives
    // nothing (interpolating over it would make the lowest 45).
    ExpectValues(*kept[statisticsMinimum], {10, 0, kUnsetValue, 20, 50, 60});
    ExpectValues(*kept[statisticsMidrange], {20, 10, kUnsetValue, 32.5, 52.5, 65});
    ExpectValues(*kept[statisticsMaximum], {30, 20, kUnsetValue, 45, 55, 70});
    for (const auto& trace : kept) {
        EXPECT_EQ(trace->GetSampleIntervalCount(), 1);
        EXPECT_EQ(trace->GetSegmentInterval(0), CMilliseconds(1000));
        EXPECT_EQ(Times(*trace), (std::vector<long long>{0, 1000, 2000, 3000, 4000, 5000}));
        EXPECT_TRUE(trace->IsCalculated());
    }

    // Dropping gaps: the empty step is left out and the traces keep their
    // times in two segments.
    auto dropped = GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 0, nullptr, false);
    ASSERT_EQ(dropped.size(), 3u);
    ExpectValues(*dropped[statisticsMinimum], {10, 0, 20, 50, 60});
    ExpectValues(*dropped[statisticsMaximum], {30, 20, 45, 55, 70});
    for (const auto& trace : dropped) {
        EXPECT_EQ(trace->GetSampleIntervalCount(), 2);
        EXPECT_EQ(Times(*trace), (std::vector<long long>{0, 1000, 3000, 4000, 5000}));
    }
}

TEST(StatisticsTraces, ProbesOfDifferentIntervalsAndStartsMeetOnTheRunAxis)
{
    // Two seconds and three seconds: the common grid is one second. The
    // second probe was started 60 s later on the logger's clock; its start
    // time moves it onto the run's axis. Between samples the values are
    // interpolated.
    auto run = MakeRun({
        {.values = {0, 20, 40, 60}, .interval = 2000},
        {.values = {90, 60, 30}, .interval = 3000, .firstSampleTime = 60000, .startTime = 60000},
    });
    auto traces = GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 0, nullptr, true);
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(Times(*traces[statisticsMinimum]), (std::vector<long long>{0, 1000, 2000, 3000, 4000, 5000, 6000}));
    ExpectValues(*traces[statisticsMinimum], {0, 10, 20, 30, 40, 40, 30});
    ExpectValues(*traces[statisticsMaximum], {90, 80, 70, 60, 50, 50, 60});

    // With probe alignment on, the alignment offset moves a probe further.
    auto aligned = MakeRun({
        {.values = {0, 10, 20, 30}},
        {.values = {100, 100, 100, 100}, .firstSampleTime = 2000},
    });
    aligned->m_aProbeResults[1]->SetAlignmentOffset(CMilliseconds(2000));
    auto* file = new CProcessFile;
    auto* product = new CProduct;
    product->SetProbeAlignmentMode(1);
    file->SetProduct(product);
    aligned->SetProcessFile(file);
    aligned->SetProcessFileOwned(true);
    auto shifted = GetStatisticsTraces(aligned.get(), nullptr, kStatisticsAllTypes, 0, nullptr, true);
    ASSERT_EQ(shifted.size(), 3u);
    ExpectValues(*shifted[statisticsMaximum], {100, 100, 100, 100});
    ExpectValues(*shifted[statisticsMinimum], {0, 10, 20, 30});
}

TEST(StatisticsTraces, ResampledToPointsOverAZoom)
{
    auto run = MakeRun({
        {.values = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {.values = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
    });

    // Five points over 1.5 s .. 5.5 s: a step of 1 s, between the samples.
    const CZoom inside = Window(1500, 5500);
    auto traces = GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 5, &inside, true);
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[statisticsMaximum]->GetSegmentInterval(0), CMilliseconds(1000));
    EXPECT_EQ(Times(*traces[statisticsMaximum]), (std::vector<long long>{1500, 2500, 3500, 4500, 5500}));
    ExpectValues(*traces[statisticsMaximum], {15, 25, 35, 45, 55});
    ExpectValues(*traces[statisticsMinimum], {5, 5, 5, 5, 5});

    // A zoom wider than the data: the points outside hold nothing.
    const CZoom wide = Window(-2000, 12000);
    auto wider = GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 8, &wide, true);
    ASSERT_EQ(wider.size(), 3u);
    ExpectValues(*wider[statisticsMaximum], {kUnsetValue, 5, 20, 40, 60, 80, 100, kUnsetValue});
    auto trimmed = GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 8, &wide, false);
    ASSERT_EQ(trimmed.size(), 3u);
    EXPECT_EQ(Times(*trimmed[statisticsMaximum]), (std::vector<long long>{0, 2000, 4000, 6000, 8000, 10000}));

    // A step in whole milliseconds: 10 s over 4 points is 3333 ms, the last
    // point short of the end.
    auto uneven = GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 4, nullptr, true);
    ASSERT_EQ(uneven.size(), 3u);
    EXPECT_EQ(Times(*uneven[statisticsMaximum]), (std::vector<long long>{0, 3333, 6666, 9999}));
    EXPECT_NEAR(uneven[statisticsMaximum]->GetValue(3), 99.99, 1e-9);

    // The common grid limited to a zoom starts on the grid, not at the zoom.
    const CZoom part = Window(2500, 4000);
    auto limited = GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 0, &part, true);
    ASSERT_EQ(limited.size(), 3u);
    EXPECT_EQ(Times(*limited[statisticsMaximum]), (std::vector<long long>{3000, 4000}));
}

TEST(StatisticsTraces, ProbesTakenByTypeMaskSelectionAndEnabledFlag)
{
    // Temperatures of 100 and 20, a humidity of 150.
    struct Case
    {
        const char* name;
        unsigned mask;
        std::vector<int> selection;   // empty: no selection
        int disabledIndex;
        double lowest;
        double highest;
    };
    const Case cases[] = {
        {"every type", kStatisticsAllTypes, {}, -1, 20, 150},
        {"temperatures", 1u << 0, {}, -1, 20, 100},
        {"humidity", 1u << 3, {}, -1, 150, 150},
        {"selected", kStatisticsAllTypes, {1, 0, 1}, -1, 20, 100},
        {"short selection", kStatisticsAllTypes, {0, 1}, -1, 150, 150},
        {"disabled", kStatisticsAllTypes, {}, 2, 100, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = MakeRun({
            {.values = {100, 100}},
            {.values = {150, 150}, .measurementType = 3},
            {.values = {20, 20}},
        });
        if (c.disabledIndex >= 0) {
            run->m_aProbeResults[static_cast<std::size_t>(c.disabledIndex)]->SetEnabled(0);
        }
        auto traces = GetStatisticsTraces(run.get(), c.selection.empty() ? nullptr : &c.selection, c.mask, 0,
                                          nullptr, true);
        ASSERT_EQ(traces.size(), 3u);
        ExpectValues(*traces[statisticsMinimum], {c.lowest, c.lowest});
        ExpectValues(*traces[statisticsMaximum], {c.highest, c.highest});
    }
}

TEST(StatisticsTraces, NoneWithoutProbesOrSteps)
{
    auto run = MakeRun({{.values = {10, 20, 30}}});
    const std::vector<int> nothingSelected = {0};
    const CZoom empty = CZoom::Empty();
    const CZoom reversed = Window(2000, 1000);
    const CZoom narrow = Window(0, 3);
    const CZoom outside = Window(10000, 20000);
    CVekfile noProbes(0);
    auto silent = MakeRun({{.values = {NR, NR, NR}}});

    struct Case
    {
        const char* name;
        const CVekfile* run;
        const std::vector<int>* selection;
        unsigned mask;
        int points;
        const CZoom* zoom;
        bool keepGaps;
    };
    const Case cases[] = {
        {"no run", nullptr, nullptr, kStatisticsAllTypes, 0, nullptr, true},
        {"no probes", &noProbes, nullptr, kStatisticsAllTypes, 0, nullptr, true},
        {"no type", run.get(), nullptr, 1u << 3, 0, nullptr, true},
        {"nothing selected", run.get(), &nothingSelected, kStatisticsAllTypes, 0, nullptr, true},
        {"one point", run.get(), nullptr, kStatisticsAllTypes, 1, nullptr, true},
        {"empty zoom", run.get(), nullptr, kStatisticsAllTypes, 5, &empty, true},
        {"reversed zoom", run.get(), nullptr, kStatisticsAllTypes, 5, &reversed, true},
        {"step below a millisecond", run.get(), nullptr, kStatisticsAllTypes, 10, &narrow, true},
        {"no value, gaps dropped", run.get(), nullptr, kStatisticsAllTypes, 3, &outside, false},
        {"no reading, gaps dropped", silent.get(), nullptr, kStatisticsAllTypes, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(GetStatisticsTraces(c.run, c.selection, c.mask, c.points, c.zoom, c.keepGaps).empty());
    }

    // Kept gaps still give the three traces, not set throughout.
    auto blank = GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 3, &outside, true);
    ASSERT_EQ(blank.size(), 3u);
    ExpectValues(*blank[statisticsMidrange], {kUnsetValue, kUnsetValue, kUnsetValue});
}

TEST(StatisticsTraces, TimeBaseTooFineToHoldGivesNone)
{
    // A damaged time base: a 1 ms interval and a second segment 100 days
    // later. The common grid would need billions of steps.
    auto run = MakeRun({{.values = {10, 20}, .interval = 1}});
    CProbeResult* probe = run->m_aProbeResults[0];
    probe->AddSampleInterval(CSampleInterval(CMilliseconds(1), 1u, CMilliseconds(8640000000LL)));
    EXPECT_TRUE(GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 0, nullptr, true).empty());
    // A point count keeps it small.
    EXPECT_EQ(GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, 3, nullptr, true).size(), 3u);
}

}  // namespace statistics_traces_test
