/*
 * Runs a Bluetooth server behind a small dialog that hides itself once the server is up.
 * readSettings loads the options and the remembered devices and marks the network ready, which the
 * timer-driven stages begun by start wait for; those stages load the Bluetooth plug-in, listen on
 * the loopback address and put device discovery on the thread pool. The server comes up without a
 * tray or an adapter, but not without its port. Shutdown goes through closeDown, which stops
 * discovery, then the sockets, then the server, and the destructor writes settings and devices
 * back.
 */
#include "bt_service_dialog.h"

#include "server_log.h"
#include "service_device_discovery_runnable.h"
#include "systray.h"
#include "tcp_server.h"

#include "bluetooth/wrapper/bluetooth_clock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPluginLoader>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThreadPool>
#include <QTimer>

namespace {

const QStringList kDefaultPrefixes = {"Korb3_", "Amb3_", "VT5_", "Korb6_"};

QLabel* placedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(x, y, w, h);
    return label;
}

}  // namespace

BTServiceDialog::BTServiceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("BTServiceDialog");
    setWindowTitle(tr("Dialog"));
    resize(400, 300);
    placedLabel(this, "label", tr("Status:"), 10, 20, 47, 13);
    m_pStatusLabel = placedLabel(this, "lblServiceStatus", tr("BT Service not available"), 60, 20, 321, 31);
    m_pStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pStatusLabel->setWordWrap(true);
    placedLabel(this, "label_2", tr("Number connections:"), 10, 60, 111, 16);
    m_pConnectionsLabel = placedLabel(this, "lblNumConnections", "0", 130, 60, 91, 16);
    m_pPingsLabel = placedLabel(this, "lblNumPings", "0", 130, 80, 91, 16);
    placedLabel(this, "label_3", tr("Number Pings:"), 10, 80, 111, 16);
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName("closeButton");
    close->setGeometry(310, 260, 75, 23);
    connect(close, &QPushButton::clicked, this, &BTServiceDialog::onButtonPressed);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

BTServiceDialog::~BTServiceDialog()
{
    hide();
    // After reallyQuit both pointers are already null and closeDown is not run again. The plug-in
    // object is deleted after this step, since closeDown still closes sockets through it, and the
    // settings are written last, from the device list as shutdown left it.
    if (m_pTcpServer != nullptr || m_pDiscovery != nullptr)
        closeDown();
    delete m_pBTInterface;
    m_pBTInterface = nullptr;
    if (m_pSettings != nullptr) {
        saveSettings();
        delete m_pSettings;
    }
}

QString BTServiceDialog::programFolder() const
{
    return m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
}

QString BTServiceDialog::userSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kalvix/VtlBTServer.ini";
}

QString BTServiceDialog::logFolder()
{
    const QFileInfo current(QDir::currentPath());
    if (current.isDir() && current.isWritable())
        return current.absoluteFilePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kalvix";
}

quint16 BTServiceDialog::portArgument(const QStringList& arguments)
{
    // The first --port decides and later ones are not looked at. "--port 42001" and "--port=42001"
    // both give 42001, while "--port=70000" and "--port abc" give 0, which stands for no usable
    // port. mid(7) skips the seven characters of "--port=".
    for (int i = 1; i < arguments.size(); ++i) {
        QString value;
        if (arguments[i] == QLatin1String("--port") && i + 1 < arguments.size())
            value = arguments[i + 1];
        else if (arguments[i].startsWith(QLatin1String("--port=")))
            value = arguments[i].mid(7);
        else
            continue;
        bool ok = false;
        const int port = value.toInt(&ok);
        return ok && port > 0 && port <= 65535 ? quint16(port) : 0;
    }
    return 0;
}

QString BTServiceDialog::statusText() const
{
    return m_pStatusLabel->text();
}

quint16 BTServiceDialog::serverPort() const
{
    return m_pTcpServer != nullptr && m_pTcpServer->isListening() ? m_pTcpServer->serverPort() : 0;
}

