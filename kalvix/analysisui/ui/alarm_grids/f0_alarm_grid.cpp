/*
 * Shows the alarms of the F0 or cook value analysis as grid rows and writes the edited rows back
 * to the analysis parameters. FillGrid lays out the columns, puts the offered alarm types into
 * m_arrIds and makes one row per alarm through MakeAlarmRow; AddAlarm appends an alarm together
 * with its row. StoreGrid builds new alarms from the rows in a temporary parameter object and
 * copies them over the old ones at the end. Row n stands for alarm n - 1 throughout. The column
 * numbers and m_arrIds are shared by the methods, so SetExtendedMode has to come before FillGrid,
 * and FillGrid before work on rows.
 */
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"

#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"

#include <algorithm>
#include <memory>

namespace {

// Time alarms are held in milliseconds and shown in minutes: 90000 ms / 60000.0 shows 1.5. The
// constant is a double so that the division keeps the fraction.
constexpr double kF0MinuteMs = 60000.0;
constexpr double kF0LargestValue = 1000000.0;

} // namespace

CF0AlarmGrid::CF0AlarmGrid()
{
    m_nPlaceholderTextId = 33541;
    SetExtendedMode(FALSE);
}

// Sets only the mode and the column numbers. Cells already in the grid keep their old layout until
// FillGrid runs again, so the two belong together.
void CF0AlarmGrid::SetExtendedMode(BOOL extended)
{
    m_bExtendedMode = extended;
    m_nCheckCol = 1;
    // The plain grid has four columns, so column 5 exists only in the extended mode. Set cells are
    // therefore touched only after a check of m_bExtendedMode.
    m_nSetCol = 5;
    if (extended) {
        m_nTypeCol = 2;
        m_nValueCol = 3;
        m_nProbeCol = 4;
        m_nOptionCol = 6;
    } else {
        m_nTypeCol = 1;
        m_nValueCol = 2;
        m_nProbeCol = 3;
        m_nOptionCol = 4;
    }
}

CString CF0AlarmGrid::GetTypeText(int type) const
{
    if (!m_pUnitsFormatter)
        return CString();
    // The cook value texts win over the alternative texts. Only types 1 and 2 take the name of the
    // minute unit; an unknown type gives an empty text.
    const bool type24 = m_pAnalysisParameters && m_pAnalysisParameters->GetType() == CF0AnalysisParameters::kCookValueTypeCode;
    const CString minutes(m_pUnitsFormatter->GetTimeUnitName(true, 2, true).c_str());
    switch (type) {
    case 1: return AlarmGridFormat1(type24 ? 24081 : m_bAlternativeTexts ? 33905 : 33508, minutes);
    case 2: return AlarmGridFormat1(type24 ? 24082 : m_bAlternativeTexts ? 33906 : 33509, minutes);
    case 4: return AlarmGridText(33510);
    case 8: return AlarmGridText(33511);
    default: return CString();
    }
}

// Entries follow the order of m_arrIds, because RowType turns a chosen index back into a type
// through the same array. With 1, 2, 4, 8 in it, choice 2 means type 4.
CString CF0AlarmGrid::BuildTypeChoiceList() const
{
    CString list;
    for (int i = 0; i < static_cast<int>(m_arrIds.GetSize()); ++i)
        list += GetTypeText(static_cast<int>(m_arrIds[i])) + "\r\n";
    return list;
}

