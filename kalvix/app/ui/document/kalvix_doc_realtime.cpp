// The document's live session over a direct connection: after a reset that
// programmed the logger to send while it records, the connection stays in
// place and every packet the logger sends goes into a live run of its own
// tab, into the telemetry auto-save file and onto the screen. "Start
// Monitoring" listens to a radio receiver (or Bluetooth) the same way. The
// session runs inside the logger's transfer loop on the window's thread;
// "Stop Monitoring" ends it and the live run stays open.
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/document/kalvix_doc_live_loggers.h"

#include "kalvix/reports/export/auto_export.h"
#include "kalvix/analysis/alarm_description.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/app/ui/document/kalvix_doc_realtime_alarms.h"
#include "kalvix/app/ui/document/kalvix_doc_survey_state.h"
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/layer/test_telemetry_replay.h"
#include "kalvix/app/ui/live/live_tools_runner.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/comms/ui/live/count_down_alerts_manager.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/ui/reset/logger_run_events.h"
#include "kalvix/comms/ui/window_message_pump.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/dialogs/ui/runfile/archive_manager.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "platform/afx/system_path.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/datetime.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/message_box.h"
#include "platform/ui/registered_message.h"
#include "platform/win/clock.h"
#include "kalvix/app/window_message_names.h"

#include <algorithm>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <utility>

#include <memory>

namespace kalvix_doc_realtime {

constexpr UINT kLiveRunTitleString = 41570;   // "Live Run %s"
constexpr UINT kLiveRunNotMadeString = 194;
constexpr UINT kSurveySessionNotMadeString = 1534;   // the same for a uniformity survey's session
constexpr UINT kUnreadableCalibrationString = 2480;
constexpr UINT kMonitoringFoundLoggerString = 2470;     // a logger, not the receiver: Yes tries again
constexpr UINT kMonitoringNotStartedString = 2471;      // No: nothing starts
constexpr UINT kMonitoringLoggerStillThereString = 2472;
constexpr UINT kMonitoringStoppedEmptyString = 2421;
// Live runs of an earlier session are open: append to it (them)?
constexpr UINT kAppendToLiveRunString = 1915;
constexpr UINT kAppendToLiveRunsString = 1917;
constexpr int kLiveLoggerStoppedCode = 3;
constexpr int kLiveSuspendCode = 17;
constexpr int kLiveUserStopCode = 6;
// A session suspended for a newly plugged receiver resumes this much later.
constexpr DWORD kResumeOnReceiverDelayMs = 2000;
constexpr int kMonitoringUsbTransport = 0;
constexpr int kMonitoringBluetoothTransport = 1;
constexpr int kMonitoringSerialTransport = 2;
// The device a lost telemetry is taken up on again: the USB logger itself,
// or the radio receiver.
constexpr int kRestoreOnLogger = 0;
constexpr int kRestoreOnReceiver = 1;

// The tool-bar commands a live session leaves on (the offset wizard of
// the logger only outside an oven installation).
std::vector<UINT> LiveModeCommands(int productFamily)
{
    std::vector<UINT> commands{ID_OPEN_RUN_FILES,  ID_NEW_SPC_ANALYSIS, ID_SPC_WIZARD,   ID_CALIBRATION_OFFSET_WIZARD,
                               ID_SAVE_ALL_RUNS};
    if (productFamily != kProductOven)
        commands.push_back(ID_LOGGER_OFFSET_WIZARD);
    for (const UINT command : {ID_FILE_SAVE, ID_STARTUP_WIZARDS, ID_REAL_TIME_TOOL, ID_ADD_LIVE_MEMO,
                               ID_TOGGLE_TEMPERATURE_UNIT, ID_APP_ABOUT})
        commands.push_back(command);
    return commands;
}

// A live run without probes (a monitoring session knows no reset) takes one
// probe per channel of its first packet.
int ProbesInLivePacket(const CPacketData& packet)
{
    if (packet.GetFormat() == CPacketData::formatOneProbe)
        return packet.GetChannel() + 1;
    int highest = 0;
    int groupStart = 0;
    for (const unsigned long long mask : packet.GetChannelMasks()) {
        for (int c = 0; c < 64; ++c)
            if (mask >> c & 1ULL)
                highest = groupStart + c + 1;
        groupStart += 64;
    }
    return std::max(highest, packet.GetReadingCount());
}
bool LiveRunHasReadings(const CVekfile* run)
{
    return run != nullptr && run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 0;
}

long long LiveRunInterval(const CVekfile& run)
{
    CMilliseconds interval;
    run.GetSmallestProbeInterval(interval);
    const long long ms = interval.GetMilliseconds();
    return ms == CVekfile::kNoInterval || ms < 0 ? 0 : ms;
}

// Before its first readings: every probe of the run samples at the
// interval from the run's start.
void StartLiveRunAtInterval(CVekfile& run, long long intervalMs)
{
    const CSampleInterval record(CMilliseconds(intervalMs), 0, CMilliseconds(0));
    for (int p = 0; p < run.GetProbeCount(); ++p) {
        CProbeResult* probe = run.GetProbeResult(p);
        if (probe == nullptr || probe->GetSampleCount() > 0)
            continue;
        probe->RemoveAllSegments();
        probe->AddSampleInterval(&record);
    }
}

// The interval of the run's last segment (ms; 0 while it has none).
long long LiveRunLastInterval(const CVekfile& run)
{
    const CProbeResult* first = run.GetProbeCount() > 0 ? run.GetProbeResult(0) : nullptr;
    const int segments = first != nullptr ? first->GetSampleIntervalCount() : 0;
    return segments > 0 ? first->GetSegmentInterval(segments - 1).GetMilliseconds() : 0;
}

// The real-time tool in use hears what the session's loggers report.
void UpdateLiveTools(SLiveToolsUpdate update, const CGlobalOptions* options)
{
    update.radioTool = options == nullptr || options->GetUseNewTelemetrySystem() != 0;
    CCommandRunners::Run(update);
}

void RecordLiveRunEndCode(CVekfile& run, int code, const std::vector<std::pair<unsigned short, int>>& endedAlone)
{
    const auto record = [code, &endedAlone](CVekfile& ended) {
        const int logger = ended.GetLoggerNumber();
        const auto alone = std::find_if(endedAlone.begin(), endedAlone.end(),
                                        [logger](const auto& e) { return e.first == logger; });
        if (logger != 0 && alone != endedAlone.end()) {
            ended.SetStopReason(alone->second);
            return;
        }
        if (code == 0 || (code != kLiveUserStopCode && ended.GetStopReason() == kOverTemperatureStopCode))
            return;
        ended.SetStopReason(code);
    };
    record(run);
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (CVekfile* member = run.GetOverlay(i); member != nullptr && member->IsLiveGroupMember())
            record(*member);
}

CString LiveRunTitle()
{
    CString format;
    if (!format.LoadString(kLiveRunTitleString) || format.IsEmpty())
        format = "Live Run %s";
    CString title;
    title.Format(format, static_cast<const char*>(COleDateTime::GetCurrentTime().Format("%Y-%m-%d %H-%M")));
    return title;
}

int CelsiusShownLive()
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    return units == nullptr || units->GetTemperatureUnit() == 0 ? 1 : 0;
}

// Several loggers over Bluetooth are listened to at once when the options
// allow several in a session or in the reset wizard.
bool SeveralBluetoothLoggers(const CGlobalOptions* options)
{
    return options != nullptr &&
           (options->GetAllowBluetoothMultipleLogger() || options->GetResetMultipleLoggersInResetWizard());
}

// A session that listens to several loggers over Bluetooth listens to the
// loggers a wizard's series just programmed on this logger object, else to
// every logger the options know: no one device is named, and the logger
// object's connection is handed their addresses. Every way a live session
// starts comes through here, so none of them listens to one logger only.
void ListenToKnownBluetoothLoggers(CCommsManager& manager, CLogger& logger, const CGlobalOptions* options)
{
    if (logger.GetTransportType() != kMonitoringBluetoothTransport || !SeveralBluetoothLoggers(options))
        return;
    manager.SetDeviceName(CString());
    if (!logger.GetProgrammedLoggerList().empty()) {
        logger.SetProgrammedLoggerList(logger.GetProgrammedLoggerList());
        return;
    }
    std::vector<std::string> known;
    for (const SBluetoothDevice& device : options->GetBluetoothDevices())
        known.push_back(device.m_address);
    if (CCommsLayer* layer = logger.GetCommsLayer())
        layer->SetBluetoothDeviceNames(known);
}

// The session's transfer loop on the logger in telemetry mode, returning
// when the session ends; the window keeps working while the loop waits for
// the logger.
int RunLiveTransferLoop(CLogger* logger)
{
    CWindowMessagePump pump;
    return logger->Download(0, CString(), 1);
}

} // namespace kalvix_doc_realtime

void CKalvixDoc::InstallLiveSessionHooks()
{
    m_runLiveLoop = [](CLogger* logger) { return kalvix_doc_realtime::RunLiveTransferLoop(logger); };
    m_restoreLiveTelemetry = [this](int deviceIndex) {
        if (m_pCommsManager != nullptr)
            m_pCommsManager->RestoreTelemetry(deviceIndex, nullptr);
    };
    m_startLiveSessionAfterReset = [this](int multipleLoggers, CProcessFile* file, const CString& setUpName,
                                          const CString& calibrationFile) {
        StartLiveSessionAfterReset(multipleLoggers, file, setUpName, calibrationFile);
    };
}

CVekfile* CKalvixDoc::GetLiveRun() const
{
    if (!IsRealTimeModeActive() || m_liveRunIndex < 0)
        return nullptr;
    return GetEntryRun(m_liveRunIndex);
}

void CKalvixDoc::CreateTelemetryAutoSaveFile()
{
    m_pTelemetryAutoSave.reset();
    m_autoSavedIntervals.clear();
    if (m_options == nullptr || !m_options->GetCreateAutosaveTelemetryFile())
        return;
    IAppServices* services = GetAppServices();
    if (const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr)
    {
        // The file records how the session lays out its loggers, so that a
        // recovery rebuilds them the same way.
        SAutoSaveDocumentSettings settings;
        settings.renumberProbes = GetRenumberLiveProbesSetting();
        settings.separateLoggerTabs = m_bSeparateLoggerTabs ? 1 : 0;
        m_pTelemetryAutoSave = std::make_unique<CTelemetryAutoSaveFile>(units, m_options, settings);
        const std::string path = m_pTelemetryAutoSave->GetPath().GetString();
        if (std::find(m_sessionAutoSavePaths.begin(), m_sessionAutoSavePaths.end(), path) ==
            m_sessionAutoSavePaths.end())
            m_sessionAutoSavePaths.push_back(path);
    }
}

