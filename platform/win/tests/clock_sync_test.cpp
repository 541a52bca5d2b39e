/*
 * Exercises the tick clock, events, locks and thread priorities, partly on a fake clock and partly
 * in real time. A FakeClock is installed for a scope by ScopedTestClock; the tests then compare
 * the time slept on it with the real time that passed, to show that nothing really waited. Where
 * threads are used, they are joined before their final results are checked, so plain variables can
 * carry those results.
 */
#include "platform/win/clock.h"
#include "platform/win/sync.h"
#include "platform/win/thread_priority.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace clock_sync_test {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Real milliseconds since the given point, rounded down. It reads steady_clock directly, so an
// installed fake clock does not affect it.
long long ElapsedMs(SteadyClock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - since).count();
}

}  // namespace

TEST(TickClock, SystemTicksAreMonotonicAndFollowRealSleeps)
{
    ULONGLONG last = GetTickCount64();
    for (int i = 0; i < 10000; ++i) {
        const ULONGLONG now = GetTickCount64();
        // Equal readings are allowed, as many fall in the same millisecond. ASSERT stops at the
        // first step backwards instead of reporting thousands.
        ASSERT_GE(now, last);
        last = now;
    }
    const DWORD before = GetTickCount();
    Sleep(30);
    const DWORD after = GetTickCount();
    // Unsigned subtraction stays right even if the 32-bit count wraps between the two readings.
    // The upper bound is wide so that a busy machine does not fail the test.
    EXPECT_GE(static_cast<DWORD>(after - before), 30u);
    EXPECT_LT(static_cast<DWORD>(after - before), 5000u);
}

TEST(TickClock, TestClockMakesWaitingCodeRunAtOnce)
{
    kalvix::win::FakeClock clock(50000);
    kalvix::win::ScopedTestClock scope(&clock);
    EXPECT_EQ(GetTickCount(), 50000u);

    // The pattern of code that retries a locked file for 5000 ms.
    const auto realStart = SteadyClock::now();
    const DWORD start = GetTickCount();
    int attempts = 0;
    // The loop ends only because Sleep advances the fake clock: passes start at 0, 100, ... 4900
    // ms, which makes 50, and the clock then stands at 55000.
    while (GetTickCount() - start < 5000) {
        ++attempts;
        Sleep(100);
    }
    EXPECT_EQ(attempts, 50);
    EXPECT_EQ(clock.TotalSlept(), 5000u);
    EXPECT_EQ(clock.SleepCalls(), 50u);
    EXPECT_LT(ElapsedMs(realStart), 1000);

    // 55000 + 4294967295 is 4295022295, whose low 32 bits are 54999: that is what GetTickCount
    // must return.
    clock.Advance(0xFFFFFFFFull);  // GetTickCount wraps, GetTickCount64 does not
    EXPECT_EQ(GetTickCount(), static_cast<DWORD>(55000 + 0xFFFFFFFFull));
    EXPECT_EQ(GetTickCount64(), 55000 + 0xFFFFFFFFull);
}

TEST(Events, AutomaticAndManualReset)
{
    CEvent automatic;
    EXPECT_FALSE(automatic.Lock(0));
    automatic.SetEvent();
    EXPECT_TRUE(automatic.Lock(0));
    EXPECT_FALSE(automatic.Lock(0));  // one waiter per SetEvent

    CEvent manual(FALSE, TRUE);
    manual.SetEvent();
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.IsSet());
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(0));

    CEvent initiallySet(TRUE, TRUE);
    EXPECT_EQ(WaitForSingleObject(&initiallySet, 0), WAIT_OBJECT_0);
}

TEST(Events, TimeoutsRunOnTheReplaceableClock)
{
    // Declared outside the clock's scope so that the same event is waited on with both clocks.
    CEvent event;
    {
        kalvix::win::FakeClock clock;
        kalvix::win::ScopedTestClock scope(&clock);
        const auto realStart = SteadyClock::now();
        EXPECT_FALSE(event.Lock(5000));
        EXPECT_EQ(WaitForSingleObject(&event, 2000), WAIT_TIMEOUT);
        // The two failed waits add up: 5000 + 2000.
        EXPECT_EQ(clock.TotalSlept(), 7000u);
        EXPECT_LT(ElapsedMs(realStart), 1000);
        event.SetEvent();
        EXPECT_TRUE(event.Lock(5000));
        EXPECT_EQ(clock.TotalSlept(), 7000u);  // a set event does not wait
    }
    // With the system clock the timeout really passes.
    const auto start = SteadyClock::now();
    EXPECT_FALSE(event.Lock(60));
    // A few milliseconds below the 60 asked for, to allow for rounding.
    EXPECT_GE(ElapsedMs(start), 55);
}

