/*
 * Paints the chart's legend after the chart has drawn itself, and thickens the line whose row lies
 * under the mouse. DoOnGetLegendRect stores the rectangle, DoOnAfterDraw finds the top line series
 * and the row order when they are not yet known and draws the rows, and DoOnMouseMove turns a
 * pointer position into a row using the same rectangle, order and row height. Highlighting
 * exchanges the hovered series with the top line series so that it is drawn last. While
 * m_highlighted is set, the slots m_highlighted and m_topLine hold each other's series, and both
 * the row drawing and ClearHighlight depend on that.
 */
#include "kalvix/graph/ui/g_legend.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/g_plugin_utils.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <algorithm>

CGLegend::CGLegend() : CGraphPlugin("CGLegend") {}

CGLegend::~CGLegend()
{
    ReplaceMemberPtr(m_rectCallback, nullptr);
    ReplaceMemberPtr(m_notifyCallback, nullptr);
}

void CGLegend::SetLegendVisible(BOOL visible)
{
    m_shown = visible;
    if (CGraph* graph = GetAttachedGraph())
        graph->SetLegendVisible(visible);
}

BOOL CGLegend::OnAttach(CGraph*) { return TRUE; }
int CGLegend::DoOnBeforeDrawAxes(CGraph*) { return 1; }
int CGLegend::DoOnBeforeDrawSeries(CGraph*) { return 1; }
int CGLegend::DoOnGetLegendText(CGraph*, long, long, std::string*) { return 0; }

int CGLegend::DoOnGetLegendRect(CGraph* chart, long* left, long* top, long* right, long* bottom)
{
    // The callback gets the caller's own pointers, so any change it makes to the rectangle is in
    // the copy stored below.
    if (m_rectCallback)
        m_rectCallback->Invoke(5, chart, left, top, right, bottom);
    m_rect = CRect(static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*right), static_cast<int>(*bottom));
    return 1;
}

int CGLegend::DoOnAfterDraw(CGraph* chart)
{
    CGraph* graph = GetAttachedGraph();
    if (!graph || !chart || !graph->GetLegendVisible() || !m_shown)
        return 1;
    if (m_topLine == -1)
        m_topLine = FindTopLineSeries(chart);
    if (m_order.empty())
        BuildSeriesOrder(chart);
    DrawLegend(chart);
    return 1;
}

// Searches from the end because later series are drawn over earlier ones: the first match is the
// topmost visible line. Returns -1 when no active line series is listed, and the callers then
// search again next time.
long CGLegend::FindTopLineSeries(CGraph* chart) const
{
    if (!chart)
        return -1;
    for (long i = chart->GetSeriesCount() - 1; i >= 0; --i) {
        const CTSeries s = chart->GetSeries(i);
        if (s.GetShowInLegend() && s.GetActive() && (s.GetSeriesClass() == scLine || s.GetSeriesClass() == scFastLine))
            return i;
    }
    return -1;
}

// Row n of the legend shows the series whose index is m_order[n]. Series of other classes get a
// row too, although only lines can be highlighted.
void CGLegend::BuildSeriesOrder(CGraph* chart)
{
    m_order.clear();
    for (long i = 0; i < chart->GetSeriesCount(); ++i) {
        const CTSeries s = chart->GetSeries(i);
        if (s.GetShowInLegend() && s.GetActive())
            m_order.push_back(i);
    }
}

int CGLegend::DrawLegend(CGraph* chart)
{
    if (m_rect.IsRectEmpty())
        return 0;
    // Runs list their probes through the series of their traces, one row
    // per shown series.
    DrawSeriesLegend(chart);
    return 0;
}

