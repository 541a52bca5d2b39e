/*
 * Builds small in-memory trend analyses, attaches trend plug-ins to a chart and checks the series,
 * colours, time range and background that result. CGTrend gets its analysis, set and item through
 * the constructor and is configured before it is attached. CGZentrioTrend is attached without an
 * analysis and receives it afterwards through SetTrendAnalysis. The checks read back through
 * PiGetSeries, where an unnamed item's key is its index plus one, or through the chart itself.
 */
#include "kalvix/graph/ui/plugins/g_trend.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace g_trend_test {

// A trend over three runs at days 0, 5 and 10 after day 45000, with the
// given number of items, all shown.
struct CTrend
{
    CTrendAnalysis analysis;
    // Each item gets exactly three values, so a replacement offsets list needs three entries as
    // well, one per run.
    explicit CTrend(int items, std::vector<unsigned> offsets = {0, 5, 10})
    {
        analysis.SetItemCount(items);
        analysis.AddParameterSet();
        analysis.SetStartDate(45000);
        analysis.SetRunOffsets(offsets);
        for (int i = 0; i < items; ++i) {
            CTrendAnalysisResult* result = analysis.GetResult(0, i);
            // Values differ by item and by run: item 2 holds 102, 112 and 122.
            result->SetValues({100.0 + i, 110.0 + i, 120.0 + i});
            result->SetFlags(3);
        }
    }
};

class GTrendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(600, 400);
        graph.SetLegendVisible(FALSE);
    }
    // Members are constructed in declaration order, so this one must stay ahead of graph: it makes
    // the application exist before the chart does. SetUp would be too late, as it runs after
    // construction.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
};

TEST_F(GTrendTest, StraightFitsTakeTwoPointsAndCurvedOnesAboutAHundred)
{
    CTrend t(2);
    // The first three numbers are the square, linear and constant terms; a zero square term makes
    // this fit straight, while 0.1 bends the next one.
    t.analysis.GetResult(0, 0)->SetFit(0, 2, 100, 1, 1);
    t.analysis.GetResult(0, 1)->SetFit(0.1, 1, 100, 1, 0);
    CGTrend trend(&t.analysis, 0, 0);
    trend.SetAllItems(TRUE);
    trend.SetTrendLinePrefix("Trend");
    ASSERT_TRUE(graph.AttachPlugin(&trend));
    CTSeries straight, curved, points;
    ASSERT_TRUE(trend.PiGetSeries("Trend 1", straight));
    ASSERT_TRUE(trend.PiGetSeries("Trend 2", curved));
    EXPECT_EQ(straight.GetCount(), 2);
    // The fit's x counts days from the start date: at day 10 it gives 120, whereas the date 45010
    // itself would give 90120.
    EXPECT_DOUBLE_EQ(straight.GetYValue(1), 2 * 10 + 100);
    // The tolerance accepts 100 to 102 points.
    EXPECT_NEAR(curved.GetCount(), 101, 1);
    ASSERT_TRUE(trend.PiGetSeries("1", points));
    EXPECT_EQ(points.GetCount(), 3);
    EXPECT_DOUBLE_EQ(points.GetXValue(2), 45010);
}

// Items with names of their own (a survey's set points) are keyed by them;
// an item past the names keeps the prefix and its number.
TEST_F(GTrendTest, ItemsWithNamesAreKeyedByThem)
{
    CTrend t(3);
    CGTrend trend(&t.analysis, 0, 0);
    trend.SetAllItems(TRUE);
    // With trend lines off, the chart holds just the three item series, so the whole list of names
    // can be compared.
    trend.SetShowTrendLines(FALSE);
    trend.SetSeriesPrefix("P");
    trend.SetItemNames({"400.0 C", "600.0 C"});
    ASSERT_TRUE(graph.AttachPlugin(&trend));
    std::vector<std::string> names;
    for (long i = 0; i < graph.GetSeriesCount(); ++i)
        names.push_back(graph.GetSeries(i).GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"400.0 C", "600.0 C", "P3"}));
    CTSeries named;
    ASSERT_TRUE(trend.PiGetSeries("600.0 C", named));
    EXPECT_EQ(named.GetCount(), 3);
}

TEST_F(GTrendTest, PointerStylesCycleAndAnItemBeyondTheCountDrawsNothing)
{
    CTrend t(10);
    CGTrend trend(&t.analysis, 0, 0);
    trend.SetAllItems(TRUE);
    trend.SetShowTrendLines(FALSE);
    ASSERT_TRUE(graph.AttachPlugin(&trend));
    // Index 7 is the last style of the first cycle; 8 and 9 wrap to styles 0 and 1.
    for (int i : {0, 7, 8, 9}) {
        CTSeries s;
        ASSERT_TRUE(trend.PiGetSeries(std::to_string(i + 1), s)) << i;
        EXPECT_EQ(s.GetPointerStyle(), i % 8) << i;
    }
    // Ten items have indices 0 to 9, so 10 is the first one past the end. Attaching still
    // succeeds; the plug-in reports itself invalid and adds no series.
    CGTrend beyond(&t.analysis, 0, 10);
    CGraph other;
    ASSERT_TRUE(other.AttachPlugin(&beyond));
    EXPECT_FALSE(beyond.IsValid());
    EXPECT_EQ(other.GetSeriesCount(), 0);
}

