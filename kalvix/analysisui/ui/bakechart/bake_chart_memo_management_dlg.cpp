/*
 * Lists a bake chart's memos in a grid and lets the user change them before they are stored.
 * OnInitDialog copies the memos from the parameters into m_memos, the handlers change that vector
 * and the grid together, and OnOK puts the vector back in place of the stored list. Grid row r
 * shows m_memos[r - 1]; an empty list shows a placeholder row instead, which m_placeholder
 * records. Adding and editing both go through RunMemoDialog, which also settles a time-out that
 * came while the memo window was open. SetUpBakeChartMemoList has to run before the dialog opens,
 * because OnInitDialog reads the font settings it makes.
 */
#include "kalvix/analysisui/ui/bakechart/bake_chart_memo_management_dlg.h"

#include "grid/grid.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/bakechart/add_bake_chart_memo_dlg.h"
#include "kalvix/dialogs/runfile/memo_placement.h"
#include "kalvix/dialogs/ui/runfile/memo_management_dlg.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/memo.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"

#include <QDialogButtonBox>
#include <QPoint>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace bake_chart_memo_management_local {
constexpr UINT kTextBakeMemoNumber = 38800;
constexpr UINT kTextBakeMemoText = 33930;
constexpr UINT kTextBakeMemoNone = 33543;
constexpr UINT kTextBakeMemoFace = 33939;
constexpr UINT kBakeMemoColumnWidths = 24142;
constexpr DWORD kBakeMemoGridNotifications = 1024 | 16;
constexpr unsigned kBakeMemoAutoCloseMs = 120000;

// A text missing from the string table gives the fallback, so headers and placeholder are not left
// blank.
CString BakeMemoText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}
} // namespace bake_chart_memo_management_local

CBakeChartMemoManagementDlg::CBakeChartMemoManagementDlg(QWidget* parent, CBakeChartAnalysisParameters* parameters,
                                                         bool autoClose)
    : CDialog(IDD, parent), m_pParameters(parameters), m_range(std::make_unique<CZoom>())
{
    setWindowTitle(QStringLiteral("Bake Chart Memos"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_grid = new CGXGrid(this);
    m_grid->setMinimumSize(360, 200);
    left->addWidget(AddControl(m_grid, IDC_GRID), 1);
    left->addWidget(AddControl(new QLabel(QStringLiteral("The memos cannot be changed here."), this),
                               IDC_READ_ONLY_NOTE));
    layout->addLayout(left, 1);
    auto* side = new QVBoxLayout;
    const SMemoListButtons buttons = AddMemoListButtons(this, side, IDC_ADD, IDC_EDIT, IDC_DELETE, IDC_DELETE_ALL);
    m_add = buttons.add;
    m_edit = buttons.edit;
    m_delete = buttons.remove;
    m_deleteAll = buttons.removeAll;
    layout->addLayout(side);
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    connect(m_grid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        // Row 0 is the header, so a double click there opens nothing.
        if (msg == GXN_LBUTTONDBLCLK && mouse != nullptr && mouse->nRow >= 1) {
            OnEditRow(static_cast<int>(mouse->nRow));
            m_grid->setFocus();
        }
    });
    connect(m_grid, &CGXGrid::dataChangeNotification, this, [this](UINT, WPARAM, GX_DATACHANGE* change, LRESULT*) {
        if (change != nullptr)
            OnCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
    if (autoClose)
        m_timer = StartExpiryTimer(this, bake_chart_memo_management_local::kBakeMemoAutoCloseMs,
                                   [this] { OnAutoClose(); });
}

CBakeChartMemoManagementDlg::~CBakeChartMemoManagementDlg()
{
    if (m_timer)
        m_timer->DestroyWindow();
}

void CBakeChartMemoManagementDlg::SetRange(const CZoom& range)
{
    *m_range = range;
}

BOOL CBakeChartMemoManagementDlg::OnInitDialog()
{
    using namespace bake_chart_memo_management_local;
    CDialog::OnInitDialog();
    m_memos.clear();
    if (m_pParameters != nullptr)
        for (int i = 0; i < m_pParameters->GetTargetNoteMemoCount(); ++i)
            if (const CMemo* memo = m_pParameters->GetTargetNoteMemo(i))
                m_memos.push_back(*memo);
    // The handlers were connected in the constructor, so notifications are switched off while the
    // grid is filled; otherwise the filling could reach OnCellStored as if the user had typed.
    // They are switched on again once the rows stand.
    m_grid->SetNotifications(0);
    m_grid->Initialize();
    if (m_bLargeFont)
        SetGridFont(m_grid, kTextBakeMemoFace, m_nFontHeight, FALSE);
    SetUpMemoListGrid(m_grid, static_cast<int>(m_memos.size()), BakeMemoText(kTextBakeMemoNumber, "No."),
                      BakeMemoText(kTextBakeMemoText, "Text"), kBakeMemoColumnWidths);
    for (int row = 1; row <= static_cast<int>(m_memos.size()); ++row)
        FillRow(row);
    if (m_memos.empty())
        ShowPlaceholder();
    if (!m_memos.empty()) {
        m_grid->SetCurrentCell(1, 1);
        m_grid->setFocus();
    }
    m_grid->SetNotifications(kBakeMemoGridNotifications);
    EnableControls();
    return TRUE;
}

// The row must already exist in the grid and have its memo in m_memos: row 1 reads element 0.
// Calling this for the placeholder row would read past the end of an empty vector.
void CBakeChartMemoManagementDlg::FillRow(int row)
{
    m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), m_memos[static_cast<size_t>(row - 1)].GetText());
    m_grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(row), 0), CGXStyle().SetReadOnly(TRUE));
}

