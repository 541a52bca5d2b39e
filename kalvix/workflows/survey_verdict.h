#pragma once
// The traffic light of a run judged against a baseline survey: each shown
// temperature probe's peak graded by the survey's temperature limits, then,
// unless one is red already, its time above the survey level by the time
// limits; the lowest grade wins (2 green, 1 amber, 0 red).

#include <vector>

class CTemperatureLimits;
class CTimeLimits;

// What a run is when neither list held a value its limits could grade
// (no limits, or no shown probe with a valid peak or time): not a pass.
inline constexpr int kSurveyRunNotJudged = -2;

// Probes without a valid peak or time are left out of that list.
int JudgeSurveyRun(const std::vector<double>& peaks, const CTemperatureLimits* temperatureLimits,
                   const std::vector<long long>& timesAbove, const CTimeLimits* timeLimits);
