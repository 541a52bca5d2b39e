/*
 * Drives one logger through its communications layer: connects, reads settings and status,
 * downloads runs, resets, and reports what happens as events to the hooks a user has set. The
 * object keeps the last capabilities and reset parameters read, and later calls work from these
 * copies. Two mode numbers, one for the connection and one for the operation, steer which steps a
 * download takes. A shared cancel flag is tested between steps and on each round of the download
 * loop; most operations answer it by disconnecting and returning 0.
 */
#include "kalvix/comms/layer/logger.h"

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <string>

// The layer is owned here and gets a pointer back to this logger, so it must never outlive it.
CLogger::CLogger(int owner) : m_owner(owner), m_pLayer(std::make_unique<CCommsLayer>(this)) {}

CLogger::~CLogger()
{
    // The layer (protocol and transport) goes before the hooks it may raise.
    m_pLayer.reset();
}

// ---- hooks

int CLogger::HasEventHandler(ELoggerEvent event) const
{
    // Flattens the tuple of hooks into an array of "is set" flags. The event number is the index,
    // so the tuple's order has to match ELoggerEvent.
    const std::array<bool, kLoggerEventCount> set =
        std::apply([](const auto&... hook) { return std::array<bool, kLoggerEventCount>{static_cast<bool>(hook)...}; },
                   m_hooks);
    // The range tests come first and short-circuit, so an event number outside the enumeration
    // gives 0 instead of reading past the array.
    return event >= 0 && event < kLoggerEventCount && set[static_cast<size_t>(event)] ? 1 : 0;
}

// The Report methods from here to ReportRawData wrap their arguments in an event with this logger
// as the sender. Objects are passed on as pointers, not copied here.
void CLogger::ReportDataPacket(CLoggerDataPacket* packet, int firstFlag)
{
    Raise(SLoggerDataPacketEvent{this, packet, firstFlag});
}
void CLogger::ReportDataError(CDataError* error) { Raise(SLoggerDataErrorEvent{this, error}); }
void CLogger::ReportCommsError(long code) { Raise(SLoggerCommsErrorEvent{this, code}); }
void CLogger::ReportLoggerAlarm(int code) { Raise(SLoggerAlarmEvent{this, code}); }
void CLogger::ReportChannelChange(CObject* information) { Raise(SLoggerChannelChangeEvent{this, information}); }
void CLogger::ReportProfiles(CObject* sampleProfile, CObject* probeProfile)
{
    Raise(SLoggerProfilesEvent{this, sampleProfile, probeProfile});
}
void CLogger::ReportAttributesAndTrigger(CObject* attributes, CObject* trigger)
{
    Raise(SLoggerAttributesAndTriggerEvent{this, attributes, trigger});
}
void CLogger::ReportLoggerStatistics(CObject* statistics) { Raise(SLoggerStatisticsEvent{this, statistics}); }
void CLogger::ReportTelemetryStatus(CTelemetryStatus* status) { Raise(SLoggerTelemetryStatusEvent{this, status}); }
void CLogger::ReportStatusCode(int code, CObject* object) { Raise(SLoggerStatusCodeEvent{this, code, object}); }
void CLogger::ReportStatusLevel() { Raise(SLoggerStatusLevelEvent{this}); }
void CLogger::ReportTemperatures(const CDegreesC* temperature, CObject* object)
{
    Raise(SLoggerTemperaturesEvent{this, temperature, object});
}
void CLogger::ReportLoggerMessage(const char* text) { Raise(SLoggerMessageEvent{this, text}); }
void CLogger::ReportLoggerStatusFlags(std::uint16_t flags) { Raise(SLoggerStatusFlagsEvent{this, flags}); }
void CLogger::ReportLoggerLastError(std::uint16_t code) { Raise(SLoggerLastErrorEvent{this, code}); }
void CLogger::ReportTelemetryPacket(CObject* packet) { Raise(SLoggerTelemetryPacketEvent{this, packet}); }
void CLogger::ReportNewTransmitter(std::uint16_t transmitter) { Raise(SLoggerNewTransmitterEvent{this, transmitter}); }
void CLogger::ReportTelemetryRecord(int a, int b, int c, int d)
{
    Raise(SLoggerTelemetryRecordEvent{this, {a, b, c, d}});
}

