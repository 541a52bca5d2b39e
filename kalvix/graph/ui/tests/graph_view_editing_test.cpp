// Editing on the main graph view's profile chart offscreen: the points of
// an editable run dragged with the mouse, and the oven-start line and its
// line tool.
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_line_tools.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/graph/ui/tests/graph_view_fixture.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"
#include "platform/chart/series.h"
#include "platform/ui/registered_message.h"

#include "kalvix/foundation/industry_customizer.h"

#include "kalvix/graph/ui/plugins/g_legend.h"

#include <gtest/gtest.h>

namespace graph_view_editing_test {

using graph_view_fixture::CViewSetUp;

// A run of type 11 whose one probe reads 50 degrees throughout, shown
// and laid out; the mouse is placed at a point and a value.
struct CDragSetUp
{
    CViewSetUp s{kFamilyOven};
    CGraphView* view = nullptr;
    CGraph* chart = nullptr;
    CGProbeResult* trace = nullptr;
    CTSeries series;
    long seriesIndex = -1;

    explicit CDragSetUp(int runType = 11)
    {
        CVekfile* run = s.SetRun(1, 40);
        run->SetSourceType(1);
        run->SetRunType(runType);
        CMeasurements* readings = Readings();
        for (int i = 0; i < readings->GetCount(); ++i)
            readings->SetValue(i, 50.0);
        view = &s.Make(900, 600);
        view->OnUpdate(kHintRedraw, DWORD(0));
        chart = view->GetProfileChart();
        chart->GetPicture();
        trace = dynamic_cast<CGProbeResult*>(view->FindElement(chart, "Probe 1"));
        if (trace == nullptr || !trace->GetSeries(series))
            return;
        for (long i = 0; i < chart->GetSeriesCount(); ++i)
            if (chart->GetSeries(i).GetTitle() == series.GetTitle())
                seriesIndex = i;
    }
    CMeasurements* Readings() const { return s.run->GetProbeResult(0)->GetMeasurements(); }
    double Reading(int point) const { return Readings()->GetValue(point); }
    long X(int point) const { return chart->GetAxis(atBottom).CalcXPosValue(series.GetXValue(point)); }
    long Y(double value) const { return chart->GetAxis(atLeft).CalcYPosValue(value); }
    // The value the chart reads at the pixel of a value.
    double MouseValue(double value) const { return chart->GetAxis(atLeft).CalcPosPoint(Y(value)); }
};

// Dragging from point 10 to 14 puts 11 to 13 on the line to the mouse
// value and 14 at it; back to 10 does the same the other way; with Ctrl
// only the grabbed point follows; letting go recalculates the run.
TEST(GraphViewEditing, DraggedPointsFollowTheMouseOnAStraightLine)
{
    CDragSetUp d;
    ASSERT_NE(d.trace, nullptr);
    ASSERT_GE(d.seriesIndex, 0);
    ASSERT_TRUE(d.trace->IsEditable());
    ASSERT_EQ(d.view->OnSeriesPointGrab(d.chart, d.seriesIndex, d.X(10)), 2);
    ASSERT_TRUE(d.view->IsPointGrabbed());
    EXPECT_EQ(d.view->GetDragPointIndex(), 10);

    const double up = d.MouseValue(90.0);
    EXPECT_EQ(d.view->OnSeriesPointDrag(d.chart, 0, d.X(14), d.Y(90.0)), 1);
    EXPECT_DOUBLE_EQ(d.Reading(10), 50.0);
    for (int point = 11; point <= 14; ++point)
        EXPECT_NEAR(d.Reading(point), 50.0 + (up - 50.0) * (point - 10) / 4.0, 1e-9) << point;
    EXPECT_DOUBLE_EQ(d.Reading(15), 50.0);
    EXPECT_NEAR(d.series.GetYValue(12), d.Reading(12), 1e-9) << "the series shows the stored value";

    const double down = d.MouseValue(30.0);
    d.view->OnSeriesPointDrag(d.chart, 0, d.X(10), d.Y(30.0));
    for (int point = 10; point <= 13; ++point)
        EXPECT_NEAR(d.Reading(point), up + (down - up) * (14 - point) / 4.0, 1e-9) << point;

    // Ctrl held: the grabbed point takes the value wherever the mouse is.
    const double held = d.MouseValue(70.0);
    d.view->OnSeriesPointDrag(d.chart, 4, d.X(20), d.Y(70.0));
    EXPECT_EQ(d.view->GetDragPointIndex(), 10);
    EXPECT_NEAR(d.Reading(10), held, 1e-9);
    EXPECT_DOUBLE_EQ(d.Reading(20), 50.0);
    EXPECT_DOUBLE_EQ(d.Reading(16), 50.0);

    d.view->OnChartMouseUp(d.chart, 1, 0, d.X(10), d.Y(70.0));
    EXPECT_FALSE(d.view->IsPointGrabbed());
    EXPECT_EQ(d.s.editedRunRecalculations, 1);
    EXPECT_EQ(d.view->OnSeriesPointDrag(d.chart, 0, d.X(12), d.Y(70.0)), 0) << "nothing grabbed";

    // A grab does not outlive the run: closing it lets go without writing.
    ASSERT_EQ(d.view->OnSeriesPointGrab(d.chart, d.seriesIndex, d.X(30)), 2);
    d.view->OnUpdate(kHintClosing, DWORD(0));
    EXPECT_FALSE(d.view->IsPointGrabbed());
    EXPECT_EQ(d.view->OnSeriesPointDrag(d.chart, 0, d.X(34), d.Y(90.0)), 0);
    EXPECT_DOUBLE_EQ(d.Reading(32), 50.0);
}

// A value beyond the product limits is stored as the limit, in degrees C
// while the display shows Fahrenheit, and the left axis widens to it.
TEST(GraphViewEditing, DraggedValuesKeepToTheProductLimits)
{
    CDragSetUp d;
    ASSERT_GE(d.seriesIndex, 0);
    d.s.formatter.GetProductLimits()->SetMaximumTemperature(60.0);
    d.s.formatter.GetProductLimits()->SetMinimumTemperature(40.0);
    ASSERT_EQ(d.view->OnSeriesPointGrab(d.chart, d.seriesIndex, d.X(5)), 2);
    d.view->OnSeriesPointDrag(d.chart, 4, d.X(5), d.Y(90.0));
    EXPECT_DOUBLE_EQ(d.Reading(5), 60.0);
    d.view->OnSeriesPointDrag(d.chart, 4, d.X(5), d.Y(10.0));
    EXPECT_DOUBLE_EQ(d.Reading(5), 40.0);

    d.s.formatter.GetProductLimits()->SetMaximumTemperature(1000.0);
    d.s.formatter.SetTemperatureUnit(1);
    const double stored = d.view->StoreDraggedPoint(d.series.GetXValue(7), 500.0);
    EXPECT_DOUBLE_EQ(stored, 500.0);
    EXPECT_NEAR(d.Reading(7), (500.0 - 32.0) / 1.8, 1e-9);
    EXPECT_GE(d.chart->GetAxisScalesMax(atLeft), 500.0);
}

// No grab when the document forbids editing; a run of another type has no
// editable traces: the point is found but not grabbed.
TEST(GraphViewEditing, NoGrabWithoutAnEditableTrace)
{
    struct Case {
        int runType;
        bool documentAllows;
        int answer;
    };
    for (const Case& c : std::vector<Case>{{11, false, 0}, {1, true, 2}, {6, true, 2}}) {
        SCOPED_TRACE(c.runType);
        CDragSetUp d(c.runType);
        d.s.runEditable = c.documentAllows;
        ASSERT_GE(d.seriesIndex, 0);
        EXPECT_EQ(d.view->OnSeriesPointGrab(d.chart, d.seriesIndex, d.X(10)), c.answer);
        EXPECT_FALSE(d.view->IsPointGrabbed());
        d.view->OnSeriesPointDrag(d.chart, 0, d.X(14), d.Y(90.0));
        EXPECT_DOUBLE_EQ(d.Reading(12), 50.0);
    }
}

// The run's points become editable while another display is shown: the
// profile chart comes up with them, the samples marked and the hand over
// them; when editing ends the display stays and the marks go.
TEST(GraphViewEditing, EditingPointsBringsUpTheProfileChart)
{
    struct Case {
        bool documentAllows;
        int displayAfter;
    };
    for (const Case& c : std::vector<Case>{{true, 0}, {false, 6}}) {
        SCOPED_TRACE(c.documentAllows);
        CDragSetUp d;
        ASSERT_NE(d.trace, nullptr);
        d.view->SetDisplayMode(6);
        d.s.runEditable = c.documentAllows;
        d.view->OnUpdate(kHintKindElevenFlag, DWORD(0));
        EXPECT_EQ(d.view->GetDisplayMode(), c.displayAfter);
        EXPECT_EQ(d.trace->IsEditable() != 0, c.documentAllows);
        // An editable trace shows its samples as 2 by 2 squares and the
        // hand over them; the chart's own cursor elsewhere.
        CTSeries series;
        ASSERT_TRUE(d.trace->GetSeries(series));
        EXPECT_EQ(series.GetPointerVisible() != 0, c.documentAllows);
        EXPECT_EQ(series.GetCursor(), c.documentAllows ? crHandPoint : crDefault);
        if (c.documentAllows) {
            EXPECT_EQ(series.GetPointerSize(), 2);
            EXPECT_EQ(series.GetPointerStyle(), 0);
        }
        d.chart->GetPicture();
        d.chart->ChartMouseMove(0, d.X(10), d.Y(120.0));
        const Qt::CursorShape own = d.chart->cursor().shape();
        d.chart->ChartMouseMove(0, d.X(10), d.Y(50.0));
        EXPECT_EQ(d.chart->cursor().shape(), c.documentAllows ? Qt::PointingHandCursor : own);
        d.chart->ChartMouseMove(0, d.X(10), d.Y(120.0));
        EXPECT_EQ(d.chart->cursor().shape(), own);
    }
}

// A kiln without zones: the recipe's oven start as a line on the time axis,
// else the end of the run.
TEST(GraphViewEditing, OvenStartLineOfAKilnWithoutZones)
{
    CScopedStringTable texts({{530, "Oven start"}, {156, "Probe %ld"}});
    CViewSetUp s(kFamilyKiln);
    CVekfile* run = s.SetRun(2, 100);
    run->GetOven()->RemoveZones(0);
    ASSERT_EQ(run->GetOven()->GetZoneCount(), 0);
    run->GetRecipe()->GetOvenStart().SetTime(CMilliseconds(30000));
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    const int slot = view.GetOvenStartLineIndex();
    ASSERT_GE(slot, 0);
    auto* lines = dynamic_cast<CGColouredLine*>(view.FindElement(view.GetProfileChart(), "ColouredLines"));
    ASSERT_NE(lines, nullptr);
    double value = 0;
    int axis = -1;
    std::string label;
    ASSERT_TRUE(lines->GetValue(slot, value));
    lines->GetAxis(slot, axis);
    lines->GetLabel(slot, label);
    EXPECT_DOUBLE_EQ(value, 30000.0);
    EXPECT_EQ(axis, 3);
    EXPECT_EQ(label, "Oven start");

    // The run's times count from its oven start: a start it has taken, or
    // none remembered, stands at 0 of the axis (not at the end of the data).
    run->GetRecipe()->GetOvenStart().SetTime(CMilliseconds(0));
    EXPECT_EQ(CGraphView::GetOvenStartTime(run).GetMilliseconds(), 0);
    ASSERT_TRUE(run->SetOvenStartOffset(CMilliseconds(45000)));
    run->GetRecipe()->GetOvenStart().SetTime(run->GetFirstStartTime());
    EXPECT_EQ(CGraphView::GetOvenStartTime(run).GetMilliseconds(), 0);

    // An oven with zones has no such line.
    CViewSetUp zoned(kFamilyKiln);
    zoned.SetRun(2, 100);
    CGraphView& other = zoned.Make();
    other.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_EQ(other.GetOvenStartLineIndex(), -1);
}

// The adjustments put the line tool on the chart and hide the zones; put
// back, the tool goes at once; kept, it stays until the chart is rebuilt.
TEST(GraphViewEditing, OvenStartToolComesAndGoesWithTheAdjustment)
{
    struct Case {
        int state;
        DWORD closeFlags;
        int dragMode;
        bool leftUntilRebuild;
    };
    for (const Case& c : std::vector<Case>{{kDocumentOvenStartTool, kHintFlagToolDiscarded, 0, false},
                                           {kDocumentOvenStartTool, kHintFlagToolKept, 0, true},
                                           {kDocumentZoneLengthTool, kHintFlagToolKept, 1, true},
                                           {kDocumentOvenStartTool, 0, 0, false}}) {
        SCOPED_TRACE(c.closeFlags);
        CViewSetUp s(kFamilyOven);
        s.SetRun(2, 100);
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGraph* chart = view.GetProfileChart();
        CGraphPlugin* zones = CGraphView::FindPluginByType(chart, "CGZones");
        ASSERT_NE(zones, nullptr);
        ASSERT_TRUE(zones->IsVisible());

        s.documentState = c.state;
        view.OnUpdate(kHintEditToolClosed, DWORD(0));
        auto* tool = dynamic_cast<CGLineTools*>(view.FindElement(chart, "OvenStartCursor"));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->m_dragMode, c.dragMode);
        EXPECT_GE(tool->GetLineCount(), 1);
        EXPECT_FALSE(zones->IsVisible());

        s.documentState = 0;
        view.OnUpdate(kHintEditToolClosed, c.closeFlags);
        EXPECT_EQ(view.FindElement(chart, "OvenStartCursor") != nullptr, c.leftUntilRebuild);
        EXPECT_EQ(zones->IsVisible() != 0, !c.leftUntilRebuild);
        view.OnUpdate(kHintRedraw, DWORD(0));
        EXPECT_EQ(view.FindElement(chart, "OvenStartCursor"), nullptr);
        EXPECT_EQ(CGraphView::FindPluginByType(chart, "CGLineTools"), nullptr);
    }
}

