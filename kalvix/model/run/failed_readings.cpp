#include "kalvix/model/run/failed_readings.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"

namespace {

// Calls found(probe index, its first failed reading) for each failed probe.
template <class Found>
void ForEachFailedProbe(const CVekfile& run, Found found)
{
    for (int i = 0; i < run.GetProbeCount(); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        const int failure = CFurnaceSurveyAnalysisSetPoint::FindProbeFailure(probe);
        if (failure >= 0)
            found(i, failure);
    }
}

SFailedProbeReadings DescribeFailure(const CVekfile& run, int index, int failure)
{
    const CProbeResult* probe = run.GetProbeResult(index);
    CMilliseconds sampleTime;
    CMilliseconds origin;
    probe->GetSampleTime(failure, sampleTime);
    run.GetProbeTimeOffset(index, origin, true);
    return {probe->GetProbeNumber(), sampleTime.GetMilliseconds() - origin.GetMilliseconds()};
}

}  // namespace

std::vector<SFailedProbeReadings> FindFailedProbeReadings(const CVekfile& run)
{
    std::vector<SFailedProbeReadings> failed;
    ForEachFailedProbe(run, [&](int index, int failure) { failed.push_back(DescribeFailure(run, index, failure)); });
    return failed;
}

std::vector<SFailedProbeReadings> LeaveOutFailedReadings(CVekfile& run)
{
    std::vector<SFailedProbeReadings> failed;
    ForEachFailedProbe(run, [&](int index, int failure) {
        failed.push_back(DescribeFailure(run, index, failure));
        CProbeResult* probe = run.GetProbeResult(index);
        for (int k = failure; k < probe->GetSampleCount(); ++k)
            probe->SetValueAt(k, kUnsetBadProbe);
    });
    return failed;
}
