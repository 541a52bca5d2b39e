// The recipe wizard's calculations page: the analyses the recipe offers in a
// list, each leading to its own page and ticked when the user comes back
// from it or clicks its box, with the finish choice that goes on to the recipe's save page; and
// the loading and saving of the recipe's analysis settings as a file.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/afxstring.h"

#include <functional>
#include <vector>

class CGXGrid;
class CRecipe;

// One row of the calculations list: its text and the position of its page
// among the list's successors.
struct SCalculationsHubRow
{
    UINT textId = 0;      // 0: the solar analysis of the recipe type
    unsigned successor = 0;
    bool operator==(const SCalculationsHubRow&) const = default;
};

// What decides which analyses the list offers besides the recipe.
struct SCalculationsHubOffer
{
    int productFamily = 0;   // EProductFamily
    bool showCook = false;   // option GENERAL "ShowF0CookValue"
    bool puForF0 = false;    // option GENERAL "ShowPuForFo"
    // Empty: every analysis is shown.
    std::function<bool(int, int, unsigned)> isShown;
};

// The rows of a recipe in list order and, in finish, the position of the
// save page among the successors.
std::vector<SCalculationsHubRow> CalculationsHubRows(const CRecipe& recipe, const SCalculationsHubOffer& offer,
                                                     unsigned* finish);

class CRecipeSetupWizardCalculationsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 698,
        IDC_GRID = 2691,
        IDC_ANALYSE = 2014,
        IDC_FINISH = 2015,
        IDC_LOAD = 4794,
        IDC_SAVE = 2003,
        IDC_LOCKED_NOTE = 2697,
    };
    static constexpr UINT IDS_TITLE = 658;
    static constexpr UINT IDS_NO_ANALYSES = 1060;
    static constexpr UINT IDS_SOME_SETS_LOCKED = 1882;
    static constexpr UINT IDS_REPLACE_FILE = 1791;

    // The recipe is not owned; the two flags belong to the wizard: the
    // first is set by the analysis pages when shown, the second (1 at the
    // start and after another oven was loaded) has the list built anew.
    CRecipeSetupWizardCalculationsDlg(CWizard* wizard, CRecipe* recipe, int* returnedFromCalculation,
                                      int* rebuildCalculations);
    ~CRecipeSetupWizardCalculationsDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    void Rebuild();
    void OnGridClicked();
    // Ticks the row's box or takes its tick away (not in a locked recipe).
    void ToggleRow(int row);
    void OnLoadParameters();
    void OnSaveParameters();

    // Which analyses are shown; by default every one.
    std::function<bool(int, int, unsigned)> m_isAnalysisShown;

    CGXGrid* GetGrid() const { return m_grid; }
    int GetCurrentRow() const { return m_nCurrentRow; }
    bool HasNoAnalyses() const { return m_bNoAnalyses; }
    bool IsRowTicked(int row) const;
    const CString& GetLastFilePath() const { return m_strLastPath; }

protected:
    BOOL OnInitDialog() override;
    // Space on the grid ticks the chosen row's box, as on a check box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsLocked() const;
    void SelectRow(int row);
    bool PromptForPath(CString& path, int open, const CString& proposed);

    CRecipe* m_pRecipe;
    int* m_pReturnedFromCalculation;
    int* m_pRebuildCalculations;
    std::vector<unsigned> m_successors;
    unsigned m_nFinishChoice = 0;
    int m_nCurrentRow = 1;
    bool m_bNoAnalyses = false;
    CString m_strLastPath;
    CGXGrid* m_grid = nullptr;
};
