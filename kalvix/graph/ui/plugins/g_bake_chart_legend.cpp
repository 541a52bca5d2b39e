/*
 * Draws the bake chart's legend titles on white panels, leaving the symbol strip at the left of
 * each column uncovered. Row positions are either the tops recorded by the bake chart, when its
 * own chart is being drawn, or a plain stack from the top of the legend. The panels are painted
 * first through the device context; the rows then follow through the canvas as tolerance texts,
 * lines, area titles and overlap levels. Titles take recorded rows by position alone, so a change
 * to that order puts them beside the wrong symbols.
 */
#include "kalvix/graph/ui/plugins/g_bake_chart_legend.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/graph/ui/plugins/g_editable_areas.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cstdio>

int CGBakeChartLegend::DrawLegend(CGraph* chart)
{
    if (!IsAttached() || !IsLegendVisible() || !m_bakeChart || !chart)
        return 0;
    CTCanvas canvas = chart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    if (!dc)
        return 0;
    const CBakeChartGraph& bake = *m_bakeChart;
    // Within the bake chart the rows are where the chart put them and the
    // graph recorded them, so that its symbols sit beside these titles.
    const std::vector<long>& chartRows = bake.GetLegendRows();
    // On another chart the recorded rows do not apply, so the titles are stacked in a single
    // column of this legend's own rectangle.
    const bool onChartRows = !chartRows.empty() && bake.GetChart() == chart;
    const CRect legend = onChartRows ? bake.GetLegendRect() : GetLegendRect();
    // Rows past the legend's height stand in further columns: each column
    // has its symbols and titles as a legend of one column has them.
    const int columns = onChartRows ? bake.GetLegendColumnCount() : 1;
    const long columnWidth = columns > 1 ? bake.GetLegendColumnWidth() : legend.right - legend.left;
    const std::vector<long>& rowLefts = bake.GetLegendRowLefts();
    const double symbols = static_cast<double>(chart->GetLegendSymbolWidth()) / 100;
    auto columnRect = [&](long left) {
        return CRect(static_cast<int>(left), legend.top,
                     columns > 1 ? static_cast<int>(std::min<long>(legend.right, left + columnWidth)) : legend.right,
                     legend.bottom);
    };
    // Titles start after the symbol share of the column plus 5 pixels: a column at 100, 150 wide,
    // with a symbol width of 20 percent gives 100 + 30 + 5 = 135.
    auto titleLeft = [&](const CRect& column) { return column.left + static_cast<long>(columnWidth * symbols) + 5; };
    const int rop = dc->SetROP2(R2_COPYPEN);
    for (int c = 0; c < columns; ++c) {
        const CRect column = columnRect(legend.left + c * columnWidth);
        const CRect box(static_cast<int>(titleLeft(column)), column.top + 2, column.right - 3, column.bottom - 1);
        CBrush white(RGB(255, 255, 255));
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CBrush* oldBrush = dc->SelectObject(&white);
        CPen* oldPen = dc->SelectObject(&pen);
        dc->RoundRect(box.left, box.top, box.right, box.bottom, 10, 10);
        // Square left corners.
        const CRect strip(box.left, box.top, box.left + std::min(10, box.Width()), box.bottom);
        dc->FillRect(&strip, &white);
        // The old pen and brush go back before the local ones are destroyed at the end of this
        // pass, as GDI objects must not be deleted while selected.
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    CRect l = columnRect(legend.left);
    long xt = titleLeft(l);
    const CCanvasStateSaver saver(canvas);
    canvas.GetBrush().SetColor(RGB(255, 255, 255));
    canvas.GetBrush().SetStyle(bsSolid);
    *canvas.GetFont().GetState() = *chart->GetLegendFont().GetState();
    canvas.GetFont().SetCharset(GetUICharSet());
    canvas.SetBackMode(TRANSPARENT);
    const long h = canvas.TextHeight("M");
    SetRowHeight(static_cast<int>(h));
    // With a legend top of 10 and a text height of 14 the first row has y 11, rowTop 12 and bottom
    // 24, the same offsets that place gives a recorded row.
    long y = l.top + 1, bottom = l.top + h, rowTop = l.top + 2;
    size_t rowIndex = 0;
    auto place = [&]() {
        if (onChartRows && rowIndex < chartRows.size()) {
            y = chartRows[rowIndex];
            rowTop = y + 1;
            bottom = y + h - 1;
            if (rowIndex < rowLefts.size()) {
                l = columnRect(rowLefts[rowIndex]);
                xt = titleLeft(l);
            }
        }
    };
    // Recorded rows run out by count, stacked ones by height.
    auto rowFits = [&]() { return onChartRows ? rowIndex < chartRows.size() : bottom + 2 <= l.bottom; };
    place();
    m_drawnRows.clear();
    // Writes one title and moves to the next row. With no row left it writes nothing and returns
    // false, so a caller may ignore the result.
    auto row = [&](const std::string& text, long x, long width) {
        if (!rowFits())
            return false;
        canvas.TextOut(x, y, FitText(chart, text, width));
        m_drawnRows.push_back(y);
        y += h;
        bottom += h;
        rowTop += h;
        ++rowIndex;
        place();
        return true;
    };
    if (bake.HasToleranceRows() && !bake.IsCureScheduleEdit()) {
        for (int i = 0; i < bake.GetToleranceCurveCount(); ++i) {
            const SBakeChartToleranceBands* bands = bake.GetToleranceCurve(i);
            if (bands->outerShown)
                row(bake.GetOuterToleranceText(), xt + 1, l.right - xt - 6);
            if (bands->innerShown)
                row(bake.GetInnerToleranceText(), xt + 1, l.right - xt - 6);
            row(bake.GetProfileText(), xt + 1, l.right - xt - 6);
        }
    }
    for (int i = 0; i < bake.GetLineCount(); ++i) {
        const CGSimpleLine* line = bake.GetLine(i);
        // A missing line uses up no row. The fit is tested here as well as in row because the
        // numbered box is drawn before row is called.
        if (!line || !rowFits())
            continue;
        long start = xt + 2;
        const int n = line->m_legendNumber;
        if (n >= 0) {
            const COLORREF fill = m_seriesColours && m_loggerColours ? m_loggerColours->GetLoggerColour(n - 1)
                                                                     : RGB(255, 255, 255);
            CTBrush brush = canvas.GetBrush();
            brush.SetColor(fill);
            brush.SetStyle(bsSolid);
            canvas.Rectangle(xt + 1, rowTop, xt + 13, bottom);
            brush.SetColor(RGB(255, 255, 255));
            char number[16];
            std::snprintf(number, sizeof number, "%d", n);
            canvas.TextOut(xt + 4, y, number);
            start = xt + 15;
        }
        // The width ends the text 5 pixels short of the column's right edge, 2 inside the white
        // panel, as the other rows' widths do.
        row(line->m_legendText, start, l.right - 3 - start - 2);
    }
    if (const CGEditableAreas* areas = bake.GetEditableAreas())
        for (int i = 0; i < bake.GetCureWindowAreaCount(); ++i)
            if (const CGEditableLine* area = areas->GetArea(i))
                row(area->GetTitle(), xt + 3, l.right - xt - 8);
    const std::string caption = LoadStringText(34014);
    // Once one level finds no row, the later ones cannot find one either.
    for (int k = 1; k <= bake.GetOverlapLevelCount(); ++k)
        if (!row(caption + " " + std::to_string(k), xt + 3, l.right - xt - 8))
            break;
    dc->SetROP2(rop);
    return 0;
}
