#pragma once
// A logger's serial byte stream over Bluetooth Low Energy: the virtual
// serial port service of the logger's module (Laird's or BlueRadios'), as a
// sequential QIODevice. Outgoing bytes go to the TX characteristic in chunks
// of 50, each written with response; incoming bytes arrive as notifications
// of RX; RTS and CTS carry the flow state, whose bytes depend on the maker.

#include "vsp_link.h"

#include "bluetooth/wrapper/bt_device_socket.h"

#include <QUuid>

class QVSPSocket : public BTDeviceSocket
{
    Q_OBJECT
public:
    enum Manufacturer { Laird = 0, BlueRadios = 1 };
    Q_ENUM(Manufacturer)

    static constexpr int kMaxBufferSize = 8388608;
    static constexpr int kChunkSize = 50;

    // Without a link the socket makes its own over Qt Bluetooth; it owns
    // the link.
    explicit QVSPSocket(VspLink* link = nullptr, QObject* parent = nullptr);
    ~QVSPSocket() override;

    void connectToDevice(quint64 address);
    int socketState() const override { return m_state; }
    bool isClassic() const override { return false; }
    Manufacturer manufacturer() const { return m_manufacturer; }
    bool cts() const { return m_cts; }
    bool rts() const { return m_rtsOn; }
    int serviceError() const { return m_error; }

    qint64 bytesAvailable() const override { return m_readBuffer.size() + QIODevice::bytesAvailable(); }
    qint64 bytesToWrite() const override { return m_writeBuffer.size(); }
    bool canReadLine() const override { return QIODevice::canReadLine() || m_readBuffer.contains('\n'); }
    bool waitForBytesWritten(int) override { return true; }
    void close() override;

    static QByteArray flowOn(Manufacturer maker);
    static QByteArray flowOff(Manufacturer maker);

signals:
    void stateChanged(int state);
    void error(int error);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private slots:
    void onError(int code, const QString& text);
    void onConnected();
    void onDisconnected();
    void onDiscoveryFinished();
    void onServiceError(int code);
    void onDetailsDiscovered();
    void onDescriptorWritten(const QUuid& characteristic, const QByteArray& value);
    void onCharacteristicChanged(const QUuid& characteristic, const QByteArray& value);
    void onCharacteristicWritten(const QUuid& characteristic, const QByteArray& value);

private:
    void fail(int code, const QString& text);
    void setState(int state);
    void writeInternal();
    void reassertRts();

    VspLink* m_link;
    int m_state = Unconnected;
    int m_error = 0;
    Manufacturer m_manufacturer = Laird;
    QUuid m_rts;
    QUuid m_ctsUuid;
    QUuid m_tx;
    QUuid m_rx;
    QUuid m_mode;
    bool m_cts = false;
    bool m_rtsOn = false;
    QByteArray m_readBuffer;
    QByteArray m_writeBuffer;
};
