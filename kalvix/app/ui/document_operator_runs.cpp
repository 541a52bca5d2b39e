/*
 * Turns a downloaded run into a finished one for the operator wizards: process file first, then
 * analyses, oven start and recalculation, after which it can be printed or recalculated again.
 * Both ways of preparing a run share one routine and differ by a flag. The document and the
 * customisation are fetched through callbacks at each call, so either may be missing: without a
 * document the preparing and recalculating calls return 0, while without a customisation every
 * feature and analysis counts as shown.
 */
#include "kalvix/app/ui/document_operator_runs.h"

#include "kalvix/app/analysis_catalogue.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/print_runners.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/message_box.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"

#include <memory>

namespace {
constexpr int kReflowSurveyAnalysisType = 17;
}

int CDocumentOperatorRuns::PrepareOperatorRun(CVekfile* run, const CString& processFilePath,
                                              const CProcessFile* choice)
{
    return Prepare(run, processFilePath, choice, false);
}

int CDocumentOperatorRuns::PrepareOperatorModeRun(CVekfile* run, const CString& processFilePath,
                                                  const CProcessFile* choice)
{
    return Prepare(run, processFilePath, choice, true);
}

// Returns 0 without touching the run when there is no document or run, and 0 when the process file
// can't be assigned; all later steps need that file. The order matters: recipe, probes and units
// are settled first, then the analyses are added, and the recalculation comes after them so that
// it covers them.
int CDocumentOperatorRuns::Prepare(CVekfile* run, const CString& processFilePath, const CProcessFile* choice,
                                   bool operatorMode)
{
    CKalvixDoc* document = m_document ? m_document() : nullptr;
    if (document == nullptr || run == nullptr)
        return 0;
    // The run takes the copy of the choice once it is assigned; a path is
    // loaded, else the defaults are filled in.
    std::unique_ptr<CProcessFile> copy(processFilePath.IsEmpty() && choice != nullptr ? new CProcessFile(*choice)
                                                                                       : nullptr);
    // A path wins over the choice, since a copy is made only when the path is empty. On failure
    // the copy is still held here and is freed on return.
    if (!document->AssignProcessFile(copy.get(), run, false, processFilePath, true, true, true))
        return 0;
    // The run owns the copy from here on, so it must be let go without deleting; otherwise it
    // would be deleted twice.
    copy.release();
    document->SetUpProcessFileDefaults(run);
    // Done before the recalculation below, so that the results are worked out with the whole-run
    // zone calculation, the reduced probes and the custom units.
    if (operatorMode) {
        if (CRecipe* recipe = run->GetRecipe()) {
            CZoneCalculation wholeRun;
            wholeRun.SetCalculationType(CZoneCalculation::typeWholeRun);
            recipe->ApplyZoneCalculation(wholeRun);
        }
        document->DisableProbesOnDownload(run);
        document->ApplyAxisCustomUnits(run);
    }
    if (!operatorMode) {
        // A reflow survey run's report shows every level of its recipe.
        const CRecipe* recipe = run->GetRecipe();
        // A dynamic_cast of null gives null, so a missing recipe, a recipe without this analysis
        // and parameters of another class all end the same way: the display options stay as they
        // are.
        const auto* timeAt = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
            recipe != nullptr ? recipe->FindAnalysisParameters(3, 0) : nullptr);
        auto* shown = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(document->FindCatalogueDisplayOptions(3, 0));
        if (timeAt != nullptr && shown != nullptr) {
            // One entry per level, all on: a recipe with 3 levels gives 1, 1, 1 in both lists,
            // whatever they held before.
            shown->m_showTimeAt.assign(static_cast<size_t>(timeAt->GetLevelCount()), 1);
            shown->m_showTimeReached.assign(static_cast<size_t>(timeAt->GetLevelCount()), 1);
        }
    }
    document->AddDefaultAnalyses(run);
    document->ApplyOvenStart(false, run, false);
    document->RecalculateNewRun(run);
    // The operator's reports show every level and range of the recipe, each
    // range by its rise time alone.
    if (const CAnalysisCatalogue* catalogue = operatorMode ? document->GetCatalogue() : nullptr) {
        const auto* levels =
            dynamic_cast<const CTimeAtMeasurementAnalysisDisplayOptions*>(document->FindCatalogueDisplayOptions(3, 0));
        auto* ranges = dynamic_cast<CRiseFallAnalysisDisplayOptions*>(document->FindCatalogueDisplayOptions(4, 0));
        // Missing display options count as 0 columns here, so the call is made even if the
        // catalogue lacks one of the two analyses.
        catalogue->MatchColumnCounts(run->GetProcessFile(), levels != nullptr ? levels->GetShowTimeAboveBelowCount() : 0,
                                     -1, ranges != nullptr ? ranges->GetRangeDisplayCount() : 0);
        const CRecipe* recipe = run->GetRecipe();
        if (ranges != nullptr && recipe != nullptr && recipe->FindAnalysisParameters(4, 0) != nullptr)
            for (CRangeDisplayOptions& range : ranges->m_ranges) {
                // Flags not named here keep their values. These are the document's display options
                // and not the run's, so the change outlasts this call.
                range.m_show[CRangeDisplayOptions::kShowRiseTime] = 1;
                for (int flag : {CRangeDisplayOptions::kShowRisingSlope, CRangeDisplayOptions::kShowMaxPositiveSlope,
                                 CRangeDisplayOptions::kShowFallTime, CRangeDisplayOptions::kShowFallingSlope})
                    range.m_show[flag] = 0;
            }
    }
    return 1;
}

