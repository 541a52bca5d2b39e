/*
 * Three inputs drive one widget: timer ticks step m_nCurrent, mouse events set m_bPressed and
 * m_bCapture, and PaintTo turns that state into background, picture, text and border. The handlers
 * repaint after changing members and pass no drawing data along, so whatever is to be visible must
 * come from members that PaintTo reads. A press holds the cycle still, and a release inside the
 * button tells the parent. The cycle stands until StartFlashing is called, and the destructor
 * stops the timer before it frees the appearances.
 */
#include "kalvix/controls/ui/buttons/flashing_button.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/controls/ui/color_picker_combo.h"

#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QMouseEvent>

CFlashingButton::CFlashingButton(int controlId, QWidget* parent) : QWidget(parent), m_nControlId(controlId)
{
    // With an appearance to show, PaintTo fills the whole client area, so Qt need not erase it
    // first; erasing would flicker at each flash.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CFlashingButton::~CFlashingButton()
{
    StopFlashing();
    // The list entries are heap records and are deleted here, so a record must be added once and
    // not freed by its creator. m_fixed is a member, so just its pictures are released.
    for (SAppearanceInfo* appearance : m_appearances) {
        FreeAppearance(*appearance);
        delete appearance;
    }
    FreeAppearance(m_fixed);
}

// Deletes a picture or second object when its ownership flag is set; borrowed ones are left to
// their owner. The pointers are cleared in both cases, so a second call deletes nothing.
void CFlashingButton::FreeAppearance(SAppearanceInfo& appearance)
{
    if (appearance.bOwnsSecondObject)
        delete appearance.pSecondObject;
    appearance.pSecondObject = nullptr;
    if (appearance.bOwnsBitmap)
        delete appearance.pBitmap;
    appearance.pBitmap = nullptr;
}

void CFlashingButton::AddAppearance(SAppearanceInfo* appearance)
{
    if (appearance)
        m_appearances.push_back(appearance);
}

SAppearanceInfo* CFlashingButton::GetAppearance(int index) const
{
    return index >= 0 && index < GetAppearanceCount() ? m_appearances[static_cast<size_t>(index)] : nullptr;
}

void CFlashingButton::SetCurrentAppearance(int index)
{
    if (index >= 0 && index < GetAppearanceCount())
        m_nCurrent = index;
}

void CFlashingButton::StartFlashing()
{
    // A running timer is left alone, so a new m_nFlashPeriod takes effect after StopFlashing and
    // another StartFlashing. A period of 0 means no flashing.
    if (m_nTimerId != 0 || m_nFlashPeriod == 0)
        return;
    m_nTimerId = SetTimer(static_cast<UINT_PTR>(m_nControlId), m_nFlashPeriod);
}

void CFlashingButton::StopFlashing()
{
    if (m_nTimerId != 0)
        KillTimer(m_nTimerId);
    // Zero marks the timer as stopped: it makes a repeated stop harmless and lets StartFlashing
    // run again.
    m_nTimerId = 0;
}

void CFlashingButton::OnTimer(UINT_PTR id)
{
    // Ignoring ticks while pressed keeps the appearance from changing under the user's finger.
    if (id != m_nTimerId || m_bPressed)
        return;
    // The count check also keeps the modulo from dividing by zero. With three appearances, index 2
    // goes to (2 + 1) % 3 = 0.
    if (GetAppearanceCount() > 0)
        m_nCurrent = (m_nCurrent + 1) % GetAppearanceCount();
    repaint();
}

void CFlashingButton::Notify(const char* name, const QPoint& point)
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Packs y into the high word and x into the low word: x 10, y 5 gives 0x0005000A. The masks
    // keep a negative coordinate from spilling into the other half.
    const WPARAM where = (static_cast<WPARAM>(point.y() & 0xFFFF) << 16) | (static_cast<WPARAM>(point.x()) & 0xFFFF);
    SendMessage(parent, RegisterWindowMessage(name), where, reinterpret_cast<LPARAM>(this));
}

void CFlashingButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    m_bCapture = true;
    m_bPressed = 1;
    repaint();
}

void CFlashingButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    // Qt sends press, release, double click, release, so the parent gets a click message, this
    // message and then a second click message.
    Notify(kFlashingButtonDoubleClickedMessage, event->pos());
    m_bCapture = true;
    m_bPressed = 1;
    repaint();
}

void CFlashingButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEnabled() || !(event->buttons() & Qt::LeftButton) || !m_bCapture)
        return;
    // While the press is captured, the pressed look follows the pointer: dragging out lifts the
    // button and dragging back in pushes it down again.
    const bool inside = rect().contains(event->pos());
    if (inside != (m_bPressed != 0)) {
        m_bPressed = inside ? 1 : 0;
        repaint();
    }
}

void CFlashingButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    // A release outside the button just ends the capture, which lets the user cancel a click by
    // dragging away. Inside, the button is already drawn raised before the parent hears of the
    // click.
    if (m_bCapture && rect().contains(event->pos())) {
        m_bPressed = 0;
        repaint();
        m_bCapture = false;
        Notify(kFlashingButtonClickedMessage, event->pos());
    }
    m_bCapture = false;
}

