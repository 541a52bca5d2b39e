#include "kalvix/graph/ui/views/bake_chart_graph.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace bake_chart_graph_local {

constexpr int kBakeChartType = 11;

const CBakeChartAnalysisResults* BakeChartResults(const CVekfile* run)
{
    for (int s = 0; run != nullptr && s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a)
            if (const CAnalysis* analysis = set->GetAnalysis(a); analysis != nullptr && analysis->GetType() == kBakeChartType)
                return dynamic_cast<const CBakeChartAnalysisResults*>(analysis->GetResults());
    }
    return nullptr;
}

} // namespace bake_chart_graph_local

CBakeChartGraph::CBakeChartGraph() = default;

CBakeChartGraph::~CBakeChartGraph()
{
    if (m_pChart == nullptr)
        return;
    m_pChart->SetBlockRepaints(TRUE);
    for (auto& curve : m_curves)
        if (curve->IsAttached())
            m_pChart->DetachPlugin(curve.get());
    m_curves.clear();
    if (m_pAxes && m_pAxes->IsAttached())
        m_pChart->DetachPlugin(m_pAxes.get());
    delete m_pChart;
}

bool CBakeChartGraph::Create(QWidget* parent, const QRect& rect, unsigned id)
{
    if (parent == nullptr || m_pChart != nullptr)
        return false;
    m_pChart = new CGraph(parent);
    m_pChart->setObjectName(QString::number(id));
    m_pChart->setGeometry(rect);
    m_pChart->SetTitleVisible(0, m_bTitleShown);
    m_pChart->SetLegendVisible(m_bLegendShown);
    m_pChart->SetZoomEnabled(m_bZoom);
    m_pChart->SetScrollEnabled(m_bMouseScroll);
    m_pChart->SetLeftMouseScrolling(m_bMouseScroll);
    m_pChart->SetBackWallColor(m_backgroundColour);
    m_pAxes = std::make_unique<CGAxes>();
    m_pAxes->SetName("BakeChartAxes");
    // Bake times read as times of the user's format.
    m_pAxes->SetAxisLabels(atBottom, TRUE, "###0", [this](const SAxisLabelRequest& request) {
        if (m_pFormatter == nullptr || request.text == nullptr)
            return 0;
        *request.text = m_pFormatter->FormatTime(static_cast<std::int64_t>(request.value));
        return 2;
    });
    m_pChart->AttachPlugin(m_pAxes.get());
    m_pChart->SetOnMouseUp([this](const SChartMouseEvent& event) {
        if (event.button == 2 && m_rightClick)
            return m_rightClick(2, QPoint(static_cast<int>(event.x), static_cast<int>(event.y)));
        return 0;
    });
    m_pChart->show();
    return true;
}

void CBakeChartGraph::SetRightClickHandler(std::function<int(int, const QPoint&)> handler)
{
    m_rightClick = std::move(handler);
}

CGSimpleLine* CBakeChartGraph::GetCurve(int index) const
{
    return index >= 0 && index < GetCurveCount() ? m_curves[static_cast<size_t>(index)].get() : nullptr;
}

void CBakeChartGraph::BuildPlugins()
{
    if (m_pChart == nullptr)
        return;
    m_pChart->SetBlockRepaints(TRUE);
    for (auto& curve : m_curves)
        m_pChart->DetachPlugin(curve.get());
    m_curves.clear();
    const CBakeChartAnalysisResults* results = bake_chart_graph_local::BakeChartResults(m_pRun);
    const bool fahrenheit = m_pFormatter != nullptr && m_pFormatter->GetTemperatureUnit() == 1;
    if (m_pFormatter != nullptr && m_pAxes) {
        m_pAxes->SetAxisTitle(atLeft, m_pFormatter->GetTemperatureUnitText());
        m_pAxes->SetAxisTitle(atBottom, m_pFormatter->GetTimeUnitText());
    }
    if (m_pRun != nullptr)
        m_pChart->SetTitleText(0, m_pRun->GetFilename().GetString());
    // The axes span the curves: bake time from 0, the levels' temperatures.
    double longest = 0.0, lowest = 0.0, highest = 0.0;
    bool any = false;
    for (int row = 0; results != nullptr && row < results->GetProbeNumberCount(); ++row) {
        const CBakeChartResult* result = results->GetResult(row, 0);
        if (result == nullptr)
            continue;
        std::vector<double> times, temperatures;
        for (int level = 0; level < results->GetLevelCount() && level < result->GetLevelCount(); ++level) {
            const std::int64_t time = result->GetTime(level).GetMilliseconds();
            if (time <= 0)
                continue;
            const double celsius = results->GetLevelTemperature(level).GetCelsius();
            const double shown = fahrenheit ? CelsiusToFahrenheit(celsius, 1) : celsius;
            times.push_back(static_cast<double>(time));
            temperatures.push_back(shown);
            longest = std::max(longest, static_cast<double>(time));
            lowest = any ? std::min(lowest, shown) : shown;
            highest = any ? std::max(highest, shown) : shown;
            any = true;
        }
        auto curve = std::make_unique<CGSimpleLine>();
        const unsigned number = results->GetProbeNumber(row);
        char name[32];
        std::snprintf(name, sizeof name, "#%u", number);
        curve->SetName(std::string("BakeChartCurve") + name);
        curve->SetTitle(name);
        curve->SetLineMode(1);
        curve->SetMarkersVisible(0);
        if (m_pProbeColours != nullptr)
            curve->SetColour(m_pProbeColours->GetProbeColour(static_cast<int>(number) - 1, -1));
        if (m_pChart->AttachPlugin(curve.get())) {
            curve->SetPoints(static_cast<int>(times.size()), times.data(), temperatures.data());
            m_curves.push_back(std::move(curve));
        }
    }
    if (any && m_pAxes) {
        const double margin = std::max((highest - lowest) * 0.05, 1.0);
        m_pAxes->SetAxisLimits(atBottom, 0.0, longest * 1.03 + 1.0);
        m_pAxes->SetAxisRange(atBottom, 0.0, longest * 1.03 + 1.0);
        m_pAxes->SetAxisLimits(atLeft, lowest - margin, highest + margin);
        m_pAxes->SetAxisRange(atLeft, lowest - margin, highest + margin);
    }
    m_pChart->SetBlockRepaints(FALSE);
}

void CBakeChartGraph::Redraw(bool full)
{
    if (m_pChart == nullptr)
        return;
    if (full)
        m_pChart->RefreshAllPlugins(nullptr, TRUE, TRUE);
    m_pChart->ChartRepaint();
}
