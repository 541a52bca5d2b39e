// What a CM logger offers, read from it or given by its type: the logger
// information with its communication capabilities and state, the interval
// and trigger-level limits, the trigger kinds, the default channel list,
// sample and trigger profiles, the trigger of the last run and the remaining
// recording time for a set of reset parameters.
#include "kalvix/comms/cm/cm_protocol.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_communication_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_limits.h"
#include "kalvix/logger/trigger_profile.h"

namespace {

// The longest and shortest sample interval (ms) of the four limit entries
// of a type.
struct SCmIntervalLimits {
    long long entries[4][2];
};

SCmIntervalLimits CmIntervalLimits(int type)
{
    constexpr long long kHour = 3600000;
    switch (type) {
    case 2:
    case 6:
    case 7: return {{{kHour, 5000}, {0, 0}, {0, 0}, {0, 0}}};
    case 3: return {{{kHour, 2000}, {0, 0}, {0, 0}, {0, 0}}};
    case 4:
    case 5:
    case 12: return {{{kHour, 100}, {0, 0}, {0, 0}, {0, 0}}};
    case 11: return {{{kHour, 1000}, {0, 0}, {0, 0}, {0, 0}}};
    case 8:
    case 9:
    case 14: return {{{kHour, 100}, {kHour, 200}, {kHour, 200}, {0, 0}}};
    default: return {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}};
    }
}

// The channels of a type's default channel list; 0 keeps the stored count.
int CmDefaultChannelCount(int type)
{
    switch (type) {
    case 4:
    case 5:
    case 8:
    case 12: return 6;
    case 9: return 10;
    case 11: return 5;
    case 14: return 4;
    case 2:
    case 3:
    case 6:
    case 7: return 8;
    default: return 0;
    }
}

void SetCmTriggerAsOnlyDefinition(CTriggerProfile* target, const CTriggerQuantity& condition)
{
    CTriggerDefinitions definitions;
    definitions.AddTriggerQuantity(condition);
    target->RemoveAll();
    target->AddTriggerDefinitions(definitions);
}

}  // namespace

bool CCmProtocol::HasTriggerTypeB(int type)
{
    return type == 8 || type == 9 || type == 12;
}

int CCmProtocol::GetLoggerInformation(CLoggerCapabilities* capabilities, CVolatile* state, int withCapabilities)
{
    if (!GetLoggerAttributes(nullptr) || !EchoTest())
        return 0;
    if (capabilities != nullptr)
        capabilities->SetAttributes(m_attributes);
    if (!withCapabilities)
        return 1;
    if (capabilities != nullptr)
        GetCommunicationCapabilities(capabilities->GetCommunicationCapabilities());
    return GetVolatile(state);
}

// The record's words: link flag in "can communicate", telemetry flags A and
// B in "telemetry supported" and "second telemetry flag", telemetry values
// A and B in words 4 and 12, the binary-transfer, clock and internal-channel
// flags in words 6, 7 and 8, the telemetry module code in "telemetry kind",
// link option 0 in slot 0.
int CCmProtocol::GetDefaultCommunicationCapabilities(CLoggerCommunicationCapabilities* target, int)
{
    if (target == nullptr)
        return 0;
    const int type = GetLoggerType();
    CLoggerCommunicationCapabilities filled;
    filled.SetCanCommunicate(1);
    filled.SetWord6(HasClock(type) ? 1 : 0);
    filled.SetWord7(HasClock(type) ? 1 : 0);
    filled.SetWord8(HasInternalChannelOption(type) ? 1 : 0);
    filled.AddBaudRate(9600);
    if (HasClock(type))
        filled.AddBaudRate(19200);
    if (type == 7)
        filled.AddBaudRate(38400);
    filled.SetSlot(0, 1);
    filled.SetTelemetrySupported(0);
    filled.SetSecondTelemetryFlag(HasTelemetry(type) ? 1 : 0);
    filled.SetWord4(0);
    filled.SetWord12(0);
    filled.SetTelemetryKind(HasTelemetry(type) ? 1 : 0);
    *target = filled;
    return 1;
}

int CCmProtocol::GetCommunicationCapabilities(CLoggerCommunicationCapabilities* target)
{
    if (!EchoTest()) {
        SendControlByte(0x11, 1);
        return 0;
    }
    const int type = GetLoggerType();
    if (IsSessionLogger(type))
        SetSessionMode(1);
    CLoggerCommunicationCapabilities filled;
    GetDefaultCommunicationCapabilities(&filled, 0);
    filled.SetSecondTelemetryFlag(0);
    if (HasTelemetry(type)) {
        BuildCommand(70);
        if (Query()) {
            if (GetReplyLong(0) & 0x4)
                filled.SetSecondTelemetryFlag(1);
            else
                filled.SetTelemetrySupported(1);
            filled.SetWord4(GetReplyByte(8));
            filled.SetWord12(GetReplyByte(9));
        }
    }
    filled.SetTelemetryKind((m_statusB & 0x4) != 0 ? 2 : 0);
    if (target != nullptr)
        *target = filled;
    return 1;
}

