// The run's alerts and run-check alarms, in time order, in their grid.
#include "kalvix/comms/ui/live/run_alarm_alerts_grid.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace run_alarm_alerts_grid_test {

// Builds an alarm at a fixed nine o'clock base plus the given seconds, so a test states only the
// distances between its alarms.
CAlarm At(double seconds, const char* text, int source = CAlarm::sourceAnalysis)
{
    CAlarm alarm;
    // A DATE is a double counting days, so the seconds are divided by 86400. Fractions of a second
    // survive this sum, and the 10.2 and 10.4 cases need them.
    alarm.SetRaisedTime(COleDateTime(static_cast<DATE>(COleDateTime(2026, 12, 19, 9, 0, 0)) + seconds / 86400.0));
    alarm.SetText(text);
    alarm.SetSource(source);
    return alarm;
}

// Reduces the items to their texts, so a whole order is compared in one expectation and a failure
// prints both sequences.
std::vector<std::string> Texts(const std::vector<SRunAlarmAlertItem>& items)
{
    std::vector<std::string> texts;
    for (const auto& item : items)
        texts.push_back(item.alarm.GetText().str());
    return texts;
}

// Calls the insertion directly on a plain vector, so neither a run nor a grid is needed.
TEST(RunAlarmAlertsGridTest, ItemsStandInTimeOrderAndEqualTimesKeepTheirArrival)
{
    std::vector<SRunAlarmAlertItem> items;
    CRunAlarmAlertsGrid::InsertByTime(items, {At(10, "a"), 1, 0, false});
    CRunAlarmAlertsGrid::InsertByTime(items, {At(10.4, "b"), 1, 0, false});
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"a", "b"})) << "0.4 s apart is equal: after";
    CRunAlarmAlertsGrid::InsertByTime(items, {At(5, "c"), 1, 0, false});
    CRunAlarmAlertsGrid::InsertByTime(items, {At(20, "d"), 1, 0, false});
    // By its number 10.2 belongs between a (10) and b (10.4), but all three count as equal, so e
    // goes behind b. A strict comparison would give a, e, b.
    CRunAlarmAlertsGrid::InsertByTime(items, {At(10.2, "e"), 1, 0, false});
    CRunAlarmAlertsGrid::InsertByTime(items, {At(15, "f"), 1, 0, false});
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"c", "a", "b", "e", "f", "d"}));
}

// Two grids are built on the same run, one before it has any alerts and one after.
TEST(RunAlarmAlertsGridTest, TheRunsAlertsAndRunCheckAlarmsAreCollectedAndARunWithoutShowsOneGreyRow)
{
    // Qt needs its application object before the first widget is constructed, and the grid is one.
    kalvix::ui::test::App();
    CScopedStringTable texts({{39306, "none"}});
    std::unique_ptr<CVekfile> run = MakeSampleRun(1, 5, [](int, int s) { return 20.0 + s; }, false);
    CLoggerColors colours;
    CUnitsFormatter units;
    {
        // The inner block destroys this grid before the run gains its alerts, so the second grid
        // starts from nothing.
        CRunAlarmAlertsGrid grid(run.get());
        grid.Initialize();
        grid.SetLoggerColors(&colours);
        grid.SetUnitsFormatter(&units);
        grid.FillGrid();
        EXPECT_EQ(grid.GetRowCount(), 1u);
        EXPECT_EQ(grid.GetCellCStringValue(1, 0).str(), "none");
        EXPECT_EQ(grid.LookupStyleRowCol(1, 3).GetInterior().GetColor(), RGB(225, 225, 225));
        EXPECT_TRUE(grid.IsColHidden(2)) << "no logger column without a multi-logger run";
    }
    // The three are added out of time order, at 30, 10 and 20 seconds. The expected result is
    // sorted and lacks the one whose source is the analysis.
    run->AddAlert(At(30, "alert"));
    run->AddAlarm(At(10, "check", CAlarm::sourceRunCheck));
    run->AddAlarm(At(20, "analysis", CAlarm::sourceAnalysis));
    const std::vector<SRunAlarmAlertItem> items = CRunAlarmAlertsGrid::CollectItems(*run);
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"check", "alert"}));
    EXPECT_TRUE(items[0].isAlarm);
    EXPECT_FALSE(items[1].isAlarm);
    CRunAlarmAlertsGrid grid(run.get());
    grid.Initialize();
    grid.SetLoggerColors(&colours);
    grid.SetUnitsFormatter(&units);
    grid.FillGrid();
    EXPECT_EQ(grid.GetRowCount(), 2u);
    EXPECT_EQ(grid.GetCellCStringValue(2, 0).str(), "2");
}

}  // namespace run_alarm_alerts_grid_test

namespace run_alarm_alerts_grid_test {

// The time and operator columns fit their texts; a short description
// narrows its column, a long one keeps the column and raises its row; the
// window shows at most twelve rows.
TEST(RunAlarmAlertsGridTest, TheColumnsFitTheirTextsAndTheWindowTwelveRows)
{
    kalvix::ui::test::App();
    CLoggerColors colours;
    CUnitsFormatter units;
    // Two hundred wide letters cannot fit a 250 pixel column on one line, so this text forces
    // wrapping.
    const std::string longText(200, 'w');
    const struct { std::string text; int alarms; bool narrowed; } cases[] = {
        {"short", 1, true}, {longText, 1, false}, {"short", 14, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        // The last of the six widths, 250, is what column 5 starts with, keeps for the long text
        // and falls below for the short one.
        CScopedStringTable texts({{1729, "20,20,20,100,80,250"}, {777, c.text}});
        std::unique_ptr<CVekfile> run = MakeSampleRun(1, 5, [](int, int s) { return 20.0 + s; }, false);
        for (int a = 0; a < c.alarms; ++a) {
            // The alert's own text is empty and only the code is set, so the description has to
            // come from the string table.
            CAlarm alert = At(a, "");
            alert.SetTextCode(777);
            run->AddAlert(alert);
        }
        CRunAlarmAlertsGrid grid(run.get());
        grid.Initialize();
        grid.SetLoggerColors(&colours);
        grid.SetUnitsFormatter(&units);
        grid.FillGrid();
        EXPECT_EQ(grid.GetColWidth(3), CalcGridColumnTextWidth(&grid, 3) + 20);
        EXPECT_EQ(grid.GetColWidth(4), CalcGridColumnTextWidth(&grid, 4) + 20);
        if (c.narrowed) {
            EXPECT_LT(grid.GetColWidth(5), 250);
            EXPECT_EQ(grid.GetColWidth(5), CalcGridColumnTextWidth(&grid, 5) + 30);
        } else {
            EXPECT_EQ(grid.GetColWidth(5), 250);
            EXPECT_GT(grid.GetRowHeight(1), 2 * grid.GetRowHeight(0)) << "the row takes the wrapped lines";
        }
        // Adds the header row and at most twelve alert rows. With 14 alerts, rows 13 and 14 add
        // nothing to the expected height, which also includes the frame at top and bottom.
        int rows = grid.GetRowHeight(0);
        for (int r = 1; r <= std::min(c.alarms, 12); ++r)
            rows += grid.GetRowHeight(r);
        EXPECT_EQ(grid.height(), rows + 2 * grid.frameWidth());
    }
}

}  // namespace run_alarm_alerts_grid_test
