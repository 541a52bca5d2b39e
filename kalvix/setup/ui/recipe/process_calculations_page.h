// The calculations page of the process sheet: the analyses the recipe
// offers for editing in a list, the parameter page of the chosen one beside
// it, and the loading and saving of the recipe's analysis parameters as an
// analysis-parameters file.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/property_sheet.h"

#include <functional>
#include <vector>

class CPPageProcessAnalysisDlg;
class CPSheetProcess;
class CRecipe;
class CVekfile;
class QListWidget;
class QWidget;
struct SFilePromptRequest;

// The file request of an analysis-parameter file in the recipes folder: for
// opening with its preview and kind check, or for saving. The caller adds how
// an existing file is replaced.
void FillAnalysisParametersFileRequest(SFilePromptRequest& request, CString& path, int open,
                                       const CString& proposed, QWidget* parent);

// One entry of the list: the parameter set it edits and its title. A solar
// set may have two entries (variant 0 and 1).
struct SAnalysisEntry
{
    int type = 0;
    int instance = 0;
    int variant = 0;
    UINT titleId = 0;
    bool operator==(const SAnalysisEntry&) const = default;
};

// What decides which analyses are offered besides the recipe.
struct SAnalysisOffer
{
    int productFamily = 0;      // EProductFamily
    bool lockedRun = false;     // the sheet's password-locked run mark (run mode)
    bool showCook = false;      // option GENERAL "ShowF0CookValue"
    bool puForF0 = false;       // option GENERAL "ShowPuForFo"
    // Empty: every analysis is shown.
    std::function<bool(int, int, unsigned)> isShown;
};

// The entries of a recipe in the order the list shows them.
std::vector<SAnalysisEntry> OfferedAnalysisEntries(const CRecipe& recipe, const SAnalysisOffer& offer);

class CPPageProcessRecipeCalculationsDlg : public CPropertyPage
{
    Q_OBJECT

public:
    enum { IDD = 263, IDC_LIST = 1893, IDC_PLACE = 1906, IDC_NOT_EDITABLE = 2690, IDC_LOAD = 4794, IDC_SAVE = 2003 };
    // The notice shown while the set-up may not be changed.
    static constexpr UINT IDS_NOT_EDITABLE = 38701;
    static constexpr UINT IDS_SOME_SETS_LOCKED = 1882;

    CPPageProcessRecipeCalculationsDlg(CPSheetProcess* sheet, CVekfile* run, BOOL recipePassword);
    ~CPPageProcessRecipeCalculationsDlg() override;

    void BuildAnalysisList(BOOL editable);
    void DeleteAnalysisPages();
    void OnAnalysisSelChange();
    void OnLoadParameters();
    void OnSaveParameters();

    QListWidget* GetList() const { return m_list; }
    CPPageProcessAnalysisDlg* GetCurrentPage() const { return m_current; }
    CPPageProcessAnalysisDlg* GetPage(int index) const;
    const std::vector<SAnalysisEntry>& GetEntries() const { return m_entries; }
    bool IsEditable() const { return m_bEditable; }
    const CString& GetLastFilePath() const { return m_strLastPath; }


    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

protected:
    // The analysis page shown follows its place's size.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRecipe* Recipe() const;
    bool LeaveAnalysisPage(CPPageProcessAnalysisDlg* page);
    void ShowAnalysisPage(CPPageProcessAnalysisDlg* page);
    bool PromptForPath(CString& path, int open, const CString& proposed);
    // The installation serves the food industry (whose recipes keep a chill
    // rise/fall set of their own).
    bool IsFoodLine() const;

    BOOL m_bValid = TRUE;
    BOOL m_bRecipePassword;
    CPSheetProcess* m_pSheet;
    CVekfile* m_pRun;
    int m_nProbeCount = 0;
    CPPageProcessAnalysisDlg* m_current = nullptr;
    int m_nRestore = 0;
    bool m_bEditable = true;
    CString m_strLastPath;
    QListWidget* m_list = nullptr;
    std::vector<SAnalysisEntry> m_entries;
    std::vector<CPPageProcessAnalysisDlg*> m_pages;   // owned, one per list row
};
