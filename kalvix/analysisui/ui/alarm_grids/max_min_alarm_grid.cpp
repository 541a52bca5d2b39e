/*
 * Edits temperature alarms either as a fixed list, where the row decides the type, or as a custom
 * list, where a drop-down does. FillGrid sets the column numbers on which the other methods rely,
 * so it must come first. The alarm type then steers each row: how the value is converted and
 * limited, and whether the probe, zone and run check cells apply. StoreGrid reverses the
 * conversions and writes into the existing alarms, while AddAlarm adds to the parameters at once.
 * m_bOption2 switches the zones on and, with them, the run check off.
 */
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"

#include <algorithm>

namespace {

// The types in the order of the drop-down and of the fixed rows.
constexpr UINT kMaxMinZoneWide = 512;

} // namespace

CMaxMinAlarmGrid::CMaxMinAlarmGrid() : CTypedAlarmGrid({1, 2, 256, 4, 128, 512}, 391)
{
    m_nPlaceholderTextId = 33541;
}

// The absolute types and 512 name the full unit, type 4 names a difference unit, and type 128 has
// a text without a unit. Without a formatter, or for an unlisted type, the text is empty.
CString CMaxMinAlarmGrid::GetTypeText(int type) const
{
    if (!m_pUnitsFormatter)
        return CString();
    const CString unit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    switch (type) {
    case 1: return AlarmGridFormat1(33666, unit);
    case 2: return AlarmGridFormat1(33664, unit);
    case 256: return AlarmGridFormat1(33805, unit);
    case 4:
        // The difference's own degree sign before the unit's letter: "(°C)",
        // or "(degC)" in a language without the sign.
        return AlarmGridFormat2(33665, m_pUnitsFormatter->GetDegreeSignText().c_str(),
                                m_pUnitsFormatter->GetTemperatureUnitLetter().c_str());
    case 128: return AlarmGridText(33663);
    case 512: return AlarmGridFormat1(24151, unit);
    default: return CString();
    }
}

int CMaxMinAlarmGrid::RowType(int row) const
{
    // Both list kinds go through TypeOfChoice with an index from 0. In a custom list it is the
    // drop-down's choice; in a fixed list row 4 gives index 3.
    if (m_bCustomAlarms)
        return TypeOfChoice(GetControlChoice(row, m_nTypeCol));
    return TypeOfChoice(row - 1);
}

void CMaxMinAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    const int columns = m_bCustomAlarms ? 6 : 5;
    CollectOfferedTypes();
    const int custom = m_bCustomAlarms ? 1 : 0;
    // A custom list has check, type, value, probe, zone and run check in columns 1 to 6. A fixed
    // list has no type column, so the later ones move one to the left and m_nTypeCol and
    // m_nValueCol are both 2.
    m_nCheckCol = 1;
    m_nTypeCol = 2;
    m_nValueCol = 2 + custom;
    m_nProbeCol = 3 + custom;
    m_nZoneCol = 4 + custom;
    m_nRunCheckCol = 5 + custom;
    BeginFill(columns, m_nCheckCol, m_nTypeCol, m_bCustomAlarms);
    SetCellValue(0, m_nValueCol, AlarmGridText(33660).GetString());
    SetCellValue(0, m_nProbeCol, AlarmGridText(33661).GetString());
    SetCellValue(0, m_nZoneCol, AlarmGridText(33736).GetString());
    SetCellValue(0, m_nRunCheckCol, AlarmGridText(33941).GetString());
    SetColumnWidths(33662, columns, m_bCustomAlarms ? 0 : 1);
    int height = 20;
    GetResourceListInt(0, 33945, &height);
    SetRowHeight(0, height);
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    FillAlarmRows(columns, [this](CAlarmParameters* alarm, const CString& typeList) {
        InsertAlarmRow(alarm, typeList, m_strZoneChoices);
    });
}

