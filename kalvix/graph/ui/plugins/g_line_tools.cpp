/*
 * Keeps a row of chart cursor tools at given times or values, draws the texts and segments that go
 * with them, and turns the drag of one cursor into a move of one or more lines. A line's index in
 * m_lines is found again as its tool index minus m_firstTool, so the tools need consecutive
 * indexes in the order of m_lines. The stored position is the reference for both the cursor and
 * the drawing. The neighbour tests expect the lines in ascending order of position. m_adding marks
 * cursor changes made here, so that they are not taken for a drag.
 */
#include "kalvix/graph/ui/plugins/g_line_tools.h"

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <cstdlib>

CGLineTools::CGLineTools() : CGraphPlugin("CGLineTools") {}

CGLineTools::~CGLineTools()
{
}

// Removes the tools from the last to the first, so that a removal cannot shift the index of one
// still to be removed. Clearing m_lines destroys the lines, and with m_firstTool at -1 the next
// line added sets the base index anew.
void CGLineTools::OnDetach(CGraph* graph)
{
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        if (*it && graph)
            graph->RemoveTool((*it)->toolIndex);
    m_lines.clear();
    m_firstTool = -1;
}

void CGLineTools::SetTimeContext(const COleDateTime& start, long long first, long long second)
{
    m_start = start;
    m_first = first;
    m_second = second;
}

void CGLineTools::AddLine(SLineTool* line)
{
    std::unique_ptr<SLineTool> owned(line);
    CGraph* graph = GetAttachedGraph();
    if (!line || !graph || graph->GetSeriesCount() == 0)
        return;   // not taken over: the caller keeps it
    // From here the raw pointer is owned by hand: it goes into m_lines once the tool is set up, or
    // is deleted if the chart gives back an empty tool.
    owned.release();
    // Setting the tool's value below can come back as a cursor change, which must not count as a
    // drag while the line is not in m_lines yet.
    m_adding = TRUE;
    line->toolIndex = graph->AddTool(tcCursor);
    CTTool tool = graph->GetTool(line->toolIndex);
    if (!tool.IsEmpty()) {
        tool.SetActive(FALSE);
        CTPen pen = tool.GetPen();
        pen.SetColor(line->colour);
        pen.SetStyle(psSolid);
        pen.SetWidth(line->penWidth);
        if (m_vertical) {
            // A vertical line's position is a time, so just its connector values, which lie on the
            // left axis, go through the converter. For a horizontal line it is the reverse: the
            // position is converted and the connector values are places on the bottom axis.
            tool.SetAxis(atBottom);
            if (m_valueCallback)
                for (double& value : line->connectorValues)
                    m_valueCallback(SValueConversion{0, &value});
        } else {
            tool.SetAxis(atLeft);
            if (m_valueCallback)
                m_valueCallback(SValueConversion{0, &line->position});
        }
        tool.SetValue(line->position);
        tool.SetActive(TRUE);
        m_lines.emplace_back(line);
        if (m_firstTool == -1)
            m_firstTool = line->toolIndex;
    } else {
        delete line;
    }
    m_adding = FALSE;
}

void CGLineTools::SetCursor(CGraph* chart, SLineTool& line)
{
    m_adding = TRUE;
    chart->GetTool(line.toolIndex).SetValue(line.position);
    m_adding = FALSE;
}

void CGLineTools::MoveAllTo(double position)
{
    CGraph* graph = GetAttachedGraph();
    if (!graph || m_lines.empty() || !m_lines[0])
        return;
    // The first line is the reference and the others keep their distance from it: lines at 100,
    // 250 and 400 moved to 130 end at 130, 280 and 430. The moved callback is not called.
    const double shift = position - m_lines[0]->position;
    for (auto& line : m_lines) {
        if (!line)
            continue;
        line->position += shift;
        SetCursor(graph, *line);
    }
    graph->Repaint();
}

