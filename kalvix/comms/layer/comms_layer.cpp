/*
 * Passes the logger object's requests to the protocol the supervisor currently holds, looked up
 * anew on each call because connecting creates it and disconnecting releases it. A download runs
 * through StartDownload, repeated ReceiveData calls and EndDownload; ReceiveData reads a packet,
 * has its header filled and hands it to the channel and data monitors. Programming goes from
 * WriteResetParameters, which loads the protocol, to DoReset and then StartLogger. Offline mode
 * cuts many of these steps short and takes capabilities and reset parameters from the protocol's
 * defaults. Failures sent through Fail are stored and reported, while a plain 0 raises no error
 * event.
 */
#include "kalvix/comms/layer/comms_layer.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/reset_parameters.h"

#include <chrono>
#include <thread>

namespace {

// How long a read waits on a simulated logger, which never sends.
constexpr int kOfflineReadWaitMs = 50;

} // namespace

// The supervisor is built first, in the order of the class's members, and is given this layer
// before the monitors exist, so its constructor must not report anything through the layer.
CCommsLayer::CCommsLayer(CLogger* owner)
    : m_pSupervisor(std::make_unique<CProtocolSupervisor>(this)),
      m_pOwner(owner),
      m_pDataMonitor(std::make_unique<CDataMonitor>(owner)),
      m_pChannelMonitor(std::make_unique<CChannelMonitor>(owner)),
      m_pStatusMonitor(std::make_unique<CLoggerStatusMonitor>(owner)),
      m_pCommsMonitor(std::make_unique<CCommunicationsMonitor>(owner))
{
    m_lastError.SetFacility(kFacilityCommsLayer);
}

CCommsLayer::~CCommsLayer()
{
    // The supervisor releases protocol and transport while the monitors it
    // may still report to exist.
    m_pSupervisor.reset();
}

int CCommsLayer::Fail(int code)
{
    SetError(code);
    // Reports the code read back from m_lastError, not the bare argument, so the event carries the
    // facility too. That is why SetError has to come first.
    ReportError(GetLastErrorCode());
    return 0;
}

void CCommsLayer::ReportError(long code)
{
    m_pCommsMonitor->ReportError(code);
}

void CCommsLayer::CopyTelemetryOutput(CProtocol* protocol) const
{
    // The cast keeps the low 16 bits, so a mask of 0x10003 arrives as 0x0003. CheckLogger and
    // StartDownload call this, so a changed trace setting reaches the protocol at the next of
    // those calls.
    protocol->SetTraceOptions(static_cast<unsigned short>(GetTelemetryTraceBits()));
}

// ---- connection

int CCommsLayer::Connect(int connectMode, int receiverFlag, const char* deviceName)
{
    CProtocol* protocol = GetProtocol();
    // Mode 1 takes the caller's word that a connection is there: nothing is looked up or opened,
    // so the 1 does not prove that a protocol exists.
    if (connectMode == 1)
        return 1;
    if (connectMode != 2 && protocol != nullptr && protocol->IsConnected())
        return 1;
    if (connectMode != 2) {
        // A protocol that is already held is kept, connected or not. A caller who wants a new one
        // has to call Disconnect first.
        if (protocol != nullptr)
            return 1;
        // SetOfflineLoggerType only records the type when it enables the mode, so the supervisor
        // learns of it here, before it connects.
        if (m_bOffline)
            m_pSupervisor->SetOfflineType(1, m_offlineLoggerType);
        return m_pSupervisor->Connect(m_port, receiverFlag, deviceName);
    }
    // Listening for radio telemetry.
    m_pSupervisor->SetPortSettings(m_port, 9600, 0, 0, 0, 8, 2);
    // Preset because a raw-data forwarder skips the listening step below: the 21-series kind then
    // goes straight to CreateProtocol with a null buffer and a count of 0.
    int kind = kProtocolVek21;
    std::vector<unsigned char> bytes;
    int count = 0;
    if (!m_pRawDataCallback) {
        if (!m_pSupervisor->ListenForTelemetry(&kind, &bytes, &count))
            kind = kProtocolNone;
    }
    if (kind == kProtocolNone)
        return 0;
    // What was heard while listening goes on to the new protocol. An empty vector is passed as an
    // explicit null, since its data() need not be null.
    const int created = m_pSupervisor->CreateProtocol(kind, bytes.empty() ? nullptr : bytes.data(), count, nullptr);
    if (!created || GetProtocol() == nullptr)
        return 0;
    // A temperature set before there was a protocol is applied once, ahead of the connection.
    // Clearing the flag keeps an old value from being applied again to a later protocol.
    if (m_bTemperaturePending) {
        GetProtocol()->GetTelemetryStatus().SetInternalTemperature(m_pendingTemperature);
        m_bTemperaturePending = 0;
    }
    // ConnectTelemetry serves just the 21-series protocol without a receiver flag; every other
    // combination takes the supervisor's ordinary route.
    if (receiverFlag || kind != kProtocolVek21)
        return m_pSupervisor->ConnectProtocol(m_port, receiverFlag, deviceName);
    return GetProtocol()->ConnectTelemetry(m_port, deviceName);
}

