/*
 * Draws one marker symbol, optionally on a short horizontal line, into a device context.
 * DrawProbeSymbol first settles the centre line, the pen width and the symbol size, either as
 * fixed pixel values or scaled to the box, then draws the line and lays the symbol over it. The
 * drawing goes through short-lived CProbeSymbolTools objects, whose scope decides how long their
 * pen and brush stay selected in the DC.
 */
#include "kalvix/controls/ui/probe_symbol.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

namespace {

// Halves and drops the fraction, so an odd size has a middle pixel: 7 gives 3, which leaves three
// pixels on either side of the centre.
int ProbeSymbolHalf(int value)
{
    return static_cast<int>(value * 0.5);
}

// Selects a pen and a brush (or none) for one shape and puts the previous
// ones back afterwards.
class CProbeSymbolTools
{
public:
    // Without a brush colour the DC keeps the brush it already has, so such tools suit lines only;
    // a closed shape would be filled with whatever brush was selected before.
    CProbeSymbolTools(CDC* dc, COLORREF penColour, int penWidth, const COLORREF* brushColour) : m_dc(dc)
    {
        m_pen.CreatePen(PS_SOLID, penWidth, penColour);
        m_oldPen = dc->SelectObject(&m_pen);
        if (brushColour) {
            m_brush.CreateSolidBrush(*brushColour);
            m_oldBrush = dc->SelectObject(&m_brush);
        }
    }
    // The body runs before the members are destroyed, so the DC has let go of m_pen and m_brush by
    // the time they are deleted.
    ~CProbeSymbolTools()
    {
        m_dc->SelectObject(m_oldPen);
        if (m_oldBrush)
            m_dc->SelectObject(m_oldBrush);
    }
    CProbeSymbolTools(const CProbeSymbolTools&) = delete;
    CProbeSymbolTools& operator=(const CProbeSymbolTools&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CBrush m_brush;
    CPen* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
};

void ProbeSymbolLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

} // namespace

void DrawProbeSymbol(CDC* dc, int symbol, COLORREF colour, int left, int top, int right, int bottom, BOOL filled,
                     BOOL fitToBox, BOOL drawLine)
{
    if (!dc)
        return;
    int y = top;
    int penWidth = 1;
    int size = 0;
    int narrow = 0;
    // A box of 40 by 20 at the origin gives pen width 2, y = 0 + 10 - 1 = 9, a line from x 4 to
    // 36, size 12 and narrow 10.
    if (fitToBox) {
        const int h = bottom - top;
        const int w = right - left;
        penWidth = static_cast<int>(h * 0.1);
        y = top + ProbeSymbolHalf(h) - ProbeSymbolHalf(penWidth);
        left += static_cast<int>(w * 0.1);
        right -= static_cast<int>(w * 0.12);
        size = static_cast<int>(h * 0.6);
        narrow = static_cast<int>(size * 0.85);
    }
    if (drawLine) {
        CProbeSymbolTools tools(dc, colour, penWidth, nullptr);
        ProbeSymbolLine(dc, left, y, right, y);
    }
    // Taken after the insets, so the symbol sits in the middle of the line and not of the box; in
    // the example above, 4 + 16 = 20.
    const int cx = left + ProbeSymbolHalf(right - left);
    const COLORREF black = RGB(0, 0, 0);
    // The fixed sizes are odd so that the symbol is symmetric about cx and y; with d = 7 it
    // reaches from cx - 3 to cx + 3.
    const int d = fitToBox ? size : (symbol == 4 ? 9 : 7);
    const int x0 = cx - ProbeSymbolHalf(d);
    const int y0 = y - ProbeSymbolHalf(d);
    switch (symbol) {
    case 0: {
        const int width = fitToBox ? narrow : 6;
        const int height = fitToBox ? size : 7;
        const int x = cx - ProbeSymbolHalf(width);
        const int top0 = y - ProbeSymbolHalf(height);
        // This is the one symbol that reads filled. The hollow form is traced with lines, because
        // Rectangle would also paint the inside with the DC's current brush and hide the line
        // sample.
        if (filled) {
            CProbeSymbolTools tools(dc, black, 1, &colour);
            dc->Rectangle(x, top0, x + width, top0 + height);
        } else {
            CProbeSymbolTools tools(dc, black, 1, nullptr);
            dc->MoveTo(x, top0);
            dc->LineTo(x + width - 1, top0);
            dc->LineTo(x + width - 1, top0 + height - 1);
            dc->LineTo(x, top0 + height - 1);
            dc->LineTo(x, top0);
        }
        break;
    }
    case 1: {
        CProbeSymbolTools tools(dc, black, 1, &colour);
        dc->Ellipse(x0, y0, x0 + d, y0 + d);
        break;
    }
    case 2: {
        CProbeSymbolTools tools(dc, black, 1, &colour);
        // The - 1 keeps the corners inside the d pixels: with d = 7 the base runs from x0 to x0 +
        // 6 and the tip is at x0 + 3.
        const POINT points[] = {{x0, y0 + d - 1}, {x0 + ProbeSymbolHalf(d), y0}, {x0 + d - 1, y0 + d - 1}};
        dc->Polygon(points, 3);
        break;
    }
    case 3: {
        CProbeSymbolTools tools(dc, black, 1, &colour);
        const POINT points[] = {{x0, y0}, {x0 + d - 1, y0}, {x0 + ProbeSymbolHalf(d), y0 + d - 1}};
        dc->Polygon(points, 3);
        break;
    }
    case 4: {
        CProbeSymbolTools tools(dc, colour, 1, nullptr);
        ProbeSymbolLine(dc, cx, y0, cx, y0 + d);
        ProbeSymbolLine(dc, x0, y, x0 + d, y);
        break;
    }
    // Both symbols share the diagonal cross; 6 adds an upright and a level stroke to make a star.
    case 5:
    case 6: {
        CProbeSymbolTools tools(dc, colour, 1, nullptr);
        ProbeSymbolLine(dc, x0, y0, x0 + d, y0 + d);
        // A GDI line leaves out its end point, so aiming at x0 - 1 makes the last pixel x0, which
        // mirrors the first diagonal.
        ProbeSymbolLine(dc, x0 + d - 1, y0, x0 - 1, y0 + d);
        if (symbol == 6) {
            ProbeSymbolLine(dc, cx, y0, cx, y0 + d);
            ProbeSymbolLine(dc, x0, y, x0 + d, y);
        }
        break;
    }
    case 7: {
        CProbeSymbolTools tools(dc, black, 1, &colour);
        const POINT points[] = {
            {x0, y}, {x0 + ProbeSymbolHalf(d), y0}, {x0 + d - 1, y}, {x0 + ProbeSymbolHalf(d), y0 + d - 1}};
        dc->Polygon(points, 4);
        break;
    }
    // An unknown symbol value draws nothing more, but the line sample above has already been drawn
    // if it was asked for.
    default:
        break;
    }
}
