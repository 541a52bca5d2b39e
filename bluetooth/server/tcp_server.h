#pragma once
// The Bluetooth server's listener: every accepted connection gets a
// tcpClientThread of its own, which the server forgets and deletes when it
// has finished.

#include <QList>
#include <QTcpServer>

class tcpClientThread;

class tcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit tcpServer(QObject* parent = nullptr);
    ~tcpServer() override;

    // Stops and deletes every connection, last first.
    void abortAll();
    int acceptedCount() const { return m_accepted; }
    int runningCount() const { return m_threads.size(); }

public slots:
    void threadClosed(QThread* thread);
    void threadFinished();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void cleanupThread(QThread* thread);

    QList<tcpClientThread*> m_threads;
    int m_accepted = 0;
};
