// The document and the logger: the handlers through which a logger's
// events fill the run they concern (outside a live session the current
// run), and the download command that reads the logger's runs into new run
// files, sets each up, analyses and names it.
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/options/global_debug_options.h"

#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/comms/download_file.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/app/ui/document/kalvix_doc_live_loggers.h"
#include "kalvix/app/ui/download_plus_manager.h"
#include "kalvix/app/ui/download_multiple_runs_dialog.h"
#include "kalvix/app/ui/sampled_download_progress_dlg.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/ui/comms_wait_dlg.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_wizard.h"
#include "kalvix/comms/ui/reset/logger_run_events.h"
#include "kalvix/comms/ui/ready_to_reset_or_download_dlg.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kalvix_doc_download {
namespace {

constexpr UINT kDownloadTitleString = 273;   // "Download %d"
constexpr UINT kUntitledString = 149;
constexpr UINT kRetryLoggerReadMessage = 1779;   // the logger did not answer: try again?
constexpr int kBluetoothTransport = 1;
constexpr UINT kDownloadPlusUnavailableString = 2627;
constexpr UINT kProcessFileFilterString = 485;
constexpr UINT kProcessFileKindString = 368;
constexpr int kInsufficientReadingsError = 14;
constexpr int kNotTriggeredError = 15;
constexpr UINT kResultsExportNameString = 392;
constexpr UINT kResultsExportFilterString = 2562;
constexpr UINT kResultsExportExtensionString = 2563;
constexpr UINT kNoRunInSlotsString = 42600;
constexpr UINT kNoAnswerString = 196;
// The logger type whose changing state is read with its identity.
constexpr int kVolatileFirstType = 18;

// The document's handlers in registration order: the event bit of each.
constexpr int kHandlerMasks[CKalvixDoc::kCommsHandlerCount] = {
    kCommsEventDataRecord,        kCommsEventIntervalChange,   kCommsEventAttributesAndTrigger,
    kCommsEventProfiles,          kCommsEventStatistics,       kCommsEventInternalTemperature,
    kCommsEventLoggerStatus,      kCommsEventResetParameters,  kCommsEventWarningFlag,
    kCommsEventMessage,           kCommsEventFirstStatusWord,  kCommsEventSecondStatusWord,
    kCommsEventLoggerNumber,      kCommsEventReceiverRecord,   kCommsEventTelemetryRunStart,
};

CString LoadText(UINT id, const char* fallback)
{
    CString text;
    if (!text.LoadString(id) || text.IsEmpty())
        text = fallback;
    return text;
}

int CelsiusShown()
{
    IAppServices* services = GetAppServices();
    CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    return units == nullptr || units->GetTemperatureUnit() == 0 ? 1 : 0;
}

// The logger's attributes an attributes-and-trigger event carries.
const CLoggerAttributes* DetailsAttributes(const SCommsManagerEvent& event)
{
    return dynamic_cast<const CLoggerAttributes*>(static_cast<const CObject*>(event.second));
}

} // namespace
} // namespace kalvix_doc_download


// ---------------------------------------------------------------------------
// The logger's events

void CKalvixDoc::RegisterCommsEventHandlers(CCommsManager* manager)
{
    if (manager == nullptr)
        return;
    m_pCommsManager = manager;
    for (int i = 0; i < kCommsHandlerCount; ++i) {
        if (m_commsHandlerIds[i] != -1)
            continue;
        m_commsHandlerIds[i] = manager->RegisterEventHandler(
            kalvix_doc_download::kHandlerMasks[i], [this, i](const SCommsManagerEvent& event) { return OnCommsEvent(i, event); });
    }
}

void CKalvixDoc::UnregisterCommsEventHandlers()
{
    for (int& id : m_commsHandlerIds) {
        if (id != -1 && m_pCommsManager != nullptr)
            m_pCommsManager->RemoveEventHandler(id);
        id = -1;
    }
}

void CKalvixDoc::ReregisterCommsEventHandlers()
{
    RegisterCommsEventHandlers(m_pCommsManager);
}

void CKalvixDoc::TakeCommsEventHandlersAway()
{
    if (m_unregisterCommsEventHandlers)
        m_unregisterCommsEventHandlers();
}

void CKalvixDoc::GiveCommsEventHandlersBack()
{
    if (m_reregisterCommsEventHandlers)
        m_reregisterCommsEventHandlers();
}

