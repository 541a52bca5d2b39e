// The guided procedures: the baseline survey and operator wizards with the
// runs they make, the furnace information, limits and class specification,
// the survey files, and the characterisation, board and target-profile
// wizards started from their own commands.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

namespace kalvix_doc_surveys {
constexpr int kBaselineFileKind = 12;
constexpr int kSurveyFileKind = 13;
// Every kind of survey run: a furnace survey is a run file of its own.
constexpr int kAnySurveyFileKind = 14;
constexpr UINT kUntitledName = 149;
constexpr UINT kWaveSolderNameString = 171;
// Counts as success beside IDOK: RunWaveSolderWizard abandons the run on a result that is neither
// of the two.
constexpr int kWaveSolderRunWithOvenStart = 9999;
constexpr int kPalletOvenType = 3;
constexpr int kWaveOvenType = 5;
constexpr int kWaveSolderAnalysis = 23;
constexpr int kWaveSolderFileKind = 12;

// Gives SetWaveSolderProbeLayout its probe count. A probe counts only if its result exists, it is
// enabled, its measurement type is 0 and it is not derived: of five probes with one disabled and
// one other derived, the answer is 3 at most.
int CountEnabledTemperatureProbes(const CVekfile& run)
{
    int count = 0;
    for (int i = 0; i < run.GetProbeCount(); ++i)
        if (const CProbeResult* probe = run.GetProbeResult(i);
            probe != nullptr && probe->IsEnabled() && probe->GetMeasurementType() == 0 && !probe->IsDerived())
            ++count;
    return count;
}

CString TabNameOf(const CString& fileName)
{
    return RemoveFileExtension(GetFileNameFromPath(fileName));
}
} // namespace kalvix_doc_surveys

void CKalvixDoc::RegisterSurveyCommands()
{
    using namespace kalvix_doc_surveys;
    OnCommand(ID_BASELINE_SURVEY_WIZARD, [this] { RunSurveyWizard(SSurveyWizardRequest::BaselineSurvey); });
    OnCommand(ID_SURVEY_OPERATOR_WIZARD, [this] { RunSurveyWizard(SSurveyWizardRequest::Operator); });
    OnCommand(ID_RERUN_OPERATOR_PROCEDURE, [this] { RerunOperatorProcedure(); });
    OnCommand(ID_WAVE_SOLDER_WIZARD, [this] { RunWaveSolderWizard(); });
    OnCommand(ID_OPEN_BASELINE_FILES, [this] { OpenFilesOfKind(kBaselineFileKind); });
    OnCommand(ID_OPEN_SURVEY_FILES, [this] {
        OpenFilesOfKind(GetProductFamily() == kProductFurnace ? kAnySurveyFileKind : kSurveyFileKind);
    });
    // One loop registers two commands with the same handler. The id is captured by value because
    // the loop variable is gone by the time a command arrives, and the handler compares it to tell
    // limits from information.
    for (UINT id : {ID_FURNACE_INFORMATION, ID_FURNACE_LIMITS})
        OnCommand(id, [this, id] {
            CVekfile* run = GetVekfile();
            if (run == nullptr || m_frame == nullptr)
                return;
            SFurnaceInformationRequest request{run->GetProcessFile(), id == ID_FURNACE_LIMITS, run};
            CCommandRunners::Run(request);
        });
    OnCommand(ID_NEW_FURNACE_CLASS_SPEC, [this] {
        SFurnaceClassSpecWizardRequest request;
        CCommandRunners::Run(request);
    });
    OnCommand(ID_OPEN_FURNACE_CLASS_SPEC, [this] {
        CloseEditTools();
        // Specifications are saved beside the runs: the dialog starts there.
        CString path = m_options != nullptr ? m_options->GetVekfileDir() : CString();
        // The prompt gets the address of path, so the same variable carries the starting folder in
        // and the chosen file out. Without options it starts empty.
        SFilePromptRequest prompt{.filterId = 966, .defaultExtensionId = 968, .path = &path,
                                  .className = "CFurnaceClassSpecification", .rootPath = "FurnaceClassSpecification",
                                  .kindNameId = 964, .folderKind = kFolderRunFiles, .options = m_options};
        if (!PromptFileName(prompt))
            return;
        CFurnaceClassSpecification specification;
        if (!LoadFurnaceClassSpecification(&specification, path, 1))
            return;
        // The request points at the local specification, which lives only until this handler
        // returns, so nothing may keep that pointer after Run.
        SFurnaceClassSpecWizardRequest request{&specification, path};
        CCommandRunners::Run(request);
    });
    OnCommand(ID_OVEN_CHARACTERISATION_WIZARD, [this] { RunCharacterisationWizard(nullptr, CString()); });
    OnCommand(ID_BOARD_SETUP_WIZARD, [this] { RunBoardSetupWizard(nullptr, CString()); });
    OnCommand(ID_TARGET_PROFILE_FROM_FILE, [this] {
        CloseEditTools();
        CString path;
        SFilePromptRequest prompt{.filterId = 1146, .defaultExtensionId = 1145, .path = &path,
                                  .className = "CToleranceCurve", .rootPath = "ToleranceCurves\\ToleranceCurve0",
                                  .kindNameId = 948, .folderKind = kFolderToleranceCurves, .options = m_options};
        if (PromptFileName(prompt))
            RunTargetProfileWizard(path);
    });
    OnCommand(ID_SAVE_PREDICTION_AS, [this] {
        if (IsCurrentPrediction())
            SavePrediction(TRUE);
    });
}

