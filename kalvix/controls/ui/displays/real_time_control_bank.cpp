/*
 * Shows a row of value displays and moves through it one display at a time when the row does not
 * fit. Layout does the placing: it lets UpdateVisibleCount work out how many displays fit, creates
 * the scroll buttons when they are first needed, then shows the displays from m_nFirstVisible on
 * and hides the rest. It runs on each paint and after each Scroll. Changes to the list, item size
 * or alignment do not place anything themselves and take effect at the next layout.
 */
#include "kalvix/controls/ui/displays/real_time_control_bank.h"

#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/displays/real_time_led_control.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/dc.h"
#include "platform/ui/sys_colors.h"

#include <algorithm>
#include <memory>

CRealTimeControlBank::CRealTimeControlBank(QWidget* parent) : QWidget(parent)
{
}

// The controls go before the QWidget destructor deletes the remaining children, so a control that
// is also a Qt child is not deleted twice.
CRealTimeControlBank::~CRealTimeControlBank()
{
    RemoveAllControls();
}

void CRealTimeControlBank::AddControl(CRealTimeLedEnhancedControl* control)
{
    if (control)
        m_controls.push_back(control);
}

void CRealTimeControlBank::InsertControl(int index, CRealTimeLedEnhancedControl* control)
{
    if (control && index >= 0 && index < static_cast<int>(m_controls.size()))
        m_controls.insert(m_controls.begin() + index, control);
}

// A null control or a bad index changes nothing and leaves the passed control with the caller.
void CRealTimeControlBank::ReplaceControl(int index, CRealTimeLedEnhancedControl* control)
{
    if (!control || index < 0 || index >= static_cast<int>(m_controls.size()))
        return;
    delete m_controls[static_cast<std::size_t>(index)];
    m_controls[static_cast<std::size_t>(index)] = control;
}

void CRealTimeControlBank::RemoveControl(int index)
{
    if (index < 0 || index >= static_cast<int>(m_controls.size()))
        return;
    delete m_controls[static_cast<std::size_t>(index)];
    m_controls.erase(m_controls.begin() + index);
}

void CRealTimeControlBank::RemoveAllControls()
{
    for (CRealTimeLedEnhancedControl* control : m_controls)
        delete control;
    m_controls.clear();
}

CRealTimeLedEnhancedControl* CRealTimeControlBank::GetControl(int index) const
{
    return index >= 0 && index < static_cast<int>(m_controls.size()) ? m_controls[static_cast<std::size_t>(index)]
                                                                     : nullptr;
}

// Three items of 70 with gaps of 2 need 214 pixels, or 257 with the buttons.
int CRealTimeControlBank::GetRequiredWidth(int count, bool withButtons) const
{
    return count * m_nItemWidth + m_nGap * (count - 1) + (withButtons ? kButtonRoom : 0);
}

// Counts the whole items that fit, then gives one up if the buttons would not fit behind them.
// Five items of 70 with gaps of 2 in a width of 250: the fourth would end at 286, so three fit,
// but 216 + 43 is 259 and the count drops to two.
void CRealTimeControlBank::UpdateVisibleCount()
{
    const int count = static_cast<int>(m_controls.size());
    const int width = this->width();
    m_nVisible = count;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        const int right = x + m_nItemWidth;
        if (right > width) {
            m_nVisible = i;
            if (i > 0 && x + kButtonRoom > width)
                m_nVisible = i - 1;
            break;
        }
        x = right + (i + 1 < count ? m_nGap : 0);
    }
    // After a removal or a wider window the old first index could leave empty places at the end,
    // so it is pulled back.
    m_nFirstVisible = std::min(m_nFirstVisible, count - m_nVisible);
}

// isHidden reports the button's own state, so the answer does not depend on whether the bank
// itself is on screen.
bool CRealTimeControlBank::AreButtonsShown() const
{
    return m_pLeftButton && !m_pLeftButton->isHidden();
}

