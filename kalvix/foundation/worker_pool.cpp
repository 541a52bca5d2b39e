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
// The part of the outermost ForEach the calling thread works for, while it
// runs one (whatever the ForEach calls inside it it runs parts of).
constexpr std::size_t kNoPart = static_cast<std::size_t>(-1);
thread_local std::size_t t_outerPart = kNoPart;
// Where the calling thread's time goes while it works for a part of an
// outermost ForEach that asked for its parts' times, and since when.
thread_local std::atomic<long long>* t_timeSlot = nullptr;
thread_local std::chrono::steady_clock::time_point t_timeSlotSince;

// The calling thread's time goes to slot from now on; the slot it went to.
std::atomic<long long>* NoteTimeFor(std::atomic<long long>* slot)
{
    std::atomic<long long>* const was = t_timeSlot;
    if (was == nullptr && slot == nullptr)
        return nullptr;
    const auto now = std::chrono::steady_clock::now();
    if (was != nullptr)
        was->fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(now - t_timeSlotSince).count(),
                       std::memory_order_relaxed);
    t_timeSlot = slot;
    t_timeSlotSince = now;
    return was;
}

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

// A pool thread's place to sleep while there is nothing to do.
struct CWorkerPool::SSleeper
{
    std::condition_variable wake;
    bool woken = false;   // guarded by m_mutex
    int number = 0;
};

struct CWorkerPool::SJob
{
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    int helpers = 0;   // threads helping with the job; guarded by m_mutex
    // Posted from inside the parts of another ForEach (the probes of an
    // analysis while the analyses run side by side), for that part of the
    // outermost one.
    bool nested = false;
    std::size_t outerPart = kNoPart;
    // Posted for the first part of the outermost ForEach (the calculation
    // the others wait for).
    bool firstPart = false;
    // Where the time of the parts goes: a slot each (an outermost ForEach
    // asked for their times), or the slot of the part that posted the job.
    std::vector<std::atomic<long long>>* partNs = nullptr;
    std::atomic<long long>* postedSlot = nullptr;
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

    explicit SStep(std::size_t count) : tasks(count), wakes(count + 1) {}

    std::mutex mutex;   // guards what follows
    std::vector<STask> tasks;
    // The task that runs; tasks.size() when the parts of the waiting tasks
    // do.
    std::size_t turn = 0;
    // One for each task's thread and the last for the calling one: a turn
    // passed wakes only the thread that has it, not every thread of the
    // step (on one core each wake-up is a switch of threads).
    std::vector<std::condition_variable> wakes;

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
        wakes[turn].notify_one();
    }
    // Called with mutex held by lock: waits until the turn is `who`'s.
    void WaitForTurn(std::unique_lock<std::mutex>& lock, std::size_t who)
    {
        wakes[who].wait(lock, [this, who] { return turn == who; });
    }
};

// A thread that runs the tasks of RunInStep calls, one after another.
struct CWorkerPool::SStepThread
{
    std::mutex mutex;   // guards job and stopping
    std::condition_variable wake;
    std::function<void()> job;
    bool stopping = false;
    std::thread thread;

    SStepThread() : thread([this] { Loop(); }) {}
    ~SStepThread()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    void Give(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            job = std::move(work);
        }
        wake.notify_all();
    }

    void Loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || job != nullptr; });
            if (job == nullptr)
                return;
            std::function<void()> work = std::move(job);
            job = nullptr;
            lock.unlock();
            work();
            lock.lock();
        }
    }
};

thread_local CWorkerPool::SStep* CWorkerPool::SStep::current = nullptr;
thread_local std::size_t CWorkerPool::SStep::currentTask = 0;
thread_local double CWorkerPool::SStep::onOthersMs = 0.0;

