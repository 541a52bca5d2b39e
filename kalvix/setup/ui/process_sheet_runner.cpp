/*
 * Builds a process sheet from a request, fills it with the requested pages and reports whether the
 * user accepted it. The sheet gets its file, mode and document before a page is made, because the
 * page constructors take the sheet's address. Pages are then created in the order of the request
 * and the sheet is shown modally, or handed to the caller's own function when one is set. Results
 * other than IDOK come back as IDCANCEL.
 */
#include "kalvix/setup/ui/process_sheet_runner.h"

#include "kalvix/model/process/process_file.h"
#include "kalvix/setup/ui/process_mimics_page.h"
#include "kalvix/setup/ui/process_oven_page.h"
#include "kalvix/setup/ui/process_overview_page.h"
#include "kalvix/setup/ui/product/process_product_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/recipe/process_recipe_reflow_page.h"
#include "kalvix/setup/ui/recipe/process_recipe_settings_page.h"
#include "kalvix/setup/ui/recipe/process_recipe_tolerances_page.h"

#include <memory>

int RunProcessSheet(SProcessSheetRun& run)
{
    if (run.processFile == nullptr)
        return IDCANCEL;
    CPSheetProcess sheet(run.captionId, run.parent);
    sheet.SetProcessFile(run.processFile);
    sheet.SetEditMode(run.editMode);
    sheet.SetRunMode(run.editMode == CPSheetProcess::kModeRun ? 1 : 0);
    sheet.SetRestrictedEdit(run.readOnly ? 1 : 0);
    sheet.SetPredictionMode(run.predictionMode);
    // At most one of the three flags is set: run kind 2 gives 0, 1, 0, and run kind 0 leaves them
    // all clear.
    sheet.m_bRunType4Or5 = run.runKind == 1 ? 1 : 0;
    sheet.m_bRunType6Or7 = run.runKind == 2 ? 1 : 0;
    sheet.m_bRunType11 = run.runKind == kLineSpeedCopyRunKind ? 1 : 0;
    sheet.GetDocument() = run.document;
    // True for a sheet opened on a single part, such as a product or a recipe, rather than on a
    // run or a whole process file.
    const bool alone = run.editMode != CPSheetProcess::kModeRun && run.editMode != CPSheetProcess::kModeProcessFile;
    // Declared after the sheet so that the pages, which keep a pointer to it, are destroyed first.
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    for (const auto& [kind, caption] : run.pages) {
        std::unique_ptr<CPropertyPage> page;
        switch (kind) {
        case kProcessPageOverview:
            page = std::make_unique<CPPageProcessOverviewDlg>(
                &sheet, run.editMode == CPSheetProcess::kModeProcessFile ? CPPageProcessOverviewDlg::kModeProcessFile
                                                                          : CPPageProcessOverviewDlg::kModeRun);
            break;
        case kProcessPageOven:
            page = std::make_unique<CPPageProcessOvenDlg>(&sheet, alone ? 1 : 0, alone ? 1 : 0,
                                                          run.characterisedOven ? 1 : 0, caption);
            break;
        case kProcessPageMimics:
            page = std::make_unique<CPPageProcessMimicsDlg>(&sheet, alone ? 1 : 0);
            break;
        case kProcessPageRecipe:
            page = std::make_unique<CPPageProcessRecipeSettingsDlg>(&sheet);
            break;
        case kProcessPageProduct: {
            const int productFile = run.editMode == CPSheetProcess::kModeProduct ? 1 : 0;
            // In product mode both flags are 1, which shows the Load button and the Save, Password
            // and lock controls; elsewhere both are 0.
            page = std::make_unique<CPPageProcessProductDlg>(&sheet, productFile, productFile, 0);
            break;
        }
        case kProcessPageReflow:
            page = std::make_unique<CPPageProcessRecipeReflowDlg>(
                &sheet, run.editMode == CPSheetProcess::kModeRecipe ? TRUE : FALSE);
            break;
        case kProcessPageTolerances:
            page = std::make_unique<CPPageProcessRecipeTolerancesDlg>(
                &sheet, run.editMode == CPSheetProcess::kModeRecipe ? TRUE : FALSE);
            break;
        case kProcessPageCalculations:
            page = std::make_unique<CPPageProcessRecipeCalculationsDlg>(
                &sheet, run.editMode == CPSheetProcess::kModeRun ? run.document.run : nullptr,
                run.editMode == CPSheetProcess::kModeRecipe ? TRUE : FALSE);
            break;
        case kProcessPageBakeChart:
            // Without a maker the page stays null and is skipped below, so the sheet opens without
            // it.
            if (run.bakeChartPage)
                page = run.bakeChartPage(sheet, run.editMode);
            break;
        default:
            // Pages of kinds this sheet does not build yet are left out.
            break;
        }
        if (page) {
            // The sheet gets a plain pointer; ownership stays with the vector, which lives until
            // the sheet has closed.
            sheet.AddPage(page.get());
            pages.push_back(std::move(page));
        }
    }
    // A sheet with no page is not shown and counts as cancelled.
    if (pages.empty())
        return IDCANCEL;
    const int result = run.run ? run.run(sheet) : static_cast<int>(sheet.DoModal());
    return result == IDOK ? IDOK : IDCANCEL;
}
