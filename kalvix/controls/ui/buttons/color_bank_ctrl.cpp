/*
 * Shows a palette as a grid of cells and wraps that grid in a small dialog. A click on a cell, or
 * an arrow key caught by the dialog, ends in Select, which changes the index and repaints at once;
 * a click then also sends a registered message to the grid's parent. The dialog listens for that
 * message and in popup mode treats it as OK: it copies the grid's index into its own field and
 * posts a second message to its own parent. The palette is a borrowed pointer, and palette and
 * columns must be set before CalcSize can give a useful size.
 */
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/controls/ui/buttons/subclassed_button.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/registered_message.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

#include <cmath>

namespace {

// One value in milliseconds for all banks of the process; zero or less makes mousePressEvent skip
// the pause.
int& ColorBankPauseMs()
{
    static int ms = 200;
    return ms;
}

UINT ColorBankSelectedMessage()
{
    static const UINT message = RegisterWindowMessage(kColorBankSelectedMessage);
    return message;
}

UINT SelectColorDlgSelectedMessage()
{
    static const UINT message = RegisterWindowMessage(kSelectColorDlgSelectedMessage);
    return message;
}

} // namespace

// --- CColorBankCtrl ----------------------------------------------------------

CColorBankCtrl::CColorBankCtrl(QWidget* parent) : QWidget(parent)
{
    // Promises Qt that painting covers the whole widget, so PaintTo has to start by filling the
    // full area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CColorBankCtrl::~CColorBankCtrl() = default;

void CColorBankCtrl::SetSelectionPauseMs(int ms)
{
    ColorBankPauseMs() = ms;
}

int CColorBankCtrl::PaletteSize() const
{
    return m_pPalette ? m_pPalette->GetPaletteSize() : 0;
}

CRect CColorBankCtrl::CalcSize()
{
    if (m_nColumns <= 0)
        return CRect(0, 0, 0, 0);
    // Rounds up, so 17 colours in 8 columns give (17 + 7) / 8 = 3 rows. m_nRows is set only here,
    // so GetRows is current only after this call.
    m_nRows = (PaletteSize() + m_nColumns - 1) / m_nColumns;
    // There is one gap more than there are cells each way: 8 columns need 8 * 30 + 9 * 4 = 276
    // pixels with the default sizes.
    CRect size(0, 0, m_nColumns * m_nCellWidth + (m_nColumns + 1) * m_nGap,
               m_nRows * m_nCellHeight + (m_nRows + 1) * m_nGap);
    if (m_bBorder) {
        size.right += 2;
        size.bottom += 2;
    }
    return size;
}

void CColorBankCtrl::Select(int index)
{
    if (index == m_nSelected)
        return;
    m_nSelected = index;
    // repaint() paints before it returns, so the flag must be set first.
    m_bNeedsRedraw = 1;
    repaint();
}

void CColorBankCtrl::MoveLeft()
{
    const int count = PaletteSize();
    if (count <= 0)
        return;
    const int target = m_nSelected - 1;
    Select(target < 0 ? count - 1 : target);
}

void CColorBankCtrl::MoveRight()
{
    const int count = PaletteSize();
    if (count <= 0)
        return;
    const int target = m_nSelected + 1;
    Select(target > count - 1 ? 0 : target);
}

void CColorBankCtrl::MoveDown()
{
    const int count = PaletteSize();
    if (count <= 0 || m_nColumns <= 0)
        return;
    // Past the end the move goes on at the top of the next column. With 20 colours in 8 columns,
    // 18 gives 26, so 18 % 8 + 1 = 3; from 15, in the last column, it wraps to 0.
    int target = m_nSelected + m_nColumns;
    if (target > count - 1) {
        target = m_nSelected % m_nColumns + 1;
        if (target >= m_nColumns)
            target = 0;
    }
    Select(target);
}

void CColorBankCtrl::MoveUp()
{
    const int count = PaletteSize();
    if (count <= 0 || m_nColumns <= 0)
        return;
    int target = m_nSelected - m_nColumns;
    // The reverse of MoveDown: above the top row it goes to the foot of the column to the left.
    // With 20 colours in 8 columns, 3 goes to 2 + 16 = 18; 6 would give 5 + 16 = 21, which the
    // short last row lacks, so one row is taken off and 13 is chosen.
    if (target < 0) {
        const int rows = (count + m_nColumns - 1) / m_nColumns;
        int column = m_nSelected - 1;
        if (column < 0)
            column = m_nColumns - 1;
        target = column + m_nColumns * (rows - 1);
        if (target > count - 1)
            target -= m_nColumns;
    }
    Select(target);
}

int CColorBankCtrl::HitTest(const QPoint& point) const
{
    if (m_nColumns <= 0)
        return -1;
    // The gap above and left of a cell counts as that cell: with a pitch of 34 pixels, x = 35 is
    // already column 1, though its cell is drawn from 38. Truncation towards zero also puts pixel
    // 0 in the first row or column.
    const int row = static_cast<int>(std::trunc((point.y() - 1) / static_cast<double>(m_nGap + m_nCellHeight)));
    const int column = static_cast<int>(std::trunc((point.x() - 1) / static_cast<double>(m_nGap + m_nCellWidth)));
    // The margin right of the last column belongs to no cell (it would count
    // as the first cell of the next row).
    if (column < 0 || column >= m_nColumns || row < 0)
        return -1;
    const int index = row * m_nColumns + column;
    return index < PaletteSize() ? index : -1;
}

void CColorBankCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = HitTest(event->pos());
    if (index < 0)
        return;
    // Select has already repainted, so the new mark is visible while the thread sleeps. A click on
    // the cell already selected skips the pause but is still reported.
    if (index != m_nSelected) {
        Select(index);
        if (ColorBankPauseMs() > 0)
            QThread::msleep(static_cast<unsigned long>(ColorBankPauseMs()));
    }
    // Packs y into the upper and x into the lower 16 bits: the point (40, 30) becomes 0x001E0028.
    const WPARAM where = (static_cast<WPARAM>(event->pos().y()) << 16) | (static_cast<WPARAM>(event->pos().x()) & 0xFFFF);
    // This comes last because in popup mode the dialog's handler runs OnOK from within the call.
    if (QWidget* parent = parentWidget())
        SendMessage(parent, ColorBankSelectedMessage(), where, reinterpret_cast<LPARAM>(this));
}

