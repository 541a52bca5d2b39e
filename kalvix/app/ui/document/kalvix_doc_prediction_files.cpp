// Prediction files and the tools around a prediction: opening a saved
// prediction, saving its oven, board and test profile, measuring a test
// profile and calibrating to it, the prediction test sheet, the
// profile-adjusted temperature wizard, and the characterisation and board
// set-up wizards other commands start.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "platform/ui/kit_text.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/message_box.h"

#include <filesystem>

namespace kalvix_doc_prediction_files {
// Handles the files that belong to a prediction and the tools that change the prediction on
// screen. Opening adds an empty predictor entry, reads the file into it and takes the entry out
// again if reading fails. Calibrating, removing the test profile and refreshing the board change
// the predictor or its run first and then have ApplyPredictionResult rebuild the selected result.
// The wizards for the test profile, the oven and the board run while the logger's event handlers
// are taken away, so every switch off must be followed by a switch on.
constexpr UINT kPredictionFilter = 1074;
constexpr UINT kPredictionExtension = 1075;
constexpr UINT kPredictionTitle = 101;
constexpr UINT kPredictionTabSuffix = 1048;
// "%1 does not hold a prediction."
constexpr UINT kPredictionWrongClassText = 1077;
constexpr UINT kOvenFilter = 361;
constexpr UINT kOvenExtension = 362;
constexpr UINT kOvenTitle = 1266;
constexpr UINT kOvenNotSaved = 1272;
constexpr UINT kBoardFilter = 372;
constexpr UINT kBoardExtension = 370;
constexpr UINT kBoardTitle = 2584;
constexpr UINT kBoardFileExtension = 511;
constexpr UINT kCalibrationQuestion = 1573;
constexpr UINT kCalibrationFailed = 1273;
constexpr UINT kTestProfileName = 1267;
constexpr UINT kCurveFilter = 1738;
constexpr UINT kCurveExtension = 1740;
constexpr UINT kCurveTitle = 1218;

// Relies on CString holding narrow characters; the path helpers below use the text as it is.
std::string PathTextOf(const CString& path)
{
    return static_cast<const char*>(path);
}
// The file's name without folder and extension.
CString PredictionTabTitleOf(const CString& path)
{
    // Takes off the last extension only: "line.2.prd" becomes "line.2".
    return CString(std::filesystem::path(PathTextOf(path)).stem().string().c_str());
}
// The path with its extension replaced by another (".prd").
CString WithExtension(const CString& path, const CString& extension)
{
    // An existing extension is replaced, and a path without one gets it added: "board.old" and
    // "board" both become "board.x" for ".x".
    std::filesystem::path replaced(PathTextOf(path));
    replaced.replace_extension(PathTextOf(extension));
    return CString(replaced.string().c_str());
}
// An empty path gives an empty name, so a board that was never saved proposes no file name in the
// prompt.
CString FileNameOnly(const CString& path)
{
    return CString(std::filesystem::path(PathTextOf(path)).filename().string().c_str());
}
} // namespace kalvix_doc_prediction_files