void CKalvixDoc::DeleteSessionAutoSaveFiles()
{
    // A session still open keeps writing its file: it is closed first.
    if (m_pTelemetryAutoSave)
        m_pTelemetryAutoSave->Flush();
    m_pTelemetryAutoSave.reset();
    for (const std::string& path : std::exchange(m_sessionAutoSavePaths, {}))
        if (kalvix::afx::PathExists(path.c_str()))
            kalvix::afx::RemovePath(path.c_str());
}

void CKalvixDoc::PrepareLiveRunFromReset(CVekfile* run, const CResetParameters& parameters, bool radio,
                                         bool twoWay) const
{
    if (run == nullptr)
        return;
    const bool internal = m_options != nullptr && m_options->GetDownloadInternalTemperature() != 0;
    const CProbeSampleIntervals* first = parameters.GetSampleProfile()->GetProbeSampleIntervals(0);
    const CSampleInterval* firstInterval = first != nullptr ? first->GetInterval(0) : nullptr;
    if (radio) {
        // The receiver hears whatever the logger sends: with its internal
        // temperature every channel, numbered by place, so that the one
        // after the probes is the logger's own.
        run->SetProbesFromProfile(parameters.GetProbeProfile(), !(internal && twoWay));
        if (twoWay) {
            if (first != nullptr)
                run->ApplyProbeSampleIntervals(first);
            run->SetPerProbeIntervals(1);
            if (internal)
                run->AddSensorChannel(0, kInternalChannelProbeType);
        } else if (firstInterval != nullptr) {
            run->ApplyIntervalToAllProbes(firstInterval);
        }
    } else {
        run->SetProbesFromProfile(parameters.GetProbeProfile(), true);
        // A two-way logger tells its own intervals once the transfer starts.
        if (first != nullptr && !twoWay) {
            if (firstInterval != nullptr)
                run->ApplyIntervalToAllProbes(firstInterval);
            run->SetPerProbeIntervals(1);
        }
    }
    run->CopyLabelsFromProbeMap();
}

void CKalvixDoc::SetInternalTemperatureChannels(CVekfile* run) const
{
    if (run == nullptr)
        return;
    const bool internal =
        m_options != nullptr && m_options->GetDownloadInternalTemperature() != 0 && !IsUniformitySurveyRunning();
    run->ToggleExtraProbe(internal, kInternalChannelProbeType);
    run->ToggleExtraProbe(false, kBatteryChannelProbeType);
}

void CKalvixDoc::ApplyInternalTemperatureChannels(CLogger* logger)
{
    for (const int index : m_liveEntries)
        SetInternalTemperatureChannels(GetEntryRun(index));
    if (logger == nullptr)
        return;
    const bool internal =
        m_options != nullptr && m_options->GetDownloadInternalTemperature() != 0 && !IsUniformitySurveyRunning();
    logger->SetDownloadInternalTemperature(internal ? 1 : 0);
    logger->SetDownloadBatteryVoltage(0);
}

