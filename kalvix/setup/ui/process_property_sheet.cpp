/*
 * Edits a process file, or one part of it, and settles what happens when the sheet closes.
 * QueryCancelFrom takes the page's data and calls QuerySaveChanges, which compares the object of
 * the edit mode with its baseline copy, asks the user and saves. In run mode cancelling asks
 * nothing, and OK goes through OnRunModeOk, which fits the recipe to the oven before the base
 * class closes the sheet. The process file is reached by plain pointer and not deleted here, while
 * the baselines belong to the sheet. The int results share one meaning: 1 goes on, 0 stops and
 * leaves the sheet open or the change refused.
 */
#include "kalvix/setup/ui/process_property_sheet.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/process_analysis_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <QVariant>

#include <cstdlib>

namespace {

constexpr UINT kMsgFewerRecipeZones = 1216;
constexpr UINT kMsgMoreRecipeZones = 1217;
constexpr UINT kTextNoZones = 2078;
constexpr UINT kMsgOtherRecipeType = 230;
constexpr UINT kMsgOtherProductType = 232;
constexpr UINT kMsgCharacterisedOvenNotSaved = 2090;
constexpr UINT kDialogFontHeight = 1755;
constexpr UINT kTextCloseButton = 38700;
constexpr int kTitlePathLength = 50;
// MatchRecipeAndProductToOven gives this type to ovens of code 4, and sets the line speed up
// afresh whenever a recipe enters or leaves it.
constexpr int kKilnRecipeType = 10;
// The analysis-parameter type of the bake-chart parameters in a recipe.
constexpr int kBakeChartAnalysisType = 11;

// With byIndustry the id is first mapped to the one the installed industry uses, so the same
// question can have different wording.
CString SheetText(UINT id, bool byIndustry = false)
{
    const int shown = byIndustry ? GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)
                                 : static_cast<int>(id);
    return CString(LoadStringText(static_cast<std::uint32_t>(shown)).c_str());
}

// A zone count as the questions show it: the number, or the text for none.
CString ZoneCountText(int count)
{
    // Zero and negative counts both read as "none": FitRecipeToOven subtracts 2 from the oven's
    // count, so a count of 1 arrives here as -1.
    if (count <= 0)
        return SheetText(kTextNoZones);
    CString text;
    text.Format("%d", count);
    return text;
}

int Ask(const CString& text, UINT buttons)
{
    return ShowMessageBoxText(text, buttons | MB_ICONQUESTION);
}

// The save question of a mode: Yes, No or Cancel.
int AskToSave(UINT id, bool byIndustry)
{
    return Ask(SheetText(id, byIndustry), MB_YESNOCANCEL);
}

}  // namespace

CPSheetProcess::CPSheetProcess(UINT captionId, QWidget* parent, UINT firstPage)
    : CResizingPropertySheet(captionId, parent, firstPage)
{
    // Changes are kept by OK, the pages' Save buttons or the save question on
    // closing; the sheet has no Apply.
    if (QPushButton* apply = GetApplyButton())
        apply->hide();
    // The services and the options may both be absent; the font flag then keeps the value it
    // already had.
    if (const IAppServices* app = GetAppServices())
        if (const CGlobalOptions* options = app->GetGlobalOptions())
            m_bUseDialogFont = options->GetForceDialogFont();
    // The height is kept as text in the string table. A negative font height means character
    // height in Windows; a text without a leading number gives 0.
    m_nFontHeight = -std::atoi(LoadStringText(kDialogFontHeight).c_str());
    // Only the default: the member is public and can be replaced. The body runs when a name is
    // needed, so it proposes the process folder set at that moment.
    m_promptProcessFileName = [this] {
        CString path;
        if (const IAppServices* app = GetAppServices())
            if (const CGlobalOptions* options = app->GetGlobalOptions())
                path = options->GetProcessDir();
        SFilePromptRequest request;
        request.filterId = 485;
        request.defaultExtensionId = 33406;
        request.path = &path;
        request.open = 0;
        request.overwritePrompt = 1;
        request.kindNameId = 368;
        request.folderKind = kFolderProcessFiles;
        request.parent = this;
        // path still holds the folder after a cancelled prompt, so it is returned only on success;
        // otherwise the folder would be taken for a file name.
        return PromptFileName(request) ? path : CString();
    };
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnHelp(); });
    // button() returns null when the box was built without a Help button; F1 then remains the way
    // to the help.
    if (auto* buttons = findChild<QDialogButtonBox*>())
        if (QPushButton* button = buttons->button(QDialogButtonBox::Help)) {
            button->setVisible(true);
            connect(button, &QPushButton::clicked, this, [this] { OnHelp(); });
        }
}

