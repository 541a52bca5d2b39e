// CDownloadPlusWizard: sets up the one-command download: where the process
// file of each run comes from (chosen at every download, one fixed file, or
// none) and the prefix of the run files' names. The caller sets the mode,
// the process-file path and the prefix before DoModal and reads them back
// after IDOK.
#pragma once

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>

class CProcessFile;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

inline constexpr UINT IDD_DOWNLOAD_PLUS_WIZARD = 309;
inline constexpr UINT IDD_DOWNLOAD_PLUS_INTRODUCTION = 3031;
inline constexpr UINT IDD_DOWNLOAD_PLUS_PROCESS_FILE = 3032;
inline constexpr UINT IDD_DOWNLOAD_PLUS_PREFIX = 3033;
inline constexpr UINT IDD_DOWNLOAD_PLUS_COMPLETION = 3034;
inline constexpr int IDC_DOWNLOAD_PLUS_CHOOSE_EVERY_TIME = 4665;
inline constexpr int IDC_DOWNLOAD_PLUS_FIXED_FILE = 4666;
inline constexpr int IDC_DOWNLOAD_PLUS_NO_FILE = 4670;
inline constexpr int IDC_DOWNLOAD_PLUS_PATH = 1981;
inline constexpr int IDC_DOWNLOAD_PLUS_BROWSE = 1555;
inline constexpr int IDC_DOWNLOAD_PLUS_NEW_FILE = 4671;
inline constexpr int IDC_DOWNLOAD_PLUS_FOLDER = 4672;
inline constexpr int IDC_DOWNLOAD_PLUS_PREFIX = 1982;
inline constexpr int IDC_DOWNLOAD_PLUS_EXAMPLE = 4669;
inline constexpr int IDC_DOWNLOAD_PLUS_PICTURE = 4673;

class CDownloadPlusWizard : public CWizard
{
    Q_OBJECT

public:
    explicit CDownloadPlusWizard(QWidget* parent);

    int CreatePages() override;
    int DefineSequence() override;

    // "ProcessFileSelection": 0 choose at every download, 1 the fixed file,
    // 2 none.
    int m_nMode = 0;
    const CString& GetProcessFile() const { return m_strProcessFile; }
    void SetProcessFile(const CString& path) { m_strProcessFile = path; }
    const CString& GetPrefix() const { return m_strPrefix; }
    void SetPrefix(const CString& prefix) { m_strPrefix = prefix; }
    // The run-file folder the names go to.
    CString m_strRunFolder;
    // The new process file of the selection page's New button: edited in
    // the process set-up wizard; its path on success, empty otherwise. The
    // default makes a process file with an empty oven and runs the
    // application's process set-up wizard on it.
    std::function<CString()> m_newProcessFile;

private:
    CString m_strProcessFile;
    CString m_strPrefix;
};

class CDownloadPlusWizardIntroduction : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CDownloadPlusWizardIntroduction(CWizard* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
};

class CDownloadPlusWizardSelectProcessFile : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CDownloadPlusWizardSelectProcessFile(CDownloadPlusWizard* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    // 1 (straight to the end) when the process file is chosen at every
    // download, else 0.
    int GetNextChoice() override;
    // The fixed file must be given and load as a process file (message 2622
    // otherwise).
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnLeavePage(BOOL forward) override;

    // The radio buttons by mode, the path shown; the Browse and New buttons.
    void SelectMode(int mode);
    int GetSelectedMode() const;
    void SetPath(const CString& path);
    const CString& GetPath() const { return m_strPath; }
    CString GetShownPath() const;
    void OnBrowse();
    void OnNewProcessFile();
    QPushButton* GetBrowseButton() const { return m_pBrowse; }

private:
    CDownloadPlusWizard* m_pWizard;
    CString m_strPath;
    QRadioButton* m_pEvery = nullptr;
    QRadioButton* m_pFixed = nullptr;
    QRadioButton* m_pNone = nullptr;
    QLabel* m_pPath = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QPushButton* m_pNew = nullptr;
};

class CDownloadPlusWizardFilenamePrefix : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CDownloadPlusWizardFilenamePrefix(CDownloadPlusWizard* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnLeavePage(BOOL forward) override;
    CString GetExampleText() const;
    QLineEdit* GetPrefixEdit() const { return m_pPrefix; }

protected:
    // At most 40 characters, a valid file title (message 146 otherwise).
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateExample();

    CDownloadPlusWizard* m_pWizard;
    QLabel* m_pFolder = nullptr;
    QLineEdit* m_pPrefix = nullptr;
    QLabel* m_pExample = nullptr;
};

class CDownloadPlusWizardCompletion : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CDownloadPlusWizardCompletion(CWizard* wizard);
    CString GetPageTitle() override;
};

struct SDownloadPlusWizardRequest;
// The wizard on the request's settings; they take the user's choice on IDOK.
int RunDownloadPlusWizard(SDownloadPlusWizardRequest& request, QWidget* parent);
