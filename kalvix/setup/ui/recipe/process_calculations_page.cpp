/*
 * Lists the analyses a recipe offers and shows the parameter page of the one selected. OnSetActive
 * rebuilds the list: OfferedAnalysisEntries picks the entries, MakeProcessAnalysisPage makes a
 * page for each, and m_entries, m_pages and the list rows share one index. The pages edit the
 * recipe's own parameter sets, so a change of selection first stores and validates the page being
 * left, and a page that fails stays up. Loading and saving a parameters file go through those same
 * sets and the shown page.
 */
#include "kalvix/setup/ui/recipe/process_calculations_page.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/recipe/analysis_page_factory.h"
#include "kalvix/setup/ui/recipe/process_analysis_alarm_pages.h"
#include "kalvix/setup/ui/recipe/process_analysis_area_under_curve_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_cook_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_definition_pages.h"
#include "kalvix/setup/ui/recipe/process_analysis_humidity_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_hwi_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_max_min_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_rise_fall_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_solar_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_time_at_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_wave_solder_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_zone_pages.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QSize>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace process_calculations_page {

constexpr UINT kCalculationsFilter = 1825;
constexpr UINT kCalculationsExtension = 1826;
constexpr UINT kCalculationsTitle = 1827;
// Loading and saving name the same root, so a saved file can be read back; the two have to change
// together.
constexpr const char* kCalculationsClass = "CAnalysisParametersFile";
constexpr const char* kCalculationsRoot = "AnalysisParametersFile";
constexpr int kCalculationsMinimumRows = 3;
// The least room of the analysis page shown.
constexpr QSize kCalculationsPlaceMinimum(420, 300);
constexpr int kCalculationsMinimumItemHeight = 13;
// Stands for a combined entry: its page edits a maximum/minimum set and a time-at-level set of the
// same instance.
constexpr int kHumidityEntryType = 19;
constexpr int kF0EntryType = 10;
constexpr int kChillEntryType = 4;
constexpr UINT kChillEntryTitle = 148;

// A food recipe's own chill rise/fall set, null for other recipes.
CRiseFallAnalysisParameters* ChillSetOf(const CRecipe& recipe)
{
    // Both casts can fail: the recipe may not be a food recipe, or its rise/fall set may be absent
    // or of another class. Callers get null in each case.
    const auto* food = dynamic_cast<const CFoodRecipe*>(&recipe);
    return food != nullptr ? dynamic_cast<CRiseFallAnalysisParameters*>(food->GetRiseFallParameters()) : nullptr;
}

// The list title of an analysis type of instance 0; 0 for types without a
// page of their own.
UINT TitleOfType(int type, bool puForF0)
{
    // A new type needs a title here as well as a case in MakeProcessAnalysisPage. Types 19, 23, 28
    // and 29 return 0 here because OfferedAnalysisEntries gives them their titles itself.
    switch (type) {
    case 2: return 423;
    case 3: return 424;
    case 4: return 425;
    case 5: return 426;
    case 6: return 427;
    case 7: return 2610;
    case 8: return 333;
    case 9: return 331;
    // The same analysis is listed under one of two names, depending on the user's options.
    case 10: return puForF0 ? 565 : 2637;
    case 12: return 947;
    case 24: return 2757;
    case 25: return 24147;
    case 26: return 1641;
    default: return 0;
    }
}

bool IsFamilyOf(int family, std::initializer_list<int> families)
{
    return std::find(families.begin(), families.end(), family) != families.end();
}

} // namespace process_calculations_page

