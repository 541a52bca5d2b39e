/*
 * Translates event masks between the link's numbering and the manager's, and forwards the link's
 * other calls to the manager. Registration converts the caller's mask once and wraps the handler
 * in a lambda, which turns each raised event's bit back into the link's before the handler runs.
 * Logger access goes through one cached adapter, rebuilt when the manager holds another logger
 * object.
 */
#include "kalvix/comms/layer/comms_manager_link.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/radio_module_config.h"
#include "kalvix/logger/rax21.h"

#include <memory>

namespace {

struct SMaskPair {
    int link;
    int manager;
};

// The same logger event under the link's bit and the manager's.
constexpr SMaskPair kMaskPairs[] = {
    {kCommsMaskDataPacket, kCommsEventDataRecord},
    {kCommsMaskDataError, kCommsEventDataError},
    {kCommsMaskCommsError, kCommsEventStatusCode},
    {kCommsMaskRunStart, kCommsEventTelemetryRunStart},
    {kCommsMaskChannelChange, kCommsEventIntervalChange},
    {kCommsMaskProfiles, kCommsEventProfiles},
    {kCommsMaskAttributes, kCommsEventAttributesAndTrigger},
    {kCommsMaskStatistics, kCommsEventStatistics},
    {kCommsMaskAlarm, kCommsEventWarningFlag},
    {kCommsMaskTelemetryStatus, kCommsEventTelemetryStatus},
    {kCommsMaskTemperatures, kCommsEventInternalTemperature},
    {kCommsMaskStatusCode, kCommsEventLoggerStatus},
    {kCommsMaskDownloadEnd, kCommsEventResetParameters},
    {kCommsMaskMessage, kCommsEventMessage},
    {kCommsMaskStatusLevel, kCommsEventMemoryFull},
    {kCommsMaskStatusFlags, kCommsEventFirstStatusWord},
    {kCommsMaskLastError, kCommsEventSecondStatusWord},
    {kCommsMaskTelemetryPacket, kCommsEventRawTelemetry},
    {kCommsMaskNewTransmitter, kCommsEventLoggerNumber},
    {kCommsMaskTelemetryRecord, kCommsEventReceiverRecord},
};

SCommsEventPayload PayloadOf(const SCommsManagerEvent& event)
{
    return {event.logger, event.first, event.second, event.value};
}

} // namespace

// Link bits without a pair are dropped, so a mask made only of such bits becomes 0. Data packet
// and alarm together become kCommsEventDataRecord | kCommsEventWarningFlag.
int CCommsManagerLink::ManagerMaskOfLinkMask(int linkMask)
{
    int mask = 0;
    for (const SMaskPair& pair : kMaskPairs)
        mask |= (linkMask & pair.link) ? pair.manager : 0;
    return mask;
}

// Compares for equality instead of testing bits, so the event must carry exactly one manager bit;
// an unpaired one gives 0.
int CCommsManagerLink::LinkBitOfManagerBit(int managerBit)
{
    for (const SMaskPair& pair : kMaskPairs) {
        if (pair.manager == managerBit)
            return pair.link;
    }
    return 0;
}

ILoggerLink* CCommsManagerLink::GetLogger()
{
    CLogger* logger = m_pManager->GetLogger();
    if (logger == nullptr)
        return nullptr;
    // The manager can replace its logger without going through this link, so the address is
    // compared on each call. A rebuild destroys the previous adapter, and pointers returned
    // earlier die with it.
    if (!m_pAdapter || m_pAdapter->GetLoggerObject() != logger)
        m_pAdapter = std::make_unique<CLoggerLinkAdapter>(logger);
    return m_pAdapter.get();
}

CLogger* CCommsManagerLink::GetLoggerObject() { return m_pManager->GetLogger(); }

int CCommsManagerLink::RegisterEventHandler(EventHandler handler, int eventMask)
{
    // The lambda captures the handler but not this link, which it can do because the bit lookup is
    // static.
    return m_pManager->RegisterEventHandler(
        ManagerMaskOfLinkMask(eventMask), [handler = std::move(handler)](const SCommsManagerEvent& event) {
            return handler(LinkBitOfManagerBit(event.mask), static_cast<int>(event.value));
        });
}

int CCommsManagerLink::RegisterPayloadHandler(PayloadHandler handler, int eventMask)
{
    return m_pManager->RegisterEventHandler(
        ManagerMaskOfLinkMask(eventMask), [handler = std::move(handler)](const SCommsManagerEvent& event) {
            return handler(CommsEventCode(LinkBitOfManagerBit(event.mask)), PayloadOf(event));
        });
}

void CCommsManagerLink::UnregisterEventHandler(int index) { m_pManager->RemoveEventHandler(index); }

int CCommsManagerLink::GetTransportType() const { return m_pManager->GetTransportType(); }

void CCommsManagerLink::CreateLogger()
{
    // Dropped before the manager replaces the logger, so that no adapter is left around the old
    // object.
    m_pAdapter.reset();
    m_pManager->CreateLogger();
}

void CCommsManagerLink::ConfigurePort() { m_pManager->ConfigurePort(); }

void CCommsManagerLink::ReopenLogger() { m_pManager->ReopenLogger(); }

int CCommsManagerLink::ChooseTransport(int flag, int option) { return m_pManager->ChooseTransport(flag, option); }

bool CCommsManagerLink::ReadRadioReceiverSettings(CRax21& module)
{
    // The leading :: picks the free function instead of this member. Channel 39 is accepted and 40
    // refused; a refusal leaves module untouched.
    const std::unique_ptr<CRax21> receiver(::ReadRadioReceiverSettings());
    if (receiver == nullptr || receiver->m_nChannel >= 40)
        return false;
    // What the receiver listens on is what the logger's module should use.
    module.TakeChannelPlan(*receiver);
    return true;
}

bool CCommsManagerLink::ReadLoggerRax21Settings(CRax21& module, ILoggerLink* /*logger*/, bool reportErrors,
                                                int initialInterleaves)
{
    // The logger argument is ignored in favour of the manager's current logger; ReadRadioModule
    // answers 0 on success.
    CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
    return logger != nullptr && ReadRadioModule(&module, logger, reportErrors ? 1 : 0, initialInterleaves) == 0;
}
