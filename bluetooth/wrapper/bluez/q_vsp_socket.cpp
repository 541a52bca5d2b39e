/*
 * Presents a Bluetooth low-energy serial service as a QIODevice, for two makers whose services
 * differ in UUIDs and flow-control bytes. Connecting is a chain in which each link signal starts
 * the next step: services, characteristics, a mode write for one maker, notifications for RX and
 * then CTS, and last the RTS write. The device opens only when that RTS write is confirmed. After
 * that, notifications fill the read buffer and readData empties it, while writeData fills the
 * write buffer and it drains chunk by chunk. RTS is switched off and on with the level of the read
 * buffer.
 */
#include "q_vsp_socket.h"

#include "qt_vsp_link.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

const QUuid kLairdService("{569a1101-b87f-490c-92cb-11ba5ea5167c}");
const QUuid kBlueRadiosService("{da2b84f1-6279-48de-bdc0-afbea0226079}");
// RTS, CTS, TX, RX of each maker.
const QUuid kLaird[4] = {QUuid("{569a2003-b87f-490c-92cb-11ba5ea5167c}"), QUuid("{569a2002-b87f-490c-92cb-11ba5ea5167c}"),
                         QUuid("{569a2001-b87f-490c-92cb-11ba5ea5167c}"), QUuid("{569a2000-b87f-490c-92cb-11ba5ea5167c}")};
const QUuid kBlueRadios[4] = {QUuid("{0A1934F5-24B8-4F13-9842-37BB167C6AFF}"),
                              QUuid("{FDD6B4D3-046D-4330-BDEC-1FD0C90CB43B}"),
                              QUuid("{BF03260C-7205-4C25-AF43-93B1C299D159}"),
                              QUuid("{18CDA784-4BD3-4370-85BB-BFED91EC86AF}")};
const QUuid kBlueRadiosMode("{A87988B9-694C-479C-900E-95DFA6C00A24}");
// The length is needed because the second byte is zero; without it the array would end after one
// byte. It is the standard value that enables notifications, low byte first, and
// onDescriptorWritten compares against both bytes.
const QByteArray kNotificationsOn("\x01\x00", 2);
// RTS is switched back on only when at most this many bytes wait in the read buffer.
constexpr int kReassertLevel = 500;

QString shortName(const QUuid& uuid)
{
    // Takes the second half of the UUID's first group, past the opening brace: {569a2003-...
    // becomes 2003. That is enough to tell the characteristics apart in the log.
    return uuid.toString().mid(5, 4);
}

}  // namespace

QByteArray QVSPSocket::flowOn(Manufacturer maker)
{
    // The makers use opposite bytes, 0x01 for go with one and 0x00 with the other, so flow values
    // must be written and compared through flowOn and flowOff, never as plain constants.
    return QByteArray(1, maker == Laird ? '\x01' : '\x00');
}

QByteArray QVSPSocket::flowOff(Manufacturer maker)
{
    return QByteArray(1, maker == Laird ? '\x00' : '\x01');
}

QVSPSocket::QVSPSocket(VspLink* link, QObject* parent) : BTDeviceSocket(parent), m_link(link)
{
    if (m_link == nullptr)
        m_link = new QtVspLink;
    // The socket takes ownership, also of a link passed in by the caller, which must not delete it
    // afterwards.
    m_link->setParent(this);
    connect(m_link, &VspLink::error, this, &QVSPSocket::onError);
    connect(m_link, &VspLink::connected, this, &QVSPSocket::onConnected);
    connect(m_link, &VspLink::disconnected, this, &QVSPSocket::onDisconnected);
    connect(m_link, &VspLink::discoveryFinished, this, &QVSPSocket::onDiscoveryFinished);
    connect(m_link, &VspLink::serviceError, this, &QVSPSocket::onServiceError);
    connect(m_link, &VspLink::detailsDiscovered, this, &QVSPSocket::onDetailsDiscovered);
    connect(m_link, &VspLink::descriptorWritten, this, &QVSPSocket::onDescriptorWritten);
    connect(m_link, &VspLink::characteristicChanged, this, &QVSPSocket::onCharacteristicChanged);
    connect(m_link, &VspLink::characteristicWritten, this, &QVSPSocket::onCharacteristicWritten);
}

