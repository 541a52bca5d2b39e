/*
 * Checks a surface drawn in three dimensions from the probes of a run, and the mouse control that
 * turns, moves and zooms such a chart. The surface tests build small runs in memory with constant
 * values, so interpolated rows, zone boundaries and labels can be worked out by hand. Their
 * fixture attaches the axes plug-in first, because the surface is refused by a chart without one,
 * and surface options are mostly set before attaching. The mouse tests send press, move and
 * release straight to the control and read the result from the chart's aspect.
 */
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace g_surface_test {

// A run of probes sampled every second with constant values.
struct CSurfaceRun
{
    CVekfile run;
    // Probes are numbered from 1 in the order of the levels, and those numbers return as depths on
    // the surface. With 61 samples one second apart there are 60 intervals, so the run lasts 60 s.
    explicit CSurfaceRun(std::vector<double> levels, int samples = 61)
    {
        int number = 1;
        for (double level : levels) {
            auto* probe = new CProbeResult(number++);
            probe->SetMeasurementType(0);
            probe->SetProbeType(2);
            std::vector<double> values(static_cast<size_t>(samples), level);
            probe->SetData(values.data(), samples, CMilliseconds(1000), 0);
            run.AddProbeResult(probe);
        }
    }
};

class GSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The size is fixed because some tests look at pixels around the centre, which is (300,
        // 200) here.
        graph.resize(600, 400);
        ASSERT_TRUE(graph.AttachPlugin(&axes));
    }
    // Declared ahead of the chart so that the application object exists before the first widget is
    // built.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGAxes axes;
};

