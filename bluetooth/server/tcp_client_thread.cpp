#include "tcp_client_thread.h"

#include "bt_service_dialog.h"
#include "server_command_handler.h"
#include "server_wire.h"
#include "tcp_peer_owner.h"

#include "bluetooth/wrapper/bluetooth_address.h"
#include "bluetooth/wrapper/bt_interface.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace {

const char* socketErrorText(int code)
{
    switch (code) {
    case 1:
        return "The remote host closed the connection. Note that the client socket (i.e., this socket) will be "
               "closed after the remote close notification has been sent.";
    case 4:
        return "The local system ran out of resources (e.g., too many sockets).";
    case 5:
        return "The socket operation timed out.";
    case 7:
        return "An error occurred with the network (e.g., the network cable was accidentally plugged out).";
    case 10:
        return "The requested socket operation is not supported by the local operating system (e.g., lack of IPv6 "
               "support).";
    case 11:
        return "Used by QAbstractSocketEngine only, The last operation attempted has not finished yet (still in "
               "progress in the background).";
    case 19:
        return "An operation was attempted while the socket was in a state that did not permit it.";
    case 22:
        return "A temporary error occurred (e.g., operation would block and socket is non-blocking).";
    case -1:
        return "An unidentified error occurred.";
    default:
        return "Unknown error";
    }
}

}  // namespace

