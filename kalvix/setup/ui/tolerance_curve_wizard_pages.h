// The pages every tolerance-curve wizard shares: how the curve is made, the
// run it is made from and how its probes are used, the liquidus, the band
// widths, the CSV or text file, and the cure schedules. They read and write
// only the wizard's accessors (CToleranceCurveWizard).
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/geometry.h"

#include <string>
#include <vector>

class CButtonBank;
class CGAxes;
class CGColouredLine;
class CGraph;
class CSimpleGraphView;
class CGToleranceCurve;
class CGXGrid;
class QLabel;
class CToleranceCurve;
class CToleranceCurveGrid;
struct SChartLegendRectEvent;
struct SToleranceCurvePointMovedEvent;
class CToleranceCurveWizard;
class CVantrelValueAnalysisParameters;
class CVekfile;

// Creation method: from a run (point count), from band values (duration;
// for product family 3 from a pasted specification) or from a file.
class CToleranceCurveWizardSelectCreationMethod : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 869, IDC_POINT_COUNT = 2833, IDC_DURATION = 1718, IDC_TIME_UNIT = 2850, IDC_FROM_RUN = 2828,
           IDC_FROM_VALUES = 1698, IDC_FROM_FILE = 5099 };
    static constexpr int kMinimumPoints = 5;
    static constexpr int kMaximumPoints = 250;
    static constexpr __int64 kMinimumDuration = 30000;

    CToleranceCurveWizardSelectCreationMethod(CToleranceCurveWizard* wizard, UINT templateId = IDD);

    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnMethodRadio();
    void EnableMethodEdits();
    int IsPastedSpecificationOffered() const { return m_bPastedSpecification; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CToleranceCurveWizard* m_pCurveWizard;
    int m_bPastedSpecification = 0;
};

// The run a curve is made from: the current run or a run file.
class CToleranceCurveWizardSelectProfile : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 871, IDC_CURRENT_RUN = 2834, IDC_RUN_FILE = 2835, IDC_FILE_NAME = 2836, IDC_BROWSE = 2837 };

    explicit CToleranceCurveWizardSelectProfile(CToleranceCurveWizard* wizard);

    int HideFinish() override { return 1; }
    int HideHelp() override { return m_bHideHelp; }
    void SetHideHelp(int hide) { m_bHideHelp = hide; }
    int OnHelp() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnSourceRadio();
    void EnableBrowse(bool fromFile);
    void OnBrowse();
    // The path a browse chose (tests set it as a browse would).
    void SetChosenPath(const CString& path) { m_strPath = path; }

protected:
    BOOL OnInitDialog() override;

private:
    CToleranceCurveWizard* m_pCurveWizard;
    CString m_strPath;
    int m_bHideHelp = 0;
};

// One probe or several probes of the run, with the probe buttons of the
// first twelve probes and a list for the others.
class CToleranceCurveWizardSelectVekfileUsage : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 873, IDC_BUTTON_AREA = 2840, IDC_PROBE_COMBO = 33997, IDC_PREVIEW = 2848, IDC_ALL_PROBES = 3618,
           IDC_SEVERAL = 2839, IDC_ONE = 2849, kButtonIdBase = 10000 };
    static constexpr int kMaximumFlags = 32;
    static constexpr int kMaximumButtons = 12;

    explicit CToleranceCurveWizardSelectVekfileUsage(CToleranceCurveWizard* wizard);
    ~CToleranceCurveWizardSelectVekfileUsage() override;

    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnUsageRadio();
    void EnableProbeControls(bool several);
    void FillProbeCombo(const CVekfile* run, int probe);
    void BuildProbeButtons();
    void SyncProbeButtons(bool toMask);
    // The list of every probe of the flags (button 3618): the buttons take
    // what the list chose for enabled probes.
    void OnMoreProbes();

    const std::vector<int>& GetProbeFlags() const { return m_flags; }
    CButtonBank* GetButtonBank() const { return m_pBank; }
    CSimpleGraphView* GetPreview() const { return m_pPreview; }
    // 2 no probe beyond the twelfth selected, 1 exactly one, -1 more.
    int GetSelectedBeyondTwelve() const { return m_nBeyondTwelve; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void CountSelectedBeyondTwelve(const std::vector<int>& selected);

private:
    CToleranceCurveWizard* m_pCurveWizard;
    CSimpleGraphView* m_pPreview = nullptr;
    CButtonBank* m_pBank = nullptr;
    std::vector<int> m_flags;
    int m_nBeyondTwelve = 2;
};

