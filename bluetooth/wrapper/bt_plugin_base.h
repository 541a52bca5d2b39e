#pragma once
// What every plug-in object does alike: the binding to the server's device
// list, the device queries over it, and the connection table with the data
// operations on it. A connection's handle is its position in the table; a
// freed position is reused by the next connection. A client may use only
// the connection it opened itself.
//
// A plug-in derives from this and adds its stack: the local radio, the
// discoveries, pairing and opening connections (registerSocket).

#include "bt_device_socket.h"
#include "bluetooth_device_info.h"
#include "bt_interface.h"

#include <QMap>
#include <mutex>
#include <QPair>
#include <QVector>

class MasterDeviceList;

class BTPluginBase : public QObject, public BTInterface
{
    Q_OBJECT
    Q_INTERFACES(BTInterface)
public:
    explicit BTPluginBase(QObject* parent = nullptr);
    ~BTPluginBase() override;

    QObject* getObject() override { return this; }
    void setServiceDialog(BTServiceHost* dialog) override;
    int lastErrorForDevice(int unused, int index) override;
    int lastError() override { return m_iLastError; }

    int validDeviceCount(int unused) override;
    QStringList deviceList(int unused) override;
    int findDeviceByName(QString name) override;
    int findDeviceByAddress(QString address) override;
    bool removeDeviceByAddress(QString address) override;
    QString deviceName(int index) override;
    quint64 deviceAddress(int index) override;
    int deviceCoreConfigurations(int index) override;
    bool isDeviceInRange(int index) override;
    bool isDevicePaired(int index) override;
    bool isDeviceConnected(int index) override;
    QStringList deviceNames(int flags) override;

    bool closeSocket(int clientId, int index) override;
    bool closeAllSockets(int clientId) override;
    int socketBytesAvailable(int clientId, int index) override;
    int readSocket(int clientId, int index, QByteArray* out, int maxSize, int unused) override;
    int writeSocket(int clientId, int index, const QByteArray& data, int unused) override;
    bool purgeSocket(int clientId, int index) override;

    int GetServicesList(int index, QStringList** out) override;

    // The valid entries of the list with their indexes, in list order.
    QVector<QPair<int, BluetoothDeviceInfo>> validDevices() const;
    // A valid index of the list whose entry is valid.
    bool isValidDevice(int index) const;
    MasterDeviceList* masterList() const { return m_pDeviceList; }
    int bleScanTime() const { return m_iBleScanTime; }
    // The handle of a device's connection, -1 when none.
    int handleOfDevice(int index) const { return m_deviceToHandle.value(index, -1); }

signals:
    void classicDiscoveryCompleted();
    void bleDiscoveryCompleted();
    void serviceDiscoveryCompleted();
    void deviceDataReceived(int iHandle, quint64 u64DevAddress);
    void deviceDisconnected(int iHandle, quint64 u64DevAddress);

protected slots:
    void onIncomingSocketData();
    void onSocketDisconnected();

protected:
    // The marker a connection's peer is sent before a connected link closes.
    static constexpr const char* kCloseMarker = "[QBTCL]]";

    // Enters an open connection in the table (taking ownership) and returns
    // its handle.
    int registerSocket(int clientId, int index, BTDeviceSocket* socket);
    bool isClientAllowed(int clientId, int index) const;
    // The connection a client may use for a device, or null (last error
    // 10002).
    BTDeviceSocket* allowedSocket(int clientId, int index);
    void setLastError(int error) { m_iLastError = error; }

    // The stack's part: whether the system has the device paired.
    virtual bool isAddressPaired(quint64 address) = 0;
    // The name an invalid index has.
    virtual QString invalidDeviceName() const { return QStringLiteral("INVALID"); }
    // Whether the device list writes "L" for low-energy devices.
    virtual bool listsLowEnergy() const { return true; }
    // Whether only a device with an open connection can be removed.
    virtual bool removesOnlyConnectedDevices() const { return false; }

    BTServiceHost* m_pServiceDialog = nullptr;
    MasterDeviceList* m_pDeviceList = nullptr;
    int m_iBleScanTime = 5000;

private:
    // The handle, device index and address of the socket that sent a
    // signal; false (traced) when it is none of the table's.
    bool placeSender(const char* slot, int* handle, int* index, quint64* address);
    // Closes and frees one registered connection.
    void releaseHandle(int handle, int index);

    int m_iLastError = 0;
    QVector<BTDeviceSocket*> m_sockets;
    QMap<int, int> m_deviceToHandle;
    QMap<int, int> m_handleToDevice;
    QMap<int, int> m_clientToHandle;
    QMap<int, int> m_handleToClient;
    std::mutex m_mutex;
};
