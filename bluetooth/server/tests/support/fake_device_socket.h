#pragma once
// A device connection of the fake stack: bytes from the device wait in a
// buffer; bytes written go to the device's simulated logger, whose answers
// arrive as data a moment later, or are recorded for the test.

#include "bluetooth/wrapper/bt_device_socket.h"

#include <memory>

namespace loggersim {
class LoggerSimulator;
}

class FakeDeviceSocket : public BTDeviceSocket
{
    Q_OBJECT
public:
    FakeDeviceSocket(quint64 address, bool classic, const QString& persona, QObject* parent = nullptr);
    ~FakeDeviceSocket() override;

    int socketState() const override { return m_state; }
    bool isClassic() const override { return m_classic; }
    qint64 bytesAvailable() const override { return m_buffer.size() + QIODevice::bytesAvailable(); }
    bool waitForBytesWritten(int) override { return true; }
    void close() override;

public slots:
    void onDelivered(const QByteArray& bytes);
    void onLinkDropped();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    quint64 m_address;
    bool m_classic;
    int m_state = Connected;
    // Sends back what it is sent (the benchmark's device).
    bool m_echo = false;
    QByteArray m_buffer;
    std::unique_ptr<loggersim::LoggerSimulator> m_logger;
};
