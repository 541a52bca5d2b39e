/*
 * Tests the plug-in that shades a survey's time windows on a chart, draws their limit lines, and
 * lets the selected window be changed with cursors. The fixture holds one graph, two set points
 * and one plug-in; Attach joins them, after which X and Y turn times and temperatures into pixels.
 * Tests then change settings, repaint, and count pixels of a colour in the picture. Drags are
 * played as mouse events, and their outcome is read from the change callback, the cursor tools and
 * the plug-in's own getters.
 */
#include "kalvix/graph/ui/plugins/g_ranges.h"

#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/golden_image.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <memory>
#include <vector>

namespace g_ranges_test {

constexpr QRgb kFill = qRgb(0, 200, 0);  // RGB(0, 200, 0) as a pixel

// The fields are in the order in which the tests write their values. lower and upper are offsets
// from setPoint, with their sign: 500, -20, 30 gives the limits 480 and 530.
struct SWindow
{
    long long start, end, innerStart, innerEnd, leadIn;
    double setPoint, lower, upper;
};

void AddSetPoint(CFurnaceSurveyAnalysisParameters& parameters, const SWindow& w)
{
    CFurnaceSurveyAnalysisSetPoint sp;
    sp.SetStartTime(CMilliseconds(w.start));
    sp.SetEndTime(CMilliseconds(w.end));
    sp.SetSecondStartTime(CMilliseconds(w.innerStart));
    sp.SetSecondEndTime(CMilliseconds(w.innerEnd));
    sp.SetApproachStart(CMilliseconds(w.leadIn));
    sp.SetSetPointTemperature(CDegreesC(w.setPoint, kUnitCelsius));
    sp.SetLowerTolerance(CDegreesC(w.lower, kUnitCelsius));
    sp.SetUpperTolerance(CDegreesC(w.upper, kUnitCelsius));
    parameters.AddSetPoint(sp);
}

// What the owner hears: every change callback's arguments.
struct SChangeLog
{
    struct SChange
    {
        int setPoint;
        double start, end, innerStart, innerEnd;
    };
    std::vector<SChange> changes;
    // Keeps the events in order, so back() gives what the owner was told last.
    int OnChange(const SRangesChangedEvent& e)
    {
        changes.push_back({e.setPoint, e.windowStart, e.windowEnd, e.innerStart, e.innerEnd});
        return 1;
    }
};

struct SDoubler
{
    int OnValue(const SValueConversion& c)
    {
        *c.value *= 2;
        return 1;
    }
};

class GRangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plain_chart::SetUpPlainChart(graph, 100000, 0, 1000, false);
        graph.SetMargins(10, 30, 10, 10);  // room for the duration above the plot
        graph.SetBackWallColor(RGB(255, 255, 255));
        // Each window has its lead-in before its start: 10000 to 20000 for the first, 50000 to
        // 60000 for the second. The first has an inner window narrower than itself; in the second
        // the two are equal.
        AddSetPoint(parameters, {20000, 40000, 25000, 35000, 10000, 500, -20, 30});
        AddSetPoint(parameters, {60000, 90000, 60000, 90000, 50000, 700, -10, 10});
        ranges.SetFillColour(RGB(0, 200, 0));
    }
    void Attach()
    {
        ASSERT_TRUE(graph.AttachPlugin(&ranges));
        ranges.SetParameters(&parameters);
        graph.GetPicture();  // lays the chart out: pixel positions hold from here
    }
    long X(double t) const { return graph.GetAxis(atBottom).CalcXPosValue(t); }
    long Y(double v) const { return graph.GetAxis(atLeft).CalcYPosValue(v); }
    // Both ends count. Pixel rows grow downwards, so the higher value goes first, as in Y(900),
    // Y(100); the other way round the loop does not run and the result is 0, which a check for 0
    // would accept.
    int CountColumn(long x, long yFrom, long yTo, QRgb colour)
    {
        const QImage& picture = graph.GetPicture();
        int n = 0;
        for (long y = yFrom; y <= yTo; ++y)
            n += picture.pixel(static_cast<int>(x), static_cast<int>(y)) == colour;
        return n;
    }
    int CountArea(long x0, long x1, long y0, long y1, QRgb colour)
    {
        int n = 0;
        for (long x = x0; x <= x1; ++x)
            n += CountColumn(x, y0, y1, colour);
        return n;
    }

    // Built before graph and ranges, since members are constructed in this order and the
    // application has to exist by then. parameters comes before ranges and so is destroyed after
    // it: the fixture's own set points outlive the plug-in that is given their address.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CFurnaceSurveyAnalysisParameters parameters;
    CGRanges ranges;
};

