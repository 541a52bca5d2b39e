/*
 * Edits bake chart temperatures in a grid, either as a plain list of set points or, in cure window
 * mode, as the time and temperature points of the first cure window. FillGrid loads the rows.
 * Adding, inserting, deleting and moving go through ChangeRows, which with m_bLiveUpdate set
 * writes the whole grid back through StorePoints, while OnPointChanged writes back a single edited
 * row. WriteRow and ReadRow convert between stored Celsius and the shown unit.
 * ExchangeBakeChartLevels connects the grid, or the minimum, maximum and step fields of a dialog,
 * with the calculation parameters.
 */
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"

#include "kalvix/analysisui/ui/bakechart/bake_chart_grid_cells.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <algorithm>
#include <cstdio>

namespace bc_temp_grid_local {

constexpr UINT kTextBakePointsTime = 33649;
constexpr UINT kTextBakePointsTemperature = 33920;
constexpr UINT kLayoutBakePointsList = 33926;
constexpr UINT kLayoutBakePointsWindow = 33928;
constexpr DWORD kBakePointsNotifications = 1024;

} // namespace bc_temp_grid_local

CBCTempGrid::CBCTempGrid() = default;
CBCTempGrid::~CBCTempGrid() = default;

// Dereferences m_pUnitsFormatter without a test, so FillGrid, AddPoint and InsertPoint return
// early when it is null.
void CBCTempGrid::FormatRow(int row)
{
    if (m_bCureWindowMode)
        MakeBakeChartTimeCell(*this, row, 1, *m_pUnitsFormatter);
    MakeBakeChartTemperatureCell(*this, row, TemperatureColumn(), *m_pUnitsFormatter);
}

// Takes Celsius and writes the user's unit, so 100 appears as 212 in a Fahrenheit grid. The time
// is ignored in list mode, which has no time column.
void CBCTempGrid::WriteRow(int row, long long time, double celsius)
{
    if (m_bCureWindowMode)
        SetCellValue(row, 1, time, 0LL, 0LL);
    SetCellValue(row, TemperatureColumn(),
                 m_pUnitsFormatter->GetTemperatureUnit() == 1 ? CelsiusToFahrenheit(celsius, 1) : celsius);
}

// The reverse of WriteRow: the temperature comes back in Celsius, and the time is 0 in list mode.
// Without a units formatter the cell value is taken as Celsius.
void CBCTempGrid::ReadRow(int row, CMilliseconds& time, double& celsius)
{
    long long ms = 0;
    if (m_bCureWindowMode)
        GetCellTimeValue(row, 1, ms);
    time = CMilliseconds(ms);
    int error = 0;
    const double shown = GetCellDoubleValue(row, TemperatureColumn(), error);
    celsius = m_pUnitsFormatter != nullptr && m_pUnitsFormatter->GetTemperatureUnit() == 1
                  ? FahrenheitToCelsius(shown, 1)
                  : shown;
}

// A positive m_nRowLimit caps the rows shown. Otherwise the grid is fitted into m_fitRect.
void CBCTempGrid::FitToRows()
{
    const DWORD rows = GetRowCount();
    if (m_nRowLimit > 0)
        ResizeToFit(std::min<DWORD>(static_cast<DWORD>(m_nRowLimit), rows), GetColCount());
    else
        ResizeToFit(rows, GetColCount(), m_fitRect, GX_MAXIMUM_BOTH);
}

