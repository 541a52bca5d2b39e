// CM downloads: the set-up exchange, then the record stream decoded one
// byte per call, each completed reading handed out with its channel and
// time offset.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/foundation/maths/unset.h"

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_monitors.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/probe.h"
#include "platform/afx/datetime.h"
#include "platform/win/clock.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kCmReadingMarkerStart = 0xFF00;
constexpr DWORD kCmSecondChangeWaitMs = 1000;

// Hundredths of a second within the hour of a local time.
long HundredthsOfHour(const SYSTEMTIME& t)
{
    return 6000L * t.wMinute + 100L * t.wSecond + t.wMilliseconds / 10;
}

}  // namespace

int CCmProtocol::TriggerTypeFromModeCode(int code)
{
    switch (code) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    case 4: return 4;
    case 5: return 5;
    default: return 8;
    }
}

void CCmProtocol::SetConversion(double multiplier, double divisor, double offset)
{
    m_multiplier = multiplier;
    m_divisor = divisor;
    m_offset = offset;
}

void CCmProtocol::SetChannelLayout(int channels, unsigned mask, int readingsPerChannel)
{
    m_channelCount = channels;
    m_channelMask = mask;
    m_readingsPerChannel = readingsPerChannel;
}

double CCmProtocol::ConvertDownloadReading(unsigned code) const
{
    code &= 0xFFFF;
    if (code >= kCmReadingMarkerStart || m_divisor == 0.0)
        return ConvertReadingCode(code >= kCmReadingMarkerStart ? code : 0xFFFF);
    return std::floor((code * m_multiplier / m_divisor + m_offset + 0.5) / 10.0) / 10.0;
}

COleDateTime CCmProtocol::VekDateTimeToOleDateTime(const char* code)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -100; };
    const auto extended = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 10;
        return -100;
    };
    const int twoDigits = digit(code[1]) * 10 + digit(code[2]);
    const int year = twoDigits < 50 ? 2000 + twoDigits : 1900 + twoDigits;
    const int month = code[0] - 'A';
    const int day = extended(code[3]);
    const int hour = extended(code[4]);
    const int minute = digit(code[5]) * 10 + digit(code[6]);
    COleDateTime time;
    if (twoDigits < 0 || minute < 0 || time.SetDateTime(year, month, day, hour, minute, 0) != 0 ||
        time.GetStatus() != COleDateTime::valid)
        time.SetDateTime(1950, 1, 1, 0, 0, 0);
    return time;
}

COleDateTimeSpan CCmProtocol::LongTimeToOleDateTimeSpan(long seconds)
{
    // The span is the seconds given, however many days they make.
    return COleDateTimeSpan(static_cast<double>(seconds) / 86400.0);
}

// ---- what the download tells the logger object

CLoggerStatusMonitor* CCmProtocol::StatusMonitor() const
{
    CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
    return layer != nullptr ? layer->GetStatusMonitor() : nullptr;
}

CLogger* CCmProtocol::OwnerLogger() const
{
    CCommsLayer* layer = m_pSupervisor != nullptr ? m_pSupervisor->GetCommsLayer() : nullptr;
    return layer != nullptr ? layer->GetLogger() : nullptr;
}

void CCmProtocol::ReportLoggerCondition()
{
    CLoggerStatusMonitor* monitor = StatusMonitor();
    if (monitor == nullptr)
        return;
    const int type = GetLoggerType();
    // A logger of type 2 has no internal limit to check against.
    monitor->ReportTemperatureCheck(CDegreesC(m_internalTemperature, kUnitCelsius),
                                    *m_attributes.GetMaximumWorkingTemperature(), nullptr, type != 2 ? 1 : 0, 1);
    if (type == 2 && ((m_statusA | m_statusB) & 0x80) != 0)
        monitor->ReportAlarm();
    if (m_statusB & 0x01)
        monitor->ReportStatusCode(1, nullptr);
    else if (m_statusB & 0x02)
        monitor->ReportStatusCode(7, nullptr);
}

