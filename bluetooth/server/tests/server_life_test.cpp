/*
 * Follows the server through its life: settings, choice of plug-in file, listening, discovery
 * cycles, ageing of the device list, log rotation and the tray window. Most tests build a fixture
 * with chosen settings, start its dialog and let events run in SpinUntil until a state or counter
 * shows the expected step. The fake stack, the log and the clock are reached through process-wide
 * functions, so their state is set up after the fixture is built and before the step it is meant
 * to influence.
 */
#include "../server_log.h"
#include "../service_device_discovery_runnable.h"
#include "../systray.h"
#include "../tcp_server.h"
#include "server_test_support.h"

#include "bluetooth/wrapper/bluetooth_clock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QLabel>
#include <QRegularExpression>
#include <QMenu>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty text, so a check that something is absent proves
// nothing unless another check finds text in the same file.
QString Read(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(file.readAll());
}

}  // namespace

TEST(ServerSettings, AFreshInstallationWritesTheDefaults)
{
    SServerFixture server;
    // With the user's file gone, reading the settings has to fall back on the built-in values and
    // write them out.
    QFile::remove(BTServiceDialog::userSettingsPath());
    server.dialog->readSettings();
    EXPECT_EQ(server.dialog->prefixes(), (QStringList{"Korb3_", "Amb3_", "VT5_", "Korb6_"}));
    EXPECT_EQ(server.dialog->portSetting(), 42000);
    EXPECT_EQ(server.dialog->startDelay(), 2000);
    EXPECT_EQ(server.dialog->bleScanTime(), 5000);
    {
        // Reads the file itself and not the dialog's values. The block closes it before the dialog
        // writes it again.
        QSettings written(BTServiceDialog::userSettingsPath(), QSettings::IniFormat);
        EXPECT_EQ(written.value("BTPrefixes/Count").toInt(), 4);
        // Prefixes are numbered from 0, so Prefix_3 is the fourth and last.
        EXPECT_EQ(written.value("BTPrefixes/Prefix_3").toString(), "Korb6_");
    }
    // Destroying the dialog writes the settings, so the file is opened afterwards.
    server.dialog.reset();  // saved at exit
    QSettings saved(BTServiceDialog::userSettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("Timing/BleScanTime").toInt(), 5000);
    EXPECT_EQ(saved.value("Other/LogToFile").toString(), "0");
}

TEST(ServerSettings, TheInstalledFileIsTheUsersFirstCopyAndStoredDevicesComeBack)
{
    SServerFixture server;
    // The installed file is taken up when the user has none, so the user's file has to go first.
    QFile::remove(BTServiceDialog::userSettingsPath());
    QDir().mkpath(server.dialog->programFolder());
    {
        // QSettings writes its changes at the latest when it is destroyed; the block makes sure
        // they are on disk before the dialog reads them.
        QSettings installed(server.dialog->programFolder() + "/VtlBTServer.ini", QSettings::IniFormat);
        installed.setValue("Network/PortNumber", 42123);
        installed.setValue("NumberOfBluetoothDevicesSection/NumberOfBluetoothDevices", 3);
        installed.setValue("BluetoothDevice_1/BluetoothConfig", 2);
        installed.setValue("BluetoothDevice_1/BluetoothAddress", "00:00:00:00:00:01");
        installed.setValue("BluetoothDevice_1/BluetoothName", "VT5_000000001");
        installed.setValue("BluetoothDevice_1/BluetoothCompleteness", 0);
        installed.setValue("BluetoothDevice_2/BluetoothConfig", 1);
        installed.setValue("BluetoothDevice_2/BluetoothAddress", "00:00:00:00:00:02");
        installed.setValue("BluetoothDevice_2/BluetoothName", "Korb6_000000002");
        installed.setValue("BluetoothDevice_2/BluetoothCompleteness", 2);
        installed.setValue("BluetoothDevice_3/BluetoothConfig", 2);
        installed.setValue("BluetoothDevice_3/BluetoothAddress", "00:00:00:00:00:03");
        installed.setValue("BluetoothDevice_3/BluetoothName", "Other");
    }
    server.dialog->readSettings();
    EXPECT_EQ(server.dialog->portSetting(), 42123);
    MasterDeviceList* list = server.dialog->deviceList();
    // Stored devices are numbered from 1 and the list from 0, so BluetoothDevice_1 becomes index
    // 0.
    ASSERT_EQ(list->count(), 2);  // the third name is not admitted
    // The stored completeness is not taken over: the classic device was stored with 0 and comes
    // back with 2, the low-energy one was stored with 2 and comes back with 0.
    EXPECT_EQ(list->findByIndex(0).serviceUuidsCompleteness(), 2);  // classic: off-line
    EXPECT_EQ(list->findByIndex(1).serviceUuidsCompleteness(), 0);  // low energy: on-line
    EXPECT_TRUE(QFile::exists(BTServiceDialog::userSettingsPath()));
}

