/*
 * Tests the real-time bar graph along two paths. Some tests call OnTick and PlaceReading directly,
 * which opens slots and fills bars at once and gives exact results without threads. The others go
 * through Start, AddReading and Stop, where placing happens later, so they wait for a condition
 * while processing window events. Slots are kept newest first, whereas the bars run from oldest at
 * the left to newest at index 40.
 */
#include "kalvix/graph/ui/editors/g_real_time_bar_graph.h"
#include "platform/ui/tests/test_app.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace g_real_time_bar_graph_test {

SBarEntry Reading(long long time, int number, int kind)
{
    SBarEntry e;
    e.time = CMilliseconds(static_cast<__int64>(time));
    e.number = number;
    e.kind = kind;
    return e;
}

// Waits (processing the window thread's events) until the condition holds.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // wait. The time limit turns a condition that is never met into a failed check and not a hang.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class RealTimeBarGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        parent = std::make_unique<QWidget>();
        graph = new CGRealTimeBarGraph;
        graph->Create(parent.get(), CRect(0, 0, 400, 120));
        // Automatic adjustment is off so that the number of entries a test sets stays in force
        // while it feeds readings. The period matches the 1000 ms between the ticks of Feed.
        graph->SetAutoEntriesPerSlot(0);
        graph->SetPeriod(CMilliseconds(1000));
    }
    void TearDown() override
    {
        // The graph was created inside the parent window, so it is deleted first, while that
        // window still exists.
        delete graph;
        parent.reset();
    }
    // Ticks at t = 0, 1000, ... with the given good readings per slot.
    void Feed(int ticks, int readingsPerSlot)
    {
        for (int t = 0; t < ticks; ++t) {
            graph->OnTick(t * 1000LL);
            // The number is read after the tick, as the tick opens the slot that the following
            // readings belong to. They carry times from 10 ms into the slot, one millisecond
            // apart.
            const int number = graph->GetSlots().front().number;
            for (int r = 0; r < readingsPerSlot; ++r)
                graph->PlaceReading(Reading(t * 1000LL + 10 + r, number, SBarEntry::kReceived));
        }
    }
    std::unique_ptr<QWidget> parent;
    CGRealTimeBarGraph* graph = nullptr;
};

TEST_F(RealTimeBarGraphTest, OneReadingPerSlotShowsTwentyOneSlotsNewestAtTheRight)
{
    graph->SetEntriesPerSlot(1);
    Feed(30, 1);
    const auto& bars = graph->GetBars();
    // 21 slots of one bar with an empty bar between neighbours make 21 + 20 = 41. Readings
    // therefore stand at even indices and gaps at odd ones.
    ASSERT_EQ(bars.size(), 41u);
    std::set<int> shown;
    for (size_t i = 0; i < bars.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_EQ(bars[i].kind, SBarEntry::kReceived) << i;
            shown.insert(bars[i].number);
        } else {
            EXPECT_EQ(bars[i].kind, SBarEntry::kEmpty) << i;
        }
    }
    EXPECT_EQ(shown.size(), 21u);
    EXPECT_EQ(bars[40].number, graph->GetSlots().front().number);
    // Of the 30 slots fed, the newest 21 are shown, so the leftmost number is 20 below the
    // rightmost.
    EXPECT_EQ(bars[0].number, bars[40].number - 20);
    // The window shows them: green bars with the slot number under them.
    const CTSeries series = graph->GetSeries(graph->GetSeriesIndex());
    EXPECT_EQ(series.GetPointColor(40), graph->GetGoodColour());
    EXPECT_DOUBLE_EQ(series.GetYValue(40), 1.0);
    EXPECT_EQ(series.GetPointLabel(40), std::to_string(bars[40].number));
    // Slots that have left the window are dropped, so the strip does not grow with the running
    // time.
    EXPECT_LE(graph->GetSlots().size(), 22u);
}

