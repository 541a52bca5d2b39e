/*
 * Builds the reset wizard from twenty pages and works out the order in which they are shown.
 * CreatePages prepares the logger and adds the pages in a fixed order; ProfileWizardSequence then
 * refers to them by that position, so an added or moved page means renumbering the lists. The
 * pages hold the addresses of the wizard's members, which is how a choice on one page reaches a
 * later one. DefineSequence depends on the Bluetooth list and option flags that CreatePages fills,
 * so it has to run after it. The Add... helpers also serve the reset-and-download wizard, with its
 * own positions.
 */
#include "kalvix/wizard/ui/profile_wizard.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/logger_setup_pages.h"
#include "kalvix/comms/ui/reset/probe_selection_pages.h"
#include "kalvix/comms/ui/reset/telemetry_mode_page.h"
#include "kalvix/comms/ui/reset/trigger_mode_page.h"
#include "kalvix/comms/ui/wizard_select_bluetooth_device_page.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_brisko_pages.h"
#include "kalvix/wizard/ui/wizard_choice_pages.h"
#include "kalvix/wizard/ui/wizard_probe_labels_page.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"
#include "kalvix/wizard/ui/wizard_select_calibration_offset_file.h"

namespace profile_wizard {
constexpr UINT kProfileWizardPrefix = 535;
// Handed to the battery, telemetry, trigger, program, process, offset and summary pages, so that
// they know which wizard hosts them.
constexpr int kProfileWizardKind = 3;
constexpr int kProfileWizardTelemetryHelp = 5388;
constexpr UINT kProfileWizardBluetoothPage = 5410;
} // namespace profile_wizard

// Returns pairs of a page and its possible successors, with no side effects, so the order can be
// worked out without a wizard or a logger. With the multiple-logger option and two devices the run
// begins 16, 20, 1, 2, 3; with neither it begins at 1.
std::vector<std::pair<int, std::vector<int>>> ProfileWizardSequence(const SProfileWizardSequenceState& state)
{
    std::vector<std::pair<int, std::vector<int>>> next;
    // A choice of device needs at least two: with 0 or 1 the run starts at the connect page, 1,
    // and page 20 stays out of the order. The same value is where the summary, 13, returns to for
    // the next logger.
    const int start = state.bluetoothDevices >= 2 ? 20 : 1;
    if (state.multipleLoggersOption)
        next.push_back({16, {start}});
    if (start == 20)
        next.push_back({20, {1}});
    next.push_back({1, {2}});
    next.push_back({2, {3}});
    // The battery page can go to the logging mode (4), to either probe page (5 or 6) or to the
    // interface pages (14). Both probe pages lead on to 7, so the branches meet there.
    next.push_back({3, {4, 5, 6, 14}});
    next.push_back({4, {5, 6, 19}});
    next.push_back({5, {7}});
    next.push_back({6, {7}});
    next.push_back({7, {9, 10, 8}});
    next.push_back({9, {10}});
    next.push_back({8, {10}});
    next.push_back({14, {5, 15}});
    next.push_back({15, {5}});
    next.push_back({19, {5, 6}});
    // The set-up pages exist twice: 17 and 18 lie between programming and the summary, 11 and 12
    // after the summary. Each branch must leave out the pages of a feature that is off in both
    // places, and still lead from 10 to 13.
    if (state.correctionFactors && state.offerProcessFile) {
        next.push_back({10, {13, 17}});
        next.push_back({17, {18}});
        next.push_back({18, {13}});
        next.push_back({13, {start, 11}});
        next.push_back({11, {12}});
        next.push_back({12, {}});
    } else if (state.correctionFactors) {
        // Without a process file, 18 follows programming directly and 12 follows the summary
        // directly.
        next.push_back({10, {13, 18}});
        next.push_back({18, {13}});
        next.push_back({13, {start, 12}});
        next.push_back({12, {}});
    } else if (state.offerProcessFile) {
        next.push_back({10, {13, 17}});
        next.push_back({17, {13}});
        next.push_back({13, {start, 11}});
        next.push_back({11, {}});
    } else {
        // Both entries lead to the summary, which keeps the list of page 10 at two entries as in
        // the other branches. The summary then has just the start page as successor, and
        // AddSummaryPage marks it as the end of the wizard.
        next.push_back({10, {13, 13}});
        next.push_back({13, {start}});
    }
    return next;
}

