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

} // namespace
} // namespace reflow_operator_rules_test
