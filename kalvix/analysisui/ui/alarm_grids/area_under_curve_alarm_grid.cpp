/*
 * Turns the analysis parameters' alarms into grid rows and reads the edited rows back into the
 * same alarms. Row 0 holds the headers and row n shows alarm n - 1, with the check box in column
 * 1, the limit in column 2 and the probe cell in column 3. Filling and storing must agree on this
 * layout. Areas are kept in degree-milliseconds and pass through the units formatter both ways.
 */
#include "kalvix/analysisui/ui/alarm_grids/area_under_curve_alarm_grid.h"

#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"

#include <algorithm>

namespace {

// 1400 degrees for 10 days, in degree-milliseconds.
constexpr double kLargestArea = 1.2096e12;

} // namespace

void CAreaUnderCurveAlarmGrid::FillGrid()
{
    // Returning before LockUpdate matters: the lock is only released at the end of the method.
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    LockUpdate(TRUE);
    const int alarms = m_pAnalysisParameters->GetAlarmParametersCount();
    SetRowCount(alarms);
    SetColCount(3);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, 1, AlarmGridText(33659).GetString());
    SetCellValue(0, 2, AlarmGridText(33660).GetString());
    SetCellValue(0, 3, AlarmGridText(33661).GetString());
    for (int i = 0; i < 3; ++i) {
        int width = GetColWidth(i + 1);
        GetResourceListInt(i, 33487, &width);
        SetColWidth(i + 1, width);
    }
    // The bounds go through the same conversion as the cell values, so the edit range and the
    // number shown are in one unit.
    const double minimum = m_pUnitsFormatter->ConvertTemperatureTimeForDisplay(0.0, false, 0);
    const double maximum = m_pUnitsFormatter->ConvertTemperatureTimeForDisplay(kLargestArea, false, 0);
    // A bank holds at most 10 probes: 6 probes give 6, 16 give 10.
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    for (int row = 1; row <= alarms; ++row) {
        const CAlarmParameters* alarm = GetAlarm(row - 1);
        MakeCellACheckBox(row, 1, GetAlarmText(alarm, row).GetString(), alarm->IsEnabled());
        MakeCellANumberEdit(row, 2, 3, GX_NUMBER_DOUBLE);
        SetNumberEditRange(row, 2, minimum, maximum);
        SetNumberEditDecimalPlaces(row, 2, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureTimeDecimals()));
        SetCellValue(row, 2, m_pUnitsFormatter->ConvertTemperatureTimeForDisplay(alarm->GetDoubleValue(), false, 0));
        MakeProbeCell(row, 3, alarm->IsEnabled());
    }
    ResizeToFit(std::min(m_nMaxVisibleRows, GetRowCount()), 3);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    // Header cells, row 0 and columns 0 to 3, stay disabled even in an editable grid.
    EnableCells(0, 0, 0, 3, FALSE);
    if (!m_bEditable)
        EnableAllCells(FALSE);
    LockUpdate(FALSE);
    EnableNotification(GXNB_LBUTTONCLICKED | GXNB_BUTTONCLICKED, TRUE);
}

void CAreaUnderCurveAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter)
        return;
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        if (!alarm)
            continue;
        alarm->SetEnabled(IsChecked(row, 1));
        // Inverse of the conversion in FillGrid, with the same two trailing arguments.
        alarm->SetDoubleValue(m_pUnitsFormatter->ConvertTemperatureTimeFromDisplay(ReadCellDouble(row, 2), false, 0));
        StoreProbeSelection(row, 3, row - 1);
    }
}

CString CAreaUnderCurveAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    const CString unit(m_pUnitsFormatter->GetTemperatureTimeUnitText().c_str());
    switch (alarm->GetAlarmType()) {
    case 1: return AlarmGridFormat1(24065, unit);
    case 2: return AlarmGridFormat1(24066, unit);
    // Alarm types other than 1 and 2 get an empty text.
    default: return CString();
    }
}

CString CAreaUnderCurveAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    // Alarms whose value is not a double yield an empty text, not a formatted zero.
    if (!alarm || !m_pUnitsFormatter || !alarm->IsDoubleKind())
        return CString();
    return CString(m_pUnitsFormatter->FormatTemperatureTime(alarm->GetDoubleValue()).c_str());
}

CString CAreaUnderCurveAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(24071);
}
