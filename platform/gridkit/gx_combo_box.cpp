#include "platform/gridkit/gx_combo_box.h"

#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdlib>

GRID_IMPLEMENT_CONTROL(CGXComboBox, CGXEditControl)
GRID_IMPLEMENT_CONTROL(CGXComboBoxWnd, CGXControl)

namespace {
void DrawDropButton(CDC* dc, const CRect& button)
{
    dc->FillSolidRect(&button, GetSysColor(COLOR_BTNFACE));
    CGXDrawingAndFormatting::Draw3dFrame(dc, button, GX_FRAME_RAISED);
    const int cx = button.left + button.Width() / 2, cy = button.top + button.Height() / 2;
    for (int i = 0; i < 4; ++i)
        dc->FillSolidRect(cx - 3 + i, cy - 1 + i, 7 - 2 * i, 1, GetSysColor(COLOR_BTNTEXT));
}
} // namespace

// --- the dropped list ----------------------------------------------------------------------

int CGXListBox::AddString(const CString& text)
{
    m_entries.push_back(text);
    return GetCount() - 1;
}

CString CGXListBox::GetText(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)] : CString();
}

int CGXListBox::SetCurSel(int index)
{
    m_nCurSel = index >= 0 && index < GetCount() ? index : -1;
    return m_nCurSel;
}

void CGXListBox::ResetContent()
{
    m_entries.clear();
    m_nCurSel = -1;
}

// --- combo box -------------------------------------------------------------------------------

CGXComboBox::CGXComboBox(CGXGridCore* grid, WORD id, UINT editId, UINT listBoxId, UINT flags)
    : CGXEditControl(grid, id), m_nEditId(editId), m_nListBoxId(listBoxId), m_nFlags(flags)
{
}

CGXComboBox::~CGXComboBox()
{
    delete m_pListWindow;
}

CRect CGXComboBox::GetButtonRect(const CRect& cell)
{
    return CRect(std::max(cell.left, cell.right - kButtonWidth - 1), cell.top + 1, cell.right - 1, cell.bottom - 1);
}

void CGXComboBox::OnFillDroppedList(CGXListBox* list)
{
    if (!m_pGrid || !list)
        return;
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    const bool filled = m_bFillWithChoiceList && style.GetIncludeChoiceList();
    if (filled)
        for (const CString& entry : GXGetChoiceLines(style.GetChoiceList()))
            list->AddString(entry);
    CString text;
    if (IsActive())
        GetCurrentText(text);
    else
        text = style.GetValue();
    if (m_nFlags & GXCOMBO_ZEROBASED) {
        list->SetCurSel(std::atoi(text));
    } else if (m_nFlags & GXCOMBO_ONEBASED) {
        list->SetCurSel(std::atoi(text) - 1);
    } else if (filled) {
        // An entry of the same length equal to the text ignoring case; the
        // last such entry stays selected.
        list->SetCurSel(-1);
        for (int i = 0; i < list->GetCount(); ++i) {
            const CString entry = list->GetText(i);
            if (entry.GetLength() == text.GetLength() && entry.CompareNoCase(text) == 0)
                list->SetCurSel(i);
        }
    }
}