void CColorBankCtrl::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CColorBankCtrl::PaintTo(CDC* target)
{
    PaintCached(target, m_pCache, m_bNeedsRedraw, width(), height(), [this](CDC* memory, int w, int h) {
        const CRect all(0, 0, w, h);
        memory->FillSolidRect(&all, RGB(255, 255, 255));
        CBrush white(RGB(255, 255, 255));
        CBrush* oldBrush = memory->SelectObject(&white);
        int x = m_nGap;
        int y = m_nGap;
        for (int i = 0; i < PaletteSize(); ++i) {
            const CRect cell(x, y, x + m_nCellWidth, y + m_nCellHeight);
            const COLORREF colour = m_pPalette->GetPaletteColour(i);
            if (i != m_nSelected) {
                // The pen lives only in this block, so the old one is selected back before it
                // ends.
                CPen pen(PS_SOLID, 1, RGB(0x8C, 0x8C, 0x8C));
                CPen* oldPen = memory->SelectObject(&pen);
                memory->Rectangle(&cell);
                memory->SelectObject(oldPen);
                CRect inner = cell;
                inner.DeflateRect(1, 1);
                memory->FillSolidRect(&inner, colour);
            } else {
                // The thick frame reaches into the gap around the cell. Inside it a white ring 3
                // pixels wide is left, so a 30 x 20 cell shows its colour on 22 x 12 pixels.
                CPen pen(PS_SOLID, 3, RGB(0x1E, 0x1E, 0x1E));
                CPen* oldPen = memory->SelectObject(&pen);
                CRect outer = cell;
                outer.InflateRect(1, 1);
                memory->Rectangle(&outer);
                memory->SelectObject(oldPen);
                CRect inner = cell;
                inner.DeflateRect(1, 1);
                memory->FillSolidRect(&inner, RGB(255, 255, 255));
                inner.DeflateRect(3, 3);
                memory->FillSolidRect(&inner, colour);
            }
            x += m_nCellWidth + m_nGap;
            if (m_nColumns > 0 && (i + 1) % m_nColumns == 0) {
                x = m_nGap;
                y += m_nCellHeight + m_nGap;
            }
        }
        memory->SelectObject(oldBrush);
    });
}

// --- CSelectColorDlg -------------------------------------------------------

CSelectColorDlg::CSelectColorDlg(QWidget* parent) : CDialog(IDD_SELECT_COLOR, parent)
{
    // The dialog's template: the bank's placeholder, a separator line and
    // the two buttons.
    auto* placeholder = new QWidget(this);
    // OnInitDialog measures from this position and height when it moves the controls below the
    // bank.
    placeholder->setGeometry(7, 7, 200, 100);
    AddControl(placeholder, IDC_SELECT_COLOR_PLACEHOLDER);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setGeometry(7, 112, 200, 2);
    AddControl(separator, IDC_SELECT_COLOR_SEPARATOR);
    m_pOK = new CSubclassedButton(this);
    m_pOK->setText("OK");
    m_pOK->setDefault(true);
    m_pOK->setGeometry(72, 120, 64, 23);
    AddControl(m_pOK, IDOK);
    m_pCancel = new CSubclassedButton(this);
    m_pCancel->setText("Cancel");
    m_pCancel->setGeometry(143, 120, 64, 23);
    AddControl(m_pCancel, IDCANCEL);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    resize(214, 150);
    // Outside popup mode a click only moves the selection, and the OK button ends the dialog.
    kalvix::ui::OnWindowMessage(this, ColorBankSelectedMessage(), [this](CWindowMessageEvent&) {
        if (m_bPopupMode)
            OnOK();
        return LRESULT(0);
    });
}

