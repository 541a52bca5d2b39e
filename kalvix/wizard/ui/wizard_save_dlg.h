// The general save page: a wizard's result is saved under a name the user
// types (or picks with the file dialog), with a description and an optional
// password. The owning wizard does the saving through the save callback.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>

class CFileListBox;
class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr UINT IDD_WIZARD_SAVE = 534;
inline constexpr int IDC_SAVE_BROWSE = 5242;
inline constexpr int IDC_SAVE_NAME = 2902;
inline constexpr int IDC_SAVE_FOLDER = 2903;
inline constexpr int IDC_SAVE_DESCRIPTION = 1880;
inline constexpr int IDC_SAVE_PASSWORD = 2685;
inline constexpr int IDC_SAVE_CONFIRMATION = 1715;
inline constexpr int IDC_SAVE_LABEL1 = 2166;
inline constexpr int IDC_SAVE_LABEL2 = 2167;
inline constexpr int IDC_SAVE_LIST = 3096;
inline constexpr int IDC_SAVE_LIST_LABEL = 4725;
inline constexpr int IDC_SAVE_DESCRIPTION_LABEL = 1932;
inline constexpr int IDC_SAVE_HINT = 2697;
inline constexpr int kSaveTemplateHeight = 300;
inline constexpr UINT IDS_SAVE_NAME_EMPTY = 1790;
inline constexpr UINT IDS_SAVE_NAME_INVALID = 1182;
inline constexpr UINT IDS_SAVE_CONFIRM_EMPTY = 774;
inline constexpr UINT IDS_SAVE_CONFIRM_DIFFERS = 776;
inline constexpr UINT IDS_SAVE_OVERWRITE = 1791;

class CWizardSaveDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    // (full path, description, password, confirmation) -> non-zero when saved.
    using SaveCallback =
        std::function<int(const CString& path, const CString& description, const CString& password,
                          const CString& confirmation)>;
    // May replace the proposed name when the page is entered.
    using NameProvider = std::function<void(CString& name)>;

    explicit CWizardSaveDlg(CWizard* wizard);
    ~CWizardSaveDlg() override;

    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 0; }
    int OnHelp() override { return ShowPageHelp(); }

    // Held by the class, not by each page.
    static void SetSaveCallback(SaveCallback callback);
    static void SetNameProvider(NameProvider provider);

    CFileListBox* GetList() const { return m_pList; }

    CString m_strLabel1;
    CString m_strLabel2;
    UINT m_nFilterId = 0;
    UINT m_nExtensionId = 0;   // a pattern such as "*.rpt"
    UINT m_nTitleId = 0;
    // List mode: the files of the list folder (and its sub-folders when the
    // flag is set) are listed in place of the Browse button.
    int m_bListMode = 0;
    CString m_strListFolder;
    int m_bListSubFolders = 0;
    int m_nFileDialogKind = 18;
    bool m_bEditingExisting = false;
    CString m_strFileName;
    CString m_strFolder;
    CString m_strExistingPath;
    CString m_strDescription;
    CString m_strPassword;
    CString m_strConfirmation;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBrowse();
    void UpdateFolderDisplay();
    void TakeChosenFile(const CString& path);
    int Refuse(UINT messageId, QLineEdit* focus);

    void OnListSelChange();

    QPushButton* m_pBrowse = nullptr;
    CFileListBox* m_pList = nullptr;
    QLineEdit* m_pName = nullptr;
    QLabel* m_pFolder = nullptr;
    QLineEdit* m_pDescription = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QLineEdit* m_pConfirmation = nullptr;
};

// The save pages' folder display: the folder shortened to the static's
// width, the whole folder in the static's tooltip.
void ShowSaveFolder(CWizardDlgBase* page, QLabel* folderStatic, const CString& folder);
