/*
 * Lets the user pick or start the oven, recipe and product of a process file, then names, saves
 * and unlocks that file. The three pick pages share CProcessSetupSelectPage: on showing, it calls
 * the derived FillList, and on leaving, the derived DoDataExchange copies the chosen file into the
 * process file's own object. Order matters, because the oven type set on the earlier pages decides
 * which recipe and product types the later lists offer. A candidate file is read into a separate
 * object first. The save and password pages supply the process file's data and texts to shared
 * base pages.
 */
#include "kalvix/setup/ui/process/process_setup_wizard_pages.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/setup/ui/process/process_setup_wizard.h"
#include "kalvix/setup/ui/recipe/recipe_select_oven_page.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/collections.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

namespace process_setup_wizard_pages {
constexpr UINT IDS_PROCESS_INSTRUCTIONS_TITLE = 1141;
constexpr UINT IDS_PROCESS_INSTRUCTIONS_TEXT1 = 2212;
constexpr UINT IDS_PROCESS_INSTRUCTIONS_TEXT2 = 2215;
constexpr UINT IDS_PROCESS_OVEN_TITLE = 1310;
constexpr UINT IDS_PROCESS_RECIPE_TITLE = 794;
constexpr UINT IDS_PROCESS_PRODUCT_TITLE = 796;
constexpr UINT IDS_PROCESS_SAVE_TITLE = 804;
constexpr UINT IDS_PROCESS_PASSWORD_TITLE = 785;
constexpr UINT IDS_PROCESS_PASSWORD_PROMPT = 1109;
constexpr UINT IDS_PROCESS_WRONG_PASSWORD = 791;
constexpr UINT IDS_PROCESS_EXTENSION = 802;
constexpr UINT IDS_PROCESS_BLANK_TITLE = 806;
constexpr UINT IDS_PROCESS_INVALID_TITLE = 1182;
constexpr UINT IDS_PROCESS_REPLACE = 808;
constexpr UINT IDS_PROCESS_FILTER = 485;
constexpr UINT IDS_PROCESS_PATTERN = 33407;
constexpr UINT IDS_PROCESS_KIND = 368;
constexpr UINT IDS_PROCESS_LOCKED_NOTE = 40100;
constexpr UINT IDS_NO_OVEN_CHOSEN = 876;
constexpr UINT IDS_NO_RECIPE_CHOSEN = 874;
constexpr UINT IDS_NO_PRODUCT_CHOSEN = 1343;
constexpr UINT IDS_WRONG_OVEN_TYPE = 174;
constexpr UINT IDS_WRONG_PRODUCT_TYPE = 178;
constexpr UINT IDS_OVEN_HAS_MORE_ZONES = 1216;
constexpr UINT IDS_RECIPE_HAS_MORE_ZONES = 1217;
constexpr UINT IDS_ZONES_DIFFER = 544;
constexpr UINT IDS_NO_ZONES = 2078;
constexpr UINT IDS_USE_EXISTING_OVEN = 2227;
constexpr UINT IDS_CREATE_OVEN = 2230;
constexpr UINT IDS_QUICK_RECIPE = 873;
constexpr UINT IDS_USE_EXISTING_RECIPE = 40554;
constexpr UINT IDS_QUICK_SETUP_RECIPE = 40555;
constexpr UINT IDS_CREATE_RECIPE = 40556;
constexpr UINT IDS_USE_EXISTING_PRODUCT = 40557;
constexpr UINT IDS_CREATE_PRODUCT = 40558;
constexpr UINT IDS_FIXED_OVEN_FOLDER = 1341;
constexpr UINT IDS_FIXED_RECIPE_FOLDER = 1333;
constexpr UINT IDS_FIXED_PRODUCT_FOLDER = 1335;
constexpr UINT IDS_OVEN_FILTER = 361;
constexpr UINT IDS_OVEN_PATTERN = 362;
constexpr UINT IDS_OVEN_KIND = 1283;
constexpr UINT IDS_RECIPE_PATTERN = 369;
constexpr UINT IDS_RECIPE_FILTER = 371;
constexpr UINT IDS_RECIPE_KIND = 1285;
constexpr UINT IDS_PRODUCT_PATTERN = 370;
constexpr UINT IDS_PRODUCT_FILTER = 372;
constexpr UINT IDS_PRODUCT_KIND = 1284;
// Minutes a kiln car waits before it moves on, in a new recipe.
constexpr double kNewKilnCarAdvanceMinutes = 50.0;

CString ProcessPageText(UINT id)
{
    return oven_setup_wizard_pages::IndustryText(id);
}

CGlobalOptions* ProcessPageOptions()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetGlobalOptions() : nullptr;
}

// kFamilyNone stands in when there are no options, so callers can compare the result without
// testing for null.
int ProcessPageFamily()
{
    const CGlobalOptions* options = ProcessPageOptions();
    return options != nullptr ? options->GetProductFamily() : kFamilyNone;
}

void ProcessPageMessage(UINT id, UINT icon, QWidget* parent)
{
    ShowMessageBoxText(ProcessPageText(id), icon, FALSE, 0, 0, parent);
}

// "%d" of a count of inner zones, or the text for none.
CString ProcessZoneCountText(int count)
{
    // Callers subtract the entry and the exit first, so a count of 2 arrives as 0 and a count of 1
    // as -1; both give the text for none.
    if (count <= 0)
        return ProcessPageText(IDS_NO_ZONES);
    CString text;
    text.Format("%d", count);
    return text;
}

