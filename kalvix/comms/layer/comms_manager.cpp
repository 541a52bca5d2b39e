/*
 * Owns one logger object and stands between it and the program: relays set on the logger turn its
 * notices into events, and Dispatch hands these to the registered handlers in slot order. The
 * handler table belongs to the manager, so it outlasts a logger that CreateLogger replaces.
 * Settings, the timer and access to the user-interface thread come from a host, which may be null.
 * Work posted to that thread holds a weak reference to m_self and lapses once the manager is gone.
 * A lost Bluetooth device is listed, then restored from a timer that restarts while devices remain
 * lost.
 */
#include "kalvix/comms/layer/comms_manager.h"

#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/layer/comms_interpreter.h"
#include "kalvix/comms/layer/comms_monitors.h"
#include "kalvix/comms/layer/comms_manager_link.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/protocol/raw_telemetry_tap.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace {

// The fallback host for managers built without one. The constructor reads it once into m_host, so
// a later change does not reach managers that already exist. It is atomic so that setting and
// reading may happen on different threads.
std::atomic<ICommsManagerHost*> g_commsManagerHost{nullptr};

// The delay between radio-module exchanges of the receiver pass-throughs.
constexpr int kRadioExchangeDelayMs = 20;
// The wait between a Bluetooth loss and the first restore attempt. Later attempts use the interval
// from the settings.
constexpr int kRecoveryFirstTickMs = 500;
// Slots are numbered from 0 and this one is included, so a scan covers at most ten.
constexpr int kLastRunSlot = 9;
// A bit tested within the slot status, not a value to compare with: 0x4003 has it set, 0x0003 has
// not.
constexpr int kRunSlotHoldsRun = 0x4000;
constexpr int kUsbRadioReceiverProductId = 0x000A;

// An event of the manager from the logger (none when null), before a relay
// adds what the logger sent with it.
SCommsManagerEvent ManagerEvent(CCommsManager* manager, int mask, int count, CLogger* from)
{
    SCommsManagerEvent event;
    event.manager = manager;
    event.mask = mask;
    event.count = count;
    event.logger = from;
    return event;
}

} // namespace

void SetCommsManagerHost(ICommsManagerHost* host) { g_commsManagerHost = host; }
ICommsManagerHost* GetCommsManagerHost() { return g_commsManagerHost.load(); }

// Takes ownership of the raw pointer. The shared pointer lets the returned callback be copied, as
// std::function requires, with the object deleted when the last copy goes. A null pointer gives a
// callback that answers 0.
CommsEventCallback MakeMemberPtrHandler(CMemberPtrBase* callback)
{
    std::shared_ptr<CMemberPtrBase> owned(callback);
    return [owned](const SCommsManagerEvent& event) {
        return owned ? owned->Invoke(event.count, event.manager, event.mask, &event) : 0;
    };
}

// ---------------------------------------------------------------------------

CCommsManager::CCommsManager(int hook, ICommsManagerHost* host)
    : m_host(host != nullptr ? host : GetCommsManagerHost()), m_hook(hook),
      m_self(std::make_shared<CCommsManager*>(this))
{
    CreateLogger();
    ListenToApplicationBluetooth();
}

// Does its work once at most, since m_bluetoothListened is set at the end and blocks a second
// pass. A hook of 0, missing settings or Bluetooth switched off leave it unset, so a later call
// may still succeed.
void CCommsManager::ListenToApplicationBluetooth()
{
    if (m_hook == 0 || m_bluetoothListened != nullptr)
        return;
    SCommsManagerSettings settings;
    if (m_host == nullptr || !m_host->GetSettings(settings) || !settings.enableBluetooth)
        return;
    CBluetoothManager* bluetooth = CBluetoothManager::ApplicationManager();
    if (bluetooth == nullptr)
        return;
    // The notice comes on the Bluetooth manager's thread: the recovery runs
    // on the user-interface thread.
    std::weak_ptr<CCommsManager*> self = m_self;
    // The host is captured as a plain pointer, so it must stay alive as long as the disconnect
    // callback is installed.
    ICommsManagerHost* uiHost = m_host;
    bluetooth->SetOnDisconnect([self, uiHost](const SBluetoothDisconnectNotice& notice) {
        // Name and address are copied into strings before posting, because the closure runs after
        // this callback has returned and must not lean on the pointers in the notice. Null becomes
        // an empty string.
        const CString name(notice.name != nullptr ? notice.name : "");
        const CString address(notice.address != nullptr ? notice.address : "");
        uiHost->PostToUiThread([self, name, address] {
            // The lock shows that the destructor has not yet reset m_self. It keeps alive the
            // small holder of the pointer, not the manager itself, so the manager must not be
            // destroyed on another thread while this runs.
            if (std::shared_ptr<CCommsManager*> alive = self.lock())
                (*alive)->OnBluetoothDisconnect(name, address);
        });
        return 0;
    });
    m_bluetoothListened = bluetooth;
}

