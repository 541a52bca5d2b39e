// The serial transport run against a pseudo-terminal: the test keeps the
// master end and plays the logger; the transport opens the slave through
// the port table.
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/transport/serial_port_lock.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/win/thread_priority.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace low_level_comms_test {

constexpr int kTestPort = 7;

// A pseudo-terminal pair whose slave is COM port kTestPort.
class PtyTransport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        const char* slave = ptsname(master);
        ASSERT_NE(slave, nullptr);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        SetSerialDevicePath(kTestPort, slave);
    }
    void TearDown() override
    {
        comms.reset();
        SetSerialDevicePath(kTestPort, "");
        SetCommsMessagePump(nullptr);
        if (master >= 0)
            close(master);
    }

    void ConnectTransport()
    {
        ASSERT_EQ(comms->Connect(kTestPort, 0, 0, nullptr, nullptr), 1);
        ASSERT_TRUE(comms->IsConnected());
        ASSERT_TRUE(comms->IsCommsEnabled());
        ASSERT_TRUE(comms->AreThreadsRunning());
    }

    void SendFromLogger(const std::string& bytes)
    {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Waits (at most ten seconds: a loaded machine) until the transport holds n bytes.
    bool WaitForBytes(int n)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (comms->GetBytesAvailable() < n && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return comms->GetBytesAvailable() >= n;
    }

    // What the logger end receives within ten seconds, up to n bytes.
    std::string ReadAtLogger(size_t n)
    {
        std::string got;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (got.size() < n && std::chrono::steady_clock::now() < limit) {
            pollfd fd = {master, POLLIN, 0};
            if (poll(&fd, 1, 50) > 0) {
                char buffer[256];
                const ssize_t r = read(master, buffer, sizeof buffer);
                if (r > 0)
                    got.append(buffer, static_cast<size_t>(r));
            }
        }
        return got;
    }

    int master = -1;
    std::unique_ptr<CLowLevelComms> comms = std::make_unique<CLowLevelComms>();
};

TEST_F(PtyTransport, GetPacketDeliversPacketLengthOrWhatCameWithinTheTimeout)
{
    ConnectTransport();
    comms->SetPacketTimeout(200);
    char buffer[256];
    int count = -1;

    SendFromLogger(std::string(40, 'a'));
    ASSERT_TRUE(WaitForBytes(40));
    EXPECT_EQ(comms->GetPacket(buffer, &count, 0, nullptr, 5), 0);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(comms->GetBytesAvailable(), 0);

    SendFromLogger(std::string(100, 'b') + std::string(50, 'c'));
    ASSERT_TRUE(WaitForBytes(150));
    EXPECT_EQ(comms->GetPacket(buffer, &count, 0, nullptr, 5), 1);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(std::string(buffer, 100), std::string(100, 'b'));
    EXPECT_EQ(comms->GetBytesAvailable(), 50);

    EXPECT_EQ(comms->ReadWithSettings(50, buffer, 100, nullptr, 1), 50);
    EXPECT_EQ(comms->GetPacketLength(), 100);
    EXPECT_EQ(comms->GetPacketTimeout(), 200);
}

// Counts its calls; after `after` calls it sets the cancel flag or reports
// the application quitting.
struct CancellingPump : ICommsMessagePump {
    bool HasWaitingMessage() override { return true; }
    bool PumpWaitingMessage() override
    {
        if (++calls < after)
            return true;
        if (cancelFlag != nullptr)
            *cancelFlag = 1;
        return !quit;
    }
    int calls = 0;
    int after = 3;
    int* cancelFlag = nullptr;
    bool quit = false;
};

