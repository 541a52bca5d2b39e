#pragma once
// The wizard that combines stored run files into one new run file: the
// files in order, merged side by side, appended or averaged, and the name
// of the new file. Finish loads the files, has the run model combine them
// and saves the result; the caller may open it afterwards.

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CFileListBox;
class CFileStringListBox;
class CMergeWizardDlg;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CMergeWizardSelectVekfilesDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 2467, IDC_FILES = 3583, IDC_ADD = 3584, IDC_REMOVE = 3582, IDC_UP = 3597, IDC_DOWN = 3596 };
    explicit CMergeWizardSelectVekfilesDlg(CMergeWizardDlg* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;

    // The paths the Add button's dialog gave, last first; those that load
    // as runs join the list.
    void AddFiles(const std::vector<CString>& paths);
    void OnAdd();
    void OnRemove();
    void OnMove(int by);
    CFileStringListBox* GetList() const { return m_list; }

private:
    void UpdateButtons();
    CMergeWizardDlg* m_wizard;
    CFileStringListBox* m_list = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};

class CMergeWizardMergeOrAppendDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 2468, IDC_MERGE = 3585, IDC_APPEND = 3586, IDC_AVERAGE = 3587, IDC_BY_START = 5540,
           IDC_BY_CLOCK = 5541, IDC_BY_CLOCK_UNPADDED = 5542 };
    explicit CMergeWizardMergeOrAppendDlg(CMergeWizardDlg* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;

private:
    void UpdateEnabling();
    CMergeWizardDlg* m_wizard;
    QRadioButton* m_merge = nullptr;
    QRadioButton* m_append = nullptr;
    QRadioButton* m_average = nullptr;
    QRadioButton* m_alignments[3] = {};
};

class CMergeWizardSaveDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 2469, IDC_LIST = 3583, IDC_BROWSE = 649, IDC_FOLDER = 2977, IDC_NAME = 3589, IDC_OPEN = 1817,
           IDC_WARNING_1 = 3622, IDC_WARNING_2 = 3623, IDC_WARNING_3 = 3624 };
    static constexpr int kMaxNameLength = 254;
    CMergeWizardSaveDlg(CMergeWizardDlg* wizard, const CString& folder);
    CString GetPageTitle() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;
    BOOL OnInitDialog() override;

    void OnBrowse();
    bool AreCorrectionWarningsShown() const;
    QLineEdit* GetNameEdit() const { return m_name; }
    QCheckBox* GetOpenBox() const { return m_open; }
    CFileListBox* GetFileList() const { return m_list; }
    const CString& GetFolder() const { return m_folder; }

private:
    void ShowFolder();
    // A file picked in the list or by Browse: its name and folder.
    void TakeChosenFile(const CString& path);
    bool Combine(const CString& path);
    CMergeWizardDlg* m_wizard;
    CString m_folder;
    QLabel* m_folderText = nullptr;
    QPushButton* m_browse = nullptr;
    CFileListBox* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_open = nullptr;
    QLabel* m_warnings[3] = {};
};

class CMergeWizardDlg : public CWizard
{
    Q_OBJECT
public:
    explicit CMergeWizardDlg(QWidget* parent = nullptr);
    ~CMergeWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;

    int GetFileCount() const { return static_cast<int>(m_files.size()); }
    CString GetFile(int index) const;
    void AddFile(const CString& path) { m_files.push_back(path); }
    void ClearFiles() { m_files.clear(); }
    bool GetOpenAfterwards() const { return m_openAfterwards; }
    void SetOpenAfterwards(bool open) { m_openAfterwards = open; }
    const CString& GetOutputPath() const { return m_outputPath; }
    void SetOutputPath(const CString& path) { m_outputPath = path; }

    // 0 merge, 1 append, 2 average; the merge's alignment 0, 1 or 2.
    int m_mode = 0;
    int m_alignment = 0;

    CMergeWizardSelectVekfilesDlg* GetSelectPage() const { return m_selectPage; }
    CMergeWizardMergeOrAppendDlg* GetModePage() const { return m_modePage; }
    CMergeWizardSaveDlg* GetSavePage() const { return m_savePage; }

private:
    bool m_openAfterwards = true;
    CString m_folder;
    CString m_outputPath;
    std::vector<CString> m_files;
    CMergeWizardSelectVekfilesDlg* m_selectPage = nullptr;
    CMergeWizardMergeOrAppendDlg* m_modePage = nullptr;
    CMergeWizardSaveDlg* m_savePage = nullptr;
};

// The wizard, modal: IDOK with the saved file's path in mergedPath when the
// user left "open afterwards" on (empty otherwise), or IDCANCEL.
int RunMergeWizard(CString& mergedPath, QWidget* parent);