TEST_F(GSurfaceTest, TwoProbesGiveSixRowsWithFourInterpolatedBetween)
{
    CSurfaceRun r({100, 200});
    CGSurface surface(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    ASSERT_FALSE(surface.HasNoSurface());
    EXPECT_EQ(surface.GetRowCount(), 6);
    CTSeries series;
    ASSERT_TRUE(surface.PiGetSeries("ProbesSurface", series));
    // Five equal steps lead from one probe to the next: (200 - 100) / 5 = 20 in value and (2 - 1)
    // / 5 = 0.2 in depth. With both ends counted that makes six rows.
    const std::vector<double> expected = {100, 120, 140, 160, 180, 200};
    const std::vector<double> depths = {1, 1.2, 1.4, 1.6, 1.8, 2};
    for (size_t row = 0; row < expected.size(); ++row) {
        // The row serves directly as the cell index, because the cells of one column are stored
        // one after another before the next column begins.
        EXPECT_NEAR(series.GetYValue(static_cast<long>(row)), expected[row], 1e-9) << row;
        EXPECT_NEAR(series.GetState()->z[row], depths[row], 1e-9) << row;
    }
    // 60 s at the default resolution of 150: 400 ms steps, 151 columns.
    EXPECT_EQ(surface.GetColumnCount(), 151);
    EXPECT_TRUE(axes.IsVisible());
    EXPECT_TRUE(graph.GetAspect().view3D);
    CTSeries byName;
    ASSERT_TRUE(surface.GetSurfaceSeries(byName));
    // Equal state pointers show that both calls return the same series, not two copies with equal
    // values.
    EXPECT_EQ(byName.GetState(), series.GetState());
    // The depth axis shows no minor ticks.
    BOOL minorTicks = TRUE;
    SGAxisPen pen;
    int first = 1, second = 1;
    ASSERT_TRUE(axes.GetAxisMinorTicks(atDepth, minorTicks, pen, second, first));
    EXPECT_FALSE(minorTicks);
    EXPECT_EQ(first + second, 0);
    graph.GetPicture();
    CGSurface detached(&r.run);
    // byName still holds the series found earlier, so this also shows that a failed lookup empties
    // the handle it was given.
    EXPECT_FALSE(detached.GetSurfaceSeries(byName));
    EXPECT_TRUE(byName.IsEmpty());
}

TEST_F(GSurfaceTest, OneProbeIsEmptyAndHidesTheAxes)
{
    // A single level leaves nothing to interpolate towards. Attaching still succeeds; the surface
    // just counts as empty.
    CSurfaceRun r({100});
    CGSurface surface(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    EXPECT_TRUE(surface.IsEmpty());
    EXPECT_FALSE(axes.IsVisible());
    EXPECT_FALSE(graph.GetLegendVisible());
}

TEST_F(GSurfaceTest, AWindowOutsideTheRunIsReported)
{
    CSurfaceRun r({100, 200});
    CGSurface surface(&r.run);
    // The run covers 0 to 60 s and the window 100 to 200 s, so they share no sample. The window is
    // set before attaching.
    surface.SetTimeWindow(CMilliseconds(100000), CMilliseconds(200000));
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    EXPECT_TRUE(surface.IsWindowOutsideData());
    EXPECT_TRUE(surface.IsEmpty());
}

TEST_F(GSurfaceTest, RefusedBesideProbeTracesOrWithoutAxes)
{
    CSurfaceRun r({100, 200});
    CGSurface first(&r.run), second(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&first));
    // A refused surface stays unattached, which is why the same object can be tried on the next
    // two charts.
    EXPECT_FALSE(graph.AttachPlugin(&second));
    CGraph bare;
    EXPECT_FALSE(bare.AttachPlugin(&second));
    CGraph traces;
    CGAxes traceAxes;
    CGProbeResult probes;
    ASSERT_TRUE(traces.AttachPlugin(&traceAxes));
    ASSERT_TRUE(traces.AttachPlugin(&probes));
    // This chart does have axes, so the probe traces are the only thing left that can cause the
    // refusal.
    EXPECT_FALSE(traces.AttachPlugin(&second));
}

// A new run on the surface gives the axes a fresh labeller: what the one
// before chose (its value table) is gone, its label gaps are kept.
TEST_F(GSurfaceTest, ANewRunGivesTheAxesAFreshLabeller)
{
    CSurfaceRun first({100, 200}), second({150, 250});
    CGSurface surface(&first.run);
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    CAxisLabeller* before = axes.GetAxisLabeller();
    before->SetValueTableChoice(1);
    before->m_verticalGap = 17;
    surface.SetVekfile(&second.run, TRUE);
    // The labeller is fetched again after the change of run, and the earlier pointer is not used
    // any more, since the object behind it may have been replaced.
    const CAxisLabeller* after = axes.GetAxisLabeller();
    // Comparing with a newly built labeller avoids writing the default choice into the test.
    EXPECT_EQ(after->GetValueTableChoice(), CAxisLabeller().GetValueTableChoice());
    EXPECT_EQ(after->m_verticalGap, 17);
    EXPECT_FALSE(surface.HasNoSurface());
}

// The surface hands its axis ranges to the axes plug-in of its chart (the
// main graph view keeps its zoom through them); without one nothing is set.
TEST_F(GSurfaceTest, AxisRangesPassThroughToTheAxes)
{
    CSurfaceRun r({100, 200});
    CGSurface surface(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    // The limits (-50 to 500) and the range (120 to 180) are kept apart: setting the narrower
    // range must not disturb the limits. One pair is read from the axes and the other through the
    // surface, so both routes are covered.
    surface.SetAxisLimits(atLeft, -50, 500);
    EXPECT_TRUE(surface.SetAxisRange(atLeft, 120, 180));
    double low = 0, high = 0;
    ASSERT_TRUE(axes.GetAxisLimits(atLeft, low, high));
    EXPECT_EQ(low, -50);
    EXPECT_EQ(high, 500);
    ASSERT_TRUE(surface.GetAxisRange(atLeft, low, high));
    EXPECT_EQ(low, 120);
    EXPECT_EQ(high, 180);
    EXPECT_TRUE(surface.GetAxisLimits(atLeft, low, high));
    // Never attached, so it has no chart in which to look for axes and each call must return
    // FALSE.
    CGSurface loose(&r.run);
    EXPECT_FALSE(loose.SetAxisRange(atLeft, 0, 1));
    EXPECT_FALSE(loose.GetAxisRange(atLeft, low, high));
    EXPECT_FALSE(loose.GetAxisLimits(atLeft, low, high));
}

TEST_F(GSurfaceTest, AltRightClickOpensTheChartEditor)
{
    CSurfaceRun r({100, 200});
    CGSurface surface(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    EXPECT_EQ(surface.DoOnMouseDown(&graph, 2, 0, 10, 10), 0) << "a plain right click is the chart's";
    bool opened = false;
    // The timer has to be queued before the click, because the modal dialog runs its own event
    // loop and the click does not return until the dialog closes. The timer fires inside that loop
    // and rejects the dialog; without it the test would wait for ever.
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    EXPECT_EQ(surface.DoOnMouseDown(&graph, 2, 2, 10, 10), 2);
    EXPECT_TRUE(opened);
}

TEST_F(GSurfaceTest, ZoneMarkersAndTheColourScaleOfARunInItsOven)
{
    // The durations 3000, 4000 and 3000 ms add up to boundaries at 0, 3000, 7000 and 10000. The
    // second zone has no name, so that its label must fall back to its number.
    oven_run_fixture::COvenRun r({{3000, "Preheat", 1, 150, 150}, {4000, "", 1, 200, 200}, {3000, "Cool", 0, 50, 50}});
    auto* second = new CProbeResult(2);
    second->SetMeasurementType(0);
    second->SetProbeType(2);
    // 120 samples at 100 ms reach 11900 ms, past the end of the last zone at 10000.
    std::vector<double> values(120, 80.0);
    second->SetData(values.data(), 120, CMilliseconds(100), 0);
    r.run.AddProbeResult(second);
    // Declared before the surface, which is given its address, so it is destroyed after the
    // surface.
    CUnitsFormatter formatter;
    CGSurface surface(&r.run);
    surface.SetZoneMarkers(TRUE, FALSE);
    surface.SetUnitsFormatter(&formatter);
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    // Each inside zone's start and the last zone's end; heated zones are
    // labelled by name or number, the unheated one not.
    EXPECT_EQ(surface.GetZoneLabels(), (std::vector<std::string>{" Preheat", " #2", "", ""}));
    ASSERT_EQ(surface.GetZoneBoundaries().size(), 4u);
    EXPECT_EQ(surface.GetZoneBoundaries()[1], 3000);
    EXPECT_EQ(surface.GetZoneBoundaries()[3], 10000);
    graph.GetPicture();
}

// A run of two probes in a three-zone oven, for the zone markers.
struct CZonedSurfaceRun
{
    oven_run_fixture::COvenRun r{{{3000, "Preheat", 1, 150, 150}, {4000, "Soak", 1, 200, 200}, {3000, "Cool", 0, 50, 50}}};
    // The oven run is already built when this body starts, as members are initialised first; the
    // body only adds probe 2.
    CZonedSurfaceRun()
    {
        auto* second = new CProbeResult(2);
        second->SetMeasurementType(0);
        second->SetProbeType(2);
        std::vector<double> values(120, 80.0);
        second->SetData(values.data(), 120, CMilliseconds(100), 0);
        r.run.AddProbeResult(second);
    }
};

// The sum of the three channels, from 0 for black to 765 for white.
int Brightness(QRgb p)
{
    return qRed(p) + qGreen(p) + qBlue(p);
}

TEST_F(GSurfaceTest, CompactZoneMarkersAreOutlinedTranslucentPanes)
{
    CZonedSurfaceRun z;
    CGSurface surface(&z.r.run);
    surface.SetCompact(TRUE);
    surface.SetLegendShown(FALSE);
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    ASSERT_FALSE(surface.IsEmpty());
    // The copy keeps its own pixels, so the repaint further down cannot change the picture used
    // for comparison.
    const QImage plain = graph.GetPicture().copy();
    surface.SetZoneMarkers(TRUE, FALSE);
    // The markers are switched on after attaching, so the surface is rebuilt and the chart
    // repainted before the second picture is taken.
    surface.Rebuild();
    graph.Repaint();
    const QImage marked = graph.GetPicture().copy();
    ASSERT_EQ(plain.size(), marked.size());
    // The panes lighten what lies under them; only outlines and labels darken.
    int lighter = 0, darker = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const int before = Brightness(plain.pixel(x, y)), after = Brightness(marked.pixel(x, y));
            // Each comparison adds 0 or 1, so these are pixel counts. A change must exceed 30 of
            // 765 to count: from 400, 431 is lighter but 430 is not.
            lighter += after > before + 30;
            darker += after < before - 30;
        }
    EXPECT_GT(lighter, 500);
    EXPECT_GT(darker, 0);
}

TEST_F(GSurfaceTest, AShownColourScaleSetsThePlainSeriesLegend)
{
    CSurfaceRun r({100, 200});
    // Both styles are set to values other than the ones the surface applies, so that leaving them
    // alone and changing them give different results.
    graph.SetLegendStyle(3);
    graph.SetLegendTextStyle(2);
    CGSurface hidden(&r.run);
    hidden.SetLegendShown(FALSE);
    ASSERT_TRUE(graph.AttachPlugin(&hidden));
    EXPECT_EQ(graph.GetLegendStyle(), 3) << "left alone without the legend";
    // The first surface has to go before the second comes, since a chart refuses a second surface.
    graph.DetachPlugin(&hidden);
    CGSurface shown(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&shown));
    EXPECT_EQ(graph.GetLegendStyle(), 1);
    EXPECT_EQ(graph.GetLegendTextStyle(), 0);
}

TEST(GSurfacePanes, PanesAreBlendedFromTheFarBoundaryToTheNearOne)
{
    // Translucent panes must be blended from back to front, and the rotation decides which end is
    // at the back. Up to and including 180 degrees the last boundary comes first; at 200 the order
    // is reversed.
    EXPECT_EQ(CGSurface::GetPaneOrder(90, 3), (std::vector<size_t>{2, 1, 0}));
    EXPECT_EQ(CGSurface::GetPaneOrder(180, 3), (std::vector<size_t>{2, 1, 0}));
    EXPECT_EQ(CGSurface::GetPaneOrder(200, 3), (std::vector<size_t>{0, 1, 2}));
    // With no panes the order is empty, whatever the angle.
    EXPECT_TRUE(CGSurface::GetPaneOrder(345, 0).empty());
}

TEST_F(GSurfaceTest, EmptyMessageIsCentredByItsWidthAndLineCount)
{
    CSurfaceRun r({100});
    CGSurface surface(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&surface));
    ASSERT_TRUE(surface.IsEmpty());
    ASSERT_EQ(graph.GetToolCount(), 1);
    CTTool tool = graph.GetTool(0);
    // Puts a new text into the message's annotation, has the surface lay it out again and returns
    // the left and top it was given.
    auto place = [&](const std::string& text) {
        tool.SetText(text);
        surface.ShowEmptyMessage(&graph);
        return std::make_pair(tool.GetLeft(), tool.GetTop());
    };
    const auto one = place("No data");
    // A single line starts one line height above the centre, so the distance from the centre to
    // its top gives the line height without asking for the font.
    const long lineHeight = graph.height() / 2 - one.second;
    EXPECT_GT(lineHeight, 5);
    // Two lines: the first one line height above the centre, as one line;
    // four lines: two line heights above it.
    EXPECT_EQ(place("No\rdata").second, one.second);
    EXPECT_EQ(place("No\rdata\r").second, one.second) << "nothing after the last break adds no line";
    EXPECT_EQ(place("a\rb\rc\rd").second, graph.height() / 2 - 2 * lineHeight);
    // Longer text is wider, so centring must start it further to the left.
    EXPECT_LT(place("No data at all in this run").first, one.first);
    EXPECT_TRUE(tool.GetActive());
}

