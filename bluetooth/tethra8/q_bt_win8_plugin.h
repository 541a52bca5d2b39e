#pragma once
// The classic-only plug-in, the one class of two plug-in files: Tethra8 and
// Tethra7 (each file's factory gives its number). Classic loggers through
// BlueZ: RFCOMM connections, pairing before every connection and unpairing
// after it.

#include "bluetooth/wrapper/bluez/bluez_plugin.h"

class QBTWin8Plugin : public BluezPlugin
{
    Q_OBJECT
public:
    // version: the number of the plug-in file (libTethra<version>.so).
    explicit QBTWin8Plugin(QObject* parent = nullptr, int version = 8);

    QString pluginName() override;
    bool supportsBLE() override { return false; }
    bool isBLEDiscoveryRunning() override { return false; }
    bool isClassicDiscoveryRunning() override;
    bool isServiceDiscoveryRunning() override { return isClassicDiscoveryRunning(); }
    bool startBLEDeviceDiscovery() override { return false; }
    bool stopBLEDiscovery() override { return false; }
    int openSocket(int clientId, int index) override;
    int GetServicesList(int, QStringList**) override { return kBtNotSupported; }
    int GetCharacteristicsList(int, QString, QStringList**) override { return kBtNotSupported; }
    int ReadCharacteristic(int, QString, QString, QByteArray*) override { return kBtNotSupported; }
    int WriteCharacteristic(int, QString, QString, QByteArray) override { return kBtNotSupported; }

protected:
    const SSearchWords& searchWords() const override;
    QString invalidDeviceName() const override { return QStringLiteral("*** Invalid index ***"); }
    bool listsLowEnergy() const override { return false; }
    bool removesOnlyConnectedDevices() const override { return true; }

private:
    int m_version;
};
