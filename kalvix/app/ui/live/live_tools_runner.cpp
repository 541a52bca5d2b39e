#include "kalvix/app/ui/live/live_tools_runner.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/ui/live/real_time_tool_dlg.h"
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"

#include <cstdint>
#include <memory>

namespace live_tools_runner {

// The real-time tools live as long as the main window's runners.
struct SLiveToolWindows
{
    QWidget* mainWindow = nullptr;
    std::function<CKalvixDoc*()> document;
    std::unique_ptr<CRealTimeToolDlg> cable;
    std::unique_ptr<CRealTimeToolRax21Dlg> radio;
    // The installation's radio receivers as the settings file keeps them:
    // read when first wanted, written back when the runners go.
    std::unique_ptr<CRadioReceiverNetwork> network;
};

SLiveToolWindows& LiveToolWindows()
{
    static SLiveToolWindows windows;
    return windows;
}

const CUnitsFormatter* LiveToolUnits()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

CIniFile* LiveToolSettingsFile()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    return options != nullptr ? options->GetIniFile() : nullptr;
}

CRadioReceiverNetwork* ReceiverNetwork()
{
    SLiveToolWindows& windows = LiveToolWindows();
    if (!windows.network) {
        windows.network = std::make_unique<CRadioReceiverNetwork>();
        windows.network->Load(LiveToolSettingsFile());
    }
    return windows.network.get();
}

CKalvixDoc* LiveToolDocument()
{
    if (LiveToolWindows().document)
        return LiveToolWindows().document();
    CKalvixApp* app = CKalvixApp::GetApp();
    return app != nullptr ? app->GetDocument() : nullptr;
}

// The radio tool's panel names its logger in six characters: a logger
// named in the program's wording ("Logger #1234") by its number, any other
// by its own name.
CString PanelLoggerName(const CString& name)
{
    constexpr UINT kLoggerNameWording = 134;
    std::string wording = LoadStringText(kLoggerNameWording);
    if (wording.find("%s") == std::string::npos)
        wording = "Logger #%s";
    const std::string before = wording.substr(0, wording.find("%s"));
    if (before.empty() || std::string(name.GetString()).rfind(before, 0) != 0)
        return name;
    const long number = OPCLoggerNumberFromText(name.GetString(), wording);
    return number > 0 ? CString(std::to_string(number).c_str()) : name;
}

// The developer option's bit that gives the receiver pictures their link
// diagnostics lines.
constexpr unsigned short kReceiverDiagnosticsBit = 0x20;

// The radio tool closed by its own buttons: the main toolbar's button of the
// tool is no longer checked.
void OnRadioToolClosed()
{
    if (auto* frame = dynamic_cast<CMainFrame*>(LiveToolWindows().mainWindow))
        frame->SetToolbarButtonCheck(ID_REAL_TIME_TOOL, 0);
}

// The radio tool's service gesture opens the raw telemetry window.
void OnRadioToolAsksForRawTelemetry()
{
    // The document feeds it from its logger's telemetry.
    if (CKalvixDoc* document = LiveToolDocument(); document != nullptr && document->GetCommsManager() != nullptr) {
        document->ShowRawTelemetryWindow(1);
        return;
    }
    SRawTelemetryWindowRequest request;
    request.show = true;
    CCommandRunners::Run(request);
}

CDialog* RealTimeTool(bool radio, bool make)
{
    SLiveToolWindows& windows = LiveToolWindows();
    if (radio) {
        if (!windows.radio && make) {
            windows.radio =
                std::make_unique<CRealTimeToolRax21Dlg>(LiveToolUnits(), ReceiverNetwork(), windows.mainWindow);
            windows.radio->setWindowFlag(Qt::Tool);
            IAppServices* services = GetAppServices();
            const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
            windows.radio->m_bDiagnostics =
                debug != nullptr && (debug->GetRTDebugMask() & kReceiverDiagnosticsBit) != 0 ? 1 : 0;
            windows.radio->m_onClosed = OnRadioToolClosed;
            windows.radio->m_showRawTelemetry = OnRadioToolAsksForRawTelemetry;
            windows.radio->EnsureInitialised();
        }
        return windows.radio.get();
    }
    if (!windows.cable && make) {
        windows.cable = std::make_unique<CRealTimeToolDlg>(LiveToolUnits(), windows.mainWindow);
        windows.cable->setWindowFlag(Qt::Tool);
        windows.cable->EnsureInitialised();
    }
    return windows.cable.get();
}