void CKalvixDoc::InstallDownloadHooks()
{
    m_unregisterCommsEventHandlers = [this] { UnregisterCommsEventHandlers(); };
    m_reregisterCommsEventHandlers = [this] { ReregisterCommsEventHandlers(); };
    // Several known Bluetooth loggers are offered; one is taken as it is.
    m_bluetoothLoggerChoice = [this](CString& device, int& number) {
        return ChooseBluetoothLogger(m_frame != nullptr ? m_frame->GetWindow() : nullptr, device, number);
    };
    m_bluetoothWait = [this](CLogger* logger, CLoggerCapabilities* capabilities, const CString& address) {
        CCommsWaitDlg wait(m_frame != nullptr ? m_frame->GetWindow() : nullptr, logger);
        wait.SetDeviceAddress(address);
        wait.m_pCapabilities = capabilities;
        return wait.DoModal() == IDCANCEL ? -1 : wait.m_nResult;
    };
    m_loggerNotReadyPrompt = [](bool forReset, CCommsManager* manager) {
        CReadyToResetOrDownloadDlg prompt(nullptr, forReset ? 1 : 0, manager);
        return static_cast<int>(prompt.DoModal());
    };
    m_disconnectLogger = [this] {
        if (CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr)
            logger->Disconnect();
    };
    m_programConnectedLogger = [this](CCommsManager* manager, CLogger* logger) {
        return ProgramConnectedLogger(manager, logger);
    };
    m_makeRunFileName = [this](const CVekfile* run, const CString& baseName, bool& fellBack) {
        return MakeRunFileName(run, baseName, fellBack);
    };
    // A default set-up takes its oven start from the trigger of the logger
    // the program talks to.
    m_setUpHooks.connectedLogger = [this]() -> const CResetParameters* {
        CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr;
        return logger != nullptr ? logger->GetResetParameters() : nullptr;
    };
}

int CKalvixDoc::GetCommsHandlerId(int index) const
{
    return index >= 0 && index < kCommsHandlerCount ? m_commsHandlerIds[index] : -1;
}

CVekfile* CKalvixDoc::FindTelemetryRun(WORD transmitter, int* runIndex, int* recordIndex) const
{
    if (runIndex != nullptr)
        *runIndex = -1;
    if (recordIndex != nullptr)
        *recordIndex = 0;
    CVekfile* run = GetVekfile(transmitter, -1);
    if (run != nullptr && runIndex != nullptr)
        *runIndex = m_nCurrent;
    return run;
}

int CKalvixDoc::OnCommsEvent(int handler, const SCommsManagerEvent& event)
{
    // Outside a live session the events fill the current run; in a live
    // session the run of the transmitter heard now.
    const bool live = IsRealTimeModeActive();
    CVekfile* run = live ? LiveRunForTransmitter(m_wLiveTransmitter, false)
                         : FindTelemetryRun(m_wDownloadLogger, nullptr, nullptr);
    switch (kalvix_doc_download::kHandlerMasks[handler]) {
    case kCommsEventDataRecord: {
        if (event.count != 5)
            return -1;
        if (run == nullptr || event.first == nullptr)
            return -1;
        if (live)
            return OnTelemetryData(event);
        const int added = AddRunDataRecord(run, event, kalvix_doc_download::CelsiusShown());
        RefreshRunBeingRead(run, event.logger);
        return added;
    }
    case kCommsEventIntervalChange:
        // The run a reset programmed keeps the intervals it was programmed
        // with: only a logger listened to while running changes them.
        if (event.count == 4 && m_bRealTime && !m_bMonitoringSession)
            return 0;
        return ApplyRunIntervalChange(run, event);
    case kCommsEventAttributesAndTrigger: {
        const int result = live ? OnLiveLoggerDetailsKnown(event) : ApplyRunLoggerDetails(run, event);
        // A logger read outside a live session sets how often its run is
        // redrawn while it fills: a two-way logger's by how long it ran.
        if (!live && result == 0 && run != nullptr)
            if (const auto* attributes = kalvix_doc_download::DetailsAttributes(event)) {
                const bool twoWay = event.logger != nullptr && event.logger->GetProtocolType() == kProtocolVek21;
                m_nPacketsBetweenRefreshes = PacketsBetweenRefreshesForLogger(
                    twoWay, attributes->GetClockReading()->GetMilliseconds(), kalvix_doc_realtime::LiveRunInterval(*run));
            }
        // The logger named: what the program keeps of it (its calibration,
        // for food its offsets) goes with its run; a live run shows the
        // corrected readings at once.
        if (result == 0 && event.second != nullptr && ApplyLoggerOffsets(run) != 0 && live &&
            LiveEntryOf(run) == m_nCurrent)
            UpdateAllViews(kHintLiveRunChanged);
        return result;
    }
    case kCommsEventProfiles: return live ? OnSampleProfileKnown(event) : ApplyRunProfiles(run, event);
    case kCommsEventStatistics: return ApplyRunStatistics(run, event);
    case kCommsEventInternalTemperature: return ApplyRunInternalTemperature(run, event);
    case kCommsEventLoggerStatus:
        if (event.count != 5)
            return -1;
        return live ? OnLoggerStopped(event) : 1;
    case kCommsEventResetParameters: return ApplyRunResetParameters(run, event);
    case kCommsEventWarningFlag: return ApplyRunTemperatureLimit(run, event);
    case kCommsEventMessage: return ApplyRunLoggerText(run, event);
    case kCommsEventFirstStatusWord:
    case kCommsEventSecondStatusWord: return ApplyRunStatusWord(run, event);
    case kCommsEventLoggerNumber: return OnTransmitterChange(event);
    case kCommsEventReceiverRecord: return OnRadioReceiverInfo(event);
    case kCommsEventTelemetryRunStart: return OnProfileStarted(event);
    default: return -1;
    }
}