// The run drawn and the view-data table shown: the chart's view-data cursor.
CGViewDataCursor* ShowViewDataCursor(CGraphView& view)
{
    view.OnUpdate(kHintRedraw, DWORD(0));
    SendMessage(&view, RegisterWindowMessage("Analysis View: View Data Visible"), 0, 1);
    return dynamic_cast<CGViewDataCursor*>(CGraphView::FindPluginByType(view.GetProfileChart(), "CGViewDataCursor"));
}

// An editor on the chart takes the view-data cursor away; closed without a
// rebuild of the chart (the oven start put back, the curve editor done) the
// cursor comes back while the analysis view still shows its table.
TEST(GraphViewEditing, AClosedChartEditorGivesTheViewDataCursorBack)
{
    struct Case
    {
        int hint;
        int openState;
        DWORD closeFlags;
        int tableShown;
        bool back;
    };
    for (const Case& c : {Case{kHintEditToolClosed, kDocumentOvenStartTool, kHintFlagToolDiscarded, 1, true},
                          Case{kHintEditToolClosed, kDocumentOvenStartTool, kHintFlagToolDiscarded, 0, false},
                          Case{kHintEditToolClosed, kDocumentOvenStartTool, kHintFlagToolDiscarded, -1, false},
                          Case{kHintCurveEditingToggled, 0, 0, 1, true},
                          Case{kHintCurveEditingToggled, 0, 0, 0, false}}) {
        SCOPED_TRACE(c.hint * 100 + c.tableShown);
        CViewSetUp s(kFamilyOven);
        s.SetRun(2, 100);
        CGraphView& view = s.Make();
        CGViewDataCursor* cursor = ShowViewDataCursor(view);
        ASSERT_NE(cursor, nullptr);
        ASSERT_TRUE(cursor->IsVisible());
        s.analysisViewData = c.tableShown;
        s.documentState = c.openState;
        s.curveEditing = c.hint == kHintCurveEditingToggled;
        view.OnUpdate(c.hint, DWORD(0));
        EXPECT_FALSE(cursor->IsVisible()) << "while the editor is open";
        s.documentState = 0;
        s.curveEditing = false;
        view.OnUpdate(c.hint, c.closeFlags);
        EXPECT_EQ(cursor->IsVisible() != 0, c.back);
        EXPECT_EQ(view.IsViewDataVisible() != 0, c.back);
    }
}

