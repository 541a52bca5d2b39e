/*
 * Builds the wizard that joins an oven, a recipe and a product into one process file. The
 * constructor settles the file, the product family and the folder; CreatePages then adds the pages
 * and DefineSequence links them by number, so CreatePages has to run first. A page's number is its
 * place in the order of adding, which is why the fixed pages must be added in the order of the
 * header's enum. Family pages follow from kFirstFamilyPage on, and members keep the numbers that
 * vary. The pages work on the process file's own parts and share a few int flags by pointer.
 */
#include "kalvix/setup/ui/process/process_setup_wizard.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_mimics_page.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard.h"
#include "kalvix/setup/ui/oven/oven_zones_page.h"
#include "kalvix/setup/ui/process/process_setup_wizard_pages.h"
#include "kalvix/setup/ui/product/product_picture_page.h"
#include "kalvix/setup/ui/product/product_probe_map_page.h"
#include "kalvix/setup/ui/product/product_setup_wizard.h"
#include "kalvix/setup/ui/product/product_setup_wizard_pages.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculations_hub_page.h"
#include "kalvix/setup/ui/recipe/recipe_oven_settings_page.h"
#include "kalvix/setup/ui/recipe/recipe_oven_start_page.h"
#include "kalvix/setup/ui/recipe/recipe_setup_wizard_pages.h"
#include "kalvix/setup/ui/recipe/recipe_tolerance_curve_pages.h"
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"
#include "kalvix/setup/ui/recipe/reflow_analysis_parameters_page.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"

#include <QDir>
#include <QStandardPaths>

namespace process_setup_wizard {
constexpr UINT IDS_PROCESS_WIZARD_CAPTION = 793;
constexpr int kProcessWizardPicture = 1583;

// Null when there are no app services. A non-null result therefore also proves that
// GetAppServices() gave an object, which CreatePages relies on.
CGlobalOptions* ProcessWizardOptions()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetGlobalOptions() : nullptr;
}

// Takes the folder by value, so the backslash goes onto a copy and the string held by the options
// stays as it was.
CString ProcessWizardFolder(CString folder)
{
    AppendBackslash(folder);
    return folder;
}

} // namespace process_setup_wizard

// Without a process file from the caller, the wizard makes one and owns it through m_ownFile;
// otherwise m_pProcessFile merely points at the caller's object, which has to outlive the wizard.
CProcessSetupWizardDlg::CProcessSetupWizardDlg(QWidget* parent, CProcessFile* processFile, const CString& path,
                                               SRecipeWizardServices services)
    : CWizard(IDD, parent, kPageCapacity, -1), m_pProcessFile(processFile), m_services(std::move(services))
{
    using namespace process_setup_wizard;
    SetTitlePrefix(LoadWizardString(IDS_PROCESS_WIZARD_CAPTION));
    m_bSizeToPage = 1;
    m_bShowSubHeader = 1;
    if (m_pProcessFile == nullptr) {
        m_ownFile = std::make_unique<CProcessFile>();
        m_pProcessFile = m_ownFile.get();
    }
    // CreatePages gives up when there is no product, so a missing one is filled in here. release()
    // passes a raw pointer on to the process file. Without options CreateDefaultProduct returns
    // null and the product stays missing.
    if (m_pProcessFile->GetProduct() == nullptr)
        if (std::unique_ptr<CProduct> product = CreateDefaultProduct())
            m_pProcessFile->SetProduct(product.release());
    const CGlobalOptions* options = ProcessWizardOptions();
    if (options != nullptr) {
        m_nProductFamily = options->GetProductFamily();
        m_strFolder = options->GetProcessDir();
    }
    // Comes after the options are read, so the folder of a given path replaces the process folder
    // from the options.
    if (!path.IsEmpty()) {
        m_strFileName = GetFileNameFromPath(path);
        m_strFolder = GetDirectoryFromPath(path);
        // Tests the parameter and not m_pProcessFile, which is set by now even for a new file. A
        // path alone gives a name and a folder but does not count as an existing file, so
        // DefineSequence then leaves the password page unlinked.
        m_bExistingFile = processFile != nullptr ? 1 : 0;
    }
    // Never the program folder (its samples): the user's own.
    m_strFolder = UserFolderProposal(options, kFolderProcessFiles, m_strFolder);
    // Reflow starts with quick set-up on. The recipe page later writes the user's choice here
    // through the pointer it gets in CreatePages.
    m_nQuickSetup = m_nProductFamily == kFamilyReflow ? 1 : 0;
}