// The first match wins: the calculations page's child, then the topic a page has published, then
// the page's own template id. A result of 0 means no help.
UINT CPSheetProcess::GetActiveHelpTopic() const
{
    const CPropertyPage* page = GetActivePage();
    if (page == nullptr)
        return 0;
    // Pages that host child pages show the help of the child shown.
    if (const auto* calculations = dynamic_cast<const CPPageProcessRecipeCalculationsDlg*>(page)) {
        const CPPageProcessAnalysisDlg* child = calculations->GetCurrentPage();
        // Without a child the answer is 0, not the id of the hosting page.
        return child ? child->GetTemplateId() : 0;
    }
    // A page may name the help of the child it shows.
    const QVariant hosted = page->property(kHostedHelpTopicProperty);
    // A property that was never set is invalid, which differs from one set to 0: the first falls
    // through to the page's own id, the second means no help.
    if (hosted.isValid())
        return hosted.toUInt();
    return page->GetTemplateId();
}

void CPSheetProcess::OnHelp()
{
    const UINT topic = GetActiveHelpTopic();
    // An id of -1 has become the largest UINT by now, so it is compared after the same cast.
    if (topic == 0 || topic == static_cast<UINT>(-1))
        return;
    if (IAppServices* app = GetAppServices())
        app->ShowDialogHelp(topic);
}

CPSheetProcess::~CPSheetProcess() = default;

void CPSheetProcess::SetBaselineProcessFile(CProcessFile* file)
{
    // The previous baseline is deleted, so the object passed must be allocated with new and have
    // no other owner. With a null baseline QuerySaveChanges closes its mode without asking. The
    // same holds for the four setters below.
    m_baselineProcessFile.reset(file);
}

void CPSheetProcess::SetBaselineOven(COven* oven)
{
    m_baselineOven.reset(oven);
}

void CPSheetProcess::SetBaselineRecipe(CRecipe* recipe)
{
    m_baselineRecipe.reset(recipe);
}

void CPSheetProcess::SetBaselineProduct(CProduct* product)
{
    m_baselineProduct.reset(product);
}

void CPSheetProcess::SetBaselineBakeChartParameters(CBakeChartAnalysisParameters* parameters)
{
    m_baselineBakeChart.reset(parameters);
}

bool CPSheetProcess::TakeActivePageData()
{
    CPropertyPage* page = GetActivePage();
    // UpdateData(TRUE) moves the controls' contents into the page's data and fails when an entry
    // is invalid. Having no active page counts as success.
    return !page || page->UpdateData(TRUE);
}

