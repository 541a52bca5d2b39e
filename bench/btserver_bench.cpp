// The Bluetooth server's request rate: 10,000 DevWrite/DevRead round trips
// of 1000 bytes each through the server, in this process on loopback, to a
// fake device that echoes what it is sent. Prints requests per second and
// the median round trip.
#include "bluetooth/server/bt_service_dialog.h"
#include "bluetooth/server/server_wire.h"
#include "bluetooth/server/tests/support/fake_bluetooth_stack.h"
#include "bluetooth/server/tests/support/fake_bt_plugin.h"
#include "kalvix/comms/protocol/message_pack.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Packs the numbers in order, then the optional bytes as a size followed by the data, and lets
// ServerWire::frame wrap the result. The whole message must fit the 4096-byte buffer; the largest
// one here is 1000 payload bytes and three small numbers.
QByteArray Frame(std::initializer_list<long long> numbers, const QByteArray* bytes = nullptr)
{
    QByteArray body(4096, '\0');
    SPackContext context;
    PackContextInit(&context, reinterpret_cast<std::uint8_t*>(body.data()), body.size(), nullptr);
    for (long long n : numbers)
        PackSigned(&context, n);
    if (bytes != nullptr) {
        PackArraySize(&context, bytes->size());
        PackBin(&context, bytes->constData(), bytes->size());
    }
    // Cuts off the unused zero tail, so that only the packed bytes are framed.
    body.resize(int(context.current - context.start));
    return ServerWire::frame(body);
}

// One response: its body's size, or -1.
int ReadResponse(int fd, QByteArray& pending)
{
    // Bytes already in pending are tried before recv is called, because one recv may bring part of
    // a response or run into the next one. Reading first could block on a response that has
    // already arrived.
    for (;;) {
        if (pending.size() >= 5) {
            SUnpackContext context;
            // The body length is a packed number after the first four bytes, and its own size
            // varies. If it takes 3 bytes, header is 7, and a body of 1010 needs 1017 bytes in
            // pending. If the number is cut short, the status is not kMsgOk and the loop reads on.
            UnpackContextInit(&context, reinterpret_cast<const std::uint8_t*>(pending.constData() + 4), pending.size() - 4,
                              nullptr);
            UnpackNext(&context);
            if (context.status == kMsgOk) {
                const int header = 4 + int(context.current - context.start);
                const int length = int(context.item.value.u);
                if (pending.size() >= header + length) {
                    // Removes this response only; anything after it stays for the next call.
                    pending.remove(0, header + length);
                    return length;
                }
            }
        }
        char buffer[8192];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // Zero means the peer closed the connection, a negative value an error; both end the read.
        if (n <= 0)
            return -1;
        pending.append(buffer, int(n));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data go to a temporary folder, so the user's own are neither read nor changed.
    // The variables must be set before the settings path is asked for below.
    QTemporaryDir xdg;
    qputenv("XDG_CONFIG_HOME", (xdg.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (xdg.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    {
        // The inner scope matters: the QSettings destructor writes the file, which readSettings()
        // needs to find on disk. The client later takes its port from serverPort(), not from the
        // value set here.
        QSettings user(BTServiceDialog::userSettingsPath(), QSettings::IniFormat);
        user.setValue("Network/PortNumber", 0);
        user.setValue("Timing/StartDelay", 100);
    }
    FakeBluetoothStack::instance().setDevices({{"VT5_123456789", 0x1122334455ull, 2, 0, "echo"}});
    FakeBTInterfaceFactory factory;
    BTServiceDialog dialog;
    dialog.setProgramFolder(xdg.path());
    dialog.setFactory(&factory);
    dialog.readSettings();
    dialog.start();
    // The startup may still be going on when start() returns, so events are processed until it is
    // done and the fake device is listed.
    while (dialog.startupStage() < BTServiceDialog::kStartupDone || dialog.deviceList()->count() == 0)
        app.processEvents(QEventLoop::AllEvents, 10);
    const quint16 port = dialog.serverPort();

    constexpr int kRounds = 10000;
    // The client uses blocking sockets and so needs its own thread, while the main thread runs the
    // server's events. A failed connect returns an empty list, which the count check below turns
    // into exit code 1.
    auto client = std::async(std::launch::async, [port] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(port);
        if (connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0)
            return std::vector<double>();
        QByteArray pending;
        // One exchange before the rounds, outside the timed trips.
        send(fd, Frame({1007, 0, 0}).constData(), Frame({1007, 0, 0}).size(), 0);
        ReadResponse(fd, pending);
        const QByteArray payload(1000, 'p');
        // Both requests are framed once here, so packing costs nothing inside the timed loop.
        const QByteArray write = Frame({1010, 0, 0}, &payload);
        const QByteArray read = Frame({1009, 0, 0, 1000});
        std::vector<double> trips;
        trips.reserve(kRounds);
        // One sample covers two requests: the write and its response, then the read and its
        // response. A failure in either leaves the loop early, with fewer than kRounds samples.
        for (int i = 0; i < kRounds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            send(fd, write.constData(), write.size(), 0);
            if (ReadResponse(fd, pending) < 0)
                break;
            send(fd, read.constData(), read.size(), 0);
            if (ReadResponse(fd, pending) < 0)
                break;
            trips.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        close(fd);
        return trips;
    });
    QElapsedTimer timer;
    timer.start();
    // Polls without blocking. Waiting in client.get() instead would stop the event loop that
    // serves the client, and neither side would finish.
    while (client.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        app.processEvents(QEventLoop::AllEvents, 5);
    const double seconds = timer.elapsed() / 1000.0;
    std::vector<double> trips = client.get();
    dialog.closeDown();
    if (trips.size() != size_t(kRounds)) {
        std::printf("btserver_bench: only %zu of %d round trips\n", trips.size(), kRounds);
        return 1;
    }
    std::sort(trips.begin(), trips.end());
    // Each round counts as two requests: 10,000 rounds in 4 s would print 5000 requests/s. The
    // time also includes the connect and the first exchange.
    std::printf("btserver_bench: %d DevWrite/DevRead round trips of 1000 bytes in %.2f s: %.0f requests/s, "
                "median round trip %.3f ms\n",
                kRounds, seconds, 2.0 * kRounds / seconds, trips[trips.size() / 2]);
    return 0;
}
