// The recipe set-up wizard: builds or edits the recipe of a process file page
// by page (the oven it is made for, zone temperatures and oven settings, oven
// start, tolerance curves, the analyses it calculates) and ends on the save
// page that writes the recipe file. The calculations page is a hub: each
// analysis page leads back to it. The process file, its oven and the recipe
// belong to the caller.
#pragma once

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>
#include <memory>
#include <vector>

class CAnalysisParameters;
class COven;
class CProcessFile;
class CRecipe;

// What the wizard needs of the program beyond the recipe and its file.
struct SRecipeWizardServices
{
    // Whether the user's customisation shows an analysis (set kind, set
    // category, analysis type). Empty: the wizard has no customisation and
    // no pages.
    std::function<bool(int, int, unsigned)> isAnalysisShown;
    // A new default recipe of the installation's kind with its default
    // analyses; the oven page starts the recipe again from it when another
    // oven is chosen.
    std::function<std::unique_ptr<CRecipe>()> createRecipe;
    // The bake-chart default and bake-chart choice pages of the oven family,
    // in that order (none: the family goes without them).
    std::function<std::vector<CWizardDlgBase*>(CWizard*, CRecipe*)> makeBakeChartPages;
    // Opens (open 1) a product value or F0 set from a file of its own, or
    // saves it; 1 when done, fileName then the path. Empty: the pages offer
    // no files.
    std::function<int(int open, CAnalysisParameters* set, CString* fileName)> analysisParametersFile;
    // The document's default settings of a process file whose recipe was
    // just taken from a file (the analyses its kind lacks, the oven's zones).
    std::function<void(CProcessFile&)> setUpProcessFileDefaults;
};

// Template and title of a page both set-up wizards add.
struct SRecipeWizardPageKind
{
    UINT templateId;
    UINT titleId;
};
namespace recipe_wizard_pages {
inline constexpr SRecipeWizardPageKind kZoneTemperatures{692, 652};
inline constexpr SRecipeWizardPageKind kProfileZones{829, 872};
inline constexpr SRecipeWizardPageKind kOvenSettings{688, 646};
inline constexpr SRecipeWizardPageKind kMaxMin{705, 423};
inline constexpr SRecipeWizardPageKind kTimeAtTemp{707, 424};
inline constexpr SRecipeWizardPageKind kRiseFall{709, 425};
inline constexpr SRecipeWizardPageKind kRisingTemp{5224, 33647};
inline constexpr SRecipeWizardPageKind kSlopes{711, 426};
inline constexpr SRecipeWizardPageKind kPeakDiff{713, 427};
inline constexpr SRecipeWizardPageKind kArea{3237, 947};
inline constexpr SRecipeWizardPageKind kWaveSolder{3057, 171};
inline constexpr SRecipeWizardPageKind kProductValue{3012, 2611};
inline constexpr SRecipeWizardPageKind kRampUp{5182, 1641};
inline constexpr SRecipeWizardPageKind kTempDiff{5181, 24147};
inline constexpr SRecipeWizardPageKind kHumidity{3049, 2639};
inline constexpr SRecipeWizardPageKind kF0{3046, 2637};
inline constexpr SRecipeWizardPageKind kF0Pu{3046, 565};
inline constexpr SRecipeWizardPageKind kChill{3054, 148};
inline constexpr SRecipeWizardPageKind kCook{5274, 2757};
inline constexpr SRecipeWizardPageKind kQi{3068, 331};
inline constexpr SRecipeWizardPageKind kHwi{3069, 333};
inline constexpr SRecipeWizardPageKind kSolar{5221, 0};
inline constexpr SRecipeWizardPageKind kSolarUniformity{5221, 1714};
} // namespace recipe_wizard_pages

// A page of the recipe's steps: with returnedFromCalculation an analysis
// page (the one built for the template, else one that keeps the recipe's
// settings and reports its visit), without it a step that keeps the
// recipe's settings.
CWizardDlgBase* MakeRecipeWizardPage(CWizard* wizard, COven* oven, const SRecipeWizardPageKind& kind,
                                     CRecipe* recipe, int probeCount, int* returnedFromCalculation);
// What a page made by MakeRecipeWizardPage takes of the services.
void GiveRecipePageServices(CWizardDlgBase* page, const SRecipeWizardServices& services);
// The bake-chart default and choice pages the services make, or none.
std::vector<CWizardDlgBase*> MakeBakeChartPages(const SRecipeWizardServices& services, CWizard* wizard,
                                                CRecipe* recipe);

// The successor the zone-temperatures page takes: 0 the oven settings; in
// the reflow family with the quick set-up 1 the reflow analysis settings, or
// 2 the save page for the wave-solder recipe types 7 and 11.
int RecipeZoneTemperaturesChoice(int productFamily, int quickSetup, int recipeType);