void CKalvixDoc::RefreshRunBeingRead(CVekfile* run, const CLogger* logger)
{
    // "RealTimeUpdate": the run a transfer fills is redrawn now and then,
    // as often as the logger that named itself asks.
    const bool twoWay = logger != nullptr && logger->GetProtocolType() == kProtocolVek21;
    const int period = PacketsBetweenFlushes(m_nPacketsBetweenRefreshes, twoWay, false, 0);
    if (run != m_pRunBeingRead) {
        m_pRunBeingRead = run;
        m_nRecordsSinceRefresh = 0;
    }
    if (m_nRecordsSinceRefresh <= period) {
        ++m_nRecordsSinceRefresh;
        return;
    }
    m_nRecordsSinceRefresh = 0;
    if (m_options != nullptr && m_options->GetRealTimeUpdate() != 0)
        ShowRunRead(run);
}

void CKalvixDoc::ShowRunRead(CVekfile* run)
{
    if (run == nullptr || run != GetVekfile() || run->IsRealTime())
        return;
    // Its tab was first shown while the run was empty, on the extents of
    // no readings: the graph takes those of the readings now in.
    run->UpdateFullZoom();
    UpdateAllViews(kHintRedraw);
}

// ---------------------------------------------------------------------------
// Downloading

bool CKalvixDoc::SetUpRunFile(CVekfile* run, CProcessFile* file, const CString& name, int reportLoadError,
                              int downloaded, int useLoggerTrigger)
{
    return run != nullptr && AssignProcessFile(file, run, false, name, reportLoadError != 0, downloaded != 0,
                                               useLoggerTrigger != 0);
}

CVekfile* CKalvixDoc::CreateDownloadVekfile(int multiRun)
{
    m_wDownloadLogger = 0;
    const int shown = m_nCurrent;
    CVekfile* run = AddVekfile(nullptr);
    if (run == nullptr)
        return nullptr;
    const int index = m_nCurrent;
    if (!SetUpRunFile(run, nullptr, CString(), 1, 0, 1) || !AddDefaultAnalyses(run)) {
        // The run never had a tab: the entry whose tab is selected stays
        // the current one.
        RemoveEntry(index);
        delete run;
        m_nCurrent = shown >= 0 && shown < GetEntryCount() ? shown : GetEntryCount() - 1;
        if (m_frame != nullptr && m_nCurrent >= 0)
            m_frame->SelectRunTab(m_nCurrent, FALSE);
        return nullptr;
    }
    CString title;
    if (multiRun) {
        title.Format(kalvix_doc_download::LoadText(kalvix_doc_download::kDownloadTitleString, "Download %d"), m_nNextDownloadNumber);
        ++m_nNextDownloadNumber;
    } else {
        title = kalvix_doc_download::LoadText(kalvix_doc_download::kUntitledString, "Untitled");
    }
    run->SetFilename(title);
    if (m_frame != nullptr)
        m_frame->AddRunTab(title, CString(), TRUE, TRUE, -1);
    SetCurrentEntry(index);
    // A downloaded run starts on the plain profile graph, whatever display
    // the run shown before was left in.
    UpdateAllViews(kHintDownloaded);
    return run;
}

void CKalvixDoc::CloseDownloadEntry(CVekfile* run)
{
    // The entry of the run the download made, found by the run: never the
    // current entry, which need not be it.
    const int index = EntryIndexOf(run);
    if (index < 0)
        return;
    UpdateEntryTitle(FALSE, index);
    CloseEntry(index, TRUE, FALSE);
}

void CKalvixDoc::FinishDownloadedRun(CVekfile* run, int autoName, int askSetUp, const CString& setUpName,
                                     int reportSetUpError, int keepName, SDownloadSetUp* downloadSetUp)
{
    if (run == nullptr)
        return;
    ApplyWaveSolderProbeDistance(run);
    if (downloadSetUp != nullptr && downloadSetUp->asked) {
        // A later run of the download: the set-up chosen for the first (the
        // default when none was), without asking again.
        CProcessFile* same = downloadSetUp->chosen ? new CProcessFile(*downloadSetUp->chosen) : nullptr;
        if (!AssignProcessFile(same, run, false, CString(), reportSetUpError != 0, false, true)) {
            delete same;
            return;
        }
    } else {
        if (!AssignProcessFile(nullptr, run, askSetUp != 0, setUpName, reportSetUpError != 0, false, true,
                               downloadSetUp != nullptr ? &downloadSetUp->chosen : nullptr))
            return;
        if (downloadSetUp != nullptr)
            downloadSetUp->asked = askSetUp != 0;
    }
    ApplyInternalTemperatureOption(run);
    SetUpProcessFileDefaults(run);
    ApplyInstallationLimits(run);
    PromptForCorrectionFactors(run, FALSE, FALSE, EntryIndexOf(run), nullptr);
    if (CRunCheck* check = GetRunCheckFor(run))
        check->CheckFinishedRun(run);
    if (!run->IsFurnaceSurveyRun())
        CheckLoggerCalibrationDates(run, false);
    run->FindTemperatureTriggerTime();
    // A product without probe labels takes those the run's probes carry.
    if (run->ProbeMapLacksLabels())
        run->CopyProbeLabels(false);
    ApplySpecialTestModeStart(run);
    AnalyseDownloadedRun(run, autoName, 1, keepName);
}

void CKalvixDoc::ApplyInstallationLimits(CVekfile* run)
{
    // A simplified variant gives the new run the levels, probe names and
    // limits it kept from the last run.
    if (m_options != nullptr && run != nullptr)
        m_options->ApplySimplifiedVariantSettings(run);
}