long CGLineTools::Pixel(const CGraph* chart, const SLineTool& line) const
{
    return m_vertical ? chart->GetAxis(atBottom).CalcXPosValue(line.position)
                      : chart->GetAxis(atLeft).CalcYPosValue(line.position);
}

double CGLineTools::ValueAt(const CGraph* chart, long pixel) const
{
    return chart->GetAxis(m_vertical ? atBottom : atLeft).CalcPosPoint(pixel);
}

int CGLineTools::DoOnBeforeDrawSeries(CGraph* chart)
{
    if (!chart || !IsEnabled() || !IsVisible())
        return 0;
    CTRect visible;
    GetVisibleRect(this, visible);
    for (const auto& line : m_lines) {
        if (!line)
            continue;
        // A cursor outside the visible range is switched off for this drawing; both ends of the
        // range count as inside.
        const double p = line->position;
        const bool shown = m_vertical ? p >= visible.GetLeft() && p <= visible.GetRight()
                                      : p >= visible.GetBottom() && p <= visible.GetTop();
        chart->GetTool(line->toolIndex).SetActive(shown);
    }
    return 1;
}

int CGLineTools::DoOnBeforeDrawAxes(CGraph* chart)
{
    if (chart && IsEnabled() && IsVisible() && m_formatter)
        DrawTexts(chart);
    return 1;
}