CProfileWizard::CProfileWizard(QWidget* parent, ICommsLink* comms, CGlobalOptions* options,
                               bool processSetupFeature, bool calibrationOffsetFeature)
    : CProfileWizard(parent, comms, options, processSetupFeature, calibrationOffsetFeature, 20)
{
    // Set here and not in the constructor delegated to, so a derived wizard, which uses that one
    // directly, does not get this prefix.
    SetTitlePrefix(LoadWizardString(profile_wizard::kProfileWizardPrefix));
}

CProfileWizard::CProfileWizard(QWidget* parent, ICommsLink* comms, CGlobalOptions* options,
                               bool processSetupFeature, bool calibrationOffsetFeature, int pageCapacity)
    : CWizard(IDD_PROFILE_WIZARD, parent, pageCapacity, -1),
      m_pComms(comms != nullptr ? comms : GetApplicationCommsLink()),
      m_pOptions(options != nullptr ? options : GetProgramOptions()), m_bProcessSetupFeature(processSetupFeature),
      m_bCalibrationOffsetFeature(calibrationOffsetFeature)
{
    m_bSizeToPage = 1;
    m_bShowSubHeader = 1;
    // A first reading, so the flags are usable before the pages exist; CreatePages reads them
    // again.
    ReadOptionFlags();
}

CProfileWizard::~CProfileWizard()
{
    // The link may be absent or hold no logger, and then there is nothing to disconnect.
    if (CLogger* logger = m_pComms != nullptr ? m_pComms->GetLoggerObject() : nullptr)
        logger->Disconnect();
    // The pages fill this pointer through its address, but the wizard owns the object; a page must
    // not delete it and leave the pointer set.
    delete m_pRadioModule;
}

void CProfileWizard::ReadOptionFlags()
{
    // Without options the flags keep their present values, at first the defaults of the header.
    if (m_pOptions == nullptr)
        return;
    // The process file is offered when the feature is on and the options do not already use a
    // process file: feature on and GetUseProcessFile() true gives 0.
    m_bOfferProcessFile = !m_pOptions->GetUseProcessFile() && m_bProcessSetupFeature ? 1 : 0;
    m_bCorrectionFactors =
        m_bCalibrationOffsetFeature && m_pOptions->GetPromptForCorrectionFactorsWhenDownloading() ? 1 : 0;
    m_bMultipleLoggersOption = m_pOptions->GetResetMultipleLoggersInResetWizard() ? 1 : 0;
    // Inverted on purpose of the option: separate tabs give 0, a shared display gives 1, so that
    // probe numbers run on from logger to logger.
    m_bContinueProbeNumbers = m_pOptions->GetShowMultipleLoggersOnSeparateTabs() ? 0 : 1;
}

SProfileWizardSequenceState CProfileWizard::GetSequenceState() const
{
    SProfileWizardSequenceState state;
    state.multipleLoggersOption = m_bMultipleLoggersOption != 0;
    state.bluetoothDevices = static_cast<int>(m_bluetoothDevices.size());
    state.correctionFactors = m_bCorrectionFactors != 0;
    state.offerProcessFile = m_bOfferProcessFile != 0;
    return state;
}

// Must succeed before any page is made, since later helpers use m_pOptions without checking it.
bool CProfileWizard::PrepareLogger()
{
    if (m_pComms == nullptr || m_pOptions == nullptr)
        return false;
    m_pComms->CreateLogger();
    m_pComms->ConfigurePort();
    // Emptied first, so a second call does not list the devices twice, and a transport other than
    // 1 leaves no devices behind.
    m_bluetoothDevices.clear();
    if (m_pComms->ChooseTransport(0, 0) == 1)
        for (SBluetoothDevice device : m_pOptions->GetBluetoothDevices()) {
            // The loop works on a copy, so the mark goes into the wizard's own list.
            device.m_inRange = 1;
            m_bluetoothDevices.push_back(device);
        }
    return true;
}

