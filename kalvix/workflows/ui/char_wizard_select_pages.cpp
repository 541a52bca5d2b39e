/*
 * Lets the user choose the files a characterisation starts from: a saved characterised oven to
 * continue, a plain oven, or a mid-range recipe. Activating a page refills its list and selects an
 * entry; list and browse choices both end up in m_strSelectedPath, which the page later loads. The
 * saved-oven page loads in IsPageComplete, while the oven and recipe pages load in DoDataExchange,
 * straight into objects handed to their constructors. Those two share a base class that keeps the
 * existing/new radio buttons, list and browse button in step. GetNextChoice then reports which
 * branch follows, so it has to run after the load.
 */
#include "kalvix/workflows/ui/char_wizard_select_pages.h"

#include "kalvix/dialogs/setup_file_validators.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/char_oven_rules.h"
#include "kalvix/workflows/ui/char_wizard.h"
#include "kalvix/workflows/ui/char_wizard_pages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace char_wizard_select_pages {
namespace {

constexpr UINT kCharSelectBrowseText = 2744;
constexpr UINT kCharSelectExistingOvenText = 41970;
constexpr UINT kCharSelectNewOvenText = 41971;
constexpr UINT kCharSelectExistingRecipeText = 41972;
constexpr UINT kCharSelectNewRecipeText = 41973;


// The oven page's heading, the oven filter and pattern and the fixed-oven note go through
// CharSelectIndustryId where they are used. The recipe ids are loaded directly.
constexpr UINT kCharSelectCharOvenTitle = 1144;
constexpr UINT kCharSelectOvenTitle = 870;
constexpr UINT kCharSelectRecipeTitle = 794;
constexpr UINT kCharOvenFilter = 361;
constexpr UINT kCharOvenPattern = 362;
constexpr UINT kCharRecipeFilter = 371;
constexpr UINT kCharRecipePattern = 369;
constexpr UINT kCharCharOvenTitle = 1266;
constexpr UINT kCharOvenTitle = 1283;
constexpr UINT kCharRecipeTitle = 1285;
// Has the same id as kCharNoOvenChosen, so a change to that text shows on both oven pages.
constexpr UINT kCharNoCharOvenChosen = 876;
constexpr UINT kCharNotACharOven = 862;
constexpr UINT kCharAlreadyCharacterised = 1139;
constexpr UINT kCharNoOvenChosen = 876;
constexpr UINT kCharNoHeatedZone = 1394;
constexpr UINT kCharNoRecipeChosen = 874;
constexpr UINT kCharFixedOvenNote = 1323;
constexpr UINT kCharFixedRecipeNote = 1321;
constexpr int kCharOvenLastFolderKind = 7;

UINT CharSelectIndustryId(UINT id)
{
    return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}

// Null when there are no application services. Callers then skip filling their lists and treat the
// folders as not fixed.
CGlobalOptions* CharSelectOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

BOOL CharSelectHelp(UINT id)
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(id) : FALSE;
}

// Shows a path shortened to the control's width and keeps the full path in its tooltip. The pages
// register that tooltip, empty at first, in OnInitDialog.
void CharShowPath(CWizardDlgBase* page, QWidget* control, const CString& path)
{
    kalvix::ui::SetControlText(control, FitPathToWindow(path, control));
    page->UpdateToolTipText(control, path);
}

int CharSelectMessage(UINT id, UINT type)
{
    // The text id is passed a second time as the message box's help id.
    return AfxMessageBox(LoadWizardString(id), type, id);
}

QPushButton* CharBrowseButton(CWizardDlgBase* page, QLayout* layout)
{
    auto* browse = new QPushButton(LoadWizardText(kCharSelectBrowseText), page);
    page->AddControl(browse, IDC_CHAR_SELECT_BROWSE);
    layout->addWidget(browse);
    return browse;
}

// What a page's browse button asks the file dialog for.
struct SCharBrowseChoice
{
    // The pages initialise this struct by position, so reordering or inserting a field changes
    // what their values mean.
    UINT filter = 0;
    UINT pattern = 0;
    const char* className = "";
    const char* rootPath = "";
    FilePromptValidator validator;
    UINT title = 0;
    int folderKind = kFolderNone;
    CString folder;
};

