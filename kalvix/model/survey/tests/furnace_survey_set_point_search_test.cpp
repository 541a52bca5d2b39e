#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"

#include "kalvix/model/process/process_file.h"
#include "kalvix/model/survey/tests/survey_plateau_trace.h"
#include "kalvix/model/survey/tests/survey_run_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace furnace_survey_set_point_search_test {

using namespace survey_run;

TEST(FurnaceSurveySetPointSearch, SetPointAtZeroIsNeverDetected)
{
    SurveyRun s;
    s.Add(1, Steps({{30, 0.0}}), 10000);
    CFurnaceSurveyAnalysisSetPoint* point = s.AddSetPoint(0.0, 10.0);
    point->SetStartTime(CMilliseconds(5000));
    point->SetEndTime(CMilliseconds(7000));
    EXPECT_EQ(point->DetectWindow(s.run.get(), s.survey, false, CMilliseconds(0), false, true, false), 0);
    EXPECT_EQ(point->GetStartTime().GetMilliseconds(), 5000);
    EXPECT_EQ(point->GetEndTime().GetMilliseconds(), 7000);
}

TEST(FurnaceSurveySetPointSearch, ProbesNeverReachingTheBandGiveTheFirstHalfHour)
{
    SurveyRun s;
    s.Add(1, Steps({{61, 50.0}}), 60000);   // an hour below the band
    CFurnaceSurveyAnalysisSetPoint* point = s.AddSetPoint(100.0, 10.0);
    CMilliseconds start;
    CMilliseconds end;
    ASSERT_EQ(point->FindSetPointRange(s.run.get(), start, end, false, CMilliseconds(0), true, false), 1);
    EXPECT_EQ(start.GetMilliseconds(), 0);
    EXPECT_EQ(end.GetMilliseconds(), 1800000);

    SurveyRun shortRun;   // ten minutes: the whole run
    shortRun.Add(1, Steps({{11, 50.0}}), 60000);
    point = shortRun.AddSetPoint(100.0, 10.0);
    ASSERT_EQ(point->FindSetPointRange(shortRun.run.get(), start, end, false, CMilliseconds(0), true, false), 1);
    EXPECT_EQ(end.GetMilliseconds(), 600000);
}

TEST(FurnaceSurveySetPointSearch, ShortDwellIsStretchedToOneMinute)
{
    SurveyRun s;
    // At the set point from 100 s to 140 s, then far below it.
    s.Add(1, Steps({{10, 20.0}, {5, 100.0}, {15, 0.0}}), 10000);
    CFurnaceSurveyAnalysisSetPoint* point = s.AddSetPoint(100.0, 10.0);
    EXPECT_EQ(point->DetectWindow(s.run.get(), s.survey, false, CMilliseconds(0), false, true, false), 1);
    EXPECT_EQ(point->GetSecondStartTime().GetMilliseconds(), 100000);
    EXPECT_EQ(point->GetStartTime().GetMilliseconds(), 100000);
    EXPECT_EQ((point->GetEndTime() - point->GetStartTime()).GetMilliseconds(), 60000);
}