CLiveMeasurementsDlg* LiveMeasurements(CKalvixDoc* document, bool make)
{
    if (document == nullptr)
        return nullptr;
    CLiveMeasurementsDlg* live = document->GetLiveMeasurementsWindow();
    if (live == nullptr && make) {
        live = new CLiveMeasurementsDlg;
        IAppServices* services = GetAppServices();
        CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        live->SetUnitsFormatter(LiveToolUnits());
        if (options != nullptr) {
            live->SetProbeColours(options->GetProbeColors());
            live->SetOptions(options);
        }
        live->Create(nullptr);
        live->hide();
        document->SetLiveMeasurementsWindow(live);
    }
    return live;
}

// A session starts the one-logger tool afresh; a logger whose set-up is
// known is shown at once with its probes, interval and temperature limit.
void StartCableTool(CRealTimeToolDlg& tool, const SLiveToolsRequest& request)
{
    tool.Reset();
    if (request.probeCount <= 0)
        return;
    tool.ShowTypeLabels(request.loggerType == 2 || request.loggerType == 9);
    tool.SetSingleLogger(request.probeCount, request.intervalMs);
    tool.SetMaxInternalTemperature(request.maxInternalCelsius);
}

void HideLiveTool(QWidget* window)
{
    if (window != nullptr)
        window->hide();
}

int RunLiveToolsRequest(SLiveToolsRequest& request)
{
    SLiveToolWindows& windows = LiveToolWindows();
    CKalvixDoc* document = LiveToolDocument();
    switch (request.action) {
    case SLiveToolsRequest::kToggleRealTimeTool: {
        CDialog* tool = RealTimeTool(request.radioTool, true);
        if (auto* radio = dynamic_cast<CRealTimeToolRax21Dlg*>(tool);
            radio != nullptr && request.receiverUse >= 0 && radio->m_bNetworkMode != request.receiverUse) {
            radio->m_bNetworkMode = 0;
            radio->RecalcLayout();
        }
        tool->setVisible(!tool->isVisible());
        request.shown = tool->isVisible();
        return 1;
    }
    case SLiveToolsRequest::kToggleLiveMeasurements: {
        CLiveMeasurementsDlg* live = LiveMeasurements(document, true);
        if (live == nullptr)
            return 0;
        if (live->isVisible()) {
            live->SavePlacement();
            live->hide();
        } else {
            live->Rebuild(document->GetVekfile(), TRUE);
            live->show();
        }
        request.shown = live->isVisible();
        return 1;
    }
    case SLiveToolsRequest::kReset:
        if (request.radioTool) {
            auto* radio = static_cast<CRealTimeToolRax21Dlg*>(RealTimeTool(true, true));
            radio->ResetLoggers();
            // A logger just programmed counts down its interval on the line
            // it will take before it is first heard.
            if (request.intervalMs > 0)
                radio->SetLoggerInterval(request.intervalMs, radio->GetLoggerId(0));
        } else
            StartCableTool(*static_cast<CRealTimeToolDlg*>(RealTimeTool(false, true)), request);
        if (CLiveMeasurementsDlg* live = LiveMeasurements(document, true))
            live->Reset();
        return 1;
    case SLiveToolsRequest::kHide:
        // The session is over: the one-logger tool's graph stops and its
        // loggers go.
        if (windows.cable)
            windows.cable->EndRealTimeMode();
        HideLiveTool(windows.cable.get());
        HideLiveTool(windows.radio.get());
        if (CLiveMeasurementsDlg* live = LiveMeasurements(document, false)) {
            if (live->isVisible())
                live->SavePlacement();
            live->hide();
        }
        return 1;
    case SLiveToolsRequest::kTakeDown: {
        request.radioToolVisible = windows.radio && windows.radio->isVisible();
        request.radioLines.clear();
        if (windows.radio)
            for (int i = 0; i < windows.radio->GetLoggerCount(); ++i) {
                SRadioToolLine line;
                line.transmitter = windows.radio->GetLoggerId(i);
                line.loggerText = windows.radio->GetLoggerName(i);
                line.sampleInterval = static_cast<int>(windows.radio->GetLoggerInterval(i));
                request.radioLines.push_back(line);
            }
        CLiveMeasurementsDlg* live = LiveMeasurements(document, false);
        request.measurementsVisible = live != nullptr && live->isVisible();
        request.selectedTransmitter = live != nullptr ? live->m_nSelectedTransmitter : 0;
        windows.cable.reset();
        windows.radio.reset();
        if (live != nullptr)
            document->SetLiveMeasurementsWindow(nullptr);
        return 1;
    }
    case SLiveToolsRequest::kRefresh:
        if (windows.cable == nullptr)
            return 0;
        windows.cable->RequestLoggerListRebuild();
        return 1;
    case SLiveToolsRequest::kRebuild: {
        // Made again in the new language, hidden, with what they showed.
        if (request.radioTool) {
            auto* radio = static_cast<CRealTimeToolRax21Dlg*>(RealTimeTool(true, true));
            for (const SRadioToolLine& line : request.radioLines) {
                const auto id = static_cast<std::uint16_t>(line.transmitter);
                radio->AddLogger(id);
                radio->SetLoggerName(line.loggerText, id);
                radio->SetLoggerInterval(line.sampleInterval, id);
            }
        } else {
            RealTimeTool(false, true);
        }
        if (CLiveMeasurementsDlg* live = LiveMeasurements(document, true)) {
            live->m_nSelectedTransmitter = request.selectedTransmitter;
            live->Rebuild(request.selectedRun, TRUE);
            if (request.measurementsVisible)
                live->show();
        }
        return 1;
    }
    }
    return 0;
}

