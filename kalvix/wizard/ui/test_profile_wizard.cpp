/*
 * Guides the user through trying out a predicted oven setup: instructions, logger reset, then a
 * download whose contents are written into m_pRunObject. CreatePages prepares the comms link,
 * registers the event handlers and adds the pages; DefineSequence then links those pages by the
 * order in which they were added. While the logger is read, the link's events reach OnCommsEvent,
 * which sorts them by mask and fills the run. The handlers hold a pointer to the wizard, so
 * finishing, cancelling and the destructor all release them.
 */
#include "kalvix/wizard/ui/test_profile_wizard.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/logger_run_events.h"
#include "kalvix/comms/ui/reset/probe_selection_pages.h"
#include "kalvix/comms/ui/reset/trigger_mode_page.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/logger/interval_change.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"
#include "platform/ui/message_box.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The events the wizard listens to: mask and the code it expects.
struct STestProfileEvent {
    // The mask is used to register the handler and to choose the case in OnCommsEvent; an event
    // with that mask but another code is declined.
    int mask;
    int code;
};
// Row i belongs to m_handlers[i]. A mask should stand here once: the search in OnCommsEvent runs
// to the end, so of two rows with one mask the last row's code would count.
constexpr STestProfileEvent kTestProfileEvents[kTestProfileHandlerCount] = {
    {kCommsMaskDataPacket, 5},   {kCommsMaskProfiles, 5},     {kCommsMaskTemperatures, 4},
    {kCommsMaskChannelChange, 4}, {kCommsMaskAttributes, 5},  {kCommsMaskDownloadEnd, 3},
    {kCommsMaskRunStart, 4},     {kCommsMaskStatusFlags, 4},  {kCommsMaskLastError, 4},
};

// The reset summary and battery pages' kind code of this wizard.
constexpr int kTestProfileWizardKind = 8;

// The first start trigger's time, when it is later than 1 January 1980.
bool TestProfileStartTime(const CTriggerProfile* trigger, COleDateTime& start)
{
    // Looks at the first quantity of the first definition; a null at any step gives false.
    const CTriggerDefinitions* definitions = trigger ? trigger->GetTriggerDefinitions(0) : nullptr;
    const CTriggerQuantity* quantity = definitions ? definitions->GetTriggerQuantity(0) : nullptr;
    if (!quantity)
        return false;
    const COleDateTime time = quantity->GetTriggerTime();
    // A time of exactly 1 January 1980, 00:00 is refused as well. On false, start is left
    // untouched and the caller keeps the run's own start time.
    if (!(time > COleDateTime(1980, 1, 1, 0, 0, 0)))
        return false;
    start = time;
    return true;
}

} // namespace

// A page's instruction, word-wrapped under its title.
void AddInstruction(CWizardDlgBase* page, UINT text)
{
    // Installs the page's layout, and a Qt widget takes just one, so call this once and on a page
    // that has none yet. The stretch added last keeps the text at the top.
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(LoadWizardText(text), page);
    label->setWordWrap(true);
    page->AddControl(label, IDC_TEST_PROFILE_INSTRUCTION);
    layout->addWidget(label);
    layout->addStretch();
}

CTestProfileWizardStartProfile::CTestProfileWizardStartProfile(CWizard* wizard)
    : CWizardDlgBase(IDD_TEST_PROFILE_START, wizard)
{
    AddInstruction(this, IDS_TEST_PROFILE_START_TEXT);
}

CString CTestProfileWizardStartProfile::GetPageTitle()
{
    return LoadWizardString(IDS_TEST_PROFILE_START_TITLE);
}

CTestProfileWizardPromptOvenSetupDlg::CTestProfileWizardPromptOvenSetupDlg(CWizard* wizard, CRecipe* recipe,
                                                                           COven* oven)
    : CWizardPromptOvenSetupDlg(wizard)
{
    // The zone settings shown are those of the prediction to be tried.
    m_pRecipe = recipe;
    m_pOven = oven;
}

CTestProfilePromptOvenStabilizeDlg::CTestProfilePromptOvenStabilizeDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_TEST_PROFILE_STABILIZE, wizard)
{
    AddInstruction(this, IDS_TEST_PROFILE_STABILIZE_TEXT);
}

CString CTestProfilePromptOvenStabilizeDlg::GetPageTitle()
{
    return LoadWizardString(IDS_TEST_PROFILE_STABILIZE_TITLE);
}

int CTestProfilePromptOvenStabilizeDlg::OnHelp()
{
    return ShowWizardPageHelp(IDD_TEST_PROFILE_STABILIZE);
}

// ---------------------------------------------------------------------------

