// Tells the owner where the mouse is on the chart and which data point lies
// under it: a periodic read-out of the axis values under the mouse (on the
// chart's timer), a hover report after the mouse has rested (the nearest
// point, or the axis values at the mouse), withdrawn after a while, and a
// click report with the nearest point.
//
// Callback codes (the plug-in itself follows the code):
//   6 read-out: 0, bottom, left, right values (doubles), 1 when inside;
//   6 position hover: 0, 0, bottom, left, right values (doubles);
//   5 point hover: series, point, x and y values (doubles);
//   1 hover withdrawn;
//   8 click: 1 pressed or 0 released, button, shift, series, point, x, y.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/chart/graph_plugin.h"

class CTimer;

class CGMousePosition : public CGraphPlugin
{
public:
    CGMousePosition();
    ~CGMousePosition() override;

    void Reset();
    void SetReadoutInterval(const CMilliseconds& interval);
    CMilliseconds GetReadoutInterval() const { return m_interval; }
    void SetReadoutCallback(CMemberPtrBase* callback) { ReplaceMemberPtr(m_readout, callback); }
    void SetHoverCallback(CMemberPtrBase* callback) { ReplaceMemberPtr(m_hover, callback); }
    void SetClickCallback(CMemberPtrBase* callback) { ReplaceMemberPtr(m_click, callback); }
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

    // Timer ticks (event code 1 with the timer).
    int OnTimerTick(int count, va_list args);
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
    CMemberPtrBase* m_readout = nullptr;
    CTimer* m_hoverTimer = nullptr;
    CTimer* m_hideTimer = nullptr;
    int m_hoverDelay = 200;
    int m_hoverDuration = 4000;
    int m_state = 0;
    int m_tolerance = 10;
    int m_twoD = 0;
    long m_lastSeries = -1;
    long m_lastPoint = -1;
    CMemberPtrBase* m_hover = nullptr;
    CMemberPtrBase* m_click = nullptr;
    long m_lastMouseX = 0, m_lastMouseY = 0;
    long m_reportedX = -1, m_reportedY = -1;
    BOOL m_positionHover = FALSE;
};
