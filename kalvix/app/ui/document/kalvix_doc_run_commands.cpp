// The document's commands on the current run's readings: the set-point
// mode (the corrected readings rounded to whole degrees), the combined run
// built from the current run, and the two developer aids that mark the
// first probe's peaks and the probes' time windows with memos.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace kalvix_doc_run_commands {

// Asks before the readings are rounded to whole degrees.
constexpr UINT kSetPointModeQuestion = 2036;
// The recipe's line speed cannot give a combined run.
constexpr UINT kLineSpeedUnusableMessage = 1902;
constexpr UINT kUntitledName = 149;
// Audit entries: rounding to whole degrees switched on and off.
constexpr int kRoundingOnAuditEntry = 23;
constexpr int kRoundingOffAuditEntry = 24;
// The type of a run combined from the current run, and of its overlay.
constexpr int kCombinedRunType = 11;

// A combined run needs one line speed that moves.
bool LineSpeedUsable(const CLineSpeed& speed)
{
    return !speed.IsMultiSpeed() && speed.GetSpeedCount() > 0 && speed.GetSpeed(0) > 0.0;
}

// The run and the overlays that belong to its multi-logger set.
std::vector<CVekfile*> RunSet(CVekfile* run)
{
    std::vector<CVekfile*> set{run};
    if (run->IsMultiLoggerRun())
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (CVekfile* overlay = run->GetOverlay(i); overlay != nullptr && overlay->IsMultiLoggerRun())
                set.push_back(overlay);
    return set;
}

// The time of a sample of the probe: its start (aligned when asked) plus
// the sample's position at the probe's first interval.
CMilliseconds SampleTime(const CProbeResult& probe, int sample, bool aligned)
{
    CMilliseconds interval;
    probe.GetSampleInterval(0, interval);
    CMilliseconds start = probe.GetStartTime();
    if (aligned)
        start = CMilliseconds(start.GetMilliseconds() + probe.GetAlignmentOffset().GetMilliseconds());
    return CMilliseconds(start.GetMilliseconds() + interval.GetMilliseconds() * sample);
}

}  // namespace kalvix_doc_run_commands