CTestProfileWizard::CTestProfileWizard(QWidget* parent, CRecipe* recipe, COven* oven, ICommsLink* comms)
    : CWizard(IDD_TEST_PROFILE_WIZARD, parent, 20, -1), m_pComms(comms != nullptr ? comms : GetApplicationCommsLink()),
      m_pRecipe(recipe), m_pOven(oven)
{
    // -1 marks a free slot. This must be set before RegisterHandlers or UnregisterHandlers runs,
    // since both read a value of 0 or more as a live handler.
    for (int& handler : m_handlers)
        handler = -1;
    SetTitlePrefix(LoadWizardString(IDS_TEST_PROFILE_PREFIX));
    m_bSizeToPage = 1;
    m_bShowSubHeader = 1;
}

CTestProfileWizard::~CTestProfileWizard()
{
    // Covers a wizard destroyed without being finished or cancelled; after either of those the
    // slots are already -1 and this does nothing.
    UnregisterHandlers();
}

bool CTestProfileWizard::IsSkipLoggerReset() const
{
    // A negative member leaves the decision to the debug options, 0 forces the reset pages and a
    // positive value skips them. Without services or debug options the reset is not skipped.
    if (m_nSkipLoggerReset >= 0)
        return m_nSkipLoggerReset != 0;
    IAppServices* app = GetAppServices();
    CGlobalDebugOptions* debug = app ? app->GetDebugOptions() : nullptr;
    return debug && debug->GetSkipLoggerReset();
}

int CTestProfileWizard::CreatePages()
{
    if (!m_pComms)
        return 1;
    // The link is set up before the handlers are registered on it and before the pages receive it.
    m_pComms->CreateLogger();
    m_pComms->ConfigurePort();
    m_pComms->ChooseTransport(0, 0);
    RegisterHandlers();

    // The order of these calls gives the page numbers 1 to 13 that DefineSequence uses. A page
    // inserted or moved here shifts the numbers after it, and the links must be changed to match.
    AddPage(new CTestProfileWizardStartProfile(this), IDD_TEST_PROFILE_START);
    AddPage(new CTestProfileWizardPromptOvenSetupDlg(this, m_pRecipe, m_pOven), IDD_TEST_PROFILE_OVEN_SETUP);
    // Added under 2785: the page id becomes 2785, the help id stays 813.
    AddPage(new CTestProfilePromptOvenStabilizeDlg(this), IDD_TEST_PROFILE_STABILIZE_PAGE_ID);
    AddPage(new CProfileWizardConnectCommunicationsLead(this, -1, -1, 0, IDD_CONNECT_LEAD), IDD_CONNECT_LEAD);
    // Page 5 identifies the logger without resetting it; page 10 is the same class doing the
    // reset. Both carry the same id, so the id alone cannot tell them apart.
    AddPage(new CResetLoggerProgressDlg(this, m_pComms, {.identifyOnly = true, .forceNormalSampling = true}),
            IDD_RESET_PROGRESS);
    auto* battery = new CWizardDisplayBatteryCharge(this, m_pComms, kTestProfileWizardKind, 1, -1);
    // The answer given on the battery page lands in m_nChargeChoice, and the reset page is pointed
    // at the same member further down. It belongs to the wizard because the two pages do not know
    // each other.
    battery->m_pNoiseRejectionAnswer = &m_nChargeChoice;
    AddPage(battery, IDD_WIZARD_BATTERY);
    AddPage(new CProfileWizardProbeSelection(this, -1, IDD_PROBE_SELECTION, m_pComms), IDD_PROBE_SELECTION);
    AddPage(new CProfileWizardProbeSelectionAmbrel(this, -1, m_pComms), IDD_PROBE_SELECTION_AMBREL);
    auto* trigger = new CProfileWizardSelectTriggerMode(this, -1, m_pComms);
    trigger->m_iWizardKind = kTestProfileWizardKind;
    AddPage(trigger, IDD_SELECT_TRIGGER_MODE);
    auto* reset = new CResetLoggerProgressDlg(this, m_pComms, {.forceNormalSampling = true});
    reset->m_pChargeChoice = &m_nChargeChoice;
    AddPage(reset, IDD_RESET_PROGRESS);
    auto* summary = new CWizardInformLoggerReset(this, m_pComms, CWizardInformLoggerReset::kInstalledFamily, -1);
    summary->m_nWizardKind = kTestProfileWizardKind;
    AddPage(summary, IDD_WIZARD_RESET_SUMMARY);
    AddPage(new CWizardInformDownloadLogger(this, m_pComms, -1), IDD_WIZARD_INFORM_DOWNLOAD);
    auto* download = new CDownloadLoggerProgressDlg(this, m_pComms, 1, 0, &m_bDownloaded, 0,
                                                   GetCommsPageResourceId(), nullptr);
    // The page gets the same run that OnCommsEvent fills, so m_pRunObject has to be set before the
    // pages are created.
    download->SetOutputRun(m_pRunObject);
    AddPage(download, IDD_DOWNLOAD_PROGRESS);
    return 1;
}

