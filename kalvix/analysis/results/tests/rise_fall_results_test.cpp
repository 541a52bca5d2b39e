// Rise/fall results: how long a trace takes to rise through a range and to
// fall back through it, at what rate, the steepest slopes inside the rise and
// the fall, and the alarms raised against the limits.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace rise_fall_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

constexpr long long kUnset = std::numeric_limits<long long>::max();
constexpr unsigned kRiseAndFall = 0xF;
// The search takes the first reading alone, then blocks of this many
// readings, in parts of sixteen.
constexpr int kSearchBlock = 512;
// The interval of the long traces, ms: tens of blocks within the run's
// window of 1000 s.
constexpr long long kLongTraceInterval = 50;
using Results = CRiseFallAnalysisResults;

// Below 50, through 50..100 to above it and back down: the rise runs from
// 60 at 3 s to 110 at 5 s, the fall from 90 at 7 s to 20 at 9 s.
const std::vector<double> kUpAndDown = {0, 10, 30, 60, 90, 110, 120, 90, 60, 20, 0};

CRiseFallRange Range(double low, double high)
{
    CRiseFallRange range;
    range.SetLow(low);
    range.SetHigh(high);
    return range;
}

CZoom Window(long long start, long long end)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), -1000.0, 1000.0);
}

// A rise/fall analysis on the run with its own parameters: the given ranges
// and no alarm rules.
struct RiseFall
{
    TestRun run;
    CRiseFallAnalysis analysis;
    CRiseFallAnalysisParameters* parameters = new CRiseFallAnalysisParameters;

    explicit RiseFall(const std::vector<CRiseFallRange>& ranges = {Range(50, 100)}, unsigned flags = kRiseAndFall)
    {
        parameters->DeleteAlarmParameters();
        for (const CRiseFallRange& range : ranges)
            parameters->AddRange(range);
        analysis.SetParameters(parameters);
        analysis.SetFlags(flags);
    }

    int AddTrace(const std::vector<double>& values)
    {
        return run.Add(Trace(run->GetProbeCount(false, false, false, false) + 1, values));
    }
    // Attaches the analysis (a fresh results object) and calculates.
    int Calculate()
    {
        analysis.SetVekfile(run.get());
        return analysis.Calculate();
    }
    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }
    const CRiseFallResult* Entry(int row = 0, int range = 0) { return results()->GetResult(row, range); }

    template <class Rule>
    Rule* AddRule(int id, int range = -1)
    {
        auto* rule = new Rule;
        rule->SetAlarmId(id);
        rule->SetActive(1);
        rule->SetItemIndex(range);
        rule->GetProbes()->SelectAll();
        parameters->AddAlarmParameters(rule);
        return rule;
    }
    void AddRateRule(int id, double limit, int range = -1)
    {
        AddRule<CAlarmParametersDouble>(id, range)->SetValue(limit);
    }
    void AddTimeRule(int id, long long limit, int range = -1)
    {
        AddRule<CAlarmParametersTime>(id, range)->SetValue(CMilliseconds(limit));
    }
};

struct Span
{
    long long start;
    long long end;
    double rate;
};

void ExpectRise(const CRiseFallResult* entry, const Span& rise)
{
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsValid());
    EXPECT_EQ(entry->IsRiseFound(), 1);
    EXPECT_EQ(entry->GetRiseStartTime().GetMilliseconds(), rise.start);
    EXPECT_EQ(entry->GetRiseEndTime().GetMilliseconds(), rise.end);
    EXPECT_EQ(entry->GetRiseTime().GetMilliseconds(), rise.end - rise.start);
    EXPECT_NEAR(entry->GetRiseRate(), rise.rate, 1e-12);
}

void ExpectFall(const CRiseFallResult* entry, const Span& fall)
{
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsValid());
    EXPECT_EQ(entry->IsFallFound(), 1);
    EXPECT_EQ(entry->GetFallStartTime().GetMilliseconds(), fall.start);
    EXPECT_EQ(entry->GetFallEndTime().GetMilliseconds(), fall.end);
    EXPECT_EQ(entry->GetFallTime().GetMilliseconds(), fall.end - fall.start);
    EXPECT_NEAR(entry->GetFallRate(), fall.rate, 1e-12);
}

void ExpectNoRise(const CRiseFallResult* entry)
{
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->IsRiseFound(), 0);
    EXPECT_EQ(entry->GetRiseTime().GetMilliseconds(), kUnset);
    EXPECT_EQ(entry->GetRiseStartTime().GetMilliseconds(), kUnset);
    EXPECT_EQ(entry->GetRiseRate(), kUnsetValue);
}

void ExpectNoFall(const CRiseFallResult* entry)
{
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->IsFallFound(), 0);
    EXPECT_EQ(entry->GetFallTime().GetMilliseconds(), kUnset);
    EXPECT_EQ(entry->GetFallStartTime().GetMilliseconds(), kUnset);
    EXPECT_EQ(entry->GetFallRate(), kUnsetValue);
}

} // namespace

TEST(RiseFallResults, FullRiseAndFallThroughTheRange)
{
    RiseFall f;
    f.AddTrace(kUpAndDown);
    ASSERT_EQ(f.Calculate(), 1);
    Results* r = f.results();
    EXPECT_EQ(r->GetRowCount(), 1);
    EXPECT_EQ(r->GetRangeCount(), 1);
    EXPECT_EQ(r->HasResults(), 1);
    EXPECT_EQ(r->GetPassFailStatus(), 2);

    const CRiseFallResult* e = f.Entry();
    // Rates per millisecond: positive rising, negative falling.
    ExpectRise(e, {3000, 5000, 50.0 / 2000});
    ExpectFall(e, {7000, 9000, -70.0 / 2000});
    EXPECT_EQ(e->GetRisePlusFallTime().GetMilliseconds(), 4000);
    EXPECT_EQ(e->IsPartial(), 0);
    EXPECT_EQ(e->GetRiseSlope(), kUnsetValue);

    // The changes of state found on the way.
    const std::vector<CRiseFallSearch>& points = e->GetSearchPoints();
    const std::vector<int> states = {2, 1, 0, 1, 2};
    ASSERT_EQ(points.size(), states.size());
    for (size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(points[k].m_nState, states[k]) << k;
    }

    // The values by item: the slope bits first, then rates, then times.
    struct Item
    {
        unsigned item;
        int ok;
        double value;
    };
    const Item items[] = {
        {Results::itemRiseRate, 1, 0.025},  {Results::itemFallRate, 1, -0.035},
        {Results::itemRiseTime, 1, 2000.0}, {Results::itemFallTime, 1, 2000.0},
        {Results::itemRiseRate | Results::itemRiseTime, 1, 0.025},
        {Results::itemPeakAndValley, 0, kUnsetValue}, {Results::itemRiseSlope, 0, kUnsetValue},
        {Results::itemFallSlope | Results::itemRiseRate, 0, kUnsetValue}, {0x80, 0, kUnsetValue},
    };
    for (const Item& item : items) {
        double value = 0.0;
        EXPECT_EQ(e->GetValue(item.item, value), item.ok) << item.item;
        EXPECT_NEAR(value, item.value, 1e-12) << item.item;
        EXPECT_NEAR(r->GetResultValue(0, item.item, 0),
                    item.ok ? item.value : CAnalysisResults::kNoResultValue, 1e-12)
            << item.item;
    }
}

