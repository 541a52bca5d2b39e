// CDownloadLoggerProgressDlg: reads one recorded run out of the connected
// logger into a run file and copies the logger's extra records into it.
// As a page of the run wizards it runs the download through their
// communications link when entered; alone (template 185, DoModal) it runs
// on the communications manager: it starts itself once shown, follows the
// logger's events (progress, status codes, warnings), shows the retry
// prompt when talking to the logger fails (Retry starts again, Cancel gives
// up), and closes with IDOK when the user closes a finished download or,
// with auto-close, at once.
#pragma once

#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "platform/ui/timer_host.h"

#include <QSize>

#include <vector>

class CCommsAnimation;
class CCommsManager;
class CHorzStatus;
class CRetryDlg;
class CStaticBitmap;
class QLabel;
class QProgressBar;
class QPushButton;
struct SCommsManagerEvent;

inline constexpr UINT IDD_DOWNLOAD_PROGRESS_ALONE = 185;
inline constexpr UINT IDC_DOWNLOAD_CANCEL = 1458;
inline constexpr UINT IDC_DOWNLOAD_PROGRESS = 1377;
inline constexpr UINT IDC_DOWNLOAD_PERCENT = 1379;
inline constexpr UINT IDC_DOWNLOAD_RESULT = 1467;
inline constexpr UINT IDC_DOWNLOAD_STATUS = 2125;
inline constexpr UINT IDC_DOWNLOAD_WARNING_ICON = 2126;
inline constexpr UINT IDC_DOWNLOAD_PLACEHOLDER = 1990;

class CDownloadLoggerProgressDlg : public CLoggerOperationPage, public CTimerHost
{
    Q_OBJECT

public:
    // The wizards' page.
    CDownloadLoggerProgressDlg(CWizard* wizard, ICommsLink* comms, int firstFlag, int secondFlag, int* downloadFlag,
                               int reserved, int pictureId, QWidget* owner);
    // The dialog alone, on the communications manager given.
    CDownloadLoggerProgressDlg(QWidget* parent, CCommsManager* manager);
    ~CDownloadLoggerProgressDlg() override;

    // The page: downloads the logger's last run; sets the download flag on
    // success.
    int RunOperation() override;
    // The wizard's Cancel: while the page downloads, the user may keep what
    // was read so far (the page then stays); else the download stops, the
    // prompt says it was cancelled, and the wizard closes once the download
    // has stopped.
    int CanCancel() override;
    // Going forward a page that makes its run files makes one (or, for a
    // further logger of a multi-logger set, a member of the one it made)
    // before it downloads.
    int OnEnterPage(BOOL forward) override;
    // Help: while a failed download's retry panel stands on the page, the
    // help's page about problems talking to a logger; else the page's own.
    int OnHelp() override;
    void SetOutputRun(CVekfile* run) { m_pOutputRun = run; }
    CVekfile* GetOutputRun() const { return m_pOutputRun; }

    // ---- the dialog alone
    void SetAutoClose(int on) { m_bAutoClose = on; }
    void SetOutputVekfile(CVekfile* run) { m_pOutputRun = run; }
    void SetRunIndex(int index) { m_nRunIndex = index; }
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    // As a survey wizard's page, leaving forward: Next finishes the wizard
    // once every logger of the survey is read, else it goes on to the next
    // logger's download.
    void DoDataExchange(CDataExchange* pDX) override;

    // The download (the dialog's start message).
    void RunDownload();
    void OnRetry();
    void CancelDownload();
    // Removes the four handlers and cancels the logger's transfer.
    void StopCommsEvents();

    // What the dialog shows, for its callers and tests.
    int GetShownPercent() const { return m_nLastPercent; }
    CString GetStatusText() const;
    CString GetResultText() const;
    CRetryDlg* GetRetryPanel() const { return m_pRetry; }
    QPushButton* GetCancelButton() const { return m_pCancel; }
    int GetDownloadState() const { return m_nDownloadState; }
    int GetLastError() const { return m_nLastError; }