// Defaulted here and not in the header, because the header only forward-declares CProcessFile and
// destroying m_ownFile needs the complete type.
CProcessSetupWizardDlg::~CProcessSetupWizardDlg() = default;

int CProcessSetupWizardDlg::DefaultProbeCount() const
{
    const CGlobalOptions* options = process_setup_wizard::ProcessWizardOptions();
    return options != nullptr ? options->GetDefaultNumberOfProbes() : 0;
}

// Static, so the product page can make blank products without a wizard at hand. Callers must test
// for null.
std::unique_ptr<CProduct> CProcessSetupWizardDlg::CreateDefaultProduct()
{
    const CGlobalOptions* options = process_setup_wizard::ProcessWizardOptions();
    if (options == nullptr)
        return nullptr;
    return CProductSetupWizardDlg::MakeNewProduct(options->GetDefaultNumberOfProbes(), options->GetProductFamily());
}

// The count after adding is the new page's number, starting at 1: the first page added gets 1,
// which is kInstructionsPage.
int CProcessSetupWizardDlg::AddWizardPage(CWizardDlgBase* page, UINT templateId)
{
    AddPage(page, templateId);
    return GetPageCount();
}

// Makes one of the recipe wizard's pages from its template and title. A calculation page also gets
// the flag it shares with the calculations page, and its number goes into m_calculatePages, from
// which DefineSequence links it back to that page.
int CProcessSetupWizardDlg::AddPendingPage(UINT templateId, UINT titleId, bool calculation)
{
    CWizardDlgBase* page = MakeRecipeWizardPage(this, m_pProcessFile->GetOven(), {templateId, titleId},
                                                m_pProcessFile->GetRecipe(), DefaultProbeCount(),
                                                calculation ? &m_nReturnedFromCalculation : nullptr);
    GiveRecipePageServices(page, m_services);
    const int number = AddWizardPage(page, templateId);
    if (calculation)
        m_calculatePages.push_back(number);
    return number;
}