TEST(Events, WaitersWakeWhenAnotherThreadSignals)
{
    CEvent ready;
    // Manual reset, so one SetEvent releases all three waiters, including one that reaches Lock
    // only after the signal.
    CEvent go(FALSE, TRUE);
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (go.Lock(10000))
                ++woken;
        });
    std::thread setter([&] {
        // Gives the waiters time to block first, so the wake-up path is likely to be used; the
        // expected count does not depend on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        go.SetEvent();
        ready.SetEvent();
    });
    EXPECT_TRUE(ready.Lock());
    for (auto& t : waiters)
        t.join();
    setter.join();
    EXPECT_EQ(woken.load(), 3);

    CEvent pulse;
    std::atomic<bool> released{false};
    // The time limit lets the join below return even when no pulse gets through, so a failure
    // shows in the check and not as a hang.
    std::thread waiter([&] { released = pulse.Lock(10000) != FALSE; });
    // Pulse until the waiter has been let through (it may not be waiting yet).
    for (int i = 0; i < 500 && !released; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pulse.PulseEvent();
    }
    waiter.join();
    EXPECT_TRUE(released.load());
    EXPECT_FALSE(pulse.IsSet());  // a pulse leaves the event reset
}

TEST(Locks, CriticalSectionIsRecursiveAndExcludesOtherThreads)
{
    CCriticalSection cs;
    {
        CSingleLock outer(&cs, TRUE);
        EXPECT_TRUE(outer.IsLocked());
        CSingleLock inner(&cs, TRUE);  // the same thread may lock again
        EXPECT_TRUE(inner.IsLocked());
        BOOL otherGot = TRUE;
        // Tried from another thread because the owner's own attempt would succeed on a recursive
        // lock.
        std::thread other([&] { otherGot = cs.Lock(0); });
        other.join();
        EXPECT_FALSE(otherGot);
        // Drops one of the two levels; outer keeps the section locked until the scope ends.
        EXPECT_TRUE(inner.Unlock());
        EXPECT_FALSE(inner.IsLocked());
    }
    BOOL otherGot = FALSE;
    // The thread that gets the lock must also release it, hence the Unlock inside the lambda.
    std::thread other([&] {
        otherGot = cs.Lock(0);
        if (otherGot)
            cs.Unlock();
    });
    other.join();
    EXPECT_TRUE(otherGot);  // the locks were released at the end of the scope

    // Owned by the test's thread from construction, so the contender's 20 ms run out.
    CMutex mutex(TRUE);
    BOOL got = TRUE;
    std::thread contender([&] { got = mutex.Lock(20); });
    contender.join();
    EXPECT_FALSE(got);
    mutex.Unlock();
}

TEST(ThreadPriority, LevelsBecomeNiceValuesAndAThreadChangesOnlyItself)
{
    // Pairs of priority level and expected nice value. The last two are levels without a name
    // here: -7 is expected to give the same as LOWEST, and 7 the same as HIGHEST.
    const int levels[][2] = {{THREAD_PRIORITY_IDLE, 19}, {THREAD_PRIORITY_LOWEST, 10}, {THREAD_PRIORITY_BELOW_NORMAL, 5},
                             {THREAD_PRIORITY_NORMAL, 0}, {THREAD_PRIORITY_ABOVE_NORMAL, -5}, {THREAD_PRIORITY_HIGHEST, -10},
                             {THREAD_PRIORITY_TIME_CRITICAL, -20}, {-7, 10}, {7, -10}};
    for (const auto& level : levels)
        EXPECT_EQ(NiceValueOfThreadPriority(level[0]), level[1]) << level[0];

    // Lowering needs no privilege.
    const int mine = GetCurrentThreadPriority();
    BOOL set = FALSE;
    int seen = 0;
    // Run on a thread of its own because raising a lowered priority again can need a privilege,
    // which would leave the test's thread at idle. The join in the same statement makes set and
    // seen ready to read.
    std::thread([&] {
        set = SetCurrentThreadPriority(THREAD_PRIORITY_IDLE);
        seen = GetCurrentThreadPriority();
    }).join();
    EXPECT_TRUE(set);
    EXPECT_EQ(seen, THREAD_PRIORITY_IDLE);
    EXPECT_EQ(GetCurrentThreadPriority(), mine);
}

}  // namespace clock_sync_test
