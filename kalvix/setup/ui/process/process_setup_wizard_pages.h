// The process set-up wizard's own pages: the oven type, the choice of an
// existing oven, recipe or product file (or of making a new one on the
// following pages), the process file's save page and the password of a
// protected process file.
#pragma once

#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/setup_save_page.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/afxstring.h"

#include <functional>
#include <memory>

class CFileListBox;
class CProcessFile;
class CRecipe;
class QComboBox;

// The oven type of the process file's oven, by the family's choices.
class CProcessSetupWizardInstructionsDlg : public COvenSetupWizardInstructionsDlg
{
    Q_OBJECT

public:
    enum { IDD = 745, IDC_TYPE_1 = 1687, IDC_TYPE_2 = 1644, IDC_TYPE_3 = 1694, IDC_TYPE_4 = 5181, IDC_TYPES = 5406 };

    CProcessSetupWizardInstructionsDlg(CWizard* wizard, CProcessFile* processFile);

    CString GetPageTitle() override;
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    // The codes of the four buttons (-1: hidden) and whether the list stands
    // in their place.
    const int* GetButtonTypes() const { return m_types; }
    bool UsesList() const { return UsesCombo(); }

protected:
    BOOL OnInitDialog() override;

private:
    CProcessFile* m_pProcessFile;
    int m_types[4] = {0, 0, 0, 0};
};

// What the three select pages share: use a file of the list (or browsed)
// or make a new one on the pages that follow.
class CProcessSetupSelectPage : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDC_BROWSE = 5242, IDC_FIXED_NOTE = 2947 };

    int HideFinish() override { return 1; }
    // 0: the chosen file (on past the creating pages), 1: make a new one.
    int GetNextChoice() override { return IsExistingChosen() ? 0 : 1; }
    void OnActivatePage(BOOL show, BOOL forward) override;

    bool IsExistingChosen() const;
    void ChooseExisting(bool existing);
    const CString& GetChosenPath() const { return m_strPath; }
    void SetChosenPath(const CString& path);
    CFileListBox* GetList() const { return m_list; }
    void OnListSelectionChanged();
    void OnBrowse();

protected:
    struct SSelectPageIds
    {
        int existingId;
        int newId;
        int pathId;
        int quickId;        // 0: none
    };
    CProcessSetupSelectPage(UINT templateId, CWizard* wizard, CProcessFile* processFile, CFileListBox* list,
                            const SSelectPageIds& ids);

    // The list refilled for the process file; the path to select first.
    virtual CString FillList() = 0;
    // A browsed file: may it be used?
    virtual bool AcceptBrowsed(const CString& path) = 0;
    virtual bool PromptForFile(CString& path) = 0;
    void EnableChoice();

    CProcessFile* m_pProcessFile;
    CFileListBox* m_list;
    SSelectPageIds m_ids;
    CString m_strPath;
};

class CProcessSetupWizardSelectOvenDlg : public CProcessSetupSelectPage
{
    Q_OBJECT

public:
    enum { IDD = 749, IDC_EXISTING = 1687, IDC_NEW = 1644, IDC_LIST = 1893, IDC_PATH = 2815 };

    CProcessSetupWizardSelectOvenDlg(CWizard* wizard, CProcessFile* processFile);
    CString GetPageTitle() override;
    int OnHelp() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString FillList() override;
    bool AcceptBrowsed(const CString& path) override;
    bool PromptForFile(CString& path) override;
};

class CProcessSetupWizardSelectRecipeDlg : public CProcessSetupSelectPage
{
    Q_OBJECT

public:
    enum { IDD = 756, IDC_EXISTING = 4882, IDC_QUICK = 4976, IDC_NEW = 4974, IDC_LIST = 1893, IDC_PATH = 2817 };
    using RecipeFactory = std::function<std::unique_ptr<CRecipe>()>;
    using DefaultsSetUp = std::function<void(CProcessFile&)>;

    // rebuildCalculations and quickSetup are the wizard's (not owned);
    // setUpDefaults completes the process file once a recipe file is taken.
    CProcessSetupWizardSelectRecipeDlg(CWizard* wizard, CProcessFile* processFile, int* rebuildCalculations,
                                       int* quickSetup, RecipeFactory factory, DefaultsSetUp setUpDefaults);
    CString GetPageTitle() override;
    int OnHelp() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString FillList() override;
    bool AcceptBrowsed(const CString& path) override;
    bool PromptForFile(CString& path) override;

private:
    int OvenZoneCount() const;
    bool TakeExistingRecipe(CRecipe& loaded);
    void PrepareNewRecipe();

    int* m_pRebuildCalculations;
    int* m_pQuickSetup;
    RecipeFactory m_createRecipe;
    DefaultsSetUp m_setUpDefaults;
};

class CProcessSetupWizardSelectProductDlg : public CProcessSetupSelectPage
{
    Q_OBJECT

public:
    enum { IDD = 769, IDC_EXISTING = 1687, IDC_NEW = 1644, IDC_LIST = 1893, IDC_PATH = 2816 };

    CProcessSetupWizardSelectProductDlg(CWizard* wizard, CProcessFile* processFile);
    CString GetPageTitle() override;
    int OnHelp() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString FillList() override;
    bool AcceptBrowsed(const CString& path) override;
    bool PromptForFile(CString& path) override;
};

// The process file's name, folder and password; completing the page writes
// the file. A locked process file goes through unwritten.
class CProcessSetupWizardSaveDlg : public CSetupSavePage
{
    Q_OBJECT

public:
    enum { IDD = 760, IDC_FOLDER = 2698, IDC_FILE_LIST = 2993, IDC_TITLE = 2699 };

    CProcessSetupWizardSaveDlg(CWizard* wizard, CProcessFile* processFile, const CString& fileName,
                               const CString& folder);
    CString GetPageTitle() override;
    int OnHelp() override;

protected:
    bool HasDocument() const override { return m_pProcessFile != nullptr; }
    bool IsLocked() const override;
    CString GetComments() const override;
    void SetComments(const CString& comments) override;
    void SetPassword(const CString& password) override;
    CString DefaultTitle() const override;
    CString FileExtension() const override;
    SSaveListedFolder ListedFolder(const CGlobalOptions& options) const override;
    SSavePrompt Prompt(const IAppServices* app) const override;
    bool MayReplace(const CString& path) override;
    int WriteDocument(const CString& path, const CString& fileName) override;

private:
    CProcessFile* m_pProcessFile;
};

class CProcessSetupWizardPasswordDlg : public CSetupPasswordPage
{
    Q_OBJECT

public:
    CProcessSetupWizardPasswordDlg(CWizard* wizard, CProcessFile* processFile);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProcessFile* m_pProcessFile;
};
