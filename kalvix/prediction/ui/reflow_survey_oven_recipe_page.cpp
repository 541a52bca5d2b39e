/*
 * Builds a wizard page with an oven list above a recipe list, where row 0 of each stands for a new
 * default item and later rows for files. Selecting a row loads its file into a process file
 * private to the page; a loaded oven also reruns the recipe handler, because the fit shown in the
 * summary depends on both. Browsing and the set-up wizards add a file to a list and then go
 * through the same handlers. The wizard's own process file is written only at the end of
 * IsPageComplete, after the compatibility check. The selection handlers do nothing until
 * OnInitDialog has made the private file.
 */
#include "kalvix/prediction/ui/reflow_survey_oven_recipe_page.h"

#include "grid/grid.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/recipe_summary_grid.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/reflow_baseline_survey_wizard.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard.h"
#include "kalvix/setup/ui/recipe/recipe_setup_wizard.h"
#include "kalvix/workflows/ui/baseline_survey_wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace reflow_survey_oven_recipe_page {
namespace {

constexpr UINT kSurveyOvenRecipeTitle = 1421;
// Used twice: as the pattern that fills the oven list and, through SurveyIndustryId, as the
// default extension of the oven file prompt.
constexpr UINT kSurveyOvenPattern = 362;
constexpr UINT kSurveyOvenFilter = 361;
constexpr UINT kSurveyRecipePattern = 369;
constexpr UINT kSurveyRecipeFilter = 371;
constexpr UINT kSurveyOvenPromptTitle = 1283;
constexpr UINT kSurveyRecipePromptTitle = 1285;
constexpr UINT kSurveyOvenRefused = 174;
constexpr UINT kSurveyNoOvenOrRecipe = 955;
constexpr UINT kSurveyRecipeMisfits = 542;
constexpr UINT kSurveyNoRecipePanel = 525;
constexpr UINT kSurveyNoOvenPanel = 1419;
constexpr UINT kSurveyDefaultUsed = 2582;
constexpr UINT kSurveyBrowseText = 41900;
constexpr UINT kSurveyNewOvenText = 42320;
constexpr UINT kSurveyNewRecipeText = 42321;
constexpr UINT kSurveyOvenRecipeHelp = 3258;

UINT SurveyIndustryId(UINT id)
{
    return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}

// A list's file pattern: the kind's text, or its usual one.
CString SurveyPattern(UINT id, const char* usual)
{
    const CString text = LoadWizardString(id);
    return text.IsEmpty() ? CString(usual) : text;
}

CGlobalOptions* SurveyPageOptions()
{
    // Null when there are no application services, so each caller tests the result; OnActivatePage
    // and the browse handlers then do nothing.
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetGlobalOptions() : nullptr;
}

QLabel* SurveyPanel(QWidget* parent, UINT caption)
{
    auto* panel = new QLabel(LoadWizardText(caption) + "\n" + LoadWizardText(kSurveyDefaultUsed), parent);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Box);
    // The box is the page's area for the oven (the recipe): its note goes
    // on as many lines as the box's width needs.
    panel->setWordWrap(true);
    return panel;
}

// A new reflow recipe fitted to the oven.
CReflowRecipe* NewSurveyRecipe(const COven& oven)
{
    // The caller receives a bare pointer and has to hand it on; IsPageComplete passes it straight
    // to SetRecipe.
    auto* recipe = new CReflowRecipe;
    recipe->CreateDefaultAnalyses();
    // A default recipe that already fits keeps its own settings. The line speed is initialised
    // only on the adapting path, after AdaptToOven has run.
    if (!recipe->IsCompatibleWithOven(&oven, 1)) {
        recipe->AdaptToOven(oven);
        recipe->GetLineSpeed().Initialise(0, 1);
    }
    return recipe;
}

COven* NewSurveyOven()
{
    auto* oven = new COven;
    AddBaselineDefaultZones(*oven);
    // Set after the zones are added, so the length ends at 0 whatever the zones brought with them.
    // IsPageComplete repeats this step when it applies a recipe's zones.
    oven->SetLength(CMillimeters(0.0, 0));
    return oven;
}

} // namespace
} // namespace reflow_survey_oven_recipe_page

