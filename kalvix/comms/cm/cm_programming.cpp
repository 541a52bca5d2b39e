// CM loggers: identification, state and programming, built on the command
// exchange.
#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/foundation/maths/unset.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kCmNoInternalLimit = 70.0;

bool IsCmTypeIn(int type, std::initializer_list<int> types)
{
    for (const int t : types)
        if (t == type)
            return true;
    return false;
}

}  // namespace

// ---- capabilities by logger type

bool CCmProtocol::HasClock(int type) { return IsCmTypeIn(type, {7, 8, 9, 11, 12, 14}); }
bool CCmProtocol::HasTelemetry(int type) { return IsCmTypeIn(type, {8, 9, 12, 14}); }
bool CCmProtocol::HasInternalChannelOption(int type) { return IsCmTypeIn(type, {7, 11, 12}); }
bool CCmProtocol::HasLongDownloadHeader(int type) { return !IsCmTypeIn(type, {2, 4, 5}); }

bool CCmProtocol::HasBattery() const
{
    if (GetLoggerType() != 2)
        return true;
    return m_channelCount > 9 || m_firstDiagnostic > 4;
}

bool CCmProtocol::HasTag() const
{
    return GetLoggerType() == 12 && m_secondDiagnostic > 7;
}

bool CCmProtocol::HasCurrentReadings() const
{
    const int type = GetLoggerType();
    return IsCmTypeIn(type, {2, 3, 4, 12}) || HasTelemetry(type) || (type == 7 && HasFeatureChannels());
}

// ---- codes

double CCmProtocol::ConvertReadingCode(unsigned code)
{
    code &= 0xFFFF;
    if (code < 0xFF00)
        return (static_cast<double>(code) - 2000.0) / 10.0;
    switch (code) {
    case 0xFFF9: return kUnsetAboveRange;
    case 0xFFFA: return kUnsetBrokenConnection;
    case 0xFFFB: return kUnsetNotConnected;
    case 0xFFFC: return kUnsetEventMark;
    case 0xFFFD: return kUnsetNoValueAtTime;
    case 0xFFFE: return kUnsetBelowRange;
    case 0xFFFF: return kUnsetGap;
    default: return static_cast<double>(code);
    }
}

int CCmProtocol::EncodeTemperature(double celsius)
{
    const double tenths = 10.0 * celsius;
    const long rounded = tenths < 0 ? static_cast<long>(tenths - 0.5) : static_cast<long>(tenths + 0.5);
    return static_cast<int>(rounded + 2000);
}

void CCmProtocol::BuildDateCode(const COleDateTime& time, unsigned char code[8])
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int year = time.GetYear() % 100;
    const int minute = time.GetMinute();
    code[0] = static_cast<unsigned char>('A' + time.GetMonth());
    code[1] = static_cast<unsigned char>('0' + year / 10);
    code[2] = static_cast<unsigned char>('0' + year % 10);
    code[3] = static_cast<unsigned char>(kDigits[time.GetDay() % 36]);
    code[4] = static_cast<unsigned char>(kDigits[time.GetHour() % 36]);
    code[5] = static_cast<unsigned char>('0' + minute / 10);
    code[6] = static_cast<unsigned char>('0' + minute % 10);
    code[7] = 0;
}

long long CCmProtocol::SecondsBetween(const COleDateTime& from, const COleDateTime& to)
{
    const auto seconds = [](const COleDateTime& t) {
        const long long days = kalvix::afx::DaysFromCivil(t.GetYear(), static_cast<unsigned>(t.GetMonth()),
                                                          static_cast<unsigned>(t.GetDay()));
        return days * 86400 + t.GetHour() * 3600LL + t.GetMinute() * 60LL + t.GetSecond();
    };
    return seconds(to) - seconds(from);
}

int CCmProtocol::TriggerModeCode(int triggerType)
{
    switch (triggerType) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    case 4: return 4;
    case 5: return 5;
    default: return 99;
    }
}

unsigned CCmProtocol::NormaliseStatus(unsigned status)
{
    unsigned out = status & 0x04;
    if (status & 0x10)
        out |= 0x01;
    if (status & 0x08)
        out |= 0x02;
    if (status & 0x20)
        out |= 0x80;
    return out;
}

