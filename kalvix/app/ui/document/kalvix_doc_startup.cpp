// The start-up screen and what its buttons start, and the chain of a
// profile load: the load-profile wizard, finishing its run, the oven-start
// tool and the download page, then the next profile.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "kalvix/analysis/checks/run_check.h"

#include <QWidget>

namespace kalvix_doc_startup {
// Result codes of the start-up screen that run a command.
struct SStartupCommand
{
    int code;
    UINT command;
};
constexpr SStartupCommand kStartupCommands[] = {
    {188, ID_NEW_PROCESS_LIMITS},
    {189, ID_PREDICT_FROM_RUN},
    {190, ID_PREDICT_FROM_RUN_LIMITS},
    {1321, ID_NEW_SPC_ANALYSIS},
    {1915, ID_OPEN_RUN_FILES},
    {1917, ID_PROCESS_SETUP_WIZARD},
    {1919, ID_TOLERANCE_CURVE_WIZARD},
    {1920, ID_RESET_WIZARD},
    {1921, ID_NEW_CHARACTERISATION_WIZARD},
    {1983, ID_RECIPE_SETUP_WIZARD},
    {2023, ID_BAKE_CHART_SETUP_WIZARD},
    {2024, ID_IMPORT_MEASUREMENTS},
    {2026, ID_NEW_REPORT_TEMPLATE},
    {2233, ID_FURNACE_SURVEY_REPORT},
    {3006, ID_WAVE_SOLDER_WIZARD},
    {3007, ID_BASELINE_SURVEY_WIZARD},
    {4980, ID_BASELINE_SURVEY_WIZARD},
    {3008, ID_SURVEY_OPERATOR_WIZARD},
    {4981, ID_SURVEY_OPERATOR_WIZARD},
    {3629, ID_SPC_WIZARD},
    {3630, ID_CURE_VALUE_WIZARD},
    {4982, ID_CALIBRATION_OFFSET_WIZARD},
    // The offset wizards without a starting correction, as their commands
    // run them.
    {3603, ID_CALIBRATION_OFFSET_WIZARD},
    {3604, ID_LOGGER_OFFSET_WIZARD},
};
// The reset-and-download wizard's pages replaced by its own, in order; 299
// and 2459 twice, the wizard's look-up decides.
constexpr std::pair<UINT, UINT> kResetAndDownloadSubstitutions[] = {
    {172, 5391}, {248, 5391}, {288, 5390}, {1599, 5398}, {291, 5395},  {293, 5399},  {299, 5396},
    {2459, 5396}, {294, 5394}, {746, 5400}, {299, 5397}, {2459, 5397}, {296, 5392}, {187, 5393},
};
constexpr int kWizardNextProfile = 9999;

// The name of a numbered run (string 273).
CString NumberedRunFormat()
{
    CString format;
    if (!format.LoadString(273))
        format = "Run %d";
    return format;
}
} // namespace kalvix_doc_startup

void CKalvixDoc::RegisterStartupCommands()
{
    OnCommand(ID_STARTUP_WIZARDS, [this] {
        if (m_bBusy)
            return;
        CloseEditTools();
        // A report wizard left open keeps the screen away: its tasks would
        // open a second wizard beside it.
        if (IsReportWizardOpen())
            return;
        ShowStartupScreen();
    });
    m_continueDownload = [this] { ContinueDownloadAfterOvenStart(); };
}

UINT CKalvixDoc::StartupChoiceCommand(int code)
{
    for (const auto& entry : kalvix_doc_startup::kStartupCommands)
        if (entry.code == code)
            return entry.command;
    return 0;
}