quint64 threadId()
{
    return quint64(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

tcpClientThread::tcpClientThread(qintptr socketDescriptor, QObject* parent)
    : QThread(parent), m_socketDescriptor(socketDescriptor), m_ring(ServerWire::kReceiveBufferSize),
      m_recogniser(m_ring, [this] { return m_clock.elapsed(); })
{
    m_clock.start();
}

tcpClientThread::~tcpClientThread() = default;

void tcpClientThread::requestStop()
{
    qDebug("tcpClientThread::requestStop()");
    onRequestStop();
}

void tcpClientThread::onRequestStop()
{
    qDebug("tcpClientThread::onRequestStop()");
    m_stopRequested = true;
    emit doEventProcessing();
}

void tcpClientThread::run()
{
    QThread::currentThread()->setObjectName("tcpClientThread");
    qInfo("New tcpClientThread running with %lld thread ID %llu tcpClientThread at %p",
          static_cast<long long>(m_socketDescriptor), threadId(), static_cast<void*>(this));
    if (m_pDialog == nullptr) {
        qDebug("tcpClientThread:run - no valid sevice dialog available!");
        cleanUp();
        return;
    }
    m_pSocket = new QTcpSocket;
    if (!m_pSocket->setSocketDescriptor(m_socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        emit error(m_pSocket->error());
        cleanUp();
        return;
    }
    if (!m_pSocket->isOpen()) {
        qDebug("tcpClientThread::run: socket is not open after setSocketDescriptor()");
        m_pSocket->open(QIODevice::ReadWrite);
        if (!m_pSocket->isOpen()) {
            qDebug("tcpClientThread::run: socket is not open after open()");
            cleanUp();
            return;
        }
    }
    m_clientId = m_pSocket->peerPort();
    m_peerAddress = m_pSocket->peerAddress();
    // Only the server's own user may use it.
    if (!TcpPeerOwner::isOwnUser(m_pSocket->peerPort(), m_pSocket->localPort())) {
        qWarning("tcpClientThread::run: connection from port %u belongs to another user; closed",
                 unsigned(m_clientId));
        m_pSocket->abort();
        cleanUp();
        return;
    }
    m_connected = true;
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    connect(m_pSocket, &QTcpSocket::disconnected, this, &tcpClientThread::onSocketDisconnected);
    connect(m_pSocket, &QAbstractSocket::errorOccurred, this,
            &tcpClientThread::onSocketError);
    connect(m_pSocket, &QTcpSocket::readyRead, this, &tcpClientThread::onSocketDataReceived, Qt::DirectConnection);
    connect(m_pSocket, &QTcpSocket::bytesWritten, this, &tcpClientThread::onSocketDataSent);
    qDebug("New connection running from %s from port %u thread ID %llu tcpClientThread at %p",
           qPrintable(m_pSocket->peerAddress().toString()), unsigned(m_clientId), threadId(), static_cast<void*>(this));
    m_ring.setActive(true);
    m_pUdpSocket = new QUdpSocket;
    m_state = Idle;
    m_pStageTimer = new QTimer;
    m_pStageTimer->setSingleShot(true);
    connect(m_pStageTimer, &QTimer::timeout, this, &tcpClientThread::processEvents);

    m_pBTInterface = m_pDialog->createBTInterface(nullptr);
    if (m_pBTInterface == nullptr) {
        qDebug("tcpClientThread::run: no BTInterface plugin loaded!");
        cleanUp();
        return;
    }
    qDebug("tcpClientThread::run: BTInterface created (%s)", qPrintable(m_pBTInterface->pluginName()));
    m_pBTInterface->isLocalRadioValid();
    emit deviceListUpdated();

    m_pHandler = new ServerCommandHandler(m_pBTInterface);
    connect(m_pDialog, &BTServiceDialog::deviceListUpdated, this, &tcpClientThread::onDeviceListUpdated);
    for (auto signal : {&tcpClientThread::socketDataReceived, &tcpClientThread::SocketDisconnected,
                        &tcpClientThread::socketDataSent, &tcpClientThread::requestCompleted,
                        &tcpClientThread::doEventProcessing})
        connect(this, signal, this, &tcpClientThread::processEvents, Qt::QueuedConnection);
    QObject* plugin = m_pBTInterface->getObject();
    connect(plugin, SIGNAL(deviceDataReceived(int, quint64)), this, SLOT(onDeviceDataReceived(int, quint64)));
    connect(plugin, SIGNAL(deviceDisconnected(int, quint64)), this, SLOT(onDeviceDisconnected(int, quint64)));
    connect(m_pHandler, &ServerCommandHandler::MgrRequestBTScan, this, &tcpClientThread::onMgrRequestBTScan);
    connect(m_pHandler, &ServerCommandHandler::MgrRequestShutdown, this, &tcpClientThread::onMgrRequestShutdown);

    // Bytes that came before the connections were made.
    if (m_pSocket->bytesAvailable() > 0)
        onSocketDataReceived();
    exec();
    cleanUp();
}

void tcpClientThread::cleanUp()
{
    qDebug("tcpClientThread::cleanUp (%llu/%p)", threadId(), static_cast<void*>(QThread::currentThread()));
    delete m_pStageTimer;
    m_pStageTimer = nullptr;
    if (m_pUdpSocket != nullptr) {
        sendNotice(ServerWire::endNotice());
        qDebug("tcpClientThread::cleanUp() - Disconnect signal passed on via UDP");
        delete m_pUdpSocket;
        m_pUdpSocket = nullptr;
    }
    if (m_pSocket != nullptr) {
        m_pSocket->disconnect(this);
        m_pSocket->disconnectFromHost();
        if (m_pSocket->state() != QAbstractSocket::UnconnectedState)
            m_pSocket->waitForDisconnected(30000);
        delete m_pSocket;
        m_pSocket = nullptr;
        emit connectionClosed(this);
    }
    if (m_pBTInterface != nullptr) {
        // The client's device connections end with it.
        m_pBTInterface->closeAllSockets(m_clientId);
        delete m_pBTInterface;
        m_pBTInterface = nullptr;
    }
    delete m_pHandler;
    m_pHandler = nullptr;
}

void tcpClientThread::processEvents()
{
    if ((m_stopRequested || !m_connected) && m_state != Sending && m_state != Quitting)
        m_state = Quitting;
    switch (m_state) {
    case Idle:
        if (!m_ring.isEmpty()) {
            m_state = Looking;
            emit doEventProcessing();
        }
        break;
    case Looking:
        lookForRequest();
        break;
    case RequestReady:
        m_requestTimer.start();
        m_recogniser.markActivity();
        processRequest();
        emit doEventProcessing();
        break;
    case Handling:
        // A plug-in operation waits in an event loop of its own: the
        // handler's return moves on to sending, so nothing spins meanwhile.
        qDebug("tcpClientThread::processEvents() - request still being handled");
        break;
    case Sending:
        sendResponseToClient();
        break;
    case Quitting:
        qDebug("tcpClientThread::processEvents() quitting");
        exit(0);
        break;
    default:
        break;
    }
}

void tcpClientThread::lookForRequest()
{
    RequestRecogniser::Result result;
    do
        result = m_recogniser.step();
    while (result == RequestRecogniser::Progress);
    switch (result) {
    case RequestRecogniser::RequestReady:
        m_pStageTimer->stop();
        m_request = m_recogniser.takeRequest();
        m_state = RequestReady;
        emit doEventProcessing();
        break;
    case RequestRecogniser::Dropped:
        m_pStageTimer->stop();
        m_state = Idle;
        emit doEventProcessing();
        break;
    default:
        // Waits for bytes or for the stage's time-out, without spinning.
        if (m_ring.isEmpty() && m_recogniser.stage() == RequestRecogniser::Marker) {
            m_pStageTimer->stop();
            m_state = Idle;
        } else {
            m_pStageTimer->start(int(m_recogniser.waitMs()));
        }
        break;
    }
}

void tcpClientThread::processRequest()
{
    if (m_request.isEmpty()) {
        qDebug("tcpClientThread::processRequest() - data event from connection [%lld] but no data",
               static_cast<long long>(m_socketDescriptor));
        m_state = Idle;
        return;
    }
    qDebug("tcpClientThread::processRequest() - from %lld read %d bytes - %.32s",
           static_cast<long long>(m_socketDescriptor), int(m_request.size()), m_request.toHex().constData());
    m_state = Handling;
    m_responsePending = true;
    m_requestTimer.start();
    int status = 0;
    const bool handled = m_pHandler->CommandHandler(m_clientId, m_request, &m_response, &status);
    qDebug("CommandHandler() returned %c after %lld mS, error = %d", handled ? 'T' : 'F',
           static_cast<long long>(m_requestTimer.elapsed()), status);
    m_state = Sending;
}

void tcpClientThread::sendResponseToClient()
{
    m_requestTimer.start();
    m_recogniser.markActivity();
    if (m_connected) {
        qDebug("tcpClientThread::sendResponseToClient() - Final TX frame length %d bytes", int(m_response.size()));
        m_pendingBytes = m_response.size();
        if (m_pSocket->write(m_response) != m_response.size()) {
            qDebug("tcpClientThread::sendResponseToClient() -> Error %s", qPrintable(m_pSocket->errorString()));
            m_pendingBytes = 0;
            m_response.clear();
            m_responsePending = false;
        }
        m_pSocket->flush();
    }
    if (m_connected) {
        m_state = Idle;
    } else {
        m_state = Quitting;
        emit doEventProcessing();
    }
}

void tcpClientThread::onSocketDataReceived()
{
    const QByteArray bytes = m_pSocket->readAll();
    qDebug("tcpClientThread: read %d bytes", int(bytes.size()));
    m_ring.write(bytes);
    m_recogniser.restartTimer();
    emit socketDataReceived();
}

void tcpClientThread::onSocketDataSent(qint64 bytes)
{
    m_response.remove(0, int(qMin<qint64>(bytes, m_response.size())));
    if (!m_response.isEmpty()) {
        m_pendingBytes = m_response.size();
        qDebug("tcpClientThread: socket data sent %lld @ %lld", static_cast<long long>(bytes),
               static_cast<long long>(m_requestTimer.elapsed()));
        return;
    }
    m_pendingBytes = 0;
    emit socketDataSent();
    m_responsePending = false;
    if (m_disconnectNoticeDue) {
        m_disconnectNoticeDue = false;
        sendNotice(ServerWire::shortNotice("DiSc"));
        qDebug("tcpClientThread::onSocketDataSent() - Disconnect signal passed on via UDP");
    }
    if (m_dataNoticeDue) {
        m_dataNoticeDue = false;
        sendNotice(ServerWire::shortNotice("DaTa"));
        qDebug("tcpClientThread::onSocketDataSent() - Data ready signal passed on via UDP");
    }
}

void tcpClientThread::sendNotice(const QByteArray& datagram)
{
    if (m_pUdpSocket == nullptr)
        return;
    m_pUdpSocket->writeDatagram(datagram, m_peerAddress, ServerWire::noticePort(m_clientId));
    m_pUdpSocket->flush();
}

void tcpClientThread::onDeviceDataReceived(int iHandle, quint64 u64DevAddress)
{
    if (m_pUdpSocket == nullptr) {
        qDebug("tcpClientThread::onDeviceDataReceived - No udp socket for Client");
        return;
    }
    if (m_responsePending) {
        qDebug("tcpClientThread::onDeviceDataReceived - Queued data signal to Client");
        m_dataNoticeDue = true;
        return;
    }
    qDebug("tcpClientThread::onDeviceDataReceived - Send data signal to Client");
    sendNotice(ServerWire::dataNotice(iHandle, u64DevAddress));
    qDebug("tcpClientThread::onDeviceDataReceived() - Data ready signal passed on via UDP");
}

void tcpClientThread::onDeviceDisconnected(int iHandle, quint64 u64DevAddress)
{
    if (m_pUdpSocket == nullptr) {
        qDebug("tcpClientThread::onDeviceDisconnected - No udp socket for Client");
        return;
    }
    if (m_responsePending) {
        qDebug("tcpClientThread::onDeviceDisconnected - Queued disconnect signal to Client");
        m_disconnectNoticeDue = true;
        return;
    }
    const QString name = m_pBTInterface->deviceName(iHandle);
    const QString address = BluetoothAddress(u64DevAddress).toString();
    sendNotice(ServerWire::disconnectNotice(iHandle, name, address));
    qDebug("tcpClientThread::onDeviceDisconnected() - Disconnect signal passed on via UDP (%d, %s, %s)", iHandle,
           qPrintable(name.left(15)), qPrintable(address));
}

void tcpClientThread::onSocketDisconnected()
{
    qDebug("tcpClientThread: socket disconnected (state = %d)", m_state);
    m_connected = false;
    if (!m_stopRequested && (m_state == Idle || m_state == Sending))
        m_state = Quitting;
    emit SocketDisconnected();
}

void tcpClientThread::onSocketError(QAbstractSocket::SocketError errorCode)
{
    if (errorCode != QAbstractSocket::SocketTimeoutError)
        qDebug("tcpClientThread: socket error (%s)", socketErrorText(int(errorCode)));
    emit error(m_pSocket->error());
}

void tcpClientThread::onDeviceListUpdated()
{
    emit deviceListUpdated();
}

void tcpClientThread::onMgrRequestBTScan()
{
    m_pDialog->requestScan();
}

void tcpClientThread::onMgrRequestShutdown()
{
    m_pDialog->MgrRequestShutdown();
}
