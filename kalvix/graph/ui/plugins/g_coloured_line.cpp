/*
 * Shows marker lines at fixed axis values, each a record here paired with a colour line tool of
 * the chart. The record holds the settings: setters change it and ApplyLine copies it to the tool.
 * Before the chart is drawn, tools whose value lies outside the visible axis range are switched
 * off; before the series are drawn, labels are written for the lines whose tools are still on. The
 * label step therefore relies on the range step having run first. Records are created on attach
 * and dropped on detach, so settings do not outlive the chart connection.
 */
#include "kalvix/graph/ui/plugins/g_coloured_line.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <algorithm>

CGColouredLine::CGColouredLine() : CGraphPlugin("CGColouredLine")
{
    RemoveAll();
}

CGColouredLine::~CGColouredLine()
{
    ReplaceMemberPtr(m_callback, nullptr);
    RemoveAll();
}

// Removes the tools last first. They were added in rising order, and taking out a lower index
// first would shift the ones still to be removed: with tools 4, 5 and 6, removing 4 turns 5 into
// 4.
void CGColouredLine::RemoveAll()
{
    CGraph* graph = GetAttachedGraph();
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
        if (graph && (*it)->tool >= 0)
            graph->RemoveTool((*it)->tool);
    m_lines.clear();
}

// The index check the setters and getters rely on. Null means out of range, which is the case for
// any index while the list is empty, before attach and after RemoveAll; setters then do nothing.
CGColouredLine::SLine* CGColouredLine::Line(int index) const
{
    return index >= 0 && index < static_cast<int>(m_lines.size()) ? m_lines[index].get() : nullptr;
}

CTTool CGColouredLine::GetLineTool(int line) const
{
    const SLine* l = Line(line);
    CGraph* graph = GetAttachedGraph();
    if (!l || !graph || l->tool < 0)
        return CTTool();
    return graph->GetTool(l->tool);
}