int CProcessSetupWizardDlg::CreatePages()
{
    using namespace process_setup_wizard;
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = ProcessWizardOptions();
    // Checked before the first page is added, so a refusal leaves no half-built wizard. The app
    // pointer can be used without a test of its own, because options are null whenever app is.
    if (m_pProcessFile == nullptr || options == nullptr || !m_services.isAnalysisShown ||
        app->GetUnitsFormatter() == nullptr)
        return 0;
    // These pointers go into the page constructors. The select pages copy a chosen file into the
    // same objects instead of putting new ones in their place, which keeps the pointers good.
    COven* oven = m_pProcessFile->GetOven();
    CRecipe* recipe = m_pProcessFile->GetRecipe();
    CProduct* product = m_pProcessFile->GetProduct();
    if (oven == nullptr || recipe == nullptr || product == nullptr)
        return 0;
    const bool reflow = m_nProductFamily == kFamilyReflow;
    m_calculatePages.clear();
    AddWizardPage(new CProcessSetupWizardInstructionsDlg(this, m_pProcessFile), CProcessSetupWizardInstructionsDlg::IDD);
    AddWizardPage(new CProcessSetupWizardSelectOvenDlg(this, m_pProcessFile), CProcessSetupWizardSelectOvenDlg::IDD);
    AddWizardPage(new COvenSetupWizardZonesDlg(this, oven, 0), COvenSetupWizardZonesDlg::IDD);
    AddWizardPage(new COvenSetupWizardSaveOvenDlg(this, oven, CString(), ProcessWizardFolder(options->GetOvenDir()), 0, 1),
                  COvenSetupWizardSaveOvenDlg::IDD);
    AddWizardPage(new CProcessSetupWizardSelectRecipeDlg(this, m_pProcessFile, &m_nRebuildCalculations, &m_nQuickSetup,
                                                         m_services.createRecipe, m_services.setUpProcessFileDefaults),
                  CProcessSetupWizardSelectRecipeDlg::IDD);
    auto* zones = new CRecipeSetupWizardZoneTemperaturesDlg(this, recipe, m_pProcessFile, 3);
    // Asks the process file for the recipe at the time of the choice, because the recipe page can
    // change the recipe's type after this page is made.
    zones->m_nextChoice = [this] {
        const CRecipe* current = m_pProcessFile->GetRecipe();
        return RecipeZoneTemperaturesChoice(m_nProductFamily, m_nQuickSetup,
                                            current != nullptr ? current->GetRecipeType() : 0);
    };
    AddWizardPage(zones, CRecipeSetupWizardZoneTemperaturesDlg::IDD);
    AddWizardPage(new CRecipeSetupWizardProfileZonesDlg(this, oven, recipe, m_pProcessFile),
                  CRecipeSetupWizardProfileZonesDlg::IDD);
    AddWizardPage(new CRecipeSetupWizardOvenSettingsDlg(this, recipe, 0, reflow ? 1 : 0, m_pProcessFile),
                  CRecipeSetupWizardOvenSettingsDlg::IDD);
    AddWizardPage(new CRecipeSetupWizardOvenStartDlg(this, recipe, reflow ? 1 : 0), CRecipeSetupWizardOvenStartDlg::IDD);
    // A kiln uses another template for the same page class; the page number is kToleranceCurvePage
    // either way.
    AddWizardPage(new CRecipeSetupWizardToleranceCurveDlg(this, recipe), m_nProductFamily == kFamilyKiln ? 3081 : 694);
    AddWizardPage(new CRecipeSetupWizardTolCurveSelectDlg(this, recipe), 696);
    // Two flags meet on this page: the calculation pages share m_nReturnedFromCalculation with it,
    // and the recipe page sets m_nRebuildCalculations to 1 when it starts the recipe afresh.
    auto* hub = new CRecipeSetupWizardCalculationsDlg(this, recipe, &m_nReturnedFromCalculation, &m_nRebuildCalculations);
    hub->m_isAnalysisShown = m_services.isAnalysisShown;
    AddWizardPage(hub, CRecipeSetupWizardCalculationsDlg::IDD);
    // The order must match kMaxMinPage to kPeakDiffPage, 13 to 17, as the links use those
    // constants and not the numbers returned here.
    for (const SRecipeWizardPageKind& kind : {recipe_wizard_pages::kMaxMin, recipe_wizard_pages::kTimeAtTemp, recipe_wizard_pages::kRiseFall, recipe_wizard_pages::kSlopes, recipe_wizard_pages::kPeakDiff})
        AddPendingPage(kind.templateId, kind.titleId, true);
    AddWizardPage(new CRecipeSetupWizardSaveDlg(this, recipe, CString(), ProcessWizardFolder(options->GetRecipeDir()), 0, 1),
                  CRecipeSetupWizardSaveDlg::IDD);
    AddWizardPage(new CProcessSetupWizardSelectProductDlg(this, m_pProcessFile), CProcessSetupWizardSelectProductDlg::IDD);
    AddWizardPage(new CProductSetupWizardPictureDlg(this, 0, product), CProductSetupWizardPictureDlg::IDD);
    AddWizardPage(new CProductSetupWizardSelectProbesDlg(this, product), CProductSetupWizardSelectProbesDlg::IDD);
    AddWizardPage(new CProductSetupWizardProbeMapDlg(this, 0, product), CProductSetupWizardProbeMapDlg::IDD);
    AddWizardPage(new CProductSetupWizardSaveProductDlg(this, product, CString(),
                                                        ProcessWizardFolder(options->GetProductDir()), 0, 1),
                  CProductSetupWizardSaveProductDlg::IDD);
    AppendBackslash(m_strFolder);
    AddWizardPage(new CProcessSetupWizardSaveDlg(this, m_pProcessFile, m_strFileName, m_strFolder),
                  CProcessSetupWizardSaveDlg::IDD);
    // Page 25, the last with a fixed number. A page added before this one without a new enum value
    // would shift all later links.
    AddWizardPage(new CProcessSetupWizardPasswordDlg(this, m_pProcessFile), 767);
    AddFamilyPages();
    // Added after the family pages, so its number depends on the family: 28 for kFamilyFurnace,
    // which adds two pages, and 26 for a family that adds none.
    m_nRisingTempPage = AddPendingPage(recipe_wizard_pages::kRisingTemp.templateId, recipe_wizard_pages::kRisingTemp.titleId, true);
    return 1;
}

