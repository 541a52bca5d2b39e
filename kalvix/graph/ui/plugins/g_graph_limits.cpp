/*
 * Stores limit lines and slope triangles in axis values and paints them over the chart from the
 * after-draw callback. Values pass through the optional converter once, when an entry is added, so
 * the stored lists already hold display units and the converter has to be set before anything is
 * added. Each paint turns the stored values into pixels on the bottom and left axes, so the marks
 * follow the current axis scale.
 */
#include "kalvix/graph/ui/plugins/g_graph_limits.h"

#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

CGGraphLimits::~CGGraphLimits()
{
    delete m_spare;
}

void CGGraphLimits::Convert(double& value) const
{
    if (m_valueCallback)
        m_valueCallback(SValueConversion{0, &value});
}

void CGGraphLimits::AddLimit(const SGraphLimit& limit)
{
    // Values belong to the left axis and times to the bottom one, so a vertical limit has its ends
    // converted and a horizontal one its position; times are left alone. Open ends are skipped,
    // since Draw replaces them with the edge of the visible range.
    SGraphLimit copy = limit;
    if (m_valueCallback) {
        if (copy.vertical) {
            if (!copy.openStart)
                Convert(copy.startValue);
            if (!copy.openEnd)
                Convert(copy.endValue);
        } else {
            Convert(copy.position);
        }
    }
    m_limits.push_back(copy);
}

void CGGraphLimits::AddSlopeIndicator(const SSlopeIndicator& indicator)
{
    SSlopeIndicator copy = indicator;
    if (m_valueCallback) {
        Convert(copy.firstValue);
        Convert(copy.secondValue);
    }
    m_slopes.push_back(copy);
}

int CGGraphLimits::DoOnBeforeDrawAxes(CGraph* chart)
{
    return chart && IsAttached() && IsEnabled() && IsVisible() ? 1 : 0;
}

int CGGraphLimits::DoOnAfterDraw(CGraph* chart)
{
    if (!chart || !IsAttached() || !IsEnabled() || !IsVisible())
        return 0;
    Draw(chart);
    return 1;
}

void CGGraphLimits::ArrowHead(CGraph* chart, bool vertical, bool atStart, long x, long y, int penWidth)
{
    CTCanvas canvas = chart->GetCanvas();
    // Shifts the second stroke by the pen's extra width, so that it starts beside the first on a
    // thick line: width 3 gives d = 2, widths 0 and 1 give 0.
    const long d = penWidth < 2 ? 0 : penWidth - 1;
    if (!vertical) {
        const long dx = atStart ? 6 : -6;
        canvas.Line(x, y, x + dx, y - 6);
        canvas.Line(x, y - d, x + dx, y - d + 6);
    } else {
        // Pixel y grows downwards and the start of a vertical line is taken as its lower end, so
        // the strokes at the start run up and those at the end run down; both heads point
        // outwards.
        const long dy = atStart ? -6 : 6;
        canvas.Line(x, y, x - 6, y + dy);
        canvas.Line(x - d, y, x - d + 6, y + dy);
    }
}

void CGGraphLimits::Draw(CGraph* chart)
{
    CTRect visible;
    if (!GetVisibleRect(this, visible))
        return;
    const CRect plot = chart->GetPlotRect();
    CTCanvas canvas = chart->GetCanvas();
    canvas.ClipRectangle(plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1);
    const CCanvasStateSaver saver(canvas);
    CTPen pen = canvas.GetPen();
    pen.SetStyle(psSolid);
    pen.SetColor(RGB(0, 0, 0));
    pen.SetWidth(2);
    pen.SetVisible(TRUE);
    CTFont font = canvas.GetFont();
    font.SetCharset(GetUICharSet());
    font.SetHeight(12);
    const COLORREF backColour = canvas.GetBackColor();
    canvas.SetBackMode(TRANSPARENT);
    const COLORREF walls = chart->GetBackWallColor();
    const CTAxis bottom = chart->GetAxis(atBottom);
    const CTAxis left = chart->GetAxis(atLeft);
    const long leftPx = bottom.CalcXPosValue(visible.GetLeft());
    const long rightPx = bottom.CalcXPosValue(visible.GetRight());
    const long topPx = left.CalcYPosValue(visible.GetTop());
    const long bottomPx = left.CalcYPosValue(visible.GetBottom());
    for (const SGraphLimit& limit : m_limits) {
        pen.SetWidth(limit.penWidth);
        if (limit.vertical) {
            const long x = bottom.CalcXPosValue(limit.position);
            // An open start falls back to the bottom of the visible range and an open end to its
            // top.
            const long y1 = limit.openStart ? bottomPx : left.CalcYPosValue(limit.startValue);
            const long y2 = limit.openEnd ? topPx : left.CalcYPosValue(limit.endValue);
            canvas.Line(x, y1, x, y2);
            if (limit.arrows) {
                ArrowHead(chart, true, true, x, y1, limit.penWidth);
                ArrowHead(chart, true, false, x, y2, limit.penWidth);
            }
            continue;
        }
        const long y = left.CalcYPosValue(limit.position);
        const long x1 = limit.openStart ? leftPx : bottom.CalcXPosValue(limit.startValue);
        const long x2 = limit.openEnd ? rightPx : bottom.CalcXPosValue(limit.endValue);
        canvas.Line(x1, y, x2, y);
        if (limit.arrows) {
            ArrowHead(chart, false, true, x1, y, limit.penWidth);
            ArrowHead(chart, false, false, x2, y, limit.penWidth);
        }
        if (limit.label.empty())
            continue;
        const long w = canvas.TextWidth(limit.label), h = canvas.TextHeight(limit.label);
        if (limit.labelPlacement == 2) {
            canvas.TextOut(x2 - w - 2, y - h - 1, limit.label);
        } else if (limit.labelPlacement == 1) {
            canvas.SetBackMode(OPAQUE);
            canvas.SetBackColor(walls);
            // For x1 = 100, x2 = 300 and w = 40 the text starts at 180. The back colour and mode
            // are put back at once, because the labels of later limits and slopes are drawn
            // transparent.
            canvas.TextOut(x1 + (x2 - x1) / 2 - w / 2, y - h / 2, " " + limit.label + " ");
            canvas.SetBackColor(backColour);
            canvas.SetBackMode(TRANSPARENT);
        } else if (limit.labelPlacement == 0) {
            canvas.TextOut(x1, y - h - 1, limit.label);
        }
    }
    for (const SSlopeIndicator& slope : m_slopes) {
        pen.SetWidth(slope.penWidth);
        const long x1 = bottom.CalcXPosValue(slope.firstTime), y1 = left.CalcYPosValue(slope.firstValue);
        const long x2 = bottom.CalcXPosValue(slope.secondTime), y2 = left.CalcYPosValue(slope.secondValue);
        canvas.Line(x2, y2, x1, y1);
        // The legs meet at (x1, y2): a level one at the second value, then an upright one at the
        // first time.
        canvas.Line(x2, y2, x1, y2);
        canvas.Line(x1, y2, x1, y1);
        if (!slope.label.empty())
            canvas.TextOut(x1 + 5, y2 - canvas.TextHeight(slope.label) - 1, slope.label);
    }
    canvas.SetBackColor(backColour);
    canvas.UnClipRectangle();
}
