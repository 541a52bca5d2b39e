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

int EditMemo(CMemo& memo, const CVekfile* run, QWidget* parent)
{
    CAddMemoDlg dialog(parent, &memo, false, false);
    if (dialog.DoModal() != IDOK)
        return 2;
    CMemo edited = dialog.GetMemo();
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
    auto* add = new QPushButton(QStringLiteral("Add..."), this);
    m_edit = new QPushButton(QStringLiteral("Edit..."), this);
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    m_deleteAll = new QPushButton(QStringLiteral("Delete All"), this);
    AddControl(add, IDC_ADD);
    AddControl(m_edit, IDC_EDIT);
    AddControl(m_delete, IDC_DELETE);
    AddControl(m_deleteAll, IDC_DELETE_ALL);
    for (QPushButton* button : {add, m_edit, m_delete, m_deleteAll}) {
        button->setAutoDefault(false);
        side->addWidget(button);
    }
    side->addStretch();
    auto* buttons = CreateDialogButtons(this, IDD);
    buttons->setOrientation(Qt::Vertical);
    side->addWidget(buttons);
    layout->addLayout(side);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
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
    if (m_run != nullptr)
        for (int i = 0; i < m_run->GetMemoCount(); ++i)
            if (const CMemo* memo = m_run->GetMemo(i))
                m_memos.push_back(*memo);
    m_grid->SetNotifications(0);
    m_grid->Initialize();
    m_grid->SetColCount(1);
    m_grid->SetRowCount(static_cast<ROWCOL>(m_memos.size()));
    ApplyOptionsGridFont(m_grid, 510, FALSE);
    m_grid->SetValueRange(CGXRange(0, 0), MemoText(kMemoNumberTitle));
    m_grid->SetValueRange(CGXRange(0, 1), MemoText(kMemoTextTitle));
    int width = 0;
    if (GetResourceListInt(0, kMemoColumnWidths, &width) && width > 0)
        m_grid->SetColWidth(0, width);
    if (GetResourceListInt(1, kMemoColumnWidths, &width) && width > 0)
        m_grid->SetColWidth(1, width);
    for (int row = 1; row <= static_cast<int>(m_memos.size()); ++row)
        FillRow(row);
    if (m_memos.empty())
        ShowPlaceholder();
    m_grid->EnableColSizing(FALSE);
    m_grid->EnableRowSizing(FALSE);
    m_grid->EnableCellSelection(FALSE);
    m_grid->SetStyleRange(CGXRange().SetCols(0), CGXStyle().SetReadOnly(TRUE));
    if (!m_memos.empty()) {
        m_grid->SetCurrentCell(1, 1);
        m_grid->setFocus();
    }
    m_grid->SetNotifications(kMemoGridNotifications);
    UpdateButtons();
    return TRUE;
}

void CMemoManagementDlg::FillRow(int row)
{
    m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), m_memos[static_cast<size_t>(row - 1)].GetText());
}

void CMemoManagementDlg::ShowPlaceholder()
{
    using namespace memo_management_local;
    m_placeholder = true;
    m_grid->SetRowCount(1);
    m_grid->SetCoveredCellsRowCol(1, 0, 1, 1);
    m_grid->SetStyleRange(CGXRange(1, 0), CGXStyle()
                                               .SetValue(MemoText(kNoMemosText))
                                               .SetInterior(kNoMemosBackground)
                                               .SetReadOnly(TRUE));
    m_grid->SetCurrentCell(1, 0);
}

void CMemoManagementDlg::UpdateButtons()
{
    const bool any = !m_memos.empty();
    for (QPushButton* button : {m_edit, m_delete, m_deleteAll})
        button->setEnabled(any);
}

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
    if (m_placeholder) {
        m_placeholder = false;
        // Dropping the row drops its styles as well.
        m_grid->SetCoveredCellsRowCol(1, 0, 1, 0);
        m_grid->SetRowCount(0);
    }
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
    m_grid->SetCurrentCell(static_cast<ROWCOL>(row), 1);
}

void CMemoManagementDlg::OnEdit()
{
    OnEditRow(GetCurrentRow());
}

void CMemoManagementDlg::OnCellStored(int row, int column)
{
    if (m_placeholder || column != 1 || row < 1 || row > static_cast<int>(m_memos.size()))
        return;
    m_memos[static_cast<size_t>(row - 1)].SetText(
        m_grid->GetValueRowCol(static_cast<ROWCOL>(row), 1).Left(CAddMemoDlg::kMaxMemoText));
}

void CMemoManagementDlg::OnDelete()
{
    const int row = GetCurrentRow();
    if (m_placeholder || row < 1 || row > static_cast<int>(m_memos.size()))
        return;
    m_memos.erase(m_memos.begin() + (row - 1));
    m_grid->RemoveRows(static_cast<ROWCOL>(row), static_cast<ROWCOL>(row));
    if (m_memos.empty())
        ShowPlaceholder();
    else
        m_grid->SetCurrentCell(static_cast<ROWCOL>(std::min(row, static_cast<int>(m_memos.size()))), 1);
    UpdateButtons();
}

void CMemoManagementDlg::OnDeleteAll()
{
    m_memos.clear();
    m_grid->SetRowCount(0);
    ShowPlaceholder();
    UpdateButtons();
}

void CMemoManagementDlg::OnOK()
{
    if (m_run != nullptr) {
        m_run->ClearMemos();
        for (const CMemo& memo : m_memos)
            m_run->AddMemo(memo);
    }
    CDialog::OnOK();
}
