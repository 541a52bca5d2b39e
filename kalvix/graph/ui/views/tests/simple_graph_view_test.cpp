/*
 * Tests the small graph view by building runs with flat traces, showing them with SetVekfile and
 * asking the chart's axes, series and plugins what was set up. Flat traces at known values let a
 * test aim at one probe simply by its temperature. Switches that decide which plugins exist are
 * set before Create, while many other settings are read again when a run is shown, so several
 * tests call SetVekfile once more after a change. Mouse input goes straight to ChartMouseDown and
 * ChartMouseUp, and menus and the chart editor are replaced by callbacks. The options fixture at
 * the end adds global options, a units formatter and the strings for titles and the status text.
 */
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_special_controls.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "platform/ui/registered_message.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace simple_graph_view_test {

// Probes 1..n, one sample a second for the given seconds, probe k at 100 + 10k.
std::unique_ptr<CVekfile> MakeRun(int probes, int seconds)
{
    auto run = std::make_unique<CVekfile>();
    for (int n = 1; n <= probes; ++n) {
        // One sample more than the seconds, so that 100 seconds give 101 samples and the last one
        // lies at 100000 ms.
        std::vector<double> values(static_cast<size_t>(seconds) + 1, 100.0 + 10 * n);
        auto* probe = new CProbeResult(n);
        probe->SetMeasurementType(0);
        probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
        run->AddProbeResult(probe);
    }
    // Comes after the loop so that the full zoom takes in all the probes.
    run->UpdateFullZoom();
    return run;
}

class SimpleGraphViewTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(SimpleGraphViewTest, PaddingWidensTimeByThreeAndValuesByFivePercentAtLeastATenth)
{
    CSimpleGraphView view;
    CZoom zoom;
    zoom.Set(CMilliseconds(0), CMilliseconds(1000000), 20, 20);
    // Three percent of 1000000 ms is 30000 ms on either side. The values span nothing, so five
    // percent of them would be 0 and the least padding of 0.1 applies: 19.9 to 20.1.
    view.PadZoom(zoom, true, true);
    EXPECT_EQ(zoom.GetStartTime().GetMilliseconds(), -30000);
    EXPECT_EQ(zoom.GetEndTime().GetMilliseconds(), 1030000);
    EXPECT_NEAR(zoom.GetLowValue(), 19.9, 1e-12);
    EXPECT_NEAR(zoom.GetHighValue(), 20.1, 1e-12);
}

TEST_F(SimpleGraphViewTest, TheTimeAxisIsLabelledWithTimesUnlessSwitchedOff)
{
    CUnitsFormatter formatter;
    CFakeAppServices services;
    services.unitsFormatter = &formatter;
    CSimpleGraphView view;
    std::string text = "90000";
    SAxisLabelRequest request;
    request.axis = atBottom;
    request.value = 90000;
    request.text = &text;
    // The answer 2 says that the view has settled the text, be it a time or an empty one; 0 leaves
    // the text as the caller passed it.
    EXPECT_EQ(view.OnTimeAxisLabel(request), 2);
    EXPECT_EQ(text, formatter.FormatTime(90000));
    view.SetTimeLabelsShown(FALSE);
    EXPECT_EQ(view.OnTimeAxisLabel(request), 2);
    EXPECT_TRUE(text.empty());
    // Other axes keep their own labels.
    request.axis = atLeft;
    text = "120";
    EXPECT_EQ(view.OnTimeAxisLabel(request), 0);
    EXPECT_EQ(text, "120");

    // A run shown in time-of-day mode reads its times as clock times.
    QWidget parent;
    auto run = MakeRun(2, 100);
    run->SetStartDateTime(COleDateTime(2026, 3, 4, 8, 30, 0));
    CSimpleGraphView shown;
    ASSERT_TRUE(shown.Create(&parent, 1));
    shown.SetVekfile(run.get());
    // Switched on after the run was shown: the label is formatted when it is asked for, so no
    // second SetVekfile is needed.
    formatter.SetTimeOfDayFormat(true);
    request.axis = atBottom;
    EXPECT_EQ(shown.OnTimeAxisLabel(request), 2);
    EXPECT_EQ(text, formatter.FormatRunTime(run->GetStartDateTime(), run->GetFirstStartTime().GetMilliseconds(),
                                            run->GetRunDuration().GetMilliseconds(), 90000, false, 0));
    // Makes sure the clock time and the elapsed time really read differently, since otherwise the
    // check above could not tell them apart.
    EXPECT_NE(text, formatter.FormatTime(90000));
}

