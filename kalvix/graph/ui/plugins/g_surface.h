// A whole run as one 3-D surface: run time along the bottom axis, the probes
// along the depth axis in probe-number order with four interpolated rows
// between neighbours, the temperature as height and as colour from a
// calculated palette. It takes the place of the probe traces and sets every
// axis range through the axes plug-in.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/calculated_palette.h"
#include "platform/afx/geometry.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGAxes;
class CUnitsFormatter;
class CVekfile;

class CGSurface : public CGraphPlugin
{
public:
    CGSurface();
    explicit CGSurface(CVekfile* run);
    ~CGSurface() override;

    void ResetView();
    BOOL IsReady() const { return IsAttached() && m_run != nullptr; }
    BOOL IsEmpty() const;
    void SetVekfile(CVekfile* run, BOOL rebuild);
    CVekfile* GetVekfile() const { return m_run; }
    void SetRotation(long angle);
    long GetRotation();
    void SetElevation(long angle);
    long GetElevation();
    void SetZoom(long zoom);
    long GetZoom();
    void SetDepthAxisInverted(BOOL inverted);
    void SetPalette(CCalculatedPalette* palette);
    CCalculatedPalette* GetPalette() const { return m_palette.get(); }
    void SetValueConverter(ValueConverter converter) { m_valueConverter = std::move(converter); }
    void SetTimeConverter(ValueConverter converter) { m_timeConverter = std::move(converter); }
    void SetTimeWindow(const CMilliseconds& start, const CMilliseconds& end);
    void ClearTimeWindow() { m_windowSet = FALSE; }
    void SetResolution(int resolution) { m_resolution = resolution; }
    void SetCompact(BOOL compact) { m_compact = compact; }
    // Compact mode keeps the zone names and the depth title when set
    // (message string 34025 by default).
    void SetFullCompactLabels(int full) { m_fullCompactLabels = full; }
    int GetFullCompactLabels() const { return m_fullCompactLabels; }
    // Places the empty message: the annotation centred in the window, or in
    // compact mode large text inside the chart instead.
    void ShowEmptyMessage(CGraph* chart);
    // The order compact mode blends its zone panes in: last to first while
    // the chart is turned by at most 180 degrees, else first to last.
    static std::vector<size_t> GetPaneOrder(long rotation, size_t count);
    void SetPaletteFollowsData(BOOL follows) { m_paletteFollowsData = follows; }
    void SetLegendShown(BOOL shown) { m_legendShown = shown; }
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // The text shown when there is nothing to draw (empty: the plug-in's own).
    void SetNoDataText(const std::string& text) { m_noDataText = text; }
    void SetZoneMarkers(BOOL shown, BOOL vertical) { m_zoneMarkers = shown; m_zoneLabelsVertical = vertical; }
    const std::vector<double>& GetZoneBoundaries() const { return m_zoneTimes; }
    const std::vector<std::string>& GetZoneLabels() const { return m_zoneLabels; }
    BOOL IsWindowOutsideData() const { return m_windowOutside; }
    BOOL HasNoSurface() const { return m_noSurface; }
    void GetExtents(double& timeMin, double& timeMax, double& valueMin, double& valueMax, double& probeMin,
                    double& probeMax) const;
    int GetColumnCount() const { return m_columnCount; }
    int GetRowCount() const { return m_rowCount; }
    CGAxes* FindAxesPlugin() const;
    // The ranges of the axes plug-in on the same chart; FALSE and nothing
    // done without one.
    BOOL GetAxisLimits(int axis, double& lower, double& upper) const;
    BOOL GetAxisRange(int axis, double& minimum, double& maximum) const;
    void SetAxisLimits(int axis, double lower, double upper);
    BOOL SetAxisRange(int axis, double minimum, double maximum);
    // The chart series of the surface, when attached and named.
    BOOL GetSurfaceSeries(CTSeries& series) const;
    // The zoom for a window of that height in compact mode; the current
    // zoom otherwise.
    long CalculateZoomForHeight(const CRect& window) const;

