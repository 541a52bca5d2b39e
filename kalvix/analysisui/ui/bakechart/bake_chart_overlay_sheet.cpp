#include "kalvix/analysisui/ui/bakechart/bake_chart_overlay_sheet.h"

#include "kalvix/graph/ui/tools/timer.h"

#include <QPushButton>

CBakeChartOverlayPropertySheet::CBakeChartOverlayPropertySheet(UINT captionId, QWidget* parent, UINT selectedPage,
                                                               BOOL autoClose)
    : CResizingPropertySheet(captionId, parent, selectedPage), m_bAutoClose(autoClose)
{
    if (m_bAutoClose)
        m_timer = StartExpiryTimer(this, kAutoCloseMs, [this] { OnAutoClose(); });
}

CBakeChartOverlayPropertySheet::~CBakeChartOverlayPropertySheet()
{
    if (m_timer)
        m_timer->DestroyWindow();
}

BOOL CBakeChartOverlayPropertySheet::OnInitDialog()
{
    const BOOL result = CResizingPropertySheet::OnInitDialog();
    if (QPushButton* apply = GetApplyButton())
        apply->hide();
    return result;
}

void CBakeChartOverlayPropertySheet::OnAutoClose()
{
    if (m_timer)
        m_timer->Stop();
    EndDialog(IDCANCEL);
}
