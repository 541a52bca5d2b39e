/*
 * Shows the slope alarms as rows and reads them back, row r standing for alarm r - 1. FillGrid
 * sets the column numbers, and the other methods address cells through them, so it must run before
 * rows are added, changed or stored. AddSlopeRow builds a row from an alarm, and MakeValueCell
 * gives it a slope or a time edit by type. StoreGrid goes the other way and replaces the alarms
 * with a list rebuilt from the cells.
 */
#include "kalvix/analysisui/ui/alarm_grids/slope_alarm_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kSlopeHeaderHeight = 19;

} // namespace

// The six types are single bits, and 63 is their sum (1 + 2 + 4 + 8 + 16 + 32).
CSlopeAlarmGrid::CSlopeAlarmGrid() : CTypedAlarmGrid({1, 2, 4, 8, 16, 32}, 63)
{
    m_nPlaceholderTextId = 33541;
}

// Types 1 and 2 name the slope unit, the four time types the time unit. An unknown type or a
// missing units formatter gives an empty text.
CString CSlopeAlarmGrid::GetTypeText(int type) const
{
    if (!m_pUnitsFormatter)
        return CString();
    const CString slope = AlarmGridFormat2(33809, m_pUnitsFormatter->GetTemperatureUnitText().c_str(),
                                           m_pUnitsFormatter->GetSlopeUnitText().c_str());
    const CString time(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    switch (type) {
    case 1: return AlarmGridFormat1(33699, slope);
    case 2: return AlarmGridFormat1(33700, slope);
    case 4: return AlarmGridFormat1(33701, time);
    case 8: return AlarmGridFormat1(33702, time);
    case 16: return AlarmGridFormat1(33703, time);
    case 32: return AlarmGridFormat1(33704, time);
    default: return CString();
    }
}

int CSlopeAlarmGrid::RowType(int row) const
{
    if (m_bCustomAlarms)
        return TypeOfChoice(GetControlChoice(row, m_nTypeCol));
    const CAlarmParameters* alarm = GetAlarm(row - 1);
    return alarm ? alarm->GetAlarmType() : 1;
}

void CSlopeAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    // The custom list has its own type column, which moves the later ones right by one: check 1,
    // type 2, value 3, probes 4, zone 5. In the fixed list the check box and type share column 1,
    // followed by 2, 3 and 4.
    const int columns = m_bCustomAlarms ? 5 : 4;
    CollectOfferedTypes();
    const int custom = m_bCustomAlarms ? 1 : 0;
    m_nCheckCol = 1;
    m_nTypeCol = 1 + custom;
    m_nValueCol = 2 + custom;
    m_nProbeCol = 3 + custom;
    m_nZoneCol = 4 + custom;
    BeginFill(columns, m_nCheckCol, m_nTypeCol, m_bCustomAlarms);
    SetCellValue(0, m_nValueCol, AlarmGridText(33660).GetString());
    SetCellValue(0, m_nProbeCol, AlarmGridText(33661).GetString());
    SetCellValue(0, m_nZoneCol, AlarmGridText(33736).GetString());
    SetColumnWidths(33698, columns, m_bCustomAlarms ? 0 : 1);
    SetRowHeight(0, kSlopeHeaderHeight);
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    FillAlarmRows(columns, [this](CAlarmParameters* alarm, const CString& typeList) {
        AddSlopeRow(alarm, typeList, m_strZoneChoices);
    });
}

void CSlopeAlarmGrid::AddSlopeRow(CAlarmParameters* alarm, const CString& typeChoices, const CString& zoneChoices)
{
    if (!alarm || !m_pProbeColours || !m_pUnitsFormatter)
        return;
    const int row = StartAlarmRow(alarm, typeChoices);
    MakeValueCell(row, m_nValueCol, alarm);
    MakeProbeCell(row, m_nProbeCol, alarm->IsEnabled());
    // Zone -1 is the first choice, so choices run one ahead of zones. A zone past the list gets
    // the last choice: with 3 choices, zone 3 gives 4, which is cut to 2.
    int zone = std::max(0, alarm->GetZone() + 1);
    if (zone >= m_nZoneChoiceCount)
        zone = m_nZoneChoiceCount - 1;
    MakeZoneCell(row, m_nZoneCol, zoneChoices, zone, m_bOption2);
}