CCommsManager::~CCommsManager()
{
    // The sink is set through a free function rather than on the logger, so destroying the logger
    // would not remove it.
    if (m_rawTelemetryOn)
        SetRawTelemetrySink(RawTelemetrySink());
    // From here on, closures still waiting in the user-interface queue fail to lock their weak
    // reference and do nothing.
    m_self.reset();
    // The remembered pointer is compared with the current application manager before it is used,
    // so a Bluetooth manager that has since been replaced is not touched.
    if (m_bluetoothListened != nullptr && CBluetoothManager::ApplicationManager() == m_bluetoothListened)
        m_bluetoothListened->SetOnDisconnect(BluetoothDisconnectListener());
    // A tick works on m_logger, so the timer stops before the logger goes.
    if (m_pollTimer)
        m_pollTimer->Stop();
    // The logger goes before the interpreter and the handler table, because its relays capture
    // this manager and use both.
    m_logger.reset();
    m_interpreter.reset();
    RemoveAllEventHandlers();
    m_pollTimer.reset();
}

ICommsLink* CCommsManager::GetCommsLink()
{
    if (!m_link)
        m_link = std::make_unique<CCommsManagerLink>(this);
    return m_link.get();
}

// ---- the logger object

void CCommsManager::CreateLogger()
{
    // The timer is made once and kept across loggers. Without a host or a main window it stays
    // null, which is why its users test it. A running one is stopped, since its next tick was
    // meant for the old logger.
    if (!m_pollTimer) {
        if (m_host != nullptr && m_host->HasMainWindow())
            m_pollTimer = m_host->CreatePollTimer([this] { OnPollTimer(); });
    } else if (m_pollTimer->IsRunning()) {
        m_pollTimer->Stop();
    }
    // Resetting first destroys the old logger before the new one is built. Assignment alone would
    // build the second while the first still existed.
    m_logger.reset();
    m_logger = std::make_unique<CLogger>(0);
    // Relays and thread priority are set on the logger object, so both must be applied again to
    // the new one.
    InstallRelays();
    m_logger->SetTransportThreadPriority(m_commsPriority);
    // Every new logger starts with a clean record of status codes: a
    // failure filed for an earlier logger must not abort this one's
    // exchanges.
    if (!m_interpreter)
        m_interpreter = std::make_unique<CCommsInterpreter>();
    else
        m_interpreter->Clear();
}

// Without a host or readable settings the logger gets port 1 at 9600 baud, and the result is still
// 1. A 0 means that there is no logger to configure.
int CCommsManager::ConfigurePort()
{
    if (!m_logger)
        return 0;
    SCommsManagerSettings settings;
    if (m_host != nullptr && m_host->GetSettings(settings)) {
        m_logger->SetLookForVek21First(settings.lookForVek21First);
        m_logger->SetPortSettings(settings.port, settings.baud, settings.autobauding, settings.binary, 0, 8, 1);
    } else {
        m_logger->SetPortSettings(1, 9600, 0, 1, 0, 8, 1);
    }
    return 1;
}

// Keeps the same logger object, so its relays stay in place, unlike with CreateLogger. The
// disconnect comes before the new port settings, and earlier failures are cleared so that they do
// not count against the next exchanges.
void CCommsManager::ReopenLogger()
{
    if (!m_logger)
        return;
    if (m_pollTimer && m_pollTimer->IsRunning())
        m_pollTimer->Stop();
    m_logger->Disconnect();
    ConfigurePort();
    if (m_interpreter)
        m_interpreter->Clear();
}

CString CCommsManager::GetPortName() const
{
    SCommsManagerSettings settings;
    if (m_host == nullptr || !m_host->GetSettings(settings))
        return CString();
    char number[16];
    std::snprintf(number, sizeof number, "%1d", settings.port);
    CString name = m_host->GetPortPrefix() + number;
    // Windows opens ports numbered 10 and above only through the device namespace. With the prefix
    // COM, port 3 gives COM3 and port 12 gives \\.\COM12.
    if (settings.port >= 10)
        name = CString("\\\\.\\") + name;
    return name;
}

int CCommsManager::IsPortPresent()
{
    const CString name = GetPortName();
    if (name.IsEmpty())
        return 0;
    // m_host needs no test here: GetPortName returns an empty name when it is null, and that case
    // has already left.
    return m_host->CanOpenPort(name) ? 1 : 0;
}

void CCommsManager::SetTransportType(int code)
{
    if (m_logger)
        m_logger->SetTransportType(code);
}

void CCommsManager::SetDeviceName(const CString& name)
{
    if (m_logger)
        m_logger->SetDeviceName(name);
}

