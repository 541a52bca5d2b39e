/*
 * Lets the user add, edit and delete a run's memos in a grid, working on copies that reach the run
 * only when the dialog is accepted. The free functions handle grid and list for a caller that
 * passes them in; the dialog adds the state and the buttons. Grid row r shows m_memos[r - 1], row
 * 0 being the titles, and every change has to keep the two in step. The exception is the
 * placeholder row of an empty list, flagged by m_placeholder, which belongs to no memo. Text typed
 * into a cell comes back through the grid's data change notification.
 */
#include "kalvix/dialogs/ui/runfile/memo_management_dlg.h"

#include "grid/grid.h"
#include "kalvix/dialogs/runfile/memo_placement.h"
#include "kalvix/dialogs/ui/runfile/add_memo_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/run/vekfile.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace memo_management_local {
constexpr UINT kMemoNumberTitle = 2565;
constexpr UINT kMemoTextTitle = 2566;
constexpr UINT kNoMemosText = 2567;
constexpr UINT kMemoColumnWidths = 24142;
constexpr COLORREF kNoMemosBackground = 0xE1E1E1;
constexpr DWORD kMemoGridNotifications = 1024 | 16;

CString MemoText(UINT id)
{
    return CString(LoadStringText(id));
}
} // namespace memo_management_local

// Creates the buttons as children of the dialog, which therefore owns them; the returned struct
// only points to them. Connecting them to actions is left to the caller.
SMemoListButtons AddMemoListButtons(CDialog* dialog, QBoxLayout* side, int addId, int editId, int deleteId,
                                    int deleteAllId)
{
    SMemoListButtons buttons;
    buttons.add = new QPushButton(QStringLiteral("Add..."), dialog);
    buttons.edit = new QPushButton(QStringLiteral("Edit..."), dialog);
    buttons.remove = new QPushButton(QStringLiteral("Delete"), dialog);
    buttons.removeAll = new QPushButton(QStringLiteral("Delete All"), dialog);
    dialog->AddControl(buttons.add, addId);
    dialog->AddControl(buttons.edit, editId);
    dialog->AddControl(buttons.remove, deleteId);
    dialog->AddControl(buttons.removeAll, deleteAllId);
    for (QPushButton* button : {buttons.add, buttons.edit, buttons.remove, buttons.removeAll}) {
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter could then
        // press one of these.
        button->setAutoDefault(false);
        side->addWidget(button);
    }
    // The stretch takes up the spare height and keeps the dialog's own buttons at the bottom of
    // the column.
    side->addStretch();
    auto* box = CreateDialogButtons(dialog, dialog->GetTemplateId());
    box->setOrientation(Qt::Vertical);
    side->addWidget(box);
    return buttons;
}

// Removes a memo and its grid row together. Returns false, with nothing changed, for the title
// row, for 0 (no current cell) and for rows past the end. When the last memo goes, the grid is
// left without rows and the caller has to show the placeholder.
bool DeleteMemoListRow(CGXGrid* grid, std::vector<CMemo>& memos, int row)
{
    if (row < 1 || row > static_cast<int>(memos.size()))
        return false;
    memos.erase(memos.begin() + (row - 1));
    grid->RemoveRows(static_cast<ROWCOL>(row), static_cast<ROWCOL>(row));
    // The selection stays at the same row, which now holds the following memo, or moves up at the
    // end: deleting row 3 of 3 leaves two memos and selects row 2, deleting row 1 selects row 1
    // again.
    if (!memos.empty())
        grid->SetCurrentCell(static_cast<ROWCOL>(std::min(row, static_cast<int>(memos.size()))), 1);
    return true;
}

// Copies the grid's text into the memo, cut to maxText. Other columns and rows without a memo are
// ignored, so a caller may pass on any cell the grid reports.
void StoreMemoListCellText(CGXGrid* grid, std::vector<CMemo>& memos, int row, int column, int maxText)
{
    if (column != 1 || row < 1 || row > static_cast<int>(memos.size()))
        return;
    memos[static_cast<size_t>(row - 1)].SetText(grid->GetValueRowCol(static_cast<ROWCOL>(row), 1).Left(maxText));
}

// Commits the text in the current cell to the grid and reports which cell it was. row and column
// are written only when the result is true; a null grid, no current cell or the title row gives
// false.
bool TransferMemoListCell(CGXGrid* grid, int& row, int& column)
{
    ROWCOL current = 0;
    ROWCOL currentColumn = 0;
    if (grid == nullptr || !grid->GetCurrentCell(current, currentColumn) || current < 1)
        return false;
    grid->TransferCurrentCell();
    row = static_cast<int>(current);
    column = static_cast<int>(currentColumn);
    return true;
}

