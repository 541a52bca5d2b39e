// A reflow operator run's name and the survey alarms its bands switch on.
#include "kalvix/workflows/reflow_operator_rules.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace reflow_operator_rules_test {
namespace {

TEST(ReflowOperatorRun, NamedAfterTheSurveyAndKeptBesideARunOfTheSameMinute)
{
    std::set<std::string> taken;
    auto exists = [&taken](const CString& path) { return taken.count(path.GetString()) != 0; };
    const COleDateTime start(2026, 12, 20, 9, 5, 59);
    const CString first = ReflowOperatorRunPath("/surveys/Line 2 survey.vek", start, ".vkm", exists);
    EXPECT_EQ(first, CString("/surveys/Line 2 survey 2026-12-20 09-05.vkm"));
    taken.insert(first.GetString());
    EXPECT_EQ(ReflowOperatorRunPath("/surveys/Line 2 survey.vek", start, ".vkm", exists),
              CString("/surveys/Line 2 survey 2026-12-20 09-05 (2).vkm"));
    EXPECT_EQ(ReflowOperatorRunPath("", start, ".vkm", exists), CString(" 2026-12-20 09-05.vkm"))
        << "a survey without a name gives the stamp alone, without a folder";
}

TEST(ReflowOperatorRun, TheInnerBandsAlarmsNeedTwoBands)
{
    for (const int bands : {1, 2}) {
        SCOPED_TRACE(bands);
        CReflowMarquonAnalysisParameters parameters;
        parameters.ResetAlarmParameters(0);
        for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i)
            parameters.GetAlarmParameters(i)->SetEnabled(0);
        EnableReflowSurveyAlarms(&parameters, bands);
        int typeOne = 0, typeTwo = 0;
        for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* alarm = parameters.GetAlarmParameters(i);
            if (alarm->GetAlarmType() == 1) {
                ++typeOne;
                EXPECT_TRUE(alarm->IsEnabled());
            } else if (alarm->GetAlarmType() == 2) {
                ++typeTwo;
                EXPECT_EQ(alarm->IsEnabled() != 0, bands == 2);
            }
        }
        EXPECT_GT(typeOne, 0);
        EXPECT_GT(typeTwo, 0);
    }
}

TEST(ReflowOperatorRun, TheVerdictLightsOneLampAndAWarningOnlyWithThreeLamps)
{
    struct SLightsCase
    {
        int verdict;
        bool threeLights;
        bool red, amber, green;
    };
    for (const SLightsCase& c : {SLightsCase{0, true, true, false, false}, SLightsCase{1, true, false, true, false},
                                 SLightsCase{2, true, false, false, true}, SLightsCase{0, false, true, false, false},
                                 SLightsCase{1, false, false, false, false}, SLightsCase{2, false, false, false, true},
                                 SLightsCase{7, true, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.verdict << (c.threeLights ? " three" : " two"));
        const SReflowTrafficLights lights = ReflowTrafficLights(c.verdict, c.threeLights);
        EXPECT_EQ(lights.red, c.red);
        EXPECT_EQ(lights.amber, c.amber);
        EXPECT_EQ(lights.green, c.green);
        EXPECT_EQ(lights.failText, c.red);
        EXPECT_EQ(lights.warningText, c.amber);
        EXPECT_EQ(lights.passText, c.green);
    }
}

TEST(ReflowOperatorRun, ARunIsPreparedOnceUnlessItLostItsNameOrCorrectionsComeFirst)
{
    EXPECT_TRUE(ShouldPrepareReflowRun(true, true, false, false)) << "the first visit";
    EXPECT_FALSE(ShouldPrepareReflowRun(true, true, true, false)) << "a second visit keeps the lights";
    EXPECT_TRUE(ShouldPrepareReflowRun(true, true, true, true)) << "the correction page lies before";
    EXPECT_TRUE(ShouldPrepareReflowRun(true, false, true, false)) << "a run without a file name";
    EXPECT_FALSE(ShouldPrepareReflowRun(false, false, true, false)) << "no run to rename";
}

} // namespace
} // namespace reflow_operator_rules_test
