#include "q_bt_win8_plugin.h"

#include "bluetooth/wrapper/master_device_list.h"

QBTWin8Plugin::QBTWin8Plugin(QObject* parent, int version) : BluezPlugin(parent), m_version(version) {}

QString QBTWin8Plugin::pluginName()
{
    return QString("libTethra%1.so").arg(m_version);
}

const BluezPlugin::SSearchWords& QBTWin8Plugin::searchWords() const
{
    static const SSearchWords kWords{"QBTWin8DeviceDiscoveryRunnable",  "discoveryTaskDevice",
                                     "QBTWin8ServiceDiscoveryRunnable", "QBTWin8ClassicServiceDiscoveryRunnable",
                                     "QBTWin8ServiceDiscoveryRunnable", "discoveryTaskService",
                                     nullptr};
    return kWords;
}

bool QBTWin8Plugin::isClassicDiscoveryRunning()
{
    // One flag for both searches.
    return BluezPlugin::isClassicDiscoveryRunning() || BluezPlugin::isServiceDiscoveryRunning();
}

int QBTWin8Plugin::openSocket(int clientId, int index)
{
    if (!isValidDevice(index)) {
        setLastError(kBtOpenInvalidDevice);
        return -1;
    }
    if (handleOfDevice(index) >= 0) {
        setLastError(kBtAlreadyConnected);
        return -1;
    }
    BTDeviceSocket* socket = openClassic(index, deviceAddress(index));
    if (socket == nullptr) {
        setLastError(kBtConnectFailed);
        return -1;
    }
    setLastError(kBtOk);
    const int handle = registerSocket(clientId, index, socket);
    traceRegistered("", handle, index, deviceAddress(index));
    return handle;
}
