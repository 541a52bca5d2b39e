#include "kalvix/graph/ui/editors/g_process_oven_editors.h"

#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "platform/afx/geometry.h"
#include "platform/chart/graph.h"

#include <algorithm>

void DrawOvenEditorArrow(CTCanvas canvas, long xt, long yc, long a, long z)
{
    const CPoint points[] = {CPoint(xt, yc),
                             CPoint(xt - a / 2, yc + a / 2),
                             CPoint(xt - a / 2, yc + a / 4),
                             CPoint(xt - a, yc + a / 4),
                             CPoint(xt - a, yc - a / 4),
                             CPoint(xt - a / 2, yc - a / 4),
                             CPoint(xt - a / 2, yc - a / 2)};
    canvas.MoveTo3D(points[0].x, points[0].y, z);
    for (size_t i = 1; i < std::size(points); ++i)
        canvas.LineTo3D(points[i].x, points[i].y, z);
    canvas.LineTo3D(points[0].x, points[0].y, z);
}

// --- shared ------------------------------------------------------------------------------

CGProcessOvenEditor::CGProcessOvenEditor(long marginLeft, long marginTop, long marginRight, long marginBottom,
                                         long topWithZones, long topWithout, long bottom)
    : m_marginLeft(marginLeft), m_marginTop(marginTop), m_marginRight(marginRight), m_marginBottom(marginBottom),
      m_topWithZones(topWithZones), m_topWithout(topWithout), m_bottom(bottom)
{
}

void CGProcessOvenEditor::SetupProcessChart()
{
    CGOvenEditor::SetupChart();
    if (CGraph* graph = GetAttachedGraph())
        graph->SetPanelMargin(m_marginLeft, m_marginTop, m_marginRight, m_marginBottom);
    AdjustMargins();
}

void CGProcessOvenEditor::AdjustMargins()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    long left, top, right, bottom;
    graph->GetPanelMargin(left, top, right, bottom);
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
    const long m = box.top - c.top;
    const long a = static_cast<long>(m * 0.5);
    DrawOvenEditorArrow(graph->GetCanvas(), box.left + 1 + a, c.top + static_cast<long>(m * 0.5) + a / 4, a, box.front);
}

void CGWaveSolderOvenEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    const long T = box.top, R = box.right, B = box.bottom, z = box.back;
    if (R - box.left < 100)
        return;
    CRect P;
    ReadCanvasRect(P);
    P.DeflateRect(10, 10);
    DrawDirectionArrow();
    CTCanvas canvas = graph->GetCanvas();
    CCanvasStateSaver saver(canvas);
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    canvas.GetPen().SetWidth(2);
    canvas.GetBrush().SetColor(m_backColour);
    canvas.GetBrush().SetStyle(bsSolid);
    const long H = B - T;
    const long h = static_cast<long>(H * 0.14 + 0.5);
    const long xEnd = static_cast<long>((P.right - P.left) * 0.99);
    const long w = static_cast<long>((xEnd - R) * 0.65 + 0.5);
    const long x0 = R + static_cast<long>((xEnd - R) * 0.1 + 0.5);
    const long g = static_cast<long>(H * 0.48 + 0.5);
    const long r = w / 3, t = r / 2, xc = x0 + w / 2;
    long lw = static_cast<long>((P.bottom - P.top) / 30.0 + 0.5);
    if (lw <= 0)
        lw = 1;
    if (lw >= 5)
        lw = 4;
    canvas.GetPen().SetWidth(1);
    canvas.Rectangle(R, T, xEnd, B + 1);
    canvas.GetPen().SetWidth(2);
    canvas.LineWithZ(R, B, xEnd, B, z);
    canvas.GetPen().SetColor(RGB(192, 192, 192));
    canvas.GetPen().SetWidth(lw);
    canvas.LineWithZ(R, T + 1, R, B - 2, z);
    canvas.GetPen().SetColor(RGB(210, 210, 210));
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetColor(RGB(210, 210, 210));
    canvas.Rectangle(x0, B - g + 1, x0 + w + 1, B - 1);
    canvas.Ellipse(xc - t, B - t - g, xc + t, B + t - g);
    canvas.GetPen().SetColor(RGB(192, 192, 192));
    canvas.GetPen().SetWidth(lw);
    const double s = xc != P.left ? static_cast<double>(r / 4 + h - t - g) / static_cast<double>(xc - P.left) : 0.0;
    canvas.LineWithZ(P.left, B - h, P.right, static_cast<long>(P.right * s + B - h), z);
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
    DrawOvenEditorArrow(graph->GetCanvas(), c.left + 5 + a, box.bottom - a / 2, a, box.front);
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
    const long f = static_cast<long>((B - T) * 0.081), half = f / 2, yRail = T + f + half;
    const long l = static_cast<long>((c.right - 4 - R) * 0.95), q = l / 4;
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
        for (long x : {xs + q, xs + q + l / 2}) {
            canvas.Line(x, T + 2 * f, x, T + 3 * f);
            canvas.GetBrush().SetStyle(bsClear);
            canvas.Ellipse(x - half, T + 3 * f, x + half, T + 4 * f);
            canvas.GetBrush().SetStyle(bsSolid);
        }
    };
    rail(R, R + l);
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
    const long m = c.bottom - box.bottom - 1;
    const long a = static_cast<long>(m * 0.5);
    DrawOvenEditorArrow(graph->GetCanvas(), c.left + 6 + a, box.bottom + m / 8, a, box.front);
}

void CGFurnaceEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    const long B = box.bottom, z = box.back;
    if (box.right - box.left < 100)
        return;
    CRect C;
    ReadCanvasRect(C);
    const long c = (C.bottom - B - 1) / 2 + B, d = (C.bottom - c - 2) / 2, r = d - 4;
    const long xl = C.left + d + 4, xr = C.right - d - 6, yTop = c - 2, yBot = 2 * d + c - 6;
    DrawDirectionArrow();
    CTCanvas canvas = graph->GetCanvas();
    CCanvasStateSaver saver(canvas);
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetColor(m_backColour);
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.LineWithZ(xl, yTop, xr, yTop, z);
    canvas.LineWithZ(xl, yBot, xr, yBot, z);
    canvas.Ellipse(xl - r, c, xl + r, yBot - 2);
    canvas.Ellipse(xr - r, c, C.right - 10, yBot - 2);
    canvas.SetPixel(xl, yTop + (2 * d - 4) / 2, RGB(0, 0, 0));
    canvas.SetPixel(xr, yTop + (2 * d - 4) / 2, RGB(0, 0, 0));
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
    const long a = static_cast<long>((c.right - box.right - 4) * 0.75);
    DrawOvenEditorArrow(graph->GetCanvas(), c.right - 6, box.top + (box.bottom - box.top) / 2, a, box.front);
}

void CGKilnTunnelOvenEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    if (box.right - box.left < 100)
        return;
    DrawDirectionArrow();
    const long quarter = (box.right - box.left) / 4;
    for (long n = 0; n < 4; ++n)
        DrawKilnCar(box.left + n * quarter, box.top, box.left + (n + 1) * quarter, box.bottom);
}

void CGKilnTunnelOvenEditor::DrawKilnCar(long l, long t, long r, long b)
{
    CTCanvas canvas = GetAttachedGraph()->GetCanvas();
    CCanvasStateSaver saver(canvas);
    canvas.GetPen().SetColor(RGB(128, 128, 128));
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetStyle(bsClear);
    const long f = (r - l) / 16, D = b - t, gl = l + 4 * f, gr = r - 4 * f;
    const long y1 = t + static_cast<long>(D * 0.23), y2 = y1 + static_cast<long>(D * 0.38);
    const long y3 = y2 + static_cast<long>(D * 0.1) - 1, o = static_cast<long>(D * 0.12);
    canvas.Rectangle(gl, y1, gr, y2);
    canvas.Rectangle(l + f, y2 - 1, r - f, y3);
    canvas.Ellipse(gl - o / 2, y3, gl + o - o / 2, y3 + o);
    canvas.Ellipse(gr - o / 2, y3, gr + o - o / 2, y3 + o);
}

// --- mimic -------------------------------------------------------------------------------------

CGMimicOvenEditor::CGMimicOvenEditor() : CGProcessOvenEditor(8, 13, 8, 9, 0, 13, 9) {}

void CGMimicOvenEditor::SetupChart()
{
    const int unit = m_formatter ? m_formatter->GetLengthUnit() : 0;
    m_xLabels.smallestStep = m_formatter && unit >= 2 && unit <= 4 ? 0.01 : 1.0;
    SetupProcessChart();
}

void CGMimicOvenEditor::SetSideLabels(const std::string& top, const std::string& middle, const std::string& bottom)
{
    m_topLabel = top;
    m_middleLabel = middle;
    m_bottomLabel = bottom;
}

void CGMimicOvenEditor::DrawDirectionArrow()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    CRect c;
    ReadCanvasRect(c);
    const long a = static_cast<long>((c.right - box.right - 4) * 0.75);
    DrawOvenEditorArrow(graph->GetCanvas(), c.right - 6, box.top + (box.bottom - box.top) / 2, a, box.front);
}

void CGMimicOvenEditor::DrawOvenPicture()
{
    CGraph* graph = GetAttachedGraph();
    const SPixelBox box = GetPixelChartBox(graph);
    CRect c;
    ReadCanvasRect(c);
    if (box.right - box.left <= 0 || box.bottom - box.top <= 0 || c.Width() <= 0 || c.Height() <= 0)
        return;
    DrawDirectionArrow();
    CTCanvas canvas = graph->GetCanvas();
    CCanvasStateSaver saver(canvas);
    canvas.GetBrush().SetStyle(bsClear);
    canvas.GetFont().SetHeight(10);
    canvas.GetFont().GetState()->charSet = GetUICharSet();
    const long wMax = std::max({canvas.TextWidth(m_topLabel), canvas.TextWidth(m_middleLabel), canvas.TextWidth(m_bottomLabel)});
    const long x = std::max<long>(box.left - wMax - 2, c.left + 5);
    const long hh = canvas.TextHeight(m_topLabel) / 2;
    canvas.TextOut3D(x, box.top - hh, box.back, m_topLabel);
    canvas.TextOut3D(x, box.top + (box.bottom - box.top) / 2 - hh, box.back, m_middleLabel);
    canvas.TextOut3D(x, box.bottom - hh, box.back, m_bottomLabel);
}
