// Band grids, band traces from offsets and shapes, and the judgement of a
// probe against a band.
#include "kalvix/model/curves/tolerance_band.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tolerance_band_test {

namespace {

// A trace of (time, value) samples with linear look-up between valid samples.
class TestTrace : public CBandTraceSource
{
public:
    TestTrace() = default;
    TestTrace(std::vector<std::pair<std::int64_t, double>> samples, std::int64_t start = 0)
        : m_samples(std::move(samples)), m_start(start)
    {
    }
    // Evenly spaced values from time 0.
    static TestTrace Even(std::int64_t interval, std::vector<double> values)
    {
        TestTrace trace;
        for (size_t i = 0; i < values.size(); ++i)
            trace.m_samples.push_back({static_cast<std::int64_t>(i) * interval, values[i]});
        return trace;
    }
    // A constant limit over [0, end].
    static TestTrace Flat(double value, std::int64_t end = 100000)
    {
        return TestTrace({{0, value}, {end, value}});
    }

    int GetSampleCount() const override { return static_cast<int>(m_samples.size()); }
    bool GetSample(int index, double& value, std::int64_t& time) const override
    {
        if (index < 0 || index >= GetSampleCount())
            return false;
        time = m_samples[index].first;
        value = m_samples[index].second;
        return true;
    }
    bool LookupValueNearTime(std::int64_t time, double& value) const override
    {
        for (size_t i = 0; i < m_samples.size(); ++i) {
            if (m_samples[i].first == time && CToleranceBand::IsValidMeasurement(m_samples[i].second)) {
                value = m_samples[i].second;
                return true;
            }
            if (i + 1 < m_samples.size() && m_samples[i].first < time && time < m_samples[i + 1].first) {
                const auto& a = m_samples[i];
                const auto& b = m_samples[i + 1];
                if (!CToleranceBand::IsValidMeasurement(a.second) ||
                    !CToleranceBand::IsValidMeasurement(b.second))
                    return false;
                value = a.second + (b.second - a.second) * double(time - a.first) /
                                       double(b.first - a.first);
                return true;
            }
        }
        return false;
    }
    std::int64_t GetAdjustedStartTime(int) const override { return m_start; }

private:
    std::vector<std::pair<std::int64_t, double>> m_samples;
    std::int64_t m_start = 0;
};

TEST(ToleranceBandGrid, IntervalOfEvenPoints)
{
    struct Case { std::int64_t span; int points; bool ok; std::int64_t interval; };
    const Case cases[] = {
        {1001, 11, true, 100},      // truncated
        {600000, 2, true, 600000},  // two points: the span divided by 1
        {1000, 1, false, -1},       // one point has no spacing
        {1000, 0, false, -1},
        {-5, 3, false, -1},
    };
    for (const Case& c : cases) {
        std::int64_t interval = -1;
        EXPECT_EQ(CToleranceBand::ComputeInterval(c.span, c.points, interval), c.ok) << c.span << "/" << c.points;
        EXPECT_EQ(interval, c.interval) << c.span << "/" << c.points;
    }
}

TEST(ToleranceBandGrid, ResampleInterpolatesAndRepeatsPastTheEnd)
{
    const TestTrace source({{0, 20.0}, {1000, 30.0}, {2000, 50.0}});
    std::vector<double> values;
    ASSERT_TRUE(CToleranceBand::Resample(source, 6, 0, 500, values));
    EXPECT_EQ(values, (std::vector<double>{20.0, 25.0, 30.0, 40.0, 50.0, 50.0}));

    // A start beyond the source: nothing appended yet, so 0.0 repeats.
    ASSERT_TRUE(CToleranceBand::Resample(source, 2, 5000, 500, values));
    EXPECT_EQ(values, (std::vector<double>{0.0, 0.0}));

    // A gap the source cannot answer takes its first valid value.
    const TestTrace gap({{0, kUnsetValue}, {1000, 40.0}, {2000, 60.0}});
    ASSERT_TRUE(CToleranceBand::Resample(gap, 3, 0, 1000, values));
    EXPECT_EQ(values, (std::vector<double>{40.0, 40.0, 60.0}));
}

TEST(ToleranceBandGrid, ResampleRefusesSourcesWithoutValidValues)
{
    std::vector<double> values{1.0};
    EXPECT_FALSE(CToleranceBand::Resample(TestTrace(), 5, 0, 100, values));
    EXPECT_TRUE(values.empty());
    const TestTrace notSet({{0, kUnsetValue}, {100, std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_FALSE(CToleranceBand::Resample(notSet, 5, 0, 100, values));
    EXPECT_TRUE(values.empty());
}

TEST(ToleranceBandTraces, OffsetsAroundAnIdealWithAbsoluteZeroFloor)
{
    const CBandValues band = CToleranceBand::FromOffsets({-250.0, 100.0}, 5.0, 50.0, 10.0, 400.0);
    EXPECT_EQ(band.traces[CBandValues::outerUpper], (std::vector<double>{-240.0, 110.0}));
    EXPECT_EQ(band.traces[CBandValues::innerUpper], (std::vector<double>{-245.0, 105.0}));
    EXPECT_EQ(band.traces[CBandValues::ideal], (std::vector<double>{-250.0, 100.0}));
    EXPECT_EQ(band.traces[CBandValues::innerLower], (std::vector<double>{-273.0, 50.0}));
    EXPECT_EQ(band.traces[CBandValues::outerLower], (std::vector<double>{-273.0, -273.0}));
}

TEST(ToleranceBandTraces, TwoSourcesTakeUpperAsIdealAndLowerForLowerLimits)
{
    CBandValues band;
    ASSERT_TRUE(CToleranceBand::FromSources({100.0, 200.0}, {90.0, -270.0}, 1.0, 2.0, 3.0, 4.0, band));
    EXPECT_EQ(band.traces[CBandValues::ideal], (std::vector<double>{100.0, 200.0}));
    EXPECT_EQ(band.traces[CBandValues::outerUpper], (std::vector<double>{103.0, 203.0}));
    EXPECT_EQ(band.traces[CBandValues::innerLower], (std::vector<double>{88.0, -272.0}));
    EXPECT_EQ(band.traces[CBandValues::outerLower], (std::vector<double>{86.0, -273.0}));
    EXPECT_FALSE(CToleranceBand::FromSources({1.0}, {}, 0, 0, 0, 0, band));
}

TEST(ToleranceBandTraces, SegmentOffsetsAndWindow)
{
    // Points every 30 s: 0, 30000, 60000, 90000. Segment 0 covers 0..60000
    // inclusive, segment 1 from 60000 on, so the point at 60000 takes segment 0.
    const std::vector<double> upper{100, 100, 100, 100};
    const std::vector<double> lower{90, 90, 90, 90};
    const std::vector<std::int64_t> starts{0, 60000};
    CBandValues band;
    ASSERT_TRUE(CToleranceBand::FromSourcesAndSegments(upper, lower, 30000, {1, 2}, {3, 4}, {5, 6},
                                                       {7, 8}, starts, nullptr, nullptr, band));
    EXPECT_EQ(band.traces[CBandValues::innerUpper], (std::vector<double>{101, 101, 101, 102}));
    EXPECT_EQ(band.traces[CBandValues::outerUpper], (std::vector<double>{105, 105, 105, 106}));
    EXPECT_EQ(band.traces[CBandValues::innerLower], (std::vector<double>{87, 87, 87, 86}));
    EXPECT_EQ(band.traces[CBandValues::outerLower], (std::vector<double>{83, 83, 83, 82}));

    // Before the window start the limits are not set; the ideal keeps its values.
    const std::int64_t w0 = 30000;
    const std::int64_t w1 = 60000;
    ASSERT_TRUE(CToleranceBand::FromSourcesAndSegments(upper, lower, 30000, {1, 2}, {3, 4}, {5, 6},
                                                       {7, 8}, starts, &w0, &w1, band));
    EXPECT_EQ(band.traces[CBandValues::ideal], upper);
    for (int p : {0, 1, 3, 4}) {
        EXPECT_EQ(band.traces[p][0], kUnsetValue) << p;
        EXPECT_NE(band.traces[p][1], kUnsetValue) << p;
        EXPECT_EQ(band.traces[p][3], kUnsetValue) << p;
    }
}

TEST(ToleranceBandTraces, SegmentListsMustAgree)
{
    CBandValues band;
    const std::vector<double> v{1, 2};
    EXPECT_FALSE(CToleranceBand::FromSourcesAndSegments(v, v, 100, {}, {}, {}, {}, {}, nullptr, nullptr, band));
    EXPECT_FALSE(CToleranceBand::FromSourcesAndSegments(v, v, 100, {1}, {1, 2}, {1}, {1}, {0},
                                                        nullptr, nullptr, band));
}

TEST(ToleranceBandTraces, ShapeTrianglePeaksHalfwayWithOffsets)
{
    const std::vector<double> p{0, 50, 100};
    const std::vector<double> q{0, 100, 0};
    auto ideal = CToleranceBand::ShapeTrace(p, q, 600000, 25.0, 245.0, 0.0, true);
    ASSERT_EQ(ideal.size(), 3u);
    EXPECT_EQ(ideal[0].time, 0);
    EXPECT_EQ(ideal[1].time, 300000);
    EXPECT_EQ(ideal[2].time, 600000);
    EXPECT_DOUBLE_EQ(ideal[0].value, 25.0);
    EXPECT_DOUBLE_EQ(ideal[1].value, 245.0);
    EXPECT_DOUBLE_EQ(ideal[2].value, 25.0);

    auto lower = CToleranceBand::ShapeTrace(p, q, 1001, 25.0, 245.0, 10.0, false);
    EXPECT_EQ(lower[1].time, 500);  // 500.5 truncated
    EXPECT_DOUBLE_EQ(lower[1].value, 235.0);

    EXPECT_TRUE(CToleranceBand::ShapeTrace({0}, {0}, 1000, 0, 0, 0, true).empty());
    EXPECT_TRUE(CToleranceBand::ShapeTrace({0, 100}, {0}, 1000, 0, 0, 0, true).empty());
}

TEST(ToleranceBandCheck, IsInBand)
{
    const TestTrace upper = TestTrace::Flat(200.0, 1000);
    const TestTrace lower = TestTrace::Flat(100.0, 1000);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double value; std::int64_t time; const CBandTraceSource* up; const CBandTraceSource* low; int expected; };
    const Case cases[] = {
        {150.0, 500, &upper, &lower, 1},
        {200.0, 500, &upper, &lower, 1},   // on the upper limit
        {100.0, 500, &upper, &lower, 1},   // on the lower limit
        {200.1, 500, &upper, &lower, 0},
        {99.9, 500, &upper, &lower, 0},
        {999.0, 500, &upper, nullptr, 1},  // a missing trace does not constrain
        {999.0, 5000, &upper, &lower, 1},  // beyond the limit traces
        {nan, 500, &upper, &lower, 0},
        {nan, 500, nullptr, nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CToleranceBand::IsInBand(c.value, c.time, c.up, c.low), c.expected) << c.value << "@" << c.time;
}

// A two-band curve 100..200 inner, 50..250 outer, over 0..10 s of curve time.
struct TwoBandCurve
{
    TestTrace outerUpper = TestTrace::Flat(250.0, 10000);
    TestTrace innerUpper = TestTrace::Flat(200.0, 10000);
    TestTrace innerLower = TestTrace::Flat(100.0, 10000);
    TestTrace outerLower = TestTrace::Flat(50.0, 10000);

    CBandLimits Limits(int bandCount = 2) const
    {
        CBandLimits limits;
        limits.outerUpper = &outerUpper;
        limits.innerUpper = &innerUpper;
        limits.innerLower = &innerLower;
        limits.outerLower = &outerLower;
        limits.bandCount = bandCount;
        return limits;
    }
};

TEST(ToleranceBandCheck, GradesOfWholeProbes)
{
    const TwoBandCurve curve;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { const char* name; std::vector<double> values; int bandCount; int grade; };
    const Case cases[] = {
        {"inside inner", {120, 150, 190}, 2, CToleranceBand::gradeInner},
        {"touches outer only", {120, 220, 150}, 2, CToleranceBand::gradeOuterOnly},
        {"leaves outer", {120, 220, 260, 150}, 2, CToleranceBand::gradeOutside},
        {"below outer", {120, 40}, 2, CToleranceBand::gradeOutside},
        {"one band, inside outer", {60, 240}, 1, CToleranceBand::gradeInner},
        {"one band, outside", {60, 251}, 1, CToleranceBand::gradeOutside},
        {"no samples", {}, 2, CToleranceBand::gradeOutside},
        {"only not-set values", {kUnsetValue, nan}, 2, CToleranceBand::gradeOutside},
        {"NaN between good values is skipped", {120, nan, 150}, 2, CToleranceBand::gradeInner},
    };
    for (const Case& c : cases) {
        const TestTrace probe = TestTrace::Even(1000, c.values);
        EXPECT_EQ(CToleranceBand::CheckProbe(curve.Limits(c.bandCount), &probe), c.grade) << c.name;
    }
    EXPECT_EQ(CToleranceBand::CheckProbe(curve.Limits(), nullptr), CToleranceBand::gradeOutside);
}

TEST(ToleranceBandCheck, FailureTimesAndProbeStart)
{
    const TwoBandCurve curve;
    // Probe starts at 5000 on its own axis: sample times 5000.. become 0.. on the band.
    TestTrace probe({{5000, 120}, {6000, 260}, {7000, 150}, {8000, 300}, {9000, 150}}, 5000);
    std::int64_t first = -1;
    std::int64_t last = -1;
    CBandCheckOptions options;
    options.firstFailure = &first;
    options.lastFailure = &last;
    EXPECT_EQ(CToleranceBand::CheckProbe(curve.Limits(), &probe, options), CToleranceBand::gradeOutside);
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(last, 3000);  // the latest sample outside, found from the end
}

TEST(ToleranceBandCheck, WindowThatExcludesEverySampleDoesNotPass)
{
    const TwoBandCurve curve;
    const TestTrace probe = TestTrace::Even(1000, {120, 150, 190});
    const std::int64_t start = 50000;
    CBandCheckOptions options;
    options.windowStart = &start;
    EXPECT_EQ(CToleranceBand::CheckProbe(curve.Limits(), &probe, options), CToleranceBand::gradeOutside);

    // A window holding part of the trace judges that part only.
    const TestTrace partly = TestTrace::Even(1000, {300, 150, 190});
    const std::int64_t from = 1000;
    options.windowStart = &from;
    EXPECT_EQ(CToleranceBand::CheckProbe(curve.Limits(), &partly, options), CToleranceBand::gradeInner);
}

TEST(ToleranceBandCheck, WaitForStart)
{
    const TwoBandCurve curve;
    CBandCheckOptions options;
    options.waitForStart = true;

    // Never reaches the inner upper trace's first value (200): not judged good.
    const TestTrace cold = TestTrace::Even(1000, {20, 60, 120, 90});
    EXPECT_EQ(CToleranceBand::CheckProbe(curve.Limits(), &cold, options), CToleranceBand::gradeOutside);

    // Rising from cold, the samples below the threshold are not compared; the
    // falling side is judged from the end once it is back at the end threshold.
    const TestTrace rising = TestTrace::Even(1000, {20, 200, 210, 200, 30});
    EXPECT_EQ(CToleranceBand::CheckProbe(curve.Limits(), &rising, options), CToleranceBand::gradeOuterOnly);

    // One band: the threshold is 0.0, so the scan starts at the first value at or above it.
    const TestTrace subZero = TestTrace::Even(1000, {-20, 60, 240});
    EXPECT_EQ(CToleranceBand::CheckProbe(curve.Limits(1), &subZero, options), CToleranceBand::gradeInner);
    const TestTrace empty;
    EXPECT_EQ(CToleranceBand::CheckProbe(curve.Limits(1), &empty, options), CToleranceBand::gradeOutside);
}

}  // namespace

namespace {

// Samples every second from 0 to 14 s at 150 °C, with the given exceptions.
TestTrace RunProbe(std::vector<std::pair<std::int64_t, double>> changes)
{
    std::vector<double> values(15, 150.0);
    for (const auto& [time, value] : changes)
        values[static_cast<size_t>(time / 1000)] = value;
    return TestTrace::Even(1000, values);
}

TEST(ToleranceBandTimeline, StatesAlongARun)
{
    using Entries = std::vector<CBandTimelineEntry>;
    const TwoBandCurve curve;
    struct Case { const char* name; std::vector<std::pair<std::int64_t, double>> first, second; int bandCount; Entries expected; };
    const Case cases[] = {
        {"inside throughout", {}, {}, 2, {{0, 2}, {11000, 2}}},
        {"warning, outside, back", {{3000, 220}, {4000, 260}}, {}, 2,
         {{0, 2}, {3000, 1}, {4000, 0}, {5000, 2}, {11000, 2}}},
        {"low probe and high probe together", {{3000, 60}}, {{3000, 240}}, 2, {{0, 2}, {3000, 1}, {4000, 2}, {11000, 2}}},
        {"warning at the window end", {{10000, 220}}, {}, 2, {{0, 2}, {10000, 1}, {11000, 2}, {12000, 2}}},
        {"one band", {{3000, 220}, {4000, 260}}, {}, 1, {{0, 2}, {4000, 0}, {5000, 2}, {11000, 2}}},
        {"no band never fails", {{4000, 900}}, {}, 0, {{0, 2}, {11000, 2}}},
    };
    for (const Case& c : cases) {
        const TestTrace a = RunProbe(c.first);
        const TestTrace b = RunProbe(c.second);
        std::vector<CBandTimelineEntry> entries;
        ASSERT_TRUE(CToleranceBand::BandStateTimeline(curve.Limits(c.bandCount), {{&a, 0}, {&b, 0}}, 0,
                                                      14000, 1000, 0, entries)) << c.name;
        EXPECT_EQ(entries, c.expected) << c.name;
    }
}

TEST(ToleranceBandTimeline, ChangesAtTheEdgesOfTheStepsReadTogether)
{
    // A long run read many steps at a time: changes on either side of the
    // steps where one stretch ends and the next begins are all recorded.
    constexpr int kSteps = 20000;
    constexpr std::int64_t kWindowEnd = (kSteps - 1) * 1000LL;
    TwoBandCurve curve;
    curve.outerUpper = TestTrace::Flat(250.0, kWindowEnd);
    curve.innerUpper = TestTrace::Flat(200.0, kWindowEnd);
    curve.innerLower = TestTrace::Flat(100.0, kWindowEnd);
    curve.outerLower = TestTrace::Flat(50.0, kWindowEnd);
    std::vector<double> high(kSteps, 150.0);
    std::vector<double> low(kSteps, 150.0);
    for (const int edge : {1024, 4096, 8192, 16384}) {
        high[static_cast<size_t>(edge - 1)] = 220;   // warning
        high[static_cast<size_t>(edge)] = 260;       // outside
        low[static_cast<size_t>(edge + 1)] = 60;     // warning, low side
    }
    const TestTrace a = TestTrace::Even(1000, high);
    const TestTrace b = TestTrace::Even(1000, low);
    std::vector<CBandTimelineEntry> expected{{0, 2}};
    for (const std::int64_t edge : {1024, 4096, 8192, 16384}) {
        expected.push_back({(edge - 1) * 1000, 1});
        expected.push_back({edge * 1000, 0});
        expected.push_back({(edge + 1) * 1000, 1});
        expected.push_back({(edge + 2) * 1000, 2});
    }
    expected.push_back({kWindowEnd + 1000, 2});
    std::vector<CBandTimelineEntry> entries;
    ASSERT_TRUE(CToleranceBand::BandStateTimeline(curve.Limits(), {{&a, 0}, {&b, 0}}, 0, kWindowEnd + 5000, 1000, 0,
                                                  entries));
    EXPECT_EQ(entries, expected);
}

TEST(ToleranceBandTimeline, WindowStartGapsAndRefusals)
{
    TwoBandCurve curve;
    curve.outerUpper = TestTrace({{2000, 250}, {10000, 250}});
    const TestTrace probe = RunProbe({{1000, 900}});  // before the window: not judged
    std::vector<CBandTimelineEntry> entries;
    ASSERT_TRUE(CToleranceBand::BandStateTimeline(curve.Limits(), {{&probe, 0}}, 0, 14000, 1000, 0, entries));
    EXPECT_EQ(entries, (std::vector<CBandTimelineEntry>{{2000, 2}, {11000, 2}}));

    // A probe offset by 500 ms has no sample on the steps: nothing to record
    // until the window closes.
    ASSERT_TRUE(CToleranceBand::BandStateTimeline(curve.Limits(), {{&probe, 500}}, 0, 14000, 1000, 0, entries));
    EXPECT_EQ(entries, (std::vector<CBandTimelineEntry>{{11000, 2}}));

    // A step that is not positive (no usable sample interval): one
    // evaluation, at the first time in the window; state 2 again a whole
    // step later when it was not inside.
    for (const std::int64_t step : {0, -1000}) {
        ASSERT_TRUE(CToleranceBand::BandStateTimeline(curve.Limits(), {{&probe, 0}}, 2000, 14000, step, 0, entries));
        EXPECT_EQ(entries, (std::vector<CBandTimelineEntry>{{2000, 2}}));
        const TestTrace high = RunProbe({{2000, 900}});
        ASSERT_TRUE(CToleranceBand::BandStateTimeline(curve.Limits(), {{&high, 0}}, 2000, 14000, step, 0, entries));
        EXPECT_EQ(entries, (std::vector<CBandTimelineEntry>{{2000, 0}, {2000 + 2147483647LL, 2}}));
    }
    EXPECT_FALSE(CToleranceBand::BandStateTimeline(curve.Limits(), {}, 0, 14000, 1000, 0, entries));
    EXPECT_TRUE(entries.empty());
}

}  // namespace

// The samples at each step are found by time: on a trace with rising times
// from where the last one was, on any other from the trace's start. A trace
// with gaps, with uneven intervals or with one sample per time segment gives
// the same timeline as the same samples followed by one far before them
// (no longer rising), and a repeated time answers with its first sample.
TEST(ToleranceBandTimeline, SamplesFoundByTimeOnAnyTimeBase)
{
    using Samples = std::vector<std::pair<std::int64_t, double>>;
    const TwoBandCurve curve;
    struct Case { const char* name; Samples samples; };
    const Case cases[] = {
        {"even, one excursion", {{0, 150}, {1000, 150}, {2000, 220}, {3000, 260}, {4000, 150}, {5000, 150},
                                 {6000, 150}, {7000, 150}, {8000, 150}, {9000, 150}, {10000, 150}}},
        {"gaps", {{0, 150}, {1000, 150}, {4000, 260}, {5000, 150}, {9000, 220}, {10000, 150}}},
        {"uneven intervals", {{0, 150}, {500, 260}, {1000, 150}, {2500, 150}, {3000, 220}, {6000, 150},
                              {6001, 260}, {7000, 260}, {10000, 150}}},
        {"a sample without reading", {{0, 150}, {1000, kUnsetNoReading}, {2000, 260}, {3000, 150},
                                      {10000, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestTrace rising(c.samples);
        Samples unordered = c.samples;
        unordered.push_back({-50000, 900});
        const TestTrace searched(unordered);
        std::vector<CBandTimelineEntry> fast;
        std::vector<CBandTimelineEntry> plain;
        ASSERT_TRUE(CToleranceBand::BandStateTimeline(curve.Limits(), {{&rising, 0}}, 0, 14000, 1000, 0, fast));
        ASSERT_TRUE(CToleranceBand::BandStateTimeline(curve.Limits(), {{&searched, 0}}, 0, 14000, 1000, 0, plain));
        EXPECT_EQ(fast, plain);
        // The excursions show: at least one change below the inner band.
        EXPECT_NE(std::find_if(fast.begin(), fast.end(), [](const CBandTimelineEntry& e) { return e.state < 2; }),
                  fast.end());
    }

    // A time held twice: the first sample holding it counts.
    const TestTrace repeated({{0, 150}, {1000, 150}, {2000, 260}, {2000, 150}, {3000, 150}, {10000, 150}});
    std::vector<CBandTimelineEntry> entries;
    ASSERT_TRUE(CToleranceBand::BandStateTimeline(curve.Limits(), {{&repeated, 0}}, 0, 14000, 1000, 0, entries));
    EXPECT_EQ(entries, (std::vector<CBandTimelineEntry>{{0, 2}, {2000, 0}, {3000, 2}, {11000, 2}}));
}

}  // namespace tolerance_band_test
