/*
 * A button steps through a list of images, forward on a left press and backward on a right one,
 * and reports to its bank by registered messages that carry the button's pointer. The bank owns a
 * row or grid of such buttons. It copies a shift-pressed button's index to the buttons after it
 * and passes clicks on to its own parent. The index changes on the press and the click message
 * follows on the release, so the receiver of a click already sees the new value.
 */
#include "kalvix/controls/ui/buttons/image_button.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

// Holds y in the high word and x in the low word, relative to the button: x 7, y 3 gives
// 0x00030007. A release outside can give negative coordinates, so a reader must treat each half as
// a signed 16-bit number.
WPARAM ImageButtonPoint(const QPoint& point)
{
    return (static_cast<WPARAM>(point.y() & 0xFFFF) << 16) | (static_cast<WPARAM>(point.x()) & 0xFFFF);
}

} // namespace

CImageButton::CImageButton(CImageButtonBank* bank, QWidget* parent)
    : QWidget(parent), m_clrFace(GetSysColor(COLOR_BTNFACE)), m_pBank(bank)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CImageButton::~CImageButton() = default;

// Images and values are parallel lists sharing one index, so they must grow together. The bitmap's
// pointer is kept for painting, so the bitmap has to stay alive while the button may paint.
void CImageButton::AddImage(CBitmap* image, DWORD value)
{
    m_images.push_back(image);
    m_values.push_back(value);
}

void CImageButton::SetIndex(int index)
{
    // An index out of range leaves the current image in place. This lets the bank offer an index
    // to a button that has fewer images.
    if (index >= 0 && index < GetImageCount())
        m_nIndex = index;
    repaint();
}

void CImageButton::NextImage()
{
    if (GetImageCount() == 0)
        return;
    // Wraps past the end: with three images, 2 is followed by 0.
    SetIndex(m_nIndex + 1 >= GetImageCount() ? 0 : m_nIndex + 1);
}

void CImageButton::PreviousImage()
{
    if (GetImageCount() == 0)
        return;
    // Wraps the other way: with three images, 0 is followed by 2.
    SetIndex(m_nIndex - 1 < 0 ? GetImageCount() - 1 : m_nIndex - 1);
}

DWORD CImageButton::GetValue() const
{
    // Without a value at the current index the result is 0, which looks the same as a stored 0.
    return m_nIndex >= 0 && m_nIndex < static_cast<int>(m_values.size()) ? m_values[static_cast<size_t>(m_nIndex)] : 0;
}

int CImageButton::FindValue(DWORD value) const
{
    const auto it = std::find(m_values.begin(), m_values.end(), value);
    // Gives the first match when values repeat. A value that is not found gives 0, the same result
    // as a match on the first image.
    return it == m_values.end() ? 0 : static_cast<int>(it - m_values.begin());
}

void CImageButton::SendToBank(const char* name, const QPoint& point)
{
    if (m_pBank)
        SendMessage(m_pBank, RegisterWindowMessage(name), ImageButtonPoint(point), reinterpret_cast<LPARAM>(this));
}

void CImageButton::Press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_bPressed = 1;
    m_bCapture = true;
    // The pressed state is set before the step, so the repaint in SetIndex shows both. The step in
    // turn comes before the shift message, because the bank reads the new index from this button.
    if (event->button() == Qt::LeftButton)
        NextImage();
    else
        PreviousImage();
    if (event->modifiers() & Qt::ShiftModifier)
        SendToBank(kImageButtonShiftDownMessage, event->pos());
}

void CImageButton::mousePressEvent(QMouseEvent* event)
{
    Press(event);
}

// Qt delivers the second press of a fast pair as a double click; treating it as a press lets each
// quick click step the image.
void CImageButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    Press(event);
}

void CImageButton::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging out lifts the button and ends the capture, so coming back does not press it again.
    // The image step made by the press stays.
    if (m_bPressed && m_bCapture && !rect().contains(event->pos())) {
        m_bCapture = false;
        m_bPressed = 0;
        repaint();
    }
}

void CImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_bPressed = 0;
    m_bCapture = false;
    // The click is sent wherever the button is released, after the pressed state has been cleared.
    SendToBank(kImageButtonClickedMessage, event->pos());
    repaint();
}

