// The iso-cure schedule windows of the bake chart: the schedule dialog shows
// and writes back schedule 0 only, keeps a bad row open, writes nothing when
// read only and cancels itself on auto-close; the modeless window keeps the
// schedule reshaped on the chart on OK and goes back to the one before on
// Cancel.
#include "kalvix/analysisui/ui/bakechart/cure_schedule_modeless_dlg.h"
#include "kalvix/analysisui/ui/bakechart/iso_cure_dlg.h"

#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_isocure_lines.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

namespace iso_cure_dlgs_test {

// The grid lists the points from the coolest; point 1 is its third.
constexpr DWORD kPoint1Column = 8;

// Temperatures falling and times rising from point 1 to point 3 (minutes).
CCureSchedule MakeSchedule(double t1, double t2, double t3, int m1, int m2, int m3)
{
    // The three points must come hottest and earliest first, and nothing here sorts them. Both
    // limits are derived from the outer points.
    CCureSchedule schedule(1);
    schedule.SetTemperature1(CDegreesC(t1, kUnitCelsius));
    schedule.SetTemperature2(CDegreesC(t2, kUnitCelsius));
    schedule.SetTemperature3(CDegreesC(t3, kUnitCelsius));
    // Minutes become milliseconds, 10 to 600000; the LL factor makes the product 64-bit, so a
    // large minute count does not overflow int.
    schedule.SetTime1(CMilliseconds(m1 * 60000LL));
    schedule.SetTime2(CMilliseconds(m2 * 60000LL));
    schedule.SetTime3(CMilliseconds(m3 * 60000LL));
    // The limits stand ten degrees outside the outer points: 200, 180 and 160 give 150 to 210. The
    // 210 typed into point 1 in the first test therefore lies exactly on the upper limit.
    schedule.SetLowerTemperatureLimit(CDegreesC(t3 - 10, kUnitCelsius));
    schedule.SetUpperTemperatureLimit(CDegreesC(t1 + 10, kUnitCelsius));
    return schedule;
}

// Fixture for the modal dialog. The source holds three schedules that differ in every value, so a
// write to the wrong index, or a list cut down to one, shows up in the comparisons.
class IsoCureDlgTest : public ::testing::Test
{
protected:
    IsoCureDlgTest()
    {
        GXInitialize();
        // Emptied first so that indexes 0 to 2 are the schedules added here, whatever a new
        // parameters object contains.
        source.RemoveAllCureSchedules();
        source.AddCureSchedule(MakeSchedule(200, 180, 160, 10, 20, 40));
        source.AddCureSchedule(MakeSchedule(150, 140, 130, 5, 10, 20));
        source.AddCureSchedule(MakeSchedule(250, 240, 230, 1, 2, 3));
    }
    // A box nobody expected fails the test instead of waiting for a click.
    kalvix::ui::CScopedMessageBoxHandler unexpectedBoxes{[](const kalvix::ui::SMessageBoxRequest& request) {
        // ADD_FAILURE records the failure without leaving the function, so the box is answered and
        // the dialog code runs on. A test that expects boxes puts its own handler on top of this
        // one.
        ADD_FAILURE() << "message box: " << request.text;
        return IDOK;
    }};
    // The fields are filled before EnsureInitialised, since the tests use the working copy and the
    // grid straight after this returns. The dialog holds pointers into the fixture and must not
    // outlive it.
    void Open(CIsoCureDlg& dialog, BOOL editable = TRUE)
    {
        dialog.m_pUnitsFormatter = &units;
        dialog.m_pSource = &source;
        dialog.m_bEditable = editable;
        dialog.EnsureInitialised();
    }

