/*
 * Runs the sheet around its pages. The constructor starts a timer only when auto-close is asked
 * for, OnAutoClose cancels the dialog when that timer expires, and the destructor takes the timer
 * down with the sheet it calls into. OnInitDialog adjusts the buttons after the base class has set
 * up the sheet, and Help looks up the active page's topic by its template id.
 */
#include "kalvix/analysisui/ui/bakechart/bake_chart_overlay_sheet.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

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
    // Help shows the topic of the page on top.
    if (auto* help = qobject_cast<QPushButton*>(kalvix::ui::FindControl(this, IDHELP))) {
        help->setVisible(true);
        connect(help, &QPushButton::clicked, this, [this] { OnHelp(); }, Qt::UniqueConnection);
    }
    return result;
}

void CBakeChartOverlayPropertySheet::OnAutoClose()
{
    // Stopped first so that it cannot expire again while the dialog is ending.
    if (m_timer)
        m_timer->Stop();
    EndDialog(IDCANCEL);
}

void CBakeChartOverlayPropertySheet::OnHelp()
{
    const CPropertyPage* page = GetActivePage();
    IAppServices* services = GetAppServices();
    if (page != nullptr && services != nullptr)
        services->ShowDialogHelp(page->GetTemplateId());
}
