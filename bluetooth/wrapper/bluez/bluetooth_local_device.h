#pragma once
// The local radio's pairing, run on the process-wide thread pool and
// reported by a signal, the way Qt's local device class reports it. A
// plug-in makes one for a pairing, waits in an event loop for
// pairingFinished and lets it go. Every request authenticates (the pairing
// state asked for is not used), and only the latest request's outcome is
// reported: AuthorizedPaired when the device is paired afterwards, else
// Unpaired. The other signals mirror Qt's class and are never emitted.

#include "bluetooth/wrapper/bluetooth_address.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class BluetoothLocalDevicePrivate;

class BluetoothLocalDevice : public QObject
{
    Q_OBJECT
public:
    enum Error { NoError = 0, PairingError = 1, UnknownError = 100 };
    Q_ENUM(Error)
    enum HostMode { HostPoweredOff = 0, HostConnectable = 1, HostDiscoverable = 2, HostDiscoverableLimitedInquiry = 3 };
    Q_ENUM(HostMode)
    enum Pairing { Unpaired = 0, Paired = 1, AuthorizedPaired = 2 };
    Q_ENUM(Pairing)

    // Pairs one device, blocking its thread; true when it is paired afterwards.
    using ConnectTo = std::function<bool(quint64 address)>;

    // On the local radio of BlueZ (its pairing with one retry after a search).
    explicit BluetoothLocalDevice(QObject* parent = nullptr);
    // On another pairing procedure, with the radio's own address.
    BluetoothLocalDevice(ConnectTo connectTo, const BluetoothAddress& localAddress, QObject* parent = nullptr);
    ~BluetoothLocalDevice() override;

    BluetoothAddress address() const;
    // Starts the pairing and returns at once.
    void requestPairing(const BluetoothAddress& address, Pairing pairing);

public slots:
    void pairingConfirmation(bool confirmation);

signals:
    void deviceConnected(const BluetoothAddress& address);
    void deviceDisconnected(const BluetoothAddress& address);
    void error(BluetoothLocalDevice::Error error);
    void hostModeStateChanged(BluetoothLocalDevice::HostMode state);
    void pairingDisplayConfirmation(const BluetoothAddress& address, QString pin);
    void pairingDisplayPinCode(const BluetoothAddress& address, QString pin);
    // The address is the local radio's (users read the pairing state only).
    void pairingFinished(const BluetoothAddress& address, BluetoothLocalDevice::Pairing pairing);

private:
    void onPairingTaskFinished();

    std::unique_ptr<BluetoothLocalDevicePrivate> d;
};
