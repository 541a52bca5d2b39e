#include "kalvix/comms/protocol/protocol_supervisor.h"

#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/vek21/vek21_protocol.h"

#include <cstring>
#include <memory>

CProtocolSupervisor::CProtocolSupervisor(CCommsLayer* layer) : m_pCommsLayer(layer)
{
    m_errorCode.SetFacility(kFacilityProtocolSupervisor);
}

CProtocolSupervisor::~CProtocolSupervisor()
{
    m_bAbort = 1;
    ReleaseProtocol();
    m_pPendingVek21.reset();
    if (m_pListeningTransport != nullptr)
        m_pListeningTransport->DisableComms();
}

// ---- errors

void CProtocolSupervisor::ReportError(LONG code)
{
    if (m_pCommsLayer != nullptr)
        m_pCommsLayer->ReportError(code);
}

void CProtocolSupervisor::SetOfflineType(int enable, int loggerType)
{
    m_bOffline = enable;
    m_offlineLoggerType = loggerType;
}

int CProtocolSupervisor::ProtocolOfLoggerType(int loggerType)
{
    if ((loggerType >= 2 && loggerType <= 9) || loggerType == 11 || loggerType == 12 || loggerType == 14)
        return kProtocolCm;
    if (loggerType == 10 || (loggerType >= 15 && loggerType <= 26))
        return kProtocolVek21;
    return kProtocolNone;
}

void CProtocolSupervisor::SetErrorCode(LONG code)
{
    m_errorCode.SetCode(code);
}

void CProtocolSupervisor::ReportOpenFailure(CLowLevelComms* transport, bool serialPort)
{
    m_portAccessAdvice.clear();
    if (transport != nullptr)
        if (const LONG own = transport->GetLastErrorCode()) {
            // A serial port refused to this user: the user is told how to
            // be let in, not only that no logger answered.
            if (serialPort)
                m_portAccessAdvice =
                    SerialAccessAdvice(SerialDevicePath(m_portSettings.GetPort()), static_cast<int>(own & 0xFFFF));
            ReportError(own);
        }
    SetErrorCode(kSupervisorOpenFailed);
    ReportError(GetErrorCode());
}

// ---- protocol

int CProtocolSupervisor::GetProtocolType() const
{
    return m_pProtocol ? m_pProtocol->GetProtocolType() : kProtocolNone;
}

int CProtocolSupervisor::ReleaseProtocol()
{
    if (!m_pProtocol)
        return 0;
    m_pProtocol->Disconnect();
    m_pProtocol.reset();
    return 1;
}

void CProtocolSupervisor::SetPendingVek21Object(CVek21Protocol* protocol)
{
    m_pPendingVek21.reset(protocol);
}

int CProtocolSupervisor::CreateProtocol(int code, const unsigned char* bytes, int count, CLowLevelComms* transport)
{
    if (code == kProtocolCm) {
        ReleaseProtocol();
        m_pProtocol = std::make_unique<CCmProtocol>(this);
    } else if (code == kProtocolVek21) {
        ReleaseProtocol();
        auto protocol = std::make_unique<CVek21Protocol>(this, 1);
        if (bytes != nullptr)
            protocol->SetInitialTelemetryData(bytes, count);
        m_pProtocol = std::move(protocol);
    } else {
        return 0;
    }
    if (transport != nullptr)
        m_pProtocol->ReplaceTransport(transport);
    m_pProtocol->SetTransportType(m_transportType);
    if (code == kProtocolVek21 && m_bKeepStateOnStop)
        m_pProtocol->SetKeepStateOnStop(1);
    return 1;
}

int CProtocolSupervisor::ConnectProtocol(int port, int mode, const char* deviceName)
{
    if (!m_pProtocol)
        return 0;
    const int result = m_pProtocol->Connect(port, mode, deviceName);
    if (result && m_pProtocol->GetProtocolType() == kProtocolVek21 && m_pPendingVek21) {
        CVek21Protocol::CopyProtocolState(*m_pPendingVek21, static_cast<CVek21Protocol&>(*m_pProtocol));
        m_pPendingVek21.reset();
    }
    return result;
}

