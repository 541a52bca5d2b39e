#include "kalvix/foundation/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

#include <sched.h>

namespace {

// Set by SetThreadLimit; 0 for the default.
std::atomic<int> g_threadLimit{0};
// More threads than this are never started, whatever the cores.
constexpr int kMostThreads = 64;

thread_local bool t_insideParts = false;
// The outermost ForEach whose part the thread runs (a CWorkerPool::SJob).
thread_local const void* t_root = nullptr;
// What the thread has spent on parts of other ForEach calls than its own.
thread_local double t_otherPartsMs = 0.0;

int DefaultThreadLimit()
{
    static const int limit = [] {
        if (const char* text = std::getenv("KALVIX_CALCULATION_THREADS")) {
            const int given = std::atoi(text);
            if (given >= 1)
                return std::min(given, kMostThreads);
        }
        return std::min(CWorkerPool::GetAvailableCores(), kMostThreads);
    }();
    return limit;
}

// Marks the calling thread as running parts for as long as it lives.
class CInsideParts
{
public:
    CInsideParts() : m_was(t_insideParts) { t_insideParts = true; }
    ~CInsideParts() { t_insideParts = m_was; }
    CInsideParts(const CInsideParts&) = delete;
    CInsideParts& operator=(const CInsideParts&) = delete;

private:
    bool m_was;
};

} // namespace

struct CWorkerPool::SJob
{
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t count = 0;
    // The outermost ForEach this one was called inside; itself when none.
    const SJob* root = nullptr;
    // Guarded by m_mutex.
    std::size_t next = 0;
    int running = 0;
    std::exception_ptr error;
    std::size_t errorIndex = 0;

    bool HasParts() const { return next < count; }
    bool Finished() const { return next >= count && running == 0; }
};

CWorkerPool& CWorkerPool::Shared()
{
    static CWorkerPool pool;
    return pool;
}

int CWorkerPool::GetAvailableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count >= 1)
            return count;
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware >= 1 ? static_cast<int>(hardware) : 1;
}

int CWorkerPool::GetThreadLimit()
{
    const int limit = g_threadLimit.load(std::memory_order_relaxed);
    return limit >= 1 ? limit : DefaultThreadLimit();
}

void CWorkerPool::SetThreadLimit(int threads)
{
    g_threadLimit.store(threads <= 0 ? 0 : std::min(threads, kMostThreads), std::memory_order_relaxed);
}

bool CWorkerPool::IsInsideParts()
{
    return t_insideParts;
}

double CWorkerPool::GetOtherPartsMs()
{
    return t_otherPartsMs;
}

CWorkerPool::~CWorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int CWorkerPool::GetThreadsFor(std::size_t count) const
{
    const auto limit = static_cast<std::size_t>(GetThreadLimit());
    return static_cast<int>(std::max<std::size_t>(1, std::min(limit, count)));
}

void CWorkerPool::ForEach(std::size_t count, const std::function<void(std::size_t)>& work)
{
    if (count == 0)
        return;
    const int threads = GetThreadsFor(count);
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    SJob job;
    job.work = &work;
    job.count = count;
    job.root = t_root != nullptr ? static_cast<const SJob*>(t_root) : &job;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        StartWorkers(GetThreadLimit() - 1);
        m_jobs.push_back(&job);
        m_wake.notify_all();
        CInsideParts inside;
        for (;;) {
            if (SJob* part = FindJobFor(job)) {
                if (part == &job) {
                    RunOnePart(*part, lock);
                    continue;
                }
                // Counted once however deep the parts inside it helped.
                const double before = t_otherPartsMs;
                const auto start = std::chrono::steady_clock::now();
                RunOnePart(*part, lock);
                t_otherPartsMs =
                    before + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                continue;
            }
            if (job.Finished())
                break;
            m_wake.wait(lock);
        }
        m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), &job));
    }
    if (job.error)
        std::rethrow_exception(job.error);
}

void CWorkerPool::RunOnePart(SJob& job, std::unique_lock<std::mutex>& lock)
{
    const std::size_t i = job.next++;
    ++job.running;
    lock.unlock();
    std::exception_ptr error;
    const void* const outer = t_root;
    t_root = job.root;
    try {
        (*job.work)(i);
    } catch (...) {
        error = std::current_exception();
    }
    t_root = outer;
    lock.lock();
    if (error && (!job.error || i < job.errorIndex)) {
        job.error = error;
        job.errorIndex = i;
    }
    if (--job.running == 0 && !job.HasParts())
        m_wake.notify_all();
}

// Called with m_mutex held.
void CWorkerPool::StartWorkers(int wanted)
{
    while (static_cast<int>(m_threads.size()) < wanted) {
        const int number = static_cast<int>(m_threads.size());
        m_threads.emplace_back([this, number] { WorkerLoop(number); });
    }
}

// The ForEach calls made inside the parts of `root` with parts left: the
// one whose next part is the lowest, the oldest on a tie.
CWorkerPool::SJob* CWorkerPool::FindLowestInside(const SJob* root) const
{
    SJob* best = nullptr;
    for (SJob* job : m_jobs)
        if (job != root && job->root == root && job->HasParts() && (best == nullptr || job->next < best->next))
            best = job;
    return best;
}

// For the thread that called `own`: its own parts first, in order, so that
// an analysis goes on at its own pace and its thread is soon free for the
// next one; while the last of them run elsewhere, the lowest part of the
// calls made inside the parts of the same outermost call.
CWorkerPool::SJob* CWorkerPool::FindJobFor(const SJob& own) const
{
    if (own.HasParts())
        return const_cast<SJob*>(&own);
    return FindLowestInside(own.root);
}

// For an idle pool thread, when the cap leaves it in use: the oldest
// outermost call with parts left, else the lowest part of any call made
// inside parts.
CWorkerPool::SJob* CWorkerPool::FindJob(int number) const
{
    if (number >= GetThreadLimit() - 1)
        return nullptr;
    for (SJob* job : m_jobs)
        if (job->root == job && job->HasParts())
            return job;
    SJob* best = nullptr;
    for (SJob* job : m_jobs)
        if (job->HasParts() && (best == nullptr || job->next < best->next))
            best = job;
    return best;
}

void CWorkerPool::WorkerLoop(int number)
{
    t_insideParts = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        SJob* job = nullptr;
        m_wake.wait(lock, [&] { return m_stopping || (job = FindJob(number)) != nullptr; });
        if (m_stopping)
            return;
        RunOnePart(*job, lock);
    }
}