void CProfileWizard::AddConnectAndIdentifyPages(int picture)
{
    auto* connect = new CProfileWizardConnectCommunicationsLead(this, -1, picture, 0, IDD_CONNECT_LEAD, m_pComms);
    connect->m_pLoggerNames = &m_loggerNames;
    connect->m_pMultipleLoggers = &m_bMultipleLoggers;
    AddPage(connect, IDD_CONNECT_LEAD);
    // The class that programs the logger at page 10 is used here with identifyOnly set.
    auto* identify = new CResetLoggerProgressDlg(this, m_pComms, {.identifyOnly = true, .pictureId = picture});
    identify->m_pProgrammedLoggers = &m_programmedLoggers;
    identify->m_ppPassFailParameters = &m_pPassFailParameters;
    identify->m_pTriggerOptionA = &m_nTriggerOptionA;
    identify->m_pHasThermocoupleInterfaces = &m_bHasThermocoupleInterfaces;
    AddPage(identify, IDD_RESET_PROGRESS);
}

void CProfileWizard::AddBatteryPage(int kind)
{
    auto* battery = new CWizardDisplayBatteryCharge(this, m_pComms, kind, 1, -1);
    battery->m_pLoggerNames = &m_loggerNames;
    battery->m_pProbesPerLogger = &m_loggerProbeCounts;
    battery->m_pLoggerTypes = &m_loggerTypes;
    battery->m_pContinuousNumbering = &m_bContinueProbeNumbers;
    battery->m_pMultipleLoggers = &m_bMultipleLoggers;
    // The same variable the telemetry page writes as its mode, and the one OnBatteryPageEvent
    // copies into the sample profile.
    battery->m_pSamplingChoice = &m_nTelemetryMode;
    battery->m_ppRax21 = &m_pRadioModule;
    battery->m_pNoiseRejectionAnswer = &m_bApplyMainsRejection;
    // The callback captures the wizard, so the page must not call it after the wizard is gone. The
    // result of OnBatteryPageEvent is not used.
    battery->SetCompletionCallback([this](CWizardDlgBase*) { OnBatteryPageEvent(1); });
    AddPage(battery, IDD_WIZARD_BATTERY);
}

void CProfileWizard::AddTelemetryPage(int kind, int pageId)
{
    auto* telemetry = new CWizardSelectTelemetryDlg(this, kind, m_pComms);
    telemetry->m_nPageId = pageId;
    telemetry->m_pModeOut = &m_nTelemetryMode;
    // This is also the trigger option of the identify, trigger, logging mode and program pages, so
    // a choice made here is visible to them.
    telemetry->m_pTelemetryOut = &m_nTriggerOptionA;
    telemetry->m_ppRadioModule = &m_pRadioModule;
    telemetry->m_pExtraText = &m_bMultipleLoggers;
    AddPage(telemetry, IDD_SELECT_TELEMETRY);
}

// Adds both probe pages whatever the logger is; the order later visits 5 or 6. Leaving one out
// would shift the position of every page behind it.
void CProfileWizard::AddProbePages()
{
    auto* probes = new CProfileWizardProbeSelection(this, -1, IDD_PROBE_SELECTION, m_pComms);
    probes->m_pLoggerNames = &m_loggerNames;
    probes->m_pLoggerProbeCounts = &m_loggerProbeCounts;
    probes->m_pSensorTypes = &m_loggerSensorTypes;
    probes->m_pContinueProbeNumbers = &m_bContinueProbeNumbers;
    probes->m_ppRadioModule = &m_pRadioModule;
    probes->m_pMultipleLoggers = &m_bMultipleLoggers;
    AddPage(probes, IDD_PROBE_SELECTION);
    auto* ambrel = new CProfileWizardProbeSelectionAmbrel(this, -1, m_pComms);
    ambrel->m_pLoggerNames = &m_loggerNames;
    ambrel->m_pLoggerProbeCounts = &m_loggerProbeCounts;
    ambrel->m_pSensorTypes = &m_loggerSensorTypes;
    ambrel->m_pMultipleLoggers = &m_bMultipleLoggers;
    AddPage(ambrel, IDD_PROBE_SELECTION_AMBREL);
}