// ---- helpers

int CCmProtocol::Query(int expectedLength)
{
    if (!ExchangeCommand(expectedLength))
        return 0;
    DecodeReply();
    return 1;
}

void CCmProtocol::FullPurge()
{
    if (CLowLevelComms* transport = FirstTransport())
        transport->Purge(0);
}

void CCmProtocol::SetChannelTableWord(int index, long value)
{
    if (index >= 0 && index < 9)
        m_channelTable[index] = value;
}

// ---- identification

int CCmProtocol::LoggerTypeFromDiagnostics(int device, int first, int second, int channels, int temperatureFlag)
{
    switch (device) {
    case 0:
    case 3: return 2;
    case 4: return first >= 3 ? 7 : kTypeUnknown;
    case 6:
    case 7:
        if (first == 7)
            return 9;
        if (first == 8)
            return 11;
        if (first == 5 || first == 6)
            return second < 70 ? 8 : second < 90 ? 12 : (channels == 4 ? 14 : 12);
        return 4;
    case 9: return temperatureFlag < 0 ? kTypeUnknown : temperatureFlag == 2 ? 3 : 2;
    case 18: return 11;
    default: return kTypeUnknown;
    }
}

int CCmProtocol::DetermineLoggerType(int device, int first, int second)
{
    m_attributes.SetLoggerType(kTypeUnknown);
    int temperatureFlag = -1;
    if (device == 9 && ReadTemperatures())
        temperatureFlag = m_temperatureFlag;
    const int type = LoggerTypeFromDiagnostics(device, first, second, m_channelCount, temperatureFlag);
    m_attributes.SetLoggerType(type);
    return type != kTypeUnknown ? 1 : 0;
}

int CCmProtocol::ReadTemperatures()
{
    BuildCommand(45);
    if (!Query())
        return 0;
    m_temperatureFlag = GetReplyByte(7);
    return 1;
}

int CCmProtocol::GetLoggerDeviceType()
{
    BuildCommand(41);
    if (!Query())
        return 0;
    m_deviceType = GetReplyByte(0);
    BuildCommand(2);
    if (!Query())
        return 0;
    m_firstDiagnostic = GetReplyByte(4);
    m_secondDiagnostic = GetReplyByte(5);
    return DetermineLoggerType(m_deviceType, m_firstDiagnostic, m_secondDiagnostic);
}