// The path serves both ways: it holds the start folder on entry and the chosen file on success. An
// empty path counts as a cancelled prompt. The validator comes from the calling page and captures
// it, so the page has to stay alive while the prompt is open.
bool ProcessPromptFile(CString& path, UINT filter, UINT pattern, UINT kind, const char* className, const char* root,
                       int folderKind, std::function<bool(const CString&)> validator, QWidget* parent)
{
    SFilePromptRequest request;
    request.filterText = ProcessPageText(filter);
    request.defaultExtensionText = ProcessPageText(pattern);
    request.kindNameText = ProcessPageText(kind);
    request.path = &path;
    request.open = 1;
    request.className = className;
    request.rootPath = root;
    request.folderKind = folderKind;
    request.validator = std::move(validator);
    request.parent = parent;
    return PromptFileName(request) != 0 && !path.IsEmpty();
}
} // namespace process_setup_wizard_pages

// ---------------------------------------------------------------------------
// CProcessSetupWizardInstructionsDlg

CProcessSetupWizardInstructionsDlg::CProcessSetupWizardInstructionsDlg(CWizard* wizard, CProcessFile* processFile)
    : COvenSetupWizardInstructionsDlg(wizard, 0, 0), m_pProcessFile(processFile)
{
    // Replaces whatever the oven base page set, so that help is looked up for this page's
    // template.
    m_nHelpId = IDD;
}

CString CProcessSetupWizardInstructionsDlg::GetPageTitle()
{
    return LoadWizardString(process_setup_wizard_pages::IDS_PROCESS_INSTRUCTIONS_TITLE);
}

int CProcessSetupWizardInstructionsDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CProcessSetupWizardInstructionsDlg::OnInitDialog()
{
    using namespace process_setup_wizard_pages;
    // Runs first, because the texts set below have to replace the ones the base page puts into the
    // same controls.
    const BOOL result = COvenSetupWizardInstructionsDlg::OnInitDialog();
    // The oven page's texts, told of the process file.
    static constexpr int kIntroText = 2985;
    static constexpr int kNextText = 1931;
    SetDlgItemText(kIntroText, oven_setup_wizard_pages::IndustryText(IDS_PROCESS_INSTRUCTIONS_TEXT1));
    SetDlgItemText(kNextText, oven_setup_wizard_pages::IndustryText(IDS_PROCESS_INSTRUCTIONS_TEXT2));
    // Slots without a radio button of their own hold -1. With three types for the family,
    // m_types[3] is -1; when the page uses a combo box, all four are.
    const std::vector<int> radios = RadioTypes(ProcessPageFamily());
    for (std::size_t i = 0; i < 4; ++i)
        m_types[i] = UsesCombo() || i >= radios.size() ? -1 : radios[i];
    return result;
}

// The type is stored only when the user leaves forwards; going back keeps the oven's old type. The
// select oven page filters its list by this code, and the recipe and product types are derived
// from it afterwards.
void CProcessSetupWizardInstructionsDlg::OnActivatePage(BOOL show, BOOL forward)
{
    COvenSetupWizardInstructionsDlg::OnActivatePage(show, forward);
    if (!show && forward && m_pProcessFile != nullptr && m_pProcessFile->GetOven() != nullptr)
        m_pProcessFile->GetOven()->SetOvenTypeCode(GetChosenType());
}

// ---------------------------------------------------------------------------
// CProcessSetupSelectPage

CProcessSetupSelectPage::CProcessSetupSelectPage(UINT templateId, CWizard* wizard, CProcessFile* processFile,
                                                 CFileListBox* list, const SSelectPageIds& ids)
    : CWizardDlgBase(templateId, wizard), m_pProcessFile(processFile), m_list(list), m_ids(ids)
{
    m_nHelpId = templateId;
    auto* layout = new QGridLayout(this);
    int row = 0;
    layout->addWidget(AddControl(new QRadioButton, ids.existingId), row++, 0, 1, 2);
    layout->addWidget(AddControl(new QLabel, IDC_FIXED_NOTE), row++, 0, 1, 2);
    // The list spans two grid rows with the browse button beside the first, hence the step of 2
    // below.
    layout->addWidget(AddControl(m_list, 1893), row, 0, 2, 1);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Browse...")), IDC_BROWSE), row, 1);
    row += 2;
    layout->addWidget(AddControl(new QLabel, ids.pathId), row++, 0, 1, 2);
    // An id of 0 means the page has no quick choice; in this file the recipe page alone has one.
    if (ids.quickId != 0)
        layout->addWidget(AddControl(new QRadioButton, ids.quickId), row++, 0, 1, 2);
    layout->addWidget(AddControl(new QRadioButton, ids.newId), row++, 0, 1, 2);
    layout->setRowStretch(row, 1);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { OnListSelectionChanged(); });
    connect(GetDlgItemAs<QPushButton>(IDC_BROWSE), &QPushButton::clicked, this, [this] { OnBrowse(); });
    // clicked comes from the user and not from setChecked, which is why ChooseExisting has to call
    // EnableChoice itself.
    for (int id : {ids.existingId, ids.newId, ids.quickId})
        if (id != 0)
            connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { EnableChoice(); });
}

// False for the new choice and for the quick one, so both go down the path for a new document.
bool CProcessSetupSelectPage::IsExistingChosen() const
{
    return GetDlgItemAs<QRadioButton>(m_ids.existingId)->isChecked();
}

// Passing false checks the new button, never the quick one. Radio buttons with the same parent
// exclude each other, so nothing has to be unchecked by hand.
void CProcessSetupSelectPage::ChooseExisting(bool existing)
{
    GetDlgItemAs<QRadioButton>(existing ? m_ids.existingId : m_ids.newId)->setChecked(true);
    EnableChoice();
}