void CImageButton::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CImageButton::PaintTo(CDC* target)
{
    const int T = 0, R = width(), B = height();
    COffscreenPaint paint(target, std::max(R, 1), std::max(B, 1));
    CDC& memory = *paint.DC();
    const CRect client(0, 0, R, B);
    memory.FillSolidRect(&client, m_clrFace);
    const CBitmap* picture = m_nIndex >= 0 && m_nIndex < GetImageCount() ? m_images[static_cast<size_t>(m_nIndex)] : nullptr;
    if (picture && picture->IsCreated()) {
        const int w = picture->Width();
        const int h = picture->Height();
        // A raised picture sits one pixel higher and one further left than a pressed one. With
        // height 30 and a picture 20 high, y is 4 raised and 5 pressed.
        const int y = T + (B - T) / 2 - h / 2 - (m_bPressed ? 0 : 1);
        const int x = m_bPressed ? 1 : 0;
        BlitBitmap(&memory, picture, x, y, w, h);
        if (m_pFont && !m_strCaption.IsEmpty()) {
            CFont* oldFont = memory.SelectObject(m_pFont);
            // The label box is sized from the measure text, not directly from the caption. An
            // empty measure text takes the caption and is used again by later paints.
            if (m_strMeasureText.IsEmpty())
                m_strMeasureText = m_strCaption;
            CRect measure(0, 0, 0, 0);
            memory.DrawText(m_strMeasureText, &measure, DT_CALCRECT | DT_SINGLELINE);
            CRect label;
            // Centres the label on the picture: for x 0, a picture 40 wide and text 20 wide, it
            // spans 10 to 30. The label moves with the picture when pressed because it is placed
            // from x and y.
            label.left = x + static_cast<int>(w * 0.5) - static_cast<int>(measure.Width() * 0.5);
            label.right = label.left + measure.Width();
            label.bottom = y + h - 3;
            label.top = label.bottom - measure.Height();
            CBrush white(RGB(255, 255, 255));
            CBrush* oldBrush = memory.SelectObject(&white);
            memory.Rectangle(label.left - 1, label.top - 1, label.right + 1, label.bottom + 1);
            // The old brush goes back before the local one is destroyed, since a brush must not be
            // deleted while selected.
            memory.SelectObject(oldBrush);
            memory.DrawText(m_strCaption, &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            memory.SelectObject(oldFont);
        }
    }
}

// --- CImageButtonBank ---------------------------------------------------------------

CImageButtonBank::CImageButtonBank(QWidget* parent) : QWidget(parent)
{
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kImageButtonShiftDownMessage),
                                [this](CWindowMessageEvent& e) {
                                    auto* sender = reinterpret_cast<CImageButton*>(e.m_lParam);
                                    // The pointer from the message is looked up in the list before
                                    // it is used. Only buttons after the sender follow it: with
                                    // five buttons, a shift press on index 2 changes 3 and 4.
                                    const auto it = std::find(m_buttons.begin(), m_buttons.end(), sender);
                                    if (it != m_buttons.end())
                                        for (auto next = it + 1; next != m_buttons.end(); ++next)
                                            (*next)->SetIndex(sender->GetIndex());
                                    return LRESULT(0);
                                });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kImageButtonClickedMessage),
                                [this](CWindowMessageEvent& e) {
                                    // Both parameters pass through unchanged, so the parent gets
                                    // the button's pointer and a point relative to that button,
                                    // not to the bank.
                                    if (QWidget* parent = parentWidget())
                                        SendMessage(parent, RegisterWindowMessage(kImageButtonBankClickedMessage),
                                                    e.m_wParam, e.m_lParam);
                                    return LRESULT(0);
                                });
}

CImageButtonBank::~CImageButtonBank()
{
    RemoveAll();
}

void CImageButtonBank::CreateButtons(int count)
{
    RemoveAll();
    for (int i = 0; i < count; ++i) {
        // The bank is both the message receiver and the Qt parent. The buttons all start at the
        // origin and lie on top of each other until PlaceButtons runs.
        auto* button = new CImageButton(this, this);
        button->setGeometry(0, 0, m_nButtonWidth, m_nButtonHeight);
        kalvix::ui::SetControlId(button, 9999 + i);
        button->show();
        m_buttons.push_back(button);
    }
}

CImageButton* CImageButtonBank::GetButton(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

void CImageButtonBank::RemoveAll()
{
    std::vector<CImageButton*> buttons;
    // The list is emptied before the first delete, so m_buttons holds no pointer to a button being
    // destroyed. Deleting a child also takes it off its Qt parent, so it is not deleted twice.
    buttons.swap(m_buttons);
    for (CImageButton* button : buttons)
        delete button;
}

void CImageButtonBank::PlaceButtons()
{
    int x = 0;
    int y = 0;
    for (int i = 0; i < GetButtonCount(); ++i) {
        m_buttons[static_cast<size_t>(i)]->setGeometry(x, y, m_nButtonWidth, m_nButtonHeight);
        x += m_nButtonWidth;
        // m_nRows just switches wrapping on and does not limit the number of rows. With three per
        // row and buttons of 20 by 15, indexes 0 to 2 stand at x 0, 20 and 40, and index 3 at (0,
        // 15). The check for a positive row length guards the modulo.
        if (m_nRows > 1 && m_nButtonsPerRow > 0 && (i + 1) % m_nButtonsPerRow == 0) {
            x = 0;
            y += m_nButtonHeight;
        }
    }
}

void CImageButtonBank::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placing at show time picks up sizes and row settings changed after the buttons were created.
    PlaceButtons();
}
