// A small pool of worker threads for calculations that split into parts
// independent of each other (the analyses of a results set, the probes of
// an analysis). ForEach(count, work) calls work(i) once for every i in
// [0, count), on the pool's threads and on the calling one, and returns when
// every call has returned. Parts are handed out in index order, but which
// thread runs a part is not fixed: a part writes only what is its own.
//
// The threads used are capped by one setting (SetThreadLimit): by default
// the cores the process may run on, or KALVIX_CALCULATION_THREADS when the
// environment sets it. With a cap of 1 every part runs on the calling
// thread, one after the other, in index order. A ForEach from inside a part
// (the probes of an analysis while the analyses run side by side) shares the
// same threads: idle threads take parts of the oldest ForEach first, so that
// every analysis starts before its probes are shared out, but for the parts
// of the first part's ForEach calls (the analysis given first, the longest),
// which go before all others: a thread comes to them from the next part of
// any other ForEach, inner ones included. A thread whose own ForEach waits
// for the parts others took helps, one part at a time, with the ForEach
// calls from inside parts. A thread out of work looks out for the next ForEach a short
// while before it sleeps, and sleeping threads wake in a tree (each woken
// thread wakes up to two more while parts are left), so that the thread
// that posts a ForEach starts on its own parts at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CWorkerPool
{
public:
    // The pool calculations share; its threads start on first use and are
    // joined when the program ends.
    static CWorkerPool& Shared();

    // The cores the process may run on (at least 1).
    static int GetAvailableCores();
    // The cap on the threads a ForEach uses, the calling one included.
    static int GetThreadLimit();
    // 0 goes back to the default; otherwise at least 1.
    static void SetThreadLimit(int threads);
    // True on a pool thread, or on the calling thread while its parts run.
    static bool IsInsideParts();

    CWorkerPool() = default;
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;
    ~CWorkerPool();

    // The threads a ForEach of `count` parts would use now.
    int GetThreadsFor(std::size_t count) const;
    // Runs every part; an exception of a part is thrown again here once
    // every part has finished (the one of the lowest index when several
    // threw; the parts after it still ran).
    void ForEach(std::size_t count, const std::function<void(std::size_t)>& work);
    // The same, with the milliseconds of thread time each part took in
    // partMs: on every thread, the parts of the ForEach calls inside it
    // included, the time its threads waited for others left out (0 for
    // each inside the tasks of RunInStep).
    void ForEach(std::size_t count, const std::function<void(std::size_t)>& work, std::vector<double>* partMs);
    // Calls task(i) for every i in [0, count), each on a thread of its own
    // (threads kept for it from one call to the next) but one at a time, so that their probes are read together: the first
    // task runs until it finishes or calls ForEach, then the next one, and
    // once every task waits in a ForEach or has finished, the parts of those
    // ForEach calls run on the calling thread one index at a time across
    // them (part 0 of each in the tasks' order, then part 1 of each...).
    // Each task then goes on, in turn, until the last has finished. A part
    // sees the data the task prepared before its ForEach, and the task what
    // its parts wrote, as on one thread. A task's exception is thrown again
    // here once every task has finished (the lowest task's). Inside the
    // parts of another calculation the tasks run one after the other.
    void RunInStep(std::size_t count, const std::function<void(std::size_t)>& task);
    // The milliseconds the calling thread, a task of RunInStep, has spent on
    // the other tasks so far (waiting for them, less the time its own
    // parts took on the calling thread): its own calculation's time is the
    // time it took less what this grew by meanwhile. 0 on other threads.
    static double GetStepTimeOnOthersMs();

private:
    struct SJob;
    struct SStep;
    struct SStepThread;
    // Runs parts of the job until none is left, or `most` of them.
    void RunParts(SJob& job, std::size_t most = static_cast<std::size_t>(-1));
    // Runs parts of FindFirstPartJob's jobs, one at a time, while there are.
    void HelpFirstPart();
    // One part of a job another thread posted, on this one.
    void HelpWithOnePart(SJob& job, std::unique_lock<std::mutex>& lock);
    static void ForEachInStep(SStep& step, std::size_t count, const std::function<void(std::size_t)>& work);
    SJob* FindJob(int number) const;
    SJob* FindNestedJob() const;
    SJob* FindFirstPartJob() const;
    void WorkerLoop(int number);
    // Called with m_mutex held: the last helper of a job is done.
    void NoteJobHelped();
    // The ForEach calls posted so far, and the jobs whose last helper is
    // done when `helped`: a count that changes on either.
    unsigned GetEvents(bool helped) const;
    // Returns once GetEvents(helped) is no longer `seen`, or after a short
    // while (without the mutex).
    void WaitForEvents(unsigned seen, bool helped) const;
    struct SSleeper;
    struct SWoken
    {
        SSleeper* sleepers[2] = {};
        int count = 0;
    };
    SWoken WakeSleepersFor(const SJob& job);
    static void NotifyWoken(const SWoken& woken);
    void StartWorkers(int wanted);

    std::mutex m_mutex;    // guards what follows
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    std::vector<SJob*> m_jobs;   // the ForEach calls with parts, oldest first
    // Those of them posted for the first part of an outermost ForEach whose
    // last part no thread has taken yet; read without the mutex.
    std::atomic<int> m_firstPartOpen{0};
    // The threads of RunInStep, those free now among them.
    std::vector<std::unique_ptr<SStepThread>> m_stepThreads;
    std::vector<SStepThread*> m_freeStepThreads;
    bool m_stopping = false;
    // A place to sleep for each thread; those asleep now.
    std::vector<std::unique_ptr<SSleeper>> m_sleeperSlots;
    std::vector<SSleeper*> m_sleepers;
    // Counts the ForEach calls posted (and the pool's end); read without
    // the mutex by threads looking out for work.
    std::atomic<unsigned> m_posted{0};
    // Counts the jobs whose last helper finished.
    std::atomic<unsigned> m_helped{0};
};
