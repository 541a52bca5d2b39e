/*
 * Fits the inherited oven chart to particular process machines through margins, a picture and an
 * arrow. Set-up runs the base chart set-up, writes the constructor's margins to the attached
 * graph, then picks the top margin by whether the oven has zones. The pictures use the space these
 * margins leave round the plot: a picture method takes the plot's pixel box, gives up when it is
 * too small, draws the arrow and then the rest. The drawing methods need an attached graph.
 */
#include "kalvix/graph/ui/editors/g_process_oven_editors.h"

#include "kalvix/graph/ui/editors/oven_chart_drawing.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "platform/afx/geometry.h"
#include "platform/chart/graph.h"

#include <algorithm>

// --- shared ------------------------------------------------------------------------------

CGProcessOvenEditor::CGProcessOvenEditor(long marginLeft, long marginTop, long marginRight, long marginBottom,
                                         long topWithZones, long topWithout, long bottom)
    : m_marginLeft(marginLeft), m_marginTop(marginTop), m_marginRight(marginRight), m_marginBottom(marginBottom),
      m_topWithZones(topWithZones), m_topWithout(topWithout), m_bottom(bottom)
{
}

// The base set-up comes first so that the margins written here are the ones that stand.
// AdjustMargins comes last because it replaces the top and bottom just set.
void CGProcessOvenEditor::SetupProcessChart()
{
    CGOvenEditor::SetupChart();
    if (CGraph* graph = GetAttachedGraph())
        graph->SetPanelMargin(m_marginLeft, m_marginTop, m_marginRight, m_marginBottom);
    AdjustMargins();
}

// Left and right are read back from the graph and written unchanged, so a repeat call after zones
// come or go alters only top and bottom.
void CGProcessOvenEditor::AdjustMargins()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    long left, top, right, bottom;
    graph->GetPanelMargin(left, top, right, bottom);
    // Without a process or an oven the top stays as the graph has it. With one, the wave-solder
    // table gives 7 with zones and 20 without; the paint table gives 0 and 13.
    if (m_process && m_process->GetOven())
        top = CountZonesOfOven() != 0 ? m_topWithZones : m_topWithout;
    bottom = m_bottom;
    graph->SetPanelMargin(left, top, right, bottom);
}

bool CGProcessOvenEditor::ReadCanvasRect(CRect& rect) const
{
    return GetCanvasRect(rect);
}

// --- wave solder ------------------------------------------------------------------------------

CGWaveSolderOvenEditor::CGWaveSolderOvenEditor() : CGProcessOvenEditor(7, 7, 20, 10, 7, 20, 10)
{
    m_showConveyor = 0;
}

void CGWaveSolderOvenEditor::DrawDirectionArrow()
{
    if (!m_showOvenPicture) {
        CGOvenEditor::DrawDirectionArrow();
        return;
    }
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    CRect c;
    ReadCanvasRect(c);
    // The arrow is scaled to the strip above the plot. With 60 pixels there, a is 30, so x is
    // box.left + 31 and y is c.top + 30 + 7.
    const long m = box.top - c.top;
    const long a = static_cast<long>(m * 0.5);
    DrawOvenBlockArrow(graph->GetCanvas(), box.left + 1 + a, c.top + static_cast<long>(m * 0.5) + a / 4, a, box.front);
}

void CGWaveSolderOvenEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    // Below 100 pixels of plot width the arrow is left out too, since it is drawn after this test.
    if (box.right - box.left < 100)
        return;
    CRect canvasRect;
    ReadCanvasRect(canvasRect);
    DrawDirectionArrow();
    DrawOvenWaveSolderMachine(graph->GetCanvas(), box, canvasRect, m_backColour, true);
}

// --- paint line -------------------------------------------------------------------------------

CGPaintOvenEditor::CGPaintOvenEditor() : CGProcessOvenEditor(8, 13, 8, 9, 0, 13, 9) {}

