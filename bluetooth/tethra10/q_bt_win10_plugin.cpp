/*
 * Finds loggers by Bluetooth Low Energy, opens connections to them and reads or writes their GATT
 * characteristics, using Qt's discovery agent and controller on top of BluezPlugin. A search
 * passes each device through onNewDevInfo and handleNewDevInfo into the master list, and its
 * possible endings meet in onBLEFinished. Connections and characteristic calls take an index into
 * that list, so a device has to be listed first. Calls that look synchronous wait in nested event
 * loops, so other events of the thread can run in the middle of them.
 */
#include "q_bt_win10_plugin.h"

#include "bluetooth/wrapper/bluez/q_vsp_socket.h"
#include "bluetooth/wrapper/master_device_list.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QMetaEnum>
#include <QThread>
#include <QTimer>

namespace {

// Waits in a nested loop until done() or the bound; false on the bound.
bool waitFor(QObject* context, const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    // The condition is polled every 5 ms, while the slots that change what it looks at run in this
    // same nested loop. A change is therefore noticed within about 5 ms, without a signal of its
    // own.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(ms);
    Q_UNUSED(context);
    // Checked before the loop, so a condition already met costs no wait, and again after it, so
    // one that came true just as the bound ran out still counts.
    if (!done())
        loop.exec();
    return done();
}

}  // namespace

QBTWin10Plugin::QBTWin10Plugin(QObject* parent) : BluezPlugin(parent) {}

QBTWin10Plugin::~QBTWin10Plugin()
{
    // The agent is also a child of this object; deleting it here removes it from the parent, so it
    // is not deleted twice. After a finished search the pointer is null and this does nothing.
    delete m_pBLEAgent;
}

const BluezPlugin::SSearchWords& QBTWin10Plugin::searchWords() const
{
    static const SSearchWords kWords{"QBTWin10ClassicDeviceDiscoveryRunnable",  "discoveryTaskClassicDevice",
                                     "QBTWin10ClassicServiceDiscoveryRunnable", "QBTWin10ClassicServiceDiscoveryRunnable",
                                     "QBTWin10ServiceDiscoveryRunnable",        "discoveryTaskClassicService",
                                     "win-bluetooth"};
    return kWords;
}

bool QBTWin10Plugin::startBLEDeviceDiscovery()
{
    qDebug("QBTWin10Plugin::startBLEDeviceDiscovery() entered");
    // A non-null agent is the mark of a running search. onBLEFinished clears it, and the next
    // start builds and connects a new agent.
    if (m_pBLEAgent == nullptr) {
        m_pBLEAgent = new QBluetoothDeviceDiscoveryAgent(this);
        m_bBLEDiscoveryRunning = true;
        m_pBLEAgent->setLowEnergyDiscoveryTimeout(bleScanTime());
        qDebug("Device: LowEnergyDiscoveryTimeout = %d", m_pBLEAgent->lowEnergyDiscoveryTimeout());
        connect(m_pBLEAgent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &QBTWin10Plugin::onNewDevInfo);
        connect(m_pBLEAgent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                [](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields fields) {
                    // A known logger's signal strength or maker data: the log
                    // notes it, the list keeps what it has.
                    qDebug("QBTWin10BLEDeviceDiscoveryRunnable::onDeviceUpdated - %s [%s], %d", qPrintable(info.name()),
                           qPrintable(info.address().toString()), int(fields));
                    if (fields & QBluetoothDeviceInfo::Field::RSSI)
                        qDebug("rssi updated %d", int(info.rssi()));
                    if (fields & QBluetoothDeviceInfo::Field::ManufacturerData)
                        qDebug("ManufData updated");
                    qDebug("BLE slot QBTWin10Plugin::onUpdatedDevInfo entered.");
                });
        // The agent's error code says how a search that ended by itself or
        // by a stop went.
        QBluetoothDeviceDiscoveryAgent* agent = m_pBLEAgent;
        // The agent is captured by itself because m_pBLEAgent may already be null when the signal
        // comes. The end is handled by a queued call, after the agent's own signal has returned.
        connect(m_pBLEAgent, &QBluetoothDeviceDiscoveryAgent::finished, this, [this, agent] {
            qDebug("QBTWin10BLEDeviceDiscoveryRunnable::onScanFinished - error = %d", int(agent->error()));
            QMetaObject::invokeMethod(this, &QBTWin10Plugin::onBLEFinished, Qt::QueuedConnection);
        });
        connect(m_pBLEAgent, &QBluetoothDeviceDiscoveryAgent::canceled, this, [this, agent] {
            qDebug("QBTWin10BLEDeviceDiscoveryRunnable::onScanCanceled - error = %d", int(agent->error()));
            QMetaObject::invokeMethod(this, &QBTWin10Plugin::onBLEFinished, Qt::QueuedConnection);
        });
        // The overload has to be named because error is both a getter and a signal of the agent.
        connect(m_pBLEAgent,
                QOverload<QBluetoothDeviceDiscoveryAgent::Error>::of(&QBluetoothDeviceDiscoveryAgent::error), this,
                [this](QBluetoothDeviceDiscoveryAgent::Error error) {
                    qDebug("%s", qPrintable(BLEScanErrorText(error)));
                    QMetaObject::invokeMethod(this, &QBTWin10Plugin::onBLEFinished, Qt::QueuedConnection);
                });
        m_pBLEAgent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
        // An agent that could not start may send no finished signal, so the end is queued here and
        // the caller still gets bleDiscoveryCompleted. The true returned below therefore does not
        // prove that a search is under way.
        if (!m_pBLEAgent->isActive()) {
            qDebug("QBTWin10Plugin::startBLEDeviceDiscovery - discovery agent did not start (%s)",
                   qPrintable(m_pBLEAgent->errorString()));
            QMetaObject::invokeMethod(this, &QBTWin10Plugin::onBLEFinished, Qt::QueuedConnection);
        }
    }
    // One search at a time: a start while one runs leaves it running.
    qDebug("QBTWin10Plugin::startBLEDeviceDiscovery() returning %d", 1);
    return true;
}

