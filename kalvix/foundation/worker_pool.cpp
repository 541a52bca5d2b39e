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

// One RunInStep: its tasks, which of them has the turn, and the ForEach
// calls they wait in.
struct CWorkerPool::SStep
{
    enum class EState { ready, waiting, done };
    struct STask
    {
        EState state = EState::ready;
        // The ForEach the task waits in, while it waits.
        const std::function<void(std::size_t)>* work = nullptr;
        std::size_t parts = 0;
        std::exception_ptr partError;   // the lowest part's
        double partsMs = 0.0;           // what its parts took
        std::exception_ptr error;       // the task's own
    };

    // The step and task the calling thread runs, if any.
    static thread_local SStep* current;
    static thread_local std::size_t currentTask;
    static thread_local double onOthersMs;

    std::mutex mutex;   // guards what follows
    std::condition_variable wake;
    std::vector<STask> tasks;
    // The task that runs; tasks.size() when the parts of the waiting tasks
    // do.
    std::size_t turn = 0;
    bool started = false;   // every thread started: the tasks may begin
    bool abandoned = false; // a thread could not start: none begins

    // Called with mutex held: the turn goes to the lowest task ready to go
    // on, else to the parts.
    void PassTurn()
    {
        turn = tasks.size();
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            if (tasks[i].state == EState::ready) {
                turn = i;
                break;
            }
        }
        wake.notify_all();
    }
};

thread_local CWorkerPool::SStep* CWorkerPool::SStep::current = nullptr;
thread_local std::size_t CWorkerPool::SStep::currentTask = 0;
thread_local double CWorkerPool::SStep::onOthersMs = 0.0;

namespace {

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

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
    if (SStep* step = SStep::current) {
        ForEachInStep(*step, count, work);
        return;
    }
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

double CWorkerPool::GetStepTimeOnOthersMs()
{
    return SStep::onOthersMs;
}

void CWorkerPool::ForEachInStep(SStep& step, std::size_t count, const std::function<void(std::size_t)>& work)
{
    const auto start = std::chrono::steady_clock::now();
    const std::size_t me = SStep::currentTask;
    std::exception_ptr error;
    double partsMs = 0.0;
    {
        std::unique_lock<std::mutex> lock(step.mutex);
        SStep::STask& task = step.tasks[me];
        task.state = SStep::EState::waiting;
        task.work = &work;
        task.parts = count;
        task.partError = nullptr;
        task.partsMs = 0.0;
        step.PassTurn();
        step.wake.wait(lock, [&] { return step.turn == me; });
        task.work = nullptr;
        error = task.partError;
        partsMs = task.partsMs;
    }
    SStep::onOthersMs += MsSince(start) - partsMs;
    if (error)
        std::rethrow_exception(error);
}

void CWorkerPool::RunInStep(std::size_t count, const std::function<void(std::size_t)>& task)
{
    // One after the other, the lowest exception thrown again at the end.
    auto inTurn = [&] {
        std::exception_ptr first;
        for (std::size_t i = 0; i < count; ++i) {
            try {
                task(i);
            } catch (...) {
                if (!first)
                    first = std::current_exception();
            }
        }
        if (first)
            std::rethrow_exception(first);
    };
    if (count <= 1 || SStep::current != nullptr || IsInsideParts()) {
        inTurn();
        return;
    }
    SStep step;
    step.tasks.resize(count);
    std::vector<std::thread> threads;
    threads.reserve(count);
    auto run = [&step, &task](std::size_t i) {
        SStep::current = &step;
        SStep::currentTask = i;
        t_insideParts = true;
        {
            std::unique_lock<std::mutex> lock(step.mutex);
            step.wake.wait(lock, [&] { return step.abandoned || (step.started && step.turn == i); });
            if (step.abandoned)
                return;
        }
        try {
            task(i);
        } catch (...) {
            step.tasks[i].error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(step.mutex);
        step.tasks[i].state = SStep::EState::done;
        step.PassTurn();
    };
    try {
        for (std::size_t i = 0; i < count; ++i)
            threads.emplace_back(run, i);
    } catch (...) {
        // No thread to spare: the tasks run one after the other here.
        {
            std::lock_guard<std::mutex> lock(step.mutex);
            step.abandoned = true;
        }
        step.wake.notify_all();
        for (std::thread& thread : threads)
            thread.join();
        inTurn();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(step.mutex);
        step.started = true;
        step.PassTurn();
    }
    std::vector<std::size_t> waiting;
    for (;;) {
        waiting.clear();
        {
            std::unique_lock<std::mutex> lock(step.mutex);
            step.wake.wait(lock, [&] { return step.turn == count; });
            for (std::size_t i = 0; i < count; ++i)
                if (step.tasks[i].state == SStep::EState::waiting)
                    waiting.push_back(i);
        }
        if (waiting.empty())
            break;
        // Only this thread runs now: the waiting tasks' parts, index by
        // index across them.
        std::size_t most = 0;
        for (std::size_t i : waiting)
            most = std::max(most, step.tasks[i].parts);
        {
            CInsideParts inside;
            for (std::size_t part = 0; part < most; ++part) {
                for (std::size_t i : waiting) {
                    SStep::STask& one = step.tasks[i];
                    if (part >= one.parts)
                        continue;
                    const auto start = std::chrono::steady_clock::now();
                    try {
                        (*one.work)(part);
                    } catch (...) {
                        if (!one.partError)
                            one.partError = std::current_exception();
                    }
                    one.partsMs += MsSince(start);
                }
            }
        }
        std::lock_guard<std::mutex> lock(step.mutex);
        for (std::size_t i : waiting)
            step.tasks[i].state = SStep::EState::ready;
        step.PassTurn();
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const SStep::STask& one : step.tasks)
        if (one.error)
            std::rethrow_exception(one.error);
}