void CCmProtocol::ReportRunStartTime()
{
    CLogger* logger = OwnerLogger();
    CLoggerStatusMonitor* monitor = StatusMonitor();
    if (logger == nullptr || monitor == nullptr)
        return;
    CTriggerProfile* trigger = logger->GetResetParameters()->GetTriggerProfile();
    CTriggerDefinitions* definitions = trigger->GetTriggerDefinitions(0);
    if (CTriggerQuantity* first = definitions != nullptr ? definitions->GetTriggerQuantity(0) : nullptr) {
        first->SetTriggerTime(m_runStartTime);
    } else {
        CTriggerQuantity condition = m_triggerCondition;
        condition.SetTriggerTime(m_runStartTime);
        CTriggerDefinitions made;
        made.AddTriggerQuantity(condition);
        trigger->RemoveAll();
        trigger->AddTriggerDefinitions(made);
    }
    monitor->ReportAttributesAndTrigger(nullptr, trigger);
}

void CCmProtocol::ReportDownloadTrigger()
{
    CLogger* logger = OwnerLogger();
    CLoggerStatusMonitor* monitor = StatusMonitor();
    if (logger == nullptr || monitor == nullptr)
        return;
    logger->GetResetParameters()->SetTriggerProfile(m_downloadTrigger);
    monitor->ReportAttributesAndTrigger(nullptr, logger->GetResetParameters()->GetTriggerProfile());
}

// ---- set-up

int CCmProtocol::GetProbeProfile(CProbeProfile* target)
{
    if (m_channelCount > 8) {
        BuildCommand(57);
        if (Query())
            m_channelMask = static_cast<unsigned>(GetReplyByte(0) | (GetReplyByte(1) << 8));
    }
    BuildCommand(16);
    const int result = Query();
    if (!result)
        return 0;
    if (m_channelCount <= 8)
        m_channelMask = static_cast<unsigned>(GetReplyByte(0));
    const unsigned inRange = m_channelCount >= 32 ? 0xFFFFFFFFu : ((1u << m_channelCount) - 1);
    // Counted afresh: the capabilities and the reset parameters both read
    // the profile, and the remaining time divides by this count.
    m_enabledChannelCount = std::popcount(m_channelMask & inRange);
    m_triggerCondition.SetTriggerLevel(ConvertReadingCode(static_cast<unsigned>(GetReplyWord(1))));
    m_triggerCondition.SetTriggerType(TriggerTypeFromModeCode(GetReplyByte(5)));
    m_triggerCondition.SetDefinedFlag(1);
    m_readingsPerChannel = GetReplyWord(6);
    m_attributes.SetRecordedSampleCount(m_readingsPerChannel);
    if (target != nullptr) {
        target->RemoveAllProbes();
        const int probes = m_attributes.GetProbeCount();
        for (int i = 0; i < probes; ++i) {
            CProbe probe;
            probe.SetVariant(3);
            probe.SetProbeType(GetLoggerType() == 7 && i == probes - 1 && m_channelOption == 1 ? 7 : 18);
            target->AddProbe(probe);
        }
        unsigned mask = m_channelMask;
        if (GetLoggerType() == 7 && m_channelOption == 1 && probes > 0)
            mask |= 1u << (probes - 1);
        target->SetEnabledMask(mask);
    }
    if (GetLoggerType() == 7 && !m_bChannelTableRead) {
        // The capacity words of the channel groups, read once.
        int tableResult = result;
        for (int i = 2; i <= 8; ++i) {
            BuildCommand(62);
            SetCommandByte(0, 1);
            SetCommandByte(1, static_cast<unsigned>(2 * i + 1));
            tableResult = Query();
            m_channelTable[i] = tableResult ? static_cast<long>(GetReplyLong(2)) : 0;
        }
        m_bChannelTableRead = 1;
        return tableResult;
    }
    return result;
}

int CCmProtocol::ReadDownloadHeader()
{
    BuildCommand(13);
    if (!Query())
        return 0;
    BuildCommand(2);
    if (!Query())
        return 0;
    BuildCommand(3);
    if (!Query())
        return 0;
    if (m_channelCount == 0)
        m_channelCount = GetReplyByte(8);
    m_enabledChannelCount = 0;
    if (!GetProbeProfile(&m_probeProfile))
        return 0;
    BuildCommand(7);
    if (!Query())
        return 0;
    for (int i = 0; i < 8; ++i)
        m_startDateBytes[i] = static_cast<unsigned char>(GetReplyByte(i));
    return 1;
}

