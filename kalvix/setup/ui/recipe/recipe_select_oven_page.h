// The recipe wizard's oven page: the oven file the recipe is made for.
// Leaving it forward loads the oven into the wizard's process file; only
// when another oven than the recipe's was chosen does the recipe start again
// from the defaults of the product kind, fitted to the new oven.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/afxstring.h"

#include <functional>
#include <memory>

class CGlobalOptions;
class COvenFileListBox;
class CProcessFile;
class CRecipe;

// The maximum/minimum analysis offers its window-spread alarm in the reflow
// family and to a furnace that exports for Brenhold, and drops it elsewhere.
void FitWindowSpreadAlarm(CRecipe& recipe, int productFamily, const CGlobalOptions* options);

class CRecipeSetupWizardSelectOvenDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 728, IDC_OVEN_LIST = 2659, IDC_BROWSE = 5242, IDC_PATH = 2815, IDC_LOCKED_NOTE = 2697, IDC_FOLDER_NOTE = 2947 };
    static constexpr UINT IDS_TITLE = 666;
    static constexpr UINT IDS_NO_OVEN = 876;
    static constexpr UINT IDS_WRONG_OVEN_TYPE = 174;

    // A new default recipe of the installation's product kind, with its
    // default analyses in the user's temperature unit.
    using RecipeFactory = std::function<std::unique_ptr<CRecipe>()>;

    // The recipe and the process file are not owned; rebuildCalculations is
    // the wizard's flag that has the calculations list built anew. Without a
    // factory the page changes nothing on leaving. fixedType: only ovens of
    // the type code are offered and accepted.
    CRecipeSetupWizardSelectOvenDlg(CWizard* wizard, CRecipe* recipe, CProcessFile* processFile,
                                    int* rebuildCalculations, RecipeFactory factory, int fixedType, int ovenType);
    ~CRecipeSetupWizardSelectOvenDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    void FillOvenList();
    void OnListSelectionChanged();
    void OnBrowse();
    // A browsed file is taken: with a fixed type only an oven of that type.
    bool AcceptBrowsedFile(const CString& path);
    const CString& GetChosenPath() const { return m_strChosenPath; }
    void SetChosenPath(const CString& path);
    COvenFileListBox* GetOvenList() const { return m_list; }
    // The oven a new recipe is made for: chosen on the list (added to it
    // when it lies elsewhere) while the recipe names no oven of its own.
    // Leaving the page with it sets the recipe up for that oven.
    void SetProposedOven(const CString& path) { m_strProposedOven = path; }


protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool TakeChosenOven();

    CRecipe* m_pRecipe;
    CProcessFile* m_pProcessFile;
    int* m_pRebuildCalculations;
    RecipeFactory m_createRecipe;
    int m_bFixedType;
    int m_nOvenType;
    CString m_strChosenPath;
    CString m_strProposedOven;
    COvenFileListBox* m_list = nullptr;
};