// A run sheet closing gives the view-data cursor back on the run's
// view-data probe and time, as the sheet left them.
TEST(GraphViewEditing, AClosedSheetPutsTheViewDataCursorOnTheRunsProbeAndTime)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 100);
    CGraphView& view = s.Make();
    CGViewDataCursor* cursor = ShowViewDataCursor(view);
    ASSERT_NE(cursor, nullptr);
    view.OnUpdate(kHintSheetOpening, DWORD(0));
    EXPECT_FALSE(cursor->IsVisible());
    run->SetCursorTime(CMilliseconds(40000), 2);
    view.OnUpdate(kHintSheetClosed, DWORD(0));
    EXPECT_TRUE(cursor->IsVisible());
    EXPECT_EQ(cursor->GetProbeIndex(), 2);
    EXPECT_EQ(cursor->GetCursorTime(0).GetMilliseconds(), 40000);
}

// A run whose first probe is switched off draws no trace for it: shown
// with the view-data table, the cursor stands on the first probe that is
// drawn and steps along its readings, rather than showing nothing.
TEST(GraphViewEditing, TheViewDataCursorStandsOnTheFirstProbeDrawn)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(3, 100);
    run->GetProbeResult(0)->SetEnabled(0);
    ASSERT_EQ(run->GetCursorValue(), 0);
    CGraphView& view = s.Make();
    CGViewDataCursor* cursor = ShowViewDataCursor(view);
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(cursor->IsVisible());
    ASSERT_NE(cursor->GetSelectedTrace(), nullptr) << "the cursor follows a trace";
    EXPECT_EQ(cursor->GetSelectedTrace()->GetProbeIndex(), 1);
    cursor->SetCursorTime(CMilliseconds(7000), TRUE, 0);
    const long long before = cursor->GetCursorTime(0).GetMilliseconds();
    view.GetProfileChart()->ChartKeyDown(39, 0);
    EXPECT_GT(cursor->GetCursorTime(0).GetMilliseconds(), before) << "the right arrow steps to the next reading";
}

