/*
 * Fills a temperature band across the visible time range, behind the axes and series. ComputeBand
 * derives the two edges from the QI parameters of the run's recipe and passes them through the
 * value converter; DoOnBeforeDrawAxes paints the result. The edges are stored already converted,
 * so after a change of converter or recipe ComputeBand has to run again, as it does on a refresh.
 */
#include "kalvix/graph/ui/plugins/g_qi_band.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"

#include <algorithm>

CGQIBand::CGQIBand() : CGraphPlugin("CGQIBand") {}

CGQIBand::CGQIBand(CVekfile* run) : CGraphPlugin("CGQIBand"), m_run(run), m_process(run ? run->GetProcessFile() : nullptr)
{
    ComputeBand();
}

// A process alone gives no band: IsReady asks for a run, and the parameters are read from the
// run's recipe.
CGQIBand::CGQIBand(CProcessFile* process) : CGraphPlugin("CGQIBand"), m_process(process) {}

CGQIBand::~CGQIBand()
{
}

void CGQIBand::SetRunFile(CVekfile* run)
{
    m_top = m_bottom = 0;
    m_colour = RGB(255, 255, 255);
    m_run = run;
    m_process = run ? run->GetProcessFile() : nullptr;
    if (m_process)
        ComputeBand();
}

int CGQIBand::SetProcessFile(CProcessFile* process)
{
    m_process = process;
    return ComputeBand();
}

// Returns 1 when a band was found. Otherwise both edges are left at 0, which the drawing code
// treats as no band.
int CGQIBand::ComputeBand()
{
    m_top = m_bottom = 0;
    if (!IsReady())
        return 0;
    const CRecipe* recipe = m_run->GetRecipe();
    const auto* parameters = recipe ? dynamic_cast<const CQIAnalysisParameters*>(
                                          recipe->FindAnalysisParameters(CQIAnalysisParameters::kTypeCode, 0))
                                    : nullptr;
    if (!parameters)
        return 0;
    // A high temperature of 10 and a low one of 5 give a band from 568 to 583. The low value is a
    // distance below 573, not a temperature.
    double top = 573 + parameters->GetHighTemperature().GetValue(kUnitCelsius);
    double bottom = 573 - parameters->GetLowTemperature().GetValue(kUnitCelsius);
    // The converter writes through the pointer, so each edge is replaced by its value in the
    // displayed unit.
    if (m_valueCallback) {
        m_valueCallback(SValueConversion{0, &top});
        m_valueCallback(SValueConversion{0, &bottom});
    }
    m_top = top;
    m_bottom = bottom;
    return 1;
}

void CGQIBand::SetColour(COLORREF colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

BOOL CGQIBand::OnAttach(CGraph*)
{
    ComputeBand();
    return TRUE;
}

void CGQIBand::OnEnableChanged()
{
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

void CGQIBand::OnVisibleChanged()
{
    OnEnableChanged();
}

void CGQIBand::OnRefresh(BOOL, BOOL)
{
    ComputeBand();
}

int CGQIBand::DoOnBeforeDrawAxes(CGraph* chart)
{
    if (!IsReady() || !IsEnabled() || !IsVisible())
        return 0;
    // Tested before ClipRectangle, so this exit leaves no clipping behind.
    if (IsEqualDouble(m_top, m_bottom))
        return 1;
    CTCanvas canvas = chart->GetCanvas();
    const CRect plot = chart->GetPlotRect();
    canvas.ClipRectangle(plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1);
    if (!GetVisibleRect(this, m_visible))
        m_visible.Set(0, 0, 0, 0);
    // Sorting both pairs keeps the overlap test right on an inverted axis or when the edges are in
    // reverse order.
    const double low = std::min(m_top, m_bottom), high = std::max(m_top, m_bottom);
    const double visibleLow = std::min(m_visible.GetTop(), m_visible.GetBottom());
    const double visibleHigh = std::max(m_visible.GetTop(), m_visible.GetBottom());
    if (high >= visibleLow && low <= visibleHigh) {
        const long x1 = chart->GetAxis(atBottom).CalcXPosValue(m_visible.GetLeft());
        const long x2 = chart->GetAxis(atBottom).CalcXPosValue(m_visible.GetRight());
        const long y1 = chart->GetAxis(atLeft).CalcYPosValue(m_bottom);
        const long y2 = chart->GetAxis(atLeft).CalcYPosValue(m_top);
        CTRect box;
        long front = 0, back = 0;
        chart->GetChartBox(box, front, back);
        // These are copies, written back after drawing so that the band's colour does not leak
        // into what the chart draws next.
        const ChartPenState pen = *canvas.GetPen().GetState();
        const ChartBrushState brush = *canvas.GetBrush().GetState();
        canvas.GetPen().SetColor(m_colour);
        canvas.GetBrush().SetColor(m_colour);
        canvas.GetBrush().SetStyle(bsSolid);
        canvas.RectangleWithZ(CTRect(x1 + 1, y2, x2 - 1, y1), back);
        *canvas.GetPen().GetState() = pen;
        *canvas.GetBrush().GetState() = brush;
    }
    canvas.UnClipRectangle();
    return 1;
}