CSelectColorDlg::~CSelectColorDlg() = default;

BOOL CSelectColorDlg::OnInitDialog()
{
    if (m_bPopupMode)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    CDialog::OnInitDialog();
    QWidget* placeholder = GetDlgItem(IDC_SELECT_COLOR_PLACEHOLDER);
    QWidget* separator = GetDlgItem(IDC_SELECT_COLOR_SEPARATOR);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    QWidget* ok = GetDlgItem(IDOK);
    // Returning here leaves m_pBank null, which is why OnOK and keyPressEvent test it.
    if (!placeholder || !separator || !cancel || !ok)
        return 0;
    placeholder->hide();
    QRect p = placeholder->geometry();
    if (m_bPopupMode)
        p.moveTopLeft(QPoint(5, 5));
    m_pBank = new CColorBankCtrl(this);
    kalvix::ui::SetControlId(m_pBank, IDC_SELECT_COLOR_BANK);
    m_pBank->SetBorder(true);
    m_pBank->setGeometry(p);
    m_pBank->SetColumns(8);
    m_pBank->SetPalette(m_pPalette);
    m_pBank->SetSelectedIndex(m_nSelectedIndex);
    // The size depends on border, columns and palette, so it is taken after those setters; the
    // first geometry only gave the position.
    const CRect b = m_pBank->CalcSize();
    m_pBank->setGeometry(p.left(), p.top(), b.Width(), b.Height());
    m_pBank->show();
    if (m_bPopupMode) {
        separator->hide();
        cancel->hide();
        // OK is shrunk to nothing, not hidden, so to Qt it still counts as a visible widget.
        ok->resize(0, 0);
        resize(2 * 5 + b.Width(), 2 * 5 + b.Height());
        // A zero in either coordinate means that no position was given.
        if (m_nPopupX != 0 && m_nPopupY != 0)
            move(m_nPopupX, m_nPopupY);
    } else {
        const QRect s = separator->geometry();
        const QRect c = cancel->geometry();
        const QRect o = ok->geometry();
        // How much taller the bank is than its placeholder; negative moves the controls up. With
        // the constructor's layout, 16 colours need 54 pixels, so d = -46, the separator goes from
        // 112 to 66 and the buttons from 120 to 74.
        const int d = b.Height() - p.height();
        separator->setGeometry(p.left(), s.top() + d, b.Width(), s.height());
        const int cancelTop = s.top() + d + (c.top() - s.top());
        cancel->move(s.left() + b.Width() - c.width(), cancelTop);
        ok->move(cancel->x() - (c.left() - o.left()), cancelTop);
        resize(2 * p.left() + b.Width(), c.height() + cancelTop + 8);
    }
    m_pOK->m_bWantArrows = 1;
    m_pCancel->m_bWantArrows = 1;
    setFocus();
    return 0;
}

void CSelectColorDlg::OnOK()
{
    // Copied before the message goes out, because CColorPopup reads the dialog's field, not the
    // bank's.
    if (m_pBank)
        m_nSelectedIndex = m_pBank->GetSelectedIndex();
    // Posted, not sent, so the owner closes the dialog only after this handler has finished.
    if (m_bPopupMode && parentWidget())
        PostMessage(parentWidget(), SelectColorDlgSelectedMessage(), 0, 0);
    CDialog::OnOK();
}

void CSelectColorDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        if (m_pOK && m_pOK->hasFocus())
            OnOK();
        else if (m_pCancel && m_pCancel->hasFocus())
            OnCancel();
        break;
    case Qt::Key_Left:
        if (m_pBank)
            m_pBank->MoveLeft();
        break;
    case Qt::Key_Up:
        if (m_pBank)
            m_pBank->MoveUp();
        break;
    case Qt::Key_Right:
        if (m_pBank)
            m_pBank->MoveRight();
        break;
    case Qt::Key_Down:
        if (m_pBank)
            m_pBank->MoveDown();
        break;
    default:
        break;
    }
    CDialog::keyPressEvent(event);
}

void ReleaseSelectColorDlg(CSelectColorDlg*& picker)
{
    if (picker == nullptr)
        return;
    CSelectColorDlg* released = picker;
    // Cleared before hide(), so code that hiding sets off already finds no picker.
    picker = nullptr;
    released->hide();
    released->deleteLater();
}
