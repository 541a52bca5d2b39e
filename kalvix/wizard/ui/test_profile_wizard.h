// The wizard that takes a real test run for a predicted reflow profile: the
// user sets the oven up and lets it stabilise, the logger is programmed and
// the recorded run is downloaded into a run object the caller supplies (on
// IDOK the caller keeps it). While the wizard runs it listens to nine
// events of the communications link and copies what the logger reports into
// the run object; every handler is released on Finish, on Cancel and when
// the wizard goes.
#pragma once

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"

class COven;
class CRecipe;
class CVekfile;
class ICommsLink;
struct SCommsEventPayload;

inline constexpr UINT IDD_TEST_PROFILE_WIZARD = 309;
inline constexpr UINT IDD_TEST_PROFILE_START = 2787;
inline constexpr UINT IDD_TEST_PROFILE_OVEN_SETUP = 2783;
inline constexpr UINT IDD_TEST_PROFILE_STABILIZE = 813;
inline constexpr UINT IDD_TEST_PROFILE_STABILIZE_PAGE_ID = 2785;
inline constexpr UINT IDS_TEST_PROFILE_PREFIX = 1259;
inline constexpr UINT IDS_TEST_PROFILE_START_TITLE = 1181;
inline constexpr UINT IDS_TEST_PROFILE_STABILIZE_TITLE = 1183;
// What the wizard's own pages ask the user to do.
inline constexpr UINT IDS_TEST_PROFILE_START_TEXT = 41993;
inline constexpr UINT IDS_TEST_PROFILE_STABILIZE_TEXT = 41992;
inline constexpr int IDC_TEST_PROFILE_INSTRUCTION = 1000;
inline constexpr UINT IDS_CANCEL_DOWNLOADED_RUN = 343;
inline constexpr UINT IDS_LOGGER_SERIAL_FORMAT = 134;
inline constexpr int kTestProfileHandlerCount = 9;

class CTestProfileWizardStartProfile : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CTestProfileWizardStartProfile(CWizard* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
};

// The oven set-up prompt of the test run: the recipe and oven of the
// prediction.
class CTestProfileWizardPromptOvenSetupDlg : public CWizardPromptOvenSetupDlg
{
    Q_OBJECT

public:
    CTestProfileWizardPromptOvenSetupDlg(CWizard* wizard, CRecipe* recipe, COven* oven);
};

class CTestProfilePromptOvenStabilizeDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CTestProfilePromptOvenStabilizeDlg(CWizard* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
};

class CTestProfileWizard : public CWizard
{
    Q_OBJECT

public:
    // comms: the application's communications link (the manager and its
    // logger object); not owned.
    CTestProfileWizard(QWidget* parent, CRecipe* recipe, COven* oven, ICommsLink* comms);
    ~CTestProfileWizard() override;

    int CreatePages() override;
    int DefineSequence() override;
    void OnCommand(UINT id) override;
    void OnFinish() override;
    void OnOK() override;
    // Cancel (the Cancel button and Escape): a page running a logger
    // operation keeps the wizard open; after more than 10 samples of the
    // first probe the user is asked (343) first.
    void OnCancelWizard();

    void SetRunObject(CVekfile* run) { m_pRunObject = run; }
    CVekfile* GetRunObject() const { return m_pRunObject; }
    void SetDownloadFlag(int flag) { m_bDownloaded = flag; }
    int GetDownloadFlag() const { return m_bDownloaded; }

    void RegisterHandlers();
    void UnregisterHandlers();
    int GetRegisteredHandlerCount() const;
    // The handler of one event mask: -1 for a code other than the one it
    // expects, and nothing without a run object.
    int OnCommsEvent(int mask, int code, const SCommsEventPayload& payload);

    // -1: the skip-reset developer option of the application's debug
    // options; 0 or 1 overrides it.
    int m_nSkipLoggerReset = -1;
    int m_nChargeChoice = 1;

private:
    bool IsSkipLoggerReset() const;

    int m_handlers[kTestProfileHandlerCount];
    int m_bDownloaded = 0;
    CVekfile* m_pRunObject = nullptr;
    ICommsLink* m_pComms;
    CRecipe* m_pRecipe;
    COven* m_pOven;
};