// The file dialog of a choice page: a confirmed file becomes the selected
// path, is shown and joins the list. True when the user confirmed.
bool CharBrowseFile(CWizardDlgBase* page, const SCharBrowseChoice& choice, CFileListBox* list, QWidget* pathControl,
                    CString& selected)
{
    // The prompt starts from this folder and writes the chosen file back into the same variable.
    // Working on a copy leaves the page's selection untouched if the user cancels.
    CString path = choice.folder;
    SFilePromptRequest prompt{.filterId = choice.filter,
                              .defaultExtensionId = choice.pattern,
                              .path = &path,
                              .open = 1,
                              .className = choice.className,
                              .rootPath = choice.rootPath,
                              .validator = choice.validator,
                              .kindNameId = choice.title,
                              .folderKind = choice.folderKind,
                              .parent = page,
                              .options = CharSelectOptions()};
    if (!PromptFileName(prompt))
        return false;
    selected = path;
    CharShowPath(page, pathControl, selected);
    if (!path.IsEmpty()) {
        // The list's row change is connected to the page's OnSelection, which rewrites the very
        // string that selected refers to. Blocking the signals keeps the browsed path in place
        // while the file is added.
        list->blockSignals(true);
        list->AddFile(path, true);
        list->blockSignals(false);
    }
    // Also true for a confirmed but empty path; a caller that needs a file has to test the
    // selection itself.
    return true;
}

QRadioButton* CharSelectRadio(CWizardDlgBase* page, QLayout* layout, int id, UINT textId)
{
    auto* radio = new QRadioButton(LoadWizardText(textId), page);
    page->AddControl(radio, id);
    layout->addWidget(radio);
    return radio;
}

}  // namespace
}  // namespace char_wizard_select_pages

// --- page 2: a saved characterisation ---

CCharWizardSelectCharOvenDlg::CCharWizardSelectCharOvenDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_CHAR_SELECT_CHAR_OVEN, wizard)
{
    using namespace char_wizard_select_pages;
    auto* layout = new QVBoxLayout(this);
    m_pList = new CCharOvenFileListBox(this);
    AddControl(m_pList, IDC_CHAR_CHAR_OVEN_LIST);
    layout->addWidget(m_pList, 1);
    m_pPath = new QLabel(this);
    AddControl(m_pPath, IDC_CHAR_SELECT_PATH);
    layout->addWidget(m_pPath);
    m_pBrowse = CharBrowseButton(this, layout);
    // A row change, unlike a click, also covers keyboard movement, so the path shown follows the
    // current entry.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnSelection(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

CString CCharWizardSelectCharOvenDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_select_pages::kCharSelectCharOvenTitle);
}

int CCharWizardSelectCharOvenDlg::OnHelp()
{
    return char_wizard_select_pages::CharSelectHelp(IDD_CHAR_SELECT_CHAR_OVEN);
}

BOOL CCharWizardSelectCharOvenDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CGlobalOptions* options = char_wizard_select_pages::CharSelectOptions();
    // A fixed oven folder leaves only the list to choose from.
    if (options != nullptr && options->GetFixOvenDir())
        m_pBrowse->hide();
    CreateToolTips();
    AddToolTip(m_pPath, CString());
    return TRUE;
}

void CCharWizardSelectCharOvenDlg::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    using namespace char_wizard_select_pages;
    if (!activate)
        return;
    // Refilled at each activation, so files saved since the last visit can appear. An earlier
    // selection is not restored: the first entry becomes current.
    if (CGlobalOptions* options = CharSelectOptions())
        m_pList->FillCharacterizedOvens(options->GetOvenDir(), LoadWizardString(CharSelectIndustryId(kCharOvenPattern)),
                                        options->GetSearchSubOvenDir(), 1, 1, 0);
    if (m_pList->count() == 0) {
        m_strSelectedPath.Empty();
        char_wizard_select_pages::CharShowPath(this, m_pPath, m_strSelectedPath);
        // With nothing to pick, the list stays disabled until OnBrowse brings in a file.
        m_pList->setEnabled(false);
    } else {
        m_pList->setEnabled(true);
        m_pList->setCurrentRow(0);
        // Called directly because setCurrentRow sends no signal when row 0 is already current, and
        // the path would then stay stale.
        OnSelection();
    }
}

