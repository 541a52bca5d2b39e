/*
 * Builds the operator's wizard, chooses its page order and takes the downloaded run through
 * naming, preparation, saving and printing. CreatePages must come before DefineSequence, because
 * it sets m_bTransducerPages, which GetSequence reads when the order is declared. The pages pass
 * their results back through members of the wizard whose addresses they are given.
 * FinishDownloadedRun then turns those choices into a path and a process file on the run, and
 * SaveAutomatically and PrintResults work on that same run. The settings are fetched again from
 * the options on each use, not copied.
 */
#include "kalvix/workflows/ui/operator_mode_wizard.h"

#include "kalvix/workflows/ui/wizard_sequence.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/logger_setup_pages.h"
#include "kalvix/comms/ui/reset/probe_selection_pages.h"
#include "kalvix/comms/ui/reset/trigger_mode_page.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/ui/operator_mode_display_results.h"
#include "kalvix/workflows/ui/operator_mode_logger_pages.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_brisko_pages.h"
#include "kalvix/wizard/ui/wizard_probe_labels_page.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"

namespace operator_mode_wizard {
namespace {

// These first three are text ids for OperatorModeText; each call supplies the words to fall back
// on.
constexpr UINT kOperatorCaptionPrefix = 797;
constexpr UINT kOperatorDefaultRunName = 2583;
constexpr UINT kOperatorRunFileExtension = 761;
constexpr int kOperatorOvenFamily = 2;
constexpr int kOperatorFoodFamily = 6;
constexpr int kOperatorFoodCommsPicture = 3154;
constexpr int kOperatorCommsPicture = 166;
constexpr int kOperatorOvenPicture = 3038;
constexpr int kOperatorFoodPicture = 3050;
constexpr int kOperatorProcessFileFeature = 368;

// Null while no application services are installed. The constructor turns to this when it is given
// no options.
CGlobalOptions* ApplicationOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// Without installed services the feature counts as hidden: GetSequence then leaves the process
// file page out and FinishDownloadedRun works with an empty path.
bool ShowsProcessFileFeature()
{
    IOperatorRunServices* services = GetOperatorRunServices();
    return services != nullptr && services->IsFeatureShown(kOperatorProcessFileFeature);
}

} // namespace
} // namespace operator_mode_wizard

// m_pOptions can still be null after the fallback to the application's options. Construction goes
// on, and CreatePages and DefineSequence then return 0.
COperatorModeWizard::COperatorModeWizard(QWidget* parent, CCommsManager* manager, CGlobalOptions* options,
                                         CUsersManager* users)
    : CCommsWizard(IDD_OPERATOR_MODE_WIZARD, parent, manager, kOperatorPageCount),
      m_pOptions(options != nullptr ? options : operator_mode_wizard::ApplicationOptions()), m_pUsers(users)
{
    m_bSizeToPage = 1;
    m_bShowSubHeader = 1;
    SetTitlePrefix(OperatorModeText(operator_mode_wizard::kOperatorCaptionPrefix, "Operator Mode"));
    m_nWizardKind = kOperatorModeWizardKind;
}

COperatorModeWizard::~COperatorModeWizard() = default;

// Null without options, so callers test the result before reading a setting. AutomaticRunPath
// relies on its caller having done so.
COperatorModeWizardOptions* COperatorModeWizard::GetOperatorOptions() const
{
    return m_pOptions != nullptr ? m_pOptions->GetOperatorModeWizardOptions() : nullptr;
}

// Works the order out anew from the current settings and accounts. Without settings just the
// accounts are filled in and the other choices keep the defaults of the structure.
SOperatorModeSequence COperatorModeWizard::GetSequence() const
{
    SOperatorModeSequenceOptions how;
    const COperatorModeWizardOptions* settings = GetOperatorOptions();
    how.operatorAccounts = m_pUsers != nullptr && m_pUsers->CountUsersOfRole(CUser::kOperator) > 0;
    if (settings != nullptr) {
        how.promptResetParameters = settings->m_promptResetParameters != 0;
        how.transducerPages = m_bTransducerPages != 0;
        // m_promptProcessFile at 0 leaves the choice to the operator, so the page is needed. At 1
        // FinishDownloadedRun takes the file named in the settings instead.
        how.processFilePage = settings->m_promptProcessFile == 0 && operator_mode_wizard::ShowsProcessFileFeature();
        how.disableViewing = settings->m_disableViewingOfResults != 0;
        how.disablePrinting = settings->m_disablePrinting != 0;
        how.promptResultsFile = settings->m_promptResultsFile != 0;
    }
    return OperatorModeWizardSequence(how);
}

