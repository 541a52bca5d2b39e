/*
 * Polls the axis values under the mouse on the chart's own timer, and separately drives hovering
 * with two private timers. Hovering is a small state machine in m_state: 0 idle, 1 waiting for the
 * mouse to rest, 2 reported. Mouse moves arm the hover timer, its tick leads to ShowHover, which
 * arms the hide timer, and HideHover returns to 0. Point hovers, clicks and HitTest share one
 * search: FindNearestIndexByX first, then FindNearestPoint, which takes the index found as input.
 * Hovers and clicks also share m_lastSeries and m_lastPoint.
 */
#include "kalvix/graph/ui/plugins/g_mouse_position.h"

#include "kalvix/graph/ui/tools/timer.h"
#include "platform/chart/graph.h"

#include <cmath>

CGMousePosition::CGMousePosition() : CGraphPlugin("CGMousePosition")
{
    Reset();
}

CGMousePosition::~CGMousePosition()
{
    // Both timers are owned here and their callbacks capture this, so they must not outlive the
    // object. Either may still be null, as they are created on first use.
    delete m_hoverTimer;
    delete m_hideTimer;
}

// Restores settings and hover state only: the handlers, the hover mode and the last reported pixel
// stay, and no timer is started or stopped.
void CGMousePosition::Reset()
{
    m_interval = CMilliseconds(0);
    m_hoverDelay = 200;
    m_hoverDuration = 4000;
    m_state = 0;
    m_tolerance = 10;
    m_twoD = 0;
    m_lastSeries = -1;
    m_lastPoint = -1;
    m_lastMouseX = 0;
    m_lastMouseY = 0;
}

// An interval set while the plug-in is inactive is only stored; attaching, enabling or showing it
// later runs StartReadout, which picks it up. Zero switches the read-out off.
void CGMousePosition::SetReadoutInterval(const CMilliseconds& interval)
{
    if (interval.GetMilliseconds() == m_interval.GetMilliseconds())
        return;
    m_interval = interval;
    StartReadout();
}

void CGMousePosition::StartReadout()
{
    if (!IsActive())
        return;
    CGraph* graph = GetAttachedGraph();
    if (m_interval.GetMilliseconds() != 0) {
        graph->SetTimerInterval(static_cast<long>(m_interval.GetMilliseconds()));
        graph->SetTimerEnabled(TRUE);
    } else {
        graph->SetTimerEnabled(FALSE);
    }
}

void CGMousePosition::StopReadout()
{
    // Tests only for attachment, not IsActive, because this also runs when the plug-in has just
    // been disabled or hidden and IsActive is already false.
    if (IsAttached())
        GetAttachedGraph()->SetTimerEnabled(FALSE);
}

bool CGMousePosition::InChart(long x, long y) const
{
    CGraph* graph = GetAttachedGraph();
    return graph && graph->GetPlotRect().PtInRect(CPoint(static_cast<int>(x), static_cast<int>(y)));
}

// Dereferences the graph unchecked, so callers must have made sure that one is attached.
int CGMousePosition::Pixel(long seriesIndex, long pointIndex, bool horizontal) const
{
    CGraph* graph = GetAttachedGraph();
    const CTSeries series = graph->GetSeries(seriesIndex);
    if (horizontal)
        return graph->GetAxis(series.GetHorizontalAxis()).CalcXPosValue(series.GetXValue(pointIndex));
    return graph->GetAxis(series.GetVerticalAxis()).CalcYPosValue(series.GetYValue(pointIndex));
}

