/*
 * Drives a server in the same process from the outside: values are packed as MessagePack, framed
 * and sent over loopback TCP, and replies are cut back out of the byte stream and decoded. Notices
 * arrive apart from that, on a UDP socket one port above the client's TCP port. The log captures
 * share one global list and one message handler. The fixture writes environment and settings
 * before it builds the dialog, and Start must succeed before a client connects to its port.
 */
#include "server_test_support.h"

#include "../server_wire.h"
#include "../tcp_server.h"

#include "bluetooth/wrapper/bluetooth_clock.h"

#include "kalvix/comms/protocol/message_pack.h"

#include <QApplication>
#include <QElapsedTimer>
#include <mutex>
#include <QSettings>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

QByteArray RequestBody(const QVariantList& values)
{
    QByteArray body(16384, '\0');
    SPackContext context;
    PackContextInit(&context, reinterpret_cast<std::uint8_t*>(body.data()), body.size(), nullptr);
    for (const QVariant& value : values) {
        // The cast allows comparison with QMetaType ids; int and qint64 have no case of their own
        // and are packed as signed by the default.
        switch (int(value.type())) {
        case QMetaType::Bool:
            PackBoolean(&context, value.toBool());
            break;
        case QMetaType::UInt:
            PackUnsigned(&context, value.toUInt());
            break;
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            PackStr(&context, text.constData(), text.size());
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // One value becomes two items: "abc" gives the count 3, then a single bin of 3 bytes,
            // not 3 elements.
            PackArraySize(&context, bytes.size());
            PackBin(&context, bytes.constData(), bytes.size());
            break;
        }
        default:
            PackSigned(&context, value.toLongLong());
            break;
        }
    }
    body.resize(int(context.current - context.start));
    return body;
}

QByteArray RequestFrame(const QVariantList& values)
{
    return ServerWire::frame(RequestBody(values));
}

TestClient::~TestClient()
{
    Close();
}

bool TestClient::Connect(quint16 serverPort)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        // A TCP port whose next port is free for UDP.
        m_tcp = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is still 0, so the kernel picks a free port; getsockname must read it back
        // before the UDP port can follow from it, 40000 giving 40001.
        bind(m_tcp, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t length = sizeof local;
        getsockname(m_tcp, reinterpret_cast<sockaddr*>(&local), &length);
        m_port = ntohs(local.sin_port);
        m_udp = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in notice = local;
        notice.sin_port = htons(quint16(m_port + 1));
        // At 65535 the sum wraps to 0 in a quint16, and a bind to 0 would succeed on an unrelated
        // port.
        if (m_port != 65535 && bind(m_udp, reinterpret_cast<sockaddr*>(&notice), sizeof notice) == 0) {
            sockaddr_in server{};
            server.sin_family = AF_INET;
            server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            server.sin_port = htons(serverPort);
            return ::connect(m_tcp, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
        }
        Close();
    }
    return false;
}

void TestClient::Close()
{
    if (m_tcp >= 0)
        ::close(m_tcp);
    if (m_udp >= 0)
        ::close(m_udp);
    m_tcp = m_udp = -1;
}

void TestClient::CloseTcp()
{
    if (m_tcp >= 0)
        ::close(m_tcp);
    m_tcp = -1;
}

