#include "kalvix/comms/ui/reset/meter_inputs_manager.h"

#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"

#include <QWidget>

namespace meter_inputs_manager {
// The event codes (the count of values an event carries) the manager acts on.
constexpr int kMeterDataRecordCode = 5;
constexpr int kMeterLinkEndedCode = 4;
} // namespace meter_inputs_manager

CMeterInputsManager::CMeterInputsManager(QObject* parent) : QObject(parent)
{
}

CMeterInputsManager::~CMeterInputsManager()
{
    Stop(false);
    m_internal = nullptr;
    m_probes = nullptr;
    m_stopped = nullptr;
    if (m_pTimer) {
        m_pTimer->Enable(FALSE);
        m_pTimer->DestroyWindow();
    }
}

CLogger* CMeterInputsManager::GetLoggerObject() const
{
    if (m_pManager != nullptr)
        return m_pManager->GetLogger();
    return m_pLink != nullptr ? m_pLink->GetLoggerObject() : nullptr;
}

void CMeterInputsManager::Start()
{
    if (m_bRunning)
        return;
    if (m_pManager != nullptr) {
        // The readings borrow the data and status events: whoever listened
        // to them waits until the manager stops.
        if (m_probeHandler == -1) {
            m_pManager->EnableEventHandlers(kCommsEventDataRecord, 0);
            m_probeHandler = m_pManager->RegisterEventHandler(
                kCommsEventDataRecord, [this](const SCommsManagerEvent& event) { return OnProbeReadings(event); });
        }
        if (m_endHandler == -1) {
            m_pManager->EnableEventHandlers(kCommsEventStatusCode, 0);
            m_endHandler = m_pManager->RegisterEventHandler(
                kCommsEventStatusCode, [this](const SCommsManagerEvent& event) { return OnEndEvent(event); });
        }
    }
    m_bRunning = true;
    if (!m_pTimer) {
        m_pTimer = std::make_unique<CTimer>();
        m_pTimer->CreateTimerWindow(qobject_cast<QWidget*>(parent()));
    }
    m_pTimer->Enable(FALSE);
}

void CMeterInputsManager::StartPolling()
{
    if (!m_pTimer)
        return;
    m_pTimer->SetInterval(kFirstPollMs);
    m_pTimer->SetCallback([this](const STimerTick&) {
        Poll();
        return 0;
    });
    m_pTimer->Enable(TRUE);
}

bool CMeterInputsManager::Poll()
{
    if (!m_bRunning) {
        // The tick after a poll that a stop had to wait for.
        if (!m_bBusy) {
            if (m_pTimer)
                m_pTimer->Enable(FALSE);
            if (m_stopped) {
                const StoppedCallback stopped = m_stopped;
                stopped(1, this);
            }
        }
        return false;
    }
    CLogger* logger = GetLoggerObject();
    if (logger == nullptr || logger->GetCancel() != 0 || m_bBusy)
        return false;
    if (m_pTimer)
        m_pTimer->Enable(FALSE);
    m_bBusy = true;
    // Each logger call may pump messages: a stop can come while it waits.
    bool goOn = logger->IsConnected() != 0;
    if (!goOn)
        goOn = logger->ReadStatus(logger->GetCapabilities(), logger->GetVolatileState(), 0, 0,
                                  logger->GetDeviceName()) != 0;
    if (m_bRunning && goOn && m_bWantInternalReadings && m_internal) {
        CVolatile* state = logger->GetVolatileState();
        if (logger->GetVolatile(0, state) != 0 && m_bRunning && m_internal) {
            const InternalReadingsCallback internal = m_internal;
            internal(2, this, *state);
        }
    }
    if (m_bRunning && goOn && m_bWantProbeReadings && m_probes)
        logger->ReadLiveData(0);
    m_bBusy = false;
    if (m_pTimer != nullptr && m_bRunning) {
        m_pTimer->SetInterval(kPollIntervalMs);
        m_pTimer->Enable(TRUE);
    }
    return goOn;
}

int CMeterInputsManager::OnProbeReadings(const SCommsManagerEvent& event)
{
    using namespace meter_inputs_manager;
    if (!m_bRunning || event.count != kMeterDataRecordCode)
        return 0;
    if (event.first == nullptr)
        return -1;
    if (m_probes) {
        const ProbeReadingsCallback probes = m_probes;
        probes(2, this, *static_cast<const CLoggerDataPacket*>(event.first));
    }
    return 1;
}

int CMeterInputsManager::OnEndEvent(const SCommsManagerEvent& event)
{
    using namespace meter_inputs_manager;
    if (!m_bRunning)
        return 0;
    if (event.count != kMeterLinkEndedCode)
        return -1;
    Stop(true);
    return 1;
}

void CMeterInputsManager::Stop(bool cancel)
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    if (m_pManager != nullptr) {
        if (m_probeHandler != -1)
            m_pManager->RemoveEventHandler(m_probeHandler);
        if (m_endHandler != -1)
            m_pManager->RemoveEventHandler(m_endHandler);
        m_probeHandler = -1;
        m_endHandler = -1;
        m_pManager->EnableEventHandlers(kCommsEventDataRecord, 1);
        m_pManager->EnableEventHandlers(kCommsEventStatusCode, 1);
    }
    if (cancel)
        if (CLogger* logger = GetLoggerObject())
            logger->Abort();
    if (m_pTimer == nullptr)
        return;
    if (m_bBusy) {
        m_pTimer->SetInterval(kStopReportMs);
        m_pTimer->Enable(TRUE);
    } else {
        m_pTimer->Enable(FALSE);
    }
}