QVSPSocket::~QVSPSocket()
{
    // Runs while the link still exists: as a child object it is deleted later, by the QObject
    // destructor.
    close();
}

void QVSPSocket::setState(int state)
{
    m_state = state;
    emit stateChanged(state);
}

void QVSPSocket::fail(int code, const QString& text)
{
    // Text and code are stored before the signal, so a slot can read them. Reporting an error
    // neither closes the device nor changes the state.
    setErrorString(text);
    m_error = code;
    qWarning("QVSPSocket: %s", qPrintable(text));
    emit error(code);
}

void QVSPSocket::connectToDevice(quint64 address)
{
    if (isOpen())
        return;
    qDebug("QVSPSocket::connectToDevice - address %012llx", static_cast<unsigned long long>(address));
    m_link->connectToDevice(address);
    setState(Connecting);
}

void QVSPSocket::onError(int code, const QString& text)
{
    qDebug("QVSPSocket::onError %d", code);
    // Link errors all go out as code 1; the link's own number appears only in the log.
    fail(1, text);
}

void QVSPSocket::onConnected()
{
    qDebug("QVSPSocket::onConnected");
    m_link->discoverServices();
}

void QVSPSocket::onDiscoveryFinished()
{
    qDebug("QVSPSocket::onDiscoveryFinished");
    // The first service of either maker decides, and the return leaves the others unused. The
    // UUIDs set here steer all later steps, so they must be in place before the service is
    // selected.
    for (const QUuid& service : m_link->services()) {
        const bool laird = service == kLairdService;
        if (!laird && service != kBlueRadiosService)
            continue;
        m_manufacturer = laird ? Laird : BlueRadios;
        // The indexes below rely on the tables' order of RTS, CTS, TX, RX.
        const QUuid* uuids = laird ? kLaird : kBlueRadios;
        m_rts = uuids[0];
        m_ctsUuid = uuids[1];
        m_tx = uuids[2];
        m_rx = uuids[3];
        m_mode = laird ? QUuid() : kBlueRadiosMode;
        qDebug("VSP service mode: %s", laird ? "Laird" : "BlueRadios");
        m_link->selectService(service);
        return;
    }
    fail(1, tr("No VSP service found"));
}

void QVSPSocket::onDetailsDiscovered()
{
    // Everything the later steps write to or listen on is checked before the first write, so an
    // incomplete service fails here and not halfway through the chain.
    for (const QUuid& uuid : {m_rts, m_ctsUuid, m_tx, m_rx})
        if (!m_link->hasCharacteristic(uuid)) {
            fail(1, tr("Cannot retrieve the VSP service characteristics"));
            return;
        }
    if (m_manufacturer == BlueRadios && !m_link->hasCharacteristic(m_mode)) {
        fail(1, tr("Cannot retrieve the VSP service characteristics"));
        return;
    }
    if (!m_link->hasNotificationDescriptor(m_rx) || !m_link->hasNotificationDescriptor(m_ctsUuid)) {
        fail(1, tr("Cannot detect VSP service notifications"));
        return;
    }
    // One maker needs its mode set first, and the confirmation of that write then enables the RX
    // notifications. The other starts with the notifications at once.
    if (m_manufacturer == BlueRadios)
        m_link->writeCharacteristic(m_mode, QByteArray(1, '\x01'));
    else
        m_link->writeNotification(m_rx, kNotificationsOn);
}

