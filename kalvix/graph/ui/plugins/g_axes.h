// The axes plug-in: the look and ranges of the six axes of a chart. One
// settings record per axis is applied to the chart whenever it changes or
// the chart is refreshed; labels are formatted through a per-axis callback
// and placed by the axis labeller; zooms narrower than an axis's smallest
// label step are widened; zoom, undo-zoom and scroll reach the owner.
#pragma once

#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <memory>
#include <string>

class CGAxes;
class CProcessFile;
class CUnitsFormatter;
class CVekfile;

// The chart was zoomed (zoomed 1, to the rectangle) or the zoom undone
// (zoomed 0, the rectangle then visible).
struct SAxesZoomEvent {
    CGAxes* axes = nullptr;
    CVekfile* run = nullptr;
    CProcessFile* process = nullptr;
    int zoomed = 0;
    CTRect* rect = nullptr;
    // 1 while the rubber band is still being dragged (rect: where it
    // reaches), 0 once the zoom is made or undone.
    int moving = 0;
};

// The chart was scrolled; the rectangle now visible.
struct SAxesScrollEvent {
    CGAxes* axes = nullptr;
    CVekfile* run = nullptr;
    CProcessFile* process = nullptr;
    CTRect* rect = nullptr;
};

struct SGAxisPen
{
    COLORREF colour = clTeeColor;
    int style = psSolid;
    int width = 1;
    BOOL visible = TRUE;
};

struct SGAxisSettings
{
    BOOL visible = FALSE;
    BOOL vertical = FALSE;
    BOOL lengthAxis = FALSE;
    int scaleOption = 0;
    int lengthUnit = 0;
    std::string title;
    double upperLimit = 1000000.0;
    double lowerLimit = -1000000.0;
    double minimum = 0.0;
    double maximum = 100.0;
    int incrementKind = 1;
    double increment = 10.0;
    BOOL labelsVisible = TRUE;
    std::string labelFormat = "###0.##";
    BOOL ticksVisible = TRUE;
    SGAxisPen ticksPen;
    int tickLength = 6;
    BOOL minorTicksVisible = TRUE;
    SGAxisPen minorTicksPen;
    int minorTickCount1 = 3;
    int minorTickCount2 = 3;
    BOOL innerTicksVisible = FALSE;
    SGAxisPen innerTicksPen;
    int innerTickLength = 0;
    BOOL gridVisible = TRUE;
    SGAxisPen gridPen{0x808080, psDot, 1, TRUE};
    SGAxisPen minorGridPen{0x808080, psSolid, 1, FALSE};
    int gridOption = 0;
};

class CGAxes : public CGraphPlugin
{
public:
    static constexpr int kAxisCount = 6;

    CGAxes();
    ~CGAxes() override;

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnEditableChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnDblClick(CGraph* chart) override;
    int DoOnZoom(CGraph* chart) override;
    int DoOnUndoZoom(CGraph* chart) override;
    int DoOnScroll(CGraph* chart) override;
    int DoOnZoomRubberBand(CGraph* chart, double left, double top, double right, double bottom) override;
    int DoOnGetAxisLabel(CGraph* chart, long axis, long seriesIndex, long valueIndex, std::string* labelText) override;
    int DoOnGetNextAxisLabel(CGraph* chart, long axis, long labelIndex, double* labelValue, BOOL* moreLabels) override;

    // Per axis (0 left, 1 top, 2 right, 3 bottom, 4 depth, 5 custom); setters
    // apply the axis at once.
    void SetAxisVisible(int axis, BOOL visible);
    BOOL IsAxisVisible(int axis) const;
    void SetAxisTitle(int axis, const std::string& title);
    std::string GetAxisTitle(int axis) const;
    BOOL SetAxisRange(int axis, double minimum, double maximum);
    BOOL GetAxisRange(int axis, double& minimum, double& maximum) const;
    void SetAxisLimits(int axis, double lower, double upper);
    BOOL GetAxisLimits(int axis, double& lower, double& upper) const;
    void SetAxisIncrement(int axis, int kind, double increment);
    BOOL GetAxisIncrement(int axis, int& kind, double& increment) const;
    // The label callback passes to the plug-in; the one held before is deleted.
    void SetAxisLabels(int axis, BOOL visible, const std::string& format, AxisLabelHandler handler);
    BOOL GetAxisLabels(int axis, BOOL& visible, std::string& format) const;
    // The axis's label handler; null when it has none.
    const AxisLabelHandler* GetAxisLabelCallback(int axis) const;
    void SetAxisGrid(int axis, BOOL visible, const SGAxisPen& gridPen, const SGAxisPen& minorGridPen, int gridOption);
    BOOL GetAxisGrid(int axis, BOOL& visible, SGAxisPen& gridPen, SGAxisPen& minorGridPen, int& gridOption) const;
    // Ticks at the labels (outside), minor ticks between them (the first
    // number is their count, the second their length) and inner ticks.
    void SetAxisTicks(int axis, BOOL visible, const SGAxisPen& pen, int length);
    BOOL GetAxisTicks(int axis, BOOL& visible, SGAxisPen& pen, int& length) const;
    void SetAxisMinorTicks(int axis, BOOL visible, const SGAxisPen& pen, int second, int first);
    BOOL GetAxisMinorTicks(int axis, BOOL& visible, SGAxisPen& pen, int& second, int& first) const;
    void SetAxisInnerTicks(int axis, BOOL visible, const SGAxisPen& pen, int length);
    BOOL GetAxisInnerTicks(int axis, BOOL& visible, SGAxisPen& pen, int& length) const;
    void SetAxisScaleOption(int axis, int option);
    void SetAxisIsLength(int axis, BOOL length);
    BOOL IsAxisLength(int axis) const;
    void SetAxisLengthUnit(int axis, int unit);
    BOOL IsAxisVertical(int axis) const;
    // A value axis's labels get the room their widest label needs, or at
    // least the room given here (pixels, 0: as measured), so that graphs
    // stacked on one time axis can line their plots up.
    void SetAxisLabelRoom(int axis, long pixels);
    // The room the axis's own labels needed at the last apply (pixels).
    long GetMeasuredLabelWidth(int axis) const;
    void SetAxisSettings(int axis, const SGAxisSettings& settings);
    const SGAxisSettings* GetAxisSettings(int axis) const;
    int GetAxisOptionCount(int axis) const { return axis >= 0 && axis < kAxisCount ? 3 : 0; }

