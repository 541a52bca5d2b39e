#pragma once
// The pages of the operator wizards after the download: the traffic light
// of a run against its baseline survey, the view-results question (which
// saves an automatically named run first), the run on a chart, the print
// question, the run-again question and the save page. They reach the run
// and its flags through their wizard and the rest through its host side.

#include "kalvix/workflows/ui/baseline_survey_graph_pages.h"
#include "kalvix/workflows/ui/operator_wizard_graph_results_dlg.h"

#include <functional>

class CCommsWizard;
class CGlobalOptions;
class COperatorWizard;
class COperatorWizardSettings;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

inline constexpr UINT IDD_OPERATOR_WIZARD_TRAFFIC_LIGHTS = 3125;
inline constexpr UINT IDD_OPERATOR_WIZARD_DISPLAY_RESULTS = 3118;
inline constexpr UINT IDD_OPERATOR_WIZARD_SAVE = 3130;
inline constexpr UINT IDD_OPERATOR_WIZARD_NEW_OR_DOWNLOAD = 5249;
inline constexpr int IDC_NEW_OR_DOWNLOAD_NEW = 2016;
inline constexpr int IDC_NEW_OR_DOWNLOAD_NOW = 4882;
inline constexpr int IDC_NEW_OR_DOWNLOAD_FILE = 2197;
inline constexpr int IDC_NEW_OR_DOWNLOAD_BROWSE = 2198;
inline constexpr int IDC_NEW_OR_DOWNLOAD_PATH = 2199;

inline constexpr int IDC_SURVEY_RED_LAMP = 4926;
inline constexpr int IDC_SURVEY_AMBER_LAMP = 4927;
inline constexpr int IDC_SURVEY_GREEN_LAMP = 4925;
inline constexpr int IDC_SURVEY_RED_TEXT = 4921;
inline constexpr int IDC_SURVEY_AMBER_TEXT = 4922;
inline constexpr int IDC_SURVEY_GREEN_TEXT = 4923;
inline constexpr int IDC_SURVEY_VIEW_YES_TEXT = 4928;
inline constexpr int IDC_SURVEY_VIEW_NO_TEXT = 4929;
inline constexpr int IDC_SURVEY_VIEW_PICTURE = 4936;
inline constexpr int IDC_SURVEY_PRINT_PICTURE = 4935;
inline constexpr UINT IDB_SURVEY_VIEW_PICTURE = 579;
inline constexpr UINT IDB_SURVEY_PRINT_PICTURE = 601;
inline constexpr int IDC_SURVEY_RUN_FILE = 4940;
inline constexpr int IDC_SURVEY_SAVE_TITLE = 2902;
inline constexpr int IDC_SURVEY_SAVE_FOLDER = 2977;
inline constexpr int IDC_SURVEY_SAVE_NOTES = 1880;

// What the shared pages need of the operator wizard they serve.
class IOperatorWizardHost
{
public:
    virtual ~IOperatorWizardHost() = default;
    virtual COperatorWizardSettings* GetSettings() const = 0;
    virtual CGlobalOptions* GetOptions() const = 0;
    // Run by the operator start-up screen (not from the main window, not
    // saving only).
    virtual bool IsOperatorMode() const = 0;
    virtual void PrintResults() = 0;
    virtual int IsAutoPrint() const = 0;
    // The run-again page ended the wizard.
    virtual void SetRunFinished() = 0;
};

// The verdict: red, amber or green. The run is prepared and judged the
// first time the page is shown going forward, never again.
class COperatorWizardTrafficLights : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit COperatorWizardTrafficLights(COperatorWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // 2 green, 1 amber, 0 red; -1 before the first judgement.
    int GetVerdict() const { return m_nVerdict; }
    int m_bJudged = 0;

private:
    COperatorWizard* m_pOwner;
    int m_nVerdict = -1;
};

