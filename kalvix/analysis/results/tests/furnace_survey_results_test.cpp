#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace furnace_survey_results_test {

using namespace results_run;

namespace {

CDegreesC Deg(double value)
{
    return CDegreesC(value, kUnitCelsius);
}

CFurnaceSurveyAnalysisSetPoint SetPoint(double temperature, double tolerance, long long start, long long end)
{
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetSetPointTemperature(Deg(temperature));
    point.SetLowerTolerance(Deg(-tolerance));
    point.SetUpperTolerance(Deg(tolerance));
    point.SetStartTime(CMilliseconds(start));
    point.SetEndTime(CMilliseconds(end));
    return point;
}

// A run, a survey analysis with display options and its results.
struct Survey
{
    TestRun run;
    CFurnaceSurveyAnalysisDisplayOptions options;
    CFurnaceSurveyAnalysis analysis;
    CFurnaceSurveyAnalysisParameters parameters;
    CFurnaceSurveyAnalysisResults results{&analysis};

    Survey()
    {
        analysis.SetOwnsDisplayOptions(0);
        analysis.SetDisplayOptions(&options);
        parameters.m_nApproachBandMode = 0;   // no overshoot check unless asked
    }
    int Calculate(unsigned items = 127) { return results.Calculate(run.get(), items, &parameters, 0); }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (int i = 0; i < run.run->GetAlarmCount(); ++i)
            codes.push_back(run.run->GetAlarm(i)->GetTextCode());
        return codes;
    }
};

}  // namespace

TEST(FurnaceSurveyResults, StatisticsPerProbeAndSetPoint)
{
    Survey s;
    s.run.Add(Trace(1, {98, 99, 100, 101, 102}));
    s.run.Add(Trace(2, {50, 50, 50, 50, 50}, 1000, 3));   // humidity: no row
    s.run.Add(Trace(3, {100, 100, 100, 100, 100}));
    s.parameters.AddSetPoint(SetPoint(100, 5, 0, 4000));
    // A window of seconds: the survey time is not what this run is about.
    s.parameters.SetCheckEnabled(CFurnaceSurveyAnalysisResults::checkDuration, 0);
    ASSERT_EQ(s.Calculate(), 1);

    ASSERT_EQ(s.results.GetRowCount(), 2);
    const CFurnaceSurveyResult* first = s.results.GetSurveyResult(0, 0);
    ASSERT_TRUE(first && first->IsValid());
    EXPECT_DOUBLE_EQ(first->GetMinimum(), 98.0);
    EXPECT_DOUBLE_EQ(first->GetMaximum(), 102.0);
    EXPECT_DOUBLE_EQ(first->GetAverage(), 100.0);
    EXPECT_NEAR(first->GetSpread(), 4.0, 1e-9);
    EXPECT_NEAR(first->GetMaximumDeviation(), 2.0, 1e-9);
    EXPECT_NEAR(first->GetMinimumDeviation(), -2.0, 1e-9);
    EXPECT_EQ(first->GetFirstSample(), 0);
    EXPECT_EQ(first->GetLastSample(), 4);
    EXPECT_EQ(s.results.GetSurveyResult(1, 0)->GetProbeNumber(), 3);

    EXPECT_EQ(s.results.GetLowestMinimumProbe(0), 1);
    EXPECT_EQ(s.results.GetHighestMaximumProbe(0), 1);
    EXPECT_NEAR(s.results.GetUniformity(0), 4.0, 1e-9);
    EXPECT_EQ(s.results.GetEarliestArrivalProbe(0), 1);
    EXPECT_EQ(s.results.GetPassFailStatus(), 2);
    EXPECT_EQ(s.results.HasValidResult(), 1);
}

TEST(FurnaceSurveyResults, WindowsWithoutTwoSetSamplesGiveEmptyEntries)
{
    Survey s;
    s.run.Add(Trace(1, {100, 100, 100, 100}));
    s.run.Add(Trace(2, {100, kUnsetNoReading, kUnsetNoReading, 100}));
    s.parameters.AddSetPoint(SetPoint(100, 5, 1000, 2000));   // probe 2 has nothing set here
    s.parameters.AddSetPoint(SetPoint(100, 5, 1000, 1000));   // one sample
    ASSERT_EQ(s.Calculate(), 1);
    EXPECT_TRUE(s.results.GetSurveyResult(0, 0)->IsValid());
    const CFurnaceSurveyResult* unset = s.results.GetSurveyResult(1, 0);
    EXPECT_FALSE(unset->IsValid());
    EXPECT_EQ(unset->GetProbeNumber(), 2);
    for (int row = 0; row < 2; ++row) {
        const CFurnaceSurveyResult* single = s.results.GetSurveyResult(row, 1);
        EXPECT_FALSE(single->IsValid());
        EXPECT_EQ(single->GetProbeNumber(), row + 1);
    }
    EXPECT_FALSE(s.results.GetOverallResult(1)->IsValid());

    // A second calculation over a window without set samples does not keep
    // the earlier result.
    CFurnaceSurveyAnalysisParameters only;
    only.AddSetPoint(SetPoint(100, 5, 0, 3000));
    ASSERT_EQ(s.results.Calculate(s.run.get(), 127, &only, 0), 1);
    EXPECT_TRUE(s.results.GetSurveyResult(1, 0)->IsValid());
    ASSERT_EQ(s.results.Calculate(s.run.get(), 127, &s.parameters, 0), 1);
    EXPECT_FALSE(s.results.GetSurveyResult(1, 0)->IsValid());
}

// A set point a live survey has found the start of but not yet the end:
// its window runs to the last sample, as if it ended there, and a probe
// without a start time has none (no time is added to one that is not
// there).
TEST(FurnaceSurveyResults, ASetPointWithoutAnEndYetRunsToTheLastSample)
{
    Survey s;
    s.run.Add(Trace(1, {90, 99, 100, 101, 104}));
    // A probe that starts later: its window is its own start added to the
    // set point's times.
    CProbeResult* late = Trace(2, {90, 100, 100, 100, 100});
    late->SetStartTime(CMilliseconds(500));
    s.run.Add(late);
    // A live probe without a start time yet has no window at all.
    CProbeResult* waiting = Trace(3, {100, 100});
    waiting->SetStartTime(CMilliseconds(kUnsetTime));
    s.run.Add(waiting);
    s.parameters.AddSetPoint(SetPoint(100, 5, 1000, kUnsetTime));
    s.parameters.SetCheckEnabled(CFurnaceSurveyAnalysisResults::checkDuration, 0);
    ASSERT_EQ(s.Calculate(), 1);
    const CFurnaceSurveyResult* first = s.results.GetSurveyResult(0, 0);
    ASSERT_TRUE(first && first->IsValid());
    EXPECT_DOUBLE_EQ(first->GetMinimum(), 99.0);
    EXPECT_DOUBLE_EQ(first->GetMaximum(), 104.0);
    const CFurnaceSurveyResult* second = s.results.GetSurveyResult(1, 0);
    ASSERT_TRUE(second && second->IsValid());
    EXPECT_DOUBLE_EQ(second->GetMinimum(), 100.0);
    EXPECT_DOUBLE_EQ(second->GetMaximum(), 100.0);
    const CFurnaceSurveyResult* third = s.results.GetSurveyResult(2, 0);
    EXPECT_FALSE(third != nullptr && third->IsValid());
}