void CProfileWizard::AddTriggerPage(int kind)
{
    auto* trigger = new CProfileWizardSelectTriggerMode(this, -1, m_pComms);
    trigger->m_pLoggerNames = &m_loggerNames;
    trigger->m_pTriggerOptionA = &m_nTriggerOptionA;
    trigger->m_pMultipleLoggers = &m_bMultipleLoggers;
    trigger->m_iWizardKind = kind;
    AddPage(trigger, IDD_SELECT_TRIGGER_MODE);
}

void CProfileWizard::AddProgramPage(int picture, int kind, int offerLiveView)
{
    auto* reset = new CResetLoggerProgressDlg(this, m_pComms, {.pictureId = picture});
    // The host's kind and its live-view offer decide whether a logger
    // sampling in real time goes on to the live view.
    reset->m_iWizardKind = kind;
    reset->m_bOfferLiveView = offerLiveView;
    reset->m_pProgrammedLoggers = &m_programmedLoggers;
    reset->m_pMoreLoggersFollow = &m_bMultipleLoggers;
    reset->m_ppPassFailParameters = &m_pPassFailParameters;
    reset->m_pTriggerOptionA = &m_nTriggerOptionA;
    reset->m_ppRadioModule = &m_pRadioModule;
    // Shares the variable in which the battery page keeps its noise rejection answer.
    reset->m_pChargeChoice = &m_bApplyMainsRejection;
    reset->m_pBluetoothDevices = &m_bluetoothDevices;
    AddPage(reset, IDD_RESET_PROGRESS);
}

// Adds exactly one page whichever branch is taken, so the positions of the following pages do not
// depend on the option.
void CProfileWizard::AddProcessPage(const SProcessPage& settings)
{
    if (m_pOptions->GetSpecifyOvenProductAndRecipeWhenDownloading() != 0) {
        auto* setup = new CSpecifyOvenProductRecipeDlg(this, settings.editFlag ? 1 : 0);
        // An ovenKind of 0 falls back to kind. Page 17 passes kind 16 and ovenKind 3, so the oven
        // page sees 3 while the process file page would see 16; page 11 passes just kind 3, and
        // both would see 3.
        setup->SetOpenerKind(settings.ovenKind != 0 ? settings.ovenKind : settings.kind);
        setup->SetBackAllowed(settings.ovenProductMode);
        setup->SetFinishCapable(settings.processFileMode);
        setup->SetApplyToCurrentRun(settings.first);
        setup->SetTargetProcessFile(m_pProcessFile);
        setup->SetShowAnalysisParameters(m_pOptions->GetEnableAlarmsByZone() && m_pOptions->GetBrenholdExport());
        AddPage(setup, IDD_SPECIFY_OVEN_PRODUCT_RECIPE);
        return;
    }
    // With fileOutput the page gets the address of m_strProcessFile and the caller reads the path
    // afterwards; without it the page gets no string and hands its choice to the functions bound
    // below.
    auto* file = new CProfileWizardSelectProcessFile(this, settings.fileOutput ? 0 : 1,
                                                     settings.fileOutput ? &m_strProcessFile : nullptr,
                                                     settings.filter ? 1 : 0, 0,
                                                     settings.kind);
    if (settings.multipleLoggers)
        file->m_pMultipleLoggers = &m_bMultipleLoggers;
    file->m_bShowBack = settings.showBack ? 1 : 0;
    file->m_bOfferFinish = settings.offerFinish ? 1 : 0;
    if (!settings.fileOutput) {
        // The wizard's functions are bound when it runs, after its pages
        // were made.
        file->SetApplyToRun([this](const CProcessFile& chosen) {
            // Calling an empty std::function throws std::bad_function_call, so a choice is ignored
            // when the caller has bound nothing.
            if (m_applySetUp)
                m_applySetUp(chosen);
        });
        file->SetRemoveFromRun([this] {
            if (m_removeSetUp)
                m_removeSetUp();
        });
    }
    AddPage(file, IDD_SELECT_PROCESS_FILE);
}