void CMaxMinAlarmGrid::InsertAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& zoneList)
{
    if (!alarm || !m_pProbeColours || !m_pUnitsFormatter)
        return;
    const int row = StartAlarmRow(alarm, typeList);
    const int type = alarm->GetAlarmType();
    MakeValueCell(row, m_nValueCol, alarm);
    MakeTypedProbeCell(row, m_nProbeCol, type, alarm->IsEnabled());
    // Choice 0 stands for no zone, so the stored zone is shifted by one: -1 gives choice 0 and 2
    // gives choice 3. A zone past the end of the list shows the last choice.
    int zone = std::max(0, alarm->GetZone() + 1);
    if (zone >= m_nZoneChoiceCount)
        zone = m_nZoneChoiceCount - 1;
    MakeZoneCell(row, m_nZoneCol, zoneList, zone, type, m_bOption2);
    MakeRunCheckCell(row, m_nRunCheckCol, type, alarm->GetRealTime(), !m_bOption2);
}

// Sets the value cell's range and number from the alarm's own type and value, which must therefore
// be up to date before the call.
void CMaxMinAlarmGrid::MakeValueCell(int row, int col, const CAlarmParameters* alarm)
{
    double minimum = 0, maximum = 0;
    GetTemperatureLimits(minimum, maximum);
    // The difference limit is copied while still in Celsius because it converts without the
    // offset: a maximum of 300 becomes 572 as a temperature but 540 as a difference.
    double differenceMaximum = maximum;
    if (IsFahrenheit()) {
        minimum = CelsiusToFahrenheit(minimum, 1);
        maximum = CelsiusToFahrenheit(maximum, 1);
        differenceMaximum = CelsiusToFahrenheit(differenceMaximum, 0);
    }
    const double value = alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0;
    SetCoveredCellsRowCol(row, col, row, col);
    MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
    SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
    int type = alarm->GetAlarmType();
    // A type that is not offered is drawn like type 1; the alarm object keeps its own type.
    if (!(m_nOfferedTypeMask & static_cast<UINT>(type)))
        type = 1;
    if (IsAbsoluteType(type)) {
        SetNumberEditRange(row, col, minimum, maximum);
        SetCellValue(row, col, m_pUnitsFormatter->ConvertTemperatureForDisplay(value));
    } else if (IsDifferenceType(type)) {
        // A difference is entered as a size without a sign, so its range starts at 0 and not at
        // the lowest temperature.
        SetNumberEditRange(row, col, 0.0, differenceMaximum);
        SetCellValue(row, col, CelsiusToFahrenheitIf(value));
    }
}

// Type 512 is not tied to chosen probes, so its probe cell is marked as not applicable.
void CMaxMinAlarmGrid::MakeTypedProbeCell(int row, int col, int type, BOOL enabled)
{
    if (type == static_cast<int>(kMaxMinZoneWide))
        MakeInapplicableCell(row, col);
    else
        MakeProbeCell(row, col, enabled);
}

void CMaxMinAlarmGrid::MakeZoneCell(int row, int col, const CString& list, int choice, int type, BOOL enabled)
{
    // Only type 512 can lose its zone cell, and only while m_bZoneForType512 is off.
    if (m_bZoneForType512 || type != static_cast<int>(kMaxMinZoneWide)) {
        SetCoveredCellsRowCol(row, col, row, col);
        MakeCellADropDownList(row, col, list.GetString(), choice);
        SetCellBackgroundColor(row, col, 0xFFFFFF);
        EnableCells(row, col, row, col, enabled && m_bEditable);
    } else {
        MakeInapplicableCell(row, col);
    }
}

void CMaxMinAlarmGrid::MakeRunCheckCell(int row, int col, int type, BOOL state, BOOL allowed)
{
    // The run check exists for type 1 alone, and callers allow it only while zones are off.
    if (type == 1 && allowed) {
        SetCoveredCellsRowCol(row, col, row, col);
        MakeCellACheckBox(row, col, "", state);
        SetCellHorizontalAlignment(row, col, GX_CENTER);
        SetCellBackgroundColor(row, col, 0xFFFFFF);
        EnableCells(row, col, row, col, m_bEditable);
    } else {
        MakeInapplicableCell(row, col);
    }
}

void CMaxMinAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    // The new alarm is of type 1 with value 0, not enabled and, with zone -1, bound to no zone.
    auto* alarm = new CAlarmParametersDouble(1, 0.0, 0, -1, 0);
    alarm->SetZone(-1);
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    InsertAlarmRow(alarm, BuildTypeChoiceList(), m_strZoneChoices);
    EndAddAlarm();
}

// Rebuilds the cells that depend on the type after a new choice in the drop-down. It acts only in
// a custom list and when the current cell is in the type column.
void CMaxMinAlarmGrid::OnAlarmTypeChanged()
{
    if (!m_bCustomAlarms || m_bPlaceholderShown || !m_pAnalysisParameters)
        return;
    ROWCOL current = 0, col = 0;
    if (!GetCurrentCell(current, col) || current < 1 || static_cast<int>(col) != m_nTypeCol)
        return;
    const int row = static_cast<int>(current);
    CAlarmParameters* alarm = GetAlarm(row - 1);
    if (!alarm)
        return;
    const int type = TypeOfChoice(GetControlChoice(row, m_nTypeCol));
    LockUpdate(TRUE);
    const DWORD notifications = GetNotifications();
    // Notifications are off during the rebuild so that its own cell changes do not raise more of
    // them.
    EnableAlarmNotifications(FALSE);
    // The type is stored first because MakeValueCell reads it from the alarm.
    alarm->SetAlarmType(type);
    // The run check and zone are read before their cells are made anew, so that the user's choices
    // carry over.
    const BOOL runCheck = IsChecked(row, m_nRunCheckCol);
    const int zone = GetControlChoice(row, m_nZoneCol);
    MakeValueCell(row, m_nValueCol, alarm);
    MakeTypedProbeCell(row, m_nProbeCol, type, IsChecked(row, m_nCheckCol));
    MakeZoneCell(row, m_nZoneCol, m_strZoneChoices, zone, type, m_bOption2);
    MakeRunCheckCell(row, m_nRunCheckCol, type, runCheck, !m_bOption2);
    LockUpdate(FALSE);
    RedrawRowCol(CGXRange(row, m_nCheckCol, row, m_nRunCheckCol));
    SetNotifications(notifications);
}

void CMaxMinAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        if (!alarm)
            continue;
        // The type is written before the value, since it decides which conversion the value gets.
        if (m_bCustomAlarms)
            alarm->SetAlarmType(TypeOfChoice(GetControlChoice(row, m_nTypeCol)));
        const int type = alarm->GetAlarmType();
        alarm->SetEnabled(IsChecked(row, m_nCheckCol));
        if (alarm->IsDoubleKind()) {
            const double shown = ReadCellDouble(row, m_nValueCol);
            // A temperature loses the offset of 32 and a difference does not: a shown 50 in
            // Fahrenheit is 10 degrees Celsius as a temperature, but about 27.8 as a difference.
            if (IsAbsoluteType(type))
                alarm->SetDoubleValue(m_pUnitsFormatter->ConvertTemperatureFromDisplay(shown));
            else if (IsDifferenceType(type))
                alarm->SetDoubleValue(FahrenheitToCelsiusIf(shown));
            // Other types have no such check box, so their stored flag is left as it was.
            if (type == 1)
                alarm->SetRealTime(IsChecked(row, m_nRunCheckCol));
        }
        StoreProbeSelection(row, m_nProbeCol, row - 1);
        const int zone = GetControlChoice(row, m_nZoneCol);
        // This undoes the shift made in InsertAlarmRow: choice 0 is stored as -1 and choice 3 as
        // zone 2.
        alarm->SetZone(zone <= 0 ? -1 : zone - 1);
    }
}

BOOL CMaxMinAlarmGrid::IsRowLive(int row) const
{
    if (!m_bEditable)
        return FALSE;
    return m_bOption2 || GetControlChoice(row, m_nZoneCol) < 1;
}

