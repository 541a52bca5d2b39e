/*
 * Shows a column of equally high caption buttons and keeps an on or off state for each. A left
 * press is turned into an index by arithmetic on its y position, the state changes, the parent is
 * told by a registered message and the control repaints. ButtonRect supplies the geometry for both
 * painting and the optional inside test, while Click works out its index from the same gap and
 * height, so the two must agree. Changes made through the item methods do not repaint by
 * themselves.
 */
#include "kalvix/controls/ui/buttons/button_list_ctrl.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dialog.h"
#include "platform/ui/registered_message.h"

#include <QMouseEvent>

CButtonListCtrl::CButtonListCtrl(QWidget* parent) : QWidget(parent)
{
    // Qt then skips erasing the background, which requires PaintTo to cover the whole area; its
    // first fill does so.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CButtonListCtrl::~CButtonListCtrl() = default;

void CButtonListCtrl::AddItem(const CString& caption, int value)
{
    SButtonListCtrlItem item;
    item.caption = caption;
    item.value = value;
    m_items.push_back(item);
}

// The pointer leads into the vector and may dangle after AddItem or DeleteItem.
SButtonListCtrlItem* CButtonListCtrl::GetItem(int index)
{
    return index >= 0 && index < GetItemCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

// An index outside the list reads as off.
int CButtonListCtrl::GetItemState(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].state : 0;
}

void CButtonListCtrl::SetItemState(int index, int state)
{
    if (SButtonListCtrlItem* item = GetItem(index))
        item->state = state;
}

void CButtonListCtrl::DeleteItem(int index)
{
    if (GetItem(index))
        m_items.erase(m_items.begin() + index);
}

// Does nothing unless single choice is on. An index outside the list, such as -1, clears the whole
// choice.
void CButtonListCtrl::SelectOnly(int index)
{
    if (!m_bSingleChoice)
        return;
    for (SButtonListCtrlItem& item : m_items)
        item.state = 0;
    SetItemState(index, 1);
}

// With a gap of 4 and a height of 20, button 2 runs from 4 + 2 * 24 = 52 to 72. The index is not
// checked.
CRect CButtonListCtrl::ButtonRect(int index) const
{
    const int top = m_nGap + index * (m_nGap + m_nButtonHeight);
    return CRect(m_nSideMargin, top, width() - m_nSideMargin, top + m_nButtonHeight);
}

void CButtonListCtrl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Click(event->pos());
}

// Qt reports the second press of a quick pair as a double click, so without this it would be lost.
void CButtonListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Click(event->pos());
}

void CButtonListCtrl::Click(const QPoint& point)
{
    QWidget* parent = parentWidget();
    if (m_items.empty() || !parent)
        return;
    // The gap below a button counts as part of it: with gap 4 and height 20, y 25 gives 21 / 24
    // and so index 0. The sign is tested on p because the cast turns a small negative value, such
    // as -0.08 at y 2, into 0.
    const double p = (point.y() - m_nGap) / static_cast<double>(m_nGap + m_nButtonHeight);
    const int index = static_cast<int>(p);
    if (p < 0 || index >= GetItemCount())
        return;
    if (m_bClickInsideOnly) {
        // Limits the hit to the area within the outer band, which also rules out the gaps and side
        // margins.
        CRect inside = ButtonRect(index);
        inside.DeflateRect(m_nOuterBand, m_nOuterBand);
        if (!inside.PtInRect(POINT{point.x(), point.y()}))
            return;
    }
    if (m_bSingleChoice)
        SelectOnly(index);
    else
        SetItemState(index, GetItemState(index) ? 0 : 1);
    // Sent after the state change, so the parent reads the new state; the update that follows also
    // shows what its handler altered.
    SendMessage(parent, RegisterWindowMessage(kButtonListClickedMessage),
                static_cast<WPARAM>(kalvix::ui::GetControlId(this)), index);
    update();
}

void CButtonListCtrl::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

// Right and bottom lie outside the rectangle, hence the - 1. The rounded form blanks the four
// corner pixels with the background colour, so it suits only frames that border on the background.
void CButtonListCtrl::Outline(CDC* dc, const CRect& r, bool rounded)
{
    const int l = r.left, t = r.top, R = r.right, b = r.bottom;
    if (!rounded) {
        DrawPenLines(dc, m_clrOutline, 1, {{l, t}, {R - 1, t}, {R - 1, b}});
        DrawPenLines(dc, m_clrOutline, 1, {{R - 1, b - 1}, {l, b - 1}, {l, t}});
        return;
    }
    DrawPenLines(dc, m_clrOutline, 1, {{l + 1, t}, {R - 1, t}});
    DrawPenLines(dc, m_clrOutline, 1, {{R - 1, t + 1}, {R - 1, b - 1}});
    DrawPenLines(dc, m_clrOutline, 1, {{R - 2, b - 1}, {l, b - 1}});
    DrawPenLines(dc, m_clrOutline, 1, {{l, b - 2}, {l, t}});
    dc->SetPixel(l, t, m_clrBackground);
    dc->SetPixel(R - 1, t, m_clrBackground);
    dc->SetPixel(l, b - 1, m_clrBackground);
    dc->SetPixel(R - 1, b - 1, m_clrBackground);
}