TEST(FurnaceSurveySetPointSearch, EqualSetPointsFollowEachOther)
{
    SurveyRun s;
    s.Add(1, Steps({{200, 100.0}}), 10000);
    s.Add(2, Steps({{200, 101.0}}), 10000);
    s.survey->SetMinimumSurveyTime(CMilliseconds(300000));
    s.AddSetPoint(100.0, 10.0);
    s.AddSetPoint(100.0, 10.0);
    ASSERT_EQ(s.run->CalculateSetPointTimes(true, false), 1);
    const CFurnaceSurveyAnalysisSetPoint* first = s.survey->GetSetPoint(0);
    const CFurnaceSurveyAnalysisSetPoint* second = s.survey->GetSetPoint(1);
    EXPECT_EQ(first->GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(first->GetDuration().GetMilliseconds(), 300000);
    EXPECT_EQ(second->GetStartTime(), first->GetEndTime());
    EXPECT_EQ(second->GetSecondStartTime(), first->GetEndTime() + CMilliseconds(2000));
}

// Each window runs from the stabilised start to the end of its plateau, the
// last reading before the probes climb to the next set point or fall into
// the cooling: none of the ramp's readings are in it, not even those still
// inside the tolerance, and the dwell (the range) still reaches the
// departure from the doubled band.
TEST(FurnaceSurveySetPointSearch, WindowsEndWithTheirPlateauBeforeTheNextRamp)
{
    namespace trace = survey_plateau_trace;
    SurveyRun s;
    for (int p = 0; p < trace::kProbes; ++p) {
        std::vector<double> values;
        for (int i = 0; i < trace::kSamples; ++i)
            values.push_back(trace::Reading(p, i));
        s.Add(p + 1, values, trace::kIntervalMs);
    }
    s.survey->m_nStabiliseByTime = 1;
    s.survey->SetStabilizeByTimeTime(CMilliseconds(600000));
    for (double t : trace::kSetPoints)
        s.AddSetPoint(t, trace::kTolerance);
    ASSERT_EQ(s.run->CalculateSetPointTimes(true, false), 1);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const CFurnaceSurveyAnalysisSetPoint* point = s.survey->GetSetPoint(j);
        const trace::SExpectedWindow& expected = trace::kWindows[static_cast<size_t>(j)];
        EXPECT_EQ(point->GetStartTime().GetMilliseconds(), expected.startMs);
        EXPECT_EQ(point->GetEndTime().GetMilliseconds(), expected.endMs);
        EXPECT_GT(point->GetSecondEndTime(), point->GetEndTime()) << "the dwell goes on to the doubled band";
        // Every reading inside the window lies in the tolerance.
        double lowest = 1e9;
        double highest = -1e9;
        for (int p = 0; p < trace::kProbes; ++p)
            for (long long t = expected.startMs; t <= expected.endMs; t += trace::kIntervalMs) {
                const double v = trace::Reading(p, static_cast<int>(t / trace::kIntervalMs));
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        EXPECT_DOUBLE_EQ(lowest, expected.lowest);
        EXPECT_DOUBLE_EQ(highest, expected.highest);
    }

    // A probe that reads high all through the dwell is a finding, not the end
    // of the window: the window still ends where the others leave.
    SurveyRun hot;
    hot.Add(1, Steps({{60, 100.0}, {20, 140.0}}), 10000);
    hot.Add(2, Steps({{60, 112.0}, {20, 140.0}}), 10000);
    hot.survey->SetStabilizeByTimeTime(CMilliseconds(0));
    CFurnaceSurveyAnalysisSetPoint* point = hot.AddSetPoint(100.0, 10.0);
    point->DetectWindow(hot.run.get(), hot.survey, false, CMilliseconds(0), false, true, true);
    EXPECT_EQ(point->GetEndTime().GetMilliseconds(), 590000);
}

// Where each set point's window must lie: from ten minutes after the last
// probe came into the tolerance (±6 °C) to the end of the plateau, the last
// reading before the probes climb to the next set point or fall into the
// cooling. Worked by hand from the trace: e.g. at 10 °C/min the 400 °C
// plateau runs from 2280 s to 4080 s; the -0.6 % probe passes 394 °C at
// 2258 s (first reading above: 2260 s), so the window starts at 2860 s; the
// ramp's readings of 4090 s and 4100 s (the +0.6 % probe's 404.07 and
// 405.75 °C, inside the tolerance) are the next set point's, so it ends at
// 4080 s: on the plateau the probes give class 1 (±3 °C) of the sample
// classes, with the ramp's 405.75 °C it would be class 3.
TEST(FurnaceSurveySetPointSearch, WindowsFollowTheRampsAndPlateausOfTheTrace)
{
    namespace trace = survey_plateau_trace;
    using trace::SPlateau;
    struct SWindow
    {
        long long startMs;
        long long endMs;
    };
    const struct
    {
        const char* name;
        double rate;
        std::vector<SPlateau> plateaus;
        std::vector<SWindow> windows;
    } cases[] = {
        {"10 °C/min, half-hour plateaus at 400, 600 and 800 °C",
         10.0,
         {{400.0, 1800.0}, {600.0, 1800.0}, {800.0, 1800.0}},
         {{2860000, 4080000}, {5870000, 7080000}, {8880000, 10080000}}},
        // A slow ramp: the hottest probe stays in the tolerance for 100 s of
        // the next ramp, and none of those readings are the window's.
        {"2 °C/min, 20-minute plateaus at 400 and 600 °C",
         2.0,
         {{400.0, 1200.0}, {600.0, 1200.0}},
         {{11900000, 12600000}, {19130000, 19800000}}},
        {"30 °C/min, an hour at 500 °C and 45 minutes at 700 °C",
         30.0,
         {{500.0, 3600.0}, {700.0, 2700.0}},
         {{1560000, 4560000}, {5560000, 7660000}}},
        // Down from 600 to 300 °C: the 300 °C window starts once the
        // hottest probe is under 306 °C, the 600 °C one ends before the
        // coldest falls under 594 °C.
        {"10 °C/min, 600 °C for a quarter of an hour, then down to 300 °C",
         10.0,
         {{600.0, 900.0}, {300.0, 1800.0}},
         {{4070000, 4380000}, {6760000, 7980000}}},
    };
    constexpr double kTolerance = 6.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int samples = trace::RampedSamples(c.rate, c.plateaus);
        SurveyRun s;
        std::vector<std::vector<double>> readings;
        for (size_t p = 0; p < trace::kRampedScales.size(); ++p) {
            std::vector<double> values;
            for (int i = 0; i < samples; ++i)
                values.push_back(trace::RampedReading(static_cast<int>(p), i, c.rate, c.plateaus));
            s.Add(static_cast<int>(p) + 1, values, 10000);
            readings.push_back(values);
        }
        s.survey->m_nStabiliseByTime = 1;
        s.survey->SetStabilizeByTimeTime(CMilliseconds(600000));
        for (const SPlateau& plateau : c.plateaus)
            s.AddSetPoint(plateau.temperature, kTolerance);
        ASSERT_EQ(s.run->CalculateSetPointTimes(true, false), 1);
        for (int j = 0; j < static_cast<int>(c.windows.size()); ++j) {
            SCOPED_TRACE(j);
            const CFurnaceSurveyAnalysisSetPoint* point = s.survey->GetSetPoint(j);
            const SWindow& expected = c.windows[static_cast<size_t>(j)];
            EXPECT_EQ(point->GetStartTime().GetMilliseconds(), expected.startMs);
            EXPECT_EQ(point->GetEndTime().GetMilliseconds(), expected.endMs);
            // No reading in the window is outside the tolerance, and none is
            // the ramp's: each probe reads its plateau level throughout.
            const double temperature = c.plateaus[static_cast<size_t>(j)].temperature;
            for (const std::vector<double>& values : readings) {
                const double level = values[static_cast<size_t>(expected.endMs / 10000)];
                for (long long t = expected.startMs; t <= expected.endMs; t += 10000) {
                    const double v = values[static_cast<size_t>(t / 10000)];
                    EXPECT_LE(std::fabs(v - temperature), kTolerance) << "at " << t << " ms";
                    EXPECT_DOUBLE_EQ(v, level) << "at " << t << " ms";
                }
            }
        }
    }
}

