// The live session's pop-ups from the document's side: the run checks'
// alarms and alerts go to the alarm queue, the windows find their run again
// by its identifier (a run closed meanwhile is not found), and the
// count-down alerts show their reminder in an alert window of their own.
#include "kalvix/app/ui/kalvix_doc.h"
#include "platform/afx/system_path.h"
#include "kalvix/app/ui/document/kalvix_doc_realtime_alarms.h"

#include "kalvix/app/installation_profile.h"

#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/ui/live/count_down_alerts_manager.h"
#include "kalvix/comms/ui/live/real_time_alarm_windows.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace kalvix_doc_realtime_alarms {

const CUnitsFormatter* AlarmUnits()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// The service file of a live session's statuses, in the run-file folder.
constexpr const char* kDiagnosticFileName = "Diagnostic";
constexpr UINT kDiagnosticFailedCheckString = 2507;   // a status whose packet failed its check, with its number
constexpr UINT kDiagnosticMissedString = 2508;        // one sequence number missed before a status
constexpr int kSurveyAlertHelpTopic = 2463;
constexpr int kRunAlertHelpTopic = 5496;

const CGlobalDebugOptions* DiagnosticOptions()
{
    IAppServices* services = GetAppServices();
    const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
    return debug != nullptr && debug->GetSaveDiagnosticInformation() == 1 ? debug : nullptr;
}

std::string FormatDiagnosticLine(UINT id, const char* fallback, int sequence)
{
    std::string format = LoadStringText(id);
    if (format.empty())
        format = fallback;
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), sequence);
    return text;
}

} // namespace kalvix_doc_realtime_alarms

std::vector<CAlarm> TakeRunCheckAlarms(CRunCheck& check)
{
    std::vector<CAlarm> alarms;
    for (CAlarm* alarm : check.TakePendingAlarms()) {
        alarms.push_back(*alarm);
        delete alarm;
    }
    return alarms;
}

SKalvixDocRealTimeAlarms::SKalvixDocRealTimeAlarms() = default;
SKalvixDocRealTimeAlarms::~SKalvixDocRealTimeAlarms() = default;

void CKalvixDoc::SRealTimeAlarmsDeleter::operator()(SKalvixDocRealTimeAlarms* alarms) const
{
    delete alarms;
}

void SKalvixDocRealTimeAlarms::RecordBattery(const CVekfile& run, int level)
{
    SLiveBattery& entry = battery[&run];
    const double start = static_cast<DATE>(run.GetStartDateTime());
    if (entry.transmitter != run.GetLoggerNumber() || entry.start != start)
        entry = SLiveBattery{run.GetLoggerNumber(), start, {}};
    entry.record.Record(level, run.GetLargestSampleCount() - 1);
}

SRunBatteryRecord SKalvixDocRealTimeAlarms::FindBattery(const CVekfile& run) const
{
    // The run is known by its transmitter and start, wherever it lives now:
    // saved, closed and opened again it is the run the packets came for
    // (and whether it took the old one's place in memory is chance).
    const auto sameRun = [&run](const SLiveBattery& entry) {
        return entry.transmitter == run.GetLoggerNumber() && entry.start == static_cast<DATE>(run.GetStartDateTime());
    };
    if (const auto found = battery.find(&run); found != battery.end() && sameRun(found->second))
        return found->second.record;
    for (const auto& [held, entry] : battery)
        if (sameRun(entry))
            return entry.record;
    return {};
}

SKalvixDocRealTimeAlarms& CKalvixDoc::RealTimeAlarms()
{
    using namespace kalvix_doc_realtime_alarms;
    if (!m_pRealTimeAlarms) {
        m_pRealTimeAlarms.reset(new SKalvixDocRealTimeAlarms);
        m_pRealTimeAlarms->queue = std::make_unique<CRealTimeAlarmQueue>(AlarmUnits(), nullptr);
        SRealTimeAlarmHost host;
        host.findRun = [this](int runId) { return FindVekfileById(runId); };
        // The acknowledgement names the user logged on.
        host.userName = [] { return CVekfile::GetUserName(); };
        host.showNext = [this] { ShowNextRealTimeAlarm(); };
        host.endCountDownAlert = [this] { EndCountDownAlert(); };
        host.shown = [this](const CAlarm& alarm, const CVekfile* run, const CString& text) {
            PublishAlarmTags(alarm, run, text);
        };
        m_pRealTimeAlarms->queue->SetHost(host);
    }
    return *m_pRealTimeAlarms;
}