TEST(ServerPlugins, TheVersionSettingChoosesThePluginFile)
{
    // The settings 8 and 7 are used as they are, while 9 and 0 lead to 10.
    struct {
        int force;
        int version;
        const char* folder;
    } cases[] = {{8, 8, "program"}, {9, 10, "program"}, {7, 7, "build/Release"}, {0, 10, "program"}};
    for (const auto& c : cases) {
        // The second argument keeps the fixture from supplying a plug-in, so the one copied below
        // is the one to be found.
        SServerFixture server({{"Other/ForcePluginVersion", c.force}}, false);
        const QString root = server.xdg.path() + "/" + c.folder;
        server.dialog->setProgramFolder(root);
        QDir folder(root);
        // A program folder named Release takes its plug-ins from the folder above: for
        // "build/Release" they are expected in "build/plugins".
        if (folder.dirName() == "Release")
            folder = QDir(server.xdg.path() + "/build");
        QDir().mkpath(folder.absolutePath() + "/plugins");
        // The same fake module is copied under each version's name, and just that one file is
        // present, so a server looking for another number would load nothing.
        ASSERT_TRUE(QFile::copy(KALVIX_FAKE_TETHRA,
                                folder.absolutePath() + QString("/plugins/libTethra%1.so").arg(c.version)));
        ASSERT_TRUE(server.Start()) << c.force;
        EXPECT_EQ(server.dialog->windowsVersion(), c.version);
        ASSERT_NE(server.dialog->pluginObject(), nullptr) << c.force;
        EXPECT_EQ(server.dialog->pluginFolder(), folder.absolutePath() + "/plugins");
    }
}

TEST(ServerPlugins, WithoutAPluginConnectionsCloseAtOnce)
{
    SServerFixture server({}, false);
    LogCapture log;
    // A missing plug-in does not stop the server from listening; its effect shows when a client
    // connects.
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(log.Contains("BTServiceDialog: no BTInterface plugin loaded!"));
    EXPECT_TRUE(server.dialog->noBluetoothText().startsWith("The Bluetooth plug-in could not be loaded from "));
    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    // The connection is accepted first and then ended with the same four-byte notice a leaving
    // client gets.
    const QByteArray end = WhileServing([&] { return client.Notice(3000); });
    EXPECT_EQ(end, "DiSc");
    EXPECT_TRUE(WhileServing([&] { return client.WaitClosed(3000); }));
}

