/*
 * Shows the tolerance curves of a bake chart parameter set in a small grid and lets the user add,
 * replace or remove them. Edits go to a private working copy made when the page opens, and OnOK
 * writes that copy back to the source, so leaving the page any other way keeps the source as it
 * was. Grid and working copy run in parallel: the curve at index i sits on grid row i + 1, and
 * each handler that changes one side must change the other. Add and replace both get their curve
 * from LoadCurve, which asks the analysis view's page handlers for a file.
 */
#include "kalvix/analysisui/ui/bakechart/bake_chart_tolerance_dlg.h"

#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>

#include <algorithm>
#include <QPushButton>
#include <QVBoxLayout>

namespace bake_chart_tolerance_local {

constexpr UINT kTextToleranceName = 33938;
constexpr UINT kTextToleranceGridFace = 33939;
constexpr UINT kTextToleranceReplace = 33936;
constexpr UINT kLayoutTolerance = 33940;
constexpr int kToleranceFileRequest = 7;
constexpr UINT kAddText = 40597;
constexpr UINT kRemoveText = 40598;
constexpr UINT kLockedText = 40599;

CString ToleranceText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

} // namespace bake_chart_tolerance_local

// The name shown for a curve is its file name without folder or extension, so two curves from
// different folders can show the same text.
CString ToleranceCurveFileTitle(const CBakeChartToleranceCurve& curve)
{
    const CString name = GetFileNameFromPath(curve.GetFilename().GetString());
    return RemoveFileExtension(name.GetString());
}

// --- the grid ------------------------------------------------------------------------

void CBCToleranceGrid::FitRows()
{
    // Caps the visible height, not the row count: with a limit of 4, six curves show four rows and
    // two curves show two.
    ResizeToFit(std::min<DWORD>(GetRowCount(), static_cast<DWORD>(m_nMaxVisibleRows)), 2);
}

void CBCToleranceGrid::ShowEmptyRow()
{
    SetRowCount(0);
    ShowPlaceholder();
}

// Rebuilds the whole grid from m_pParameters, a null pointer counting as no curves. The owner must
// set the parameters, the editable flag, the row limit and the name column flag first, because
// they are read here.
void CBCToleranceGrid::FillGrid()
{
    using namespace bake_chart_tolerance_local;
    LockUpdate(TRUE);
    RemovePlaceholder();
    SetRowCount(0);
    const int count = m_pParameters != nullptr ? m_pParameters->GetToleranceCurveCount() : 0;
    SetColCount(2);
    SetRowCount(static_cast<DWORD>(count));
    EnableHeaders(TRUE, TRUE);
    SetCellValue(0, 1, LoadStringText(kTextToleranceName).c_str());
    SetCellValue(0, 2, "");
    SetColWidth(1, BakeChartGridLayout(kLayoutTolerance, m_bWideNameColumn ? 2 : 0, 150));
    SetColWidth(2, BakeChartGridLayout(kLayoutTolerance, 1, 40));
    for (int i = 0; i < count; ++i) {
        const auto* curve = dynamic_cast<const CBakeChartToleranceCurve*>(m_pParameters->GetToleranceCurve(i));
        // A curve of another type still gets a row, with a blank name; skipping it would shift the
        // later rows away from their curve indexes.
        SetCellValue(i + 1, 1, curve != nullptr ? ToleranceCurveFileTitle(*curve).GetString() : "");
        MakeCellAPushButton(i + 1, 2, LoadStringText(kTextToleranceReplace).c_str());
    }
    Renumber();
    if (count == 0)
        ShowEmptyRow();
    FitRows();
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    // The order matters, as each call overrides part of the one before: first all data cells
    // follow the editable flag, then the heading row is turned off, then the name column. With
    // curves present, that leaves just the button column live on an editable page.
    EnableCells(1, 1, GetRowCount(), 2, m_bEditable);
    EnableCells(0, 0, 0, 2, FALSE);
    if (count > 0)
        EnableCells(1, 1, GetRowCount(), 1, FALSE);
    LockUpdate(FALSE);
    Redraw();
}

// Appends a row for a curve the caller has already added to the end of the parameters; the grid
// does not touch them here.
void CBCToleranceGrid::AddCurveRow(const CString& title)
{
    // The placeholder has to go before the rows are counted. With two curves listed, the new one
    // then becomes row 3.
    RemovePlaceholder();
    const int row = static_cast<int>(GetRowCount()) + 1;
    SetRowCount(static_cast<DWORD>(row));
    SetCellValue(row, 1, title.GetString());
    MakeCellAPushButton(row, 2, LoadStringText(bake_chart_tolerance_local::kTextToleranceReplace).c_str());
    Renumber();
    FitRows();
    EnableCells(1, 1, GetRowCount(), 1, FALSE);
    SetCurrentCell(static_cast<ROWCOL>(row), 2);
    Redraw();
}

