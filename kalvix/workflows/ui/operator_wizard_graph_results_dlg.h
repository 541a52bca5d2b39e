#pragma once
// COperatorWizardGraphResultsDlg: the base of the wizard pages that show a
// run (and optionally a tolerance curve) on a chart above their results
// grid. It owns the chart, keeps the range shown, refuses zooms that are
// too small, draws level lines, lets the user edit the tolerance curve by
// dragging its points and splitting and merging its segments, and hosts
// the oven-start adjustment. A derived page sets the creation switches in
// its constructor, hands the run and the curve over on showing and fills
// its own markers and grid through the virtual hooks.

#include "kalvix/model/probes/zoom.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <string>

class CAdjustOvenStartSimpleDlg;
class CGColouredLine;
class CGToleranceCurve;
class CGLineTools;
class CSimpleGraphView;
class CToleranceCurve;
class CUnitsFormatter;
class CVekfile;
struct SAxesZoomEvent;
struct SToleranceCurvePointMovedEvent;

inline constexpr int IDC_GRAPH_RESULTS_GRID = 4892;
inline constexpr int IDC_GRAPH_RESULTS_CHART = 4891;
inline constexpr int IDC_GRAPH_RESULTS_SPLIT = 4635;
inline constexpr int IDC_GRAPH_RESULTS_MERGE = 4636;
// Copies the curve's traces to the clipboard (Ctrl+C, the page's menu).
inline constexpr int IDC_GRAPH_RESULTS_COPY = 5097;
inline constexpr UINT ID_GRAPH_RESULTS_COPY = 5097;
inline constexpr UINT ID_GRAPH_RESULTS_RESET_ZOOM = 1749;

class COperatorWizardGraphResultsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    // The full-zoom selector and the oven-start-changed flag belong to the
    // wizard and may be null.
    COperatorWizardGraphResultsDlg(UINT templateId, CWizard* wizard, int* fullZoomSelector, int* ovenStartChanged);
    ~COperatorWizardGraphResultsDlg() override;

    void OnActivatePage(BOOL activate, BOOL forward) override;

    // --- hooks of derived pages --------------------------------------------------
    // Selects segment `segment` of band `trace` (select 0: clears); with
    // checkRange the click time x must lie a few pixels inside the segment.
    virtual void SelectToleranceSegment(int select, int trace, int segment, int checkRange, double x);
    // Refills the results grid (mode 1: its columns too); 0 without a grid.
    virtual int RefreshResultsGrid(int mode);
    virtual void ShowLevelLines();
    virtual void ShowTemperatureLimits() {}
    // The lowest and highest temperature limit the page draws (Celsius),
    // which the chart's range takes in; false when it draws none.
    virtual bool GetTemperatureLimitsExtent(double& /*lowest*/, double& /*highest*/) const { return false; }
    virtual void ShowTimeLimits() {}
    virtual void ShowToleranceCurve();

    // --- what derived pages call -------------------------------------------------
    void SetRun(CVekfile* run) { m_pRun = run; }
    CVekfile* GetRun() const { return m_pRun; }
    void SetToleranceCurve(CToleranceCurve* curve) { m_pCurve = curve; }
    // Creation switches a hosting wizard changes on a page it made, before
    // the page's window exists.
    void SetCreateAreaRange(int on) { m_bCreateAreaRange = on; }
    void SetStoreZoomInRun(int on) { m_bStoreZoomInRun = on; }
    CToleranceCurve* GetToleranceCurve() const { return m_pCurve; }
    // The run's (or second) zoom widened by the curve; margins of 5 % of the
    // values and 3 % of the time; reuse applies the stored range as it is.
    void ApplyGraphRange(int margins, int setLimits, int reuse);
    // After a grid change: the run recalculated and its traces drawn again.
    void RedrawRun();
    void ResetZoom();
    // One of the 20 level lines at a temperature (Celsius).
    void ShowLevelLine(double celsius, int line);

    // --- the chart's events ------------------------------------------------------
    // 1 for an accepted zoom or an unzoom, 0 for a refused zoom (the range
    // shown before comes back).
    int OnAxesZoom(const SAxesZoomEvent& event);
    // A left click at a chart time and value selects the segment under it.
    void OnChartClick(double time, double value);
    // A band point dragged: value mode (the time fixed) or time mode.
    void OnTolerancePointMoved(const SToleranceCurvePointMovedEvent& event);
    void OnToleranceCurveEditDone();
    void UpdateSegmentButtons(int enable, long long length, int points);
    void OnSplitSegment();
    void OnMergeSegment();
    void OnCopyResults();
    void OnResetZoom();

    // --- the oven-start adjustment -----------------------------------------------
    // The derived page's command: hides the zones, adds the cursor and opens
    // the dialog; nothing while an adjustment is active.
    void StartOvenStartAdjust();
    int OpenOvenStartAdjust();
    void EndOvenStartAdjust(int accept);
    int OnOvenStartCursorMoved(long long time);
    void CloseOvenStartAdjustDialog();

    // --- what the page holds -----------------------------------------------------
    CSimpleGraphView* GetChart() const { return m_pChart; }
    CGColouredLine* GetColouredLine() const { return m_pColouredLine; }
    const CZoom& GetCurrentRange() const { return m_range; }
    bool IsFullRange() const { return m_bFullRange; }
    int GetSelectedTrace() const { return m_nSelectedTrace; }
    int GetSelectedSegment() const { return m_nSelectedSegment; }
    bool IsToleranceEdited() const { return m_bToleranceEdited; }
    bool IsOvenStartAdjustActive() const { return m_bOvenStartActive; }
    CAdjustOvenStartSimpleDlg* GetOvenStartDialog() const { return m_pOvenStartDlg; }
    long long GetOvenStartTime() const { return m_ovenStartTime; }
    const std::string& GetNamePrefix() const { return m_namePrefix; }

