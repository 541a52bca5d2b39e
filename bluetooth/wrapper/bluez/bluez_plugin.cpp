#include "bluez_plugin.h"

#include "bluetooth_service_info.h"
#include "bluez_stack.h"

#include "bluetooth/wrapper/master_device_list.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

BluezPlugin::BluezPlugin(QObject* parent) : BTPluginBase(parent)
{
    qRegisterMetaType<BluetoothDeviceInfo>("BluetoothDeviceInfo");
    connect(this, &BluezPlugin::classicDeviceFound, this, &BluezPlugin::onClassicDeviceFound, Qt::QueuedConnection);
    m_makeClassicSocket = [] { return new BluetoothSocket; };
    m_serviceProbe = [](quint64 address) { return BluetoothServiceInfo::discoverServices(BluetoothAddress(address)); };
}

BluezPlugin::~BluezPlugin()
{
    // Searches still running use this object: stop them and wait.
    m_bStopClassic = true;
    m_bStopService = true;
    m_classicTask.waitForFinished();
    m_serviceTask.waitForFinished();
}

void BluezPlugin::setInquiryTime(int ms)
{
    BluezStack::instance().setInquiryTime(ms);
}

bool BluezPlugin::isLocalRadioValid()
{
    QString name;
    QString address;
    if (!BluezStack::instance().isRadioValid(&name, &address)) {
        qDebug("Local radio is NOT valid");
        return false;
    }
    qDebug("Local radio %s @ %s is valid", qPrintable(name), qPrintable(address));
    if (m_pDeviceList != nullptr) {
        MasterDeviceList* list = m_pDeviceList;
        BluezStack::instance().setNameCheck([list](const QString& device) { return list->acceptsName(device); });
    }
    return true;
}

bool BluezPlugin::isAddressPaired(quint64 address)
{
    return BluezStack::instance().isPaired(address);
}

bool BluezPlugin::startClassicDeviceDiscovery()
{
    qDebug("%s::startClassicDeviceDiscovery() entered", metaObject()->className());
    if (m_bClassicDiscoveryRunning || m_bServiceDiscoveryRunning)
        return false;
    m_bClassicDiscoveryRunning = true;
    m_bStopClassic = false;
    m_classicTask = QtConcurrent::run([this] {
        if (!m_bStopClassic) {
            QElapsedTimer timer;
            timer.start();
            const QList<SBluezDevice> devices = BluezStack::instance().inquiry();
            qInfo("Classic disco: discovered %d devices", int(devices.size()));
            for (const SBluezDevice& device : devices) {
                BluetoothDeviceInfo info(BluetoothAddress(device.address), device.name, device.classOfDevice);
                info.setCoreConfigurations(BluetoothDeviceInfo::Classic);
                emit classicDeviceFound(info);
            }
            qDebug("Classic device discovery took %lld milliseconds", static_cast<long long>(timer.elapsed()));
        }
        QMetaObject::invokeMethod(this, [this] {
            m_bClassicDiscoveryRunning = false;
            emit classicDiscoveryCompleted();
        }, Qt::QueuedConnection);
    });
    return true;
}

void BluezPlugin::onClassicDeviceFound(BluetoothDeviceInfo info)
{
    handleNewDevInfo(info);
}

void BluezPlugin::handleNewDevInfo(BluetoothDeviceInfo info)
{
    if (!m_pDeviceList->acceptsName(info.name())) {
        qDebug("%s::handleNewDevInfo - Not a Vantrel device [%s, %s]", metaObject()->className(),
               qPrintable(info.name()), qPrintable(info.address().toString()));
        return;
    }
    const int index = m_pDeviceList->indexOfAddress(info.address().toUInt64());
    qDebug("%s::run - index = %d", metaObject()->className(), index);
    // A new classic device is off-line until a service search finds it.
    int completeness = int(BluetoothDeviceInfo::Unavailable);
    if (index < 0) {
        qDebug("%s::run - New classic device - assume off-line", metaObject()->className());
    } else {
        completeness = m_pDeviceList->findByIndex(index).serviceUuidsCompleteness();
        qDebug("%s::run - Existing Classic device index = %d - Completeness = %d", metaObject()->className(), index,
               completeness);
    }
    info.setServiceUuids({}, completeness);
    m_pDeviceList->addOrUpdate(info);
}