TEST_F(PtyTransport, AWaitWithoutLimitEndsOnCancelQuitOrDisabledComms)
{
    ConnectTransport();
    comms->SetPacketTimeout(-1);
    const struct {
        const char* name;
        bool quit;
        bool disable;
    } cases[] = {{"cancel flag", false, false}, {"quit", true, false}, {"comms disabled", false, true}};
    for (const auto& c : cases) {
        int cancel = 0;
        CancellingPump pump;
        pump.quit = c.quit;
        pump.cancelFlag = c.quit || c.disable ? nullptr : &cancel;
        SetCommsMessagePump(&pump);
        std::thread disabler;
        if (c.disable)
            disabler = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                comms->DisableComms();
            });
        char buffer[128];
        int count = -1;
        EXPECT_EQ(comms->GetPacket(buffer, &count, 0, &cancel, 2), 0) << c.name;
        EXPECT_EQ(count, 0) << c.name;
        if (!c.disable) {
            EXPECT_EQ(pump.calls, 3) << c.name;
        }
        if (disabler.joinable())
            disabler.join();
        comms->EnableComms();
        SetCommsMessagePump(nullptr);
    }
}

TEST_F(PtyTransport, SentBytesReachThePort)
{
    ConnectTransport();
    EXPECT_EQ(comms->SendPacket("[QSTAT]", 7), 1);
    EXPECT_EQ(comms->SendXon(), 1);
    EXPECT_EQ(ReadAtLogger(8), std::string("[QSTAT]\x11"));

    comms->DisableComms();
    EXPECT_EQ(comms->SendPacket("x", 1), 0);
}

// What goes to the logger is dumped to the debug trace, 16 bytes a line
// with their characters, as the trace's own dump makes its lines.
TEST_F(PtyTransport, SentBytesAreDumpedToTheTrace)
{
    char path[] = "/tmp/kalvix_transport_trace_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(OpenDebugTraceFile(path, 0), 1);
    SetDebugTraceFlags(3);
    ConnectTransport();
    EXPECT_EQ(comms->SendPacket("[QSTAT]", 7), 1);
    EXPECT_EQ(ReadAtLogger(7), std::string("[QSTAT]"));
    comms.reset();
    SetDebugTraceFlags(1);
    CloseDebugTraceFile();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    const std::size_t line = text.str().find("00000000 [");
    ASSERT_NE(line, std::string::npos) << text.str();
    EXPECT_NE(text.str().find("] 5b 51 53 54 41 54 5d [QSTAT]\r\n", line), std::string::npos) << text.str();
}

// A cancel stops the transport (its comms disabled, its threads told to
// leave); re-armed, the same connection sends and receives again. Not
// connected, there is nothing to re-arm.
TEST_F(PtyTransport, ARearmedTransportWorksAgainAfterACancel)
{
    EXPECT_EQ(comms->Rearm(), 0);
    ConnectTransport();
    comms->Purge(0);
    comms->DisableComms();
    comms->SetStopFlag(1);
    EXPECT_EQ(comms->SendPacket("x", 1), 0);
    ASSERT_EQ(comms->Rearm(), 1);
    EXPECT_TRUE(comms->IsCommsEnabled());
    EXPECT_EQ(comms->GetStopFlag(), 0);
    EXPECT_EQ(comms->SendPacket("[QSTAT]", 7), 1);
    EXPECT_EQ(ReadAtLogger(7), std::string("[QSTAT]"));
    SendFromLogger("[R]");
    EXPECT_TRUE(WaitForBytes(3));
}

TEST_F(PtyTransport, PurgeOneEmptiesTheRingPurgeZeroAlsoTheWritesAndPort)
{
    ConnectTransport();
    SendFromLogger("0123456789");
    ASSERT_TRUE(WaitForBytes(10));
    EXPECT_EQ(comms->Purge(1), 0);
    EXPECT_EQ(comms->GetBytesAvailable(), 0);

    SendFromLogger("abc");
    ASSERT_TRUE(WaitForBytes(3));
    EXPECT_EQ(comms->Purge(0), 1);
    EXPECT_EQ(comms->GetBytesAvailable(), 0);
    // The writer still serves after an abort.
    EXPECT_EQ(comms->SendPacket("ok", 2), 1);
    EXPECT_EQ(ReadAtLogger(2), "ok");

    comms->Disconnect();
    EXPECT_EQ(comms->Purge(0), 0);
}

