/*
 * Fills chart series from probe samples, appends later samples to them and reads the points back
 * to check times, values and breaks in the line. The shared fixture attaches one plugin to a chart
 * and gives it a single line series, which the fill and append tests reuse, so a later fill
 * replaces what an earlier one left. Further tests cover the helpers around this: series names,
 * axis ranges, legend and axis fonts, titles, the line settings of a probe trace and the search
 * for the point nearest a pixel. Several calls are also given null pointers, detached plugins or
 * indices with no series, and have to return 0 or do nothing.
 */
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "platform/ui/tests/test_app.h"
#include "kalvix/model/probes/probe_result.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace g_plugin_utils_test {

namespace {

// Turns the value 999 into "not set", as a converter may.
struct UnsetConverter
{
    // Works in place through the value pointer and returns 1. A conversion that carries a partner
    // is answered with 0 before the value is looked at.
    int Convert(const SValueConversion& c)
    {
        if (c.partner != nullptr)
            return 0;
        // 9e15 lies above the 1e15 bound that the converter test uses to tell a real reading from
        // one that is not set.
        if (*c.value == 999)
            *c.value = 9e15;
        return 1;
    }
};

// Members are built in the order they are declared, so appFirst has to stay above graph: the
// application must exist before the chart is constructed.
class PluginUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(400, 300);
        // Attaching comes first because the next line adds the series through the plugin and then
        // looks it up in the graph by the returned index. A failed assertion here also keeps the
        // test body from running.
        ASSERT_TRUE(graph.AttachPlugin(&plugin));
        series = graph.GetSeries(plugin.PiAddSeries("trace", scLine));
    }
    // Interval and start are in milliseconds. The last of n values lies at start + (n - 1) *
    // interval, so five values every 500 from 5000 end at 7000.
    static void AddSegment(CProbeResult& probe, std::vector<double> values, long long interval, long long start)
    {
        probe.AppendSegment(values.data(), CMilliseconds(interval), CMilliseconds(start), static_cast<int>(values.size()));
    }
    // A break may be marked in two ways, by the point colour clNone or by a null point. Both are
    // accepted, so the tests do not depend on which of them a fill or an append uses.
    std::vector<long> BreakIndices() const
    {
        std::vector<long> breaks;
        for (long i = 0; i < series.GetCount(); ++i)
            if (series.GetPointColor(i) == clNone || series.IsNull(i))
                breaks.push_back(i);
        return breaks;
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGraphPlugin plugin;
    CTSeries series;
};

TEST_F(PluginUtilsTest, TouchingSegmentsGiveOneLineAndATimeGapBreaksAtTheFirstSampleAfterIt)
{
    // The first segment has samples at 0 to 4000, so its next one is due at 5000. A second segment
    // starting there continues the line with 5 + 5 points; one starting at 8000 needs a break
    // point as well, 5 + 1 + 5 = 11, at index 5.
    struct Case { long long secondStart; long points; std::vector<long> breaks; };
    const Case cases[] = {
        {5000, 10, {}},        // the interval changes, the time runs on
        {8000, 11, {5}},       // a gap: a break point at 8000, then the sample itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondStart);
        CProbeResult probe(1);
        AddSegment(probe, {1, 2, 3, 4, 5}, 1000, 0);
        AddSegment(probe, {6, 7, 8, 9, 10}, 500, c.secondStart);
        // Both cases fill the same series, so the counts below hold only if a fill drops the
        // earlier points: the second case expects 11, not 21.
        ASSERT_EQ(CGPluginUtils::FillSeries(&plugin, &probe, 0, series, nullptr, nullptr, RGB(1, 2, 3), 2, nullptr,
                                            nullptr, 9, static_cast<COLORREF>(-1)), 1);
        EXPECT_EQ(series.GetCount(), c.points);
        EXPECT_EQ(BreakIndices(), c.breaks);
        EXPECT_EQ(series.GetColor(), RGB(1, 2, 3));
        EXPECT_EQ(series.GetLinePen().GetWidth(), 2);
        EXPECT_EQ(series.GetLinePen().GetStyle(), psSolid);   // style 9 is no style
        for (long b : c.breaks)
            EXPECT_EQ(series.GetXValue(b), static_cast<double>(c.secondStart));
        // The fifth sample of the second segment is four steps of 500 ms after its start, at 7000
        // or 10000.
        EXPECT_EQ(series.GetXValue(c.points - 1), c.secondStart + 2000.0);
    }
}

