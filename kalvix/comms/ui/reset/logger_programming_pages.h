// The logger-programming and download pages that the run wizards add to
// their sequences: connecting the lead, the reset and download progress
// pages, the probe and trigger choices and the process-file choice. Each
// holds what the wizards set on it; the progress pages run their operation
// through the communications link when they are entered and keep the
// wizard open (CanCancel 0) while it runs.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>
#include <memory>
#include <vector>

class CCommsAnimation;
class CProcessFile;
class CLogger;
class COvenPassFailParameters;
class CRax21;
class CRetryDlg;
class CResetParameters;
class QLabel;
class QPushButton;
struct SBluetoothDevice;
class CVekfile;
class ICommsLink;

inline constexpr UINT IDD_CONNECT_LEAD = 248;
// The connect page's controls: the instructions, their bullets and the
// Bluetooth note.
inline constexpr int IDC_CONNECT_LEAD_TEXT = 5592;
inline constexpr int IDC_CONNECT_LEAD_BULLET = 2019;
inline constexpr int IDC_CONNECT_EXTRA_TEXT = 4937;
inline constexpr int IDC_CONNECT_EXTRA_BULLET = 2020;
inline constexpr int IDC_CONNECT_NOTE = 5216;
inline constexpr UINT IDD_CONNECT_BLUETOOTH_LEAD = 3113;
inline constexpr UINT IDD_RESET_PROGRESS = 172;
inline constexpr UINT IDD_RESET_PROGRESS_PLAIN = 169;
// The reset progress dialog's controls.
inline constexpr int IDC_RESET_PROGRESS_CANCEL = 1458;
inline constexpr int IDC_RESET_PROGRESS_DONE = 1476;
inline constexpr int IDC_RESET_PROGRESS_ANIMATION = 1990;
inline constexpr UINT IDD_DOWNLOAD_PROGRESS = 187;
inline constexpr UINT IDD_SELECT_PROCESS_FILE = 299;
inline constexpr int IDC_PROCESS_FILE_NONE = 1508;
inline constexpr int IDC_PROCESS_FILE_USE = 1506;
inline constexpr int IDC_PROCESS_FILE_LIST = 2605;
inline constexpr int IDC_PROCESS_FILE_BROWSE = 5242;
inline constexpr UINT IDD_SPECIFY_OVEN_PRODUCT_RECIPE = 5275;

// Shows a page's help topic through the application's help, when there is
// an application; its answer, else 0.
int ShowWizardPageHelp(UINT helpId);
// The logger object of the link, or of the application's link when the link
// is null; null without either.
CLogger* GetLinkedLogger(ICommsLink* comms);

class CProfileWizardConnectCommunicationsLead : public CWizardDlgBase
{
    Q_OBJECT

public:
    // titleId -1: the page's own title (it names the Bluetooth link when
    // the link is one); extraControls shows the second instruction.
    CProfileWizardConnectCommunicationsLead(CWizard* wizard, int titleId, int pictureId, int extraControls,
                                            UINT templateId, ICommsLink* comms = nullptr);

    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    int HideFinish() override { return 1; }
    CString GetPageTitle() override;
    int GetNextChoice() override { return 0; }
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    int m_nTitleId;
    int m_nPictureId;
    int m_bExtraControls;
    UINT m_nTemplateId;
    int m_bBluetooth = 0;
    // Fields of the host wizard; either may be null.
    int* m_pMultipleLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;

protected:
    BOOL OnInitDialog() override;

private:
    ICommsLink* m_pLink;
};

// A page that runs one logger operation when it is entered going forward.
class CLoggerOperationPage : public CWizardDlgBase
{
    Q_OBJECT

public:
    CLoggerOperationPage(UINT templateId, CWizard* wizard, ICommsLink* comms, int pictureId);

    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    int HideFinish() override { return 1; }
    int CanCancel() override { return m_bRunning ? 0 : 1; }
    int OnEnterPage(BOOL forward) override;
    bool IsRunning() const { return m_bRunning; }

    // The operation; 1 when it succeeded.
    virtual int RunOperation() = 0;

    int m_nPictureId;
    // The result of the last operation (-1 before any).
    int m_nResult = -1;

protected:
    ICommsLink* m_pComms;

private:
    bool m_bRunning = false;
};