// The logger end reads nothing, so a long write waits for room in the port;
// meanwhile the logger's bytes still come in and a purge still reaches the
// port.
TEST_F(PtyTransport, AWriteWaitingForRoomLeavesTheReaderAndPurgeFree)
{
    ConnectTransport();
    const std::string block(1 << 20, 'w');
    ASSERT_EQ(comms->SendPacket(block.data(), static_cast<int>(block.size())), 1);
    int queued = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((ioctl(master, FIONREAD, &queued) != 0 || queued == 0) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(queued, 0);  // the writer is inside the block, the port full

    SendFromLogger("abc");
    ASSERT_TRUE(WaitForBytes(3));
    const auto start = std::chrono::steady_clock::now();
    comms->Purge(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(comms->GetBytesAvailable(), 0);
}

TEST_F(PtyTransport, SettingsReconnectWhenConnectedAndAreOnlyStoredOtherwise)
{
    EXPECT_EQ(comms->SetupCommunicationsPort(19200, 0, 1, 2, 8, 0), 1);
    EXPECT_FALSE(comms->IsConnected());
    EXPECT_EQ(comms->GetPortSettings().GetBaudRate(), 19200);

    ConnectTransport();
    const struct {
        int baud, stopBits, flow;
        speed_t speed;
        bool twoStops, rtsCts, xonXoff;
    } cases[] = {{19200, 2, 0, B19200, true, true, false},
                 {115200, 0, 1, B115200, false, false, true},
                 {9600, 0, 2, B9600, false, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(comms->SetupCommunicationsPort(c.baud, 0, 1, c.stopBits, 8, c.flow), 1);
        ASSERT_TRUE(comms->IsConnected()) << c.baud;
        termios tio{};
        ASSERT_EQ(tcgetattr(master, &tio), 0);
        EXPECT_EQ(cfgetospeed(&tio), c.speed) << c.baud;
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStops) << c.baud;
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.rtsCts) << c.baud;
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.xonXoff) << c.baud;
    }
    // Still serving after the reconnects.
    SendFromLogger("zz");
    EXPECT_TRUE(WaitForBytes(2));
}