void BTServiceDialog::readSettings()
{
    if (m_pSettings != nullptr)
        return;
    const QString userPath = userSettingsPath();
    const QString installed = programFolder() + "/VtlBTServer.ini";
    // First start for this user: the installed file becomes the starting point, and a file the
    // user already has is left alone. QFile::copy carries the permissions over, so without
    // setPermissions a read-only installed file would give settings that could not be saved.
    if (!QFile::exists(userPath) && QFile::exists(installed)) {
        QDir().mkpath(QFileInfo(userPath).absolutePath());
        QFile::copy(installed, userPath);
        QFile(userPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    m_pSettings = new QSettings(userPath, QSettings::IniFormat);
    QSettings& s = *m_pSettings;

    m_prefixes.clear();
    s.beginGroup("BTPrefixes");
    const int count = s.value("Count", 0).toInt();
    for (int i = 0; i < count; ++i)
        m_prefixes << s.value(QString("Prefix_%1").arg(i)).toString();
    if (m_prefixes.isEmpty()) {
        m_prefixes = kDefaultPrefixes;
        s.setValue("Count", m_prefixes.size());
        for (int i = 0; i < m_prefixes.size(); ++i)
            s.setValue(QString("Prefix_%1").arg(i), m_prefixes[i]);
    }
    s.endGroup();
    if (m_deviceList.prefixes() != m_prefixes)
        m_deviceList.setPrefixes(m_prefixes);

    m_port = quint16(s.value("Network/PortNumber", 42000).toInt());
    m_iStartDelay = s.value("Timing/StartDelay", 2000).toInt();
    // Zero switches things off here: DeviceOffline and DevicePurge at 0 stop the ageing in
    // onDiscoveryTaskCompleted, and ForcePluginVersion at 0 matches no plug-in, so the usual one
    // is loaded.
    m_iDeviceOffline = s.value("Timing/DeviceOffline", 0).toInt();
    m_iDevicePurge = s.value("Timing/DevicePurge", 0).toInt();
    m_iBleScanTime = s.value("Timing/BleScanTime", 5000).toInt();
    m_iForcePluginVersion = s.value("Other/ForcePluginVersion", 0).toInt();
    m_bLogToFile = s.value("Other/LogToFile", false).toBool();

    const int devices = s.value("NumberOfBluetoothDevicesSection/NumberOfBluetoothDevices", 0).toInt();
    for (int n = 1; n <= devices; ++n) {
        s.beginGroup(QString("BluetoothDevice_%1").arg(n));
        const int config = s.value("BluetoothConfig", 0).toInt();
        const QString address = s.value("BluetoothAddress").toString();
        const QString name = s.value("BluetoothName").toString();
        int completeness = s.value("BluetoothCompleteness", 0).toInt();
        s.endGroup();
        // The stored completeness counts only for a device with neither flag. Low Energy is tested
        // first, so a device with both flags starts as Complete and a Classic one without it as
        // Unavailable. No service list is stored, so the entry starts with an empty one.
        if (config & BluetoothDeviceInfo::LowEnergy)
            completeness = BluetoothDeviceInfo::Complete;
        else if (config & BluetoothDeviceInfo::Classic)
            completeness = BluetoothDeviceInfo::Unavailable;
        BluetoothDeviceInfo info(BluetoothAddress(address), name, 0);
        info.setCoreConfigurations(config);
        info.setServiceUuids({}, completeness);
        m_deviceList.addOrUpdate(info);
    }
    qDebug("Number of devices at startup = %d", m_deviceList.count());
    qDebug("Network session NOT required");
    // No session has to be opened, so the network is reported ready here; without this call
    // startupTask would stay at stage 2 and the server would not listen.
    sessionOpened();
}

void BTServiceDialog::sessionOpened()
{
    qDebug("Network ready");
    m_bNetworkReady = true;
}

void BTServiceDialog::saveSettings()
{
    if (m_pSettings == nullptr)
        return;
    QSettings& s = *m_pSettings;
    s.beginGroup("BTPrefixes");
    s.setValue("Count", m_prefixes.size());
    for (int i = 0; i < m_prefixes.size(); ++i)
        s.setValue(QString("Prefix_%1").arg(i), m_prefixes[i]);
    s.endGroup();
    s.setValue("Network/PortNumber", m_port);
    s.setValue("Timing/StartDelay", m_iStartDelay);
    s.setValue("Timing/DeviceOffline", m_iDeviceOffline);
    s.setValue("Timing/DevicePurge", m_iDevicePurge);
    s.setValue("Timing/BleScanTime", m_iBleScanTime);
    s.setValue("Other/ForcePluginVersion", m_iForcePluginVersion);
    s.setValue("Other/LogToFile", m_bLogToFile ? 1 : 0);
    qDebug("Number Of Devices = %d", m_deviceList.count());
    // Invalid entries are dropped before counting, so the groups run from 1 to the count without
    // gaps, as readSettings expects. If five devices were stored and three are left, groups 4 and
    // 5 stay in the file but are not read, since the count is 3.
    QList<BluetoothDeviceInfo> valid;
    for (int i = 0; i < m_deviceList.count(); ++i) {
        const BluetoothDeviceInfo info = m_deviceList.findByIndex(i);
        if (info.isValid())
            valid << info;
    }
    s.setValue("NumberOfBluetoothDevicesSection/NumberOfBluetoothDevices", valid.size());
    qDebug("Number Of Valid Devices = %d", int(valid.size()));
    for (int n = 1; n <= valid.size(); ++n) {
        const BluetoothDeviceInfo& info = valid[n - 1];
        const QString group = QString("BluetoothDevice_%1").arg(n);
        s.beginGroup(group);
        s.setValue("BluetoothConfig", info.coreConfigurations());
        s.setValue("BluetoothAddress", info.address().toString());
        s.setValue("BluetoothName", info.name());
        s.setValue("BluetoothCompleteness", info.serviceUuidsCompleteness());
        s.endGroup();
        qDebug("Device %d: %s, %s", n - 1, qPrintable(group), qPrintable(info.name()));
    }
    s.sync();
}

QString BTServiceDialog::pluginFolder() const
{
    const QFileInfo folder(QDir::cleanPath(QDir(programFolder()).absolutePath()));
    const QString name = folder.fileName().toLower();
    // A program in /build/Debug looks in /build/plugins, beside the build folder; one in
    // /opt/kalvix looks in /opt/kalvix/plugins.
    const QString base = (name == "debug" || name == "release") ? folder.absolutePath() : folder.absoluteFilePath();
    return base + "/plugins";
}

BTInterfaceFactory* BTServiceDialog::loadPlugin(int version)
{
    QString file;
    if (version == 7 || version == 8 || version == 10)
        file = QString("libTethra%1.so").arg(version);
    // A version outside 7, 8 and 10 leaves the name empty, and loading then fails like a missing
    // file. The loader may go out of scope: its destructor does not unload the library, so the
    // returned object stays valid. The cast gives null when the plug-in's root object is no
    // BTInterfaceFactory.
    QPluginLoader loader(pluginFolder() + "/" + file);
    QObject* instance = loader.instance();
    if (instance == nullptr) {
        qDebug("BTServiceDialog::loadPlugin - failed to load plugin - %s", qPrintable(loader.errorString()));
        return nullptr;
    }
    return qobject_cast<BTInterfaceFactory*>(instance);
}

BTInterface* BTServiceDialog::createBTInterface(QObject* owner)
{
    if (m_pFactory == nullptr)
        return nullptr;
    BTInterface* plugin = m_pFactory->create(owner);
    if (plugin != nullptr)
        plugin->setServiceDialog(this);
    return plugin;
}

void BTServiceDialog::start()
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_pTray = new Systray(this);
    } else {
        // The main program starts the server and would lose Bluetooth if it
        // ended here.
        qInfo("BTServiceDialog: no system tray; running without one");
    }
    QTimer::singleShot(100, this, &BTServiceDialog::startupTask);
}

