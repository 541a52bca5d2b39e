#include "service_device_discovery_runnable.h"

#include "bt_service_dialog.h"

#include "bluetooth/wrapper/bluetooth_clock.h"
#include "bluetooth/wrapper/bt_interface.h"
#include "bluetooth/wrapper/master_device_list.h"

#include <QDebug>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {
long long tick()
{
    return static_cast<long long>(BluetoothClock::now());
}
}  // namespace

QServiceDeviceDiscoveryRunnable::QServiceDeviceDiscoveryRunnable(BTServiceDialog* dialog) : m_pDialog(dialog)
{
    setAutoDelete(false);
}

QServiceDeviceDiscoveryRunnable::~QServiceDeviceDiscoveryRunnable() = default;

void QServiceDeviceDiscoveryRunnable::schedule(int ms)
{
    QTimer::singleShot(ms, this, &QServiceDeviceDiscoveryRunnable::discoveryProcess);
}

void QServiceDeviceDiscoveryRunnable::run()
{
    qDebug("QServiceDeviceDiscoveryRunnable: entry");
    QThread::currentThread()->setObjectName("QServiceDeviceDiscoveryRunnable");
    BTInterface* plugin = m_pDialog->createBTInterface(nullptr);
    if (plugin == nullptr) {
        qDebug("QServiceDeviceDiscoveryRunnable: no BTInterface plugin loaded!");
        m_bRunEnded = true;
        return;
    }
    qDebug("QServiceDeviceDiscoveryRunnable: BTInterface created");
    plugin->isLocalRadioValid();
    QObject* object = plugin->getObject();
    connect(object, SIGNAL(bleDiscoveryCompleted()), this, SLOT(onBleDiscoveryCompleted()));
    connect(object, SIGNAL(classicDiscoveryCompleted()), this, SLOT(onClassicDiscoveryCompleted()));
    connect(object, SIGNAL(serviceDiscoveryCompleted()), this, SLOT(onServiceDiscoveryCompleted()));
    m_pBTInterface = plugin;

    QEventLoop loop;
    connect(this, &QServiceDeviceDiscoveryRunnable::finished, &loop, &QEventLoop::quit);
    m_state = eDiscoIdle;
    const int delay = m_pDialog->startDelay();
    QMetaObject::invokeMethod(this, [this, delay] { schedule(delay); }, Qt::QueuedConnection);
    loop.exec();
    qDebug("QServiceDeviceDiscoveryRunnable::run eventLoop.exec() has returned.");
    if (plugin->isClassicDiscoveryRunning())
        plugin->stopClassicDiscovery();
    if (plugin->isBLEDiscoveryRunning())
        plugin->stopBLEDiscovery();
    qDebug("QServiceDeviceDiscoveryRunnable: exit");
    m_pBTInterface = nullptr;
    delete plugin;
    m_bRunEnded = true;
}

void QServiceDeviceDiscoveryRunnable::requestScan()
{
    if (!m_pDialog->isDiscoveryRunning() && m_state == eDiscoIdle)
        QMetaObject::invokeMethod(this, [this] { schedule(0); }, Qt::QueuedConnection);
}