// Changes the recipe only when it does not suit the oven, and asks first only when the zone counts
// differ. A refusal returns before anything is touched, with *adapted still 0.
int CPSheetProcess::FitRecipeToOven(int* adapted)
{
    if (adapted)
        *adapted = 0;
    CProcessFile* file = m_processFile;
    if (!file || !file->m_pRecipe || !file->m_pOven) {
        if (file)
            file->ResetLineSpeedDistances();
        return 1;
    }
    if (!file->m_pRecipe->IsCompatibleWithOven(file->m_pOven, 1)) {
        // Both counts are reduced by 2 before they are compared. An oven count of 12 gives o = 10
        // and a settings count of 10 gives n = 8, so the "fewer" question shows 10 and 8. A recipe
        // without settings gives n = 0, not -2, and is shown as having none.
        const int o = file->m_pOven->GetZoneCount(1, 1) - 2;
        const int settings = file->m_pRecipe->GetOvenSettings().GetZoneCount();
        const int n = settings > 0 ? settings - 2 : 0;
        CString question;
        if (n < o)
            question.Format(SheetText(kMsgFewerRecipeZones, true), o, ZoneCountText(n).GetString());
        else if (o < n)
            question.Format(SheetText(kMsgMoreRecipeZones, true), n, ZoneCountText(o).GetString());
        // The question is empty when o equals n: the recipe is incompatible for another reason and
        // is adapted without asking.
        if (!question.IsEmpty() && Ask(question, MB_YESNO) != IDYES)
            return 0;
        file->m_pRecipe->AdaptToOven(*file->m_pOven);
        if (adapted)
            *adapted = 1;
    }
    // Runs for a compatible recipe too, so the distances are reset on every path except a refusal.
    file->ResetLineSpeedDistances();
    return 1;
}

// Oven codes 3 and 5 change the recipe only after a question; for the other codes its type is set
// silently. The product is then checked, with a question for every code. Returns 0 when either
// change was refused, and 1 when there is nothing to match.
int CPSheetProcess::MatchRecipeAndProductToOven()
{
    CProcessFile* file = m_processFile;
    if (!file || !file->m_pOven || !file->m_pRecipe || !file->m_pProduct)
        return 1;
    CRecipe& recipe = *file->m_pRecipe;
    const int code = file->m_pOven->GetOvenTypeCode();
    const int before = recipe.GetRecipeType();
    bool recipeOk = true;
    bool cancelled = false;
    if (code == 3 || code == 5) {
        const int wanted = code == 3 ? 7 : 11;
        if (before != wanted) {
            const int answer = Ask(SheetText(kMsgOtherRecipeType), MB_YESNOCANCEL);
            if (answer == IDYES)
                file->SetUpWaveSolder();
            else
                recipeOk = false;
            // No and Cancel both refuse the recipe change, but only Cancel also skips the product
            // question.
            cancelled = answer == IDCANCEL;
        }
    } else {
        int wanted = 0;
        switch (code) {
        case 0: wanted = 0; break;
        case 1: wanted = 9; break;
        case 2: wanted = 8; break;
        case 4: wanted = kKilnRecipeType; break;
        // Codes 3 and 5 were handled above, so this case sees codes over 5, which are looked up,
        // and negative ones, which keep the present type.
        default: wanted = code > 5 ? RecipeTypeForOvenType(code) : before; break;
        }
        if (wanted != before)
            recipe.SetRecipeType(wanted);
    }
    // A recipe that leaves the kiln type keeps one conveyor speed.
    if (before == kKilnRecipeType && recipe.GetRecipeType() != kKilnRecipeType)
        recipe.GetLineSpeed().Initialise(CLineSpeed::modeSingle, 1);
    // A recipe that becomes a kiln recipe starts with one push: 50 minutes
    // per car advance at car position 1.
    if (before != kKilnRecipeType && recipe.GetRecipeType() == kKilnRecipeType) {
        // Setting the type number cannot change the object's class, so a recipe created as another
        // class may carry the kiln type; it gets a single line speed instead.
        if (auto* kiln = dynamic_cast<CKilnRecipe*>(&recipe))
            kiln->ResetKilnSpeeds();
        else
            recipe.GetLineSpeed().Initialise(CLineSpeed::modeSingle, 1);
    }

    bool productOk = true;
    if (!cancelled) {
        CProduct& product = *file->m_pProduct;
        const int type = product.GetProductType();
        // Codes 3 and 5 accept product types 1 and 2 alike, so a type 2 product on a code 3 oven
        // passes unasked. Only a product that fits neither is set to the exact type: 1 for code 3,
        // 2 for code 5.
        const bool fits = (code == 3 || code == 5) ? (type == 1 || type == 2) : type == 0;
        if (!fits) {
            if (Ask(SheetText(kMsgOtherProductType), MB_YESNOCANCEL) == IDYES) {
                if (code == 3 || code == 5) {
                    product.SetProductType(code == 3 ? 1 : 2);
                    product.SetProbeAlignmentMode(1);
                    product.SetProbeAlignmentParameter(1);
                } else {
                    product.SetProductType(0);
                }
            } else {
                productOk = false;
            }
        }
    }
    return recipeOk && productOk ? 1 : 0;
}

