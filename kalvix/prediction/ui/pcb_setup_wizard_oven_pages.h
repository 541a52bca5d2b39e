// The board set-up wizard's oven and recipe pages on the road without IDF
// files: the characterised oven the board's profile is measured in (given
// to the predictor), the recipe it runs (an existing one that fits the oven,
// or a new one), and the check of the recipe against the oven, which can
// bring the recipe within the oven's limits.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CCharOvenFileListBox;
class CPcbSetupWizardDlg;
class CRecipeFileListBox;
class QLabel;
class QPushButton;
class QRadioButton;

inline constexpr UINT IDD_PCB_SELECT_OVEN = 781;
inline constexpr UINT IDD_PCB_SELECT_RECIPE = 783;
inline constexpr UINT IDD_PCB_VALIDATE_RECIPE = 838;

class CPcbSetupWizardSelectOvenDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPcbSetupWizardSelectOvenDlg(CPcbSetupWizardDlg* wizard);

    int IsPageComplete(BOOL isCurrent) override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // Command 5242 and the list's selection change.
    void OnBrowse();
    void OnSelectionChanged();
    CCharOvenFileListBox* GetList() const { return m_pList; }
    const CString& GetChosenPath() const { return m_strPath; }
    QPushButton* GetBrowseButton() const { return m_pBrowse; }

private:
    void RefreshDisplay();

    CPcbSetupWizardDlg* m_pPcbWizard;
    CCharOvenFileListBox* m_pList = nullptr;
    QLabel* m_pPathDisplay = nullptr;
    QLabel* m_pHint = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CString m_strPath;
};

class CPcbSetupWizardSelectRecipeDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPcbSetupWizardSelectRecipeDlg(CPcbSetupWizardDlg* wizard);

    // 0 the check against the oven (an existing recipe), 1 a new recipe.
    int GetNextChoice() override;
    int IsPageComplete(BOOL isCurrent) override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // Commands 2743 (an existing recipe), 2744 (a new one), 5242 (browse)
    // and the list's selection change.
    void OnExistingRecipe();
    void OnNewRecipe();
    void OnBrowse();
    void OnSelectionChanged();
    CRecipeFileListBox* GetList() const { return m_pList; }
    QRadioButton* GetExistingButton() const { return m_pExisting; }
    QRadioButton* GetNewButton() const { return m_pNew; }
    int IsExistingRecipe() const { return m_bExisting; }
    const CString& GetChosenPath() const { return m_strPath; }

private:
    void ApplyChoice(int existing);
    void RefreshDisplay();

    CPcbSetupWizardDlg* m_pPcbWizard;
    CRecipeFileListBox* m_pList = nullptr;
    QLabel* m_pPathDisplay = nullptr;
    QLabel* m_pHint = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QRadioButton* m_pExisting = nullptr;
    QRadioButton* m_pNew = nullptr;
    int m_bExisting = 1;
    CString m_strPath;
};

class CPcbSetupWizardValidateRecipeDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPcbSetupWizardValidateRecipeDlg(CPcbSetupWizardDlg* wizard);

    int IsPageComplete(BOOL isCurrent) override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // Command 2748: the recipe brought within the oven's limits.
    void OnFit();
    int IsValid() const { return m_bValid; }
    QPushButton* GetFitButton() const { return m_pFit; }

private:
    void UpdateControls();

    CPcbSetupWizardDlg* m_pPcbWizard;
    QLabel* m_pInvalid = nullptr;
    QLabel* m_pValid = nullptr;
    QPushButton* m_pFit = nullptr;
    int m_bValid = 0;
};