// Keeps the list and the browse button usable only while an existing file is the choice. The path
// stays as it is, so switching back brings the earlier pick with it.
void CProcessSetupSelectPage::EnableChoice()
{
    const BOOL existing = IsExistingChosen() ? TRUE : FALSE;
    EnableDlgItem(1893, existing);
    EnableDlgItem(IDC_BROWSE, existing);
}

// The one place that sets m_strPath, so the label and the path that DoDataExchange loads stay the
// same. The tooltip repeats the path for when the label is too narrow to show it.
void CProcessSetupSelectPage::SetChosenPath(const CString& path)
{
    m_strPath = path;
    if (auto* label = GetDlgItemAs<QLabel>(m_ids.pathId)) {
        label->setText(kalvix::ui::ToQString(path));
        label->setToolTip(kalvix::ui::ToQString(path));
    }
}

// Fills the list again on every showing, because the oven may have changed since the last one. A
// list with files switches the page to the existing choice, whatever was checked before.
void CProcessSetupSelectPage::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (!show)
        return;
    // Filling and selecting would otherwise fire currentRowChanged and set the path from passing
    // rows. With signals blocked, the path has to be set by hand once the final row is known.
    const QSignalBlocker blocker(m_list);
    const CString wanted = FillList();
    if (m_list->count() == 0) {
        // Nothing to choose from: the only way on is a new one.
        ChooseExisting(false);
        SetChosenPath(CString());
        return;
    }
    // FillList returns the file the document came from. If it is no longer listed, for example
    // because the oven type has changed, found is -1 and row 0 is selected instead.
    const int found = wanted.IsEmpty() ? -1 : m_list->FindFile(wanted.GetString());
    m_list->setCurrentRow(found >= 0 ? found : 0);
    SetChosenPath(m_list->GetSelectedFileName());
    ChooseExisting(true);
}

void CProcessSetupSelectPage::OnListSelectionChanged()
{
    SetChosenPath(m_list->GetSelectedFileName());
}

// A cancelled or refused prompt changes nothing. An accepted file also goes into the list, because
// the DoDataExchange of each pick page wants a current row as well as a path.
void CProcessSetupSelectPage::OnBrowse()
{
    CString path;
    if (!PromptForFile(path))
        return;
    SetChosenPath(path);
    // Stops the list's own signal from replacing the browsed path with the list's selected name.
    const QSignalBlocker blocker(m_list);
    m_list->AddFile(path.GetString(), true);
    ChooseExisting(true);
}

// ---------------------------------------------------------------------------
// CProcessSetupWizardSelectOvenDlg

CProcessSetupWizardSelectOvenDlg::CProcessSetupWizardSelectOvenDlg(CWizard* wizard, CProcessFile* processFile)
    : CProcessSetupSelectPage(IDD, wizard, processFile, new COvenFileListBox, {IDC_EXISTING, IDC_NEW, IDC_PATH, 0})
{
}

CString CProcessSetupWizardSelectOvenDlg::GetPageTitle()
{
    return process_setup_wizard_pages::ProcessPageText(process_setup_wizard_pages::IDS_PROCESS_OVEN_TITLE);
}

int CProcessSetupWizardSelectOvenDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CProcessSetupWizardSelectOvenDlg::OnInitDialog()
{
    using namespace process_setup_wizard_pages;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_EXISTING, ProcessPageText(IDS_USE_EXISTING_OVEN));
    SetDlgItemText(IDC_NEW, ProcessPageText(IDS_CREATE_OVEN));
    // With a fixed folder the user may pick only from the list, so the browse button goes and a
    // note tells why.
    if (const CGlobalOptions* options = ProcessPageOptions(); options && options->GetFixOvenDir()) {
        GetDlgItem(IDC_BROWSE)->hide();
        SetDlgItemText(IDC_FIXED_NOTE, ProcessPageText(IDS_FIXED_OVEN_FOLDER));
    }
    ChooseExisting(true);
    return FALSE;
}

// Offers the ovens of one type, the one set on the instructions page, and returns the process
// oven's own path so that its row is selected again when the user comes back.
CString CProcessSetupWizardSelectOvenDlg::FillList()
{
    const CGlobalOptions* options = process_setup_wizard_pages::ProcessPageOptions();
    const COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    if (options == nullptr || oven == nullptr)
        return CString();
    CUIntArray types;
    types.Add(static_cast<UINT>(oven->GetOvenTypeCode()));
    const CString pattern = process_setup_wizard_pages::ProcessPageText(process_setup_wizard_pages::IDS_OVEN_PATTERN);
    static_cast<COvenFileListBox*>(m_list)->FillListByOvenType(options->GetOvenDir().GetString(), pattern.GetString(),
                                                               options->GetSearchSubOvenDir(), true, &types, 0);
    return oven->GetFilePath();
}

// Called by the file prompt for each candidate. The file is read into a local oven, so trying one
// out does not touch the process oven. The tests run from left to right: the type is compared only
// after the file has been recognised and loaded. A refusal shows one message for all causes.
bool CProcessSetupWizardSelectOvenDlg::AcceptBrowsed(const CString& path)
{
    const COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    COven probe;
    if (oven != nullptr && IsOvenFile(path, 0) && LoadOven(&probe, path, 0, 0) &&
        probe.GetOvenTypeCode() == oven->GetOvenTypeCode())
        return true;
    process_setup_wizard_pages::ProcessPageMessage(process_setup_wizard_pages::IDS_WRONG_OVEN_TYPE, MB_ICONEXCLAMATION,
                                                   this);
    return false;
}

