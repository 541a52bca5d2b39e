/*
 * Implements a clickable tile that draws a title and text beside or below a picture, and the
 * picture button inside it. The button tracks its own state and reports enter, leave and click by
 * signals, which CreatePicture connects to the tile's hover and click handlers. Mouse events on
 * the tile's own area end in the same handlers, so both routes change m_bHovering, repaint and
 * post one command. Painting needs the button to exist, because the text area is measured from its
 * geometry.
 */
#include "kalvix/controls/ui/hover_control.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QImage>
#include <QMouseEvent>

// --- CHoverButton ---------------------------------------------------------------

CHoverButton::CHoverButton(QWidget* parent) : QWidget(parent) {}

CHoverButton::~CHoverButton() = default;

// The four ids are stored in the order that SetPictureState uses as its index: 0 normal, 1
// pressed, 2 hover, 3 disabled. A second call reuses the existing bitmap child and only swaps ids.
void CHoverButton::SetPictures(UINT normal, UINT pressed, UINT hover, UINT disabled)
{
    m_ids[0] = normal;
    m_ids[1] = pressed;
    m_ids[2] = hover;
    m_ids[3] = disabled;
    if (!m_pPicture) {
        m_pPicture = new CStaticBitmap(this);
        // The bitmap covers the whole button, so without this it would take the mouse events meant
        // for the button.
        m_pPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_pPicture->setGeometry(rect());
    m_pPicture->show();
    m_pPicture->SetBitmap(normal);
}

void CHoverButton::SetPictureState(int state)
{
    // Values outside 1 to 3 fall back to 0, which keeps the m_ids index in range: 4 or -1 shows
    // the normal picture.
    if (state < 1 || state > 3)
        state = 0;
    m_nState = state;
    // State 3 also disables the widget, and any other state enables it again.
    setEnabled(state != 3);
    if (m_pPicture) {
        m_pPicture->SetBitmap(m_ids[state]);
        m_pPicture->update();
    }
}

void CHoverButton::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    // State 1 is accepted as well, because a release on the surrounding tile leaves the button in
    // the pressed state. The flag makes Entered fire once until Leave clears it.
    if (!m_bCaptured && (m_nState == 0 || m_nState == 1)) {
        m_bCaptured = 1;
        SetPictureState(2);
        emit Entered();
    }
}

void CHoverButton::Leave()
{
    if (!m_bCaptured)
        return;
    m_bCaptured = 0;
    SetPictureState(0);
    emit Left();
}

void CHoverButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    Leave();
}

void CHoverButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SetPictureState(1);
    // Releasing the capture ends the hover before the click is reported.
    m_bCaptured = 1;
    // Leave returns early unless m_bCaptured is set, so setting it first guarantees that Left is
    // emitted before Clicked, even when no enter was seen. Leave also puts the picture back to
    // normal.
    Leave();
    emit Clicked();
}

void CHoverButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    SetPictureState(0);
    emit Left();
}

void CHoverButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pPicture)
        m_pPicture->setGeometry(rect());
}

// --- CHoverControl ------------------------------------------------------------------

CHoverControl::CHoverControl(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background for this widget, so PaintTo fills the whole client area
    // before it draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    int height = 0;
    // The height from the string table counts only from 8 to 20; unreadable text or a value such
    // as 25 gives 12.
    if (!ParseLeadingInt(LoadStringText(IDS_HOVER_FONT_HEIGHT).c_str(), height) || height < 8 || height > 20)
        height = 12;
    m_nTitleFontHeight = height;
    m_nTextFontHeight = height;
}

CHoverControl::~CHoverControl() = default;

int CHoverControl::CreatePicture(UINT normal, UINT pressed, UINT hover, UINT disabled, int commandId)
{
    // Deleting the old button also drops its signal connections, so a repeated call does not
    // report a click twice.
    delete m_pPicture;
    m_pPicture = new CHoverButton(this);
    QImage image;
    int w = 0, h = 0;
    // If the bitmap cannot be loaded, the size stays 0 by 0, but the button still exists and the
    // tile still paints its text.
    if (kalvix::ui::LoadBitmapResource(normal, image)) {
        w = image.width();
        h = image.height();
    }
    // The picture may take at most half the tile along the layout direction. On a 300 by 80 tile
    // with margin 10, a 200 by 60 bitmap at the left becomes 150 wide and sits at x 10, y 40 - 30
    // = 10.
    if (m_bPictureLeft)
        w = std::min(w, width() / 2);
    else
        h = std::min(h, height() / 2);
    m_nPictureWidth = w;
    m_nPictureHeight = h;
    if (m_bPictureLeft)
        m_pPicture->setGeometry(m_nMargin, height() / 2 - h / 2, w, h);
    else
        m_pPicture->setGeometry(width() / 2 - w / 2, m_nMargin, w, h);
    m_pPicture->SetPictures(normal, pressed, hover, disabled);
    m_pPicture->show();
    connect(m_pPicture, &CHoverButton::Entered, this, &CHoverControl::OnHoverEnter);
    connect(m_pPicture, &CHoverButton::Left, this, &CHoverControl::OnHoverLeave);
    connect(m_pPicture, &CHoverButton::Clicked, this, &CHoverControl::OnHoverClick);
    m_nCommandId = commandId;
    return 1;
}

void CHoverControl::OnHoverEnter()
{
    m_bHovering = 1;
    repaint();
}

