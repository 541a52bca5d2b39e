/*
 * Draws three widgets with GDI-style device contexts on top of Qt. A paintEvent wraps its widget
 * in a CPaintDC and hands it to PaintTo, which accepts other targets as well. CSimpleTextControl
 * and CStaticBitmapDisplay draw through a COffscreenPaint, while CSpecialStatic draws directly and
 * may resize, raise and move itself as it does so. Text is measured on a throwaway one-pixel
 * image, so a size can be asked for before anything is shown. The setters of CSimpleTextControl
 * only store values, so a repaint has to be requested separately.
 */
#include "kalvix/controls/ui/displays/text_displays.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/displays/placeholder_text.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QImage>
#include <QMouseEvent>

namespace {

void TextDisplayFrame(CDC* dc, const CRect& rect, COLORREF colour)
{
    CBrush brush(colour);
    dc->FrameRect(&rect, &brush);
}

} // namespace

// --- CSimpleTextControl ------------------------------------------------------------

CSimpleTextControl::CSimpleTextControl(QWidget* parent) : QWidget(parent), m_clrBackground(GetSysColor(COLOR_BTNFACE))
{
    // Qt no longer clears the widget before a paint, so PaintTo has to cover the whole area
    // itself; its first fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The font and the picture are borrowed pointers that are not deleted here, so their owner must
// keep them alive while the control can paint.
CSimpleTextControl::~CSimpleTextControl() = default;

// Wraps the text at the width PaintTo would leave it without a picture, then adds the margins
// back. With width 200, side margins of 3 and a border, the text may use 200 - 6 - 2 = 192; if it
// measures 150 x 40, the result is 158 x 50 with the default top and bottom margins of 3 and 5.
CRect CSimpleTextControl::CalcSize()
{
    const CRect client(0, 0, width(), height());
    if (!m_pFont)
        return client;
    const int extra = (m_nStyle & (kDisplaySunkenStyle | kDisplayBorderStyles)) ? 2 : 0;
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(&scratch);
    CFont* old = dc.SelectObject(m_pFont);
    CRect measure(0, 0, client.Width() - 2 * m_nSideMargin - extra, 0);
    dc.DrawText(m_strText, &measure, DT_CALCRECT | DT_WORDBREAK);
    dc.SelectObject(old);
    return CRect(0, 0, measure.Width() + 2 * m_nSideMargin + extra,
                 measure.Height() + m_nTopMargin + m_nBottomMargin + extra);
}

void CSimpleTextControl::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CSimpleTextControl::PaintTo(CDC* target)
{
    const CRect C(0, 0, width(), height());
    // A widget of zero width or height still gets a buffer of at least one pixel.
    COffscreenPaint paint(target, std::max(C.right, 1), std::max(C.bottom, 1));
    CDC& memory = *paint.DC();
    memory.FillSolidRect(&C, m_clrBackground);
    // The sunken bit wins when border bits are set too, so the two kinds of edge are not drawn
    // over each other.
    if (m_nStyle & kDisplaySunkenStyle) {
        DrawPenLines(&memory, 0x000010, 1, {{C.left, C.top}, {C.left, C.bottom}});
        DrawPenLines(&memory, 0x000010, 1, {{C.left, C.top}, {C.right, C.top}});
        DrawPenLines(&memory, RGB(255, 255, 255), 1, {{C.left, C.bottom - 1}, {C.right, C.bottom - 1}});
        DrawPenLines(&memory, RGB(255, 255, 255), 1, {{C.right - 1, C.top}, {C.right - 1, C.bottom}});
    } else if (m_nStyle & kDisplayBorderStyles) {
        DrawPenLines(&memory, m_clrBorder, 1,
                        {{0, C.top}, {C.right - 1, C.top}, {C.right - 1, C.bottom - 1}, {C.left, C.bottom - 1},
                         {C.left, C.top}});
    }
    const COLORREF oldText = memory.SetTextColor(m_clrText);
    // Without a font neither text nor picture is drawn, and the two remembered rectangles keep
    // their values from an earlier paint.
    if (m_pFont) {
        CFont* oldFont = memory.SelectObject(m_pFont);
        const int oldMode = memory.SetBkMode(TRANSPARENT);
        CRect T(C.left + m_nSideMargin, C.top + m_nTopMargin, C.right - m_nSideMargin, C.bottom - m_nBottomMargin);
        if (m_nStyle & (kDisplaySunkenStyle | kDisplayBorderStyles))
            T.DeflateRect(1, 1);
        // Emptied first, so that a paint without a picture does not report the place of an earlier
        // one.
        m_rcLastPicture.SetRectEmpty();
        // The picture takes a strip at one side and the text keeps the rest, one side margin away.
        // With T from 4 to 196, a width of 40 and a margin of 3, a left picture covers 4 to 44 and
        // the text starts at 47.
        if (m_pPicture && m_nPictureWidth > 0) {
            CRect box;
            if (m_bPictureLeft) {
                box = CRect(T.left, T.top, T.left + m_nPictureWidth, T.bottom);
                T.left = box.right + m_nSideMargin;
            } else {
                box = CRect(T.right - m_nPictureWidth, T.top, T.right, T.bottom);
                T.right = box.left - m_nSideMargin;
            }
            m_rcLastPicture = box;
            DrawBitmapInRect(&memory, m_pPicture, box, TRUE, FALSE, FALSE, 0, nullptr, SRCCOPY);
        }
        if (m_nMode == 0) {
            if (!(m_nFormat & (DT_CENTER | DT_VCENTER))) {
                m_rcLastText = T;
                memory.DrawText(m_strText, &T, m_nFormat);
            } else {
                // DrawText centres vertically only for single lines, so wrapped text is measured
                // on a copy of T and its block is placed by hand.
                CRect measure = T;
                memory.DrawText(m_strText, &measure, DT_CALCRECT | DT_WORDBREAK);
                const int mw = measure.Width();
                const int mh = measure.Height();
                if (m_nFormat & DT_VCENTER) {
                    // For T from 4 to 94 and text 30 high, the top becomes 4 + 45 - 15 = 34 and
                    // the bottom 64.
                    T.top = static_cast<int>(T.top + (T.bottom - T.top) * 0.5 - mh * 0.5);
                    T.bottom = T.top + mh;
                }
                if (m_nFormat & DT_CENTER) {
                    T.left = static_cast<int>(T.left + (T.right - T.left) * 0.5 - mw * 0.5);
                    T.right = T.left + mw;
                }
                m_rcLastText = T;
                // By default only the block is centred and its lines stay left-aligned inside it;
                // with the flag set, m_nFormat also applies to the lines.
                memory.DrawText(m_strText, &T, m_bUseFormatWhenCentring ? m_nFormat : DT_WORDBREAK);
            }
        } else {
            // Mode 1: placeholder <<1>> shows the placeholder text in a box
            // of the placeholder colour.
            m_rcLastText = T;
            DrawPlaceholderText(m_strText, {m_strPlaceholderText}, {m_clrPlaceholder}, &memory, m_nFormat, T,
                                m_clrBackground);
        }
        memory.SetBkMode(oldMode);
        memory.SelectObject(oldFont);
    }
    memory.SetTextColor(oldText);
}

void CSimpleTextControl::mousePressEvent(QMouseEvent* event)
{
    // The message is posted, so the parent handles it after this handler has returned. It carries
    // this control's address, which must still be valid by then.
    if (m_bNotifyClicks && event->button() == Qt::LeftButton && parentWidget())
        PostMessage(parentWidget(), RegisterWindowMessage(kSimpleTextDownMessage), 0, reinterpret_cast<LPARAM>(this));
    QWidget::mousePressEvent(event);
}

void CSimpleTextControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bNotifyClicks && event->button() == Qt::LeftButton && parentWidget())
        PostMessage(parentWidget(), RegisterWindowMessage(kSimpleTextUpMessage), 0, reinterpret_cast<LPARAM>(this));
    QWidget::mouseReleaseEvent(event);
}

