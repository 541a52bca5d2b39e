#include "platform/ui/message_port.h"

#include "platform/ui/registered_message.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstring>

namespace kalvix::ui {
namespace {

constexpr char kRequestMagic[4] = {'K', 'V', 'X', 'M'};
constexpr char kReplyMagic[4] = {'K', 'V', 'X', 'R'};
constexpr unsigned char kKindSend = 1;
constexpr unsigned char kKindPost = 2;
constexpr unsigned char kKindCopyData = 3;
// magic, kind, message, wParam, lParam, data length
constexpr int kHeaderSize = 4 + 1 + 4 + 8 + 8 + 4;
constexpr int kReplySize = 4 + 8;

void PutLE(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLE(const char* in, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}

QByteArray Frame(unsigned char kind, UINT message, WPARAM wParam, LPARAM lParam, std::string_view data)
{
    QByteArray out;
    out.append(kRequestMagic, 4);
    out.append(static_cast<char>(kind));
    PutLE(out, message, 4);
    PutLE(out, static_cast<std::uint64_t>(wParam), 8);
    PutLE(out, static_cast<std::uint64_t>(lParam), 8);
    PutLE(out, data.size(), 4);
    out.append(data.data(), static_cast<int>(data.size()));
    return out;
}

int Remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

bool Connect(QLocalSocket& socket, const QString& port, const QDeadlineTimer& deadline)
{
    socket.connectToServer(port);
    return socket.waitForConnected(Remaining(deadline));
}

bool WriteAll(QLocalSocket& socket, const QByteArray& bytes, const QDeadlineTimer& deadline)
{
    if (socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0)
        if (deadline.hasExpired() || !socket.waitForBytesWritten(Remaining(deadline)))
            return false;
    return true;
}

BOOL Transact(const QString& port, unsigned char kind, UINT message, WPARAM wParam, LPARAM lParam,
              std::string_view data, int timeoutMs, LRESULT* result)
{
    if (result)
        *result = 0;
    if (data.size() > kMaxCopyDataBytes)
        return FALSE;
    const QDeadlineTimer deadline(std::max(0, timeoutMs));
    QLocalSocket socket;
    if (!Connect(socket, port, deadline))
        return FALSE;
    if (!WriteAll(socket, Frame(kind, message, wParam, lParam, data), deadline))
        return FALSE;
    if (kind == kKindPost) {
        socket.disconnectFromServer();
        return TRUE;
    }
    QByteArray reply;
    while (reply.size() < kReplySize) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(Remaining(deadline)))
            return FALSE;
        reply.append(socket.readAll());
    }
    if (std::memcmp(reply.constData(), kReplyMagic, 4) != 0)
        return FALSE;
    if (result)
        *result = static_cast<LRESULT>(GetLE(reply.constData() + 4, 8));
    return TRUE;
}

} // namespace

CMessagePort::CMessagePort(QObject* target, QObject* parent) : QObject(parent), m_target(target) {}

CMessagePort::~CMessagePort()
{
    Close();
}

bool CMessagePort::Listen(const QString& name)
{
    Close();
    // Listening with access options replaces whatever file has the name, so
    // a live port has to be looked for first.
    if (IsPortAlive(name, 100))
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CMessagePort::OnNewConnection);
    if (!m_server->listen(name)) {
        // A socket file without a listener is what a crashed process leaves.
        QLocalServer::removeServer(name);
        if (m_server->listen(name)) {
            m_name = name;
            return true;
        }
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_name = name;
    return true;
}

void CMessagePort::Close()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    m_name.clear();
}

bool CMessagePort::IsListening() const
{
    return m_server && m_server->isListening();
}

void CMessagePort::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CMessagePort::OnReadyRead(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("kalvixBuffer").toByteArray();
    buffer.append(socket->readAll());
    while (buffer.size() >= kHeaderSize) {
        const char* p = buffer.constData();
        const std::uint64_t length = GetLE(p + 25, 4);
        if (std::memcmp(p, kRequestMagic, 4) != 0 || length > kMaxCopyDataBytes) {
            // Not one of ours: drop the connection without answering.
            socket->abort();
            return;
        }
        if (buffer.size() < kHeaderSize + static_cast<int>(length))
            break;
        const unsigned char kind = static_cast<unsigned char>(p[4]);
        const UINT message = static_cast<UINT>(GetLE(p + 5, 4));
        const auto wParam = static_cast<WPARAM>(GetLE(p + 9, 8));
        const auto lParam = static_cast<LPARAM>(GetLE(p + 17, 8));
        std::string data(p + kHeaderSize, static_cast<size_t>(length));
        buffer.remove(0, kHeaderSize + static_cast<int>(length));

        if (kind == kKindPost) {
            if (m_target)
                ::PostMessage(m_target, message, wParam, lParam);
            continue;
        }
        if (kind != kKindSend && kind != kKindCopyData) {
            socket->abort();
            return;
        }
        LRESULT result = 0;
        if (m_target) {
            CWindowMessageEvent event(kind == kKindCopyData ? WM_COPYDATA : message, wParam, lParam);
            event.m_data = std::move(data);
            QCoreApplication::sendEvent(m_target, &event);
            result = event.m_result;
        }
        QByteArray reply(kReplyMagic, 4);
        PutLE(reply, static_cast<std::uint64_t>(result), 8);
        socket->write(reply);
        socket->flush();
    }
    socket->setProperty("kalvixBuffer", buffer);
}

BOOL SendMessageTimeout(const QString& port, UINT message, WPARAM wParam, LPARAM lParam,
                        int timeoutMs, LRESULT* result)
{
    return Transact(port, kKindSend, message, wParam, lParam, {}, timeoutMs, result);
}

BOOL PostMessageTo(const QString& port, UINT message, WPARAM wParam, LPARAM lParam, int timeoutMs)
{
    return Transact(port, kKindPost, message, wParam, lParam, {}, timeoutMs, nullptr);
}

BOOL SendCopyData(const QString& port, WPARAM dwData, std::string_view data, int timeoutMs,
                  LRESULT* result)
{
    return Transact(port, kKindCopyData, WM_COPYDATA, dwData, 0, data, timeoutMs, result);
}

bool IsPortAlive(const QString& port, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(port);
    const bool alive = socket.waitForConnected(timeoutMs);
    socket.abort();
    return alive;
}

} // namespace kalvix::ui
