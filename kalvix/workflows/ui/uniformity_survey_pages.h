#pragma once
// The small pages of the uniformity survey wizard: the four alert options,
// the instruction to place the thermocouples, resetting the logger or
// listening to one already recording, the telemetry choice, and the
// download method of the wizard's download pass.

#include "kalvix/comms/ui/reset/telemetry_mode_page.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CTempUniformitySurveyWizardDlg;
class ICommsLink;

inline constexpr UINT IDD_SURVEY_DOWNLOAD_METHOD = 2451;

class CTempUniformitySurveyAlarmAlertDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDC_ALERT_1 = 1812, IDC_ALERT_4 = 1822, IDC_ALERT_2 = 1833, IDC_ALERT_3 = 1792 };
    enum { IDC_ALERT_4_LABEL = 5299, IDC_ALERT_2_LABEL = 5300, IDC_ALERT_3_LABEL = 5301 };
    explicit CTempUniformitySurveyAlarmAlertDlg(CTempUniformitySurveyWizardDlg* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    // Always complete; stores the four boxes in the wizard.
    int IsPageComplete(BOOL isCurrent) override;
    // 1 (on to the offsets) for existing data, else 0.
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;

private:
    CTempUniformitySurveyWizardDlg* m_pOwner;
};

class CTempUniformitySurveyPositionThermocouplesDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    explicit CTempUniformitySurveyPositionThermocouplesDlg(CTempUniformitySurveyWizardDlg* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override { return 0; }
};

class CTempUniformitySurveyResetOrLoggerListenModeDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDC_RESET_LOGGER = 5115, IDC_LISTEN_LIVE = 5116, IDC_LISTEN_RADIO = 5117 };
    explicit CTempUniformitySurveyResetOrLoggerListenModeDlg(CTempUniformitySurveyWizardDlg* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    // 0 on to placing the thermocouples, 1 listen mode (to the offsets).
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;

private:
    CTempUniformitySurveyWizardDlg* m_pOwner;
};

class CTempUniformitySurveySelectTelemetryDlg : public CWizardSelectTelemetryDlg
{
    Q_OBJECT
public:
    CTempUniformitySurveySelectTelemetryDlg(CTempUniformitySurveyWizardDlg* wizard, ICommsLink* comms);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    // Leaving forward: the wizard's telemetry mode from the radios (0 none,
    // 1 live, 2 the second choice; unchanged when none is checked).
    void OnActivatePage(BOOL activate, BOOL forward) override;

private:
    CTempUniformitySurveyWizardDlg* m_pOwner;
};

// The download pass's first page: 0 download each logger by its cable or
// cradle, 1 by the radio receiver.
class CSelectRadioTelemetryDownloadMethodDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDC_DOWNLOAD_BY_CABLE = 2452, IDC_DOWNLOAD_BY_RADIO = 2453 };
    CSelectRadioTelemetryDownloadMethodDlg(CWizard* wizard, int* method);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;

protected:
    BOOL OnInitDialog() override;

private:
    int* m_pMethod;
};
