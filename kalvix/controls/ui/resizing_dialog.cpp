/*
 * Moves and stretches a dialog's controls as its size changes. Each resize event goes to OnSize,
 * which compares the new size with the last one it handled and applies the difference to the
 * controls that have a rule. The first event therefore only records a size. showEvent fixes the
 * minimum size and creates the grip, which OnSize afterwards keeps in the corner.
 */
#include "kalvix/controls/ui/resizing_dialog.h"

#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QPainter>
#include <QResizeEvent>
#include <QSizeGrip>

CResizingDialog::CResizingDialog(UINT templateId, QWidget* parent)
    : CDialog(templateId, parent),
      m_clrBackground(GetSysColor(COLOR_BTNFACE)),
      m_clrButtonFace(GetSysColor(COLOR_BTNFACE))
{
}

CResizingDialog::~CResizingDialog() = default;

BOOL CResizingDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    return 0;
}

void CResizingDialog::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    // The size the dialog first appears with is the smallest the user may
    // drag it to.
    if (m_nMinWidth == 0) {
        // Zero doubles as the mark for not yet recorded, so showing the dialog again after the
        // user has enlarged it does not raise the minimum.
        m_nMinWidth = width();
        m_nMinHeight = height();
        setMinimumSize(m_nMinWidth, m_nMinHeight);
    }
    if (m_bShowSizeGrip && !m_pGrip) {
        m_pGrip = new QSizeGrip(this);
        m_pGrip->setGeometry(width() - kSizeGripWidth, height() - kSizeGripHeight, kSizeGripWidth, kSizeGripHeight);
        m_pGrip->show();
    }
}

// Packs a rule into one DWORD, the control id in the low word and the flags in the high word: id
// 1001 (0x3E9) with flags 6 is stored as 0x000603E9. OnSize unpacks it the same way.
void CResizingDialog::AddResizeRule(WORD controlId, WORD flags)
{
    if (flags != 0)
        m_rules.push_back(static_cast<DWORD>(controlId) | (static_cast<DWORD>(flags) << 16));
}

void CResizingDialog::GetTemplateKey(CString& key) const
{
    key.Format("%x", GetTemplateId());
}

void CResizingDialog::OnSize(UINT type, int cx, int cy)
{
    // Leaving before the last size is updated means that restoring the dialog is measured against
    // its size before it was minimised, so the controls do not jump.
    if (type == SIZE_MINIMIZED)
        return;
    const int dx = cx - m_nLastWidth;
    const int dy = cy - m_nLastHeight;
    // A last width of 0 means that there is nothing to compare with yet. Later, growing from 400
    // to 450 gives dx = 50: a control at 300 to 380 that moves right goes to 350 to 430, one at 10
    // to 390 that stretches ends at 440.
    if (m_nLastWidth != 0) {
        for (DWORD rule : m_rules) {
            QWidget* control = GetDlgItem(static_cast<int>(rule & 0xFFFF));
            if (!control)
                continue;
            const WORD flags = static_cast<WORD>(rule >> 16);
            QRect r = control->geometry();
            // The right and bottom edges are computed from the size because QRect::right() and
            // bottom() lie one pixel inside; using them would shrink the control by a pixel at
            // each resize.
            int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
            if (flags & RESIZE_STRETCH_RIGHT) {
                right += dx;
            } else if (flags & RESIZE_MOVE_RIGHT) {
                left += dx;
                right += dx;
            }
            if (flags & RESIZE_STRETCH_BOTTOM) {
                bottom += dy;
            } else if (flags & RESIZE_MOVE_BOTTOM) {
                top += dy;
                bottom += dy;
            }
            control->setGeometry(left, top, right - left, bottom - top);
            control->update();
        }
    }
    m_nLastWidth = cx;
    m_nLastHeight = cy;
    if (m_bShowSizeGrip) {
        m_rcGrip = CRect(cx - kSizeGripWidth, cy - kSizeGripHeight, cx, cy);
        // The grip does not exist before the first showing, while resize events can already
        // arrive.
        if (m_pGrip)
            m_pGrip->setGeometry(kalvix::ui::ToQRect(m_rcGrip));
        update();
    }
}

bool CResizingDialog::IsOnSizeGrip(const QPoint& point) const
{
    return m_bShowSizeGrip && point.x() >= width() - kSizeGripWidth && point.x() < width() &&
           point.y() >= height() - kSizeGripHeight && point.y() < height();
}

void CResizingDialog::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    OnSize(isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED, event->size().width(), event->size().height());
}

void CResizingDialog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const COLORREF background = m_bUseColours ? m_clrBackground : GetSysColor(COLOR_BTNFACE);
    painter.fillRect(rect(), kalvix::ui::ToQColor(background));
    // Ended before the base class paints, as Qt allows only one active painter on a widget at a
    // time.
    painter.end();
    CDialog::paintEvent(event);
}