// Returns the 1-based row number as it was before the deletion, or -1 if there was no curve row,
// so the caller can delete the matching curve.
int CBCToleranceGrid::DeleteCurrentRow()
{
    if (IsPlaceholderShown() || GetRowCount() == 0)
        return -1;
    ROWCOL row = 0, col = 0;
    // With no current cell, or with the heading row current, the last row is taken.
    if (!GetCurrentCell(row, col) || row < 1)
        row = GetRowCount();
    DeleteRows(static_cast<DWORD>(row), static_cast<DWORD>(row));
    Renumber();
    if (GetRowCount() > 0) {
        FitRows();
        // The selection stays at the same position where it can: after deleting row 1 of 3 it is
        // row 1 again, after deleting row 3 of 3 it moves to row 2.
        SetCurrentCell(std::min<ROWCOL>(row, GetRowCount()), 2);
    } else {
        ShowEmptyRow();
    }
    return static_cast<int>(row);
}

// --- the page ------------------------------------------------------------------------

CBakeChartToleranceDlg::CBakeChartToleranceDlg() : CPropertyPage(kTemplateId) {}

CBakeChartToleranceDlg::~CBakeChartToleranceDlg() = default;

BOOL CBakeChartToleranceDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    auto* place = new QWidget(this);
    place->setMinimumSize(300, 120);
    layout->addWidget(place);
    using namespace bake_chart_tolerance_local;
    auto* add = new QPushButton(kalvix::ui::ToQString(ToleranceText(kAddText)));
    auto* remove = new QPushButton(kalvix::ui::ToQString(ToleranceText(kRemoveText)));
    layout->addWidget(AddControl(add, IDC_ADD));
    layout->addWidget(AddControl(remove, IDC_REMOVE));
    layout->addWidget(AddControl(new QLabel(kalvix::ui::ToQString(ToleranceText(kLockedText))), IDC_READ_ONLY_NOTE));
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    CPropertyPage::OnInitDialog();
    if (m_pSource == nullptr)
        return TRUE;
    // A full copy, so that edits stay off the source until OnOK. Without a source the function has
    // already returned and neither copy nor grid exists, which is why the handlers test for them.
    m_working = std::make_unique<CBakeChartAnalysisParameters>(*m_pSource);
    m_grid = std::make_unique<CBCToleranceGrid>();
    m_grid->setParent(place);
    m_grid->Initialize();
    m_grid->resize(300, 120);
    // The view's grid font, as the overlay page beside it takes it.
    if (m_pAnalysisView != nullptr && m_pAnalysisView->GetViewOptions() != nullptr &&
        m_pAnalysisView->GetViewOptions()->m_bGridFont)
        SetGridFont(m_grid.get(), kTextToleranceGridFace, m_pAnalysisView->GetViewOptions()->m_nGridFontHeight, FALSE);
    // These settings must precede FillGrid, which reads them. The grid gets a plain pointer to the
    // working copy, which the page keeps owning.
    m_grid->m_bEditable = m_bEditable;
    m_grid->m_pParameters = m_working.get();
    m_grid->m_nMaxVisibleRows = 4;
    m_grid->m_bWideNameColumn = TRUE;
    m_grid->FillGrid();
    // The button of a row replaces its curve.
    m_grid->EnableNotification(GXNB_BUTTONCLICKED | GXNB_LBUTTONCLICKED, TRUE);
    connect(m_grid.get(), &CGXGrid::buttonNotification, this, [this](UINT, WPARAM, GX_BUTTON* button, LRESULT*) {
        if (button != nullptr && button->nCol == 2)
            OnReplace(static_cast<int>(button->nRow));
    });
    connect(m_grid.get(), &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr)
            OnGridClicked(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
    });
    UpdateButtons();
    GetDlgItem(IDC_READ_ONLY_NOTE)->setVisible(!m_bEditable);
    return TRUE;
}

// Add and remove exclude each other: an empty editable page offers add, one with a curve offers
// remove, and a read-only page offers neither.
void CBakeChartToleranceDlg::UpdateButtons()
{
    const bool empty = !m_grid || m_grid->IsPlaceholderShown() || m_grid->GetRowCount() == 0;
    // The page holds at most one bake chart tolerance curve.
    GetDlgItem(IDC_REMOVE)->setEnabled(!empty && m_bEditable);
    GetDlgItem(IDC_ADD)->setEnabled(empty && m_bEditable);
}