TEST_F(SimpleGraphViewTest, ShowingARunTwiceKeepsOneTracePerTemperatureProbe)
{
    QWidget parent;
    auto run = MakeRun(3, 100);
    // Index 2 is the third probe. With a measurement type other than 0 it gets no trace, so three
    // probes leave two.
    run->GetProbeResult(2)->SetMeasurementType(1);
    CSimpleGraphView view;
    view.resize(400, 300);
    ASSERT_TRUE(view.Create(&parent, 1));
    view.SetVekfile(run.get());
    view.SetVekfile(run.get());
    EXPECT_EQ(view.GetTraceCount(), 2);
    // The plugins on the chart are counted too, because the view's own count could be right while
    // traces of the first showing were still attached.
    long traces = 0;
    for (long i = 0; i < view.GetNumberOfPlugins(); ++i)
        traces += view.GetPlugin(i)->IsType("CGProbeResult") ? 1 : 0;
    EXPECT_EQ(traces, 2);
    view.SetVekfile(nullptr);
    EXPECT_EQ(view.GetTraceCount(), 0);
}

TEST_F(SimpleGraphViewTest, ZoomsNarrowerThanFiftyMillisecondsOrATenthAreRefused)
{
    QWidget parent;
    auto run = MakeRun(1, 100);
    CSimpleGraphView view;
    view.resize(400, 300);
    view.Create(&parent, 1);
    view.SetVekfile(run.get());
    const CZoom before = view.GetCurrentZoom();
    struct Case { CTRect rect; int answer; };
    // The first window is 1040 - 1000 = 40 ms wide and the second 100.05 - 100 = 0.05 high, each
    // just under its limit. The third, 8000 ms by 30, passes both.
    const Case cases[] = {{CTRect(1000, 120, 1040, 100), 0}, {CTRect(1000, 100.05, 9000, 100), 0},
                          {CTRect(1000, 130, 9000, 100), 1}};
    for (const Case& c : cases) {
        // The request takes a pointer to a rectangle that may be changed, so each case hands over
        // a copy.
        CTRect rect = c.rect;
        EXPECT_EQ(view.OnAxesZoom({.axes = view.GetAxes(), .run = run.get(), .zoomed = 1, .rect = &rect}), c.answer);
    }
    double minimum = 0, maximum = 0;
    view.GetAxes()->GetAxisRange(atBottom, minimum, maximum);
    // The old zoom must not start at 1000 already, or the next check would prove nothing.
    EXPECT_NE(before.GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(view.GetCurrentZoom().GetStartTime().GetMilliseconds(), 1000);
}

// With the context menu the first release after a run is shown writes the
// shown window into the zoom target's user zoom; without it releases are
// the chart's alone and the target keeps its zoom.
TEST_F(SimpleGraphViewTest, TheZoomTargetsFirstReleaseWritesItsUserZoomOnce)
{
    QWidget parent;
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu);
        auto run = MakeRun(1, 100);
        CSimpleGraphView view;
        view.resize(400, 300);
        if (menu)
            view.SetContextMenu(3256);
        view.Create(&parent, 1);
        view.SetZoomTarget(run.get());
        view.SetVekfile(run.get());
        int updates = 0;
        view.SetViewsUpdate([&updates](int) { ++updates; });
        // Two releases of the left button: the first stores the window and updates the views once,
        // the second must add no update.
        view.ChartMouseUp(1, 0, 20, 20);
        view.ChartMouseUp(1, 0, 20, 20);
        // A fresh run is in mode 0. Storing the window moves it to mode 3, the user zoom; without
        // the menu it stays at 0.
        EXPECT_EQ(run->GetZoomMode(), menu ? 3 : 0);
        EXPECT_EQ(updates, menu ? 1 : 0);
        if (menu) {
            EXPECT_EQ(run->GetUserZoom().GetStartTime(), view.GetCurrentZoom().GetStartTime());
        }
    }
}

TEST_F(SimpleGraphViewTest, NoTooltipFartherThanThreePercentAndTheLargeStateGreysItsCommand)
{
    QWidget parent;
    auto run = MakeRun(2, 100);
    CSimpleGraphView view;
    view.resize(400, 300);
    view.Create(&parent, 1);
    view.SetVekfile(run.get());
    double minimum = 0, maximum = 0;
    ASSERT_TRUE(view.GetAxes()->GetAxisRange(atLeft, minimum, maximum));
    // The tip's limit is a share of the axis range, not a fixed number of degrees, so the
    // distances below are taken from the range the axis really shows.
    const double span = maximum - minimum;
    EXPECT_FALSE(view.FindNearestProbeTip(50000, 110 + 0.02 * span).empty());
    // Measured downwards from probe 1, away from probe 2 at 120, so that no other trace can be
    // near enough to supply a tip.
    EXPECT_TRUE(view.FindNearestProbeTip(50000, 110 - 0.04 * span).empty());
    view.OnGraphHeightLarge();
    EXPECT_FALSE(view.IsMenuCommandEnabled(ID_GRAPH_HEIGHT_LARGE));
    EXPECT_TRUE(view.IsMenuCommandEnabled(ID_GRAPH_HEIGHT_SMALL));
    view.HighlightProbe(2);
    // HighlightProbe takes a probe number while series count from 0, so probe 2 is series 1.
    // Number 9 belongs to no probe and therefore takes the highlight off again.
    EXPECT_EQ(view.GetSeries(1).GetLinePen().GetWidth(), 2);
    view.HighlightProbe(9);
    EXPECT_EQ(view.GetSeries(1).GetLinePen().GetWidth(), 1);
}

