/*
 * Edits a list of threshold levels in a grid, one row per level, and writes the rows back to the
 * level parameters and display options. FillLevels rebuilds the grid from the model and
 * StoreLevels rebuilds the model from the grid; between the two, rows are added, deleted and
 * greyed in the grid alone. Levels are kept in Celsius and converted at the cell boundary when
 * Fahrenheit is shown. An empty list is shown as one placeholder row, and the m_bPlaceholderShown
 * flag keeps the other methods from treating it as a level. The pass/fail grid adds two heading
 * rows and lower and upper time limits, which it stores as alarms.
 */
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "platform/ui/message_box.h"

#include <algorithm>

namespace {

// The result is seeded with the fallback, which therefore comes back unchanged when the lookup
// writes nothing.
int ThresholdLayout(UINT id, int index, int fallback)
{
    int value = fallback;
    GetResourceListInt(index, id, &value);
    return value;
}

} // namespace

CThresholdGrid::CThresholdGrid() = default;
CThresholdGrid::~CThresholdGrid() = default;

// Temperature unit 1 is the one shown in Fahrenheit. In humidity mode the levels are converted
// only if the humidity unit is 4 as well; other humidity values pass through unchanged.
BOOL CThresholdGrid::ConvertsAsTemperature() const
{
    return m_pUnitsFormatter && m_pUnitsFormatter->GetTemperatureUnit() == 1 &&
           (!m_bHumidityMode || m_pUnitsFormatter->GetHumidityUnit() == 4);
}

// Fahrenheit levels are shown as whole degrees: 100 °C appears as 212.
double CThresholdGrid::LevelForDisplay(double value) const
{
    return ConvertsAsTemperature() ? RoundToDecimals(CelsiusToFahrenheit(value, 1), 0) : value;
}

// The cell is rounded to a whole degree before it is converted, matching what LevelForDisplay
// shows: 212.4 counts as 212 and is stored as 100 °C.
double CThresholdGrid::LevelFromDisplay(double value) const
{
    return ConvertsAsTemperature() ? FahrenheitToCelsius(RoundToDecimals(value, 0), 1) : value;
}

// The humidity options win over the time-at options when both are set. A level beyond the stored
// flags gives the caller's missing value, and with neither object set the flag counts as on.
int CThresholdGrid::LevelFlag(int level, bool second, int missing) const
{
    if (m_pHumidityOptions) {
        const int count = second ? m_pHumidityOptions->GetShowTimeReachedCount() : m_pHumidityOptions->GetShowTimeAtCount();
        if (level >= count)
            return missing;
        return second ? m_pHumidityOptions->GetShowTimeReached(level) : m_pHumidityOptions->GetShowTimeAt(level);
    }
    if (m_pTimeAtOptions) {
        const int count =
            second ? m_pTimeAtOptions->GetShowTimeReachedCount() : m_pTimeAtOptions->GetShowTimeAboveBelowCount();
        if (level >= count)
            return missing;
        return second ? m_pTimeAtOptions->GetShowTimeReached(level) : m_pTimeAtOptions->GetShowTimeAboveBelow(level);
    }
    return 1;
}

// Writes by index without growing the list, so StoreLevels must first have added flags up to this
// level.
void CThresholdGrid::SetLevelFlag(int level, bool second, int value)
{
    if (m_pHumidityOptions) {
        if (second)
            m_pHumidityOptions->SetShowTimeReached(level, value);
        else
            m_pHumidityOptions->SetShowTimeAt(level, value);
    } else if (m_pTimeAtOptions) {
        if (second)
            m_pTimeAtOptions->SetShowTimeReached(level, value);
        else
            m_pTimeAtOptions->SetShowTimeAboveBelow(level, value);
    }
}