// A kiln with no zone inside: the oven-start tool's second line ends the
// dwell, the one kept with the run or else at the end of the data; other
// families and the zone-length tool have no such line.
TEST(GraphViewEditing, AKilnsOvenStartToolEndsTheDwellWithASecondLine)
{
    struct Case
    {
        int family;
        int state;
        long long dwell;
        bool dwellLine;
    };
    for (const Case& c : {Case{kFamilyKiln, kDocumentOvenStartTool, 60000, true},
                          Case{kFamilyKiln, kDocumentOvenStartTool, 0, true},
                          Case{kFamilyKiln, kDocumentZoneLengthTool, 60000, false},
                          Case{kFamilyOven, kDocumentOvenStartTool, 60000, false}}) {
        SCOPED_TRACE(c.family * 100 + c.state);
        CViewSetUp s(c.family);
        CVekfile* run = s.SetRun(2, 100);
        run->GetOven()->CreateZones(2);
        run->GetRecipe()->GetOvenStart().SetTime(CMilliseconds(30000));
        run->SetDwellTime(CMilliseconds(c.dwell));
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        s.documentState = c.state;
        view.OnUpdate(kHintEditToolClosed, DWORD(0));
        auto* tool = dynamic_cast<CGLineTools*>(view.FindElement(view.GetProfileChart(), "OvenStartCursor"));
        ASSERT_NE(tool, nullptr);
        // No zone inside: the start line, and the dwell's end when there is
        // one.
        ASSERT_EQ(tool->GetLineCount(), c.dwellLine ? 2 : 1);
        EXPECT_DOUBLE_EQ(tool->GetLine(0)->position, 30000.0);
        if (!c.dwellLine)
            continue;
        CMilliseconds first, last;
        ASSERT_TRUE(run->GetCombinedTimeRange(first, last, {.relative = true}));
        const double dwell = c.dwell != 0 ? static_cast<double>(c.dwell) : static_cast<double>(last.GetMilliseconds());
        EXPECT_DOUBLE_EQ(tool->GetLine(1)->position, 30000.0 + dwell);
        EXPECT_EQ(tool->GetLine(1)->movable, 1);
    }
}

// An oven of a timed type gives its zones as times: the zone lines of the
// oven-start tool stand where each zone inside starts in time (the first at
// the oven start) and the closing line where the last one ends.
TEST(GraphViewEditing, TimedOvenZoneLinesStandAtTheZoneTimes)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 100);
    const COven* oven = run->GetOven();
    ASSERT_NE(oven, nullptr);
    ASSERT_TRUE(IsTimedOvenType(oven->GetOvenTypeCode()));
    ASSERT_EQ(oven->GetZoneCount(), 6);
    const double d = static_cast<double>(oven->GetZone(1)->GetDuration().GetMilliseconds());
    ASSERT_GT(d, 0.0);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    s.documentState = kDocumentOvenStartTool;
    view.OnUpdate(kHintEditToolClosed, DWORD(0));
    auto* tool = dynamic_cast<CGLineTools*>(view.FindElement(view.GetProfileChart(), "OvenStartCursor"));
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->GetLineCount(), 5);
    const double start = tool->GetLine(0)->position;
    for (int line = 0; line < 5; ++line) {
        SCOPED_TRACE(line);
        EXPECT_DOUBLE_EQ(tool->GetLine(line)->position, start + line * d);
    }
}