// Files the reason with the logger before aborting it. The logger object itself is kept, so later
// calls still find one.
void CCommsManager::CloseLogger(int reason)
{
    if (m_pollTimer && m_pollTimer->IsRunning())
        m_pollTimer->Stop();
    if (!m_logger)
        return;
    m_logger->ReportStatusCode(reason, nullptr);
    m_logger->Abort();
}

int CCommsManager::GetTransportType() const
{
    return m_logger ? m_logger->GetTransportType() : 2;
}

// Picks 0 for USB, 1 for Bluetooth with its address as the device name, or 2 for the rest. Say
// Bluetooth is chosen with an address and alwaysOverrideWithUsb is on: an attached USB logger
// gives 0, and without it the result is 1, unless the caller prefers serial and another USB device
// is attached, which gives 2. Without settings it returns 2 and leaves the logger's transport as
// it was.
int CCommsManager::ChooseTransport(int mode, int preferSerialToReceiver)
{
    SCommsManagerSettings settings;
    if (m_host == nullptr || !m_host->GetSettings(settings))
        return 2;
    const bool bluetoothChosen =
        settings.enableBluetooth && settings.connectionMethod == 1 && !settings.bluetoothAddress.IsEmpty();
    int transport = 2;
    CString name;
    if (mode == 1) {
        transport = m_host->IsUsbOtherDeviceAttached() ? 0 : 2;
    } else if (mode != 0) {
        transport = 2;
    } else if (!settings.alwaysOverrideWithUsb) {
        // Without the override the chosen Bluetooth device wins even when a USB logger is
        // attached. USB is looked at just when Bluetooth is not chosen.
        if (bluetoothChosen) {
            transport = 1;
            name = settings.bluetoothAddress;
        } else {
            transport = m_host->IsUsbLoggerAttached() ? 0 : 2;
        }
    } else if (m_host->IsUsbLoggerAttached()) {
        transport = 0;
    } else if (preferSerialToReceiver && m_host->IsUsbOtherDeviceAttached()) {
        transport = 2;
    } else if (bluetoothChosen) {
        transport = 1;
        name = settings.bluetoothAddress;
    } else {
        transport = 2;
    }
    SetTransportType(transport);
    // The name is set for every transport. For USB and serial it is empty, which replaces an
    // address left from an earlier Bluetooth choice.
    SetDeviceName(name);
    return transport;
}

void CCommsManager::DisconnectLogger()
{
    if (m_logger)
        m_logger->Disconnect();
}

int CCommsManager::IsLoggerConnected() const
{
    return m_logger ? m_logger->IsConnected() : 0;
}

void CCommsManager::SetCancelFlag(int flag)
{
    if (m_logger)
        m_logger->SetCancel(flag);
}

// Walks the slots until one cannot be read or has status 0. Statuses 0x4000, 0x0001, 0x4002 and 0
// give slots 0 and 2 and a count of 2: the second is passed over because its bit is clear, and the
// fourth ends the walk. Found slots are appended, so pass an empty vector for a fresh list.
int CCommsManager::GetStoredRuns(int loggerType, std::vector<unsigned>* slots, bool* unanswered)
{
    if (unanswered != nullptr)
        *unanswered = false;
    if (!m_logger || !HasRunDirectory(loggerType))
        return 0;
    int count = 0;
    for (int slot = 0; slot <= kLastRunSlot; ++slot) {
        int status = 0;
        bool answered = false;
        const int read = m_logger->ReadRunSlotStatus(slot, nullptr, nullptr, &status, &answered);
        // An unanswered slot also ends the walk when it could not be read, so this flag lets the
        // caller tell a list cut short from a complete one.
        if (!answered && unanswered != nullptr)
            *unanswered = true;
        if (read && (status & kRunSlotHoldsRun)) {
            if (slots != nullptr)
                slots->push_back(static_cast<unsigned>(slot));
            ++count;
        }
        if (!read || status == 0)
            break;
    }
    m_logger->ReadRunSlotStatus(0, nullptr, nullptr, nullptr);
    return count;
}

// With a run directory the numbers are slots read from the logger and may have gaps, such as 0 and
// 2. Otherwise they are counted up from the attributes: three recorded runs give 0, 1 and 2.
std::vector<int> CCommsManager::ListRunsHeld()
{
    std::vector<int> held;
    if (!m_logger)
        return held;
    const CLoggerAttributes* attributes = m_logger->GetCapabilities()->GetAttributes();
    const int type = attributes->GetLoggerType();
    if (HasRunDirectory(type)) {
        std::vector<unsigned> slots;
        GetStoredRuns(type, &slots);
        held.assign(slots.begin(), slots.end());
        return held;
    }
    for (int run = 0; run < attributes->GetRecordedRunCount(); ++run)
        held.push_back(run);
    return held;
}