void CRealTimeControlBank::CreateButtons()
{
    // Both buttons are created together, so testing the left one is enough here and in Layout.
    if (m_pLeftButton)
        return;
    m_pLeftButton = new CEnhancedButton(this);
    m_pRightButton = new CEnhancedButton(this);
    // The arrows' pictures (their key colours in the button colours); a
    // caption where the language pack has none.
    const struct
    {
        CEnhancedButton* button;
        UINT normal;
        UINT pressed;
        const char* caption;
    } arrows[] = {{m_pLeftButton, kLeftBitmap, kLeftPressedBitmap, "<"},
                  {m_pRightButton, kRightBitmap, kRightPressedBitmap, ">"}};
    for (const auto& arrow : arrows) {
        auto normal = std::make_unique<CBitmap>();
        auto pressed = std::make_unique<CBitmap>();
        // Both pictures must load before either is handed over; otherwise the unique_ptrs free
        // them and the caption is used.
        if (LoadMappedBitmap(normal.get(), arrow.normal) && LoadMappedBitmap(pressed.get(), arrow.pressed)) {
            arrow.button->SetBitmap(normal.release());
            arrow.button->SetPressedBitmap(pressed.release());
            arrow.button->SetBitmapMode(1);
        } else {
            arrow.button->SetCaption(arrow.caption);
        }
    }
    for (CEnhancedButton* button : {m_pLeftButton, m_pRightButton}) {
        button->setGeometry(0, 0, 20, 100);
        const int id = button == m_pLeftButton ? kLeftButtonId : kRightButtonId;
        connect(button, &CEnhancedButton::Clicked, this, [this, id](CEnhancedButton*, const QPoint&) { Scroll(id); });
    }
}

void CRealTimeControlBank::Layout()
{
    UpdateVisibleCount();
    const int count = static_cast<int>(m_controls.size());
    const int width = this->width();
    const bool scrolling = m_nVisible < count;
    if (scrolling)
        CreateButtons();
    if (m_pLeftButton) {
        m_pLeftButton->setVisible(scrolling);
        m_pRightButton->setVisible(scrolling);
    }
    int x = scrolling ? 21 : 0;
    int leftX = 0;
    if (count > 1) {
        if (scrolling) {
            // The row is centred together with its buttons. With three of five items visible in a
            // width of 300, off is 150 - 128 = 22, so the left button starts at 22 and the first
            // item at 43.
            const int off = width / 2 - GetRequiredWidth(m_nVisible, true) / 2;
            if (off > 0) {
                leftX = off;
                x = 21 + off;
            }
        } else {
            const int total = count * m_nItemWidth + (count - 1) * m_nGap;
            if (m_nAlignment == 1)
                x = std::max(0, width / 2 - total / 2);
            else if (m_nAlignment == 2)
                x = width - total;
        }
    }
    for (int i = 0; i < count; ++i) {
        CRealTimeLedEnhancedControl* control = m_controls[static_cast<std::size_t>(i)];
        if (i < m_nFirstVisible || i >= m_nFirstVisible + m_nVisible) {
            control->hide();
            continue;
        }
        // A lone control is centred both ways and ignores the alignment.
        if (count > 1) {
            control->setGeometry(x, 0, m_nItemWidth, m_nItemHeight);
            x += m_nItemWidth + m_nGap;
        } else {
            control->setGeometry(width / 2 - m_nItemWidth / 2, height() / 2 - m_nItemHeight / 2, m_nItemWidth,
                                 m_nItemHeight);
        }
        control->show();
    }
    if (scrolling) {
        m_pRightButton->setGeometry(x + 2, 0, 20, m_nItemHeight);
        m_pLeftButton->setGeometry(leftX, 0, 20, m_nItemHeight);
    }
}

// Moves the window by one item and stops at both ends, using the visible count of the last layout.
// Layout then shows the items that belong to the new window.
void CRealTimeControlBank::Scroll(int buttonId)
{
    const int count = static_cast<int>(m_controls.size());
    if (buttonId == kLeftButtonId && m_nFirstVisible > 0)
        --m_nFirstVisible;
    else if (buttonId == kRightButtonId && m_nFirstVisible < count - m_nVisible)
        ++m_nFirstVisible;
    for (CRealTimeLedEnhancedControl* control : m_controls)
        control->hide();
    Layout();
    repaint();
}

void CRealTimeControlBank::PaintTo(CDC* dc)
{
    // The layout must come first, because the test below uses the visible count it refreshes.
    Layout();
    if (m_nVisible < static_cast<int>(m_controls.size()))
        dc->FillSolidRect(0, 0, width(), m_nItemHeight, GetSysColor(COLOR_BTNFACE));
}

void CRealTimeControlBank::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CRealTimeControlBank::resizeEvent(QResizeEvent*)
{
    // Only the count is renewed here; the controls get their new places from Layout at the next
    // paint.
    UpdateVisibleCount();
}