TEST(FurnaceSurveyResults, EqualMinimaTieAndPooledCpkUsesTheMeanOfAverages)
{
    Survey s;
    s.run.Add(Trace(1, {100, 100, 100, 100, 100}));
    s.run.Add(Trace(2, {104, 104, 104}, 2000));
    s.run.Add(Trace(3, {100 + 1e-10, 104, 104, 104, 104}));
    s.parameters.AddSetPoint(SetPoint(100, 10, 0, 4000));
    ASSERT_EQ(s.Calculate(), 1);
    const CFurnaceSurveyOverallResult* overall = s.results.GetOverallResult(0);
    ASSERT_TRUE(overall && overall->IsValid());
    EXPECT_EQ(overall->m_lowestMinimumProbe.m_nProbeNumber, 1);
    ASSERT_EQ(overall->m_lowestMinimumTies.size(), 2u);
    EXPECT_EQ(overall->m_lowestMinimumTies[1].m_nProbeNumber, 3);
    EXPECT_EQ(overall->m_lowestMinimumTies[1].m_nOverlayIndex, -1);

    // Samples: five 100s, three 104s and probe 3's five; the mean is that of
    // the three probe averages.
    const std::vector<double> pooled = {100, 100, 100, 100, 100, 104, 104, 104, 100 + 1e-10, 104, 104, 104, 104};
    double sigma = 0.0;
    ASSERT_EQ(ComputeStdDev(static_cast<int>(pooled.size()), pooled.data(), &sigma), kMathOk);
    const double mean = (100.0 + 104.0 + (100 + 1e-10 + 4 * 104.0) / 5) / 3;
    const double expected = std::min(110.0 - mean, mean - 90.0) / (3 * sigma);
    EXPECT_NEAR(overall->m_dCpk, expected, 1e-9);
}

TEST(FurnaceSurveyResults, ProbesThatNeverArriveLeaveTheArrivalsUnset)
{
    Survey s;
    s.run.Add(Trace(1, {50, 60, 70, 80, 80}));
    s.parameters.AddSetPoint(SetPoint(100, 5, 0, 4000));
    ASSERT_EQ(s.Calculate(), 1);
    const CFurnaceSurveyOverallResult* overall = s.results.GetOverallResult(0);
    ASSERT_TRUE(overall->IsValid());
    EXPECT_EQ(overall->m_earliestArrivalProbe.m_nProbeNumber, -1);
    EXPECT_EQ(overall->m_latestArrivalProbe.m_nProbeNumber, -1);
    EXPECT_EQ(overall->m_earliestArrival.GetMilliseconds(), CFurnaceSurveyOverallResult::kNoArrival);
    EXPECT_EQ(overall->m_latestArrival.GetMilliseconds(), CFurnaceSurveyOverallResult::kNoArrival);
}

TEST(FurnaceSurveyResults, SetPointsOfOneArrivalLevelGiveWhatEachGivesAlone)
{
    // The arrivals at a set point's lower band edge; set points of the same
    // edge (100 - 5, 110 - 15) share them, another edge has its own.
    const std::vector<CFurnaceSurveyAnalysisSetPoint> points = {
        SetPoint(100, 5, 3000, 5000), SetPoint(110, 15, 6000, 8000), SetPoint(90, 5, 4000, 8000),
        SetPoint(100, 5, 5000, 8000)};
    auto addProbes = [](Survey& s) {
        s.run.Add(Trace(1, {20, 60, 96, 100, 100, 100, 100, 100, 90}));
        s.run.Add(Trace(2, {20, 40, 86, 91, 97, 100, 100, 100, 95}));
        s.run.Add(Trace(3, {20, 30, 50, 88, 92, 94, 100, 100, 100}));
    };
    Survey all;
    addProbes(all);
    for (const CFurnaceSurveyAnalysisSetPoint& point : points)
        all.parameters.AddSetPoint(point);
    ASSERT_EQ(all.Calculate(), 1);
    for (size_t j = 0; j < points.size(); ++j) {
        SCOPED_TRACE(j);
        Survey alone;
        addProbes(alone);
        alone.parameters.AddSetPoint(points[j]);
        ASSERT_EQ(alone.Calculate(), 1);
        const CFurnaceSurveyOverallResult* got = all.results.GetOverallResult(static_cast<int>(j));
        const CFurnaceSurveyOverallResult* want = alone.results.GetOverallResult(0);
        ASSERT_TRUE(got && want && got->IsValid() && want->IsValid());
        EXPECT_EQ(got->m_earliestArrivalProbe.m_nProbeNumber, want->m_earliestArrivalProbe.m_nProbeNumber);
        EXPECT_EQ(got->m_latestArrivalProbe.m_nProbeNumber, want->m_latestArrivalProbe.m_nProbeNumber);
        EXPECT_EQ(got->m_earliestArrival.GetMilliseconds(), want->m_earliestArrival.GetMilliseconds());
        EXPECT_EQ(got->m_latestArrival.GetMilliseconds(), want->m_latestArrival.GetMilliseconds());
    }
    EXPECT_EQ(all.results.GetOverallResult(1)->m_latestArrival.GetMilliseconds(), 6000);
    EXPECT_EQ(all.results.GetOverallResult(2)->m_latestArrival.GetMilliseconds(), 3000);
    EXPECT_EQ(all.results.GetOverallResult(2)->m_earliestArrival.GetMilliseconds(), 2000);
}

