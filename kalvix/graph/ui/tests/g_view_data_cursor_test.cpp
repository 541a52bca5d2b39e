#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

namespace g_view_data_cursor_test {

namespace {

class ViewDataCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(800, 600);
        for (int number = 1; number <= 5; ++number) {
            auto* probe = new CProbeResult(number);
            std::vector<double> values;
            for (int i = 0; i < 11; ++i)
                values.push_back(20 + i * number);
            probe->AppendSegment(values.data(), CMilliseconds(10000), CMilliseconds(0), static_cast<int>(values.size()));
            run.AddProbeResult(probe);
        }
        ASSERT_TRUE(graph.AttachPlugin(&axes));
        axes.SetAxisRange(atBottom, 0, 100000);
        axes.SetAxisRange(atLeft, 0, 100);
        for (int i = 0; i < 5; ++i) {
            traces.push_back(std::make_unique<CGProbeResult>(&run, -1));
            traces.back()->m_penWidth = 2;
            traces.back()->SetProbeIndex(i);
            ASSERT_TRUE(graph.AttachPlugin(traces.back().get()));
        }
        cursor.SetRun(&run, 0, FALSE);
        ASSERT_TRUE(graph.AttachPlugin(&cursor));
        graph.GetPicture();
    }
    long Width(int probe)
    {
        CTSeries s;
        traces[probe]->GetSeries(s);
        return s.GetLinePen().GetWidth();
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CVekfile run;
    CGraph graph;
    CGAxes axes;
    std::vector<std::unique_ptr<CGProbeResult>> traces;
    CGViewDataCursor cursor;
};

TEST_F(ViewDataCursorTest, UpOnProbeZeroOfFiveSelectsProbeFourAndMovesTheWidening)
{
    EXPECT_EQ(cursor.GetType(), "CGViewDataCursor");
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[0].get());
    EXPECT_EQ(Width(0), 4);
    graph.ChartKeyDown(38, 0);
    EXPECT_EQ(cursor.GetProbeIndex(), 4);
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[4].get());
    EXPECT_EQ(Width(0), 2);
    EXPECT_EQ(Width(4), 4);
    graph.ChartKeyDown(40, 0);
    EXPECT_EQ(cursor.GetProbeIndex(), 0);
}

TEST_F(ViewDataCursorTest, TimesSnapToTheNearestSampleAndArrowsStepThroughSamples)
{
    EXPECT_EQ(cursor.SnapTime(CMilliseconds(30000)).GetMilliseconds(), 30000);
    EXPECT_EQ(cursor.SnapTime(CMilliseconds(33000)).GetMilliseconds(), 30000);
    EXPECT_EQ(cursor.SnapTime(CMilliseconds(37000)).GetMilliseconds(), 40000);
    cursor.SetCursorTime(CMilliseconds(90000), TRUE, 0);
    graph.ChartKeyDown(39, 0);
    EXPECT_EQ(cursor.GetCursorTime(0).GetMilliseconds(), 100000);
    graph.ChartKeyDown(39, 0);   // past the last sample: nothing
    EXPECT_EQ(cursor.GetCursorTime(0).GetMilliseconds(), 100000);
    graph.ChartKeyDown(37, 0);
    EXPECT_EQ(cursor.GetCursorTime(0).GetMilliseconds(), 90000);
}

// A page's chart that was never laid out (its axis spans nothing yet) has
// no pixels to measure by: a time still snaps to the sample nearest in time,
// so that a data page shown for the first time opens where the run's cursor
// is (the first row of a new run), not at the last sample.
TEST_F(ViewDataCursorTest, TimesSnapByTimeOnAChartNotYetLaidOut)
{
    CGraph unshown;
    CGAxes unshownAxes;
    ASSERT_TRUE(unshown.AttachPlugin(&unshownAxes));
    CGProbeResult trace(&run, -1);
    trace.SetProbeIndex(0);
    ASSERT_TRUE(unshown.AttachPlugin(&trace));
    CGViewDataCursor early;
    early.SetRun(&run, 0, FALSE);
    ASSERT_TRUE(unshown.AttachPlugin(&early));
    const struct
    {
        long long asked, snapped;
    } cases[] = {{-5000, 0}, {3000, 0}, {6000, 10000}, {54000, 50000}, {250000, 100000}};
    for (const auto& c : cases)
        EXPECT_EQ(early.SnapTime(CMilliseconds(c.asked)).GetMilliseconds(), c.snapped) << c.asked;
    unshown.DetachPlugin(&early);
    unshown.DetachPlugin(&trace);
    unshown.DetachPlugin(&unshownAxes);
}