// Builds the dash patterns from short solid strokes, so the caller sets the pen to psSolid
// whatever style is being shown. With x0 = 10 and x1 = 40, psDash gives strokes at 10-15, 22-27
// and 34-39.
void CGLegend::DrawLineSample(CGraph* chart, int style, long x0, long x1, long y)
{
    CTCanvas canvas = chart->GetCanvas();
    auto piece = [&](long from, long length) {
        // The second and third strokes of a pattern may start beyond the end of the sample even
        // though the pattern itself began before it.
        if (from >= x1)
            return;
        canvas.Line(from, y, std::min(from + length, x1), y);
    };
    switch (style) {
    case psSolid:
        canvas.Line(x0, y, x1, y);
        break;
    case psDash:
        for (long x = x0; x < x1; x += 12)
            piece(x, 5);
        break;
    case psDot:
        for (long x = x0; x < x1; x += 9)
            piece(x, 2);
        break;
    case psDashDot:
        for (long x = x0; x < x1; x += 21) {
            piece(x, 5);
            piece(x + 12, 2);
        }
        break;
    case psDashDotDot:
        for (long x = x0; x < x1; x += 30) {
            piece(x, 5);
            piece(x + 12, 2);
            piece(x + 21, 2);
        }
        break;
    default:
        break;
    }
}

// Drops one character at a time from the end and measures again with the ellipsis, until the text
// fits. The stem never goes below two characters, so the result can still be wider than a very
// small limit. A limit of 0 means no shortening.
std::string CGLegend::FitText(CGraph* chart, const std::string& text, long limit)
{
    if (limit == 0 || text.size() <= 1)
        return text;
    CTCanvas canvas = chart->GetCanvas();
    std::string ellipsis = LoadStringText(34005);
    if (ellipsis.empty())
        ellipsis = "...";
    std::string fitted = text;
    std::string stem = text;
    long width = canvas.TextWidth(fitted) - 1;
    while (width > limit && stem.size() > 2) {
        stem.pop_back();
        fitted = stem + ellipsis;
        width = canvas.TextWidth(fitted) - 1;
    }
    return fitted;
}

