/*
 * Carries a prediction worker's messages to the main frame as registered window messages, sent or
 * posted. A send from another thread is queued to the application's thread and blocks on a ticket:
 * it wakes once the delivered number reaches its own, or once a join releases all waiters. The
 * counters live in a shared block under one mutex.
 */
#include "kalvix/app/ui/frame_prediction_window.h"

#include "platform/ui/registered_message.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <condition_variable>
#include <mutex>
#include <string>

struct CFramePredictionWindow::SDeliveries
{
    std::mutex guard;
    std::condition_variable handled;
    unsigned long long sent = 0;       // sends queued so far
    unsigned long long delivered = 0;  // of them, handled by the frame
    bool released = false;             // a join has begun: sends no longer wait
};

CFramePredictionWindow::CFramePredictionWindow(QWidget* frame)
    : m_frame(frame), m_deliveries(std::make_shared<SDeliveries>())
{
}

CFramePredictionWindow::~CFramePredictionWindow() = default;

void CFramePredictionWindow::SendPredictionMessage(int message, int wParam)
{
    const UINT number = RegisterWindowMessage(GetPredictionMessageName(message));
    QWidget* frame = m_frame;
    if (frame == nullptr)
        return;
    // Waiting here on the frame's own thread would block the very thread that has to deliver, so
    // the message is handled directly.
    if (QThread::currentThread() == frame->thread()) {
        SendMessage(frame, number, static_cast<WPARAM>(wParam));
        return;
    }
    // Queued to the frame's thread and waited for here, but never past the
    // start of a join: a thread joining the worker does not handle messages.
    const std::shared_ptr<SDeliveries> deliveries = m_deliveries;
    unsigned long long ticket = 0;
    {
        std::lock_guard<std::mutex> hold(deliveries->guard);
        ticket = ++deliveries->sent;
    }
    QPointer<QWidget> target = m_frame;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [target, number, wParam, deliveries, ticket] {
            // A frame destroyed meanwhile gets no message, but the ticket is still counted below,
            // or the sender would go on waiting.
            if (target)
                SendMessage(target, number, static_cast<WPARAM>(wParam));
            {
                std::lock_guard<std::mutex> hold(deliveries->guard);
                deliveries->delivered = ticket;
            }
            deliveries->handled.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> hold(deliveries->guard);
    // With sent at 4, the next sender holds ticket 5 and sleeps while delivered is 4.
    deliveries->handled.wait(hold, [&] { return deliveries->released || deliveries->delivered >= ticket; });
}

void CFramePredictionWindow::PostPredictionMessage(int message, int wParam)
{
    const UINT number = RegisterWindowMessage(GetPredictionMessageName(message));
    PostMessage(m_frame, number, static_cast<WPARAM>(wParam));
}

void CFramePredictionWindow::StopWaitingForDelivery()
{
    {
        std::lock_guard<std::mutex> hold(m_deliveries->guard);
        // Set under the mutex so that a sender between its test and its sleep cannot miss the
        // wake-up. It is not reset: later sends are still queued but no longer wait.
        m_deliveries->released = true;
    }
    m_deliveries->handled.notify_all();
}

void CFramePredictionWindow::RequestStop()
{
    AbortPrediction();
}

void CFramePredictionWindow::Join()
{
    JoinPredictionThread();
}