// Rebuilds everything from the model, so edits not yet stored are lost. Store notifications stay
// off throughout, since the cell writes here are not user edits, and drawing is locked until the
// grid is complete.
void CThresholdGrid::FillLevels()
{
    if (!m_pLevels || !m_pUnitsFormatter)
        return;
    LockUpdate(TRUE);
    EnableStoreNotification(FALSE);
    if (GetRowCount() > 0)
        DeleteRows(1, GetRowCount());
    SetRowCount(0);
    SetColCount(0);
    // Row 0 is the grid's own heading and is not part of the row count; m_nHeaderRows counts the
    // further heading rows below it.
    SetRowCount(m_pLevels->GetLevelCount() + m_nHeaderRows);
    SetColCount(5);
    EnableHeaders(TRUE, TRUE);

    const CString unit = m_bHumidityMode ? CString(m_pUnitsFormatter->GetHumidityUnitText().c_str())
                                         : CString(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    SetCellValue(0, m_nValueCol, AlarmGridFormat1(m_bAlternativeValueHeading ? 33433 : 33672, unit).GetString());
    SetCellValue(0, m_nDirectionCol, AlarmGridText(33673).GetString());
    SetCellValue(0, m_nFirstFlagCol, AlarmGridText(33678).GetString());
    SetCellValue(0, m_nSecondFlagCol, AlarmGridText(33679).GetString());
    SetCellValue(0, m_nZoneCol, AlarmGridText(33736).GetString());

    const UINT layout = m_bHumidityMode ? 33531 : 33674;
    // Each column falls back to the width of the one before it, so a short layout list repeats its
    // last width. The first column falls back to 60.
    int width = 60;
    for (int col = 0; col <= 5; ++col) {
        width = ThresholdLayout(layout, col, width);
        SetColWidth(col, width);
    }
    if (!m_bShowDirectionColumn) {
        HideCols(m_nDirectionCol, m_nDirectionCol);
        SetColWidth(m_nValueCol, ThresholdLayout(33674, 6, GetColWidth(m_nValueCol)));
    }
    if (!m_bShowFlagColumns)
        HideCols(m_nFirstFlagCol, m_nSecondFlagCol);
    // This comes after the width for a hidden direction column, so the alternative heading's width
    // wins when both apply. Each lookup keeps the current width if its entry is not found.
    if (m_bAlternativeValueHeading)
        SetColWidth(m_nValueCol, ThresholdLayout(33674, 7, GetColWidth(m_nValueCol)));
    if (!m_bShowZoneColumn)
        HideCols(m_nZoneCol, m_nZoneCol);
    // Headings the layout's widths would cut widen their columns.
    GrowGridColumnsToHeadings(this, 0, GetColCount());
    SetRowHeight(0, ThresholdLayout(33680, 0, GetRowHeight(0)));

    if (m_pLevels->GetLevelCount() > 0) {
        m_bPlaceholderShown = 0;
        for (int i = 0; i < m_pLevels->GetLevelCount(); ++i) {
            const int row = i + 1 + m_nHeaderRows;
            MakeLevelRow(row, m_pLevels->IsLevelAbove(i) ? 0 : 1, m_pLevels->GetLevelZone(i));
            // MakeLevelRow leaves the value unset and both flag boxes unchecked, so the level's
            // own value and flags go in after it.
            SetCellValue(row, m_nValueCol, LevelForDisplay(m_pLevels->GetLevel(i)));
            MakeCellACheckBox(row, m_nFirstFlagCol, "", LevelFlag(i, false, 1));
            MakeCellACheckBox(row, m_nSecondFlagCol, "", LevelFlag(i, true, 1));
            SetCellHorizontalAlignment(row, m_nFirstFlagCol, GX_CENTER);
            SetCellHorizontalAlignment(row, m_nSecondFlagCol, GX_CENTER);
        }
    } else {
        AddPlaceholderRow();
    }

    // Derived grids add their columns here, before the grid is sized to its rows and before a
    // read-only grid is disabled, so both steps cover the added cells too.
    OnLevelsFilled();
    ResizeToRows();
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, 0, 5, FALSE);
    if (!m_bEditable)
        ApplyEnabledState(FALSE);
    if (GetRowCount() > 0) {
        for (int row = 1; row <= GetRowCount(); ++row)
            EnableCells(row, 0, row, 0, FALSE);
        setFocus();
        SetCurrentCell(GetRowCount(), m_nValueCol, 10);
    }
    LockUpdate(FALSE);
    Redraw();
    EnableStoreNotification(TRUE);
}