TEST_F(GSurfaceTest, CompactEmptyMessageIsLargeTextInsideTheChart)
{
    CSurfaceRun r({100});
    struct SCase
    {
        int fullLabels;
        bool annotation;  // still shown as the annotation
    };
    for (const SCase& c : {SCase{0, true}, SCase{1, false}}) {
        // Each case gets its own chart, so the message of one cannot show up in the other.
        CGraph chart;
        chart.resize(600, 400);
        CGAxes chartAxes;
        ASSERT_TRUE(chart.AttachPlugin(&chartAxes));
        CGSurface surface(&r.run);
        surface.SetCompact(TRUE);
        surface.SetFullCompactLabels(c.fullLabels);
        ASSERT_TRUE(chart.AttachPlugin(&surface));
        // The picture is drawn before the annotation is looked at, so the checks see the state
        // after painting.
        const QImage& picture = chart.GetPicture();
        ASSERT_EQ(chart.GetToolCount(), 1);
        EXPECT_EQ(chart.GetTool(0).GetActive() != FALSE, c.annotation) << c.fullLabels;
        if (!c.annotation) {
            // Text 42 pixels high about the window's centre.
            int dark = 0;
            // The box is 300 by 100 pixels around the centre of the 600 by 400 chart. Pixels below
            // 200 of 765 in brightness count as text.
            for (int y = 150; y < 250; ++y)
                for (int x = 150; x < 450; ++x)
                    dark += Brightness(picture.pixel(x, y)) < 200;
            EXPECT_GT(dark, 100);
        }
    }
}