void CGColouredLine::Repaint()
{
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

// Returns 0 for a bad index, otherwise what ApplyLine returns. The flag is the caller's wish only:
// the tool is on just while the plug-in is also enabled and visible and, at drawing time, the
// value is in range.
int CGColouredLine::SetActive(int line, BOOL active)
{
    SLine* l = Line(line);
    if (!l)
        return 0;
    l->active = active;
    return ApplyLine(line);
}

void CGColouredLine::SetPen(int line, COLORREF colour, int style, int width)
{
    if (SLine* l = Line(line)) {
        l->colour = colour;
        l->style = style;
        l->width = width;
        ApplyLine(line);
    }
}

void CGColouredLine::SetAxis(int line, int axis)
{
    if (SLine* l = Line(line)) {
        l->axis = axis;
        ApplyLine(line);
    }
}

void CGColouredLine::SetAllowDrag(int line, BOOL allow)
{
    if (SLine* l = Line(line)) {
        l->allowDrag = allow;
        ApplyLine(line);
    }
}

void CGColouredLine::SetValue(int line, double value)
{
    if (SLine* l = Line(line)) {
        l->value = value;
        ApplyLine(line);
    }
}

// The tool carries no label text, so it takes a repaint, which leads to DrawLabels, to show the
// change. The same holds for the label position.
void CGColouredLine::SetLabel(int line, const std::string& label)
{
    if (SLine* l = Line(line)) {
        l->label = label;
        ApplyLine(line);
        Repaint();
    }
}

void CGColouredLine::SetLabelPosition(int line, int position)
{
    if (SLine* l = Line(line)) {
        l->labelPosition = position;
        ApplyLine(line);
        Repaint();
    }
}

// Like the getters below, returns FALSE for a bad index and leaves the output argument untouched.
BOOL CGColouredLine::GetActive(int line, BOOL& active) const
{
    const SLine* l = Line(line);
    if (l)
        active = l->active;
    return l != nullptr;
}

BOOL CGColouredLine::GetPen(int line, COLORREF& colour, int& style, int& width) const
{
    const SLine* l = Line(line);
    if (l) {
        colour = l->colour;
        style = l->style;
        width = l->width;
    }
    return l != nullptr;
}

BOOL CGColouredLine::GetAxis(int line, int& axis) const
{
    const SLine* l = Line(line);
    if (l)
        axis = l->axis;
    return l != nullptr;
}

BOOL CGColouredLine::GetAllowDrag(int line, BOOL& allow) const
{
    const SLine* l = Line(line);
    if (l)
        allow = l->allowDrag;
    return l != nullptr;
}

BOOL CGColouredLine::GetValue(int line, double& value) const
{
    const SLine* l = Line(line);
    if (l)
        value = l->value;
    return l != nullptr;
}

BOOL CGColouredLine::GetLabel(int line, std::string& label) const
{
    const SLine* l = Line(line);
    if (l)
        label = l->label;
    return l != nullptr;
}

BOOL CGColouredLine::GetLabelPosition(int line, int& position) const
{
    const SLine* l = Line(line);
    if (l)
        position = l->labelPosition;
    return l != nullptr;
}

// Reports where the label stood at the last drawing. The boxes are emptied before each drawing of
// the series, so a line whose label was not written gives FALSE.
BOOL CGColouredLine::GetLabelBox(int line, CRect& box) const
{
    const SLine* l = Line(line);
    if (l == nullptr || l->labelBox.IsRectEmpty())
        return FALSE;
    box = l->labelBox;
    return TRUE;
}

// Finds the chart index of the n-th colour line tool, counting only that class. If tools 1 and 3
// are colour lines, n = 1 passes over tool 1 and gives 3. On FALSE toolIndex is unchanged.
BOOL CGColouredLine::FindColourLineTool(int n, long& toolIndex) const
{
    CGraph* graph = GetAttachedGraph();
    if (!graph || n < 0 || n >= kLineCount)
        return FALSE;
    int found = 0;
    for (long i = 0; i < graph->GetToolCount(); ++i) {
        if (graph->GetTool(i).GetToolClass() != tcColorLine)
            continue;
        if (found++ == n) {
            toolIndex = i;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CGColouredLine::OnAttach(CGraph* graph)
{
    // A chart that already has a colour line tool is refused, before anything is added to it.
    // Tools of that class found later by counting thus start with the ones created here.
    for (long i = 0; i < graph->GetToolCount(); ++i)
        if (graph->GetTool(i).GetToolClass() == tcColorLine)
            return FALSE;
    m_lines.clear();
    for (int i = 0; i < kLineCount; ++i) {
        auto line = std::make_unique<SLine>();
        line->tool = graph->AddTool(tcColorLine);
        m_lines.push_back(std::move(line));
    }
    // The plug-in is listed (attached) only after OnAttach; the tools are
    // set up directly here.
    for (auto& line : m_lines) {
        CTTool tool = graph->GetTool(line->tool);
        // Tools start switched off; ApplyLine or the range check before drawing turns on those
        // whose record is active.
        tool.SetActive(FALSE);
        tool.GetPen().SetColor(line->colour);
        tool.GetPen().SetStyle(line->style);
        tool.GetPen().SetWidth(line->width);
        tool.SetAxis(line->axis);
        tool.SetValue(line->value);
    }
    return TRUE;
}

void CGColouredLine::OnDetach(CGraph*)
{
    RemoveAll();
}

// Copies a whole record to its tool. The axis range is not looked at here, so a line outside it
// may be switched on until DoOnBeforeDrawChart switches it off again.
BOOL CGColouredLine::ApplyLine(int index)
{
    SLine* l = Line(index);
    CGraph* graph = GetAttachedGraph();
    if (!l || !graph || l->tool < 0)
        return FALSE;
    CTTool tool = graph->GetTool(l->tool);
    if (tool.IsEmpty())
        return FALSE;
    tool.SetActive(l->active && IsEnabled() && IsVisible());
    CTPen pen = tool.GetPen();
    pen.SetColor(l->colour);
    pen.SetStyle(l->style);
    pen.SetWidth(l->width);
    pen.SetVisible(TRUE);
    tool.SetAxis(l->axis);
    tool.SetAllowDrag(l->allowDrag);
    tool.SetValue(l->value);
    return TRUE;
}

void CGColouredLine::OnRefresh(BOOL, BOOL)
{
    if (!IsReady())
        return;
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i)
        if (m_lines[i]->tool >= 0)
            ApplyLine(i);
    Repaint();
}

// Only the on/off state depends on the enabled and visible flags, so pens, axes and values are
// left alone. Visibility changes take the same path.
void CGColouredLine::OnEnableChanged()
{
    if (!IsReady())
        return;
    for (int i = static_cast<int>(m_lines.size()) - 1; i >= 0; --i)
        GetLineTool(i).SetActive(m_lines[i]->active && IsEnabled() && IsVisible());
    Repaint();
}

void CGColouredLine::OnVisibleChanged()
{
    OnEnableChanged();
}

// Needs an attached graph and does not check for one; callers test IsReady first.
void CGColouredLine::RefreshRanges()
{
    CGraph* graph = GetAttachedGraph();
    const double left = graph->GetAxisScalesMin(atBottom);
    const double right = graph->GetAxisScalesMax(atBottom);
    // The axis maximum goes in as top and the minimum as bottom, so an axis from 0 to 250 gives
    // bottom 0 and top 250, in axis values rather than pixels.
    m_leftRange.Set(left, graph->GetAxisScalesMax(atLeft), right, graph->GetAxisScalesMin(atLeft));
    m_rightRange.Set(left, graph->GetAxisScalesMax(atRight), right, graph->GetAxisScalesMin(atRight));
}

// Switches each active line's tool by whether its value is in view. The bounds are exclusive: on
// an axis from 0 to 250 a line at 249.9 shows and one at 250 does not. Top-axis lines are tested
// against the bottom axis's range, and a line on any axis other than these four stays off.
int CGColouredLine::DoOnBeforeDrawChart(CGraph*)
{
    if (!IsReady())
        return 1;
    RefreshRanges();
    const bool shown = IsEnabled() && IsVisible();
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        const SLine& l = *m_lines[i];
        if (!l.active || l.tool < 0)
            continue;
        bool inside = false;
        if (l.axis == atLeft)
            inside = m_leftRange.GetBottom() < l.value && l.value < m_leftRange.GetTop();
        else if (l.axis == atRight)
            inside = m_rightRange.GetBottom() < l.value && l.value < m_rightRange.GetTop();
        else if (l.axis == atTop || l.axis == atBottom)
            inside = m_leftRange.GetLeft() < l.value && l.value < m_leftRange.GetRight();
        GetLineTool(i).SetActive(inside && shown);
    }
    return 1;
}

int CGColouredLine::DoOnBeforeDrawSeries(CGraph*)
{
    // Emptied before the early return, so that a hidden or disabled plug-in reports no label
    // boxes.
    for (const auto& l : m_lines)
        l->labelBox.SetRectEmpty();
    if (!IsReady() || !IsEnabled() || !IsVisible())
        return 0;
    RefreshRanges();
    DrawLabels();
    return 1;
}

namespace g_coloured_line {
struct SLabelPlace
{
    const std::string* text = nullptr;
    long x = 0, y = 0;
    long alignment = TA_LEFT;
    double angle = 0;
    CRect box;
};

// The pixel box a label will cover, matching how the text is drawn from its point. For x 100, y
// 50, w 40, h 12: level text covers 100 to 140 across, or 60 to 100 when right-aligned; turned
// text covers 10 to 50 down, or 50 to 90 when right-aligned. Any angle other than 0 counts as a
// quarter turn.
CRect LabelBox(long x, long y, long w, long h, long alignment, double angle)
{
    if (angle == 0)
        return alignment == TA_RIGHT ? CRect(x - w, y, x, y + h) : CRect(x, y, x + w, y + h);
    // Turned a quarter: the text reads upwards from its point.
    return alignment == TA_RIGHT ? CRect(x, y, x + h, y + w) : CRect(x, y - w, x + h, y);
}

// Boxes that merely share an edge do not overlap.
bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
} // namespace g_coloured_line

// Works in two passes: places all labels, moving those that collide, then writes them. Lines of
// lower index are placed first and keep their spot; later ones give way.
void CGColouredLine::DrawLabels()
{
    using g_coloured_line::SLabelPlace;
    CGraph* graph = GetAttachedGraph();
    CTCanvas canvas = graph->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    CTFont f = canvas.GetFont();
    const std::string face = LoadStringText(34002);
    if (!face.empty())
        f.SetName(face);
    f.SetHeight(11);
    f.SetCharset(GetUICharSet());
    f.SetColor(RGB(0, 0, 0));
    canvas.SetBackMode(TRANSPARENT);
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    canvas.GetPen().SetWidth(0);
    canvas.GetPen().SetStyle(psSolid);

    const SPixelBox box = GetPixelChartBox(graph);
    const long left = box.left, right = box.right, top = box.top, bottom = box.bottom, back = box.back;
    const long h = canvas.TextHeight("M");
    constexpr long kGap = 8;
    std::vector<SLabelPlace> placed;
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        SLine& line = *m_lines[i];
        // The tool's state, set by DoOnBeforeDrawChart, keeps labels of out-of-range lines from
        // being written.
        if (!line.active || line.label.empty() || !GetLineTool(i).GetActive())
            continue;
        SLabelPlace label;
        label.text = &line.label;
        const long w = canvas.TextWidth(line.label);
        const long g = line.width;
        const int p = line.labelPosition;
        // Positions 0 to 2 lie above or left of the line, 3 to 5 below or right of it; the
        // remainder by 3 picks start, middle or end. Position 4 on a horizontal line is below and
        // centred: with the line at pixel 200 and width 1, y is 201.
        if (p >= 0 && p <= 5) {
            const bool before = p < 3;
            const int place = p % 3;
            if (line.axis == atLeft || line.axis == atRight) {
                const long at = graph->GetAxis(line.axis).CalcYPosValue(line.value);
                label.y = before ? at - h - g : at + g;
                const long centre = left + (right - left) / 2;
                label.x = place == 0 ? left + 10 : place == 1 ? centre - w / 2 : right - 10;
                label.alignment = place == 2 ? TA_RIGHT : TA_LEFT;
            } else {
                const long at = graph->GetAxis(line.axis).CalcXPosValue(line.value);
                label.x = before ? at - h - g : at + g;
                // Turned text runs upwards from y, so centring adds half its width: top 20, bottom
                // 220 and w 60 give 220 - 100 + 30 = 150, a label from 150 up to 90.
                label.y = place == 0 ? bottom - 10 : place == 1 ? bottom - (bottom - top) / 2 + w / 2 : top + 10;
                label.alignment = place == 2 ? TA_RIGHT : TA_LEFT;
                label.angle = 90;
            }
        }
        // Lines close together (limits a few units apart on a wide scale)
        // would write their labels over each other: a label that meets one
        // already placed moves along its own line, past the other one.
        label.box = g_coloured_line::LabelBox(label.x, label.y, w, h, label.alignment, label.angle);
        // A label moves in one direction only and clears the box it hit by 8 pixels, so it cannot
        // meet that box again. One move per placed label is thus enough, and the loop ends.
        for (size_t tries = 0; tries <= placed.size(); ++tries) {
            const auto hit = std::find_if(placed.begin(), placed.end(), [&](const SLabelPlace& other) {
                return g_coloured_line::Overlap(label.box, other.box);
            });
            if (hit == placed.end())
                break;
            if (label.angle == 0 && label.alignment == TA_RIGHT)
                label.x = hit->box.left - kGap;
            else if (label.angle == 0)
                label.x = hit->box.right + kGap;
            else if (label.alignment == TA_RIGHT)
                label.y = hit->box.bottom + kGap;
            else
                label.y = hit->box.top - kGap;
            label.box = g_coloured_line::LabelBox(label.x, label.y, w, h, label.alignment, label.angle);
        }
        line.labelBox = label.box;
        placed.push_back(label);
    }
    for (const SLabelPlace& label : placed) {
        // The alignment must be the one LabelBox was given, or the text would fall outside the box
        // recorded for it.
        canvas.SetTextAlign(label.alignment);
        canvas.RotateLabel3D(label.x, label.y, back, *label.text, label.angle);
    }
}