int CCmProtocol::ReadLoggerDiagnostics()
{
    BuildCommand(41);
    if (!Query() || !NotCancelled())
        return 0;
    m_deviceType = GetReplyByte(0);

    BuildCommand(2);
    if (!Query() || !NotCancelled())
        return 0;
    m_diagnosticValue = GetReplyByte(0);
    m_statusA = static_cast<unsigned>(GetReplyByte(1));
    m_statusB = static_cast<unsigned>(GetReplyByte(3));
    m_firstDiagnostic = GetReplyByte(4);
    m_secondDiagnostic = GetReplyByte(5);

    BuildCommand(63);
    if (!Query() || !NotCancelled())
        return 0;
    m_featureBits = GetReplyLong(0);

    BuildCommand(3);
    if (!Query() || !NotCancelled())
        return 0;
    m_attributes.SetMemoryCapacity(GetReplyWord(0));
    m_internalTemperature = ConvertReadingCode(static_cast<unsigned>(GetReplyWord(2)));
    m_attributes.SetLowestTriggerTemperature(CDegreesC(ConvertReadingCode(static_cast<unsigned>(GetReplyWord(4))), kUnitCelsius));
    m_attributes.SetHighestTriggerTemperature(CDegreesC(ConvertReadingCode(static_cast<unsigned>(GetReplyWord(6))), kUnitCelsius));
    // The type is not known yet: a type-7 logger is told by its device type.
    m_channelCount = (m_deviceType == 4 && m_firstDiagnostic >= 3 ? 16 : GetReplyByte(8)) + m_channelOption;
    m_attributes.SetProbeCount(m_channelCount);

    if (m_deviceType == 9 && m_firstDiagnostic > 4) {
        BuildCommand(65);
        if (!Query() || !NotCancelled())
            return 0;
        m_channelCount = GetReplyByte(0);
        m_attributes.SetProbeCount(m_channelCount);
    }

    BuildCommand(60);
    if (!Query() || !NotCancelled())
        return 0;
    double limit = ConvertReadingCode(static_cast<unsigned>(GetReplyWord(0)));
    if (limit < 0)
        limit = kCmNoInternalLimit;
    m_attributes.SetMaximumWorkingTemperature(CDegreesC(limit, kUnitCelsius));
    SetTelemetryTemperatureLimit(CDegreesC(limit, kUnitCelsius));

    // Only a logger of type 7 or 9 is read further.
    const int identified = DetermineLoggerType(m_deviceType, m_firstDiagnostic, m_secondDiagnostic);
    const int type = GetLoggerType();
    if (type != 3 && type != 9) {
        m_statusA = NormaliseStatus(m_statusA);
        m_statusB = NormaliseStatus(m_statusB);
    }
    int result = identified;
    if (type == 7) {
        BuildCommand(57);
        result = Query();
        if (!result)
            return 0;
        m_channelMask = static_cast<unsigned>(GetReplyByte(0) + 256 * GetReplyByte(1));
        const int bits = std::popcount(m_channelMask);
        m_attributes.SetProbeCount(m_channelOption + (m_channelCount > bits ? m_channelCount : bits));
    } else if (type == 9) {
        BuildCommand(73);
        result = Query();
        if (!result)
            return 0;
        m_attributes.SetMemoryCapacity(static_cast<int>(GetReplyLong(0)));
    } else {
        return identified && NotCancelled() ? identified : 0;
    }
    if (type == 7 && !HasFeatureChannels()) {
        m_attributes.SetLowestTriggerTemperature(CDegreesC(0.0, kUnitCelsius));
        m_attributes.SetHighestTriggerTemperature(CDegreesC(0.0, kUnitCelsius));
    }
    return NotCancelled() ? result : 0;
}

int CCmProtocol::ReadSerialNumber()
{
    if (GetLoggerType() == 7 && !HasFeatureChannels())
        return 1;
    BuildCommand(5);
    if (!Query())
        return 0;
    m_attributes.SetIdentityString(CString(std::to_string(GetReplyLong(0))), 0);
    m_attributes.SetCmFlag(IsCompactLogger(GetLoggerType()) ? 1 : 0);
    return 1;
}

int CCmProtocol::GetLoggerAttributes(CLoggerAttributes* attributes)
{
    FullPurge();
    if (!ReadLoggerDiagnostics() || !ReadSerialNumber())
        return 0;
    if (attributes != nullptr)
        *attributes = m_attributes;
    return 1;
}

int CCmProtocol::GetLoggerIdentity(CLoggerCapabilities* capabilities)
{
    FullPurge();
    if (!GetLoggerDeviceType() || !EchoTest())
        return 0;
    if (capabilities != nullptr)
        capabilities->SetAttributes(m_attributes);
    return 1;
}

int CCmProtocol::ReadSessionAcknowledge()
{
    BuildCommand(66);
    return Query();
}

int CCmProtocol::SendDataRequestPreamble()
{
    if (GetLoggerType() == kTypeUnknown && !GetLoggerDeviceType())
        return 0;
    if (GetLoggerType() != 11)
        return 1;
    BuildCommand(67);
    SetCommandByte(0, 18);
    return ExchangeCommand(0);
}

int CCmProtocol::SetInternalChannelOption(int option)
{
    if (!HasInternalChannelOption(GetLoggerType()))
        return 0;
    BuildCommand(53);
    SetCommandByte(0, static_cast<unsigned>(option));
    return ExchangeCommand(0);
}

int CCmProtocol::InternalChannelNumber() const
{
    switch (GetLoggerType()) {
    case 9: return 15;
    case 7: return 9;
    case 2:
    case 3: return 0;
    default: return 7;
    }
}