// A non-zero code closes everything down and ends the process with that code; 0 reports the text
// in the tray, if there is one, and just closes the dialog. The stage becomes kStartupDone first,
// so that startupTask does not arm its timer again when this returns to it.
void BTServiceDialog::failStartup(const QString& text, int exitCode)
{
    m_failureText = text;
    qWarning("BTServiceDialog: %s", qPrintable(text));
    m_iStartupStage = kStartupDone;
    if (exitCode != 0) {
        // A server that cannot serve ends: one left in the tray would keep
        // its clients starting more of it, none of which could serve either.
        // The starting program reads why from the exit code.
        qWarning("BTServiceDialog: the server cannot serve and ends (exit code %d)", exitCode);
        m_iExitCode = exitCode;
        m_bReallyQuit = true;
        closeDown();
        emit serverDone(-1);
        QCoreApplication::exit(exitCode);
        return;
    }
    if (m_pTray != nullptr)
        m_pTray->setMessage(Systray::eCritical, 5, tr("Bluetooth Manager"), text);
    close();
    emit serverDone(-1);
}

// Not a failure: the server goes on starting, and the text is kept because stage 4 adds it to the
// status label, where it can be read after the tray message is gone.
void BTServiceDialog::sayNoBluetooth(const QString& text)
{
    m_noBluetoothText = text;
    qWarning("%s", qPrintable(text));
    if (m_pTray != nullptr)
        m_pTray->setMessage(Systray::eWarning, 10, tr("Bluetooth Manager"), text);
}