BOOL CGXComboBox::DropList()
{
    if (!CurrentCellTakesInput())
        return FALSE;
    m_list.ResetContent();
    OnFillDroppedList(&m_list);
    m_bDropped = TRUE;
    QWidget* parent = m_pGrid->GetGridWidget();
    if (parent) {
        if (!m_pListWindow || m_pListWindow->parentWidget() != parent) {
            delete m_pListWindow;
            m_pListWindow = new QListWidget(parent);
            m_pListWindow->setFocusPolicy(Qt::NoFocus);
            QObject::connect(m_pListWindow, &QObject::destroyed, [this] { m_pListWindow = nullptr; });
            QObject::connect(m_pListWindow, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
                m_list.SetCurSel(m_pListWindow->row(item));
                CloseList(TRUE);
            });
        }
        m_pListWindow->clear();
        for (int i = 0; i < m_list.GetCount(); ++i)
            m_pListWindow->addItem(kalvix::ui::ToQString(m_list.GetText(i)));
        m_pListWindow->setCurrentRow(m_list.GetCurSel());
        const CRect cell = m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol);
        const int rows = std::clamp(m_list.GetCount(), 1, 8);
        m_pListWindow->setGeometry(cell.left, cell.bottom, std::max(cell.Width(), 60),
                                   rows * m_pListWindow->fontMetrics().height() + 6);
        m_pListWindow->show();
        m_pListWindow->raise();
    }
    return TRUE;
}

void CGXComboBox::CloseList(BOOL take)
{
    if (!m_bDropped)
        return;
    m_bDropped = FALSE;
    if (m_pListWindow)
        m_pListWindow->hide();
    const int chosen = m_list.GetCurSel();
    if (!take || chosen < 0 || !m_pGrid)
        return;
    CString text = m_list.GetText(chosen);
    if (m_nFlags & (GXCOMBO_ZEROBASED | GXCOMBO_ONEBASED))
        text.Format("%d", (m_nFlags & GXCOMBO_ONEBASED) ? chosen + 1 : chosen);
    SetActive(TRUE);
    SetCurrentText(text);
    Store();
}

void CGXComboBox::Init(ROWCOL row, ROWCOL col)
{
    CloseList(FALSE);
    CGXEditControl::Init(row, col);
}

void CGXComboBox::Hide()
{
    if (m_pListWindow)
        m_pListWindow->hide();
    m_bDropped = FALSE;
    CGXEditControl::Hide();
}

void CGXComboBox::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle* standard)
{
    const CRect button = GetButtonRect(rect);
    CRect text = rect;
    text.right = button.left;
    CGXEditControl::Draw(dc, text, row, col, style, standard);
    if (button.Width() > 0)
        DrawDropButton(dc, button);
}

BOOL CGXComboBox::LButtonDown(UINT flags, CPoint pt, UINT hit)
{
    // A drop-down list has no text of its own to click into: a press
    // anywhere in the cell opens (or closes) it, as on its button.
    const CRect cell = m_pGrid ? m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol) : CRect();
    if (m_pGrid && (GetButtonRect(cell).PtInRect(pt) || (IsListOnly() && cell.PtInRect(pt)))) {
        if (m_bDropped)
            CloseList(FALSE);
        else
            DropList();
        return TRUE;
    }
    return CGXEditControl::LButtonDown(flags, pt, hit);
}

BOOL CGXComboBox::DroppedKey(UINT key)
{
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        m_list.SetCurSel(key == VK_UP ? std::max(0, m_list.GetCurSel() - 1)
                                      : std::min(m_list.GetCount() - 1, m_list.GetCurSel() + 1));
        // The open list shows the entry the keys moved to.
        if (m_pListWindow)
            m_pListWindow->setCurrentRow(m_list.GetCurSel());
        return TRUE;
    case VK_RETURN: CloseList(TRUE); return TRUE;
    case VK_ESCAPE: CloseList(FALSE); return TRUE;
    default: return FALSE;
    }
}

BOOL CGXComboBox::KeyPressed(UINT message, UINT key, UINT repeat, UINT flags)
{
    if (message == WM_KEYDOWN) {
        if (m_bDropped) {
            if (DroppedKey(key))
                return TRUE;
        } else if (key == VK_F4) {
            DropList();
            return TRUE;
        }
    }
    return CGXEditControl::KeyPressed(message, key, repeat, flags);
}

BOOL CGXComboBox::OnCellKey(UINT key)
{
    if (m_bDropped)
        return DroppedKey(key);
    // The space bar opens it too: a drop-down list holds no typed text, so
    // a space would only empty it.
    if (IsListOnly() && (key == VK_DOWN || key == VK_F4 || key == VK_SPACE))
        return DropList();
    return FALSE;
}

