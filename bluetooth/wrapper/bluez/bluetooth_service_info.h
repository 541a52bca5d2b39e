#pragma once
// One SDP service record of a remote device: attributes by their 16-bit
// ids. Records come from Qt Bluetooth's service discovery and are mapped
// here so that the plug-ins read them in one way: UUIDs as braced upper-case
// texts, containers as lists, the server channel from the RFCOMM protocol
// descriptor.

#include "bluetooth/wrapper/bluetooth_address.h"

#include <QList>
#include <QMap>
#include <QUuid>
#include <QVariant>

class QBluetoothServiceInfo;

// One SDP data element as the record carries it.
struct SSdpElement {
    enum Type { Nil = 0, Unsigned = 1, Signed = 2, Uuid = 3, Text = 4, Boolean = 5, Sequence = 6, Alternative = 7, Url = 8 };
    int type = Nil;
    int bits = 0;              // integers and UUIDs: 8 to 128
    quint64 value = 0;         // integers, short UUIDs, booleans
    QByteArray bytes;          // texts, URLs, 128-bit UUIDs (16 bytes, big-endian)
    QList<SSdpElement> items;  // sequences and alternatives
};

class BluetoothServiceInfo
{
public:
    enum AttributeId {
        ServiceClassIds = 0x0001,
        ServiceId = 0x0003,
        ProtocolDescriptorList = 0x0004,
        ServiceName = 0x0100,
        ServiceDescription = 0x0101,
    };
    using Sequence = QVariantList;

    // The full UUID of a 16- or 32-bit Bluetooth UUID.
    static QUuid fullUuid(quint32 shortUuid);
    // The element as a value: integers by size, UUIDs as braced upper-case
    // texts, texts without NULs, containers as lists; invalid for what has
    // no value.
    static QVariant elementValue(const SSdpElement& element);
    // A record from Qt Bluetooth's service discovery.
    static BluetoothServiceInfo fromQt(const QBluetoothServiceInfo& info);
    // The records of the device's services (a full discovery); none when
    // none answers within 20 s.
    static QList<BluetoothServiceInfo> discoverServices(const BluetoothAddress& address);
    // The RFCOMM channel of the device's serial port service (0x1101), else
    // of its first RFCOMM service; 0 when none answers within 20 s.
    static int serialPortChannel(const BluetoothAddress& address);

    void setAttribute(quint16 id, const QVariant& value) { m_attributes[id] = value; }
    // An element stored as its value.
    void setElement(quint16 id, const SSdpElement& element) { m_attributes[id] = elementValue(element); }
    QVariant attribute(quint16 id) const { return m_attributes.value(id); }
    QString serviceName() const { return attribute(ServiceName).toString(); }
    QString serviceDescription() const { return attribute(ServiceDescription).toString(); }
    // The service's own UUID (its service id); null when it has none.
    QUuid serviceUuid() const;
    QList<QUuid> serviceClassUuids() const;
    // The descriptor whose first element is the protocol, without it.
    Sequence protocolDescriptor(const QUuid& protocol) const;
    int serverChannel() const;
    bool isComplete() const { return m_attributes.contains(ProtocolDescriptorList); }
    bool isValid() const { return !m_attributes.isEmpty(); }

private:
    QMap<quint16, QVariant> m_attributes;
};
