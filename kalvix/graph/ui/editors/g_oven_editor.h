// The oven editor: an oven's zones laid along the horizontal axis of a chart,
// a vertical bar at the end of every zone, the zone labels and, when asked,
// the zone limits (the recipe's two set temperatures) as horizontal lines.
// The user drags zone boundaries and limits; the editor never writes the
// oven or the recipe but tells its owner when the button is released, and
// the owner changes the model and refreshes the chart's plug-ins. The
// horizontal axis shows positions (mm) or, in time mode, the time a product
// spends in each zone (ms).
#pragma once

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "platform/afx/geometry.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <string>
#include <vector>

class CGOvenEditor;
class CProbeResult;
class CProcessFile;
class CUnitsFormatter;
class CVekfile;

// A zone boundary dragged to a new place: the oven zone index of the zone it
// ends and the boundary in the chart's horizontal units.
struct SZoneBoundaryMovedEvent
{
    CGOvenEditor* editor = nullptr;
    CVekfile* run = nullptr;
    CProcessFile* process = nullptr;
    int zoneIndex = 0;
    double boundary = 0;
};
using ZoneBoundaryMovedHandler = std::function<void(const SZoneBoundaryMovedEvent&)>;

// A zone limit dragged to a new temperature (the chart's units).
struct SZoneLimitMovedEvent
{
    CGOvenEditor* editor = nullptr;
    CVekfile* run = nullptr;
    CProcessFile* process = nullptr;
    int zoneIndex = 0;
    int upper = 0;          // 1 the upper limit, 0 the lower one
    double limit = 0;
};
using ZoneLimitMovedHandler = std::function<void(const SZoneLimitMovedEvent&)>;

// A zone given a new name on the chart (a double click on the zone): the
// oven zone index and the name typed.
struct SZoneNameChangedEvent
{
    CGOvenEditor* editor = nullptr;
    int zoneIndex = 0;
    std::string name;
};
using ZoneNameChangedHandler = std::function<void(const SZoneNameChangedEvent&)>;

// Labels of an oven chart's position axis in the user's units: times for an
// oven that gives its zones as times, else lengths in the length unit (the
// axis itself runs in milliseconds or millimetres).
AxisLabelHandler OvenAxisLabelsInUnits(const CUnitsFormatter* formatter, bool timed);

class CGOvenEditor : public CGraphPlugin
{
public:
    // Zone flag bits.
    static constexpr unsigned char kZoneShown = 1;
    static constexpr unsigned char kZoneBoundaryEditable = 2;
    static constexpr unsigned char kZoneLimitShown = 4;
    static constexpr unsigned char kZoneLimitEditable = 8;

    CGOvenEditor();
    explicit CGOvenEditor(CVekfile* run);
    explicit CGOvenEditor(CProcessFile* process);
    ~CGOvenEditor() override;

    // --- content ---------------------------------------------------------------
    void SetRun(CVekfile* run);
    CVekfile* GetRun() const { return m_run; }
    void SetProcessFile(CProcessFile* process);
    CProcessFile* GetProcessFile() const { return m_process; }
    // Distance (positions) or time axis, and the length unit of the labels
    // (0 mm, 1 cm, 2 m, 3 inch, 4 foot).
    void SetXAxisMode(int distance, int lengthUnit);
    int GetXAxisMode() const { return m_xLabels.lengthAxis; }
    int GetXAxisUnit() const { return m_xLabels.lengthUnit; }
    void SetProbeResult(CProbeResult* probe);
    CProbeResult* GetProbeResult() const { return m_probe; }
    // Attached, enabled, visible and given a process file.
    BOOL IsActive() const;
    int GetZoneCount() const { return static_cast<int>(m_zoneStarts.size()); }

