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
    // Each device found is told on the plug-in's thread (takeFoundDevices).
    connect(this, &BluezPlugin::classicDeviceFound, this, &BluezPlugin::onClassicDeviceFound);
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

bool BluezPlugin::startSearch(const char* operation, std::atomic<bool>* running, std::atomic<bool>* stop,
                              QFuture<void>* task, const std::function<void()>& search)
{
    const char* plugin = metaObject()->className();
    qDebug("%s::%s() entered", plugin, operation);
    // One search at a time on the one adapter: classic and service alike.
    const bool start = !m_bClassicDiscoveryRunning && !m_bServiceDiscoveryRunning;
    if (start) {
        *running = true;
        *stop = false;
        *task = QtConcurrent::run(search);
    }
    qDebug("%s::%s() returning %d", plugin, operation, int(start));
    return start;
}

bool BluezPlugin::startClassicDeviceDiscovery()
{
    const SSearchWords* words = &searchWords();
    return startSearch("startClassicDeviceDiscovery", &m_bClassicDiscoveryRunning, &m_bStopClassic, &m_classicTask,
                       [this, words] { classicSearch(*words); });
}

void BluezPlugin::classicSearch(const SSearchWords& words)
{
    qDebug("%s: entry", words.classicTask);
    if (m_bStopClassic) {
        if (words.stack != nullptr)
            qDebug("Not Doing Classic disco: %s discovery, because the Stop flag is set.", words.stack);
    } else {
        if (words.stack != nullptr)
            qDebug("Doing Classic disco: %s discovery too.", words.stack);
        QElapsedTimer timer;
        timer.start();
        const QList<SBluezDevice> devices = BluezStack::instance().inquiry();
        if (words.stack != nullptr)
            qInfo("Classic disco: %s: discovered %d devices", words.stack, int(devices.size()));
        else
            qInfo("Classic disco: discovered %d devices", int(devices.size()));
        for (const SBluezDevice& device : devices) {
            BluetoothDeviceInfo info(BluetoothAddress(device.address), device.name, device.classOfDevice);
            info.setCoreConfigurations(BluetoothDeviceInfo::Classic);
            const std::lock_guard<std::mutex> lock(m_foundLock);
            m_found.append(info);
        }
        qDebug("Classic %s%sdevice discovery took %lld milliseconds", words.stack != nullptr ? words.stack : "",
               words.stack != nullptr ? " " : "", static_cast<long long>(timer.elapsed()));
    }
    qDebug("%s: exit", words.classicTask);
    // The devices go over under the lock, not as copies in queued calls,
    // whose hand-over inside Qt the thread checker cannot see; the end is
    // queued behind them, so each is stored before it.
    QMetaObject::invokeMethod(this, "takeFoundDevices", Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, "classicSearchEnded", Qt::QueuedConnection);
}

void BluezPlugin::takeFoundDevices()
{
    QList<BluetoothDeviceInfo> found;
    {
        const std::lock_guard<std::mutex> lock(m_foundLock);
        found.swap(m_found);
    }
    for (const BluetoothDeviceInfo& info : found)
        emit classicDeviceFound(info);
}

void BluezPlugin::classicSearchEnded()
{
    endSearch("onClassicDeviceDiscoveryCompleted", &m_bClassicDiscoveryRunning,
              &BTPluginBase::classicDiscoveryCompleted);
}

void BluezPlugin::serviceSearchEnded()
{
    endSearch("onServiceDiscoveryCompleted", &m_bServiceDiscoveryRunning, &BTPluginBase::serviceDiscoveryCompleted);
}

void BluezPlugin::endSearch(const char* slot, std::atomic<bool>* running, void (BTPluginBase::*completed)())
{
    qDebug("%s::%s() entered", metaObject()->className(), slot);
    *running = false;
    qDebug("%s::%s() exit", metaObject()->className(), slot);
    (this->*completed)();
}

