#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/protocol/packet_checks.h"

#include "platform/win/clock.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<int> g_cmCommandPauseMs{CCmProtocol::kCommandPauseMs};

constexpr unsigned char kCmXon = 0x11;
constexpr unsigned char kCmAbort = 'Z';
constexpr unsigned char kCmAwake = 'S';
constexpr unsigned char kCmAcknowledge = 's';
constexpr unsigned char kCmReady = 'R';
constexpr unsigned char kCmEscape = 0x14;
constexpr int kCmEchoLength = 11;
constexpr int kCmParameterBase = 4;
constexpr int kCmCheckByte = 15;

bool IsCmLetter(char c) { return c >= 'A' && c <= 'P'; }
bool IsCmDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCmStandalone(char c) { return c == '.' || c == ' '; }

}  // namespace

CCmProtocol::CCmProtocol(CProtocolSupervisor* supervisor) : CProtocol(supervisor)
{
    if (CLowLevelComms* transport = FirstTransport())
        transport->SetPacketLength(CCmProtocolPacket::kLength);
    m_attributes.SetLoggerType(kTypeUnknown);
}

CCmProtocol::~CCmProtocol()
{
    StopTelemetryThread();
}

int CCmProtocol::SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                         int flowControl)
{
    m_portRecord.SetCommunicationSettings(baud, autobauding, binary, stopBits, byteSize, flowControl);
    return CProtocol::SetupCommunicationsPort(baud, autobauding, binary, stopBits, byteSize, flowControl);
}

void CCmProtocol::CancelCommunication()
{
    StopTelemetryThread();
    CProtocol::CancelCommunication();
    SendControlByte(kCmAbort, 0);
}

// ---- errors

void CCmProtocol::SetError(int code)
{
    m_errorCode.SetCode(code);
    ReportError(m_errorCode.GetCode());
}

void CCmProtocol::ReportTransportError(int code)
{
    // The transport's own code goes first, then the protocol's.
    if (CLowLevelComms* transport = FirstTransport())
        if (const LONG own = transport->GetLastErrorCode())
            ReportError(own);
    SetError(code);
}

// ---- the command frame

void CCmProtocol::BuildCommand(int code)
{
    std::memset(m_packet.GetBytes(), 0, CCmProtocolPacket::kLength);
    std::memset(m_encoded, 0, sizeof m_encoded);
    m_packet.GetBytes()[3] = static_cast<unsigned char>(code);
}

void CCmProtocol::SetCommandByte(int offset, unsigned value)
{
    const int at = kCmParameterBase + offset;
    if (at >= kCmParameterBase && at < kCmCheckByte)
        m_packet.GetBytes()[at] = static_cast<unsigned char>(value);
}

void CCmProtocol::SetCommandWord(int offset, unsigned value)
{
    SetCommandByte(offset, (value >> 8) & 0xFF);
    SetCommandByte(offset + 1, value & 0xFF);
}

void CCmProtocol::SetCommandLong(int offset, std::uint32_t value)
{
    SetCommandWord(offset, value >> 16);
    SetCommandWord(offset + 2, value & 0xFFFF);
}

void CCmProtocol::EncodeCommand()
{
    unsigned char* bytes = m_packet.GetBytes();
    unsigned sum = 0;
    for (int i = 0; i < kCmCheckByte; ++i)
        sum += bytes[i];
    bytes[kCmCheckByte] = static_cast<unsigned char>(-sum);
    m_encoded[0] = '.';
    for (int i = 0; i < CCmProtocolPacket::kLength; ++i) {
        m_encoded[1 + 2 * i] = static_cast<char>('A' + (bytes[i] >> 4));
        m_encoded[2 + 2 * i] = static_cast<char>('A' + (bytes[i] & 0x0F));
    }
    m_encoded[kEncodedLength - 1] = ' ';
}

// ---- the reply

void CCmProtocol::SetReplyText(const char* text, int length)
{
    std::memset(m_reply, 0, sizeof m_reply);
    if (text != nullptr && length > 0)
        std::memcpy(m_reply, text, static_cast<size_t>(length < kEncodedLength ? length : kEncodedLength));
}

void CCmProtocol::DecodeReply()
{
    unsigned char* out = m_packet.GetBytes();
    m_repeat = -1;
    int pos = m_reply[0] == '.' ? 1 : 0;
    for (int i = 0; i < CCmProtocolPacket::kLength; ++i) {
        if (m_repeat >= 0) {
            out[i] = static_cast<unsigned char>(m_lastDecoded);
            --m_repeat;
        } else {
            const char first = pos < kEncodedLength ? m_reply[pos] : '\0';
            const char second = pos + 1 < kEncodedLength ? m_reply[pos + 1] : '\0';
            if (IsCmStandalone(first)) {
                out[i] = static_cast<unsigned char>(first);
            } else if (IsCmStandalone(second)) {
                out[i] = static_cast<unsigned char>(second);
            } else if (IsCmDigit(first) && IsCmDigit(second)) {
                out[i] = static_cast<unsigned char>(m_lastDecoded);
                m_repeat = 10 * (first - '0') + (second - '0') - 1;
            } else if (IsCmLetter(first) && IsCmLetter(second)) {
                m_lastDecoded = (first - 'A') * 16 + (second - 'A');
                out[i] = static_cast<unsigned char>(m_lastDecoded);
            } else {
                out[i] = 0xFF;
            }
        }
        if (m_repeat == -1)
            pos += 2;
    }
}

