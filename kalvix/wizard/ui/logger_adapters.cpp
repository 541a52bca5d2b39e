#include "kalvix/wizard/ui/logger_adapters.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"

#include <functional>

namespace {

// The logger's events with their bit of the event mask. The raw-data hook
// stays the owner's: it answers through out-parameters.
struct SAdapterEventBit {
    ELoggerEvent event;
    int maskBit;
};
constexpr SAdapterEventBit kAdapterEventBits[] = {
    {kEventDataPacket, kCommsMaskDataPacket},
    {kEventRunStart, kCommsMaskRunStart},
    {kEventDataError, kCommsMaskDataError},
    {kEventCommsError, kCommsMaskCommsError},
    {kEventLoggerAlarm, kCommsMaskAlarm},
    {kEventChannelChange, kCommsMaskChannelChange},
    {kEventProfiles, kCommsMaskProfiles},
    {kEventAttributesAndTrigger, kCommsMaskAttributes},
    {kEventLoggerStatistics, kCommsMaskStatistics},
    {kEventTemperatures, kCommsMaskTemperatures},
    {kEventTelemetryStatus, kCommsMaskTelemetryStatus},
    {kEventStatusCode, kCommsMaskStatusCode},
    {kEventStatusLevel, kCommsMaskStatusLevel},
    {kEventDownloadEnd, kCommsMaskDownloadEnd},
    {kEventLoggerMessage, kCommsMaskMessage},
    {kEventLoggerStatusFlags, kCommsMaskStatusFlags},
    {kEventLoggerLastError, kCommsMaskLastError},
    {kEventTelemetryPacket, kCommsMaskTelemetryPacket},
    {kEventNewTransmitter, kCommsMaskNewTransmitter},
    {kEventTelemetryRecord, kCommsMaskTelemetryRecord},
};

// One hook of the logger object: forwards its event to the link.
class CAdapterHook : public CMemberPtrBase
{
public:
    CAdapterHook(CLoggerCommsLink* link, int maskBit) : m_pLink(link), m_nMaskBit(maskBit) {}
    int InvokeV(int count, va_list args) override { return m_pLink->Dispatch(m_nMaskBit, count, args); }

private:
    CLoggerCommsLink* m_pLink;
    int m_nMaskBit;
};

// The payload of one event from its hook's arguments (the logger first).
SCommsEventPayload ReadAdapterPayload(int maskBit, int count, va_list args)
{
    SCommsEventPayload payload;
    if (count < 1)
        return payload;
    payload.logger = va_arg(args, CLogger*);
    switch (maskBit) {
    case kCommsMaskDataPacket:
        if (count >= 3) {
            payload.first = va_arg(args, void*);
            payload.value = va_arg(args, int);
        }
        break;
    case kCommsMaskRunStart:
        if (count >= 3) {
            payload.value = va_arg(args, int);
            payload.first = va_arg(args, void*);
        }
        break;
    case kCommsMaskProfiles:
    case kCommsMaskTemperatures:
        if (count >= 3) {
            payload.first = va_arg(args, void*);
            payload.second = va_arg(args, void*);
        }
        break;
    case kCommsMaskAttributes:
        // The trigger profile leads, the attributes follow.
        if (count >= 3) {
            payload.second = va_arg(args, void*);
            payload.first = va_arg(args, void*);
        }
        break;
    case kCommsMaskStatusCode:
        if (count >= 3) {
            payload.value = va_arg(args, int);
            payload.first = va_arg(args, void*);
        }
        break;
    case kCommsMaskCommsError:
        if (count >= 2)
            payload.value = va_arg(args, long);
        break;
    case kCommsMaskAlarm:
    case kCommsMaskStatusFlags:
    case kCommsMaskLastError:
    case kCommsMaskNewTransmitter:
    case kCommsMaskTelemetryRecord:
        if (count >= 2)
            payload.value = va_arg(args, int);
        break;
    case kCommsMaskStatusLevel:
    case kCommsMaskDownloadEnd:
        break;
    default:
        if (count >= 2)
            payload.first = va_arg(args, void*);
        break;
    }
    return payload;
}

} // namespace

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

// ---------------------------------------------------------------------------

struct CLoggerCommsLink::SSlot
{
    int mask = 0;
    EventHandler plain;
    PayloadHandler withPayload;
};

CLoggerCommsLink::CLoggerCommsLink() = default;

CLoggerCommsLink::CLoggerCommsLink(CLogger* logger) : m_pLogger(logger)
{
    if (m_pLogger) {
        m_pAdapter = std::make_unique<CLoggerLinkAdapter>(m_pLogger);
        AttachHooks();
    }
}