// Sets up the cells of one level row. Limits are held in Celsius and converted together with the
// value, so that the edit range is in the unit the user types. Direction choice 0 means above.
void CThresholdGrid::MakeLevelRow(int row, int directionChoice, int zone)
{
    double minimum = 0.0, maximum = 2000.0;
    int decimals = m_pUnitsFormatter->GetTemperatureDecimals();
    if (m_bHumidityMode) {
        const int unit = m_pUnitsFormatter->GetHumidityUnit();
        minimum = GetHumidityRangeMinimum();
        maximum = GetHumidityRangeMaximum(unit);
        decimals = m_pUnitsFormatter->GetHumidityDecimals(false, 0);
    } else if (const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits()) {
        minimum = limits->GetMinimumTemperature();
        maximum = limits->GetMaximumTemperature();
    }
    if (ConvertsAsTemperature()) {
        minimum = CelsiusToFahrenheit(minimum, 1);
        maximum = CelsiusToFahrenheit(maximum, 1);
    }
    MakeCellANumberEdit(row, m_nValueCol, 3, GX_NUMBER_DOUBLE);
    SetNumberEditRange(row, m_nValueCol, minimum, maximum);
    SetNumberEditDecimalPlaces(row, m_nValueCol, static_cast<WORD>(decimals));
    MakeCellADropDownList(row, m_nDirectionCol, AlarmGridText(33675).GetString(), directionChoice);
    MakeCellACheckBox(row, m_nFirstFlagCol, "", FALSE);
    MakeCellACheckBox(row, m_nSecondFlagCol, "", FALSE);
    SetCellHorizontalAlignment(row, m_nFirstFlagCol, GX_CENTER);
    SetCellHorizontalAlignment(row, m_nSecondFlagCol, GX_CENTER);
    // Zone choices are one higher than the zone index, which leaves choice 0 for zone -1. The
    // clamp keeps a zone the list no longer has on its last entry: zone 5 with four choices gives
    // 3. An empty list gives 0.
    MakeZoneCell(row, std::clamp(zone + 1, 0, std::max(0, m_nZoneChoiceCount - 1)));
}

void CThresholdGrid::MakeZoneCell(int row, int choice)
{
    MakeCellADropDownList(row, m_nZoneCol, m_strZoneChoices.GetString(), choice);
    EnableCells(row, m_nZoneCol, row, m_nZoneCol, m_bZoneColumnEnabled && m_bEditable);
}

// Levels are rebuilt in row order, so a level's index is its position in the grid. The flag lists
// are only lengthened, never cut, and LevelFlag copes with either length.
void CThresholdGrid::StoreLevels()
{
    if (!m_pLevels || !m_pUnitsFormatter)
        return;
    m_pLevels->ClearLevels();
    const int rows = LevelRowCount();
    if (m_pHumidityOptions) {
        // SetLevelFlag writes by index, so the missing entries must exist before the loop below.
        // They start as shown.
        while (m_pHumidityOptions->GetShowTimeAtCount() < rows)
            m_pHumidityOptions->AddShowTimeAt(1);
        while (m_pHumidityOptions->GetShowTimeReachedCount() < rows)
            m_pHumidityOptions->AddShowTimeReached(1);
    } else if (m_pTimeAtOptions) {
        while (m_pTimeAtOptions->GetShowTimeAboveBelowCount() < rows)
            m_pTimeAtOptions->AddShowTimeAboveBelow(1);
        while (m_pTimeAtOptions->GetShowTimeReachedCount() < rows)
            m_pTimeAtOptions->AddShowTimeReached(1);
    }
    // The levels are already cleared at this point, so a grid showing the placeholder stores an
    // empty list.
    if (m_bPlaceholderShown)
        return;
    for (int level = 0; level < rows; ++level) {
        const int row = level + 1 + m_nHeaderRows;
        int error = 0;
        const double value = LevelFromDisplay(GetCellDoubleValue(row, m_nValueCol, error));
        // Choice 0 in the zone column is stored as zone -1, the reverse of the offset in
        // MakeLevelRow.
        m_pLevels->AddLevel(value, GetControlChoice(row, m_nDirectionCol) == 0, GetControlChoice(row, m_nZoneCol) - 1);
        SetLevelFlag(level, false, IsChecked(row, m_nFirstFlagCol));
        SetLevelFlag(level, true, IsChecked(row, m_nSecondFlagCol));
    }
}