int CTestProfileWizard::DefineSequence()
{
    SetNextPage(1, 2);
    SetNextPage(2, 3);
    SetNextPage(3, 4);
    // Skipping goes from the connect page 4 straight to the download page 13; pages 5 to 12 still
    // exist but nothing leads to them.
    if (IsSkipLoggerReset()) {
        SetNextPage(4, 13);
        SetShowSequenceNumber(0);
        SetDefaultPicture(GetCommsPageResourceId());
    } else {
        SetNextPage(4, 5);
        SetNextPage(5, 6);
        // The battery page has two successors, the two probe selection pages. Both lead on to the
        // trigger page 9, so one pass shows one of them.
        SetNextPages2(6, 7, 8);
        SetNextPage(7, 9);
        SetNextPage(8, 9);
        SetNextPage(9, 10);
        SetNextPage(10, 11);
        SetNextPage(11, 12);
        SetNextPage(12, 13);
    }
    // -1 stands for no successor: the wizard ends after the download.
    SetNextPage(13, -1);
    return 1;
}

void CTestProfileWizard::RegisterHandlers()
{
    if (!m_pComms)
        return;
    for (int i = 0; i < kTestProfileHandlerCount; ++i) {
        // A slot in use is left alone, so a second call does not register a handler twice and have
        // each packet added to the run twice.
        if (m_handlers[i] >= 0)
            continue;
        const int mask = kTestProfileEvents[i].mask;
        // The link passes on the code and payload, so the lambda adds the mask, captured by value
        // because the loop variable is gone when an event arrives. It also captures this, which is
        // why it must be unregistered before the wizard goes.
        m_handlers[i] = m_pComms->RegisterPayloadHandler(
            [this, mask](int code, const SCommsEventPayload& payload) { return OnCommsEvent(mask, code, payload); },
            mask);
    }
}

// Each slot returns to -1 whether or not there is a link, which makes repeated calls do nothing
// and lets RegisterHandlers fill the slots again.
void CTestProfileWizard::UnregisterHandlers()
{
    for (int& handler : m_handlers) {
        if (handler >= 0 && m_pComms)
            m_pComms->UnregisterEventHandler(handler);
        handler = -1;
    }
}

int CTestProfileWizard::GetRegisteredHandlerCount() const
{
    int count = 0;
    for (int handler : m_handlers)
        count += handler >= 0 ? 1 : 0;
    return count;
}