int CCommsLayer::Disconnect()
{
    // A 0 can simply mean that there was nothing to release, so it is not reported as an error.
    return m_pSupervisor->HasProtocol() ? m_pSupervisor->ReleaseProtocol() : 0;
}

int CCommsLayer::IsConnected() const
{
    const CProtocol* protocol = GetProtocol();
    return protocol != nullptr && protocol->IsConnected() ? 1 : 0;
}

int CCommsLayer::Abort()
{
    CProtocol* protocol = GetProtocol();
    if (protocol != nullptr)
        protocol->CancelCommunication();
    // Runs even without a protocol, because a Connect that is still searching or listening has
    // none yet and can be stopped only through the supervisor. The answer tells just whether a
    // protocol was there.
    m_pSupervisor->Cancel();
    return protocol != nullptr ? 1 : 0;
}

int CCommsLayer::Rearm()
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return 0;
    int rearmed = 0;
    for (int t = 0; t < protocol->GetTransportCount(); ++t)
        if (CLowLevelComms* transport = protocol->GetTransport(t))
            rearmed |= transport->Rearm();
    return rearmed;
}

void CCommsLayer::SetCancel(int value)
{
    // Both flags have to change together: IsAborting, and through it StartDownload, looks at the
    // supervisor's, while the protocol has its own. A value of 0 withdraws the request from both.
    m_pSupervisor->SetAbortFlag(value);
    if (CProtocol* protocol = GetProtocol())
        protocol->SetCancelFlag(value);
}

int CCommsLayer::IsAborting() const
{
    // In the destructor reset() clears the pointer before it destroys the supervisor, so a call
    // coming back into the layer at that moment is told that an abort is under way.
    return m_pSupervisor ? m_pSupervisor->GetAbortFlag() : 1;
}

void CCommsLayer::SetTransportType(int type)
{
    m_transportType = type;
    m_pSupervisor->SetTransportType(type);
}

void CCommsLayer::SetDeviceName(const CString& name)
{
    m_deviceName = name;
    m_pSupervisor->SetDefaultDeviceName(name);
}

void CCommsLayer::SetPortSettings(int port, int baud, int autobauding, int binary, int stopBits, int byteSize,
                                  int flowControl)
{
    // The port is kept here as well because Connect passes it as an argument; the other settings
    // live in the supervisor alone.
    m_port = port;
    m_pSupervisor->SetPortSettings(port, baud, autobauding, binary, stopBits, byteSize, flowControl);
}

void CCommsLayer::SetLookForVek21First(int flag)
{
    m_pSupervisor->SetPrefer21Series(flag);
}

void CCommsLayer::SetSupervisorOption(int flag)
{
    m_pSupervisor->SetKeepStateOnStop(flag);
}

int CCommsLayer::SetOfflineLoggerType(int enable, int loggerType)
{
    m_bOffline = enable;
    m_offlineLoggerType = loggerType;
    // Enabling takes effect at the next Connect, disabling at once. Disconnect is needed because
    // Connect keeps a protocol it finds and would go on using the simulated one; it also drops a
    // protocol that serves a real logger.
    if (!enable) {
        m_pSupervisor->SetOfflineType(0, loggerType);
        Disconnect();
    }
    return 1;
}

