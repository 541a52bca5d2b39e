#include "tcp_server.h"

#include "bt_service_dialog.h"
#include "tcp_client_thread.h"

#include <QCoreApplication>
#include <QDebug>

tcpServer::tcpServer(QObject* parent) : QTcpServer(parent) {}

tcpServer::~tcpServer()
{
    qDebug("tcpServer::~tcpServer (%llu/%p)", threadId(), static_cast<void*>(QThread::currentThread()));
    abortAll();
}

void tcpServer::incomingConnection(qintptr socketDescriptor)
{
    qInfo("tcpServer::incomingConnection on %lld (%llu/%p)", static_cast<long long>(socketDescriptor), threadId(),
          static_cast<void*>(QThread::currentThread()));
    auto* thread = new tcpClientThread(socketDescriptor);
    thread->setDialog(qobject_cast<BTServiceDialog*>(parent()));
    ++m_accepted;
    m_threads.append(thread);
    thread->moveToThread(thread);
    connect(thread, &QThread::finished, this, &tcpServer::threadFinished);
    connect(thread, &tcpClientThread::connectionClosed, this, &tcpServer::threadClosed);
    qDebug("tcpServer::incomingConnection starting tcpClientThread %p", static_cast<void*>(thread));
    thread->start(QThread::InheritPriority);
}

void tcpServer::threadClosed(QThread* thread)
{
    qDebug("tcpServer::threadClosed: Connection %p closed", static_cast<void*>(thread));
}

void tcpServer::threadFinished()
{
    auto* thread = qobject_cast<tcpClientThread*>(sender());
    if (thread == nullptr)
        return;
    qDebug("tcpServer::threadFinished: Thread %p finished", static_cast<void*>(thread));
    if (m_threads.removeOne(thread))
        cleanupThread(thread);
}

void tcpServer::cleanupThread(QThread* thread)
{
    qDebug("tcpServer::cleanupThread (%llu/%p)", threadId(), static_cast<void*>(QThread::currentThread()));
    auto* client = qobject_cast<tcpClientThread*>(thread);
    if (client == nullptr)
        return;
    if (client->isRunning()) {
        qDebug("tcpServer stopping thread = %p", static_cast<void*>(client));
        client->requestStop();
        while (!client->wait(10))
            QCoreApplication::processEvents();
    }
    qDebug("tcpServer deleting thread = %p", static_cast<void*>(client));
    disconnect(client, nullptr, this, nullptr);
    delete client;
}

void tcpServer::abortAll()
{
    qDebug("tcpServer::abortAll (%llu/%p)", threadId(), static_cast<void*>(QThread::currentThread()));
    qDebug("tcpServer abortAll this = %p", static_cast<void*>(this));
    qDebug("tcpServer abortAll (%d)", int(m_threads.size()));
    while (!m_threads.isEmpty())
        cleanupThread(m_threads.takeLast());
}