long long CCmProtocol::EstimateLoggingTime(long memory, int channels, long intervalMs, int group) const
{
    long long readings;
    const int type = GetLoggerType();
    if (type == 7) {
        const int index = group / 2;
        const long word = index >= 0 && index < 9 ? m_channelTable[index] : 0;
        readings = static_cast<long long>(group + 1) * word / (channels + 1);
    } else {
        readings = channels != 0 ? memory / channels : 0;
    }
    if (type != 9 && readings > kMaxReadingsPerChannel)
        readings = kMaxReadingsPerChannel;
    return readings * intervalMs;
}

int CCmProtocol::GetVolatile(CVolatile* state)
{
    FullPurge();
    SendControlByte(0x11, 1);
    int battery = -6;
    if (HasBattery()) {
        BuildCommand(43);
        if (!Query())
            return 0;
        battery = GetReplyWord(8);
    }
    if (!NotCancelled())
        return 0;
    if (state != nullptr)
        state->SetBatteryState(battery);
    double internal = 0.0;
    if (HasCurrentReadings() || HasInternalChannelOption(GetLoggerType())) {
        BuildCommand(19);
        SetCommandByte(0, static_cast<unsigned>(InternalChannelNumber()));
        if (Query())
            internal = ConvertReadingCode(static_cast<unsigned>(GetReplyWord(8)));
    }
    if (!NotCancelled())
        return 0;
    if (state != nullptr) {
        state->SetInternalTemperature(CDegreesC(internal, kUnitCelsius));
        state->SetRecordingTime(CMilliseconds(
            EstimateLoggingTime(m_attributes.GetMemoryCapacity(), m_enabledChannelCount, m_sampleIntervalMs, 0)));
    }
    return 1;
}

// ---- programming

int CCmProtocol::BeginSession()
{
    FullPurge();
    SendControlByte(0x11, 1);
    if (IsSessionLogger(GetLoggerType()))
        SetSessionMode(1);
    m_triggerModeCode = 8;
    if (!EchoTest()) {
        SendControlByte(0x11, 1);
        return 0;
    }
    return 1;
}

int CCmProtocol::EndReset(int, int)
{
    FullPurge();
    if (IsSessionLogger(GetLoggerType()))
        SetSessionMode(2);
    return 1;
}

int CCmProtocol::EndDownload()
{
    if (IsSessionLogger(GetLoggerType()))
        SetSessionMode(2);
    StopTelemetryThread();
    FullPurge();
    return SendControlByte(0x11, 1);
}

int CCmProtocol::StartLogging()
{
    if (!NotCancelled())
        return 0;
    BuildCommand(m_bDelayedStart ? 54 : 4);
    return ExchangeCommand(0);
}

int CCmProtocol::GetSampleProfile(CSampleProfile* target, int samplingMode)
{
    BuildCommand(13);
    const int result = Query();
    if (result)
        m_sampleIntervalMs = static_cast<long>(GetReplyLong(0)) * 10;
    if (target != nullptr) {
        target->RemoveAll();
        target->SetSamplingMode(samplingMode);
        CProbeSampleIntervals group;
        group.AddInterval(CSampleInterval(CMilliseconds(m_sampleIntervalMs), 0, CMilliseconds()));
        target->AddProbeSampleIntervals(group);
    }
    if (IsSessionLogger(GetLoggerType()))
        SetSessionMode(2);
    return result;
}

int CCmProtocol::SetSampleProfile(const CSampleProfile& profile)
{
    m_bDelayedStart = 0;
    if (!SendDataRequestPreamble())
        return 0;
    long intervalMs = 0;
    if (const CProbeSampleIntervals* group = profile.GetProbeSampleIntervals(0))
        if (const CSampleInterval* first = group->GetInterval(0))
            intervalMs = static_cast<long>(first->GetInterval().GetMilliseconds());
    BuildCommand(9);
    SetCommandLong(0, static_cast<std::uint32_t>(intervalMs / 10));
    const int result = ExchangeCommand(0);
    m_bDelayedStart = profile.GetSamplingMode() != 0 ? 1 : 0;
    return result && NotCancelled() ? result : 0;
}

