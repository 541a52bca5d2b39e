// The legends of the profile and trend charts: made on every rebuild with
// the run's tolerance-curve entries, placed under the chart's header.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"

#include <QFontMetrics>

#include <algorithm>

namespace graph_view_legend {

// Each of the three colour bytes lowered by 80, not below 0.
COLORREF Darkened(COLORREF colour)
{
    auto lower = [](int byte) { return std::max(0, byte - 80); };
    return RGB(lower(GetRValue(colour)), lower(GetGValue(colour)), lower(GetBValue(colour)));
}

} // namespace graph_view_legend

void CGraphView::AddLegend(CVekfile* run)
{
    CGraph* chart = run != nullptr ? m_profileChart : m_trendChart;
    const CGraphOptions* options = GetGraphOptions();
    if (chart == nullptr || options == nullptr)
        return;
    auto* legend = new CGLegend;
    legend->SetName(m_namePrefix + (run != nullptr ? "2DLegendPlugin" : "TrendLegendPlugin"));
    legend->m_probeColours = &GetProbeColors();
    legend->m_run = run;
    legend->SetLegendRectCallback([this](const SLegendRectRequest& request) {
        return PositionLegend(request.chart, *request.left, *request.top, *request.right, *request.bottom);
    });
    if (run != nullptr) {
        legend->m_hoverHighlight = !(m_viewDataVisible || run->IsSeparateLoggerTabs());
        const CRecipe* recipe = run->GetRecipe();
        const int curves = recipe != nullptr ? recipe->GetToleranceCurveCount() : 0;
        legend->SetToleranceCount(curves);
        legend->SetToleranceTexts(LoadStringText(1313), LoadStringText(1315), LoadStringText(1314));
        for (int i = 0; i < curves; ++i) {
            if (!options->ToleranceCurvesVisible)
                continue;
            legend->SetToleranceFlag(i, 1, options->GetToleranceInitialProfileVisible(i));
            legend->SetToleranceFlag(i, 2, options->GetToleranceInnerBoundaryVisible(i));
            legend->SetToleranceFlag(i, 4, options->GetToleranceOuterBoundaryVisible(i));
            legend->SetToleranceColour(i, 1, graph_view_legend::Darkened(0xFF0000));
            legend->SetToleranceColour(i, 2, graph_view_legend::Darkened(options->GetToleranceInnerColour(i)));
            legend->SetToleranceColour(i, 3, graph_view_legend::Darkened(options->GetToleranceOuterColour(i)));
        }
    } else {
        legend->m_hoverHighlight = TRUE;
    }
    chart->AttachPlugin(legend);
    legend->SetLegendVisible(m_legendVisible);
    chart->SetLegendVisible(m_legendVisible);
    if (run != nullptr) {
        m_profileLegend = legend;
        SetProfileChartMargins();
        legend->m_secondMeasurementType = m_rightAxis.IsActive() ? m_rightAxis.GetCurrentType() : 8;
    } else {
        m_trendLegend = legend;
        SetTrendChartMargins();
    }
}

int CGraphView::PositionLegend(CGraph* chart, long& left, long& top, long& right, long& bottom)
{
    m_legendRect = CRect(left, top, right, bottom);
    m_legendWidth = static_cast<int>(right - left);
    const long height = bottom - top;
    if (chart == nullptr || !HasActiveSeries())
        return 0;
    // Under the chart's header: the top of the plot (on the first layout,
    // before there is a plot, the top the chart gives) a line and a half
    // and 15 pixels lower, no lower than the plot's bottom.
    const long h = QFontMetrics(chart->font()).height();
    const CRect plot = chart->GetPlotRect();
    const bool laidOut = plot.Height() > 0;
    const long axisTop = laidOut ? plot.top : top;
    const long bottomLimit = laidOut ? plot.bottom : chart->height();
    const long newTop = axisTop + h / 2 + h + 15;
    top = newTop;
    bottom = std::max(newTop + h, std::min<long>(bottomLimit, newTop + height));
    m_legendRect = CRect(left, top, right, bottom);
    return 1;
}

int CGraphView::PlaceLegendItem(long symbolWidth, long& textLeft, long itemTop, long& symbolLeft, long textHeight) const
{
    symbolLeft = m_legendRect.left + 5;
    textLeft = m_legendRect.left + static_cast<long>(m_legendWidth / 100.0 * symbolWidth) + 9;
    if (itemTop >= m_legendRect.bottom - textHeight) {
        textLeft = 10000;
        symbolLeft = 10000;
    }
    return 1;
}

BOOL CGraphView::HasActiveSeries() const
{
    if (m_displayMode == 7)
        return m_trendChart != nullptr && m_trendChart->GetSeriesCount() > 0;
    if (m_profileChart == nullptr)
        return FALSE;
    for (long i = 0; i < m_profileChart->GetSeriesCount(); ++i)
        if (m_profileChart->GetSeries(i).GetActive())
            return TRUE;
    return FALSE;
}
