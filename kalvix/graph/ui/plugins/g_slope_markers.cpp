/*
 * Turns the slope markers of a run into labelled arrows, paints them over the finished chart and
 * lets the user drag them. Setting a run or refreshing rebuilds the list, converting values to
 * display units and building the label text. Drawing also stores the pixel rectangles of both
 * handles, which the hit test reads, so a marker can be grabbed once it has been drawn. Mouse down
 * starts a drag, moves edit the plugin's own copy, and mouse up passes the final position to the
 * moved callback; the run itself is not written here.
 */
#include "kalvix/graph/ui/plugins/g_slope_markers.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSlopePi = 3.14159265358979323846;

} // namespace

CGSlopeMarkers::CGSlopeMarkers() : CGraphPlugin("CGSlopeMarkers") {}

CGSlopeMarkers::~CGSlopeMarkers()
{
}

// Keeps the pointer without owning it, so the run must outlive its use here. A null run leaves the
// list empty.
void CGSlopeMarkers::SetRun(CVekfile* run)
{
    m_run = run;
    Rebuild();
}

void CGSlopeMarkers::OnRefresh(BOOL, BOOL)
{
    Rebuild();
}

// Discards the plugin's copies and reads the run again. A dragged position that the moved callback
// did not store in the run is therefore lost at the next refresh.
void CGSlopeMarkers::Rebuild()
{
    m_markers.clear();
    if (!m_run)
        return;
    for (int i = 0; i < m_run->GetSlopeMarkerCount(); ++i) {
        const CSlopeMarker* marker = m_run->GetSlopeMarker(i);
        if (!marker)
            continue;
        const CTimeMeasurementPair& tail = marker->GetFirstPoint();
        const CTimeMeasurementPair& head = marker->GetSecondPoint();
        AddMarker(static_cast<double>(tail.GetTime().GetMilliseconds()), tail.GetValue(),
                  static_cast<double>(head.GetTime().GetMilliseconds()), head.GetValue());
    }
}

void CGSlopeMarkers::AddMarker(double tailTime, double tailValue, double headTime, double headValue)
{
    // The callback works through the addresses of the by-value parameters, so the numbers stored
    // below are the converted ones. It must run before BuildLabel, which expects display values.
    if (m_valueCallback) {
        m_valueCallback(SValueConversion{-1, &tailValue});
        m_valueCallback(SValueConversion{-1, &headValue});
    }
    SSlopeMarkerData marker;
    marker.tailTime = tailTime;
    marker.tailValue = tailValue;
    marker.headTime = headTime;
    marker.headValue = headValue;
    marker.label = BuildLabel(tailTime, tailValue, headTime, headValue);
    m_markers.push_back(marker);
}

std::string CGSlopeMarkers::BuildLabel(double tailTime, double tailValue, double headTime, double headValue) const
{
    // Equal times would divide by zero below, so such a marker has no text and DrawMarker draws
    // just its arrow.
    if (!m_formatter || headTime == tailTime)
        return std::string();
    if (m_formatter->GetTemperatureUnit() == 1) {
        tailValue = FahrenheitToCelsius(tailValue, 1);
        headValue = FahrenheitToCelsius(headValue, 1);
    }
    double slope = (headValue - tailValue) / (headTime - tailTime);
    // The sign follows head minus tail, whatever their order in time. A tail at 3000 ms and 50
    // degrees with a head at 1000 ms and 30 degrees gives -20 / -2000 = 0.01, turned into -0.01.
    if (headTime < tailTime)
        slope = -slope;
    return m_formatter->FormatSlope(slope) + " " + m_formatter->GetTemperatureUnitText() + "/" +
           m_formatter->GetSlopeUnitText();
}

// The rectangles are those of the latest DrawMarker call. The tail is tested before the head, so
// where both handles of a marker overlap the tail wins and the whole arrow moves. On a miss index
// and handle keep the caller's values.
bool CGSlopeMarkers::HitTest(long x, long y, int& index, int& handle) const
{
    const POINT p{static_cast<LONG>(x), static_cast<LONG>(y)};
    for (size_t i = 0; i < m_markers.size(); ++i) {
        if (m_markers[i].tailHandle.PtInRect(p)) {
            index = static_cast<int>(i);
            handle = 1;
            return true;
        }
        if (m_markers[i].headHandle.PtInRect(p)) {
            index = static_cast<int>(i);
            handle = 0;
            return true;
        }
    }
    return false;
}

