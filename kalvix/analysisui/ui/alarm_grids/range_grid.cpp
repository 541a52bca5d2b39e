/*
 * Shows a rise/fall analysis's temperature ranges in display units and writes them back on
 * request. FillGrid lays out headings and rows, leaving the cells of each row to FillRangeRow,
 * which AddRangeRow also uses. Adding, deleting and editing change only the grid; the parameters
 * follow when StoreRanges rebuilds their list from the rows. An empty list appears as one covered
 * placeholder row, and m_bPlaceholderShown keeps the other methods from taking that row for a
 * range.
 */
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"

#include <algorithm>

namespace {

// Flag i sits in column 4 + i, so m_show[2] belongs to column 6 and m_show[5] to column 9, the two
// columns that can be hidden on their own.
constexpr int kRangeNameCol = 1, kRangeFirstFlagCol = 4, kRangeLastFlagCol = 10;
constexpr UINT kRangeFlagHeadings[7] = {24173, 24174, 24189, 24175, 24176, 24190, 24177};

} // namespace

// Hidden flag columns keep their cells and check boxes, so code that works on what the user sees
// has to ask here first.
BOOL CRangeGrid::IsShownFlagColumn(int col) const
{
    if (col < kRangeFirstFlagCol || col > kRangeLastFlagCol || !m_bShowDisplayColumns)
        return FALSE;
    if (col == 6)
        return m_bShowColumn6;
    if (col == 9)
        return m_bShowColumn9;
    return TRUE;
}

void CRangeGrid::FillGrid()
{
    if (!m_pRiseFallParameters || !m_pUnitsFormatter)
        return;
    // Style notifications stay off until the grid is complete, so that its own cell writes are not
    // reported like edits by the user.
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    LockUpdate(TRUE);
    SetRowCount(0);
    const int ranges = m_pRiseFallParameters->GetRangeCount();
    SetRowCount(ranges);
    SetColCount(m_bShowDisplayColumns ? kRangeLastFlagCol : 3);
    EnableHeaders(TRUE, TRUE);
    const CString unit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    SetCellValue(0, kRangeNameCol, AlarmGridText(33681).GetString());
    // Text 33682 always heads the upper temperature and 33683 the lower one; the swap matches
    // UpperCol() and LowerCol(), which exchange columns 2 and 3 in the same way.
    SetCellValue(0, 2, AlarmGridFormat1(m_bUpperFirst ? 33682 : 33683, unit).GetString());
    SetCellValue(0, 3, AlarmGridFormat1(m_bUpperFirst ? 33683 : 33682, unit).GetString());
    if (m_bShowDisplayColumns)
        for (int i = 0; i < 7; ++i)
            SetCellValue(0, kRangeFirstFlagCol + i, AlarmGridText(kRangeFlagHeadings[i]).GetString());
    for (int col = 0; col <= GetColCount(); ++col) {
        int width = GetColWidth(col);
        // One resource list serves both layouts: entries 0 to 3 are the widths without flags, and
        // the layout with flags starts at entry 4, so its column 10 reads entry 14.
        GetResourceListInt(m_bShowDisplayColumns ? col + 4 : col, 33684, &width);
        SetColWidth(col, width);
    }
    int height = GetRowHeight(0);
    GetResourceListInt(0, 33680, &height);
    SetRowHeight(0, height);
    if (!m_bShowNameColumn)
        HideCols(kRangeNameCol, kRangeNameCol);
    if (m_bShowDisplayColumns) {
        HideCols(6, 6, !m_bShowColumn6);
        HideCols(9, 9, !m_bShowColumn9);
    }
    if (ranges > 0) {
        m_bPlaceholderShown = 0;
        for (int i = 0; i < ranges; ++i) {
            const CRangeDisplayOptions* flags = m_bShowDisplayColumns && m_pDisplayOptions
                                                    ? m_pDisplayOptions->GetRangeDisplayOptions(i)
                                                    : nullptr;
            FillRangeRow(i + 1, m_pRiseFallParameters->GetRange(i), flags);
        }
    } else {
        m_bPlaceholderShown = 1;
        AddPlaceholderRow();
    }
    ResizeToRows();
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableAllCells(m_bEditable);
    // The heading row and the number column are disabled after EnableAllCells, which would
    // otherwise make them editable again.
    EnableCells(0, 0, 0, GetColCount(), FALSE);
    EnableCells(0, 0, GetRowCount(), 0, FALSE);
    LockUpdate(FALSE);
    Redraw();
    // Right-button notifications are switched on here as well; OnCheckBoxRightClick depends on
    // them.
    EnableNotification(GXNB_STYLECHANGED | GXNB_RBUTTONCLICKED, TRUE);
}

