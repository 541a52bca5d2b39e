// Tolerance curves and bake-chart tolerance curves: the wizards that make
// and edit them, and the checks that keep a curve of the wrong kind out of
// a wizard.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysisui/bke_import.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace kalvix_doc_tolerance_curves {
constexpr UINT kWrongCurveMessage = 936;
constexpr UINT kWrongBakeChartCurveMessage = 939;
constexpr int kBakeChartCurveKind = 1;
// How long the bake-chart definition dialogs stay open without an answer.
constexpr long long kBakeChartPromptTime = 120000;

// The curve of the path has one of the kinds; else the user is told.
bool CurveFileOfKind(const CString& path, bool bakeChart)
{
    // The file is loaded into a throwaway curve just to read its kind; callers load it again into
    // the object they need. A file that fails to load gives false without the message below, which
    // is for a readable curve of the wrong kind.
    CToleranceCurve curve;
    if (!LoadToleranceCurve(&curve, path, 1))
        return false;
    const int kind = curve.GetCurveKind();
    // Kind 1 passes only the bake-chart check, and kinds 0 and 2 only the ordinary one. Kind 3,
    // for example, fails both and brings up the message that belongs to the check.
    const bool accepted = bakeChart ? kind == kBakeChartCurveKind : kind == 0 || kind == 2;
    if (!accepted) {
        CString text;
        AfxFormatString1(text, bakeChart ? kWrongBakeChartCurveMessage : kWrongCurveMessage, path);
        ShowMessageBoxText(text, MB_ICONEXCLAMATION);
    }
    return accepted;
}

// A bake-chart definition: a compound file, else a keyed text file.
bool LoadBakeChartDefinition(CBakeChartAnalysisParameters* parameters, const CString& path)
{
    // The text import runs only if the compound load fails, and it fills the same object. The
    // result is false only when both fail.
    return LoadBakeChartAnalysisParameters(parameters, path, 0, 1) || CBKEImport().Import(parameters, path);
}
} // namespace kalvix_doc_tolerance_curves

void CKalvixDoc::RegisterToleranceCurveCommands()
{
    OnCommand(ID_TOLERANCE_CURVE_WIZARD, [this] { OpenToleranceCurveWizard(CString()); });
    OnCommand(ID_OPEN_TOLERANCE_CURVE_FILE, [this] {
        CloseEditTools(TRUE, -1);
        CString path;
        // A kiln installation speaks of firing curves.
        const auto industryText = [](UINT id) {
            return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
        };
        // Only the filter and the kind name go through the industry lookup; the extension id is
        // used as it is. The validator turns down a bake-chart curve before the wizard is opened
        // with the path.
        SFilePromptRequest prompt{.filterId = industryText(935), .defaultExtensionId = 933, .path = &path,
                                  .className = m_productFamily == kProductKiln ? "" : "CToleranceCurve",
                                  .rootPath = "ToleranceCurves\\ToleranceCurve0",
                                  .validator = &CKalvixDoc::ValidateToleranceCurveFile,
                                  .kindNameId = industryText(2585),
                                  .folderKind = kFolderToleranceCurves, .options = m_options};
        if (PromptFileName(prompt) && !path.IsEmpty())
            OpenToleranceCurveWizard(path);
    });
    OnCommand(ID_BAKE_CHART_TOLERANCE_WIZARD, [this] {
        CloseEditTools(TRUE, -1);
        if (m_frame == nullptr || GetVekfile() == nullptr)
            return;
        // Started from a run, the request carries the run and no curve. The command that starts
        // from a file does the reverse, with a null run and the loaded curve.
        SBakeChartToleranceWizardRequest request{GetVekfile()};
        CCommandRunners::Run(request);
    });
    OnCommand(ID_BAKE_CHART_TOLERANCE_FROM_FILE, [this] {
        CloseEditTools(TRUE, -1);
        CString path;
        SFilePromptRequest prompt{.filterId = 937, .defaultExtensionId = 635, .path = &path,
                                  .className = "CBakeChartToleranceCurve",
                                  .rootPath = "ToleranceCurves\\ToleranceCurve0",
                                  .validator = &CKalvixDoc::ValidateBakeChartToleranceCurveFile, .kindNameId = 637,
                                  .folderKind = kFolderToleranceCurves, .options = m_options};
        if (!PromptFileName(prompt) || path.IsEmpty())
            return;
        // The validator loaded the file only into a plain CToleranceCurve to read its kind. This
        // second load fills the class the wizard needs and can still fail, so it is checked again.
        auto curve = std::make_unique<CBakeChartToleranceCurve>();
        if (!LoadToleranceCurve(curve.get(), path, 1) || m_frame == nullptr)
            return;
        SBakeChartToleranceWizardRequest request{nullptr, std::move(curve)};
        CCommandRunners::Run(request);
    });
    OnCommand(ID_BAKE_CHART_SETUP_WIZARD, [this] {
        CloseEditTools(TRUE, -1);
        if (m_frame == nullptr)
            return;
        SBakeChartSetupWizardRequest request;
        CCommandRunners::Run(request);
    });
    OnCommand(ID_CURE_VALUE_WIZARD, [this] { RunVantrelValueWizard(); });
    OnCommand(ID_IMPORT_BAKE_CHART_DEFINITION, [this] { ImportBakeChartDefinition(); });
    OnCommand(ID_EXPORT_BAKE_CHART_DEFINITION, [this] { ExportBakeChartDefinition(); });
    OnCommand(ID_EDIT_BAKE_CHART_DEFINITION, [this] { EditBakeChartDefinitionFile(); });
    OnCommand(ID_EDIT_TOLERANCE_CURVES, [this] { OpenToleranceCurveEditor(); });
}

