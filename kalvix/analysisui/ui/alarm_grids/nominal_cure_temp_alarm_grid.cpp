/*
 * Edits time alarms in rows of a check box, a time and a probe cell. FillGrid makes a row for each
 * alarm through InsertAlarmRow, or a placeholder when there are none, and StoreGrid writes the
 * rows back into the same alarms. Row n belongs to alarm n - 1, so the alarm list must not change
 * in between. Times pass to and from the cells in milliseconds, whatever format the user sees.
 */
#include "kalvix/analysisui/ui/alarm_grids/nominal_cure_temp_alarm_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"

#include <algorithm>

CNominalCureTempAlarmGrid::CNominalCureTempAlarmGrid()
{
    m_nPlaceholderTextId = 33541;
}

void CNominalCureTempAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    // Notifications stay off until the end of the fill, so that building the cells is not taken
    // for user edits.
    EnableAlarmNotifications(FALSE);
    SetRowCount(0);
    SetColCount(3);
    EnableHeaders(FALSE, TRUE);
    LockUpdate(TRUE);
    SetCellValue(0, 1, AlarmGridText(33659).GetString());
    SetCellValue(0, 2, AlarmGridText(33660).GetString());
    SetCellValue(0, 3, AlarmGridText(33661).GetString());
    SetColumnWidths(33489, 3, 0);
    SetRowHeight(0, 20);
    // One bank holds at most 10 probes: 16 probes give a bank of 10, and 4 give a bank of 4.
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    m_bPlaceholderShown = 0;
    for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
        InsertAlarmRow(m_pAnalysisParameters->GetAlarmParameters(i));
    if (!m_pAnalysisParameters->HasAlarms())
        AddPlaceholderRow();
    ResizeToFit(std::min(m_nMaxVisibleRows, GetRowCount()), 3);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, 0, 3, FALSE);
    // This comes after the rows are built, because a cell made later would not be covered by it.
    if (!m_bEditable)
        EnableAllCells(FALSE);
    LockUpdate(FALSE);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

void CNominalCureTempAlarmGrid::InsertAlarmRow(CAlarmParameters* alarm)
{
    if (!alarm || !m_pProbeColours || !m_pUnitsFormatter)
        return;
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    long long minimum = 0, maximum = 0;
    GetTimeLimits(minimum, maximum);
    MakeCellACheckBox(row, 1, AlarmGridFormat1(33490, TimeUnitLabel(*m_pUnitsFormatter).c_str()).GetString(),
                      alarm->IsEnabled());
    MakeCellATime(row, 2, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
    SetTimeEditRange(row, 2, minimum, maximum);
    // An alarm that is not of the time kind shows 0, and StoreGrid leaves its value untouched.
    SetCellValue(row, 2, alarm->IsTimeKind() ? alarm->GetTimeValue().GetMilliseconds() : 0LL, 0LL, 0LL);
    MakeProbeCell(row, 3, alarm->IsEnabled());
}

void CNominalCureTempAlarmGrid::StoreGrid()
{
    // The placeholder is no alarm, so nothing is read while it is shown.
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        if (!alarm)
            continue;
        alarm->SetEnabled(IsChecked(row, 1));
        if (alarm->IsTimeKind())
            alarm->SetTimeValue(CMilliseconds(ReadCellTime(row, 2)));
        StoreProbeSelection(row, 3, row - 1);
    }
}