TEST_F(SimpleGraphViewTest, ZonesAreaRangeAndTheTraceTipFollowTheSettings)
{
    QWidget parent;
    auto run = MakeRun(2, 100);
    auto area = MakeRun(1, 100);
    CSimpleGraphView view;
    view.resize(400, 300);
    // Both switches come before Create, which is where the area range plugin is made.
    view.SetZoneDisplay(TRUE);
    view.SetAreaRangeShown(TRUE);
    view.Create(&parent, 1);
    ASSERT_NE(view.GetAreaRange(), nullptr);
    view.SetVekfile(run.get());
    ASSERT_NE(view.GetZones(), nullptr);
    EXPECT_TRUE(view.GetZones()->IsEnabled());
    // The plugin exists from the start but stays disabled until an area run has been set and the
    // graph's run is shown again.
    EXPECT_FALSE(view.GetAreaRange()->IsEnabled());
    view.SetAreaRangeRun(area.get());
    view.SetVekfile(run.get());
    EXPECT_TRUE(view.GetAreaRange()->IsEnabled());
    // A tip over the trace, none far from every trace.
    view.ShowNearestProbeTip(50000, 120, 40, 40);
    ASSERT_NE(view.GetTooltip(), nullptr);
    EXPECT_FALSE(view.GetTooltip()->text().isEmpty());
    view.HideProbeTip();
    double minimum = 0, maximum = 0;
    view.GetAxes()->GetAxisRange(atLeft, minimum, maximum);
    // A fifth of the axis above the middle of the two traces at 110 and 120. The tip was hidden
    // before, so a null tooltip here means that none was made again.
    view.ShowNearestProbeTip(50000, 115 + 0.2 * (maximum - minimum), 40, 40);
    EXPECT_EQ(view.GetTooltip(), nullptr);
    // The mouse is read out over a run only.
    ASSERT_NE(view.GetMouseReadout(), nullptr);
    EXPECT_TRUE(view.GetMouseReadout()->IsEnabled());
    view.SetVekfile(nullptr);
    // Either way of switching the zones off will do: disabled, or enabled without a run.
    EXPECT_FALSE(view.GetZones()->IsEnabled() && view.GetZones()->GetVekfile());
    EXPECT_FALSE(view.GetMouseReadout()->IsEnabled());
    view.SetVekfile(run.get());
    EXPECT_TRUE(view.GetMouseReadout()->IsEnabled());
}

