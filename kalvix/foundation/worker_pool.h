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
// same threads: idle threads take parts of the outermost ForEach calls
// first, oldest first, so that every analysis starts before its probes are
// shared out; then the lowest part left of the calls made inside parts (the
// analysis that lags behind), so that the analyses go through the probes
// together, each probe read by them close in time while it is still in the
// caches. The thread of a ForEach runs its own parts first; once they have
// all been taken it does not wait idle for the last of them but takes parts
// of the calls made inside the parts of the same outermost call, lowest
// first.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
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
    // The time the calling thread has spent, inside its ForEach calls, on
    // parts of other calls than its own (it only grows): what a timing of
    // the thread's own work leaves out.
    static double GetOtherPartsMs();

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

private:
    struct SJob;
    // Called with m_mutex held: the job whose part a thread takes next.
    SJob* FindJob(int number) const;
    SJob* FindJobFor(const SJob& own) const;
    SJob* FindLowestInside(const SJob* root) const;
    // Claims the next part of the job and runs it, m_mutex unlocked meanwhile.
    void RunOnePart(SJob& job, std::unique_lock<std::mutex>& lock);
    void WorkerLoop(int number);
    void StartWorkers(int wanted);

    std::mutex m_mutex;    // guards what follows and the jobs' counts
    std::condition_variable m_wake;   // a job came or one finished
    std::vector<std::thread> m_threads;
    std::vector<SJob*> m_jobs;   // the ForEach calls with parts, oldest first
    bool m_stopping = false;
};
