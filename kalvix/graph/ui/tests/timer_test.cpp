#include "kalvix/graph/ui/tools/timer.h"

#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace timer_test {

namespace {

struct TickCounter
{
    int ticks = 0;
    int other = 0;
    CTimer* last = nullptr;
    int OnTick(int count, va_list args)
    {
        if (count != 1) {
            ++other;
            return 0;
        }
        last = va_arg(args, CTimer*);
        ++ticks;
        return 1;
    }
};

// Counts the callback objects alive, to see the timer delete them.
struct CountedCallback : CMemberPtr<TickCounter>
{
    static inline int alive = 0;
    CountedCallback(TickCounter* owner) : CMemberPtr(owner, &TickCounter::OnTick) { ++alive; }
    ~CountedCallback() override { --alive; }
};

void TimerTestPump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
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
    timer.SetCallback(new CountedCallback(&counter));
    EXPECT_EQ(timer.Start(), 1u);
    EXPECT_TRUE(timer.IsRunning());
    timer.SetInterval(20);   // restarts with the new interval
    TimerTestPump(130);
    EXPECT_GE(counter.ticks, 3);
    EXPECT_EQ(counter.last, &timer);
}

TEST_F(TimerTest, StartingARunningTimerRestartsRatherThanDoubling)
{
    CTimer timer;
    timer.CreateTimerWindow(&mainWindow);
    timer.SetCallback(new CountedCallback(&counter));
    timer.SetInterval(40);
    timer.Start();
    timer.Start();
    timer.Start();
    TimerTestPump(170);
    // One timer: about four ticks, never the twelve of three timers.
    EXPECT_GE(counter.ticks, 2);
    EXPECT_LE(counter.ticks, 5);
}

TEST_F(TimerTest, ALateTickAfterStopIsIgnoredAndEnableZeroOnAStoppedTimerDoesNothing)
{
    CTimer timer;
    timer.CreateTimerWindow(&mainWindow);
    timer.SetCallback(new CountedCallback(&counter));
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
    {
        CTimer timer;
        timer.CreateTimerWindow(&mainWindow);
        timer.SetCallback(new CountedCallback(&counter));
        timer.SetCallback(new CountedCallback(&counter));
        EXPECT_EQ(CountedCallback::alive, 1);
        timer.DestroyWindow();
        EXPECT_EQ(CountedCallback::alive, 0);
        timer.SetCallback(new CountedCallback(&counter));
    }
    EXPECT_EQ(CountedCallback::alive, 0);
}

} // namespace

} // namespace timer_test
