// A small chart of one run for pages and dialogs: the axes, one trace per
// temperature probe (and per probe of the shown overlays) in the probe
// colours and the legend, scaled to the run's full zoom widened by 3 % of
// its time and 5 % of its temperatures. Given a run to zoom (the zoom
// target), zooming and scrolling in it write that run's user zoom and ask
// the document to update its views.
#pragma once

#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "kalvix/graph/ui/views/graph_right_axis_controller.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/chart/graph.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGAreaRange;
class CGAxes;
class CGLegend;
class CGMousePosition;
class CGSpecialControls;
class QMenu;
struct SAxisLabelRequest;
struct SChartLabel;
class CGZones;
class QLabel;
class CGProbeResult;
class CProbeResult;
class CGToleranceCurve;
class CVekfile;
struct SAxesScrollEvent;
struct SAxesZoomEvent;

class CSimpleGraphView : public CGraph
{
    Q_OBJECT

public:
    CSimpleGraphView();
    ~CSimpleGraphView() override;

    // Makes the view a visible child of the parent with the control id; the
    // margins, title, legend, zoom and style given before apply now.
    BOOL Create(QWidget* parent, UINT id);
    BOOL IsCreated() const { return m_bCreated; }
    UINT GetControlId() const { return m_nId; }

    // Shows the run (null: nothing); the further arguments are kept for the
    // callers that pass them and must be 0.
    void SetVekfile(CVekfile* run, int = 0, int = 0, int = 0, int = 0);
    CVekfile* GetVekfile() const { return m_run; }

    void SetPanelMargins(long left, long top, long right, long bottom);
    void SetChartStyle(BOOL on) { m_bChartStyle = on; }
    BOOL GetChartStyle() const { return m_bChartStyle; }
    // The program's own chart border (its grey frame), given at Create.
    void SetCustomBackground(BOOL on) { m_bCustomBackground = on; }
    void SetTitleText(const std::string& text);
    void SetTitleVisible(BOOL visible);
    BOOL GetTitleVisible() const { return m_bTitleVisible; }
    std::string GetTitle() const { return m_title; }
    void SetLegendVisible(BOOL visible);

    // --- zooms -----------------------------------------------------------------
    // The run's full zoom, the caller's zooms (kept with a zoom target),
    // widened and given to the axes.
    void SetZooms(const CZoom* zoom, int zoomMode, const CZoom* zoom2, int zoomMode2);
    // Widens a zoom: the time by 3 % each side, the values (in the display
    // unit) by 5 % each side, at least 0.1.
    void PadZoom(CZoom& zoom, bool padTime, bool padValues) const;
    const CZoom& GetCurrentZoom() const { return m_zoom; }
    // A zoom (zoomed 1), an undone zoom (0) or a scroll of the axes.
    int OnAxesZoom(const SAxesZoomEvent& event);
    int OnAxesScroll(const SAxesScrollEvent& event);
    // The run whose user zoom the view reads and writes.
    void SetZoomTarget(CVekfile* run) { m_zoomTarget = run; }
    // Hears every window the user zoomed or scrolled to (another chart may
    // follow it); ShowWindowOf shows a window without telling anybody.
    void SetZoomFollower(std::function<void(const CTRect&)> follower) { m_zoomFollower = std::move(follower); }
    // Tells every view of the document (with a view hint) that the zoom
    // target's zoom changed; the view ignores the zooms it is handed while
    // that update runs.
    void SetViewsUpdate(std::function<void(int hint)> update) { m_updateViews = std::move(update); }
    void ShowWindowOf(const CTRect& rect);
    // A mouse release: the shown window goes to the zoom target once after
    // a scroll; the right button opens the context menu.
    int OnChartMouseUp(const SChartMouseEvent& event);