int CCommsLayer::SetPacketTimeout(int ms)
{
    CProtocol* protocol = GetProtocol();
    // The timeout is not remembered for a later protocol, so this has to be called after
    // connecting, and again after each reconnection.
    if (protocol == nullptr)
        return 0;
    protocol->SetReceiveTimeout(ms);
    return 1;
}

int CCommsLayer::SetModes(int connectMode, int operatingMode)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return Fail(kLayerSetModes);
    protocol->SetCommsMethod(connectMode, operatingMode);
    // The type value is all that guards the unchecked cast below, so only a CVek21Protocol may
    // report kProtocolVek21.
    if (protocol->GetProtocolType() == kProtocolVek21) {
        auto* vek21 = static_cast<CVek21Protocol*>(protocol);
        vek21->SetTelemetryMode(connectMode);
        vek21->SetReadingMode(operatingMode);
    }
    return 1;
}

int CCommsLayer::SetTelemetryTemperature(const CDegreesC* temperature)
{
    // Null means that there is no temperature to set: it counts as success and leaves a pending
    // value in place.
    if (temperature == nullptr)
        return 1;
    if (CProtocol* protocol = GetProtocol()) {
        protocol->GetTelemetryStatus().SetInternalTemperature(*temperature);
    } else {
        // Kept until Connect creates a protocol in listening mode. A second call before then
        // replaces the first value.
        m_pendingTemperature = *temperature;
        m_bTemperaturePending = 1;
    }
    return 1;
}

void CCommsLayer::SetRawDataForwarder(LoggerEventHandler<SLoggerRawDataEvent> forwarder)
{
    m_pRawDataCallback = std::move(forwarder);
    // The sink captures this layer, so the protocol must not outlive it; the destructor releases
    // the supervisor for that reason among others. The forwarder is looked up at each request, so
    // replacing it later needs no new sink.
    if (CProtocol* protocol = GetProtocol())
        protocol->SetEventSink([this](const SProtocolDataRequest& request) { return ForwardRawData(request); });
}

int CCommsLayer::ForwardRawData(const SProtocolDataRequest& request)
{
    if (m_pRawDataCallback)
        m_pRawDataCallback(SLoggerRawDataEvent{m_pOwner, request.data, request.length});
    // The 1 is given with or without a forwarder, so it does not tell whether anyone handled the
    // request.
    return 1;
}

// ---- download options

int CCommsLayer::SetDownloadInternalTemperature(int value)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return 0;
    // A 21-series logger's live frames carry its internal temperature as
    // the channel after its modules' when it is to be recorded.
    if (protocol->GetProtocolType() == kProtocolVek21)
        static_cast<CVek21Protocol*>(protocol)->SetInternalChannelFlag(value != 0 ? 1 : 0);
    // The option goes on as given, whereas the 21-series flag above is reduced to 0 or 1: a value
    // of 5 sets the flag to 1 but is passed here as 5.
    return protocol->SetChannelOption(value);
}

int CCommsLayer::SetDownloadBatteryVoltage(int value)
{
    CProtocol* protocol = GetProtocol();
    // A 0 is ambiguous: it can be the former value or mean that no protocol was there to take the
    // option. The next two setters answer in the same way.
    return protocol != nullptr ? protocol->SetEventOption(value) : 0;
}

int CCommsLayer::SetDownloadBatteryPercent(int value)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->SetEventModeOption(value) : 0;
}

int CCommsLayer::SetSkipBadBlocks(int value)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->SetRetryOption(value) : 0;
}

int CCommsLayer::SetLogPreTriggerData(int value)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return 0;
    protocol->SetRunOption(value);
    // This 1 says that a protocol took the option; it is not a former value as in the setters
    // above.
    return 1;
}

// ---- capabilities and parameters

