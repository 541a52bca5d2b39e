/*
 * Paints a button with a colour swatch and runs the single popup that changes the colour.
 * CColorPopup takes a clicked button, opens a CSelectColorDlg for it and waits for the dialog's
 * registered message on the owner window; it then writes the colour to the button, closes the
 * dialog and emits ColourChosen. Dialog and button are held as QPointers, so one destroyed
 * elsewhere reads as null.
 */
#include "kalvix/controls/ui/buttons/color_button.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/control_painting.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QMouseEvent>
#include <QScreen>

CColorButton::CColorButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CColorButton::~CColorButton() = default;

void CColorButton::Redraw()
{
    m_bNeedsRedraw = 1;
    repaint();
}

BOOL CColorButton::EnableWindow(BOOL enable)
{
    const BOOL wasDisabled = !isEnabled();
    setEnabled(enable != 0);
    Redraw();
    return wasDisabled;
}

void CColorButton::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CColorButton::PaintTo(CDC* target)
{
    PaintCached(target, m_pCache, m_bNeedsRedraw, width(), height(), [this](CDC* memory, int w, int h) {
        const CRect all(0, 0, w, h);
        memory->FillSolidRect(&all, isEnabled() ? RGB(255, 255, 255) : RGB(0xC0, 0xC0, 0xC0));
        // The highlight leaves a one-pixel rim, and the frame and swatch then cover its middle, so
        // it remains as a band around them.
        if (m_bFocused) {
            CRect inner = all;
            inner.DeflateRect(1, 1);
            memory->FillSolidRect(&inner, GetSysColor(COLOR_HIGHLIGHT));
        }
        CPen pen(PS_SOLID, 1, RGB(0xD5, 0xDB, 0xE2));
        CBrush white(RGB(255, 255, 255));
        CPen* oldPen = memory->SelectObject(&pen);
        CBrush* oldBrush = memory->SelectObject(&white);
        // Rectangle leaves out its right and bottom edge: at 40 x 20 the frame covers columns 6 to
        // 34, and the swatch fills 7 to 33 within it.
        memory->Rectangle(6, 4, w - 5, h - 3);
        memory->SelectObject(oldPen);
        memory->SelectObject(oldBrush);
        const CRect swatch(7, 5, w - 6, h - 4);
        memory->FillSolidRect(&swatch, m_colour);
    });
}

void CColorButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    // Set here too, because setFocus sends no focus event to a button that already has the focus.
    m_bFocused = 1;
    Redraw();
    m_bPressed = true;
}

void CColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bPressed)
        return;
    m_bPressed = false;
    if (rect().contains(event->pos()))
        emit Clicked(this);
}

void CColorButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_bFocused = 1;
    Redraw();
}

void CColorButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_bFocused = 0;
    Redraw();
}

// --- CColorPopup -----------------------------------------------------------------

CColorPopup::CColorPopup(QWidget* owner, const CProbeColors* palette)
    : QObject(owner), m_owner(owner), m_palette(palette)
{
    kalvix::ui::OnWindowMessage(owner, RegisterWindowMessage(kSelectColorDlgSelectedMessage),
                                [this](CWindowMessageEvent&) {
                                    OnColourSelected();
                                    return LRESULT(0);
                                });
}

CColorPopup::~CColorPopup()
{
    Close();
}

void CColorPopup::OnButtonClicked(CColorButton* button)
{
    if (!button)
        return;
    if (IsOpen()) {
        // Compared before Close, which clears m_button.
        const bool same = m_button == button;
        Close();
        if (same) {
            button->setFocus();
            return;
        }
    }
    auto* dialog = new CSelectColorDlg(m_owner);
    dialog->m_pPalette = m_palette;
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    dialog->m_nPopupX = corner.x();
    dialog->m_nPopupY = corner.y();
    // The button's colour need not be in the palette, so the nearest entry is marked.
    dialog->m_nSelectedIndex = m_palette ? m_palette->FindNearestPaletteIndex(button->m_colour) : 0;
    // The fields above must be set before this, since OnInitDialog reads them; the height tested
    // below is the one it sets.
    dialog->EnsureInitialised();
    // A popup that would reach below the screen's free area (past its
    // bottom or onto a taskbar there) opens above the button instead.
    if (const QScreen* screen = button->screen()) {
        const QPoint top = button->mapToGlobal(QPoint(0, 0));
        if (corner.y() + dialog->height() > screen->availableGeometry().bottom())
            dialog->move(corner.x(), top.y() - dialog->height());
    }
    m_dialog = dialog;
    m_button = button;
    dialog->show();
}

void CColorPopup::OnColourSelected()
{
    // The message is posted, so the popup may have been closed before it arrives; it is then
    // ignored.
    if (!m_dialog || !m_button || !m_palette)
        return;
    const COLORREF colour = m_palette->GetPaletteColour(m_dialog->m_nSelectedIndex);
    // Kept in a local because Close clears m_button while the signal still needs it.
    CColorButton* button = m_button;
    button->m_colour = colour;
    button->m_bFocused = 1;
    button->setFocus();
    button->Redraw();
    Close();
    emit ColourChosen(button, colour);
}

void CColorPopup::Close()
{
    if (m_dialog) {
        CSelectColorDlg* dialog = m_dialog;
        // Cleared before close(), so a nested call finds nothing left to close.
        m_dialog = nullptr;
        dialog->close();
        // Deletion waits for the event loop, as the dialog may still be handling an event.
        dialog->deleteLater();
    }
    m_button = nullptr;
}
