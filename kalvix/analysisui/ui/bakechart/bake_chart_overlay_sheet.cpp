#include "kalvix/analysisui/ui/bakechart/bake_chart_overlay_sheet.h"

#include "kalvix/graph/ui/tools/timer.h"

#include <QPushButton>

CBakeChartOverlayPropertySheet::CBakeChartOverlayPropertySheet(UINT captionId, QWidget* parent, UINT selectedPage,
                                                               BOOL autoClose)
    : CResizingPropertySheet(captionId, parent, selectedPage), m_bAutoClose(autoClose)
{
    if (m_bAutoClose) {
        m_timer = std::make_unique<CTimer>();
        m_timer->CreateTimerWindow(this);
        m_timer->SetInterval(kAutoCloseMs);
        m_timer->SetCallback([this](const STimerTick&) {
            OnAutoClose();
            return 0;
        });
        m_timer->Start();
    }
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
