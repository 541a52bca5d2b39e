// Set-up files opened alone for editing: a process file, an oven, a recipe
// or a product is loaded into a process file of its own and shown in the
// process sheet, which saves it into its file; the current run stays as it
// was.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/string_ids.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

#include <algorithm>

namespace kalvix_doc_setup_files {
// These kinds travel in the request and become the process sheet's edit mode unchanged, so each
// value has to equal the sheet's mode for the same kind of file.
constexpr int kProcessFileKind = 1;
constexpr int kOvenFileKind = 2;
constexpr int kRecipeFileKind = 3;
constexpr int kProductFileKind = 4;
constexpr double kHeatedZoneLengthMm = 1000.0;
constexpr UINT kBoardProfileName = 1184;
constexpr UINT kOvenFilter = 361;
constexpr UINT kOvenExtension = 362;
constexpr UINT kOvenPageCaption = 917;
constexpr UINT kOvenTitleKind = 1283;
constexpr UINT kKilnOvenPageCaption = 2108;

// Fills in what the four Edit methods have in common. The request keeps the address of the process
// file, not a copy, so the file has to live until the sheet has closed; the callers ensure that by
// waiting for Run to return.
SSetUpFileSheetRequest SheetOf(CProcessFile& file, int kind, UINT caption, bool pageModes)
{
    SSetUpFileSheetRequest request;
    request.processFile = &file;
    request.fileKind = kind;
    request.captionId = caption;
    request.pageModes = pageModes;
    return request;
}

// An oven to match a recipe opened alone: a zone for each zone of its
// settings (one without any), the first and last outside the oven, the
// others 1000 mm long, every zone heated as the recipe has it (heated where
// the recipe has no entry).
std::unique_ptr<COven> OvenForRecipe(const CRecipe& recipe)
{
    auto oven = std::make_unique<COven>();
    const COvenSettings& settings = recipe.GetOvenSettings();
    const int zones = std::max(1, settings.GetZoneCount());
    CString format;
    if (!format.LoadString(IDS_ZONE_NAME_FORMAT))
        format = "Zone %d";
    for (int i = 0; i < zones; ++i) {
        // With 5 zones, 0 and 4 lie outside and 1 to 3 inside, 3000 mm in all. With 2 zones both
        // are outside and neither gets the 1000 mm. A single zone is first and last at once, so
        // the test for more than one keeps it inside.
        const bool outside = zones > 1 && (i == 0 || i == zones - 1);
        CZone zone;
        CString name;
        // The numbers start at 0, so with several zones and the fallback format "Zone 0" is the
        // one before the oven and "Zone 1" the next.
        name.Format(format, i);
        zone.SetName(name);
        zone.SetInsideOven(outside ? 0 : 1);
        zone.SetHeated(settings.IsZoneHeated(i));
        if (!outside)
            zone.SetLength(CMillimeters(kHeatedZoneLengthMm, kLengthMillimeters));
        oven->AddZone(zone);
    }
    oven->SetOvenTypeCode(COven::OvenTypeOfRecipeType(recipe.GetRecipeType(), oven->GetOvenTypeCode()));
    oven->RecalculateZonePositions();
    return oven;
}

UINT IndustryText(UINT id)
{
    return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}
} // namespace kalvix_doc_setup_files