// How single samples at and around the limits are classified, and which
// rule then finds the rise and the fall.
// Readings wholly below the range, or wholly above it, never change their
// state: the entry holds the first sample's point alone and neither a rise
// nor a fall, with or without peaks and valleys, and the same after the
// values keep their range from an earlier calculation. A trace that then
// enters the range finds its rise again.
TEST(RiseFallResults, ReadingsThatNeverEnterTheRangeGiveTheFirstPointOnly)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        int state;
    };
    const Case cases[] = {
        {"below", {10, 30, 45, 20, 49.5, 5, 40, 0}, CRiseFallSearch::stateBelow},
        {"above", {120, 101, 180, 150, 100.5, 300, 110}, CRiseFallSearch::stateAbove},
        {"below, from minus infinity", {-std::numeric_limits<double>::infinity(), 30, 49}, CRiseFallSearch::stateBelow},
    };
    for (const Case& c : cases) {
        for (const unsigned flags : {kRiseAndFall, kRiseAndFall | Results::itemPeakAndValley}) {
            SCOPED_TRACE(std::string(c.name) + (flags == kRiseAndFall ? "" : " with peaks"));
            RiseFall f({Range(50, 100)}, flags);
            f.AddTrace(c.values);
            for (int round = 0; round < 2; ++round) {
                ASSERT_EQ(f.Calculate(), 1);
                const CRiseFallResult* e = f.Entry();
                ASSERT_NE(e, nullptr);
                EXPECT_TRUE(e->IsValid());
                EXPECT_EQ(e->IsRiseFound(), 0);
                EXPECT_EQ(e->IsFallFound(), 0);
                EXPECT_EQ(e->GetRiseTime().GetMilliseconds(), kUnset);
                EXPECT_EQ(e->GetFallRate(), kUnsetValue);
                ASSERT_EQ(e->GetSearchPoints().size(), 1u);
                EXPECT_EQ(e->GetSearchPoints()[0].m_nState, c.state);
                EXPECT_EQ(e->GetSearchPoints()[0].m_dValue, c.values[0]);
                EXPECT_EQ(e->GetSearchPoints()[0].m_time.GetMilliseconds(), 0);
            }
            f.run->GetProbeResult(0)->SetValueAt(2, 75.0);
            ASSERT_EQ(f.Calculate(), 1);
            EXPECT_GT(f.Entry()->GetSearchPoints().size(), 1u);
        }
    }
}

TEST(RiseFallResults, SamplesAtTheLimits)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        bool rise;
        Span riseSpan;
        bool fall;
        Span fallSpan;
        int partial;
    };
    const Case cases[] = {
        // Reaching the high limit from within counts as above.
        {"high limit from within", {0, 60, 100, 60, 0}, true, {1000, 2000, 0.04}, true, {3000, 4000, -0.06}, 0},
        // Coming down onto the high limit counts as within.
        {"high limit from above", {0, 60, 120, 100, 0}, true, {1000, 2000, 0.06}, true, {3000, 4000, -0.1}, 0},
        // Reaching the low limit from below counts as within.
        {"low limit from below", {0, 50, 120}, true, {1000, 2000, 0.07}, false, {}, 0},
        // Coming down onto the low limit counts as below.
        {"low limit from within", {120, 80, 50}, false, {}, true, {1000, 2000, -0.03}, 0},
        // A first sample at the low limit then above the range is a rise.
        {"first sample at low limit", {50, 80, 120}, true, {0, 2000, 0.035}, false, {}, 0},
        // A first sample at the low limit that never leaves the range rises to the peak.
        {"low limit then peak inside", {50, 70, 90, 80}, true, {0, 2000, 0.02}, false, {}, 1},
        // A first sample inside the range (not at its low limit) has no rise.
        {"starts inside", {60, 120}, false, {}, false, {}, 0},
        // Entering from below and peaking inside: partial rise to the peak and
        // partial fall from it.
        {"peak inside", {0, 40, 60, 80, 90, 80, 60, 40, 0}, true, {2000, 4000, 0.015}, true,
         {4000, 7000, -50.0 / 3000}, 1},
        // The peak is the entry sample itself: a rise without change is no
        // rise, the fall from it still counts.
        {"peak at entry", {0, 60, 40, 0}, false, {}, true, {1000, 2000, -0.02}, 1},
        // Entering twice before the peak: the rise starts at the last entry.
        {"entered twice before the peak", {0, 60, 40, 70, 90, 80}, true, {3000, 4000, 0.02}, false, {}, 1},
        // An entry after the peak is not the start of the rise; the first
        // drop below the range after the peak ends the fall.
        {"entered again after the peak", {0, 60, 90, 40, 70, 0}, true, {1000, 2000, 0.03}, true,
         {2000, 3000, -0.05}, 1},
        {"never reaches the range", {0, 10, 20, 10, 0}, false, {}, false, {}, 0},
        {"always above the range", {150, 160, 150}, false, {}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RiseFall f;
        f.AddTrace(c.values);
        ASSERT_EQ(f.Calculate(), 1);
        const CRiseFallResult* e = f.Entry();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsValid());
        if (c.rise) {
            ExpectRise(e, c.riseSpan);
        } else {
            ExpectNoRise(e);
            double value = 0.0;
            EXPECT_EQ(e->GetValue(Results::itemRiseTime, value), 0);
            EXPECT_EQ(value, kUnsetValue);
        }
        if (c.fall) {
            ExpectFall(e, c.fallSpan);
        } else {
            ExpectNoFall(e);
        }
        EXPECT_EQ(e->IsPartial(), c.partial);
        EXPECT_EQ(e->GetRisePlusFallTime().GetMilliseconds(),
                  c.rise && c.fall ? (c.riseSpan.end - c.riseSpan.start) + (c.fallSpan.end - c.fallSpan.start)
                                   : kUnset);
    }
}

TEST(RiseFallResults, MissingSamplesAreSkippedAndLaterTimesKept)
{
    // The gap at 2 s is no sample: the rise runs from 60 at 1 s to 110 at
    // 3 s, and the drop to 0 at 4 s leaves straight from above to below.
    RiseFall f;
    f.AddTrace({0, 60, kSampleNoValue, 110, 0});
    ASSERT_EQ(f.Calculate(), 1);
    const CRiseFallResult* e = f.Entry();
    ExpectRise(e, {1000, 3000, 0.025});
    ExpectNoFall(e);
    ASSERT_EQ(e->GetSearchPoints().size(), 4u);
    EXPECT_EQ(e->GetSearchPoints()[3].m_time.GetMilliseconds(), 4000);
    EXPECT_EQ(e->GetSearchPoints()[3].m_dValue, 0.0);
}

TEST(RiseFallResults, OneColumnPerRangeAndOneRowPerProbe)
{
    RiseFall f({Range(50, 100), Range(20, 60)});
    f.AddTrace(kUpAndDown);
    f.AddTrace({0, 40, 60, 80, 90, 80, 60, 40, 0});
    // A probe of another measurement type gets no row.
    f.run.Add(Trace(9, kUpAndDown, 1000, 3));
    ASSERT_EQ(f.Calculate(), 1);
    Results* r = f.results();
    ASSERT_EQ(r->GetRowCount(), 2);
    ASSERT_EQ(r->GetRangeCount(), 2);
    EXPECT_EQ(r->GetResult(2, 0), nullptr);
    EXPECT_EQ(r->GetResult(0, 2), nullptr);
    EXPECT_EQ(r->GetResult(0), r->GetResult(0, 0));

    ExpectRise(f.Entry(0, 0), {3000, 5000, 0.025});
    ExpectRise(f.Entry(0, 1), {2000, 3000, 0.03});
    ExpectFall(f.Entry(0, 1), {8000, 9000, -0.04});
    ExpectRise(f.Entry(1, 0), {2000, 4000, 0.015});
    // 40 at 1 s lies inside 20..60, 60 at 2 s reaches its top.
    ExpectRise(f.Entry(1, 1), {1000, 2000, 0.02});
    ExpectFall(f.Entry(1, 1), {6000, 8000, -0.03});

    // A results object of the other measurement type covers only its probe.
    Results humidity(nullptr);
    humidity.SetMeasurementType(3);
    ASSERT_EQ(humidity.Calculate(f.run.get(), kRiseAndFall, f.parameters, 0), 1);
    EXPECT_EQ(humidity.GetRowCount(), 1);
    ExpectRise(humidity.GetResult(0, 0), {3000, 5000, 0.025});
}

