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
// thread, one after the other, in index order. A ForEach from inside a part,
// or while another thread's ForEach holds the pool, runs that way too.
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
    void RunParts(SJob& job);
    void WorkerLoop(unsigned long long seen);
    void StartWorkers(int wanted);

    std::mutex m_submit;   // one ForEach at a time uses the threads
    std::mutex m_mutex;    // guards what follows
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    SJob* m_job = nullptr;
    unsigned long long m_generation = 0;
    int m_wanted = 0;      // the pool threads the present job may use
    int m_busy = 0;        // pool threads inside the present job
    bool m_stopping = false;
};