void QVSPSocket::onDescriptorWritten(const QUuid& characteristic, const QByteArray& value)
{
    if (value != kNotificationsOn)
        return;
    // One write at a time: CTS follows once RX is confirmed, and RTS once CTS is confirmed. RTS
    // comes last so that the device is told to send only when its data can be received.
    if (characteristic == m_rx)
        m_link->writeNotification(m_ctsUuid, kNotificationsOn);
    else if (characteristic == m_ctsUuid)
        m_link->writeCharacteristic(m_rts, flowOn(m_manufacturer));
}

void QVSPSocket::onCharacteristicWritten(const QUuid& characteristic, const QByteArray& value)
{
    qDebug("VSP char written: (%s) = %d of %s", qPrintable(shortName(characteristic)), int(value.size()),
           value.toHex().constData());
    // A confirmed data write is the cue for the next chunk, which keeps the write buffer draining
    // without a timer.
    if (characteristic == m_tx) {
        writeInternal();
    } else if (characteristic == m_mode && m_manufacturer == BlueRadios) {
        m_link->writeNotification(m_rx, kNotificationsOn);
    } else if (characteristic == m_rts) {
        m_rtsOn = value == flowOn(m_manufacturer);
        qDebug("VSP char written: rts->%d", int(m_rtsOn));
        // RTS is also switched on again later, after the read buffer has drained; the check on
        // isOpen keeps those confirmations from opening the device and announcing the connection a
        // second time.
        if (m_rtsOn && !isOpen()) {
            // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so
            // m_readBuffer shows the true backlog for flow control.
            QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
            m_cts = true;
            qDebug("VSP char written: cts->%d", int(m_cts));
            setState(Connected);
            emit connected();
            // RX notifications are enabled before the device opens, so data may already be
            // waiting. Its readyRead was held back until now.
            if (!m_readBuffer.isEmpty())
                emit readyRead();
        }
    }
}

void QVSPSocket::onCharacteristicChanged(const QUuid& characteristic, const QByteArray& value)
{
    qDebug("VSP char changed: (%s) = %d of %s", qPrintable(shortName(characteristic)), int(value.size()),
           value.toHex().constData());
    if (characteristic == m_rx) {
        // The buffer holds at most kMaxBufferSize - 1 bytes. A packet that doesn't fit is dropped
        // whole, never cut, and what was buffered before stays readable.
        if (qint64(m_readBuffer.size()) + value.size() + 1 > kMaxBufferSize) {
            qDebug("VSP char changed: Internal read buffer overflow (max. size %d), data packet dropped, RTS clear",
                   kMaxBufferSize);
            m_link->writeCharacteristic(m_rts, flowOff(m_manufacturer));
            fail(5, tr("Internal read buffer overflow (max. size %1), data packet dropped").arg(kMaxBufferSize));
            return;
        }
        m_readBuffer += value;
        qDebug("QVSPSocket::onCharacteristicChanged(): Internal read buffer at %d (max. size %d)",
               int(m_readBuffer.size()), kMaxBufferSize);
        // Asks the device to pause from kMaxBufferSize - 151 bytes on, which leaves room for 150
        // bytes still on their way. m_rtsOn changes only when the write is confirmed, so the
        // request may be repeated for packets arriving meanwhile.
        if (m_readBuffer.size() + 51 >= kMaxBufferSize - 100) {
            qDebug("VSP char changed: Internal read buffer full (max. size %d), RTS clear", kMaxBufferSize);
            m_link->writeCharacteristic(m_rts, flowOff(m_manufacturer));
        }
        if (isOpen())
            emit readyRead();
        if (!m_cts) {
            m_cts = true;
            qDebug("Data received: cts->%d", int(m_cts));
            writeInternal();
        }
    } else if (characteristic == m_ctsUuid) {
        m_cts = value == flowOn(m_manufacturer);
        qDebug("VSP char changed: cts->%d", int(m_cts));
        writeInternal();
    } else if (characteristic == m_rts) {
        m_rtsOn = value == flowOn(m_manufacturer);
        qDebug("VSP char changed: rts->%d", int(m_rtsOn));
        reassertRts();
        m_cts = true;
        qDebug("VSP char written: cts->%d", int(m_cts));
    }
}

