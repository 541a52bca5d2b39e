/*
 * Turns a value range and the height of a legend column into a stack of coloured rows with values.
 * Drawing measures the font and passes the number of rows that fit to the layout, which chooses a
 * step and derives the top value from it. The drawing loop then walks down from that value, asking
 * the palette for a colour at each row. No state is kept between calls.
 */
#include "kalvix/graph/ui/tools/palette_scale.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/calculated_palette.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cmath>

// With low 20 and 10 rows, a high of 220 gives 20, because 20 + 10 * 20 meets it exactly. A high
// of 230 gives 50: step 20 reaches only 220, so the step tried before it is taken. The 5000 is
// returned when even 2000 falls short.
double ChooseScaleStep(double low, double high, int rowsThatFit)
{
    static const double steps[] = {2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1};
    double previous = 5000;
    for (double step : steps) {
        const double reach = low + rowsThatFit * step;
        if (IsEqualDouble(reach, high))
            return step;
        if (reach < high)
            return previous;
        previous = step;
    }
    return 0.1;
}

SPaletteScale LayOutPaletteScale(double low, double high, int rowsThatFit)
{
    SPaletteScale scale;
    scale.step = ChooseScaleStep(low, high, rowsThatFit);
    // The cast rounds down, so a remainder needs one more step. For 20 to 230 with step 50, n goes
    // from 4 to 5, giving 6 rows from (0 + 5) * 50 = 250 down to 0.
    int n = static_cast<int>((high - low) / scale.step);
    if (low + n * scale.step < high)
        ++n;
    scale.rows = n + 1;
    scale.first = (std::floor(low / scale.step) + n) * scale.step;
    // With two rows the rounded values are dropped and the rows show high and low themselves.
    if (scale.rows <= 2) {
        scale.first = high;
        scale.step = high - low;
    }
    return scale;
}

void DrawPaletteScale(CGraph* chart, const CRect& legend, const CCalculatedPalette& palette,
                      const CUnitsFormatter& formatter, double low, double high)
{
    CTCanvas canvas = chart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    if (!dc || legend.IsRectEmpty())
        return;
    const CCanvasStateSaver saver(canvas);
    CRect panel(legend.left, legend.top, legend.right, chart->GetChartRect().bottom);
    {
        CRect fill = panel;
        fill.right += 4;
        dc->FillSolidRect(&fill, RGB(255, 255, 255));
    }
    // Leaves 20 pixels free at the bottom, but keeps the panel at least one pixel high in a very
    // low chart.
    panel.bottom = std::max(panel.top + 1, panel.bottom - 20);
    int frameBottom = legend.bottom;
    if (high >= low + 0.1) {
        canvas.SetBackMode(TRANSPARENT);
        *canvas.GetFont().GetState() = *chart->GetLegendFont().GetState();
        canvas.GetFont().SetColor(RGB(0, 0, 0));
        const long h = std::max(1L, canvas.TextHeight(" 2000.0"));
        const long w = canvas.TextWidth(" 2000.0");
        // The layout counts both ends of the range and so yields one row more than its steps,
        // hence the 1 taken off.
        const SPaletteScale scale = LayOutPaletteScale(low, high, static_cast<int>((panel.bottom - panel.top - 4) / h) - 1);
        const int y0 = panel.top + 3;
        frameBottom = std::min(panel.bottom, static_cast<int>(y0 + scale.rows * h)) + 4;
        CPen framePen(PS_SOLID, 1, RGB(0xC3, 0xC3, 0xC3));
        CBrush white(RGB(255, 255, 255));
        CPen* oldPen = dc->SelectObject(&framePen);
        CBrush* oldBrush = dc->SelectObject(&white);
        dc->RoundRect(panel.left - 1, panel.top - 1, panel.right + 1, frameBottom + 1, 10, 10);
        // The old pen and brush go back before the local ones are destroyed, as GDI requires.
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        for (int r = 0; r < scale.rows; ++r) {
            const long top = y0 + r * h;
            if (top + h >= panel.bottom)
                break;
            const double value = scale.first - r * scale.step;
            CRect box(panel.left + 6, static_cast<int>(top), static_cast<int>(panel.right - w - 12), static_cast<int>(top + h));
            dc->FillSolidRect(&box, palette.GetColour(value));
            canvas.SetTextAlign(TA_RIGHT);
            canvas.TextOut(panel.right - 6, top, formatter.FormatDouble(value, 2, 1));
            canvas.SetTextAlign(TA_LEFT);
        }
    } else {
        *canvas.GetPen().GetState() = ChartPenState();
        canvas.Line(panel.left, panel.top, legend.right - 1, panel.top);
        canvas.LineTo(legend.right - 1, legend.bottom - 1);
        canvas.LineTo(panel.left, legend.bottom - 1);
        canvas.LineTo(panel.left, panel.top);
    }
    const int shadow = static_cast<int>(chart->GetLegendShadowSize());
    // The shadow is two grey strips, below and to the right, that start at the frame's actual
    // bottom, which differs between the two branches above.
    if (shadow > 0) {
        CRect below(panel.left + shadow + 1, frameBottom, legend.right + shadow, frameBottom + shadow);
        CRect right(legend.right, panel.top + shadow + 1, legend.right + shadow, frameBottom);
        dc->FillSolidRect(&below, RGB(0x80, 0x80, 0x80));
        dc->FillSolidRect(&right, RGB(0x80, 0x80, 0x80));
    }
}