    // The labeller records (no apply).
    SAxisLabellerRecord* GetLabellerRecord(int axis);
    void SetLabellerFormat(int axis, const std::string& format);
    void SetLabellerKind(int axis, int kind);
    void SetLabellerMinStep(int axis, double step);
    void SetLabellerMinLabels(int axis, int count);
    void SetLabellerMaxLabels(int axis, int count);
    void SetLabellerStepSwitch(int axis, int value);
    // Whether the labeller chooses the axis's label step itself (the
    // default) or uses the fixed step (when above 0); neither reapplies.
    void SetAxisAutomaticIncrement(int axis, BOOL automatic);
    BOOL IsAxisAutomaticIncrement(int axis) const;
    void SetAxisFixedIncrement(int axis, double increment);
    double GetAxisFixedIncrement(int axis) const;
    // The minor ticks between labels an axis has unless told otherwise.
    static int GetDefaultMinorTickCount(int axis) { return ValidAxis(axis) ? 3 : 0; }
    // Replaces the labeller (owned); with none, a default one takes over the
    // old one's four gaps.
    void SetAxisLabeller(CAxisLabeller* labeller);
    CAxisLabeller* GetAxisLabeller() const { return m_labeller.get(); }
    void SetLabellerMode(int mode);

    void SetAxesBehind(BOOL behind);
    BOOL GetAxesBehind() const { return m_axesBehind; }
    void SetUserFlag(BOOL flag);
    void SetZoomSnapping(BOOL snapping) { m_zoomSnapping = snapping; }
    BOOL GetZoomSnapping() const { return m_zoomSnapping; }
    void SetZeroLine(BOOL zeroLine) { m_zeroLine = zeroLine; }
    void SetZoomCallback(std::function<int(const SAxesZoomEvent&)> handler);
    // Called while the zoom rubber band is dragged (moving 1, the band's
    // rectangle in axis values).
    void SetRubberBandCallback(std::function<int(const SAxesZoomEvent&)> handler);
    void SetScrollCallback(std::function<int(const SAxesScrollEvent&)> handler);
    void SetRun(CVekfile* run);
    void SetProcessFile(CProcessFile* processFile);
    CVekfile* GetRun() const { return m_run; }
    CProcessFile* GetProcessFile() const { return m_processFile; }
    // The formatter reads label texts, and the chart writes its own labels
    // with the formatter's decimal separator.
    void SetUnitsFormatter(const CUnitsFormatter* formatter);
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    // A number as the chart writes it, with the units formatter's decimal
    // separator in place of the chart's where they differ.
    std::string WithUnitsSeparator(std::string text) const;
    BOOL IsZoomed() const { return m_zoomed; }
    const CTRect& GetZoomRect() const { return m_zoomRect; }

    BOOL ApplyAxis(int axis);
    void ApplyAll();

private:
    void ApplyDecimalSeparator();
    static bool ValidAxis(int axis) { return axis >= 0 && axis < kAxisCount; }
    CTRect VisibleRect() const;
    long VerticalLabelWidth(CGraph* graph, int axis);

    BOOL m_userFlag = TRUE;
    BOOL m_axesBehind = TRUE;
    BOOL m_zoomed = FALSE;
    CTRect m_zoomRect;
    BOOL m_zoomSnapping = TRUE;
    BOOL m_zeroLine = TRUE;
    SGAxisSettings m_axes[kAxisCount];
    SAxisLabellerRecord m_records[kAxisCount];
    long m_labelRoom[kAxisCount] = {0, 0, 0, 0, 0, 0};
    long m_measuredLabelWidth[kAxisCount] = {0, 0, 0, 0, 0, 0};
    BOOL m_automaticIncrement[kAxisCount] = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    double m_fixedIncrement[kAxisCount] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    AxisLabelHandler m_labelCallbacks[kAxisCount];
    std::unique_ptr<CAxisLabeller> m_labeller;
    CVekfile* m_run = nullptr;
    CProcessFile* m_processFile = nullptr;
    std::function<int(const SAxesZoomEvent&)> m_zoomCallback;
    std::function<int(const SAxesZoomEvent&)> m_rubberBandCallback;
    std::function<int(const SAxesScrollEvent&)> m_scrollCallback;
    const CUnitsFormatter* m_formatter = nullptr;
};

// The axes plug-in of the chart a plug-in is attached to (the first by
// type); none when it is not attached or the chart has none. Plug-ins that
// hand their axis ranges on to it use the four below, which answer FALSE
// and do nothing without one.
CGAxes* FindChartAxes(const CGraphPlugin* plugin);
BOOL GetChartAxisLimits(const CGraphPlugin* plugin, int axis, double& lower, double& upper);
BOOL GetChartAxisRange(const CGraphPlugin* plugin, int axis, double& minimum, double& maximum);
void SetChartAxisLimits(const CGraphPlugin* plugin, int axis, double lower, double upper);
BOOL SetChartAxisRange(const CGraphPlugin* plugin, int axis, double minimum, double maximum);