void QServiceDeviceDiscoveryRunnable::discoveryProcess()
{
    // A step still queued when the run has ended does nothing: the dialog
    // that asked for it may already be gone (it lets this object go later).
    if (m_bRunEnded)
        return;
    BTInterface* plugin = m_pBTInterface;
    qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() [%d]", int(m_state));
    if (m_bStop || !m_pDialog->isDiscoveryEnabled() || plugin == nullptr) {
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() discovery enabled = %d, m_bStop = %d.",
               int(m_pDialog->isDiscoveryEnabled()), int(m_bStop));
        if (m_state == eDiscoIdle || m_state == eDiscoServiceComplete) {
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() eDiscoIdle or eDiscoServiceComplete.");
            m_pDialog->setDiscoveryRunning(false);
            if (m_bQuit) {
                qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() m_bQuit is true so emitting finished "
                       "signal to terminate exec().");
                emit finished();
                return;
            }
        }
        if (plugin == nullptr)
            return;
    }
    switch (m_state) {
    case eDiscoIdle:
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess from idle @ %lld", tick());
        m_state = eDiscoStartBLE;
        schedule(1);
        break;
    case eDiscoStartBLE:
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() eDiscoStartBLE");
        if (!plugin->isLocalRadioValid()) {
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - no local radio available");
            m_state = eDiscoAllComplete;
            schedule(1000);
            break;
        }
        qDebug("QServiceDeviceDiscoveryRunnable::DiscoveryProcess started @ %lld", tick());
        m_pDialog->setDiscoveryRunning(true);
        if (plugin->supportsBLE() && plugin->startBLEDeviceDiscovery()) {
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - BLE Disco started @ %lld", tick());
            break;
        }
        if (!plugin->supportsBLE())
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - skipping BLE discovery");
        else
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - BLE Disco failed to start");
        m_state = eDiscoStartClassic;
        schedule(0);
        break;
    case eDiscoBLEComplete:
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() eDiscoBLEComplete");
        m_state = (!m_bStop && m_pDialog->isDiscoveryEnabled()) ? eDiscoStartClassic : eDiscoIdle;
        schedule(0);
        break;
    case eDiscoStartClassic:
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() eDiscoStartClassic");
        if (plugin->supportsClassic() && !plugin->isClassicDiscoveryRunning() && plugin->startClassicDeviceDiscovery()) {
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - classic Disco started @ %lld", tick());
            break;
        }
        if (!plugin->supportsClassic() || plugin->isClassicDiscoveryRunning())
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - skipping classic discovery");
        else
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - classic Disco failed to start");
        m_state = eDiscoServiceComplete;
        schedule(0);
        break;
    case eDiscoClassicComplete:
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() eDiscoClassicComplete");
        m_state = (!m_bStop && m_pDialog->isDiscoveryEnabled()) ? eDiscoStartService : eDiscoIdle;
        schedule(1);
        break;
    case eDiscoStartService:
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() eDiscoStartService");
        if (plugin->supportsClassic() && !plugin->isClassicDiscoveryRunning() && plugin->startServiceDiscovery()) {
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - classic service Disco started @ %lld", tick());
            break;
        }
        if (!plugin->supportsClassic() || plugin->isClassicDiscoveryRunning())
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - skipping classic service discovery");
        else
            qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() - classic service Disco failed to start");
        m_state = eDiscoServiceComplete;
        schedule(0);
        break;
    case eDiscoServiceComplete: {
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() eDiscoServiceComplete");
        const int n = plugin->validDeviceCount(-1);
        qInfo("Found %d Vantrel devices", n);
        MasterDeviceList* list = m_pDialog->deviceList();
        for (int i = 0; i < n; ++i) {
            const BluetoothDeviceInfo info = list->findByIndex(i);
            qDebug("{%d} name %s, address %s, type %d, inRange %d, since active %llu", i, qPrintable(info.name()),
                   qPrintable(info.address().toString()), info.coreConfigurations(),
                   info.serviceUuidsCompleteness() != BluetoothDeviceInfo::Unavailable ? 1 : 0,
                   static_cast<unsigned long long>(BluetoothClock::now() - info.lastSeen()));
        }
        m_state = eDiscoAllComplete;
        schedule(0);
        break;
    }
    case eDiscoAllComplete:
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() eDiscoAllComplete");
        m_state = eDiscoIdle;
        m_pDialog->setDiscoveryRunning(false);
        qDebug("QServiceDeviceDiscoveryRunnable::discoveryProcess() now idle");
        emit discoveryTaskCompleted();
        if (m_bStop || m_bQuit)
            schedule(0);  // ends the runnable
        break;
    default:
        break;
    }
}

void QServiceDeviceDiscoveryRunnable::onBleDiscoveryCompleted()
{
    if (m_state != eDiscoStartBLE)
        return;
    qDebug("QServiceDeviceDiscoveryRunnable::onBleDiscoveryCompleted() @ %lld", tick());
    m_state = eDiscoBLEComplete;
    schedule(0);
}

void QServiceDeviceDiscoveryRunnable::onClassicDiscoveryCompleted()
{
    if (m_state != eDiscoStartClassic)
        return;
    qDebug("QServiceDeviceDiscoveryRunnable::onClassicDiscoveryCompleted() @ %lld", tick());
    m_state = eDiscoClassicComplete;
    schedule(0);
}

void QServiceDeviceDiscoveryRunnable::onServiceDiscoveryCompleted()
{
    if (m_state != eDiscoStartService)
        return;
    qDebug("QServiceDeviceDiscoveryRunnable::onServiceDiscoveryCompleted() @ %lld", tick());
    m_state = eDiscoServiceComplete;
    schedule(1);
}

void QServiceDeviceDiscoveryRunnable::stop()
{
    qDebug("QServiceDeviceDiscoveryRunnable::stop() called.");
    m_bQuit = true;
    BTInterface* plugin = m_pBTInterface;
    if (m_pDialog->isDiscoveryRunning() && plugin != nullptr) {
        qDebug("QServiceDeviceDiscoveryRunnable::stop() Discovery is running.");
        if (plugin->isServiceDiscoveryRunning())
            plugin->stopClassicServiceDiscovery();
        if (plugin->isClassicDiscoveryRunning())
            plugin->stopClassicDiscovery();
        if (plugin->isBLEDiscoveryRunning())
            plugin->stopBLEDiscovery();
    } else {
        qDebug("QServiceDeviceDiscoveryRunnable::stop() Discovery is not running.");
        m_bStop = true;
        schedule(0);
    }
}