void CKalvixDoc::RaiseRealTimeAlarms(CVekfile* run, const std::vector<CAlarm>& alarms)
{
    if (run == nullptr || alarms.empty())
        return;
    // The alarms name their run by its id and, for a further logger of a
    // tab's set, by its place in the set.
    CVekfile* base = run;
    int member = -1;
    for (int i = 0; i < GetEntryCount() && base == run; ++i) {
        CVekfile* entry = GetEntryRun(i);
        for (int k = 0; entry != nullptr && entry != run && k < entry->GetOverlayCount(); ++k)
            if (entry->GetOverlay(k) == run) {
                base = entry;
                member = k;
                break;
            }
    }
    // A run without an id of its own, or one another open run answers to
    // first (a tab kept from an earlier session), takes the next free id;
    // its set's members share it.
    if (base->GetRunId() <= 0 || FindVekfileById(base->GetRunId()) != base) {
        int next = 1;
        for (int i = 0; i < GetEntryCount(); ++i)
            if (const CVekfile* entry = GetEntryRun(i))
                next = std::max(next, entry->GetRunId() + 1);
        base->SetRunId(next);
        for (int k = 0; k < base->GetOverlayCount(); ++k)
            if (CVekfile* overlay = base->GetOverlay(k); overlay != nullptr && overlay->IsLiveGroupMember())
                overlay->SetRunId(next);
    }
    std::vector<CAlarm> named = alarms;
    if (member >= 0)
        for (CAlarm& alarm : named)
            alarm.m_nRunIndex = member;
    // The alert window's help speaks of the survey's alerts in a furnace
    // installation, of the run's live checks elsewhere.
    CRealTimeAlarmQueue& queue = *RealTimeAlarms().queue;
    queue.SetAlertHelpTopic(m_productFamily == kProductFurnace ? kalvix_doc_realtime_alarms::kSurveyAlertHelpTopic
                                                               : kalvix_doc_realtime_alarms::kRunAlertHelpTopic);
    const CRealTimeAlarmDlg* before = queue.GetAlarmWindow();
    queue.RaiseRealTimeAlarms(named, base, base->GetRunId());
    // An alarm put on screen redraws the run it was raised on when that run
    // is shown, so that its alarms are seen with the window.
    if (queue.GetAlarmWindow() != nullptr && queue.GetAlarmWindow() != before && m_nCurrent >= 0 &&
        GetEntryRun(m_nCurrent) == base)
        UpdateAllViews(kHintRedraw);
    // A survey's alert marks the graph where it came (the run check put the
    // marker there): the views draw it now.
    const bool alert = std::any_of(named.begin(), named.end(), [](const CAlarm& alarm) {
        return alarm.GetNotificationLevel() == CAlarm::notifyAlertWindow;
    });
    if (alert && IsUniformitySurveyRunning() && m_options != nullptr && m_options->GetAddTUSVerticalMarkersInRealtime())
        UpdateAllViews(kHintMemosChanged);
}

void CKalvixDoc::RestackAlertWindows()
{
    if (!m_pRealTimeAlarms)
        return;
    m_pRealTimeAlarms->queue->Restack();
    SetPopUpStaysOnTop(m_pRealTimeAlarms->countDownWindow.get(), false);
}

void CKalvixDoc::PublishAlarmTags(const CAlarm& alarm, const CVekfile* run, const CString& text)
{
    if (run == nullptr)
        return;
    // The logger of the set that raised it.
    const CVekfile* raisedBy = run;
    if (alarm.m_nRunIndex >= 0 && alarm.m_nRunIndex < run->GetOverlayCount() && run->GetOverlay(alarm.m_nRunIndex))
        raisedBy = run->GetOverlay(alarm.m_nRunIndex);
    if (alarm.GetNotificationLevel() == CAlarm::notifyAlarmWindow) {
        PublishLiveLoggerItem(raisedBy, kOpcRunAlarmsCount, raisedBy->CountKindOneAlarms(false));
        PublishLiveLoggerItem(raisedBy, kOpcLastRunAlarmDescription, text);
    } else if (alarm.GetNotificationLevel() == CAlarm::notifyAlertWindow) {
        PublishLiveLoggerItem(raisedBy, kOpcRunAlertsCount, raisedBy->GetAlertCount(false));
        PublishLiveLoggerItem(raisedBy, kOpcLastRunAlertDescription, text);
    }
}

