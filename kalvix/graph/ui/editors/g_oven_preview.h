// The read-only twin of the oven editor: a small chart of one oven's layout
// with a line at the end of every zone, the zone names between them, a grey
// conveyor, the direction of travel and a picture of the oven above the
// plot. The per-process previews change only the margins, the picture and
// the arrow.
#pragma once

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/editors/g_preview_window.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"

#include <memory>
#include <string>
#include <vector>

class CProcessFile;
class CVekfile;

// Holds the run and process as plain pointers that it never deletes, so they must stay valid until
// they are replaced through SetRun or SetProcessFile. Settings may be chosen before Create; the
// zone table and lines are then built from them.
class CGOvenPreview : public CGPreviewWindow
{
public:
    explicit CGOvenPreview(QWidget* parent = nullptr);
    explicit CGOvenPreview(CVekfile* run);
    explicit CGOvenPreview(CProcessFile* process);

    // Creates the window in its parent, sets up the chart and builds the
    // zone table and lines.
    BOOL Create(QWidget* parent, const CRect& rect);
    bool IsCreated() const { return m_created; }

    void SetProcessFile(CProcessFile* process);
    CProcessFile* GetProcessFile() const { return m_process; }
    void SetRun(CVekfile* run);
    CVekfile* GetRun() const { return m_run; }
    // A non-zero distance selects a length axis, zero a time axis. Repeating the current mode and
    // unit does nothing, so an existing zoom survives.
    void SetXAxisMode(int distance, int lengthUnit);
    int GetXAxisMode() const { return m_xLabels.lengthAxis; }
    int GetXAxisUnit() const { return m_xLabels.lengthUnit; }

    void SetZoneLineColour(COLORREF colour);
    COLORREF GetZoneLineColour() const { return m_zoneLineColour; }
    void SetBackColour(COLORREF colour);
    COLORREF GetBackColour() const { return m_backColour; }
    void SetShowConveyor(int show);
    int GetShowConveyor() const { return m_showConveyor; }
    virtual void SetShowOvenPicture(int show);
    int GetShowOvenPicture() const { return m_showOvenPicture; }
    void SetShowAxes(int show);
    int GetShowAxes() const { return m_showAxes; }
    void SetShowAxisLabels(int show);
    int GetShowAxisLabels() const { return m_showAxisLabels; }
    void SetShowZoneNames(int show);
    int GetShowZoneNames() const { return m_showZoneNames; }
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    // Only stores the flag. It takes effect the next time the zone table is built, so set it
    // before Create or before giving a new run or process.
    void SetIncludeEntryExitZones(int include) { m_includeEntryExitZones = include; }
    int GetIncludeEntryExitZones() const { return m_includeEntryExitZones; }
    // Zone edges before they are drawn (channel -position).
    void SetHorizontalValueConverter(ValueConverter converter) { m_horizontalValue = std::move(converter); }
    // The handler receives a copy of the label and must return a positive value for its text to be
    // used. It is called only while a run is set.
    void SetTopAxisLabelHandler(AxisLabelHandler handler) { m_topAxisLabel = std::move(handler); }
    void SetLeftAxisLabelHandler(AxisLabelHandler handler) { m_leftAxisLabelHandler = std::move(handler); }

    // Virtual so that a derived preview can supply another speed for the conversions between
    // distance and time.
    virtual double GetLineSpeed() const;
    CMilliseconds DistanceToTime(const CMillimeters& distance) const;
    CMillimeters TimeToDistance(const CMilliseconds& time) const;
    int GetVisibleDistanceRange(CMillimeters& start, CMillimeters& end);
    int GetVisibleTimeRange(CMilliseconds& start, CMilliseconds& end);
    int ShowDistanceRange(const CMillimeters& start, const CMillimeters& end);
    int ShowTimeRange(const CMilliseconds& start, const CMilliseconds& end);
    // Takes values in the unit of the current x mode, millimetres or milliseconds, without
    // conversion. ShowDistanceRange and ShowTimeRange convert first.
    void SetAxesRange(double minimum, double maximum);
    CTRect GetVisibleRect() const;

    const std::vector<std::string>& GetZoneLabels() const { return m_zoneLabels; }
    // Starts, ends and labels share one index, which is a position in the lists and not
    // necessarily the oven's zone index.
    const std::vector<double>& GetZoneStarts() const { return m_zoneStarts; }
    const std::vector<double>& GetZoneEnds() const { return m_zoneEnds; }
    const SAxisLabellerRecord& GetXLabels() const { return m_xLabels; }
    long GetZoneLineSeries() const { return m_zoneLineSeries; }

    int DoOnBeforeDrawSeries() override;
    int DoOnAfterDraw() override;
    int DoOnDblClick() override;
    int DoOnGetAxisLabel(long axis, long seriesIndex, long valueIndex, std::string* text) override;
    int DoOnGetNextAxisLabel(long axis, long labelIndex, double* value, BOOL* more) override;
    int DoOnScroll() override { return 1; }
    int DoOnUndoZoom() override { return 1; }
    int DoOnZoom() override;

protected:
    // Called from Create after the window exists and before the zones are read, so an override
    // cannot count on the zone lists being filled.
    virtual void SetupChart();
    virtual void DrawOvenPicture();
    virtual void DrawDirectionArrow();
    void BuildZoneTable();
    void BuildZoneLines();
    void RemoveAllSeries();
    void DrawZoneLabel(int position);
    void DrawConveyorLine();
    void DrawTitle();
    // Shortens a text with "..." to a width; its width comes back.
    void FitTextToWidth(std::string& text, long& width, long maximum);
    SPixelBox Box() const { return GetPixelChartBox(this); }

    // Guards the builders and range methods, which need a live chart. It is set in Create and not
    // reset afterwards.
    bool m_created = false;
    CVekfile* m_run = nullptr;
    // Follows the run when one is set, but can also be set alone, in which case m_run is null.
    CProcessFile* m_process = nullptr;
    int m_showZoneNames = 1;
    int m_showAxes = 1;
    int m_showAxisLabels = 1;
    COLORREF m_backColour = RGB(255, 251, 240);
    COLORREF m_zoneLineColour = 0;
    std::vector<std::string> m_zoneLabels;
    // Edges in millimetres in distance mode and in milliseconds in time mode; equal values mark a
    // zone drawn without a name.
    std::vector<double> m_zoneStarts, m_zoneEnds;
    SAxisLabellerRecord m_xLabels, m_yLabels;
    // Last known visible limits, refreshed on painting, on zooming and by the visible range
    // getters, so it can be out of date between those calls.
    CTRect m_visibleRect;
    int m_showOvenPicture = 1;
    int m_showConveyor = 1;
    std::string m_title;
    ValueConverter m_horizontalValue;
    AxisLabelHandler m_topAxisLabel, m_leftAxisLabelHandler;
    int m_includeEntryExitZones = 0;
    // Index of the series holding the zone lines, or -1 while there is none.
    long m_zoneLineSeries = -1;
};