namespace {

// A hint to the processor that the thread waits in a loop.
inline void PauseBriefly()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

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
    m_stepThreads.clear();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_posted.fetch_add(1, std::memory_order_release);
        for (SSleeper* sleeper : m_sleepers)
            sleeper->woken = true;
        m_sleepers.clear();
    }
    for (const std::unique_ptr<SSleeper>& sleeper : m_sleeperSlots)
        sleeper->wake.notify_one();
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
    ForEach(count, work, nullptr);
}

void CWorkerPool::ForEach(std::size_t count, const std::function<void(std::size_t)>& work, std::vector<double>* partMs)
{
    if (partMs != nullptr)
        partMs->assign(count, 0.0);
    if (count == 0)
        return;
    if (SStep* step = SStep::current) {
        ForEachInStep(*step, count, work);
        return;
    }
    const int threads = GetThreadsFor(count);
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            work(i);
            if (partMs != nullptr)
                (*partMs)[i] = MsSince(start);
        }
        return;
    }
    std::vector<std::atomic<long long>> partNs(partMs != nullptr ? count : 0);
    SJob job;
    job.work = &work;
    job.count = count;
    job.nested = t_insideParts;
    job.outerPart = t_outerPart;
    job.firstPart = job.nested && job.outerPart == 0;
    job.partNs = partMs != nullptr ? &partNs : nullptr;
    job.postedSlot = t_timeSlot;
    SWoken woken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        StartWorkers(GetThreadLimit() - 1);
        m_jobs.push_back(&job);
        if (job.firstPart)
            m_firstPartOpen.fetch_add(1, std::memory_order_relaxed);
        m_posted.fetch_add(1, std::memory_order_release);
        woken = WakeSleepersFor(job);
    }
    NotifyWoken(woken);
    if (job.nested) {
        // Threads waiting for the last parts of their own ForEach may help.
        m_done.notify_all();
    }
    CInsideParts inside;
    RunParts(job);
    {
        // No thread takes the job up any more. While the parts others took
        // finish, this thread helps with the probes of the analyses still
        // running rather than wait idle: one such part at a time, so that
        // it is back soon after its own parts are done.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_jobs.erase(std::find(m_jobs.begin(), m_jobs.end(), &job));
        // Time spent waiting is no part's.
        std::atomic<long long>* const slot = NoteTimeFor(nullptr);
        for (;;) {
            SJob* other = nullptr;
            auto ready = [&] { return job.helpers == 0 || (other = FindNestedJob()) != nullptr; };
            if (!ready()) {
                // The last parts are often short: looked out for a little
                // while before sleeping.
                const unsigned seen = GetEvents(true);
                lock.unlock();
                WaitForEvents(seen, true);
                lock.lock();
                m_done.wait(lock, ready);
            }
            if (job.helpers == 0)
                break;
            HelpWithOnePart(*other, lock);
        }
        NoteTimeFor(slot);
    }
    if (partMs != nullptr)
        for (std::size_t i = 0; i < count; ++i)
            (*partMs)[i] = static_cast<double>(partNs[i].load(std::memory_order_relaxed)) / 1e6;
    if (job.error)
        std::rethrow_exception(job.error);
}