int CCommsLayer::ReadCapabilities(CLoggerCapabilities* capabilities)
{
    if (m_bOffline)
        return ReadDefaultCapabilities(capabilities);
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr || capabilities == nullptr)
        return Fail(kLayerReadCapabilities);
    CLoggerAttributes attributes;
    if (!protocol->GetLoggerAttributes(&attributes))
        return Fail(kLayerReadCapabilities);
    // Each part is stored as soon as it is read, so a failure leaves a mixture. If the trigger
    // read fails, for example, attributes, communication and probes are new while trigger and
    // limits are still the old ones.
    capabilities->SetAttributes(attributes);
    CLoggerCommunicationCapabilities communication;
    if (!protocol->GetCommunicationCapabilities(&communication))
        return Fail(kLayerReadCapabilities);
    capabilities->SetCommunicationCapabilities(communication);
    CProbeProfile probes;
    if (!protocol->GetProbeProfile(&probes))
        return Fail(kLayerReadCapabilities);
    capabilities->SetProbeProfile(probes);
    CTriggerCapabilities trigger;
    if (!protocol->GetTriggerCapabilities(&trigger))
        return Fail(kLayerReadCapabilities);
    capabilities->SetTriggerCapabilities(trigger);
    CLimitProfile limits;
    if (!protocol->GetLimitProfile(&limits))
        return Fail(kLayerReadCapabilities);
    capabilities->SetLimitProfile(0, limits);
    return 1;
}

int CCommsLayer::ReadDefaultCapabilities(CLoggerCapabilities* capabilities)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr || capabilities == nullptr)
        return Fail(kLayerReadCapabilities);
    CLoggerAttributes attributes;
    attributes.SetLoggerType(m_offlineLoggerType);
    // The protocol has to know the simulated type before it is asked for defaults, as none of the
    // calls below is given it.
    protocol->SetLoggerAttributes(attributes);
    CLoggerCommunicationCapabilities communication;
    protocol->GetDefaultCommunicationCapabilities(&communication, 1);
    capabilities->SetCommunicationCapabilities(communication);
    CProbeProfile probes;
    protocol->GetDefaultProbeProfile(&probes, 1);
    capabilities->SetProbeProfile(probes);
    CTriggerCapabilities trigger;
    protocol->GetDefaultTriggerCapabilities(&trigger, 1);
    capabilities->SetTriggerCapabilities(trigger);
    CLimitProfile limits;
    protocol->GetDefaultLimitProfile(&limits, 1);
    capabilities->SetLimitProfile(0, limits);
    // Reuses the object that carried the type above; the capabilities get the attributes only
    // after the protocol has filled in its defaults.
    protocol->GetDefaultLoggerAttributes(&attributes, 1);
    capabilities->SetAttributes(attributes);
    return 1;
}

int CCommsLayer::ReadAttributes(CLoggerCapabilities* capabilities)
{
    CProtocol* protocol = GetProtocol();
    // Answers 0 without raising an error event, unlike ReadCapabilities.
    if (protocol == nullptr || capabilities == nullptr)
        return 0;
    return protocol->GetLoggerIdentity(capabilities);
}

int CCommsLayer::ReadResetParameters(CResetParameters* parameters, int readMode, int run)
{
    // ReadDefaultResetParameters fails silently, so the error is raised here. readMode and run
    // play no part offline.
    if (m_bOffline)
        return ReadDefaultResetParameters(parameters, 1) ? 1 : Fail(kLayerReadResetParameters);
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr || parameters == nullptr)
        return Fail(kLayerReadResetParameters);
    // Has to come before the reads, since none of them takes the run as an argument. As in
    // ReadCapabilities, a failure halfway leaves the parts already read in place.
    protocol->SetRequestedRun(run);
    CProbeProfile probes;
    if (!protocol->GetRunProbeProfile(&probes, nullptr))
        return Fail(kLayerReadResetParameters);
    parameters->SetProbeProfile(probes);
    CSampleProfile sample;
    if (!protocol->GetSampleProfile(&sample, readMode))
        return Fail(kLayerReadResetParameters);
    parameters->SetSampleProfile(sample);
    CTriggerProfile trigger;
    if (!protocol->GetTriggerProfile(&trigger))
        return Fail(kLayerReadResetParameters);
    parameters->SetTriggerProfile(trigger);
    return 1;
}

