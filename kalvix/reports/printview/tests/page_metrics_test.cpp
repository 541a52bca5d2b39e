// The measures of a printed page: pens, line height, margins, fonts,
// monochrome, footer numbers, the pass/fail lamps and the printed chart's
// window and margins.
#include "kalvix/reports/printview/graph_print_rules.h"
#include "kalvix/reports/printview/page_metrics.h"
#include "kalvix/reports/printview/report_types.h"

#include <gtest/gtest.h>

namespace {

// Height alone varies in the loop, and the thick pen does not grow in step with it: 2000 units
// give 4 and 7000 give 6. The thin pen is half the thick one and stops at 1, as the 900-high page
// shows. The PDF page repeats the 7000 height with only the third argument changed, so the drop
// from 6 and 3 to 1 and 1 comes from that argument.
TEST(PageMetrics, PensLineHeightAndGap)
{
    struct Case
    {
        int height, thick, thin;
    };
    for (const Case& c : {Case{7000, 6, 3}, Case{900, 1, 1}, Case{2000, 4, 2}}) {
        const SPageMetrics m = ComputePageMetrics(CRect(0, 0, 5000, c.height), REPORT_STANDARD, false, false);
        EXPECT_EQ(m.thickPen, c.thick) << c.height;
        EXPECT_EQ(m.thinPen, c.thin) << c.height;
    }
    const SPageMetrics pdf = ComputePageMetrics(CRect(0, 0, 5000, 7000), REPORT_STANDARD, true, false);
    EXPECT_EQ(pdf.thickPen, 1);
    EXPECT_EQ(pdf.thinPen, 1);

    // A page of 6000 by 4000 that does not begin at 0, so that a mix-up of an edge with a width or
    // height can show in the numbers. The gap is a twelfth of the full line height, 348 / 12 = 29.
    // It has to be taken before type 15 halves the line, since 174 / 12 would not reach 29.
    const CRect page(100, 100, 6100, 4100);
    const SPageMetrics standard = ComputePageMetrics(page, REPORT_STANDARD, false, false);
    EXPECT_EQ(standard.lineHeight, 348);
    EXPECT_EQ(standard.gap, 29);
    EXPECT_EQ(standard.headerHeight, 1960);
    const SPageMetrics details = ComputePageMetrics(page, REPORT_CORRECTION_DETAILS, false, false);
    EXPECT_EQ(details.lineHeight, 174) << "type 15 halves the line height";
    EXPECT_EQ(details.gap, 29) << "but not the gap";
    EXPECT_EQ(ComputePageMetrics(page, REPORT_GRAPH, false, false).headerHeight, 3600);
    // The last argument matters to the trend report's header: 3720 with it and 2560 without, on
    // the same page.
    EXPECT_EQ(ComputePageMetrics(page, REPORT_TREND, false, true).headerHeight, 3720);
    EXPECT_EQ(ComputePageMetrics(page, REPORT_TREND, false, false).headerHeight, 2560);
    EXPECT_EQ(ComputePageMetrics(page, REPORT_RESULTS_BAKE_CHART, false, false).headerHeight, 0);
}

TEST(PageMetrics, MarginsFromThePaperEdge)
{
    // The margin is paper inches times dots per inch, less the unprintable edge: 0.5 * 600 - 100 =
    // 200. For 0.1 inch the sum is 60 - 100 = -40, and the result is held at 1 instead of going
    // negative.
    EXPECT_EQ(ComputeMargin(0.5, 600, 100), 200);
    EXPECT_EQ(ComputeMargin(0.1, 600, 100), 1) << "a margin inside the unprintable edge";
    // Right and bottom are what is left of the paper after the offset and the printable size: 5100
    // - 75 - 4950 = 75 and 6600 - 80 - 6420 = 100. The sides differ here, so swapped edges would
    // fail.
    const SPrinterEdges e = ComputePrinterEdges(5100, 6600, 75, 80, 4950, 6420);
    EXPECT_EQ(e.left, 75);
    EXPECT_EQ(e.top, 80);
    EXPECT_EQ(e.right, 75);
    EXPECT_EQ(e.bottom, 100);
}

TEST(PageMetrics, FontHeights)
{
    const CRect page(0, 0, 4000, 6000);
    // The scaler multiplies the base, 76 * 1.5 = 114, while 0 has to act like 1.0 or the text
    // would have no height.
    EXPECT_EQ(ComputeFontBase(page, 1.0), 76);
    EXPECT_EQ(ComputeFontBase(page, 0.0), 76) << "a scaler of 0 leaves the heights unscaled";
    EXPECT_EQ(ComputeFontBase(page, 1.5), 114);
    const auto portrait = TextFontFactors(true);
    const auto landscape = TextFontFactors(false);
    EXPECT_DOUBLE_EQ(portrait[0], 0.8);
    EXPECT_DOUBLE_EQ(portrait[1], 0.8);
    EXPECT_DOUBLE_EQ(portrait[2], 1.0);
    EXPECT_DOUBLE_EQ(landscape[0], 1.0);
    EXPECT_DOUBLE_EQ(landscape[1], 1.0);
    EXPECT_DOUBLE_EQ(landscape[2], 1.37);
    // The factor is applied to the base height and the fraction dropped: 76 * 1.37 = 104.12 gives
    // 104.
    EXPECT_EQ(ComputeScaledFontHeight(page, 1.0, 1.37), 104);
    // The resource text carries a decimal comma, which must be read as 1.1 and not cut short at 1.
    // A caller's scaler other than 1.0, such as 0.9, wins over the text.
    EXPECT_DOUBLE_EQ(PdfFontScaler("1,10", 1.0), 1.1) << "exactly 1.0 means the resource default";
    EXPECT_DOUBLE_EQ(PdfFontScaler("1,10", 0.9), 0.9);
}

TEST(PageMetrics, MonochromeDecision)
{
    // The PDF flag is decided first, then PrinterType 1 or 2, and the colour count counts only
    // when the type is 0. The order shows in the last case, where type 1 and two colours both ask
    // for monochrome and the PDF flag still gives false.
    EXPECT_TRUE(IsMonochromeJob(false, 1, 16777216.0)) << "PrinterType 1 prints a colour printer black and white";
    EXPECT_FALSE(IsMonochromeJob(false, 2, 2.0)) << "PrinterType 2 prints in colour on two pens";
    EXPECT_TRUE(IsMonochromeJob(false, 0, 2.0));
    EXPECT_FALSE(IsMonochromeJob(false, 0, 256.0));
    EXPECT_FALSE(IsMonochromeJob(true, 1, 2.0)) << "never into a PDF";
}

TEST(PageMetrics, FooterNumbers)
{
    // The second argument is the number of the report's first page, so page 3 of a report starting
    // at 5 prints 3 + 5 - 1 = 7. Trend and baseline survey reports ignore it. A start of 0 means
    // none was given: page 2 stays 2 and does not become 1.
    EXPECT_EQ(FooterPageNumber(3, 5, REPORT_STANDARD), 7);
    EXPECT_EQ(FooterPageNumber(3, 5, REPORT_TREND), 3);
    EXPECT_EQ(FooterPageNumber(3, 5, REPORT_BASELINE_SURVEY), 3);
    EXPECT_EQ(FooterPageNumber(2, 0, REPORT_STANDARD), 2);
}

TEST(PageMetrics, IndicatorLamps)
{
    const CRect page(0, 0, 5800, 4000);
    // Lamps are laid from the right edge inwards. The right one is centred at 5800 - 20 - 50 =
    // 5730, a quarter of the 232 line height down, and each further one lies 100 + 20 = 120 to the
    // left: 5610, then 5490.
    const SIndicatorLamps two = ComputeIndicatorLamps(page, 232, 20, 2);
    EXPECT_EQ(two.right, CRect(5730 - 50, 58 - 50, 5730 + 50, 58 + 50));
    EXPECT_EQ(two.middle, CRect(5610 - 50, 8, 5610 + 50, 108));
    EXPECT_EQ(two.left, two.middle) << "with two lamps the warning lamp is the pass lamp's place";
    EXPECT_EQ(LitLamp(two, 1), two.left);
    EXPECT_EQ(LitLamp(two, 0), two.right);
    const SIndicatorLamps three = ComputeIndicatorLamps(page, 232, 20, 3);
    EXPECT_EQ(three.left.CenterPoint().x, 5490);
    // State 1 lights the middle lamp and state 2 the left one. With two lamps those places
    // coincide, so state 1 needs no separate rule for the lamp count.
    EXPECT_EQ(LitLamp(three, 1), three.middle);
    EXPECT_EQ(LitLamp(three, 2), three.left);
}

TEST(GraphPrintRules, WindowSizes)
{
    struct Case
    {
        const char* name;
        SChartWindowQuery query;
        int width, height;
    };
    // After the type and chart come the flags for full width, grids on page 1 and graphs on their
    // own pages; those left out keep their defaults. Grids take 150 off the standard chart's
    // height, 630 to 480, but 100 off the trend's, 630 to 530. The standard report's bake chart
    // graph keeps 920 by 630 whatever those flags say here.
    const Case cases[] = {
        {"standard, full width with grids on page 1", {REPORT_STANDARD, PRINTED_CHART_RUN, true, true}, 920, 480},
        {"standard, beside the blocks without grids", {REPORT_STANDARD, PRINTED_CHART_RUN, false, false}, 660, 630},
        {"standard, the bake chart graph", {REPORT_STANDARD, PRINTED_CHART_BAKE_CHART, false, true}, 920, 630},
        {"trend, graphs on pages of their own", {REPORT_TREND, PRINTED_CHART_RUN, true, false, true}, 920, 630},
        {"trend beside grids", {REPORT_TREND, PRINTED_CHART_RUN, true, true, false}, 920, 530},
        {"F0", {REPORT_F0}, 770, 440},
        {"bake chart report, the run graph", {REPORT_BAKE_CHART, PRINTED_CHART_RUN}, 340, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SChartWindowSize s = PrintedChartWindowSize(c.query);
        EXPECT_TRUE(s.resize);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    }
    // Width and height are not checked, since they have no use when the window is not to be
    // resized.
    EXPECT_FALSE(PrintedChartWindowSize({REPORT_BAKE_CHART, PRINTED_CHART_OTHER}).resize);
}

TEST(GraphPrintRules, BottomMarginLeavesRoomForBars)
{
    SChartBars oven;
    oven.ovenBar = true;
    oven.ovenBarHeight = 63;
    // The bar lifts the standard report's margin from 2, the value without bars below, to 13. The
    // bake chart report stays at 2 with the same bar, so the report type decides whether a bar
    // counts at all.
    EXPECT_EQ(PrintedChartBottomMargin(REPORT_STANDARD, oven, 630, false, false, 0), 13);
    EXPECT_EQ(PrintedChartBottomMargin(REPORT_GRAPH, oven, 630, false, false, 0), 15);
    EXPECT_EQ(PrintedChartBottomMargin(REPORT_BAKE_CHART, oven, 630, false, false, 0), 2);
    EXPECT_EQ(PrintedChartBottomMargin(REPORT_STANDARD, SChartBars{}, 630, false, false, 0), 2);
}

TEST(GraphPrintRules, SideMarginsOfEachReportsChart)
{
    struct Case
    {
        int type;
        int chart;
        bool legend;
        int left;
        int right;
    };
    // The legend changes only the right margin of the F0 chart, 4 to 2, while its left stays 14.
    // On the standard report the chart kind moves the left margin: 4, 5 or 1.
    const Case cases[] = {
        {REPORT_STANDARD, PRINTED_CHART_RUN, false, 4, 2},
        {REPORT_STANDARD, PRINTED_CHART_BAKE_CHART, true, 5, 2},
        {REPORT_STANDARD, PRINTED_CHART_EXTRA, false, 1, 2},
        {REPORT_F0, PRINTED_CHART_RUN, false, 14, 4},
        {REPORT_F0, PRINTED_CHART_RUN, true, 14, 2},
        {REPORT_BASELINE_SURVEY, PRINTED_CHART_RUN, false, 8, 4},
        {REPORT_BAKE_CHART_GRAPH, PRINTED_CHART_BAKE_CHART, true, 5, 2},
        {REPORT_FURNACE_SURVEY, PRINTED_CHART_RUN, false, 4, 3},
        {REPORT_SURVEY, PRINTED_CHART_RUN, false, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " chart " << c.chart << " legend " << c.legend);
        const SChartSideMargins m = PrintedChartSideMargins(c.type, c.chart, c.legend);
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.right, c.right);
    }
}

// The printed legend: the graph view's profile modes key a run of several
// probes (not on the F0 report); the standard report keys its chart when
// it has room and the blocks beside it are left out or the key is asked
// for; the probe key switched off in the graph options hides every legend
// but the bake chart graph's, whose probes are its key.
TEST(PrintedLegend, FollowsTheReportTheViewAndTheGraphOptions)
{
    // Fields not set here keep the defaults of SLegendQuery, and the cases rely on the probe key
    // option and the room for a legend being on by default.
    auto query = [](int type, int chart, int mode, int probes) {
        SLegendQuery q;
        q.reportType = type;
        q.chart = chart;
        q.screenGraphView = true;
        q.screenDisplayMode = mode;
        q.temperatureProbes = probes;
        q.detailBlocks = true;
        return q;
    };
    struct
    {
        const char* what;
        SLegendQuery q;
        bool shown;
    } cases[] = {
        {"profile mode, several probes", query(REPORT_BASELINE_SURVEY, PRINTED_CHART_RUN, 1, 3), true},
        {"combined mode", query(REPORT_BASELINE_SURVEY, PRINTED_CHART_RUN, 6, 3), true},
        {"one probe", query(REPORT_BASELINE_SURVEY, PRINTED_CHART_RUN, 1, 1), false},
        {"3-D mode", query(REPORT_BASELINE_SURVEY, PRINTED_CHART_RUN, 2, 3), false},
        {"F0 report", query(REPORT_F0, PRINTED_CHART_RUN, 1, 3), false},
        {"graph report in any mode", query(REPORT_GRAPH, PRINTED_CHART_RUN, 2, 3), true},
        {"trend", query(REPORT_TREND, PRINTED_CHART_RUN, 0, 0), true},
        {"standard beside its blocks", query(REPORT_STANDARD, PRINTED_CHART_RUN, 2, 3), false},
        {"standard keyed by the view", query(REPORT_STANDARD, PRINTED_CHART_RUN, 1, 3), true},
        {"standard's extra graph", query(REPORT_STANDARD, PRINTED_CHART_EXTRA, 1, 3), false},
        {"standard's bake chart graph", query(REPORT_STANDARD, PRINTED_CHART_BAKE_CHART, 2, 1), true},
    };
    // Taken by reference and not const, because each query is tested twice, the second time with
    // the probe key switched off.
    for (auto& c : cases) {
        EXPECT_EQ(PrintedLegendShown(c.q), c.shown) << c.what;
        c.q.probeKeyOption = false;
        EXPECT_EQ(PrintedLegendShown(c.q), c.shown && c.q.chart == PRINTED_CHART_BAKE_CHART)
            << c.what << ", probe key off";
    }
    // Mode 2 gives the standard chart no legend by itself, so each change below is what turns the
    // answer. Lack of room outweighs the probe key item, which is still set at that point.
    SLegendQuery standard = query(REPORT_STANDARD, PRINTED_CHART_RUN, 2, 3);
    standard.legendItem = true;
    EXPECT_TRUE(PrintedLegendShown(standard)) << "the report's probe key item";
    standard.roomForLegend = false;
    EXPECT_FALSE(PrintedLegendShown(standard)) << "a chart that keeps its margins";
    // Built afresh, or the item and the missing room set above would carry over and hide the
    // effect of leaving out the blocks.
    standard = query(REPORT_STANDARD, PRINTED_CHART_RUN, 2, 3);
    standard.detailBlocks = false;
    EXPECT_TRUE(PrintedLegendShown(standard)) << "the graph alone on its width";
}

} // namespace

