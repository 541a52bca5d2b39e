// Resampling a trace onto a new regular time base, sampling it at its common
// interval, and the triangular smoothing within runs.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/tests/probe_result_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace probe_result_resample_test {

namespace {

using probe_result_fixture::Trace;

// A straight line: value = time in seconds x 10.
CProbeResult Ramp(int samples, long long interval)
{
    std::vector<double> v;
    for (int i = 0; i < samples; ++i)
        v.push_back(static_cast<double>(i) * static_cast<double>(interval) / 100.0);
    return Trace(v, interval);
}

std::vector<double> Values(const CProbeResult& trace)
{
    std::vector<double> out;
    for (int i = 0; i < trace.GetSampleCount(); ++i)
        out.push_back(trace.GetValue(static_cast<unsigned>(i)));
    return out;
}

}  // namespace

TEST(ProbeResultResample, PointsSpreadTheLostMillisecondsOverTheRange)
{
    // 0..1000 ms: the points of a 10-per-second ramp give their own times.
    const CProbeResult ramp = Ramp(11, 100);
    struct Case
    {
        int points;
        std::vector<double> times;
        long long step;
    } cases[] = {
        {3, {0, 500, 1000}, 500},
        {4, {0, 333, 666, 1000}, 333},
        {5, {0, 250, 500, 750, 1000}, 250},
        {2, {0, 1000}, 1000},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CProbeResult> out(ramp.ResampleToPoints(c.points, CMilliseconds(250), 0, 1));
        ASSERT_NE(out, nullptr) << c.points;
        ASSERT_EQ(out->GetSampleCount(), c.points);
        for (int i = 0; i < c.points; ++i)
            EXPECT_NEAR(out->GetValue(static_cast<unsigned>(i)), c.times[static_cast<std::size_t>(i)] / 100.0, 1e-9)
                << c.points << " point " << i;
        ASSERT_EQ(out->GetSampleIntervalCount(), 1);
        EXPECT_EQ(out->GetSegmentInterval(0).GetMilliseconds(), c.step) << c.points;
        EXPECT_EQ(out->GetProbeNumber(), 0);
    }
    // Without the computed step the caller's interval is the new one.
    std::unique_ptr<CProbeResult> given(ramp.ResampleToPoints(4, CMilliseconds(250), 0, 0));
    EXPECT_EQ(given->GetSegmentInterval(0).GetMilliseconds(), 250);
    EXPECT_EQ(ramp.ResampleToPoints(1, CMilliseconds(250), 0, 1), nullptr);
    EXPECT_EQ(CProbeResult(0).ResampleToPoints(5, CMilliseconds(250), 0, 1), nullptr);
}

// A trace of one segment with a reading at every sample is read directly;
// the same readings with a segment each (at the same times) go through the
// look-up by time. Both give the same values to the last bit, including the
// points before the first sample, which are gaps.
TEST(ProbeResultResample, OneSegmentGivesWhatTheLookUpGives)
{
    using probe_result_fixture::Timed;
    struct Case
    {
        long long interval;
        long long start;
        int samples;
        std::vector<int> points;
    } cases[] = {
        {1000, 0, 40, {2, 3, 13, 40, 81, 997}},
        {250, 0, 17, {2, 5, 17, 33, 64}},
        {7, 0, 30, {2, 11, 30, 59, 200}},    // odd: the half step rounds down
        {3, 0, 2, {2, 3, 4, 7}},            // two samples only
        {1000, 3000, 12, {4, 12, 25}},      // the first points lie before the trace
    };
    for (const Case& c : cases) {
        std::vector<double> readings;
        std::vector<long long> times;
        for (int i = 0; i < c.samples; ++i) {
            // A rise with an uneven wobble, so that neighbours differ.
            readings.push_back(20.0 + 3.7 * i + ((i * 7919) % 13) * 0.173);
            times.push_back(c.start + i * c.interval);
        }
        CProbeResult one = Trace(readings, c.interval);
        CSampleInterval segment = *one.GetSampleIntervalSegment(0);
        segment.SetStartTime(CMilliseconds(c.start));
        one.SetSegment(0, segment);
        const CProbeResult perSample = Timed(readings, times);
        ASSERT_EQ(one.GetSampleIntervalCount(), 1);
        ASSERT_EQ(perSample.GetSampleIntervalCount(), c.samples);
        for (int points : c.points) {
            SCOPED_TRACE(testing::Message() << "interval " << c.interval << " start " << c.start << " points "
                                            << points);
            for (int allowGaps = 0; allowGaps < 2; ++allowGaps) {
                std::unique_ptr<CProbeResult> direct(one.ResampleToPoints(points, CMilliseconds(250), allowGaps, 1));
                std::unique_ptr<CProbeResult> looked(
                    perSample.ResampleToPoints(points, CMilliseconds(250), allowGaps, 1));
                ASSERT_EQ(direct == nullptr, looked == nullptr) << allowGaps;
                if (!direct)
                    continue;
                EXPECT_EQ(Values(*direct), Values(*looked));
                EXPECT_EQ(direct->GetSegmentInterval(0).GetMilliseconds(),
                          looked->GetSegmentInterval(0).GetMilliseconds());
            }
        }
    }
}

