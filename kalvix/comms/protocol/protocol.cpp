#include "kalvix/comms/protocol/protocol.h"

#include "kalvix/comms/bluetooth/bluetooth_comms.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/usb/usb_comms.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/logger/logger_attributes.h"

#include <array>
#include <atomic>

namespace {

constexpr int kProtocolTransportMakerCount = 3;

std::array<std::atomic<TransportMaker>, kProtocolTransportMakerCount>& TransportMakers()
{
    static std::array<std::atomic<TransportMaker>, kProtocolTransportMakerCount> makers{};
    return makers;
}

}  // namespace

void SetTransportMaker(int type, TransportMaker maker)
{
    if (type >= 0 && type < kProtocolTransportMakerCount)
        TransportMakers()[static_cast<size_t>(type)] = maker;
}

CLowLevelComms* CreateTransport(int type)
{
    // The USB and Bluetooth transports come through the table; everything
    // else, and a kind that could not be made, is a serial port.
    CLowLevelComms* transport = nullptr;
    if (type >= 0 && type < kProtocolTransportMakerCount) {
        if (const TransportMaker maker = TransportMakers()[static_cast<size_t>(type)].load())
            transport = maker();
        else if (type == kTransportUsb)
            transport = new CLowLevelUSBComms;
        else if (type == kTransportBluetooth)
            transport = new CLowLevelBluetoothComms;
    }
    if (transport == nullptr) {
        if (const TransportMaker serial = TransportMakers()[kTransportSerial].load())
            transport = serial();
    }
    return transport != nullptr ? transport : new CLowLevelComms;
}

int CProtocol::GetLoggerThreadPriority(const CProtocolSupervisor* supervisor)
{
    const CCommsLayer* layer = supervisor != nullptr ? supervisor->GetCommsLayer() : nullptr;
    const CLogger* logger = layer != nullptr ? layer->GetLogger() : nullptr;
    return logger != nullptr ? logger->GetTransportThreadPriority() : 0;
}

CProtocol::CProtocol(CProtocolSupervisor* supervisor)
    : m_pSupervisor(supervisor), m_transportThreadPriority(GetLoggerThreadPriority(supervisor))
{
    m_errorCode.SetFacility(kFacilityProtocol);
    m_transports.push_back(CreateTransport(kTransportSerial));
    m_transports.front()->SetThreadPriority(m_transportThreadPriority);
}

CProtocol::~CProtocol()
{
    for (CLowLevelComms* transport : m_transports)
        DropTransport(transport);
    m_transports.clear();
    m_pEventSink = nullptr;
}

void CProtocol::DropTransport(CLowLevelComms* transport)
{
    if (transport == nullptr)
        return;
    transport->Purge(0);
    if (transport->IsConnected())
        transport->Disconnect();
    delete transport;
}

CLowLevelComms* CProtocol::GetTransport(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_transports.size()))
        return nullptr;
    return m_transports[static_cast<size_t>(index)];
}

CLowLevelComms* CProtocol::GetCurrentTransport() const
{
    return GetTransport(m_currentTransport);
}

void CProtocol::AdvanceTransport()
{
    const int next = m_currentTransport.load() + 1;
    m_currentTransport = next >= static_cast<int>(m_transports.size()) ? 0 : next;
}

void CProtocol::SetTransport(CLowLevelComms* transport, int index)
{
    if (index >= 0 && index < static_cast<int>(m_transports.size()))
        m_transports[static_cast<size_t>(index)] = transport;
}

void CProtocol::ReplaceTransport(CLowLevelComms* transport)
{
    if (m_transports.empty()) {
        m_transports.push_back(transport);
    } else if (m_transports.front() != transport) {
        DropTransport(m_transports.front());
        m_transports.front() = transport;
    }
    if (m_pEventSink)
        InstallDataHook();
}

void CProtocol::SetTransportType(int type)
{
    m_transportType = type;
    CLowLevelComms* current = FirstTransport();
    if (current == nullptr)
        return;
    // Only the three known kinds change the transport; a serial request
    // replaces USB or Bluetooth and keeps a serial port.
    const int kind = current->GetTransportKind();
    bool replace = false;
    switch (type) {
    case kTransportUsb: replace = kind != kTransportUsb; break;
    case kTransportBluetooth: replace = kind != kTransportBluetooth; break;
    case kTransportSerial: replace = kind == kTransportUsb || kind == kTransportBluetooth; break;
    default: break;
    }
    if (replace) {
        CLowLevelComms* made = CreateTransport(type);
        made->SetThreadPriority(m_transportThreadPriority);
        ReplaceTransport(made);
    }
}