TEST_F(GRangesTest, OneRangesPluginPerChartAndReadyOnlyWithSetPoints)
{
    // Built straight from parameters, it has the windows and the selection before it is attached
    // to a chart.
    CGRanges second(&parameters);
    EXPECT_EQ(second.GetSelectedSetPoint(), 0);  // taken from the parameters
    EXPECT_DOUBLE_EQ(second.GetInnerEnd(0), 35000);
    ASSERT_TRUE(graph.AttachPlugin(&ranges));
    EXPECT_FALSE(ranges.IsReady());
    EXPECT_FALSE(graph.AttachPlugin(&second));

    CFurnaceSurveyAnalysisParameters empty;
    // An object without set points counts the same as none: the plug-in is not ready and shades
    // nothing.
    ranges.SetParameters(&empty);
    EXPECT_FALSE(ranges.IsReady());
    EXPECT_EQ(CountColumn(X(30000), Y(900), Y(100), kFill), 0);
    ranges.SetParameters(&parameters);
    EXPECT_TRUE(ranges.IsReady());
    EXPECT_GT(CountColumn(X(30000), Y(900), Y(100), kFill), 100);
}

TEST_F(GRangesTest, WindowsAreShadedWithTheirLimitLines)
{
    Attach();
    // The shaded count may fall up to ten rows short because the limit and set point lines lie
    // over the fill: 2 + 2 + 1 = 5 rows.
    const QImage& picture = graph.GetPicture();
    // Shaded over the plot's height inside each window, not between them.
    for (const double t : {30000.0, 75000.0})
        EXPECT_GT(CountColumn(X(t), Y(990), Y(10), kFill), Y(10) - Y(990) - 10) << t;
    EXPECT_EQ(CountColumn(X(50000), Y(990), Y(10), kFill), 0);
    // The limits 480 and 530 as two-pixel lines, the set point as one line.
    const int x = static_cast<int>(X(30000));
    const QRgb black = qRgb(0, 0, 0);
    for (const double limit : {480.0, 530.0}) {
        EXPECT_EQ(picture.pixel(x, static_cast<int>(Y(limit))), black) << limit;
        EXPECT_EQ(picture.pixel(x, static_cast<int>(Y(limit)) + 1), black) << limit;
    }
    EXPECT_EQ(picture.pixel(x, static_cast<int>(Y(500))), black);
    EXPECT_NE(picture.pixel(x, static_cast<int>(Y(500)) + 1), black);
    EXPECT_NE(picture.pixel(x, static_cast<int>(Y(500)) - 1), black);

    // Limits pass through the value converter before they are drawn.
    SDoubler doubler;
    ranges.SetValueConverter([&doubler](const SValueConversion& c) { return doubler.OnValue(c); });
    graph.Repaint();
    const QImage& converted = graph.GetPicture();
    EXPECT_EQ(converted.pixel(x, static_cast<int>(Y(1000 - 40))), black);  // 480 shown as 960
    // The old place is bare, so the doubled line replaced the one at 480 and was not added to it.
    // The set point now falls on 1000, the top of the axis, and the upper limit on 1060, beyond
    // it.
    EXPECT_NE(converted.pixel(x, static_cast<int>(Y(480))), black);
}

TEST_F(GRangesTest, LeadInIsHatchedOnlyWithALeadInSwitch)
{
    Attach();
    // Lead-in 10000 before the window start 20000: hatched in the fill colour
    // on the walls' colour.
    const long x0 = X(12000), x1 = X(18000);
    // Both the fill colour and the wall's white have to be there in number; a solid fill would
    // fail the second count and a bare wall the first.
    EXPECT_GT(CountArea(x0, x1, Y(900), Y(100), kFill), 50);
    EXPECT_GT(CountArea(x0, x1, Y(900), Y(100), qRgb(255, 255, 255)), 50);
    // The limit lines start at the lead-in.
    EXPECT_EQ(graph.GetPicture().pixel(static_cast<int>(X(15000)), static_cast<int>(Y(500))), qRgb(0, 0, 0));

    // parameters is changed in place, so SetParameters is called again to have the switches read.
    parameters.m_nApproachBandMode = 0;
    parameters.m_nShowApproachStart = 0;
    ranges.SetParameters(&parameters);
    EXPECT_EQ(CountArea(x0, x1, Y(900), Y(100), kFill), 0);

    // Either switch brings it back; an approach never calculated hatches nothing.
    parameters.m_nShowApproachStart = 1;
    // Just the first set point loses its approach. The search begins at 2000, well before the old
    // lead-in, while the second set point still hatches from 50000 to 60000.
    parameters.GetSetPoint(0)->SetApproachStart(CMilliseconds(CFurnaceSurveyAnalysisSetPoint::kApproachNotCalculated));
    ranges.SetParameters(&parameters);
    EXPECT_EQ(CountArea(X(2000), x1, Y(900), Y(100), kFill), 0);
    EXPECT_GT(CountArea(X(52000), X(58000), Y(900), Y(100), kFill), 50);
}