void BluezPlugin::onClassicDeviceFound(BluetoothDeviceInfo info)
{
    qDebug("Classic slot %s::onNewClassicDevInfo entered.", metaObject()->className());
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
    MasterDeviceList* list = m_pDeviceList;
    const ServiceProbe probe = m_serviceProbe;
    const SSearchWords* words = &searchWords();
    return startSearch("startServiceDiscovery", &m_bServiceDiscoveryRunning, &m_bStopService, &m_serviceTask,
                       [this, list, probe, words] { serviceSearch(list, probe, *words); });
}

void BluezPlugin::serviceSearch(MasterDeviceList* list, const ServiceProbe& probe, const SSearchWords& words)
{
    const char* task = words.serviceDeviceTask;
    qDebug("%s: entry", words.serviceTask);
    QElapsedTimer timer;
    timer.start();
    const int n = list->count();
    for (int i = 0; i < n; ++i) {
        const BluetoothDeviceInfo entry = list->findByIndex(i);
        if (entry.isValid()) {
            const QString address = entry.address().toString();
            qDebug("%s - device %s, config = %d", task, qPrintable(entry.name()), entry.coreConfigurations());
            if (entry.coreConfigurations() & BluetoothDeviceInfo::Classic) {
                qDebug("%s - classic service discovery for %s [%s]", task, qPrintable(entry.name()),
                       qPrintable(address));
                // The device is in range when a complete service answers;
                // its services' UUIDs are kept with it.
                const QList<BluetoothServiceInfo> services = probe(entry.address().toUInt64());
                qInfo("DEVICE: %s", qPrintable(address));
                QList<QUuid> uuids;
                bool inRange = false;
                for (const BluetoothServiceInfo& service : services) {
                    qInfo("Service name: %s Desc: %s UUID: %s Complete: %d Valid: %d Channel: %d",
                          qPrintable(service.serviceName()), qPrintable(service.serviceDescription()),
                          qPrintable(service.serviceUuid().toString()), int(service.isComplete()),
                          int(service.isValid()), service.serverChannel());
                    uuids << service.serviceUuid();
                    inRange = inRange || service.isComplete();
                }
                qDebug("%s - device is %sin range.", task, inRange ? "" : "NOT ");
                list->setServiceUuids(i, uuids,
                                      inRange ? BluetoothDeviceInfo::Complete : BluetoothDeviceInfo::Unavailable);
                if (inRange)
                    list->touch(i);
            } else {
                qDebug("%s - Skipping service disco.", task);
            }
        }
        if (m_bStopService) {
            qDebug("%s::run() m_bEnableDiscovery = %d, m_bStop = %d. Quitting Classic Service Scan.",
                   words.serviceQuitTask, 1, int(bool(m_bStopService)));
            break;
        }
    }
    qDebug("Classic service discovery took %lld milliseconds", static_cast<long long>(timer.elapsed()));
    qDebug("%s: exit", words.serviceTask);
    QMetaObject::invokeMethod(this, "serviceSearchEnded", Qt::QueuedConnection);
}

void BluezPlugin::stopSearch(const char* operation, bool running, const char* target, const char* task,
                             std::atomic<bool>* stop)
{
    // Called from other threads too (the server's shutdown): it only sets
    // the flag the search looks at.
    qDebug("%s::%s called", metaObject()->className(), operation);
    if (running) {
        qDebug("%s::%s calling %s stop()", metaObject()->className(), operation, target);
        qDebug("%s::stop() called.", task);
    }
    *stop = true;
}

bool BluezPlugin::stopClassicDiscovery()
{
    const SSearchWords& words = searchWords();
    stopSearch("stopClassicDiscovery", m_bClassicDiscoveryRunning, words.classicStopTarget, words.classicTask,
               &m_bStopClassic);
    return true;
}

bool BluezPlugin::stopClassicServiceDiscovery()
{
    const SSearchWords& words = searchWords();
    stopSearch("stopClassicServiceDiscovery", m_bServiceDiscoveryRunning, words.serviceStopTarget, words.serviceTask,
               &m_bStopService);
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