TEST(RiseFallResults, RequestedItemsChooseTheSearches)
{
    struct Case
    {
        unsigned flags;
        bool rise;
        bool fall;
    };
    const Case cases[] = {{Results::itemRiseRate, true, false},
                          {Results::itemRiseTime, true, false},
                          {Results::itemFallRate, false, true},
                          {Results::itemFallTime, false, true},
                          {Results::itemRiseTime | Results::itemFallRate, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        RiseFall f({Range(50, 100)}, c.flags);
        f.AddTrace(kUpAndDown);
        ASSERT_EQ(f.Calculate(), 1);
        EXPECT_EQ(f.Entry()->IsRiseFound(), c.rise ? 1 : 0);
        EXPECT_EQ(f.Entry()->IsFallFound(), c.fall ? 1 : 0);
    }
}

TEST(RiseFallResults, ZoomLimitsTheSamplesSearched)
{
    RiseFall f;
    f.AddTrace(kUpAndDown);
    f.analysis.SetVekfile(f.run.get());
    Results* r = f.results();

    // Only the rising part: the rise is whole, the fall missing.
    CZoom rising = Window(0, 6000);
    ASSERT_EQ(r->CalculateZoom(f.run.get(), &rising, -1, kRiseAndFall, f.parameters, 0), 1);
    ExpectRise(r->GetResult(0, 0), {3000, 5000, 0.025});
    ExpectNoFall(r->GetResult(0, 0));
    EXPECT_EQ(r->GetResult(0, 0)->IsPartial(), 0);

    // Only the falling part: without separate logger tabs every search
    // starts afresh, so the rise found before is gone.
    CZoom falling = Window(6000, 10000);
    ASSERT_EQ(r->CalculateZoom(f.run.get(), &falling, -1, kRiseAndFall, f.parameters, 0), 1);
    ExpectNoRise(r->GetResult(0, 0));
    ExpectFall(r->GetResult(0, 0), {7000, 9000, -0.035});
}

TEST(RiseFallResults, SeparateLoggerTabsContinueTheSearchFromTheStoredEntry)
{
    RiseFall f;
    f.AddTrace(kUpAndDown);
    f.run->SetSeparateLoggerTabs(1, true);
    f.analysis.SetVekfile(f.run.get());
    Results* r = f.results();

    // Up to 4 s the trace has entered the range and peaks at 90 so far.
    CZoom first = Window(0, 4000);
    ASSERT_EQ(r->CalculateZoom(f.run.get(), &first, -1, kRiseAndFall, f.parameters, 0), 1);
    const CRiseFallResult* e = r->GetResult(0, 0);
    ExpectRise(e, {3000, 4000, 30.0 / 1000});
    EXPECT_EQ(e->IsPartial(), 1);
    EXPECT_EQ(e->GetHighestValue(), 90.0);
    EXPECT_EQ(e->GetHighestTime().GetMilliseconds(), 4000);

    // The newer samples continue from the stored changes and peak.
    CZoom second = Window(5000, 10000);
    ASSERT_EQ(r->CalculateZoom(f.run.get(), &second, -1, kRiseAndFall, f.parameters, 0), 1);
    e = r->GetResult(0, 0);
    ExpectRise(e, {3000, 5000, 0.025});
    ExpectFall(e, {7000, 9000, -0.035});
    EXPECT_EQ(e->IsPartial(), 0);
    EXPECT_EQ(e->GetSearchPoints().size(), 5u);
    EXPECT_EQ(e->GetHighestValue(), 120.0);
    EXPECT_EQ(e->GetHighestTime().GetMilliseconds(), 6000);

    // A full calculation starts again from scratch.
    ASSERT_EQ(r->Calculate(f.run.get(), kRiseAndFall, f.parameters, 0), 1);
    EXPECT_EQ(r->GetResult(0, 0)->GetSearchPoints().size(), 5u);
    ExpectRise(r->GetResult(0, 0), {3000, 5000, 0.025});
}

// The peak-and-valley rules apply only with item 0x10: a rise from the
// lowest dip before the peak, a fall into a valley that never leaves the
// range.
TEST(RiseFallResults, PeakAndValleyRules)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        bool rise;
        Span riseSpan;
        bool fall;
        Span fallSpan;
    };
    const Case cases[] = {
        // Starts inside, dips to 60 and then leaves the range at the top.
        {"rise from the dip", {80, 90, 60, 120}, true, {2000, 3000, 0.06}, false, {}},
        // Falls into the range from above and stays there: the valley at 60.
        {"fall into the valley", {120, 90, 70, 60, 65}, false, {}, true, {1000, 3000, -0.015}},
        // A later bump above the range does not move the start past the
        // valley: the fall starts at the entry before the valley.
        {"valley before a later bump", {150, 90, 60, 120, 95, 70}, false, {}, true, {1000, 2000, -0.03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RiseFall plain;
        plain.AddTrace(c.values);
        ASSERT_EQ(plain.Calculate(), 1);
        ExpectNoRise(plain.Entry());
        ExpectNoFall(plain.Entry());

        RiseFall f({Range(50, 100)}, kRiseAndFall | Results::itemPeakAndValley);
        f.AddTrace(c.values);
        ASSERT_EQ(f.Calculate(), 1);
        const CRiseFallResult* e = f.Entry();
        if (c.rise) {
            ExpectRise(e, c.riseSpan);
        } else {
            ExpectNoRise(e);
        }
        if (c.fall) {
            ExpectFall(e, c.fallSpan);
        } else {
            ExpectNoFall(e);
        }
        EXPECT_EQ(e->IsRiseFromPeak(), c.rise ? 1 : 0);
        EXPECT_EQ(e->IsFallFromValley(), c.fall ? 1 : 0);
        EXPECT_EQ(e->IsPartial(), 0);
    }

    // A dip below the range is no start for a rise.
    RiseFall f({Range(50, 100)}, kRiseAndFall | Results::itemPeakAndValley);
    f.AddTrace({80, 90, 40, 45, 120});
    ASSERT_EQ(f.Calculate(), 1);
    // The lowest dip, 40 at 2 s, lies below the range: no rise from it.
    ExpectNoRise(f.Entry());
    EXPECT_EQ(f.Entry()->IsRiseFromPeak(), 0);

    // A trace that never leaves the range rises from its dip to the peak:
    // a partial rise.
    RiseFall inside({Range(50, 100)}, kRiseAndFall | Results::itemPeakAndValley);
    inside.AddTrace({80, 90, 60, 95});
    ASSERT_EQ(inside.Calculate(), 1);
    ExpectRise(inside.Entry(), {2000, 3000, 0.035});
    ExpectNoFall(inside.Entry());
    EXPECT_EQ(inside.Entry()->IsRiseFromPeak(), 1);
    EXPECT_EQ(inside.Entry()->IsPartial(), 1);
}

// With the peak and valley, a rise or a fall that passes wholly through the
// range runs between the changes of place, while the other one may still
// start at the dip or end in the valley.
TEST(RiseFallResults, WholePassagesBesideThePeakAndValley)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        Span rise;
        int fromPeak;
        Span fall;
        int fromValley;
    };
    const Case cases[] = {
        {"both through the whole range", kUpAndDown, {3000, 5000, 0.025}, 0, {7000, 9000, -0.035}, 0},
        // Up through the range, then down into it to a valley of 70 at 4 s.
        {"a whole rise and a fall into the valley", {0, 60, 120, 90, 70, 80}, {1000, 2000, 0.06}, 0,
         {3000, 4000, -0.02}, 1},
        // From inside, a dip to 60 at 2 s, above the range and down through it.
        {"a rise from the dip and a whole fall", {80, 90, 60, 120, 90, 40}, {2000, 3000, 0.06}, 1,
         {4000, 5000, -0.05}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RiseFall f({Range(50, 100)}, kRiseAndFall | Results::itemPeakAndValley);
        f.AddTrace(c.values);
        ASSERT_EQ(f.Calculate(), 1);
        const CRiseFallResult* e = f.Entry();
        ExpectRise(e, c.rise);
        ExpectFall(e, c.fall);
        EXPECT_EQ(e->IsRiseFromPeak(), c.fromPeak);
        EXPECT_EQ(e->IsFallFromValley(), c.fromValley);
        EXPECT_EQ(e->IsPartial(), 0);
    }
}