// The arrivals (and so the recovery time) come from the run's readings,
// whatever its zooms say: a run new to the views may still carry a previous
// run's axes, or none yet, when its survey is first calculated, and opened
// again it must show the same. At 95 °C probe 1 leads at 2 s, probe 3 lags
// at 6 s.
TEST(FurnaceSurveyResults, TheArrivalsComeFromTheReadingsWhateverTheRunsZoom)
{
    const struct
    {
        const char* name;
        CZoom full;
    } cases[] = {
        {"the run's own", CZoom(CMilliseconds(0), CMilliseconds(8000), 20.0, 100.0)},
        {"a previous run's axes", CZoom(CMilliseconds(0), CMilliseconds(2500), 20.0, 210.0)},
        {"none made yet", CZoom()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Survey s;
        s.run.Add(Trace(1, {20, 60, 96, 100, 100, 100, 100, 100, 90}));
        s.run.Add(Trace(2, {20, 40, 86, 91, 97, 100, 100, 100, 95}));
        s.run.Add(Trace(3, {20, 30, 50, 88, 92, 94, 100, 100, 100}));
        s.run.run->SetFullZoom(c.full);
        s.parameters.AddSetPoint(SetPoint(100, 5, 6000, 8000));
        ASSERT_EQ(s.Calculate(), 1);
        const CFurnaceSurveyOverallResult* overall = s.results.GetOverallResult(0);
        ASSERT_TRUE(overall != nullptr && overall->IsValid());
        EXPECT_EQ(overall->m_earliestArrivalProbe.m_nProbeNumber, 1);
        EXPECT_EQ(overall->m_latestArrivalProbe.m_nProbeNumber, 3);
        EXPECT_EQ(s.results.GetArrivalSpread(0).GetMilliseconds(), 4000);
    }
}

// The arrival of a probe of many blocks of readings is its first meeting of
// the band's lower edge as the time at analysis alone finds it, wherever it
// lies against the blocks the survey passes over, with a marker (which
// meets any level) or a failure before it.
TEST(FurnaceSurveyResults, ArrivalsOverManyBlocksAreTheTimeAtAnalysisFirstMeetings)
{
    constexpr double kFailed = 9999.0;
    const struct
    {
        const char* name;
        int arrival;
        int markerAt;
        double marker;
        int failureAt;
    } cases[] = {
        {"in the first block", 3, -1, 0.0, -1},
        {"at a block's last reading", 1023, -1, 0.0, -1},
        {"at a block's first reading", 1024, -1, 0.0, -1},
        {"deep in a later block", 2711, -1, 0.0, -1},
        {"never", 4000, -1, 0.0, -1},
        {"a marker in a block before", 2711, 700, kUnsetEventMark, -1},
        {"no reading in a block before", 2711, 1500, kUnsetNoReading, -1},
        {"a failure before it", 2711, -1, 0.0, 2000},
        {"a failure after it", 2711, -1, 0.0, 2900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(3000);
        for (int k = 0; k < 3000; ++k)
            values[static_cast<size_t>(k)] = k < c.arrival ? 20.0 + 70.0 * k / c.arrival : 100.0;
        if (c.markerAt >= 0)
            values[static_cast<size_t>(c.markerAt)] = c.marker;
        if (c.failureAt >= 0)
            std::fill(values.begin() + c.failureAt, values.end(), kFailed);
        Survey s;
        s.run.Add(Trace(1, values));
        s.run.Add(Trace(2, std::vector<double>(3000, 100.0)));
        s.parameters.SetCheckFlags(0);
        s.parameters.AddSetPoint(SetPoint(100, 5, 2995000, 2999000));
        ASSERT_EQ(s.Calculate(), 1);

        // The time at analysis alone, its level the band's lower edge.
        CTimeAtMeasurementAnalysis levelAnalysis;
        levelAnalysis.SetInstance(0);
        levelAnalysis.SetFlags(1);
        CTimeAtMeasurementAnalysisParameters level;
        level.ClearAlarmParameters();
        level.AddLevel(95.0, 1, 0);
        level.GetZoneCalculation().SetCalculationType(1);
        CTimeAtMeasurementAnalysisResults times(&levelAnalysis);
        CZoom full = s.run->GetFullZoom();
        CZoom readings;
        ASSERT_TRUE(s.run->CalculateTimeExtents(readings, 0));
        full.SetStartTime(readings.GetStartTime());
        full.SetEndTime(readings.GetEndTime());
        ASSERT_EQ(times.CalculateZoom(s.run.get(), &full, -1, 1, &level, 0), 1);
        const CTimeAtMeasurementResult* entry = times.GetResult(0, 0, 0);
        ASSERT_NE(entry, nullptr);
        const bool arrives = IsSetTime(entry->GetFirstTime()) &&
                             (c.failureAt < 0 || entry->GetFirstTime().GetMilliseconds() < c.failureAt * 1000LL);

        const CFurnaceSurveyOverallResult* overall = s.results.GetOverallResult(0);
        ASSERT_TRUE(overall != nullptr && overall->IsValid());
        ASSERT_EQ(overall->m_latestArrivalProbe.m_nProbeNumber, arrives ? 1 : 2);
        if (arrives) {
            EXPECT_EQ(overall->m_latestArrival.GetMilliseconds(), entry->GetFirstTime().GetMilliseconds());
        }
        if (c.markerAt < 0 && c.failureAt < 0 && c.arrival < 3000) {
            EXPECT_EQ(overall->m_latestArrival.GetMilliseconds(), c.arrival * 1000LL);
        }
    }
}

TEST(FurnaceSurveyResults, LimitChecks)
{
    struct Case {
        const char* name;
        int checks;
        double minimum, maximum, average;
        std::vector<int> codes;
        double measured, limit;
        int above;
    };
    const double lower = 98.0;
    const Case cases[] = {
        {"minimum just inside the margin", 7, lower - 0.00005, 100, 100, {}, 0, 0, 0},
        {"minimum below", 1, lower - 0.0002, 100, 100, {33035}, lower - 0.0002, lower, 0},
        {"deviation rounds to the tolerance", 8, 99, 102.00004, 100, {}, 0, 0, 0},
        {"both deviations out: one alarm", 8, 97, 103, 100, {33038}, 3, 2, 1},
        {"minimum check off", 6, 90, 110, 100, {33036}, 110, 102, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Survey s;
        s.run.Add(Trace(1, {100, 100}));
        s.parameters.AddSetPoint(SetPoint(100, 2, 0, 1000));
        s.parameters.SetCheckFlags(c.checks);
        CFurnaceSurveyResult r;
        r.SetMinimum(c.minimum);
        r.SetMaximum(c.maximum);
        r.SetAverage(c.average);
        r.SetMaximumDeviation(c.maximum - 100);
        r.SetMinimumDeviation(c.minimum - 100);
        s.results.CheckResultLimits(s.run.get(), &s.parameters, r, 0, 0);
        const std::vector<int>& expected = c.codes;
        EXPECT_EQ(s.Codes(), expected);
        if (expected.size() == 1 && c.measured != 0) {
            const CAlarm* alarm = s.run->GetAlarm(0);
            EXPECT_NEAR(alarm->GetMeasuredValue(), c.measured, 1e-9);
            EXPECT_NEAR(alarm->GetLimit(), c.limit, 1e-9);
            EXPECT_EQ(alarm->GetAbove(), c.above);
            EXPECT_EQ(alarm->m_nItemIndex, 0);
            EXPECT_EQ(alarm->GetAnalysisType(), 18);
        }
        EXPECT_EQ(r.HasAlarm(), expected.empty() ? 0 : 1);
    }
}

TEST(FurnaceSurveyResults, BuiltInSensorGetsStatisticsButNoLimitAlarms)
{
    Survey s;
    CProbeResult* sensor = Trace(1, {150, 150, 150});
    sensor->SetProbeType(7);
    s.run.Add(sensor);
    s.parameters.AddSetPoint(SetPoint(100, 5, 0, 2000));
    s.parameters.SetCheckEnabled(CFurnaceSurveyAnalysisResults::checkDuration, 0);
    ASSERT_EQ(s.Calculate(), 1);
    EXPECT_TRUE(s.results.GetSurveyResult(0, 0)->IsValid());
    EXPECT_TRUE(s.Codes().empty());
    EXPECT_EQ(s.results.GetPassFailStatus(), 2);
}

TEST(FurnaceSurveyResults, OvershootBeforeTheWindowRaisesOneAlarm)
{
    Survey s;
    s.run.Add(Trace(1, {20, 80, 120, 100, 100, 100}));
    s.run.Add(Trace(2, {20, 130, 100, 100, 100, 100}));
    s.run.Add(Trace(3, {20, 80, 90, 130, 100, 100}));   // above only at the window start
    s.parameters.m_nApproachBandMode = 1;
    s.parameters.SetCheckFlags(0);
    s.parameters.AddSetPoint(SetPoint(100, 5, 3000, 5000));
    ASSERT_EQ(s.Calculate(), 1);
    ASSERT_EQ(s.Codes(), std::vector<int>{5});
    EXPECT_EQ(s.run->GetAlarm(0)->m_nProbe, 0);
    EXPECT_DOUBLE_EQ(s.run->GetAlarm(0)->GetLimit(), 100.0);
    EXPECT_EQ(s.results.GetOverallResult(0)->m_bOvershoot, 1);

    Survey atStart;   // the only excursion sits exactly at the window start
    atStart.run.Add(Trace(1, {20, 80, 90, 130, 100, 100}));
    atStart.parameters.m_nApproachBandMode = 1;
    atStart.parameters.AddSetPoint(SetPoint(100, 50, 3000, 5000));
    atStart.parameters.GetSetPoint(0)->SetUpperTolerance(Deg(5));
    atStart.parameters.SetCheckFlags(0);
    ASSERT_EQ(atStart.Calculate(), 1);
    EXPECT_TRUE(atStart.Codes().empty());
}

// A long approach searched for its first reading above the band, wherever
// it lies among the stretches of readings below it: the alarm carries that
// reading; readings without a value (far above the band in number) and one
// exactly on the band's top are no overshoot.
TEST(FurnaceSurveyResults, TheFirstReadingAboveTheBandInALongApproachIsTheOvershoot)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, double>> readings;   // sample, reading over the approach's 100
        double overshoot;                                // the alarm's value, 0 without one
    };
    const Case cases[] = {
        {"in the first samples", {{10, 111.0}, {200, 120.0}}, 111.0},
        {"after readings without a value", {{5, kUnsetNoReading}, {70, kUnsetNoReading}, {100, 112.0}}, 112.0},
        {"first of a stretch", {{64, 113.0}, {65, 125.0}}, 113.0},
        {"among the last samples before the window", {{390, 114.0}}, 114.0},
        {"on the band's top only", {{150, 105.0}, {399, 105.0}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values(451, 100.0);
        for (const auto& [sample, reading] : c.readings)
            values[static_cast<size_t>(sample)] = reading;
        Survey s;
        s.run.Add(Trace(1, values));
        s.parameters.m_nApproachBandMode = 1;
        s.parameters.SetCheckFlags(0);
        s.parameters.AddSetPoint(SetPoint(100, 5, 400000, 450000));
        ASSERT_EQ(s.Calculate(), 1);
        if (c.overshoot == 0.0) {
            EXPECT_TRUE(s.Codes().empty());
            EXPECT_EQ(s.results.GetOverallResult(0)->m_bOvershoot, 0);
            continue;
        }
        ASSERT_EQ(s.Codes(), std::vector<int>{CFurnaceSurveyAnalysisResults::codeOvershoot});
        EXPECT_DOUBLE_EQ(s.run->GetAlarm(0)->GetMeasuredValue(), c.overshoot);
        EXPECT_EQ(s.results.GetOverallResult(0)->m_bOvershoot, 1);
    }
}

// A thermocouple that fails reads far above the range from then on: at
// every set point its readings from the failure on are neither an
// overshoot nor an arrival, and the probe is listed as failed once.
TEST(FurnaceSurveyResults, AFailedProbesReadingsAreNoOvershootOrArrivalAtAnySetPoint)
{
    constexpr double kFailed = 9999.0;
    Survey s;
    s.run.Add(Trace(1, {20, 80, 100, 100, 100, 100, 100, 100, 100, 100}));
    s.run.Add(Trace(2, {20, 60, kFailed, kFailed, kFailed, kFailed, kFailed, kFailed, kFailed, kFailed}));
    s.parameters.m_nApproachBandMode = 1;
    s.parameters.m_nOvershootCheck = 1;
    s.parameters.SetCheckFlags(0);
    s.parameters.AddSetPoint(SetPoint(100, 5, 3000, 5000));
    s.parameters.AddSetPoint(SetPoint(100, 5, 6000, 8000));
    ASSERT_EQ(s.Calculate(), 1);
    const std::vector<int> codes = s.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CFurnaceSurveyAnalysisResults::codeOvershoot), 0);
    for (int j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const CFurnaceSurveyOverallResult* overall = s.results.GetOverallResult(j);
        ASSERT_NE(overall, nullptr);
        EXPECT_EQ(overall->m_bOvershoot, 0);
        EXPECT_EQ(overall->m_earliestArrivalProbe.m_nProbeNumber, 1);
        EXPECT_EQ(overall->m_latestArrivalProbe.m_nProbeNumber, 1);
        EXPECT_EQ(s.results.GetFailedProbes(j), std::vector<int>{2});
    }
}

TEST(FurnaceSurveyResults, WindowsShorterThanHalfAnHourRaiseTheDurationAlarm)
{
    Survey s;
    s.run.Add(Trace(1, {100, 100}));
    s.parameters.AddSetPoint(SetPoint(100, 5, 0, 1800000));
    s.parameters.AddSetPoint(SetPoint(100, 5, 0, 1799999));
    CFurnaceSurveyAnalysisResults::CheckSurveyDuration(s.run.get(), &s.parameters);
    ASSERT_EQ(s.Codes(), std::vector<int>{34128});
    const CAlarm* alarm = s.run->GetAlarm(0);
    EXPECT_EQ(alarm->m_nItemIndex, 1);
    EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), 1799999.0);
    EXPECT_DOUBLE_EQ(alarm->GetLimit(), 1800000.0);
    EXPECT_EQ(alarm->GetAbove(), 0);
}