// Opening the oven-start tool on a run whose start is its first sample: the
// cursor stands at 0 where the zone entry line lies over it, and a drag from
// there moves the oven start (the entry line, drawn on top and fixed, takes
// the drag only to hand it on), the zone lines following.
// In the zone-length adjustment line n is the end of zone n and is dragged
// to resize that zone; the line at the oven start and the line that ends a
// timed zone cannot be dragged, since neither ends a zone whose length the
// drag could set.
TEST(GraphViewEditing, ZoneLengthLinesAfterTheStartAndTimedZonesStayPut)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 100);
    COven* oven = run->GetOven();
    ASSERT_NE(oven, nullptr);
    ASSERT_GE(oven->GetZoneCount(), 4);
    oven->GetZone(2)->SetTimedZone(1);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    s.documentState = kDocumentZoneLengthTool;
    view.OnUpdate(kHintEditToolClosed, DWORD(0));
    auto* tool = dynamic_cast<CGLineTools*>(view.FindElement(view.GetProfileChart(), "OvenStartCursor"));
    ASSERT_NE(tool, nullptr);
    // The zones inside and the closing line: every zone but the entry and
    // the exit.
    ASSERT_EQ(tool->GetLineCount(), oven->GetZoneCount() - 1);
    for (int line = 0; line < tool->GetLineCount(); ++line) {
        SCOPED_TRACE(line);
        const bool fixed = line == 0 || line == 2;
        EXPECT_EQ(tool->GetLine(line)->movable, fixed ? 0 : 1);
    }
}

// The zones are hidden while the oven start is adjusted: the line tool takes
// over what they showed. The oven-start line carries the oven-start caption;
// the line at each zone inside the oven is labelled with the zone's name, or
// "#n" for the n-th heated zone, and, while the zones show set temperatures,
// carries the zone's two set temperatures on to the next line. Zones outside
// the oven and unheated zones get no label.
TEST(GraphViewEditing, TheOvenStartToolShowsTheZoneNamesAndSetTemperatures)
{
    struct Case { int zonesDisplayMode; bool setTemperatures; };
    for (const Case& c : {Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.zonesDisplayMode);
        CViewSetUp s(kFamilyReflow);
        CVekfile* run = s.SetRun(2, 100);
        COven* oven = run->GetOven();
        ASSERT_NE(oven, nullptr);
        std::vector<int> inside;
        for (int z = 0; z < oven->GetZoneCount(); ++z)
            if (oven->GetZone(z)->IsInsideOven())
                inside.push_back(z);
        ASSERT_GE(inside.size(), 3u);
        oven->GetZone(inside[0])->SetHeated(1);
        oven->GetZone(inside[1])->SetHeated(0);
        oven->GetZone(inside[2])->SetHeated(1);
        oven->GetZone(inside[2])->SetName("Peak");
        COvenSettings& settings = run->GetRecipe()->GetOvenSettings();
        settings.SetZoneCount(static_cast<int>(inside.size()));
        ASSERT_TRUE(settings.SetZoneTemperatures(1, CDegreesC(150.0, 1), CDegreesC(160.0, 1)));
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        auto* zones = dynamic_cast<CGZones*>(view.FindElement(view.GetProfileChart(), "GraphZones"));
        ASSERT_NE(zones, nullptr);
        zones->SetDisplayMode(c.zonesDisplayMode);
        s.documentState = kDocumentOvenStartTool;
        view.OnUpdate(kHintEditToolClosed, DWORD(0));
        auto* tool = dynamic_cast<CGLineTools*>(view.FindElement(view.GetProfileChart(), "OvenStartCursor"));
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(tool->GetLineCount(), static_cast<int>(inside.size()) + 1);
        const std::string caption = LoadStringText(static_cast<std::uint32_t>(GetIndustryResourceId(650, 0)));
        // Line n stands at the entry of the n-th zone inside, the first with
        // the oven-start caption; the closing line ends the last.
        EXPECT_EQ(tool->GetLine(0)->caption, caption);
        EXPECT_EQ(tool->GetLine(0)->label, "#1");
        EXPECT_EQ(tool->GetLine(1)->label, "");
        EXPECT_EQ(tool->GetLine(2)->label, "Peak");
        const SLineTool* closing = tool->GetLine(tool->GetLineCount() - 1);
        EXPECT_EQ(closing->label, "") << "the end of the last zone";
        EXPECT_TRUE(closing->connectorValues.empty());
        const SLineTool* first = tool->GetLine(0);
        EXPECT_EQ(first->connectors, c.setTemperatures ? 1 : 0);
        const std::vector<double> expected = c.setTemperatures ? std::vector<double>{150.0, 160.0} : std::vector<double>();
        EXPECT_EQ(first->connectorValues, expected);
        // The set temperatures in the first zone's own palette colour.
        EXPECT_EQ(first->connectorColour, CProbeColors().GetProbeColour(0, -1));
    }
}