// Long noisy traces, searched in stretches of samples that change nothing:
// the rise, the fall, the dip and the valley where they lie among thousands
// of samples that hold no new highest value and stay on one side of the
// range, with a NaN and missing readings among them, give what these
// traces gave when every sample was taken one by one.
TEST(RiseFallResults, LongNoisyTracesGiveTheirCrossingsAndTurns)
{
    // Inside the range at first with a dip to 61 at 211 s, through it by
    // 340 s, a plateau, and a cool-down to `floor`: below the range (a fall
    // through it) or inside it (a fall into the valley, 61 at 751 s).
    auto profile = [](int i, std::uint64_t& state, double floor) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
        const double x = i / 1000.0;
        double v = x < 0.1 ? 70.0 : x < 0.4 ? 70.0 + 100.0 * (x - 0.1) / 0.3 : x < 0.6 ? 170.0
                 : floor + (170.0 - floor) * std::exp(-(x - 0.6) * 8.0);
        if (i == 211 || i == 751)
            v = 61.0;
        return v + noise * 3.0;
    };
    auto gaps = [&](int i, std::uint64_t& state, double floor) {
        const double v = profile(i, state, floor);
        return i == 500 ? std::nan("") : i > 520 && i < 560 ? kUnsetNoReading : v;
    };
    // Readings of half degrees: the tail meets the range's bound exactly.
    auto halves = [&](int i, std::uint64_t& state, double floor) { return std::round(profile(i, state, floor) * 2.0) / 2.0; };
    struct Case
    {
        const char* name;
        unsigned flags;
        std::function<double(int, std::uint64_t&, double)> value;
        double floor;
        bool rises;
        Span rise;
        Span fall;
        int fromPeak;
        int fromValley;
    };
    const Case cases[] = {
        // No rise: the trace starts inside the range, and the dip counts
        // only with the peak and valley.
        {"through the range", kRiseAndFall, profile, 20.0, false, {}, {618000, 763000, -0.00062067685907210633}, 0, 0},
        {"through the range, peak and valley", kRiseAndFall | Results::itemPeakAndValley, profile, 20.0, true,
         {211000, 340000, 0.00069336709557126376}, {618000, 763000, -0.00062067685907210633}, 1, 0},
        {"into the valley", kRiseAndFall | Results::itemPeakAndValley, profile, 66.0, true,
         {211000, 340000, 0.00069336709557126376}, {629000, 751000, -0.00072751197417042556}, 1, 1},
        {"a NaN and missing readings in the plateau", kRiseAndFall | Results::itemPeakAndValley, gaps, 66.0, true,
         {211000, 340000, 0.00069336709557126376}, {629000, 751000, -0.00072751197417042556}, 1, 1},
        {"a NaN and missing readings in the plateau, without the peak and valley", kRiseAndFall, gaps, 20.0, false,
         {}, {618000, 763000, -0.00062067685907210633}, 0, 0},
        {"half degrees on the lower bound", kRiseAndFall, halves, 60.5, false, {},
         {624000, 751000, -0.00070866141732283468}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t state = 99;
        std::vector<double> values(1000);
        for (int i = 0; i < 1000; ++i)
            values[static_cast<size_t>(i)] = c.value(i, state, c.floor);
        RiseFall f({Range(60, 150)}, c.flags);
        f.AddTrace(values);
        ASSERT_EQ(f.Calculate(), 1);
        const CRiseFallResult* e = f.Entry();
        ASSERT_NE(e, nullptr);
        if (c.rises) {
            ExpectRise(e, c.rise);
        } else {
            ExpectNoRise(e);
        }
        ExpectFall(e, c.fall);
        EXPECT_EQ(e->IsRiseFromPeak(), c.fromPeak);
        EXPECT_EQ(e->IsFallFromValley(), c.fromValley);
        EXPECT_EQ(e->IsPartial(), 0);
    }
}

