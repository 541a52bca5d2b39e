// The prediction commands: the prediction wizard, the checks a prediction
// from the current run must pass, and the hand-over to the prediction
// engine that makes or starts the prediction.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "platform/ui/message_box.h"

namespace kalvix_doc_prediction {
constexpr UINT kSavePredictionQuestion = 1076;
constexpr UINT kPredictionFailed = 1287;
constexpr UINT kOvenTypeRefused = 1903;
constexpr UINT kMultiSpeedRefused = 1904;
constexpr UINT kRunTypeRefused = 344;
constexpr UINT kNoZonesRefused = 342;
constexpr UINT kPredictedRunRefused = 2700;

// A null run, or a run without a process file, gives null instead of a crash, so callers can ask
// before they know whether a run is open.
const COven* OvenOf(const CVekfile* run)
{
    return run != nullptr && run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetOven() : nullptr;
}
const CRecipe* RecipeOf(const CVekfile* run)
{
    return run != nullptr && run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetRecipe() : nullptr;
}
} // namespace kalvix_doc_prediction

void CKalvixDoc::RegisterPredictionCommands()
{
    for (UINT id : {ID_REFLOW_PREDICTION_WIZARD, ID_PREDICTION_WIZARD})
        OnCommand(id, [this] { RunPrediction(FALSE, 2); });
    OnCommand(ID_PREDICT_FROM_RUN, [this] { RunPrediction(TRUE, 2); });
    OnCommand(ID_PREDICT_FROM_RUN_LIMITS, [this] { RunPrediction(TRUE, 3); });
}

// The tests run in a fixed order and the first that fails picks the message; 0 means the run may
// be used. A run of type 2 whose oven has no zones therefore gets kNoZonesRefused, not
// kPredictedRunRefused. The run itself must not be null: only its oven and recipe are tested for
// that.
UINT CKalvixDoc::CheckPredictionFromRun(const CVekfile* run) const
{
    using namespace kalvix_doc_prediction;
    const COven* oven = OvenOf(run);
    const CRecipe* recipe = RecipeOf(run);
    // A missing oven passes here and is refused by the zone test further down.
    if (oven != nullptr && oven->GetOvenTypeCode() != 0)
        return kOvenTypeRefused;
    // A run without a recipe is not refused for its line speed.
    if (recipe != nullptr && recipe->GetLineSpeed().GetMode() == CLineSpeed::modeMulti)
        return kMultiSpeedRefused;
    if (run->GetRunType() == 6 || run->GetRunType() == 7)
        return kRunTypeRefused;
    if (oven == nullptr || oven->GetZoneCount(0, 1) < 1)
        return kNoZonesRefused;
    if (run->GetRunType() == 2)
        return kPredictedRunRefused;
    return 0;
}

int CKalvixDoc::RunPrediction(BOOL fromRun, int limitsKind)
{
    using namespace kalvix_doc_prediction;
    // The edit tools close before the product family is tested, so they close even when the
    // command then does nothing.
    CloseEditTools();
    if (m_productFamily != kProductReflow)
        return 0;
    CVekfile* run = GetVekfile();
    const COven* oven = OvenOf(run);
    SPredictionWizardRequest wizard;
    // This decides only what the wizard offers and is looser than CheckPredictionFromRun. A run of
    // type 6 with oven type 0 and one zone is offered here, then refused after the wizard closes.
    wizard.offerFromRun = run != nullptr && oven != nullptr && oven->GetZoneCount(0, 1) >= 1
                          && oven->GetOvenTypeCode() == 0 && run->GetRunType() != 2 && !IsCurrentPrediction();
    // A Run that yields no value counts as Cancel.
    if (CCommandRunners::Run(wizard).value_or(IDCANCEL) != IDOK)
        return 0;
    int index = -1;
    CPredictor* previous = FindPredictor(&index);
    // Read before the question below, because the answer can change the entry's state and the last
    // step of this method still needs to know how it was.
    const bool wasModified = previous != nullptr && GetEntry(index) != nullptr && GetEntry(index)->IsModified();
    if (wasModified) {
        const int answer = AfxMessageBox(kSavePredictionQuestion, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return 0;
        // A save that fails ends the command, so the earlier prediction stays as it was.
        if (answer == IDYES && !SavePrediction(TRUE))
            return 0;
        if (answer == IDNO)
            UpdateEntryTitle(FALSE, index);
    }
    CWaitCursorScope wait;
    // Sent only once the user can no longer cancel, and before the start is tried, so views get
    // the hint even if the prediction is then refused.
    UpdateAllViews(kHintPredictionLeft);
    int started = 0;
    if (wizard.mode == 2) {
        if (run == nullptr)
            return 0;
        if (const UINT refusal = CheckPredictionFromRun(run)) {
            AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        } else {
            // limitsKind counts only when the command came from the run: (TRUE, 3) sends 3, while
            // (FALSE, 3) would send 2. The branch itself depends on the mode chosen in the wizard,
            // not on fromRun.
            SPredictionStartRequest request{wizard, run, fromRun ? limitsKind : 2};
            started = CCommandRunners::Run(request).value_or(0);
            // A start of kind 3 that fails shows no message here.
            if (!started && request.limitsKind != 3)
                AfxMessageBox(kRunTypeRefused, MB_OK | MB_ICONEXCLAMATION);
        }
    } else if (wizard.mode == 1) {
        // Mode 1 needs all three paths; if one is empty, nothing starts and no message appears.
        if (!wizard.ovenPath.IsEmpty() && !wizard.boardPath.IsEmpty() && !wizard.recipePath.IsEmpty()) {
            SPredictionStartRequest request{wizard, nullptr, 2};
            started = CCommandRunners::Run(request).value_or(0);
            if (!started)
                AfxMessageBox(kPredictionFailed, MB_OK | MB_ICONEXCLAMATION);
        }
    } else if (!wizard.ovenPath.IsEmpty() && !wizard.boardPath.IsEmpty()) {
        // The remaining modes do without a recipe path, and a failed start goes to
        // OnPredictionAborted instead of a message box.
        SPredictionStartRequest request{wizard, nullptr, 2};
        started = CCommandRunners::Run(request).value_or(0);
        if (!started)
            OnPredictionAborted();
    }
    // Nothing replaced the earlier prediction, so the FALSE given to its title after a No is
    // reversed. The index is looked up again because the entries may have changed since the first
    // search.
    if (!started && wasModified && FindPredictor(&index) != nullptr)
        UpdateEntryTitle(TRUE, index);
    return started;
}
