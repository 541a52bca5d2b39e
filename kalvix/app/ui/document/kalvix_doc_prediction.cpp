// The prediction commands: the prediction wizard, the checks a prediction
// from the current run must pass, and the hand-over to the prediction
// engine that makes or starts the prediction.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

namespace kalvix_doc_prediction {
// Turns the answers of the prediction wizard into a predictor entry in the document and a
// predicted run the views can show. RunPrediction asks the questions and picks a path, and the
// paths that work in this class add their entry through AddPredictorEntry, which closes an earlier
// predictor entry first. PredictRecipe and PredictFromRun compute the run at once and finish in
// ShowMadePrediction, while StartLimitsPrediction hands a request on and returns before a run
// exists. ApplyPredictionResult later replaces the run shown with another result and carries the
// user's settings over to it.
constexpr UINT kSavePredictionQuestion = 1076;
constexpr UINT kPredictionFailed = 1287;
constexpr UINT kOvenTypeRefused = 1903;
constexpr UINT kMultiSpeedRefused = 1904;
constexpr UINT kRunTypeRefused = 344;
constexpr UINT kNoZonesRefused = 342;
constexpr UINT kPredictedRunRefused = 2700;
constexpr UINT kLimitsPredictionFailed = 2805;
// Serves both as the kind stored in the predictor and as the limitsKind of the start request.
// ApplyPredictionResult switches on the same number, so the values must stay equal.
constexpr int kLimitsPredictionKind = 3;
constexpr int kEasyRecipeSearch = 3;
constexpr UINT kPredictedRunName = 2071;
constexpr UINT kPredictionTabSuffix = 1048;
constexpr UINT kUntitledName = 149;
constexpr UINT kResultInformation = 1288;
// Compared with the predictor's last error value after a run was made. It adds a message and does
// not undo the prediction.
constexpr LONG kResultNeedsNotice = 4;

// Null means no run, no process file or no oven alike, so a caller that must tell these apart has
// to look itself.
const COven* OvenOf(const CVekfile* run)
{
    return run != nullptr && run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetOven() : nullptr;
}
// Takes the recipe by way of the process file and accepts a null run, like OvenOf.
const CRecipe* RecipeOf(const CVekfile* run)
{
    return run != nullptr && run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetRecipe() : nullptr;
}
} // namespace kalvix_doc_prediction

// The two arguments choose between the ways to predict from a run, and they count only when the
// wizard comes back in mode 2. A command that names the run still opens the wizard, and if the
// user picks files there, the files are used.
void CKalvixDoc::RegisterPredictionCommands()
{
    for (UINT id : {ID_REFLOW_PREDICTION_WIZARD, ID_PREDICTION_WIZARD})
        OnCommand(id, [this] { RunPrediction(FALSE, 2); });
    OnCommand(ID_PREDICT_FROM_RUN, [this] { RunPrediction(TRUE, 2); });
    OnCommand(ID_PREDICT_FROM_RUN_LIMITS, [this] { RunPrediction(TRUE, 3); });
}

// Returns the string id of the refusal message, or 0 when the run may be used; the first test that
// fails decides. The run itself must not be null. A run without a process file gives a null oven
// and a null recipe, so it slips past the first two tests: with run type 2 it returns 342 for the
// missing zones, not 2700.
UINT CKalvixDoc::CheckPredictionFromRun(const CVekfile* run) const
{
    using namespace kalvix_doc_prediction;
    const COven* oven = OvenOf(run);
    const CRecipe* recipe = RecipeOf(run);
    // A missing oven passes here on purpose of the null test and is caught by the zone test
    // further down.
    if (oven != nullptr && oven->GetOvenTypeCode() != 0)
        return kOvenTypeRefused;
    if (recipe != nullptr && recipe->GetLineSpeed().GetMode() == CLineSpeed::modeMulti)
        return kMultiSpeedRefused;
    if (run->GetRunType() == 6 || run->GetRunType() == 7)
        return kRunTypeRefused;
    // No oven and an oven without zones get the same message. This test also keeps a null oven
    // from being asked for its zones.
    if (oven == nullptr || oven->GetZoneCount(0, 1) < 1)
        return kNoZonesRefused;
    if (run->GetRunType() == 2)
        return kPredictedRunRefused;
    return 0;
}