TEST(FurnaceSurveySetPointSearch, StabilisationThatCannotRunOrNeverHoldsReportsFailure)
{
    // By temperature, asking for more thermocouples than are enabled: the
    // window is the range.
    SurveyRun byTemperature;
    byTemperature.Add(1, Steps({{20, 20.0}, {40, 100.0}}), 10000);
    byTemperature.survey->m_nStabiliseByTime = 0;
    byTemperature.survey->m_nStabiliseByTempProbeCount = 2;
    CFurnaceSurveyAnalysisSetPoint* point = byTemperature.AddSetPoint(100.0, 10.0);
    EXPECT_EQ(point->DetectWindow(byTemperature.run.get(), byTemperature.survey, false, CMilliseconds(0), false, true,
                                  false),
              0);
    EXPECT_EQ(point->GetStartTime(), point->GetSecondStartTime());

    // By time, no probe ever holding: the start still moves by the hold
    // time, but the search reports that nothing was found.
    SurveyRun byTime;
    std::vector<double> swinging;
    for (int i = 0; i < 60; ++i)
        swinging.push_back(i % 2 ? 115.0 : 100.0);
    byTime.Add(1, swinging, 10000);
    byTime.survey->SetStabilizeByTimeTime(CMilliseconds(100000));
    point = byTime.AddSetPoint(100.0, 10.0);
    CMilliseconds start(0);
    EXPECT_EQ(point->FindStabilisedStart(byTime.run.get(), start, CMilliseconds(590000), 20.0, 1,
                                         CMilliseconds(100000), true),
              0);
    EXPECT_EQ(start.GetMilliseconds(), 100000);
    EXPECT_EQ(point->DetectWindow(byTime.run.get(), byTime.survey, false, CMilliseconds(0), false, true, false), 0);
    EXPECT_EQ(point->GetStartTime().GetMilliseconds(), 100000);
}

TEST(FurnaceSurveySetPointSearch, ApproachStartsWhereTheBandIsCrossedBackwards)
{
    SurveyRun s;
    std::vector<double> rising;
    for (int i = 0; i <= 20; ++i)
        rising.push_back(i <= 10 ? 10.0 * i : 100.0);
    s.Add(1, rising, 10000);
    s.survey->m_nApproachBandMode = 1;
    s.survey->SetApproachBand(CDegreesC(55.0, kUnitCelsius));
    CFurnaceSurveyAnalysisSetPoint* point = s.AddSetPoint(100.0, 10.0);
    point->SetStartTime(CMilliseconds(150000));
    s.survey->CalculateApproachStarts(s.run.get());
    // The last value at or below 45 going back from 150 s is 40 at 40 s; the
    // crossing is the sample after it.
    EXPECT_EQ(point->GetApproachStart().GetMilliseconds(), 50000);
}

TEST(FurnaceSurveySetPointSearch, SearchesNeedSurveyParametersAndAProduct)
{
    SurveyRun s;
    s.Add(1, Steps({{30, 100.0}}), 10000);
    s.run->GetProcessFile()->SetProduct(nullptr);
    CFurnaceSurveyAnalysisSetPoint* point = s.AddSetPoint(100.0, 10.0);
    CMilliseconds start;
    CMilliseconds end;
    EXPECT_EQ(point->FindSetPointRange(s.run.get(), start, end, false, CMilliseconds(0), true, false), 0);
}

TEST(FurnaceSurveySetPointSearch, ProbeSelectionCoversEveryProbeOfTheRun)
{
    SurveyRun s;
    s.Add(1, Steps({{3, 100.0}}), 10000);
    s.Add(2, Steps({{3, 100.0}}), 10000);
    s.survey->InitialiseProbeSelection(s.run.get());
    EXPECT_EQ(s.survey->GetProbeSelectionRunCount(), 1);
    EXPECT_EQ(s.survey->GetRunProbeCount(0), 2);
}

}  // namespace furnace_survey_set_point_search_test