protected:
    BOOL OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    // The temperature in the display unit.
    double ToDisplay(double celsius) const;
    double FromDisplay(double value) const;

    // Creation switches: a derived constructor changes them before the
    // window exists.
    std::string m_namePrefix = "OperatorWizardGraphResultsDlg";
    int m_bCreateToleranceCurve = 1;
    int m_bCurveEditable = 1;
    int m_bCreateColouredLine = 1;
    int m_bCreateOvenZones = 0;
    int m_bShowZones = 1;
    int m_bCreateAreaRange = 0;
    int m_bShowLevelLines = 0;
    int m_bCreateHighlightShape = 0;
    int m_bCreateMousePosition = 1;
    int m_bStoreZoomInRun = 0;
    // The pixels each side of a segment a click must keep clear of, less 1.
    int m_nSegmentClickMargin = 2;

private:
    // The bands that split and merge together with the band.
    static void LinkedBands(const CGToleranceCurve& plugin, int band, int& first, int& last);
    void ApplyRangeToAxes(const CZoom& range, bool setLimits);

    const CUnitsFormatter* m_pFormatter = nullptr;
    int m_nTemperatureUnit = 0;
    double m_productMinimum = -1e9;
    double m_productMaximum = 1e9;
    CSimpleGraphView* m_pChart = nullptr;
    CGColouredLine* m_pColouredLine = nullptr;
    CGLineTools* m_pOvenStartCursor = nullptr;
    CVekfile* m_pRun = nullptr;
    CToleranceCurve* m_pCurve = nullptr;
    CZoom m_range;
    bool m_bFullRange = true;
    int* m_pFullZoomSelector = nullptr;
    int* m_pOvenStartChanged = nullptr;
    bool m_bOvenStartActive = false;
    CAdjustOvenStartSimpleDlg* m_pOvenStartDlg = nullptr;
    long long m_ovenStartTime = 0;
    bool m_bToleranceEdited = false;
    int m_nSelectedTrace = 0;
    int m_nSelectedSegment = -1;
    bool m_bHighlightActive = false;
};
