// The first page of the board set-up wizard's road without IDF files: the
// board's profile is measured now with a logger, or taken from a run file
// the user picks (proposed: the document's current run). A run is taken
// only when every probe has enough readings in the range the fit uses.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CPcbSetupWizardDlg;
class CVekfile;
class QLineEdit;
class QPushButton;
class QRadioButton;

inline constexpr UINT IDD_PCB_SELECT_PROFILE = 1582;

class CPcbSetupWizardSelectProfileDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPcbSetupWizardSelectProfileDlg(CPcbSetupWizardDlg* wizard);

    int IsPageComplete(BOOL isCurrent) override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }

    // The run at the path when it can serve as the board's profile (the
    // caller's), else null after saying why.
    CVekfile* LoadProfileRun(const CString& path);
    // The buttons' commands: 2147 measure, 2148 an existing run; 2150 browse.
    void OnChooseSource();
    void OnBrowse();

    const CString& GetProfilePath() const { return m_strProfilePath; }
    const CString& GetDisplayName() const { return m_strDisplayName; }
    int GetProbeCount() const { return m_nProbeCount; }
    QRadioButton* GetMeasureButton() const { return m_pMeasure; }
    QRadioButton* GetExistingButton() const { return m_pExisting; }
    QPushButton* GetBrowseButton() const { return m_pBrowse; }

private:
    void RefreshDisplay();

    CPcbSetupWizardDlg* m_pPcbWizard;
    QRadioButton* m_pMeasure = nullptr;
    QRadioButton* m_pExisting = nullptr;
    QLineEdit* m_pPath = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CString m_strProfilePath;
    CString m_strDisplayName;
    int m_nProbeCount = 0;
};
