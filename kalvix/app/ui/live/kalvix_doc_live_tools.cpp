// The live session's tool windows from the document's side: showing and
// hiding the real-time tool and the live measurements window, resetting
// them when a session starts, hiding them when it ends, and building them
// again after a change of language with what they showed.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/options/global_options.h"

void CKalvixDoc::RegisterLiveToolCommands()
{
    OnCommand(ID_REAL_TIME_TOOL, [this] {
        if (!IsRealTimeModeActive())
            return;
        SLiveToolsRequest request;
        request.action = SLiveToolsRequest::kToggleRealTimeTool;
        request.radioTool = m_options == nullptr || m_options->GetUseNewTelemetrySystem() != 0;
        request.receiverUse = LiveLoggerReceiverUse();
        if (CCommandRunners::Run(request))
            m_realTimeToolShown = request.shown;
    });
    OnCommand(ID_LIVE_MEASUREMENTS_WINDOW, [this] {
        if (!IsRealTimeModeActive())
            return;
        SLiveToolsRequest request;
        request.action = SLiveToolsRequest::kToggleLiveMeasurements;
        if (CCommandRunners::Run(request))
            m_liveMeasurementsShown = request.shown;
    });
}

void CKalvixDoc::ResetLiveTools()
{
    m_liveToolTransmitters.clear();
    SLiveToolsRequest request;
    request.action = SLiveToolsRequest::kReset;
    request.radioTool = m_options == nullptr || m_options->GetUseNewTelemetrySystem() != 0;
    // The one-logger tool shows the logger as it was programmed from the
    // start: its probes, its interval and its own temperature limit; the
    // radio tool counts down that interval.
    if (CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr) {
        const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        const CResetParameters* parameters = logger->GetResetParameters();
        request.loggerType = attributes->GetLoggerType();
        request.maxInternalCelsius = attributes->GetMaximumWorkingTemperature()->GetCelsius();
        request.probeCount = parameters->GetProbeProfile()->GetProbeCount();
        if (const CProbeSampleIntervals* list = parameters->GetSampleProfile()->GetProbeSampleIntervals(0);
            list != nullptr && list->GetIntervalCount() > 0)
            request.intervalMs = list->GetInterval(0)->GetInterval().GetMilliseconds();
    }
    CCommandRunners::Run(request);
}

void CKalvixDoc::ShowRawTelemetryWindow(int show)
{
    if (!show) {
        if (m_pCommsManager != nullptr)
            m_pCommsManager->EnableRawTelemetry(0);
        SRawTelemetryWindowRequest request;
        request.show = false;
        CCommandRunners::Run(request);
        return;
    }
    if (m_pCommsManager == nullptr)
        return;
    // Once shown, every live session feeds it, also while it is hidden.
    m_bRawTelemetryLogging = true;
    FeedRawTelemetryWindow();
    SRawTelemetryWindowRequest request;
    request.show = true;
    CCommandRunners::Run(request);
}

void CKalvixDoc::FeedRawTelemetryWindow()
{
    if (m_pCommsManager == nullptr || !m_bRawTelemetryLogging)
        return;
    m_pCommsManager->SetRawTelemetryHandler([](const std::vector<unsigned char>& bytes, int start, int end) {
        SRawTelemetryWindowRequest frame;
        frame.bytes = &bytes;
        frame.start = start;
        frame.end = end;
        CCommandRunners::Run(frame);
    });
    m_pCommsManager->EnableRawTelemetry(1);
}

bool CKalvixDoc::RefreshRealTimeToolWindow()
{
    SLiveToolsRequest request;
    request.action = SLiveToolsRequest::kRefresh;
    request.radioTool = false;
    return CCommandRunners::Run(request).value_or(0) != 0;
}

void CKalvixDoc::HideLiveTools()
{
    SLiveToolsRequest request;
    request.action = SLiveToolsRequest::kHide;
    if (CCommandRunners::Run(request)) {
        m_realTimeToolShown = false;
        m_liveMeasurementsShown = false;
    }
    RestackAlertWindows();
}

void CKalvixDoc::RebuildLiveTools()
{
    SLiveToolsRequest shown;
    shown.action = SLiveToolsRequest::kTakeDown;
    shown.radioTool = m_options == nullptr || m_options->GetUseNewTelemetrySystem() != 0;
    if (!CCommandRunners::Run(shown))
        return;
    // The new windows come up hidden, showing the lines and the run they
    // showed before.
    SLiveToolsRequest rebuild = shown;
    rebuild.action = SLiveToolsRequest::kRebuild;
    rebuild.selectedRun = nullptr;
    if (shown.selectedTransmitter > 0)
        rebuild.selectedRun = FindTelemetryRun(static_cast<WORD>(shown.selectedTransmitter), nullptr, nullptr);
    CCommandRunners::Run(rebuild);
    m_realTimeToolShown = false;
    m_liveMeasurementsShown = shown.measurementsVisible;
    if (shown.radioTool && shown.radioToolVisible)
        OnCmdMsg(ID_REAL_TIME_TOOL, nullptr);
}