    // --- settings ----------------------------------------------------------------
    void SetValuesAreDifferences(BOOL differences) { m_differences = differences; }
    void SetOverlaysShown(BOOL shown) { m_overlays = shown; }
    // The run's probes of a second measurement (humidity, the further
    // quantities, temperature differences) drawn against a right axis of
    // their own, in their display units.
    void SetRightAxisTraces(BOOL shown) { m_rightAxisTraces = shown; }
    const CGraphRightAxisController& GetRightAxis() const { return m_rightAxis; }
    void SetToleranceCurveShown(BOOL shown) { m_toleranceCurve = shown; }
    void SetContextMenu(int menuId) { m_contextMenu = menuId; }
    void SetFrameColour(COLORREF colour) { m_frameColour = colour; }
    void SetPartnerChart(CGraph* partner) { m_partner = partner; }
    void SetNamePrefix(const std::string& prefix) { m_namePrefix = prefix; }
    // The oven zones of the run's process file (created on first use).
    void SetZoneDisplay(BOOL shown) { m_zonesShown = shown; }
    // An area range plug-in (made at Create) and the run whose range it draws.
    // In band mode it draws warning and alarm bands either side of zero.
    void SetAreaRangeShown(BOOL shown, BOOL bandMode = FALSE)
    {
        m_areaRangeShown = shown;
        m_areaRangeBandMode = bandMode;
    }
    void SetAreaRangeRun(CVekfile* run) { m_areaRangeRun = run; }
    // The name of the trace nearest the resting mouse in a tip (on by default).
    void SetProbeTooltip(BOOL on) { m_probeTooltip = on; }
    // Hears the time and temperature under the mouse for the status bar
    // (empty text: the mouse left the chart).
    void SetStatusTextHandler(std::function<void(const std::string&)> handler) { m_statusText = std::move(handler); }
    CGZones* GetZones() const { return m_zones.get(); }
    CGAreaRange* GetAreaRange() const { return m_areaRange.get(); }
    CGMousePosition* GetMouseReadout() const { return m_mousePosition.get(); }
    // The tip shown now, null when none.
    QLabel* GetTooltip() const { return m_tooltip; }
    // The mouse rested at the axis values / moved on.
    void ShowNearestProbeTip(double time, double value, long x, long y);
    void HideProbeTip();

    // --- chart labels (a CGSpecialControls made at Create) ----------------------
    void SetChartLabelsShown(BOOL shown) { m_chartLabelsShown = shown; }
    CGSpecialControls* GetChartLabels() const { return m_chartLabels.get(); }
    void AddChartLabel(const SChartLabel* label, BOOL refresh);
    void ClearChartLabels(BOOL refresh);
    void SetLabelCounter(BOOL show, int number, BOOL refresh);
    void RefreshPlugins(const char* type, BOOL a, BOOL b);

    // --- mouse, axis titles and zone options ------------------------------------
    // Left and right presses on the chart reach the parent window as its
    // own mouse presses.
    void SetForwardMouseDown(BOOL forward) { m_forwardMouseDown = forward; }
    int OnChartMouseDown(const SChartMouseEvent& event);
    // Temperature and time axis titles with their units (strings 150, 152);
    // off leaves the titles empty.
    void SetAxisTitlesShown(BOOL shown) { m_axisTitles = shown; }
    // The axes with their labels and grid (given with each run; a bare
    // preview hides them).
    void SetAxesVisible(BOOL visible) { m_axesVisible = visible; }
    // The chart's title sizes of the left, top, right and bottom axes, given
    // with each run (1 each unless an embedder sets them).
    void SetAxisTitleSizes(long left, long top, long right, long bottom)
    {
        m_axisTitleSizes[0] = left;
        m_axisTitleSizes[1] = top;
        m_axisTitleSizes[2] = right;
        m_axisTitleSizes[3] = bottom;
    }
    // The time axis labelled with formatted times (else its labels stay empty).
    void SetTimeLabelsShown(BOOL shown) { m_timeLabels = shown; }
    int OnTimeAxisLabel(const SAxisLabelRequest& request) const;
    // The zones take their visibility, limits and label direction from the
    // graph options; limits can be kept off whatever the options say.
    void SetZoneOptionsFromGraphOptions(BOOL on) { m_zoneOptionsFromGraph = on; }
    void SetZoneLimitsSuppressed(BOOL suppressed) { m_zoneLimitsSuppressed = suppressed; }
    // The text of the status read-out for the mouse at (time, value); empty
    // outside the chart.
    std::string FormatStatusText(double time, double value) const;
    // The chart editor that shift 2 with a release opens (modally); a test
    // hands a runner that does not block.
    void SetChartEditorRunner(std::function<int(CGraph*)> runner) { m_editorRunner = std::move(runner); }

    // --- the context menu -------------------------------------------------------
    // The menu a right release shows: the height switch and the copy.
    std::unique_ptr<QMenu> BuildContextMenu();
    // Runs a command of the menu.
    void OnMenuCommand(UINT command);
    // Shows the menu at a global position (a test hands a runner).
    void SetMenuRunner(std::function<void(QMenu*, const QPoint&)> runner) { m_menuRunner = std::move(runner); }

    // --- the height switch (commands 32979 and 32980) ---------------------------
    void OnGraphHeightLarge();
    void OnGraphHeightSmall();
    int GetLargeHeight() const { return m_largeHeight; }
    // Whether the context menu offers a command now (the height the view
    // has is greyed).
    bool IsMenuCommandEnabled(UINT command) const;
    // The height commands tell the parent window ("Graph View: Graph Height
    // Changed", lParam 1 large, 0 small).
    void SetLargeHeight(int large) { m_largeHeight = large != 0 ? 1 : 0; }