void CF0AlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    LockUpdate(TRUE);
    EnableAlarmNotifications(FALSE);
    SetRowCount(0);
    SetColCount(0);
    SetColCount(m_bExtendedMode ? 6 : 4);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, m_nCheckCol, AlarmGridText(33659).GetString());
    if (m_bExtendedMode) {
        SetCellValue(0, m_nTypeCol, "");
        SetCoveredCellsRowCol(0, m_nCheckCol, 0, m_nTypeCol);
        SetCellValue(0, m_nSetCol, AlarmGridText(33994).GetString());
    }
    SetCellValue(0, m_nValueCol, AlarmGridText(33660).GetString());
    SetCellValue(0, m_nProbeCol, AlarmGridText(33661).GetString());
    SetCellValue(0, m_nOptionCol, AlarmGridText(33941).GetString());
    for (int i = 0; i < GetColCount(); ++i) {
        int width = GetColWidth(i + 1);
        // One resource list holds the widths of both layouts: entries 0 to 3 for the plain grid, 4
        // to 9 for the extended one. The current width goes in as the starting value.
        GetResourceListInt(m_bExtendedMode ? i + 4 : i, 33507, &width);
        SetColWidth(i + 1, width);
    }
    int height = 20;
    GetResourceListInt(0, 33945, &height);
    SetRowHeight(0, height);

    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    m_bPlaceholderShown = 0;
    // The mask is a sum of type values: 3 offers types 1 and 2 (times only), 15 offers 1, 2, 4 and
    // 8.
    m_nAlarmTypeMask = m_pAnalysisParameters->GetType() == CF0AnalysisParameters::kCookValueTypeCode ? 3 : 15;
    // Emptied first, since FillGrid can run repeatedly and would otherwise list each type again.
    m_arrIds.RemoveAll();
    for (UINT type : {1u, 2u, 4u, 8u})
        if (m_nAlarmTypeMask & type)
            m_arrIds.Add(type);

    if (m_pAnalysisParameters->HasAlarms()) {
        const CString typeList = m_bExtendedMode ? BuildTypeChoiceList() : CString();
        const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(m_pAnalysisParameters);
        const CString setList = BuildSetChoiceList(f0 ? f0->GetLethalityParametersCount() : 0);
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
            MakeAlarmRow(m_pAnalysisParameters->GetAlarmParameters(i), typeList, setList);
    } else {
        AddPlaceholderRow();
    }
    ResizeToRows();
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, 0, GetColCount(), FALSE);
    // Comes after the rows are made, as it disables cells that must already exist.
    // SetEnabled(FALSE) leaves notifications off; the call at the end of FillGrid turns them on
    // again.
    if (!m_bEditable)
        SetEnabled(FALSE);
    LockUpdate(FALSE);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

void CF0AlarmGrid::MakeAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& setList)
{
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    const int type = alarm->GetAlarmType();
    if (m_bExtendedMode) {
        MakeCellACheckBox(row, m_nCheckCol, "", alarm->IsEnabled());
        MakeCellADropDownList(row, m_nTypeCol, typeList.GetString(), FindIdIndex(static_cast<UINT>(type)));
        SetCellBackgroundColor(row, m_nTypeCol, kAlarmTypeColour);
    } else {
        MakeCellACheckBox(row, m_nCheckCol, GetTypeText(type).GetString(), alarm->IsEnabled());
    }
    MakeValueCell(row, m_nValueCol, type);
    // Must follow MakeValueCell, which leaves 0.0 in the cell.
    SetCellValue(row, m_nValueCol,
                 IsTimeType(type) ? alarm->GetTimeValue().GetMilliseconds() / kF0MinuteMs : alarm->GetDoubleValue());
    MakeProbeCell(row, m_nProbeCol, alarm->IsEnabled());
    // The choice is one above the set index, so index -1 selects entry 0 and index 2 selects entry
    // 3.
    if (m_bExtendedMode)
        MakeCellADropDownList(row, m_nSetCol, setList.GetString(), alarm->GetItemIndex() + 1);
    MakeOptionCell(row, m_nOptionCol, type, alarm->GetSecondSwitch());
}

// The type is not used: minutes and F0 values share one range and number of decimals. Whatever the
// cell held is replaced by 0.0, so callers write the value afterwards.
void CF0AlarmGrid::MakeValueCell(int row, int col, int)
{
    MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
    SetNumberEditRange(row, col, 0.0, kF0LargestValue);
    SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_nDecimals));
    SetCellValue(row, col, 0.0);
}