void CBakeChartMemoManagementDlg::ShowPlaceholder()
{
    using namespace bake_chart_memo_management_local;
    m_placeholder = true;
    ShowMemoListPlaceholder(m_grid, BakeMemoText(kTextBakeMemoNone, "None"));
}

void CBakeChartMemoManagementDlg::RemovePlaceholder()
{
    // OnAdd calls this each time, also when real rows are shown; the flag keeps their first row
    // from being removed.
    if (!m_placeholder)
        return;
    m_placeholder = false;
    RemoveMemoListPlaceholder(m_grid);
}

void CBakeChartMemoManagementDlg::EnableControls()
{
    // Every change of the list ends here: the text column takes the grid's
    // width again.
    FitMemoListTextColumn(m_grid);
    const bool any = !m_memos.empty();
    m_add->setEnabled(m_bEditable);
    m_grid->setEnabled(m_bEditable);
    GetDlgItem(IDC_READ_ONLY_NOTE)->setVisible(!m_bEditable);
    for (QPushButton* button : {m_edit, m_delete, m_deleteAll})
        button->setEnabled(any && m_bEditable);
}

// Gives 0 when the grid has no current cell. OnEditRow turns that value down through its own range
// check.
int CBakeChartMemoManagementDlg::CurrentRow() const
{
    ROWCOL row = 0, col = 0;
    return m_grid->GetCurrentCell(row, col) ? static_cast<int>(row) : 0;
}

// On OK the memo passed in is overwritten, so callers hand over a copy and store it only when the
// answer is IDOK. A time-out turns even an OK into IDCANCEL, and the entry just made is dropped.
int CBakeChartMemoManagementDlg::RunMemoDialog(CMemo& memo, bool editing)
{
    bool timedOut = false;
    int result = IDCANCEL;
    m_memoDialogOpen = true;
    if (m_runner) {
        result = m_runner(memo, editing, timedOut);
    } else {
        // The memo window gets a timer of its own only if this window has one. Opened 100 seconds
        // after the list, it can outlast the list's 120 seconds and run until second 220; the list
        // then ends once it has closed.
        CAddBakeChartMemoDlg dialog(this, editing ? &memo : nullptr, m_timer != nullptr, m_pPalette);
        result = static_cast<int>(dialog.DoModal());
        timedOut = dialog.HasTimedOut();
        if (result == IDOK)
            memo = dialog.GetMemo();
    }
    // Cleared before the time-out is looked at: from here on OnAutoClose may end the window
    // itself.
    m_memoDialogOpen = false;
    if (m_autoCloseFired || timedOut) {
        EndDialog(IDCANCEL);
        return IDCANCEL;
    }
    return result;
}

void CBakeChartMemoManagementDlg::OnAdd()
{
    if (!m_bEditable)
        return;
    CMemo memo;
    if (RunMemoDialog(memo, false) != IDOK)
        return;
    const CMilliseconds middle = ZoomMiddleTime(*m_range);
    if (memo.GetMemoType() == 0) {
        PlaceMemoInZoom(memo, *m_range, middle);
    } else if (memo.GetMemoType() == 1) {
        // A line memo has its text a tenth of the range below the top: a range of 20 to 220 gives
        // 220 - 0.1 * 200 = 200. The middle of the time range serves as its time.
        const double span = m_range->GetHighValue() - m_range->GetLowValue();
        memo.SetPosition(middle, m_range->GetHighValue() - 0.1 * span);
    }
    // Has to come before the row count is set, or the new memo would land in the placeholder's row
    // while the flag still calls it one.
    RemovePlaceholder();
    m_memos.push_back(memo);
    const int row = static_cast<int>(m_memos.size());
    m_grid->SetRowCount(static_cast<ROWCOL>(row));
    FillRow(row);
    m_grid->SetCurrentCell(static_cast<ROWCOL>(row), 1);
    m_grid->setFocus();
    EnableControls();
}