#include "kalvix/reports/printview/preview_zoom.h"

namespace {

TEST(PreviewZoom, FiveStatesAndTheirScales)
{
    int state = 0;
    std::vector<int> states;
    // Each click feeds the state it reached into the next, so the fifth one shows that zooming in
    // stops at 4 when wrapping is off.
    for (int click = 0; click < 5; ++click)
        states.push_back(state = PreviewZoomIn(state, false));
    EXPECT_EQ(states, std::vector<int>({1, 2, 3, 4, 4}));
    EXPECT_EQ(PreviewZoomIn(4, true), 0) << "wrapping back to the whole page";
    EXPECT_EQ(PreviewZoomOut(0, false), 0);
    EXPECT_EQ(PreviewZoomOut(0, true), 4);
    // The scales are rounded to two places, hence the tolerance. They match 1 / 0.65, 1 / 0.55, 1
    // / 0.45 and 1 / 0.35 for states 1 to 4, and 1 / 0.75 for state 1 with the last argument true.
    // State 0 is the plain ratio 400 / 1000.
    EXPECT_NEAR(PreviewZoomScale(1, 400, 1000, true), 1.33, 0.01);
    EXPECT_NEAR(PreviewZoomScale(1, 400, 1000, false), 1.54, 0.01);
    EXPECT_NEAR(PreviewZoomScale(2, 400, 1000, false), 1.82, 0.01);
    EXPECT_NEAR(PreviewZoomScale(3, 400, 1000, false), 2.22, 0.01);
    EXPECT_NEAR(PreviewZoomScale(4, 400, 1000, false), 2.86, 0.01);
    EXPECT_DOUBLE_EQ(PreviewZoomScale(0, 400, 1000, false), 0.4);
}

} // namespace
