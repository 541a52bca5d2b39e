// The time-range plug-ins: the editable range's cursors and bounds, the
// area-under-curve range's outlines, fill and base line, and the area range's
// segment and band fills.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_editable_range.h"
#include "kalvix/graph/ui/plugins/g_tolerance_curve_range.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace g_range_plugins_test {

namespace {

// Stands in for the chart's owner: it keeps the start and end of each change event in order and
// counts the done events, so a test can check the two kinds of report apart.
struct RangeOwner
{
    std::vector<std::pair<double, double>> moves;
    int done = 0;
    int OnChanged(const SRangeChangedEvent& e)
    {
        moves.emplace_back(e.start, e.end);
        return 1;
    }
    int OnDone(const SRangeDoneEvent&)
    {
        ++done;
        return 1;
    }
};

class RangeTest : public ::testing::Test
{
protected:
    // Time runs from 0 to 100000 ms and values from 0 to 100 in the tests that leave the axes
    // alone. The picture is fetched at the end so that the chart is laid out before Px and Py turn
    // times and values into pixels.
    void SetUp() override
    {
        plain_chart::SetUpPlainChart(graph, 100000, 0, 100, false);
        // A series for the cursors to stand on.
        plain_chart::AddFlatSeries(graph, 0, 100000, 50);
        graph.GetPicture();
    }
    long Px(double time) const { return graph.GetAxis(atBottom).CalcXPosValue(time); }
    long Py(double value) const { return graph.GetAxis(atLeft).CalcYPosValue(value); }
    // Counts the pure black pixels of one column, which is how a drawn bound shows up. The two
    // rows at the plot's top and bottom edges are left out, so a horizontal frame there adds
    // nothing and a column without a line gives 0.
    int DarkInColumn(long x) const
    {
        const QImage& image = const_cast<CGraph&>(graph).GetPicture();
        const CRect plot = graph.GetPlotRect();
        int n = 0;
        for (int y = plot.top + 2; y < plot.bottom - 2; ++y)
            n += image.pixel(static_cast<int>(x), y) == qRgb(0, 0, 0) ? 1 : 0;
        return n;
    }
    // Declared before graph because members are built in this order: the application must exist
    // when the CGraph is constructed, and SetUp runs only after that.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    RangeOwner owner;
};

TEST_F(RangeTest, CursorsStopThreePixelsAndOneMillisecondApartAndAReleaseAlwaysReports)
{
    CGEditableRange range;
    range.SetRangeChangedCallback([this](const SRangeChangedEvent& e) { return owner.OnChanged(e); });
    range.SetRangeDoneCallback([this](const SRangeDoneEvent& e) { return owner.OnDone(e); });
    // Set before attaching so that the range starts without cursors; GetStartCursor then gives -1
    // until SetEditable(TRUE) creates them.
    range.SetEditable(FALSE);
    ASSERT_TRUE(graph.AttachPlugin(&range));
    CGEditableRange second;
    EXPECT_FALSE(graph.AttachPlugin(&second)) << "one range of a type per chart";
    range.SetRange(CMilliseconds(20000), CMilliseconds(60000));
    EXPECT_EQ(range.GetStartCursor(), -1);
    range.SetEditable(TRUE);
    ASSERT_GE(range.GetStartCursor(), 0);
    ASSERT_GE(range.GetEndCursor(), 0);
    graph.GetPicture();

    // A release without a drag still reports.
    graph.ChartMouseDown(1, 0, 300, 200);
    graph.ChartMouseUp(1, 0, 300, 200);
    EXPECT_EQ(owner.done, 1);

    // The start cursor dragged past the end stops 3 pixels before it.
    graph.ChartMouseDown(1, 0, Px(20000), 200);
    graph.ChartMouseMove(0, Px(80000), 200);
    graph.ChartMouseUp(1, 0, Px(80000), 200);
    // The start may go no further than the earlier of two limits: three pixels before the end and
    // 1 ms before it. With 100000 ms across the plot a pixel is worth far more than 1 ms, so here
    // the pixel limit decides; 59999 takes over when the chart is zoomed in so far that three
    // pixels are less than 1 ms.
    const double limit = graph.GetAxis(atBottom).CalcPosPoint(Px(60000) - 3);
    EXPECT_EQ(range.GetStart().GetMilliseconds(), static_cast<long long>(std::min(limit, 59999.0)));
    EXPECT_LT(range.GetStart().GetMilliseconds(), 60000);
    ASSERT_FALSE(owner.moves.empty());
    EXPECT_EQ(owner.moves.back().second, 60000);
    // The cursor keeps the fractional time of the pixel, while the range's start above is cut to
    // whole milliseconds.
    EXPECT_EQ(graph.GetTool(range.GetStartCursor()).GetValue(), static_cast<double>(std::min(limit, 59999.0)));
    EXPECT_EQ(owner.done, 2);

    // And the end cursor dragged before the start stops 3 pixels after it.
    range.SetRange(CMilliseconds(20000), CMilliseconds(60000));
    graph.GetPicture();
    graph.ChartMouseDown(1, 0, Px(60000), 200);
    graph.ChartMouseMove(0, Px(5000), 200);
    graph.ChartMouseUp(1, 0, Px(5000), 200);
    EXPECT_GT(range.GetEnd().GetMilliseconds(), 20000);
    // Mirror of the start's limit: the later of three pixels after 20000 and 20001 ms, cut to
    // whole milliseconds.
    EXPECT_EQ(range.GetEnd().GetMilliseconds(),
              static_cast<long long>(std::max(graph.GetAxis(atBottom).CalcPosPoint(Px(20000) + 3), 20001.0)));
}

TEST_F(RangeTest, MeetingCursorsShowOnlyTheEndAndBoundsAreDrawnOnlyWhenNotEditable)
{
    CGEditableRange range;
    ASSERT_TRUE(graph.AttachPlugin(&range));
    range.SetRange(CMilliseconds(30000), CMilliseconds(30000));
    range.SetEditable(TRUE);
    graph.GetPicture();
    EXPECT_TRUE(graph.GetTool(range.GetEndCursor()).GetActive());
    EXPECT_FALSE(graph.GetTool(range.GetStartCursor()).GetActive());
    // An end not after the start leaves the end cursor where it was.
    range.SetRange(CMilliseconds(50000), CMilliseconds(40000));
    EXPECT_EQ(graph.GetTool(range.GetEndCursor()).GetValue(), 30000);

    range.SetEditable(FALSE);
    // Leaving the editable state takes the cursor tools off the chart; from here on the plug-in
    // paints the bounds itself as black lines.
    EXPECT_EQ(graph.GetToolCount(), 0);
    range.SetRange(CMilliseconds(20000), CMilliseconds(60000));
    EXPECT_GT(DarkInColumn(Px(20000)), 100);
    EXPECT_GT(DarkInColumn(Px(60000)), 100);
    EXPECT_EQ(DarkInColumn(Px(40000)), 0);
    range.SetRange(CMilliseconds(20000), CMilliseconds(20000));
    EXPECT_EQ(DarkInColumn(Px(20000)), 0) << "an empty range draws no bounds";
    // A range wholly before the visible time draws nothing.
    graph.GetAxis(atBottom).SetMinMax(50000, 100000);
    range.SetRange(CMilliseconds(10000), CMilliseconds(20000));
    // The visible time starts at 50000 while the range ends at 20000. The column is taken one
    // pixel inside the plot so that the axis line at its left edge is not counted.
    EXPECT_EQ(DarkInColumn(Px(50000) + 1), 0);
}

// --- tolerance-curve range ----------------------------------------------------------------

TEST_F(RangeTest, ToleranceRangeCursorsStayASecondApartAndReturnToTheCurvesSpan)
{
    // Unlike the editable range above, this one keeps a fixed gap of 1000 ms between its cursors,
    // has its times in public fields, and on a release moves both cursors to the ends of its
    // curve.
    CGToleranceCurveRange range;
    range.m_start = CMilliseconds(10000);
    range.m_end = CMilliseconds(20000);
    graph.GetAxis(atBottom).SetMinMax(0, 40000);
    ASSERT_TRUE(graph.AttachPlugin(&range));
    CGToleranceCurveRange second;
    EXPECT_FALSE(graph.AttachPlugin(&second));
    range.SetEditableFlag(FALSE);
    EXPECT_EQ(range.GetLeftCursor(), -1);
    range.SetEditableFlag(TRUE);
    ASSERT_GE(range.GetLeftCursor(), 0);
    graph.GetPicture();
    graph.ChartMouseDown(1, 0, Px(10000), 200);
    graph.ChartMouseMove(0, Px(19800), 200);
    // The pointer stands at 19800, but the start may not pass 20000 - 1000 = 19000.
    EXPECT_EQ(range.m_start.GetMilliseconds(), 19000);
    graph.ChartMouseUp(1, 0, Px(19800), 200);
    range.m_start = CMilliseconds(10000);
    // Field and cursor are both put back to 10000, so that the drag of the end is measured against
    // the original start: 10000 + 1000 = 11000 rather than 10500.
    graph.GetTool(range.GetLeftCursor()).SetValue(10000);
    graph.GetPicture();
    graph.ChartMouseDown(1, 0, Px(20000), 200);
    graph.ChartMouseMove(0, Px(10500), 200);
    EXPECT_EQ(range.m_end.GetMilliseconds(), 11000);
    graph.ChartMouseUp(1, 0, Px(10500), 200);

    // A release puts both cursors on the curve's first and last samples.
    results_run::TestRun curve;
    // Four samples 2000 ms apart lie at 0, 2000, 4000 and 6000, hence the span of 0 to 6000
    // expected below.
    curve.Add(results_run::Trace(1, {100, 150, 200, 250}, 2000));
    range.m_curve = curve.get();
    // The handler is called directly with zero coordinates: the new times come from m_curve, not
    // from where the mouse was let go.
    range.DoOnMouseUp(&graph, 1, 0, 0, 0);
    EXPECT_EQ(range.m_start.GetMilliseconds(), 0);
    EXPECT_EQ(range.m_end.GetMilliseconds(), 6000);
    EXPECT_EQ(graph.GetTool(range.GetRightCursor()).GetValue(), 6000);
    // A curve trimmed at both ends is blank there: the cursors stay on
    // what is left of it.
    results_run::TestRun trimmed;
    // The blank samples at 0 and 6000 do not count, which leaves 2000 as the first time and 4000
    // as the last.
    trimmed.Add(results_run::Trace(1, {kUnsetValue, 150, 200, kUnsetValue}, 2000));
    range.m_curve = trimmed.get();
    range.DoOnMouseUp(&graph, 1, 0, 0, 0);
    EXPECT_EQ(range.m_start.GetMilliseconds(), 2000);
    EXPECT_EQ(range.m_end.GetMilliseconds(), 4000);
    EXPECT_EQ(graph.GetTool(range.GetLeftCursor()).GetValue(), 2000);
    range.m_curve = curve.get();
    range.DoOnMouseUp(&graph, 1, 0, 0, 0);
    // Out of view: inactive.
    graph.GetAxis(atBottom).SetMinMax(7000, 40000);
    graph.GetPicture();
    EXPECT_FALSE(graph.GetTool(range.GetLeftCursor()).GetActive());
    EXPECT_FALSE(graph.GetTool(range.GetRightCursor()).GetActive());
    // Detached, it leaves no cursor tools behind on the chart.
    ASSERT_EQ(graph.GetToolCount(), 2);
    // The two cursors are inactive at this point but still belong to the chart, so detaching has
    // to remove them by itself.
    graph.DetachPlugin(&range);
    EXPECT_EQ(graph.GetToolCount(), 0);
    EXPECT_EQ(range.GetLeftCursor(), -1);
}

// --- area under the curve -------------------------------------------------------------

TEST(AreaUnderCurveOutline, TheStepCountFollowsTheShortestIntervalWithAtLeastForty)
{
    struct Case { long long window; long long interval; int count; };
    // In these rows the count is a fifth of the number of intervals in the window, but at least
    // 40: 600000 / 1000 / 5 = 120 and 1000000 / 500 / 5 = 400, while 100 / 5 = 20 and 199 / 5 = 39
    // are raised to 40.
    const Case cases[] = {{600000, 1000, 120}, {100000, 1000, 40}, {199000, 1000, 40}, {1000000, 500, 400}};
    for (const Case& c : cases) {
        int count = 0;
        long long step = 0;
        ASSERT_TRUE(CGAreaUnderCurveRange::OutlineSteps(c.window, c.interval, count, step)) << c.window;
        EXPECT_EQ(count, c.count) << c.window;
        // A row of points has one gap fewer than it has points, and the division drops the
        // remainder: 600000 / 119 = 5042, so 119 steps reach 599998, 2 ms short of the window's
        // end.
        EXPECT_EQ(step, c.window / (c.count - 1)) << c.window;
    }
    int count = 0;
    long long step = 0;
    EXPECT_FALSE(CGAreaUnderCurveRange::OutlineSteps(0, 1000, count, step));
    // The count is raised to 40, and 30 / 39 = 0 in whole numbers; steps of 0 ms would not
    // advance, so the call returns false.
    EXPECT_FALSE(CGAreaUnderCurveRange::OutlineSteps(30, 1000, count, step)) << "a step of 0";
}

class AreaUnderCurveTest : public RangeTest
{
protected:
    // A run of two probes over 10 minutes at 1 s with a fixed window and base.
    void MakeRun(double base, bool fixedBase)
    {
        // 601 samples one second apart cover 0 to 600 s. The first probe is a sawtooth from 30 to
        // 79 that repeats every 50 samples and the second is level at 60, so the higher of the two
        // changes from one to the other along the run.
        std::vector<double> a(601), b(601);
        for (size_t i = 0; i < a.size(); ++i) {
            a[i] = 30 + static_cast<double>(i % 50);
            b[i] = 60;
        }
        r.Add(results_run::Trace(1, a));
        r.Add(results_run::Trace(2, b));
        auto* parameters = new CAreaUnderCurveAnalysisParameters;
        parameters->UseBaseTemperature = fixedBase ? 1 : 0;
        parameters->BaseTemperature = base;
        parameters->UseTimeLimits = 1;
        parameters->StartTime = CMilliseconds(0);
        parameters->EndTime = CMilliseconds(600000);
        r.recipe->AddAnalysisParameters(parameters);
        CAreaUnderCurveAnalysis analysis;
        // Shading belongs to the analysis's display options. The cast gives null for options of
        // another type, and shading is then left as it was.
        if (auto* display = dynamic_cast<CAreaUnderCurveAnalysisDisplayOptions*>(analysis.GetDisplayOptions()))
            display->SetShadeArea(1);
        CResultsSet set;
        set.AddAnalysis(&analysis);
        r->AddResultsSet(set);
        graph.GetAxis(atBottom).SetMinMax(0, 600000);
    }
    results_run::TestRun r;
};

TEST_F(AreaUnderCurveTest, TenMinutesAtOneSecondGiveOneHundredTwentyFourPointsOverTheHighestProbe)
{
    MakeRun(20.7, true);
    CGAreaUnderCurveRange area;
    ASSERT_TRUE(graph.AttachPlugin(&area));
    area.SetRun(r.get());
    ASSERT_TRUE(area.IsAreaBuilt());
    const std::vector<STimeValuePair>& outline = area.GetOutline(0);
    // 120 points over the probes plus four that close the shape: index 120 stands at the window's
    // exact end, which the whole-number steps miss by 2 ms, 121 is down at the base, 122 is back
    // at time 0 and 123 repeats the first value.
    ASSERT_EQ(outline.size(), 124u);
    EXPECT_EQ(outline[0].time, 0);
    EXPECT_EQ(outline[0].value, 60);   // the higher of the two probes
    EXPECT_EQ(outline[120].time, 600000);
    EXPECT_EQ(outline[121].value, 20.7);
    EXPECT_EQ(outline[122].time, 0);
    EXPECT_EQ(outline[123].value, outline[0].value);
    // The level probe holds 60 throughout, so the highest value cannot fall below it even where
    // the sawtooth is at 30.
    for (size_t j = 0; j < 120; ++j)
        EXPECT_GE(outline[j].value, 60) << j;
    EXPECT_EQ(area.GetStart().GetMilliseconds(), 0);
    EXPECT_EQ(area.GetEnd().GetMilliseconds(), 600000);
    // No run: reset.
    area.SetRun(nullptr);
    EXPECT_TRUE(area.GetOutline(0).empty());
}

TEST_F(AreaUnderCurveTest, TheBaseLineLiesAtTheBaseValueNotItsWholeDegrees)
{
    MakeRun(20.7, true);
    CGAreaUnderCurveRange area;
    ASSERT_TRUE(graph.AttachPlugin(&area));
    area.SetColourCount(1);
    area.SetColour(0, RGB(0, 0, 255));
    area.SetPatternCount(1);
    area.SetRun(r.get());
    const QImage& picture = graph.GetPicture();
    const int x = static_cast<int>(Px(300000));
    // If both values fell on one row, the two checks that follow could not both hold.
    ASSERT_NE(Py(20.7), Py(20));
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(20.7))), qRgb(0, 0, 0));
    EXPECT_NE(picture.pixel(x, static_cast<int>(Py(20))), qRgb(0, 0, 0));
    // The area above the base is filled in the run's colour.
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(40))), qRgb(0, 0, 255));
    EXPECT_NE(picture.pixel(x, static_cast<int>(Py(70))), qRgb(0, 0, 255));
}

