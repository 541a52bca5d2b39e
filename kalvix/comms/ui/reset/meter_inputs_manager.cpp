#include "kalvix/comms/ui/reset/meter_inputs_manager.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"

#include <QTimer>

CMeterInputsManager::CMeterInputsManager(QObject* parent) : QObject(parent)
{
}

CMeterInputsManager::~CMeterInputsManager() = default;

void CMeterInputsManager::Start(ICommsLink* comms, StatusCallback status, int intervalMs)
{
    m_pComms = comms;
    m_status = std::move(status);
    m_bStopping = false;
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
    m_bBusy = false;
    if (read && m_status && !m_bStopping)
        m_status(state);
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