TEST(ProbeResultResample, GapsAbandonOrFill)
{
    // The second half of the trace has no readings.
    CProbeResult trace = Trace({1, 2, 3, kSampleNoReading, kSampleNoReading});
    EXPECT_EQ(trace.ResampleToPoints(5, CMilliseconds(1000), 0, 1), nullptr);
    std::unique_ptr<CProbeResult> filled(trace.ResampleToPoints(5, CMilliseconds(1000), 1, 1));
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(Values(*filled), (std::vector<double>{1, 2, 3, kSampleGap, kSampleGap}));

    CProbeResult inPlace = Trace({1, 2, 3, kSampleNoReading, kSampleNoReading});
    inPlace.SetProbeNumber(9);
    inPlace.SetLabel("kept");
    inPlace.ResampleAtInterval(CMilliseconds(500), 0);
    EXPECT_EQ(Values(inPlace), Values(Trace({1, 2, 3, kSampleNoReading, kSampleNoReading})));
    EXPECT_EQ(inPlace.GetSegmentInterval(0).GetMilliseconds(), 1000);
}

TEST(ProbeResultResample, AtAnIntervalReplacesTheTrace)
{
    CProbeResult trace = Trace({0, 10, 20});
    trace.SetProbeNumber(4);
    trace.SetLabel("P4");
    trace.SetMeasurementType(3);
    trace.ResampleAtInterval(CMilliseconds(500), 0);
    EXPECT_EQ(Values(trace), (std::vector<double>{0, 5, 10, 15, 20}));
    EXPECT_EQ(trace.GetSegmentInterval(0).GetMilliseconds(), 500);
    EXPECT_EQ(trace.GetProbeNumber(), 4);
    EXPECT_EQ(trace.GetLabel(), CString("P4"));
    EXPECT_EQ(trace.GetMeasurementType(), 3);

    // A step that is not positive leaves the trace as it is instead of
    // walking forever.
    trace.ResampleAtInterval(CMilliseconds(0), 1);
    trace.ResampleAtInterval(CMilliseconds(-5), 1);
    EXPECT_EQ(trace.GetSampleCount(), 5);

    CProbeResult points = Trace({0, 10, 20, 30});
    points.SetProbeNumber(6);
    points.ResampleToPointsInPlace(3, CMilliseconds(1500), 0);
    EXPECT_EQ(Values(points), (std::vector<double>{0, 15, 30}));
    EXPECT_EQ(points.GetSegmentInterval(0).GetMilliseconds(), 1500);
    EXPECT_EQ(points.GetProbeNumber(), 6);
}

TEST(ProbeResultResample, CommonIntervalArray)
{
    // 0..3000 ms at 1000 ms, then 3000..6000 ms at 1500 ms: common 500 ms.
    CProbeResult trace = Trace({0, 10, 20, 30, 45, 60});
    const CSampleInterval second(CMilliseconds(1500), 3u, CMilliseconds(3000));
    trace.AddSampleInterval(&second);
    int count = 0;
    CMilliseconds iv;
    CMilliseconds start;
    std::unique_ptr<double[]> values(trace.SampleAtCommonInterval(count, iv, start, 0));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(iv.GetMilliseconds(), 500);
    EXPECT_EQ(start.GetMilliseconds(), 0);
    ASSERT_EQ(count, 12);
    EXPECT_NEAR(values[1], 5.0, 1e-9);
    EXPECT_NEAR(values[11], 55.0, 1e-9);

    // Relative to the first reading; a lookup that fails keeps its marker.
    CProbeResult late = Trace({kSampleNoReading, 100, 110, 120});
    std::unique_ptr<double[]> relative(late.SampleAtCommonInterval(count, iv, start, 1));
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(start.GetMilliseconds(), 1000);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(relative[0], 0.0);
    EXPECT_EQ(relative[1], 10.0);

    CProbeResult none = Trace({kSampleNoReading, kSampleNoReading});
    EXPECT_EQ(none.SampleAtCommonInterval(count, iv, start, 0), nullptr);
}

