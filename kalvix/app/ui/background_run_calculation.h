// The results of a large run calculated off the window's thread. A
// calculation works on an independent copy of the run, made on the window's
// thread when it starts, so that the run the views show is neither read nor
// written by the worker; the copy's results are handed back on the window's
// thread (DeliverFinished, called by a timer) and only when complete. A newer
// calculation of the same run cancels the older one, whose result is
// dropped: the newest wins. A calculation is not stopped midway (its parts
// rely on each other's work): one cancelled before its thread starts
// calculating does nothing, one already calculating finishes on its copy and
// is joined. The destructor cancels and joins every one, so closing the
// program waits at most for the calculations already under way.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class CObject;
class CVekfile;
class QTimer;

class CBackgroundRunCalculation
{
public:
    // calculate runs on the worker thread with the copy; finished runs on
    // the window's thread with the run and its calculated copy, only for the
    // newest calculation of a run that was neither cancelled nor closed.
    using Calculate = std::function<void(CVekfile& copy)>;
    using Finished = std::function<void(CVekfile* run, CVekfile& calculated)>;

    explicit CBackgroundRunCalculation(Finished finished);
    ~CBackgroundRunCalculation();
    CBackgroundRunCalculation(const CBackgroundRunCalculation&) = delete;
    CBackgroundRunCalculation& operator=(const CBackgroundRunCalculation&) = delete;

    // Starts calculating the copy of run; an older calculation of run is
    // cancelled.
    void Start(CVekfile* run, std::unique_ptr<CVekfile> copy, Calculate calculate);
    // The calculation of the run (or of the entry's object, which need not
    // be a run and may be deleted already: only its address is compared)
    // cancelled: its result is never handed back.
    void Cancel(const CObject* run);
    void CancelAll();
    bool IsCalculating(const CVekfile* run) const;
    bool IsCalculating() const;
    // How long the oldest calculation still wanted has run (0 for none).
    std::chrono::milliseconds GetElapsed() const;

    // Hands every finished calculation to the finished call and joins the
    // threads that ended; the number of results handed back.
    int DeliverFinished();
    // Waits until every calculation has ended, then delivers (tests and a
    // synchronous recalculation of the run).
    int WaitAndDeliver();

private:
    struct STask
    {
        CVekfile* run = nullptr;   // null once cancelled
        std::unique_ptr<CVekfile> copy;
        std::atomic<bool> cancelled{false};
        std::atomic<bool> done{false};
        std::chrono::steady_clock::time_point started;
        std::thread thread;
    };
    void JoinEnded();

    Finished m_finished;
    std::vector<std::unique_ptr<STask>> m_tasks;
    std::unique_ptr<QTimer> m_timer;
};