// The one-logger tool keeps a line per logger of the run shown: a run of
// a tab that it has no line for yet (a radio logger, named by its
// transmitter) gets the lines of its set. A logger joining a set while it
// is live has none and is passed over.
void EnsureCableToolLine(CRealTimeToolDlg& tool, const CVekfile* run)
{
    if (run == nullptr || tool.HasProbeCount(run) || tool.HasSampleInterval(run))
        return;
    if (run->IsOverlay() && tool.GetLoggerCount() > 0)
        return;
    tool.RebuildLoggerList(run);
}

// A receiver that relayed a frame: online with the frame's signal and
// frequency error, in the network (a new one joins it) and on the radio
// tool's pictures.
int ReceiverHeard(const SLiveToolsUpdate& update)
{
    CRadioReceiverNetwork* network = ReceiverNetwork();
    if (network == nullptr)
        return -1;
    const auto id = static_cast<std::int16_t>(update.receiverId);
    int index = -1;
    for (int i = 0; i < network->GetReceiverCount() && index < 0; ++i)
        if (const CRadioReceiver* receiver = network->GetReceiver(i); receiver != nullptr && receiver->m_nReceiverId == id)
            index = i;
    const bool joined = index < 0;
    if (joined) {
        network->AddReceiver(new CRadioReceiver(id, 0));
        index = network->GetReceiverCount() - 1;
    }
    CRadioReceiver* receiver = network->GetReceiver(index);
    receiver->m_byRssi = static_cast<unsigned char>(update.signal);
    receiver->m_byAfc = static_cast<unsigned char>(update.afc);
    receiver->m_bOnline = 1;
    if (auto* radio = static_cast<CRealTimeToolRax21Dlg*>(RealTimeTool(true, false))) {
        // A new receiver gets a picture of its own after the others.
        if (joined)
            radio->AddReceiverMimic(*receiver);
        radio->UpdateReceiver(receiver, index, true);
    }
    return 1;
}