int CKalvixDoc::ShowStartupScreen()
{
    if (m_frame != nullptr && m_frame->GetWindow() != nullptr)
        m_frame->GetWindow()->setFocus(Qt::OtherFocusReason);
    const int show = m_options != nullptr ? m_options->GetShowWizardsOnStartup() : 0;
    // The general screen shows the product title; a variant menu needs none.
    if (m_productTitle.IsEmpty() && m_variantStartupMenu == 0)
        return -1;
    SStartupDlgRequest request{m_productTitle, show, m_variantStartupMenu};
    const int result = CCommandRunners::Run(request).value_or(IDCANCEL);
    if (m_variantStartupMenu != 0) {
        // The menu's check box counts however the menu ends.
        if (m_options != nullptr)
            m_options->SetShowWizardsOnStartup(request.showOnStartup);
        if (result != IDCANCEL && result != IDOK)
            RunStartupChoice(result);
    } else if (result == IDOK) {
        if (m_options != nullptr)
            m_options->SetShowWizardsOnStartup(request.showOnStartup);
    } else {
        RunStartupChoice(result);
    }
    return 2;
}

void CKalvixDoc::RunStartupChoice(int code)
{
    if (const UINT command = StartupChoiceCommand(code)) {
        OnCmdMsg(command, nullptr);
        return;
    }
    switch (code) {
    case 1368:
        CloseEditTools();
        RunTargetProfileWizard(CString());
        break;
    case 1922:
        RunBoardSetupWizard(nullptr, CString());
        break;
    case 1924:
        // The prediction from the start-up screen: the routine of commands
        // 32824 and 32825 in its start-up mode.
        RunPrediction(FALSE, 2);
        break;
    case 1979:
        CloseEditTools();
        RunOvenSetupWizard(nullptr, CString());
        break;
    case 1980:
        CloseEditTools();
        RunProductSetupWizard(nullptr, CString());
        break;
    case 2998:
        ResetSurveySelection();
        break;
    case 3001:
        EditDownloadPlusSettings();
        break;
    case 3602: {
        CloseEditTools();
        if (StartSurvey(0) != 0)
            DeleteSurveyState();
        break;
    }
    case 5401:
        RunResetAndDownloadWizard();
        break;
    default:
        break;
    }
}

void CKalvixDoc::ResetSurveySelection()
{
    m_nSurveySelection = 0;
    m_nSurveySelection2 = 0;
    m_surveySelection.clear();
    RunLoadProfileWizard();
}

void CKalvixDoc::EditDownloadPlusSettings()
{
    CloseEditTools();
    if (m_options == nullptr)
        return;
    SDownloadPlusWizardRequest request{m_options->GetProcessFileSelection(), m_options->GetDownloadPlusPrefix(),
                                       m_options->GetDownloadPlusProcessFile()};
    request.newProcessFile = [this] {
        std::unique_ptr<CProcessFile> file = MakeWizardProcessFile();
        SProcessSetupWizardRequest setUp{file.get(), m_productFamily};
        return CCommandRunners::Run(setUp).value_or(IDCANCEL) == IDOK ? file->GetProcessName() : CString();
    };
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    m_options->SetProcessFileSelection(request.processFileSelection);
    m_options->SetDownloadPlusPrefix(request.prefix);
    m_options->SetDownloadPlusProcessFile(request.processFile);
}

void CKalvixDoc::RunResetAndDownloadWizard()
{
    std::unique_ptr<CProcessFile> file;
    if (m_options != nullptr && m_options->GetSpecifyOvenProductAndRecipeWhenDownloading())
        file = std::make_unique<CProcessFile>();
    SResetAndDownloadWizardRequest request;
    request.processFile = file.get();
    request.substitutions.assign(std::begin(kalvix_doc_startup::kResetAndDownloadSubstitutions),
                                 std::end(kalvix_doc_startup::kResetAndDownloadSubstitutions));
    const int result = CCommandRunners::Run(request).value_or(IDCANCEL);
    if (request.task >= 1 && request.task <= 3) {
        // The wizard programmed the logger; the live session its reset asks
        // for starts with the process file, which passes on.
        if (result == IDOK && m_startLiveSessionAfterReset)
            m_startLiveSessionAfterReset(request.multipleLoggers, file.release(), request.setupName,
                                         request.correctionFile);
        return;
    }
    FinishWizardProfile(result, 15, request.chosenItem != 0);
}