// Apart from the board command, which has a method of its own, the handlers share one course:
// close the edit tools, ask for a file, load it into objects local to the handler, and show the
// sheet on them. A cancelled prompt, an empty path or a failed load ends the handler with those
// objects released and no sheet shown.
void CKalvixDoc::RegisterSetUpFileCommands()
{
    using namespace kalvix_doc_setup_files;
    OnCommand(ID_OPEN_PROCESS_FILE, [this] {
        CloseEditTools(TRUE, -1);
        CString path;
        SFilePromptRequest prompt{.filterId = 485, .defaultExtensionId = IDS_PROCESS_FILE_EXTENSION, .path = &path,
                                  .className = "CProcessFile", .rootPath = "ProcessFile", .kindNameId = 368,
                                  .folderKind = kFolderProcessFiles, .options = m_options};
        ApplyFolderSettingsOfKind(prompt);
        if (!PromptFileName(prompt) || path.IsEmpty())
            return;
        CProcessFile file;
        if (!OpenProcessFile(&file, path, true, true, false))
            return;
        file.SetProcessName(path);
        EditProcessFile(file);
    });
    OnCommand(ID_EDIT_OVEN, [this] {
        CloseEditTools(TRUE, -1);
        CString path;
        // The filter and the title are looked up in the variant for the installation's industry;
        // the extension id is passed as it is.
        SFilePromptRequest prompt{.filterId = IndustryText(kOvenFilter), .defaultExtensionId = kOvenExtension,
                                  .path = &path, .className = "COven", .rootPath = "Oven",
                                  .kindNameId = IndustryText(kOvenTitleKind),
                                  .folderKind = kFolderOvens, .options = m_options};
        ApplyFolderSettingsOfKind(prompt);
        if (!PromptFileName(prompt) || path.IsEmpty())
            return;
        auto oven = std::make_unique<COven>();
        if (!LoadOven(oven.get(), path, 1, 1))
            return;
        oven->SetFilePath(path);
        const bool characterised = IsCharacterizedOvenFile(path, 0) != 0;
        CProcessFile file;
        // The oven passes to the process file, which leaves the local pointer null, so nothing
        // below may use it. A default recipe goes beside it, as loading the oven brings none.
        file.SetOven(oven.release(), 1);
        file.SetRecipe(CreateDefaultRecipe(), 1);
        EditOven(file, characterised);
    });
    OnCommand(ID_EDIT_RECIPE, [this] {
        CloseEditTools(TRUE, -1);
        CString path;
        SFilePromptRequest prompt{.filterId = 371, .defaultExtensionId = 369, .path = &path,
                                  .className = "CRecipe", .rootPath = "Recipe", .kindNameId = 1285,
                                  .folderKind = kFolderRecipes, .options = m_options};
        ApplyFolderSettingsOfKind(prompt);
        if (PromptFileName(prompt) != 1 || path.IsEmpty())
            return;
        // The file is loaded into a default recipe made beforehand, so a missing default ends the
        // command just as a file that cannot be loaded does.
        std::unique_ptr<CRecipe> recipe(CreateDefaultRecipe());
        if (!recipe || !LoadRecipe(recipe.get(), path, 1, 1))
            return;
        recipe->SetFilePath(path);
        // A recipe without analyses gets its kind's, in the user's unit.
        if (recipe->GetAnalysisParametersCount() == 0)
            recipe->SetDefaultAnalysisParameters(GetTemperatureUnit() == 0 ? 1 : 0);
        std::unique_ptr<COven> oven = OvenForRecipe(*recipe);
        // The oven was built from the recipe's own zones, but a recipe without zones meets an oven
        // with one, so the match is tested and not taken for granted. This has to come before the
        // release calls below, while both objects are still held here.
        if (!recipe->IsCompatibleWithOven(oven.get(), 0))
            recipe->AdaptToOven(*oven);
        CProcessFile file;
        file.SetOven(oven.release(), 1);
        file.SetRecipe(recipe.release(), 1);
        SetUpProcessFileDefaults(nullptr, &file, false);
        EditRecipe(file);
    });
    OnCommand(ID_OPEN_BOARD_PRODUCT, [this] { OpenBoardProduct(); });
    OnCommand(ID_EDIT_PRODUCT, [this] {
        CloseEditTools(TRUE, -1);
        CString path;
        SFilePromptRequest prompt{.filterId = 372, .defaultExtensionId = 370, .path = &path,
                                  .className = "CProduct", .rootPath = "Product", .kindNameId = 1284,
                                  .folderKind = kFolderProducts, .options = m_options};
        ApplyFolderSettingsOfKind(prompt);
        if (!PromptFileName(prompt) || path.IsEmpty())
            return;
        std::unique_ptr<CProduct> product(CreateDefaultProduct());
        if (!product || !LoadProduct(product.get(), path, 1, 1))
            return;
        product->SetFilePath(path);
        // A reflow board whose node model was never made from its IDF files
        // still needs its import.
        const auto* board = dynamic_cast<const CNodedPcb*>(product.get());
        // A product that is not a noded board makes the cast give null and so is not pending.
        // Neither is a board without a node holder, nor one whose model is ready.
        const bool pending = m_productFamily == kProductReflow && board != nullptr
                             && board->GetNodeHolder() != nullptr && !board->IsModelReady();
        CProcessFile file;
        file.SetProduct(product.release());
        EditProduct(file, pending);
    });
}