// The tip over a trace names its probe as the user knows it: by number
// and label, the built-in sensor by name.
TEST_F(SimpleGraphViewTest, TheTraceTipNamesTheProbeByNumberAndLabel)
{
    CScopedStringTable strings{CStringTable::Texts{{2444, "Built-in sensor"}}};
    QWidget parent;
    auto run = MakeRun(3, 100);
    // Indices count from 0 and probe numbers from 1, so this labels probe 2 at 120, and the next
    // line turns probe 3 at 130 into the built-in sensor.
    run->GetProbeResult(1)->SetLabel("Left edge");
    run->GetProbeResult(2)->SetProbeType(7);
    CSimpleGraphView view;
    view.resize(400, 300);
    view.Create(&parent, 1);
    view.SetVekfile(run.get());
    struct Case {
        double value;  // each probe holds 100 + 10 times its number
        const char* tip;
    };
    // Probe 1 has no label and shows its number alone; the sensor's name replaces number and label
    // altogether.
    const Case cases[] = {{110, "#1"}, {120, "#2 Left edge"}, {130, "Built-in sensor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        view.ShowNearestProbeTip(50000, c.value, 40, 40);
        ASSERT_NE(view.GetTooltip(), nullptr);
        EXPECT_EQ(view.GetTooltip()->text(), QString::fromLatin1(c.tip));
        view.HideProbeTip();
    }
}

// With overlays shown the tip names the run of the trace: an overlay by
// the run word and its number, a logger of a multi-logger set by its place
// in the set (the set's first run 1), an overlay beside such a set by its
// number among the overlays that are not loggers.
TEST_F(SimpleGraphViewTest, WithOverlaysTheTipNamesTheRunOfTheTrace)
{
    // The trailing space is part of the string, which gives "(run 1)" with no space added by the
    // view.
    CScopedStringTable strings{CStringTable::Texts{{1569, "run "}}};
    struct Case
    {
        const char* label;
        bool set;        // the base run and its first overlay are loggers of one set
        double value;    // base probe 1 at 110, overlay k's probe 1 at 110 + 100 k
        const char* tip;
        bool baseOff = false;  // the base run's probe is switched off
    };
    // The last overlay of a set is called run 1 although it is the second overlay: the first one
    // is a logger and is not counted. In the last case the base run has no trace, so the number
    // must not be taken from the trace's position on the chart.
    const Case cases[] = {
        {"the run itself", false, 110, "#1"},
        {"first overlay", false, 210, "(run 1) #1"},
        {"second overlay", false, 310, "(run 2) #1"},
        {"the set's first run", true, 110, "[1] #1"},
        {"the set's second logger", true, 210, "[2] #1"},
        {"an overlay beside the set", true, 310, "(run 1) #1"},
        {"an overlay after a switched-off probe", false, 210, "(run 1) #1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget parent;
        auto run = MakeRun(1, 100);
        for (int k = 1; k <= 2; ++k) {
            auto overlay = MakeRun(1, 100);
            // The overlays lie at 210 and 310. All three runs have only a probe 1, so nothing but
            // the run part of the tip can tell the traces apart.
            std::vector<double> values(101, 110.0 + 100 * k);
            overlay->GetProbeResult(0)->SetData(values.data(), 101, CMilliseconds(1000), 0);
            // The release hands the overlay over to the run.
            run->AddOverlay(overlay.release());
        }
        run->GetProbeResult(0)->SetEnabled(c.baseOff ? 0 : 1);
        if (c.set) {
            // The base run and its first overlay both carry the flag; the second overlay stays a
            // plain one.
            run->m_bMultiLogger = 1;
            run->GetOverlay(0)->m_bMultiLogger = 1;
        }
        CSimpleGraphView view;
        view.SetOverlaysShown(TRUE);
        view.resize(400, 300);
        view.Create(&parent, 1);
        view.SetVekfile(run.get());
        view.ShowNearestProbeTip(50000, c.value, 40, 40);
        ASSERT_NE(view.GetTooltip(), nullptr);
        EXPECT_EQ(view.GetTooltip()->text(), QString::fromLatin1(c.tip));
    }
}

// A parent that keeps the presses it was sent.
class CPressRecorder : public QWidget
{
public:
    // Holds copies of what a press carried, because the event itself is gone once the handler
    // returns.
    struct SPress
    {
        Qt::MouseButton button;
        QPoint at;
        Qt::KeyboardModifiers modifiers;
    };
    std::vector<SPress> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        presses.push_back({event->button(), event->pos(), event->modifiers()});
    }
};

// The command id is stored as each action's data, which finds an action whatever its text is. The
// result is null when no action has that command.
QAction* FindAction(QMenu* menu, UINT command)
{
    for (QAction* action : menu->actions())
        if (action->data().toInt() == static_cast<int>(command))
            return action;
    return nullptr;
}

TEST_F(SimpleGraphViewTest, RightReleaseShowsTheMenuWhoseHeightCommandsSwitchAndGrey)
{
    QWidget parent;
    auto run = MakeRun(2, 100);
    CSimpleGraphView view;
    view.resize(400, 300);
    view.SetContextMenu(3256);
    // The height commands tell the parent window.
    std::vector<int> heights;
    kalvix::ui::OnWindowMessage(&parent, RegisterWindowMessage("Graph View: Graph Height Changed"),
                    [&heights](CWindowMessageEvent& event) -> LRESULT {
                        // The message's lParam tells the new height: 1 for large, 0 for small.
                        heights.push_back(static_cast<int>(event.m_lParam));
                        return 0;
                    });
    std::vector<std::vector<bool>> shown;   // enabled state of large, small, copy per menu shown
    QMenu* lastMenu = nullptr;
    // Takes the place of the popup, which would otherwise wait for the user. The enabled states
    // are recorded before a command is triggered, since the trigger changes them for the next
    // menu.
    view.SetMenuRunner([&](QMenu* menu, const QPoint&) {
        shown.push_back({FindAction(menu, ID_GRAPH_HEIGHT_LARGE)->isEnabled(),
                         FindAction(menu, ID_GRAPH_HEIGHT_SMALL)->isEnabled(),
                         FindAction(menu, ID_GRAPH_COPY_TO_CLIPBOARD)->isEnabled()});
        lastMenu = menu;
        // The size already includes this menu, so the first one picks the large height and the
        // second the small one.
        FindAction(menu, shown.size() == 1 ? ID_GRAPH_HEIGHT_LARGE : ID_GRAPH_HEIGHT_SMALL)->trigger();
    });
    ASSERT_TRUE(view.Create(&parent, 1));
    view.SetVekfile(run.get());
    view.ChartMouseUp(1, 0, 20, 20);   // the left button shows no menu
    EXPECT_TRUE(shown.empty());
    view.ChartMouseUp(2, 0, 20, 20);
    view.ChartMouseUp(2, 0, 20, 20);
    ASSERT_EQ(shown.size(), 2u);
    // The view starts small, so the first menu greys the small command. After its large command
    // has run, the second menu greys the large one instead; copying stays enabled in both.
    EXPECT_EQ(shown[0], (std::vector<bool>{true, false, true}));
    EXPECT_EQ(shown[1], (std::vector<bool>{false, true, true}));
    EXPECT_EQ(heights, (std::vector<int>{1, 0}));
    EXPECT_EQ(view.GetLargeHeight(), 0);

    // Without a menu id a right release shows nothing.
    CSimpleGraphView plain;
    int plainMenus = 0;
    plain.SetMenuRunner([&plainMenus](QMenu*, const QPoint&) { ++plainMenus; });
    ASSERT_TRUE(plain.Create(&parent, 2));
    plain.ChartMouseUp(2, 0, 20, 20);
    EXPECT_EQ(plainMenus, 0);
}

// The legend of a small graph is flat and written in the language's
// legend height, as on the main charts.
TEST_F(SimpleGraphViewTest, TheLegendTakesTheLanguagesFont)
{
    // The height is read from a string, so a language can set its own size: the text "14" becomes
    // a height of 14.
    CScopedStringTable texts({{34020, "14"}});
    QWidget parent;
    CSimpleGraphView view;
    ASSERT_TRUE(view.Create(&parent, 1));
    EXPECT_EQ(view.GetLegendFont().GetHeight(), 14);
    EXPECT_EQ(view.GetLegendShadowSize(), 0);
    EXPECT_FALSE(view.GetLegendFrameVisible());
}

TEST_F(SimpleGraphViewTest, ShiftTwoReleaseOpensTheChartEditorOnThisChart)
{
    QWidget parent;
    CSimpleGraphView view;
    view.SetContextMenu(3256);
    // Releases of button 2 ask for the context menu as well; the empty runner keeps them from
    // opening a popup.
    view.SetMenuRunner([](QMenu*, const QPoint&) {});
    std::vector<CGraph*> edited;
    view.SetChartEditorRunner([&edited](CGraph* chart) {
        edited.push_back(chart);
        return 1;
    });
    ASSERT_TRUE(view.Create(&parent, 1));
    // Shift states 0 and 1 must leave the editor closed, and only state 2 opens it.
    view.ChartMouseUp(2, 0, 10, 10);
    view.ChartMouseUp(2, 1, 10, 10);
    EXPECT_TRUE(edited.empty());
    view.ChartMouseUp(2, 2, 10, 10);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], &view);
}