int CCommsLayer::ReadDefaultResetParameters(CResetParameters* parameters, int kind)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr || parameters == nullptr)
        return 0;
    CProbeProfile probes;
    // kind selects the probe defaults only; the sample and trigger defaults are always asked for
    // with 1.
    protocol->GetDefaultProbeProfile(&probes, kind);
    parameters->SetProbeProfile(probes);
    CSampleProfile sample;
    protocol->GetDefaultSampleProfile(&sample, 1);
    parameters->SetSampleProfile(sample);
    CTriggerProfile trigger;
    protocol->GetDefaultTriggerProfile(&trigger, 1);
    parameters->SetTriggerProfile(trigger);
    return 1;
}

int CCommsLayer::WriteResetParameters(CResetParameters* parameters, int singleRun, int mainsRejection,
                                      int preTrigger)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr || parameters == nullptr)
        return Fail(kLayerWriteResetParameters);
    // A simulated logger keeps what it is given in the logger object.
    if (m_bOffline)
        return 1;
    // The getters' results are dereferenced unchecked, so parameters must already hold all three
    // profiles.
    const CProbeProfile probes(*parameters->GetProbeProfile());
    const CSampleProfile sample(*parameters->GetSampleProfile());
    const CTriggerProfile trigger(*parameters->GetTriggerProfile());
    // The chain stops at the first refusal. If the probe profile is refused, the sample profile
    // has already been given to the protocol and the trigger profile has not.
    if (!protocol->SetSampleProfile(sample) || !protocol->SetProbeProfile(probes) ||
        !protocol->SetTriggerProfile(trigger))
        return Fail(kLayerWriteResetParameters);
    CLoggerAttributes attributes;
    // The attributes are read first so that the three values below change and the rest are written
    // back as they were.
    if (!protocol->GetLoggerAttributes(&attributes))
        return Fail(kLayerWriteResetParameters);
    attributes.SetSingleRunFlag(singleRun);
    attributes.SetMainsRejection(mainsRejection);
    attributes.SetPreTriggerLogging(preTrigger);
    protocol->SetLoggerAttributes(attributes);
    return 1;
}

int CCommsLayer::CheckLogger()
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return 0;
    // Set before BeginSession so that the session's first exchange already runs with the current
    // trace bits.
    CopyTelemetryOutput(protocol);
    // A simulated logger has no session to begin.
    if (m_bOffline)
        return 1;
    return protocol->BeginSession();
}

int CCommsLayer::DoReset(const CString& runLabel, int reserved)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return Fail(kLayerReset);
    // A simulated logger is programmed with what the protocol holds: no
    // traffic.
    if (m_bOffline)
        return 1;
    // The protocol takes a pointer to a modifiable string, so it gets a copy; whatever it does to
    // the text never reaches the caller.
    CString label = runLabel;
    return protocol->DoReset(&label, reserved) ? 1 : Fail(kLayerReset);
}

int CCommsLayer::StartLogger(int mode, int manualResetFlag)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return Fail(kLayerFinishReset);
    if (m_bOffline)
        return 1;
    // Closes the reset that DoReset began, which is why a failure here carries kLayerFinishReset.
    return protocol->EndReset(mode, manualResetFlag) ? 1 : Fail(kLayerFinishReset);
}

// ---- download

int CCommsLayer::StartDownload(CLoggerCapabilities* capabilities, int run)
{
    // A pending abort is the user's wish and not a fault, so it ends with 0 and no error event.
    if (IsAborting())
        return 0;
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return Fail(kLayerStartDownload);
    CopyTelemetryOutput(protocol);
    protocol->SetRequestedRun(run);
    if (protocol->StartDownload(capabilities, nullptr))
        return 1;
    // The low 16 bits hold the protocol's own number without the facility. A code ending in 0x000E
    // gives 14 and is reported as kLayerNoEvent (111), 0x000F gives 15 and kLayerEventUnusable
    // (112), and any other becomes kLayerStartDownload (101).
    const LONG own = protocol->GetErrorCode() & 0xFFFF;
    return Fail(own == 14 ? kLayerNoEvent : own == 15 ? kLayerEventUnusable : kLayerStartDownload);
}

