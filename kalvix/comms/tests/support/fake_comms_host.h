/*
 * Stands in for the manager's surroundings so that a test decides every answer and the moment at
 * which deferred work runs. The public fields are the answers, read afresh at each call, so a
 * change takes effect at the next question. Timer callbacks run inside Tick and posted tasks
 * inside RunUiTasks, both on the thread of the caller. Only the task queue is guarded by a mutex;
 * the other fields have no locking.
 */
#pragma once
// A communications manager host for the tests: settings they set, a
// real-time flag, USB answers, a poll timer they tick by hand and a queue
// of tasks for the user-interface thread that they run when they choose.

#include "kalvix/comms/layer/comms_manager_host.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class CFakePollTimer : public ICommsPollTimer
{
public:
    explicit CFakePollTimer(std::function<void()> tick) : m_tick(std::move(tick)) {}
    void Start(int intervalMs) override
    {
        m_running = true;
        m_interval = intervalMs;
        ++starts;
    }
    void Stop() override { m_running = false; }
    bool IsRunning() const override { return m_running; }
    int GetInterval() const override { return m_interval; }
    void Tick()
    {
        // A tick before Start or after Stop is dropped, as a stopped timer would not fire.
        if (m_running)
            m_tick();
    }
    int starts = 0;

private:
    std::function<void()> m_tick;
    bool m_running = false;
    int m_interval = 0;
};

class CFakeCommsHost : public ICommsManagerHost
{
public:
    bool GetSettings(SCommsManagerSettings& out) const override
    {
        // Without options, out is left as the caller passed it.
        if (!hasOptions)
            return false;
        out = settings;
        return true;
    }
    bool IsRealTimeModeActive() const override { return realTime; }
    bool HasMainWindow() const override { return mainWindow; }
    std::unique_ptr<ICommsPollTimer> CreatePollTimer(std::function<void()> tick) override
    {
        auto made = std::make_unique<CFakePollTimer>(std::move(tick));
        // The caller owns the timer and this pointer only observes it, so it dangles once the
        // owner destroys the timer. A second call makes it point to the newer one.
        timer = made.get();
        return made;
    }
    void PostToUiThread(std::function<void()> task) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_tasks.push_back(std::move(task));
    }
    // Runs the queued tasks; how many ran.
    int RunUiTasks()
    {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Swapping the queue out lets the tasks run without the lock, so a task may post
            // another without deadlocking on the non-recursive mutex. That new task waits for the
            // next call and is not in this count.
            tasks.swap(m_tasks);
        }
        for (auto& task : tasks)
            task();
        return static_cast<int>(tasks.size());
    }
    bool IsUsbLoggerAttached() const override { return usbLogger; }
    bool IsUsbOtherDeviceAttached() const override { return usbOther; }
    bool CanOpenPort(const CString& name) const override
    {
        // The name is kept even when the answer is no, and each call overwrites the last; the
        // field is mutable because this method is const.
        opened = static_cast<const char*>(name);
        return ports.count(opened) != 0;
    }

    SCommsManagerSettings settings;
    bool hasOptions = true;
    bool realTime = false;
    bool mainWindow = true;
    bool usbLogger = false;
    bool usbOther = false;
    std::set<std::string> ports;
    mutable std::string opened;
    CFakePollTimer* timer = nullptr;

private:
    std::mutex m_lock;
    std::deque<std::function<void()>> m_tasks;
};
