#include "master_device_list.h"

#include <QDebug>

namespace {
constexpr int kSerialLength = 9;
}

MasterDeviceList::MasterDeviceList(QObject* parent) : QObject(parent) {}

MasterDeviceList::~MasterDeviceList() = default;

void MasterDeviceList::setPrefixes(const QStringList& prefixes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_prefixes = prefixes;
}

QStringList MasterDeviceList::prefixes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_prefixes;
}

bool MasterDeviceList::acceptsName(const QString& name) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return acceptsNameLocked(name);
}

bool MasterDeviceList::acceptsNameLocked(const QString& name) const
{
    for (const QString& prefix : m_prefixes)
        if (name.startsWith(prefix) && name.size() == prefix.size() + kSerialLength)
            return true;
    return false;
}

bool MasterDeviceList::addOrUpdate(BluetoothDeviceInfo& info)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return addOrUpdateLocked(info);
}

bool MasterDeviceList::addOrUpdateLocked(BluetoothDeviceInfo& info)
{
    const QString name = info.name();
    const quint64 address = info.address().toUInt64();
    if (!acceptsNameLocked(name))
        return false;
    info.setCached(true);
    const int completeness = info.serviceUuidsCompleteness();
    const bool seen = completeness == BluetoothDeviceInfo::Complete || completeness == BluetoothDeviceInfo::Incomplete;
    auto known = m_addressIndex.find(address);
    if (known != m_addressIndex.end()) {
        const int index = known.value();
        BluetoothDeviceInfo& entry = *m_entries[index];
        const QString oldName = entry.name();
        entry.update(info);
        // The name index follows a rename.
        if (entry.name() != oldName) {
            auto old = m_nameIndex.find(oldName);
            if (old != m_nameIndex.end() && old.value() == index)
                m_nameIndex.erase(old);
            m_nameIndex[entry.name()] = index;
        }
        if (seen)
            entry.touch();
        qDebug("Updated in cache [%s, %s, %d]", qPrintable(name), qPrintable(info.address().toString()), completeness);
        return true;
    }
    int index = -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i]->isValid()) {
            index = i;
            break;
        }
    if (index < 0) {
        index = m_entries.size();
        m_entries.push_back(std::make_shared<BluetoothDeviceInfo>(info));
    } else {
        *m_entries[index] = info;
    }
    m_nameIndex[name] = index;
    m_addressIndex[address] = index;
    if (seen)
        m_entries[index]->touch();
    qDebug("Added to cache [%s, %s, %d]", qPrintable(name), qPrintable(info.address().toString()), completeness);
    return true;
}

int MasterDeviceList::count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

bool MasterDeviceList::isValidIndex(int index) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return inRangeLocked(index);
}

BluetoothDeviceInfo MasterDeviceList::findByIndex(int index) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!inRangeLocked(index))
        return BluetoothDeviceInfo();
    return *m_entries[index];
}

int MasterDeviceList::indexOfAddress(const QString& address) const
{
    if (!BluetoothAddress::isAddressText(address))
        return -1;
    return indexOfAddress(BluetoothAddress(address).toUInt64());
}

int MasterDeviceList::indexOfAddress(quint64 address) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_addressIndex.value(address, -1);
}

int MasterDeviceList::indexOfName(const QString& name) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nameIndex.value(name, -1);
}

bool MasterDeviceList::removeDevice(int index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!inRangeLocked(index) || !m_entries[index]->isValid())
        return false;
    BluetoothDeviceInfo& entry = *m_entries[index];
    auto byAddress = m_addressIndex.find(entry.address().toUInt64());
    if (byAddress != m_addressIndex.end() && byAddress.value() == index)
        m_addressIndex.erase(byAddress);
    auto byName = m_nameIndex.find(entry.name());
    if (byName != m_nameIndex.end() && byName.value() == index)
        m_nameIndex.erase(byName);
    entry.setValid(false);
    qDebug("MasterDeviceList::removeDevice(%d) removed entry", index);
    return true;
}

bool MasterDeviceList::setCompleteness(int index, int completeness)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!inRangeLocked(index))
        return false;
    m_entries[index]->setServiceUuidsCompleteness(completeness);
    return true;
}

bool MasterDeviceList::setServiceUuids(int index, const QList<QUuid>& uuids, int completeness)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!inRangeLocked(index))
        return false;
    m_entries[index]->setServiceUuids(uuids, completeness);
    return true;
}

bool MasterDeviceList::touch(int index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!inRangeLocked(index))
        return false;
    m_entries[index]->touch();
    return true;
}

bool MasterDeviceList::setLastSeen(int index, quint64 ms)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!inRangeLocked(index))
        return false;
    m_entries[index]->setLastSeen(ms);
    return true;
}

void MasterDeviceList::onUpdatedevice(BluetoothDeviceInfo device)
{
    addOrUpdate(device);
}

void MasterDeviceList::onUpdateDeviceList(QList<BluetoothDeviceInfo> devList)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (BluetoothDeviceInfo& device : devList)
        addOrUpdateLocked(device);
}
