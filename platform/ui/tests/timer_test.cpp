#include "platform/ui/timer_host.h"
#include "platform/ui/tests/test_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace timer_test {

namespace {

class CCountingTimers : public CTimerHost
{
public:
    std::map<UINT_PTR, int> fired;
    std::function<void(UINT_PTR)> onTimer;

protected:
    void OnTimer(UINT_PTR id) override
    {
        ++fired[id];
        if (onTimer)
            onTimer(id);
    }
};

// Runs the event loop until the condition holds or the time is up.
bool RunUntil(const std::function<bool()>& done, int limitMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

TEST(TimerHost, TimersFireByIdUntilKilled)
{
    kalvix::ui::test::App();
    CCountingTimers timers;
    EXPECT_EQ(timers.SetTimer(0, 10), 0u);
    EXPECT_EQ(timers.SetTimer(7, 5), 7u);
    EXPECT_EQ(timers.SetTimer(8, 5), 8u);
    // Killing a timer from inside its own OnTimer stops it at once.
    timers.onTimer = [&](UINT_PTR id) {
        if (id == 7 && timers.fired[7] == 3) {
            EXPECT_TRUE(timers.KillTimer(7));
        }
    };
    ASSERT_TRUE(RunUntil([&] { return timers.fired[8] >= 8; }));
    EXPECT_EQ(timers.fired[7], 3);
    EXPECT_FALSE(timers.IsTimerRunning(7));
    EXPECT_FALSE(timers.KillTimer(7));
    EXPECT_FALSE(timers.KillTimer(99));
    EXPECT_EQ(timers.fired.count(0), 0u);
}

TEST(TimerHost, SettingAnIdAgainRestartsTheSameTimer)
{
    kalvix::ui::test::App();
    CCountingTimers timers;
    timers.SetTimer(1, 10000);
    timers.SetTimer(1, 5);   // replaces the period, no second timer
    ASSERT_TRUE(RunUntil([&] { return timers.fired[1] >= 2; }));
    EXPECT_TRUE(timers.KillTimer(1));
    const int count = timers.fired[1];
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(timers.fired[1], count) << "no timer with that id is left";
}

TEST(TimerHost, DestroyingTheHostStopsItsTimers)
{
    kalvix::ui::test::App();
    auto timers = std::make_unique<CCountingTimers>();
    timers->SetTimer(3, 1);
    timers.reset();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);   // must not call a dead host
    SUCCEED();
}

} // namespace

}  // namespace timer_test
