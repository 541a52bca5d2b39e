/*
 * Edits a single maximum temperature in a grid of one cell and keeps it as an alarm of type 1.
 * FillLimit shows the stored limit through MakeLimitCell, and StoreLimit reads the cell that this
 * made, so the fill must come first. The alarm holds Celsius; the cell holds the user's unit, in
 * whole degrees when that is Fahrenheit.
 */
#include "kalvix/analysisui/ui/alarm_grids/maximum_temperature_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"

void CMaximumTemperatureGrid::FillLimit()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter)
        return;
    LockUpdate(TRUE);
    SetColCount(1);
    SetRowCount(1);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, 1, AlarmGridFormat1(24143, m_pUnitsFormatter->GetTemperatureUnitText().c_str()).GetString());
    int width = 130;
    GetResourceListInt(0, 24136, &width);
    SetColWidth(1, width);
    if (!m_pAnalysisParameters->HasAlarms()) {
        // With no alarm stored yet, the cell starts from 0 degrees Celsius.
        MakeLimitCell(1, 0.0);
    } else {
        double value = 0.0;
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* alarm = m_pAnalysisParameters->GetAlarmParameters(i);
            if (alarm->GetAlarmType() != 1)
                continue;
            if (alarm->IsDoubleKind())
                value = alarm->GetDoubleValue();
            // The cell is made again for each alarm of type 1, so the last one in the list is the
            // one shown.
            MakeLimitCell(1, value);
        }
    }
    ResizeToFit(1, 1);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableAllCells(TRUE);
    EnableCells(0, 0, 0, 1, FALSE);
    LockUpdate(FALSE);
    setFocus();
    SetCurrentCell(1, 1);
    Redraw();
}

void CMaximumTemperatureGrid::MakeLimitCell(int row, double value)
{
    double minimum = 0, maximum = 0;
    if (const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits()) {
        minimum = limits->GetMinimumTemperature();
        maximum = limits->GetMaximumTemperature();
    }
    const bool fahrenheit = m_pUnitsFormatter->GetTemperatureUnit() == 1;
    if (fahrenheit) {
        minimum = CelsiusToFahrenheit(minimum, 1);
        maximum = CelsiusToFahrenheit(maximum, 1);
        // A whole Fahrenheit limit is stored as a fraction in Celsius, and rounding brings it
        // back: 481 is kept as about 249.44 and shows as 481 again.
        value = RoundToDecimals(CelsiusToFahrenheit(value, 1), 0);
    }
    MakeCellANumberEdit(row, 1, 3, GX_NUMBER_DOUBLE);
    SetNumberEditDecimalPlaces(row, 1, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
    SetNumberEditRange(row, 1, minimum, maximum);
    SetCellValue(row, 1, value);
}

void CMaximumTemperatureGrid::StoreLimit(BOOL enabled)
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter)
        return;
    // All earlier alarms are dropped, so that exactly one is left after the add below.
    m_pAnalysisParameters->DeleteAlarmParameters();
    int error = 0;
    double value = GetCellDoubleValue(1, 1, error);
    // Rounding is done in Fahrenheit, before the conversion, to match what MakeLimitCell shows.
    if (m_pUnitsFormatter->GetTemperatureUnit() == 1)
        value = FahrenheitToCelsius(RoundToDecimals(value, 0), 1);
    m_pAnalysisParameters->AddAlarmParameters(new CAlarmParametersDouble(1, value, enabled, -1, 0));
}