// Whether the readings are copied straight (one segment, a reading at every
// sample) or looked up time by time (a gap inside), each value is the one the
// look-up gives at its time.
TEST(ProbeResultResample, CommonIntervalArrayEqualsTheLookUpAtEveryTime)
{
    const std::vector<std::vector<double>> cases = {
        {20, 21.5, 23, 22, 24, 30, 31},
        {kSampleNoReading, 20, 21.5, 23, 22, 24},
        {20, 21.5, kSampleNoReading, 22, 24, 30},
    };
    for (const std::vector<double>& readings : cases) {
        SCOPED_TRACE(readings.size());
        CProbeResult trace = Trace(readings);
        for (int relative = 0; relative < 2; ++relative) {
            int count = 0;
            CMilliseconds iv;
            CMilliseconds start;
            std::unique_ptr<double[]> values(trace.SampleAtCommonInterval(count, iv, start, relative));
            ASSERT_NE(values, nullptr);
            double first = 0.0;
            int isSample = 0;
            int index = 0;
            trace.LookupValueNearTime(start, first, isSample, index, 1, 1, 1);
            for (int k = 0; k < count; ++k) {
                double expected = 0.0;
                trace.LookupValueNearTime(CMilliseconds(start.GetMilliseconds() + k * iv.GetMilliseconds()), expected,
                                          isSample, index, 1, 1, 1);
                if (relative && IsValidValue(expected))
                    expected -= first;
                EXPECT_EQ(values[k], expected) << k;
            }
        }
    }
}

TEST(ProbeResultResample, SmoothingWithinRuns)
{
    // One run: g = 2 for a window of four intervals, weights 1 2 3 2 1.
    CProbeResult trace = Trace({0, 0, 0, 9, 0, 0, 0});
    trace.Smooth(CMilliseconds(4000));
    const std::vector<double> v = Values(trace);
    EXPECT_EQ(v[0], kSampleNoValue);
    EXPECT_EQ(v[1], kSampleNoValue);
    EXPECT_NEAR(v[2], 9.0 * 2 / 9, 1e-9);
    EXPECT_NEAR(v[3], 9.0 * 3 / 9, 1e-9);
    EXPECT_NEAR(v[4], 9.0 * 2 / 9, 1e-9);
    EXPECT_EQ(v[5], kSampleNoValue);
    EXPECT_EQ(v[6], kSampleNoValue);

    // Two runs: a window never reaches across the gap, and only the outer
    // ends of the first and last runs are cut.
    CProbeResult split = Trace({3, 3, 3, 3, kSampleNoReading, 6, 6, 6, 6});
    std::vector<double> out(9, -1.0);
    split.SmoothInto(out.data(), 9, CMilliseconds(2000));
    EXPECT_EQ(out[0], kSampleNoValue);
    EXPECT_EQ(out[3], 3.0);
    EXPECT_EQ(out[4], -1.0);
    EXPECT_EQ(out[5], 6.0);
    EXPECT_EQ(out[8], kSampleNoValue);
    EXPECT_EQ(split.GetValue(0), 3.0);

    // A zero interval gives a half width of 0: the values stay.
    CProbeResult flat = Trace({1, 2, 3}, 0);
    flat.Smooth(CMilliseconds(4000));
    EXPECT_EQ(Values(flat), (std::vector<double>{1, 2, 3}));
}

TEST(ProbeResultResample, FillingTheEndsBeforeResampling)
{
    CProbeResult trace = Trace({kSampleNoReading, 5, 6, kSampleNoReading});
    trace.ExtendEndsAndResample(1);
    EXPECT_EQ(Values(trace), (std::vector<double>{5, 5, 6, 6}));
    EXPECT_EQ(trace.GetSegmentInterval(0).GetMilliseconds(), 1000);
}

}  // namespace probe_result_resample_test