// Adds the pages that depend on the family, numbered from 26. CalculationSuccessors and
// DefineSequence reach some of them as kFirstFamilyPage plus an offset, so reordering a case means
// changing those offsets too. The longest case is kFamilyOven with bake chart pages: it ends at
// 33, the rising temperature page makes 34, and kPageCapacity is 35.
void CProcessSetupWizardDlg::AddFamilyPages()
{
    using namespace process_setup_wizard;
    const CGlobalOptions* options = ProcessWizardOptions();
    const IAppServices* app = GetAppServices();
    COven* oven = m_pProcessFile->GetOven();
    CRecipe* recipe = m_pProcessFile->GetRecipe();
    auto calculate = [this](const SRecipeWizardPageKind& kind) {
        return AddPendingPage(kind.templateId, kind.titleId, true);
    };
    auto mimics = [this, oven, app] {
        return AddWizardPage(new COvenSetupWizardMimicsDlg(this, oven, app->GetUnitsFormatter()),
                             COvenSetupWizardMimicsDlg::IDD);
    };
    switch (m_nProductFamily) {
    case kFamilyFurnace:
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        m_nMimicsPage = mimics();
        break;
    case kFamilyReflow: {
        auto* reflowRecipe = dynamic_cast<CReflowRecipe*>(recipe);
        AddWizardPage(new CReflowAnalysisParametersWizardStage(this, reflowRecipe, 0), 2795);
        calculate(recipe_wizard_pages::kWaveSolder);
        AddWizardPage(new CReflowAnalysisParametersWizardStage(this, reflowRecipe, 1), 3170);
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        break;
    }
    case kFamilyOven:
        calculate(recipe_wizard_pages::kProductValue);
        // These must come straight after the product value page, since DefineSequence expects them
        // at 27 and 28. An empty result leaves them out, and the area page then gets 27 instead of
        // 29.
        if (std::vector<CWizardDlgBase*> pages = MakeBakeChartPages(m_services, this, recipe); !pages.empty()) {
            AddWizardPage(pages[0], 3100);
            AddWizardPage(pages[1], 3101);
            m_bBakeChartPages = true;
        }
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        m_nMimicsPage = mimics();
        m_nRampUpPage = calculate(recipe_wizard_pages::kRampUp);
        m_nTempDiffPage = calculate(recipe_wizard_pages::kTempDiff);
        m_nHumidityPage = calculate(recipe_wizard_pages::kHumidity);
        break;
    case kFamilyFood:
        calculate(options->GetShowPuForFo() ? recipe_wizard_pages::kF0Pu : recipe_wizard_pages::kF0);
        m_nHumidityPage = calculate(recipe_wizard_pages::kHumidity);
        calculate(recipe_wizard_pages::kChill);
        m_bCookPage = options->GetShowF0CookValue() != 0;
        // Adding this page moves the area page from 29 to 30, so the choice is kept in m_bCookPage
        // for CalculationSuccessors.
        if (m_bCookPage)
            calculate(recipe_wizard_pages::kCook);
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        m_nMimicsPage = mimics();
        break;
    case kFamilyKiln:
        calculate(recipe_wizard_pages::kQi);
        calculate(recipe_wizard_pages::kHwi);
        m_nMimicsPage = mimics();
        m_nHumidityPage = calculate(recipe_wizard_pages::kHumidity);
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        break;
    case kFamilySolar:
        m_nAreaPage = calculate(recipe_wizard_pages::kArea);
        calculate(recipe_wizard_pages::kSolar);
        calculate(recipe_wizard_pages::kSolarUniformity);
        break;
    default:
        break;
    }
}

// Lists the pages that can follow the calculations page, in an order of its own and not by number.
// For kFamilyKiln it gives 26, 27, 29, 13 to 17, 30, 31 and 18: its two own pages, humidity, the
// common five, area, rising temperature and saving the recipe.
std::vector<int> CProcessSetupWizardDlg::CalculationSuccessors() const
{
    const int first = kFirstFamilyPage;
    const std::vector<int> common{kMaxMinPage, kTimeAtTempPage, kRiseFallPage, kSlopesPage, kPeakDiffPage};
    std::vector<int> list;
    switch (m_nProductFamily) {
    case kFamilyOven:
        list = {first, m_nHumidityPage, kMaxMinPage, kTimeAtTempPage, m_nRampUpPage, kRiseFallPage,
                kSlopesPage, kPeakDiffPage, m_nTempDiffPage};
        break;
    case kFamilyFood:
        list = {first};
        // Offset 3 is the cook page only when it was added; otherwise 29 is the area page, which
        // would then be listed twice.
        if (m_bCookPage)
            list.push_back(first + 3);
        list.push_back(m_nHumidityPage);
        list.push_back(first + 2);
        list.insert(list.end(), common.begin(), common.end());
        break;
    case kFamilyKiln:
        list = {first, first + 1, m_nHumidityPage};
        list.insert(list.end(), common.begin(), common.end());
        break;
    case kFamilyReflow:
        list = {first + 1};
        list.insert(list.end(), common.begin(), common.end());
        break;
    case kFamilySolar:
        list = {first + 1, first + 2};
        list.insert(list.end(), common.begin(), common.end());
        break;
    default:
        // Furnace, and the families without analysis pages of their own:
        // the analyses every family has.
        list = common;
        break;
    }
    // 0 means the family has no area page, as page numbers start at 1.
    if (m_nAreaPage != 0)
        list.push_back(m_nAreaPage);
    list.push_back(m_nRisingTempPage);
    list.push_back(kSaveRecipePage);
    return list;
}

