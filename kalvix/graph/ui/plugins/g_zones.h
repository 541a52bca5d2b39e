// The oven's zones behind the probe traces: a boundary at the start and end
// of every zone, the zone's name or number at the top of the plot and, in
// display mode 2, a line at each of the zone's two set temperatures in a
// colour of its own. A zone spans the time the product spends in it, or its
// position along the oven when the chart's horizontal axis shows distance.
#pragma once

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <string>
#include <vector>

class CProcessFile;
class CUnitsFormatter;
class CVekfile;

class CGZones : public CGraphPlugin
{
public:
    explicit CGZones(CVekfile* run);
    explicit CGZones(CProcessFile* process);
    CGZones();
    ~CGZones() override;

    void Reset();
    void SetVekfile(CVekfile* run);
    void SetProcessFile(CProcessFile* process);
    CVekfile* GetVekfile() const { return m_run; }
    CProcessFile* GetProcessFile() const { return m_process; }

    // 0 nothing, 1 boundaries and names, 2 also the set-temperature lines.
    void SetDisplayMode(int mode);
    int GetDisplayMode() const { return m_displayMode; }
    void SetUseZoneNames(BOOL use);
    BOOL GetUseZoneNames() const { return m_useNames; }
    void SetShowZoneNumbers(BOOL show);
    BOOL GetShowZoneNumbers() const { return m_showNumbers; }
    void SetVerticalLabels(BOOL vertical);
    BOOL GetVerticalLabels() const { return m_verticalLabels; }
    void SetLineColour(COLORREF colour);
    COLORREF GetLineColour() const { return m_lineColour; }
    void SetLineStyle(int style);
    int GetLineStyle() const { return m_lineStyle; }
    void SetLineWidth(int width) { m_lineWidth = width; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetShowAllZones(BOOL all) { m_showAllZones = all; }
    BOOL GetShowAllZones() const { return m_showAllZones; }
    void SetShadingOptions(BOOL shading, BOOL heated, BOOL unheated);
    void GetShadingOptions(BOOL& shading, BOOL& heated, BOOL& unheated) const;
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetTemperatureLabels(BOOL labels) { m_temperatureLabels = labels; }
    BOOL GetTemperatureLabels() const { return m_temperatureLabels; }
    // The set points of the second (upper) and the first (lower) heater.
    void SetDrawTemperatures(BOOL second, BOOL first) { m_drawSecond = second; m_drawFirst = first; }
    BOOL GetDrawSecondTemperature() const { return m_drawSecond; }
    BOOL GetDrawFirstTemperature() const { return m_drawFirst; }

    // Code 2 with (-1 - oven zone index, double* temperature in degrees C),
    // converted in place to the display unit.
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }
    void SetCallback1(CMemberPtrBase* callback) { ReplaceMemberPtr(m_callback1, callback); }
    void SetCallback2(CMemberPtrBase* callback) { ReplaceMemberPtr(m_callback2, callback); }

    // Zone colours; 0 and no change unless ready and the index is a slot of
    // the colour set.
    COLORREF GetSecondColour(int zone) const;
    COLORREF GetFirstColour(int zone) const;
    int GetSecondColourIndex(int zone) const;
    int GetFirstColourIndex(int zone) const;
    int SetSecondColourIndex(int zone, int paletteIndex);
    int SetFirstColourIndex(int zone, int paletteIndex);
    CProbeColors& GetSecondColours() { return m_secondColours; }
    CProbeColors& GetFirstColours() { return m_firstColours; }

    BOOL IsReady() const;
    BOOL IsDistanceAxis() const;
    virtual double GetLineSpeed() const;

    // The zone tables (read by the views and tests).
    int GetZoneCount() const { return m_count; }
    const std::vector<std::string>& GetZoneLabels() const { return m_labels; }
    const std::vector<double>& GetZoneStarts() const { return m_starts; }
    const std::vector<double>& GetZoneEnds() const { return m_ends; }
    const std::vector<double>& GetSecondTemperatures() const { return m_second; }
    const std::vector<double>& GetFirstTemperatures() const { return m_first; }

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;

protected:
    // Whether a zone from start to end overlaps the visible time range (a
    // zone touching it counts as inside).
    bool IsZoneInRange(double start, double end) const;
    // Whether a pixel x lies within the box horizontally, edges included.
    static bool IsInsideChartBox(long x, const SPixelBox& box) { return box.left <= x && x <= box.right; }
    void Rebuild();
    int Draw();
    void DrawZone(int index);
    bool GetZoneWindow(int ovenIndex, double& start, double& end) const;
    void RepaintIfReady();
    void SetLabelSwitch(BOOL& held, BOOL value);
    bool ValidColourSlot(int zone, const CProbeColors& colours) const;
    int SetColourIndex(CProbeColors& colours, int zone, int paletteIndex);

    CGPluginUtils m_utils;
    CVekfile* m_run = nullptr;
    CProcessFile* m_process = nullptr;
    int m_displayMode = 2;
    BOOL m_useNames = TRUE;
    BOOL m_showNumbers = TRUE;
    int m_count = 0;
    CMemberPtrBase* m_callback1 = nullptr;
    CMemberPtrBase* m_callback2 = nullptr;
    ValueConverter m_valueCallback;
    std::vector<std::string> m_labels;
    std::vector<double> m_starts;
    std::vector<double> m_ends;
    std::vector<double> m_second;
    std::vector<double> m_first;
    std::vector<int> m_heated;
    CTRect m_visible;
    int m_lineStyle = 0;
    COLORREF m_lineColour = RGB(0x80, 0x80, 0x80);
    int m_lineWidth = 0;
    CProbeColors m_secondColours;
    CProbeColors m_firstColours;
    BOOL m_verticalLabels = FALSE;
    BOOL m_showAllZones = FALSE;
    BOOL m_shading = FALSE;
    BOOL m_shadeHeated = FALSE;
    BOOL m_shadeUnheated = FALSE;
    const CUnitsFormatter* m_formatter = nullptr;
    BOOL m_temperatureLabels = FALSE;
    BOOL m_drawSecond = TRUE;
    BOOL m_drawFirst = TRUE;
};
