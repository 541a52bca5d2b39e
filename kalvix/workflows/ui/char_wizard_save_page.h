#pragma once
// The last page of the oven characterisation: the name and folder of the
// characterised-oven file. Finish writes the oven there, characterised or
// not; the name also becomes the oven's identifier.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CFileListBox;
class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr UINT IDD_CHAR_SAVE = 821;
inline constexpr int IDC_CHAR_SAVE_FOLDER = 2903;
inline constexpr int IDC_CHAR_SAVE_NAME = 2902;
inline constexpr int IDC_CHAR_SAVE_BROWSE = 5242;
inline constexpr int IDC_CHAR_SAVE_LIST = 2990;

class CCharWizardSaveDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CCharWizardSaveDlg(CWizard* wizard);

    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int IsPageComplete(BOOL isCurrent) override;
    int OnHelp() override;
    void OnBrowse();
    void OnListSelection();

    QLineEdit* GetNameEdit() const { return m_pName; }
    const CString& GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder);
    const CString& GetFileName() const { return m_strFileName; }
    CFileListBox* GetFileList() const { return m_pList; }
    QPushButton* GetBrowseButton() const { return m_pBrowse; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowFolder();

    QLabel* m_pFolderText = nullptr;
    QLineEdit* m_pName = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CFileListBox* m_pList = nullptr;
    CString m_strName;
    CString m_strFileName;
    CString m_strFolder;
    int m_bContinuingFile = 0;
};
