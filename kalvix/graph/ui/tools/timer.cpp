/*
 * Wraps one window timer in a hidden child widget. A window must be created before a start can
 * succeed; ticks then pass through the id check to the handler. The held id doubles as the running
 * flag, so clearing it both marks the timer stopped and shuts out late ticks.
 */
#include "kalvix/graph/ui/tools/timer.h"

#include <QApplication>

namespace {

QWidget* TimerMainWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // A timer without a parent is itself a top-level widget, so timers are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!qobject_cast<CTimer*>(w) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

CTimer::CTimer() : QWidget(nullptr, Qt::Tool)
{
    setObjectName(QStringLiteral("CTimer"));
    setWindowTitle(QStringLiteral("CTimer"));
}

CTimer::~CTimer()
{
    DestroyWindow();
}

BOOL CTimer::CreateTimerWindow(QWidget* parent)
{
    if (m_window)
        return TRUE;
    if (!parent)
        parent = TimerMainWindow();
    if (!parent)
        return FALSE;
    setParent(parent, Qt::Widget);
    setGeometry(0, 0, 0, 0);
    hide();
    m_window = true;
    return TRUE;
}

BOOL CTimer::DestroyWindow()
{
    // Must come before the window flag is cleared, since Stop kills the timer only while that flag
    // is set.
    Stop();
    m_callback = nullptr;
    if (!m_window)
        return FALSE;
    m_window = false;
    setParent(nullptr);
    return TRUE;
}

void CTimer::SetCallback(TimerHandler handler)
{
    m_callback = std::move(handler);
}

void CTimer::SetInterval(UINT ms)
{
    m_interval = ms;
    // A running timer is restarted to take up the new interval; a stopped one stays stopped.
    if (IsRunning())
        Start();
}

UINT_PTR CTimer::Start()
{
    if (IsRunning())
        Stop();
    if (!m_window)
        return 0;
    m_timerId = SetTimer(1, m_interval);
    return m_timerId;
}

BOOL CTimer::Stop()
{
    BOOL result = FALSE;
    if (m_timerId != 0 && m_window)
        result = KillTimer(m_timerId);
    m_timerId = 0;
    return result;
}

UINT_PTR CTimer::Enable(BOOL enable)
{
    if (enable)
        return Start();
    return IsRunning() ? Stop() : 0;
}

void CTimer::OnTimer(UINT_PTR id)
{
    if (id == 0 || id != m_timerId || !m_callback)
        return;
    // A copy: the handler may replace itself or stop the timer.
    const TimerHandler handler = m_callback;
    handler(STimerTick{this});
}

std::unique_ptr<CTimer> StartExpiryTimer(QWidget* owner, UINT ms, std::function<void()> onExpiry)
{
    auto timer = std::make_unique<CTimer>();
    timer->CreateTimerWindow(owner);
    timer->SetInterval(ms);
    timer->SetCallback([expiry = std::move(onExpiry)](const STimerTick& tick) {
        // Stopped before the call, so a handler that runs a nested event loop cannot be entered by
        // a second tick.
        tick.timer->Stop();
        if (expiry)
            expiry();
        return 0;
    });
    // If no window could be created this returns 0, and the timer handed back never fires.
    timer->Start();
    return timer;
}
