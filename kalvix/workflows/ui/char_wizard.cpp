/*
 * Drives a wizard that records artefact runs and builds a characterised reflow oven from them. The
 * pages share one oven, recipe and process file held by the wizard, and a recipe accepted on the
 * settings page is turned into three run recipes. The number of runs the characterised oven
 * already holds picks the recipe and name of the next run. Logger events write into whichever run
 * is current when they arrive, except during a sensor check, when live data goes to the sensor
 * readings instead.
 */
#include "kalvix/workflows/ui/char_wizard.h"

#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/logger_run_events.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/zone_error_text.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/recipe/recipe_oven_settings_page.h"
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/logger/channel_sample_intervals.h"
#include "kalvix/workflows/char_oven_rules.h"
#include "kalvix/workflows/ui/char_wizard_align_page.h"
#include "kalvix/workflows/ui/char_wizard_pages.h"
#include "kalvix/workflows/ui/char_wizard_save_page.h"
#include "kalvix/workflows/ui/char_wizard_select_pages.h"
#include "kalvix/workflows/ui/char_wizard_zone_settings_page.h"
#include "platform/ui/message_box.h"

#include <QApplication>

namespace char_wizard {
namespace {

constexpr UINT kCharTitlePrefix = 847;
constexpr UINT kCharRunName = 1038;
constexpr UINT kCharSaveNotCharacterised = 2609;
constexpr UINT kCharSaveCharacterised = 1163;
constexpr UINT kCharDefaultName = 1164;
constexpr UINT kCharOvenFilter = 361;
constexpr UINT kCharOvenExtension = 362;
constexpr UINT kCharOvenDialogTitle = 1266;
constexpr int kCharArtefactBitmap = 1578;
constexpr int kCharDefaultPicture = 1584;
// Equals the number of pages CreatePages adds; a page added or removed there has to be counted
// here.
constexpr int kCharWizardPages = 24;
constexpr int kCharWizardKind = 5;

IAppServices* CharServices()
{
    return GetAppServices();
}

}  // namespace
}  // namespace char_wizard

// Takes over ovenToContinue in both branches: an oven with at least one run is kept, one without
// runs is deleted and replaced by a fresh one. The comms manager is only borrowed and may be null,
// which the methods using it test for.
CCharWizardDlg::CCharWizardDlg(QWidget* parent, CCommsManager* commsManager, CCharacterizedOven* ovenToContinue,
                               const CString& ovenPath)
    : CWizard(IDD_CHAR_WIZARD, parent, char_wizard::kCharWizardPages, -1), m_pCommsManager(commsManager)
{
    using namespace char_wizard;
    SetTitlePrefix(LoadWizardString(kCharTitlePrefix));
    // Each page's heading in the band under the caption.
    m_bShowSubHeader = 1;
    if (ovenToContinue != nullptr && ovenToContinue->GetArtefactRunCount() > 0) {
        m_bContinuing = 1;
        m_pCharOven = ovenToContinue;
        // The first run's recipe serves as the mid-range one, so the run recipes can be derived
        // again without the user choosing a recipe.
        const CVekfile* first = ovenToContinue->GetArtefactRun(0);
        if (first != nullptr && first->GetRecipe() != nullptr)
            SetMidRangeRecipe(first->GetRecipe());
    } else {
        delete ovenToContinue;
        m_bContinuing = 0;
        CreateCharacterizedOven();
    }
    if (!ovenPath.IsEmpty()) {
        m_strCharOvenFolder = GetDirectoryFromPath(ovenPath);
        m_strCharOvenFileName = GetFileNameFromPath(ovenPath);
    } else {
        // Without a path there is no file to continue, so the wizard counts as new even when the
        // oven passed in already has runs.
        m_bContinuing = 0;
    }
}

