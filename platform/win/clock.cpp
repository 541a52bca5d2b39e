/*
 * Answers the global tick and sleep calls from the steady clock and the running thread, or from a
 * test clock while one is installed. The installed pointer is a single atomic global that each
 * call loads once, so a swap takes effect at the next call.
 */
#include "platform/win/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace kalvix::win {

namespace {
std::atomic<IClock*> g_clock{nullptr};
}  // namespace

static ULONGLONG SystemTicks()
{
    return static_cast<ULONGLONG>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

ULONGLONG FakeClock::TickCount64()
{
    return m_now;
}

void FakeClock::Sleep(DWORD dwMilliseconds)
{
    m_now += dwMilliseconds;
    m_slept += dwMilliseconds;
    ++m_calls;
}

void FakeClock::Advance(ULONGLONG ms)
{
    m_now += ms;
}
ULONGLONG FakeClock::TotalSlept() const
{
    return m_slept;
}
unsigned FakeClock::SleepCalls() const
{
    return m_calls;
}

void SetClockForTesting(IClock* clock)
{
    g_clock.store(clock);
}
IClock* ClockForTesting()
{
    return g_clock.load();
}

}  // namespace kalvix::win

ULONGLONG GetTickCount64()
{
    if (kalvix::win::IClock* c = kalvix::win::ClockForTesting())
        return c->TickCount64();
    return kalvix::win::SystemTicks();
}

DWORD GetTickCount()
{
    // Keeps the low 32 bits: 4294967301 ms reads as 5, and an unsigned subtraction of two readings
    // still spans the wrap.
    return static_cast<DWORD>(GetTickCount64() & 0xFFFFFFFFu);
}

void Sleep(DWORD dwMilliseconds)
{
    if (kalvix::win::IClock* c = kalvix::win::ClockForTesting()) {
        c->Sleep(dwMilliseconds);
        return;
    }
    if (dwMilliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
