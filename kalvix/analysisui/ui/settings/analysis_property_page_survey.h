// The settings page of a furnace survey: its set points with their
// tolerances, the set-point time, the automatic location of the set-point
// windows (the recipe's parameters, through a working copy that OK writes
// back while the process file is not locked), which survey results the
// result grid shows and how the survey range is drawn (display options).
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnalysis;
class CAnalysisPropertySheet;
class CCalculationsGrid;
class CColorButton;
class CColorPopup;
class CProbeButtonBank;
class CFurnaceSurveyAnalysisDisplayOptions;
class CFurnaceSurveyAnalysisParameters;
class CFurnaceSurveyAnalysisSetPoint;
class CGXGrid;
class CUnitsFormatter;
class CVekfile;

inline constexpr UINT IDD_SURVEY_PAGE = 24061;

class CAnalysisPropertyPageSurveyDisplayOptions : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDC_SET_POINT_GRID = 33934,
        IDC_ADD_SET_POINT = 33930,
        IDC_DELETE_SET_POINT = 33932,
        IDC_SET_POINT_TIME = 33936,
        IDC_TIME_UNIT = 33938,
        IDC_INTERVAL_UNIT = 33997,
        IDC_TEMPERATURE_UNIT = 33541,
        IDC_AUTO_LOCATION = 33828,
        IDC_LOCATION_BAND = 33998,
        IDC_SECOND_LOCATION = 33830,
        IDC_THIRD_LOCATION = 33490,
        IDC_CHECK_ALL = 33825,
        IDC_CALCULATIONS = 33955,
        IDC_SHOW_RESULTS = 33827,
        IDC_RESTRICT_RESULTS = 33996,
        IDC_RESULTS_INTERVAL = 33994,
        IDC_HIDE_BLANK_ROWS = 33993,
        IDC_SHOW_GRAPH_RANGE = 33829,
        IDC_SHOW_HORIZONTAL_LIMITS = 33937,
        IDC_READ_ONLY = 33918,
        IDC_LOAD_PARAMETERS = 33522,
        IDC_SAVE_PARAMETERS = 33563,
        IDC_PROBE_PLACE = 33576,
        IDC_PROBE_BANK = 33754,
        IDC_PROBE_LIST = 33922,
        IDC_GRAPH_RANGE_COLOUR = 33920,
        IDC_CURRENT_RANGE_COLOUR = 33923,
        IDC_FIRST_PROBE_BUTTON = 10000
    };
    // The probe buttons of one row; the rest are chosen in the probe list.
    static constexpr int kProbeButtonRow = 16;
    static constexpr int kCalculationCount = 13;

    explicit CAnalysisPropertyPageSurveyDisplayOptions(CAnalysis* analysis = nullptr);
    ~CAnalysisPropertyPageSurveyDisplayOptions() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnAddSetPoint();
    void OnDeleteSetPoint();
    void OnAutoLocation();
    // After a cell of the set-point grid changed: an upper tolerance
    // typed gives the lower tolerance of the same size below.
    void OnSetPointCellChanged(int row, int column);
    // The working copy from an analysis-parameter file the user picks, or
    // saved as one (1 when done).
    int OnLoadParameters();
    int OnSaveParameters();
    // Every temperature probe of the survey's runs in the probe list.
    void OnProbeList();
    CProbeButtonBank* GetProbeBank() const { return m_pBank; }
    // The temperature probes of the survey's runs (the run itself, then
    // the multi-logger overlays shown): run index 0 the run, k + 1 overlay k.
    struct SSurveyProbe
    {
        int run;
        int probe;
        int global;
    };
    const std::vector<SSurveyProbe>& GetSurveyProbes() const { return m_probes; }
    CColorButton* GetColourButton(int id) const;
    CColorPopup* GetColourPopup() const { return m_pColourPopup.get(); }
    bool IsEditable() const { return m_bEditable != 0; }
    bool IsPlaceholderShown() const { return m_bPlaceholder; }
    CGXGrid* GetSetPointGrid() const { return m_pSetPointGrid.get(); }
    CCalculationsGrid* GetCalculationsGrid() const { return m_pCalculations.get(); }
    CFurnaceSurveyAnalysisParameters* GetWorkingCopy() const { return m_pWorkingCopy.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // A click on the page or the page hidden closes an open colour picker.
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void ExchangeSetPoints(CDataExchange* pDX);
    void FillSetPointRow(int row, const CFurnaceSurveyAnalysisSetPoint& setPoint);
    void ShowPlaceholder();
    void RemovePlaceholder();
    void MakeProbeButtons();
    // The buttons' states into the working copy (saving) or back.
    void SyncProbeSelection(bool toCopy);
    bool IsResultFlagged(const SSurveyProbe& probe) const;
    void RefillFromCopy();
    double ToDisplay(double celsius, bool absolute) const;
    double ToCelsius(double shown, bool absolute) const;

    CAnalysis* m_pAnalysis = nullptr;
    CAnalysisPropertySheet* m_pSheet = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    CVekfile* m_pRun = nullptr;
    CFurnaceSurveyAnalysisDisplayOptions* m_pDisplayOptions = nullptr;
    CFurnaceSurveyAnalysisParameters* m_pRecipeParameters = nullptr;
    std::unique_ptr<CFurnaceSurveyAnalysisParameters> m_pWorkingCopy;
    // One entry per grid row, so that each row keeps its time window.
    std::vector<CFurnaceSurveyAnalysisSetPoint> m_setPoints;
    // For each row, the recipe's set point it was when the page opened (-1
    // for one added): the run's audit trail tells the ones deleted.
    std::vector<int> m_setPointOrigins;
    std::unique_ptr<CGXGrid> m_pSetPointGrid;
    std::unique_ptr<CCalculationsGrid> m_pCalculations;
    std::vector<SSurveyProbe> m_probes;
    CProbeButtonBank* m_pBank = nullptr;   // a child of the page
    CColorButton* m_pGraphRangeButton = nullptr;
    CColorButton* m_pCurrentRangeButton = nullptr;
    std::unique_ptr<CColorPopup> m_pColourPopup;
    std::int64_t m_setPointTimeMs = 0;
    std::int64_t m_resultsIntervalMs = 0;
    CDegreesC m_locationBand;
    bool m_bFahrenheit = false;
    bool m_bPlaceholder = false;
    int m_bEditable = 1;
};
