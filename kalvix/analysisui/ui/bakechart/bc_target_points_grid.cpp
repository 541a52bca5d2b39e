/*
 * Shows target-point memos as grid rows and turns the rows back into memos. FillGrid reads the
 * memos of m_pParameters, while AddTarget and DeleteTarget change rows only, so an edit reaches
 * the parameters when StoreTargets rebuilds the whole memo list. Cells hold temperatures in the
 * user's unit and memos hold Celsius, so both directions convert. m_symbolIds links a drop-down
 * position to the bitmap that StoreTargets puts into the memo. FillGrid loads that list, so it has
 * to run before rows are added or stored.
 */
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"

#include "kalvix/analysisui/ui/bakechart/bake_chart_grid_cells.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>

#include <algorithm>

namespace bc_target_points_grid_local {

constexpr UINT kTextTargetsNone = 33543;
constexpr UINT kTextTargetsTime = 33649;
constexpr UINT kTextTargetsTemperature = 33920;
constexpr UINT kTextTargetsText = 33930;
constexpr UINT kTextTargetsSymbol = 33932;
constexpr UINT kLayoutTargets = 33928;
constexpr UINT kTargetsFallbackSymbol = 24099;
// A memo keeps its symbol as a position in the drop-down, which is filled in this order. Moving or
// inserting an entry changes the symbol that stored targets show.
constexpr UINT kTargetSymbolIds[] = {24128, 24124, 24054, 24050, 24146, 24057, 24132, 24125, 24055, 24051, 24147,
                                     24058, 24133, 24127, 24056, 24052, 24148, 24059, 24143, 24144, 24145};
// Column numbers start at 1 because column 0 is the row heading. FillGrid's column count of 4 and
// its five widths have to follow any change here.
enum { kTargetTime = 1, kTargetTemperature = 2, kTargetSymbol = 3, kTargetText = 4 };

} // namespace bc_target_points_grid_local

CBCTargetPointsGrid::CBCTargetPointsGrid() = default;
CBCTargetPointsGrid::~CBCTargetPointsGrid() = default;

// Empties the drop-down and m_symbolIds together before loading, so that a repeated FillGrid does
// not append the symbols twice.
int CBCTargetPointsGrid::LoadSymbolBitmaps(const std::vector<UINT>& ids)
{
    RemoveAllBitmapDropDownItems();
    m_symbolIds.clear();
    SetBitmapDropDownFirstItemText(LoadStringText(bc_target_points_grid_local::kTextTargetsNone).c_str());
    for (UINT id : ids) {
        QImage image;
        CBitmap bitmap;
        // A bitmap that fails to load is left out of both lists, which keeps them in step: if the
        // second id fails, the third becomes item 2 and m_symbolIds[1].
        if (!kalvix::ui::LoadBitmapResource(id, image) || !bitmap.CreateFromImage(image))
            continue;
        AddBitmapDropDownItem(&bitmap, "", nullptr);
        m_symbolIds.push_back(id);
    }
    return static_cast<int>(m_symbolIds.size());
}

void CBCTargetPointsGrid::FormatRow(int row)
{
    using namespace bc_target_points_grid_local;
    MakeBakeChartTimeCell(*this, row, kTargetTime, *m_pUnitsFormatter);
    MakeBakeChartTemperatureCell(*this, row, kTargetTemperature, *m_pUnitsFormatter);
    MakeCellABitmapDropDown(row, kTargetSymbol, 0, TRUE);
}