void CGPaintOvenEditor::DrawDirectionArrow()
{
    if (!m_showOvenPicture) {
        CGOvenEditor::DrawDirectionArrow();
        return;
    }
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    CRect c;
    ReadCanvasRect(c);
    const long a = static_cast<long>((box.left - c.left - 4) * 0.5);
    DrawOvenBlockArrow(graph->GetCanvas(), c.left + 5 + a, box.bottom - a / 2, a, box.front);
}

void CGPaintOvenEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    const long L = box.left, T = box.top, R = box.right, B = box.bottom;
    if (R - L < 100)
        return;
    CRect c;
    ReadCanvasRect(c);
    DrawDirectionArrow();
    CTCanvas canvas = graph->GetCanvas();
    CCanvasStateSaver saver(canvas);
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetStyle(bsSolid);
    // The rail is 8.1 per cent of the plot height thick and yRail is its centre line: a height of
    // 400 gives f 32, half 16 and yRail T + 48.
    const long f = static_cast<long>((B - T) * 0.081), half = f / 2, yRail = T + f + half;
    const long l = static_cast<long>((c.right - 4 - R) * 0.95), q = l / 4;
    // A wheel must fit an eighth of the length and the rail's half thickness less 4, which would
    // turn negative below 4, so 1 is used there. A right margin of 94 pixels gives l 85, and with
    // half 16 the radius is min(10, 12) = 10.
    const long k = std::min(l / 8, half < 4 ? 1L : half - 4);
    auto rail = [&](long xs, long xe) {
        canvas.GetBrush().SetColor(m_backColour);
        canvas.Rectangle(xs, T + f, xe, T + 2 * f);
        canvas.GetBrush().SetColor(RGB(255, 255, 255));
        for (long n = 0; n < 4; ++n) {
            const long cx = xs + l / 8 + n * q;
            canvas.Ellipse(cx - k, yRail - k, cx + k, yRail + k);
        }
        canvas.GetBrush().SetColor(m_backColour);
        // For l 85 the hangers stand 21 and 63 pixels from xs, each between two wheels. The line
        // ends at T + 3 * f, on the arc's end point, so the two join.
        for (long x : {xs + q, xs + q + l / 2}) {
            canvas.Line(x, T + 2 * f, x, T + 3 * f);
            DrawOvenArc(canvas, x - half, T + 3 * f, x + half, T + 4 * f, x - half, T + 3 * f + half, x, T + 3 * f);
        }
    };
    rail(R, R + l);
    // With the left axis shown this rail starts near the canvas edge instead of being l long; its
    // wheels and hangers still take their spacing from l.
    const long xs = m_showLeftAxis ? c.left + 5 : L - l + 1;
    rail(xs, L + 1);
}

// --- batch oven --------------------------------------------------------------------------------

CGBatchOvenEditor::CGBatchOvenEditor() : CGProcessOvenEditor(8, 13, 8, 9, 0, 13, 9)
{
    m_showConveyor = 0;
    m_showTimeInZone = 0;
}

// --- belt furnace ------------------------------------------------------------------------------

CGFurnaceEditor::CGFurnaceEditor() : CGProcessOvenEditor(10, 21, 9, 22, 8, 21, 22) {}

void CGFurnaceEditor::DrawDirectionArrow()
{
    if (!m_showOvenPicture) {
        CGOvenEditor::DrawDirectionArrow();
        return;
    }
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    CRect c;
    ReadCanvasRect(c);
    // The strip below the plot sets the size: a gap of 81 pixels gives m 80, a 40 and a y 10
    // pixels under the plot.
    const long m = c.bottom - box.bottom - 1;
    const long a = static_cast<long>(m * 0.5);
    DrawOvenBlockArrow(graph->GetCanvas(), c.left + 6 + a, box.bottom + m / 8, a, box.front);
}

void CGFurnaceEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    if (box.right - box.left < 100)
        return;
    CRect canvasRect;
    ReadCanvasRect(canvasRect);
    DrawDirectionArrow();
    DrawOvenFurnaceBelt(graph->GetCanvas(), box, canvasRect, m_backColour, 4, 6);
}

// --- tunnel kiln ---------------------------------------------------------------------------------

CGKilnTunnelOvenEditor::CGKilnTunnelOvenEditor() : CGProcessOvenEditor(8, 13, 8, 9, 0, 13, 9) {}

