// The logger-programming and download pages that the run wizards add to
// their sequences: connecting the lead, the reset and download progress
// pages, the probe and trigger choices and the process-file choice. Each
// holds what the wizards set on it; the progress pages run their operation
// through the communications link when they are entered and keep the
// wizard open (CanCancel 0) while it runs.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>
#include <vector>

class CProcessFile;
class CLogger;
class CRetryDlg;
class CResetParameters;
class CVekfile;
class ICommsLink;

inline constexpr UINT IDD_CONNECT_LEAD = 248;
inline constexpr UINT IDD_RESET_PROGRESS = 172;
inline constexpr UINT IDD_RESET_PROGRESS_PLAIN = 173;
inline constexpr UINT IDD_DOWNLOAD_PROGRESS = 187;
inline constexpr UINT IDD_PROBE_SELECTION = 291;
inline constexpr UINT IDD_PROBE_SELECTION_AMBREL = 3019;
inline constexpr UINT IDD_SELECT_TRIGGER_MODE = 293;
inline constexpr UINT IDD_SELECT_PROCESS_FILE = 299;
inline constexpr UINT IDD_SPECIFY_OVEN_PRODUCT_RECIPE = 5275;

// Shows a page's help topic through the application's help, when there is
// an application; its answer, else 0.
int ShowWizardPageHelp(UINT helpId);

class CProfileWizardConnectCommunicationsLead : public CWizardDlgBase
{
    Q_OBJECT

public:
    CProfileWizardConnectCommunicationsLead(CWizard* wizard, int mode, int pictureId, int flag, UINT templateId);

    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    int HideFinish() override { return 1; }

    int m_nMode;
    int m_nPictureId;
    int m_bFlag;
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

// The logger programming page. Entered going forward it identifies the
// logger (a fresh logger object, up to 2 attempts, 4 over Bluetooth, where
// type 0 is accepted on the last one), refuses a type outside the
// supported list when asked to, and then runs its road: the identify road
// remembers the logger in the options; the program road programs the reset
// parameters the logger object held when the page was entered, so that a
// retry programs the same values. A failure shows the retry panel over the
// page: Retry runs the page again, Cancel gives the wizard up.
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
    // mode), identify-only, check-logger-type, force-normal-sampling.
    CResetLoggerProgressDlg(CWizard* wizard, ICommsLink* comms, int templateFlag, int secondFlag, int thirdFlag,
                            int fourthFlag, int pictureId, QWidget* owner);
    ~CResetLoggerProgressDlg() override;

    // Going forward: the program road keeps the logger object's reset
    // parameters first; then the page identifies the logger and runs.
    int OnEnterPage(BOOL forward) override;
    // While the page talks to the logger, Cancel stops the exchange and the
    // wizard stays.
    int CanCancel() override;
    int RunOperation() override;
    // The road itself, once the logger is identified: 1 when it finished.
    virtual int RunReset();
    // The parameters the reset programs: the page's own, made on first use
    // from the logger object's.
    CResetParameters* GetResetParameters();

    void AddSupportedLoggerType(int type) { m_acceptedLoggerTypes.push_back(type); }
    void ClearSupportedLoggerTypes() { m_acceptedLoggerTypes.clear(); }
    CRetryDlg* GetRetryPanel() const { return m_pRetry; }
    // The type the identification read (27 before).
    int GetIdentifiedLoggerType() const { return m_nLoggerType; }
    // The communications error the panel shows (-1 none).
    int GetLastCommsError() const { return m_nLastError; }
    // Identification attempts made by the last run.
    int GetIdentifyAttempts() const { return m_nAttempts; }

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
    // A wait between Bluetooth attempts (ms).
    int m_nBluetoothRetryWaitMs = 5000;
    std::unique_ptr<CResetParameters> m_pResetParameters;

private:
    // The identification and the road; 1 when the road finished.
    int RunPage();
    int IdentifyLogger();
    int CheckLoggerType();
    int RunIdentifyRoad(CLogger* logger);
    int RunProgramRoad(CLogger* logger);
    void ShowFailure(const CString& text, int allLines);
    void DetachFromLogger(bool abort);
    void RecreateLogger(int transport, const CString& deviceName);

    CRetryDlg* m_pRetry = nullptr;
    int m_nHandler = -1;
    int m_nLastError = -1;
    int m_nLoggerType = 27;
    int m_nAttempts = 0;
    int m_bCancelRequested = 0;
};

class CProfileWizardProbeSelection : public CWizardDlgBase
{
    Q_OBJECT

public:
    CProfileWizardProbeSelection(CWizard* wizard, int pictureId, UINT templateId = IDD_PROBE_SELECTION);
    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    int HideFinish() override { return 1; }
    int m_nPictureId;
};

class CProfileWizardProbeSelectionAmbrel : public CProfileWizardProbeSelection
{
    Q_OBJECT

public:
    CProfileWizardProbeSelectionAmbrel(CWizard* wizard, int pictureId);
};

class CProfileWizardSelectTriggerMode : public CWizardDlgBase
{
    Q_OBJECT

public:
    CProfileWizardSelectTriggerMode(CWizard* wizard, int pictureId);
    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    int HideFinish() override { return 1; }
    int m_nPictureId;
    int m_nMode = 0;
};

class CProfileWizardSelectProcessFile : public CWizardDlgBase
{
    Q_OBJECT

public:
    CProfileWizardSelectProcessFile(CWizard* wizard, int mode, CString* processFileName, int flagA, int flagB,
                                    int kind);
    std::vector<int> m_processTypes;
    CString* m_pProcessFileName;
    int m_nMode;
    int m_bFlagA;
    int m_bFlagB;
    int m_nKind;
    int m_bFurtherFlag = 0;
};

class CSpecifyOvenProductRecipeDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    CSpecifyOvenProductRecipeDlg(CWizard* wizard, int flag);
    std::vector<int> m_processTypes;
    CProcessFile* m_pProcessFile = nullptr;
    int m_bFlag;
    int m_bShowFlag = 1;
    int m_nModes[3] = {0, 0, 0};
    int m_bAlarmsByZoneExport = 0;
};