// The shown runs take consecutive colour entries: a hidden overlay between
// the run and a shown overlay leaves no gap. The run itself is on top.
TEST_F(AreaUnderCurveTest, ShownRunsTakeConsecutiveColoursPastAHiddenOverlay)
{
    MakeRun(20, true);
    for (int i = 0; i < 2; ++i) {
        // Both overlays are level at 90, above the run's highest value of 79, so at 85 the picture
        // can show an overlay and not the run.
        auto* overlay = new CVekfile(0);
        overlay->AddProbeResult(results_run::Trace(1, std::vector<double>(601, 90)));
        ASSERT_EQ(r->AddOverlay(overlay), i);
    }
    r->SetOverlayVisible(0, 0);
    CGAreaUnderCurveRange area;
    ASSERT_TRUE(graph.AttachPlugin(&area));
    const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    area.SetColourCount(3);
    area.SetPatternCount(3);
    for (int i = 0; i < 3; ++i)
        area.SetColour(i, colours[i]);
    area.SetRun(r.get());
    // Outlines are numbered by place, with 0 for the run and overlay i at i + 1, hidden or not.
    // Colours go by shown runs: the run takes entry 0 and overlay 1 takes entry 1, although its
    // outline is number 2.
    EXPECT_TRUE(area.GetOutline(1).empty()) << "the hidden overlay";
    ASSERT_FALSE(area.GetOutline(2).empty());
    const QImage& picture = graph.GetPicture();
    const int x = static_cast<int>(Px(300000));
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(40))), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(85))), qRgb(0, 160, 0));
}