TEST_F(GRangesTest, ZeroLengthWindowShowsOnlyItsInnerWindowLines)
{
    parameters.ClearSetPoints();
    AddSetPoint(parameters, {50000, 50000, 40000, 60000, 30000, 500, -20, 30});
    ranges.SetEditable(FALSE);  // while editing the cursors stand in for the lines
    Attach();
    ranges.SetShowInnerWindow(TRUE);
    ranges.SetHighlightSelected(TRUE);
    ranges.SetSelectedSetPoint(0);
    graph.Repaint();
    const QRgb blue = qRgb(0, 0, 255);
    // The span covers the lead-in from 30000 as well, so a window of no length has neither fill
    // nor hatching.
    EXPECT_EQ(CountArea(X(30000), X(70000), Y(990), Y(10), kFill), 0);
    // 470 to 510 takes in the set point at 500 and the lower limit at 480.
    EXPECT_EQ(CountArea(X(30000), X(70000), Y(510), Y(470), qRgb(0, 0, 0)), 0);
    EXPECT_GT(CountColumn(X(40000), Y(900), Y(100), blue), 100);
    EXPECT_GT(CountColumn(X(60000), Y(900), Y(100), blue), 100);
    // No duration above the plot either.
    const CRect plot = graph.GetPlotRect();
    // The duration may be written in black or red, so both colours are counted.
    EXPECT_EQ(CountArea(plot.left, plot.right - 1, 0, plot.top - 1, qRgb(0, 0, 0)) +
                  CountArea(plot.left, plot.right - 1, 0, plot.top - 1, qRgb(255, 0, 0)),
              0);

    // Off again: no blue lines.
    ranges.SetShowInnerWindow(FALSE);
    graph.Repaint();
    EXPECT_EQ(CountColumn(X(40000), Y(900), Y(100), blue), 0);
}

TEST_F(GRangesTest, SelectedDurationTurnsRedBelowTheMinimumSurveyTime)
{
    Attach();
    ranges.SetHighlightSelected(TRUE);
    ranges.SetSelectedSetPoint(1);
    const CRect plot = graph.GetPlotRect();
    const long x0 = X(60000), x1 = X(90000);
    struct SCase
    {
        long long minimum;
        bool red;
    };
    // The selected window lasts 90000 - 60000 = 30000 ms. A minimum of 1800000 is not reached and
    // gives red; a minimum of exactly 30000 is met and gives black.
    for (const SCase& c : {SCase{1800000, true}, SCase{30000, false}, SCase{1000, false}}) {
        // Changed in place: the owner has the windows read again (and
        // the selection, which the set points hold, given again).
        parameters.SetMinimumSurveyTime(CMilliseconds(c.minimum));
        ranges.Rebuild();
        ranges.SetSelectedSetPoint(1);
        graph.Repaint();
        // Text pixels may be smoothed: reddish and dark ones.
        const QImage& picture = graph.GetPicture();
        int red = 0, black = 0;
        for (long y = 0; y < plot.top; ++y)
            for (long x = x0; x <= x1; ++x) {
                const QRgb p = picture.pixel(static_cast<int>(x), static_cast<int>(y));
                red += qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
                black += qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
            }
        EXPECT_EQ(red > 0, c.red) << c.minimum;
        EXPECT_EQ(black > 0, !c.red) << c.minimum;
    }
    // Drawn in the selected fill colour, over the others.
    ranges.SetSelectedFillColour(RGB(255, 255, 0));
    // No Repaint is called after the new colour: the next GetPicture, inside CountColumn, already
    // shows it.
    EXPECT_GT(CountColumn(X(75000), Y(900), Y(100), qRgb(255, 255, 0)), 100);
    EXPECT_GT(CountColumn(X(30000), Y(900), Y(100), kFill), 100);
}