TEST(SerialTermios, BuildsTheTerminalSettingsOfAPort)
{
    const struct {
        int baud, byteSize, stopBits, flow;
        BYTE parity;
        bool ok;
        speed_t speed;
        tcflag_t size, cflagSet, cflagClear, iflagSet, iflagClear;
    } cases[] = {
        {9600, 8, 0, 2, kParityNone, true, B9600, CS8, 0, CSTOPB | PARENB | CRTSCTS, 0, IXON | IXOFF},
        {19200, 7, 2, 1, kParityEven, true, B19200, CS7, CSTOPB | PARENB, PARODD | CRTSCTS, IXON | IXOFF | INPCK, 0},
        {57600, 7, 1, 0, kParityOdd, true, B57600, CS7, CSTOPB | PARENB | PARODD | CRTSCTS, CMSPAR, INPCK, IXON},
        {115200, 8, 0, 2, kParityMark, true, B115200, CS8, PARENB | PARODD | CMSPAR, CSTOPB, 0, 0},
        {38400, 5, 0, 2, kParitySpace, true, B38400, CS5, PARENB | CMSPAR, PARODD, 0, 0},
        {12345, 8, 0, 2, kParityNone, false, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CPortInformation settings;
        settings.SetBaudRate(c.baud);
        settings.SetByteSize(c.byteSize);
        settings.SetStopBits(c.stopBits);
        settings.SetFlowControl(c.flow);
        termios tio{};
        tio.c_cflag = CSTOPB | CRTSCTS;  // leftovers the builder must clear when not asked for
        tio.c_iflag = IXON;
        const termios before = tio;
        ASSERT_EQ(BuildSerialTermios(settings, c.parity, tio), c.ok) << c.baud;
        if (!c.ok) {
            EXPECT_EQ(tio.c_cflag, before.c_cflag);
            continue;
        }
        EXPECT_EQ(cfgetospeed(&tio), c.speed) << c.baud;
        EXPECT_EQ(cfgetispeed(&tio), c.speed) << c.baud;
        EXPECT_EQ(tio.c_cflag & CSIZE, c.size) << c.baud;
        EXPECT_EQ(tio.c_cflag & c.cflagSet, c.cflagSet) << c.baud;
        EXPECT_EQ(tio.c_cflag & c.cflagClear, 0u) << c.baud;
        EXPECT_EQ(tio.c_iflag & c.iflagSet, c.iflagSet) << c.baud;
        EXPECT_EQ(tio.c_iflag & c.iflagClear, 0u) << c.baud;
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(tio.c_cc[VSTART], 0x11);
        EXPECT_EQ(tio.c_cc[VSTOP], 0x13);
    }
}

// Devices named in KALVIX_SERIAL_DEVICES follow the usual ones as further
// port numbers: only those that exist, each once, in the order given.
TEST(SerialDevices, NamedDevicesFollowTheUsualOnesInTheirOrder)
{
    int usual = 0;
    while (!SerialDevicePath(usual + 1).empty())
        ++usual;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    const std::string list = "/nonexistent/tty::" + slave + ":/dev/null:" + slave + ":";
    ASSERT_EQ(setenv("KALVIX_SERIAL_DEVICES", list.c_str(), 1), 0);
    EXPECT_EQ(SerialDevicePath(usual + 1), slave);
    EXPECT_EQ(SerialDevicePath(usual + 2), "/dev/null");
    EXPECT_EQ(SerialDevicePath(usual + 3), "");
    // A mapping still wins over the list.
    SetSerialDevicePath(usual + 1, "/dev/zero");
    EXPECT_EQ(SerialDevicePath(usual + 1), "/dev/zero");
    SetSerialDevicePath(usual + 1, "");
    unsetenv("KALVIX_SERIAL_DEVICES");
    EXPECT_EQ(SerialDevicePath(usual + 1), "");
    close(master);
}

TEST_F(PtyTransport, AFailedConnectRecordsTheErrorAndLeavesNothingOpen)
{
    const int connected = CLowLevelComms::TransportsConnected();
    SetSerialDevicePath(kTestPort, "/nonexistent/tty");
    EXPECT_EQ(comms->Connect(kTestPort, 0, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(comms->IsConnected());
    EXPECT_FALSE(comms->AreThreadsRunning());
    EXPECT_EQ(comms->GetLastErrorCode(), CErrorCode::Compose(0, ENOENT));
    EXPECT_EQ(CLowLevelComms::TransportsConnected(), connected);
    char buffer[4];
    int count = -1;
    EXPECT_EQ(comms->GetPacket(buffer, &count, 0, nullptr, 0), 0);
    EXPECT_EQ(comms->Disconnect(), 0);
    EXPECT_EQ(comms->WaitForThreads(100), -1);
}

TEST_F(PtyTransport, AReaderWaitingOnAFullRingStillStops)
{
    ConnectTransport();
    const std::vector<char> fill(65536, 'f');
    ASSERT_EQ(comms->GetRingBuffer()->Write(fill.data(), 65536), 65536);
    SendFromLogger("more");  // the reader now waits for room that never comes
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(comms->Disconnect(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(comms->AreThreadsRunning());
}

TEST_F(PtyTransport, ThreadsStopAndStartAgain)
{
    ConnectTransport();
    EXPECT_EQ(comms->StartThreadsIfStopped(), 0);
    EXPECT_EQ(comms->StopThreadsIfRunning(), 0);
    EXPECT_FALSE(comms->AreThreadsRunning());
    EXPECT_EQ(comms->StopThreadsIfRunning(), 0);
    EXPECT_EQ(comms->StartThreadsIfStopped(), 1);
    SendFromLogger("hi");
    EXPECT_TRUE(WaitForBytes(2));
}

// The threads of this process whose nice value is the given one.
int ThreadsWithNiceValue(int nice)
{
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return -1;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream file(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const size_t name = stat.rfind(')');
        if (name == std::string::npos)
            continue;
        // After the name: state, then fields 4 to 19; the nice value is 19.
        std::istringstream fields(stat.substr(name + 1));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i)
            if (i == 19 && std::stoi(field) == nice)
                ++count;
    }
    closedir(tasks);
    return count;
}

TEST_F(PtyTransport, TheReaderAndWriterRunAtTheTransportsPriority)
{
    const int idle = NiceValueOfThreadPriority(THREAD_PRIORITY_IDLE);
    const int before = ThreadsWithNiceValue(idle);
    ASSERT_GE(before, 0);
    comms->SetThreadPriority(THREAD_PRIORITY_IDLE);
    ConnectTransport();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ThreadsWithNiceValue(idle) < before + 2 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(ThreadsWithNiceValue(idle), before + 2);
}

TEST_F(PtyTransport, ThreadsThatOutliveAStopAreLeftToEndAndTheTransportRestarts)
{
    ConnectTransport();
    // No time to end: the threads are neither killed nor waited for.
    const int stopped = comms->WaitForThreads(0);
    EXPECT_TRUE(stopped == static_cast<int>(WAIT_TIMEOUT) || stopped == 0) << stopped;
    EXPECT_FALSE(comms->AreThreadsRunning());
    EXPECT_EQ(comms->StartThreadsIfStopped(), 1);
    SendFromLogger("again");
    EXPECT_TRUE(WaitForBytes(5));
    EXPECT_EQ(comms->SendPacket("ok", 2), 1);
    EXPECT_EQ(ReadAtLogger(2), "ok");
    EXPECT_EQ(comms->Disconnect(), 1);
}

// Hands out "abc" for every data request.
struct FixedSource {
    int requests = 0;
    int Deliver(const SCommsDataRequest& request)
    {
        *request.data = new char[3]{'a', 'b', 'c'};
        *request.length = 3;
        ++requests;
        return 1;
    }
};

TEST(LowLevelComms, ADataHookMakesTheTransportVirtual)
{
    CLowLevelComms comms;
    EXPECT_EQ(comms.UsesRingBuffer(), 1);
    FixedSource source;
    comms.SetDataHook([&source](const SCommsDataRequest& request) { return source.Deliver(request); });
    EXPECT_EQ(comms.UsesRingBuffer(), 0);
    EXPECT_EQ(comms.Connect(3, 0, 0, nullptr, nullptr), 1);
    char buffer[8];
    int count = 0;
    EXPECT_EQ(comms.GetPacket(buffer, &count, 0, nullptr, 0), 1);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(count)), "abc");
    EXPECT_EQ(source.requests, 1);
}

// A protocol that reads a byte at a time gets a replayed packet byte by
// byte, without a write past its one-byte buffer, and the source is asked
// again only once the packet is used up.
TEST(LowLevelComms, ADataHookPacketLongerThanTheReadIsHandedOutInPieces)
{
    CLowLevelComms comms;
    FixedSource source;
    comms.SetDataHook([&source](const SCommsDataRequest& request) { return source.Deliver(request); });
    comms.SetPacketLength(1);
    std::string got;
    for (int i = 0; i < 4; ++i) {
        char guarded[3] = {'x', 'x', 'x'};
        int count = 0;
        EXPECT_EQ(comms.GetPacket(&guarded[1], &count, 0, nullptr, 0), 1);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(guarded[0], 'x');
        EXPECT_EQ(guarded[2], 'x');
        got += guarded[1];
    }
    EXPECT_EQ(got, "abca");
    EXPECT_EQ(source.requests, 2);
    // A longer read takes what is left of the packet.
    comms.SetPacketLength(8);
    char buffer[8];
    int count = 0;
    EXPECT_EQ(comms.GetPacket(buffer, &count, 0, nullptr, 0), 1);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(count)), "bc");
}

