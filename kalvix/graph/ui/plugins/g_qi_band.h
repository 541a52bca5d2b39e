// The temperature band of the QI analysis behind the probe traces: from 573
// degrees C minus the QI parameters' low temperature to 573 plus their high
// temperature, across the whole visible time range.
#pragma once

#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

class CProcessFile;
class CVekfile;

class CGQIBand : public CGraphPlugin
{
public:
    CGQIBand();
    explicit CGQIBand(CVekfile* run);
    explicit CGQIBand(CProcessFile* process);
    ~CGQIBand() override;

    void SetRunFile(CVekfile* run);
    int SetProcessFile(CProcessFile* process);
    CVekfile* GetRunFile() const { return m_run; }
    CProcessFile* GetProcessFile() const { return m_process; }
    int ComputeBand();
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }
    // Code 2 with (0, double* degrees C), converted in place.
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }
    double GetBandTop() const { return m_top; }
    double GetBandBottom() const { return m_bottom; }
    BOOL IsReady() const { return IsAttached() && m_run != nullptr; }

    BOOL OnAttach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    void OnIndexChanged(long) override {}
    void OnEditableChanged() override {}
    int DoOnBeforeDrawAxes(CGraph* chart) override;

private:
    CGPluginUtils m_utils;
    CVekfile* m_run = nullptr;
    CProcessFile* m_process = nullptr;
    ValueConverter m_valueCallback;
    double m_top = 0;
    double m_bottom = 0;
    CTRect m_visible;
    COLORREF m_colour = RGB(255, 255, 255);
};