int CCommsManager::CountRunsNotDownloaded()
{
    if (!m_logger)
        return 0;
    const CLoggerAttributes* attributes = m_logger->GetCapabilities()->GetAttributes();
    // What this program read from the logger since it last reset it, run
    // by run, it knows best.
    if (m_downloadedRuns.HasDownloadedFrom(*attributes))
        return m_downloadedRuns.CountNotDownloaded(*attributes, ListRunsHeld());
    // Else the logger says: a 21-series logger keeps a hot-data flag while
    // it holds runs that no program has downloaded; a CM logger keeps none,
    // and a run it holds counts as not downloaded.
    if (m_logger->GetProtocolType() == kProtocolVek21) {
        if (attributes->GetHotDataFlag() == 0)
            return 0;
        // The flag already says that something awaits download, so the result is at least 1 even
        // if the list comes back empty.
        return std::max(static_cast<int>(ListRunsHeld().size()), 1);
    }
    if (m_logger->GetProtocolType() == kProtocolCm) {
        // Its one run: the readings per channel it holds, asked afresh.
        CProtocol* protocol = m_logger->GetProtocol();
        // The profile is a mere receptacle: the request is made so that the protocol's attributes
        // can be read after it. If it fails, the attributes fetched earlier decide. Either way two
        // readings make a run, while one or none gives 0.
        CProbeProfile probes;
        if (protocol == nullptr || !protocol->GetProbeProfile(&probes))
            return attributes->GetRecordedSampleCount() >= 2 ? 1 : 0;
        return protocol->GetAttributes().GetRecordedSampleCount() >= 2 ? 1 : 0;
    }
    return 0;
}

int CCommsManager::IsFirstTriggerSet() const
{
    if (!m_logger)
        return 0;
    // Looks at the first quantity of the first trigger alone. Every step of the chain may yield
    // null, which counts as not set.
    const CTriggerProfile* trigger = m_logger->GetResetParameters()->GetTriggerProfile();
    const CTriggerDefinitions* definitions = trigger != nullptr ? trigger->GetTriggerDefinitions(0) : nullptr;
    const CTriggerQuantity* quantity = definitions != nullptr ? definitions->GetTriggerQuantity(0) : nullptr;
    return quantity != nullptr && quantity->GetDefinedFlag() != 0 ? 1 : 0;
}

// ---- event handlers

int CCommsManager::RegisterEventHandler(int mask, CommsEventCallback handler)
{
    auto shared = std::make_shared<const CommsEventCallback>(std::move(handler));
    std::lock_guard<std::mutex> lock(m_handlersLock);
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        if (m_handlers[i].IsFree()) {
            m_handlers[i] = CCommsEventHandler(mask, std::move(shared));
            return static_cast<int>(i);
        }
    }
    m_handlers.emplace_back(mask, std::move(shared));
    return static_cast<int>(m_handlers.size()) - 1;
}

// The manager takes over the handler object, so the caller must not delete it.
int CCommsManager::RegisterEventHandler(int mask, CMemberPtrBase* handler)
{
    return RegisterEventHandler(mask, MakeMemberPtrHandler(handler));
}

int CCommsManager::RemoveEventHandler(int index)
{
    std::shared_ptr<const CommsEventCallback> released;
    {
        std::lock_guard<std::mutex> lock(m_handlersLock);
        if (index < 0 || index >= static_cast<int>(m_handlers.size()))
            return 0;
        // This second reference keeps the handler alive past Free. Its destructor may run code
        // that calls back into the manager, which would deadlock on this non-recursive mutex if it
        // were held. The slot is freed, not erased, so the other indices stay valid.
        released = m_handlers[static_cast<size_t>(index)].GetHandler();
        m_handlers[static_cast<size_t>(index)].Free();
    }
    // The handler goes here, outside the lock (unless a dispatch still
    // holds it).
    return 1;
}

void CCommsManager::EnableEventHandlers(int mask, int enable)
{
    std::lock_guard<std::mutex> lock(m_handlersLock);
    for (CCommsEventHandler& handler : m_handlers) {
        // A handler is changed only if its mask holds all the bits asked for: with 0x6, a mask of
        // 0x7 matches and 0x2 does not. The suspended bit is then set or cleared, while slot and
        // callback stay.
        if ((handler.GetMask() & mask) != mask || handler.IsFree())
            continue;
        handler.SetMask(enable ? handler.GetMask() & ~kCommsSlotSuspended : handler.GetMask() | kCommsSlotSuspended);
    }
}

void CCommsManager::RemoveAllEventHandlers()
{
    // Declared before the lock on purpose: locals are destroyed in reverse order, so the mutex is
    // released first and the handlers are destroyed after it. Indices handed out earlier no longer
    // refer to anything.
    std::vector<CCommsEventHandler> released;
    std::lock_guard<std::mutex> lock(m_handlersLock);
    released.swap(m_handlers);
}