// A server that cannot listen ends with its own exit code (the starting
// program tells the user why from it) instead of staying in the tray, where
// every client's next start would add another that cannot serve.
TEST(ServerStartup, ABusyPortEndsTheServerAndSaysWhy)
{
    // The listening socket is made before the fixture, so the application object it relies on has
    // to be created here.
    EnsureApplication();
    QTcpServer busy;
    // Port 0 lets the system pick a free port, which stays taken as long as this object lives.
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    SServerFixture server({{"Network/PortNumber", busy.serverPort()}});
    LogCapture log;
    server.dialog->readSettings();
    server.dialog->start();
    // The dialog is started directly, since this start is meant to fail. Start-up still reaches
    // its last stage, and the outcome is read from the exit code and the text.
    ASSERT_TRUE(SpinUntil([&] { return server.dialog->startupStage() >= BTServiceDialog::kStartupDone; }, 5000));
    EXPECT_EQ(server.dialog->serverPort(), 0);
    EXPECT_EQ(server.dialog->exitCode(), BTServiceDialog::kExitCannotListen);
    const QString said = server.dialog->failureText();
    EXPECT_TRUE(said.startsWith(QString("Unable to start the server on port %1: ").arg(busy.serverPort()))) << qPrintable(said);
    EXPECT_TRUE(said.endsWith("."));
    EXPECT_TRUE(log.Contains("the server cannot serve and ends"));
    // Neither a discovery nor a server object is left behind by the failed start.
    EXPECT_EQ(server.dialog->discoveryRunnable(), nullptr);
    EXPECT_EQ(server.dialog->server(), nullptr);
}