int CCmProtocol::ComputeExpectedSize()
{
    BuildCommand(16);
    const int result = Query();
    const int type = GetLoggerType();
    const long c = static_cast<long>(m_channelOption + m_enabledChannelCount) * (m_readingsPerChannel + 10);
    if (type == 4 || type == 11) {
        m_expectedBytes = c * 2 + 66;
    } else if (type == 2 || type == 3 || type == 7) {
        m_expectedBytes = c * 2;
    } else {
        m_expectedBytes = (c + m_channelCount + m_channelOption + 65) * 2;
        if (HasLongDownloadHeader(type))
            m_expectedBytes += 22;
        if (HasClock(type))
            m_expectedBytes += 22;
    }
    return m_readingsPerChannel < 2 ? 0 : result;
}

int CCmProtocol::SendTime()
{
    SYSTEMTIME t1;
    GetLocalTime(&t1);
    BuildCommand(1);
    if (!ExchangeCommand(0))
        return 0;
    SYSTEMTIME t2 = t1;
    BuildCommand(1);
    if (ExchangeCommand(0))
        GetLocalTime(&t2);
    long elapsed = HundredthsOfHour(t2) - HundredthsOfHour(t1);
    if (elapsed < 0)
        elapsed += 360000;  // the hour changed between the readings
    const long correction = (elapsed / 4 + 50) / 100;
    BuildCommand(61);
    SetCommandByte(0, 2);
    // Wait for the next second so the value is set at its start; a clock
    // that does not move ends the wait after a second.
    const long long startSecond = kalvix::afx::WallClockMicroseconds() / 1000000;
    const DWORD startTick = GetTickCount();
    while (kalvix::afx::WallClockMicroseconds() / 1000000 == startSecond &&
           GetTickCount() - startTick < kCmSecondChangeWaitMs) {
        if (!PumpMessages())
            return 0;
        Sleep(1);
    }
    const long long now = kalvix::afx::WallClockMicroseconds() / 1000000;
    SetCommandLong(1, static_cast<std::uint32_t>(now + correction));
    if (!ExchangeCommand(0))
        return 0;
    DecodeReply();
    return 1;
}

int CCmProtocol::IncrementProbeSequence()
{
    for (int i = m_currentChannel + 1; i < m_channelCount; ++i) {
        const bool enabled = i < 32 && (m_channelMask >> i) & 1u;
        if (enabled || (i == m_channelCount - 1 && m_channelOption == 1)) {
            m_currentChannel = i;
            return 1;
        }
    }
    return 0;
}

int CCmProtocol::StartDownload(CLoggerCapabilities* capabilities, CVekfile*)
{
    if (m_telemetrySource == 1 || m_telemetrySource == 2) {
        m_bFinished = 1;
        if (m_bTraceOn) {
            const CString now = COleDateTime::GetCurrentTime().Format("%d/%m/%y %H:%M:%S");
            const std::string line = std::string("\r\n----------------") + now.GetString() + "----------------\r\n" +
                                     (m_telemetrySource == 1 ? "Hardwired" : "Radio") + " telemetry started.\r\n";
            TraceTelemetry(line.c_str());
        }
        const int session = StartTelemetrySession();
        if (!NotCancelled())
            return 0;
        if (session)
            m_bFinished = 0;
        if (!StartTelemetryThread())
            return 0;
        return session;
    }
    m_bFinished = 1;
    m_bSequenceDone = 0;
    m_bSequenceDone2 = 0;
    FullPurge();
    if (!ReadLoggerDiagnostics())
        return 0;
    ReportLoggerCondition();
    if (!ReadSerialNumber() || !NotCancelled())
        return 0;
    if (!EchoTest()) {
        SendControlByte(0x11, 1);
        return 0;
    }
    const int type = GetLoggerType();
    if (type != 7 && !ReadTemperatures())
        return 0;
    if (!ReadSessionAcknowledge() || !NotCancelled())
        return 0;
    if (!ReadDownloadHeader()) {
        SendControlByte(0x11, 1);
        return 0;
    }
    if (IsSessionLogger(type))
        SetSessionMode(1);
    if (!ComputeExpectedSize()) {
        SetError(kCmErrorNothingToDownload);
        return 0;
    }
    ResetDownloadDecoder();
    if (HasClock(type) && m_portRecord.GetBinary() == 1) {
        BuildCommand(56);
        SetCommandByte(0, 1);
        m_bBinaryTransfer = ExchangeCommand(0);
        if (!m_bBinaryTransfer)
            return 0;
    }
    if (HasClock(type) && m_portRecord.GetAutobauding() == 1 && SetTransferBaudRate()) {
        const CPortInformation& p = m_portRecord;
        CProtocol::SetupCommunicationsPort(p.GetBaudRate(), p.GetAutobauding(), p.GetBinary(), p.GetStopBits(),
                                           p.GetByteSize(), p.GetFlowControl());
    }
    if (HasClock(type) && !SendTime())
        return 0;
    m_currentChannel = -1;
    IncrementProbeSequence();
    m_previousChannel = m_currentChannel;
    SetInternalChannelOption(m_channelOption);
    if (!SendDataRequestPreamble())
        return 0;
    BuildCommand(8);
    const int result = ExchangeCommand(IsCompactLogger(type) ? 16 : 0);
    if (result) {
        // The run's probes are those of the download header: the profile
        // read before the download (with no channels known yet) is empty.
        if (capabilities != nullptr) {
            capabilities->SetAttributes(m_attributes);
            capabilities->SetProbeProfile(m_probeProfile);
        }
        m_bFinished = 0;
    }
    m_bReadingsFailed = 0;
    return result && NotCancelled() ? result : 0;
}

