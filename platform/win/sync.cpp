/*
 * Builds the lock and event classes on standard mutexes and a condition variable. Critical
 * sections and mutexes share one timed lock routine, while an event keeps a flag and a pulse
 * counter under its own mutex and lets a waiter through on either. Under a test clock, a timed
 * wait that cannot succeed at once sleeps its whole timeout on that clock and tries once more.
 * CSingleLock and WaitForSingleObject work through the CSyncObject interface, so they take any of
 * these objects.
 */
#include "platform/win/sync.h"

#include "platform/win/clock.h"

#include <chrono>

namespace {

// Waits on a timed lockable, measuring time with the replaceable clock: with
// a test clock the wait is one attempt, then the clock is advanced.
template <typename Lockable>
BOOL TimedLock(Lockable& m, DWORD dwTimeout)
{
    // INFINITE is itself a DWORD, so it has to be caught before the timeout is used as a count of
    // milliseconds.
    if (dwTimeout == INFINITE) {
        m.lock();
        return TRUE;
    }
    if (m.try_lock())
        return TRUE;
    if (dwTimeout == 0)
        return FALSE;
    if (kalvix::win::ClockForTesting()) {
        Sleep(dwTimeout);
        return m.try_lock() ? TRUE : FALSE;
    }
    return m.try_lock_for(std::chrono::milliseconds(dwTimeout)) ? TRUE : FALSE;
}

}  // namespace

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    return TimedLock(m_mutex, dwTimeout);
}

BOOL CCriticalSection::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR, void*)
    : m_bSignalled(bInitiallyOwn != FALSE), m_bManualReset(bManualReset != FALSE)
{}

BOOL CEvent::SetEvent()
{
    {
        std::lock_guard lock(m_mutex);
        m_bSignalled = true;
    }
    // A manual-reset flag stays set for every waiter, so all are woken; an automatic one can be
    // taken by a single waiter, so one is enough.
    if (m_bManualReset)
        m_cv.notify_all();
    else
        m_cv.notify_one();
    return TRUE;
}

BOOL CEvent::ResetEvent()
{
    std::lock_guard lock(m_mutex);
    m_bSignalled = false;
    return TRUE;
}

BOOL CEvent::PulseEvent()
{
    {
        std::lock_guard lock(m_mutex);
        // The counter carries the pulse, since the flag is already clear when a waiter runs. A
        // Lock that starts later reads the new count and is not released by this pulse.
        ++m_nPulse;
        m_bSignalled = false;
    }
    if (m_bManualReset)
        m_cv.notify_all();
    else
        m_cv.notify_one();
    return TRUE;
}

BOOL CEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_bSignalled;
}

BOOL CEvent::Lock(DWORD dwTimeout)
{
    std::unique_lock lock(m_mutex);
    const unsigned long pulseAtStart = m_nPulse;
    // Needs m_mutex held: testing and clearing an automatic event's flag must be one step, or two
    // waiters could take the same signal.
    auto take = [&]() -> bool {
        if (m_bSignalled) {
            if (!m_bManualReset)
                m_bSignalled = false;
            return true;
        }
        if (m_nPulse != pulseAtStart)
            return true;
        return false;
    };
    if (take())
        return TRUE;
    if (dwTimeout == 0)
        return FALSE;
    if (dwTimeout == INFINITE) {
        // The predicate guards against spurious wake-ups. The mutex stays held from its last check
        // to take(), so no other thread can take the flag in between.
        m_cv.wait(lock, [&] { return m_bSignalled || m_nPulse != pulseAtStart; });
        return take() ? TRUE : FALSE;
    }
    if (kalvix::win::ClockForTesting()) {
        // Test clock: the whole timeout passes at once on that clock.
        lock.unlock();
        // Slept without the mutex, so that other threads can signal the event meanwhile.
        Sleep(dwTimeout);
        lock.lock();
        return take() ? TRUE : FALSE;
    }
    m_cv.wait_for(lock, std::chrono::milliseconds(dwTimeout), [&] { return m_bSignalled || m_nPulse != pulseAtStart; });
    return take() ? TRUE : FALSE;
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR, void*)
{
    if (bInitiallyOwn)
        m_mutex.lock();
}

BOOL CMutex::Lock(DWORD dwTimeout)
{
    return TimedLock(m_mutex, dwTimeout);
}

BOOL CMutex::Unlock()
{
    m_mutex.unlock();
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject)
{
    if (bInitialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    if (m_bAcquired)
        Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeout)
{
    // An object already held is not locked a second time, because the destructor unlocks just
    // once. A null object gives FALSE.
    if (!m_pObject || m_bAcquired)
        return m_bAcquired;
    m_bAcquired = m_pObject->Lock(dwTimeout);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    if (m_pObject && m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

DWORD WaitForSingleObject(CSyncObject* pObject, DWORD dwMilliseconds)
{
    if (!pObject)
        return WAIT_FAILED;
    // On WAIT_OBJECT_0 the object stays acquired, so the caller has to unlock a mutex or critical
    // section afterwards.
    return pObject->Lock(dwMilliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