// --- CSpecialStatic -------------------------------------------------------------------

CSpecialStatic::CSpecialStatic(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pFont = CreateControlFont(FW_NORMAL);
}

// Defined here because deleting the font through unique_ptr needs the full CFont type, which the
// header only declares.
CSpecialStatic::~CSpecialStatic() = default;

void CSpecialStatic::SetShowText(int show)
{
    m_bShowText = show;
    update();
}

void CSpecialStatic::SetTooltip(const CString& text)
{
    m_strTooltip = text;
    // Qt's own tooltip is kept empty; the text is only stored, for callers of GetTooltipText.
    setToolTip(QString());
}

// Uses the label's own font and DT_NOPREFIX, as the drawing does, so an ampersand counts as a
// visible character.
CSize CSpecialStatic::MeasureText(const CString& text) const
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(&scratch);
    CFont* old = dc.SelectObject(m_pFont.get());
    CRect measure(0, 0, 0, 0);
    dc.DrawText(text, &measure, DT_NOPREFIX | DT_CALCRECT | DT_SINGLELINE);
    dc.SelectObject(old);
    return CSize(measure.Width(), measure.Height());
}

void CSpecialStatic::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    // The background must still be filled here, because Qt does not clear an opaque widget and
    // PaintTo returns at once while the text is off.
    if (!m_bShowText) {
        const CRect grown(-1, -1, width() + 1, height() + 1);
        dc.FillSolidRect(&grown, m_clrBackground);
        return;
    }
    PaintTo(&dc);
}