TEST(GSurfaceZoom, CompactZoomFollowsTheWindowHeight)
{
    // The surface is on no chart, since the zoom is worked out from the rectangle and the compact
    // setting alone.
    CGSurface surface;
    EXPECT_EQ(surface.CalculateZoomForHeight(CRect(0, 0, 10, 900)), 95) << "not compact: the zoom held";
    surface.SetCompact(TRUE);
    struct Case { int height; long zoom; };
    // The taller the window, the smaller the zoom. It stays at 36 for heights 826 and 900 and at
    // 220 for 100 and 5, and the pair 100 and 101 marks the edge where 220 gives way to 200.
    for (const Case& c : {Case{900, 36}, Case{826, 36}, Case{800, 37}, Case{776, 38}, Case{471, 54},
                          Case{101, 200}, Case{100, 220}, Case{5, 220}})
        EXPECT_EQ(surface.CalculateZoomForHeight(CRect(0, 0, 10, c.height)), c.zoom) << c.height;
}

class GMouseControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(600, 400);
        ASSERT_TRUE(graph.AttachPlugin(&control));
        graph.GetPicture();
        // Mode 1 makes a drag turn the view. Modes 2, 3 and 4 move it, zoom it and change the
        // perspective.
        control.SetMode(1);
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGMouseControl control;
};