void CCmProtocol::ResetDownloadDecoder()
{
    m_bBinaryTransfer = 0;
    ResetStreamDecoder();
    m_bytesProcessed = 0;
    m_readingsDelivered = 0;
    m_headerCount = 0;
    m_iPairIndex = 0;
    m_iReadingNumber = 0;
    m_recordPosition = 0;
    m_readingBytes[0] = m_readingBytes[1] = 0;
    m_bReadingAvailable = 0;
    m_sampleIntervalMs = 0;
}

void CCmProtocol::BeginStream(int binary)
{
    ResetDownloadDecoder();
    m_bBinaryTransfer = binary;
    m_bSequenceDone = 0;
    m_bSequenceDone2 = 0;
    m_bReadingsFailed = 0;
    m_previousChannel = m_currentChannel;
    m_bFinished = 0;
}

int CCmProtocol::GetLoggerProgress(int* percent)
{
    if (percent == nullptr)
        return 0;
    // A telemetry session has no size to count against: it shows how far
    // the logger's packets have come.
    if (m_telemetrySource != 0) {
        *percent = m_lastSequence;
        return 1;
    }
    if (m_expectedBytes == 0)
        return 0;
    const long long value = static_cast<long long>(m_bytesProcessed) * 100 / m_expectedBytes;
    *percent = static_cast<int>(value > 100 ? 100 : value);
    return 1;
}

// ---- the stream

int CCmProtocol::ReadDownloadByte(int* value)
{
    return m_bBinaryTransfer ? ReadStreamByte(value) : NextStreamByte(value);
}