void CSpecialStatic::PaintTo(CDC* dc)
{
    if (!m_bShowText)
        return;
    CFont* oldFont = dc->SelectObject(m_pFont.get());
    const COLORREF oldBk = dc->SetBkColor(m_clrBackground);
    // The label needs 3 pixels left and right of the text and 2 above and below. Text of 50 x 14
    // needs 56 x 18, so a label 40 wide grows to 56, while one 80 wide keeps its width.
    const CSize needed = MeasureText(m_strText);
    const int tw = needed.cx;
    const int th = needed.cy;
    // The label only grows.
    if (width() < tw + 6)
        resize(tw + 6, height() < th + 4 ? th + 4 : height());
    else if (height() < th + 4)
        resize(width(), th + 4);
    raise();
    // Read after the resize, so that the fill and the frame use the new size.
    CRect C(0, 0, width(), height());
    dc->FillSolidRect(&C, m_clrBackground);
    dc->SetBkColor(m_clrBackground);
    if (m_nBorderMode == 1) {
        TextDisplayFrame(dc, C, m_clrFrame);
        // The tip stays inside the main window it is shown in.
        const QWidget* main = window();
        if (main != this && !isWindow()) {
            // Both edges are compared in screen coordinates, since the label may be nested several
            // parents deep. The 1 is added because QRect::right() names the last pixel inside. A
            // label ending at 820 with a limit of 800 moves 20 to the left.
            const int right = mapToGlobal(QPoint(width(), 0)).x();
            const int limit = main->mapToGlobal(QPoint(main->contentsRect().right() + 1, 0)).x();
            if (right > limit)
                move(x() - (right - limit), y());
        }
    } else if (m_b3DBorder) {
        DrawPenLines(dc, 0x808080, 1, {{C.left, C.bottom - 1}, {C.left, C.top}, {C.right, C.top}});
        DrawPenLines(dc, RGB(255, 255, 255), 1, {{C.right, C.top}, {C.right, C.bottom}, {C.left - 1, C.bottom}});
        // The second ring lies one pixel further in. C stays reduced afterwards, so the text and
        // the arrow shift inwards with it.
        C.DeflateRect(1, 1);
        DrawPenLines(dc, 0, 1, {{C.right - 1, C.top}, {C.left, C.top}, {C.left, C.bottom}});
        DrawPenLines(dc, 0xC0C0C0, 1, {{C.left, C.bottom}, {C.right, C.bottom}, {C.right, C.top - 1}});
    } else {
        TextDisplayFrame(dc, C, m_clrFrame);
    }
    if (m_bCentred) {
        CRect r = C;
        dc->DrawText(m_strText, &r, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    } else {
        CRect r(C.left + 3, C.top + 2, C.right, C.bottom);
        dc->DrawText(m_strText, &r, DT_NOPREFIX | DT_SINGLELINE);
    }
    dc->SetBkColor(oldBk);
    dc->SelectObject(oldFont);
    if (m_nArrow != 0) {
        const int x = C.right - 9;
        // The arrow is a vertical shaft with a head of three rows, 3, 5 and 7 pixels wide, as
        // LineTo leaves out its end point. For a height of 24, q is 3: the shaft runs from 3 to
        // 21, and the head rows lie at 4, 5, 6 for up or 20, 19, 18 for down.
        const int q = (C.bottom - C.top) / 8;
        dc->MoveTo(x, C.top + q);
        dc->LineTo(x, C.bottom - q + 1);
        for (int row = 1; row <= 3; ++row) {
            const int y = m_nArrow == 1 ? C.top + q + row : C.bottom - q - row;
            dc->MoveTo(x - row, y);
            dc->LineTo(x + row + 1, y);
        }
    }
}

// --- CStaticBitmapDisplay ---------------------------------------------------------------

CStaticBitmapDisplay::CStaticBitmapDisplay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The picture belongs to the caller and must outlive its use here.
CStaticBitmapDisplay::~CStaticBitmapDisplay() = default;

void CStaticBitmapDisplay::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CStaticBitmapDisplay::PaintTo(CDC* target)
{
    const CRect C(0, 0, width(), height());
    COffscreenPaint paint(target, std::max(C.right, 1), std::max(C.bottom, 1));
    CDC& memory = *paint.DC();
    // Filled before the picture is drawn, so that whatever a framed picture leaves uncovered shows
    // the background colour.
    if (m_pPicture && m_bFramed)
        memory.FillSolidRect(&C, m_clrBackground);
    // Unframed, the picture is stretched over the whole display.
    DrawBitmapInRect(&memory, m_pPicture, C, m_bFramed, m_bLightEdges, m_bFramed, m_clrFrame, nullptr, SRCCOPY);
}