// Fills a row that must already exist. Equal ends are spread by one display unit, so a range of
// 150 to 150 appears as 150 and 151, in keeping with the rule in OnCellStored that lower stays
// below upper. The widened value reaches the parameters if the row is stored.
void CRangeGrid::FillRangeRow(int row, const CRiseFallRange* range, const CRangeDisplayOptions* flags)
{
    if (!range || !m_pUnitsFormatter)
        return;
    double upper = m_pUnitsFormatter->ConvertTemperatureForDisplay(range->GetHigh());
    const double lower = m_pUnitsFormatter->ConvertTemperatureForDisplay(range->GetLow());
    if (upper == lower)
        upper = lower + 1;
    double minimum = 0, maximum = 0;
    if (const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits()) {
        minimum = m_pUnitsFormatter->ConvertTemperatureForDisplay(limits->GetMinimumTemperature());
        maximum = m_pUnitsFormatter->ConvertTemperatureForDisplay(limits->GetMaximumTemperature());
    }
    SetCellValue(row, 0, row);
    // Both columns hold temperatures whichever order is chosen, so they get the same control,
    // limits and decimals.
    for (int col : {2, 3}) {
        MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
        SetNumberEditRange(row, col, minimum, maximum);
        SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
    }
    SetCellValue(row, kRangeNameCol, range->GetName().GetString());
    SetCellValue(row, LowerCol(), lower);
    SetCellValue(row, UpperCol(), upper);
    if (m_bShowDisplayColumns)
        for (int i = 0; i < 7; ++i) {
            // Without display options for this range its boxes start checked.
            MakeCellA3DCheckBox(row, kRangeFirstFlagCol + i, "", flags ? flags->m_show[i] : 1);
            SetCellHorizontalAlignment(row, kRangeFirstFlagCol + i, GX_CENTER);
        }
}

// Replaces the whole range list with the rows, in row order. Flags are written by row position
// too, so after a deletion the remaining rows take their flags along to their new indexes.
void CRangeGrid::StoreRanges()
{
    if (!m_pRiseFallParameters || !m_pUnitsFormatter)
        return;
    m_pRiseFallParameters->ClearRanges();
    // The list has already been cleared at this point, so a grid showing only the placeholder
    // stores an empty list instead of keeping the old ranges.
    if (m_bPlaceholderShown)
        return;
    // Makes sure there is a set of flags for each row before the loop writes to index row - 1.
    // Surplus sets are left in place: with five sets and three rows, the last two stay as they
    // were.
    if (m_bShowDisplayColumns && m_pDisplayOptions)
        while (m_pDisplayOptions->GetRangeDisplayCount() < GetRowCount())
            m_pDisplayOptions->AddRangeDisplayOptions();
    for (int row = 1; row <= GetRowCount(); ++row) {
        int error = 0;
        CRiseFallRange range;
        range.SetName(GetValueRowCol(row, kRangeNameCol));
        range.SetLow(m_pUnitsFormatter->ConvertTemperatureFromDisplay(GetCellDoubleValue(row, LowerCol(), error)));
        range.SetHigh(m_pUnitsFormatter->ConvertTemperatureFromDisplay(GetCellDoubleValue(row, UpperCol(), error)));
        m_pRiseFallParameters->AddRange(range);
        if (m_bShowDisplayColumns && m_pDisplayOptions)
            if (CRangeDisplayOptions* flags = m_pDisplayOptions->GetRangeDisplayOptions(row - 1))
                for (int i = 0; i < 7; ++i)
                    flags->m_show[i] = IsChecked(row, kRangeFirstFlagCol + i);
    }
}

// Appends a row made from a default range and selects its name cell. The parameters do not know of
// the range until StoreRanges runs.
void CRangeGrid::AddRangeRow()
{
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    // The placeholder counts as a row, so it has to go before the new row's number is taken; the
    // first range then becomes row 1, not row 2.
    if (m_bPlaceholderShown)
        RemovePlaceholderRow();
    LockUpdate(TRUE);
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    const CRiseFallRange empty;
    const CRangeDisplayOptions* flags =
        m_bShowDisplayColumns && m_pDisplayOptions ? m_pDisplayOptions->GetRangeDisplayOptions(row - 1) : nullptr;
    FillRangeRow(row, &empty, flags);
    ResizeToRows();
    EnableCells(row, 0, row, 0, FALSE);
    LockUpdate(FALSE);
    setFocus();
    SetCurrentCell(row, 1);
    Redraw();
    EnableNotification(GXNB_STYLECHANGED, TRUE);
}