bool CProcessSetupWizardSelectOvenDlg::PromptForFile(CString& path)
{
    using namespace process_setup_wizard_pages;
    // Starts the prompt in the oven folder; without options the path stays as the caller passed
    // it.
    if (const CGlobalOptions* options = ProcessPageOptions())
        path = options->GetOvenDir();
    return ProcessPromptFile(path, IDS_OVEN_FILTER, IDS_OVEN_PATTERN, IDS_OVEN_KIND, "COven", "Oven", kFolderOvens,
                             [this](const CString& candidate) { return AcceptBrowsed(candidate); }, this);
}

// Takes the chosen oven when the page is saved. With a new oven chosen it does nothing, and the
// zone pages then edit the process oven as it stands.
void CProcessSetupWizardSelectOvenDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    if (!pDX->m_bSaveAndValidate || oven == nullptr || !IsExistingChosen())
        return;
    // Both are needed: a path can remain from an earlier pick while the list has no current row.
    if (m_strPath.IsEmpty() || m_list->currentRow() < 0) {
        process_setup_wizard_pages::ProcessPageMessage(process_setup_wizard_pages::IDS_NO_OVEN_CHOSEN, MB_ICONSTOP,
                                                       this);
        pDX->Fail();
        return;
    }
    // The file is read into an oven of its own: one that does not load
    // leaves the process oven as it was.
    COven loaded;
    if (!LoadOven(&loaded, m_strPath, 1, 0)) {
        pDX->Fail();
        return;
    }
    *oven = loaded;
    // These follow the assignment, which would overwrite them. The oven's copy inside the process
    // file drops the password from its own file, and the path is what FillList later returns to
    // find the row again.
    oven->SetPassword(CString());
    oven->SetUnlocked(0);
    oven->SetFilePath(m_strPath);
}

// ---------------------------------------------------------------------------
// CProcessSetupWizardSelectRecipeDlg

CProcessSetupWizardSelectRecipeDlg::CProcessSetupWizardSelectRecipeDlg(CWizard* wizard, CProcessFile* processFile,
                                                                       int* rebuildCalculations, int* quickSetup,
                                                                       RecipeFactory factory, DefaultsSetUp setUpDefaults)
    : CProcessSetupSelectPage(IDD, wizard, processFile, new CRecipeFileListBox,
                              {IDC_EXISTING, IDC_NEW, IDC_PATH, IDC_QUICK}),
      m_pRebuildCalculations(rebuildCalculations), m_pQuickSetup(quickSetup), m_createRecipe(std::move(factory)),
      m_setUpDefaults(std::move(setUpDefaults))
{
}

CString CProcessSetupWizardSelectRecipeDlg::GetPageTitle()
{
    return LoadWizardString(process_setup_wizard_pages::IDS_PROCESS_RECIPE_TITLE);
}

int CProcessSetupWizardSelectRecipeDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CProcessSetupWizardSelectRecipeDlg::OnInitDialog()
{
    using namespace process_setup_wizard_pages;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_EXISTING, LoadWizardString(IDS_USE_EXISTING_RECIPE));
    const bool reflow = ProcessPageFamily() == kFamilyReflow;
    // PrepareNewRecipe reads this visibility again to decide whether the button's state counts.
    GetDlgItem(IDC_QUICK)->setVisible(reflow);
    SetDlgItemText(IDC_QUICK, LoadWizardString(IDS_QUICK_SETUP_RECIPE));
    SetDlgItemText(IDC_NEW, LoadWizardString(reflow ? IDS_QUICK_RECIPE : IDS_CREATE_RECIPE));
    if (const CGlobalOptions* options = ProcessPageOptions(); options && options->GetFixRecipeDir()) {
        GetDlgItem(IDC_BROWSE)->hide();
        SetDlgItemText(IDC_FIXED_NOTE, LoadWizardString(IDS_FIXED_RECIPE_FOLDER));
    }
    ChooseExisting(true);
    return FALSE;
}

// Counts the entry and the exit too, which TakeExistingRecipe takes off again for its question.
// Without an oven the answer is 1.
int CProcessSetupWizardSelectRecipeDlg::OvenZoneCount() const
{
    const COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    return oven != nullptr ? oven->GetZoneCount(1, 1) : 1;
}

// Has a side effect the rest of the page depends on: it sets the process recipe's type from the
// oven's type. AcceptBrowsed compares candidates with that type, and DoDataExchange gives it to
// the recipes it makes. The list is then limited to that type and to the oven's zone count.
CString CProcessSetupWizardSelectRecipeDlg::FillList()
{
    const CGlobalOptions* options = process_setup_wizard_pages::ProcessPageOptions();
    CRecipe* recipe = m_pProcessFile != nullptr ? m_pProcessFile->GetRecipe() : nullptr;
    if (options == nullptr || recipe == nullptr)
        return CString();
    const CString remembered = recipe->GetFilePath();
    if (const COven* oven = m_pProcessFile->GetOven())
        recipe->SetRecipeType(RecipeTypeForOvenType(oven->GetOvenTypeCode()));
    CUIntArray types;
    types.Add(static_cast<UINT>(recipe->GetRecipeType()));
    const CString pattern = process_setup_wizard_pages::ProcessPageText(process_setup_wizard_pages::IDS_RECIPE_PATTERN);
    static_cast<CRecipeFileListBox*>(m_list)->FillListByZoneCountAndType(
        options->GetRecipeDir().GetString(), pattern.GetString(), options->GetSearchSubRecipeDir(), true,
        OvenZoneCount(), &types);
    return remembered;
}

