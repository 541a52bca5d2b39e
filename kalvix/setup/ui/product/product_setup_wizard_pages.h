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

class CProductSetupWizardSaveProductDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 547,
        IDC_FOLDER = 1987,
        IDC_FILE_LIST = 2995,
        IDC_BROWSE = 5242,
        IDC_TITLE = 2695,
        IDC_COMMENTS = 1880,
        IDC_PASSWORD = 2685,
        IDC_CONFIRMATION = 1715,
        IDC_LOCKED_NOTE = 2697,
        IDC_COMMENTS_LABEL = 1932,
        IDC_LIST_LABEL = 4725,
    };
    static constexpr int kMaxTitleLength = 254;
    static constexpr int kMaxCommentsLength = 260;
    static constexpr int kMaxPasswordLength = 16;

    // folder ends in a separator.
    CProductSetupWizardSaveProductDlg(CWizard* wizard, CProduct* product, const CString& fileName,
                                      const CString& folder, int existingFile, int hideFinish);
    ~CProductSetupWizardSaveProductDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return m_bHideFinish; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    // Writes the product file; 1 complete.
    int IsPageComplete(BOOL isCurrent) override;
    void ShowFolder();
    void OnBrowse();
    void OnListSelectionChanged();
    const CString& GetStoredFileName() const { return m_strFileName; }
    const CString& GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder);
    bool IsEditable() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProduct* m_pProduct;
    CString m_strFileName;
    CString m_strFolder;
    int m_bHideFinish;
    CString m_strTitle;
    CString m_strComments;
    CString m_strPassword;
    CString m_strConfirmation;
    CProductFileListBox* m_list = nullptr;
};