void CGLineTools::DrawTexts(CGraph* chart)
{
    CTCanvas canvas = chart->GetCanvas();
    const CRect plot = chart->GetPlotRect();
    const CCanvasStateSaver saver(canvas);
    canvas.ClipRectangle(plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1);
    CTFont font = canvas.GetFont();
    const std::string face = LoadStringText(34002);
    if (!face.empty())
        font.SetName(face);
    font.SetHeight(11);
    font.SetCharset(GetUICharSet());
    font.SetColor(RGB(0, 0, 0));
    canvas.SetBackMode(TRANSPARENT);
    canvas.SetBackColor(m_textBackColour);
    const SPixelBox box = GetPixelChartBox(chart);
    const long depth = box.back;
    const long h = canvas.TextHeight("M");
    const size_t n = m_lines.size();
    // The pixels are worked out for the whole row before a text is placed, because a text is
    // tested against the neighbour on its side. A null entry keeps 0.
    std::vector<long> px(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (m_lines[i])
            px[i] = Pixel(chart, *m_lines[i]);
    auto previousPixel = [&](size_t i) { return i > 0 ? px[i - 1] : 0; };
    auto nextPixel = [&](size_t i) { return i + 1 < n ? px[i + 1] : 0; };
    for (size_t p = 0; p < n; ++p) {
        if (!m_lines[p])
            continue;
        const SLineTool& line = *m_lines[p];
        const long v = line.penWidth / 2;
        const bool first = p == 0, last = p + 1 == n;
        const bool bottomEnd = (line.labelPlacement & 8) != 0, rightSide = (line.labelPlacement & 2) != 0;
        if (!line.label.empty()) {
            const long w = canvas.TextWidth(line.label);
            const bool rotated = line.rotation != nullptr;
            const long e = rotated ? h : w, f = rotated ? w : h;
            long x = 0, y = 0;
            bool write = false;
            if (m_vertical) {
                y = bottomEnd ? (rotated ? box.bottom - w - 5 : box.bottom - h - 3) : box.top + 3;
                if (!rightSide) {
                    x = px[p] - (v + e + 3);
                    write = !(p > 0 && previousPixel(p) + v >= x);
                } else {
                    // The label is written only if it ends before the next line's near edge. With
                    // a pen 2 wide v is 1: a line at pixel 200 puts a label 40 wide at 204 to 244,
                    // so the next line must be at 246 or more.
                    x = px[p] + v + 3;
                    write = last || x + e < nextPixel(p) - v;
                }
            } else {
                // Later horizontal lines lie higher on the screen, at smaller pixels, so a text
                // below its line is tested against the previous line and a text above it against
                // the next.
                if (bottomEnd) {
                    y = px[p] + v + 3;
                    write = first || y + f < previousPixel(p) - v;
                } else {
                    y = px[p] - (v + f + 3);
                    write = last || nextPixel(p) + v < y;
                }
                x = rightSide ? box.right - e - 3 : box.left + 3;
            }
            if (write) {
                if (rotated) {
                    const long align = canvas.GetTextAlign();
                    canvas.SetTextAlign(2);
                    canvas.RotateLabel3D(x, y, depth, line.label, 90);
                    canvas.SetTextAlign(align);
                } else {
                    canvas.TextOut3D(x, y, depth, line.label);
                }
            }
        }
        if (line.connectors && !last) {
            CTPen pen = canvas.GetPen();
            pen.SetColor(line.connectorColour);
            pen.SetWidth(line.connectorWidth);
            pen.SetStyle(psSolid);
            pen.SetVisible(TRUE);
            for (double value : line.connectorValues) {
                if (m_vertical) {
                    const long y = chart->GetAxis(atLeft).CalcYPosValue(value);
                    canvas.Line(px[p], y, px[p + 1], y);
                } else {
                    const long x = chart->GetAxis(atBottom).CalcXPosValue(value);
                    canvas.Line(x, px[p], x, px[p + 1]);
                }
            }
        }
        if (line.showValue) {
            std::string text;
            if (m_vertical)
                text = m_formatter->FormatRunTime(m_start, m_first, m_second,
                                                  static_cast<long long>(line.position), false, 0);
            else
                text = m_formatter->FormatDouble(line.position, 0, m_formatter->GetTemperatureDecimals());
            const long w = canvas.TextWidth(text);
            long x = 0, y = 0;
            bool write = false;
            if (m_vertical) {
                // The value goes to the opposite end from the label, to keep the two apart: at the
                // top if the label is at the bottom. On a horizontal line it takes the opposite
                // side, left for right.
                y = bottomEnd ? box.top + 3 : box.bottom - h - 3;
                if (rightSide) {
                    x = px[p] + v + 3;
                    write = last || x + w < nextPixel(p) - v;
                } else {
                    x = px[p] - (v + w + 3);
                    write = first || previousPixel(p) + v < x;
                }
            } else {
                if (bottomEnd) {
                    y = px[p] + v + 3;
                    write = first || h + y < previousPixel(p) - v;
                } else {
                    y = px[p] - (v + h + 3);
                    write = last || v + nextPixel(p) < y;
                }
                x = rightSide ? box.left + 3 : box.right - w - 3;
            }
            if (write)
                canvas.TextOut3D(x, y, depth, text);
        }
    }
    // The captions lie above the chart box, where the clipping would cut them off, so it is lifted
    // first.
    canvas.UnClipRectangle();
    if (m_vertical) {
        const COLORREF back = canvas.GetBackColor();
        canvas.SetBackColor(RGB(255, 255, 255));
        for (size_t p = 0; p < n; ++p)
            if (m_lines[p] && !m_lines[p]->caption.empty())
                canvas.TextOut3D(px[p] - static_cast<long>(0.5 * canvas.TextWidth(m_lines[p]->caption)),
                                 box.top - h - 3, depth, m_lines[p]->caption);
        canvas.SetBackColor(back);
    }
}

int CGLineTools::DoOnCursorToolChange(CGraph* chart, long toolIndex, long x, long y, double xValue, double yValue,
                                      long, long)
{
    if (m_adding || !IsEnabled() || !chart)
        return 0;
    // A tool that belongs to something else gives an index outside the range and is ignored.
    const long index = toolIndex - m_firstTool;
    if (m_firstTool < 0 || index < 0 || index >= GetLineCount() || !m_lines[static_cast<size_t>(index)])
        return 0;
    size_t i = static_cast<size_t>(index);
    const bool redirected = !m_lines[i]->movable;
    if (redirected) {
        // The chart hands a drag to the topmost line under the mouse; a fixed
        // line drawn over a movable one (a zone entry on the oven start) must
        // not hold that one still: the drag goes to the movable line.
        SetCursor(chart, *m_lines[i]);
        // The pixel comes from the stored position, which the drag has not changed. The first
        // movable line within 3 pixels takes over; without one the fixed line has merely snapped
        // back.
        const long fixedPixel = Pixel(chart, *m_lines[i]);
        size_t target = m_lines.size();
        for (size_t k = 0; k < m_lines.size() && target == m_lines.size(); ++k)
            if (m_lines[k] && m_lines[k]->movable && std::labs(Pixel(chart, *m_lines[k]) - fixedPixel) <= 3)
                target = k;
        if (target == m_lines.size())
            return 0;
        i = target;
    }
    SLineTool& line = *m_lines[i];
    double position = m_vertical ? xValue : yValue;
    const long mouse = m_vertical ? x : y;
    const bool hasPrevious = i > 0 && m_lines[i - 1];
    const bool hasNext = i + 1 < m_lines.size() && m_lines[i + 1];
    // The limits a neighbour sets, 4 pixels from its line.
    auto limitByPrevious = [&]() {
        if (!hasPrevious)
            return false;
        const long previous = Pixel(chart, *m_lines[i - 1]);
        // With the previous vertical line at pixel 100 and the mouse at 102, the position becomes
        // the value at pixel 104. A previous horizontal line is lower on the screen, so there the
        // limit is 4 pixels less than its own.
        if (m_vertical ? mouse <= previous + 4 : mouse >= previous - 4) {
            position = ValueAt(chart, m_vertical ? previous + 4 : previous - 4);
            return true;
        }
        return false;
    };
    auto limitByNext = [&]() {
        if (!hasNext)
            return false;
        const long next = Pixel(chart, *m_lines[i + 1]);
        if (m_vertical ? mouse >= next - 4 : mouse <= next + 4) {
            position = ValueAt(chart, m_vertical ? next - 4 : next + 4);
            return true;
        }
        return false;
    };
    size_t movedIndex = i;
    if (m_dragMode == 0 || m_dragMode == 1) {
        // The limit has to apply before the shift is taken, or the lines after this one would move
        // further than it does.
        if (m_dragMode == 1)
            limitByPrevious();   // the dragged cursor is set to the limit below
        // Taken before line.position is overwritten. In mode 1, lines at 0, 100 and 250 with the
        // middle one dragged to 130 end at 0, 130 and 280; mode 0 moves the whole row by the same
        // 30 and applies no neighbour limit.
        const double shift = position - line.position;
        for (size_t k = m_dragMode == 0 ? 0 : i + 1; k < m_lines.size(); ++k) {
            if (k == i || !m_lines[k])
                continue;
            m_lines[k]->position += shift;
            SetCursor(chart, *m_lines[k]);
        }
        line.position = position;
        if (m_dragMode == 1)
            SetCursor(chart, line);
        // In mode 0 the row moves as one, so the event reports its first line, the one MoveAllTo
        // measures from.
        if (m_dragMode == 0)
            movedIndex = 0;
    } else {
        const bool limited = limitByPrevious() | limitByNext();
        line.position = position;
        if (limited)
            SetCursor(chart, line);
    }
    if (redirected)
        SetCursor(chart, line);   // the chart moved the fixed line's cursor, not this one's
    if (m_movedCallback && m_lines[movedIndex]) {
        // The fraction of the position is cut off. The event points to this local object, so a
        // handler must not keep the pointer.
        CMilliseconds moved(static_cast<long long>(m_lines[movedIndex]->position));
        m_movedCallback(SLineToolMovedEvent{this, &moved, static_cast<int>(movedIndex)});
    }
    chart->Repaint();
    return 0;
}
