#pragma once
// The heart of the Bluetooth server: reads the settings, loads the one
// Bluetooth plug-in, owns the shared device list, starts the TCP server and
// the discovery cycle, ages the list after each cycle and shuts everything
// down on Exit or a client's MgrShutdown. It is a dialog that is never
// shown; the tray icon stands for it where the desktop has a tray.
//
// Settings: VtlBTServer.ini in the program folder holds the installed
// defaults; the user's copy, $XDG_CONFIG_HOME/kalvix/VtlBTServer.ini, is
// made from it on the first run, read at start and written at exit. The
// port the program that starts the server names ("--port N") replaces the
// setting's for the run. The log files go to the folder the server runs in
// (the starting program runs it in its own folder), or to
// $XDG_DATA_HOME/kalvix where that folder cannot be written (an installed
// program's).

#include "bluetooth/wrapper/bt_interface.h"
#include "bluetooth/wrapper/master_device_list.h"

#include <QDialog>
#include <QHostAddress>
#include <QSystemTrayIcon>

#include <atomic>

class QAbstractButton;
class QLabel;
class QSettings;
class QTimer;
class QServiceDeviceDiscoveryRunnable;
class Systray;
class tcpServer;

class BTServiceDialog : public QDialog, public BTServiceHost
{
    Q_OBJECT
public:
    static constexpr int kStartupDone = 99;

    explicit BTServiceDialog(QWidget* parent = nullptr);
    ~BTServiceDialog() override;

    // Where the program is (its installed settings and plug-ins); the
    // executable's folder unless set.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    QString programFolder() const;
    // The user's settings file.
    static QString userSettingsPath();
    // The folder of the log files: the current folder when it can be
    // written, else the user's data folder.
    static QString logFolder();
    // The exit code of a server that cannot serve (its port is taken).
    static constexpr int kExitCannotListen = 3;
    // The port given on the command line ("--port N" or "--port=N"); 0 when
    // none or not a port.
    static quint16 portArgument(const QStringList& arguments);

    void readSettings();
    void saveSettings();
    // A factory given here is used instead of loading a plug-in file.
    void setFactory(BTInterfaceFactory* factory) { m_pFactory = factory; }
    // The factory of the plug-in file for 7, 8 or 10; null when it does not
    // load.
    BTInterfaceFactory* loadPlugin(int version);
    // The plug-in folder: "plugins" beside the program (beside its folder
    // when that is a "debug" or "release" folder).
    QString pluginFolder() const;
    BTInterface* createBTInterface(QObject* owner);

    // BTServiceHost
    MasterDeviceList* deviceList() override { return &m_deviceList; }
    int bleScanTime() const override { return m_iBleScanTime; }

    // From connection threads.
    void requestScan();
    void MgrRequestShutdown();

    // State for the connections, the discovery and tests.
    int startDelay() const { return m_iStartDelay; }
    int deviceOffline() const { return m_iDeviceOffline; }
    int devicePurge() const { return m_iDevicePurge; }
    int forcePluginVersion() const { return m_iForcePluginVersion; }
    bool logToFile() const { return m_bLogToFile; }
    quint16 portSetting() const { return m_port; }
    // A port that replaces the setting's for this run (not saved); 0: none.
    void setPortOverride(quint16 port) { m_portOverride = port; }
    // The port the server listens on when it can.
    quint16 listenPort() const { return m_portOverride != 0 ? m_portOverride : m_port; }
    // The exit code the start-up asked for (0: none).
    int exitCode() const { return m_iExitCode; }
    QStringList prefixes() const { return m_prefixes; }
    bool isDiscoveryEnabled() const { return m_bDiscoveryEnabled; }
    bool isDiscoveryRunning() const { return m_bDiscoveryRunning; }
    void setDiscoveryRunning(bool running) { m_bDiscoveryRunning = running; }
    int windowsVersion() const { return m_iWindowsVersion; }
    int startupStage() const { return m_iStartupStage; }
    bool isServerRunning() const { return m_bServerRunning; }
    bool isBluetoothAvailable() const { return m_bBluetoothAvailable; }
    // The port the server listens on (0 when not listening).
    quint16 serverPort() const;
    tcpServer* server() const { return m_pTcpServer; }
    Systray* tray() const { return m_pTray; }
    QString statusText() const;
    QString failureText() const { return m_failureText; }
    // What the server says, once at start-up, when it cannot reach any
    // logger (no adapter or no BlueZ, or no plug-in); empty otherwise.
    QString noBluetoothText() const { return m_noBluetoothText; }
    BTInterface* pluginObject() const { return m_pBTInterface; }
    QServiceDeviceDiscoveryRunnable* discoveryRunnable() const { return m_pDiscovery; }
    // Runs one step of the nightly log timer and returns the milliseconds
    // until the next.
    qint64 onNightlyLogTimer();

signals:
    void serverDone(int code);
    void deviceListUpdated();

public slots:
    void onButtonClicked(QAbstractButton* button);
    void onButtonPressed();
    void intIconActivated(QSystemTrayIcon::ActivationReason reason);
    void start();
    void startupTask();
    void reallyQuit();
    void sessionOpened();
    void onDiscoveryTaskCompleted();
    void closeDown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A start-up that cannot go on; with an exit code the program ends with
    // it (after what is up has been closed down), otherwise it stays.
    void failStartup(const QString& text, int exitCode = 0);
    void scheduleNightlyLogTimer(qint64 ms);

    QLabel* m_pStatusLabel;
    QLabel* m_pConnectionsLabel;
    QLabel* m_pPingsLabel;
    QSettings* m_pSettings = nullptr;
    QString m_programFolder;
    QHostAddress m_listenAddress;
    quint16 m_port = 42000;
    quint16 m_portOverride = 0;
    int m_iExitCode = 0;
    tcpServer* m_pTcpServer = nullptr;
    bool m_bReallyQuit = false;
    bool m_bLogRotationPhase = false;
    bool m_bNetworkReady = false;
    bool m_bServerRunning = false;
    bool m_bBluetoothAvailable = false;
    int m_iPings = 0;
    int m_iStartupStage = 0;
    int m_iWindowsVersion = 0;
    Systray* m_pTray = nullptr;
    BTInterfaceFactory* m_pFactory = nullptr;
    BTInterface* m_pBTInterface = nullptr;
    // Connection threads read it for their scan requests.
    std::atomic<QServiceDeviceDiscoveryRunnable*> m_pDiscovery{nullptr};
    MasterDeviceList m_deviceList;
    int m_iStartDelay = 2000;
    int m_iDeviceOffline = 0;
    int m_iDevicePurge = 0;
    int m_iBleScanTime = 5000;
    int m_iForcePluginVersion = 0;
    bool m_bLogToFile = false;
    std::atomic<bool> m_bDiscoveryEnabled{true};
    std::atomic<bool> m_bDiscoveryRunning{false};
    QStringList m_prefixes;
    QString m_failureText;
    QString m_noBluetoothText;
    // Says m_noBluetoothText: a warning in the log, the tray's balloon.
    void sayNoBluetooth(const QString& text);
    QTimer* m_pNightlyTimer = nullptr;
};