// Adds 24 pages in a fixed order whatever the settings are; which of them are visited is left to
// GetSequence. Returns 0 before adding a page when the manager, the options or the settings are
// missing.
int COperatorModeWizard::CreatePages()
{
    using namespace operator_mode_wizard;
    COperatorModeWizardOptions* settings = GetOperatorOptions();
    CCommsManager* manager = GetCommsManager();
    if (manager == nullptr || m_pOptions == nullptr || settings == nullptr)
        return 0;
    // 1 when both settings are 0; either of them set gives 0. The result is kept in a member, so
    // the page order goes by the state found here even if m_extendedSetupDone changes later.
    m_bTransducerPages = !settings->m_extendedSetupDone && !settings->m_promptResetParameters ? 1 : 0;
    ICommsLink* comms = manager->GetCommsLink();
    if (comms != nullptr)
        comms->ChooseTransport(0, 0);
    // One picture serves the logger pages: 3154 for family 6, 166 for any other.
    const bool food = m_pOptions->GetProductFamily() == kOperatorFoodFamily;
    const int picture = food ? kOperatorFoodCommsPicture : kOperatorCommsPicture;
    // The help id doubles as the page id, and both are set before the page is handed over. Ids may
    // repeat: the two programming pages and the reset summary all pass 3163, so m_nPageId alone
    // does not single out a page.
    auto add = [this](CWizardDlgBase* page, UINT templateId, UINT helpId) {
        page->m_nHelpId = helpId;
        page->m_nPageId = helpId;
        AddPage(page, templateId);
    };
    // 1-2: who runs it.
    add(new COperatorWizardSelectOperatorName(this, m_pUsers), IDD_OPERATOR_SELECT_NAME, 108);
    add(new COperatorModeWizardPassword(this, m_pUsers, m_pOptions), IDD_OPERATOR_MODE_PASSWORD, IDD_OPERATOR_MODE_PASSWORD);
    // 3-5: the logger connected, identified and its battery.
    add(new CProfileWizardConnectCommunicationsLead(this, -1, picture, 0, IDD_CONNECT_LEAD, comms), IDD_CONNECT_LEAD,
        3285);
    auto* identify = new CResetLoggerProgressDlg(this, comms, {.identifyOnly = true, .pictureId = picture});
    // Four pages receive the address of this one pointer: this page, the pass/fail file page and
    // both programming pages. Parameters stored through it by one are therefore seen by the
    // others, and the wizard must outlive their use of it.
    identify->m_ppPassFailParameters = &m_pLoggerPassFailParameters;
    identify->m_iWizardKind = kOperatorModeWizardKind;
    add(identify, IDD_RESET_PROGRESS, IDD_RESET_PROGRESS);
    auto* battery = new CWizardDisplayBatteryCharge(this, comms, kOperatorModeWizardKind, 1, picture);
    battery->m_pOperatorModeFlag = &m_bLoggerAttributes;
    add(battery, IDD_WIZARD_BATTERY, 3301);
    // 6-12: the set-up the operator is asked for.
    add(new CProfileWizardSelectTransducerInterface(this, picture, comms), IDD_SELECT_TRANSDUCER_INTERFACE,
        IDD_SELECT_TRANSDUCER_INTERFACE);
    add(new CProfileWizardSelectDIB(this, picture, comms), IDD_SELECT_INTERFACE_BOARDS, IDD_SELECT_INTERFACE_BOARDS);
    add(new CProfileWizardProbeSelection(this, picture, IDD_PROBE_SELECTION, comms), IDD_PROBE_SELECTION,
        IDD_PROBE_SELECTION);
    add(new CProfileWizardProbeSelectionAmbrel(this, picture, comms), IDD_PROBE_SELECTION_AMBREL,
        IDD_PROBE_SELECTION_AMBREL);
    auto* trigger = new CProfileWizardSelectTriggerMode(this, picture, comms);
    trigger->m_iWizardKind = kOperatorModeWizardKind;
    add(trigger, IDD_SELECT_TRIGGER_MODE, IDD_SELECT_TRIGGER_MODE);
    add(new CWizardProbeLabelsDlg(this, comms, picture), IDD_WIZARD_PROBE_LABELS, IDD_WIZARD_PROBE_LABELS);
    auto* passFailFile = new CWizardSelectBriskoFile(this);
    passFailFile->m_ppWizardParameters = &m_pLoggerPassFailParameters;
    add(passFailFile, IDD_WIZARD_BRISKO_FILE, IDD_WIZARD_BRISKO_FILE);
    // 13-14: programming, with the operator's set-up or the fixed one.
    auto* program = new CResetLoggerProgressDlg(this, comms, {.pictureId = picture});
    program->m_ppPassFailParameters = &m_pLoggerPassFailParameters;
    program->m_iWizardKind = kOperatorModeWizardKind;
    add(program, IDD_RESET_PROGRESS, 3163);
    auto* fixed = new COperatorModeWizardResetLoggerProgressDlg(this, comms, picture);
    fixed->m_ppPassFailParameters = &m_pLoggerPassFailParameters;
    fixed->m_iWizardKind = kOperatorModeWizardKind;
    add(fixed, IDD_RESET_PROGRESS, 3163);
    // 15-17: the run recorded and downloaded.
    add(new COperatorModeWizardInformLoggerReset(this, comms, picture), IDD_WIZARD_RESET_SUMMARY, 3163);
    add(new COperatorModeWizardInformDownloadLogger(this, comms, picture), IDD_WIZARD_INFORM_DOWNLOAD, 3306);
    auto* download = new CDownloadLoggerProgressDlg(this, comms, 1, 0, nullptr, 0, picture, nullptr);
    m_pDownloadPage = download;
    add(download, IDD_DOWNLOAD_PROGRESS, 3307);
    // 18: the process of the run.
    if (m_pOptions->GetSpecifyOvenProductAndRecipeWhenDownloading()) {
        // Created before the page because the page is given the bare pointer; the wizard keeps
        // ownership. In the other branch it is not created, and FinishDownloadedRun then has no
        // choice to pass on. Either branch adds exactly one page, which keeps the page count at
        // 24.
        m_pOvenProductRecipe = std::make_unique<CProcessFile>();
        auto* setup = new CSpecifyOvenProductRecipeDlg(this, 0);
        setup->SetOpenerKind(kOperatorModeWizardKind);
        // The choice goes into the target process file, not onto the current run;
        // FinishDownloadedRun hands it over once the run is downloaded.
        setup->SetApplyToCurrentRun(false);
        setup->SetTargetProcessFile(m_pOvenProductRecipe.get());
        setup->SetShowAnalysisParameters(m_pOptions->GetEnableAlarmsByZone() && m_pOptions->GetBrenholdExport());
        add(setup, IDD_SPECIFY_OVEN_PRODUCT_RECIPE, IDD_SPECIFY_OVEN_PRODUCT_RECIPE);
    } else {
        // The page gets the address of m_strChosenProcessFile, the path FinishDownloadedRun reads
        // unless the settings name a fixed file.
        add(new CProfileWizardSelectProcessFile(this, 0, &m_strChosenProcessFile, 0, 0, kOperatorModeWizardKind),
            IDD_SELECT_PROCESS_FILE, 3308);
    }
    // 19-24: the verdict and what follows it.
    add(new COperatorModeWizardTrafficLights(this), IDD_OPERATOR_MODE_TRAFFIC_LIGHTS, IDD_OPERATOR_MODE_TRAFFIC_LIGHTS);
    add(new COperatorModeWizardPromptViewResults(this), IDD_OPERATOR_MODE_VIEW_OR_SAVE, 109);
    add(new COperatorModeWizardDisplayResults(this), IDD_OPERATOR_MODE_DISPLAY_RESULTS, 3309);
    add(new COperatorModeWizardPrintResults(this), IDD_OPERATOR_MODE_PRINT, 110);
    add(new COperatorModeWizardRunAgain(this), IDD_OPERATOR_MODE_RUN_AGAIN, 111);
    add(new COperatorModeWizardSaveVekfile(this), IDD_OPERATOR_MODE_SAVE, IDD_OPERATOR_MODE_SAVE);
    return 1;
}

