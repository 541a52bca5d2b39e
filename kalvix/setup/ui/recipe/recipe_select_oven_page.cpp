/*
 * Lets the user pick an oven file and sets up the recipe and the wizard's process file for it.
 * Filling a list that has ovens, moving the selection and browsing all end in SetChosenPath, which
 * just notes the path. When the page saves its data, DoDataExchange calls TakeChosenOven, which
 * loads the file into a copy, restarts the recipe if the path differs from the recipe's own, and
 * fits zones, types, alarms and line speed to the oven. The recipe and oven objects are
 * overwritten in place, since other wizard pages hold pointers to them.
 */
#include "kalvix/setup/ui/recipe/recipe_select_oven_page.h"

#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/storage/ui/path_window.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "platform/afx/collections.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace recipe_select_oven_page {
constexpr UINT kSelectOvenFilter = 361;
constexpr UINT kSelectOvenPattern = 362;
constexpr UINT kSelectOvenDialogTitle = 1283;
constexpr UINT kSelectOvenFixedFolderNote = 1317;
constexpr UINT kSelectOvenLockedNote = 40100;
constexpr UINT kSelectOvenInstructions = 2200;
constexpr UINT kSelectOvenNoPath = 2203;

CString SelectOvenText(UINT id)
{
    return oven_setup_wizard_pages::IndustryText(id);
}

// An empty first path matches nothing, not even another empty path. The comparison ignores case,
// as Windows file names do.
bool SelectOvenSamePath(const CString& a, const CString& b)
{
    return !a.IsEmpty() && a.CompareNoCase(b) == 0;
}
} // namespace recipe_select_oven_page

// Does nothing when the recipe has no maximum/minimum parameters. A furnace needs the export
// option as well as the family, so with null options it counts as not exporting and loses the
// alarm.
void FitWindowSpreadAlarm(CRecipe& recipe, int productFamily, const CGlobalOptions* options)
{
    auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisParameters*>(recipe.FindAnalysisParameters(2, 0));
    if (maxMin == nullptr)
        return;
    const int windowSpread = CMaximumMinimumAnalysisParameters::alarmWindowSpread;
    const bool brenhold = productFamily == kFamilyFurnace && options != nullptr && options->GetBrenholdExport();
    if (productFamily == kFamilyReflow || brenhold) {
        // An alarm already there is kept with its settings. A default one is added when it is
        // missing, so repeated calls do not pile up duplicates.
        if (maxMin->FindAlarmParameters(windowSpread) == nullptr)
            maxMin->AddDefaultAlarmParameters(windowSpread);
    } else {
        maxMin->DeleteAlarmParametersById(windowSpread);
    }
}

CRecipeSetupWizardSelectOvenDlg::CRecipeSetupWizardSelectOvenDlg(CWizard* wizard, CRecipe* recipe,
                                                                 CProcessFile* processFile, int* rebuildCalculations,
                                                                 RecipeFactory factory, int fixedType, int ovenType)
    : CWizardDlgBase(IDD, wizard), m_pRecipe(recipe), m_pProcessFile(processFile),
      m_pRebuildCalculations(rebuildCalculations), m_createRecipe(std::move(factory)), m_bFixedType(fixedType),
      m_nOvenType(ovenType)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    layout->addWidget(AddControl(new QLabel, IDC_FOLDER_NOTE), 0, 0, 1, 2);
    m_list = new COvenFileListBox;
    layout->addWidget(AddControl(m_list, IDC_OVEN_LIST), 1, 0, 2, 1);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Browse...")), IDC_BROWSE), 1, 1);
    layout->addWidget(AddControl(new QLabel, IDC_PATH), 3, 0, 1, 2);
    auto* note = new QLabel;
    note->setWordWrap(true);
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), 4, 0, 1, 2);
    // currentRowChanged also fires when code changes the row, which is why FillOvenList and
    // OnBrowse block the list's signals while they work on it.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { OnListSelectionChanged(); });
    connect(GetDlgItemAs<QPushButton>(IDC_BROWSE), &QPushButton::clicked, this, [this] { OnBrowse(); });
}

CRecipeSetupWizardSelectOvenDlg::~CRecipeSetupWizardSelectOvenDlg() = default;

CString CRecipeSetupWizardSelectOvenDlg::GetPageTitle()
{
    return recipe_select_oven_page::SelectOvenText(IDS_TITLE);
}

int CRecipeSetupWizardSelectOvenDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CRecipeSetupWizardSelectOvenDlg::OnInitDialog()
{
    using namespace recipe_select_oven_page;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(kSelectOvenLockedNote));
    SetDlgItemText(IDC_FOLDER_NOTE, SelectOvenText(kSelectOvenInstructions));
    // This text stands until a path is chosen. FillOvenList leaves it alone when the list stays
    // empty, so it has to be set before that call.
    SetDlgItemText(IDC_PATH, SelectOvenText(kSelectOvenNoPath));
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options != nullptr && options->GetFixOvenDir()) {
        GetDlgItem(IDC_BROWSE)->hide();
        SetDlgItemText(IDC_FOLDER_NOTE, SelectOvenText(kSelectOvenFixedFolderNote));
    }
    FillOvenList();
    return TRUE;
}

void CRecipeSetupWizardSelectOvenDlg::FillOvenList()
{
    using namespace recipe_select_oven_page;
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return;
    // Held to the end of the function, because filling and selecting would otherwise call
    // OnListSelectionChanged for passing rows. The chosen path is therefore set by hand at the
    // end.
    const QSignalBlocker blocker(m_list);
    const CString folder = options->GetOvenDir();
    const CString pattern = SelectOvenText(kSelectOvenPattern);
    const int recurse = options->GetSearchSubOvenDir();
    if (m_bFixedType) {
        CUIntArray types;
        types.Add(static_cast<UINT>(m_nOvenType));
        m_list->FillListByOvenType(folder.GetString(), pattern.GetString(), recurse, true, &types, 0);
    } else {
        m_list->FillList(folder.GetString(), pattern.GetString(), recurse, true, 0, 0);
    }
    // The recipe's own oven has precedence. A negative result means that the recipe names no oven
    // or that the list lacks it.
    int found = m_pRecipe != nullptr && !m_pRecipe->GetOvenFile().IsEmpty()
                    ? m_list->FindFile(m_pRecipe->GetOvenFile().GetString())
                    : -1;
    // The proposed oven is tried when the recipe names no oven or names that same one, so it does
    // not displace a different oven of the recipe. It is added to the list if it is not there yet
    // and the file exists; a proposal whose file is gone is ignored.
    if (found < 0 && (m_pRecipe == nullptr || m_pRecipe->GetOvenFile().IsEmpty() ||
                      m_pRecipe->GetOvenFile() == m_strProposedOven) &&
        !m_strProposedOven.IsEmpty()) {
        found = m_list->FindFile(m_strProposedOven.GetString());
        if (found < 0 && kalvix::afx::PathExists(m_strProposedOven.GetString())) {
            m_list->AddFile(m_strProposedOven.GetString(), true);
            found = m_list->FindFile(m_strProposedOven.GetString());
        }
    }
    if (m_list->count() == 0) {
        // Nothing to choose: the path line keeps saying so.
        m_strChosenPath.Empty();
        return;
    }
    // With neither oven found the first row is selected, so a list with entries ends with a row
    // and a path chosen.
    m_list->setCurrentRow(found >= 0 ? found : 0);
    SetChosenPath(m_list->GetSelectedFileName());
}

// The member keeps the full path for loading. The label shows a form fitted to its width, with the
// full path as its tooltip.
void CRecipeSetupWizardSelectOvenDlg::SetChosenPath(const CString& path)
{
    m_strChosenPath = path;
    if (auto* label = GetDlgItemAs<QLabel>(IDC_PATH)) {
        label->setText(kalvix::ui::ToQString(FitPathToWindow(path, label)));
        label->setToolTip(kalvix::ui::ToQString(path));
    }
}

void CRecipeSetupWizardSelectOvenDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (!show)
        return;
    UpdateData(FALSE);
    // A page without a recipe has nothing to lock and stays editable.
    const bool editable = m_pRecipe == nullptr || !m_pRecipe->IsPasswordProtected() || m_pRecipe->IsUnlocked();
    EnableDlgItem(IDC_OVEN_LIST, editable ? TRUE : FALSE);
    EnableDlgItem(IDC_BROWSE, editable ? TRUE : FALSE);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!editable);
    m_list->setFocus(Qt::OtherFocusReason);
}