int CCmProtocol::GetPacketData(CPacketData* data, int* finished, int* count, int, int reconnect)
{
    if (finished != nullptr)
        *finished = 0;
    if (count != nullptr)
        *count = 0;
    if (!m_bDownloadStarted) {
        m_bDownloadStarted = 1;
        m_downloadStartTime = COleDateTime::GetCurrentTime();
    }
    if (reconnect == 1) {
        FullPurge();
        SendControlByte(0x11, 1);
        if (!GetLoggerDeviceType())
            return 0;
    }
    if (m_downloadKind == 2) {
        if (data != nullptr)
            data->SetPacketKind(2);
        if (!HasCurrentReadings() && GetLoggerType() != 11)
            return 0;
        BuildCommand(19);
        SetCommandByte(0, static_cast<unsigned>(InternalChannelNumber()));
        if (!Query())
            return 0;
        const double internal = ConvertReadingCode(static_cast<unsigned>(GetReplyWord(8)));
        int result = 1;
        for (int i = 0; i < m_attributes.GetProbeCount(); ++i) {
            BuildCommand(19);
            SetCommandByte(0, static_cast<unsigned>(IsCompactLogger(GetLoggerType()) ? i + 1 : i));
            result = Query();
            if (result && data != nullptr)
                data->AddReading(ConvertReadingCode(static_cast<unsigned>(GetReplyWord(8))));
        }
        if (data != nullptr)
            data->AddReading(internal);
        return result;
    }
    if (m_telemetrySource != 0) {
        int stopped = 0;
        const int taken = ReadTelemetryPacket(&stopped);
        if (finished != nullptr)
            *finished = stopped;
        if (data != nullptr)
            data->SetPacketKind(m_downloadKind == 3 ? 1 : 3);
        if (taken == 1 && m_bTelemetryReading) {
            ++m_bytesProcessed;
            ++m_readingsDelivered;
            // Only the readings the packet carries; further probes have none.
            const int carried = static_cast<int>(m_telemetryReadings.size());
            for (int i = 0; i < m_attributes.GetProbeCount() && data != nullptr; ++i)
                data->AddReading(i < carried ? m_telemetryReadings[static_cast<size_t>(i)] : kUnsetNoValueAtTime);
        }
        return 1;
    }
    if (data != nullptr)
        data->SetPacketKind(0);
    int result = 0;
    int byte = 0;
    if (ReadDownloadByte(&byte)) {
        if (m_bSequenceDone2)
            m_bReadingAvailable = 0;
        if (m_bSequenceDone)
            m_bSequenceDone2 = 1;
        if (ProcessVeks(byte)) {
            ++m_bytesProcessed;
            if (m_bReadingAvailable) {
                ++m_readingsDelivered;
                // The reading belongs to the channel the stream was on
                // before it (the header reports the same channel).
                if (data != nullptr) {
                    data->SetChannel(static_cast<int>(m_previousChannel));
                    data->AddReading(m_lastReading);
                }
            }
            result = 1;
        }
    }
    if (finished != nullptr)
        *finished = m_bFinished;
    return result;
}

int CCmProtocol::GetPacketHeader(CPacketHeader* header, int)
{
    if (header == nullptr)
        return 0;
    header->SetReadingLayout(CPacketHeader::kLayoutProbeOrder);
    header->SetHeaderCode1(0);
    header->SetHeaderCode2(1);
    if (m_downloadKind >= 1 && m_downloadKind <= 3) {
        header->SetScope(1);
        return 1;
    }
    header->SetTime(CMilliseconds(static_cast<long long>(m_readingsDelivered - 1) * m_sampleIntervalMs));
    if (m_currentChannel == m_previousChannel) {
        header->SetProbe(static_cast<std::uint32_t>(m_currentChannel));
    } else {
        header->SetProbe(static_cast<std::uint32_t>(m_previousChannel));
        m_previousChannel = m_currentChannel;
        m_readingsDelivered = 0;
    }
    header->SetScope(m_telemetrySource != 0 ? 1 : 0);
    return m_sampleIntervalMs != 0 ? 1 : 0;
}

int CCmProtocol::ProcessVeks(int byte)
{
    m_bReadingAvailable = 0;
    if (m_headerCount >= 12) {
        ProcessVekRecord(byte);
        return 1;
    }
    m_headerBytes[m_headerCount++] = byte & 0xFF;
    const int type = GetLoggerType();
    if (m_bReadingsFailed && (type == 2 || type == 3)) {
        m_bFinished = 1;
        return 0;
    }
    if (m_headerCount == 12) {
        m_headerCount = 13;
        if (DecodeVekHeader() != 0) {
            m_bFinished = 1;
            return 0;
        }
    }
    return 1;
}

int CCmProtocol::DecodeVekHeader()
{
    const int* h = m_headerBytes;
    if (((h[0] + h[1] + h[2]) & 0xFF) != 0) {
        SetError(kCmErrorBadCheck);
        m_recordLength = 0;
        return 1;
    }
    const int length = (h[0] << 8) | h[1];
    if (length == 0)
        return 2;
    if (((h[3] + h[4] + h[5]) & 0xFF) != 0) {
        SetError(kCmErrorBadCheck);
        m_recordLength = 0;
        return 1;
    }
    m_sVekHeader.m_iRecordType = (h[3] << 8) | h[4];
    m_sVekHeader.m_iVekNumber = (h[6] << 8) | h[7];
    m_sVekHeader.m_iProbeNumber = (h[8] << 8) | h[9];
    m_sVekHeader.m_iSubCode = (h[10] << 8) | h[11];
    m_recordLength = length - 13;
    m_recordPosition = 0;
    m_processPosition = 0;
    return 0;
}