// Returns 0 without declaring an order when the options or settings are missing.
int COperatorModeWizard::DefineSequence()
{
    using namespace operator_mode_wizard;
    if (m_pOptions == nullptr || GetOperatorOptions() == nullptr)
        return 0;
    SetShowSequenceNumber(0);
    const int family = m_pOptions->GetProductFamily();
    // Families other than 2 and 6 keep the default picture they already have.
    if (family == kOperatorOvenFamily)
        SetDefaultPicture(kOperatorOvenPicture);
    else if (family == kOperatorFoodFamily)
        SetDefaultPicture(kOperatorFoodPicture);
    DeclareWizardSequence(*this, GetSequence());
    return 1;
}

// Builds the full path for a run without a name. Needs a run, options and settings that are not
// null, which FinishDownloadedRun checks first. Although const, it creates the folder on disk.
CString COperatorModeWizard::AutomaticRunPath(CVekfile* run, const CString& processFile) const
{
    using namespace operator_mode_wizard;
    const COperatorModeWizardOptions* settings = GetOperatorOptions();
    const bool named = settings->m_promptResultsFile != 0;
    const CString defaultBase = OperatorModeText(kOperatorDefaultRunName, "Run");
    const CString base =
        OperatorRunBaseName(named, CString(settings->m_resultsPrefix.c_str()), processFile, defaultBase);
    // The folder depends on the base name, so the base is worked out first. Folder and file name
    // are later joined with nothing between them, so the folder must end in a separator.
    const CString folder = OperatorRunFolder(m_pOptions->GetVekfileDir(), base, named, defaultBase);
    // A failed folder is reported by the save.
    kalvix::afx::MakeFolders(folder.GetString());
    const CString name = OperatorRunFileName(base, run->GetStartDateTime(), COleDateTime::GetCurrentTime(),
                                             OperatorModeText(kOperatorRunFileExtension, ".vek"));
    // Names have minute resolution: a second run in the same minute goes
    // beside the first instead of over it.
    return UniqueRunFilePath(folder + name,
                             [](const CString& path) { return kalvix::afx::PathExists(path.GetString()); });
}

