/*
 * Turns the typed events of a logger object into one common payload and passes them to the
 * registered handlers whose mask has the event's bit. Each hook calls Dispatch on the link through
 * a plain pointer, so the link empties the hooks before it changes loggers or goes away. Handlers
 * belong to the link, not to the logger, and so carry over when CreateLogger puts another logger
 * in place. The USB session at the end stands apart from this and works on a logger object of its
 * own.
 */
#include "kalvix/wizard/ui/logger_adapters.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"

#include <functional>

namespace {

// The payload of each event (see SCommsEventPayload for which datum is
// which). The raw-data event stays the owner's: it answers through
// out-parameters.
SCommsEventPayload PayloadOf(const SLoggerDataPacketEvent& e) { return {e.logger, e.packet, nullptr, e.firstFlag}; }
// HookEvent picks among these overloads by the event's type, so a new event kind needs an overload
// here before it can be hooked.
SCommsEventPayload PayloadOf(const SLoggerRunStartEvent& e) { return {e.logger, e.header, nullptr, e.run}; }
SCommsEventPayload PayloadOf(const SLoggerDataErrorEvent& e) { return {e.logger, e.error, nullptr, 0}; }
SCommsEventPayload PayloadOf(const SLoggerCommsErrorEvent& e) { return {e.logger, nullptr, nullptr, e.code}; }
SCommsEventPayload PayloadOf(const SLoggerAlarmEvent& e) { return {e.logger, nullptr, nullptr, e.code}; }
SCommsEventPayload PayloadOf(const SLoggerChannelChangeEvent& e) { return {e.logger, e.information, nullptr, 0}; }
SCommsEventPayload PayloadOf(const SLoggerProfilesEvent& e)
{
    return {e.logger, e.sampleProfile, e.probeProfile, 0};
}
// The logger raises the attributes before the trigger profile; the payload
// carries them the other way round, the trigger profile first, as the
// manager forwards them.
SCommsEventPayload PayloadOf(const SLoggerAttributesAndTriggerEvent& e)
{
    return {e.logger, e.trigger, e.attributes, 0};
}
SCommsEventPayload PayloadOf(const SLoggerStatisticsEvent& e) { return {e.logger, e.statistics, nullptr, 0}; }
SCommsEventPayload PayloadOf(const SLoggerTemperaturesEvent& e)
{
    // The cast drops const, so the payload no longer tells a handler that the temperature was
    // handed over as read-only.
    return {e.logger, const_cast<CDegreesC*>(e.temperature), e.object, 0};
}
SCommsEventPayload PayloadOf(const SLoggerTelemetryStatusEvent& e) { return {e.logger, e.status, nullptr, 0}; }
SCommsEventPayload PayloadOf(const SLoggerStatusCodeEvent& e) { return {e.logger, e.object, nullptr, e.code}; }
SCommsEventPayload PayloadOf(const SLoggerStatusLevelEvent& e) { return {e.logger, nullptr, nullptr, 0}; }
SCommsEventPayload PayloadOf(const SLoggerDownloadEndEvent& e) { return {e.logger, nullptr, nullptr, 0}; }
SCommsEventPayload PayloadOf(const SLoggerMessageEvent& e)
{
    return {e.logger, const_cast<char*>(e.text), nullptr, 0};
}
SCommsEventPayload PayloadOf(const SLoggerStatusFlagsEvent& e) { return {e.logger, nullptr, nullptr, e.flags}; }
SCommsEventPayload PayloadOf(const SLoggerLastErrorEvent& e) { return {e.logger, nullptr, nullptr, e.code}; }
SCommsEventPayload PayloadOf(const SLoggerTelemetryPacketEvent& e) { return {e.logger, e.packet, nullptr, 0}; }
SCommsEventPayload PayloadOf(const SLoggerNewTransmitterEvent& e)
{
    return {e.logger, nullptr, nullptr, e.transmitter};
}
// The record's first value only.
SCommsEventPayload PayloadOf(const SLoggerTelemetryRecordEvent& e) { return {e.logger, nullptr, nullptr, e.values[0]}; }

// Installs (or, without a link, removes) the hook of one event kind, which
// forwards its payload to the link's handlers of the mask bit.
template <class Event>
void HookEvent(CLogger* logger, CLoggerCommsLink* link, int maskBit)
{
    // Installing an empty handler is how a hook is removed, which lets the same list of events
    // serve both attaching and detaching.
    if (link == nullptr) {
        logger->SetEventHandler(LoggerEventHandler<Event>());
        return;
    }
    // The lambda keeps the bare link pointer, so the hook must not outlive the link. What Dispatch
    // answers goes back to the logger as the hook's result.
    logger->SetEventHandler(LoggerEventHandler<Event>(
        [link, maskBit](const Event& e) { return link->Dispatch(maskBit, PayloadOf(e)); }));
}

// Every event but the raw data with its bit of the event mask.
void HookEvents(CLogger* logger, CLoggerCommsLink* link)
{
    // An event kind left out of this list is neither forwarded nor cleared when the link lets go
    // of the logger.
    HookEvent<SLoggerDataPacketEvent>(logger, link, kCommsMaskDataPacket);
    HookEvent<SLoggerRunStartEvent>(logger, link, kCommsMaskRunStart);
    HookEvent<SLoggerDataErrorEvent>(logger, link, kCommsMaskDataError);
    HookEvent<SLoggerCommsErrorEvent>(logger, link, kCommsMaskCommsError);
    HookEvent<SLoggerAlarmEvent>(logger, link, kCommsMaskAlarm);
    HookEvent<SLoggerChannelChangeEvent>(logger, link, kCommsMaskChannelChange);
    HookEvent<SLoggerProfilesEvent>(logger, link, kCommsMaskProfiles);
    HookEvent<SLoggerAttributesAndTriggerEvent>(logger, link, kCommsMaskAttributes);
    HookEvent<SLoggerStatisticsEvent>(logger, link, kCommsMaskStatistics);
    HookEvent<SLoggerTemperaturesEvent>(logger, link, kCommsMaskTemperatures);
    HookEvent<SLoggerTelemetryStatusEvent>(logger, link, kCommsMaskTelemetryStatus);
    HookEvent<SLoggerStatusCodeEvent>(logger, link, kCommsMaskStatusCode);
    HookEvent<SLoggerStatusLevelEvent>(logger, link, kCommsMaskStatusLevel);
    HookEvent<SLoggerDownloadEndEvent>(logger, link, kCommsMaskDownloadEnd);
    HookEvent<SLoggerMessageEvent>(logger, link, kCommsMaskMessage);
    HookEvent<SLoggerStatusFlagsEvent>(logger, link, kCommsMaskStatusFlags);
    HookEvent<SLoggerLastErrorEvent>(logger, link, kCommsMaskLastError);
    HookEvent<SLoggerTelemetryPacketEvent>(logger, link, kCommsMaskTelemetryPacket);
    HookEvent<SLoggerNewTransmitterEvent>(logger, link, kCommsMaskNewTransmitter);
    HookEvent<SLoggerTelemetryRecordEvent>(logger, link, kCommsMaskTelemetryRecord);
}

} // namespace