int CCommsLayer::DoFastDownload()
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->DoFastDownload() : 0;
}

int CCommsLayer::ReceiveData(int* status)
{
    // Cleared first so that a read that fails early does not leave the caller with the status of
    // the previous one.
    if (status != nullptr)
        *status = 0;
    CLoggerDataPacket packet;
    short sequence = 0;
    // ReadData may already have reported a stop marker and missed packets, so those events come
    // before this packet's, even when the read itself answers 0.
    if (!ReadData(&packet, status, &sequence))
        return 0;
    // A read that moved the logger's stream on without completing a reading
    // (a CM record byte) has nothing to stamp or hand on; stamping it would
    // report a failure for every such byte.
    if (packet.m_Readings.GetReadingCount() == 0 && packet.m_Readings.GetPacketKind() == CPacketData::kindDataBlock)
        return 1;
    if (!ProcessData(&packet, sequence))
        return 0;
    m_pChannelMonitor->ReportPacket(&packet);
    m_pDataMonitor->ReportPacket(&packet, 1);
    return 1;
}

int CCommsLayer::ReadData(CLoggerDataPacket* packet, int* status, short* sequence)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr || packet == nullptr)
        return 0;
    // A simulated logger sends nothing: each read is a short wait for
    // nothing, so that the caller's loop stays responsive until it is
    // stopped.
    if (m_bOffline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kOfflineReadWaitMs));
        return 0;
    }
    int count = 0;
    // The result is held back until the end, because a stop marker or missed packets can be
    // waiting even when this read brought no packet.
    const int result = protocol->GetPacketData(&packet->m_Readings, status, &count, m_readOption, 0);
    // The header call takes a short, so a large count wraps: 70000 would arrive as 4464. The
    // headers built below keep the full value.
    if (sequence != nullptr)
        *sequence = static_cast<short>(count);
    CLoggerDataPacket pending;
    if (protocol->GetStopMarkerPacket(&pending.m_Readings, &pending.m_Header)) {
        pending.m_Header.m_lSequenceStep = count;
        m_pDataMonitor->ReportPacket(&pending, 1);
    }
    CLoggerDataPacket placeholder;
    const int missed = protocol->GetNumberOfMissedTelemetryPackets(&placeholder.m_Readings, &placeholder.m_Header);
    placeholder.m_Header.m_lSequenceStep = count;
    // One report goes out per missed packet, so 3 missed packets send the same placeholder three
    // times. The 0 sets these apart from the other reports, which pass 1.
    for (int i = 0; i < missed; ++i)
        m_pDataMonitor->ReportPacket(&placeholder, 0);
    return result;
}

int CCommsLayer::ProcessData(CLoggerDataPacket* packet, short sequence)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr || packet == nullptr)
        return Fail(kLayerProcessData);
    return protocol->GetPacketHeader(&packet->m_Header, sequence) ? 1 : Fail(kLayerProcessData);
}

int CCommsLayer::EndDownload()
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return Fail(kLayerEndDownload);
    // Neither offline mode nor a pending abort is tested here, so a download that was cancelled
    // can still be closed.
    return protocol->EndDownload() ? 1 : Fail(kLayerEndDownload);
}

int CCommsLayer::AddInternalChannels(CSampleProfile* sampleProfile, CProbeProfile* probeProfile)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return 0;
    // Offline the profiles come back unchanged, and the 1 lets the caller carry on.
    if (m_bOffline)
        return 1;
    return protocol->SetDownloadProfiles(sampleProfile, probeProfile);
}

void CCommsLayer::ReportFastDownloadPacket(CLoggerDataPacket* packet)
{
    // Does neither the empty-packet test nor the header step of ReceiveData, so the packet has to
    // come with its header already filled.
    m_pChannelMonitor->ReportPacket(packet);
    m_pDataMonitor->ReportPacket(packet, 1);
}