int CCmProtocol::ProcessVekRecord(int byte)
{
    ++m_recordPosition;
    const bool global = m_sVekHeader.m_iProbeNumber == 0 || m_sVekHeader.m_iVekNumber == 0;
    if (m_recordPosition > m_recordLength && global)
        m_headerCount = 0;
    switch (m_sVekHeader.m_iRecordType) {
    case RECTYPE_DATA: return ProcessDataRecord(byte);
    case RECTYPE_PROCESSDATA: return ProcessProcessRecord(byte);
    default: return 0;
    }
}

int CCmProtocol::ProcessDataRecord(int byte)
{
    switch (m_sVekHeader.m_iVekNumber) {
    case PT_VEK0_GLOBAL: return m_sVekHeader.m_iSubCode == 0 ? ProcessSubRecordType0(byte) : 0;
    case PT_VEK1_GLOBAL: return ProcessVek1GlobalRecord(byte);
    default: return 0;
    }
}

int CCmProtocol::ProcessVek1GlobalRecord(int byte)
{
    const int position = m_recordPosition;
    if (m_sVekHeader.m_iProbeNumber != 0) {
        if (position >= 9 && !ProcessReadings(byte)) {
            m_headerCount = 0;
            m_iPairIndex = 0;
            m_bReadingsFailed = 1;
        }
        return 1;
    }
    switch (m_sVekHeader.m_iSubCode) {
    case 0:
        if (position >= 4 && position <= 7) {
            m_collected = (position == 4 ? 0 : m_collected << 8) | static_cast<std::uint32_t>(byte & 0xFF);
            if (position == 7) {
                m_attributes.SetIdentityString(CString(std::to_string(m_collected)), 0);
                if (CLoggerStatusMonitor* monitor = StatusMonitor())
                    monitor->ReportAttributesAndTrigger(&m_attributes, nullptr);
            }
        }
        if (position > 20)
            m_headerCount = 0;
        return 1;
    case 1: return ProcessSubRecordType1(byte);
    case 2: return ProcessSubRecordType2(byte);
    default: return 1;
    }
}

int CCmProtocol::ProcessSubRecordType0(int byte)
{
    const int position = m_recordPosition;
    if (position > 20)
        m_headerCount = 0;
    if (position >= 8 && position <= 11)
        m_lDeltaTOffset = static_cast<long>((position == 8 ? 0u : static_cast<std::uint32_t>(m_lDeltaTOffset) << 8) |
                                            static_cast<std::uint32_t>(byte & 0xFF));
    if (position >= 12 && position <= 18)
        m_dateCode[position - 12] = static_cast<char>(byte);
    if (position == 19) {
        m_dateCode[7] = 0;
        m_runStartTime = VekDateTimeToOleDateTime(m_dateCode) + LongTimeToOleDateTimeSpan(m_lDeltaTOffset) +
                         LongTimeToOleDateTimeSpan(byte & 0xFF);
        ReportRunStartTime();
    }
    return 1;
}

int CCmProtocol::ProcessSubRecordType1(int byte)
{
    const int position = m_recordPosition;
    if (position < 3 || position > 12)
        return 1;
    m_collected = (position == 3 || position == 5 || position == 7 || position == 9 ? 0 : m_collected << 8) |
                  static_cast<std::uint32_t>(byte & 0xFF);
    switch (position) {
    case 4: m_multiplier = static_cast<double>(m_collected & 0xFFFF); break;
    case 6:
        m_divisor = static_cast<double>(m_collected & 0xFFFF);
        if (m_divisor == 0.0) {
            // No reading can be converted: the record is damaged.
            SetError(kCmErrorBadCheck);
            m_bFinished = 1;
        }
        break;
    case 8: m_offset = static_cast<double>(static_cast<std::int16_t>(m_collected & 0xFFFF)); break;
    case 12: m_sampleIntervalMs = static_cast<long>(m_collected) * 10; break;
    default: break;
    }
    if (position == 4 || position == 6 || position == 8)
        m_collected = 0;
    return 1;
}

