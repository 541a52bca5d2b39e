#pragma once
// The small pages of the oven characterisation wizard: new or continued
// characterisation, the oven zones, the steps of one artefact run (set the
// oven, let it stabilise, identify and program the logger, check the
// sensors, run and download) and the two pages that accept a downloaded
// run and ask what comes next.

#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/setup/ui/oven/oven_zones_page.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "kalvix/wizard/ui/wizard_graph_results_page.h"
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"

class CCharWizardDlg;
class CCommsManager;
class COven;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

inline constexpr UINT IDD_CHAR_NEW_OR_CONTINUE = 807;
inline constexpr UINT IDD_CHAR_PROMPT_OVEN_SETUP = 1581;
inline constexpr UINT IDD_CHAR_PROMPT_OVEN_STABILISE = 813;
inline constexpr UINT IDD_CHAR_CHECK_SENSORS = 1576;
inline constexpr UINT IDD_CHAR_INFORM_LOGGER_RESET = 968;
inline constexpr UINT IDD_CHAR_GRAPH_RESULTS = 970;
inline constexpr UINT IDD_CHAR_ANOTHER_RUN = 817;

inline constexpr int IDC_CHAR_NEW = 2016;
inline constexpr int IDC_CHAR_CONTINUE = 2943;
inline constexpr int IDC_CHAR_RESULT_TEXT = 2947;
inline constexpr int IDC_CHAR_EXPLANATION = 2033;
inline constexpr int IDC_CHAR_EXPLANATION2 = 2106;
inline constexpr int IDC_CHAR_CHECK_BUTTON = 2088;
inline constexpr int IDC_CHAR_CHECK_TEXT = 2095;
inline constexpr int IDC_CHAR_READING1 = 2089;
inline constexpr int IDC_CHAR_UNIT1 = 2092;
inline constexpr int IDC_CHAR_RESET_NOTE = 2028;
inline constexpr int IDC_CHAR_QUESTION = 2944;
inline constexpr int IDC_CHAR_FINISH_TEXT = 2945;
inline constexpr int IDC_CHAR_FINISH_RADIO = 2942;
inline constexpr int IDC_CHAR_ANOTHER_RADIO = 2943;
inline constexpr int IDC_CHAR_SAVE_RADIO = 1701;
inline constexpr int IDC_CHAR_RADIO_PANEL = 2107;

// The characterisation wizard a page belongs to; null for a page outside one.
CCharWizardDlg* CharWizardOf(const CWizardDlgBase* page);

class CCharWizardNewOrContinueDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CCharWizardNewOrContinueDlg(CWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int GetNextChoice() override;
    int OnLeavePage(BOOL forward) override;
    int OnHelp() override;

private:
    QRadioButton* m_pNew = nullptr;
    QRadioButton* m_pContinue = nullptr;
};

class CCharWizardOvenZonesDlg : public COvenSetupWizardZonesDlg
{
    Q_OBJECT

public:
    CCharWizardOvenZonesDlg(CWizard* wizard, COven* oven) : COvenSetupWizardZonesDlg(wizard, oven, 1), m_pZonesOven(oven)
    {}
    COven* GetZonesOven() const { return m_pZonesOven; }

private:
    COven* m_pZonesOven;
};

// The settings of the next artefact run, for the user to set on the oven;
// shown, it makes the run to be recorded.
class CCharWizardPromptOvenSetupDlg : public CWizardPromptOvenSetupDlg
{
    Q_OBJECT

public:
    explicit CCharWizardPromptOvenSetupDlg(CWizard* wizard);

    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideBack() override;
    int OnHelp() override;
};

class CCharWizardPromptOvenStabilizeDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CCharWizardPromptOvenStabilizeDlg(CWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnLeavePage(BOOL forward) override;
    int OnHelp() override;
};

// Identifies the logger; left forward it sets the logger's reset parameters
// up for an artefact run.
class CCharWizardResetLoggerProgressDlg : public CResetLoggerProgressDlg
{
    Q_OBJECT

public:
    CCharWizardResetLoggerProgressDlg(CWizard* wizard, ICommsLink* comms);

    int OnLeavePage(BOOL forward) override;
};

// The manual sensor check: Next stays off until the three sensors agree.
class CCharWizardCheckSensorsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CCharWizardCheckSensorsDlg(CWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideBack() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;
    void OnCheck();
    // The wizard's readings into the edits.
    void ShowReadings();
    QLineEdit* GetReading(int i) const { return m_pReadings[i]; }
    QLabel* GetUnit(int i) const { return m_pUnits[i]; }

private:
    QLineEdit* m_pReadings[3] = {};
    QLabel* m_pUnits[3] = {};
    QLabel* m_pText = nullptr;
    QPushButton* m_pCheck = nullptr;
};

// The notice that the logger was programmed; over Bluetooth it says how the
// logger goes on.
class CCharWizardInformLoggerReset : public CWizardDlgBase
{
    Q_OBJECT

public:
    CCharWizardInformLoggerReset(CWizard* wizard, ICommsLink* comms);

    CString GetPageTitle() override;
    UINT GetPictureId() override;
    int HideFinish() override { return 1; }
    int HideBack() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;

private:
    ICommsLink* m_pComms;
};

class CCharWizardDownloadLoggerProgressDlg : public CDownloadLoggerProgressDlg
{
    Q_OBJECT

public:
    CCharWizardDownloadLoggerProgressDlg(CWizard* wizard, ICommsLink* comms);

    int OnEnterPage(BOOL forward) override;
    int GetNextChoice() override;

private:
    int m_bDownloaded = 0;
};

// Checks the downloaded run with the characterised oven and adds it when it
// passes; a run that fails is repeated.
class CCharWizardGraphResultsDlg : public CWizardGraphResultsDlg
{
    Q_OBJECT

public:
    explicit CCharWizardGraphResultsDlg(CWizard* wizard);

    void OnActivatePage(BOOL activate, BOOL forward) override;
    int GetNextChoice() override;
    int OnHelp() override;
    int IsRunValid() const { return m_bRunValid; }
    CString GetResultText() const;

private:
    int m_bRunValid = 0;
    QLabel* m_pResult = nullptr;
    QLabel* m_pExplanation = nullptr;
};

// Another run, save and stop for now, or (after one run) finish with it.
class CCharWizardAnotherArtefactRunDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    CCharWizardAnotherArtefactRunDlg(CWizard* wizard, int continuingAtStart);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideBack() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int GetNextChoice() override;
    int OnLeavePage(BOOL forward) override;
    int OnHelp() override;
    QRadioButton* GetFinishRadio() const { return m_pFinish; }
    QRadioButton* GetAnotherRadio() const { return m_pAnother; }
    QRadioButton* GetSaveRadio() const { return m_pSave; }

private:
    void ShowExplanation(bool shown);

    int m_bContinuingAtStart;
    QLabel* m_pQuestion = nullptr;
    QLabel* m_pFinishText = nullptr;
    QRadioButton* m_pFinish = nullptr;
    QRadioButton* m_pAnother = nullptr;
    QRadioButton* m_pSave = nullptr;
};
