/*
 * Lets the user pick a characterised oven, then an existing recipe for it or a new one, and bring
 * a recipe within the oven's limits. The pages keep only their own selection state; the oven,
 * recipe, process file and predictor are reached through the wizard. A page fills itself in
 * OnActivatePage when it is reached going forward, and on the first two pages IsPageComplete hands
 * the choice to the wizard. The order matters: the recipe page lists and loads recipes for the
 * oven that the oven page left in the wizard, and the last page checks one against the other.
 */
#include "kalvix/prediction/ui/pcb_setup_wizard_oven_pages.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/ui/pcb_setup_wizard.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr UINT IDC_OVEN_LIST = 2717;
constexpr UINT IDC_OVEN_PATH = 2815;
constexpr UINT IDC_RECIPE_LIST = 2742;
constexpr UINT IDC_RECIPE_PATH = 2817;
constexpr UINT IDC_RECIPE_EXISTING = 2743;
constexpr UINT IDC_RECIPE_NEW = 2744;
// This id and the browse button's are used on both the oven page and the recipe page, so a change
// to either touches both.
constexpr UINT IDC_FIXED_FOLDER_HINT = 2947;
constexpr UINT IDC_SETUP_BROWSE = 5242;
constexpr UINT IDC_VALIDATE_INVALID = 2746;
constexpr UINT IDC_VALIDATE_VALID = 2747;
constexpr UINT IDC_VALIDATE_FIT = 2748;

constexpr UINT IDS_OVEN_PAGE_TITLE = 820;
constexpr UINT IDS_RECIPE_PAGE_TITLE = 822;
constexpr UINT IDS_VALIDATE_PAGE_TITLE = 885;
constexpr UINT IDS_OVEN_BROWSE_FILTER = 361;
constexpr UINT IDS_OVEN_LIST_FILTER = 362;
constexpr UINT IDS_RECIPE_LIST_FILTER = 369;
constexpr UINT IDS_RECIPE_BROWSE_FILTER = 371;
constexpr UINT IDS_OVEN_FIXED_HINT = 1319;
constexpr UINT IDS_RECIPE_FIXED_HINT = 1325;
constexpr UINT IDS_OVEN_PROMPT_TITLE = 1266;
constexpr UINT IDS_RECIPE_PROMPT_TITLE = 1285;
constexpr UINT IDS_NOT_CHARACTERISED = 862;
constexpr UINT IDS_NO_RECIPE_CHOSEN = 874;
constexpr UINT IDS_NO_OVEN_CHOSEN = 876;
constexpr UINT IDS_OVEN_NOT_READ = 878;
constexpr UINT IDS_OVEN_REFUSED = 881;
constexpr UINT IDS_RECIPE_NOT_READ = 883;
// The two zone count messages pass through GetIndustryResourceId before they are loaded, so these
// are base numbers and not necessarily the strings shown.
constexpr UINT IDS_RECIPE_TOO_FEW_ZONES = 1135;
constexpr UINT IDS_RECIPE_TOO_MANY_ZONES = 1136;
constexpr UINT IDS_NOT_A_RECIPE = 1171;
// The same number as IDC_RECIPE_NEW, without a clash: this one goes to LoadWizardText as a string
// id, the other to AddControl as a control id.
constexpr UINT IDS_BROWSE_TEXT = 2744;
constexpr UINT IDS_RECIPE_EXISTING_TEXT = 2774;
constexpr UINT IDS_RECIPE_NEW_TEXT = 2775;
constexpr UINT IDS_RECIPE_INVALID_TEXT = 2776;
constexpr UINT IDS_RECIPE_VALID_TEXT = 2777;
constexpr UINT IDS_RECIPE_FIT_TEXT = 2778;
// Shown as it stands; the other messages of these pages are loaded by string id.
constexpr const char* kRecipeNotValid = "Recipe is not valid, please validate or choose another.";

// The chosen path in the display, shortened to fit, the whole path as tip.
void ShowChosenPath(CWizardDlgBase* page, QLabel* display, const CString& path)
{
    // Only the label gets the shortened text, the caller's path stays whole. The shortening is
    // done for the label as it is now and is redone at the next RefreshDisplay, not when the
    // window is resized.
    display->setText(kalvix::ui::ToQString(FitPathToWindow(path, display)));
    page->UpdateToolTipText(display, path);
}