// Links the pages by number and returns 0 when the services are missing or CreatePages has added
// nothing. Pages that several routes lead to get an explicit back page.
int CProcessSetupWizardDlg::DefineSequence()
{
    using namespace process_setup_wizard;
    if (m_pProcessFile == nullptr || ProcessWizardOptions() == nullptr || !m_services.isAnalysisShown ||
        GetPageCount() == 0)
        return 0;
    if (m_bExistingFile && m_pProcessFile->IsPasswordProtected())
        SetNextPage(kPasswordPage, kInstructionsPage);
    SetNextPage(kInstructionsPage, kSelectOvenPage);
    // The first way out goes straight to the recipe; the second passes through the pages that set
    // up and save a new oven.
    SetNextPages2(kSelectOvenPage, kSelectRecipePage, kZonesPage);
    if (m_nMimicsPage != 0) {
        SetNextPages2(kZonesPage, kSaveOvenPage, m_nMimicsPage);
        SetNextPage(m_nMimicsPage, kSaveOvenPage);
    } else {
        SetNextPage(kZonesPage, kSaveOvenPage);
    }
    SetNextPage(kSaveOvenPage, kSelectRecipePage);
    SetNextPages2(kSelectRecipePage, kSelectProductPage, kZoneTemperaturesPage);
    SetBackPage(kSelectRecipePage, kSelectOvenPage);
    if (m_nProductFamily == kFamilyReflow) {
        // The two analysis parameter pages are 26 and 28; the wave solder calculation added
        // between them takes 27.
        const int stage0 = kFirstFamilyPage;
        const int stage1 = kFirstFamilyPage + 2;
        SetNextPages3(kZoneTemperaturesPage, kOvenSettingsPage, stage1, kSaveRecipePage);
        SetNextPages2(kOvenSettingsPage, stage0, kOvenStartPage);
        SetNextPage(stage0, kOvenStartPage);
        SetNextPage(stage1, kSaveRecipePage);
    } else {
        SetNextPage(kZoneTemperaturesPage, kOvenSettingsPage);
        SetNextPage(kOvenSettingsPage, kOvenStartPage);
    }
    SetNextPage(kOvenStartPage, kToleranceCurvePage);
    // First of the two bake chart pages, 27. The number means this only while m_bBakeChartPages is
    // set.
    const int defaults = kFirstFamilyPage + 1;
    if (m_bBakeChartPages) {
        SetNextPages2(kToleranceCurvePage, kToleranceSelectPage, defaults);
        SetNextPage(kToleranceSelectPage, defaults);
        SetNextPages2(defaults, defaults + 1, kCalculationsPage);
        SetNextPage(defaults + 1, kCalculationsPage);
        SetBackPage(defaults, kToleranceCurvePage);
    } else {
        SetNextPages2(kToleranceCurvePage, kToleranceSelectPage, kCalculationsPage);
        SetNextPage(kToleranceSelectPage, kCalculationsPage);
    }
    SetNextPageList(kCalculationsPage, CalculationSuccessors());
    SetBackPage(kCalculationsPage, m_bBakeChartPages ? defaults : kToleranceCurvePage);
    // Sends every calculation page back to the calculations page, so the user can do several
    // before going on to save the recipe.
    for (int page : m_calculatePages)
        SetNextPage(page, kCalculationsPage);
    SetNextPage(kSaveRecipePage, kSelectProductPage);
    SetNextPages2(kSelectProductPage, kSavePage, kPicturePage);
    SetBackPage(kSelectProductPage, kSelectRecipePage);
    SetNextPages2(kPicturePage, kSelectProbesPage, kProbeMapPage);
    SetNextPage(kSelectProbesPage, kProbeMapPage);
    SetNextPage(kProbeMapPage, kSaveProductPage);
    SetNextPage(kSaveProductPage, kSavePage);
    // Nothing follows the save page, hence -1 in place of a page number.
    SetNextPage(kSavePage, -1);
    SetBackPage(kSavePage, kSelectProductPage);
    SetShowSequenceNumber(0);
    SetDefaultPicture(GetIndustryResourceId(kProcessWizardPicture, kIndustryResourcePicture));
    return 1;
}
