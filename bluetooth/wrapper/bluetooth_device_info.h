#pragma once
// One remote device as the discoveries find it and the server lists it:
// address, name, the kinds of link it offers (core configurations: 1 low
// energy, 2 classic), its services and how complete their list is. The
// completeness doubles as the device's on-line state: 2 off-line, 0 and 1
// on-line.

#include "bluetooth_address.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

class BluetoothDeviceInfo
{
public:
    enum CoreConfiguration { LowEnergy = 1, Classic = 2 };
    enum Completeness { Complete = 0, Incomplete = 1, Unavailable = 2 };

    // Not valid.
    BluetoothDeviceInfo();
    // Valid.
    BluetoothDeviceInfo(const BluetoothAddress& address, const QString& name, quint32 classOfDevice);

    QString name() const { return m_name; }
    BluetoothAddress address() const { return m_address; }
    quint32 classOfDevice() const { return m_classOfDevice; }
    int coreConfigurations() const { return m_coreConfigurations; }
    bool isValid() const { return m_valid; }
    bool isCached() const { return m_cached; }
    QUuid deviceUuid() const { return m_deviceUuid; }
    qint16 rssi() const { return m_rssi; }
    int serviceUuidsCompleteness() const { return m_completeness; }
    QList<QUuid> serviceUuids(int* completeness = nullptr) const;
    quint64 lastSeen() const { return m_lastSeen; }

    void setName(const QString& name) { m_name = name; }
    void setCoreConfigurations(int configurations) { m_coreConfigurations = configurations; }
    void setServiceUuids(const QList<QUuid>& uuids, int completeness);
    void setServiceUuidsCompleteness(int completeness) { m_completeness = completeness; }
    void setValid(bool valid) { m_valid = valid; }
    void setCached(bool cached) { m_cached = cached; }
    void setDeviceUuid(const QUuid& uuid) { m_deviceUuid = uuid; }
    void setRssi(qint16 rssi) { m_rssi = rssi; }
    void setLastSeen(quint64 ms) { m_lastSeen = ms; }
    // Seen now.
    void touch();
    // Merges a newer sighting of the same device: its name, its
    // configuration bits and its completeness. False (nothing changed) when
    // the other is not valid or another device.
    bool update(const BluetoothDeviceInfo& other);

private:
    int m_coreConfigurations = 0;
    BluetoothAddress m_address;
    QUuid m_deviceUuid;
    QString m_name;
    quint32 m_classOfDevice = 0;
    bool m_cached = false;
    bool m_valid = false;
    qint16 m_rssi = 0;
    QList<QUuid> m_serviceUuids;
    int m_completeness = Incomplete;
    quint64 m_lastSeen = 0;
};

Q_DECLARE_METATYPE(BluetoothDeviceInfo)
