#pragma once
// The sensor check before a reflow operator run: one set of live readings
// from the logger compared with the baseline survey at the start of the
// oven. Every reading must be set and no warmer than the survey's start
// temperature, and no probe may read more than the rise limit above the
// survey's own probe at that time. A check that compared nothing (no
// readings, no survey limits, no logger) has not passed.

#include <functional>
#include <vector>

class CAnalysisParameters;

enum ESensorCheckResult { kSensorCheckFailed = 0, kSensorCheckPassed = 1, kSensorCheckNotChecked = 2 };

// Only a check that compared readings and found them fine lets the run go
// on without asking.
inline bool IsSensorCheckPassed(ESensorCheckResult result) { return result == kSensorCheckPassed; }

// The readings a live packet gives: its first readings, one per measured
// probe of the survey, the packet's last value (not a probe) left out.
std::vector<double> TakeSensorReadings(const std::vector<double>& packet, int measuredProbes);

// The rise limit of the reflow survey analysis: its first alarm of type 1,
// 0 without one.
double ReflowSensorRiseLimit(const CAnalysisParameters* surveyParameters);

struct SSensorCheckInput
{
    std::vector<double> readings;
    double startTemperature = 0.0;
    double riseLimit = 0.0;
    // The survey's probe value at the start time; false when the survey has
    // no such probe or no value there.
    std::function<bool(int probe, double& baseline)> baselineAt;
};
ESensorCheckResult JudgeSensorReadings(const SSensorCheckInput& input);
