/*
 * Keeps cursor times, drawn flags and labels in three parallel vectors and turns mouse positions
 * into new times. A chart paint clears the drawn flags first and calls Draw at its end; between
 * paints MoveCursor calls Draw twice, to remove the line at the old time and show it at the new
 * one. A drag needs a mouse move first, since that picks the cursor under the pointer. The press
 * then starts the drag, further moves shift the cursor and notify the observers, and the release
 * hands it to the drop callback.
 */
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/qt_convert.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

CGAxes* FindAxesPlugin(const CGraphPlugin* plugin)
{
    // Gives null for a null plug-in, for one without a chart and for a found plug-in of another
    // type, so callers need a single check.
    CGraph* graph = plugin ? plugin->GetAttachedGraph() : nullptr;
    return graph ? dynamic_cast<CGAxes*>(graph->FindPlugin("CGAxes")) : nullptr;
}

CGDraggableCursor::CGDraggableCursor() : CGraphPlugin("CGDraggableCursor")
{
    Reset();
}

CGDraggableCursor::~CGDraggableCursor() = default;

void CGDraggableCursor::Reset()
{
    // Leaves one cursor at -1 ms rather than none, so index 0 is usable right after construction.
    // Observers and the drop callback are kept.
    m_times.assign(1, CMilliseconds(-1));
    m_drawn.assign(1, 0);
    m_labels.assign(1, std::string());
    m_labelsShown = FALSE;
    m_hovering = FALSE;
    m_dragging = FALSE;
    m_dragIndex = -1;
    m_requiredShift = 0;
}

void CGDraggableCursor::AddCursor(const CMilliseconds& time)
{
    m_times.push_back(time);
    m_drawn.push_back(0);
    m_labels.emplace_back();
}

void CGDraggableCursor::RemoveCursor(int index)
{
    if (index < 0 || index >= GetCursorCount())
        return;
    // One index addresses all three vectors, so they must shrink together. Cursors behind the
    // removed one move down by one index.
    m_times.erase(m_times.begin() + index);
    m_drawn.erase(m_drawn.begin() + index);
    m_labels.erase(m_labels.begin() + index);
}

void CGDraggableCursor::SetCursorTime(const CMilliseconds& time, BOOL redraw, int index)
{
    // This path can refuse a time that breaks the cursor order. The path below stores the snapped
    // time without that check and leaves the screen alone.
    if (IsActive() && IsVisible() && redraw) {
        MoveCursor(time, index);
        return;
    }
    if (index >= 0 && index < GetCursorCount())
        m_times[index] = SnapTime(time);
}

CMilliseconds CGDraggableCursor::GetCursorTime(int index) const
{
    // An unknown index gives 0 ms, which is also a possible cursor time.
    return index >= 0 && index < GetCursorCount() ? m_times[index] : CMilliseconds(0);
}

BOOL CGDraggableCursor::IsCursorDrawn(int index) const
{
    return index >= 0 && index < GetCursorCount() && m_drawn[index];
}

void CGDraggableCursor::SetCursorLabel(const std::string& label, int index)
{
    if (index >= 0 && index < GetCursorCount())
        m_labels[index] = label;
}

BOOL IsTimeAxisLength(const CGraphPlugin* plugin)
{
    CGAxes* axes = FindAxesPlugin(plugin);
    if (!axes)
        return FALSE;
    // The top axis is asked only when the bottom one is hidden.
    if (axes->IsAxisVisible(atBottom))
        return axes->IsAxisLength(atBottom);
    if (axes->IsAxisVisible(atTop))
        return axes->IsAxisLength(atTop);
    return FALSE;
}

BOOL CGDraggableCursor::IsLengthCursor() const
{
    return IsActive() ? IsTimeAxisLength(this) : FALSE;
}

BOOL CGDraggableCursor::OnAttach(CGraph* graph)
{
    // The cursor refuses a chart without an axes plug-in, so CGAxes has to be attached first.
    if (graph->CountPlugins("CGAxes") < 1)
        return FALSE;
    graph->Repaint();
    return TRUE;
}

void CGDraggableCursor::OnEnableChanged()
{
    if (IsActive())
        GetAttachedGraph()->Repaint();
}

void CGDraggableCursor::OnVisibleChanged()
{
    OnEnableChanged();
}