// The bars stand in 3-D: their tops go back above the front of the bars,
// on a floor of their own colour, with no back wall behind them.
TEST_F(RealTimeBarGraphTest, TheBarsStandInThreeDimensionsOnTheirFloor)
{
    graph->SetEntriesPerSlot(1);
    Feed(30, 1);
    EXPECT_TRUE(graph->GetAspect().view3D);
    EXPECT_EQ(graph->GetAspect().orthoAngle, 55);
    const QImage picture = graph->GetPicture();
    const CRect plot = graph->GetPlotRect();
    const QPoint depth = graph->GetDepthOffset();
    ASSERT_GT(depth.x(), 0);
    ASSERT_GT(depth.y(), depth.x()) << "steeper than 45 degrees";
    const COLORREF good = graph->GetGoodColour();
    // COLORREF and QRgb order their channels differently, so the colour is taken apart and rebuilt
    // before it is compared with pixels.
    const QRgb goodPixel = qRgb(GetRValue(good), GetGValue(good), GetBValue(good));
    const QRgb floorPixel = qRgb(0x80, 0x80, 0x00);
    // A full bar's front reaches 1.0 of 1.2: its top lies at a sixth of
    // the plot; whatever is good-coloured above it is a bar's top face.
    const int frontTop = plot.top + plot.Height() / 6;
    int tops = 0, floor = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (pixel == goodPixel && y < frontTop - 1)
                ++tops;
            // The floor can show only in the band the depth offset opens above the plot's bottom
            // edge, so its colour is counted there and nowhere else.
            if (pixel == floorPixel && y > plot.bottom - depth.y() && y < plot.bottom)
                ++floor;
        }
    EXPECT_GT(tops, 0);
    EXPECT_GT(floor, 0);
    // No wall behind the bars: the panel's colour shows above the floor.
    const COLORREF panel = graph->GetBackgroundColour();
    EXPECT_EQ(picture.pixel(plot.left + 1, plot.top + 1), qRgb(GetRValue(panel), GetGValue(panel), GetBValue(panel)));
}

TEST_F(RealTimeBarGraphTest, AFaultyReadingOutsideEverySlotOpensASlotWithItsNumber)
{
    graph->SetEntriesPerSlot(1);
    Feed(3, 1);
    // Time 50000 lies far beyond the slots opened at 0, 1000 and 2000, so the reading gets a new
    // slot at the front, numbered 77 as the reading says.
    graph->PlaceReading(Reading(50000, 77, SBarEntry::kFaulty));
    EXPECT_EQ(graph->GetSlots().front().number, 77);
    EXPECT_EQ(graph->GetBars()[40].kind, SBarEntry::kFaulty);
    const CTSeries series = graph->GetSeries(graph->GetSeriesIndex());
    // A faulty reading's bar is lower, 0.8 against 1.0 for a good one, so the two differ by height
    // as well as colour.
    EXPECT_DOUBLE_EQ(series.GetYValue(40), 0.8);
    // A reading for a slot without a placeholder left adds a bar to it.
    graph->PlaceReading(Reading(50001, 77, SBarEntry::kFaulty));
    // The slot now has two entries although one per slot is set: that setting is the number of
    // places prepared, not a limit.
    EXPECT_EQ(graph->GetSlots().front().EntryCount(), 2);
}

TEST_F(RealTimeBarGraphTest, EstimateRoundsTheGoodReadingsToMultiplesOfThree)
{
    struct Case { int readings, expected; };
    // The average is rounded to the nearest multiple: 4 / 3 is 1.33, giving 3, and 5 / 3 is 1.67,
    // giving 6. The last two cases put more readings into a slot than its three prepared places.
    for (const Case& c : {Case{3, 3}, Case{4, 3}, Case{5, 6}}) {
        // A start and stop leaves a fresh strip.
        graph->Start();
        graph->Stop();
        ASSERT_TRUE(graph->GetSlots().empty());
        graph->SetEntriesPerSlot(3);
        Feed(21, c.readings);
        EXPECT_EQ(graph->EstimateEntriesPerSlot(), c.expected) << c.readings;
    }
}