    void Rebuild();
    void BuildSurfaceSeries();
    void RemoveSurface();

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnIndexChanged(long) override {}
    void OnEditableChanged() override {}
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnGetLegendRect(CGraph* chart, long* left, long* top, long* right, long* bottom) override;
    // Where the chart put the colour scale (empty before the first drawing).
    const CRect& GetLegendRect() const { return m_legendRect; }

private:
    void BuildZoneMarkers();
    // Lines at the zone boundaries over the plot's depth: the back pass
    // before the series, the front pass after the chart.
    void DrawZoneMarkers(CGraph* chart, bool front);
    // Compact mode: each boundary's plane outlined and overlaid by a
    // translucent pane, its label at both depth ends.
    void DrawCompactZoneMarkers(CGraph* chart, long top, long bottom, long d1, long d2);
    CVekfile* m_run = nullptr;
    long m_rotation = 345;
    long m_elevation = 350;
    long m_zoom = 95;
    double m_timeMin = 0, m_timeMax = 0, m_valueMin = 0, m_valueMax = 0, m_probeMin = 0, m_probeMax = 0;
    BOOL m_depthInverted = FALSE;
    std::string m_seriesName = "ProbesSurface";
    std::unique_ptr<CCalculatedPalette> m_palette;
    BOOL m_emptyMessageOn = TRUE;
    BOOL m_noSurface = TRUE;
    BOOL m_windowOutside = FALSE;
    long m_tool = -1;
    std::string m_noDataText;
    BOOL m_legendShown = TRUE;
    ValueConverter m_valueConverter;
    ValueConverter m_timeConverter;
    BOOL m_windowSet = FALSE;
    CMilliseconds m_windowStart, m_windowEnd;
    BOOL m_paletteFollowsData = FALSE;
    BOOL m_compact = FALSE;
    int m_fullCompactLabels = 0;
    int m_resolution = 150;
    int m_columnCount = 0;
    int m_rowCount = 0;
    const CUnitsFormatter* m_formatter = nullptr;
    CRect m_legendRect;
    BOOL m_zoneMarkers = FALSE;
    BOOL m_zoneLabelsVertical = FALSE;
    std::vector<double> m_zoneTimes;
    std::vector<std::string> m_zoneLabels;
};

class CGMouseControl;

// The 3-D view was turned (mode 1: rotation and elevation) or moved (mode 2:
// horizontal and vertical offset).
struct SViewTurnedEvent {
    CGMouseControl* control = nullptr;
    int mode = 0;
    long first = 0;
    long second = 0;
};

// The 3-D view was zoomed (mode 3) or its perspective changed (mode 4).
struct SViewScaledEvent {
    CGMouseControl* control = nullptr;
    int mode = 0;
    long value = 0;
};

// One step of a drag is done, whatever it changed.
struct SViewDraggedEvent {
    CGMouseControl* control = nullptr;
    int mode = 0;
};

// The drag ended.
struct SViewReleasedEvent {
    CGMouseControl* control = nullptr;
};

// The handlers of a drag's changes; any may be empty.
struct SViewChangeHandlers {
    std::function<int(const SViewTurnedEvent&)> turned;
    std::function<int(const SViewScaledEvent&)> scaled;
    std::function<int(const SViewDraggedEvent&)> dragged;
};

// Turns, moves, zooms or changes the perspective of a chart's 3-D view by
// dragging with the left button, by its mode (0 none, 1 turn, 2 move,
// 3 zoom, 4 perspective). Every drag step reports what it changed, then
// that it is done; the release reports the end.
class CGMouseControl : public CGraphPlugin
{
public:
    CGMouseControl();
    ~CGMouseControl() override;

    virtual void Reset();
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    void SetChangeCallback(SViewChangeHandlers handlers) { m_change = std::move(handlers); }
    void SetReleaseCallback(std::function<int(const SViewReleasedEvent&)> handler) { m_release = std::move(handler); }
    static long WrapAngle(long angle);
    // The distance from the last point to (x, y) times the scale, over the
    // rectangle's diagonal, cut to an integer (0 for an empty rectangle).
    long DragDistanceRatio(double scale, long x, long y, const CRect& rect) const;

    BOOL OnAttach(CGraph*) override { return TRUE; }
    void OnDetach(CGraph*) override {}
    void OnIndexChanged(long) override {}
    void OnEnableChanged() override {}
    void OnVisibleChanged() override {}
    void OnEditableChanged() override {}
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;

private:
    void ApplyDrag(CGraph* chart, long x, long y);

    int m_mode = 0;
    BOOL m_dragging = FALSE;
    long m_lastX = 0, m_lastY = 0;
    SViewChangeHandlers m_change;
    std::function<int(const SViewReleasedEvent&)> m_release;
};
