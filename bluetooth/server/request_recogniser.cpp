#include "request_recogniser.h"

#include "q_ring_buffer.h"
#include "server_wire.h"

#include "kalvix/comms/protocol/message_pack.h"

#include <QDebug>

namespace {
const QByteArray kFrameMarker(ServerWire::kMarker, 4);
const QByteArray kQuickMarker("[QXX");
const QByteArray kQuickCommand("[QXXXX]]");
}  // namespace

RequestRecogniser::RequestRecogniser(QRingBuffer& ring, std::function<qint64()> now)
    : m_ring(ring), m_now(std::move(now)), m_stageStart(m_now()), m_activityStart(m_stageStart)
{
}

void RequestRecogniser::restartTimer()
{
    m_stageStart = m_now();
}

void RequestRecogniser::setStage(Stage stage)
{
    m_stage = stage;
    restartTimer();
}

qint64 RequestRecogniser::waitMs() const
{
    return qMax<qint64>(0, kStageTimeoutMs + 1 - (m_now() - m_stageStart));
}

QByteArray RequestRecogniser::takeRequest()
{
    QByteArray request;
    request.swap(m_request);
    return request;
}

RequestRecogniser::Result RequestRecogniser::step()
{
    switch (m_stage) {
    case Marker: {
        if (m_ring.count() < 4) {
            if (m_ring.isEmpty() || !expired())
                return NeedMore;
            m_timeoutText = "tcpClientThread::lookForRequest Timed out looking for frame marker";
            m_stage = TimedOut;
            return Progress;
        }
        const QByteArray head = m_ring.peek(4);
        if (head == kFrameMarker) {
            m_ring.skip(4);
            setStage(Length);
            return Progress;
        }
        if (head == kQuickMarker) {
            qDebug("Found quick marker");
            if (m_ring.count() >= 8) {
                if (m_ring.peek(8) == kQuickCommand) {
                    qDebug("Found quick command");
                    m_ring.skip(8);
                } else {
                    m_ring.skip(1);  // not the quick message after all: keep moving
                }
                restartTimer();
                return Progress;
            }
            // The rest of a quick message may still come; the stage's
            // time-out ends the wait.
            if (!expired())
                return NeedMore;
            m_timeoutText = "tcpClientThread::lookForRequest Timed out looking for frame marker";
            m_stage = TimedOut;
            return Progress;
        }
        qDebug("No frame marker found yet");
        m_ring.skip(1);
        return Progress;
    }
    case Length: {
        if (m_ring.count() < 3) {
            if (!expired())
                return NeedMore;
            m_timeoutText = "tcpClientThread::lookForRequest Timed out looking for frame length";
            m_stage = TimedOut;
            return Progress;
        }
        const QByteArray head = m_ring.peek(3);
        SUnpackContext context;
        UnpackContextInit(&context, reinterpret_cast<const std::uint8_t*>(head.constData()), 3, nullptr);
        UnpackNext(&context);
        const bool positive = context.status == kMsgOk && context.item.type == kMsgItemPositiveInteger;
        const quint16 value = positive ? quint16(context.item.value.u) : 0;
        if (positive && value < ServerWire::kLengthLimit) {
            m_ring.skip(int(context.current - context.start));
            m_frameLength = value;
            setStage(Body);
            return Progress;
        }
        if (positive)
            qDebug("CBluetoothManager::lookForRequest Frame length too big %u", unsigned(value));
        else
            qDebug("tcpClientThread::lookForRequest Frame length corrupt %u", unsigned(value));
        m_ring.skip(1);
        setStage(Marker);
        return Progress;
    }
    case Body:
        if (m_ring.count() < m_frameLength) {
            if (!expired())
                return NeedMore;
            m_timeoutText = "tcpClientThread::lookForRequest Timed out looking for frame data";
            m_stage = TimedOut;
            return Progress;
        }
        m_request = m_ring.read(m_frameLength);
        setStage(Marker);
        return RequestReady;
    case TimedOut:
        qDebug("%s", m_timeoutText);
        qDebug("timed out @ %lld", static_cast<long long>(m_now() - m_activityStart));
        m_ring.skip(-1);
        setStage(Marker);
        return Dropped;
    }
    return NeedMore;
}
