// Pages of the recipe set-up wizard that the process set-up and oven
// characterisation wizards use as well: the password of a protected recipe
// and the save page that names, protects and writes the recipe file.
#pragma once

#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/setup_save_page.h"

class CRecipe;

// Unlocks a protected recipe for this session; going on with a wrong
// password leaves it locked and the later pages read-only.
class CRecipeSetupWizardPasswordDlg : public CSetupPasswordPage
{
    Q_OBJECT

public:
    // The recipe is not owned.
    CRecipeSetupWizardPasswordDlg(CWizard* wizard, CRecipe* recipe);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRecipe* m_pRecipe;
};

// The recipe's file: asks before writing over any file; an empty password
// keeps the recipe's password.
class CRecipeSetupWizardSaveDlg : public CSetupSavePage
{
    Q_OBJECT

public:
    enum { IDD = 702, IDC_FOLDER = 2694, IDC_FILE_LIST = 2996, IDC_TITLE = 2693 };
    static constexpr int kMaxCommentsLength = 500;

    // fileName may be a whole path (only its file name is kept); folder
    // ends in a separator. openedFromFile: the wizard was given the recipe's
    // path.
    CRecipeSetupWizardSaveDlg(CWizard* wizard, CRecipe* recipe, const CString& fileName, const CString& folder,
                              int openedFromFile, int hideFinish);
    ~CRecipeSetupWizardSaveDlg() override;

    CString GetPageTitle() override;
    int OnHelp() override;
    int IsOpenedFromFile() const { return m_bOpenedFromFile; }

protected:
    BOOL OnInitDialog() override;
    bool HasDocument() const override { return m_pRecipe != nullptr; }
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
    CRecipe* m_pRecipe;
    int m_bOpenedFromFile;
};