// One verdict per set point, the one every grid and report shows: a
// reading outside the tolerance, an overshoot before the window or (with the
// survey-time check on) a window shorter than the survey's minimum time fails
// that set point and no other.
TEST(FurnaceSurveyResults, ASetPointFailsOnItsLimitsItsOvershootOrItsSurveyTime)
{
    const struct
    {
        const char* name;
        double peak;            // probe 2's highest reading in the first window
        bool overshootBefore;   // probe 1 exceeds the limit before the first window
        long long firstEndMs;   // the first window's end (the survey's minimum time is 4 s)
        bool timeChecked;
        bool firstFails;
        int durationAlarms;
    } cases[] = {
        {"all in the tolerance and long enough", 103.0, false, 8000, true, false, 0},
        {"a reading above the tolerance", 106.5, false, 8000, true, true, 0},
        {"an overshoot before the window", 103.0, true, 8000, true, true, 0},
        {"a window shorter than the minimum survey time", 103.0, false, 6000, true, true, 1},
        {"the same window with the survey time unchecked", 103.0, false, 6000, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Survey s;
        // 0-2 s approach, 3-8 s the first set point, 9-14 s the second.
        std::vector<double> first = {80, c.overshootBefore ? 107.0 : 95.0, 99, 100, 100, 100, 100, 100, 100,
                                     200, 200, 200, 200, 200, 200};
        std::vector<double> second = {80, 95, 99, 100, 101, c.peak, 101, 100, 100, 200, 201, 199, 200, 200, 200};
        s.run.Add(Trace(1, first));
        s.run.Add(Trace(2, second));
        s.parameters.AddSetPoint(SetPoint(100, 5, 3000, c.firstEndMs));
        s.parameters.AddSetPoint(SetPoint(200, 5, 9000, 14000));
        s.parameters.GetSetPoint(0)->SetApproachStart(CMilliseconds(0));
        s.parameters.m_nApproachBandMode = 1;
        s.parameters.m_nOvershootCheck = 1;
        s.parameters.SetMinimumSurveyTime(CMilliseconds(4000));
        s.parameters.SetCheckEnabled(CFurnaceSurveyAnalysisResults::checkDuration, c.timeChecked);
        CFurnaceSurveyAnalysisResults::CheckSurveyDuration(s.run.get(), &s.parameters);
        ASSERT_EQ(s.Calculate(), 1);
        EXPECT_EQ(s.results.IsSetPointFailed(0, s.run.get()), c.firstFails);
        EXPECT_FALSE(s.results.IsSetPointFailed(1, s.run.get()));
        EXPECT_EQ(s.results.GetPassFailStatus(), c.firstFails ? 0 : 2);
        int durations = 0;
        for (int i = 0; i < s.run.run->GetAlarmCount(); ++i) {
            const CAlarm* alarm = s.run.run->GetAlarm(i);
            if (alarm->GetTextCode() != CFurnaceSurveyAnalysisResults::codeDuration)
                continue;
            ++durations;
            EXPECT_DOUBLE_EQ(alarm->GetLimit(), 4000.0);
            EXPECT_EQ(alarm->m_nItemIndex, 0);
        }
        EXPECT_EQ(durations, c.durationAlarms);
    }
}

TEST(FurnaceSurveyResults, AnalysisRefusesOverlaysAndLiveRuns)
{
    Survey s;
    s.run.Add(Trace(1, {100, 100}));
    s.analysis.SetFlags(0);
    s.analysis.SetVekfile(s.run.get());
    EXPECT_EQ(s.analysis.Calculate(), 1);   // flags 0: nothing calculated
    EXPECT_EQ(dynamic_cast<CFurnaceSurveyAnalysisResults*>(s.analysis.GetResults())->GetRowCount(), 0);
    s.run->SetRealTime(1, false);
    EXPECT_EQ(s.analysis.CanCalculate(), 0);
    s.run->SetRealTime(0, false);
    s.run->m_bIsOverlay = 1;
    EXPECT_EQ(s.analysis.CanCalculate(), 0);
}

// ---------------------------------------------------------------------------
// A two-logger survey with three set points

namespace {

struct LoggerSet
{
    TestRun base;
    CFurnaceSurveyAnalysisDisplayOptions options;
    CFurnaceSurveyAnalysisParameters* parameters = new CFurnaceSurveyAnalysisParameters;

    static CResultsSet SurveySet(CFurnaceSurveyAnalysisDisplayOptions* options)
    {
        CFurnaceSurveyAnalysis analysis;
        analysis.SetOwnsDisplayOptions(0);
        analysis.SetDisplayOptions(options);
        CResultsSet set;
        set.SetCategory(2);
        set.AddAnalysis(&analysis);
        return set;
    }
    CVekfile* AddLogger(std::vector<CProbeResult*> probes, bool visible = true)
    {
        auto* overlay = new CVekfile(0);
        for (CProbeResult* p : probes)
            overlay->AddProbeResult(p);
        overlay->m_bMultiLogger = 1;
        base->AddOverlay(overlay);
        overlay->AddResultsSet(SurveySet(&options));
        overlay->ResetResultsSets(false, false, 99);
        base->SetOverlayVisible(base->GetOverlayCount() - 1, visible ? 1 : 0);
        return overlay;
    }
    LoggerSet()
    {
        base->m_bMultiLogger = 1;
        base.recipe->AddAnalysisParameters(parameters);
        parameters->m_nApproachBandMode = 0;
        base->AddResultsSet(SurveySet(&options));
        base->ResetResultsSets(false, false, 99);
    }
    CFurnaceSurveyAnalysisResults* Results(CVekfile* run)
    {
        CAnalysis* analysis = run->FindAnalysis(18, 2, 0);
        return analysis ? dynamic_cast<CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
    }
    // Every logger's run, then the combination on the base run.
    int CalculateAll()
    {
        for (int i = 0; i < base->GetOverlayCount(); ++i)
            base->GetOverlay(i)->FindAnalysis(18, 2, 0)->Calculate();
        base->FindAnalysis(18, 2, 0)->Calculate();
        return Results(base.get())->IsApplicable(base.get());
    }
};

}  // namespace

TEST(FurnaceSurveyMultiLogger, CombinesTheShownLoggersPerSetPoint)
{
    LoggerSet set;
    auto levels = [](double offset) {
        return std::vector<double>{100 + offset, 100 + offset, 200 + offset, 200 + offset, 300 + offset,
                                   300 + offset};
    };
    set.base.Add(Trace(1, levels(0), 600000));
    set.base.Add(Trace(2, levels(1), 600000));
    set.AddLogger({Trace(1, levels(0.5), 600000)});
    set.AddLogger({Trace(1, levels(-1), 600000)});
    set.AddLogger({Trace(1, levels(-10), 600000)}, false);   // hidden: takes no part
    set.parameters->AddSetPoint(SetPoint(100, 5, 0, 600000));
    set.parameters->AddSetPoint(SetPoint(200, 5, 1200000, 1800000));
    set.parameters->AddSetPoint(SetPoint(300, 5, 2400000, 3000000));
    ASSERT_EQ(set.CalculateAll(), 1);

    CFurnaceSurveyAnalysisResults* combined = set.Results(set.base.get());
    ASSERT_EQ(combined->GetOverallResultCount(), 3);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const CFurnaceSurveyOverallResult* o = combined->GetOverallResult(j);
        EXPECT_EQ(o->m_lowestMinimumProbe, (SProbeNumberOverlayIndexPair{1, 1}));
        EXPECT_EQ(o->m_highestMaximumProbe, (SProbeNumberOverlayIndexPair{2, -1}));
        EXPECT_NEAR(o->GetUniformity(), 2.0, 1e-9);
        EXPECT_NEAR(o->m_dLowestMinimumDeviation, -1.0, 1e-9);
    }
    // The survey run names the same extreme probes at every set point: the
    // second overlay's probe 1 (after the base run's two probes and the
    // first overlay's one) and the base run's probe 2.
    int first = 0;
    int second = 0;
    set.base->GetFurnaceSurveyReferenceProbes(first, second);
    EXPECT_EQ(first, -1);   // not a survey run
    set.base->SetRunType(1);
    set.base->GetFurnaceSurveyReferenceProbes(first, second);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);

    // Each logger's own table is left as calculated.
    EXPECT_EQ(set.Results(set.base->GetOverlay(1))->GetOverallResult(0)->m_lowestMinimumProbe,
              (SProbeNumberOverlayIndexPair{1, -1}));
}

