// Small pages whose job is one choice: how many loggers and probes a reset
// is for, whether a downloaded run is saved under a name of the user's
// choice, and whether it is printed before the download wizard ends.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

inline constexpr UINT IDD_WIZARD_PROBE_COUNT = 5214;
inline constexpr int IDC_PROBE_COUNT_EDIT = 5057;
inline constexpr int IDC_SINGLE_LOGGER = 5207;
inline constexpr int IDC_MULTIPLE_LOGGERS = 5208;
inline constexpr UINT IDD_WIZARD_SELECT_SAVE_RUN = 3027;
inline constexpr UINT IDD_WIZARD_SELECT_PRINT_RUN = 3029;
inline constexpr int IDC_CHOICE_YES = 1512;
inline constexpr int IDC_CHOICE_NO = 1514;
inline constexpr UINT ID_FILE_PRINT_COMMAND = 57608;

class CWizardSelectNoOfProbesMultipleLoggerReset : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CWizardSelectNoOfProbesMultipleLoggerReset(CWizard* wizard);

    int GetNextChoice() override { return 0; }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }

    int m_nProbeTotal = 8;
    // Fields of the owning wizard; either may be null.
    int* m_pRequiredProbeTotal = nullptr;
    int* m_pMultipleLoggers = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnProbeCountChanged();
    void UpdateEditState();

    QLineEdit* m_pCount = nullptr;
    QRadioButton* m_pSingle = nullptr;
    QRadioButton* m_pMultiple = nullptr;
    int m_bMultiple = 0;
    bool m_bFilling = false;
};

class CWizardSelectSaveVekfileDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CWizardSelectSaveVekfileDlg(CWizard* wizard);

    // Successor 0 saves the run, 1 goes on to the print choice.
    int GetNextChoice() override { return m_nSaveChoice ? 0 : 1; }
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }
    int HideBack() override { return 1; }
    int HideNext() override { return 1; }

    int m_nSaveChoice = 1;
};

class CWizardSelectPrintVekfileDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CWizardSelectPrintVekfileDlg(CWizard* wizard);

    CString GetPageTitle() override;
    int GetNextChoice() override { return 0; }
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }
    int HideNext() override { return 1; }

    // How the run is printed: the report type becomes 0 and the Print command
    // goes to the main window. Replaced by tests.
    static void SetPrintAction(void (*action)());

private:
    void OnChoice(bool print);
};