// Searches only the first active series; FindNearestPoint then applies the index to every active
// series, which presumes that they have matching points at equal indices. With tolerance 10, the
// mouse at 100 and points at pixels 95, 103 and 120, the distances are 5, 3 and 20, so index 1
// wins. On a tie the earlier point stays; -1 means none is close enough.
long CGMousePosition::FindNearestIndexByX(long x) const
{
    // The two-dimensional search ignores the incoming index, so 0 is just a filler here and not a
    // hit.
    if (m_twoD)
        return 0;
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return -1;
    for (long s = 0; s < graph->GetSeriesCount(); ++s) {
        const CTSeries series = graph->GetSeries(s);
        if (!series.GetActive())
            continue;
        long best = -1;
        long bestDistance = 0;
        for (long i = 0; i < series.GetCount(); ++i) {
            const long distance = std::labs(Pixel(s, i, true) - x);
            if (distance <= m_tolerance && (best < 0 || distance < bestDistance)) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }
    return -1;
}

// In one-dimensional mode pointIndex is an input as well as an output: only that point of each
// active series is compared, by vertical distance alone. An index of -1 therefore matches nothing.
// When the result is FALSE, none of the reference arguments has been changed.
BOOL CGMousePosition::FindNearestPoint(long x, long y, long& pointIndex, long& seriesIndex, double& xValue,
                                       double& yValue) const
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return FALSE;
    long best = 1000000;
    long foundSeries = -1, foundPoint = -1;
    for (long s = 0; s < graph->GetSeriesCount(); ++s) {
        const CTSeries series = graph->GetSeries(s);
        if (!series.GetActive())
            continue;
        if (m_twoD) {
            for (long i = 0; i < series.GetCount(); ++i) {
                const double dx = Pixel(s, i, true) - x;
                const double dy = Pixel(s, i, false) - y;
                // Rounding down widens the reach slightly: dx 8 and dy 7 give 10.63, which becomes
                // 10 and still passes a tolerance of 10. Distances of 5.0 and 5.66 both become 5,
                // and then the point met first wins.
                const long distance = static_cast<long>(std::floor(std::sqrt(dx * dx + dy * dy)));
                if (distance <= m_tolerance && distance < best) {
                    best = distance;
                    foundSeries = s;
                    foundPoint = i;
                }
            }
        } else if (pointIndex >= 0 && pointIndex < series.GetCount()) {
            const long distance = std::labs(Pixel(s, pointIndex, false) - y);
            if (distance <= m_tolerance && distance < best) {
                best = distance;
                foundSeries = s;
                foundPoint = pointIndex;
            }
        }
    }
    if (foundSeries < 0)
        return FALSE;
    const CTSeries series = graph->GetSeries(foundSeries);
    seriesIndex = foundSeries;
    pointIndex = foundPoint;
    xValue = series.GetXValue(foundPoint);
    yValue = series.GetYValue(foundPoint);
    return TRUE;
}

BOOL CGMousePosition::HitTest(long x, long y, long& pointIndex, long& seriesIndex, double& xValue,
                              double& yValue) const
{
    if (!InChart(x, y))
        return FALSE;
    // This overwrites the caller's pointIndex even when the search then fails.
    pointIndex = FindNearestIndexByX(x);
    return FindNearestPoint(x, y, pointIndex, seriesIndex, xValue, yValue);
}

BOOL CGMousePosition::GetMousePosition(CMilliseconds& time, double& value) const
{
    if (!IsActive())
        return FALSE;
    CGraph* graph = GetAttachedGraph();
    long x = 0, y = 0;
    if (!graph->GetMousePosition(x, y))
        return FALSE;
    // Bottom axis values are taken as milliseconds and lose their fraction. Both outputs are
    // written even when the mouse is outside the plot and the result is FALSE.
    time = CMilliseconds(static_cast<__int64>(graph->GetAxis(atBottom).CalcPosPoint(x)));
    value = graph->GetAxis(atLeft).CalcPosPoint(y);
    return InChart(x, y) ? TRUE : FALSE;
}

BOOL CGMousePosition::OnAttach(CGraph*)
{
    StartReadout();
    return TRUE;
}

void CGMousePosition::OnDetach(CGraph*)
{
    StopReadout();
}

void CGMousePosition::OnEnableChanged()
{
    if (!IsAttached())
        return;
    if (IsEnabled() && IsVisible())
        StartReadout();
    else
        StopReadout();
}

void CGMousePosition::OnVisibleChanged()
{
    OnEnableChanged();
}