// The liquidus temperature of the time above liquidus.
class CToleranceCurveWizardLiquidus : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 914, IDC_LIQUIDUS = 2870, IDC_UNIT = 2873 };

    explicit CToleranceCurveWizardLiquidus(CToleranceCurveWizard* wizard);

    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CToleranceCurveWizard* m_pCurveWizard;
};

// One or two bands and their four widths around the ideal trace.
class CToleranceCurveWizardSelectBandError : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 875, IDC_UPPER_OUTER = 2846, IDC_LOWER_OUTER = 2847, IDC_UPPER_INNER = 2844,
           IDC_LOWER_INNER = 2845, IDC_ONE_BAND = 2842, IDC_TWO_BANDS = 2843, IDC_NO_BAND = 2848,
           IDC_UNIT_FIRST = 2854 };

    explicit CToleranceCurveWizardSelectBandError(CToleranceCurveWizard* wizard);

    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void EnableWidthEdits(int count);
    void OnBandCountRadio();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CToleranceCurveWizard* m_pBandWizard;
    int m_bShown = 0;
};

// The CSV or text file the five traces come from.
class CToleranceCurveWizardLoadCSVOrTextFile : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 3220, IDC_PATH = 2839, IDC_BROWSE = 2838 };

    explicit CToleranceCurveWizardLoadCSVOrTextFile(CToleranceCurveWizard* wizard);

    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnBrowse();
    // The file dialog's OK check: the file must read and pass.
    bool CheckChosenFile(const CString& path);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CToleranceCurveWizard* m_pCurveWizard;
};

// The cure schedules of a product value analysis, one row each (from row
// 3): cure points 3, 2 and 1 (temperature and time) and the two limits.
class CToleranceCurveWizardVantrelValue : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 3013, IDC_GRID = 4646 };
    static constexpr int kFirstScheduleRow = 3;

    CToleranceCurveWizardVantrelValue(CToleranceCurveWizard* wizard, CVantrelValueAnalysisParameters* parameters);

    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    CGXGrid* GetGrid() const { return m_pGrid; }
    // 1 when every schedule is consistent; else the first fault is shown
    // and its cell made current.
    int ValidateSchedules();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void LoadSchedules();
    void SaveSchedules();

    CToleranceCurveWizard* m_pCurveWizard;
    CVantrelValueAnalysisParameters* m_pParameters;
    CGXGrid* m_pGrid = nullptr;
};

// A page without controls of its own.
class CToleranceCurveWizardParameters : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 877 };
    explicit CToleranceCurveWizardParameters(CToleranceCurveWizard* wizard);
    int HideFinish() override { return 1; }
    int OnHelp() override;

private:
    int m_nUnused = 0;
};

// The base of the process edit pages: the legend frame, the reset of the
// four limit traces from the ideal and the widths, the copy of the traces
// as text, and when the reset may be used.
class CToleranceCurveWizardEdit : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 880, IDC_CHART = 2826, IDC_LEGEND = 2827, IDC_RESET_BANDS = 4647, IDC_COPY_TRACES = 5097,
           IDC_FIT_TO_CURVE = 2128 };

    static constexpr UINT kNoCurveMessage = 1289;
    static constexpr double kLowestTemperature = -273.0;
    static constexpr double kHighestTemperature = 2000.0;
    static constexpr __int64 kNeighbourGap = 1000;

    CToleranceCurveWizardEdit(UINT templateId, CToleranceCurveWizard* wizard);
    ~CToleranceCurveWizardEdit() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    virtual void UpdateResetBandsButton();
    // The derived pages refresh their grid and chart.
    virtual void OnCurveChanged() {}
    void OnResetBands();
    void OnCopyTraces();
    CToleranceCurveWizard* GetCurveWizard() const { return m_pCurveWizard; }
    CGraph* GetChart() const { return m_pChart; }
    CGToleranceCurve* GetCurveElement() const { return m_pElement; }
    // Under the chart while a point is dragged: the band's name, the
    // point's time and its temperature in the user's unit.
    QLabel* GetPointReadout() const { return m_pPointReadout; }
    CToleranceCurveGrid* GetCurveGrid() const { return m_pGrid; }

    // A dragged point: its temperature within -273 to 2000 degrees C, its
    // time at least 1 s after the previous point and before the next.
    static double ClampDraggedTemperature(double celsius);
    static __int64 ClampDraggedTime(__int64 time, __int64 previousTime, __int64 nextTime, bool hasNext);
    // Stores a dragged point into the band trace (the value in degrees C).
    virtual void OnPointMoved(const SToleranceCurvePointMovedEvent& event);
    // After each paint of the chart: a light grey frame with rounded
    // corners around the visible legend (the rectangle the chart last
    // reported, a little wider and 3 pixels lower).
    int DrawLegendFrame();
    int OnLegendRect(const SChartLegendRectEvent& event);
    const CRect& GetLegendFrameRect() const { return m_legendRect; }

    // The chart's axes: temperature on the left and time below, titled in
    // the user's units, the time labels as times (null on a page without).
    CGAxes* GetAxes() const { return m_pAxes; }
    void UpdateAxisTitles();
    // The line at the liquidus temperature, on the pages that draw one
    // (null on the others), and its label: the temperature with one
    // decimal and the unit ("183.0 °C").
    static constexpr int kLiquidusLine = 0;
    CGColouredLine* GetLiquidusLine() const { return m_pLiquidusLine; }
    std::string LiquidusLabel() const;
    // The axes over the curve's full zoom: 5 % of the temperature span
    // below and above, 3 % of the time span before and after
    // (temperatures in the display unit). The Fit button (2128) does it
    // again after a zoom or a drag that widened the axes.
    void FitAxesToCurve();

