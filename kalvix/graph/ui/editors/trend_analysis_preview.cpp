/*
 * Shows a trend analysis in a small chart that has neither legend nor axes. Create builds the
 * chart and its plug-in and leaves the chart hidden; SetTrendAnalysis then passes on colours and
 * analysis, chooses the item to draw and shows the chart. Destroy takes both down again. The
 * analysis and the colours are kept as plain pointers that the preview does not own.
 */
#include "kalvix/graph/ui/editors/trend_analysis_preview.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_trend.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/chart/graph.h"

namespace {

// The analysis kind whose trend shows its first item only.
constexpr short kSingleItemTrendType = 16;

} // namespace

CTrendAnalysisPreview::CTrendAnalysisPreview(QWidget* parent) : QWidget(parent) {}

CTrendAnalysisPreview::~CTrendAnalysisPreview()
{
    // Members are destroyed in reverse order of declaration, which would delete the plug-in while
    // the chart still had it attached; Destroy detaches it first.
    Destroy();
}

BOOL CTrendAnalysisPreview::Create(QWidget* parent, const CRect& rect)
{
    if (parent)
        setParent(parent);
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    show();
    m_graph = std::make_unique<CGraph>(this);
    m_graph->setObjectName("TChartTrendGraphPreview");
    m_graph->setGeometry(0, 0, rect.Width(), rect.Height());
    m_graph->SetTitleText(1, std::string());
    m_graph->SetScrollEnabled(TRUE);
    m_graph->SetDisableRightMouseScroll(FALSE);
    m_graph->SetLeftMouseScrolling(TRUE);
    m_graph->hide();
    m_graph->SetLegendVisible(FALSE);
    m_graph->SetZoomEnabled(TRUE);
    if (IAppServices* services = GetAppServices())
        if (const CUnitsFormatter* units = services->GetUnitsFormatter())
            m_graph->SetDecimalSeparator(units->GetDecimalSeparator());
    m_graph->GetAxis(atLeft).SetVisible(FALSE);
    m_graph->GetAxis(atBottom).SetVisible(FALSE);
    long left, top, right, bottom;
    m_graph->GetPanelMargin(left, top, right, bottom);
    // For a rectangle of 0, 0, 400, 300 this gives 6 at the sides and 12 at top and bottom.
    left = right = static_cast<long>(0.015 * rect.right);
    top = bottom = static_cast<long>(0.04 * rect.bottom);
    m_graph->SetPanelMargin(left, top, right, bottom);
    m_plugin = std::make_unique<CGZentrioTrend>();
    // A preview draws every item with a thin solid line.
    m_plugin->m_thinLines = TRUE;
    m_plugin->SetName("TrendPluginPreview");
    m_graph->AttachPlugin(m_plugin.get());
    return TRUE;
}

void CTrendAnalysisPreview::SetTrendAnalysis(CTrendAnalysis* analysis)
{
    m_analysis = analysis;
    // Returning before show() keeps a new preview hidden when it is given no analysis.
    if (!analysis || !m_plugin || !m_graph)
        return;
    m_graph->SetChartAutoRepaint(FALSE);
    m_graph->SetBlockRepaints(TRUE);
    m_graph->SetBackWallColor(m_wallsColour);
    // Colours set later take effect at the next call; without them the plug-in keeps its own.
    if (m_colours)
        m_plugin->m_colours = m_colours;
    m_plugin->SetTrendAnalysis(analysis);
    m_plugin->SetSeriesKind(2);
    const int p = analysis->GetSelectedParameters();
    m_plugin->SetParameterIndex(p);
    // Without a selected set there are no parameters to look up, so -1 skips the type test and
    // reaches the branch that draws all items. With set 1 selected and a type other than 16, item
    // 1 is drawn; with type 16 it is item 0.
    const CTrendAnalysisParameters* parameters = p >= 0 ? analysis->GetParameters(p) : nullptr;
    if (parameters && parameters->GetAnalysis() && parameters->GetAnalysis()->GetType() == kSingleItemTrendType) {
        m_plugin->SetAllItems(FALSE);
        m_plugin->SetItemIndex(0);
    } else if (p == -1) {
        m_plugin->SetAllItems(TRUE);
    } else {
        m_plugin->SetAllItems(FALSE);
        m_plugin->SetItemIndex(p);
    }
    m_graph->GetAxis(atBottom).SetAutomatic(TRUE);
    m_graph->SetChartAutoRepaint(TRUE);
    m_graph->ChartRepaint();
    m_graph->show();
}

void CTrendAnalysisPreview::Destroy()
{
    if (m_graph) {
        // Counts down so that removing a plug-in does not shift the ones still to be visited.
        for (long i = m_graph->GetNumberOfPlugins() - 1; i >= 0; --i)
            m_graph->DetachPlugin(m_graph->GetPlugin(i));
        m_plugin.reset();
        m_graph.reset();
    }
}
