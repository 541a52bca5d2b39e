// The recipe wizard's tolerance-curve pages: whether the recipe keeps its
// curve, has none or takes another, and the list of tolerance-curve files
// from which the other is chosen with a preview. Leaving the choice forward
// makes a copy of the chosen curve the recipe's only curve.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/afxstring.h"

#include <memory>

class CFileListBox;
class CGTolerancePreview;
class CRecipe;
class CToleranceCurve;

class CRecipeSetupWizardToleranceCurveDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 694,
        IDD_KILN = 3081,
        IDC_NO_CURVE = 1691,
        IDC_OTHER_CURVE = 1647,
        IDC_KEEP_CURVE = 1697,
        IDC_LOCKED_NOTE = 2697,
    };

    // The recipe is not owned.
    CRecipeSetupWizardToleranceCurveDlg(CWizard* wizard, CRecipe* recipe);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    // 0 keep the recipe's curve, 1 none, 2 another.
    int GetNextChoice() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    bool IsEditable() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRecipe* m_pRecipe;
};

class CRecipeSetupWizardTolCurveSelectDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 696,
        IDC_FILE_LIST = 2876,
        IDC_BROWSE = 1544,
        IDC_PATH = 2875,
        IDC_PREVIEW = 1885,
        IDC_CHECK = 1810,
        IDC_NOTE = 4786,
        IDC_LOCKED_NOTE = 2697,
    };

    CRecipeSetupWizardTolCurveSelectDlg(CWizard* wizard, CRecipe* recipe);
    ~CRecipeSetupWizardTolCurveSelectDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    void OnListSelectionChanged();
    void OnBrowse();
    // A file accepted for browsing: a tolerance curve of kind 0 or 2.
    bool AcceptBrowsedFile(const CString& path);
    // Loads the file as the working curve; false (no working curve) when it
    // does not load.
    bool TakeCurveFile(const CString& path);
    const CToleranceCurve* GetWorkingCurve() const { return m_curve.get(); }
    const CString& GetChosenPath() const { return m_strPath; }
    CFileListBox* GetFileList() const { return m_list; }
    const CGTolerancePreview* GetPreview() const { return m_preview.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool IsEditable() const;
    void ShowWorkingCurve();
    void ShowPath();

    CRecipe* m_pRecipe;
    std::unique_ptr<CToleranceCurve> m_curve;
    std::unique_ptr<CGTolerancePreview> m_preview;
    CFileListBox* m_list = nullptr;
    CString m_strPath;
};