int CProtocolSupervisor::Connect(int port, int mode, const char* deviceName)
{
    const std::string name =
        deviceName != nullptr && *deviceName != '\0' ? std::string(deviceName) : std::string(m_defaultDeviceName.GetString());
    if (m_pProtocol)
        return 0;
    m_portAccessAdvice.clear();
    if (m_bOffline) {
        // No traffic: the protocol of the chosen type, or none.
        if (!CreateProtocol(ProtocolOfLoggerType(m_offlineLoggerType), nullptr, 0, nullptr))
            return 0;
        CLoggerAttributes attributes;
        attributes.SetLoggerType(m_offlineLoggerType);
        m_pProtocol->SetLoggerAttributes(attributes);
        return 1;
    }
    CLowLevelComms* transport = CreateTransport(m_transportType);
    transport->SetThreadPriority(CProtocol::GetLoggerThreadPriority(this));
    int code = kProtocolNone;
    const int probed = mode != 0 ? ProbeLoggerDefault(&code, transport) : ProbeLogger(&code, transport, name.c_str());
    int result = 0;
    bool created = false;
    if (probed && CreateProtocol(code, nullptr, 0, transport)) {
        created = true;
        // The protocol owns the transport now, and its transport type may
        // have replaced (deleted) the one probed: use the one it holds.
        transport = m_pProtocol->GetTransport(0);
        if (m_bPortSettingsPending && transport != nullptr) {
            const int connected = transport->IsConnected();
            transport->SetConnectedFlag(0);
            const CPortInformation& s = m_portSettings;
            m_pProtocol->SetupCommunicationsPort(s.GetBaudRate(), s.GetAutobauding(), s.GetBinary(), s.GetStopBits(),
                                                 s.GetByteSize(), s.GetFlowControl());
            transport->SetConnectedFlag(connected);
            m_bPortSettingsPending = 0;
        }
        result = ConnectProtocol(port, mode, name.c_str());
    }
    if (!result && m_pProtocol) {
        if (const LONG own = m_pProtocol->GetErrorCode())
            ReportError(own);
        SetErrorCode(kSupervisorOpenFailed);
        ReportError(GetErrorCode());
    }
    if (!created)
        delete transport;
    return result;
}

// ---- probes

int CProtocolSupervisor::QueryVek21(CLowLevelComms* transport)
{
    return CVek21Protocol::ExchangeQuery(transport, 0, this);
}

int CProtocolSupervisor::ProbeCmLogger(CLowLevelComms* transport)
{
    transport->SetPacketTimeout(kProbeTimeoutMs);
    transport->SetPacketLength(1);
    const char xon = 0x11;
    const char abort = 'Z';
    transport->SendPacket(&xon, 1);
    transport->SendPacket(&abort, 1);
    for (int i = 0; i < kProbeReads; ++i) {
        char byte = 0;
        int count = 0;
        const int read = transport->GetPacket(&byte, &count, 0, &m_bAbort, 1);
        if (read && count == 1 && byte == 'S')
            return 1;
        // A read that timed out is silence; any other error ends the probe.
        const LONG error = transport->GetLastErrorCode();
        if (!read && error != 0 && (error & 0xFFFF) != kCommsReadTimedOut)
            return 0;
    }
    return 0;
}

int CProtocolSupervisor::ProbeLogger(int* code, CLowLevelComms* transport, const char* deviceName)
{
    if (transport == nullptr)
        return 0;
    if (m_transportType == kTransportUsb || m_transportType == kTransportBluetooth)
        return ProbeUsbOrBluetooth(0, code, transport, deviceName);
    const CPortInformation& s = m_portSettings;
    transport->SetupCommunicationsPort(s.GetBaudRate(), s.GetAutobauding(), s.GetBinary(), s.GetStopBits(),
                                       s.GetByteSize(), s.GetFlowControl());
    if (!transport->Connect(s.GetPort(), 1, 0, nullptr, &m_bAbort)) {
        ReportOpenFailure(transport, true);
        return 0;
    }
    m_bAbort = 0;
    const auto cancelled = [this] {
        if (PumpMessages())
            return false;
        SetErrorCode(kSupervisorCancelled);
        ReportError(GetErrorCode());
        return true;
    };
    if (m_bPrefer21Series && QueryVek21(transport)) {
        *code = kProtocolVek21;
        return 1;
    }
    if (!m_bPrefer21Series) {
        if (ProbeCmLogger(transport)) {
            *code = kProtocolCm;
            return 1;
        }
        if (cancelled())
            return 0;
        if (QueryVek21(transport)) {
            *code = kProtocolVek21;
            return 1;
        }
        return 0;
    }
    if (ProbeCmLogger(transport)) {
        *code = kProtocolCm;
        return 1;
    }
    cancelled();
    return 0;
}

int CProtocolSupervisor::ProbeLoggerDefault(int* code, CLowLevelComms* transport)
{
    if (m_transportType == kTransportUsb || m_transportType == kTransportBluetooth)
        return ProbeUsbOrBluetooth(1, code, transport, nullptr);
    return ProbeLogger(code, transport, nullptr);
}

