/*
 * Attaches probe traces to a chart and checks the series they create, from titles and samples to
 * legend style, pen width, zooming and printing. Each trace reads one probe of a shared run,
 * picked by index before the trace is attached, and owns the series it adds, so detaching it takes
 * that series away again. The axes plugin is attached before the traces with fixed ranges, which
 * gives the zoom test known limits to return to.
 */
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace g_probe_result_test {

namespace {

// Members are destroyed in reverse order, so the traces go before the graph they are attached to
// and the run they point into. Keep run and graph declared above them.
class ProbeTraceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(800, 600);
        for (int number = 1; number <= 2; ++number) {
            auto* probe = new CProbeResult(number);
            std::vector<double> values;
            // Probe 1 rises from 20 to 119 and probe 2 from 20 to 218, at 0 to 99000 ms, so both
            // lie wholly inside the axis ranges set below.
            for (int i = 0; i < 100; ++i)
                values.push_back(20 + i * number);
            probe->AppendSegment(values.data(), CMilliseconds(1000), CMilliseconds(0), static_cast<int>(values.size()));
            run.AddProbeResult(probe);
        }
        ASSERT_TRUE(graph.AttachPlugin(&axes));
        axes.SetAxisRange(atBottom, 0, 100000);
        axes.SetAxisRange(atLeft, 0, 250);
        for (int i = 0; i < 2; ++i) {
            // The graph is given raw pointers, so each trace is allocated on its own: its address
            // stays the same when the vector grows.
            traces.push_back(std::make_unique<CGProbeResult>(&run, -1));
            // The index counts from 0 while probe numbers start at 1, so index 1 is the series
            // titled "Probe2".
            traces.back()->SetProbeIndex(i);
            ASSERT_TRUE(graph.AttachPlugin(traces.back().get()));
        }
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CVekfile run;
    CGraph graph;
    CGAxes axes;
    std::vector<std::unique_ptr<CGProbeResult>> traces;
};

TEST_F(ProbeTraceTest, EachProbeOfTheRunIsOneFilledSeries)
{
    ASSERT_EQ(graph.GetSeriesCount(), 2);
    CTSeries s;
    ASSERT_TRUE(traces[1]->GetSeries(s));
    EXPECT_EQ(s.GetTitle(), "Probe2");
    EXPECT_EQ(s.GetCount(), 100);
    EXPECT_EQ(s.GetYValue(99), 20 + 99 * 2);
    EXPECT_EQ(s.GetXValue(99), 99000);
    // A probe the run does not have gives no series.
    CGProbeResult missing(&run, -1);
    missing.SetProbeIndex(5);
    graph.AttachPlugin(&missing);
    EXPECT_EQ(graph.GetSeriesCount(), 2);
    // This trace is local to the test and the graph outlives it, so it is detached before it goes
    // out of scope.
    graph.DetachPlugin(&missing);
    // Detaching removes the trace's series.
    graph.DetachPlugin(traces[0].get());
    EXPECT_EQ(graph.GetSeriesCount(), 1);
}

TEST_F(ProbeTraceTest, TracesListOneLegendEntryPerSeriesKeepingTheTextStyle)
{
    EXPECT_EQ(graph.GetLegendStyle(), 1);
    // Sets both styles away from their usual values. Once the trace has been refreshed and its
    // series made again, the legend style has to be back at 1, while the text style has to stay as
    // set.
    graph.SetLegendStyle(3);
    graph.SetLegendTextStyle(2);
    traces[0]->Refresh(TRUE, FALSE);
    traces[0]->RemoveSeries();
    traces[0]->CreateSeries();
    EXPECT_EQ(graph.GetLegendStyle(), 1);
    EXPECT_EQ(graph.GetLegendTextStyle(), 2);
}

TEST_F(ProbeTraceTest, EmphasisDoublesTheWidthOnceHoweverOftenRefreshed)
{
    traces[0]->m_penWidth = 2;
    traces[0]->SetMode(1);
    // If the doubled width were written back to m_penWidth, each refresh would double it again;
    // three of them must still give 2 * 2 = 4.
    for (int i = 0; i < 3; ++i)
        traces[0]->Refresh();
    CTSeries s;
    ASSERT_TRUE(traces[0]->GetSeries(s));
    EXPECT_EQ(s.GetLinePen().GetWidth(), 4);
    traces[0]->SetEmphasis(FALSE);
    ASSERT_TRUE(traces[0]->GetSeries(s));
    EXPECT_EQ(s.GetLinePen().GetWidth(), 2);
}

TEST_F(ProbeTraceTest, TheRunChartZoomsUndoesTheZoomAndPrintsIntoAPageRectangle)
{
    CGDraggableCursor cursor;
    ASSERT_TRUE(graph.AttachPlugin(&cursor));
    cursor.SetCursorTime(CMilliseconds(50000), FALSE, 0);
    CGLegend legend;
    graph.AttachPlugin(&legend);
    graph.GetPicture();
    EXPECT_TRUE(cursor.IsCursorDrawn(0));
    const CRect plot = graph.GetPlotRect();
    // The drag runs from the top left to the middle of the plot's width. With 0 to 100000 shown,
    // the new maximum is about 50000, which the bound of 60000 allows for.
    graph.ChartMouseDown(1, 0, plot.left + 10, plot.top + 10);
    graph.ChartMouseMove(0, plot.left + plot.Width() / 2, plot.bottom - 10);
    graph.ChartMouseUp(1, 0, plot.left + plot.Width() / 2, plot.bottom - 10);
    EXPECT_TRUE(graph.IsZoomed());
    EXPECT_TRUE(axes.IsZoomed());
    EXPECT_LT(graph.GetAxis(atBottom).GetMaximum(), 60000);
    graph.UndoZoom();
    EXPECT_FALSE(axes.IsZoomed());
    EXPECT_EQ(graph.GetAxis(atBottom).GetMaximum(), 100000);
    QImage page(1000, 800, QImage::Format_RGB32);
    page.fill(QColor(128, 128, 128));
    {
        // The painter has its own scope so that it has finished with the page before the pixels
        // are read.
        QPainter painter(&page);
        graph.Print(painter, QRect(100, 100, 700, 500));
    }
    // The print rectangle covers 100 to 800 across and 100 to 600 down. The pixel at 50 lies
    // outside and keeps the grey, the one at 110 lies inside and is the white background.
    EXPECT_EQ(page.pixel(50, 50), qRgb(128, 128, 128));
    EXPECT_EQ(page.pixel(110, 110), qRgb(255, 255, 255));
    graph.DetachPlugin(&legend);
    graph.DetachPlugin(&cursor);
}

} // namespace

} // namespace g_probe_result_test