// The event carries the addresses of the caller's buffer pointer and length, so a hook can replace
// both. The result is 1 whatever the hook did.
int CLogger::ReportRawData(char** data, int* length)
{
    Raise(SLoggerRawDataEvent{this, data, length});
    return 1;
}

// ---- connection and modes

int CLogger::Disconnect()
{
    m_pLayer->Disconnect();
    return 1;
}

int CLogger::IsLoggerPresent()
{
    // Not a passive question: it tries to connect with the current modes and leaves the connection
    // open when that works. IsConnected only asks for the present state.
    return m_pLayer->Connect(m_connectMode, m_bReceiver, nullptr) ? 1 : 0;
}

int CLogger::IsConnected() const
{
    return m_pLayer->IsConnected();
}

// The operations below call this straight after Connect and before they talk to the logger; a new
// operation should keep that order so that it runs with the stored timeout.
void CLogger::ApplyPacketTimeout()
{
    m_pLayer->SetPacketTimeout(m_packetTimeout);
}

// Returns 0 so that a cancelled operation can close the link and report failure in one statement.
// The cancel flag itself stays set.
int CLogger::DisconnectCancelled()
{
    Disconnect();
    return 0;
}

void CLogger::CopyTelemetryOutputToLayer()
{
    m_pLayer->SetTelemetryOutput(m_telemetryOutputFlag, m_telemetryOutputMask);
}

int CLogger::OpenReceiver()
{
    // The flag outlasts this call, so later downloads and live reads on this object connect as a
    // receiver too.
    m_bReceiver = 1;
    m_pLayer->Connect(m_connectMode, m_bReceiver, nullptr);
    ApplyPacketTimeout();
    if (m_bCancel)
        return DisconnectCancelled();
    // The answer to the ping decides the result; that of Connect is not looked at.
    return m_pLayer->PingLogger();
}

void CLogger::SetTransportType(int type)
{
    m_transportType = type;
    m_pLayer->SetTransportType(type);
}

void CLogger::SetDeviceName(const CString& name)
{
    // Kept here as well because Download falls back to this name when it is called with an empty
    // one.
    m_deviceName = name;
    m_pLayer->SetDeviceName(name);
}

void CLogger::SetPortList(const std::vector<CString>& ports)
{
    m_portList = ports;
    m_pLayer->SetPortList(ports);
}

void CLogger::SetProgrammedLoggerList(const std::vector<CString>& names)
{
    m_programmedLoggers = names;
    // The layer takes standard strings, so the names are converted into a temporary list while the
    // original list is kept here.
    std::vector<std::string> layerNames;
    layerNames.reserve(names.size());
    for (const CString& name : names)
        layerNames.push_back(name.str());
    m_pLayer->SetBluetoothDeviceNames(layerNames);
}

void CLogger::SetPortSettings(int port, int baud, int autobauding, int binary, int stopBits, int byteSize,
                              int flowControl)
{
    m_pLayer->SetPortSettings(port, baud, autobauding, binary, stopBits, byteSize, flowControl);
}

void CLogger::SetLookForVek21First(int flag) { m_pLayer->SetLookForVek21First(flag); }
void CLogger::SetSupervisorOption(int flag) { m_pLayer->SetSupervisorOption(flag); }

int CLogger::SetOfflineLoggerType(int enable, int loggerType)
{
    // Only switching the mode on clears an earlier cancel; switching it off leaves the flag as it
    // was.
    if (enable)
        m_bCancel = 0;
    m_pLayer->SetOfflineLoggerType(enable, loggerType);
    m_operatingMode = enable ? 4 : 0;
    return 1;
}

int CLogger::SetTelemetryMode(int enable)
{
    // The operating mode is one number shared by three setters, so the last one called wins:
    // switching telemetry off also ends an offline mode of 4, since both go back to 0. The result
    // is the mode, 3 or 0, not a success flag.
    m_operatingMode = enable ? 3 : 0;
    return m_operatingMode;
}

void CLogger::SetRealTimeReceiverMode(int enable)
{
    // Both modes change together here. The connect mode of 2 also keeps Download from announcing
    // profiles before its loop and from counting failed reads.
    m_operatingMode = enable ? 1 : 0;
    m_connectMode = enable ? 2 : 0;
}

void CLogger::SetTelemetryTemperature(const CDegreesC& temperature)
{
    m_pLayer->SetTelemetryTemperature(&temperature);
}

