#pragma once
// A plug-in over the fake stack: the shared device queries and connection
// table of every plug-in, with discoveries that store the stack's scripted
// devices, pairing that flips the stack's record, and connections that are
// FakeDeviceSockets.

#include "bluetooth/wrapper/bt_plugin_base.h"

#include <atomic>

class FakeBTPlugin : public BTPluginBase
{
    Q_OBJECT
public:
    explicit FakeBTPlugin(QObject* parent = nullptr);

    QString pluginName() override { return QStringLiteral("libTethra10.so"); }
    bool isLocalRadioValid() override;
    bool supportsClassic() override { return true; }
    bool supportsBLE() override;
    bool isBLEDiscoveryRunning() override { return m_bBLE; }
    bool isClassicDiscoveryRunning() override { return m_bClassic; }
    bool isServiceDiscoveryRunning() override { return m_bService; }
    bool startClassicDeviceDiscovery() override;
    bool startBLEDeviceDiscovery() override;
    bool startServiceDiscovery() override;
    bool stopClassicDiscovery() override { return true; }
    bool stopBLEDiscovery() override { return true; }
    bool stopClassicServiceDiscovery() override { return true; }
    bool pairing(int index, bool pair) override;
    int openSocket(int clientId, int index) override;
    int readSocket(int clientId, int index, QByteArray* out, int maxSize, int unused) override;
    int GetCharacteristicsList(int index, QString serviceUuid, QStringList** out) override;
    int ReadCharacteristic(int index, QString serviceUuid, QString characteristicUuid, QByteArray* out) override;
    int WriteCharacteristic(int index, QString serviceUuid, QString characteristicUuid, QByteArray value) override;

protected:
    bool isAddressPaired(quint64 address) override;

private:
    void storeDevices(int configurationBit);

    // Ended by a queued call on the plugin's own thread, looked at from others
    // (the server's shutdown asks the discovery thread's plug-in object).
    std::atomic<bool> m_bBLE{false};
    std::atomic<bool> m_bClassic{false};
    std::atomic<bool> m_bService{false};
};

class FakeBTInterfaceFactory : public BTInterfaceFactory
{
    Q_OBJECT
    Q_INTERFACES(BTInterfaceFactory)
public:
    BTInterface* create(QObject*) override { return new FakeBTPlugin; }
};
