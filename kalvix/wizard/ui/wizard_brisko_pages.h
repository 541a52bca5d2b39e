// The pages that prepare the pass/fail parameters a Brisko logger is
// programmed with, so that the logger judges a run itself: the set-up page
// (which logger, whether checking is set, the set-up dialog) and the page on
// which an operator takes the parameters from a saved run file or switches
// checking off. Each page works on its own copy of the wizard's parameters,
// taken when it is entered going forward and written back when it is left
// going forward.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>
#include <memory>

class CFileListBox;
class COvenPassFailParameters;
class CStaticBitmap;
class ICommsLink;
class QRadioButton;

inline constexpr UINT IDD_WIZARD_BRISKO_SETUP = 5183;
inline constexpr UINT IDD_WIZARD_BRISKO_FILE = 5195;
inline constexpr int IDC_BRISKO_LOGGER_PICTURE = 5312;
inline constexpr int IDC_BRISKO_LOGGER_TEXT = 5235;
inline constexpr int IDC_BRISKO_STATUS_PICTURE = 5313;
inline constexpr int IDC_BRISKO_STATUS_TEXT = 5314;
inline constexpr int IDC_BRISKO_SET_UP = 5236;
inline constexpr int IDC_BRISKO_FILE_LIST = 5366;
inline constexpr int IDC_BRISKO_USE_FILE = 5363;
inline constexpr int IDC_BRISKO_NO_CHECKING = 5364;
inline constexpr UINT IDB_BRISKO_LOGGER = 3363;
inline constexpr UINT IDB_BRISKO_LOGGER_24 = 3456;
inline constexpr UINT IDB_BRISKO_CHECKING = 3375;
inline constexpr UINT IDB_BRISKO_NOT_CHECKING = 3374;
inline constexpr UINT IDS_BRISKO_CHECKING = 1632;
inline constexpr UINT IDS_BRISKO_NOT_CHECKING = 1633;

class CWizardBriskoSetupDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    // The pass/fail set-up dialog on the parameters for a logger type; IDOK
    // when the user accepted.
    using SetupDialogRunner = std::function<int(COvenPassFailParameters& parameters, int loggerType, QWidget* parent)>;

    CWizardBriskoSetupDlg(CWizard* wizard, ICommsLink* comms);
    ~CWizardBriskoSetupDlg() override;

    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }

    void UpdatePassFailStatus();
    void OnSetUpPassFail();
    // The dialog that edits the parameters; without one the button does
    // nothing.
    static void SetSetupDialogRunner(SetupDialogRunner runner);

    const COvenPassFailParameters& GetOwnParameters() const { return *m_pOwn; }
    int GetLoggerType() const { return m_nLoggerType; }

    // The wizard's pass/fail parameters pointer (neither owned): the
    // identify page makes the parameters when it meets a logger that judges
    // runs itself, so the page reads the pointer each time it is entered or
    // left.
    COvenPassFailParameters** m_ppWizardParameters = nullptr;

protected:
    BOOL OnInitDialog() override;

private:
    COvenPassFailParameters* WizardParameters() const { return m_ppWizardParameters ? *m_ppWizardParameters : nullptr; }

    ICommsLink* m_pComms;
    CString m_strLoggerFormat;
    int m_nLoggerType = 0;
    std::unique_ptr<COvenPassFailParameters> m_pOwn;
};

class CWizardSelectBriskoFile : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CWizardSelectBriskoFile(CWizard* wizard);
    ~CWizardSelectBriskoFile() override;

    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }

    CFileListBox* GetList() const { return m_pList; }
    const COvenPassFailParameters& GetOwnParameters() const { return *m_pOwn; }

    // The wizard's pass/fail parameters pointer, as on the set-up page.
    COvenPassFailParameters** m_ppWizardParameters = nullptr;

protected:
    BOOL OnInitDialog() override;

private:
    COvenPassFailParameters* WizardParameters() const { return m_ppWizardParameters ? *m_ppWizardParameters : nullptr; }
    void UpdateListState();

    CFileListBox* m_pList = nullptr;
    QRadioButton* m_pUseFile = nullptr;
    QRadioButton* m_pNoChecking = nullptr;
    std::unique_ptr<COvenPassFailParameters> m_pOwn;
};
