// The page of the reflow target-profile wizard on which the user shapes the
// profile: the parameter grid of its regions, split and delete of the
// selected region, the liquidus, an oven whose line speed follows the
// profile's time, and the entry for a dragged point of the profile. Every
// change goes into the regions by the rules of CTargetProfileRegionEditor,
// after which the wizard rebuilds the profile and the grid is filled again.
#pragma once

#include "kalvix/model/curves/target_profile_region_edits.h"
#include "kalvix/setup/ui/target_profile_wizard_pages.h"

#include <memory>

class CGAxes;
class CGColouredLine;
class CGProbeResult;
class CGraph;
class CGToleranceCurve;
class CGZones;
class CProcessFile;
class COven;
class CProfileEditParametersGrid;
class CVekfile;
struct SValueConversion;

class CReflowTargetWizardEdit : public CTargetProfileEdit
{
    Q_OBJECT
public:
    enum { IDD = 930, IDC_CHART_AREA = 2900, IDC_GRID_AREA = 2901, IDC_SPLIT = 4635, IDC_DELETE = 4636, IDC_RESET_ZOOM = 1749,
           IDC_SHOW_OVEN = 1765, IDC_LIQUIDUS = 2894, IDC_LIQUIDUS_UNIT = 2896 };
    static constexpr long long kShortestSplitRegion = 4000;

    explicit CReflowTargetWizardEdit(CTargetProfileWizard* wizard);
    ~CReflowTargetWizardEdit() override;

    int GetNextChoice() override { return 1; }
    void OnActivatePage(BOOL show, BOOL forward) override;
    // Leaving by Cancel puts the measured run back where it started.
    int CanCancel() override;

    void OnSplitRegion();
    void OnDeleteRegion();
    void OnLiquidusKillFocus();
    void OnShowOven();
    // The oven whose zones the profile passes through; its recipe's line
    // speed follows the profile time from then on.
    void ShowOven(std::unique_ptr<COven> oven);
    // A point of the profile moved on the chart (temperature in the display
    // unit): point 0 the start, point p the end of region p.
    void OnCurvePointDragged(int point, long long time, double displayTemperature);
    // A point of the profile clicked without moving it (its time in ms):
    // the region there is selected.
    void OnCurvePointClicked(double timeMs);
    void OnGridValueChanged(int region, unsigned rowCode, double value, const CString& text);
    void OnGridClick(int column);
    // A click on the chart at a time (ms): with Ctrl (4) or Alt (2) held it
    // shifts the measured run one step (Alt: ten) later for the left button
    // and earlier for the right; otherwise it selects the region there.
    void OnChartClick(long button, long shift, double timeMs);
    // The measured run takes the start it had before the first shift on
    // this visit of the page.
    void RestoreMeasuredRunStart();
    void HighlightRegion(int index, bool scrollGrid);
    void ClearHighlight();
    void UpdateLiquidusWindow();
    void UpdateLineSpeed();
    // The chart shows the wizard's profile again (after it was rebuilt).
    void ShowProfileOnChart();
    // The chart spans the whole profile; with margins 5 % more temperature
    // and 3 % more time either side; with setLimits the axes' limits too.
    void ApplyChartRange(bool margins, bool setLimits);
    void OnResetZoom() { ApplyChartRange(true, true); }
    CGAxes* GetAxes() const { return m_pAxes; }
    CGraph* GetChart() const { return m_pChart; }
    // The rectangle over the selected region; -1 before the chart has it.
    long GetHighlightSeriesIndex() const;
    CGToleranceCurve* GetCurvePlugin() const { return m_pCurvePlugin; }
    // Line 0 the liquidus, lines 1 and 2 where the profile rises through it
    // and falls back.
    CGColouredLine* GetLiquidusLines() const { return m_pLines; }
    // The probe a new profile was made from, behind it.
    CGProbeResult* GetRunProbePlugin() const { return m_pRunProbe; }

    int GetSelectedRegion() const { return m_nSelectedRegion; }
    CProfileEditParametersGrid* GetGrid() const { return m_pGrid; }
    CProcessFile* GetZonesProcess() const { return m_pZonesProcess.get(); }
    // The shown oven's zones along the profile's time.
    CGZones* GetZonesPlugin() const { return m_pZones; }
    CTargetProfileRegionEditor& GetEditor() { return m_editor; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool IsCelsiusDisplay() const;
    // The curve's and the run's degrees C in the display unit.
    int ConvertDisplayTemperature(const SValueConversion& conversion) const;
    // The axes take in a dragged point past their ends.
    void WidenAxesFor(long long time, double displayTemperature);
    // The run behind a new profile made from a run; null otherwise.
    CVekfile* GetMeasuredRun() const;
    void RefreshRegions();

    CTargetProfileRegionEditor m_editor;
    struct SDraggedPoint
    {
        int point = 0;
        long long time = 0;
        double value = 0.0;
        bool pending = false;
    };
    SDraggedPoint m_dragged;
    // The profile point the mouse went down on (chart time, ms).
    struct SClickedPoint
    {
        double time = 0.0;
        bool pending = false;
    };
    SClickedPoint m_clicked;
    CGraph* m_pChart = nullptr;
    CGAxes* m_pAxes = nullptr;
    CGZones* m_pZones = nullptr;
    CGToleranceCurve* m_pCurvePlugin = nullptr;
    CGColouredLine* m_pLines = nullptr;
    CGProbeResult* m_pRunProbe = nullptr;
    CProfileEditParametersGrid* m_pGrid = nullptr;
    std::unique_ptr<CProcessFile> m_pZonesProcess;
    int m_nSelectedRegion = -1;
    // The run's start before the first shift on this visit (a run may well
    // start at 0, so a flag tells whether one was remembered).
    long long m_rememberedRunStart = 0;
    bool m_bRunStartRemembered = false;
};
