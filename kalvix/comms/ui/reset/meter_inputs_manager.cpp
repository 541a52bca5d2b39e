#include "kalvix/comms/ui/reset/meter_inputs_manager.h"

#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"

#include <QTimer>

CMeterInputsManager::CMeterInputsManager(QObject* parent) : QObject(parent)
{
}

CMeterInputsManager::~CMeterInputsManager()
{
    if (m_nRecordHandler >= 0)
        if (CCommsManager* manager = m_pComms ? m_pComms->GetCommsManager() : nullptr)
            manager->RemoveEventHandler(m_nRecordHandler);
}

void CMeterInputsManager::OnReadings(const CPacketData& readings)
{
    if (m_readings && !m_bStopping)
        m_readings(readings);
}

void CMeterInputsManager::Start(ICommsLink* comms, StatusCallback status, int intervalMs)
{
    m_pComms = comms;
    m_status = std::move(status);
    m_bStopping = false;
    if (m_readings && m_nRecordHandler < 0)
        if (CCommsManager* manager = comms ? comms->GetCommsManager() : nullptr)
            m_nRecordHandler = manager->RegisterEventHandler(kCommsEventDataRecord, [this](const SCommsManagerEvent& event) {
                if (event.first != nullptr)
                    OnReadings(static_cast<const CLoggerDataPacket*>(event.first)->m_Readings);
                return 1;
            });
    if (!m_pTimer) {
        m_pTimer = new QTimer(this);
        connect(m_pTimer, &QTimer::timeout, this, [this] { Poll(); });
    }
    m_pTimer->start(intervalMs);
}

bool CMeterInputsManager::IsRunning() const
{
    return m_pTimer && m_pTimer->isActive();
}

bool CMeterInputsManager::Poll()
{
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (!logger || m_bBusy || m_bStopping)
        return false;
    m_bBusy = true;
    CLoggerCapabilities capabilities;
    CVolatile state;
    const bool read = logger->ReadStatus(&capabilities, &state, 0, 0, logger->GetDeviceName()) != 0;
    if (read && m_status && !m_bStopping)
        m_status(state);
    // The readings come back as a data record.
    if (read && m_readings && !m_bStopping)
        logger->ReadLiveData(0);
    m_bBusy = false;
    if (m_bStopping && m_closed) {
        // Asked to stop while the exchange ran: the screen may go now.
        auto closed = std::move(m_closed);
        m_closed = nullptr;
        closed();
    }
    return read;
}

void CMeterInputsManager::Stop(bool cancel, std::function<void()> closed)
{
    m_bStopping = true;
    if (m_pTimer)
        m_pTimer->stop();
    if (m_nRecordHandler >= 0) {
        if (CCommsManager* manager = m_pComms ? m_pComms->GetCommsManager() : nullptr)
            manager->RemoveEventHandler(m_nRecordHandler);
        m_nRecordHandler = -1;
    }
    if (cancel)
        if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr)
            logger->StopTelemetry();
    if (m_bBusy) {
        m_closed = std::move(closed);
        return;
    }
    if (closed)
        closed();
}
