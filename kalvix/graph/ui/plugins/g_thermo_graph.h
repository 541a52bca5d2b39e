// The chart as a thermograph of one run: a colour grid with time along the
// bottom axis, the position along the product on the left axis and the
// temperature as colour, interpolated along the product between the probes;
// a colour scale in the legend area and a numbered marker for every probe.
// With fewer than two usable probes a centred note shows instead.
#pragma once

#include "kalvix/graph/calculated_palette.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "platform/afx/geometry.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <memory>
#include <string>
#include <vector>

class CMilliseconds;
class CProbeResult;
class CGAxes;
class CUnitsFormatter;
class CVekfile;

struct SThermoProbe
{
    int index = 0;
    int number = 0;
    double cellPosition = 0;   // mm
    double position = 0;       // mm
    int cell = 0;              // 0..49
    CProbeResult* probe = nullptr;
};

class CGThermoGraph : public CGraphPlugin
{
public:
    static constexpr int kCells = 50;
    static constexpr int kMaxColumns = 150;

    CGThermoGraph();
    explicit CGThermoGraph(CVekfile* run);
    ~CGThermoGraph() override;

    void SetRunFile(CVekfile* run);
    CVekfile* GetRunFile() const { return m_run; }
    void Rebuild();
    void SetPalette(CCalculatedPalette* palette);
    CCalculatedPalette* GetPalette() const { return m_palette.get(); }
    void SetLegendShown(BOOL shown);
    BOOL GetLegendShown() const { return m_legendShown; }
    // Whether the chart's oven bar shows (applied at the next fill).
    void SetOvenBarShown(BOOL shown) { m_ovenBarShown = shown; }
    BOOL GetOvenBarShown() const { return m_ovenBarShown; }
    // The ranges of the axes plug-in on the same chart; FALSE and nothing
    // done without one.
    BOOL GetAxisLimits(int axis, double& lower, double& upper) const;
    BOOL GetAxisRange(int axis, double& minimum, double& maximum) const;
    void SetAxisLimits(int axis, double lower, double upper);
    BOOL SetAxisRange(int axis, double minimum, double maximum);
    BOOL HasNoData() const { return m_noData; }
    const std::vector<SThermoProbe>& GetProbes() const { return m_probes; }
    int GetColumnCount() const { return m_columns; }
    double GetLineSpeed() const;
    double TimeToDistance(double time) const { return GetLineSpeed() * time; }
    double GetValueAt(double time, double distance) const;
    // The value of the grid point under the mouse; 0 when not ready or with
    // fewer than two probes.
    double GetValueAtMouse() const;
    // The visible time range; SetTimeWindow shows that range (when ready).
    void GetTimeWindow(CMilliseconds& start, CMilliseconds& end) const;
    void SetTimeWindow(const CMilliseconds& start, const CMilliseconds& end);
    // Whether the value of a grid point was stored or interpolated.
    bool IsFilled(int column, int cell) const;
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // Code 2 with (probe number, double* degrees C), converted in place.
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }
    void SetLegendRectCallback(LegendRectHandler handler) { m_legendRectCallback = std::move(handler); }

    void CollectProbes();
    void FillGrid();
    void DrawColourScale(CGraph* chart);
    void DrawProbeMarkers(CGraph* chart);

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    void OnIndexChanged(long) override {}
    void OnEditableChanged() override {}
    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnGetLegendRect(CGraph* chart, long* left, long* top, long* right, long* bottom) override;
    // Where the chart put the colour scale (empty before the first drawing).
    const CRect& GetLegendRect() const { return m_legendRect; }
    int DoOnScroll(CGraph* chart) override;

private:
    BOOL IsReady() const { return IsAttached() && m_run != nullptr; }
    void Setup();
    void RemoveFromChart();
    void PlaceNoDataNote();
    CGAxes* FindAxes() const;

    int m_columns = 0;
    CVekfile* m_run = nullptr;
    BOOL m_noData = TRUE;
    BOOL m_legendShown = TRUE;
    std::vector<SThermoProbe> m_probes;
    double m_cellsPerMm = 1.0;
    double m_timeMin = 0, m_timeMax = 0, m_distanceMin = 0, m_distanceMax = 0;
    std::string m_seriesName = "ThermoGraph";
    std::unique_ptr<CCalculatedPalette> m_palette;
    CRect m_legendRect;
    long m_noteTool = -1;
    double m_timeOrigin = 0;
    const CUnitsFormatter* m_formatter = nullptr;
    BOOL m_ovenBarShown = TRUE;
    ValueConverter m_valueCallback;
    LegendRectHandler m_legendRectCallback;
    std::vector<unsigned char> m_filled;   // the last fill's filled flags, column by column
};
