/*
 * Adapts the cure window points dialog to the analysis view, taking colours, grid font and import
 * from it, and can close itself after a set time. The timer starts in the constructor, and its
 * callback and OnImport share two flags, so that a time-out during an import is noted at once but
 * closes the dialog only when the import has returned.
 */
#include "kalvix/analysisui/ui/cure_window_points_dlg.h"

#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"

namespace analysis_cure_points_local {
constexpr UINT kTextCurePointsGridFace = 33939;
constexpr COLORREF kCurePointsWall = 0xD0D0D0;
} // namespace analysis_cure_points_local

CAnalysisViewCureWindowPointsDlg::CAnalysisViewCureWindowPointsDlg(QWidget* parent, const CUnitsFormatter* formatter,
                                                                   BOOL editable, CAnalysisView* view, int autoClose)
    : CCureWindowPointsDlg(kTemplateId, parent), m_pView(view), m_bAutoClose(autoClose)
{
    setWindowTitle(QStringLiteral("Cure Window Points"));
    m_pUnitsFormatter = formatter;
    m_bEditable = editable;
    // The callback captures this, so the destructor takes the timer down with the dialog.
    if (m_bAutoClose)
        m_pTimer = StartExpiryTimer(this, kAnalysisSheetAutoCancelMs, [this] { OnTimeOut(); });
}

CAnalysisViewCureWindowPointsDlg::~CAnalysisViewCureWindowPointsDlg()
{
    if (m_pTimer)
        m_pTimer->DestroyWindow();
}

bool CAnalysisViewCureWindowPointsDlg::GetOwnerLook(const CProbeColors*& colours, COLORREF& wall)
{
    // On false neither output has been written, so the caller must not rely on them.
    if (m_pView == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    colours = m_pView->GetProbeColours();
    const CAnalysisViewOptions* options = m_pView->GetViewOptions();
    wall = options != nullptr ? options->GetGraphBackgroundColour() : analysis_cure_points_local::kCurePointsWall;
    return true;
}

void CAnalysisViewCureWindowPointsDlg::ApplyGridFont(QWidget* grid)
{
    const CAnalysisViewOptions* options = m_pView != nullptr ? m_pView->GetViewOptions() : nullptr;
    if (options != nullptr && options->m_bGridFont)
        SetGridFont(grid, analysis_cure_points_local::kTextCurePointsGridFace, options->m_nGridFontHeight, FALSE);
}

void CAnalysisViewCureWindowPointsDlg::OnImport()
{
    if (!m_working || m_pView == nullptr || !m_bEditable)
        return;
    CBakeChartAnalysisParameters fresh;
    // Emptied first, so a window found at index 0 after the request can only come from the import.
    // The dialog's own points stay untouched until then.
    fresh.RemoveAllCureWindows();
    const CMilliseconds span(static_cast<long long>(kAnalysisSheetAutoCancelMs));
    SBakeChartCsvRequest request;
    // The request points at locals of this function, so the handler must not keep them after Ask
    // returns.
    request.parameters = &fresh;
    request.span = &span;
    request.closeAfterTimeOut = m_bAutoClose ? 1 : 0;
    m_importing = true;
    const int done = m_pView->PageHandlers().Ask(kBakeChartCsvCode, &request);
    m_importing = false;
    if (done && fresh.GetCureWindow(0) != nullptr)
        TakeCureWindow(fresh);
    // Checked after the import is taken over, since the time may have run out here or in the
    // request; either way the dialog ends as cancelled.
    if (m_bTimedOut || request.timedOut)
        EndDialog(IDCANCEL);
}

void CAnalysisViewCureWindowPointsDlg::OnTimeOut()
{
    // Stopped so that it does not fire again while an import delays the closing.
    if (m_pTimer)
        m_pTimer->Stop();
    m_bTimedOut = 1;
    if (!m_importing)
        EndDialog(IDCANCEL);
}