TEST_F(SimpleGraphViewTest, PressesReachTheParentOnlyWhenForwarded)
{
    CPressRecorder parent;
    parent.resize(500, 400);
    CSimpleGraphView view;
    view.resize(400, 300);
    ASSERT_TRUE(view.Create(&parent, 1));
    // The move gives the view an offset in its parent, so a forwarded press has to be translated:
    // (10, 20) becomes (40, 60) and (15, 25) becomes (45, 65).
    view.move(30, 40);
    view.ChartMouseDown(1, 0, 10, 20);
    view.ChartMouseUp(1, 0, 10, 20);
    EXPECT_TRUE(parent.presses.empty());
    // Turned on after Create, so the view has to look at the switch at each press.
    view.SetForwardMouseDown(TRUE);
    // Shift state 4 arrives as the Control modifier, and state 1 in the second press as Shift.
    view.ChartMouseDown(1, 4, 10, 20);
    view.ChartMouseUp(1, 0, 10, 20);
    view.ChartMouseDown(2, 1, 15, 25);
    view.ChartMouseUp(2, 0, 15, 25);
    view.ChartMouseDown(3, 0, 15, 25);   // the middle button stays with the chart
    view.ChartMouseUp(3, 0, 15, 25);
    ASSERT_EQ(parent.presses.size(), 2u);
    EXPECT_EQ(parent.presses[0].button, Qt::LeftButton);
    EXPECT_EQ(parent.presses[0].at, QPoint(40, 60));
    EXPECT_EQ(parent.presses[0].modifiers, Qt::ControlModifier);
    EXPECT_EQ(parent.presses[1].button, Qt::RightButton);
    EXPECT_EQ(parent.presses[1].at, QPoint(45, 65));
    EXPECT_EQ(parent.presses[1].modifiers, Qt::ShiftModifier);
}

