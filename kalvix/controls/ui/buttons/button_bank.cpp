/*
 * Keeps a set of buttons in rows, forwards their clicks and follows their drags. Connect wires
 * each added or inserted button to the bank's handlers, which adjust latch states or the drag
 * rectangle before the bank emits its own signal. ArrangeButtons, PlaceButtons and paintEvent each
 * walk the button vector in steps of PerRow, and the row gap tables belong to these computed rows.
 * Adding, removing or exchanging buttons changes only the vector, so ArrangeButtons has to follow
 * before size and positions match again.
 */
#include "kalvix/controls/ui/buttons/button_bank.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <QMouseEvent>

#include <algorithm>

// --- CEnhancedDragDropButton -----------------------------------------------

CEnhancedDragDropButton::CEnhancedDragDropButton(QWidget* parent) : CEnhancedButton(parent) {}

CEnhancedDragDropButton::~CEnhancedDragDropButton() = default;

// A drag starts on the left press itself, with no minimum distance, so a plain click also ends in
// a Drop.
void CEnhancedDragDropButton::mousePressEvent(QMouseEvent* event)
{
    CEnhancedButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || m_bDragging)
        return;
    // The capture keeps moves and the release coming when the pointer leaves the button.
    SetCapture(true);
    emit DragStart(this, event->pos());
    // Set after the signal, so directly connected slots of DragStart still see IsDragging as 0.
    m_bDragging = 1;
}

void CEnhancedDragDropButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        emit DragMove(this, event->pos());
        return;
    }
    CEnhancedButton::mouseMoveEvent(event);
}

void CEnhancedDragDropButton::mouseReleaseEvent(QMouseEvent* event)
{
    CEnhancedButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_bDragging)
        return;
    SetCapture(false);
    // The flag is cleared after the signal, so directly connected slots of Drop still see the drag
    // as running.
    emit Drop(this, event->pos());
    m_bDragging = 0;
}

// --- CButtonBank -------------------------------------------------------------

CButtonBank::CButtonBank(QWidget* parent) : QWidget(parent), m_clrBorderFill(GetSysColor(COLOR_BTNFACE)) {}

CButtonBank::~CButtonBank()
{
    // Runs before QWidget deletes the children, since only FreeButton releases their user data.
    RemoveAll();
}

void CButtonBank::Connect(CEnhancedButton* button)
{
    // UniqueConnection makes a second Connect of the same button harmless; otherwise each click
    // would be handled twice.
    connect(button, &CEnhancedButton::Clicked, this, &CButtonBank::OnButtonClicked, Qt::UniqueConnection);
    connect(button, &CEnhancedButton::RightClicked, this, &CButtonBank::OnButtonRightClicked, Qt::UniqueConnection);
    if (auto* drag = qobject_cast<CEnhancedDragDropButton*>(button)) {
        connect(drag, &CEnhancedDragDropButton::DragStart, this, &CButtonBank::OnDragStart, Qt::UniqueConnection);
        connect(drag, &CEnhancedDragDropButton::DragMove, this, &CButtonBank::OnDragMove, Qt::UniqueConnection);
        connect(drag, &CEnhancedDragDropButton::Drop, this, &CButtonBank::OnDrop, Qt::UniqueConnection);
    }
}

void CButtonBank::AddButton(CEnhancedButton* button)
{
    if (!button)
        return;
    m_buttons.push_back(button);
    button->setParent(this);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    button->show();
    Connect(button);
}

// Leaves the button's parent and visibility as they are. An index equal to the count is refused,
// so an empty bank can be filled only through AddButton.
int CButtonBank::InsertButton(CEnhancedButton* button, int index)
{
    if (!button || index < 0 || index >= GetButtonCount())
        return 0;
    m_buttons.insert(m_buttons.begin() + index, button);
    Connect(button);
    return 1;
}