int CCharWizardSelectCharOvenDlg::OnLeavePage(BOOL forward)
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    // Going forward keeps the continuation data that IsPageComplete has just stored. Going back
    // drops it, so the save page no longer takes the run for a continuation or offers the old file
    // name.
    if (forward || wizard == nullptr)
        return 0;
    wizard->SetContinuing(0);
    wizard->SetCharOvenFileName(CString());
    wizard->SetCharOvenFolder(CString());
    return 0;
}

void CCharWizardSelectCharOvenDlg::OnSelection()
{
    m_strSelectedPath = m_pList->GetSelectedFileName();
    char_wizard_select_pages::CharShowPath(this, m_pPath, m_strSelectedPath);
}

void CCharWizardSelectCharOvenDlg::OnBrowse()
{
    using namespace char_wizard_select_pages;
    CGlobalOptions* options = CharSelectOptions();
    // The validator lets the dialog refuse a file before it is accepted. IsPageComplete still
    // makes its own checks, because a list entry never passes through this prompt.
    const SCharBrowseChoice choice{CharSelectIndustryId(kCharOvenFilter), CharSelectIndustryId(kCharOvenPattern),
                                   "CCharacterizedOven", "Oven",
                                   [](const CString& chosen) { return ValidateUncharacterisedOvenFile(chosen) != 0; },
                                   kCharCharOvenTitle, kCharOvenLastFolderKind, GetOvenFolder(options)};
    if (CharBrowseFile(this, choice, m_pList, m_pPath, m_strSelectedPath) && !m_strSelectedPath.IsEmpty())
        m_pList->setEnabled(true);
}

void CCharWizardSelectCharOvenDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CCharWizardDlg* wizard = CharWizardOf(this);
    // Nothing is transferred to the controls; the page acts only in the saving direction.
    if (!pDX->m_bSaveAndValidate || wizard == nullptr)
        return;
    const CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    // Makes this page the one to go back to from the run page and, if the wizard's oven is already
    // characterised, from the save page too.
    if (oven != nullptr && oven->IsCharacterised())
        wizard->SetBackPage(kCharPageSave, kCharPageSelectCharOven);
    wizard->SetBackPage(kCharPageAnotherRun, kCharPageSelectCharOven);
}

