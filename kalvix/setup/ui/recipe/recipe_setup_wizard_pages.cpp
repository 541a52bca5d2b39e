/*
 * Supplies the recipe-specific parts of the wizard's password and save pages, while the bases
 * CSetupPasswordPage and CSetupSavePage hold what is shared. The two pages are linked through the
 * recipe's unlocked flag: the password page hands ExchangePassword an action that sets it, and the
 * save page's IsLocked reads it. Comments, password, path and name are set on the caller's recipe
 * in memory, and WriteDocument passes that recipe to SaveRecipe.
 */
#include "kalvix/setup/ui/recipe/recipe_setup_wizard_pages.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QLineEdit>

namespace recipe_setup_wizard_pages {
constexpr UINT IDS_RECIPE_PASSWORD_TITLE = 785;
constexpr UINT IDS_RECIPE_PASSWORD_PROMPT = 789;
constexpr UINT IDS_RECIPE_WRONG_PASSWORD = 791;
constexpr UINT IDS_RECIPE_SAVE_TITLE = 661;
constexpr UINT IDS_RECIPE_BLANK_TITLE = 662;
constexpr UINT IDS_RECIPE_INVALID_TITLE = 1182;
constexpr UINT IDS_RECIPE_REPLACE_FILE = 663;
constexpr UINT IDS_RECIPE_EXTENSION = 664;
constexpr UINT IDS_RECIPE_PATTERN = 369;
constexpr UINT IDS_RECIPE_FILTER = 371;
constexpr UINT IDS_RECIPE_KIND = 1285;
constexpr UINT IDS_RECIPE_LOCKED_NOTE = 40100;
// Passed to ShowTemplateHelp as the page's help topic, where the save page passes its own IDD.
constexpr int kRecipePasswordPageId = 767;
} // namespace recipe_setup_wizard_pages

// ---------------------------------------------------------------------------
// CRecipeSetupWizardPasswordDlg

CRecipeSetupWizardPasswordDlg::CRecipeSetupWizardPasswordDlg(CWizard* wizard, CRecipe* recipe)
    : CSetupPasswordPage(wizard), m_pRecipe(recipe)
{
}

CString CRecipeSetupWizardPasswordDlg::GetPageTitle()
{
    return LoadWizardString(recipe_setup_wizard_pages::IDS_RECIPE_PASSWORD_TITLE);
}

int CRecipeSetupWizardPasswordDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(recipe_setup_wizard_pages::kRecipePasswordPageId);
}

BOOL CRecipeSetupWizardPasswordDlg::OnInitDialog()
{
    InitPasswordPage(LoadWizardString(recipe_setup_wizard_pages::IDS_RECIPE_PASSWORD_PROMPT));
    return FALSE;
}

void CRecipeSetupWizardPasswordDlg::OnActivatePage(BOOL show, BOOL forward)
{
    // A missing recipe is reported as not unlocked, so the pointer is tested before the flag is
    // read.
    ActivatePasswordPage(show, forward, m_pRecipe && m_pRecipe->IsUnlocked());
}

// Checks the typed password only when data moves from the controls to the page. A recipe already
// unlocked returns early, so passing this page again does not ask for the password a second time.
void CRecipeSetupWizardPasswordDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pRecipe == nullptr || m_pRecipe->IsUnlocked())
        return;
    // Only the recipe's own password opens it, compared exactly.
    ExchangePassword(
        pDX, recipe_setup_wizard_pages::IDS_RECIPE_WRONG_PASSWORD,
        [this](const CString& typed) { return m_pRecipe->IsPasswordProtected() && m_pRecipe->CheckPassword(typed); },
        [this] { m_pRecipe->SetUnlocked(1); });
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardSaveDlg

CRecipeSetupWizardSaveDlg::CRecipeSetupWizardSaveDlg(CWizard* wizard, CRecipe* recipe, const CString& fileName,
                                                     const CString& folder, int openedFromFile, int hideFinish)
    : CSetupSavePage(IDD, wizard,
                     {.folderId = IDC_FOLDER, .listId = IDC_FILE_LIST, .titleId = IDC_TITLE,
                      .commentsLength = kMaxCommentsLength,
                      .blankTitleMessage = static_cast<int>(recipe_setup_wizard_pages::IDS_RECIPE_BLANK_TITLE),
                      .invalidTitleMessage = recipe_setup_wizard_pages::IDS_RECIPE_INVALID_TITLE},
                     new CFileListBox, GetFileNameFromPath(fileName.GetString()), folder, hideFinish),
      m_pRecipe(recipe), m_bOpenedFromFile(openedFromFile)
{
}

CRecipeSetupWizardSaveDlg::~CRecipeSetupWizardSaveDlg() = default;

