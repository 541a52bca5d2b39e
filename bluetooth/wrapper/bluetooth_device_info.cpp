#include "bluetooth_device_info.h"

#include "bluetooth_clock.h"

BluetoothDeviceInfo::BluetoothDeviceInfo() : m_lastSeen(BluetoothClock::now()) {}

BluetoothDeviceInfo::BluetoothDeviceInfo(const BluetoothAddress& address, const QString& name, quint32 classOfDevice)
    : m_address(address), m_name(name), m_classOfDevice(classOfDevice), m_valid(true),
      m_lastSeen(BluetoothClock::now())
{
}

QList<QUuid> BluetoothDeviceInfo::serviceUuids(int* completeness) const
{
    if (completeness != nullptr)
        *completeness = m_completeness;
    return m_serviceUuids;
}

void BluetoothDeviceInfo::setServiceUuids(const QList<QUuid>& uuids, int completeness)
{
    m_serviceUuids = uuids;
    m_completeness = completeness;
}

void BluetoothDeviceInfo::touch()
{
    m_lastSeen = BluetoothClock::now();
}

bool BluetoothDeviceInfo::update(const BluetoothDeviceInfo& other)
{
    if (!other.isValid() || other.address() != m_address)
        return false;
    if (other.name() != m_name)
        m_name = other.name();
    m_coreConfigurations |= other.coreConfigurations();
    m_completeness = other.serviceUuidsCompleteness();
    m_valid = true;
    return true;
}
