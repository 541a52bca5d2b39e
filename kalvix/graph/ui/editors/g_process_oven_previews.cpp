/*
 * Gives the shared oven preview the margins, picture and arrow of particular process machines.
 * Set-up runs the base first and then picks the top margin by whether there are zone starts. The
 * shared class chooses the arrow: the machine's own while the picture is on, the base one
 * otherwise, and the picture methods draw theirs through that choice. Switching the picture only
 * repaints and leaves the margins alone.
 */
#include "kalvix/graph/ui/editors/g_process_oven_previews.h"

#include "kalvix/graph/ui/editors/oven_chart_drawing.h"

#include <algorithm>

// Left and right come first here, unlike the editors' constructor, which takes left, top, right,
// bottom. The furnace's 12, 12, 2, 6, 22 thus means sides of 12, a top of 2 with zones or 6
// without, and a bottom of 22.
CGProcessOvenPreview::CGProcessOvenPreview(long left, long right, long topWithZones, long topWithout, long bottom,
                                           int conveyor)
    : m_left(left), m_right(right), m_topWithZones(topWithZones), m_topWithout(topWithout), m_bottom(bottom)
{
    m_showConveyor = conveyor;
}

void CGProcessOvenPreview::SetShowOvenPicture(int show)
{
    if (show == m_showOvenPicture)
        return;
    m_showOvenPicture = show;
    Repaint();
}

void CGProcessOvenPreview::SetupChart()
{
    CGOvenPreview::SetupChart();
    SetPanelMargin(m_left, m_zoneStarts.empty() ? m_topWithout : m_topWithZones, m_right, m_bottom);
}

void CGProcessOvenPreview::DrawDirectionArrow()
{
    // A class without its own DrawKindArrow, such as the batch preview, shows no arrow while the
    // picture is on.
    if (m_showOvenPicture)
        DrawKindArrow();
    else
        CGOvenPreview::DrawDirectionArrow();
}

// --- wave solder ------------------------------------------------------------------------

CGWaveSolderOvenPreview::CGWaveSolderOvenPreview() : CGProcessOvenPreview(7, 20, 7, 7, 7, 0) {}

void CGWaveSolderOvenPreview::DrawKindArrow()
{
    const SPixelBox box = Box();
    const CRect c = GetCanvasRect();
    // Half the strip above the plot: 60 pixels give a 30 and a y of c.top + 37.
    const long a = static_cast<long>(0.5 * (box.top - c.top));
    DrawOvenBlockArrow(GetCanvas(), box.left + 1 + a, c.top + a + a / 4, a, box.front);
}

void CGWaveSolderOvenPreview::DrawOvenPicture()
{
    const SPixelBox box = Box();
    if (box.right - box.left < 100)
        return;
    DrawDirectionArrow();
    DrawOvenWaveSolderMachine(GetCanvas(), box, GetCanvasRect(), m_backColour);
}

// --- batch oven ------------------------------------------------------------------------------

CGBatchOvenPreview::CGBatchOvenPreview() : CGProcessOvenPreview(11, 11, 0, 0, 7, 0) {}

// --- paint line ------------------------------------------------------------------------------

CGPaintOvenPreview::CGPaintOvenPreview() : CGProcessOvenPreview(11, 11, 0, 0, 7, 1) {}

void CGPaintOvenPreview::DrawKindArrow()
{
    const SPixelBox box = Box();
    const long left = GetCanvasRect().left + 4;
    const long a = static_cast<long>(0.5 * (box.left - left));
    DrawOvenBlockArrow(GetCanvas(), left + 1 + a, box.bottom - a / 2, a, box.front);
}