void CWorkerPool::RunParts(SJob& job, std::size_t most)
{
    for (std::size_t taken = 0; taken < most; ++taken) {
        // The first part's ForEach calls go before the next part of any
        // other.
        if (!job.firstPart && m_firstPartOpen.load(std::memory_order_relaxed) > 0)
            HelpFirstPart();
        const std::size_t i = job.next.fetch_add(1, std::memory_order_relaxed);
        if (job.firstPart && i == job.count - 1)
            m_firstPartOpen.fetch_sub(1, std::memory_order_relaxed);
        if (i >= job.count)
            return;
        const std::size_t outer = t_outerPart;
        t_outerPart = job.nested ? job.outerPart : i;
        std::atomic<long long>* const slot =
            NoteTimeFor(job.partNs != nullptr ? &(*job.partNs)[i] : job.postedSlot);
        try {
            (*job.work)(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(job.errorMutex);
            if (!job.error || i < job.errorIndex) {
                job.error = std::current_exception();
                job.errorIndex = i;
            }
        }
        NoteTimeFor(slot);
        t_outerPart = outer;
    }
}

// Called with m_mutex held.
void CWorkerPool::StartWorkers(int wanted)
{
    while (static_cast<int>(m_threads.size()) < wanted) {
        const int number = static_cast<int>(m_threads.size());
        m_sleeperSlots.push_back(std::make_unique<SSleeper>());
        m_sleeperSlots.back()->number = number;
        m_threads.emplace_back([this, number] { WorkerLoop(number); });
    }
}

// The oldest job with parts left, when the cap leaves this thread in use.
CWorkerPool::SJob* CWorkerPool::FindJob(int number) const
{
    if (number >= GetThreadLimit() - 1)
        return nullptr;
    if (SJob* first = FindFirstPartJob())
        return first;
    for (SJob* job : m_jobs)
        if (job->HasParts())
            return job;
    return nullptr;
}

// The calculation that starts first is the one the others wait for (the
// analyses go longest first): the ForEach calls inside the first part of an
// outermost ForEach, while they have parts left, oldest first.
CWorkerPool::SJob* CWorkerPool::FindFirstPartJob() const
{
    for (SJob* job : m_jobs)
        if (job->nested && job->outerPart == 0 && job->HasParts())
            return job;
    return nullptr;
}

void CWorkerPool::HelpFirstPart()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        SJob* first = FindFirstPartJob();
        if (first == nullptr)
            return;
        HelpWithOnePart(*first, lock);
    }
}

// Called with m_mutex held by lock, which holds it again on return.
void CWorkerPool::HelpWithOnePart(SJob& job, std::unique_lock<std::mutex>& lock)
{
    ++job.helpers;
    lock.unlock();
    RunParts(job, 1);
    lock.lock();
    if (--job.helpers == 0)
        NoteJobHelped();
}

// The oldest job posted from inside parts with parts left, those of the
// first part of the outermost ForEach first.
CWorkerPool::SJob* CWorkerPool::FindNestedJob() const
{
    SJob* found = nullptr;
    for (SJob* job : m_jobs) {
        if (!job->nested || !job->HasParts())
            continue;
        if (job->outerPart == 0)
            return job;
        if (found == nullptr)
            found = job;
    }
    return found;
}

void CWorkerPool::WorkerLoop(int number)
{
    t_insideParts = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        SJob* job = FindJob(number);
        if (job == nullptr && !m_stopping) {
            // A calculation posts its ForEach calls one soon after the
            // other: the thread looks out for the next one a little while
            // before it sleeps (waking a sleeping thread takes longer than
            // many a part).
            const unsigned seen = GetEvents(false);
            lock.unlock();
            WaitForEvents(seen, false);
            lock.lock();
            job = FindJob(number);
            if (job == nullptr && !m_stopping) {
                SSleeper& me = *m_sleeperSlots[static_cast<std::size_t>(number)];
                me.woken = false;
                m_sleepers.push_back(&me);
                me.wake.wait(lock, [&me] { return me.woken; });
                continue;
            }
        }
        if (m_stopping)
            return;
        // The threads still asleep wake in a tree, two by each woken one,
        // while there are parts for them: the poster is not held up waking
        // them all.
        const SWoken woken = WakeSleepersFor(*job);
        if (woken.count > 0) {
            lock.unlock();
            NotifyWoken(woken);
            lock.lock();
            // The job may be done meanwhile: it is looked for again.
            job = FindJob(number);
            if (job == nullptr)
                continue;
        }
        ++job->helpers;
        lock.unlock();
        RunParts(*job);
        lock.lock();
        if (--job->helpers == 0)
            NoteJobHelped();
    }
}

