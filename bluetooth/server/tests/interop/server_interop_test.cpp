// The real server program against the main program's Bluetooth client: the
// client starts the server from its folder, finds the logger and downloads a
// run through it, and the client's shutdown request ends the server. The
// server runs on the fake plug-in file, whose device is a simulated logger.
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/bluetooth/bluetooth_server_start.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/logger_session.h"

#include "vek21_event_logger.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kLoggerAddress = "00:11:22:33:44:55";

int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool WaitFor(const std::function<bool()>& condition, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A program folder laid out as installed: the server, its plug-in and its
// settings, with the fake stack's script; settings and logs in a private
// XDG folder.
struct SInstalledServer {
    QTemporaryDir root;
    QString program;
    int port = FreePort();

    SInstalledServer()
    {
        program = root.path() + "/program";
        QDir().mkpath(program + "/plugins");
        QFile::copy(KALVIX_VTLBTSERVER, program + "/VtlBTServer");
        QFile::copy(KALVIX_FAKE_TETHRA, program + "/plugins/libTethra10.so");
        QFile(program + "/VtlBTServer").setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        {
            QSettings settings(program + "/VtlBTServer.ini", QSettings::IniFormat);
            // The client names the port; the server's own setting is
            // another.
            settings.setValue("Network/PortNumber", 1);
            settings.setValue("Timing/StartDelay", 100);
            settings.setValue("Other/LogToFile", 1);
        }
        QSettings script(program + "/fake_bluetooth.ini", QSettings::IniFormat);
        script.setValue("Devices/Count", 1);
        script.setValue("Device_0/Name", "VT5_123456789");
        script.setValue("Device_0/Address", kLoggerAddress);
        script.setValue("Device_0/Config", 2);
        script.setValue("Device_0/Completeness", 0);
        script.setValue("Device_0/Persona", "vek21-16");
        qputenv("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ~SInstalledServer()
    {
        // A server a failed test left running does not outlive it.
        const std::shared_ptr<SBtServerLaunch> launch = LastBluetoothServerLaunch();
        if (launch && launch->launchStatus.load() == 2 && launch->pid.load() > 0) {
            kill(launch->pid.load(), SIGKILL);
            WaitFor([&] { return launch->launchStatus.load() == 3; }, 5000);
        }
    }
    void PointAt(CBluetoothManager& manager) const
    {
        manager.SetServerFolder(program.toStdString());
        manager.SetServerExe("VtlBTServer");
        manager.SetServerPort(port);
    }
};

struct SNotices {
    std::mutex lock;
    int data = 0;
};

}  // namespace

TEST(ServerInterop, TheClientStartsTheServerAndTalksToALoggerThroughIt)
{
    SInstalledServer installed;
    CBluetoothManager manager;
    installed.PointAt(manager);
    SNotices notices;
    manager.SetOnDataAvailable([&](const SBluetoothDataNotice&) {
        std::lock_guard<std::mutex> guard(notices.lock);
        ++notices.data;
        return 1;
    });
    ASSERT_EQ(manager.IsAvailable(true), 1);
    const std::shared_ptr<SBtServerLaunch> launch = LastBluetoothServerLaunch();
    ASSERT_TRUE(launch && launch->started.load());
    // The first discovery lists the logger.
    ASSERT_TRUE(WaitFor([&] { return manager.GetDeviceCount() == 1; }, 10000));
    std::vector<std::string> list;
    ASSERT_EQ(manager.GetDeviceList(list), 1);
    EXPECT_EQ(list, std::vector<std::string>{"00:11:22:33:44:55,VT5_123456789,C1"});
    const int device = manager.GetDevice(kLoggerAddress);
    ASSERT_EQ(device, 0);
    ASSERT_TRUE(manager.Connect(device));
    // The command-line entry: the logger answers, a notice says so.
    int sent = 0;
    manager.Send(device, "[QSSSS]]\r", 9, &sent, 1000);
    EXPECT_EQ(sent, 9);
    ASSERT_TRUE(WaitFor([&] { return manager.GetBytesAvailable(device) > 0; }, 5000));
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> guard(notices.lock);
        return notices.data > 0;
    }, 2000));
    char buffer[256];
    int count = 0;
    EXPECT_GT(manager.Receive(device, buffer, sizeof buffer, &count, 1000), 0);
    EXPECT_TRUE(manager.Disconnect(device));

    manager.ShutdownServer();
    EXPECT_TRUE(WaitFor([&] { return launch->launchStatus.load() == 3; }, 10000));
    EXPECT_EQ(launch->exitCode.load(), 0);
    // The log went to the folder the server runs in, its program folder.
    EXPECT_TRUE(QFile::exists(installed.program + "/logFile.txt"));
    EXPECT_FALSE(QFile::exists(installed.root.path() + "/data/kalvix/logFile.txt"));
}