// One overshoot alarm per set point across the loggers: a logger whose base
// run already holds the set point's overshoot raises none of its own, and
// raises its own for a set point the base run's alarm is not for.
TEST(FurnaceSurveyMultiLogger, AnOvershootTheBaseRunHoldsIsNotRaisedAgain)
{
    for (const int baseSetPoint : {0, 1}) {
        SCOPED_TRACE(baseSetPoint);
        LoggerSet set;
        set.parameters->m_nApproachBandMode = 1;
        set.parameters->SetCheckFlags(0);
        set.base.Add(Trace(1, {20, 80, 90, 100, 100, 100}));
        CVekfile* logger = set.AddLogger({Trace(1, {20, 130, 90, 100, 100, 100})});
        set.parameters->AddSetPoint(SetPoint(100, 5, 3000, 5000));
        set.parameters->AddSetPoint(SetPoint(100, 5, 3000, 5000));
        CAlarm held;
        held.SetTextCode(CFurnaceSurveyAnalysisResults::codeOvershoot);
        held.SetSource(CAlarm::sourceAnalysis);
        held.m_nItemIndex = baseSetPoint;
        set.base->AddAlarm(held);
        logger->FindAnalysis(18, 2, 0)->Calculate();
        std::vector<int> raisedFor;
        for (int i = 0; i < logger->GetAlarmCount(); ++i)
            if (logger->GetAlarm(i)->GetTextCode() == CFurnaceSurveyAnalysisResults::codeOvershoot)
                raisedFor.push_back(logger->GetAlarm(i)->m_nItemIndex);
        EXPECT_EQ(raisedFor, std::vector<int>{1 - baseSetPoint});
    }
}