void CKalvixDoc::RunSurveyWizard(int kind)
{
    CloseEditTools();
    if (m_frame == nullptr)
        return;
    SSurveyWizardRequest request{static_cast<SSurveyWizardRequest::EKind>(kind)};
    // An empty answer from the runner is read as IDCANCEL. The operator wizard's run is then
    // dropped, while a baseline run that the request already holds is still added.
    const int result =
        WithoutCommsEventHandlers([&request] { return CCommandRunners::Run(request).value_or(IDCANCEL); });
    // The baseline survey hands its run over whatever the result; the
    // operator wizard only on OK.
    if (request.result && (kind == SSurveyWizardRequest::BaselineSurvey || result == IDOK)) {
        // The second argument marks the entry as modified. It can be true only for a baseline run
        // kept after a result other than OK, since the operator wizard gets here on IDOK alone.
        AddWizardResultRun(std::move(request.result), result != IDOK);
    }
}

void CKalvixDoc::RerunOperatorProcedure()
{
    CloseEditTools();
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    // Only run types 5 and 7 can be repeated: 5 starts the Operator wizard and 7 the
    // ReflowSurveyOperator one. Another type ends the command without a message.
    const int type = run->GetRunType();
    if (type != 5 && type != 7)
        return;
    // The request carries the document's own run, so this method appends no entry. After OK it
    // only brings the existing entry into line with the run.
    SSurveyWizardRequest request{type == 5 ? SSurveyWizardRequest::Operator
                                           : SSurveyWizardRequest::ReflowSurveyOperator,
                                 run};
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    // The name is read again after the wizard, and the entry's path, its tab and the recent files
    // all follow it. The title is updated last, with the modified mark off.
    const CString name = run->GetFilename();
    m_files[static_cast<size_t>(m_nCurrent)].SetPath(name);
    SetRunTabText(m_nCurrent, kalvix_doc_surveys::TabNameOf(name), GetRunTabSuffix(run));
    UpdateAllViews(kHintRedraw);
    AddToRecentFiles(name, name);
    UpdateEntryTitle(FALSE, m_nCurrent);
}