TEST_F(AreaUnderCurveTest, WithoutColoursOrPatternsTheAreaIsFilledWhiteAndSolid)
{
    MakeRun(20, true);
    // The wall is made grey because the default fill is white and would not stand out on a white
    // wall.
    graph.SetBackWallColor(RGB(200, 200, 200));
    CGAreaUnderCurveRange area;
    ASSERT_TRUE(graph.AttachPlugin(&area));
    area.SetRun(r.get());
    const QImage& picture = graph.GetPicture();
    const int x = static_cast<int>(Px(300000));
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(40))), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(80))), qRgb(200, 200, 200));
}

TEST_F(AreaUnderCurveTest, ARunWithoutEnabledProbesOrAnalysisBuildsNothing)
{
    r.Add(results_run::Trace(1, {30, 40, 50}));
    CGAreaUnderCurveRange area;
    ASSERT_TRUE(graph.AttachPlugin(&area));
    area.SetRun(r.get());   // no analysis
    EXPECT_FALSE(area.IsAreaBuilt());
    EXPECT_TRUE(area.GetOutline(0).empty());
}

// --- area range --------------------------------------------------------------------------

TEST_F(RangeTest, SegmentsFillBetweenTheirTimesByState)
{
    CGAreaRange range;
    ASSERT_TRUE(graph.AttachPlugin(&range));
    // Five boundaries enclose four stretches, one state each: 0 fills with the alarm colour, 1
    // with the warning yellow, and 2 leaves the wall. The last stretch has state 0 but ends at a
    // time that is not valid, so nothing is drawn from 70000 on.
    range.SetSegments({CMilliseconds(10000), CMilliseconds(30000), CMilliseconds(50000), CMilliseconds(70000),
                       CMilliseconds(9000000000000000LL)},
                      {0, 2, 1, 0});
    const QImage& picture = graph.GetPicture();
    const QRgb red = qRgb(0xff, 0xae, 0xad), yellow = qRgb(0xff, 0xff, 0x80), white = qRgb(255, 255, 255);
    EXPECT_EQ(range.m_alarmColour, RGB(0xff, 0xae, 0xad));
    const int y = static_cast<int>(Py(50));
    EXPECT_EQ(picture.pixel(static_cast<int>(Px(20000)), y), red);
    EXPECT_EQ(picture.pixel(static_cast<int>(Px(40000)), y), white);
    EXPECT_EQ(picture.pixel(static_cast<int>(Px(60000)), y), yellow);
    EXPECT_EQ(picture.pixel(static_cast<int>(Px(80000)), y), white) << "an invalid boundary time is skipped";
    // Exactly from the first boundary's pixel to the second's (excluded).
    EXPECT_EQ(picture.pixel(static_cast<int>(Px(10000)), y), red);
    EXPECT_EQ(picture.pixel(static_cast<int>(Px(10000)) - 1, y), white);
    EXPECT_EQ(picture.pixel(static_cast<int>(Px(30000)) - 1, y), red);
    EXPECT_EQ(picture.pixel(static_cast<int>(Px(30000)), y), white);
}