// Returns -1 for a code that is not the one listed for the mask, 0 when there is no run to fill
// and 1 when the event was taken.
int CTestProfileWizard::OnCommsEvent(int mask, int code, const SCommsEventPayload& payload)
{
    int expected = -1;
    for (const STestProfileEvent& event : kTestProfileEvents)
        if (event.mask == mask)
            expected = event.code;
    // For example, a data packet event with code 4 is declined here, because its row lists 5.
    if (code != expected)
        return -1;
    CVekfile* run = m_pRunObject;
    if (!run)
        return 0;
    switch (mask) {
    case kCommsMaskDataPacket:
        if (auto* packet = static_cast<CLoggerDataPacket*>(payload.first)) {
            IAppServices* app = GetAppServices();
            CUnitsFormatter* units = app ? app->GetUnitsFormatter() : nullptr;
            // The last argument is 1 when the temperature unit is 0 or no formatter is available,
            // otherwise 0.
            AppendLoggerDataPacket(run, *packet, !units || units->GetTemperatureUnit() == 0 ? 1 : 0);
        }
        break;
    case kCommsMaskProfiles: {
        // The payload's pointers carry no type, so they are first taken as CObject and then tested
        // by dynamic_cast, which gives null for another class.
        auto* samples = dynamic_cast<CSampleProfile*>(static_cast<CObject*>(payload.first));
        auto* probes = dynamic_cast<CProbeProfile*>(static_cast<CObject*>(payload.second));
        // A logger of this protocol has its probes built from the probe and sample profiles and
        // its start time; for others the probe profile alone is used.
        if (payload.logger && payload.logger->GetProtocolType() == kProtocolVek21)
            run->BuildProbesFromLogger(probes, samples, payload.logger->GetStartTime(), 0);
        else
            run->RebuildProbeResults(probes, 0);
        break;
    }
    case kCommsMaskTemperatures:
        if (auto* temperature = static_cast<CDegreesC*>(payload.first))
            run->SetLoggerInternalTemperature(*temperature);
        break;
    case kCommsMaskChannelChange:
        if (auto* changes = dynamic_cast<CChannelChangeInformation*>(static_cast<CObject*>(payload.first)))
            run->ApplyIntervalChanges(changes);
        break;
    case kCommsMaskAttributes: {
        // In this event the attributes come second and the trigger profile first.
        auto* attributes = dynamic_cast<CLoggerAttributes*>(static_cast<CObject*>(payload.second));
        if (attributes) {
            CString name;
            name.Format(LoadWizardString(IDS_LOGGER_SERIAL_FORMAT).GetString(),
                        attributes->GetIdentityString(0).GetString());
            run->SetLoggerName(name);
            // Kept where the run has none yet.
            if (CVersionInfo* version = run->GetVersionInfo())
                version->RecordFirmware(attributes->GetFirmwareMajor(), attributes->GetFirmwareMinor());
            // The logger's mains rejection (50 or 60 Hz) as it recorded.
            run->SetNoiseRejection(attributes->GetMainsRejection());
        }
        // The start time changes just when the trigger profile yields a usable one; the download
        // time is set in either case, from this computer's clock.
        COleDateTime start;
        if (TestProfileStartTime(dynamic_cast<CTriggerProfile*>(static_cast<CObject*>(payload.first)), start))
            run->SetStartDateTime(start);
        run->SetDownloadDateTime(COleDateTime::GetCurrentTime());
        // How many readings the download is to bring: per channel times channels.
        if (attributes)
            run->SetReadingCount(attributes->GetRecordedSampleCount() * attributes->GetProbeCount(), 0);
        break;
    }
    case kCommsMaskDownloadEnd:
        // A run that already has reset parameters keeps them, and its operator name with them.
        if (payload.logger && !run->GetResetParameters()) {
            // The run gets its own copy of the logger's parameters, and the ownership flag set
            // next goes with that copy.
            run->SetResetParameters(new CResetParameters(*payload.logger->GetResetParameters()));
            run->SetOwnsResetParameters(1);
            CString user = CVekfile::GetUserName();
            user.MakeUpper();
            run->SetOperatorName(user);
        }
        return 1;
    case kCommsMaskRunStart:
        // Whether the logger triggered: a run that did not is marked in its
        // status word.
        if (payload.logger) {
            // A non-zero value marks the run as triggered. Zero adds one bit and keeps the rest: a
            // status word of 0x0003 becomes 0x1003.
            if (payload.value != 0)
                run->SetTriggerState(2);
            else
                run->SetStatusWord(static_cast<unsigned short>(run->GetStatusWord() | 0x1000));
        }
        break;
    case kCommsMaskStatusFlags:
        // Replaces the whole word, unlike the run start event, which adds a single bit. The cast
        // keeps the low 16 bits, so 0x12345 is stored as 0x2345.
        run->SetStatusWord(static_cast<unsigned short>(payload.value));
        break;
    case kCommsMaskLastError:
        run->SetStatusWord2(static_cast<unsigned short>(payload.value));
        break;
    default:
        break;
    }
    return 1;
}

void CTestProfileWizard::OnCommand(UINT id)
{
    // Cancel is taken out of the base class's hands so that it passes the tests in OnCancelWizard.
    if (id == IDCANCEL)
        OnCancelWizard();
    else
        CWizard::OnCommand(id);
}

void CTestProfileWizard::OnFinish()
{
    // The base class goes first, because the test below reads the closing state and end code as
    // they stand after its work.
    CWizard::OnFinish();
    // Only a Finish that ends the wizard lets the handlers go: Enter on a
    // page that hides Finish must not cut the download off from the run.
    if (m_bClosing || GetEndCode() != 0)
        UnregisterHandlers();
}

void CTestProfileWizard::OnOK()
{
    // Same order and test as in OnFinish, so an OK that does not end the wizard leaves the
    // download connected to the run.
    CWizard::OnOK();
    if (m_bClosing || GetEndCode() != 0)
        UnregisterHandlers();
}

void CTestProfileWizard::OnCancelWizard()
{
    CWizardDlgBase* page = GetTargetPage();
    // A page running a reset or download keeps the wizard open: ending the
    // wizard under the running operation would pull its pages from under it.
    if (page && !page->CanCancel())
        return;
    // Asks when the run's first probe has more than 10 readings: with 10 the wizard closes without
    // a question, with 11 it asks. An answer other than Yes keeps it open.
    if (m_pRunObject && m_pRunObject->GetProbeSampleCount(0) > 10 &&
        AfxMessageBox(LoadWizardString(IDS_CANCEL_DOWNLOADED_RUN), MB_YESNO) != IDYES)
        return;
    // Released after both tests, since a refused cancel must leave the events flowing, and before
    // the base class closes the wizard, so that no event arrives while it shuts down.
    UnregisterHandlers();
    CWizard::OnCancel();
}