int CGDraggableCursor::DoOnAfterDraw(CGraph*)
{
    Draw();
    return 1;
}

int CGDraggableCursor::DoOnBeforeDrawChart(CGraph*)
{
    // The paint replaces the old lines, so Draw must start from 0 afterwards. A leftover 1 would
    // flip to 0 while the line is on screen.
    std::fill(m_drawn.begin(), m_drawn.end(), 0);
    return 0;
}

int CGDraggableCursor::DoOnBeforeDrawAxes(CGraph* chart)
{
    return DoOnBeforeDrawChart(chart);
}

long CGDraggableCursor::PixelOfTime(const CMilliseconds& time) const
{
    return GetAttachedGraph()->GetAxis(atBottom).CalcXPosValue(static_cast<double>(time.GetMilliseconds()));
}

CMilliseconds CGDraggableCursor::TimeAtPixel(long x) const
{
    // Rounds to the nearest millisecond: an axis value of 1499.6 becomes 1500.
    return CMilliseconds(static_cast<long long>(std::llround(GetAttachedGraph()->GetAxis(atBottom).CalcPosPoint(x))));
}

void CGDraggableCursor::Draw()
{
    if (!IsActive() || !IsVisible() || !IsEnabled())
        return;
    CGraph* graph = GetAttachedGraph();
    CTRect visible;
    GetVisibleRect(this, visible);
    CTRect box;
    long front = 0, back = 0;
    graph->GetChartBox(box, front, back);
    CTCanvas canvas = graph->GetCanvas();
    for (int i = 0; i < GetCursorCount(); ++i) {
        // During a drag only the dragged line is toggled; the others stay on screen as they are.
        if (m_dragging && i != m_dragIndex)
            continue;
        const double t = static_cast<double>(m_times[i].GetMilliseconds());
        if (t < visible.GetLeft() || t > visible.GetRight())
            continue;
        const long x = PixelOfTime(m_times[i]);
        // With a box from 50 to 450, lines at 53 to 447 are drawn.
        if (!(x > box.GetLeft() + 2 && x < box.GetRight() - 2))
            continue;
        CTPen pen = canvas.GetPen();
        const ChartPenState saved = *pen.GetState();
        *pen.GetState() = ChartPenState();
        pen.SetWidth(2);
        CDC* dc = canvas.GetHandleDC();
        const int oldRop = dc ? dc->SetROP2(R2_NOT) : 0;
        DrawCursorLine(x, box, front, back, i);
        if (dc)
            dc->SetROP2(oldRop);
        *pen.GetState() = saved;
        // Flipped rather than set, because a second Draw at the same place has just erased the
        // line.
        m_drawn[i] = !m_drawn[i];
    }
}

void CGDraggableCursor::DrawCursorLine(long x, const CTRect& box, long front, long, int index)
{
    CTCanvas canvas = GetAttachedGraph()->GetCanvas();
    canvas.MoveTo3D(x, static_cast<long>(box.GetBottom()), front);
    canvas.LineTo3D(x, static_cast<long>(box.GetTop()), front);
    if (!m_labelsShown || m_dragging || m_buttonDown || index < 0 || index >= GetCursorCount() || m_labels[index].empty())
        return;
    CTFont font = canvas.GetFont();
    const ChartFontState saved = *font.GetState();
    const std::string face = LoadStringText(34002);
    if (!face.empty())
        font.SetName(face);
    font.SetHeight(11);
    font.SetColor(RGB(0, 0, 0));
    const long h = canvas.TextHeight("M");
    const long width = canvas.TextWidth(m_labels[index]);
    // Once turned, the text's width counts as height: a label 80 wide and 12 high needs a box
    // taller than 92.
    if (width + h < box.GetBottom() - box.GetTop()) {
        // Turned by 90 degrees, up the line, to its left.
        CDC* dc = canvas.GetHandleDC();
        QPainter* painter = dc ? dc->GetPainter() : nullptr;
        if (painter) {
            const QPointF at = GetAttachedGraph()->Project(static_cast<double>(x - h - 2), box.GetTop() + h + 2,
                                                           static_cast<double>(front));
            painter->save();
            QFont qfont(kalvix::ui::ToQString(font.GetName()));
            qfont.setPixelSize(static_cast<int>(std::max(1L, font.GetHeight())));
            painter->setFont(qfont);
            painter->setPen(Qt::black);
            painter->translate(at);
            painter->rotate(-90);
            // After the turn, local x runs up the screen and local y to the right. With x 200, h
            // 12, width 80, box top 20 and a projection that changes nothing, the origin is (186,
            // 34): the text runs from y 114 up to 34 on a baseline at 198, 2 pixels left of the
            // line.
            painter->drawText(QPointF(-static_cast<double>(width), static_cast<double>(h)), kalvix::ui::ToQString(m_labels[index]));
            painter->restore();
        }
    }
    *font.GetState() = saved;
}