// Checks and loads the chosen file, then marks the wizard as continuing it. A page that is not
// current counts as complete without another look, so the file is not loaded twice.
int CCharWizardSelectCharOvenDlg::IsPageComplete(BOOL isCurrent)
{
    using namespace char_wizard_select_pages;
    if (!isCurrent)
        return 1;
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (wizard == nullptr)
        return 0;
    // Row -1 means no current entry in Qt. A browsed file therefore needs a row as well as a path,
    // which is why CharBrowseFile adds it to the list.
    if (m_pList->currentRow() < 0 || m_strSelectedPath.IsEmpty()) {
        CharSelectMessage(kCharNoCharOvenChosen, MB_OK | MB_ICONERROR);
        return 0;
    }
    // The oven must exist before loading, since LoadOven fills an object it is given.
    if (!wizard->CreateCharacterizedOven() || wizard->GetCharacterizedOven() == nullptr)
        return 0;
    if (!IsCharacterizedOvenFile(m_strSelectedPath, 0)) {
        CharSelectMessage(kCharNotACharOven, MB_OK);
        return 0;
    }
    CCharacterizedOven* oven = wizard->GetCharacterizedOven();
    if (!LoadOven(oven, m_strSelectedPath, 1, 0))
        return 0;
    // Can only be told from the loaded data, so this test follows the load. A finished
    // characterisation cannot be continued.
    if (oven->IsCharacterised()) {
        CharSelectMessage(kCharAlreadyCharacterised, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    oven->SetFilePath(m_strSelectedPath);
    const CVekfile* first = oven->GetArtefactRun(0);
    // The recipe of the first saved run serves as mid-range recipe again. Without a run, or
    // without a recipe in it, the wizard's present one stays.
    if (first != nullptr && first->GetRecipe() != nullptr)
        wizard->SetMidRangeRecipe(first->GetRecipe());
    // Recorded after the last check, so a refused file never counts as the one being continued.
    // The save page reads these three values to suggest the same file and to skip its replace
    // question.
    wizard->SetContinuing(1);
    wizard->SetCharOvenFileName(GetFileNameFromPath(m_strSelectedPath));
    wizard->SetCharOvenFolder(GetDirectoryFromPath(m_strSelectedPath));
    return 1;
}

int CCharWizardSelectCharOvenDlg::GetNextChoice()
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    const CCharacterizedOven* oven = wizard != nullptr ? wizard->GetCharacterizedOven() : nullptr;
    // Three or more saved runs give choice 1; two or fewer, or no oven, give 0.
    return oven != nullptr && oven->GetArtefactRunCount() > 2 ? 1 : 0;
}

// --- the oven and recipe pages' shared choice ---

CCharWizardFileChoicePage::CCharWizardFileChoicePage(UINT templateId, CWizard* wizard)
    : CWizardDlgBase(templateId, wizard)
{}

// Brings both radio buttons, the list and the browse button into one state. The derived
// constructor must have created all four first, as the base creates none. The radio buttons are
// connected through clicked, which setChecked does not emit, so this does not call itself.
void CCharWizardFileChoicePage::SetExisting(bool existing)
{
    m_pExisting->setChecked(existing);
    m_pNew->setChecked(!existing);
    m_pChoiceList->setEnabled(existing);
    // A fixed folder keeps browsing disabled even when an existing file is wanted.
    m_pBrowse->setEnabled(existing && !IsFolderFixed());
}

void CCharWizardFileChoicePage::OnSelection()
{
    m_strSelectedPath = m_pChoiceList->GetSelectedFileName();
    char_wizard_select_pages::CharShowPath(this, m_pPath, m_strSelectedPath);
    // Picking an entry implies an existing file. Row -1, as when the list loses its current entry,
    // blanks the path but leaves the radio buttons alone.
    if (m_pChoiceList->currentRow() >= 0)
        SetExisting(true);
}

// Selects the file in use before the refill, or the first entry if it is gone. With three files
// and the current one at row 2, row 2 is selected; if FindFile gives a negative result, row 0 is.
// An empty list switches the page to the new choice.
void CCharWizardFileChoicePage::TakeListChoice(const CString& current)
{
    if (m_pChoiceList->count() == 0) {
        SetExisting(false);
        m_strSelectedPath.Empty();
        char_wizard_select_pages::CharShowPath(this, m_pPath, m_strSelectedPath);
        return;
    }
    const int found = m_pChoiceList->FindFile(current);
    m_pChoiceList->setCurrentRow(found >= 0 ? found : 0);
    SetExisting(true);
    // Needed even after setCurrentRow, which is silent if the row did not change.
    OnSelection();
}

// --- page 3: the oven ---

CCharWizardSelectOvenDlg::CCharWizardSelectOvenDlg(CWizard* wizard, CProcessFile* processFile, COven* oven)
    : CCharWizardFileChoicePage(IDD_CHAR_SELECT_OVEN, wizard), m_pProcessFile(processFile), m_pOven(oven)
{
    using namespace char_wizard_select_pages;
    auto* layout = new QVBoxLayout(this);
    m_pExisting = CharSelectRadio(this, layout, IDC_CHAR_EXISTING_OVEN, char_wizard_select_pages::kCharSelectExistingOvenText);
    m_pList = new COvenFileListBox(this);
    // The base class works through this pointer, while m_pList keeps the oven list's own type for
    // FillList.
    m_pChoiceList = m_pList;
    AddControl(m_pList, IDC_CHAR_OVEN_LIST);
    layout->addWidget(m_pList, 1);
    m_pPath = new QLabel(this);
    AddControl(m_pPath, IDC_CHAR_SELECT_PATH);
    layout->addWidget(m_pPath);
    m_pBrowse = CharBrowseButton(this, layout);
    auto* note = new QLabel(this);
    note->setWordWrap(true);
    AddControl(note, IDC_CHAR_SELECT_NOTE);
    layout->addWidget(note);
    m_pNew = CharSelectRadio(this, layout, IDC_CHAR_NEW_OVEN, char_wizard_select_pages::kCharSelectNewOvenText);
    // Connected last: a row change reaches SetExisting, which uses both radio buttons and the
    // browse button.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnSelection(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_pExisting, &QRadioButton::clicked, this, [this] { SetExisting(true); });
    connect(m_pNew, &QRadioButton::clicked, this, [this] { SetExisting(false); });
}

CString CCharWizardSelectOvenDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_select_pages::CharSelectIndustryId(char_wizard_select_pages::kCharSelectOvenTitle));
}