TEST_F(GMouseControlTest, TurningIsHeldBetween270And360UnlessTheCanvasTurnsFreely)
{
    struct Case { int rotation; long dx; BOOL full; int expected; };
    // Two pixels turn the view by one degree, so 20 pixels take 300 to 310. Bounded, 345 + 100
    // stops at 360 and 280 - 20 stops at 270; turning freely, 350 + 20 = 370 wraps to 10.
    const Case cases[] = {{345, 200, FALSE, 360}, {280, -40, FALSE, 270}, {350, 40, TRUE, 10}, {300, 20, FALSE, 310}};
    for (const Case& c : cases) {
        graph.GetAspect().rotation = c.rotation;
        graph.SetCanvasTurnsFully(c.full);
        EXPECT_EQ(control.DoOnMouseDown(&graph, 1, 0, 300, 200), 2);
        control.DoOnMouseMove(&graph, 0, 300 + c.dx, 200);
        control.DoOnMouseUp(&graph, 1, 0, 300 + c.dx, 200);
        EXPECT_EQ(graph.GetAspect().rotation, c.expected) << c.rotation << " by " << c.dx;
    }
}

// The program's canvas turns all the way round: a drag past 360 degrees
// goes on from 0, and once turned half round what lay at the back of the
// surface is drawn in front.
TEST_F(GMouseControlTest, TheCanvasTurnsAllTheWayRound)
{
    EXPECT_TRUE(graph.GetCanvasTurnsFully());
    graph.GetAspect().rotation = 350;
    graph.GetAspect().elevation = 350;
    EXPECT_EQ(control.DoOnMouseDown(&graph, 1, 0, 300, 200), 2);
    control.DoOnMouseMove(&graph, 0, 340, 200);
    control.DoOnMouseUp(&graph, 1, 0, 340, 200);
    EXPECT_EQ(graph.GetAspect().rotation, 10);
    // The depths are compared at the middle of the plot, where only the turn decides whether the
    // back or the front is nearer.
    const CRect plot = graph.GetPlotRect();
    const double x = (plot.left + plot.right) / 2.0, y = (plot.top + plot.bottom) / 2.0;
    const double back = static_cast<double>(graph.GetDepthSize());
    graph.GetAspect().elevation = 360;
    graph.GetAspect().rotation = 360;
    // A larger projected depth lies further from the viewer, so at 360 degrees the back is behind
    // the front.
    EXPECT_GT(graph.ProjectedDepth(x, y, back), graph.ProjectedDepth(x, y, 0));
    graph.GetAspect().rotation = 180;
    EXPECT_LT(graph.ProjectedDepth(x, y, back), graph.ProjectedDepth(x, y, 0)) << "turned round: the back is in front";
}