void CF0AlarmGrid::MakeOptionCell(int row, int col, int type, int flag)
{
    if (HasOption(type)) {
        // Reduces the covered range to this one cell before the check box goes in, as the cell may
        // have been made inapplicable for an earlier type.
        SetCoveredCellsRowCol(row, col, row, col);
        MakeCellACheckBox(row, col, "", flag);
        SetCellHorizontalAlignment(row, col, GX_CENTER);
        SetCellBackgroundColor(row, col, 0xFFFFFF);
        EnableCells(row, col, row, col, m_bEditable);
    } else {
        MakeInapplicableCell(row, col);
    }
}

// In the extended mode the type comes from the cell and may differ from the stored alarm until
// StoreGrid runs. In the plain mode the alarm itself is asked, and 0 means there is none.
int CF0AlarmGrid::RowType(int row) const
{
    if (m_bExtendedMode)
        return static_cast<int>(GetIdAt(GetControlChoice(row, m_nTypeCol)));
    const CAlarmParameters* alarm = GetAlarm(row - 1);
    return alarm ? alarm->GetAlarmType() : 0;
}

void CF0AlarmGrid::OnAlarmTypeChanged()
{
    if (!m_bExtendedMode || m_bPlaceholderShown)
        return;
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(row, col) || row < 1 || static_cast<int>(col) != m_nTypeCol)
        return;
    const int type = RowType(static_cast<int>(row));
    // The previous notification state is saved and restored, not simply switched on, so a caller
    // that had turned notifications off keeps them off.
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    // Read before MakeOptionCell remakes the cell, so the tick carries over when the new type also
    // has an option. The value is not carried over and restarts at 0.
    const BOOL option = IsChecked(row, m_nOptionCol);
    MakeValueCell(row, m_nValueCol, type);
    MakeOptionCell(row, m_nOptionCol, type, option);
    SetNotifications(notifications);
}

void CF0AlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    EnableAlarmNotifications(FALSE);
    // The placeholder has to go before the new row is made. If it stayed, the first alarm, index
    // 0, would land in row 2 and break the row - 1 lookup.
    if (m_bPlaceholderShown)
        RemovePlaceholderRow();
    LockUpdate(TRUE);
    auto* alarm = new CAlarmParametersTime(1, CMilliseconds(0), 0, -1, 0);
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    MakeAlarmRow(alarm, BuildTypeChoiceList(), BuildSetChoiceList(1));
    ResizeToRows();
    EnableCells(GetRowCount(), 0, GetRowCount(), 0, FALSE);
    LockUpdate(FALSE);
    setFocus();
    SetCurrentCell(GetRowCount(), 1);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

// Does nothing while the placeholder is shown, since that row stands for no alarm. The stored
// alarms stay untouched until the final copy, so the loop can still look up each old alarm by its
// row.
void CF0AlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    // Tells whether entry 0 of the set list means no set. Row 1 answers for all rows; with such an
    // entry choice 3 is stored as index 2, without it as index 3.
    const BOOL noneEntry = m_bExtendedMode && GetRowCount() >= 1 && ChoiceListHasNoneEntry(GetControlChoiceList(1, m_nSetCol));
    CF0AnalysisParameters rebuilt;
    rebuilt.DeleteAlarmParameters();
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* old = GetAlarm(row - 1);
        if (!old)
            continue;
        const int type = RowType(row);
        const double value = ReadCellDouble(row, m_nValueCol);
        std::unique_ptr<CAlarmParameters> alarm;
        // Adding 0.5 before the cut to whole milliseconds rounds to the nearest, which is enough
        // because the cell's range starts at 0. The largest value gives 60000000000 ms, hence long
        // long.
        if (IsTimeType(type))
            alarm = std::make_unique<CAlarmParametersTime>(type, CMilliseconds(static_cast<long long>(value * kF0MinuteMs + 0.5)));
        else
            alarm = std::make_unique<CAlarmParametersDouble>(type, value);
        alarm->SetEnabled(IsChecked(row, m_nCheckCol));
        // The selection is stored under the old alarm's index first, and the new alarm then copies
        // its probes from the old one. Swapping the steps would copy the earlier selection.
        StoreProbeSelection(row, m_nProbeCol, row - 1);
        if (old->GetProbes() && alarm->GetProbes())
            alarm->GetProbes()->CopyFrom(*old->GetProbes());
        if (m_bExtendedMode)
            alarm->SetItemIndex(GetControlChoice(row, m_nSetCol) - (noneEntry ? 1 : 0));
        alarm->SetSecondSwitch(HasOption(type) ? IsChecked(row, m_nOptionCol) : 0);
        rebuilt.AddAlarmParameters(alarm.release());
    }
    rebuilt.CopyAlarmParametersTo(m_pAnalysisParameters, TRUE);
}