// Runs one stage per call and comes back after 100 ms until kStartupDone, so the window and the
// tray get their events between stages. A stage that leaves m_iStartupStage unchanged is repeated.
// With nothing to wait for, stages 0 to 6 take seven calls, the last some 700 ms after start.
void BTServiceDialog::startupTask()
{
    switch (m_iStartupStage) {
    case 0: {
        m_pStatusLabel->setText(tr("Service started"));
        if (m_pTray != nullptr) {
            connect(m_pTray, &Systray::iconActivated, this, &BTServiceDialog::intIconActivated);
            connect(m_pTray, &Systray::quitOrdered, this, &BTServiceDialog::reallyQuit);
        }
        // The number picks the plug-in file: 10 loads libTethra10.so unless the settings force 7
        // or 8. A forced value outside these three is ignored.
        m_iWindowsVersion = 10;
        qInfo("Detected Linux (%s)", qPrintable(QSysInfo::prettyProductName()));
        if (m_iForcePluginVersion == 7 || m_iForcePluginVersion == 8 || m_iForcePluginVersion == 10)
            m_iWindowsVersion = m_iForcePluginVersion;
        m_iStartupStage = 1;
        break;
    }
    case 1:
        if (m_pFactory == nullptr)
            m_pFactory = loadPlugin(m_iWindowsVersion);
        if (m_pFactory != nullptr) {
            qDebug("BTServiceDialog: BTInterfaceFactory loaded");
            m_pBTInterface = createBTInterface(this);
            if (m_pBTInterface != nullptr) {
                qDebug("BTServiceDialog: BTInterface created (%s)", qPrintable(m_pBTInterface->pluginName()));
                m_bBluetoothAvailable = m_pBTInterface->isLocalRadioValid();
                if (m_bBluetoothAvailable && m_pTray != nullptr)
                    m_pTray->setIcon(1);
            }
            if (!m_bBluetoothAvailable)
                sayNoBluetooth(tr("No Bluetooth adapter is available on this computer: none is plugged in or "
                                  "switched on, or the Bluetooth service (BlueZ) is not running. Bluetooth loggers "
                                  "cannot be reached until one is."));
        } else {
            qDebug("BTServiceDialog: no BTInterface plugin loaded!");
            sayNoBluetooth(tr("The Bluetooth plug-in could not be loaded from %1: Bluetooth loggers cannot be "
                              "reached. Reinstall the program.")
                               .arg(pluginFolder()));
        }
        m_iStartupStage = 2;
        break;
    case 2:
        if (!m_bNetworkReady) {
            qDebug("Waiting for network session...");
            break;
        }
        m_listenAddress = QHostAddress(QHostAddress::LocalHost);
        m_pTcpServer = new tcpServer(this);
        if (m_pTcpServer->listen(m_listenAddress, listenPort())) {
            qDebug("BTServiceDialog: tcp server running");
            m_iStartupStage = 3;
        } else {
            const QString error = m_pTcpServer->errorString();
            qDebug("BTServiceDialog: Unable to start the server [%s]!", qPrintable(error));
            failStartup(tr("Unable to start the server on port %1: %2.").arg(listenPort()).arg(error),
                        kExitCannotListen);
        }
        break;
    case 3:
        m_iStartupStage = 4;
        break;
    case 4:
        m_bServerRunning = true;
        m_pStatusLabel->setText(tr("The server is listening on\nIP: %1 port: %2")
                                    .arg(m_pTcpServer->serverAddress().toString())
                                    .arg(m_pTcpServer->serverPort()) +
                                (m_noBluetoothText.isEmpty() ? QString() : "\n" + m_noBluetoothText));
        m_iStartupStage = 5;
        break;
    case 5:
        setWindowTitle(tr("Bluetooth Manager Server"));
        hide();
        if (m_bBluetoothAvailable) {
            qDebug("BTServiceDialog: Bluetooth is available");
            auto* discovery = new QServiceDeviceDiscoveryRunnable(this);
            connect(discovery, &QServiceDeviceDiscoveryRunnable::discoveryTaskCompleted, this,
                    &BTServiceDialog::onDiscoveryTaskCompleted);
            // The pointer is stored before the task starts, so requestScan and closeDown can find
            // it from its first moment. closeDown also deletes it, after the task has ended.
            m_pDiscovery = discovery;
            QThreadPool::globalInstance()->start(discovery);
        }
        if (m_bLogToFile)
            scheduleNightlyLogTimer(ServerLog::msUntilMidnight(QDateTime::currentDateTime()));
        m_iStartupStage = 6;
        break;
    case 6:
        m_iStartupStage = kStartupDone;
        break;
    default:
        break;
    }
    if (m_iStartupStage < kStartupDone)
        QTimer::singleShot(100, this, &BTServiceDialog::startupTask);
}

