// The closing pages around a downloaded run: whether the oven start of the
// run is to be adjusted (both answers end the wizard, No with its own
// result), and the page that announces the download.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class QLabel;

inline constexpr UINT IDD_ADJUST_OVEN_START = 301;
inline constexpr int IDC_ADJUST_OVEN_START_YES = 1514;
inline constexpr int IDC_ADJUST_OVEN_START_NO = 1512;
inline constexpr int IDC_ADJUST_OVEN_START_TEXT = 2160;
inline constexpr UINT IDD_START_DOWNLOAD = 2779;

class CProfileWizardAdjustOvenStart : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CProfileWizardAdjustOvenStart(CWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideNext() override { return 1; }
    int GetNextChoice() override { return 0; }
    // No ends the wizard with the close result rather than OK.
    int GetFinishResult() override;
    int OnHelp() override;

    int m_bAdjust = 0;

protected:
    BOOL OnInitDialog() override;

private:
    void Answer(int adjust);

    QLabel* m_pText = nullptr;
};

class CProfileWizardStartDownloadDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CProfileWizardStartDownloadDlg(CWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int GetNextChoice() override { return 0; }
    int OnHelp() override;
};
