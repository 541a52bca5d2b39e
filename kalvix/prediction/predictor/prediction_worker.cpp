// The process-wide worker of a recipe search: its thread, the window it
// reports to, and the stop request through the prediction lock.
#include "kalvix/prediction/predictor/prediction_worker.h"

#include "kalvix/prediction/predictor/predictor.h"

#include <mutex>
#include <thread>

namespace
{
struct SWorkerSlots
{
    std::mutex guard;  // the slots below; never held while a search runs
    std::thread thread;
    CPredictor* predictor = nullptr;
    CPredictionWindow* window = nullptr;
    CPredictionWindow* sendingTo = nullptr;  // the worker's window until it is joined
    bool running = false;
};

SWorkerSlots& Slots()
{
    static SWorkerSlots slots;
    return slots;
}

// Joins the worker taken out of the slots; its window stops making it wait
// first, the lock is not held.
void JoinWorker(std::thread& worker, CPredictionWindow* window)
{
    if (window)
        window->StopWaitingForDelivery();
    worker.join();
}

void PredictionThreadProc(CPredictor* predictor)
{
    const BOOL done = predictor->RunSearch();
    predictor->EndSharingScores();
    CPredictionWindow* window = nullptr;
    {
        SWorkerSlots& slots = Slots();
        std::lock_guard<std::mutex> hold(slots.guard);
        slots.running = false;
        // A search that failed (not one stopped on request) tells the window.
        if (!done && !predictor->IsStopRequested())
        {
            window = slots.window;
            slots.window = nullptr;
        }
    }
    if (window)
        window->SendPredictionMessage(PredictionAborted, 0);
}
}  // namespace

const char* GetPredictionMessageName(int message)
{
    static const char* const kNames[] = {"Prediction: Match Found", "Prediction: Status", "Prediction: Complete",
                                         "Prediction: Error", "Prediction: Aborted"};
    return message >= 0 && message < 5 ? kNames[message] : "";
}

bool StartPredictionThread(CPredictionWindow* window, CPredictor* predictor)
{
    if (!predictor)
        return false;
    SWorkerSlots& slots = Slots();
    std::unique_lock<std::mutex> hold(slots.guard);
    if (slots.running)
        return false;
    if (slots.thread.joinable())
    {
        // Ended already; only its last instructions remain.
        std::thread ended = std::move(slots.thread);
        CPredictionWindow* endedWindow = slots.sendingTo;
        hold.unlock();
        JoinWorker(ended, endedWindow);
        hold.lock();
        if (slots.running || slots.thread.joinable())
            return false;
    }
    predictor->SetNotifyWindow(window);
    predictor->ClearStopRequest();
    predictor->BeginSharingScores();
    slots.window = window;
    slots.sendingTo = window;
    slots.predictor = predictor;
    slots.running = true;
    slots.thread = std::thread(PredictionThreadProc, predictor);
    return true;
}

void AbortPrediction()
{
    SWorkerSlots& slots = Slots();
    std::lock_guard<std::mutex> hold(slots.guard);
    if (slots.running && slots.predictor)
        slots.predictor->RequestStop();
}

void JoinPredictionThread()
{
    SWorkerSlots& slots = Slots();
    std::thread worker;
    CPredictionWindow* window = nullptr;
    CPredictor* predictor = nullptr;
    {
        std::lock_guard<std::mutex> hold(slots.guard);
        if (!slots.thread.joinable() || slots.thread.get_id() == std::this_thread::get_id())
            return;
        worker = std::move(slots.thread);
        window = slots.sendingTo;
        predictor = slots.predictor;
    }
    JoinWorker(worker, window);
    std::lock_guard<std::mutex> hold(slots.guard);
    // A worker started meanwhile keeps its own.
    if (!slots.thread.joinable() && slots.predictor == predictor)
    {
        slots.predictor = nullptr;
        slots.sendingTo = nullptr;
    }
}

void StopPredictionThreadOf(CPredictor* predictor)
{
    {
        SWorkerSlots& slots = Slots();
        std::lock_guard<std::mutex> hold(slots.guard);
        if (!predictor || slots.predictor != predictor)
            return;
        if (slots.running)
            predictor->RequestStop();
    }
    JoinPredictionThread();
}

bool IsPredictionThreadRunning()
{
    SWorkerSlots& slots = Slots();
    std::lock_guard<std::mutex> hold(slots.guard);
    return slots.running;
}

CPredictionWindow* GetPredictionWindow()
{
    SWorkerSlots& slots = Slots();
    std::lock_guard<std::mutex> hold(slots.guard);
    return slots.window;
}