CProtocol* CLogger::GetProtocol() const
{
    return m_pLayer->GetProtocol();
}

CString CLogger::GetPortAccessAdvice() const
{
    const CProtocolSupervisor* supervisor = m_pLayer->GetSupervisor();
    return supervisor != nullptr ? CString(supervisor->GetPortAccessAdvice().c_str()) : CString();
}

int CLogger::GetProtocolType() const
{
    const CProtocol* protocol = GetProtocol();
    // The cast is needed because the protocol's getter is not const. Without a protocol the answer
    // is kProtocolNone, so callers can compare types without a null test.
    return protocol != nullptr ? const_cast<CProtocol*>(protocol)->GetProtocolType() : kProtocolNone;
}

CString CLogger::GetInterfaceVersion()
{
    char text[16];
    // Gives " 1.04", with a leading space from the two-character width of the first number.
    std::snprintf(text, sizeof text, "%2d.%02d", 1, 4);
    return CString(text);
}

int CLogger::IsRax21Telemetry()
{
    CProtocol* protocol = GetProtocol();
    // Hands back the protocol's session state as it is, so callers should test for nonzero rather
    // than for 1.
    return protocol != nullptr ? protocol->GetSessionState() : 0;
}

int CLogger::SelectHighBaudRate()
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return 0;
    protocol->RaiseBaudRate();
    // 1 means that there was a protocol to ask; it says nothing about the rate that was reached.
    return 1;
}

int CLogger::RestoreDefaultBaudRate()
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return 0;
    protocol->RestoreBaudRate();
    return 1;
}

// ---- cancelling

namespace {

// One pointer for the whole program, shared by every CLogger. It is atomic so that it can be set
// on one thread while another is in Abort.
std::atomic<void (*)()> g_bluetoothCancelWait{nullptr};

}  // namespace

void SetBluetoothCancelWait(void (*cancelWait)())
{
    // A new function replaces the previous one, and nullptr removes it.
    g_bluetoothCancelWait = cancelWait;
}

int CLogger::Abort()
{
    // Set before the layer is told, so that a download loop on another path sees the cancel at its
    // next PumpMessages. It stays set until something clears it: Download and ReadLoggerDetails do
    // so at their start, while Reset, ReadStatus and the live reads do not and would end as
    // cancelled.
    m_bCancel = 1;
    const int result = m_pLayer->Abort();
    // Loaded once, so the pointer tested is the pointer called even if it is replaced in between.
    if (void (*cancelWait)() = g_bluetoothCancelWait.load())
        cancelWait();
    return result;
}

int CLogger::Rearm()
{
    // Rearms the layer only; this object's own cancel flag is untouched. SetCancel(0) resets it
    // here and passes the value to the layer.
    return m_pLayer->Rearm();
}

void CLogger::SetCancel(int value)
{
    m_bCancel = value;
    m_pLayer->SetCancel(value);
}

int CLogger::StopTelemetry()
{
    // Ends a running download loop as well, since the loop asks PumpMessages before each read.
    m_bCancel = 1;
    return m_pLayer->StopTelemetry();
}

int CLogger::PumpMessages()
{
    if (m_bCancel)
        return 0;
    // The condition reads the flag each time it is called, so a cancel that arrives while messages
    // are being handled is seen too.
    return CProtocol::PumpMessagesUnless([this] { return m_bCancel != 0; });
}

// ---- reading and programming

