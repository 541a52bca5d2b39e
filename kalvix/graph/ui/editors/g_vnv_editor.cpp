/*
 * Edits a curve's limits and handle points on a chart: handles are dragged as points of a series,
 * and the minimum and maximum are cursor tools on the left axis. The member arrays and limits hold
 * the state, and the chart is loaded from them. A handle drag passes from click to move to
 * release, with the owner's callbacks able to refuse the start and to refuse or adjust each move.
 * Tool changes made by the code itself are wrapped in m_suppressToolChange, so they are not
 * mistaken for the user's.
 */
#include "kalvix/graph/ui/editors/g_vnv_editor.h"

#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"

#include <algorithm>

namespace {

// The plausible range of a mouse position: up to 21 days, 0..10000 degrees.
bool PlausibleVnvPosition(double time, double value)
{
    // 21 days are 21 * 86,400,000 = 1.8144e9 ms. The limits themselves are excluded, so a pointer
    // exactly at time 0 or value 0 is not reported.
    return time > 0 && time < 1.8144e9 && value > 0 && value < 10000;
}

} // namespace

CGVNVEditor::CGVNVEditor(QWidget* parent) : CGPreviewWindow(parent)
{
    m_timeLabels.timeAxis = 1;
    m_timeLabels.axisCode = atBottom;
    m_timeLabels.smallestStep = 10.0;
    m_timeLabels.fewestLabels = 3;
    m_timeLabels.mostLabels = 6;
    m_valueLabels.timeAxis = 0;
    m_valueLabels.axisCode = atLeft;
    m_valueLabels.smallestStep = 0.2;
    m_valueLabels.fewestLabels = 3;
    m_valueLabels.mostLabels = 5;
}

BOOL CGVNVEditor::Create(QWidget* parent, const CRect& rect)
{
    CGraphPreview::Create(parent, rect);
    m_created = true;
    // Has to precede LoadSeries, which fills the series by the indices that SetupChart stores.
    SetupChart();
    LoadSeries();
    return TRUE;
}

void CGVNVEditor::SetupChart()
{
    SetBackWallColor(m_backColour);
    SetTitleText(0, m_header);
    SetLegendVisible(m_showLegend);
    CTAxis left = GetAxis(atLeft), bottom = GetAxis(atBottom);
    left.SetMinMax(0, 100);
    left.SetValueFormat("###0.#");
    left.SetTitle(m_valueTitle);
    bottom.SetMinMax(0, 60000);
    bottom.SetValueFormat("#######0.###");
    bottom.SetTitle(m_timeTitle);
    for (CTAxis* axis : {&left, &bottom}) {
        axis->GetTicksPen().SetColor(RGB(0, 0, 0));
        axis->GetMinorTicksPen().SetColor(RGB(0, 0, 0));
        axis->GetInnerTicksPen().SetColor(RGB(0, 0, 0));
    }
    // Replaces the 5 set by the constructor once the chart is set up.
    m_valueLabels.mostLabels = 7;
    SetPanelColor(RGB(255, 255, 255));
    SetPanelMargin(3, 1, 4, 5);
    // Curve and handles are separate series, so DoOnClickSeries can tell a click on a handle from
    // one on the curve by its index.
    m_curveSeries = AddSeries(nullptr, "Curve", scLine);
    GetSeries(m_curveSeries).SetColor(m_curveColour);
    m_handleSeries = AddSeries(nullptr, "Handles", scPoint);
    GetSeries(m_handleSeries).SetCursor(crHandPoint);
    // Setting a tool's value can raise a change event. Without the flag, DoOnCursorToolChange
    // would treat these starting values as a drag, clamp them against the handles and tell the
    // owner.
    m_suppressToolChange = true;
    const std::pair<long*, std::pair<double, COLORREF>> tools[] = {{&m_minimumTool, {m_minimum, m_minimumColour}},
                                                                   {&m_maximumTool, {m_maximum, m_maximumColour}}};
    for (const auto& [index, setting] : tools) {
        *index = AddTool(tcCursor);
        CTTool tool = GetTool(*index);
        tool.SetAxis(atLeft);
        tool.SetValue(setting.first);
        tool.GetPen().SetColor(setting.second);
        tool.GetPen().SetWidth(2);
        tool.GetPen().SetStyle(psSolid);
        // With editing off the tools are inactive, and DrawLimitLine paints the lines itself.
        tool.SetActive(m_editingEnabled);
    }
    m_suppressToolChange = false;
    SetZoomEnabled(TRUE);
    ApplyChartCharset(this);
}