    // --- settings --------------------------------------------------------------
    void SetShowZoneNames(int show);
    int GetShowZoneNames() const { return m_showZoneNames; }
    void SetShowZoneNumbers(int show);
    int GetShowZoneNumbers() const { return m_showZoneNumbers; }
    void SetShowAxes(int show);
    int GetShowAxes() const { return m_showAxes; }
    void SetShowAxisLabels(int show);
    int GetShowAxisLabels() const { return m_showAxisLabels; }
    void SetShowLeftAxis(int show);
    int GetShowLeftAxis() const { return m_showLeftAxis; }
    void SetShowLimits(int show);
    int GetShowLimits() const { return m_showLimits; }
    void SetBoundariesEditable(int editable);
    int GetBoundariesEditable() const { return m_boundariesEditable; }
    void SetPhysicalView(int physical);
    int GetPhysicalView() const { return m_physicalView; }
    void SetLimitsEditable(int editable);
    int GetLimitsEditable() const { return m_limitsEditable; }
    void SetZoneLineColour(COLORREF colour);
    COLORREF GetZoneLineColour() const { return m_zoneLineColour; }
    void SetProbeColour(COLORREF colour);
    COLORREF GetProbeColour() const { return m_probeColour; }
    void SetBackColour(COLORREF colour);
    COLORREF GetBackColour() const { return m_backColour; }
    void SetShowOvenPicture(int show);
    int GetShowOvenPicture() const { return m_showOvenPicture; }
    void SetShowConveyor(int show);
    int GetShowConveyor() const { return m_showConveyor; }
    void SetShowMarker(int show);
    int GetShowMarker() const { return m_showMarker; }
    void SetMarkerColour(COLORREF colour);
    COLORREF GetMarkerColour() const { return m_markerColour; }
    void SetIncludeEntryExitZones(int include) { m_includeEntryExitZones = include; }
    int GetIncludeEntryExitZones() const { return m_includeEntryExitZones; }
    void SetShowTimeInZone(int show) { m_showTimeInZone = show; }
    int GetShowTimeInZone() const { return m_showTimeInZone; }
    void SetShowUpperLimits(int show) { m_showUpperLimits = show; }
    int GetShowUpperLimits() const { return m_showUpperLimits; }
    void SetShowLowerLimits(int show) { m_showLowerLimits = show; }
    int GetShowLowerLimits() const { return m_showLowerLimits; }
    // The formatter writes the labels; the chart's own numbers (the
    // temperature axis, the marks of a dragged point) take its decimal
    // separator too.
    void SetUnitsFormatter(const CUnitsFormatter* formatter);
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    void SetLimitRange(double minimum, double maximum);
    double GetLimitMinimum() const { return m_limitMinimum; }
    double GetLimitMaximum() const { return m_limitMaximum; }
    void SetUpperLimitColourSlot(int position, int slot);
    void SetLowerLimitColourSlot(int position, int slot);
    int GetUpperLimitColourSlot(int position) const;
    int GetLowerLimitColourSlot(int position) const;
    COLORREF GetUpperLimitColour(int position) const;
    COLORREF GetLowerLimitColour(int position) const;
    // The position marker, in the axis mode's unit (converted when the axis
    // shows the other one); the getters answer 0 when not active.
    void SetMarkerPosition(const CMillimeters& position);
    void SetMarkerTime(const CMilliseconds& time);
    int GetMarkerPosition(CMillimeters& position) const;
    int GetMarkerTime(CMilliseconds& time) const;
    double GetMarkerValue() const { return m_markerPosition; }

    // --- the owner's handlers ----------------------------------------------------
    void SetBoundaryMovedHandler(ZoneBoundaryMovedHandler handler) { m_boundaryMoved = std::move(handler); }
    // With a handler, a double click on a zone of an editable editor asks
    // for the zone's new name and hands it to the owner, who renames the
    // zone; without one a double click undoes the chart's zoom.
    void SetZoneNameChangedHandler(ZoneNameChangedHandler handler) { m_zoneNameChanged = std::move(handler); }
    // The oven zone index of the zone drawn under a pixel column of the
    // chart; -1 outside every zone.
    int ZoneIndexAtPixel(long x) const;
    void SetLimitMovedHandler(ZoneLimitMovedHandler handler) { m_limitMoved = std::move(handler); }
    // Horizontal values before they are drawn (channel -position for zone
    // edges, the probe number for the probe trace).
    void SetHorizontalValueConverter(ValueConverter converter) { m_horizontalValue = std::move(converter); }
    // Temperatures before they are drawn (channel -oven zone index for the
    // limits, the probe number for the probe trace).
    void SetTemperatureConverter(ValueConverter converter) { m_temperature = std::move(converter); }
    void SetTopAxisLabelHandler(AxisLabelHandler handler) { m_topAxisLabel = std::move(handler); }
    void SetLeftAxisLabelHandler(AxisLabelHandler handler) { m_leftAxisLabel = std::move(handler); }
    const ZoneBoundaryMovedHandler& GetBoundaryMovedHandler() const { return m_boundaryMoved; }
    const ZoneLimitMovedHandler& GetLimitMovedHandler() const { return m_limitMoved; }
    const ValueConverter& GetHorizontalValueConverter() const { return m_horizontalValue; }
    const ValueConverter& GetTemperatureConverter() const { return m_temperature; }
    const AxisLabelHandler& GetTopAxisLabelHandler() const { return m_topAxisLabel; }
    const AxisLabelHandler& GetLeftAxisLabelHandler() const { return m_leftAxisLabel; }