// The chart draws the windows as they were last read: the survey done again
// replaces its parameters (and closing the run deletes them) before the
// chart is handed the new ones, and a paint in between reads nothing of the
// parameters that are gone (the sanitizer build reports any such read).
TEST_F(GRangesTest, AChartPaintedAfterItsParametersAreGoneDrawsTheWindowsLastRead)
{
    auto owned = std::make_unique<CFurnaceSurveyAnalysisParameters>();
    AddSetPoint(*owned, {60000, 90000, 60000, 90000, 50000, 700, -10, 10});
    owned->SetMinimumSurveyTime(CMilliseconds(1800000));
    ASSERT_TRUE(graph.AttachPlugin(&ranges));
    ranges.SetParameters(owned.get());
    ranges.SetHighlightSelected(TRUE);
    ranges.SetSelectedSetPoint(0);
    ranges.SetSelectedFillColour(RGB(255, 255, 0));
    graph.GetPicture();
    owned.reset();
    graph.Repaint();
    const QImage& picture = graph.GetPicture();
    EXPECT_GT(CountColumn(X(75000), Y(900), Y(100), qRgb(255, 255, 0)), 100) << "the window is still drawn";
    // Its duration still red: 30 s against the 30 minutes read.
    int red = 0;
    for (long y = 0; y < graph.GetPlotRect().top; ++y)
        for (long x = X(60000); x <= X(90000); ++x) {
            const QRgb p = picture.pixel(static_cast<int>(x), static_cast<int>(y));
            red += qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
        }
    EXPECT_GT(red, 0);
    // Drops the dead pointer before the fixture is torn down.
    ranges.SetParameters(nullptr);
}

TEST_F(GRangesTest, TheAxesLabelCallbackMayRewriteTheDuration)
{
    plain_chart::CRunChart chart;
    ASSERT_TRUE(chart.attached);
    struct SLabel
    {
        // Requests come in two kinds. Those with drawn set are passed over with 0; the others get
        // a new text and are answered with 1.
        int calls = 0;
        int OnLabel(const SAxisLabelRequest& e)
        {
            if (e.drawn)
                return 0;
            EXPECT_EQ(e.axis, 3L);
            EXPECT_DOUBLE_EQ(e.value, 20000);
            *e.text = "twenty";
            ++calls;
            return 1;
        }
    } label;
    // The callback is given to the axes plug-in, not to ranges: the duration's text is offered to
    // the chart's label callback with the value 40000 - 20000 = 20000.
    chart.axes.SetAxisLabels(atBottom, TRUE, "###0.##", [&label](const SAxisLabelRequest& e) { return label.OnLabel(e); });
    ASSERT_TRUE(chart.graph.AttachPlugin(&ranges));
    ranges.SetParameters(&parameters);
    ranges.SetHighlightSelected(TRUE);
    ranges.SetSelectedSetPoint(0);
    chart.graph.Repaint();
    chart.graph.GetPicture();
    // A paint may ask more than once, so a lower bound is checked.
    EXPECT_GE(label.calls, 1);
}

