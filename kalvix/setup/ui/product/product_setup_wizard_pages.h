// The product set-up wizard's own pages: the password of a protected
// product, the kind of oven the product is made for, the number of probes
// and the save page that names, protects and writes the product file. The
// process set-up wizard uses the select-probes and save pages too.
#pragma once

#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CProduct;
class CProductFileListBox;
class QLineEdit;

class CProductSetupWizardPasswordDlg : public CSetupPasswordPage
{
    Q_OBJECT

public:
    CProductSetupWizardPasswordDlg(CWizard* wizard, CProduct* product);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProduct* m_pProduct;
};

// The oven kinds as on the oven wizard's first page; leaving it forward
// gives the product the carrier and product type of the chosen kind.
class CProductSetupWizardInstructionsDlg : public COvenSetupWizardInstructionsDlg
{
    Q_OBJECT

public:
    enum { IDD = 962 };

    CProductSetupWizardInstructionsDlg(CWizard* wizard, CProduct* product);
    CString GetPageTitle() override;
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;

private:
    CProduct* m_pProduct;
};

class CProductSetupWizardSelectProbesDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 3014, IDC_COUNT = 4647 };
    static constexpr int kMaximumProbes = 100;

    CProductSetupWizardSelectProbesDlg(CWizard* wizard, CProduct* product);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    // The smallest count: 3 for a product of type 1, else 1.
    int GetMinimumCount() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProduct* m_pProduct;
    int m_nCount = 1;
};

class CProductSetupWizardSaveProductDlg : public CSetupSavePage
{
    Q_OBJECT

public:
    enum { IDD = 547, IDC_FOLDER = 1987, IDC_FILE_LIST = 2995, IDC_TITLE = 2695 };
    static constexpr int kMaxCommentsLength = 260;

    // folder ends in a separator; the page asks before writing over any
    // file (existingFile is not used).
    CProductSetupWizardSaveProductDlg(CWizard* wizard, CProduct* product, const CString& fileName,
                                      const CString& folder, int existingFile, int hideFinish);
    ~CProductSetupWizardSaveProductDlg() override;

    CString GetPageTitle() override;
    int OnHelp() override;

protected:
    bool HasDocument() const override { return m_pProduct != nullptr; }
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
    CProduct* m_pProduct;
};
