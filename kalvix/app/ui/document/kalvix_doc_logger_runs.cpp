// Single loggers of a live session: how many still deliver data, the live
// readings made again after one left the set, and the furnace-survey
// analyses switched for a run whose loggers changed.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <vector>

namespace kalvix_doc_logger_runs {

constexpr int kFurnaceSurveyAnalysisType = 18;
constexpr unsigned kFurnaceSurveyAnalysesOn = 127;

} // namespace kalvix_doc_logger_runs

int CKalvixDoc::GetCollectingLoggerCount() const
{
    if (!IsRealTimeModeActive())
        return 0;
    std::vector<int> entries = m_liveEntries;
    if (m_liveRunIndex >= 0 && std::find(entries.begin(), entries.end(), m_liveRunIndex) == entries.end())
        entries.push_back(m_liveRunIndex);
    const auto collecting = [this](const CVekfile* run) {
        return run != nullptr && run->IsRealTimeRun() && !IsTransmitterIgnored(run->GetLoggerNumber());
    };
    int count = 0;
    for (const int index : entries) {
        const CVekfile* run = GetEntryRun(index);
        if (run == nullptr)
            continue;
        if (collecting(run))
            ++count;
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (const CVekfile* member = run->GetOverlay(i); member != nullptr && member->IsLiveGroupMember() &&
                                                              collecting(member))
                ++count;
    }
    return count;
}

bool CKalvixDoc::LiveRunHasLoggerSet() const
{
    const CVekfile* run = GetLiveRun();
    if (run == nullptr)
        return false;
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (const CVekfile* member = run->GetOverlay(i); member != nullptr && member->IsLiveGroupMember())
            return true;
    return false;
}

void CKalvixDoc::InvalidateLiveDisplay()
{
    CLiveMeasurementsDlg* readings = GetLiveMeasurementsWindow();
    if (readings == nullptr)
        return;
    // The run the readings showed may be the logger that left: they start
    // again from the run of the live entry on screen, else the session's.
    CVekfile* run = IsLiveEntry(m_nCurrent) ? GetEntryRun(m_nCurrent) : GetLiveRun();
    if (run == nullptr)
        run = GetVekfile();
    readings->Rebuild(run, FALSE);
    readings->update();
}

void CKalvixDoc::SetFurnaceSurveyAnalyses(BOOL on, CVekfile* run)
{
    using namespace kalvix_doc_logger_runs;
    if (run == nullptr)
        return;
    for (int i = 0; i < run->GetResultsSetCount(); ++i)
        if (const CResultsSet* set = run->GetResultsSet(i))
            if (CAnalysis* analysis = set->FindAnalysis(kFurnaceSurveyAnalysisType, 0))
                analysis->SetFlags(on ? kFurnaceSurveyAnalysesOn : 0);
}