int CCommsLayer::ReadCurrentData()
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return 0;
    // The modes stay at 0 and 2 afterwards; a caller who needs others has to set them again.
    SetModes(0, 2);
    CLoggerDataPacket packet;
    int finished = 0;
    int count = 0;
    if (!protocol->GetPacketData(&packet.m_Readings, &finished, &count, m_readOption, 1))
        return 0;
    protocol->GetPacketHeader(&packet.m_Header, 0);
    m_pDataMonitor->ReportPacket(&packet, 1);
    return 1;
}

int CCommsLayer::ReadStatus(CLoggerCapabilities* capabilities, CVolatile* state, int withDetails)
{
    // A simulated logger answers every status read with an empty status.
    if (m_bOffline)
        return 1;
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return 0;
    const int result = protocol->GetLoggerInformation(capabilities, state, withDetails);
    // Only a value of exactly 1 adds a current reading, sent as a data event. Its outcome does not
    // change the answer, which speaks for the status read alone. The modes are left switched, as
    // in ReadCurrentData.
    if (result && withDetails == 1) {
        SetModes(0, 2);
        CLoggerDataPacket packet;
        int finished = 0;
        int count = 0;
        protocol->GetPacketData(&packet.m_Readings, &finished, &count, m_readOption, 0);
        protocol->GetPacketHeader(&packet.m_Header, 0);
        m_pDataMonitor->ReportPacket(&packet, 1);
    }
    return result;
}

int CCommsLayer::GetVolatile(int, CVolatile* state)
{
    // Offline the answer is 1 but state is not written, so the caller must have initialised it.
    if (m_bOffline)
        return 1;
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return Fail(kLayerReadVolatile);
    return protocol->GetVolatileForParameters(nullptr, state) ? 1 : Fail(kLayerReadVolatile);
}

int CCommsLayer::GetStatistics(CLoggerStatistics* statistics)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->GetLoggerStatistics(statistics) : 0;
}

int CCommsLayer::GetDownloadProgress(int* percent, int earlier)
{
    CProtocol* protocol = GetProtocol();
    if (protocol == nullptr)
        return Fail(kLayerDownloadProgress);
    // Only the 21-series protocol takes earlier into account; for the others it has no effect.
    // Each failed poll raises an error event.
    if (protocol->GetProtocolType() == kProtocolVek21)
        return static_cast<CVek21Protocol*>(protocol)->GetDownloadProgress(percent, earlier)
                   ? 1
                   : Fail(kLayerDownloadProgress);
    return protocol->GetLoggerProgress(percent) ? 1 : Fail(kLayerDownloadProgress);
}

int CCommsLayer::GetNumberOfTIs(int* count)
{
    // Cleared first so that the caller reads 0 when there is no protocol.
    if (count != nullptr)
        *count = 0;
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->GetNumberOfTIs(count) : 0;
}

// From here to the end a missing protocol or a refusal yields a plain result without an error
// event, so the caller has to check the answer.
int CCommsLayer::PingLogger()
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->QueryLogger() : 0;
}

int CCommsLayer::StopTelemetry()
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->StopTelemetry() : 0;
}

int CCommsLayer::RunTest(int test)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->RunLoggerTest(test) : 0;
}

int CCommsLayer::EraseLogger()
{
    CProtocol* protocol = GetProtocol();
    // The request ends in the protocol's StartLogging, so that is the place to look for what it
    // does to the logger.
    return protocol != nullptr ? protocol->StartLogging() : 0;
}

int CCommsLayer::ExecuteScript(const CString& text)
{
    CProtocol* protocol = GetProtocol();
    return protocol != nullptr ? protocol->VerifyLoggerTag(text) : 0;
}

int CCommsLayer::GetRunInformation(int a, int b, int c, int d, int e)
{
    CProtocol* protocol = GetProtocol();
    // The five values are handed on unchecked and in the same order; their meaning is up to the
    // protocol.
    return protocol != nullptr ? protocol->ReadRunInformation(a, b, c, d, e) : 0;
}