// The logger programming page, or the same as a dialog of its own. As a
// page, entered going forward it identifies the logger (the logger object
// reopened on the port as the settings now give it, a fresh object after a
// failed attempt; up to 2 attempts, 4 over Bluetooth, where type 0 is
// accepted on the last one), refuses a type outside the supported list when asked to,
// and then runs its road; the dialog alone runs its road when it is shown.
// The identify road reads the logger's set-up and remembers the logger in
// the options (and, for a wizard, its pass/fail parameters, thermocouple
// interfaces, trigger option and radio module); the program road writes
// the side records (pass/fail parameters, radio module, configuration
// word), checks a type-26 logger's file system when the options ask, and
// programs the reset parameters the logger object held when the page was
// entered, so that a retry programs the same values. A failure shows the
// retry panel: Retry runs the road again, Cancel gives the wizard (or the
// dialog) up.
class CResetLoggerProgressDlg : public CLoggerOperationPage
{
    Q_OBJECT

public:
    // How a reset runs; callers name what they set, as in
    // {.identifyOnly = true, .checkLoggerType = true}.
    struct SOptions
    {
        bool pageMode = true;              // a wizard page (template 172), else the dialog alone
        bool identifyOnly = false;         // the identify road, else the program road
        bool checkLoggerType = false;      // page mode: unsupported logger types refused
        bool forceNormalSampling = false;  // program road: the sample profile's sampling mode 0
        int pictureId = -1;                // -1: the product-family picture
    };
    CResetLoggerProgressDlg(CWizard* wizard, ICommsLink* comms, const SOptions& how, QWidget* owner = nullptr)
        : CResetLoggerProgressDlg(wizard, comms, how.pageMode ? 1 : 0, how.identifyOnly ? 1 : 0,
                                  how.checkLoggerType ? 1 : 0, how.forceNormalSampling ? 1 : 0, how.pictureId, owner)
    {}
    // The same with the flags by position: templateFlag (page
    // mode), identify-only, check-logger-type, force-normal-sampling;
    // owner: the window repainted after the dialog alone resizes.
    CResetLoggerProgressDlg(CWizard* wizard, ICommsLink* comms, int templateFlag, int secondFlag, int thirdFlag,
                            int fourthFlag, int pictureId, QWidget* owner);
    ~CResetLoggerProgressDlg() override;

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideBack() override { return 1; }
    // The wizard's next page: 1 the page after the live view's, 0 the next.
    int GetNextChoice() override;
    int OnHelp() override;
    // Going forward: the program road keeps the logger object's reset
    // parameters first; the logger object is reopened on the port as the
    // settings now give it; then the page identifies the logger and runs.
    int OnEnterPage(BOOL forward) override;
    // While the page talks to the logger, Cancel stops the exchange and the
    // wizard stays.
    int CanCancel() override;
    int RunOperation() override;
    // The road itself, once the logger is identified: 1 when it finished
    // or is waiting in the retry panel, 0 without a logger.
    virtual int RunReset();
    // The parameters the reset programs: the page's own, made on first use
    // from the logger object's.
    CResetParameters* GetResetParameters();

    void AddSupportedLoggerType(int type) { m_acceptedLoggerTypes.push_back(type); }
    void ClearSupportedLoggerTypes() { m_acceptedLoggerTypes.clear(); }
    CRetryDlg* GetRetryPanel() const { return m_pRetry; }
    CCommsAnimation* GetAnimation() const { return m_pAnimation; }
    bool IsPageMode() const { return m_bPageMode != 0; }
    // The type the identification read (27 before).
    int GetIdentifiedLoggerType() const { return m_nLoggerType; }
    // The communications error the panel shows (-1 none).
    int GetLastCommsError() const { return m_nLastError; }
    // Identification attempts made by the last run.
    int GetIdentifyAttempts() const { return m_nAttempts; }
    // 1 when the road last finished (the page posted Next, the dialog
    // closed with IDOK).
    int HasFinished() const { return m_bFinished; }
    // The sampling mode programmed was not 0.
    int IsRealTimeSampling() const { return m_bRealTimeSampling; }

