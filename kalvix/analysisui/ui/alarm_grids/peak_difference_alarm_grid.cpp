/*
 * Fills, edits and stores the grid of peak-difference alarms: a tick, a limit and a zone per row,
 * plus a type drop-down when custom alarms are on. FillGrid settles the column numbers first, and
 * the row builders and StoreGrid go by them. Row r stands for alarm r - 1, with row 0 for the
 * headings. A new type chosen in a row is written to its alarm at once, while ticks, values and
 * zones wait in the cells until StoreGrid rebuilds the alarm list.
 */
#include "kalvix/analysisui/ui/alarm_grids/peak_difference_alarm_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"

#include <memory>

namespace {

constexpr int kPeakDifferenceHeaderHeight = 19;

} // namespace

CPeakDifferenceAlarmGrid::CPeakDifferenceAlarmGrid() : CTypedAlarmGrid({1, 2, 4}, 7)
{
    m_nPlaceholderTextId = 33541;
}

CString CPeakDifferenceAlarmGrid::GetTypeText(int type) const
{
    if (!m_pUnitsFormatter)
        return CString();
    switch (type) {
    case 1: return AlarmGridFormat1(33705, m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    case 2: return AlarmGridFormat1(33706, TimeUnitLabel(*m_pUnitsFormatter).c_str());
    case 4: return AlarmGridFormat1(33707, TimeUnitLabel(*m_pUnitsFormatter).c_str());
    default: return CString();
    }
}

// Needs the analysis parameters, the units formatter and the probe colours; if one is missing the
// grid is left as it was.
void CPeakDifferenceAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    const int columns = m_bCustomAlarms ? 4 : 3;
    CollectOfferedTypes();
    const int custom = m_bCustomAlarms ? 1 : 0;
    m_nCheckCol = 1;
    m_nTypeCol = 2;
    // The type column of custom alarms pushes the value and zone to columns 3 and 4; otherwise
    // they sit in 2 and 3. In that case m_nTypeCol and m_nValueCol are both 2, so code that reads
    // a type choice has to test m_bCustomAlarms first.
    m_nValueCol = 2 + custom;
    m_nZoneCol = 3 + custom;
    BeginFill(columns, m_nCheckCol, m_nTypeCol, m_bCustomAlarms);
    SetCellValue(0, m_nValueCol, AlarmGridText(33660).GetString());
    SetCellValue(0, m_nZoneCol, AlarmGridText(33736).GetString());
    SetColumnWidths(33746, columns, m_bCustomAlarms ? 0 : 1);
    SetRowHeight(0, kPeakDifferenceHeaderHeight);
    FillAlarmRows(columns, [this](CAlarmParameters* alarm, const CString& typeList) {
        InsertAlarmRow(alarm, typeList, m_strZoneChoices);
    });
}

void CPeakDifferenceAlarmGrid::InsertAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& zoneList)
{
    if (!alarm || !m_pProbeColours || !m_pUnitsFormatter)
        return;
    const int row = StartAlarmRow(alarm, typeList);
    MakeValueCell(row, m_nValueCol, alarm);
    // Choice 0 means no zone, so zone -1 becomes choice 0 and zone 2 becomes choice 3. A zone
    // beyond the list takes the last entry: with 4 choices, zone 5 gives 6, cut to 3.
    int zone = std::max(0, alarm->GetZone() + 1);
    if (zone >= m_nZoneChoiceCount)
        zone = m_nZoneChoiceCount - 1;
    MakeZoneCell(row, m_nZoneCol, zoneList, zone, m_bOption2);
}

// Builds the cell as a number edit for type 1 and a time edit for types 2 and 4. Without product
// limits there is no range to set, and the cell is left unbuilt.
void CPeakDifferenceAlarmGrid::MakeValueCell(int row, int col, const CAlarmParameters* alarm)
{
    const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits();
    if (!limits)
        return;
    const int type = alarm->GetAlarmType();
    if (type == 1) {
        MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
        SetNumberEditRange(row, col, 0.0, CelsiusToFahrenheitIf(limits->GetMaximumTemperature()));
        SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
        SetCellValue(row, col, CelsiusToFahrenheitIf(alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0));
    } else if (IsTimeType(type)) {
        MakeCellATime(row, col, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetTimeEditRange(row, col, limits->GetMinimumTime(), limits->GetMaximumTime());
        // An alarm whose kind does not fit its type shows 0, which covers a row whose type has
        // just been switched between temperature and time.
        SetCellValue(row, col, alarm->IsTimeKind() ? alarm->GetTimeValue().GetMilliseconds() : 0LL, 0LL, 0LL);
    }
}

void CPeakDifferenceAlarmGrid::MakeZoneCell(int row, int col, const CString& list, int choice, BOOL enabled)
{
    MakeCellADropDownList(row, col, list.GetString(), choice);
    SetCellBackgroundColor(row, col, 0xFFFFFF);
    EnableCells(row, col, row, col, enabled && m_bEditable);
}

void CPeakDifferenceAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    auto* alarm = new CAlarmParametersDouble(1, 0.0, 0, -1, 0);
    // The list takes the alarm over, and it goes in before its row is made so that the new last
    // row matches the last alarm.
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    InsertAlarmRow(alarm, BuildTypeChoiceList(), m_strZoneChoices);
    EndAddAlarm();
}