int CCharWizardSelectOvenDlg::OnHelp()
{
    return char_wizard_select_pages::CharSelectHelp(IDD_CHAR_SELECT_OVEN);
}

BOOL CCharWizardSelectOvenDlg::OnInitDialog()
{
    using namespace char_wizard_select_pages;
    CWizardDlgBase::OnInitDialog();
    SetExisting(true);
    CGlobalOptions* options = CharSelectOptions();
    if (options != nullptr && options->GetFixOvenDir()) {
        m_pBrowse->hide();
        // Disabled as well as hidden, because SetExisting ran before this; later calls keep it so
        // through IsFolderFixed.
        m_pBrowse->setEnabled(false);
        kalvix::ui::SetControlText(GetDlgItem(IDC_CHAR_SELECT_NOTE),
                                   LoadWizardString(CharSelectIndustryId(kCharFixedOvenNote)));
    }
    CreateToolTips();
    AddToolTip(m_pPath, CString());
    return TRUE;
}

void CCharWizardSelectOvenDlg::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    using namespace char_wizard_select_pages;
    if (!activate || m_pProcessFile == nullptr)
        return;
    const COven* present = m_pProcessFile->GetOven();
    // The path is copied before SetOven replaces the process file's oven; present is not used
    // after that.
    const CString current = present != nullptr ? present->GetFilePath() : CString();
    // From the zone settings on the process file showed the characterised
    // oven: the description starts from the wizard's own oven again.
    m_pProcessFile->SetOven(m_pOven, 0);
    // The process file only borrows m_pOven, so it must not be left marked as the owner.
    m_pProcessFile->SetOwnsOven(0);
    // Clears what GetNextChoice sets for a new oven, so coming back here starts the decision
    // again.
    if (CCharWizardDlg* wizard = CharWizardOf(this))
        wizard->SetZoneSettingsChanged(0);
    if (CGlobalOptions* options = CharSelectOptions())
        m_pList->FillList(options->GetOvenDir(), LoadWizardString(CharSelectIndustryId(kCharOvenPattern)),
                          options->GetSearchSubOvenDir(), true, 1, 0);
    TakeListChoice(current);
}

void CCharWizardSelectOvenDlg::OnBrowse()
{
    using namespace char_wizard_select_pages;
    CGlobalOptions* options = CharSelectOptions();
    const SCharBrowseChoice choice{CharSelectIndustryId(kCharOvenFilter), CharSelectIndustryId(kCharOvenPattern),
                                   "COven", "Oven",
                                   [](const CString& chosen) { return ValidatePlainOvenFile(chosen) != 0; },
                                   kCharOvenTitle, kFolderOvens, GetOvenFolder(options)};
    // Unlike list selection, browsing runs with the list's signals blocked, so the radio buttons
    // have to be set here.
    if (CharBrowseFile(this, choice, m_pList, m_pPath, m_strSelectedPath))
        SetExisting(true);
}

void CCharWizardSelectOvenDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace char_wizard_select_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pOven == nullptr)
        return;
    *m_pOven = COven();
    // The oven has just been reset, so the new choice leaves with a blank one and nothing to load.
    if (!m_pExisting->isChecked())
        return;
    // Names the list as the control at fault for the Fail calls below. The code relies on Fail not
    // returning; otherwise it would go on with an unusable file.
    pDX->PrepareCtrl(IDC_CHAR_OVEN_LIST);
    if (m_pList->currentRow() < 0 || m_strSelectedPath.IsEmpty()) {
        CharSelectMessage(kCharNoOvenChosen, MB_OK | MB_ICONERROR);
        pDX->Fail();
    }
    // Loaded into a local oven first, so a file that cannot be read or has no heated zone never
    // reaches the wizard's oven. One heated zone is enough.
    COven loaded;
    if (!LoadOven(&loaded, m_strSelectedPath, 1, 0))
        pDX->Fail();
    if (loaded.GetHeatedZoneCount() < 1) {
        CharSelectMessage(kCharNoHeatedZone, MB_OK | MB_ICONERROR);
        pDX->Fail();
    }
    *m_pOven = loaded;
    // Set after the assignment, which would otherwise overwrite the path with the loaded oven's.
    m_pOven->SetFilePath(m_strSelectedPath);
}