// Gives column 1 the width that column 0 leaves, less one pixel: 360 wide with a first column of
// 40 makes 319. A grid too narrow for that keeps its old width.
void FitMemoListTextColumn(CGXGrid* grid)
{
    const int room = grid->GetGridRect().Width() - grid->GetColWidth(0) - 1;
    if (room > 0)
        grid->SetColWidth(1, room);
}

void SetUpMemoListGrid(CGXGrid* grid, int rows, const CString& numberTitle, const CString& textTitle, UINT widthsId)
{
    grid->SetColCount(1);
    grid->SetRowCount(static_cast<ROWCOL>(rows));
    grid->SetValueRange(CGXRange(0, 0), numberTitle);
    grid->SetValueRange(CGXRange(0, 1), textTitle);
    for (int column = 0; column < 2; ++column) {
        int width = 0;
        // A missing or non-positive entry in the width list leaves the grid's own column width.
        if (GetResourceListInt(column, widthsId, &width) && width > 0)
            grid->SetColWidth(static_cast<ROWCOL>(column), width);
    }
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    grid->SetStyleRange(CGXRange().SetCols(0), CGXStyle().SetReadOnly(TRUE));
}

// Stands in for an empty list with one read-only row spanning both columns. That row has no memo
// behind it, so the caller must remember that it is showing and keep row actions away from it.
void ShowMemoListPlaceholder(CGXGrid* grid, const CString& text)
{
    grid->SetRowCount(1);
    grid->SetCoveredCellsRowCol(1, 0, 1, 1);
    grid->SetStyleRange(CGXRange(1, 0), CGXStyle()
                                            .SetValue(text)
                                            .SetInterior(memo_management_local::kNoMemosBackground)
                                            .SetReadOnly(TRUE));
    grid->SetCurrentCell(1, 0);
}

// Covering the cell with itself alone ends the span across both columns. The grid is left with no
// rows, so the caller sets the row count for its memos afterwards.
void RemoveMemoListPlaceholder(CGXGrid* grid)
{
    // Dropping the row drops its styles as well.
    grid->SetCoveredCellsRowCol(1, 0, 1, 0);
    grid->SetRowCount(0);
}

// Returns 1 when the memo was changed and 2 when the dialog was not accepted, in which case the
// memo is untouched.
int EditMemo(CMemo& memo, const CVekfile* run, QWidget* parent)
{
    CAddMemoDlg dialog(parent, &memo, false, false);
    if (dialog.DoModal() != IDOK)
        return 2;
    CMemo edited = dialog.GetMemo();
    // The type before the edit is read from memo, so this has to come before the assignment below.
    // Without a run there is no zoom to place the memo by, and the step is left out.
    if (run != nullptr)
        ApplyMemoTypeChange(edited, memo.GetMemoType(), run->GetUserZoom());
    memo = edited;
    return 1;
}

CMemoManagementDlg::CMemoManagementDlg(QWidget* parent, CVekfile* run) : CDialog(IDD, parent), m_run(run)
{
    setWindowTitle(QStringLiteral("Memos"));
    auto* layout = new QHBoxLayout(this);
    m_grid = new CGXGrid(this);
    m_grid->setMinimumSize(360, 200);
    AddControl(m_grid, IDC_GRID);
    layout->addWidget(m_grid, 1);
    auto* side = new QVBoxLayout;
    const SMemoListButtons buttons = AddMemoListButtons(this, side, IDC_ADD, IDC_EDIT, IDC_DELETE, IDC_DELETE_ALL);
    QPushButton* add = buttons.add;
    m_edit = buttons.edit;
    m_delete = buttons.remove;
    m_deleteAll = buttons.removeAll;
    layout->addLayout(side);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    // A double click on the title row arrives as row 0, which OnEditRow turns away.
    connect(m_grid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONDBLCLK && mouse != nullptr)
            OnEditRow(static_cast<int>(mouse->nRow));
    });
    connect(m_grid, &CGXGrid::dataChangeNotification, this, [this](UINT, WPARAM, GX_DATACHANGE* change, LRESULT*) {
        if (change != nullptr)
            OnCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

CMemoManagementDlg::~CMemoManagementDlg() = default;

BOOL CMemoManagementDlg::OnInitDialog()
{
    using namespace memo_management_local;
    CDialog::OnInitDialog();
    // Null entries are skipped, so m_memos can be shorter than the run's memo count; from here on
    // only the size of m_memos matters.
    if (m_run != nullptr)
        for (int i = 0; i < m_run->GetMemoCount(); ++i)
            if (const CMemo* memo = m_run->GetMemo(i))
                m_memos.push_back(*memo);
    // Notifications stay off while the grid is set up and filled, so that filling is not taken for
    // the user's typing; they are switched on at the end.
    m_grid->SetNotifications(0);
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, 510, FALSE);
    SetUpMemoListGrid(m_grid, static_cast<int>(m_memos.size()), MemoText(kMemoNumberTitle), MemoText(kMemoTextTitle),
                      kMemoColumnWidths);
    for (int row = 1; row <= static_cast<int>(m_memos.size()); ++row)
        FillRow(row);
    if (m_memos.empty())
        ShowPlaceholder();
    if (!m_memos.empty()) {
        m_grid->SetCurrentCell(1, 1);
        m_grid->setFocus();
    }
    m_grid->SetNotifications(kMemoGridNotifications);
    UpdateButtons();
    return TRUE;
}

// Expects a row from 1 to the number of memos and does not check it; the memo must already be in
// m_memos.
void CMemoManagementDlg::FillRow(int row)
{
    m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), m_memos[static_cast<size_t>(row - 1)].GetText());
}