int CCmProtocol::SetProbeProfile(const CProbeProfile& profile)
{
    const unsigned mask = profile.GetEnabledMask();
    if (GetLoggerType() == 7) {
        BuildCommand(62);
        SetCommandByte(0, 0);
        SetCommandByte(1, static_cast<unsigned>(profile.GetProbeCount()));
        ExchangeCommand(0);
        if (!NotCancelled())
            return 0;
    }
    BuildCommand(12);
    SetCommandByte(0, mask & 0xFF);
    SetCommandByte(1, (mask >> 8) & 0xFF);
    const int result = ExchangeCommand(0);
    return result && NotCancelled() ? result : 0;
}

int CCmProtocol::SetTriggerProfile(const CTriggerProfile& profile)
{
    const CTriggerDefinitions* definitions = profile.GetTriggerDefinitions(0);
    const CTriggerQuantity* condition = definitions ? definitions->GetTriggerQuantity(0) : nullptr;
    if (condition == nullptr)
        return 0;
    // The delay is counted over the full dates, so a trigger in another
    // month is still the right number of seconds ahead.
    const long long delay = SecondsBetween(COleDateTime::GetCurrentTime(), condition->GetTriggerTime()) - 2;
    BuildCommand(18);
    SetCommandLong(0, static_cast<std::uint32_t>(delay));
    int result = ExchangeCommand(0);
    if (result) {
        BuildCommand(14);
        SetCommandWord(0, static_cast<unsigned>(EncodeTemperature(condition->GetTriggerLevel())));
        result = ExchangeCommand(0);
    }
    if (result) {
        m_triggerModeCode = TriggerModeCode(condition->GetTriggerType());
        BuildCommand(21);
        SetCommandByte(0, static_cast<unsigned>(m_triggerModeCode));
        result = ExchangeCommand(0);
    }
    return result && NotCancelled() ? 1 : 0;
}

int CCmProtocol::DoReset(CString* tag, int tagRequest)
{
    FullPurge();
    if (tag != nullptr)
        *tag = CString();
    if (!NotCancelled())
        return 0;
    unsigned char code[8];
    BuildDateCode(COleDateTime::GetCurrentTime(), code);
    BuildCommand(6);
    for (int i = 0; i < 8; ++i)
        SetCommandByte(i, code[i]);
    if (!ExchangeCommand(0) || !NotCancelled())
        return 0;

    if (tagRequest == 1) {
        if (!HasTag())
            return 0;
        const CString serial = m_attributes.GetIdentityString(0);
        const std::string text = serial.GetString();
        for (size_t i = 0; i < text.size() && i < 8; ++i)
            code[i] = static_cast<unsigned char>(code[i] | static_cast<unsigned char>(text[i]));
        BuildCommand(74);
        for (int i = 0; i < 8; ++i)
            SetCommandByte(i, code[i]);
        if (!ExchangeCommand(0))
            return 0;
        if (tag != nullptr)
            *tag = CString(reinterpret_cast<const char*>(code), static_cast<int>(strnlen(reinterpret_cast<const char*>(code), 8)));
    }

    if (!NotCancelled())
        return 0;
    int refused = 0;
    BuildCommand(m_bDelayedStart ? 54 : 4);
    if (Query() && GetReplyByte(0) != 0) {
        // The start was refused: the read-back goes on, but the reset failed.
        SetError(kCmErrorNotReset);
        refused = 1;
    }
    ReadSessionAcknowledge();
    if (!NotCancelled())
        return 0;
    WaitMilliseconds(kResetSettleMs);
    for (const int command : {13, 2, 3, 16, 7}) {
        BuildCommand(command);
        if (!Query())
            return 0;
    }
    if (!NotCancelled())
        return 0;
    return refused ? 0 : 1;
}

int CCmProtocol::VerifyLoggerTag(const CString& tag)
{
    FullPurge();
    SendControlByte(0x11, 1);
    if (!ReadLoggerDiagnostics() || !HasTag())
        return 0;
    BuildCommand(75);
    if (!Query())
        return 0;
    char text[9] = {};
    for (int i = 0; i < 8; ++i)
        text[i] = static_cast<char>(GetReplyByte(i));
    return tag == CString(text) ? 1 : 0;
}