int CCmProtocol::GetReplyByte(int offset) const
{
    const int at = kCmParameterBase + offset;
    return at >= 0 && at < CCmProtocolPacket::kLength ? m_packet.GetBytes()[at] : 0;
}

int CCmProtocol::GetReplyWord(int offset) const
{
    return (GetReplyByte(offset) << 8) | GetReplyByte(offset + 1);
}

std::uint32_t CCmProtocol::GetReplyLong(int offset) const
{
    return (static_cast<std::uint32_t>(GetReplyWord(offset)) << 16) | static_cast<std::uint32_t>(GetReplyWord(offset + 2));
}

// ---- the exchange

int CCmProtocol::SendControlByte(unsigned char byte, int report)
{
    CLowLevelComms* transport = FirstTransport();
    if (transport == nullptr)
        return 0;
    transport->SetPacketLength(1);
    const char c = static_cast<char>(byte);
    const int sent = transport->SendPacket(&c, 1);
    if (!sent && report == 1)
        ReportTransportError(kCmErrorSendFailed);
    return sent;
}

int CCmProtocol::ReadOneByte(unsigned char* byte)
{
    CLowLevelComms* transport = FirstTransport();
    if (transport == nullptr)
        return 0;
    transport->SetPacketLength(1);
    char c = 0;
    int count = 0;
    if (!transport->GetPacket(&c, &count, 0, &m_bCancel, 1) || count < 1)
        return 0;
    *byte = static_cast<unsigned char>(c);
    return 1;
}

int CCmProtocol::WakeUpLogger()
{
    CLowLevelComms* transport = FirstTransport();
    if (transport == nullptr)
        return 0;
    SendControlByte(kCmXon, 1);
    transport->SetPacketLength(1);
    unsigned char byte = 0;
    const auto readFailed = [this] {
        ReportTransportError(kCmErrorReadFailed);
        return 0;
    };
    if (!ReadOneByte(&byte))
        return readFailed();
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i)
            if (!ReadOneByte(&byte))
                return readFailed();
        if (byte == kCmAwake)
            break;
        if (!SendControlByte(kCmAbort, 0)) {
            ReportTransportError(kCmErrorSendFailed);
            return 0;
        }
    }
    if (!ReadOneByte(&byte))
        return readFailed();
    bool acknowledged = false;
    for (int i = 0; i < kWakeUpReads; ++i) {
        if (!ReadOneByte(&byte))
            return readFailed();
        if (!PumpMessages())
            return 0;
        if (byte == kCmAbort)
            return 0;
        if (byte == kCmReady)
            return 1;
        if (byte == kCmAwake && !acknowledged) {
            transport->Purge(1);
            if (!SendControlByte(kCmAcknowledge, 0)) {
                ReportTransportError(kCmErrorSendFailed);
                return 0;
            }
            acknowledged = true;
        }
    }
    SetError(kCmErrorNoWakeUp);
    return 0;
}

int CCmProtocol::CommandPauseMs()
{
    return g_cmCommandPauseMs.load();
}

void CCmProtocol::SetCommandPauseForTesting(int ms)
{
    g_cmCommandPauseMs.store(ms < 0 ? kCommandPauseMs : ms);
}

void CCmProtocol::WaitMilliseconds(DWORD ms)
{
    DWORD start = GetTickCount();
    if (start + ms < start)
        return;
    for (;;) {
        const DWORD now = GetTickCount();
        if (now < start)
            start = 0;
        if (!PumpMessages() || m_bCancel == 1)
            return;
        if (now >= start + ms)
            return;
        Sleep(1);
    }
}

int CCmProtocol::SendCommand()
{
    CLowLevelComms* transport = FirstTransport();
    if (transport == nullptr)
        return 0;
    EncodeCommand();
    if (!transport->SendPacket(m_encoded, kEncodedLength)) {
        ReportTransportError(kCmErrorSendFailed);
        return 0;
    }
    WaitMilliseconds(static_cast<DWORD>(CommandPauseMs()));
    return m_bCancel == 1 ? 0 : 1;
}

int CCmProtocol::ExchangeCommand(int expectedLength)
{
    if (!WakeUpLogger() || !SendCommand())
        return 0;
    CLowLevelComms* transport = FirstTransport();
    const int length = expectedLength > 0 && expectedLength <= kEncodedLength ? expectedLength : kEncodedLength;
    transport->SetPacketLength(length);
    std::memset(m_reply, 0, static_cast<size_t>(length));
    int count = 0;
    if (!transport->GetPacket(m_reply, &count, 0, &m_bCancel, 1)) {
        ReportTransportError(kCmErrorReadFailed);
        return 0;
    }
    return 1;
}

