#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/controls/ui/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"

#include <algorithm>
#include <cstdio>

namespace bc_temp_grid_local {

constexpr COLORREF kBakePointsPlaceholderColour = 0xE1E1E1;
constexpr UINT kTextBakePointsNone = 33543;
constexpr UINT kTextBakePointsTime = 33649;
constexpr UINT kTextBakePointsTemperature = 33920;
constexpr UINT kLayoutBakePointsList = 33926;
constexpr UINT kLayoutBakePointsWindow = 33928;
constexpr DWORD kBakePointsNotifications = 1024;

int BakePointsLayout(UINT id, int index, int fallback)
{
    int value = fallback;
    GetResourceListInt(index, id, &value);
    return value;
}

// A title with one text inserted ("%1" or "%s").
std::string BakePointsTitle(UINT id, const std::string& insert)
{
    std::string text = LoadStringText(id);
    for (const char* mark : {"%1", "%s"})
        if (const size_t at = text.find(mark); at != std::string::npos)
            return text.replace(at, 2, insert);
    return text;
}

} // namespace bc_temp_grid_local

CBCTempGrid::CBCTempGrid() = default;
CBCTempGrid::~CBCTempGrid() = default;

void CBCTempGrid::FormatRow(int row)
{
    double minimum = 0, maximum = 2000;
    long long minimumTime = 0, maximumTime = 604800000;
    if (const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits()) {
        minimum = limits->GetMinimumTemperature();
        maximum = limits->GetMaximumTemperature();
        minimumTime = limits->GetMinimumTime();
        maximumTime = limits->GetMaximumTime();
    }
    if (m_pUnitsFormatter->GetTemperatureUnit() == 1) {
        minimum = CelsiusToFahrenheit(minimum, 1);
        maximum = CelsiusToFahrenheit(maximum, 1);
    }
    if (m_bCureWindowMode) {
        MakeCellATime(row, 1, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetTimeEditRange(row, 1, minimumTime, maximumTime);
    }
    const int col = TemperatureColumn();
    MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
    SetNumberEditRange(row, col, minimum, maximum);
    SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
}

void CBCTempGrid::WriteRow(int row, long long time, double celsius)
{
    if (m_bCureWindowMode)
        SetCellValue(row, 1, time, 0LL, 0LL);
    SetCellValue(row, TemperatureColumn(),
                 m_pUnitsFormatter->GetTemperatureUnit() == 1 ? CelsiusToFahrenheit(celsius, 1) : celsius);
}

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

void CBCTempGrid::Renumber()
{
    for (int row = 1; row <= static_cast<int>(GetRowCount()); ++row) {
        SetCellValue(row, 0, row);
        EnableCells(row, 0, row, 0, FALSE);
    }
}

void CBCTempGrid::ShowPlaceholder()
{
    m_bPlaceholderShown = TRUE;
    SetRowCount(1);
    SetCellBackgroundColor(1, 0, bc_temp_grid_local::kBakePointsPlaceholderColour);
    SetCoveredCellsRowCol(1, 0, 1, GetColCount());
    SetCellValue(1, 0, LoadStringText(bc_temp_grid_local::kTextBakePointsNone).c_str());
    SetCurrentCell(1, 0);
}

void CBCTempGrid::RemovePlaceholder()
{
    if (!m_bPlaceholderShown)
        return;
    m_bPlaceholderShown = FALSE;
    SetCoveredCellsRowCol(1, 0, 1, 0);
    DeleteRows(1, 1);
}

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
        if (m_pCureWindowSource->GetCureWindowCount() == 0)
            m_pCureWindowSource->AddCureWindow(CCureWindow());
    } else if (m_pTemperatureList == nullptr) {
        return;
    }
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
        BakePointsTitle(kTextBakePointsTemperature, m_pUnitsFormatter->GetTemperatureUnitText());
    SetCellValue(0, TemperatureColumn(), temperatureTitle.c_str());
    SetColWidth(0, BakePointsLayout(kLayoutBakePointsList, 0, 30));
    if (m_bCureWindowMode) {
        SetCellValue(0, 1, BakePointsTitle(kTextBakePointsTime, m_pUnitsFormatter->GetTimeUnitText()).c_str());
        SetColWidth(1, BakePointsLayout(kLayoutBakePointsWindow, 1, 90));
        SetColWidth(2, BakePointsLayout(kLayoutBakePointsWindow, 2, 90));
    } else {
        SetColWidth(1, BakePointsLayout(kLayoutBakePointsList, 1, 90));
    }
    SetRowHeight(0, BakePointsLayout(kLayoutBakePointsList, 2, 38));
    for (int n = 1; n <= count; ++n) {
        FormatRow(n);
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
        if (!m_bPlaceholderShown && row > 0)
            SetCurrentCell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
    }
    Redraw();
    EnableNotification(bc_temp_grid_local::kBakePointsNotifications, TRUE);
    if (changed && m_bLiveUpdate)
        StorePoints();
    return changed;
}