void CKalvixDoc::ApplySpecialTestModeStart(CVekfile* run) const
{
    constexpr int kClockStartedLoggerType = 10;
    if (m_specialTestMode == 0 || run == nullptr || m_pCommsManager == nullptr)
        return;
    CLogger* logger = m_pCommsManager->GetLogger();
    if (logger == nullptr || logger->GetCapabilities()->GetAttributes()->GetLoggerType() != kClockStartedLoggerType)
        return;
    const CResetParameters* reset = run->GetResetParameters();
    const CTriggerProfile* profile = reset != nullptr ? reset->GetTriggerProfile() : nullptr;
    const CTriggerDefinitions* definitions = profile != nullptr ? profile->GetTriggerDefinitions(0) : nullptr;
    const CTriggerQuantity* first =
        definitions != nullptr && definitions->GetCount() > 0 ? definitions->GetTriggerQuantity(0) : nullptr;
    if (first == nullptr)
        return;
    const COleDateTime when = first->GetTriggerTime();
    const COleDateTime start = run->GetStartDateTime();
    if (when.GetStatus() != COleDateTime::valid || start.GetStatus() != COleDateTime::valid)
        return;
    // The run's time from its start to the moment the logger was set to start.
    const double days = (when - start).GetTotalDays();
    run->SetOvenStartOffset(CMilliseconds(static_cast<long long>(std::llround(days * 86400000.0))), true);
}

void CKalvixDoc::ApplyWaveSolderProbeDistance(CVekfile* run) const
{
    if (run == nullptr || m_productFamily != kProductReflow || m_options == nullptr)
        return;
    IAppServices* services = GetAppServices();
    const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
    if (debug == nullptr)
        return;
    // The developer's distance between the wave-solder probes, the RQ7300's
    // for its pallet.
    const int distance = m_options->GetWaveSolderWizardDefaultPalletType() != 0
                             ? debug->GetWaveSolderProbeDistanceRQ7300()
                             : debug->GetWaveSolderProbeDistance();
    if (distance > 0)
        run->m_nSpeedProbeDistance = distance;
}

CString CKalvixDoc::MakeRunFileName(const CVekfile* run, const CString& baseName, bool& fellBack) const
{
    fellBack = false;
    if (run == nullptr || m_options == nullptr)
        return run != nullptr ? run->GetFilename() : CString();
    SDefaultRunFileNameInput input;
    const COleDateTime start = run->GetStartDateTime();
    input.startDateTime = start.GetStatus() == COleDateTime::valid ? static_cast<double>(start) : 0.0;
    input.runFileFolder = static_cast<const char*>(m_options->GetVekfileDir());
    input.automaticFileName = m_options->GetAutoGenerateFilename() != 0;
    input.useProcessFile = m_options->GetUseProcessFile() != 0;
    if (const CProcessFile* process = run->GetProcessFile())
        input.processFilePath = static_cast<const char*>(process->GetProcessName());
    input.defaultFilenameBasedOn = m_options->GetDefaultFilenameBasedOn();
    if (const CProduct* product = run->GetProduct())
        input.productName = static_cast<const char*>(product->GetProductName());
    input.createFolderForAutoName = m_options->GetCreateFolderForAutoGeneratedFilename() != 0;
    input.productFamily = m_productFamily;
    input.extension = ".vek";
    int fallback = 0;
    const CString name(MakeDefaultRunFileName(&input, static_cast<const char*>(baseName), &fallback).c_str());
    fellBack = fallback != 0;
    return name;
}

void CKalvixDoc::NameDownloadedRun(CVekfile* run, bool keepName)
{
    if (run == nullptr || m_options == nullptr || !m_makeRunFileName)
        return;
    bool fallback = false;
    CString name = m_makeRunFileName(run, CString(), fallback);
    // A multi-run download keeps "Download n" rather than the plain default.
    if (name.IsEmpty() || (keepName && fallback))
        return;
    // A run downloaded again (the same logger run, or another started in
    // the same minute) is not given the name of a run already open: it is
    // numbered on, "name (2)", "name (3)", ...
    const auto taken = [this, run](const CString& candidate) {
        for (int e = 0; e < GetEntryCount(); ++e) {
            const CVekfile* open = GetEntryRun(e);
            if (open != nullptr && open != run && open->GetFilename().CompareNoCase(candidate) == 0)
                return true;
        }
        return false;
    };
    if (taken(name)) {
        const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
        const int dot = name.ReverseFind('.');
        const CString stem = dot > slash ? name.Left(dot) : name;
        const CString extension = dot > slash ? name.Mid(dot) : CString();
        for (int n = 2;; ++n) {
            const CString numbered = stem + CString((" (" + std::to_string(n) + ")").c_str()) + extension;
            if (!taken(numbered)) {
                name = numbered;
                break;
            }
        }
    }
    run->SetFilename(name);
    // Only a name in a folder is a path to save to: the path of the run's
    // own entry, whichever is current.
    if (fallback || (name.Find('/') < 0 && name.Find('\\') < 0))
        return;
    SetEntryPath(run, name);
    AddToRecentFiles(name, name);
}

