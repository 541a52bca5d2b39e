#include "kalvix/controls/ui/resizing_dialog.h"

#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QPainter>

CResizingDialog::CResizingDialog(UINT templateId, QWidget* parent)
    : CDialog(templateId, parent),
      m_clrBackground(GetSysColor(COLOR_BTNFACE)),
      m_clrButtonFace(GetSysColor(COLOR_BTNFACE))
{
}

CResizingDialog::~CResizingDialog() = default;

BOOL CResizingDialog::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

void CResizingDialog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const COLORREF background = m_bUseColours ? m_clrBackground : GetSysColor(COLOR_BTNFACE);
    painter.fillRect(rect(), kalvix::ui::ToQColor(background));
    painter.end();
    CDialog::paintEvent(event);
}