void CBCTempGrid::FillGrid()
{
    using namespace bc_temp_grid_local;
    if (m_pUnitsFormatter == nullptr)
        return;
    if (m_bCureWindowMode) {
        if (m_pCureWindowSource == nullptr)
            return;
        // The grid edits window 0, so a source without windows gets an empty one. Filling the grid
        // can therefore change the source.
        if (m_pCureWindowSource->GetCureWindowCount() == 0)
            m_pCureWindowSource->AddCureWindow(CCureWindow());
    } else if (m_pTemperatureList == nullptr) {
        return;
    }
    // Notification and drawing stay off until the grid is complete. The early returns above come
    // before this point, so that neither is left switched off.
    EnableNotification(kBakePointsNotifications, FALSE);
    LockUpdate(TRUE);
    RemovePlaceholder();
    SetRowCount(0);
    const CCureWindow* window = m_bCureWindowMode ? m_pCureWindowSource->GetCureWindow(0) : nullptr;
    const int count = window != nullptr ? window->GetPointCount() : m_pTemperatureList->GetSetPointCount();
    SetColCount(m_bCureWindowMode ? 2 : 1);
    SetRowCount(static_cast<DWORD>(count));
    EnableHeaders(TRUE, TRUE);
    const std::string temperatureTitle =
        BakeChartGridTitle(kTextBakePointsTemperature, m_pUnitsFormatter->GetTemperatureUnitText());
    SetCellValue(0, TemperatureColumn(), temperatureTitle.c_str());
    // The width of column 0 and the heading height come from the list layout in both modes. Cure
    // window mode has its own layout for columns 1 and 2 only.
    SetColWidth(0, BakeChartGridLayout(kLayoutBakePointsList, 0, 30));
    if (m_bCureWindowMode) {
        SetCellValue(0, 1, BakeChartGridTitle(kTextBakePointsTime, TimeUnitLabel(*m_pUnitsFormatter)).c_str());
        SetColWidth(1, BakeChartGridLayout(kLayoutBakePointsWindow, 1, 90));
        SetColWidth(2, BakeChartGridLayout(kLayoutBakePointsWindow, 2, 90));
    } else {
        SetColWidth(1, BakeChartGridLayout(kLayoutBakePointsList, 1, 90));
    }
    SetRowHeight(0, BakeChartGridLayout(kLayoutBakePointsList, 2, 38));
    for (int n = 1; n <= count; ++n) {
        FormatRow(n);
        // Row 0 is the heading, so row n shows point n - 1. StorePoints and OnPointChanged rely on
        // the same offset.
        if (window != nullptr) {
            const CTimeMeasurementPair point = window->GetPoint(n - 1);
            WriteRow(n, point.GetTime().GetMilliseconds(), point.GetValue());
        } else {
            WriteRow(n, 0, m_pTemperatureList->GetSetPoint(n - 1).GetCelsius());
        }
    }
    Renumber();
    if (count == 0)
        ShowPlaceholder();
    FitToRows();
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(1, 1, GetRowCount(), GetColCount(), m_bEnabled);
    EnableCells(0, 0, 0, GetColCount(), FALSE);
    LockUpdate(FALSE);
    Redraw();
    EnableNotification(kBakePointsNotifications, TRUE);
}

// Frame shared by the row operations. The callable changes the rows, puts the cell to select into
// row and col, and returns whether it changed anything. On FALSE the focus, the current cell and
// the stored points stay as they were.
template <class Change>
BOOL CBCTempGrid::ChangeRows(Change change)
{
    EnableNotification(bc_temp_grid_local::kBakePointsNotifications, FALSE);
    LockUpdate(TRUE);
    int row = 0, col = 0;
    const BOOL changed = change(row, col);
    LockUpdate(FALSE);
    if (changed) {
        setFocus();
        // No cell is selected while the placeholder is shown, nor when row is still 0, as after
        // deleting the last point.
        if (!m_bPlaceholderShown && row > 0)
            SetCurrentCell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
    }
    Redraw();
    EnableNotification(bc_temp_grid_local::kBakePointsNotifications, TRUE);
    // Adding, deleting or moving a row shifts the positions of points, so the stored list is
    // rebuilt as a whole. This comes last, when the rows have their final order.
    if (changed && m_bLiveUpdate)
        StorePoints();
    return changed;
}

// Gives a new row its cell formats and zero values; 0 Celsius reads 32 in a Fahrenheit grid. It
// returns TRUE so that the callers can hand its result straight to ChangeRows.
BOOL CBCTempGrid::MakeZeroRow(int row)
{
    FormatRow(row);
    WriteRow(row, 0, 0.0);
    Renumber();
    FitToRows();
    return TRUE;
}

void CBCTempGrid::AddPoint()
{
    if (m_pUnitsFormatter == nullptr)
        return;
    ChangeRows([this](int& row, int& col) {
        RemovePlaceholder();
        row = static_cast<int>(GetRowCount()) + 1;
        SetRowCount(static_cast<DWORD>(row));
        // Column 1 is the time in cure window mode and the temperature in list mode, so typing
        // starts in the first value of the row.
        col = 1;
        return MakeZeroRow(row);
    });
}

// Inserts above the current row: with row 3 current, the new point becomes row 3 and the old one
// row 4. An empty grid gets row 1. Without a current cell below the heading nothing is inserted.
BOOL CBCTempGrid::InsertPoint()
{
    if (m_pUnitsFormatter == nullptr)
        return FALSE;
    return ChangeRows([this](int& row, int& col) {
        ROWCOL current = 0, currentCol = 0;
        if (m_bPlaceholderShown) {
            RemovePlaceholder();
            row = 1;
        } else if (GetCurrentCell(current, currentCol) && current >= 1) {
            row = static_cast<int>(current);
        } else {
            return FALSE;
        }
        InsertRows(static_cast<DWORD>(row), 1);
        col = 1;
        return MakeZeroRow(row);
    });
}

