// Coloured background rectangles where a run breaches its limits. In time
// segment mode whole time segments are filled top to bottom by their state
// (0 alarm, 2 none, else warning) as the reflow survey analysis reported
// them; in band mode each segment gets warning and alarm bands above and
// below zero, for the deviation and temperature-difference graphs.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <vector>

class CVekfile;

class CGAreaRange : public CGraphPlugin
{
public:
    CGAreaRange();
    ~CGAreaRange() override;

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph*) override {}
    void OnEnableChanged() override { RepaintIfReady(); }
    void OnVisibleChanged() override { RepaintIfReady(); }
    void OnEditableChanged() override { RepaintIfReady(); }
    void OnRefresh(BOOL, BOOL) override { RepaintIfReady(); }
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;

    virtual void Reset();
    virtual BOOL IsReady() const { return IsAttached(); }

    void SetRun(CVekfile* run);
    void SetAlarmLimit(double value);
    void SetWarningLimit(double value);
    // Code 2 with (0, double*): a limit converted in place to the display unit.
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }
    // Segment boundaries (segment i runs from time i to time i + 1) and states.
    void SetSegments(const std::vector<CMilliseconds>& times, const std::vector<unsigned>& states);
    const std::vector<CMilliseconds>& GetSegmentTimes() const { return m_times; }

    BOOL m_bandMode = FALSE;
    BOOL m_drawAlarmBands = FALSE;
    BOOL m_drawWarningBands = FALSE;
    COLORREF m_warningColour = 0x80ffff;
    COLORREF m_alarmColour = 11382527;

private:
    void RepaintIfReady();
    void SetBandsFromRun(CVekfile* run);
    void DrawSegments(CGraph* chart);
    void DrawBands(CGraph* chart);
    void FillBand(CGraph* chart, long x1, long x2, double lower, double upper, COLORREF colour);
    double Converted(double value) const;
    static double At(const std::vector<double>& values, size_t i) { return i < values.size() ? values[i] : 0.0; }

    std::vector<double> m_upperAlarm;
    std::vector<double> m_upperWarning;
    std::vector<double> m_lowerWarning;
    std::vector<double> m_lowerAlarm;
    std::vector<CMilliseconds> m_times;
    std::vector<unsigned> m_states;
    CTRect m_visible;
    ValueConverter m_valueCallback;
};
