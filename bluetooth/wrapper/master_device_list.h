#pragma once
// The server's one list of the maker's loggers. A device's position is its
// index, the device number of the server protocol: positions never move, a
// removed device leaves an entry that is not valid until a new device takes
// it. Only names made of a configured prefix and exactly nine more
// characters are admitted. Every operation holds the list's lock.

#include "bluetooth_device_info.h"

#include <QMap>
#include <mutex>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <memory>

class MasterDeviceList : public QObject
{
    Q_OBJECT
public:
    explicit MasterDeviceList(QObject* parent = nullptr);
    ~MasterDeviceList() override;

    void setPrefixes(const QStringList& prefixes);
    QStringList prefixes() const;
    // A configured prefix followed by exactly nine characters.
    bool acceptsName(const QString& name) const;

    // Adds a new device (into the first entry that is not valid, else at the
    // end) or merges a known address into its entry; marks info cached.
    // False when the name is not admitted.
    bool addOrUpdate(BluetoothDeviceInfo& info);
    int count() const;
    bool isValidIndex(int index) const;
    // A copy; not valid when the index is out of range.
    BluetoothDeviceInfo findByIndex(int index) const;
    // -1 when unknown, also for a text that is not an address.
    int indexOfAddress(const QString& address) const;
    int indexOfAddress(quint64 address) const;
    int indexOfName(const QString& name) const;
    bool removeDevice(int index);

    // Changes of one stored entry under the lock; false when the index is
    // out of range.
    bool setCompleteness(int index, int completeness);
    // The entry's service UUIDs with their completeness (what a service
    // search found).
    bool setServiceUuids(int index, const QList<QUuid>& uuids, int completeness);
    bool touch(int index);
    // Tests: the stored entry's last sighting.
    bool setLastSeen(int index, quint64 ms);

public slots:
    void onUpdatedevice(BluetoothDeviceInfo device);
    void onUpdateDeviceList(QList<BluetoothDeviceInfo> devList);

private:
    // Whether the index lies within the list; the caller holds the lock.
    bool inRangeLocked(int index) const { return index >= 0 && index < m_entries.size(); }
    bool acceptsNameLocked(const QString& name) const;
    bool addOrUpdateLocked(BluetoothDeviceInfo& info);

    QVector<std::shared_ptr<BluetoothDeviceInfo>> m_entries;
    mutable std::mutex m_lock;
    QMap<quint64, int> m_addressIndex;
    QMap<QString, int> m_nameIndex;
    QStringList m_prefixes;
};