void CGKilnTunnelOvenEditor::DrawDirectionArrow()
{
    if (!m_showOvenPicture) {
        CGOvenEditor::DrawDirectionArrow();
        return;
    }
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    CRect c;
    ReadCanvasRect(c);
    // The right margin sets the size: 84 pixels there give a = 80 * 0.75 = 60.
    const long a = static_cast<long>((c.right - box.right - 4) * 0.75);
    DrawOvenBlockArrow(graph->GetCanvas(), c.right - 6, box.top + (box.bottom - box.top) / 2, a, box.front);
}

void CGKilnTunnelOvenEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    if (box.right - box.left < 100)
        return;
    DrawDirectionArrow();
    // Whole-number division can leave up to 3 pixels free at the right: a width of 403 gives four
    // cars of 100, ending at 400.
    const long quarter = (box.right - box.left) / 4;
    for (long n = 0; n < 4; ++n)
        DrawKilnCar(box.left + n * quarter, box.top, box.left + (n + 1) * quarter, box.bottom);
}

void CGKilnTunnelOvenEditor::DrawKilnCar(long l, long t, long r, long b)
{
    DrawOvenKilnCar(GetAttachedGraph()->GetCanvas(), l, t, r, b, 0.23);
}

// --- mimic -------------------------------------------------------------------------------------

CGMimicOvenEditor::CGMimicOvenEditor() : CGProcessOvenEditor(8, 13, 8, 9, 0, 13, 9) {}

void CGMimicOvenEditor::SetupChart()
{
    const int unit = m_formatter ? m_formatter->GetLengthUnit() : 0;
    // Length units 2 to 4 get a smallest step of 0.01, other units and a missing formatter 1.0. It
    // is set first so that it stands when the base set-up runs.
    m_xLabels.smallestStep = m_formatter && unit >= 2 && unit <= 4 ? 0.01 : 1.0;
    SetupProcessChart();
}

void CGMimicOvenEditor::SetSideLabels(const std::string& top, const std::string& middle, const std::string& bottom)
{
    m_topLabel = top;
    m_middleLabel = middle;
    m_bottomLabel = bottom;
}

// Has the geometry of the kiln's arrow but does not ask m_showOvenPicture.
void CGMimicOvenEditor::DrawDirectionArrow()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    CRect c;
    ReadCanvasRect(c);
    const long a = static_cast<long>((c.right - box.right - 4) * 0.75);
    DrawOvenBlockArrow(graph->GetCanvas(), c.right - 6, box.top + (box.bottom - box.top) / 2, a, box.front);
}

void CGMimicOvenEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    CRect c;
    ReadCanvasRect(c);
    // There is no 100 pixel minimum here: labels and arrow are drawn at any size that is not
    // empty.
    if (box.right - box.left <= 0 || box.bottom - box.top <= 0 || c.Width() <= 0 || c.Height() <= 0)
        return;
    DrawDirectionArrow();
    CTCanvas canvas = graph->GetCanvas();
    CCanvasStateSaver saver(canvas);
    canvas.GetBrush().SetStyle(bsClear);
    // The font is set before the texts are measured, as their size depends on it.
    canvas.GetFont().SetHeight(10);
    canvas.GetFont().GetState()->charSet = GetUICharSet();
    const long wMax = std::max({canvas.TextWidth(m_topLabel), canvas.TextWidth(m_middleLabel), canvas.TextWidth(m_bottomLabel)});
    // The widest label sets the common left edge, which stays at least 5 pixels inside the canvas.
    // With box.left 30, wMax 40 and c.left 0 the first value is -12, so x is 5 and that label runs
    // into the plot.
    const long x = std::max<long>(box.left - wMax - 2, c.left + 5);
    const long hh = canvas.TextHeight(m_topLabel) / 2;
    canvas.TextOut3D(x, box.top - hh, box.back, m_topLabel);
    canvas.TextOut3D(x, box.top + (box.bottom - box.top) / 2 - hh, box.back, m_middleLabel);
    canvas.TextOut3D(x, box.bottom - hh, box.back, m_bottomLabel);
}