// Both ovens, the run recipes and the current run belong to the wizard; m_pRecipe is not deleted
// here because the process file frees it. The event handlers capture this, so they have to be
// removed before the object is gone.
CCharWizardDlg::~CCharWizardDlg()
{
    DeleteRunRecipes();
    if (m_pProcessFile) {
        // The process file only shows the wizard's oven or, from the zone
        // settings on, the characterised oven; it owns the recipe alone.
        m_pProcessFile->SetOven(nullptr, 0);
        m_pProcessFile.reset();
    }
    delete m_pCharOven;
    delete m_pOven;
    delete m_pCurrentRun;
    UnregisterEventHandlers();
}

CRecipe* CCharWizardDlg::GetRunRecipe(int i) const
{
    return i >= 0 && i < static_cast<int>(m_runRecipes.size()) ? m_runRecipes[static_cast<size_t>(i)].get()
                                                                : nullptr;
}

CString CCharWizardDlg::GetCharOvenFolder()
{
    IAppServices* services = char_wizard::CharServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // The options' folder is stored on first use, so a later change of that option does not reach
    // a wizard that has already asked for it.
    if (m_strCharOvenFolder.IsEmpty() && options != nullptr)
        m_strCharOvenFolder = options->GetOvenDir();
    CString folder = m_strCharOvenFolder;
    AppendBackslash(folder);
    return folder;
}

int CCharWizardDlg::CreateCharacterizedOven()
{
    using namespace char_wizard;
    delete m_pCharOven;
    m_pCharOven = new CCharacterizedOven;
    m_pCharOven->SetArtefactPictureId(kCharArtefactBitmap);
    IAppServices* services = CharServices();
    if (const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr) {
        const int interval = debug->GetOverrideCharacterizationSampleInterval();
        // An override of 0 or less means none: 250 gives an interval of 250, 0 gives 500. Without
        // debug options the oven keeps the interval it was constructed with.
        m_pCharOven->SetSampleInterval(interval > 0 ? interval : 500);
        int coefficient = 0;
        if (debug->GetMaxConvectionCoefficient(coefficient) && coefficient != 0)
            m_pCharOven->SetMaxConvectionCoefficient(coefficient);
    }
    return 1;
}

void CCharWizardDlg::DeleteRunRecipes()
{
    m_runRecipes.clear();
}

int CCharWizardDlg::SetMidRangeRecipe(const CRecipe* midRange)
{
    if (m_pCharOven == nullptr)
        return 0;
    DeleteRunRecipes();
    m_runRecipes = m_pCharOven->CreateCharacterisationRecipes(midRange);
    // All three or none: with any other number the list is emptied and GetRunRecipe gives null for
    // every index. The return value tells only whether there was an oven.
    if (m_runRecipes.size() != 3)
        m_runRecipes.clear();
    return 1;
}

// Makes the run that the logger handlers and the download page fill next. The run held before is
// deleted, so pointers taken earlier from GetCurrentRun must not be used after this.
int CCharWizardDlg::PrepareArtefactRun()
{
    using namespace char_wizard;
    delete m_pCurrentRun;
    m_pCurrentRun = nullptr;
    if (m_pCharOven == nullptr)
        return 0;
    // The count of runs already in the oven is the zero-based index of the next one: with one run
    // held k is 1, so the second recipe is taken and the name gets the number 2.
    const int k = m_pCharOven->GetArtefactRunCount();
    m_pCurrentRun = m_pCharOven->CreateArtefactRun(GetRunRecipe(k));
    RegisterEventHandlers();
    const CString folder = GetDirectoryFromPath(m_pCurrentRun->GetFilename());
    m_pCurrentRun->SetFilename(folder + FillWizardFormat(LoadWizardString(kCharRunName),
                                                         {CString(std::to_string(k + 1).c_str())}));
    // The page may still refer to the run deleted above, so it is told of the new one.
    if (m_pDownloadPage != nullptr)
        m_pDownloadPage->SetOutputRun(m_pCurrentRun);
    return 1;
}