// The oven-start line dragged: the oven start moves and the zone lines
// follow it.
TEST(GraphViewEditing, DraggingTheOvenStartLineTakesTheZoneLinesAlong)
{
    CViewSetUp s(kFamilyOven);
    CVekfile* run = s.SetRun(2, 100);
    run->GetRecipe()->GetOvenStart().SetTime(CMilliseconds(0));
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    s.documentState = kDocumentOvenStartTool;
    view.OnUpdate(kHintEditToolClosed, DWORD(0));
    CGraph* chart = view.GetProfileChart();
    auto* tool = dynamic_cast<CGLineTools*>(view.FindElement(chart, "OvenStartCursor"));
    ASSERT_NE(tool, nullptr);
    ASSERT_GE(tool->GetLineCount(), 2);
    EXPECT_DOUBLE_EQ(tool->GetLine(0)->position, 0.0);
    EXPECT_EQ(tool->GetLine(1)->movable, 0) << "only the oven start moves";
    const double entryOffset = tool->GetLine(1)->position - tool->GetLine(0)->position;

    chart->GetPicture();
    const CTAxis bottom = chart->GetAxis(atBottom);
    const CRect plot = chart->GetPlotRect();
    const long from = bottom.CalcXPosValue(0.0);
    const long to = bottom.CalcXPosValue(40000.0);
    chart->ChartMouseDown(1, 0, from, plot.top + 20);
    chart->ChartMouseMove(0, (from + to) / 2, plot.top + 20);
    chart->ChartMouseMove(0, to, plot.top + 20);
    chart->ChartMouseUp(1, 0, to, plot.top + 20);

    const double dropped = bottom.CalcPosPoint(to);
    EXPECT_NEAR(tool->GetLine(0)->position, dropped, 1.0);
    EXPECT_NEAR(tool->GetLine(1)->position - tool->GetLine(0)->position, entryOffset, 1.0);
    EXPECT_NEAR(chart->GetTool(tool->GetLine(0)->toolIndex).GetValue(), dropped, 1.0);
    ASSERT_FALSE(s.ovenStartLinesMoved.empty());
    EXPECT_EQ(s.ovenStartLinesMoved.back().first, 0);
    EXPECT_NEAR(static_cast<double>(s.ovenStartLinesMoved.back().second), dropped, 1.0);
}

// The wave pre-heat cursor of a wave-solder run stands at the recipe's
// pre-heat time; dragged with Ctrl held, it stores the time it was dropped
// at and the run is calculated again, and it stays where it was dropped,
// also on a run whose probes start reading late (the chart's times are the
// run's own). Other runs show no cursor and a drop changes nothing.
TEST(GraphViewEditing, TheWavePreHeatCursorStoresItsTimeAndRecalculates)
{
    struct SCase
    {
        int runType;
        long long firstSample;
    };
    for (const SCase& c : {SCase{2, 0}, SCase{2, 60000}, SCase{1, 0}}) {
        const int runType = c.runType;
        SCOPED_TRACE(runType);
        SCOPED_TRACE(c.firstSample);
        CViewSetUp s(kFamilyReflow);
        CVekfile* run = s.SetRun(2, 100);
        if (c.firstSample != 0) {
            for (int p = 0; p < run->GetProbeCount(true); ++p)
                for (int i = 0; i < run->GetProbeResult(p)->GetSampleIntervalCount(); ++i) {
                    CSampleInterval* segment = run->GetProbeResult(p)->GetSampleIntervalSegment(i);
                    segment->SetStartTime(segment->GetStartTime() + CMilliseconds(c.firstSample));
                }
            run->UpdateFullZoom(0, 0, true, true);
            run->SetUserZoom(run->GetFullZoom());
            run->SetZoomMode(0);
        }
        run->SetRunType(runType);
        auto* wave = new CWaveSolderAnalysisParameters;
        const long long placed = c.firstSample + 20000;
        wave->m_referenceTime = CMilliseconds(placed);
        run->GetRecipe()->AddAnalysisParameters(wave);
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGDraggableCursor* cursor = view.GetWavePreHeatCursor();
        ASSERT_NE(cursor, nullptr);
        CGraph* chart = view.GetProfileChart();
        if (runType != 2) {
            EXPECT_FALSE(cursor->IsVisible());
            CMilliseconds at(40000);
            EXPECT_EQ(view.OnWavePreHeatCursorEvent(cursor, &at), 0);
            EXPECT_EQ(wave->m_referenceTime.GetMilliseconds(), placed);
            EXPECT_EQ(s.changedRunRecalculations, 0);
            continue;
        }
        ASSERT_TRUE(cursor->IsVisible());
        ASSERT_EQ(cursor->GetCursorCount(), 1);
        EXPECT_EQ(cursor->GetCursorTime(0).GetMilliseconds(), placed);

        chart->GetPicture();
        const CTAxis bottom = chart->GetAxis(atBottom);
        const CRect plot = chart->GetPlotRect();
        const long from = bottom.CalcXPosValue(static_cast<double>(placed));
        const long to = bottom.CalcXPosValue(static_cast<double>(c.firstSample) + 40000.0);
        const long y = plot.top + 20;
        chart->ChartMouseMove(4, from, y);
        chart->ChartMouseDown(1, 4, from, y);
        chart->ChartMouseMove(4, (from + to) / 2, y);
        chart->ChartMouseMove(4, to, y);
        chart->ChartMouseUp(1, 4, to, y);

        const double dropped = bottom.CalcPosPoint(to);
        EXPECT_NEAR(static_cast<double>(wave->m_referenceTime.GetMilliseconds()), dropped, 1.0);
        EXPECT_EQ(s.changedRunRecalculations, 1);
        // Rebuilt after the recalculation, the cursor stands at the stored
        // time, where it was dropped.
        view.OnUpdate(kHintRedraw, DWORD(0));
        EXPECT_EQ(cursor->GetCursorTime(0), wave->m_referenceTime);
        EXPECT_NEAR(cursor->GetCursorTime(0).GetMillisecondsAsDouble(), dropped, 1.0);
    }
}

} // namespace graph_view_editing_test