// Reports positions outside the plot too, marked with inside 0. Returns 1 whenever the read-out is
// in use, even if the mouse position could not be obtained.
int CGMousePosition::DoOnTimer(CGraph* chart)
{
    if (!IsActive() || m_interval.GetMilliseconds() == 0 || !m_readout)
        return 0;
    long x = 0, y = 0;
    if (chart->GetMousePosition(x, y)) {
        const double bottom = chart->GetAxis(atBottom).CalcPosPoint(x);
        const double left = chart->GetAxis(atLeft).CalcPosPoint(y);
        const double right = chart->GetAxis(atRight).CalcPosPoint(y);
        m_readout(SMouseReadoutEvent{this, bottom, left, right, InChart(x, y) ? 1 : 0});
    }
    return 1;
}

// Needs an attached graph for the timer window, which is why timers are made on demand from
// methods that check IsActive first.
CTimer* CGMousePosition::MakeTimer()
{
    auto* timer = new CTimer();
    timer->CreateTimerWindow(GetAttachedGraph());
    timer->SetCallback([this](const STimerTick& tick) { return OnTimerTick(tick); });
    return timer;
}

void CGMousePosition::StartHoverTimer()
{
    if (!IsActive())
        return;
    // A zero delay is replaced in the member itself, so GetHoverDelay returns 200 from then on.
    // The hover duration is handled likewise with 4000.
    if (m_hoverDelay == 0)
        m_hoverDelay = 200;
    if (!m_hoverTimer)
        m_hoverTimer = MakeTimer();
    m_hoverTimer->SetInterval(static_cast<UINT>(m_hoverDelay));
    m_hoverTimer->Enable(TRUE);
}

void CGMousePosition::StartHideTimer()
{
    if (!IsActive())
        return;
    if (m_hoverDuration == 0)
        m_hoverDuration = 4000;
    if (!m_hideTimer)
        m_hideTimer = MakeTimer();
    m_hideTimer->SetInterval(static_cast<UINT>(m_hoverDuration));
    m_hideTimer->Enable(TRUE);
}

void CGMousePosition::StopTimer(CTimer* timer)
{
    if (timer)
        timer->Stop();
}

int CGMousePosition::OnTimerTick(const STimerTick& tick)
{
    CTimer* timer = tick.timer;
    // The null test matters because the member is null until its timer exists, and two null
    // pointers would compare equal.
    if (timer && timer == m_hoverTimer) {
        if (m_state == 1) {
            // Stopped before reporting so that one rest of the mouse gives one attempt; a later
            // move must arm it again.
            StopTimer(m_hoverTimer);
            ShowHover();
        }
        return 2;
    }
    if (timer && timer == m_hideTimer) {
        if (m_state == 2)
            HideHover();
        return 2;
    }
    return 0;
}

void CGMousePosition::ShowHover()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    long x = 0, y = 0;
    const bool known = graph->GetMousePosition(x, y) != 0;
    if (m_positionHover) {
        if (!m_hover)
            return;
        // Resting on the pixel already reported makes no second report but clears the memory of
        // it, so a later rest there can report again.
        if (!known || !InChart(x, y) || (x == m_reportedX && y == m_reportedY)) {
            m_reportedX = m_reportedY = -1;
            m_state = 0;
            return;
        }
        m_reportedX = x;
        m_reportedY = y;
        if (m_hover.position)
            m_hover.position(SMousePositionHoverEvent{this, graph->GetAxis(atBottom).CalcPosPoint(x),
                                                      graph->GetAxis(atLeft).CalcPosPoint(y),
                                                      graph->GetAxis(atRight).CalcPosPoint(y)});
    } else {
        long point = FindNearestIndexByX(x), series = -1;
        double xValue = 0, yValue = 0;
        // State stays 1 on this exit and on the next one, and in point mode any further move
        // inside the plot re-arms the hover timer.
        if (!known || !FindNearestPoint(x, y, point, series, xValue, yValue)) {
            m_lastSeries = m_lastPoint = -1;
            return;
        }
        // Suppresses a repeat for the same point after its report has timed out. As ReportClick
        // sets the same members, a point just clicked is not hovered either, until another point
        // is recorded, the mouse rests away from points or it leaves the plot.
        if (series == m_lastSeries && point == m_lastPoint)
            return;
        m_lastSeries = series;
        m_lastPoint = point;
        if (m_hover.point)
            m_hover.point(SMousePointHoverEvent{this, series, point, xValue, yValue});
    }
    m_state = 2;
    StartHideTimer();
}