CString CRecipeSetupWizardSaveDlg::GetPageTitle()
{
    return LoadWizardString(recipe_setup_wizard_pages::IDS_RECIPE_SAVE_TITLE);
}

int CRecipeSetupWizardSaveDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CRecipeSetupWizardSaveDlg::OnInitDialog()
{
    CSetupSavePage::OnInitDialog();
    // The note's text is set whatever the lock state; IsLocked is the separate test for that
    // state.
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(recipe_setup_wizard_pages::IDS_RECIPE_LOCKED_NOTE));
    return FALSE;
}

// Locked needs both a password and no unlocking so far: a protected recipe gives true until
// SetUnlocked(1), then false. A recipe without a password, or no recipe at all, counts as not
// locked.
bool CRecipeSetupWizardSaveDlg::IsLocked() const
{
    return m_pRecipe != nullptr && m_pRecipe->IsPasswordProtected() && !m_pRecipe->IsUnlocked();
}

// Unlike IsLocked, this and the other methods below that use the recipe do not test the pointer,
// so they need a recipe.
CString CRecipeSetupWizardSaveDlg::GetComments() const
{
    return m_pRecipe->GetComments();
}

void CRecipeSetupWizardSaveDlg::SetComments(const CString& comments)
{
    m_pRecipe->SetComments(comments);
}

void CRecipeSetupWizardSaveDlg::SetPassword(const CString& password)
{
    m_pRecipe->SetPassword(password);
}

CString CRecipeSetupWizardSaveDlg::DefaultTitle() const
{
    // Outside the reflow family the name and family are joined with no separator: name "A" and
    // family "B" give "AB", and an empty name leaves the family alone.
    if (oven_setup_wizard_pages::ProductFamily() != kFamilyReflow)
        return m_pRecipe->GetName() + m_pRecipe->GetFamily();
    // Reflow recipes are named after the kind of oven they run in.
    switch (m_pRecipe->GetRecipeType()) {
    case 7: return LoadWizardString(1362);
    case 11: return LoadWizardString(187);
    case 9: return LoadWizardString(246);
    // Every type other than 7, 9 and 11 shares this title; type 8, for example, ends up here.
    default: return LoadWizardString(392);
    }
}

CString CRecipeSetupWizardSaveDlg::FileExtension() const
{
    return LoadWizardString(recipe_setup_wizard_pages::IDS_RECIPE_EXTENSION);
}

// Built afresh from the options on each call, so nothing here keeps an older folder or search
// setting.
CSetupSavePage::SSaveListedFolder CRecipeSetupWizardSaveDlg::ListedFolder(const CGlobalOptions& options) const
{
    return {.fixed = options.GetFixRecipeDir(), .folder = options.GetRecipeDir(),
            .pattern = LoadWizardString(recipe_setup_wizard_pages::IDS_RECIPE_PATTERN),
            .searchSubFolders = options.GetSearchSubRecipeDir() ? 1 : 0};
}

CSetupSavePage::SSavePrompt CRecipeSetupWizardSaveDlg::Prompt(const IAppServices* app) const
{
    using namespace recipe_setup_wizard_pages;
    // Browsing starts in the page's folder.
    CString folder = m_strFolder;
    // The options' recipe folder is only a fallback for an empty page folder. Without an
    // application or its options the start folder stays empty.
    if (folder.IsEmpty() && app && app->GetGlobalOptions())
        folder = app->GetGlobalOptions()->GetRecipeDir();
    return {.filterId = IDS_RECIPE_FILTER, .extensionId = IDS_RECIPE_EXTENSION, .kindNameId = IDS_RECIPE_KIND,
            .folderKind = kFolderRecipes, .startFolder = folder};
}

// Any answer but Yes refuses the replacement. The path is not used, so the question does not
// depend on which file is concerned.
bool CRecipeSetupWizardSaveDlg::MayReplace(const CString& /*path*/)
{
    return ShowMessageBox(recipe_setup_wizard_pages::IDS_RECIPE_REPLACE_FILE, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0,
                          this) == IDYES;
}

// The path is set before SaveRecipe runs, and the result is SaveRecipe's own. The name is filled
// in only when empty: a recipe named "A" saved as "B.ext" stays "A", while a nameless one becomes
// "B". Path and name stay set whatever SaveRecipe returns.
int CRecipeSetupWizardSaveDlg::WriteDocument(const CString& path, const CString& fileName)
{
    m_pRecipe->SetFilePath(path);
    if (m_pRecipe->GetName().IsEmpty())
        m_pRecipe->SetName(RemoveFileExtension(fileName.GetString()));
    return SaveRecipe(m_pRecipe, path);
}
