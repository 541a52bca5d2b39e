/*
 * Drives the tolerance curve element through simulated mouse presses, moves and releases on a real
 * chart, then reads back the band series and the events it sent. CCurveChart sets up the curve,
 * chart and element, paints once and records each point-moved event. Screen positions come from
 * the chart's own axes, and expected values are mostly read back from the same pixels, because a
 * pixel rarely hits a round value. Other tests call BuildToleranceBandOutline and the element's
 * search and colour functions directly, without a mouse.
 */
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/editors/tests/tolerance_curve_fixture.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace g_tolerance_curve_test {

using tolerance_curve_fixture::MakeCurve;

// The two formats order their bytes differently, so the channels are moved one by one: RGB(250,
// 200, 0) is 0x00C8FA as a COLORREF and 0xFFFAC800 as a QRgb. Comparing them directly with a
// picture's pixel would fail.
QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Eleven points 10 s apart at 100 degrees (or the initial profile given),
// bands at +30, +15, -20, -40, on a chart of 0..100 s and 0..200 degrees.
struct CCurveChart
{
    // Declared before the element, which is built from its raw pointer in the initialiser list and
    // must be gone before the curve is.
    std::unique_ptr<CToleranceCurve> curve;
    CGraph graph;
    CGToleranceCurve element;
    std::vector<SToleranceCurvePointMovedEvent> moved;
    std::vector<double> movedValues;

    explicit CCurveChart(const std::vector<double>& initial = std::vector<double>(11, 100.0))
        : curve(MakeCurve(initial, 10000)), element(curve.get())
    {
        graph.resize(600, 400);
        graph.SetLegendVisible(FALSE);
        // The axis runs 5 s past the curve at either end, so the first and last points are not on
        // the chart's edge and a drag to -4000 ms still has a pixel to go to.
        graph.GetAxis(atBottom).SetMinMax(-5000, 105000);
        graph.GetAxis(atLeft).SetMinMax(0, 200);
        element.SetInnerVisible(1);
        element.SetOuterVisible(1);
        // The event carries its value by pointer, so the number is copied while the handler runs.
        // The handler captures this, so a CCurveChart must stay where it was built.
        element.SetPointMovedHandler([this](const SToleranceCurvePointMovedEvent& e) {
            moved.push_back(e);
            movedValues.push_back(*e.value);
        });
        graph.AttachPlugin(&element);
        graph.GetPicture();
    }
    // The element is destroyed before the graph, so it is detached while both still exist.
    ~CCurveChart() { graph.DetachPlugin(&element); }
    long X(double t) { return graph.GetAxis(atBottom).CalcXPosValue(t); }
    long Y(double v) { return graph.GetAxis(atLeft).CalcYPosValue(v); }
    // X and Y give whole pixels, so ValueAt(Y(125)) is close to 125 but seldom equal to it. Tests
    // therefore expect ValueAt of the pixel they used, not the value they aimed at.
    double ValueAt(long pixel) { return graph.GetAxis(atLeft).CalcPosPoint(pixel); }
    // Bands are numbered from top to bottom: 0 outer upper, 1 inner upper, 2 the initial profile,
    // 3 inner lower, 4 outer lower. With the default profile they lie at 130, 115, 100, 80 and 60.
    CTSeries Band(int band) { return element.FindBandSeries(band); }
};

class ToleranceCurveTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(ToleranceCurveTest, DarkenColourTakesEightyFromEveryChannel)
{
    // Eighty is 0x50, taken from each channel alone and stopping at 0: 0xFF8051 gives FF-50=AF,
    // 80-50=30 and 51-50=01, while the zero channel of 0xFFFF00 stays 0 and borrows nothing from
    // its neighbour.
    struct Case { COLORREF in, out; };
    for (const Case& c : {Case{0x505050, 0}, Case{0xFF8051, 0xAF3001}, Case{0xFFFF00, 0xAFAF00}})
        EXPECT_EQ(CGToleranceCurve::DarkenColour(c.in), c.out) << std::hex << c.in;
}

TEST_F(ToleranceCurveTest, BandLevelsAndCurveKindLimitWhatCanBeShown)
{
    auto curve = MakeCurve({10, 20, 30}, 1000);
    // With a single level only the outer band exists, so the request for the inner one below is
    // ignored and reads back as 0.
    curve->SetBandCount(1);
    CGToleranceCurve element(curve.get());
    element.SetInnerVisible(1);
    EXPECT_EQ(element.GetInnerVisible(), 0);
    element.SetOuterVisible(1);
    EXPECT_EQ(element.GetOuterVisible(), 1);
    // The kind changes after the element was built, so the 0 expected below also shows that the
    // element asks the curve at the time of the call.
    curve->SetCurveKind(CToleranceCurve::kindReflowPointwise);
    element.SetInitialProfileVisible(1);
    EXPECT_EQ(element.GetInitialProfileVisible(), 0);
}

TEST_F(ToleranceCurveTest, SeriesNamesLegendAndUnchangedSettings)
{
    CCurveChart chart;
    EXPECT_EQ(chart.Band(3).GetTitle(), "Inner ToleranceLow");
    EXPECT_EQ(chart.Band(4).GetTitle(), "Outer ToleranceLow");
    EXPECT_FALSE(chart.Band(4).GetShowInLegend());
    EXPECT_EQ(chart.Band(2).GetColor(), CGToleranceCurve::DarkenColour(RGB(0, 0, 255)));
    // The same value again keeps the very series.
    chart.Band(1).SetTitle("kept");
    chart.element.SetInnerColour(chart.element.GetInnerColour());
    EXPECT_EQ(chart.Band(1).GetTitle(), "kept");
    // The title set by hand marks the series. A different colour makes the element build its
    // series anew, so the mark is lost and the standard title returns.
    chart.element.SetInnerColour(RGB(1, 2, 3));
    EXPECT_EQ(chart.Band(1).GetTitle(), "Inner Tolerance");
    // Not editable: one legend entry per band pair, in the darkened colour.
    chart.element.SetEditable(FALSE);
    EXPECT_FALSE(chart.Band(0).GetShowInLegend());
    int entries = 0;
    // Band 0 itself is out of the legend now, so the entry must belong to another series, and all
    // of the chart's series are searched for it.
    for (long i = 0; i < chart.graph.GetSeriesCount(); ++i) {
        const CTSeries s = chart.graph.GetSeries(i);
        if (s.GetShowInLegend() && s.GetTitle() == "Outer Tolerance") {
            ++entries;
            EXPECT_EQ(s.GetColor(), CGToleranceCurve::DarkenColour(RGB(0, 255, 255)));
        }
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(chart.graph.GetLegendStyle(), 1);
}

TEST_F(ToleranceCurveTest, FillOutlinesNeedTwoSamplesAndPaintInsideTheBand)
{
    CCurveChart chart;
    // Eleven samples along the upper limit and eleven back along the lower one make 22 outline
    // points.
    EXPECT_EQ(chart.element.GetFillCount(0), 22);
    chart.element.SetInnerVisible(0);
    chart.element.SetOuterFillColour(RGB(250, 200, 0));
    // 45 s is halfway between two points, and 120 and 150 lie clear of the band lines, so the
    // pixels read show fill or wall rather than a line.
    const QImage& picture = chart.graph.GetPicture();
    // Between the outer limits (60..130) the fill; outside it the wall.
    EXPECT_EQ(picture.pixel(chart.X(45000), chart.Y(120)), Rgb(RGB(250, 200, 0)));
    EXPECT_NE(picture.pixel(chart.X(45000), chart.Y(150)), Rgb(RGB(250, 200, 0)));
    auto single = MakeCurve({50}, 1000);
    CGraph graph;
    CGToleranceCurve element(single.get());
    graph.AttachPlugin(&element);
    // One sample encloses no area; the count is then -1, not 0.
    EXPECT_EQ(element.GetFillCount(0), -1);
    graph.DetachPlugin(&element);
}

// A band trimmed at both ends holds samples that are not set: the outline
// runs over the set samples only, never out to the unset value.
TEST_F(ToleranceCurveTest, TheOutlineLeavesOutSamplesThatAreNotSet)
{
    auto curve = MakeCurve({25, 70, 115, 160, 210}, 60000);
    CProbeResult* upper = curve->GetTrace(CToleranceCurve::traceOuterUpper);
    CProbeResult* lower = curve->GetTrace(CToleranceCurve::traceOuterLower);
    for (CProbeResult* trace : {upper, lower}) {
        trace->SetValueAt(0, CToleranceCurve::kNotSet);
        trace->SetValueAt(4, CToleranceCurve::kNotSet);
    }
    const auto outline = BuildToleranceBandOutline(upper, lower, 0.0, nullptr, nullptr);
    // Samples 1 to 3 remain on each side, 3 + 3 = 6. The upper limit runs forward, from 70+30=100
    // at 60 s to 160+30=190 at 180 s; the lower one runs back and ends at 70-40=30 at 60 s.
    ASSERT_EQ(outline.size(), 6u);
    EXPECT_EQ(outline.front(), std::make_pair(60000.0, 100.0));
    EXPECT_EQ(outline[2], std::make_pair(180000.0, 190.0));
    EXPECT_EQ(outline.back(), std::make_pair(60000.0, 30.0));
}

// A trace in segments: one that carries on where the last ended keeps its
// first point, one after a gap leaves it out; times are taken from the
// origin cut to whole milliseconds and go through the converters.
TEST_F(ToleranceCurveTest, TheOutlineWalksSegmentsAndDropsThePointAfterAGap)
{
    const double values[] = {10, 11, 12, 13, 14, 15};
    CProbeResult upper(1);
    upper.SetData(values, 6, CMilliseconds(1000), 0);
    upper.RemoveAllSegments();
    // Each interval gives step, first sample index and start time. Samples 0 to 3 fall at 0, 1000,
    // 2000 and 3000 ms, the second segment starting just where the first would go on; samples 4
    // and 5 fall at 10000 and 10500 ms, after a gap.
    upper.AddSampleInterval(CSampleInterval(CMilliseconds(1000), 0, CMilliseconds(0)));
    upper.AddSampleInterval(CSampleInterval(CMilliseconds(1000), 2, CMilliseconds(2000)));
    upper.AddSampleInterval(CSampleInterval(CMilliseconds(500), 4, CMilliseconds(10000)));
    const ValueConverter toSeconds = [](const SValueConversion& c) { *c.value /= 1000.0; return 1; };
    const ValueConverter plusOne = [](const SValueConversion& c) { *c.value += 1.0; return 1; };
    // The origin 250.9 is cut to 250, so sample 0 becomes (0-250)/1000 = -0.25 with value 10+1 =
    // 11. Sample 4 is dropped after the gap, and sample 5 gives 10.25 and 16. Without a lower
    // trace the outline is the upper one alone.
    const auto outline = BuildToleranceBandOutline(&upper, nullptr, 250.9, &toSeconds, &plusOne);
    const std::vector<std::pair<double, double>> expected = {
        {-0.25, 11}, {0.75, 12}, {1.75, 13}, {2.75, 14}, {10.25, 16}};
    EXPECT_EQ(outline, expected);
}

TEST_F(ToleranceCurveTest, ValueDragAcrossPointsFillsTheOnesBetweenLinearly)
{
    struct Case { long from, to; std::vector<long> walked; };
    const Case cases[] = {{3, 7, {4, 5, 6, 7}}, {7, 3, {6, 5, 4, 3}}};
    for (const Case& c : cases) {
        // A drag changes the curve, so each direction starts from a fresh chart.
        CCurveChart chart;
        chart.graph.ChartMouseDown(1, 0, chart.X(c.from * 10000.0), chart.Y(115));
        ASSERT_TRUE(chart.element.IsDragging());
        const long y = chart.Y(125);
        const double mouse = chart.ValueAt(y);
        chart.graph.ChartMouseMove(0, chart.X(c.to * 10000.0), y);
        chart.graph.ChartMouseUp(1, 0, chart.X(c.to * 10000.0), y);
        const CTSeries band = chart.Band(1);
        // Four steps lead from the picked point to the last one. With the mouse at 125 the step is
        // 2.5, so the points walked get 117.5, 120, 122.5 and 125; the picked point keeps 115.
        const double step = (mouse - 115) / 4;
        for (size_t k = 0; k < c.walked.size(); ++k)
            EXPECT_NEAR(band.GetYValue(c.walked[k]), 115 + step * static_cast<double>(k + 1), 1e-9) << c.walked[k];
        // One event for each point walked, in the order of the drag, and none for the point picked
        // at the start.
        ASSERT_EQ(chart.moved.size(), 4u);
        EXPECT_EQ(chart.moved[0].point, c.walked[0]);
        EXPECT_EQ(chart.moved[0].band, 1);
        EXPECT_DOUBLE_EQ(band.GetYValue(c.from), 115);
        EXPECT_TRUE(chart.element.IsBandChanged(1));
    }
}

TEST_F(ToleranceCurveTest, ShiftFourMovesOnlyThePickedPoint)
{
    CCurveChart chart;
    chart.graph.ChartMouseDown(1, 0, chart.X(30000), chart.Y(115));
    const long y = chart.Y(122);
    // The first argument is the shift state. With 0 this move to 80 s would fill points 4 to 8;
    // with 4 the picked point 3 takes the new value, although the pointer ends over point 8.
    chart.graph.ChartMouseMove(4, chart.X(80000), y);
    chart.graph.ChartMouseUp(1, 0, chart.X(80000), y);
    const CTSeries band = chart.Band(1);
    EXPECT_NEAR(band.GetYValue(3), chart.ValueAt(y), 1e-9);
    for (long i : {2L, 4L, 7L, 8L})
        EXPECT_DOUBLE_EQ(band.GetYValue(i), 115) << i;
}

TEST_F(ToleranceCurveTest, TheInitialProfilePushesTheBandsItCrosses)
{
    CCurveChart chart;
    chart.graph.ChartMouseDown(1, 0, chart.X(50000), chart.Y(100));
    const long y = chart.Y(140);
    const double mouse = chart.ValueAt(y);
    chart.graph.ChartMouseMove(4, chart.X(50000), y);
    chart.graph.ChartMouseUp(1, 0, chart.X(50000), y);
    // 140 is above both upper limits, 115 and 130, so both are lifted to the dragged value; the
    // lower limit at 80 is not crossed and stays.
    EXPECT_DOUBLE_EQ(chart.Band(2).GetYValue(5), mouse);
    EXPECT_DOUBLE_EQ(chart.Band(1).GetYValue(5), mouse);
    EXPECT_DOUBLE_EQ(chart.Band(0).GetYValue(5), mouse);
    EXPECT_DOUBLE_EQ(chart.Band(3).GetYValue(5), 80);
    std::vector<int> bands;
    for (const auto& e : chart.moved)
        bands.push_back(e.band);
    // The pushed bands report first, the nearer before the farther, and the dragged profile comes
    // last.
    EXPECT_EQ(bands, (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(chart.element.IsBandChanged(0));
}

TEST_F(ToleranceCurveTest, TimeModeNeverMovesTheLowestBandBeforeZero)
{
    CCurveChart chart;
    chart.element.SetEditMode(CGToleranceCurve::kEditTime);
    chart.graph.ChartMouseDown(1, 0, chart.X(0), chart.Y(60));
    chart.graph.ChartMouseMove(0, chart.X(-4000), chart.Y(60));
    chart.graph.ChartMouseUp(1, 0, chart.X(-4000), chart.Y(60));
    EXPECT_DOUBLE_EQ(chart.Band(4).GetXValue(0), 0);
}

// On a profile that rises and falls two points share each value: a time
// drag moves the point under the pointer, never its twin on the other side.
TEST_F(ToleranceCurveTest, TimeDragOnARisingAndFallingProfileMovesThePointUnderThePointer)
{
    const std::vector<double> profile{20, 60, 100, 140, 100, 60, 20};
    struct Case
    {
        long point, twin;
        double to; // ms
    };
    // Points 1 and 5 share 60, points 2 and 4 share 100, so a search by value alone could pick the
    // wrong side. Each target time stays between the point's neighbours: 14000 lies between 0 and
    // 20000.
    const Case cases[] = {{1, 5, 14000}, {5, 1, 46000}, {2, 4, 23000}, {4, 2, 37000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        CCurveChart chart(profile);
        chart.element.SetEditMode(CGToleranceCurve::kEditTime);
        const double value = profile[static_cast<size_t>(c.point)];
        chart.graph.ChartMouseDown(1, 0, chart.X(c.point * 10000.0), chart.Y(value));
        ASSERT_TRUE(chart.element.IsDragging());
        EXPECT_EQ(chart.element.GetPickedPoint(), c.point);
        // The pointer a little off the line, as a hand holds it.
        chart.graph.ChartMouseMove(0, chart.X(c.to), chart.Y(value) + 2);
        chart.graph.ChartMouseUp(1, 0, chart.X(c.to), chart.Y(value) + 2);
        const CTSeries band = chart.Band(2);
        EXPECT_NEAR(band.GetXValue(c.point), chart.graph.GetAxis(atBottom).CalcPosPoint(chart.X(c.to)), 1e-6);
        EXPECT_DOUBLE_EQ(band.GetXValue(c.twin), c.twin * 10000.0);
        EXPECT_DOUBLE_EQ(band.GetYValue(c.point), value);
        // Whichever bands report a move, it must be for the picked point.
        for (const auto& e : chart.moved)
            EXPECT_EQ(e.point, c.point) << "band " << e.band;
    }
}

// Grouped mode tells the owner which point was picked, and every move of
// the drag goes to the owner's mouse-move handler, whose answer is the
// chart's.
TEST_F(ToleranceCurveTest, GroupedPickAndDragMovesReachTheOwner)
{
    CCurveChart chart;
    chart.element.SetEditMode(CGToleranceCurve::kEditGrouped);
    chart.element.SetBandGroup(1, 1, 1);
    std::vector<SToleranceCurvePointPickedEvent> picked;
    std::vector<SToleranceCurveMouseEvent> moves;
    chart.element.SetPointPickedHandler([&](const SToleranceCurvePointPickedEvent& e) { picked.push_back(e); });
    chart.element.SetMouseMoveHandler([&](const SToleranceCurveMouseEvent& e) {
        moves.push_back(e);
        return 7;
    });
    chart.graph.ChartMouseDown(1, 0, chart.X(40000), chart.Y(115));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].element, &chart.element);
    EXPECT_EQ(picked[0].curve, chart.curve.get());
    EXPECT_EQ(picked[0].band, 1);
    EXPECT_DOUBLE_EQ(picked[0].time, 40000);
    EXPECT_DOUBLE_EQ(picked[0].value, 115);
    const long x = chart.X(42000), y = chart.Y(120);
    // Called on the element itself, because the test needs the returned answer. The handler's 7
    // comes back, and the drag is still carried out: point 4 follows the pointer.
    EXPECT_EQ(chart.element.DoOnMouseMove(&chart.graph, 0, x, y), 7);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].element, &chart.element);
    EXPECT_EQ(moves[0].x, x);
    EXPECT_EQ(moves[0].y, y);
    EXPECT_NEAR(chart.Band(1).GetYValue(4), chart.ValueAt(y), 1e-9);
    chart.graph.ChartMouseUp(1, 0, x, y);
    // Value and time mode pick no point for the owner.
    chart.element.SetEditMode(CGToleranceCurve::kEditValue);
    chart.graph.ChartMouseDown(1, 0, chart.X(40000), chart.Y(115));
    chart.graph.ChartMouseUp(1, 0, chart.X(40000), chart.Y(115));
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(ToleranceCurveTest, GroupedModeKeepsAFixedFirstPointsTime)
{
    CCurveChart chart;
    chart.element.SetEditMode(CGToleranceCurve::kEditGrouped);
    chart.element.SetBandGroup(0, 0, 0);
    chart.graph.ChartMouseDown(1, 0, chart.X(0), chart.Y(130));
    const long y = chart.Y(150);
    // The pointer moves both right and up, but only the value follows; the first point stays at
    // time 0, and the whole move is one event.
    chart.graph.ChartMouseMove(0, chart.X(6000), y);
    chart.graph.ChartMouseUp(1, 0, chart.X(6000), y);
    EXPECT_DOUBLE_EQ(chart.Band(0).GetXValue(0), 0);
    EXPECT_DOUBLE_EQ(chart.Band(0).GetYValue(0), chart.ValueAt(y));
    ASSERT_EQ(chart.moved.size(), 1u);
    EXPECT_EQ(chart.moved[0].mode, CGToleranceCurve::kEditGrouped);
    EXPECT_DOUBLE_EQ(chart.moved[0].oldValue, 130);
}

TEST_F(ToleranceCurveTest, NearestBandAtEqualDistanceIsTheLowerNumber)
{
    CCurveChart chart;
    int band = -1, segment = -1;
    // 107.5 lies halfway between the initial profile (100) and band 1 (115).
    ASSERT_TRUE(chart.element.FindNearestBand(25000, 107.5, band, segment));
    EXPECT_EQ(band, 1);
    // A segment is numbered by its left point: 25 s lies between point 2 at 20 s and point 3 at 30
    // s. A time past the last point, such as 200 s, finds nothing.
    EXPECT_EQ(segment, 2);
    EXPECT_FALSE(chart.element.FindNearestBand(200000, 100, band, segment));
}

TEST_F(ToleranceCurveTest, NearestPointSearchFindsEveryPoint)
{
    CCurveChart chart;
    const CTSeries band = chart.Band(2);
    // Three pixels off is far less than half the distance between points, so each must still be
    // found, the first and last included.
    for (long i = 0; i < band.GetCount(); ++i)
        EXPECT_EQ(CGToleranceCurve::NearestPointByX(band, chart.X(i * 10000.0) + 3, chart.graph.GetAxis(atBottom)), i);
}

} // namespace g_tolerance_curve_test