// ---------------------------------------------------------------------------

struct CLoggerCommsLink::SSlot
{
    // The two register methods fill one handler kind each and leave the other empty, and Dispatch
    // tells the kinds apart by that.
    int mask = 0;
    EventHandler plain;
    PayloadHandler withPayload;
};

CLoggerCommsLink::CLoggerCommsLink() = default;

// A null logger leaves the link as the default constructor does. A lent logger must outlive the
// link or its replacement through CreateLogger, because DetachHooks still calls into it.
CLoggerCommsLink::CLoggerCommsLink(CLogger* logger) : m_pLogger(logger)
{
    if (m_pLogger) {
        m_pAdapter = std::make_unique<CLoggerLinkAdapter>(m_pLogger);
        AttachHooks();
    }
}

CLoggerCommsLink::~CLoggerCommsLink()
{
    // Runs before the members are destroyed, so an owned logger still exists here and can raise
    // nothing into slots that are already gone.
    DetachHooks();
}

void CLoggerCommsLink::AttachHooks()
{
    HookEvents(m_pLogger, this);
}

void CLoggerCommsLink::DetachHooks()
{
    if (m_pLogger)
        HookEvents(m_pLogger, nullptr);
}

// The order matters: the hooks are emptied while the old logger still exists, and the adapter
// built on it goes before the assignment frees an owned one. Pointers obtained earlier from
// GetLogger are invalid afterwards, and so are those from GetLoggerObject if the link owned the
// old logger. Port settings and transport are not applied here.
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