// The port the starting program names replaces the setting's for the run;
// the setting itself is kept.
TEST(ServerStartup, ThePortOnTheCommandLineIsTheOneListenedOn)
{
    // A result of 0 means that no usable port was named. 70000 has to be refused and not cut to 16
    // bits, which would turn it into 4464.
    const struct {
        QStringList arguments;
        quint16 port;
    } cases[] = {{{"VtlBTServer"}, 0},
                 {{"VtlBTServer", "--port", "42100"}, 42100},
                 {{"VtlBTServer", "--port=42101"}, 42101},
                 {{"VtlBTServer", "--port", "seventy"}, 0},
                 {{"VtlBTServer", "--port", "70000"}, 0},
                 {{"VtlBTServer", "--port"}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BTServiceDialog::portArgument(c.arguments), c.port) << qPrintable(c.arguments.join(' '));

    EnsureApplication();
    quint16 free = 0;
    {
        // The probe finds a free port and gives it back at the end of the block; otherwise the
        // server could not listen on it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        free = probe.serverPort();
    }
    SServerFixture server({{"Network/PortNumber", 42999}});
    server.dialog->setPortOverride(free);
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(server.Port(), free);
    server.dialog->saveSettings();
    // The file still has the setting's 42999 although the run used the other port, so saving must
    // not write the override.
    EXPECT_EQ(QSettings(BTServiceDialog::userSettingsPath(), QSettings::IniFormat).value("Network/PortNumber").toInt(),
              42999);
}

TEST(ServerStartup, WithoutAnAdapterTheServerSaysSoOnceInTheUsersWordsAndStillServes)
{
    SServerFixture server;
    // Set before the start, because the adapter is looked for while the server starts.
    FakeBluetoothStack::instance().radioValid = false;
    LogCapture log;
    ASSERT_TRUE(server.Start());
    const QString said = server.dialog->noBluetoothText();
    EXPECT_TRUE(said.startsWith("No Bluetooth adapter is available on this computer")) << said.toStdString();
    EXPECT_EQ(log.Count("No Bluetooth adapter is available"), 1);
    // The window (opened from the tray) says it under the server's address;
    // clients still get their answer that Bluetooth is not available.
    EXPECT_TRUE(server.dialog->statusText().endsWith(said));
    // A port above 0 shows that the server is listening in spite of the missing adapter.
    EXPECT_GT(server.dialog->serverPort(), 0);

    FakeBluetoothStack::instance().radioValid = true;
    SServerFixture withRadio;
    ASSERT_TRUE(withRadio.Start());
    EXPECT_TRUE(withRadio.dialog->noBluetoothText().isEmpty());
}

TEST(ServerDiscovery, FirstCycleAfterStartDelayAndNoRadioCompletesAfterASecond)
{
    SServerFixture server({{"Timing/StartDelay", 600}});
    FakeBluetoothStack::instance().radioValid = false;
    LogCapture log;
    // Without a radio the dialog starts no discovery: drive one directly.
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(server.dialog->discoveryRunnable(), nullptr);

    // The second server starts with a radio, so it does get a discovery to watch. The radio is
    // taken away below while the start delay still runs.
    SServerFixture withRadio({{"Timing/StartDelay", 600}});
    ASSERT_TRUE(withRadio.Start());
    QElapsedTimer since;
    since.start();
    QServiceDeviceDiscoveryRunnable* discovery = withRadio.dialog->discoveryRunnable();
    ASSERT_NE(discovery, nullptr);
    int completed = 0;
    qint64 completedAt = 0;
    // Connected during the start delay, so the first completion cannot be missed.
    QObject::connect(discovery, &QServiceDeviceDiscoveryRunnable::discoveryTaskCompleted, [&] {
        ++completed;
        completedAt = since.elapsed();
    });
    FakeBluetoothStack::instance().radioValid = false;
    // 300 ms is half the start delay of 600, so a cycle completed by now would have ignored the
    // delay.
    SpinUntil([] { return false; }, 300);
    EXPECT_EQ(completed, 0);  // still in the start delay
    ASSERT_TRUE(SpinUntil([&] { return completed == 1; }, 4000));
    // The start delay, then a second without a radio (less the time the
    // start-up took after the runnable began).
    EXPECT_GE(completedAt, 600 + 1000 - 250);
    EXPECT_TRUE(log.Contains("no local radio available"));
    EXPECT_EQ(FakeBluetoothStack::instance().bleDiscoveries, 0);
}

TEST(ServerDiscovery, WithoutLowEnergySupportEveryCycleSkipsIt)
{
    SServerFixture server;
    FakeBluetoothStack& stack = FakeBluetoothStack::instance();
    stack.supportsBLE = false;
    stack.setDevices({{"VT5_123456789", 0x55, BluetoothDeviceInfo::Classic, 0, ""}});
    LogCapture log;
    ASSERT_TRUE(server.Start());
    QServiceDeviceDiscoveryRunnable* discovery = server.dialog->discoveryRunnable();
    // The state is 0 before the first cycle as well as after it, so the counter is needed to tell
    // the two apart.
    ASSERT_TRUE(SpinUntil([&] { return stack.serviceDiscoveries == 1 && discovery->state() == 0; }, 4000));
    // A scan while idle starts a cycle at once.
    server.dialog->requestScan();
    ASSERT_TRUE(SpinUntil([&] { return stack.serviceDiscoveries == 2 && discovery->state() == 0; }, 4000));
    EXPECT_EQ(stack.bleDiscoveries, 0);
    EXPECT_EQ(stack.classicDiscoveries, 2);
    // Once for each of the two cycles: the missing support is looked at anew every time.
    EXPECT_EQ(log.Count("skipping BLE discovery"), 2);
    EXPECT_EQ(server.dialog->deviceList()->count(), 1);
}

TEST(ServerDiscovery, AScanWhileACycleRunsChangesNothing)
{
    SServerFixture server;
    FakeBluetoothStack& stack = FakeBluetoothStack::instance();
    ASSERT_TRUE(server.Start());
    QServiceDeviceDiscoveryRunnable* discovery = server.dialog->discoveryRunnable();
    // The scans must be requested while a cycle is under way; an idle discovery would start a new
    // one for them.
    ASSERT_TRUE(SpinUntil([&] { return discovery->state() != 0; }, 4000));
    server.dialog->requestScan();
    server.dialog->requestScan();
    ASSERT_TRUE(SpinUntil([&] { return stack.serviceDiscoveries == 1 && discovery->state() == 0; }, 4000));
    // Gives a scan that had been queued time to start, so the counts of 1 below mean that both
    // requests were dropped.
    SpinUntil([] { return false; }, 300);
    EXPECT_EQ(stack.classicDiscoveries, 1);
    EXPECT_EQ(stack.bleDiscoveries, 1);
}

TEST(ServerDiscovery, AgeingTakesUnseenDevicesOfflineAndPurgesLowEnergyOnes)
{
    // Both limits are 60 seconds, and the clock is moved on by 61 further down, so no real waiting
    // is needed.
    SServerFixture server({{"Timing/DeviceOffline", 60000}, {"Timing/DevicePurge", 60000}});
    FakeBluetoothStack::instance().radioValid = true;
    ASSERT_TRUE(server.Start());
    MasterDeviceList* list = server.dialog->deviceList();
    // Adds straight to the list, so the ages do not depend on what a discovery finds.
    auto add = [&](quint64 address, const char* name, int config, int completeness) {
        BluetoothDeviceInfo info(BluetoothAddress(address), name, 0);
        info.setCoreConfigurations(config);
        info.setServiceUuids({}, completeness);
        list->addOrUpdate(info);
    };
    add(1, "VT5_000000001", BluetoothDeviceInfo::Classic, 0);   // goes off-line
    add(2, "Korb6_000000002", BluetoothDeviceInfo::LowEnergy, 1);  // purged
    add(3, "VT5_000000003", BluetoothDeviceInfo::Classic, 2);   // classic: never purged
    add(4, "Korb6_000000004", BluetoothDeviceInfo::LowEnergy, 1);  // seen recently
    const quint64 now = BluetoothClock::now();
    for (int i = 0; i < 3; ++i)
        list->setLastSeen(i, now);
    // The first three devices are now 61 seconds old. The fourth is touched after the jump, so its
    // age is counted from the new time.
    BluetoothClock::setOffset(61000);
    list->touch(3);
    // Called directly, as if a cycle had just ended, because the ageing is done at that point.
    server.dialog->onDiscoveryTaskCompleted();
    EXPECT_EQ(list->findByIndex(0).serviceUuidsCompleteness(), 1);
    // The purged entry leaves an invalid place behind. The devices at 2 and 3 keep their indexes,
    // by which clients refer to them.
    EXPECT_FALSE(list->findByIndex(1).isValid());
    EXPECT_TRUE(list->findByIndex(2).isValid());
    EXPECT_TRUE(list->findByIndex(3).isValid());
}

TEST(ServerLog, FourStartsRotateAndMidnightRotatesOnce)
{
    EnsureApplication();
    QTemporaryDir folder;
    ServerLog::setFolder(folder.path());
    for (int run = 1; run <= 4; ++run) {
        // Rotation comes before install, so each run writes to a fresh logFile.txt.
        ServerLog::rotate();
        ServerLog::install();
        qDebug("run %d", run);
        // The handler is removed before the next rotation and before the files are read below.
        ServerLog::uninstall();
    }
    // time;level;file;function.line;category;thread id/thread object;text.
    // The file, function and line are there only where the build records
    // them (a debug build), so only their shape is checked.
    const QRegularExpression line(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3};DBG;[^;\\n]*;[^;\\n]*\\.\\d+;default;\\d+/0x[0-9a-f]+;run 4$"),
        QRegularExpression::MultilineOption);
    const QString current = Read(folder.path() + "/logFile.txt");
    EXPECT_TRUE(line.match(current).hasMatch()) << qPrintable(current);
    // Each start moves the older files on by one number: after the fourth, run 3 is in logFile1,
    // run 2 in logFile2 and run 1 in logFile3.
    EXPECT_TRUE(Read(folder.path() + "/logFile1.txt").contains("run 3"));
    EXPECT_TRUE(Read(folder.path() + "/logFile3.txt").contains("run 1"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/logFile4.txt"));

    // The nightly timer: a rotation, then a pause of two minutes, then the
    // next midnight without a second rotation.
    SServerFixture server;
    // Named again after the fixture is built, so that the following steps work on the files of the
    // four runs.
    ServerLog::setFolder(folder.path());
    // Moves run 4 to logFile1; the nightly rotation below moves it on to logFile2.
    ServerLog::rotate();
    ServerLog::install();
    qDebug("before midnight");
    // The call rotates and returns the milliseconds until the timer's next turn, here two minutes,
    // which carries it safely past midnight.
    EXPECT_EQ(server.dialog->onNightlyLogTimer(), 120000);
    qDebug("after midnight");
    // This second call returns the time left until the next midnight, at most the 86400000 ms of a
    // day, and leaves the files alone.
    const qint64 next = server.dialog->onNightlyLogTimer();
    EXPECT_GT(next, 0);
    EXPECT_LE(next, 86400000);
    ServerLog::uninstall();
    EXPECT_TRUE(Read(folder.path() + "/logFile1.txt").trimmed().endsWith("before midnight"));
    EXPECT_TRUE(Read(folder.path() + "/logFile.txt").contains("after midnight"));
    EXPECT_TRUE(Read(folder.path() + "/logFile2.txt").contains("run 4"));
    EXPECT_EQ(ServerLog::msUntilMidnight(QDateTime(QDate(2026, 1, 1), QTime(23, 59, 0))), 60000);
}

TEST(ServerLog, TheChildrenWarningIsMarkedOnlyForThePreviousHandler)
{
    EnsureApplication();
    QTemporaryDir folder;
    // Has to exist before install, which makes it the previous handler that messages are passed on
    // to.
    LogCapture previous;
    ServerLog::setFolder(folder.path());
    ServerLog::rotate();
    ServerLog::install();
    qWarning("QObject: Cannot create children for a parent that is in a different thread.");
    ServerLog::uninstall();
    EXPECT_TRUE(previous.Contains("+++QObject: Cannot create children"));
    const QString file = Read(folder.path() + "/logFile.txt");
    // This check and the next prove that the file was read; on empty text the last one would hold
    // by itself.
    EXPECT_TRUE(file.contains(";WRN;"));
    EXPECT_TRUE(file.contains(";QObject: Cannot create children"));
    EXPECT_FALSE(file.contains("+++"));
}

TEST(ServerTray, TheIconsAndTheCountersOfTheStatusForm)
{
    SServerFixture server;
    ASSERT_TRUE(server.Start());
    Systray tray;
    tray.setIcon(1);
    EXPECT_EQ(tray.trayIcon()->toolTip(), "BTrunning");
    EXPECT_FALSE(tray.trayIcon()->icon().isNull());
    tray.setIcon(2);
    EXPECT_EQ(tray.trayIcon()->toolTip(), "");
    EXPECT_TRUE(tray.trayIcon()->icon().isNull());
    EXPECT_EQ(tray.trayMenu()->actions().size(), 1);
    EXPECT_EQ(tray.trayMenu()->actions().first()->text(), "Exit");

    TestClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    // The count is awaited because the client can be connected before the server has taken it up.
    ASSERT_TRUE(SpinUntil([&] { return server.dialog->server()->runningCount() == 1; }, 2000));
    auto* connections = server.dialog->findChild<QLabel*>("lblNumConnections");
    ASSERT_NE(connections, nullptr);
    // Opening the tray's menu does not refresh the window, so the label still says 0 with one
    // client connected; the plain click below refreshes it.
    server.dialog->intIconActivated(QSystemTrayIcon::Context);
    EXPECT_EQ(connections->text(), "0");
    server.dialog->intIconActivated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(connections->text(), "Total: 1 Active: 1");
    EXPECT_EQ(server.dialog->statusText(), QString("The server is listening on\nIP: 127.0.0.1 port: %1").arg(server.Port()));
}
