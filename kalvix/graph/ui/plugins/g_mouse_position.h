// Tells the owner where the mouse is on the chart and which data point lies
// under it: a periodic read-out of the axis values under the mouse (on the
// chart's timer), a hover report after the mouse has rested (the nearest
// point, or the axis values at the mouse), withdrawn after a while, and a
// click report with the nearest point. Each report is a record of its own
// kind, handed to the handler set for it.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/chart/graph_plugin.h"

#include <functional>

class CGMousePosition;
class CTimer;
struct STimerTick;

// The axis values under the mouse; inside 1 when it is in the plot.
struct SMouseReadoutEvent {
    CGMousePosition* plugin = nullptr;
    double bottom = 0;
    double left = 0;
    double right = 0;
    int inside = 0;
};

// The mouse rested: the axis values where it is (position hover).
struct SMousePositionHoverEvent {
    CGMousePosition* plugin = nullptr;
    double bottom = 0;
    double left = 0;
    double right = 0;
};

// The mouse rested: the nearest data point (point hover).
struct SMousePointHoverEvent {
    CGMousePosition* plugin = nullptr;
    long series = -1;
    long point = -1;
    double x = 0;
    double y = 0;
};

// The hover report is withdrawn.
struct SMouseHoverWithdrawnEvent {
    CGMousePosition* plugin = nullptr;
};

// A press (pressed 1) or release (0) near a data point.
struct SMouseClickEvent {
    CGMousePosition* plugin = nullptr;
    int pressed = 0;
    long button = 0;
    long shift = 0;
    long series = -1;
    long point = -1;
    double x = 0;
    double y = 0;
};

// The handlers of the hover reports; the plug-in follows the mouse for
// hovering while any of them is set.
struct SMouseHoverHandlers {
    std::function<int(const SMousePositionHoverEvent&)> position;
    std::function<int(const SMousePointHoverEvent&)> point;
    std::function<int(const SMouseHoverWithdrawnEvent&)> withdrawn;
    explicit operator bool() const { return position || point || withdrawn; }
};

class CGMousePosition : public CGraphPlugin
{
public:
    CGMousePosition();
    ~CGMousePosition() override;

    void Reset();
    void SetReadoutInterval(const CMilliseconds& interval);
    CMilliseconds GetReadoutInterval() const { return m_interval; }
    void SetReadoutCallback(std::function<int(const SMouseReadoutEvent&)> handler) { m_readout = std::move(handler); }
    void SetHoverCallback(SMouseHoverHandlers handlers) { m_hover = std::move(handlers); }
    void SetClickCallback(std::function<int(const SMouseClickEvent&)> handler) { m_click = std::move(handler); }
    void SetHitTolerance(int pixels) { m_tolerance = pixels; }
    int GetHitTolerance() const { return m_tolerance; }
    void SetNearestInTwoDimensions(int twoD) { m_twoD = twoD; }
    int GetNearestInTwoDimensions() const { return m_twoD; }
    void SetHoverDelay(int ms) { m_hoverDelay = ms; }
    int GetHoverDelay() const { return m_hoverDelay; }
    void SetHoverDuration(int ms) { m_hoverDuration = ms; }
    int GetHoverDuration() const { return m_hoverDuration; }
    void SetPositionHover(BOOL position) { m_positionHover = position; }
    BOOL GetPositionHover() const { return m_positionHover; }
    int GetHoverState() const { return m_state; }

    void StartReadout();
    void StopReadout();
    BOOL HitTest(long x, long y, long& pointIndex, long& seriesIndex, double& xValue, double& yValue) const;
    BOOL GetMousePosition(CMilliseconds& time, double& value) const;
    long FindNearestIndexByX(long x) const;
    BOOL FindNearestPoint(long x, long y, long& pointIndex, long& seriesIndex, double& xValue,
                          double& yValue) const;

    // Ticks of the hover and hide timers.
    int OnTimerTick(const STimerTick& tick);
    void ShowHover();
    void HideHover();

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    int DoOnTimer(CGraph* chart) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;

private:
    bool IsActive() const { return IsAttached() && IsEnabled() && IsVisible(); }
    bool InChart(long x, long y) const;
    void StartHoverTimer();
    void StartHideTimer();
    void StopTimer(CTimer* timer);
    CTimer* MakeTimer();
    void ReportClick(BOOL pressed, long button, long shift, long x, long y);
    int Pixel(long seriesIndex, long pointIndex, bool horizontal) const;

    CMilliseconds m_interval;
    std::function<int(const SMouseReadoutEvent&)> m_readout;
    CTimer* m_hoverTimer = nullptr;
    CTimer* m_hideTimer = nullptr;
    int m_hoverDelay = 200;
    int m_hoverDuration = 4000;
    int m_state = 0;
    int m_tolerance = 10;
    int m_twoD = 0;
    long m_lastSeries = -1;
    long m_lastPoint = -1;
    SMouseHoverHandlers m_hover;
    std::function<int(const SMouseClickEvent&)> m_click;
    long m_lastMouseX = 0, m_lastMouseY = 0;
    long m_reportedX = -1, m_reportedY = -1;
    BOOL m_positionHover = FALSE;
};