void CKalvixDoc::ShowNextRealTimeAlarm()
{
    if (m_pRealTimeAlarms)
        m_pRealTimeAlarms->queue->ShowNextRealTimeAlarm();
}

CCountDownAlertsManager* CKalvixDoc::GetCountDownAlerts()
{
    SKalvixDocRealTimeAlarms& state = RealTimeAlarms();
    if (!state.countDown) {
        state.countDown = std::make_unique<CCountDownAlertsManager>();
        CCountDownAlertsManager::SHost host;
        host.isSurveyRunning = [this] { return IsUniformitySurveyRunning(); };
        host.currentRun = [this] { return GetLiveRun(); };
        host.showAlert = [this](const CString& text, bool dateTimePrefix, int seconds, bool showRemaining) {
            ShowCountDownAlert(text, dateTimePrefix, seconds, showRemaining);
        };
        host.memosChanged = [this] { UpdateAllViews(kHintMemosChanged); };
        state.countDown->SetHost(std::move(host));
    }
    return state.countDown.get();
}

void CKalvixDoc::ShowCountDownAlert(const CString& text, bool dateTimePrefix, int countDownSeconds,
                                    bool showRemaining)
{
    using namespace kalvix_doc_realtime_alarms;
    SKalvixDocRealTimeAlarms& state = RealTimeAlarms();
    if (state.countDownWindow) {
        state.countDownWindow->hide();
        state.countDownWindow.release()->deleteLater();
    }
    SRealTimeAlarmHost host;
    host.endCountDownAlert = [this] { EndCountDownAlert(); };
    const CUnitsFormatter* units = AlarmUnits();
    auto window = std::make_unique<CRealTimeAlertDlg>(host, units, nullptr);
    window->m_bCountDownAlert = 1;
    window->m_bCountdownMode = countDownSeconds > 0 ? 1 : 0;
    window->m_nCountdownMs = static_cast<long long>(countDownSeconds) * 1000;
    window->m_bShowCountdown = showRemaining ? 1 : 0;
    // Under an hour the count-down shows minutes and seconds.
    window->m_nCountdownFormat = window->m_nCountdownMs < 3600000 ? 2 : 3;
    window->m_nHelpTopic = 5408;
    window->setModal(false);
    window->EnsureInitialised();
    CString heading;
    if (dateTimePrefix && units != nullptr) {
        const COleDateTime now = COleDateTime::GetCurrentTime();
        heading = CString((units->FormatDate(now) + " " + units->FormatClockTime(now, false)).c_str());
    }
    window->AddAlert(heading, text);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->show();
    state.countDownWindow = std::move(window);
}

void CKalvixDoc::ClearRealTimePopUps()
{
    if (!m_pRealTimeAlarms)
        return;
    m_pRealTimeAlarms->queue->Clear();
    if (m_pRealTimeAlarms->countDownWindow) {
        m_pRealTimeAlarms->countDownWindow->hide();
        m_pRealTimeAlarms->countDownWindow.release()->deleteLater();
    }
}

void CKalvixDoc::EndCountDownAlert()
{
    if (!m_pRealTimeAlarms)
        return;
    // This runs inside the window's own handler: it goes once that returned.
    if (m_pRealTimeAlarms->countDownWindow) {
        m_pRealTimeAlarms->countDownWindow->hide();
        m_pRealTimeAlarms->countDownWindow.release()->deleteLater();
    }
    if (m_pRealTimeAlarms->countDown)
        m_pRealTimeAlarms->countDown->OnAlertClosed();
}