void CGVNVEditor::LoadSeries()
{
    if (!IsReady())
        return;
    CTSeries handles = GetSeries(m_handleSeries);
    handles.Clear();
    // Handle coordinates go in as they are, without the converters used for the curve, so they
    // must already be in axis units. A point's index in the series equals its handle number, which
    // the click and move code depends on.
    for (int i = 0; i < kHandleCount; ++i)
        handles.AddXY(m_handleTimes[static_cast<size_t>(i)], m_handleValues[static_cast<size_t>(i)], std::string(),
                      m_handleColours[static_cast<size_t>(i)]);
    // An empty curve or one with unequal array lengths is not loaded, and the series keeps its
    // earlier points. SetCurve therefore clears the series itself when given no points.
    if (!m_curveTimes.empty() && m_curveTimes.size() == m_curveValues.size())
        FillCurveSeries();
    GetAxis(atLeft).SetVisible(m_showAxes);
    GetAxis(atBottom).SetVisible(m_showAxes);
    SetBackWallColor(m_backColour);
    Repaint();
}

void CGVNVEditor::FillCurveSeries()
{
    CTSeries curve = GetSeries(m_curveSeries);
    curve.Clear();
    curve.SetColor(m_curveColour);
    curve.SetActive(!m_curveTimes.empty());
    curve.SetShowInLegend(FALSE);
    curve.SetPointerStyle(0);
    curve.SetPointerSize(2);
    curve.SetPointerVisible(FALSE);
    curve.SetTitle("Curve");
    for (size_t i = 0; i < m_curveTimes.size(); ++i) {
        // Converts local copies, so the stored arrays keep the caller's values and a further load
        // does not convert them twice.
        double time = m_curveTimes[i], value = m_curveValues[i];
        ConvertValue(&m_timeConverter, {.channel = 0, .value = &time});
        ConvertValue(&m_valueConverter, {.channel = 0, .value = &value});
        curve.AddXY(time, value);
    }
}

// --- data ---------------------------------------------------------------------------------

int CGVNVEditor::SetCurve(int count, const double* times, const double* values)
{
    // A count of 0 is valid, even with null pointers, and removes the curve. Before the chart is
    // ready the data is refused with 0 and not kept, so the caller has to set it again later.
    if (!IsReady() || count < 0 || (count > 0 && (!times || !values)))
        return 0;
    m_curveTimes.assign(times, times + count);
    m_curveValues.assign(values, values + count);
    LoadSeries();
    if (m_curveTimes.empty())
        GetSeries(m_curveSeries).Clear();
    return 1;
}

// Stores the point even without a chart, and LoadSeries plots it later. An index out of range is
// ignored. The owner's callbacks are not called, so m_handleMove's owner may use it freely.
void CGVNVEditor::SetHandlePoint(int index, double time, double value)
{
    if (index < 0 || index >= kHandleCount)
        return;
    m_handleTimes[static_cast<size_t>(index)] = time;
    m_handleValues[static_cast<size_t>(index)] = value;
    if (IsReady()) {
        CTSeries handles = GetSeries(m_handleSeries);
        // The series holds handle points only after LoadSeries has run, so a point not yet there
        // is not touched.
        if (index < handles.GetCount())
            handles.SetXYValue(index, time, value);
        Repaint();
    }
}

