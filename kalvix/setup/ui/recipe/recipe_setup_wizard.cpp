/*
 * Assembles the recipe wizard and fixes the paths through it. CreatePages adds a fixed run of
 * common pages, then those of the product family, then the kRisingTemp page, and notes the numbers
 * that vary. DefineSequence must run after it, since it links the pages by those numbers. The
 * calculations page is a hub: it leads to the analysis pages and the save page, and the analysis
 * pages lead back to it. Pages share the recipe, the process file and a few integer flags of the
 * wizard by pointer, so these must outlive the pages.
 */
#include "kalvix/setup/ui/recipe/recipe_setup_wizard.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_set_pages.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_solar_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculations_hub_page.h"
#include "kalvix/setup/ui/recipe/recipe_oven_settings_page.h"
#include "kalvix/setup/ui/recipe/recipe_oven_start_page.h"
#include "kalvix/setup/ui/recipe/recipe_select_oven_page.h"
#include "kalvix/setup/ui/recipe/recipe_setup_wizard_pages.h"
#include "kalvix/setup/ui/recipe/recipe_tolerance_curve_pages.h"
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"
#include "kalvix/setup/ui/recipe/reflow_analysis_parameters_page.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace recipe_setup_wizard {
constexpr UINT IDS_RECIPE_WIZARD_CAPTION = 648;
constexpr UINT IDS_RECIPE_INSTRUCTIONS_TITLE = 1140;
constexpr UINT IDS_RECIPE_QUICK_ALTERNATIVE = 1469;
constexpr UINT IDS_RECIPE_INSTRUCTIONS_TEXT = 40550;
constexpr UINT IDS_RECIPE_QUICK_SETUP = 40551;
constexpr UINT IDS_RECIPE_FULL_SETUP = 40552;
constexpr UINT IDS_RECIPE_PENDING_NOTE = 40553;
constexpr int kRecipeOvenPicture = 3038;
constexpr int kRecipeFoodPicture = 3050;
constexpr int kRecipeKilnPicture = 3083;
constexpr int kRecipeOtherPicture = 1583;

constexpr UINT kRecipeToleranceKilnTemplate = 3081;
constexpr UINT kRecipeToleranceTemplate = 694;
constexpr UINT kRecipeToleranceSelectTemplate = 696;
constexpr UINT kRecipeReflowStage0Template = 2795;
constexpr UINT kRecipeReflowStage1Template = 3170;
constexpr UINT kRecipeBakeChartDefaultTemplate = 3100;
constexpr UINT kRecipeBakeChartChoiceTemplate = 3101;

// Null when there are no application services or no options; the callers test for it.
CGlobalOptions* RecipeWizardOptions()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetGlobalOptions() : nullptr;
}
} // namespace recipe_setup_wizard

CWizardDlgBase* MakeRecipeWizardPage(CWizard* wizard, COven* oven, const SRecipeWizardPageKind& kind,
                                     CRecipe* recipe, int probeCount, int* returnedFromCalculation)
{
    // A flag pointer marks a calculation page. When MakeRecipeCalculatePage returns null for a
    // template, the pending page takes its place, so the caller still gets a page to add and the
    // numbers of later pages do not shift.
    if (returnedFromCalculation != nullptr)
        if (CWizardDlgBase* page =
                MakeRecipeCalculatePage(wizard, oven, kind.templateId, recipe, probeCount, returnedFromCalculation)) {
            // The second solar page edits the uniformity times.
            if (auto* solar = qobject_cast<CRecipeSetupWizardCalculateSolarDlg*>(page))
                solar->m_bUniformity = kind.titleId == recipe_wizard_pages::kSolarUniformity.titleId ? 1 : 0;
            return page;
        }
    return new CRecipeSetupWizardPendingDlg(wizard, kind.templateId, kind.titleId, returnedFromCalculation);
}

void GiveRecipePageServices(CWizardDlgBase* page, const SRecipeWizardServices& services)
{
    // The cast gives null for other kinds of page, so the call does nothing for a page that needs
    // no service.
    if (auto* sets = qobject_cast<CRecipeCalculateSetsDlg*>(page))
        sets->m_parametersFile = services.analysisParametersFile;
}