void CKalvixDoc::RegisterPredictionFileCommands()
{
    using namespace kalvix_doc_prediction_files;
    OnCommand(ID_OPEN_PREDICTION, [this] {
        CloseEditTools();
        CWaitCursorScope wait;
        CString path;
        if (PromptPredictionFile(path))
            OpenPrediction(path);
    });
    OnCommand(ID_SAVE_PREDICTION_OVEN, [this] {
        // FindPredictor alone would also find a prediction that is not the current entry. Testing
        // IsCurrentPrediction first keeps the command to the prediction in front.
        CPredictor* predictor = IsCurrentPrediction() ? FindPredictor() : nullptr;
        if (predictor == nullptr || predictor->GetOven() == nullptr)
            return;
        CloseEditTools();
        CString path;
        // The prompt writes the chosen name through the pointer to path, so path has to outlive
        // it. Setting open to 0 makes it a prompt for saving.
        SFilePromptRequest prompt{.filterId = static_cast<UINT>(GetIndustryResourceId(kOvenFilter, kIndustryResourceText)),
                                  .defaultExtensionId = kOvenExtension, .path = &path, .open = 0, .preview = 7,
                                  .className = "COven", .rootPath = "Oven", .overwritePrompt = 1,
                                  .kindNameId = kOvenTitle, .folderKind = kFolderOvens,
                                  .parent = m_frame != nullptr ? m_frame->GetWindow() : nullptr, .options = m_options};
        if (!PromptFileName(prompt) || path.IsEmpty())
            return;
        if (!SaveOven(predictor->GetOven(), path))
            AfxMessageBox(kOvenNotSaved, MB_OK | MB_ICONEXCLAMATION);
    });
    OnCommand(ID_SAVE_PREDICTION_BOARD, [this] {
        // Works on whichever predictor the document holds, current or not, because saving the
        // board does not depend on the result shown.
        if (CPredictor* predictor = FindPredictor())
            SavePredictionBoard(predictor);
    });
    OnCommand(ID_SAVE_TEST_PROFILE, [this] {
        CPredictor* predictor = IsCurrentPrediction() ? FindPredictor() : nullptr;
        const CVekfile* shown = predictor != nullptr ? predictor->GetPredictedRun() : nullptr;
        // The test profile is kept as overlay 0 of the predicted run, the place the other test
        // profile commands use too.
        if (shown == nullptr || shown->GetOverlayCount() < 1 || shown->GetOverlay(0) == nullptr)
            return;
        CloseEditTools();
        // A copy of its own: its own process file, no base run.
        std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(*shown->GetOverlay(0)));
        if (copy == nullptr)
            return;
        copy->SetBaseRun(nullptr);
        SaveVekfileVerified(copy.get(), 1, 1, 12, m_frame != nullptr ? m_frame->GetWindow() : nullptr, 1);
    });
    OnCommand(ID_TEST_PROFILE_WIZARD, [this] {
        CloseEditTools();
        // The switch off and on stand here, outside the wizard method, because that method has
        // several early returns and could miss the second call.
        SetLoggerEventHandling(false);
        RunTestProfileWizard();
        SetLoggerEventHandling(true);
    });
    OnCommand(ID_CALIBRATE_PREDICTION, [this] {
        CPredictor* predictor = IsCurrentPrediction() ? FindPredictor() : nullptr;
        if (predictor == nullptr)
            return;
        CloseEditTools();
        if (AfxMessageBox(kCalibrationQuestion, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        CWaitCursorScope wait;
        // When the fit fails, the command ends before ApplyPredictionResult, so the run on screen
        // is not rebuilt.
        if (!predictor->FitProductToMeasuredRun()) {
            AfxMessageBox(kCalibrationFailed, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // The recomputed profile of the current result gives the zoom.
        const CVekfile* recomputed = predictor->PredictRecipe(predictor->GetSelectedRecipe());
        // Copied as a value, because ApplyPredictionResult computes the result again and the
        // recomputed run may not last through that. Without a recomputed run no zoom is passed on
        // and the new run gets its own.
        const CZoom full = recomputed != nullptr ? recomputed->GetFullZoom() : CZoom();
        ApplyPredictionResult(-1, FALSE, recomputed != nullptr ? &full : nullptr, TRUE);
    });
    OnCommand(ID_REMOVE_TEST_PROFILE, [this] {
        CPredictor* predictor = IsCurrentPrediction() ? FindPredictor() : nullptr;
        CVekfile* shown = predictor != nullptr ? predictor->GetPredictedRun() : nullptr;
        if (shown == nullptr || shown->GetOverlayCount() < 1)
            return;
        CloseEditTools();
        CWaitCursorScope wait;
        // The order is fixed: fetch the pointer, detach the overlay, then delete it. Deleting
        // first would leave the run with a dead pointer, and without the delete the profile would
        // leak, as detaching hands it to the caller.
        CVekfile* testProfile = shown->GetOverlay(0);
        shown->RemoveOverlay(0);
        delete testProfile;
        // Rebuilds the selected result. The removed profile is already detached, so
        // ApplyPredictionResult cannot carry it over to the new run.
        ApplyPredictionResult(-1, FALSE, nullptr, TRUE);
    });
    OnCommand(ID_REFRESH_PREDICTION_BOARD, [this] {
        CPredictor* predictor = FindPredictor();
        if (predictor == nullptr)
            return;
        CWaitCursorScope wait;
        // The fit has to be reset before the result is computed again, or the new run would still
        // rest on the fitted board.
        predictor->ResetProductFit();
        ApplyPredictionResult(-1, FALSE, nullptr, TRUE);
    });
    OnCommand(ID_PREDICTION_TEST, [this] {
        CloseEditTools();
        // This predictor does not become an entry. The request borrows it, and it is destroyed
        // when the handler ends.
        std::unique_ptr<CPredictor> predictor = CreateReflowPredictor();
        SPredictionTestSheetRequest request{predictor.get()};
        CCommandRunners::Run(request);
    });
    OnCommand(ID_PROFILE_ADJUSTED_TEMPERATURE, [this] {
        const CVekfile* current = GetVekfile();
        // The request works on an independent copy, so the document's run is not changed. With no
        // current run the copy is null and the request is still run.
        std::unique_ptr<CVekfile> copy(current != nullptr ? CVekfile::CreateIndependentCopy(*current) : nullptr);
        // The first place takes a curve and the second a run. This command fills the run,
        // OpenProfileAdjustedTemperatureFile the curve.
        SProfileAdjustedTemperatureRequest request{nullptr, copy.get()};
        CCommandRunners::Run(request);
    });
    OnCommand(ID_ADJUST_PROFILE_TEMPERATURES, [this] {
        CloseEditTools();
        CString path;
        SFilePromptRequest prompt{.filterId = static_cast<UINT>(GetIndustryResourceId(kCurveFilter, kIndustryResourceText)),
                                  .defaultExtensionId = kCurveExtension, .path = &path, .preview = 5,
                                  .className = "CToleranceCurve", .rootPath = "ToleranceCurves\\ToleranceCurve0",
                                  .validator = &CKalvixDoc::ValidateToleranceCurveFile, .kindNameId = kCurveTitle,
                                  .folderKind = kFolderToleranceCurves,
                                  .parent = m_frame != nullptr ? m_frame->GetWindow() : nullptr, .options = m_options};
        if (PromptFileName(prompt) && !path.IsEmpty())
            OpenProfileAdjustedTemperatureFile(path);
    });
}

// Returns 1 with a path, or 0 when the user cancels or gives no name. The caller's path is written
// on success alone, which is why the prompt fills a local string.
int CKalvixDoc::PromptPredictionFile(CString& path) const
{
    using namespace kalvix_doc_prediction_files;
    CString chosen;
    SFilePromptRequest prompt{.filterId = kPredictionFilter, .defaultExtensionId = kPredictionExtension,
                              .path = &chosen, .preview = 6, .className = "CPredictor", .rootPath = "Prediction",
                              .kindNameId = kPredictionTitle, .folderKind = kFolderRunFiles,
                              .parent = m_frame != nullptr ? m_frame->GetWindow() : nullptr, .options = m_options};
    if (!PromptFileName(prompt) || chosen.IsEmpty())
        return 0;
    path = chosen;
    return 1;
}

// Reads a saved prediction into a new entry of kind 0 and shows its first result.
// AddPredictorEntry has to close the earlier prediction before the file is read, so a file that
// fails to open does not bring that prediction back.
int CKalvixDoc::OpenPrediction(const CString& path)
{
    using namespace kalvix_doc_prediction_files;
    if (m_frame == nullptr || AddPredictorEntry(0) != 1)
        return 0;
    int index = -1;
    CPredictor* predictor = FindPredictor(&index);
    bool read = false;
    CString error;
    {
        // The inner block ends the wait cursor before a message box can appear.
        CWaitCursorScope wait;
        // The class of the file is tested before loading, so the user gets a message that names
        // the file.
        if (predictor != nullptr && !IsPredictionFile(path))
            error = CString(FormatMessageText(LoadStringText(kPredictionWrongClassText), {path.GetString()}).c_str());
        else
            read = predictor != nullptr && LoadPredictionFile(predictor, path, &error);
    }
    if (!read) {
        // The user is told why the file did not open.
        if (!error.IsEmpty())
            AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        // The entry made for the file goes again: it has no tab yet, and
        // nothing was read into it to be saved.
        if (index >= 0) {
            // The entry holds a raw pointer, so the predictor is deleted while the index is still
            // valid, and the entry is removed after that. The local predictor pointer must not be
            // used from here on.
            delete m_files[static_cast<size_t>(index)].GetObject();
            RemoveEntry(index);
            // Keeps the current index within the shorter list. If the new entry was number 2 of
            // three, the index becomes min(2, 1) = 1. If it was the sole entry, it becomes min(0,
            // -1) = -1 and no tab is selected.
            m_nCurrent = std::min(m_nCurrent, GetEntryCount() - 1);
            if (m_nCurrent >= 0)
                m_frame->SelectRunTab(m_nCurrent, FALSE);
        }
        return 0;
    }
    m_files[static_cast<size_t>(index)].SetPath(path);
    AddToRecentFiles(path, path);
    m_frame->AddRunTab(PredictionTabTitleOf(path), kalvix::ui::LoadKitString(kPredictionTabSuffix), TRUE, TRUE, -1);
    // Set before ApplyPredictionResult, which returns 0 at once for a predictor that is not the
    // current entry.
    m_nCurrent = index;
    UpdateAllViews(kHintAdded);
    ApplyPredictionResult(0, TRUE, nullptr, TRUE);
    // A prediction just read from its file has no changes to save, so the entry ends up marked as
    // unmodified.
    UpdateEntryTitle(FALSE, index);
    return 1;
}

// Returns 0 when there is no board or the user cancels, and otherwise what SaveProduct returns.
int CKalvixDoc::SavePredictionBoard(CPredictor* predictor)
{
    using namespace kalvix_doc_prediction_files;
    CProduct* board = predictor != nullptr ? predictor->GetProduct() : nullptr;
    if (board == nullptr)
        return 0;
    CString path;
    SFilePromptRequest prompt{.filterId = kBoardFilter, .defaultExtensionId = kBoardExtension, .path = &path,
                              .open = 0, .preview = 8, .className = "CNodedPcb", .rootPath = "Product",
                              .fileName = FileNameOnly(board->GetFilePath()), .overwritePrompt = 1,
                              .kindNameId = kBoardTitle, .folderKind = kFolderProducts,
                              .parent = m_frame != nullptr ? m_frame->GetWindow() : nullptr, .options = m_options};
    if (!PromptFileName(prompt) || path.IsEmpty())
        return 0;
    CWaitCursorScope wait;
    const CString extension = kalvix::ui::LoadKitString(kBoardFileExtension);
    // The extension is used only when the string is a dot with at least one character after it.
    // With an empty string or a lone "." the path stays as the user gave it; otherwise a different
    // extension the user typed is replaced.
    if (extension.GetLength() > 1 && extension[0] == '.')
        path = WithExtension(path, extension);
    return SaveProduct(board, path);
}

// Measures a test profile through the wizard and lays it over the predicted run in place of the
// earlier ones. The new profile stays in a local smart pointer until the predictor has accepted
// it, so cancelling or an empty measurement discards it and leaves the prediction alone.
void CKalvixDoc::RunTestProfileWizard()
{
    using namespace kalvix_doc_prediction_files;
    CPredictor* predictor = IsCurrentPrediction() ? FindPredictor() : nullptr;
    CVekfile* shown = predictor != nullptr ? predictor->GetPredictedRun() : nullptr;
    // The predictor's selected recipe comes first, and the recipe of the run shown stands in when
    // there is none. Both may be missing, in which case the template is made with a null recipe.
    CRecipe* recipe = predictor != nullptr ? predictor->GetRecipe(predictor->GetSelectedRecipe()) : nullptr;
    if (recipe == nullptr && shown != nullptr)
        recipe = shown->GetRecipe();
    // The test profile starts as the characterised oven's template: a run
    // without readings whose set-up is the oven, the artefact board and the
    // recipe; the wizard measures it.
    const CCharacterizedOven* oven = predictor != nullptr ? predictor->GetCharacterizedOven() : nullptr;
    std::unique_ptr<CVekfile> testProfile;
    if (shown != nullptr && oven != nullptr)
        testProfile = oven->CreateTestProfileTemplate(recipe);
    UpdateAllViews(kHintSheetOpening);
    // This test also covers the predictor: a template is made only when the run and the oven were
    // found, and both come from it. The code below may therefore use predictor and shown without
    // asking again.
    if (!testProfile) {
        UpdateAllViews(kHintSheetClosed);
        return;
    }
    // The request borrows the three objects. The wizard fills the test profile in place, so its
    // readings are there when Run returns.
    STestProfileWizardRequest request{recipe, predictor->GetOven(), testProfile.get()};
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK) {
        UpdateAllViews(kHintSheetClosed);
        return;
    }
    CWaitCursorScope wait;
    testProfile->SetFilename(kalvix::ui::LoadKitString(kTestProfileName));
    // A board that places its probes itself leaves the measured alignment.
    bool ownPlacement = false;
    if (const auto* board = dynamic_cast<const CNodedPcb*>(predictor->GetProduct())) {
        CMillimeters x, y, z;
        // Probe 0 answers for the whole board. A product that is not a CNodedPcb leaves
        // ownPlacement false, and the probe positions are then applied to the measured profile.
        ownPlacement = board->GetProbePosition(0, x, y, z) != FALSE;
    }
    if (!ownPlacement)
        testProfile->ApplyProbePositions();
    // A profile the wizard left without readings lays nothing over the
    // prediction, and the profiles shown before stay.
    if (!predictor->AppendOverlayRun(testProfile.get())) {
        UpdateAllViews(kHintSheetClosed);
        return;
    }
    // Released only after the predictor accepted the run, which from now on belongs to the
    // overlays. The plain pointer serves to recognise it in the loop.
    CVekfile* added = testProfile.release();
    // Removes overlays from the front until the new one is first: A, B, new becomes B, new and
    // then new. The count test keeps the last overlay from ever being removed.
    while (shown->GetOverlayCount() > 1 && shown->GetOverlay(0) != added) {
        CVekfile* overlay = shown->GetOverlay(0);
        shown->RemoveOverlay(0);
        delete overlay;
    }
    // The new profile was appended last, so it is reached through the last index, and it is made
    // visible even if the one it replaces was hidden.
    shown->SetOverlayVisible(shown->GetOverlayCount() - 1, 1);
    shown->SyncOverlays();
    RecalculateVekfile(shown, {.keepZoom = true, .calculateResults = true});
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
}

// Loads a curve of the kind that suits the product and hands it to the wizard without a run. A
// file that does not load ends the method before the wizard opens.
void CKalvixDoc::OpenProfileAdjustedTemperatureFile(const CString& path)
{
    std::unique_ptr<CToleranceCurve> curve = CreateToleranceCurveForProductKind();
    if (!LoadToleranceCurve(curve.get(), path, 1))
        return;
    SProfileAdjustedTemperatureRequest request{curve.get(), nullptr};
    CCommandRunners::Run(request);
}

// The calls must come in pairs, off and then on. A path that leaves between them would keep the
// handlers away after the wizard has closed.
void CKalvixDoc::SetLoggerEventHandling(bool on)
{
    if (on)
        GiveCommsEventHandlersBack();
    else
        TakeCommsEventHandlersAway();
}

// Returns the path the caller should go on with: the one the wizard produced, or the one passed in
// when the user cancels or nothing was produced. Without a comms manager the wizard cannot run and
// the result is empty, so an empty string does not mean Cancel.
CString CKalvixDoc::RunCharacterisationWizard(CObject* oven, const CString& path)
{
    CloseEditTools();
    if (m_pCommsManager == nullptr)
        return CString();
    SetLoggerEventHandling(false);
    SCharacterisationWizardRequest request{oven, path};
    // The result is stored first so that the handlers come back on both outcomes before the method
    // returns.
    const bool ok = CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK;
    SetLoggerEventHandling(true);
    return ok && !request.producedPath.IsEmpty() ? request.producedPath : path;
}

// Keeps the contract of RunCharacterisationWizard for a board: empty without a comms manager, the
// produced path after OK, and the path passed in otherwise.
CString CKalvixDoc::RunBoardSetupWizard(CObject* board, const CString& path)
{
    CloseEditTools();
    if (m_pCommsManager == nullptr)
        return CString();
    SetLoggerEventHandling(false);
    SBoardSetupWizardRequest request{board, path};
    const bool ok = CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK;
    SetLoggerEventHandling(true);
    // OK alone is not enough: if the wizard ends with OK but names no file, the caller keeps its
    // old path.
    return ok && !request.producedPath.IsEmpty() ? request.producedPath : path;
}
