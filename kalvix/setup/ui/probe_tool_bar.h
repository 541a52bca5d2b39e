// The probe tool bar of the main window: one on/off button per probe of the
// current run. Switching a probe enables or disables it in the run and
// tells the owner through its callback (code 1, the bar), which the bar
// owns. A trend analysis has no probes: the bar then shows none.
#pragma once

#include "kalvix/controls/ui/toggle_button_row.h"

class CSimpleTrendAnalysis;
class CVekfile;

class CProbeToolBar : public CToggleButtonRow
{
    Q_OBJECT
public:
    enum { IDD = 1586 };

    explicit CProbeToolBar(QWidget* parent = nullptr);

    void SetRun(CVekfile* run) { m_run = run; }
    CVekfile* GetRun() const { return m_run; }
    void SetTrendAnalysis(CSimpleTrendAnalysis* trend) { m_trend = trend; }
    CSimpleTrendAnalysis* GetTrendAnalysis() const { return m_trend; }
    // The buttons made again from the run's probes.
    void Refresh();
    // A right click on a probe's button: that probe shown alone, or, when
    // it already is, every probe of the measured kinds shown again.
    void OnRightClick(int item);

private:
    CVekfile* m_run = nullptr;
    CSimpleTrendAnalysis* m_trend = nullptr;
};