void CKalvixDoc::EditBakeChartDefinitionFile()
{
    CloseEditTools(TRUE, -1);
    CString path;
    // The prompt's time limit is 120000 ms, two minutes. An empty path counts as no choice even if
    // the prompt reports success.
    if (!PromptBakeChartFile(&path, 1, &CKalvixDoc::ValidateBakeChartFile, 0,
                             CMilliseconds(kalvix_doc_tolerance_curves::kBakeChartPromptTime), nullptr, nullptr,
                             m_options)
        || path.IsEmpty())
        return;
    // Held on the heap because the recipe may take the object over below.
    auto loaded = std::make_unique<CBakeChartAnalysisParameters>();
    if (!kalvix_doc_tolerance_curves::LoadBakeChartDefinition(loaded.get(), path))
        return;
    // The sheet works on this local process file, so editing a definition needs no open run. The
    // file is gone when the method returns.
    CProcessFile file;
    CRecipe* recipe = CreateDefaultRecipe();
    if (recipe != nullptr) {
        // The defaults go in before the loaded definition; the other way round they could
        // overwrite what was read from the file.
        recipe->CreateDefaultAnalyses();
        recipe->ApplyTypeDefaults(1);
        // If the defaults already contain a bake-chart set, the loaded values are copied into it
        // and the unique_ptr frees the original. Otherwise the recipe is given the loaded object
        // itself, released so that it is not freed twice.
        if (auto* set = dynamic_cast<CBakeChartAnalysisParameters*>(recipe->FindAnalysisParameters(11, 0)))
            *set = *loaded;
        else
            recipe->AddAnalysisParameters(loaded.release());
        file.SetRecipe(recipe, 1);
    }
    SBakeChartDefinitionSheetRequest request{&file, FindCatalogueDisplayOptions(11, 0)};
    CCommandRunners::Run(request);
}

void CKalvixDoc::OpenToleranceCurveEditor()
{
    CVekfile* run = GetVekfile();
    if (IsToleranceCurveEditorOpen() || run == nullptr || run->GetProcessFile() == nullptr || m_frame == nullptr)
        return;
    // The window (dialog 5251) is placed at the lower right of the main
    // window by its runner; the run tabs are off while it is open.
    SEditToolRequest request;
    request.kind = kToolToleranceCurves;
    request.dialogTemplate = 5251;
    request.run = run;
    // Three things must succeed in this order: a runner answers, it leaves a tool in the request,
    // and the document accepts that tool. The tool is moved out only after the first two tests.
    if (!CCommandRunners::Run(request).has_value() || !request.tool
        || !OpenEditTool(kToolToleranceCurves, std::move(request.tool)))
        return;
    // A locked process file gets the window, but its curves stay fixed.
    const CProcessFile* file = run->GetProcessFile();
    // The hint goes out if the file has no password or has been unlocked. With a password still in
    // force the editor stays open but the views are not switched to curve editing.
    if (!file->IsPasswordProtected() || file->IsUnlocked())
        UpdateAllViews(kHintCurveEditingToggled);
}