QString QBTWin10Plugin::BLEScanErrorText(int error)
{
    switch (error) {
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
        return QStringLiteral("The Bluetooth adaptor is powered off, power it on before doing discovery.");
    case QBluetoothDeviceDiscoveryAgent::InputOutputError:
        return QStringLiteral("Writing or reading from the device resulted in an error.");
    default: {
        // Other codes are shown by their enumerator name, and a value without one by its number:
        // 77 becomes "Error: 77".
        const QMetaEnum kinds = QMetaEnum::fromType<QBluetoothDeviceDiscoveryAgent::Error>();
        const char* key = kinds.valueToKey(error);
        return QStringLiteral("Error: %1").arg(key != nullptr ? QString::fromLatin1(key) : QString::number(error));
    }
    }
}

void QBTWin10Plugin::onBLEFinished()
{
    qDebug("BLE slot QBTWin10Plugin::onBLEDeviceDiscoveryCompleted() entered");
    if (m_pBLEAgent == nullptr) {
        // A search reports its end once; a second report comes too late.
        qDebug("QBTWin10Plugin::onBLEDeviceDiscoveryCompleted() NOT valid");
        return;
    }
    qDebug("QBTWin10Plugin::onBLEDeviceDiscoveryCompleted() valid");
    // Deletion is left to the event loop, while pointer and flag are cleared before the signal
    // goes out. A slot on bleDiscoveryCompleted can thus start a new search at once and get a new
    // agent.
    m_pBLEAgent->deleteLater();
    m_pBLEAgent = nullptr;
    m_bBLEDiscoveryRunning = false;
    qDebug("QBTWin10Plugin::onBLEDeviceDiscoveryCompleted exit");
    emit bleDiscoveryCompleted();
}

bool QBTWin10Plugin::stopBLEDiscovery()
{
    qDebug("QBTWin10Plugin::stopBLEDiscovery called");
    // The flag only decides what is logged; the stop below is queued either way. The call returns
    // before the search has stopped, and the end arrives later as bleDiscoveryCompleted.
    if (m_bBLEDiscoveryRunning) {
        qDebug("QBTWin10Plugin::stopBLEDiscovery calling discoveryTaskBLEDevice stop()");
        qDebug("QBTWin10BLEDeviceDiscoveryRunnable::stop() called.");
    }
    // Called from other threads too: the agent is looked at and stopped on
    // the plug-in's own thread, where it is also deleted.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested when the queued call runs, not when it was posted, since the search may have
            // ended in between.
            if (m_pBLEAgent != nullptr) {
                qDebug("Calling m_pDiscoveryAgentBLE->stop()");
                m_pBLEAgent->stop();
            }
        },
        Qt::QueuedConnection);
    return true;
}