bool CCharWizardSelectOvenDlg::IsFolderFixed() const
{
    const CGlobalOptions* options = char_wizard_select_pages::CharSelectOptions();
    return options != nullptr && options->GetFixOvenDir();
}

int CCharWizardSelectOvenDlg::GetNextChoice()
{
    // An existing oven gives 2 if it is password protected and 0 if not. The answer depends on
    // m_pOven as DoDataExchange filled it; asked earlier, it would describe the previous oven.
    if (m_pExisting->isChecked())
        return m_pOven != nullptr && m_pOven->IsPasswordProtected() ? 2 : 0;
    // A new oven has no settings from a file, so the zone settings are marked as changed.
    if (CCharWizardDlg* wizard = CharWizardOf(this))
        wizard->SetZoneSettingsChanged(1);
    return 1;
}

// --- page 7: the mid-range recipe ---

CCharWizardSelectMidRangeRecipeDlg::CCharWizardSelectMidRangeRecipeDlg(CWizard* wizard, CReflowRecipe* recipe)
    : CCharWizardFileChoicePage(IDD_CHAR_SELECT_RECIPE, wizard), m_pRecipe(recipe)
{
    using namespace char_wizard_select_pages;
    auto* layout = new QVBoxLayout(this);
    m_pExisting = CharSelectRadio(this, layout, IDC_CHAR_EXISTING_RECIPE, char_wizard_select_pages::kCharSelectExistingRecipeText);
    m_pList = new CRecipeFileListBox(this);
    m_pChoiceList = m_pList;
    AddControl(m_pList, IDC_CHAR_RECIPE_LIST);
    layout->addWidget(m_pList, 1);
    // The local variable keeps the line edit's type for setReadOnly, since the page uses m_pPath
    // only as a general control. Being read-only, it never takes a typed path.
    auto* path = new QLineEdit(this);
    path->setReadOnly(true);
    m_pPath = path;
    AddControl(m_pPath, IDC_CHAR_SELECT_RECIPE_PATH);
    layout->addWidget(m_pPath);
    m_pBrowse = CharBrowseButton(this, layout);
    auto* note = new QLabel(this);
    note->setWordWrap(true);
    AddControl(note, IDC_CHAR_SELECT_NOTE);
    layout->addWidget(note);
    m_pNew = CharSelectRadio(this, layout, IDC_CHAR_NEW_RECIPE, char_wizard_select_pages::kCharSelectNewRecipeText);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnSelection(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_pExisting, &QRadioButton::clicked, this, [this] { SetExisting(true); });
    connect(m_pNew, &QRadioButton::clicked, this, [this] { SetExisting(false); });
}

CString CCharWizardSelectMidRangeRecipeDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_select_pages::kCharSelectRecipeTitle);
}

int CCharWizardSelectMidRangeRecipeDlg::OnHelp()
{
    return char_wizard_select_pages::CharSelectHelp(IDD_CHAR_SELECT_RECIPE);
}

BOOL CCharWizardSelectMidRangeRecipeDlg::OnInitDialog()
{
    using namespace char_wizard_select_pages;
    CWizardDlgBase::OnInitDialog();
    SetExisting(true);
    CGlobalOptions* options = CharSelectOptions();
    if (options != nullptr && options->GetFixRecipeDir()) {
        m_pBrowse->hide();
        m_pBrowse->setEnabled(false);
        kalvix::ui::SetControlText(GetDlgItem(IDC_CHAR_SELECT_NOTE), LoadWizardString(kCharFixedRecipeNote));
    }
    CreateToolTips();
    AddToolTip(m_pPath, CString());
    return TRUE;
}

void CCharWizardSelectMidRangeRecipeDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace char_wizard_select_pages;
    if (!activate)
        return;
    if (forward)
        m_strSelectedPath.Empty();
    // A load from an earlier visit must not count, so GetNextChoice hands over no recipe until
    // DoDataExchange has loaded one again.
    m_bRecipeLoaded = 0;
    m_bRecipeValid = 1;
    // Lets TakeListChoice return to the recipe already in use when it is still in the new list.
    const CString current = m_pRecipe != nullptr ? m_pRecipe->GetFilePath() : CString();
    CCharWizardDlg* wizard = CharWizardOf(this);
    CCharacterizedOven* oven = wizard != nullptr ? wizard->GetCharacterizedOven() : nullptr;
    // The list is filtered by the characterised oven's zone count, so without an oven there is
    // nothing to filter by and it is not refilled.
    if (oven != nullptr) {
        if (CGlobalOptions* options = CharSelectOptions())
            m_pList->FillListByZoneCount(options->GetRecipeDir(), LoadWizardString(kCharRecipePattern),
                                         options->GetSearchSubRecipeDir(), true, oven->GetZoneCount(1, 1), 1, oven,
                                         0);
    }
    TakeListChoice(current);
}

