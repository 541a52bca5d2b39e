#include "kalvix/analysis/reflow_survey_alignment.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>

namespace {

constexpr int kReflowSurveyAlignmentType = CReflowMarquonAnalysis::kType;
constexpr int kMaxTrials = 20;

const CReflowMarquonAnalysisResults* SurveyResults(const CVekfile& run, const CResultsSet** set)
{
    const CResultsSet* found = run.FindResultsSet(0, 0, kReflowSurveyAlignmentType);
    const CAnalysis* analysis = found ? found->FindAnalysis(kReflowSurveyAlignmentType, 0) : nullptr;
    const auto* results = analysis ? dynamic_cast<const CReflowMarquonAnalysisResults*>(analysis->GetResults())
                                   : nullptr;
    *set = found;
    return results;
}

void RecalculateSurvey(CVekfile* run, IReflowSurveyDocument* document, bool ignoreZoom, bool onlySurvey)
{
    SRunRecalculation how{.renewZooms = true, .useProcessZoom = !ignoreZoom, .calculateResults = true};
    if (onlySurvey) {
        how.onlyAnalysisType = true;
        how.analysisType = kReflowSurveyAlignmentType;
    }
    document->RecalculateVekfile(run, how);
}

void RefreshViews(IReflowSurveyDocument* document)
{
    document->UpdateAllViews(kHintRedraw);
    document->UpdateAllViews(kHintNone);
}

// The smallest sample interval in effect at the run's time zero, over the
// probes of the run and its overlays; 0 when none has one. A logger that
// changed its interval later in the run does not shrink the step.
long long SurveyStep(const CVekfile& run)
{
    const CZoom atZero(CMilliseconds(0), CMilliseconds(0), 0.0, 0.0);
    CMilliseconds smallest;
    run.GetSmallestProbeInterval(smallest, &atZero);
    long long step = smallest.GetMilliseconds();
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run.GetOverlay(i)) {
            overlay->GetSmallestProbeInterval(smallest, &atZero);
            step = std::min(step, smallest.GetMilliseconds());
        }
    return step == CVekfile::kNoInterval ? 0 : step;
}

}  // namespace

void CalculateAdjustedReflowMarquonAlignment(CVekfile* run, IReflowSurveyDocument* document, bool recalculateFirst,
                                             bool ignoreZoom, bool updateViews, bool recalculateAllAtEnd)
{
    if (!run || !document || run->GetRunType() != 7)
        return;
    if (recalculateFirst)
        RecalculateSurvey(run, document, ignoreZoom, true);
    const CResultsSet* set = nullptr;
    const CReflowMarquonAnalysisResults* results = SurveyResults(*run, &set);
    if (!results)
        return;
    int bestStatus = set->GetPassFailStatus();
    if (bestStatus == 2)
        return;
    int bestCount = results->CountEntriesWithStatus(bestStatus);
    const CMilliseconds step(SurveyStep(*run));
    CVekfile* baseline = run->GetOverlay(0);
    if (!baseline)
        return;
    const CMilliseconds initial = baseline->GetFirstStartTime();
    CMilliseconds bestStart = initial;
    CMilliseconds offset = step;
    bool found = false;
    for (int trial = 0; trial < kMaxTrials && !found; ++trial) {
        CMilliseconds candidate;
        if (trial % 2 == 0) {
            candidate = initial + offset;
        } else {
            candidate = initial - offset;
            offset += step;
        }
        baseline->SetOvenStartOffset(candidate, true, true, false);
        RecalculateSurvey(run, document, ignoreZoom, true);
        results = SurveyResults(*run, &set);
        if (results) {
            const int status = set->GetPassFailStatus();
            if (status > bestStatus) {
                bestStatus = status;
                bestStart = candidate;
                bestCount = results->CountEntriesWithStatus(status);
                found = status == 2;
            } else if (status == bestStatus) {
                const int count = results->CountEntriesWithStatus(status);
                if (count > 0 && count < bestCount) {
                    bestStart = candidate;
                    bestCount = count;
                }
            }
        }
        if (updateViews)
            RefreshViews(document);
    }
    baseline->SetOvenStartOffset(bestStart, true, true, false);
    if (recalculateAllAtEnd)
        RecalculateSurvey(run, document, ignoreZoom, false);
    if (updateViews)
        RefreshViews(document);
}
