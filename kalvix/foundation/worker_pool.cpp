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
    std::mutex errorMutex;
    std::exception_ptr error;
    std::size_t errorIndex = 0;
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
    std::unique_lock<std::mutex> submit(m_submit, std::defer_lock);
    if (threads <= 1 || t_insideParts || !submit.try_lock()) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    SJob job;
    job.work = &work;
    job.count = count;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        StartWorkers(threads - 1);
        m_job = &job;
        m_wanted = threads - 1;
        ++m_generation;
    }
    m_wake.notify_all();
    {
        CInsideParts inside;
        RunParts(job);
    }
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_busy == 0; });
        m_job = nullptr;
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

// Called with m_mutex held, before the new job's generation is counted.
void CWorkerPool::StartWorkers(int wanted)
{
    while (static_cast<int>(m_threads.size()) < wanted)
        m_threads.emplace_back([this, seen = m_generation] { WorkerLoop(seen); });
}

// `seen` is the last job the thread is not to take part in: a thread
// started for a job takes the generation before it.
void CWorkerPool::WorkerLoop(unsigned long long seen)
{
    t_insideParts = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || (m_job != nullptr && m_generation != seen); });
        if (m_stopping)
            return;
        seen = m_generation;
        // A pool larger than the job's cap leaves its extra threads asleep.
        if (m_busy >= m_wanted)
            continue;
        SJob* job = m_job;
        ++m_busy;
        lock.unlock();
        RunParts(*job);
        lock.lock();
        if (--m_busy == 0)
            m_done.notify_all();
    }
}