    // --- zone flags (one byte per table position) ----------------------------
    void SetZoneFlags(int position, unsigned char flags);
    unsigned char GetZoneFlags(int position) const;
    void SetZoneFlagBits(int position, unsigned char bits);
    void ClearZoneFlagBits(int position, unsigned char bits);
    int TestZoneFlagBits(int position, unsigned char bits) const;
    void SetZoneShown(int position, int on) { SetZoneFlagBit(position, kZoneShown, on); }
    void SetZoneBoundaryEditable(int position, int on) { SetZoneFlagBit(position, kZoneBoundaryEditable, on); }
    void SetZoneLimitShown(int position, int on) { SetZoneFlagBit(position, kZoneLimitShown, on); }
    void SetZoneLimitEditable(int position, int on) { SetZoneFlagBit(position, kZoneLimitEditable, on); }
    BOOL IsZoneShown(int position) const;
    BOOL IsZoneBoundaryEditable(int position) const;
    BOOL IsZoneLimitShown(int position) const;
    BOOL IsZoneLimitEditable(int position) const;
    bool HasZoneFlags() const { return m_zoneFlagsAllocated; }

    // --- conversions and ranges (0 when not active) -------------------------------
    virtual double GetLineSpeed() const;
    CMilliseconds DistanceToTime(const CMillimeters& distance) const;
    CMillimeters TimeToDistance(const CMilliseconds& time) const;
    int GetVisibleDistanceRange(CMillimeters& start, CMillimeters& end);
    int GetVisibleTimeRange(CMilliseconds& start, CMilliseconds& end);
    int ShowDistanceRange(const CMillimeters& start, const CMillimeters& end);
    int ShowTimeRange(const CMilliseconds& start, const CMilliseconds& end);

    // --- the zone table (read by owners and tests) ---------------------------------
    const std::vector<std::string>& GetZoneLabels() const { return m_zoneLabels; }
    const std::vector<double>& GetZoneStarts() const { return m_zoneStarts; }
    const std::vector<double>& GetZoneEnds() const { return m_zoneEnds; }
    const std::vector<double>& GetUpperLimits() const { return m_upperLimits; }
    const std::vector<double>& GetLowerLimits() const { return m_lowerLimits; }
    const std::vector<int>& GetZoneIndices() const { return m_zoneIndices; }
    long GetZoneLineSeries() const { return m_zoneLineSeries; }
    const SAxisLabellerRecord& GetXLabels() const { return m_xLabels; }
    const SAxisLabellerRecord& GetYLabels() const { return m_yLabels; }
    BOOL IsDragging() const { return m_drag.dragging; }