int CProtocolSupervisor::ProbeUsbOrBluetooth(int mode, int* code, CLowLevelComms* transport, const char* deviceName)
{
    if (transport == nullptr)
        return 0;
    if (m_pProtocol && m_pProtocol->IsConnected())
        m_pProtocol->Disconnect();
    transport->SetupCommunicationsPort(9600, 0, 0, 0, 8, 2);
    m_bAbort = 0;
    if (!transport->Connect(1, 0, mode, deviceName, &m_bAbort)) {
        ReportOpenFailure(transport, false);
        return 0;
    }
    if (!QueryVek21(transport))
        return 0;
    *code = kProtocolVek21;
    return 1;
}

// ---- listening

int CProtocolSupervisor::ListenForTelemetry(int* code, std::vector<unsigned char>* bytes, int* count)
{
    bytes->clear();
    *count = 0;
    m_portAccessAdvice.clear();
    if (m_bAbort)
        return 0;
    *code = kProtocolNone;
    if (m_transportType == kTransportUsb || m_transportType == kTransportBluetooth) {
        *code = kProtocolVek21;
        return 1;
    }
    CLowLevelComms* transport = nullptr;
    std::unique_ptr<CLowLevelComms> own;
    if (m_pProtocol && m_pProtocol->IsConnected()) {
        transport = m_pProtocol->GetTransport(0);
    } else {
        own.reset(CreateTransport(kTransportSerial));
        own->SetThreadPriority(CProtocol::GetLoggerThreadPriority(this));
        transport = own.get();
        m_pListeningTransport = transport;
    }
    const CPortInformation& s = m_portSettings;
    transport->SetupCommunicationsPort(s.GetBaudRate(), s.GetAutobauding(), s.GetBinary(), s.GetStopBits(),
                                       s.GetByteSize(), s.GetFlowControl());
    if (!transport->Connect(s.GetPort(), 1, 0, nullptr, &m_bAbort)) {
        ReportOpenFailure(transport, true);
        m_pListeningTransport = nullptr;
        return 0;
    }
    bytes->resize(kListenBufferSize);
    unsigned char* buffer = bytes->data();
    int found = 0;
    bool cancelled = false;
    const int trace = m_pCommsLayer != nullptr ? m_pCommsLayer->GetTelemetryTraceBits() : 0;
    while (!found && !cancelled && !m_bAbort && transport->IsCommsEnabled()) {
        if (!PumpMessages()) {
            SetErrorCode(kSupervisorCancelled);
            ReportError(GetErrorCode());
            cancelled = true;
        }
        const int got = transport->ReadWithSettings(kListenBufferSize, reinterpret_cast<char*>(buffer), kListenReadMs,
                                                    &m_bAbort, 1);
        *count = got;
        if (got < 1)
            continue;
        if (CVek21Protocol::IsVek21Telemetry(buffer, got, trace, this)) {
            *code = kProtocolVek21;
            found = 1;
        } else if (CCmProtocol::IsCMTelemetry(buffer, got, trace)) {
            *code = kProtocolCm;
            found = 1;
        }
    }
    m_pListeningTransport = nullptr;
    return found;
}

int CProtocolSupervisor::DetectTelemetryProtocol(int* code)
{
    std::vector<unsigned char> bytes;
    int count = 0;
    return ListenForTelemetry(code, &bytes, &count);
}

// ---- settings and cancel

int CProtocolSupervisor::SetPortSettings(int port, int baud, int autobauding, int binary, int stopBits, int byteSize,
                                         int flowControl)
{
    if (m_pProtocol)
        return m_pProtocol->SetupCommunicationsPort(baud, autobauding, binary, stopBits, byteSize, flowControl);
    m_portSettings.SetPort(port);
    m_portSettings.SetCommunicationSettings(baud, autobauding, binary, stopBits, byteSize, flowControl);
    m_bPortSettingsPending = 1;
    return 1;
}

void CProtocolSupervisor::SetAbortFlag(int flag)
{
    m_bAbort = flag;
    if (flag && m_pListeningTransport != nullptr)
        m_pListeningTransport->DisableComms();
}

void CProtocolSupervisor::Cancel()
{
    SetAbortFlag(1);
    if (m_pListeningTransport != nullptr)
        m_pListeningTransport->DisableComms();
}

int CProtocolSupervisor::PumpMessages()
{
    return CProtocol::PumpMessagesUnless([this] { return m_bAbort == 1; });
}