int CProtocol::Connect(int port, int mode, const char* deviceName)
{
    CLowLevelComms* transport = FirstTransport();
    return transport ? transport->Connect(port, 0, mode, deviceName, &m_bCancel) : 0;
}

int CProtocol::Disconnect()
{
    CLowLevelComms* transport = FirstTransport();
    return transport ? transport->Disconnect() : 0;
}

int CProtocol::IsConnected() const
{
    CLowLevelComms* transport = FirstTransport();
    return transport ? transport->IsConnected() : 0;
}

CString CProtocol::GetDeviceName() const
{
    CLowLevelComms* transport = FirstTransport();
    return transport ? CString(transport->GetDeviceName().c_str()) : CString();
}

void CProtocol::SetReceiveTimeout(int ms)
{
    for (CLowLevelComms* transport : m_transports)
        if (transport != nullptr)
            transport->SetPacketTimeout(ms);
}

void CProtocol::SetCommsMethod(int source, int kind)
{
    m_telemetrySource = source;
    m_downloadKind = kind;
}

void CProtocol::SetTraceOptions(unsigned short bits)
{
    m_traceOptions = bits;
    m_bTraceOn = (bits & 3) != 0 ? 1 : 0;
}

namespace {

int SwapProtocolOption(int& option, int value)
{
    const int previous = option;
    option = value;
    return previous;
}

}  // namespace

int CProtocol::SetChannelOption(int value)
{
    return SwapProtocolOption(m_channelOption, value);
}

int CProtocol::SetEventOption(int value)
{
    return SwapProtocolOption(m_eventOption, value);
}

int CProtocol::SetEventModeOption(int value)
{
    return SwapProtocolOption(m_eventModeOption, value);
}

int CProtocol::SetRetryOption(int value)
{
    return SwapProtocolOption(m_retryOption, value);
}

void CProtocol::SetTelemetryTemperatureLimit(const CDegreesC& limit)
{
    m_telemetryStatus.SetTemperatureLimit(limit);
}

void CProtocol::InstallDataHook()
{
    if (CLowLevelComms* transport = FirstTransport())
        transport->SetDataHook([this](const SCommsDataRequest& request) { return OnTransportEvent(request); });
}

void CProtocol::SetEventSink(ProtocolDataSink sink)
{
    if (FirstTransport() != nullptr && sink != nullptr)
        InstallDataHook();
    m_pEventSink = std::move(sink);
}

int CProtocol::OnTransportEvent(const SCommsDataRequest& request)
{
    if (m_pEventSink)
        m_pEventSink(SProtocolDataRequest{this, request.data, request.length});
    return 1;
}

int CProtocol::PumpMessagesUnless(const std::function<bool()>& cancelled)
{
    ICommsMessagePump* pump = CommsMessagePump();
    if (pump == nullptr)
        return 1;
    while (pump->HasWaitingMessage()) {
        if (cancelled())
            return 0;
        if (!pump->PumpWaitingMessage())
            return 0;
    }
    return 1;
}

int CProtocol::PumpMessages()
{
    return PumpMessagesUnless([this] { return m_bCancel == 1; });
}

void CProtocol::ReportError(LONG code)
{
    if (m_pSupervisor != nullptr)
        m_pSupervisor->ReportError(code);
}

// ---- default operations

void CProtocol::SetInitialTelemetryData(const unsigned char*, int) {}
int CProtocol::GetProtocolType() { return kProtocolNone; }
int CProtocol::GetSessionState() { return 0; }
int CProtocol::ConnectTelemetry(int, const char*) { return 0; }

int CProtocol::SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                       int flowControl)
{
    CLowLevelComms* transport = FirstTransport();
    return transport ? transport->SetupCommunicationsPort(baud, autobauding, binary, stopBits, byteSize, flowControl)
                     : 0;
}

int CProtocol::DoFastDownload() { return 0; }
int CProtocol::EndDownload() { return 0; }
void CProtocol::RaiseBaudRate() {}
void CProtocol::RestoreBaudRate() {}
int CProtocol::BeginSession() { return 1; }
int CProtocol::DoReset(CString*, int) { return 0; }
int CProtocol::EndReset(int, int) { return 1; }
int CProtocol::StartLogging() { return 0; }
int CProtocol::GetLoggerInformation(CLoggerCapabilities*, CVolatile*, int) { return 0; }
int CProtocol::GetLoggerIdentity(CLoggerCapabilities*) { return 0; }
int CProtocol::VerifyLoggerTag(const CString&) { return 0; }
int CProtocol::GetPacketData(CPacketData*, int*, int*, int, int) { return 0; }
int CProtocol::GetPacketHeader(CPacketHeader*, int) { return 0; }

int CProtocol::GetDefaultLoggerAttributes(CLoggerAttributes* attributes, int)
{
    if (attributes != nullptr)
        *attributes = m_attributes;
    return 1;
}