// Adds a row to the grid; the model learns of it at the next StoreLevels. The new level is "above"
// with zone choice 0 and a value of 0 °C, which shows as 32 in Fahrenheit.
void CThresholdGrid::AddLevelRow()
{
    if (!m_pUnitsFormatter)
        return;
    EnableStoreNotification(FALSE);
    // The placeholder has to go first, or the new level would land one row too low.
    if (m_bPlaceholderShown)
        RemovePlaceholderRow();
    LockUpdate(TRUE);
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    MakeLevelRow(row, 0, -1);
    SetCellValue(row, m_nValueCol, LevelForDisplay(0.0));
    const int level = row - m_nHeaderRows - 1;
    // A level the display options do not know yet shows both its times, as
    // storing the levels gives it: added with its defaults it shows them.
    const int missing = 1;
    MakeCellACheckBox(row, m_nFirstFlagCol, "", LevelFlag(level, false, missing));
    MakeCellACheckBox(row, m_nSecondFlagCol, "", LevelFlag(level, true, missing));
    SetCellValue(row, 0, level + 1);
    ResizeToRows();
    EnableCells(row, 0, row, 0, FALSE);
    LockUpdate(FALSE);
    setFocus();
    SetCurrentCell(row, 1);
    Redraw();
    EnableStoreNotification(TRUE);
}

// Returns 1 if a row was removed. The placeholder and the heading rows cannot be deleted. The
// model is untouched until StoreLevels runs, and the flags follow their rows because they are read
// back from the cells.
int CThresholdGrid::DeleteCurrentLevel()
{
    if (m_bPlaceholderShown || LevelRowCount() <= 0)
        return 0;
    ROWCOL current = 0, col = 0;
    if (!GetCurrentCell(current, col) || static_cast<int>(current) <= m_nHeaderRows)
        return 0;
    const int row = static_cast<int>(current);
    EnableStoreNotification(FALSE);
    DeleteRows(row, row);
    for (int r = m_nHeaderRows + 1; r <= GetRowCount(); ++r)
        SetCellValue(r, 0, r - m_nHeaderRows);
    if (LevelRowCount() == 0)
        AddPlaceholderRow();
    ResizeToRows();
    // Deleting the last row moves the selection up by one: row 4 of 4 leaves three rows, and the
    // smaller number, 3, is taken.
    if (!m_bPlaceholderShown)
        SetCurrentCell(std::min(GetRowCount(), row), col);
    EnableStoreNotification(TRUE);
    return 1;
}

void CThresholdGrid::AddPlaceholderRow()
{
    m_bPlaceholderShown = 1;
    // Cutting back to the heading rows first drops any level rows still there, so the placeholder
    // is the single row below the headings.
    SetRowCount(m_nHeaderRows);
    const int row = m_nHeaderRows + 1;
    SetRowCount(row);
    SetCellBackgroundColor(row, 0, kAlarmPlaceholderColour);
    SetCoveredCellsRowCol(row, 0, row, GetColCount());
    SetCellValue(row, 0, AlarmGridText(33676).GetString());
    SetCurrentCell(row, 0);
}

void CThresholdGrid::RemovePlaceholderRow()
{
    m_bPlaceholderShown = 0;
    const int row = m_nHeaderRows + 1;
    // The span over the whole row is reset to one cell before the row goes, so that it is not left
    // behind for the next row in that place.
    SetCoveredCellsRowCol(row, 0, row, 0);
    DeleteRows(row, row);
}

// The zone cell needs both the grid to be editable and the zone column to be enabled; the other
// cells depend on editability alone. The text colour follows the same conditions.
void CThresholdGrid::ApplyRowEnabledState(int row)
{
    EnableCells(row, m_nValueCol, row, m_nSecondFlagCol, m_bEditable);
    SetCellsTextColor(row, m_nValueCol, row, m_nSecondFlagCol, m_bEditable ? 0 : kAlarmGreyText);
    const BOOL zone = m_bEditable && m_bZoneColumnEnabled;
    EnableCells(row, m_nZoneCol, row, m_nZoneCol, zone);
    SetCellTextColor(row, m_nZoneCol, zone ? 0 : kAlarmGreyText);
}

// Enabling a read-only grid still ends in the disabling branch. With the placeholder shown,
// enabling changes nothing.
void CThresholdGrid::ApplyEnabledState(BOOL enable)
{
    if (GetRowCount() == 0 || GetColCount() == 0)
        return;
    if (!m_bPlaceholderShown && m_bEditable && enable) {
        // All cells are enabled first and then narrowed row by row, because ApplyRowEnabledState
        // may have to disable the zone column again.
        EnableAllCells(TRUE);
        SetCellsTextColor(1, 1, GetRowCount(), GetColCount(), 0);
        for (int row = m_nHeaderRows + 1; row <= GetRowCount(); ++row)
            ApplyRowEnabledState(row);
    } else if (!m_bPlaceholderShown || !enable) {
        EnableAllCells(FALSE);
        SetCellsTextColor(0, 0, GetRowCount(), GetColCount(), kAlarmGreyText);
    }
}