CReflowMarquonBaseLineSurveySelectOvenRecipe::CReflowMarquonBaseLineSurveySelectOvenRecipe(CWizard* wizard,
                                                                                           CProcessFile* processFile)
    : CWizardDlgBase(IDD_REFLOW_SURVEY_OVEN_RECIPE, wizard), m_pProcessFile(processFile)
{
    using namespace reflow_survey_oven_recipe_page;
    const auto place = [this](QWidget* control, int id, QRect where) {
        control->setGeometry(where);
        AddControl(control, id);
    };
    m_pBrowseOven = new QPushButton(LoadWizardText(kSurveyBrowseText), this);
    m_pNewOven = new QPushButton(LoadWizardText(kSurveyNewOvenText), this);
    m_pBrowseRecipe = new QPushButton(LoadWizardText(kSurveyBrowseText), this);
    m_pNewRecipe = new QPushButton(LoadWizardText(kSurveyNewRecipeText), this);
    // The buttons as wide as their longest text needs; the lists above them
    // span both buttons, the previews stand to their right.
    int button = 68;
    for (QPushButton* each : {m_pBrowseOven, m_pNewOven, m_pBrowseRecipe, m_pNewRecipe})
        button = std::max(button, each->sizeHint().width());
    // Two buttons and a gap of 4 must fit in the column. At the minimum of 68 that is 2 * 68 + 4 =
    // 140, the previews start at 160 and the page needs 160 + 150 + 10 = 320. Buttons of 90 give a
    // column of 184, previews at 204 and a needed width of 364.
    const int column = std::max(140, 2 * button + 4);
    const int right = 10 + column + 10;
    resize(std::max(kWizardPageWidth, right + 150 + 10), 300);
    m_pOvenList = new COvenFileListBox(this);
    place(m_pOvenList, IDC_SURVEY_OVEN_LIST, {10, 10, column, 110});
    m_pRecipeList = new CRecipeFileListBox(this);
    place(m_pRecipeList, IDC_SURVEY_RECIPE_LIST, {10, 150, column, 110});
    place(m_pBrowseOven, IDC_SURVEY_BROWSE_OVEN, {10, 124, button, 20});
    // Right-aligned with the list: with a column of 140 and buttons of 68 it starts at 82, which
    // is 4 past the end of the browse button at 78.
    place(m_pNewOven, IDC_SURVEY_NEW_OVEN, {10 + column - button, 124, button, 20});
    place(m_pBrowseRecipe, IDC_SURVEY_BROWSE_RECIPE, {10, 264, button, 20});
    place(m_pNewRecipe, IDC_SURVEY_NEW_RECIPE, {10 + column - button, 264, button, 20});
    m_pOvenArea = new QWidget(this);
    place(m_pOvenArea, IDC_SURVEY_OVEN_AREA, {right, 10, 150, 110});
    m_pOvenPanel = SurveyPanel(this, kSurveyNoOvenPanel);
    // The note covers the same rectangle as the oven area in which the preview is created, so
    // OnOvenSelected hides one when it shows the other.
    m_pOvenPanel->setGeometry(m_pOvenArea->geometry());
    m_pRecipePanel = SurveyPanel(this, kSurveyNoRecipePanel);
    place(m_pRecipePanel, IDC_SURVEY_RECIPE_AREA, {right, 150, 150, 110});
    m_pSummary = new CGXGrid(this);
    // The grid takes the rectangle of the recipe note. The two are switched as a pair, and showing
    // one without hiding the other would leave them overlapping.
    place(m_pSummary, IDC_SURVEY_RECIPE_SUMMARY, m_pRecipePanel->geometry());
    // Reserves row 0 for the "new" entry. The selection handlers, the misfit test and
    // IsPageComplete all rely on row 0 not being a file.
    for (CFileListBox* list : {static_cast<CFileListBox*>(m_pOvenList), static_cast<CFileListBox*>(m_pRecipeList)})
        list->SetSpecialFirstItem(1);
    // The signal also fires when the code changes the row, for example while a list is filled, and
    // it can then report no row. That is why the handlers return early on a negative row.
    connect(m_pOvenList, &QListWidget::currentRowChanged, this, [this] { OnOvenSelected(); });
    connect(m_pRecipeList, &QListWidget::currentRowChanged, this, [this] { OnRecipeSelected(); });
    connect(m_pBrowseOven, &QPushButton::clicked, this, [this] { BrowseOven(); });
    connect(m_pBrowseRecipe, &QPushButton::clicked, this, [this] { BrowseRecipe(); });
    connect(m_pNewOven, &QPushButton::clicked, this, [this] { NewOven(); });
    connect(m_pNewRecipe, &QPushButton::clicked, this, [this] { NewRecipe(); });
}

