/*
 * Keeps a list of points in two parallel arrays and mirrors it into one chart series, which is
 * looked up by its title whenever points or style change. The arrays are the master copy: the
 * setters rewrite them and FillSeries copies them over, so points set before attaching appear once
 * CreateSeries runs. The editable line turns mouse presses into drags, inserts or deletes through
 * HitTest, which works in pixels. Its mouse and key handlers return 2 to keep an event and 1 to
 * pass it on. A drag runs from StartDrag through DoOnMouseMove to DoOnMouseUp, the owner's
 * callback hearing of each move and of the end.
 */
#include "kalvix/graph/ui/plugins/g_simple_line.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/chart/graph.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace {

const char* const kEditCursorProperty = "kalvixEditCursor";

// An id outside the five editing cursors, 0 included, gives the plain arrow.
Qt::CursorShape EditCursorShape(int cursorId)
{
    switch (cursorId) {
    case kEditCursorCopyDrag: return Qt::DragCopyCursor;
    case kEditCursorMoveDrag: return Qt::DragMoveCursor;
    case kEditCursorHand: return Qt::OpenHandCursor;
    case kEditCursorHandPlus: return Qt::PointingHandCursor;
    case kEditCursorHandMinus: return Qt::ForbiddenCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

void SetGraphEditCursor(CGraph* graph, int cursorId)
{
    if (!graph)
        return;
    // The id is stored on the widget itself, so whatever shares the graph reads the same value
    // back, even an id that shows only as an arrow.
    graph->setProperty(kEditCursorProperty, cursorId);
    graph->setCursor(QCursor(EditCursorShape(cursorId)));
}

int GetGraphEditCursor(const CGraph* graph)
{
    // A property that was never set reads as an invalid QVariant, whose toInt gives 0.
    return graph ? graph->property(kEditCursorProperty).toInt() : 0;
}

// --- simple line -------------------------------------------------------------

CGSimpleLine::CGSimpleLine() : CGraphPlugin("CGSimpleLine") {}

CGSimpleLine::~CGSimpleLine() = default;

BOOL CGSimpleLine::OnAttach(CGraph*)
{
    CreateSeries();
    return TRUE;
}

void CGSimpleLine::OnDetach(CGraph*)
{
    // Only the series goes; the point arrays stay, so attaching again draws the same line.
    PiRemoveAllSeries();
}

int CGSimpleLine::DoOnAfterDraw(CGraph*)
{
    return 1;
}

void CGSimpleLine::CreateSeries()
{
    // The series class is fixed here, from the line mode at this moment.
    if (GetAttachedGraph() && PiAddSeries(m_title, m_lineMode ? scLine : scPoint) >= 0)
        FillSeries();
    ApplyStyle();
}

void CGSimpleLine::FillSeries()
{
    CTSeries series;
    if (!PiGetSeries(m_title, series))
        return;
    // The old points are cleared even when there are no new ones, so an empty list empties the
    // series. The count comes from m_x, so m_y must be at least as long.
    series.Clear();
    const size_t n = m_x.size();
    if (n > 0)
        series.AddArray(static_cast<long>(n), m_y.data(), m_x.data());
}

void CGSimpleLine::ApplyStyle()
{
    CTSeries series;
    if (!GetAttachedGraph() || !IsEnabled() || !PiGetSeries(m_title, series))
        return;
    series.SetColor(m_colour);
    series.SetActive(TRUE);
    // The series is asked for its own class because SetLineMode can change m_lineMode after the
    // series was created.
    const bool line = series.GetSeriesClass() == scLine;
    // A negative outline colour means no outline is set up; the outline shares its width with the
    // line.
    if (m_outlineColour >= 0 && line) {
        CTPen outline = series.GetOutlinePen();
        outline.SetVisible(TRUE);
        outline.SetColor(static_cast<COLORREF>(m_outlineColour));
        outline.SetWidth(m_width);
    }
    series.SetShowInLegend(m_showInLegend);
    series.SetTitle(m_title);
    series.SetPointerStyle(m_markerStyle);
    series.SetPointerSize(m_markerSize);
    series.SetPointerVisible(m_markersVisible);
    series.GetBrush().SetColor(m_colour);
    series.SetPointerClear(!m_filledMarkers);
    if (m_lineMode && line) {
        CTPen pen = series.GetLinePen();
        pen.SetStyle(psSolid);
        pen.SetWidth(m_width);
        series.SetPointerPenColor(m_blackMarkerOutline ? RGB(0, 0, 0) : m_colour);
    }
    series.SetVerticalAxis(atLeft);
}

void CGSimpleLine::SetPoints(int count, const double* x, const double* y)
{
    // A count of zero or less, or a null array, gives n = 0 and so clears the line. The arrays
    // must not be the ones GetPoints returned, since assign may not read from the vector it is
    // filling.
    const size_t n = count > 0 && x && y ? static_cast<size_t>(count) : 0;
    m_x.assign(x, x + n);
    m_y.assign(y, y + n);
    FillSeries();
}

void CGSimpleLine::SetTimedPoints(int count, const CMilliseconds* times, const double* y)
{
    const size_t n = count > 0 && times && y ? static_cast<size_t>(count) : 0;
    m_x.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_x[i] = static_cast<double>(times[i].GetMilliseconds());
    m_y.assign(y, y + n);
    FillSeries();
}

void CGSimpleLine::GetPoints(int& count, const double*& x, const double*& y) const
{
    count = GetPointCount();
    x = m_x.data();
    y = m_y.data();
}

void CGSimpleLine::SetColour(COLORREF colour) { m_colour = colour; ApplyStyle(); }
void CGSimpleLine::SetTitle(const std::string& title) { m_title = title; ApplyStyle(); }
void CGSimpleLine::SetLineMode(int lineMode) { m_lineMode = lineMode; ApplyStyle(); }
void CGSimpleLine::SetOutlineColour(int colour) { m_outlineColour = colour; ApplyStyle(); }
void CGSimpleLine::SetMarkerStyle(int style) { m_markerStyle = style; ApplyStyle(); }
void CGSimpleLine::SetMarkersVisible(int visible) { m_markersVisible = visible; ApplyStyle(); }
void CGSimpleLine::SetWidth(int width) { m_width = width; ApplyStyle(); }

// The result tells of a segment only: vertex can be set while false is returned, so callers read
// both indexes. Where several match, the last one found wins.
bool CGSimpleLine::HitTest(long mx, long my, int& vertex, int& segment) const
{
    constexpr double kReach = 5.0;
    vertex = -1;
    segment = -1;
    const CGraph* graph = GetAttachedGraph();
    const int points = GetPointCount();
    if (!graph || points < 2)
        return false;
    const CTAxis bottom = graph->GetAxis(atBottom);
    const CTAxis left = graph->GetAxis(atLeft);
    auto pixel = [&](int i, double& px, double& py) {
        px = static_cast<double>(bottom.CalcXPosValue(m_x[static_cast<size_t>(i)]));
        py = static_cast<double>(left.CalcYPosValue(m_y[static_cast<size_t>(i)]));
    };
    // A closed line has one more segment, from the last point to point 0. Three points give m = 3
    // and segments 0 and 1 when open, m = 4 and segments 0 to 2 when closed.
    const int m = points + (m_closed ? 1 : 0);
    const double x = static_cast<double>(mx), y = static_cast<double>(my);
    bool hit = false;
    double qx = 0, qy = 0;
    for (int i = 0; i <= m - 2; ++i) {
        double px, py;
        pixel(i, px, py);
        pixel(m_closed && i == m - 2 ? 0 : i + 1, qx, qy);
        double d = 0, fx = 0, fy = 0;
        if (!PerpendicularFoot(px, py, qx, qy, x, y, &d, &fx, &fy))
            continue;
        // The distance is to the endless straight line, so the foot must also lie between the
        // ends. For an edge from (0, 0) to (10, 0), a click at (14, 0) has distance 0 but its foot
        // is outside, so the segment is not hit.
        const bool inside = fx >= std::min(px, qx) && fx <= std::max(px, qx) && fy >= std::min(py, qy) &&
                            fy <= std::max(py, qy);
        if (inside && d < kReach) {
            segment = i;
            hit = true;
        }
        // A vertex is near only in both directions: on a level or upright
        // edge, a click in line with one corner far from it (the corner below
        // another) must not take that corner.
        if (PointDistance(px, py, x, y) < kReach)
            vertex = i;
    }
    // The loop tests each segment's first point, which leaves out the last point of an open line;
    // qx and qy still hold it.
    if (!m_closed && PointDistance(qx, qy, x, y) < kReach)
        vertex = m - 1;
    return hit;
}

// --- editable line ---------------------------------------------------------

CGEditableLine::CGEditableLine()
{
    SetTypeText("CGEditableLine");
    SetEditable(FALSE);
}

CGEditableLine::~CGEditableLine() = default;

double CGEditableLine::Snap(double value, double step)
{
    // Without a positive step the value passes unchanged, which also keeps fmod from a zero
    // divisor.
    if (step <= 0)
        return value;
    // With a step of 1000, 2700 leaves r = 700 and lower = 2000; 700 exceeds the remaining 300, so
    // the result is 3000. For 2500 both sides are 500 and the result is 2000.
    const double r = std::fmod(value, step);
    const double lower = value - r;
    return r > step - r ? lower + step : lower;
}

void CGEditableLine::StartDrag(CGraph* chart, int index)
{
    chart->ChartStopMouse();
    PiGrabMouseEvents();
    m_dragging = TRUE;
    m_dragIndex = index;
}

int CGEditableLine::DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y)
{
    CTSeries series;
    if (!chart || !GetSeries(series) || !IsEditable() || button != 1)
        return 1;
    int vertex = -1, segment = -1;
    HitTest(x, y, vertex, segment);
    // Corners go first, since a click on a corner is usually near its segments too.
    if (vertex >= 0) {
        if (shift != 1 || !m_canDelete) {
            // Deleting needs four points, so that three remain; with fewer, a Shift-click is kept
            // but changes nothing.
            StartDrag(chart, vertex);
        } else if (GetPointCount() >= 4) {
            m_x.erase(m_x.begin() + vertex);
            m_y.erase(m_y.begin() + vertex);
            FillSeries();
            if (m_callback)
                m_callback(SLineEditEvent{this, -1, nullptr, nullptr});
            chart->Repaint();   // the corner goes from the screen at once
        }
        return 2;
    }
    if (segment >= 0 && shift == 4) {
        if (!m_canInsert)
            return 1;
        // The new point goes between the segment's ends: segment 0 inserts at index 1, and the
        // closing segment of a closed triangle, 2, inserts at 3, the end of the arrays.
        const auto at = static_cast<size_t>(segment + 1);
        m_x.insert(m_x.begin() + static_cast<long>(at), chart->GetAxis(atBottom).CalcPosPoint(x));
        m_y.insert(m_y.begin() + static_cast<long>(at), chart->GetAxis(atLeft).CalcPosPoint(y));
        PiRemoveAllSeries();
        CreateSeries();
        if (m_callback)
            m_callback(SLineEditEvent{this, -1, nullptr, nullptr});
        // The new vertex is dragged at once, so the same press can place it.
        StartDrag(chart, segment + 1);
        return 2;
    }
    return 1;
}

int CGEditableLine::DoOnMouseMove(CGraph* chart, long shift, long x, long y)
{
    CTSeries series;
    if (!chart || !GetSeries(series))
        return 1;
    double vx = chart->GetAxis(atBottom).CalcPosPoint(x);
    double vy = chart->GetAxis(atLeft).CalcPosPoint(y);
    if (m_dragging) {
        if (m_snap) {
            vx = Snap(vx, m_xSnapStep);
            vy = Snap(vy, m_ySnapStep);
        }
        // The handler gets the position after snapping and before it is stored, so what it writes
        // there is final.
        if (m_callback)
            m_callback(SLineEditEvent{this, m_dragIndex, &vx, &vy});
        // The index is checked after the callback, because the handler may have given the line
        // fewer points.
        if (m_dragIndex >= 0 && m_dragIndex < GetPointCount()) {
            const auto i = static_cast<size_t>(m_dragIndex);
            m_x[i] = vx;
            m_y[i] = vy;
            series.SetXYValue(m_dragIndex, vx, vy);
            chart->Repaint();
        }
        SetGraphEditCursor(chart, kEditCursorHand);
        return 2;
    }
    int vertex = -1, segment = -1;
    HitTest(x, y, vertex, segment);
    UpdateCursor(segment >= 0, vertex >= 0, shift);
    return segment >= 0 ? 2 : 1;
}

int CGEditableLine::DoOnMouseUp(CGraph* chart, long, long, long, long)
{
    // Only the end of a drag is the line's: any other release (a right click
    // for the chart's menu) goes on to the chart.
    if (!m_dragging)
        return 1;
    if (chart)
        chart->ChartStopMouse();
    PiReleaseMouseEvents();
    // The callback runs before m_dragging is cleared, so IsDragging still holds inside the
    // handler.
    if (m_callback)
        m_callback(SLineEditEvent{this, -2, nullptr, nullptr});
    m_dragging = FALSE;
    return 2;
}

// Uses the mouse's present position, so pressing or releasing a modifier changes the cursor
// without a mouse move.
int CGEditableLine::KeyHitTest(CGraph* chart, long cursorShift)
{
    if (!chart || !IsEditable())
        return 1;
    long x = 0, y = 0;
    chart->GetMousePosition(x, y);
    int vertex = -1, segment = -1;
    HitTest(x, y, vertex, segment);
    UpdateCursor(segment >= 0, vertex >= 0, cursorShift);
    return segment >= 0 ? 2 : 1;
}

int CGEditableLine::DoOnKeyDown(CGraph* chart, long, long shift)
{
    return shift == 0 ? 1 : KeyHitTest(chart, shift);
}

int CGEditableLine::DoOnKeyUp(CGraph* chart, long, long shift)
{
    // The hit is judged as if no modifier were held, which turns the delete cursor over a corner
    // back into the plain hand.
    return shift == 0 ? 1 : KeyHitTest(chart, 0);
}

void CGEditableLine::UpdateCursor(bool onSegment, bool onVertex, long shift)
{
    if (!IsEditable())
        return;
    CGraph* graph = GetAttachedGraph();
    // The delete cursor needs the same conditions as the deletion in DoOnMouseDown, so the two
    // tests must change together.
    if (onVertex)
        SetGraphEditCursor(graph, shift == 1 && m_canDelete && GetPointCount() > 3 ? kEditCursorHandMinus
                                                                                   : kEditCursorHand);
    else if (onSegment && shift == 4 && m_canInsert)
        SetGraphEditCursor(graph, kEditCursorHandPlus);
}
