/*
 * Shows a fixed set of slope and percentage alarms and writes the edited cells back into the same
 * alarm objects. FillGrid converts slopes to the display unit and StoreGrid converts them back,
 * while percentages pass through unchanged. The alarm's type decides which way a row goes, so both
 * methods must agree on it. Rows are neither added nor removed here, and row r is alarm r - 1.
 */
#include "kalvix/analysisui/ui/alarm_grids/qi_alarm_grid.h"


#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"

#include <algorithm>

void CQIAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    SetUpFixedAlarmColumns(33761, m_pAnalysisParameters->GetAlarmParametersCount());
    // The slope limits of -2 and 2 are converted like the values, so the permitted range stays the
    // same in whichever unit is shown.
    const double lowest = m_pUnitsFormatter->ConvertSlopeForDisplay(-2.0, false, 0, false, 0);
    const double highest = m_pUnitsFormatter->ConvertSlopeForDisplay(2.0, false, 0, false, 0);
    for (int row = 1; row <= GetRowCount(); ++row) {
        const CAlarmParameters* alarm = GetAlarm(row - 1);
        MakeCellACheckBox(row, 1, GetAlarmText(alarm, row).GetString(), alarm->IsEnabled());
        MakeCellANumberEdit(row, 2, 3, GX_NUMBER_DOUBLE);
        if (IsPercentageType(alarm->GetAlarmType())) {
            SetNumberEditDecimalPlaces(row, 2, 0);
            SetNumberEditRange(row, 2, 0.0, 100.0);
            SetCellValue(row, 2, alarm->GetDoubleValue());
        } else {
            SetNumberEditDecimalPlaces(row, 2, static_cast<WORD>(m_pUnitsFormatter->GetSlopeDecimals()));
            SetNumberEditRange(row, 2, lowest, highest);
            SetCellValue(row, 2, m_pUnitsFormatter->ConvertSlopeForDisplay(alarm->GetDoubleValue(), false, 0, false, 0));
        }
        MakeProbeCell(row, 3, alarm->IsEnabled());
    }
    FinishFixedAlarmGrid();
}

void CQIAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter)
        return;
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        if (!alarm)
            continue;
        alarm->SetEnabled(IsChecked(row, 1));
        double value = ReadCellDouble(row, 2);
        const int type = alarm->GetAlarmType();
        if (!IsPercentageType(type)) {
            value = m_pUnitsFormatter->ConvertSlopeFromDisplay(value, false, 0);
            // A falling limit may be typed without its sign: 1.5 is stored as -1.5, and a value
            // already negative is kept. The sign is set after the conversion, and rising types
            // keep what was typed.
            if (IsFallingType(type) && value > 0)
                value = -value;
        }
        alarm->SetDoubleValue(value);
        StoreProbeSelection(row, 3, row - 1);
    }
}

CString CQIAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    // Both unit texts are joined first, because the four slope labels share the result.
    const CString slope = AlarmGridFormat2(33809, m_pUnitsFormatter->GetTemperatureUnitText().c_str(),
                                           m_pUnitsFormatter->GetSlopeUnitText().c_str());
    switch (alarm->GetAlarmType()) {
    case 1: return AlarmGridFormat1(33762, slope);
    case 2: return AlarmGridFormat1(33763, slope);
    case 4: return AlarmGridFormat1(33764, slope);
    case 8: return AlarmGridFormat1(33765, slope);
    case 16: return AlarmGridText(33836);
    case 32: return AlarmGridText(33834);
    default: return CString();
    }
}

CString CQIAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    // An alarm that holds no double is shown as 0. Percentages are written without decimals, as in
    // their edit cells.
    const double value = alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0;
    if (IsPercentageType(alarm->GetAlarmType()))
        return CString(m_pUnitsFormatter->FormatValue(value, 0).c_str());
    return CString(m_pUnitsFormatter->FormatSlope(value).c_str());
}

CString CQIAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33827);
}

