#pragma once
// The worker thread of a recipe search and the messages it sends to the
// window that started it. The window is the main frame's side: it registers
// an implementation of CPredictionWindow and delivers sent messages on the
// user-interface thread before returning (the worker waits); posted
// messages are queued and the worker goes on.
//
// One worker runs at a time in the process. The owner of a predictor joins
// the worker (JoinPredictionThread) before it reads the results or deletes
// the predictor; the predictor's destructor joins a worker still running on
// it.

class CPredictor;

// The registered messages of a prediction.
enum EPredictionMessage
{
    PredictionMatchFound = 0,  // wParam: the number of result recipes
    PredictionStatus,          // wParam: the step number
    PredictionComplete,
    PredictionError,
    PredictionAborted,
};

// "Prediction: Match Found", "Prediction: Status", ...; empty outside.
const char* GetPredictionMessageName(int message);

class CPredictionWindow
{
public:
    virtual ~CPredictionWindow() = default;
    // Handled before it returns (the worker waits).
    virtual void SendPredictionMessage(int message, int wParam) = 0;
    // Queued; returns at once.
    virtual void PostPredictionMessage(int message, int wParam) = 0;
    // A thread is about to wait for the worker to end: a send waiting for
    // the window's thread returns now, and the later ones do not wait (what
    // they carry is delivered as if posted). A join on the window's own
    // thread would otherwise wait for ever on a worker waiting for it.
    virtual void StopWaitingForDelivery() {}
};

// Starts the predictor's search (RunSearch) on the worker thread with the
// window to notify. Refused (false, nothing changed) while a worker runs or
// without a predictor. A worker that has ended is joined first.
bool StartPredictionThread(CPredictionWindow* window, CPredictor* predictor);
// Asks a running worker's predictor to stop; nothing when no worker runs.
void AbortPrediction();
// Waits for the worker to end (nothing when none was started); never call
// it from the worker itself (from a handler of a sent message). The
// worker's window is told first (StopWaitingForDelivery).
void JoinPredictionThread();
// Asks the worker to stop and joins it when it runs on this predictor (the
// predictor is going); the window must not wait on the calling thread.
void StopPredictionThreadOf(CPredictor* predictor);
bool IsPredictionThreadRunning();
// The window of the last search started (kept after it completes).
CPredictionWindow* GetPredictionWindow();