// A port refused for want of permission names the group that owns it and
// how to join it; other errors, and a port that is not there, say nothing.
TEST(SerialAccess, ARefusedPortNamesItsGroupAndHowToJoinIt)
{
    char pattern[] = "/tmp/kalvix_port_XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    struct stat status {};
    ASSERT_EQ(stat(pattern, &status), 0);
    const struct group* owner = getgrgid(status.st_gid);
    const std::string group = owner != nullptr ? owner->gr_name : "dialout";
    const std::string advice = SerialAccessAdvice(pattern, EACCES);
    EXPECT_EQ(advice, std::string("The serial port ") + pattern + " cannot be opened: this user may not use it.\r\n"
                          "The port belongs to the group \"" + group + "\". To use it, add the user to that group "
                          "(sudo usermod -aG " + group + " $USER), then log out and in again.");
    EXPECT_EQ(SerialAccessAdvice(pattern, EPERM), advice);
    // A port another program holds is said to be in use, whoever that is.
    EXPECT_EQ(SerialAccessAdvice(pattern, EBUSY), SerialPortHeldMessage(pattern, ""));
    EXPECT_EQ(SerialAccessAdvice(pattern, 0), "");
    std::remove(pattern);
    EXPECT_EQ(SerialAccessAdvice(pattern, EACCES), "");
}