TEST_F(RangeTest, BandsFillWarningAndAlarmRowsAboveAndBelowZero)
{
    graph.GetAxis(atLeft).SetMinMax(-10, 10);
    CGAreaRange range;
    // In band mode the fills are rows set by value instead of columns set by time. No run is set
    // here, so switches and limits are given by hand. The limits of 3 and 5 apply on both sides of
    // zero: yellow from 3 to 5 and from -3 to -5, red beyond.
    range.m_bandMode = TRUE;
    range.m_drawAlarmBands = TRUE;
    range.m_drawWarningBands = TRUE;
    range.SetWarningLimit(3);
    range.SetAlarmLimit(5);
    ASSERT_TRUE(graph.AttachPlugin(&range));
    const QImage& picture = graph.GetPicture();
    const QRgb red = qRgb(0xff, 0xae, 0xad), yellow = qRgb(0xff, 0xff, 0x80), white = qRgb(255, 255, 255);
    const int x = static_cast<int>(Px(50000));
    struct Case { double value; QRgb colour; };
    for (const Case& c : {Case{8, red}, Case{4, yellow}, Case{0, white}, Case{-4, yellow}, Case{-8, red}})
        EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(c.value))), c.colour) << c.value;
    // The warning band above zero runs from the pixel of 5 down to the pixel of 3 (excluded).
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(5))), yellow);
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(5)) - 1), red);
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(3)) - 1), yellow);
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Py(3))), white);
}

