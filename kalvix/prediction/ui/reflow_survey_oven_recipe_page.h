#pragma once
// The page of a reflow baseline survey on which the user picks the oven and
// the reflow recipe of the survey from their folders (or the file dialog),
// or takes a new one of either. It previews the oven, summarises the
// recipe and refuses a recipe that does not fit the oven; on Next its
// choice becomes the wizard's process file.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CGOvenPreview;
class CGXGrid;
class COvenFileListBox;
class CProcessFile;
class CRecipeFileListBox;
class QLabel;
class QPushButton;

inline constexpr UINT IDD_REFLOW_SURVEY_OVEN_RECIPE = 3258;
inline constexpr int IDC_SURVEY_BROWSE_OVEN = 1543;
inline constexpr int IDC_SURVEY_BROWSE_RECIPE = 1656;
inline constexpr int IDC_SURVEY_NEW_OVEN = 1544;
inline constexpr int IDC_SURVEY_NEW_RECIPE = 1545;
inline constexpr int IDC_SURVEY_OVEN_AREA = 1668;
inline constexpr int IDC_SURVEY_RECIPE_AREA = 1618;
inline constexpr int IDC_SURVEY_OVEN_LIST = 2772;
inline constexpr int IDC_SURVEY_RECIPE_LIST = 2773;
inline constexpr int IDC_SURVEY_OVEN_PREVIEW = 1883;
inline constexpr int IDC_SURVEY_RECIPE_SUMMARY = 1989;

class CReflowMarquonBaseLineSurveySelectOvenRecipe : public CWizardDlgBase
{
    Q_OBJECT

public:
    // processFile: the wizard's, which takes the choice on Next.
    CReflowMarquonBaseLineSurveySelectOvenRecipe(CWizard* wizard, CProcessFile* processFile);
    ~CReflowMarquonBaseLineSurveySelectOvenRecipe() override;

    // 0: the oven set-up page follows (a recipe from a file and an oven
    // with zones inside it), 1: the stabilise page.
    int GetNextChoice() override;
    int IsPageComplete(BOOL isCurrent) override;
    int HasNoPicture() override { return 1; }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override;

    void OnOvenSelected();
    void OnRecipeSelected();
    void BrowseOven();
    void BrowseRecipe();
    // The set-up wizards make a new oven or recipe file, which is listed
    // and chosen.
    void NewOven();
    void NewRecipe();

    COvenFileListBox* GetOvenList() const { return m_pOvenList; }
    CRecipeFileListBox* GetRecipeList() const { return m_pRecipeList; }
    CGXGrid* GetRecipeSummary() const { return m_pSummary; }
    // The oven and recipe being chosen.
    CProcessFile* GetPageProcessFile() const { return m_pPageFile.get(); }

protected:
    BOOL OnInitDialog() override;

private:
    void ShowRecipeSummary();

    CProcessFile* m_pProcessFile;
    std::unique_ptr<CProcessFile> m_pPageFile;
    COvenFileListBox* m_pOvenList = nullptr;
    CRecipeFileListBox* m_pRecipeList = nullptr;
    std::unique_ptr<CGOvenPreview> m_pPreview;
    QWidget* m_pOvenArea = nullptr;
    QLabel* m_pOvenPanel = nullptr;
    QLabel* m_pRecipePanel = nullptr;
    CGXGrid* m_pSummary = nullptr;
    QPushButton* m_pBrowseOven = nullptr;
    QPushButton* m_pBrowseRecipe = nullptr;
    QPushButton* m_pNewOven = nullptr;
    QPushButton* m_pNewRecipe = nullptr;
};
