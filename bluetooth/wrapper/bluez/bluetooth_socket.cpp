#include "bluetooth_socket.h"

#include "bluetooth_service_info.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int rfcommConnect(int* fd, const BluetoothAddress& address, int channel)
{
    *fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (*fd < 0)
        return errno;
    int level = RFCOMM_LM_AUTH | RFCOMM_LM_ENCRYPT;
    if (setsockopt(*fd, SOL_RFCOMM, RFCOMM_LM, &level, sizeof level) != 0)
        qWarning("BluetoothSocket: failed to ask for authentication and encryption (%s)", strerror(errno));
    sockaddr_rc target{};
    target.rc_family = AF_BLUETOOTH;
    const quint64 value = address.toUInt64();
    for (int i = 0; i < 6; ++i)
        target.rc_bdaddr.b[i] = quint8(value >> (8 * i));
    target.rc_channel = quint8(channel);
    if (::connect(*fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0)
        return 0;
    return errno;
}

QString errnoText(int code)
{
    switch (code) {
    case ECONNREFUSED:
        return QStringLiteral("Connection refused.");
    case ETIMEDOUT:
        return QStringLiteral("Connection timed out.");
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return QStringLiteral("Destination host unreachable.");
    case EBUSY:
    case EALREADY:
        return QStringLiteral("Device busy.");
    case ENETUNREACH:
        return QStringLiteral("Network unreachable");
    case EACCES:
        return QStringLiteral("Socket access error.");
    case EADDRINUSE:
        return QStringLiteral("Address in use.");
    default:
        return QString::fromLocal8Bit(strerror(code));
    }
}

}  // namespace

BluetoothSocket::BluetoothSocket(QObject* parent) : BTDeviceSocket(parent)
{
    qRegisterMetaType<BluetoothSocket::SocketState>("BluetoothSocket::SocketState");
    qRegisterMetaType<BluetoothSocket::SocketError>("BluetoothSocket::SocketError");
    m_channelFinder = [](const BluetoothAddress& address) { return BluetoothServiceInfo::serialPortChannel(address); };
    m_connector = rfcommConnect;
}

BluetoothSocket::BluetoothSocket(int connectedFd, QObject* parent) : BluetoothSocket(parent)
{
    m_fd = connectedFd;
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    startReader();
    m_state = ConnectedState;
}

BluetoothSocket::~BluetoothSocket()
{
    disconnect();  // nothing more reaches the receivers
    close();
}

void BluetoothSocket::setSocketState(SocketState state)
{
    m_state = state;
    QMetaObject::invokeMethod(this, [this, state] { emit stateChanged(state); }, Qt::QueuedConnection);
}

void BluetoothSocket::setSocketError(SocketError error, const QString& text)
{
    m_error = error;
    setErrorString(text);
    qDebug("BluetoothSocket: %s", qPrintable(text));
    QMetaObject::invokeMethod(this, [this, error] { emit this->error(error); }, Qt::QueuedConnection);
}

void BluetoothSocket::connectToService(const BluetoothAddress& address, QIODevice::OpenMode mode)
{
    setSocketState(ConnectingState);
    if (address.isNull()) {
        setSocketState(UnconnectedState);
        setSocketError(HostNotFoundError, QString());
        QMetaObject::invokeMethod(this, [this] { emit disconnected(); }, Qt::QueuedConnection);
        return;
    }
    QElapsedTimer timer;
    timer.start();
    int result = 0;
    const int channel = m_channelFinder ? m_channelFinder(address) : 0;
    if (channel <= 0) {
        setSocketError(ServiceNotFoundError, QStringLiteral("No serial port service found."));
        result = -1;
    } else {
        // A busy device (another connect still going on) is tried again
        // after a second, one out of reach at once: a device waking up
        // answers the second or third attempt. Unreachable for good, the
        // attempts end.
        for (int attempt = 1;; ++attempt) {
            result = m_connector(&m_fd, address, channel);
            qDebug("BluetoothSocket: connect to %s channel %d (attempt %d): %d", qPrintable(address.toString()),
                   channel, attempt, result);
            if (result == EINPROGRESS || result == EAGAIN)
                result = waitForConnect();
            const bool busy = result == EBUSY || result == EALREADY;
            const bool unreachable = result == EHOSTUNREACH || result == EHOSTDOWN;
            const int pause = busy ? kBusyPauseMs : 0;
            if ((!busy && !unreachable) || attempt >= kConnectAttempts || timer.elapsed() + pause >= m_connectTimeoutMs)
                break;
            qDebug("BluetoothSocket: %s, trying again", busy ? "Busy" : "Destination host unreachable.");
            if (m_fd >= 0) {
                ::close(m_fd);
                m_fd = -1;
            }
            if (pause > 0)
                QThread::msleep(static_cast<unsigned long>(pause));
        }
        if (result != 0 && m_error == NoSocketError)
            setSocketError(NetworkError, errnoText(result));
    }
    qDebug("Entire connect operation took %lld milliseconds", static_cast<long long>(timer.elapsed()));
    if (result == 0) {
        open(mode | QIODevice::Unbuffered);
        startReader();
        setSocketState(ConnectedState);
        QMetaObject::invokeMethod(this, [this] { emit connected(); }, Qt::QueuedConnection);
        return;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    const QString reason = errorString();
    setSocketError(NetworkError, QStringLiteral("Connection Error.") + (reason.isEmpty() ? QString() : " " + reason));
    setSocketState(UnconnectedState);
    QMetaObject::invokeMethod(this, [this] { emit disconnected(); }, Qt::QueuedConnection);
}

int BluetoothSocket::waitForConnect()
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const qint64 left = m_connectTimeoutMs - timer.elapsed();
        if (left <= 0) {
            setSocketError(NetworkError, QStringLiteral("Connection timed out."));
            return ETIMEDOUT;
        }
        pollfd fd{m_fd, POLLOUT, 0};
        const int ready = poll(&fd, 1, int(qMin<qint64>(left, 100)));
        if (ready < 0 && errno != EINTR)
            return errno;
        if (ready > 0) {
            int pending = 0;
            socklen_t length = sizeof pending;
            if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &pending, &length) != 0)
                return errno;
            return pending;
        }
    }
}

