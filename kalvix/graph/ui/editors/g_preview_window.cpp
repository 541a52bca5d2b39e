/*
 * Gives small chart windows a shared title box, axis labels, label steps and zoom limits. Chart
 * events arrive through the DoOn methods: a label event goes to the owner's handler for its axis,
 * a next-label event to the labeller. After a zoom the labeller may widen the visible range, which
 * is then written back to the bottom and left axes. The two labeller records are shared by the
 * label and zoom events, so a change to one of them affects both.
 */
#include "kalvix/graph/ui/editors/g_preview_window.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/afx/geometry.h"

#include <cstdlib>

CGPreviewWindow::CGPreviewWindow(QWidget* parent) : CGraphPreview(parent)
{
    m_timeLabels.timeAxis = 1;
    m_timeLabels.horizontal = 1;
    m_timeLabels.axisCode = atBottom;
    m_valueLabels.axisCode = atLeft;
}

// The pointer is kept and never deleted here, so the formatter must outlive its use by the window.
// Null is allowed: the separator becomes a point and labels are read with atof.
void CGPreviewWindow::SetUnitsFormatter(const CUnitsFormatter* formatter)
{
    m_formatter = formatter;
    SetDecimalSeparator(formatter != nullptr ? formatter->GetDecimalSeparator() : '.');
}

CTRect CGPreviewWindow::GetVisibleLimitsRect() const
{
    // The arguments run left, top, right, bottom, so the left axis's maximum comes before its
    // minimum.
    return CTRect(GetAxisScalesMin(atBottom), GetAxisScalesMax(atLeft), GetAxisScalesMax(atBottom),
                  GetAxisScalesMin(atLeft));
}

std::string CGPreviewWindow::ShortenToWidth(const std::string& text, long width, size_t keep)
{
    CTCanvas canvas = GetCanvas();
    std::string shown = text;
    size_t kept = text.size();
    // Cuts are made from the original text, so dots never pile up: "Oven" becomes "Ove...", then
    // "Ov...". The first cut makes the text longer in characters. At `keep` the loop ends even if
    // the result is still too wide.
    while (shown.size() > 2 && canvas.TextWidth(shown) > width && kept > keep) {
        --kept;
        shown = text.substr(0, kept) + "...";
    }
    return shown;
}

void CGPreviewWindow::DrawTitleBox(const std::string& title, bool shorten)
{
    if (title.empty())
        return;
    const SPixelBox box = GetPixelChartBox(this);
    CTCanvas canvas = GetCanvas();
    const CRect chart = GetChartRect();
    canvas.ClipRectangle(chart.left + 1, chart.top + 1, chart.right - 1, chart.bottom - 1);
    {
        CCanvasStateSaver saver(canvas);
        const COLORREF back = canvas.GetBackColor();
        // The 8 pixels are the 4 of padding on either side of the text. In a box from 0 to 200, a
        // text 100 wide starts at 50 and its white box spans 46 to 154.
        const std::string text = shorten ? ShortenToWidth(title, box.right - box.left - 8) : title;
        const long w = canvas.TextWidth(text), h = canvas.TextHeight("M");
        const long x = box.left + (box.right - box.left - w) / 2;
        const long y = box.top + (box.bottom - box.top - h) / 2;
        canvas.GetPen().SetColor(RGB(0, 0, 0));
        canvas.GetBrush().SetColor(RGB(255, 255, 255));
        canvas.GetBrush().SetStyle(bsSolid);
        canvas.Rectangle(x - 4, y - 1, x + w + 4, y + h + 1);
        canvas.GetFont().SetColor(RGB(0, 0, 0));
        canvas.SetBackColor(RGB(255, 255, 255));
        canvas.SetBackMode(2);
        canvas.TextOut(x, y, text);
        canvas.SetBackColor(back);
    }
    canvas.UnClipRectangle();
}

int CGPreviewWindow::DoOnGetAxisLabel(long axis, long seriesIndex, long valueIndex, std::string* text)
{
    if (GetSeriesCount() == 0 || !text)
        return 0;
    const PreviewAxisLabelHandler* handler = axis == atBottom ? &m_bottomLabel : axis == atLeft ? &m_leftLabel : nullptr;
    if (!handler) {
        text->clear();
        return 0;
    }
    if (!*handler)
        return 0;
    double value;
    // A label without a point has its value read back from its text.
    if (valueIndex < 0) {
        value = m_formatter ? m_formatter->StringToDouble(*text, 16, nullptr) : std::atof(text->c_str());
    } else {
        const CTSeries series = GetSeries(seriesIndex);
        value = axis == atBottom ? series.GetXValue(valueIndex) : series.GetYValue(valueIndex);
    }
    // The handler works on a copy, so what it writes reaches the chart only with an answer above
    // 0.
    std::string label = *text;
    const int result = (*handler)({.window = this, .axis = axis, .series = seriesIndex, .valueIndex = valueIndex,
                                   .value = value, .text = &label});
    if (result > 0)
        *text = label;
    return result;
}

int CGPreviewWindow::DoOnGetNextAxisLabel(long axis, long labelIndex, double* value, BOOL* more)
{
    if (!value || !more)
        return 0;
    SAxisLabellerRecord* record = axis == atLeft || axis == atRight ? &m_valueLabels
                                  : axis == atTop || axis == atBottom ? &m_timeLabels
                                                                      : nullptr;
    if (!record)
        return 0;
    // One record serves two opposite sides, so the side being asked about has to be set before
    // each call.
    record->axisCode = static_cast<int>(axis);
    return m_labeller.GetNextLabel(this, *record, labelIndex, *value, *more) ? 2 : 0;
}

int CGPreviewWindow::DoOnScroll()
{
    m_kept = GetVisibleLimitsRect();
    return 1;
}

int CGPreviewWindow::DoOnUndoZoom()
{
    m_zoomed = FALSE;
    m_kept = GetVisibleLimitsRect();
    return 1;
}

int CGPreviewWindow::DoOnZoom()
{
    CTRect rect = GetVisibleLimitsRect();
    // Both axes are widened in statements of their own; joined in one || expression, the value
    // axis would be skipped whenever the time axis had changed.
    const bool time = m_labeller.WidenZoom(this, m_timeLabels, rect) != FALSE;
    const bool value = m_labeller.WidenZoom(this, m_valueLabels, rect) != FALSE;
    if (time || value) {
        GetAxis(atBottom).SetMinMax(rect.GetLeft(), rect.GetRight());
        GetAxis(atLeft).SetMinMax(rect.GetBottom(), rect.GetTop());
    } else if (m_zoomed) {
        m_kept = rect;
    }
    m_zoomed = TRUE;
    return 1;
}
