// The options of the area-under-curve analysis of the current run, a
// modeless window over the main window while the analysis view asks for it:
// a threshold temperature and a time window that the graph follows as they
// are typed, the alarms, and the colours and patterns of the area bands.
// OK keeps the settings; Cancel puts back what the window found.
#pragma once

#include "kalvix/analysisui/ui/analysis_tool_window.h"

class CAreaUnderCurveAnalysisDisplayOptions;
class CAreaUnderCurveAnalysisParameters;
class CBCColorsGrid;
class CSelectColorDlg;

class CAreaUnderCurveAnalysisOptionsDlg : public CAnalysisToolWindow
{
    Q_OBJECT

public:
    enum {
        IDD = 24108,
        IDC_THRESHOLD_ON = 33475,
        IDC_THRESHOLD = 33477,
        IDC_TEMPERATURE_UNIT = 33541,
        IDC_TIME_WINDOW_ON = 33476,
        IDC_BASE_LEVEL_NOTE = 33919,
        IDC_COLOUR_LABEL = 33898,
        IDC_COLOUR_NOTE = 33893,
        IDC_COLOUR_BANDS = 33480,
        IDC_COLOUR_GRID = 33956
    };
    CAreaUnderCurveAnalysisOptionsDlg(QWidget* parent, CVekfile* run, CAnalysis* analysis);
    ~CAreaUnderCurveAnalysisOptionsDlg() override;

    BOOL OnInitDialog() override;
    // The recipe's parameters of the run's area-under-curve analysis.
    CAreaUnderCurveAnalysisParameters* GetRecipeParameters() const;
    CBCColorsGrid* GetColourGrid() const { return m_pColourGrid.get(); }
    CSelectColorDlg* GetPicker() const { return m_pPicker; }
    // A click on a colour cell (a second click on the same closes the picker).
    void OnColourCellClicked(int row, int column);
    void OnColourSelected();
    void OnThresholdClicked();
    void OnTimeWindowClicked();
    void OnColourBandsClicked();
    void OnThresholdEdited();
    // The note under the level says what the areas lie above: the level
    // when it is switched on; else (its field greyed) the run's lowest
    // reading, with that reading from the last calculation.
    void ShowBaseLevelNote();
    void OnOK() override;

protected:
    bool GetRecipeWindow(std::int64_t& start, std::int64_t& end) const override;
    void SetRecipeWindow(std::int64_t start, std::int64_t end) override;
    const char* ChangeMessageName() const override;
    const char* ShowMessageName() const override;
    void StoreOnOK() override;
    void RestoreOnCancel() override;
    std::vector<QWidget*> ExtraSections() const override;
    void OnCompactChanged(bool compact) override;
    void OnAlarmGridClicked() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void ClosePicker();
    CAreaUnderCurveAnalysisDisplayOptions* Options() const;

    std::unique_ptr<CAreaUnderCurveAnalysisParameters> m_pWorkingCopy;
    std::unique_ptr<CBCColorsGrid> m_pColourGrid;
    QWidget* m_pColourSection = nullptr;
    double m_thresholdC = 20.0;
    int m_bOpeningThreshold = 0;
    int m_bOpeningTimeWindow = 0;
    int m_bOpeningColourBands = 0;
    CSelectColorDlg* m_pPicker = nullptr;
    int m_nPickerRow = 0;
};