void CBCTempGrid::AddPoint()
{
    if (m_pUnitsFormatter == nullptr)
        return;
    ChangeRows([this](int& row, int& col) {
        RemovePlaceholder();
        row = static_cast<int>(GetRowCount()) + 1;
        SetRowCount(static_cast<DWORD>(row));
        FormatRow(row);
        WriteRow(row, 0, 0.0);
        Renumber();
        FitToRows();
        col = 1;
        return TRUE;
    });
}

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
        FormatRow(row);
        WriteRow(row, 0, 0.0);
        Renumber();
        FitToRows();
        col = 1;
        return TRUE;
    });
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
        row = std::min(static_cast<int>(current), left);
        col = static_cast<int>(currentCol);
        return TRUE;
    });
}

BOOL CBCTempGrid::MovePointDown()
{
    return ChangeRows([this](int& row, int& col) {
        ROWCOL current = 0, currentCol = 0;
        if (m_bPlaceholderShown || !GetCurrentCell(current, currentCol) || current < 1 || current >= GetRowCount())
            return FALSE;
        CMilliseconds t1, t2;
        double v1 = 0, v2 = 0;
        ReadRow(static_cast<int>(current), t1, v1);
        ReadRow(static_cast<int>(current) + 1, t2, v2);
        WriteRow(static_cast<int>(current), t2.GetMilliseconds(), v2);
        WriteRow(static_cast<int>(current) + 1, t1.GetMilliseconds(), v1);
        row = static_cast<int>(current) + 1;
        col = static_cast<int>(currentCol);
        return TRUE;
    });
}

BOOL CBCTempGrid::MovePointUp()
{
    return ChangeRows([this](int& row, int& col) {
        ROWCOL current = 0, currentCol = 0;
        if (m_bPlaceholderShown || !GetCurrentCell(current, currentCol) || current <= 1 || current > GetRowCount())
            return FALSE;
        CMilliseconds t1, t2;
        double v1 = 0, v2 = 0;
        ReadRow(static_cast<int>(current) - 1, t1, v1);
        ReadRow(static_cast<int>(current), t2, v2);
        WriteRow(static_cast<int>(current) - 1, t2.GetMilliseconds(), v2);
        WriteRow(static_cast<int>(current), t1.GetMilliseconds(), v1);
        row = static_cast<int>(current) - 1;
        col = static_cast<int>(currentCol);
        return TRUE;
    });
}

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

void CBCTempGrid::OnPointChanged(int row)
{
    if (!m_bLiveUpdate || m_bPlaceholderShown || row < 1 || row > static_cast<int>(GetRowCount()))
        return;
    CMilliseconds time;
    double celsius = 0;
    ReadRow(row, time, celsius);
    if (m_bCureWindowMode) {
        CCureWindow* window = m_pCureWindowSource != nullptr ? m_pCureWindowSource->GetCureWindow(0) : nullptr;
        if (window != nullptr && row - 1 < window->GetPointCount())
            window->SetPoint(row - 1, CTimeMeasurementPair(time, celsius));
    } else if (m_pTemperatureList != nullptr && row - 1 < m_pTemperatureList->GetSetPointCount()) {
        m_pTemperatureList->SetSetPoint(row - 1, CDegreesC(celsius, kUnitCelsius));
    }
}