int CGSlopeMarkers::DoOnBeforeDrawChart(CGraph*)
{
    // Stays set until DoOnAfterDraw, and DoOnMouseMove does no drawing in between.
    m_fullDrawPending = TRUE;
    return 0;
}

int CGSlopeMarkers::DoOnAfterDraw(CGraph* chart)
{
    int result = 0;
    if (chart && IsEnabled() && IsVisible()) {
        CTCanvas canvas = chart->GetCanvas();
        const CRect plot = chart->GetPlotRect();
        canvas.ClipRectangle(plot.left, plot.top, plot.right, plot.bottom);
        // The dragged marker is left out here and drawn last in inverted form, on top of the
        // others.
        for (size_t i = 0; i < m_markers.size(); ++i)
            if (!m_dragging || static_cast<int>(i) != m_dragged)
                DrawMarker(chart, m_markers[i], false);
        // A refresh during a drag can shorten the list, so the index is checked before use.
        if (m_dragging && m_dragged >= 0 && m_dragged < static_cast<int>(m_markers.size()))
            DrawMarker(chart, m_markers[static_cast<size_t>(m_dragged)], true);
        canvas.UnClipRectangle();
        result = 1;
    }
    // Cleared outside the condition, because a disabled or hidden plugin would otherwise leave
    // mouse moves blocked.
    m_fullDrawPending = FALSE;
    return result;
}

// Finds where the text goes, in axis units: labelTime is its horizontal centre and labelValue its
// lower edge. The text is measured with the canvas font, so DrawMarker sets the font before
// calling.
void CGSlopeMarkers::PlaceLabel(CGraph* chart, SSlopeMarkerData& m) const
{
    const CTAxis bottom = chart->GetAxis(atBottom), left = chart->GetAxis(atLeft);
    const double tm = (m.tailTime + m.headTime) / 2, vm = (m.tailValue + m.headValue) / 2;
    const bool headLater = m.headTime > m.tailTime;
    const double laterValue = headLater ? m.headValue : m.tailValue;
    const double earlierValue = headLater ? m.tailValue : m.headValue;
    const bool falling = laterValue < earlierValue;
    const double laterTime = std::max(m.headTime, m.tailTime);
    const double denominator = static_cast<double>(bottom.CalcXPosValue(laterTime) - bottom.CalcXPosValue(tm));
    // The steepness of the arrow in pixels, from 0 when flat towards a right angle, the same for
    // rising and falling arrows. An arrow without horizontal extent keeps 0, which avoids the
    // division.
    double angle = 0;
    if (denominator != 0)
        angle = std::atan(static_cast<double>(left.CalcYPosValue(vm) -
                                              left.CalcYPosValue(std::max(m.headValue, m.tailValue))) /
                          denominator);
    CTRect visible;
    GetVisibleRect(this, visible);
    const double pixelWidth = static_cast<double>(chart->GetPlotRect().Width());
    const double pixelHeight = static_cast<double>(chart->GetPlotRect().Height());
    const double timePerPixel = pixelWidth != 0 ? visible.Width() / pixelWidth : 0;
    const double valuePerPixel = pixelHeight != 0 ? (visible.GetTop() - visible.GetBottom()) / pixelHeight : 0;
    // Steeper arrows push the text further sideways and less upwards. With a text 60 pixels wide
    // and an arrow at 45 degrees, the centre moves 30 + 7 pixels sideways and the lower edge 7
    // pixels up; for a flat arrow it is 30 and 10.
    const double half = static_cast<double>(chart->GetCanvas().TextWidth(m.label) / 2) + 10 * std::sin(angle);
    m.labelTime = falling ? tm + timePerPixel * half : tm - timePerPixel * half;
    m.labelValue = vm + valuePerPixel * 10 * std::cos(angle);
}

