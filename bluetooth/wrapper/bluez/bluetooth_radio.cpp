#include "bluetooth_radio.h"

#include <QDebug>

BluetoothRadio::BluetoothRadio(Authenticate authenticate, Inquire inquire, Clock nowMs)
    : m_authenticate(std::move(authenticate)), m_inquire(std::move(inquire)), m_now(std::move(nowMs))
{
}

bool BluetoothRadio::connectTo(quint64 address)
{
    qDebug("BluetoothRadio::connectTo - called");
    if (m_authenticate(address))
        return true;
    qDebug("BluetoothRadio::connectTo - authentication failed.");
    bool retry = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const qint64 now = m_now();
        if (!m_retried) {
            m_retried = true;
            m_lastRetry = now;
        }
        const qint64 since = now - m_lastRetry;
        qDebug("TimeNow=%lld, PrevTime=%lld", static_cast<long long>(now), static_cast<long long>(m_lastRetry));
        retry = since > kRetrySpacingMs || since <= 200;
        if (retry)
            m_lastRetry = now;
    }
    if (!retry) {
        qDebug("BluetoothRadio::connectTo - Too soon so Not calling Bluetooth::remoteDevices().");
        return false;
    }
    qDebug("BluetoothRadio::connectTo - calling Bluetooth::remoteDevices()");
    m_inquire();
    qDebug("BluetoothRadio::connectTo - authenticating again.");
    return m_authenticate(address);
}