int CCmProtocol::EchoTest()
{
    BuildCommand(1);
    for (int k = 0; k < kCmEchoLength; ++k)
        SetCommandByte(k, 'A' + k);
    if (!ExchangeCommand(0))
        return 0;
    DecodeReply();
    for (int k = 0; k < kCmEchoLength; ++k) {
        if (GetReplyByte(k) != 'A' + k) {
            SetError(kCmErrorBadCheck);
            return 0;
        }
    }
    return PumpMessages() ? 1 : 0;
}

void CCmProtocol::SetSessionMode(int mode)
{
    BuildCommand(49);
    SetCommandWord(0, static_cast<unsigned>(mode));
    ExchangeCommand(0);
}

int CCmProtocol::SetTransferBaudRate()
{
    int code;
    switch (m_portRecord.GetBaudRate()) {
    case 19200: code = 1; break;
    case 38400: code = 2; break;
    default: return 0;
    }
    BuildCommand(50);
    SetCommandWord(0, static_cast<unsigned>(code));
    SetCommandWord(2, 0xFFFF);
    return ExchangeCommand(0);
}

// ---- the stream codings

int CCmProtocol::DecodeBinaryByte(unsigned char received, int* value)
{
    if (received == 0x00 || received == 0x15 || received == kCmEscape)
        return 0;
    *value = (received - 0x7F) & 0xFF;
    return 1;
}

int CCmProtocol::ReadStreamByte(int* value)
{
    unsigned char byte = 0;
    if (!ReadOneByte(&byte)) {
        ReportTransportError(kCmErrorReadFailed);
        return 0;
    }
    if (byte == kCmEscape) {
        if (!ReadOneByte(&byte)) {
            ReportTransportError(kCmErrorReadFailed);
            return 0;
        }
        *value = DecodeEscapedByte(byte);
        return 1;
    }
    return DecodeBinaryByte(byte, value);
}

void CCmProtocol::ResetStreamDecoder()
{
    m_streamLast = 0;
    m_streamRepeat = -1;
}

int CCmProtocol::ReadStreamChar(char* c)
{
    unsigned char byte = 0;
    if (!ReadOneByte(&byte)) {
        ReportTransportError(kCmErrorReadFailed);
        return 0;
    }
    const char ch = static_cast<char>(byte);
    if (ch == 'Z') {
        SetError(kCmErrorLoggerAborted);
        return 0;
    }
    if (!IsCmLetter(ch) && !IsCmDigit(ch) && !IsCmStandalone(ch))
        return 0;
    *c = ch;
    return 1;
}

int CCmProtocol::ReadStreamPair()
{
    char first = 0;
    char second = 0;
    if (!ReadStreamChar(&first))
        return 0;
    if (IsCmStandalone(first)) {
        m_streamLast = static_cast<unsigned char>(first);
        return 1;
    }
    if (!ReadStreamChar(&second))
        return 0;
    if (IsCmStandalone(second)) {
        m_streamLast = static_cast<unsigned char>(second);
        return 1;
    }
    if (IsCmDigit(first) && IsCmDigit(second)) {
        m_streamRepeat = 10 * (first - '0') + (second - '0') - 1;
        return 1;
    }
    if (IsCmLetter(first) && IsCmLetter(second)) {
        m_streamLast = (first - 'A') * 16 + (second - 'A');
        return 1;
    }
    return 0;
}

int CCmProtocol::NextStreamByte(int* value)
{
    if (m_streamRepeat >= 0) {
        --m_streamRepeat;
        *value = m_streamLast;
        return 1;
    }
    if (!ReadStreamPair()) {
        *value = -1;
        return 0;
    }
    *value = m_streamLast;
    return 1;
}

// ---- telemetry recognition

int CCmProtocol::IsCMTelemetry(const unsigned char* bytes, int count, int trace)
{
    if (bytes == nullptr)
        return 0;
    for (int i = 7; i + 1 < count; ++i) {
        if (bytes[i] != 0xF4 || bytes[i + 1] != 0xF4)
            continue;
        // Four coded values end at the first 0xF4; an escaped one takes two
        // bytes.
        int pos = i;
        bool inside = true;
        for (int step = 0; step < 4 && inside; ++step) {
            pos -= (pos >= 2 && bytes[pos - 2] == kCmEscape) ? 2 : 1;
            inside = pos >= 0;
        }
        if (!inside)
            continue;
        int values[4] = {};
        bool decoded = true;
        for (int k = 0, at = pos; k < 4 && decoded; ++k) {
            if (bytes[at] == kCmEscape) {
                values[k] = DecodeEscapedByte(bytes[at + 1]);
                at += 2;
            } else {
                decoded = DecodeBinaryByte(bytes[at], &values[k]) != 0;
                ++at;
            }
        }
        if (decoded && values[0] == values[2] && values[1] == values[3]) {
            if (trace) {
                WriteTextToTelemetryFile("\r\nIsCMTelemetry() found 2 EOBs.");
                WriteTextToTelemetryFile("\r\nIsCMTelemetry() found 2 F4s.");
            }
            return 1;
        }
    }
    return 0;
}
