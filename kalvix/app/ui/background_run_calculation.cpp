/*
 * Runs calculations on worker threads and hands their results back from a polling timer. Start
 * adds a task with its own thread and starts the timer; the worker touches the task's copy and its
 * two atomic flags, while the task list and each task's run pointer are left to the thread that
 * calls these methods. A null run marks an unwanted task throughout. DeliverFinished takes the
 * wanted, finished tasks out one by one, then JoinEnded clears the unwanted ones that have ended.
 */
#include "kalvix/app/ui/background_run_calculation.h"

#include "kalvix/model/run/vekfile.h"

#include <QTimer>

#include <algorithm>

namespace {

// How often the window's thread looks for finished calculations.
constexpr int kPollMs = 15;

} // namespace

CBackgroundRunCalculation::CBackgroundRunCalculation(Finished finished)
    : m_finished(std::move(finished)), m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(kPollMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { DeliverFinished(); });
}

CBackgroundRunCalculation::~CBackgroundRunCalculation()
{
    m_timer->stop();
    CancelAll();
    for (const std::unique_ptr<STask>& task : m_tasks)
        if (task->thread.joinable())
            task->thread.join();
}

void CBackgroundRunCalculation::Start(CVekfile* run, std::unique_ptr<CVekfile> copy, Calculate calculate)
{
    Cancel(run);
    auto task = std::make_unique<STask>();
    task->run = run;
    task->copy = std::move(copy);
    task->started = std::chrono::steady_clock::now();
    STask* raw = task.get();
    // The raw pointer stays valid while m_tasks grows, because the vector moves the unique_ptrs
    // and not the tasks they own. done is set last, also for a task cancelled early, since
    // JoinEnded removes only tasks that report it.
    task->thread = std::thread([raw, calculate = std::move(calculate)] {
        if (!raw->cancelled.load())
            calculate(*raw->copy);
        raw->done.store(true);
    });
    m_tasks.push_back(std::move(task));
    m_timer->start();
}

void CBackgroundRunCalculation::Cancel(const CObject* run)
{
    for (const std::unique_ptr<STask>& task : m_tasks)
        if (task->run != nullptr && static_cast<const CObject*>(task->run) == run) {
            task->cancelled.store(true);
            task->run = nullptr;
        }
}

void CBackgroundRunCalculation::CancelAll()
{
    for (const std::unique_ptr<STask>& task : m_tasks) {
        task->cancelled.store(true);
        task->run = nullptr;
    }
}

bool CBackgroundRunCalculation::IsCalculating(const CVekfile* run) const
{
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [run](const std::unique_ptr<STask>& task) { return task->run != nullptr && task->run == run; });
}

bool CBackgroundRunCalculation::IsCalculating() const
{
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [](const std::unique_ptr<STask>& task) { return task->run != nullptr; });
}

std::chrono::milliseconds CBackgroundRunCalculation::GetElapsed() const
{
    std::chrono::milliseconds longest{0};
    const auto now = std::chrono::steady_clock::now();
    for (const std::unique_ptr<STask>& task : m_tasks)
        if (task->run != nullptr)
            longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(now - task->started));
    return longest;
}

void CBackgroundRunCalculation::JoinEnded()
{
    for (auto it = m_tasks.begin(); it != m_tasks.end();) {
        STask& task = **it;
        if (task.done.load() && task.run == nullptr) {
            if (task.thread.joinable())
                task.thread.join();
            it = m_tasks.erase(it);
        } else {
            ++it;
        }
    }
}

int CBackgroundRunCalculation::DeliverFinished()
{
    int delivered = 0;
    // The finished call may start or cancel calculations: one task at a time.
    for (;;) {
        auto it = std::find_if(m_tasks.begin(), m_tasks.end(), [](const std::unique_ptr<STask>& task) {
            return task->run != nullptr && task->done.load();
        });
        if (it == m_tasks.end())
            break;
        // The task leaves the list before m_finished is called, because that call may reach Start,
        // whose push_back would invalidate the iterator. The next pass searches from the beginning
        // again.
        std::unique_ptr<STask> task = std::move(*it);
        m_tasks.erase(it);
        if (task->thread.joinable())
            task->thread.join();
        CVekfile* run = task->run;
        task->run = nullptr;
        if (m_finished)
            m_finished(run, *task->copy);
        ++delivered;
    }
    JoinEnded();
    // A cancelled task still calculating keeps the list non-empty, so the timer runs on until a
    // later tick can join its thread.
    if (m_tasks.empty())
        m_timer->stop();
    return delivered;
}

int CBackgroundRunCalculation::WaitAndDeliver()
{
    for (const std::unique_ptr<STask>& task : m_tasks)
        if (task->thread.joinable())
            task->thread.join();
    return DeliverFinished();
}