// Draws one arrow with its text and updates the marker's handles, and in normal mode its label
// position too. Without a formatter it returns before the handles are set.
void CGSlopeMarkers::DrawMarker(CGraph* chart, SSlopeMarkerData& m, bool invert)
{
    if (!m_formatter)
        return;
    CTCanvas canvas = chart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    if (!dc)
        return;
    const CCanvasStateSaver saver(canvas);
    const SPixelBox box = GetPixelChartBox(chart);
    const CTAxis bottom = chart->GetAxis(atBottom), left = chart->GetAxis(atLeft);
    if (!m.label.empty()) {
        const COLORREF back = invert ? RGB(255, 255, 255) : chart->GetBackWallColor();
        canvas.SetBackMode(invert ? OPAQUE : TRANSPARENT);
        canvas.SetBackColor(back);
        CTFont font = canvas.GetFont();
        const std::string face = LoadStringText(34002);
        if (!face.empty())
            font.SetName(face);
        font.SetHeight(12);
        font.SetCharset(GetUICharSet());
        font.SetColor(RGB(0, 0, 0));
        // During a drag the position from the last normal draw is kept, so the text stays in place
        // while the arrow moves.
        if (!invert)
            PlaceLabel(chart, m);
        const long w = canvas.TextWidth(m.label), h = canvas.TextHeight(m.label);
        const long lx = bottom.CalcXPosValue(m.labelTime), ly = left.CalcYPosValue(m.labelValue);
        const long x = lx - w / 2, y = ly - h;
        if (invert) {
            CRect area(x - 4, y - 1, x + w + 4, ly + 1);
            // The box keeps the widest extent reached in this drag. When the text shrinks from 80
            // to 60 pixels, the old ends are still painted over.
            if (!m_labelArea.IsRectEmpty()) {
                area.left = std::min(area.left, m_labelArea.left);
                area.right = std::max(area.right, m_labelArea.right);
            }
            m_labelArea = area;
            canvas.GetBrush().SetColor(RGB(255, 255, 255));
            canvas.GetBrush().SetStyle(bsSolid);
            canvas.GetPen().SetColor(RGB(0, 0, 0));
            canvas.GetPen().SetStyle(psSolid);
            canvas.GetPen().SetWidth(0);
            const int rop = dc->SetROP2(R2_COPYPEN);
            canvas.RectangleWithZ(CTRect(area.left, area.top, area.right, area.bottom), box.back);
            dc->SetROP2(rop);
        }
        canvas.TextOut3D(x, y, box.front, m.label);
    }
    // The head: a filled arrow pointing from the tail.
    const long px = bottom.CalcXPosValue(m.tailTime), py = left.CalcYPosValue(m.tailValue);
    const long qx = bottom.CalcXPosValue(m.headTime), qy = left.CalcYPosValue(m.headValue);
    // The angle is measured from the vertical, and level arrows get a fixed value because the
    // division would fail. For an arrow straight up theta is 0, b is -30 and c is 60 degrees,
    // which puts the wings 3 pixels to either side of the tip and 6 below it.
    const double theta = py == qy ? -kSlopePi / 2 : std::atan(static_cast<double>(qx - px) / static_cast<double>(qy - py));
    const double b = theta - kSlopePi / 6, c = kSlopePi / 6 - b;
    // The arctangent covers half a circle, so these signs put the wings on the tail's side of the
    // tip.
    const long sy = py >= qy ? 1 : -1;
    const long sx = py == qy ? (px < qx ? 1 : -1) : sy;
    const CPoint tip(static_cast<int>(qx), static_cast<int>(qy));
    const CPoint wing1(static_cast<int>(qx - static_cast<long>(-7 * std::cos(c)) * sx),
                       static_cast<int>(qy - static_cast<long>(-7 * std::sin(c)) * sy));
    const CPoint wing2(static_cast<int>(qx - static_cast<long>(-7 * std::sin(b)) * sx),
                       static_cast<int>(qy - static_cast<long>(-7 * std::cos(b)) * sy));
    canvas.GetBrush().SetColor(RGB(0, 0, 0));
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.SetBackMode(OPAQUE);
    // R2_NOT flips the pixels under the arrow, so drawing the same arrow a second time restores
    // them. DoOnMouseMove erases this way.
    const int rop = dc->SetROP2(invert ? R2_NOT : R2_COPYPEN);
    canvas.PlaneWithZ(tip, wing1, wing2, tip, box.front);
    m.tailHandle = CRect(px - 5, py - 5, px + 5, py + 5);
    m.headHandle = CRect(qx - 5, qy - 5, qx + 5, qy + 5);
    canvas.Line(qx, qy, px, py);
    dc->SetROP2(rop);
}