void QBTWin10Plugin::onNewDevInfo(const QBluetoothDeviceInfo& info)
{
    const QString address = info.address().toString();
    QBluetoothDeviceInfo::DataCompleteness seen;
    const int services = int(info.serviceUuids(&seen).size());
    qDebug("QBTWin10BLEDeviceDiscoveryRunnable::onDeviceDiscovered - %s [%s], %d", qPrintable(info.name()),
           qPrintable(address), int(info.coreConfigurations()));
    qDebug("                                                       - %d services, completeness %d", services,
           int(seen));
    qDebug("emit newDevInfo - %s [%s], %d", qPrintable(info.name()), qPrintable(address),
           int(info.coreConfigurations()));
    qDebug("BLE slot QBTWin10Plugin::onNewDevInfo entered.");
    // Rebuilds the class-of-device number from its parts: the minor class starts at bit 2 and the
    // major class at bit 8. Major 1 with minor 3 gives (3 | 64) << 2 = 268. The service class bits
    // above them stay zero.
    BluetoothDeviceInfo device(BluetoothAddress(info.address().toUInt64()), info.name(),
                               ((info.minorDeviceClass() | (info.majorDeviceClass() << 6)) << 2));
    device.setRssi(info.rssi());
    QBluetoothDeviceInfo::DataCompleteness completeness;
    QList<QUuid> uuids;
    // The call in the loop head also fills completeness, so the loop has to come before the value
    // is used.
    for (const QBluetoothUuid& uuid : info.serviceUuids(&completeness))
        uuids << uuid;
    device.setServiceUuids(uuids, int(completeness));
    // Qt's flags are translated one by one into the list's own bits, and a device may get both.
    // With neither, the value stays 0 and handleNewDevInfo treats the device as BLE unless its
    // name prefix says otherwise.
    int configurations = 0;
    if (info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)
        configurations |= BluetoothDeviceInfo::LowEnergy;
    if (info.coreConfigurations() & QBluetoothDeviceInfo::BaseRateCoreConfiguration)
        configurations |= BluetoothDeviceInfo::Classic;
    device.setCoreConfigurations(configurations);
    handleNewDevInfo(device);
}