    // The page's flags: the page mode (1), making its run files, and
    // enabling the wizard's Next after a failed download; the int set when
    // the page made a run file or downloaded.
    int m_bFirstFlag = 0;
    int m_bSecondFlag = 0;
    int* m_pDownloadFlag = nullptr;
    int m_bNextAfterFailure = 0;
    // The logger of the run file the page fills (0 the run itself).
    int GetLoggerNumber() const { return m_nLoggerNumber; }
    // The run the page made (or the member it added) last; null before.
    CVekfile* GetPageRun() const { return m_pPageRun; }

    // Multi-run download: the position's run of the logger, the count and
    // the run map (position to logger run); the next position afterwards
    // (-1: none).
    int m_bMultiRun = 0;
    int m_nRunCount = 0;
    std::vector<unsigned>* m_pRunMap = nullptr;
    int m_nNextRunIndex = -1;
    int m_bReadExtras = 1;

    // Wizard mode (a page whose host keeps the run selection between its
    // runs): the position to read, the number of runs and the run map
    // (position to logger run). The page takes them each time it is entered
    // and, after a download, writes the next position back (-1 when no run
    // is left). Without them the page reads the logger's last run.
    void SetWizardRunSelection(int* position, int* runCount, std::vector<int>* runMap);
    bool IsWizardMode() const { return m_pWizardPosition != nullptr; }

    // A multi-logger set, filled in by host wizards: its flag, the loggers'
    // names, the index of the current logger (advanced after each
    // successful download), the merge argument and, optionally, one device
    // address per logger; the host's kind (15: reset-and-download, which
    // hands Finish to this page with the Finish-control flag).
    int* m_pMultiLogger = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    int* m_pCurrentLogger = nullptr;
    int* m_pMergeArgument = nullptr;
    std::vector<CString>* m_pDeviceAddresses = nullptr;
    int m_nHostKind = 16;
    int m_bFinishControl = 0;
    // The wave solder wizard (host kind 6): its run flag, 1 when the user
    // programmed the logger in the wizard, 0 when the wizard only downloads.
    int* m_pHostRunFlag = nullptr;
    // A page shows Retry in its panel (else only for the small layout).
    int m_bShowRetryInPage = 1;
    // An active set of more than one logger.
    bool IsMultiLoggerSet() const;
    // All loggers of an active set downloaded (or no set at all).
    bool AreAllLoggersDone() const;
    // With the Finish-control flag in the reset-and-download wizard: Next
    // while loggers of the set remain, then Finish in its place.
    void UpdateFinishButton();
    // The current logger's header: its number (1-based), string 1501 with
    // its name (prefixed with string 433 where it lacks it) beneath, in the
    // options' colour of that logger.
    void ShowLoggerHeader();
    // String 167 with the position (from 1) and the run count, in a
    // multi-run download of more than one run.
    void ShowRunOfRunsHeader();
    // The header shown: the page's heading, or alone the window title.
    CString GetRunHeaderText() const;
    CString GetLoggerSubHeader() const { return m_strSecondHeading; }
    // Host kind 15: 1 when the set is done (or there is none), else 0;
    // other hosts choose through the page's next choice.
    int GetNextChoice() override;
    // In the wave solder wizard: the run was programmed in the wizard.
    bool IsWaveSolderRunProgrammed() const;
    // "Downloading the logger", also once the download has finished.
    CString GetPageTitle() override;
    CCommsAnimation* GetAnimation() const { return m_pAnimation; }

protected:
    void OnTimer(UINT_PTR id) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildStandAloneControls();
    void ResetDisplay();
    void StopAnimation();
    // Alone: the lower right corner of the main window (45 pixels from its
    // right edge, 60 above its bottom).
    void MoveToMainWindowCorner();
    void SetProgress(int percent);
    void ShowStatus(UINT stringId, bool icon);
    void ShowStatusText(const CString& text, bool icon);
    // large: the message alone near the top (a port that is missing or
    // busy); else all lines where the animation was. The dialog is fitted
    // round the panel; a page gives it its whole area.
    void ShowRetryPanel(int large, int allLines);
    void FitToRetryPanel(int clientWidth, int clientHeight);
    // The dialog alone, after Retry: laid out by its controls again, at
    // least the size it had before it was fitted to the retry panel.
    void RestoreAfterRetryPanel();
    void ApplyDownloadOptions(CLogger* logger);
    void EnsurePageRetryPanel();
    // "User cancelled the download at %d percent." in the run's debug data.
    void AddCancelledNote(CVekfile* run) const;
    // While downloading and when the options allow it: keep what was read
    // so far (IDYES, the transfer stops), go on (IDCANCEL) or not (IDNO).
    int AskKeepPartial();
    void TakeWizardRunSelection();
    // The run argument of the download of the current position; a
    // run-slot logger has the mapped slot selected first (*loggerRun).
    int SelectRunToRead(CLogger* logger, int* loggerRun);
    int NextRunIndex() const;
    void PrepareRunFile();
    // The page's run after a download: the logger's extra records copied
    // in and, once every logger of a set is read, the set merged.
    CString FinishPageRun(CLogger* logger);
    void UpdateOptionsAfterDownload(CLogger* logger);
    int OnErrorEvent(const SCommsManagerEvent& event);
    int OnProgressEvent(const SCommsManagerEvent& event);
    int OnStatusEvent(const SCommsManagerEvent& event);
    int OnMessageEvent(const SCommsManagerEvent& event);
    void OnCommsError(int code);
    // A failure that means the logger can no longer be reached: no
    // answer, a port that could not be opened, a layer read that failed.
    bool IsLoggerLostFailure(int code) const;
    // The text of a failure as the retry prompt shows it.
    CString FailureText(int code) const;
    void RemoveHandlers();
    CCommsManager* Manager();