// The type decides the kind of cell, but the value is read only from an alarm object of the
// matching kind. After a change from type 1 to 4 the object still holds a double, so the time cell
// starts at 0.
void CSlopeAlarmGrid::MakeValueCell(int row, int col, const CAlarmParameters* alarm)
{
    const int type = alarm->GetAlarmType();
    if (type == 1 || type == 2) {
        MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
        // The limits -2 and 2 are in stored units and go through the same conversion as the value,
        // so both agree in the unit shown.
        SetNumberEditRange(row, col, m_pUnitsFormatter->ConvertSlopeForDisplay(-2.0, false, 0, false, 0),
                           m_pUnitsFormatter->ConvertSlopeForDisplay(2.0, false, 0, false, 0));
        SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetSlopeDecimals()));
        SetCellValue(row, col,
                     m_pUnitsFormatter->ConvertSlopeForDisplay(alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0,
                                                              false, 0, false, 0));
    } else if (IsTimeType(type)) {
        long long minimum = 0, maximum = 0;
        GetTimeLimits(minimum, maximum);
        MakeCellATime(row, col, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetTimeEditRange(row, col, minimum, maximum);
        SetCellValue(row, col, alarm->IsTimeKind() ? alarm->GetTimeValue().GetMilliseconds() : 0LL, 0LL, 0LL);
    }
}

void CSlopeAlarmGrid::MakeZoneCell(int row, int col, const CString& choices, int selection, BOOL enabled)
{
    MakeCellADropDownList(row, col, choices.GetString(), selection);
    SetCellBackgroundColor(row, col, 0xFFFFFF);
    EnableCells(row, col, row, col, enabled && m_bEditable);
}

void CSlopeAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    // A new alarm starts as type 1 with limit 0 and the first zone choice. It joins the parameters
    // before its row is made.
    auto* alarm = new CAlarmParametersDouble(1, 0.0, 0, -1, 0);
    alarm->SetZone(-1);
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    AddSlopeRow(alarm, BuildTypeChoiceList(), m_strZoneChoices);
    EndAddAlarm();
}

// Acts only on the type drop-down of a custom row; the placeholder row has no alarm behind it. The
// alarm object keeps its class here, and StoreGrid later creates one that fits the new type.
void CSlopeAlarmGrid::OnAlarmTypeChanged()
{
    if (!m_bCustomAlarms || m_bPlaceholderShown)
        return;
    ROWCOL current = 0, col = 0;
    if (!GetCurrentCell(current, col) || current < 1 || static_cast<int>(col) != m_nTypeCol)
        return;
    const int row = static_cast<int>(current);
    CAlarmParameters* alarm = GetAlarm(row - 1);
    if (!alarm)
        return;
    LockUpdate(TRUE);
    // The notification mask is saved, switched off while the cells are rebuilt and put back at the
    // end.
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    alarm->SetAlarmType(TypeOfChoice(GetControlChoice(row, m_nTypeCol)));
    const int zone = GetControlChoice(row, m_nZoneCol);
    MakeValueCell(row, m_nValueCol, alarm);
    MakeProbeCell(row, m_nProbeCol, IsChecked(row, m_nCheckCol));
    MakeZoneCell(row, m_nZoneCol, m_strZoneChoices, zone, m_bOption2);
    LockUpdate(FALSE);
    RedrawRowCol(CGXRange(row, m_nCheckCol, row, m_nZoneCol));
    SetNotifications(notifications);
}