TEST_F(SimpleGraphViewTest, ChartLabelsAreForwardedOnlyWhenTheirPluginWasMade)
{
    QWidget parent;
    SChartLabel label;
    label.text = "Zone 3";
    CSimpleGraphView without;
    ASSERT_TRUE(without.Create(&parent, 1));
    EXPECT_EQ(without.GetChartLabels(), nullptr);
    without.AddChartLabel(&label, TRUE);   // nothing to forward to
    without.SetLabelCounter(TRUE, 4, TRUE);

    CSimpleGraphView view;
    // The prefix goes in front of the plugin's name, so it is set before Create makes the plugin.
    view.SetNamePrefix("Deviation");
    view.SetChartLabelsShown(TRUE);
    ASSERT_TRUE(view.Create(&parent, 2));
    CGSpecialControls* labels = view.GetChartLabels();
    ASSERT_NE(labels, nullptr);
    EXPECT_TRUE(labels->IsAttached());
    EXPECT_EQ(labels->GetName(), "DeviationSimpleGraphSpecialControls");
    view.AddChartLabel(&label, TRUE);
    view.AddChartLabel(&label, FALSE);
    // The same label added twice gives two entries; labels are not merged.
    EXPECT_EQ(labels->GetLabels().size(), 2u);
    EXPECT_EQ(labels->GetLabels()[0].text, "Zone 3");
    view.SetLabelCounter(TRUE, 7, TRUE);
    EXPECT_EQ(labels->m_showBadge, 1);
    EXPECT_EQ(labels->m_badgeNumber, 7);
    view.SetLabelCounter(FALSE, 7, FALSE);
    EXPECT_EQ(labels->m_showBadge, 0);
    view.ClearChartLabels(TRUE);
    EXPECT_TRUE(labels->GetLabels().empty());
}

class SimpleGraphViewOptionsTest : public SimpleGraphViewTest
{
protected:
    CFakeAppServices services;
    CGlobalOptions options{kFamilyOven};
    CUnitsFormatter formatter;
    // String 323 builds the status text from four parts in this order: time unit, time,
    // temperature unit, temperature.
    CScopedStringTable strings{CStringTable::Texts{{150, "Temperature (%s)"}, {152, "Time (%s)"},
                                                   {323, "%s=%s|%s=%s"}, {33145, "time of day"}}};
    void SetUp() override
    {
        // The application comes first, as in the other tests; then the services are pointed at
        // this fixture's options and formatter.
        SimpleGraphViewTest::SetUp();
        services.options = &options;
        services.unitsFormatter = &formatter;
    }
};

TEST_F(SimpleGraphViewOptionsTest, AxisTitlesCarryTheUnitsUnlessSwitchedOff)
{
    QWidget parent;
    auto run = MakeRun(2, 100);
    CSimpleGraphView view;
    ASSERT_TRUE(view.Create(&parent, 1));
    view.SetVekfile(run.get());
    // Axis 0 is the temperature axis on the left and axis 3 the time axis at the bottom.
    EXPECT_EQ(view.GetAxes()->GetAxisTitle(0), "Temperature (" + formatter.GetTemperatureUnitText(true, 0) + ")");
    EXPECT_EQ(view.GetAxes()->GetAxisTitle(3), "Time (" + TimeUnitLabel(formatter) + ")");
    // The user switches to Fahrenheit: the next run shown is drawn in it,
    // its traces as well as its title.
    formatter.SetTemperatureUnit(1);
    view.SetVekfile(run.get());
    EXPECT_EQ(view.GetAxes()->GetAxisTitle(0), "Temperature (" + formatter.GetTemperatureUnitText(true, 1) + ")");
    ASSERT_GT(view.GetTraceCount(), 0);
    const CGProbeResult* trace = view.GetTrace(0);
    // The series is looked up by the trace's own name, so the check does not depend on the order
    // in which series were added.
    const CTSeries series = view.GetSeries(trace->PiGetSeriesIndex(trace->GetSeriesName()));
    ASSERT_GT(series.GetCount(), 0);
    // Probe 1 is flat at 110 degrees Celsius, which is 110 * 9 / 5 + 32 = 230 in Fahrenheit.
    EXPECT_NEAR(series.GetYValue(0), 110.0 * 9 / 5 + 32, 1e-9);
    formatter.SetTemperatureUnit(0);
    view.SetAxisTitlesShown(FALSE);
    // The switch alone changes nothing that is checked here; the titles are emptied when the run
    // is shown again.
    view.SetVekfile(run.get());
    EXPECT_EQ(view.GetAxes()->GetAxisTitle(0), "");
    EXPECT_EQ(view.GetAxes()->GetAxisTitle(3), "");
}