// The program and the service program take the same lock on a port: while
// one uses it (a live session) the other's connect is refused before it
// touches the port (no flush, no settings: the holder's bytes keep coming),
// told who holds it; once the holder lets go, or its process has ended
// without letting go, the port is free again.
TEST_F(PtyTransport, APortInUseIsRefusedNamingItsHolderAndIsFreeOnceLetGo)
{
    ConnectTransport();
    const std::string slave = SerialDevicePath(kTestPort);
    const std::string us = std::string(program_invocation_short_name) + " (process " + std::to_string(getpid()) + ")";
    SendFromLogger("live1");
    ASSERT_TRUE(WaitForBytes(5));
    auto second = std::make_unique<CLowLevelComms>();
    EXPECT_EQ(second->Connect(kTestPort, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(second->GetLastErrorCode() & 0xFFFF, EBUSY);
    EXPECT_EQ(second->GetPortHolder(), us);
    EXPECT_EQ(SerialAccessAdvice(slave, EBUSY), SerialPortHeldMessage(slave, us));
    EXPECT_NE(SerialPortHeldMessage(slave, us).find("is in use by " + us + "."), std::string::npos);
    SendFromLogger("live2");
    ASSERT_TRUE(WaitForBytes(10)) << "the holder's bytes were taken or flushed";
    comms->Disconnect();
    EXPECT_EQ(SerialPortHolder(slave), "");
    EXPECT_EQ(second->Connect(kTestPort, 0, 0, nullptr, nullptr), 1);
    second.reset();

    // Another process holds it: named by its process; gone without letting
    // go (a crash), it holds nothing.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        close(ready[0]);
        close(release[1]);
        const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        CSerialPortLock* lock = new CSerialPortLock;  // never released: a crash
        const char taken = fd >= 0 && lock->Take(fd) ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = write(ready[1], &taken, 1);
        char ignored;
        n = read(release[0], &ignored, 1);
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    const std::string them = std::string(program_invocation_short_name) + " (process " + std::to_string(other) + ")";
    EXPECT_EQ(comms->Connect(kTestPort, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(comms->GetPortHolder(), them);
    EXPECT_EQ(SerialPortHolder(slave), them);
    close(release[1]);
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_EQ(SerialPortHolder(slave), "");
    EXPECT_EQ(comms->Connect(kTestPort, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(comms->GetPortHolder(), "");
    close(ready[0]);
}

}  // namespace low_level_comms_test