// The order matters: the page's data must be in the file before the recipe is fitted, and the file
// needs a path before it is written. Any step that fails returns 0. Relies on the caller having
// checked m_processFile.
int CPSheetProcess::SaveProcessFileOnYes()
{
    if (!TakeActivePageData())
        return 0;
    int adapted = 0;
    if (!FitRecipeToOven(&adapted))
        return 0;
    CString path = m_processFile->GetProcessName();
    // A new process file has no path yet: it is named now, and the sheet
    // stays open when the user gives no name (nothing would be saved).
    if (path.IsEmpty()) {
        path = m_promptProcessFileName ? m_promptProcessFileName() : CString();
        if (path.IsEmpty())
            return 0;
        m_processFile->SetProcessName(path);
    }
    if (!SaveProcessFile(m_processFile, path))
        return 0;
    // What was just written becomes the new baseline. This replaces the object, so a pointer
    // obtained earlier from GetBaselineProcessFile is no longer valid.
    m_baselineProcessFile = std::make_unique<CProcessFile>(*m_processFile);
    m_bProductChanged = 0;
    return 1;
}

// Each mode closes without asking when its object or baseline is missing, or when both are equal
// and no change flag is set. A set flag asks even if they compare equal. On Yes, a failed step
// returns 0 and keeps the sheet open.
int CPSheetProcess::QuerySaveChanges()
{
    m_bAccepted = 0;
    if (m_bRunMode || !m_processFile)
        return 1;
    CProcessFile* file = m_processFile;
    int answer = IDNO;
    switch (m_nEditMode) {
    case kModeProcessFile:
        if (!m_baselineProcessFile ||
            (file->IsEqual(*m_baselineProcessFile) && !m_bModified && !m_bProductChanged))
            return 1;
        answer = AskToSave(1351, false);
        if (answer == IDYES)
            return SaveProcessFileOnYes();
        break;
    case kModeOven: {
        COven* oven = file->m_pOven;
        if (!oven || !m_baselineOven || (oven->IsEqual(*m_baselineOven) && !m_bModified))
            return 1;
        answer = AskToSave(1356, true);
        if (answer == IDYES) {
            if (!TakeActivePageData())
                return 0;
            // Such an oven is never written from here: the user is told, and the sheet stays open
            // until the question is answered otherwise.
            if (m_bCharacterizedOven) {
                ShowMessageBox(kMsgCharacterisedOvenNotSaved, MB_ICONEXCLAMATION);
                return 0;
            }
            // Only an oven with a file path is written; without one the edits stay in the process
            // file's oven and the sheet may close.
            if (!oven->GetFilePath().IsEmpty()) {
                if (!SaveOven(oven, oven->GetFilePath()))
                    return 0;
                // Copied into the existing baseline object, so pointers from GetBaselineOven stay
                // valid.
                m_baselineOven->CopyFrom(*oven);
            }
            m_bModified = 0;
            return 1;
        }
        break;
    }
    case kModeRecipe: {
        CRecipe* recipe = file->m_pRecipe;
        if (!recipe || !m_baselineRecipe || (recipe->IsEqual(*m_baselineRecipe) && !m_bModified))
            return 1;
        answer = AskToSave(1358, false);
        if (answer == IDYES) {
            if (!TakeActivePageData())
                return 0;
            if (!recipe->GetFilePath().IsEmpty()) {
                if (!SaveRecipe(recipe, recipe->GetFilePath()))
                    return 0;
                m_baselineRecipe->CopyFrom(*recipe, 1);
            }
            return 1;
        }
        break;
    }
    case kModeProduct: {
        CProduct* product = file->m_pProduct;
        if (!product || !m_baselineProduct ||
            (product->IsEqual(*m_baselineProduct) && !m_bModified && !m_bProductChanged))
            return 1;
        answer = AskToSave(1361, false);
        if (answer == IDYES) {
            if (!TakeActivePageData())
                return 0;
            if (!product->GetFilePath().IsEmpty()) {
                if (!SaveProduct(product, product->GetFilePath()))
                    return 0;
                m_baselineProduct->CopyFrom(*product);
            }
            m_bProductChanged = 0;
            return 1;
        }
        break;
    }
    case kModeBakeChart: {
        CBakeChartAnalysisParameters* parameters = nullptr;
        // The parameters live inside the recipe. The cast gives null when there are none or they
        // are of another class, and the sheet then closes unasked.
        if (file->m_pRecipe)
            parameters = dynamic_cast<CBakeChartAnalysisParameters*>(file->m_pRecipe->FindAnalysisParameters(
                kBakeChartAnalysisType, 0));
        if (!parameters || !m_baselineBakeChart || (parameters->IsEqual(m_baselineBakeChart.get()) && !m_bModified))
            return 1;
        answer = AskToSave(1357, false);
        if (answer == IDYES) {
            if (!TakeActivePageData())
                return 0;
            if (!parameters->GetFilePath().IsEmpty()) {
                if (!SaveBakeChartAnalysisParameters(parameters, parameters->GetFilePath()))
                    return 0;
                *m_baselineBakeChart = *parameters;
            }
            m_bModified = 0;
            return 1;
        }
        break;
    }
    default:
        return 1;
    }
    // Every Yes branch has returned by now, so No closes the sheet and Cancel keeps it open.
    return answer == IDNO ? 1 : 0;
}