// --- the profile-load chain

void CKalvixDoc::RunLoadProfileWizard()
{
    CloseEditTools(TRUE, -1);
    SLoadProfileWizardRequest request{m_nSurveySelection, m_nSurveySelection2, &m_surveySelection};
    const int result = CCommandRunners::Run(request).value_or(IDCANCEL);
    m_nSurveySelection = request.setting1;
    m_nSurveySelection2 = request.setting2;
    FinishWizardProfile(result, 4, request.downloaded != 0);
}

void CKalvixDoc::FinishWizardProfile(int result, int kind, BOOL runAdded)
{
    if (m_features == nullptr || m_frame == nullptr)
        return;
    const int numbered = m_nSurveySelection2;
    CVekfile* run = GetVekfile();
    if (runAdded && run != nullptr
        && ((m_options != nullptr && m_options->GetUseProcessFile()) || !m_features->IsFeatureShown(368))) {
        ApplyInternalTemperatureOption(run);
        AssignProcessFile(nullptr, run, false, CString(), true, false, true);
        run->CopyProbeLabels(FALSE);
    }
    if (result != IDOK && result != kalvix_doc_startup::kWizardNextProfile) {
        if (runAdded)
            CloseEntry(-1, TRUE, FALSE);
        m_nSurveySelection = 0;
        m_nSurveySelection2 = 0;
        return;
    }
    if (run == nullptr)
        return;
    bool zoom = false;
    if (AddDefaultAnalyses(run)) {
        if (CRunCheck* check = GetRunCheckFor(run))
            check->CheckFinishedRun(run);
        if (!run->IsFurnaceSurveyRun())
            CheckLoggerCalibrationDates(run, false);
        // A level trigger moves the run's start by the time of its crossing.
        run->FindTemperatureTriggerTime();
        ApplyOpenOptions(run, 0);
        zoom = UseAnalysisZoom(run);
        RecalculateNewRun(run, zoom);
        bool fellBack = false;
        CString name = m_makeRunFileName ? m_makeRunFileName(run, CString(), fellBack) : run->GetFilename();
        if (numbered >= 2) {
            if (fellBack)
                name.Format(kalvix_doc_startup::NumberedRunFormat(), m_nNextDownloadNumber);
            ++m_nNextDownloadNumber;
        }
        run->SetFilename(name);
    }
    UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintRunRecalculated);
    // After the views took the run's renewed zooms, or the mark is lost.
    if (zoom && m_frame != nullptr)
        m_frame->SetAnalysisZoomMark();
    if (kind == 4) {
        // The wizard's last question: "Do you want to adjust where the oven
        // starts on the run?". Yes (the wizard's OK) opens the oven-start
        // tool, which goes on with the download when it closes; No, or a run
        // the tool cannot open on, goes straight on.
        if (result != IDOK || !OpenOvenStartTool(1))
            ContinueDownloadAfterOvenStart();
    }
    CheckVekfileOven(run);
    UpdateRunThermocoupleUsage(run);
}

void CKalvixDoc::ContinueDownloadAfterOvenStart()
{
    CVekfile* run = GetVekfile();
    if (m_frame != nullptr && run != nullptr) {
        SDownloadWizardPageRequest request{run};
        const int result = CCommandRunners::Run(request).value_or(IDCANCEL);
        if (request.savedRun) {
            UpdateEntryTitle(FALSE, m_nCurrent);
            AddToRecentFiles(run->GetFilename(), run->GetFilename());
        }
        if ((result == IDOK || result == kalvix_doc_startup::kWizardNextProfile) && m_nSurveySelection != -1) {
            RunLoadProfileWizard();
            return;
        }
    }
    m_nSurveySelection2 = 0;
    m_nSurveySelection = 0;
}