// Corrects what the scan reported before it reaches the list: the name filter comes first, then
// the radio kind by model, then the completeness value that stands for on-line or off-line. info
// is a copy, so the caller's object keeps the reported values.
void QBTWin10Plugin::handleNewDevInfo(BluetoothDeviceInfo info)
{
    // The server's log tells why a logger is listed as it is: its model's
    // kind, and whether it counts as on-line.
    qDebug("QBTWin10Plugin::handleNewDevInfo called.");
    const QString name = info.name();
    const QString address = info.address().toString();
    if (!masterList()->acceptsName(name)) {
        qDebug("QBTWin10Plugin::handleNewDevInfo - Not a Vantrel device [%s, %s]", qPrintable(name),
               qPrintable(address));
        qDebug(" ");
        return;
    }
    int type = info.coreConfigurations();
    qDebug("QBTWin10Plugin::handleNewDevInfo called, name %s, address %s, type %d", qPrintable(name),
           qPrintable(address), type);
    qDebug("                             dataComp = %d, nServices = %d", info.serviceUuidsCompleteness(),
           int(info.serviceUuids().size()));
    // Looked up before addOrUpdate, so a negative index means that the device is seen for the
    // first time.
    const int index = masterList()->indexOfAddress(info.address().toUInt64());
    qDebug("QBTWin10Plugin::handleNewDevInfo - index = %d", index);
    struct SModelKind {
        const char* prefix;
        int kind;
        const char* made;
    };
    static const SModelKind kModels[] = {
        {"Korb6_", BluetoothDeviceInfo::LowEnergy, "QBTWin10Plugin::handleNewDevInfo - Korb6 not le. Have made le."},
        {"VT5_", BluetoothDeviceInfo::Classic, "QBTWin10Plugin::handleNewDevInfo - VT5 not Classic. Have made Classic."},
        {"Korb3_", BluetoothDeviceInfo::Classic,
         "QBTWin10Plugin::handleNewDevInfo - Korb3/Amb3 not Classic. Have made Classic."},
        {"Amb3_", BluetoothDeviceInfo::Classic,
         "QBTWin10Plugin::handleNewDevInfo - Korb3/Amb3 not Classic. Have made Classic."},
    };
    for (const SModelKind& model : kModels) {
        if (!name.startsWith(QLatin1String(model.prefix)))
            continue;
        if (!(type & model.kind))
            qDebug("%s", model.made);
        // The model's kind replaces the reported bits instead of joining them: a "Korb6_" logger
        // reported as Classic and LowEnergy is listed as LowEnergy only. The message above appears
        // only when the right bit was missing. A name without a listed prefix keeps what was
        // reported.
        type = model.kind;
        break;
    }
    info.setCoreConfigurations(type);
    // The classic test comes first, so a device that still has both bits is handled as classic.
    if (type & BluetoothDeviceInfo::Classic) {
        qDebug("QBTWin10Plugin::handleNewDevInfo - classic device - index = %d", index);
        if (index < 0) {
            qDebug("QBTWin10Plugin::handleNewDevInfo - New classic device - assume off-line");
            info.setServiceUuids(QList<QUuid>(), BluetoothDeviceInfo::Unavailable);
        } else {
            // A BLE scan does not change whether a known classic logger counts as on-line: the
            // completeness already in the list is carried over, while the service UUIDs come from
            // the new report.
            const int completeness = masterList()->findByIndex(index).serviceUuidsCompleteness();
            qDebug("QBTWin10Plugin::handleNewDevInfo - Existing Classic device index = %d - Completeness = %d", index,
                   completeness);
            info.setServiceUuids(info.serviceUuids(), completeness);
        }
    } else if (index < 0) {
        qDebug("QBTWin10Plugin::handleNewDevInfo - new BLE device - assume on-line");
        // Set for a new device whatever completeness the scan reported.
        info.setServiceUuidsCompleteness(BluetoothDeviceInfo::Incomplete);
    } else if (info.serviceUuidsCompleteness() >= BluetoothDeviceInfo::Incomplete) {
        qDebug("QBTWin10Plugin::handleNewDevInfo - BLE device index = %d - assume on-line", index);
        // For a known device, any value from Incomplete upwards becomes Incomplete; a lower one
        // goes to the list as reported.
        info.setServiceUuidsCompleteness(BluetoothDeviceInfo::Incomplete);
    }
    if (!masterList()->addOrUpdate(info))
        qDebug("QBTWin10Plugin::handleNewDevInfo - Failed to Add/Update in cache [%s, %s]", qPrintable(name),
               qPrintable(address));
    qDebug(" ");
}

