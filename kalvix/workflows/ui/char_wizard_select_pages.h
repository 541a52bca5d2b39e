#pragma once
// The oven characterisation's choice pages: a saved characterisation to
// continue, the oven to characterise (a file or a new description) and the
// mid-range recipe (a file or a new recipe). Each lists the files of its
// folder, offers the program's file dialog unless the folder is fixed and
// shows the chosen path.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CCharOvenFileListBox;
class CFileListBox;
class COven;
class COvenFileListBox;
class CProcessFile;
class CRecipeFileListBox;
class CReflowRecipe;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

inline constexpr UINT IDD_CHAR_SELECT_CHAR_OVEN = 956;
inline constexpr UINT IDD_CHAR_SELECT_OVEN = 964;
inline constexpr UINT IDD_CHAR_SELECT_RECIPE = 966;
inline constexpr int IDC_CHAR_SELECT_BROWSE = 5242;
inline constexpr int IDC_CHAR_SELECT_PATH = 2815;
inline constexpr int IDC_CHAR_SELECT_RECIPE_PATH = 2817;
inline constexpr int IDC_CHAR_SELECT_NOTE = 2947;
inline constexpr int IDC_CHAR_CHAR_OVEN_LIST = 2017;
inline constexpr int IDC_CHAR_OVEN_LIST = 2012;
inline constexpr int IDC_CHAR_RECIPE_LIST = 2018;
inline constexpr int IDC_CHAR_EXISTING_OVEN = 2009;
inline constexpr int IDC_CHAR_NEW_OVEN = 2010;
inline constexpr int IDC_CHAR_EXISTING_RECIPE = 2011;
inline constexpr int IDC_CHAR_NEW_RECIPE = 2013;

// A saved characterisation, not finished yet, to continue.
class CCharWizardSelectCharOvenDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CCharWizardSelectCharOvenDlg(CWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnLeavePage(BOOL forward) override;
    int IsPageComplete(BOOL isCurrent) override;
    int GetNextChoice() override;
    int OnHelp() override;
    void OnSelection();
    void OnBrowse();
    CCharOvenFileListBox* GetList() const { return m_pList; }
    const CString& GetSelectedPath() const { return m_strSelectedPath; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCharOvenFileListBox* m_pList = nullptr;
    QLabel* m_pPath = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CString m_strSelectedPath;
};

// What the oven and recipe pages share: an existing file, from the list or
// the file dialog, or a new one.
class CCharWizardFileChoicePage : public CWizardDlgBase
{
    Q_OBJECT

public:
    CCharWizardFileChoicePage(UINT templateId, CWizard* wizard);

    void OnSelection();
    void SetExisting(bool existing);
    QRadioButton* GetExistingRadio() const { return m_pExisting; }
    QRadioButton* GetNewRadio() const { return m_pNew; }
    const CString& GetSelectedPath() const { return m_strSelectedPath; }

protected:
    // The options keep this kind of file in its folder: no browsing.
    virtual bool IsFolderFixed() const = 0;
    // After the list was filled: the entry of the current file (else the
    // first) is taken, or the new-file choice when the list is empty.
    void TakeListChoice(const CString& current);

    CFileListBox* m_pChoiceList = nullptr;
    QWidget* m_pPath = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QRadioButton* m_pExisting = nullptr;
    QRadioButton* m_pNew = nullptr;
    CString m_strSelectedPath;
};

// The oven to characterise: an oven file or a new description.
class CCharWizardSelectOvenDlg : public CCharWizardFileChoicePage
{
    Q_OBJECT

public:
    CCharWizardSelectOvenDlg(CWizard* wizard, CProcessFile* processFile, COven* oven);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int GetNextChoice() override;
    int OnHelp() override;
    void OnBrowse();
    COvenFileListBox* GetList() const { return m_pList; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool IsFolderFixed() const override;

private:
    CProcessFile* m_pProcessFile;
    COven* m_pOven;
    COvenFileListBox* m_pList = nullptr;
};

// The mid-range recipe: a recipe file that suits the characterised oven, or
// a new recipe.
class CCharWizardSelectMidRangeRecipeDlg : public CCharWizardFileChoicePage
{
    Q_OBJECT

public:
    CCharWizardSelectMidRangeRecipeDlg(CWizard* wizard, CReflowRecipe* recipe);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;
    void OnBrowse();
    CRecipeFileListBox* GetList() const { return m_pList; }
    int IsRecipeLoaded() const { return m_bRecipeLoaded; }
    int IsRecipeValid() const { return m_bRecipeValid; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool IsFolderFixed() const override;

    CReflowRecipe* m_pRecipe;
    int m_bRecipeLoaded = 0;
    int m_bRecipeValid = 1;

private:
    CRecipeFileListBox* m_pList = nullptr;
};

class CCharWizardSelectRecipeDlg : public CCharWizardSelectMidRangeRecipeDlg
{
    Q_OBJECT

public:
    CCharWizardSelectRecipeDlg(CWizard* wizard, CReflowRecipe* recipe)
        : CCharWizardSelectMidRangeRecipeDlg(wizard, recipe)
    {}

    int GetNextChoice() override;
};