void QVSPSocket::onServiceError(int code)
{
    static const char* const texts[] = {nullptr,
                                        "Operation error",
                                        "Characteristic write error",
                                        "Descriptor write error",
                                        "Unknown error",
                                        "Characteristic read error",
                                        "Descriptor read error"};
    // Entry 0 is null and must not reach tr. A code outside 1 to 6 keeps the earlier error text
    // but is still stored and sent on unchanged.
    if (code >= 1 && code <= 6)
        setErrorString(tr(texts[code]));
    m_error = code;
    qWarning("VSP service error: %s = %d", qPrintable(errorString()), code);
    emit error(code);
}

void QVSPSocket::onDisconnected()
{
    close();
}

void QVSPSocket::reassertRts()
{
    // Acts only after RTS has been confirmed off. With 600 bytes waiting, a read of 50 leaves 550
    // and changes nothing; a read of 200 leaves 400 and lets the device send again.
    if (!m_rtsOn && m_readBuffer.size() <= kReassertLevel)
        m_link->writeCharacteristic(m_rts, flowOn(m_manufacturer));
}

void QVSPSocket::writeInternal()
{
    if (m_cts)
        qDebug("QVSPSocket::writeInternal - blocked");
    // Sends one chunk per call; the confirmation of the TX write brings the next. If kChunkSize
    // were 20, 45 bytes would go out as 20, 20 and 5.
    const QByteArray chunk = m_writeBuffer.left(kChunkSize);
    if (chunk.isEmpty())
        return;
    qDebug("QVSPSocket::writeInternal - writing %d bytes", int(chunk.size()));
    m_link->writeCharacteristic(m_tx, chunk);
    emit bytesWritten(chunk.size());
    m_writeBuffer.remove(0, chunk.size());
}

qint64 QVSPSocket::readData(char* data, qint64 maxSize)
{
    // Notifications already queued are taken in first; the link may drop
    // among them, and then nothing is read or written to it.
    if (isOpen())
        QCoreApplication::processEvents();
    if (!isOpen()) {
        fail(1, tr("Cannot read while not connected"));
        return -1;
    }
    // An empty buffer gives 0, not an error; -1 is kept for a device that isn't open.
    const qint64 n = qMin<qint64>(maxSize, m_readBuffer.size());
    memcpy(data, m_readBuffer.constData(), size_t(n));
    m_readBuffer.remove(0, int(n));
    // Must follow the removal, as it judges the bytes that are left.
    reassertRts();
    return n;
}

qint64 QVSPSocket::writeData(const char* data, qint64 size)
{
    // A link that drops while queued events are taken in refuses the
    // bytes: none are kept for a later connection.
    if (isOpen())
        QCoreApplication::processEvents();
    if (!isOpen()) {
        fail(1, tr("Cannot write while not connected"));
        return -1;
    }
    // A write is taken whole or refused whole, so the caller never has to resend a part.
    if (qint64(m_writeBuffer.size()) + size + 1 > kMaxBufferSize) {
        fail(1, tr("Internal write buffer overflow (max. size %1), write failed").arg(kMaxBufferSize));
        return -1;
    }
    m_writeBuffer.append(data, int(size));
    writeInternal();
    // Reports the bytes as accepted, not as sent: what is beyond the first chunk still waits in
    // the buffer, and close discards it.
    return size;
}

void QVSPSocket::close()
{
    // Makes repeated calls harmless, such as the destructor's after an explicit close.
    if (!isOpen())
        return;
    qDebug("QVSPSocket::close()");
    setState(Closing);
    // Sent while the device is still open and the read buffer still filled, so a slot can fetch
    // the last bytes before they are cleared below.
    emit readChannelFinished();
    m_link->disconnectFromDevice();
    QIODevice::close();
    m_cts = false;
    m_rtsOn = false;
    m_readBuffer.clear();
    m_writeBuffer.clear();
    setState(Unconnected);
    emit disconnected();
}