void CGVNVEditor::GetHandlePoint(int index, double& time, double& value) const
{
    // With an index out of range, time and value keep whatever the caller had in them.
    if (index < 0 || index >= kHandleCount)
        return;
    time = m_handleTimes[static_cast<size_t>(index)];
    value = m_handleValues[static_cast<size_t>(index)];
}

// Moves a limit's tool without the move being handled as a user's drag. A negative index means
// there is no tool, and nothing happens.
void CGVNVEditor::MoveTool(long index, double value)
{
    if (index < 0)
        return;
    m_suppressToolChange = true;
    GetTool(index).SetValue(value);
    m_suppressToolChange = false;
}

// Takes the maximum first. Unlike a drag, the values are not held clear of the handles and
// m_limitsChanged is not called. Without a chart they are just stored, and SetupChart gives them
// to the tools.
void CGVNVEditor::SetLimits(double maximum, double minimum)
{
    if (maximum == m_maximum && minimum == m_minimum)
        return;
    m_maximum = maximum;
    m_minimum = minimum;
    if (IsReady()) {
        MoveTool(m_maximumTool, maximum);
        MoveTool(m_minimumTool, minimum);
        Repaint();
    }
}

void CGVNVEditor::GetLimits(double& maximum, double& minimum) const
{
    maximum = m_maximum;
    minimum = m_minimum;
}

// --- appearance -------------------------------------------------------------------------

void CGVNVEditor::SetBackColour(COLORREF colour)
{
    if (colour == m_backColour)
        return;
    m_backColour = colour;
    if (IsReady()) {
        SetBackWallColor(colour);
        Repaint();
    }
}

void CGVNVEditor::SetShowLegend(int show)
{
    if (show == m_showLegend)
        return;
    m_showLegend = show;
    SetLegendVisible(show);
}

void CGVNVEditor::SetTitle(const std::string& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Repaint();
}

void CGVNVEditor::SetHeader(const std::string& header)
{
    if (header == m_header)
        return;
    m_header = header;
    SetTitleText(0, header);
    Repaint();
}

void CGVNVEditor::SetTimeAxisTitle(const std::string& title)
{
    if (title == m_timeTitle)
        return;
    m_timeTitle = title;
    GetAxis(atBottom).SetTitle(title);
    Repaint();
}

void CGVNVEditor::SetValueAxisTitle(const std::string& title)
{
    if (title == m_valueTitle)
        return;
    m_valueTitle = title;
    GetAxis(atLeft).SetTitle(title);
    Repaint();
}

void CGVNVEditor::SetMaximumLabel(const std::string& label)
{
    if (label == m_maximumLabel)
        return;
    m_maximumLabel = label;
    Repaint();
}

void CGVNVEditor::SetMinimumLabel(const std::string& label)
{
    if (label == m_minimumLabel)
        return;
    m_minimumLabel = label;
    Repaint();
}

// --- view ---------------------------------------------------------------------------------

void CGVNVEditor::SetRange(double left, double right, double bottom, double top)
{
    // The rectangle takes left, top, right, bottom, an order that differs from this method's
    // parameters.
    m_kept = CTRect(left, top, right, bottom);
    GetAxis(atBottom).SetMinMax(left, right);
    GetAxis(atLeft).SetMinMax(bottom, top);
    // Read back after both axes are set, so it holds the limits as the chart reports them, not the
    // arguments.
    m_lastSet = GetVisibleLimitsRect();
    Repaint();
}

int CGVNVEditor::GetVisibleRange(double& left, double& right, double& bottom, double& top) const
{
    // When this returns 0, the four outputs are left unchanged.
    if (!IsReady())
        return 0;
    const CTRect r = GetVisibleLimitsRect();
    left = r.GetLeft();
    right = r.GetRight();
    bottom = r.GetBottom();
    top = r.GetTop();
    return 1;
}

