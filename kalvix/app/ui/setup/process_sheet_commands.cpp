/*
 * Connects the document to the process sheet and to the one-page dialog that takes its place when
 * simplified process editing is on. RegisterProcessSheet installs one hook in the document and two
 * command runners. When called, each describes the sheet it wants, adds the document's callbacks
 * from DocumentHooksOf, runs the sheet and reports how it was closed. The set-up file commands
 * reach the first runner through the requests they send.
 */
#include "kalvix/app/ui/setup/process_sheet_commands.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/analysisui/ui/bakechart/process_recipe_bake_chart_page.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/setup/ui/process/simplified_process_details_dlg.h"
#include "kalvix/setup/ui/process_sheet_runner.h"

namespace process_sheet_commands {

constexpr UINT kBakeChartSheetCaption = 605;

// The callbacks hold the document by reference, so it must outlive the sheet. The run is read
// once, here, so the hooks have to be built anew for each opening. Without a run the type is -1.
SProcessSheetDocument DocumentHooksOf(CKalvixDoc& document)
{
    SProcessSheetDocument hooks;
    hooks.createDefaultRecipe = [&document] {
        CRecipe* recipe = document.CreateDefaultRecipe();
        if (recipe != nullptr)
            recipe->SetDefaultAnalysisParameters(document.GetTemperatureUnit() == 0 ? 1 : 0);
        return recipe;
    };
    hooks.setUpDefaults = [&document](CProcessFile* file) { document.SetUpProcessFileDefaults(nullptr, file, false); };
    hooks.loadProcessFile = [&document](CProcessFile* file, const CString& path) {
        return document.OpenProcessFile(file, path, true, true, false);
    };
    // The recipe wizard works on a process file of its own (an empty oven,
    // the installation's default recipe); on OK the sheet's recipe takes
    // the recipe it made.
    hooks.runRecipeWizard = [&document](CProcessFile& file) {
        std::unique_ptr<CProcessFile> working = document.MakeWizardProcessFile();
        CRecipe* made = working->GetRecipe();
        // Both recipes are checked before the wizard is shown, so the user is not led through it
        // when its result would have nowhere to go. On cancel the sheet's recipe stays unchanged.
        if (made == nullptr || file.GetRecipe() == nullptr
            || !document.ShowRecipeSetupWizard(working.get(), made, CString(), CString()))
            return false;
        // The content is copied because the made recipe belongs to the working file and goes with
        // it on return. The sheet keeps its own recipe object, so pointers to that object stay
        // valid.
        file.GetRecipe()->CopyFrom(*made);
        return true;
    };
    hooks.isAnalysisShown = [&document](int kind, int category, unsigned type) {
        CCustomizeableFeatures* features = document.GetCustomizeableFeatures();
        return features == nullptr || features->IsAnalysisShown(kind, category, type) != 0;
    };
    CVekfile* run = document.GetVekfile();
    hooks.applyProductToRun = [&document, run](CProduct& product) { document.SyncProductProbeMap(&product, run); };
    hooks.run = run;
    hooks.runType = run != nullptr ? run->GetRunType() : -1;
    return hooks;
}

// The bake chart page of the analysis windows; a recipe's sheet locks it by
// the recipe's own password too.
std::unique_ptr<CPropertyPage> MakeBakeChartPage(CPSheetProcess& sheet, int editMode)
{
    return std::make_unique<CPPageProcessRecipeBakeChartDlg>(&sheet,
                                                             editMode == CPSheetProcess::kModeRecipe ? TRUE : FALSE);
}

// The one-page process dialog's layout: reflow installations size the
// product and number the heated zones.
int SimplifiedDetailsLayoutOf(const CKalvixDoc& document)
{
    return document.GetProductFamily() == kProductReflow ? CSimplifiedProcessDetailsDlg::IDD_SIZED
                                                          : CSimplifiedProcessDetailsDlg::IDD_COMPACT;
}

} // namespace process_sheet_commands