void CGDraggableCursor::MoveCursor(const CMilliseconds& requested, int index)
{
    if (index < 0 || index >= GetCursorCount())
        return;
    // Snapping comes first, so the tests below judge the time that will be stored.
    const CMilliseconds time = SnapTime(requested);
    if (time == m_times[index])
        return;
    // Cursors keep their order.
    if (index > 0 && time < m_times[index - 1])
        return;
    // A move past a neighbour is refused, not clamped: with 1000, 2000 and 3000, moving the middle
    // cursor to 3500 leaves it at 2000, while 3000 is accepted.
    if (index + 1 < GetCursorCount() && time > m_times[index + 1])
        return;
    // The old line must go before the time changes, since Draw takes its position from m_times.
    const bool drawn = m_drawn[index] != 0;
    if (drawn)
        Draw();
    m_times[index] = time;
    if (drawn || IsActive())
        Draw();
}

void CGDraggableCursor::NotifyObservers(int index)
{
    if (index < 0 || index >= GetCursorCount())
        return;
    // Handlers run in slot order and their results are ignored. The time pointer leads into
    // m_times, so it must not be kept once cursors are added or removed.
    for (const CursorMovedHandler& observer : m_observers)
        if (observer)
            observer(SCursorMovedEvent{this, &m_times[static_cast<size_t>(index)], index});
}

int CGDraggableCursor::DoOnMouseDown(CGraph* chart, long button, long shift, long x, long)
{
    // Set even for a press that is not taken, because it also holds back the labels until the
    // release.
    m_buttonDown = TRUE;
    if (!IsActive() || !IsEnabled() || !IsVisible() || button != 1 || shift != m_requiredShift || !m_hovering)
        return 0;
    chart->ChartStopMouse();
    MoveCursor(TimeAtPixel(x), m_dragIndex);
    m_dragging = TRUE;
    NotifyObservers(m_dragIndex);
    return 2;
}

int CGDraggableCursor::DoOnMouseMove(CGraph* chart, long shift, long x, long)
{
    if (!IsActive() || !IsEnabled() || !IsVisible())
        return 0;
    if (!m_dragging) {
        int found = -1;
        if (shift == m_requiredShift)
            for (int i = 0; i < GetCursorCount() && found < 0; ++i)
                if (std::labs(PixelOfTime(m_times[i]) - x) <= 5)
                    found = i;
        if (found >= 0) {
            m_hovering = TRUE;
            m_dragIndex = found;
            chart->SetChartCursor(crSizeWE);
        } else if (m_hovering) {
            m_hovering = FALSE;
            m_dragIndex = -1;
            chart->SetChartCursor(crDefault);
        }
        return 0;
    }
    if (!m_hovering)
        return 0;
    chart->ChartStopMouse();
    MoveCursor(TimeAtPixel(x), m_dragIndex);
    NotifyObservers(m_dragIndex);
    return 2;
}

int CGDraggableCursor::DoOnMouseUp(CGraph* chart, long, long, long x, long)
{
    m_buttonDown = FALSE;
    int result = 0;
    if (m_hovering)
        chart->SetChartCursor(crDefault);
    // Without a drop callback the cursor stays where the last mouse move put it and the result
    // stays 0.
    if (m_drop && m_hovering && m_dragging && m_dragIndex >= 0) {
        chart->ChartStopMouse();
        MoveCursor(TimeAtPixel(x), m_dragIndex);
        // Cleared before the callback, so the handler already sees IsDragging as false while
        // GetDragIndex still names the cursor.
        m_dragging = FALSE;
        m_drop(SCursorMovedEvent{this, &m_times[static_cast<size_t>(m_dragIndex)], m_dragIndex});
        result = 2;
    }
    m_hovering = FALSE;
    m_dragging = FALSE;
    m_dragIndex = -1;
    return result;
}
