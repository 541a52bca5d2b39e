#pragma once
// One client connection of the Bluetooth server, on a thread of its own: its
// TCP socket, a UDP socket for notices, the receive buffer and the request
// recogniser, its own plug-in object and command handler. Requests are
// answered one at a time; data and disconnect events of the plug-in object
// become UDP notices to the client's port plus one, held back as short
// notices while a response is on its way.

#include "q_ring_buffer.h"
#include "request_recogniser.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QThread>

#include <atomic>
#include <memory>

class BTInterface;
class BTServiceDialog;
class QTcpSocket;
class QTimer;
class QUdpSocket;
class ServerCommandHandler;

// The calling thread's id as a number, for the log lines.
quint64 threadId();

class tcpClientThread : public QThread
{
    Q_OBJECT
public:
    enum State { Idle = 0, Looking = 1, RequestReady = 2, Handling = 3, Sending = 5, Quitting = 6 };

    explicit tcpClientThread(qintptr socketDescriptor, QObject* parent = nullptr);
    ~tcpClientThread() override;

    void setDialog(BTServiceDialog* dialog) { m_pDialog = dialog; }
    void requestStop();
    int clientId() const { return m_clientId; }

signals:
    void deviceListUpdated();
    void error(QAbstractSocket::SocketError socketError);
    void socketDataReceived();
    void socketDataSent();
    void SocketDisconnected();
    void connectionClosed(QThread* thread);
    void requestCompleted();
    void doEventProcessing();

public slots:
    void onSocketDisconnected();
    void onDeviceListUpdated();
    void onSocketError(QAbstractSocket::SocketError errorCode);
    void onSocketDataReceived();
    void onSocketDataSent(qint64 bytes);
    void onDeviceDataReceived(int iHandle, quint64 u64DevAddress);
    void onDeviceDisconnected(int iHandle, quint64 u64DevAddress);
    void onMgrRequestBTScan();
    void onMgrRequestShutdown();
    void processEvents();
    void onRequestStop();

protected:
    void run() override;

private:
    void lookForRequest();
    void processRequest();
    void sendResponseToClient();
    void sendNotice(const QByteArray& datagram);
    void cleanUp();

    int m_state = Idle;
    BTServiceDialog* m_pDialog = nullptr;
    qintptr m_socketDescriptor;
    QTcpSocket* m_pSocket = nullptr;
    QRingBuffer m_ring;
    QElapsedTimer m_clock;
    RequestRecogniser m_recogniser;
    // Wakes the recogniser when a stage's time runs out.
    QTimer* m_pStageTimer = nullptr;
    QUdpSocket* m_pUdpSocket = nullptr;
    BTInterface* m_pBTInterface = nullptr;
    ServerCommandHandler* m_pHandler = nullptr;
    quint16 m_clientId = 0;
    // Where the notices go (kept: a disconnected socket forgets its peer).
    QHostAddress m_peerAddress;
    bool m_connected = false;
    bool m_responsePending = false;
    bool m_dataNoticeDue = false;
    bool m_disconnectNoticeDue = false;
    std::atomic<bool> m_stopRequested{false};
    QByteArray m_request;
    QByteArray m_response;
    qint64 m_pendingBytes = 0;
    QElapsedTimer m_requestTimer;
};