// The parent is passed as a function so that the window is asked for when a sheet opens, not at
// registration; an empty function gives a null parent. The callbacks installed here keep the
// document by reference, so it has to outlive them.
void RegisterProcessSheet(CKalvixDoc& document, std::function<QWidget*()> parent)
{
    using process_sheet_commands::DocumentHooksOf;
    document.GetSetUpHooks().editProcessFile = [&document, parent](CProcessFile& copy, int runKind, bool readOnly) {
        // Simplified process editing edits the whole process on one page.
        if (document.IsSimplifiedProcessEditing()) {
            CSimplifiedProcessDetailsDlg details(parent ? parent() : nullptr, document.GetVekfile(), &copy,
                                                 process_sheet_commands::SimplifiedDetailsLayoutOf(document));
            details.SetDocument(DocumentHooksOf(document));
            // The set-up is as fixed here as the sheet would keep it.
            details.SetSetUpAccess({readOnly, runKind == kLineSpeedCopyRunKind});
            return details.DoModal() == IDOK;
        }
        SProcessSheetRun run;
        run.processFile = &copy;
        run.editMode = CPSheetProcess::kModeRun;
        run.runKind = runKind;
        run.readOnly = readOnly;
        run.predictionMode = document.GetPredictionMode();
        for (const SProcessSheetPage& page : document.GetProcessSheetPages(document.GetVekfile(), &copy))
            run.pages.emplace_back(page.page, page.resource);
        run.document = DocumentHooksOf(document);
        run.bakeChartPage = process_sheet_commands::MakeBakeChartPage;
        run.parent = parent ? parent() : nullptr;
        return RunProcessSheet(run) == IDOK;
    };
    CCommandRunners::Register<SSetUpFileSheetRequest>([&document, parent](SSetUpFileSheetRequest& request) {
        // The one-page dialog covers a whole process file only. A request for an oven, a recipe or
        // a product goes on to the sheet even with simplified editing on.
        if (document.IsSimplifiedProcessEditing() && request.fileKind == CPSheetProcess::kModeProcessFile &&
            request.processFile != nullptr) {
            CSimplifiedProcessDetailsDlg details(parent ? parent() : nullptr, nullptr, request.processFile,
                                                 process_sheet_commands::SimplifiedDetailsLayoutOf(document));
            details.SetDocument(DocumentHooksOf(document));
            // Both returns of this lambda need the same type, hence the cast. The document's Edit
            // methods compare the value with IDOK.
            return static_cast<int>(details.DoModal());
        }
        SProcessSheetRun run;
        run.processFile = request.processFile;
        // The request's file kinds are the sheet's edit modes.
        run.editMode = request.fileKind;
        run.captionId = request.captionId;
        run.pages = request.pages;
        run.characterisedOven = request.characterisedOven;
        run.document = DocumentHooksOf(document);
        // A set-up file belongs to no run, so the run and type that DocumentHooksOf filled in are
        // replaced by null and -1, the same values it gives when the document has no run.
        run.document.run = nullptr;
        run.document.runType = -1;
        run.bakeChartPage = process_sheet_commands::MakeBakeChartPage;
        run.parent = parent ? parent() : nullptr;
        return RunProcessSheet(run);
    });
    // A bake chart definition file on its own, in the sheet's bake chart page.
    CCommandRunners::Register<SBakeChartDefinitionSheetRequest>(
        [&document, parent](SBakeChartDefinitionSheetRequest& request) {
            SProcessSheetRun run;
            run.processFile = request.processFile;
            run.editMode = CPSheetProcess::kModeBakeChart;
            run.captionId = process_sheet_commands::kBakeChartSheetCaption;
            run.pages = {{kProcessPageBakeChart, 0}};
            run.document = DocumentHooksOf(document);
            run.document.run = nullptr;
            run.document.runType = -1;
            // The pointer is captured on its own, so the page callback does not depend on the
            // request. The display options are borrowed and must live until the sheet has closed.
            CAnalysisDisplayOptions* display = request.displayOptions;
            run.bakeChartPage = [display](CPSheetProcess& sheet, int editMode) {
                std::unique_ptr<CPropertyPage> page = process_sheet_commands::MakeBakeChartPage(sheet, editMode);
                // MakeBakeChartPage returns the base class, so the cast is needed to reach the
                // display options. In this edit mode it makes the page without the lock by a
                // recipe's password.
                if (auto* bakeChart = dynamic_cast<CPPageProcessRecipeBakeChartDlg*>(page.get()))
                    bakeChart->m_pDisplayOptions = display;
                return page;
            };
            run.parent = parent ? parent() : nullptr;
            return RunProcessSheet(run);
        });
}