void BluetoothSocket::startReader()
{
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_readerRunning = true;
    m_reader = std::thread([this] { readerLoop(); });
}

void BluetoothSocket::stopReader()
{
    if (!m_reader.joinable())
        return;
    const quint64 one = 1;
    if (::write(m_wakeFd, &one, sizeof one) < 0)
        qWarning("BluetoothSocket: cannot wake the reader");
    m_reader.join();
    ::close(m_wakeFd);
    m_wakeFd = -1;
}

void BluetoothSocket::readerLoop()
{
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, 2, 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN)
            break;  // asked to end
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buffer[2048];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            {
                std::lock_guard<std::mutex> guard(m_queueLock);
                m_queue.append(QByteArray(buffer, int(n)));
            }
            // Queued by name, not as a lambda: the call Qt builds is its own,
            // handed over through its event queue (a functor built here and
            // read on the window thread would be a race to the sanitizer).
            QMetaObject::invokeMethod(this, "readyRead", Qt::QueuedConnection);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // The peer closed the connection (or it broke).
        qDebug("RT: exit on socket disconnected");
        QMetaObject::invokeMethod(this, "disconnected", Qt::QueuedConnection);
        break;
    }
    m_readerRunning = false;
}

qint64 BluetoothSocket::bytesAvailable() const
{
    qint64 n = 0;
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        for (const QByteArray& chunk : m_queue)
            n += chunk.size();
    }
    return n + QIODevice::bytesAvailable();
}

qint64 BluetoothSocket::readData(char* data, qint64 maxSize)
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    qint64 copied = 0;
    while (copied < maxSize && !m_queue.isEmpty()) {
        QByteArray& first = m_queue.first();
        const qint64 n = qMin<qint64>(first.size(), maxSize - copied);
        std::memcpy(data + copied, first.constData(), size_t(n));
        first.remove(0, int(n));
        copied += n;
        if (first.isEmpty())
            m_queue.removeFirst();
    }
    return copied;
}

qint64 BluetoothSocket::writeData(const char* data, qint64 size)
{
    if (m_fd < 0)
        return -1;
    qint64 total = 0;
    while (total < size) {
        const ssize_t n = ::send(m_fd, data + total, size_t(size - total), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            total += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == ENOBUFS))
            break;  // what was sent so far
        const int code = errno;
        qDebug("BluetoothSocket::writeData send() error %d", code);
        setSocketError(code == ECONNRESET || code == EPIPE ? NetworkError : UnknownSocketError, QString());
        return -1;
    }
    if (total > 0)
        emit bytesWritten(total);
    return total;
}

void BluetoothSocket::close()
{
    const SocketState was = m_state;
    if (m_fd >= 0) {
        m_state = ClosingState;
        stopReader();
        ::shutdown(m_fd, SHUT_WR);
        ::close(m_fd);
        m_fd = -1;
    }
    m_state = UnconnectedState;
    QIODevice::close();
    if (was == ConnectedState)
        QMetaObject::invokeMethod(this, [this] { emit disconnected(); }, Qt::QueuedConnection);
}
