/*
 * Owns the runs that a logger wizard records or downloads and fills them from the communications
 * manager's events. The constructor prepares a logger; StartLiveRun and StartDownloadRun each make
 * an empty run and register handlers that pass events to the ApplyRun and AddRun functions. The
 * handlers look up the current run when an event arrives, so a run can be replaced without
 * registering again. The same run pointers, with m_bRunSaved, decide whether OnCancel asks before
 * closing.
 */
#include "kalvix/comms/ui/comms_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/reset/logger_run_events.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

namespace comms_wizard {
namespace {

constexpr UINT kCancelLiveRunString = 343;
constexpr double kProbeFaultReading = 2000.0;
// The probe-fault alarm: a run check's alarm of this text code.
constexpr int kProbeFaultCode = 3;

// The live run's handlers in registration order: the event bit of each.
constexpr int kLiveRunMasks[kCommsWizardHandlerCount] = {
    kCommsEventDataRecord,      kCommsEventIntervalChange,  kCommsEventAttributesAndTrigger,
    kCommsEventProfiles,        kCommsEventInternalTemperature, kCommsEventResetParameters,
    kCommsEventWarningFlag,     kCommsEventFirstStatusWord, kCommsEventSecondStatusWord,
    kCommsEventStatistics,
};

CCommsManager* ApplicationManager()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetCommsManager() : nullptr;
}

} // namespace
} // namespace comms_wizard


ICommsLink* GetApplicationCommsLink()
{
    CCommsManager* manager = comms_wizard::ApplicationManager();
    return manager != nullptr ? manager->GetCommsLink() : nullptr;
}

CCommsWizard::CCommsWizard(UINT templateId, QWidget* parent, CCommsManager* manager, int pageCount)
    : CWizard(templateId, parent, pageCount, -1), m_pManager(manager != nullptr ? manager : comms_wizard::ApplicationManager())
{
    IAppServices* services = GetAppServices();
    // Without services, a manager or global options the wizard still opens, but no logger is
    // prepared for it. The logger is made before the port is configured, since the configuring is
    // meant for the new object.
    if (services != nullptr && m_pManager != nullptr && services->GetGlobalOptions() != nullptr) {
        m_pManager->CreateLogger();
        m_pManager->ConfigurePort();
    }
}

// The registered handlers capture this wizard, so they have to be gone before its members are. An
// id of -1 marks a slot without a registration.
CCommsWizard::~CCommsWizard()
{
    for (int& id : m_handlerIds) {
        if (id != -1 && m_pManager != nullptr)
            m_pManager->RemoveEventHandler(id);
        id = -1;
    }
    for (int& id : m_downloadHandlerIds) {
        if (id != -1 && m_pManager != nullptr)
            m_pManager->RemoveEventHandler(id);
        id = -1;
    }
    if (m_pManager != nullptr && m_pManager->GetLogger() != nullptr)
        m_pManager->GetLogger()->Disconnect();
}

// Takes ownership of the run and deletes the one held before. Do not pass the run already held:
// reset would delete it and keep the dangling pointer.
void CCommsWizard::SetReferenceRun(CVekfile* run)
{
    m_pReferenceRun.reset(run);
}

// Leaves m_bRunSaved as it is, so the question in OnCancel follows whatever that flag last held;
// StartDownloadRun is the one that clears it.
void CCommsWizard::SetDownloadedRun(std::unique_ptr<CVekfile> run)
{
    m_pDownloadedRun = std::move(run);
}

std::unique_ptr<CVekfile> CCommsWizard::TakeDownloadedRun()
{
    return std::move(m_pDownloadedRun);
}

CVekfile* CCommsWizard::StartDownloadRun()
{
    if (m_pManager == nullptr)
        return nullptr;
    m_pDownloadedRun = std::make_unique<CVekfile>(0);
    m_bRunSaved = 0;
    constexpr int masks[5] = {kCommsEventProfiles, kCommsEventDataRecord, kCommsEventAttributesAndTrigger,
                              kCommsEventResetParameters, kCommsEventIntervalChange};
    for (int i = 0; i < 5; ++i) {
        // A second call keeps the registrations of the first. Registering again would apply each
        // event to the run twice.
        if (m_downloadHandlerIds[i] != -1)
            continue;
        const int mask = masks[i];
        m_downloadHandlerIds[i] = m_pManager->RegisterEventHandler(mask, [this, mask](const SCommsManagerEvent& event) {
            // Read at event time and not captured, so events reach the newest run; after
            // TakeDownloadedRun there is none and the event is answered with -1.
            CVekfile* run = m_pDownloadedRun.get();
            if (run == nullptr)
                return -1;
            switch (mask) {
            case kCommsEventProfiles: return ApplyRunProfiles(run, event);
            case kCommsEventDataRecord: return AddRunDataRecord(run, event, 1);
            case kCommsEventAttributesAndTrigger: return ApplyRunLoggerDetails(run, event);
            case kCommsEventResetParameters: return ApplyRunResetParameters(run, event);
            default: return ApplyRunIntervalChange(run, event);
            }
        });
    }
    return m_pDownloadedRun.get();
}