void CGLegend::DrawSeriesLegend(CGraph* chart)
{
    CTCanvas canvas = chart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    if (!dc)
        return;
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    CTPen pen = canvas.GetPen();
    CTBrush brush = canvas.GetBrush();
    // Copies of the whole pen and brush state, put back after the last row because the chart's
    // canvas is shared with other drawing.
    const ChartPenState savedPen = *pen.GetState();
    const ChartBrushState savedBrush = *brush.GetState();
    *pen.GetState() = ChartPenState();
    brush.SetColor(RGB(255, 255, 255));
    brush.SetStyle(bsSolid);
    canvas.Rectangle(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    m_rowHeight = static_cast<int>(canvas.TextHeight("M"));
    const int h = m_rowHeight;
    const long x0 = m_rect.left + 5;
    // The line sample takes 22 percent of the width. For a legend from 100 to 210 it runs from 105
    // to 129, which leaves 210 - 129 - 6 = 75 for the title.
    const long x1 = m_rect.left + static_cast<long>((m_rect.right - m_rect.left) * 0.22) + 5;
    long lineY = m_rect.top + h / 2 + 1, textTop = m_rect.top + 1, rowBottom = m_rect.top + h;
    COLORREF colour = RGB(0, 0, 0);
    // Only rows that fit completely are drawn. With top 0, bottom 40 and row height 14, the row
    // bottoms are 14, 28 and 42, so two rows appear.
    for (size_t row = 0; row < m_order.size() && rowBottom + 2 <= m_rect.bottom; ++row) {
        long index = m_order[row];
        const CTSeries s = chart->GetSeries(index);
        if (s.IsEmpty())
            break;
        // The highlighted and the top line series have exchanged places in
        // the drawing order: each row shows the series it listed before.
        long lookIndex = index;
        if (m_highlighted >= 0) {
            if (index == m_highlighted)
                lookIndex = m_topLine;
            else if (index == m_topLine)
                lookIndex = m_highlighted;
        }
        const CTSeries look = chart->GetSeries(lookIndex);
        // Otherwise the samples stay black.
        if (m_seriesColours)
            colour = look.GetColor();
        const CTPen linePen = GetSeriesLinePen(look);
        const int style = linePen.IsEmpty() ? psSolid : static_cast<int>(linePen.GetStyle());
        pen.SetColor(colour);
        pen.SetWidth(linePen.IsEmpty() ? 1 : linePen.GetWidth());
        pen.SetStyle(psSolid);
        DrawLineSample(chart, style, x0, x1, lineY);
        const std::string title = FitText(chart, look.GetTitle(), m_rect.right - x1 - 6);
        const COLORREF oldBack = canvas.GetBackColor();
        canvas.SetBackColor(RGB(255, 255, 255));
        canvas.TextOut(x1 + 4, textTop, title);
        canvas.SetBackColor(oldBack);
        lineY += h;
        textTop += h;
        rowBottom += h;
    }
    *pen.GetState() = savedPen;
    *brush.GetState() = savedBrush;
    dc->SetROP2(oldRop);
}

int CGLegend::DoOnMouseMove(CGraph* chart, long, long x, long y)
{
    if (!chart)
        return 0;
    if (m_topLine == -1)
        m_topLine = FindTopLineSeries(chart);
    // The row height is measured by DrawSeriesLegend; testing it here also keeps the division
    // below from dividing by zero.
    if (m_hoverHighlight && IsAttached() && x > m_rect.left && x < m_rect.right - 1 && y > m_rect.top &&
        y < m_rect.bottom - 1 && m_rowHeight > 0) {
        // With top 10 and row height 14, y = 25 gives row 0 and y = 26 gives row 1.
        const long row = (y - m_rect.top - 2) / m_rowHeight;
        if (m_order.empty() || row >= static_cast<long>(m_order.size()))
            BuildSeriesOrder(chart);
        if (row >= 0 && row < static_cast<long>(m_order.size())) {
            const long index = m_order[row];
            // Movement within the highlighted row must not exchange the series again or cause
            // another repaint.
            if (index == m_highlighted)
                return 0;
            // Undoes the previous exchange first, so that index refers to the original order again
            // and the saved widths are free for the new series.
            ClearHighlight();
            CTSeries s = chart->GetSeries(index);
            if (!s.IsEmpty() && (s.GetSeriesClass() == scLine || s.GetSeriesClass() == scFastLine) && m_topLine >= 0) {
                m_savedWidth = s.GetLinePen().GetWidth();
                s.GetLinePen().SetWidth(m_savedWidth * 2);
                CTPen outline = s.GetOutlinePen();
                if (!outline.IsEmpty() && outline.GetVisible()) {
                    m_savedOutlineWidth = outline.GetWidth();
                    outline.SetWidth(m_savedOutlineWidth * 2);
                }
                // Drawn last; each series keeps its title, and the legend rows
                // follow the exchange.
                chart->ExchangeSeries(index, m_topLine);
                m_highlighted = index;
                chart->Repaint();
            }
            return 0;
        }
    }
    ClearHighlight();
    return 0;
}

// Does nothing unless a highlight is active, so mouse moves outside the rows can call it freely.
void CGLegend::ClearHighlight()
{
    CGraph* chart = GetAttachedGraph();
    if (m_highlighted < 0 || !chart)
        return;
    // The highlighted series sits in the top line slot while exchanged, so its widths are restored
    // there before the exchange is reversed.
    CTSeries s = chart->GetSeries(m_topLine);
    if (!s.IsEmpty()) {
        s.GetLinePen().SetWidth(m_savedWidth);
        CTPen outline = s.GetOutlinePen();
        if (!outline.IsEmpty() && outline.GetVisible())
            outline.SetWidth(m_savedOutlineWidth);
    }
    chart->ExchangeSeries(m_highlighted, m_topLine);
    m_highlighted = -1;
    m_savedWidth = 1;
    m_savedOutlineWidth = 1;
    chart->Repaint();
}