// --- drawing ---------------------------------------------------------------------------------

void CGVNVEditor::DrawLimitLine(long index, double value, COLORREF colour, const std::string& label)
{
    if (index < 0)
        return;
    CTTool tool = GetTool(index);
    const CTRect visible = GetVisibleLimitsRect();
    // Both ends count as visible. With an axis from 0 to 100, a limit of 100 is shown, while one
    // of 120 has its tool switched off and gets neither line nor label.
    const bool shown = visible.GetBottom() <= value && value <= visible.GetTop();
    tool.SetActive(shown && m_editingEnabled);
    if (!shown)
        return;
    const SPixelBox box = GetPixelChartBox(this);
    CTCanvas canvas = GetCanvas();
    CCanvasStateSaver saver(canvas);
    // Remembered here and put back at the end, as the label changes the canvas's background
    // colour.
    const COLORREF back = canvas.GetBackColor();
    const long y = GetAxis(atLeft).CalcYPosValue(value);
    if (!label.empty()) {
        const long h = canvas.TextHeight("M");
        canvas.GetFont().SetColor(colour);
        canvas.GetFont().GetState()->charSet = GetUICharSet();
        canvas.SetBackColor(m_backColour);
        canvas.SetBackMode(2);
        // The text ends 2 pixels short of the right edge and 2 above the line: with y = 200 and a
        // text height of 12 it starts at 186 and ends at 198.
        canvas.TextOut(box.right - 2 - canvas.TextWidth(label), y - 2 - h, label);
    }
    // An active tool shows the line while editing is on. With editing off the tool is inactive, so
    // the line is painted here in the same width and style that SetupChart gives the tool.
    if (!m_editingEnabled) {
        canvas.GetPen().SetColor(colour);
        canvas.GetPen().SetWidth(2);
        canvas.GetPen().SetStyle(psSolid);
        canvas.Line(box.left, y, box.right, y);
    }
    canvas.SetBackColor(back);
}

int CGVNVEditor::DoOnBeforeDrawAxes()
{
    if (!IsReady())
        return 0;
    const CRect chart = GetChartRect();
    CTCanvas canvas = GetCanvas();
    // Line and label stay inside the chart area, even for a limit close to the top, where the
    // label would reach beyond it.
    canvas.ClipRectangle(chart.left + 1, chart.top + 1, chart.right - 1, chart.bottom - 1);
    DrawLimitLine(m_maximumTool, m_maximum, m_maximumColour, m_maximumLabel);
    DrawLimitLine(m_minimumTool, m_minimum, m_minimumColour, m_minimumLabel);
    canvas.UnClipRectangle();
    return 1;
}

int CGVNVEditor::DoOnAfterDraw()
{
    DrawTitleBox(m_title, false);
    return 1;
}

// --- handles --------------------------------------------------------------------------------

int CGVNVEditor::DoOnClickSeries(long seriesIndex, long valueIndex, long button, long shift, long x, long y)
{
    // A drag starts only from a handle, with button 1 and no shift state, and not while another
    // drag is running.
    if (!m_editingEnabled || !IsReady() || m_dragging || seriesIndex != m_handleSeries || button != 1 || shift != 0)
        return 0;
    if (valueIndex < 0 || valueIndex >= kHandleCount)
        return 0;
    ChartStopMouse();
    const int handle = static_cast<int>(valueIndex);
    // The owner has to agree: without a callback, or when it returns 0, no drag begins. It is
    // given the handle's stored position, not the clicked pixel.
    if (!m_handleDrag || m_handleDrag({.editor = this, .starting = 1, .handle = handle,
                                       .time = m_handleTimes[static_cast<size_t>(handle)],
                                       .value = m_handleValues[static_cast<size_t>(handle)]}) == 0)
        return 0;
    m_dragHandle = handle;
    m_dragX = x;
    m_dragY = y;
    m_dragging = TRUE;
    return 1;
}