void CHoverControl::OnHoverLeave()
{
    m_bHovering = 0;
    repaint();
}

void CHoverControl::OnHoverClick()
{
    const int command = m_nCommandId;
    // The command is copied and emitted from the event loop, after the mouse handler has returned,
    // so a receiver may destroy the tile. If the tile is gone before then, Qt drops the call.
    QMetaObject::invokeMethod(this, [this, command] { emit CommandPosted(command); }, Qt::QueuedConnection);
}

void CHoverControl::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (m_pPicture)
        OnHoverEnter();
}

void CHoverControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    OnHoverLeave();
}

void CHoverControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pPicture)
        m_pPicture->SetPictureState(1);
}

void CHoverControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_pPicture)
        m_pPicture->SetPictureState(1);
    OnHoverLeave();
    OnHoverClick();
}

void CHoverControl::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CHoverControl::PaintTo(CDC* target)
{
    const int L = 0, T = 0, R = width(), B = height();
    // The buffer is at least 1 by 1, even for a tile with no width or height.
    COffscreenPaint paint(target, std::max(R, 1), std::max(B, 1));
    CDC& memory = *paint.DC();
    if (m_pPicture) {
        const COLORREF fill = m_bHovering ? m_clrHoverBackground : m_clrBackground;
        const CRect client(L, T, R, B);
        memory.FillSolidRect(&client, fill);
        {
            CPen pen(PS_SOLID, 1, m_clrBorder);
            CPen* old = memory.SelectObject(&pen);
            // GDI's LineTo stops before its end point, so these four lines leave the corner pixels
            // in the fill colour. At width 100 the top line covers x 1 to 98.
            memory.MoveTo(L + 1, T);
            memory.LineTo(R - 1, T);
            memory.MoveTo(R - 1, T + 1);
            memory.LineTo(R - 1, B - 1);
            memory.MoveTo(R - 2, B - 1);
            memory.LineTo(L, B - 1);
            memory.MoveTo(L, B - 2);
            memory.LineTo(L, T);
            // The pen must be deselected before it is destroyed at the end of this block.
            memory.SelectObject(old);
        }
        // An unset face is resolved at the first paint and then kept: the widget's own family, or
        // the string table's face if that is empty.
        if (m_strFontFace.IsEmpty()) {
            const CString own = kalvix::ui::ToCString(font().family());
            m_strFontFace = !own.IsEmpty() ? own : CString(LoadStringText(IDS_HOVER_FONT_FACE).c_str());
        }
        CFont titleFont;
        titleFont.CreateFont(m_nTitleFontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, m_strFontFace.GetString());
        CFont textFont;
        textFont.CreateFont(m_nTextFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, m_strFontFace.GetString());
        const COLORREF oldText = memory.SetTextColor(m_bHovering ? m_clrHoverText : m_clrText);
        const COLORREF oldBk = memory.SetBkColor(fill);
        const QRect picture = m_pPicture->geometry();
        // Text starts 4 pixels past the picture. With the picture at x 10 and 150 wide on a 300
        // wide tile, the area runs from 164 to 290.
        CRect area = m_bPictureLeft ? CRect(picture.x() + picture.width() + 4, 0, R - m_nMargin, B)
                                    : CRect(4, picture.y() + picture.height() + 4, R - 4, B - m_nMargin);
        // GDI honours DT_VCENTER only for single lines, so wrapped text is centred by the measured
        // heights below.
        const UINT format = DT_WORDBREAK | DT_VCENTER | DT_CENTER;
        CFont* oldFont = memory.SelectObject(&titleFont);
        // DT_CALCRECT changes the rectangle instead of drawing, so a copy of area is passed, with
        // the matching font already selected.
        CRect titleSize = area;
        if (!m_strTitle.IsEmpty())
            memory.DrawText(m_strTitle, &titleSize, format | DT_CALCRECT);
        memory.SelectObject(&textFont);
        CRect textSize = area;
        if (!m_strText.IsEmpty())
            memory.DrawText(m_strText, &textSize, format | DT_CALCRECT);
        // An empty string is never measured and its rectangle still has the full area height, so
        // it must count as 0.
        const int titleHeight = m_strTitle.IsEmpty() ? 0 : titleSize.Height();
        const int textHeight = m_strText.IsEmpty() ? 0 : textSize.Height();
        const int block = titleHeight + textHeight;
        // Title and text are centred as one block. With B 80, title 16 and text 32, y is 40 - 24 =
        // 16; the title takes 16 to 32 and the text 32 to 64.
        int y = m_bPictureLeft ? B / 2 - block / 2 : area.top + area.Height() / 2 - block / 2;
        if (!m_strTitle.IsEmpty()) {
            memory.SelectObject(&titleFont);
            CRect r(area.left, y, area.right, y + titleHeight);
            memory.DrawText(m_strTitle, &r, format);
            y += titleHeight;
        }
        if (!m_strText.IsEmpty()) {
            memory.SelectObject(&textFont);
            CRect r(area.left, y, area.right, y + textHeight);
            memory.DrawText(m_strText, &r, format);
        }
        // The old font goes back before titleFont and textFont are destroyed at the end of the
        // scope.
        memory.SelectObject(oldFont);
        memory.SetTextColor(oldText);
        memory.SetBkColor(oldBk);
    }
    if (m_pPicture)
        m_pPicture->update();
}