// Makes the page for one entry, or returns null when the recipe lacks the set or holds it as
// another class; BuildAnalysisList then leaves the entry out. The page keeps a pointer to the
// recipe's set, so it must be deleted before that set goes away.
std::unique_ptr<CPPageProcessAnalysisDlg> MakeProcessAnalysisPage(const SAnalysisEntry& entry, CRecipe& recipe,
                                                                   CVekfile* run, COven* oven, CProduct* product,
                                                                   int probes, QWidget* parent)
{
    using namespace process_calculations_page;
    // The chill set is reached through the food recipe itself, so it is handled before the general
    // lookup by type and instance. Other rise/fall entries go on to the switch.
    if (entry.type == kChillEntryType && entry.instance == CFoodRecipe::kRiseFallInstance) {
        if (CRiseFallAnalysisParameters* chill = ChillSetOf(recipe))
            return std::make_unique<CPPageProcessAnalysisRiseFallChillDlg>(parent, chill, run, product, probes);
        return nullptr;
    }
    CAnalysisParameters* parameters = recipe.FindAnalysisParameters(entry.type, entry.instance);
    switch (entry.type) {
    case kHumidityEntryType: {
        // The humidity entry edits the instance's maximum/minimum and
        // time-at-level sets.
        auto* values = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
            recipe.FindAnalysisParameters(CMaximumMinimumAnalysisParameters::kTypeCode, entry.instance));
        auto* times = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
            recipe.FindAnalysisParameters(CTimeAtMeasurementAnalysisParameters::kTypeCode, entry.instance));
        // The page needs both sets; with one of them absent there is no humidity entry.
        if (values && times)
            return std::make_unique<CPPageProcessAnalysisHumidityDlg>(parent, values, times, run, product, probes);
        return nullptr;
    }
    case CMaximumMinimumAnalysisParameters::kTypeCode:
        if (auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisMaxMinDlg>(parent, maxMin, run, oven, product, probes);
        return nullptr;
    case CTimeAtMeasurementAnalysisParameters::kTypeCode:
        if (auto* timeAt = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisTimeAtTempDlg>(parent, timeAt, run, oven, product, probes);
        return nullptr;
    case CWaveSolderAnalysisParameters::kTypeCode:
        // The wave solder page is also told the recipe type, which the other pages here are not.
        if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisWaveSolderDlg>(parent, wave, run, product, probes,
                                                                         recipe.GetRecipeType());
        return nullptr;
    case CRiseFallAnalysisParameters::kTypeCode:
        if (auto* riseFall = dynamic_cast<CRiseFallAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisRiseFallDlg>(parent, riseFall, run, product, probes);
        return nullptr;
    case CSlopeAnalysisParameters::kTypeCode:
        if (auto* slopes = dynamic_cast<CSlopeAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisSlopesDlg>(parent, slopes, run, oven, product, probes);
        return nullptr;
    case CPeakDifferenceAnalysisParameters::kTypeCode:
        if (auto* peak = dynamic_cast<CPeakDifferenceAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisPeakDiffDlg>(parent, peak, run, oven);
        return nullptr;
    case CQIAnalysisParameters::kTypeCode:
        if (auto* qi = dynamic_cast<CQIAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisQIDlg>(parent, qi, run, product, probes);
        return nullptr;
    case CRampUpAnalysisParameters::kTypeCode:
        if (auto* ramp = dynamic_cast<CRampUpAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisRampUpDlg>(parent, ramp, run, product, probes);
        return nullptr;
    case CRisingTempAnalysisParameters::kTypeCode:
        if (auto* rising = dynamic_cast<CRisingTempAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisRisingTempDlg>(parent, rising, run, product, probes);
        return nullptr;
    case CTemperatureDifferenceAnalysisParameters::kTypeCode:
        if (auto* difference = dynamic_cast<CTemperatureDifferenceAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisTempDiffDlg>(parent, difference, run, product, probes);
        return nullptr;
    case CHWIAnalysisParameters::kTypeCode:
        if (auto* hwi = dynamic_cast<CHWIAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisHWIDlg>(parent, hwi, run, product, probes);
        return nullptr;
    case CAreaUnderCurveAnalysisParameters::kTypeCode:
        if (auto* area = dynamic_cast<CAreaUnderCurveAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisAreaUnderCurveDlg>(parent, area, run, product, probes);
        return nullptr;
    case CVantrelValueAnalysisParameters::kTypeCode:
        if (auto* value = dynamic_cast<CVantrelValueAnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisVantrelValueDlg>(parent, value, run, product, probes);
        return nullptr;
    case kF0EntryType:
        // F0 and cook value share one parameter class, so the cast cannot tell them apart; the
        // entry's type code picks the page.
        if (auto* f0 = dynamic_cast<CF0AnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisF0Dlg>(parent, f0, run, product, probes);
        return nullptr;
    case CF0AnalysisParameters::kCookValueTypeCode:
        if (auto* cook = dynamic_cast<CF0AnalysisParameters*>(parameters))
            return std::make_unique<CPPageProcessAnalysisCookDlg>(parent, cook, run, product, probes);
        return nullptr;
    case CSolarAnalysisParameters::kTypeCode:
        if (auto* solar = dynamic_cast<CSolarAnalysisParameters*>(parameters)) {
            auto page = std::make_unique<CPPageProcessAnalysisSolarDlg>(parent, solar, run, product, probes);
            page->m_pRecipe = &recipe;
            // Two solar entries can point at the same set: variant 0 opens its normal page and
            // variant 1 the time window page.
            page->m_bTimeWindow = entry.variant == 1 ? TRUE : FALSE;
            return page;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

// Walks the recipe's sets in their stored order and turns those allowed by the product family, the
// run's lock and the customisation into list entries. The order of the result is the order of the
// list.
std::vector<SAnalysisEntry> OfferedAnalysisEntries(const CRecipe& recipe, const SAnalysisOffer& offer)
{
    using namespace process_calculations_page;
    // Without a callback nothing is filtered out, so every kind, category and type counts as
    // shown.
    auto shown = [&offer](int kind, int category, int type) {
        return !offer.isShown || offer.isShown(kind, category, static_cast<unsigned>(type));
    };
    const int family = offer.productFamily;
    const bool humidityAllowed = IsFamilyOf(family, {kFamilyFood, kFamilyKiln, kFamilyOven}) && shown(0, 0, 19);
    const bool cookAllowed = family == kFamilyFood && offer.showCook;
    const bool risingAllowed = IsFamilyOf(family, {kFamilyFood, kFamilyOven});
    // A locked run narrows the choice by family: type 7 alone for the oven family, type 10 alone
    // for food, and no limit for the others. The customisation is asked only when the run is not
    // locked.
    auto offered = [&](int counted) {
        if (!offer.lockedRun)
            return shown(0, 0, counted);
        if (family == kFamilyOven)
            return counted == 7;
        if (family == kFamilyFood)
            return counted == 10;
        return true;
    };
    const int recipeType = recipe.GetRecipeType();
    std::vector<SAnalysisEntry> entries;
    // This entry comes first in the list. The loop below cannot add it a second time, because
    // TitleOfType has no title for type 23.
    if (family == kFamilyReflow && (recipeType == 7 || recipeType == 11) && recipe.FindAnalysisParameters(23, 0) &&
        shown(0, 4, 23))
        entries.push_back({23, 0, 0, 171});
    for (int i = 0; i < recipe.GetAnalysisParametersCount(); ++i) {
        const CAnalysisParameters* set = recipe.GetAnalysisParameters(i);
        if (set == nullptr)
            continue;
        const int type = set->GetType();
        const int instance = set->GetInstance();
        // Cook value needs the food family as well as the option that shows it.
        if (type == 24 && !cookAllowed)
            continue;
        // Cook value counts as F0 here, so a locked food run keeps both: type 24 is tested as 10.
        // Humidity is tested as 19 and drops out of a locked food or oven run.
        if (!offered(type == 24 ? 10 : type))
            continue;
        // Sets of another instance get no entry of their own. The one exception is the type 19 set
        // of instance 3, which stands for the humidity page.
        if (instance != 0) {
            // The humidity page edits the instance-3 maximum/minimum and
            // time-at-temperature sets; in the Food line it follows the F0
            // and cook entries.
            if (type == 19 && instance == 3 && humidityAllowed && recipe.FindAnalysisParameters(2, 3) &&
                recipe.FindAnalysisParameters(3, 3)) {
                const SAnalysisEntry humidity{19, 3, 0, 2639};
                if (family == kFamilyFood) {
                    // The number of F0 and cook entries serves as the insert position, which
                    // relies on these leading the list. With F0 and cook at indexes 0 and 1 the
                    // count is 2, and humidity becomes the third entry.
                    const auto before = std::count_if(entries.begin(), entries.end(), [](const SAnalysisEntry& e) {
                        return e.type == 10 || e.type == 24;
                    });
                    entries.insert(entries.begin() + before, humidity);
                } else {
                    entries.push_back(humidity);
                }
            }
            continue;
        }
        // Solar sets show only for recipe types 12 to 16, and types 14 and 15 get a second entry
        // for the time window. Recipe type 13 thus gives one entry, type 14 two.
        if (type == 28) {
            if (recipeType >= 12 && recipeType <= 16)
                entries.push_back({28, 0, 0, static_cast<UINT>(GetSolarAnalysisNameId(recipeType))});
            if (recipeType == 14 || recipeType == 15)
                entries.push_back({28, 0, 1, 1714});
            continue;
        }
        if (type == 29) {
            if (risingAllowed)
                entries.push_back({29, 0, 0, 33647});
            continue;
        }
        // A title of 0 means that the type has no page of its own, and the set is passed over.
        if (const UINT title = TitleOfType(type, offer.puForF0))
            entries.push_back({type, 0, 0, title});
    }
    // A food recipe's chill set follows the F0, cook and humidity entries.
    if (!offer.lockedRun && family == kFamilyFood && shown(1, 3, kChillEntryType) && ChillSetOf(recipe) != nullptr) {
        // Counts the leading entries in the same way, now with humidity among them: F0, cook and
        // humidity in front give position 3. This has to run after the loop, when those entries
        // are in place.
        const auto before = std::count_if(entries.begin(), entries.end(), [](const SAnalysisEntry& e) {
            return e.type == kF0EntryType || e.type == 24 || e.type == kHumidityEntryType;
        });
        entries.insert(entries.begin() + before,
                       SAnalysisEntry{kChillEntryType, CFoodRecipe::kRiseFallInstance, 0, kChillEntryTitle});
    }
    return entries;
}

// The page's tab caption.
constexpr UINT kCalculationsPageCaption = 38626;

// Lays out the list and buttons on the left and an empty place on the right, into which the
// analysis pages are put. No page is made before OnSetActive, as the list depends on the recipe at
// that moment.
CPPageProcessRecipeCalculationsDlg::CPPageProcessRecipeCalculationsDlg(CPSheetProcess* sheet, CVekfile* run,
                                                                       BOOL recipePassword)
    : CPropertyPage(IDD, kCalculationsPageCaption), m_bRecipePassword(recipePassword), m_pSheet(sheet), m_pRun(run)
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = new QListWidget;
    m_list->setMaximumWidth(200);
    left->addWidget(AddControl(m_list, IDC_LIST));
    for (auto [id, text] : {std::pair{IDC_LOAD, "Load..."}, std::pair{IDC_SAVE, "Save..."}})
        left->addWidget(AddControl(new QPushButton(QString::fromLatin1(text)), id));
    left->addWidget(AddControl(new QLabel, IDC_NOT_EDITABLE));
    left->addStretch(1);
    layout->addLayout(left);
    auto* place = new QWidget;
    place->setMinimumSize(process_calculations_page::kCalculationsPlaceMinimum);
    layout->addWidget(AddControl(place, IDC_PLACE), 1);
    // The analysis page is not in a layout, so the place's resize events are watched to resize it
    // by hand.
    place->installEventFilter(this);
    // Changes made by code run under a signal blocker; this connection is meant for the user's own
    // selections.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { OnAnalysisSelChange(); });
    connect(GetDlgItemAs<QPushButton>(IDC_LOAD), &QPushButton::clicked, this, [this] { OnLoadParameters(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSaveParameters(); });
}

CPPageProcessRecipeCalculationsDlg::~CPPageProcessRecipeCalculationsDlg()
{
    // Runs while the list and the place still exist: Qt deletes child widgets later, in the base
    // class destructor, and the pages are already gone from the place by then.
    DeleteAnalysisPages();
}

// Null when there is no sheet, process file or recipe; callers test for it before they use the
// file.
CRecipe* CPPageProcessRecipeCalculationsDlg::Recipe() const
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    return file ? file->GetRecipe() : nullptr;
}

CPPageProcessAnalysisDlg* CPPageProcessRecipeCalculationsDlg::GetPage(int index) const
{
    // A row of -1, which the list reports when nothing is selected, gives null as well.
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

BOOL CPPageProcessRecipeCalculationsDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetDlgItemString(this, IDC_NOT_EDITABLE, CString(LoadStringText(IDS_NOT_EDITABLE).c_str()));
    m_list->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

// Builds the pages afresh each time the tab comes up, so they follow changes to the oven, the
// product or the locks made on other tabs, and then selects the earlier row again.
BOOL CPPageProcessRecipeCalculationsDlg::OnSetActive()
{
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    if (options == nullptr || recipe == nullptr)
        return CPropertyPage::OnSetActive();
    // The controls have to exist before the lines below enable them and fill the list.
    EnsureBuilt();
    m_nProbeCount = file->GetProduct() ? file->GetProduct()->GetProbeMapEntryCount() : 0;
    // A product without probe map entries, or no product at all, falls back to the default number
    // of probes from the options.
    if (m_nProbeCount == 0)
        m_nProbeCount = options->GetDefaultNumberOfProbes();
    // A protected process file has to be unlocked before anything can be edited. The recipe's own
    // password counts as well, but only if the page was created with that check switched on.
    m_bEditable = !file->IsPasswordProtected() || file->IsUnlocked();
    if (m_bRecipePassword && recipe->IsPasswordProtected() && !recipe->IsUnlocked())
        m_bEditable = false;
    EnableDlgItem(this, IDC_LOAD, m_bEditable);
    GetDlgItem(IDC_NOT_EDITABLE)->setVisible(!m_bEditable);
    BuildAnalysisList(m_bEditable);
    // OnAnalysisSelChange ignores the row held in m_nRestore, so this is set to -1 first. With row
    // 2 to restore, the handler then sees 2 against -1 and shows the page; without the reset it
    // would return with nothing shown. An empty list reports -1 and is left alone.
    const int restore = m_nRestore;
    m_nRestore = -1;
    // Selecting the row would run the handler through the signal; it is blocked so that the direct
    // call below is the only one.
    const QSignalBlocker blocker(m_list);
    m_list->setCurrentRow(restore >= 0 && restore < m_list->count() ? restore : 0);
    OnAnalysisSelChange();
    return CPropertyPage::OnSetActive();
}

// Empties pages, entries and list together, as they share one index. Values typed into the shown
// page and not yet stored are lost, so a caller that needs them has to run UpdateData(TRUE) first.
void CPPageProcessRecipeCalculationsDlg::DeleteAnalysisPages()
{
    for (CPPageProcessAnalysisDlg* page : m_pages)
        delete page;
    m_pages.clear();
    m_entries.clear();
    if (m_list) {
        // Clearing the list changes its current row. Unblocked, that would call
        // OnAnalysisSelChange while m_current still points at a deleted page.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
    }
    m_current = nullptr;
}

void CPPageProcessRecipeCalculationsDlg::BuildAnalysisList(BOOL editable)
{
    using namespace process_calculations_page;
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    // Nothing has been deleted at this point, so without an oven the pages built earlier stay as
    // they are.
    if (options == nullptr || recipe == nullptr || file->GetOven() == nullptr)
        return;
    const int mode = m_pSheet->GetEditMode();
    // The product goes to the pages only when a process file is being edited; in the other modes
    // they get null.
    CProduct* product = mode == CPSheetProcess::kModeProcessFile ? file->GetProduct() : nullptr;
    // The pages point into the recipe's sets, so they go before AdaptToOven changes the recipe.
    DeleteAnalysisPages();
    if (!recipe->IsCompatibleWithOven(file->GetOven(), 1))
        recipe->AdaptToOven(*file->GetOven());
    SAnalysisOffer offer;
    offer.productFamily = options->GetProductFamily();
    // The lock narrows the list only for a run; a locked process file or recipe still lists its
    // analyses, read-only.
    offer.lockedRun = mode == CPSheetProcess::kModeRun && m_pSheet->IsPasswordLocked();
    offer.showCook = options->GetShowF0CookValue() != 0;
    offer.puForF0 = options->GetShowPuForFo() != 0;
    offer.isShown = m_pSheet->GetDocument().isAnalysisShown;
    QWidget* place = GetDlgItem(IDC_PLACE);
    for (const SAnalysisEntry& entry : OfferedAnalysisEntries(*recipe, offer)) {
        std::unique_ptr<CPPageProcessAnalysisDlg> page =
            MakeProcessAnalysisPage(entry, *recipe, m_pRun, file->GetOven(), product, m_nProbeCount, place);
        // Skipped before the list, the entries or the pages have grown, which keeps their indexes
        // equal.
        if (!page)
            continue;
        // The definitions page gets the sheet's own way of asking for a parameters file, if there
        // is one, before it is initialised.
        if (auto* definitions = dynamic_cast<CPPageProcessAnalysisDefinitionsDlg*>(page.get());
            definitions != nullptr && m_pSheet->GetDocument().analysisParametersFile)
            definitions->m_fileRequest = m_pSheet->GetDocument().analysisParametersFile;
        // Initialising comes first, since SetEditable works on the page's controls. The page then
        // stays hidden until ShowAnalysisPage loads its values.
        page->EnsureInitialised();
        page->SetEditable(editable);
        page->hide();
        m_list->addItem(kalvix::ui::ToQString(CString(LoadStringText(entry.titleId).c_str())));
        m_entries.push_back(entry);
        // Ownership passes from the unique_ptr to m_pages, and DeleteAnalysisPages frees it.
        m_pages.push_back(page.release());
    }
    // Room for the entries, and for three rows at least.
    const QFontMetrics metrics(m_list->font());
    const int itemHeight = std::max(kCalculationsMinimumItemHeight, metrics.height() + metrics.leading() + 1);
    const int rows = std::max(kCalculationsMinimumRows, m_list->count());
    // One row's height is added as a margin. With items 16 pixels high and two entries, the
    // minimum of three rows applies and the list becomes (3 + 1) × 16 = 64 pixels high.
    m_list->setFixedHeight((rows + 1) * itemHeight);
}

// Stores and validates the page, hiding it only if that worked. On failure it stays visible with
// the user's input, and the caller must not show another page.
bool CPPageProcessRecipeCalculationsDlg::LeaveAnalysisPage(CPPageProcessAnalysisDlg* page)
{
    m_bValid = page->UpdateData(TRUE);
    page->setVisible(m_bValid == FALSE);
    return m_bValid != FALSE;
}

bool CPPageProcessRecipeCalculationsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_current != nullptr && watched == GetDlgItem(IDC_PLACE)) {
        const QSize place = static_cast<QWidget*>(watched)->size();
        // The page grows with the place but never below its size hint: a hint 600 wide in a place
        // 500 wide stays 600.
        m_current->resize(m_current->sizeHint().expandedTo(place));
    }
    return CPropertyPage::eventFilter(watched, event);
}

// Loads the page's values and brings it up in the place. The page shown before must already be
// hidden, since this does not do it.
void CPPageProcessRecipeCalculationsDlg::ShowAnalysisPage(CPPageProcessAnalysisDlg* page)
{
    QWidget* place = GetDlgItem(IDC_PLACE);
    // The place keeps the room the analysis page wants: the sheet makes it,
    // or scrolls where the screen has none.
    place->setMinimumSize(page->sizeHint().expandedTo(process_calculations_page::kCalculationsPlaceMinimum));
    page->move(0, 0);
    page->resize(std::max(page->sizeHint().width(), place->width()), std::max(page->sizeHint().height(), place->height()));
    // The values are loaded before the page becomes visible, so the user does not see the old ones
    // first.
    page->OnShowPage();
    page->show();
    m_current = page;
}

// m_nRestore holds the row of the page now shown. It moves on only when the old page could be left
// and the new one is up, so it is also the row to go back to.
void CPPageProcessRecipeCalculationsDlg::OnAnalysisSelChange()
{
    const int selection = m_list->currentRow();
    if (selection == m_nRestore)
        return;
    CPPageProcessAnalysisDlg* page = GetPage(selection);
    if (page != nullptr) {
        // With no page shown yet, as after a rebuild, there is nothing to store and the new one is
        // shown at once.
        if (m_current == nullptr || LeaveAnalysisPage(m_current)) {
            ShowAnalysisPage(page);
            m_nRestore = selection;
            return;
        }
    }
    // A page that does not validate stays, and so does the selection.
    const QSignalBlocker blocker(m_list);
    // Blocked, because the signal would start this handler again from inside itself.
    m_list->setCurrentRow(m_nRestore);
}

void CPPageProcessRecipeCalculationsDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // There is nothing to do when loading: each analysis page fills itself in OnShowPage.
    if (!pDX->m_bSaveAndValidate || m_current == nullptr)
        return;
    // Remembers the row for the next OnSetActive, which rebuilds the list and selects it again.
    m_nRestore = m_list->currentRow();
    m_bValid = m_current->UpdateData(TRUE);
    // An error in the analysis page fails the whole tab's exchange, so the sheet sees the tab as
    // invalid.
    if (!m_bValid)
        pDX->Fail();
}

// Outside run mode the shown page is stored before the question about saving, so that values just
// typed count as changes. Pages left earlier were stored then. Input that does not validate, or a
// refusal in QuerySaveChanges, keeps the sheet open.
BOOL CPPageProcessRecipeCalculationsDlg::OnQueryCancel()
{
    if (m_pSheet != nullptr && !m_pSheet->IsRunMode()) {
        if (m_current != nullptr && !m_current->UpdateData(TRUE))
            return FALSE;
        if (!m_pSheet->QuerySaveChanges())
            return FALSE;
    }
    return CPropertyPage::OnQueryCancel();
}

// Fills the request for loading (open is not 0) or saving. The request keeps the address of path,
// so the caller's string has to live until the prompt is done.
void FillAnalysisParametersFileRequest(SFilePromptRequest& request, CString& path, int open,
                                       const CString& proposed, QWidget* parent)
{
    using namespace process_calculations_page;
    // Starts in the user's recipe folder; without app services or options the path stays as the
    // caller passed it.
    if (const IAppServices* app = GetAppServices())
        if (const CGlobalOptions* options = app->GetGlobalOptions())
            path = options->GetRecipeDir();
    request.filterId = kCalculationsFilter;
    request.defaultExtensionId = kCalculationsExtension;
    request.kindNameId = kCalculationsTitle;
    request.path = &path;
    request.open = open;
    request.preview = open;
    // The class and root describe what an existing file must contain, so they are given only when
    // one is to be opened.
    if (open) {
        request.className = kCalculationsClass;
        request.rootPath = kCalculationsRoot;
    }
    request.fileName = proposed;
    request.folderKind = kFolderRecipes;
    // The recipe folder's own settings: kept to it, and to its sub-folders.
    ApplyFolderSettingsOfKind(request);
    request.parent = parent;
}

// Passed to both the load and the save of parameters, so the two treat the recipe's sets by the
// same rule.
bool CPPageProcessRecipeCalculationsDlg::IsFoodLine() const
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    return options != nullptr && options->GetProductFamily() == kFamilyFood;
}

bool CPPageProcessRecipeCalculationsDlg::PromptForPath(CString& path, int open, const CString& proposed)
{
    SFilePromptRequest request;
    FillAnalysisParametersFileRequest(request, path, open, proposed, this);
    // The question about overwriting makes sense only when saving.
    request.overwritePrompt = open ? 0 : 1;
    // A confirmed prompt that leaves no path counts as cancelled.
    return PromptFileName(request) != 0 && !path.IsEmpty();
}

// Takes a file's values into the recipe's sets in memory; the process file itself is not saved
// here.
void CPPageProcessRecipeCalculationsDlg::OnLoadParameters()
{
    using namespace process_calculations_page;
    CRecipe* recipe = Recipe();
    // The button is disabled on a read-only page, and this check holds for calls that come another
    // way.
    if (m_pSheet == nullptr || m_current == nullptr || recipe == nullptr || !m_bEditable)
        return;
    CString path;
    if (!PromptForPath(path, 1, CString()))
        return;
    // Kept even if the load below fails; OnSaveParameters proposes its name.
    m_strLastPath = path;
    CAnalysisParametersFile loaded;
    if (!LoadStoredObject(&loaded, path, kCalculationsClass, kCalculationsRoot, 1))
        return;
    loaded.SetPath(path);
    // Each set of the recipe takes the file's set of the same kind; a set the
    // file lacks, or one locked by its own password, keeps its values.
    if (!ApplyAnalysisParametersFile(loaded, *recipe, IsFoodLine()))
        AfxMessageBox(CString(LoadStringText(IDS_SOME_SETS_LOCKED).c_str()), MB_ICONEXCLAMATION);
    // Shown again directly, not by way of LeaveAnalysisPage: that would store the old values on
    // the screen over those just loaded. The hidden pages read the new values when they are next
    // shown.
    m_current->hide();
    ShowAnalysisPage(m_current);
}

// Writes the recipe's parameter sets to a file of their own. This works on a read-only page too,
// as the recipe is only read.
void CPPageProcessRecipeCalculationsDlg::OnSaveParameters()
{
    using namespace process_calculations_page;
    CRecipe* recipe = Recipe();
    // The shown page is stored first, so the file gets what is on the screen; input that does not
    // validate stops the save before the prompt.
    if (m_pSheet == nullptr || m_current == nullptr || recipe == nullptr || !m_current->UpdateData(TRUE))
        return;
    CString path;
    // Proposes the last file's bare name: a last path ending in "Line2.abc" gives "Line2".
    const CString proposed = RemoveFileExtension(GetFileNameFromPath(m_strLastPath.GetString()).GetString());
    if (!PromptForPath(path, 0, proposed))
        return;
    m_strLastPath = path;
    CAnalysisParametersFile saved;
    saved.SetPath(path);
    FillAnalysisParametersFile(saved, *recipe, IsFoodLine());
    CString extension(LoadStringText(kCalculationsExtension).c_str());
    // The text is written as a file pattern; without its star, one such as "*.abc" becomes the
    // plain extension ".abc".
    extension.Remove('*');
    SaveStoredObject(&saved, path, extension, kCalculationsRoot);
}
