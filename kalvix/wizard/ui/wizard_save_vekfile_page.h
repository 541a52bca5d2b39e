// The page that saves the run just downloaded as a run file, under a name
// made of the run's process name and the current date and time, typed over,
// picked from the run-file list or chosen with the file dialog.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>

class CFileListBox;
class CVekfile;
class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr UINT IDD_WIZARD_SAVE_RUN = 3015;
inline constexpr int IDC_SAVE_RUN_LIST = 3583;
inline constexpr int IDC_SAVE_RUN_BROWSE = 649;
inline constexpr int IDC_SAVE_RUN_FOLDER = 2977;
inline constexpr int IDC_SAVE_RUN_NAME = 3589;
inline constexpr UINT IDS_SAVE_RUN_NAME_EMPTY = 2533;
inline constexpr UINT IDS_SAVE_RUN_OVERWRITE = 2532;
inline constexpr UINT IDS_RUN_FILE_EXTENSION = 761;
inline constexpr UINT IDS_RUN_FILE_PATTERN = 1062;
inline constexpr UINT IDS_UNNAMED_PROCESS = 2583;

class CWizardSaveVekfileDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    // Writes the run to its file name; non-zero when saved.
    using RunSaver = std::function<int(CVekfile* run, QWidget* parent)>;

    CWizardSaveVekfileDlg(CWizard* wizard, const CString& folder);
    ~CWizardSaveVekfileDlg() override;

    int IsPageComplete(BOOL isCurrent) override;
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }

    // The name proposed for the run: its process name (or the text for an
    // unnamed process), then the local time as " YYYY-MM-DD HH-MM".
    CString ProposeName() const;
    // How the run is written: the program's verified save by default.
    static void SetRunSaver(RunSaver saver);
    CFileListBox* GetList() const { return m_pList; }

    // The downloading wizard's run and saved flag (neither owned).
    CVekfile* m_pRun = nullptr;
    int* m_pSaved = nullptr;
    // The document's preparation of a run for saving, when a document has one.
    std::function<void(CVekfile*)> m_prepareForSave;
    CString m_strFolder;
    CString m_strFileName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateFolderDisplay();
    void TakeChosenFile(const CString& path);
    void OnBrowse();

    CFileListBox* m_pList = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QLabel* m_pFolder = nullptr;
    QLineEdit* m_pName = nullptr;
};
