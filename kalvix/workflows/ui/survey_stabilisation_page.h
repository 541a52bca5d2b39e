#pragma once
// The uniformity survey's stabilisation page: the furnace counts as
// stabilised at a set point after a fixed time, or by temperature (N
// thermocouples within M degrees for T minutes, for every set point or per
// set point), and the survey's minimum time with its check against the
// standard's minimum. The values become the program's survey defaults.

#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/ui/dialog.h"

class CFurnaceSurveyAnalysisParameters;
class CGXGrid;
class CTempUniformitySurveyWizardDlg;

class CTemperatureUniformitySurveyStabilizationDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDC_BY_TIME = 5052,
        IDC_BY_TEMPERATURE = 5054,
        IDC_TIME_MINUTES = 5056,
        IDC_THERMOCOUPLES = 5049,
        IDC_BAND = 5050,
        IDC_BAND_MINUTES = 5051,
        IDC_PER_SET_POINT = 5612,
        IDC_ADVANCED = 5611,
        IDC_MINIMUM_SURVEY_TIME = 2207,
        IDC_CHECK_MINIMUM = 1792,
        IDC_BAND_UNIT = 5055,
        IDC_MINIMUM_TIME_UNIT = 2065,
        IDC_TIME_MINUTES_UNIT = 5613,
        IDC_BAND_MINUTES_UNIT = 5614,
        // What the temperature criteria ask of the thermocouples, in words.
        IDC_TEMPERATURE_RULE = 5615,
    };
    static constexpr int kMostStabilisationMinutes = 180;

    CTemperatureUniformitySurveyStabilizationDlg(CTempUniformitySurveyWizardDlg* wizard,
                                                 CFurnaceSurveyAnalysisParameters* parameters);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    // Stores the values as the program's survey defaults; false without
    // options or parameters.
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void UpdateControls();
    // Runs the per-set-point criteria dialog on the survey's set points.
    void OnAdvanced();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CFurnaceSurveyAnalysisParameters* m_pParameters;
};

// The per-set-point stabilisation criteria in a grid: one row per set
// point with its temperature, N, M and T (in minutes); OK writes them into
// the set points, Cancel changes nothing.
class CAdvancedStabilizationDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5412, IDC_CRITERIA_GRID = 5401 };
    CAdvancedStabilizationDlg(QWidget* parent, CFurnaceSurveyAnalysisParameters* parameters);

    BOOL OnInitDialog() override;
    void OnOK() override;
    CGXGrid* GetGrid() const { return m_pGrid; }

private:
    CFurnaceSurveyAnalysisParameters* m_pParameters;
    CGXGrid* m_pGrid = nullptr;
    bool m_bFahrenheit = false;
};
