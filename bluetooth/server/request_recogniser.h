#pragma once
// Finds request frames among a connection's received bytes, in four stages:
// the marker (stray bytes skipped one by one, the quick message "[QXXXX]]"
// consumed without an answer), the length (a MessagePack positive integer
// below 0x4000), the body, and a time-out that drops every buffered byte
// when a stage waits longer than 500 ms for its bytes.

#include <QByteArray>

#include <functional>

class QRingBuffer;

class RequestRecogniser
{
public:
    enum Stage { Marker = 0, Length = 1, Body = 2, TimedOut = 3 };
    enum Result {
        Progress,      // consumed something; step again
        NeedMore,      // waits for bytes (or its time-out, see waitMs)
        RequestReady,  // takeRequest() holds a whole body
        Dropped,       // a time-out emptied the buffer
    };
    static constexpr qint64 kStageTimeoutMs = 500;

    // now gives milliseconds of a monotonic clock.
    RequestRecogniser(QRingBuffer& ring, std::function<qint64()> now);

    Result step();
    QByteArray takeRequest();
    Stage stage() const { return m_stage; }
    // Bytes arrived: the stage's time starts again.
    void restartTimer();
    // Milliseconds until the waiting stage times out (0: now).
    qint64 waitMs() const;
    // The connection began to process a request or to send a response: the
    // time-out's log line counts from here.
    void markActivity() { m_activityStart = m_now(); }

private:
    void setStage(Stage stage);
    bool expired() const { return m_now() - m_stageStart > kStageTimeoutMs; }

    QRingBuffer& m_ring;
    std::function<qint64()> m_now;
    Stage m_stage = Marker;
    const char* m_timeoutText = "";
    qint64 m_stageStart = 0;
    qint64 m_activityStart = 0;
    int m_frameLength = 0;
    QByteArray m_request;
};