void CButtonListCtrl::PaintTo(CDC* target)
{
    // The font is made once; while it exists, changes of height or face name are not read.
    if (!m_pFont) {
        int height = m_nFontHeight;
        // A height of 0 takes the number from the string table, and anything unreadable or outside
        // 6 to 20 becomes 8. A height set by the owner is not range checked.
        if (height == 0 && (!ParseLeadingInt(LoadStringText(33228).c_str(), height) || height < 6 || height > 20))
            height = 8;
        const CString face = m_strFaceName.IsEmpty() ? CString(LoadStringText(33221).c_str()) : m_strFaceName;
        m_pFont = std::make_unique<CFont>();
        m_pFont->CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, 0, face.GetString());
    }
    COffscreenPaint paint(target, width(), height());
    CDC& dc = *paint.DC();
    const CRect client(0, 0, width(), height());
    dc.FillSolidRect(&client, m_clrBackground);
    CFont* oldFont = dc.SelectObject(m_pFont.get());
    for (int i = 0; i < GetItemCount(); ++i) {
        const SButtonListCtrlItem& item = m_items[static_cast<size_t>(i)];
        CRect r = ButtonRect(i);
        // Fills a frame just inside the rectangle as four strips; they overlap at the corners,
        // which does not show in one colour.
        const auto band = [&](const CRect& outer, int widthOfBand, COLORREF colour) {
            const CRect top(outer.left, outer.top, outer.right, outer.top + widthOfBand);
            const CRect bottom(outer.left, outer.bottom - widthOfBand, outer.right, outer.bottom);
            const CRect left(outer.left, outer.top, outer.left + widthOfBand, outer.bottom);
            const CRect right(outer.right - widthOfBand, outer.top, outer.right, outer.bottom);
            for (const CRect& part : {top, bottom, left, right})
                dc.FillSolidRect(&part, colour);
        };
        if (item.state) {
            band(r, m_nOuterBand, m_clrOnFrame);
            Outline(&dc, r, true);
        }
        // From here r shrinks with each layer: a 100 x 30 button with bands of 2 and 3 has a 96 x
        // 26 frame and a 90 x 20 face.
        r.DeflateRect(m_nOuterBand, m_nOuterBand);
        band(r, m_nInnerBand, m_clrFrame);
        // Square when on, because blanked corners would show as background dots inside the outer
        // band.
        Outline(&dc, r, !item.state);
        const CRect inner = r;
        r.DeflateRect(m_nInnerBand, m_nInnerBand);
        dc.FillSolidRect(&r, m_clrFace);
        // Placed relative to the frame, not the face, and drawn after the face fill so that it is
        // not covered.
        if (item.mark == 1) {
            const int x = inner.right - 6;
            const int t = inner.top;
            DrawPenLines(&dc, 0, 1, {{x, t + 2}, {x, t + 9}});
            DrawPenLines(&dc, 0, 1, {{x - 3, t + 2}, {x, t + 5}});
            DrawPenLines(&dc, 0, 1, {{x + 3, t + 2}, {x, t + 5}});
        }
        if (m_bDrawCircle) {
            // The largest circle that fits, centred: a 90 x 20 face gives a diameter of 20,
            // starting 35 from the left.
            const int side = std::min(r.Width(), r.Height());
            const int cx = r.left + (r.Width() - side) / 2;
            const int cy = r.top + (r.Height() - side) / 2;
            CBrush brush(m_clrCircle);
            CPen pen(PS_SOLID, 1, 0);
            CBrush* oldBrush = dc.SelectObject(&brush);
            CPen* oldPen = dc.SelectObject(&pen);
            dc.Ellipse(cx, cy, cx + side, cy + side);
            dc.SelectObject(oldBrush);
            dc.SelectObject(oldPen);
        }
        // DrawText centres vertically only single lines, so wrapped text is measured on a copy and
        // placed by hand. A text 12 high in a face of 20 starts 4 down; one 28 high starts 4 above
        // the face and overhangs equally below.
        CRect measure = r;
        dc.DrawText(item.caption, &measure, DT_CALCRECT | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
        CRect text(r.left, r.top + (r.Height() - measure.Height()) / 2, r.right,
                   r.top + (r.Height() - measure.Height()) / 2 + measure.Height());
        const COLORREF oldText = dc.SetTextColor(m_clrText);
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        dc.DrawText(item.caption, &text, DT_WORDBREAK | DT_CENTER);
        dc.SetTextColor(oldText);
        dc.SetBkMode(oldMode);
    }
    dc.SelectObject(oldFont);
}