// Reads the candidate into a recipe from the factory and accepts it when it loads and its type
// matches the process recipe's. Unlike the oven and product pages, it shows no message of its own
// when it refuses.
bool CProcessSetupWizardSelectRecipeDlg::AcceptBrowsed(const CString& path)
{
    const CRecipe* recipe = m_pProcessFile != nullptr ? m_pProcessFile->GetRecipe() : nullptr;
    if (recipe == nullptr || !m_createRecipe)
        return false;
    std::unique_ptr<CRecipe> probe = m_createRecipe();
    return probe != nullptr && LoadRecipe(probe.get(), path, 1, 0) != 0 &&
           probe->GetRecipeType() == recipe->GetRecipeType();
}

bool CProcessSetupWizardSelectRecipeDlg::PromptForFile(CString& path)
{
    using namespace process_setup_wizard_pages;
    if (const CGlobalOptions* options = ProcessPageOptions())
        path = options->GetRecipeDir();
    return ProcessPromptFile(path, IDS_RECIPE_FILTER, IDS_RECIPE_PATTERN, IDS_RECIPE_KIND, "CRecipe", "Recipe",
                             kFolderRecipes, [this](const CString& candidate) { return AcceptBrowsed(candidate); },
                             this);
}

// Loads the chosen file into the recipe the caller made, settles any mismatch with the oven, and
// copies the result into the process recipe as its last step. The caller has already checked that
// the oven and the recipe exist. False means the load failed or the user declined.
bool CProcessSetupWizardSelectRecipeDlg::TakeExistingRecipe(CRecipe& loaded)
{
    using namespace process_setup_wizard_pages;
    CRecipe* recipe = m_pProcessFile->GetRecipe();
    const COven* oven = m_pProcessFile->GetOven();
    if (!LoadRecipe(&loaded, m_strPath, 1, 0))
        return false;
    // The wording follows the counts. An oven count of 10 and a recipe count of 8 become 8 and 6
    // inner zones, so the user reads that the oven has more, with 8 and "6" filled in. Equal
    // counts mean the zones differ in another way, and the third text needs no numbers.
    if (!loaded.IsCompatibleWithOven(oven, 0)) {
        // Counts of inner zones, without the entry and the exit.
        const int ovenZones = oven->GetZoneCount(1, 1) - 2;
        const int recipeZones = loaded.GetOvenSettings().GetZoneCount() - 2;
        CString question;
        if (recipeZones < ovenZones)
            question.Format(ProcessPageText(IDS_OVEN_HAS_MORE_ZONES).GetString(), ovenZones,
                            ProcessZoneCountText(recipeZones).GetString());
        else if (ovenZones < recipeZones)
            question.Format(ProcessPageText(IDS_RECIPE_HAS_MORE_ZONES).GetString(), recipeZones,
                            ProcessZoneCountText(ovenZones).GetString());
        else
            question = ProcessPageText(IDS_ZONES_DIFFER);
        // Anything but yes, closing the box included, ends the attempt.
        if (ShowMessageBoxText(question, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0, this) != IDYES)
            return false;
        // Changes the loaded copy and not the file on disk.
        loaded.AdaptToOven(*oven);
    }
    recipe->CopyFrom(loaded, 1);
    // Set after the copy, so that the path names the chosen file and the password from that file
    // is not kept.
    recipe->SetFilePath(m_strPath);
    recipe->SetPassword(CString());
    recipe->SetUnlocked(0);
    // Works on the whole process file, so it has to wait until the recipe is in place. The wizard
    // may leave it unset.
    if (m_setUpDefaults)
        m_setUpDefaults(*m_pProcessFile);
    return true;
}

// Completes a new recipe for the current oven; DoDataExchange has reset the recipe and checked the
// pointers beforehand. For reflow, the oven type picks the set-up: types 3 and 5 go through
// SetUpWaveSolder, type 1 gives recipe type 9, and the rest give 0.
void CProcessSetupWizardSelectRecipeDlg::PrepareNewRecipe()
{
    const int family = process_setup_wizard_pages::ProcessPageFamily();
    CRecipe* recipe = m_pProcessFile->GetRecipe();
    COven* oven = m_pProcessFile->GetOven();
    const int ovenType = oven->GetOvenTypeCode();
    if (family == kFamilyReflow) {
        if (ovenType == 3 || ovenType == 5) {
            m_pProcessFile->SetUpWaveSolder();
        } else {
            recipe->SetRecipeType(ovenType == 1 ? 9 : 0);
            // The product follows, so that it does not keep a type from an earlier oven. It is the
            // same 0 that the product page's FillList works out for these ovens.
            if (CProduct* product = m_pProcessFile->GetProduct())
                product->SetProductType(0);
        }
    }
    // No question is asked here, unlike for an existing file: a new recipe has no zone settings
    // from a file that could be lost.
    if (!recipe->IsCompatibleWithOven(oven, 1))
        recipe->AdaptToOven(*oven);
    // A solar recipe's times follow from its other settings.
    if (auto* solar = dynamic_cast<CSolarRecipe*>(recipe); solar != nullptr && family == kFamilySolar)
        solar->SyncSolarTimes();
    // The condition groups as (reflow or solar) ? 1 : 0, so the other families get the switch
    // turned off and do not just keep the old value.
    if (auto* slopes = dynamic_cast<CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0)))
        slopes->SetCalculationSwitch(family == kFamilyReflow || family == kFamilySolar ? 1 : 0);
    // For other families the button is hidden and the wizard's flag keeps the 0 it got in the
    // constructor.
    if (GetDlgItem(IDC_QUICK)->isVisible() && m_pQuickSetup != nullptr)
        *m_pQuickSetup = GetDlgItemAs<QRadioButton>(IDC_QUICK)->isChecked() ? 1 : 0;
}