void CLogger::BuildRunProfiles(CSampleProfile* sample, CProbeProfile* probes)
{
    // Other protocols take only the probes, from the capabilities; the sample profile stays as the
    // caller passed it.
    if (GetProtocolType() != kProtocolVek21) {
        *probes = *m_capabilities.GetProbeProfile();
        return;
    }
    *sample = *m_resetParameters.GetSampleProfile();
    *probes = *m_resetParameters.GetProbeProfile();
    // The reset parameters hold a list of intervals for every run (event)
    // the logger keeps, each naming the channels that run recorded in
    // channel order, and each channel's mask the runs that recorded it. The
    // run read is timed by its own list alone, an interval for every
    // channel (0 for one it did not record), and has the probes it
    // recorded: another run's intervals would put its readings at the
    // wrong times.
    const int run = sample->GetCount() == 1 ? 0 : m_currentRun;
    // A profile with a single list is read at index 0 whatever run is current: with one list run 3
    // uses list 0, with four lists it uses list 3. If the index is negative or has no list, the
    // copied profiles are left whole.
    const CProbeSampleIntervals* listed = sample->GetProbeSampleIntervals(run);
    if (run < 0 || listed == nullptr)
        return;
    CProbeSampleIntervals own;
    // Position in the run's own list, moved on only by channels that recorded. With channels 0 and
    // 2 recorded and a list of 10 s and 60 s, the result is 10 s, 0, 60 s, so that the interval
    // index equals the channel index again.
    int next = 0;
    for (int c = 0; c < probes->GetProbeCount(); ++c) {
        CProbe* channel = probes->GetProbe(c);
        const bool recorded = channel != nullptr && channel->IsIntervalMaskBitSet(run) != 0;
        const CSampleInterval* interval = recorded && next < listed->GetIntervalCount() ? listed->GetInterval(next++) : nullptr;
        own.AddInterval(interval != nullptr ? *interval : CSampleInterval(CMilliseconds(0), 0, CMilliseconds(0)));
        // The profile is about to hold one list, at index 0, so a recorded channel's mask must now
        // name run 0, whatever bit it had before.
        if (channel != nullptr)
            channel->SetIntervalMask(recorded ? 1u : 0u);
    }
    // The new list has to be complete by now: the old one belongs to the profile being emptied, so
    // its pointer must not be used after this.
    sample->RemoveAll();
    sample->AddProbeSampleIntervals(own);
}

void CLogger::BuildDownloadProfiles(CSampleProfile* sample, CProbeProfile* probes)
{
    // Has to come first, because for the 21-series it overwrites both profiles and would discard
    // channels added earlier.
    BuildRunProfiles(sample, probes);
    if (GetProtocolType() == kProtocolVek21)
        m_pLayer->AddInternalChannels(sample, probes);
}

void CLogger::PrepareStandbyProtocol()
{
    // The supervisor keeps no standby protocol yet: a stand-alone 21-series
    // object with the live protocol's state is handed over and merged into
    // the next 21-series protocol it connects.
    CProtocol* protocol = GetProtocol();
    // The type test is what makes the static_cast below valid; other protocols have no state to
    // carry over.
    if (protocol == nullptr || protocol->GetProtocolType() != kProtocolVek21)
        return;
    // Created without an owner here and not deleted here: the supervisor receives it once the
    // state has been copied in.
    auto* standby = new CVek21Protocol(nullptr, 0);
    CVek21Protocol::CopyProtocolState(*static_cast<CVek21Protocol*>(protocol), *standby);
    m_pLayer->GetSupervisor()->SetPendingVek21Object(standby);
}

