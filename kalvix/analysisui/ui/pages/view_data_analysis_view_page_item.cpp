#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page_item.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/model/run/vekfile.h"

namespace view_data_item {

constexpr UINT kViewDataGridId = 33767;

} // namespace view_data_item

CViewDataAnalysisViewPageItem::CViewDataAnalysisViewPageItem(CAnalysisViewPage* page)
    : CAnalysisViewPageItem(page, nullptr, nullptr)
{
    m_nGridTop = 0;
}

CViewDataAnalysisViewPageItem::~CViewDataAnalysisViewPageItem() = default;

void CViewDataAnalysisViewPageItem::Configure()
{
    CAnalysisView* view = GetAnalysisView();
    if (m_pGrid == nullptr || view == nullptr)
        return;
    m_pGrid->setUpdatesEnabled(false);
    m_pGrid->SetUnitsFormatter(view->GetUnitsFormatter());
    m_pGrid->SetPalettes(view->GetProbeColours(), view->GetLoggerColours());
    m_pGrid->SetNotifyWindow(view->GetGraphViewWindow());
    m_pGrid->SetGraph(view->GetGraphViewChart());
    if (const CAnalysisViewOptions* options = view->GetViewOptions()) {
        m_pGrid->SetColours(options->GetValidResultColour(), options->GetAlarmColour());
        m_pGrid->SetPositionFeatures(options->m_bZoneFeatures != 0);
    }
    if (m_pParameters != nullptr) {
        m_pGrid->SetGridTheme(m_pParameters->HasGridTheme(), m_pParameters->GetShadedColour(),
                              m_pParameters->GetLineColour());
        m_pGrid->SetShowAlarms(m_pParameters->m_showAlarms != 0);
        m_pGrid->SetOnlyProbesWithData(m_pParameters->m_showEnabledProbesOnly != 0);
        m_pGrid->SetPositionColumn(m_pParameters->m_showDistance != 0);
        m_pGrid->SetShowZoneMarkers(m_pParameters->m_showZones != 0);
    }
    m_pGrid->AttachRun(m_pVekfile, m_nOverlaysShown, 1);
    if (m_pVekfile != nullptr)
        m_pGrid->ScrollToTime(m_pVekfile->GetCursorTime(), false);
    m_pGrid->setGeometry(0, 0, width(), height());
    m_pGrid->setUpdatesEnabled(true);
    m_pGrid->update();
}

BOOL CViewDataAnalysisViewPageItem::CreateContents()
{
    if (m_pVekfile == nullptr || GetAnalysisView() == nullptr)
        return FALSE;
    if (m_pGrid == nullptr) {
        m_pGrid = new CViewDataGrid(this);
        m_pGrid->setObjectName(QString::number(view_data_item::kViewDataGridId));
    }
    Configure();
    m_pGrid->show();
    return TRUE;
}

BOOL CViewDataAnalysisViewPageItem::RefreshContents()
{
    Configure();
    return TRUE;
}

void CViewDataAnalysisViewPageItem::OnPageUpdate(int hint)
{
    switch (hint) {
    case 52:
        m_nOverlaysShown = 0;
        Configure();
        return;
    case 53:
        m_nOverlaysShown = 1;
        Configure();
        return;
    case kPageUpdateDisabledProbes:
    case kPageUpdateViewData:
    case kPageUpdateFull:
    case kPageUpdatePeriodic:
    case kPageUpdateResults:
        Configure();
        return;
    default:
        return;
    }
}

void CViewDataAnalysisViewPageItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pGrid != nullptr)
        m_pGrid->setGeometry(0, 0, width(), height());
}