TEST_F(GRangesTest, CursorsFollowTheEditableSelectionAndDragsAreClamped)
{
    ranges.SetEditable(FALSE);
    Attach();
    ranges.SetShowInnerWindow(TRUE);
    ranges.SetStartCursorColour(RGB(255, 0, 0));
    SChangeLog log;
    ranges.SetChangeCallback([&log](const SRangesChangedEvent& e) { return log.OnChange(e); });
    ranges.SetSelectedSetPoint(0);
    // Making the range editable also turns highlighting on and creates four cursors, two for the
    // window and two for the inner window.
    ranges.SetEditable(TRUE);
    EXPECT_TRUE(ranges.GetHighlightSelected());
    ASSERT_EQ(graph.GetToolCount(), 4);
    ASSERT_GE(ranges.GetStartCursor(), 0);
    EXPECT_DOUBLE_EQ(graph.GetTool(ranges.GetStartCursor()).GetValue(), 20000);
    EXPECT_DOUBLE_EQ(graph.GetTool(ranges.GetEndCursor()).GetValue(), 40000);
    EXPECT_DOUBLE_EQ(graph.GetTool(ranges.GetInnerStartCursor()).GetValue(), 25000);
    EXPECT_EQ(graph.GetTool(ranges.GetStartCursor()).GetPen().GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(graph.GetTool(ranges.GetInnerEndCursor()).GetPen().GetColor(), RGB(0, 0, 255));
    graph.GetPicture();

    // The start dragged beyond the end stops 1000 ms before it.
    const long y = Y(300);
    graph.ChartMouseDown(1, 0, X(20000), y);
    graph.ChartMouseMove(0, X(70000), y);
    graph.ChartMouseUp(1, 0, X(70000), y);
    ASSERT_FALSE(log.changes.empty());
    EXPECT_EQ(log.changes.back().setPoint, 0);
    // The pointer asked for 70000, but the end at 40000 allows 40000 - 1000 = 39000. The callback,
    // the cursor and the plug-in's own window agree on it.
    EXPECT_DOUBLE_EQ(log.changes.back().start, 39000);
    EXPECT_DOUBLE_EQ(log.changes.back().end, 40000);
    EXPECT_DOUBLE_EQ(graph.GetTool(ranges.GetStartCursor()).GetValue(), 39000);
    EXPECT_DOUBLE_EQ(ranges.GetWindowStart(0), 39000);

    // An unclamped drag of the end keeps the dragged time.
    const double endBefore = graph.GetTool(ranges.GetEndCursor()).GetValue();
    graph.ChartMouseDown(1, 0, X(endBefore), y);
    graph.ChartMouseMove(0, X(80000), y);
    graph.ChartMouseUp(1, 0, X(80000), y);
    // The mouse gives whole pixels, so the expected time is that of the pixel at 80000 and not
    // 80000 itself.
    const double dragged = graph.GetAxis(atBottom).CalcPosPoint(X(80000));
    EXPECT_DOUBLE_EQ(log.changes.back().end, dragged);
    EXPECT_DOUBLE_EQ(graph.GetTool(ranges.GetEndCursor()).GetValue(), dragged);
    // The window now starts at 39000, yet the inner start stays at 25000: dragging one pair does
    // not pull the other along.
    EXPECT_DOUBLE_EQ(log.changes.back().innerStart, 25000);

    // Leaving the editable state removes every cursor.
    ranges.SetEditable(FALSE);
    EXPECT_EQ(graph.GetToolCount(), 0);
    EXPECT_EQ(ranges.GetStartCursor(), -1);
}

TEST_F(GRangesTest, OnAZoomedAxisTheThreePixelRuleKeepsTheCursorsApart)
{
    // 1000 ms is about 5 pixels on 0-100 s; on a 0-1000 s axis it is under one
    // pixel, so the pixel rule decides.
    graph.GetAxis(atBottom).SetMinMax(0, 1000000);
    ranges.SetEditable(FALSE);
    Attach();
    SChangeLog log;
    ranges.SetChangeCallback([&log](const SRangesChangedEvent& e) { return log.OnChange(e); });
    ranges.SetSelectedSetPoint(1);
    ranges.SetEditable(TRUE);
    graph.GetPicture();
    const long y = Y(300);
    const long endPixel = X(90000);
    graph.ChartMouseDown(1, 0, X(90000), y);
    // One pixel after the start is closer than allowed, so the end is pushed back to three pixels
    // after it.
    graph.ChartMouseMove(0, X(60000) + 1, y);
    graph.ChartMouseUp(1, 0, X(60000) + 1, y);
    ASSERT_FALSE(log.changes.empty());
    EXPECT_EQ(X(log.changes.back().end), X(60000) + 3);
    EXPECT_LT(X(log.changes.back().end), endPixel);
    // Cursors outside the visible range are inactive.
    graph.GetAxis(atBottom).SetMinMax(0, 50000);
    graph.Repaint();
    graph.GetPicture();
    // The end was left a few pixels past 60000, outside the visible 0 to 50000.
    EXPECT_FALSE(graph.GetTool(ranges.GetEndCursor()).GetActive());
}

TEST_F(GRangesTest, VisibilityOfARangeIncludesTouchingEnds)
{
    CTRect visible;
    // Visible time is 100 to 200. Ranges ending at 100 or starting at 200 count as visible, those
    // ending at 99 or starting at 201 do not, and 0 to 300 counts though both its ends are
    // outside.
    visible.Set(100, 50, 200, 0);
    struct SCase
    {
        double a, b;
        bool overlaps;
    } cases[] = {{0, 99, false}, {0, 100, true}, {150, 160, true}, {200, 300, true}, {201, 300, false}, {0, 300, true}};
    for (const SCase& c : cases)
        EXPECT_EQ(CGRanges::RangeOverlapsVisible(visible, c.a, c.b), c.overlaps) << c.a << " " << c.b;
}

TEST_F(GRangesTest, GoldenSurveyWithSelectedSetPoint)
{
    Attach();
    // The whole picture is compared with a stored one, so the colours, switches and selection set
    // here have to match those it was made with.
    ranges.SetFillColour(RGB(0xE0, 0xE8, 0xF0));
    ranges.SetSelectedFillColour(RGB(0xFF, 0xF0, 0xC0));
    ranges.SetShowInnerWindow(TRUE);
    ranges.SetHighlightSelected(TRUE);
    ranges.SetSelectedSetPoint(0);
    graph.Repaint();
    const auto result = kalvix::ui::test::CompareWithGolden(graph.GetPicture(),
                                                            QStringLiteral(KALVIX_TEST_DATA_DIR "/survey_ranges.png"));
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace g_ranges_test