// A positive m_nRowLimit caps the visible rows, so 8 targets with a limit of 5 show 5. Otherwise
// the grid is first sized into m_fitRect, and the rows that fit below the heading are counted from
// the height it got.
void CBCTargetPointsGrid::FitToRows(WORD theme)
{
    DWORD rows = GetRowCount();
    if (m_nRowLimit > 0) {
        rows = std::min<DWORD>(rows, static_cast<DWORD>(m_nRowLimit));
    } else {
        ResizeToFit(rows, GetColCount(), m_fitRect, GX_MAXIMUM_BOTH);
        const int rowHeight = std::max(1, GetRowHeight(1));
        // With a height of 200, a heading of 38 and rows of 20, (200 - 38) / 20 gives 8 rows. The
        // lower bound of 1 on the row height prevents a division by zero, and the bound of 0 keeps
        // a negative height from becoming a huge DWORD.
        rows = std::min<DWORD>(rows, static_cast<DWORD>(std::max(0, (height() - GetRowHeight(0)) / rowHeight)));
    }
    ResizeToFitApplyTheme(rows, GetColCount(), theme);
}

void CBCTargetPointsGrid::FillGrid()
{
    using namespace bc_target_points_grid_local;
    if (m_pParameters == nullptr || m_pUnitsFormatter == nullptr)
        return;
    LockUpdate(TRUE);
    RemovePlaceholder();
    SetRowCount(0);
    const int count = m_pParameters->GetTargetPointMemoCount();
    SetColCount(4);
    SetRowCount(static_cast<DWORD>(count));
    EnableHeaders(TRUE, TRUE);
    SetCellValue(0, kTargetTime, BakeChartGridTitle(kTextTargetsTime, TimeUnitLabel(*m_pUnitsFormatter)).c_str());
    SetCellValue(0, kTargetTemperature,
                 BakeChartGridTitle(kTextTargetsTemperature, m_pUnitsFormatter->GetTemperatureUnitText()).c_str());
    SetCellValue(0, kTargetSymbol, LoadStringText(kTextTargetsSymbol).c_str());
    SetCellValue(0, kTargetText, LoadStringText(kTextTargetsText).c_str());
    const int widths[5] = {30, 80, 80, 60, 120};
    for (int col = 0; col <= 4; ++col)
        SetColWidth(col, BakeChartGridLayout(kLayoutTargets, col, widths[col]));
    // Layout entry 5 follows the column widths in entries 0 to 4 and holds the height of the
    // heading row.
    SetRowHeight(0, BakeChartGridLayout(kLayoutTargets, 5, 38));
    // The stored widths were measured for another font: a heading wraps
    // onto the two lines its row holds, its words whole.
    WrapGridHeadings(this, 0, 4);
    // The symbols are loaded before the rows, because each row's selection below is checked
    // against the number of items and refers to one of them.
    LoadSymbolBitmaps(std::vector<UINT>(std::begin(kTargetSymbolIds), std::end(kTargetSymbolIds)));
    const bool fahrenheit = m_pUnitsFormatter->GetTemperatureUnit() == 1;
    for (int i = 0; i < count; ++i) {
        const int row = i + 1;
        const CMemo* memo = m_pParameters->GetTargetPointMemo(i);
        FormatRow(row);
        CMilliseconds time;
        double celsius = 0;
        memo->GetEndPoint(time, celsius);
        SetCellValue(row, kTargetTime, static_cast<long long>(time.GetMilliseconds()), 0LL, 0LL);
        SetCellValue(row, kTargetTemperature, fahrenheit ? CelsiusToFahrenheit(celsius, 1) : celsius);
        // Item 0 is "none", item n the n-th loaded symbol.
        const int symbol = memo->m_nSymbolIndex;
        // An index outside the loaded items, such as one from a longer symbol list, is shown as
        // "none".
        SetBitmapDropDownCurSel(row, kTargetSymbol,
                                symbol >= 0 && symbol <= GetNumberOfBitmapDropDownItems() ? symbol : 0);
        SetCellValue(row, kTargetText, memo->GetText().GetString());
    }
    Renumber();
    if (count == 0)
        ShowPlaceholder();
    FitToRows(24);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    // The body cells follow m_bEnabled, while the heading row stays disabled in either case.
    EnableCells(1, 1, GetRowCount(), GetColCount(), m_bEnabled);
    EnableCells(0, 0, 0, GetColCount(), FALSE);
    LockUpdate(FALSE);
    Redraw();
}

