#pragma once
// The reflow operator wizard's sensor page, reached when the sensor check
// before the reset did not pass: the live readings in a grid, the check
// again, and a question before the run goes on with sensors that failed.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CGXGrid;
class CReflowMarquonOperatorModeWizard;
class QLabel;
class QPushButton;

inline constexpr UINT IDD_REFLOW_CHECK_SENSORS = 3299;
inline constexpr int IDC_CHECK_SENSORS_GRID = 5188;
inline constexpr int IDC_CHECK_SENSORS_WARNING = 2100;
inline constexpr int IDC_CHECK_SENSORS_STATUS = 2095;
inline constexpr int IDC_CHECK_SENSORS_AGAIN = 2088;

class CReflowMarquonOperatorModeWizardCheckSensorsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CReflowMarquonOperatorModeWizardCheckSensorsDlg(CReflowMarquonOperatorModeWizard* wizard);
    ~CReflowMarquonOperatorModeWizardCheckSensorsDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideBack() override { return 1; }
    // Leaving with the warning shown asks first; No stays.
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void OnCheckAgain();
    void ShowSensorState(bool failed);
    bool IsWarningShown() const;
    CGXGrid* GetGrid() const { return m_pGrid; }

private:
    void FillGrid();

    CReflowMarquonOperatorModeWizard* m_pOwner;
    CGXGrid* m_pGrid = nullptr;
    QLabel* m_pWarning = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pAgain = nullptr;
};