// Takes ownership of the run and returns 1 once it is fully set up. Without a main window the run
// is destroyed with the parameter and 0 is returned.
int CKalvixDoc::AddWizardResultRun(std::unique_ptr<CVekfile> run, bool modified)
{
    if (m_frame == nullptr || run == nullptr)
        return 0;
    // The plain pointer is kept before release() empties the unique_ptr. From the next line on the
    // entry holds the run, and the remaining steps reach it through this pointer.
    CVekfile* added = run.get();
    AppendEntry(CString(), run.release());
    // The new entry is the last one: with three entries open before, the count is now 4 and the
    // index 3. It has to be current before the set-up steps, and the tab's own index replaces it
    // below when AddRunTab returns one.
    m_nCurrent = GetEntryCount() - 1;
    SetUpProcessFileDefaults(added);
    if (!AddDefaultAnalyses(added))
        return 0;
    const CString name = added->GetFilename();
    const int tab = m_frame->AddRunTab(kalvix_doc_surveys::TabNameOf(name), GetRunTabSuffix(added), TRUE, TRUE, -1);
    if (tab >= 0)
        m_nCurrent = tab;
    UpdateAllViews(kHintAdded);
    m_files[static_cast<size_t>(m_nCurrent)].SetPath(name);
    if (modified)
        UpdateEntryTitle(TRUE, m_nCurrent);
    RecalculateNewRun(added);
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
    UpdateAllViews(kHintNone);
    CString untitled;
    untitled.LoadString(kalvix_doc_surveys::kUntitledName);
    // A run with no name, or still with the placeholder name, has no file to reopen, so it stays
    // out of the recent files.
    if (!(name == untitled) && !name.IsEmpty())
        AddToRecentFiles(name, name);
    return 1;
}

