// The envelope of a reflow baseline survey around the survey's traces, and
// the band widths kept with the recipe's reflow survey analysis.
#include "kalvix/workflows/reflow_survey_envelope.h"

#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace reflow_survey_envelope_test {
namespace {

// Probe p reads 100 + 10 p + the sample number.
std::unique_ptr<CVekfile> SurveyRun(int samples)
{
    // Three probes counted from 0 start at 100, 110 and 120 and climb one degree a sample, so
    // probe 0 gives the lowest reading at sample 0 and probe 2 the highest at the last sample.
    return MakeSampleRun(3, samples, [](int probe, int sample) { return 100.0 + 10.0 * probe + sample; }, false);
}

// Starts far below any reading, so the first sample replaces it. An empty trace returns -1e300,
// which no width check below can match.
double Highest(const CProbeResult* trace)
{
    double highest = -1e300;
    for (int i = 0; i < trace->GetSampleCount(); ++i)
        highest = std::max(highest, trace->GetValue(static_cast<unsigned>(i)));
    return highest;
}

// The mirror of Highest: an empty trace returns 1e300, and a value is taken as it stands, with no
// test for an unset one.
double Lowest(const CProbeResult* trace)
{
    double lowest = 1e300;
    for (int i = 0; i < trace->GetSampleCount(); ++i)
        lowest = std::min(lowest, trace->GetValue(static_cast<unsigned>(i)));
    return lowest;
}

TEST(ReflowSurveyEnvelope, PointsFollowTheLongestProbeWithinFiftyAndOneHundredFifty)
{
    // The point count follows the sample count but is held between 50 and 150: 40 samples are
    // raised to 50 points and 400 are cut to 150.
    for (const auto& [samples, points] : std::vector<std::pair<int, int>>{{40, 50}, {400, 150}}) {
        std::unique_ptr<CVekfile> run = SurveyRun(samples);
        // With the last argument false the curve counts two bands; the next test passes true and
        // gets one.
        const std::unique_ptr<CToleranceCurve> curve = BuildSurveyEnvelope(*run, {3, 3, 5, 5}, false);
        ASSERT_NE(curve, nullptr) << samples;
        ASSERT_NE(curve->GetOuterUpperTrace(), nullptr);
        EXPECT_EQ(curve->GetOuterUpperTrace()->GetSampleCount(), points) << samples;
        EXPECT_EQ(curve->GetBandCount(), 2);
    }
}

TEST(ReflowSurveyEnvelope, TheBandsLieTheirWidthsOutsideTheHighestAndLowestTraces)
{
    std::unique_ptr<CVekfile> run = SurveyRun(60);
    // Four different widths show which trace each one moves. In order they are inner upper 2,
    // inner lower 3, outer upper 6 and outer lower 7.
    const std::unique_ptr<CToleranceCurve> curve = BuildSurveyEnvelope(*run, {2, 3, 6, 7}, true);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetBandCount(), 1);
    // The highest probe ends at 120 + 59, the lowest starts at 100.
    EXPECT_NEAR(Highest(curve->GetOuterUpperTrace()), 179 + 6, 1e-6);
    // The inner traces can still be read, and keep their own widths, though the curve counts a
    // single band.
    EXPECT_NEAR(Highest(curve->GetInnerUpperTrace()), 179 + 2, 1e-6);
    EXPECT_NEAR(Lowest(curve->GetInnerLowerTrace()), 100 - 3, 1e-6);
    EXPECT_NEAR(Lowest(curve->GetOuterLowerTrace()), 100 - 7, 1e-6);
}

TEST(ReflowSurveyEnvelope, ARunWithoutReadingsGivesNoEnvelope)
{
    // A run with probes but no samples has no highest or lowest reading to build on, so the result
    // is a null pointer and not an empty curve; callers must test for it.
    std::unique_ptr<CVekfile> run = SurveyRun(0);
    EXPECT_EQ(BuildSurveyEnvelope(*run, {3, 3, 5, 5}, false), nullptr);
}

TEST(ReflowSurveyBandWidths, TheWarningRuleIsTheInnerBandAndTheAlarmRuleTheOuter)
{
    CReflowMarquonAnalysisParameters parameters(0);
    double inner = 0.0, outer = 0.0;
    LoadSurveyBandWidths(parameters, inner, outer);
    EXPECT_EQ(inner, CReflowMarquonAnalysisParameters::kDefaultWarningLimit);
    EXPECT_EQ(outer, CReflowMarquonAnalysisParameters::kDefaultAlarmLimit);

    struct Case {
        bool surveyRun;
        bool twoBands;
        int warningOn;
        int alarmOn;
    };
    // The alarm switch follows surveyRun alone, while the warning switch needs surveyRun and
    // twoBands together. The first case shows that twoBands without a survey run switches nothing
    // on.
    for (const Case& c : {Case{false, true, 0, 0}, Case{true, false, 0, 1}, Case{true, true, 1, 1}}) {
        StoreSurveyBandWidths(parameters, 2.5, 6.5, c.surveyRun, c.twoBands);
        // -1 is neither on nor off, so a switch that GetAlarmSwitches failed to fill in would not
        // pass as 0.
        int warning = -1, alarm = -1;
        parameters.GetAlarmSwitches(warning, alarm);
        EXPECT_EQ(warning, c.warningOn) << c.surveyRun << c.twoBands;
        EXPECT_EQ(alarm, c.alarmOn) << c.surveyRun << c.twoBands;
        // The widths come back in all three cases, also with both rules switched off: the switches
        // and the limits are stored independently.
        LoadSurveyBandWidths(parameters, inner, outer);
        EXPECT_EQ(inner, 2.5);
        EXPECT_EQ(outer, 6.5);
    }
}

} // namespace
} // namespace reflow_survey_envelope_test