CLoggerCommsLink::~CLoggerCommsLink()
{
    DetachHooks();
}

void CLoggerCommsLink::AttachHooks()
{
    for (const SAdapterEventBit& entry : kAdapterEventBits)
        m_pLogger->SetEventHandler(entry.event, new CAdapterHook(this, entry.maskBit));
}

void CLoggerCommsLink::DetachHooks()
{
    if (!m_pLogger)
        return;
    for (const SAdapterEventBit& entry : kAdapterEventBits)
        m_pLogger->SetEventHandler(entry.event, nullptr);
}

void CLoggerCommsLink::CreateLogger()
{
    DetachHooks();
    m_pAdapter.reset();
    m_pOwnedLogger = std::make_unique<CLogger>(0);
    m_pLogger = m_pOwnedLogger.get();
    m_pAdapter = std::make_unique<CLoggerLinkAdapter>(m_pLogger);
    AttachHooks();
}

void CLoggerCommsLink::ConfigurePort()
{
    if (m_pLogger)
        m_pLogger->SetPortSettings(1, 9600, 0, 0, 0, 8, 0);
}

int CLoggerCommsLink::ChooseTransport(int /*flag*/, int /*option*/)
{
    if (m_pLogger)
        m_pLogger->SetTransportType(m_nPreferredTransport);
    return m_nPreferredTransport;
}

int CLoggerCommsLink::GetTransportType() const
{
    return m_pLogger ? m_pLogger->GetTransportType() : 2;
}

int CLoggerCommsLink::RegisterEventHandler(EventHandler handler, int eventMask)
{
    auto slot = std::make_unique<SSlot>();
    slot->mask = eventMask;
    slot->plain = std::move(handler);
    m_slots.push_back(std::move(slot));
    return static_cast<int>(m_slots.size()) - 1;
}

int CLoggerCommsLink::RegisterPayloadHandler(PayloadHandler handler, int eventMask)
{
    auto slot = std::make_unique<SSlot>();
    slot->mask = eventMask;
    slot->withPayload = std::move(handler);
    m_slots.push_back(std::move(slot));
    return static_cast<int>(m_slots.size()) - 1;
}

void CLoggerCommsLink::UnregisterEventHandler(int index)
{
    if (index >= 0 && index < static_cast<int>(m_slots.size()))
        m_slots[static_cast<size_t>(index)].reset();
}

int CLoggerCommsLink::GetHandlerCount() const
{
    int count = 0;
    for (const auto& slot : m_slots)
        count += slot ? 1 : 0;
    return count;
}

int CLoggerCommsLink::Dispatch(int maskBit, int count, va_list args)
{
    const SCommsEventPayload payload = ReadAdapterPayload(maskBit, count, args);
    const int code = CommsEventCode(maskBit);
    int answer = 0;
    // By index: a handler may release itself or another while it runs.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        SSlot* slot = m_slots[i].get();
        if (!slot || !(slot->mask & maskBit))
            continue;
        if (slot->withPayload) {
            const PayloadHandler handler = slot->withPayload;
            answer = handler(code, payload);
        } else if (slot->plain) {
            const EventHandler handler = slot->plain;
            answer = handler(maskBit, static_cast<int>(payload.value));
        }
    }
    return answer;
}

// ---------------------------------------------------------------------------

CUsbLoggerSession::CUsbLoggerSession() : m_pLogger(std::make_unique<CLogger>(0))
{
    m_pLogger->SetPortSettings(1, 9600, 0, 0, 0, 8, 0);
    m_pLogger->SetTransportType(kTransportUsb);
}

CUsbLoggerSession::~CUsbLoggerSession() = default;

bool CUsbLoggerSession::ReadCapabilities(int& loggerType)
{
    CLoggerCapabilities* capabilities = m_pLogger->GetCapabilities();
    if (!m_pLogger->ReadAttributes(capabilities, CString()))
        return false;
    loggerType = capabilities->GetAttributes()->GetLoggerType();
    return true;
}

bool CUsbLoggerSession::SetDemoMode(bool /*on*/)
{
    // Neither logger protocol of the program carries the demonstration-mode
    // command: the logger counts as having refused it.
    return false;
}

void CUsbLoggerSession::Disconnect()
{
    m_pLogger->Disconnect();
}

std::unique_ptr<IUsbLoggerSession> CUsbLoggerSession::Open()
{
    std::vector<std::string> paths;
    if (EnumerateDevicePaths(paths) <= 0)
        return nullptr;
    return std::make_unique<CUsbLoggerSession>();
}