TEST_F(SimpleGraphViewOptionsTest, ZonesFollowTheGraphOptionsWhenAsked)
{
    QWidget parent;
    auto run = MakeRun(2, 100);
    CGraphOptions& graph = options.GetGraphOptions();
    // Hidden zones and vertical labels are the opposite of what a view shows without the options,
    // so the first two cases tell which source was used.
    graph.OvenZonesVisible = 0;
    graph.ZoneLabelsVertical = 1;
    graph.ZoneLimitsVisible = 1;
    graph.NumericalZoneLimitsVisible = 1;
    const struct
    {
        BOOL fromOptions;
        BOOL suppressed;
        bool visible;
        bool vertical;
        bool numerical;
    } cases[] = {
        {FALSE, FALSE, true, false, true},
        {TRUE, FALSE, false, true, true},
        {TRUE, TRUE, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromOptions << c.suppressed);
        CSimpleGraphView view;
        view.SetZoneDisplay(TRUE);
        view.SetZoneOptionsFromGraphOptions(c.fromOptions);
        view.SetZoneLimitsSuppressed(c.suppressed);
        ASSERT_TRUE(view.Create(&parent, 1));
        view.SetVekfile(run.get());
        ASSERT_NE(view.GetZones(), nullptr);
        EXPECT_EQ(view.GetZones()->IsVisible() != FALSE, c.visible);
        EXPECT_EQ(view.GetZones()->GetVerticalLabels() != FALSE, c.vertical);
        EXPECT_EQ(view.GetZones()->GetTemperatureLabels() != FALSE, c.numerical);
    }
    // The lower heater's set points only where the ovens have both heaters.
    for (int both : {1, 0}) {
        SCOPED_TRACE(both);
        options.SetOvenZonesHaveLowerAndUpperHeaters(both);
        CSimpleGraphView view;
        view.SetZoneDisplay(TRUE);
        ASSERT_TRUE(view.Create(&parent, 1));
        view.SetVekfile(run.get());
        ASSERT_NE(view.GetZones(), nullptr);
        // The second temperature is drawn in both passes, and only the first one follows the
        // option.
        EXPECT_TRUE(view.GetZones()->GetDrawSecondTemperature());
        EXPECT_EQ(view.GetZones()->GetDrawFirstTemperature() != FALSE, both != 0);
    }
}

// The zones' set temperatures are written at their lines when the graph
// options ask for numerical zone limits, in the user's unit.
TEST_F(SimpleGraphViewOptionsTest, NumericalZoneLimitsAreWrittenAtTheSetTemperatures)
{
    QWidget parent;
    oven_run_fixture::COvenRun oven({{3000, "Z1", 1, 60, 40}, {3000, "Z2", 1, 90, 70}, {3000, "Z3", 1, 120, 100}});
    oven.run.UpdateFullZoom();
    options.GetGraphOptions().ZoneLimitsVisible = 1;
    // Draws the same oven in a new view each time, so the two pictures can differ only through the
    // numerical option.
    auto picture = [&](int numerical) {
        options.GetGraphOptions().NumericalZoneLimitsVisible = numerical;
        CSimpleGraphView view;
        view.resize(600, 400);
        view.SetZoneDisplay(TRUE);
        view.SetLegendVisible(FALSE);
        EXPECT_TRUE(view.Create(&parent, 1));
        view.resize(600, 400);
        view.SetVekfile(&oven.run);
        EXPECT_NE(view.GetZones(), nullptr);
        // The copy keeps the pixels when the view is destroyed at the end of the lambda.
        return view.GetPicture().copy();
    };
    const QImage without = picture(0);
    const QImage with = picture(1);
    // Images of different sizes are unequal anyway, so without this check the next one could pass
    // with no temperature written.
    ASSERT_EQ(with.size(), without.size());
    EXPECT_NE(with, without) << "the set temperatures are written";
}