// Long traces that stay inside the range, with the peak and valley: the rise
// runs from the dip before the highest value to it, the fall from it into
// the valley after it. The search takes whole blocks of samples where it
// can; the turns are those of a plain walk over every sample (the dip
// closed by each new highest value, the valley deepened by each lower
// sample, the first of equal values counting), on random walks of quarter
// degrees with many new highest values and equal values side by side.
TEST(RiseFallResults, TurnsOfLongTracesAreThoseOfAPlainWalk)
{
    struct Turns
    {
        double highest = -std::numeric_limits<double>::max();
        long long highestTime = 0;
        bool dipRecorded = false;
        double dip = 0.0;
        long long dipTime = 0;
        bool inValley = false;
        double valley = 0.0;
        long long valleyTime = 0;
    };
    const auto walk = [](const std::vector<double>& values) {
        Turns w;
        for (size_t i = 0; i < values.size(); ++i) {
            const double v = values[i];
            const long long t = static_cast<long long>(i) * kLongTraceInterval;
            const bool hasHighest = w.highest != -std::numeric_limits<double>::max();
            if (v > w.highest) {
                if (w.inValley) {
                    if (!w.dipRecorded || w.dip > w.valley) {
                        w.dip = w.valley;
                        w.dipTime = w.valleyTime;
                    }
                    w.dipRecorded = true;
                } else if (!w.dipRecorded && hasHighest) {
                    w.dip = w.highest;
                    w.dipTime = w.highestTime;
                    w.dipRecorded = true;
                }
                w.inValley = false;
                w.highest = v;
                w.highestTime = t;
            } else if (v < w.highest) {
                if (w.inValley) {
                    if (v < w.valley) {
                        w.valley = v;
                        w.valleyTime = t;
                    }
                } else if (hasHighest) {
                    w.inValley = true;
                    w.valley = v;
                    w.valleyTime = t;
                }
            }
        }
        return w;
    };
    struct Case
    {
        const char* name;
        int count;
        // Drift per sample of the rise and of the fall, and the noise's size.
        double rise;
        double fall;
        double noise;
        std::uint64_t seed;
        // Readings to start with: the deepest valley before the peak twice
        // at 40, in a row and again later.
        std::vector<double> first = {};
        // Readings to end with.
        std::vector<double> last = {};
        // A NaN (no reading to compare) every this many readings from the
        // second on, 0 for none.
        int nanEvery = 0;
    };
    // A climb through the first block that falls into a valley at its end;
    // the next block starts with a new highest value.
    std::vector<double> valleyAtBlockEnd(kSearchBlock + 1, 40.0);
    for (int i = 0; i < kSearchBlock - 1; ++i)
        valleyAtBlockEnd[static_cast<size_t>(i)] = 50.0 + 0.25 * i;
    // Blocks that end at their highest sample: in the first the samples
    // before it climb to 70 between two equal lows of 41 (the dip stays at
    // the first); in the second (in the longer start) none lies above the
    // highest value so far and a low of 35 lies among them.
    std::vector<double> endsHighest(kSearchBlock + 1, 55.0);
    endsHighest[0] = 50.0;
    endsHighest[1] = 41.0;
    endsHighest[2] = 60.0;
    endsHighest[3] = 45.0;
    endsHighest[4] = 70.0;
    endsHighest[50] = 41.0;
    endsHighest[kSearchBlock] = 90.0;
    std::vector<double> endsHighestTwice = endsHighest;
    endsHighestTwice.resize(2 * kSearchBlock + 1, 80.0);
    endsHighestTwice[kSearchBlock + 72] = 35.0;
    endsHighestTwice[2 * kSearchBlock] = 95.0;
    const Case cases[] = {
        {"a slow noisy rise and fall", 12000, 0.005, -0.00375, 1.0, 7},
        {"a block that ends at its highest after a climb", 3200, 0.5, -0.5, 0.0, 19, endsHighest},
        {"a block that ends at its highest with none above before", 3200, 0.5, -0.5, 0.0, 19, endsHighestTwice},
        {"a clean climb, equal readings side by side", 12000, 0.025, -0.025, 0.0, 13},
        {"a clean climb out of a valley at a block's end", 6000, 0.3, -0.3, 0.0, 17, valleyAtBlockEnd},
        {"a steep rise, new highest values in every block", 8000, 0.125, -0.075, 0.5, 11},
        {"mostly noise, long runs of equal values", 16000, 0.00025, -0.00025, 0.25, 23},
        {"a short trace within one block", 90, 0.3, -0.2, 1.0, 5},
        {"equal lowest values in the deepest valley", 2400, 0.5, -0.5, 0.0, 3, {50, 60, 40, 40, 55, 70, 40, 80}},
        // The last block holds 12 readings, climbing from below the highest
        // value so far to the highest twice among its last few (the first of
        // them counts) and down again.
        {"equal highest values among the last few of a short block", 1 + 3 * kSearchBlock + 12, 0.075, -0.025, 0.0,
         31, {}, {500, 450, 451, 452, 453, 454, 455, 456, 457, 1000, 900, 1000, 800}},
        // A NaN a block and one reading apart: at a new place of a part and
        // in a new part of each block.
        {"a NaN every block and one reading", 24 * (kSearchBlock + 1), 0.1, -0.1, 0.5, 41, {}, {}, kSearchBlock + 1},
        {"a NaN every 17 readings", 12000, 0.1, -0.1, 0.5, 43, {}, {}, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t state = c.seed;
        std::vector<double> values(static_cast<size_t>(c.count));
        double level = 400.0;
        for (int i = 0; i < c.count; ++i) {
            if (i < static_cast<int>(c.first.size())) {
                values[static_cast<size_t>(i)] = c.first[static_cast<size_t>(i)];
                continue;
            }
            if (const int fromEnd = c.count - i; fromEnd <= static_cast<int>(c.last.size())) {
                values[static_cast<size_t>(i)] = c.last[c.last.size() - static_cast<size_t>(fromEnd)];
                continue;
            }
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
            level += i < c.count / 2 ? c.rise : c.fall;
            values[static_cast<size_t>(i)] = std::round((level + noise * c.noise) * 4.0) / 4.0;
            if (c.nanEvery > 0 && i % c.nanEvery == 1)
                values[static_cast<size_t>(i)] = std::nan("");
        }
        const Turns w = walk(values);
        ASSERT_TRUE(w.dipRecorded);
        ASSERT_TRUE(w.inValley);
        RiseFall f({Range(-1000, 2000)}, kRiseAndFall | Results::itemPeakAndValley);
        // A reading every 50 ms: the whole trace lies in the run's
        // window.
        f.run.Add(Trace(1, values, kLongTraceInterval));
        ASSERT_EQ(f.Calculate(), 1);
        ExpectRise(f.Entry(), {w.dipTime, w.highestTime, (w.highest - w.dip) / (w.highestTime - w.dipTime)});
        ExpectFall(f.Entry(), {w.highestTime, w.valleyTime, -(w.highest - w.valley) / (w.valleyTime - w.highestTime)});
        EXPECT_EQ(f.Entry()->IsRiseFromPeak(), 1);
        EXPECT_EQ(f.Entry()->IsFallFromValley(), 1);
    }
}

// The places against the range of long traces that cross its bounds again
// and again, with readings that compare with nothing: the search takes whole
// blocks and parts of blocks where no sample can change the place, and its
// changes are those of a plain walk over every reading (a NaN is none).
TEST(RiseFallResults, PlacesOfLongTracesAreThoseOfAPlainWalk)
{
    constexpr double kLow = 60.0;
    constexpr double kHigh = 150.0;
    struct Place
    {
        int state;
        long long time;
        double value;
    };
    const auto walk = [](const std::vector<double>& values) {
        std::vector<Place> places;
        int previous = -1;
        for (size_t i = 0; i < values.size(); ++i) {
            const double v = values[i];
            if (std::isnan(v) || v >= kMeasurementNoReading)
                continue;
            int state = 0;
            if (previous < 0)
                state = v < kLow ? CRiseFallSearch::stateBelow
                        : v <= kHigh ? CRiseFallSearch::stateWithin : CRiseFallSearch::stateAbove;
            else if (previous == CRiseFallSearch::stateBelow)
                state = v < kLow ? CRiseFallSearch::stateBelow
                        : v >= kHigh ? CRiseFallSearch::stateAbove : CRiseFallSearch::stateWithin;
            else if (previous == CRiseFallSearch::stateWithin)
                state = v <= kLow ? CRiseFallSearch::stateBelow
                        : v >= kHigh ? CRiseFallSearch::stateAbove : CRiseFallSearch::stateWithin;
            else
                state = v <= kLow ? CRiseFallSearch::stateBelow
                        : v > kHigh ? CRiseFallSearch::stateAbove : CRiseFallSearch::stateWithin;
            if (state != previous)
                places.push_back({state, static_cast<long long>(i) * kLongTraceInterval, v});
            previous = state;
        }
        return places;
    };
    struct Case
    {
        const char* name;
        double noise;
        // A NaN every this many readings from the third on (0: none).
        int nanEvery;
        // A sample without a reading every this many from the fifth on
        // (0: none): runs that start and end inside the blocks of the
        // values.
        int gapEvery = 0;
    };
    const Case cases[] = {
        {"noisy crossings of both bounds", 6.0, 0},
        {"a NaN every 37 readings", 2.0, 37},
        {"a NaN every block and one reading, at a new place of a block's parts in each", 0.5, kSearchBlock + 1},
        {"a gap every 1500 readings", 0.5, 0, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slow waves from below the range to above it, long stretches of
        // blocks on either side and inside.
        std::uint64_t state = 1234567;
        std::vector<double> values(16000);
        for (int i = 0; i < 16000; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
            double v = 105.0 + 80.0 * std::sin(i / 1200.0) + noise * c.noise;
            if (c.nanEvery > 0 && i % c.nanEvery == 2)
                v = std::nan("");
            if (c.gapEvery > 0 && i % c.gapEvery == 4)
                v = kMeasurementNoReading;
            values[static_cast<size_t>(i)] = v;
        }
        const std::vector<Place> expected = walk(values);
        ASSERT_GE(expected.size(), 8u);
        RiseFall f({Range(kLow, kHigh)}, kRiseAndFall | Results::itemPeakAndValley);
        // A reading every 50 ms: the whole trace lies in the run's
        // window.
        f.run.Add(Trace(1, values, kLongTraceInterval));
        ASSERT_EQ(f.Calculate(), 1);
        const std::vector<CRiseFallSearch>& found = f.Entry()->GetSearchPoints();
        ASSERT_EQ(found.size(), expected.size());
        for (size_t k = 0; k < found.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "change " << k << " at " << expected[k].time);
            EXPECT_EQ(found[k].m_nState, expected[k].state);
            EXPECT_EQ(found[k].m_time.GetMilliseconds(), expected[k].time);
            EXPECT_TRUE(found[k].m_dValue == expected[k].value ||
                        (std::isnan(found[k].m_dValue) && std::isnan(expected[k].value)));
        }
    }
}

TEST(RiseFallResults, DisabledProbeGetsAnEmptyEntry)
{
    RiseFall f;
    f.AddTrace(kUpAndDown);
    const int second = f.AddTrace(kUpAndDown);
    f.run->GetProbeResult(second)->SetEnabled(0);
    ASSERT_EQ(f.Calculate(), 1);
    ExpectRise(f.Entry(0), {3000, 5000, 0.025});
    const CRiseFallResult* e = f.Entry(1);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsValid());
    ExpectNoRise(e);
    EXPECT_TRUE(e->GetSearchPoints().empty());
}