// The run's calculation combines its loggers into the base run's result,
// unless the run shows its loggers on separate tabs: each tab then keeps
// its own logger's result.
TEST(FurnaceSurveyMultiLogger, LoggersOnSeparateTabsAreNotCombined)
{
    for (const bool tabs : {false, true}) {
        SCOPED_TRACE(tabs);
        LoggerSet set;
        set.base.Add(Trace(1, {100, 100, 100}, 600000));
        set.AddLogger({Trace(1, {96, 96, 96}, 600000)});
        set.parameters->AddSetPoint(SetPoint(100, 5, 0, 1200000));
        set.base->SetSeparateLoggerTabs(tabs ? 1 : 0, true);
        set.base->CalculateRun(true, false, 0);
        const CFurnaceSurveyOverallResult* o = set.Results(set.base.get())->GetOverallResult(0);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->m_lowestMinimumProbe, (SProbeNumberOverlayIndexPair{1, tabs ? -1 : 0}));
        EXPECT_NEAR(o->m_dLowestMinimumDeviation, tabs ? 0.0 : -4.0, 1e-9);
    }
}

TEST(FurnaceSurveyMultiLogger, TieWithTheBaseRunListsBothRuns)
{
    LoggerSet set;
    set.base.Add(Trace(1, {100, 100, 100}, 600000));
    set.AddLogger({Trace(4, {100, 100, 100}, 600000)});
    set.parameters->AddSetPoint(SetPoint(100, 5, 0, 1200000));
    ASSERT_EQ(set.CalculateAll(), 1);
    const CFurnaceSurveyOverallResult* o = set.Results(set.base.get())->GetOverallResult(0);
    ASSERT_EQ(o->m_lowestMinimumTies.size(), 2u);
    EXPECT_EQ(o->m_lowestMinimumTies[0], (SProbeNumberOverlayIndexPair{1, -1}));
    EXPECT_EQ(o->m_lowestMinimumTies[1], (SProbeNumberOverlayIndexPair{4, 0}));
}

}  // namespace furnace_survey_results_test

namespace furnace_survey_results_test {

namespace {

// A furnace staircase sampled every minute: 20 degrees rising in ten minutes
// to 100, held 50 minutes, to 200 and 300 the same way, each shifted by
// `offset` degrees.
std::vector<double> Staircase(double offset)
{
    std::vector<double> values;
    double level = 20.0;
    for (double next : {100.0, 200.0, 300.0}) {
        for (int i = 1; i <= 10; ++i)
            values.push_back(level + (next - level) * i / 10 + offset);
        values.insert(values.end(), 50, next + offset);
        level = next;
    }
    return values;
}

}  // namespace

TEST(FurnaceSurveyMultiLogger, TwoLoggersThreeSetPointsFromDetectionToCombinedResults)
{
    LoggerSet set;
    set.base.file->SetProduct(new CProduct);
    set.base.Add(Trace(1, Staircase(0.0), 60000));
    set.base.Add(Trace(2, Staircase(1.0), 60000));
    set.AddLogger({Trace(1, Staircase(-1.0), 60000)});
    set.parameters->m_nStabiliseByTime = 1;
    set.parameters->SetStabilizeByTimeTime(CMilliseconds(600000));
    for (double t : {100.0, 200.0, 300.0})
        set.parameters->AddSetPoint(SetPoint(t, 10, 0, 0));
    set.parameters->InitialiseProbeSelection(set.base.get());
    ASSERT_EQ(set.base->CalculateSetPointTimes(true, false), 1);

    // Each window starts one hold time (10 min) after the last probe came
    // above the lower limit (minutes 8, 69 and 129) and lasts beyond the
    // shortest window.
    const long long starts[] = {1080000, 4740000, 8340000};
    long long previousEnd = 0;
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const CFurnaceSurveyAnalysisSetPoint* point = set.parameters->GetSetPoint(j);
        EXPECT_EQ(point->GetStartTime().GetMilliseconds(), starts[j]);
        EXPECT_GT(point->GetDuration().GetMilliseconds(), 1800000);
        EXPECT_GE(point->GetStartTime().GetMilliseconds(), previousEnd);
        previousEnd = point->GetEndTime().GetMilliseconds();
    }
    ASSERT_EQ(set.CalculateAll(), 1);
    CFurnaceSurveyAnalysisResults* combined = set.Results(set.base.get());
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const CFurnaceSurveyOverallResult* o = combined->GetOverallResult(j);
        ASSERT_TRUE(o && o->IsValid());
        EXPECT_EQ(o->m_lowestMinimumProbe, (SProbeNumberOverlayIndexPair{1, 0}));
        EXPECT_EQ(o->m_highestMaximumProbe, (SProbeNumberOverlayIndexPair{2, -1}));
        EXPECT_NEAR(o->m_dLowestMinimumDeviation, -1.0, 1e-9);
    }
    // Every window lasts half an hour or more: no duration alarm.
    for (int i = 0; i < set.base->GetAlarmCount(); ++i)
        EXPECT_NE(set.base->GetAlarm(i)->GetTextCode(), CFurnaceSurveyAnalysisResults::codeDuration);
}

}  // namespace furnace_survey_results_test

