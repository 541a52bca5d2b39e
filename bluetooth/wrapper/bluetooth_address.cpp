#include "bluetooth_address.h"

#include <QRegularExpression>

bool BluetoothAddress::isAddressText(const QString& text)
{
    static const QRegularExpression pattern("^([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$");
    return pattern.match(text).hasMatch();
}

BluetoothAddress::BluetoothAddress(const QString& text)
{
    if (isAddressText(text))
        m_address = QString(text).remove(':').toULongLong(nullptr, 16);
}

QString BluetoothAddress::toString() const
{
    QString hex = QString::number(m_address, 16).rightJustified(12, '0');
    for (int at = 2; at < hex.size(); at += 3)
        hex.insert(at, ':');
    return hex.toUpper();
}
