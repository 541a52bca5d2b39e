#include "kalvix/graph/ui/tools/timer.h"

#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace timer_test {

namespace {

struct TickCounter
{
    int ticks = 0;
    CTimer* last = nullptr;
    int OnTick(const STimerTick& tick)
    {
        last = tick.timer;
        ++ticks;
        return 1;
    }
};

// A handler counting into the counter; the token expires once the timer
// no longer holds the handler.
TimerHandler CountedCallback(TickCounter* counter, std::weak_ptr<int>* token = nullptr)
{
    auto alive = std::make_shared<int>(0);
    if (token != nullptr)
        *token = alive;
    return [counter, alive](const STimerTick& tick) { return counter->OnTick(tick); };
}

// Handles events until done() holds (at most ten seconds: a loaded machine
// may hold the timer's ticks back); the time it took.
template <class Done>
qint64 PumpUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return clock.elapsed();
}

class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    QWidget mainWindow;
    TickCounter counter;
};

TEST_F(TimerTest, NewTimerTicksEverySecondOnceCreatedAndStarted)
{
    CTimer timer;
    EXPECT_EQ(timer.GetInterval(), 1000u);
    EXPECT_EQ(timer.Start(), 0u);   // no window yet
    ASSERT_TRUE(timer.CreateTimerWindow(&mainWindow));
    EXPECT_FALSE(timer.isVisible());
    timer.SetCallback(CountedCallback(&counter));
    EXPECT_EQ(timer.Start(), 1u);
    EXPECT_TRUE(timer.IsRunning());
    timer.SetInterval(20);   // restarts with the new interval
    const qint64 took = PumpUntil([this] { return counter.ticks >= 3; });
    EXPECT_GE(counter.ticks, 3);
    // Three ticks of the old 1000 ms would take nearly three seconds.
    EXPECT_LT(took, 2500);
    EXPECT_EQ(counter.last, &timer);
}

TEST_F(TimerTest, StartingARunningTimerRestartsRatherThanDoubling)
{
    CTimer timer;
    timer.CreateTimerWindow(&mainWindow);
    timer.SetCallback(CountedCallback(&counter));
    timer.SetInterval(40);
    timer.Start();
    timer.Start();
    timer.Start();
    // One timer ticks at most once in each 40 ms that passed (and a loaded
    // machine makes it fewer), three timers three times as often.
    const qint64 took = PumpUntil([this] { return counter.ticks >= 5; });
    EXPECT_GE(counter.ticks, 5);
    EXPECT_LE(counter.ticks, took / 38 + 2);
}

TEST_F(TimerTest, ALateTickAfterStopIsIgnoredAndEnableZeroOnAStoppedTimerDoesNothing)
{
    CTimer timer;
    timer.CreateTimerWindow(&mainWindow);
    timer.SetCallback(CountedCallback(&counter));
    EXPECT_EQ(timer.Enable(FALSE), 0u);
    EXPECT_FALSE(timer.IsRunning());
    timer.Enable(TRUE);
    timer.Stop();
    timer.OnTimer(1);   // a tick of the old id arriving late
    EXPECT_EQ(counter.ticks, 0);
    EXPECT_FALSE(timer.Stop());
}

TEST_F(TimerTest, TheTimerOwnsItsCallback)
{
    std::weak_ptr<int> first;
    std::weak_ptr<int> second;
    std::weak_ptr<int> third;
    {
        CTimer timer;
        timer.CreateTimerWindow(&mainWindow);
        timer.SetCallback(CountedCallback(&counter, &first));
        timer.SetCallback(CountedCallback(&counter, &second));
        EXPECT_TRUE(first.expired());
        EXPECT_FALSE(second.expired());
        timer.DestroyWindow();
        EXPECT_TRUE(second.expired());
        timer.SetCallback(CountedCallback(&counter, &third));
        EXPECT_FALSE(third.expired());
    }
    EXPECT_TRUE(third.expired());
}

} // namespace

} // namespace timer_test
