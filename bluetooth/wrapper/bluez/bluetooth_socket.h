#pragma once
// A classic Bluetooth connection: an RFCOMM socket of the kernel
// (AF_BLUETOOTH, BTPROTO_RFCOMM) as a QIODevice. The connect is
// non-blocking and watched with poll() and SO_ERROR; a reader thread waits
// on the socket and an eventfd, queues what arrives as chunks and reports a
// closed peer. Every connect ends in connected() or disconnected(); the
// reason of a failure is in errorString().

#include "bluetooth/wrapper/bluetooth_address.h"
#include "bluetooth/wrapper/bt_device_socket.h"

#include <QByteArray>
#include <QList>
#include <mutex>

#include <atomic>
#include <functional>
#include <thread>

class BluetoothSocket : public BTDeviceSocket
{
    Q_OBJECT
public:
    enum SocketState {
        UnconnectedState = 0,
        ServiceLookupState = 1,
        ConnectingState = 2,
        ConnectedState = 3,
        BoundState = 4,
        ListeningState = 5,
        ClosingState = 6,
    };
    Q_ENUM(SocketState)
    enum SocketError {
        NoSocketError = -2,
        UnknownSocketError = -1,
        RemoteHostClosedError = 1,
        HostNotFoundError = 2,
        NetworkError = 7,
        UnsupportedProtocolError = 8,
        ServiceNotFoundError = 9,
        OperationError = 19,
    };
    Q_ENUM(SocketError)

    // The RFCOMM channel for a device (0 when none is found); the default
    // asks the device's SDP server, serial port service 0x1101 first.
    using ChannelFinder = std::function<int(const BluetoothAddress&)>;
    // Makes the non-blocking socket in *fd and starts its connect to the
    // address and channel: 0, or the errno of the failure (EINPROGRESS while
    // pending). The default is an RFCOMM socket asking for authentication
    // and encryption.
    using Connector = std::function<int(int* fd, const BluetoothAddress&, int channel)>;

    explicit BluetoothSocket(QObject* parent = nullptr);
    // Adopts a connected descriptor (tests: one end of a socketpair).
    explicit BluetoothSocket(int connectedFd, QObject* parent = nullptr);
    ~BluetoothSocket() override;

    void setChannelFinder(ChannelFinder finder) { m_channelFinder = std::move(finder); }
    void setConnector(Connector connector) { m_connector = std::move(connector); }
    // How long a pending connect may take (5000 ms).
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    // Connects to the device's serial-port channel; returns when the outcome
    // is known (connected() or disconnected() follows, queued).
    void connectToService(const BluetoothAddress& address, QIODevice::OpenMode mode = QIODevice::ReadWrite);

    SocketState state() const { return m_state; }
    SocketError socketError() const { return m_error; }
    int socketState() const override { return m_state; }
    bool isClassic() const override { return true; }
    qint64 bytesAvailable() const override;
    bool canReadLine() const override { return false; }
    bool waitForBytesWritten(int) override { return true; }
    void close() override;

signals:
    void stateChanged(BluetoothSocket::SocketState state);
    void error(BluetoothSocket::SocketError error);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void setSocketState(SocketState state);
    void setSocketError(SocketError error, const QString& text);
    // Waits for the pending connect: 0 or the errno.
    int waitForConnect();
    void startReader();
    void stopReader();
    void readerLoop();

    int m_fd = -1;
    int m_wakeFd = -1;
    SocketState m_state = UnconnectedState;
    SocketError m_error = NoSocketError;
    int m_connectTimeoutMs = 5000;
    // Connect attempts for a busy or unreachable device, and the pause
    // before trying a busy one again.
    static constexpr int kConnectAttempts = 3;
    static constexpr int kBusyPauseMs = 1000;
    ChannelFinder m_channelFinder;
    Connector m_connector;
    mutable std::mutex m_queueLock;
    QList<QByteArray> m_queue;
    std::thread m_reader;
    std::atomic<bool> m_readerRunning{false};
};

Q_DECLARE_METATYPE(BluetoothSocket::SocketState)
Q_DECLARE_METATYPE(BluetoothSocket::SocketError)