// Band mode takes single limits from the reflow survey parameters of the
// run's recipe and draws them over the span of the recipe's first tolerance
// curve; a rule that is off draws no bands of its kind.
TEST_F(RangeTest, BandModeTakesTheSurveyLimitsOverTheToleranceCurvesSpan)
{
    graph.GetAxis(atLeft).SetMinMax(-10, 10);
    results_run::TestRun r;
    auto* curve = new CToleranceCurve;
    curve->AddProbeResult(results_run::Trace(1, std::vector<double>(41, 0)));   // 0 to 40 s
    r.recipe->AddToleranceCurve(curve);
    auto* parameters = new CReflowMarquonAnalysisParameters;   // alarm 5, warning 3
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i)
        parameters->GetAlarmParameters(i)->SetEnabled(1);
    r.recipe->AddAnalysisParameters(parameters);
    CGAreaRange range;
    range.m_bandMode = TRUE;
    ASSERT_TRUE(graph.AttachPlugin(&range));
    range.SetRun(r.get());
    EXPECT_TRUE(range.m_drawAlarmBands);
    EXPECT_TRUE(range.m_drawWarningBands);
    const QRgb red = qRgb(0xff, 0xae, 0xad), yellow = qRgb(0xff, 0xff, 0x80), white = qRgb(255, 255, 255);
    // inside is the colour with both rules on, warningOnly the one after the alarm rule is off. At
    // 8 and -8 that goes from red to white, not yellow: the warning band does not spread into the
    // space the alarm band leaves.
    struct Case { double value; QRgb inside; QRgb warningOnly; };
    const Case cases[] = {{8, red, white}, {4, yellow, yellow}, {0, white, white}, {-4, yellow, yellow},
                          {-8, red, white}};
    {
        const QImage& picture = graph.GetPicture();
        for (const Case& c : cases)
            EXPECT_EQ(picture.pixel(static_cast<int>(Px(20000)), static_cast<int>(Py(c.value))), c.inside) << c.value;
        EXPECT_EQ(picture.pixel(static_cast<int>(Px(60000)), static_cast<int>(Py(8))), white) << "after the curve";
    }
    // The recipe holds this same object, so the change is seen as soon as SetRun reads the recipe
    // again.
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i)
        if (parameters->GetAlarmParameters(i)->GetAlarmType() == CReflowMarquonAnalysisParameters::alarmLimit)
            parameters->GetAlarmParameters(i)->SetEnabled(0);
    range.SetRun(r.get());
    EXPECT_FALSE(range.m_drawAlarmBands);
    const QImage& picture = graph.GetPicture();
    for (const Case& c : cases)
        EXPECT_EQ(picture.pixel(static_cast<int>(Px(20000)), static_cast<int>(Py(c.value))), c.warningOnly) << c.value;
}