// Starts the process recipe over from the factory and then either loads the chosen file into it or
// prepares a new one. The choice is checked first, so a missing selection fails before anything is
// made. Each failure calls Fail and returns, which keeps the steps at the end for a recipe that
// was completed.
void CProcessSetupWizardSelectRecipeDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_setup_wizard_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    CRecipe* recipe = m_pProcessFile != nullptr ? m_pProcessFile->GetRecipe() : nullptr;
    if (!pDX->m_bSaveAndValidate || recipe == nullptr || m_pProcessFile->GetOven() == nullptr || !m_createRecipe)
        return;
    const bool existing = IsExistingChosen();
    if (existing && (m_strPath.IsEmpty() || m_list->currentRow() < 0)) {
        ProcessPageMessage(IDS_NO_RECIPE_CHOSEN, MB_ICONSTOP, this);
        pDX->Fail();
        return;
    }
    // The chosen file is read before the recipe changes: a file that does
    // not load, or that the user does not adapt, leaves it as it was.
    const int type = recipe->GetRecipeType();
    std::unique_ptr<CRecipe> loaded;
    if (existing) {
        loaded = m_createRecipe();
        if (loaded == nullptr) {
            pDX->Fail();
            return;
        }
        // Gives the empty recipe the expected type before the file is read into it.
        loaded->SetRecipeType(type);
    }
    std::unique_ptr<CRecipe> fresh = m_createRecipe();
    if (fresh == nullptr) {
        pDX->Fail();
        return;
    }
    // The process recipe's type comes from the oven through FillList. Setting it here carries it
    // through the copy below, which would otherwise bring in the factory's own type.
    fresh->SetRecipeType(type);
    const CString previousPath = recipe->GetFilePath();
    recipe->CopyFrom(*fresh, 1);
    // Starting values for a new recipe. For an existing file, TakeExistingRecipe copies the loaded
    // recipe over them afterwards.
    recipe->GetOvenStart().SetStartMode(3);
    recipe->GetLineSpeed().Initialise(0, 1);
    // The cast is null for recipes that are not CKilnRecipe, and a kiln recipe of a type other
    // than 10 is passed over too. Type 10 gets an interval of 50 minutes.
    if (auto* kiln = dynamic_cast<CKilnRecipe*>(recipe); kiln != nullptr && kiln->GetRecipeType() == 10)
        kiln->SetPushInterval(0, kNewKilnCarAdvanceMinutes, 1);
    // The wizard's calculations page shares this flag, and the analyses set up for the earlier
    // recipe no longer fit.
    if (m_pRebuildCalculations != nullptr)
        *m_pRebuildCalculations = 1;
    if (existing) {
        if (!TakeExistingRecipe(*loaded)) {
            recipe->SetFilePath(previousPath);
            pDX->Fail();
            return;
        }
    } else {
        PrepareNewRecipe();
    }
    // Both steps apply to new and existing recipes alike and need the final recipe, so they come
    // after the branch.
    m_pProcessFile->ResetLineSpeedDistances();
    FitWindowSpreadAlarm(*recipe, ProcessPageFamily(), ProcessPageOptions());
}

// ---------------------------------------------------------------------------
// CProcessSetupWizardSelectProductDlg

CProcessSetupWizardSelectProductDlg::CProcessSetupWizardSelectProductDlg(CWizard* wizard, CProcessFile* processFile)
    : CProcessSetupSelectPage(IDD, wizard, processFile, new CProductFileListBox, {IDC_EXISTING, IDC_NEW, IDC_PATH, 0})
{
}

CString CProcessSetupWizardSelectProductDlg::GetPageTitle()
{
    return LoadWizardString(process_setup_wizard_pages::IDS_PROCESS_PRODUCT_TITLE);
}

int CProcessSetupWizardSelectProductDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CProcessSetupWizardSelectProductDlg::OnInitDialog()
{
    using namespace process_setup_wizard_pages;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_EXISTING, LoadWizardString(IDS_USE_EXISTING_PRODUCT));
    SetDlgItemText(IDC_NEW, LoadWizardString(IDS_CREATE_PRODUCT));
    if (const CGlobalOptions* options = ProcessPageOptions(); options && options->GetFixProductDir()) {
        GetDlgItem(IDC_BROWSE)->hide();
        SetDlgItemText(IDC_FIXED_NOTE, LoadWizardString(IDS_FIXED_PRODUCT_FOLDER));
    }
    ChooseExisting(true);
    return FALSE;
}

// Sets the process product's type from the oven as a side effect: oven type 3 gives product type
// 1, type 5 gives 2, and the rest, or no oven, give 0. The list, AcceptBrowsed and DoDataExchange
// all go by that type.
CString CProcessSetupWizardSelectProductDlg::FillList()
{
    const CGlobalOptions* options = process_setup_wizard_pages::ProcessPageOptions();
    CProduct* product = m_pProcessFile != nullptr ? m_pProcessFile->GetProduct() : nullptr;
    const COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    if (options == nullptr || product == nullptr)
        return CString();
    const CString remembered = product->GetFilePath();
    const int ovenType = oven != nullptr ? oven->GetOvenTypeCode() : 0;
    product->SetProductType(ovenType == 3 ? 1 : ovenType == 5 ? 2 : 0);
    CUIntArray types;
    types.Add(static_cast<UINT>(product->GetProductType()));
    const CString pattern =
        process_setup_wizard_pages::ProcessPageText(process_setup_wizard_pages::IDS_PRODUCT_PATTERN);
    static_cast<CProductFileListBox*>(m_list)->FillListByProductType(
        options->GetProductDir().GetString(), pattern.GetString(), options->GetSearchSubProductDir(), 1, &types);
    return remembered;
}