bool BluezPlugin::startServiceDiscovery()
{
    qDebug("%s::startServiceDiscovery() entered", metaObject()->className());
    if (m_bServiceDiscoveryRunning || m_bClassicDiscoveryRunning)
        return false;
    m_bServiceDiscoveryRunning = true;
    m_bStopService = false;
    MasterDeviceList* list = m_pDeviceList;
    const ServiceProbe probe = m_serviceProbe;
    m_serviceTask = QtConcurrent::run([this, list, probe] {
        QElapsedTimer timer;
        timer.start();
        const int n = list->count();
        for (int i = 0; i < n && !m_bStopService; ++i) {
            const BluetoothDeviceInfo entry = list->findByIndex(i);
            if (!entry.isValid() || !(entry.coreConfigurations() & BluetoothDeviceInfo::Classic))
                continue;
            // The device is in range when a complete service answers; its
            // services' UUIDs are kept with it.
            QList<QUuid> uuids;
            bool inRange = false;
            for (const BluetoothServiceInfo& service : probe(entry.address().toUInt64())) {
                qInfo("Service name: %s Desc: %s UUID: %s Complete: %d Valid: %d Channel: %d",
                      qPrintable(service.serviceName()), qPrintable(service.serviceDescription()),
                      qPrintable(service.serviceUuid().toString()), int(service.isComplete()), int(service.isValid()),
                      service.serverChannel());
                uuids << service.serviceUuid();
                inRange = inRange || service.isComplete();
            }
            qDebug("ServiceDiscovery - device %s is %sin range.", qPrintable(entry.name()), inRange ? "" : "NOT ");
            list->setServiceUuids(i, uuids, inRange ? BluetoothDeviceInfo::Complete : BluetoothDeviceInfo::Unavailable);
            if (inRange)
                list->touch(i);
        }
        qDebug("Classic service discovery took %lld milliseconds", static_cast<long long>(timer.elapsed()));
        QMetaObject::invokeMethod(this, [this] {
            m_bServiceDiscoveryRunning = false;
            emit serviceDiscoveryCompleted();
        }, Qt::QueuedConnection);
    });
    return true;
}

bool BluezPlugin::stopClassicDiscovery()
{
    m_bStopClassic = true;
    return true;
}

bool BluezPlugin::stopClassicServiceDiscovery()
{
    m_bStopService = true;
    return true;
}

bool BluezPlugin::pairing(int index, bool pair)
{
    qDebug("%s::pairing - called", metaObject()->className());
    if (!isValidDevice(index)) {
        qDebug("%s::pairing - not a valid index", metaObject()->className());
        return false;
    }
    const quint64 address = deviceAddress(index);
    qDebug("%s::pairing - %s", metaObject()->className(), pair ? "requestPairing()" : "calling RemoveDevice()");
    const bool done = pair ? pairWithLocalDevice(address) : BluezStack::instance().removeDevice(address);
    qDebug("%s::pairing - %s", metaObject()->className(), done ? "Succeeded" : "Failed");
    return done;
}

bool BluezPlugin::pairWithLocalDevice(quint64 address)
{
    // The pairing runs on the pool; this thread keeps its events going
    // while the system authenticates (and perhaps searches) meanwhile.
    BluetoothLocalDevice local;
    QEventLoop loop;
    BluetoothLocalDevice::Pairing outcome = BluetoothLocalDevice::Unpaired;
    QObject::connect(&local, &BluetoothLocalDevice::pairingFinished, &loop,
                     [&](const BluetoothAddress&, BluetoothLocalDevice::Pairing pairing) {
                         outcome = pairing;
                         loop.quit();
                     });
    local.requestPairing(BluetoothAddress(address), BluetoothLocalDevice::Paired);
    loop.exec();
    return outcome == BluetoothLocalDevice::AuthorizedPaired;
}

bool BluezPlugin::waitForConnection(BTDeviceSocket* socket, const std::function<void()>& start, int boundMs,
                                    const char* trace)
{
    QEventLoop loop;
    bool gotConnected = false;
    bool gotDisconnected = false;
    bool bounded = false;
    QObject::connect(socket, &BTDeviceSocket::connected, &loop, [&] {
        qInfo("%sonConnected", trace);
        gotConnected = true;
        loop.quit();
    });
    QObject::connect(socket, &BTDeviceSocket::disconnected, &loop, [&] {
        qInfo("%sonDisconnected:", trace);
        gotDisconnected = true;
        loop.quit();
    });
    // The stack reports every attempt's end, but never wait for ever.
    QTimer bound;
    bound.setTimerType(Qt::PreciseTimer);
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, [&] {
        qWarning("connect: no outcome within %d ms", boundMs);
        bounded = true;
        loop.quit();
    });
    bound.start(boundMs);
    QTimer::singleShot(1, &loop, start);
    loop.exec();
    if (!gotConnected)
        qWarning("%sdid not get onConnected signal", trace);
    if (gotDisconnected)
        qWarning("%sgot onDisconnected signal", trace);
    return gotConnected && !gotDisconnected && !bounded && socket->socketState() == BTDeviceSocket::Connected;
}

void BluezPlugin::traceRegistered(const char* trace, int handle, int index, quint64 address)
{
    qDebug("%sAdded handle %d for device %d", trace, handle, index);
    qDebug("%send connect to addr %s", trace, qPrintable(BluetoothAddress(address).toString()));
}

BTDeviceSocket* BluezPlugin::openClassic(int index, quint64 address)
{
    qDebug("%s::openSocket - Classic socket", metaObject()->className());
    const bool paired = pairing(index, true);
    qDebug("%s::openSocket - Pairing = %s", metaObject()->className(), paired ? "worked" : "failed");
    if (!paired)
        return nullptr;
    BluetoothSocket* socket = m_makeClassicSocket();
    qDebug("%s::openSocket - Classic socket %p", metaObject()->className(), static_cast<void*>(socket));
    qDebug("start connect to addr %s", qPrintable(BluetoothAddress(address).toString()));
    if (waitForConnection(socket, [socket, address] { socket->connectToService(BluetoothAddress(address)); }))
        return socket;
    qWarning("%s::openSocket - %s", metaObject()->className(), qPrintable(socket->errorString()));
    delete socket;
    return nullptr;
}