    // Members are built in the order of declaration, so the application object is asked for before
    // units and source are constructed.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CUnitsFormatter units;
    CVantrelValueAnalysisParameters source;
};

TEST_F(IsoCureDlgTest, OnlyScheduleZeroIsShownAndWrittenBack)
{
    CIsoCureDlg dialog(nullptr, FALSE);
    Open(dialog);
    ASSERT_NE(dialog.GetWorkingParameters(), nullptr);
    // The source holds three schedules and the working copy one, so OnOK has to put its single
    // schedule back at index 0 instead of replacing the list.
    EXPECT_EQ(dialog.GetWorkingParameters()->GetCureScheduleCount(), 1);
    EXPECT_EQ(dialog.GetGrid()->GetRowCount(), 3u) << "two header rows and one schedule";
    EXPECT_TRUE(dialog.GetDlgItem(CIsoCureDlg::IDC_READ_ONLY_NOTE)->isHidden());
    // Point 1 (the grid's hottest column) typed hotter.
    dialog.GetGrid()->SetCellValue(3, kPoint1Column, 210.0);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    ASSERT_EQ(source.GetCureScheduleCount(), 3);
    EXPECT_DOUBLE_EQ(source.GetCureSchedule(0)->GetTemperature1().GetCelsius(), 210.0);
    // Schedules 1 and 2 are compared whole, limits included, with what the fixture added.
    EXPECT_EQ(*source.GetCureSchedule(1), MakeSchedule(150, 140, 130, 5, 10, 20));
    EXPECT_EQ(*source.GetCureSchedule(2), MakeSchedule(250, 240, 230, 1, 2, 3));
}

TEST_F(IsoCureDlgTest, ABadRowKeepsTheDialogOpenAndAReadOnlyDialogWritesNothing)
{
    int boxes = 0;
    // Takes over from the fixture's handler while it lives, so the expected box is counted and not
    // reported as a failure.
    const kalvix::ui::CScopedMessageBoxHandler answer([&boxes](const kalvix::ui::SMessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    {
        // The block ends the first dialog before a second one opens on the same source.
        CIsoCureDlg dialog(nullptr, FALSE);
        Open(dialog);
        dialog.GetGrid()->SetCellValue(3, kPoint1Column, 150.0);   // point 1 below point 3
        dialog.OnOK();
        // 0 is neither IDOK nor IDCANCEL, which means that OnOK refused and the dialog is still
        // open.
        EXPECT_EQ(dialog.GetEndCode(), 0);
        EXPECT_EQ(boxes, 1);
        // Point 1 still has the fixture's 200, so the refused 150 got no further than the dialog.
        EXPECT_DOUBLE_EQ(source.GetCureSchedule(0)->GetTemperature1().GetCelsius(), 200.0);
    }
    CIsoCureDlg dialog(nullptr, FALSE);
    Open(dialog, FALSE);
    EXPECT_FALSE(dialog.GetDlgItem(CIsoCureDlg::IDC_READ_ONLY_NOTE)->isHidden());
    // Set through the grid's own call, without any key press. 230 also lies above the upper limit
    // of 210, yet OK closes the dialog, and the source keeps 200.
    dialog.GetGrid()->SetCellValue(3, kPoint1Column, 230.0);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_DOUBLE_EQ(source.GetCureSchedule(0)->GetTemperature1().GetCelsius(), 200.0);
}

TEST_F(IsoCureDlgTest, WithoutSchedulesADefaultIsShownAndAutoCloseCancels)
{
    source.RemoveAllCureSchedules();
    CIsoCureDlg dialog(nullptr, TRUE);
    // The timer exists from construction when the second argument is TRUE, before Open has
    // initialised anything.
    ASSERT_NE(dialog.GetAutoCloseTimer(), nullptr);
    Open(dialog);
    ASSERT_EQ(dialog.GetWorkingParameters()->GetCureScheduleCount(), 1);
    // With an empty source the dialog makes up a default schedule to show, equal to a newly built
    // CCureSchedule(1).
    EXPECT_EQ(*dialog.GetWorkingParameters()->GetCureSchedule(0), CCureSchedule(1));
    // Called directly, so the test does not wait for the timer.
    dialog.OnAutoClose();
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    // The default belongs to the working copy alone; cancelling must not leave it in the source.
    EXPECT_EQ(source.GetCureScheduleCount(), 0);
}

// Fixture for the modeless window, which works on a live chart. The graph is declared last and so
// destroyed first, while the host, units and parameters it points to still exist.
class CureScheduleWindowTest : public ::testing::Test
{
protected:
    CureScheduleWindowTest()
    {
        host.resize(600, 400);
        // Units and parameters are set before Create and Refresh, so the graph has both when it
        // first draws.
        graph.Units = &units;
        graph.Parameters = &parameters;
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(graph.Create(&host, QRect(0, 0, 600, 400), 33897));
        graph.Refresh();
    }
    // Has to stand before host: Qt needs its application object before the first QWidget is built.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    QWidget host;
    CUnitsFormatter units;
    CBakeChartAnalysisParameters parameters;
    CBakeChartGraph graph;
};

TEST_F(CureScheduleWindowTest, OkKeepsTheReshapedScheduleAndCancelGoesBack)
{
    const CCureSchedule before = MakeSchedule(200, 180, 160, 10, 20, 40);
    const CCureSchedule reshaped = MakeSchedule(205, 185, 165, 12, 24, 48);
    const struct
    {
        // The expected schedule is held by reference; before and reshaped are declared ahead of
        // the table and outlive it.
        int answer;
        const CCureSchedule& expected;
    } cases[] = {{IDCANCEL, before}, {IDOK, reshaped}};
    for (const auto& c : cases) {
        // A fresh copy for each pass, so the result of one answer cannot carry over to the next.
        CCureSchedule target = before;
        // The schedule given here is the one Cancel has to return to. The test never sets the one
        // in parameters itself, so the value checked after Cancel comes from the graph and the
        // window.
        graph.BeginIsoCureDefinition(before);
        ASSERT_NE(graph.GetIsoCureLines(), nullptr);
        EXPECT_TRUE(graph.IsCureScheduleEdit());
        graph.GetIsoCureLines()->SetSchedule(reshaped);   // the points dragged on the chart
        CCureScheduleModelessDlg window(&host);
        window.m_pGraph = &graph;
        window.m_pTarget = &target;
        int closed = 0;
        window.m_onClosed = [&closed](int result) { closed = result; };
        window.ShowBeside(&host);
        if (c.answer == IDOK)
            window.OnOK();
        else
            window.OnCancel();
        // closed starts at 0, which is neither answer, so a match also proves that the callback
        // ran.
        EXPECT_EQ(closed, c.answer);
        EXPECT_EQ(target, c.expected) << c.answer;
        EXPECT_EQ(parameters.GetCureSchedule(), c.expected) << c.answer;
        // Both answers end the edit mode, which lets the next pass begin a new definition on the
        // same graph.
        EXPECT_FALSE(graph.IsCureScheduleEdit());
    }
    // Without a graph nothing is copied, and the owner still hears of it.
    CCureSchedule target = before;
    // m_pGraph is left unset here, and OnOK has to cope with that: the target stays as it was and
    // the callback still reports IDOK.
    CCureScheduleModelessDlg window(&host);
    window.m_pTarget = &target;
    int closed = 0;
    window.m_onClosed = [&closed](int result) { closed = result; };
    window.OnOK();
    EXPECT_EQ(closed, IDOK);
    EXPECT_EQ(target, before);
}

} // namespace iso_cure_dlgs_test