// Enables the cells of a row to suit its type and the zone setting. With fixedListCellsOnly the
// check and value cells are left alone, and m_bEditable alone decides whether the row counts as
// live.
void CMaxMinAlarmGrid::ApplyRowState(int row, BOOL fixedListCellsOnly)
{
    const int type = RowType(row);
    const BOOL live = fixedListCellsOnly ? m_bEditable : IsRowLive(row);
    if (!fixedListCellsOnly) {
        EnableCells(row, m_nCheckCol, row, m_nValueCol, live);
        SetCellsTextColor(row, m_nTypeCol, row, m_nValueCol, live ? 0 : kAlarmGreyText);
    }
    const BOOL zoneWide = type == static_cast<int>(kMaxMinZoneWide);
    EnableCells(row, m_nProbeCol, row, m_nProbeCol, live && !zoneWide);
    // The zone cell does not depend on the row being live, only on zones being on, the grid being
    // editable and the type having a zone.
    EnableCells(row, m_nZoneCol, row, m_nZoneCol,
                m_bOption2 && m_bEditable && !(zoneWide && !m_bZoneForType512));
    EnableCells(row, m_nRunCheckCol, row, m_nRunCheckCol, type == 1 && live && !m_bOption2);
}

void CMaxMinAlarmGrid::SetZoneColumnEnabled(BOOL enable)
{
    // The flag is kept even when the grid has no rows, so a later FillGrid builds its cells by it.
    m_bOption2 = enable;
    if (GetRowCount() == 0)
        return;
    ColourZoneColumn(m_nZoneCol, m_nRunCheckCol);
    if (m_bPlaceholderShown)
        return;
    LockUpdate(TRUE);
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    for (int row = 1; row <= GetRowCount(); ++row) {
        const int type = RowType(row);
        MakeRunCheckCell(row, m_nRunCheckCol, type, IsChecked(row, m_nRunCheckCol), !enable);
        // This comes after MakeRunCheckCell, which enables its cell without looking at the row's
        // zone.
        ApplyRowState(row, !m_bCustomAlarms);
    }
    LockUpdate(FALSE);
    Redraw();
    SetNotifications(notifications);
    EnableAlarmNotifications(TRUE);
}

void CMaxMinAlarmGrid::UpdateZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force)
{
    // A fixed list is left alone, as is a grid without a zone column. An unchanged list is skipped
    // unless force is set, which saves rebuilding every zone cell.
    if (!m_bCustomAlarms || GetColCount() < m_nZoneCol || (!force && list == m_strZoneChoices))
        return;
    ReplaceZoneChoices(list, count, keepChoices, m_nZoneCol, [this, &list](int row, int choice) {
        MakeZoneCell(row, m_nZoneCol, list, choice, RowType(row), m_bOption2);
    });
}

int CMaxMinAlarmGrid::CalcFullWidth() const
{
    // The width at index 4 is added only when m_bOption1 is set; the others count in either case.
    return SumLayoutWidths(33662, {0, 1, 2, 3, 5}) + (m_bOption1 ? SumLayoutWidths(33662, {4}) : 0);
}

CString CMaxMinAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    return alarm ? GetTypeText(alarm->GetAlarmType()) : CString();
}

CString CMaxMinAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    const int type = alarm->GetAlarmType();
    const double value = alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0;
    if (IsAbsoluteType(type))
        return CString(m_pUnitsFormatter->FormatTemperature(value).c_str());
    // A difference has its own formatter call because converting it as a temperature would add the
    // Fahrenheit offset.
    if (IsDifferenceType(type)) {
        std::string text;
        return CString(m_pUnitsFormatter->FormatTemperatureDifferenceEx(text, value).c_str());
    }
    return CString();
}

CString CMaxMinAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33714);
}

CString CMaxMinAlarmGrid::FormatProbeRangeText(const CAlarmParameters* alarm, int row)
{
    // Type 512 has no probe selection, so it prints no probe range.
    if (alarm && alarm->GetAlarmType() == static_cast<int>(kMaxMinZoneWide))
        return CString();
    return CAlarmGrid::FormatProbeRangeText(alarm, row);
}

CString CMaxMinAlarmGrid::GetZoneText(const CAlarmParameters* alarm)
{
    // Zones are named for custom alarms only; a fixed list gives an empty text whatever zone its
    // alarm holds.
    if (!m_bCustomAlarms || !alarm)
        return CString();
    return FormatZoneOrRange(alarm->GetZone());
}
