#include "kalvix/app/ui/live/live_tools_runner.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/comms/ui/live/real_time_tool_dlg.h"
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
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

CKalvixDoc* LiveToolDocument()
{
    if (LiveToolWindows().document)
        return LiveToolWindows().document();
    CKalvixApp* app = CKalvixApp::GetApp();
    return app != nullptr ? app->GetDocument() : nullptr;
}

CDialog* RealTimeTool(bool radio, bool make)
{
    SLiveToolWindows& windows = LiveToolWindows();
    if (radio) {
        if (!windows.radio && make) {
            windows.radio = std::make_unique<CRealTimeToolRax21Dlg>(LiveToolUnits(), nullptr, windows.mainWindow);
            windows.radio->setWindowFlag(Qt::Tool);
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
        if (request.radioTool)
            static_cast<CRealTimeToolRax21Dlg*>(RealTimeTool(true, true))->ResetLoggers();
        else
            static_cast<CRealTimeToolDlg*>(RealTimeTool(false, true))->Reset();
        if (CLiveMeasurementsDlg* live = LiveMeasurements(document, true))
            live->Reset();
        return 1;
    case SLiveToolsRequest::kHide:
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

} // namespace live_tools_runner

void RegisterLiveToolsRunner(QWidget* mainWindow, std::function<CKalvixDoc*()> document)
{
    live_tools_runner::LiveToolWindows().mainWindow = mainWindow;
    live_tools_runner::LiveToolWindows().document = std::move(document);
    CCommandRunners::Register<SLiveToolsRequest>(
        [](SLiveToolsRequest& request) { return live_tools_runner::RunLiveToolsRequest(request); });
}

void UnregisterLiveToolsRunner()
{
    CCommandRunners::Unregister<SLiveToolsRequest>();
    live_tools_runner::SLiveToolWindows& windows = live_tools_runner::LiveToolWindows();
    windows.cable.reset();
    windows.radio.reset();
    windows.mainWindow = nullptr;
    windows.document = nullptr;
}

CDialog* GetLiveRealTimeTool(bool radio)
{
    return live_tools_runner::RealTimeTool(radio, false);
}