// --- combo box window ---------------------------------------------------------------------------

namespace {
// Paints the entries of the open window through the control's DrawItem.
class CGXComboItemPainter : public QStyledItemDelegate
{
public:
    CGXComboItemPainter(CGXComboBoxWnd* control, QObject* parent) : QStyledItemDelegate(parent), m_control(control) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        CDC dc(painter);
        const QRect r = option.rect;
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED | ODS_FOCUS;
        m_control->DrawItem(&dc, CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), index.row(), state);
        dc.Detach();
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), m_control->MeasureItem());
    }

private:
    CGXComboBoxWnd* m_control;
};
} // namespace

CGXComboBoxWnd::CGXComboBoxWnd(CGXGridCore* grid, WORD id, DWORD style) : CGXControl(grid, id), m_dwStyle(style)
{
}

CGXComboBoxWnd::~CGXComboBoxWnd()
{
    delete m_pCombo;
}

int CGXComboBoxWnd::AddString(const CString& text)
{
    m_entries.push_back(text);
    if (m_pCombo)
        m_pCombo->addItem(kalvix::ui::ToQString(text));
    return GetCount() - 1;
}

void CGXComboBoxWnd::ResetContent()
{
    m_entries.clear();
    if (m_pCombo)
        m_pCombo->clear();
}

CString CGXComboBoxWnd::GetEntry(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)] : CString();
}

std::vector<CString> CGXComboBoxWnd::GetShownEntries() const
{
    if (m_bFillWithChoiceList && m_pGrid) {
        const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
        if (style.GetIncludeChoiceList())
            return GXGetChoiceLines(style.GetChoiceList());
    }
    return m_entries;
}