// A port another program holds: the server started for it cannot listen,
// ends with the exit code that says so and writes why in its log; the next
// start is one server again, never a second beside a first.
TEST(ServerInterop, AServerThatCannotListenEndsAndSaysWhy)
{
    SInstalledServer installed;
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound.sin_port = htons(quint16(installed.port));
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0);
    CBluetoothManager manager;
    installed.PointAt(manager);
    for (int search = 0; search < 2; ++search) {
        EXPECT_EQ(manager.IsAvailable(true), 0);
        const std::shared_ptr<SBtServerLaunch> launch = LastBluetoothServerLaunch();
        ASSERT_TRUE(launch && launch->started.load());
        EXPECT_EQ(launch->launchStatus.load(), 3);
        EXPECT_EQ(launch->exitCode.load(), kBtServerExitCannotListen);
        EXPECT_TRUE(manager.StartedServerCouldNotListen());
        EXPECT_FALSE(manager.IsStartedServerRunning());
    }
    QFile log(installed.program + "/logFile.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QString("Unable to start the server on port %1: ").arg(installed.port))) << qPrintable(text);
    EXPECT_TRUE(text.contains("the server cannot serve and ends"));
    close(holder);
}

TEST(ServerInterop, ARunIsDownloadedThroughTheRealServer)
{
    SInstalledServer installed;
    CBluetoothManager application;
    installed.PointAt(application);
    ASSERT_EQ(application.IsAvailable(true), 1);
    const std::shared_ptr<SBtServerLaunch> launch = LastBluetoothServerLaunch();
    ASSERT_TRUE(WaitFor([&] { return application.GetDeviceCount() == 1; }, 10000));
    CBluetoothManager::SetApplicationManager(&application);
    std::vector<double> readings;
    int endings = 0;
    {
        CLogger logger(0);
        logger.SetDataPacketHandler([&](const SLoggerDataPacketEvent& e) {
            AppendPacketReadings(e, readings);
            return 1;
        });
        logger.SetDownloadEndHandler([&](const SLoggerDownloadEndEvent&) {
            ++endings;
            return 1;
        });
        logger.SetTransportType(kTransportBluetooth);
        logger.SetDeviceName(kLoggerAddress);
        logger.SetPortSettings(1, 9600, 0, 0, 0, 8, 2);
        ASSERT_EQ(logger.Download(1, CString(), 0), 1);
        logger.Disconnect();
    }
    CBluetoothManager::SetApplicationManager(nullptr);
    // The logger's own connection to the server may take a moment to end;
    // while another client is connected the server stays.
    const auto ended = [&] { return launch->launchStatus.load() == 3; };
    for (int attempt = 0; attempt < 10 && !ended(); ++attempt) {
        application.ShutdownServer();
        WaitFor(ended, 1000);
    }
    EXPECT_TRUE(ended());
    ASSERT_EQ(readings.size(), 400u);
    for (size_t k = 0; k < readings.size(); ++k)
        ASSERT_DOUBLE_EQ(readings[k], (loggersim::Vek21EventLogger::ValueCode(1, static_cast<long>(k)) - 2000) / 10.0) << k;
    EXPECT_EQ(endings, 1);
}
