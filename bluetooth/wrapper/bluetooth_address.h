#pragma once
// A 48-bit Bluetooth device address in a 64-bit integer; 0 is the null
// address. Its text is six two-digit upper-case hexadecimal numbers joined
// by colons, most significant first.

#include <QMetaType>
#include <QString>

class BluetoothAddress
{
public:
    BluetoothAddress() = default;
    explicit BluetoothAddress(quint64 address) : m_address(address) {}
    // Address text in either case; any other text (a device or radio name)
    // gives the null address, so that no look-up by name can start a search
    // for devices.
    explicit BluetoothAddress(const QString& text);

    static bool isAddressText(const QString& text);
    QString toString() const;
    quint64 toUInt64() const { return m_address; }
    bool isNull() const { return m_address == 0; }
    bool operator==(const BluetoothAddress& other) const { return m_address == other.m_address; }
    bool operator!=(const BluetoothAddress& other) const { return m_address != other.m_address; }

private:
    quint64 m_address = 0;
};

Q_DECLARE_METATYPE(BluetoothAddress)
