// The enabling rules of the document's commands: the state they read, and
// one update handler per command that has a rule.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_rules.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/live/live_tools_runner.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/spc/simple_trend_analysis.h"

#include <QAction>
#include <QVariant>

namespace {

// Whether some target of the program handles the command (the class
// library's default for an item its update handler leaves alone).
bool AnyTargetHandles(const CCmdTarget* self, UINT id)
{
    if (self->HasCommandHandler(id))
        return true;
    const CCommandRouter& router = CCommandRouter::Instance();
    for (int slot = CCommandRouter::View; slot <= CCommandRouter::Application; ++slot) {
        const CCmdTarget* target = router.GetTarget(static_cast<CCommandRouter::Slot>(slot));
        if (target != nullptr && target->HasCommandHandler(id))
            return true;
    }
    return false;
}

// A command turned off for a reason the user must know says it in its tool
// tip and status line; on again, it says what it said before.
void ShowCommandOffReason(UINT id, const char* reason)
{
    CCommandRouter& router = CCommandRouter::Instance();
    if (!router.HasAction(id))
        return;
    QAction* action = router.Action(id);
    constexpr const char* kOwnTip = "kalvixOwnTip";
    constexpr const char* kOwnStatus = "kalvixOwnStatusTip";
    const bool off = reason != nullptr && *reason != '\0';
    if (off && !action->property(kOwnTip).isValid()) {
        action->setProperty(kOwnTip, action->toolTip());
        action->setProperty(kOwnStatus, action->statusTip());
    }
    if (off) {
        action->setToolTip(QString::fromUtf8(reason));
        action->setStatusTip(QString::fromUtf8(reason));
    } else if (action->property(kOwnTip).isValid()) {
        action->setToolTip(action->property(kOwnTip).toString());
        action->setStatusTip(action->property(kOwnStatus).toString());
        action->setProperty(kOwnTip, QVariant());
        action->setProperty(kOwnStatus, QVariant());
    }
}

} // namespace