    CCommsManager* m_pManager = nullptr;
    bool m_bStandAlone = false;
    int m_bRunFileMade = 0;
    int m_nLoggerNumber = 0;
    CVekfile* m_pPageRun = nullptr;
    CVekfile* m_pOutputRun = nullptr;
    int* m_pWizardPosition = nullptr;
    int* m_pWizardRunCount = nullptr;
    std::vector<int>* m_pWizardRunMap = nullptr;
    std::vector<unsigned> m_wizardRunMap;
    int m_handlerIds[4] = {-1, -1, -1, -1};
    int m_nProgressCounter = 0;
    int m_nLastPercent = 0;
    int m_nRunIndex = 0;
    int m_nLastError = 0;
    // The logger told that the run never triggered: the warning stays in
    // what the dialog shows to the end, whatever it says after it.
    bool m_bNotTriggered = false;
    // The logger's port could not be opened (a port that went away).
    int m_bPortFailed = 0;
    int m_bCancelRequested = 0;
    int m_bKeepPartial = 0;
    // The page's download was cancelled from the wizard: the wizard closes
    // once the download call has returned.
    int m_bCloseHostAfterCancel = 0;
    int m_bDownloadPending = 1;
    int m_bBusy = 0;
    int m_bInDownloadCall = 0;
    int m_bRetryPending = 0;
    int m_bAutoClose = 0;
    int m_bFinished = 0;
    int m_nDownloadState = 0;
    int m_nStatusLevel = 3;
    int m_nLoggerType = 27;
    int m_nTransport = 2;
    std::uint64_t m_expectedExtraBytes = 0;
    CString m_strResultTemplate;
    QSize m_retryInitialSize;
    QSize m_sizeBeforeRetry;
    int m_bFittedToRetry = 0;

    QProgressBar* m_pProgress = nullptr;
    CHorzStatus* m_pStatusBar = nullptr;
    QLabel* m_pPercent = nullptr;
    QLabel* m_pResult = nullptr;
    QLabel* m_pStatus = nullptr;
    CStaticBitmap* m_pIcon = nullptr;
    QPushButton* m_pCancel = nullptr;
    CRetryDlg* m_pRetry = nullptr;
    CCommsAnimation* m_pAnimation = nullptr;
};