int CDocumentOperatorRuns::PrintOperatorRun(CVekfile* run, const CString& pdfPath, QWidget* parent)
{
    SPrintRequest request;
    request.run = run;
    // The path falls back to an empty string for a null run, but the request is still made.
    request.entryPath = run != nullptr ? run->GetFilename() : CString();
    request.output = pdfPath.IsEmpty() ? SPrintRequest::Printer : SPrintRequest::Pdf;
    request.pdfPath = pdfPath;
    request.features = m_features ? m_features() : nullptr;
    // Any answer other than IDOK, such as a cancelled print, comes back as 0.
    return RunPrintRequest(request, parent) == IDOK ? 1 : 0;
}

bool CDocumentOperatorRuns::IsFeatureShown(int feature) const
{
    CCustomizeableFeatures* features = m_features ? m_features() : nullptr;
    return features == nullptr || features->IsFeatureShown(feature) != 0;
}

bool CDocumentOperatorRuns::IsAnalysisShown(int kind, int category, int type) const
{
    CCustomizeableFeatures* features = m_features ? m_features() : nullptr;
    return features == nullptr || features->IsAnalysisShown(kind, category, static_cast<unsigned>(type)) != 0;
}

int CDocumentOperatorRuns::RecalculateOperatorRun(CVekfile* run, const SRunRecalculation& how)
{
    CKalvixDoc* document = m_document ? m_document() : nullptr;
    if (document == nullptr || run == nullptr)
        return 0;
    document->RecalculateVekfile(run, how);
    return 1;
}

int CDocumentOperatorRuns::UseSurveyResultsSet(CVekfile* run)
{
    CKalvixDoc* document = m_document ? m_document() : nullptr;
    if (document == nullptr || run == nullptr)
        return 0;
    // The document's set of that one analysis, whatever its category.
    const CResultsSet* survey = nullptr;
    // Stops at the first match. Only the first analysis of a set is compared, so a set holding the
    // survey analysis further down is not found.
    for (int i = 0; i < document->GetCatalogueCount() && survey == nullptr; ++i)
        if (const CResultsSet* set = document->GetCatalogueResultsSet(i, FALSE);
            set != nullptr && set->GetKind() == 0 && set->GetAnalysisType(0) == kReflowSurveyAnalysisType)
            survey = set;
    if (survey == nullptr)
        return 0;
    // The run's own sets are dropped only once a replacement has been found, so a return of 0
    // leaves the run as it was.
    run->DeleteResultsSets();
    if (const CAnalysisCatalogue* catalogue = document->GetCatalogue())
        catalogue->SetRunMeanProbe(*run);
    run->AddResultsSet(*survey);
    // With the old sets gone the added one is at index 0. It is fetched back from the run, because
    // the pointer found above is const and belongs to the document's catalogue.
    if (CResultsSet* own = run->GetResultsSet(0))
        own->SetVekfile(run);
    return 1;
}