void CKalvixDoc::AnalyseDownloadedRun(CVekfile* run, int autoName, int applyDownloadOptions, int keepName)
{
    if (run == nullptr)
        return;
    if (!AddDefaultAnalyses(run))
        return;
    if (applyDownloadOptions)
        ApplyOpenOptions(run, FALSE);
    const bool analysisZoom = UseAnalysisZoom(run);
    RecalculateNewRun(run, analysisZoom);
    if (autoName)
        NameDownloadedRun(run, keepName != 0);
    // The run keeps its title until the user saves it; the run's own entry
    // is marked, whichever is current.
    if (const int entry = EntryIndexOf(run); entry >= 0)
        UpdateEntryTitle(TRUE, entry);
    const bool autoExport = m_options != nullptr && m_options->GetAutoExportResultsAfterDownload() != 0;
    UpdateAllViews(kHintRunRecalculated);
    if (analysisZoom && m_frame != nullptr)
        m_frame->SetAnalysisZoomMark();
    if (autoExport) {
        // The results that go to the file are the ones the view shows.
        ShowCatalogueCategoryPage(1);
        ExportResultsAfterDownload();
    }
}

void CKalvixDoc::ExportResultsAfterDownload()
{
    CVekfile* run = GetVekfile();
    if (run == nullptr || m_frame == nullptr || m_options == nullptr || !m_options->GetAutoExportResultsAfterDownload() ||
        FindCatalogueCategory(1) < 0)
        return;
    // Proposed: the run-file folder, the export's name and the time; a
    // cancelled choice still writes there.
    CString folder = m_options->GetVekfileDir();
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    const CString name = kalvix_doc_download::LoadText(kalvix_doc_download::kResultsExportNameString, "Results") +
                         COleDateTime::GetCurrentTime().Format(" %Y-%m-%d %H-%M");
    SDownloadResultsExportRequest request;
    request.run = run;
    request.path = folder + name;
    CString chosen = folder;
    SFilePromptRequest prompt;
    prompt.fileName = name;
    prompt.filterId = kalvix_doc_download::kResultsExportFilterString;
    prompt.defaultExtensionId = kalvix_doc_download::kResultsExportExtensionString;
    prompt.path = &chosen;
    prompt.open = 0;
    prompt.preview = 0;
    prompt.overwritePrompt = 1;
    prompt.parent = m_frame->GetWindow();
    prompt.options = m_options;
    // The export writes a text file: the name chosen with ".txt".
    constexpr const char* kWritten = ".txt";
    if (PromptFileName(prompt) && !chosen.IsEmpty()) {
        // The chosen name without its extension: the export adds its own.
        const int slash = std::max(chosen.ReverseFind('/'), chosen.ReverseFind('\\'));
        const int dot = chosen.ReverseFind('.');
        request.path = dot > slash ? chosen.Left(dot) : chosen;
        // A file of the name written that the dialog did not ask about (it
        // asked about the name chosen, of another extension) is replaced
        // only when the user says so.
        const CString written = request.path + kWritten;
        if (written != chosen && kalvix::afx::PathExists(written) && !kalvix::afx::IsFolderPath(written)) {
            CString question;
            question.Format("%s already exists.\nDo you want to replace it?", written.GetString());
            if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return;
        }
    } else {
        // A cancelled choice still writes under the proposed name, never over
        // a file that is there: the next free name " (2)", " (3)", ...
        const CString proposed = request.path;
        for (int n = 2; kalvix::afx::PathExists(request.path + kWritten); ++n)
            request.path.Format("%s (%d)", proposed.GetString(), n);
    }
    CCommandRunners::Run(request);
}

