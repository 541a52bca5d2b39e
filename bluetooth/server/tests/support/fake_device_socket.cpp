/*
 * Plays the far end of a connection in memory: incoming bytes join m_buffer, readyRead announces
 * them, and readData takes them from the front. A write is either echoed or recorded in the stack
 * and, with a persona, passed to the simulator. Echoes and answers are announced by queued calls,
 * so a writer does not get readyRead from inside its own write.
 */
#include "fake_device_socket.h"

#include "fake_bluetooth_stack.h"

#include "logger_simulator.h"

#include <QMetaObject>

#include <cstring>

FakeDeviceSocket::FakeDeviceSocket(quint64 address, bool classic, const QString& persona, QObject* parent)
    : BTDeviceSocket(parent), m_address(address), m_classic(classic)
{
    if (persona == "echo") {
        m_echo = true;
    } else if (!persona.isEmpty()) {
        m_logger = std::make_unique<loggersim::LoggerSimulator>();
        m_logger->SetPersona(persona.toStdString());
    }
    // Unbuffered keeps QIODevice from reading ahead into a buffer of its own.
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    FakeBluetoothStack::instance().registerSocket(address, this);
}

FakeDeviceSocket::~FakeDeviceSocket()
{
    FakeBluetoothStack::instance().unregisterSocket(this);
}

void FakeDeviceSocket::close()
{
    m_state = Unconnected;
    QIODevice::close();
}

void FakeDeviceSocket::onDelivered(const QByteArray& bytes)
{
    // Drops bytes that come after a close or a lost link, including an answer queued before it.
    if (m_state != Connected)
        return;
    m_buffer += bytes;
    emit readyRead();
}

void FakeDeviceSocket::onLinkDropped()
{
    m_state = Unconnected;
    emit disconnected();
}

qint64 FakeDeviceSocket::readData(char* data, qint64 maxSize)
{
    const qint64 n = qMin<qint64>(maxSize, m_buffer.size());
    if (n <= 0)
        return 0;
    std::memcpy(data, m_buffer.constData(), size_t(n));
    // With 10 bytes waiting and maxSize 4, the first 4 are handed out and 6 stay for the next
    // read.
    m_buffer.remove(0, int(n));
    return n;
}

qint64 FakeDeviceSocket::writeData(const char* data, qint64 size)
{
    if (m_state != Connected)
        return -1;
    const QByteArray bytes(data, int(size));
    if (m_echo) {
        m_buffer += bytes;
        QMetaObject::invokeMethod(this, [this] { emit readyRead(); }, Qt::QueuedConnection);
        return size;
    }
    FakeBluetoothStack::instance().recordWrite(m_address, bytes);
    if (m_logger) {
        QByteArray answer;
        for (const std::string& piece : m_logger->Receive(bytes.toStdString()))
            answer += QByteArray(piece.data(), int(piece.size()));
        if (!answer.isEmpty())
            QMetaObject::invokeMethod(this, "onDelivered", Qt::QueuedConnection, Q_ARG(QByteArray, answer));
    }
    return size;
}