TEST_F(ViewDataCursorTest, ASecondDataCursorIsRefusedAndHidingRestoresTheWidth)
{
    CGViewDataCursor second;
    second.SetRun(&run, 1, FALSE);
    EXPECT_FALSE(graph.AttachPlugin(&second));
    cursor.SetVisible(FALSE);
    EXPECT_EQ(Width(0), 2);
    EXPECT_EQ(cursor.GetSelectedTrace(), nullptr);
    cursor.SetVisible(TRUE);
    EXPECT_EQ(Width(0), 4);
}

// A rebuild takes the traces off the chart and deletes them while the cursor
// stays: the cursor lets go of its trace as it leaves, and the next SetRun
// widens the new trace without reaching for the old one.
TEST_F(ViewDataCursorTest, ATraceTakenOffTheChartIsLetGoOf)
{
    ASSERT_EQ(cursor.GetSelectedTrace(), traces[0].get());
    graph.DetachPlugin(traces[0].get());
    traces[0].reset();
    EXPECT_EQ(cursor.GetSelectedTrace(), nullptr);
    traces[0] = std::make_unique<CGProbeResult>(&run, -1);
    traces[0]->m_penWidth = 2;
    traces[0]->SetProbeIndex(0);
    ASSERT_TRUE(graph.AttachPlugin(traces[0].get()));
    cursor.SetRun(&run, 0, FALSE);
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[0].get());
    EXPECT_EQ(Width(0), 4);
    EXPECT_EQ(Width(1), 2);
    // Another trace taken off leaves the cursor where it is.
    graph.DetachPlugin(traces[1].get());
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[0].get());
}

// The cursor's probe counts the run's probes, then its overlays': a probe of
// an overlay is followed on the overlay's own trace; a probe that is not
// drawn (switched off) leaves the cursor on the first trace that is.
TEST_F(ViewDataCursorTest, TheCursorFindsAnOverlaysProbeAndPassesOverAProbeSwitchedOff)
{
    auto* overlay = new CVekfile;
    for (int number = 1; number <= 2; ++number) {
        auto* probe = new CProbeResult(number);
        std::vector<double> values(11, 30.0 + number);
        probe->AppendSegment(values.data(), CMilliseconds(10000), CMilliseconds(0), static_cast<int>(values.size()));
        overlay->AddProbeResult(probe);
    }
    ASSERT_GE(run.AddOverlay(overlay), 0);
    ASSERT_TRUE(overlay->IsOverlay());
    CGProbeResult overlayTrace(overlay, -1);
    overlayTrace.SetNameOverride("OverlayProbe2");
    overlayTrace.SetProbeIndex(1);
    ASSERT_TRUE(graph.AttachPlugin(&overlayTrace));
    // Five probes of the run, then the overlay's: 6 is the overlay's second.
    cursor.SetRun(&run, 6, FALSE);
    EXPECT_EQ(cursor.GetSelectedTrace(), &overlayTrace);
    cursor.SetRun(&run, 2, FALSE);
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[2].get());

    run.GetProbeResult(0)->SetEnabled(0);
    cursor.SetRun(&run, 0, FALSE);
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[1].get());
    EXPECT_EQ(Width(1), 4) << "the trace followed is widened";
    graph.DetachPlugin(&overlayTrace);
}

TEST_F(ViewDataCursorTest, ClickingALegendEntrySelectsItsTrace)
{
    std::vector<CGProbeResult*> told;
    cursor.SetSelectionCallback([&told](const STraceSelectedEvent& e) {
        told.push_back(e.trace);
        return 0;
    });
    graph.SetLegendVisible(TRUE);
    graph.GetPicture();
    const CRect legend = graph.GetLegendRect();
    ASSERT_FALSE(legend.IsRectEmpty());
    // A point of the legend whose entry is the third trace's.
    CPoint at(-1, -1);
    for (int y = legend.top; y < legend.bottom && at.x < 0; ++y)
        for (int x = legend.left; x < legend.right && at.x < 0; x += 2)
            if (FindProbeTracePluginBySeries(&cursor, graph.GetLegendClicked(x, y)) == traces[2].get())
                at = CPoint(x, y);
    ASSERT_GE(at.x, 0);
    graph.ChartMouseDown(1, 0, at.x, at.y);
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[2].get());
    EXPECT_EQ(Width(2), 4);
    EXPECT_EQ(Width(0), 2);
    EXPECT_EQ(told, std::vector<CGProbeResult*>{traces[2].get()});
    // A click beside the legend selects nothing.
    graph.ChartMouseDown(1, 0, legend.left - 20, legend.bottom + 20);
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[2].get());
}