int RunLiveToolsUpdate(SLiveToolsUpdate& update)
{
    if (update.kind == SLiveToolsUpdate::kReceiver)
        return ReceiverHeard(update);
    if (update.radioTool) {
        auto* radio = static_cast<CRealTimeToolRax21Dlg*>(RealTimeTool(true, false));
        if (radio == nullptr)
            return 0;
        const auto id = static_cast<std::uint16_t>(update.transmitter);
        switch (update.kind) {
        case SLiveToolsUpdate::kStatus:
            if (update.receiverUse >= 0 && radio->m_bNetworkMode != update.receiverUse) {
                radio->m_bNetworkMode = update.receiverUse;
                radio->m_bNetworkExpanded = 1;
                radio->RecalcLayout();
            }
            radio->UpdateLoggerStatus(update.status, true);
            return 1;
        case SLiveToolsUpdate::kReadings:
            return 0;
        case SLiveToolsUpdate::kTransmitter:
            // The session's first logger takes the tool's first line, which
            // a session starts with; the others get a line each, eight in
            // all.
            if (radio->GetLoggerCount() == 1 && radio->GetLoggerId(0) == 0)
                radio->SetLoggerId(0, id);
            if (radio->AddLogger(id) < 0)
                return 0;
            if (update.receiverUse == 0)
                radio->m_bNetworkMode = 0;
            if (!update.text.IsEmpty())
                radio->SetLoggerName(PanelLoggerName(update.text), id);
            if (update.intervalMs > 0)
                radio->SetLoggerInterval(update.intervalMs, id);
            radio->RecalcLayout();
            return 1;
        case SLiveToolsUpdate::kLoggerName:
            radio->SetLoggerName(PanelLoggerName(update.text), id);
            return 1;
        case SLiveToolsUpdate::kSampleInterval:
            radio->SetLoggerInterval(update.intervalMs, id);
            return 1;
        case SLiveToolsUpdate::kSilence:
            radio->SetLoggerSilent(id, update.silent, update.text);
            return 1;
        case SLiveToolsUpdate::kReceiver:
        case SLiveToolsUpdate::kProfileStarted: return 0;
        }
        return 0;
    }
    auto* cable = static_cast<CRealTimeToolDlg*>(RealTimeTool(false, false));
    if (cable == nullptr)
        return 0;
    switch (update.kind) {
    case SLiveToolsUpdate::kStatus:
        EnsureCableToolLine(*cable, update.run);
        return cable->UpdateTelemetryStatus(update.run, update.status);
    case SLiveToolsUpdate::kReadings:
        EnsureCableToolLine(*cable, update.run);
        if (!cable->HasProbeCount(update.run) && update.packet != nullptr)
            cable->SetProbeCount(update.run, update.packet->m_Readings.GetReadingCount());
        {
            const int shown = cable->AddReadings(update.run, update.packet);
            // The marks tell whether the run's readings are corrected.
            const int corrected =
                CVekfile::HasCorrection(update.run, 0, false) || CVekfile::HasCorrection(update.run, 1, false) ? 1 : 0;
            if (update.run != nullptr && corrected != cable->GetCorrectionFlag(update.run))
                cable->SetCorrectionFlag(update.run, corrected);
            return shown;
        }
    case SLiveToolsUpdate::kTransmitter:
        if (update.run != nullptr)
            cable->RebuildLoggerList(update.run);
        return 1;
    case SLiveToolsUpdate::kLoggerName:
        // A logger's details name it: the combo box lists the loggers of the
        // run shown anew at the next paint.
        cable->RequestLoggerListRebuild();
        return 1;
    case SLiveToolsUpdate::kSampleInterval:
        EnsureCableToolLine(*cable, update.run);
        // The interval the tool has stays until a new profile brings its
        // own.
        if (!cable->HasSampleInterval(update.run)) {
            cable->SetSampleInterval(update.run, update.intervalMs, true);
        } else if (cable->IsIntervalPending(update.run)) {
            cable->SetSampleInterval(update.run, update.intervalMs, false);
            cable->SetIntervalPending(update.run, false);
        }
        return 1;
    case SLiveToolsUpdate::kProfileStarted:
        cable->SetIntervalPending(update.run, true);
        return 1;
    case SLiveToolsUpdate::kSilence:
        EnsureCableToolLine(*cable, update.run);
        cable->SetLoggerSilent(update.run, update.silent, update.text);
        return 1;
    case SLiveToolsUpdate::kReceiver: return 0;
    }
    return 0;
}

} // namespace live_tools_runner

void RegisterLiveToolsRunner(QWidget* mainWindow, std::function<CKalvixDoc*()> document)
{
    live_tools_runner::LiveToolWindows().mainWindow = mainWindow;
    live_tools_runner::LiveToolWindows().document = std::move(document);
    CCommandRunners::Register<SLiveToolsRequest>(
        [](SLiveToolsRequest& request) { return live_tools_runner::RunLiveToolsRequest(request); });
    CCommandRunners::Register<SLiveToolsUpdate>(
        [](SLiveToolsUpdate& update) { return live_tools_runner::RunLiveToolsUpdate(update); });
}

void UnregisterLiveToolsRunner()
{
    CCommandRunners::Unregister<SLiveToolsRequest>();
    CCommandRunners::Unregister<SLiveToolsUpdate>();
    live_tools_runner::SLiveToolWindows& windows = live_tools_runner::LiveToolWindows();
    windows.cable.reset();
    windows.radio.reset();
    if (windows.network)
        windows.network->Save(live_tools_runner::LiveToolSettingsFile());
    windows.network.reset();
    windows.mainWindow = nullptr;
    windows.document = nullptr;
}

CRadioReceiverNetwork* GetLiveReceiverNetwork()
{
    return live_tools_runner::ReceiverNetwork();
}

CDialog* GetLiveRealTimeTool(bool radio)
{
    return live_tools_runner::RealTimeTool(radio, false);
}

bool IsLiveRealTimeToolHidden()
{
    live_tools_runner::SLiveToolWindows& windows = live_tools_runner::LiveToolWindows();
    const bool cableHidden = !windows.cable || windows.cable->isHidden();
    const bool radioHidden = !windows.radio || windows.radio->isHidden();
    return (windows.cable || windows.radio) && cableHidden && radioHidden;
}