int CKalvixDoc::DownloadRuns(int count, unsigned mask, int combine, const std::vector<unsigned>& runs)
{
    CCommsManager* manager = m_pCommsManager;
    if (manager == nullptr || m_frame == nullptr)
        return 0;
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (mask >> (i % 32) & 1u)
            last = i;
    bool aborted = false;
    std::vector<CVekfile*> downloaded;
    std::vector<unsigned> runMap = runs;
    // The set-up is asked for once a download, with its first run.
    SDownloadSetUp setUp;
    for (int i = 0; i < count && !aborted; ++i) {
        if (!(mask >> (i % 32) & 1u))
            continue;
        CVekfile* run = CreateDownloadVekfile(1);
        if (run == nullptr)
            continue;
        const CString provisionalTitle = run->GetFilename();
        CDownloadLoggerProgressDlg dialog(m_frame->GetWindow(), manager);
        dialog.SetOutputVekfile(run);
        dialog.SetRunIndex(i);
        dialog.m_bMultiRun = 1;
        dialog.m_nRunCount = count;
        dialog.m_pRunMap = &runMap;
        dialog.SetAutoClose(i != last ? 1 : 0);
        if (combine && i > 0)
            dialog.m_bReadExtras = 0;
        if (dialog.DoModal() != IDOK) {
            const int error = dialog.GetLastError();
            // Its run file goes: the run is still the logger's alone.
            if (CLogger* logger = manager->GetLogger()) {
                const int loggerRun =
                    i < static_cast<int>(runMap.size()) ? static_cast<int>(runMap[static_cast<size_t>(i)]) : i;
                manager->GetDownloadedRuns().Forget(*logger->GetCapabilities()->GetAttributes(), loggerRun);
            }
            CloseDownloadEntry(run);
            // A run the logger cannot give, or whose readings could not be
            // timed, is dropped and the next one read.
            if (!combine && (error == kalvix_doc_download::kInsufficientReadingsError ||
                             error == kalvix_doc_download::kNotTriggeredError || error == kLayerRunTimesDisagree))
                continue;
            aborted = true;
            break;
        }
        if (combine) {
            AddDefaultAnalyses(run);
            RecalculateVekfile(run, {.renewZooms = true, .useProcessZoom = UseAnalysisZoom(run),
                                     .calculateResults = true});
            // Until the runs are merged each keeps its provisional title,
            // whatever the download named it.
            run->SetFilename(provisionalTitle);
            UpdateEntryTitle(FALSE, EntryIndexOf(run));
            UpdateAllViews(kHintRunRecalculated);
            downloaded.push_back(run);
        } else {
            const bool step = m_bTransferStep;
            m_bTransferStep = true;
            FinishDownloadedRun(run, 1, 1, CString(), 1, 1, &setUp);
            m_bTransferStep = step;
            CheckVekfileOven(run);
            UpdateRunThermocoupleUsage(run);
        }
        Sleep(500);
    }
    const int k = static_cast<int>(downloaded.size());
    if (combine && k >= 1) {
        CWaitCursorScope wait;
        m_nNextDownloadNumber -= k;
        int result = 0;
        std::unique_ptr<CVekfile> merged(CVekfile::CombineRuns(downloaded, kalvix_doc_download::CelsiusShown(), false, 0, 0, &result, false));
        CVekfile* first = downloaded.front();
        if (merged) {
            *first = *merged;
            merged.reset();
            AddDefaultAnalyses(first);
            // The other runs went into the first: their entries go.
            for (int closing = 1; closing < k; ++closing)
                CloseDownloadEntry(downloaded[static_cast<size_t>(closing)]);
            const int index = EntryIndexOf(first);
            if (index >= 0)
                SetCurrentEntry(index);
            UpdateAllViews(kHintDownloaded);
            CString title;
            title.Format(kalvix_doc_download::LoadText(kalvix_doc_download::kDownloadTitleString, "Download %d"), m_nNextDownloadNumber++);
            first->SetFilename(title);
            const bool step = m_bTransferStep;
            m_bTransferStep = true;
            FinishDownloadedRun(first, 0, 1, CString(), 1, 0);
            m_bTransferStep = step;
            CheckVekfileOven(first);
            UpdateRunThermocoupleUsage(first);
        }
    }
    return aborted ? 0 : 1;
}

bool CKalvixDoc::ChooseBluetoothDevice(CCommsManager* manager)
{
    CString device;
    int number = 0;
    if (!m_bluetoothLoggerChoice || m_bluetoothLoggerChoice(device, number) != IDOK)
        return false;
    manager->SetDeviceName(device);
    return true;
}

int CKalvixDoc::WaitForBluetoothLogger(CLogger* logger)
{
    if (!m_bluetoothWait)
        return -1;
    return m_bluetoothWait(logger, logger->GetCapabilities(), logger->GetDeviceName());
}

CLogger* CKalvixDoc::ReachLoggerForDownload(CCommsManager* manager, bool chooseBluetooth, bool forReset,
                                            bool askToRetry)
{
    bool firstPass = true;
    int failures = 0;
    for (;;) {
        manager->CreateLogger();
        manager->ConfigurePort();
        CLogger* logger = manager->GetLogger();
        if (logger == nullptr)
            return nullptr;
        const int transport = manager->ChooseTransport(0, 0);
        if (firstPass) {
            firstPass = false;
            if (chooseBluetooth && transport == kalvix_doc_download::kBluetoothTransport) {
                if (!ChooseBluetoothDevice(manager))
                    return nullptr;
            }
        }
        // Over Bluetooth the server must reach the logger first: the wait
        // dialog asks until it does (or the user gives up) and reads the
        // logger's capabilities.
        int read = 0;
        if (transport == kalvix_doc_download::kBluetoothTransport) {
            read = WaitForBluetoothLogger(logger);
            if (read < 0) {
                logger->Disconnect();
                return nullptr;
            }
        } else {
            read = logger->ReadAttributes(logger->GetCapabilities(), CString());
        }
        if (read) {
            // A type 18 tells its changing state with its identity, to the
            // download, the reset and the diagnostics alike.
            if (logger->GetCapabilities()->GetAttributes()->GetLoggerType() ==
                kalvix_doc_download::kVolatileFirstType)
                logger->GetVolatile(0, logger->GetVolatileState());
            // The download dialog connects afresh for the run (a CM logger
            // wakes up for each exchange); a reset goes on talking to it.
            if (!forReset)
                logger->Disconnect();
            return logger;
        }
        if (failures < 3 && IsLoggerAttached()) {
            ++failures;
            continue;
        }
        ++failures;
        logger->Disconnect();
        if (askToRetry) {
            if (AfxMessageBox(kalvix_doc_download::kRetryLoggerReadMessage, MB_YESNOCANCEL | MB_ICONWARNING) != IDYES)
                return nullptr;
        } else {
            const int answer = m_loggerNotReadyPrompt ? m_loggerNotReadyPrompt(forReset, manager) : IDCANCEL;
            if (answer == IDCANCEL)
                return nullptr;
            // Before a reset the user may go on with a simulated logger.
            if (forReset && answer == kReadyPromptSimulatedLogger) {
                m_bSimulatedResetRequested = true;
                return nullptr;
            }
        }
    }
}