void CGXComboBoxWnd::DrawItem(CDC* dc, const CRect& rect, int item, UINT state)
{
    const bool selected = (state & ODS_SELECTED) && (state & ODS_FOCUS);
    dc->FillSolidRect(&rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const auto entries = GetShownEntries();
    if (item < 0 || item >= static_cast<int>(entries.size()))
        return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CRect text = rect;
    text.left += 2;
    CGXDrawingAndFormatting::DrawText(dc, entries[static_cast<size_t>(item)], &text, DT_VCENTER | DT_SINGLELINE);
}

int CGXComboBoxWnd::MeasureItem()
{
    return 15;
}

void CGXComboBoxWnd::OnGetListboxRect(CRect&)
{
}

int CGXComboBoxWnd::GetPreferredHeight()
{
    return MeasureItem() + (m_bSizeWithFrame ? 2 * m_nFrameWidth : 0);
}

void CGXComboBoxWnd::Init(ROWCOL row, ROWCOL col)
{
    CGXControl::Init(row, col);
    Hide();
}

void CGXComboBoxWnd::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle*)
{
    DrawBackground(dc, rect, style);
    const CRect button = CGXComboBox::GetButtonRect(rect);
    CRect face = rect;
    face.right = button.left;
    if (m_bInactiveDrawFrame)
        dc->Draw3dRect(&face, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    face.DeflateRect(m_nFrameWidth, m_nFrameWidth);
    if (!m_bDispChoice) {
        DrawStyleText(dc, GetCellRect(face, style), style, style.GetValue());
    } else if (style.GetIncludeValue() && !style.GetValue().IsEmpty() && face.Width() > 0 && face.Height() > 0) {
        // The face is drawn for the drawn cell's own entries.
        const ROWCOL oldRow = m_nRow, oldCol = m_nCol;
        SetCurrentCell(row, col);
        DrawItem(dc, face, std::atoi(style.GetValue()), ODS_SELECTED);
        SetCurrentCell(oldRow, oldCol);
    }
    if (button.Width() > 0)
        DrawDropButton(dc, button);
}

void CGXComboBoxWnd::Choose(int item)
{
    if (!m_pGrid || item < 0)
        return;
    CGXStyle changed;
    if (m_bDispChoice) {
        changed.SetValue(static_cast<long>(item));
    } else {
        const auto entries = GetShownEntries();
        if (item >= static_cast<int>(entries.size()))
            return;
        changed.SetValue(entries[static_cast<size_t>(item)]);
    }
    const ROWCOL row = m_nRow, col = m_nCol;
    m_pGrid->SetStyleRange(CGXRange(row, col), &changed, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
    m_pGrid->OnClickedButtonRowCol(row, col);
}

void CGXComboBoxWnd::ShowComboWindow()
{
    QWidget* parent = m_pGrid ? m_pGrid->GetGridWidget() : nullptr;
    if (!parent)
        return;
    if (!m_pCombo || m_pCombo->parentWidget() != parent) {
        delete m_pCombo;
        m_pCombo = new QComboBox(parent);
        m_pCombo->setItemDelegate(new CGXComboItemPainter(this, m_pCombo));
        m_pCombo->setFocusPolicy(Qt::NoFocus);
        QObject::connect(m_pCombo, &QObject::destroyed, [this] { m_pCombo = nullptr; });
        QObject::connect(m_pCombo, QOverload<int>::of(&QComboBox::activated), [this](int index) { Choose(index); });
    }
    const QSignalBlocker block(m_pCombo);
    m_pCombo->clear();
    for (const CString& entry : GetShownEntries())
        m_pCombo->addItem(kalvix::ui::ToQString(entry));
    const CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    int index = std::atoi(style.GetValue());
    if (!m_bDispChoice) {
        const auto entries = GetShownEntries();
        index = static_cast<int>(std::find(entries.begin(), entries.end(), style.GetValue()) - entries.begin());
    }
    m_pCombo->setCurrentIndex(index);
    CRect cell = m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol);
    if (m_bOneLineHigh) {
        const int height = m_pCombo->fontMetrics().height() + 2;
        const DWORD v = style.GetVerticalAlignment();
        const int top = v == GX_BOTTOM    ? cell.bottom - height
                        : v == GX_VCENTER ? cell.top + (cell.Height() - height) / 2
                                          : cell.top;
        cell = CRect(cell.left, top, cell.right, top + height);
    }
    m_pCombo->setGeometry(kalvix::ui::ToQRect(cell));
    m_pCombo->show();
}

BOOL CGXComboBoxWnd::LButtonDown(UINT, CPoint pt, UINT)
{
    if (!CurrentCellTakesInput())
        return FALSE;
    if (!m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol).PtInRect(pt))
        return FALSE;
    ShowComboWindow();
    if (m_pCombo)
        m_pCombo->showPopup();
    return TRUE;
}

BOOL CGXComboBoxWnd::OnCellKey(UINT key)
{
    if ((key != VK_DOWN && key != VK_F4 && key != VK_SPACE) || !CurrentCellTakesInput())
        return FALSE;
    ShowComboWindow();
    if (m_pCombo)
        m_pCombo->showPopup();
    return TRUE;
}

BOOL CGXComboBoxWnd::KeyPressed(UINT message, UINT key, UINT, UINT)
{
    if (message != WM_KEYDOWN || !CurrentCellTakesInput())
        return FALSE;
    const int count = static_cast<int>(GetShownEntries().size());
    const int current = std::atoi(m_pGrid->LookupStyleRowCol(m_nRow, m_nCol).GetValue());
    if (key == VK_DOWN && current + 1 < count) {
        Choose(current + 1);
        return TRUE;
    }
    if (key == VK_UP && current > 0) {
        Choose(current - 1);
        return TRUE;
    }
    return FALSE;
}

void CGXComboBoxWnd::Hide()
{
    if (m_pCombo)
        m_pCombo->hide();
}