// Acts only when the current cell is a type cell of a real alarm row. The value cell has to be
// rebuilt because the new type may need a different editor and range.
void CPeakDifferenceAlarmGrid::OnAlarmTypeChanged()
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
    LockUpdate(TRUE);
    // The old notification setting is saved and put back at the end, so rebuilding the cells does
    // not report further changes.
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    alarm->SetAlarmType(TypeOfChoice(GetControlChoice(row, m_nTypeCol)));
    // Read before MakeZoneCell replaces the drop-down, so the row keeps its zone.
    const int zone = GetControlChoice(row, m_nZoneCol);
    MakeValueCell(row, m_nValueCol, alarm);
    MakeZoneCell(row, m_nZoneCol, m_strZoneChoices, zone, m_bOption2);
    LockUpdate(FALSE);
    RedrawRowCol(CGXRange(row, m_nCheckCol, row, m_nZoneCol));
    SetNotifications(notifications);
}

// Makes a new alarm for each row instead of changing the old one, since a changed type may need
// the other class, time or double. The placeholder row is no alarm, so nothing is stored while it
// is shown.
void CPeakDifferenceAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    CPeakDifferenceAnalysisParameters rebuilt;
    // Empties the new set first, so that it holds just the alarms taken from the rows.
    rebuilt.DeleteAlarmParameters();
    for (int row = 1; row <= GetRowCount(); ++row) {
        const CAlarmParameters* old = GetAlarm(row - 1);
        if (!old)
            continue;
        const int type = m_bCustomAlarms ? TypeOfChoice(GetControlChoice(row, m_nTypeCol)) : old->GetAlarmType();
        std::unique_ptr<CAlarmParameters> alarm;
        if (IsTimeType(type))
            alarm = std::make_unique<CAlarmParametersTime>(type, CMilliseconds(ReadCellTime(row, m_nValueCol)));
        else
            alarm = std::make_unique<CAlarmParametersDouble>(type, FahrenheitToCelsiusIf(ReadCellDouble(row, m_nValueCol)));
        alarm->SetEnabled(IsChecked(row, m_nCheckCol));
        const int zone = GetControlChoice(row, m_nZoneCol);
        // Undoes the shift made in InsertAlarmRow: choice 0 is stored as -1, choice 3 as zone 2.
        alarm->SetZone(zone <= 0 ? -1 : zone - 1);
        rebuilt.AddAlarmParameters(alarm.release());
    }
    // The analysis gets its new alarms in one go, after the loop has finished with the old ones.
    rebuilt.CopyAlarmParametersTo(m_pAnalysisParameters, TRUE);
}

void CPeakDifferenceAlarmGrid::ApplyRowState(int row)
{
    if (m_bCustomAlarms) {
        // With zones switched off, a custom alarm tied to a zone cannot be edited and turns grey,
        // while one with choice 0 stays live.
        const BOOL live = m_bEditable && (m_bOption2 || GetControlChoice(row, m_nZoneCol) < 1);
        EnableCells(row, m_nCheckCol, row, m_nValueCol, live);
        SetCellsTextColor(row, m_nTypeCol, row, m_nValueCol, live ? 0 : kAlarmGreyText);
    }
    EnableCells(row, m_nZoneCol, row, m_nZoneCol, m_bOption2 && m_bEditable);
}

// The flag is kept even when the grid has no rows yet, because InsertAlarmRow hands it to each
// zone cell it makes later.
void CPeakDifferenceAlarmGrid::SetZoneColumnEnabled(BOOL enable)
{
    m_bOption2 = enable;
    if (GetRowCount() == 0)
        return;
    ColourZoneColumn(m_nZoneCol, 0);
    if (m_bPlaceholderShown)
        return;
    for (int row = 1; row <= GetRowCount(); ++row)
        ApplyRowState(row);
    Redraw();
}

void CPeakDifferenceAlarmGrid::UpdateZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force)
{
    // An unchanged list is skipped unless forced, and so is a grid that does not have its zone
    // column yet.
    if (!m_bCustomAlarms || GetColCount() < m_nZoneCol || (!force && list == m_strZoneChoices))
        return;
    ReplaceZoneChoices(list, count, keepChoices, m_nZoneCol,
                       [this, &list](int row, int choice) { MakeZoneCell(row, m_nZoneCol, list, choice, m_bOption2); });
}

int CPeakDifferenceAlarmGrid::CalcFullWidth() const
{
    return SumLayoutWidths(33746, {0, 1, 2}) + (m_bOption1 ? SumLayoutWidths(33746, {3}) : 0);
}

CString CPeakDifferenceAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    return alarm ? GetTypeText(alarm->GetAlarmType()) : CString();
}

CString CPeakDifferenceAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    if (alarm->IsTimeKind())
        return CString(m_pUnitsFormatter->FormatTime(alarm->GetTimeValue().GetMilliseconds()).c_str());
    std::string text;
    return CString(m_pUnitsFormatter->FormatTemperatureDifferenceEx(text, alarm->GetDoubleValue()).c_str());
}

CString CPeakDifferenceAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33718);
}

CString CPeakDifferenceAlarmGrid::GetZoneText(const CAlarmParameters* alarm)
{
    if (!m_bCustomAlarms || !alarm)
        return CString();
    return FormatZoneOrRange(alarm->GetZone());
}

// The probes come from the flags of the analysis, so alarms that have probes share one text. No
// flags at all, or parameters of another class, give the fixed text 33543; listing numbers also
// needs a run.
CString CPeakDifferenceAlarmGrid::FormatProbeRangeText(const CAlarmParameters* alarm, int)
{
    const auto* peak = dynamic_cast<const CPeakDifferenceAnalysisParameters*>(m_pAnalysisParameters);
    if (!alarm || !m_pAnalysisParameters || !alarm->GetProbes())
        return CString();
    if (!peak || peak->GetProbeFlagCount() == 0)
        return AlarmGridText(33543);
    if (!m_pVekfile)
        return CString();
    return FormatProbeNumbers(CollectProbeNumbers([peak](int index) { return peak->IsProbeIncluded(index) != 0; }));
}