// Goes one of three ways. The prompt's second filter adds the profile stored in the board file as
// a run. Otherwise the board goes to the wizard when its node model is ready, and to the product
// sheet when it is not.
void CKalvixDoc::OpenBoardProduct()
{
    using namespace kalvix_doc_setup_files;
    CloseEditTools(TRUE, -1);
    CString path;
    int filter = 0;
    SFilePromptRequest prompt{.filterId = 1149, .defaultExtensionId = 370, .path = &path, .className = "CNodedPcb",
                              .rootPath = "Product", .secondFileType = &filter, .kindNameId = 2584,
                              .folderKind = kFolderBoards, .options = m_options};
    ApplyFolderSettingsOfKind(prompt);
    if (!PromptFileName(prompt) || path.IsEmpty())
        return;
    if (filter != 0) {
        // The second filter: the profile the board file keeps, as a new run.
        int found = 0;
        CString error;
        const std::unique_ptr<CVekfile> profile(LoadBoardProfile(&found, path, &error));
        if (profile == nullptr) {
            ShowMessageBoxText(error, MB_ICONEXCLAMATION);
            return;
        }
        // From here on the work is done on the run that AddVekfile returns. The loaded profile
        // stays owned by this block and is destroyed at its end, so no pointer to it may be kept.
        CVekfile* run = AddVekfile(profile.get());
        if (run == nullptr || m_frame == nullptr)
            return;
        const CString name = kalvix::ui::LoadKitString(kBoardProfileName);
        run->SetFilename(name);
        // The defaults below are set on the run's process file, so a run that came without one is
        // given one first.
        if (run->GetProcessFile() == nullptr)
            AssignProcessFile(nullptr, run, false, CString(), true, false, true);
        SetUpProcessFileDefaults(run, run->GetProcessFile(), true);
        if (!AddDefaultAnalyses(run))
            return;
        UpdateAllViews(kHintDownloaded);
        // A negative tab leaves m_nCurrent on the former run. The index is set before the
        // recalculation, and the redraw comes last, so that the views draw the new run with its
        // results already calculated.
        const int tab = m_frame->AddRunTab(name, GetRunTabSuffix(run), TRUE, TRUE, -1);
        if (tab >= 0)
            m_nCurrent = tab;
        RecalculateNewRun(run);
        UpdateAllViews(kHintRedraw);
        return;
    }
    auto board = std::make_unique<CNodedPcb>();
    if (!LoadProduct(board.get(), path, 1, 1))
        return;
    board->SetFilePath(path);
    // A board made from its IDF files goes on in the board wizard; one still
    // waiting for them is edited with that said.
    if (board->GetNodeHolder() != nullptr && board->IsModelReady()) {
        RunBoardSetupWizard(board.get(), path);
        return;
    }
    // Two cases arrive here. A board with a node holder whose model is not ready gives true; a
    // board with no holder at all gives false and is edited as an ordinary product.
    const bool pending = board->GetNodeHolder() != nullptr;
    CProcessFile file;
    file.SetProduct(board.release());
    EditProduct(file, pending);
}

bool CKalvixDoc::EditRecipe(CProcessFile& file)
{
    using namespace kalvix_doc_setup_files;
    if (m_features == nullptr)
        return false;
    // The oven in this process file was only made up to match the recipe, so its pages are left
    // out below, as are the overview and the product.
    SSetUpFileSheetRequest request = SheetOf(file, kRecipeFileKind, 1285, true);
    // The process sheet's pages from the recipe settings on.
    for (const SProcessSheetPage& page : GetProcessFileSheetPages(&file))
        if (page.page != kSheetOverview && page.page != kSheetOven && page.page != kSheetMimics
            && page.page != kSheetProduct)
            request.pages.emplace_back(page.page, page.resource);
    // A Run that gives no result counts as Cancel, so true means that the sheet was closed with
    // OK.
    return CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK;
}

bool CKalvixDoc::EditProcessFile(CProcessFile& file)
{
    using namespace kalvix_doc_setup_files;
    if (m_features == nullptr)
        return false;
    SSetUpFileSheetRequest request = SheetOf(file, kProcessFileKind, 1286, false);
    for (const SProcessSheetPage& page : GetProcessFileSheetPages(&file))
        request.pages.emplace_back(page.page, page.resource);
    return CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK;
}

bool CKalvixDoc::EditOven(CProcessFile& file, bool characterised)
{
    using namespace kalvix_doc_setup_files;
    SSetUpFileSheetRequest request = SheetOf(file, kOvenFileKind, 1283, true);
    request.characterisedOven = characterised;
    const int family = m_productFamily;
    // A kiln has a caption of its own, used as it is; the other families take the industry's
    // variant of the common one. The mimics page follows for four families, so a reflow
    // installation gets the oven page alone.
    request.pages.emplace_back(kSheetOven, family == kProductKiln ? kKilnOvenPageCaption : IndustryText(kOvenPageCaption));
    if (family == kProductOven || family == kProductFurnace || family == kProductKiln || family == kProductFood)
        request.pages.emplace_back(kSheetMimics, 0u);
    return CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK;
}

bool CKalvixDoc::EditProduct(CProcessFile& file, bool boardPending)
{
    using namespace kalvix_doc_setup_files;
    SSetUpFileSheetRequest request = SheetOf(file, kProductFileKind, 1284, true);
    request.boardPending = boardPending;
    request.pages.emplace_back(kSheetProduct, 0u);
    return CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK;
}