void CGMousePosition::HideHover()
{
    // The handler runs while m_state still has its old value, so GetHoverState called from it does
    // not yet return 0. The last point is kept on purpose of the repeat test in ShowHover.
    if (m_hover.withdrawn)
        m_hover.withdrawn(SMouseHoverWithdrawnEvent{this});
    m_state = 0;
    StopTimer(m_hideTimer);
}

int CGMousePosition::DoOnMouseMove(CGraph*, long, long x, long y)
{
    if (!m_hover || !IsAttached())
        return 0;
    // Leaving the plot forgets the last point and pixel, so coming back to the same place can
    // report again.
    if (!InChart(x, y)) {
        if (m_state == 2)
            HideHover();
        StopTimer(m_hoverTimer);
        m_state = 0;
        m_lastSeries = m_lastPoint = -1;
        m_reportedX = m_reportedY = -1;
        return 0;
    }
    const bool moved = x != m_lastMouseX || y != m_lastMouseY;
    switch (m_state) {
    case 0:
        if (m_positionHover) {
            if (moved) {
                m_lastMouseX = x;
                m_lastMouseY = y;
                StartHoverTimer();
            }
        } else {
            StartHoverTimer();
        }
        m_state = 1;
        break;
    case 1:
        // In position mode a move event with unchanged coordinates must not re-arm the timer, or
        // such events would keep postponing the report.
        if (!m_positionHover || moved) {
            m_lastMouseX = x;
            m_lastMouseY = y;
            StartHoverTimer();
        }
        break;
    // State 2: the report stays up while the mouse is on the same pixel or still finds the same
    // point. Otherwise it is withdrawn and a new wait begins at once.
    default: {
        if (m_positionHover) {
            if (x == m_reportedX && y == m_reportedY)
                return 0;
        } else {
            long point = FindNearestIndexByX(x), series = -1;
            double xValue = 0, yValue = 0;
            if (FindNearestPoint(x, y, point, series, xValue, yValue) && series == m_lastSeries &&
                point == m_lastPoint)
                return 0;
        }
        HideHover();
        StartHoverTimer();
        m_state = 1;
        break;
    }
    }
    return 0;
}

void CGMousePosition::ReportClick(BOOL pressed, long button, long shift, long x, long y)
{
    long point = FindNearestIndexByX(x), series = -1;
    double xValue = 0, yValue = 0;
    // A click with no point within tolerance is not reported and leaves the remembered point
    // alone.
    if (!FindNearestPoint(x, y, point, series, xValue, yValue))
        return;
    m_lastSeries = series;
    m_lastPoint = point;
    if (m_click)
        m_click(SMouseClickEvent{this, pressed ? 1 : 0, button, shift, series, point, xValue, yValue});
}

// Withdraws a shown hover before the plot test, so a press outside the plot does so too. The
// result is 1 for a press inside the plot even if no point was near; DoOnMouseUp follows the same
// rules.
int CGMousePosition::DoOnMouseDown(CGraph*, long button, long shift, long x, long y)
{
    if (m_state == 2)
        HideHover();
    if (!InChart(x, y))
        return 0;
    ReportClick(TRUE, button, shift, x, y);
    return 1;
}

int CGMousePosition::DoOnMouseUp(CGraph*, long button, long shift, long x, long y)
{
    if (m_state == 2)
        HideHover();
    if (!InChart(x, y))
        return 0;
    ReportClick(FALSE, button, shift, x, y);
    return 1;
}
