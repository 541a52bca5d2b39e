/*
 * Lists the alarms as one row each, with a check box in column 1 and a limit in column 2, and
 * edits them in place. FillGrid makes the rows from the parameters, and StoreGrid writes the cells
 * back into the same alarm objects, so the list must not change between the two. Limits are
 * converted for display on the way in and back to Celsius on the way out.
 */
#include "kalvix/analysisui/ui/alarm_grids/temperature_difference_alarm_grid.h"

#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"

#include <algorithm>

void CTemperatureDifferenceAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter)
        return;
    LockUpdate(TRUE);
    SetRowCount(m_pAnalysisParameters->GetAlarmParametersCount());
    SetColCount(2);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, 1, AlarmGridText(33659).GetString());
    SetCellValue(0, 2, AlarmGridText(33660).GetString());
    SetColumnWidths(33620, 2, 0);
    int height = GetRowHeight(0);
    // Starts from the current height, which stays in use if the resource list supplies none.
    GetResourceListInt(0, 33945, &height);
    SetRowHeight(0, height);
    double minimum = 0, maximum = 0;
    GetTemperatureLimits(minimum, maximum);
    for (int row = 1; row <= GetRowCount(); ++row) {
        const CAlarmParameters* alarm = GetAlarm(row - 1);
        MakeCellACheckBox(row, 1, GetAlarmText(alarm, row).GetString(), alarm->IsEnabled());
        // An alarm of another kind gets a check box but no limit edit, and StoreGrid leaves its
        // value alone by the same test.
        if (alarm->IsDoubleKind()) {
            MakeCellANumberEdit(row, 2, 3, GX_NUMBER_DOUBLE);
            SetNumberEditDecimalPlaces(row, 2, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
            SetNumberEditRange(row, 2, 0.0, CelsiusToFahrenheitIf(maximum));
            SetCellValue(row, 2, CelsiusToFahrenheitIf(alarm->GetDoubleValue()));
        }
    }
    ResizeToFit(std::min(m_nMaxVisibleRows, GetRowCount()), 2);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, 0, 2, FALSE);
    // Comes after the cells are made, so that it covers every row.
    if (!m_bEditable)
        EnableAllCells(FALSE);
    LockUpdate(FALSE);
    EnableNotification(GXNB_LBUTTONCLICKED | GXNB_BUTTONCLICKED, TRUE);
}

void CTemperatureDifferenceAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter)
        return;
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        if (!alarm)
            continue;
        alarm->SetEnabled(IsChecked(row, 1));
        if (alarm->IsDoubleKind())
            alarm->SetDoubleValue(FahrenheitToCelsiusIf(ReadCellDouble(row, 2)));
    }
}

// Only type 1 has a label; another type, a null alarm or a missing formatter gives an empty text.
CString CTemperatureDifferenceAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!m_pUnitsFormatter || !alarm || alarm->GetAlarmType() != 1)
        return CString();
    return AlarmGridFormat2(33619, m_pUnitsFormatter->GetDegreeSignText().c_str(),
                            m_pUnitsFormatter->GetTemperatureUnitLetter().c_str());
}

// Time alarms have no difference to show and give an empty text.
CString CTemperatureDifferenceAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!m_pUnitsFormatter || !alarm || alarm->IsTimeKind())
        return CString();
    std::string text;
    return CString(m_pUnitsFormatter->FormatTemperatureDifferenceEx(text, alarm->GetDoubleValue()).c_str());
}

CString CTemperatureDifferenceAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(24147);
}
