/*
 * Keeps a column of check boxes in step with a CCustomiseRows model, whose rows share the grid's
 * numbering from 1. SetUpGrid prepares the grid and FillGrid makes its cells; after that a style
 * change in column 1 goes through OnCheckChanged to the model, and ShowRows draws back what the
 * model decided. ReadChecks passes the final marks the other way. m_filling is up while cells are
 * written here, so those writes are not taken for clicks.
 */
#include "kalvix/app/ui/customise/customizeable_features_grid.h"

#include "kalvix/app/customizeable_features.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"

#include <algorithm>

namespace customizeable_features_grid {
constexpr UINT kColumnWidthString = 1636;
// Room beside the widest label for the check box.
constexpr int kCheckBoxRoom = 30;
} // namespace customizeable_features_grid

CCustomizeableFeaturesGrid::CCustomizeableFeaturesGrid(std::vector<CCustomizeableFeature>* list, bool keepOneEntry,
                                                       QWidget* parent)
    : CGXGrid(parent), m_list(list), m_keepOneEntry(keepOneEntry), m_rows(list, keepOneEntry)
{
    connect(this, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        if (change != nullptr && change->nCol == 1)
            OnCheckChanged(static_cast<int>(change->nRow));
    });
}

void CCustomizeableFeaturesGrid::SetUpGrid()
{
    if (m_list == nullptr)
        return;
    m_rows.Fill();
    SetRowCount(static_cast<ROWCOL>(m_rows.GetRowCount()));
    SetColCount(1);
    int width = 0;
    GetResourceListInt(0, customizeable_features_grid::kColumnWidthString, &width);
    if (width > 0) {
        SetColWidth(0, width);
        SetColWidth(1, width);
    }
    EnableHeaders(FALSE, FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    FitToRows();
    Redraw();
}

void CCustomizeableFeaturesGrid::FitToRows()
{
    ResizeToFit(static_cast<DWORD>(m_rows.GetRowCount()), 1);
    // Must follow ResizeToFit, because it takes the size just fitted as the minimum.
    setMinimumSize(size());
}

void CCustomizeableFeaturesGrid::FillGrid()
{
    if (m_list == nullptr)
        return;
    m_filling = true;
    m_rows.Fill();
    SetRowCount(static_cast<ROWCOL>(m_rows.GetRowCount()));
    for (int row = 1; row <= m_rows.GetRowCount(); ++row) {
        CString label;
        label.LoadString(static_cast<UINT>(m_rows.GetItem(row)->m_nLabelId));
        const CCustomiseRows::SRow& r = m_rows.GetRow(row);
        // A negative sub marks an entry's own row; zero and up is an option listed under an entry.
        if (r.sub < 0)
            MakeCellA3DCheckBox(static_cast<DWORD>(row), 1, label.GetString(), r.checked ? TRUE : FALSE);
        else
            MakeCellAnExtendedCheckBox(static_cast<DWORD>(row), 1, label.GetString(), r.checked ? TRUE : FALSE);
        HideRows(static_cast<ROWCOL>(row), static_cast<ROWCOL>(row), r.hidden ? TRUE : FALSE);
    }
    ShowRows();
    m_filling = false;
    // The column takes the widest label and its check box.
    const int width =
        std::max(GetColWidth(1), CalcGridColumnTextWidth(this, 1) + customizeable_features_grid::kCheckBoxRoom);
    // The width never shrinks: at a current 120, a widest label of 150 gives 180, while one of 80
    // needs 110 and leaves 120.
    SetColWidth(0, width);
    SetColWidth(1, width);
    FitToRows();
    Redraw();
}

void CCustomizeableFeaturesGrid::ShowRows()
{
    // The old value is put back at the end because FillGrid calls this with the flag already up,
    // and OnCheckChanged with it down.
    const bool filling = m_filling;
    m_filling = true;
    // Marks go first: the second pass clears the options of an entry that is off, and a mark
    // written after it could bring one back.
    for (int row = 1; row <= m_rows.GetRowCount(); ++row) {
        const CCustomiseRows::SRow& r = m_rows.GetRow(row);
        if (IsChecked(static_cast<DWORD>(row), 1) != (r.checked ? TRUE : FALSE))
            SetCheck(row, 1, r.checked ? 1 : 0);
    }
    // An entry's options below it are greyed and cleared while it is off.
    for (int row = 1; row <= m_rows.GetRowCount(); ++row)
        if (m_rows.GetRow(row).sub < 0)
            EnableCheckBoxesBelow(this, row, 1, m_rows.GetRow(row).checked ? TRUE : FALSE);
    m_filling = filling;
}

void CCustomizeableFeaturesGrid::OnCheckChanged(int row)
{
    if (m_filling || row < 1 || row > m_rows.GetRowCount())
        return;
    m_rows.SetCheck(row, IsChecked(static_cast<DWORD>(row), 1) != FALSE);
    // The model may settle on other marks than the one clicked, as when the last shown analysis is
    // switched off, so all rows are redrawn.
    ShowRows();
}

void CCustomizeableFeaturesGrid::ReadChecks()
{
    // Needed even where clicks were followed: the general page has its change notices off, so its
    // model first learns of the user's marks here.
    for (int row = 1; row <= m_rows.GetRowCount(); ++row)
        m_rows.SetMark(row, IsChecked(static_cast<DWORD>(row), 1) != FALSE);
    m_rows.ReadChecks();
}
