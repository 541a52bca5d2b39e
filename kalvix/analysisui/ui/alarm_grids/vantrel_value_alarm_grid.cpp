/*
 * Shows a list of alarms as grid rows and writes the user's edits back into the same alarm
 * objects. FillGrid rebuilds the grid from m_pAnalysisParameters through MakeAlarmRow; StoreGrid
 * reads the cells back, finding the alarm of a row at index row - 1. Alarms hold a type (1, 8, 2
 * or 4), while the drop-down and the cell rules work with its position in the table, the choice.
 * The column numbers depend on m_bExtendedMode, so the grid has to be filled again after the mode
 * changes.
 */
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"

#include <algorithm>

namespace {

// The types in choice order: above, below, above the second limit, peak.
constexpr int kValueAlarmTypes[4] = {1, 8, 2, 4};
// Index of type 4 in the table above; it has to move with that entry if the order changes.
constexpr int kValueAlarmPeakChoice = 3;
constexpr double kValueAlarmLargest = 10000.0;

} // namespace

CVantrelValueAlarmGrid::CVantrelValueAlarmGrid()
{
    m_nPlaceholderTextId = 33541;
}

// Choice 1 gives type 8 and choice 2 gives type 2. A choice outside 0 to 3, such as -1, falls back
// to type 1.
int CVantrelValueAlarmGrid::TypeOfChoice(int choice)
{
    return choice >= 0 && choice < 4 ? kValueAlarmTypes[choice] : 1;
}

// Inverse of TypeOfChoice: type 8 gives choice 1. A type that is not in the table gives 0, the
// same choice as type 1.
int CVantrelValueAlarmGrid::ChoiceOfType(int type)
{
    for (int i = 0; i < 4; ++i)
        if (kValueAlarmTypes[i] == type)
            return i;
    return 0;
}


CString CVantrelValueAlarmGrid::GetTypeText(int type) const
{
    switch (type) {
    case 1: return AlarmGridText(33951);
    case 8: return AlarmGridText(33908);
    case 2: return AlarmGridText(33952);
    // This text carries the temperature unit, so it stays empty without a units formatter.
    case 4:
        return m_pUnitsFormatter ? AlarmGridFormat1(33981, m_pUnitsFormatter->GetTemperatureUnitText().c_str())
                                 : CString();
    default: return CString();
    }
}

void CVantrelValueAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    LockUpdate(TRUE);
    // Off while the cells are written, so that filling is not taken for editing.
    EnableAlarmNotifications(FALSE);
    // Both counts go to zero first, so rows and columns of the other layout do not survive into
    // this one.
    SetRowCount(0);
    SetColCount(0);
    SetColCount(m_bExtendedMode ? 6 : 4);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, CheckCol(), AlarmGridText(33659).GetString());
    if (m_bExtendedMode) {
        SetCellValue(0, TypeCol(), "");
        SetCoveredCellsRowCol(0, CheckCol(), 0, TypeCol());
        // The text doubles as the result grid's "%d" group title: shown here without a number.
        CString scheduleTitle = AlarmGridFormat1(33977, "");
        // The form with the leading space goes first: "Title %d" becomes "Title", whereas
        // replacing "%d" first would leave a space at the end.
        scheduleTitle.Replace(" %d", "");
        scheduleTitle.Replace("%d", "");
        SetCellValue(0, ScheduleCol(), scheduleTitle.GetString());
    }
    SetCellValue(0, ValueCol(), AlarmGridText(33660).GetString());
    SetCellValue(0, ProbeCol(), AlarmGridText(33661).GetString());
    SetCellValue(0, OptionCol(), AlarmGridText(33941).GetString());
    for (int i = 0; i < GetColCount(); ++i) {
        // The present width stays in force if the resource call leaves the variable alone. List
        // positions count from 0, grid columns from 1.
        int width = GetColWidth(i + 1);
        GetResourceListInt(i, m_bExtendedMode ? 33984 : 33950, &width);
        SetColWidth(i + 1, width);
    }
    // A button bank holds at most 10 probes: 16 probes give 10, 4 probes give 4.
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    // Reset before the rows are made, because SetEnabled below reads it to decide how to treat the
    // grid.
    m_bPlaceholderShown = 0;
    if (m_pAnalysisParameters->HasAlarms()) {
        // One line per type in table order, so the position of a line in the drop-down is the
        // choice TypeOfChoice expects.
        CString typeList;
        for (int type : kValueAlarmTypes)
            typeList += GetTypeText(type) + "\r\n";
        // Parameters of another class give a null pointer here and a schedule count of 0.
        const auto* value = dynamic_cast<const CVantrelValueAnalysisParameters*>(m_pAnalysisParameters);
        const CString scheduleList = BuildScheduleChoiceList(value ? value->GetCureScheduleCount() : 0);
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
            MakeAlarmRow(m_pAnalysisParameters->GetAlarmParameters(i), typeList, scheduleList);
    } else {
        AddPlaceholderRow();
    }
    // The alarms' names beside their check boxes show whole.
    if (!m_bExtendedMode)
        GrowGridColumnsToText(this, CheckCol(), CheckCol());
    ResizeToRows();
    EndFill(GetColCount());
    // Has to follow the rows, since it reads the type choice of each one.
    SetEnabled(m_bEditable);
    LockUpdate(FALSE);
    Redraw();
    // A grid that cannot be edited keeps its notifications off.
    EnableAlarmNotifications(m_bEditable);
}