void CProfileWizard::AddSummaryPage(int kind)
{
    auto* summary = new CWizardInformLoggerReset(this, m_pComms, CWizardInformLoggerReset::kInstalledFamily, -1);
    summary->m_nWizardKind = kind;
    summary->m_pLoggerNames = &m_loggerNames;
    summary->m_pMultipleLoggers = &m_bMultipleLoggers;
    summary->m_pProbesPerLogger = &m_loggerProbeCounts;
    summary->m_pLoggerTypes = &m_loggerTypes;
    summary->m_pRequiredProbeTotal = &m_nRequiredProbes;
    summary->m_ppRax21 = &m_pRadioModule;
    // With nothing offered after the reset the summary ends the wizard.
    summary->m_nContinuation = !m_bOfferProcessFile && !m_bCorrectionFactors ? 1 : 0;
    AddPage(summary, IDD_WIZARD_RESET_SUMMARY);
}

void CProfileWizard::AddInterfacePages()
{
    // This page and the next are reached just from the battery page's list, at 14 and 15 here and
    // one position lower in the reset-and-download wizard.
    AddPage(new CProfileWizardSelectTransducerInterface(this, 166, m_pComms), IDD_SELECT_TRANSDUCER_INTERFACE);
    AddPage(new CProfileWizardSelectDIB(this, 166, m_pComms), IDD_SELECT_INTERFACE_BOARDS);
}

void CProfileWizard::AddProbeCountPage()
{
    auto* count = new CWizardSelectNoOfProbesMultipleLoggerReset(this);
    count->m_pMultipleLoggers = &m_bMultipleLoggers;
    count->m_pRequiredProbeTotal = &m_nRequiredProbes;
    AddPage(count, IDD_WIZARD_PROBE_COUNT);
}

void CProfileWizard::AddBluetoothPage()
{
    // Added even when no device is known; the order includes it just for two or more.
    AddPage(new CWizardSelectBluetoothDeviceDlg(this, &m_bluetoothDevices, m_pOptions),
            profile_wizard::kProfileWizardBluetoothPage);
}