class CRecipeSetupWizardDlg : public CWizard
{
    Q_OBJECT

public:
    enum { IDD = 309, kPageCapacity = 30 };
    // Page numbers the whole sequence shares.
    enum {
        kPasswordPage = 1,
        kInstructionsPage,
        kSelectOvenPage,
        kZoneTemperaturesPage,
        kProfileZonesPage,
        kOvenSettingsPage,
        kOvenStartPage,
        kToleranceCurvePage,
        kToleranceSelectPage,
        kCalculationsPage,
        kMaxMinPage,
        kTimeAtTempPage,
        kRiseFallPage,
        kSlopesPage,
        kPeakDiffPage,
        kSavePage,
        kFirstFamilyPage,
    };

    // path: the recipe's file (empty for a new recipe). restrictOvenType:
    // the oven page offers only ovens of ovenType. alternativeInstructions:
    // the reflow instructions' first choice reads the alternative label.
    CRecipeSetupWizardDlg(QWidget* parent, CProcessFile* processFile, CRecipe* recipe, const CString& path,
                          SRecipeWizardServices services, int restrictOvenType = 0, int ovenType = 11,
                          int alternativeInstructions = 0);
    ~CRecipeSetupWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;

    // The oven a new recipe is made for, chosen first on the oven page.
    void SetOvenFilePath(const CString& path);
    CRecipe* GetRecipe() const { return m_pRecipe; }
    // Ends in a path separator.
    CString GetRecipeFolder() const;
    int GetDefaultNumberOfProbes() const;
    int IsOpenedFromFile() const { return m_bOpenedFromFile; }
    const CString& GetRecipeFileName() const { return m_strFileName; }

    int& QuickSetupChoice() { return m_nQuickSetup; }
    int GetReturnedFromCalculation() const { return m_nReturnedFromCalculation; }
    int GetRebuildCalculations() const { return m_nRebuildCalculations; }
    // 0 until the pages are made (or when the family has no such page).
    int GetAreaPage() const { return m_nAreaPage; }
    int GetHumidityPage() const { return m_nHumidityPage; }
    int GetRampUpPage() const { return m_nRampUpPage; }
    int GetTempDiffPage() const { return m_nTempDiffPage; }
    int GetRisingTempPage() const { return m_nRisingTempPage; }
    bool HasBakeChartPages() const { return m_bBakeChartPages; }
    bool HasCookPage() const { return m_bCookPage; }
    int GetProductFamily() const { return m_nProductFamily; }

private:
    int AddWizardPage(CWizardDlgBase* page, UINT templateId);
    int AddPendingPage(UINT templateId, UINT titleId, bool calculation);
    int AddFamilyPages();
    void DefineCalculationsSequence();

    CProcessFile* m_pProcessFile;
    CRecipe* m_pRecipe;
    SRecipeWizardServices m_services;
    int m_bOpenedFromFile = 0;
    CString m_strFileName;
    CString m_strFolder;
    CString m_strProposedOven;
    int m_nReturnedFromCalculation = 0;
    int m_nRebuildCalculations = 1;
    int m_nQuickSetup = 0;
    int m_bRestrictOvenType;
    int m_nOvenType;
    int m_bAlternativeInstructions;
    int m_nProductFamily = 0;
    int m_nAreaPage = 0;
    int m_nHumidityPage = 0;
    int m_nRampUpPage = 0;
    int m_nTempDiffPage = 0;
    int m_nRisingTempPage = 0;
    bool m_bBakeChartPages = false;
    bool m_bCookPage = false;
    // The family's Calculate pages in the order the calculations page lists
    // them, the save page last.
    std::vector<int> m_calculationSuccessors;
    std::vector<int> m_calculatePages;
};

// The wizard's first page for a new recipe: what the wizard does and, in
// the reflow family, the choice between the quick set-up and the full one.
class CRecipeSetupWizardInstructionsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 958, IDD_REFLOW = 3169, IDC_QUICK = 4971, IDC_FULL = 4972, IDC_TEXT = 40550 };

    // quickSetup: the wizard's choice, read when shown and written when the
    // page is left forward (not owned). reflow: the page has the choice.
    CRecipeSetupWizardInstructionsDlg(CWizard* wizard, int* quickSetup, int reflow, int alternativeLabel);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;

private:
    int* m_pQuickSetup;
    int m_bReflow;
    int m_bAlternativeLabel;
};

// A page of the wizard whose own editing is not offered yet: it names its
// step, keeps what the recipe holds for it and leads on. An analysis page
// of this kind still reports its return to the calculations page.
class CRecipeSetupWizardPendingDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDC_NOTE = 40551 };

    CRecipeSetupWizardPendingDlg(CWizard* wizard, UINT templateId, UINT titleId, int* returnedFromCalculation);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    UINT GetTemplateId() const { return m_nTemplateId; }

    // The choice of successor when Next is pressed; empty: the first.
    std::function<int()> m_nextChoice;

protected:
    BOOL OnInitDialog() override;

private:
    UINT m_nTemplateId;
    UINT m_nTitleId;
    int* m_pReturnedFromCalculation;
};