    // --- the chart's events ----------------------------------------------------------
    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnGetAxisLabel(CGraph* chart, long axis, long seriesIndex, long valueIndex, std::string* labelText) override;
    int DoOnGetNextAxisLabel(CGraph* chart, long axis, long labelIndex, double* labelValue, BOOL* moreLabels) override;
    int DoOnZoom(CGraph* chart) override;
    int DoOnScroll(CGraph* chart) override;
    int DoOnUndoZoom(CGraph* chart) override;
    int DoOnDblClick(CGraph* chart) override;
    int DoOnTimer(CGraph* chart) override;
    int DoOnClickSeries(CGraph* chart, long seriesIndex, long valueIndex, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseCaptureLost(CGraph* chart) override;

    // --- what the per-process editors redefine ---------------------------------------
    virtual void SetupChart();
    virtual void DrawOvenPicture();
    virtual double GetPictureOffset() const;
    virtual void AdjustMargins();
    virtual void DrawDirectionArrow();

    // Shortens a text from its end, with the ellipsis text appended, until it
    // fits the width; the width reached comes back.
    void FitTextToWidth(std::string& text, long& width, long maximum) const;
    // Whether start..end overlaps left..right (touching counts).
    static bool RangesOverlap(double start, double end, double left, double right);

protected:
    void ResetDefaults();
    void ApplyDecimalSeparator();
    // Stores a setting and, when it changed on an active editor, builds the
    // table and series again.
    void StoreAndRebuild(int& field, int value);
    void RemoveSeries();
    void BuildZoneTable();
    void BuildSeries();
    void EnsureZoneFlags();
    void SetZoneFlagBit(int position, unsigned char bit, int on);
    CTRect GetVisibleRect() const;
    void SetAxesRange(double minimum, double maximum);
    bool IsRangeVisible(const CTRect& rect, double start, double end) const;
    int OnProbeTraceValue(const SValueConversion& conversion) const;
    void DrawBeforeSeries();
    void DrawZone(int position);
    void DrawConveyorLine();
    void DrawPositionMarker();
    // The canvas rectangle: left, top, right, bottom of the chart's canvas.
    bool GetCanvasRect(CRect& rect) const;
    int CountZonesOfOven() const;
    void SetSeriesActivation();
    // The zone position and kind of a limit series; false when the series
    // is no limit series of this editor.
    bool LimitSeriesOf(long seriesIndex, int& position, int& upper) const;
    void EndDrag(CGraph* chart);

    CVekfile* m_run = nullptr;
    CProcessFile* m_process = nullptr;
    int m_showZoneNames = 1;
    int m_showZoneNumbers = 0;
    int m_showAxes = 1;
    int m_showAxisLabels = 1;
    int m_showLeftAxis = 1;
    int m_showLimits = 0;
    int m_boundariesEditable = 1;
    int m_physicalView = 1;
    int m_limitsEditable = 0;
    COLORREF m_backColour = RGB(255, 251, 240);
    COLORREF m_zoneLineColour = 0;
    double m_limitMaximum = 2000.0;
    double m_limitMinimum = -1000.0;
    std::vector<std::string> m_zoneLabels;
    std::vector<double> m_zoneStarts, m_zoneEnds;
    std::vector<double> m_upperLimits, m_lowerLimits;
    int m_showUpperLimits = 1;
    int m_showLowerLimits = 1;
    std::vector<int> m_zoneIndices;
    std::vector<unsigned char> m_zoneFlags;
    bool m_zoneFlagsAllocated = false;
    SAxisLabellerRecord m_xLabels;
    SAxisLabellerRecord m_yLabels;
    CAxisLabeller m_labeller;
    CTRect m_visibleRect;
    int m_showOvenPicture = 0;
    int m_showConveyor = 0;
    COLORREF m_probeColour = clTeeColor;
    CProbeResult* m_probe = nullptr;
    CProbeColors m_upperLimitColours;
    CProbeColors m_lowerLimitColours;
    CGPluginUtils m_utils;
    int m_showMarker = 0;
    COLORREF m_markerColour = RGB(0, 128, 0);
    double m_markerPosition = 0;
    int m_pictureOffsetPending = 0;
    long m_zoneLineSeries = -2;
    ZoneBoundaryMovedHandler m_boundaryMoved;
    ZoneLimitMovedHandler m_limitMoved;
    ZoneNameChangedHandler m_zoneNameChanged;
    // Where the last button press was, in chart pixels: a double click
    // renames the zone there.
    long m_pressX = -1;
    ValueConverter m_horizontalValue;
    ValueConverter m_temperature;
    ValueConverter m_probeTrace;
    AxisLabelHandler m_topAxisLabel;
    AxisLabelHandler m_leftAxisLabel;
    int m_includeEntryExitZones = 0;
    int m_showTimeInZone = 0;
    const CUnitsFormatter* m_formatter = nullptr;

    // The drag in progress on this editor: each editor keeps its own, and a
    // lost button-up (capture lost, detach, refresh) ends it.
    struct SDrag
    {
        BOOL dragging = FALSE;
        int boundary = 0;
        long series = 0;
        long point = 0;
        double x = 0;
        double y = 0;
    };
    SDrag m_drag;
};
