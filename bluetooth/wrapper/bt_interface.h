#pragma once
// The one way from the Bluetooth server to a Bluetooth stack: BTInterface,
// implemented by each plug-in, and BTInterfaceFactory, the root object of a
// plug-in file, which creates one BTInterface object for each user of the
// server. Every object has its own connection table, running flags and last
// error; all of them share the server's MasterDeviceList, which they reach
// through setServiceDialog.
//
// An implementation derives from QObject first and BTInterface second and
// declares, as its only signals and in this order:
//   classicDiscoveryCompleted(), bleDiscoveryCompleted(),
//   serviceDiscoveryCompleted(),
//   deviceDataReceived(int iHandle, quint64 u64DevAddress)  -- the handle,
//   deviceDisconnected(int iHandle, quint64 u64DevAddress)  -- the device INDEX.
// Users connect to them on getObject() by signature.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class MasterDeviceList;

// Plug-in and server status numbers (one range, passed through unchanged).
enum EBluetoothError {
    kBtOk = 0,
    kBtInvalidDevice = 10002,
    kBtNotSupported = 10004,
    kBtPairFailed = 10005,
    kBtOpenInvalidDevice = 10006,
    kBtNotConnected = 10007,
    kBtAlreadyConnected = 10008,
    kBtConnectFailed = 10009,
    // The answer would not fit the largest response.
    kBtResponseTooLarge = 10010,
    kBtGattNotLowEnergy = 10012,
    kBtGattNoService = 10013,
    kBtGattNoCharacteristic = 10014,
    kBtGattReadFailed = 10015,
    kBtGattWriteFailed = 10016,
    kBtBadArgument = 10101,
    kBtBadRequest = 10102,
    kBtUnsupportedConfiguration = 10107,
};

// What a plug-in needs of the server's main dialog.
class BTServiceHost
{
public:
    virtual ~BTServiceHost() = default;
    virtual MasterDeviceList* deviceList() = 0;
    // Milliseconds of a low-energy scan (setting BleScanTime).
    virtual int bleScanTime() const = 0;
};

class BTInterface
{
public:
    virtual ~BTInterface() = default;
    virtual QString pluginName() = 0;
    virtual QObject* getObject() = 0;
    virtual void setServiceDialog(BTServiceHost* dialog) = 0;
    virtual int lastErrorForDevice(int unused, int index) = 0;
    virtual int lastError() = 0;
    virtual bool isLocalRadioValid() = 0;
    virtual bool supportsClassic() = 0;
    virtual bool supportsBLE() = 0;
    virtual bool isBLEDiscoveryRunning() = 0;
    virtual bool isClassicDiscoveryRunning() = 0;
    virtual bool isServiceDiscoveryRunning() = 0;
    virtual bool startClassicDeviceDiscovery() = 0;
    virtual bool startBLEDeviceDiscovery() = 0;
    virtual bool startServiceDiscovery() = 0;
    virtual bool stopClassicDiscovery() = 0;
    virtual bool stopBLEDiscovery() = 0;
    virtual bool stopClassicServiceDiscovery() = 0;
    virtual int validDeviceCount(int unused) = 0;
    virtual QStringList deviceList(int unused) = 0;
    virtual int findDeviceByName(QString name) = 0;
    virtual int findDeviceByAddress(QString address) = 0;
    virtual bool removeDeviceByAddress(QString address) = 0;
    virtual QString deviceName(int index) = 0;
    virtual quint64 deviceAddress(int index) = 0;
    virtual int deviceCoreConfigurations(int index) = 0;
    virtual bool isDeviceInRange(int index) = 0;
    virtual bool isDevicePaired(int index) = 0;
    virtual bool isDeviceConnected(int index) = 0;
    virtual QStringList deviceNames(int flags) = 0;
    virtual bool pairing(int index, bool pair) = 0;
    virtual int openSocket(int clientId, int index) = 0;
    virtual bool closeSocket(int clientId, int index) = 0;
    virtual bool closeAllSockets(int clientId) = 0;
    virtual int socketBytesAvailable(int clientId, int index) = 0;
    virtual int readSocket(int clientId, int index, QByteArray* out, int maxSize, int unused) = 0;
    virtual int writeSocket(int clientId, int index, const QByteArray& data, int unused) = 0;
    virtual bool purgeSocket(int clientId, int index) = 0;
    // A new list the caller deletes; the error number is returned.
    virtual int GetServicesList(int index, QStringList** out) = 0;
    virtual int GetCharacteristicsList(int index, QString serviceUuid, QStringList** out) = 0;
    virtual int ReadCharacteristic(int index, QString serviceUuid, QString characteristicUuid, QByteArray* out) = 0;
    virtual int WriteCharacteristic(int index, QString serviceUuid, QString characteristicUuid, QByteArray value) = 0;
};

class BTInterfaceFactory : public QObject
{
public:
    using QObject::QObject;
    // A new object without a parent (the argument is not used); the caller
    // owns it.
    virtual BTInterface* create(QObject* parent) = 0;
};

#define BTInterface_iid "QVtlBTServer.BTInterface"
#define BTInterfaceFactory_iid "QVtlBTServer.BTInterfaceFactory"
Q_DECLARE_INTERFACE(BTInterface, BTInterface_iid)
Q_DECLARE_INTERFACE(BTInterfaceFactory, BTInterfaceFactory_iid)