int CCommsWizard::StartLiveRun()
{
    IAppServices* services = GetAppServices();
    if (services == nullptr || services->GetDebugOptions() == nullptr || m_pManager == nullptr)
        return 0;
    m_pLiveRun = std::make_unique<CVekfile>(0);
    auto* file = new CProcessFile;
    // The process file is copied by value, so later changes to the run's file leave the
    // application's current one alone.
    if (const CProcessFile* current = services->GetCurrentProcessFile())
        *file = *current;
    m_pLiveRun->SetProcessFile(file);
    for (int i = 0; i < kCommsWizardHandlerCount; ++i) {
        if (m_handlerIds[i] != -1)
            continue;
        m_handlerIds[i] = m_pManager->RegisterEventHandler(
            comms_wizard::kLiveRunMasks[i], [this, i](const SCommsManagerEvent& event) { return OnLiveRunEvent(i, event); });
    }
    return 1;
}

// The handler argument is an index into kLiveRunMasks, not a registration id. That table and
// m_handlerIds run in parallel, so a new event needs a mask, a case here and a higher
// kCommsWizardHandlerCount.
int CCommsWizard::OnLiveRunEvent(int handler, const SCommsManagerEvent& event)
{
    CVekfile* run = m_pLiveRun.get();
    switch (comms_wizard::kLiveRunMasks[handler]) {
    case kCommsEventDataRecord: {
        if (event.count != 5)
            return -1;
        IAppServices* services = GetAppServices();
        CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
        // The last argument is 1 when there is no units formatter or its temperature unit is 0,
        // and 0 for other units. The download handler passes 1 in every case.
        AddRunDataRecord(run, event, units == nullptr || units->GetTemperatureUnit() == 0 ? 1 : 0);
        return 0;
    }
    case kCommsEventIntervalChange: return ApplyRunIntervalChange(run, event);
    case kCommsEventAttributesAndTrigger: return ApplyRunLoggerDetails(run, event);
    case kCommsEventProfiles: return ApplyRunProfiles(run, event);
    case kCommsEventInternalTemperature: return ApplyRunInternalTemperature(run, event);
    case kCommsEventResetParameters: return ApplyRunResetParameters(run, event);
    case kCommsEventWarningFlag:
        if (event.count == 4 && event.logger == nullptr)
            return 0;
        return ApplyRunTemperatureLimit(run, event);
    case kCommsEventFirstStatusWord:
    case kCommsEventSecondStatusWord: return ApplyRunStatusWord(run, event);
    case kCommsEventStatistics: return ApplyRunStatistics(run, event);
    default: return -1;
    }
}

void CCommsWizard::AddProbeFaultAlarm(CVekfile* run)
{
    if (run == nullptr)
        run = m_pLiveRun.get();
    if (run == nullptr)
        return;
    // A run that already carries this alarm is left alone, so the check can be repeated safely as
    // often as a page likes.
    for (int i = 0; i < run->GetAlarmCount(); ++i) {
        const CAlarm* alarm = run->GetAlarm(i);
        if (alarm != nullptr && alarm->GetSource() == CAlarm::sourceRunCheck && alarm->GetTextCode() == comms_wizard::kProbeFaultCode)
            return;
    }
    bool fault = false;
    for (int p = 0; p < run->GetProbeCount() && !fault; ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        if (probe == nullptr)
            continue;
        // One missing value is enough: 480 samples with 479 valid ones count as a fault.
        if (probe->GetSampleCount() != probe->GetValidValueCount()) {
            fault = true;
            break;
        }
        // The limit applies to measurement type 0 alone. A reading of exactly 2000.0 passes,
        // 2000.1 is a fault; other types are judged by their missing values only.
        if (probe->GetMeasurementType() != 0)
            continue;
        for (int s = 0; s < probe->GetSampleCount(); ++s)
            if (probe->GetValue(static_cast<unsigned>(s)) > comms_wizard::kProbeFaultReading) {
                fault = true;
                break;
            }
    }
    if (!fault)
        return;
    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceRunCheck);
    alarm.SetNotificationLevel(CAlarm::notifyAlertWindow);
    alarm.SetRaisedTimeNow();
    alarm.SetTextCode(comms_wizard::kProbeFaultCode);
    run->AddAlarm(alarm);
}

int CCommsWizard::CountReferenceProbes(int all) const
{
    (void)all;   // the plain probe results never count themselves out
    return m_pReferenceRun ? m_pReferenceRun->GetProbeCount() : 0;
}

void CCommsWizard::OnCommand(UINT id)
{
    if (id == IDCANCEL)
        OnCancel();
    else
        CWizard::OnCommand(id);
}

void CCommsWizard::OnCancel()
{
    // The target page, when there is one, is asked before the current page. A page that refuses
    // ends the matter before any question is shown.
    CWizardDlgBase* page = GetTargetPage() != nullptr ? GetTargetPage() : GetCurrentPage();
    if (page != nullptr && !page->CanCancel())
        return;
    // A live run brings up the question whenever it exists, a downloaded run only until
    // m_bRunSaved is set. SetNoConfirmation silences both.
    const bool unsavedDownload = m_pDownloadedRun && !m_bRunSaved;
    if ((m_pLiveRun || unsavedDownload) && !m_bNoConfirmation) {
        CString text;
        if (!text.LoadString(comms_wizard::kCancelLiveRunString) || text.IsEmpty())
            text = "A run has been downloaded. Do you want to cancel the wizard and lose it?";
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    CDialog::OnCancel();
}