BOOL CPSheetProcess::QueryCancelFrom(CPropertyPage* page)
{
    if (m_bRunMode)
        return TRUE;
    // Entries still in the controls must reach the data before the comparison in QuerySaveChanges,
    // which would otherwise miss them.
    if (page != nullptr && !page->UpdateData(TRUE))
        return FALSE;
    return QuerySaveChanges() ? TRUE : FALSE;
}

void CPSheetProcess::OnRunModeOk()
{
    m_bAccepted = 0;
    if (!m_bRunMode)
        return;
    if (!TakeActivePageData())
        return;
    int adapted = 0;
    if (!FitRecipeToOven(&adapted))
        return;
    // The press leads back to OnOK; the flag makes that call go on to the base class instead of
    // starting this method again.
    m_bInRunModeOk = true;
    PressButton(PSBTN_OK);
    m_bInRunModeOk = false;
    // Set after the press, because QuerySaveChanges clears the mark whenever it runs.
    m_bAccepted = 1;
}

void CPSheetProcess::OnOK()
{
    // The run's copy is only accepted with the recipe fitted to the oven.
    if (m_bRunMode && !m_bInRunModeOk) {
        OnRunModeOk();
        return;
    }
    CResizingPropertySheet::OnOK();
}

CGlobalOptions* CPSheetProcess::GetOptions() const
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetGlobalOptions() : nullptr;
}

void CPSheetProcess::PresentStandalone()
{
    if (QPushButton* ok = GetOkButton())
        ok->hide();
    // Only the label changes: the button remains the sheet's Cancel button, with its usual
    // handling.
    if (QPushButton* cancel = GetCancelButton())
        cancel->setText(kalvix::ui::ToQString(SheetText(kTextCloseButton)));
}

void CPSheetProcess::SetFileTitle(const CString& text, const CString& path)
{
    CString shown = path;
    // Shortens the local copy in place; the caller's path stays whole.
    CompactPath(shown, kTitlePathLength);
    SetTitle(text + ": " + shown);
}