// Does nothing without a run, options or settings. The order matters: the process file is settled
// first because the automatic name is built from it, and the run is prepared before its extent and
// probe alarms are worked out.
void COperatorModeWizard::FinishDownloadedRun()
{
    CVekfile* run = GetDownloadedRun();
    const COperatorModeWizardOptions* settings = GetOperatorOptions();
    if (run == nullptr || m_pOptions == nullptr || settings == nullptr)
        return;
    run->SetOperatorName(m_strOperatorName);
    run->DeleteOverlays(0);
    // Stays empty while the feature is hidden. Otherwise m_promptProcessFile at 1 gives the
    // settings' file, and any other value the path chosen on the page, which may itself be empty.
    CString processFile;
    if (operator_mode_wizard::ShowsProcessFileFeature())
        processFile = settings->m_promptProcessFile == 1 ? CString(settings->m_processFileName.c_str())
                                                          : m_strChosenProcessFile;
    // A run that already carries a path keeps it.
    if (run->GetFilename().IsEmpty())
        run->SetFilename(AutomaticRunPath(run, processFile));
    run->SetKeepFilenameOnLoad(0);
    run->SetHasFilename(0);
    // Without services the preparation is skipped, but the extent, the flags and the probe alarms
    // are still dealt with.
    if (IOperatorRunServices* services = GetOperatorRunServices()) {
        // The choice counts when the prompt setting is 0, and even then a path that is not empty
        // takes precedence. With setting 0 and an empty path the run gets a copy of the choice, or
        // the defaults when there is none.
        const CProcessFile* choice = settings->m_promptProcessFile == 0 ? m_pOvenProductRecipe.get() : nullptr;
        services->PrepareOperatorModeRun(run, processFile, choice);
    }
    // A downloaded run comes without its extent: the results page draws the
    // run over it.
    run->UpdateFullZoom();
    // Goes by the path alone: a run set up from the operator's oven, product and recipe choice
    // also gives 1 when the path is empty.
    m_bNoProcessFile = processFile.IsEmpty() ? 1 : 0;
    // A probe that lost readings or read above what a thermocouple can is
    // flagged on the run before the operator sees its verdict.
    AddProbeFaultAlarm(run);
    m_bSavePending = 0;
}

// Saves to the path already on the run, so FinishDownloadedRun has to come first. Returns 0 when
// there is no run or the save fails.
int COperatorModeWizard::SaveAutomatically(QWidget* parent)
{
    CVekfile* run = GetDownloadedRun();
    if (run == nullptr)
        return 0;
    // The wizard stands in as parent window when the caller gives none.
    if (!SaveVekfileVerified(run, 0, 1, run->GetRunType(), parent != nullptr ? parent : this, 1))
        return 0;
    // Set after a successful save; a failed one leaves the flag as it was.
    m_bRunSaved = 1;
    return 1;
}

CString COperatorModeWizard::GetPdfFileName() const
{
    return OperatorWizardPdfFileName(GetDownloadedRun(), m_pOptions);
}

void COperatorModeWizard::PrintResults()
{
    // Without settings nothing is printed, and the caller is not told.
    const COperatorModeWizardOptions* settings = GetOperatorOptions();
    if (settings != nullptr)
        PrintOperatorWizardRun(GetDownloadedRun(), settings->m_printToPdf != 0, m_pOptions, this);
}

// m_alwaysPrint alone is not enough: with m_disablePrinting at 0 the answer is false. GetSequence
// reads m_disablePrinting too, so changing its meaning affects the page order as well.
bool COperatorModeWizard::IsAutoPrint() const
{
    const COperatorModeWizardOptions* settings = GetOperatorOptions();
    return settings != nullptr && settings->m_disablePrinting && settings->m_alwaysPrint;
}