void CRecipeSetupWizardSelectOvenDlg::OnListSelectionChanged()
{
    SetChosenPath(m_list->GetSelectedFileName());
}

// Without a fixed type any file is taken here, and TakeChosenOven finds out later whether it
// loads. With a fixed type the file is loaded into a temporary oven, so a refusal changes neither
// the process file nor the chosen path.
bool CRecipeSetupWizardSelectOvenDlg::AcceptBrowsedFile(const CString& path)
{
    if (!m_bFixedType)
        return true;
    COven probe;
    // The tests run from left to right: the type code is read after a successful load, since
    // before that the probe says nothing about the file.
    if (IsOvenFile(path, 0) && LoadOven(&probe, path, 0, 0) && probe.GetOvenTypeCode() == m_nOvenType)
        return true;
    ShowMessageBoxText(recipe_select_oven_page::SelectOvenText(IDS_WRONG_OVEN_TYPE), MB_ICONEXCLAMATION, FALSE, 0, 0,
                       this);
    return false;
}

void CRecipeSetupWizardSelectOvenDlg::OnBrowse()
{
    using namespace recipe_select_oven_page;
    CString path;
    if (const IAppServices* app = GetAppServices())
        if (const CGlobalOptions* options = app->GetGlobalOptions())
            path = options->GetOvenDir();
    SFilePromptRequest request;
    request.filterText = SelectOvenText(kSelectOvenFilter);
    request.defaultExtensionText = SelectOvenText(kSelectOvenPattern);
    request.kindNameText = SelectOvenText(kSelectOvenDialogTitle);
    // The prompt starts from the oven folder held in this local string and leaves its result
    // there, so the string has to live until PromptFileName returns.
    request.path = &path;
    request.open = 1;
    request.className = "COven";
    request.rootPath = "Oven";
    request.folderKind = kFolderOvens;
    request.validator = [this](const CString& candidate) { return AcceptBrowsedFile(candidate); };
    request.parent = this;
    if (PromptFileName(request) == 0 || path.IsEmpty())
        return;
    SetChosenPath(path);
    // Blocked so that a row change while the file is added cannot replace the path set just above.
    const QSignalBlocker blocker(m_list);
    m_list->AddFile(path.GetString(), true);
}

void CRecipeSetupWizardSelectOvenDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Nothing is checked when the page is being filled, nor when the factory, the recipe, the
    // process file or its oven is absent. In those cases the page can be left with no oven chosen.
    if (!pDX->m_bSaveAndValidate || !m_createRecipe || m_pProcessFile == nullptr ||
        m_pProcessFile->GetOven() == nullptr || m_pRecipe == nullptr)
        return;
    using namespace recipe_select_oven_page;
    // A path and a selected row are both required. A missing path brings the exclamation icon, a
    // path without a selected row the stop icon, and either one keeps the user on the page.
    if (m_strChosenPath.IsEmpty() || m_list->currentRow() < 0) {
        ShowMessageBoxText(SelectOvenText(IDS_NO_OVEN), m_strChosenPath.IsEmpty() ? MB_ICONEXCLAMATION : MB_ICONSTOP,
                           FALSE, 0, 0, this);
        pDX->Fail();
        return;
    }
    if (!TakeChosenOven())
        pDX->Fail();
}