// Each drag step reports what it changed with the view's new values, then
// that it is done; the release reports the end.
TEST_F(GMouseControlTest, EachDragReportsItsChangeWithTheNewValuesAndTheRelease)
{
    // Declared before the handlers, which append to it by reference, so the entries keep the order
    // in which the reports came.
    std::vector<std::string> seen;
    SViewChangeHandlers handlers;
    handlers.turned = [&](const SViewTurnedEvent& e) {
        EXPECT_EQ(e.control, &control);
        // push_back returns nothing, so the comma operator supplies the 1 that the handler has to
        // return.
        return seen.push_back("turned " + std::to_string(e.mode) + " " + std::to_string(e.first) + " " +
                              std::to_string(e.second)),
               1;
    };
    handlers.scaled = [&](const SViewScaledEvent& e) {
        EXPECT_EQ(e.control, &control);
        return seen.push_back("scaled " + std::to_string(e.mode) + " " + std::to_string(e.value)), 1;
    };
    handlers.dragged = [&](const SViewDraggedEvent& e) {
        return seen.push_back("dragged " + std::to_string(e.mode)), 1;
    };
    control.SetChangeCallback(handlers);
    control.SetReleaseCallback([&](const SViewReleasedEvent& e) {
        EXPECT_EQ(e.control, &control);
        return seen.push_back("released"), 1;
    });
    struct Case { int mode; const char* change; };
    const Case cases[] = {{1, "turned 1 "}, {2, "turned 2 "}, {3, "scaled 3 "}, {4, "scaled 4 "}};
    // The aspect is not reset between modes. The expected text is built from the aspect after each
    // drag, so the cases do not depend on one another's results.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        seen.clear();
        control.SetMode(c.mode);
        ASSERT_EQ(control.DoOnMouseDown(&graph, 1, 0, 300, 200), 2);
        control.DoOnMouseMove(&graph, 0, 340, 170);
        control.DoOnMouseUp(&graph, 1, 0, 340, 170);
        const ChartAspect& a = graph.GetAspect();
        const std::string values = c.mode == 1   ? std::to_string(a.rotation) + " " + std::to_string(a.elevation)
                                   : c.mode == 2 ? std::to_string(a.horizOffset) + " " + std::to_string(a.vertOffset)
                                   : c.mode == 3 ? std::to_string(a.zoom)
                                                 : std::to_string(a.perspective);
        // The whole list is compared, so an extra report, a missing one or a changed order fails
        // as well.
        EXPECT_EQ(seen, (std::vector<std::string>{c.change + values, "dragged " + std::to_string(c.mode), "released"}));
    }
}