// The two pages come as a pair or not at all, because the sequence gives them two neighbouring
// numbers. The result is empty when the service is absent, when the analysis is not shown, or when
// the service returns another number of pages.
std::vector<CWizardDlgBase*> MakeBakeChartPages(const SRecipeWizardServices& services, CWizard* wizard,
                                                CRecipe* recipe)
{
    if (!services.makeBakeChartPages || !services.isAnalysisShown || !services.isAnalysisShown(0, 0, 11))
        return {};
    std::vector<CWizardDlgBase*> pages = services.makeBakeChartPages(wizard, recipe);
    if (pages.size() == 2)
        return pages;
    // Until they are handed back the pages have no other owner here, so an incomplete set is
    // deleted.
    for (CWizardDlgBase* page : pages)
        delete page;
    return {};
}

// The returned numbers must keep the order of the SetNextPages3 call in DefineSequence. Quick
// set-up of a reflow recipe of type 9 gives 1, type 7 or 11 gives 2, and full set-up gives 0
// whatever the type.
int RecipeZoneTemperaturesChoice(int productFamily, int quickSetup, int recipeType)
{
    // Choices of the zone-temperatures page: 0 the oven settings, 1 the
    // reflow analysis settings, 2 the save page.
    if (productFamily != kFamilyReflow || quickSetup == 0)
        return 0;
    return recipeType == 7 || recipeType == 11 ? 2 : 1;
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardDlg

CRecipeSetupWizardDlg::CRecipeSetupWizardDlg(QWidget* parent, CProcessFile* processFile, CRecipe* recipe,
                                             const CString& path, SRecipeWizardServices services,
                                             int restrictOvenType, int ovenType, int alternativeInstructions)
    : CWizard(IDD, parent, kPageCapacity, -1), m_pProcessFile(processFile), m_pRecipe(recipe),
      m_services(std::move(services)), m_bRestrictOvenType(restrictOvenType), m_nOvenType(ovenType),
      m_bAlternativeInstructions(alternativeInstructions)
{
    using namespace recipe_setup_wizard;
    SetTitlePrefix(LoadWizardString(IDS_RECIPE_WIZARD_CAPTION));
    m_bSizeToPage = 1;
    m_bShowSubHeader = 1;
    if (const CGlobalOptions* options = RecipeWizardOptions()) {
        m_nProductFamily = options->GetProductFamily();
        m_strFolder = options->GetRecipeDir();
    }
    // Reflow starts with the quick set-up preselected, and the instructions page may change that.
    // Other families are offered no such choice and stay at 0, the full path.
    m_nQuickSetup = m_nProductFamily == kFamilyReflow ? 1 : 0;
    if (!path.IsEmpty()) {
        m_bOpenedFromFile = 1;
        m_strFileName = GetFileNameFromPath(path);
        // A path without a folder part keeps the recipe folder from the options. The bare file
        // name and the folder go to the save page separately.
        const CString folder = GetDirectoryFromPath(path);
        if (!folder.IsEmpty())
            m_strFolder = folder;
        // An edited recipe brings its own zone count: the oven follows it.
        COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
        // A recipe with a zone count of 0 leaves the oven's zones as they are.
        if (m_pRecipe != nullptr && oven != nullptr && m_pRecipe->GetOvenSettings().GetZoneCount() > 0)
            oven->CreateZones(m_pRecipe->GetOvenSettings().GetZoneCount());
    }
}

CRecipeSetupWizardDlg::~CRecipeSetupWizardDlg() = default;

// Call it before CreatePages, which copies the proposal into the oven page. As the recipe gets the
// path too, choosing that oven counts as keeping the recipe's own oven, and leaving the page does
// not restart the recipe from defaults.
void CRecipeSetupWizardDlg::SetOvenFilePath(const CString& path)
{
    // The recipe is made for that oven; the oven page lists it even when it
    // lies outside the oven folder.
    if (m_pRecipe != nullptr)
        m_pRecipe->SetOvenFile(path);
    m_strProposedOven = path;
}

// The trailing backslash is added to a copy; m_strFolder keeps its form.
CString CRecipeSetupWizardDlg::GetRecipeFolder() const
{
    CString folder = m_strFolder;
    AppendBackslash(folder);
    return folder;
}

int CRecipeSetupWizardDlg::GetDefaultNumberOfProbes() const
{
    const CGlobalOptions* options = recipe_setup_wizard::RecipeWizardOptions();
    return options != nullptr ? options->GetDefaultNumberOfProbes() : 0;
}

// The page count after adding serves as the new page's number, counted from 1. The sequence
// methods address pages by this number.
int CRecipeSetupWizardDlg::AddWizardPage(CWizardDlgBase* page, UINT templateId)
{
    AddPage(page, templateId);
    return GetPageCount();
}

// Needs a process file, which CreatePages checks before the first call. A calculation page gets
// the wizard's return flag and is noted in m_calculatePages, from which DefineSequence links it
// back to the hub.
int CRecipeSetupWizardDlg::AddPendingPage(UINT templateId, UINT titleId, bool calculation)
{
    CWizardDlgBase* page = MakeRecipeWizardPage(this, m_pProcessFile->GetOven(), {templateId, titleId}, m_pRecipe,
                                                GetDefaultNumberOfProbes(),
                                                calculation ? &m_nReturnedFromCalculation : nullptr);
    GiveRecipePageServices(page, m_services);
    const int number = AddWizardPage(page, templateId);
    if (calculation)
        m_calculatePages.push_back(number);
    return number;
}

// Pages are numbered in the order they are added, and DefineSequence names the common ones by
// constants, so moving, adding or dropping one here means changing those constants too. Sixteen
// pages, ending with the save page, come before the family pages, so the first family page is
// number 17. Returns 0, with no page added, when the options, the analysis test, the process file
// or its oven is missing.
int CRecipeSetupWizardDlg::CreatePages()
{
    using namespace recipe_setup_wizard;
    CGlobalOptions* options = RecipeWizardOptions();
    if (options == nullptr || !m_services.isAnalysisShown || m_pProcessFile == nullptr ||
        m_pProcessFile->GetOven() == nullptr)
        return 0;
    const bool reflow = m_nProductFamily == kFamilyReflow;
    // Numbers left from an earlier run would link the wrong pages to the hub.
    m_calculatePages.clear();
    AddWizardPage(new CRecipeSetupWizardPasswordDlg(this, m_pRecipe), 767);
    AddWizardPage(new CRecipeSetupWizardInstructionsDlg(this, &m_nQuickSetup, reflow ? 1 : 0, m_bAlternativeInstructions),
                  reflow ? CRecipeSetupWizardInstructionsDlg::IDD_REFLOW : CRecipeSetupWizardInstructionsDlg::IDD);
    // An absent factory is passed on as an empty RecipeFactory. The oven page tests for that and
    // then leaves the recipe alone.
    auto factory = m_services.createRecipe;
    auto* ovenPage = new CRecipeSetupWizardSelectOvenDlg(
        this, m_pRecipe, m_pProcessFile, &m_nRebuildCalculations,
        factory ? CRecipeSetupWizardSelectOvenDlg::RecipeFactory(factory)
                : CRecipeSetupWizardSelectOvenDlg::RecipeFactory(),
        m_bRestrictOvenType, m_nOvenType);
    ovenPage->SetProposedOven(m_strProposedOven);
    AddWizardPage(ovenPage, CRecipeSetupWizardSelectOvenDlg::IDD);
    auto* zones = new CRecipeSetupWizardZoneTemperaturesDlg(this, m_pRecipe, m_pProcessFile, 0);
    // A callback and not a fixed value, because the instructions page can change the quick set-up
    // and the oven page the recipe type after the pages are made.
    zones->m_nextChoice = [this] {
        return RecipeZoneTemperaturesChoice(m_nProductFamily, m_nQuickSetup,
                                            m_pRecipe != nullptr ? m_pRecipe->GetRecipeType() : 0);
    };
    AddWizardPage(zones, CRecipeSetupWizardZoneTemperaturesDlg::IDD);
    AddWizardPage(new CRecipeSetupWizardProfileZonesDlg(this, m_pProcessFile->GetOven(), m_pRecipe, m_pProcessFile),
                  CRecipeSetupWizardProfileZonesDlg::IDD);
    AddWizardPage(new CRecipeSetupWizardOvenSettingsDlg(this, m_pRecipe, 0, reflow ? 1 : 0, m_pProcessFile),
                  CRecipeSetupWizardOvenSettingsDlg::IDD);
    AddWizardPage(new CRecipeSetupWizardOvenStartDlg(this, m_pRecipe, reflow ? 1 : 0), CRecipeSetupWizardOvenStartDlg::IDD);
    AddWizardPage(new CRecipeSetupWizardToleranceCurveDlg(this, m_pRecipe),
                  m_nProductFamily == kFamilyKiln ? kRecipeToleranceKilnTemplate : kRecipeToleranceTemplate);
    AddWizardPage(new CRecipeSetupWizardTolCurveSelectDlg(this, m_pRecipe), kRecipeToleranceSelectTemplate);
    // The hub shares both flags by address: the first with the calculation pages, the second with
    // the oven page, which sets it when it restarts the recipe.
    auto* hub = new CRecipeSetupWizardCalculationsDlg(this, m_pRecipe, &m_nReturnedFromCalculation,
                                                      &m_nRebuildCalculations);
    hub->m_isAnalysisShown = m_services.isAnalysisShown;
    AddWizardPage(hub, CRecipeSetupWizardCalculationsDlg::IDD);
    // The order must match kMaxMinPage, kTimeAtTempPage, kRiseFallPage, kSlopesPage and
    // kPeakDiffPage, by which DefineCalculationsSequence finds these pages.
    for (const SRecipeWizardPageKind& kind :
         {recipe_wizard_pages::kMaxMin, recipe_wizard_pages::kTimeAtTemp, recipe_wizard_pages::kRiseFall, recipe_wizard_pages::kSlopes, recipe_wizard_pages::kPeakDiff})
        AddPendingPage(kind.templateId, kind.titleId, true);
    AddWizardPage(new CRecipeSetupWizardSaveDlg(this, m_pRecipe, m_strFileName, GetRecipeFolder(), m_bOpenedFromFile, 0),
                  CRecipeSetupWizardSaveDlg::IDD);
    AddFamilyPages();
    // Added last, so its number depends on how many pages the family has: 18 for a furnace with
    // one page, 21 for a kiln with four. That is why the number is stored.
    m_nRisingTempPage = AddPendingPage(recipe_wizard_pages::kRisingTemp.templateId, recipe_wizard_pages::kRisingTemp.titleId, true);
    return 1;
}

// The order within a case is part of the sequence, because DefineSequence and
// DefineCalculationsSequence reach some of these pages as kFirstFamilyPage plus an offset. Pages
// whose place differs between families or options have their numbers kept in members instead.
int CRecipeSetupWizardDlg::AddFamilyPages()
{
    using namespace recipe_setup_wizard;
    const CGlobalOptions* options = RecipeWizardOptions();
    auto calculate = [this](const SRecipeWizardPageKind& kind) {
        return AddPendingPage(kind.templateId, kind.titleId, true);
    };
    switch (m_nProductFamily) {
    case kFamilyFurnace:
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        break;
    // The two analysis stages must stay at offsets 0 and 2, where DefineSequence looks for them,
    // with the kWaveSolder page between them at offset 1 for the hub's list.
    case kFamilyReflow: {
        auto* reflowRecipe = dynamic_cast<CReflowRecipe*>(m_pRecipe);
        AddWizardPage(new CReflowAnalysisParametersWizardStage(this, reflowRecipe, 0), kRecipeReflowStage0Template);
        calculate(recipe_wizard_pages::kWaveSolder);
        AddWizardPage(new CReflowAnalysisParametersWizardStage(this, reflowRecipe, 1), kRecipeReflowStage1Template);
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        break;
    }
    case kFamilyOven: {
        calculate(recipe_wizard_pages::kProductValue);
        // Cleared first, so that a run which gets no pair leaves the sequence without it.
        m_bBakeChartPages = false;
        // The pair moves what follows: kArea is at offset 3 with it and at offset 1 without it.
        // The later pages are therefore reached through stored numbers, while kProductValue stays
        // at offset 0.
        if (std::vector<CWizardDlgBase*> pages = MakeBakeChartPages(m_services, this, m_pRecipe); !pages.empty()) {
            AddWizardPage(pages[0], kRecipeBakeChartDefaultTemplate);
            AddWizardPage(pages[1], kRecipeBakeChartChoiceTemplate);
            m_bBakeChartPages = true;
        }
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        m_nRampUpPage = calculate(recipe_wizard_pages::kRampUp);
        m_nTempDiffPage = calculate(recipe_wizard_pages::kTempDiff);
        m_nHumidityPage = calculate(recipe_wizard_pages::kHumidity);
        break;
    }
    case kFamilyFood:
        // Either kind takes offset 0, so the option changes the page but not the numbering.
        calculate(options != nullptr && options->GetShowPuForFo() ? recipe_wizard_pages::kF0Pu : recipe_wizard_pages::kF0);
        m_nHumidityPage = calculate(recipe_wizard_pages::kHumidity);
        calculate(recipe_wizard_pages::kChill);
        // The kCook page takes offset 3 when it is shown, which moves kArea from 3 to 4.
        // DefineCalculationsSequence uses the flag to know whether offset 3 is the kCook page.
        m_bCookPage = options != nullptr && options->GetShowF0CookValue() != 0;
        if (m_bCookPage)
            calculate(recipe_wizard_pages::kCook);
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        break;
    case kFamilyKiln:
        calculate(recipe_wizard_pages::kQi);
        calculate(recipe_wizard_pages::kHwi);
        m_nHumidityPage = calculate(recipe_wizard_pages::kHumidity);
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        break;
    // kArea comes first here, so the two solar pages are at offsets 1 and 2.
    case kFamilySolar:
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        calculate(recipe_wizard_pages::kSolar);
        calculate(recipe_wizard_pages::kSolarUniformity);
        break;
    default:
        break;
    }
    return 1;
}

// Builds the list of pages the hub can lead to; its order is separate from the page numbers. A
// food recipe with the kCook page gets 12 entries: offsets 0 and 3, the humidity page, offset 2,
// the five common pages, the kArea page, the kRisingTemp page and the save page. Without kCook
// there are 11.
void CRecipeSetupWizardDlg::DefineCalculationsSequence()
{
    const int first = kFirstFamilyPage;
    const std::vector<int> common{kMaxMinPage, kTimeAtTempPage, kRiseFallPage, kSlopesPage, kPeakDiffPage};
    std::vector<int> list;
    auto append = [&list](const std::vector<int>& pages) { list.insert(list.end(), pages.begin(), pages.end()); };
    switch (m_nProductFamily) {
    case kFamilyOven:
        list = {first, m_nHumidityPage, kMaxMinPage, kTimeAtTempPage, m_nRampUpPage, kRiseFallPage,
                kSlopesPage, kPeakDiffPage, m_nTempDiffPage, m_nAreaPage};
        break;
    case kFamilyFood:
        list = {first};
        if (m_bCookPage)
            list.push_back(first + 3);
        append({m_nHumidityPage, first + 2});
        append(common);
        list.push_back(m_nAreaPage);
        break;
    case kFamilyReflow:
        // The page at offset 1 is the calculation of this family's own; the stages at 0 and 2 are
        // linked in DefineSequence and stay out of the hub's list.
        list = {first + 1};
        append(common);
        list.push_back(m_nAreaPage);
        break;
    case kFamilyKiln:
        list = {first, first + 1, m_nHumidityPage};
        append(common);
        list.push_back(m_nAreaPage);
        break;
    case kFamilyFurnace:
        list = common;
        list.push_back(m_nAreaPage);
        break;
    case kFamilySolar:
        list = {first + 1, first + 2};
        append(common);
        list.push_back(m_nAreaPage);
        break;
    default:
        // The families without analysis pages of their own still have the
        // analyses every family has, and the hub offers them.
        list = common;
        break;
    }
    if (!list.empty())
        list.push_back(m_nRisingTempPage);
    // The save page is the final entry in every family, so the way out of the hub stands after all
    // the calculations.
    list.push_back(kSavePage);
    m_calculationSuccessors = list;
    SetNextPageList(kCalculationsPage, list);
}

// Returns 0, with no link set, when the options or the analysis test is missing. Both are also
// conditions of CreatePages, so a wizard without them has neither pages nor links.
int CRecipeSetupWizardDlg::DefineSequence()
{
    using namespace recipe_setup_wizard;
    if (RecipeWizardOptions() == nullptr || !m_services.isAnalysisShown)
        return 0;
    // A protected recipe read from its file starts on its password.
    if (m_bOpenedFromFile && m_pRecipe != nullptr && m_pRecipe->IsPasswordProtected())
        SetNextPage(kPasswordPage, kInstructionsPage);
    SetNextPage(kInstructionsPage, kSelectOvenPage);
    SetNextPage(kSelectOvenPage, kZoneTemperaturesPage);
    if (m_nProductFamily == kFamilyReflow) {
        const int stage0 = kFirstFamilyPage;
        const int stage1 = kFirstFamilyPage + 2;
        // The three successors stand in the order in which RecipeZoneTemperaturesChoice numbers
        // them. Swapping two would send the quick set-up to the wrong page.
        SetNextPages3(kZoneTemperaturesPage, kOvenSettingsPage, stage1, kSavePage);
        // A reflow recipe can take the first stage before the oven start page or pass it by; both
        // ways meet there.
        SetNextPages2(kOvenSettingsPage, stage0, kOvenStartPage);
        SetNextPage(stage0, kOvenStartPage);
        // The second stage ends the quick path: it leads to the save page without the oven start,
        // tolerance and calculations pages.
        SetNextPage(stage1, kSavePage);
    } else {
        SetNextPage(kZoneTemperaturesPage, kOvenSettingsPage);
        SetNextPage(kOvenSettingsPage, kOvenStartPage);
    }
    SetNextPage(kOvenStartPage, kToleranceCurvePage);
    if (m_nProductFamily == kFamilyOven && m_bBakeChartPages) {
        // CreatePages put the pair right after the first page of the oven family, hence offsets 1
        // and 2. The flag has to be tested first, because without the pair those numbers belong to
        // the kArea and kRampUp pages.
        const int defaults = kFirstFamilyPage + 1;
        const int choice = kFirstFamilyPage + 2;
        SetNextPages2(kToleranceCurvePage, kToleranceSelectPage, defaults);
        SetNextPage(kToleranceSelectPage, defaults);
        // The choice page can be passed by, and both ways end at the calculations page.
        SetNextPages2(defaults, choice, kCalculationsPage);
        SetNextPage(choice, kCalculationsPage);
        // Going back from the defaults leads to the tolerance curve even if the select page was
        // visited on the way.
        SetBackPage(defaults, kToleranceCurvePage);
    } else {
        SetNextPages2(kToleranceCurvePage, kToleranceSelectPage, kCalculationsPage);
        SetNextPage(kToleranceSelectPage, kCalculationsPage);
    }
    DefineCalculationsSequence();
    // Back from the list skips the tolerance-curve choice it may have come
    // through.
    SetBackPage(kCalculationsPage, m_nProductFamily == kFamilyOven && m_bBakeChartPages ? kFirstFamilyPage + 1
                                                                                        : kToleranceCurvePage);
    // With the hub as their successor, the calculation pages can be visited in any order and the
    // wizard is left through the hub's save entry.
    for (int page : m_calculatePages)
        SetNextPage(page, kCalculationsPage);
    SetNextPage(kSavePage, -1);
    SetShowSequenceNumber(0);
    switch (m_nProductFamily) {
    case kFamilyOven: SetDefaultPicture(kRecipeOvenPicture); break;
    case kFamilyFood: SetDefaultPicture(kRecipeFoodPicture); break;
    case kFamilyKiln: SetDefaultPicture(kRecipeKilnPicture); break;
    default: SetDefaultPicture(GetIndustryResourceId(kRecipeOtherPicture, 1)); break;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardInstructionsDlg

CRecipeSetupWizardInstructionsDlg::CRecipeSetupWizardInstructionsDlg(CWizard* wizard, int* quickSetup, int reflow,
                                                                     int alternativeLabel)
    : CWizardDlgBase(reflow ? IDD_REFLOW : IDD, wizard), m_pQuickSetup(quickSetup), m_bReflow(reflow),
      m_bAlternativeLabel(alternativeLabel)
{
    // Both forms of the page share one help id, although the reflow form has a dialog id of its
    // own.
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel;
    text->setWordWrap(true);
    layout->addWidget(AddControl(text, IDC_TEXT));
    if (m_bReflow) {
        layout->addWidget(AddControl(new QRadioButton, IDC_QUICK));
        layout->addWidget(AddControl(new QRadioButton, IDC_FULL));
    }
    layout->addStretch(1);
}

CString CRecipeSetupWizardInstructionsDlg::GetPageTitle()
{
    return LoadWizardString(recipe_setup_wizard::IDS_RECIPE_INSTRUCTIONS_TITLE);
}

int CRecipeSetupWizardInstructionsDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CRecipeSetupWizardInstructionsDlg::OnInitDialog()
{
    using namespace recipe_setup_wizard;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_TEXT, LoadWizardString(IDS_RECIPE_INSTRUCTIONS_TEXT));
    // The buttons are made in the reflow form alone. Otherwise both lookups give null and just the
    // text is set.
    auto* quick = GetDlgItemAs<QRadioButton>(IDC_QUICK);
    auto* full = GetDlgItemAs<QRadioButton>(IDC_FULL);
    if (quick != nullptr && full != nullptr) {
        quick->setText(kalvix::ui::ToQString(LoadWizardString(
            m_bAlternativeLabel ? IDS_RECIPE_QUICK_ALTERNATIVE : IDS_RECIPE_QUICK_SETUP)));
        full->setText(kalvix::ui::ToQString(LoadWizardString(IDS_RECIPE_FULL_SETUP)));
        // Full set-up is the fallback: a missing pointer or any value other than 1 checks that
        // button.
        const bool on = m_pQuickSetup != nullptr && *m_pQuickSetup == 1;
        quick->setChecked(on);
        full->setChecked(!on);
    }
    return FALSE;
}

// The choice is stored when the page is left going forward. Going back leaves the wizard's value
// as it was, and without the quick button nothing is written, so the other families keep their 0.
void CRecipeSetupWizardInstructionsDlg::OnActivatePage(BOOL show, BOOL forward)
{
    if (show || !forward || m_pQuickSetup == nullptr)
        return;
    if (const auto* quick = GetDlgItemAs<QRadioButton>(IDC_QUICK))
        *m_pQuickSetup = quick->isChecked() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardPendingDlg

CRecipeSetupWizardPendingDlg::CRecipeSetupWizardPendingDlg(CWizard* wizard, UINT templateId, UINT titleId,
                                                           int* returnedFromCalculation)
    : CWizardDlgBase(templateId, wizard), m_nTemplateId(templateId), m_nTitleId(titleId),
      m_pReturnedFromCalculation(returnedFromCalculation)
{
    // The template id serves as dialog id and help id at once, so a pending page answers to the id
    // of the page whose place it takes.
    m_nHelpId = templateId;
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel;
    note->setWordWrap(true);
    layout->addWidget(AddControl(note, IDC_NOTE));
    layout->addStretch(1);
}

// A title id of 0 gives an empty title without a text lookup.
CString CRecipeSetupWizardPendingDlg::GetPageTitle()
{
    return m_nTitleId != 0 ? oven_setup_wizard_pages::IndustryText(m_nTitleId) : CString();
}

// A callback set from outside decides the successor; without one the base class does.
int CRecipeSetupWizardPendingDlg::GetNextChoice()
{
    return m_nextChoice ? m_nextChoice() : CWizardDlgBase::GetNextChoice();
}

int CRecipeSetupWizardPendingDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(m_nTemplateId);
}

BOOL CRecipeSetupWizardPendingDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_NOTE, LoadWizardString(recipe_setup_wizard::IDS_RECIPE_PENDING_NOTE));
    return FALSE;
}

// Showing the page raises the flag whose address the hub also holds, so the hub can tell that a
// calculation page was visited. Leaving the page does not reset it, and a page made without the
// pointer skips this step.
void CRecipeSetupWizardPendingDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (show && m_pReturnedFromCalculation != nullptr)
        *m_pReturnedFromCalculation = 1;
}