namespace graph_view_editing_test {

// A recipe's tolerance curve of five bands, a point every 10 s each in a
// segment of its own, on a run of a type.
struct CCurveSetUp
{
    CViewSetUp s{kFamilyOven};
    CGraphView* view = nullptr;
    CGToleranceCurve* element = nullptr;
    CToleranceCurve* curve = nullptr;

    explicit CCurveSetUp(int runType, int bands = 2)
    {
        CVekfile* run = s.SetRun(1, 60);
        run->SetRunType(runType);
        curve = new CToleranceCurve;
        for (int band = 0; band < 5; ++band) {
            const double values[5] = {100.0 + band, 110.0 + band, 120.0 + band, 130.0 + band, 140.0 + band};
            auto* trace = new CProbeResult(band + 1);
            trace->SetData(values, 5, CMilliseconds(10000), 1);
            curve->AddProbeResult(trace);
        }
        curve->SetBandCount(bands);
        CRecipe* recipe = run->GetRecipe();
        recipe->SetToleranceCurveSelected(recipe->AddToleranceCurve(curve), 1);
        view = &s.Make();
        view->OnUpdate(kHintRedraw, DWORD(0));
        element = dynamic_cast<CGToleranceCurve*>(CGraphView::FindPluginByType(view->GetProfileChart(), "CGToleranceCurve"));
    }
    CProbeResult* Band(int band) const { return curve->GetProbeResult(band); }
    long long Start(int band, int point) const
    {
        return Band(band)->GetSampleIntervalSegment(point)->GetStartTime().GetMilliseconds();
    }
    long long Interval(int band, int point) const
    {
        return Band(band)->GetSampleIntervalSegment(point)->GetInterval().GetMilliseconds();
    }
};

// A curve's bands are named in the installation's industry's words, on the
// chart and in the key; a compared run's key names them by level; the key
// shows an inner band only for a curve with two band levels.
TEST(GraphViewEditing, CurveBandsAreNamedForTheIndustryAndTheKeyShowsOnlyBandsThatExist)
{
    CScopedStringTable texts({{1313, "Initial profile"}, {1318, "Firing curve"}, {1314, "Outer band %d"},
                              {1320, "Outer firing band %d"}, {1315, "Inner band %d"}, {1322, "Inner firing band %d"},
                              {1441, "Band level %d"}});
    // A kiln installation's texts, for this test only.
    struct SKilnTexts
    {
        SKilnTexts() { CreateIndustryCustomizer(2); RegisterIndustrySubstitutionTable(); }
        ~SKilnTexts() { DeleteIndustryCustomizer(); }
    } kiln;
    struct SCase { int runType, bands; const char* inner; const char* outer; bool innerShown; };
    for (const SCase& c : {SCase{1, 2, "Inner firing band %d", "Outer firing band %d", true},
                           SCase{1, 1, "Inner firing band %d", "Outer firing band %d", false},
                           SCase{7, 2, "Band level 1", "Band level 2", true},
                           SCase{7, 1, "Band level 2", "Band level 1", false}}) {
        SCOPED_TRACE(c.runType * 10 + c.bands);
        CCurveSetUp setUp(c.runType, c.bands);
        setUp.s.options->GetGraphOptions().SetToleranceInnerBoundaryVisible(0, 1);
        setUp.view->OnUpdate(kHintOptionsChanged, DWORD(0));
        setUp.view->OnUpdate(kHintRedraw, DWORD(0));
        auto* element = dynamic_cast<CGToleranceCurve*>(
            CGraphView::FindPluginByType(setUp.view->GetProfileChart(), "CGToleranceCurve"));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetInitialProfileName(), "Firing curve");
        if (c.runType == 1) {
            EXPECT_EQ(element->GetOuterName(), "Outer firing band 1");
        }
        CGLegend* key = setUp.view->GetProfileLegend();
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetToleranceText(1), "Firing curve");
        EXPECT_EQ(key->GetToleranceText(2), c.inner);
        EXPECT_EQ(key->GetToleranceText(3), c.outer);
        EXPECT_EQ(key->GetToleranceFlag(0, 2) != 0, c.innerShown);
    }
}