// Returns non-zero when a prediction was made or started, and 0 when it was cancelled, refused or
// failed. The questions come first: until one of the paths adds its own entry, the earlier
// prediction is still in the document and can be kept.
int CKalvixDoc::RunPrediction(BOOL fromRun, int limitsKind)
{
    using namespace kalvix_doc_prediction;
    CloseEditTools();
    if (m_productFamily != kProductReflow)
        return 0;
    CVekfile* run = GetVekfile();
    const COven* oven = OvenOf(run);
    SPredictionWizardRequest wizard;
    // Covers part of what CheckPredictionFromRun tests. A multi-speed recipe or run type 6 or 7
    // does not clear the flag, so for such a run the refusal comes as a message after the wizard.
    wizard.offerFromRun = run != nullptr && oven != nullptr && oven->GetZoneCount(0, 1) >= 1
                          && oven->GetOvenTypeCode() == 0 && run->GetRunType() != 2 && !IsCurrentPrediction();
    // A request that brings back no value counts as Cancel.
    if (CCommandRunners::Run(wizard).value_or(IDCANCEL) != IDOK) {
        UpdateToolbarCommands();
        return 0;
    }
    int index = -1;
    CPredictor* previous = FindPredictor(&index);
    // Noted before the question is asked, because the answer No clears the entry's mark and the
    // end of the method needs to know how it stood.
    const bool wasModified = previous != nullptr && GetEntry(index) != nullptr && GetEntry(index)->IsModified();
    if (wasModified) {
        const int answer = AfxMessageBox(kSavePredictionQuestion, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return 0;
        // A save that fails or is cancelled stops the command, so the earlier prediction is not
        // closed with its changes unsaved.
        if (answer == IDYES && !SavePrediction(TRUE))
            return 0;
        // The user has agreed to lose the changes. Clearing the mark now lets AddPredictorEntry
        // close the entry later without asking again.
        if (answer == IDNO)
            UpdateEntryTitle(FALSE, index);
    }
    CWaitCursorScope wait;
    UpdateAllViews(kHintPredictionLeft);
    int started = 0;
    // Mode 2 predicts from the current run, mode 1 from an oven, a board and a recipe file, and
    // any other mode from an oven and a board alone. The parameter fromRun has no part in this
    // choice.
    if (wizard.mode == 2) {
        // Must come before CheckPredictionFromRun, which reads the run type without a null test.
        if (run == nullptr) {
            UpdateToolbarCommands();
            return 0;
        }
        if (const UINT refusal = CheckPredictionFromRun(run)) {
            AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        } else if (fromRun && limitsKind == 3) {
            // Under process limits the user picks the limits first; the
            // engine then searches in the background.
            SProcessLimitsChoiceRequest choice;
            // Cancelling the choice of limits leaves started at 0 and shows no message, since
            // nothing failed.
            if (CCommandRunners::Run(choice).value_or(IDCANCEL) == IDOK && choice.limits) {
                // The limits move into the call, so choice.limits is empty afterwards, whether the
                // start succeeds or not.
                started = StartLimitsPrediction(run, std::move(choice.limits));
                if (!started)
                    AfxMessageBox(kLimitsPredictionFailed, MB_OK | MB_ICONEXCLAMATION);
            }
        } else {
            started = PredictFromRun(run);
            if (!started)
                AfxMessageBox(kRunTypeRefused, MB_OK | MB_ICONEXCLAMATION);
        }
    } else if (wizard.mode == 1) {
        // With one of the three paths empty nothing is loaded and no message appears; the method
        // goes on to its common end with started at 0.
        if (!wizard.ovenPath.IsEmpty() && !wizard.boardPath.IsEmpty() && !wizard.recipePath.IsEmpty()) {
            started = PredictRecipe(wizard.ovenPath, wizard.boardPath, wizard.recipePath);
            if (!started)
                AfxMessageBox(kPredictionFailed, MB_OK | MB_ICONEXCLAMATION);
        }
    } else if (!wizard.ovenPath.IsEmpty() && !wizard.boardPath.IsEmpty()) {
        // The engine gets the wizard's answers unchanged and a null in place of a run. An empty
        // reply counts as 0, which is not started.
        SPredictionStartRequest request{wizard, nullptr, 2};
        started = CCommandRunners::Run(request).value_or(0);
        if (!started)
            OnPredictionAborted();
    }
    // Puts back the mark that the answer No took away, if the old entry outlived the attempt. For
    // example, the user answers No and the run is then refused: no entry was closed, so the old
    // prediction is shown as modified again. The search is repeated because the index may have
    // changed.
    if (!started && wasModified && FindPredictor(&index) != nullptr)
        UpdateEntryTitle(TRUE, index);
    // A live session's button banks follow the entry now current.
    UpdateToolbarCommands();
    return started;
}

// Builds a predictor that belongs to the caller and is not yet an entry, so the test sheet can use
// one without touching the document. Settings that depend on the kind of prediction are left to
// the callers.
std::unique_ptr<CPredictor> CKalvixDoc::CreateReflowPredictor() const
{
    auto predictor = std::make_unique<CReflowPredictor>();
    int flags = CPredictor::UseEffectiveHeaterTemperatures;
    if (m_debugOptions != nullptr) {
        // The developer's switches: the simulation flags (panel emissivity,
        // effective heater temperatures, the prediction switch), the fit of
        // the target to the oven, the peak-match tolerance and convection
        // override, and the recipe search's own settings when they override
        // the predictor's.
        const CGlobalDebugOptions& debug = *m_debugOptions;
        // Replaces the default flags and does not add to them: the effective heater temperatures
        // stay on only if the debug mode contains that flag too.
        flags = debug.GetPredictorMode();
        predictor->SetMaximumZoneSettingDifference(debug.GetMaximumZoneSettingDifference());
        // The reflow page's predictor factor is the tolerance within which
        // the zone-correction search takes a zone as matched; its predictor
        // value, when not 0, the convection coefficient of every step.
        predictor->SetPeakMatchTolerance(debug.GetPredictionFactor());
        predictor->SetConvectionCoefficientOverride(debug.GetPredictorValue());
        predictor->SetMatchTargetToOven(debug.GetMatchTargetToOven() ? 1 : 0);
        predictor->SetMoveInvalidTargetPeak(debug.GetMoveInvalidTargetPeak() ? 1 : 0);
        int iterations = -1;
        // Both conditions are needed: the option must be present and above 0. With a stored 0 the
        // predictor keeps its own number of iterations.
        if (debug.GetRecipeSearchIterations(iterations) && iterations > 0)
            predictor->SetRecipeSearchIterations(iterations);
        if (debug.GetRecipeSearchOverride()) {
            predictor->SetAdjustmentResolution(debug.GetRecipeSearchAdjustmentResolution());
            predictor->SetCompensateVirtualSettings(debug.GetRecipeSearchCompensateVirtualSettings());
            predictor->SetUseLimitMidPoint(debug.GetRecipeSearchUseLimitMidPoint());
            predictor->SetSearchMask(debug.GetRecipeSearchMask());
            predictor->SetFilterRecipes(debug.GetRecipeSearchFiltering());
        }
    }
    predictor->SetSimulationFlags(flags);
    // Unit code 0 gives 1 for Celsius, and every other code gives 0.
    predictor->SetCelsiusUnits(GetTemperatureUnit() == 0 ? 1 : 0);
    // Line speeds the search tries are whole display units: millimetres,
    // centimetres and metres count in tens of millimetres, inches and feet
    // in inches.
    const int sizeUnit = m_options != nullptr ? m_options->GetSizeUnit() : 0;
    // Without options the unit is taken as 0, which is metric. Code 2 still gives 1, code 3 gives
    // 0, and so does a negative code.
    predictor->SetMetricUnits(sizeUnit >= 0 && sizeUnit <= 2 ? 1 : 0);
    return predictor;
}

// Makes a new predictor the document's current entry. Callers must compare the result with 1,
// because a refused close hands back CloseEntry's own value. After success, pointers and indexes
// of the earlier predictor entry no longer hold, so the callers search again with FindPredictor.
int CKalvixDoc::AddPredictorEntry(int kind)
{
    std::unique_ptr<CPredictor> predictor = CreateReflowPredictor();
    if (!predictor)
        return 0;
    predictor->SetKind(kind);
    int index = -1;
    if (FindPredictor(&index) != nullptr) {
        // If the old entry does not close, the new predictor is destroyed on return and the
        // document stays as it was.
        const int closed = CloseEntry(index, TRUE, FALSE);
        if (closed != 1)
            return closed;
    }
    // The entry holds a raw pointer and takes over the predictor here. Its name is empty until the
    // caller adds a tab or sets a path.
    AppendEntry(CString(), predictor.release());
    // The new entry is the last one: with three entries after the append the current index is 2.
    // ApplyPredictionResult refuses a predictor that is not current.
    m_nCurrent = GetEntryCount() - 1;
    return 1;
}

// Shows recipe number result of the current prediction, where -1 stands for the selected one. It
// works in three stages: take the user's settings off the run shown, let the predictor make the
// new run, then put the settings on that run. The order matters because the predictor may replace
// the old run while it computes. Returns 1 on success and 0 otherwise.
int CKalvixDoc::ApplyPredictionResult(int result, BOOL updateViews, const CZoom* zoom, BOOL last)
{
    using namespace kalvix_doc_prediction;
    int index = -1;
    CPredictor* predictor = FindPredictor(&index);
    if (predictor == nullptr || index != m_nCurrent)
        return 0;
    if (result == -1)
        result = predictor->GetSelectedRecipe();
    // Tested after -1 has been replaced, so a selection out of range is caught as well. With three
    // recipes 0 to 2 pass.
    if (result < 0 || result >= predictor->GetRecipeCount())
        return 0;
    UpdateAllViews(kHintPredictionLeft);
    // Virtual probes the user added to the run shown are not the board's:
    // they go, with their definitions, and the board is told how many
    // probes remain, so the new result has the board's own probes.
    if (CVekfile* shown = predictor->GetPredictedRun(); shown != nullptr && shown->RemoveDerivedProbes(false) > 0) {
        // The count below is read after the removal. With five probes shown, two of them derived,
        // the board is told 3.
        shown->ClearDerivedProbeParameters(false);
        if (CNodedProduct* board = predictor->GetProduct())
            board->SetProbeCount(shown->GetProbeCount(), 0);
    }

    // What the user set on the run shown stays on the new one.
    const int kind = predictor->GetKind();
    std::vector<int> enabled;
    std::unique_ptr<CVekfile> testProfile;
    int testProfileVisible = 1;
    std::unique_ptr<CToleranceCurve> curve;
    int curveSelected = 0;
    bool limits = false;
    CDegreesC limit2, limit3;
    if (CVekfile* shown = predictor->GetPredictedRun()) {
        // Collected after the derived probes have gone, so positions match the board's own probes.
        // A missing probe result is entered as enabled to keep the later positions in step.
        for (int p = 0; p < shown->GetProbeCount(); ++p)
            enabled.push_back(shown->GetProbeResult(p) != nullptr ? shown->GetProbeResult(p)->IsEnabled() : 1);
        if ((kind == 0 || kind == 3) && shown->GetOverlayCount() > 0) {
            testProfileVisible = shown->IsOverlayVisible(0);
            // RemoveOverlay only detaches the run, so its pointer is fetched first. From here the
            // smart pointer owns the test profile until the new run accepts it.
            testProfile.reset(shown->GetOverlay(0));
            shown->RemoveOverlay(0);
        }
        if (const CRecipe* recipe = shown->GetRecipe()) {
            if (recipe->GetToleranceCurveCount() > 0 && recipe->GetToleranceCurve(0) != nullptr) {
                // A copy, because the original belongs to the recipe of the run that is about to
                // be replaced.
                curve = std::make_unique<CToleranceCurve>(*recipe->GetToleranceCurve(0));
                curveSelected = recipe->IsToleranceCurveSelected(0);
            }
            // The two limit temperatures exist on reflow recipes alone. The flag limits records
            // that they were read, so default values are never written to the new recipe.
            if (const auto* reflow = dynamic_cast<const CReflowRecipe*>(recipe)) {
                limits = true;
                limit2 = reflow->GetLimitTemperature2();
                limit3 = reflow->GetLimitTemperature3();
            }
        }
    }

    CVekfile* run = nullptr;
    // The kind fixed in AddPredictorEntry decides how a result is computed. For kind 2 the run
    // comes back unattached and has to be adopted here, as PredictFromRun does.
    switch (kind) {
    case 0:
    case 1: run = predictor->PredictRecipe(result); break;
    case 2: {
        CRecipe* recipe = predictor->GetRecipe(result);
        run = recipe != nullptr ? predictor->PredictFromSourceRun(nullptr, recipe, FALSE) : nullptr;
        if (run != nullptr)
            predictor->AdoptPredictedRun(run);
        break;
    }
    case 3: run = predictor->PredictEasyRecipe(result); break;
    default: return 0;
    }
    if (run == nullptr) {
        if (kind == 2 || kind == 3)
            AfxMessageBox(kRunTypeRefused, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    run->SetFilename(kalvix::ui::LoadKitString(kPredictedRunName));
    // The new run may have more or fewer probes than the old one. With four saved states and six
    // probes, probes 4 and 5 keep the state the predictor gave them.
    for (int p = 0; p < run->GetProbeCount() && p < static_cast<int>(enabled.size()); ++p)
        if (CProbeResult* probe = run->GetProbeResult(p))
            probe->SetEnabled(enabled[static_cast<size_t>(p)]);
    if (testProfile) {
        const int slot = run->AddOverlayAt(0, testProfile.get(), false);
        // Ownership passes only when a slot was given. On a negative slot the smart pointer keeps
        // the profile and destroys it at the end.
        if (slot >= 0) {
            run->SetOverlayVisible(slot, testProfileVisible);
            testProfile.release();
        }
    }
    if (CRecipe* recipe = run->GetRecipe()) {
        if (curve) {
            // The user's curve replaces those the new recipe came with. The selection uses the
            // index AddToleranceCurve returns, not an assumed 0.
            recipe->RemoveAllToleranceCurves();
            const int added = recipe->AddToleranceCurve(curve.release());
            recipe->SetToleranceCurveSelected(added, curveSelected);
        }
        if (auto* reflow = dynamic_cast<CReflowRecipe*>(recipe); reflow != nullptr && limits) {
            reflow->SetLimitTemperature2(limit2);
            reflow->SetLimitTemperature3(limit3);
            reflow->SetReflowTemperature(predictor->GetLiquidusTemperature());
        }
    }

    run->UpdateFullZoom(GetCalculationOption());
    if (zoom != nullptr) {
        // The zoom passed in is widened by the new run's full zoom, so a longer or hotter profile
        // is not cut off. The full zoom must be up to date, hence the update just before.
        CZoom combined = *zoom;
        combined.UnionWith(&run->GetFullZoom());
        run->SetUserZoom(combined);
    }
    run->SyncOverlays();
    if (!AddDefaultAnalyses(run))
        return 0;
    // keepZoom follows the zoom argument, so the recalculation does not throw away the user zoom
    // set above.
    RecalculateVekfile(run, {.renewZooms = true, .keepZoom = zoom != nullptr, .calculateResults = true});

    if (updateViews)
        UpdateAllViews(kHintDownloaded);
    UpdateAllViews(kHintRedraw);
    if (!updateViews) {
        // The run has just been recalculated, so the views are asked to take over the zoom without
        // doing that work again. The argument last counts in this branch alone; callers that pass
        // TRUE for updateViews set the title themselves.
        CHintFlag flag{kHintFlagNoRecalculation | kHintFlagNoRebuild};
        UpdateAllViews(kHintZoomChanged, &flag);
        if (last)
            UpdateEntryTitle(TRUE, index);
    }
    return 1;
}

// Returns null for an empty path or a file that does not load, and the half-filled oven is
// destroyed. The path is stored on the oven separately after loading.
std::unique_ptr<CCharacterizedOven> CKalvixDoc::LoadCharacterizedOven(const CString& path) const
{
    auto oven = std::make_unique<CCharacterizedOven>();
    if (path.IsEmpty() || !LoadOven(oven.get(), path, 1, 0))
        return nullptr;
    oven->SetFilePath(path);
    oven->SetSpare(0);
    return oven;
}

// Follows the same contract as LoadCharacterizedOven: a complete board or null.
std::unique_ptr<CNodedPcb> CKalvixDoc::LoadPredictionBoard(const CString& path) const
{
    auto board = std::make_unique<CNodedPcb>();
    if (path.IsEmpty() || !LoadProduct(board.get(), path, 1, 0))
        return nullptr;
    board->SetSpare(0);
    return board;
}

// Loads into an object made by CreateDefaultRecipe, so the recipe's type comes from the
// installation and not from the file.
std::unique_ptr<CRecipe> CKalvixDoc::LoadRecipeForPrediction(const CString& path) const
{
    std::unique_ptr<CRecipe> recipe(CreateDefaultRecipe());
    if (!recipe || path.IsEmpty())
        return nullptr;
    // Any recipe file serves: a plain recipe fills the common settings of
    // the installation's recipe, whose own settings keep their defaults.
    if (!LoadRecipe(recipe.get(), path, 1, 0))
        return nullptr;
    // A reflow recipe is completed with its standard analyses.
    constexpr int kReflowStandardAnalysisCount = 5;
    // A reflow recipe that already has five analyses keeps them; any other count, such as 0 or 3,
    // has the standard set created.
    if (dynamic_cast<CReflowRecipe*>(recipe.get()) != nullptr &&
        recipe->GetAnalysisParametersCount() != kReflowStandardAnalysisCount)
        recipe->CreateDefaultAnalyses();
    return recipe;
}

// The run a prediction made becomes the entry's run: analyses, name, tab.
namespace kalvix_doc_prediction {
// The common last step of PredictRecipe and PredictFromRun. Both make sure beforehand that the
// frame is not null and that the predictor holds a run, because neither is tested here. The run is
// recalculated before the views hear of it, so they draw finished results.
void ShowMadePrediction(CKalvixDoc& doc, IRunTabHost* frame, CPredictor* predictor, int index)
{
    CVekfile* run = predictor->GetPredictedRun();
    doc.AddDefaultAnalyses(run);
    doc.RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true});
    doc.UpdateAllViews(kHintDownloaded);
    run->SetFilename(kalvix::ui::LoadKitString(kPredictedRunName));
    frame->AddRunTab(kalvix::ui::LoadKitString(kUntitledName), kalvix::ui::LoadKitString(kPredictionTabSuffix), TRUE,
                     TRUE, -1);
    doc.UpdateAllViews(kHintRedraw);
    doc.UpdateEntryTitle(TRUE, index);
    if (predictor->GetLastErrorValue() == kResultNeedsNotice)
        AfxMessageBox(kResultInformation, MB_OK | MB_ICONINFORMATION);
}
} // namespace kalvix_doc_prediction

int CKalvixDoc::PredictRecipe(const CString& ovenPath, const CString& boardPath, const CString& recipePath)
{
    if (m_frame == nullptr)
        return 0;
    // Each load depends on the one before, so testing the recipe alone covers all three files. The
    // entry is added last because that closes the earlier prediction: a file that cannot be read
    // leaves the earlier one in place.
    std::unique_ptr<CCharacterizedOven> oven = LoadCharacterizedOven(ovenPath);
    std::unique_ptr<CNodedPcb> board = oven ? LoadPredictionBoard(boardPath) : nullptr;
    std::unique_ptr<CRecipe> recipe = board ? LoadRecipeForPrediction(recipePath) : nullptr;
    if (!recipe || AddPredictorEntry(1) != 1)
        return 0;
    int index = -1;
    CPredictor* predictor = FindPredictor(&index);
    // The predictor takes over the three objects; release gives up the local ownership so that
    // they are not destroyed twice.
    predictor->SetOven(oven.release());
    predictor->SetProduct(board.release());
    predictor->SetSingleRecipe(recipe.release());
    predictor->PredictStraight();
    // PredictStraight's outcome is read from the predicted run. Without one, the new entry is
    // marked unmodified and closed again.
    if (predictor->GetPredictedRun() == nullptr) {
        UpdateEntryTitle(FALSE, index);
        CloseEntry(index, TRUE, FALSE);
        return 0;
    }
    kalvix_doc_prediction::ShowMadePrediction(*this, m_frame, predictor, index);
    return 1;
}

// Prepares a predictor of kind 3 and asks the engine to search in the background. A return of 1
// means the search was accepted, not that a result exists; OnPredictionComplete applies the result
// and has a failure message of its own for this kind.
int CKalvixDoc::StartLimitsPrediction(CVekfile* run, std::unique_ptr<CRecipePredictionProcessLimits> limits)
{
    using namespace kalvix_doc_prediction;
    // AddPredictorEntry stands last in the condition, so missing input is refused before the
    // earlier prediction is closed.
    if (m_frame == nullptr || run == nullptr || run->GetRecipe() == nullptr || !limits
        || AddPredictorEntry(kLimitsPredictionKind) != 1)
        return 0;
    int index = -1;
    CPredictor* predictor = FindPredictor(&index);
    if (predictor == nullptr)
        return 0;
    predictor->SetSourceRun(run);
    predictor->SetProcessLimits(limits.release());
    if (m_debugOptions != nullptr && m_debugOptions->GetRecipeSearchOverride()) {
        const CGlobalDebugOptions& debug = *m_debugOptions;
        if (debug.GetRecipeSearchAdjustmentResolution() > 0)
            predictor->SetAdjustmentResolution(debug.GetRecipeSearchAdjustmentResolution());
        predictor->SetCompensateVirtualSettings(debug.GetRecipeSearchCompensateVirtualSettings());
        predictor->SetUseLimitMidPoint(debug.GetRecipeSearchUseLimitMidPoint());
        predictor->SetSearchMask(debug.GetRecipeSearchMask());
        predictor->SetFilterRecipes(debug.GetRecipeSearchFiltering());
    }
    predictor->SetSearchMode(kEasyRecipeSearch);
    SPredictionStartRequest request;
    // The same mode number the wizard uses for a prediction from a run.
    request.choice.mode = 2;
    request.choice.inBackground = true;
    request.run = run;
    request.limitsKind = kLimitsPredictionKind;
    // Only a reply of exactly 1 counts as started. Any other reply, or none, takes the prepared
    // entry out again.
    if (CCommandRunners::Run(request).value_or(0) == 1)
        return 1;
    UpdateEntryTitle(FALSE, index);
    CloseEntry(index, TRUE, FALSE);
    return 0;
}

// Makes a prediction of kind 2 at once, using the run's own recipe. Returns 1 when it is shown and
// 0 otherwise, and leaves the failure message to RunPrediction.
int CKalvixDoc::PredictFromRun(CVekfile* run)
{
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    if (m_frame == nullptr || recipe == nullptr || AddPredictorEntry(2) != 1)
        return 0;
    int index = -1;
    CPredictor* predictor = FindPredictor(&index);
    CVekfile* made = predictor->PredictFromSourceRun(run, recipe, FALSE);
    if (made == nullptr) {
        UpdateEntryTitle(FALSE, index);
        CloseEntry(index, TRUE, FALSE);
        return 0;
    }
    // Must come before ShowMadePrediction, which fetches the run from the predictor and not from
    // this method.
    predictor->AdoptPredictedRun(made);
    // The prediction stands alone: no link back to the measured run.
    made->SetBaseRun(nullptr);
    for (int i = 0; i < made->GetOverlayCount(); ++i)
        if (CVekfile* overlay = made->GetOverlay(i))
            overlay->SetBaseRun(nullptr);
    kalvix_doc_prediction::ShowMadePrediction(*this, m_frame, predictor, index);
    return 1;
}