int CGSlopeMarkers::DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y)
{
    if (!chart || !IsEnabled() || !IsVisible() || !IsEditable())
        return 0;
    int index = -1, handle = -1;
    if (!HitTest(x, y, index, handle))
        return 0;
    if (button == 1 && shift == 4) {
        m_headOnly = handle == 0;
        m_dragged = index;
        m_lastDragX = x;
        m_lastDragY = y;
        m_dragging = TRUE;
        PiGrabMouseEvents();
        chart->SetZoomEnabled(FALSE);
        // This repaint shows the chosen marker inverted through DoOnAfterDraw, which gives the
        // first move an arrow to erase.
        chart->Repaint();
    } else if (button == 2 && m_context) {
        m_context(SSlopeMarkerContextEvent{index, POINT{static_cast<LONG>(x), static_cast<LONG>(y)}});
    }
    return 0;
}

int CGSlopeMarkers::DoOnMouseMove(CGraph* chart, long shift, long x, long y)
{
    if (!chart || !IsEnabled() || !IsVisible())
        return 0;
    if (x == m_lastMoveX && y == m_lastMoveY)
        return 0;
    m_lastMoveX = x;
    m_lastMoveY = y;
    // The last drag position is not advanced here, so a skipped move is not lost. From 100, a move
    // to 110 dropped here and a later one to 115 still shift the marker by 15 pixels.
    if (m_fullDrawPending)
        return 0;
    if (m_dragging) {
        chart->ChartStopMouse();
        if (m_dragged < 0 || m_dragged >= static_cast<int>(m_markers.size()))
            return 2;
        SSlopeMarkerData& m = m_markers[static_cast<size_t>(m_dragged)];
        CTCanvas canvas = chart->GetCanvas();
        const CRect plot = chart->GetPlotRect();
        canvas.ClipRectangle(plot.left, plot.top, plot.right, plot.bottom);
        // Erases the arrow at its old place, so it must come before the coordinates change.
        DrawMarker(chart, m, true);
        const CTAxis bottom = chart->GetAxis(atBottom), left = chart->GetAxis(atLeft);
        // Differences of axis values turn the pixel step into time and value. Adding the same step
        // to both ends keeps the slope when the whole arrow moves.
        const double dt = bottom.CalcPosPoint(x) - bottom.CalcPosPoint(m_lastDragX);
        const double dv = left.CalcPosPoint(y) - left.CalcPosPoint(m_lastDragY);
        m.headTime += dt;
        m.headValue += dv;
        if (!m_headOnly) {
            m.tailTime += dt;
            m.tailValue += dv;
        }
        m_lastDragX = x;
        m_lastDragY = y;
        m.label = BuildLabel(m.tailTime, m.tailValue, m.headTime, m.headValue);
        DrawMarker(chart, m, true);
        canvas.UnClipRectangle();
        return 2;
    }
    int index = -1, handle = -1;
    if (shift == 4 && HitTest(x, y, index, handle)) {
        m_hoverCursor = TRUE;
        chart->SetChartCursor(crSizeAll);
    } else if (m_hoverCursor) {
        m_hoverCursor = FALSE;
        chart->SetChartCursor(crDefault);
    }
    return 0;
}

int CGSlopeMarkers::DoOnMouseUp(CGraph* chart, long, long, long, long)
{
    if (!chart || !IsEnabled() || !IsVisible())
        return 0;
    if (!m_dragging)
        return 1;
    // The callback runs while m_dragging is still set, so IsDragging answers TRUE inside the
    // handler.
    if (m_dragged >= 0 && m_dragged < static_cast<int>(m_markers.size()) && m_moved) {
        const SSlopeMarkerData& m = m_markers[static_cast<size_t>(m_dragged)];
        m_moved(SSlopeMarkerMovedEvent{this, m_run, m_dragged, m.headTime, m.headValue, m.tailTime, m.tailValue});
    }
    // The flag must be off before the repaint, which then draws the marker normally and places its
    // text anew. Emptying the label area lets the next drag start with a box of its own size.
    m_dragging = FALSE;
    m_labelArea.SetRectEmpty();
    chart->ChartStopMouse();
    PiReleaseMouseEvents();
    chart->SetZoomEnabled(TRUE);
    chart->Repaint();
    return 2;
}