void CFlashingButton::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CFlashingButton::PaintTo(CDC* target)
{
    const int L = 0, T = 0, R = width(), B = height();
    // A widget of zero width or height still gets an offscreen surface of at least one pixel.
    COffscreenPaint paint(target, std::max(R, 1), std::max(B, 1));
    CDC& memory = *paint.DC();
    const SAppearanceInfo* look = m_bUseFixed ? &m_fixed : GetAppearance(m_nCurrent);
    if (look) {
        const CRect client(L, T, R, B);
        memory.FillSolidRect(&client, look->clrBackground);
        CRect text(L + m_nHorizontalMargin, T + m_nVerticalMargin, R - m_nHorizontalMargin, B - m_nVerticalMargin);
        UINT format = m_nTextFormat;
        // Text needs both a font and a string. The same flag decides later whether the old font is
        // put back, so the two selections stay paired.
        const bool hasText = m_pFont && !look->strText.IsEmpty();
        CFont* oldFont = hasText ? memory.SelectObject(m_pFont) : nullptr;
        if (look->pBitmap && look->pBitmap->IsCreated()) {
            const int w = look->pBitmap->Width();
            const int h = look->pBitmap->Height();
            int y = T + (B - T) / 2 - h / 2;
            int x = 0;
            if (!hasText) {
                x = L + (R - L) / 2 - w / 2;
            } else if (m_bCentreBlock) {
                CRect measure(0, 0, 0, 0);
                memory.DrawText(look->strText, &measure, DT_CALCRECT | DT_SINGLELINE);
                const int W = measure.Width();
                // Text, gap and picture are centred as one block, here with the picture after the
                // text. In a 200 wide button with text 60, gap 8 and picture 16, x0 is 100 - 42 =
                // 58, the text spans 58 to 118 and the picture starts at 126. In the uncentred
                // layout below, the same flag puts the picture at the left edge.
                if (m_bSideFlag) {
                    const int x0 = L + (R - L) / 2 - (W + m_nGap + w) / 2;
                    text.left = x0;
                    text.right = x0 + W;
                    x = x0 + W + m_nGap;
                } else {
                    const int x0 = L + (R - L) / 2 - (W + m_nGap + w) / 2;
                    x = x0;
                    text.left = x0 + w + m_nGap;
                    text.right = R;
                    // The text box runs on to the right edge, so a centring format would pull the
                    // text away from the picture; this one starts it at text.left.
                    format = DT_SINGLELINE | DT_VCENTER;
                }
            } else if (m_bSideFlag) {
                x = L + m_nHorizontalMargin;
                text.left = x + w + m_nGap;
                text.right = R - m_nHorizontalMargin;
            } else {
                x = R - m_nHorizontalMargin - w;
                text.left = L + m_nHorizontalMargin;
                text.right = x - m_nGap;
            }
            if (m_bPressed) {
                x += m_nPressedOffset;
                y += m_nPressedOffset;
            }
            BlitBitmap(&memory, look->pBitmap, x, y, w, h);
        }
        if (hasText) {
            if (m_bPressed)
                text.OffsetRect(m_nPressedOffset, m_nPressedOffset);
            const COLORREF oldBk = memory.SetBkColor(look->clrBackground);
            const int oldMode = memory.SetBkMode(TRANSPARENT);
            // Each paint moves the text one pixel left, so its speed depends on how often the
            // button repaints. The horizontal layout worked out above is replaced. In a 100 wide
            // button with text 40 wide, position 140 puts left at -40, just out of sight, and the
            // text starts again from the right edge.
            if (m_bScrolling) {
                const int textWidth = MeasureTextExtent(&memory, look->strText).cx;
                m_nScrollPosition += 1;
                if (m_nScrollPosition == 0)
                    m_nScrollPosition = 1;
                text.left = (R - L) - m_nScrollPosition;
                text.right = text.left + textWidth;
                if (-text.left >= textWidth) {
                    m_nScrollPosition = 0;
                    text.left = R - L;
                    text.right = text.left + textWidth;
                }
            }
            const bool coloured = isEnabled() || m_bAlwaysEnabledLook || m_bScrolling;
            const COLORREF oldText = memory.SetTextColor(coloured ? look->clrText : kFlashingButtonDisabledText);
            m_rcLastText = text;
            memory.DrawText(look->strText, &text, format);
            memory.SetTextColor(oldText);
            memory.SetBkColor(oldBk);
            memory.SetBkMode(oldMode);
            memory.SelectObject(oldFont);
        }
        if (m_b3DBorder) {
            CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            CPen dark(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            // Swapping the two pens makes the border look sunken while pressed. The 3D border
            // takes precedence over the appearance's own border.
            CPen* topLeft = m_bPressed ? &dark : &light;
            CPen* bottomRight = m_bPressed ? &light : &dark;
            CPen* old = memory.SelectObject(topLeft);
            for (int i = 0; i < m_n3DBorderWidth; ++i) {
                memory.MoveTo(L + i, B);
                memory.LineTo(L + i, T);
                memory.MoveTo(L, T + i);
                memory.LineTo(R, T + i);
            }
            memory.SelectObject(bottomRight);
            for (int i = 0; i < m_n3DBorderWidth; ++i) {
                memory.MoveTo(R - i - 1, T);
                memory.LineTo(R - i - 1, B);
                memory.MoveTo(R, B - i - 1);
                // LineTo leaves out its end point, so the line aims at L - 1 to colour the pixel
                // at L.
                memory.LineTo(L - 1, B - i - 1);
            }
            memory.SelectObject(old);
        } else if (look->bBorder) {
            CPen pen(PS_SOLID, 1, look->clrBorder);
            CPen* old = memory.SelectObject(&pen);
            for (int i = 0; i < look->nBorderWidth; ++i) {
                memory.MoveTo(L, T + i);
                memory.LineTo(R, T + i);
                memory.MoveTo(R - i - 1, T);
                memory.LineTo(R - i - 1, B);
                memory.MoveTo(R, B - i - 1);
                memory.LineTo(L, B - i - 1);
                memory.MoveTo(L + i, B);
                memory.LineTo(L + i, T);
            }
            memory.SelectObject(old);
        }
    }
}