// The candidate is read into a default product and compared by type. Without options no such
// product can be made, so the file is refused with the same message as one of the wrong type.
bool CProcessSetupWizardSelectProductDlg::AcceptBrowsed(const CString& path)
{
    const CProduct* product = m_pProcessFile != nullptr ? m_pProcessFile->GetProduct() : nullptr;
    std::unique_ptr<CProduct> probe = CProcessSetupWizardDlg::CreateDefaultProduct();
    if (product != nullptr && probe != nullptr && IsProductFile(path, 0) && LoadProduct(probe.get(), path, 0, 0) &&
        probe->GetProductType() == product->GetProductType())
        return true;
    process_setup_wizard_pages::ProcessPageMessage(process_setup_wizard_pages::IDS_WRONG_PRODUCT_TYPE,
                                                   MB_ICONEXCLAMATION, this);
    return false;
}

bool CProcessSetupWizardSelectProductDlg::PromptForFile(CString& path)
{
    using namespace process_setup_wizard_pages;
    if (const CGlobalOptions* options = ProcessPageOptions())
        path = options->GetProductDir();
    return ProcessPromptFile(path, IDS_PRODUCT_FILTER, IDS_PRODUCT_PATTERN, IDS_PRODUCT_KIND, "CProduct", "Product",
                             kFolderProducts, [this](const CString& candidate) { return AcceptBrowsed(candidate); },
                             this);
}

// Builds the next product completely before writing it over the process product, then adjusts it
// to the oven and the family. A new choice takes the same path without the load, so the process
// product is replaced by a default one and keeps no probes or names from before.
void CProcessSetupWizardSelectProductDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_setup_wizard_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    CProduct* product = m_pProcessFile != nullptr ? m_pProcessFile->GetProduct() : nullptr;
    const COven* oven = m_pProcessFile != nullptr ? m_pProcessFile->GetOven() : nullptr;
    if (!pDX->m_bSaveAndValidate || product == nullptr || oven == nullptr)
        return;
    const bool existing = IsExistingChosen();
    if (existing && (m_strPath.IsEmpty() || m_list->currentRow() < 0)) {
        ProcessPageMessage(IDS_NO_PRODUCT_CHOSEN, MB_ICONSTOP, this);
        pDX->Fail();
        return;
    }
    // Read before the product is overwritten; it is the type that FillList derived from the oven.
    const int type = product->GetProductType();
    std::unique_ptr<CProduct> next = CProcessSetupWizardDlg::CreateDefaultProduct();
    if (next == nullptr) {
        pDX->Fail();
        return;
    }
    next->SetProductType(type);
    if (existing) {
        // Read into a product of its own first: a file that does not load
        // leaves the process product as it was.
        if (!LoadProduct(next.get(), m_strPath, 1, 0)) {
            pDX->Fail();
            return;
        }
        // Set on the separate product, ahead of the copy into the process product.
        next->SetPassword(CString());
        next->SetUnlocked(0);
        next->SetFilePath(m_strPath);
    }
    // Assigning through CProduct would copy just the base part and leave the board's own data from
    // the old product. The full copy needs both sides to be CNodedPcb; in any other pairing the
    // common part is all that can be carried over.
    auto* board = dynamic_cast<CNodedPcb*>(product);
    auto* nextBoard = dynamic_cast<CNodedPcb*>(next.get());
    if (board != nullptr && nextBoard != nullptr)
        *board = *nextBoard;
    else
        *product = *next;
    const int family = ProcessPageFamily();
    const int ovenType = oven->GetOvenTypeCode();
    // The load is carried as the oven carries it: a batch load is not
    // aligned across a belt.
    const int carrier = ProductLayoutForOvenType(ovenType, product->Get3DObjectKind());
    // Has to follow the copy, because the layout is worked out from the kind the new product
    // brought with it as well as from the oven type.
    product->Set3DObjectKind(carrier);
    if (carrier <= 2)
        product->SetProbeAlignmentParameter(0);
    // Food and kiln products end up with type 0 whatever the list was filtered by: with oven type
    // 3, FillList chose type 1 and this sets it back to 0. The 3D model is cleared for food on
    // oven type 0, and for a kiln on every oven type except 4. Other families keep what was
    // loaded.
    if (family == kFamilyFood) {
        product->SetProductType(0);
        if (ovenType == 0)
            product->Set3DModel(0);
    } else if (family == kFamilyKiln) {
        if (ovenType != 4)
            product->Set3DModel(0);
        product->SetProductType(0);
    }
}

// ---------------------------------------------------------------------------
// CProcessSetupWizardSaveDlg

CProcessSetupWizardSaveDlg::CProcessSetupWizardSaveDlg(CWizard* wizard, CProcessFile* processFile,
                                                       const CString& fileName, const CString& folder)
    : CSetupSavePage(IDD, wizard,
                     {.folderId = IDC_FOLDER, .listId = IDC_FILE_LIST, .titleId = IDC_TITLE, .commentsLength = 500,
                      .blankTitleMessage = static_cast<int>(process_setup_wizard_pages::IDS_PROCESS_BLANK_TITLE),
                      .invalidTitleMessage = process_setup_wizard_pages::IDS_PROCESS_INVALID_TITLE},
                     new CFileListBox, fileName, folder, 0),
      m_pProcessFile(processFile)
{
}

CString CProcessSetupWizardSaveDlg::GetPageTitle()
{
    return LoadWizardString(process_setup_wizard_pages::IDS_PROCESS_SAVE_TITLE);
}

int CProcessSetupWizardSaveDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// Protected and not yet unlocked. The password page's SetUnlocked(1) turns this false for the rest
// of the wizard. No process file counts as not locked.
bool CProcessSetupWizardSaveDlg::IsLocked() const
{
    return m_pProcessFile != nullptr && m_pProcessFile->IsPasswordProtected() && !m_pProcessFile->IsUnlocked();
}

