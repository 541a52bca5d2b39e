/*
 * Shows one row for each stored alarm, with a check box, a plain number and a probe cell, and
 * writes the edits back into the same alarm objects. FillGrid has to run before StoreGrid, which
 * reads the cells that FillGrid made. Both pair row n with alarm n - 1, so the alarms must keep
 * their order between the two calls.
 */
#include "kalvix/analysisui/ui/alarm_grids/hwi_alarm_grid.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"

void CHWIAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    SetUpFixedAlarmColumns(33766, m_pAnalysisParameters->GetAlarmParametersCount());
    for (int row = 1; row <= GetRowCount(); ++row) {
        const CAlarmParameters* alarm = GetAlarm(row - 1);
        MakeCellACheckBox(row, 1, GetAlarmText(alarm, row).GetString(), alarm->IsEnabled());
        MakeCellANumberEdit(row, 2, 3, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(row, 2, static_cast<WORD>(m_nDecimals & 0xFFFF));
        SetNumberEditRange(row, 2, 0.0, 1000000.0);
        SetCellValue(row, 2, alarm->GetDoubleValue());
        MakeProbeCell(row, 3, alarm->IsEnabled());
    }
    FinishFixedAlarmGrid();
}

void CHWIAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter)
        return;
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        // A row without an alarm is passed over; the later rows still use their own index, so
        // nothing shifts.
        if (!alarm)
            continue;
        alarm->SetEnabled(IsChecked(row, 1));
        alarm->SetDoubleValue(ReadCellDouble(row, 2));
        StoreProbeSelection(row, 3, row - 1);
    }
}

CString CHWIAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!alarm)
        return CString();
    switch (alarm->GetAlarmType()) {
    case 1: return AlarmGridFormat1(33767, "");
    case 2: return AlarmGridFormat1(33768, "");
    default: return CString();
    }
}

CString CHWIAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    // A time alarm holds no plain number to format, so it gives an empty text.
    if (!alarm || !m_pUnitsFormatter || alarm->IsTimeKind())
        return CString();
    return CString(m_pUnitsFormatter->FormatValue(alarm->GetDoubleValue(), m_nDecimals & 0xFFFF).c_str());
}

CString CHWIAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33829);
}