// Returns a new curve owned by the caller, or null when there is no view, the request fails or the
// file yields no bake chart tolerance curve.
std::unique_ptr<CBakeChartToleranceCurve> CBakeChartToleranceDlg::LoadCurve()
{
    using namespace bake_chart_tolerance_local;
    if (m_pAnalysisView == nullptr)
        return nullptr;
    CBakeChartAnalysisParameters loaded;
    // Cleared first, so that a curve found at index 0 afterwards came from the request.
    loaded.DeleteAllToleranceCurves();
    // The request holds the addresses of this span (120000 ms, two minutes) and of the loaded
    // parameters, so both locals must outlive the Ask call.
    const CMilliseconds span(120000);
    SBakeChartFileRequest request;
    request.open = 1;
    request.parameters = &loaded;
    request.toleranceCurve = TRUE;
    request.span = &span;
    request.closeAfterTimeOut = m_bAutoClose;
    if (!m_pAnalysisView->PageHandlers().Ask(kToleranceFileRequest, &request)) {
        // Left unattended on a live run: the whole sheet goes, as cancelled.
        if (request.timedOut && GetSheet() != nullptr)
            GetSheet()->EndDialog(IDCANCEL);
        return nullptr;
    }
    const auto* curve = loaded.GetToleranceCurveCount() > 0
                            ? dynamic_cast<const CBakeChartToleranceCurve*>(loaded.GetToleranceCurve(0))
                            : nullptr;
    // Copied because the loaded parameters are destroyed on return.
    return curve != nullptr ? std::make_unique<CBakeChartToleranceCurve>(*curve) : nullptr;
}

void CBakeChartToleranceDlg::OnAdd()
{
    if (!m_working || !m_bEditable)
        return;
    std::unique_ptr<CBakeChartToleranceCurve> curve = LoadCurve();
    if (!curve)
        return;
    const CString title = ToleranceCurveFileTitle(*curve);
    // Ownership passes to the working copy here, so the title is taken beforehand.
    m_working->AddToleranceCurve(curve.release());
    m_grid->AddCurveRow(title);
    UpdateButtons();
}

void CBakeChartToleranceDlg::OnReplace(int row)
{
    if (!m_working || !m_bEditable || !m_grid || m_grid->IsPlaceholderShown() || row < 1)
        return;
    // Row 1 is curve 0. The curve is overwritten in place, which keeps its index and its row.
    auto* target = dynamic_cast<CBakeChartToleranceCurve*>(m_working->GetToleranceCurve(row - 1));
    if (target == nullptr)
        return;
    // The file prompt is modal: nothing the grid reports meanwhile counts.
    const DWORD notifications = m_grid->GetNotifications();
    m_grid->EnableAllNotifications(FALSE);
    std::unique_ptr<CBakeChartToleranceCurve> curve = LoadCurve();
    // Restored before the null test, so that a cancelled prompt does not leave the grid silent.
    m_grid->SetNotifications(notifications);
    if (!curve)
        return;
    *target = *curve;
    m_grid->SetCellValue(row, 1, ToleranceCurveFileTitle(*target).GetString());
}

void CBakeChartToleranceDlg::OnGridClicked(int row, int col)
{
    // A click on a curve's name (or its row heading) goes to its button.
    if (!m_grid || m_grid->IsPlaceholderShown() || !m_bEditable || col > 1 || row < 1 ||
        row > static_cast<int>(m_grid->GetRowCount()))
        return;
    m_grid->SetCurrentCell(static_cast<ROWCOL>(row), 2);
}

void CBakeChartToleranceDlg::OnRemove()
{
    if (!m_working || !m_grid || !m_bEditable)
        return;
    const int row = m_grid->DeleteCurrentRow();
    // The grid row goes first and its old number gives the index: row 2 deletes curve 1. A result
    // of -1 leaves the curves alone.
    if (row >= 1)
        m_working->DeleteToleranceCurve(row - 1);
    UpdateButtons();
}

void CBakeChartToleranceDlg::OnOK()
{
    if (m_bEditable && m_pSource != nullptr && m_working) {
        // The source's old curves are replaced as a whole by fresh copies, so the source and the
        // working copy never share a curve object. A read-only page skips this.
        m_pSource->DeleteAllToleranceCurves();
        for (int i = 0; i < m_working->GetToleranceCurveCount(); ++i)
            if (const auto* curve = dynamic_cast<const CBakeChartToleranceCurve*>(m_working->GetToleranceCurve(i)))
                m_pSource->AddToleranceCurve(new CBakeChartToleranceCurve(*curve));
    }
    CPropertyPage::OnOK();
}