protected:
    // The chart with the curve element and the summary grid (the derived
    // pages give the grid's class).
    // With an axes name the chart gets its axes and the Fit button.
    void CreateCurveControls(const char* chartName, CToleranceCurveGrid* grid, const char* axesName = nullptr);
    // Entered forward: a new curve is built again (an edited one is kept);
    // 0 after telling the user that no curve could be built.
    int PrepareCurve();
    void ShowCurve();
    // The curve element draws the curve again, but not in the middle of a
    // drag, which the element draws itself (a rebuild would end the drag);
    // the end of the drag draws it again.
    void RefreshCurveElement();
    // A page that draws the liquidus makes its line once, with the chart,
    // and shows it at the wizard's liquidus each time it shows the curve.
    void CreateLiquidusLine(const char* name);
    void ShowLiquidusLine();

    CToleranceCurveWizard* m_pCurveWizard;
    CGraph* m_pChart = nullptr;
    CGToleranceCurve* m_pElement = nullptr;
    CToleranceCurveGrid* m_pGrid = nullptr;
    CGAxes* m_pAxes = nullptr;
    CGColouredLine* m_pLiquidusLine = nullptr;
    CRect m_legendRect;
    // The command of the Fit button (the kiln page's refresh has its own).
    UINT m_nFitButtonId = IDC_FIT_TO_CURVE;

private:
    void CreateAxes(const char* name);
    // The read-out of a band's point at a chart time and a display value.
    void ShowPointReadout(int band, double time, double value);
    QLabel* m_pPointReadout = nullptr;
    // A point dragged out of view widens the axes to take it: the
    // temperature axis (range and limits) to its value, the time axis to
    // 1 s beyond its time.
    void WidenAxesToPoint(const SToleranceCurvePointMovedEvent& event);
    // The ideal's point dragged past a limit takes the limit with it.
    void KeepBandsAroundIdeal(CToleranceCurve& curve, int point, double celsius);
};

// The edit page of a wizard without a process page of its own: the chart
// and the summary grid.
class CToleranceCurveWizardCurveEdit : public CToleranceCurveWizardEdit
{
    Q_OBJECT

public:
    enum { IDD_CURVE = 918 };
    explicit CToleranceCurveWizardCurveEdit(CToleranceCurveWizard* wizard, UINT templateId = IDD_CURVE);
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnCurveChanged() override;
};

// The last page: the curve's file name and folder; leaving it saves the
// curve with the record of how it was made.
class CToleranceCurveWizardSave : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 882, IDC_FOLDER = 2062, IDC_NAME = 2846, IDC_BROWSE = 2847, IDC_FILE_LIST = 2997,
           IDC_NOTE = 2845 };

    explicit CToleranceCurveWizardSave(CToleranceCurveWizard* wizard, UINT templateId = IDD);

    CString GetPageTitle() override;
    int OnHelp() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    void OnBrowse();
    void OnFileListSelect();
    // 1 when the curve was written (and its record when asked).
    int SaveCurve(int strict, UINT emptyNameMessage, UINT extensionId, UINT overwriteQuestion, int makeParameters);
    CString GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder) { m_strFolder = folder; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowFolder();

    CToleranceCurveWizard* m_pCurveWizard;
    CString m_strEntryPath;
    CString m_strFileName;
    CString m_strFolder;
    UINT m_nExtensionId = 1249;
    // The file dialog's filter and title name.
    UINT m_nBrowseFilterId = 935;
    UINT m_nBrowseNameId = 2585;
};