void CBCTargetPointsGrid::AddTarget()
{
    using namespace bc_target_points_grid_local;
    if (m_pUnitsFormatter == nullptr)
        return;
    RemovePlaceholder();
    LockUpdate(TRUE);
    const int row = static_cast<int>(GetRowCount()) + 1;
    SetRowCount(static_cast<DWORD>(row));
    FormatRow(row);
    SetCellValue(row, kTargetTime, 0LL, 0LL, 0LL);
    // A new target starts at 0 degrees Celsius, which is 32 in a Fahrenheit grid.
    SetCellValue(row, kTargetTemperature, m_pUnitsFormatter->GetTemperatureUnit() == 1 ? 32.0 : 0.0);
    SetBitmapDropDownCurSel(row, kTargetSymbol, 0);
    FitToRows(24);
    Renumber();
    LockUpdate(FALSE);
    setFocus();
    SetCurrentCell(static_cast<ROWCOL>(row), 1);
    Redraw();
}

BOOL CBCTargetPointsGrid::DeleteTarget()
{
    if (m_bPlaceholderShown || GetRowCount() == 0)
        return FALSE;
    ROWCOL row = 0, col = 1;
    // Without a current cell the last row is deleted. A current cell in the heading gives row 0,
    // and nothing is deleted.
    if (!GetCurrentCell(row, col))
        row = GetRowCount();
    if (row == 0)
        return FALSE;
    DeleteRows(static_cast<DWORD>(row), static_cast<DWORD>(row));
    Renumber();
    const ROWCOL left = GetRowCount();
    if (left == 0)
        ShowPlaceholder();
    FitToRows(25);
    setFocus();
    if (!m_bPlaceholderShown)
        SetCurrentCell(std::min(row, left), col);
    Redraw();
    return TRUE;
}

void CBCTargetPointsGrid::StoreTargets()
{
    using namespace bc_target_points_grid_local;
    if (m_pParameters == nullptr || m_pUnitsFormatter == nullptr)
        return;
    // The list is emptied before the placeholder test, so that deleting the last target also
    // stores an empty list.
    m_pParameters->RemoveAllTargetPointMemos();
    if (m_bPlaceholderShown)
        return;
    const bool fahrenheit = m_pUnitsFormatter->GetTemperatureUnit() == 1;
    for (int row = 1; row <= static_cast<int>(GetRowCount()); ++row) {
        long long ms = 0;
        GetCellTimeValue(row, kTargetTime, ms);
        int error = 0;
        const double shown = GetCellDoubleValue(row, kTargetTemperature, error);
        CMemo memo;
        memo.SetColour(0xFFFFFF);
        memo.SetMemoType(2);
        memo.SetPointerStyle(3);
        // Memos are kept in Celsius whatever the grid shows: 212 in a Fahrenheit grid is stored as
        // 100.
        memo.SetEndPoint(CMilliseconds(ms), fahrenheit ? FahrenheitToCelsius(shown, 1) : shown);
        memo.SetText(GetCellCStringValue(row, kTargetText));
        memo.SetSecondColour(0);
        const int symbol = GetBitmapDropDownCurSel(row, kTargetSymbol);
        memo.m_nSymbolIndex = std::max(0, symbol);
        // The symbols are drawn on white: white is left out.
        memo.m_nTransparentColour = 0xFFFFFF;
        if (symbol >= 1) {
            // Item 0 is "none" and has no id, so symbol 3 takes m_symbolIds[2]. A selection beyond
            // the loaded ids gets the fallback bitmap. If the bitmap does not load, the memo keeps
            // its index but gets no picture.
            const UINT id = symbol <= static_cast<int>(m_symbolIds.size()) ? m_symbolIds[static_cast<size_t>(symbol - 1)]
                                                                           : kTargetsFallbackSymbol;
            QImage image;
            if (kalvix::ui::LoadBitmapResource(id, image))
                memo.SetSymbol(DibFromImage(image));
        }
        m_pParameters->AddTargetPointMemo(memo);
    }
}