int CCommsManager::GetHandlerSlotCount() const
{
    std::lock_guard<std::mutex> lock(m_handlersLock);
    return static_cast<int>(m_handlers.size());
}

int CCommsManager::GetHandlerMask(int index) const
{
    std::lock_guard<std::mutex> lock(m_handlersLock);
    if (index < 0 || index >= static_cast<int>(m_handlers.size()))
        return 0;
    return m_handlers[static_cast<size_t>(index)].GetMask();
}

int CCommsManager::HasCommsFailure() const
{
    return m_interpreter ? m_interpreter->HasFailure() : 0;
}

// Calls the handlers one by one with the mutex released, so a handler may itself register or
// remove handlers. The answer is that of the last handler called, or 0 if none took the event.
int CCommsManager::Dispatch(SCommsManagerEvent& event)
{
    event.manager = this;
    // The count is fixed at the start, so a handler appended during this event waits for the next
    // one. One placed in a free slot further on can still be reached in this pass.
    size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(m_handlersLock);
        count = m_handlers.size();
    }
    int answer = 0;
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<const CommsEventCallback> handler;
        {
            std::lock_guard<std::mutex> lock(m_handlersLock);
            // The size is tested again for each slot because a handler may have emptied the table
            // meanwhile. The shared pointer copied here keeps the callback alive during its call,
            // even if it removes itself.
            if (i < m_handlers.size() && m_handlers[i].Takes(event.mask))
                handler = m_handlers[i].GetHandler();
        }
        if (handler && *handler)
            answer = (*handler)(event);
    }
    return answer;
}

int CCommsManager::RelayStatusCode(SCommsManagerEvent& event)
{
    // Only the low 16 bits are the code: a value of 0x10007 is recorded as 7. The event still
    // carries the full value.
    const int code = static_cast<int>(event.value & 0xFFFF);
    if (m_interpreter)
        m_interpreter->RecordStatusCode(code);
    // The code is recorded before the dispatch, so handlers that ask HasCommsFailure see it
    // counted, and the abort waits until they have been told. Codes 7 and 1000 do not start an
    // abort, even if an earlier failure is on record.
    Dispatch(event);
    if (HasCommsFailure() && code != 7 && code != 1000 && event.logger != nullptr)
        event.logger->Abort();
    return code;
}

