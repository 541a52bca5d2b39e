// The program's repeating timer: a hidden tool window that owns one window
// timer and calls back its owner's member on every tick (event code 1, the
// timer itself). Starting a running timer restarts it; a tick that arrives
// after Stop is ignored.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "platform/ui/timer_host.h"

#include <QWidget>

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
    // Stops the timer, deletes the callback and ends the window.
    BOOL DestroyWindow();

    // Keeps the callback (the timer owns it) and deletes the one held before.
    CMemberPtrBase* SetCallback(CMemberPtrBase* callback);
    void SetInterval(UINT ms);
    UINT GetInterval() const { return m_interval; }
    UINT_PTR Start();
    BOOL Stop();
    UINT_PTR Enable(BOOL enable);
    BOOL IsRunning() const { return m_timerId != 0; }

    // The window's timer message: ticks of the held id reach the callback.
    void OnTimer(UINT_PTR id) override;

    // Where the main window comes from (tests and the application set it).
    static void SetMainWindowSource(QWidget* (*source)());

private:
    UINT_PTR m_timerId = 0;
    UINT m_interval = 1000;
    CMemberPtrBase* m_callback = nullptr;
    bool m_window = false;
};