void CLoggerCommsLink::ReopenLogger()
{
    if (m_pLogger)
        m_pLogger->Disconnect();
    ConfigurePort();
}

// Both arguments are ignored; the choice comes from m_nPreferredTransport, which is returned even
// when there is no logger to take it.
int CLoggerCommsLink::ChooseTransport(int /*flag*/, int /*option*/)
{
    if (m_pLogger)
        m_pLogger->SetTransportType(m_nPreferredTransport);
    return m_nPreferredTransport;
}

// Reports what the logger object holds, so a changed m_nPreferredTransport shows up only after
// ChooseTransport. Without a logger the answer is 2, serial.
int CLoggerCommsLink::GetTransportType() const
{
    return m_pLogger ? m_pLogger->GetTransportType() : 2;
}

// The returned index is the slot's position in the list, and the caller needs it to release the
// handler.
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

// The slot is emptied but not erased, so other handlers keep their indexes. With slots 0, 1 and 2,
// releasing 1 leaves 2 valid, and the next registration gets 3. An index out of range or already
// released does nothing.
void CLoggerCommsLink::UnregisterEventHandler(int index)
{
    if (index >= 0 && index < static_cast<int>(m_slots.size()))
        m_slots[static_cast<size_t>(index)].reset();
}

// Released slots stay in the list, so its size can exceed this count.
int CLoggerCommsLink::GetHandlerCount() const
{
    int count = 0;
    for (const auto& slot : m_slots)
        count += slot ? 1 : 0;
    return count;
}

// Calls the matching handlers in order of registration, and each answer replaces the one before:
// handlers answering 5 and then 0 give 0. The size is read again on each pass, so a matching
// handler registered during the call receives this event too.
int CLoggerCommsLink::Dispatch(int maskBit, const SCommsEventPayload& payload)
{
    const int code = CommsEventCode(maskBit);
    int answer = 0;
    // By index: a handler may release itself or another while it runs.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        SSlot* slot = m_slots[i].get();
        if (!slot || !(slot->mask & maskBit))
            continue;
        if (slot->withPayload) {
            // The copy keeps the function alive if the handler releases its own slot, which
            // destroys the stored one in mid-call.
            const PayloadHandler handler = slot->withPayload;
            answer = handler(code, payload);
        } else if (slot->plain) {
            const EventHandler handler = slot->plain;
            // A plain handler gets the mask bit itself, not the event code, and just the payload's
            // number as an int. The objects an event carries reach payload handlers only.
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
    // Written only after a successful read, so on failure the caller's value stands, such as the
    // -1 that SwitchDemoMode starts with.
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
    // Only the count matters here: zero or a negative result means no session. A returned session
    // shows that a device was listed, not that the logger has answered; the first exchange is left
    // to ReadCapabilities.
    if (EnumerateDevicePaths(paths) <= 0)
        return nullptr;
    return std::make_unique<CUsbLoggerSession>();
}