void CGVNVEditor::TellMousePosition(double time, double value)
{
    // The callback gets the addresses of this method's own copies, so changing them has no effect
    // on the caller.
    if (m_mousePosition && PlausibleVnvPosition(time, value))
        m_mousePosition({.editor = this, .time = &time, .value = &value});
}

int CGVNVEditor::DoOnMouseMove(long, long x, long y)
{
    // Pixels are turned into axis values here, for dragging and for plain movement alike.
    double time = GetAxis(atBottom).CalcPosPoint(x);
    double value = GetAxis(atLeft).CalcPosPoint(y);
    if (!m_dragging) {
        TellMousePosition(time, value);
        return 0;
    }
    ChartStopMouse();
    int moved = 0;
    // The owner receives pointers and may adjust the position, for instance hold the time fixed,
    // before it is stored. A result of 0, or no callback, leaves the handle where it was. The
    // position reported below then includes any adjustment.
    if (m_handleMove && m_handleMove({.editor = this, .handle = m_dragHandle, .time = &time, .value = &value}) != 0) {
        SetHandlePoint(m_dragHandle, time, value);
        moved = 1;
    }
    TellMousePosition(time, value);
    return moved;
}

int CGVNVEditor::DoOnMouseUp(long, long, long, long)
{
    if (!m_dragging)
        return 0;
    // Cleared before the callback, so the owner is told once the drag is already over. The
    // position passed on is the last one accepted, which may differ from where the button was
    // released. The callback's result is not used here.
    m_dragging = FALSE;
    if (m_handleDrag)
        m_handleDrag({.editor = this, .starting = 0, .handle = m_dragHandle,
                      .time = m_handleTimes[static_cast<size_t>(m_dragHandle)],
                      .value = m_handleValues[static_cast<size_t>(m_dragHandle)]});
    return 1;
}

// --- limits --------------------------------------------------------------------------------

int CGVNVEditor::DoOnCursorToolChange(long index, long, long, double, double, long, long)
{
    // Ignores changes made by SetupChart and MoveTool, including the MoveTool calls below, which
    // could otherwise lead back into this method.
    if (m_suppressToolChange || !m_editingEnabled)
        return 0;
    if (index != m_minimumTool && index != m_maximumTool)
        return 0;
    const double value = GetTool(index).GetValue();
    if (index == m_minimumTool) {
        // The minimum stays at least 1 below handle 2. With that handle at 50 the bound is 49:
        // dragging to 60 stores 49 and moves the tool back there, while dragging to 30 is kept.
        const double bound = m_handleValues[2] - 1;
        m_minimum = std::min(value, bound);
        if (value >= bound)
            MoveTool(index, m_minimum);
    } else {
        // The mirror case: the maximum stays at least 1 above handle 0. With that handle at 80 the
        // bound is 81, so 70 becomes 81 and 95 is kept.
        const double bound = m_handleValues[0] + 1;
        m_maximum = std::max(value, bound);
        if (value <= bound)
            MoveTool(index, m_maximum);
    }
    // Told after clamping, so the owner gets the limits in force and not the raw tool position.
    if (m_limitsChanged)
        m_limitsChanged({.editor = this, .minimum = m_minimum, .maximum = m_maximum});
    Repaint();
    return 2;
}

// --- zoom ------------------------------------------------------------------------------------

int CGVNVEditor::DoOnUndoZoom()
{
    // An owner's callback replaces the base class's handling entirely, so it has to set the wanted
    // range itself, for example through SetRange.
    if (m_undoZoom) {
        m_undoZoom(this);
        return 1;
    }
    return CGPreviewWindow::DoOnUndoZoom();
}

int CGVNVEditor::DoOnDblClick()
{
    // A callback takes the place of the zoom reset; the two are not combined.
    if (m_doubleClick)
        m_doubleClick(this);
    else
        UndoZoom();
    return 1;
}