void CKalvixDoc::SetCurrentRunSetPointMode(bool on)
{
    using namespace kalvix_doc_run_commands;
    CloseEditTools();
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    if (on && AfxMessageBox(kSetPointModeQuestion, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    run->SetRoundValues(on ? 1 : 0, true);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const int unit = GetTemperatureUnit() == 0 ? 1 : 0;
    for (CVekfile* member : RunSet(run)) {
        member->AddAuditTrailEntry(on ? kRoundingOnAuditEntry : kRoundingOffAuditEntry, CVekfile::GetUserName(), now);
        member->ApplyMeasurementCorrections(unit);
    }
    UpdateEntryTitle(TRUE, m_nCurrent);
    RecalculateVekfile(run, {.calculateResults = true});
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
}

void CKalvixDoc::CreateCombinedRun()
{
    using namespace kalvix_doc_run_commands;
    if (m_bBusy)
        return;
    CloseEditTools();
    CVekfile* current = GetVekfile();
    const CRecipe* recipe = current != nullptr ? current->GetRecipe() : nullptr;
    if (recipe == nullptr)
        return;
    if (!LineSpeedUsable(recipe->GetLineSpeed())) {
        AfxMessageBox(kLineSpeedUnusableMessage, MB_ICONEXCLAMATION);
        return;
    }
    auto combined = std::make_unique<CVekfile>();
    *combined = *current;
    combined->DeleteOverlays(0);
    if (CRecipe* own = combined->GetRecipe())
        own->RemoveAllToleranceCurves();
    combined->ToggleExtraProbe(false, 7);
    combined->ToggleExtraProbe(false, 17);
    if (current->IsMultiLoggerRun()) {
        // The probes of every other logger of the set, in their order.
        for (int i = 0; i < current->GetOverlayCount(); ++i) {
            CVekfile* overlay = current->GetOverlay(i);
            if (overlay == nullptr || !overlay->IsMultiLoggerRun())
                continue;
            int complete = 1;
            if (CVekfile::MergeRun(combined.get(), overlay, false, 0, true, 100000, 1, &complete, false) && complete != 1)
                break;
        }
        combined->SetFilename(current->GetFilename());
    }
    auto overlay = std::make_unique<CVekfile>();
    *overlay = *combined;
    overlay->SetRunType(0);
    combined->AddOverlay(overlay.release());
    combined->SetRunType(kCombinedRunType);
    combined->SetSourceType(1);
    combined->SetFilename(kalvix::ui::LoadKitString(kUntitledName));
    combined->SetKeepFilenameOnLoad(1);
    AddWizardResultRun(std::move(combined), true);
    UpdateToolbarCommands();
}

void CKalvixDoc::MarkFirstProbePeaks()
{
    using namespace kalvix_doc_run_commands;
    CVekfile* run = GetVekfile();
    const CProbeResult* probe = run != nullptr ? run->GetProbeResult(0) : nullptr;
    if (probe == nullptr)
        return;
    std::vector<int> peaks, starts, ends;
    std::vector<double> values;
    probe->FindPeaks(1, 5, 10, 3.0, 10.0, 0.5, 0, peaks, starts, ends, values);
    CMilliseconds interval;
    probe->GetSampleInterval(0, interval);
    const double seconds = interval.GetMilliseconds() / 1000.0;
    const bool aligned = run->GetProduct() != nullptr && run->GetProduct()->GetProbeAlignmentMode() != 0;
    for (size_t i = 0; i < peaks.size() && i < values.size(); ++i) {
        char text[160];
        std::snprintf(text, sizeof text, "%d: %.2f %.2f (%.2f,%.2f)", static_cast<int>(i), values[i], peaks[i] * seconds,
                      starts[i] * seconds, ends[i] * seconds);
        const CMilliseconds at = SampleTime(*probe, peaks[i], aligned);
        run->AddMemo(CMemo(text, at, values[i] + 10.0, at, values[i], 0));
    }
    UpdateAllViews(kHintRunRecalculated);
}

void CKalvixDoc::MarkProbeWindows()
{
    CVekfile* run = GetVekfile();
    if (run == nullptr || run->GetProbeCount() < 4)
        return;
    const std::vector<CZoom> windows = run->DetectProbeWindows();
    double anchor = 145.0;
    for (size_t p = 3; p < windows.size(); ++p) {
        const CProbeResult* probe = run->GetProbeResult(static_cast<int>(p));
        const __int64 start = probe != nullptr ? probe->GetStartTime().GetMilliseconds() : 0;
        for (const CMilliseconds& edge : {windows[p].GetStartTime(), windows[p].GetEndTime()}) {
            char text[64];
            std::snprintf(text, sizeof text, "%d: %f", static_cast<int>(p) + 1, edge.GetMilliseconds() / 1000.0);
            const CMilliseconds at(edge.GetMilliseconds() + start);
            run->AddMemo(CMemo(text, at, anchor, at, anchor - 15.0, 0));
        }
        anchor += 10.0;
    }
    UpdateAllViews(kHintRunRecalculated);
}

void CKalvixDoc::RegisterRunCommands()
{
    OnCommand(ID_SET_POINT_MODE_ON, [this] { SetCurrentRunSetPointMode(true); });
    OnCommand(ID_SET_POINT_MODE_OFF, [this] { SetCurrentRunSetPointMode(false); });
    OnCommand(ID_CREATE_DERIVED_RUN, [this] { CreateCombinedRun(); });
    OnCommand(ID_TEST_MARK_PEAKS, [this] { MarkFirstProbePeaks(); });
    OnCommand(ID_TEST_MARK_WINDOWS, [this] { MarkProbeWindows(); });
}