TEST_F(GTrendTest, RunsAllAtOneDateStillGetTwoDaysOfTimeAxis)
{
    CTrend t(1, {0, 0, 0});
    CProbeColors colours;
    CGAxes axes;
    ASSERT_TRUE(graph.AttachPlugin(&axes));
    CGZentrioTrend trend;
    trend.m_colours = &colours;
    ASSERT_TRUE(graph.AttachPlugin(&trend));
    trend.SetItemIndex(0);
    trend.SetParameterIndex(0);
    trend.SetTrendAnalysis(&t.analysis);
    double bottom = 0, top = 0;
    ASSERT_TRUE(trend.ComputeTimeRange(bottom, top));
    EXPECT_DOUBLE_EQ(top - bottom, static_cast<double>(DaysToMilliseconds(2)));
    // The single date 45000 is widened by one day on each side, giving 44999 to 45001, expressed
    // in milliseconds.
    EXPECT_DOUBLE_EQ(bottom, static_cast<double>(DaysToMilliseconds(44999)));
}

// The trend graph's items take the probe colours of the colour set as they
// stand, as the probes' own traces do: not the lighter shade of an overlay.
TEST_F(GTrendTest, EachItemTakesItsProbeColour)
{
    CTrend t(3);
    CProbeColors colours;
    CGAxes axes;
    ASSERT_TRUE(graph.AttachPlugin(&axes));
    CGZentrioTrend trend;
    trend.m_colours = &colours;
    trend.SetAllItems(TRUE);
    trend.SetParameterIndex(0);
    ASSERT_TRUE(graph.AttachPlugin(&trend));
    trend.SetTrendAnalysis(&t.analysis);
    for (int i = 0; i < 3; ++i) {
        CTSeries s;
        ASSERT_TRUE(trend.PiGetSeries(std::to_string(i + 1), s)) << i;
        EXPECT_EQ(s.GetColor(), colours.GetProbeColour(i, -1)) << i;
        EXPECT_EQ(trend.GetItemColour(i), colours.GetProbeColour(i, -1)) << i;
    }
}

TEST_F(GTrendTest, LimitBandsBehindTheData)
{
    // Limits come in pairs. With two, 180 lies outside 50..150 and takes the alarm colour. With
    // four, the first pair is the inner band: 135 is past 120 but within 150, so it takes the
    // middle colour, and 180 is outside both.
    struct Case { std::vector<double> limits; double probe; QRgb colour; };
    const Case cases[] = {
        {{50, 150}, 100, qRgb(255, 255, 255)},
        {{50, 150}, 180, qRgb(0xFF, 0xAE, 0xAD)},
        {{80, 120, 50, 150}, 100, qRgb(255, 255, 255)},
        {{80, 120, 50, 150}, 135, qRgb(0xFF, 0xFF, 0xD6)},
        {{80, 120, 50, 150}, 180, qRgb(0xFF, 0xAE, 0xAD)},
    };
    for (const Case& c : cases) {
        CTrend t(1);
        CTrendAnalysisParameters* parameters = t.analysis.GetParameters(0);
        // One item with a column per limit; SetLimit below takes the column first, then the item.
        parameters->SetLimitDimensions(1, static_cast<int>(c.limits.size()));
        for (size_t i = 0; i < c.limits.size(); ++i)
            parameters->SetLimit(static_cast<int>(i), 0, c.limits[i]);
        CGraph chart;
        chart.resize(600, 400);
        chart.SetLegendVisible(FALSE);
        // A grid line crossing the sampled pixel would hide the band's colour.
        chart.GetAxis(atLeft).SetGridVisible(FALSE);
        chart.GetAxis(atBottom).SetGridVisible(FALSE);
        CGZentrioTrend trend;
        trend.m_limitBands = TRUE;
        ASSERT_TRUE(chart.AttachPlugin(&trend));
        trend.SetItemIndex(0);
        trend.SetParameterIndex(0);
        trend.SetTrendAnalysis(&t.analysis);
        chart.GetAxis(atLeft).SetMinMax(0, 200);
        // The first run is at 45000, ten days in from the left edge, so the pixel sampled five in
        // from that edge shows background and not a data point.
        chart.GetAxis(atBottom).SetMinMax(44990, 45020);
        // Drawn before the plot rectangle and the y position are read, so both belong to the
        // picture being sampled.
        const QImage& picture = chart.GetPicture();
        const CRect plot = chart.GetPlotRect();
        EXPECT_EQ(picture.pixel(plot.left + 5, chart.GetAxis(atLeft).CalcYPosValue(c.probe)), c.colour)
            << c.limits.size() << " columns at " << c.probe;
    }
}

} // namespace g_trend_test