void CMemoManagementDlg::ShowPlaceholder()
{
    using namespace memo_management_local;
    // Set before the grid is touched, so a cell change reported while the placeholder is written
    // is ignored by OnCellStored.
    m_placeholder = true;
    ShowMemoListPlaceholder(m_grid, MemoText(kNoMemosText));
}

void CMemoManagementDlg::UpdateButtons()
{
    const bool any = !m_memos.empty();
    for (QPushButton* button : {m_edit, m_delete, m_deleteAll})
        button->setEnabled(any);
}

// Returns 0 when there is no current cell, a value that both editing and deleting reject as out of
// range.
int CMemoManagementDlg::GetCurrentRow() const
{
    ROWCOL row = 0, col = 0;
    if (!m_grid->GetCurrentCell(row, col))
        return 0;
    return static_cast<int>(row);
}

void CMemoManagementDlg::OnAdd()
{
    CAddMemoDlg dialog(this, nullptr, false, false);
    if (dialog.DoModal() != IDOK)
        return;
    CMemo memo = dialog.GetMemo();
    // A memo that points at the curve starts in the middle of the zoom.
    if (memo.GetMemoType() == 0 && m_run != nullptr)
        PlaceMemoInZoom(memo, m_run->GetUserZoom(), ZoomMiddleTime(m_run->GetUserZoom()));
    // The placeholder has to go before the row count is set, or the first memo would land in row 1
    // with its span, grey background and read-only style.
    if (m_placeholder) {
        m_placeholder = false;
        RemoveMemoListPlaceholder(m_grid);
    }
    // Appended first, since FillRow reads the text from m_memos and the new size is also the new
    // row's number.
    m_memos.push_back(memo);
    const int row = static_cast<int>(m_memos.size());
    m_grid->SetRowCount(static_cast<ROWCOL>(row));
    FillRow(row);
    m_grid->SetCurrentCell(static_cast<ROWCOL>(row), 1);
    UpdateButtons();
}

void CMemoManagementDlg::OnEditRow(int row)
{
    if (m_placeholder || row < 1 || row > static_cast<int>(m_memos.size()))
        return;
    if (EditMemo(m_memos[static_cast<size_t>(row - 1)], m_run, this) == 1)
        FillRow(row);
    // Runs after a cancelled edit too, so the row that was opened ends up as the current one.
    m_grid->SetCurrentCell(static_cast<ROWCOL>(row), 1);
}

void CMemoManagementDlg::OnEdit()
{
    OnEditRow(GetCurrentRow());
}

// Reached from the grid's notification and from OnOK. Storing the same text twice does no harm,
// and the placeholder's text never becomes a memo.
void CMemoManagementDlg::OnCellStored(int row, int column)
{
    if (!m_placeholder)
        StoreMemoListCellText(m_grid, m_memos, row, column, CAddMemoDlg::kMaxMemoText);
}

void CMemoManagementDlg::OnDelete()
{
    // The flag is tested first, so DeleteMemoListRow is not called while the placeholder is
    // showing.
    if (m_placeholder || !DeleteMemoListRow(m_grid, m_memos, GetCurrentRow()))
        return;
    if (m_memos.empty())
        ShowPlaceholder();
    UpdateButtons();
}

void CMemoManagementDlg::OnDeleteAll()
{
    m_memos.clear();
    // Drops the old rows before the placeholder is built, so its row 1 does not start out as a
    // former memo row.
    m_grid->SetRowCount(0);
    ShowPlaceholder();
    UpdateButtons();
}

void CMemoManagementDlg::OnOK()
{
    // A text still being typed goes into its memo as if its cell had been left.
    int row = 0;
    int column = 0;
    // With the placeholder as current cell the transfer can still succeed; OnCellStored then
    // ignores it.
    if (TransferMemoListCell(m_grid, row, column))
        OnCellStored(row, column);
    if (m_run != nullptr) {
        // The run's memos are replaced as a whole, which carries over deletions and order without
        // comparing the lists. Up to this point the run is unchanged, so cancelling needs no undo.
        m_run->ClearMemos();
        for (const CMemo& memo : m_memos)
            m_run->AddMemo(memo);
    }
    CDialog::OnOK();
}
