// The survey count-down: how long each wait takes, the alerts and memos of
// its three stages, and when it does not start at all.
#include "kalvix/comms/ui/live/count_down_alerts_manager.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

namespace count_down_alerts_manager_test {

// The arguments of one showAlert call, kept so that a test can check them afterwards.
struct SShownAlert {
    std::string text;
    bool prefix;
    int seconds;
    bool remaining;
};

class CountDownAlertsTest : public ::testing::Test
{
protected:
    // Both options are switched on, so a count-down needs the survey flag as well. The tone
    // handler packs each beep into one number: frequency 1000 with duration 50 is stored as
    // 1000050.
    CountDownAlertsTest()
        : run(MakeSampleRun(2, 30, [](int, int s) { return 20.0 + s; }, false)),
          tones([this](UINT frequency, UINT duration) { beeps.push_back(frequency * 1000 + duration); })
    {
        kalvix::ui::test::App();
        services.options = &options;
        options.SetAllowCountDownAlerts(1);
        options.SetAllowCountDownAlertsForTUSOnly(1);
        CCountDownAlertsManager::SHost host;
        // The callbacks read the fixture's members when they are called, so a test can change
        // survey after the host has been set.
        host.isSurveyRunning = [this] { return survey; };
        host.currentRun = [this] { return run.get(); };
        host.showAlert = [this](const CString& text, bool prefix, int seconds, bool remaining) {
            alerts.push_back({text.str(), prefix, seconds, remaining});
        };
        host.memosChanged = [this] { ++repaints; };
        manager.SetHost(host);
        manager.SetTimerParent(&window);
    }

    // Ticks until the stage's wait is over.
    void TickThrough(int ticks)
    {
        // The ticks are made by hand, so no test waits for real time to pass.
        for (int i = 0; i < ticks; ++i)
            manager.OnTick();
    }

    // Members are built in the order they are declared, and a QWidget needs the application to
    // exist, so this comes before window.
    QApplication& app = kalvix::ui::test::App();
    CScopedStringTable texts{{{1841, "Stabilising"}, {1842, "Stable"}, {1843, "Done"}, {2437, "Start now"}}};
    CFakeAppServices services;
    CGlobalOptions options;
    std::unique_ptr<CVekfile> run;
    kalvix::ui::CScopedToneHandler tones;
    std::vector<unsigned> beeps;
    std::vector<SShownAlert> alerts;
    int repaints = 0;
    bool survey = true;
    QWidget window;
    // Declared last and so destroyed first, while the timer's parent window, the run and the lists
    // its callbacks write to still exist.
    CCountDownAlertsManager manager;
};

TEST_F(CountDownAlertsTest, AWaitTakesWholeFiveSecondTicksAndAtLeastOne)
{
    // Seconds are divided by five with the remainder dropped, then raised to at least one: 9 gives
    // 1 tick, 12 gives 2, and 0 still gives 1.
    const struct { int seconds, ticks; } cases[] = {{0, 1}, {3, 1}, {5, 1}, {9, 1}, {12, 2}, {120, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(CCountDownAlertsManager::TicksForSeconds(c.seconds), c.ticks) << c.seconds;

    options.SetCountDownInitialWaitTime(12);
    manager.Start();
    ASSERT_TRUE(manager.IsActive());
    EXPECT_TRUE(manager.IsTimerRunning());
    // Twelve seconds are two ticks, so the first must pass without an alert and the second must
    // raise it.
    manager.OnTick();
    EXPECT_TRUE(alerts.empty());
    manager.OnTick();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(manager.IsTimerRunning()) << "the first alert waits for the operator";
}

TEST_F(CountDownAlertsTest, TheStagesAlertMarkTheGraphAndBeep)
{
    // These waits are 2, 3 and 1 ticks long, which are the numbers of ticks made below for the
    // three stages.
    options.SetCountDownInitialWaitTime(10);
    options.SetTUSStabilizingPeriod(15);
    options.SetTUSSurveyPeriod(5);
    manager.Start();
    TickThrough(2);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Start now");
    EXPECT_FALSE(alerts[0].prefix);
    EXPECT_EQ(alerts[0].seconds, 5);
    EXPECT_TRUE(alerts[0].remaining);
    EXPECT_EQ(manager.GetStage(), 0);

    // Closing the first alert is what moves the count-down on to stage 1 and writes the first
    // memo; the tick that raised the alert left the stage at 0.
    manager.OnAlertClosed();
    EXPECT_EQ(manager.GetStage(), 1);
    ASSERT_EQ(run->GetMemoCount(), 1);
    EXPECT_EQ(run->GetMemo(0)->GetText().str(), "Stabilising");
    EXPECT_EQ(run->GetMemo(0)->GetColour(), 0xFF0000u);
    TickThrough(3);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, "Stable");
    EXPECT_TRUE(alerts[1].prefix);
    EXPECT_EQ(alerts[1].seconds, 30);
    EXPECT_FALSE(alerts[1].remaining);
    EXPECT_EQ(manager.GetStage(), 2);
    // Closing the stabilised alert changes nothing: the survey runs on.
    manager.OnAlertClosed();
    EXPECT_EQ(manager.GetStage(), 2);
    // The survey period of 5 seconds is a single tick. Its alert joins two table texts, "Done" and
    // "Start now", and the stage returns to 0 until the operator closes it.
    manager.OnTick();
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[2].text, "Done - Start now");
    EXPECT_EQ(alerts[2].seconds, 5);
    EXPECT_EQ(manager.GetStage(), 0);
    ASSERT_EQ(run->GetMemoCount(), 3);
    EXPECT_EQ(run->GetMemo(1)->GetColour(), 0xFFFF00u);
    EXPECT_EQ(run->GetMemo(2)->GetColour(), 0x00C800u);
    // One repaint for each of the three memos, and below one beep for each of the three alerts.
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(beeps, (std::vector<unsigned>(3, 1000 * 1000 + 50)));

    // A memo stands at the end of the data, a tenth below the top of the
    // run's view.
    CMilliseconds start, end, time;
    // GetPosition fills in both the time and the value; the check here is on the time, which must
    // equal the end of the combined range.
    double value = 0;
    ASSERT_TRUE(run->GetCombinedTimeRange(start, end, false));
    run->GetMemo(2)->GetPosition(time, value);
    EXPECT_EQ(time.GetMilliseconds(), end.GetMilliseconds());

    // Closing the survey-complete alert starts another stabilising period.
    manager.OnAlertClosed();
    EXPECT_EQ(manager.GetStage(), 1);
}

TEST_F(CountDownAlertsTest, NoCountDownUnlessAllowedAndForASurveyWhenAskedAndStopEndsIt)
{
    options.SetBeepWhenCountDownAlertDisplays(0);
    // With no survey running, the survey-only option alone has to stop the start. Clearing that
    // option a few lines down lets the same call succeed.
    survey = false;
    manager.Start();
    EXPECT_FALSE(manager.IsActive());
    options.SetAllowCountDownAlertsForTUSOnly(0);
    manager.Start();
    EXPECT_TRUE(manager.IsActive());
    manager.Stop();
    EXPECT_FALSE(manager.IsActive());
    // Ticks that arrive after Stop must do nothing, even though they would otherwise use up the
    // wait.
    TickThrough(5);
    EXPECT_TRUE(alerts.empty());
    // The survey-only option is already off here, so the refusal can come from the general switch
    // alone.
    options.SetAllowCountDownAlerts(0);
    manager.Start();
    EXPECT_FALSE(manager.IsActive());
    EXPECT_TRUE(beeps.empty());
}

}  // namespace count_down_alerts_manager_test
