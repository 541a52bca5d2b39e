#pragma once
// The plug-in Tethra10: classic loggers through BlueZ (RFCOMM) and
// low-energy loggers through Qt Bluetooth (a low-energy search, the
// virtual serial port and one-shot GATT operations). The model prefix of a
// logger's name decides how it is reached.

#include "bluetooth/wrapper/bluez/bluez_plugin.h"

#include <QUuid>

#include <atomic>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class QLowEnergyController;
class QLowEnergyService;

class QBTWin10Plugin : public BluezPlugin
{
    Q_OBJECT
public:
    static constexpr int kGattTimeoutMs = 10000;

    explicit QBTWin10Plugin(QObject* parent = nullptr);
    ~QBTWin10Plugin() override;

    QString pluginName() override { return QStringLiteral("libTethra10.so"); }
    bool supportsBLE() override { return true; }
    // Asked from other threads too (the server's shutdown).
    bool isBLEDiscoveryRunning() override { return m_bBLEDiscoveryRunning; }
    bool startBLEDeviceDiscovery() override;
    bool stopBLEDiscovery() override;
    int openSocket(int clientId, int index) override;
    int GetCharacteristicsList(int index, QString serviceUuid, QStringList** out) override;
    int ReadCharacteristic(int index, QString serviceUuid, QString characteristicUuid, QByteArray* out) override;
    int WriteCharacteristic(int index, QString serviceUuid, QString characteristicUuid, QByteArray value) override;

    // Whether the device advertises now (at most 5 s).
    virtual bool QuickBLEScan(quint64 address);
    // Stores a low-energy sighting.
    void onNewDevInfo(const QBluetoothDeviceInfo& info);
    // The log's line for a search that failed: the kind of failure.
    static QString BLEScanErrorText(int error);

protected:
    const SSearchWords& searchWords() const override;
    void handleNewDevInfo(BluetoothDeviceInfo info) override;
    // Opens the virtual serial port; the socket or null.
    virtual BTDeviceSocket* openLowEnergy(quint64 address);

private:
    void onBLEFinished();
    // Connects, finds the service and its details: the service or null with
    // the error number in *error.
    QLowEnergyService* gattService(int index, const QString& serviceUuid, QLowEnergyController** controller,
                                   int* error);
    // Reads (value null) or writes one characteristic: the error number.
    int transferCharacteristic(int index, const QString& serviceUuid, const QString& characteristicUuid,
                               const QByteArray* value, QByteArray* out);

    // The agent lives on the plug-in's own thread; other threads see only
    // whether a search runs.
    QBluetoothDeviceDiscoveryAgent* m_pBLEAgent = nullptr;
    std::atomic<bool> m_bBLEDiscoveryRunning{false};
};