SCommandState CKalvixDoc::GetCommandState() const
{
    SCommandState s;
    s.toolWindowOpen = IsAnyAnalysisToolOpen();
    s.ovenStartOpen = IsOvenStartToolOpen() || IsEditToolOpen(kToolOvenStart);
    s.editingWindowOpen = IsEditToolOpen() != FALSE;
    s.reportWizardOpen = IsReportWizardOpen();
    s.items = !m_files.empty();
    s.prediction = IsCurrentPrediction();
    s.trend = IsCurrentTrendAnalysis();
    if (const CSimpleTrendAnalysis* trend = s.trend ? GetCurrentTrendAnalysis() : nullptr)
        s.trendMode = trend->GetTrendType();
    s.productFamily = m_productFamily;
    s.busy = m_bBusy;
    s.realTime = IsRealTimeModeActive();
    s.stopping = m_bStoppingRealTime;
    s.sessionStarting = m_bLiveSessionStarting;
    s.liveRunExists = !m_liveEntries.empty();
    s.currentIsLiveRun = IsLiveEntry(m_nCurrent);
    s.multiLoggerSession = m_bMultiLogger;
    s.scannerData = !m_scannerData.IsEmpty();
    if (m_options != nullptr) {
        const CGlobalOptions& o = *m_options;
        s.multiFiles = o.GetAllowMultipleFilesInRealTime() != 0;
        s.alwaysAllowProbeAlignment = o.GetAlwaysAllowAdjustProbeAlignment() != 0;
        s.alwaysAllowOverlayAlignment = o.GetAlwaysAllowAdjustOverlayAlignment() != 0;
        // Checked while the window is wanted: the view clears the request
        // when the user closes the window.
        s.showProbeWindow = o.GetFirstProbeWindowRequest() != 0;
        s.showContourPlotWindow = o.GetSecondProbeWindowRequest() != 0;
        s.showLoggerToolBar = o.GetShowLoggerToolBar() != 0;
        s.showScannerImportWindow = o.GetShowScannerImportWindow() != 0;
        s.useNewTelemetrySystem = o.GetUseNewTelemetrySystem() != 0;
    }
    if (m_frame != nullptr) {
        s.graphView = m_frame->HasGraphView();
        s.displayMode = s.graphView ? m_frame->GetGraphMode() : 0;
        s.threeDShown = m_frame->IsThreeDShown();
        s.probeToolBarVisible = m_frame->IsProbeToolBarVisible();
        s.loggerToolBarExists = m_frame->HasLoggerToolBar();
    }
    const CPredictor* predictor = FindPredictor();
    if (predictor != nullptr) {
        s.predictorState = m_predictorState;
        s.predictorHasOven = predictor->GetOven() != nullptr;
        s.predictorHasProduct = predictor->GetProduct() != nullptr;
        // The board map needs a board model that carries its board data.
        const auto* board = dynamic_cast<const CNodedPcb*>(predictor->GetProduct());
        s.predictorBoardDataPresent = board != nullptr && board->GetPcb() != nullptr && board->GetPcb()->HasComponentData();
        // Saving or refreshing the board needs the profile it was fitted to.
        s.predictorBoardWithRun = board != nullptr && board->GetFitProfile() != nullptr;
        const CVekfile* predicted = predictor->GetPredictedRun();
        s.predictorFirstLoggerRun = predicted != nullptr && predicted->GetOverlayCount() > 0;
    }
    const CVekfile* run = s.prediction && predictor != nullptr ? predictor->GetPredictedRun() : GetVekfile();
    s.run = run != nullptr;
    s.liveRunShown = s.realTime && s.run && s.currentIsLiveRun;
    if (run != nullptr) {
        s.runType = run->GetRunType();
        // The set-point mode: the corrected readings rounded to whole degrees.
        s.runFlag = run->GetRoundValues() != 0;
        // Smoothing and swapping work on the base run's own traces.
        s.runBaseTraceShown = run->IsBaseRunShown();
        s.runProbeCount = run->GetProbeCount();
        s.savedZoomCount = run->GetSavedZoomCount();
        s.runHasFurnaceSurveyDetails = run->GetFurnaceSurveyDetails() != nullptr;
        s.runInMultiLoggerSet = run->IsMultiLoggerRun();
        // What the two removal commands take away: the probe calibration
        // (correction kind 0) and the logger's correction (kind 1), in the
        // run or, for a run of several loggers, in any logger of its set.
        const auto corrected = [run](int kind) {
            return run->IsMultiLoggerRun() ? run->CountRunsWithCorrection(kind, true, false, true) > 0
                                           : CVekfile::HasCorrection(run, kind, false);
        };
        s.runHasMeasurementCorrection = corrected(0);
        s.runHasCalibrationDetails = corrected(1);
        s.runReadingsEditToUndo = CanUndoReadingsEdit();
        s.runReadingsEditToRedo = CanRedoReadingsEdit();
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (run->IsOverlayVisible(i))
                s.runHasVisibleOverlays = true;
        const CProcessFile* file = run->GetProcessFile();
        const COven* oven = run->GetOven();
        const CRecipe* recipe = run->GetRecipe();
        s.processFileNamesOvenAndRecipe = file != nullptr && oven != nullptr && recipe != nullptr;
        s.runHasOven = oven != nullptr;
        if (oven != nullptr) {
            s.ovenType = oven->GetOvenTypeCode();
            s.ovenHasZoneInside = oven->GetZoneCount(0, 1) > 0;
        }
        s.runHasRecipe = recipe != nullptr;
        s.recipeHasSelectedToleranceCurves = recipe != nullptr && recipe->GetToleranceCurveCount(1) > 0;
    }
    // The tool's own close buttons hide it behind the command's back.
    s.realTimeToolVisible = m_realTimeToolShown && !IsLiveRealTimeToolHidden();
    s.liveMeasurementsVisible = m_liveMeasurementsShown;
    // The session's live-logger entries (a live entry receiving from a
    // transmitter of its own), whether one of them is still followed, and
    // whether the link's logger is connected.
    for (const auto& [index, transmitter] : m_entryTransmitters) {
        if (!IsLiveEntry(index))
            continue;
        s.liveLoggerEntries = true;
        if (!IsTransmitterIgnored(transmitter))
            s.activeLiveLogger = true;
    }
    const CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr;
    s.loggerConnected = logger != nullptr && logger->IsConnected() != 0;
    return s;
}

void CKalvixDoc::RegisterCommandRules()
{
    for (UINT id : CommandRuleIds())
        OnUpdateCommand(id, [this](CCmdUI* ui) {
            const SCommandState state = GetCommandState();
            const SCommandRule rule = EvaluateCommandRule(ui->m_nID, state);
            switch (rule.enable) {
            case ECommandEnable::Enabled: ui->Enable(TRUE); break;
            case ECommandEnable::Disabled: ui->Enable(FALSE); break;
            case ECommandEnable::Default: ui->Enable(AnyTargetHandles(this, ui->m_nID)); break;
            }
            if (rule.check >= 0)
                ui->SetCheck(rule.check);
            ShowCommandOffReason(ui->m_nID, CommandOffReason(ui->m_nID, state));
        });
}
