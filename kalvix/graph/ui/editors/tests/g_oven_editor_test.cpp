/*
 * Tests the oven editor on a real chart, the factory that picks its class, and the axis labels in
 * the user's units. Most tests build a CEditorChart, which joins a three-zone oven run, a graph
 * and an editor and records the events of finished drags. They then change the editor or send
 * mouse calls in pixels, and check its tables, the axes, the recorded events or the colour of
 * single pixels. Changes made to the oven itself reach the editor through Refresh, and the
 * recording handlers do not write a dragged value back to the oven. Pixel positions depend on the
 * axis range, so many tests draw the chart before they use them.
 */
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/g_process_oven_editors.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace g_oven_editor_test {

using oven_run_fixture::COvenRun;

// COLORREF and QRgb hold red and blue in opposite places, so a colour has to be rebuilt before it
// can be compared with a picture's pixel.
QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A chart of 600 x 400 with one editor on the fixture's run: zones of 1000,
// 2000 and 1000 mm ("Pre", unnamed heated, unheated "Cool").
struct CEditorChart
{
    // Each zone gives its length, name, heated flag, upper limit and lower limit, in that order.
    // The tests read the limits back as 150 and 220 above, 140 and 200 below.
    COvenRun run{{{1000, "Pre", 1, 150, 140}, {2000, "", 1, 220, 200}, {1000, "Cool", 0, 0, 0}}};
    CGraph graph;
    CGOvenEditor editor;
    std::vector<SZoneBoundaryMovedEvent> boundaries;
    std::vector<SZoneLimitMovedEvent> limits;

    // With attach false the test attaches the editor itself, so it can set things on the editor
    // first.
    explicit CEditorChart(bool attach = true)
    {
        graph.resize(600, 400);
        editor.SetProcessFile(run.run.GetProcessFile());
        editor.SetBoundaryMovedHandler([this](const SZoneBoundaryMovedEvent& e) { boundaries.push_back(e); });
        editor.SetLimitMovedHandler([this](const SZoneLimitMovedEvent& e) { limits.push_back(e); });
        if (attach) {
            graph.AttachPlugin(&editor);
            graph.GetPicture();
        }
    }
    // The editor is declared after the graph and so is destroyed before it. Detaching here, while
    // both still exist, keeps the graph from outliving a plugin it was given by address.
    ~CEditorChart() { graph.DetachPlugin(&editor); }
    long XPixel(double value) { return graph.GetAxis(atBottom).CalcXPosValue(value); }
    long YPixel(double value) { return graph.GetAxis(atLeft).CalcYPosValue(value); }
    long MidY() { return (graph.GetPlotRect().top + graph.GetPlotRect().bottom) / 2; }
    // Presses on the boundary at the end of a zone, moves to a value, releases.
    void DragBoundary(double from, double to, bool release = true)
    {
        // Button 1 drags and button 2 scrolls in these tests. Half the plot's height is used
        // because a boundary can be grabbed there.
        graph.ChartMouseDown(1, 0, XPixel(from), MidY());
        graph.ChartMouseMove(0, XPixel(to), MidY());
        // Without the release the drag stays open, for the tests that look at the state in the
        // middle of one or end it in another way.
        if (release)
            graph.ChartMouseUp(1, 0, XPixel(to), MidY());
    }
};

class OvenEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(OvenEditorTest, ZoneTableLabelsHeatedZonesByPositionAndLeavesOutTheEntryZone)
{
    CEditorChart chart;
    // The first heated zone keeps its name; the unnamed one is "#2" by its
    // place among the heated zones; the unheated zone has a bar and no label.
    EXPECT_EQ(chart.editor.GetZoneLabels(), (std::vector<std::string>{"Pre", "#2", ""}));
    // These are the oven's own zone numbers. The table's positions start at 0 while the first
    // number is 1, because the oven's zone 0 is left out. The starts and ends are running sums of
    // the lengths: 1000, then 1000 + 2000, then 1000 more.
    EXPECT_EQ(chart.editor.GetZoneIndices(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(chart.editor.GetZoneStarts(), (std::vector<double>{0, 1000, 3000}));
    EXPECT_EQ(chart.editor.GetZoneEnds(), (std::vector<double>{1000, 3000, 4000}));
    const CTSeries bars = chart.graph.GetSeries(chart.editor.GetZoneLineSeries());
    ASSERT_EQ(bars.GetCount(), 3);
    EXPECT_DOUBLE_EQ(bars.GetXValue(2), 4000);
    // Names off: every heated zone is numbered.
    chart.editor.SetShowZoneNames(0);
    chart.editor.Refresh();
    EXPECT_EQ(chart.editor.GetZoneLabels(), (std::vector<std::string>{"#1", "#2", ""}));
}

// Bars follow the zones and labels the heated ones, so two unheated zones give two bars and two
// empty labels.
TEST_F(OvenEditorTest, OvenWithoutHeatedZonesHasBarsAndEmptyLabels)
{
    COvenRun run{{{500, "A", 0, 0, 0}, {500, "B", 0, 0, 0}}};
    CGraph graph;
    CGOvenEditor editor(&run.run);
    graph.AttachPlugin(&editor);
    EXPECT_EQ(editor.GetZoneLabels(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(graph.GetSeries(editor.GetZoneLineSeries()).GetCount(), 2);
    graph.DetachPlugin(&editor);
}

TEST_F(OvenEditorTest, TimedZonesLeaveTheDistanceTableButStayInTheTimeTable)
{
    CEditorChart chart;
    // Changed behind the editor's back, so the Refresh is what makes its table follow.
    chart.run.oven->GetZone(2)->SetTimedZone(1);
    chart.editor.Refresh();
    EXPECT_EQ(chart.editor.GetZoneIndices(), (std::vector<int>{1, 3}));
    // Mode 0 is the time axis, where the timed zone has an extent and comes back into the table;
    // mode 1 is the distance axis. The largest number of labels changes with the mode too, 5 for
    // times and 7 for distances.
    chart.editor.SetXAxisMode(0, 0);
    EXPECT_EQ(chart.editor.GetZoneIndices(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(chart.editor.GetXLabels().mostLabels, 5);
    EXPECT_EQ(chart.editor.GetZoneCount(), 3);
    chart.editor.SetXAxisMode(1, 0);
    EXPECT_EQ(chart.editor.GetXLabels().mostLabels, 7);
}

TEST_F(OvenEditorTest, LimitsStayZeroWhileHiddenAndInactiveLimitSeriesKeepTheNumbering)
{
    CEditorChart chart;
    // The oven has limits of 150 and 220 here, but the table holds zeros until limits are shown.
    // Zone 3 stays at 0 even then, because its own limits are 0.
    EXPECT_EQ(chart.editor.GetUpperLimits(), (std::vector<double>{0, 0, 0}));
    chart.editor.SetLimitsEditable(1);
    chart.editor.SetShowLimits(1);
    EXPECT_EQ(chart.editor.GetUpperLimits(), (std::vector<double>{150, 220, 0}));
    EXPECT_EQ(chart.editor.GetLowerLimits(), (std::vector<double>{140, 200, 0}));
    // Zone 1's limits may not be edited: its two series exist, inactive.
    chart.editor.SetZoneLimitEditable(1, 0);
    chart.editor.Refresh();
    // The limit series follow the zone bars in pairs, upper before lower, for three zones.
    // Position 1 therefore owns offsets 2 and 3, the two inactive ones. Because they still exist,
    // position 2 keeps offsets 4 and 5, which its series name confirms.
    const long first = chart.editor.GetZoneLineSeries() + 1;
    ASSERT_EQ(chart.graph.GetSeriesCount(), first + 6);
    const std::vector<bool> active{true, true, false, false, true, true};
    for (long i = 0; i < 6; ++i)
        EXPECT_EQ(chart.graph.GetSeries(first + i).GetActive() != FALSE, active[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(chart.graph.GetSeries(first + 4).GetName(), "OvenEditorZoneLimit2U");
}

TEST_F(OvenEditorTest, ScrollingMovesAlongTheOvenAndAlsoOverTheTemperaturesOnceLimitsShow)
{
    CEditorChart chart;
    // A right-button drag up and to the left, in the plot.
    const auto scroll = [&chart] {
        const CRect plot = chart.graph.GetPlotRect();
        const long x = (plot.left + plot.right) / 2, y = chart.MidY();
        chart.graph.ChartMouseDown(2, 0, x, y);
        chart.graph.ChartMouseMove(0, x - 40, y - 30);
        chart.graph.ChartMouseUp(2, 0, x - 40, y - 30);
    };
    struct Case { int limits; bool temperaturesMove; };
    // The last case turns the limits off again, to show that the temperature axis is then held as
    // it was at the start.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{0, false}}) {
        chart.editor.SetShowLimits(c.limits);
        chart.graph.GetPicture();
        const double left = chart.graph.GetAxis(atLeft).GetMinimum();
        const double bottom = chart.graph.GetAxis(atBottom).GetMinimum();
        scroll();
        EXPECT_NE(chart.graph.GetAxis(atBottom).GetMinimum(), bottom) << c.limits;
        // The top axis must keep step with the bottom one while scrolling.
        EXPECT_DOUBLE_EQ(chart.graph.GetAxis(atTop).GetMinimum(), chart.graph.GetAxis(atBottom).GetMinimum());
        EXPECT_EQ(chart.graph.GetAxis(atLeft).GetMinimum() != left, c.temperaturesMove) << c.limits;
    }
}

TEST_F(OvenEditorTest, ZoneFlagsFollowTheTableLength)
{
    CEditorChart chart;
    // Position 0 is changed and the others keep 0x0F, so the later checks can tell a kept value
    // from a fresh one.
    chart.editor.SetZoneFlags(0, 0x03);
    EXPECT_EQ(chart.editor.GetZoneFlags(2), 0x0F);
    chart.run.oven->InsertZone(4, *chart.run.oven->GetZone(3));
    // The inserted zone is a copy and brings the old positions with it, so they are worked out
    // again before the editor reads them.
    chart.run.oven->RecalculateZonePositions();
    chart.editor.Refresh();
    ASSERT_EQ(chart.editor.GetZoneCount(), 4);
    // The changed flags survive the longer table, the new position 3 starts at 0x0F, and position
    // 4 lies past the end and reads as 0.
    EXPECT_EQ(chart.editor.GetZoneFlags(0), 0x03);
    EXPECT_EQ(chart.editor.GetZoneFlags(3), 0x0F);
    EXPECT_EQ(chart.editor.GetZoneFlags(4), 0);
}

// The second editor is of another class, yet the chart refuses it. All the classes made by the
// factory report the type "CGOvenEditor", as the factory test checks.
TEST_F(OvenEditorTest, ASecondEditorOnOneChartIsRefused)
{
    CEditorChart chart;
    CGBatchOvenEditor second;
    EXPECT_FALSE(chart.graph.AttachPlugin(&second));
    EXPECT_FALSE(second.IsAttached());
}

TEST_F(OvenEditorTest, FactoryPicksTheClassByFamilyAndTypeCode)
{
    struct Case { int family, code; const std::type_info& type; };
    const Case cases[] = {
        {kFamilyReflow, 0, typeid(CGOvenEditor)},      {kFamilyReflow, 3, typeid(CGWaveSolderOvenEditor)},
        {kFamilyReflow, 5, typeid(CGWaveSolderOvenEditor)}, {kFamilyReflow, 1, typeid(CGBatchOvenEditor)},
        {kFamilyFurnace, 0, typeid(CGFurnaceEditor)},  {kFamilyFurnace, 2, typeid(CGBatchOvenEditor)},
        {kFamilyOven, 0, typeid(CGPaintOvenEditor)},   {kFamilyOven, 7, typeid(CGBatchOvenEditor)},
        {kFamilyFood, 0, typeid(CGOvenEditor)},        {kFamilyFood, 1, typeid(CGBatchOvenEditor)},
        {kFamilyKiln, 0, typeid(CGBatchOvenEditor)},   {kFamilyKiln, 1, typeid(CGBatchOvenEditor)},
        {kFamilyKiln, 4, typeid(CGKilnTunnelOvenEditor)}, {kFamilyKiln, 2, typeid(CGOvenEditor)},
        {kFamilySolar, 6, typeid(CGBatchOvenEditor)},  {kFamilySolar, 0, typeid(CGOvenEditor)},
        {kFamilyAmbrel, 3, typeid(CGOvenEditor)},
    };
    for (const Case& c : cases) {
        const auto editor = MakeOvenEditorForFamily(c.family, c.code);
        ASSERT_TRUE(editor);
        // Compares the exact class of the object behind the base pointer, so a process editor
        // would not pass where the plain one is expected.
        EXPECT_EQ(typeid(*editor), c.type) << c.family << " " << c.code;
        EXPECT_EQ(editor->GetType(), "CGOvenEditor");
    }
}

TEST_F(OvenEditorTest, FactoryNeedsTheSettingsAndSetsTheLimitsByFamily)
{
    // Runs before the fake services are set up, so the factory finds no settings and returns null.
    EXPECT_FALSE(CreateOvenEditor(0));
    CFakeAppServices services;
    CGlobalOptions options(kFamilyOven);
    CUnitsFormatter formatter;
    services.options = &options;
    services.unitsFormatter = &formatter;
    // With the oven family this is the one setting that hides the lower limits; the upper ones
    // stay on.
    options.SetOvenZonesHaveLowerAndUpperHeaters(0);
    auto paint = CreateOvenEditor(0);
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->GetShowLowerLimits(), 0);
    EXPECT_EQ(paint->GetShowUpperLimits(), 1);
    EXPECT_EQ(paint->GetUnitsFormatter(), &formatter);
    CGlobalOptions solarOptions(kFamilySolar);
    // The factory asks for the options on each call, so changing the pointer is enough to change
    // the family. Type 6 is a timed type, which together with the solar family turns on the time
    // in zone.
    services.options = &solarOptions;
    auto solar = CreateOvenEditor(6);
    EXPECT_EQ(solar->GetShowTimeInZone(), 1);
    EXPECT_EQ(solar->GetShowLowerLimits(), 1);
}

TEST_F(OvenEditorTest, BoundaryBarsSitAtZoneEndsInTheirColour)
{
    CEditorChart chart;
    chart.editor.SetZoneLineColour(RGB(200, 0, 0));
    const QImage& picture = chart.graph.GetPicture();
    // Taken 30 pixels below the middle, away from the zone labels, which are drawn at half height.
    // The value 3000 is the end of the second zone, while 2000 lies inside it and must show no
    // bar.
    const long y = chart.MidY() + 30;
    EXPECT_EQ(picture.pixel(chart.XPixel(3000), y), Rgb(RGB(200, 0, 0)));
    EXPECT_NE(picture.pixel(chart.XPixel(2000), y), Rgb(RGB(200, 0, 0)));
}

TEST_F(OvenEditorTest, MarkerIsDrawnInGreenAboveThePlotEndingAtItsPosition)
{
    CEditorChart chart;
    chart.editor.SetMarkerPosition(CMillimeters(2000, kLengthMillimeters));
    chart.editor.SetShowMarker(1);
    EXPECT_EQ(chart.editor.GetMarkerColour(), RGB(0, 128, 0));
    const QImage& picture = chart.graph.GetPicture();
    const long x = chart.XPixel(2000);
    const long top = chart.graph.GetPlotRect().top;
    const long m = top;
    // The space above the plot is as high as the plot's top coordinate, and this is four tenths of
    // it up from the plot. Ten pixels left of the position is inside the marker, three pixels
    // right is past its tip.
    const long y = top - (m * 4) / 10;
    EXPECT_EQ(picture.pixel(x - 10, y), Rgb(RGB(0, 128, 0)));
    EXPECT_NE(picture.pixel(x + 3, y), Rgb(RGB(0, 128, 0)));
}

TEST_F(OvenEditorTest, LabelsNeedEightPixelsToSpareAndZeroLengthZonesDrawNothing)
{
    // A zone of 0 mm between two others, and a narrow one of 60 mm.
    COvenRun run{{{1000, "Wide", 1, 100, 90}, {0, "Empty", 1, 100, 90}, {60, "Narrowzone", 1, 100, 90}}};
    CGraph graph;
    graph.resize(600, 400);
    CGOvenEditor editor(&run.run);
    editor.SetShowLimits(1);
    graph.AttachPlugin(&editor);
    // The upper limits are 100, so this range puts them exactly on the top edge of the plot, which
    // the last check needs.
    graph.GetAxis(atLeft).SetMinMax(0, 100);
    const QImage& picture = graph.GetPicture();
    const CTAxis bottom = graph.GetAxis(atBottom);
    const CRect plot = graph.GetPlotRect();
    // Counts the pixels in a rectangle, edges included, whose grey value is below 100. A count
    // above 0 shows that something dark was drawn there.
    auto inkBetween = [&](long x0, long x1, long y0, long y1) {
        int dark = 0;
        for (long x = x0; x <= x1; ++x)
            for (long y = y0; y <= y1; ++y)
                if (qGray(picture.pixel(x, y)) < 100)
                    ++dark;
        return dark;
    };
    const long midY = (plot.top + plot.bottom) / 2;
    // The wide zone's label is drawn in the middle of its zone.
    const long wideMid = (bottom.CalcXPosValue(0) + bottom.CalcXPosValue(1000)) / 2;
    EXPECT_GT(inkBetween(wideMid - 10, wideMid + 10, midY - 10, midY + 10), 0);
    // The narrow zone's label does not fit: nothing but its two bars.
    const long n0 = bottom.CalcXPosValue(1000) + 3, n1 = bottom.CalcXPosValue(1060) - 3;
    // The range stops 3 pixels short of each boundary so that the bars are not counted. At this
    // scale 60 mm is too narrow for the name with its spare pixels.
    EXPECT_EQ(inkBetween(n0, n1, midY - 10, midY + 10), 0);
    // The limit at 100 lies on the top edge of the visible range: drawn.
    const long yTop = graph.GetAxis(atLeft).CalcYPosValue(100);
    EXPECT_EQ(picture.pixel(wideMid + 40, yTop), Rgb(editor.GetUpperLimitColour(0)));
    graph.DetachPlugin(&editor);
}

TEST_F(OvenEditorTest, OvenPictureHidesTheBottomAxisAndStartsThirtyFivePixelsBeforeZero)
{
    CEditorChart chart;
    chart.editor.SetShowOvenPicture(1);
    EXPECT_FALSE(chart.graph.GetAxis(atBottom).GetVisible());
    // The 35 pixels turn into a length through the axis scale, and the scale depends on the
    // minimum they set, so the chart is drawn twice before the range is read.
    chart.graph.GetPicture();
    chart.graph.GetPicture();
    const double minimum = chart.graph.GetAxisScalesMin(atBottom);
    EXPECT_LT(minimum, 0);
    EXPECT_NEAR(chart.XPixel(0) - chart.XPixel(minimum), 35, 1.5);
}

// --- dragging -------------------------------------------------------------------------

TEST_F(OvenEditorTest, BoundaryDragStopsAtZeroAndAtThePreviousBoundary)
{
    CEditorChart chart;
    chart.DragBoundary(1000, -500);
    ASSERT_EQ(chart.boundaries.size(), 1u);
    EXPECT_DOUBLE_EQ(chart.boundaries[0].boundary, 0);
    EXPECT_EQ(chart.boundaries[0].zoneIndex, 1);   // position 0 is oven zone 1
    // The oven still has its old lengths, because the handler just records the event. Refresh
    // therefore puts the first boundary back at 1000, and that is where the second drag must stop
    // on its way to 200.
    chart.editor.Refresh();
    chart.graph.GetPicture();
    chart.DragBoundary(3000, 200);
    ASSERT_EQ(chart.boundaries.size(), 2u);
    EXPECT_DOUBLE_EQ(chart.boundaries[1].boundary, 1000);
    EXPECT_EQ(chart.boundaries[1].zoneIndex, 2);
}

TEST_F(OvenEditorTest, DraggingRightPushesLaterZonesAndWidensTheRangeOnlyOnRelease)
{
    CEditorChart chart;
    const double before = chart.graph.GetAxisScalesMax(atBottom);
    const CTAxis bottom = chart.graph.GetAxis(atBottom);
    // A press lands on a whole pixel, whose value can differ a little from 1000. The expected
    // shift is worked out from the two pixels' values, as the mouse reports them, so that exact
    // comparison works.
    const double grabbed = bottom.CalcPosPoint(chart.XPixel(1000));
    chart.DragBoundary(1000, 1500, false);
    const double to = bottom.CalcPosPoint(chart.XPixel(1500));
    const double delta = to - grabbed;
    // The dragged end takes the mouse's value, and the later zones all move by the same shift and
    // keep their lengths.
    EXPECT_DOUBLE_EQ(chart.editor.GetZoneEnds()[0], to);
    EXPECT_DOUBLE_EQ(chart.editor.GetZoneStarts()[1], 1000 + delta);
    EXPECT_DOUBLE_EQ(chart.editor.GetZoneEnds()[2], 4000 + delta);
    // While the button is down the axis range stays as it was, so pixels and values keep their
    // relation during the drag. No event is sent yet either.
    EXPECT_DOUBLE_EQ(chart.graph.GetAxisScalesMax(atBottom), before);
    EXPECT_TRUE(chart.boundaries.empty());
    chart.graph.ChartMouseUp(1, 0, chart.XPixel(1500), chart.MidY());
    // The release fits the range to the new end of the oven with one percent to spare, and reports
    // the move once.
    EXPECT_DOUBLE_EQ(chart.graph.GetAxisScalesMax(atBottom), (4000 + delta) * 1.01);
    EXPECT_EQ(chart.boundaries.size(), 1u);
}

// The editor's chart writes its numbers (the temperature axis, the mark of a
// dragged point) with the formatter's decimal separator, whether the
// formatter comes before or after the chart; without one, with the point.
TEST_F(OvenEditorTest, ChartNumbersTakeTheFormattersDecimalSeparator)
{
    CUnitsFormatter formatter;
    formatter.LoadLocaleSettings(CLocaleSettings::Germany());
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before);
        // Built unattached, so that the formatter can be set before the chart is joined as well as
        // after.
        CEditorChart chart(false);
        if (before)
            chart.editor.SetUnitsFormatter(&formatter);
        chart.graph.AttachPlugin(&chart.editor);
        if (!before)
            chart.editor.SetUnitsFormatter(&formatter);
        EXPECT_EQ(chart.graph.GetAxis(atLeft).FormatValue(150.5), "150,5");
        EXPECT_EQ(chart.graph.GetAxis(atLeft).GetMap().decimalSeparator, ',');
        chart.editor.SetUnitsFormatter(nullptr);
        EXPECT_EQ(chart.graph.GetAxis(atLeft).FormatValue(150.5), "150.5");
    }
}

TEST_F(OvenEditorTest, LimitDragIsHeldInItsRangeAndReportsTheZoneAndKind)
{
    CEditorChart chart;
    chart.editor.SetLimitsEditable(1);
    chart.editor.SetShowLimits(1);
    chart.graph.GetAxis(atLeft).SetMinMax(0, 300);
    chart.graph.GetPicture();
    // The middle of the second zone, so the event must name oven zone 2.
    const long x = (chart.XPixel(1000) + chart.XPixel(3000)) / 2;
    struct Case { bool upper; double from; long toPixel; double expected; };
    const Case cases[] = {
        {true, 220, -100000, 2000.0},
        {false, 200, 100000, -1000.0},
    };
    for (const Case& c : cases) {
        chart.limits.clear();
        // Takes back the limit moved by the case before. The axis range is then set again, so that
        // the starting limit lies inside the plot when it is grabbed.
        chart.editor.Refresh();
        chart.graph.GetAxis(atLeft).SetMinMax(0, 300);
        chart.graph.GetPicture();
        chart.graph.ChartMouseDown(1, 0, x, chart.YPixel(c.from));
        chart.graph.ChartMouseMove(0, x, c.toPixel);
        chart.graph.ChartMouseUp(1, 0, x, c.toPixel);
        ASSERT_EQ(chart.limits.size(), 1u);
        EXPECT_DOUBLE_EQ(chart.limits[0].limit, c.expected);
        EXPECT_EQ(chart.limits[0].upper, c.upper ? 1 : 0);
        EXPECT_EQ(chart.limits[0].zoneIndex, 2);
    }
}

TEST_F(OvenEditorTest, NoDragWithoutEditableBoundariesOrHandler)
{
    CEditorChart chart;
    // The recording handler is still set in this half, so an empty list shows that the locked
    // boundary reported nothing.
    chart.editor.SetBoundariesEditable(0);
    chart.graph.GetPicture();
    chart.DragBoundary(1000, 1500);
    EXPECT_TRUE(chart.boundaries.empty());
    chart.editor.SetBoundariesEditable(1);
    // With boundaries editable again but nobody to tell, the press, move and release must leave no
    // drag behind.
    chart.editor.SetBoundaryMovedHandler(nullptr);
    chart.graph.GetPicture();
    chart.DragBoundary(1000, 1500);
    EXPECT_FALSE(chart.editor.IsDragging());
}

TEST_F(OvenEditorTest, ALostButtonUpNeverCarriesADragToAnotherEditor)
{
    CEditorChart first, second;
    // Left without a release on purpose, so that the first chart still holds the mouse.
    first.DragBoundary(3000, 3500, false);
    ASSERT_TRUE(first.editor.IsDragging());
    // The button-up went elsewhere; the chart hears its grab is gone.
    first.graph.ChartMouseCaptureLost();
    EXPECT_FALSE(first.editor.IsDragging());
    EXPECT_EQ(first.graph.GetMouseHolder(), nullptr);
    // A click on the other editor's first boundary starts its own drag.
    second.DragBoundary(1000, 500);
    // The second chart reports its own first zone, not the boundary near 3000 that was held on the
    // first, and the first chart reports nothing at all.
    ASSERT_EQ(second.boundaries.size(), 1u);
    EXPECT_EQ(second.boundaries[0].zoneIndex, 1);
    EXPECT_TRUE(first.boundaries.empty());
}

TEST_F(OvenEditorTest, ARefreshDuringADragEndsItUntold)
{
    CEditorChart chart;
    chart.DragBoundary(3000, 3500, false);
    // The owner removes a zone and refreshes while the button is held.
    chart.run.oven->RemoveZone(3);
    chart.editor.Refresh();
    EXPECT_FALSE(chart.editor.IsDragging());
    chart.graph.ChartMouseUp(1, 0, chart.XPixel(3500), chart.MidY());
    EXPECT_TRUE(chart.boundaries.empty());
}

TEST_F(OvenEditorTest, DetachingDuringADragReleasesTheMouse)
{
    CEditorChart chart;
    chart.DragBoundary(1000, 1200, false);
    ASSERT_EQ(chart.graph.GetMouseHolder(), &chart.editor);
    // The chart must not go on sending mouse moves to an editor that is gone, so detaching has to
    // let go of the mouse and end the drag.
    chart.graph.DetachPlugin(&chart.editor);
    EXPECT_EQ(chart.graph.GetMouseHolder(), nullptr);
    EXPECT_FALSE(chart.editor.IsDragging());
    // Attached again so that the detach in the chart's destructor has its usual partner.
    chart.graph.AttachPlugin(&chart.editor);
}

// --- process editors ----------------------------------------------------------------------

TEST_F(OvenEditorTest, ProcessEditorsSetTheirMarginsAndDrawTheirPictures)
{
    struct Case { std::unique_ptr<CGOvenEditor> editor; long left, top, right, bottom; };
    Case cases[] = {
        {std::make_unique<CGWaveSolderOvenEditor>(), 7, 7, 20, 10},
        {std::make_unique<CGPaintOvenEditor>(), 8, 0, 8, 9},
        {std::make_unique<CGBatchOvenEditor>(), 8, 0, 8, 9},
        {std::make_unique<CGFurnaceEditor>(), 10, 8, 9, 22},
        {std::make_unique<CGKilnTunnelOvenEditor>(), 8, 0, 8, 9},
        {std::make_unique<CGMimicOvenEditor>(), 8, 0, 8, 9},
    };
    for (Case& c : cases) {
        COvenRun run{{{1000, "A", 1, 100, 90}, {1000, "B", 1, 100, 90}}};
        CGraph graph;
        graph.resize(600, 400);
        c.editor->SetProcessFile(run.run.GetProcessFile());
        // Set before attaching, so the margins checked below are those of an editor with its
        // picture on.
        c.editor->SetShowOvenPicture(1);
        ASSERT_TRUE(graph.AttachPlugin(c.editor.get()));
        long left, top, right, bottom;
        graph.GetPanelMargin(left, top, right, bottom);
        EXPECT_EQ(left, c.left) << typeid(*c.editor).name();
        EXPECT_EQ(top, c.top) << typeid(*c.editor).name();
        EXPECT_EQ(right, c.right) << typeid(*c.editor).name();
        EXPECT_EQ(bottom, c.bottom) << typeid(*c.editor).name();
        // These editors leave no room before position 0, unlike the plain editor with its 35
        // pixels, so the axis must not start below 0.
        EXPECT_DOUBLE_EQ(c.editor->GetPictureOffset(), 0.0);
        graph.GetPicture();
        EXPECT_GE(graph.GetAxisScalesMin(atBottom), 0.0);
        // The editors live in the table of cases and outlive the graph and run made in each round,
        // so each one is detached before its graph goes.
        graph.DetachPlugin(c.editor.get());
    }
}

TEST_F(OvenEditorTest, BatchEditorDrawsNoArrowWithThePictureOn)
{
    COvenRun run{{{1000, "A", 1, 100, 90}}};
    CGraph graph;
    graph.resize(600, 400);
    CGBatchOvenEditor editor;
    editor.SetProcessFile(run.run.GetProcessFile());
    graph.AttachPlugin(&editor);
    graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    // Draws the chart anew on each call and counts dark pixels left of the plot, where the large
    // arrow lies. The left edge is read again each time, because turning the picture on may move
    // it.
    auto leftMarginInk = [&] {
        const QImage& picture = graph.GetPicture();
        int dark = 0;
        for (long x = 0; x < graph.GetPlotRect().left - 1; ++x)
            for (long y = plot.top; y < plot.bottom; ++y)
                if (qGray(picture.pixel(x, y)) < 100)
                    ++dark;
        return dark;
    };
    // Shows that the arrow is there with the picture off; without this the later count of 0 would
    // prove nothing.
    EXPECT_GT(leftMarginInk(), 0);
    editor.SetShowOvenPicture(1);
    EXPECT_EQ(leftMarginInk(), 0);
    graph.DetachPlugin(&editor);
}

} // namespace g_oven_editor_test

TEST(OvenAxisLabelsInUnits, LengthsInTheLengthUnitAndTimesForATimedOven)
{
    // The axis runs in millimetres; its labels are in the user's unit.
    CUnitsFormatter formatter;
    // 1500 mm is written as 1500, as 150.0 for a unit ten times as long and as 1.50 for one a
    // thousand times as long, so the number of decimals changes with the unit.
    for (const auto& [unit, expected] : {std::pair{0, "1500"}, std::pair{1, "150.0"}, std::pair{2, "1.50"}}) {
        formatter.SetLengthUnit(unit);
        std::string text;
        EXPECT_EQ(OvenAxisLabelsInUnits(&formatter, false)({.value = 1500.0, .text = &text}), 1);
        EXPECT_EQ(text, expected) << unit;
    }
    std::string text;
    // For a timed oven the axis value is in milliseconds and goes through the formatter's own time
    // format, so the length unit left over from the loop has no part in it.
    EXPECT_EQ(OvenAxisLabelsInUnits(&formatter, true)({.value = 90000.0, .text = &text}), 1);
    EXPECT_EQ(text, formatter.FormatTime(std::int64_t{90000}));
    // Without a formatter the function returns 0 instead of 1, which tells the caller that it
    // supplied no label.
    EXPECT_EQ(OvenAxisLabelsInUnits(nullptr, false)({.value = 1.0, .text = &text}), 0);
}