// Defined here because the header only forward-declares the preview and process file classes, and
// a unique_ptr needs the complete type to destroy its object. Both members go before the QWidget
// base deletes the child widgets, so the preview is gone before its oven area.
CReflowMarquonBaseLineSurveySelectOvenRecipe::~CReflowMarquonBaseLineSurveySelectOvenRecipe() = default;

BOOL CReflowMarquonBaseLineSurveySelectOvenRecipe::OnInitDialog()
{
    using namespace reflow_survey_oven_recipe_page;
    CWizardDlgBase::OnInitDialog();
    // Choices are collected in this separate file, so moving through the lists leaves the wizard's
    // process file as it was until the page completes.
    m_pPageFile = std::make_unique<CProcessFile>();
    if (const CGlobalOptions* options = SurveyPageOptions()) {
        // A folder fixed by the options takes away the button that would let the user pick a file
        // from elsewhere. Without options both buttons keep their default visibility.
        m_pBrowseRecipe->setVisible(options->GetFixRecipeDir() != 1);
        m_pBrowseOven->setVisible(options->GetFixOvenDir() != 1);
    }
    m_pSummary->Initialize();
    ApplyOptionsGridFont(m_pSummary, 510, TRUE);
    // The grid starts hidden and the note visible, which is the same state that OnRecipeSelected
    // sets for row 0.
    m_pSummary->hide();
    m_pSummary->SetRowCount(1);
    m_pSummary->SetColCount(2);
    m_pRecipePanel->show();
    return TRUE;
}

CString CReflowMarquonBaseLineSurveySelectOvenRecipe::GetPageTitle()
{
    using namespace reflow_survey_oven_recipe_page;
    return LoadWizardString(reflow_survey_oven_recipe_page::kSurveyOvenRecipeTitle);
}

int CReflowMarquonBaseLineSurveySelectOvenRecipe::OnHelp()
{
    using namespace reflow_survey_oven_recipe_page;
    IAppServices* app = GetAppServices();
    return app != nullptr && app->ShowDialogHelp(reflow_survey_oven_recipe_page::kSurveyOvenRecipeHelp) ? 1 : 0;
}

void CReflowMarquonBaseLineSurveySelectOvenRecipe::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace reflow_survey_oven_recipe_page;
    const CGlobalOptions* options = SurveyPageOptions();
    // Only a forward activation fills the lists. Coming back to the page keeps the rows and the
    // loaded files of the earlier visit.
    if (!activate || !forward || options == nullptr)
        return;
    // The page can be activated before its dialog initialisation has run. The handlers called
    // below would then return at once for want of the page file.
    if (m_pPageFile == nullptr)
        OnInitDialog();
    m_pOvenList->Fill(options->GetOvenDir(), SurveyPattern(kSurveyOvenPattern, "*.ovn"), options->GetSearchSubOvenDir(),
                      true);
    m_pRecipeList->Fill(options->GetRecipeDir(), SurveyPattern(kSurveyRecipePattern, "*.rcx"),
                        options->GetSearchSubRecipeDir(), true);
    // currentRowChanged is not emitted when the row stays the same, so the handler is called
    // directly to bring the preview and the summary in step with the lists.
    OnOvenSelected();
}