// Selects the listed file (the first one when it is not listed).
void SelectListedFile(CFileListBox* list, const CString& path)
{
    // An empty path skips the search and counts as not found, so row 0 is selected. Both callers
    // return early on an empty list, so row 0 exists here.
    const int index = path.IsEmpty() ? -1 : list->FindFile(path);
    list->setCurrentRow(index >= 0 ? index : 0);
}

// A recipe file the oven can run: its zone settings match the oven's zones
// and the oven accepts it; otherwise the reason is shown.
bool CheckRecipeFileForOven(const CString& path, int zoneCount, CPcbSetupWizardDlg* wizard)
{
    // The file type is tested first, so that a file of another kind gets its own message and never
    // reaches LoadRecipe.
    if (!IsRecipeFile(path, 0)) {
        AfxMessageBox(LoadWizardString(IDS_NOT_A_RECIPE), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A local recipe takes the file, so trying out candidates in the file prompt leaves the
    // wizard's recipe untouched.
    CReflowRecipe recipe;
    if (!LoadRecipe(&recipe, path, 0, 0))
        return false;
    // The counts must be equal. With an oven of 8 zones, a recipe with 7 settings stops at the
    // first test (too few), one with 9 at the second (too many), and one with 8 goes on to the
    // oven's own check.
    const int settings = recipe.GetOvenSettings().GetZoneCount();
    if (settings < zoneCount) {
        AfxMessageBox(LoadWizardString(static_cast<UINT>(GetIndustryResourceId(IDS_RECIPE_TOO_FEW_ZONES, 0))),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (settings > zoneCount) {
        AfxMessageBox(LoadWizardString(static_cast<UINT>(GetIndustryResourceId(IDS_RECIPE_TOO_MANY_ZONES, 0))), MB_OK);
        return false;
    }
    return wizard->CheckRecipeForOven(&recipe) != 0;
}

} // namespace

// --- the oven ------------------------------------------------------------------

CPcbSetupWizardSelectOvenDlg::CPcbSetupWizardSelectOvenDlg(CPcbSetupWizardDlg* wizard)
    : CWizardDlgBase(IDD_PCB_SELECT_OVEN, wizard), m_pPcbWizard(wizard)
{
    m_nHelpId = IDD_PCB_SELECT_OVEN;
    auto* layout = new QVBoxLayout(this);
    m_pList = new CCharOvenFileListBox(this);
    m_pPathDisplay = new QLabel(this);
    m_pHint = new QLabel(this);
    m_pHint->setWordWrap(true);
    m_pBrowse = new QPushButton(LoadWizardText(IDS_BROWSE_TEXT), this);
    AddControl(m_pList, static_cast<int>(IDC_OVEN_LIST));
    AddControl(m_pPathDisplay, static_cast<int>(IDC_OVEN_PATH));
    AddControl(m_pHint, static_cast<int>(IDC_FIXED_FOLDER_HINT));
    AddControl(m_pBrowse, static_cast<int>(IDC_SETUP_BROWSE));
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pPathDisplay);
    layout->addWidget(m_pBrowse, 0, Qt::AlignLeft);
    layout->addWidget(m_pHint);
    const CGlobalOptions* options = wizard->GetOptions();
    // With a fixed oven folder the user may not look elsewhere: the browse button goes and the
    // hint says why. Otherwise the hint label stays empty.
    if (options != nullptr && options->GetFixOvenDir()) {
        m_pBrowse->hide();
        m_pHint->setText(LoadWizardText(IDS_OVEN_FIXED_HINT));
    }
    CreateToolTips();
    UpdateToolTipText(m_pPathDisplay, CString());
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

CString CPcbSetupWizardSelectOvenDlg::GetPageTitle()
{
    return LoadWizardString(IDS_OVEN_PAGE_TITLE);
}

void CPcbSetupWizardSelectOvenDlg::RefreshDisplay()
{
    ShowChosenPath(this, m_pPathDisplay, m_strPath);
}

// Fills the list and preselects an oven, preferring the one the profile was measured with.
void CPcbSetupWizardSelectOvenDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    // Leaving the page or coming back to it changes nothing, so the user's selection survives
    // going back.
    if (!activate || !forward)
        return;
    const CGlobalOptions* options = m_pPcbWizard->GetOptions();
    if (options != nullptr)
        // Only ovens whose characterisation is finished can predict.
        m_pList->FillCharacterizedOvens(options->GetOvenDir(), LoadWizardString(IDS_OVEN_LIST_FILTER),
                                        options->GetSearchSubOvenDir(), 1, 1, 1);
    // With no oven listed the old path is cleared as well, so the display does not show a file
    // that cannot be chosen; IsPageComplete then refuses until one is browsed for.
    if (m_pList->count() == 0) {
        m_strPath.Empty();
        RefreshDisplay();
        return;
    }
    // The oven of the profile run, else the one chosen before.
    CString path;
    // The run counts only while the existing profile option is on; a run the wizard still holds
    // from an earlier choice is ignored otherwise.
    const CVekfile* profile = m_pPcbWizard->IsUsingExistingProfile() ? m_pPcbWizard->GetProfileRun() : nullptr;
    if (profile != nullptr && profile->GetOven() != nullptr)
        path = profile->GetOven()->GetFilePath();
    if (path.IsEmpty() && m_pPcbWizard->GetOven() != nullptr)
        path = m_pPcbWizard->GetOven()->GetFilePath();
    // currentRowChanged is emitted only when the row really changes. The direct call that follows
    // updates the path even if the same row is selected again.
    SelectListedFile(m_pList, path);
    OnSelectionChanged();
}

void CPcbSetupWizardSelectOvenDlg::OnSelectionChanged()
{
    m_strPath = m_pList->GetSelectedFileName();
    RefreshDisplay();
}

void CPcbSetupWizardSelectOvenDlg::OnBrowse()
{
    CGlobalOptions* options = m_pPcbWizard->GetOptions();
    if (options == nullptr)
        return;
    CString path = options->GetOvenDir();
    // The working directory belongs to the whole process, so relative paths used afterwards
    // resolve against the oven folder.
    QDir::setCurrent(kalvix::ui::ToQString(path));
    SFilePromptRequest request;
    request.filterId = static_cast<UINT>(GetIndustryResourceId(IDS_OVEN_BROWSE_FILTER, 0));
    request.defaultExtensionId = static_cast<UINT>(GetIndustryResourceId(IDS_OVEN_LIST_FILTER, 0));
    // The prompt works on this local path: it goes in as the oven folder and is read back as the
    // chosen file once the prompt succeeds. It must outlive the PromptFileName call.
    request.path = &path;
    request.className = "CCharacterizedOven";
    request.rootPath = "Oven";
    request.fixedFolder = options->GetFixOvenDir();
    request.searchSubFolders = options->GetSearchSubOvenDir();
    request.kindNameId = IDS_OVEN_PROMPT_TITLE;
    request.folderKind = kFolderOvens;
    request.parent = this;
    request.options = options;
    request.validator = [](const CString& candidate) { return IsCharacterizedOvenFile(candidate, 1) != 0; };
    if (!PromptFileName(request))
        return;
    // The chosen file is tested once more after the prompt, with the other flag value, and a
    // failure gets this page's own message. The selection made before stays in place.
    if (!IsCharacterizedOvenFile(path, 0)) {
        AfxMessageBox(LoadWizardString(IDS_NOT_CHARACTERISED), MB_OK);
        return;
    }
    m_strPath = path;
    RefreshDisplay();
    // IsPageComplete reads the list's selection and not m_strPath, so a browsed file counts only
    // through its entry in the list.
    m_pList->AddFile(path, true);
}

// Loads the selected oven into the wizard and gives it to the predictor; any failure shows a
// message and keeps the user on the page.
int CPcbSetupWizardSelectOvenDlg::IsPageComplete(BOOL)
{
    const CString selected = m_pList->GetSelectedFileName();
    if (selected.IsEmpty()) {
        AfxMessageBox(LoadWizardString(IDS_NO_OVEN_CHOSEN), MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (!m_pPcbWizard->LoadOvenFile(selected)) {
        AfxMessageBox(LoadWizardString(IDS_OVEN_NOT_READ), MB_OK | MB_ICONSTOP);
        return 0;
    }
    m_strPath = selected;
    m_pPcbWizard->GetOven()->SetFilePath(selected);
    // A predictor must exist before the oven is given, as SetPredictorOven returns 0 without one.
    // One left from an earlier pass through the page is used again.
    if (m_pPcbWizard->GetPredictor() == nullptr)
        m_pPcbWizard->NewPredictor();
    if (!m_pPcbWizard->SetPredictorOven(m_pPcbWizard->GetOven())) {
        AfxMessageBox(LoadWizardString(IDS_OVEN_REFUSED), MB_OK | MB_ICONSTOP);
        return 0;
    }
    return 1;
}

// --- the recipe ----------------------------------------------------------------

CPcbSetupWizardSelectRecipeDlg::CPcbSetupWizardSelectRecipeDlg(CPcbSetupWizardDlg* wizard)
    : CWizardDlgBase(IDD_PCB_SELECT_RECIPE, wizard), m_pPcbWizard(wizard)
{
    m_nHelpId = IDD_PCB_SELECT_RECIPE;
    auto* layout = new QVBoxLayout(this);
    m_pExisting = new QRadioButton(LoadWizardText(IDS_RECIPE_EXISTING_TEXT), this);
    m_pNew = new QRadioButton(LoadWizardText(IDS_RECIPE_NEW_TEXT), this);
    m_pList = new CRecipeFileListBox(this);
    m_pPathDisplay = new QLabel(this);
    m_pHint = new QLabel(this);
    m_pHint->setWordWrap(true);
    m_pBrowse = new QPushButton(LoadWizardText(IDS_BROWSE_TEXT), this);
    AddControl(m_pExisting, static_cast<int>(IDC_RECIPE_EXISTING));
    AddControl(m_pNew, static_cast<int>(IDC_RECIPE_NEW));
    AddControl(m_pList, static_cast<int>(IDC_RECIPE_LIST));
    AddControl(m_pPathDisplay, static_cast<int>(IDC_RECIPE_PATH));
    AddControl(m_pHint, static_cast<int>(IDC_FIXED_FOLDER_HINT));
    AddControl(m_pBrowse, static_cast<int>(IDC_SETUP_BROWSE));
    layout->addWidget(m_pExisting);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pPathDisplay);
    layout->addWidget(m_pBrowse, 0, Qt::AlignLeft);
    layout->addWidget(m_pNew);
    layout->addWidget(m_pHint);
    const CGlobalOptions* options = wizard->GetOptions();
    if (options != nullptr && options->GetFixRecipeDir()) {
        m_pBrowse->hide();
        m_pHint->setText(LoadWizardText(IDS_RECIPE_FIXED_HINT));
    }
    CreateToolTips();
    UpdateToolTipText(m_pPathDisplay, CString());
    m_pExisting->setChecked(true);
    // Sets the choice and the enabled state of list and button together, before the signals are
    // connected, so no handler runs on a half-built page.
    ApplyChoice(1);
    connect(m_pExisting, &QRadioButton::clicked, this, [this] { OnExistingRecipe(); });
    connect(m_pNew, &QRadioButton::clicked, this, [this] { OnNewRecipe(); });
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

CString CPcbSetupWizardSelectRecipeDlg::GetPageTitle()
{
    return LoadWizardString(IDS_RECIPE_PAGE_TITLE);
}

// Returns 0 for an existing recipe and 1 for a new one, the reverse of m_bExisting.
int CPcbSetupWizardSelectRecipeDlg::GetNextChoice()
{
    return m_bExisting ? 0 : 1;
}

// Keeps m_bExisting, the radio buttons and the enabled state of list and browse button in step;
// the choice should be changed only through here. The handlers are connected to clicked, which
// setChecked does not emit, so this cannot call itself.
void CPcbSetupWizardSelectRecipeDlg::ApplyChoice(int existing)
{
    m_bExisting = existing ? 1 : 0;
    m_pExisting->setChecked(m_bExisting != 0);
    // Qt does not let the checked button of an exclusive group be unchecked directly, so when
    // switching to a new recipe it is this line that clears the other button.
    m_pNew->setChecked(m_bExisting == 0);
    m_pList->setEnabled(m_bExisting != 0);
    m_pBrowse->setEnabled(m_bExisting != 0);
}

void CPcbSetupWizardSelectRecipeDlg::OnExistingRecipe()
{
    ApplyChoice(1);
}

void CPcbSetupWizardSelectRecipeDlg::OnNewRecipe()
{
    ApplyChoice(0);
}

void CPcbSetupWizardSelectRecipeDlg::RefreshDisplay()
{
    ShowChosenPath(this, m_pPathDisplay, m_strPath);
}

void CPcbSetupWizardSelectRecipeDlg::OnSelectionChanged()
{
    m_strPath = m_pList->GetSelectedFileName();
    RefreshDisplay();
}

// Lists the recipes that suit the wizard's oven and preselects that of the profile run, else the
// one the wizard holds.
void CPcbSetupWizardSelectRecipeDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    const CGlobalOptions* options = m_pPcbWizard->GetOptions();
    if (!activate || !forward || options == nullptr)
        return;
    CString path;
    const CVekfile* profile = m_pPcbWizard->IsUsingExistingProfile() ? m_pPcbWizard->GetProfileRun() : nullptr;
    if (profile != nullptr && profile->GetRecipe() != nullptr)
        path = profile->GetRecipe()->GetFilePath();
    else if (m_pPcbWizard->GetRecipe() != nullptr)
        path = m_pPcbWizard->GetRecipe()->GetFilePath();
    if (CCharacterizedOven* oven = m_pPcbWizard->GetOven())
        m_pList->FillListByZoneCount(options->GetRecipeDir(), LoadWizardString(IDS_RECIPE_LIST_FILTER),
                                     options->GetSearchSubRecipeDir(), true, oven->GetZoneCount(1, 1), 1, oven, 0);
    // Choosing a new recipe needs no selection in IsPageComplete, so an empty list does not block
    // the wizard. The user can still switch back to the existing choice, which enables browsing
    // again.
    if (m_pList->count() == 0) {
        // Nothing that fits the oven: a new recipe it is.
        ApplyChoice(0);
        m_strPath.Empty();
        RefreshDisplay();
        return;
    }
    SelectListedFile(m_pList, path);
    OnSelectionChanged();
    // Going forward onto the page with recipes listed returns to the existing choice, even if a
    // new recipe was chosen on an earlier visit.
    ApplyChoice(1);
}

void CPcbSetupWizardSelectRecipeDlg::OnBrowse()
{
    CGlobalOptions* options = m_pPcbWizard->GetOptions();
    CCharacterizedOven* oven = m_pPcbWizard->GetOven();
    // Candidates can only be judged against an oven, so without one there is no prompt.
    if (options == nullptr || oven == nullptr)
        return;
    CString path = options->GetRecipeDir();
    QDir::setCurrent(kalvix::ui::ToQString(path));
    SFilePromptRequest request;
    request.filterId = IDS_RECIPE_BROWSE_FILTER;
    request.defaultExtensionId = IDS_RECIPE_LIST_FILTER;
    request.path = &path;
    request.className = "CRecipe";
    request.rootPath = "Recipe";
    request.fixedFolder = options->GetFixRecipeDir();
    request.searchSubFolders = options->GetSearchSubRecipeDir();
    request.kindNameId = IDS_RECIPE_PROMPT_TITLE;
    request.folderKind = kFolderRecipes;
    request.parent = this;
    request.options = options;
    // Asked with the same arguments as when the list is filled, so listed and browsed recipes are
    // held to the same zone count.
    const int zones = oven->GetZoneCount(1, 1);
    CPcbSetupWizardDlg* wizard = m_pPcbWizard;
    // The zone count is captured by value and the wizard as a plain pointer; the validator shows
    // the reason itself when it refuses a file.
    request.validator = [zones, wizard](const CString& candidate) {
        return CheckRecipeFileForOven(candidate, zones, wizard);
    };
    if (!PromptFileName(request))
        return;
    m_strPath = path;
    RefreshDisplay();
    m_pList->AddFile(path, true);
    ApplyChoice(1);
}

// Puts the chosen or a default recipe into the wizard's own recipe object, in place, so that later
// pages asking the wizard for it see the result.
int CPcbSetupWizardSelectRecipeDlg::IsPageComplete(BOOL)
{
    CCharacterizedOven* oven = m_pPcbWizard->GetOven();
    if (oven == nullptr)
        return 0;
    const CString selected = m_pList->GetSelectedFileName();
    if (m_bExisting && selected.IsEmpty()) {
        AfxMessageBox(LoadWizardString(IDS_NO_RECIPE_CHOSEN), MB_OK | MB_ICONSTOP);
        return 0;
    }
    // The recipe belongs to the process file, so it is fetched after this call and not before.
    m_pPcbWizard->GiveOvenToProcessFile();
    CReflowRecipe* recipe = m_pPcbWizard->GetRecipe();
    if (recipe == nullptr)
        return 0;
    // The list may still have a selection here; it is ignored for a new recipe.
    if (!m_bExisting) {
        // A new recipe starts from the defaults (and so has no password).
        CReflowRecipe fresh;
        recipe->CopyFrom(fresh, 1);
        return 1;
    }
    if (!LoadRecipe(recipe, selected, 0, 0)) {
        AfxMessageBox(LoadWizardString(IDS_RECIPE_NOT_READ), MB_OK | MB_ICONSTOP);
        return 0;
    }
    // Checked again although browsed files were checked in the prompt, because a recipe picked
    // from the list has not been through that validator. The file path is set only once the oven
    // has accepted the recipe.
    if (!m_pPcbWizard->CheckRecipeForOven(recipe))
        return 0;
    recipe->SetFilePath(selected);
    m_strPath = selected;
    return 1;
}

// --- the recipe against the oven -------------------------------------------------

CPcbSetupWizardValidateRecipeDlg::CPcbSetupWizardValidateRecipeDlg(CPcbSetupWizardDlg* wizard)
    : CWizardDlgBase(IDD_PCB_VALIDATE_RECIPE, wizard), m_pPcbWizard(wizard)
{
    m_nHelpId = IDD_PCB_VALIDATE_RECIPE;
    auto* layout = new QVBoxLayout(this);
    m_pInvalid = new QLabel(LoadWizardText(IDS_RECIPE_INVALID_TEXT), this);
    m_pValid = new QLabel(LoadWizardText(IDS_RECIPE_VALID_TEXT), this);
    m_pFit = new QPushButton(LoadWizardText(IDS_RECIPE_FIT_TEXT), this);
    for (QLabel* label : {m_pInvalid, m_pValid})
        label->setWordWrap(true);
    AddControl(m_pInvalid, static_cast<int>(IDC_VALIDATE_INVALID));
    AddControl(m_pValid, static_cast<int>(IDC_VALIDATE_VALID));
    AddControl(m_pFit, static_cast<int>(IDC_VALIDATE_FIT));
    layout->addWidget(m_pInvalid);
    layout->addWidget(m_pValid);
    layout->addWidget(m_pFit, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(m_pFit, &QPushButton::clicked, this, [this] { OnFit(); });
    UpdateControls();
}

CString CPcbSetupWizardValidateRecipeDlg::GetPageTitle()
{
    return LoadWizardString(IDS_VALIDATE_PAGE_TITLE);
}

// Shows either the valid text alone or the invalid text with the fit button, so it has to follow
// every change of m_bValid.
void CPcbSetupWizardValidateRecipeDlg::UpdateControls()
{
    m_pInvalid->setVisible(!m_bValid);
    m_pFit->setVisible(!m_bValid);
    m_pValid->setVisible(m_bValid != 0);
}

void CPcbSetupWizardValidateRecipeDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    // Coming back does not repeat the check, so a user who goes back to this page is not sent
    // forward again at once.
    if (!activate || !forward)
        return;
    CCharacterizedOven* oven = m_pPcbWizard->GetOven();
    CReflowRecipe* recipe = m_pPcbWizard->GetRecipe();
    // A missing oven or recipe counts as not valid. The flag is set before PostNext because
    // IsPageComplete lets the user past only when it is 1.
    m_bValid = oven != nullptr && recipe != nullptr && oven->ValidateRecipe(recipe, FALSE) ? 1 : 0;
    // A recipe that fits goes on at once.
    if (m_bValid)
        PostNext();
    UpdateControls();
}

void CPcbSetupWizardValidateRecipeDlg::OnFit()
{
    CCharacterizedOven* oven = m_pPcbWizard->GetOven();
    CReflowRecipe* recipe = m_pPcbWizard->GetRecipe();
    if (oven == nullptr || recipe == nullptr)
        return;
    // Changes the wizard's own recipe, not a copy. The flag is then set without another
    // ValidateRecipe, so the page relies on ApplyLimits for the result, and the user moves on by
    // hand.
    oven->ApplyLimits(recipe, TRUE);
    m_bValid = 1;
    UpdateControls();
}

// Goes by the flag from the last activation or fit; the recipe is not checked again here.
int CPcbSetupWizardValidateRecipeDlg::IsPageComplete(BOOL)
{
    if (m_bValid)
        return 1;
    AfxMessageBox(kRecipeNotValid, MB_OK | MB_ICONERROR);
    return 0;
}
