// The program's repeating timer: a hidden tool window that owns one window
// timer and calls its handler on every tick with the timer itself. Starting
// a running timer restarts it; a tick that arrives after Stop is ignored.
#pragma once

#include "platform/ui/timer_host.h"

#include <QWidget>

#include <functional>
#include <memory>

class CTimer;

// One tick of a timer.
struct STimerTick {
    CTimer* timer = nullptr;
};
using TimerHandler = std::function<int(const STimerTick&)>;

class CTimer : public QWidget, public CTimerHost
{
    Q_OBJECT

public:
    CTimer();
    ~CTimer() override;

    // Creates the hidden window as a child of the given window, else of the
    // application's main window; 0 when there is none.
    BOOL CreateTimerWindow(QWidget* parent = nullptr);
    BOOL Create(QWidget* parent = nullptr) { return CreateTimerWindow(parent); }
    BOOL HasWindow() const { return m_window; }
    // Stops the timer, drops the handler and ends the window.
    BOOL DestroyWindow();

    // Keeps the handler in place of the one before (an empty one: none).
    void SetCallback(TimerHandler handler);
    void SetInterval(UINT ms);
    UINT GetInterval() const { return m_interval; }
    UINT_PTR Start();
    BOOL Stop();
    UINT_PTR Enable(BOOL enable);
    BOOL IsRunning() const { return m_timerId != 0; }

    // The window's timer message: ticks of the held id reach the handler.
    void OnTimer(UINT_PTR id) override;

private:
    UINT_PTR m_timerId = 0;
    UINT m_interval = 1000;
    TimerHandler m_callback;
    bool m_window = false;
};

// A timer with its window under owner, started: after ms it stops itself and
// calls onExpiry once (the windows that cancel themselves when left open).
std::unique_ptr<CTimer> StartExpiryTimer(QWidget* owner, UINT ms, std::function<void()> onExpiry);