void CCharWizardDlg::ConfigureArtefactReset()
{
    CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr;
    if (logger == nullptr || m_pCharOven == nullptr)
        return;
    const bool channelIntervals = logger->GetProtocolType() == 2;
    m_pCharOven->PrepareResetParameters(logger->GetResetParameters(), channelIntervals ? TRUE : FALSE, TRUE);
    // The 21-series takes its first run's sampling as one interval per
    // channel, not one list per probe: laid out per probe it would sample
    // the first sensor alone and the run could never be accepted.
    if (channelIntervals)
        SetChannelSampleIntervals(*logger->GetResetParameters(), m_pCharOven->GetSampleInterval());
}

// Live data has two destinations, chosen by m_bReadingSensors. Normally a record goes to the
// current run, or is dropped with 0 when there is none; during CheckSensors the readings land in
// m_sensorReadings and the run stays untouched.
int CCharWizardDlg::OnLiveData(const SCommsManagerEvent& event)
{
    if (!m_bReadingSensors) {
        if (m_pCurrentRun == nullptr)
            return 0;
        IAppServices* services = char_wizard::CharServices();
        const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
        return AddRunDataRecord(m_pCurrentRun, event, units == nullptr || units->GetTemperatureUnit() == 0 ? 1 : 0);
    }
    // The static_cast below checks nothing at run time, so this count is the only test that the
    // event carries a reading packet.
    if (event.count != 5)
        return -1;
    if (event.first == nullptr)
        return 0;
    const auto* packet = static_cast<const CLoggerDataPacket*>(event.first);
    const int count = packet->m_Readings.GetReadingCount();
    // A negative count would become a huge size in the cast, so it is clamped to 0; the loop below
    // then does not run either.
    std::vector<double> values(static_cast<size_t>(count > 0 ? count : 0), 0.0);
    for (int i = 0; i < count; ++i)
        packet->m_Readings.GetReading(i, &values[static_cast<size_t>(i)]);
    int channels[3] = {1, 2, 3};
    if (m_pCharOven != nullptr)
        CCharacterizedOven::GetDefaultProbeRoles(&channels[0], &channels[1], &channels[2]);
    TakeArtefactSensorReadings(values.data(), count, channels, m_sensorReadings);
    return 0;
}

// Can be called repeatedly: a slot whose id is not -1 is already registered and is skipped, which
// lets both CheckSensors and PrepareArtefactRun call it. A second registration would hand the same
// event to the run twice.
void CCharWizardDlg::RegisterEventHandlers()
{
    if (m_pCommsManager == nullptr)
        return;
    // In the order of the ids kept: live data, probe set-up, temperature
    // report, interval changes, logger details, download start, download
    // outcome and the two status words.
    static constexpr int kMasks[kCharEventHandlerCount] = {
        kCommsEventDataRecord,          kCommsEventProfiles,           kCommsEventInternalTemperature,
        kCommsEventIntervalChange,      kCommsEventAttributesAndTrigger, kCommsEventResetParameters,
        kCommsEventWarningFlag,         kCommsEventFirstStatusWord,     kCommsEventSecondStatusWord};
    for (int i = 0; i < kCharEventHandlerCount; ++i) {
        if (m_eventHandlerIds[i] != -1)
            continue;
        const int mask = kMasks[i];
        m_eventHandlerIds[i] = m_pCommsManager->RegisterEventHandler(mask, [this, mask](const SCommsManagerEvent& e) {
            if (mask == kCommsEventDataRecord)
                return OnLiveData(e);
            // Read on each event rather than captured, since PrepareArtefactRun replaces the run
            // while the handlers stay registered.
            CVekfile* run = m_pCurrentRun;
            if (run == nullptr)
                return mask == kCommsEventResetParameters ? 1 : 0;
            switch (mask) {
            case kCommsEventProfiles: return ApplyRunProfiles(run, e);
            case kCommsEventInternalTemperature: return ApplyRunInternalTemperature(run, e);
            case kCommsEventIntervalChange: return ApplyRunIntervalChange(run, e);
            case kCommsEventAttributesAndTrigger: return ApplyRunLoggerDetails(run, e);
            case kCommsEventResetParameters: return ApplyRunResetParameters(run, e);
            case kCommsEventWarningFlag: return ApplyRunTemperatureLimit(run, e);
            default: return ApplyRunStatusWord(run, e);
            }
        });
    }
}