// Called with m_mutex held: the last helper of a job is done.
void CWorkerPool::NoteJobHelped()
{
    m_helped.fetch_add(1, std::memory_order_release);
    m_done.notify_all();
}

unsigned CWorkerPool::GetEvents(bool helped) const
{
    return m_posted.load(std::memory_order_acquire) + (helped ? m_helped.load(std::memory_order_acquire) : 0U);
}

// Called with m_mutex held: up to two sleeping threads the cap leaves in
// use are marked woken, for parts of job the calling thread leaves.
CWorkerPool::SWoken CWorkerPool::WakeSleepersFor(const SJob& job)
{
    SWoken woken;
    const std::size_t next = job.next.load(std::memory_order_relaxed);
    const std::size_t left = next < job.count ? job.count - next : 0;
    const int inUse = GetThreadLimit() - 1;
    for (std::size_t i = m_sleepers.size();
         i-- > 0 && woken.count < 2 && static_cast<std::size_t>(woken.count) + 1 < left;) {
        SSleeper* sleeper = m_sleepers[i];
        if (sleeper->number >= inUse)
            continue;
        sleeper->woken = true;
        woken.sleepers[woken.count++] = sleeper;
        m_sleepers.erase(m_sleepers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return woken;
}

void CWorkerPool::NotifyWoken(const SWoken& woken)
{
    // A sleeper lives as long as the pool: it may be notified without the
    // mutex, whatever its thread does meanwhile.
    for (int i = 0; i < woken.count; ++i)
        woken.sleepers[i]->wake.notify_one();
}

void CWorkerPool::WaitForEvents(unsigned seen, bool helped) const
{
    // Long enough to bridge the gaps between the ForEach calls of one
    // calculation, short enough to cost an idle machine nothing to speak
    // of; a busy one gets the core back at every yield.
    constexpr auto kLookOut = std::chrono::microseconds(200);
    const auto until = std::chrono::steady_clock::now() + kLookOut;
    for (unsigned round = 1;; ++round) {
        if (GetEvents(helped) != seen)
            return;
        if (round % 64 == 0) {
            if (std::chrono::steady_clock::now() >= until)
                return;
            std::this_thread::yield();
        }
        PauseBriefly();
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
        step.WaitForTurn(lock, me);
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
    SStep step(count);
    std::vector<SStepThread*> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        try {
            while (threads.size() < count) {
                if (m_freeStepThreads.empty()) {
                    m_stepThreads.push_back(std::make_unique<SStepThread>());
                    m_freeStepThreads.push_back(m_stepThreads.back().get());
                }
                threads.push_back(m_freeStepThreads.back());
                m_freeStepThreads.pop_back();
            }
        } catch (...) {
            // No thread to spare: the tasks run one after the other here.
            m_freeStepThreads.insert(m_freeStepThreads.end(), threads.begin(), threads.end());
            threads.clear();
        }
    }
    if (threads.empty()) {
        inTurn();
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        threads[i]->Give([&step, &task, i] {
            SStep::current = &step;
            SStep::currentTask = i;
            t_insideParts = true;
            {
                std::unique_lock<std::mutex> lock(step.mutex);
                step.WaitForTurn(lock, i);
            }
            try {
                task(i);
            } catch (...) {
                step.tasks[i].error = std::current_exception();
            }
            SStep::current = nullptr;
            // The last the thread does with the step.
            std::lock_guard<std::mutex> lock(step.mutex);
            step.tasks[i].state = SStep::EState::done;
            step.PassTurn();
        });
    }
    std::vector<std::size_t> waiting;
    for (;;) {
        waiting.clear();
        {
            std::unique_lock<std::mutex> lock(step.mutex);
            step.WaitForTurn(lock, count);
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
    {
        // Every task has finished: its thread is free again.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_freeStepThreads.insert(m_freeStepThreads.end(), threads.begin(), threads.end());
    }
    for (const SStep::STask& one : step.tasks)
        if (one.error)
            std::rethrow_exception(one.error);
}