int CKalvixDoc::StartRealTimeAfterReset(CProcessFile* file, const CString& setUpName, bool monitoring,
                                        const CString& calibrationFile, bool askForSetUp)
{
    using namespace kalvix_doc_realtime;
    std::unique_ptr<CProcessFile> process(file);
    CCommsManager* manager = m_pCommsManager;
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (m_frame == nullptr || logger == nullptr || IsRealTimeModeActive())
        return 0;
    // Until the transfer loop runs, the session is being started.
    m_bLiveSessionStarting = true;
    const std::unique_ptr<bool, void (*)(bool*)> starting(&m_bLiveSessionStarting, [](bool* flag) { *flag = false; });
    CloseEditTools(TRUE, -1);
    ClearIgnoredTransmitters();
    if (!m_bLiveSuspended) {
        m_liveSetUpsQueued.clear();
        m_liveSetUpsAsked.clear();
        // The pop-ups of an earlier session, and what they still had
        // queued, do not reach into this one.
        ClearRealTimePopUps();
    } else {
        // A question the suspension closed is asked again.
        PostLiveLoggerSetUps();
    }
    m_bLiveSuspended = false;
    // Every logger heard gets a tab of its own when the options ask for it
    // (over a logger's own connection only with "AllowMultiTabsForSerialTelemetry");
    // a uniformity survey keeps its loggers as one set.
    m_bSeparateLoggerTabs = !IsUniformitySurveyRunning() && m_options != nullptr &&
                            m_options->GetShowMultipleLoggersOnSeparateTabs() != 0 &&
                            (monitoring || m_options->GetAllowMultiTabsForSerialTelemetry() != 0);
    // Appending: the live runs an earlier session left carry on; otherwise
    // the live run is new.
    const bool appending = m_bRealTimeWithoutRun && BeginAppendedSession();
    m_bRealTimeWithoutRun = appending;
    bool askBeside = false;
    if (!appending) {
        // The live run: a tab of its own, the set-up and analyses of a
        // downloaded run, filled by the packets that follow.
        CVekfile* run = AddVekfile(nullptr);
        if (run == nullptr)
            return 0;
        const int index = m_nCurrent;
        // After a plain reset the user names the oven, product and recipe
        // as for a download; one run per logger takes the default.
        const bool ask = askForSetUp && !m_bSeparateLoggerTabs && ShouldAskForSetUp();
        // The logger records from its reset on: where the question can be
        // shown beside the session, the run starts on the default set-up
        // and reads (and shows) the readings while the user chooses; the
        // answer's set-up is then laid over them, as a logger's heard by
        // radio is.
        askBeside = ask && process == nullptr && AsksSetUpChoice() && m_setUpHooks.openSetUpChoice &&
                    m_frame->GetWindow() != nullptr;
        if (!AssignProcessFile(process.release(), run, ask && !askBeside, setUpName, true, false, true) ||
            !AddDefaultAnalyses(run)) {
            RemoveEntry(index);
            delete run;
            m_nCurrent = GetEntryCount() - 1;
            ShowMessageBox(IsUniformitySurveyRunning() ? kSurveySessionNotMadeString : kLiveRunNotMadeString,
                           MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        // The calibration offsets the reset named correct the readings from
        // the first packet; a file that cannot be read is reported and the
        // session goes on without it.
        if (!calibrationFile.IsEmpty()) {
            auto correction = std::make_unique<CMeasurementCorrection>();
            if (LoadMeasurementCorrection(correction.get(), calibrationFile, 1) == 1) {
                run->SetMeasurementCorrection(correction.release(), true);
                run->ApplyMeasurementCorrections(GetTemperatureUnit() == 0 ? 1 : 0);
            } else {
                ShowMessageBox(kUnreadableCalibrationString, MB_OK | MB_ICONEXCLAMATION);
            }
        }
        const CString title = GetSessionArchiveName();
        run->SetFilename(title);
        run->SetRealTime(1, false);
        run->SetSeparateLoggerTabs(m_bSeparateLoggerTabs ? 1 : 0, false);
        run->SetStartDateTime(COleDateTime::GetCurrentTime());
        // Its probes as the logger was programmed, when a reset programmed
        // the logger listened to; the logger's own profiles at the start of
        // the transfer may replace them. Loggers merely listened to bring
        // their own.
        if (!monitoring || m_bListeningForProgrammedLogger) {
            // Two-way as the reset found the logger (a radio session's
            // logger object is made afresh and may not have spoken yet).
            const CResetParameters* parameters = logger->GetResetParameters();
            const bool twoWay = logger->GetProtocolType() == kProtocolVek21 ||
                                parameters->GetProtocolType() == CResetParameters::protocolVek21;
            PrepareLiveRunFromReset(run, *parameters, monitoring, twoWay);
        }
        // After a reset the run follows the logger just programmed: its
        // serial number names it (and its OPC items) before the first packet,
        // in the wording every logger's name has ("Logger #..."), as the
        // loggers a receiver hears are named.
        if (!monitoring && run->GetLoggerName().IsEmpty())
            if (const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
                attributes != nullptr && !attributes->GetIdentityString(0).IsEmpty())
                run->SetLoggerName(FormatRunLoggerName(attributes->GetIdentityString(0)));
        // A uniformity survey's run takes the survey before its first packet;
        // any other live run gets a check of its own, watching the live
        // alarm rules of its recipe from the first packet.
        if (IsUniformitySurveyRunning())
            PrepareSurveyLiveRun(run);
        else
            StartLiveRunCheck(run);
        // The live channels show in the units the graph options give their
        // kind from the first packet, not only once the run is finished.
        ApplyAxisCustomUnits(run);
        m_frame->AddRunTab(title, CString(), TRUE, TRUE, -1);
        SetCurrentEntry(index);
        // With a tab per logger each tab shows its logger's number, the
        // session's own tab the first.
        if (m_bSeparateLoggerTabs) {
            m_frame->SetRunTabLoggerMark(-1, 0);
            m_frame->SetRunTabLoggerMark(index, 1);
            m_nextLiveLoggerNumber = 2;
        }
        m_liveRunIndex = index;
        // The session's run is the first of its live runs.
        run->SetRunId(1);
        SetLiveEntries({index});
        SetEntryTransmitter(index, m_wDownloadLogger);
    }
    m_wLiveTransmitter = 0;
    m_livePacketsSinceFlush = 0;
    m_liveStopCode = 0;
    m_liveRunsCounted.clear();
    m_liveRunsAskedCorrections.clear();
    m_bRealTime = !monitoring;
    m_bMonitoringSession = monitoring;
    m_bStoppingRealTime = false;
    m_bTelemetryBacklog = false;
    // The session's run has its set-up asked for once the session reads.
    if (askBeside) {
        m_liveSetUpsQueued.push_back(static_cast<WORD>(0));
        PostLiveLoggerSetUps();
    }
    // With "SaveDataPeriodically" the live runs are saved at the options'
    // period and recorded afresh, so a crash loses at most one period.
    GetArchiveManager().Start();
    UpdateAllViews(kHintPredictionLeft);
    UpdateAllViews(kHintLiveDisplayMode5);
    ResetLiveTools();
    CreateDiagnosticFile();
    CreateTelemetryAutoSaveFile();
    // The runs an appending session carries on are written whole first, so
    // that a recovery rebuilds their earlier readings with the new ones.
    if (appending && m_pTelemetryAutoSave)
        for (const int index : m_liveEntries)
            if (const CVekfile* earlier = GetEntryRun(index); earlier != nullptr && earlier->IsRealTime())
                m_pTelemetryAutoSave->WriteWholeRun(earlier);
    // The OPC server follows the session's loggers from nothing.
    if (m_options != nullptr && m_options->GetEnableOPC() && m_appHooks.prepareOpcServer)
        m_appHooks.prepareOpcServer();
    if (appending)
        AnnounceSessionTransmitters();
    else if (!monitoring)
        AnnounceResetSessionLogger();
    FeedRawTelemetryWindow();
    // The runs and the logger agree on the logger's internal temperature.
    ApplyInternalTemperatureChannels(logger);
    // After a reset the logger sends over the connection it was programmed
    // on; a monitoring session's logger object is listening already.
    logger->ClearCancel();
    if (!monitoring)
        logger->SetTelemetryMode(1);
    // A service user may have the session replay a telemetry file instead.
    IAppServices* services = GetAppServices();
    if (const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
        debug != nullptr && !debug->GetTelemetryFilePath().IsEmpty())
        StartTelemetryReplay(manager, debug->GetTelemetryFilePath(), debug->GetTelemetryFileTimerInterval());
    // The statuses may raise alarms of the run's check.
    SKalvixDocRealTimeAlarms& popUps = RealTimeAlarms();
    if (popUps.statusHandlerId < 0)
        popUps.statusHandlerId = manager->RegisterEventHandler(
            kCommsEventTelemetryStatus, [this](const SCommsManagerEvent& event) { return OnTelemetryStatus(event); });
    m_frame->SetLiveMode(true, LiveModeCommands(m_productFamily));
    if (monitoring)
        ListenToKnownBluetoothLoggers(*manager, *logger, m_options);
    m_bLiveSessionStarting = false;
    if (m_runLiveLoop)
        m_runLiveLoop(logger);
    FinishLiveSession();
    return 1;
}

void CKalvixDoc::AnnounceResetSessionLogger()
{
    using namespace kalvix_doc_realtime;
    // The logger a reset session follows sends over its own connection and
    // is never heard as a transmitter: its OPC items come at once, with the
    // interval it was programmed with.
    const CVekfile* run = GetEntryRun(m_liveRunIndex);
    if (run == nullptr || run->GetLoggerNumber() != 0 || m_options == nullptr || !m_options->GetEnableOPC() ||
        !m_appHooks.addOpcLoggerTags)
        return;
    m_appHooks.addOpcLoggerTags(m_wDownloadLogger);
    if (const long long intervalMs = LiveRunInterval(*run); intervalMs > 0 && m_appHooks.publishOpcLoggerValue) {
        const auto item = static_cast<std::int32_t>(intervalMs);
        m_appHooks.publishOpcLoggerValue(m_wDownloadLogger, kOpcSampleInterval, &item);
    }
}

int CKalvixDoc::OnTelemetryData(const SCommsManagerEvent& event)
{
    using namespace kalvix_doc_realtime;
    CVekfile* run = LiveRunForTransmitter(m_wLiveTransmitter, true);
    auto* packet = static_cast<CLoggerDataPacket*>(event.first);
    if (run == nullptr || packet == nullptr || m_bStoppingRealTime)
        return -1;
    // The end of a burst comes as a packet without readings.
    if (packet->m_Readings.GetReadingCount() == 0)
        return -1;
    const bool hadData = run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 0;
    if (run->GetProbeCount() == 0) {
        CProbeProfile probes;
        for (int p = ProbesInLivePacket(packet->m_Readings); p > 0; --p)
            probes.AddProbe(CProbe());
        run->BuildProbesFromLogger(&probes, nullptr, run->GetStartDateTime(), 0);
    }
    // A run carried on by an appending session gets its first new readings
    // now; they go to the auto-save file at once, as a new run's do.
    const bool firstAppended =
        m_bRealTimeWithoutRun && std::find(m_appendAwaitingData.begin(), m_appendAwaitingData.end(),
                                           static_cast<const CObject*>(run)) != m_appendAwaitingData.end();
    if (m_bRealTimeWithoutRun)
        BridgeAppendGap(run);
    if (!AppendLoggerDataPacket(run, *packet, CelsiusShownLive()))
        return 0;
    NoteLiveLoggerHeard(run);
    // A survey checks its own set of runs; any other live run's check
    // watches the readings as they come.
    if (IsUniformitySurveyRunning()) {
        run = SurveyLiveDataArrived(run);
        if (run == nullptr)
            return -1;
    } else if (CRunCheck* check = GetRunCheckFor(run);
               check != nullptr &&
               check->CheckAnalysisAlarms(run) + check->CheckTelemetryData(run, CMilliseconds(0), nullptr) != 0) {
        RaiseRealTimeAlarms(run, TakeRunCheckAlarms(*check));
    }
    const int entry = LiveEntryOf(run);
    const bool shown = entry == m_nCurrent;
    // The results follow the readings: the session's run (with the loggers
    // laid over it) is calculated again whenever it says its results are
    // due, over its readings so far and going on from where its analyses
    // got to; the refresh below shows them. The zoom shown is the graph's.
    if (CVekfile* results = GetEntryRun(entry);
        results != nullptr && !results->IsOverlay() && results->NeedsRecalculation()) {
        results->UpdateFullZoom(0, 0, true, true);
        results->BuildAnalysisZooms(false);
        RecalculateVekfile(results, {.calculateResults = true});
    }
    // Heard through a radio receiver, the loggers are off the port: another
    // logger may be reset beside the session, from the tool bar too.
    if (!hadData && IsMonitoringSession() && IsReceiverSessionActive() && !IsUniformitySurveyRunning())
        m_frame->EnableToolbarCommands({ID_RESET_LOGGER});
    // "AlignVekfilesInRealTime": once every logger of the tab's set has its
    // first readings, the others line up on the first logger's start.
    if (!hadData && m_options != nullptr && m_options->GetAlignVekfilesInRealTime())
        AlignLiveLoggerSet(GetEntryRun(entry));
    // The first packet writes the file at once and redraws the run whole.
    if (!hadData && shown) {
        CHintFlag whole{kHintFlagSessionReset};
        UpdateAllViews(kHintDownloaded, &whole);
    }
    if (m_pTelemetryAutoSave) {
        // Each logger's lines carry its transmitter; what rebuilds its run
        // (the logger, its start and its time base) comes with its first
        // readings.
        const int tag = run->GetLoggerNumber();
        const long long intervalMs = LiveRunInterval(*run);
        if (!hadData && event.logger != nullptr) {
            CLoggerAttributes attributes(*event.logger->GetCapabilities()->GetAttributes());
            m_pTelemetryAutoSave->AddLoggerInfo(attributes, run->GetStartDateTime(), tag);
            if (intervalMs > 0)
                NoteAutoSavedInterval(run, intervalMs);
            m_pTelemetryAutoSave->AddRealTimeSampleInterval(run, 0);
        }
        m_pTelemetryAutoSave->AddData(packet, tag, run);
        ++m_livePacketsSinceFlush;
        const bool twoWay = event.logger != nullptr && event.logger->GetProtocolType() == kProtocolVek21;
        const int limit = PacketsBetweenFlushes(m_nPacketsBetweenRefreshes, twoWay, true, intervalMs);
        if (!hadData || firstAppended || limit < m_livePacketsSinceFlush) {
            m_pTelemetryAutoSave->Flush();
            m_livePacketsSinceFlush = 0;
        }
    }
    if (!hadData) {
        UpdateEntryTitle(TRUE, entry);
        // The count-down alerts start with the live data.
        if (CCountDownAlertsManager* countDown = GetCountDownAlerts(); !countDown->IsActive())
            countDown->Start();
    }
    // The latest readings for another system to pick up, in the run-file
    // folder.
    if (m_options != nullptr && m_options->GetRealTimeExport()) {
        IAppServices* services = GetAppServices();
        CAutoExport(m_options->GetVekfileDir(), services != nullptr ? services->GetUnitsFormatter() : nullptr)
            .Export(run);
    }
    // The readings go to the items of the logger that sent them.
    PublishTelemetryToOPC(run->GetLoggerNumber() != 0 ? run->GetLoggerNumber() : m_wDownloadLogger,
                          packet->m_Readings);
    // The live readings follow every packet of the run they show, and so
    // does the real-time tool.
    if (CLiveMeasurementsDlg* readings = GetLiveMeasurementsWindow())
        readings->Update(run, FALSE);
    SLiveToolsUpdate readingsShown;
    readingsShown.kind = SLiveToolsUpdate::kReadings;
    readingsShown.run = run;
    readingsShown.packet = packet;
    readingsShown.transmitter = run->GetLoggerNumber();
    UpdateLiveTools(readingsShown, m_options);
    // The graph follows the newest readings of the run shown, except while
    // packets queue up: the backlog is worked off without redrawing.
    if (shown && !m_bTelemetryBacklog)
        UpdateAllViews(kHintLiveRunChanged);
    return 0;
}

void CKalvixDoc::AlignLiveLoggerSet(CVekfile* base)
{
    if (base == nullptr || base->IsOverlay())
        return;
    const auto heard = [](const CVekfile* run) {
        return run->IsRealTimeRun() && run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 0;
    };
    int members = 0;
    for (int k = 0; k < base->GetOverlayCount(); ++k) {
        const CVekfile* member = base->GetOverlay(k);
        if (member == nullptr || !member->IsLiveGroupMember())
            continue;
        if (!heard(member))
            return;
        ++members;
    }
    if (members == 0 || !heard(base))
        return;
    base->AlignOverlaysToBase(base, false, false, false);
    if (base->CountEnabledProbes() > 0) {
        RecalculateVekfile(base, {.calculateResults = true});
        if (LiveEntryOf(base) == m_nCurrent)
            UpdateAllViews(kHintLiveRunChanged);
    }
}

void CKalvixDoc::NoteAutoSavedInterval(const CVekfile* run, long long intervalMs)
{
    if (!m_pTelemetryAutoSave || run == nullptr || intervalMs <= 0)
        return;
    const WORD tag = run->GetLoggerNumber();
    if (std::find(m_autoSavedIntervals.begin(), m_autoSavedIntervals.end(), tag) != m_autoSavedIntervals.end())
        return;
    m_autoSavedIntervals.push_back(tag);
    m_pTelemetryAutoSave->AddSampleInterval(intervalMs, tag);
}

int CKalvixDoc::OnSampleProfileKnown(const SCommsManagerEvent& event)
{
    using namespace kalvix_doc_realtime;
    if (event.count != 5)
        return -1;
    CVekfile* run = LiveRunForTransmitter(m_wLiveTransmitter, false);
    if (run == nullptr)
        return 0;
    auto* samples = dynamic_cast<CSampleProfile*>(static_cast<CObject*>(event.first));
    const CSampleInterval* shortest = samples != nullptr ? samples->GetShortestSampleInterval() : nullptr;
    const long long intervalMs = shortest != nullptr ? shortest->GetInterval().GetMilliseconds() : 0;
    const bool received = LiveRunHasReadings(run);
    // The logger's probes known before its first readings: with one tab
    // for the session, its corrections are asked for now, as a download
    // asks for them (once per run, while the logger is at its first
    // profile).
    const bool askCorrections = !received && !m_bSeparateLoggerTabs && !IsUniformitySurveyRunning() &&
                                event.second != nullptr && (event.logger == nullptr || event.logger->GetCurrentRun() == 0);
    if (!received && LiveRunInterval(*run) == 0) {
        // Before its first readings the run takes the logger's probes and
        // time base (the profile's interval for every probe when the
        // logger's own placing gave none).
        ApplyRunProfiles(run, event);
        if (LiveRunInterval(*run) == 0 && intervalMs > 0) {
            const CSampleInterval record(CMilliseconds(intervalMs), 0, CMilliseconds(0));
            run->ApplyIntervalToAllProbes(&record);
        }
    } else if (!received) {
        // A run programmed by the reset takes the channels it lacks, and the
        // interval the logger's frames declare: the readings come at that
        // interval, whatever the reset asked for.
        if (auto* probes = dynamic_cast<CProbeProfile*>(static_cast<CObject*>(event.second)))
            run->BuildProbesFromLogger(probes, nullptr, run->GetStartDateTime(), 0);
        if (intervalMs > 0)
            StartLiveRunAtInterval(*run, intervalMs);
    } else if (intervalMs > 0 && intervalMs != LiveRunLastInterval(*run)) {
        // The logger's interval changed: the readings from now on follow
        // the new one.
        const CSampleInterval record(CMilliseconds(intervalMs), 0, CMilliseconds(0));
        run->ApplyIntervalToAllProbes(&record);
        if (m_pTelemetryAutoSave)
            m_pTelemetryAutoSave->AddRealTimeSampleInterval(run, 0);
    }
    // "DisableProbesOnDownload": once the run has readings, the probes the
    // logger lists that brought none are switched off, as a download's
    // are. Before its first readings every probe is still empty: switching
    // them all off would leave the session nothing to show.
    if (received) {
        const int enabled = run->CountEnabledProbes();
        DisableProbesOnDownload(run);
        if (run->CountEnabledProbes() != enabled && LiveEntryOf(run) == m_nCurrent)
            UpdateAllViews(kHintLiveRunChanged);
    }
    if (askCorrections)
        AskLiveRunCorrections(run);
    if (intervalMs <= 0)
        return 0;
    if (received)
        NoteAutoSavedInterval(run, intervalMs);
    PublishLiveLoggerItem(run, kOpcSampleInterval, static_cast<long>(intervalMs));
    SLiveToolsUpdate shown;
    shown.kind = SLiveToolsUpdate::kSampleInterval;
    shown.run = run;
    shown.transmitter = run->GetLoggerNumber();
    shown.intervalMs = intervalMs;
    UpdateLiveTools(shown, m_options);
    return 0;
}

void CKalvixDoc::AskLiveRunCorrections(CVekfile* run)
{
    if (run == nullptr || std::find(m_liveRunsAskedCorrections.begin(), m_liveRunsAskedCorrections.end(), run) !=
                              m_liveRunsAskedCorrections.end())
        return;
    m_liveRunsAskedCorrections.push_back(run);
    const bool step = m_bTransferStep;
    m_bTransferStep = true;
    PromptForCorrectionFactors(run, FALSE, FALSE, LiveEntryOf(run), nullptr);
    m_bTransferStep = step;
    if (run->GetProbeCalibrationOffsets() != nullptr || run->GetLoggerMeasurementOffsets() != nullptr)
        run->ApplyMeasurementCorrections(GetTemperatureUnit() == 0 ? 1 : 0);
}

int CKalvixDoc::OnLiveLoggerDetailsKnown(const SCommsManagerEvent& event)
{
    using namespace kalvix_doc_realtime;
    CVekfile* run = LiveRunForTransmitter(m_wLiveTransmitter, false);
    const CString oldName = run != nullptr ? run->GetLoggerName() : CString();
    const int result = ApplyRunLoggerDetails(run, event);
    LiveRunRenamed(run, oldName);
    // A logger of a session with a tab per logger has its set-up asked for
    // once it is named.
    if (run != nullptr && result == 0 && run->GetLoggerName() != oldName) {
        QueueLiveLoggerSetUp(run);
        // So are its corrections, unless the session carries on earlier
        // runs.
        if (m_bSeparateLoggerTabs && !m_bRealTimeWithoutRun && run->IsRealTime())
            AskLiveRunCorrections(run);
    }
    // The reset that started the session programmed the program's mains
    // rejection: the live run records that, not what the details still say.
    if (run != nullptr && result == 0 && event.second != nullptr && run->IsRealTime() && m_bRealTime &&
        !m_bMonitoringSession && m_options != nullptr)
        run->SetNoiseRejection(m_options->GetVek21NoiseRejection60Hz());
    // The logger's firmware, serial number, type and battery pack on its OPC
    // items: the pack its type is made with (its frames do not name it).
    if (const auto* attributes = dynamic_cast<const CLoggerAttributes*>(static_cast<CObject*>(event.second));
        run != nullptr && result == 0 && attributes != nullptr) {
        const int major = attributes->GetFirmwareMajor();
        const int minor = attributes->GetFirmwareMinor();
        if (major >= 0 && minor >= 0) {
            CString version;
            version.Format("%d.%d", major, minor);
            PublishLiveLoggerItem(run, kOpcFirmwareVersion, version);
        }
        PublishLiveLoggerItem(run, kOpcSerialNumber, attributes->GetIdentityString(0));
        PublishLiveLoggerItem(run, kOpcDeviceType, static_cast<long>(attributes->GetLoggerType()));
        if (attributes->GetLoggerType() > 0)
            PublishLiveLoggerItem(run, kOpcBatteryType, static_cast<long>(GetDefaultBatteryType(attributes->GetLoggerType())));
    }
    // The shown live run's first zoom spans what its logger's memory holds
    // at the run's interval.
    if (const auto* attributes = dynamic_cast<const CLoggerAttributes*>(static_cast<CObject*>(event.second));
        run != nullptr && result == 0 && attributes != nullptr && m_frame != nullptr && run->IsRealTime() &&
        LiveEntryOf(run) == m_nCurrent)
        m_frame->SetGraphLoggerAttributes(run->GetLoggerMemory(), CMilliseconds(0));
    // A further logger of the run numbers its probes on from the ones
    // before it (a survey arranges its loggers itself).
    if (run != nullptr && result == 0 && event.second != nullptr && !IsUniformitySurveyRunning())
        RenumberLiveProbes(1);
    // The logger's name in the main window's title while the session lasts.
    if (run != nullptr && result == 0 && IsRealTimeModeActive() && m_options != nullptr &&
        m_options->GetShowLoggerSerialDuringTelemetry() && !run->GetLoggerName().IsEmpty())
        SetFrameTitle(run->GetLoggerName());
    if (run != nullptr && result == 0 && !run->GetLoggerName().IsEmpty()) {
        SLiveToolsUpdate named;
        named.kind = SLiveToolsUpdate::kLoggerName;
        named.run = run;
        named.transmitter = run->GetLoggerNumber();
        named.text = run->GetLoggerName();
        UpdateLiveTools(named, m_options);
    }
    return result;
}

void CKalvixDoc::QueueLiveLoggerSetUp(const CVekfile* run)
{
    // The set-up is asked for in a session with a tab per logger (the
    // loggers of one tab share its set-up), not when the session carries
    // on earlier runs or is a survey's, and as the installation asks for a
    // downloaded run's.
    if (run == nullptr || !run->IsRealTime() || !m_bSeparateLoggerTabs || m_bRealTimeWithoutRun ||
        IsUniformitySurveyRunning() || run->GetLoggerName().IsEmpty() || !ShouldAskForSetUp() || m_frame == nullptr ||
        m_frame->GetWindow() == nullptr)
        return;
    const WORD id = static_cast<WORD>(run->GetLoggerNumber());
    const auto listed = [id](const std::vector<WORD>& list) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    if (listed(m_liveSetUpsAsked) || listed(m_liveSetUpsQueued))
        return;
    m_liveSetUpsQueued.push_back(id);
    PostLiveLoggerSetUps();
}

void CKalvixDoc::PostLiveLoggerSetUps()
{
    // Asked once the telemetry's handling has returned to the window's
    // loop; a question open already takes the next one after it.
    if (m_bLiveSetUpsPosted || m_bAskingLiveSetUp || m_liveSetUpsQueued.empty() || m_frame == nullptr ||
        m_frame->GetWindow() == nullptr)
        return;
    m_bLiveSetUpsPosted = true;
    QTimer::singleShot(0, m_frame->GetWindow(), [this] {
        m_bLiveSetUpsPosted = false;
        AskQueuedLiveLoggerSetUps();
    });
}

void CKalvixDoc::AskQueuedLiveLoggerSetUps()
{
    if (m_bAskingLiveSetUp)
        return;
    m_bAskingLiveSetUp = true;
    while (!m_liveSetUpsQueued.empty() && IsRealTimeModeActive() && !m_bStoppingRealTime) {
        const WORD id = m_liveSetUpsQueued.front();
        m_liveSetUpsQueued.erase(m_liveSetUpsQueued.begin());
        m_liveSetUpsAsked.push_back(id);
        // The run is found again: it may have gone meanwhile.
        CVekfile* run = id != 0 ? FindLiveLoggerRun(id) : GetLiveRun();
        const int entry = LiveEntryOf(run);
        if (run == nullptr || entry < 0 || !run->IsRealTime())
            continue;
        // The question is shown and the session goes on: the loggers'
        // readings are read, shown and checked while the user chooses.
        bool separately = false;
        if (AsksSetUpChoice(&separately) && m_setUpHooks.openSetUpChoice) {
            SProcessChoice choice;
            choice.loggerName = run->GetLoggerName();
            choice.zoneAlarms = separately && m_options != nullptr && m_options->GetEnableAlarmsByZone() != 0 &&
                                m_options->GetBrenholdExport() != 0;
            m_liveSetUpQuestionLogger = id;
            m_liveSetUpQuestion = m_setUpHooks.openSetUpChoice(
                choice, separately, [this, id](int result, SProcessChoice& answer) {
                    LiveLoggerSetUpAnswered(id, result, answer);
                });
            if (m_liveSetUpQuestion != nullptr) {
                QObject::connect(m_liveSetUpQuestion, &QObject::destroyed, [this, shown = m_liveSetUpQuestion] {
                    if (m_liveSetUpQuestion == shown)
                        m_liveSetUpQuestion = nullptr;
                });
                return;
            }
        }
        // Nothing to ask (the default set-up, or a set-up file the
        // installation names): the run takes it now.
        m_setUpLoggerName = run->GetLoggerName();
        const bool assigned = AssignProcessFile(nullptr, run, true, CString(), true, false, true);
        m_setUpLoggerName.Empty();
        if (assigned)
            ApplyLiveLoggerSetUp(run, entry);
    }
    m_bAskingLiveSetUp = false;
}

void CKalvixDoc::LiveLoggerSetUpAnswered(WORD id, int result, SProcessChoice& choice)
{
    std::unique_ptr<CProcessFile> built(std::exchange(choice.built, nullptr));
    // A question closed with its session is answered for no run.
    if (m_liveSetUpQuestion == nullptr)
        return;
    m_liveSetUpQuestion = nullptr;
    m_liveSetUpQuestionLogger = 0;
    m_bAskingLiveSetUp = false;
    // The run the logger has been filling meanwhile, found again: the
    // question may have outlasted the session or the run.
    CVekfile* run = !IsRealTimeModeActive() || m_bStoppingRealTime ? nullptr
                    : id != 0                                     ? FindLiveLoggerRun(id)
                                                                  : GetLiveRun();
    const int entry = LiveEntryOf(run);
    if (run == nullptr || entry < 0 || !run->IsRealTime())
        return;
    SProcessChoice given = choice;
    given.built = built.release();
    m_answeredSetUp.emplace(result, given);
    m_setUpLoggerName = run->GetLoggerName();
    const bool assigned = AssignProcessFile(nullptr, run, true, CString(), true, false, true);
    m_setUpLoggerName.Empty();
    // Whatever the set-up did not take is dropped.
    delete m_answeredSetUp->second.built;
    m_answeredSetUp.reset();
    if (assigned && IsRealTimeModeActive() && LiveEntryOf(run) == entry)
        ApplyLiveLoggerSetUp(run, entry);
    // The next logger's question, once this one's answer is in.
    PostLiveLoggerSetUps();
}

void CKalvixDoc::ApplyLiveLoggerSetUp(CVekfile* run, int entry)
{
    // The new set-up's analyses and live rules, over the readings so far.
    if (AddDefaultAnalyses(run)) {
        if (run->GetRunCheck() != nullptr)
            RebuildLiveRunCheck(run);
        else
            StartLiveRunCheck(run);
        RecalculateVekfile(run, {.calculateResults = true});
    }
    UpdateEntryTitle(TRUE, entry);
    if (entry == m_nCurrent)
        UpdateAllViews(kHintRunRecalculated);
}

void CKalvixDoc::CloseLiveLoggerSetUpQuestion(bool askAgain)
{
    QWidget* question = std::exchange(m_liveSetUpQuestion, nullptr);
    const WORD logger = std::exchange(m_liveSetUpQuestionLogger, 0);
    if (question == nullptr)
        return;
    if (askAgain) {
        std::erase(m_liveSetUpsAsked, logger);
        m_liveSetUpsQueued.insert(m_liveSetUpsQueued.begin(), logger);
    }
    // Closed unanswered: its answer, should it still come, is for no run.
    question->close();
    question->deleteLater();
    m_bAskingLiveSetUp = false;
}

namespace kalvix_doc_realtime {

// A profile skipped by a logger with a run directory: its segment samples
// at most this often.
constexpr long long kSkippedProfileIntervalMs = 1000;

} // namespace kalvix_doc_realtime

int CKalvixDoc::OnProfileStarted(const SCommsManagerEvent& event)
{
    using namespace kalvix_doc_realtime;
    if (event.count != 5)
        return -1;
    if (m_frame == nullptr)
        return -1;
    CLogger* logger = event.logger;
    if (logger == nullptr || logger->GetProtocolType() != kProtocolVek21 || !IsRealTimeModeActive() ||
        m_bStoppingRealTime)
        return 0;
    const int profile = static_cast<int>(event.value);
    CVekfile* run = LiveRunForTransmitter(m_wLiveTransmitter, false);
    if (run == nullptr)
        return 0;
    // The real-time tool takes the interval of the profile that follows.
    SLiveToolsUpdate pending;
    pending.kind = SLiveToolsUpdate::kProfileStarted;
    pending.run = run;
    pending.transmitter = run->GetLoggerNumber();
    UpdateLiveTools(pending, m_options);
    const int baseIndex = LiveEntryOf(run);
    CVekfile* base = GetEntryRun(baseIndex);
    const int type = base != nullptr ? base->GetLoggerType() : 0;
    // A logger's new profile without trigger definitions of its own is a
    // run of its own: the run so far is finished and the readings go on in
    // a new one. A run of several loggers goes on as it is, so does the run
    // of a logger with a run directory (it keeps every profile of a run in
    // that run) and one that has no readings yet (the first profile of the
    // session), and a uniformity survey keeps its set of runs.
    if (base != nullptr && event.first == nullptr && !base->IsLiveGroupMember() && !HasRunDirectory(type) &&
        LiveRunHasReadings(base) && !IsUniformitySurveyRunning()) {
        ContinueLiveRunInNewRun(base, baseIndex);
        return 0;
    }
    if (!m_bMonitoringSession || !LiveRunHasReadings(run))
        return 0;
    // A monitored run's readings of the new profile start a segment of
    // their own; after a skipped profile, those of a logger with a run
    // directory at no more than 1 s.
    const bool skipped = logger->GetCurrentRun() + 1 < profile;
    if (skipped && HasRunDirectory(type)) {
        const CMilliseconds wanted(kSkippedProfileIntervalMs);
        StartIntervalSegment(run, &wanted);
    } else {
        StartIntervalSegment(run, nullptr);
    }
    return 0;
}

int CKalvixDoc::ContinueLiveRunInNewRun(CVekfile* base, int baseIndex)
{
    using namespace kalvix_doc_realtime;
    if (base == nullptr || baseIndex < 0 || m_frame == nullptr)
        return -1;
    CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr;
    const int shown = m_nCurrent;
    CVekfile* fresh = AddVekfile(nullptr);
    if (fresh == nullptr)
        return -1;
    const int index = m_nCurrent;
    m_nCurrent = shown;
    // The run so far is finished as a recorded run; its live check goes on
    // with the new one.
    if (m_bRealTimeWithoutRun)
        FinishAppendedRun(base);
    else
        KeepRunForAppending(base);
    FinishLiveRun(base, baseIndex == m_nCurrent, fresh);
    UpdateEntryTitle(TRUE, baseIndex);
    // The session's one logger starts the recovery file afresh.
    if (m_liveEntries.size() == 1)
        CreateTelemetryAutoSaveFile();
    // The new run takes the old one's place in the session.
    const WORD transmitter = static_cast<WORD>(base->GetLoggerNumber());
    std::replace(m_liveEntries.begin(), m_liveEntries.end(), baseIndex, index);
    for (auto& entry : m_entryTransmitters)
        if (entry.first == baseIndex)
            entry.first = index;
    if (m_liveRunIndex == baseIndex)
        m_liveRunIndex = index;
    fresh->SetLoggerNumber(transmitter);
    fresh->SetLoggerName(base->GetLoggerName());
    fresh->SetLoggerType(base->GetLoggerType());
    fresh->SetRunId(base->GetRunId());
    fresh->SetRunType(base->GetRunType());
    const CString title = GetSessionArchiveName();
    fresh->SetFilename(title);
    m_frame->AddRunTab(title, CString(), FALSE, FALSE, -1);
    if (m_bSeparateLoggerTabs) {
        m_frame->SetRunTabLoggerMark(baseIndex, -1);
        m_frame->SetRunTabLoggerMark(index, fresh->GetRunId());
    }
    // The set-up the run so far had.
    CProcessFile* setUp = base->GetProcessFile() != nullptr ? new CProcessFile(*base->GetProcessFile()) : nullptr;
    if (SetUpRunFile(fresh, setUp, CString(), 0, 0, 1) && AddDefaultAnalyses(fresh)) {
        fresh->SetRealTime(1, false);
        fresh->SetStartDateTime(COleDateTime::GetCurrentTime());
        SetInternalTemperatureChannels(fresh);
        ApplyAxisCustomUnits(fresh);
        // After a reset the logger's programmed probes, with the product's
        // labels.
        if (m_bRealTime && logger != nullptr) {
            CResetParameters* parameters = logger->GetResetParameters();
            fresh->BuildProbesFromLogger(parameters->GetProbeProfile(), parameters->GetSampleProfile(),
                                         fresh->GetStartDateTime(), 0);
            fresh->CopyLabelsFromProbeMap();
        }
        RebuildLiveRunCheck(fresh);
    } else {
        fresh->SetRealTime(1, false);
        fresh->SetStartDateTime(COleDateTime::GetCurrentTime());
    }
    UpdateEntryTitle(TRUE, index);
    if (m_pTelemetryAutoSave && fresh == GetLiveRun())
        m_pTelemetryAutoSave->AddProcess(fresh);
    ShowLiveTransmitter(fresh);
    if (baseIndex == m_nCurrent)
        UpdateAllViews(kHintRunRecalculated);
    return index;
}

int CKalvixDoc::LiveLoggerReceiverUse() const
{
    const CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr;
    return logger == nullptr ? -1 : logger->GetOperatingMode() == 1 ? 1 : 0;
}

void CKalvixDoc::ShowLiveTransmitter(const CVekfile* run)
{
    using namespace kalvix_doc_realtime;
    if (run == nullptr)
        return;
    SLiveToolsUpdate heard;
    heard.kind = SLiveToolsUpdate::kTransmitter;
    heard.run = run;
    heard.transmitter = run->GetLoggerNumber();
    heard.text = run->GetLoggerName();
    // Until the logger tells its name (some never do) its line shows its
    // number.
    if (heard.text.IsEmpty() && run->GetLoggerNumber() != 0)
        heard.text = UnnamedLiveLoggerName(run->GetLoggerNumber());
    heard.intervalMs = LiveRunInterval(*run);
    heard.receiverUse = LiveLoggerReceiverUse();
    UpdateLiveTools(heard, m_options);
}

void CKalvixDoc::PublishLiveLoggerItem(const CVekfile* run, int property, long value)
{
    if (run == nullptr || m_options == nullptr || !m_options->GetEnableOPC() || !m_appHooks.publishOpcLoggerValue)
        return;
    const auto item = static_cast<std::int32_t>(value);
    m_appHooks.publishOpcLoggerValue(run->GetLoggerNumber(), property, &item);
}

void CKalvixDoc::PublishLiveLoggerItem(const CVekfile* run, int property, const CString& text)
{
    if (run == nullptr || m_options == nullptr || !m_options->GetEnableOPC() || !m_appHooks.publishOpcLoggerValue)
        return;
    m_appHooks.publishOpcLoggerValue(run->GetLoggerNumber(), property, text.GetString());
}

void CKalvixDoc::ShowLiveStatus(const CVekfile* run, CTelemetryStatus* status)
{
    using namespace kalvix_doc_realtime;
    SLiveToolsUpdate update;
    update.kind = SLiveToolsUpdate::kStatus;
    update.run = run;
    update.status = status;
    update.transmitter = run != nullptr ? run->GetLoggerNumber() : 0;
    update.receiverUse = LiveLoggerReceiverUse();
    UpdateLiveTools(update, m_options);
}

int CKalvixDoc::OnLoggerStopped(const SCommsManagerEvent& event)
{
    const int code = static_cast<int>(event.value & 0xFFFF);
    if (m_bStoppingRealTime)
        return 1;
    // With separate logger tabs a logger that stops ends its own run while
    // another one still collects; the last one ends the session.
    if (m_bSeparateLoggerTabs && code != kalvix_doc_realtime::kLiveUserStopCode &&
        code != kalvix_doc_realtime::kLiveSuspendCode) {
        const WORD id = m_wLiveTransmitter;
        int index = -1;
        for (const auto& entry : m_entryTransmitters)
            if (id != 0 && entry.second == id && IsLiveEntry(entry.first))
                index = entry.first;
        if (index >= 0) {
            if (IsTransmitterIgnored(id))
                return 0;
            if (CountCollectingLiveTabs() > 1) {
                StopLoggerRun(index, code);
                return 0;
            }
        }
    } else if (!m_bSeparateLoggerTabs && code != kalvix_doc_realtime::kLiveUserStopCode &&
               code != kalvix_doc_realtime::kLiveSuspendCode && m_wLiveTransmitter != 0 && LiveRunHasLoggerSet()) {
        // Loggers laid over one run: a logger that stops keeps its own code
        // and is no longer collected; the run and the loggers still
        // collecting go on, and only the last one's stop ends them.
        const WORD id = m_wLiveTransmitter;
        if (IsTransmitterIgnored(id))
            return 0;
        IgnoreTransmitter(id, code);
        if (m_options != nullptr && m_options->GetEnableOPC() && m_appHooks.publishOpcStopped)
            m_appHooks.publishOpcStopped(id);
        if (GetCollectingLoggerCount() > 0)
            return 0;
    }
    m_liveStopCode = code;
    return 1;
}

int CKalvixDoc::OnRadioReceiverInfo(const SCommsManagerEvent& event)
{
    using namespace kalvix_doc_realtime;
    if (event.count != 4 || event.values == nullptr)
        return -1;
    SLiveToolsUpdate heard;
    heard.kind = SLiveToolsUpdate::kReceiver;
    heard.receiverId = event.values[0];
    heard.signal = event.values[1];
    heard.afc = event.values[2];
    UpdateLiveTools(heard, m_options);
    return 0;
}

bool CKalvixDoc::IsCollectingLiveTab(int index) const
{
    const CVekfile* run = GetEntryRun(index);
    if (run == nullptr || !run->IsRealTimeRun() || !IsLiveEntry(index))
        return false;
    for (const auto& entry : m_entryTransmitters)
        if (entry.first == index && entry.second != 0 && IsTransmitterIgnored(entry.second))
            return false;
    return true;
}

int CKalvixDoc::CountCollectingLiveTabs() const
{
    return static_cast<int>(std::count_if(m_liveEntries.begin(), m_liveEntries.end(),
                                           [this](int index) { return IsCollectingLiveTab(index); }));
}

void CKalvixDoc::StopLoggerRun(int index, int code)
{
    if (!IsCollectingLiveTab(index))
        return;
    CVekfile* run = GetEntryRun(index);
    WORD id = 0;
    for (const auto& entry : m_entryTransmitters)
        if (entry.first == index)
            id = entry.second;
    // Its packets are no longer collected; its OPC items say so.
    if (id != 0)
        IgnoreTransmitter(id, code);
    if (m_options != nullptr && m_options->GetEnableOPC() && m_appHooks.publishOpcStopped)
        m_appHooks.publishOpcStopped(id);
    const bool received = run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 0;
    // An appended run stays whatever it heard.
    if (m_bRealTimeWithoutRun)
        FinishAppendedRun(run);
    else if (received)
        KeepRunForAppending(run);
    if (received || m_bRealTimeWithoutRun) {
        kalvix_doc_realtime::RecordLiveRunEndCode(*run, code);
        FinishLiveRun(run, index == m_nCurrent);
        // Its thermocouples count their use now, not again when the
        // session ends.
        UpdateRunThermocoupleUsage(run);
        m_liveRunsCounted.push_back(run);
        UpdateEntryTitle(TRUE, index);
        std::erase(m_liveEntries, index);
        std::erase_if(m_entryTransmitters, [index](const std::pair<int, WORD>& e) { return e.first == index; });
        UpdateAllViews(kHintRunRecalculated);
        return;
    }
    run->SetRealTime(0, false);
    DropLiveRunCheck(run);
    // A logger that sent nothing leaves no tab; the session's own run goes
    // when the session ends.
    if (index == m_liveRunIndex)
        return;
    // A monitored logger that stopped by itself before sending anything
    // is reported, as the session's own run is.
    if (m_bMonitoringSession && code == kalvix_doc_realtime::kLiveLoggerStoppedCode)
        ShowMessageBox(kalvix_doc_realtime::kMonitoringStoppedEmptyString, MB_OK | MB_ICONEXCLAMATION);
    std::erase(m_liveEntries, index);
    std::erase_if(m_entryTransmitters, [index](const std::pair<int, WORD>& e) { return e.first == index; });
    UpdateEntryTitle(FALSE, index);
    CloseEntry(index, TRUE, FALSE);
}

int CKalvixDoc::MarkTelemetryRunsStopped()
{
    // The user ended the session: every run still live says so.
    for (const int index : m_liveEntries)
        if (CVekfile* run = GetEntryRun(index); run != nullptr && run->IsRealTimeRun())
            kalvix_doc_realtime::RecordLiveRunEndCode(*run, kalvix_doc_realtime::kLiveUserStopCode,
                                                      TransmittersEndedAlone());
    return 1;
}

void CKalvixDoc::StopRealTime(int code)
{
    if (!IsRealTimeModeActive() || m_bStoppingRealTime)
        return;
    // With separate logger tabs the user's stop ends the current tab's
    // logger alone while another one still collects; the last one ends the
    // session. A suspension always closes the whole session.
    if (m_bSeparateLoggerTabs && code != kalvix_doc_realtime::kLiveSuspendCode && CountCollectingLiveTabs() > 1) {
        StopLoggerRun(m_nCurrent, code);
        return;
    }
    m_bStoppingRealTime = true;
    m_liveStopCode = code;
    // The manager closes the logger with the reason: its poll timer stops,
    // every listener to the logger's status hears the reason, and the
    // transfer loop returns once the message in hand is done; the session
    // ends there. A loop still listening for its first packet is cancelled
    // too.
    if (CCommsManager* manager = m_pCommsManager) {
        if (CLogger* logger = manager->GetLogger())
            logger->StopTelemetry();
        manager->CloseLogger(code);
    }
    if (code != kalvix_doc_realtime::kLiveSuspendCode)
        MarkTelemetryRunsStopped();
}

void CKalvixDoc::FinishLiveSession()
{
    using namespace kalvix_doc_realtime;
    StopLiveLoggerWatch();
    CloseLiveLoggerSetUpQuestion(m_liveStopCode == kLiveSuspendCode);
    if (m_liveStopCode == kLiveSuspendCode) {
        // Suspended: the live runs, their loggers and the live windows wait
        // for the session to resume.
        m_bRealTime = false;
        m_bMonitoringSession = false;
        m_bStoppingRealTime = false;
        m_bLiveSuspended = true;
        return;
    }
    m_bLiveSuspended = false;
    m_bUsbRecover = false;
    if (m_archiveManager)
        m_archiveManager->Stop();
    if (m_options != nullptr && m_options->GetShowLoggerSerialDuringTelemetry())
        SetFrameTitle(CString());
    if (m_frame != nullptr)
        m_frame->SetLiveMode(false, {});
    if (m_bRawTelemetryLogging)
        ShowRawTelemetryWindow(0);
    CVekfile* run = GetEntryRun(m_liveRunIndex);
    const int index = m_liveRunIndex;
    const bool monitoring = m_bMonitoringSession;
    // The loggers are no longer followed: their OPC items say so, every
    // logger of the session's set and of the tabs still live (one stopped
    // alone said so already).
    if (m_options != nullptr && m_options->GetEnableOPC() && m_appHooks.publishOpcStopped) {
        std::vector<int> loggers;
        if (run != nullptr) {
            loggers.push_back(run->GetLoggerNumber() != 0 ? run->GetLoggerNumber() : m_wDownloadLogger);
            for (int i = 0; i < run->GetOverlayCount(); ++i)
                if (const CVekfile* member = run->GetOverlay(i);
                    member != nullptr && member->IsLiveGroupMember() && member->GetLoggerNumber() != 0)
                    loggers.push_back(member->GetLoggerNumber());
        } else {
            loggers.push_back(m_wDownloadLogger);
        }
        for (const auto& entry : m_entryTransmitters)
            if (entry.first != index && entry.second != 0 && IsLiveEntry(entry.first))
                loggers.push_back(entry.second);
        for (const int logger : loggers)
            if (logger == 0 || !IsTransmitterIgnored(static_cast<WORD>(logger)))
                m_appHooks.publishOpcStopped(logger);
    }
    std::erase_if(m_entryTransmitters, [index](const std::pair<int, WORD>& e) { return e.first == index; });
    m_liveRunIndex = -1;
    m_bRealTime = false;
    m_bMonitoringSession = false;
    m_bStoppingRealTime = false;
    FinishLiveLoggerRuns(index);
    // No run keeps a check that goes with the session.
    for (int i = 0; i < GetEntryCount(); ++i)
        if (CVekfile* run = GetEntryRun(i); run != nullptr)
            for (const auto& entry : m_liveRunChecks)
                if (run->GetRunCheck() == entry.second.get())
                    run->SetRunCheck(nullptr);
    m_liveRunChecks.clear();
    HideLiveTools();
    StopTelemetryReplay(m_pCommsManager);
    if (m_pRealTimeAlarms && m_pRealTimeAlarms->countDown)
        m_pRealTimeAlarms->countDown->Stop();
    if (m_pRealTimeAlarms && m_pRealTimeAlarms->statusHandlerId >= 0) {
        if (m_pCommsManager != nullptr)
            m_pCommsManager->RemoveEventHandler(m_pRealTimeAlarms->statusHandlerId);
        m_pRealTimeAlarms->statusHandlerId = -1;
    }
    // The auto-save file is closed once the runs have written their
    // operators into it.
    struct SAutoSaveCloser
    {
        std::unique_ptr<CTelemetryAutoSaveFile>& file;
        ~SAutoSaveCloser()
        {
            if (file)
                file->Flush();
            file.reset();
        }
    } closeAutoSave{m_pTelemetryAutoSave};
    if (run == nullptr)
        return;
    run->SetRealTime(0, true);
    const bool received = run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 0;
    // An appended run stays whatever it heard; a new one that heard
    // something may be appended to by the next session.
    if (m_bRealTimeWithoutRun)
        FinishAppendedRun(run);
    else if (received)
        KeepRunForAppending(run);
    if (!received && !m_bRealTimeWithoutRun) {
        // Nothing came: the run goes without a question (a monitored logger
        // that stopped by itself is reported).
        if (monitoring && m_liveStopCode == kLiveLoggerStoppedCode)
            ShowMessageBox(kMonitoringStoppedEmptyString, MB_OK | MB_ICONEXCLAMATION);
        UpdateEntryTitle(FALSE, index);
        CloseEntry(index, TRUE, FALSE);
        // The run shown now is a recorded one: the waiting page goes and
        // the run is drawn again with its results pages.
        if (GetVekfile() != nullptr) {
            UpdateAllViews(kHintDownloaded);
            UpdateAllViews(kHintRedraw);
        }
        return;
    }
    // The finished run is shown as a recorded one, with its results.
    FinishLiveRun(run, index == m_nCurrent);
    UpdateEntryTitle(TRUE, index);
    UpdateAllViews(kHintRunRecalculated);
}

// Whoever was at the program when the run ended recorded it, at the
// installation's site for its company (families without site keys leave
// both alone), as a downloaded run is stamped.
static void StampOperatorAtTheEnd(CVekfile* run, const CGlobalOptions* options)
{
    StampRunWithUser(run, options != nullptr && options->HasSiteKeys(),
                     options != nullptr ? options->GetDefaultSite() : CString(),
                     options != nullptr ? options->GetDefaultCompanyName() : CString());
}

void CKalvixDoc::FinishLiveRun(CVekfile* run, bool shown, CVekfile* checkHeir)
{
    if (run == nullptr)
        return;
    StampOperatorAtTheEnd(run, m_options);
    if (m_pTelemetryAutoSave) {
        m_pTelemetryAutoSave->AddOperator(run->GetOperatorName());
        m_pTelemetryAutoSave->Flush();
    }
    // A uniformity survey's run is checked by the survey's own ending.
    if (!IsUniformitySurveyRunning()) {
        // The end-of-run checks (the logger's battery and temperature
        // warnings, invalid readings) of the run and its set's loggers; what
        // they raise shows as the session's alarms did.
        if (CRunCheck* check = GetRunCheckFor(run); check != nullptr && check->CheckFinishedRun(run) != 0)
            RaiseRealTimeAlarms(run, TakeRunCheckAlarms(*check));
        if (run->GetRunType() != 1)
            CheckLoggerCalibrationDates(run, true);
    }
    const CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr;
    if (logger != nullptr && logger->GetOperatingMode() == 1)
        CopyReceiverInfoToRun(run);
    ApplyOvenStart(false, run, false);
    run->SetRealTime(0, true);
    if (checkHeir != nullptr)
        OnLiveRunArchived(run, checkHeir);
    else
        DropLiveRunCheck(run);
    SetUpProcessFileDefaults(run);
    ApplyOpenOptions(run, FALSE);
    const bool analysisZoom = UseAnalysisZoom(run);
    RecalculateNewRun(run, analysisZoom);
    if (shown) {
        UpdateAllViews(kHintDownloaded);
        if (analysisZoom && m_frame != nullptr)
            m_frame->SetAnalysisZoomMark();
    }
}

void CKalvixDoc::CopyReceiverInfoToRun(CVekfile* run) const
{
    const CRadioReceiverNetwork* network = GetLiveReceiverNetwork();
    if (run == nullptr || network == nullptr || network->GetReceiverCount() == 0)
        return;
    CRax21 settings = network->GetReceiver(0)->GetModule();
    settings.m_nMode = run->GetTelemetryParameters() != nullptr ? run->GetTelemetryParameters()->m_nMode : 0;
    run->SetTelemetryParameters(&settings);
    for (int i = 0; i < network->GetReceiverCount(); ++i)
        if (const CRadioReceiver* receiver = network->GetReceiver(i); receiver != nullptr && receiver->m_bOnline)
            run->AddTelemetryReceiver(receiver->m_nReceiverId);
}

void CKalvixDoc::FinishArchivedRun(CVekfile* run)
{
    if (run == nullptr)
        return;
    StampOperatorAtTheEnd(run, m_options);
    if (!IsUniformitySurveyRunning())
        if (CRunCheck* check = GetRunCheckFor(run); check != nullptr && check->CheckFinishedRun(run) != 0)
            RaiseRealTimeAlarms(run, TakeRunCheckAlarms(*check));
    run->SetRealTime(0, true);
    run->SetSourceType(0);
    RecalculateVekfile(run, {.calculateResults = true});
}

void CKalvixDoc::PrepareArchiveLiveRun(CVekfile* run)
{
    if (run == nullptr)
        return;
    for (int i = run->GetOverlayCount() - 1; i >= 0; --i) {
        CVekfile* overlay = run->GetOverlay(i);
        if (overlay == nullptr)
            continue;
        // The loggers of its set recorded afresh with it; others go.
        if (!overlay->IsLoggerOfSet())
            run->RemoveOverlay(i);
    }
    AddDefaultAnalyses(run);
}

void CKalvixDoc::HandleDeviceChange()
{
    using namespace kalvix_doc_realtime;
    CCommsManager* manager = m_pCommsManager;
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (logger == nullptr)
        return;
    DebugTrace("CKalvixDoc::HandleDeviceChange() called\n");
    const bool wasPresent = m_bUsbReceiverPresent;
    m_bUsbReceiverPresent = IsUsbReceiverPresent() != 0;
    const bool receiverSession = IsReceiverSessionActive();
    if (wasPresent && !m_bUsbReceiverPresent) {
        // The receiver was pulled out during a receiver session: its
        // telemetry comes back when it is plugged in again.
        if (receiverSession)
            m_bUsbRecover = true;
        return;
    }
    if (!m_bUsbReceiverPresent) {
        // Without a receiver a USB logger that comes back may take up its
        // telemetry again, when the options ask for it.
        if (m_options == nullptr || m_options->GetAttemptToRecoverUSBCommsDuringTelemetry() == 0 ||
            !IsRealTimeModeActive())
            return;
        DebugTrace("CKalvixDoc::HandleDeviceChange() USB Recover flag set and currently in telemetry mode\n");
        if (IsOtherUsbDevicePresent() != 0) {
            DebugTrace("CKalvixDoc::HandleDeviceChange() Logger found\n");
            RestoreLiveTelemetry(kRestoreOnLogger);
        }
        return;
    }
    if (m_bUsbRecover) {
        m_bUsbRecover = false;
        if (IsRealTimeModeActive())
            RestoreLiveTelemetry(kRestoreOnReceiver);
        return;
    }
    if (wasPresent)
        return;
    // A receiver plugged in while the session listens and nothing has come
    // yet: the session moves to it.
    const CVekfile* run = GetLiveRun();
    if (logger->GetOperatingMode() != 1 || m_bStoppingRealTime || run == nullptr || m_frame == nullptr ||
        m_frame->GetWindow() == nullptr ||
        run->GetProcessFile() == nullptr ||
        (run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 0))
        return;
    StopRealTime(kLiveSuspendCode);
    Sleep(kResumeOnReceiverDelayMs);
    PostMessage(m_frame->GetWindow(), RegisterWindowMessage(std::string(kMsgResumeTelemetryOnUsb).c_str()));
}

void CKalvixDoc::RestoreLiveTelemetry(int deviceIndex)
{
    if (m_restoreLiveTelemetry)
        m_restoreLiveTelemetry(deviceIndex);
}

int CKalvixDoc::ResumeRealTimeModeOnUSBReceiver()
{
    using namespace kalvix_doc_realtime;
    CCommsManager* manager = m_pCommsManager;
    if (manager == nullptr || !m_bLiveSuspended || IsRealTimeModeActive() || m_liveEntries.empty() ||
        GetEntryRun(m_liveRunIndex) == nullptr)
        return 0;
    const bool busy = m_bBusy;
    m_bBusy = true;
    manager->CreateLogger();
    manager->ConfigurePort();
    if (ConfigureUsbReceiver(manager, 1) != 0)
        ResetLiveTools();
    m_bBusy = busy;
    CLogger* logger = manager->GetLogger();
    if (logger == nullptr) {
        // Nothing to listen with: the suspended session ends as a stopped
        // one, its runs kept.
        m_liveStopCode = kLiveUserStopCode;
        FinishLiveSession();
        return 0;
    }
    IAppServices* services = GetAppServices();
    const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
    logger->SetTelemetryOutput(m_options != nullptr ? m_options->GetOutputTelemetryPacketsToFile() : 0,
                               debug != nullptr ? static_cast<short>(debug->GetRTDebugMask()) : 0);
    ApplyInternalTemperatureChannels(logger);
    logger->SetRealTimeReceiverMode(1);
    logger->ClearCancel();
    m_bLiveSuspended = false;
    m_bMonitoringSession = true;
    m_bStoppingRealTime = false;
    m_liveStopCode = 0;
    ListenToKnownBluetoothLoggers(*manager, *logger, m_options);
    if (m_runLiveLoop)
        m_runLiveLoop(logger);
    FinishLiveSession();
    return 1;
}

int CKalvixDoc::ConfigureUsbReceiver(CCommsManager* manager, int resume)
{
    using namespace kalvix_doc_realtime;
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (logger == nullptr)
        return 0;
    const bool useReceiver =
        (m_options == nullptr || !m_options->GetIgnoreUSBReceiver()) && IsUsbReceiverPresent() != 0;
    manager->SetTransportType(useReceiver ? kMonitoringUsbTransport : kMonitoringSerialTransport);
    // A session on a receiver that was plugged in before any device change
    // was seen knows it is there: pulled out, it is waited for and taken up
    // again when it comes back.
    if (useReceiver)
        m_bUsbReceiverPresent = true;
    CRadioReceiverNetwork* network = GetLiveReceiverNetwork();
    if (!resume || !useReceiver || network == nullptr || !logger->OpenReceiver())
        return 0;
    // The network follows the receiver plugged in: its channel (and the
    // frequencies of a channel group that carries them) for the receivers
    // known, or the receivers it reports when none are known yet.
    int changed = 0;
    if (network->GetReceiverCount() > 0) {
        CRadioReceiver connected;
        if (LoggerGetReceiverConfiguration(logger, &connected, 1, 1, 0) != 0 &&
            network->SetFrequencyBand(connected.GetBand(), connected.GetBaseFrequency(),
                                      connected.GetFrequencyOffset()))
            changed = 1;
    } else {
        std::vector<CRadioReceiver> reported;
        if (LoggerGetRadioReceivers(logger, &reported, 0, 0) != 0) {
            network->MergeReported(reported);
            changed = 1;
        }
    }
    logger->Disconnect();
    return changed;
}

void CKalvixDoc::StartMonitoring()
{
    using namespace kalvix_doc_realtime;
    CCommsManager* manager = m_pCommsManager;
    // A suspended session resumes by itself.
    if (m_frame == nullptr || manager == nullptr || IsRealTimeModeActive() || m_bBusy || m_bLiveSuspended)
        return;
    CloseEditTools(TRUE, -1);
    UpdateAllViews(kHintPredictionLeft);
    // A uniformity survey left unfinished is offered first: resumed or
    // cancelled, nothing else is listened to.
    if (SKalvixDocSurvey& survey = GetSurvey(); survey.offerResume && survey.offerResume())
        return;
    IAppServices* services = GetAppServices();
    const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
    const int outputPackets = m_options != nullptr ? m_options->GetOutputTelemetryPacketsToFile() : 0;
    const short debugMask = debug != nullptr ? static_cast<short>(debug->GetRTDebugMask()) : 0;
    // What answers must be the receiver: a logger plugged in directly is
    // asked to be unplugged, once.
    bool loggerFound = false;
    int transport = kMonitoringSerialTransport;
    for (int pass = 0; pass < 2; ++pass) {
        m_bBusy = true;
        manager->CreateLogger();
        manager->ConfigurePort();
        CLogger* logger = manager->GetLogger();
        if (logger == nullptr)
            break;
        logger->SetTelemetryOutput(outputPackets, debugMask);
        transport = manager->ChooseTransport(0, 0);
        loggerFound = false;
        if (transport == kMonitoringBluetoothTransport) {
            // Several loggers: the session listens to every known one (as
            // it starts); one logger: the user names it.
            const bool several = SeveralBluetoothLoggers(m_options);
            if (!several && pass == 0 && !ChooseBluetoothDevice(manager)) {
                m_bBusy = false;
                return;
            }
            if (!several && WaitForBluetoothLogger(logger) < 0) {
                logger->Disconnect();
                m_bBusy = false;
                return;
            }
            break;
        }
        // A serial port that is not there answers nothing: the session
        // listens on it all the same.
        loggerFound = (transport != kMonitoringSerialTransport || manager->IsPortPresent()) &&
                      IsLoggerAnswering(logger);
        if (pass != 0 || !loggerFound)
            break;
        if (!AskToUnplugLogger()) {
            m_bBusy = false;
            return;
        }
    }
    m_bBusy = false;
    CLogger* logger = manager->GetLogger();
    if (loggerFound || logger == nullptr) {
        if (loggerFound)
            ShowMessageBox(kMonitoringLoggerStillThereString, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (transport == kMonitoringSerialTransport) {
        m_bBusy = true;
        ConfigureUsbReceiver(manager, 1);
        m_bBusy = false;
    }
    logger->SetRealTimeReceiverMode(1);
    // Live runs an earlier session left open may take the new readings.
    m_bRealTimeWithoutRun = false;
    if (const int live = CountLiveRuns(); live > 0)
        m_bRealTimeWithoutRun =
            ShowMessageBox(live == 1 ? kAppendToLiveRunString : kAppendToLiveRunsString, MB_YESNO | MB_ICONQUESTION) ==
            IDYES;
    // The runs it appends to count their use again at the end, as the runs
    // it makes do: the same run, now longer.
    std::vector<const CVekfile*> appended;
    if (m_bRealTimeWithoutRun)
        for (const int index : CollectLiveRuns())
            appended.push_back(GetEntryRun(index));
    const int entriesBefore = GetEntryCount();
    StartRealTimeAfterReset(nullptr, CString(), true);
    RecordSessionThermocoupleUsage(entriesBefore);
    for (int index = 0; index < std::min(entriesBefore, GetEntryCount()); ++index)
        if (CVekfile* run = GetEntryRun(index);
            run != nullptr && std::find(appended.begin(), appended.end(), run) != appended.end() &&
            !CountedWhenStopped(run))
            UpdateRunThermocoupleUsage(run);
    m_bRealTimeWithoutRun = false;
    m_bBusy = false;
}

bool CKalvixDoc::IsLoggerAnswering(CLogger* logger)
{
    CLoggerCapabilities* capabilities = logger->GetCapabilities();
    // The loggers with transducer interfaces answer on the receiver's port
    // without being a logger plugged in directly.
    const bool answered = logger->ReadAttributes(capabilities, CString()) != 0 &&
                          !HasTransducerInterfaces(capabilities->GetAttributes()->GetLoggerType());
    logger->Disconnect();
    return answered;
}

bool CKalvixDoc::AskToUnplugLogger()
{
    using namespace kalvix_doc_realtime;
    if (ShowMessageBox(kMonitoringFoundLoggerString, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return true;
    ShowMessageBox(kMonitoringNotStartedString, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

int CKalvixDoc::StartLiveSessionWhenUnplugged(CProcessFile* file, const CString& setUpName,
                                              const CString& calibrationFile, bool askForSetUp)
{
    using namespace kalvix_doc_realtime;
    std::unique_ptr<CProcessFile> process(file);
    CCommsManager* manager = m_pCommsManager;
    CLogger* programmed = manager != nullptr ? manager->GetLogger() : nullptr;
    if (m_frame == nullptr || programmed == nullptr)
        return 0;
    CloseEditTools(TRUE, -1);
    if (IsRealTimeModeActive())
        return 0;
    // The logger unplugged and the receiver found start the session too.
    m_bLiveSessionStarting = true;
    const std::unique_ptr<bool, void (*)(bool*)> starting(&m_bLiveSessionStarting, [](bool* flag) { *flag = false; });
    // The live run takes its probes from what the logger was programmed
    // with; the logger object is made afresh for the receiver.
    CResetParameters parameters;
    parameters.CopyFrom(*programmed->GetResetParameters());
    // The logger object is made afresh: what the programmed one spoke goes
    // with its settings.
    parameters.SetProtocolType(programmed->GetProtocolType());
    const auto freshLogger = [&] {
        manager->CreateLogger();
        manager->ConfigurePort();
        CLogger* logger = manager->GetLogger();
        if (logger != nullptr)
            logger->GetResetParameters()->CopyFrom(parameters);
        return logger;
    };
    // The logger must be off the port before its radio is listened to.
    for (int pass = 0; pass < 2; ++pass) {
        const bool busy = m_bBusy;
        m_bBusy = true;
        CLogger* logger = freshLogger();
        const bool answering = logger != nullptr && manager->IsPortPresent() && IsLoggerAnswering(logger);
        m_bBusy = busy;
        if (!answering)
            break;
        if (pass != 0) {
            ShowMessageBox(kMonitoringLoggerStillThereString, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        if (!AskToUnplugLogger())
            return 0;
    }
    const bool busy = m_bBusy;
    m_bBusy = true;
    CLogger* logger = freshLogger();
    ConfigureUsbReceiver(manager, 1);
    m_bBusy = busy;
    if (logger == nullptr)
        return 0;
    logger->SetRealTimeReceiverMode(1);
    m_bListeningForProgrammedLogger = true;
    const int started = StartRealTimeAfterReset(process.release(), setUpName, true, calibrationFile, askForSetUp);
    m_bListeningForProgrammedLogger = false;
    return started;
}

void CKalvixDoc::StartLiveSessionAfterReset(int multipleLoggers, CProcessFile* file, const CString& setUpName,
                                            const CString& calibrationFile)
{
    std::unique_ptr<CProcessFile> process(file);
    CCommsManager* manager = m_pCommsManager;
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (m_frame == nullptr || logger == nullptr)
        return;
    const int mode = logger->GetResetParameters()->GetSampleProfile()->GetSamplingMode();
    if (mode != 1 && mode != 2 && mode != 3)
        return;
    const int entriesBefore = GetEntryCount();
    if (mode == 1 || mode == 3) {
        // Several loggers programmed at once are heard together, as a
        // monitoring session; one is followed over its connection.
        if (multipleLoggers)
            logger->SetRealTimeReceiverMode(1);
        StartRealTimeAfterReset(process.release(), setUpName, multipleLoggers != 0, calibrationFile);
    } else {
        StartLiveSessionWhenUnplugged(process.release(), setUpName, calibrationFile);
    }
    RecordSessionThermocoupleUsage(entriesBefore);
}

bool CKalvixDoc::CountedWhenStopped(const CVekfile* run) const
{
    return std::find(m_liveRunsCounted.begin(), m_liveRunsCounted.end(), run) != m_liveRunsCounted.end();
}

std::vector<std::pair<unsigned short, int>> CKalvixDoc::TransmittersEndedAlone() const
{
    // Every transmitter no longer collected, with the code it ended with.
    return {m_ignored.begin(), m_ignored.end()};
}

void CKalvixDoc::RecordSessionThermocoupleUsage(int firstEntry)
{
    // The thermocouples of every run the session kept count their use; a
    // logger stopped alone counted its own when it stopped.
    for (int entry = std::max(firstEntry, 0); entry < GetEntryCount(); ++entry)
        if (CVekfile* run = GetEntryRun(entry); run != nullptr && !CountedWhenStopped(run))
            UpdateRunThermocoupleUsage(run);
}