void CBakeChartMemoManagementDlg::OnEditRow(int row)
{
    // The placeholder is row 1 of the grid but has no memo behind it, so it can't be edited.
    if (!m_bEditable || m_placeholder || row < 1 || row > static_cast<int>(m_memos.size()))
        return;
    // This reference into the vector is held while the memo window runs, so nothing may add or
    // remove memos until the window has closed.
    CMemo& target = m_memos[static_cast<size_t>(row - 1)];
    CMemo edited = target;
    if (RunMemoDialog(edited, true) != IDOK)
        return;
    // A retyped memo with a label goes back into the chart's range at its
    // own time; a black label turns white.
    if (edited.GetMemoType() != target.GetMemoType() && edited.GetMemoType() == 0)
        ApplyMemoTypeChange(edited, target.GetMemoType(), *m_range);
    target = edited;
    FillRow(row);
    m_grid->SetCurrentCell(static_cast<ROWCOL>(row), 1);
    FitMemoListTextColumn(m_grid);
}

void CBakeChartMemoManagementDlg::OnEdit()
{
    OnEditRow(CurrentRow());
}

void CBakeChartMemoManagementDlg::OnCellStored(int row, int column)
{
    // Text stored in the placeholder row belongs to no memo and is ignored; the column is fitted
    // again in either case.
    if (!m_placeholder)
        StoreMemoListCellText(m_grid, m_memos, row, column, CAddBakeChartMemoDlg::kMaxMemoText);
    FitMemoListTextColumn(m_grid);
}

void CBakeChartMemoManagementDlg::OnDelete()
{
    // The tests run from left to right, so the row is deleted only once the list is known to be
    // editable and to hold real rows. A false answer from the deletion leaves everything as it
    // was.
    if (!m_bEditable || m_placeholder || !DeleteMemoListRow(m_grid, m_memos, CurrentRow()))
        return;
    if (m_memos.empty())
        ShowPlaceholder();
    EnableControls();
}

void CBakeChartMemoManagementDlg::OnDeleteAll()
{
    if (!m_bEditable)
        return;
    m_memos.clear();
    // Dropping every row also takes away a placeholder already shown, so pressing the button on an
    // empty list ends with one placeholder again.
    m_grid->SetRowCount(0);
    ShowPlaceholder();
    EnableControls();
}

void CBakeChartMemoManagementDlg::OnAutoClose()
{
    if (m_timer)
        m_timer->Stop();
    // With a memo window open only the flag is set, because ending this window would pull it away
    // from under the modal call; RunMemoDialog reads the flag when that call returns.
    m_autoCloseFired = true;
    if (!m_memoDialogOpen)
        EndDialog(IDCANCEL);
}

void CBakeChartMemoManagementDlg::OnOK()
{
    // A text still being typed goes into its memo as if its cell had been left.
    int row = 0;
    int column = 0;
    // This must come before the loop that writes the memos back, or the text typed last would be
    // missing from the parameters.
    if (TransferMemoListCell(m_grid, row, column))
        OnCellStored(row, column);
    if (m_pParameters != nullptr) {
        // The old list is emptied first, so deleted memos vanish and kept ones are not stored
        // twice. Memos are added in grid order.
        m_pParameters->RemoveAllTargetNoteMemos();
        for (const CMemo& memo : m_memos)
            m_pParameters->AddTargetNoteMemo(memo);
    }
    CDialog::OnOK();
}

void SetUpBakeChartMemoList(CBakeChartMemoManagementDlg& dialog, const CBakeChartGraph& graph, const QPoint& click,
                            const CAnalysisView* view)
{
    if (view != nullptr) {
        dialog.m_pPalette = view->GetProbeColours();
        if (const CAnalysisViewOptions* options = view->GetViewOptions(); options != nullptr && options->m_bGridFont) {
            dialog.m_bLargeFont = TRUE;
            dialog.m_nFontHeight = options->m_nGridFontHeight;
        }
    }
    // Without a chart the dialog keeps the range it was built with; the palette and font have been
    // set by then.
    CGraph* chart = graph.GetChart();
    if (chart == nullptr)
        return;
    // An axis that starts at -500 gives a range that starts at 0, as memo times are not placed
    // below zero here.
    const auto msAt = [](double value) { return CMilliseconds(static_cast<std::int64_t>(std::max(0.0, value))); };
    dialog.SetRange(CZoom(msAt(chart->GetAxisScalesMin(atBottom)), msAt(chart->GetAxisScalesMax(atBottom)),
                          graph.ConvertToCelsius(chart->GetAxisScalesMin(atLeft)),
                          graph.ConvertToCelsius(chart->GetAxisScalesMax(atLeft))));
    double time = 0.0;
    double celsius = 0.0;
    if (BakeChartClickValues(graph, click, time, celsius))
        dialog.SetClickPoint(static_cast<long long>(std::max(0.0, time)), celsius);
}
