#pragma once
// Thread synchronisation with the class library's interfaces: critical
// sections, events, mutexes and CSingleLock. Timed waits measure time with
// the replaceable clock of clock.h, so a test clock makes them return at once.

#include "platform/afx/types.h"

#include <condition_variable>
#include <mutex>

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

class CSyncObject
{
public:
    virtual ~CSyncObject() = default;
    // TRUE when acquired within dwTimeout ms (INFINITE waits for ever).
    virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

// Recursive, like the platform's critical section.
class CCriticalSection : public CSyncObject
{
public:
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex m_mutex;
};

class CEvent : public CSyncObject
{
public:
    // A manual-reset event stays set until ResetEvent; an automatic one lets
    // exactly one waiter through per SetEvent.
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCTSTR lpszName = nullptr,
                    void* lpsaAttribute = nullptr);
    BOOL SetEvent();
    BOOL ResetEvent();
    // Lets the waiters go (all for manual reset, one otherwise) and resets.
    BOOL PulseEvent();
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override { return TRUE; }
    BOOL IsSet() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bSignalled;
    bool m_bManualReset;
    unsigned long m_nPulse = 0;
};

// A mutex owned by one thread at a time (recursively). In-process only.
class CMutex : public CSyncObject
{
public:
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCTSTR lpszName = nullptr, void* lpsaAttribute = nullptr);
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex m_mutex;
};

class CSingleLock
{
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();  // unlocks when still locked
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD dwTimeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_bAcquired; }

private:
    CSyncObject* m_pObject;
    BOOL m_bAcquired = FALSE;
};

// WAIT_OBJECT_0 when the object was acquired, WAIT_TIMEOUT otherwise.
DWORD WaitForSingleObject(CSyncObject* pObject, DWORD dwMilliseconds);
