/*
 * Writes the coefficients of a characterized oven as numbered lines under a title, taking the list
 * separator from the units formatter when there is one.
 */
#include "kalvix/reports/export/convection_coefficients_export.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/predictor.h"

#include <cstdio>

void CConvectionCoefficientsTextExport::Export(const CPredictor* predictor)
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (formatter)
        SetSeparator(formatter->GetListSeparator());
    // The cast gives null for an oven of another class, which ends the export before the title,
    // just as a missing predictor does.
    const auto* oven = predictor ? dynamic_cast<const CCharacterizedOven*>(predictor->GetOven()) : nullptr;
    const CProbeResult* coefficients = oven ? oven->GetConvectionCoefficients() : nullptr;
    if (!coefficients)
        return;
    AddTitleLine("Convection Coefficients");
    EndLine();
    for (int i = 0; i < coefficients->GetSampleCount(); ++i) {
        const double value = coefficients->GetValue(static_cast<unsigned>(i));
        AddField(std::to_string(i + 1));
        // Without a formatter the value is printed with six decimals, so 12.5 becomes "12.500000".
        if (formatter) {
            AddField(formatter->FormatTemperature(value, true));
        } else {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%f", value);
            AddField(buffer);
        }
        EndLine();
    }
    Finish();
}