// Row 0 shows the note and leaves any oven loaded earlier in the page file; code that reads that
// oven must therefore look at the row too, as ShowRecipeSummary does. A file row loads a fresh
// oven, hands it to the page file and builds a new preview.
void CReflowMarquonBaseLineSurveySelectOvenRecipe::OnOvenSelected()
{
    using namespace reflow_survey_oven_recipe_page;
    const int item = m_pOvenList->currentRow();
    if (item < 0 || m_pPageFile == nullptr)
        return;
    if (item == 0) {
        if (m_pPreview != nullptr)
            m_pPreview->hide();
        m_pOvenPanel->show();
        OnRecipeSelected();
        return;
    }
    m_pOvenPanel->hide();
    auto oven = std::make_unique<COven>();
    const CString path = m_pOvenList->GetFileName(item);
    if (!LoadOven(oven.get(), path, 0, 0)) {
        if (m_pPreview != nullptr)
            m_pPreview->hide();
        return;
    }
    oven->SetFilePath(path);
    oven->SetSpare(0);
    // release() ends the unique_ptr's ownership here, so the oven must not be deleted by this
    // method afterwards.
    m_pPageFile->SetOven(oven.release(), 1);
    // A survey's oven is previewed as a conveyor oven whatever its type.
    m_pPreview = std::make_unique<CGOvenPreview>();
    if (IAppServices* app = GetAppServices())
        m_pPreview->SetUnitsFormatter(app->GetUnitsFormatter());
    m_pPreview->SetTitle(std::string());
    m_pPreview->Create(m_pOvenArea, CRect(0, 0, m_pOvenArea->width(), m_pOvenArea->height()));
    m_pPreview->setProperty("controlId", IDC_SURVEY_OVEN_PREVIEW);
    // The page file already holds the new oven at this point, so the preview is given the oven
    // just loaded and not the one before it.
    m_pPreview->SetProcessFile(m_pPageFile.get());
    m_pPreview->show();
    // The recipe may fit the previous oven but not this one, so its summary and misfit text are
    // worked out again.
    OnRecipeSelected();
}

// Reads the recipe from its file at each call, including calls that come from a change of oven.
// Row 0 and a failed load both fall back to the note and leave the page file's recipe untouched.
void CReflowMarquonBaseLineSurveySelectOvenRecipe::OnRecipeSelected()
{
    using namespace reflow_survey_oven_recipe_page;
    const int item = m_pRecipeList->currentRow();
    if (item < 0 || m_pPageFile == nullptr)
        return;
    if (item == 0) {
        m_pSummary->hide();
        m_pRecipePanel->show();
        return;
    }
    m_pRecipePanel->hide();
    auto recipe = std::make_unique<CReflowRecipe>();
    const CString path = m_pRecipeList->GetFileName(item);
    if (!LoadRecipe(recipe.get(), path, 0, 0)) {
        m_pSummary->hide();
        m_pRecipePanel->show();
        return;
    }
    // GetNextChoice tests this path when it decides which page follows.
    recipe->SetFilePath(path);
    m_pPageFile->SetRecipe(recipe.release(), 1);
    ShowRecipeSummary();
}

void CReflowMarquonBaseLineSurveySelectOvenRecipe::ShowRecipeSummary()
{
    using namespace reflow_survey_oven_recipe_page;
    const CRecipe* recipe = m_pPageFile != nullptr ? m_pPageFile->GetRecipe() : nullptr;
    if (recipe == nullptr)
        return;
    m_pRecipePanel->hide();
    m_pSummary->show();
    SRecipeSummaryRows rows;
    rows.width = m_pSummary->width();
    const COven* oven = m_pPageFile->GetOven();
    // The fit is judged only against an oven from a file. On row 0 the page file may still hold an
    // earlier oven, while the new one is made from the recipe in IsPageComplete.
    if (m_pOvenList->currentRow() > 0 && oven != nullptr && !recipe->IsCompatibleWithOven(oven, 0))
        rows.misfitText = LoadWizardString(reflow_survey_oven_recipe_page::kSurveyRecipeMisfits);
    FillRecipeSummaryGrid(*m_pSummary, *recipe, rows);
}

