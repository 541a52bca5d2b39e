#pragma once
// The fixed, simple logger set-up of a baseline survey: the first six
// probes recorded (measurement type 3 never), every probe at the survey's
// sample interval, and a plain start trigger; and how the page that
// reports the programmed logger words its recording time.

class CResetParameters;

inline constexpr long long kBaselineShortestInterval = 3000;
inline constexpr int kBaselineRecordedProbes = 6;

// The operator-wizard settings' interval, never below 3 s.
long long BaselineSampleInterval(long long operatorInterval);
// Fills the logger's reset parameters in place for the survey.
void ApplyBaselineLoggerSetup(CResetParameters& parameters, int loggerType, long long intervalMs);
// From one whole hour on the recording time is shown in hours.
bool IsBaselineDurationInHours(long long durationMs);
