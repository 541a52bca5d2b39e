#include "kalvix/app/ui/run_edit_tool_windows.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/edit_tolerance_curves_dlg.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/analysis/reflow_survey_alignment.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/dialogs/ui/profile/adjust_oven_start_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_overlay_alignment_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_probe_alignment_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_zone_lengths_dlg.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/run/oven_start_detection.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/ui/survey_set_point_range_dlg.h"

#include <QPointer>
#include <QWidget>

#include <cmath>

namespace run_edit_tool_windows_local {

// The tool windows stand in the main window's bottom right corner.
constexpr int kToolWindowRightGap = 10;
constexpr int kToolWindowBottomGap = 30;

void PlaceToolWindow(QWidget* window, const QWidget* mainWindow)
{
    window->adjustSize();
    if (mainWindow == nullptr)
        return;
    const QRect frame = mainWindow->frameGeometry();
    const QRect own = window->frameGeometry();
    window->move(frame.x() + frame.width() - kToolWindowRightGap - own.width(),
                 frame.y() + frame.height() - kToolWindowBottomGap - own.height());
}

// The survey's set-point range dialog for one set point, modeless in the
// main window's bottom right corner. Closed by going on or back, the next
// or previous set point's dialog follows while there is one; closed in any
// way, the run tabs are free again.
// The range dialog open now, if any.
QPointer<CTempUniformitySurveySelectSetPointsDlg>& OpenRangeDialog()
{
    static QPointer<CTempUniformitySurveySelectSetPointsDlg> open;
    return open;
}

void OpenSetPointRangeDialog(CKalvixDoc& document, QWidget* mainWindow, int setPoint, bool last, bool sequence)
{
    CVekfile* run = document.GetVekfile();
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    auto* parameters = recipe != nullptr ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(recipe->FindAnalysisParameters(
                                               CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                                         : nullptr;
    if (parameters == nullptr) {
        document.CloseSetPointSelection();
        return;
    }
    // The survey's own grid beside the range dialog, whichever page was
    // shown before.
    if (auto* frame = qobject_cast<CMainFrame*>(mainWindow))
        if (CKalvixView* view = frame->GetKalvixView(); view != nullptr && view->GetAnalysisView() != nullptr)
            view->GetAnalysisView()->SelectPageByAnalysisType(CFurnaceSurveyAnalysisParameters::kTypeCode);
    auto* dialog = new CTempUniformitySurveySelectSetPointsDlg(mainWindow, run, setPoint, parameters, sequence ? 1 : 0);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->SetLast(last ? 1 : 0);
    dialog->SetCloseReport([&document](CTempUniformitySurveySelectSetPointsDlg& closed, int cancelled) {
        const int index = closed.GetSetPointIndex();
        const bool back = closed.IsBack() != 0;
        const bool finished = closed.IsFinished() != 0;
        const bool inTurn = closed.IsSequence() != 0;
        closed.hide();
        closed.deleteLater();
        document.FinishSetPointSelection(cancelled != 0, index, back, finished, inTurn);
    });
    OpenRangeDialog() = dialog;
    dialog->EnsureInitialised();
    dialog->show();
    PlaceToolWindow(dialog, mainWindow);
}

// A predicted profile or a converted run is shown: nothing to edit.
bool RunEditingForbidden(const CKalvixDoc& document)
{
    return document.IsCurrentPrediction() || document.IsCurrentKindElevenRun();
}

// What every tool window shares: shown in the main window's corner, and
// gone when the document ends the adjust mode (later, since that may come
// from one of the window's own buttons).
template <class TWindow>
class CToolWindowOf : public IRunEditTool
{
public:
    ~CToolWindowOf() override
    {
        if (m_window != nullptr) {
            m_window->hide();
            m_window->deleteLater();
        }
    }

protected:
    void Show(TWindow* window, QWidget* mainWindow)
    {
        m_window = window;
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->EnsureInitialised();
        // Placed once shown, when its frame is known.
        window->show();
        PlaceToolWindow(window, mainWindow);
        // The keys go to the window at once: Escape closes it as Cancel
        // does, Enter answers OK.
        window->raise();
        window->activateWindow();
    }
    QPointer<TWindow> m_window;
};

// The oven-start window as the document's tool.
class COvenStartToolWindow : public CToolWindowOf<CAdjustOvenStartDlg>
{
public:
    COvenStartToolWindow(CKalvixDoc& document, QWidget* mainWindow, int dialogTemplate, int closeAction)
    {
        SOvenStartHost host;
        host.currentRun = [&document] { return document.GetVekfile(); };
        host.editingForbidden = [&document] { return RunEditingForbidden(document); };
        host.setPendingTime = [&document](const CMilliseconds& time) { document.SetPendingOvenStartTime(time); };
        host.setPendingTemperature = [&document](const CDegreesC& t) {
            document.SetPendingOvenStartTemperature(t.GetCelsius());
        };
        host.endAdjustMode = [&document](bool cancelled, int type) {
            document.CloseEditTools(cancelled ? TRUE : FALSE, type);
        };
        host.applyAutomaticStart = [&document](int mode) {
            CVekfile* run = document.GetVekfile();
            double outer = 0.0, inner = 0.0;
            int count = 0, divisor = 0;
            document.GetOvenStartDetectionParameters(outer, inner, count, divisor);
            CMilliseconds found;
            if (run != nullptr && DetectOvenStart(*run, found, outer, inner, count, divisor, mode, true))
                document.RecalculateAndRedraw(run, TRUE, TRUE, TRUE, document.GetCurrentIndex());
        };
        host.detectStart = [&document](int mode, CMilliseconds& found) {
            CVekfile* run = document.GetVekfile();
            if (run == nullptr)
                return false;
            double outer = 0.0, inner = 0.0;
            int count = 0, divisor = 0;
            document.GetOvenStartDetectionParameters(outer, inner, count, divisor);
            return DetectOvenStart(*run, found, outer, inner, count, divisor, mode, false);
        };
        host.moveCursor = [mainWindow](const CMilliseconds& relative) {
            if (auto* graph = mainWindow != nullptr ? mainWindow->findChild<CGraphView*>() : nullptr)
                graph->MoveOvenStartLine(relative);
        };
        auto* window = new CAdjustOvenStartDlg(mainWindow, std::move(host), dialogTemplate);
        window->SetCloseAction(closeAction);
        Show(window, mainWindow);
        // The field starts where the graph's cursor stands: at 0 once the run
        // took its start, elsewhere while the recipe's start is still to come.
        if (CVekfile* run = document.GetVekfile()) {
            const CMilliseconds start = CGraphView::GetOvenStartTime(run);
            if (start.GetMilliseconds() != 0)
                window->SetStartTime(start);
        }
    }
    bool IsChanged() const override { return false; }
    void Restore() override {}
    bool ContinuesDownload() const override { return m_window != nullptr && m_window->GetCloseAction() != 0; }
    void OnCursorMoved(int line, long long timeMs) override
    {
        if (m_window == nullptr)
            return;
        if (line == 0)
            m_window->SetStartTime(CMilliseconds(timeMs));
        else
            m_window->SetEndTime(CMilliseconds(timeMs));
    }
    CAdjustOvenStartDlg* Window() const { return m_window; }

};

// The zone-lengths window as the document's tool. The graph's lines stand
// at the entry of each zone inside the oven (the first at the oven start),
// then at the end of the last: line n stands at the end of zone n.
class CZoneLengthsToolWindow : public CToolWindowOf<CAdjustZoneLengths>
{
public:
    CZoneLengthsToolWindow(CKalvixDoc& document, QWidget* mainWindow)
    {
        SZoneLengthsHost host;
        host.currentRun = [&document] { return document.GetVekfile(); };
        host.editingForbidden = [&document] { return RunEditingForbidden(document); };
        host.timeToOvenPosition = [&document](const CMilliseconds& time) {
            const CVekfile* run = document.GetVekfile();
            if (run == nullptr)
                return 0.0;
            return run->DurationToDistance(CMilliseconds(time.GetMilliseconds() - CGraphView::GetOvenStartTime(run).GetMilliseconds()));
        };
        host.updateViews = [&document](int hint) { document.UpdateAllViews(hint); };
        host.endAdjustMode = [&document](bool cancelled) { document.CloseEditTools(cancelled ? TRUE : FALSE, -1); };
        Show(new CAdjustZoneLengths(mainWindow, std::move(host)), mainWindow);
    }
    bool IsChanged() const override { return m_window != nullptr && m_window->IsChanged(); }
    void Restore() override
    {
        if (m_window != nullptr)
            m_window->RestoreZones();
    }
    void OnCursorMoved(int line, long long timeMs) override
    {
        if (m_window != nullptr && line >= 1)
            m_window->OnZoneBoundaryMoved(line, CMilliseconds(timeMs));
    }

};

// The overlay-alignment window as the document's tool; the document puts
// the run's modified mark back when it is cancelled.
class COverlayAlignmentToolWindow : public CToolWindowOf<CAdjustOverlayAlignmentDlg>
{
public:
    COverlayAlignmentToolWindow(CKalvixDoc& document, QWidget* mainWindow)
        : m_wasModified(document.IsEntryModified(document.GetCurrentIndex()))
    {
        SOverlayAlignmentHost host;
        host.currentRun = [&document] { return document.GetVekfile(); };
        host.refreshRun = [&document] {
            const CGlobalOptions* options = document.GetOptions();
            if (options == nullptr || options->GetCalculateWhenAdjustingOverlayAlignment())
                document.RecalculateAndRedraw(document.GetVekfile(), TRUE, TRUE, TRUE, document.GetCurrentIndex());
            else
                document.UpdateAllViews(kHintRunDisplayChanged);
        };
        host.endAdjustMode = [&document](bool cancelled) { document.CloseEditTools(cancelled ? TRUE : FALSE, -1); };
        host.refineByAlarms = [&document](CVekfile* run) {
            // The search's recalculations and view updates go to the document.
            CReflowSurveyRecalculation recalculation(
                [&document](CVekfile* target, const SRunRecalculation& how) { document.RecalculateVekfile(target, how); },
                [&document](int hint) { document.UpdateAllViews(hint); });
            CalculateAdjustedReflowMarquonAlignment(run, &recalculation, true, false, false, true);
        };
        Show(new CAdjustOverlayAlignmentDlg(mainWindow, std::move(host)), mainWindow);
    }
    bool IsChanged() const override { return m_window != nullptr && m_window->IsChanged(); }
    void Restore() override
    {
        if (m_window != nullptr)
            m_window->Restore();
    }
    bool WasEntryModified() const override { return m_wasModified; }

private:
    bool m_wasModified;
};

// The probe-alignment window as the document's tool; the document
// recalculates the run when it closes on a change.
class CProbeAlignmentToolWindow : public CToolWindowOf<CAdjustProbeAlignmentDlg>
{
public:
    CProbeAlignmentToolWindow(CKalvixDoc& document, QWidget* mainWindow)
    {
        SProbeAlignmentHost host;
        host.currentRun = [&document] { return document.GetVekfile(); };
        host.editingForbidden = [&document] { return RunEditingForbidden(document); };
        host.updateViews = [&document](int hint) { document.UpdateAllViews(hint); };
        host.endAdjustMode = [&document](bool cancelled) { document.CloseEditTools(cancelled ? TRUE : FALSE, -1); };
        Show(new CAdjustProbeAlignmentDlg(mainWindow, std::move(host)), mainWindow);
    }
    bool IsChanged() const override { return m_window != nullptr && m_window->IsChanged(); }
    void Restore() override
    {
        if (m_window != nullptr)
            m_window->RestoreOriginal();
    }

};

// The tolerance-curve editing window as the document's tool: Cancel after a
// change puts the copies of the selected curves back.
class CToleranceCurvesToolWindow : public CToolWindowOf<CEditToleranceCurvesDlg>
{
public:
    CToleranceCurvesToolWindow(CKalvixDoc& document, CVekfile* run, QWidget* mainWindow)
    {
        auto endEditing = [&document](bool keep) { document.CloseEditTools(keep ? FALSE : TRUE, -1); };
        Show(new CEditToleranceCurvesDlg(run, std::move(endEditing), mainWindow), mainWindow);
    }
    bool IsChanged() const override { return m_window != nullptr && m_window->IsChanged(); }
    void Restore() override
    {
        if (m_window != nullptr)
            m_window->RestoreCurves();
    }
};

} // namespace run_edit_tool_windows_local

void InstallRunEditToolWindows(CKalvixDoc& document, QWidget* mainWindow)
{
    using run_edit_tool_windows_local::COvenStartToolWindow;
    document.m_ovenStartToolFactory = [&document, mainWindow](int dialogTemplate,
                                                              int mode) -> std::unique_ptr<IRunEditTool> {
        return std::make_unique<COvenStartToolWindow>(document, mainWindow, dialogTemplate, mode);
    };
    // The zone-lengths, overlay-alignment and probe-alignment windows.
    CCommandRunners::Register<SEditToolRequest>([&document, mainWindow](SEditToolRequest& request) {
        using namespace run_edit_tool_windows_local;
        if (request.run == nullptr)
            return 0;
        if (request.kind == kToolZoneLengths)
            request.tool = std::make_unique<CZoneLengthsToolWindow>(document, mainWindow);
        else if (request.kind == kToolOverlayAlignment)
            request.tool = std::make_unique<COverlayAlignmentToolWindow>(document, mainWindow);
        else if (request.kind == kToolProbeAlignment)
            request.tool = std::make_unique<CProbeAlignmentToolWindow>(document, mainWindow);
        else if (request.kind == kToolToleranceCurves)
            request.tool = std::make_unique<CToleranceCurvesToolWindow>(document, request.run, mainWindow);
        return request.tool ? 1 : 0;
    });
    // A survey's set points: the range dialog over the main window.
    document.m_setPointSelectionFactory = [&document, mainWindow](int setPoint, bool last, bool sequence) {
        run_edit_tool_windows_local::OpenSetPointRangeDialog(document, mainWindow, setPoint, last, sequence);
    };
    document.m_discardSetPointSelection = [] {
        if (CTempUniformitySurveySelectSetPointsDlg* open = run_edit_tool_windows_local::OpenRangeDialog()) {
            open->hide();
            open->deleteLater();
        }
    };
    document.m_setPointRangeDragged = [](double startMs, double endMs, double secondStartMs, double secondEndMs) {
        if (CTempUniformitySurveySelectSetPointsDlg* open = run_edit_tool_windows_local::OpenRangeDialog()) {
            auto ms = [](double t) { return CMilliseconds(static_cast<__int64>(std::llround(t))); };
            open->SetCurrentStart(ms(startMs));
            open->SetCurrentEnd(ms(endMs));
            open->SetCurrentSecondStart(ms(secondStartMs));
            open->SetCurrentSecondEnd(ms(secondEndMs));
            // Stored at once, on the run's samples: the graph shows the
            // window (and its duration) the survey will judge.
            open->StoreWindow();
        }
    };
    CCommandRunners::Register<SEditRunPointsRequest>([mainWindow](SEditRunPointsRequest& request) {
        if (request.run == nullptr)
            return static_cast<int>(IDCANCEL);
        CEditVekfilePointsDlg dialog(request.run, mainWindow);
        const int answer = static_cast<int>(dialog.DoModal());
        request.changedReadings = dialog.HasChangedReadings();
        return answer;
    });
}