bool CKalvixDoc::ListLoggerRuns(CCommsManager* manager, CLogger* logger, int* count, std::vector<unsigned>* runs,
                                bool* unanswered)
{
    if (unanswered != nullptr)
        *unanswered = false;
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    const int type = attributes->GetLoggerType();
    *count = attributes->GetRecordedRunCount();
    const bool multiRun =
        *count > 0 && attributes->GetSingleRunFlag() == 0 && IsLoggerType10Or19Or23To26(type);
    runs->clear();
    if (multiRun && HasRunDirectory(type)) {
        // The slots are asked over a connection of their own (the logger
        // was let go once its attributes were read).
        const bool connected = logger->IsConnected();
        if (!connected)
            logger->ReadAttributes(logger->GetCapabilities(), CString());
        *count = manager->GetStoredRuns(type, runs, unanswered);
        if (!connected)
            logger->Disconnect();
    } else {
        for (int i = 0; i < *count; ++i)
            runs->push_back(static_cast<unsigned>(i));
    }
    return multiRun;
}

void CKalvixDoc::DownloadLogger()
{
    CloseEditTools(TRUE, -1);
    if (m_frame == nullptr || m_bBusy)
        return;
    m_bBusy = true;
    CCommsManager* manager = m_pCommsManager;
    if (CLogger* logger = manager != nullptr ? ReachLoggerForDownload(manager, true) : nullptr) {
        const int type = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
        int count = 0;
        std::vector<unsigned> runs;
        const int reported = logger->GetCapabilities()->GetAttributes()->GetRecordedRunCount();
        bool unanswered = false;
        const bool multiRun = ListLoggerRuns(manager, logger, &count, &runs, &unanswered);
        if (multiRun && count == 0 && unanswered) {
            // The logger stopped answering while its run slots were asked:
            // that is what the user is told, not that its slots are empty.
            AfxMessageBox(kalvix_doc_download::LoadText(kalvix_doc_download::kNoAnswerString,
                                                        "The logger did not answer. Check the connection and that "
                                                        "the logger is switched on."),
                          MB_OK | MB_ICONEXCLAMATION);
        } else if (multiRun && count == 0) {
            // The logger counts runs but none of its run slots answered as
            // holding one: nothing can be downloaded, and the user is told
            // rather than left with no sign of the command at all.
            CString text;
            text.Format(kalvix_doc_download::LoadText(
                            kalvix_doc_download::kNoRunInSlotsString,
                            "The logger reports %d recorded run(s), but none of its run slots holds a run. Nothing was "
                            "downloaded. Check the logger's connection and download again."),
                        reported);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        } else if ((multiRun && (type == 10 || type == 24)) ||
                   (!multiRun && count >= 2 && logger->GetCapabilities()->GetAttributes()->GetSingleRunFlag() == 0)) {
            // A logger of another family that keeps each run as a run of its
            // own gives every one, each into a run file of its own, rather
            // than its first alone: none is left on it unseen.
            DownloadRuns(count, 0xFFFFFFFFu, 0, runs);
        } else if (multiRun) {
            unsigned mask = 0xFFFFFFFFu;
            int combine = 0;
            bool cancelled = false;
            if (count >= 2) {
                // The previews are read over a connection of their own;
                // the run downloads connect afresh afterwards.
                if (!logger->IsConnected())
                    logger->ReadAttributes(logger->GetCapabilities(), CString());
                CDownloadFileList files;
                CSampledDownloadProgressDlg sampled(m_frame->GetWindow(), count, &files, logger, &runs);
                sampled.m_setUpRun = [this](CVekfile* preview) { SetUpRunFile(preview, nullptr, CString(), 1, 0, 1); };
                sampled.m_settings.logPreTriggerData = m_options != nullptr ? m_options->GetLogPreTriggerData() : 0;
                sampled.m_settings.celsius = kalvix_doc_download::CelsiusShown();
                cancelled = sampled.DoModal() == IDCANCEL;
                logger->Disconnect();
                // Runs are chosen by their previews: with none to show, every
                // run is downloaded rather than an empty chooser offered.
                const bool previewed = std::any_of(files.begin(), files.end(), [](const CDownloadFile* entry) {
                    return entry != nullptr && entry->GetVekfile() != nullptr;
                });
                if (previewed) {
                    // The runs ticked are downloaded; none ticked, or the
                    // chooser cancelled, downloads nothing.
                    CDownloadMultipleRunsDialog choose(m_frame->GetWindow(), &files, type);
                    if (choose.DoModal() == IDOK) {
                        mask = choose.m_selectionMask;
                        combine = choose.m_nCheckResult;
                    } else {
                        cancelled = true;
                    }
                }
                ClearDownloadFileList(files);
            }
            if (!cancelled)
                DownloadRuns(count, mask, combine, runs);
        } else {
            CVekfile* run = CreateDownloadVekfile(0);
            if (run != nullptr) {
                CDownloadLoggerProgressDlg dialog(m_frame->GetWindow(), manager);
                dialog.SetOutputVekfile(run);
                if (dialog.DoModal() == IDOK) {
                    const bool step = m_bTransferStep;
                    m_bTransferStep = true;
                    FinishDownloadedRun(run, 1, 1, CString(), 1, 0);
                    m_bTransferStep = step;
                    CheckVekfileOven(run);
                    // The thermocouples of its corrections count the run.
                    UpdateRunThermocoupleUsage(run);
                } else {
                    CloseDownloadEntry(run);
                }
            }
        }
    }
    if (manager != nullptr)
        manager->DisconnectLogger();
    m_bRealTime = false;
    m_bMonitoringSession = false;
    m_bBusy = false;
}

