// The document's smaller logger commands: the logger file-system viewer,
// the communications set-up with its logger search, the radio receiver
// network, the Brisko logger's USB demonstration mode, the calibration read
// from the logger, and taking stopped transmitters back into a live session.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace kalvix_doc_logger_commands {

// Replacing the run's logger correction by the logger's own calibration.
constexpr UINT kReplaceLoggerCorrectionQuestion = 1921;
// The logger's calibration was applied to the run.
constexpr UINT kLoggerCalibrationAppliedMessage = 1920;
// Why a transmitter is on the ignore list: the user stopped or discarded it.
constexpr int kStoppedByUser = 6;

// The live session's logger object when it speaks the two-way protocol.
CVek21Protocol* TwoWayProtocol(CCommsManager* manager)
{
    // A missing manager or logger, or a logger of another protocol type, gives null, which both
    // resume methods take as nothing to do.
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (logger == nullptr || logger->GetProtocolType() != kProtocolVek21)
        return nullptr;
    // The type number does not prove the object's class, so the cast is a checked one and can
    // still yield null.
    return dynamic_cast<CVek21Protocol*>(logger->GetProtocol());
}

// A logger heard again: its OPC items no longer say it stopped.
void PublishResumed(CKalvixDoc::SApplicationHooks& hooks, const CGlobalOptions* options, WORD transmitter)
{
    // Transmitter 0 stands for no known logger here. The hook is tested last because it may be
    // unset even with OPC switched on.
    if (transmitter == 0 || options == nullptr || !options->GetEnableOPC() || !hooks.publishOpcLoggerValue)
        return;
    const int16_t stopped = 0;
    hooks.publishOpcLoggerValue(transmitter, kOpcStopped, &stopped);
}

}  // namespace kalvix_doc_logger_commands

void CKalvixDoc::RunCommunicationsSetup(int mode)
{
    if (m_bBusy)
        return;
    CloseEditTools();
    SCommunicationsSetupRequest request;
    // A dump asked for from within the dialog goes out as an ordinary one, not as a service
    // request, so its reference stays the serial handed over here.
    request.diagnostics = [this](const CString& serial, int type) { SendLoggerDump(serial, type, false, nullptr); };
    request.mode = mode;
    // The dialog talks to the logger with handlers of its own.
    UnregisterCommsEventHandlers();
    CCommandRunners::Run(request);
    // The dialog's result is not looked at, so the document's handlers come back after OK and
    // Cancel alike. Without this step the document would no longer hear the logger's events.
    ReregisterCommsEventHandlers();
}

// A pair stored for the entry wins over the run's own logger number. With the pair (2, 5) and
// entry 2 current the answer is 5, even if the run says 7. An entry without a pair gives the run's
// number, and 0 comes back when there is no run.
WORD CKalvixDoc::CurrentEntryTransmitter() const
{
    for (const auto& entry : m_entryTransmitters)
        if (entry.first == m_nCurrent)
            return entry.second;
    const CVekfile* run = GetVekfile();
    return run != nullptr ? static_cast<WORD>(run->GetLoggerNumber()) : 0;
}

void CKalvixDoc::ResumeCurrentTransmitter()
{
    using namespace kalvix_doc_logger_commands;
    if (!m_bSeparateLoggerTabs || m_pCommsManager == nullptr || !IsRealTimeModeActive() || GetVekfile() == nullptr)
        return;
    const WORD transmitter = CurrentEntryTransmitter();
    if (!IsTransmitterIgnored(transmitter))
        return;
    // The protocol is looked up before anything is changed, so a logger that does not speak it
    // leaves the ignore list as it was.
    CVek21Protocol* protocol = TwoWayProtocol(m_pCommsManager);
    if (protocol == nullptr)
        return;
    // The transmitter leaves both the protocol's telemetry status and the document's ignore list,
    // whatever code it was listed with.
    protocol->RemoveTelemetryStatus(protocol->FindTelemetryStatus(transmitter));
    auto first = std::find_if(m_ignored.begin(), m_ignored.end(), [transmitter](const auto& e) { return e.first == transmitter; });
    if (first != m_ignored.end())
        m_ignored.erase(first);
    PublishResumed(m_appHooks, m_options, transmitter);
    UpdateToolbarCommands();
}