// View the results or not; the run is saved under its automatic name when
// the page is first shown, and its file is shown. With viewing disabled
// only the picture and the file remain and Next goes on.
class COperatorWizardPromptViewResults : public CWizardDlgBase
{
    Q_OBJECT

public:
    COperatorWizardPromptViewResults(CCommsWizard* wizard, IOperatorWizardHost* host);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideNext() override { return m_bQuestionHidden ? 0 : 1; }
    int GetNextChoice() override { return m_nChoice; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    BOOL OnInitDialog() override;
    // 0 view, 1 do not view; then Next.
    void Choose(int choice);

    int m_nChoice = 0;
    int m_bSaved = 0;
    int m_bQuestionHidden = 0;

private:
    CCommsWizard* m_pOwner;
    IOperatorWizardHost* m_pHost;
    QLabel* m_pFile = nullptr;
};

// The run on a chart with the survey level and, below it, each probe's
// peak and time above the level graded by the survey's limits: the
// brazing tolerance page without its fields.
class COperatorWizardDisplayResults : public CBaseLineSurveyWizardToleranceDlg
{
    Q_OBJECT

public:
    COperatorWizardDisplayResults(CCommsWizard* wizard, int* fullZoomSelector);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // The survey's time-above level (Celsius), 0 without one.
    double GetSurveyLevel() const { return m_level; }

private:
    CCommsWizard* m_pOwner;
};

// Print the results (then Next) or just go on.
class COperatorWizardPrintResults : public CWizardDlgBase
{
    Q_OBJECT

public:
    COperatorWizardPrintResults(CCommsWizard* wizard, IOperatorWizardHost* host);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideNext() override { return 1; }
    void Choose(bool print);

private:
    IOperatorWizardHost* m_pHost;
};

// Another run or the end; both end the wizard with IDOK, printing first
// when printing stands in for the print page.
class COperatorWizardRunAgain : public CWizardDlgBase
{
    Q_OBJECT

public:
    COperatorWizardRunAgain(CCommsWizard* wizard, IOperatorWizardHost* host);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideNext() override { return 1; }
    void Choose(bool again);

private:
    CCommsWizard* m_pOwner;
    IOperatorWizardHost* m_pHost;
};

// A new run through the oven, or the download of a logger that has been
// through it already. For the reflow operator wizard a new run starts at
// the oven set-up when the survey's recipe is a file and its oven has
// zones, else at the stabilise page.
class COperatorWizardNewOrDownload : public CWizardDlgBase
{
    Q_OBJECT

public:
    // The choice of an existing run file is offered when the options allow
    // it (host null: the application's options).
    explicit COperatorWizardNewOrDownload(CCommsWizard* wizard, IOperatorWizardHost* host = nullptr);

    BOOL OnInitDialog() override;
    int HideFinish() override { return 1; }
    CString GetPageTitle() override;
    // Kind 9: 0 the oven set-up, 1 the stabilise page, 2 the download, 3
    // the verdict on a run file.
    int GetNextChoice() override;
    // A run file chosen: it becomes the wizard's run; none chosen keeps the
    // page.
    int IsPageComplete(BOOL isCurrent) override;

    enum EChoice { kNewRun = 0, kDownloadNow = 1, kRunFile = 2 };
    void Choose(bool downloadNow) { Choose(downloadNow ? kDownloadNow : kNewRun); }
    void Choose(EChoice choice);
    EChoice GetChoice() const;
    // The run file the page opens on Next (what Browse chose).
    void SetRunFile(const CString& path);
    const CString& GetRunFile() const { return m_strRunFile; }
    void Browse();

private:
    void UpdateFileControls();

    CCommsWizard* m_pOwner;
    IOperatorWizardHost* m_pHost;
    QLabel* m_pPath = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CString m_strRunFile;
};

// The run's title, folder and notes; saving over a file asks first.
class COperatorWizardSave : public CWizardDlgBase
{
    Q_OBJECT

public:
    COperatorWizardSave(CCommsWizard* wizard, IOperatorWizardHost* host);

    CString GetPageTitle() override { return CString(" "); }
    int HideFinish() override { return 0; }
    int HideBack() override { return 1; }
    int HideNext() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    BOOL OnInitDialog() override;

    QLineEdit* GetTitleEdit() const { return m_pTitle; }
    QPlainTextEdit* GetNotesEdit() const { return m_pNotes; }
    CString GetFolder() const { return m_strFolder; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCommsWizard* m_pOwner;
    IOperatorWizardHost* m_pHost;
    QLineEdit* m_pTitle = nullptr;
    QLabel* m_pFolder = nullptr;
    QPlainTextEdit* m_pNotes = nullptr;
    CString m_strTitle;
    CString m_strFolder;
    CString m_strNotes;
};
