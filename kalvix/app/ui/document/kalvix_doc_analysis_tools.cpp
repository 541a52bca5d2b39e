// The analysis tool windows of the document that the analysis view opens:
// area-under-curve options, solar uniformity and the reflow baseline survey.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysisui/ui/analysis_property_page_solar_uniformity.h"
#include "kalvix/analysisui/ui/area_under_curve_analysis_options_dlg.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <functional>
#include <utility>

namespace {

// The tool window of the run's analysis of the type, made modeless over the
// main window with what it shows the analysis with; null when the window is
// open already, without a run or main window, or when the run has no such
// analysis.
template <class Window>
Window* OpenAnalysisToolWindow(const Window* open, CVekfile* run, QWidget* mainWindow, short analysisType,
                               CGlobalOptions* options, std::function<void()> closeRequest)
{
    if (open != nullptr || run == nullptr || mainWindow == nullptr)
        return nullptr;
    CAnalysis* analysis = run->FindAnalysis(analysisType, 0, 0);
    if (analysis == nullptr)
        return nullptr;
    auto* window = new Window(mainWindow, run, analysis);
    window->SetCloseRequest(std::move(closeRequest));
    if (options != nullptr) {
        window->SetGridFont(options->GetGridFontFlag(), options->GetGridFontHeight());
        window->SetProbeColours(options->GetProbeColors());
    }
    if (const CKalvixApp* app = CKalvixApp::GetApp()) {
        window->SetUnitsFormatter(app->GetUnitsFormatter());
        window->SetHelp(app->GetHelpUtility());
    }
    window->Create(Window::IDD, mainWindow);
    window->show();
    window->update();
    return window;
}

// The window goes once the current event is handled: the user's close
// reaches the document from inside the window.
void DestroyAnalysisToolWindow(CAnalysisToolWindow* window)
{
    if (window == nullptr)
        return;
    window->SetCloseRequest({});
    window->hide();
    window->deleteLater();
}

}  // namespace

void CKalvixDoc::OpenAreaOptionsWindow()
{
    QWidget* mainWindow = m_frame != nullptr ? m_frame->GetWindow() : nullptr;
    auto* window = OpenAnalysisToolWindow(m_pAreaUnderCurveOptions, GetVekfile(), mainWindow,
                                          CAreaUnderCurveAnalysis::kType, m_options, [this] { CloseAreaOptionsWindow(); });
    if (window == nullptr)
        return;
    m_pAreaUnderCurveOptions = window;
    m_bAnalysisToolOpen1 = true;
    EnableRunTabs(FALSE);
}

void CKalvixDoc::CloseAreaOptionsWindow()
{
    DestroyAnalysisToolWindow(std::exchange(m_pAreaUnderCurveOptions, nullptr));
    m_bAnalysisToolOpen1 = false;
    // A live session keeps them off unless the options allow other files.
    EnableRunTabs(TRUE);
}

void CKalvixDoc::OpenSolarUniformityWindow()
{
    QWidget* mainWindow = m_frame != nullptr ? m_frame->GetWindow() : nullptr;
    auto* window = OpenAnalysisToolWindow(m_pSolarUniformityPage, GetVekfile(), mainWindow, CSolarAnalysis::kType,
                                          m_options, [this] { CloseSolarUniformityWindow(); });
    if (window == nullptr)
        return;
    m_pSolarUniformityPage = window;
    m_bAnalysisToolOpen2 = true;
    EnableRunTabs(FALSE);
}

void CKalvixDoc::CloseSolarUniformityWindow()
{
    DestroyAnalysisToolWindow(std::exchange(m_pSolarUniformityPage, nullptr));
    m_bAnalysisToolOpen2 = false;
    EnableRunTabs(TRUE);
}

void CKalvixDoc::SetAreaOptionsTimeWindow(double startMs, double endMs)
{
    if (m_pAreaUnderCurveOptions != nullptr)
        m_pAreaUnderCurveOptions->SetTimeWindow(startMs, endMs);
}

void CKalvixDoc::SetSolarUniformityTimeWindow(double startMs, double endMs)
{
    if (m_pSolarUniformityPage != nullptr)
        m_pSolarUniformityPage->SetTimeWindow(startMs, endMs);
}

void CKalvixDoc::ForwardAnalysisRangeDrag(int analysisType, double startMs, double endMs)
{
    if (analysisType == CAreaUnderCurveAnalysis::kType)
        SetAreaOptionsTimeWindow(startMs, endMs);
    else if (analysisType == CSolarAnalysis::kType)
        SetSolarUniformityTimeWindow(startMs, endMs);
}

void CKalvixDoc::ForwardSetPointRangeDrag(double startMs, double endMs, double secondStartMs, double secondEndMs)
{
    // Only a drag on the run the range dialog works on reaches it.
    if (m_bSetPointSelectionOpen && m_setPointRangeDragged && GetVekfile() == m_pSetPointSelectionRun)
        m_setPointRangeDragged(startMs, endMs, secondStartMs, secondEndMs);
}

void CKalvixDoc::RecalculateAnalysisOfType(int analysisType)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    // The results sets stay (the open window holds its analysis); only
    // those of the type are calculated again.
    RecalculateVekfile(run, {.onlyAnalysisType = true, .analysisType = analysisType, .calculateResults = true});
    UpdateAllViews(kHintAnalysesChanged);
}

void CKalvixDoc::RunReflowBaselineSurveyWizard()
{
    CloseEditTools();
    CVekfile* run = GetVekfile();
    QWidget* mainWindow = m_frame != nullptr ? m_frame->GetWindow() : nullptr;
    if (!m_reflowBaselineSurveyWizard || mainWindow == nullptr || run == nullptr || m_productFamily != kProductReflow)
        return;
    if (m_reflowBaselineSurveyWizard(mainWindow, run) != IDOK)
        return;
    UpdateEntryTitle(TRUE, m_nCurrent);
    RecalculateVekfile(run, {.calculateResults = true});
    UpdateAllViews(kHintAnalysesChanged);
}