void CGPaintOvenPreview::DrawOvenPicture()
{
    const SPixelBox box = Box();
    const long L = box.left, T = box.top, R = box.right, B = box.bottom;
    if (R - L < 100)
        return;
    DrawDirectionArrow();
    const long cr = GetCanvasRect().right - 4;
    // Both rails take their length g from the right margin, which suits the left one because the
    // constructor sets the two margins equal. A plot height of 400 gives e 32 and h 16; 94 pixels
    // of margin give g 85.
    const long e = static_cast<long>(0.081 * (B - T)), g = static_cast<long>(0.95 * (cr - R)), h = e / 2;
    const long r = std::min(g / 8, h - 4 < 0 ? 1L : h - 4);
    CTCanvas canvas = GetCanvas();
    CCanvasStateSaver saver(canvas);
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.GetBrush().SetColor(m_backColour);
    // The rails go first, as their fill would otherwise cover the wheels.
    canvas.Rectangle(R, T + e, R + g, T + 2 * e);
    canvas.Rectangle(L - g, T + e, L + 1, T + 2 * e);
    canvas.GetBrush().SetColor(RGB(255, 255, 255));
    const long y = T + e + h;
    // The wheels mirror each other outwards from the plot: with g 85 they lie 10, 31, 52 and 73
    // pixels from R and from L.
    for (long k = 0; k < 4; ++k)
        for (long x : {R + g / 8 + k * (g / 4), L - g / 8 - k * (g / 4)})
            canvas.Ellipse(x - r, y - r, x + r, y + r);
    canvas.GetBrush().SetColor(m_backColour);
    for (long k = 0; k < 2; ++k)
        for (long x : {R + g / 4 + k * (g / 2), L - g / 4 - k * (g / 2)}) {
            canvas.Line(x, T + 2 * e, x, T + 3 * e);
            DrawOvenArc(canvas, x - h, T + 3 * e, x + h, T + 4 * e, x - h, T + 3 * e + h, x, T + 3 * e);
        }
}

// --- belt furnace ------------------------------------------------------------------------------

CGFurnacePreview::CGFurnacePreview() : CGProcessOvenPreview(12, 12, 2, 6, 22, 1) {}

void CGFurnacePreview::DrawKindArrow()
{
    const SPixelBox box = Box();
    const CRect c = GetCanvasRect();
    const long bottom = c.bottom - 1;
    const long a = static_cast<long>(0.5 * (bottom - box.bottom));
    DrawOvenBlockArrow(GetCanvas(), c.left + 5 + a, box.bottom + (bottom - box.bottom) / 8, a, box.front);
}

void CGFurnacePreview::DrawOvenPicture()
{
    const SPixelBox box = Box();
    if (box.right - box.left < 100)
        return;
    DrawDirectionArrow();
    DrawOvenFurnaceBelt(GetCanvas(), box, GetCanvasRect(), m_backColour, 3, 5);
}

// --- tunnel kiln ------------------------------------------------------------------------------

CGKilnTunnelOvenPreview::CGKilnTunnelOvenPreview() : CGProcessOvenPreview(6, 6, 0, 4, 6, 0) {}

void CGKilnTunnelOvenPreview::DrawKindArrow()
{
    const SPixelBox box = Box();
    const long left = GetCanvasRect().left + 3;
    // The size is measured on the left margin though the arrow stands at the right; the
    // constructor sets both to 6. A left margin of 63 pixels gives a = 0.75 * 60 = 45.
    const long a = static_cast<long>(0.75 * (box.left - left));
    DrawOvenBlockArrow(GetCanvas(), box.right + 2 + a, box.top + (box.bottom - box.top) / 2, a, box.front);
}

void CGKilnTunnelOvenPreview::DrawOvenPicture()
{
    const SPixelBox box = Box();
    if (box.right - box.left < 100)
        return;
    DrawDirectionArrow();
    // The remainder of the division, at most 3 pixels, stays free to the right of the last car.
    const long quarter = (box.right - box.left) / 4;
    for (long n = 0; n < 4; ++n)
        DrawOvenKilnCar(GetCanvas(), box.left + n * quarter, box.top, box.left + (n + 1) * quarter, box.bottom, 0.31);
}