int CProfileWizard::CreatePages()
{
    using namespace profile_wizard;
    if (!PrepareLogger())
        return 0;
    const int picture = GetCommsPageResourceId();
    SetDefaultPicture(picture);
    // Read again before any page is made, because the flags are built into the pages below as
    // Finish, Back and continuation settings, and the page order has to agree with them.
    ReadOptionFlags();

    // 1-2: connect and identify; 3-4: battery and logging mode; 5-6:
    // probes; 7-9: trigger, pass/fail, labels; 10: program.
    AddConnectAndIdentifyPages(picture);
    AddBatteryPage(kProfileWizardKind);
    AddTelemetryPage(kProfileWizardKind, kProfileWizardTelemetryHelp);
    AddProbePages();
    AddTriggerPage(kProfileWizardKind);
    auto* passFail = new CWizardBriskoSetupDlg(this, m_pComms);
    passFail->m_ppWizardParameters = &m_pPassFailParameters;
    AddPage(passFail, IDD_WIZARD_BRISKO_SETUP);
    AddPage(new CWizardProbeLabelsDlg(this, m_pComms), IDD_WIZARD_PROBE_LABELS);
    // The live-view offer is passed by value, so a caller that wants it off has to clear
    // m_bOfferLiveView before this point.
    AddProgramPage(picture, kProfileWizardKind, m_bOfferLiveView);
    // 11-12: process set-up and calibration offsets of the run, chosen for
    // the run to come (the open run is left alone), with Back and, when no
    // offsets follow, Finish.
    AddProcessPage({.kind = kProfileWizardKind,
                    .first = false,
                    .multipleLoggers = true,
                    .showBack = true,
                    .offerFinish = m_bCorrectionFactors == 0,
                    .ovenProductMode = true,
                    .processFileMode = m_bCorrectionFactors == 0});
    auto* offsets = new CWizardSelectCalibrationOffsetFile(this, 0, &m_strCalibrationOffsetFile);
    offsets->m_nWizardKind = kProfileWizardKind;
    offsets->m_bLastPage = 1;
    AddPage(offsets, IDD_WIZARD_SELECT_CALIBRATION_OFFSET);
    // 13: the summary, which loops to the next logger of a run.
    AddSummaryPage(kProfileWizardKind);
    // 14-16: interface boards and the multiple-logger choice.
    AddInterfacePages();
    AddProbeCountPage();
    // 17-18: the same process and offset pages after a run of loggers.
    AddProcessPage({.kind = 16,
                    .ovenKind = kProfileWizardKind,
                    .first = false,
                    .ovenProductMode = false,
                    .processFileMode = false});
    auto* offsetsAfter = new CWizardSelectCalibrationOffsetFile(this, 0, &m_strCalibrationOffsetFile);
    // Without a process page the page behind this one is the program page, so Back is hidden to
    // keep the user from returning to a logger already programmed.
    offsetsAfter->m_bHideBack = m_bOfferProcessFile ? 0 : 1;
    AddPage(offsetsAfter, IDD_WIZARD_SELECT_CALIBRATION_OFFSET);
    // 19-20.
    auto* mode = new CProfileWizardSelectLoggingMode(this, -1, m_pComms);
    mode->m_pLoggerNames = &m_loggerNames;
    mode->m_pTriggerOptionA = &m_nTriggerOptionA;
    mode->m_pMultipleLoggers = &m_bMultipleLoggers;
    AddPage(mode, IDD_SELECT_LOGGING_MODE);
    AddBluetoothPage();
    return 1;
}

// Declares the entries in the order given, which matters because the first one is the first page
// shown.
bool CProfileWizard::DeclareSequence(const std::vector<std::pair<int, std::vector<int>>>& lists)
{
    if (m_pOptions == nullptr)
        return false;
    for (const auto& entry : lists) {
        // An empty list means the wizard ends at that page, which the framework is told as a next
        // page of -1.
        if (entry.second.empty())
            SetNextPage(entry.first, -1);
        else
            SetNextPageList(entry.first, entry.second);
    }
    SetShowSequenceNumber(0);
    return true;
}

int CProfileWizard::DefineSequence()
{
    return DeclareSequence(ProfileWizardSequence(GetSequenceState())) ? 1 : 0;
}

int CProfileWizard::OnBatteryPageEvent(int event)
{
    if (event != 1)
        return -1;
    CLogger* logger = m_pComms != nullptr ? m_pComms->GetLoggerObject() : nullptr;
    // Acts from the second named logger on: with one name the logger keeps its own profile, with
    // two the mode held in m_nTelemetryMode is put into it.
    if (logger != nullptr && m_bMultipleLoggers && m_loggerNames.size() > 1) {
        // The profile is changed as a copy and has to be set back, or the new mode would be lost
        // with the local variable.
        CSampleProfile samples = *logger->GetResetParameters()->GetSampleProfile();
        samples.SetSamplingMode(m_nTelemetryMode);
        logger->GetResetParameters()->SetSampleProfile(samples);
    }
    return 1;
}

void CProfileWizard::OnCommand(UINT id)
{
    // Cancel is taken out here so that the page and ConfirmCancel are asked first; other commands
    // go to the base class.
    if (id == IDCANCEL)
        OnCancelWizard();
    else
        CWizard::OnCommand(id);
}

void CProfileWizard::OnCancelWizard()
{
    CWizardDlgBase* page = GetTargetPage();
    // The page is asked before ConfirmCancel, so the user is not asked to confirm a cancel that
    // the page refuses. Without a page just the confirmation counts.
    if (page != nullptr && page->CanCancel() != 1)
        return;
    if (!ConfirmCancel())
        return;
    CWizard::OnCancel();
}