// Writes times as whole seconds with an "s" (code 9 of the bottom axis).
struct SecondsLabels
{
    int OnLabel(const SAxisLabelRequest& e)
    {
        if (!e.drawn)
            return 0;
        *e.text = std::to_string(static_cast<long>(e.value / 1000)) + "s";
        return 1;
    }
};

int DarkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

TEST_F(ViewDataCursorTest, TheValueLabelShowsTimeValueAndTheUnitOfTheTracesAxis)
{
    SecondsLabels labels;
    axes.SetAxisLabels(atBottom, TRUE, "###0.##", [&labels](const SAxisLabelRequest& e) { return labels.OnLabel(e); });
    cursor.SetAxisUnitTexts("C", "%RH");
    CTSeries left, right;
    traces[0]->GetSeries(left);
    traces[1]->GetSeries(right);
    right.SetVerticalAxis(atRight);
    EXPECT_EQ(cursor.GetValueLabelText(left, 3), "30s " + graph.GetAxis(atLeft).FormatValue(23) + "C");
    EXPECT_EQ(cursor.GetValueLabelText(right, 3), "30s " + graph.GetAxis(atRight).FormatValue(26) + "%RH");
    EXPECT_EQ(cursor.GetValueLabelText(left, 99), "");
    // With a comma for the decimal point the chart writes its labels with
    // it, and the value label too; without the formatter the point is back.
    CLocaleSettings german;
    german.decimalSeparator = ',';
    const CUnitsFormatter formatter(german);
    axes.SetUnitsFormatter(&formatter);
    traces[0]->GetSeries(left);
    const std::string pointed = graph.GetAxis(atLeft).FormatValue(23.5);
    left.SetXYValue(3, left.GetXValue(3), 23.5);
    EXPECT_EQ(pointed.find('.'), std::string::npos) << pointed;
    EXPECT_NE(pointed.find(','), std::string::npos) << pointed;
    EXPECT_EQ(cursor.GetValueLabelText(left, 3), "30s " + pointed + "C");
    axes.SetUnitsFormatter(nullptr);
    // A value axis with labels of its owner's (a data page's two decimals)
    // gives the value its text; the other axis keeps the chart's own.
    axes.SetAxisLabels(atLeft, TRUE, "###0.0000", [](const SAxisLabelRequest& e) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", e.value);
        *e.text = text;
        return 2;
    });
    EXPECT_EQ(cursor.GetValueLabelText(left, 3), "30s 23.50C");
    EXPECT_EQ(cursor.GetValueLabelText(right, 3), "30s " + graph.GetAxis(atRight).FormatValue(26) + "%RH");
    EXPECT_NE(graph.GetAxis(atLeft).FormatValue(23.5).find('.'), std::string::npos);

    // Drawn above the box while shown; taking the label off leaves the area clean.
    graph.SetMargins(5, 40, 5, 5);
    graph.GetPicture();
    cursor.SetCursorTime(CMilliseconds(30000), TRUE, 0);
    const CRect plot = graph.GetPlotRect();
    const long x = graph.GetAxis(atBottom).CalcXPosValue(30000);
    const QRect above(static_cast<int>(x) - 40, plot.top - 22, 81, 20);
    const int before = DarkPixels(graph.GetPicture(), above);
    cursor.SetValueLabel(TRUE);
    EXPECT_TRUE(cursor.GetValueLabel());
    EXPECT_GT(DarkPixels(graph.GetPicture(), above), before);
    cursor.SetValueLabel(FALSE);
    EXPECT_EQ(DarkPixels(graph.GetPicture(), above), before);
    EXPECT_TRUE(cursor.IsCursorDrawn(0));
}

} // namespace

} // namespace g_view_data_cursor_test