// A blank alarm entry that is switched on adds no limit: its bands start at
// zero, pale red from 0 upwards and from the bottom up to 0.
TEST_F(RangeTest, ABlankAlarmEntryDrawsItsBandsFromZero)
{
    graph.GetAxis(atLeft).SetMinMax(-10, 10);
    results_run::TestRun r;
    auto* curve = new CToleranceCurve;
    curve->AddProbeResult(results_run::Trace(1, std::vector<double>(41, 0)));
    r.recipe->AddToleranceCurve(curve);
    auto* parameters = new CReflowMarquonAnalysisParameters;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
        // Switches off the entries of other types, so that the colour in the picture comes from
        // the blank alarm limit alone.
        alarm->SetEnabled(alarm->GetAlarmType() == CReflowMarquonAnalysisParameters::alarmLimit ? 1 : 0);
        if (alarm->GetAlarmType() == CReflowMarquonAnalysisParameters::alarmLimit)
            alarm->SetDoubleValue(kUnsetInvalid);
    }
    r.recipe->AddAnalysisParameters(parameters);
    CGAreaRange range;
    range.m_bandMode = TRUE;
    ASSERT_TRUE(graph.AttachPlugin(&range));
    range.SetRun(r.get());
    EXPECT_TRUE(range.m_drawAlarmBands);
    const QImage& picture = graph.GetPicture();
    const QRgb red = qRgb(0xff, 0xae, 0xad);
    for (const double value : {8.0, 1.0, -1.0, -8.0})
        EXPECT_EQ(picture.pixel(static_cast<int>(Px(20000)), static_cast<int>(Py(value))), red) << value;
}