TEST_F(GMouseControlTest, OnlyAPlainLeftPressIsTaken)
{
    EXPECT_EQ(control.DoOnMouseDown(&graph, 2, 0, 10, 10), 0);
    EXPECT_EQ(control.DoOnMouseDown(&graph, 1, 4, 10, 10), 0);
    // In mode 0 even a plain left press is left to the chart.
    control.SetMode(0);
    EXPECT_EQ(control.DoOnMouseDown(&graph, 1, 0, 10, 10), 0);
}

TEST_F(GMouseControlTest, ZoomAddsTheWholeDistanceFromThePressOnEveryMove)
{
    control.SetMode(3);
    graph.GetAspect().zoom = 100;
    const CRect rect = graph.GetChartRect();
    // The press is at the bottom edge and the move goes to the top, so the drag covers the full
    // height, which is worth 10 zoom units: 100 becomes 110.
    ASSERT_EQ(control.DoOnMouseDown(&graph, 1, 0, 300, rect.bottom), 2);
    control.DoOnMouseMove(&graph, 0, 300, rect.top);
    EXPECT_EQ(graph.GetAspect().zoom, 110);
    // The distance is measured from the press again, not from the last move. One pixel short of
    // the full height gives just under 10, cut to 9, and this is added to the 110 already reached:
    // 119.
    control.DoOnMouseMove(&graph, 0, 300, rect.top + 1);
    EXPECT_EQ(graph.GetAspect().zoom, 119);
    control.DoOnMouseUp(&graph, 1, 0, 300, rect.top);
    graph.GetAspect().zoom = 6;
    ASSERT_EQ(control.DoOnMouseDown(&graph, 1, 0, 300, rect.top), 2);
    // The full height downwards would take 6 to -4, which is held at the lower limit.
    control.DoOnMouseMove(&graph, 0, 300, rect.bottom);
    EXPECT_EQ(graph.GetAspect().zoom, 5) << "never below 5";
}

TEST_F(GMouseControlTest, PerspectiveFollowsTheDragAgainstTheDiagonalAndSmallDragsKeepIt)
{
    control.SetMode(4);
    graph.GetAspect().perspective = 15;
    const CRect rect = graph.GetChartRect();
    const double diagonal = std::hypot(rect.Width(), rect.Height());
    // The press comes first because DragDistanceRatio measures from the point where the button
    // went down.
    ASSERT_EQ(control.DoOnMouseDown(&graph, 1, 0, 100, 100), 2);
    EXPECT_EQ(control.DragDistanceRatio(200, 100, 100, rect), 0);
    // From (100, 100) to (400, 500) is 300 across and 400 down, so 500 pixels. On a 600 by 400
    // rectangle the diagonal is about 721, and 500 * 200 / 721 is cut to 138.
    EXPECT_EQ(control.DragDistanceRatio(200, 400, 500, rect), static_cast<long>(500 * 200 / diagonal));
    // The diagonal of an empty rectangle is zero, so it must be caught before the division.
    EXPECT_EQ(control.DragDistanceRatio(200, 400, 500, CRect()), 0) << "an empty rectangle";
    // Under 1/100 of the diagonal: the perspective stays.
    control.DoOnMouseMove(&graph, 0, 101, 101);
    EXPECT_EQ(graph.GetAspect().perspective, 15);
    // A long drag: the ratio, at most 100.
    const long dx = static_cast<long>(diagonal * 0.2);
    // The perspective is set to the ratio, not increased by it: a fifth of the diagonal gives
    // about 200 * 0.2 = 40, whatever the value was before.
    control.DoOnMouseMove(&graph, 0, 100 + dx, 100);
    EXPECT_EQ(graph.GetAspect().perspective, control.DragDistanceRatio(200, 100 + dx, 100, rect));
    // Three steps across and one down make about 0.63 of the diagonal, a ratio near 126, which is
    // cut to the upper limit.
    control.DoOnMouseMove(&graph, 0, 100 + 3 * dx, 100 + dx);
    EXPECT_EQ(graph.GetAspect().perspective, 100);
    control.DoOnMouseUp(&graph, 1, 0, 100, 100);
}

} // namespace g_surface_test