void CCharWizardSelectMidRangeRecipeDlg::OnBrowse()
{
    using namespace char_wizard_select_pages;
    CGlobalOptions* options = CharSelectOptions();
    CCharWizardDlg* wizard = CharWizardOf(this);
    CCharacterizedOven* oven = wizard != nullptr ? wizard->GetCharacterizedOven() : nullptr;
    // Only a recipe with the characterised oven's zone count that the
    // oven's recipe check accepts can be chosen; the user is told why not.
    const int zones = oven != nullptr ? oven->GetZoneCount(1, 1) : 0;
    const SCharBrowseChoice choice{kCharRecipeFilter, kCharRecipePattern, "CRecipe", "Recipe",
                                   [oven, zones](const CString& chosen) {
                                       // The oven pointer and zone count are captured by value,
                                       // but the oven itself is not copied. It has to stay alive
                                       // until the prompt returns.
                                       return ValidateRecipeForOven(chosen, zones, oven, 1) != 0;
                                   },
                                   kCharRecipeTitle, kFolderRecipes,
                                   options != nullptr ? CString(options->GetRecipeDir()) : CString()};
    if (CharBrowseFile(this, choice, m_pList, m_pPath, m_strSelectedPath))
        SetExisting(true);
}

bool CCharWizardSelectMidRangeRecipeDlg::IsFolderFixed() const
{
    const CGlobalOptions* options = char_wizard_select_pages::CharSelectOptions();
    return options != nullptr && options->GetFixRecipeDir();
}

void CCharWizardSelectMidRangeRecipeDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace char_wizard_select_pages;
    CWizardDlgBase::DoDataExchange(pDX);
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (!pDX->m_bSaveAndValidate || wizard == nullptr || m_pRecipe == nullptr)
        return;
    // Done before the branch, so it applies to a loaded recipe and to a new one alike.
    m_pRecipe->SetUnlocked(0);
    if (m_pExisting->isChecked()) {
        pDX->PrepareCtrl(IDC_CHAR_RECIPE_LIST);
        if (m_pList->currentRow() < 0 || m_strSelectedPath.IsEmpty()) {
            CharSelectMessage(kCharNoRecipeChosen, MB_OK | MB_ICONERROR);
            pDX->Fail();
        }
        // Loads straight into the recipe shared with the wizard, unlike the oven page, which goes
        // through a local object.
        if (!LoadRecipe(m_pRecipe, m_strSelectedPath, 1, 0)) {
            m_bRecipeValid = 0;
            pDX->Fail();
        }
        // Set before the oven check, so a recipe that loaded but does not suit the oven stays
        // distinguishable from one that failed to load.
        m_bRecipeLoaded = 1;
        if (!wizard->CheckRecipeAgainstOven(m_pRecipe)) {
            m_bRecipeValid = 0;
            pDX->Fail();
        }
        // Only a recipe the oven accepted gets the chosen path, which OnActivatePage later uses to
        // find it in the list.
        m_pRecipe->SetFilePath(m_strSelectedPath);
        return;
    }
    CReflowRecipe fresh;
    fresh.CreateDefaultAnalyses();
    // Copies the new recipe's contents instead of replacing the object, so other holders of the
    // m_pRecipe pointer see them too.
    m_pRecipe->CopyFrom(fresh, 1);
}

int CCharWizardSelectRecipeDlg::GetNextChoice()
{
    // Asked once the page's data were taken: run recipes only from a recipe
    // file that loaded and suits the oven.
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (wizard != nullptr && m_bRecipeLoaded && m_bRecipeValid && GetExistingRadio()->isChecked())
        wizard->SetMidRangeRecipe(m_pRecipe);
    // An existing recipe gives 0 and a new one 1, whether or not a mid-range recipe was handed
    // over above.
    return GetExistingRadio()->isChecked() ? 0 : 1;
}