int CCmProtocol::GetLimitProfile(CLimitProfile* target)
{
    const int type = GetLoggerType();
    if (type == kTypeUnknown)
        return 0;
    if (target == nullptr)
        return 1;
    const SCmIntervalLimits limits = CmIntervalLimits(type);
    CTemperatureTriggerLimit range;
    if (type != 7 || HasFeatureChannels())
        range.SetRange(*m_attributes.GetHighestTriggerTemperature(), *m_attributes.GetLowestTriggerTemperature());
    for (unsigned k = 0; k < CLimitProfile::kDefinitionCount; ++k) {
        CLimitDefinition definition;
        for (unsigned e = 0; e <= k; ++e) {
            CIntervalLimit interval;
            interval.SetRange(CMilliseconds(limits.entries[e][0]), CMilliseconds(limits.entries[e][1]));
            definition.SetIntervalLimit(e, interval);
            const bool enabled = e == 0 || HasTelemetry(type);
            definition.SetAvailable(e, enabled ? 1 : 0);
            definition.SetTemperatureLimit(e, enabled ? range : CTemperatureTriggerLimit());
        }
        target->SetLimitDefinition(k, definition);
    }
    return 1;
}

int CCmProtocol::GetDefaultProbeProfile(CProbeProfile* target, int setCapacity)
{
    const int type = GetLoggerType();
    if (const int channels = CmDefaultChannelCount(type); channels > 0)
        m_channelCount = channels;
    m_attributes.SetCmFlag(IsCompactLogger(type) ? 1 : 0);
    m_attributes.SetProbeCount(m_channelCount);
    m_triggerCondition.SetTriggerType(0);
    m_triggerCondition.SetTriggerLevel(100.0);
    m_triggerCondition.SetDefinedFlag(1);
    if (target != nullptr) {
        target->RemoveAllProbes();
        for (int i = 0; i < m_channelCount; ++i) {
            CProbe probe;
            probe.SetLabel(CString());
            probe.SetVariant(3);
            probe.SetProbeType(18);
            target->AddProbe(probe);
        }
        target->SetEnabledMask(m_channelCount >= 32 ? 0xFFFFFFFFu : (1u << m_channelCount) - 1);
    }
    if (setCapacity)
        m_attributes.SetMemoryCapacity(GetDefaultMemoryCapacity(type, m_channelCount));
    if (type == 7) {
        for (long& word : m_channelTable)
            word = 0;
        m_bChannelTableRead = 1;
    }
    return 1;
}

// Trigger kind A (recording without and with a rising trigger) always; B
// the falling trigger, C the time, D the button and E the external start.
int CCmProtocol::GetTriggerCapabilities(CTriggerCapabilities* target)
{
    if (target == nullptr)
        return 1;
    const int type = GetLoggerType();
    unsigned flags = CTriggerCapabilities::flagNoTrigger | CTriggerCapabilities::flagRising;
    if (HasTriggerTypeB(type))
        flags |= CTriggerCapabilities::flagFalling;
    if (HasTriggerTypeC(type))
        flags |= CTriggerCapabilities::flagTime;
    if (HasTriggerTypeD(type))
        flags |= CTriggerCapabilities::flagButton;
    if (HasTriggerTypeE(type))
        flags |= CTriggerCapabilities::flagExternal;
    target->SetFlags(flags);
    return 1;
}

int CCmProtocol::GetDefaultSampleProfile(CSampleProfile* target, int)
{
    if (target == nullptr)
        return 1;
    const long long shortest = CmIntervalLimits(GetLoggerType()).entries[0][1];
    target->RemoveAll();
    CProbeSampleIntervals group;
    group.AddInterval(CSampleInterval(CMilliseconds(shortest), 0, CMilliseconds()));
    target->AddProbeSampleIntervals(group);
    return 1;
}

int CCmProtocol::GetDefaultTriggerProfile(CTriggerProfile* target, int)
{
    if (target == nullptr)
        return 1;
    CTriggerQuantity condition = m_triggerCondition;
    condition.SetTriggerTime(COleDateTime::GetCurrentTime());
    SetCmTriggerAsOnlyDefinition(target, condition);
    return 1;
}

int CCmProtocol::GetTriggerProfile(CTriggerProfile* target)
{
    BuildCommand(34);
    if (!Query())
        return 0;
    // The logger counts down from 2147483647 in twentieths of a second.
    const long long seconds = (2147483647LL - static_cast<long long>(GetReplyLong(2))) / 20;
    m_triggerCondition.SetTriggerTime(COleDateTime::GetCurrentTime() -
                                      COleDateTimeSpan(static_cast<double>(seconds) / 86400.0));
    if (target != nullptr)
        SetCmTriggerAsOnlyDefinition(target, m_triggerCondition);
    return 1;
}

int CCmProtocol::GetVolatileForParameters(CResetParameters* parameters, CVolatile* state)
{
    const int result = GetVolatile(state);
    if (parameters == nullptr || state == nullptr)
        return result;
    const CProbeProfile* probes = parameters->GetProbeProfile();
    long long intervalMs = 0;
    if (const CProbeSampleIntervals* group = parameters->GetSampleProfile()->GetProbeSampleIntervals(0))
        if (const CSampleInterval* first = group->GetInterval(0))
            intervalMs = first->GetInterval().GetMilliseconds();
    state->SetRecordingTime(CMilliseconds(EstimateLoggingTime(m_attributes.GetMemoryCapacity(), probes->CountEnabled(),
                                                              static_cast<long>(intervalMs),
                                                              probes->GetChannelSettingA())));
    return result;
}