// Tells whether the device can be heard right now. The scan uses a local agent of its own, so the
// master list, m_pBLEAgent and the running flag stay as they are.
bool QBTWin10Plugin::QuickBLEScan(quint64 address)
{
    QElapsedTimer timer;
    timer.start();
    QBluetoothDeviceDiscoveryAgent agent;
    // The agent's 5000 ms are shorter than the 6000 ms bound below, so a normal scan ends by its
    // own signal and the bound only catches an agent that reports nothing.
    agent.setLowEnergyDiscoveryTimeout(5000);
    bool seen = false;
    connect(&agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, &agent, [&](const QBluetoothDeviceInfo& info) {
        qDebug("QBTWin10Plugin::QuickBLEScan - deviceDiscovered %s [%s], %d", qPrintable(info.name()),
               qPrintable(info.address().toString()), int(info.coreConfigurations()));
        // Once true, seen stays true, whatever devices are found afterwards.
        seen = seen || info.address().toUInt64() == address;
    });
    bool ended = false;
    connect(&agent, &QBluetoothDeviceDiscoveryAgent::finished, &agent, [&] { ended = true; });
    connect(&agent, QOverload<QBluetoothDeviceDiscoveryAgent::Error>::of(&QBluetoothDeviceDiscoveryAgent::error),
            &agent, [&] {
                qDebug("QBTWin10Plugin::QuickBLEScan - discovery agent ERROR @ %lld",
                       static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                ended = true;
            });
    agent.start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    QThread::msleep(10);
    if (agent.isActive())
        waitFor(this, [&] { return seen || ended; }, 6000);
    else
        qDebug("QBTWin10Plugin::QuickBLEScan - discovery agent did not start (%s)", qPrintable(agent.errorString()));
    // The agent's list is searched as well, so the answer does not rest on the signal alone.
    for (const QBluetoothDeviceInfo& info : agent.discoveredDevices())
        seen = seen || info.address().toUInt64() == address;
    qDebug("Quick ble scan took %lld milliseconds", static_cast<long long>(timer.elapsed()));
    qDebug("QBTWin10Plugin::QuickBLEScan device %s is %sin range", qPrintable(BluetoothAddress(address).toString()),
           seen ? "" : "NOT ");
    return seen;
}

// Returns a connected socket that the caller takes over, or null. A socket that did not connect
// within kConnectTimeoutMs is deleted here.
BTDeviceSocket* QBTWin10Plugin::openLowEnergy(quint64 address)
{
    qDebug("QBTWin10Plugin::openSocket - BLE vspSocket");
    auto* socket = new QVSPSocket;
    qDebug("start VSP connect to addr %s", qPrintable(BluetoothAddress(address).toString()));
    if (waitForConnection(socket, [socket, address] { socket->connectToDevice(address); }, kConnectTimeoutMs, "VSP "))
        return socket;
    delete socket;
    return nullptr;
}

// Returns the connection's handle, or -1 with the reason in the last error. Low energy is tried
// first where the device has it, and classic is used alone or as the second attempt.
int QBTWin10Plugin::openSocket(int clientId, int index)
{
    if (!isValidDevice(index)) {
        setLastError(kBtOpenInvalidDevice);
        return -1;
    }
    // A local copy, so name, address and configuration stay the same while the waits below let
    // other events change the list.
    const BluetoothDeviceInfo device = masterList()->findByIndex(index);
    if (handleOfDevice(index) >= 0) {
        setLastError(kBtAlreadyConnected);
        return -1;
    }
    const QString name = device.name();
    const quint64 address = device.address().toUInt64();
    bool lowEnergy = device.coreConfigurations() & BluetoothDeviceInfo::LowEnergy;
    bool classic = device.coreConfigurations() & BluetoothDeviceInfo::Classic;
    qDebug("QBTWin10Plugin::openSocket - config %d, BLE %d, Classic %d, name %s", device.coreConfigurations(),
           int(lowEnergy), int(classic), qPrintable(name));
    // The name prefix outweighs the listed configuration here too. "Korb3_" and "Amb3_" go
    // straight to the classic connection, even if their entry has the LowEnergy bit or no bit at
    // all.
    const bool classicOnly = name.startsWith("Korb3_") || name.startsWith("Amb3_");
    if (name.startsWith("Korb6_")) {
        lowEnergy = true;
        classic = false;
    } else if (name.startsWith("VT5_")) {
        classic = true;
        lowEnergy = false;
    }
    if (!classicOnly && lowEnergy) {
        // A device that is not heard ends the call here, even if it also has the classic bit. Only
        // a connection that fails after a successful scan goes on to classic.
        if (!QuickBLEScan(address)) {
            setLastError(kBtConnectFailed);
            return -1;
        }
        if (BTDeviceSocket* socket = openLowEnergy(address)) {
            // Stored before registerSocket, so an error set by that call would remain the last
            // one.
            setLastError(kBtOk);
            const int handle = registerSocket(clientId, index, socket);
            traceRegistered("VSP ", handle, index, address);
            return handle;
        }
        // Stands as the result for a device without classic; otherwise the classic attempt below
        // overwrites it.
        setLastError(kBtConnectFailed);
        if (!classic)
            return -1;
    } else if (!classicOnly && !classic) {
        qDebug("openSocket: unsupported configuration %d", device.coreConfigurations());
        setLastError(kBtUnsupportedConfiguration);
        return -1;
    }
    if (BTDeviceSocket* socket = openClassic(index, address)) {
        setLastError(kBtOk);
        const int handle = registerSocket(clientId, index, socket);
        traceRegistered("", handle, index, address);
        return handle;
    }
    setLastError(kBtConnectFailed);
    return -1;
}

// Connects to the device, discovers its services and loads the details of the wanted one. The
// service belongs to the controller, so the caller deletes only the controller, and only when done
// with the service. That holds after a failure too: *controller is null if a check failed before
// the connection and set if a later step did.
QLowEnergyService* QBTWin10Plugin::gattService(int index, const QString& serviceUuid,
                                               QLowEnergyController** controller, int* error)
{
    *controller = nullptr;
    if (!isValidDevice(index)) {
        *error = kBtInvalidDevice;
        return nullptr;
    }
    const BluetoothDeviceInfo device = masterList()->findByIndex(index);
    if (!(device.coreConfigurations() & BluetoothDeviceInfo::LowEnergy)) {
        *error = kBtGattNotLowEnergy;
        return nullptr;
    }
    // A device with an open socket is refused before a second connection to it is tried.
    if (handleOfDevice(index) >= 0) {
        *error = kBtAlreadyConnected;
        return nullptr;
    }
    bool cached = false;
    // The service must be among the UUIDs stored in the list, so an unknown one fails without the
    // cost of connecting. The texts are compared without regard to case but with their braces:
    // "{0000180A-0000-1000-8000-00805F9B34FB}" matches its lower-case form, while the same text
    // without braces does not.
    for (const QUuid& uuid : device.serviceUuids())
        cached = cached || uuid.toString().compare(serviceUuid, Qt::CaseInsensitive) == 0;
    if (!cached) {
        qDebug("Service %s not found", qPrintable(serviceUuid));
        *error = kBtGattNoService;
        return nullptr;
    }
    // Every wait has a bound: a device that stops answering costs at most
    // its time, then the failure of that step.
    qDebug("GetCharacteristicsList::connectToDevice - name %s, address %s", qPrintable(device.name()),
           qPrintable(device.address().toString()));
    QLowEnergyController* central =
        QLowEnergyController::createCentral(QBluetoothAddress(device.address().toUInt64()), QBluetoothAddress());
    *controller = central;
    bool failed = false;
    bool discovered = false;
    connect(central, QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error), central,
            [&](QLowEnergyController::Error code) {
                qInfo("BLE connect onError %d", int(code));
                failed = true;
            });
    // Services can be discovered only on a standing connection, so the second step starts from the
    // first one's signal. The wait below covers both with a single bound.
    connect(central, &QLowEnergyController::connected, central, [central] {
        qDebug("1");
        central->discoverServices();
    });
    connect(central, &QLowEnergyController::discoveryFinished, central, [&] {
        qDebug("2");
        discovered = true;
    });
    central->connectToDevice();
    waitFor(this, [&] { return discovered || failed; }, kGattTimeoutMs);
    if (failed)
        qWarning("got onError signal");
    if (!discovered)
        qWarning("did not get onDiscoveryFinished signal");
    // An error counts even if the discovery has finished as well, and running into the bound gives
    // the same code as an error.
    if (failed || !discovered) {
        *error = kBtConnectFailed;
        return nullptr;
    }
    qDebug("4 - %d services", int(central->services().size()));
    // The device's own answer decides now; a service that is in the list but no longer offered
    // ends in kBtGattNoService.
    for (const QBluetoothUuid& uuid : central->services()) {
        qDebug("4 - %s == %s ?", qPrintable(uuid.toString()), qPrintable(serviceUuid));
        if (uuid.toString().compare(serviceUuid, Qt::CaseInsensitive) != 0)
            continue;
        QLowEnergyService* service = central->createServiceObject(uuid, central);
        bool detailed = false;
        bool serviceFailed = false;
        connect(service, QOverload<QLowEnergyService::ServiceError>::of(&QLowEnergyService::error), service,
                [&](QLowEnergyService::ServiceError code) {
                    qInfo("BLE find chars onError %d", int(code));
                    serviceFailed = true;
                });
        connect(service, &QLowEnergyService::stateChanged, service, [&](QLowEnergyService::ServiceState state) {
            qDebug("5");
            // The state passes through other values on the way; only ServiceDiscovered means that
            // the characteristics can be read from the object.
            detailed = detailed || state == QLowEnergyService::ServiceDiscovered;
        });
        service->discoverDetails();
        waitFor(this, [&] { return detailed || serviceFailed; }, kGattTimeoutMs);
        if (serviceFailed)
            qWarning("got onError signal");
        if (!detailed)
            qWarning("did not get onStateChanged signal");
        // Here the connection stood but the details did not come, and the caller gets
        // kBtPairFailed instead of kBtConnectFailed.
        if (serviceFailed || !detailed) {
            *error = kBtPairFailed;
            return nullptr;
        }
        *error = kBtOk;
        return service;
    }
    qDebug("No service found");
    *error = kBtGattNoService;
    return nullptr;
}

