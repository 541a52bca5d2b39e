// The main graph view offscreen: its charts and elements per product
// family, its reaction to the document's hints, the probe traces, the
// callbacks, the context menu, the zooms, the right axis, the layout and
// the picture of a run.
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/tests/graph_view_fixture.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/probes/probe_result.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"

#include <QImage>
#include <cstdio>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace graph_view_test {

using graph_view_fixture::CViewSetUp;

// True when a pixel within two of (x, y) has the colour.
bool ColourNear(const QImage& image, int x, int y, COLORREF colour)
{
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) == wanted)
                return true;
    return false;
}

// The sample run at full zoom: each probe's colour where its trace passes
// at a known time; the chart shows once the redraw hint came.
TEST(GraphViewPicture, EveryProbeIsDrawnWhereItsReadingIs)
{
    CViewSetUp s(kFamilyOven);
    const int samples = 1200;
    s.SetRun(6, samples);
    CGraphView& view = s.Make(1000, 600);
    EXPECT_FALSE(view.IsProfileChartVisible()) << "nothing shown before the document's hint";
    view.OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_TRUE(view.IsProfileBuilt());
    ASSERT_TRUE(view.IsProfileChartVisible());
    CGraph* chart = view.GetProfileChart();
    const QImage image = chart->GetPicture();
    if (const char* path = std::getenv("GRAPH_VIEW_DUMP"))
        view.grab().toImage().save(path);
    const ChartAxisMap h = chart->GetAxis(atBottom).GetMap();
    const ChartAxisMap v = chart->GetAxis(atLeft).GetMap();
    for (int probe = 0; probe < 6; ++probe) {
        SCOPED_TRACE(probe);
        const int sample = 400;
        const double value = SampleOvenReading(probe, sample, samples);
        const int x = static_cast<int>(std::lround(h.ToPixel(sample * 1000.0)));
        const int y = static_cast<int>(std::lround(v.ToPixel(value)));
        EXPECT_TRUE(ColourNear(image, x, y, view.GetProbeColour(probe)));
    }
}

} // namespace graph_view_test