bool TestClient::Send(const QByteArray& bytes)
{
    // MSG_NOSIGNAL makes a write to a closed connection fail here instead of raising SIGPIPE,
    // which would end the test process.
    return ::send(m_tcp, bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
}

// Bytes behind the returned body stay in m_received, so two responses that arrive together are
// handed out by two calls.
QByteArray TestClient::ReadResponse(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // marker, length, body
        if (m_received.size() >= 5 && m_received.startsWith(QByteArray(ServerWire::kMarker, 4))) {
            SUnpackContext context;
            UnpackContextInit(&context, reinterpret_cast<const std::uint8_t*>(m_received.constData() + 4),
                              m_received.size() - 4, nullptr);
            UnpackNext(&context);
            if (context.status == kMsgOk) {
                // The header is the marker plus the length item, whose size varies: 05 gives 4 + 1
                // = 5 with a body of 5, cd012c gives 4 + 3 = 7 with a body of 300.
                const int header = 4 + int(context.current - context.start);
                const int length = int(context.item.value.u);
                if (m_received.size() >= header + length) {
                    const QByteArray body = m_received.mid(header, length);
                    m_received.remove(0, header + length);
                    return body;
                }
            }
        }
        // The time limit covers the whole response, so one that trickles in cannot renew it with
        // each poll.
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return {};
        pollfd fd{m_tcp, POLLIN, 0};
        if (poll(&fd, 1, int(left)) <= 0)
            return {};
        char buffer[4096];
        const ssize_t n = ::recv(m_tcp, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        m_received.append(buffer, int(n));
    }
}

QVariantList TestClient::Call(const QVariantList& values, int timeoutMs)
{
    if (!Send(RequestFrame(values)))
        return {};
    return ServerWire::decodeRequestBody(ReadResponse(timeoutMs));
}

QByteArray TestClient::Notice(int timeoutMs)
{
    pollfd fd{m_udp, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0)
        return {};
    char buffer[128];
    const ssize_t n = ::recv(m_udp, buffer, sizeof buffer, 0);
    return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
}

bool TestClient::WaitClosed(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        pollfd fd{m_tcp, POLLIN, 0};
        if (poll(&fd, 1, 50) > 0) {
            // Data that still arrives is thrown away, so a later ReadResponse won't see it; an end
            // of stream or an error counts as closed.
            char buffer[256];
            if (::recv(m_tcp, buffer, sizeof buffer, 0) <= 0)
                return true;
        }
    }
    return false;
}

namespace {
std::mutex g_captureMutex;
QStringList g_captured;
QtMessageHandler g_before = nullptr;
int g_captures = 0;

void Capture(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> guard(g_captureMutex);
    g_captured << text;
}
}  // namespace

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> guard(g_captureMutex);
    g_captured.clear();
    // Only the outermost capture saves the previous handler; a nested one would save Capture
    // itself and the original could not be put back. The clear above still empties the outer
    // capture's lines.
    if (g_captures++ == 0)
        g_before = qInstallMessageHandler(Capture);
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> guard(g_captureMutex);
    if (--g_captures == 0)
        qInstallMessageHandler(g_before);
}

QStringList LogCapture::Lines() const
{
    std::lock_guard<std::mutex> guard(g_captureMutex);
    return g_captured;
}

bool LogCapture::Contains(const QString& text) const
{
    return Count(text) > 0;
}

int LogCapture::Count(const QString& text) const
{
    int n = 0;
    // Works on a copy, so the lock is free during the search; a line counts once however often it
    // holds the text.
    for (const QString& line : Lines())
        if (line.contains(text))
            ++n;
    return n;
}

SServerFixture::SServerFixture(const QVariantMap& settings, bool useFactory)
{
    EnsureApplication();
    qputenv("XDG_CONFIG_HOME", (xdg.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (xdg.path() + "/data").toUtf8());
    FakeBluetoothStack::instance().reset();
    {
        QSettings user(BTServiceDialog::userSettingsPath(), QSettings::IniFormat);
        user.setValue("Network/PortNumber", 0);
        user.setValue("Timing/StartDelay", 100);
        // Comes after the two defaults so that a caller's value for the same key wins. The end of
        // the scope destroys the QSettings, which saves the file before the dialog exists.
        for (auto it = settings.begin(); it != settings.end(); ++it)
            user.setValue(it.key(), it.value());
    }
    dialog = std::make_unique<BTServiceDialog>();
    dialog->setProgramFolder(xdg.path() + "/program");
    if (useFactory)
        dialog->setFactory(&factory);
}

SServerFixture::~SServerFixture()
{
    if (dialog) {
        // The dialog goes first, while the factory it may point to and the temporary folder still
        // exist.
        dialog->closeDown();
        dialog.reset();
    }
    BluetoothClock::setOffset(0);
}

bool SServerFixture::Start()
{
    dialog->readSettings();
    dialog->start();
    // Reaching the last stage is not enough: a port of 0 there still makes the start fail.
    return SpinUntil([&] { return dialog->startupStage() >= BTServiceDialog::kStartupDone; }, 5000)
           && dialog->serverPort() != 0;
}