TEST(RiseFallResults, Failures)
{
    // No run, no parameters anywhere, no range, no probe of the type.
    Results r(nullptr);
    RiseFall f;
    f.AddTrace(kUpAndDown);
    EXPECT_EQ(r.Calculate(nullptr, kRiseAndFall, f.parameters, 0), 0);
    EXPECT_EQ(r.Calculate(f.run.get(), kRiseAndFall, nullptr, 0), 0);
    CRiseFallAnalysisParameters noRanges;
    EXPECT_EQ(r.Calculate(f.run.get(), kRiseAndFall, &noRanges, 0), 0);
    Results humidity(nullptr);
    humidity.SetMeasurementType(3);
    EXPECT_EQ(humidity.Calculate(f.run.get(), kRiseAndFall, f.parameters, 0), 0);
    EXPECT_EQ(r.HasResults(), 0);
    EXPECT_EQ(r.GetResult(0), nullptr);
    EXPECT_EQ(r.GetResultValue(0, Results::itemRiseRate, 0), CAnalysisResults::kNoResultValue);

    // Without its own parameters the analysis takes the recipe's.
    auto* recipeParameters = new CRiseFallAnalysisParameters;
    recipeParameters->DeleteAlarmParameters();
    recipeParameters->AddRange(Range(20, 60));
    f.run.recipe->AddAnalysisParameters(recipeParameters);
    ASSERT_EQ(r.Calculate(f.run.get(), kRiseAndFall, nullptr, 0), 1);
    ExpectRise(r.GetResult(0, 0), {2000, 3000, 0.03});
}

// ---------------------------------------------------------------------------
// Alarms

TEST(RiseFallResults, AlarmsAgainstRateAndTimeLimits)
{
    // The entry: rise 0.025/ms over 2000 ms, fall -0.035/ms over 2000 ms.
    struct Case
    {
        int id;
        double limit;   // a rate, or a time in ms for ids 16 and up
        bool raised;
        int message;
        double measured;
        double shownLimit;
        int above;
    };
    const Case cases[] = {
        {1, 0.02, true, 33015, 0.025, 0.02, 1},
        {1, 0.03, false, 0, 0, 0, 0},
        {1, -0.02, true, 33015, 0.025, 0.02, 1},   // the magnitude of the limit
        {2, 0.03, true, 33016, 0.025, 0.03, 0},
        {2, 0.02, false, 0, 0, 0, 0},
        {4, 0.03, true, 33017, -0.035, -0.03, 1},
        {4, 0.04, false, 0, 0, 0, 0},
        {8, 0.04, true, 33018, -0.035, -0.04, 0},
        {16, 1500, true, 33019, 2000, 1500, 1},
        {16, 2000, false, 0, 0, 0, 0},
        {32, 2500, true, 33020, 2000, 2500, 0},
        {64, 1500, true, 33021, 2000, 1500, 1},
        {128, 2500, true, 33022, 2000, 2500, 0},
        {128, 2000, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.limit));
        RiseFall f;
        f.analysis.SetDescription("Chill");
        f.AddTrace({0, 0});
        f.AddTrace(kUpAndDown);
        if (c.id >= 16) {
            f.AddTimeRule(c.id, static_cast<long long>(c.limit));
        } else {
            f.AddRateRule(c.id, c.limit);
        }
        ASSERT_EQ(f.Calculate(), 1);
        const CRiseFallResult* e = f.Entry(1);
        EXPECT_EQ(e->GetAlarmFlags(), c.raised ? static_cast<unsigned>(c.id) : 0u);
        EXPECT_EQ(f.results()->GetPassFailStatus(), c.raised ? 0 : 2);
        ASSERT_EQ(f.run->GetAlarmCount(), c.raised ? 1 : 0);
        if (!c.raised)
            continue;
        const CAlarm* alarm = f.run->GetAlarm(0);
        EXPECT_EQ(alarm->GetTextCode(), c.message);
        EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
        EXPECT_EQ(alarm->GetAnalysisType(), 4);
        EXPECT_EQ(alarm->GetValueFormat(), c.id >= 16 ? CAlarm::formatDuration : CAlarm::formatSlope);
        EXPECT_EQ(alarm->m_nProbe, 1);
        EXPECT_EQ(alarm->m_nItemIndex, 0);
        EXPECT_EQ(std::string(alarm->GetAnalysisName()), "Chill");
        EXPECT_NEAR(alarm->GetMeasuredValue(), c.measured, 1e-12);
        EXPECT_NEAR(alarm->GetLimit(), c.shownLimit, 1e-12);
        EXPECT_EQ(alarm->GetAbove(), c.above);
    }
}