BOOL CBCTempGrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    // A click on a row's number makes that row current, so that InsertPoint, DeletePoint and the
    // moves act on it. The open edit is transferred first, since the current cell is about to
    // change.
    if (col == 0 && row >= 1 && row <= static_cast<ROWCOL>(GetRowCount()) && !m_bPlaceholderShown) {
        TransferCurrentCell(TRUE);
        SetCurrentCell(row, static_cast<ROWCOL>(TemperatureColumn()));
        return TRUE;
    }
    return CBakeChartPointsGridBase::OnLButtonClickedRowCol(row, col, flags, pt);
}

BOOL CBCTempGrid::DeletePoint()
{
    return ChangeRows([this](int& row, int& col) {
        ROWCOL current = 0, currentCol = 0;
        if (m_bPlaceholderShown || GetRowCount() == 0 || !GetCurrentCell(current, currentCol) || current < 1)
            return FALSE;
        DeleteRows(static_cast<DWORD>(current), static_cast<DWORD>(current));
        Renumber();
        const int left = static_cast<int>(GetRowCount());
        if (left == 0)
            ShowPlaceholder();
        FitToRows();
        // The selection stays at the same position or moves to the new last row: deleting row 4 of
        // 4 selects row 3. Deleting the only row gives 0, and ChangeRows then selects nothing.
        row = std::min(static_cast<int>(current), left);
        col = static_cast<int>(currentCol);
        return TRUE;
    });
}

// Both rows are read before either is written, otherwise the first write would destroy a value
// still needed. The caller checks that both rows exist.
void CBCTempGrid::SwapRows(int first, int second)
{
    CMilliseconds t1, t2;
    double v1 = 0, v2 = 0;
    ReadRow(first, t1, v1);
    ReadRow(second, t2, v2);
    WriteRow(first, t2.GetMilliseconds(), v2);
    WriteRow(second, t1.GetMilliseconds(), v1);
}

BOOL CBCTempGrid::MovePoint(int step)
{
    return ChangeRows([this, step](int& row, int& col) {
        ROWCOL current = 0, currentCol = 0;
        if (m_bPlaceholderShown || !GetCurrentCell(current, currentCol))
            return FALSE;
        const int from = static_cast<int>(current), to = from + step;
        // Both ends have to be real rows: moving row 1 up gives 0, and moving row 5 of 5 down
        // gives 6, and both are refused. The selection follows the moved point, so repeated calls
        // carry it further.
        if (from < 1 || to < 1 || from > static_cast<int>(GetRowCount()) || to > static_cast<int>(GetRowCount()))
            return FALSE;
        SwapRows(from, to);
        row = to;
        col = static_cast<int>(currentCol);
        return TRUE;
    });
}

BOOL CBCTempGrid::MovePointDown()
{
    return MovePoint(1);
}

BOOL CBCTempGrid::MovePointUp()
{
    return MovePoint(-1);
}

// Replaces the stored points with the rows in their grid order. The target is emptied before the
// placeholder test, so an empty grid stores an empty list. Without a target nothing happens.
void CBCTempGrid::StorePoints()
{
    CCureWindow* window = nullptr;
    if (m_bCureWindowMode) {
        window = m_pCureWindowSource != nullptr ? m_pCureWindowSource->GetCureWindow(0) : nullptr;
        if (window == nullptr)
            return;
        window->RemoveAllPoints();
    } else {
        if (m_pTemperatureList == nullptr)
            return;
        m_pTemperatureList->RemoveAllSetPoints();
    }
    if (m_bPlaceholderShown)
        return;
    for (int row = 1; row <= static_cast<int>(GetRowCount()); ++row) {
        CMilliseconds time;
        double celsius = 0;
        ReadRow(row, time, celsius);
        if (window != nullptr)
            window->AddPoint(CTimeMeasurementPair(time, celsius));
        else
            m_pTemperatureList->AddSetPoint(CDegreesC(celsius, kUnitCelsius));
    }
}