void BTServiceDialog::scheduleNightlyLogTimer(qint64 ms)
{
    // One single-shot timer is reused: at each timeout onNightlyLogTimer does its step, and its
    // return value is the next wait. A day is 86,400,000 ms, which fits the int that start takes.
    if (m_pNightlyTimer == nullptr) {
        m_pNightlyTimer = new QTimer(this);
        m_pNightlyTimer->setSingleShot(true);
        connect(m_pNightlyTimer, &QTimer::timeout, this, [this] { scheduleNightlyLogTimer(onNightlyLogTimer()); });
    }
    m_pNightlyTimer->start(int(ms));
}

qint64 BTServiceDialog::onNightlyLogTimer()
{
    // Two steps take turns. The first firing rotates the log and asks for 120000 ms; the second,
    // two minutes later, works out the wait to the next midnight. A timer firing at 23:59:59.9
    // therefore rotates once and measures again at about 00:02; measuring at once would give about
    // 100 ms and a second rotation.
    if (m_bLogRotationPhase) {
        m_bLogRotationPhase = false;
        return ServerLog::msUntilMidnight(QDateTime::currentDateTime());
    }
    ServerLog::rotate();
    m_bLogRotationPhase = true;
    return 120000;
}

void BTServiceDialog::requestScan()
{
    // Read once into a local, since closeDown may clear m_pDiscovery between the test and the
    // call. closeDown puts off deleting the object until the TCP server is gone.
    QServiceDeviceDiscoveryRunnable* discovery = m_pDiscovery;
    if (discovery != nullptr)
        discovery->requestScan();
}

void BTServiceDialog::MgrRequestShutdown()
{
    // Ignored while two or more connections run, so one client does not stop a server that others
    // use. The quit is queued to the dialog's thread and delayed by 100 ms, because closeDown
    // deletes the TCP server, which should not happen inside the call that asked for it.
    if (m_pTcpServer != nullptr && m_pTcpServer->runningCount() >= 2)
        return;
    qDebug("BTServiceDialog::MgrRequestShutdown - initiating server shutdown");
    QMetaObject::invokeMethod(
        this, [this] { QTimer::singleShot(100, this, &BTServiceDialog::reallyQuit); }, Qt::QueuedConnection);
}

void BTServiceDialog::reallyQuit()
{
    if (m_pTray != nullptr)
        m_pTray->setVisible(true);
    m_bReallyQuit = true;
    closeDown();
    close();
}

// Takes things down in order: discovery, open Bluetooth sockets, TCP server, and last the
// discovery object. The pointers to discovery and server are cleared on the way, so a later call
// finds neither left to stop. Events are handled between the steps, so slots of this class can run
// before it returns.
void BTServiceDialog::closeDown()
{
    qDebug("BTServiceDialog::closeDown() called");
    m_bDiscoveryEnabled = false;
    // Forgotten now, deleted once no connection thread can be asking it for
    // a scan any more.
    QServiceDeviceDiscoveryRunnable* discovery = m_pDiscovery.exchange(nullptr);
    if (discovery != nullptr) {
        qDebug("BTServiceDialog::closeDown - Closing down discovery task");
        QCoreApplication::processEvents();
        discovery->stop();
        // Waits until the running flag is clear and the task reports its end. Events are handled
        // meanwhile, so that signals queued for this thread still arrive; a plain blocking wait
        // would hold them up.
        while (m_bDiscoveryRunning || !discovery->hasEnded())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        qDebug("BTServiceDialog::closeDown discovery stopped");
    }
    if (m_bBluetoothAvailable && m_pBTInterface != nullptr) {
        QCoreApplication::processEvents();
        qDebug("BTServiceDialog::closeDown closing all open sockets");
        m_pBTInterface->closeAllSockets(-1);
        QCoreApplication::processEvents();
    }
    if (m_pTcpServer != nullptr) {
        QCoreApplication::processEvents();
        qDebug("BTServiceDialog::closeDown calling tcpserver abortAll()");
        // close only stops the listening, so the connections already accepted are aborted first.
        m_pTcpServer->abortAll();
        QCoreApplication::processEvents();
        qDebug("BTServiceDialog::closeDown calling tcpserver close()");
        m_pTcpServer->close();
        QCoreApplication::processEvents();
        qDebug("BTServiceDialog::closeDown deleting tcpserver");
        delete m_pTcpServer;
        m_pTcpServer = nullptr;
    }
    if (discovery != nullptr)
        discovery->deleteLater();
    QCoreApplication::processEvents();
    qDebug("BTServiceDialog::closeDown complete");
}