namespace furnace_survey_results_test {

using namespace results_run;

namespace {

// Readings around `level` with a noise of +-0.4 degrees from a fixed seed.
std::vector<double> Noisy(int count, double level, unsigned seed)
{
    std::vector<double> values(static_cast<size_t>(count));
    unsigned state = seed;
    for (double& v : values) {
        state = state * 1103515245u + 12345u;
        v = level + (static_cast<double>((state >> 8) % 1000) / 1000.0 - 0.5) * 0.8;
    }
    return values;
}

// What one probe's window gave before the window was read in place: its
// readings copied into a buffer (a reading from the probe's failure on, or
// without a value, as kLargestDouble) and its statistics taken from that.
struct BufferedWindow
{
    bool valid = false;
    double minimum = kLargestDouble;
    double maximum = -kLargestDouble;
    double average = 0.0;
    double cpk = kUnsetValue;
    std::vector<double> buffer;
};

double BufferedCpk(const std::vector<double>& buffer, double mean, double lower, double upper, double fallback)
{
    double sigma = 0.0;
    double cpk = 0.0;
    if (buffer.empty() || ComputeStdDev(static_cast<int>(buffer.size()), buffer.data(), &sigma) != kMathOk ||
        ComputeCpk(upper, lower, mean, sigma, &cpk) != kMathOk || !IsValidValue(cpk))
        return fallback;
    return cpk;
}

BufferedWindow Buffered(const std::vector<double>& values, int failure, int first, int last, double lower,
                        double upper)
{
    BufferedWindow w;
    const int failedFrom = failure >= 0 ? failure : static_cast<int>(values.size());
    double sum = 0.0;
    int set = 0;
    for (int k = first; k <= last; ++k) {
        const double v = values[static_cast<size_t>(k)];
        if (k >= failedFrom || !(v < kUnsetNoReading)) {
            w.buffer.push_back(kLargestDouble);
            continue;
        }
        w.minimum = std::min(w.minimum, v);
        w.maximum = std::max(w.maximum, v);
        sum += v;
        ++set;
        w.buffer.push_back(v);
    }
    w.valid = set != 0;
    if (w.valid) {
        w.average = sum / set;
        w.cpk = BufferedCpk(w.buffer, w.average, lower, upper, kUnsetValue);
    }
    return w;
}

}  // namespace

// Each probe's window and every window pooled are read where the readings
// lie, in one pass with the failures and the overshoot search: the
// statistics and both Cpks are to the last bit those of the readings
// copied into buffers, whatever lies among the readings, wherever the
// windows sit, and the overshoot is the first reading above the band.
TEST(FurnaceSurveyResults, WindowsReadInPlaceGiveTheBufferedStatisticsToTheLastBit)
{
    constexpr int kCount = 1500;   // three blocks of the pass and a part
    constexpr double kFailed = 9999.0;
    struct Marker
    {
        int probe;
        int sample;
        double value;
    };
    struct Window
    {
        long long start;
        long long end;   // kTimeNotSet: no end yet
    };
    struct Case
    {
        const char* name;
        std::vector<Marker> markers;
        std::vector<Window> windows;
        int disabled = -1;   // a probe switched off
        int overshootProbe = -1;
        int overshootSample = -1;
    };
    const Case cases[] = {
        {"plain readings, two set points", {}, {{600000, 900000}, {1000000, 1400000}}},
        {"readings without a value, a NaN, one set beyond the valid range",
         {{0, 620, kUnsetGap},
          {1, 700, kUnsetNoReading},
          {2, 800, std::numeric_limits<double>::quiet_NaN()},
          {0, 1300, kUnsetMissingReference},
          {1, 1350, -kUnsetInvalid}},
         {{600000, 900000}, {1000000, 1400000}}},
        {"a probe failing inside a window and one before it",
         {{1, 750, kFailed}, {2, 300, kUnsetBrokenConnection}},
         {{600000, 900000}, {1000000, 1400000}}},
        {"windows at the run's ends, one without an end", {}, {{0, 400000}, {1100000, kTimeNotSet}}},
        {"a window past the run's end and overlapping windows", {}, {{1200000, 5000000}, {500000, 1300000}}},
        {"a probe switched off", {}, {{600000, 900000}}, 1},
        {"three set points of different lengths, a reading without a value in one",
         {{1, 350, kUnsetGap}},
         {{100000, 500000}, {300000, 420000}, {900000, 1450000}}},
        {"four set points, a NaN in the last",
         {{2, 1000, std::numeric_limits<double>::quiet_NaN()}},
         {{0, 300000}, {200000, 700000}, {650000, 1100000}, {1000000, 1499000}},
         0},
        {"deviations beyond the valid range",
         {{0, 610, 8.99e15}, {0, 611, -8.99e15}, {0, 612, -8.99e15}, {0, 613, -8.99e15}},
         {{600000, 900000}}},
        {"both zeros at a window's lowest and highest reading, the first of them kept",
         {{0, 650, -0.0}, {0, 700, 0.0}, {0, 701, -0.0}, {1, 640, 0.0}, {1, 660, -0.0}, {2, 1100, -500.0},
          {2, 1200, 0.0}, {2, 1250, -0.0}},
         {{600000, 900000}, {1100000, 1300000}}},
        {"the first reading above the band in the probes' order",
         {{2, 100, 150.0}, {0, 1100, 120.0}, {1, 511, 130.0}, {1, 512, 140.0}},
         {{1200000, 1400000}},
         -1,
         0,
         1100},
    };
    // On one thread the probes come in their order, and each takes its
    // windows at once; on several, those out of turn are taken after.
    for (const int threads : {1, 4})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(threads);
        CWorkerPool::SetThreadLimit(threads);
        Survey s;
        std::vector<std::vector<double>> readings;
        for (int p = 0; p < 3; ++p)
            readings.push_back(Noisy(kCount, 100.0 + p, 7u + static_cast<unsigned>(p)));
        for (const Marker& m : c.markers)
            readings[static_cast<size_t>(m.probe)][static_cast<size_t>(m.sample)] = m.value;
        for (int p = 0; p < 3; ++p) {
            CProbeResult* probe = Trace(p + 1, readings[static_cast<size_t>(p)]);
            probe->SetEnabled(p == c.disabled ? 0 : 1);
            s.run.Add(probe);
        }
        s.parameters.SetCheckFlags(0);
        s.parameters.m_nApproachBandMode = 1;
        s.parameters.m_nOvershootCheck = 1;
        for (const Window& w : c.windows)
            s.parameters.AddSetPoint(SetPoint(100, 5, w.start, w.end));
        ASSERT_EQ(s.Calculate(), 1);

        for (int j = 0; j < static_cast<int>(c.windows.size()); ++j) {
            SCOPED_TRACE(j);
            const long long start = c.windows[static_cast<size_t>(j)].start;
            const long long end = c.windows[static_cast<size_t>(j)].end;
            const int first = static_cast<int>(start / 1000);
            const int last = IsTimeNotSet(end) ? kCount - 1 : std::min<int>(static_cast<int>(end / 1000), kCount - 1);
            std::vector<double> pooled;
            double sumOfAverages = 0.0;
            int averages = 0;
            for (int p = 0; p < 3; ++p) {
                SCOPED_TRACE(p);
                const CFurnaceSurveyResult* entry = s.results.GetSurveyResult(p, j);
                ASSERT_NE(entry, nullptr);
                if (p == c.disabled) {
                    EXPECT_FALSE(entry->IsValid());
                    continue;
                }
                const int failure = CFurnaceSurveyAnalysisSetPoint::FindProbeFailure(s.run->GetProbeResult(p));
                const BufferedWindow w = Buffered(readings[static_cast<size_t>(p)], failure, first, last, 95, 105);
                pooled.insert(pooled.end(), w.buffer.begin(), w.buffer.end());
                ASSERT_EQ(entry->IsValid() != 0, w.valid);
                if (!w.valid)
                    continue;
                sumOfAverages += w.average;
                ++averages;
                EXPECT_EQ(entry->GetMinimum(), w.minimum);
                EXPECT_EQ(entry->GetMaximum(), w.maximum);
                // To the bit: of +0 and -0 the same one.
                EXPECT_EQ(std::signbit(entry->GetMinimum()), std::signbit(w.minimum));
                EXPECT_EQ(std::signbit(entry->GetMaximum()), std::signbit(w.maximum));
                EXPECT_EQ(entry->GetAverage(), w.average);
                EXPECT_EQ(entry->GetCpk(), w.cpk);
                EXPECT_EQ(entry->GetFirstSample(), first);
                EXPECT_EQ(entry->GetLastSample(), last);
            }
            ASSERT_GT(averages, 0);
            const double cpk = BufferedCpk(pooled, sumOfAverages / averages, 95, 105, kLargestDouble);
            EXPECT_EQ(s.results.GetCpk(j), cpk);
        }

        int overshoots = 0;
        for (int i = 0; i < s.run->GetAlarmCount(); ++i) {
            const CAlarm* alarm = s.run->GetAlarm(i);
            if (alarm->GetTextCode() != CFurnaceSurveyAnalysisResults::codeOvershoot)
                continue;
            ++overshoots;
            EXPECT_EQ(alarm->m_nProbe, c.overshootProbe);
            EXPECT_EQ(alarm->GetMeasuredValue(),
                      readings[static_cast<size_t>(c.overshootProbe)][static_cast<size_t>(c.overshootSample)]);
        }
        EXPECT_EQ(overshoots, c.overshootProbe >= 0 ? 1 : 0);
    }
    CWorkerPool::SetThreadLimit(0);
}