// Connects, reads the run's reset parameters where the mode calls for them, starts the download,
// announces the settings, then reads until the layer reports the end. Status 1 means finished, and
// only that gives a result of 1; 2 ends the loop with the protocol's state put aside for the next
// connection. A cancel, too many failed reads or an incomplete run give 0, although parts of the
// run may already have reached the hooks.
int CLogger::Download(int run, const CString& deviceName, int disconnectAfter)
{
    // A cancel left from an earlier operation would otherwise stop the loop before its first read.
    m_bCancel = 0;
    // Set before any profile is built, since BuildRunProfiles picks the interval list by this
    // number.
    m_currentRun = run;
    m_pLayer->GetCommunicationsMonitor()->ClearWarnings();
    // With a raw data hook the download goes on where it would otherwise give up: neither a
    // pending abort nor a failed Connect ends it here.
    const bool rawData = HasEventHandler(kEventRawData) != 0;
    if (!rawData && m_pLayer->IsAborting())
        return 0;
    if (rawData)
        m_pLayer->SetRawDataForwarder([this](const SLoggerRawDataEvent& e) { return ReportRawData(e.data, e.length); });
    const CString name = deviceName.IsEmpty() ? m_deviceName : deviceName;
    // Listening for radio telemetry traces what it hears as the options ask.
    CopyTelemetryOutputToLayer();
    if (!m_pLayer->Connect(m_connectMode, m_bReceiver, name.GetString()) && !rawData)
        return 0;
    // Changed only after connecting with the earlier mode, and before SetModes passes it on. From
    // here on the tests for connect mode 0 fail, so telemetry neither holds errors back nor counts
    // failed reads.
    if (m_operatingMode == 3)
        m_connectMode = 1;
    ApplyPacketTimeout();
    m_pLayer->SetModes(m_connectMode, m_operatingMode);
    if (rawData)
        m_pLayer->SetRawDataForwarder([this](const SLoggerRawDataEvent& e) { return ReportRawData(e.data, e.length); });
    int status = 0;
    bool started = true;
    // The odd operating modes, 1 and 3, skip reading the reset parameters; 0 and 4 read them, and
    // a failure there stops the download from starting.
    if (!(m_operatingMode & 1) &&
        !m_pLayer->ReadResetParameters(&m_resetParameters, 0, run))
        started = false;
    if (started) {
        CopyTelemetryOutputToLayer();
        started = m_pLayer->StartDownload(&m_capabilities, run) != 0;
    }
    // A CM logger knows its channels only once the download header is read:
    // the run's settings take the header's probes, not the empty profile
    // read before it.
    if (started && GetProtocolType() != kProtocolVek21 && m_capabilities.GetProbeProfile()->GetProbeCount() > 0)
        m_resetParameters.SetProbeProfile(*m_capabilities.GetProbeProfile());
    if (started) {
        // The setters stored these options as well as sending them; the stored values are sent
        // again now that the download has started.
        m_pLayer->SetDownloadInternalTemperature(m_downloadInternalTemperature);
        m_pLayer->SetDownloadBatteryVoltage(m_downloadBatteryVoltage);
        m_pLayer->SetDownloadBatteryPercent(m_downloadBatteryPercent);
        m_pLayer->SetSkipBadBlocks(m_skipBadBlocks);
        DebugTrace("Logger:: StartDownload\n");
        if (m_connectMode == 0 && m_operatingMode == 0) {
            // The profiles, attributes and trigger reported here are local copies that end with
            // this block. A hook must copy what it wants to keep, and changes it makes do not
            // reach the stored settings.
            CSampleProfile sample;
            CProbeProfile probes;
            BuildDownloadProfiles(&sample, &probes);
            ReportProfiles(&sample, &probes);
            CLoggerAttributes attributes(*m_capabilities.GetAttributes());
            CTriggerProfile trigger(*m_resetParameters.GetTriggerProfile());
            ReportAttributesAndTrigger(&attributes, &trigger);
        }
        // A fast download that succeeds replaces the loop altogether; one that fails falls back to
        // reading block by block.
        if (m_bFastDownload && m_pLayer->DoFastDownload()) {
            status = 1;
        } else {
            int failures = 0;
            // A 21-series block read that fails is read again: its errors
            // wait for the outcome, and become warnings once a read
            // succeeds (they are reported as errors if none does).
            const bool blockReads = GetProtocolType() == kProtocolVek21 && m_connectMode == 0;
            CCommunicationsMonitor* monitor = m_pLayer->GetCommunicationsMonitor();
            while (PumpMessages()) {
                if (blockReads)
                    monitor->HoldErrors();
                const int received = m_pLayer->ReceiveData(&status);
                const CProtocol* protocol = GetProtocol();
                // Without a protocol there is nothing to call incomplete, so the read counts as
                // whole.
                const bool whole = protocol == nullptr || !protocol->IsDownloadIncomplete();
                if (blockReads && (received || status == 1) && whole)
                    monitor->KeepHeldAsWarnings();
                if (status == 1)
                    break;
                // A 21-series read fails only once its block request went
                // unanswered three times (or its block did not decode): a
                // logger that keeps failing ends the download unfinished
                // instead of holding the loop for ever.
                // Telemetry reads take one frame each and many give no sample
                // (a radio piece, a repeat): only the logger's stop or a
                // cancel ends a telemetry session.
                failures = received ? 0 : failures + 1;
                // Only failures in a row count: two failed reads, a good one and another failure
                // leave the count at 1.
                if (failures >= kMaxFailedReads && GetProtocolType() == kProtocolVek21 && m_connectMode == 0)
                    break;
                // Tested after the failure limit, so a download ended by that limit prepares no
                // standby protocol.
                if (status == 2) {
                    PrepareStandbyProtocol();
                    break;
                }
            }
            // Reached from every way out of the loop, a cancel included, so errors held by the
            // last round are let go.
            monitor->ReleaseHeldErrors();
        }
        // A run that was not read whole is a failed download, whatever
        // part of it was handed on.
        const CProtocol* protocol = GetProtocol();
        if (status == 1 && protocol != nullptr && protocol->IsDownloadIncomplete())
            status = 0;
        // A started download is closed and its end event raised even if it failed or was
        // cancelled; one that never started raises no end event.
        m_pLayer->EndDownload();
        DebugTrace("Logger:: EndDownload\n");
        Raise(SLoggerDownloadEndEvent{this});
    }
    // Also applies when the start failed, but not to the early returns above, which come before or
    // without a connection.
    if (disconnectAfter)
        Disconnect();
    return status == 1 ? 1 : 0;
}