int CKalvixDoc::OnTelemetryStatus(const SCommsManagerEvent& event)
{
    using namespace kalvix_doc_realtime_alarms;
    auto* status = static_cast<CTelemetryStatus*>(event.first);
    CVekfile* run = GetLiveRun();
    if (status == nullptr || run == nullptr)
        return -1;
    m_bTelemetryBacklog = status->GetQueuedPackets() > 1;
    // A status that names its transmitter is that logger's: its run and
    // its name are checked, and a logger no longer collected raises
    // nothing.
    const WORD from = status->GetTransmitter();
    CVekfile* sender = from != 0 ? LiveRunForTransmitter(from, false) : run;
    if (CRunCheck* check = sender != nullptr ? GetRunCheckFor(sender) : nullptr;
        check != nullptr && check->CheckTelemetryStatus(sender, status))
        RaiseRealTimeAlarms(sender, TakeRunCheckAlarms(*check));
    // The live readings show the internal temperature of the logger shown;
    // the real-time tool its transmitter's battery, reception and sequence.
    if (CLiveMeasurementsDlg* readings = GetLiveMeasurementsWindow())
        readings->UpdateInternalTemperature(*status);
    // The status the session's own stop leaves is no word from the logger.
    if (sender != nullptr && m_bStoppingRealTime)
        sender = nullptr;
    if (sender != nullptr) {
        NoteLiveLoggerHeard(sender);
        // The run keeps the logger's internal temperature as its frames
        // last told it, as a downloaded run keeps the one read at the end.
        if (status->GetPacketState() == CTelemetryStatus::kPacketGood)
            sender->SetLoggerInternalTemperature(status->GetInternalTemperature());
        // The run's properties show its battery.
        RealTimeAlarms().RecordBattery(*sender, status->GetBatteryLevel());
        ShowLiveStatus(sender, status);
        // The OPC items of the status's logger: its sequence once past the
        // sequence window's first numbers, its internal temperature and
        // battery.
        if (status->GetSequenceId() >= status->GetWindowSize())
            PublishLiveLoggerItem(sender, kOpcSequenceID, status->GetSequenceId());
        if (const CUnitsFormatter* units = AlarmUnits())
            PublishLiveLoggerItem(sender, kOpcInternalTemperature,
                                  CString(units->FormatTemperature(status->GetInternalTemperature().GetCelsius()).c_str()));
        PublishLiveLoggerItem(sender, kOpcBatteryLevel, status->GetBatteryLevel());
    }
    // The raw telemetry window's status row, once the window was opened.
    if (m_bRawTelemetryLogging) {
        SRawTelemetryWindowRequest raw;
        raw.status = status;
        if (sender != nullptr)
            raw.runFileName = GetFileNameFromPath(sender->GetFilename().GetString());
        CCommandRunners::Run(raw);
    }
    WriteTelemetryDiagnostics(status);
    return 1;
}

void CKalvixDoc::CreateDiagnosticFile()
{
    using namespace kalvix_doc_realtime_alarms;
    if (DiagnosticOptions() == nullptr || m_options == nullptr)
        return;
    std::ofstream(kalvix::afx::ToFsPath(GetAutoSaveFolderPath(*m_options, kDiagnosticFileName)),
                  std::ios::binary | std::ios::trunc);
}

void CKalvixDoc::WriteTelemetryDiagnostics(const CTelemetryStatus* status)
{
    using namespace kalvix_doc_realtime_alarms;
    const CGlobalDebugOptions* debug = DiagnosticOptions();
    if (debug == nullptr || status == nullptr || m_options == nullptr)
        return;
    std::ofstream file(kalvix::afx::ToFsPath(GetAutoSaveFolderPath(*m_options, kDiagnosticFileName)),
                       std::ios::binary | std::ios::app);
    if (!file)
        return;
    // Each piece carries its own line end; with the time stamps on, each
    // starts with the time it was written.
    const auto write = [&](const std::string& piece) {
        if (debug->GetTimeStampDiagnostics() == 1)
            file << COleDateTime::GetCurrentTime().Format("%A, %B %d - %H-%M-%S: ").GetString();
        file << piece;
    };
    const long sequence = status->GetSequenceId();
    if (status->GetPacketState() == CTelemetryStatus::kPacketCheckFailed) {
        write(FormatDiagnosticLine(kDiagnosticFailedCheckString, "Packet %d failed its check.\r\n", static_cast<int>(sequence)));
    } else {
        for (long missed = status->GetNewlyMissed(); missed > 0; --missed)
            write(FormatDiagnosticLine(kDiagnosticMissedString, "Packet %d missed.\r\n", static_cast<int>(sequence - missed)));
    }
    if (!status->GetMessage().empty())
        write(status->GetMessage());
}
