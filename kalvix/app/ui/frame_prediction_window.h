// CFramePredictionWindow: the messages of a recipe search's worker as
// registered window messages of the main frame, and the frame's hold on the
// worker (stop, join).
#pragma once

#include "kalvix/app/ui/main_frame.h"
#include "kalvix/prediction/predictor/prediction_worker.h"

#include <QPointer>

#include <memory>

class QWidget;

class CFramePredictionWindow : public CPredictionWindow, public IPredictionWorker
{
public:
    explicit CFramePredictionWindow(QWidget* frame);
    ~CFramePredictionWindow() override;

    // From the worker: handled on the frame's thread before it returns,
    // unless a join has begun (StopWaitingForDelivery); on the frame's own
    // thread it is handled at once.
    void SendPredictionMessage(int message, int wParam) override;
    void PostPredictionMessage(int message, int wParam) override;
    void StopWaitingForDelivery() override;
    void RequestStop() override;
    void Join() override;

private:
    struct SDeliveries;
    QPointer<QWidget> m_frame;
    // Shared with the deliveries still queued, which may run after the
    // window has gone.
    std::shared_ptr<SDeliveries> m_deliveries;
};