// The curves become editable while the document edits them, those of
// compared runs (types 6 and 7) never.
TEST(GraphViewEditing, CurvesOfComparedRunsAreNotEditable)
{
    CScopedStringTable texts({{1314, "Outer band %d"}, {1315, "Inner band %d"}, {1441, "Band level %d"}});
    for (int runType : {1, 6, 7}) {
        SCOPED_TRACE(runType);
        CCurveSetUp c(runType);
        ASSERT_NE(c.element, nullptr);
        EXPECT_EQ(c.element->m_editableMark != 0, runType == 1);
        EXPECT_EQ(c.element->GetOuterName(), runType == 1 ? "Outer band 1" : "Band level 2");
        EXPECT_EQ(c.element->GetInnerName(), runType == 1 ? "Inner band 1" : "Band level 1");
        EXPECT_FALSE(c.element->IsEditable());
        c.s.curveEditing = true;
        c.view->OnUpdate(kHintCurveEditingToggled, DWORD(0));
        EXPECT_EQ(c.element->IsEditable() != 0, runType == 1);
        EXPECT_EQ(c.element->GetPointsVisible() != 0, runType == 1);
        c.s.curveEditing = false;
        c.view->OnUpdate(kHintCurveEditingToggled, DWORD(0));
        EXPECT_FALSE(c.element->IsEditable());
    }
}

// A curve left out of the chart keeps its number: the next one is named for
// its own place in the recipe. A curve of the grouped kind drags its
// initial profile with the inner bands and its outer bands together.
TEST(GraphViewEditing, CurvesKeepTheirNumbersAndGroupedCurvesDragInGroups)
{
    CScopedStringTable texts({{156, "Curve %ld"}});
    for (const int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        CCurveSetUp c(1);
        CRecipe* recipe = c.s.run->GetRecipe();
        // The recipe's first curve is put out of the selection; a second one
        // of the kind is selected.
        recipe->SetToleranceCurveSelected(0, 0);
        auto* second = new CToleranceCurve(*c.curve);
        second->SetCurveKind(kind);
        recipe->SetToleranceCurveSelected(recipe->AddToleranceCurve(second), 1);
        c.view->OnUpdate(kHintRedraw, DWORD(0));
        CGraph* chart = c.view->GetProfileChart();
        EXPECT_EQ(chart->CountPlugins("CGToleranceCurve"), 1);
        auto* element = dynamic_cast<CGToleranceCurve*>(CGraphView::FindPluginByType(chart, "CGToleranceCurve"));
        ASSERT_NE(element, nullptr);
        const std::string name = element->GetName();
        EXPECT_EQ(name.substr(name.size() - 7), "Curve 2") << name;
        EXPECT_EQ(element->GetEditMode() == CGToleranceCurve::kEditGrouped, kind == 2);
        if (kind == 2) {
            int first = -1, last = -1;
            element->GetBandGroup(0, first, last);
            EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, 2)) << "the initial profile with the inner bands";
            element->GetBandGroup(4, first, last);
            EXPECT_EQ(std::make_pair(first, last), std::make_pair(3, 4)) << "the outer bands";
            EXPECT_NE(element->GetDrawFillsWhileDragging(), 0);
        }
    }
}

// A dragged value is held to the product limits and written into the band;
// a point moved in time stops a second from each neighbour and the
// segments either side follow it.
TEST(GraphViewEditing, CurvePointsKeepToTheLimitsAndTheirNeighbours)
{
    CCurveSetUp c(1);
    ASSERT_NE(c.element, nullptr);
    ASSERT_EQ(c.Band(2)->GetSampleIntervalCount(), 5);
    c.s.formatter.GetProductLimits()->SetMaximumTemperature(300.0);
    double time = static_cast<double>(c.Start(2, 2));
    double value = 5000.0;
    c.view->OnToleranceCurvePointMoved(
        {.element = c.element, .curve = c.curve, .band = 2, .mode = CGToleranceCurve::kEditValue, .point = 2, .time = &time, .value = &value});
    EXPECT_DOUBLE_EQ(value, 300.0);
    EXPECT_DOUBLE_EQ(c.Band(2)->GetMeasurements()->GetValue(2), 300.0);
    EXPECT_GE(c.view->GetProfileChart()->GetAxisScalesMax(atLeft), 300.0);

    struct Case {
        double to;          // ms from the curve's start
        long long start;    // where point 2 ends up
    };
    const long long origin = c.Start(2, 0);
    for (const Case& m : std::vector<Case>{{10500.0, 11000}, {29800.0, 29000}, {25000.0, 25000}}) {
        SCOPED_TRACE(m.to);
        double moved = m.to + static_cast<double>(origin);
        double v = 150.0;
        c.view->OnToleranceCurvePointMoved({.element = c.element, .curve = c.curve, .band = 2, .mode = CGToleranceCurve::kEditTime,
                                            .point = 2, .time = &moved, .value = &v});
        EXPECT_EQ(c.Start(2, 2) - origin, m.start);
        EXPECT_DOUBLE_EQ(moved, static_cast<double>(m.start + origin)) << "the element gets the time it may show";
        EXPECT_EQ(c.Start(2, 1) - origin + c.Interval(2, 1), m.start) << "the previous segment reaches the point";
        EXPECT_EQ(c.Start(2, 2) + c.Interval(2, 2), c.Start(2, 3)) << "the point's segment reaches the next";
        EXPECT_DOUBLE_EQ(c.Band(2)->GetMeasurements()->GetValue(2), 150.0);
    }
    EXPECT_EQ(c.Start(2, 3) - origin, 30000) << "the neighbours stay";
    EXPECT_EQ(c.s.editsMarked, 4) << "every drag marks the document edited";
}

} // namespace graph_view_editing_test