// The relays capture this manager directly, which holds because it owns the logger and destroys it
// first. Pointers from the logger's events are passed on without copying, so handlers get no
// ownership of them. The count set in each event reaches member-pointer handlers as the first
// argument of Invoke.
void CCommsManager::InstallRelays()
{
    CLogger* logger = m_logger.get();
    logger->SetDataPacketHandler([this](const SLoggerDataPacketEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventDataRecord, 5, e.logger);
        event.first = e.packet;
        event.value = e.firstFlag;
        Dispatch(event);
        return 1;
    });
    logger->SetDataErrorHandler([this](const SLoggerDataErrorEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventDataError, 4, e.logger);
        event.first = e.error;
        // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5
        // becomes -3. A missing error object counts as 0.
        const int value = e.error != nullptr ? static_cast<int>(std::lround(e.error->GetValue())) : 0;
        if (m_interpreter)
            m_interpreter->RecordDataError(value);
        event.value = value;
        Dispatch(event);
        return value;
    });
    logger->SetCommsErrorHandler([this](const SLoggerCommsErrorEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventStatusCode, 4, e.logger);
        event.value = e.code;
        // Unlike the plain relays, this one can abort the logger, and it returns the code rather
        // than 1.
        return RelayStatusCode(event);
    });
    logger->SetLoggerAlarmHandler([this](const SLoggerAlarmEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventWarningFlag, 4, e.logger);
        event.value = e.code;
        Dispatch(event);
        return 1;
    });
    logger->SetChannelChangeHandler([this](const SLoggerChannelChangeEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventIntervalChange, 4, e.logger);
        event.first = e.information;
        Dispatch(event);
        return 1;
    });
    logger->SetProfilesHandler([this](const SLoggerProfilesEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventProfiles, 5, e.logger);
        event.first = e.sampleProfile;
        event.second = e.probeProfile;
        Dispatch(event);
        return 1;
    });
    // The trigger profile travels before the attributes.
    logger->SetAttributesAndTriggerHandler([this](const SLoggerAttributesAndTriggerEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventAttributesAndTrigger, 5, e.logger);
        event.first = e.trigger;
        event.second = e.attributes;
        Dispatch(event);
        return 1;
    });
    logger->SetTelemetryStatusHandler([this](const SLoggerTelemetryStatusEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventTelemetryStatus, 4, e.logger);
        event.first = e.status;
        Dispatch(event);
        return 1;
    });
    logger->SetStatusCodeHandler([this](const SLoggerStatusCodeEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventLoggerStatus, 5, e.logger);
        event.value = e.code;
        event.first = e.object;
        Dispatch(event);
        return 1;
    });
    logger->SetStatusLevelHandler([this](const SLoggerStatusLevelEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventMemoryFull, 3, e.logger);
        Dispatch(event);
        return 1;
    });
    logger->SetTemperaturesHandler([this](const SLoggerTemperaturesEvent& e) {
        if (e.logger == nullptr || e.temperature == nullptr)
            return 1;
        // The count tells handlers whether the optional object came along: 5 with it, 4 without.
        SCommsManagerEvent event =
            ManagerEvent(this, kCommsEventInternalTemperature, e.object != nullptr ? 5 : 4, e.logger);
        event.first = const_cast<CDegreesC*>(e.temperature);
        event.second = e.object;
        Dispatch(event);
        return 1;
    });
    logger->SetDownloadEndHandler([this](const SLoggerDownloadEndEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventResetParameters, 3, e.logger);
        Dispatch(event);
        return 1;
    });
    logger->SetLoggerMessageHandler([this](const SLoggerMessageEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventMessage, 4, e.logger);
        event.text = CString(e.text != nullptr ? e.text : "");
        // Points into the event's own copy of the text, so it holds only while this event lives. A
        // handler that wants the message later must copy the text, not this pointer.
        event.first = const_cast<char*>(static_cast<const char*>(event.text));
        Dispatch(event);
        return 1;
    });
    logger->SetRunStartHandler([this](const SLoggerRunStartEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventTelemetryRunStart, 5, e.logger);
        event.value = e.run;
        event.first = e.header;
        Dispatch(event);
        return 1;
    });
    logger->SetLoggerStatusFlagsHandler([this](const SLoggerStatusFlagsEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventFirstStatusWord, 4, e.logger);
        event.value = e.flags;
        Dispatch(event);
        return 1;
    });
    logger->SetLoggerLastErrorHandler([this](const SLoggerLastErrorEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventSecondStatusWord, 4, e.logger);
        event.value = e.code;
        Dispatch(event);
        return 1;
    });
    logger->SetTelemetryRecordHandler([this](const SLoggerTelemetryRecordEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventReceiverRecord, 4, e.logger);
        event.values = e.values;
        // The first value is also given on its own, so the record must hold at least one.
        event.value = e.values[0];
        Dispatch(event);
        return 1;
    });
    logger->SetNewTransmitterHandler([this](const SLoggerNewTransmitterEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventLoggerNumber, 4, e.logger);
        event.value = e.transmitter;
        Dispatch(event);
        return 1;
    });
    logger->SetLoggerStatisticsHandler([this](const SLoggerStatisticsEvent& e) {
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventStatistics, 4, e.logger);
        event.first = e.statistics;
        Dispatch(event);
        return 1;
    });
}

// Serves two routes: packets framed by the logger go through Dispatch to the event handlers, while
// the sink's bytes go to m_rawTelemetryHandler on the user-interface thread. Without a host there
// is no thread to post to, so the sink is cleared and the first route remains.
void CCommsManager::EnableRawTelemetry(int on)
{
    m_rawTelemetryOn = on != 0;
    // Each telemetry packet the logger frames reaches the handlers of the
    // raw telemetry event while delivery is on.
    if (m_logger && !m_rawTelemetryOn)
        m_logger->SetTelemetryPacketHandler(LoggerEventHandler<SLoggerTelemetryPacketEvent>());
    else if (m_logger)
        m_logger->SetTelemetryPacketHandler([this](const SLoggerTelemetryPacketEvent& e) {
            SCommsManagerEvent event = ManagerEvent(this, kCommsEventRawTelemetry, 7, e.logger);
            event.first = e.packet;
            Dispatch(event);
            return 1;
        });
    if (!m_rawTelemetryOn || m_host == nullptr) {
        SetRawTelemetrySink(RawTelemetrySink());
        return;
    }
    // The reader's thread hands a copy over; the handler runs on the
    // user-interface thread while the manager is alive.
    std::weak_ptr<CCommsManager*> self = m_self;
    ICommsManagerHost* uiHost = m_host;
    SetRawTelemetrySink([self, uiHost](const unsigned char* bytes, int length, int start, int end) {
        // The bytes are copied because the posted closure runs after the sink has returned, when
        // the reader may have reused its buffer.
        std::vector<unsigned char> copy(bytes, bytes + length);
        uiHost->PostToUiThread([self, copy = std::move(copy), start, end] {
            if (std::shared_ptr<CCommsManager*> alive = self.lock())
                if ((*alive)->m_rawTelemetryOn && (*alive)->m_rawTelemetryHandler)
                    (*alive)->m_rawTelemetryHandler(copy, start, end);
        });
    });
}

