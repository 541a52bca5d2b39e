/*
 * Takes one chart with six plug-ins through drawing, zooming, undoing the zoom and printing, and
 * follows the oven bar's rectangle through each stage. The rectangle is read after a drawing,
 * because the test relies on the drawing to bring it up to date.
 */
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace run_chart_test {

// A run with its oven on one chart: axes, the probe trace, zones, the oven
// bar, a cursor and the legend; it zooms, undoes the zoom and prints into a
// page rectangle with the bar inside the page.
TEST(RunChart, ZonesAndBarsFollowTheZoomAndThePrintedPage)
{
    kalvix::ui::test::App();
    oven_run_fixture::COvenRun r({{3000, "Preheat", 1, 150, 140}, {4000, "Soak", 1, 180, 180},
                                  {3000, "Peak", 1, 240, 230}});
    plain_chart::CRunChart chart;
    ASSERT_TRUE(chart.attached);
    CGraph& graph = chart.graph;
    CGZones zones(&r.run);
    CGProbeResult trace(&r.run, -1);
    trace.SetProbeIndex(0);
    CGOvenBar bar(&r.run);
    CGDraggableCursor cursor;
    CGLegend legend;
    for (CGraphPlugin* plugin : std::initializer_list<CGraphPlugin*>{&zones, &trace, &bar, &cursor, &legend})
        ASSERT_TRUE(graph.AttachPlugin(plugin)) << plugin->GetType();
    cursor.SetCursorTime(CMilliseconds(5000), FALSE, 0);
    graph.GetPicture();
    graph.GetPicture();
    // The width to compare with later; it must be above zero, or the zoom check would prove
    // little.
    const CRect unzoomed = bar.GetBarRect();
    ASSERT_GT(unzoomed.Width(), 0);

    const CRect plot = graph.GetPlotRect();
    graph.ChartMouseDown(1, 0, plot.left + 10, plot.top + 10);
    graph.ChartMouseMove(0, plot.left + plot.Width() / 2, plot.bottom - 10);
    // The drag spans about half the plot's width, so the zones inside it are drawn wider and the
    // bar with them.
    graph.ChartMouseUp(1, 0, plot.left + plot.Width() / 2, plot.bottom - 10);
    ASSERT_TRUE(graph.IsZoomed());
    graph.GetPicture();
    EXPECT_GT(bar.GetBarRect().Width(), unzoomed.Width()) << "the bar spans the zoomed zones";
    graph.UndoZoom();
    graph.GetPicture();
    EXPECT_EQ(bar.GetBarRect().Width(), unzoomed.Width());

    QImage page(1000, 800, QImage::Format_RGB32);
    page.fill(QColor(128, 128, 128));
    {
        // The painter has its own block so that it has finished with the image before pixels are
        // read.
        QPainter painter(&page);
        graph.Print(painter, QRect(100, 100, 700, 500));
    }
    // The chart may cover x from 100 to 799 and y from 100 to 599. This point and the next lie
    // beyond opposite corners and must keep the grey fill.
    EXPECT_EQ(page.pixel(50, 50), qRgb(128, 128, 128));
    EXPECT_EQ(page.pixel(850, 650), qRgb(128, 128, 128)) << "nothing outside the page rectangle";
    // After printing, the rectangle is in page coordinates, so its limits are 100 and 100 + 500 =
    // 600.
    const CRect printed = bar.GetBarRect();
    EXPECT_GE(printed.top, 100);
    EXPECT_LE(printed.bottom, 600);
    EXPECT_EQ(page.pixel((printed.left + printed.right) / 2, printed.top + 2), qRgb(0xF0, 0xF0, 0xF0))
        << "the docked bar's fill on the page";
    // Detached in the reverse of the order they were attached, while the plug-ins and the chart
    // all still exist.
    for (CGraphPlugin* plugin : std::initializer_list<CGraphPlugin*>{&legend, &cursor, &bar, &trace, &zones})
        graph.DetachPlugin(plugin);
}

} // namespace run_chart_test
