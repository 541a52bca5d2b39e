/*
 * Turns a live logger packet into a verdict: the packet is cut down to its probe readings, the
 * rise limit is looked up in the survey's parameters, and the readings are judged. The functions
 * share no state; the caller carries their results forward in the check's input.
 */
#include "kalvix/workflows/reflow_sensor_check.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"

#include <algorithm>

namespace reflow_sensor_check {
namespace {
constexpr int kSensorRiseAlarmType = 1;
} // namespace
} // namespace reflow_sensor_check

std::vector<double> TakeSensorReadings(const std::vector<double>& packet, int measuredProbes)
{
    // An empty packet makes the second bound -1, which the test below catches before a range is
    // built. A packet of 5 values for 8 measured probes gives 4 readings.
    const int count = std::min(std::max(0, measuredProbes), static_cast<int>(packet.size()) - 1);
    if (count <= 0)
        return {};
    return std::vector<double>(packet.begin(), packet.begin() + count);
}

double ReflowSensorRiseLimit(const CAnalysisParameters* surveyParameters)
{
    if (surveyParameters == nullptr)
        return 0.0;
    for (int i = 0; i < surveyParameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = surveyParameters->GetAlarmParameters(i);
        if (alarm != nullptr && alarm->GetAlarmType() == reflow_sensor_check::kSensorRiseAlarmType)
            return alarm->GetDoubleValue();
    }
    return 0.0;
}

ESensorCheckResult JudgeSensorReadings(const SSensorCheckInput& input)
{
    if (input.readings.empty())
        return kSensorCheckNotChecked;
    for (double reading : input.readings)
        if (IsUnsetSample(reading) || reading > input.startTemperature)
            return kSensorCheckFailed;
    // A probe without a baseline value is held to the start temperature alone. A rise equal to the
    // limit still passes.
    for (size_t i = 0; i < input.readings.size(); ++i) {
        double baseline = 0.0;
        if (input.baselineAt && input.baselineAt(static_cast<int>(i), baseline)
            && input.readings[i] - baseline > input.riseLimit)
            return kSensorCheckFailed;
    }
    return kSensorCheckPassed;
}