    // --- read-outs ------------------------------------------------------------------
    // The title of the trace nearest the value at the time, within 3 % of
    // the temperature axis; empty when none is so near.
    std::string FindNearestProbeTip(double time, double value) const;
    // A trace's title, which the tip shows: "#" and the probe number (the
    // built-in sensor by name), then the probe's label when it has one.
    static std::string ProbeTraceTitle(const CProbeResult& probe);
    // Draws the probe of that number 2 pixels wide, every other 1.
    void HighlightProbe(int probeNumber);
    void HighlightProbeAt(int probe, BOOL byIndex);
    // Shortens a legend entry to the limit (pixels), keeping an overlay's
    // "(" prefix.
    std::string ShortenLegendText(const std::string& entry, long limit) const;
    // The right margin follows the partner chart's plot.
    void AlignRightMarginWithPartner();
    CGToleranceCurve* GetToleranceCurvePlugin() const { return m_tolerance.get(); }
    // The tolerance-curve plug-in takes the colours and shading of the graph
    // options' first curve.
    void ApplyToleranceCurveLooks();

    CGAxes* GetAxes() const { return m_axes.get(); }
    CGLegend* GetLegend() const { return m_legend.get(); }
    int GetTraceCount() const { return static_cast<int>(m_traces.size()); }
    CGProbeResult* GetTrace(int index) const;

protected:
    // Paints the chart, then lines its right margin up with the partner's.
    void paintEvent(QPaintEvent* event) override;

private:
    void TellHeightChanged(int large);
    void RemoveTraces();
    void ApplyTitle();
    void AddProbeTraces(CVekfile* run);
    void ApplyZoomToAxes(const CZoom& zoom);
    void ApplyAxisTitles();
    // The chart background and grid lines of the graph options.
    void ApplyGraphOptionLooks();
    void ApplyZoneOptions();
    int OnConvertValue(const SValueConversion& conversion) const;
    int OnConvertRightAxisValue(const SValueConversion& conversion, int type) const;
    void DrawFrameAndLegendBox();
    // Tells the document's views that the zoom target's zoom changed.
    void UpdateViews(bool guarded);
    // A tip's trace title with the run it belongs to, as the legend names
    // overlays and the loggers of a set.
    std::string NameTipByRun(const std::string& title, int runNumber) const;

    std::unique_ptr<CGAxes> m_axes;
    std::unique_ptr<CGLegend> m_legend;
    std::vector<std::unique_ptr<CGProbeResult>> m_traces;
    CVekfile* m_run = nullptr;
    BOOL m_bCreated = FALSE;
    UINT m_nId = 0;
    long m_margins[4] = {0, 0, 0, 0};
    BOOL m_bChartStyle = FALSE;
    BOOL m_bCustomBackground = FALSE;
    std::string m_title;
    BOOL m_bTitleVisible = TRUE;
    BOOL m_bLegendVisible = TRUE;
    CZoom m_zoom;
    CZoom m_savedZoom;
    int m_savedZoomMode = 0;
    CVekfile* m_zoomTarget = nullptr;
    std::function<void(const CTRect&)> m_zoomFollower;
    std::function<void(int hint)> m_updateViews;
    bool m_updatingViews = false;
    bool m_zoomPending = true;
    BOOL m_fahrenheit = FALSE;
    BOOL m_differences = FALSE;
    BOOL m_overlays = FALSE;
    BOOL m_rightAxisTraces = FALSE;
    CGraphRightAxisController m_rightAxis;
    BOOL m_toleranceCurve = FALSE;
    int m_contextMenu = 0;
    int m_largeHeight = 0;
    COLORREF m_frameColour = 0;
    CGraph* m_partner = nullptr;
    std::string m_namePrefix = "SimpleGraphView";
    std::unique_ptr<CGToleranceCurve> m_tolerance;
    std::unique_ptr<CGZones> m_zones;
    std::unique_ptr<CGAreaRange> m_areaRange;
    std::unique_ptr<CGMousePosition> m_mousePosition;
    QLabel* m_tooltip = nullptr;
    BOOL m_zonesShown = FALSE;
    BOOL m_areaRangeShown = FALSE;
    BOOL m_areaRangeBandMode = FALSE;
    BOOL m_probeTooltip = TRUE;
    CVekfile* m_areaRangeRun = nullptr;
    std::function<void(const std::string&)> m_statusText;
    std::vector<int> m_traceRuns;
    std::unique_ptr<CGSpecialControls> m_chartLabels;
    BOOL m_chartLabelsShown = FALSE;
    BOOL m_forwardMouseDown = FALSE;
    BOOL m_axisTitles = TRUE;
    BOOL m_axesVisible = TRUE;
    long m_axisTitleSizes[4] = {1, 1, 1, 1};
    BOOL m_timeLabels = TRUE;
    BOOL m_zoneOptionsFromGraph = FALSE;
    BOOL m_zoneLimitsSuppressed = FALSE;
    std::function<int(CGraph*)> m_editorRunner;
    std::function<void(QMenu*, const QPoint&)> m_menuRunner;
};