// The values arrive indirectly: while the flag is up, OnLiveData stores them in m_sensorReadings,
// and once ReadStatus has succeeded the oven compares the three. A missing logger or a failed read
// gives 0, the same as sensors that disagree.
int CCharWizardDlg::CheckSensors()
{
    if (m_pCharOven == nullptr || m_pCommsManager == nullptr)
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bReadingSensors = 1;
    RegisterEventHandlers();
    int result = 0;
    if (CLogger* logger = m_pCommsManager->GetLogger()) {
        // A copy, not a reference, because CreateLogger below may put another logger object in
        // place. The settings are written back to whichever logger the manager holds afterwards.
        const CResetParameters saved(*logger->GetResetParameters());
        if (m_pCommsManager->GetTransportType() != 1 || !m_pCommsManager->IsLoggerConnected()) {
            m_pCommsManager->CreateLogger();
            m_pCommsManager->ConfigurePort();
            m_pCommsManager->ChooseTransport(0, 0);
        }
        logger = m_pCommsManager->GetLogger();
        if (logger != nullptr) {
            *logger->GetResetParameters() = saved;
            if (logger->ReadStatus(logger->GetCapabilities(), logger->GetVolatileState(), 1, 0,
                                   logger->GetDeviceName()))
                result = m_pCharOven->AreTemperaturesConsistent(m_sensorReadings[0], m_sensorReadings[1],
                                                                m_sensorReadings[2])
                             ? 1
                             : 0;
        }
    }
    // Has to be reached on every path after the flag was raised; left at 1, the records of a real
    // run would go to the sensor readings.
    m_bReadingSensors = 0;
    QApplication::restoreOverrideCursor();
    return result;
}