// Append is given no start index. It has to add just what the series does not hold yet, and
// calling it again without new samples must change nothing.
TEST_F(PluginUtilsTest, AppendingAddsOnlyTheNewSamplesAndBreaksAtAGap)
{
    CProbeResult probe(1);
    AddSegment(probe, {1, 2, 3}, 1000, 0);
    CGPluginUtils::FillSeries(&plugin, &probe, 0, series, nullptr, nullptr, RGB(0, 0, 0), 1, nullptr, nullptr, 0,
                              static_cast<COLORREF>(-1));
    ASSERT_EQ(series.GetCount(), 3);
    // The samples so far end at 2000 and the next would be due at 3000, so a start of 10000 is a
    // gap: 3 points, 1 null point and 2 samples make 6.
    AddSegment(probe, {4, 5}, 1000, 10000);
    ASSERT_EQ(CGPluginUtils::AppendSeries(&plugin, &probe, 0, series, nullptr, nullptr, nullptr, nullptr), 1);
    // A null point at the first sample after the gap, then the two samples.
    ASSERT_EQ(series.GetCount(), 6);
    EXPECT_TRUE(series.IsNull(3));
    // Index 3 is the null point and index 4 the sample at 10000, which leaves the one at 11000 for
    // index 5.
    EXPECT_EQ(series.GetXValue(5), 11000);
    // Nothing new: nothing added.
    CGPluginUtils::AppendSeries(&plugin, &probe, 0, series, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(series.GetCount(), 6);
}

// Readings appended live end as the same line a whole fill of the probe
// draws: the same points, breaks and times, whatever the segments before.
TEST_F(PluginUtilsTest, AppendedReadingsDrawTheLineAWholeFillDraws)
{
    struct Segment { std::vector<double> values; long long interval; long long start; };
    struct Case {
        const char* name;
        std::vector<Segment> shown;      // filled whole first
        std::vector<Segment> appended;   // then appended live
    };
    // Empty segments are mixed in because they add no sample but still sit between the others. In
    // the second case the shown samples end at 11000, so the reading appended at 12000 continues
    // the line without a break, although an empty segment and a gap come before it.
    const Case cases[] = {
        {"a gap before", {{{1, 2, 3}, 1000, 0}, {{4, 5}, 1000, 10000}}, {{{6, 7}, 1000, 20000}}},
        {"an empty segment between", {{{1, 2, 3}, 1000, 0}, {{}, 1000, 5000}, {{4, 5}, 1000, 10000}}, {{{6}, 1000, 12000}}},
        {"an empty segment last", {{{1, 2, 3}, 1000, 0}, {{}, 1000, 5000}}, {{{4, 5}, 1000, 8000}}},
        {"two gaps appended", {{{1, 2}, 1000, 0}}, {{{3}, 1000, 5000}, {{4, 5}, 1000, 9000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProbeResult probe(1);
        for (const Segment& s : c.shown)
            AddSegment(probe, s.values, s.interval, s.start);
        CGPluginUtils::FillSeries(&plugin, &probe, 0, series, nullptr, nullptr, RGB(0, 0, 0), 1, nullptr, nullptr, 0,
                                  static_cast<COLORREF>(-1));
        // The append runs after each segment, as it would with live readings, so in the last case
        // each of the two gaps is met by a call of its own.
        for (const Segment& s : c.appended) {
            AddSegment(probe, s.values, s.interval, s.start);
            CGPluginUtils::AppendSeries(&plugin, &probe, 0, series, nullptr, nullptr, nullptr, nullptr);
        }
        // One more call with nothing new: a point added twice here would make the live list longer
        // than the whole one.
        CGPluginUtils::AppendSeries(&plugin, &probe, 0, series, nullptr, nullptr, nullptr, nullptr);
        // Each point is kept as its time and whether the line breaks there. Null points and points
        // coloured clNone count alike, so the two lists may mark a break differently and still be
        // equal. Y values are not compared.
        std::vector<std::pair<double, bool>> live;
        for (long i = 0; i < series.GetCount(); ++i)
            live.emplace_back(series.GetXValue(i), series.IsNull(i) || series.GetPointColor(i) == clNone);
        // This fill overwrites the same series, so the live points must have been copied out
        // before it.
        CGPluginUtils::FillSeries(&plugin, &probe, 0, series, nullptr, nullptr, RGB(0, 0, 0), 1, nullptr, nullptr, 0,
                                  static_cast<COLORREF>(-1));
        std::vector<std::pair<double, bool>> whole;
        for (long i = 0; i < series.GetCount(); ++i)
            whole.emplace_back(series.GetXValue(i), series.IsNull(i) || series.GetPointColor(i) == clNone);
        EXPECT_EQ(live, whole);
    }
}

TEST_F(PluginUtilsTest, AValueNotSetAfterConversionIsDroppedLiveAsInAFullFill)
{
    UnsetConverter owner;
    // The lambda holds owner by reference and the calls below take the converter's address, so
    // both must live until the last append.
    const ValueConverter converter = [&owner](const SValueConversion& c) { return owner.Convert(c); };
    CProbeResult probe(1);
    AddSegment(probe, {1, 999, 3}, 1000, 0);
    CGPluginUtils::FillSeries(&plugin, &probe, 0, series, nullptr, &converter, RGB(0, 0, 0), 1, nullptr, nullptr, 0,
                              static_cast<COLORREF>(-1));
    // The first three samples end at 2000 and these start at 3000, so there is no time gap. A null
    // point from 3000 on can therefore come only from the 999, which is the sample at 4000.
    AddSegment(probe, {4, 999, 6}, 1000, 3000);
    CGPluginUtils::AppendSeries(&plugin, &probe, 0, series, nullptr, &converter, nullptr, nullptr);
    bool brokeAfterAppend = false;
    for (long i = 0; i < series.GetCount(); ++i) {
        // Only points that are not null have to hold a real reading. A converted 9e15 left in the
        // series would fail the bound.
        if (!series.IsNull(i)) {
            EXPECT_LT(std::fabs(series.GetYValue(i)), 1e15) << i;
        }
        // The time limit leaves out the break the fill made for the 999 at 1000, so that one
        // cannot stand in for a break missing after the append.
        if (series.IsNull(i) && series.GetXValue(i) >= 3000)
            brokeAfterAppend = true;
    }
    EXPECT_TRUE(brokeAfterAppend);
    EXPECT_FALSE(BreakIndices().empty());
}

TEST_F(PluginUtilsTest, SeriesNamesVisibleRectAndEmptyProbes)
{
    CProbeResult probe(7);
    std::string name;
    // The probe's number, 7, goes into the format. A last argument that is not empty is put in
    // front with a space, giving "Run T7", and each call replaces what name held. Without a probe
    // the result is 0.
    EXPECT_EQ(CGPluginUtils::BuildSeriesName(&probe, "Probe%ld", name, ""), 1);
    EXPECT_EQ(name, "Probe7");
    EXPECT_EQ(CGPluginUtils::BuildSeriesName(&probe, "T%d", name, "Run"), 1);
    EXPECT_EQ(name, "Run T7");
    EXPECT_EQ(CGPluginUtils::BuildSeriesName(nullptr, "T%d", name, ""), 0);
    // An empty probe leaves an empty series with the requested colour.
    EXPECT_EQ(CGPluginUtils::FillSeries(&plugin, &probe, 0, series, nullptr, nullptr, RGB(9, 9, 9), 3, nullptr,
                                        nullptr, 0, static_cast<COLORREF>(-1)), 0);
    EXPECT_EQ(series.GetCount(), 0);
    EXPECT_EQ(series.GetColor(), RGB(9, 9, 9));
    CGraphPlugin detached;
    // The rectangle starts with values other than zero, so IsNull shows that the call clears it
    // even when the plugin has no chart.
    CTRect rect(1, 2, 3, 4);
    EXPECT_EQ(GetVisibleRect(&detached, rect), 0);
    EXPECT_TRUE(rect.IsNull());
}

TEST_F(PluginUtilsTest, FillingAndAppendingByChartIndex)
{
    CProbeResult probe(3);
    AddSegment(probe, {10, 20, 30}, 1000, 0);
    // The ByIndex functions take the position of the series in the chart instead of the series
    // itself, looked up here by the title given in SetUp.
    const long index = plugin.PiGetSeriesIndex("trace");
    EXPECT_EQ(CGPluginUtils::FillSeriesByIndex(&plugin, &probe, 0, index, nullptr, nullptr, RGB(1, 2, 3), 1, nullptr,
                                               nullptr, 0, static_cast<COLORREF>(-1)), 1);
    EXPECT_EQ(series.GetCount(), 3);
    // The samples end at 2000, so 3000 is the next one due and no null point is added: 3 + 1 = 4.
    AddSegment(probe, {40}, 1000, 3000);
    EXPECT_EQ(CGPluginUtils::AppendSeriesByIndex(&plugin, &probe, 0, index, nullptr, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(series.GetCount(), 4);
    EXPECT_EQ(series.GetYValue(3), 40);
    // No such chart series: nothing done.
    EXPECT_EQ(CGPluginUtils::FillSeriesByIndex(&plugin, &probe, 0, 7, nullptr, nullptr, 0, 1, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(CGPluginUtils::AppendSeriesByIndex(&plugin, &probe, 0, -1, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(series.GetCount(), 4);
}

// Left and right come from the time axis, bottom and top from a value axis: the left one for TRUE,
// the right one for FALSE. The numbers are the axis limits, not the range of the data.
TEST_F(PluginUtilsTest, AxesScaleRectTakesTheValueAxisOnlyWhenItsSeriesAreNotAllZero)
{
    graph.GetAxis(atBottom).SetMinMax(0, 5000);
    graph.GetAxis(atLeft).SetMinMax(-10, 90);
    graph.GetAxis(atRight).SetMinMax(0, 100);
    graph.GetAxis(atRight).SetVisible(FALSE);
    series.AddXY(0, 0);
    series.AddXY(1000, 0);
    graph.GetPicture();
    CTRect rect(1, 1, 1, 1);
    ASSERT_EQ(GetAxesScaleRect(&plugin, rect, TRUE), 1);
    EXPECT_EQ(rect.GetLeft(), 0);
    EXPECT_EQ(rect.GetRight(), 5000);
    // Every value 0: the vertical scale stays 0.
    EXPECT_EQ(rect.GetBottom(), 0);
    EXPECT_EQ(rect.GetTop(), 0);
    // One value other than 0 among the three points is enough for the left axis to count, and the
    // result is its range of -10 to 90.
    series.AddXY(2000, 50);
    GetAxesScaleRect(&plugin, rect, TRUE);
    EXPECT_EQ(rect.GetBottom(), -10);
    EXPECT_EQ(rect.GetTop(), 90);
    // The right axis is hidden.
    GetAxesScaleRect(&plugin, rect, FALSE);
    // The rectangle still held 90 from the call before, so 0 also shows that old values are not
    // kept.
    EXPECT_EQ(rect.GetTop(), 0);
    CGraphPlugin detached;
    EXPECT_EQ(GetAxesScaleRect(&detached, rect, TRUE), 0);
    EXPECT_TRUE(rect.IsNull());
}

TEST_F(PluginUtilsTest, GraphFontsTakeTheLegendHeightFromTheLanguageOnlyBetween8And16)
{
    struct Case { const char* text; long height; };
    // Both limits are included: 8 and 16 are taken as they are, while 7, 17 and an empty text give
    // 11.
    for (const Case& c : {Case{"7", 11}, Case{"17", 11}, Case{"8", 8}, Case{"16", 16}, Case{"", 11}}) {
        CScopedStringTable strings({{34020, c.text}});
        // 30 is none of the expected heights, so a call that left the font alone would fail in
        // each case.
        graph.GetLegendFont().SetHeight(30);
        ApplyGraphFonts(&graph);
        EXPECT_EQ(graph.GetLegendFont().GetHeight(), c.height) << c.text;
    }
    EXPECT_EQ(graph.GetAxis(atDepth).GetLabelsFont().GetCharset(), GetUICharSet());
    EXPECT_EQ(graph.GetCanvas().GetFont().GetCharset(), GetUICharSet());
    // An empty title leaves the line as it was; null graphs are ignored.
    SetGraphTitle(&graph, 0, "Run 1");
    SetGraphTitle(&graph, 0, "");
    EXPECT_EQ(graph.GetTitleText(0), "Run 1");
    // These calls have no result to check; the test passes if they return without touching the
    // null pointer.
    SetGraphTitle(nullptr, 0, "x");
    ApplyGraphFonts(nullptr);
    ApplyChartCharset(nullptr);
}

TEST_F(PluginUtilsTest, ProbeTraceConstructorsLeaveTheFastLineSwitchAlone)
{
    CGProbeResult::SetUseFastLineSeries(TRUE);
    // Built while the switch is TRUE, so a constructor that reset it would show in the next check.
    CGProbeResult editorTrace;
    EXPECT_TRUE(CGProbeResult::IsFastLineSeries());
    // The switch is static and shared by all traces; left TRUE it would carry over into later
    // tests of the same process.
    CGProbeResult::SetUseFastLineSeries(FALSE);
    // A style out of range is stored as 0, while 3 is kept as given.
    editorTrace.SetLineStyle(7);
    EXPECT_EQ(editorTrace.GetLineStyle(), 0);
    editorTrace.SetLineStyle(3);
    EXPECT_EQ(editorTrace.GetLineStyle(), 3);
}

// Each x is turned into a pixel by the axis, and the point closest to that pixel is expected.
// Pixel 30 is 10 units from the point at 40 and 19 from the one at 11, so index 3 wins. A position
// left of the first point gives index 0.
TEST_F(PluginUtilsTest, NearestPointIsFoundByPixel)
{
    graph.GetAxis(atBottom).SetMinMax(0, 100);
    graph.GetPicture();
    for (double x : {0.0, 10.0, 11.0, 40.0, 100.0})
        series.AddXY(x, 1);
    CTAxis axis = graph.GetAxis(atBottom);
    EXPECT_EQ(FindNearestPointIndex(&graph, series, axis.CalcXPosValue(12)), 2);
    EXPECT_EQ(FindNearestPointIndex(&graph, series, axis.CalcXPosValue(30)), 3);
    EXPECT_EQ(FindNearestPointIndex(&graph, series, axis.CalcXPosValue(99)), 4);
    EXPECT_EQ(FindNearestPointIndex(&graph, series, axis.CalcXPosValue(-5)), 0);
}

} // namespace

} // namespace g_plugin_utils_test
