/*
 * Answers the wizard pages' questions by passing each one on to the logger object, mostly to its
 * capabilities or reset parameters. The adapter's methods keep no copies, and they use m_pLogger
 * without testing it, so it must point to a logger for as long as they are called. A free function
 * beside them sorts event bits into the codes that payload handlers receive.
 */
#include "kalvix/comms/layer/logger_link_adapter.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_communication_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

// The code is 2 plus the number of data, the logger included: a download end carries the logger
// alone and gives 3, the profiles event carries the logger and two profiles and gives 5. Pass a
// single bit; a combined mask such as 0x21 falls to the default.
int CommsEventCode(int maskBit)
{
    switch (maskBit) {
    case kCommsMaskDataPacket:
    case kCommsMaskProfiles:
    case kCommsMaskAttributes:
    case kCommsMaskStatusCode:
        return 5;
    case kCommsMaskStatusLevel:
    case kCommsMaskDownloadEnd:
        return 3;
    default:
        // The temperature event's second object is the protocol's own and
        // not counted.
        return 4;
    }
}

// ---------------------------------------------------------------------------

int CLoggerLinkAdapter::GetLoggerType() const
{
    return m_pLogger->GetCapabilities()->GetAttributes()->GetLoggerType();
}

int CLoggerLinkAdapter::GetProbeCount() const
{
    return m_pLogger->GetCapabilities()->GetAttributes()->GetProbeCount();
}

CString CLoggerLinkAdapter::GetModelName() const
{
    return CString(GetLoggerTypeName(GetLoggerType()).c_str());
}

CString CLoggerLinkAdapter::GetSerial() const
{
    return m_pLogger->GetCapabilities()->GetAttributes()->GetIdentityString(0);
}

bool CLoggerLinkAdapter::ReadVolatile(SLoggerVolatileState& state)
{
    // Refreshes the logger object's own state and copies from it; on failure the caller's record
    // is left untouched.
    CVolatile* changing = m_pLogger->GetVolatileState();
    if (!m_pLogger->GetVolatile(0, changing))
        return false;
    state.batteryCharge = changing->GetBatteryState();
    state.batteryKind = changing->GetBatteryType();
    state.charger = changing->m_nChargerState;
    return true;
}

int CLoggerLinkAdapter::GetSamplingMode() const
{
    return m_pLogger->GetResetParameters()->GetSampleProfile()->GetSamplingMode();
}

std::int64_t CLoggerLinkAdapter::GetFirstSampleInterval() const
{
    // Takes the first positive interval of the first list: 0, 0, 5000 gives 5000. An empty profile
    // or only zeros gives 0.
    const CSampleProfile* samples = m_pLogger->GetResetParameters()->GetSampleProfile();
    const CProbeSampleIntervals* list = samples->GetCount() > 0 ? samples->GetProbeSampleIntervals(0) : nullptr;
    for (int i = 0; list != nullptr && i < list->GetIntervalCount(); ++i) {
        const std::int64_t ms = list->GetInterval(i)->GetInterval().GetMilliseconds();
        if (ms > 0)
            return ms;
    }
    return 0;
}

bool CLoggerLinkAdapter::GetFirstTriggerCondition(SLoggerTriggerCondition& condition) const
{
    // Each link of the chain may be null, and condition is written only once the last one is
    // found.
    const CResetParameters* reset = m_pLogger->GetResetParameters();
    const CTriggerProfile* profile = reset != nullptr ? reset->GetTriggerProfile() : nullptr;
    const CTriggerDefinitions* first = profile != nullptr ? profile->GetTriggerDefinitions(0) : nullptr;
    const CTriggerQuantity* quantity = first != nullptr ? first->GetTriggerQuantity(0) : nullptr;
    if (quantity == nullptr)
        return false;
    condition.type = quantity->GetTriggerType();
    condition.level = quantity->GetTriggerLevel();
    condition.when = quantity->GetTriggerTime();
    return true;
}

int CLoggerLinkAdapter::Get60HzRejection() const
{
    return m_pLogger->GetCapabilities()->GetAttributes()->GetMainsRejection() != 0 ? 1 : 0;
}

int CLoggerLinkAdapter::GetTelemetryModuleKind() const
{
    // No module unless the logger records telemetry at all.
    const CLoggerCommunicationCapabilities* link = m_pLogger->GetCapabilities()->GetCommunicationCapabilities();
    return link != nullptr && link->GetTelemetrySupported() ? link->GetTelemetryKind() : 0;
}