// *out is set only on success, to a new list that the caller takes over; a service without
// characteristics gives an empty list, not null.
int QBTWin10Plugin::GetCharacteristicsList(int index, QString serviceUuid, QStringList** out)
{
    QLowEnergyController* controller = nullptr;
    int error = 0;
    if (QLowEnergyService* service = gattService(index, serviceUuid, &controller, &error)) {
        auto* list = new QStringList;
        for (const QLowEnergyCharacteristic& characteristic : service->characteristics())
            list->append(characteristic.uuid().toString());
        *out = list;
    }
    // Deleting the controller also destroys the service, so the UUIDs are copied out as text
    // first. After an early failure the pointer is null and the delete does nothing.
    delete controller;
    setLastError(error);
    return error;
}

// Carries out both directions: a non-null value means a write, a null one a read into out. Each
// call makes its own connection and can wait up to three times kGattTimeoutMs: for connecting with
// service discovery, for the details and for the answer.
int QBTWin10Plugin::transferCharacteristic(int index, const QString& serviceUuid, const QString& characteristicUuid,
                                           const QByteArray* value, QByteArray* out)
{
    QLowEnergyController* controller = nullptr;
    int error = 0;
    if (QLowEnergyService* service = gattService(index, serviceUuid, &controller, &error)) {
        // Text that is not a UUID becomes a null QUuid, which finds nothing and ends in
        // kBtGattNoCharacteristic.
        const QLowEnergyCharacteristic characteristic = service->characteristic(QBluetoothUuid(QUuid(characteristicUuid)));
        if (!characteristic.isValid()) {
            error = kBtGattNoCharacteristic;
        } else {
            bool answered = false;
            bool failed = false;
            QByteArray answer;
            // One handler serves both signals, since a call sends a single request.
            auto onAnswer = [&](const QLowEnergyCharacteristic& c, const QByteArray& v) {
                if (c.isValid()) {
                    answer = v;
                    answered = true;
                }
            };
            // Connected before the request is sent, so that its answer cannot be missed.
            connect(service, &QLowEnergyService::characteristicRead, service, onAnswer);
            connect(service, &QLowEnergyService::characteristicWritten, service, onAnswer);
            connect(service, QOverload<QLowEnergyService::ServiceError>::of(&QLowEnergyService::error), service,
                    [&](QLowEnergyService::ServiceError code) {
                        if (value != nullptr)
                            qInfo("BLE write char onError %d", int(code));
                        else
                            qInfo("BLE read char onError %d", int(code));
                        failed = true;
                    });
            // The mode matters: Qt emits characteristicWritten only for a write with response, and
            // without that signal the wait would run to its bound and the write count as failed.
            if (value != nullptr)
                service->writeCharacteristic(characteristic, *value, QLowEnergyService::WriteWithResponse);
            else
                service->readCharacteristic(characteristic);
            waitFor(this, [&] { return answered || failed; }, kGattTimeoutMs);
            if (failed)
                qWarning("got onError signal");
            if (!answered)
                qWarning(value != nullptr ? "did not get CharWritten signal" : "did not get descriptorRead signal");
            if (value != nullptr) {
                // A write counts when the device confirms the very value.
                error = answered && !failed && answer == *value ? int(kBtOk) : int(kBtGattWriteFailed);
            } else {
                // An answer is handed over even if an error came too and the call returns
                // kBtGattReadFailed; without an answer, *out is left as it was.
                if (answered)
                    *out = answer;
                error = answered && !failed ? int(kBtOk) : int(kBtGattReadFailed);
            }
        }
    }
    // This also drops the connection, so the next characteristic call connects and discovers
    // again.
    delete controller;
    setLastError(error);
    return error;
}

int QBTWin10Plugin::ReadCharacteristic(int index, QString serviceUuid, QString characteristicUuid, QByteArray* out)
{
    return transferCharacteristic(index, serviceUuid, characteristicUuid, nullptr, out);
}

int QBTWin10Plugin::WriteCharacteristic(int index, QString serviceUuid, QString characteristicUuid, QByteArray value)
{
    // value is this function's own copy, so the pointer stays valid through the nested waits.
    return transferCharacteristic(index, serviceUuid, characteristicUuid, &value, nullptr);
}
