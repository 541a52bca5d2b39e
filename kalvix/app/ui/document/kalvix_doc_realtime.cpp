// The document's live session over a direct connection: after a reset that
// programmed the logger to send while it records, the connection stays in
// place and every packet the logger sends goes into a live run of its own
// tab, into the telemetry auto-save file and onto the screen. The session
// runs inside the logger's transfer loop on the window's thread; "Stop
// Monitoring" ends it and the live run stays open.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/datetime.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/message_box.h"

#include <memory>

namespace kalvix_doc_realtime {

constexpr UINT kLiveRunTitleString = 41570;   // "Live Run %s"
constexpr UINT kLiveRunNotMadeString = 194;
// The auto-save file is written every this many packets, and the views
// refreshed; a slow logger (5 s or more a packet) at every packet.
constexpr int kLivePacketsBetweenFlushes = 5;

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

} // namespace kalvix_doc_realtime

CVekfile* CKalvixDoc::GetLiveRun() const
{
    if (!IsRealTimeModeActive() || m_liveRunIndex < 0)
        return nullptr;
    return GetEntryRun(m_liveRunIndex);
}

int CKalvixDoc::StartDirectLiveSession(CProcessFile* file, const CString& setUpName)
{
    using namespace kalvix_doc_realtime;
    std::unique_ptr<CProcessFile> process(file);
    CCommsManager* manager = m_pCommsManager;
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (m_frame == nullptr || logger == nullptr || IsRealTimeModeActive())
        return 0;
    CloseEditTools(TRUE, -1);
    ClearIgnoredTransmitters();
    // The live run: a tab of its own, the set-up and analyses of a
    // downloaded run, filled by the packets that follow.
    CVekfile* run = AddVekfile(nullptr);
    if (run == nullptr)
        return 0;
    const int index = m_nCurrent;
    if (!SetUpRunFile(run, process.release(), setUpName, 1, 0, 1) || !AddDefaultAnalyses(run)) {
        RemoveEntry(index);
        delete run;
        m_nCurrent = GetEntryCount() - 1;
        ShowMessageBox(kLiveRunNotMadeString, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const CString title = LiveRunTitle();
    run->SetFilename(title);
    run->SetRealTime(1, false);
    run->SetStartDateTime(COleDateTime::GetCurrentTime());
    // Its probes as the logger was programmed; the logger's own profiles
    // at the start of the transfer may replace them.
    CResetParameters* parameters = logger->GetResetParameters();
    run->BuildProbesFromLogger(parameters->GetProbeProfile(), parameters->GetSampleProfile(),
                               run->GetStartDateTime(), 0);
    m_frame->AddRunTab(title, CString(), TRUE, TRUE, -1);
    SetCurrentEntry(index);
    m_liveRunIndex = index;
    m_livePackets = 0;
    SetLiveEntries({index});
    m_bRealTime = true;
    m_bMonitoringSession = false;
    m_bStoppingRealTime = false;
    UpdateAllViews(kHintPredictionLeft);
    UpdateAllViews(kHintLiveDisplayMode5);
    ResetLiveTools();
    m_pTelemetryAutoSave.reset();
    if (m_options != nullptr && m_options->GetCreateAutosaveTelemetryFile()) {
        IAppServices* services = GetAppServices();
        if (const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr)
            m_pTelemetryAutoSave = std::make_unique<CTelemetryAutoSaveFile>(units, m_options,
                                                                            SAutoSaveDocumentSettings());
    }
    // The logger sends over the connection it was programmed on.
    logger->ClearCancel();
    logger->SetTelemetryMode(1);
    if (m_runLiveLoop)
        m_runLiveLoop(logger);
    else
        logger->Download(0, CString(), 1);
    FinishLiveSession();
    return 1;
}

int CKalvixDoc::OnTelemetryData(const SCommsManagerEvent& event)
{
    using namespace kalvix_doc_realtime;
    CVekfile* run = GetLiveRun();
    auto* packet = static_cast<CLoggerDataPacket*>(event.first);
    if (run == nullptr || packet == nullptr || m_bStoppingRealTime)
        return -1;
    // The end of a burst comes as a packet without readings.
    if (packet->m_Readings.GetReadingCount() == 0)
        return -1;
    const bool hadData = run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 0;
    if (!run->AppendLivePacket(&packet->m_Readings, CelsiusShownLive()))
        return 0;
    ++m_livePackets;
    if (m_pTelemetryAutoSave) {
        if (!hadData && event.logger != nullptr) {
            CLoggerAttributes attributes(*event.logger->GetCapabilities()->GetAttributes());
            m_pTelemetryAutoSave->AddLoggerInfo(attributes, run->GetStartDateTime(), 1);
            m_pTelemetryAutoSave->AddRealTimeSampleInterval(run, 0);
        }
        m_pTelemetryAutoSave->AddData(packet, 1, run);
        if (!hadData || m_livePackets % kLivePacketsBetweenFlushes == 0)
            m_pTelemetryAutoSave->Flush();
    }
    if (!hadData)
        UpdateEntryTitle(TRUE, m_liveRunIndex);
    if (m_liveRunIndex == m_nCurrent) {
        if (!hadData) {
            // The first readings: the waiting page gives way to the live graph.
            CHintFlag flag{kHintFlagSessionReset};
            UpdateAllViews(kHintDownloaded, &flag);
        } else {
            UpdateAllViews(kHintLiveDataFlushed);
        }
    }
    return 0;
}

void CKalvixDoc::StopRealTime(int /*code*/)
{
    if (!IsRealTimeModeActive() || m_bStoppingRealTime)
        return;
    m_bStoppingRealTime = true;
    CCommsManager* manager = m_pCommsManager;
    // The logger's transfer loop returns once the message in hand is done;
    // the session ends there.
    if (CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr)
        logger->StopTelemetry();
}

void CKalvixDoc::FinishLiveSession()
{
    CVekfile* run = GetEntryRun(m_liveRunIndex);
    const int index = m_liveRunIndex;
    m_liveRunIndex = -1;
    m_bRealTime = false;
    m_bMonitoringSession = false;
    m_bStoppingRealTime = false;
    SetLiveEntries({});
    HideLiveTools();
    if (m_pTelemetryAutoSave)
        m_pTelemetryAutoSave->Flush();
    m_pTelemetryAutoSave.reset();
    if (run == nullptr)
        return;
    run->SetRealTime(0, false);
    const bool received = run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 0;
    if (!received) {
        // Nothing came: the run goes without a question.
        UpdateEntryTitle(FALSE, index);
        CloseEntry(index, TRUE, FALSE);
        return;
    }
    RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true});
    UpdateEntryTitle(TRUE, index);
    // The finished run is shown as a recorded one, with its results.
    if (index == m_nCurrent)
        UpdateAllViews(kHintDownloaded);
    UpdateAllViews(kHintRunRecalculated);
}