// Builds a fresh list because a row changed between slope and time needs an alarm of the other
// class. The old alarms must stay alive through the loop, as they supply the probes and, in the
// fixed list, the type; they are replaced only by the final copy.
void CSlopeAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    CSlopeAnalysisParameters rebuilt;
    rebuilt.DeleteAlarmParameters();
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* old = GetAlarm(row - 1);
        if (!old)
            continue;
        const int type = m_bCustomAlarms ? TypeOfChoice(GetControlChoice(row, m_nTypeCol)) : old->GetAlarmType();
        std::unique_ptr<CAlarmParameters> alarm;
        if (IsTimeType(type)) {
            alarm = std::make_unique<CAlarmParametersTime>(type, CMilliseconds(ReadCellTime(row, m_nValueCol)));
        } else {
            double value = ReadCellDouble(row, m_nValueCol);
            // The falling slope is stored negative whichever sign was typed: 1.5 becomes -1.5, and
            // -1.5 stays.
            if (type == 2 && value > 0)
                value = -value;
            alarm = std::make_unique<CAlarmParametersDouble>(type, m_pUnitsFormatter->ConvertSlopeFromDisplay(value, false, 0));
        }
        alarm->SetEnabled(IsChecked(row, m_nCheckCol));
        // The selection is stored under the old alarm's index before the old probes are copied, so
        // the new alarm gets the current selection.
        StoreProbeSelection(row, m_nProbeCol, row - 1);
        if (old->GetProbes() && alarm->GetProbes())
            alarm->GetProbes()->CopyFrom(*old->GetProbes());
        const int zone = GetControlChoice(row, m_nZoneCol);
        // Undoes the shift made in AddSlopeRow: choice 0 becomes zone -1, choice 3 becomes zone 2.
        alarm->SetZone(zone <= 0 ? -1 : zone - 1);
        rebuilt.AddAlarmParameters(alarm.release());
    }
    rebuilt.CopyAlarmParametersTo(m_pAnalysisParameters, TRUE);
}

// With m_bOption2 off, a custom row stays live only on the first zone choice: choice 0 can still
// be edited, while choice 2 is locked and greyed.
void CSlopeAlarmGrid::ApplyRowState(int row)
{
    if (m_bCustomAlarms) {
        const BOOL live = m_bEditable && (m_bOption2 || GetControlChoice(row, m_nZoneCol) < 1);
        EnableCells(row, m_nCheckCol, row, m_nProbeCol, live);
        SetCellsTextColor(row, m_nTypeCol, row, m_nValueCol, live ? 0 : kAlarmGreyText);
    } else {
        EnableCells(row, m_nProbeCol, row, m_nProbeCol, TRUE);
    }
    EnableCells(row, m_nZoneCol, row, m_nZoneCol, m_bOption2 && m_bEditable);
}

void CSlopeAlarmGrid::SetZoneColumnEnabled(BOOL enable)
{
    // Set first, because ApplyRowState reads the flag for each row. The placeholder row is
    // coloured but has no alarm state to apply.
    m_bOption2 = enable;
    if (GetRowCount() == 0)
        return;
    ColourZoneColumn(m_nZoneCol, 0);
    if (m_bPlaceholderShown)
        return;
    for (int row = 1; row <= GetRowCount(); ++row)
        ApplyRowState(row);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

// Ignored for the fixed list and while the zone column does not exist; unchanged choices are
// skipped too unless force is set.
void CSlopeAlarmGrid::UpdateZoneChoices(const CString& choices, int count, BOOL keepSelection, BOOL force)
{
    if (!m_bCustomAlarms || GetColCount() < m_nZoneCol || (!force && choices == m_strZoneChoices))
        return;
    ReplaceZoneChoices(choices, count, keepSelection, m_nZoneCol, [this, &choices](int row, int choice) {
        MakeZoneCell(row, m_nZoneCol, choices, choice, m_bOption2);
    });
}

int CSlopeAlarmGrid::CalcFullWidth() const
{
    return SumLayoutWidths(33698, {0, 1, 2, 3}) + (m_bOption1 ? SumLayoutWidths(33698, {4}) : 0);
}

CString CSlopeAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    return alarm ? GetTypeText(alarm->GetAlarmType()) : CString();
}

CString CSlopeAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    // As in MakeValueCell, an alarm whose kind does not fit its type counts as 0.
    const int type = alarm->GetAlarmType();
    if (type == 1 || type == 2)
        return CString(m_pUnitsFormatter
                           ->FormatValue(m_pUnitsFormatter->ConvertSlopeForDisplay(
                                             alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0, false, 0, false, 0),
                                         2)
                           .c_str());
    if (IsTimeType(type))
        return CString(m_pUnitsFormatter->FormatTime(alarm->IsTimeKind() ? alarm->GetTimeValue().GetMilliseconds() : 0)
                           .c_str());
    return CString();
}

CString CSlopeAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33717);
}

CString CSlopeAlarmGrid::GetZoneText(const CAlarmParameters* alarm)
{
    if (!m_bCustomAlarms || !m_pAnalysisParameters || !alarm)
        return CString();
    return FormatZoneOrRange(alarm->GetZone());
}
