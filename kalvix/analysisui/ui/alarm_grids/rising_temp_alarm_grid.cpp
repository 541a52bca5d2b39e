/*
 * Edits alarms of two temperature types, each row holding a check box, type, temperature and
 * probes. FillGrid and AddAlarm both add rows through AddRisingTempRow, and row r stands for alarm
 * r - 1. StoreGrid writes the cells back into the existing alarm objects, so their order and
 * number do not change on storing. Temperatures are converted to display units when a row is made
 * and back when it is stored.
 */
#include "kalvix/analysisui/ui/alarm_grids/rising_temp_alarm_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"

#include <algorithm>

namespace {

// Added to the widest type text when column 2 gets its final width.
constexpr int kRisingTypeMargin = 25;

} // namespace

CRisingTempAlarmGrid::CRisingTempAlarmGrid()
{
    m_nPlaceholderTextId = 24180;
}

// The order is fixed: entry 0 stands for type 1 and entry 1 for type 2. AddRisingTempRow and
// StoreGrid both count on it, so a new entry means changing them as well.
CString CRisingTempAlarmGrid::BuildTypeChoiceList() const
{
    if (!m_pUnitsFormatter)
        return CString();
    const CString unit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    return AlarmGridFormat1(24183, unit) + "\r\n" + AlarmGridFormat1(24184, unit) + "\r\n";
}

void CRisingTempAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    LockUpdate(TRUE);
    EnableAlarmNotifications(FALSE);
    SetRowCount(0);
    SetColCount(4);
    EnableHeaders(TRUE, TRUE);
    SetCellValue(0, 1, AlarmGridText(24182).GetString());
    SetCellValue(0, 2, "");
    SetCoveredCellsRowCol(0, 1, 0, 2);
    SetCellValue(0, 3, AlarmGridFormat1(33957, m_pUnitsFormatter->GetTemperatureUnitText().c_str()).GetString());
    SetCellValue(0, 4, AlarmGridText(33661).GetString());
    for (int col = 0; col <= 4; ++col) {
        int width = GetColWidth(col);
        GetResourceListInt(col, 24179, &width);
        SetColWidth(col, width);
    }
    // Headings the layout's widths would cut widen their columns.
    GrowGridColumnsToHeadings(this, 0, GetColCount());
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    const CString typeList = BuildTypeChoiceList();
    m_bPlaceholderShown = 0;
    int width = 0;
    if (m_pAnalysisParameters->HasAlarms()) {
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
            AddRisingTempRow(m_pAnalysisParameters->GetAlarmParameters(i), typeList);
        width = CalcGridColumnTextWidth(this, 2);
    } else {
        // With no alarms, a temporary row is added just to measure the type texts, then deleted
        // before the placeholder goes in. The alarm behind it lives on the stack and never enters
        // the parameters.
        CAlarmParametersDouble measuring(1);
        AddRisingTempRow(&measuring, typeList);
        width = CalcGridColumnTextWidth(this, 2);
        DeleteRows(GetRowCount(), GetRowCount());
        m_bPlaceholderShown = 1;
        AddPlaceholderRow();
    }
    // Sets the final width of column 2, replacing what the resource list and the headings gave it.
    SetColWidth(2, width + kRisingTypeMargin);
    ResizeToRows();
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableAllCells(m_bEditable);
    // Headings and row numbers are disabled after EnableAllCells, which would otherwise open them
    // for editing.
    EnableCells(0, 0, 0, 4, FALSE);
    EnableCells(0, 0, GetRowCount(), 0, FALSE);
    LockUpdate(FALSE);
    // Puts the user in the temperature cell of the last alarm.
    if (!m_bPlaceholderShown && GetRowCount() > 0) {
        setFocus();
        SetCurrentCell(GetRowCount(), 3);
    }
    Redraw();
    EnableAlarmNotifications(TRUE);
}

// Appends a row for one alarm. Without product limits no row is made, because the temperature cell
// takes its range from them.
void CRisingTempAlarmGrid::AddRisingTempRow(CAlarmParameters* alarm, const CString& typeChoices)
{
    if (!alarm || !m_pProbeColours || !m_pUnitsFormatter || !m_pUnitsFormatter->GetProductLimits())
        return;
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    double minimum = 0, maximum = 0;
    GetTemperatureLimits(minimum, maximum);
    SetCellValue(row, 0, row);
    MakeCellACheckBox(row, 1, "", alarm->IsEnabled());
    // A type other than 2 selects the first entry, so an alarm of any such type is stored as type
    // 1.
    MakeCellADropDownList(row, 2, typeChoices.GetString(), alarm->GetAlarmType() == 2 ? 1 : 0);
    SetCellBackgroundColor(row, 2, kAlarmTypeColour);
    MakeCellANumberEdit(row, 3, 3, GX_NUMBER_DOUBLE);
    SetNumberEditDecimalPlaces(row, 3, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
    SetNumberEditRange(row, 3, m_pUnitsFormatter->ConvertTemperatureForDisplay(minimum),
                       m_pUnitsFormatter->ConvertTemperatureForDisplay(maximum));
    SetCellValue(row, 3, m_pUnitsFormatter->ConvertTemperatureForDisplay(alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0));
    MakeProbeCell(row, 4, alarm->IsEnabled());
}

// Adds an enabled-or-not default alarm of type 1 to the parameters first and then to the grid, at
// the end of both, which keeps rows and indexes in step.
void CRisingTempAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    EnableAlarmNotifications(FALSE);
    LockUpdate(TRUE);
    // The placeholder occupies row 1 and would push the first alarm's row to 2, so it is removed
    // before the row is added.
    if (m_bPlaceholderShown)
        RemovePlaceholderRow();
    auto* alarm = new CAlarmParametersDouble(1, 0.0, 0, -1, 1);
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    AddRisingTempRow(alarm, BuildTypeChoiceList());
    EndAddAlarm();
}

void CRisingTempAlarmGrid::StoreGrid()
{
    // With the placeholder shown there are no alarm rows to read, so the parameters are left
    // alone.
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        if (!alarm)
            continue;
        alarm->SetEnabled(IsChecked(row, 1));
        const int choice = GetControlChoice(row, 2);
        // Turns the choice back into a type: 0 becomes 1 and 1 becomes 2, the reverse of the
        // selection made in AddRisingTempRow.
        alarm->SetAlarmType(choice == 0 ? 1 : choice == 1 ? 2 : choice);
        if (alarm->IsDoubleKind())
            alarm->SetDoubleValue(m_pUnitsFormatter->ConvertTemperatureFromDisplay(ReadCellDouble(row, 3)));
        StoreProbeSelection(row, 4, row - 1);
    }
}

// Uses the same two texts as the drop-down, so an alarm reads the same in both places; other types
// give an empty text.
CString CRisingTempAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!m_pUnitsFormatter || !alarm)
        return CString();
    const CString unit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    switch (alarm->GetAlarmType()) {
    case 1: return AlarmGridFormat1(24183, unit);
    case 2: return AlarmGridFormat1(24184, unit);
    default: return CString();
    }
}

// Passes the stored temperature on without converting it first, unlike the grid cell, which is
// given a display value. Types without a text in GetAlarmText have no value text either.
CString CRisingTempAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!m_pUnitsFormatter || !alarm || (alarm->GetAlarmType() != 1 && alarm->GetAlarmType() != 2))
        return CString();
    return CString(m_pUnitsFormatter->FormatTemperature(alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0).c_str());
}

CString CRisingTempAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(24178);
}