TEST(RiseFallResults, AlarmRulesApplyToTheirRangeAndProbes)
{
    struct Case
    {
        const char* name;
        int perRange;
        int alarmRange;
        int ruleRange;
        int ruleProbe;   // -1 all
        bool enabledAnalysis;
        std::vector<int> alarmedRanges;
    };
    const Case cases[] = {
        {"selected range only", 0, 1, -1, -1, true, {1}},
        {"rule of any range", 1, -1, -1, -1, true, {0, 1}},
        {"rule of range 0", 1, -1, 0, -1, true, {0}},
        {"rule of another probe", 1, -1, -1, 3, true, {}},
        {"analysis disabled", 1, -1, -1, -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RiseFall f({Range(50, 100), Range(20, 60)});
        f.AddTrace(kUpAndDown);
        f.parameters->SetPerRangeAlarms(c.perRange);
        f.parameters->SetAlarmRange(c.alarmRange);
        f.AddTimeRule(16, 500, c.ruleRange);
        if (c.ruleProbe >= 0) {
            CAlarmProbes* probes = f.parameters->GetAlarmParameters(0)->GetProbes();
            probes->RemoveAll();
            probes->AddProbe(c.ruleProbe);
        }
        f.analysis.SetEnabled(c.enabledAnalysis ? 1 : 0);
        ASSERT_EQ(f.Calculate(), 1);
        ASSERT_EQ(f.run->GetAlarmCount(), static_cast<int>(c.alarmedRanges.size()));
        for (size_t a = 0; a < c.alarmedRanges.size(); ++a) {
            EXPECT_EQ(f.run->GetAlarm(static_cast<int>(a))->m_nItemIndex, c.alarmedRanges[a]);
            EXPECT_EQ(f.Entry(0, c.alarmedRanges[a])->GetAlarmFlags(), 16u);
        }
    }
}

TEST(RiseFallResults, NoAlarmsOnInternalChannelsAndAnOverlaysOwn)
{
    {
        RiseFall f;
        const int internal = f.AddTrace(kUpAndDown);
        f.run->GetProbeResult(internal)->SetProbeType(7);
        f.AddTimeRule(16, 500);
        ASSERT_EQ(f.Calculate(), 1);
        ExpectRise(f.Entry(0), {3000, 5000, 0.025});
        EXPECT_EQ(f.run->GetAlarmCount(), 0);
        EXPECT_EQ(f.results()->GetPassFailStatus(), 2);
    }
    // An overlay keeps its alarms in its own list, also outside a
    // multi-logger set.
    for (int multiLogger = 0; multiLogger < 2; ++multiLogger) {
        RiseFall f;
        f.AddTrace(kUpAndDown);
        f.run->m_bIsOverlay = 1;
        f.run->m_bMultiLogger = multiLogger;
        f.AddTimeRule(16, 500);
        const int calculated = f.Calculate();
        // A plain run again, so that it frees its own process file.
        f.run->m_bIsOverlay = 0;
        ASSERT_EQ(calculated, 1);
        EXPECT_EQ(f.run->GetAlarmCount(), 1);
    }
}

TEST(RiseFallResults, WaveSolderOwnerRaisesAlarmsWithoutItemIndex)
{
    RiseFall f({Range(20, 60), Range(50, 100)});
    f.analysis.SetType(23);
    f.analysis.SetDescription("Wave");
    f.parameters->SetAlarmRange(1);
    f.AddTrace(kUpAndDown);
    f.AddTimeRule(16, 500);
    ASSERT_EQ(f.Calculate(), 1);
    ASSERT_EQ(f.run->GetAlarmCount(), 1);
    EXPECT_EQ(f.run->GetAlarm(0)->m_nItemIndex, -1);
    EXPECT_EQ(f.Entry(0, 1)->GetAlarmFlags(), 16u);
}

// ---------------------------------------------------------------------------
// Steepest slopes inside the rise and the fall

namespace {

// Rise 55 at 3 s .. 130 at 6 s, fall 100 at 10 s .. 40 at 12 s through 50..100.
const std::vector<double> kSteps = {0, 10, 20, 55, 70, 90, 130, 140, 150, 140, 100, 60, 40, 20, 0};

} // namespace

TEST(RiseFallResults, SteepestSlopesInsideTheRiseAndTheFall)
{
    RiseFall f({Range(50, 100)}, kRiseAndFall | Results::itemRiseSlope | Results::itemFallSlope);
    // Slopes over 2 s: three samples, centred on each sample of the window.
    f.parameters->SetTimeSetting(CMilliseconds(2000));
    f.AddTrace(kSteps);
    const int disabled = f.AddTrace(kSteps);
    f.run->GetProbeResult(disabled)->SetEnabled(0);
    ASSERT_EQ(f.Calculate(), 1);

    const CRiseFallResult* e = f.Entry(0);
    ExpectRise(e, {3000, 6000, 75.0 / 3000});
    ExpectFall(e, {10000, 12000, -60.0 / 2000});
    // Centred on 90 at 5 s: (130 - 70) / 2 s; centred on 100 at 10 s: (60 - 140) / 2 s.
    EXPECT_NEAR(e->GetRiseSlope(), 0.03, 1e-12);
    EXPECT_NEAR(e->GetFallSlope(), -0.04, 1e-12);
    double value = 0.0;
    EXPECT_EQ(e->GetValue(Results::itemRiseSlope, value), 1);
    EXPECT_NEAR(value, 0.03, 1e-12);
    EXPECT_EQ(e->GetValue(Results::itemFallSlope, value), 1);
    EXPECT_NEAR(value, -0.04, 1e-12);

    EXPECT_EQ(f.Entry(1)->GetRiseSlope(), kUnsetValue);
    EXPECT_EQ(f.Entry(1)->GetFallSlope(), kUnsetValue);
    // The inner analysis raises nothing of its own.
    EXPECT_EQ(f.run->GetAlarmCount(), 0);
}

// The steepest slopes inside the rises and falls of a run calculated with a
// slope analysis over the same windows (whose slides let the rise/fall
// analysis's own slide leave out stretches that cannot hold them) are,
// to the bit and with their places, those it finds calculated alone: long
// noisy traces of many stretches, readings in quarter degrees (many equal
// slopes), a NaN or a missing reading inside the rise or the fall with the
// steepest step of the trace beside it (where the slope analysis kept no
// lanes), on one thread and on several.
TEST(RiseFallResults, SlopesBesideASlopeAnalysisAreThoseFoundAlone)
{
    struct Case
    {
        const char* name;
        double quantum;   // readings rounded to it, 0 for none
        int nanAt;        // a NaN there, -1 for none
        int missingAt;    // no reading there, -1 for none
        double step;      // the readings from 20 after the NaN or the missing one on moved by it
    };
    const Case cases[] = {
        {"noisy readings", 0.0, -1, -1, 0.0},
        {"readings in quarter degrees", 0.25, -1, -1, 0.0},
        {"a NaN inside the rise", 0.0, 10300, -1, 4.0},
        {"a missing reading inside the rise", 0.0, -1, 13300, 4.0},
        {"a missing reading inside the fall", 0.25, -1, 31000, -4.0},
    };
    // Readings every 20 ms, slopes over 200 ms (11 readings).
    constexpr long long kInterval = 20;
    constexpr int kCount = 40000;
    const auto profile = [](const Case& c, int probe) {
        std::uint64_t state = 77 + static_cast<std::uint64_t>(probe);
        std::vector<double> values(kCount);
        for (int i = 0; i < kCount; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
            const double x = static_cast<double>(i - 100 * probe) / kCount;
            double v = x < 0.1 ? 20.0 : x < 0.45 ? 20.0 + 180.0 * (x - 0.1) / 0.35 : x < 0.6 ? 200.0
                     : 20.0 + 180.0 * std::exp(-(x - 0.6) * 9.0);
            v += noise * 0.8;
            if (c.quantum > 0.0)
                v = std::round(v / c.quantum) * c.quantum;
            values[static_cast<size_t>(i)] = v;
        }
        const int at = std::max(c.nanAt, c.missingAt);
        if (at >= 0)
            for (int i = at + 20; i < kCount; ++i)
                values[static_cast<size_t>(i)] += c.step;
        if (c.nanAt >= 0)
            values[static_cast<size_t>(c.nanAt)] = std::nan("");
        if (c.missingAt >= 0)
            values[static_cast<size_t>(c.missingAt)] = kUnsetNoReading;
        return values;
    };
    struct Found
    {
        double riseSlope;
        double fallSlope;
    };
    const auto calculate = [&](const Case& c, bool withSlopes, int threads) {
        TestRun run;
        for (int p = 0; p < 2; ++p)
            run.Add(Trace(p + 1, profile(c, p), kInterval));
        CRiseFallAnalysis riseFall;
        auto* parameters = new CRiseFallAnalysisParameters;
        parameters->DeleteAlarmParameters();
        parameters->AddRange(Range(50, 150));
        parameters->SetTimeSetting(CMilliseconds(200));
        riseFall.SetParameters(parameters);
        riseFall.SetFlags(kRiseAndFall | Results::itemRiseSlope | Results::itemFallSlope);
        CSlopeAnalysis slopes;
        auto* slopeParameters = new CSlopeAnalysisParameters;
        slopeParameters->DeleteAlarmParameters();
        slopeParameters->SetSlopePeriod(CMilliseconds(200));
        slopeParameters->SetNegativeSlopePeriod(CMilliseconds(200));
        slopes.SetParameters(slopeParameters);
        if (withSlopes)
            run.AddAttachedSet({&riseFall, &slopes});
        else
            run.AddAttachedSet({&riseFall});
        CWorkerPool::SetThreadLimit(threads);
        const int calculated = run->CalculateRun(true, false, 99);
        CWorkerPool::SetThreadLimit(0);
        EXPECT_EQ(calculated, 1);
        std::vector<Found> found;
        const auto* results = dynamic_cast<const Results*>(run->FindAnalysis(CRiseFallAnalysis::kType, 0, 0)->GetResults());
        for (int p = 0; p < 2 && results != nullptr; ++p) {
            const CRiseFallResult* entry = results->GetResult(p, 0);
            found.push_back({entry->GetRiseSlope(), entry->GetFallSlope()});
        }
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Found> alone = calculate(c, false, 1);
        ASSERT_EQ(alone.size(), 2u);
        for (const Found& f : alone) {
            EXPECT_GT(f.riseSlope, 0.0);
            EXPECT_LT(f.fallSlope, 0.0);
        }
        // The step is the steepest rise (or fall): 4 degrees in 20 ms within
        // a window of 200 ms.
        if (c.step > 0.0) {
            EXPECT_GT(alone[0].riseSlope, 0.002);
        }
        if (c.step < 0.0) {
            EXPECT_LT(alone[0].fallSlope, -0.002);
        }
        for (int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            const std::vector<Found> beside = calculate(c, true, threads);
            ASSERT_EQ(beside.size(), alone.size());
            for (size_t p = 0; p < alone.size(); ++p) {
                EXPECT_EQ(beside[p].riseSlope, alone[p].riseSlope);
                EXPECT_EQ(beside[p].fallSlope, alone[p].fallSlope);
            }
        }
    }
}

TEST(RiseFallResults, SlopeAlarms)
{
    struct Case
    {
        int id;
        double limit;
        bool raised;
        int message;
        double measured;
        double shownLimit;
        int above;
    };
    const Case cases[] = {
        {256, 0.02, true, 33023, 0.03, 0.02, 1},   {256, 0.05, false, 0, 0, 0, 0},
        {512, 0.05, true, 34126, 0.03, 0.05, 0},   {1024, 0.03, true, 33024, -0.04, -0.03, 1},
        {2048, 0.05, true, 34127, -0.04, -0.05, 0}, {2048, 0.03, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RiseFall f({Range(50, 100)}, kRiseAndFall | Results::itemRiseSlope | Results::itemFallSlope);
        f.parameters->SetTimeSetting(CMilliseconds(2000));
        f.analysis.SetDescription("Named");
        f.AddTrace(kSteps);
        f.AddRateRule(c.id, c.limit);
        ASSERT_EQ(f.Calculate(), 1);
        EXPECT_EQ(f.Entry()->GetAlarmFlags(), c.raised ? static_cast<unsigned>(c.id) : 0u);
        ASSERT_EQ(f.run->GetAlarmCount(), c.raised ? 1 : 0);
        if (!c.raised)
            continue;
        const CAlarm* alarm = f.run->GetAlarm(0);
        EXPECT_EQ(alarm->GetTextCode(), c.message);
        EXPECT_EQ(alarm->GetValueFormat(), CAlarm::formatSlope);
        EXPECT_EQ(alarm->GetAnalysisType(), 4);
        EXPECT_EQ(alarm->m_nItemIndex, 0);
        // Slope alarms carry no analysis name.
        EXPECT_TRUE(alarm->GetAnalysisName().IsEmpty());
        EXPECT_NEAR(alarm->GetMeasuredValue(), c.measured, 1e-12);
        EXPECT_NEAR(alarm->GetLimit(), c.shownLimit, 1e-12);
        EXPECT_EQ(alarm->GetAbove(), c.above);
    }
}

TEST(RiseFallResults, SlopeWindowsFromTheRecipeWithoutOwnParameters)
{
    // The recipe's slope parameters give the windows: 2 s rising, a separate
    // 4 s falling window; the rise/fall time setting is not used then.
    TestRun run;
    run.Add(Trace(1, kSteps));
    auto* riseFall = new CRiseFallAnalysisParameters;
    riseFall->DeleteAlarmParameters();
    riseFall->AddRange(Range(50, 100));
    riseFall->SetTimeSetting(CMilliseconds(4000));
    run.recipe->AddAnalysisParameters(riseFall);
    auto* slope = new CSlopeAnalysisParameters;
    slope->SetSlopePeriod(CMilliseconds(2000));
    slope->SetSeparateNegativePeriod(1);
    slope->SetNegativeSlopePeriod(CMilliseconds(4000));
    run.recipe->AddAnalysisParameters(slope);

    Results r(nullptr);
    const unsigned flags = kRiseAndFall | Results::itemRiseSlope | Results::itemFallSlope;
    ASSERT_EQ(r.Calculate(run.get(), flags, nullptr, 0), 1);
    EXPECT_NEAR(r.GetResult(0, 0)->GetRiseSlope(), 0.03, 1e-12);
    // Five samples centred on 100 at 10 s or on 60 at 11 s: -300 / 10 per second.
    EXPECT_NEAR(r.GetResult(0, 0)->GetFallSlope(), -0.03, 1e-12);

    // Own parameters: the time setting for both, without a separate window.
    ASSERT_EQ(r.Calculate(run.get(), flags, riseFall, 0), 1);
    EXPECT_NEAR(r.GetResult(0, 0)->GetRiseSlope(), 0.0255, 1e-12);
    EXPECT_NEAR(r.GetResult(0, 0)->GetFallSlope(), -0.03, 1e-12);
}

TEST(RiseFallResults, SlopesOnlyForTemperatureResults)
{
    // The inner slope analysis covers temperature probes; results of another
    // measurement type keep their slopes unset instead of taking another
    // probe's.
    TestRun run;
    run.Add(Trace(1, kSteps));
    run.Add(Trace(2, kSteps));
    run.Add(Trace(3, kSteps, 1000, 3));
    CRiseFallAnalysisParameters parameters;
    parameters.DeleteAlarmParameters();
    parameters.AddRange(Range(50, 100));
    parameters.SetTimeSetting(CMilliseconds(2000));
    Results humidity(nullptr);
    humidity.SetMeasurementType(3);
    ASSERT_EQ(humidity.Calculate(run.get(), kRiseAndFall | Results::itemRiseSlope | Results::itemFallSlope,
                                 &parameters, 0),
              1);
    ASSERT_EQ(humidity.GetRowCount(), 1);
    ExpectRise(humidity.GetResult(0, 0), {3000, 6000, 0.025});
    EXPECT_EQ(humidity.GetResult(0, 0)->GetRiseSlope(), kUnsetValue);
    EXPECT_EQ(humidity.GetResult(0, 0)->GetFallSlope(), kUnsetValue);
}

}  // namespace rise_fall_results_test
