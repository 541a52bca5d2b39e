// A run's traffic light against the baseline survey's limits.
#include "kalvix/workflows/survey_verdict.h"

#include "kalvix/model/process/temperature_limits.h"

#include <gtest/gtest.h>

namespace survey_verdict_test {
namespace {

TEST(SurveyVerdict, TheLowestGradeOfPeaksAndTimesWins)
{
    CTemperatureLimits temperatures;
    temperatures.SetUpperFail(250.0);
    temperatures.SetUpperWarning(240.0);
    temperatures.SetLowerWarning(200.0);
    temperatures.SetLowerFail(190.0);
    CTimeLimits times;
    times.SetUpperFail(CMilliseconds(90000));
    times.SetUpperWarning(CMilliseconds(80000));
    times.SetLowerWarning(CMilliseconds(40000));
    times.SetLowerFail(CMilliseconds(30000));
    // Verdicts are 2 for green, 1 for amber and 0 for red, so the worst grade is the smallest. A
    // value on a limit already takes the worse grade: a peak of 250 is red and 240 amber, while
    // 239.9 is still green. A time of 85000 lies between 80000 and 90000, so it is amber and pulls
    // green peaks down to 1.
    const struct {
        const char* name;
        std::vector<double> peaks;
        std::vector<long long> times;
        int verdict;
    } cases[] = {
        {"inside the amber limits", {210.0, 220.0, 239.9}, {50000, 60000}, 2},
        {"one probe exactly at red-high", {210.0, 250.0, 220.0}, {50000}, 0},
        {"one probe at amber-high", {240.0, 220.0}, {50000}, 1},
        {"peaks green, a time amber", {220.0}, {85000}, 1},
        {"peaks green, a time red", {220.0}, {20000}, 0},
        // Nothing graded is not a pass.
        {"no probes", {}, {}, kSurveyRunNotJudged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JudgeSurveyRun(c.peaks, &temperatures, c.times, &times), c.verdict);
    }
    // Missing limits give neither a pass nor a fail: a peak of 500 would be red against the limits
    // above.
    EXPECT_EQ(JudgeSurveyRun({500.0}, nullptr, {0}, nullptr), kSurveyRunNotJudged) << "without limits nothing is graded";
    EXPECT_EQ(JudgeSurveyRun({220.0}, &temperatures, {}, &times), 2) << "the peaks alone judge the run";
    EXPECT_EQ(JudgeSurveyRun({}, &temperatures, {85000}, &times), 1) << "the times alone judge the run";
    // The temperature limits are there but have no peaks to grade, and they are not applied to the
    // times.
    EXPECT_EQ(JudgeSurveyRun({}, &temperatures, {50000}, nullptr), kSurveyRunNotJudged)
        << "times without time limits judge nothing";
}

} // namespace
} // namespace survey_verdict_test