void CKalvixDoc::ResumeStoppedTransmitters()
{
    using namespace kalvix_doc_logger_commands;
    if (!m_bSeparateLoggerTabs || m_pCommsManager == nullptr || !IsRealTimeModeActive())
        return;
    CVek21Protocol* protocol = TwoWayProtocol(m_pCommsManager);
    if (protocol == nullptr)
        return;
    // The numbers are kept aside because the ignore list is cleared before the OPC items are
    // published. With (12, 6), (0, 6) and (14, 3) listed, only 12 is collected: 0 names no
    // transmitter and code 3 is not the user's stop.
    std::vector<WORD> resumed;
    for (const auto& entry : m_ignored)
        if (entry.first != 0 && entry.second == kStoppedByUser) {
            protocol->RemoveTelemetryStatus(protocol->FindTelemetryStatus(entry.first));
            resumed.push_back(entry.first);
        }
    ClearIgnoredTransmitters();
    for (const WORD transmitter : resumed)
        PublishResumed(m_appHooks, m_options, transmitter);
    UpdateToolbarCommands();
}

void CKalvixDoc::ReadLoggerCalibration()
{
    using namespace kalvix_doc_logger_commands;
    CVekfile* run = GetVekfile();
    if (run == nullptr || m_bBusy)
        return;
    // The question comes before the logger is read, so a No ends the command without any transfer.
    // A run that has no offsets yet has nothing to lose and is not asked about.
    if (run->GetLoggerMeasurementOffsets() != nullptr &&
        AfxMessageBox(kReplaceLoggerCorrectionQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::vector<CCalCertInfo*> certificates;
    // The request fills this list through the pointer, and the certificates then belong to this
    // method, which deletes them below whether or not they were used.
    SLoggerCertificatesRequest request{&certificates};
    m_bBusy = true;
    // No result from the runner counts as Cancel, and an OK that brought no certificates counts as
    // not read.
    const bool read = CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK && !certificates.empty();
    m_bBusy = false;
    if (read) {
        std::vector<CMeasurementCorrection*> corrections;
        CVekfile::BuildCorrectionsFromCalCertInfo(&certificates, corrections);
        std::vector<int> probeCounts;
        for (const CCalCertInfo* certificate : certificates)
            if (certificate != nullptr)
                probeCounts.push_back(certificate->GetNumberOfProbes());
        // Both lists must be of equal length for the combining step. With two corrections and one
        // certificate of 6 probes, the counts become 6 and 0.
        probeCounts.resize(corrections.size(), 0);
        run->CombineLoggerCorrections(&corrections, &probeCounts, GetTemperatureUnit() == 0 ? 1 : 0);
        // Whatever is still in the list is deleted here, so a correction that the run keeps must
        // have been taken out or set to null by the call above. Deleting null does nothing.
        for (CMeasurementCorrection* left : corrections)
            delete left;
    }
    for (CCalCertInfo* certificate : certificates)
        delete certificate;
    if (!read)
        return;
    UpdateEntryTitle(TRUE, m_nCurrent);
    // Qt stacks override cursors, so this one needs exactly one restore, done before the closing
    // message appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RecalculateVekfile(run, {.calculateResults = true});
    QGuiApplication::restoreOverrideCursor();
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
    AfxMessageBox(kLoggerCalibrationAppliedMessage, MB_ICONEXCLAMATION);
}

void CKalvixDoc::RegisterLoggerCommands()
{
    // The viewer opens also while the logger is busy.
    OnCommand(ID_VIEW_LOGGER_FILE_SYSTEM, [] {
        SLoggerFileSystemRequest request;
        CCommandRunners::Run(request);
    });
    OnCommand(ID_COMMUNICATIONS_SETUP, [this] { RunCommunicationsSetup(0); });
    OnCommand(ID_COMMUNICATIONS_SETUP_SEARCH, [this] { RunCommunicationsSetup(1); });
    OnCommand(ID_RADIO_RECEIVERS, [this] {
        if (m_bBusy)
            return;
        // The flag stays up while the request runs, so commands that test it, such as the
        // communications set-up, return at once.
        m_bBusy = true;
        SRadioReceiversRequest request;
        CCommandRunners::Run(request);
        m_bBusy = false;
    });
    OnCommand(ID_BRISKO_USB_MODE, [] {
        SBriskoDemoRequest request;
        CCommandRunners::Run(request);
    });
    OnCommand(ID_READ_LOGGER_CERTIFICATES, [this] { ReadLoggerCalibration(); });
    OnCommand(ID_RESUME_CURRENT_TRANSMITTER, [this] { ResumeCurrentTransmitter(); });
    OnCommand(ID_RESUME_STOPPED_TRANSMITTERS, [this] { ResumeStoppedTransmitters(); });
}