std::vector<long> CLogger::GetWarnings() const
{
    return m_pLayer->GetCommunicationsMonitor()->GetWarnings();
}

long CLogger::GetDiscardedBytes() const
{
    return m_pLayer->GetCommunicationsMonitor()->GetDiscardedBytes();
}

int CLogger::ReadLoggerDetails(const CString& deviceName)
{
    m_bCancel = 0;
    m_connectMode = 0;
    if (!m_pLayer->Connect(0, 0, deviceName.GetString()))
        return 0;
    ApplyPacketTimeout();
    if (m_bCancel)
        return DisconnectCancelled();
    // This read comes first because the reset parameters are read in the mode it finds. A failed
    // part does not stop the later ones, while a cancel is tested after each and ends the whole
    // operation.
    const int capabilities = m_pLayer->ReadCapabilities(&m_capabilities);
    if (m_bCancel)
        return DisconnectCancelled();
    const int parameters = m_pLayer->ReadResetParameters(
        &m_resetParameters, m_capabilities.GetCommunicationCapabilities()->GetReadMode(), -1);
    if (m_bCancel)
        return DisconnectCancelled();
    const int result = m_pLayer->GetVolatile(0, &m_volatile);
    if (m_bCancel)
        return DisconnectCancelled();
    // Every part read, or the details are not the logger's.
    return capabilities && parameters && result ? 1 : 0;
}

int CLogger::ReadAttributes(CLoggerCapabilities* capabilities, const CString& deviceName)
{
    CopyTelemetryOutputToLayer();
    if (!m_pLayer->Connect(m_connectMode, 0, deviceName.GetString()))
        return 0;
    ApplyPacketTimeout();
    if (m_bCancel)
        return DisconnectCancelled();
    // Fills the caller's object; the capabilities stored in this logger do not change.
    return m_pLayer->ReadAttributes(capabilities);
}

// Writes the stored reset parameters to the logger, resets it and starts it, in that order. The
// parameters must have been prepared beforehand, since nothing is read into them here. On success
// the connect mode takes the sampling mode, and a nonzero one keeps the connection open for the
// data that follows.
int CLogger::Reset(const CString& runLabel, int reserved, const CString& deviceName)
{
    m_connectMode = 0;
    int result = 0;
    if (m_pLayer->Connect(0, 0, deviceName.GetString())) {
        ApplyPacketTimeout();
        if (m_bCancel)
            return DisconnectCancelled();
        CopyTelemetryOutputToLayer();
        if (m_pLayer->CheckLogger()) {
            // These are the stored attributes, from the last time the capabilities were read, and
            // not asked for again here.
            const CLoggerAttributes* attributes = m_capabilities.GetAttributes();
            if (m_pLayer->WriteResetParameters(&m_resetParameters, attributes->GetSingleRunFlag(),
                                               attributes->GetMainsRejection(),
                                               attributes->GetPreTriggerLogging())) {
                if (m_bCancel)
                    return DisconnectCancelled();
                result = m_pLayer->DoReset(runLabel, reserved);
                if (m_bCancel)
                    return DisconnectCancelled();
            }
            const int mode = m_resetParameters.GetSampleProfile()->GetSamplingMode();
            const int started = m_pLayer->StartLogger(mode, static_cast<int>(m_resetParameters.GetManualReset()));
            // Both the reset and the start must succeed; a successful start cannot make up for a
            // failed reset.
            result = result && started;
        }
    }
    if (m_bCancel)
        return DisconnectCancelled();
    if (result)
        m_connectMode = m_resetParameters.GetSampleProfile()->GetSamplingMode();
    // After a failure the mode is still the 0 set at the top, so a failed reset always
    // disconnects.
    if (m_connectMode == 0)
        Disconnect();
    return result;
}

