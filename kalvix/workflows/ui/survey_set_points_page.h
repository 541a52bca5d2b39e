#pragma once
// The uniformity survey's set points page: the set points with their upper
// and lower tolerances in a grid, edited on a working copy that reaches the
// survey on Next, whether the tolerance counts towards the furnace class,
// and the survey's run correction flag.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CFurnaceSurveyAnalysisParameters;
class CGXGrid;
class CTempUniformitySurveyWizardDlg;
struct GX_STYLECHANGE;

class CSpecifyTemperatureSetPointsDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDC_SET_POINT_GRID = 2202,
        IDC_ADD_SET_POINT = 2203,
        IDC_DELETE_SET_POINT = 2201,
        IDC_INCLUDE_TOLERANCE = 5573,
        IDC_RUN_CORRECTION = 1792,
        IDC_CORRECTION_PICTURE = 2126,
        IDC_CORRECTION_TEXT = 5660,
    };
    explicit CSpecifyTemperatureSetPointsDlg(CTempUniformitySurveyWizardDlg* wizard);
    ~CSpecifyTemperatureSetPointsDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void OnAddSetPoint();
    void OnDeleteSetPoint();
    void OnCorrectionFlagClicked();
    // A stored upper tolerance (column 2) sets the row's lower one to its
    // negative.
    void OnSetPointCellChanged(int row, int column);
    CGXGrid* GetSetPointGrid() const { return m_pGrid; }
    const CFurnaceSurveyAnalysisParameters* GetWorkingCopy() const { return m_pWorking.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillSetPointGrid();
    void FillSetPointRow(int row);
    void ReadSetPointGrid();
    double ReadNumber(int row, int column) const;
    double DisplayTemperature(double celsius) const;
    double DisplayDifference(double celsius) const;
    double StoredTemperature(double shown) const;
    double StoredDifference(double shown) const;

    CTempUniformitySurveyWizardDlg* m_pOwner;
    std::unique_ptr<CFurnaceSurveyAnalysisParameters> m_pWorking;
    CGXGrid* m_pGrid = nullptr;
    bool m_bFahrenheit = false;
    int m_nDecimals = 1;
};