void CThresholdGrid::SetZoneColumnEnabled(BOOL enabled)
{
    m_bZoneColumnEnabled = enabled;
    if (m_bPlaceholderShown)
        SetCellsTextColor(0, m_nZoneCol, GetRowCount(), m_nZoneCol, enabled ? 0 : kAlarmGreyText);
    else
        SetCellTextColor(0, m_nZoneCol, enabled ? 0 : kAlarmGreyText);
    if (m_bPlaceholderShown)
        return;
    for (int row = m_nHeaderRows + 1; row <= GetRowCount(); ++row)
        ApplyRowEnabledState(row);
}

// Only remembers the list; existing cells keep their old one. Call it before FillLevels or
// AddLevelRow, or use UpdateZoneChoiceList when rows are already shown.
void CThresholdGrid::SetZoneChoiceList(const CString& text, int count)
{
    m_strZoneChoices = text;
    m_nZoneChoiceCount = count;
}

// Unless forced, an unchanged text ends the call early. While the placeholder is shown the new
// list is still kept, for the next added row.
void CThresholdGrid::UpdateZoneChoiceList(const CString& text, int count, BOOL keepChoices, BOOL force)
{
    if (!m_bShowZoneColumn || (!force && text == m_strZoneChoices))
        return;
    m_strZoneChoices = text;
    m_nZoneChoiceCount = count;
    if (m_bPlaceholderShown)
        return;
    for (int row = m_nHeaderRows + 1; row <= GetRowCount(); ++row) {
        int choice = keepChoices ? GetControlChoice(row, m_nZoneCol) : 0;
        // A choice past the end moves to the last entry: choice 4 with three entries becomes 2.
        if (choice >= count)
            choice = count - 1;
        MakeZoneCell(row, choice);
    }
}

// Gives the numbers as the cells show them, without the conversion that StoreLevels applies. The
// result is empty while the placeholder is shown.
void CThresholdGrid::GetLevelValues(std::vector<double>& values)
{
    values.clear();
    if (m_bPlaceholderShown)
        return;
    for (int row = m_nHeaderRows + 1; row <= GetRowCount(); ++row) {
        int error = 0;
        values.push_back(GetCellDoubleValue(row, 1, error));
    }
}

// Without a row limit the grid fits all its rows within m_rcFit. With one, the height covers the
// heading rows and at most that many levels.
void CThresholdGrid::ResizeToRows()
{
    if (m_nMaxLevelRows <= 0)
        ResizeToFit(GetRowCount(), GetColCount(), m_rcFit, GX_MAXIMUM_BOTH);
    else
        ResizeToFit(m_nHeaderRows + std::min(m_nMaxLevelRows, LevelRowCount()), GetColCount());
}

// ---------------------------------------------------------------------------
// Pass/fail time limits per level

namespace {

constexpr int kLimitSeparatorCol = 6;
// Each time column directly follows its check box column. Filling and storing rely on this by
// using checkCol + 1.
constexpr int kLowerCheckCol = 7;
constexpr int kLowerTimeCol = 8;
constexpr int kUpperCheckCol = 9;
constexpr int kUpperTimeCol = 10;

} // namespace

CPassFailLimitsThresholdGrid::CPassFailLimitsThresholdGrid()
{
    // With two further heading rows below row 0, the first level is in row 3, and level = row - 3
    // throughout this class.
    m_nHeaderRows = 2;
    m_nMaxLevelRows = m_nMaxLimitedLevels + 2;
    m_bShowFlagColumns = 0;
    m_bShowDirectionColumn = 0;
}

