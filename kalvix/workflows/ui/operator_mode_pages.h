#pragma once
// The simple pages of the operator-mode wizard: the operator's name and
// password, the verdict with its traffic lights and alarm list, the
// view-or-save question, the save page, the print page and the run-again
// page. They reach the wizard's run, operator and flags through their
// wizard. Passwords are checked against the stored hashes only.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CBitmap;
class CCommsWizard;
class CGXGrid;
class CGlobalOptions;
class COperatorModeWizard;
class CUsersManager;
class CVekfile;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

inline constexpr UINT IDD_OPERATOR_SELECT_NAME = 3123;
inline constexpr UINT IDD_OPERATOR_MODE_PASSWORD = 3154;
inline constexpr UINT IDD_OPERATOR_MODE_TRAFFIC_LIGHTS = 3155;
inline constexpr UINT IDD_OPERATOR_MODE_VIEW_OR_SAVE = 3126;
inline constexpr UINT IDD_OPERATOR_MODE_PRINT = 3128;
inline constexpr UINT IDD_OPERATOR_MODE_RUN_AGAIN = 3129;
inline constexpr UINT IDD_OPERATOR_MODE_SAVE = 3156;
inline constexpr UINT IDD_OPERATOR_MODE_VIEW_ALARMS = 3162;

inline constexpr int IDC_OPERATOR_NAMES = 4920;
inline constexpr int IDC_OPERATOR_PASSWORD = 2685;
inline constexpr int IDC_OPERATOR_GREEN_LIGHT = 4925;
inline constexpr int IDC_OPERATOR_RED_LIGHT = 4926;
inline constexpr int IDC_OPERATOR_PASS_TEXT = 4923;
inline constexpr int IDC_OPERATOR_FAIL_TEXT = 4921;
inline constexpr int IDC_OPERATOR_VIEW_ALARMS = 4964;
inline constexpr int IDC_OPERATOR_YES = 1512;
inline constexpr int IDC_OPERATOR_NO = 1514;
inline constexpr int IDC_OPERATOR_FILE_TEXT = 4940;
inline constexpr int IDC_OPERATOR_SAVE_NAME = 2902;
inline constexpr int IDC_OPERATOR_SAVE_BROWSE = 649;
inline constexpr int IDC_OPERATOR_SAVE_FOLDER = 4941;
inline constexpr int IDC_OPERATOR_ALARM_GRID = 33955;
// The pictures of the print, view-or-save and run-again pages.
inline constexpr int IDC_OPERATOR_PRINT_PICTURE = 4935;
inline constexpr int IDC_OPERATOR_VIEW_PICTURE = 4936;
inline constexpr int IDC_OPERATOR_RUN_AGAIN_PICTURE = 3628;
inline constexpr UINT IDB_OPERATOR_PRINT_PICTURE = 601;
inline constexpr UINT IDB_OPERATOR_VIEW_PICTURE = 579;
inline constexpr UINT IDB_OPERATOR_RUN_AGAIN_PICTURE = 1579;

// The operator's name from the operator accounts; the password page follows
// when his account has a password. Shared by the operator wizards.
class COperatorWizardSelectOperatorName : public CWizardDlgBase
{
    Q_OBJECT

public:
    COperatorWizardSelectOperatorName(CCommsWizard* wizard, CUsersManager* users);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    BOOL OnInitDialog() override;

    CString GetChosenName() const { return m_strName; }
    QListWidget* GetList() const { return m_pList; }

private:
    CCommsWizard* m_pOwner;
    CUsersManager* m_pUsers;
    QListWidget* m_pList = nullptr;
    CString m_strName;
};