void CKalvixDoc::RunWaveSolderWizard()
{
    using namespace kalvix_doc_surveys;
    if (m_debugOptions == nullptr)
        return;
    CloseEditTools();
    std::unique_ptr<CProcessFile> made;
    // A new process file is made only when the option asks for the set-up at download. The request
    // borrows the pointer, null otherwise, and ownership stays here until release(), so an early
    // return frees the file.
    if (m_options != nullptr && m_options->GetSpecifyOvenProductAndRecipeWhenDownloading())
        made = std::make_unique<CProcessFile>();
    SWaveSolderWizardRequest request{made.get()};
    const int result = CCommandRunners::Run(request).value_or(IDCANCEL);
    // Fetched only after the wizard has ended, so that the steps below work on the entry that is
    // current by then.
    CVekfile* run = GetVekfile();
    if ((result != IDOK && result != kWaveSolderRunWithOvenStart) || run == nullptr) {
        // An abandoned wizard closes the entry only if it asks for that and an entry is current.
        // The modified mark is taken off before the entry is closed.
        if (request.closeEntry && GetCurrentIndex() >= 0) {
            UpdateEntryTitle(FALSE, m_nCurrent);
            CloseEntry(-1, TRUE, FALSE);
        }
        return;
    }
    const int ovenType = request.pallet ? kPalletOvenType : kWaveOvenType;
    // Sets the oven type, 3 for a pallet and 5 otherwise, only on an oven without a file path. An
    // oven that came from a file keeps its own type on this route.
    auto typeUnnamedOven = [ovenType](CProcessFile* file) {
        COven* oven = file != nullptr ? file->GetOven() : nullptr;
        if (oven != nullptr && oven->GetFilePath().IsEmpty())
            oven->SetOvenTypeCode(ovenType);
    };
    // The set-up: the file the wizard filled, else the one it names, else
    // the run's own with the oven type of the wave.
    bool newSetUp = false;
    // Needs both the file made above and the wizard's word that it was filled. release() hands the
    // file to the run, and the owned flag has to go with it because nothing here will free it any
    // more. The run type is updated again once the new set-up is in place.
    if (made && request.filledNewFile) {
        run->UpdateRunTypeFromSetUp();
        typeUnnamedOven(made.get());
        run->SetProcessFile(made.release());
        run->SetProcessFileOwned(true);
        run->UpdateRunTypeFromSetUp();
        newSetUp = true;
    } else if (!request.processFilePath.IsEmpty()) {
        auto loaded = std::make_unique<CProcessFile>();
        // If the named file cannot be opened, the command ends here: the unique_ptr frees the file
        // and the run keeps the set-up it had, with no recalculation or save.
        if (!OpenProcessFile(loaded.get(), request.processFilePath, true, true, true))
            return;
        run->SetProcessFile(loaded.release());
        run->SetProcessFileOwned(true);
        newSetUp = true;
    } else if (CProcessFile* file = run->GetProcessFile(); file != nullptr && file->GetOven() != nullptr) {
        file->GetOven()->SetOvenTypeCode(ovenType);
    }
    // The wave-solder parameters take the wizard's probe choice.
    CRecipe* recipe = run->GetRecipe();
    // The result is null without a recipe, or when the recipe's set is missing or of another
    // class. The two probe steps below are then skipped and the rest goes on.
    auto* wave = recipe != nullptr
                     ? dynamic_cast<CWaveSolderAnalysisParameters*>(recipe->FindAnalysisParameters(kWaveSolderAnalysis, 0))
                     : nullptr;
    // The pallet's layout names the contact and speed probes among the
    // enabled temperature probes.
    if (wave != nullptr && request.pallet)
        run->SetWaveSolderProbeLayout(request.palletType, CountEnabledTemperatureProbes(*run));
    if (wave != nullptr && request.parameters) {
        // The old choices must go first, so that the wizard's flags replace the list instead of
        // following it.
        wave->ClearProbeInclusion();
        for (int p = 0; p < request.parameters->GetProbeInclusionCount(); ++p)
            wave->AddProbeInclusion(request.parameters->IsProbeIncluded(p));
    }
    // A new set-up takes its labels before the defaults and the detection, and then has the oven
    // start applied. A run that keeps its set-up does the label step last and leaves the oven
    // start alone.
    if (newSetUp) {
        run->CopyProbeLabels(false);
        SetUpProcessFileDefaults(run);
        run->DetectWaveSolderRun();
        ApplyOvenStart(false, run, false);
    } else {
        SetUpProcessFileDefaults(run);
        run->DetectWaveSolderRun();
        run->CopyProbeLabels(true);
    }
    // The checks, the calculation and the automatic save need the analyses. If they cannot be
    // added, the run stays open, marked as modified, and the views are still told.
    if (AddDefaultAnalyses(run)) {
        if (CRunCheck* check = GetRunCheckFor(run))
            check->CheckFinishedRun(run);
        if (!run->IsFurnaceSurveyRun())
            CheckLoggerCalibrationDates(run, false);
        run->FindTemperatureTriggerTime();
        ApplyInternalTemperatureOption(run);
        RecalculateNewRun(run, UseAnalysisZoom(run));
        UpdateEntryTitle(TRUE, m_nCurrent);
        bool fellBack = false;
        // Automatic saving needs the options, their switch and the routine that makes the name. If
        // one is missing, the run gets the placeholder name and stays modified.
        if (m_options != nullptr && m_options->GetAutoSaveInWaveSolderWizard() && m_makeRunFileName) {
            // Saved at once under the pattern's name (the wizard's title and
            // the run's start), without a prompt.
            const CString name = m_makeRunFileName(run, kalvix::ui::LoadKitString(kWaveSolderNameString), fellBack);
            run->SetFilename(name);
            SetCurrentPath(name);
            // The path was set ahead of the save. A failed save empties it again, so the entry
            // does not point to a file that was not written.
            if (!SaveCurrentVekfile(FALSE, kWaveSolderFileKind))
                SetCurrentPath(CString());
        } else {
            run->SetFilename(kalvix::ui::LoadKitString(kUntitledName));
            UpdateEntryTitle(TRUE, m_nCurrent);
        }
    } else {
        UpdateEntryTitle(TRUE, m_nCurrent);
    }
    UpdateAllViews(kHintRunRecalculated);
}