TEST_F(RealTimeBarGraphTest, ReadingsAreRefusedBeforeStartAndWhilePaused)
{
    EXPECT_EQ(graph->AddReading(Reading(0, 1, 1)), 0);
    ASSERT_EQ(graph->Start(), 1);
    EXPECT_EQ(graph->Start(), 0);
    EXPECT_EQ(graph->AddReading(Reading(0, 1, 1)), 1);
    // AddReading returning 1 means accepted, not yet placed, so the count is waited for and not
    // checked at once.
    EXPECT_TRUE(WaitFor([this] { return graph->GetPlacedCount() == 1; }));
    EXPECT_TRUE(WaitFor([this] { return graph->IsTimerRunning(); }));
    EXPECT_EQ(graph->Pause(), 1);
    EXPECT_TRUE(graph->IsPaused());
    EXPECT_EQ(graph->AddReading(Reading(0, 2, 1)), 0);
    // Pausing refuses readings immediately, but the timer stops a little later, hence another
    // wait.
    EXPECT_TRUE(WaitFor([this] { return !graph->IsTimerRunning(); }));
    EXPECT_EQ(graph->Resume(), 1);
    EXPECT_EQ(graph->AddReading(Reading(0, 2, 1)), 1);
    EXPECT_EQ(graph->Stop(), 1);
    EXPECT_EQ(graph->Stop(), 0);
    // The reading accepted after Resume may not have been placed yet; Stop still has to return its
    // pool entry.
    EXPECT_EQ(graph->GetPoolUsed(), 0);
}

TEST_F(RealTimeBarGraphTest, APeriodOfZeroRunsNoTimer)
{
    graph->SetPeriod(CMilliseconds(static_cast<__int64>(0)));
    ASSERT_EQ(graph->Start(), 1);
    ASSERT_EQ(graph->AddReading(Reading(0, 1, 1)), 1);
    // Waiting for the reading first shows that the graph is really at work, so the missing timer
    // is not just one that has yet to start.
    EXPECT_TRUE(WaitFor([this] { return graph->GetPlacedCount() == 1; }));
    EXPECT_FALSE(graph->IsTimerRunning());
    graph->Stop();
}

TEST_F(RealTimeBarGraphTest, TicksOfTheTimerOpenSlotsOnTheWorker)
{
    long long now = 0;
    // Each query moves the clock on by 20 ms, one period, so the slots' times do not depend on how
    // fast the machine runs.
    graph->SetClock([&now] { return now += 20; });
    graph->SetPeriod(CMilliseconds(20));
    ASSERT_EQ(graph->Start(), 1);
    graph->AddReading(Reading(0, 1, 1));
    EXPECT_TRUE(WaitFor([this] {
        const CTSeries series = graph->GetSeries(graph->GetSeriesIndex());
        int labels = 0;
        for (long i = 0; i < series.GetCount(); ++i)
            labels += series.GetPointLabel(i).empty() ? 0 : 1;
        // A single reading was added, so three labelled bars need slots opened by the timer's
        // ticks.
        return labels >= 3;
    }));
    // The clock refers to a local variable. The graph is deleted later, in TearDown, so it has to
    // be stopped before this body ends.
    graph->Stop();
}

TEST_F(RealTimeBarGraphTest, NothingIsPlacedAfterStopReturnsAndNothingIsKept)
{
    ASSERT_EQ(graph->Start(), 1);
    std::atomic<int> added{0};
    std::atomic<bool> go{false};
    std::thread producer([&] {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 10000; ++i)
            added += graph->AddReading(Reading(i, i, SBarEntry::kFaulty));
    });
    go = true;
    // Waiting for 200 accepted readings makes Stop arrive while the graph has work in hand and the
    // producer may still be adding.
    while (added < 200)
        std::this_thread::yield();
    ASSERT_EQ(graph->Stop(), 1);
    // Taken right after Stop and before the producer is joined, so later attempts to add readings
    // are covered by the comparison below.
    const long placed = graph->GetPlacedCount();
    producer.join();
    // Twenty rounds of event processing let anything still queued for the window thread arrive,
    // which would raise the placed count.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(graph->GetPlacedCount(), placed);
    // Accepted readings may be discarded by Stop, so placed can be lower than added but not
    // higher. The join above makes added final.
    EXPECT_LE(placed, added.load());
    EXPECT_EQ(graph->GetPoolUsed(), 0);
    EXPECT_FALSE(graph->IsRunning());
}

} // namespace g_real_time_bar_graph_test