void CF0AlarmGrid::SetEnabled(BOOL enabled)
{
    EnableAlarmNotifications(FALSE);
    if (!m_bPlaceholderShown) {
        if (m_bEditable && enabled) {
            EnableAllCells(TRUE);
            EnableCells(0, 0, 0, GetColCount(), FALSE);
            // EnableAllCells has just opened every cell, so the option cells of types 1 and 4 have
            // to be closed again.
            for (int row = 1; row <= GetRowCount(); ++row)
                EnableCells(row, m_nOptionCol, row, m_nOptionCol, HasOption(RowType(row)));
        } else {
            EnableAllCells(FALSE);
        }
    } else if (!enabled) {
        EnableAllCells(FALSE);
    }
    // Disabling the grid also leaves its notifications off, while enabling turns them on.
    EnableAlarmNotifications(enabled);
}

void CF0AlarmGrid::UpdateSetChoices(int count)
{
    if (!m_bExtendedMode || m_bPlaceholderShown)
        return;
    const CString list = BuildSetChoiceList(count);
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    for (int row = 1; row <= GetRowCount(); ++row) {
        // The present choice is fitted to the new number of sets before the list is rebuilt, so it
        // does not point past the end of a shorter list.
        const int choice = ClampNumberedChoice(GetControlChoice(row, m_nSetCol), count);
        MakeCellADropDownList(row, m_nSetCol, list.GetString(), choice);
    }
    SetNotifications(notifications);
}

CString CF0AlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!alarm)
        return CString();
    const CString text = GetTypeText(alarm->GetAlarmType());
    int set = alarm->GetItemIndex();
    // Plain rows have no set of their own, so the text names the set selected in the analysis. Set
    // index 0 is shown as 1, and a negative index gives the text without a prefix.
    if (!m_bExtendedMode)
        if (const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(m_pAnalysisParameters))
            set = f0->GetSelectedSet();
    if (set < 0)
        return text;
    CString number;
    number.Format("%d", set + 1);
    return AlarmGridFormat1(33886, number) + ": " + text;
}

CString CF0AlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    const double value = IsTimeType(alarm->GetAlarmType()) ? alarm->GetTimeValue().GetMilliseconds() / kF0MinuteMs
                                                             : alarm->GetDoubleValue();
    return CString(m_pUnitsFormatter->FormatValue(value, m_nDecimals).c_str());
}

CString CF0AlarmGrid::GetAlarmKindText(int)
{
    const short type = m_pAnalysisParameters ? m_pAnalysisParameters->GetType() : 0;
    if (type == CF0AnalysisParameters::kTypeCode)
        return AlarmGridText(m_bAlternativeTexts ? 33907 : 33512);
    if (type == CF0AnalysisParameters::kCookValueTypeCode)
        return AlarmGridText(24080);
    return CString();
}