// Appends one row at the bottom. The schedule drop-down is set to the item index plus one, so
// index -1 selects entry 0 and index 0 selects entry 1.
void CVantrelValueAlarmGrid::MakeAlarmRow(CAlarmParameters* alarm, const CString& typeList,
                                          const CString& scheduleList)
{
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    const int choice = ChoiceOfType(alarm->GetAlarmType());
    if (m_bExtendedMode) {
        MakeCellACheckBox(row, CheckCol(), "", alarm->IsEnabled());
        MakeCellADropDownList(row, TypeCol(), typeList.GetString(), choice);
        SetCellBackgroundColor(row, TypeCol(), kAlarmTypeColour);
    } else {
        MakeCellACheckBox(row, CheckCol(), GetTypeText(alarm->GetAlarmType()).GetString(), alarm->IsEnabled());
    }
    MakeValueCell(row, ValueCol(), choice);
    // Comes after MakeValueCell, which writes a number of its own into the cell. The peak row has
    // no number to show.
    if (choice != kValueAlarmPeakChoice)
        SetCellValue(row, ValueCol(), alarm->GetDoubleValue());   // as stored, without the clamp
    MakeProbeCell(row, ProbeCol(), alarm->IsEnabled());
    if (m_bExtendedMode)
        MakeCellADropDownList(row, ScheduleCol(), scheduleList.GetString(), alarm->GetItemIndex() + 1);
    MakeOptionCell(row, OptionCol(), alarm->GetSecondSwitch());
}

void CVantrelValueAlarmGrid::MakeValueCell(int row, int col, int choice)
{
    if (choice == kValueAlarmPeakChoice) {
        MakeInapplicableCell(row, col);
        return;
    }
    // Read before the cell is remade, so a number already typed survives a change of type. It is
    // held within the edit range: 12000 becomes 10000 and -5 becomes 0.
    const double current = std::clamp(ReadCellDouble(row, col), 0.0, kValueAlarmLargest);
    // A span of just this cell undoes a wider one.
    SetCoveredCellsRowCol(row, col, row, col);
    MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
    SetNumberEditRange(row, col, 0.0, kValueAlarmLargest);
    SetNumberEditDecimalPlaces(row, col, 0);
    SetCellBackgroundColor(row, col, 0xFFFFFF);
    SetCellValue(row, col, current);
    EnableCells(row, col, row, col, m_bEditable);
}

void CVantrelValueAlarmGrid::MakeOptionCell(int row, int col, int flag)
{
    MakeCellACheckBox(row, col, "", flag);
    SetCellHorizontalAlignment(row, col, GX_CENTER);
    EnableCells(row, col, row, col, m_bEditable);
}

// Adapts the value and option cells of the current row to the newly chosen type. The alarm object
// is not touched here; StoreGrid writes the type later.
void CVantrelValueAlarmGrid::OnAlarmTypeChanged()
{
    if (!m_bExtendedMode || m_bPlaceholderShown)
        return;
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(row, col) || row < 1 || static_cast<int>(col) != TypeCol())
        return;
    // The previous state is saved and put back, instead of simply switching notifications on, so a
    // caller that had them off keeps them off.
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    const int choice = GetControlChoice(row, TypeCol());
    MakeValueCell(row, ValueCol(), choice);
    // The box is rebuilt from its own present state, so the user's tick is kept.
    MakeOptionCell(row, OptionCol(), IsChecked(row, OptionCol()));
    SetNotifications(notifications);
}

void CVantrelValueAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    auto* alarm = new CAlarmParametersDouble(1, 0.0, 0, -1, 0);
    // The alarm joins the list before its row is made, which keeps row and list index in step for
    // StoreGrid.
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    CString typeList;
    for (int type : kValueAlarmTypes)
        typeList += GetTypeText(type) + "\r\n";
    MakeAlarmRow(alarm, typeList, BuildScheduleChoiceList(1));
    EndAddAlarm();
}

void CVantrelValueAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    // A schedule list that starts with a "none" entry shifts the choices by one: choice 0 stores
    // -1 and choice 1 stores 0. Without that entry choice 0 stores 0. The list of row 1 decides
    // for all rows.
    const BOOL noneEntry =
        m_bExtendedMode && GetRowCount() >= 1 && ChoiceListHasNoneEntry(GetControlChoiceList(1, ScheduleCol()));
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        if (!alarm)
            continue;
        // The type is set first because the test below reads it back to decide whether the value
        // cell counts.
        if (m_bExtendedMode)
            alarm->SetAlarmType(TypeOfChoice(GetControlChoice(row, TypeCol())));
        const int type = alarm->GetAlarmType();
        alarm->SetEnabled(IsChecked(row, CheckCol()));
        // Type 4 has no value cell, so its stored number is left as it was.
        if ((type == 1 || type == 2 || type == 8) && alarm->IsDoubleKind())
            alarm->SetDoubleValue(ReadCellDouble(row, ValueCol()));
        StoreProbeSelection(row, ProbeCol(), row - 1);
        if (m_bExtendedMode)
            alarm->SetItemIndex(GetControlChoice(row, ScheduleCol()) - (noneEntry ? 1 : 0));
        alarm->SetSecondSwitch(IsChecked(row, OptionCol()));
    }
}

void CVantrelValueAlarmGrid::SetEnabled(BOOL enabled)
{
    // The placeholder row can be disabled here but is not enabled again.
    if (m_bPlaceholderShown) {
        if (!enabled)
            EnableAllCells(FALSE);
        return;
    }
    if (!(m_bEditable && enabled)) {
        EnableAllCells(FALSE);
        return;
    }
    // Everything is enabled first, then the header row and the cells that do not apply are taken
    // out again.
    EnableAllCells(TRUE);
    EnableCells(0, 0, 0, GetColCount(), FALSE);
    for (int row = 1; row <= GetRowCount(); ++row) {
        // Without a type column the row position stands for the choice: row 1 is choice 0, row 4
        // is the peak. This relies on the simple list being in table order.
        const int choice = m_bExtendedMode ? GetControlChoice(row, TypeCol()) : row - 1;
        EnableCells(row, ValueCol(), row, ValueCol(), choice >= 0 && choice <= 2);
        EnableCells(row, OptionCol(), row, OptionCol(), choice >= 0 && choice <= 3);
    }
}

void CVantrelValueAlarmGrid::UpdateScheduleChoices(int count)
{
    // The simple layout has four columns and so no schedule column to refill.
    if (m_bExtendedMode)
        RefillNumberedChoices(ScheduleCol(), count);
}

CString CVantrelValueAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!alarm)
        return CString();
    const CString text = GetTypeText(alarm->GetAlarmType());
    // The alarm's own schedule counts in the extended mode; in the simple mode the schedule
    // selected for the whole analysis replaces it, if the parameters are of the matching class.
    int schedule = alarm->GetItemIndex();
    if (!m_bExtendedMode)
        if (const auto* value = dynamic_cast<const CVantrelValueAnalysisParameters*>(m_pAnalysisParameters))
            schedule = value->GetSelectedCureSchedule();
    return PrefixLevel(schedule, text);
}

CString CVantrelValueAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    // The peak alarm and alarms of the time kind have no number to print.
    if (!alarm || !m_pUnitsFormatter || alarm->GetAlarmType() == 4 || alarm->IsTimeKind())
        return CString();
    return CString(m_pUnitsFormatter->FormatValue(alarm->GetDoubleValue(), 0).c_str());
}

CString CVantrelValueAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33748);
}