void CPassFailLimitsThresholdGrid::OnLevelsFilled()
{
    if (!m_pLevels || !m_pUnitsFormatter)
        return;
    // FillLevels has just set five columns, so the limit columns must be created before anything
    // is written to them.
    SetColCount(kUpperTimeCol);
    SetFrozenRows(2);
    SetRowHeight(0, GetRowHeight(GetRowCount()));
    for (int col = 0; col <= kUpperTimeCol; ++col)
        for (int row = 1; row <= 2; ++row)
            MakeCellAHeader(row, col, GetValueRowCol(row, col).GetString());
    SetCoveredCellsRowCol(0, 0, 2, 0);
    SetCoveredCellsRowCol(0, 1, 2, 1);
    MakeCellStatic(0, kLimitSeparatorCol, "");
    SetCellBackgroundColor(0, kLimitSeparatorCol, kAlarmInapplicableColour);
    SetCoveredCellsRowCol(0, kLimitSeparatorCol, GetRowCount(), kLimitSeparatorCol);
    EnableCells(0, kLimitSeparatorCol, GetRowCount(), kLimitSeparatorCol, FALSE);

    SetCellValue(0, kLowerCheckCol, AlarmGridFormat1(24143, TimeUnitLabel(*m_pUnitsFormatter).c_str()).GetString());
    SetCoveredCellsRowCol(0, kLowerCheckCol, 0, kUpperTimeCol);
    SetCellValue(1, kLowerCheckCol, AlarmGridText(24114).GetString());
    SetCoveredCellsRowCol(1, kLowerCheckCol, 1, kLowerTimeCol);
    SetCellValue(1, kUpperCheckCol, AlarmGridText(24113).GetString());
    SetCoveredCellsRowCol(1, kUpperCheckCol, 1, kUpperTimeCol);
    SetCellHorizontalAlignment(1, kLowerCheckCol, GX_CENTER);
    SetCellHorizontalAlignment(1, kUpperCheckCol, GX_CENTER);
    SetCellValue(2, kLowerCheckCol, AlarmGridText(24150).GetString());
    SetCellValue(2, kLowerTimeCol, AlarmGridText(33660).GetString());
    SetCellValue(2, kUpperCheckCol, AlarmGridText(24150).GetString());
    SetCellValue(2, kUpperTimeCol, AlarmGridText(33660).GetString());

    SetColWidth(kLimitSeparatorCol, ThresholdLayout(33674, 8, 30));
    SetColWidth(1, ThresholdLayout(33674, 1, GetColWidth(1)));
    const int lower = ThresholdLayout(33674, 9, 120);
    const int upper = ThresholdLayout(33674, 10, 120);
    SetColWidth(kLowerCheckCol, lower / 2);
    SetColWidth(kLowerTimeCol, lower / 2);
    SetColWidth(kUpperCheckCol, upper / 2);
    SetColWidth(kUpperTimeCol, upper / 2);

    if (m_bPlaceholderShown) {
        EnableCells(1, kLowerCheckCol, 2, kUpperTimeCol, FALSE);
        // The placeholder's span was made when the grid had five columns; it is widened here to
        // cover the limit columns.
        SetCoveredCellsRowCol(GetRowCount(), 0, GetRowCount(), kUpperTimeCol);
        return;
    }
    for (int row = m_nHeaderRows + 1; row <= GetRowCount(); ++row)
        MakeLimitCells(row);
    const CAnalysisParameters* parameters = m_pLevels;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
        const int type = alarm->GetAlarmType();
        // Type 2 holds a lower limit and type 1 an upper one. Other alarm types have no column
        // here and are passed over.
        if (type != 1 && type != 2)
            continue;
        const int checkCol = type == 2 ? kLowerCheckCol : kUpperCheckCol;
        for (int level = 0; level < LevelRowCount() && level < m_nMaxLimitedLevels; ++level) {
            // Level index -1 applies the alarm to each level up to the limited count. If two
            // alarms reach the same cell, the later one wins.
            if (alarm->GetLevelIndex() != -1 && alarm->GetLevelIndex() != level)
                continue;
            const int row = level + 1 + m_nHeaderRows;
            SetCellValue(row, checkCol, alarm->IsEnabled() ? "1" : "0");
            // The time is shown even when the alarm is off, so that unchecking a limit does not
            // lose its value.
            if (alarm->IsTimeKind())
                SetCellValue(row, checkCol + 1, static_cast<long long>(alarm->GetTimeValue().GetMilliseconds()), 0LL,
                             0LL);
        }
    }
}