int CRangeGrid::DeleteCurrentRange()
{
    if (m_bPlaceholderShown || GetRowCount() == 0)
        return 0;
    ROWCOL current = 0, col = 0;
    if (!GetCurrentCell(current, col) || current == 0)
        return 0;
    const int row = static_cast<int>(current);
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    LockUpdate(TRUE);
    DeleteRows(row, row);
    // The rows below the deleted one have moved up, so the numbers in column 0 are written afresh.
    for (int r = 1; r <= GetRowCount(); ++r)
        SetCellValue(r, 0, r);
    if (GetRowCount() == 0)
        AddPlaceholderRow();
    ResizeToRows();
    LockUpdate(FALSE);
    setFocus();
    // Selects the row that moved into the gap, or the new last row: deleting row 3 of 3 selects
    // row 2. The placeholder has already set its own current cell.
    if (!m_bPlaceholderShown)
        SetCurrentCell(std::min(row, GetRowCount()), col);
    Redraw();
    EnableNotification(GXNB_STYLECHANGED, TRUE);
    return 1;
}

// Keeps lower below upper by moving the partner of the edited cell. With 100 to 180, typing 200 as
// lower gives 200 to 201. At the product limits the edited value gives way instead: with a maximum
// of 300, a lower of 300 becomes 299 and the upper 300.
void CRangeGrid::OnCellStored(int row, int col)
{
    if (!m_pUnitsFormatter || m_bPlaceholderShown || row < 1 || row > GetRowCount())
        return;
    // The previous notification mask is put back at the end instead of being switched on, so a
    // caller that had it off finds it off.
    const DWORD notifications = GetNotifications();
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    int error = 0;
    const double lower = GetCellDoubleValue(row, LowerCol(), error);
    const double upper = GetCellDoubleValue(row, UpperCol(), error);
    double minimum = 0, maximum = 0;
    if (const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits()) {
        minimum = m_pUnitsFormatter->ConvertTemperatureForDisplay(limits->GetMinimumTemperature());
        maximum = m_pUnitsFormatter->ConvertTemperatureForDisplay(limits->GetMaximumTemperature());
    }
    if (lower >= upper) {
        if (col == LowerCol()) {
            const double newLower = std::min(lower, maximum - 1);
            SetCellValue(row, LowerCol(), newLower);
            SetCellValue(row, UpperCol(), newLower + 1);
        } else if (col == UpperCol()) {
            const double newUpper = std::max(upper, minimum + 1);
            SetCellValue(row, LowerCol(), newUpper - 1);
            SetCellValue(row, UpperCol(), newUpper);
        }
    }
    SetNotifications(notifications);
}

// Singles out one flag of a range, or brings them all back. With columns 4, 5 and 7 checked, a
// right click on 5 leaves only 5; a second click finds no other flag checked and checks every
// shown column. Hidden columns are neither counted nor changed.
void CRangeGrid::OnCheckBoxRightClick(int row, int col)
{
    if (!IsShownFlagColumn(col) || row < 1 || row > GetRowCount())
        return;
    bool otherChecked = false;
    for (int c = kRangeFirstFlagCol; c <= kRangeLastFlagCol; ++c)
        if (c != col && IsShownFlagColumn(c) && IsChecked(row, c))
            otherChecked = true;
    for (int c = kRangeFirstFlagCol; c <= kRangeLastFlagCol; ++c)
        if (IsShownFlagColumn(c))
            SetCellValue(row, c, (!otherChecked || c == col) ? "1" : "0");
}

void CRangeGrid::AddPlaceholderRow()
{
    m_bPlaceholderShown = 1;
    // Going through zero rows discards whatever rows were there before the single placeholder row
    // is made.
    SetRowCount(0);
    SetRowCount(1);
    SetCoveredCellsRowCol(1, 0, 1, GetColCount());
    SetCellBackgroundColor(1, 0, kAlarmPlaceholderColour);
    SetCellValue(1, 0, AlarmGridText(m_bAltPlaceholderText ? 33630 : 33694).GetString());
    SetCurrentCell(1, 0);
}

// Undoes the covering before the row is deleted and leaves the grid without rows, so the caller
// has to add one or fill the grid anew.
void CRangeGrid::RemovePlaceholderRow()
{
    m_bPlaceholderShown = 0;
    SetCoveredCellsRowCol(1, 0, 1, 0);
    DeleteRows(1, 1);
}

// A positive m_nMaxVisibleRows caps the height, so eight ranges with the default of 5 show five
// rows; zero or less fits the grid into m_rcFit instead.
void CRangeGrid::ResizeToRows()
{
    if (m_nMaxVisibleRows <= 0)
        ResizeToFit(GetRowCount(), GetColCount(), m_rcFit, GX_MAXIMUM_BOTH);
    else
        ResizeToFit(std::min(m_nMaxVisibleRows, GetRowCount()), GetColCount());
}