int CKalvixDoc::DownloadPlusRun(const CString& setUpName, int* runIndex, int* runCount, std::vector<unsigned>* runs)
{
    CCommsManager* manager = m_pCommsManager;
    if (manager == nullptr || m_frame == nullptr || m_bBusy || runIndex == nullptr || runCount == nullptr ||
        runs == nullptr)
        return 0;
    m_bBusy = true;
    int result = 0;
    if (CLogger* logger = ReachLoggerForDownload(manager, false)) {
        const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        const bool multiRun = attributes->GetRecordedRunCount() > 0 && attributes->GetSingleRunFlag() == 0 &&
                              IsLoggerType10Or19Or23To26(attributes->GetLoggerType());
        if (multiRun && *runIndex == 0)
            ListLoggerRuns(manager, logger, runCount, runs);
        CVekfile* run = CreateDownloadVekfile(0);
        if (run != nullptr) {
            CDownloadLoggerProgressDlg dialog(m_frame->GetWindow(), manager);
            dialog.SetOutputVekfile(run);
            dialog.SetAutoClose(1);
            dialog.SetRunIndex(multiRun ? *runIndex : 0);
            dialog.m_bMultiRun = multiRun ? 1 : 0;
            dialog.m_nRunCount = multiRun ? *runCount : 1;
            dialog.m_pRunMap = runs;
            if (dialog.DoModal() == IDOK) {
                *runIndex = dialog.m_nNextRunIndex;
                const bool step = m_bTransferStep;
                m_bTransferStep = true;
                const CString untitled = kalvix_doc_download::LoadText(kalvix_doc_download::kUntitledString, "Untitled");
                run->SetFilename(untitled);
                FinishDownloadedRun(run, 0, 0, setUpName, 0, 0);
                m_bTransferStep = step;
                CheckVekfileOven(run);
                UpdateRunThermocoupleUsage(run);
                result = 1;
            } else {
                CloseDownloadEntry(run);
            }
        }
    }
    manager->DisconnectLogger();
    m_bRealTime = false;
    m_bBusy = false;
    return result;
}

void CKalvixDoc::OnDownloadPlusManager()
{
    CloseEditTools(TRUE, -1);
    if (m_bBusy || m_frame == nullptr)
        return;
    if (m_options == nullptr || m_debugOptions == nullptr) {
        AfxMessageBox(kalvix_doc_download::LoadText(kalvix_doc_download::kDownloadPlusUnavailableString, ""),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QWidget* window = m_frame->GetWindow();
    int runCount = 0;
    SDownloadPlusOperations operations;
    operations.chooseProcessFile = [this, window](CString* path) {
        *path = m_options->GetProcessDir();
        SFilePromptRequest request;
        request.filterId = kalvix_doc_download::kProcessFileFilterString;
        request.kindNameId = kalvix_doc_download::kProcessFileKindString;
        request.path = path;
        request.className = "CProcessFile";
        request.rootPath = "ProcessFile";
        request.folderKind = kFolderProcessFiles;
        request.parent = window;
        request.options = m_options;
        return PromptFileName(request) ? IDOK : IDCANCEL;
    };
    operations.download = [this, &runCount](const CString& processFile, int* position, int, std::vector<unsigned>* runMap) {
        return DownloadPlusRun(processFile, position, &runCount, runMap) == 1;
    };
    operations.currentRun = [this] { return GetVekfile(); };
    operations.nameRun = [this](CVekfile* run, const CString& path) { SetEntryPath(run, path); };
    operations.save = [this, window](CVekfile* run, bool prompting) {
        if (prompting) {
            CString path = run->GetFilename();
            if (!PromptSaveVekfileName(path, run->GetRunType(), window))
                return -1;
            run->SetFilename(path);
        }
        return SaveVekfileVerified(run, 0, prompting ? 1 : 0, 12, window, 1) ? 1 : 0;
    };
    operations.saved = [this](CVekfile* run) {
        SetEntryPath(run, run->GetFilename());
        AddToRecentFiles(run->GetFilename(), run->GetFilename());
        UpdateEntryTitle(FALSE, EntryIndexOf(run));
        UpdateAllViews(kHintRedraw);
    };
    operations.print = [] { PrintCurrentVekfileDirect(); };
    operations.markModified = [this](CVekfile* run) {
        if (const int entry = EntryIndexOf(run); entry >= 0)
            UpdateEntryTitle(TRUE, entry);
    };
    operations.tell = [](UINT id) {
        AfxMessageBox(kalvix_doc_download::LoadText(id, ""), MB_OK | MB_ICONEXCLAMATION);
    };
    CDownloadPlusManager downloadPlus(m_options, m_debugOptions, std::move(operations));
    downloadPlus.Run();
}