void CCommsManager::EnableTestTelemetryEvents()
{
    if (!m_logger)
        return;
    m_logger->SetRawDataHandler([this](const SLoggerRawDataEvent& e) {
        // This event carries no logger, so its handlers must expect a null there. The handlers'
        // answer goes back to the logger, where most relays return a fixed 1.
        SCommsManagerEvent event = ManagerEvent(this, kCommsEventTestTelemetry, 4, nullptr);
        event.first = e.data;
        event.second = e.length;
        return Dispatch(event);
    });
    m_logger->ClearCancel();
}

// ---- 21-series pass-throughs

CVek21Protocol* CCommsManager::GetVek21Protocol() const
{
    if (!m_logger)
        return nullptr;
    CProtocol* protocol = m_logger->GetProtocol();
    if (protocol == nullptr || !protocol->IsConnected() || protocol->GetProtocolType() != kProtocolVek21)
        return nullptr;
    return static_cast<CVek21Protocol*>(protocol);
}

// Records 0 to 999 are accepted. The 20 in the parameter is not enforced, since an array parameter
// is just a pointer: the caller must supply that many bytes.
int CCommsManager::ReadCalibrationHeader(unsigned char header[20], int record, int offset)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    if (protocol == nullptr || record < 0 || record >= 1000)
        return 0;
    return protocol->ReadCalibrationRecord(record, offset, header);
}

int CCommsManager::ReadCalibrationBlock(unsigned char* buffer, int length, int index, int offset, int* result)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    if (protocol == nullptr || index < 0 || index >= 1000)
        return 0;
    return protocol->ReadCalibrationBlock(buffer, length, index, offset, result);
}

int CCommsManager::WriteCalibrationBlock(const unsigned char* data, int length, int index, int offset, int flag)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    // The length is tested before the cast, because a negative one would turn into a huge unsigned
    // count.
    if (protocol == nullptr || length <= 0)
        return 0;
    return protocol->UploadCalibration(data, static_cast<unsigned>(length), index, offset, flag);
}

int CCommsManager::GetVek21TITable(int ti, unsigned char* buffer, int length, int area)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->GetVek21TITable(ti, buffer, length, area) : 0;
}

int CCommsManager::SetVek21TITable(int ti, const unsigned char* table, int length, int area)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->SetVek21TITable(ti, table, length, area) : 0;
}

int CCommsManager::GetVek21ConfigTable(unsigned char* table)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->GetVek21ConfigTable(table) : 0;
}

int CCommsManager::ReadVek21Memory(std::vector<unsigned char>* buffer, unsigned* size, unsigned start, int loggerType,
                                   IVek21Progress* progress)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->ReadVek21Memory(buffer, size, start, loggerType, progress) : 0;
}

int CCommsManager::ReadMemoryInfo(const std::string& topic, SINFOCmdValues* values)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->QueryInfo(topic, values) : 0;
}

int CCommsManager::ReadLoggerDirectory(const std::string& path, std::vector<std::string>* entries)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->ReadDirectory(path, entries) : 0;
}

int CCommsManager::MakeLoggerDirectory(const std::string& path)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->CreateDirectory(path) : 0;
}

int CCommsManager::RemoveLoggerDirectory(const std::string& path)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->RemoveDirectory(path) : 0;
}

int CCommsManager::OpenLoggerFile(const std::string& path, int mode)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->OpenFile(path, mode) : 0;
}

// The file is named by its path again. The value returned by OpenLoggerFile is not needed here.
int CCommsManager::CloseLoggerFile(const std::string& path)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->CloseFile(path) : 0;
}

int CCommsManager::DeleteLoggerFile(const std::string& path)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->DeleteFile(path) : 0;
}

int CCommsManager::ReadLoggerFile(const std::string& path, std::vector<unsigned char>* data)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->ReadFile(path, data) : 0;
}

int CCommsManager::WriteLoggerFile(const std::string& path, const unsigned char* data, unsigned length)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    return protocol != nullptr ? protocol->WriteFile(path, data, length) : 0;
}

// ---- Bluetooth telemetry recovery

namespace {

// Shared by the disconnect notice and the timer tick, so both apply the same rule: recovery is for
// connect modes 2 and 3.
bool IsTelemetryConnection(const CLogger& logger)
{
    const int mode = logger.GetConnectMode();
    return mode == 2 || mode == 3;
}

} // namespace

// Runs on the user-interface thread and does no restoring itself: it lists the address as lost and
// starts the timer. It does so only in real-time mode, with recovery enabled and an uncancelled
// Bluetooth telemetry connection. Without a timer the device is listed and nothing more happens
// here.
int CCommsManager::OnBluetoothDisconnect(const CString& /*name*/, const CString& address)
{
    if (address.IsEmpty() || m_host == nullptr || !m_host->IsRealTimeModeActive())
        return 0;
    SCommsManagerSettings settings;
    if (!m_host->GetSettings(settings) || !settings.attemptBluetoothRecovery)
        return 0;
    if (!m_logger || m_logger->GetCancel() || !IsTelemetryConnection(*m_logger) || m_logger->GetTransportType() != 1)
        return 0;
    CVek21Protocol* protocol = GetVek21Protocol();
    if (protocol == nullptr)
        return 0;
    protocol->AddLostDevice(address);
    if (m_pollTimer)
        m_pollTimer->Start(kRecoveryFirstTickMs);
    return 0;
}

