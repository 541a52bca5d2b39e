#include "kalvix/app/ui/prediction_search_start.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/ui/frame_prediction_window.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/window_message_names.h"
#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/prediction_worker.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_folder_evaluation.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "platform/ui/message_box.h"
#include "platform/ui/registered_message.h"

#include <memory>
#include <string>

namespace {

constexpr UINT kRecipePatternString = 369;        // the recipe files' pattern
constexpr UINT kNoRecipeFilesString = 1175;       // the recipe folder holds no recipe file
constexpr UINT kNoRecipesLoadedString = 1176;     // none of its files could be read
constexpr UINT kRecipesNotPredictedString = 1400; // the recipes could not be predicted

// What the target profile asks of its reflow region (the reference
// temperature, the peak and the time above it: highest, lowest, aimed-for)
// and the steepest and gentlest slope of its regions: the predicted
// profile's results are judged against these.
void GiveSearchTargets(CPredictor& predictor, const CTargetProfileEditParameters& regions)
{
    if (const CReflowRegion* reflow = regions.GetReflowRegion()) {
        predictor.SetLiquidusTemperature(reflow->m_liquidus);
        predictor.SetMaximumPeakTemperature(reflow->m_maximumPeak);
        predictor.SetMinimumPeakTemperature(reflow->m_minimumPeak);
        predictor.SetTargetPeakTemperature(reflow->m_targetPeak);
        predictor.SetMaximumTimeAboveLiquidus(reflow->m_timeAboveLiquidus.m_maximum);
        predictor.SetMinimumTimeAboveLiquidus(reflow->m_timeAboveLiquidus.m_minimum);
        predictor.SetTargetTimeAboveLiquidus(reflow->m_timeAboveLiquidus.m_target);
    }
    double slope = 0.0;
    if (regions.GetHighestRegionSlope(slope))
        predictor.SetHighestRegionTemperature(slope);
    if (regions.GetLowestRegionSlope(slope))
        predictor.SetLowestRegionTemperature(slope);
}

// The search of the predictor at the entry runs on the worker; the frame
// shows its cancel window and the tray icon until the worker's last notice.
int StartOnWorker(CKalvixDoc& document, CMainFrame& frame, CPredictor* predictor, int index)
{
    // One window for the search: the frame keeps the worker until it ends.
    static std::unique_ptr<CFramePredictionWindow> window;
    // The window of an ended search goes once its worker is joined.
    JoinPredictionThread();
    window = std::make_unique<CFramePredictionWindow>(frame.GetWindow());
    if (!StartPredictionThread(window.get(), predictor)) {
        document.UpdateEntryTitle(FALSE, index);
        document.CloseEntry(index, TRUE, FALSE);
        return 0;
    }
    frame.SetPredictionWorker(window.get());
    SendMessage(frame.GetWindow(), RegisterWindowMessage(std::string(kMsgShowTrayIcon).c_str()));
    return 1;
}

} // namespace

int StartPredictionSearch(CKalvixDoc& document, CMainFrame& frame, SPredictionStartRequest& request)
{
    const SPredictionWizardRequest& choice = request.choice;
    if (IsPredictionThreadRunning())
        return 0;
    if (request.run != nullptr) {
        // From the run under process limits: the document made the entry
        // and gave its predictor the run and the limits.
        int index = -1;
        CPredictor* predictor = document.FindPredictor(&index);
        if (request.limitsKind != 3 || predictor == nullptr || predictor->GetKind() != 3)
            return 0;
        return StartOnWorker(document, frame, predictor, index);
    }
    if (choice.mode != 0)
        return 0;
    std::unique_ptr<CCharacterizedOven> oven = document.LoadCharacterizedOven(choice.ovenPath);
    std::unique_ptr<CNodedPcb> board = oven ? document.LoadPredictionBoard(choice.boardPath) : nullptr;
    auto curve = std::make_unique<CToleranceCurve>();
    if (!board || choice.targetPath.IsEmpty() || !LoadToleranceCurve(curve.get(), choice.targetPath, 1))
        return 0;
    // The regions the target profile was drawn with carry its limits.
    const std::unique_ptr<CTargetProfileEditParameters> regions =
        CTargetProfileConstruction::LoadEditParameters(choice.targetPath);
    if (!regions)
        return 0;
    if (document.AddPredictorEntry(0) != 1)
        return 0;
    int index = -1;
    CPredictor* predictor = document.FindPredictor(&index);
    if (predictor == nullptr)
        return 0;
    predictor->SetOven(oven.release());
    predictor->SetProduct(board.release());
    predictor->SetIdealProfile(curve.release());
    if (choice.number > 0.0)
        predictor->SetLineSpeed(choice.number);
    predictor->SetSearchMode(0);
    GiveSearchTargets(*predictor, *regions);
    predictor->SetSynchronous(choice.inBackground ? 0 : 1);
    if (!choice.inBackground) {
        // A folder search rates the folder's recipe files at once; the
        // document shows the best or says that none could be predicted.
        IAppServices* services = GetAppServices();
        const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        switch (EvaluateRecipeFolder(*predictor, choice.recipeFolder, LoadStringText(kRecipePatternString).c_str(),
                                     options != nullptr ? options->GetSearchSubRecipeDir() : 0)) {
        case ERecipeFolderEvaluation::kRated:
            document.OnPredictionComplete();
            return 1;
        case ERecipeFolderEvaluation::kNoRecipeFiles:
            AfxMessageBox(kNoRecipeFilesString, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        case ERecipeFolderEvaluation::kNoRecipesLoaded:
            AfxMessageBox(kNoRecipesLoadedString, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        case ERecipeFolderEvaluation::kNotRated:
            break;
        }
        // The recipes were read but none could be predicted: the search is
        // given up.
        AfxMessageBox(kRecipesNotPredictedString, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return StartOnWorker(document, frame, predictor, index);
}