int CCmProtocol::ProcessSubRecordType2(int byte)
{
    const int position = m_recordPosition;
    if (position > 22)
        m_headerCount = 0;
    if (position == 1)
        m_downloadTriggerMode = TriggerTypeFromModeCode(byte & 0xFF);
    if (position == 2)
        m_collected = static_cast<std::uint32_t>(byte & 0xFF);
    if (position == 3)
        m_downloadTriggerLevel = ConvertDownloadReading((m_collected << 8) | static_cast<std::uint32_t>(byte & 0xFF));
    return 1;
}

int CCmProtocol::ProcessProcessRecord(int byte)
{
    const int position = m_processPosition++;
    switch (m_sVekHeader.m_iSubCode) {
    case 30:
        if (position == 0)
            m_bTriggerTimeValid = byte == 0 ? 1 : 0;
        if (position >= 1 && position <= 4)
            m_collected = (position == 1 ? 0 : m_collected << 8) | static_cast<std::uint32_t>(byte & 0xFF);
        if (position == 4) {
            CTime local(static_cast<long long>(m_collected));
            CTriggerQuantity condition;
            condition.SetTriggerTime(COleDateTime(local.GetYear(), local.GetMonth(), local.GetDay(), local.GetHour(),
                                                  local.GetMinute(), local.GetSecond()));
            condition.SetTriggerType(m_downloadTriggerMode);
            condition.SetTriggerLevel(m_downloadTriggerLevel);
            condition.SetDefinedFlag(m_bTriggerTimeValid);
            CTriggerDefinitions definitions;
            definitions.AddTriggerQuantity(condition);
            m_downloadTrigger.RemoveAll();
            m_downloadTrigger.AddTriggerDefinitions(definitions);
            if (m_bTriggerTimeValid)
                ReportDownloadTrigger();
        }
        // The record's tenth byte is its last.
        if (position >= 9) {
            m_headerCount = 0;
            m_processPosition = 0;
        }
        return 1;
    case 26:
        if (position <= 8) {
            m_groupTextA = CString();
            m_groupTextB = CString();
        } else if (position <= 28) {
            if (byte != 0)
                m_groupTextA += static_cast<char>(byte);
        } else if (position <= 46) {
            if (byte != 0)
                m_groupTextB += static_cast<char>(byte);
        }
        if (position >= 47) {
            const auto second = [](const CString& text) {
                const std::string s = text.GetString();
                return s.size() > 1 && s[1] >= '0' && s[1] <= '9' ? s[1] - '0' : 0;
            };
            const int a = second(m_groupTextA);
            const int b = second(m_groupTextB);
            char text[256];
            std::snprintf(text, sizeof text, "%s (1 - %d) + %s (%d - %d)", m_groupTextA.GetString(), a,
                          m_groupTextB.GetString(), a + 1, a + b);
            m_groupText = CString(text);
            m_attributes.SetIdentityString(m_groupText, 0);
            if (CLoggerStatusMonitor* monitor = StatusMonitor())
                monitor->ReportLoggerMessage(m_groupText.GetString());
            m_headerCount = 0;
            m_processPosition = 0;
        }
        return 1;
    default: return 1;
    }
}

int CCmProtocol::ProcessReadings(int byte)
{
    m_readingBytes[m_iPairIndex++] = byte & 0xFF;
    if (m_iPairIndex < 2)
        return 1;
    m_lastReading = ConvertDownloadReading(static_cast<unsigned>((m_readingBytes[0] << 8) | m_readingBytes[1]));
    ++m_iReadingNumber;
    m_bReadingAvailable = 1;
    int result = 1;
    if (m_iReadingNumber >= m_readingsPerChannel) {
        m_iReadingNumber = 0;
        int dropped = 0;
        if (IncrementProbeSequence()) {
            for (int i = 0; i < kDroppedBetweenChannels; ++i)
                ReadDownloadByte(&dropped);
        } else {
            m_bSequenceDone = 1;
            ReadDownloadByte(&dropped);
            m_sVekHeader.m_iProbeNumber = 0;
            result = 0;
        }
    }
    m_iPairIndex = 0;
    m_readingBytes[0] = m_readingBytes[1] = 0;
    return result;
}
