#pragma once
// Millisecond ticks and sleeping, through one replaceable clock so that code
// which waits (a retry after 5000 ms, a timeout) can be tested without
// waiting: install a FakeClock and every Sleep advances it at once.

#include "platform/afx/types.h"

#include <atomic>

namespace kalvix::win {

class IClock
{
public:
    virtual ~IClock() = default;
    // Monotonic milliseconds.
    virtual ULONGLONG TickCount64() = 0;
    virtual void Sleep(DWORD dwMilliseconds) = 0;
};

// A clock that only moves when told to or when something sleeps on it. Safe
// to read and advance from several threads.
class FakeClock : public IClock
{
public:
    explicit FakeClock(ULONGLONG start = 1000) : m_now(start) {}
    ULONGLONG TickCount64() override;
    void Sleep(DWORD dwMilliseconds) override;  // advances, records the call
    void Advance(ULONGLONG ms);
    ULONGLONG TotalSlept() const;
    unsigned SleepCalls() const;

private:
    std::atomic<ULONGLONG> m_now;
    std::atomic<ULONGLONG> m_slept{0};
    std::atomic<unsigned> m_calls{0};
};

// Installs the clock every GetTickCount/Sleep/CEvent wait uses; nullptr
// restores the system clock. The caller keeps ownership.
void SetClockForTesting(IClock* clock);
// The test clock in use, nullptr for the system clock.
IClock* ClockForTesting();

// Restores the system clock when it goes out of scope.
class ScopedTestClock
{
public:
    explicit ScopedTestClock(IClock* clock) { SetClockForTesting(clock); }
    ~ScopedTestClock() { SetClockForTesting(nullptr); }
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;
};

}  // namespace kalvix::win

// Milliseconds since an arbitrary start, monotonic; wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD dwMilliseconds);
