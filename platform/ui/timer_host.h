// Window timers: SetTimer(id, ms) / KillTimer(id) / OnTimer(id), one QTimer
// per id. Derive from CTimerHost next to the Qt base class.
#pragma once

#include "platform/afx/types.h"

#include <map>
#include <memory>

class QTimer;
class QObject;

class CTimerHost
{
public:
    CTimerHost();
    virtual ~CTimerHost();
    CTimerHost(const CTimerHost&) = delete;
    CTimerHost& operator=(const CTimerHost&) = delete;

    // Starts (or restarts with the new period) the timer with that id and
    // returns the id; 0 for the id 0.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, std::nullptr_t = nullptr);
    // FALSE when no timer with that id runs. Safe inside OnTimer.
    BOOL KillTimer(UINT_PTR id);
    bool IsTimerRunning(UINT_PTR id) const;

protected:
    virtual void OnTimer(UINT_PTR id) = 0;

private:
    std::unique_ptr<QObject> m_owner;
    std::map<UINT_PTR, QTimer*> m_timers;
};
