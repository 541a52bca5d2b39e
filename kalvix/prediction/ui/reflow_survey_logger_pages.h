#pragma once
// The pages that take the oven and the logger through a reflow survey run:
// the oven set-up as the recipe says, how many probes the survey uses,
// programming the logger for the survey, the note that it is programmed
// with the steps of the run, the request to connect it for the download,
// and the download that refuses a run without readings. The reflow
// baseline-survey wizard shows them all; the reflow operator wizard reuses
// the oven set-up, the programming, the note and the download request.

#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"
#include "kalvix/workflows/ui/operator_mode_logger_pages.h"

class CCommsWizard;
class CGlobalOptions;
class CProcessFile;

// The logger types a reflow survey's reset pages accept, in their order;
// 18 and 24 only with the Ambrel access option.
void AcceptReflowSurveyLoggerTypes(CResetLoggerProgressDlg* page, const CGlobalOptions* options);

inline constexpr UINT IDD_REFLOW_SURVEY_PROBES = 3264;
inline constexpr UINT IDD_REFLOW_SURVEY_INFORM_RESET = 3265;
inline constexpr UINT IDD_REFLOW_OPERATOR_INFORM_RESET = 3289;
inline constexpr int IDC_REFLOW_SURVEY_PROBE_COUNT = 5164;
inline constexpr int IDC_REFLOW_SURVEY_RECORDING_TEXT = 4888;
// The note's picture, below the steps.
inline constexpr int IDC_REFLOW_SURVEY_NOTE_PICTURE = 4889;
// The steps of the run on the note page, top to bottom: bullet and text.
// The first (unplugging the lead) is left out over Bluetooth.
inline constexpr int kReflowSurveyStepBullets[] = {2212, 2213, 2214, 2215, 2217};
inline constexpr int kReflowSurveyStepTexts[] = {1497, 2172, 1502, 4890, 5165};
// The reflow operator wizard's line on the probes to connect.
inline constexpr int IDC_REFLOW_OPERATOR_PROBES_BULLET = 5170;
inline constexpr int IDC_REFLOW_OPERATOR_PROBES_TEXT = 5169;
// The red note of the oven set-up and stabilise pages.
inline constexpr int IDC_REFLOW_SURVEY_OVEN_NOTE = 5164;

// Asks for the oven to be set up as the survey's recipe says: the recipe's
// line speed and zone temperatures. The reflow operator wizard shows its
// survey's (its template run's) recipe.
class CReflowMarquonBaseLineSurveyOvenSetup : public CWizardPromptOvenSetupDlg
{
    Q_OBJECT

public:
    CReflowMarquonBaseLineSurveyOvenSetup(CCommsWizard* wizard, CProcessFile* processFile);
    BOOL OnInitDialog() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    UINT GetPictureId() override { return 3280; }

private:
    CCommsWizard* m_pOwner;
    CProcessFile* m_pProcessFile;
};

// Asks for the oven to settle once it is set up; under the set-up page's
// title, with the survey's oven picture.
class CReflowMarquonBaseLineSurveyOvenStabilize : public CWizardPromptOvenStabilizeDlg
{
    Q_OBJECT

public:
    explicit CReflowMarquonBaseLineSurveyOvenStabilize(CWizard* wizard);
    UINT GetPictureId() override { return 3280; }
    CString GetPageTitle() override;
};

// The number of probes the survey uses: 1 up to the logger's probe count.
class CReflowMarquonBaseLineSurveySelectProbes : public CWizardDlgBase
{
    Q_OBJECT

public:
    CReflowMarquonBaseLineSurveySelectProbes(CCommsWizard* wizard, ICommsLink* comms);

    UINT GetPictureId() override { return 3278; }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int GetProbeCount() const { return m_nProbeCount; }
    // The logger's probe count, 1 without a logger.
    int GetLoggerProbeCount() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCommsWizard* m_pOwner;
    ICommsLink* m_pLink;
    int m_nProbeCount = 1;
};

// Programs the logger for the survey: the probes used, the survey's sample
// interval and, when the options give one, a start at a temperature; the
// wizard learns the interval, the probes and how long the logger records.
class CReflowMarquonBaseLineSurveyResetLoggerProgressDlg : public CResetLoggerProgressDlg
{
    Q_OBJECT

public:
    CReflowMarquonBaseLineSurveyResetLoggerProgressDlg(CCommsWizard* wizard, ICommsLink* comms, int pictureId);

    int OnEnterPage(BOOL forward) override;
    long long GetSampleInterval() const { return m_sampleIntervalMs; }
    int GetProbesUsed() const { return m_nProbesUsed; }
    bool HasTemperatureTrigger() const { return m_bTrigger != 0; }
    double GetTriggerTemperature() const { return m_triggerC; }

private:
    CCommsWizard* m_pOwner;
    long long m_sampleIntervalMs = 0;
    int m_nProbesUsed = 0;
    int m_bTrigger = 0;
    double m_triggerC = 0.0;
};

// The logger is programmed: for how long it records, then the steps of the
// survey run.
class CReflowMarquonBaseLineSurveyInformLoggerReset : public CWizardDlgBase
{
    Q_OBJECT

public:
    CReflowMarquonBaseLineSurveyInformLoggerReset(CCommsWizard* wizard, ICommsLink* comms, UINT textId, UINT helpId,
                                                  UINT pageId);

    UINT GetPictureId() override { return 3278; }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override;
    int HideBack() override { return 1; }
    // The reflow operator wizard asks before its Finish ends the run.
    int CanFinish() override;
    // The recording time as the page shows it: value and unit.
    CString GetRecordingText() const;

private:
    CCommsWizard* m_pOwner;
    ICommsLink* m_pLink;
    UINT m_nTextId;
    UINT m_nTemplatePage;
    int m_nStepTop = 0;
};

// Asks for the logger to be connected for the download; the note beside
// the picture says to let it cool first.
class CReflowMarquonBaseLineSurveyInformDownloadLogger : public COperatorModeWizardInformDownloadLogger
{
    Q_OBJECT

public:
    CReflowMarquonBaseLineSurveyInformDownloadLogger(CCommsWizard* wizard, ICommsLink* comms, int pictureId);

protected:
    BOOL OnInitDialog() override;
};

// The download page of a survey: a run that came without readings keeps the
// page with a message.
class CReflowMarquonDownloadLoggerProgressDlg : public CDownloadLoggerProgressDlg
{
    Q_OBJECT

public:
    CReflowMarquonDownloadLoggerProgressDlg(CCommsWizard* wizard, ICommsLink* comms, int pictureId);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCommsWizard* m_pOwner;
};