// The chosen operator's password, or the installation's master password.
// Shared by the operator wizards.
class COperatorModeWizardPassword : public CWizardDlgBase
{
    Q_OBJECT

public:
    COperatorModeWizardPassword(CCommsWizard* wizard, CUsersManager* users, const CGlobalOptions* options);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int GetNextChoice() override { return 0; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    QLineEdit* GetEdit() const { return m_pEdit; }

private:
    CCommsWizard* m_pOwner;
    CUsersManager* m_pUsers;
    const CGlobalOptions* m_pOptions;
    QLineEdit* m_pEdit = nullptr;
};

// The verdict: green when the run holds no alarm, else red with the alarm
// list. The run is made ready and judged once, however often the page is
// shown.
class COperatorModeWizardTrafficLights : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit COperatorModeWizardTrafficLights(COperatorModeWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // 1 pass, 0 fail, -1 not judged yet.
    int GetVerdict() const { return m_nVerdict; }
    void OnViewAlarms();

private:
    void ShowVerdict();

    COperatorModeWizard* m_pOwner;
    int m_nVerdict = -1;
};

// The run's alarms, one row each, at most 12 rows high.
class COperatorModeWizardViewAlarmsDlg : public CDialog
{
    Q_OBJECT

public:
    COperatorModeWizardViewAlarmsDlg(CVekfile* run, QWidget* parent);
    ~COperatorModeWizardViewAlarmsDlg() override;

    BOOL OnInitDialog() override;
    CGXGrid* GetGrid() const { return m_pGrid; }
    static constexpr int kVisibleAlarmRows = 12;

private:
    CVekfile* m_pRun;
    CGXGrid* m_pGrid = nullptr;
};

// Whether the results are viewed; an automatically named run is saved when
// the page comes up, and its file is shown.
class COperatorModeWizardPromptViewResults : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit COperatorModeWizardPromptViewResults(COperatorModeWizard* wizard);
    ~COperatorModeWizardPromptViewResults() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideNext() override { return m_bViewingDisabled ? 0 : 1; }
    int GetNextChoice() override { return m_nChoice; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    BOOL OnInitDialog() override;
    void Choose(int choice);

    int m_nChoice = 0;
    int m_bSaved = 0;
    int m_bViewingDisabled = 0;
    int m_bAutomaticName = 1;

private:
    COperatorModeWizard* m_pOwner;
    QLabel* m_pFile = nullptr;
    std::unique_ptr<CBitmap> m_pPicture;
};

// The operator names the run and saves it in the run-file folder.
class COperatorModeWizardSaveVekfile : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit COperatorModeWizardSaveVekfile(COperatorModeWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    BOOL OnInitDialog() override;
    void OnBrowse();

    QLineEdit* GetNameEdit() const { return m_pName; }
    CString GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    COperatorModeWizard* m_pOwner;
    QLineEdit* m_pName = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QLabel* m_pFolderText = nullptr;
    CString m_strName;
    CString m_strFolder;
};

// Print the results or go on.
class COperatorModeWizardPrintResults : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit COperatorModeWizardPrintResults(COperatorModeWizard* wizard);
    ~COperatorModeWizardPrintResults() override;
    BOOL OnInitDialog() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideNext() override { return 1; }
    void Choose(bool print);

private:
    COperatorModeWizard* m_pOwner;
    std::unique_ptr<CBitmap> m_pPicture;
};

// Another run or the end of operator mode; either ends the wizard.
class COperatorModeWizardRunAgain : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit COperatorModeWizardRunAgain(COperatorModeWizard* wizard);
    ~COperatorModeWizardRunAgain() override;
    BOOL OnInitDialog() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HideNext() override { return 1; }
    void Choose(bool again);

private:
    COperatorModeWizard* m_pOwner;
    std::unique_ptr<CBitmap> m_pPicture;
};

// The PDF file an operator wizard prints its run to (beside the run, or in
// the reports folder for a run without a name).
CString OperatorWizardPdfFileName(const CVekfile* run, const CGlobalOptions* options);
// Prints the run through the run services, to its PDF file when asked.
void PrintOperatorWizardRun(CVekfile* run, bool toPdf, const CGlobalOptions* options, QWidget* parent);

// A message box showing the text of a string id.
int OperatorModeMessage(UINT id, UINT type);
// A wizard text: the string of the id, else the fallback.
CString OperatorModeText(UINT id, const char* fallback);
// The same, for a control's label.
QString OperatorModeLabel(UINT id, const char* fallback);