void CReflowMarquonBaseLineSurveySelectOvenRecipe::BrowseOven()
{
    using namespace reflow_survey_oven_recipe_page;
    CGlobalOptions* options = SurveyPageOptions();
    if (options == nullptr)
        return;
    CString path = options->GetOvenDir();
    // Changes the working directory of the whole process, not just of the prompt.
    QDir::setCurrent(kalvix::ui::ToQString(path));
    SFilePromptRequest request;
    request.filterId = SurveyIndustryId(kSurveyOvenFilter);
    request.defaultExtensionId = SurveyIndustryId(kSurveyOvenPattern);
    // Goes in as the folder and is read afterwards as the chosen file. The prompt works on this
    // local through its address, so the variable must live until the call has ended.
    request.path = &path;
    request.className = "COven";
    request.rootPath = "Oven";
    request.preview = 2;
    request.kindNameId = SurveyIndustryId(kSurveyOvenPromptTitle);
    request.folderKind = kFolderOvens;
    request.parent = this;
    request.options = options;
    // Accepts a file only if it loads as an oven and its type code is 0; otherwise it shows a
    // message and returns false. The oven read here is temporary, and OnOvenSelected loads the
    // file again.
    request.validator = [](const CString& candidate) {
        COven oven;
        if (LoadOven(&oven, candidate, 0, 0) && oven.GetOvenTypeCode() == 0)
            return true;
        AfxMessageBox(LoadWizardString(SurveyIndustryId(kSurveyOvenRefused)), MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    // A cancelled prompt or an empty path leaves the list and the current choice as they are.
    if (!PromptFileName(request) || path.IsEmpty())
        return;
    m_pOvenList->AddFile(path, true);
    OnOvenSelected();
}

void CReflowMarquonBaseLineSurveySelectOvenRecipe::BrowseRecipe()
{
    using namespace reflow_survey_oven_recipe_page;
    CGlobalOptions* options = SurveyPageOptions();
    if (options == nullptr)
        return;
    CString path = options->GetRecipeDir();
    QDir::setCurrent(kalvix::ui::ToQString(path));
    SFilePromptRequest request;
    request.filterId = kSurveyRecipeFilter;
    request.defaultExtensionId = kSurveyRecipePattern;
    request.path = &path;
    request.className = "CRecipe";
    request.rootPath = "Recipe";
    request.preview = 1;
    request.kindNameId = kSurveyRecipePromptTitle;
    request.folderKind = kFolderRecipes;
    request.parent = this;
    request.options = options;
    // Tests the file by loading it into a temporary reflow recipe. Unlike the oven's validator, it
    // shows no message of its own on refusal.
    request.validator = [](const CString& candidate) {
        CReflowRecipe recipe;
        return LoadRecipe(&recipe, candidate, 0, 0) != 0;
    };
    if (!PromptFileName(request) || path.IsEmpty())
        return;
    m_pRecipeList->AddFile(path, true);
    OnRecipeSelected();
}

void CReflowMarquonBaseLineSurveySelectOvenRecipe::NewOven()
{
    // Only ovens of the survey's kind are listed.
    COvenSetupWizardDlg wizard(this, nullptr, CString(), 0, 11);
    // The oven is reached through the wizard object, so it is used only while that local still
    // exists. An oven without a file path cannot be listed and is passed over.
    const COven* made = wizard.DoModal() == IDOK ? wizard.GetOven() : nullptr;
    if (made != nullptr && made->GetOvenTypeCode() == 0 && !made->GetFilePath().IsEmpty())
        m_pOvenList->AddFile(made->GetFilePath(), true);
    OnOvenSelected();
}

void CReflowMarquonBaseLineSurveySelectOvenRecipe::NewRecipe()
{
    // A new reflow recipe with its default analyses for a new oven, named
    // after the oven file chosen; the wizard may start the recipe again.
    CProcessFile made;
    auto* recipe = new CReflowRecipe;
    recipe->CreateDefaultAnalyses();
    // The process file takes the recipe, and the wizard below gets pointers to both. As made is
    // declared before the wizard, it is destroyed after it and those pointers stay valid
    // throughout.
    made.SetRecipe(recipe, 1);
    made.SetOven(new COven, 1);
    const auto* survey = dynamic_cast<const CReflowMarquonBaseLineSurveyWizard*>(GetWizard());
    // Under another kind of wizard, or with no services supplied, the recipe wizard gets
    // default-constructed services.
    const SRecipeWizardServices* given = survey != nullptr ? survey->GetRecipeWizardServices() : nullptr;
    // Only ovens of the survey's kind, and the instructions' survey wording.
    CRecipeSetupWizardDlg wizard(this, &made, recipe, CString(), given != nullptr ? *given : SRecipeWizardServices{},
                                 1, 0, 1);
    if (m_pOvenList->currentRow() > 0)
        wizard.SetOvenFilePath(m_pOvenList->GetFileName(m_pOvenList->currentRow()));
    const CRecipe* saved = wizard.DoModal() == IDOK ? wizard.GetRecipe() : nullptr;
    if (saved != nullptr && !saved->GetFilePath().IsEmpty())
        m_pRecipeList->AddFile(saved->GetFilePath(), true);
    OnRecipeSelected();
}

// Judges the page file, not the rows. Entries on row 0 count only once IsPageComplete has put
// their new oven or recipe there.
int CReflowMarquonBaseLineSurveySelectOvenRecipe::GetNextChoice()
{
    using namespace reflow_survey_oven_recipe_page;
    if (m_pPageFile == nullptr)
        return 1;
    if (GetWizard() == nullptr)
        return 0;
    const CRecipe* recipe = m_pPageFile->GetRecipe();
    const COven* oven = m_pPageFile->GetOven();
    return recipe != nullptr && !recipe->GetFilePath().IsEmpty() && oven != nullptr && oven->GetZoneCount(0, 1) > 0
               ? 0
               : 1;
}

// Fills in whatever row 0 stands for, checks the pair and then copies it to the wizard's file.
// Each return of 0 comes before that copy, so a refused choice does not reach the wizard.
int CReflowMarquonBaseLineSurveySelectOvenRecipe::IsPageComplete(BOOL)
{
    using namespace reflow_survey_oven_recipe_page;
    if (m_pPageFile == nullptr)
        return 0;
    const int ovenItem = m_pOvenList->currentRow();
    const int recipeItem = m_pRecipeList->currentRow();
    // Row 0 has to pass this test as well, so the "new" entries also need a non-empty name in
    // their list.
    if (ovenItem < 0 || recipeItem < 0 || m_pOvenList->GetFileName(ovenItem).IsEmpty()
        || m_pRecipeList->GetFileName(recipeItem).IsEmpty())
        return 0;
    // The new entries: an oven of just its entry and exit, a recipe fitted
    // to the oven (a new oven follows the recipe's zones).
    if (ovenItem == 0 && recipeItem == 0) {
        COven* oven = NewSurveyOven();
        // The recipe is fitted while the oven is still held here; only then do both go to the page
        // file.
        m_pPageFile->SetRecipe(NewSurveyRecipe(*oven), 1);
        m_pPageFile->SetOven(oven, 1);
    } else if (recipeItem == 0 && m_pPageFile->GetOven() != nullptr) {
        m_pPageFile->SetRecipe(NewSurveyRecipe(*m_pPageFile->GetOven()), 1);
    } else if (ovenItem == 0 && m_pPageFile->GetRecipe() != nullptr) {
        COven* oven = NewSurveyOven();
        const CRecipe* recipe = m_pPageFile->GetRecipe();
        const int zones = recipe->GetOvenSettings().GetZoneCount();
        // The default oven already has the two zones for entry and exit, so a recipe with 2 or
        // fewer adds nothing. A recipe with 10 zones gives the new oven 10.
        if (zones > 2) {
            oven->ApplyZoneSettings(zones, recipe->GetOvenSettings().m_timed, recipe->GetRecipeType());
            oven->SetLength(CMillimeters(0.0, 0));
        }
        m_pPageFile->SetOven(oven, 1);
    }
    // Fetched again because the branches above may have replaced either object, which would leave
    // earlier pointers stale.
    const COven* oven = m_pPageFile->GetOven();
    const CRecipe* recipe = m_pPageFile->GetRecipe();
    if (oven == nullptr || recipe == nullptr) {
        AfxMessageBox(LoadWizardString(kSurveyNoOvenOrRecipe), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Applies to new items too, so a fitted recipe or a derived oven must still pass the same test
    // as files.
    if (!recipe->IsCompatibleWithOven(oven, 0)) {
        AfxMessageBox(LoadWizardString(kSurveyRecipeMisfits), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (m_pProcessFile != nullptr)
        *m_pProcessFile = *m_pPageFile;
    return 1;
}