// Updates just the point of the edited row and leaves its position alone. It does nothing without
// m_bLiveUpdate; the edit then waits for StorePoints.
void CBCTempGrid::OnPointChanged(int row)
{
    if (!m_bLiveUpdate || m_bPlaceholderShown || row < 1 || row > static_cast<int>(GetRowCount()))
        return;
    CMilliseconds time;
    double celsius = 0;
    ReadRow(row, time, celsius);
    if (m_bCureWindowMode) {
        CCureWindow* window = m_pCureWindowSource != nullptr ? m_pCureWindowSource->GetCureWindow(0) : nullptr;
        // A row without a stored point yet is skipped: row 4 is point 3 and needs at least 4
        // points.
        if (window != nullptr && row - 1 < window->GetPointCount())
            window->SetPoint(row - 1, CTimeMeasurementPair(time, celsius));
    } else if (m_pTemperatureList != nullptr && row - 1 < m_pTemperatureList->GetSetPointCount()) {
        m_pTemperatureList->SetSetPoint(row - 1, CDegreesC(celsius, kUnitCelsius));
    }
}

// Moves the bake chart levels between a dialog and the calculation. Saving in list mode takes the
// grid and ignores the range fields; the other cases work on copies of the range. The calculation
// changes only when saving with store set, so a call without store can check the fields alone.
void ExchangeBakeChartLevels(CDataExchange* pDX, const SBakeChartRangeIds& ids,
                             CBakeChartCalculationParameters& calculation, CBCTempGrid* grid, bool listMode,
                             bool exchangeRange, bool store)
{
    // In Celsius degrees. A step of 1 degree Fahrenheit is 5/9, about 0.556, so a limit of 0.55
    // lets it pass despite rounding.
    constexpr double kSmallestFahrenheitStep = 0.55;
    const bool saving = pDX->m_bSaveAndValidate != FALSE;
    if (saving && listMode) {
        if (store) {
            if (grid != nullptr)
                grid->StorePoints();
            // The grid keeps the order in which the user entered the points, so the set points are
            // sorted after they are stored.
            calculation.SortSetPoints();
            calculation.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
        }
        return;
    }
    CDegreesC minimum = calculation.GetMinimumTemperature();
    CDegreesC maximum = calculation.GetMaximumTemperature();
    CDegreesC step = calculation.GetTemperatureStep();
    const bool fahrenheit = CUnitsExchange::Formatter().GetTemperatureUnit() == 1;
    // A step of 1 degree Fahrenheit, about 0.556 Celsius, is shown as 1 when the dialog works in
    // Celsius. Only the copy is raised, and the calculation keeps its value until a save.
    if (!saving && !fahrenheit && step.GetCelsius() < 1.0)
        step = CDegreesC(1.0, kUnitCelsius);
    if (exchangeRange) {
        const CProductLimits* limits = CUnitsExchange::Formatter().GetProductLimits();
        // Levels are checked against the product limits only when the formatter has some. Each
        // check directly follows the exchange of its field, as MFC validation expects, so that a
        // failure points at the right control.
        const auto checkLevel = [&](const CDegreesC& level) {
            if (limits != nullptr)
                CUnitsExchange::DDV_Temperature(pDX, level.GetCelsius(),
                                                CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                                CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
        };
        CUnitsExchange::DDX_Temperature(pDX, ids.minimum, minimum);
        checkLevel(minimum);
        CUnitsExchange::DDX_Temperature(pDX, ids.maximum, maximum);
        checkLevel(maximum);
        CUnitsExchange::DDX_Temperature(pDX, ids.step, step, false);
        // A step of 0 is not checked, because storing replaces it with 1.
        if (saving && step.GetCelsius() != 0.0 && limits != nullptr)
            CUnitsExchange::DDV_Temperature(pDX, step.GetCelsius(),
                                            CDegreesC(fahrenheit ? kSmallestFahrenheitStep : 1.0, kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius), false);
    }
    if (!saving || !store)
        return;
    // Reversed entries are accepted: 200 to 150 is stored as 150 to 200.
    if (minimum.GetCelsius() > maximum.GetCelsius())
        std::swap(minimum, maximum);
    // Equal levels would leave an empty range, so 180 to 180 becomes 180 to 181 Celsius.
    if (minimum.GetCelsius() == maximum.GetCelsius())
        maximum = CDegreesC(minimum.GetCelsius() + 1.0, kUnitCelsius);
    if (step.GetCelsius() == 0.0)
        step = CDegreesC(1.0, kUnitCelsius);
    calculation.SetMinimumTemperature(minimum);
    calculation.SetMaximumTemperature(maximum);
    calculation.SetTemperatureStep(step);
    // Storing a range also selects it for the calculation, just as storing the list above selects
    // the set points.
    calculation.SetCalculationType(CBakeChartCalculationParameters::kRange);
}