int CLogger::ReadLiveData(int disconnectAfter)
{
    m_pLayer->Connect(m_connectMode, m_bReceiver, nullptr);
    ApplyPacketTimeout();
    if (m_bCancel)
        return DisconnectCancelled();
    const int result = m_pLayer->ReadCurrentData();
    if (disconnectAfter)
        Disconnect();
    return result;
}

int CLogger::GetStatistics(CLoggerStatistics* statistics)
{
    m_pLayer->Connect(m_connectMode, m_bReceiver, nullptr);
    ApplyPacketTimeout();
    if (m_bCancel)
        return DisconnectCancelled();
    const int result = m_pLayer->GetStatistics(statistics);
    // Disconnects whatever the result, unlike ReadLiveData and ReadStatus, which leave that choice
    // to the caller.
    Disconnect();
    return result;
}

int CLogger::GetVolatile(int kind, CVolatile* state)
{
    // Works over the connection as it stands, without connecting or applying the timeout first.
    return m_pLayer->GetVolatile(kind, state);
}

int CLogger::ReadStatus(CLoggerCapabilities* capabilities, CVolatile* state, int withDetails, int disconnectAfter,
                        const CString& deviceName)
{
    m_pLayer->Connect(m_connectMode, m_bReceiver, deviceName.GetString());
    ApplyPacketTimeout();
    if (m_bCancel)
        return DisconnectCancelled();
    const int result = m_pLayer->ReadStatus(capabilities, state, withDetails);
    if (disconnectAfter)
        Disconnect();
    return result;
}

int CLogger::GetRunSettings(int, int* loggerType, CMilliseconds* interval, int* probeCount)
{
    // Answers from the stored copies without talking to the logger. Each output may be null to
    // leave it out.
    if (loggerType != nullptr)
        *loggerType = m_capabilities.GetAttributes()->GetLoggerType();
    if (interval != nullptr) {
        // Takes the first interval of the first list. If there is none the caller's value stays as
        // it was while the result is still 1, so it should be set beforehand.
        const CProbeSampleIntervals* first = m_resetParameters.GetSampleProfile()->GetProbeSampleIntervals(0);
        const CSampleInterval* entry = first != nullptr ? first->GetInterval(0) : nullptr;
        if (entry != nullptr)
            *interval = entry->GetInterval();
    }
    if (probeCount != nullptr)
        *probeCount = m_resetParameters.GetProbeProfile()->GetProbeCount();
    return 1;
}

int CLogger::SetDownloadInternalTemperature(int value)
{
    // Stored so that Download can send it again, and sent at once as well; the result is the
    // layer's answer.
    m_downloadInternalTemperature = value;
    return m_pLayer->SetDownloadInternalTemperature(value);
}

int CLogger::SetDownloadBatteryVoltage(int value)
{
    m_downloadBatteryVoltage = value;
    return m_pLayer->SetDownloadBatteryVoltage(value);
}

int CLogger::SetDownloadBatteryPercent(int value)
{
    m_downloadBatteryPercent = value;
    return m_pLayer->SetDownloadBatteryPercent(value);
}

int CLogger::SetSkipBadBlocks(int value)
{
    m_skipBadBlocks = value;
    return m_pLayer->SetSkipBadBlocks(value);
}

int CLogger::SetLogPreTriggerData(int value)
{
    // Passed on without being stored, so Download does not repeat it.
    return m_pLayer->SetLogPreTriggerData(value);
}

// ---- pass-throughs

int CLogger::GetDownloadProgress(int* percent, int earlier) { return m_pLayer->GetDownloadProgress(percent, earlier); }
int CLogger::GetNumberOfTIs(int* count) { return m_pLayer->GetNumberOfTIs(count); }
int CLogger::GetRunInformation(int a, int b, int c, int d, int e) { return m_pLayer->GetRunInformation(a, b, c, d, e); }
int CLogger::RunTest(int test) { return m_pLayer->RunTest(test); }
int CLogger::EraseLogger() { return m_pLayer->EraseLogger(); }
int CLogger::ExecuteScript(const CString& text) { return m_pLayer->ExecuteScript(text); }

int CLogger::DeleteRuns()
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->DeleteRuns() : 0;
}

