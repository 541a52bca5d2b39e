// The sensor check before a reflow operator run.
#include "kalvix/workflows/reflow_sensor_check.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"

#include <gtest/gtest.h>

namespace reflow_sensor_check_test {
namespace {

// A survey whose probes read 30 at the start of the oven, 40 its start
// temperature, rise limit 5.
SSensorCheckInput Survey(std::vector<double> readings)
{
    SSensorCheckInput input;
    input.readings = std::move(readings);
    input.startTemperature = 40.0;
    input.riseLimit = 5.0;
    input.baselineAt = [](int probe, double& baseline) {
        if (probe > 2)
            return false;  // the survey has three probes
        baseline = 30.0;
        return true;
    };
    return input;
}

TEST(ReflowSensorCheck, ReadingsAreSetNoWarmerThanTheStartAndWithinTheRiseLimit)
{
    const struct {
        const char* name;
        std::vector<double> readings;
        ESensorCheckResult result;
    } cases[] = {
        {"all fine", {31.0, 32.0, 33.0}, kSensorCheckPassed},
        {"a reading without a value", {31.0, kUnsetNoReading, 33.0}, kSensorCheckFailed},
        {"a broken connection", {kUnsetBrokenConnection}, kSensorCheckFailed},
        {"warmer than the start", {31.0, 40.5}, kSensorCheckFailed},
        {"exactly the rise limit above the survey", {35.0, 35.0, 35.0}, kSensorCheckPassed},
        {"just above the rise limit", {35.0, 35.01}, kSensorCheckFailed},
        // Probe 4 is not in the survey: only the start temperature applies.
        {"a probe the survey lacks", {31.0, 31.0, 31.0, 39.0}, kSensorCheckPassed},
        {"nothing read", {}, kSensorCheckNotChecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ESensorCheckResult result = JudgeSensorReadings(Survey(c.readings));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(IsSensorCheckPassed(result), c.result == kSensorCheckPassed);
    }
    // Exactly the start temperature passes the first test.
    SSensorCheckInput atStart = Survey({40.0});
    atStart.riseLimit = 10.0;
    EXPECT_EQ(JudgeSensorReadings(atStart), kSensorCheckPassed);
}

TEST(ReflowSensorCheck, APacketFillsOneProbeFewerThanItHoldsAndNoMoreThanTheSurveyHas)
{
    EXPECT_EQ(TakeSensorReadings({21.0, 22.0, 23.0, 99.0}, 8), (std::vector<double>{21.0, 22.0, 23.0}));
    EXPECT_EQ(TakeSensorReadings({21.0, 22.0, 23.0, 99.0}, 2), (std::vector<double>{21.0, 22.0}));
    EXPECT_TRUE(TakeSensorReadings({21.0}, 8).empty());
    EXPECT_TRUE(TakeSensorReadings({}, 8).empty());
}

TEST(ReflowSensorCheck, TheRiseLimitIsTheSurveysFirstTypeOneAlarm)
{
    EXPECT_EQ(ReflowSensorRiseLimit(nullptr), 0.0);
    CReflowMarquonAnalysisParameters parameters;
    parameters.ResetAlarmParameters(0);
    EXPECT_DOUBLE_EQ(ReflowSensorRiseLimit(&parameters), CReflowMarquonAnalysisParameters::kDefaultAlarmLimit);
    CReflowMarquonAnalysisParameters none;
    none.ClearAlarmParameters();
    ASSERT_EQ(none.GetAlarmParametersCount(), 0);
    EXPECT_EQ(ReflowSensorRiseLimit(&none), 0.0);
    // Without a limit any reading above the survey fails.
    SSensorCheckInput input = Survey({30.5});
    input.riseLimit = ReflowSensorRiseLimit(&none);
    EXPECT_EQ(JudgeSensorReadings(input), kSensorCheckFailed);
}

} // namespace
} // namespace reflow_sensor_check_test