CString CProcessSetupWizardSaveDlg::GetComments() const
{
    return m_pProcessFile->GetNotes();
}

void CProcessSetupWizardSaveDlg::SetComments(const CString& comments)
{
    m_pProcessFile->SetNotes(comments);
}

void CProcessSetupWizardSaveDlg::SetPassword(const CString& password)
{
    m_pProcessFile->SetPassword(password);
}

// Proposes a title from the parts chosen so far, or an empty one if a part is missing. Reflow gets
// a fixed text for the oven type and does not use the names.
CString CProcessSetupWizardSaveDlg::DefaultTitle() const
{
    const COven* oven = m_pProcessFile->GetOven();
    const CProduct* product = m_pProcessFile->GetProduct();
    const CRecipe* recipe = m_pProcessFile->GetRecipe();
    if (oven == nullptr || product == nullptr || recipe == nullptr)
        return CString();
    if (oven_setup_wizard_pages::ProductFamily() == kFamilyReflow) {
        switch (oven->GetOvenTypeCode()) {
        case 3: return LoadWizardString(1362);
        case 5: return LoadWizardString(187);
        case 1: return LoadWizardString(246);
        default: return LoadWizardString(392);
        }
    }
    // The names apart, so the proposed title reads as its parts.
    CString title;
    // Blank names are skipped and the separator is added only between parts, so "North", " " and
    // "Slow" give "North - Slow" without a stray dash.
    for (const CString& part : {oven->GetManufacturer(), product->GetProductName(), recipe->GetName()}) {
        CString trimmed = part;
        trimmed.Trim();
        if (trimmed.IsEmpty())
            continue;
        if (!title.IsEmpty())
            title += " - ";
        title += trimmed;
    }
    return title;
}

CString CProcessSetupWizardSaveDlg::FileExtension() const
{
    return LoadWizardString(process_setup_wizard_pages::IDS_PROCESS_EXTENSION);
}

// Lists the process folder from the options, not the folder passed to the page; the latter is
// where Prompt starts.
CSetupSavePage::SSaveListedFolder CProcessSetupWizardSaveDlg::ListedFolder(const CGlobalOptions& options) const
{
    return {.fixed = options.GetFixProcessDir(), .folder = options.GetProcessDir(), .pattern = CString("*.pro"),
            .searchSubFolders = options.GetSearchSubProcessDir() ? 1 : 0};
}

CSetupSavePage::SSavePrompt CProcessSetupWizardSaveDlg::Prompt(const IAppServices* app) const
{
    using namespace process_setup_wizard_pages;
    // The page's own folder goes first and the options are the fallback. Without services both may
    // be missing, and the prompt then starts with an empty folder.
    CString folder = m_strFolder;
    if (folder.IsEmpty() && app && app->GetGlobalOptions())
        folder = app->GetGlobalOptions()->GetProcessDir();
    return {.filterId = IDS_PROCESS_FILTER, .extensionId = IDS_PROCESS_PATTERN, .kindNameId = IDS_PROCESS_KIND,
            .folderKind = kFolderProcessFiles, .startFolder = folder};
}

// The question is the same for every file, so the path is not used. Only yes allows the
// replacement.
bool CProcessSetupWizardSaveDlg::MayReplace(const CString& /*path*/)
{
    return ShowMessageBox(process_setup_wizard_pages::IDS_PROCESS_REPLACE, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0,
                          this) == IDYES;
}

// The name is set before saving so that the written file already carries its new path. The result
// of SaveProcessFile goes back to the base page unchanged.
int CProcessSetupWizardSaveDlg::WriteDocument(const CString& path, const CString& /*fileName*/)
{
    m_pProcessFile->SetProcessName(path);
    return SaveProcessFile(m_pProcessFile, path);
}

// ---------------------------------------------------------------------------
// CProcessSetupWizardPasswordDlg

CProcessSetupWizardPasswordDlg::CProcessSetupWizardPasswordDlg(CWizard* wizard, CProcessFile* processFile)
    : CSetupPasswordPage(wizard), m_pProcessFile(processFile)
{
}

CString CProcessSetupWizardPasswordDlg::GetPageTitle()
{
    return LoadWizardString(process_setup_wizard_pages::IDS_PROCESS_PASSWORD_TITLE);
}

int CProcessSetupWizardPasswordDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CProcessSetupWizardPasswordDlg::OnInitDialog()
{
    InitPasswordPage(LoadWizardString(process_setup_wizard_pages::IDS_PROCESS_PASSWORD_PROMPT));
    return FALSE;
}

// Tells the base page whether the file is already unlocked, so a user who comes back to this page
// need not be asked again.
void CProcessSetupWizardPasswordDlg::OnActivatePage(BOOL show, BOOL forward)
{
    ActivatePasswordPage(show, forward, m_pProcessFile != nullptr && m_pProcessFile->IsUnlocked());
}

// Leaves the check to the base page and supplies two steps: one tests the typed password, the
// other runs on success and marks the file unlocked, which IsLocked on the save page reads. A file
// that is already unlocked skips the exchange.
void CProcessSetupWizardPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pProcessFile == nullptr || m_pProcessFile->IsUnlocked())
        return;
    ExchangePassword(
        pDX, process_setup_wizard_pages::IDS_PROCESS_WRONG_PASSWORD,
        [this](const CString& typed) {
            // Without protection there is nothing to match, so no typed text is accepted and
            // CheckPassword is not called.
            return m_pProcessFile->IsPasswordProtected() && m_pProcessFile->CheckPassword(typed);
        },
        [this] { m_pProcessFile->SetUnlocked(1); });
}
