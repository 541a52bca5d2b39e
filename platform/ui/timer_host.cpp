#include "platform/ui/timer_host.h"

#include <QObject>
#include <QTimer>

CTimerHost::CTimerHost() : m_owner(std::make_unique<QObject>()) {}

CTimerHost::~CTimerHost()
{
    for (auto& [id, timer] : m_timers)
        timer->stop();
}

UINT_PTR CTimerHost::SetTimer(UINT_PTR id, UINT elapseMs, std::nullptr_t)
{
    if (id == 0)
        return 0;
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(m_owner.get());
        QObject::connect(timer, &QTimer::timeout, m_owner.get(), [this, id] {
            // A timer killed earlier in this round of events stays quiet.
            if (IsTimerRunning(id))
                OnTimer(id);
        });
    }
    timer->start(static_cast<int>(std::min<UINT>(elapseMs, 0x7FFFFFFF)));
    return id;
}

BOOL CTimerHost::KillTimer(UINT_PTR id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return FALSE;
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
    return TRUE;
}

bool CTimerHost::IsTimerRunning(UINT_PTR id) const
{
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}