    int m_bSecondFlag;
    int m_bThirdFlag;
    int m_bFourthFlag;
    // The supported logger types, in their order; hosts may set their own.
    std::vector<int> m_acceptedLoggerTypes;
    // The wizard's choice on the battery page: 0 keeps the logger's own
    // mains rejection; null or non-zero programs the options' one.
    int* m_pChargeChoice = nullptr;
    // The logger's first trigger option: read by the identify road,
    // programmed by the program road (1 when null).
    int* m_pTriggerOptionA = nullptr;
    // Non-zero when the host programs another logger after this one.
    int* m_pMoreLoggersFollow = nullptr;
    // A series of loggers: the device paths (USB) or names (Bluetooth)
    // programmed so far; over USB the next unprogrammed logger is taken.
    std::vector<CString>* m_pProgrammedLoggers = nullptr;
    // The wizard's Bluetooth devices: the programmed one leaves the list.
    std::vector<SBluetoothDevice>* m_pBluetoothDevices = nullptr;
    // The oven pass/fail parameters: the identify road reads them afresh
    // from a type-19 or type-24 logger, the program road writes them. The
    // page deletes what it holds when it goes.
    COvenPassFailParameters** m_ppPassFailParameters = nullptr;
    // Identify road: whether a type-19 logger has thermocouple interfaces.
    int* m_pHasThermocoupleInterfaces = nullptr;
    // The logger's radio module: made and read by the identify road
    // (m_bReadRadioModule) against the wanted settings, programmed by the
    // program road in radio mode.
    CRax21** m_ppRadioModule = nullptr;
    CRax21* m_pRadioSettings = nullptr;
    int m_bReadRadioModule = 0;
    int m_iRadioModuleResult = 0;
    // The host's kind (3 the profile wizard) and whether it offers a live
    // view after programming.
    int m_iWizardKind = 16;
    int m_bOfferLiveView = 0;
    // With the developer's skip option the programming itself is skipped.
    int m_bDeveloperSkip = 0;
    // The dialog alone (not a wizard's page) offers to download the runs
    // the logger holds that were not downloaded before it erases them; set
    // when the user chose to, the logger then not reset.
    int m_bDownloadFirst = 0;
    // A wait between Bluetooth attempts (ms).
    int m_nBluetoothRetryWaitMs = 5000;
    std::unique_ptr<CResetParameters> m_pResetParameters;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // The identification and the road; 1 when the road ran.
    int RunPage();
    int PrepareConnection();
    int IdentifyLogger();
    int CheckLoggerType();
    int RunIdentifyRoad(CLogger* logger);
    int RunProgramRoad(CLogger* logger);
    // The oven pass/fail record, the radio module and the configuration
    // word before programming; 0 when the logger could not be read again.
    int WriteSideRecords(CLogger* logger, int type, int samplingMode);
    // A type-26 logger's file-system check before programming; 0 when the
    // user kept a file system with errors (the reset stops).
    int CheckFileSystemBeforeReset(CLogger* logger);
    // A logger holding runs this program has not downloaded: the user says
    // whether the reset may erase them; Cancel, the default, keeps them
    // and nothing is programmed.
    int ConfirmEraseOfRunsNotDownloaded();
    void NoteProgrammedLogger(CLogger* logger);
    void Finish();
    void ShowFailure(const CString& text, int allLines);
    void ShowAnimation(int show);
    void OnRetry();
    void OnGiveUp();
    void DetachFromLogger(bool abort);
    void RecreateLogger(int transport, const CString& deviceName);
    // The USB device of a series' next logger, else empty.
    CString ChooseDevice(CLogger* logger) const;

    int m_bPageMode;
    QWidget* m_pRepaintOwner;
    CRetryDlg* m_pRetry = nullptr;
    CCommsAnimation* m_pAnimation = nullptr;
    QLabel* m_pDoneText = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    CString m_strDevice;
    CString m_strBluetoothName;
    int m_nHandler = -1;
    int m_nLastError = -1;
    int m_nLoggerType = 27;
    int m_nAttempts = 0;
    int m_bCancelRequested = 0;
    int m_bBusy = 0;
    int m_bFinished = 0;
    int m_bRealTimeSampling = 0;
    int m_bStartPosted = 0;
};

class CProfileWizardSelectProcessFile : public CWizardDlgBase
{
    Q_OBJECT

public:
    // mode 1: the chosen file is applied to the open run; flagA: only
    // process files of an oven type in m_processTypes; flagB is not used;
    // kind: the host wizard's kind.
    CProfileWizardSelectProcessFile(CWizard* wizard, int mode, CString* processFileName, int flagA, int flagB,
                                    int kind);

    CString GetPageTitle() override;
    int HideFinish() override { return (m_nKind == 3 || m_nKind == 15) && m_bOfferFinish ? 0 : 1; }
    int HideBack() override { return m_bShowBack ? 0 : 1; }
    int GetNextChoice() override { return 0; }
    int IsPageComplete(BOOL isCurrent) override;
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // Whether the file is a process file for one of the accepted ovens
    // (every file is, without the oven-type filter).
    bool AcceptsProcessFile(const CString& path) const;

    std::vector<int> m_processTypes;
    CString* m_pProcessFileName;
    int m_nMode;
    int m_bFlagA;
    int m_bFlagB;
    int m_nKind;
    int m_bFurtherFlag = 0;
    int* m_pMultipleLoggers = nullptr;
    int m_bShowBack = 0;
    // With kinds 3 and 15: Finish ends the wizard from this page.
    int m_bOfferFinish = 0;
    // Mode 1: the open run takes the chosen process file when the page is
    // left (the host wizard binds it to its document).
    void SetApplyToRun(std::function<void(const CProcessFile&)> apply) { m_applyToRun = std::move(apply); }
    // Mode 1 with "no process file" chosen: the open run loses the process
    // file it had.
    void SetRemoveFromRun(std::function<void()> remove) { m_removeFromRun = std::move(remove); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateListState();
    void Browse();

    std::function<void(const CProcessFile&)> m_applyToRun;
    std::function<void()> m_removeFromRun;
};
