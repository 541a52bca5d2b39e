/*
 * Reduces two lists of per-probe values to one grade by keeping the minimum and returning at the
 * first fail; a list takes part only when its limits pointer is set.
 */
#include "kalvix/workflows/survey_verdict.h"

#include "kalvix/model/process/temperature_limits.h"

#include <algorithm>

int JudgeSurveyRun(const std::vector<double>& peaks, const CTemperatureLimits* temperatureLimits,
                   const std::vector<long long>& timesAbove, const CTimeLimits* timeLimits)
{
    int verdict = CTemperatureLimits::gradePass;
    // Without this test a run with nothing to grade would pass through both loops and return the
    // initial pass.
    const bool judged = (temperatureLimits != nullptr && !peaks.empty()) || (timeLimits != nullptr && !timesAbove.empty());
    if (!judged)
        return kSurveyRunNotJudged;
    if (temperatureLimits != nullptr)
        for (double peak : peaks) {
            verdict = std::min(verdict, temperatureLimits->Classify(peak));
            if (verdict == CTemperatureLimits::gradeFail)
                return verdict;
        }
    if (timeLimits != nullptr)
        for (long long time : timesAbove) {
            verdict = std::min(verdict, timeLimits->Classify(CMilliseconds(time)));
            if (verdict == CTemperatureLimits::gradeFail)
                return verdict;
        }
    return verdict;
}