// The pooled Cpk of a multi-logger survey over every shown logger's windows,
// read where the readings lie: to the last bit that of the windows copied
// one after the other into a buffer, a reading without a value left out.
TEST(FurnaceSurveyMultiLogger, ThePooledCpkOfTheShownLoggersIsTheBufferedOne)
{
    LoggerSet set;
    std::vector<std::vector<double>> readings;
    for (unsigned p = 0; p < 4; ++p)
        readings.push_back(Noisy(300, 100.0 + 0.3 * p, 11u + p));
    readings[1][150] = kUnsetNoValueAtTime;
    readings[2][120] = kUnsetNoReading;
    set.base.Add(Trace(1, readings[0]));
    set.base.Add(Trace(2, readings[1]));
    set.AddLogger({Trace(1, readings[2])});
    set.AddLogger({Trace(1, readings[3])});
    set.AddLogger({Trace(1, Noisy(300, 90.0, 5u))}, false);   // hidden: takes no part
    set.parameters->SetCheckFlags(0);
    set.parameters->AddSetPoint(SetPoint(100, 5, 100000, 250000));
    ASSERT_EQ(set.CalculateAll(), 1);

    std::vector<double> pooled;
    double sumOfAverages = 0.0;
    int counting = 0;
    for (const std::vector<double>& values : readings) {
        const BufferedWindow w = Buffered(values, -1, 100, 250, 95, 105);
        pooled.insert(pooled.end(), w.buffer.begin(), w.buffer.end());
        sumOfAverages += w.average;
        ++counting;
    }
    const double cpk = BufferedCpk(pooled, sumOfAverages / counting, 95, 105, kLargestDouble);
    EXPECT_NE(cpk, kLargestDouble);
    EXPECT_EQ(set.Results(set.base.get())->GetOverallResult(0)->m_dCpk, cpk);
}

// The run's calculation of a one-logger survey: there is nothing to combine
// across loggers, which is no failed calculation.
TEST(FurnaceSurveyResults, RunCalculationOfOneLoggerSucceeds)
{
    CFurnaceSurveyAnalysisDisplayOptions options;
    TestRun run;
    auto* parameters = new CFurnaceSurveyAnalysisParameters;
    parameters->m_nApproachBandMode = 0;
    parameters->SetCheckEnabled(CFurnaceSurveyAnalysisResults::checkDuration, 0);
    parameters->AddSetPoint(SetPoint(100, 5, 0, 4000));
    run.recipe->AddAnalysisParameters(parameters);
    run.Add(Trace(1, {98, 99, 100, 101, 102}));
    run->AddResultsSet(LoggerSet::SurveySet(&options));
    run->ResetResultsSets(false, false, 99);
    EXPECT_EQ(run->CalculateRun(true, false, 99), 1);
    const CAnalysis* analysis = run->FindAnalysis(18, 2, 0);
    ASSERT_NE(analysis, nullptr);
    const auto* results = dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults());
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->GetOverallResultCount(), 1);
}

}  // namespace furnace_survey_results_test