void CKalvixDoc::ImportBakeChartDefinition()
{
    CloseEditTools(TRUE, -1);
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    CString path;
    // No validator is passed here, unlike in EditBakeChartDefinitionFile, so an unsuitable file is
    // first noticed when the import fails.
    if (!PromptBakeChartFile(&path, 1, nullptr, 0, CMilliseconds(kalvix_doc_tolerance_curves::kBakeChartPromptTime),
                             nullptr, nullptr, m_options)
        || path.IsEmpty())
        return;
    // Importing into a local object first leaves the recipe untouched if the file cannot be read.
    // Only the keyed text format is tried here, not the compound one.
    CBakeChartAnalysisParameters imported;
    if (!CBKEImport().Import(&imported, path))
        return;
    CRecipe* recipe = run->GetRecipe();
    auto* set = recipe != nullptr ? dynamic_cast<CBakeChartAnalysisParameters*>(recipe->FindAnalysisParameters(11, 0))
                                  : nullptr;
    if (set == nullptr)
        return;
    // The recipe's set stays in place and takes over just the calculation and the cure windows.
    set->CopyCalculationAndCureWindows(imported);
    UpdateEntryTitle(TRUE, m_nCurrent);
    // The results are recalculated before the views get the redraw hint, so that they draw the new
    // figures. The process zoom is used only if the run's zoom mode is 1.
    RecalculateVekfile(run, {.renewZooms = true, .useProcessZoom = run->GetZoomMode() == 1, .calculateResults = true});
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
}

void CKalvixDoc::ExportBakeChartDefinition()
{
    CloseEditTools(TRUE, -1);
    CVekfile* run = GetVekfile();
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    auto* set = recipe != nullptr ? dynamic_cast<CBakeChartAnalysisParameters*>(recipe->FindAnalysisParameters(11, 0))
                                  : nullptr;
    // Tested before the prompt, so the user is not asked for a name when there is nothing to
    // write.
    if (set == nullptr)
        return;
    // The set's own file path is the prompt's starting value, and the answer replaces it.
    CString path = set->GetFilePath();
    if (!PromptBakeChartFile(&path, 0, nullptr, 0, CMilliseconds(kalvix_doc_tolerance_curves::kBakeChartPromptTime),
                             nullptr, nullptr, m_options)
        || path.IsEmpty())
        return;
    CBKEImport().Export(set, path);
}

std::unique_ptr<CToleranceCurve> CKalvixDoc::CreateToleranceCurveForProductKind() const
{
    // The class has to match the family because LoadToleranceCurve fills the object made here.
    // Families without a case of their own, the furnace among them, get the plain curve.
    switch (m_productFamily) {
    case kProductOven: return std::make_unique<COvenToleranceCurve>();
    case kProductFood: return std::make_unique<CMultiToleranceCurve>();
    case kProductKiln: return std::make_unique<CKilnToleranceCurve>();
    default: return std::make_unique<CToleranceCurve>();
    }
}

// An empty path starts the wizard with a null curve. The result is 0 only when a given file fails
// to load; without a main window it is 1 although no wizard runs.
int CKalvixDoc::OpenToleranceCurveWizard(const CString& path)
{
    CloseEditTools(TRUE, -1);
    std::unique_ptr<CToleranceCurve> curve;
    if (!path.IsEmpty()) {
        curve = CreateToleranceCurveForProductKind();
        if (!LoadToleranceCurve(curve.get(), path, 1))
            return 0;
    }
    if (m_frame == nullptr)
        return 1;
    SToleranceCurveWizardRequest request{m_productFamily, std::move(curve)};
    CCommandRunners::Run(request);
    return 1;
}

void CKalvixDoc::RunVantrelValueWizard()
{
    CloseEditTools(TRUE, -1);
    if (m_frame == nullptr)
        return;
    SCureValueWizardRequest request;
    CCommandRunners::Run(request);
}

bool CKalvixDoc::ValidateToleranceCurveFile(const CString& path)
{
    return kalvix_doc_tolerance_curves::CurveFileOfKind(path, false);
}

bool CKalvixDoc::ValidateBakeChartToleranceCurveFile(const CString& path)
{
    return kalvix_doc_tolerance_curves::CurveFileOfKind(path, true);
}

bool CKalvixDoc::ValidateBakeChartFile(const CString& path)
{
    // Tries the same two formats as EditBakeChartDefinitionFile and throws the result away, so a
    // file accepted in the prompt is read a second time there.
    CBakeChartAnalysisParameters parameters;
    return kalvix_doc_tolerance_curves::LoadBakeChartDefinition(&parameters, path);
}