// Asks a 21-series logger about one run slot and returns 1 when its status word is nonzero. Since
// an empty slot and a missing answer both return 0, the optional flag tells them apart. Calling
// with run 0 and no start, second or status is the closing step of an enumeration.
int CLogger::ReadRunSlotStatus(int run, COleDateTime* start, COleDateTime* second, int* status, bool* answered)
{
    if (answered != nullptr)
        *answered = false;
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr || protocol->GetProtocolType() != kProtocolVek21)
        return 0;
    // The word stays at -1 when no whole answer came.
    int flags = -1;
    // The enumeration ends on the logger's first slot again: the logger
    // answers for the slot last asked about, and its own set-up (what a
    // reset screen shows) is the first slot's.
    if (run == 0 && start == nullptr && second == nullptr && status == nullptr) {
        // Only loggers with a run directory need the question. The result is 1 either way, and the
        // answered flag stays false.
        if (HasRunDirectory(m_capabilities.GetAttributes()->GetLoggerType()))
            static_cast<CVek21Protocol*>(protocol)->GetRunInformation(0, nullptr, nullptr, nullptr, &flags);
        return 1;
    }
    static_cast<CVek21Protocol*>(protocol)->GetRunInformation(run, start, second, nullptr, &flags);
    // Must be taken before the clamp below hides the -1. A word of -1 gives answered false, status
    // 0 and result 0; 0 gives true, 0 and 0; 5 gives true, 5 and 1.
    if (answered != nullptr)
        *answered = flags >= 0;
    flags = std::max(flags, 0);
    if (status != nullptr)
        *status = flags;
    // The protocol leaves the word 0 when the answer did not come whole.
    return flags != 0 ? 1 : 0;
}

int CLogger::FinishRuns()
{
    // The same operation as DeleteRuns, so it asks the protocol to delete the runs.
    return DeleteRuns();
}

// ---- run start

void CLogger::ComputeStartTime(const CTriggerProfile* trigger, const COleDateTime* record, const CMilliseconds* offset)
{
    // The trigger's time comes first, and the record is used only when there is no trigger or its
    // time is not valid. A trigger without a quantity for the current run leaves the start time
    // unchanged.
    if (trigger != nullptr) {
        const CTriggerDefinitions* definitions = trigger->GetTriggerDefinitions(0);
        const CTriggerQuantity* quantity = definitions != nullptr ? definitions->GetTriggerQuantity(m_currentRun) : nullptr;
        if (quantity == nullptr)
            return;
        const COleDateTime time = quantity->GetTriggerTime();
        if (time.GetStatus() == COleDateTime::valid) {
            // A valid time that is not after the start of 1980 is not taken, and the record is not
            // used in its place: the earlier start time stays.
            if (time > COleDateTime(1980, 1, 1, 0, 0, 0)) {
                m_runStartTime = time;
                // The span counts in days and a day has 86400000 ms, so an offset of 21600000 ms
                // adds 0.25, or six hours.
                if (offset != nullptr)
                    m_runStartTime += COleDateTimeSpan(offset->GetMillisecondsAsDouble() / 86400000.0);
            }
            return;
        }
    }
    if (record != nullptr)
        m_runStartTime = *record;
}

void CLogger::ReportRunStart(int run, CObject* header, const COleDateTime* record, const CMilliseconds* offset)
{
    // Raised before the current run changes, so a hook that needs the new run number must take it
    // from the event.
    Raise(SLoggerRunStartEvent{this, run, header});
    // Has to precede the calls below, which choose the interval list and the trigger quantity by
    // this number.
    m_currentRun = run;
    if (m_operatingMode == 0) {
        CSampleProfile sample;
        CProbeProfile probes;
        BuildDownloadProfiles(&sample, &probes);
        CLoggerAttributes attributes(*m_capabilities.GetAttributes());
        CTriggerProfile trigger(*m_resetParameters.GetTriggerProfile());
        if (GetProtocolType() == kProtocolVek21)
            ComputeStartTime(&trigger, record, offset);
        // Without a record only the attributes and trigger are reported. The objects are locals,
        // valid only during the call.
        if (record != nullptr)
            ReportProfiles(&sample, &probes);
        ReportAttributesAndTrigger(&attributes, &trigger);
    } else if (m_operatingMode == 1) {
        // The real-time receiver mode uses no trigger, so the record's time becomes the start
        // time; a null record leaves it unchanged.
        ComputeStartTime(nullptr, record, nullptr);
    }
}