void BTServiceDialog::onDiscoveryTaskCompleted()
{
    // Ageing takes two passes: a Complete entry unseen for longer than DeviceOffline becomes
    // Incomplete, and a later pass can purge it. With limits of 30000 and 60000, a Low Energy
    // entry of age 70000 is marked in this pass and purged in the next, if not seen in between.
    // With DeviceOffline at 0 a Complete entry is not purged here.
    if (m_iDeviceOffline > 0 || m_iDevicePurge > 0) {
        for (int i = 0; i < m_deviceList.count(); ++i) {
            const BluetoothDeviceInfo entry = m_deviceList.findByIndex(i);
            if (!entry.isValid())
                continue;
            const quint64 age = BluetoothClock::now() - entry.lastSeen();
            const int completeness = entry.serviceUuidsCompleteness();
            if (completeness == BluetoothDeviceInfo::Complete && m_iDeviceOffline > 0 && age > quint64(m_iDeviceOffline)) {
                qDebug("BTServiceDialog::onDiscoveryTaskCompleted() - offline device %d [%s] after %llu", i,
                       qPrintable(entry.name()), static_cast<unsigned long long>(age));
                m_deviceList.setCompleteness(i, BluetoothDeviceInfo::Incomplete);
                continue;
            }
            // Entries with the Classic flag are not purged, whatever their age. entry is a copy,
            // so its name and address stay usable while the plug-in removes the device.
            if (completeness != BluetoothDeviceInfo::Complete
                && !(entry.coreConfigurations() & BluetoothDeviceInfo::Classic) && m_iDevicePurge > 0
                && age > quint64(m_iDevicePurge)) {
                qDebug("BTServiceDialog::onDiscoveryTaskCompleted() - purge BLE device %d [%s] after %llu", i,
                       qPrintable(entry.name()), static_cast<unsigned long long>(age));
                if (m_pBTInterface != nullptr)
                    m_pBTInterface->removeDeviceByAddress(entry.address().toString());
            }
        }
    }
    emit deviceListUpdated();
}

void BTServiceDialog::intIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
        return;
    const int accepted = m_pTcpServer != nullptr ? m_pTcpServer->acceptedCount() : 0;
    const int running = m_pTcpServer != nullptr ? m_pTcpServer->runningCount() : 0;
    m_pConnectionsLabel->setText(tr("Total: %1 Active: %2").arg(accepted).arg(running));
    m_pPingsLabel->setText(QString::number(m_iPings));
}

void BTServiceDialog::onButtonPressed()
{
    qDebug("close button pressed");
    close();
}

void BTServiceDialog::onButtonClicked(QAbstractButton* button)
{
    qDebug("clicked button %s", qPrintable(button->text()));
    close();
}

void BTServiceDialog::closeEvent(QCloseEvent* event)
{
    // Three outcomes: after a quit order, or with a tray icon that is not shown, the close ends
    // the program; without a tray the window closes and no quit is ordered from here; with a
    // visible icon the close is refused and the dialog hides, the server still running.
    if (m_bReallyQuit || (m_pTray != nullptr && !m_pTray->isTrayVisible())) {
        qDebug("BTServiceDialog::closeEvent allowing closure");
        event->accept();
        QCoreApplication::quit();
        return;
    }
    if (m_pTray == nullptr) {
        // Without a tray only a quit order ends the program.
        event->accept();
        return;
    }
    qDebug("BTServiceDialog::closeEvent preventing closure");
    QMessageBox::information(this, tr("VtlBtManager"),
                             tr("The Bluetooth Manager will keep running in the system tray. To terminate the "
                                "program, choose <b>Quit</b> in the context menu of the system tray entry."));
    hide();
    event->ignore();
}