bool CRecipeSetupWizardSelectOvenDlg::TakeChosenOven()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    // The oven is loaded before anything changes: a file that does not load
    // leaves the recipe and the process file as they were.
    COven loaded(*m_pProcessFile->GetOven());
    if (!LoadOven(&loaded, m_strChosenPath, 1, 0))
        return false;
    // Decided now, because SetOvenFile further down makes the two paths equal.
    const bool anotherOven = !recipe_select_oven_page::SelectOvenSamePath(m_strChosenPath, m_pRecipe->GetOvenFile());
    const int family = options != nullptr ? options->GetProductFamily() : kFamilyNone;
    const bool overrideDefaults = options != nullptr && options->GetOverrideRecipeWizardDefaults() != 0;
    // Another oven restarts the recipe from the factory's defaults. A factory that returns nothing
    // fails here, before the recipe or the process file is touched.
    if (anotherOven) {
        std::unique_ptr<CRecipe> fresh = m_createRecipe();
        if (!fresh)
            return false;
        // The installation's own defaults for a new reflow recipe.
        if (auto* reflow = dynamic_cast<CReflowRecipe*>(fresh.get()); reflow != nullptr && overrideDefaults &&
                                                                      family == kFamilyReflow) {
            reflow->SetReflowTemperature(CDegreesC(options->GetOverrideLiquidusTemp(), kUnitCelsius));
            reflow->SetLimitTemperature2(CDegreesC(options->GetOverrideRiseTimeFromTemp(), kUnitCelsius));
            reflow->SetLimitTemperature3(CDegreesC(options->GetOverrideRiseTimeToTemp(), kUnitCelsius));
            reflow->SetLimitTemperature4(CDegreesC(options->GetOverrideRiseTimeFromTempToPeak(), kUnitCelsius));
        }
        // Copied into the existing recipe instead of taking its place, because the wizard and its
        // other pages hold this pointer.
        m_pRecipe->CopyFrom(*fresh, 1);
        if (m_pRebuildCalculations != nullptr)
            *m_pRebuildCalculations = 1;
    }
    // The oven object stays and takes over the loaded contents, since pages were given its address
    // when they were made. The path is set after the assignment, so the assignment cannot
    // overwrite it.
    COven* oven = m_pProcessFile->GetOven();
    *oven = loaded;
    oven->SetFilePath(m_strChosenPath);
    m_pRecipe->SetOvenFile(m_strChosenPath);
    if (!anotherOven) {
        // The recipe stays as the user left it; it only follows the zones of
        // the oven file when these changed since.
        if (!m_pRecipe->IsCompatibleWithOven(oven, 1))
            m_pRecipe->AdaptToOven(*oven);
        m_pProcessFile->ResetLineSpeedDistances();
        return true;
    }
    // The count goes first, so that the zone indexes used in the loop exist in the settings.
    COvenSettings& settings = m_pRecipe->GetOvenSettings();
    settings.SetZoneCount(oven->GetZoneCount());
    for (int zone = 0; zone < oven->GetZoneCount(); ++zone)
        settings.SetZoneHeated(zone, oven->GetZone(zone)->IsHeated());
    // Oven type 3 gives recipe type 7, type 5 gives 11 and type 1 gives 9. Another type, say 2,
    // gives recipe type 0, and the oven in the process file is set to 0 as well. The wizard reads
    // the recipe type later: in the quick set-up, 7 and 11 go from the zone temperatures straight
    // to the save page.
    if (family == kFamilyReflow) {
        const int ovenType = oven->GetOvenTypeCode();
        if (ovenType == 3 || ovenType == 5) {
            m_pRecipe->SetRecipeType(ovenType == 3 ? 7 : 11);
            m_pProcessFile->SetUpWaveSolder();
        } else if (ovenType == 1) {
            m_pRecipe->SetRecipeType(9);
        } else {
            m_pRecipe->SetRecipeType(0);
            oven->SetOvenTypeCode(0);
        }
    }
    FitWindowSpreadAlarm(*m_pRecipe, family, options);
    // The type is read again because the reflow branch may have changed it. A reflow oven loaded
    // with type 4 is 0 by now and gets its line speed initialised; in another family type 4 skips
    // this block.
    if (oven->GetOvenTypeCode() != 4) {
        m_pRecipe->GetLineSpeed().Initialise(0, 1);
        if (overrideDefaults)
            m_pRecipe->GetLineSpeed().SetFirstSpeed(options->GetOverrideLinespeed());
    }
    // Runs after the zone count and heated flags are set, so that adapting deals with what those
    // steps left unmatched.
    if (!m_pRecipe->IsCompatibleWithOven(oven, 1))
        m_pRecipe->AdaptToOven(*oven);
    // A solar recipe's times follow from its other settings.
    if (auto* solar = dynamic_cast<CSolarRecipe*>(m_pRecipe); solar != nullptr && family == kFamilySolar)
        solar->SyncSolarTimes();
    // The switch is set either way, on for reflow and solar and off for other families, whatever
    // the default recipe brought along.
    if (auto* slopes = dynamic_cast<CSlopeAnalysisParameters*>(m_pRecipe->FindAnalysisParameters(5, 0)))
        slopes->SetCalculationSwitch(family == kFamilyReflow || family == kFamilySolar ? 1 : 0);
    m_pProcessFile->ResetLineSpeedDistances();
    return true;
}
