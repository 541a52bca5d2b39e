#include "kalvix/foundation/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <sched.h>

namespace {

// Set by SetThreadLimit; 0 for the default.
std::atomic<int> g_threadLimit{0};
// More threads than this are never started, whatever the cores.
constexpr int kMostThreads = 64;

thread_local bool t_insideParts = false;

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
    std::atomic<std::size_t> next{0};
    int helpers = 0;   // pool threads inside the job; guarded by m_mutex
    std::mutex errorMutex;
    std::exception_ptr error;
    std::size_t errorIndex = 0;

    bool HasParts() const { return next.load(std::memory_order_relaxed) < count; }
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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        StartWorkers(GetThreadLimit() - 1);
        m_jobs.push_back(&job);
    }
    m_wake.notify_all();
    {
        CInsideParts inside;
        RunParts(job);
    }
    {
        // No thread takes the job up any more; the parts others took finish.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), &job));
        m_done.wait(lock, [&job] { return job.helpers == 0; });
    }
    if (job.error)
        std::rethrow_exception(job.error);
}

void CWorkerPool::RunParts(SJob& job)
{
    for (;;) {
        const std::size_t i = job.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= job.count)
            return;
        try {
            (*job.work)(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(job.errorMutex);
            if (!job.error || i < job.errorIndex) {
                job.error = std::current_exception();
                job.errorIndex = i;
            }
        }
    }
}

// Called with m_mutex held.
void CWorkerPool::StartWorkers(int wanted)
{
    while (static_cast<int>(m_threads.size()) < wanted) {
        const int number = static_cast<int>(m_threads.size());
        m_threads.emplace_back([this, number] { WorkerLoop(number); });
    }
}

// The oldest job with parts left, when the cap leaves this thread in use.
CWorkerPool::SJob* CWorkerPool::FindJob(int number) const
{
    if (number >= GetThreadLimit() - 1)
        return nullptr;
    for (SJob* job : m_jobs)
        if (job->HasParts())
            return job;
    return nullptr;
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
        ++job->helpers;
        lock.unlock();
        RunParts(*job);
        lock.lock();
        if (--job->helpers == 0)
            m_done.notify_all();
    }
}