int CProtocol::GetLoggerAttributes(CLoggerAttributes*) { return 0; }

int CProtocol::SetLoggerAttributes(const CLoggerAttributes& attributes)
{
    m_attributes = attributes;
    return 1;
}

int CProtocol::GetDefaultCommunicationCapabilities(CLoggerCommunicationCapabilities*, int) { return 0; }
int CProtocol::GetCommunicationCapabilities(CLoggerCommunicationCapabilities*) { return 0; }
int CProtocol::GetDefaultLimitProfile(CLimitProfile*, int) { return 0; }
int CProtocol::GetLimitProfile(CLimitProfile*) { return 0; }
int CProtocol::GetDefaultProbeProfile(CProbeProfile*, int) { return 0; }
int CProtocol::GetProbeProfile(CProbeProfile*) { return 0; }
int CProtocol::GetRunProbeProfile(CProbeProfile*, CVekfile*) { return 0; }
int CProtocol::GetDefaultTriggerCapabilities(CTriggerCapabilities*, int) { return 0; }
int CProtocol::GetTriggerCapabilities(CTriggerCapabilities*) { return 0; }
int CProtocol::GetDefaultSampleProfile(CSampleProfile*, int) { return 0; }
int CProtocol::GetSampleProfile(CSampleProfile*, int) { return 0; }
int CProtocol::SetDownloadProfiles(CSampleProfile*, CProbeProfile*) { return 0; }
int CProtocol::GetDefaultTriggerProfile(CTriggerProfile*, int) { return 0; }
int CProtocol::GetTriggerProfile(CTriggerProfile*) { return 0; }
int CProtocol::ReservedOperation(int) { return 0; }
int CProtocol::GetVolatileForParameters(CResetParameters*, CVolatile*) { return 0; }
int CProtocol::GetVolatile(CVolatile*) { return 0; }
int CProtocol::GetLoggerProgress(int*) { return 0; }
int CProtocol::SetSampleProfile(const CSampleProfile&) { return 0; }
int CProtocol::SetProbeProfile(const CProbeProfile&) { return 0; }
int CProtocol::SetTriggerProfile(const CTriggerProfile&) { return 0; }
int CProtocol::GetLoggerStatistics(CLoggerStatistics*) { return 0; }

void CProtocol::CancelCommunication()
{
    m_bCancel = 1;
    if (CLowLevelComms* transport = FirstTransport()) {
        transport->Purge(0);
        transport->DisableComms();
    }
}

void CProtocol::SetCancelFlag(int value) { m_bCancel = value; }
int CProtocol::StopTelemetry() { return 0; }
LONG CProtocol::GetErrorCode() { return m_errorCode.GetCode(); }

int CProtocol::GetNumberOfTIs(int* count)
{
    if (count != nullptr)
        *count = 0;
    return 0;
}

int CProtocol::RunLoggerTest(int) { return 0; }
int CProtocol::GetNumberOfMissedTelemetryPackets(CPacketData*, CPacketHeader*) { return 0; }
int CProtocol::GetStopMarkerPacket(CPacketData*, CPacketHeader*) { return 0; }
int CProtocol::ReadRunInformation(int, int, int, int, int) { return 1; }
int CProtocol::DeleteRuns() { return 1; }
int CProtocol::ReadRax21Status(int*, BYTE*) { return 0; }
CObject* CProtocol::WriteRax21Channel(int, int) { return nullptr; }
int CProtocol::ReadRax21Settings(int*, int*) { return 0; }
CObject* CProtocol::WriteRax21Settings(int, int) { return nullptr; }
int CProtocol::QueryLogger() { return 0; }
int CProtocol::GetReceiverConfiguration(CRadioReceiver*, int, int, int, int) { return 0; }
int CProtocol::GetRadioReceivers(std::vector<CRadioReceiver>*, int, int, int) { return 0; }
int CProtocol::SetReceiverConfiguration(int, int, int, std::vector<CRadioReceiver>*) { return 0; }
int CProtocol::SetReceiverList(std::vector<CRadioReceiver>*) { return 0; }
int CProtocol::QueryReceivers(int*, std::vector<CRadioReceiver>*) { return 0; }
int CProtocol::GetRax21ROWFrequency(double*, double*, CRadioReceiver*, int, int) { return 0; }
int CProtocol::GetRax21MaxChannels(int*, CRadioReceiver*, int) { return 0; }
int CProtocol::GetRax21NarrowBandBitMask(int*, CRadioReceiver*, int) { return 0; }
int CProtocol::ReadRax21SecureBlock(std::vector<unsigned short>*, CRadioReceiver*, int) { return 0; }