CEnhancedButton* CButtonBank::GetButton(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

// Compares pointers without following them; null or a foreign button gives -1, which GetButton
// turns into null.
int CButtonBank::IndexOf(const CEnhancedButton* button) const
{
    const auto it = std::find(m_buttons.begin(), m_buttons.end(), button);
    return it == m_buttons.end() ? -1 : static_cast<int>(it - m_buttons.begin());
}

int CButtonBank::CountLatched() const
{
    return static_cast<int>(std::count_if(m_buttons.begin(), m_buttons.end(),
                                          [](const CEnhancedButton* b) { return b->GetState() == 2; }));
}

int CButtonBank::EnableButton(int index, BOOL enable)
{
    CEnhancedButton* button = GetButton(index);
    if (!button)
        return 0;
    button->setEnabled(enable != 0);
    return 1;
}

int CButtonBank::EnableButtonByPointer(CEnhancedButton* button, BOOL enable)
{
    return IndexOf(button) < 0 ? 0 : EnableButton(IndexOf(button), enable);
}

// The user data must be null or an int created with new, because it is deleted as one.
void CButtonBank::FreeButton(CEnhancedButton* button)
{
    if (!button)
        return;
    delete static_cast<int*>(button->GetUserData());
    button->SetUserData(nullptr);
    delete button;
}

int CButtonBank::RemoveButton(int index)
{
    CEnhancedButton* button = GetButton(index);
    if (!button)
        return 0;
    // Taken out of the vector before it is freed, so the bank holds no dangling pointer. Later
    // buttons move down by one index.
    m_buttons.erase(m_buttons.begin() + index);
    FreeButton(button);
    return 1;
}

int CButtonBank::RemoveButtonByPointer(CEnhancedButton* button)
{
    const int index = IndexOf(button);
    return index < 0 ? 0 : RemoveButton(index);
}

int CButtonBank::RemoveAll()
{
    std::vector<CEnhancedButton*> buttons;
    // The bank is already empty while the buttons are destroyed, so anything their destruction
    // sets off finds no half-freed entries.
    buttons.swap(m_buttons);
    for (CEnhancedButton* button : buttons)
        FreeButton(button);
    return 1;
}


int CButtonBank::ExchangeButtons(int first, int second)
{
    if (!GetButton(first) || !GetButton(second))
        return 0;
    std::swap(m_buttons[static_cast<size_t>(first)], m_buttons[static_cast<size_t>(second)]);
    return 1;
}

// A button not in the bank becomes index -1 and the exchange returns 0.
int CButtonBank::ExchangeButtons(CEnhancedButton* first, CEnhancedButton* second)
{
    return ExchangeButtons(IndexOf(first), IndexOf(second));
}

// Overwrites all earlier row settings, so it belongs before the per-row setters; until it has run
// the tables are empty and those setters do nothing. The count does not shape the layout: 7
// buttons at 3 per row take three rows whatever is set here.
void CButtonBank::SetRowCount(int rows)
{
    m_nRows = rows;
    const size_t n = static_cast<size_t>(std::max(rows, 0));
    m_rowHorizontalGaps.assign(n, 2);
    m_rowVerticalGaps.assign(n, 2);
    m_rowSeparators.assign(n, 0);
}

void CButtonBank::SetRowHorizontalGap(int row, UINT pixels)
{
    if (row >= 0 && row < static_cast<int>(m_rowHorizontalGaps.size()))
        m_rowHorizontalGaps[static_cast<size_t>(row)] = pixels;
}

void CButtonBank::SetRowVerticalGap(int row, UINT pixels)
{
    if (row >= 0 && row < static_cast<int>(m_rowVerticalGaps.size()))
        m_rowVerticalGaps[static_cast<size_t>(row)] = pixels;
}

void CButtonBank::SetRowSeparator(int row, UINT on)
{
    if (row >= 0 && row < static_cast<int>(m_rowSeparators.size()))
        m_rowSeparators[static_cast<size_t>(row)] = on;
}

// The caller picks the value for a row beyond the table: ArrangeButtons passes 2, the other walks
// 0. There is no lower check, so row must not be negative.
UINT CButtonBank::HorizontalGap(int row, UINT missing) const
{
    return row < static_cast<int>(m_rowHorizontalGaps.size()) ? m_rowHorizontalGaps[static_cast<size_t>(row)] : missing;
}

UINT CButtonBank::VerticalGap(int row, UINT missing) const
{
    return row < static_cast<int>(m_rowVerticalGaps.size()) ? m_rowVerticalGaps[static_cast<size_t>(row)] : missing;
}

// The result is at least 1, so the loops that step by it always advance.
int CButtonBank::PerRow() const
{
    // A bank without a positive row length lays all its buttons in one row.
    return m_nButtonsPerRow > 0 ? m_nButtonsPerRow : std::max(GetButtonCount(), 1);
}

// A button is laid out at its saved size limit; one never measured (a
// fixed-size button, say) at its own size.
QSize CButtonBank::ButtonExtent(const CEnhancedButton& button)
{
    const CRect limit = button.GetSizeLimit();
    if (limit.Width() > 0 && limit.Height() > 0)
        return {limit.Width(), limit.Height()};
    return button.size();
}

// Each button counts with its gap, the last in a row too. Five 20 x 20 buttons at 3 per row with
// gaps of 2 make rows of 66 and 44 by 22 each, so the bank becomes 66 x 44, or 69 x 47 with a
// border.
int CButtonBank::ArrangeButtons()
{
    const int perRow = PerRow();
    int width = 0;
    int height = 0;
    for (int first = 0, row = 0; first < GetButtonCount(); first += perRow, ++row) {
        const int h = static_cast<int>(HorizontalGap(row, 2));
        const int v = static_cast<int>(VerticalGap(row, 2));
        int rowWidth = 0;
        int rowHeight = 0;
        // The last row may hold fewer than perRow buttons.
        for (int i = first; i < std::min(first + perRow, GetButtonCount()); ++i) {
            const QSize extent = ButtonExtent(*m_buttons[static_cast<size_t>(i)]);
            rowWidth += extent.width() + h;
            rowHeight = std::max(rowHeight, extent.height() + v);
        }
        width = std::max(width, rowWidth);
        height += rowHeight;
    }
    // PlaceButtons shifts the rows by 2 inside a border; the third pixel lies on the far side.
    if (m_bBorder) {
        width += 3;
        height += 3;
    }
    resize(width, height);
    // In a layout the bank takes the room its rows need.
    setMinimumSize(width, height);
    updateGeometry();
    raise();
    // Kept for the frame in paintEvent, which uses this size even when a layout makes the widget
    // larger.
    m_nWidth = width;
    m_nHeight = height;
    PlaceButtons();
    update();
    return 1;
}

// Places the rows from the top left, each as high as its tallest button plus the row's vertical
// gap.
void CButtonBank::PlaceButtons()
{
    const int perRow = PerRow();
    const int startX = m_bBorder ? 2 : 0;
    int y = m_bBorder ? 2 : 0;
    for (int first = 0, row = 0; first < GetButtonCount(); first += perRow, ++row) {
        const int h = static_cast<int>(HorizontalGap(row, 0));
        const int v = static_cast<int>(VerticalGap(row, 0));
        int x = startX;
        int rowHeight = 0;
        for (int i = first; i < std::min(first + perRow, GetButtonCount()); ++i) {
            CEnhancedButton* button = m_buttons[static_cast<size_t>(i)];
            const QSize extent = ButtonExtent(*button);
            button->setGeometry(x, y, extent.width(), extent.height());
            button->RedrawNow();
            x += extent.width() + h;
            rowHeight = std::max(rowHeight, extent.height() + v);
        }
        y += rowHeight;
    }
}

void CButtonBank::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    if (m_bBorder) {
        CPen pen(PS_SOLID, 1, m_clrLine);
        CBrush brush(m_clrBorderFill);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        dc.Rectangle(0, 0, m_nWidth, m_nHeight);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    // The separator bands in the rows' vertical gaps.
    const int perRow = PerRow();
    // Repeats the placement walk to find where each row's gap lies.
    int y = m_bBorder ? 2 : 0;
    for (int first = 0, row = 0; first < GetButtonCount(); first += perRow, ++row) {
        const int v = static_cast<int>(VerticalGap(row, 0));
        int rowHeight = 0;
        for (int i = first; i < std::min(first + perRow, GetButtonCount()); ++i)
            rowHeight = std::max(rowHeight, m_buttons[static_cast<size_t>(i)]->GetSizeLimit().Height() + v);
        if (row < static_cast<int>(m_rowSeparators.size()) && m_rowSeparators[static_cast<size_t>(row)]) {
            // The line runs 2 pixels below the buttons and the band fills the gap up to 1 pixel
            // before the next row. With y 0, buttons 20 high and a gap of 10, the line is at 22
            // and the band covers 23 to 29; a gap of 4 or less leaves no band.
            const int s = y + rowHeight - v + 2;
            CPen pen(PS_SOLID, 1, m_clrLine);
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(1, s);
            dc.LineTo(width() - 1, s);
            dc.SelectObject(old);
            const CRect band(1, s + 1, width() - 1, y + rowHeight - 1);
            dc.FillSolidRect(&band, m_clrSeparatorFill);
        }
        y += rowHeight;
    }
    if (!m_rcDrag.IsRectEmpty())
        dc.DrawFocusRect(&m_rcDrag);
}

// The limit counts the buttons that have to stay unlatched, and -1 turns it off. With 5 buttons
// and a limit of 4, the first latch leaves 4 and is accepted; a second leaves 3 and either
// replaces the first or is undone.
void CButtonBank::OnButtonClicked(CEnhancedButton* button, const QPoint& point)
{
    const int index = IndexOf(button);
    if (index >= 0 && button->GetState() == CEnhancedButton::StateLatched && m_nLatchLimit != -1) {
        // The clicked button is already latched here and is part of the count.
        const int latched = CountLatched();
        if (GetButtonCount() - latched >= m_nLatchLimit) {
            m_nLastLatched = index;
        } else if (m_bSingleLatch) {
            // The recorded index may no longer name a button; then nothing is released.
            if (CEnhancedButton* last = GetButton(m_nLastLatched)) {
                last->SetState(CEnhancedButton::StateNormal);
                last->RedrawNow();
            }
            m_nLastLatched = index;
        } else {
            button->SetState(CEnhancedButton::StateNormal);
            button->RedrawNow();
        }
    }
    // Sent even when the latch was undone, and after the states are settled.
    emit ButtonClicked(button, point);
}

// Acts as a switch for the others: if an enabled toggle button is still in the normal state, all
// enabled toggles are latched, otherwise they are released. The clicked button ends up normal, and
// the latch limit plays no part.
void CButtonBank::OnButtonRightClicked(CEnhancedButton* button, const QPoint& point)
{
    if (m_bRightClickSelectsOthers && IndexOf(button) >= 0 && button->isEnabled() &&
        button->GetState() != CEnhancedButton::StateDisabled) {
        // Decided in a pass of its own, because the next loop changes the very states it depends
        // on.
        bool othersAllLatched = true;
        for (CEnhancedButton* other : m_buttons)
            if (other != button && other->isEnabled() && other->GetState() == CEnhancedButton::StateNormal &&
                other->GetPushOnPushOff())
                othersAllLatched = false;
        for (CEnhancedButton* other : m_buttons) {
            if (other == button || !other->isEnabled() || other->GetState() == CEnhancedButton::StateDisabled)
                continue;
            if (othersAllLatched || !other->GetPushOnPushOff())
                other->SetState(CEnhancedButton::StateNormal);
            else
                other->SetState(CEnhancedButton::StateLatched);
            other->RedrawNow();
        }
        button->SetState(CEnhancedButton::StateNormal);
        button->RedrawNow();
    }
    emit ButtonRightClicked(button, point);
}

void CButtonBank::OnDragStart(CEnhancedButton* button, const QPoint& point)
{
    if (!button)
        return;
    // Kept in global coordinates, so later moves can be compared whatever widget they are reported
    // in.
    m_ptDragStart = button->mapToGlobal(point);
    CRect limit = button->GetSizeLimit();
    // mapTo requires the bank to be an ancestor of the button.
    const QPoint corner = button->mapTo(this, QPoint(limit.left, limit.top));
    limit.OffsetRect(corner.x() - limit.left, corner.y() - limit.top);
    m_ptDragStartCorner = corner;
    m_rcDrag = limit;
    setCursor(Qt::ClosedHandCursor);
    update();
}

void CButtonBank::OnDragMove(CEnhancedButton* button, const QPoint& point)
{
    if (!button)
        return;
    // Always counted from the start, so rounding or skipped moves do not add up: a corner at (10,
    // 10) and a pointer gone from (100, 100) to (130, 105) give (40, 15).
    const QPoint moved = m_ptDragStartCorner + (button->mapToGlobal(point) - m_ptDragStart);
    const CRect limit = button->GetSizeLimit();
    m_rcDrag = CRect(moved.x(), moved.y(), moved.x() + limit.Width(), moved.y() + limit.Height());
    setCursor(Qt::ClosedHandCursor);
    update();
}

void CButtonBank::OnDrop(CEnhancedButton* button, const QPoint& point)
{
    // Emptied before the signal, so receivers already find no drag rectangle.
    m_rcDrag.SetRectEmpty();
    update();
    unsetCursor();
    // Without a drop target the bank's parent is passed, which is null for a bank that has none.
    QWidget* receiver = parentWidget();
    if (auto* drag = qobject_cast<CEnhancedDragDropButton*>(button); drag && drag->GetDropTarget())
        receiver = drag->GetDropTarget();
    emit ButtonDropped(receiver, button, point);
}