void CCommsManager::OnPollTimer()
{
    // Each tick is made one-shot, so no further tick falls due while a restore is running. The
    // restart is decided at the end.
    if (m_pollTimer)
        m_pollTimer->Stop();
    SCommsManagerSettings settings;
    if (m_host == nullptr || !m_host->IsRealTimeModeActive() || !m_host->GetSettings(settings))
        return;
    if (!m_logger || m_logger->GetCancel() || !IsTelemetryConnection(*m_logger) || m_logger->GetTransportType() != 1)
        return;
    CProtocol* raw = m_logger->GetProtocol();
    // The type is tested here instead of through GetVek21Protocol, which would also demand a
    // connected protocol. A tick can therefore go on while the protocol reports no connection.
    if (raw == nullptr || raw->GetProtocolType() != kProtocolVek21)
        return;
    auto* protocol = static_cast<CVek21Protocol*>(raw);
    if (protocol->IsRestoreInProgress()) {
        // A restore already under way is asked to go on, so that a second is not begun inside it.
        protocol->RequestRestore();
    } else {
        std::fputs("Calling RestoreTelemetry()\n", stderr);
        protocol->RestoreBluetoothTelemetry();
    }
    // The timer restarts only while devices remain lost. If two were lost and one is back, another
    // tick follows; once the count is 0 it stays stopped until the next disconnect.
    if (m_logger && !m_logger->GetCancel() && protocol->GetLostDeviceCount() > 0 && m_pollTimer)
        m_pollTimer->Start(settings.bluetoothRecoveryIntervalMs);
}

// A result of 1 says that the request was passed on, not that the device is back. While a restore
// is in progress, index and name are not used.
int CCommsManager::RestoreTelemetry(int deviceIndex, const char* deviceName)
{
    CVek21Protocol* protocol = GetVek21Protocol();
    if (protocol == nullptr)
        return 0;
    if (protocol->IsRestoreInProgress())
        protocol->RequestRestore();
    else
        protocol->RestoreTelemetry(deviceIndex, deviceName);
    return 1;
}

// ---------------------------------------------------------------------------

int LoggerGetRadioReceivers(CLogger* logger, std::vector<CRadioReceiver>* receivers, int full, int region)
{
    return logger != nullptr ? logger->GetReceivers(receivers, full, region, kRadioExchangeDelayMs) : 0;
}

int LoggerGetReceiverConfiguration(CLogger* logger, CRadioReceiver* receiver, int id, int full, int region)
{
    return logger != nullptr ? logger->GetReceiverConfiguration(receiver, id, full, region, kRadioExchangeDelayMs)
                             : 0;
}

int IsTelemetryType1Or3(int type) { return type == 1 || type == 3 ? 1 : 0; }

// Reads the four hex digits at a fixed distance from "vid_": 4 characters for that mark, 4 for the
// vendor digits and 5 for "&pid_" make 13. In "vid_1234&pid_000a" the digits 0, 0, 0 and a give
// 10, which is 0x000A.
int UsbProductIdOfPath(const std::string& path)
{
    std::string lower = path;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("vid_");
    // All four digits must lie inside the string, so the loop below needs no bounds test. A path
    // that is too short, or has no mark, gives 0.
    if (at == std::string::npos || at + 13 + 4 > lower.size())
        return 0;
    int id = 0;
    for (size_t i = at + 13; i < at + 17; ++i) {
        const char c = lower[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return id;
        id = id * 16 + digit;
    }
    return id;
}

namespace {

template <class Test>
int AnyUsbDevice(Test test)
{
    std::vector<std::string> paths;
    // A failed listing and an empty one are treated alike: no device matches.
    if (EnumerateDevicePaths(paths) <= 0)
        return 0;
    for (const std::string& path : paths) {
        if (test(UsbProductIdOfPath(path)))
            return 1;
    }
    return 0;
}

} // namespace

int IsUsbReceiverPresent()
{
    return AnyUsbDevice([](int id) { return id == kUsbRadioReceiverProductId; });
}

// Not the opposite of IsUsbReceiverPresent: with a receiver and another device attached both give
// 1, and with nothing listed both give 0. A path whose product id reads as 0 counts as another
// device.
int IsOtherUsbDevicePresent()
{
    return AnyUsbDevice([](int id) { return id != kUsbRadioReceiverProductId; });
}