// The recipe's first tolerance curve is drawn only while the user has it
// shown, in the colours and shading of the graph options' first curve, and
// without its target profile on survey runs; the walls and grid lines follow
// the graph options too.
TEST_F(SimpleGraphViewOptionsTest, TheFirstToleranceCurveAndTheChartFollowTheGraphOptions)
{
    QWidget parent;
    auto run = MakeRun(2, 100);
    auto* file = new CProcessFile;
    auto* recipe = new CRecipe;
    file->SetRecipe(recipe, 1);
    run->SetProcessFile(file);
    // Makes the run the owner of the process file, which in turn was given the recipe.
    run->SetProcessFileOwned(true);
    auto* curve = new CToleranceCurve;
    for (int band = 0; band < 5; ++band) {
        // Five bands one degree apart: band 0 reads 100, 110, 120 and band 4 reads 104, 114, 124,
        // at steps of 10 seconds.
        const double values[3] = {100.0 + band, 110.0 + band, 120.0 + band};
        auto* trace = new CProbeResult(band + 1);
        trace->SetData(values, 3, CMilliseconds(10000), 1);
        curve->AddProbeResult(trace);
    }
    const int index = recipe->AddToleranceCurve(curve);
    CGraphOptions& graph = options.GetGraphOptions();
    graph.ToleranceCurves[0].InnerColour = 0x00FF00;
    graph.ToleranceCurves[0].OuterColour = 0x0000FF;
    // Inner and outer get different colours and opposite shading, so a mix-up of the two
    // boundaries would show.
    graph.ToleranceCurves[0].InnerBoundaryShaded = 0;
    graph.ToleranceCurves[0].OuterBoundaryShaded = 1;
    graph.GraphBgColour = 0x123456;
    graph.GridVisible = 0;

    CSimpleGraphView view;
    view.SetToleranceCurveShown(TRUE);
    ASSERT_TRUE(view.Create(&parent, 1));
    // Fetched once and used for every case: the view keeps one plugin and refills or hides it as
    // runs are shown.
    CGToleranceCurve* element = view.GetToleranceCurvePlugin();
    ASSERT_NE(element, nullptr);
    const struct
    {
        int selected;
        int runType;
        bool shown;
        // Types 4 and 7 leave the target profile out, while 1 and 8 draw it. In the unselected row
        // this column is not looked at.
        int initialProfile;
    } cases[] = {{0, 1, false, 0}, {1, 1, true, 1}, {1, 4, true, 0}, {1, 7, true, 0}, {1, 8, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " type " << c.runType);
        recipe->SetToleranceCurveSelected(index, c.selected);
        run->SetRunType(c.runType);
        // The selection and the run type are both changed before this call, which is what brings
        // them into the chart.
        view.SetVekfile(run.get());
        EXPECT_EQ(element->IsVisible() != FALSE, c.shown);
        EXPECT_EQ(element->GetToleranceCurve() != nullptr, c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(element->GetInitialProfileVisible(), c.initialProfile);
        EXPECT_EQ(element->GetInnerColour(), COLORREF(0x00FF00));
        EXPECT_EQ(element->GetInnerFillColour(), COLORREF(0x00FF00));
        EXPECT_EQ(element->GetOuterColour(), COLORREF(0x0000FF));
        EXPECT_EQ(element->GetInnerFilled(), 0);
        EXPECT_EQ(element->GetOuterFilled(), 1);
    }
    EXPECT_EQ(view.GetBackWallColor(), COLORREF(0x123456));
    for (int axis : {0, 3}) {
        // Starts as TRUE, so the expected FALSE can only come from GetAxisGrid.
        BOOL visible = TRUE;
        SGAxisPen pen, minorPen;
        int option = 0;
        ASSERT_TRUE(view.GetAxes()->GetAxisGrid(axis, visible, pen, minorPen, option));
        EXPECT_FALSE(visible) << axis;
    }
}

// A flat trace: its temperatures are labelled in steps of no less than a
// tenth of a degree, however little the axis spans; a long run's time axis
// gets at most 20 labels.
TEST_F(SimpleGraphViewOptionsTest, TheAxesAreNotLabelledFinerThanATenthOfADegree)
{
    QWidget parent;
    parent.resize(500, 400);
    auto run = MakeRun(1, 3600);
    CSimpleGraphView view;
    ASSERT_TRUE(view.Create(&parent, 1));
    view.resize(500, 400);
    view.SetVekfile(run.get());
    // Painting the chart makes the axes work out their labels, so the records are read only after
    // it.
    view.grab();
    const SAxisLabellerRecord* temperatures = view.GetAxes()->GetLabellerRecord(atLeft);
    const SAxisLabellerRecord* times = view.GetAxes()->GetLabellerRecord(atBottom);
    ASSERT_NE(temperatures, nullptr);
    ASSERT_NE(times, nullptr);
    EXPECT_GT(temperatures->labelCount, 0);
    // The small allowance is for rounding, as 0.1 has no exact binary form.
    EXPECT_GE(temperatures->step, 0.1 - 1e-9);
    EXPECT_GE(times->step, 10.0);
    EXPECT_LE(times->labelCount, 20);
}

TEST_F(SimpleGraphViewOptionsTest, StatusReadOutGoesThroughItsString)
{
    QWidget parent;
    auto run = MakeRun(2, 100);
    CSimpleGraphView view;
    EXPECT_EQ(view.FormatStatusText(50000, 120), "");   // no run yet
    ASSERT_TRUE(view.Create(&parent, 1));
    view.SetVekfile(run.get());
    formatter.SetTemperatureDecimals(1);
    // 120.31 with one decimal reads 120.3. The expected time and unit names come from the same
    // formatter, so the test fixes their order and not their wording.
    EXPECT_EQ(view.FormatStatusText(50000, 120.31), formatter.GetTimeUnitName(false, 0, false) + "=" +
                                                        formatter.FormatTime(50000) + "|" +
                                                        formatter.GetTemperatureUnitText(true, 0) + "=120.3");
    formatter.SetTemperatureDecimals(0);
    // Cuts the text at its last equals sign, leaving only the temperature; with no decimals
    // nothing may follow the 120.
    EXPECT_EQ(view.FormatStatusText(50000, 120.31).substr(view.FormatStatusText(50000, 120.31).rfind('=')), "=120");
}

} // namespace simple_graph_view_test