// Limits per zone: from the zone that holds the tolerance curve's start, one
// segment per zone with that zone's four limits, closed at the curve's end.
TEST_F(RangeTest, BandModeWalksTheZonesFromTheCurvesStartToItsEnd)
{
    graph.GetAxis(atLeft).SetMinMax(-10, 10);
    // Three inside zones of 20 s; their windows are 0-19 s, 20-39 s and 40-60 s.
    results_run::TestRun r(results_run::TimedOven({1, 1, 1}, 20000));
    r.Add(results_run::Trace(1, std::vector<double>(81, 0)));
    auto* curve = new CToleranceCurve;
    curve->AddProbeResult(results_run::Trace(1, std::vector<double>(31, 0)));   // 0 to 30 s
    r.recipe->AddToleranceCurve(curve);
    auto* parameters = new CReflowMarquonAnalysisParameters;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i)
        parameters->GetAlarmParameters(i)->SetEnabled(1);
    parameters->m_bPerZoneLimits = 1;
    // Entry i of each list belongs to zone i. Limits rise from zone to zone, so one value such as
    // 6 gets a different colour depending on which zone's limits were applied.
    parameters->m_alarmLimitsAbove = {5, 7, 9};
    parameters->m_warningLimitsAbove = {2, 4, 6};
    // The lists for below hold distances without a sign: 5 there means -5 on the axis.
    parameters->m_warningLimitsBelow = {2, 4, 6};
    parameters->m_alarmLimitsBelow = {5, 7, 9};
    r.recipe->AddAnalysisParameters(parameters);
    CGAreaRange range;
    range.m_bandMode = TRUE;
    ASSERT_TRUE(graph.AttachPlugin(&range));
    range.SetRun(r.get());
    // The curve starts in the first zone, the second begins at 20000, and the curve ends at 30000,
    // inside the second. The third zone is not reached, so its limits of 6 and 9 are not used.
    EXPECT_EQ(range.GetSegmentTimes(),
              (std::vector<CMilliseconds>{CMilliseconds(0), CMilliseconds(20000), CMilliseconds(30000)}));
    const QImage& picture = graph.GetPicture();
    const QRgb red = qRgb(0xff, 0xae, 0xad), yellow = qRgb(0xff, 0xff, 0x80), white = qRgb(255, 255, 255);
    struct Case { double time; double value; QRgb colour; };
    // At 6 the first zone is past its alarm limit of 5 and red, while the second lies between 4
    // and 7 and is yellow. At 35000 even 8 stays white, because the last segment closed at 30000.
    const Case cases[] = {{10000, 6, red},    {10000, 3.5, yellow}, {10000, 1, white},   {10000, -6, red},
                          {25000, 6, yellow}, {25000, 8, red},      {25000, 3, white},   {25000, -6, yellow},
                          {35000, 8, white}};
    for (const Case& c : cases)
        EXPECT_EQ(picture.pixel(static_cast<int>(Px(c.time)), static_cast<int>(Py(c.value))), c.colour)
            << c.time << " ms, " << c.value;
}

} // namespace

} // namespace g_range_plugins_test