// The tests are ordered so that CheckSensors, which talks to the logger, runs only when debug
// options exist and their flag is set. In the other cases 1 is returned at once and nothing is
// shown.
int CCharWizardDlg::RunPreCheck()
{
    constexpr UINT kPreCheckFailedMessage = 2076;
    const IAppServices* services = GetAppServices();
    const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
    if (debug == nullptr || !debug->GetCharacterizationFlag() || CheckSensors())
        return 1;
    AfxMessageBox(LoadWizardString(kPreCheckFailedMessage), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

int CCharWizardDlg::CheckRecipeAgainstOven(CRecipe* recipe)
{
    if (m_pCharOven == nullptr || recipe == nullptr)
        return 0;
    if (m_pCharOven->ValidateRecipe(recipe, FALSE))
        return 1;
    const CString text = GetZoneErrorText(m_pCharOven);
    if (!text.IsEmpty())
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// Each id goes back to -1 after removal, so a second call removes nothing and
// RegisterEventHandlers can register afresh.
void CCharWizardDlg::UnregisterEventHandlers()
{
    if (m_pCommsManager == nullptr)
        return;
    for (int& id : m_eventHandlerIds) {
        if (id != -1)
            m_pCommsManager->RemoveEventHandler(id);
        id = -1;
    }
    if (CLogger* logger = m_pCommsManager->GetLogger())
        logger->Disconnect();
}

// Builds the shared objects first and the pages after them, because the pages are handed pointers
// to the oven, recipe and process file at construction. Without application services no page is
// added and the result is 1 as well.
int CCharWizardDlg::CreatePages()
{
    using namespace char_wizard;
    IAppServices* services = CharServices();
    if (services == nullptr)
        return 1;
    ICommsLink* comms = m_pCommsManager != nullptr ? m_pCommsManager->GetCommsLink() : nullptr;
    if (m_pCommsManager != nullptr)
        m_pCommsManager->ChooseTransport(0, 0);
    m_pOven = new COven;
    m_pRecipe = new CReflowRecipe;
    m_pProcessFile = std::make_unique<CProcessFile>();
    m_pProcessFile->SetOven(m_pOven, 1);
    m_pProcessFile->SetOwnsOven(0);
    m_pRecipe->CreateDefaultAnalyses();
    m_pProcessFile->SetRecipe(m_pRecipe, 1);
    m_pProcessFile->SetOwnsRecipe(1);
    auto add = [this](CWizardDlgBase* page, UINT templateId) {
        // Only ids still at 0 are filled in, so a page that sets its own keeps them. That matters
        // where pages share a template, such as the two added with IDD_RESET_PROGRESS.
        if (page->m_nHelpId == 0)
            page->m_nHelpId = templateId;
        if (page->m_nPageId == 0)
            page->m_nPageId = templateId;
        AddPage(page, templateId);
    };
    add(new CCharWizardNewOrContinueDlg(this), IDD_CHAR_NEW_OR_CONTINUE);
    add(new CCharWizardSelectCharOvenDlg(this), IDD_CHAR_SELECT_CHAR_OVEN);
    add(new CCharWizardSelectOvenDlg(this, m_pProcessFile.get(), m_pOven), IDD_CHAR_SELECT_OVEN);
    add(new COvenSetupWizardPasswordDlg(this, m_pOven), 767);
    add(new CCharWizardOvenZonesDlg(this, m_pOven), 536);
    add(new CCharWizardZoneSettingsDlg(this, m_pProcessFile.get()), IDD_CHAR_ZONE_SETTINGS);
    add(new CCharWizardSelectRecipeDlg(this, m_pRecipe), IDD_CHAR_SELECT_RECIPE);
    add(new CRecipeSetupWizardZoneTemperaturesDlg(this, m_pRecipe, m_pProcessFile.get(), 2), 692);
    add(new CRecipeSetupWizardProfileZonesDlg(this, m_pOven, m_pRecipe, nullptr), 829);
    auto* settings = new CRecipeSetupWizardOvenSettingsDlg(this, m_pRecipe, 2, 1, nullptr);
    // The oven judges the recipe first, and only an accepted one becomes the mid-range recipe, so
    // a refused recipe leaves the earlier run recipes in place.
    settings->m_checkRecipe = [this](CRecipe& recipe) {
        if (!CheckRecipeAgainstOven(&recipe))
            return false;
        SetMidRangeRecipe(&recipe);
        return true;
    };
    add(settings, 688);
    add(new CCharWizardPromptOvenSetupDlg(this), IDD_CHAR_PROMPT_OVEN_SETUP);
    add(new CCharWizardPromptOvenStabilizeDlg(this), IDD_CHAR_PROMPT_OVEN_STABILISE);
    add(new CProfileWizardConnectCommunicationsLead(this, -1, -1, 0, IDD_CONNECT_LEAD, comms), IDD_CONNECT_LEAD);
    add(new CCharWizardResetLoggerProgressDlg(this, comms), IDD_RESET_PROGRESS);
    auto* battery = new CWizardDisplayBatteryCharge(this, comms, kCharWizardKind, 1, -1);
    // This page and the programming page below get the address of the same wizard member, which is
    // how an answer given here reaches the programming step.
    battery->m_pNoiseRejectionAnswer = &m_bApplyLoggerOption;
    battery->m_checkLogger = [this] { return CheckSensors(); };
    add(battery, IDD_WIZARD_BATTERY);
    add(new CCharWizardCheckSensorsDlg(this), IDD_CHAR_CHECK_SENSORS);
    // The artefact run is always recorded with normal sampling, and the
    // battery page's answer decides whose mains rejection is programmed.
    auto* program =
        new CResetLoggerProgressDlg(this, comms, CResetLoggerProgressDlg::SOptions{.forceNormalSampling = true});
    program->m_pChargeChoice = &m_bApplyLoggerOption;
    add(program, IDD_RESET_PROGRESS);
    add(new CCharWizardInformLoggerReset(this, comms), IDD_CHAR_INFORM_LOGGER_RESET);
    add(new CWizardInformDownloadLogger(this, comms, -1), IDD_WIZARD_INFORM_DOWNLOAD);
    auto* download = new CCharWizardDownloadLoggerProgressDlg(this, comms);
    m_pDownloadPage = download;
    add(download, IDD_DOWNLOAD_PROGRESS);
    add(new CCharWizardGraphResultsDlg(this), IDD_CHAR_GRAPH_RESULTS);
    add(new CCharWizardAlignProbesDlg(this), IDD_CHAR_ALIGN_PROBES);
    add(new CCharWizardAnotherArtefactRunDlg(this, m_bContinuing), IDD_CHAR_ANOTHER_RUN);
    add(new CCharWizardSaveDlg(this), IDD_CHAR_SAVE);
    return 1;
}

// Translates the step table into the base wizard's page links. The table depends on the run count,
// the continuing flag and the skip option as they are now, so a change in any of them takes effect
// only when this runs again.
int CCharWizardDlg::DefineSequence()
{
    using namespace char_wizard;
    IAppServices* services = CharServices();
    const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
    // Without the application's developer options nothing is declared.
    if (debug == nullptr)
        return 0;
    const int runs = m_pCharOven != nullptr ? m_pCharOven->GetArtefactRunCount() : 0;
    const int skip = debug->GetSkipLoggerSteps() ? 1 : 0;
    for (const SCharWizardStep& step : CharWizardSequence(runs, m_bContinuing, skip)) {
        // No successor ends the sequence with -1, a single one is a fixed link, and several are
        // passed on as a list of choices.
        if (step.next.empty())
            SetNextPage(step.page, -1);
        else if (step.next.size() == 1)
            SetNextPage(step.page, step.next[0]);
        else
            SetNextPageList(step.page, step.next);
        if (step.backPage != 0)
            SetBackPage(step.page, step.backPage);
    }
    SetShowSequenceNumber(0);
    SetDefaultPicture(kCharDefaultPicture);
    return 1;
}

// Every early return keeps the wizard open; only reaching the last line closes it. Answering No
// goes straight there without saving, while Cancel, a dismissed file prompt or a failed save
// returns.
void CCharWizardDlg::OnClose()
{
    using namespace char_wizard;
    CWizardDlgBase* page = GetTargetPage();
    if (page != nullptr && !page->CanCancel())
        return;
    if (m_pCurrentRun != nullptr && m_bAnyRunAccepted) {
        const UINT question = m_pCharOven != nullptr && m_pCharOven->IsCharacterised() ? kCharSaveCharacterised
                                                                                     : kCharSaveNotCharacterised;
        const int answer = AfxMessageBox(LoadWizardString(question), MB_YESNOCANCEL | MB_ICONQUESTION, question);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            // The save page is already in front of the user, so closing is called off and the
            // saving is left to that page.
            if (m_bOnSavePage)
                return;
            if (m_pCharOven != nullptr) {
                IAppServices* services = CharServices();
                CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
                // Starts as the folder offered by the prompt and is used afterwards as the path of
                // the chosen file.
                CString path = options != nullptr ? CString(options->GetOvenDir()) : CString();
                CString proposed = RemoveFileExtension(GetFileNameFromPath(m_pCharOven->GetFilePath()));
                if (proposed.IsEmpty())
                    proposed = LoadWizardString(kCharDefaultName);
                SFilePromptRequest prompt{
                    .filterId = static_cast<UINT>(GetIndustryResourceId(kCharOvenFilter, kIndustryResourceText)),
                    .defaultExtensionId = static_cast<UINT>(GetIndustryResourceId(kCharOvenExtension,
                                                                                  kIndustryResourceText)),
                    .path = &path, .open = 0, .className = "CCharacterizedOven", .rootPath = "Oven",
                    .fileName = proposed, .overwritePrompt = 1, .kindNameId = kCharOvenDialogTitle,
                    .folderKind = kFolderOvens, .parent = this, .options = options};
                if (!PromptFileName(prompt))
                    return;
                m_pCharOven->SetFilePath(path);
                // Not written: the wizard stays open so the runs are not lost.
                if (!SaveOven(m_pCharOven, path))
                    return;
            }
        }
    }
    CDialog::OnCancel();
}
