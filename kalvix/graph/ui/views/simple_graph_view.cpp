#include "kalvix/graph/ui/views/simple_graph_view.h"

#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"

#include <QVariant>

CSimpleGraphView::CSimpleGraphView()
    : m_axes(std::make_unique<CGAxes>()), m_legend(std::make_unique<CGLegend>())
{
}

CSimpleGraphView::~CSimpleGraphView()
{
    RemoveTraces();
    if (m_bCreated) {
        DetachPlugin(m_legend.get());
        DetachPlugin(m_axes.get());
    }
}

BOOL CSimpleGraphView::Create(QWidget* parent, UINT id)
{
    if (m_bCreated)
        return FALSE;
    setParent(parent);
    m_nId = id;
    setProperty("controlId", static_cast<int>(id));
    SetPanelMargin(m_margins[0], m_margins[1], m_margins[2], m_margins[3]);
    if (m_bChartStyle) {
        // The chart style of the program's small graphs: a framed white panel.
        SetDrawBorder(TRUE);
        SetPanelColor(RGB(255, 255, 255));
        SetBackWallColor(RGB(255, 255, 255));
    }
    if (!AttachPlugin(m_axes.get()) || !AttachPlugin(m_legend.get()))
        return FALSE;
    m_bCreated = TRUE;
    ApplyTitle();
    SetLegendVisible(m_bLegendVisible);
    show();
    return TRUE;
}

void CSimpleGraphView::SetPanelMargins(long left, long top, long right, long bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    if (m_bCreated)
        SetPanelMargin(left, top, right, bottom);
}

void CSimpleGraphView::SetTitleText(const std::string& text)
{
    m_title = text;
    ApplyTitle();
}

void CSimpleGraphView::SetTitleVisible(BOOL visible)
{
    m_bTitleVisible = visible;
    ApplyTitle();
}

void CSimpleGraphView::ApplyTitle()
{
    CGraph::SetTitleText(0, m_bTitleVisible ? m_title : std::string());
    Repaint();
}

void CSimpleGraphView::SetLegendVisible(BOOL visible)
{
    m_bLegendVisible = visible;
    CGraph::SetLegendVisible(visible);
    if (m_bCreated)
        m_legend->SetLegendVisible(visible);
}

CGProbeResult* CSimpleGraphView::GetTrace(int index) const
{
    return index >= 0 && index < GetTraceCount() ? m_traces[static_cast<size_t>(index)].get() : nullptr;
}

void CSimpleGraphView::RemoveTraces()
{
    for (auto& trace : m_traces)
        DetachPlugin(trace.get());
    m_traces.clear();
}

void CSimpleGraphView::SetVekfile(CVekfile* run, int, int, int, int)
{
    RemoveTraces();
    m_run = run;
    m_axes->SetRun(run);
    if (!run || !m_bCreated) {
        RefreshChart();
        return;
    }
    const int probes = run->GetProbeCount();
    for (int i = 0; i < probes; ++i) {
        auto trace = std::make_unique<CGProbeResult>(run, -1);
        trace->SetProbeIndex(i);
        if (AttachPlugin(trace.get()))
            m_traces.push_back(std::move(trace));
    }
    if (run->HasFullZoom()) {
        const CZoom& zoom = run->GetFullZoom();
        m_axes->SetAxisRange(atBottom, static_cast<double>(zoom.GetStartTime().GetMilliseconds()),
                             static_cast<double>(zoom.GetEndTime().GetMilliseconds()));
        m_axes->SetAxisRange(atLeft, zoom.GetLowValue(), zoom.GetHighValue());
    }
    RefreshChart();
}