// Makes the limit cells of one row with both boxes unchecked and both times zero; callers fill in
// the actual limits afterwards. Without product limits the time range is 0 to 0.
void CPassFailLimitsThresholdGrid::MakeLimitCells(int row)
{
    SetCellValue(row, 0, row - m_nHeaderRows);
    EnableCells(row, 0, row, 0, FALSE);
    MakeCellStatic(row, kLimitSeparatorCol, "");
    SetCellBackgroundColor(row, kLimitSeparatorCol, kAlarmInapplicableColour);
    EnableCells(row, kLimitSeparatorCol, row, kLimitSeparatorCol, FALSE);
    long long minimum = 0, maximum = 0;
    if (const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits()) {
        minimum = limits->GetMinimumTime();
        maximum = limits->GetMaximumTime();
    }
    for (int col : {kLowerTimeCol, kUpperTimeCol}) {
        MakeCellATime(row, col, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetTimeEditRange(row, col, minimum, maximum);
        SetCellValue(row, col, 0LL, 0LL, 0LL);
    }
    for (int col : {kLowerCheckCol, kUpperCheckCol}) {
        MakeCellACheckBox(row, col, "", FALSE);
        SetCellHorizontalAlignment(row, col, GX_CENTER);
    }
}

// The alarms are replaced as a whole. For two levels the order is lower 0, lower 1, upper 0, upper
// 1. Unchecked limits are stored too, switched off but with their time.
void CPassFailLimitsThresholdGrid::StoreLevels()
{
    CThresholdGrid::StoreLevels();
    if (!m_pLevels || !m_pUnitsFormatter)
        return;
    CAnalysisParameters* parameters = m_pLevels;
    parameters->DeleteAlarmParameters();
    if (m_bPlaceholderShown)
        return;
    for (int checkCol : {kLowerCheckCol, kUpperCheckCol}) {
        for (int row = m_nHeaderRows + 1; row <= GetRowCount(); ++row) {
            long long time = 0;
            GetCellTimeValue(row, checkCol + 1, time);
            auto* alarm = new CAlarmParametersTime(checkCol == kLowerCheckCol ? 2 : 1, CMilliseconds(time),
                                                   IsChecked(row, checkCol), row - m_nHeaderRows - 1, 0);
            parameters->AddAlarmParameters(alarm);
        }
    }
}

// Stops at the first failing row, reports it and puts the cursor there. A level needs at least one
// limit, and when both are on the lower must be strictly smaller: 60000 and 60000 ms fails. The
// placeholder passes, having no levels to check.
int CPassFailLimitsThresholdGrid::ValidateLimits()
{
    for (int row = m_nHeaderRows + 1; row <= GetRowCount() && !m_bPlaceholderShown; ++row) {
        const BOOL lower = IsChecked(row, kLowerCheckCol);
        const BOOL upper = IsChecked(row, kUpperCheckCol);
        if (!lower && !upper) {
            ShowMessageBoxText(AlarmGridFormat1(33495, AlarmGridText(33715)), MB_ICONEXCLAMATION);
            setFocus();
            SetCurrentCell(row, kLowerCheckCol);
            return 0;
        }
        long long lowerTime = 0, upperTime = 0;
        GetCellTimeValue(row, kLowerTimeCol, lowerTime);
        GetCellTimeValue(row, kUpperTimeCol, upperTime);
        if (lower && upper && lowerTime >= upperTime) {
            CString number;
            number.Format("%d", row - m_nHeaderRows);
            ShowMessageBoxText(AlarmGridFormat1(24138, number), MB_ICONEXCLAMATION);
            setFocus();
            SetCurrentCell(row, kLowerTimeCol);
            return 0;
        }
    }
    return 1;
}

void CPassFailLimitsThresholdGrid::AddLevelRow()
{
    CThresholdGrid::AddLevelRow();
    if (!m_pLevels || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    const int row = GetRowCount();
    MakeLimitCells(row);
    // Both limits start checked with times of zero, and ValidateLimits turns that pair down until
    // a larger upper time is entered.
    SetLevelLimitChecks(row - m_nHeaderRows - 1, TRUE);
}

// A level without a row counts as not limited; the row test comes first so that no cell outside
// the grid is read.
BOOL CPassFailLimitsThresholdGrid::IsLevelLimited(int level)
{
    const int row = level + 1 + m_nHeaderRows;
    return row <= GetRowCount() && (IsChecked(row, kLowerCheckCol) || IsChecked(row, kUpperCheckCol));
}

void CPassFailLimitsThresholdGrid::SetLevelLimitChecks(int level, BOOL on)
{
    const int row = level + 1 + m_nHeaderRows;
    // While the placeholder is shown, level 0 would map to the placeholder's own row, so the flag
    // is tested as well as the row count.
    if (row > GetRowCount() || m_bPlaceholderShown)
        return;
    SetCellValue(row, kLowerCheckCol, on ? "1" : "0");
    SetCellValue(row, kUpperCheckCol, on ? "1" : "0");
}
